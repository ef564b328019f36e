#pragma once
// StageInfo: the read-only table of the stage track, compiled in. This file holds its constant
// texts: the names of the 19 starting arrangements a stage can have and, directly after them,
// the two check-box pictures of the options screen, addressed as entry 19 + switch value.

class StageInfo {
 public:
  virtual ~StageInfo() = default;

  static constexpr int kInitTypeCount = 19;
  // Entry of the switch pictures: kCheckboxEntry + 0 is "off", + 1 is "on".
  static constexpr int kCheckboxEntry = 19;

  // Init types 0 to 18, then "checkbox_no.png" and "checkbox.png".
  static const char* const s_initTypeString[kInitTypeCount + 2];

  // The name of an arrangement, 0 to 18.
  static const char* getInitTypeString(int initType);
  // The picture of an options switch showing `value` (0 off, 1 on).
  static const char* getCheckboxImage(int value);
};
