/*
 * Decides whether a side may declare a win by entering kings. UsiMayDeclare tests the king's place
 * and check first, and only then has UsiDeclarePoints add up pieces and hand.
 */
#include "usi/UsiDeclare.h"

namespace {

int Points(int kind) { return kind == KAKU || kind == HI ? 5 : 1; }

}  // namespace

int UsiDeclarePoints(const SyoBan& board, int player, int* count) {
  int points = 0, pieces = 0;
  for (int sq = 0x21; sq <= 0xA9; ++sq) {
    if (!Uty_IsBanIn(sq) || !SyoBan::IsEnemyArea(player, sq, 0)) continue;
    const int code = board.ban[sq];
    const int kind = code & 0x0F;
    if (code == 0 || kind == OU || kind == ISHI || kind > ISHI) continue;
    if (Uty_KomaGetPlayerType(code) != player) continue;
    points += Points(kind);
    ++pieces;
  }
  // Pieces in hand add points but not to the count of ten: ten pawns in the zone with two rooks
  // and a bishop in hand make 10 + 15 = 25, too few for either side.
  for (int kind = FU; kind <= HI; ++kind)
    points += Points(kind) * board.DaiCnt(kind | (player ? UPPER_BIT : 0));
  if (count) *count = pieces;
  return points;
}

int UsiMayDeclare(const SyoBan& board, int player) {
  const int king = board.komaPos[board.ouIndex[player & 1] & 0x3F];
  if (!Uty_IsBanIn(king) || !SyoBan::IsEnemyArea(player, king, 0)) return 0;
  if (board.IsTumi(!player)) return 0;  // in check
  int pieces = 0;
  const int points = UsiDeclarePoints(board, player, &pieces);
  return pieces >= 10 && points >= (player == 0 ? 28 : 27) ? 1 : 0;
}
