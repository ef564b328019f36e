#pragma once
// A reader of TMX tile maps (the XML map format of the usual tile editors), orthogonal maps
// only: the map and tile size, the tilesets with their pictures (inside the map or in tileset
// files of their own), and the tile layers with their tile ids, stored as CSV, as <tile>
// elements or as base64 (plain, zlib or gzip).
//
// Every byte is treated as hostile: the document size, the map size, the tile size and the
// unpacked tile data are bounded, every number must be a whole number in range, a layer must
// hold exactly one id per cell and every id must belong to a tileset. Any fault gives false
// with a reason, never a partly filled map.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rt {

// The three high bits of a tile id say how the tile is mirrored; the rest is the id.
inline constexpr uint32_t kTileFlippedHorizontally = 0x80000000u;
inline constexpr uint32_t kTileFlippedVertically = 0x40000000u;
inline constexpr uint32_t kTileFlippedDiagonally = 0x20000000u;
inline constexpr uint32_t kTileFlipBits =
    kTileFlippedHorizontally | kTileFlippedVertically | kTileFlippedDiagonally;

struct TileSetInfo {
  std::string name;
  uint32_t firstGid = 1;
  int tileWidth = 0, tileHeight = 0;
  int spacing = 0, margin = 0;
  int tileCount = 0, columns = 0;
  std::string imageSource;  // relative to the map (a tileset file's folder put before it)
  int imageWidth = 0, imageHeight = 0;

  bool owns(uint32_t gid) const {
    return gid >= firstGid && gid - firstGid < static_cast<uint32_t>(tileCount);
  }
};

struct TileLayerInfo {
  std::string name;
  bool visible = true;
  float opacity = 1;
  // One id per cell, row by row from the top-left, flip bits kept.
  std::vector<uint32_t> gids;
};

struct TileMapInfo {
  int width = 0, height = 0;          // in tiles
  int tileWidth = 0, tileHeight = 0;  // in pixels
  std::vector<TileSetInfo> tilesets;  // in file order
  std::vector<TileLayerInfo> layers;  // in drawing order, bottom first

  // The tileset a (flip-masked) id belongs to, or null.
  const TileSetInfo* tilesetFor(uint32_t gid) const;
};

class TileMapFile {
 public:
  static constexpr size_t kMaxBytes = 16 * 1024 * 1024;
  static constexpr int kMaxTilesAcross = 4096;  // map width or height in tiles
  static constexpr int kMaxCells = 1 << 20;     // width x height
  static constexpr int kMaxTilePixels = 1024;   // tile width or height
  static constexpr int kMaxLayers = 64;
  static constexpr int kMaxTilesets = 64;
  static constexpr int kMaxTilesInSet = 1 << 16;

  // Reads a tileset file the map names (as written in the map) into `text`; false when there
  // is no such file.
  using TilesetFiles = std::function<bool(const std::string& source, std::string& text)>;

  // Parses a whole TMX document into `out`. On failure `out` is left empty and `error` (when
  // given) says why. Without `tilesets`, a map whose tilesets live in files of their own is
  // refused.
  static bool parse(const char* data, size_t size, TileMapInfo& out, std::string* error = nullptr,
                    const TilesetFiles& tilesets = nullptr);
};

}  // namespace rt
