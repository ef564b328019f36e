#include "progression/StageInfo.h"

#include <cstdio>

#include "base/Log.h"
#include "base/Utility.h"

// The computer grows stronger up the track: practice at level 0, the kyu grades at 1 and 2,
// 1st kyu to 4th dan at 3, 5th dan to Meijin at 4.
const StageInfo::Stage StageInfo::s_stages[kStageCount] = {
    {"練習", 0, 9, -1, -1, -1},   {"10級", 1, 0, -1, -1, -1},   {"9級", 1, 1, -1, -1, 100},
    {"8級", 1, 2, -1, 600, -1},   {"7級", 1, 3, 30, -1, -1},    {"6級", 2, 4, -1, 600, 100},
    {"5級", 2, 5, 30, -1, 100},   {"4級", 2, 6, 20, -1, 100},   {"3級", 2, 7, 20, -1, 100},
    {"2級", 2, 8, 20, -1, 100},   {"1級", 3, 9, -1, 300, 100},  {"初段", 3, 9, 10, -1, 100},
    {"二段", 3, 10, 10, -1, 100}, {"三段", 3, 11, 10, -1, 110}, {"四段", 3, 12, 10, -1, 120},
    {"五段", 4, 13, 10, -1, 140}, {"六段", 4, 14, 10, -1, 160}, {"七段", 4, 15, 10, -1, 180},
    {"八段", 4, 16, 10, -1, 200}, {"九段", 4, 17, 10, -1, 200}, {"名人", 4, 18, 10, -1, 200},
};

namespace {
const StageInfo::Stage& Row(int stage) {
  if (stage < 0 || stage >= StageInfo::kStageCount) {
    LogLine("StageInfo: no stage %d; reading stage 0", stage);
    stage = 0;
  }
  return StageInfo::s_stages[stage];
}
}  // namespace

const char* StageInfo::getBtnString(int stage) { return Row(stage).button; }
int StageInfo::getCPULevel(int stage) { return Row(stage).cpuLevel; }
int StageInfo::getInitType(int stage) { return Row(stage).initType; }
int StageInfo::getOneTime(int stage) { return Row(stage).oneTime; }
int StageInfo::getTotalTime(int stage) { return Row(stage).totalTime; }
int StageInfo::getMoveCount(int stage) { return Row(stage).moveCount; }

std::string StageInfo::getStageInfo(int stage) {
  const Stage& row = Row(stage);
  std::string text = std::string("[条件]\n") + getInitTypeString(row.initType);
  char line[64];
  if (row.oneTime > 0) {
    std::snprintf(line, sizeof line, "\n一手%d秒以内", row.oneTime);
    text += line;
  }
  if (row.totalTime > 0) text += "\n持ち時間 " + ASystem::Utility::sec2String(row.totalTime);
  if (row.moveCount > 0) {
    std::snprintf(line, sizeof line, "\n%d手以内", row.moveCount);
    text += line;
  }
  return text;
}

// Types 10 to 18 remove the same pieces as types 8 down to 0; on the track they are the
// handicaps given to the player instead of taken by the computer.
const char* const StageInfo::s_initTypeString[kInitTypeCount + 2] = {
    "9枚落ち",         "8枚落ち",         "6枚落ち",         "4枚落ち",          "2枚落ち",
    "飛香落ち",        "飛落ち",          "角落ち",          "香落ち",           "平手",
    "香落ち(ハンデ)",  "角落ち(ハンデ)",  "飛落ち(ハンデ)",  "飛香落ち(ハンデ)", "2枚落ち(ハンデ)",
    "4枚落ち(ハンデ)", "6枚落ち(ハンデ)", "8枚落ち(ハンデ)", "9枚落ち(ハンデ)",  "checkbox_no.png",
    "checkbox.png",
};

const char* StageInfo::getInitTypeString(int initType) {
  if (initType < 0 || initType >= kInitTypeCount) return "";
  return s_initTypeString[initType];
}

const char* StageInfo::getCheckboxImage(int value) {
  return s_initTypeString[kCheckboxEntry + (value != 0 ? 1 : 0)];
}
