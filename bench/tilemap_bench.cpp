// What the stage map's tile map costs to load: a 60 x 64 map of two layers read from CSV and
// from zlib-packed base64, and both layers painted from a 32-tile sheet into their pictures.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <SDL.h>
#include <zlib.h>

#include "runtime/tilemap/TileLayer.h"
#include "runtime/tilemap/TileMapFile.h"

namespace {

// The map text below spells these sizes out again as width="60" and height="64", so a change here
// must be made there too.
constexpr int kColumns = 60, kRows = 64;

// Fills one layer with a repeatable scatter of tiles: the same seed gives the same ids on each
// run, so timings stay comparable.
std::vector<uint32_t> ids(unsigned seed) {
  std::vector<uint32_t> out(kColumns * kRows);
  // The product is reduced to 0..39 and values below 5 place a tile, so roughly one cell in eight
  // is filled. With seed 1, cell 0 gives 0 and gets id 1, while cell 1 gives 19 and stays 0, the
  // empty cell. Ids stay within 1..32, the range the tileset declares.
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = ((i * 2654435761u + seed) >> 7) % 40 < 5 ? 1 + (i % 32) : 0;
  return out;
}

std::string base64(const std::vector<unsigned char>& bytes) {
  static const char* a = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  // Three bytes become four characters of six bits each. Bytes 1, 0, 0 make v = 65536 and come out
  // as "AQAA". The top group needs no mask because v has only 24 bits.
  for (; i + 2 < bytes.size(); i += 3) {
    uint32_t v = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
    out += {a[v >> 18], a[(v >> 12) & 63], a[(v >> 6) & 63], a[v & 63]};
  }
  // The loop stops with zero, one or two bytes left, so at most one of these two branches runs. A
  // single byte 1 becomes "AQ==".
  if (i + 1 == bytes.size()) out += {a[bytes[i] >> 2], a[(bytes[i] & 3) << 4], '=', '='};
  if (i + 2 == bytes.size())
    out += {a[bytes[i] >> 2], a[((bytes[i] & 3) << 4) | (bytes[i + 1] >> 4)],
            a[(bytes[i + 1] & 15) << 2], '='};
  return out;
}

std::string layerData(const std::vector<uint32_t>& layer, bool packed) {
  if (!packed) {
    std::string csv = "<data encoding=\"csv\">";
    for (size_t i = 0; i < layer.size(); ++i)
      csv += std::to_string(layer[i]) + (i + 1 < layer.size() ? "," : "");
    return csv + "</data>";
  }
  // Each id is written as four bytes, lowest first, whatever the byte order of the machine: 3840
  // ids make 15360 bytes.
  std::vector<unsigned char> raw;
  for (uint32_t id : layer)
    for (int k = 0; k < 4; ++k) raw.push_back(static_cast<unsigned char>(id >> (8 * k)));
  // size goes in as the room available and comes back as the packed length. The buffer must be cut
  // to it before encoding, or the unused tail would end up in the base64 text.
  uLongf size = compressBound(raw.size());
  std::vector<unsigned char> out(size);
  compress2(out.data(), &size, raw.data(), raw.size(), 9);
  out.resize(size);
  return "<data encoding=\"base64\" compression=\"zlib\">" + base64(out) + "</data>";
}

// The numbers of the tileset hang together: 16 columns of 16 pixels are 256 wide, and 32 tiles
// fill two rows, 32 high. The two seeds give the layers different tiles.
std::string map(bool packed) {
  return "<map orientation=\"orthogonal\" width=\"60\" height=\"64\" tilewidth=\"16\" "
         "tileheight=\"16\"><tileset firstgid=\"1\" name=\"16px\" tilewidth=\"16\" "
         "tileheight=\"16\" tilecount=\"32\" columns=\"16\"><image source=\"16px.png\" "
         "width=\"256\" height=\"32\"/></tileset><layer name=\"object\">" +
         layerData(ids(1), packed) + "</layer><layer name=\"scenery\">" +
         layerData(ids(7), packed) + "</layer></map>";
}

void BM_TileMapRead(benchmark::State& state) {
  // The document is built before the loop, so packing and encoding are not timed, only the parse.
  const std::string doc = map(state.range(0) != 0);
  for (auto _ : state) {
    rt::TileMapInfo info;
    bool ok = rt::TileMapFile::parse(doc.data(), doc.size(), info);
    benchmark::DoNotOptimize(ok);
  }
  state.SetLabel(state.range(0) ? "base64 zlib" : "csv");
  state.counters["bytes"] = double(doc.size());
}
BENCHMARK(BM_TileMapRead)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_TileMapPaint(benchmark::State& state) {
  const std::string doc = map(false);
  rt::TileMapInfo info;
  if (!rt::TileMapFile::parse(doc.data(), doc.size(), info)) {
    state.SkipWithError("map not read");
    return;
  }
  // The sheet is drawn in memory at the 256 x 32 size the map declares, so no image file is
  // needed. It is the only entry in sheets because the map has one tileset.
  SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, 256, 32, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 200, 120, 40, 200));
  const std::vector<SDL_Surface*> sheets = {sheet};
  // One iteration paints both layers. The caller owns each painted surface, and freeing it here is
  // part of the measured time.
  for (auto _ : state)
    for (const rt::TileLayerInfo& layer : info.layers)
      SDL_FreeSurface(rt::TileLayer::paint(info, layer, sheets));
  SDL_FreeSurface(sheet);
}
BENCHMARK(BM_TileMapPaint)->Unit(benchmark::kMicrosecond);

}  // namespace
