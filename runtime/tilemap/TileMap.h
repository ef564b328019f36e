#pragma once
// A TMX tile map as a node: its tile layers are children (bottom layer first), its content
// size is the map in pixels, and tile ids can be read by layer name, column and row. Tileset
// pictures are looked up beside the map file first, then by name through the texture cache.
#include <string>
#include <vector>

#include "runtime/core/Node.h"
#include "runtime/tilemap/TileLayer.h"
#include "runtime/tilemap/TileMapFile.h"

namespace rt {

class TileMap : public Node {
 public:
  // Loads a map file through FileUtils. Null, with a log line, when the file is missing or
  // broken, a tileset picture cannot be found, or the map is too large to draw.
  static TileMap* create(const std::string& file);
  // The same from a document in memory; tileset pictures are looked up in `folder` first.
  static TileMap* createWithXml(const std::string& xml, const std::string& folder = "");
  ~TileMap() override;

  // Map size in tiles and tile size in pixels.
  Size getMapSize() const { return Size(float(info_.width), float(info_.height)); }
  Size getTileSize() const { return Size(float(info_.tileWidth), float(info_.tileHeight)); }
  const TileMapInfo& getInfo() const { return info_; }

  // The first tile layer of that name, or null.
  TileLayer* getLayer(const std::string& name) const;
  const std::vector<TileLayer*>& getLayers() const { return layers_; }

  // The tile id at (column, row) of the named layer (row 0 at the top), without its flip bits.
  // An unknown layer or a cell outside the map answers 0 with a log line.
  int getTiledIndex(const std::string& layerName, int column, int row) const;

 protected:
  TileMap();
  bool init(const std::string& xml, const std::string& folder, const std::string& label);

  TileMapInfo info_;
  std::vector<TileLayer*> layers_;  // retained: a layer taken out of the tree still answers
};

}  // namespace rt
