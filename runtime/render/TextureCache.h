#pragma once
// Textures by file name, loaded once. Names resolve through FileUtils, so "dialog.png" and
// "ui/dialog.png" find the same content folders the rest of the game uses; the cache keys on
// the resolved path so both spellings share one texture.
#include <map>
#include <string>

#include "runtime/render/Texture.h"

namespace rt {

class TextureCache {
 public:
  static TextureCache* getInstance();
  // Drops every cached texture (those still used elsewhere live on).
  static void destroyInstance();

  // The cached texture of `filename`, loading it on first use; null (with a log line) when
  // the file is missing or is no picture.
  Texture* addImage(const std::string& filename);
  // Null when `filename` was never loaded.
  Texture* getTextureForKey(const std::string& filename) const;
  void removeTexture(Texture* texture);
  void removeTextureForKey(const std::string& filename);
  void removeAllTextures();
  size_t size() const { return textures_.size(); }

  // Refills every live texture after the render device was reset. The renderer does this
  // on "event_renderer_reset" for every texture, cached or not (labels, render textures).
  void reloadAllTextures();

 private:
  TextureCache();
  ~TextureCache();
  std::string keyOf(const std::string& filename) const;

  std::map<std::string, Texture*> textures_;
};

}  // namespace rt
