// Making and unmaking moves, with squares, piece table, hands, stone supplies and attack maps
// kept in step.

#include "engine/board/SyoBan.h"

void SyoBan::PullOut(int sq) {
  KikiPull(ban[sq], sq);
  ban[sq] = 0;
  banInfo[sq] = 0;
}

void SyoBan::SetMove(int sq, int i) {
  int code = i == STONE_INDEX ? ISHI : (komaType[i] & 0x3F);
  KikiAdd(code, sq);
  ban[sq] = static_cast<unsigned char>(code);
  banInfo[sq] = static_cast<uint32_t>(i);
}

int SyoBan::Move(const MOVE_TE& move, int keepOwner) {
  const int i = move.index;
  const int t = move.to;
  if (t == NULL_POS) {
    KikiPush();  // a pass: the level stays open so that the matching unmake closes it
    return 1;
  }
  if (!Uty_IsBanIn(t) || !((i >= 1 && i <= 40) || i == STONE_INDEX)) return 0;
  if (i == STONE_INDEX) {
    // Nothing but the supply changes before the stone is set; an empty supply gives none.
    if (ban[t] != 0 || GoDaiCnt(Uty_KomaGetPlayerType(move.type)) == 0) return 0;
    KikiPush();
    GoDaiPull(Uty_KomaGetPlayerType(move.type));
    SetMove(t, i);
    return 1;
  }
  KikiPush();
  const int s = komaPos[i];
  if (Uty_IsBanIn(s))
    PullOut(s);
  else
    DaiPullIndex(i);
  komaPos[i] = static_cast<unsigned char>(t);
  if (move.nari && !(komaType[i] & NARI_BIT)) KomaSetNari(i, 1);
  // The capture is read from the board, not from the record.
  const int c = BanGetIndex(t);
  if (c != 0) {
    PullOut(t);
    if (c == STONE_INDEX) {
      GoDaiAdd(STONE_INDEX, Uty_KomaGetPlayerType(move.type));
    } else {
      if (!keepOwner) KomaChangePlayer(c);
      DaiAdd(c);
    }
  }
  SetMove(t, i);
  return 1;
}

int SyoBan::ReMove(const MOVE_TE& move, int keepOwner) {
  const int i = move.index;
  const int f = move.from;
  // A stone placement (index 50) is never taken back: the game plays them forward only.
  if (f != NULL_POS && (i < 1 || i > 40 || !Uty_IsBanIn(move.to))) return 0;
  // At the base level no move is open: its attack-map changes are gone, and putting the pieces
  // back alone would leave the maps describing another position.
  if (kikiLevel <= 0) return 0;
  KikiPop();
  if (f == NULL_POS) return 1;
  const int t = move.to;
  ban[t] = 0;
  banInfo[t] = 0;
  if (!Uty_IsBanIn(f)) {
    KomaSetNari(i, 0);
    DaiAdd(i);
  } else {
    // The code before the move comes from the record, so a promotion flag on a piece that was
    // already promoted cannot demote it.
    komaPos[i] = static_cast<unsigned char>(f);
    komaType[i] = static_cast<unsigned char>(move.type & 0x3F);
    ban[f] = komaType[i];
    banInfo[f] = static_cast<uint32_t>(i);
  }
  const int c = move.capIndex;
  if (c == 0) return 1;
  if (c == STONE_INDEX) {
    GoDaiPull(Uty_KomaGetPlayerType(move.type));
    ban[t] = ISHI;
    banInfo[t] = STONE_INDEX;
    return 1;
  }
  if (c < 1 || c > 40) return 1;
  DaiPullIndex(c);
  if (!keepOwner) KomaChangePlayer(c);
  if (move.capType & NARI_BIT) KomaSetNari(c, 1);
  komaPos[c] = static_cast<unsigned char>(t);
  ban[t] = komaType[c] & 0x3F;
  banInfo[t] = static_cast<uint32_t>(c);
  return 1;
}
