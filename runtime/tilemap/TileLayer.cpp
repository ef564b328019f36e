/*
 * Paints a layer's tiles into one surface, makes a texture of it and shows that texture as a
 * sprite. Creation runs through init, which checks the number of ids, calls paint, and then copies
 * the ids and the size so that cells can still be looked up. Painting finds the tileset of each
 * id, works out the tile's place in the sheet and in the layer, and blends it pixel by pixel with
 * its flips applied. A tile whose sheet is absent, of another pixel format or too small is
 * skipped, and the rest is still drawn.
 */
#include "runtime/tilemap/TileLayer.h"

#include <utility>

#include "base/Log.h"

namespace rt {

namespace {

// Straight-alpha "over": a tile taller than its cell may reach over the one above it.
void blendOver(uint8_t* dst, const uint8_t* src) {
  const unsigned sa = src[3];
  if (sa == 0) return;
  const unsigned da = dst[3];
  // An opaque source or an empty destination needs no mixing, and a plain copy avoids rounding the
  // colours.
  if (sa == 255 || da == 0) {
    dst[0] = src[0], dst[1] = src[1], dst[2] = src[2], dst[3] = src[3];
    return;
  }
  // Alpha 128 over an opaque pixel keeps 127 and gives 255; colour 200 over 100 becomes (200 * 128
  // + 100 * 127) / 255 = 150. The divisor is not zero, since a source alpha of 0 has already
  // returned.
  const unsigned keep = da * (255 - sa) / 255;  // what shows of the pixel below
  const unsigned out = sa + keep;
  for (int c = 0; c < 3; ++c) dst[c] = static_cast<uint8_t>((src[c] * sa + dst[c] * keep) / out);
  dst[3] = static_cast<uint8_t>(out);
}

}  // namespace

TileLayer::TileLayer() { anchorPoint_ = Vec2(0, 0); }

TileLayer* TileLayer::create(const TileMapInfo& map, const TileLayerInfo& layer,
                             const std::vector<SDL_Surface*>& tilesetImages) {
  auto* node = new TileLayer();
  if (!node->init(map, layer, tilesetImages)) {
    delete node;
    return nullptr;
  }
  // The caller gets an autoreleased node and must retain it, or add it to a parent, to keep it.
  node->autorelease();
  return node;
}

bool TileLayer::init(const TileMapInfo& map, const TileLayerInfo& layer,
                     const std::vector<SDL_Surface*>& tilesetImages) {
  if (!Sprite::init()) return false;
  if (layer.gids.size() != size_t(map.width) * size_t(map.height)) return false;
  SDL_Surface* pixels = paint(map, layer, tilesetImages);
  if (!pixels) return false;
  Texture* texture = Texture::createWithSurface(pixels);
  // Freed before the texture is checked, so the surface is released on failure too.
  SDL_FreeSurface(pixels);
  if (!texture || !initWithTexture(texture)) return false;
  anchorPoint_ = Vec2(0, 0);
  name_ = layer.name;
  gids_ = layer.gids;
  width_ = map.width;
  height_ = map.height;
  setVisible(layer.visible);
  // Adding a half rounds to the nearest step: 0.5 becomes 128.
  setOpacity(static_cast<uint8_t>(layer.opacity * 255 + 0.5f));
  return true;
}

uint32_t TileLayer::getTileGIDAt(int column, int row) const {
  if (column < 0 || row < 0 || column >= width_ || row >= height_) return 0;
  return gids_[size_t(row) * size_t(width_) + size_t(column)];
}

SDL_Surface* TileLayer::paint(const TileMapInfo& map, const TileLayerInfo& layer,
                              const std::vector<SDL_Surface*>& tilesetImages) {
  // Multiplied in 64 bits, so a huge map cannot wrap round and slip under the limit.
  const long long w = static_cast<long long>(map.width) * map.tileWidth;
  const long long h = static_cast<long long>(map.height) * map.tileHeight;
  if (w <= 0 || h <= 0 || w > kMaxPixelsAcross || h > kMaxPixelsAcross) {
    LogLine("tile map: layer \"%s\" of %lld x %lld pixels is larger than %d a side",
            layer.name.c_str(), w, h, kMaxPixelsAcross);
    return nullptr;
  }
  // paint() can be called without init(), so it checks the count itself before indexing by cell.
  if (layer.gids.size() != size_t(map.width) * size_t(map.height)) return nullptr;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, int(w), int(h), 32, SDL_PIXELFORMAT_RGBA32);
  if (!out) return nullptr;
  // Zero is fully transparent, which is how empty cells stay.
  SDL_memset(out->pixels, 0, size_t(out->pitch) * size_t(out->h));

  // The order decides overlaps: a later row covers an earlier one, and a later column covers a
  // wide tile to its left.
  for (int row = 0; row < map.height; ++row) {
    for (int column = 0; column < map.width; ++column) {
      const uint32_t raw = layer.gids[size_t(row) * size_t(map.width) + size_t(column)];
      const uint32_t gid = raw & ~kTileFlipBits;
      if (gid == 0) continue;
      const TileSetInfo* set = map.tilesetFor(gid);
      if (!set || set->columns <= 0) continue;
      // The set points into map.tilesets, so its distance from the start is also the index of its
      // picture.
      const size_t which = size_t(set - map.tilesets.data());
      SDL_Surface* sheet = which < tilesetImages.size() ? tilesetImages[which] : nullptr;
      if (!sheet || sheet->format->format != SDL_PIXELFORMAT_RGBA32) continue;

      const int tw = set->tileWidth, th = set->tileHeight;
      const uint32_t local = gid - set->firstGid;
      // With margin 1, spacing 2, 16-pixel tiles and 8 columns, local id 10 is column 2, row 1, so
      // it starts at 1 + 2 * 18 = 37 across and 1 + 18 = 19 down.
      const long long sx = set->margin + (long long)(local % set->columns) * (tw + set->spacing);
      const long long sy = set->margin + (long long)(local / set->columns) * (th + set->spacing);
      if (sx + tw > sheet->w || sy + th > sheet->h) continue;  // the picture is smaller than said

      const bool flipH = raw & kTileFlippedHorizontally;
      const bool flipV = raw & kTileFlippedVertically;
      const bool flipD = (raw & kTileFlippedDiagonally) && tw == th;  // only a square turns
      const int dx0 = column * map.tileWidth;
      // A 32-pixel tile in row 0 of a 16-pixel grid starts at -16, and its upper half is cut off
      // by the range test below.
      const int dy0 = (row + 1) * map.tileHeight - th;
      for (int y = 0; y < th; ++y) {
        const int dy = dy0 + y;
        if (dy < 0 || dy >= out->h) continue;
        for (int x = 0; x < tw; ++x) {
          const int dx = dx0 + x;
          if (dx >= out->w) break;
          // Editors turn a tile about its diagonal first and mirror it after; looking the
          // source pixel up therefore undoes the mirrors first and the turn last.
          int u = flipH ? tw - 1 - x : x;
          int v = flipV ? th - 1 - y : y;
          // In a 16-pixel tile flipped horizontally and diagonally, target (0, 3) becomes (15, 3)
          // after the mirror and reads source pixel (3, 15) after the swap.
          if (flipD) std::swap(u, v);
          const auto* src =
              static_cast<const uint8_t*>(sheet->pixels) + (sy + v) * sheet->pitch + (sx + u) * 4;
          auto* dst = static_cast<uint8_t*>(out->pixels) + dy * out->pitch + dx * 4;
          blendOver(dst, src);
        }
      }
    }
  }
  return out;
}

}  // namespace rt
