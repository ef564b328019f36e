/*
 * Loads a picture on first request and hands out the same Texture for its resolved path until it
 * is removed. The map holds one reference to each entry, so returned pointers are borrowed and
 * removal gives back only the cache's share.
 */
#include "runtime/render/TextureCache.h"

#include "base/Log.h"
#include "runtime/files/FileUtils.h"

namespace rt {

namespace {
TextureCache* s_pInstance = nullptr;
}

TextureCache* TextureCache::getInstance() {
  if (!s_pInstance) s_pInstance = new TextureCache();
  return s_pInstance;
}

void TextureCache::destroyInstance() {
  delete s_pInstance;
  s_pInstance = nullptr;
}

TextureCache::TextureCache() = default;

TextureCache::~TextureCache() { removeAllTextures(); }

// A name that does not resolve is used as it stands, so an entry can still be reached by its full
// path after the file has gone.
std::string TextureCache::keyOf(const std::string& filename) const {
  std::string full = FileUtils::getInstance()->findFile(filename);
  return full.empty() ? filename : full;
}

Texture* TextureCache::addImage(const std::string& filename) {
  if (filename.empty()) return nullptr;
  std::string full = FileUtils::getInstance()->fullPathForFilename(filename);
  if (full.empty()) return nullptr;
  auto found = textures_.find(full);
  if (found != textures_.end()) return found->second;
  Texture* texture = Texture::createWithFile(full);
  // Failures are not remembered, so the next request tries the file again.
  if (!texture) return nullptr;
  texture->retain();
  textures_[full] = texture;
  return texture;
}

Texture* TextureCache::getTextureForKey(const std::string& filename) const {
  auto found = textures_.find(keyOf(filename));
  return found == textures_.end() ? nullptr : found->second;
}

void TextureCache::removeTexture(Texture* texture) {
  // The map is keyed by path, so a pointer needs a walk. addImage stores each new texture under a
  // single key, so the first match is the only one.
  for (auto it = textures_.begin(); it != textures_.end(); ++it) {
    if (it->second == texture) {
      it->second->release();
      textures_.erase(it);
      return;
    }
  }
}

void TextureCache::removeTextureForKey(const std::string& filename) {
  auto found = textures_.find(keyOf(filename));
  if (found == textures_.end()) return;
  found->second->release();
  textures_.erase(found);
}

void TextureCache::removeAllTextures() {
  for (auto& entry : textures_) entry.second->release();
  textures_.clear();
}

void TextureCache::reloadAllTextures() { Texture::reloadAll(); }

}  // namespace rt
