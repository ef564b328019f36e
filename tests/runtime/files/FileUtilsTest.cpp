/*
 * Checks name lookup, search order and whole-file reading against a small content folder written
 * to disk. The fixture builds that folder, points the shared FileUtils instance at it and gathers
 * log lines through a hook, so that misses can be counted. Its teardown puts the saved root and
 * search paths back, because the instance outlives the test. The last test uses no fixture and
 * checks how the default root follows an environment variable.
 */
#include "runtime/files/FileUtils.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/Log.h"

namespace fs = std::filesystem;

namespace {

// A content folder laid out like the game's: sound/, syougi/, ui/ and plain root files.
class FileUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run side by side out of each other's folder. A
    // leftover folder under the same id is removed first.
    root_ = fs::temp_directory_path() / ("syougi-files-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    write("sound/koma.mp3", "sound");
    write("ui/dialog.png", "ui dialog");
    write("ui/shared.txt", "from ui");
    write("syougi/shared.txt", "from syougi");
    write("title.png", "root title");
    write("ui/folder.png/inner", "a folder named like a picture");
    files_ = rt::FileUtils::getInstance();
    savedRoot_ = files_->getContentRoot();
    savedPaths_ = files_->getSearchPaths();
    files_->setContentRoot(root_.string());
    files_->setSearchPaths({"sound", "syougi", "ui"});
    SetLogToStderr(false);
    SetLogHook([this](const std::string& line) { log_.push_back(line); });
  }
  void TearDown() override {
    // The hook captures this fixture, so it has to go before log_ does; a later log line would
    // otherwise write into a destroyed vector.
    SetLogHook(nullptr);
    SetLogToStderr(true);
    files_->setContentRoot(savedRoot_);
    files_->setSearchPaths(savedPaths_);
    fs::remove_all(root_);
  }
  // Makes the parent folders first, since ofstream creates none. The stream is a temporary, so the
  // bytes are flushed and the file closed when the statement ends.
  void write(const std::string& rel, const std::string& bytes) {
    fs::path p = root_ / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }

  fs::path root_;
  rt::FileUtils* files_ = nullptr;
  std::string savedRoot_;
  std::vector<std::string> savedPaths_;
  std::vector<std::string> log_;
};

TEST_F(FileUtilsTest, ResolvesQualifiedBareAndRootNames) {
  struct Case {
    const char* name;
    const char* expected;  // relative to the root; nullptr = not found
  } cases[] = {
      {"sound/koma.mp3", "sound/koma.mp3"},  // through the root
      {"koma.mp3", "sound/koma.mp3"},        // through the search path "sound"
      {"ui/dialog.png", "ui/dialog.png"},
      {"dialog.png", "ui/dialog.png"},
      {"title.png", "title.png"},
      {"shared.txt", "syougi/shared.txt"},  // earlier search path wins
      {"missing.png", nullptr},
      {"folder.png", nullptr},  // a folder is not a file
      {"", nullptr},
  };
  for (const auto& c : cases) {
    std::string got = files_->fullPathForFilename(c.name);
    if (c.expected)
      EXPECT_EQ(got, (root_ / c.expected).string()) << c.name;
    else
      EXPECT_EQ(got, "") << c.name;
  }
  // The lines come from missing.png, folder.png and the empty name; the six names that are found
  // log nothing.
  EXPECT_EQ(log_.size(), 3u) << "each miss is one log line";
  EXPECT_NE(log_.front().find("missing.png"), std::string::npos);
}

TEST_F(FileUtilsTest, SearchPathOrderAndAbsolutePaths) {
  files_->addSearchPath("ui", true);  // already listed: unchanged
  EXPECT_EQ(files_->getSearchPaths(), (std::vector<std::string>{"sound", "syougi", "ui"}));
  files_->setSearchPaths({"ui", "syougi"});
  EXPECT_EQ(files_->fullPathForFilename("shared.txt"), (root_ / "ui/shared.txt").string());
  // An absolute folder may be a search path too. The true puts it ahead of "ui", so shared.txt
  // changes from the ui copy to the syougi one.
  files_->addSearchPath((root_ / "syougi").string(), true);
  EXPECT_EQ(files_->fullPathForFilename("shared.txt"), (root_ / "syougi/shared.txt").string());
  std::string absolute = (root_ / "title.png").string();
  EXPECT_EQ(files_->fullPathForFilename(absolute), absolute);
  EXPECT_FALSE(files_->isFileExist((root_ / "nothing.png").string()));
}

TEST_F(FileUtilsTest, ReadsWholeFilesByteForByte) {
  // The length has to be given: without it the string would end at the zero byte after the "a".
  std::string bytes("a\0b\xff\r\nend", 9);
  write("syougi/book.bin", bytes);
  std::vector<unsigned char> data = files_->getDataFromFile("book.bin");
  EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
  EXPECT_EQ(files_->getStringFromFile("sound/koma.mp3"), "sound");

  write("empty.txt", "");
  EXPECT_TRUE(files_->getDataFromFile("empty.txt").empty());
  EXPECT_TRUE(log_.empty());

  EXPECT_TRUE(files_->getDataFromFile("nope.bin").empty());
  EXPECT_EQ(files_->getStringFromFile("nope.txt"), "");
  // An empty file and a missing one both give no bytes; only the log line, one for each failed
  // read, tells them apart.
  EXPECT_EQ(log_.size(), 2u);
}

TEST(FileUtilsRoot, EnvironmentOverridesTheFolderBesideTheProgram) {
  const char* saved = std::getenv("SYOUGI_CONTENT_DIR");
  // Copied before the variable is changed, as setenv and unsetenv may invalidate the pointer that
  // getenv returned.
  std::string keep = saved ? saved : "";
  ::unsetenv("SYOUGI_CONTENT_DIR");
  std::string beside = rt::FileUtils::defaultContentRoot();
  EXPECT_EQ(fs::path(beside).filename(), "content");
  // The test program lives directly in the build folder, like the game.
  EXPECT_EQ(fs::weakly_canonical(fs::path(beside).parent_path()),
            fs::weakly_canonical(SYOUGI_BINARY_DIR));

  ::setenv("SYOUGI_CONTENT_DIR", "/some/where/else", 1);
  EXPECT_EQ(rt::FileUtils::defaultContentRoot(), "/some/where/else");
  if (saved)
    ::setenv("SYOUGI_CONTENT_DIR", keep.c_str(), 1);
  else
    ::unsetenv("SYOUGI_CONTENT_DIR");
}

}  // namespace
