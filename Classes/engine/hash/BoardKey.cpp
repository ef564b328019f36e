// The board's own key: the position hash's full key of this board, in the form for the side to
// move. Lives with the hash because the keys do.

#include "engine/board/SyoBan.h"
#include "engine/hash/SyoHash.h"

uint64_t SyoBan::CreateHash(int player, uint32_t* hands) const {
  uint64_t key = 0;
  SyoHash::CreateHash(this, &key, hands);
  return player == 1 ? ~key : key;
}
