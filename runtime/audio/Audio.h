#pragma once
// Background music and sound effects over SDL2_mixer (mp3).
//
// Sound is never a reason to fail: when no audio device opens (no sound card, the dummy driver
// refused, a broken file) every call still returns normally and the game plays silently.
// Volumes are kept here as well as in the mixer, so the options screen reads back what it set
// even when no device is open. File names resolve through FileUtils ("sound/koma.mp3").
#include <map>
#include <string>

struct _Mix_Music;
struct Mix_Chunk;

namespace rt {

class Audio {
 public:
  static Audio* getInstance();
  // Closes the device and frees every loaded sound (the next getInstance opens it anew).
  static void destroyInstance();

  // True when a device is open and sounds are actually mixed.
  bool isDeviceOpen() const { return deviceOpen_; }

  void preloadBackgroundMusic(const std::string& file);
  void playBackgroundMusic(const std::string& file, bool loop = true);
  void stopBackgroundMusic();
  void pauseBackgroundMusic();
  void resumeBackgroundMusic();
  // Playing means started and neither stopped nor paused (the mixer is asked when it runs,
  // so a tune played once reports false after its end).
  bool isBackgroundMusicPlaying() const;
  bool isBackgroundMusicPaused() const { return musicPaused_; }
  const std::string& currentBackgroundMusic() const { return currentMusic_; }
  // 0.0 (silent) to 1.0 (full); values outside are clamped, NaN counts as 0.
  void setBackgroundMusicVolume(float volume);
  float getBackgroundMusicVolume() const { return musicVolume_; }

  void preloadEffect(const std::string& file);
  // Returns the mixer channel, or -1 when nothing was played (no device, no such file).
  int playEffect(const std::string& file, bool loop = false);
  void stopAllEffects();
  void unloadEffect(const std::string& file);
  void setEffectsVolume(float volume);
  float getEffectsVolume() const { return effectsVolume_; }

  // Number of tunes and effects held in memory (loaded once, replayed from memory).
  int loadedMusicCount() const { return static_cast<int>(music_.size()); }
  int loadedEffectCount() const { return static_cast<int>(effects_.size()); }

 private:
  Audio();
  ~Audio();
  void openDevice();
  _Mix_Music* loadMusic(const std::string& file);
  Mix_Chunk* loadEffect(const std::string& file);

  bool sdlAudioStarted_ = false;
  bool mixerStarted_ = false;
  bool deviceOpen_ = false;
  float musicVolume_ = 1.0f;
  float effectsVolume_ = 1.0f;
  bool musicStarted_ = false;
  bool musicPaused_ = false;
  std::string currentMusic_;
  std::map<std::string, _Mix_Music*> music_;   // by full path
  std::map<std::string, Mix_Chunk*> effects_;  // by full path
};

}  // namespace rt
