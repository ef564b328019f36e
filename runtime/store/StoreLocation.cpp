/*
 * Picks the folder that holds the settings file and creates it on request. StoreDirectory returns
 * the override if one is set; otherwise it gathers the environment into a StoreEnvironment and
 * lets ResolveStoreDirectory choose by precedence, without touching the disk. An empty string
 * means no folder was found, and MakeStoreDirectory turns it down.
 */
#include "runtime/store/StoreLocation.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "base/Log.h"

namespace rt {

const char* const kStoreFileName = "settings.db";

namespace {

const char* const kGameFolder = "syougi";

std::string& overrideSlot() {
  static std::string directory;
  return directory;
}

bool isAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

// Stops at one character, so "/data//" becomes "/data" but the root "/" survives.
std::string withoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string homeFromPasswordDatabase() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when it has no fixed limit, hence the fallback size.
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry;
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
    return {};
  return found->pw_dir != nullptr ? std::string(found->pw_dir) : std::string();
}

}  // namespace

std::string ResolveStoreDirectory(const StoreEnvironment& env) {
  // Taken as it stands, even when relative, and without the game folder; "/srv/x/" gives "/srv/x".
  if (env.dataDirOverride != nullptr && env.dataDirOverride[0] != '\0')
    return withoutTrailingSlashes(env.dataDirOverride);
  if (isAbsolute(env.xdgDataHome))
    return withoutTrailingSlashes(env.xdgDataHome) + "/" + kGameFolder;
  if (isAbsolute(env.home))
    return withoutTrailingSlashes(env.home) + "/.local/share/" + kGameFolder;
  return {};
}

std::string StoreDirectory() {
  if (!overrideSlot().empty()) return overrideSlot();
  StoreEnvironment env;
  env.dataDirOverride = std::getenv("SYOUGI_DATA_DIR");
  env.xdgDataHome = std::getenv("XDG_DATA_HOME");
  env.home = std::getenv("HOME");
  std::string directory = ResolveStoreDirectory(env);
  if (!directory.empty()) return directory;
  std::string home = homeFromPasswordDatabase();
  // Only points into the local string, which must outlive the call below. An empty home fails the
  // absolute test and gives an empty result.
  env.home = home.c_str();
  return ResolveStoreDirectory(env);
}

void SetStoreDirectoryOverride(const std::string& directory) {
  overrideSlot() = directory.empty() ? directory : withoutTrailingSlashes(directory);
}

bool MakeStoreDirectory(const std::string& directory) {
  if (directory.empty()) return false;
  // Walk down from the root so that every missing parent is made, each private to the user.
  for (size_t slash = directory.find('/', 1);; slash = directory.find('/', slash + 1)) {
    std::string part = directory.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      LogLine("settings: cannot create folder %s (%s); settings will not be kept", part.c_str(),
              std::strerror(errno));
      return false;
    }
    if (slash == std::string::npos) break;
  }
  struct stat info;
  // EEXIST above also covers a plain file of that name, so the type is checked here; stat follows
  // a link to a folder.
  if (::stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    LogLine("settings: %s is not a folder; settings will not be kept", directory.c_str());
    return false;
  }
  return true;
}

}  // namespace rt
