#pragma once
// Sprite frames by name, read from sprite-frame lists (XML property lists such as
// "koma.plist"). A list is a dictionary with
//   "frames":   a dictionary from frame name ("koma1.png") to a frame dictionary with
//               "frame" "{{x,y},{w,h}}" (texture pixels, origin top-left; "textureRect" also
//               read), optional "rotated" (or "textureRotated") true when packed turned 90
//               degrees clockwise, "offset" (or "spriteOffset") "{x,y}" and "sourceSize"
//               (or "spriteSourceSize") "{w,h}" for trimmed pictures;
//   "metadata": optional, with "textureFileName" (or "realTextureFileName"), the picture the
//               frames lie in; without it the list's own name with ".png".
// A frame that lies outside its texture, or any fault in the list, loads nothing.
#include <map>
#include <string>

#include "runtime/render/PropertyList.h"
#include "runtime/render/SpriteFrame.h"

namespace rt {

class SpriteFrameCache {
 public:
  static SpriteFrameCache* getInstance();
  static void destroyInstance();

  // Loads every frame of the list `plistFile` (resolved through FileUtils) over the texture
  // the list names. False, with a log line, when nothing could be loaded.
  bool addSpriteFramesWithFile(const std::string& plistFile);
  // The same over a texture given by the caller.
  bool addSpriteFramesWithFile(const std::string& plistFile, Texture* texture);
  // From a parsed list (the fuzz target and tests come in here).
  bool addSpriteFramesWithDictionary(const PlistValue& list, Texture* texture);
  // From list text already in memory; `texture` null means the list's metadata picture.
  bool addSpriteFramesWithData(const char* data, size_t size, Texture* texture,
                               const std::string& listName = "");

  void addSpriteFrame(SpriteFrame* frame, const std::string& name);
  // Null (with a log line) for an unknown name.
  SpriteFrame* getSpriteFrameByName(const std::string& name) const;
  bool hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0; }
  void removeSpriteFrameByName(const std::string& name);
  void removeSpriteFrames();
  size_t size() const { return frames_.size(); }

 private:
  SpriteFrameCache() = default;
  ~SpriteFrameCache();

  std::map<std::string, SpriteFrame*> frames_;
};

}  // namespace rt
