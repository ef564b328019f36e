#include "progression/StageInfo.h"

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
