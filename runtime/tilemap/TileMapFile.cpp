/*
 * Parses a tile map document into plain structures and rejects what the rest of the code could not
 * draw. The entry point checks the raw bytes, parses the XML and passes the root to a reader,
 * which takes the map's size first, then its tilesets, then its layers. That order matters: layer
 * data is measured against the map's size, and each id is checked against the tilesets already
 * read. The reader's methods return false on failure and leave one message in shared state. The
 * caller's structure is filled only when everything has passed.
 */
#include "runtime/tilemap/TileMapFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <tinyxml2.h>

#include "runtime/tilemap/TileData.h"

namespace rt {

const TileSetInfo* TileMapInfo::tilesetFor(uint32_t gid) const {
  // The tileset with the highest first id at or below the id, as editors assign them.
  const TileSetInfo* best = nullptr;
  // The list need not be sorted. With first ids 1 and 65, id 64 picks the first set and id 70 the
  // second; owns() then has the last word on whether the id belongs to the set picked.
  for (const TileSetInfo& set : tilesets)
    if (set.firstGid <= gid && (!best || set.firstGid > best->firstGid)) best = &set;
  return best && best->owns(gid) ? best : nullptr;
}

namespace {

using tinyxml2::XMLElement;

// The state of one parse: the first error, and a borrowed pointer to the caller's tileset loader,
// null when there is none.
struct Reader {
  std::string error;
  const TileMapFile::TilesetFiles* tilesets = nullptr;

  bool fail(const std::string& why) {
    // The first message wins, so an outer method can call fail() again on its way out without
    // hiding the more exact reason found deeper down.
    if (error.empty()) error = why;
    return false;
  }

  // A whole decimal number in [low, high]. A missing attribute takes `fallback` when one is
  // allowed (required false).
  bool integer(const XMLElement* e, const char* name, long long low, long long high, bool required,
               long long fallback, long long& out) {
    const char* text = e->Attribute(name);
    if (!text) {
      if (required) return fail(std::string("<") + e->Name() + "> has no " + name);
      out = fallback;
      return true;
    }
    // strtoll sets errno on overflow but does not clear it on success, so an old value would look
    // like a failure.
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text, &end, 10);
    // No digits at all, as in an empty attribute, leaves `end` at the start; trailing text, as in
    // "12px", leaves it short of the terminator. Both are refused along with numbers out of range.
    if (errno != 0 || end == text || *end != '\0' || value < low || value > high)
      return fail(std::string("<") + e->Name() + "> " + name + "=\"" +
                  std::string(text).substr(0, 32) + "\" is out of range");
    out = value;
    return true;
  }

  bool integer(const XMLElement* e, const char* name, int low, int high, bool required,
               int fallback, int& out) {
    long long value = 0;
    // The long long `value` selects the wider overload. Its bounds and fallback come from ints
    // here, so the cast below loses nothing.
    if (!integer(e, name, low, high, required, fallback, value)) return false;
    out = static_cast<int>(value);
    return true;
  }

  // A tileset of the map: inside it, or in a file of its own that the map names (the map
  // keeps the first id; the file holds the rest, its picture named relative to itself).
  bool readTileset(const XMLElement* e, TileSetInfo& set) {
    long long first = 0;
    // The upper bound is the largest id without flip bits, so a first id cannot be mistaken for a
    // flipped tile.
    if (!integer(e, "firstgid", 1, (long long)(~kTileFlipBits), true, 1, first)) return false;
    set.firstGid = static_cast<uint32_t>(first);
    const char* source = e->Attribute("source");
    if (!source) return readTilesetBody(e, set, "");
    const std::string file = std::string(source).substr(0, 256);
    std::string text;
    // Without a loader, a map that names a separate tileset file is refused.
    if (!tilesets || !(*tilesets)(file, text))
      return fail("tileset file \"" + file + "\" cannot be read");
    // The file comes from outside the map document, so it passes the same size and zero-byte
    // checks as the map itself.
    if (text.empty() || text.size() > TileMapFile::kMaxBytes ||
        std::memchr(text.data(), '\0', text.size()))
      return fail("tileset file \"" + file + "\" is empty, too large or holds a zero byte");
    // The elements live as long as this document, so the body must be read into `set` before the
    // method returns.
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS || !doc.RootElement() ||
        std::strcmp(doc.RootElement()->Name(), "tileset") != 0)
      return fail("tileset file \"" + file + "\" is no tileset");
    // For "sets/a.tsx" the folder is "sets/", so its picture "a.png" becomes "sets/a.png", a name
    // relative to the map again.
    size_t slash = file.find_last_of('/');
    return readTilesetBody(doc.RootElement(), set,
                           slash == std::string::npos ? "" : file.substr(0, slash + 1));
  }

  // Shared by inline and separate tilesets; `folder` is empty for the inline kind. A source
  // attribute on the element is not looked at here, so a tileset file cannot lead on to another.
  bool readTilesetBody(const XMLElement* e, TileSetInfo& set, const std::string& folder) {
    if (const char* name = e->Attribute("name")) set.name = name;
    if (!integer(e, "tilewidth", 1, TileMapFile::kMaxTilePixels, true, 0, set.tileWidth) ||
        !integer(e, "tileheight", 1, TileMapFile::kMaxTilePixels, true, 0, set.tileHeight) ||
        !integer(e, "spacing", 0, TileMapFile::kMaxTilePixels, false, 0, set.spacing) ||
        !integer(e, "margin", 0, TileMapFile::kMaxTilePixels, false, 0, set.margin))
      return false;

    const XMLElement* image = e->FirstChildElement("image");
    if (!image || !image->Attribute("source") || !*image->Attribute("source"))
      return fail("tileset \"" + set.name + "\" has no picture");
    const char* picture = image->Attribute("source");
    set.imageSource = picture[0] == '/' ? picture : folder + picture;
    if (!integer(image, "width", 0, 1 << 16, false, 0, set.imageWidth) ||
        !integer(image, "height", 0, 1 << 16, false, 0, set.imageHeight))
      return false;

    // Without a count or columns the picture's size gives them; with neither, the map cannot
    // say which pixels a tile is.
    auto across = [&](int pixels, int tile) {
      // The last tile needs no spacing after it, so one spacing is added before dividing. With
      // margin 1, spacing 2 and 16-pixel tiles, 143 pixels give (143 - 1 + 2) / 18 = 8 tiles. An
      // unknown size of 0 gives 0.
      return pixels > set.margin ? (pixels - set.margin + set.spacing) / (tile + set.spacing) : 0;
    };
    int fitColumns = across(set.imageWidth, set.tileWidth);
    int fitRows = across(set.imageHeight, set.tileHeight);
    // Values written in the file take precedence; the fitted ones step in only where an attribute
    // is missing.
    if (!integer(e, "columns", 0, TileMapFile::kMaxTilesInSet, false, fitColumns, set.columns) ||
        !integer(e, "tilecount", 0, TileMapFile::kMaxTilesInSet, false, fitColumns * fitRows,
                 set.tileCount))
      return false;
    // A tileset with no tiles may lack columns. One with tiles may not, since the row count below
    // divides by them.
    if (set.tileCount > 0 && set.columns <= 0)
      return fail("tileset \"" + set.name + "\" does not say how its tiles are laid out");
    if (set.imageWidth > 0 && set.imageHeight > 0 && set.tileCount > 0) {
      // Rounded up so that a partly filled last row counts: 10 tiles in 4 columns take (10 + 3) /
      // 4 = 3 rows.
      int rows = (set.tileCount + set.columns - 1) / set.columns;
      if (set.columns > fitColumns || rows > fitRows)
        return fail("tileset \"" + set.name + "\" has more tiles than its picture holds");
    }
    // Added in 64 bits so the sum cannot wrap. The last id is first + count - 1 and may equal the
    // largest plain id, hence the + 1.
    if (uint64_t(set.firstGid) + uint64_t(set.tileCount) > uint64_t(~kTileFlipBits) + 1)
      return fail("tileset \"" + set.name + "\" runs past the largest tile id");
    return true;
  }

  bool readLayer(const XMLElement* e, const TileMapInfo& map, TileLayerInfo& layer) {
    if (const char* name = e->Attribute("name")) layer.name = name;
    int width = 0, height = 0, visible = 1;
    // A missing size falls back to the map's, so only a stated and different size is refused
    // below.
    if (!integer(e, "width", 1, TileMapFile::kMaxTilesAcross, false, map.width, width) ||
        !integer(e, "height", 1, TileMapFile::kMaxTilesAcross, false, map.height, height) ||
        !integer(e, "visible", 0, 1, false, 1, visible))
      return false;
    if (width != map.width || height != map.height)
      return fail("layer \"" + layer.name + "\" is not the size of the map");
    // An offset written out as 0 changes nothing and is accepted.
    if (e->Attribute("offsetx") || e->Attribute("offsety"))
      if (e->DoubleAttribute("offsetx") != 0 || e->DoubleAttribute("offsety") != 0)
        return fail("layer \"" + layer.name + "\" is offset; offset layers are not read");
    layer.visible = visible != 0;
    if (const char* opacity = e->Attribute("opacity")) {
      char* end = nullptr;
      double value = std::strtod(opacity, &end);
      // strtod also reads "nan", which would pass both range comparisons, so finiteness is tested
      // separately.
      if (end == opacity || *end != '\0' || !std::isfinite(value) || value < 0 || value > 1)
        return fail("layer \"" + layer.name + "\" has a bad opacity");
      layer.opacity = static_cast<float>(value);
    }

    const XMLElement* data = e->FirstChildElement("data");
    if (!data) return fail("layer \"" + layer.name + "\" has no tile data");
    if (data->FirstChildElement("chunk")) return fail("chunked (infinite) layers are not read");
    // Every form of tile data below must give exactly this many ids; readMap() has already limited
    // the product.
    const size_t cells = size_t(map.width) * size_t(map.height);
    const char* encoding = data->Attribute("encoding");
    const char* compression = data->Attribute("compression");
    // GetText() gives null for an element without text. The readers then get an empty string and
    // report the shortage as an ordinary error.
    const char* text = data->GetText();
    std::string why;
    bool ok = false;
    // No encoding means one child element per cell, a form in which compression has no meaning.
    if (!encoding) {
      if (compression) return fail("layer \"" + layer.name + "\" compresses unencoded tiles");
      ok = readTileElements(data, cells, layer.gids, why);
    } else if (!std::strcmp(encoding, "csv")) {
      if (compression) return fail("layer \"" + layer.name + "\" compresses CSV tiles");
      ok = tiledata::readCsv(text ? text : "", cells, layer.gids, why);
    } else if (!std::strcmp(encoding, "base64")) {
      tiledata::Compression how = tiledata::Compression::None;
      if (compression && !std::strcmp(compression, "zlib"))
        how = tiledata::Compression::Zlib;
      else if (compression && !std::strcmp(compression, "gzip"))
        how = tiledata::Compression::Gzip;
      else if (compression)
        return fail("layer \"" + layer.name + "\": compression \"" +
                    std::string(compression).substr(0, 16) + "\" is not read");
      ok = tiledata::readBase64(text ? text : "", how, cells, layer.gids, why);
    } else {
      return fail("layer \"" + layer.name + "\": encoding \"" +
                  std::string(encoding).substr(0, 16) + "\" is not read");
    }
    if (!ok) return fail("layer \"" + layer.name + "\": " + why);

    // Checked once here, so later code can count on a tileset for each non-empty cell. Cells run
    // row by row: index 23 in a map 10 wide is column 3, row 2.
    for (size_t i = 0; i < cells; ++i) {
      uint32_t gid = layer.gids[i] & ~kTileFlipBits;
      if (gid != 0 && !map.tilesetFor(gid))
        return fail("layer \"" + layer.name + "\": tile id " + std::to_string(gid) + " at column " +
                    std::to_string(i % map.width) + ", row " + std::to_string(i / map.width) +
                    " has no tileset");
    }
    return true;
  }

  // The oldest form: one <tile gid="..."/> per cell (a cell without gid is empty).
  bool readTileElements(const XMLElement* data, size_t cells, std::vector<uint32_t>& out,
                        std::string& why) {
    out.clear();
    for (const XMLElement* t = data->FirstChildElement("tile"); t;
         t = t->NextSiblingElement("tile")) {
      // Tested before the next id is added, so surplus elements cannot make the vector grow past
      // the layer.
      if (out.size() == cells) {
        why = "more tile ids than cells";
        return false;
      }
      long long gid = 0;
      // The range is the full 32 bits because the id still carries its flip bits. A missing gid
      // reads as 0, the empty cell.
      if (!integer(t, "gid", 0, 0xFFFFFFFFll, false, 0, gid)) {
        why = error;
        return false;
      }
      out.push_back(static_cast<uint32_t>(gid));
    }
    if (out.size() != cells) {
      why = "fewer tile ids than cells";
      return false;
    }
    return true;
  }

  bool readMap(const XMLElement* root, TileMapInfo& map) {
    if (std::strcmp(root->Name(), "map") != 0) return fail("the document is no tile map");
    const char* orientation = root->Attribute("orientation");
    // A missing orientation is taken as orthogonal.
    if (orientation && std::strcmp(orientation, "orthogonal") != 0)
      return fail("only orthogonal maps are read, not \"" + std::string(orientation).substr(0, 16) +
                  "\"");
    int infinite = 0;
    if (!integer(root, "infinite", 0, 1, false, 0, infinite)) return false;
    if (infinite) return fail("infinite maps are not read");
    // These limits hold before any tileset or layer is read, and the memory for a layer follows
    // from them.
    if (!integer(root, "width", 1, TileMapFile::kMaxTilesAcross, true, 0, map.width) ||
        !integer(root, "height", 1, TileMapFile::kMaxTilesAcross, true, 0, map.height) ||
        !integer(root, "tilewidth", 1, TileMapFile::kMaxTilePixels, true, 0, map.tileWidth) ||
        !integer(root, "tileheight", 1, TileMapFile::kMaxTilePixels, true, 0, map.tileHeight))
      return false;
    // Each side may be within its limit while the product is not, so the total is tested too, in
    // 64 bits.
    if (static_cast<long long>(map.width) * map.height > TileMapFile::kMaxCells)
      return fail("the map has more than " + std::to_string(TileMapFile::kMaxCells) + " cells");

    // Tilesets first: layers name their ids, and any tileset of the file may own them.
    for (const XMLElement* e = root->FirstChildElement("tileset"); e;
         e = e->NextSiblingElement("tileset")) {
      if (map.tilesets.size() == size_t(TileMapFile::kMaxTilesets))
        return fail("the map has too many tilesets");
      TileSetInfo set;
      if (!readTileset(e, set)) return false;
      // With equal first ids, tilesetFor() would settle on whichever came first, and the other set
      // could not be reached.
      for (const TileSetInfo& other : map.tilesets)
        if (other.firstGid == set.firstGid)
          return fail("two tilesets start at tile id " + std::to_string(set.firstGid));
      map.tilesets.push_back(std::move(set));
    }
    // Only direct children are visited, in document order, and that order is kept in map.layers,
    // where the first layer is the bottom one.
    for (const XMLElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
      if (std::strcmp(e->Name(), "layer") != 0) continue;  // objects, pictures, groups: not ours
      if (map.layers.size() == size_t(TileMapFile::kMaxLayers))
        return fail("the map has too many layers");
      TileLayerInfo layer;
      if (!readLayer(e, map, layer)) return false;
      map.layers.push_back(std::move(layer));
    }
    return true;
  }
};

}  // namespace

bool TileMapFile::parse(const char* data, size_t size, TileMapInfo& out, std::string* error,
                        const TilesetFiles& tilesets) {
  // Cleared at once, so after a failure the caller holds an empty map and not an old or half-read
  // one.
  out = TileMapInfo();
  Reader reader;
  // The reader keeps the address only for the length of this call. An empty function leaves the
  // pointer null.
  if (tilesets) reader.tilesets = &tilesets;
  TileMapInfo map;
  bool ok = false;
  if (!data || size == 0) {
    reader.fail("the file is empty");
  } else if (size > kMaxBytes) {
    reader.fail("the file is larger than " + std::to_string(kMaxBytes) + " bytes");
  } else if (std::memchr(data, '\0', size)) {
    // The XML parser works on zero-terminated text, so a zero byte inside would end the document
    // early.
    reader.fail("the file holds a zero byte");
  } else {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(data, size) != tinyxml2::XML_SUCCESS) {
      const char* why = doc.ErrorStr();
      reader.fail(std::string("malformed XML: ") + (why ? why : "unknown"));
    } else if (!doc.RootElement()) {
      reader.fail("the document has no element");
    } else {
      ok = reader.readMap(doc.RootElement(), map);
    }
  }
  if (!ok) {
    // The error string is optional and is left untouched on success.
    if (error) *error = reader.error;
    return false;
  }
  out = std::move(map);
  return true;
}

}  // namespace rt
