// The rules as the board applies them: where unpromoted pieces may stand, promotion, drops,
// whether a proposed move is legal, check, and the Go-style enclosure of groups of pieces.

#include <cstring>

#include "engine/board/SyoBan.h"

// A pawn or lance may never stand on its last row, a knight never on its last two: it could
// never move again.
int SyoBan::IsMoveArea(int code, int sq) {
  switch (code & 0x3F) {
    case 0x01:
    case 0x02:
      return sq > 0x2E ? 1 : 0;
    case 0x21:
    case 0x22:
      return sq <= 0xA0 ? 1 : 0;
    case 0x03:
      return sq > 0x3E ? 1 : 0;
    case 0x23:
      return sq <= 0x90 ? 1 : 0;
    default:
      return 1;
  }
}

// Two unpromoted pawns of one side in a file; a tokin does not count.
int SyoBan::IsNifu(int code, int sq) const {
  if ((code & 0x0F) != FU) return 0;
  int col = sq & 0x0F;
  for (int row = 2; row <= 10; ++row)
    if (ban[row * 16 + col] == code) return 1;
  return 0;
}

int SyoBan::IsFuNari(int code, int to) {
  switch (code & 0x3F) {
    case 0x01:
    case 0x02:
    case 0x03:
    case 0x21:
    case 0x22:
    case 0x23:
      return IsMoveArea(code, to);
    default:
      return 1;
  }
}

int SyoBan::IsNari(int code, int from, int to) {
  int kind = code & 0x0F;
  if (kind == ISHI || (code & NARI_BIT) || kind == KIN || kind == OU || kind == 0 || kind > ISHI) return 0;
  if (!Uty_IsBanIn(from)) return 0;  // a drop never promotes
  if (!IsMoveArea(code, to)) return 2;
  if (code & UPPER_BIT) return (from > 0x80 || to > 0x80) ? 1 : 0;
  return (from < 0x4A || to < 0x4A) ? 1 : 0;
}

// The engine always takes a promotion of a pawn, bishop or rook, and of a lance reaching its
// last two rows: declining it never gains anything there.
int SyoBan::IsNari2(int code, int from, int to) {
  int r = IsNari(code, from, to);
  if (r != 1) return r;
  int base = code & 0x1F;
  if (base == FU || base == KAKU || base == HI) return 2;
  if (base == KYO) {
    if (code & UPPER_BIT) return to > 0x90 ? 2 : 1;
    return to <= 0x39 ? 2 : 1;
  }
  return r;
}

// The engine's pawn-drop-mate test, read from the attack counts before the pawn stands: only the
// king's own escapes and its capture of the pawn are considered, so a drop that another
// defender could take still counts as mate.
int SyoBan::IsUtifuTume(int code, int sq) const {
  if ((code & 0x0F) != FU) return 0;
  const int player = (code >> 5) & 1;
  const int king = komaPos[ouIndex[!player] & 0x3F];
  if (!Uty_IsBanIn(king)) return 0;
  unsigned char dest[64];
  if (MoveGenerater(code, sq, dest) == 0 || dest[0] != king) return 0;
  int n = MoveGenerater(komaType[ouIndex[!player] & 0x3F], king, dest);
  for (int k = 0; k < n; ++k)
    if (kikiNum[player][dest[k]] == 0) return 0;
  return 1;
}

// The rule of shogi: a pawn drop is illegal only when it gives check and leaves the defender no
// legal reply. The pawn stands next to the king, so only a move on the board (the king stepping
// away or a piece taking the pawn) can answer it; a drop can neither take nor interpose.
int SyoBan::IsUtifuTumeExact(int code, int sq) {
  code &= 0x3F;
  if ((code & 0x0F) != FU || (code & NARI_BIT) || !Uty_IsBanIn(sq) || ban[sq] != 0) return 0;
  const int player = (code >> 5) & 1;
  const int defender = !player;
  const int kingIndex = ouIndex[defender] & 0x3F;
  const int king = komaPos[kingIndex];
  if (!Uty_IsBanIn(king)) return 0;
  if (((sq + (player ? 16 : -16)) & 0xFF) != king) return 0;

  const int pawn = DaiType2Index(code);
  ban[sq] = static_cast<unsigned char>(code);
  banInfo[sq] = static_cast<uint32_t>(pawn);
  int mate = 1;
  unsigned char dest[64];
  for (int i = 1; i <= 40 && mate; ++i) {
    int pos = komaPos[i];
    if (!Uty_IsBanIn(pos)) continue;
    int c = komaType[i] & 0x3F;
    if (((c >> 5) & 1) != defender) continue;
    int m = MoveGenerater(c, pos, dest);
    for (int k = 0; k < m; ++k) {
      // Every destination has a legal promotion choice, and promoting never changes whether
      // the defender's own king is attacked.
      MOVE_TE reply = g_ZeroMove;
      reply.from = static_cast<unsigned char>(pos);
      reply.to = dest[k];
      reply.index = i;
      if (!IsOuteAfter(reply, defender)) {
        mate = 0;
        break;
      }
    }
  }
  ban[sq] = 0;
  banInfo[sq] = 0;
  return mate;
}

int SyoBan::IsPut(int code, int sq) const {
  if (!Uty_IsBanIn(sq) || ban[sq] != 0) return 0;
  if (!IsMoveArea(code, sq) || IsNifu(code, sq)) return 0;
  return IsUtifuTume(code, sq) ? 0 : 1;
}

int SyoBan::IsMove(const MOVE_TE& move, int player) const {
  const int i = move.index;
  const int t = move.to;
  if (i == STONE_INDEX) return Uty_IsBanIn(t) && ban[t] == 0 ? 1 : 0;
  if (i <= 0 || i > 40 || KomaGetPlayer(i) != player) return 0;
  const int pos = komaPos[i];
  const int code = komaType[i] & 0x3F;
  if (!Uty_IsBanIn(pos)) {
    if (pos == KOMA_POS_NONE || move.nari) return 0;
    if (!Uty_IsBanIn(t) || BanGetIndex(t) != 0) return 0;
    return IsPut(code, t);
  }
  if (move.from != pos || (banInfo[pos] & 0xFF) != static_cast<uint32_t>(i)) return 0;
  unsigned char dest[64];
  int n = MoveGenerater(code, pos, dest);
  bool found = false;
  for (int k = 0; k < n && !found; ++k) found = dest[k] == t;
  if (!found) return 0;
  int result = code;
  if (move.nari) {
    if (IsNari(code, pos, t) == 0) return 0;
    result |= NARI_BIT;
  }
  return IsMoveArea(result, t);
}

// Every listed attacker is checked against the board before it counts: entries through x-ray,
// lines that a stone now blocks, and entries whose attacker no longer stands there are not
// checks.
int SyoBan::IsTumi(int player) const {
  const int p = player & 1;
  const int king = komaPos[ouIndex[!p] & 0x3F];
  if (!Uty_IsBanIn(king) || kikiNum[p][king] == 0) return 0;
  unsigned char dest[64];
  for (int k = 0; k < kikiNum[p][king]; ++k) {
    int from = kikiPos[p][king][k];
    int code = kikiType[p][king][k];
    if (!Uty_IsBanIn(from) || ban[from] != code) continue;
    int n = MoveGenerater(code, from, dest);
    for (int j = 0; j < n; ++j)
      if (dest[j] == king) return 1;
  }
  return 0;
}

namespace {
constexpr int kLiberty[4] = {-16, +16, -1, +1};
}

// Whether the group a piece on sq would join is enclosed: stones and the board edge are walls,
// an empty square is a liberty, pieces of both sides join one group by orthogonal contact.
// `filled` is the square the piece goes to: it is part of the group, never a liberty of its
// neighbours, whatever it holds now. `vacated` is the square the piece leaves (-1 for a drop):
// it is empty after the move, so a liberty.
int SyoBan::_isCheck(int sq, int* visited, int filled, int vacated) const {
  if (visited[sq]) return 1;
  visited[sq] = 1;
  for (int d : kLiberty) {
    int n = (sq + d) & 0xFF;
    if (!Uty_IsBanIn(n)) continue;
    if (n == vacated) return 0;
    int occ = n == filled ? 0x01 : ban[n];
    if (occ == 0xFF || occ == ISHI) continue;
    if (occ == 0) return 0;
    if (_isCheck(n, visited, filled, vacated) == 0) return 0;
  }
  return 1;
}

int SyoBan::IsDeadPosition(int sq, int vacated) const {
  int visited[256];
  std::memset(visited, 0, sizeof visited);
  sq &= 0xFF;
  return _isCheck(sq, visited, sq, vacated == sq ? -1 : vacated);
}

void SyoBan::UpdateDeadPosition(int* out, int bytes) const {
  if (bytes <= 0) return;
  std::memset(out, 1, static_cast<size_t>(bytes));
  const int count = bytes / static_cast<int>(sizeof(int));
  for (int sq = 0x21; sq <= 0xA9 && sq < count; ++sq) {
    if (!Uty_IsBanIn(sq) || ban[sq] != 0) continue;
    out[sq] = 0;
    _RegistFreePosition(sq, out, count);
  }
}

void SyoBan::_RegistFreePosition(int sq, int* out, int count) const {
  for (int d : kLiberty) {
    int n = (sq + d) & 0xFF;
    int occ = ban[n];
    if (!Uty_IsBanIn(n) || occ == 0xFF || occ == ISHI || n >= count) continue;
    if (out[n] == 0 || occ == 0) continue;
    out[n] = 0;
    _RegistFreePosition(n, out, count);
  }
}

// The king's square after the move is scanned outward along the eight lines and the knight
// jumps, with the move's two squares seen as they will be.
template <typename Occupant>
static int AttackedBy(int sq, int by, Occupant occ) {
  static constexpr int kLines[8] = {-17, -16, -15, -1, +1, +15, +16, +17};
  for (int d : kLines) {
    int t = (sq + d) & 0xFF;
    int c = occ(t);
    if (c == 0xFF) continue;
    if (c != 0) {
      if (c != ISHI && ((c >> 5) & 1) == by && StepAttack(c, -d)) return 1;
      continue;
    }
    for (;;) {
      t = (t + d) & 0xFF;
      c = occ(t);
      if (c == 0) continue;
      if (c != 0xFF && c != ISHI && ((c >> 5) & 1) == by && StepAttack(c, -d) == 2) return 1;
      break;
    }
  }
  const int knight = by ? 0x23 : 0x03;
  const int j1 = by ? -33 : 33, j2 = by ? -31 : 31;
  if (occ((sq + j1) & 0xFF) == knight || occ((sq + j2) & 0xFF) == knight) return 1;
  return 0;
}

int SyoBan::IsAttacked(int sq, int by) const {
  return AttackedBy(sq & 0xFF, by & 1, [this](int t) { return static_cast<int>(ban[t]); });
}

int SyoBan::IsOuteAfter(const MOVE_TE& move, int player) const {
  const int p = player & 1;
  const int kingIndex = ouIndex[p] & 0x3F;
  if (move.to == NULL_POS) {
    int king = komaPos[kingIndex];
    return Uty_IsBanIn(king) ? IsAttacked(king, !p) : 0;
  }
  const int to = move.to;
  const int from = Uty_IsBanIn(move.from) ? move.from : -1;
  const int king = move.index == kingIndex ? to : komaPos[kingIndex];
  if (!Uty_IsBanIn(king)) return 0;
  // The moved piece only blocks: its own code never attacks its own king.
  const int moved = move.index == STONE_INDEX ? ISHI : (komaType[move.index & 0x3F] & 0x3F);
  return AttackedBy(king, !p, [&](int t) {
    if (t == to) return moved;
    if (t == from) return 0;
    return static_cast<int>(ban[t]);
  });
}
