// Move generation: destinations of one piece, move records, and every move of one side.

#include <cstring>

#include "engine/board/SyoBan.h"

// Destinations of a piece: grouped by direction in table order, nearest first along a slide.
// A stone on the way may be captured by either side and ends the slide.
int SyoBan::MoveGenerater(int code, int sq, unsigned char* out) const {
  code &= 0x3F;
  if ((code & 0x0F) == ISHI) return 0;
  const int mover = (code >> 5) & 1;
  int n = 0;
  const PIECE_STEPS& moves = s_PieceSteps.of[code];
  for (int d = 0; d < moves.steps; ++d) {
    const int t = (sq + moves.step[d]) & 0xFF;
    const int occ = ban[t];
    if (occ == 0xFF) continue;
    if (occ != 0 && occ != ISHI && ((occ >> 5) & 1) == mover) continue;
    out[n++] = static_cast<unsigned char>(t);
  }
  for (int d = 0; d < moves.slides; ++d) {
    const int step = moves.slide[d];
    for (int t = (sq + step) & 0xFF;; t = (t + step) & 0xFF) {
      const int occ = ban[t];
      if (occ == 0xFF) break;
      if (occ == 0) {
        out[n++] = static_cast<unsigned char>(t);
        continue;
      }
      if (occ != ISHI && ((occ >> 5) & 1) == mover) break;
      out[n++] = static_cast<unsigned char>(t);
      break;
    }
  }
  return n;
}

void SyoBan::SetMoveTe(MOVE_TE* move, int i, int to, int nari) const {
  move->from = i == STONE_INDEX ? STONE_FROM : komaPos[i];
  move->to = static_cast<unsigned char>(to);
  move->index = i;
  move->type = i == STONE_INDEX ? ISHI : (komaType[i] & 0x3F);
  move->nari = static_cast<unsigned char>(nari);
  move->capType = ban[to & 0xFF];
  move->capIndex = move->capType != 0 ? BanGetIndex(to) : 0;
}

int SyoBan::MoveAllGenerater(MOVE_TE* moves, int player) { return GenerateAll(moves, player, 0); }
int SyoBan::MoveAllGenerater2(MOVE_TE* moves, int player) { return GenerateAll(moves, player, 1); }
int SyoBan::MoveAllGeneraterExact(MOVE_TE* moves, int player) {
  return GenerateAll(moves, player, 2);
}

// flavour 0: every legal promotion choice, non-promoting first; 1: the engine's preferred choices
// (pawns, bishops and rooks always promote when they may); 2: as 0, with pawn drops refused only
// when they really mate.
int SyoBan::GenerateAll(MOVE_TE* moves, int player, int flavour) {
  // One entry per code: a king can reach a hand in unchecked sequences.
  bool marked[64] = {};
  int n = 0;
  unsigned char dest[64];
  auto add = [&](int i, int to, int nari) {
    moves[n] = g_ZeroMove;
    SetMoveTe(&moves[n], i, to, nari);
    ++n;
  };
  for (int i = 1; i <= 40; ++i) {
    int pos = komaPos[i];
    if (pos == KOMA_POS_NONE) continue;
    int code = komaType[i] & 0x3F;
    if (((code >> 5) & 1) != player) continue;
    if (Uty_IsBanIn(pos)) {
      int m = MoveGenerater(code, pos, dest);
      for (int k = 0; k < m; ++k) {
        int t = dest[k];
        if (flavour == 1) {
          int r = IsNari2(code, pos, t);
          if (r == 0) {
            add(i, t, 0);
          } else if (r == 1) {
            add(i, t, 1);
            add(i, t, 0);
          } else {
            add(i, t, 1);
          }
        } else {
          if (IsFuNari(code, t)) add(i, t, 0);
          if (IsNari(code, pos, t) != 0) add(i, t, 1);
        }
      }
      continue;
    }
    if (marked[code]) continue;
    marked[code] = true;
    const bool pawn = (code & 0x0F) == FU;
    bool nifu[10] = {};  // IsNifu once per file rather than once per square
    if (pawn)
      for (int col = 1; col <= 9; ++col) nifu[col] = IsNifu(code, 0x20 + col) != 0;
    for (int row = 2; row <= 10; ++row) {
      for (int col = 1; col <= 9; ++col) {
        int sq = row * 16 + col;
        if (ban[sq] != 0 || !IsMoveArea(code, sq)) continue;
        if (nifu[col]) continue;
        if (pawn) {
          bool mate = flavour == 2 ? IsUtifuTumeExact(code, sq) != 0 : IsUtifuTume(code, sq) != 0;
          if (mate) continue;
        }
        add(i, sq, 0);
      }
    }
  }
  return n;
}

int SyoBan::GetAddDir(int a, int b) {
  auto sign = [](int v) { return (v > 0) - (v < 0); };
  int dc = (b & 0x0F) - (a & 0x0F);
  int dr = ((b >> 4) & 0x0F) - ((a >> 4) & 0x0F);
  return sign(dc) + 16 * sign(dr);
}

int SyoBan::IsNear(int a, int b, int n) { return IsNearX(a, b, n) && IsNearY(a, b, n) ? 1 : 0; }

int SyoBan::IsNearX(int a, int b, int n) {
  if (n < 0) return 0;
  int d = (a & 0x0F) - (b & 0x0F);
  return (d < 0 ? -d : d) <= n ? 1 : 0;
}

int SyoBan::IsNearY(int a, int b, int n) {
  if (n < 0) return 0;
  int d = ((a >> 4) & 0x0F) - ((b >> 4) & 0x0F);
  return (d < 0 ? -d : d) <= n ? 1 : 0;
}

int SyoBan::IsEnemyArea(int player, int sq, int wide) {
  if (player == 0) return sq < (wide ? 0x5A : 0x4A) ? 1 : 0;
  if (player == 1) return sq > (wide ? 0x70 : 0x80) ? 1 : 0;
  return 0;
}
