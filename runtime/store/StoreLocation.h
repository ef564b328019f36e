#pragma once
// Where the settings file lives. One file per user, in the user's data directory, in a folder
// named after the game. Tests and unusual installs move it with the environment variable
// SYOUGI_DATA_DIR or with setDirectoryOverride(), which wins over everything else.

#include <string>

namespace rt {

// The environment as the lookup sees it; null means "not set".
struct StoreEnvironment {
  const char* dataDirOverride = nullptr;  // SYOUGI_DATA_DIR: the folder itself
  const char* xdgDataHome = nullptr;      // XDG_DATA_HOME: the folder goes beneath it
  const char* home = nullptr;             // HOME: ~/.local/share beneath it
};

// The folder for the settings file, or empty when nothing names one. Relative values of
// XDG_DATA_HOME and HOME are ignored, as the XDG rules ask, so that the file does not follow
// the working directory around.
std::string ResolveStoreDirectory(const StoreEnvironment& env);

// ResolveStoreDirectory over the real environment, after any override set below. Falls back on
// the password database when HOME is unset.
std::string StoreDirectory();

// An empty path removes the override.
void SetStoreDirectoryOverride(const std::string& directory);

// Creates the folder and any missing parents (private to the user, mode 0700).
// Returns false, and logs one line, when that fails.
bool MakeStoreDirectory(const std::string& directory);

// The name of the settings file inside the folder.
extern const char* const kStoreFileName;

}  // namespace rt
