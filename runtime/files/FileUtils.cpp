/*
 * Turns a content file name into a full path and reads the file whole. Lookups all go through
 * findFile(), which tries the search paths in order and then the content root; the first regular
 * file wins. Nothing is cached, so a change of root or search paths takes effect at the next
 * lookup.
 */
#include "runtime/files/FileUtils.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "base/Log.h"

namespace fs = std::filesystem;

namespace rt {

namespace {
FileUtils* s_instance = nullptr;

bool isRegularFile(const fs::path& p) {
  std::error_code ec;
  // The error_code overload reports failure as false instead of throwing.
  return fs::is_regular_file(p, ec);
}
}  // namespace

FileUtils* FileUtils::getInstance() {
  if (!s_instance) s_instance = new FileUtils();
  return s_instance;
}

// Pointers from getInstance() dangle after this. The next getInstance() builds a new object with
// the default root and no search paths.
void FileUtils::destroyInstance() {
  delete s_instance;
  s_instance = nullptr;
}

FileUtils::FileUtils() : contentRoot_(defaultContentRoot()) {}

std::string FileUtils::defaultContentRoot() {
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("SYOUGI_CONTENT_DIR"); env && *env) return env;
  std::string base;
  if (char* p = SDL_GetBasePath()) {
    base = p;
    // SDL allocates this string and the caller must free it.
    SDL_free(p);
  }
  if (base.empty()) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) base = exe.parent_path().string();
  }
  // With no program folder known, the root is relative to the working directory.
  if (base.empty()) return "content";
  return (fs::path(base) / "content").string();
}

void FileUtils::setContentRoot(const std::string& folder) { contentRoot_ = folder; }

void FileUtils::addSearchPath(const std::string& path, bool front) {
  // A listed path keeps its place, even when front is true.
  if (std::find(searchPaths_.begin(), searchPaths_.end(), path) != searchPaths_.end()) return;
  if (front)
    searchPaths_.insert(searchPaths_.begin(), path);
  else
    searchPaths_.push_back(path);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
  searchPaths_.clear();
  for (const auto& p : paths) addSearchPath(p);
}

std::string FileUtils::resolveFolder(const std::string& path) const {
  fs::path p(path);
  if (p.is_absolute()) return p.string();
  return (fs::path(contentRoot_) / p).string();
}

std::string FileUtils::findFile(const std::string& filename) const {
  if (filename.empty()) return {};
  fs::path name(filename);
  if (name.is_absolute())
    return isRegularFile(name) ? name.lexically_normal().string() : std::string();
  for (const auto& sp : searchPaths_) {
    // With root "/app/content", search path "sound" and name "koma.mp3", this tries
    // "/app/content/sound/koma.mp3".
    fs::path candidate = fs::path(resolveFolder(sp)) / name;
    if (isRegularFile(candidate)) return candidate.lexically_normal().string();
  }
  fs::path candidate = fs::path(contentRoot_) / name;
  if (isRegularFile(candidate)) return candidate.lexically_normal().string();
  return {};
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
  std::string found = findFile(filename);
  if (found.empty())
    LogLine("file not found: \"%s\" (content root %s)", filename.c_str(), contentRoot_.c_str());
  return found;
}

namespace {
// The bytes of a file into either kind of buffer, read once.
template <class Buffer>
Buffer readWhole(const std::string& filename, const FileUtils& files) {
  std::string path = files.fullPathForFilename(filename);
  if (path.empty()) return {};
  std::ifstream in(path, std::ios::binary);
  Buffer data;
  if (in) data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Stream-buffer iterators do not set the stream's end-of-file state, so reading to the end
  // leaves it good, and a file that failed to open is caught here.
  if (!in || in.bad()) {
    LogLine("cannot read \"%s\"", path.c_str());
    return {};
  }
  return data;
}
}  // namespace

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& filename) const {
  return readWhole<std::vector<unsigned char>>(filename, *this);
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
  return readWhole<std::string>(filename, *this);
}

}  // namespace rt
