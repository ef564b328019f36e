#pragma once
// One tile layer of a map, drawn as a single picture: its tiles are copied out of their
// tilesets into one texture when the map is loaded. A map is drawn far more often than it is
// made, and one quad per layer neither leaves seams between magnified tiles nor samples a
// neighbouring tile of the sheet at a tile's edge. Tile ids stay readable per cell.
#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>

#include "runtime/render/Sprite.h"
#include "runtime/tilemap/TileMapFile.h"

namespace rt {

class TileLayer : public Sprite {
 public:
  // Larger layers than this many pixels a side are refused: one texture holds the layer.
  static constexpr int kMaxPixelsAcross = 4096;

  // `tilesetImages` holds one RGBA32 picture (or null when it could not be had) per tileset
  // of `map`, in the same order.
  static TileLayer* create(const TileMapInfo& map, const TileLayerInfo& layer,
                           const std::vector<SDL_Surface*>& tilesetImages);

  const std::string& getLayerName() const { return name_; }
  int getLayerWidth() const { return width_; }
  int getLayerHeight() const { return height_; }
  // The id at (column, row) with its flip bits, row 0 at the top; 0 outside the layer.
  uint32_t getTileGIDAt(int column, int row) const;

  // Paints the layer's tiles into a new RGBA32 picture of the layer's pixel size (null when
  // that is too large). Mirrored tiles are drawn mirrored; tiles taller than the map's grid
  // stand on the bottom of their cell, as tile editors draw them.
  static SDL_Surface* paint(const TileMapInfo& map, const TileLayerInfo& layer,
                            const std::vector<SDL_Surface*>& tilesetImages);

 protected:
  TileLayer();
  bool init(const TileMapInfo& map, const TileLayerInfo& layer,
            const std::vector<SDL_Surface*>& tilesetImages);

  std::vector<uint32_t> gids_;
  int width_ = 0, height_ = 0;
};

}  // namespace rt
