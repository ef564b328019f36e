// The transposition table: one direct-mapped slot per key, no second candidate. The store
// policy decides between the slot's old entry and the new one; path markers (0x10) are set
// and cleared by the principal-variation search around each node it enters.

#include <cstring>

#include "engine/board/SyoBan.h"
#include "engine/hash/SyoHash.h"

namespace {

bool IsHandCode(int sq) { return (sq >= 0xD1 && sq <= 0xD8) || (sq >= 0xF1 && sq <= 0xF8); }

// A bare path marker: claimed by Hash_RecordFlag, never given a result.
bool IsBarePathMarker(const HASH_ENTRY& e) {
  return (e.flag & HASH_FLAG_PATH) && e.depth == 0.0f && e.move == 0;
}

// Whether a new result may replace the slot's entry, in this order of rules: a shallower
// result never replaces a deeper one; a complete node always replaces; a null-window value
// only displaces another null-window or full-width value; full-width stores replace; a
// complete node is kept against a bound.
bool NewWins(float newDepth, uint32_t newFlag, const HASH_ENTRY& old) {
  if (newDepth < old.depth) return false;
  if (newFlag & HASH_FLAG_ALL) return true;
  if (newFlag & HASH_FLAG_NULL_WINDOW)
    return (old.flag & (HASH_FLAG_NULL_WINDOW | HASH_FLAG_FULL_WIDTH)) != 0;
  if (newFlag & HASH_FLAG_FULL_WIDTH) return true;
  if (old.flag & HASH_FLAG_ALL) return false;
  return true;
}

}  // namespace

HASH_ENTRY* SyoHash::Hash_GetEntry(int player, int mode) {
  const uint64_t key = Hash_Get(player);
  HASH_ENTRY* e = &hashTbl[TblSlot(key)];
  if (e->key == 0 || e->key != key) return nullptr;
  const uint32_t stored = e->dai[player != 0];
  const uint32_t current = daiBit[player != 0];
  if (mode == 1 && (current & stored) == current) return nullptr;  // player holds no more now
  if (mode == 2 && (stored & current) == stored) return nullptr;   // player held no more then
  return e;
}

// The very same position: board and both hands. One hand word alone does not tell it, since
// a word holds at most 12 pawns: (13 pawns, 5 pawns) and (14, 4) on one board share player 0's.
bool SyoHash::SameHands(const uint32_t dai[2]) const {
  return dai[0] == daiBit[0] && dai[1] == daiBit[1];
}

HASH_ENTRY* SyoHash::Hash_GetSameEntry(int player) {
  const uint64_t key = Hash_Get(player);
  HASH_ENTRY* e = &hashTbl[TblSlot(key)];
  if (e->key == 0 || e->key != key || !SameHands(e->dai)) return nullptr;
  return e;
}

int SyoHash::Hash_NodeValue(int player) const { return hashTbl[TblSlot(Hash_Get(player))].value; }

int SyoHash::Hash_Exist(int alpha, int beta, float depth, int player) {
  const HASH_ENTRY* e = Hash_GetSameEntry(player);
  if (!e) return 0;
  if (e->flag & HASH_FLAG_NO_CUT) return 0;
  if (depth > e->depth) return 0;
  const bool failHigh = beta <= e->value && !(e->flag & HASH_FLAG_MIN_CUT);
  const bool failLow = e->value <= alpha && !(e->flag & HASH_FLAG_MAX_CUT);
  if (!failHigh && !failLow) return 0;
  ++s_HashHit;
  return 1;
}

void SyoHash::Hash_RecordValue(const MOVE_TE* move, int value, float depth, int arg) {
  const uint64_t key = Hash_Get(arg & 3);
  const uint32_t newFlag = (static_cast<uint32_t>(arg) & 0xFFFFFF) >> 2;
  if (depth < 0.0f) depth = 0.0f;
  HASH_ENTRY* e = &hashTbl[TblSlot(key)];

  auto replace = [&](uint32_t flag) {
    e->key = key;
    e->dai[0] = daiBit[0];
    e->dai[1] = daiBit[1];
    e->flag = flag;
    e->depth = depth;
    e->value = value;
    e->move = Hash_MoveTe2Move(move);
  };

  if (e->key == 0) {
    replace(newFlag);
    return;
  }
  if (e->key != key) {
    ++s_HashError;
    // Another position's path mark is dropped: its node is no longer the one in this slot.
    if (e->flag & HASH_FLAG_PATH) {
      const bool bare = IsBarePathMarker(*e);
      e->flag &= ~HASH_FLAG_PATH;
      if (bare) {
        replace(newFlag);
        return;
      }
    }
    if (NewWins(depth, newFlag, *e)) replace(newFlag);
    return;
  }
  if (IsBarePathMarker(*e)) {
    // The node on the path gets its result; the mark stays until the search leaves it.
    replace(newFlag | e->flag);
    return;
  }
  if (NewWins(depth, newFlag, *e)) replace(newFlag);
}

void SyoHash::Hash_RecordFlag(int player, uint32_t bits) {
  const uint64_t key = Hash_Get(player);
  HASH_ENTRY* e = &hashTbl[TblSlot(key)];
  if (e->key == 0) {
    e->key = key;
    e->dai[0] = daiBit[0];
    e->dai[1] = daiBit[1];
    e->value = 0;
    e->move = 0;
    e->depth = 0.0f;
    e->flag = bits;
    return;
  }
  if (e->key == key && SameHands(e->dai)) e->flag |= bits;
}

void SyoHash::Hash_ClearFlag(int player, uint32_t bits) {
  HASH_ENTRY* e = Hash_GetSameEntry(player);
  if (!e) return;
  e->flag &= ~bits;
  if (e->flag == 0) {
    e->key = 0;
    e->dai[0] = e->dai[1] = 0;
  }
}

int SyoHash::Hash_CheckFlag(int player, uint32_t bits) {
  const HASH_ENTRY* e = Hash_GetSameEntry(player);
  return (e && (e->flag & bits)) ? 1 : 0;
}

int SyoHash::Hash_CheckHorizon(int player) {
  const HASH_ENTRY* e = Hash_GetEntry(player, 2);
  return (e && (e->flag & HASH_FLAG_PATH)) ? 1 : 0;
}

int SyoHash::Hash_GetBestMove(int player, uint32_t* move, bool anyHand) {
  const HASH_ENTRY* e = anyHand ? Hash_GetEntry(player, 0) : Hash_GetSameEntry(player);
  if (!e) {
    if (move) *move = 0;
    return 0;
  }
  if (move) *move = e->move;
  return 1;
}

int SyoHash::Hash_GetSortValue(int player) {
  if (const HASH_ENTRY* e = Hash_GetSameEntry(player)) return e->value;
  if (const HASH_ENTRY* e = Hash_GetEntry(player, 1)) return e->value;
  return 0;
}

uint32_t SyoHash::Hash_MoveTe2Move(const MOVE_TE* move) {
  if (!move || move->from == NULL_POS) return 0;
  return static_cast<uint32_t>(move->from) | (static_cast<uint32_t>(move->to) << 8) |
         (static_cast<uint32_t>(move->type) << 16) | (static_cast<uint32_t>(move->nari) << 24);
}

int SyoHash::Hash_Move2MoveTe(uint32_t packed, MOVE_TE* move) const {
  std::memset(move, 0, sizeof(*move));
  if (packed == 0 || !board) return 0;
  const int from = packed & 0xFF, to = (packed >> 8) & 0xFF, type = (packed >> 16) & 0xFF;
  move->from = static_cast<unsigned char>(from);
  move->to = static_cast<unsigned char>(to);
  move->type = static_cast<unsigned char>(type);
  move->nari = (packed >> 24) ? 1 : 0;
  // A packed word from a slot may belong to another position with the same key bits: the
  // squares and the mover are checked against this board before the record is trusted.
  if (!Uty_IsBanIn(to) || type == 0) return 0;
  move->capType = board->ban[to];
  move->capIndex = board->banInfo[to] & 0xFF;
  if (IsHandCode(from)) {
    if (board->ban[from] == 0 || board->ban[to] != 0) return 0;
    if (type != ((from + 0x30) & 0xFF)) return 0;
    // The generators name a drop by the first piece index in that pile, not by the top of
    // the pile (where an unmade drop returns): the same index here gives the same move the
    // same generated-move bit, so a table move is not searched a second time.
    move->index = 0;
    for (int i = 1; i <= 40; ++i) {
      if (board->komaPos[i] == from) {
        move->index = i;
        break;
      }
    }
    return move->index != 0 ? 1 : 0;
  }
  if (!Uty_IsBanIn(from)) return 0;
  move->index = board->banInfo[from] & 0xFF;
  return board->ban[from] == type ? 1 : 0;
}

void SyoHash::Hash_TblClear() { std::memset(hashTbl, 0, sizeof(hashTbl)); }
