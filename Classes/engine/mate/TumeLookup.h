#pragma once
// The exact and the dominance lookup of one position in the mate table, answered from a
// single probe: the solvers ask both for nearly every child they generate, and the probe
// (up to sixteen slots of a large table) is what a lookup costs.

#include "engine/hash/SyoHash.h"

namespace tume {

struct Lookup {
  int exact = 0;  // Hash_TumeExist's answer
  int near = 0;   // Hash_NearTumeExist's answer
  int exactProof = 1, exactDisproof = 1;
  int nearProof = 1, nearDisproof = 1;
};

// The lookup of a position given by its key (with the player to move folded in) and the
// hand word of `side`.
inline Lookup LookUpKey(SyoHash* h, int side, uint64_t key, uint32_t hand) {
  Lookup r;
  side = side != 0;
  const TUME_ENTRY* e = h->Hash_GetTumeEntry(key);
  if (!e || e->state[side] == TUME_NONE) return r;
  const int state = e->state[side];
  const int cmp = SyoHash::Hash_CheckNear(e->dai[side], hand);
  if (cmp == 1) {
    r.exact = state;
    r.exactProof = e->proof[side];
    r.exactDisproof = e->disproof[side];
  }
  if (cmp >= 3) {
    // 3: the stored hand is contained in the current one, so a stored mate still mates;
    // 4: the other way round, so a stored refutation still refutes.
    if ((cmp == 3 && state == TUME_PROVED) || (cmp == 4 && state == TUME_DISPROVED)) {
      r.near = state;
      r.nearProof = e->proof[side];
      r.nearDisproof = e->disproof[side];
    } else {
      r.near = TUME_UNKNOWN;
    }
  }
  return r;
}

inline Lookup LookUp(SyoHash* h, int side, int player) {
  return LookUpKey(h, side, h->Hash_Get(player), h->daiBit[side != 0]);
}

}  // namespace tume
