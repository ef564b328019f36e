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
