// King safety, the game phase, the opening shape and the catalogue of bad root moves.

#include <cstdlib>

#include "base/Log.h"
#include "engine/eval/EvalTables.h"
#include "engine/search/SyoThink.h"

namespace {

inline int Kind(int code) { return code & 0x0F; }
inline int Owner(int code) { return (code >> 5) & 1; }
inline int Row(int sq) { return (sq >> 4) & 0x0F; }
inline int Col(int sq) { return sq & 0x0F; }
inline bool IsStone(int code) { return Kind(code) == ISHI; }
inline bool IsEdge(int sq) { return Col(sq) == 1 || Col(sq) == 9 || Row(sq) == 2 || Row(sq) == 10; }
inline int Square(int row, int col) { return row * 16 + col; }
// A piece of `player` (stones belong to nobody).
inline bool IsOwnPiece(int code, int player) {
  return code != 0 && !IsStone(code) && Owner(code) == player;
}

// The board's nearness tests, here where every make asks them twice per king.
inline bool NearX(int a, int b, int n) { return std::abs(Col(a) - Col(b)) <= n; }
inline bool NearY(int a, int b, int n) { return std::abs(Row(a) - Row(b)) <= n; }
inline bool Near(int a, int b, int n) { return NearX(a, b, n) && NearY(a, b, n); }

[[noreturn]] void StackFault(const char* what) {
  LogLine("king safety: stack %s", what);
  std::abort();
}

}  // namespace

// --- king safety ---

int SyoThink::Safe_Calc(int k, int p) {
  p &= 1;
  const int o = 1 - p;
  if (!Uty_IsBanIn(k)) return safeValue[p] = 0;
  int b = 0, c = 100, n = 0;
  bool wall = false, edge = false;
  for (int d = 0; d<8; ++d, c = c> 5 ? c - 5 : 0) {
    const int q = (k + s_NeighbourDir[p][d]) & 0xFF;
    if (!Uty_IsBanIn(q)) {
      if (!wall) b += c / 2;  // the board's edge shields the king once
      wall = true;
      continue;
    }
    const int e = kikiNum[o][q];
    if (e == 0) continue;
    const int code = ban[q];
    int h = IsStone(code) ? 0 : s_KomaValue[code & 0x1F];
    if (IsOwnPiece(code, p)) h /= 2;
    const int dSurplus = e - (kikiNum[p][q] - 1);  // attackers over defenders besides the king
    if (dSurplus == 0) {
      if (h != 0) {
        b -= c * (h / 4) / 100;
      } else {
        n += 1;
        b -= 130 * c / 100;
      }
    } else if (dSurplus == 1) {
      if (h != 0) {
        b -= c * h / 100;
      } else {
        n += 2;
        b -= 250 * c / 100;
      }
    } else if (dSurplus >= 2) {
      if (h != 0) {
        b -= c * 2 * h / 100;
      } else {
        n += 3;
        b -= 5 * c;
      }
    } else if (!edge) {
      b += 50;
      if (IsEdge(q)) edge = true;
    }
  }
  if (b < 0) {
    // Empty squares around the king are drop points for what the opponent holds.
    const int hand = o == 0 ? 0xD0 : 0xF0;
    int w = 0;
    for (int kind = FU; kind <= HI; ++kind)
      if (ban[hand | kind] > 0) w += s_SafeHandValue[kind];
    b -= w * n / 12;
  }
  const int m = (std::abs(Col(k) - 5) + std::abs(Row(k) - 6)) / 4 + 1;
  return safeValue[p] = m * b * progressLevel / 200;
}

void SyoThink::Safe_ReCalcCheck(int from, int to, int code) {
  for (int i = 1; i <= 2; ++i) {
    const int k = komaPos[i];
    if (!Uty_IsBanIn(k)) continue;
    bool near;
    switch (Kind(code)) {
      case HI:
        near = NearX(k, from, 1) || NearX(k, to, 1) || NearY(k, from, 1) || NearY(k, to, 1);
        break;
      case KYO: near = NearX(k, to, 1); break;
      default: near = Near(k, from, 2) || Near(k, to, 2); break;
    }
    if (near) Safe_Calc(k, Owner(komaType[i]));
  }
}

void SyoThink::SafeValue_StackPush() {
  if (safeValueStackCount >= SAFE_STACK_MAX) StackFault("overflow");
  safeValueStack[safeValueStackCount][0] = safeValue[0];
  safeValueStack[safeValueStackCount][1] = safeValue[1];
  firstValueStack[safeValueStackCount][0] = firstValue[0];
  firstValueStack[safeValueStackCount][1] = firstValue[1];
  ++safeValueStackCount;
}

void SyoThink::SafeValue_StackPop() {
  if (safeValueStackCount <= 0) StackFault("underflow");
  --safeValueStackCount;
  safeValue[0] = safeValueStack[safeValueStackCount][0];
  safeValue[1] = safeValueStack[safeValueStackCount][1];
}

void SyoThink::First_Restore() {
  firstValue[0] = firstValueStack[safeValueStackCount][0];
  firstValue[1] = firstValueStack[safeValueStackCount][1];
}

int SyoThink::SafeValue_Reset() {
  safeValueStackCount = 0;
  // A side whose king is not on the board has nothing to keep safe.
  safeValue[0] = safeValue[1] = 0;
  for (int i = 1; i <= 2; ++i)
    if (Uty_IsBanIn(komaPos[i])) Safe_Calc(komaPos[i], Owner(komaType[i]));
  return 0;
}

// --- game phase ---

void SyoThink::SetProgressLevel(int level) {
  progressLevel = level <= 0 ? 0 : level > 100 ? 100 : level;
}

void SyoThink::Progress_Reset() {
  for (int p = 0; p < 2; ++p) ouPosRoot[p] = ouPosNow[p] = komaPos[ouIndex[p] & 0x3F];
  int placed[2] = {0, 0}, hand[2] = {0, 0}, bestHand[2] = {0, 0};
  for (int i = 3; i <= 22; ++i) {
    const int code = komaType[i];
    const int sq = komaPos[i];
    const int s = Owner(code);
    const int v = s_KomaValue[code & 0x1F];
    if (!Uty_IsBanIn(sq)) {
      hand[s] += v;
      if ((code & 0x3F) > bestHand[s]) bestHand[s] = code & 0x3F;
      continue;
    }
    if (code & NARI_BIT) placed[s] += v;
    if (s == 0 ? Row(sq) <= 5 : Row(sq) >= 7) placed[s] += v;
    const int enemyKing = ouPosRoot[1 - s];
    if (kikiNum[1 - s][sq] == 0 && Uty_IsBanIn(enemyKing)) {
      if (IsNear(sq, enemyKing, 2))
        placed[s] += v;
      else if (IsNear(sq, enemyKing, 3))
        placed[s] += v / 3;
    }
  }
  for (int s = 0; s < 2; ++s) {
    const int enemyKing = ouPosRoot[1 - s];
    if (hand[s] == 0 || !Uty_IsBanIn(enemyKing)) continue;
    for (int row = 2; row <= 10; ++row)
      for (int col = 1; col <= 9; ++col) {
        const int q = Square(row, col);
        if (ban[q] == 0 && IsNear(q, enemyKing, 2) && kikiNum[1 - s][q] - kikiNum[s][q] <= 0)
          hand[s] += s_KomaValue[bestHand[s] & 0x1F];
      }
  }
  const int f = placed[0] + placed[1] + hand[0] + hand[1];
  SetProgressLevel(f / 100);
  safeValue[0] = safeValue[1] = 0;  // a side without a king on the board adds no danger
  for (int i = 1; i <= 2; ++i) {
    const int p = Owner(komaType[i]);
    if (Uty_IsBanIn(komaPos[i])) Safe_Calc(komaPos[i], p);
  }
  // Danger to either king moves the game on.
  SetProgressLevel((f - 10 * safeValue[0] - 10 * safeValue[1]) / 100);
}

// --- opening shape ---

namespace {

// The pawns (tokins included) on the board: the files that hold one of each side's, and each
// side's squares, in the order of their pieces.
struct PawnSquares {
  bool marked[2][16] = {};
  unsigned char at[2][18];
  int count[2] = {0, 0};
};

PawnSquares PawnsOf(const SyoThink& t) {
  PawnSquares p;
  for (int i = 23; i <= 40; ++i) {
    const int q = t.komaPos[i];
    if (!Uty_IsBanIn(q)) continue;
    const int s = Owner(t.komaType[i]);
    p.marked[s][Col(q)] = true;
    p.at[s][p.count[s]++] = static_cast<unsigned char>(q);
  }
  return p;
}

// The opening shape of player a, in a's favour.
int OpeningShape(const SyoThink& t, int a, const PawnSquares& pawns) {
  const int o = 1 - a;
  const int r1 = a == 0 ? 3 : 9, r2 = a == 0 ? 4 : 8, r3 = a == 0 ? 5 : 7;
  auto pawnAt = [&](int row, int col) { return Kind(t.ban[Square(row, col)]) == FU; };

  int rookCol = 0, rookSq = 0;
  bool rookOpen = false;
  const int forward = a == 0 ? -16 : 16;
  for (int i = 3; i <= 4; ++i)
    if (Owner(t.komaType[i]) == a && Uty_IsBanIn(t.komaPos[i])) {
      rookSq = t.komaPos[i];
      rookCol = Col(rookSq);
      rookOpen = true;
      break;
    }

  const int king = t.komaPos[t.ouIndex[a] & 0x3F];
  const int kingCol = Uty_IsBanIn(king) ? Col(king) : -1;
  int g = 0;
  bool kingFilePawn = false;
  for (int k = 0; k < pawns.count[a]; ++k) {
    const int q = pawns.at[a][k];
    const int row = Row(q), col = Col(q);
    if (row == 6) {
      if (pawnAt(r2, col)) g += 1;
    } else if (row == r3 && t.kikiNum[o][q] <= 1) {
      if (t.kikiNum[o][Square(r2, col)] == 0) {
        g += 100;
      } else {
        if (pawnAt(r1, col))
          g += 20;
        else if (!pawns.marked[o][col])
          g += 40;
        if (t.kikiNum[a][q] > 0) g += 10;
      }
    } else if (row == r2) {
      if (t.kikiNum[o][q] == 0) {
        g += 90;
      } else {
        g += pawnAt(r1, col) ? 10 : 30;
        if (t.kikiNum[a][q] > 0) g += 10;
      }
    }
    if (col == rookCol) rookOpen = false;
    if (col == kingCol) kingFilePawn = true;
  }
  if (!kingFilePawn) g -= 15;
  if (rookOpen) {
    // The rook looks up an open file: a bonus when nothing of its own side stands in the way
    // up to the opponent's pawn row.
    for (int q = (rookSq + forward) & 0xFF;; q = (q + forward) & 0xFF) {
      if (!Uty_IsBanIn(q) || Row(q) == r2) {
        const bool blocked = pawnAt(r1, rookCol) || pawnAt(r2, rookCol) || pawnAt(r3, rookCol);
        g += blocked ? 35 : 65;
        break;
      }
      if (IsOwnPiece(t.ban[q], a)) break;
    }
  }
  return g;
}

}  // namespace

void SyoThink::First_Value(int a) {
  a &= 1;
  const int g = OpeningShape(*this, a, PawnsOf(*this));
  firstValue[a] = a == 0 ? g : -g;
}

// Both sides from one look at the pawns.
void SyoThink::First_Reset() {
  const PawnSquares pawns = PawnsOf(*this);
  firstValue[0] = OpeningShape(*this, 0, pawns);
  firstValue[1] = -OpeningShape(*this, 1, pawns);
}

void SyoThink::First_Check(const MOVE_TE& move) {
  if (progressLevel >= 30) {
    firstValue[0] = firstValue[1] = 0;
    return;
  }
  const int kind = Kind(move.type);
  // Once is enough when a pawn, rook or king takes a pawn: the board is the same.
  if (kind == FU || kind == HI || kind == OU || Kind(move.capType) == FU) First_Reset();
}

// --- bad shapes of a root move ---

int SyoThink::BadStile(const MOVE_TE& move) const {
  if (ply != 0 || move.from == NULL_POS) return 0;
  const int s = Owner(move.type);
  const int o = 1 - s;
  const int code = move.type & 0x1F;
  const int from = move.from, to = move.to;
  const bool drop = !Uty_IsBanIn(from);
  switch (code) {
    case FU: {
      if (!drop) {
        if (move.nari && kikiNum[s][to] == 1 && kikiNum[o][to] > 0) return 50;
        if ((Col(from) == 1 || Col(from) == 9) && kikiNum[o][to] > 0) {
          // An edge pawn pushed into an attack needs two lances behind it.
          const int lance = s == 0 ? 0x02 : 0x22;
          int lances = 0;
          for (int row = 2; row <= 9; ++row)
            if (ban[Square(row, Col(from))] == lance) ++lances;
          if (lances < 2) return 50;
        }
        const int king = komaPos[ouIndex[s] & 0x3F];
        if (Uty_IsBanIn(king) && Col(from) == Col(king) && move.capType == 0) return 50;
        for (int i = 3; i <= 4; ++i)
          if (Owner(komaType[i]) == o && Uty_IsBanIn(komaPos[i]) && Col(komaPos[i]) == Col(from))
            return 50;
      }
      if (progressLevel >= 20 || !drop) return 0;
      if (s == 0 ? Row(to) >= 9 : Row(to) <= 3) return 50;
      return 0;
    }
    case KYO: return (!move.nari && IsNari(move.type, from, to) != 0) ? 50 : 0;
    case KEI:
      if (to >= 0x51 && to <= 0x79) return 50;
      if (drop && (to < 0x3A || to > 0x90)) return 50;
      if (to == 0x41 || to == 0x49 || to == 0x81 || to == 0x89) return 50;
      return 0;
    case KAKU: return (Col(to) == 1 || Col(to) == 9) ? 50 : 0;
    case HI: {
      const int forward = s == 0 ? -16 : 16;
      const int home = s == 0 ? 8 : 4;
      // Kept as it has always been: the pawn behind is player 0's, an empty square in front
      // reads as player 0's.
      if (ban[(to - forward) & 0xFF] == 1 && Owner(ban[(to + forward) & 0xFF]) == s) return 50;
      if (Row(to) == home) return 50;
      if (drop && (s == 0 ? Row(to) >= 8 : Row(to) <= 4)) return 50;
      if (Col(to) == 1 || Col(to) == 9) return 50;
      return 0;
    }
    default: return 0;
  }
}
