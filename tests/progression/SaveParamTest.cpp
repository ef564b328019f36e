#include "progression/SaveParam.h"

#include <climits>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "runtime/store/UserDefaults.h"
#include "support/TempFolder.h"

namespace {

using Operation = rt::UserDefaults::Operation;

// Each test gets its own settings folder and starts as a freshly launched game: no store open,
// no SaveParam yet.
class SaveParamTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.path().empty());
        rt::UserDefaults::setDirectory(folder.path());
        restart();
    }
    void TearDown() override {
        delete SaveParam::s_pInstance;
        rt::UserDefaults::resetInstance();
        rt::UserDefaults::setDirectory("");
    }
    // What a new run of the game sees: the cache and the open store are gone, the file stays.
    void restart() {
        delete SaveParam::s_pInstance;
        rt::UserDefaults::resetInstance();
    }
    std::string file() const { return folder.file("settings.db"); }

    TempFolder folder;
};

TEST_F(SaveParamTest, ValuesSurviveARestart) {
    SaveParam* save = SaveParam::getInstance();
    save->set("foword_stage", 7);
    save->add("win", 2);
    save->set("EditName", std::string("ナナシ"));
    save->save();

    restart();
    SaveParam* again = SaveParam::getInstance();
    EXPECT_NE(again->m_mapInt.count("win"), 1u) << "a new run starts with an empty cache";
    again->load("foword_stage");
    again->load("win");
    again->loadString("EditName");
    EXPECT_EQ(again->get("foword_stage"), 7);
    EXPECT_EQ(again->get("win"), 2);
    EXPECT_EQ(again->getString("EditName"), "ナナシ");
}

TEST_F(SaveParamTest, ValuesSurviveInANewProcess) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SaveParam* save = SaveParam::getInstance();
        save->set("life", 3);
        save->set("recover_time", 1700000000);
        save->set("EditName", std::string("player"));
        save->save();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    SaveParam* save = SaveParam::getInstance();
    save->load("life");
    save->load("recover_time");
    save->loadString("EditName");
    EXPECT_EQ(save->get("life"), 3);
    EXPECT_EQ(save->get("recover_time"), 1700000000);
    EXPECT_EQ(save->getString("EditName"), "player");
}

TEST_F(SaveParamTest, AStoredValueSurvivesAReadAndSaveInARunThatNeverLoadedIt) {
    SaveParam* first = SaveParam::getInstance();
    first->set("rank", 1200);
    first->set("win", 5);
    first->set("EditName", std::string("kept"));
    first->save();

    // This run reads "rank" the way setHighScore does, without a load, counts a win without
    // loading "win", and saves something else.
    restart();
    SaveParam* second = SaveParam::getInstance();
    EXPECT_EQ(second->get("rank"), 1200);
    EXPECT_EQ(second->getString("EditName"), "kept");
    second->add("win", 1);
    second->set("life", 4);
    second->save();

    restart();
    SaveParam* third = SaveParam::getInstance();
    third->load("rank");
    third->load("win");
    third->loadString("EditName");
    EXPECT_EQ(third->get("rank"), 1200);
    EXPECT_EQ(third->get("win"), 6);
    EXPECT_EQ(third->getString("EditName"), "kept");
}

TEST_F(SaveParamTest, NeverWrittenKeysReadAsDefaultsAndAreWrittenBackWithThem) {
    SaveParam* save = SaveParam::getInstance();
    EXPECT_EQ(save->get("tutorial"), 0);
    EXPECT_EQ(save->getString("EditName"), "");
    save->add("lose", 1);
    EXPECT_EQ(save->get("lose"), 1);
    save->set("EditName", std::string(""));
    save->save();

    rt::UserDefaults stored(file());
    EXPECT_EQ(stored.getInteger("tutorial", -1), 0);
    EXPECT_EQ(stored.getInteger("lose", -1), 1);
    EXPECT_EQ(stored.getString("EditName", "absent"), "") << "an empty text is written, not removed";
}

TEST_F(SaveParamTest, AddSaturatesInsteadOfOverflowing) {
    SaveParam* save = SaveParam::getInstance();
    save->set("rank", INT_MAX - 1);
    save->add("rank", 5);
    EXPECT_EQ(save->get("rank"), INT_MAX);
    save->set("rank", INT_MIN + 1);
    save->add("rank", -5);
    EXPECT_EQ(save->get("rank"), INT_MIN);
}

// What save() hands the store, seen through the store's observer.
std::vector<std::pair<Operation, std::string>> Watch(const std::function<void()>& action) {
    std::vector<std::pair<Operation, std::string>> seen;
    rt::UserDefaults::getInstance()->setObserver(
        [&](Operation operation, const std::string& key) { seen.emplace_back(operation, key); });
    action();
    rt::UserDefaults::getInstance()->setObserver(nullptr);
    return seen;
}

TEST_F(SaveParamTest, SaveWritesIntegersThenTextsInKeyOrderAndFlushesOnce) {
    using Seen = std::vector<std::pair<Operation, std::string>>;
    SaveParam* save = SaveParam::getInstance();
    EXPECT_EQ(Watch([&] { save->save(); }), (Seen{{Operation::Flush, ""}})) << "empty maps still flush";
    EXPECT_EQ(Watch([&] { save->allClear(); }), (Seen{{Operation::Flush, ""}})) << "nothing cached, nothing cleared";

    save->set("EditName", std::string("b"));
    save->set("win", 1);
    save->set("A text", std::string("a"));
    save->set("life", 5);
    EXPECT_EQ(Watch([&] { save->save(); }), (Seen{{Operation::SetInteger, "life"},
                                                  {Operation::SetInteger, "win"},
                                                  {Operation::SetString, "A text"},
                                                  {Operation::SetString, "EditName"},
                                                  {Operation::Flush, ""}}));
}

TEST_F(SaveParamTest, AllClearClearsOnlyCachedKeys) {
    SaveParam* first = SaveParam::getInstance();
    first->set("win", 5);
    first->set("lose", 7);
    first->set("EditName", std::string("name"));
    first->save();

    restart();
    SaveParam* second = SaveParam::getInstance();
    second->load("win");
    second->loadString("EditName");
    second->allClear();

    rt::UserDefaults stored(file());
    EXPECT_EQ(stored.getInteger("win", -1), 0);
    EXPECT_EQ(stored.getString("EditName", "absent"), "");
    EXPECT_EQ(stored.getInteger("lose"), 7);
}

TEST_F(SaveParamTest, ADamagedFileIsKeptAsideAndTheGameStartsClean) {
    WriteFile(file(), "garbage where the settings were");
    std::vector<std::string> lines;
    SetLogToStderr(false);
    SetLogHook([&](const std::string& line) { lines.push_back(line); });
    SaveParam* save = SaveParam::getInstance();
    EXPECT_EQ(save->get("init"), 0);
    SetLogHook(nullptr);
    SetLogToStderr(true);
    EXPECT_EQ(lines.size(), 1u);

    std::string aside = rt::UserDefaults::getInstance()->setAsidePath();
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(ReadFile(aside), "garbage where the settings were");
    save->set("init", 1);
    save->save();
    restart();
    SaveParam::getInstance()->load("init");
    EXPECT_EQ(SaveParam::getInstance()->get("init"), 1);
}

// A player may kill the game at any moment, including in the middle of a save. A child process
// saves round after round, every key carrying the round's number; it is killed with SIGKILL at
// varying moments. Whatever the file then holds must be one complete round, and no older than
// the last round the child reported finished.
TEST_F(SaveParamTest, AKillDuringASaveLeavesOneCompleteSave) {
    const int kKeys = 40;
    for (int trial = 0; trial < 12; ++trial) {
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            SaveParam* save = SaveParam::getInstance();
            for (int round = 1;; ++round) {
                for (int k = 0; k < kKeys; ++k) save->set("key" + std::to_string(k), round);
                save->set("round", std::to_string(round));
                save->save();
                if (write(pipeEnds[1], &round, sizeof round) != sizeof round) _exit(1);
            }
        }
        close(pipeEnds[1]);
        // No assertion may return while the child runs: it would save on for ever.
        int finished = 0;
        bool reported = true;
        for (int wanted = 1 + trial % 4; reported && finished < wanted;)
            reported = read(pipeEnds[0], &finished, sizeof finished) == static_cast<ssize_t>(sizeof finished);
        if (reported) usleep(static_cast<useconds_t>(trial * 397 % 2500));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(reported) << "trial " << trial;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "trial " << trial;
        // Rounds the child finished after the last one this side read still count.
        for (int more; read(pipeEnds[0], &more, sizeof more) == static_cast<ssize_t>(sizeof more);) finished = more;
        close(pipeEnds[0]);

        rt::UserDefaults stored(file());
        int round = stored.getInteger("key0", -1);
        EXPECT_GE(round, finished) << "trial " << trial;
        for (int k = 1; k < kKeys; ++k)
            ASSERT_EQ(stored.getInteger("key" + std::to_string(k), -1), round) << "trial " << trial << " key " << k;
        EXPECT_EQ(stored.getString("round"), std::to_string(round)) << "trial " << trial;
    }
}

}  // namespace
