#pragma once
// Frame animations kept by name in the runtime's animation cache, built from frame names made
// by a printf format over frame numbers ("stone%02d.png"), and played on a sprite for ever.
// Frames come from the sprite-frame cache or from image files.
#include <string>

namespace rt {
class Sprite;
}

class AAnimeUtil {
 public:
  // Frame i is named `format` applied to frames[i]; the whole animation lasts `duration`
  // seconds, and the sprite shows its own frame again when it ends. A frame that cannot be
  // found is left out (and logged); nothing is stored when no frame is found.
  static void addAnimationCache(const char* format, const char* name, const int* frames, int count,
                                float duration, bool fromFrameCache);
  // The same over the frame numbers first to last - 1, at most 32 of them.
  static void addAnimationCache(const char* format, const char* name, int first, int last,
                                float duration, bool fromFrameCache);
  // Stops everything the sprite runs and loops the cached animation `name` on it; an unknown
  // name leaves the sprite still. `flag` is kept for callers and means nothing.
  static void setAnimation(rt::Sprite* sprite, const char* name, bool flag);

  static constexpr int kMaxNameLength = 127;
  static constexpr int kMaxRangeFrames = 32;
};
