// The mate table: proved, disproved and undecided mate searches, one result per attacking side,
// in a table probed open-addressed through the rehash offsets. The hand word compared is the
// attacker's: a mate with fewer pieces in hand is still a mate with more, and a refutation
// with more pieces still refutes with fewer.

#include <cstring>

#include "engine/hash/SyoHash.h"

uint32_t SyoHash::TumeSlot(uint64_t key, int probe) const {
  uint32_t low = static_cast<uint32_t>(key);
  if (probe > 0) low ^= static_cast<uint32_t>(reHashKey[(probe - 1) % HASH_REHASH_COUNT]);
  return low & (HASH_TABLE_SIZE - 1);
}

TUME_ENTRY* SyoHash::Hash_GetTumeEntry(uint64_t key) {
  for (int probe = 0; probe < HASH_REHASH_COUNT; ++probe) {
    TUME_ENTRY* e = &tumeTbl[TumeSlot(key, probe)];
    if (e->key == 0) return nullptr;
    if (e->key == key) return probe < HASH_REHASH_COUNT - 1 ? e : nullptr;
  }
  return nullptr;
}

void SyoHash::TumeWrite(TUME_ENTRY* e, uint64_t key, int side, uint32_t result,
                        const MOVE_TE* move) {
  if (e->key != key) {
    // The slot changes hands: nothing of the old position may be served for the new one.
    std::memset(e, 0, sizeof(*e));
  } else if (e->dai[!side] != daiBit[!side]) {
    // Same board, other hands: the other side's verdict was for another position.
    e->move[!side] = 0;
    e->proof[!side] = e->disproof[!side] = 0;
    e->state[!side] = TUME_NONE;
  }
  e->key = key;
  e->dai[0] = daiBit[0];
  e->dai[1] = daiBit[1];
  e->state[side] = static_cast<uint8_t>(result >> 28);
  e->proof[side] = static_cast<uint16_t>((result >> 14) & 0x3FFF);
  e->disproof[side] = static_cast<uint16_t>(result & 0x3FFF);
  if (move) e->move[side] = Hash_MoveTe2Move(move);
}

void SyoHash::Hash_TumeRecordValue(int side, int player, uint32_t result, const MOVE_TE* move) {
  side = side != 0;
  const int s = static_cast<int>(result >> 28);
  const uint64_t key = Hash_Get(player);
  const uint32_t current = daiBit[side];

  // A proof made with fewer pieces in hand, or a disproof made with more, is the stronger
  // result and replaces the stored one; anything else only fills an empty side.
  auto newWins = [&](const TUME_ENTRY* e) {
    const uint32_t stored = e->dai[side];
    if (s == TUME_PROVED && (current & stored) == current) return true;
    if (s == TUME_DISPROVED && (stored & current) == stored) return true;
    return e->state[side] == TUME_NONE;
  };
  auto storeAt = [&](TUME_ENTRY* e) {
    if (e->key == key && e->state[side] != TUME_UNKNOWN) {
      if (newWins(e)) TumeWrite(e, key, side, result, move);
      return;
    }
    TumeWrite(e, key, side, result, move);
    ++s_HashRegist;
    ++s_HashNewRegist;
  };

  TUME_ENTRY* home = &tumeTbl[TumeSlot(key, 0)];
  if (home->key == 0 || home->key == key) {
    storeAt(home);
    return;
  }
  ++s_HashError;
  for (int probe = 1; probe <= HASH_REHASH_COUNT; ++probe) {
    TUME_ENTRY* e = &tumeTbl[TumeSlot(key, probe)];
    // A position already stored past the collision is updated where it is, so a lookup never
    // meets an older copy of it first.
    if (e->key == key || e->key == 0 || e->state[side] == TUME_NONE) {
      storeAt(e);
      return;
    }
  }
  ++s_HashRealError;
  if (newWins(home)) TumeWrite(home, key, side, result, move);
}

int SyoHash::Hash_TumeExist(int side, int player, int* proof, int* disproof) {
  side = side != 0;
  const TUME_ENTRY* e = Hash_GetTumeEntry(Hash_Get(player));
  if (!e || e->state[side] == TUME_NONE || !SameHands(e->dai)) return 0;
  if (proof) *proof = e->proof[side];
  if (disproof) *disproof = e->disproof[side];
  return e->state[side];
}

int SyoHash::Hash_CheckNearTumeExist(int side, int player) {
  side = side != 0;
  const TUME_ENTRY* e = Hash_GetTumeEntry(Hash_Get(player));
  if (!e) return 0;
  return Hash_CheckNear(e->dai[side], daiBit[side]);
}

int SyoHash::Hash_NearTumeExist(int side, int player, int* proof, int* disproof) {
  side = side != 0;
  const TUME_ENTRY* e = Hash_GetTumeEntry(Hash_Get(player));
  if (!e) return 0;
  const int near = Hash_CheckNear(e->dai[side], daiBit[side]);
  const int state = e->state[side];
  if (near < 3 || state == TUME_NONE) return 0;
  // 3: the stored hand is contained in the current one, so a stored mate still mates.
  // 4: the current hand is contained in the stored one, so a stored refutation still refutes.
  if ((near == 3 && state == TUME_PROVED) || (near == 4 && state == TUME_DISPROVED)) {
    if (proof) *proof = e->proof[side];
    if (disproof) *disproof = e->disproof[side];
    return state;
  }
  return 3;
}

void SyoHash::Hash_TumeTblClear() { std::memset(tumeTbl, 0, sizeof(tumeTbl)); }

void SyoHash::HashClear() {
  s_HashError = s_HashHit = s_HashNewRegist = s_HashRealError = 0;
  Hash_TblClear();
  Hash_TumeTblClear();
  HashEntryMake();
}
