#pragma once
// Finds and reads content files. Screens name files the way the phone build did: a bare
// "dialog.png", a folder-qualified "sound/koma.mp3" or a plain file of the content root. Each
// name is tried under every search path in order and then under the content root itself, so
// all three forms resolve without the caller knowing where a file lives.
//
// The content root is the folder named by SYOUGI_CONTENT_DIR when that is set, otherwise the
// "content" folder beside the executable (where the build puts the generated content).
// A missing file is one log line and an empty result, never a crash.
#include <string>
#include <vector>

namespace rt {

class FileUtils {
 public:
  static FileUtils* getInstance();
  static void destroyInstance();

  // The folder every relative search path and file name is taken from.
  const std::string& getContentRoot() const { return contentRoot_; }
  void setContentRoot(const std::string& folder);

  // Relative paths are taken under the content root; absolute ones as they stand.
  // Adding a path that is already listed does nothing, so start-up may run twice.
  void addSearchPath(const std::string& path, bool front = false);
  void setSearchPaths(const std::vector<std::string>& paths);
  // As given to addSearchPath / setSearchPaths (not yet joined to the root).
  const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

  // The full path of an existing regular file, or "" (with a log line) when there is none.
  std::string fullPathForFilename(const std::string& filename) const;
  // Like fullPathForFilename but silent: for callers that probe before falling back.
  std::string findFile(const std::string& filename) const;
  bool isFileExist(const std::string& filename) const { return !findFile(filename).empty(); }

  // Whole-file reads through the same resolution; empty (with a log line) when the file is
  // missing or cannot be read. An existing empty file also gives an empty result.
  std::vector<unsigned char> getDataFromFile(const std::string& filename) const;
  std::string getStringFromFile(const std::string& filename) const;

  // Where the content root is looked for at start: the environment, then beside the program.
  static std::string defaultContentRoot();

 private:
  FileUtils();
  std::string resolveFolder(const std::string& path) const;

  std::string contentRoot_;
  std::vector<std::string> searchPaths_;
};

}  // namespace rt
