#pragma once
// The game's user defaults: integers and texts by key, kept in one SQLite file per user.
//
// Sets are buffered and reach the file only at flush(), all of them in one transaction, so a
// crash or a kill at any moment leaves either the whole previous save or the whole new one.
// Reads see buffered sets at once. Sets not yet flushed are lost when the process ends, as on
// the phone, where a save is the caller's explicit step.
//
// The file is "settings.db" in $XDG_DATA_HOME/syougi, else ~/.local/share/syougi, made on first
// use; SYOUGI_DATA_DIR or setDirectory() names another folder (tests never touch a real home).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "runtime/store/SettingsDatabase.h"

namespace rt {

class UserDefaults {
 public:
  // The process-wide store, opened on first use at the folder in force at that moment.
  static UserDefaults* getInstance();
  // Closes the process-wide store, dropping unflushed sets; the next getInstance() opens the
  // file anew (a restart, as tests see it).
  static void resetInstance();
  // Folder for the process-wide store, taking precedence over the environment; empty removes
  // it. Takes effect at the next opening.
  static void setDirectory(const std::string& directory);

  // A store on the given file. An empty path keeps everything in memory.
  explicit UserDefaults(const std::string& filePath);

  // The buffered value if any, else the stored one, else `fallback`. The 32-bit form reads a
  // value outside its range (buffered or stored) as absent; the 64-bit form reads every integer.
  int getInteger(const std::string& key, int fallback = 0);
  int64_t getInteger64(const std::string& key, int64_t fallback = 0);
  std::string getString(const std::string& key, const std::string& fallback = std::string());

  void setInteger(const std::string& key, int value);
  void setInteger64(const std::string& key, int64_t value);
  void setString(const std::string& key, const std::string& value);

  // Commits every buffered set as one transaction. On failure nothing is written, the sets
  // stay buffered for the next flush, and the log says why.
  bool flush();

  // Sees every set and flush as it is called, in order: a window on what a caller saves.
  enum class Operation { SetInteger, SetString, Flush };
  using Observer = std::function<void(Operation operation, const std::string& key)>;
  void setObserver(Observer observer) { m_observer = std::move(observer); }

  // False when the file could not be used and the settings live in memory only.
  bool persistent() const { return m_database.persistent(); }
  const std::string& filePath() const { return m_database.path(); }
  // Where a damaged file found at open was moved; empty when none was.
  const std::string& setAsidePath() const { return m_database.setAsidePath(); }

 private:
  void notify(Operation operation, const std::string& key);

  SettingsDatabase m_database;
  PendingWrites m_pending;
  Observer m_observer;
};

}  // namespace rt
