// Realization probability: what kind of move this is (feature bits read from the attack maps
// before the move is made) and how much of the remaining depth it costs.

#include <cstdlib>
#include <cstring>

#include "engine/eval/EvalTables.h"
#include "engine/search/SyoThink.h"

namespace {

constexpr uint32_t Bit(int n) { return 1u << n; }
// Drops the promotion and owner bits, so a promoted piece compares as its base piece.
inline int Kind(int code) { return code & 0x0F; }
inline int Owner(int code) { return (code >> 5) & 1; }
inline int Row(int sq) { return (sq >> 4) & 0x0F; }
inline int Col(int sq) { return sq & 0x0F; }
inline int ColDist(int a, int b) { return std::abs(Col(a) - Col(b)); }
// Within n of a king that stands on the board.
inline bool NearKing(int sq, int king, int n) {
  return Uty_IsBanIn(king) && SyoBan::IsNear(sq, king, n);
}

}  // namespace

// Reads the board and attack maps as they stand, so it must run before the move is made. With
// withAttacks zero, the bits that come from Prob_CheckKiki (6, 9, 15 and 20) stay clear.
uint32_t SyoThink::Prob_GetFlag(const MOVE_TE& move, int prevTo, int withAttacks) const {
  if (move.from == NULL_POS && move.to == NULL_POS) return 0;
  const int t = move.type;
  const int kind = Kind(t);
  const int m = Owner(t), o = 1 - m;
  const int from = move.from, to = move.to;
  const bool drop = !Uty_IsBanIn(from);
  const int ownKing = komaPos[ouIndex[m] & 0x3F];
  const int enemyKing = komaPos[ouIndex[o] & 0x3F];

  // The low five bits carry the piece and its promotion; the owner bit is masked off because bit 5
  // marks a capture here.
  uint32_t f = t & 0x1F;
  if (drop) f |= Bit(11);
  if (move.nari) f |= Bit(10);
  if (ban[to] != 0) {
    f |= Bit(5);
    if (to == prevTo) f |= Bit(13);
  }
  if (!drop && kikiNum[o][from] > 0) {
    f |= Bit(8);
    if (!(f & Bit(13)))
      for (int k = 0; k < kikiNum[o][from]; ++k)
        if (kikiPos[o][from][k] == prevTo) {
          f |= Bit(13);  // running from the piece that has just moved
          break;
        }
  }
  // Bit 12 means the destination is unattacked, or is supported and the mover's kind is lower than
  // that of the first listed attacker. A board move needs two own attacks there, since one is the
  // mover's; a drop needs one. Testing for zero first ensures that entry 0 exists.
  if (kikiNum[o][to] == 0 ||
      ((kikiNum[m][to] > 1 || (drop && kikiNum[m][to] == 1)) && kind < Kind(kikiType[o][to][0])))
    f |= Bit(12);

  if (kind != OU) {
    if (NearKing(to, enemyKing, 2)) f |= Bit(17);
    if (NearKing(to, ownKing, 2)) f |= Bit(18);
    if (!(f & (Bit(17) | Bit(18)))) {
      bool far = false;
      if (drop) {
        if (kind == KYO)
          far = Uty_IsBanIn(enemyKing) && ColDist(to, enemyKing) > 4;
        else if (kind != FU && kind != KAKU && kind != HI)
          far = !NearKing(to, enemyKing, 5) && !NearKing(to, ownKing, 4);
      } else {
        // Only columns count: with the enemy king on column 5, going from column 4 to column 2
        // widens the distance from 1 to 3 and sets bit 14.
        if (Uty_IsBanIn(enemyKing) && ColDist(enemyKing, from) < ColDist(enemyKing, to)) far = true;
        if ((kind == KEI || kind == GIN || kind == KIN) && Uty_IsBanIn(ownKing) &&
            Uty_IsBanIn(enemyKing) && ColDist(ownKing, from) < ColDist(enemyKing, to))
          far = true;
      }
      if (far) f |= Bit(14);
    }
  }

  if (drop && kind == FU) {
    const int front = (to + (m == 0 ? -16 : 16)) & 0xFF;
    bool rookFile = false;
    for (int i = 3; i <= 4; ++i)
      if (Owner(komaType[i]) == m && Uty_IsBanIn(komaPos[i]) && Col(komaPos[i]) == Col(to))
        rookFile = true;
    if (rookFile) {
      if (ban[front] != 0 || (kikiNum[m][to] >= kikiNum[o][to] && IsNari(t, to, front) != 0))
        f |= Bit(21);
    } else {
      const int c = ban[front];
      // With no own rook on the file, bit 22 marks an unsupported pawn dropped into an attack,
      // directly in front of an enemy piece of kind KIN or higher.
      if (kikiNum[o][to] > 0 && kikiNum[m][to] == 0 && c != 0 && Kind(c) != ISHI && Owner(c) == o &&
          Kind(c) >= KIN)
        f |= Bit(22);
    }
  }

  if (!drop)
    for (int k = 0; k < kikiNum[m][from]; ++k) {
      const int c = kikiType[m][from][k];
      // A promoted lance no longer slides, so KYO is compared with the promotion bit kept; bishop
      // and rook count either way.
      const bool slider = (c & 0x1F) == KYO || Kind(c) == KAKU || Kind(c) == HI;
      const int p = kikiPos[m][from][k];
      if (slider && (m == 0 ? p > from : p < from)) {
        f |= Bit(19);
        break;
      }
    }

  if (withAttacks) {
    unsigned char squares[64];
    const int n = KikiGeneraterLight(t, to, squares);
    for (int k = 0; k < n; ++k) f |= Prob_CheckKiki(m, squares[k], t, drop);
  }
  return f;
}

uint32_t SyoThink::Prob_CheckKiki(int player, int q, int code, int isDrop) const {
  const int m = player & 1, o = 1 - m;
  const int piece = ban[q & 0xFF];
  if (piece == 0 || piece == 0xFF || Kind(piece) == ISHI) return 0;
  uint32_t f = 0;
  if (Owner(piece) == o) {
    if (Kind(piece) == OU) f |= Bit(15);
    if (Kind(piece) == KAKU || Kind(piece) == HI) f |= Bit(20);
    // Unlike bit 12, an equal kind is enough here.
    if (kikiNum[o][q] == 0 ||
        ((kikiNum[m][q] > 1 || (kikiNum[m][q] == 1 && isDrop)) && Kind(code) <= Kind(piece)))
      f |= Bit(6);
  } else if (kikiNum[o][q] > 0) {
    f |= Bit(9);
  }
  return f;
}

// The first matching rule wins, so their order matters: a capture with bit 12 set takes rule 1
// even when it also gives check.
float SyoThink::Prob_GetValue(uint32_t flags, const MOVE_TE& move, int /*batch*/) {
  const int c = Kind(move.capType);
  const int k = Kind(move.type);
  auto has = [flags](int n) { return (flags & Bit(n)) != 0; };
  const bool safe = has(12);
  int p, rule;
  if (safe && has(5)) {
    rule = 1;
    // Retaking a piece of kind 2 gives 79 + 2 = 81; without bit 12 the same capture falls through
    // to rule 6 and gives 71.
    p = has(13) ? 79 + c : has(15) ? 53 : has(16) ? 55 : 55 + c;
  } else if (safe && has(15)) {
    rule = 2;
    p = 75;
  } else if (safe && has(10) && k >= FU && k <= HI) {
    rule = 3;
    p = k <= KEI ? 56 : k <= KIN ? 53 : 59;
  } else if (safe && !has(10) && (has(7) || has(20))) {
    rule = 4;
    p = 60;
  } else if (safe && has(8) && k >= GIN) {
    rule = 5;
    p = 56 + k;
  } else if (has(13)) {
    rule = 6;
    p = 69 + c;
  } else if (has(21) || has(15)) {
    rule = 7;
    p = 70;
  } else {
    rule = 8;
    // The adjustments keep p between 50 - 2 = 48 and 53 + 2 + 7 = 62.
    p = has(9) ? 53 : 50;
    if (has(7)) p += 2;
    if (has(19)) p += 7;
    if (has(14)) p -= 2;
    if (p >= 100) p = 99;
  }
  ++prob_cnt[rule];
  return g_log2[p];
}

void SyoThink::Prob_LogInit() { std::memset(prob_cnt, 0, sizeof(prob_cnt)); }
