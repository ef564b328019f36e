// The game program itself, run headless the way CI and scripts run it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/wait.h>

#include <SDL.h>
#include <SDL_image.h>

#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Starts the built game through the shell and judges it from outside, by its exit status and the
// files it leaves. The fixture looks for the binary before each test and skips where there is
// none, so a tree without the game reports skips, not failures. Most cases go through run(), which
// hands back the exit status: 0 for a completed run, 1 for a picture that could not be saved, 2
// for refused arguments.
class GameFrontEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = fs::path(SYOUGI_BINARY_DIR) / "syougi";
    if (!fs::exists(program_)) GTEST_SKIP() << "the game program is not built in this tree";
  }
  // The shell splits `arguments`, so callers put their own quotes around paths.
  int run(const std::string& arguments) {
    std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + program_.string() +
                          "' " + arguments + " 2>/dev/null";
    int status = std::system(command.c_str());
    // system() returns a wait status, not the exit code: an exit with 2 arrives as 512 on Linux. A
    // run that did not exit normally gives -1, which no test expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path program_;
};

TEST_F(GameFrontEnd, RunsFramesHeadlessAndWritesTheLastAsAPicture) {
  fs::path shot = fs::path(SYOUGI_BINARY_DIR) / "syougi-headless.png";
  // A picture left by an earlier run would let a game that writes nothing pass.
  fs::remove(shot);
  ASSERT_EQ(run("--frames 30 --screenshot '" + shot.string() + "'"), 0);
  SDL_Surface* loaded = IMG_Load(shot.c_str());
  ASSERT_NE(loaded, nullptr);
  // The conversion fixes the layout at four bytes a pixel in the order r, g, b, a, which pixel()
  // below counts on.
  SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  EXPECT_EQ(image->w, 640);
  EXPECT_EQ(image->h, 1136);
  // Something was drawn: not one flat colour from corner to centre.
  auto pixel = [&](int x, int y) {
    auto* p = static_cast<uint8_t*>(image->pixels) + y * image->pitch + x * 4;
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
  };
  int differing = 0;
  // Every 16th pixel each way gives 40 x 71 = 2840 samples, of which more than 100 must differ
  // from the corner.
  for (int y = 0; y < image->h; y += 16)
    for (int x = 0; x < image->w; x += 16) differing += pixel(x, y) != pixel(0, 0);
  EXPECT_GT(differing, 100);
  EXPECT_NE(pixel(0, 0), 0u) << "the scene, not a black frame";
  SDL_FreeSurface(image);
}

TEST_F(GameFrontEnd, RefusesArgumentsItDoesNotKnow) {
  // The option is known but its value is missing.
  EXPECT_EQ(run("--frames"), 2);
  EXPECT_EQ(run("--frames -3"), 2);
  EXPECT_EQ(run("--colour blue"), 2);
  EXPECT_EQ(run("--window 12x"), 2);
  EXPECT_EQ(run("--window 100x100x3"), 2);
  EXPECT_EQ(run("--help"), 0);
}

TEST_F(GameFrontEnd, AWindowOfAnotherShapeIsShotAsItsLetterboxedDesignArea) {
  fs::path shot = fs::path(SYOUGI_BINARY_DIR) / "syougi-900x700.png";
  fs::remove(shot);
  ASSERT_EQ(run("--window 900x700 --frames 2 --screenshot '" + shot.string() + "'"), 0);
  SDL_Surface* image = IMG_Load(shot.c_str());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->w, 394);  // 700 high at 640 : 1136
  EXPECT_EQ(image->h, 700);
  SDL_FreeSurface(image);
}

TEST_F(GameFrontEnd, ADataFolderKeepsTheStoreThereAndNowhereElse) {
  TempFolder root;
  ASSERT_FALSE(root.path().empty());
  const fs::path home = fs::path(root.path()) / "home", xdg = fs::path(root.path()) / "xdg",
                 env = fs::path(root.path()) / "env", work = fs::path(root.path()) / "work",
                 data = fs::path(root.path()) / "runs" / "first";
  // Neither `data` nor its parent "runs" is made here, so the program has to create both levels.
  for (const fs::path& p : {home, xdg, env, work}) fs::create_directories(p);
  // Every other place the store could go is named, and each must stay empty; the folder
  // given need not exist yet.
  std::string command = "cd '" + work.string() + "' && HOME='" + home.string() +
                        "' XDG_DATA_HOME='" + xdg.string() + "' SYOUGI_DATA_DIR='" + env.string() +
                        "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + program_.string() +
                        "' --data-dir '" + data.string() + "' --frames 3 2>/dev/null";
  // run() is not used because this command needs its own working folder and environment.
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(fs::is_regular_file(data / "settings.db"));
  for (const fs::path& p : {home, xdg, env, work}) {
    EXPECT_TRUE(fs::is_empty(p)) << p << " was written";
  }
  // A folder that cannot be made is a refused argument, as is a missing one.
  EXPECT_EQ(run("--frames 1 --data-dir /proc/no-such-folder"), 2);
  EXPECT_EQ(run("--frames 1 --data-dir"), 2);
  // The quotes pass an argument that is present but empty, unlike the line before.
  EXPECT_EQ(run("--frames 1 --data-dir ''"), 2);
}

TEST_F(GameFrontEnd, AScreenshotThatCannotBeWrittenIsAFailure) {
  // The arguments are well formed, so the status is 1 and not 2.
  EXPECT_EQ(run("--frames 1 --screenshot /nonexistent-folder/x.png"), 1);
}

}  // namespace
