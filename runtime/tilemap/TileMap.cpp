/*
 * Builds a node tree from a tile map document: parse, check the size, load the pictures of the
 * tilesets in use, then make one child per layer. Both ways of creating a map end in init, which
 * needs a folder that is empty or ends in a slash, since file names are simply appended to it.
 * Tilesets, textures and surfaces are kept in vectors with the same index, which is how a layer
 * finds the picture for a tile. A failure at any step logs a line and the half-built map is
 * deleted.
 */
#include "runtime/tilemap/TileMap.h"

#include "base/Log.h"
#include "runtime/files/FileUtils.h"
#include "runtime/render/TextureCache.h"

namespace rt {

namespace {

// Keeps the slash, so a name can be appended directly: "maps/a.tmx" gives "maps/", and "a.tmx"
// gives an empty folder.
std::string folderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The tileset picture: beside the map as the file names it, else by name wherever content
// pictures are found (screens add the map's pictures to the cache before loading it).
Texture* tilesetTexture(const std::string& folder, const std::string& source) {
  FileUtils* files = FileUtils::getInstance();
  if (!folder.empty() && source[0] != '/') {
    std::string beside = files->findFile(folder + source);
    if (!beside.empty()) return TextureCache::getInstance()->addImage(beside);
  }
  // When the name as written is not found, its last part is tried, so "../img/a.png" can be met by
  // "a.png". If that fails too, the full name still goes to the cache, which may hold a picture
  // under it.
  if (files->findFile(source).empty()) {
    size_t slash = source.find_last_of('/');
    if (slash != std::string::npos && files->isFileExist(source.substr(slash + 1)))
      return TextureCache::getInstance()->addImage(source.substr(slash + 1));
  }
  return TextureCache::getInstance()->addImage(source);
}

}  // namespace

TileMap::TileMap() = default;

TileMap::~TileMap() {
  // Balances the retain in init(), also for the layers made before an init() that failed.
  for (TileLayer* layer : layers_) layer->release();
}

TileMap* TileMap::create(const std::string& file) {
  std::string path = FileUtils::getInstance()->fullPathForFilename(file);
  if (path.empty()) {
    LogLine("tile map %s: no such file", file.c_str());
    return nullptr;
  }
  std::string xml = FileUtils::getInstance()->getStringFromFile(path);
  auto* map = new TileMap();
  if (!map->init(xml, folderOf(path), file)) {
    delete map;
    return nullptr;
  }
  map->autorelease();
  return map;
}

TileMap* TileMap::createWithXml(const std::string& xml, const std::string& folder) {
  auto* map = new TileMap();
  std::string base = folder;
  // init() appends names to the folder as it stands, so a missing slash would run the two
  // together.
  if (!base.empty() && base.back() != '/') base += '/';
  if (!map->init(xml, base, "(in memory)")) {
    delete map;
    return nullptr;
  }
  map->autorelease();
  return map;
}

bool TileMap::init(const std::string& xml, const std::string& folder, const std::string& label) {
  if (!Node::init()) return false;
  std::string error;
  // Tileset files are named relative to the map.
  auto tilesetFile = [&folder](const std::string& source, std::string& text) {
    // False from here makes the parser report that the tileset file cannot be read.
    if (source.empty()) return false;
    std::string path =
        FileUtils::getInstance()->findFile(source[0] == '/' ? source : folder + source);
    if (path.empty()) return false;
    text = FileUtils::getInstance()->getStringFromFile(path);
    return true;
  };
  if (!TileMapFile::parse(xml.data(), xml.size(), info_, &error, tilesetFile)) {
    LogLine("tile map %s: %s", label.c_str(), error.c_str());
    return false;
  }
  // Tested before any picture is loaded, so an oversized map is refused cheaply. The product is
  // taken in 64 bits to keep it from wrapping.
  const long long w = static_cast<long long>(info_.width) * info_.tileWidth;
  const long long h = static_cast<long long>(info_.height) * info_.tileHeight;
  if (w > TileLayer::kMaxPixelsAcross || h > TileLayer::kMaxPixelsAcross) {
    LogLine("tile map %s: %lld x %lld pixels is larger than %d a side", label.c_str(), w, h,
            TileLayer::kMaxPixelsAcross);
    return false;
  }

  // Only the tilesets some layer uses need their pictures.
  std::vector<bool> used(info_.tilesets.size(), false);
  // Flip bits come off first, because tilesets are found by the plain id. Empty cells mark
  // nothing: tilesets start at id 1 or above, so id 0 has none.
  for (const TileLayerInfo& layer : info_.layers)
    for (uint32_t raw : layer.gids)
      if (const TileSetInfo* set = info_.tilesetFor(raw & ~kTileFlipBits))
        used[size_t(set - info_.tilesets.data())] = true;
  std::vector<Texture*> textures(info_.tilesets.size(), nullptr);
  // Unused tilesets keep a null here, which does no harm because no cell refers to them.
  std::vector<SDL_Surface*> images(info_.tilesets.size(), nullptr);
  for (size_t i = 0; i < info_.tilesets.size(); ++i) {
    if (!used[i]) continue;
    const TileSetInfo& set = info_.tilesets[i];
    textures[i] = tilesetTexture(folder, set.imageSource);
    // The texture alone is not enough: layers are painted from its pixels, so it must have its
    // image as well.
    if (!textures[i] || !textures[i]->getImage()) {
      LogLine("tile map %s: tileset \"%s\" has no picture \"%s\"", label.c_str(), set.name.c_str(),
              set.imageSource.c_str());
      return false;
    }
    // Borrowed from the texture and not freed here.
    images[i] = textures[i]->getImage();
  }

  setContentSize(Size(float(w), float(h)));
  int z = 0;
  for (const TileLayerInfo& info : info_.layers) {
    TileLayer* layer = TileLayer::create(info_, info, images);
    if (!layer) {
      LogLine("tile map %s: cannot draw layer \"%s\"", label.c_str(), info.name.c_str());
      return false;
    }
    layer->setPosition(0, 0);
    // The rising z puts each layer above the ones before it in the document.
    addChild(layer, z++);
    // A second hold besides the parent's, given back in the destructor.
    layer->retain();
    layers_.push_back(layer);
  }
  return true;
}

TileLayer* TileMap::getLayer(const std::string& name) const {
  for (TileLayer* layer : layers_)
    if (layer->getLayerName() == name) return layer;
  return nullptr;
}

int TileMap::getTiledIndex(const std::string& layerName, int column, int row) const {
  const TileLayer* layer = getLayer(layerName);
  if (!layer) {
    LogLine("tile map: no tile layer \"%s\"", layerName.c_str());
    return 0;
  }
  // The layer would answer 0 for such a cell anyway; testing here adds the log line. An empty cell
  // also gives 0, so the result alone does not tell the cases apart.
  if (column < 0 || row < 0 || column >= info_.width || row >= info_.height) {
    LogLine("tile map: cell (%d, %d) is outside the %d x %d map", column, row, info_.width,
            info_.height);
    return 0;
  }
  return static_cast<int>(layer->getTileGIDAt(column, row) & ~kTileFlipBits);
}

}  // namespace rt
