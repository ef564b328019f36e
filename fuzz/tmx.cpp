// Feeds arbitrary bytes to the TMX reader (with stand-in tileset files) and, when they parse,
// paints every layer from stand-in tileset pictures: neither may crash, leak, read out of bounds or
// inflate past what the map can hold.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>

#include "base/Log.h"
#include "runtime/tilemap/TileLayer.h"
#include "runtime/tilemap/TileMapFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (SetLogToStderr(false), true);
  (void)quiet;
  rt::TileMapInfo map;
  // Tileset files: a sound one, a broken one, and none, by the name's length.
  auto tilesetFile = [](const std::string& source, std::string& text) {
    if (source.size() % 3 == 0) return false;
    text = source.size() % 3 == 1
               ? "<tileset name=\"t\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"12\" "
                 "columns=\"4\"><image source=\"t.png\" width=\"32\" height=\"24\"/></tileset>"
               : "<tileset name=\"t\" tilewidth=\"8\"";
    return true;
  };
  if (!rt::TileMapFile::parse(reinterpret_cast<const char*>(data), size, map, nullptr, tilesetFile))
    return 0;
  // Painting is bounded by the layer texture's limit; keep each run small for speed.
  if (static_cast<long long>(map.width) * map.tileWidth * map.height * map.tileHeight > (1 << 20))
    return 0;
  // A 40 x 24 picture for every tileset: smaller than most declare, so tiles past its edge
  // must be skipped rather than read.
  std::vector<SDL_Surface*> pictures;
  for (size_t i = 0; i < map.tilesets.size(); ++i)
    pictures.push_back(SDL_CreateRGBSurfaceWithFormat(0, 40, 24, 32, SDL_PIXELFORMAT_RGBA32));
  for (const rt::TileLayerInfo& layer : map.layers)
    if (SDL_Surface* painted = rt::TileLayer::paint(map, layer, pictures)) SDL_FreeSurface(painted);
  for (SDL_Surface* p : pictures) SDL_FreeSurface(p);
  return 0;
}
