/*
 * Checks sprite sheets from their property-list text through to the pixels they put on screen.
 * Lists enter SpriteFrameCache as a file, which names its own picture, or as text passed with a
 * texture; frames then come back by name and are drawn through sprites. A list with a fault must
 * add no frame at all. The last tests call PropertyList and the geometry helpers directly.
 * Expected colours rest on halves.png being 40 x 20, red on the left and blue on the right.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "RenderFixture.h"
#include "runtime/render/PropertyList.h"
#include "runtime/render/Sprite.h"

namespace rt::testing {
namespace {

// A sheet in the form our content tool writes: two frames side by side, one packed turned.
const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>frames</key>
  <dict>
    <key>koma1.png</key>
    <dict>
      <key>frame</key><string>{{0,0},{20,20}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{20,20}</string>
    </dict>
    <key>koma55.png</key>
    <dict>
      <key>frame</key><string>{{20,0},{20,20}}</string>
      <key>rotated</key><false/>
    </dict>
    <key>turned.png</key>
    <dict>
      <key>frame</key><string>{{0,0},{20,40}}</string>
      <key>rotated</key><true/>
    </dict>
  </dict>
  <key>metadata</key>
  <dict>
    <key>format</key><integer>2</integer>
    <key>textureFileName</key><string>halves.png</string>
  </dict>
</dict>
</plist>
)";

using SpriteFrames = RenderTest;

TEST_F(SpriteFrames, SheetLoadsFramesOverTheTextureItNames) {
  WriteFile(content_.file("sheet.plist"), kSheet);
  ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist"));
  SpriteFrame* pawn = SpriteFrameCache::getInstance()->getSpriteFrameByName("koma1.png");
  SpriteFrame* dragon = SpriteFrameCache::getInstance()->getSpriteFrameByName("koma55.png");
  ASSERT_NE(pawn, nullptr);
  ASSERT_NE(dragon, nullptr);
  EXPECT_EQ(pawn->getRect(), Rect(0, 0, 20, 20));
  EXPECT_EQ(dragon->getRect(), Rect(20, 0, 20, 20));
  // Loading the sheet put its picture into TextureCache under the name given in the metadata.
  // Comparing pointers shows that the frame shares that cached object.
  EXPECT_EQ(pawn->getTexture(), TextureCache::getInstance()->getTextureForKey("halves.png"));

  // A sprite of a frame draws that frame's pixels, and changing its frame changes them.
  Sprite* piece = Sprite::createWithSpriteFrameName("koma1.png");
  ASSERT_NE(piece, nullptr);
  piece->setPosition(200, 200);
  drawFrame(piece);
  EXPECT_PRED2(Near, at(200, 200), kRed);
  // The position stays and only the source rectangle moves, from x 0..20 to x 20..40 of the sheet,
  // so the same point turns from red to blue.
  piece->setSpriteFrame("koma55.png");
  EXPECT_TRUE(piece->isFrameDisplayed(dragon));
  drawFrame(piece);
  EXPECT_PRED2(Near, at(200, 200), kBlue);
  EXPECT_EQ(piece->getContentSize(), Size(20, 20));
}

TEST_F(SpriteFrames, TurnedFrameIsDrawnUpright) {
  // "turned.png" is a 20 x 40 picture stored as the 40 x 20 sheet turned clockwise: the
  // sheet's red left half is the picture's bottom, its blue right half the picture's top.
  WriteFile(content_.file("sheet.plist"), kSheet);
  ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist"));
  Sprite* s = Sprite::createWithSpriteFrameName("turned.png");
  ASSERT_NE(s, nullptr);
  // A turned frame states its size before turning: {20,40} is the picture, while the area it takes
  // from the sheet is 40 wide and 20 high.
  EXPECT_EQ(s->getContentSize(), Size(20, 40));
  s->setPosition(300, 300);
  drawFrame(s);
  // Centred on (300, 300), the upright picture covers x 290..310 and y 280..320. With y pointing
  // up, 310 falls in the top half and 290 in the bottom half; x 315 would be covered only if width
  // and height were still swapped.
  EXPECT_PRED2(Near, at(300, 310), kBlue) << at(300, 310);
  EXPECT_PRED2(Near, at(300, 290), kRed) << at(300, 290);
  EXPECT_PRED2(Near, at(315, 300), kGrey);  // 20 wide, not 40
}

TEST_F(SpriteFrames, TrimmedFrameSitsWhereTheUntrimmedPictureHadIt) {
  // A 20 x 20 red piece cut from a 40 x 40 picture, 10 right of its centre.
  const char* list =
      "<plist><dict><key>frames</key><dict><key>cut.png</key><dict>"
      "<key>frame</key><string>{{0,0},{20,20}}</string>"
      "<key>offset</key><string>{10,0}</string>"
      "<key>sourceSize</key><string>{40,40}</string></dict></dict></dict></plist>";
  // This list has no metadata and so names no picture; the texture is loaded first and passed in.
  Texture* sheet = TextureCache::getInstance()->addImage("halves.png");
  ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithData(list, strlen(list), sheet));
  Sprite* s = Sprite::createWithSpriteFrameName("cut.png");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getContentSize(), Size(40, 40));
  s->setPosition(300, 300);
  drawFrame(s);
  // The untrimmed box spans 280..320 both ways. The piece's centre moves to 300 + 10, so red
  // covers x 300..320 and y 290..310: 295 lies in the box but on trimmed space, and (318, 309) is
  // just inside the piece's top right corner.
  EXPECT_PRED2(Near, at(310, 300), kRed);
  EXPECT_PRED2(Near, at(295, 300), kGrey);
  EXPECT_PRED2(Near, at(318, 309), kRed);
}

TEST_F(SpriteFrames, FaultyListLoadsNothing) {
  // Each list has one fault; the cache must stay exactly as it was.
  const char* faults[] = {
      // frame reaching outside the 40 x 20 texture
      "<plist><dict><key>frames</key><dict><key>a.png</key><dict><key>frame</key>"
      "<string>{{30,0},{20,20}}</string></dict></dict></dict></plist>",
      // a turned frame whose turned footprint does not fit
      "<plist><dict><key>frames</key><dict><key>a.png</key><dict><key>frame</key>"
      "<string>{{0,0},{10,45}}</string><key>rotated</key><true/></dict></dict></dict></plist>",
      // malformed rectangle
      "<plist><dict><key>frames</key><dict><key>a.png</key><dict><key>frame</key>"
      "<string>{{0,0},{20}}</string></dict></dict></dict></plist>",
      // negative size
      "<plist><dict><key>frames</key><dict><key>a.png</key><dict><key>frame</key>"
      "<string>{{0,0},{-5,20}}</string></dict></dict></dict></plist>",
      // no frames dictionary
      "<plist><dict><key>metadata</key><dict/></dict></plist>",
      // a good frame followed by a bad one: neither loads
      "<plist><dict><key>frames</key><dict><key>good.png</key><dict><key>frame</key>"
      "<string>{{0,0},{20,20}}</string></dict><key>bad.png</key><string>x</string></dict>"
      "</dict></plist>",
      // not XML at all
      "koma1.png 0 0 20 20",
  };
  Texture* texture = TextureCache::getInstance()->addImage("halves.png");
  ASSERT_NE(texture, nullptr);
  for (const char* list : faults) {
    // The texture is the same good one throughout, so each refusal comes from the list. In the
    // first, 30 + 20 = 50 runs past the width of 40; in the second, 10 x 45 turned needs 45
    // across.
    EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithData(list, strlen(list),
                                                                          texture, "list.plist"))
        << list;
    // The cache is not emptied between passes, so a frame left behind by one list would fail the
    // later passes too.
    EXPECT_EQ(SpriteFrameCache::getInstance()->size(), 0u) << list;
  }
  EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("missing.plist"));

  // A list may not reach outside the content for its picture.
  WritePicture(content_.file("../outside.png"), 40, 20, [](int, int) { return kRed; });
  // One step up, one absolute path and one climb written with backslashes. The first names a real
  // 40 x 20 picture that the frames would fit, so only its path can be the reason for refusal.
  for (const char* name : {"../outside.png", "/etc/passwd", "sub\\..\\x.png"}) {
    std::string list = std::string(kSheet);
    list.replace(list.find("halves.png"), strlen("halves.png"), name);
    WriteFile(content_.file("reach.plist"), list);
    EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("reach.plist")) << name;
    EXPECT_EQ(SpriteFrameCache::getInstance()->size(), 0u) << name;
  }
  // The picture lies beside the content folder, not in it, so the test deletes it itself. EXPECT
  // carries on after a failure, so the loop above cannot skip this line.
  std::filesystem::remove(content_.file("../outside.png"));
}

TEST(PropertyList, ReadsEveryValueKind) {
  const char* text = R"(<plist><dict>
      <key>s</key><string>歩</string><key>i</key><integer>-42</integer>
      <key>r</key><real>2.5</real><key>t</key><true/><key>f</key><false/>
      <key>a</key><array><integer>1</integer><string>two</string></array>
      <key>d</key><dict/></dict></plist>)";
  PlistValue v;
  std::string why;
  // ASSERT stops the test on failure, because the lines below dereference what find returns and
  // find gives null for an absent key.
  ASSERT_TRUE(PropertyList::parse(text, strlen(text), v, &why)) << why;
  EXPECT_EQ(v.find("s")->text, "歩");
  EXPECT_EQ(v.find("i")->integer, -42);
  EXPECT_DOUBLE_EQ(v.find("r")->real, 2.5);
  EXPECT_TRUE(v.find("t")->boolean);
  EXPECT_FALSE(v.find("f")->boolean);
  ASSERT_EQ(v.find("a")->items.size(), 2u);
  EXPECT_EQ(v.find("a")->items[1].text, "two");
  EXPECT_TRUE(v.find("d")->isDict());
  EXPECT_EQ(v.find("missing"), nullptr);
}

TEST(PropertyList, RefusesHostileDocuments) {
  // Forty arrays inside one another, each properly closed, so depth alone is the reason to refuse.
  std::string deep;
  for (int i = 0; i < 40; ++i) deep += "<array>";
  for (int i = 0; i < 40; ++i) deep += "</array>";
  // Held as std::string because the last entry has a zero byte inside: 7 + 1 + 8 = 16 characters.
  // Without the explicit length it would end at that byte.
  const std::string faults[] = {
      "",
      "<plist><dict><key>a</key></dict></plist>",        // key without value
      "<plist><dict><string>x</string></dict></plist>",  // value without key
      "<plist><dict><key>a</key><integer>99999999999999999999</integer></dict></plist>",
      "<plist><dict><key>a</key><integer>12abc</integer></dict></plist>",
      "<plist><dict><key>a</key><real>1e999</real></dict></plist>",  // not finite
      "<plist><dict><key>a</key><real>nan</real></dict></plist>",
      "<plist><blob/></plist>",                       // unknown element
      "<plist><dict></dict><dict></dict></plist>",    // two top values
      "<plist><dict><key>a</key><string>x</string>",  // unclosed
      "<plist>" + deep + "</plist>",                  // nested too deeply
      std::string("<plist>\0</plist>", 16),
  };
  for (const std::string& text : faults) {
    PlistValue v;
    std::string why;
    EXPECT_FALSE(PropertyList::parse(text.data(), text.size(), v, &why)) << text;
    EXPECT_FALSE(why.empty()) << text;
    // Some faults come after readable content, as in the unclosed dictionary that already holds a
    // value. The output must still be empty, so a caller cannot pick up half a document.
    EXPECT_TRUE(v.entries.empty() && v.items.empty()) << text;
  }
}

TEST(PropertyList, GeometryStrings) {
  float x = 0, y = 0, w = 0, h = 0;
  EXPECT_TRUE(parsePlistRect("{{1,2},{3,4}}", x, y, w, h));
  EXPECT_EQ(Rect(x, y, w, h), Rect(1, 2, 3, 4));
  EXPECT_TRUE(parsePlistRect(" {{ 1.5 , 2 }, { 3 , 4 }} ", x, y, w, h));
  EXPECT_FLOAT_EQ(x, 1.5f);
  EXPECT_TRUE(parsePlistPoint("{-3,4}", x, y));
  EXPECT_EQ(Vec2(x, y), Vec2(-3, 4));
  // Together these fix the rules: two complete pairs, a comma between them, finite numbers and
  // nothing after the last brace.
  for (const char* bad : {"", "{{1,2},{3}}", "{{1,2},{3,4}", "{{1,2},{3,4}}x", "{{1e999,2},{3,4}}",
                          "{{nan,2},{3,4}}", "{1,2}", "{{1,2}{3,4}}"})
    EXPECT_FALSE(parsePlistRect(bad, x, y, w, h)) << bad;
  for (const char* bad : {"{1}", "{1,2", "1,2", "{1,2,3}", "{a,b}"})
    EXPECT_FALSE(parsePlistPoint(bad, x, y)) << bad;
}

}  // namespace
}  // namespace rt::testing
