#include "progression/SaveParam.h"

#include <climits>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "runtime/store/UserDefaults.h"
#include "support/LogCapture.h"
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
    SaveParam* save = SaveParam::getInstance();
    {
        LogCapture log;
        EXPECT_EQ(save->get("init"), 0);
        EXPECT_EQ(log.lines.size(), 1u);
    }

    std::string aside = rt::UserDefaults::getInstance()->setAsidePath();
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(ReadFile(aside), "garbage where the settings were");
    save->set("init", 1);
    save->save();
    restart();
    SaveParam::getInstance()->load("init");
    EXPECT_EQ(SaveParam::getInstance()->get("init"), 1);
}

// A file opened through the killing layer below; SQLite's own file follows it in the same block.
struct KillingFile {
    sqlite3_file base;
    sqlite3_file* real;
    bool log;  // the write-ahead log, where every save is appended
};

sqlite3_vfs* s_realVfs = nullptr;
sqlite3_vfs s_killingVfs;
sqlite3_io_methods s_killingMethods;
int s_logWritesLeft = 0;  // 0: disarmed
int s_killReport = -1;    // where the child says that it is about to be killed
constexpr int kKilledMark = -1;

sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<KillingFile*>(file)->real; }

// A layer over the real files that lets the n-th write to a write-ahead log reach the disk
// only half-way and then ends the process with SIGKILL: a save torn in the middle of its
// commit, the worst moment a player's kill can hit. Everything else goes to the real file.
void InstallKillingLayer() {
    s_realVfs = sqlite3_vfs_find(nullptr);
    s_killingVfs = *s_realVfs;
    s_killingVfs.zName = "kill-in-log";
    s_killingVfs.szOsFile = static_cast<int>(sizeof(KillingFile)) + s_realVfs->szOsFile;
    s_killingVfs.xOpen = [](sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* out) {
        KillingFile* killing = reinterpret_cast<KillingFile*>(file);
        killing->real = reinterpret_cast<sqlite3_file*>(killing + 1);
        killing->log = (flags & SQLITE_OPEN_WAL) != 0;
        int rc = s_realVfs->xOpen(s_realVfs, name, killing->real, flags, out);
        if (killing->real->pMethods != nullptr) s_killingMethods.iVersion = killing->real->pMethods->iVersion;
        killing->base.pMethods = killing->real->pMethods != nullptr ? &s_killingMethods : nullptr;
        return rc;
    };
    sqlite3_io_methods& m = s_killingMethods;
    m.xClose = [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); };
    m.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 at) { return real(f)->pMethods->xRead(real(f), p, n, at); };
    m.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
        if (reinterpret_cast<KillingFile*>(f)->log && s_logWritesLeft > 0 && --s_logWritesLeft == 0) {
            if (write(s_killReport, &kKilledMark, sizeof kKilledMark) != sizeof kKilledMark) _exit(1);
            real(f)->pMethods->xWrite(real(f), p, n / 2, at);
            kill(getpid(), SIGKILL);
        }
        return real(f)->pMethods->xWrite(real(f), p, n, at);
    };
    m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); };
    m.xSync = [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); };
    m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); };
    m.xLock = [](sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); };
    m.xUnlock = [](sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); };
    m.xCheckReservedLock = [](sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); };
    m.xFileControl = [](sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); };
    m.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
    m.xDeviceCharacteristics = [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); };
    m.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
    };
    m.xShmLock = [](sqlite3_file* f, int at, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), at, n, flags); };
    m.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
    m.xShmUnmap = [](sqlite3_file* f, int remove) { return real(f)->pMethods->xShmUnmap(real(f), remove); };
    m.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) { return real(f)->pMethods->xFetch(real(f), at, n, out); };
    m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) { return real(f)->pMethods->xUnfetch(real(f), at, p); };
    sqlite3_vfs_register(&s_killingVfs, 1);
}

// A player may kill the game at any moment, including in the middle of a save. A child process
// saves round after round, every key carrying the round's number, and is killed with SIGKILL
// inside the commit of a later round, after a different number of log writes in each trial (so
// the kill tears frame headers, pages and the commit frame in turn). The file must then hold one
// complete round: the last one the child finished, or the torn one if its commit had landed.
TEST_F(SaveParamTest, AKillDuringASaveLeavesOneCompleteSave) {
    const int kKeys = 40;
    const int kRounds = 60;  // far more than any trial needs: a child never killed ends here
    for (int trial = 0; trial < 12; ++trial) {
        std::filesystem::remove(file());
        std::filesystem::remove(file() + "-wal");
        std::filesystem::remove(file() + "-shm");
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            s_killReport = pipeEnds[1];
            InstallKillingLayer();
            SaveParam* save = SaveParam::getInstance();
            for (int round = 1; round <= kRounds; ++round) {
                for (int k = 0; k < kKeys; ++k) save->set("key" + std::to_string(k), round);
                save->set("round", std::to_string(round));
                save->save();
                if (write(pipeEnds[1], &round, sizeof round) != sizeof round) _exit(1);
                if (round == 1) s_logWritesLeft = 1 + trial;
            }
            _exit(2);
        }
        close(pipeEnds[1]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "trial " << trial;
        // The rounds the child finished, then the mark it wrote inside the next round's commit.
        std::vector<int> reports;
        for (int more; read(pipeEnds[0], &more, sizeof more) == static_cast<ssize_t>(sizeof more);)
            reports.push_back(more);
        close(pipeEnds[0]);
        ASSERT_GE(reports.size(), 2u) << "trial " << trial;
        ASSERT_EQ(reports.back(), kKilledMark) << "trial " << trial << ": killed outside a save";
        int finished = reports[reports.size() - 2];
        ASSERT_GE(finished, 1) << "trial " << trial;

        rt::UserDefaults stored(file());
        int round = stored.getInteger("key0", -1);
        EXPECT_TRUE(round == finished || round == finished + 1) << "trial " << trial << ": round " << round
                                                                << " after " << finished << " finished";
        for (int k = 1; k < kKeys; ++k)
            ASSERT_EQ(stored.getInteger("key" + std::to_string(k), -1), round) << "trial " << trial << " key " << k;
        EXPECT_EQ(stored.getString("round"), std::to_string(round)) << "trial " << trial;
    }
}

}  // namespace
