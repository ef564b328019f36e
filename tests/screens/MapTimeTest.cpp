/*
 * Checks the text made from a number of seconds: minutes appear only from 60 s on, a single minute
 * digit has a space before it, and every call writes into the same buffer.
 */
#include "screens/MapTime.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(GetStringTime, MinutesSecondsAndHundredths) {
  // 65.25 s with fraction is 1 minute, 5 seconds and 25 hundredths.
  struct Case {
    float seconds;
    bool fraction;
    const char* shown;
  } cases[] = {
      {3000.0f, false, "50:00"},  // the out-of-stamina notice right after the fifth point
      {65.0f, false, " 1:05"},    {59.0f, false, "59"},  {7.0f, false, "07"},
      {65.25f, true, " 1:05:25"}, {7.5f, true, "07:50"}, {0.0f, true, "00:00"},
      {-12.0f, false, "00"},  // a clock moved back
  };
  for (const Case& c : cases)
    EXPECT_EQ(std::string(getStringTime(c.seconds, c.fraction)), c.shown) << c.seconds;
}

TEST(GetStringTime, OneBufferOverwrittenByTheNextCall) {
  const char* first = getStringTime(5.0f, false);
  const char* second = getStringTime(125.0f, false);
  EXPECT_EQ(first, second);
  EXPECT_EQ(std::string(first), " 2:05");
}

}  // namespace
