/*
 * Tests the settings store against real SQLite files in temporary folders, and the rules that
 * choose its folder. Several tests write through one store, flush, and read through a second store
 * on the same path, because a store answers from its own buffered sets and would hide what the
 * file lacks. Others hold the write lock, damage the file or make the path unusable, and check
 * that the old data is kept or the store goes on in memory. The singleton tests change
 * process-wide settings, so they end by putting them back.
 */
#include "runtime/store/UserDefaults.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <vector>

#include "runtime/store/StoreLocation.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

using rt::UserDefaults;

TEST(UserDefaults, SetsReachTheFileOnlyAtFlush) {
  TempFolder folder;
  std::string path = folder.file("settings.db");
  UserDefaults writer(path);
  ASSERT_TRUE(writer.persistent());
  writer.setInteger("life", 4);
  writer.setString("EditName", "名人");
  // The writer sees its own buffered sets at once; the file does not have them yet.
  EXPECT_EQ(writer.getInteger("life"), 4);
  EXPECT_EQ(writer.getString("EditName"), "名人");
  {
    UserDefaults reader(path);
    // The defaults -1 and "none" differ from the written values, so getting them back shows that
    // the file holds no row yet.
    EXPECT_EQ(reader.getInteger("life", -1), -1);
    EXPECT_EQ(reader.getString("EditName", "none"), "none");
  }
  ASSERT_TRUE(writer.flush());
  UserDefaults reader(path);
  EXPECT_EQ(reader.getInteger("life", -1), 4);
  EXPECT_EQ(reader.getString("EditName"), "名人");
}

TEST(UserDefaults, UnflushedSetsAreLostWhenTheStoreCloses) {
  TempFolder folder;
  std::string path = folder.file("settings.db");
  {
    // The store is destroyed at the end of this block with win 4 and lose 1 still buffered, so the
    // file keeps the flushed 3.
    UserDefaults store(path);
    store.setInteger("win", 3);
    ASSERT_TRUE(store.flush());
    store.setInteger("win", 4);
    store.setInteger("lose", 1);
  }
  UserDefaults store(path);
  EXPECT_EQ(store.getInteger("win"), 3);
  EXPECT_EQ(store.getInteger("lose", -1), -1);
}

TEST(UserDefaults, KeysAndValuesArriveVerbatim) {
  // Keys are bound, never spliced into SQL: quotes, comment marks, an embedded NUL and an
  // empty key are ordinary distinct keys, and the tables survive them.
  const std::vector<std::string> keys = {
      "'; DROP TABLE ints; --", "a\"b", "", std::string("nul\0inside", 10), "nul", "%s%n", "決定",
  };
  TempFolder folder;
  std::string path = folder.file("settings.db");
  {
    UserDefaults store(path);
    for (size_t i = 0; i < keys.size(); ++i) {
      // Each key gets its own number, so two keys that ran together would show: were the key with
      // the NUL cut short there, it would become "nul", and its 103 would be overwritten by 104.
      store.setInteger(keys[i], static_cast<int>(i) + 100);
      store.setString(keys[i], keys[i] + "!");
    }
    ASSERT_TRUE(store.flush());
  }
  UserDefaults store(path);
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(store.getInteger(keys[i]), static_cast<int>(i) + 100) << i;
    EXPECT_EQ(store.getString(keys[i]), keys[i] + "!") << i;
  }
}

TEST(UserDefaults, IntegerAndTextOfOneKeyAreSeparateAndExtremesSurvive) {
  TempFolder folder;
  std::string path = folder.file("settings.db");
  {
    UserDefaults store(path);
    // Both kinds are set under "rank": were they to share one row, the later text would replace
    // INT_MIN.
    store.setInteger("rank", INT_MIN);
    store.setString("rank", "");
    store.setInteger("recover_time", INT_MAX);
    ASSERT_TRUE(store.flush());
  }
  UserDefaults store(path);
  EXPECT_EQ(store.getInteger("rank"), INT_MIN);
  EXPECT_EQ(store.getInteger("recover_time"), INT_MAX);
  // An empty text is a stored value, not an absent one.
  EXPECT_EQ(store.getString("rank", "absent"), "");
}

// Seconds since 1970 outgrow 32 bits in 2038: the 64-bit form keeps every integer, and the
// 32-bit form reads a wider value as absent rather than cut it.
TEST(UserDefaults, SixtyFourBitIntegersSurviveAndNarrowReadsRefuseThem) {
  TempFolder folder;
  std::string path = folder.file("settings.db");
  // Widened before the addition, as INT_MAX + 600 would overflow an int; the sum is 2147484247.
  const int64_t after2038 = int64_t{INT_MAX} + 600;
  {
    UserDefaults store(path);
    store.setInteger64("recover_time", after2038);
    EXPECT_EQ(store.getInteger("recover_time", -1), -1) << "a buffered wide value";
    store.setInteger("life", 3);
    ASSERT_TRUE(store.flush());
  }
  UserDefaults store(path);
  EXPECT_EQ(store.getInteger64("recover_time"), after2038);
  EXPECT_EQ(store.getInteger("recover_time", -1), -1);
  EXPECT_EQ(store.getInteger64("life"), 3) << "a 32-bit value reads the same in 64 bits";
  EXPECT_EQ(store.getInteger64("absent", -7), -7);
}

TEST(UserDefaults, AFailedFlushWritesNothingAndKeepsTheSets) {
  TempFolder folder;
  std::string path = folder.file("settings.db");
  UserDefaults store(path);
  store.setInteger("life", 5);
  ASSERT_TRUE(store.flush());

  // Another program holds the write lock for longer than the store waits.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // IMMEDIATE takes the write lock at once instead of at the first write, so the flush below meets
  // it although this connection changes nothing.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  store.setInteger("life", 4);
  store.setInteger("recover_time", 600);
  {
    LogCapture log;
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(log.lines.size(), 1u);
  }
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(UserDefaults(path).getInteger("life"), 5);

  // No set is repeated here: the 4 and the 600 come from the buffer that the failed flush left in
  // place.
  ASSERT_TRUE(store.flush());
  UserDefaults reader(path);
  EXPECT_EQ(reader.getInteger("life"), 4);
  EXPECT_EQ(reader.getInteger("recover_time"), 600);
}

TEST(StoreLocation, FolderComesFromOverrideThenXdgThenHome) {
  struct Case {
    const char* dataDir;
    const char* xdg;
    const char* home;
    const char* expected;
  } cases[] = {
      {"/games/saves/", "/x", "/h", "/games/saves"},
      {"", "/x/share", "/h", "/x/share/syougi"},
      {nullptr, "/x/share/", "/h", "/x/share/syougi"},
      {nullptr, "relative/share", "/h", "/h/.local/share/syougi"},
      {nullptr, "", "/home/player", "/home/player/.local/share/syougi"},
      {nullptr, nullptr, "relative", ""},
      {nullptr, nullptr, nullptr, ""},
  };
  // Earlier sources win, and a relative path is passed over: "relative/share" falls through to the
  // home folder. The override is used as it stands, less its trailing slash, while the other two
  // get a suffix, as "/x/share/" becomes "/x/share/syougi".
  for (const Case& c : cases) {
    rt::StoreEnvironment env{c.dataDir, c.xdg, c.home};
    EXPECT_EQ(rt::ResolveStoreDirectory(env), c.expected)
        << (c.dataDir ? c.dataDir : "-") << " " << (c.xdg ? c.xdg : "-") << " "
        << (c.home ? c.home : "-");
  }
}

TEST(StoreLocation, TheSingletonMakesItsFolderOnFirstUse) {
  TempFolder folder;
  std::string nested = folder.file("data/syougi");
  const char* before = std::getenv("SYOUGI_DATA_DIR");
  // Copied because setenv may invalidate the text that getenv returned.
  std::string saved = before != nullptr ? before : "";
  setenv("SYOUGI_DATA_DIR", folder.file("elsewhere").c_str(), 1);
  UserDefaults::setDirectory(nested);  // the setter wins over the environment
  // The folder is chosen when the instance is made, so each change of the setting is followed by a
  // reset.
  UserDefaults::resetInstance();
  UserDefaults* store = UserDefaults::getInstance();
  EXPECT_EQ(store->filePath(), nested + "/settings.db");
  EXPECT_TRUE(store->persistent());
  store->setInteger("init", 1);
  EXPECT_TRUE(store->flush());
  struct stat info;
  ASSERT_EQ(::stat(nested.c_str(), &info), 0);
  // The mask drops the file type bits; 0700 leaves the folder to its owner alone.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_FALSE(std::filesystem::exists(folder.file("elsewhere")));

  // Without the setter the environment decides.
  UserDefaults::setDirectory("");
  UserDefaults::resetInstance();
  EXPECT_EQ(UserDefaults::getInstance()->filePath(), folder.file("elsewhere") + "/settings.db");
  UserDefaults::resetInstance();
  if (before != nullptr)
    setenv("SYOUGI_DATA_DIR", saved.c_str(), 1);
  else
    unsetenv("SYOUGI_DATA_DIR");
}

TEST(StoreLocation, AFolderThatCannotBeMadeLeavesTheGameRunningInMemory) {
  TempFolder folder;
  WriteFile(folder.file("occupied"), "a file where the folder should go");
  // A folder cannot be made below a regular file, whatever the permissions, so this fails for root
  // as well.
  UserDefaults::setDirectory(folder.file("occupied/syougi"));
  UserDefaults::resetInstance();
  LogCapture log;
  UserDefaults* store = UserDefaults::getInstance();
  EXPECT_FALSE(store->persistent());
  EXPECT_EQ(log.lines.size(), 1u);
  store->setInteger("life", 5);
  // In memory a flush has no file to write and still reports success, so callers need no special
  // case.
  EXPECT_TRUE(store->flush());
  EXPECT_EQ(store->getInteger("life"), 5);
  UserDefaults::resetInstance();
  UserDefaults::setDirectory("");
}

// Damaged stores: each fixture writes what a player might find in place of the settings file.
// The store must keep the old bytes under a new name, together with the -wal and -shm files,
// say so in one log line, and start with defaults in a fresh file.
struct DamageCase {
  const char* name;
  void (*make)(const std::string& path);
  // SQLite rebuilds the -shm index of any file it opens; only a file that it never opens
  // keeps that index byte for byte.
  bool notEvenADatabase;
};

void MakeStoreWithRows(const std::string& path, int rows) {
  UserDefaults store(path);
  for (int i = 0; i < rows; ++i) store.setString("key" + std::to_string(i), std::string(40, 'v'));
  store.setInteger("win", 9);
  store.flush();
}

const DamageCase kDamage[] = {
    {"text", [](const std::string& path) { WriteFile(path, "this is not a database at all\n"); },
     true},
    {"smashed header",
     [](const std::string& path) {
       MakeStoreWithRows(path, 10);
       std::string bytes = ReadFile(path);
       // SQLite files begin with a fixed 16-byte text. The replacement has 16 bytes too, so the
       // size and the rest stay the same and only the signature is gone.
       bytes.replace(0, 16, "not SQLite, sir.");
       WriteFile(path, bytes);
     },
     true},
    {"damaged page",
     [](const std::string& path) {
       MakeStoreWithRows(path, 400);
       std::string bytes = ReadFile(path);
       // 400 rows of 40 characters come to 16000 bytes of values, more than the 12288 that the
       // loop reaches. The first 4096 bytes with the header stay whole, so the damage shows only
       // further in.
       ASSERT_GT(bytes.size(), 3 * 4096u);
       for (size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
       WriteFile(path, bytes);
     },
     false},
    {"foreign database",
     [](const std::string& path) {
       sqlite3* db = nullptr;
       sqlite3_open(path.c_str(), &db);
       // A valid database whose ints table has other columns, so only a look at the table's shape
       // can tell it apart.
       sqlite3_exec(db,
                    "CREATE TABLE ints(name TEXT, score REAL); INSERT INTO ints VALUES('x', 1.5)",
                    nullptr, nullptr, nullptr);
       sqlite3_close(db);
     },
     false},
    {"view for a table",
     [](const std::string& path) {
       sqlite3* db = nullptr;
       sqlite3_open(path.c_str(), &db);
       // The view offers key and value columns and even answers for win, but SQLite takes no
       // inserts into a plain view.
       sqlite3_exec(db, "CREATE VIEW ints AS SELECT 'win' AS key, 3 AS value", nullptr, nullptr,
                    nullptr);
       sqlite3_close(db);
     },
     false},
};

class DamagedStore : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedStore, IsKeptAsideAndTheStoreStartsClean) {
  TempFolder folder;
  std::string path = folder.file("settings.db");
  GetParam().make(path);
  // Added after the maker has closed its file, so that SQLite meets these bytes first when the
  // store under test opens the path.
  WriteFile(path + "-wal", "stale log");
  WriteFile(path + "-shm", "stale index");
  std::string original = ReadFile(path);

  LogCapture log;
  {
    UserDefaults store(path);
    EXPECT_TRUE(store.persistent());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(path), std::string::npos) << log.lines[0];
    std::string aside = store.setAsidePath();
    ASSERT_FALSE(aside.empty());
    EXPECT_NE(log.lines[0].find(aside), std::string::npos) << log.lines[0];
    EXPECT_TRUE(ReadFile(aside) == original) << "the old bytes are kept unchanged";
    EXPECT_EQ(ReadFile(aside + "-wal"), "stale log");
    EXPECT_TRUE(std::filesystem::exists(aside + "-shm"));
    if (GetParam().notEvenADatabase) {
      EXPECT_EQ(ReadFile(aside + "-shm"), "stale index");
    }

    // The default comes back even where the old file held win as 9 or 3, so nothing was carried
    // over.
    EXPECT_EQ(store.getInteger("win", -1), -1);
    store.setInteger("win", 1);
    EXPECT_TRUE(store.flush());
  }
  // The second opening finds the fresh file in order: nothing is set aside, and the log, still
  // capturing, stays at its one line.
  UserDefaults reopened(path);
  EXPECT_EQ(reopened.getInteger("win"), 1);
  EXPECT_TRUE(reopened.setAsidePath().empty());
  EXPECT_EQ(log.lines.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedStore, testing::ValuesIn(kDamage),
                         [](const testing::TestParamInfo<DamageCase>& info) {
                           std::string name = info.param.name;
                           // googletest allows only letters, digits and underscores in a
                           // parameter's name, so "smashed header" runs as "smashed_header".
                           for (char& c : name)
                             if (c == ' ') c = '_';
                           return name;
                         });

TEST(UserDefaults, AFileThatCannotBeOpenedIsLeftAloneAndTheGameRunsInMemory) {
  TempFolder folder;
  std::string path = folder.file("settings.db");
  // SQLite cannot open a directory as a database.
  std::filesystem::create_directory(path);  // not damage: nothing to move aside
  LogCapture log;
  UserDefaults store(path);
  EXPECT_FALSE(store.persistent());
  EXPECT_TRUE(store.setAsidePath().empty());
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(std::filesystem::is_directory(path));
  store.setInteger("life", 2);
  EXPECT_TRUE(store.flush());
  EXPECT_EQ(store.getInteger("life"), 2);
}

}  // namespace
