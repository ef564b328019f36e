// The tile map node: layers are drawn from their tilesets with mirrored and turned tiles the
// right way round, hidden layers stay hidden, and getTiledIndex answers ids without their flip
// bits, or 0 with a log line for a layer or cell that is not there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../render/RenderFixture.h"
#include "runtime/tilemap/TileMap.h"
#include "support/LogCapture.h"

namespace rt::testing {
namespace {

// 2 x 2 cells of 16 pixels. Tile 1: left half red, right half blue. Tile 2: green. Tile 3:
// white (only the hidden layer uses it).
std::string TwoByTwo(const std::string& picture, const std::string& ids) {
  // The layer "veil" fills every cell with white tile 3 and is hidden, so white on the screen
  // would mean that a hidden layer was drawn. Passing the picture's name lets a test point the
  // tileset at a file that does not exist.
  return "<map orientation=\"orthogonal\" width=\"2\" height=\"2\" tilewidth=\"16\" "
         "tileheight=\"16\">"
         "<tileset firstgid=\"1\" name=\"sheet\" tilewidth=\"16\" tileheight=\"16\" "
         "tilecount=\"3\" columns=\"3\"><image source=\"" +
         picture +
         "\" width=\"48\" height=\"16\"/></tileset>"
         "<layer name=\"ground\"><data encoding=\"csv\">" +
         ids +
         "</data></layer>"
         "<layer name=\"veil\" visible=\"0\"><data encoding=\"csv\">3,3,3,3</data></layer>"
         "</map>";
}

class TileMapTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // Columns 0-7 and 8-15 are the two halves of tile 1, 16-31 are tile 2 and 32-47 tile 3. The
    // colour depends on x alone, so a mirrored tile swaps its sides and a turned one changes
    // colour from top to bottom.
    WritePicture(content_.file("sheet.png"), 48, 16, [](int x, int) {
      return x < 8 ? kRed : x < 16 ? kBlue : x < 32 ? kGreen : kWhite;
    });
  }
};

TEST_F(TileMapTest, LayersAreDrawnFromTheirTilesetsWithFlippedTiles) {
  // Row 0: tile 1, tile 1 mirrored left to right. Row 1: tile 2, tile 1 turned about its
  // diagonal (its red half comes to the top).
  const std::string ids = "1," + std::to_string(0x80000001u) + ",2," + std::to_string(0x20000001u);
  WriteFile(content_.file("field.tmx"), TwoByTwo("sheet.png", ids));
  TileMap* map = TileMap::create("field.tmx");
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->getMapSize(), Size(2, 2));
  EXPECT_EQ(map->getTileSize(), Size(16, 16));
  EXPECT_EQ(map->getContentSize(), Size(32, 32));
  ASSERT_EQ(map->getLayers().size(), 2u);
  EXPECT_FALSE(map->getLayer("veil")->isVisible());

  // With the anchor at the corner, the position is the map's lower left corner and the sample
  // points can be worked out from (100, 100).
  map->setAnchorPoint(Vec2(0, 0));
  map->setPosition(100, 100);
  map->setScale(2);  // cells of 32 design units: (100..132, 132..164) is row 0, column 0
  drawFrame(map);
  // y grows upwards while rows count downwards, so row 0 is the upper one. The point (108, 150) is
  // 8 units into column 0, which at scale 2 is pixel 4 of tile 1, in the red half; (124, 150) is
  // pixel 12, in the blue half.
  EXPECT_TRUE(Near(at(108, 150), kRed)) << at(108, 150);
  EXPECT_TRUE(Near(at(124, 150), kBlue)) << at(124, 150);
  EXPECT_TRUE(Near(at(140, 150), kBlue)) << "mirrored: blue on the left " << at(140, 150);
  EXPECT_TRUE(Near(at(156, 150), kRed)) << at(156, 150);
  EXPECT_TRUE(Near(at(116, 116), kGreen)) << at(116, 116);
  // The point is 26 units above the cell's lower edge, pixel 3 from the top. Turning swaps x and
  // y, so it shows column 3 of tile 1, which is red; 6 units up is pixel 13 from the top and shows
  // blue.
  EXPECT_TRUE(Near(at(148, 126), kRed)) << "turned: red at the top " << at(148, 126);
  EXPECT_TRUE(Near(at(148, 106), kBlue)) << at(148, 106);
  EXPECT_TRUE(Near(at(90, 90), kGrey)) << "nothing drawn outside the map";
}

TEST_F(TileMapTest, TiledIndexMasksFlipBitsAndAnswersZeroForWhatIsNotThere) {
  // 0xE0000002 is tile 2 with all three flip bits set, so a mask that misses one of them would
  // return a wrong number.
  const std::string ids = "1," + std::to_string(0xE0000002u) + ",0,3";
  TileMap* map = TileMap::createWithXml(TwoByTwo("sheet.png", ids), content_.path());
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->getTiledIndex("ground", 0, 0), 1);
  EXPECT_EQ(map->getTiledIndex("ground", 1, 0), 2);
  // The layer itself still gives the stored id with its flip bits; they are needed for drawing.
  EXPECT_EQ(map->getLayer("ground")->getTileGIDAt(1, 0), 0xE0000002u);
  EXPECT_EQ(map->getTiledIndex("ground", 0, 1), 0);
  EXPECT_EQ(map->getTiledIndex("ground", 1, 1), 3);

  // Capturing starts after the map is loaded and the valid cells are read, so the count below
  // covers the absent ones alone. Column 2 and row 2 are the first past a 2 x 2 map, and -1 is the
  // first before it.
  LogCapture log;
  const struct {
    const char* layer;
    int column, row;
  } absent[] = {
      {"object", 0, 0}, {"ground", 2, 0}, {"ground", 0, 2}, {"ground", -1, 0}, {"ground", 0, -1}};
  for (const auto& a : absent) {
    EXPECT_EQ(map->getTiledIndex(a.layer, a.column, a.row), 0) << a.layer << a.column << a.row;
  }
  ASSERT_EQ(log.lines.size(), 5u) << "one line each";
  EXPECT_NE(log.lines[0].find("no tile layer \"object\""), std::string::npos) << log.lines[0];
  EXPECT_NE(log.lines[1].find("outside"), std::string::npos) << log.lines[1];
}

TEST_F(TileMapTest, MapsThatCannotBeDrawnAreRefusedWithALogLine) {
  // One capture spans all four refusals, and the checks at the end search every line, so they do
  // not depend on the order of the messages.
  LogCapture log;
  EXPECT_EQ(TileMap::create("absent.tmx"), nullptr);
  EXPECT_EQ(TileMap::createWithXml(TwoByTwo("nowhere.png", "1,1,1,1"), content_.path()), nullptr);
  EXPECT_EQ(TileMap::createWithXml("<map", content_.path()), nullptr);
  // 300 x 300 cells of 16 pixels: 4800 pixels a side, more than one layer texture holds.
  std::string big = "<map width=\"300\" height=\"300\" tilewidth=\"16\" tileheight=\"16\"/>";
  // This map has no tileset and no layer, which leaves its size as the reason to refuse it.
  EXPECT_EQ(TileMap::createWithXml(big), nullptr);
  auto logged = [&](const std::string& text) {
    for (const std::string& line : log.lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(logged("tile map absent.tmx: no such file"));
  EXPECT_TRUE(logged("tileset \"sheet\" has no picture \"nowhere.png\""));
  EXPECT_TRUE(logged("malformed XML"));
  EXPECT_TRUE(logged("is larger than 4096 a side"));
}

// The map names its tileset from "maps", and the tileset names its picture from "maps/sets".
// Neither name exists at the content root, so each has to be resolved from the folder of the file
// that contains it.
TEST_F(TileMapTest, ATilesetFileAndItsPictureAreFoundBesideTheMap) {
  std::filesystem::create_directories(content_.file("maps/sets"));
  WritePicture(content_.file("maps/sets/own.png"), 48, 16,
               [](int x, int) { return x < 16 ? kBlue : kGreen; });
  WriteFile(content_.file("maps/sets/own.tsx"),
            "<tileset name=\"own\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"3\" "
            "columns=\"3\"><image source=\"own.png\" width=\"48\" height=\"16\"/></tileset>");
  WriteFile(content_.file("maps/field.tmx"),
            "<map width=\"1\" height=\"1\" tilewidth=\"16\" tileheight=\"16\">"
            "<tileset firstgid=\"1\" source=\"sets/own.tsx\"/>"
            "<layer name=\"ground\"><data encoding=\"csv\">1</data></layer></map>");
  TileMap* map = TileMap::create("maps/field.tmx");
  ASSERT_NE(map, nullptr);
  map->setAnchorPoint(Vec2(0, 0));
  map->setPosition(200, 200);
  drawFrame(map);
  EXPECT_TRUE(Near(at(208, 208), kBlue)) << at(208, 208);
}

TEST_F(TileMapTest, AnUnusedTilesetNeedsNoPicture) {
  // The replacement empties the hidden layer as well, since its 3s would otherwise use the
  // tileset. The position comes from an identical second string, and 7 is the length of "3,3,3,3".
  // With every cell 0 the missing picture is not needed, whereas the same name with ids of 1 is
  // refused.
  TileMap* map = TileMap::createWithXml(
      TwoByTwo("nowhere.png", "0,0,0,0")
          .replace(TwoByTwo("nowhere.png", "0,0,0,0").find("3,3,3,3"), 7, "0,0,0,0"));
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->getTiledIndex("veil", 1, 1), 0);
}

}  // namespace
}  // namespace rt::testing
