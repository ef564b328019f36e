/*
 * Reads and writes the computer's level through the settings cache, clamping in both directions: a
 * stored 9 reads as 4, a -3 as 0.
 */
#include "progression/ComLevel.h"

#include "progression/SaveParam.h"
#include "runtime/store/UserDefaults.h"

namespace {
int Clamp(int level) {
  return level < kComLevelMin ? kComLevelMin : level > kComLevelMax ? kComLevelMax : level;
}
}  // namespace

int StoredComLevel() {
  SaveParam* save = SaveParam::getInstance();
  // SaveParam reads a key never written as 0; the level's own default is 2.
  auto cached = save->m_mapInt.find("com_level");
  // Looks in the map directly, since get() would cache a 0 for an absent key and the next save()
  // would write it.
  const int level = cached != save->m_mapInt.end() ? cached->second
                                                   : rt::UserDefaults::getInstance()->getInteger(
                                                         "com_level", kComLevelDefault);
  return Clamp(level);
}

void StoreComLevel(int level) {
  SaveParam* save = SaveParam::getInstance();
  save->set("com_level", Clamp(level));
  save->save();
}
