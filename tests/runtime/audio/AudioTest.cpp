// Audio through the mixer on the dummy driver (the tests' environment), and with no driver at
// all: every call returns normally and the volumes read back either way.
#include "runtime/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/Log.h"
#include "runtime/files/FileUtils.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Plays from the generated content beside the test program, like the game.
class AudioTest : public ::testing::Test {
 protected:
  // The file settings and the log hook are global, so the old content root is saved here and put
  // back in TearDown.
  void SetUp() override {
    rt::FileUtils* files = rt::FileUtils::getInstance();
    savedRoot_ = files->getContentRoot();
    files->setContentRoot((fs::path(SYOUGI_BINARY_DIR) / "content").string());
    files->setSearchPaths({"sound", "syougi", "ui"});
    SetLogToStderr(false);
    SetLogHook([this](const std::string& line) { log_.push_back(line); });
  }
  void TearDown() override {
    // Destroying the player while the hook is still set keeps its last log lines in log_, and
    // gives the next test a player with nothing loaded. The hook captures this fixture, so it must
    // be gone before the fixture is.
    rt::Audio::destroyInstance();
    SetLogHook(nullptr);
    SetLogToStderr(true);
    rt::FileUtils::getInstance()->setContentRoot(savedRoot_);
  }
  std::string savedRoot_;
  std::vector<std::string> log_;
};

TEST_F(AudioTest, BackgroundMusicPlaysPausesResumesAndStops) {
  rt::Audio* audio = rt::Audio::getInstance();
  ASSERT_TRUE(audio->isDeviceOpen()) << "SDL_AUDIODRIVER=dummy opens a device";

  audio->preloadBackgroundMusic("sound/syougi_title.mp3");
  audio->preloadBackgroundMusic("syougi_title.mp3");  // same file through the search path
  // The count stays at 1 because tunes are told apart by the file they resolve to, not by the
  // spelling of the name.
  EXPECT_EQ(audio->loadedMusicCount(), 1);
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());

  audio->playBackgroundMusic("sound/syougi_title.mp3");
  EXPECT_TRUE(audio->isBackgroundMusicPlaying());
  EXPECT_TRUE(Mix_PlayingMusic());
  audio->pauseBackgroundMusic();
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  EXPECT_TRUE(audio->isBackgroundMusicPaused());
  // Mix_PlayingMusic also reports true for paused music, so the pause has to be checked with its
  // own call.
  EXPECT_TRUE(Mix_PausedMusic());
  audio->resumeBackgroundMusic();
  EXPECT_TRUE(audio->isBackgroundMusicPlaying());
  EXPECT_FALSE(Mix_PausedMusic());

  // Switching tunes replaces the one playing.
  audio->playBackgroundMusic("sound/syougi_game.mp3");
  EXPECT_EQ(audio->currentBackgroundMusic(), "sound/syougi_game.mp3");
  // The title tune stays loaded after the switch, so going back to it needs no new load.
  EXPECT_EQ(audio->loadedMusicCount(), 2);
  EXPECT_TRUE(audio->isBackgroundMusicPlaying());

  audio->stopBackgroundMusic();
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  EXPECT_FALSE(Mix_PlayingMusic());
  audio->resumeBackgroundMusic();  // a stopped tune does not come back on resume
  EXPECT_FALSE(Mix_PlayingMusic());
  EXPECT_TRUE(log_.empty());
}

TEST_F(AudioTest, VolumesReadBackAndReachTheMixer) {
  rt::Audio* audio = rt::Audio::getInstance();
  ASSERT_TRUE(audio->isDeviceOpen());
  // Each row gives the volume passed in, the volume read back and the mixer's value on its 0 to
  // 128 scale: 0.25 * 128 = 32. Values outside 0 to 1 are clamped. NaN fails every ordered
  // comparison and could slip through a plain clamp, so it has a row of its own and must end as 0.
  struct Case {
    float given, kept;
    int mixer;
  } cases[] = {
      {0.0f, 0.0f, 0},  {0.25f, 0.25f, 32},           {1.0f, 1.0f, MIX_MAX_VOLUME},
      {-0.5f, 0.0f, 0}, {3.0f, 1.0f, MIX_MAX_VOLUME}, {NAN, 0.0f, 0},
  };
  audio->playBackgroundMusic("sound/syougi_map.mp3");
  int channel = audio->playEffect("sound/koma.mp3");
  // Stops the test on failure, because channel -1 would make Mix_Volume below address all channels
  // instead of this one.
  ASSERT_GE(channel, 0);
  for (const auto& c : cases) {
    audio->setBackgroundMusicVolume(c.given);
    audio->setEffectsVolume(c.given);
    EXPECT_EQ(audio->getBackgroundMusicVolume(), c.kept) << c.given;
    EXPECT_EQ(audio->getEffectsVolume(), c.kept) << c.given;
    // Passing -1 as the volume only queries the mixer and leaves the level as it is.
    EXPECT_EQ(Mix_VolumeMusic(-1), c.mixer) << c.given;
    EXPECT_EQ(Mix_Volume(channel, -1), c.mixer) << c.given;
  }
  // A new effect starts at the effects volume, and a new tune at the music volume.
  audio->setEffectsVolume(0.5f);
  // The last row left both volumes at 0, so they are raised before new sounds start. The expected
  // levels are 0.5 * 128 = 64 for the effect and 0.75 * 128 = 96 for the tune.
  audio->setBackgroundMusicVolume(0.75f);
  int second = audio->playEffect("sound/btn_select.mp3");
  ASSERT_GE(second, 0);
  EXPECT_EQ(Mix_Volume(second, -1), 64);
  audio->playBackgroundMusic("sound/syougi_game.mp3");
  EXPECT_EQ(Mix_VolumeMusic(-1), 96);
}

TEST_F(AudioTest, EffectsPlayFromMemoryAndBadFilesAreSilent) {
  rt::Audio* audio = rt::Audio::getInstance();
  ASSERT_TRUE(audio->isDeviceOpen());
  audio->preloadEffect("sound/dialog_open.mp3");
  audio->preloadEffect("dialog_open.mp3");
  EXPECT_EQ(audio->loadedEffectCount(), 1);
  int channel = audio->playEffect("dialog_open.mp3");
  ASSERT_GE(channel, 0);
  EXPECT_TRUE(Mix_Playing(channel));
  audio->stopAllEffects();
  EXPECT_FALSE(Mix_Playing(channel));

  // Loaded under both spellings but held once, so a single unload by either name brings the count
  // to 0.
  audio->unloadEffect("sound/dialog_open.mp3");
  EXPECT_EQ(audio->loadedEffectCount(), 0);

  // A missing file and a file that is no sound: nothing plays, one log line each, no crash.
  TempFolder folder;
  fs::path junk = folder.file("not-a-sound.mp3");
  WriteFile(junk.string(), "this is not an mp3 file at all");
  // Starts the log afresh so that the count of 3 below covers just the two failed effects and the
  // failed tune.
  log_.clear();
  EXPECT_EQ(audio->playEffect("sound/no_such_sound.mp3"), -1);
  EXPECT_EQ(audio->playEffect(junk.string()), -1);
  audio->playBackgroundMusic(junk.string());
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  EXPECT_EQ(log_.size(), 3u);
}

TEST_F(AudioTest, WithoutADeviceEverythingIsSilentButVolumesStay) {
  const char* saved = std::getenv("SDL_AUDIODRIVER");
  // The value is copied because the pointer from getenv may no longer be valid once setenv changes
  // the variable.
  std::optional<std::string> keep = saved ? std::optional<std::string>(saved) : std::nullopt;
  // The driver name is read when the device is opened, so the player has to be created anew after
  // the variable changes.
  rt::Audio::destroyInstance();
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  rt::Audio* audio = rt::Audio::getInstance();
  // The variable is restored before the first check, so a failure further down cannot leave later
  // tests without a driver.
  if (keep)
    ::setenv("SDL_AUDIODRIVER", keep->c_str(), 1);
  else
    ::unsetenv("SDL_AUDIODRIVER");

  EXPECT_FALSE(audio->isDeviceOpen());
  EXPECT_FALSE(log_.empty()) << "the missing device is reported once";
  audio->preloadBackgroundMusic("sound/syougi_title.mp3");
  audio->playBackgroundMusic("sound/syougi_title.mp3");
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  audio->pauseBackgroundMusic();
  audio->resumeBackgroundMusic();
  audio->stopBackgroundMusic();
  EXPECT_EQ(audio->playEffect("sound/koma.mp3"), -1);
  audio->stopAllEffects();
  audio->setBackgroundMusicVolume(0.0f);
  audio->setEffectsVolume(0.4f);
  EXPECT_EQ(audio->getBackgroundMusicVolume(), 0.0f);
  // Compared exactly: the volume must be kept as given. Read back from a mixer step it would be 51
  // / 128, about 0.398, instead of 0.4.
  EXPECT_EQ(audio->getEffectsVolume(), 0.4f);
  // Without a device neither the preload nor the play call keeps a tune loaded.
  EXPECT_EQ(audio->loadedMusicCount(), 0);

  // Back on the dummy driver the device opens again.
  rt::Audio::destroyInstance();
  EXPECT_TRUE(rt::Audio::getInstance()->isDeviceOpen());
}

}  // namespace
