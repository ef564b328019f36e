// Material, the king-relative piece-square sums, the capture threat and the leaf value, and the
// opening-plan term: the parts of the evaluation kept in step by every make and unmake.

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/eval/EvalTables.h"
#include "engine/search/SyoThink.h"

namespace {

inline int Kind(int code) { return code & 0x0F; }
inline int Owner(int code) { return (code >> 5) & 1; }
inline int Row(int sq) { return (sq >> 4) & 0x0F; }
inline int Col(int sq) { return sq & 0x0F; }
inline bool IsStone(int code) { return Kind(code) == ISHI; }
inline bool IsNullMove(const MOVE_TE& m) { return m.from == NULL_POS && m.to == NULL_POS; }
inline bool IsDrop(const MOVE_TE& m) { return !Uty_IsBanIn(m.from); }
inline int CodeAfter(const MOVE_TE& m) { return m.nari ? (m.type | NARI_BIT) : m.type; }

// Worth of a piece held in hand: its unpromoted board worth plus the hand bonus. Stones and
// kings earn no bonus (a stone is worth nothing anywhere).
inline int HandWorth(int code) {
  int kind = Kind(code);
  if (kind > OU) return 0;
  return s_KomaValue[kind] + s_KomaHandValue[kind];
}
inline int BoardWorth(int code) { return IsStone(code) ? 0 : s_KomaValue[code & 0x1F]; }

// Percentage of the table entry at a piece's offset from king X; an absent king (not on a
// board square) reads neutral.
int Lookup(const unsigned char (&table)[17][16], int sq, int king, int side) {
  if (!Uty_IsBanIn(king)) return 100;
  int col = std::abs(Col(sq) - Col(king));
  int row = side == 0 ? Row(sq) - Row(king) + 8 : Row(king) - Row(sq) + 8;
  return table[row][col];
}

}  // namespace

uint64_t SyoThink::PiecesOnBoard(const SyoBan& b, int owner) {
#if defined(__SSE2__)
  // Sixteen pieces at a time: a board square lies in 0x21-0xA9 with its column in 1-9. The
  // arrays hold 64 entries, so the last load (pieces 33-48) stays inside them.
  uint64_t bits = 0;
  const __m128i zero = _mm_setzero_si128();
  const __m128i side = _mm_set1_epi8(static_cast<char>(owner ? UPPER_BIT : 0));
  for (int c = 0; c < 3; ++c) {
    const __m128i pos = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b.komaPos + 1 + 16 * c));
    const __m128i type = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b.komaType + 1 + 16 * c));
    const __m128i span =
        _mm_subs_epu8(_mm_sub_epi8(pos, _mm_set1_epi8(0x21)), _mm_set1_epi8(char(0x88)));
    const __m128i col = _mm_sub_epi8(_mm_and_si128(pos, _mm_set1_epi8(0x0F)), _mm_set1_epi8(1));
    const __m128i cols = _mm_subs_epu8(col, _mm_set1_epi8(8));
    const __m128i mine = _mm_cmpeq_epi8(_mm_and_si128(type, _mm_set1_epi8(UPPER_BIT)), side);
    const __m128i in =
        _mm_and_si128(mine, _mm_and_si128(_mm_cmpeq_epi8(span, zero), _mm_cmpeq_epi8(cols, zero)));
    bits |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(in))) << (16 * c);
  }
  return bits & ((uint64_t{1} << 40) - 1);
#else
  uint64_t bits = 0;
  for (int i = 1; i <= 40; ++i)
    if (Owner(b.komaType[i]) == owner && Uty_IsBanIn(b.komaPos[i])) bits |= uint64_t{1} << (i - 1);
  return bits;
#endif
}

void SyoThink::SetFallStyle(int style) { fallStyle = style < -1 ? -1 : style > 9 ? 9 : style; }

void SyoThink::ValueInit() {
  std::memset(ouPosRoot, 0, sizeof(ouPosRoot));
  std::memset(ouPosNow, 0, sizeof(ouPosNow));
  std::memset(tableValueLow, 0, sizeof(tableValueLow));
  std::memset(tableValueHigh, 0, sizeof(tableValueHigh));
  std::memset(safeValue, 0, sizeof(safeValue));
  std::memset(safeValueStack, 0, sizeof(safeValueStack));
  std::memset(firstValueStack, 0, sizeof(firstValueStack));
  safeValueStackCount = 0;
  std::memset(komaValue, 0, sizeof(komaValue));
  std::memset(firstValue, 0, sizeof(firstValue));
  std::memset(fallValue, 0, sizeof(fallValue));
  std::memset(prob_cnt, 0, sizeof(prob_cnt));
  progressLevel = 0;
}

int SyoThink::Value_Create() {
  KomaValue_Reset();
  TableValue_Reset();
  SafeValue_Reset();
  First_Reset();
  FallTable_Reset();
  return 0;
}

// --- material ---

void SyoThink::KomaValue_Reset() {
  komaValue[0] = komaValue[1] = 0;
  for (int i = 1; i <= 40; ++i) {
    int code = komaType[i];
    // Pieces the set-up left out sit at KOMA_POS_NONE with the owner bit clear: they count
    // as player 0's hand, the same constant in every position of a search.
    komaValue[Owner(code)] += Uty_IsBanIn(komaPos[i]) ? BoardWorth(code) : HandWorth(code);
  }
}

void SyoThink::KomaValue_Move(const MOVE_TE& move) {
  SafeValue_StackPush();
  int* saved = tableValueStack[safeValueStackCount - 1];
  saved[0] = tableValueLow[0];
  saved[1] = tableValueLow[1];
  saved[2] = tableValueHigh[0];
  saved[3] = tableValueHigh[1];
  if (IsNullMove(move)) {
    First_Check(move);
    return;
  }
  const int m = Owner(move.type);
  const int after = CodeAfter(move);
  if (!IsStone(move.type)) {
    komaValue[m] -= IsDrop(move) ? HandWorth(move.type) : BoardWorth(move.type);
    komaValue[m] += BoardWorth(after);
  }
  Safe_ReCalcCheck(move.from, move.to, after);
  if (move.capType != 0) {
    if (!IsStone(move.capType)) {
      komaValue[1 - m] -= BoardWorth(move.capType);
      komaValue[m] += HandWorth(move.capType);
    }
    Safe_ReCalcCheck(move.to, move.to, move.capType);
    // A king taken off the board leaves its side nothing to keep safe.
    if (Kind(move.capType) == OU) safeValue[1 - m] = 0;
  }
  TableValue_Move(move);
  First_Check(move);
}

void SyoThink::KomaValue_ReMove(const MOVE_TE& move) {
  if (!IsNullMove(move)) {
    const int m = Owner(move.type);
    if (!IsStone(move.type)) {
      komaValue[m] -= BoardWorth(CodeAfter(move));
      komaValue[m] += IsDrop(move) ? HandWorth(move.type) : BoardWorth(move.type);
    }
    if (move.capType != 0 && !IsStone(move.capType)) {
      komaValue[1 - m] += BoardWorth(move.capType);
      komaValue[m] -= HandWorth(move.capType);
    }
    if (Kind(move.type) == OU || safeValueStackCount <= 0) {
      TableValue_ReMove(move);
    } else {
      // The king squares are as they were at the make, so every share taken back is the share
      // that was added: the sums before the move are the saved ones.
      const int* saved = tableValueStack[safeValueStackCount - 1];
      tableValueLow[0] = saved[0];
      tableValueLow[1] = saved[1];
      tableValueHigh[0] = saved[2];
      tableValueHigh[1] = saved[3];
    }
  }
  SafeValue_StackPop();
  // In the opening the shapes come back from the stack. Recomputing them here would give the
  // position another value than it had before the move whenever an earlier move on the line (a
  // silver's, say) changed the attacks without recomputing them; a position must score the
  // same on the way back.
  if (progressLevel >= 30)
    First_Check(move);
  else
    First_Restore();
}

// --- piece-square sums ---

int SyoThink::TableValue_GetTable(int code, int sq, int side) const {
  const int kind = Kind(code);
  const bool low = kind <= KEI;
  const int own = low ? ouPosRoot[side & 1] : ouPosNow[side & 1];
  const int enemy = low ? ouPosRoot[1 - (side & 1)] : ouPosNow[1 - (side & 1)];
  if (kind >= KAKU) {
    // Bishops and rooks count only against the enemy king; with none there they count nothing.
    if (!Uty_IsBanIn(enemy)) return 100;
    return Lookup(s_AttackTable, sq, enemy, side & 1) + 50;
  }
  int defence = Lookup(s_DefenceTable, sq, own, side & 1);
  int attack = Lookup(s_AttackTable, sq, enemy, side & 1);
  return defence > attack ? defence : attack;
}

namespace {
// One piece's share of its side's sum; bishops and rooks earn only the positive part.
inline int TableShare(int code, int percent) {
  int r = percent - 100;
  if (Kind(code) >= KAKU && r < 0) return 0;
  return r * s_KomaValue[code & 0x1F] / 100;
}
}  // namespace

void SyoThink::TableValue_Add(int code, int sq) {
  if (!Uty_IsBanIn(sq) || IsStone(code) || code == 0) return;
  const int s = Owner(code);
  const int v = TableShare(code, TableValue_GetTable(code, sq, s));
  (Kind(code) <= KEI ? tableValueLow : tableValueHigh)[s] += v;
}

void SyoThink::TableValue_Pull(int code, int sq) {
  if (!Uty_IsBanIn(sq) || IsStone(code) || code == 0) return;
  const int s = Owner(code);
  const int v = TableShare(code, TableValue_GetTable(code, sq, s));
  (Kind(code) <= KEI ? tableValueLow : tableValueHigh)[s] -= v;
}

void SyoThink::TableValue_ReCalc(int king0, int king1) {
  ouPosNow[0] = static_cast<unsigned char>(king0);
  ouPosNow[1] = static_cast<unsigned char>(king1);
  tableValueHigh[0] = tableValueHigh[1] = 0;
  for (int i = 3; i <= 14; ++i) TableValue_Add(komaType[i], komaPos[i]);
}

void SyoThink::TableValue_Reset() {
  for (int p = 0; p < 2; ++p) ouPosRoot[p] = ouPosNow[p] = komaPos[ouIndex[p] & 0x3F];
  tableValueLow[0] = tableValueLow[1] = 0;
  for (int i = 15; i <= 40; ++i) TableValue_Add(komaType[i], komaPos[i]);
  TableValue_ReCalc(ouPosNow[0], ouPosNow[1]);
}

void SyoThink::TableValue_Move(const MOVE_TE& move) {
  if (IsNullMove(move)) return;
  if (move.capType != 0) TableValue_Pull(move.capType, move.to);
  if (Kind(move.type) == OU) {
    ouPosNow[Owner(move.type)] = move.to;
    TableValue_ReCalc(ouPosNow[0], ouPosNow[1]);
    return;
  }
  TableValue_Pull(move.type, move.from);
  TableValue_Add(CodeAfter(move), move.to);
}

void SyoThink::TableValue_ReMove(const MOVE_TE& move) {
  if (IsNullMove(move)) return;
  if (Kind(move.type) == OU) {
    if (move.capType != 0) TableValue_Add(move.capType, move.to);
    ouPosNow[Owner(move.type)] = move.from;
    TableValue_ReCalc(ouPosNow[0], ouPosNow[1]);
    return;
  }
  TableValue_Add(move.type, move.from);
  TableValue_Pull(CodeAfter(move), move.to);
  if (move.capType != 0) TableValue_Add(move.capType, move.to);
}

int SyoThink::TableValue_GetNodeValue(int side) const {
  const int p = progressLevel;
  const int sum = tableValueLow[0] - tableValueLow[1] + tableValueHigh[0] - tableValueHigh[1] +
                  safeValue[0] - safeValue[1];
  return p * sum / 100 + (100 - p) * firstValue[1 - (side & 1)] / 100;
}

// --- capture threat and leaf value ---

int SyoThink::Battle_Light(int sq, int side) const {
  const int s = side & 1;
  const int target = ban[sq] & 0x1F;
  if (kikiNum[1 - s][sq] == 0) return s_KomaChangeValue[target];
  int smallest = 0xFF;
  for (int k = 0; k < kikiNum[s][sq]; ++k)
    if (kikiType[s][sq][k] < smallest) smallest = kikiType[s][sq][k];
  if (smallest == 0xFF) return s_KomaChangeValue[target];
  return s_KomaChangeValue[target] - s_KomaChangeValue[smallest & 0x1F];
}

int SyoThink::BattleValueLight(int side) const {
  const int s = side & 1;
  const int o = 1 - s;
  int best = 0;
  int bestCode = 0;
  int bestSq = 0;
  // The opponent's pieces on the board, in the order of their indices.
  for (uint64_t pieces = PiecesOnBoard(*this, o); pieces != 0; pieces &= pieces - 1) {
    const int i = std::countr_zero(pieces) + 1;
    const int sq = komaPos[i];
    const int code = komaType[i];
    if (kikiNum[s][sq] == 0) continue;
    int gain;
    if (kikiNum[o][sq] == 0)
      gain = s_KomaChangeValue[code & 0x1F];
    else if ((code & 0x1F) == FU)
      continue;  // a defended pawn is not worth the trade
    else
      gain = Battle_Light(sq, s);
    if (gain > best) {
      best = gain;
      bestCode = code & 0x3F;
      bestSq = sq;
    }
  }
  if (bestCode != 0) {
    best += s_KomaHandValue[Kind(bestCode)];
    // The captor also takes the victim's place on the tables off the board.
    best += TableShare(bestCode, TableValue_GetTable(bestCode, bestSq, o));
  }
  return s == 0 ? best : -best;
}

int SyoThink::KomaSimpleValue(int side) const {
  return BattleValueLight(side) + komaValue[0] - komaValue[1];
}

int SyoThink::NodeValue(int side, int /*alpha*/, int /*beta*/) const {
  return KomaSimpleValue(side) + TableValue_GetNodeValue(side);
}

// --- opening plans ---

int SyoThink::FallTable_GetTableValue(int code, int sq) const {
  const int kind = Kind(code);
  if (fallStyle < 0 || fallStyle >= FALL_PLANS || kind < FU || kind > OU || !Uty_IsBanIn(sq))
    return 0;
  int rank, file;
  if (Owner(code) == 0) {
    rank = Row(sq) - 2;
    file = Col(sq) - 1;
  } else {
    rank = 10 - Row(sq);
    file = 9 - Col(sq);
  }
  return s_FallTable[(kind - 1) * 810 + fallStyle * 81 + rank * 9 + file];
}

void SyoThink::FallTable_Reset() { fallValue[0] = fallValue[1] = -50; }

void SyoThink::FallTable_Move(const MOVE_TE& move) {
  if (progressLevel > 20 || move.from == NULL_POS) return;
  const int m = Owner(move.type);
  if (Uty_IsBanIn(move.from)) fallValue[m] -= FallTable_GetTableValue(move.type, move.from);
  fallValue[m] += FallTable_GetTableValue(move.type, move.to);
  if (move.capType != 0) fallValue[1 - m] -= FallTable_GetTableValue(move.capType, move.to);
}

void SyoThink::FallTable_ReMove(const MOVE_TE& move) {
  if (progressLevel > 20 || move.from == NULL_POS) return;
  const int m = Owner(move.type);
  if (Uty_IsBanIn(move.from)) fallValue[m] += FallTable_GetTableValue(move.type, move.from);
  fallValue[m] -= FallTable_GetTableValue(move.type, move.to);
  if (move.capType != 0) fallValue[1 - m] += FallTable_GetTableValue(move.capType, move.to);
}

int SyoThink::FallCalc(const MOVE_TE& move, int side, int atPly) {
  if (atPly != 0 || fallStyle < 0 || progressLevel > 20 || move.from == NULL_POS || IsDrop(move))
    return 0;
  FallTable_Move(move);
  const int v = fallValue[side & 1];
  FallTable_ReMove(move);
  return v;
}
