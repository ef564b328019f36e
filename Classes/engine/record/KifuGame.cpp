/*
 * Carries whole games between a KIFU_GAME and the engine's live state. Loading replays the moves
 * on a scratch board, where each is looked up among the generated moves and then played; the
 * caller's board, the record and the turn globals change only after the last move has passed.
 * Saving goes the other way, from the board's start position and the recorded moves. Both report a
 * failure through the caller's error argument and leave the shared last error alone.
 */
#include "engine/record/KifuGame.h"

#include <cstring>
#include <memory>

#include "engine/hash/SyoHash.h"
#include "engine/record/GameClock.h"
#include "engine/record/GameGlobals.h"

namespace {

KIFU_ERROR s_LastError;

std::string SquareName(int sq) {
  char buf[8];
  CKifu::Pos2StrPos(sq, buf);
  return buf;
}

}  // namespace

KIFU_GAME::KIFU_GAME() { SetHirate(); }

// Resets the set-up and the first player; moves, times and names stay as they are.
void KIFU_GAME::SetHirate() {
  std::memcpy(setup, SyoBan::s_HirateSetup, sizeof setup);
  firstPlayer = 0;
}

// The caller owns the board and must delete it.
SyoBan* NewScratchBoard() { return new SyoBan(); }

const KIFU_ERROR& KifuLastError() { return s_LastError; }
void SetKifuLastError(const KIFU_ERROR& error) { s_LastError = error; }

int SetupKifuBoard(const KIFU_GAME& game, SyoBan* board) {
  return board->SetSituation(game.setup) ? 1 : 0;
}

// Turns a bare origin, target and promotion wish into the generator's own move, which carries the
// remaining fields. On failure `move` is untouched and `reason` says why; neither pointer may be
// null.
int FindLegalMove(SyoBan* board, int player, int from, int to, int promote, MOVE_TE* move,
                  std::string* reason) {
  if (!Uty_IsBanIn(to)) {
    *reason = "destination is not a square of the board";
    return 0;
  }
  if (Uty_IsBanIn(from)) {
    int code = board->ban[from];
    if (code == 0) {
      *reason = "no piece on " + SquareName(from);
      return 0;
    }
    if ((code & 0x0F) == ISHI) {
      *reason = "a stone never moves";
      return 0;
    }
    if (Uty_KomaGetPlayerType(code) != player) {
      *reason = "the piece on " + SquareName(from) + " belongs to the other side";
      return 0;
    }
  } else if (board->ban[from] == 0 || board->ban[from] == 0xFF) {
    *reason = "no such piece in hand";
    return 0;
  }
  // Static, so calls share the list and two threads must not be in here at once.
  static MOVE_TE list[1024];
  int n = board->MoveAllGeneraterExact(list, player);
  // Remembers that origin and target matched even if the promotion did not, so the message can
  // tell a wrong promotion from an unreachable square.
  bool reached = false;
  for (int i = 0; i < n; ++i) {
    if (list[i].from != from || list[i].to != to) continue;
    reached = true;
    if ((list[i].nari != 0) != (promote != 0)) continue;
    if (board->IsOuteAfter(list[i], player)) {
      *reason = "the move leaves its own king in check";
      return 0;
    }
    *move = list[i];
    // For a drop, the index is taken from the board's hand slot instead of the generated move.
    if (!Uty_IsBanIn(from)) move->index = board->BanGetIndex(from);
    return 1;
  }
  if (reached) {
    *reason =
        promote ? "the piece cannot promote on this move" : "the piece must promote on this move";
  } else if (!Uty_IsBanIn(from)) {
    *reason = "the drop on " + SquareName(to) + " is not allowed";
  } else {
    *reason = "the piece on " + SquareName(from) + " cannot move to " + SquareName(to);
  }
  return 0;
}

void PlayKifuMove(SyoBan* board, const MOVE_TE& move) {
  board->Move(move, 0);
  board->KikiStackClear();
}

// Stops at the first illegal move and leaves the board at the position reached so far, so a failed
// replay does not restore it.
int ReplayKifuGame(const KIFU_GAME& game, SyoBan* board) {
  if (!SetupKifuBoard(game, board)) return 0;
  int player = game.firstPlayer;
  for (const MOVE_TE& m : game.moves) {
    MOVE_TE legal;
    std::string why;
    if (!FindLegalMove(board, player, m.from, m.to, m.nari, &legal, &why)) return 0;
    PlayKifuMove(board, legal);
    player = !player;
  }
  return 1;
}

int ApplyKifuGame(const KIFU_GAME& game, SyoBan* ban, KIFU_ERROR* error) {
  int n = static_cast<int>(game.moves.size());
  // FIRST_TESU + n is the number of the next move, which may equal KIFU_RECORD_MAX when the record
  // is full: 1023 moves fit, 1024 do not.
  if (FIRST_TESU + n > KIFU_RECORD_MAX) {
    if (error) {
      *error =
          KIFU_ERROR{0, "the game has " + std::to_string(n) + " moves; the record holds at most " +
                            std::to_string(KIFU_RECORD_MAX - FIRST_TESU)};
    }
    return 0;
  }
  std::unique_ptr<SyoBan> scratch(NewScratchBoard());
  if (!SetupKifuBoard(game, scratch.get())) {
    if (error) *error = KIFU_ERROR{0, "the start position is refused by the board"};
    return 0;
  }
  // One entry more than there are moves: entry 0 keeps the key and hands of the start position,
  // and move i of the list goes to entry i + 1.
  std::vector<KIFU_RECORD> records(n + 1);
  std::memset(records.data(), 0, records.size() * sizeof(KIFU_RECORD));
  SyoHash::CreateHash(scratch.get(), &records[0].key, records[0].hand);
  int player = game.firstPlayer;
  for (int i = 0; i < n; ++i) {
    MOVE_TE legal;
    std::string why;
    const MOVE_TE& m = game.moves[i];
    if (!FindLegalMove(scratch.get(), player, m.from, m.to, m.nari, &legal, &why)) {
      if (error) *error = KIFU_ERROR{0, "move " + std::to_string(i + 1) + ": " + why};
      return 0;
    }
    PlayKifuMove(scratch.get(), legal);
    records[i + 1].move = legal;
    SyoHash::CreateHash(scratch.get(), &records[i + 1].key, records[i + 1].hand);
    player = !player;
  }
  // Nothing below can fail: the board takes the set-up it took above.
  ban->SetSituation(game.setup);
  // The whole buffer is cleared, so no tail of a longer earlier game stays behind the new one.
  std::memset(g_KifuWork, 0, sizeof g_KifuWork);
  for (int i = 0; i <= n; ++i) g_KifuWork[i] = records[i];
  g_Sente = game.firstPlayer;
  g_nTurnCount = FIRST_TESU + n;
  g_nCurrentTesu = FIRST_TESU + n;
  // `player` has flipped once per move, so it is now the side to move: three moves begun by player
  // 0 leave g_nTurn at 1 and g_nTurnCount at 4.
  g_nTurn = player;
  // The list of times may be shorter than the list of moves, and a time of 0 or below charges
  // nothing.
  for (int i = 0; i < n && i < static_cast<int>(game.seconds.size()); ++i) {
    if (game.seconds[i] > 0) ChargeGameClock((game.firstPlayer + i) % 2, game.seconds[i]);
  }
  return 1;
}

void SetupFromBanArray(const unsigned char* ban, int setup[SETUP_SIZE]) {
  for (int i = 0; i < 81; ++i) {
    // Entries run along the ranks from file 9: entry 56 has 56 / 9 = 6 and 56 % 9 = 2, which gives
    // 0x83. The hands follow, player 0 from 81 and player 1 from 89.
    int sq = ((i / 9 + 2) << 4) | (i % 9 + 1);
    setup[i] = ban[sq];
  }
  for (int kind = 1; kind <= 8; ++kind) {
    setup[81 + kind - 1] = ban[0xD0 + kind];
    setup[89 + kind - 1] = ban[0xF0 + kind];
  }
}

int KifuGameFromRecord(const SyoBan& board, KIFU_GAME* game, KIFU_ERROR* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = KIFU_ERROR{0, why};
    LogLine("record: %s", why.c_str());
    return 0;
  };
  // Filled locally and copied out at the end, so a refused game leaves `*game` unchanged.
  KIFU_GAME g;
  SetupFromBanArray(board.startBan, g.setup);
  for (int i = 0; i < 81; ++i) {
    if ((g.setup[i] & 0x0F) == ISHI)
      return fail("the start position holds stones, which no record format can carry");
  }
  int moves = CKifu::RecordedMoves();
  for (int i = FIRST_TESU; i < FIRST_TESU + moves; ++i) {
    MOVE_TE m;
    CKifu::GetMoveTe(&m, i);
    if (m.index == STONE_INDEX || (m.type & 0x0F) == ISHI) {
      return fail("move " + std::to_string(i) +
                  " is a stone placement, which no record format can carry");
    }
    g.moves.push_back(m);
    // The record keeps no times, and MoveTe2CsaKifuStr leaves out a negative one.
    g.seconds.push_back(-1);
  }
  // The owner of the first moved piece decides who began; g_Sente counts only when there are no
  // moves.
  g.firstPlayer = g.moves.empty() ? g_Sente : Uty_KomaGetPlayerType(g.moves[0].type);
  g.names[0] = g_cUserName[0];
  g.names[1] = g_cUserName[1];
  *game = g;
  return 1;
}
