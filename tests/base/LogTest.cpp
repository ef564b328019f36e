/*
 * Checks that each LogLine call gives one formatted line, without trailing line breaks and cut to
 * a fixed length.
 */
#include "base/Log.h"

#include <gtest/gtest.h>

#include <string>

#include "support/LogCapture.h"

TEST(Log, EachCallIsOneFormattedLineWithoutItsNewline) {
    LogCapture log;
    LogLine("settings: %s is damaged (%d)", "settings.db", 26);
    LogLine("ends in a newline\n");
    // The carriage return is stripped along with both newlines.
    LogLine("ends in two\r\n\n");
    LogLine("%s", std::string(5000, 'x').c_str());
    ASSERT_EQ(log.lines.size(), 4u);
    EXPECT_EQ(log.lines[0], "settings: settings.db is damaged (26)");
    EXPECT_EQ(log.lines[1], "ends in a newline");
    EXPECT_EQ(log.lines[2], "ends in two");
    EXPECT_EQ(log.lines[3], std::string(1023, 'x'));  // cut to the line buffer, not dropped
}
