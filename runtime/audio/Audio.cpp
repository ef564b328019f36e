/*
 * Plays music and effects through one lazily created object that owns every sound it loads.
 * Playing or preloading first turns a name into a full path, then looks in a map keyed by that
 * path and decodes the file only on a miss. The constructor tries to open the device, and
 * deviceOpen_ then guards the mixer calls that need one. Volumes and the started and paused flags
 * are recorded regardless of the device, so the getters keep answering in silence.
 */
#include "runtime/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "base/Log.h"
#include "runtime/files/FileUtils.h"

namespace rt {

namespace {
Audio* s_instance = nullptr;

// Effects sound together (a piece clack over a dialog chime), so keep a few channels.
constexpr int kEffectChannels = 16;

// The negated test matters: a comparison with NaN is false, so NaN takes the zero branch, which a
// plain v <= 0 would let through.
float clampVolume(float v) {
  if (!(v > 0.0f)) return 0.0f;  // also catches NaN
  return v > 1.0f ? 1.0f : v;
}

// Scales 0..1 to the mixer's integer range, whose top is 128, so 0.5 becomes 64. Callers pass
// values that clampVolume has already limited.
int mixerVolume(float v) { return static_cast<int>(std::lround(v * MIX_MAX_VOLUME)); }
}  // namespace

Audio* Audio::getInstance() {
  if (!s_instance) s_instance = new Audio();
  return s_instance;
}

void Audio::destroyInstance() {
  delete s_instance;
  s_instance = nullptr;
}

Audio::Audio() { openDevice(); }

// Tears down in reverse order of opening: playback is halted first, then sounds are freed while
// the mixer is still open, then the mixer and SDL audio go. The flags make each closing call match
// an opening call that succeeded.
Audio::~Audio() {
  if (deviceOpen_) {
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
  }
  for (auto& [path, music] : music_) Mix_FreeMusic(music);
  for (auto& [path, chunk] : effects_) Mix_FreeChunk(chunk);
  if (deviceOpen_) Mix_CloseAudio();
  if (mixerStarted_) Mix_Quit();
  if (sdlAudioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Each stage that succeeds sets its own flag, so a failure halfway still leaves the destructor
// knowing what to undo. A missing mp3 decoder is only logged and the device is opened anyway.
void Audio::openDevice() {
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      LogLine("audio: no audio driver (%s); playing silently", SDL_GetError());
      return;
    }
    sdlAudioStarted_ = true;
  }
  if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
    LogLine("audio: no mp3 decoder (%s)", Mix_GetError());
  else
    mixerStarted_ = true;
  // 44.1 kHz stereo matches the content, so nothing is resampled while playing.
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    LogLine("audio: no audio device (%s); playing silently", Mix_GetError());
    return;
  }
  deviceOpen_ = true;
  // Channels are allocated before the volume is set, because channel -1 stands for all channels
  // that exist at that moment.
  Mix_AllocateChannels(kEffectChannels);
  Mix_VolumeMusic(mixerVolume(musicVolume_));
  Mix_Volume(-1, mixerVolume(effectsVolume_));
}

// Returns a pointer that stays owned by music_, so callers must not free it. A failed load is not
// stored, and the next request for the same file tries again.
_Mix_Music* Audio::loadMusic(const std::string& file) {
  std::string path = FileUtils::getInstance()->fullPathForFilename(file);
  if (path.empty() || !deviceOpen_) return nullptr;
  if (auto it = music_.find(path); it != music_.end()) return it->second;
  Mix_Music* music = Mix_LoadMUS(path.c_str());
  if (!music) {
    LogLine("audio: cannot load music \"%s\" (%s)", path.c_str(), Mix_GetError());
    return nullptr;
  }
  music_[path] = music;
  return music;
}

Mix_Chunk* Audio::loadEffect(const std::string& file) {
  std::string path = FileUtils::getInstance()->fullPathForFilename(file);
  if (path.empty() || !deviceOpen_) return nullptr;
  if (auto it = effects_.find(path); it != effects_.end()) return it->second;
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) {
    LogLine("audio: cannot load effect \"%s\" (%s)", path.c_str(), Mix_GetError());
    return nullptr;
  }
  effects_[path] = chunk;
  return chunk;
}

void Audio::preloadBackgroundMusic(const std::string& file) { loadMusic(file); }

void Audio::playBackgroundMusic(const std::string& file, bool loop) {
  // The name and flags are set before loading, so currentBackgroundMusic and the pause state
  // follow the request even when nothing can be heard.
  currentMusic_ = file;
  musicStarted_ = true;
  musicPaused_ = false;
  Mix_Music* music = loadMusic(file);
  if (!music) return;
  // The music call counts total plays, so 1 means once, while the effect call in playEffect counts
  // extra repeats, so 0 means once. In both, -1 repeats without end.
  if (Mix_PlayMusic(music, loop ? -1 : 1) != 0)
    LogLine("audio: cannot play \"%s\" (%s)", file.c_str(), Mix_GetError());
  Mix_VolumeMusic(mixerVolume(musicVolume_));
}

void Audio::stopBackgroundMusic() {
  musicStarted_ = false;
  musicPaused_ = false;
  if (deviceOpen_) Mix_HaltMusic();
}

void Audio::pauseBackgroundMusic() {
  if (!musicStarted_) return;
  musicPaused_ = true;
  if (deviceOpen_) Mix_PauseMusic();
}

void Audio::resumeBackgroundMusic() {
  // Both flags must be set, so a resume without an earlier pause changes nothing.
  if (!musicStarted_ || !musicPaused_) return;
  musicPaused_ = false;
  if (deviceOpen_) Mix_ResumeMusic();
}

bool Audio::isBackgroundMusicPlaying() const {
  if (!deviceOpen_ || !musicStarted_ || musicPaused_) return false;
  return Mix_PlayingMusic() != 0;
}

void Audio::setBackgroundMusicVolume(float volume) {
  musicVolume_ = clampVolume(volume);
  if (deviceOpen_) Mix_VolumeMusic(mixerVolume(musicVolume_));
}

void Audio::preloadEffect(const std::string& file) { loadEffect(file); }

int Audio::playEffect(const std::string& file, bool loop) {
  Mix_Chunk* chunk = loadEffect(file);
  if (!chunk) return -1;
  // Channel -1 asks the mixer for the first free channel.
  int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0) return -1;  // every channel busy: this click is dropped, not queued
  Mix_Volume(channel, mixerVolume(effectsVolume_));
  return channel;
}

void Audio::stopAllEffects() {
  if (deviceOpen_) Mix_HaltChannel(-1);
}

void Audio::unloadEffect(const std::string& file) {
  std::string path = FileUtils::getInstance()->findFile(file);
  auto it = effects_.find(path);
  if (it == effects_.end()) return;
  Mix_FreeChunk(it->second);  // halts the channels still playing it
  effects_.erase(it);
}

void Audio::setEffectsVolume(float volume) {
  effectsVolume_ = clampVolume(volume);
  if (deviceOpen_) Mix_Volume(-1, mixerVolume(effectsVolume_));
}

}  // namespace rt
