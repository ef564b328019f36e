/*
 * Turns the text of a `position` command into a checked game record and lays such a record out on
 * a board. UsiReadGame plays the moves one by one on the scratch board, because each is read
 * against the position the earlier ones left. UsiPlayGame then repeats the same setup and moves on
 * another board without reading any text.
 */
#include "usi/UsiGame.h"

#include <cstring>

#include "engine/board/Sfen.h"

UsiGame UsiStartGame() {
  UsiGame game;
  std::memcpy(game.setup, SyoBan::s_HirateSetup, sizeof game.setup);
  game.sfen = kSfenHirate;
  return game;
}

int UsiReadGame(const UsiPositionText& text, SyoBan* scratch, UsiGame* out, std::string* error) {
  if (text.moves.size() > static_cast<size_t>(USI_GAME_MOVES_MAX)) {
    *error = "position: " + std::to_string(text.moves.size()) + " moves, the record holds " +
             std::to_string(USI_GAME_MOVES_MAX);
    return 0;
  }
  SFEN_POSITION pos;
  if (!SfenRead(text.sfen, &pos, error)) {
    *error = "position: " + *error;
    return 0;
  }
  if (!scratch->SetSituation(pos.setup)) {
    *error = "position: no board can hold this position";
    return 0;
  }
  // Filled locally and moved to `out` only after the last move passes, so a refusal at any move
  // leaves the caller's game as it was.
  UsiGame game;
  std::memcpy(game.setup, pos.setup, sizeof game.setup);
  game.player = pos.player;
  game.moveNumber = pos.moveNumber;
  game.sfen = text.sfen;
  game.moves.reserve(text.moves.size());
  int player = pos.player;
  for (size_t k = 0; k < text.moves.size(); ++k, player = !player) {
    MOVE_TE m;
    if (!MoveFromUsi(scratch, text.moves[k], player, &m)) {
      *error =
          "position: move " + std::to_string(k + 1) + " '" + text.moves[k] + "' is not legal there";
      return 0;
    }
    scratch->Move(m, 0);
    scratch->KikiStackClear();
    game.moves.push_back(m);
  }
  *out = std::move(game);
  return 1;
}

int UsiPlayGame(const UsiGame& game, SyoBan* board) {
  // The board is already changed when a later move fails, so 0 means its contents are not the
  // game.
  if (!board->SetSituation(game.setup)) return 0;
  for (const MOVE_TE& m : game.moves) {
    if (!board->Move(m, 0)) return 0;
    board->KikiStackClear();
  }
  return 1;
}
