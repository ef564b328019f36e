/*
 * Answers settings reads from a buffer of unsaved sets first and from the database second, and
 * hands that buffer to the database in one commit at flush. The process-wide store sits in a
 * single slot, filled on first request with a path worked out at that moment, and emptied by a
 * reset. An observer, when there is one, hears of each set after it is buffered and of each flush
 * before it is tried.
 */
#include "runtime/store/UserDefaults.h"

#include <climits>

#include "base/Log.h"
#include "runtime/store/StoreLocation.h"

namespace rt {

namespace {

std::unique_ptr<UserDefaults>& instanceSlot() {
  static std::unique_ptr<UserDefaults> instance;
  return instance;
}

// An empty path, which keeps the settings in memory, comes back both when no folder is named and
// when the folder cannot be made.
std::string defaultFilePath() {
  std::string directory = StoreDirectory();
  if (directory.empty()) {
    LogLine(
        "settings: neither SYOUGI_DATA_DIR, XDG_DATA_HOME nor HOME names a folder; settings will "
        "not be kept");
    return {};
  }
  if (!MakeStoreDirectory(directory)) return {};
  return directory + "/" + kStoreFileName;
}

}  // namespace

UserDefaults* UserDefaults::getInstance() {
  auto& instance = instanceSlot();
  if (!instance) instance = std::make_unique<UserDefaults>(defaultFilePath());
  return instance.get();
}

// Pointers handed out earlier by getInstance() dangle after this, so callers must ask again.
void UserDefaults::resetInstance() { instanceSlot().reset(); }

void UserDefaults::setDirectory(const std::string& directory) {
  SetStoreDirectoryOverride(directory);
}

UserDefaults::UserDefaults(const std::string& filePath) : m_database(filePath) {}

int UserDefaults::getInteger(const std::string& key, int fallback) {
  auto buffered = m_pending.integers.find(key);
  if (buffered != m_pending.integers.end()) {
    // A buffered value too wide for int hides the stored one: after setInteger64(key, 3000000000),
    // getInteger(key, 7) gives 7.
    if (buffered->second < INT_MIN || buffered->second > INT_MAX) return fallback;
    return static_cast<int>(buffered->second);
  }
  int value = fallback;
  m_database.readInteger(key, value);
  return value;
}

int64_t UserDefaults::getInteger64(const std::string& key, int64_t fallback) {
  auto buffered = m_pending.integers.find(key);
  if (buffered != m_pending.integers.end()) return buffered->second;
  int64_t value = fallback;
  m_database.readInteger64(key, value);
  return value;
}

std::string UserDefaults::getString(const std::string& key, const std::string& fallback) {
  auto buffered = m_pending.texts.find(key);
  if (buffered != m_pending.texts.end()) return buffered->second;
  std::string value = fallback;
  m_database.readText(key, value);
  return value;
}

void UserDefaults::setInteger(const std::string& key, int value) {
  m_pending.integers[key] = value;
  notify(Operation::SetInteger, key);
}

void UserDefaults::setInteger64(const std::string& key, int64_t value) {
  // Both widths share one map, so the later set of a key wins whichever width it used.
  m_pending.integers[key] = value;
  notify(Operation::SetInteger, key);
}

void UserDefaults::setString(const std::string& key, const std::string& value) {
  m_pending.texts[key] = value;
  notify(Operation::SetString, key);
}

bool UserDefaults::flush() {
  notify(Operation::Flush, std::string());
  // The buffer is emptied only after the commit succeeds, so a failed flush can be tried again.
  if (!m_database.commit(m_pending)) return false;
  m_pending = PendingWrites();
  return true;
}

void UserDefaults::notify(Operation operation, const std::string& key) {
  if (m_observer) m_observer(operation, key);
}

}  // namespace rt
