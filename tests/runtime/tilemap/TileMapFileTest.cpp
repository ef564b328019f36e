// The TMX reader: every way a layer may store its ids reads the same map, flip bits stay on
// the stored id and come off in getTiledIndex, and broken, cut or oversized files are refused
// with a reason rather than read in part.
#include <gtest/gtest.h>

#include <zlib.h>

#include <map>
#include <string>
#include <vector>

#include "runtime/tilemap/TileData.h"
#include "runtime/tilemap/TileMapFile.h"

namespace rt {
namespace {

// Ids of a 3 x 2 map; cell (2, 0) is tile 2 mirrored both ways, cell (0, 1) turned.
const std::vector<uint32_t> kIds = {1, 0, 2u | 0xC0000000u, 3u | 0x20000000u, 4, 0};

// Three bytes become four characters of six bits each, and one or two bytes left over are padded
// with "=". For {1, 0, 0, 0} the first group is 0x010000, whose six-bit parts 0, 16, 0, 0 give
// "AQAA"; the last byte gives "AA==".
std::string base64(const std::vector<unsigned char>& bytes) {
  static const char* a = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  // Written as i + 2 < size because size() - 2 would wrap round to a huge value for an input
  // shorter than two bytes.
  for (; i + 2 < bytes.size(); i += 3) {
    uint32_t v = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
    out += {a[v >> 18], a[(v >> 12) & 63], a[(v >> 6) & 63], a[v & 63]};
  }
  if (i + 1 == bytes.size()) {
    uint32_t v = bytes[i] << 16;
    out += {a[v >> 18], a[(v >> 12) & 63], '=', '='};
  } else if (i + 2 == bytes.size()) {
    uint32_t v = bytes[i] << 16 | bytes[i + 1] << 8;
    out += {a[v >> 18], a[(v >> 12) & 63], a[(v >> 6) & 63], '='};
  }
  return out;
}

// Base64 layers store each id as four bytes, lowest first, whatever the byte order of the machine:
// 0xC0000002 becomes 02 00 00 C0. The six ids of kIds therefore make 24 bytes.
std::vector<unsigned char> littleEndian(const std::vector<uint32_t>& ids) {
  std::vector<unsigned char> out;
  for (uint32_t id : ids)
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<unsigned char>(id >> (8 * k)));
  return out;
}

// windowBits 15: zlib wrapper; 31: gzip wrapper.
std::vector<unsigned char> deflated(const std::vector<unsigned char>& in, int windowBits) {
  z_stream s{};
  deflateInit2(&s, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
  // The buffer must take the whole stream at once, because deflate is called a single time with
  // Z_FINISH. The extra 32 bytes are headroom above zlib's own bound.
  std::vector<unsigned char> out(deflateBound(&s, in.size()) + 32);
  // zlib declares next_in without const by default, hence the cast; deflate only reads the input.
  s.next_in = const_cast<Bytef*>(in.data());
  s.avail_in = static_cast<uInt>(in.size());
  s.next_out = out.data();
  s.avail_out = static_cast<uInt>(out.size());
  deflate(&s, Z_FINISH);
  // avail_out now counts the bytes left unused, so the difference is the length of the stream.
  out.resize(out.size() - s.avail_out);
  deflateEnd(&s);
  return out;
}

// The size attributes go into both the map and its layer, so a case that changes them keeps the
// two in agreement and fails for the size itself. The data text is inserted as it stands, which
// lets a case pass a damaged element or none. The one tileset has four tiles, so ids 1 to 4 are
// valid.
std::string mapWith(const std::string& data, const std::string& size = "width=\"3\" height=\"2\"") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" " +
         size +
         " tilewidth=\"16\" tileheight=\"16\" infinite=\"0\">\n"
         " <tileset firstgid=\"1\" name=\"sheet\" tilewidth=\"16\" tileheight=\"16\" "
         "tilecount=\"4\" columns=\"2\">\n"
         "  <image source=\"sheet.png\" width=\"32\" height=\"32\"/>\n"
         " </tileset>\n"
         " <layer id=\"1\" name=\"object\" " +
         size + ">\n  " + data + "\n </layer>\n</map>\n";
}

std::string csvData(const std::vector<uint32_t>& ids) {
  std::string text = "<data encoding=\"csv\">\n";
  for (size_t i = 0; i < ids.size(); ++i) {
    text += std::to_string(ids[i]);
    // No comma follows the last id, and a line break follows every third one, as the rows of a map
    // three cells wide.
    if (i + 1 < ids.size()) text += (i % 3 == 2) ? ",\n" : ",";
  }
  return text + "\n</data>";
}

// The same six ids are written in five forms, and each must come back equal to kIds with the flip
// bits still set.
TEST(TileMapFile, EveryStorageFormReadsTheSameIds) {
  std::string tiles = "<data>";
  // The flip bits are part of the decimal number: 0xC0000002 is written as 3221225474.
  for (uint32_t id : kIds) tiles += "<tile gid=\"" + std::to_string(id) + "\"/>";
  tiles += "</data>";
  const std::vector<unsigned char> raw = littleEndian(kIds);
  // The plain base64 case puts line breaks and spaces round its text, so the reader has to skip
  // white space before decoding.
  const struct {
    const char* form;
    std::string data;
  } cases[] = {
      {"csv", csvData(kIds)},
      {"tile elements", tiles},
      {"base64", "<data encoding=\"base64\">\n   " + base64(raw) + "\n  </data>"},
      {"base64 zlib",
       "<data encoding=\"base64\" compression=\"zlib\">" + base64(deflated(raw, 15)) + "</data>"},
      {"base64 gzip",
       "<data encoding=\"base64\" compression=\"gzip\">" + base64(deflated(raw, 31)) + "</data>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    std::string doc = mapWith(c.data), error;
    TileMapInfo map;
    // A failed ASSERT leaves the test, so the indexing of layers and tilesets below never runs on
    // an empty result.
    ASSERT_TRUE(TileMapFile::parse(doc.data(), doc.size(), map, &error)) << error;
    EXPECT_EQ(map.width, 3);
    EXPECT_EQ(map.height, 2);
    EXPECT_EQ(map.tileWidth, 16);
    ASSERT_EQ(map.layers.size(), 1u);
    EXPECT_EQ(map.layers[0].name, "object");
    EXPECT_EQ(map.layers[0].gids, kIds);
    ASSERT_EQ(map.tilesets.size(), 1u);
    EXPECT_EQ(map.tilesets[0].imageSource, "sheet.png");
    EXPECT_EQ(map.tilesets[0].tileCount, 4);
  }
}

// Neither tileset gives a tile count or columns, so both are worked out from the picture. For "a",
// 26 / 8 gives 3 columns and 10 / 8 gives 1 row, with the remainders dropped. The layer uses 3 and
// 6, the last id of each tileset.
TEST(TileMapFile, TilesetsOwnTheirRangesAndCountFromThePicture) {
  std::string doc =
      "<map orientation=\"orthogonal\" width=\"2\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">"
      "<tileset firstgid=\"1\" name=\"a\" tilewidth=\"8\" tileheight=\"8\">"
      "<image source=\"a.png\" width=\"26\" height=\"10\"/></tileset>"  // margin-free: 3 x 1
      "<tileset firstgid=\"4\" name=\"b\" tilewidth=\"8\" tileheight=\"8\" spacing=\"2\" "
      "margin=\"1\"><image source=\"b.png\" width=\"31\" height=\"11\"/></tileset>"
      "<layer name=\"x\"><data encoding=\"csv\">3,6</data></layer></map>";
  TileMapInfo map;
  std::string error;
  ASSERT_TRUE(TileMapFile::parse(doc.data(), doc.size(), map, &error)) << error;
  EXPECT_EQ(map.tilesets[0].tileCount, 3);
  EXPECT_EQ(map.tilesets[1].columns, 3);  // 1 + 3 x 8 + 2 x 2 = 29 of 31 pixels
  EXPECT_EQ(map.tilesets[1].tileCount, 3);
  EXPECT_EQ(map.tilesetFor(3)->name, "a");
  EXPECT_EQ(map.tilesetFor(4)->name, "b");
  // "b" starts at 4 and holds three tiles, so it ends at 6 and no tileset owns 7.
  EXPECT_EQ(map.tilesetFor(7), nullptr);
}

TEST(TileMapFile, TilesetsInFilesOfTheirOwnAreReadBesideTheMap) {
  const std::string sheet =
      "<?xml version=\"1.0\"?><tileset name=\"sheet\" tilewidth=\"16\" tileheight=\"16\" "
      "tilecount=\"4\" columns=\"2\"><image source=\"sheet.png\" width=\"32\" "
      "height=\"32\"/></tileset>";
  // These entries stand in for files on disk. "cut.tsx" loses its last five characters and ends in
  // "</til", so it is not well-formed; "map.tsx" is well-formed but has a map as its root. Both
  // must be refused for the same reason.
  const std::map<std::string, std::string> files = {
      {"sets/sheet.tsx", sheet},
      {"cut.tsx", sheet.substr(0, sheet.size() - 5)},
      {"map.tsx", mapWith(csvData(kIds))},
  };
  // The parser hands over the source as the map writes it, folder included, and learns from the
  // false result that there is no such file.
  auto reader = [&](const std::string& source, std::string& text) {
    auto it = files.find(source);
    if (it == files.end()) return false;
    text = it->second;
    return true;
  };
  // The tileset element carries just the first id and the source, so tile size, count and picture
  // have to come from the other file.
  auto withSource = [](const std::string& source) {
    return "<map width=\"3\" height=\"2\" tilewidth=\"16\" tileheight=\"16\">"
           "<tileset firstgid=\"1\" source=\"" +
           source + "\"/><layer name=\"object\">" + csvData(kIds) + "</layer></map>";
  };
  std::string doc = withSource("sets/sheet.tsx"), error;
  TileMapInfo map;
  ASSERT_TRUE(TileMapFile::parse(doc.data(), doc.size(), map, &error, reader)) << error;
  ASSERT_EQ(map.tilesets.size(), 1u);
  EXPECT_EQ(map.tilesets[0].firstGid, 1u) << "the map keeps the first id";
  EXPECT_EQ(map.tilesets[0].tileCount, 4);
  EXPECT_EQ(map.tilesets[0].imageSource, "sets/sheet.png") << "named from the tileset's folder";
  EXPECT_EQ(map.layers[0].gids, kIds);

  const struct {
    const char* source;
    const char* reason;
  } refused[] = {
      {"absent.tsx", "cannot be read"}, {"cut.tsx", "is no tileset"}, {"map.tsx", "is no tileset"}};
  // The same map object is reused after a successful read, so each refusal also starts from a
  // filled result.
  for (const auto& r : refused) {
    doc = withSource(r.source);
    EXPECT_FALSE(TileMapFile::parse(doc.data(), doc.size(), map, &error, reader)) << r.source;
    EXPECT_NE(error.find(r.reason), std::string::npos) << error;
  }
}

// Each case is meant to fail for one defect, and the expected fragment of the message shows that
// this defect, not an earlier check, stopped the read.
TEST(TileMapFile, BrokenMapsAreRefusedWithAReason) {
  const std::vector<unsigned char> raw = littleEndian(kIds);
  // One byte more than the 24 that six ids need, the smallest surplus a packed layer can have.
  std::vector<unsigned char> longer = raw;
  longer.push_back(0);
  // A small stream that unpacks to 16 MB of zeros.
  std::vector<unsigned char> bomb = deflated(std::vector<unsigned char>(16 << 20, 0), 15);
  // A zlib stream ends in a four-byte checksum. Taking six bytes off the copy below removes that
  // and the last two bytes of packed data, so unpacking cannot reach the end.
  std::vector<unsigned char> zlib = deflated(raw, 15);
  std::vector<unsigned char> cut(zlib.begin(), zlib.end() - 6);
  // Some cases patch a finished map. The offsets are looked up in a map with empty data, which is
  // valid because the text before the data is identical. find reaches the map's own attribute,
  // while rfind reaches the layer's width, the last one in the text. In "too many cells" each side
  // is 4096, but together they make 16777216 cells, so the product needs its own limit. In "more
  // tiles than the picture" a 16 x 16 picture holds 2 x 2 tiles of 8 pixels, not 9.
  const struct {
    const char* what;
    std::string doc;
    const char* reason;
  } cases[] = {
      {"not xml", "<map width=", "malformed XML"},
      {"other root", "<tileset/>", "no tile map"},
      {"isometric", "<map orientation=\"isometric\" width=\"1\" height=\"1\"/>", "orthogonal"},
      {"infinite",
       mapWith(csvData(kIds)).replace(mapWith("").find("infinite=\"0\""), 12, "infinite=\"1\""),
       "infinite"},
      {"no width", "<map height=\"2\" tilewidth=\"16\" tileheight=\"16\"/>", "has no width"},
      {"zero tile size", "<map width=\"1\" height=\"1\" tilewidth=\"0\" tileheight=\"16\"/>",
       "out of range"},
      {"huge width", mapWith(csvData(kIds), "width=\"99999999999\" height=\"2\""), "out of range"},
      {"negative height", mapWith(csvData(kIds), "width=\"3\" height=\"-2\""), "out of range"},
      {"width with junk", mapWith(csvData(kIds), "width=\"3x\" height=\"2\""), "out of range"},
      {"too many cells", mapWith(csvData(kIds), "width=\"4096\" height=\"4096\""), "cells"},
      {"too few ids", mapWith(csvData({1, 2, 3})), "fewer tile ids"},
      {"too many ids", mapWith(csvData({1, 2, 3, 4, 1, 2, 3})), "more tile ids"},
      {"letters in csv", mapWith("<data encoding=\"csv\">1,2,x,0,0,0</data>"), "bad character"},
      {"negative id", mapWith("<data encoding=\"csv\">1,2,-3,0,0,0</data>"), "bad character"},
      {"id past 32 bits", mapWith("<data encoding=\"csv\">1,2,4294967296,0,0,0</data>"),
       "out of range"},
      {"id without tileset", mapWith(csvData({1, 0, 5, 0, 0, 0})), "tile id 5 at column 2, row 0"},
      {"bad base64", mapWith("<data encoding=\"base64\">AQAA*AAA</data>"), "bad character"},
      {"short base64", mapWith("<data encoding=\"base64\">" + base64({1, 0, 0, 0}) + "</data>"),
       "does not match"},
      {"long zlib",
       mapWith("<data encoding=\"base64\" compression=\"zlib\">" + base64(deflated(longer, 15)) +
               "</data>"),
       "holds more"},
      {"zlib bomb",
       mapWith("<data encoding=\"base64\" compression=\"zlib\">" + base64(bomb) + "</data>"),
       "holds more"},
      {"cut zlib",
       mapWith("<data encoding=\"base64\" compression=\"zlib\">" + base64(cut) + "</data>"),
       "cut short"},
      {"gzip read as zlib",
       mapWith("<data encoding=\"base64\" compression=\"zlib\">" + base64(deflated(raw, 31)) +
               "</data>"),
       "damaged"},
      {"zstd", mapWith("<data encoding=\"base64\" compression=\"zstd\">AAAA</data>"),
       "compression \"zstd\""},
      {"tileset file without a reader",
       "<map width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">"
       "<tileset firstgid=\"1\" source=\"a.tsx\"/></map>",
       "tileset file \"a.tsx\" cannot be read"},
      {"tileset without picture",
       "<map width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">"
       "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"8\" tileheight=\"8\"/></map>",
       "no picture"},
      {"more tiles than the picture",
       "<map width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">"
       "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"9\" "
       "columns=\"3\"><image source=\"t.png\" width=\"16\" height=\"16\"/></tileset></map>",
       "more tiles than its picture"},
      {"layer of another size",
       mapWith(csvData(kIds)).replace(mapWith("").rfind("width=\"3\""), 9, "width=\"4\""),
       "not the size of the map"},
      {"layer without data", mapWith(""), "no tile data"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TileMapInfo map;
    // A value no case would produce: finding 0 afterwards proves that the parser cleared the
    // result, not that it left a fresh object alone.
    map.width = 99;
    std::string error;
    EXPECT_FALSE(TileMapFile::parse(c.doc.data(), c.doc.size(), map, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(map.width, 0) << "a refused map leaves nothing behind";
    EXPECT_TRUE(map.layers.empty());
  }
}

// Tried on a text layer and on a packed one, since a cut inside the data reaches different
// decoding code in each.
TEST(TileMapFile, EveryCutOfAGoodMapIsRefused) {
  const std::vector<unsigned char> raw = littleEndian(kIds);
  const std::string docs[] = {
      mapWith(csvData(kIds)),
      mapWith("<data encoding=\"base64\" compression=\"zlib\">" + base64(deflated(raw, 15)) +
              "</data>"),
  };
  for (const std::string& doc : docs) {
    TileMapInfo whole;
    // The whole document has to be accepted first; otherwise the refusals below would prove
    // nothing about the cut.
    ASSERT_TRUE(TileMapFile::parse(doc.data(), doc.size(), whole));
    // The document ends after "</map>"; any shorter prefix loses the closing tag at least.
    const size_t end = doc.rfind("</map>") + 6;
    // n = 0 tries the empty document. n = end is left out, because that prefix is complete and
    // lacks just the final line break.
    for (size_t n = 0; n < end; ++n) {
      TileMapInfo map;
      EXPECT_FALSE(TileMapFile::parse(doc.data(), n, map)) << "cut at " << n;
    }
  }
}

TEST(TileMapFile, OversizedFilesAndZeroBytesAreRefusedUnread) {
  std::string error;
  TileMapInfo map;
  // One byte over the limit. Blanks alone would also fail as XML, so the "larger than" message
  // shows that the size is checked first.
  std::string big(TileMapFile::kMaxBytes + 1, ' ');
  EXPECT_FALSE(TileMapFile::parse(big.data(), big.size(), map, &error));
  EXPECT_NE(error.find("larger than"), std::string::npos);
  std::string doc = mapWith(csvData(kIds));
  // The length passed on stays the same, so the parser sees the zero byte in the middle of the
  // text and must not take it for the end.
  doc[doc.find("orthogonal")] = '\0';
  EXPECT_FALSE(TileMapFile::parse(doc.data(), doc.size(), map, &error));
  EXPECT_NE(error.find("zero byte"), std::string::npos);
  EXPECT_FALSE(TileMapFile::parse(nullptr, 0, map, &error));
}

}  // namespace
}  // namespace rt
