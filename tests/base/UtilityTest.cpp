/*
 * Checks a time formatter, memory readings and a timer that records named starts and unnamed
 * stops. The fixture replaces the timer's clock with a variable, so durations are exact numbers,
 * and afterwards puts the default clock back and destroys the shared instance. The last test uses
 * its own timer with the real clock.
 */
#include "base/Counter.h"
#include "base/Memory.h"
#include "base/Utility.h"

#include <gtest/gtest.h>

using ASystem::Counter;
using ASystem::Utility;

TEST(Utility, Sec2StringShowsMinutesBelowAnHourAndHoursFromOne) {
    struct Case {
        int seconds;
        const char* text;
    };
    // Negative input shows as zero, and hours grow without a cap: 3725 is 1 hour, 2 minutes and 5
    // seconds.
    const Case cases[] = {{-5, "0:00"}, {0, "0:00"},     {59, "0:59"},       {600, "10:00"},
                          {3599, "59:59"}, {3600, "1:00:00"}, {3725, "1:02:05"}, {360000, "100:00:00"}};
    for (const Case& c : cases) EXPECT_EQ(Utility::sec2String(c.seconds), c.text) << c.seconds;
}

TEST(Memory, ReadsZeroAtEveryScale) {
    EXPECT_EQ(Memory::getAvailableBytes(), 0.0);
    EXPECT_EQ(Memory::getAvailableKiloBytes(), 0.0);
    EXPECT_EQ(Memory::getAvailableMegaBytes(), 0.0);
}

namespace {
// Time seen by the timer under test; the helpers set it before each start or stop, which then
// reads it.
double s_now = 0;
double scriptedClock() { return s_now; }

class CounterTest : public ::testing::Test {
protected:
    void SetUp() override { Counter::setClock(scriptedClock); }
    void TearDown() override {
        Counter::setClock(nullptr);
        delete Counter::s_pInstance;
    }
    void startAt(double t, const char* name) {
        s_now = t;
        Counter::getInstance()->start(name);
    }
    void stopAt(double t) {
        s_now = t;
        Counter::getInstance()->stop();
    }
};
}  // namespace

// A stop closes the latest open start: b runs from 2 to 5 and a from 1 to 10, then a again from 20
// to 21.5.
TEST_F(CounterTest, NestedIntervalsPairEachStartWithItsOwnStop) {
    Counter* counter = Counter::getInstance();
    EXPECT_EQ(Counter::getInstance(), counter);
    startAt(1, "a");
    startAt(2, "b");
    stopAt(5);
    stopAt(10);
    startAt(20, "a");
    stopAt(21.5);
    startAt(30, "a");  // never stopped: not counted

    // The -1 values show that get writes both outputs, even for an unknown name.
    double total = -1;
    int count = -1;
    counter->get("a", total, count);
    EXPECT_EQ(count, 2);
    EXPECT_DOUBLE_EQ(total, 9 + 1.5);
    counter->get("b", total, count);
    EXPECT_EQ(count, 1);
    EXPECT_DOUBLE_EQ(total, 3);
    counter->get("c", total, count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(total, 0);
    // Stop slots carry no name, so the empty name matches nothing.
    counter->get("", total, count);
    EXPECT_EQ(count, 0);

    counter->clear();
    EXPECT_EQ(counter->m_nCount, 0);
    counter->get("a", total, count);
    EXPECT_EQ(count, 0);
}

TEST_F(CounterTest, AFullRowIgnoresFurtherSlots) {
    Counter* counter = Counter::getInstance();
    // Leaves exactly one free slot; the starts carry times 0 to SLOT_COUNT - 2.
    for (int i = 0; i < Counter::SLOT_COUNT - 1; ++i) startAt(i, "x");
    stopAt(5000);  // the last slot closes the innermost start
    startAt(6000, "late");
    stopAt(7000);
    EXPECT_EQ(counter->m_nCount, Counter::SLOT_COUNT);
    double total;
    int count;
    counter->get("x", total, count);
    EXPECT_EQ(count, 1);
    // Only the innermost start, at SLOT_COUNT - 2, was closed; the others stay open and add
    // nothing.
    EXPECT_DOUBLE_EQ(total, 5000 - (Counter::SLOT_COUNT - 2));
    counter->get("late", total, count);
    EXPECT_EQ(count, 0);
}

TEST(CounterClock, WallClockRunsForward) {
    Counter counter;
    counter.start("real");
    counter.stop();
    double total;
    int count;
    counter.get("real", total, count);
    EXPECT_EQ(count, 1);
    // Two readings in quick succession may be equal, so zero is accepted.
    EXPECT_GE(total, 0.0);
    EXPECT_GT(counter.m_slots[0].time, 1.6e9);  // seconds since 1970, not since boot
}
