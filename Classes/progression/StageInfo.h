#pragma once

#include <string>
// StageInfo: the read-only table of the stage track, compiled in: for each of the 21 stages
// its button text, the computer's strength, the starting arrangement and the time and move
// conditions. Also the names of the 19 starting arrangements a stage can have and, directly
// after them, the two check-box pictures of the options screen, addressed as entry 19 + value.

class StageInfo {
 public:
  virtual ~StageInfo() = default;

  static constexpr int kInitTypeCount = 19;
  // Entry of the switch pictures: kCheckboxEntry + 0 is "off", + 1 is "on".
  static constexpr int kCheckboxEntry = 19;

  // Init types 0 to 18, then "checkbox_no.png" and "checkbox.png".
  static const char* const s_initTypeString[kInitTypeCount + 2];

  static constexpr int kStageCount = 21;

  struct Stage {
    const char* button;
    int cpuLevel;
    int initType;
    int oneTime;    // seconds a move, -1 none
    int totalTime;  // seconds in all, -1 none
    int moveCount;  // moves, -1 none
  };
  static const Stage s_stages[kStageCount];

  static int getStageNum() { return kStageCount; }
  // Stage numbers come from outside (the map's tiles, -1 from the title): a number that is no
  // stage answers stage 0's row, with a log line.
  static const char* getBtnString(int stage);
  static int getCPULevel(int stage);
  static int getInitType(int stage);
  static int getOneTime(int stage);
  static int getTotalTime(int stage);
  static int getMoveCount(int stage);
  // "[条件]" and the arrangement, then the per-move, total time and move limits above 0.
  static std::string getStageInfo(int stage);

  // The name of an arrangement, 0 to 18.
  static const char* getInitTypeString(int initType);
  // The picture of an options switch showing `value` (0 off, 1 on).
  static const char* getCheckboxImage(int value);
};
