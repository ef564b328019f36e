// The ordering generators of the principal-variation search. Each produces a small group of
// moves with one purpose (the table move, recaptures, the best capture, moves that worked
// elsewhere in the tree, escapes of attacked major pieces, pawn tactics, attacking and
// defending drops, checks, line cuts, and finally everything else, scored), and all share one
// bit set per node, so a move produced by an early stage is never produced again.

#include <climits>
#include <cstring>

#include "engine/eval/EvalTables.h"
#include "engine/hash/SyoHash.h"
#include "engine/search/SyoThink.h"

namespace {

int Owner(int code) { return (code >> 5) & 1; }
// The low four bits leave out owner and promotion, so a promoted pawn still has kind FU.
int Kind(int code) { return code & 0x0F; }
int Abs(int v) { return v < 0 ? -v : v; }
int Sign(int v) { return (v > 0) - (v < 0); }

// A square is row * 16 + column, so 16 is one row and 1 one column. The order matters where a
// stage stops after a number of drops: earlier directions win.
constexpr int kAround[8] = {-16, -15, -17, +1, -1, +17, +15, +16};
// Squares from which a gold, silver or pawn presses the enemy king, one row per attacker.
constexpr int kPress[2][9] = {
    {+32, +31, +33, +14, -2, +18, +2, -14, -18},
    {-32, -31, -33, -14, +2, -18, -2, +14, +18},
};

// A lance, or a bishop or rook promoted or not: the pieces whose lines can be cut or opened.
bool IsRanging(int code) {
  // The lance is compared by its full code because a promoted lance moves like a gold and has no
  // line; bishop and rook keep theirs when promoted.
  const int k = Kind(code);
  return code == KYO || code == (KYO | UPPER_BIT) || k == KAKU || k == HI;
}

}  // namespace

// Gives each piece, destination and promotion its own bit: 40 pieces times 81 squares make 3240
// plain bits, and promotions take the next 3240. Piece 23 to 0x75 is 22 * 81 + 5 * 9 + 4 = 1831,
// or 5071 when it promotes. A bit set therefore needs room for 6480 bits.
int SyoThink::MovedBitOf(int index, int to, int nari) {
  if (to == NULL_POS) return 3240;  // the pass: index 1 promoting to 0x21, which no move is
  if (index < 1 || index > 40 || !Uty_IsBanIn(to)) return -1;
  return (nari ? 3240 : 0) + (index - 1) * 81 + ((to >> 4) - 2) * 9 + ((to & 0x0F) - 1);
}

int SyoThink::IsMovedBit(const uint32_t* bits, int index, int to, int nari) {
  const int b = MovedBitOf(index, to, nari);
  if (b < 0) return 1;  // nothing that has no bit is ever offered
  return (bits[b >> 5] >> (b & 31)) & 1;
}

void SyoThink::SetMovedBit(uint32_t* bits, int index, int to, int nari) {
  const int b = MovedBitOf(index, to, nari);
  if (b >= 0) bits[b >> 5] |= 1u << (b & 31);
}

// The common gate of the stages: it refuses a move whose bit is set, then tests legality if
// `check` asks for it. A move refused by IsMove keeps its bit clear, so a later stage may try it
// again. With `check` 0 the caller answers for the move. The result, 1 or 0, lets callers count
// real additions.
int SyoThink::AddMove(const MOVE_TE& move, MOVE_TE* list, int* count, uint32_t* bits, int player,
                      int check) {
  if (IsMovedBit(bits, move.index, move.to, move.nari)) return 0;
  if (check && !IsMove(move, player)) return 0;
  SetMovedBit(bits, move.index, move.to, move.nari);
  list[(*count)++] = move;
  return 1;
}

void SyoThink::set_move_te(int from, int to, MOVE_TE* list, int* count, uint32_t* bits, int player,
                           int check) {
  const int code = ban[from];
  const int i = banInfo[from] & 0xFF;
  // IsNari2 yields 0 when the piece cannot promote, 1 when it may choose and 2 when it must. A
  // choice adds both forms, the plain one first.
  const int r = IsNari2(code, from, to);
  MOVE_TE m = g_ZeroMove;
  if (r != 2) {
    SetMoveTe(&m, i, to, 0);
    AddMove(m, list, count, bits, player, check);
  }
  if (r != 0) {
    m = g_ZeroMove;
    SetMoveTe(&m, i, to, 1);
    AddMove(m, list, count, bits, player, check);
  }
}

// Scores a move by the stored value of the position it leads to and inserts it into a list of at
// most n, best first. Only the hash key is moved forward and back; the board stays as it is.
// `player` is the side to move after the move, not the side making it.
void SyoThink::set_hash_move(const MOVE_TE& move, MOVE_TE* list, int* values, int* count, int n,
                             int player) {
  hashLink->Hash_Move(&move, 0, nullptr);
  const int value = hashLink->Hash_GetSortValue(player);
  hashLink->Hash_ReMove(&move, 0, nullptr);
  // After a move of player 0 (player 1 to move) higher is better, else lower.
  int at = 0;
  while (at < *count && at < n) {
    // The strict comparison puts a move behind earlier ones of equal value.
    if (player == 1 ? value > values[at] : value < values[at]) break;
    ++at;
  }
  if (at >= n) return;
  // When the list is full its last entry drops off. With 3 entries, n = 5 and at = 1, entries 2
  // and 1 shift to places 3 and 2.
  const int last = *count < n ? *count : n - 1;
  for (int k = last; k > at; --k) {
    list[k] = list[k - 1];
    values[k] = values[k - 1];
  }
  list[at] = move;
  values[at] = value;
  if (*count < n) ++*count;
}

// Inserts a candidate into a bucket kept in falling score order; ties stay in order of arrival. A
// result of 0 means that n entries at least as good are already there, and MoveCreate_Etc then
// tries the candidate's next purpose. A candidate pushed out later is not offered to another
// bucket.
int SyoThink::regist(int score, ETC_WORK* bucket, int candidate, int n) {
  if (n > 4) n = 4;
  int at = 0;
  while (at < n && bucket->score[at] >= score) ++at;
  if (at >= n) return 0;
  for (int k = n - 1; k > at; --k) {
    bucket->candidate[k] = bucket->candidate[k - 1];
    bucket->score[k] = bucket->score[k - 1];
  }
  bucket->candidate[at] = candidate;
  bucket->score[at] = score;
  if (bucket->count < n) ++bucket->count;
  return 1;
}

// Rates what the piece would bear on from its destination, with the board still as before the
// move. `side` is the opponent. The low byte sums gains against enemy pieces the mover does not
// attack yet; the high byte sums the kinds of own pieces, pawns apart, that are attacked at least
// as often as covered. Bearing on an uncovered gold (5) adds 5; if it is covered and the attacker
// is a silver (4), it adds 1.
int SyoThink::CheckKiki(const MOVE_TE& move, int side, uint32_t* flags,
                        const unsigned char* squares) const {
  const int mover = !side;
  const int code = (move.type & 0x3F) | (move.nari ? NARI_BIT : 0);
  unsigned char out[64];
  const int n = KikiGeneraterLight(code, move.to, out);
  int low = 0, high = 0;
  for (int k = 0; k < n; ++k) {
    const int q = out[k];
    const int occ = ban[q];
    // The mover still stands on its origin in `ban`, so that square is skipped: the piece cannot
    // protect itself.
    if (q == move.from || occ == 0 || occ == 0xFF || Kind(occ) == ISHI) continue;
    if (Owner(occ) == side) {
      *flags |= 0x10;
      if (q == squares[0] || q == squares[1]) *flags |= 0x800;
      int gain = Kind(occ);
      if (kikiNum[side][q] > 0) gain -= Kind(code);
      if (gain > 0 && kikiNum[mover][q] == 0) low += gain;
    } else if (kikiNum[side][q] > 0 && Kind(occ) != FU) {
      *flags |= 0x20;
      if (kikiNum[side][q] >= kikiNum[mover][q]) high += Kind(occ);
    }
  }
  // Each sum must fit one byte, or the low one would spill into the high one.
  if (low > 255) low = 255;
  if (high > 255) high = 255;
  return high * 256 + low;
}

// A drop's CheckKiki seen from the other end: a piece of `code` on an empty square t reaches a
// piece on q exactly when the same piece of the other side on q reaches t, the board being the
// same, so each piece worth bearing on is looked at once instead of each empty square.
void SyoThink::DropSight(int code, int side, const unsigned char* squares,
                         DROP_SIGHT* sight) const {
  const int mover = !side;
  // Flipping the owner turns the piece round: a pawn of player 0 on t attacks t - 16, and a pawn
  // of player 1 on t - 16 attacks t.
  const int other = (code & 0x3F) ^ UPPER_BIT;
  std::memset(sight, 0, sizeof *sight);
  unsigned char out[64];
  for (int i = 1; i <= 40; ++i) {
    const int q = komaPos[i];
    if (!Uty_IsBanIn(q)) continue;
    const int occ = ban[q];
    if (occ == 0 || occ == 0xFF || Kind(occ) == ISHI) continue;
    uint32_t f;
    int low = 0, high = 0;
    if (Owner(occ) == side) {
      f = 0x10;
      if (q == squares[0] || q == squares[1]) f |= 0x800;
      int gain = Kind(occ);
      if (kikiNum[side][q] > 0) gain -= Kind(code);
      if (gain > 0 && kikiNum[mover][q] == 0) low = gain;
    } else if (kikiNum[side][q] > 0 && Kind(occ) != FU) {
      f = 0x20;
      if (kikiNum[side][q] >= kikiNum[mover][q]) high = Kind(occ);
    } else {
      // An own piece that is not attacked, or is only a pawn, gives a drop no purpose here.
      continue;
    }
    const int n = KikiGeneraterLight(other, q, out);
    for (int k = 0; k < n; ++k) {
      const int t = out[k];
      if (ban[t] != 0) continue;
      // The sums stay uncut here; MoveCreate_Etc limits them to 255 when it reads them, which
      // gives the same bytes as CheckKiki.
      sight->low[t] = static_cast<uint16_t>(sight->low[t] + low);
      sight->high[t] = static_cast<uint16_t>(sight->high[t] + high);
      sight->flags[t] |= f;
    }
  }
}

// A rough price for standing on `square` with `code`: 0 when the opponent does not attack it,
// otherwise the full exchange value when at most one own piece covers it. For a board move that
// one is the mover itself, so it is no real cover.
int SyoThink::BattleLightValue(int square, int code) const {
  const int own = Owner(code);
  if (kikiNum[!own][square] == 0) return 0;
  if (kikiNum[own][square] <= 1) return -s_KomaChangeValue[code & 0x1F];
  // With real cover only the first listed attacker is looked at. If it is of a lower kind, the two
  // pieces are traded: a rook taken by a pawn scores the pawn's value minus the rook's.
  const int attacker = kikiType[!own][square][0];
  if (Kind(attacker) < Kind(code)) {
    return s_KomaChangeValue[attacker & 0x1F] - s_KomaChangeValue[code & 0x1F];
  }
  return 0;
}

// Rebuilds a move remembered from another node for the present board. The piece must still stand
// on its origin unchanged, and SetMoveTe fills the move in afresh because the destination may now
// hold something else. On a result of 0, `out` is not written.
int SyoThink::RefreshMove(const MOVE_TE& remembered, int player, MOVE_TE* out) const {
  const int from = remembered.from, to = remembered.to;
  if (from == NULL_POS || from == 0 || !Uty_IsBanIn(to)) return 0;
  int i;
  if (Uty_IsBanIn(from)) {
    i = banInfo[from] & 0xFF;
    if (i != remembered.index || ban[from] != remembered.type) return 0;
  } else {
    // A drop: the kind must still be in hand; the generators name it by its pile's first piece.
    if (ban[from] == 0 || ban[from] == 0xFF) return 0;
    // The remembered index may have left the hand while others of its kind remain, so the pile's
    // first piece is looked up again.
    i = 0;
    for (int k = 1; k <= 40; ++k) {
      if (komaPos[k] == from) {
        i = k;
        break;
      }
    }
    if (i == 0) return 0;
  }
  MOVE_TE m = g_ZeroMove;
  SetMoveTe(&m, i, to, remembered.nari);
  if (!IsMove(m, player)) return 0;
  *out = m;
  return 1;
}

// Tells whether a piece of `code` on `to` would attack `target` once it has left `from`, without
// playing the move; drops pass 0 as `from`. StepAttack gives 1 for a single step or jump and 2 for
// a direction the piece slides along.
int SyoThink::ReachesAfter(int code, int from, int to, int target) const {
  const int dr = (target >> 4) - (to >> 4), dc = (target & 0x0F) - (to & 0x0F);
  if (dr == 0 && dc == 0) return 0;
  // Near targets are asked first, since a knight's jump lies on no straight line and would fail
  // the next test.
  if (Abs(dr) <= 2 && Abs(dc) <= 2 && StepAttack(code, target - to) == 1) return 1;
  if (dr != 0 && dc != 0 && Abs(dr) != Abs(dc)) return 0;
  const int d = Sign(dc) + 16 * Sign(dr);
  const int how = StepAttack(code, d);
  if (how == 0) return 0;
  if (to + d == target) return 1;
  if (how != 2) return 0;
  // A rook on 0x55 aiming at 0x25 steps by -16 and needs 0x45 and 0x35 empty. The origin counts as
  // empty because the piece has gone from there.
  for (int q = to + d; q != target; q += d) {
    if (q != from && ban[q & 0xFF] != 0) return 0;
  }
  return 1;
}

namespace {

// The first piece of a pile, which names a drop everywhere in the engine.
int DropIndex(const SyoBan* b, int code) {
  // Pieces in hand have their pile's code as position: 0xD0 plus kind and owner. The mask 0x2F
  // removes the promotion bit, which a pile does not have.
  const int pile = 0xD0 | (code & 0x2F);
  for (int i = 1; i <= 40; ++i) {
    if (b->komaPos[i] == pile) return i;
  }
  return 0;
}

bool HandHas(const SyoBan* b, int player, int kind) {
  // The board array also holds the number of pieces of each pile, at the pile's code.
  return b->ban[0xD0 | kind | (player ? UPPER_BIT : 0)] > 0;
}

// The side's cheapest attacker of a square that really reaches it; 0 when none.
int CheapestAttacker(const SyoThink* t, int player, int sq) {
  // 0x100 lies above each piece code, so the first usable attacker is taken. The comparison uses
  // the whole code, which places promoted pieces after unpromoted ones: a promoted pawn, 0x11,
  // counts as dearer than a rook, 0x07.
  int bestFrom = 0, bestCode = 0x100;
  for (int k = 0; k < t->kikiNum[player][sq]; ++k) {
    const int from = t->kikiPos[player][sq][k];
    const int code = t->kikiType[player][sq][k];
    if (!Uty_IsBanIn(from) || t->ban[from] != code || code >= bestCode) continue;
    MOVE_TE m = g_ZeroMove;
    // The test move promotes where promotion is forced; otherwise IsMove could refuse an attacker
    // that can in fact capture.
    t->SetMoveTe(&m, t->banInfo[from] & 0xFF, sq, SyoBan::IsNari(code, from, sq) == 2 ? 1 : 0);
    if (!t->IsMove(m, player)) continue;
    bestFrom = from;
    bestCode = code;
  }
  return bestFrom;
}

}  // namespace

// A capture by the piece on `from`: the promoting one first when it may, the plain one
// unless it must promote.
static void AddCapturePromotingFirst(SyoThink* t, int from, int to, MOVE_TE* list, int* count,
                                     uint32_t* bits, int player) {
  const int code = t->ban[from];
  const int i = t->banInfo[from] & 0xFF;
  const int r = SyoBan::IsNari2(code, from, to);
  MOVE_TE m = g_ZeroMove;
  if (r != 0) {
    t->SetMoveTe(&m, i, to, 1);
    t->AddMove(m, list, count, bits, player, 1);
  }
  if (r != 2) {
    m = g_ZeroMove;
    t->SetMoveTe(&m, i, to, 0);
    t->AddMove(m, list, count, bits, player, 1);
  }
}

// A drop of `kind` on `to` when in hand and allowed.
static int AddDrop(SyoThink* t, int kind, int to, MOVE_TE* list, int* count, uint32_t* bits,
                   int player) {
  const int code = kind | (player ? UPPER_BIT : 0);
  if (!HandHas(t, player, kind) || !t->IsPut(code, to)) return 0;
  const int i = DropIndex(t, code);
  if (i == 0) return 0;
  MOVE_TE m = g_ZeroMove;
  t->SetMoveTe(&m, i, to, 0);
  // IsPut has already judged the drop, so AddMove need not. A drop produced before returns 0 and
  // does not count towards a caller's limit.
  return t->AddMove(m, list, count, bits, player, 0);
}

int SyoThink::MoveCreate_Null(MOVE_TE* list, uint32_t* bits) {
  int count = 0;
  // The pass uses its own bit and is added without a legality test, so the player given as 0 has
  // no effect for either side.
  AddMove(g_NullMove, list, &count, bits, 0, 0);
  return count;
}

// Orders the replies to a check: captures of the checker, then king moves, then the rest. The
// generator fills orderWork and this ply's proof arrays in parallel, so entry k of each belongs to
// the same move and the work list must not be reordered.
int SyoThink::MoveCreate_Escape(MOVE_TE* list, uint32_t* bits, int player) {
  const int attacker = !player;
  SetAttacker(attacker);
  int n = MoveEscapeGenerater(orderWork, escapeProof[ply], escapeDisproof[ply], 1);
  if (n < 0) n = 0;
  const int king = komaPos[ouIndex[player] & 0x3F];
  const int checker =
      Uty_IsBanIn(king) && kikiNum[attacker][king] > 0 ? kikiPos[attacker][king][0] : 0;
  int count = 0;
  // Taking the checker first, when the side defends its square.
  if (checker && kikiNum[player][checker] > 0) {
    for (int k = 0; k < n; ++k) {
      if (orderWork[k].to == checker) AddMove(orderWork[k], list, &count, bits, player, 0);
    }
  }
  // Then the king's steps, the hardest to mate first (stable among equals).
  const int kingIndex = ouIndex[player];
  // Each pass picks the king move with the highest proof number that has not been produced. The
  // loop ends because AddMove, called without a legality test, sets the bit of each pick; a
  // refusal there would leave the bit clear and the same move would be picked again.
  for (;;) {
    int pick = -1;
    for (int k = 0; k < n; ++k) {
      const MOVE_TE& m = orderWork[k];
      if (m.index != kingIndex || IsMovedBit(bits, m.index, m.to, m.nari)) continue;
      if (pick < 0 || escapeProof[ply][k] > escapeProof[ply][pick]) pick = k;
    }
    if (pick < 0) break;
    AddMove(orderWork[pick], list, &count, bits, player, 0);
  }
  // The whole list is offered once more; the bit set drops what the two groups above have taken.
  for (int k = 0; k < n; ++k) AddMove(orderWork[k], list, &count, bits, player, 0);
  return count;
}

int SyoThink::MoveCreate_HashBest(MOVE_TE* list, uint32_t* bits, int player) {
  uint32_t packed = 0;
  MOVE_TE m;
  int count = 0;
  // The stored move is only a packed word, so it is unpacked and tested against this board first;
  // that is why AddMove is told not to check.
  if (hashLink->Hash_GetBestMove(player, &packed, true) && hashLink->Hash_Move2MoveTe(packed, &m) &&
      IsMove(m, player)) {
    AddMove(m, list, &count, bits, player, 0);
  }
  return count;
}

// Looks one ply ahead in the hash table: each move not yet produced is scored by its child
// position, and the n best are kept. It runs only for entries marked as wide, which the full-width
// search sets near the root after examining more than five moves, so that stored values for the
// children can be expected.
int SyoThink::MoveCreate_HashBestN(MOVE_TE* list, uint32_t* bits, int player, int n) {
  const HASH_ENTRY* e = hashLink->Hash_GetSameEntry(player);
  if (!e || !(e->flag & HASH_FLAG_WIDE)) return 0;
  // The value array has eight places, so n must not exceed that.
  if (n > 8) n = 8;
  int values[8];
  for (int k = 0; k < 8; ++k) values[k] = player == 0 ? INT_MIN : INT_MAX;
  int count = 0;
  const int child = !player;
  unsigned char dest[64];
  bool handDone[8] = {};
  for (int i = 1; i <= 40; ++i) {
    const int pos = komaPos[i];
    const int code = komaType[i] & 0x3F;
    if (pos == KOMA_POS_NONE || Owner(code) != player) continue;
    if (Uty_IsBanIn(pos)) {
      const int m = MoveGenerater(code, pos, dest);
      for (int k = 0; k < m; ++k) {
        const int t = dest[k];
        // The king is not moved to a square the opponent attacks.
        if (Kind(code) == OU && kikiNum[!player][t] > 0) continue;
        const int r = IsNari2(code, pos, t);
        for (int nari = 1; nari >= 0; --nari) {
          if ((nari && r == 0) || (!nari && r == 2)) continue;
          if (IsMovedBit(bits, i, t, nari)) continue;
          MOVE_TE mv = g_ZeroMove;
          SetMoveTe(&mv, i, t, nari);
          set_hash_move(mv, list, values, &count, n, child);
        }
      }
      continue;
    }
    const int kind = Kind(code);
    if (kind < FU || kind > HI || handDone[kind]) continue;
    // Pieces of one kind in hand give the same drops, so each kind is tried once, under its pile's
    // first index.
    handDone[kind] = true;
    const int first = DropIndex(this, code);
    for (int t = 0x21; t <= 0xA9; ++t) {
      if (!Uty_IsBanIn(t) || ban[t] != 0 || !IsPut(code, t) || IsMovedBit(bits, first, t, 0))
        continue;
      MOVE_TE mv = g_ZeroMove;
      SetMoveTe(&mv, first, t, 0);
      set_hash_move(mv, list, values, &count, n, child);
    }
  }
  // Bits are set only now, for the moves that were kept. Those tried and pushed out stay free for
  // the later stages.
  for (int k = 0; k < count; ++k) SetMovedBit(bits, list[k].index, list[k].to, list[k].nari);
  return count;
}

int SyoThink::MoveCreate_BeforeGet(MOVE_TE* list, uint32_t* bits, int player) {
  // pathMove[ply] is the move that led to this node. The stage takes back on its destination with
  // each piece that reaches it; after a pass there is nothing to take.
  const MOVE_TE& prev = pathMove[ply];
  if (prev.from == NULL_POS || !Uty_IsBanIn(prev.to)) return 0;
  const int t = prev.to;
  int count = 0;
  for (int k = 0; k < kikiNum[player][t]; ++k) {
    const int from = kikiPos[player][t][k];
    if (!Uty_IsBanIn(from) || ban[from] != kikiType[player][t][k]) continue;
    set_move_te(from, t, list, &count, bits, player, 1);
  }
  return count;
}

// Offers one capture: the enemy piece with the greatest exchange gain, taken by the cheapest
// attacker. The best gain starts at 0, so an even or losing exchange is not offered, and among
// equal gains the piece with the lower number stays.
int SyoThink::MoveCreate_AbsGet(MOVE_TE* list, uint32_t* bits, int player) {
  int bestSq = 0, bestGain = 0;
  for (int i = 1; i <= 40; ++i) {
    const int sq = komaPos[i];
    if (!Uty_IsBanIn(sq) || Owner(komaType[i]) == player || kikiNum[player][sq] == 0) continue;
    const int gain = Battle_Light(sq, player);
    if (gain > bestGain) {
      bestGain = gain;
      bestSq = sq;
    }
  }
  if (!bestSq) return 0;
  const int from = CheapestAttacker(this, player, bestSq);
  if (!from) return 0;
  int count = 0;
  AddCapturePromotingFirst(this, from, bestSq, list, &count, bits, player);
  return count;
}

int SyoThink::MoveCreate_ForceMove(MOVE_TE* list, uint32_t* bits, int player) {
  // Slot ply - 1 serves plies 1 and 2, and only once it has been filled. The move may come from a
  // sibling position, hence RefreshMove.
  if ((ply != 1 && ply != 2) || !firstBestSet[ply - 1]) return 0;
  MOVE_TE m;
  int count = 0;
  if (RefreshMove(firstBestMove[ply - 1], player, &m)) AddMove(m, list, &count, bits, player, 0);
  return count;
}

int SyoThink::MoveCreate_OtherMove(MOVE_TE* list, uint32_t* bits, int player) {
  MOVE_TE m;
  int count = 0;
  // The killer move of this ply worked in another position, so RefreshMove has to fit it to this
  // board first.
  if (RefreshMove(killerMove[ply], player, &m)) AddMove(m, list, &count, bits, player, 0);
  return count;
}

// Looks at pieces 1 to 13 that the other side attacks. An own piece that would be lost at a profit
// to the opponent moves away; an enemy piece is captured by the cheapest attacker, but only with
// more than one unit of depth left.
int SyoThink::MoveCreate_BigGetEscape(MOVE_TE* list, uint32_t* bits, int player, float depth) {
  int count = 0;
  unsigned char dest[64];
  for (int i = 1; i <= 13; ++i) {
    const int sq = komaPos[i];
    if (!Uty_IsBanIn(sq)) continue;
    const int code = komaType[i] & 0x3F;
    const int owner = Owner(code);
    if (kikiNum[!owner][sq] == 0) continue;
    if (owner == player) {
      if (Battle_Light(sq, !player) <= 0) continue;
      const int n = MoveGenerater(code, sq, dest);
      for (int k = 0; k < n; ++k) {
        const int t = dest[k];
        // A refuge is either unattacked or covered by a second piece; the moving piece accounts
        // for one of the covers itself.
        if (kikiNum[!player][t] == 0 || kikiNum[player][t] > 1) {
          set_move_te(sq, t, list, &count, bits, player, 0);
        }
      }
    } else if (depth > 1.0f) {
      const int from = CheapestAttacker(this, player, sq);
      if (from) set_move_te(from, sq, list, &count, bits, player, 1);
    }
  }
  return count;
}

// Pawn pushes and pawn drops near the root, up to ply 2. They aim at columns where the opponent
// has one of the eight pieces listed below, or at squares that satisfy `pressed`.
int SyoThink::MoveCreate_Tesuzi(MOVE_TE* list, uint32_t* bits, int player) {
  if (ply > 2) return 0;
  bool marked[16] = {};
  for (int i : {3, 4, 5, 6, 15, 16, 17, 18}) {
    const int sq = komaPos[i];
    if (Uty_IsBanIn(sq) && Owner(komaType[i]) != player) marked[sq & 0x0F] = true;
  }
  const int ahead = player == 0 ? -16 : 16;
  const int pawn = FU | (player ? UPPER_BIT : 0);
  // (B): a square the side covers twice that the opponent covers once with a major piece.
  auto pressed = [&](int q) {
    return kikiNum[player][q] > 1 && kikiNum[!player][q] == 1 && Kind(kikiType[!player][q][0]) > 5;
  };
  int count = 0;
  bool handDone = false;
  for (int i = 23; i <= 40; ++i) {
    if ((komaType[i] & 0x3F) != pawn) continue;
    const int sq = komaPos[i];
    if (Uty_IsBanIn(sq)) {
      const int p = sq + ahead;
      if (!Uty_IsBanIn(p)) continue;
      if (!((marked[p & 0x0F] && kikiNum[!player][p] > 0) || pressed(p))) continue;
      MOVE_TE m = g_ZeroMove;
      // Only one form of the push is offered: it promotes whenever it may.
      SetMoveTe(&m, i, p, IsNari2(pawn, sq, p) != 0 ? 1 : 0);
      AddMove(m, list, &count, bits, player, 1);
      continue;
    }
    // The first pawn found in hand stands for them all. The loop runs upwards, so its number is
    // the one that names the pile's drops elsewhere.
    if (sq == KOMA_POS_NONE || handDone) continue;
    handDone = true;
    for (int q = 0x21; q <= 0xA9; ++q) {
      if (!Uty_IsBanIn(q) || ban[q] != 0 || !IsPut(pawn, q)) continue;
      const int front = q + ahead;
      // On a marked column the drop must have something to meet: the square in front is either
      // occupied or attacked by the opponent.
      const bool lineA = marked[q & 0x0F] && Uty_IsBanIn(front) &&
                         ((ban[front] != 0 && ban[front] != 0xFF) || kikiNum[!player][front] > 0);
      if (!lineA && !pressed(q)) continue;
      MOVE_TE m = g_ZeroMove;
      SetMoveTe(&m, i, q, 0);
      AddMove(m, list, &count, bits, player, 0);
    }
  }
  return count;
}

// Collects attacking drops in three steps: pawns low on a file with targets ahead, pieces at a
// distance from the enemy king, and pieces right beside it. The last two need the king's square
// and are tied to low plies.
int SyoThink::MoveCreate_Attack(MOVE_TE* list, uint32_t* bits, int player) {
  int count = 0;
  const int pawn = FU | (player ? UPPER_BIT : 0);
  const int enemyPawn = FU | (player ? 0 : UPPER_BIT);
  const int toward = player == 0 ? -16 : 16;
  // 1. A pawn dropped in the side's own half behind which, up the file, stand two enemy
  // pieces: pushing it on forks its way up.
  if (HandHas(this, player, FU)) {
    bool enemyPawnFile[16] = {};
    for (int i = 23; i <= 40; ++i) {
      if (Uty_IsBanIn(komaPos[i]) && (komaType[i] & 0x3F) == enemyPawn)
        enemyPawnFile[komaPos[i] & 0x0F] = true;
    }
    // Player 0 uses rows 6 to 10 and player 1 rows 2 to 6, so the middle row belongs to both.
    const int rowLow = player == 0 ? 6 : 2, rowHigh = player == 0 ? 10 : 6;
    for (int col = 1; col <= 9; ++col) {
      if (!enemyPawnFile[col]) continue;
      for (int row = rowLow; row <= rowHigh; ++row) {
        const int q = row * 16 + col;
        if (ban[q] != 0 || kikiNum[!player][q] > 0 || !IsPut(pawn, q)) continue;
        int met = 0;
        for (int s = q + toward; Uty_IsBanIn(s); s += toward) {
          const int occ = ban[s];
          if (occ == 0) continue;
          // A pawn, a lance, an own piece or a blocked square ends the walk. Empty squares are
          // passed over, and two other enemy pieces must be met before any such stop.
          if (Kind(occ) == ISHI || Owner(occ) == player || Kind(occ) == FU || Kind(occ) == KYO)
            break;
          if (++met == 2) break;
        }
        if (met == 2) AddDrop(this, FU, q, list, &count, bits, player);
      }
    }
  }
  const int enemyKing = komaPos[ouIndex[!player] & 0x3F];
  if (!Uty_IsBanIn(enemyKing)) return count;
  // 2. Gold, silver or pawn on the squares that press the king from a distance.
  if (ply < 3 &&
      (HandHas(this, player, KIN) || HandHas(this, player, GIN) || HandHas(this, player, FU))) {
    for (int off : kPress[player]) {
      const int q = enemyKing + off;
      // The side must attack the square at least as often as the opponent does; a square neither
      // side attacks also qualifies.
      if (!Uty_IsBanIn(q) || ban[q] != 0 || kikiNum[player][q] < kikiNum[!player][q]) continue;
      for (int kind : {KIN, GIN, FU}) AddDrop(this, kind, q, list, &count, bits, player);
    }
  }
  // 3. Drops next to the king on squares the side already covers.
  if (ply < 2) {
    int drops = 0;
    for (int off : kAround) {
      const int q = enemyKing + off;
      if (!Uty_IsBanIn(q) || ban[q] != 0 || kikiNum[player][q] == 0) continue;
      for (int kind : {KIN, GIN, KYO, FU}) {
        if (drops >= 7) break;
        // Only drops really added count towards the limit of seven, since AddDrop returns 0 for a
        // refused or repeated one. Both loops test the limit because one break leaves only the
        // inner loop.
        drops += AddDrop(this, kind, q, list, &count, bits, player);
      }
      if (drops >= 7) break;
    }
  }
  return count;
}

// At plies 0, 1 and 3, drops pieces on empty squares beside the own king that the opponent attacks
// more often than the side covers. The outer loop runs over kinds, so golds come first in the
// list, on each such square, before any silver.
int SyoThink::MoveCreate_Defence(MOVE_TE* list, uint32_t* bits, int player) {
  if (ply != 0 && ply != 1 && ply != 3) return 0;
  const int king = komaPos[ouIndex[player] & 0x3F];
  if (!Uty_IsBanIn(king)) return 0;
  int count = 0;
  for (int kind : {KIN, GIN, FU, HI, KAKU, KYO, KEI}) {
    if (!HandHas(this, player, kind)) continue;
    for (int off : kAround) {
      const int q = king + off;
      if (!Uty_IsBanIn(q) || ban[q] != 0 || kikiNum[!player][q] <= kikiNum[player][q]) continue;
      AddDrop(this, kind, q, list, &count, bits, player);
    }
  }
  return count;
}

// Collects checks by drops and board moves. Cheap tests of distance and cover come first and
// differ by kind; ReachesAfter then confirms that the piece would attack the king from its new
// square.
int SyoThink::MoveCreate_OuteNoDamage(MOVE_TE* list, uint32_t* bits, int player, float depth) {
  if (depth < 0.5f) return 0;
  const int king = komaPos[ouIndex[!player] & 0x3F];
  if (!Uty_IsBanIn(king)) return 0;
  int count = 0;
  unsigned char dest[64];
  bool handDone[8] = {};
  for (int i = 3; i <= 40; ++i) {
    const int pos = komaPos[i];
    const int code = komaType[i] & 0x3F;
    if (pos == KOMA_POS_NONE || Owner(code) != player) continue;
    const int kind = Kind(code);
    if (!Uty_IsBanIn(pos)) {
      if (kind < FU || kind > HI || handDone[kind]) continue;
      handDone[kind] = true;
      for (int q = 0x21; q <= 0xA9; ++q) {
        // For a drop, an equal number of attacks is enough here, because the piece in hand is not
        // part of the side's count. Rook and bishop need an unattacked square as well.
        if (!Uty_IsBanIn(q) || ban[q] != 0 || kikiNum[player][q] < kikiNum[!player][q]) continue;
        bool ok;
        switch (kind) {
          case KEI: ok = IsNear(q, king, 2); break;
          case HI:
            ok = kikiNum[!player][q] == 0 &&
                 ((q >> 4) == (king >> 4) || (q & 0x0F) == (king & 0x0F));
            break;
          case KAKU: ok = kikiNum[!player][q] == 0 && IsNear(q, king, 3); break;
          default: ok = IsNear(q, king, 1); break;
        }
        if (!ok || !IsPut(code, q) || !ReachesAfter(code, 0, q, king)) continue;
        AddDrop(this, kind, q, list, &count, bits, player);
      }
      continue;
    }
    // The full code is compared because a promoted knight no longer jumps and is treated like the
    // other short-range pieces.
    const bool knight = code == (KEI | (player ? UPPER_BIT : 0));
    // Kinds above 5 and unpromoted knights are considered from anywhere; the others must already
    // be near the king.
    if (!(kind > 5 || knight || IsNear(pos, king, 2))) continue;
    const int n = MoveGenerater(code, pos, dest);
    for (int k = 0; k < n; ++k) {
      const int t = dest[k];
      bool ok;
      if (knight) {
        ok = true;
      } else if (kind == HI) {
        ok = kikiNum[!player][t] == 0 && (IsNearX(t, king, 1) || IsNearY(t, king, 1));
      } else if (kind == KAKU) {
        ok = kikiNum[!player][t] == 0 && IsNear(t, king, 3);
      } else {
        // The mover is counted among the attackers of its own destination, and still the side must
        // outnumber the opponent there.
        ok = kikiNum[player][t] > kikiNum[!player][t] && IsNear(t, king, 1);
      }
      if (!ok) continue;
      const int r = IsNari2(code, pos, t);
      for (int nari = 0; nari <= 1; ++nari) {
        if ((nari && r == 0) || (!nari && r == 2)) continue;
        // Each form is tested by itself, since promotion changes the attack: a promoted silver
        // loses its backward diagonals, so one form may give check and the other not.
        if (!ReachesAfter(code | (nari ? NARI_BIT : 0), pos, t, king)) continue;
        MOVE_TE m = g_ZeroMove;
        SetMoveTe(&m, i, t, nari);
        AddMove(m, list, &count, bits, player, 0);
      }
    }
  }
  return count;
}

// Adds riskier checks at plies 0 to 3 with more than one unit of depth left: moves near the king
// by a piece that blocks an own line, and at ply 1 direct checks without regard to how well the
// destination is covered.
int SyoThink::MoveCreate_OuteDamage(MOVE_TE* list, uint32_t* bits, int player, float depth) {
  if (ply > 3 || depth <= 1.0f) return 0;
  const int king = komaPos[ouIndex[!player] & 0x3F];
  if (!Uty_IsBanIn(king)) return 0;
  int count = 0;
  unsigned char dest[64];
  // Discovered checks: a piece standing alone between one of the side's lines and the king.
  for (int i = 3; i <= 40; ++i) {
    const int sq = komaPos[i];
    const int code = komaType[i] & 0x3F;
    if (!Uty_IsBanIn(sq) || Owner(code) != player) continue;
    bool opens = false;
    for (int k = 0; k < kikiNum[player][sq] && !opens; ++k) {
      const int rsq = kikiPos[player][sq][k];
      const int rcode = kikiType[player][sq][k];
      if (!Uty_IsBanIn(rsq) || ban[rsq] != rcode || !IsRanging(rcode)) continue;
      const int dr = (king >> 4) - (rsq >> 4), dc = (king & 0x0F) - (rsq & 0x0F);
      // The line piece and the king must share a row, column or diagonal. This also guarantees
      // that the walk below arrives exactly at the king.
      if (dr != 0 && dc != 0 && Abs(dr) != Abs(dc)) continue;
      const int d = Sign(dc) + 16 * Sign(dr);
      if (StepAttack(rcode, d) != 2) continue;
      bool between = false, clear = true;
      // With a rook on 0x85, a silver on 0x55 and the king on 0x25, the walk goes by -16, finds
      // the silver in between and needs 0x75, 0x65, 0x45 and 0x35 empty. A second piece on the way
      // would keep the line shut.
      for (int q = rsq + d; q != king; q += d) {
        if (q == sq) {
          between = true;
        } else if (ban[q & 0xFF] != 0) {
          clear = false;
          break;
        }
      }
      opens = between && clear;
    }
    if (!opens) continue;
    const int n = MoveGenerater(code, sq, dest);
    for (int k = 0; k < n; ++k) {
      if (IsNear(dest[k], king, 2)) set_move_te(sq, dest[k], list, &count, bits, player, 0);
    }
  }
  // At ply 1 with a full hand, direct checks by board moves too.
  if (ply == 1) {
    int held = 0;
    // Pawns are left out of the count: three pieces from lance to rook are needed.
    for (int kind = KYO; kind <= HI; ++kind) held += ban[0xD0 | kind | (player ? UPPER_BIT : 0)];
    if (held > 2) {
      for (int i = 3; i <= 40; ++i) {
        const int sq = komaPos[i];
        const int code = komaType[i] & 0x3F;
        if (!Uty_IsBanIn(sq) || Owner(code) != player) continue;
        const int n = MoveGenerater(code, sq, dest);
        for (int k = 0; k < n; ++k) {
          const int t = dest[k];
          const int r = IsNari2(code, sq, t);
          for (int nari = 0; nari <= 1; ++nari) {
            if ((nari && r == 0) || (!nari && r == 2)) continue;
            if (!ReachesAfter(code | (nari ? NARI_BIT : 0), sq, t, king)) continue;
            MOVE_TE m = g_ZeroMove;
            SetMoveTe(&m, i, t, nari);
            AddMove(m, list, &count, bits, player, 0);
          }
        }
      }
    }
  }
  return count;
}

// Deals with lines in two ways: pawns are dropped on squares crossed by an enemy line in the
// side's own four rows, and own pawns standing on an own piece's line move on.
int SyoThink::MoveCreate_KikiCut(MOVE_TE* list, uint32_t* bits, int player) {
  int count = 0;
  const int pawn = FU | (player ? UPPER_BIT : 0);
  if (HandHas(this, player, FU)) {
    const int rowLow = player == 0 ? 7 : 2, rowHigh = player == 0 ? 10 : 5;
    for (int row = rowLow; row <= rowHigh; ++row) {
      for (int col = 1; col <= 9; ++col) {
        const int q = row * 16 + col;
        if (ban[q] != 0) continue;
        bool cut = false;
        for (int k = 0; k < kikiNum[!player][q] && !cut; ++k)
          cut = IsRanging(kikiType[!player][q][k]);
        if (cut) AddDrop(this, FU, q, list, &count, bits, player);
      }
    }
  }
  unsigned char dest[64];
  for (int i = 23; i <= 40; ++i) {
    const int sq = komaPos[i];
    if (!Uty_IsBanIn(sq) || (komaType[i] & 0x3F) != pawn) continue;
    bool opens = false;
    for (int k = 0; k < kikiNum[player][sq] && !opens; ++k) {
      const int from = kikiPos[player][sq][k];
      // The attack entry must still match the piece on the board before the pawn counts as
      // standing on its line.
      opens = IsRanging(kikiType[player][sq][k]) && Uty_IsBanIn(from) &&
              ban[from] == kikiType[player][sq][k];
    }
    if (!opens) continue;
    const int n = MoveGenerater(pawn, sq, dest);
    for (int k = 0; k < n; ++k)
      AddCapturePromotingFirst(this, sq, dest[k], list, &count, bits, player);
  }
  return count;
}

namespace {

// Whether the remaining-move generator's buckets would take a candidate of these flags: the
// kiki's marked squares and the pawn in front of a piece always; a move to an attacked square
// for a capture, a drop near the king or a piece it bears on; any other for any purpose.
bool TakenByABucket(uint32_t f) {
  // This must agree with the bucket tests in MoveCreate_Etc. A flag given a bucket there but not
  // listed here would have its candidates skipped, and drops below ply 1 would not even be
  // collected.
  if (f & 0x804) return true;
  if (f & 0x01) return (f & (0x008 | 0x100 | 0x010)) != 0;
  return (f & (0x020 | 0x010 | 0x008 | 0x400 | 0x080 | 0x100 | 0x200 | 0x040)) != 0;
}

}  // namespace

// Collects what the earlier stages left over. Each move gets a score, purpose flags and its two
// CheckKiki bytes in etcWork; buckets then pick a few per purpose, and at plies 0 and 1 the
// remainder follows by score. `cap` limits the moves added by this call alone.
int SyoThink::MoveCreate_Etc(MOVE_TE* list, uint32_t* bits, int player, int cap, float depth) {
  if (cap <= 0) return 0;
  const int enemy = !player;
  const int enemyKing = komaPos[ouIndex[enemy] & 0x3F];
  const int phase = Progress_GetValue();
  // The enemy piece most worth a second attacker: attacked, defended once, of highest kind.
  int targetSq = 0, targetKind = 0;
  for (int i = 1; i <= 22; ++i) {
    const int sq = komaPos[i];
    if (!Uty_IsBanIn(sq) || Owner(komaType[i]) != enemy) continue;
    if (kikiNum[player][sq] == 0 || kikiNum[enemy][sq] != 1) continue;
    // Only a higher kind replaces the target, so among equal kinds the piece with the lowest
    // number is kept.
    if (Kind(komaType[i]) > targetKind) {
      targetKind = Kind(komaType[i]);
      targetSq = sq;
    }
  }
  // 0 stands for no target or no king; it matches no real square, as those begin at 0x21.
  const unsigned char squares[2] = {
      static_cast<unsigned char>(targetSq),
      static_cast<unsigned char>(Uty_IsBanIn(enemyKing) ? enemyKing : 0)};

  int nc = 0;
  auto addScored = [&](const MOVE_TE& m, int score, uint32_t flags, int kiki) {
    if (score > 65535) score = 65535;
    ETC_CANDIDATE& c = etcWork[nc++];
    c.move = m;
    c.score = score;
    c.kiki = kiki;
    c.flags = flags;
    c.done = 0;
  };
  auto addCandidate = [&](const MOVE_TE& m, int score, uint32_t flags) {
    if (nc >= MOVE_LIST_MAX) return;
    const int kiki = CheckKiki(m, enemy, &flags, squares);
    addScored(m, score, flags, kiki);
  };

  unsigned char dest[64];
  for (int i = 1; i <= 40; ++i) {
    const int from = komaPos[i];
    const int code = komaType[i] & 0x3F;
    if (!Uty_IsBanIn(from) || Owner(code) != player) continue;
    const int n = MoveGenerater(code, from, dest);
    for (int k = 0; k < n; ++k) {
      const int t = dest[k];
      const int r = IsNari2(code, from, t);
      for (int nari = 0; nari <= 1; ++nari) {
        if ((nari && r == 0) || (!nari && r == 2)) continue;
        if (IsMovedBit(bits, i, t, nari)) continue;
        MOVE_TE m = g_ZeroMove;
        SetMoveTe(&m, i, t, nari);
        const int after = code | (nari ? NARI_BIT : 0);
        // 30000 is the neutral score: gains lift a move above it and likely losses push it below,
        // which the test for the placement gain relies on.
        int score = 30000;
        uint32_t flags = 0;
        if (m.capType != 0 && m.capType != 0xFF) {
          score += Kind(m.capType) == OU ? 4000 : s_KomaChangeValue[m.capType & 0x1F];
          flags |= 0x08;
        }
        if (kikiNum[enemy][from] > 0) {
          // What the opponent would win by capturing the piece where it stands is credited to a
          // move that takes it away.
          const int threat = Battle_Light(from, enemy);
          if (threat > 0) {
            score += threat;
            flags |= 0x40;
          }
        }
        if (kikiNum[enemy][t] > 0) {
          score += BattleLightValue(t, after);
          flags |= 0x01;
        }
        if (score >= 0 && (score >= 30000 || depth > 1.0f) && phase > 50) {
          // The product is formed before the division to keep precision: a piece value of 500, a
          // table difference of 4 and phase 100 give 500 * 4 * 100 / 400 = 500. Only improvements
          // count; a worse placement costs nothing here.
          const int gain =
              s_KomaValue[Kind(code)] *
              (TableValue_GetTable(after, t, player) - TableValue_GetTable(code, from, player)) *
              phase / 400;
          if (gain > 0) {
            score += gain;
            flags |= 0x200;
          }
        }
        if (nari) {
          score += s_KomaNariValue[Kind(code)];
          flags |= 0x400;
        }
        addCandidate(m, score, flags);
      }
    }
  }
  // Drops, once per kind in hand.
  for (int kind = FU; kind <= HI; ++kind) {
    if (!HandHas(this, player, kind)) continue;
    const int code = kind | (player ? UPPER_BIT : 0);
    const int first = DropIndex(this, code);
    if (first == 0) continue;
    const int ahead = player == 0 ? -16 : 16;
    // Prepared once per kind, this replaces a CheckKiki call for each empty square.
    DropSight(komaType[first], enemy, squares, &dropSight);
    MOVE_TE drop = g_ZeroMove;
    // A file that already holds one of the side's pawns takes no pawn drop: asked once a file.
    bool twoPawns[16] = {};
    if (kind == FU)
      for (int col = 1; col <= 9; ++col) twoPawns[col] = IsNifu(code, 0x20 | col) != 0;
    for (int q = 0x21; q <= 0xA9; ++q) {
      if (!Uty_IsBanIn(q) || ban[q] != 0 || twoPawns[q & 0x0F] || IsMovedBit(bits, first, q, 0))
        continue;
      int score = 30000;
      uint32_t flags = dropSight.flags[q];
      if (kikiNum[enemy][q] > 0) {
        flags |= 0x01;
        score += BattleLightValue(q, code);
      }
      if (kind == FU) {
        // A defended pawn dropped in front of an enemy piece of some worth attacks it at once.
        const int front = q + ahead;
        const int occ = Uty_IsBanIn(front) ? ban[front] : 0;
        if (occ != 0 && Kind(occ) != ISHI && Owner(occ) == enemy && Kind(occ) >= KYO &&
            Kind(occ) != OU && kikiNum[player][q] > 0) {
          flags |= 0x004;
        }
      }
      if ((kind == KAKU || kind == HI) && IsEnemyArea(player, q, 0) && kikiNum[enemy][q] == 0) {
        score += 260;
        flags |= 0x080;
      }
      if ((kind == GIN || kind == KIN) && Uty_IsBanIn(enemyKing) && IsNear(q, enemyKing, 2)) {
        // The bonus grows with the phase value: at phase 100 it adds 1300.
        score += 13 * phase;
        flags |= 0x100;
      }
      // Below ply 1 only the buckets take moves: a drop that none would take is not worth the
      // legality test.
      if (ply > 1 && !TakenByABucket(flags)) continue;
      if (!IsPut(code, q) || nc >= MOVE_LIST_MAX) continue;
      // Drops of one kind differ only by the square: every one lands on an empty square.
      if (drop.index == 0) SetMoveTe(&drop, first, q, 0);
      MOVE_TE m = drop;
      m.to = static_cast<unsigned char>(q);
      const int low = dropSight.low[q] > 255 ? 255 : dropSight.low[q];
      const int high = dropSight.high[q] > 255 ? 255 : dropSight.high[q];
      addScored(m, score, flags, high * 256 + low);
    }
  }

  // Buckets: the few best of each purpose.
  ETC_WORK buckets[12];
  for (ETC_WORK& b : buckets) {
    b.count = 0;
    for (int k = 0; k < 4; ++k) {
      // -1 marks a free place, and its score lies so low that regist can put any real candidate
      // there.
      b.candidate[k] = -1;
      b.score[k] = -1000000;
    }
  }
  int count = 0;
  for (int c = 0; c < nc; ++c) {
    ETC_CANDIDATE& e = etcWork[c];
    const uint32_t f = e.flags;
    if (!TakenByABucket(f)) continue;
    const int low = e.kiki & 0xFF, high = (e.kiki >> 8) & 0xFF;
    // This bucket does not claim the candidate, which may enter another one too; the bit set still
    // lets the move out only once.
    if (f & 0x800) regist(low, &buckets[11], c, 2);
    if (f & 0x004) {
      // A pawn in front of a piece skips the buckets and goes out ahead of them. It is marked done
      // even when the cap leaves no room for it.
      e.done = 1;
      if (count < cap) AddMove(e.move, list, &count, bits, player, 0);
      continue;
    }
    bool taken = false;
    if (!(f & 0x01)) {
      // The first bucket that accepts the candidate keeps it; a refusal passes it on. A capture
      // with promotion on an unattacked square, for instance, can fall from bucket 2 to bucket 3.
      if (!taken && (f & 0x020)) taken = regist(high, &buckets[0], c, 3);
      if (!taken && (f & 0x010)) taken = regist(low, &buckets[1], c, 3);
      if (!taken && (f & 0x008)) taken = regist(e.score, &buckets[2], c, 3);
      if (!taken && (f & 0x400)) taken = regist(e.score, &buckets[3], c, 2);
      if (!taken && (f & 0x080)) taken = regist(e.score, &buckets[4], c, 2);
      if (!taken && (f & 0x100)) taken = regist(e.score, &buckets[5], c, 2);
      if (!taken && (f & 0x200)) taken = regist(e.score, &buckets[6], c, 2);
      if (!taken && (f & 0x040)) taken = regist(e.score, &buckets[7], c, 2);
    } else {
      // A board piece counts among the attackers of its destination, so it needs a second one to
      // be covered; a dropped piece needs just one.
      const int covered = kikiNum[player][e.move.to] > (Uty_IsBanIn(e.move.from) ? 1 : 0) ? 1 : 0;
      if (!taken && (f & 0x008)) taken = regist(e.score, &buckets[8], c, 2);
      if (!taken && (f & 0x100)) taken = regist(e.score + covered, &buckets[9], c, 2);
      if (!taken && (f & 0x010)) taken = regist(low + covered, &buckets[10], c, 3);
    }
  }
  // Bucket order is output order, so purposes with a low number come first when the cap is tight.
  // With the sizes used above, the buckets hold at most 28 places.
  for (int b = 0; b < 12 && count < cap; ++b) {
    for (int k = 0; k < 4 && count < cap; ++k) {
      const int c = buckets[b].candidate[k];
      if (c < 0) continue;
      etcWork[c].done = 1;
      AddMove(etcWork[c].move, list, &count, bits, player, 0);
    }
  }
  // Near the root everything else follows, best score first, up to the cap.
  if (ply <= 1) {
    while (count < cap) {
      int pick = -1;
      for (int c = 0; c < nc; ++c) {
        if (etcWork[c].done) continue;
        if (pick < 0 || etcWork[c].score > etcWork[pick].score) pick = c;
      }
      if (pick < 0) break;
      // Marking the pick before AddMove makes the loop end even if the move is refused as already
      // produced.
      etcWork[pick].done = 1;
      AddMove(etcWork[pick].move, list, &count, bits, player, 0);
    }
  }
  return count;
}

// The order of calls is the order in which the search tries moves, and the shared bit set gives a
// move to the earliest stage that finds it. The first three stages run whatever the cap. Since the
// cap is tested between stages, one of them can carry n past it, so the list needs spare room;
// only the last stage is told how much is left.
int SyoThink::MoveCreate_All(MOVE_TE* list, uint32_t* bits, int player, int cap, float depth) {
  int n = MoveCreate_HashBest(list, bits, player);
  n += MoveCreate_Null(list + n, bits);
  n += MoveCreate_BeforeGet(list + n, bits, player);
  if (n < cap) n += MoveCreate_HashBestN(list + n, bits, player, 5);
  if (n < cap) n += MoveCreate_AbsGet(list + n, bits, player);
  if (n < cap) n += MoveCreate_ForceMove(list + n, bits, player);
  if (n < cap) n += MoveCreate_BigGetEscape(list + n, bits, player, depth);
  if (n < cap) n += MoveCreate_Tesuzi(list + n, bits, player);
  if (n < cap) n += MoveCreate_Attack(list + n, bits, player);
  if (n < cap) n += MoveCreate_Defence(list + n, bits, player);
  if (n < cap) n += MoveCreate_OuteNoDamage(list + n, bits, player, depth);
  if (n < cap) n += MoveCreate_OuteDamage(list + n, bits, player, depth);
  if (n < cap) n += MoveCreate_KikiCut(list + n, bits, player);
  if (n < cap) n += MoveCreate_Etc(list + n, bits, player, cap - n, depth);
  return n;
}
