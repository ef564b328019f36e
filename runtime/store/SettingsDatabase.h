#pragma once
// The SQLite file under the key/value store. Integers and texts live in two tables, so an
// integer and a text may share a key without one overwriting the other, just as the callers
// keep them in two maps.
//
// Damage is looked for when the file is opened, not at the first read: SQLite opens lazily and
// would otherwise report a non-database only in the middle of the game. A damaged or foreign
// file is never deleted; it is renamed, with its -wal and -shm companions, so that a player's
// progress can still be recovered by hand, and a fresh file takes its place.

#include <cstdint>
#include <map>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace rt {

// Writes waiting for the next flush. Later sets of a key replace earlier ones. Integers are
// SQLite's 64-bit integers: a 32-bit value and a 64-bit one are stored alike.
struct PendingWrites {
  std::map<std::string, int64_t> integers;
  std::map<std::string, std::string> texts;
  bool empty() const { return integers.empty() && texts.empty(); }
};

class SettingsDatabase {
 public:
  // Opens or creates the file at `path`. An empty path gives a database in memory; so does a
  // file that cannot be opened at all (no permission, a full disk, another program holding
  // it), and then the log says once that the settings will not be kept.
  explicit SettingsDatabase(const std::string& path);
  ~SettingsDatabase();
  SettingsDatabase(const SettingsDatabase&) = delete;
  SettingsDatabase& operator=(const SettingsDatabase&) = delete;

  // False when absent (or unreadable); `value` is then left alone. The 32-bit form also
  // reads a stored value outside the 32-bit range as absent.
  bool readInteger(const std::string& key, int& value);
  bool readInteger64(const std::string& key, int64_t& value);
  bool readText(const std::string& key, std::string& value);

  // All the writes in one transaction: afterwards the file holds either all of them or, when
  // this returns false, none of them.
  bool commit(const PendingWrites& writes);

  bool persistent() const { return m_persistent; }
  const std::string& path() const { return m_path; }
  // Where a damaged file was moved at open; empty when none was.
  const std::string& setAsidePath() const { return m_setAside; }

 private:
  enum class OpenResult { Ready, Damaged, Failed };
  OpenResult openFile(const std::string& path, std::string& why);
  void openInMemory();
  bool hasForeignTables(std::string& why);
  bool prepareSchema();
  void closeConnection();
  bool moveAside(const std::string& why);
  bool execute(const char* sql);

  sqlite3* m_db = nullptr;
  sqlite3_stmt* m_readInteger = nullptr;
  sqlite3_stmt* m_readText = nullptr;
  sqlite3_stmt* m_writeInteger = nullptr;
  sqlite3_stmt* m_writeText = nullptr;
  std::string m_path;
  std::string m_setAside;
  bool m_persistent = false;
};

}  // namespace rt
