// Replay of a mate the table holds: follows the stored moves of the attacker from a position
// key and answers every escape the generator lists, without searching.

#include "engine/hash/SyoHash.h"
#include "engine/mate/TumeBoard.h"
#include "engine/search/SyoThink.h"

// Keeps the root key in the slot only when the solver proves a mate within 3000 nodes, with no
// time limit; any other result gives -1.
int SyoThink::Tumero_Check(int attacker, int slot) {
  if (slot < 0 || slot >= TUMERO_SLOTS) return -1;
  SetAttacker(attacker);
  if (Tume_ResolvePDS(attacker, 3000, -1, 0) != 1) return -1;
  s_TumeroHashWork[slot] = hashLink->Hash_Get(attacker);
  return slot;
}

// Expects Tumero_Check to have filled the slot, because the walk starts from the key saved there.
// A 0 means the mate was not confirmed, not that none exists.
int SyoThink::Tumero_CheckLight(int attacker, int slot) {
  if (slot < 0 || slot >= TUMERO_SLOTS) return 0;
  s_TumeroDepth = 0;
  SetAttacker(attacker);
  return Tumero_Attack(s_TumeroHashWork[slot], 0) == 1 ? 1 : 0;
}

int SyoThink::Tumero_Attack(uint64_t key, int depth) {
  const int A = tumeAttacker;
  const int king = tume::KingSquare(*this, tumeDefender);
  // If the defender's king can be taken at once, the last reply was no escape.
  if (king >= 0 && kikiNum[A][king] > 0 && IsAttacked(king, A)) return 1;
  // Each move of either side adds one to depth, so the attacker moves at depths 0, 2 and so on up
  // to 14, eight moves at most.
  if (depth > 15 || s_TumeroDepth >= TUME_DEPTH_MAX || !RoomToMove()) return 2;
  SyoHash* h = hashLink;
  const TUME_ENTRY* e = h->Hash_GetTumeEntry(key);
  if (!e) return 2;
  MOVE_TE m = g_ZeroMove;
  if (!h->Hash_Move2MoveTe(e->move[A != 0], &m) || !IsMove(m, A)) return 2;
  uint64_t change = 0;
  h->Hash_Move(&m, 0, &change);
  Move(m, 0);
  ++s_TumeroDepth;
  const int r = Tumero_Defence(key ^ change, depth + 1);
  --s_TumeroDepth;
  ReMove(m, 0);
  h->Hash_ReMove(&m, 0, nullptr);
  return r;
}

int SyoThink::Tumero_Defence(uint64_t key, int depth) {
  const int AK = tume::KingSquare(*this, tumeAttacker);
  if (AK >= 0 && kikiNum[tumeDefender][AK] > 0 && IsAttacked(AK, tumeDefender)) return 2;
  if (s_TumeroDepth >= TUME_DEPTH_MAX || !RoomToMove()) return 2;
  MOVE_TE* moves = tumeMoveWork[s_TumeroDepth];
  int* pn = tumePnWork[s_TumeroDepth];
  int* dn = tumeDnWork[s_TumeroDepth];
  const int n = MoveEscapeGenerater(moves, pn, dn, 1);
  if (n == 0) return 1;
  if (n < 0) return 2;
  SyoHash* h = hashLink;
  // One reply without a mating answer refutes the whole line.
  for (int i = 0; i < n; ++i) {
    const MOVE_TE m = moves[i];
    uint64_t change = 0;
    h->Hash_Move(&m, 0, &change);
    Move(m, 0);
    ++s_TumeroDepth;
    const int r = Tumero_Attack(key ^ change, depth + 1);
    --s_TumeroDepth;
    ReMove(m, 0);
    h->Hash_ReMove(&m, 0, nullptr);
    if (r == 2) return 2;
  }
  return 1;
}
