/*
 * Checks a layer that reads ranked records from a JSON file and shows them as the rows of a table
 * view: the order and text of the rows, the reuse of cells, damaged files, touches and the drawn
 * picture. Each test makes its layer through the fixture, which keeps a reference to it until the
 * end, from either the shipped list or a file the test has written. What a row shows is read back
 * through the tags of its cell's children.
 */
#include "Layer/LegendListLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "runtime/render/RenderFixture.h"
#include "runtime/widgets/Menu.h"
#include "support/LogCapture.h"
#include "ui/Text.h"

namespace rt::testing {
namespace {

class LegendList : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    const std::string root = std::string(SYOUGI_BINARY_DIR) + "/content";
    if (!std::filesystem::exists(root + "/syougi/legend.json"))
      GTEST_SKIP() << "content not generated";
    FileUtils::getInstance()->setContentRoot(root);
    FileUtils::getInstance()->setSearchPaths({"sound", "syougi", "ui", files.path()});
  }
  void TearDown() override {
    // Gives back the references taken in list() before the base fixture is torn down. This runs
    // after a skipped SetUp too, when the vector is still empty.
    for (Ref* r : kept) r->release();
    RenderTest::TearDown();
  }
  // A data file of the test's own, found through the search paths like the shipped one.
  std::string write(const std::string& name, const std::string& text) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its name is returned.
    std::ofstream(files.file(name)) << text;
    return name;
  }
  LegendListLayer* list(const std::string& file, const std::string& format = "%d期") {
    LegendListLayer* layer = LegendListLayer::create(file, format);
    EXPECT_NE(layer, nullptr);
    // Paired with the release in TearDown, so the layer lasts for the whole test without a parent
    // node.
    layer->retain();
    kept.push_back(layer);
    return layer;
  }
  // The cast also yields null when the cell has no child with this tag, so a missing text shows up
  // as a failed comparison with "(none)" and not as a crash.
  static std::string text(TableViewCell* cell, int tag) {
    auto* t = dynamic_cast<Text*>(cell->getChildByTag(tag));
    return t ? t->m_pLabel->getString() : "(none)";
  }

  TempFolder files;
  std::vector<Ref*> kept;
};

TEST_F(LegendList, TheShippedListShowsTheLifetimeMeijinInRankOrder) {
  LegendListLayer* layer = list("legend.json");
  ASSERT_EQ(layer->recordCount(), 6);
  EXPECT_EQ(layer->numberOfCellsInTableView(layer->m_pTableView), 6u);
  TableViewCell* first = layer->m_pTableView->cellAtIndex(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(text(first, LegendListLayer::kTagRank), "1位");
  EXPECT_EQ(text(first, LegendListLayer::kTagName), "木村義雄");
  EXPECT_EQ(text(first, LegendListLayer::kTagScore), "8期");
  EXPECT_NE(first->getChildByTag(LegendListLayer::kTagBack), nullptr);
  TableViewCell* second = layer->m_pTableView->cellAtIndex(1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(text(second, LegendListLayer::kTagName), "大山康晴");
  EXPECT_EQ(text(second, LegendListLayer::kTagScore), "18期");
  EXPECT_FALSE(layer->isShown());
}

TEST_F(LegendList, ScoresAreTruncatedAndReusedCellsShowTheirNewRow) {
  // Thirty records in reverse rank order, so row r shows the record of rank r wherever it is.
  std::string json = R"({"array": [)";
  // Scores run from 1029.9 down to 1000.9. The comma is left out after rank 0, the last record
  // written, to keep the JSON valid.
  for (int rank = 29; rank >= 0; --rank)
    json += R"({"rank": )" + std::to_string(rank) + R"(, "name": "棋士)" + std::to_string(rank) +
            R"(", "score": )" + std::to_string(1000 + rank) + ".9}" + (rank ? "," : "");
  json += "]}";
  LegendListLayer* layer = list(write("many.json", json));
  ASSERT_EQ(layer->recordCount(), 30);
  TableView* table = layer->m_pTableView;
  EXPECT_EQ(text(table->cellAtIndex(0), LegendListLayer::kTagScore), "1000期")
      << "1000.9 shows 1000";
  // Taken before scrolling, so that the cells on screen afterwards can be matched by pointer
  // against these.
  const std::vector<TableViewCell*> firstScreen = table->getVisibleCells();
  table->setContentOffset(table->maxContainerOffset());  // scrolled to the end
  ASSERT_NE(table->cellAtIndex(29), nullptr);
  bool reused = false;
  for (TableViewCell* cell : table->getVisibleCells()) {
    const int row = static_cast<int>(cell->getIdx());
    reused |= std::find(firstScreen.begin(), firstScreen.end(), cell) != firstScreen.end();
    // Ranks count from 0 in the file and from 1 on screen, so row 29 shows 30. A reused cell that
    // kept its old text would fail here.
    EXPECT_EQ(text(cell, LegendListLayer::kTagRank), std::to_string(row + 1) + "位");
    EXPECT_EQ(text(cell, LegendListLayer::kTagName), "棋士" + std::to_string(row));
    EXPECT_EQ(text(cell, LegendListLayer::kTagScore), std::to_string(1000 + row) + "期");
  }
  EXPECT_TRUE(reused) << "cells that scrolled out were not reused";
}

TEST_F(LegendList, ARowWithoutItsRankShowsTheFirstRecord) {
  LegendListLayer* layer =
      list(write("gap.json", R"({"array": [{"rank": 5, "name": "甲", "score": 1},
                                          {"rank": 0, "name": "乙", "score": 2}]})"));
  // getData turns a row into the index of the record with that rank: rank 0 is the second record,
  // index 1. Row 1 finds no match and falls back to index 0, the first in the file, although its
  // rank is 5.
  EXPECT_EQ(layer->getData(0), 1);
  EXPECT_EQ(layer->getData(1), 0) << "no rank 1: the first record";
  EXPECT_EQ(text(layer->m_pTableView->cellAtIndex(1), LegendListLayer::kTagName), "甲");
}

TEST_F(LegendList, BadFilesGiveAnEmptyListAndBadRecordsAreSkipped) {
  {
    LogCapture log;
    LegendListLayer* layer = list("no-such-legend.json");
    EXPECT_EQ(layer->recordCount(), 0);
    EXPECT_NE(
        std::find(log.lines.begin(), log.lines.end(), "file[no-such-legend.json] is not found"),
        log.lines.end());
  }
  // The last field is the number of records that remain. In mixed.json four of the five entries
  // are dropped: a score of 1e300 that no int can hold, a missing name, a rank given as a string,
  // and a plain number in place of an object. The entry of rank 3 stays in spite of its unknown
  // key.
  const struct {
    const char* name;
    const char* json;
    int records;
  } cases[] = {
      {"broken.json", R"({"array": [{"rank": 0, "name": )", 0},
      {"huge-number.json", R"({"array": [{"rank": 0, "name": "a", "score": 1e999}]})", 0},
      {"no-array.json", R"({"list": []})", 0},
      {"root-array.json", R"([1, 2, 3])", 0},
      {"mixed.json",
       R"({"array": [{"rank": 0, "name": "a", "score": 1e300}, {"rank": 1, "score": 3},
                     {"rank": "2", "name": "c", "score": 3}, 7,
                     {"rank": 3, "name": "d", "score": -4.5, "extra": true}]})",
       1},
  };
  for (const auto& c : cases) {
    LogCapture log;
    LegendListLayer* layer = list(write(c.name, c.json));
    EXPECT_EQ(layer->recordCount(), c.records) << c.name;
  }
  EXPECT_EQ(kept.back()->getReferenceCount() > 0, true);
  // The layers are kept in the order they were made, so the last one belongs to mixed.json, the
  // final case.
  auto* mixed = static_cast<LegendListLayer*>(kept.back());
  ASSERT_EQ(mixed->recordCount(), 1);
  // Rounding down would give -5 for -4.5.
  EXPECT_EQ(mixed->record(0)->score, -4) << "truncated toward zero";
}

TEST_F(LegendList, TouchesAreTakenOnlyWhileTheListIsShown) {
  LegendListLayer* layer = list("legend.json");
  // The same touch is used for each call, so only whether the list is shown can change the answer.
  Touch touch(0, Vec2(320, 500));
  EXPECT_FALSE(layer->onTouchBegan(&touch));
  layer->visibleTableView(true);
  EXPECT_TRUE(layer->onTouchBegan(&touch));
  EXPECT_TRUE(layer->m_pTableView->isVisible());
  EXPECT_TRUE(layer->m_pCloseMenu->isVisible());
  // Its close button outside the title scene closes the list itself.
  layer->clickClose(nullptr);
  EXPECT_FALSE(layer->isShown());
  EXPECT_FALSE(layer->onTouchBegan(&touch));
}

TEST_F(LegendList, Screenshot) {
  LegendListLayer* layer = list("legend.json");
  layer->visibleTableView(true);
  drawFrame(layer);
  // This proves only that the picture was written; the pixel read below is what tests the drawing.
  EXPECT_TRUE(renderer().saveScreenshot(std::string(SYOUGI_BINARY_DIR) + "/legend.png"));
  // The panel is drawn where the heading stands: wood, not the grey background.
  EXPECT_FALSE(Near(at(200, 900), kGrey)) << at(200, 900);
}

}  // namespace
}  // namespace rt::testing
