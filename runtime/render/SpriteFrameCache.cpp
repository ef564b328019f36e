/*
 * Turns property lists into named sprite frames and holds one reference to each. The file loader
 * resolves and reads the bytes, the data loader parses them and picks a texture when the caller
 * gave none, and the dictionary loader checks the entries and stores the frames. Lookups return
 * borrowed pointers, so a caller that keeps a frame past its removal or replacement must retain
 * it. The shared instance is made on first use, and its destructor releases the frames.
 */
#include "runtime/render/SpriteFrameCache.h"

#include <vector>

#include "base/Log.h"
#include "runtime/files/FileUtils.h"
#include "runtime/render/TextureCache.h"

namespace rt {

namespace {

SpriteFrameCache* s_pInstance = nullptr;

// A list with more frames than this is no sprite sheet of ours.
constexpr size_t kMaxFrames = 4096;

// The first key wins when both are present, even if its value is of the wrong kind; the
// alternative is read only when the first is absent.
const PlistValue* findEither(const PlistValue& dict, const char* key, const char* alternative) {
  const PlistValue* value = dict.find(key);
  return value ? value : dict.find(alternative);
}

// One checked entry held as plain values, so a list can be given up halfway with no frames to
// release.
struct ParsedFrame {
  std::string name;
  Rect rect;
  bool rotated = false;
  Vec2 offset;
  Size originalSize;
};

// Fills out from one entry, or returns false with the reason in why. After a failure out may be
// half filled and must be discarded.
bool readFrame(const std::string& name, const PlistValue& dict, Size textureSize, ParsedFrame& out,
               std::string& why) {
  if (!dict.isDict()) {
    why = "frame \"" + name + "\" is no dictionary";
    return false;
  }
  out.name = name;
  float x, y, w, h;
  const PlistValue* frame = findEither(dict, "frame", "textureRect");
  if (frame && frame->kind == PlistValue::Kind::String) {
    if (!parsePlistRect(frame->text, x, y, w, h)) {
      why = "frame \"" + name + "\" has a bad rectangle";
      return false;
    }
  } else {
    // The plain numeric form: x, y, width, height.
    const PlistValue* nx = dict.find("x");
    const PlistValue* ny = dict.find("y");
    const PlistValue* nw = dict.find("width");
    const PlistValue* nh = dict.find("height");
    // A "frame" value that is not a string also ends up here, so such an entry passes only if it
    // carries the four numbers as well.
    if (!nx || !ny || !nw || !nh || !nx->isNumber() || !ny->isNumber() || !nw->isNumber() ||
        !nh->isNumber()) {
      why = "frame \"" + name + "\" has no rectangle";
      return false;
    }
    x = float(nx->real);
    y = float(ny->real);
    w = float(nw->real);
    h = float(nh->real);
  }
  const PlistValue* rotated = findEither(dict, "rotated", "textureRotated");
  // Only a boolean true counts; a number or a string under this key leaves the frame unrotated.
  out.rotated = rotated && rotated->kind == PlistValue::Kind::Boolean && rotated->boolean;

  // Packed turned, the frame covers h x w pixels of the texture.
  float coverW = out.rotated ? h : w, coverH = out.rotated ? w : h;
  // Written as a negated "all of these hold", so a NaN, which fails every comparison, is refused
  // too. Example on a 128 x 128 texture: a 40 x 10 frame packed turned at (0, 90) covers 10 x 40
  // pixels, and 90 + 40 = 130 does not fit, though unturned it would end at 100.
  if (!(w > 0 && h > 0 && x >= 0 && y >= 0 && x + coverW <= textureSize.width &&
        y + coverH <= textureSize.height)) {
    why = "frame \"" + name + "\" lies outside its texture";
    return false;
  }
  out.rect = Rect(x, y, w, h);

  out.offset = Vec2();
  if (const PlistValue* offset = findEither(dict, "offset", "spriteOffset")) {
    float ox, oy;
    if (offset->kind != PlistValue::Kind::String || !parsePlistPoint(offset->text, ox, oy)) {
      why = "frame \"" + name + "\" has a bad offset";
      return false;
    }
    out.offset = Vec2(ox, oy);
  }
  // Without a source size the frame counts as untrimmed.
  out.originalSize = Size(w, h);
  if (const PlistValue* source = findEither(dict, "sourceSize", "spriteSourceSize")) {
    float sw, sh;
    // The size pair has the same "{a,b}" form as a point, so the point parser reads it. A source
    // size equal to the rectangle is accepted; a smaller one cannot contain the trimmed picture
    // and is refused.
    if (source->kind != PlistValue::Kind::String || !parsePlistPoint(source->text, sw, sh) ||
        sw < w || sh < h) {
      why = "frame \"" + name + "\" has a bad source size";
      return false;
    }
    out.originalSize = Size(sw, sh);
  }
  return true;
}

// Keeps the trailing slash so that a name can be appended directly: "ui/koma.plist" gives "ui/",
// and a bare "koma.plist" gives an empty string.
std::string folderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// An empty result tells the caller to derive the picture's name from the list's own name.
std::string textureNameOf(const PlistValue& list) {
  const PlistValue* metadata = list.find("metadata");
  if (!metadata) return "";
  const PlistValue* name = findEither(*metadata, "realTextureFileName", "textureFileName");
  return name && name->kind == PlistValue::Kind::String ? name->text : "";
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
  if (!s_pInstance) s_pInstance = new SpriteFrameCache();
  return s_pInstance;
}

// Pointers got from getInstance earlier are dead after this; the next getInstance call starts an
// empty cache.
void SpriteFrameCache::destroyInstance() {
  delete s_pInstance;
  s_pInstance = nullptr;
}

SpriteFrameCache::~SpriteFrameCache() { removeSpriteFrames(); }

bool SpriteFrameCache::addSpriteFramesWithDictionary(const PlistValue& list, Texture* texture) {
  if (!texture) {
    LogLine("sprite frames: no texture for the list");
    return false;
  }
  const PlistValue* frames = list.find("frames");
  if (!frames || !frames->isDict()) {
    LogLine("sprite frames: the list has no \"frames\" dictionary");
    return false;
  }
  // Checked before parsed is sized, so an oversized list is turned away without that allocation.
  if (frames->entries.size() > kMaxFrames) {
    LogLine("sprite frames: %zu frames is more than a list may hold", frames->entries.size());
    return false;
  }
  // Read every frame before touching the cache, so a bad entry leaves the cache as it was.
  std::vector<ParsedFrame> parsed(frames->entries.size());
  for (size_t i = 0; i < frames->entries.size(); ++i) {
    std::string why;
    const auto& entry = frames->entries[i];
    // readFrame sets why on each of its failures, so an empty why means the key was empty and
    // readFrame was not called. The log line below relies on this.
    if (entry.key.empty() ||
        !readFrame(entry.key, entry.value, texture->getContentSize(), parsed[i], why)) {
      LogLine("sprite frames: %s", why.empty() ? "a frame without a name" : why.c_str());
      return false;
    }
  }
  for (const ParsedFrame& frame : parsed) {
    SpriteFrame* spriteFrame =
        SpriteFrame::create(texture, frame.rect, frame.rotated, frame.offset, frame.originalSize);
    // The cache takes its own reference here, and the one from create goes with the autorelease
    // pool. A frame already stored under this name is replaced.
    if (spriteFrame) addSpriteFrame(spriteFrame, frame.name);
  }
  return true;
}

bool SpriteFrameCache::addSpriteFramesWithData(const char* data, size_t size, Texture* texture,
                                               const std::string& listName) {
  PlistValue list;
  std::string why;
  if (!PropertyList::parse(data, size, list, &why)) {
    LogLine("sprite frames: \"%s\" is no property list: %s", listName.c_str(), why.c_str());
    return false;
  }
  if (!texture) {
    std::string name = textureNameOf(list);
    // The list names a picture of the same content folder, nothing elsewhere on disk.
    if (!name.empty() && (name.front() == '/' || name.find("..") != std::string::npos ||
                          name.find('\\') != std::string::npos)) {
      LogLine("sprite frames: \"%s\" names a picture outside the content: \"%s\"", listName.c_str(),
              name.c_str());
      return false;
    }
    if (name.empty()) {
      size_t dot = listName.find_last_of('.');
      // The derived name keeps the list's folder: "ui/koma.plist" gives "ui/koma.png". The path
      // tried beside the list is then "ui/ui/koma.png", and when that does not exist the lookup
      // goes on with "ui/koma.png" itself.
      name = (dot == std::string::npos ? listName : listName.substr(0, dot)) + ".png";
    }
    // The picture normally lies beside its list.
    std::string beside = folderOf(listName) + name;
    FileUtils* files = FileUtils::getInstance();
    // A list name without a folder skips the search beside it and goes straight to the name. The
    // texture is borrowed from the texture cache; each frame made from it takes its own reference.
    texture = TextureCache::getInstance()->addImage(
        !folderOf(listName).empty() && files->isFileExist(beside) ? beside : name);
    if (!texture) return false;
  }
  return addSpriteFramesWithDictionary(list, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistFile) {
  return addSpriteFramesWithFile(plistFile, nullptr);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistFile, Texture* texture) {
  FileUtils* files = FileUtils::getInstance();
  std::string full = files->fullPathForFilename(plistFile);
  if (full.empty()) return false;
  std::vector<unsigned char> bytes = files->getDataFromFile(full);
  if (bytes.empty()) return false;
  if (bytes.size() > PropertyList::kMaxBytes) {
    LogLine("sprite frames: \"%s\" is too large", plistFile.c_str());
    return false;
  }
  // The resolved path goes along as the list name, so the picture is looked for in the folder
  // where the list was really found.
  return addSpriteFramesWithData(reinterpret_cast<const char*>(bytes.data()), bytes.size(), texture,
                                 full);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
  if (!frame) return;
  // Retained before the old entry is released: if the same frame is added again under its name,
  // the release cannot then destroy it.
  frame->retain();
  auto found = frames_.find(name);
  if (found != frames_.end()) {
    found->second->release();
    found->second = frame;
  } else {
    frames_[name] = frame;
  }
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
  auto found = frames_.find(name);
  if (found == frames_.end()) {
    LogLine("sprite frames: no frame named \"%s\"", name.c_str());
    return nullptr;
  }
  return found->second;
}

// Gives back only the cache's reference, so a frame still retained elsewhere lives on. An unknown
// name is ignored.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
  auto found = frames_.find(name);
  if (found == frames_.end()) return;
  found->second->release();
  frames_.erase(found);
}

void SpriteFrameCache::removeSpriteFrames() {
  for (auto& entry : frames_) entry.second->release();
  frames_.clear();
}

}  // namespace rt
