#include "runtime/store/SettingsDatabase.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sqlite3.h>
#include <sys/stat.h>

#include "base/Log.h"

namespace rt {

namespace {

// Another copy of the game may hold the file for a moment while it flushes.
const int kBusyTimeoutMs = 2000;

// The files SQLite keeps beside the database. A write-ahead log left behind with a fresh
// database would be replayed into it, so they always move together.
const char* const kCompanions[] = {"-wal", "-shm", "-journal"};

bool isDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

// SQLite's integrity report runs over several lines; the log takes one, and not too long.
std::string oneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  if (text.size() > 160) text = text.substr(0, 160) + "...";
  return text;
}

// An absent or empty file is a new database; anything else must begin with SQLite's mark.
bool hasDatabaseHeader(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return true;  // absent, or unreadable: SQLite will say which
  static const char kMark[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
  char head[16];
  size_t got = std::fread(head, 1, sizeof head, file);
  std::fclose(file);
  return got == 0 || (got == sizeof head && std::memcmp(head, kMark, sizeof head) == 0);
}

std::string asideName(const std::string& path) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string base = path + ".damaged-" + stamp;
  std::string name = base;
  for (int n = 2; exists(name) && n < 1000; ++n) name = base + "-" + std::to_string(n);
  return name;
}

}  // namespace

SettingsDatabase::SettingsDatabase(const std::string& path) : m_path(path) {
  if (path.empty()) {
    openInMemory();
    return;
  }
  std::string why;
  OpenResult result = openFile(path, why);
  if (result == OpenResult::Damaged) {
    closeConnection();
    if (!moveAside(why)) {
      openInMemory();
      return;
    }
    result = openFile(path, why);
  }
  if (result != OpenResult::Ready) {
    closeConnection();
    LogLine("settings: cannot open %s (%s); settings will not be kept", path.c_str(), why.c_str());
    openInMemory();
    return;
  }
  m_persistent = true;
}

SettingsDatabase::~SettingsDatabase() { closeConnection(); }

SettingsDatabase::OpenResult SettingsDatabase::openFile(const std::string& path, std::string& why) {
  // 1. A file that does not even start as a database is found before SQLite opens it, so
  //    its -wal and -shm files go aside exactly as they were.
  if (!hasDatabaseHeader(path)) {
    why = "file is not a database";
    return OpenResult::Damaged;
  }

  int rc =
      sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    why = m_db != nullptr ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
    return OpenResult::Failed;
  }
  sqlite3_extended_result_codes(m_db, 1);
  sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
  // A damaged file is closed again at once; folding its log into it on the way out would
  // change what is kept aside.
  sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // The file may have been replaced by anyone who can write to the folder: its schema gets
  // no power to run functions with side effects or to rewrite itself.
  sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);

  // 2. SQLite reads the rest only at the first statement, so ask now. quick_check walks
  //    every page, which costs nothing for a file of a few dozen settings.
  sqlite3_stmt* check = nullptr;
  rc = sqlite3_prepare_v2(m_db, "PRAGMA quick_check", -1, &check, nullptr);
  std::string verdict;
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(check);
    if (rc == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(check, 0);
      verdict = text != nullptr ? reinterpret_cast<const char*>(text) : "";
      rc = SQLITE_OK;
    }
  }
  if (rc != SQLITE_OK && rc != SQLITE_DONE) why = sqlite3_errmsg(m_db);
  sqlite3_finalize(check);
  if (rc != SQLITE_OK && rc != SQLITE_DONE)
    return isDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
  if (verdict != "ok") {
    why = verdict.empty() ? std::string("integrity check gave no answer") : oneLine(verdict);
    return OpenResult::Damaged;
  }

  // 3. A database of some other program, with tables (or views) of these names but other
  //    columns, is as unusable as a damaged one; it is recognised before anything is written.
  if (hasForeignTables(why)) return OpenResult::Damaged;

  // 4. The write-ahead log keeps readers of the old save working while a new one is written
  //    and makes each commit one append; FULL syncs it, so a finished save survives power loss.
  if (!execute("PRAGMA journal_mode=WAL") || !execute("PRAGMA synchronous=FULL")) {
    why = sqlite3_errmsg(m_db);
    return isDamage(sqlite3_extended_errcode(m_db)) ? OpenResult::Damaged : OpenResult::Failed;
  }

  // 5. Tables and statements.
  if (!prepareSchema()) {
    why = sqlite3_errmsg(m_db);
    return isDamage(sqlite3_extended_errcode(m_db)) ? OpenResult::Damaged : OpenResult::Failed;
  }
  sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return OpenResult::Ready;
}

bool SettingsDatabase::hasForeignTables(std::string& why) {
  sqlite3_stmt* kinds = nullptr;
  if (sqlite3_prepare_v2(m_db,
                         "SELECT name, type FROM sqlite_master WHERE name IN ('ints', 'texts') AND "
                         "type <> 'table'",
                         -1, &kinds, nullptr) != SQLITE_OK)
    return false;
  bool other = sqlite3_step(kinds) == SQLITE_ROW;
  if (other) {
    const unsigned char* name = sqlite3_column_text(kinds, 0);
    const unsigned char* type = sqlite3_column_text(kinds, 1);
    why = std::string(name != nullptr ? reinterpret_cast<const char*>(name) : "") + " is a " +
          (type != nullptr ? reinterpret_cast<const char*>(type) : "") + ", not a table";
  }
  sqlite3_finalize(kinds);
  if (other) return true;

  const char* const checks[][2] = {{"ints", "PRAGMA table_info(ints)"},
                                   {"texts", "PRAGMA table_info(texts)"}};
  for (const auto& check : checks) {
    sqlite3_stmt* columns = nullptr;
    if (sqlite3_prepare_v2(m_db, check[1], -1, &columns, nullptr) != SQLITE_OK) return false;
    std::string names;
    while (sqlite3_step(columns) == SQLITE_ROW) {
      const unsigned char* name = sqlite3_column_text(columns, 1);
      names += std::string(name != nullptr ? reinterpret_cast<const char*>(name) : "") + " ";
    }
    sqlite3_finalize(columns);
    if (!names.empty() && names != "key value ") {
      names.pop_back();
      why = std::string("table ") + check[0] + " has another program's columns: " + names;
      return true;
    }
  }
  return false;
}

void SettingsDatabase::openInMemory() {
  closeConnection();
  m_persistent = false;
  if (sqlite3_open(":memory:", &m_db) != SQLITE_OK || !prepareSchema()) {
    LogLine("settings: cannot open a database in memory either; settings are not available");
    closeConnection();
  }
}

bool SettingsDatabase::prepareSchema() {
  if (!execute("CREATE TABLE IF NOT EXISTS ints(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT "
               "NULL)") ||
      !execute(
          "CREATE TABLE IF NOT EXISTS texts(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)"))
    return false;
  struct {
    sqlite3_stmt** slot;
    const char* sql;
  } statements[] = {
      {&m_readInteger, "SELECT value FROM ints WHERE key = ?1"},
      {&m_readText, "SELECT value FROM texts WHERE key = ?1"},
      {&m_writeInteger, "INSERT OR REPLACE INTO ints(key, value) VALUES (?1, ?2)"},
      {&m_writeText, "INSERT OR REPLACE INTO texts(key, value) VALUES (?1, ?2)"},
  };
  for (auto& s : statements)
    if (sqlite3_prepare_v2(m_db, s.sql, -1, s.slot, nullptr) != SQLITE_OK) return false;
  return true;
}

void SettingsDatabase::closeConnection() {
  for (sqlite3_stmt** s : {&m_readInteger, &m_readText, &m_writeInteger, &m_writeText}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (m_db != nullptr) sqlite3_close(m_db);
  m_db = nullptr;
}

bool SettingsDatabase::moveAside(const std::string& why) {
  std::string aside = asideName(m_path);
  // Companions first: a main file moved without its log would leave that log to be replayed
  // into the fresh database that takes the old one's name.
  for (const char* suffix : kCompanions) {
    std::string from = m_path + suffix;
    if (exists(from) && std::rename(from.c_str(), (aside + suffix).c_str()) != 0) {
      LogLine(
          "settings: %s is damaged (%s) and %s cannot be moved aside (%s); settings will not be "
          "kept",
          m_path.c_str(), why.c_str(), from.c_str(), std::strerror(errno));
      return false;
    }
  }
  if (std::rename(m_path.c_str(), aside.c_str()) != 0) {
    LogLine(
        "settings: %s is damaged (%s) and cannot be moved aside (%s); settings will not be kept",
        m_path.c_str(), why.c_str(), std::strerror(errno));
    return false;
  }
  m_setAside = aside;
  LogLine(
      "settings: %s is damaged or not a settings database (%s); kept as %s, starting with defaults",
      m_path.c_str(), why.c_str(), aside.c_str());
  return true;
}

bool SettingsDatabase::execute(const char* sql) {
  if (m_db == nullptr) return false;
  char* error = nullptr;
  int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &error);
  sqlite3_free(error);
  return rc == SQLITE_OK;
}

bool SettingsDatabase::readInteger(const std::string& key, int& value) {
  int64_t stored = 0;
  if (!readInteger64(key, stored)) return false;
  if (stored < INT_MIN || stored > INT_MAX) {
    LogLine("settings: the stored value of \"%s\" is not a 32-bit integer; reading it as absent",
            key.c_str());
    return false;
  }
  value = static_cast<int>(stored);
  return true;
}

bool SettingsDatabase::readInteger64(const std::string& key, int64_t& value) {
  if (m_readInteger == nullptr) return false;
  sqlite3_bind_text(m_readInteger, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  int rc = sqlite3_step(m_readInteger);
  bool found = false;
  if (rc == SQLITE_ROW) {
    if (sqlite3_column_type(m_readInteger, 0) == SQLITE_INTEGER) {
      value = sqlite3_column_int64(m_readInteger, 0);
      found = true;
    } else {
      LogLine("settings: the stored value of \"%s\" is not an integer; reading it as absent",
              key.c_str());
    }
  } else if (rc != SQLITE_DONE) {
    LogLine("settings: cannot read \"%s\": %s", key.c_str(), sqlite3_errmsg(m_db));
  }
  sqlite3_reset(m_readInteger);
  sqlite3_clear_bindings(m_readInteger);
  return found;
}

bool SettingsDatabase::readText(const std::string& key, std::string& value) {
  if (m_readText == nullptr) return false;
  sqlite3_bind_text(m_readText, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  int rc = sqlite3_step(m_readText);
  bool found = false;
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(m_readText, 0);
    int bytes = sqlite3_column_bytes(m_readText, 0);
    value.assign(text != nullptr ? reinterpret_cast<const char*>(text) : "",
                 static_cast<size_t>(bytes));
    found = true;
  } else if (rc != SQLITE_DONE) {
    LogLine("settings: cannot read \"%s\": %s", key.c_str(), sqlite3_errmsg(m_db));
  }
  sqlite3_reset(m_readText);
  sqlite3_clear_bindings(m_readText);
  return found;
}

bool SettingsDatabase::commit(const PendingWrites& writes) {
  if (writes.empty()) return true;
  if (m_db == nullptr) return false;
  // IMMEDIATE takes the write lock now, so a busy file is reported before anything is written.
  if (!execute("BEGIN IMMEDIATE")) {
    LogLine("settings: cannot start a save: %s", sqlite3_errmsg(m_db));
    return false;
  }
  auto put = [this](sqlite3_stmt* statement, const std::string& key, auto bindValue) {
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    bindValue(statement);
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE;
  };
  bool ok = true;
  for (auto it = writes.integers.begin(); ok && it != writes.integers.end(); ++it)
    ok = put(m_writeInteger, it->first,
             [&](sqlite3_stmt* s) { sqlite3_bind_int64(s, 2, it->second); });
  for (auto it = writes.texts.begin(); ok && it != writes.texts.end(); ++it)
    ok = put(m_writeText, it->first, [&](sqlite3_stmt* s) {
      sqlite3_bind_text(s, 2, it->second.data(), static_cast<int>(it->second.size()),
                        SQLITE_TRANSIENT);
    });
  if (ok) ok = execute("COMMIT");
  if (!ok) {
    LogLine("settings: save failed, the previous save is kept: %s", sqlite3_errmsg(m_db));
    execute("ROLLBACK");
  }
  return ok;
}

}  // namespace rt
