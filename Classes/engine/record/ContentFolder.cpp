/*
 * Looks for the content folder by climbing from the running program's own path, so the working
 * directory plays no part.
 */
#include "engine/record/ContentFolder.h"

#include <unistd.h>

namespace {
bool IsFolder(const std::string& path) { return access(path.c_str(), R_OK | X_OK) == 0; }
}  // namespace

std::string ContentFolderBesideProgram() {
  char exe[4096];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return "";
  std::string dir(exe, static_cast<size_t>(n));
  // /a/b/tool tries /a/b, /a, then the root.
  for (int up = 0; up < 4; ++up) {
    size_t slash = dir.rfind('/');
    if (slash == std::string::npos) break;
    dir.erase(slash);
    std::string candidate = dir + "/content/syougi";
    if (IsFolder(candidate)) return candidate;
  }
  return "";
}
