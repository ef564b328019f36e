#include "progression/StageInfo.h"

#include <gtest/gtest.h>

#include <string>

TEST(StageInfoTest, ArrangementNamesAndTheSwitchPicturesAfterThem) {
  EXPECT_STREQ(StageInfo::getInitTypeString(0), "9枚落ち");
  EXPECT_STREQ(StageInfo::getInitTypeString(9), "平手");
  EXPECT_STREQ(StageInfo::getInitTypeString(18), "9枚落ち(ハンデ)");
  // The handicap variants name the removals of types 8 down to 0.
  for (int type = 10; type <= 18; ++type)
    EXPECT_EQ(std::string(StageInfo::getInitTypeString(type)),
              std::string(StageInfo::getInitTypeString(18 - type)) + "(ハンデ)")
        << type;
  EXPECT_STREQ(StageInfo::s_initTypeString[19 + 0], "checkbox_no.png");
  EXPECT_STREQ(StageInfo::s_initTypeString[19 + 1], "checkbox.png");
  EXPECT_STREQ(StageInfo::getCheckboxImage(0), "checkbox_no.png");
  EXPECT_STREQ(StageInfo::getCheckboxImage(1), "checkbox.png");
  EXPECT_STREQ(StageInfo::getInitTypeString(19), "") << "the pictures are no arrangement";
}

TEST(StageInfoTest, ConditionTextsShowOnlyLimitsAboveZero) {
  EXPECT_EQ(StageInfo::getStageNum(), 21);
  EXPECT_EQ(StageInfo::getStageInfo(0), "[条件]\n平手");
  EXPECT_EQ(StageInfo::getStageInfo(1), "[条件]\n9枚落ち");
  EXPECT_EQ(StageInfo::getStageInfo(5), "[条件]\n2枚落ち\n持ち時間 10:00\n100手以内");
  EXPECT_EQ(StageInfo::getStageInfo(4), "[条件]\n4枚落ち\n一手30秒以内");
  EXPECT_EQ(StageInfo::getStageInfo(10), "[条件]\n平手\n持ち時間 5:00\n100手以内");
  EXPECT_STREQ(StageInfo::getBtnString(1), "10級");
  EXPECT_STREQ(StageInfo::getBtnString(20), "名人");
  EXPECT_EQ(StageInfo::getInitType(20), 18);
  EXPECT_EQ(StageInfo::getMoveCount(13), 110);
}

// Stage numbers come from the map's tiles and from the title (-1): any number that is no
// stage reads stage 0's row instead of memory past the table.
TEST(StageInfoTest, ANumberThatIsNoStageReadsStageZero) {
  for (int stage : {-1, 21, 1000, -2147483647 - 1}) {
    EXPECT_STREQ(StageInfo::getBtnString(stage), "練習") << stage;
    EXPECT_EQ(StageInfo::getInitType(stage), 9);
    EXPECT_EQ(StageInfo::getOneTime(stage), -1);
    EXPECT_EQ(StageInfo::getStageInfo(stage), "[条件]\n平手");
  }
}

// The computer's strength rises with the grade: one step every five stages from 10th kyu.
TEST(StageInfoTest, TheComputerLevelRisesUpTheTrack) {
  struct Band {
    int first, last, level;
  } const bands[] = {{0, 0, 0}, {1, 4, 1}, {5, 9, 2}, {10, 14, 3}, {15, 20, 4}};
  for (const Band& band : bands)
    for (int stage = band.first; stage <= band.last; ++stage)
      EXPECT_EQ(StageInfo::getCPULevel(stage), band.level) << "stage " << stage;
}
