#include "progression/Life.h"

#include <gtest/gtest.h>

#include "progression/SaveParam.h"
#include "runtime/core/Ref.h"
#include "runtime/render/Sprite.h"
#include "runtime/store/UserDefaults.h"
#include "support/TempFolder.h"

namespace {

int64_t g_now = 0;
int64_t FakeClock() { return g_now; }

// A fresh run of the game with its own settings folder and a clock the test moves.
class LifeTest : public testing::Test {
 protected:
  void SetUp() override {
    rt::UserDefaults::setDirectory(folder.path());
    restart();
    Life::s_pWallClock = FakeClock;
    g_now = 1'700'000'000;
  }
  void TearDown() override {
    rt::AutoreleasePool::current().clear();
    restart();
    rt::UserDefaults::setDirectory("");
  }
  void restart() {
    delete SaveParam::s_pInstance;
    rt::UserDefaults::resetInstance();
  }
  // What the store holds, read past every cache.
  int64_t stored(const char* key) { return rt::UserDefaults::getInstance()->getInteger64(key, -1); }
  Life* gauge(int points, int64_t recoverTime) {
    SaveParam::getInstance()->set("life", points);
    SaveParam::getInstance()->set64("recover_time", recoverTime);
    SaveParam::getInstance()->save();
    Life* life = Life::create();
    EXPECT_NE(life, nullptr);
    return life;
  }
  int shown(Life* life) {
    int n = 0;
    for (auto* slot : life->m_pFull) n += slot->isVisible() ? 1 : 0;
    return n;
  }

  TempFolder folder;
};

TEST_F(LifeTest, SpendingAFullGaugeStartsTenMinutesOfRecovery) {
  Life* life = gauge(5, 0);
  EXPECT_EQ(shown(life), 5);
  const int64_t t = g_now;
  life->dec(true);
  EXPECT_EQ(life->get(), 4);
  EXPECT_EQ(shown(life), 4);
  EXPECT_EQ(stored("life"), 4) << "dec saves";
  EXPECT_EQ(stored("recover_time"), t + 600);

  g_now = t + 599;
  life->update();
  EXPECT_EQ(life->get(), 4);
  g_now = t + 600;
  life->update();
  EXPECT_EQ(life->get(), 5);
  EXPECT_EQ(stored("recover_time"), 0);
  EXPECT_EQ(shown(life), 5);
}

TEST_F(LifeTest, PointsComeBackOneStepEachBeforeTheFullTime) {
  const int64_t t = g_now + 10'000;
  Life* life = gauge(2, t);
  // Two points: the next returns at t - 1200, then t - 600, then the gauge is full at t.
  const int64_t expected[] = {t - 1200, t - 600, t};
  int points = 2;
  for (int64_t when : expected) {
    g_now = when - 1;
    life->update();
    EXPECT_EQ(life->get(), points) << "one second early";
    g_now = when;
    life->update();
    EXPECT_EQ(life->get(), ++points);
  }
  EXPECT_EQ(points, 5);
  EXPECT_EQ(stored("recover_time"), 0);
}

TEST_F(LifeTest, AfterALongAbsenceEachUpdateReturnsOnePoint) {
  Life* life = gauge(5, 0);
  for (int i = 0; i < 5; ++i) life->dec(true);
  EXPECT_EQ(life->get(), 0);
  EXPECT_EQ(stored("recover_time"), g_now + 3000);

  // The game is closed for 50 minutes, then the map shows the gauge again.
  g_now += 50 * 60;
  restart();
  life = Life::create();
  ASSERT_NE(life, nullptr);
  EXPECT_EQ(shown(life), 0);
  for (int expected = 1; expected <= 5; ++expected) {
    life->update();
    EXPECT_EQ(life->get(), expected);
  }
  EXPECT_EQ(stored("life"), 5);
  EXPECT_EQ(stored("recover_time"), 0);
}

TEST_F(LifeTest, SpendingAtZeroAndSettingWithoutTime) {
  Life* life = gauge(0, 1234);
  // Nothing is saved at 0: a value put in the cache only stays unsaved.
  SaveParam::getInstance()->set("tutorial", 7);
  life->dec(true);
  EXPECT_EQ(life->get(), 0);
  EXPECT_EQ(stored("recover_time"), 1234);
  EXPECT_EQ(stored("tutorial"), -1) << "dec at 0 saved the store";

  life = gauge(5, 0);
  life->set(3, false);
  EXPECT_EQ(life->get(), 3);
  EXPECT_EQ(shown(life), 3);
  EXPECT_EQ(stored("recover_time"), 0);
  g_now += 100'000;
  life->update();
  EXPECT_EQ(life->get(), 3) << "no recovery is running";

  life->set(5, true);
  EXPECT_EQ(stored("recover_time"), 0);
  // A count set with time while no recovery runs starts the clock now.
  life->set(4, true);
  EXPECT_EQ(stored("recover_time"), g_now + 600);
}

// Seconds since 1970 pass 2^31 on 2038-01-19 03:14:08 UTC; a gauge spent just before must
// still come back, neither never nor at once.
TEST_F(LifeTest, RecoveryAcrossJanuary2038) {
  const int64_t last32 = 2'147'483'647;
  g_now = last32 - 300;
  Life* life = gauge(5, 0);
  life->dec(true);
  EXPECT_EQ(stored("recover_time"), last32 + 300) << "kept as a 64-bit integer";

  restart();  // the value read back from the file, not from this run's cache
  life = Life::create();
  ASSERT_NE(life, nullptr);
  g_now = last32 + 299;
  life->update();
  EXPECT_EQ(life->get(), 4);
  g_now = last32 + 300;
  life->update();
  EXPECT_EQ(life->get(), 5);
}

TEST_F(LifeTest, ATimeStoredAsA32BitIntReadsTheSame) {
  rt::UserDefaults::getInstance()->setInteger("life", 4);
  rt::UserDefaults::getInstance()->setInteger("recover_time", 1'900'000'000);
  rt::UserDefaults::getInstance()->flush();
  restart();
  Life* life = Life::create();
  ASSERT_NE(life, nullptr);
  g_now = 1'900'000'000;
  life->update();
  EXPECT_EQ(life->get(), 5);
}

}  // namespace
