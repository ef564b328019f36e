#pragma once
// A game as the record files carry it: a start position, the side that moves first and the
// moves, each already checked on a board. Readers build one of these on scratch boards and
// only then touch the caller's board, the record and the turn globals, so a fault anywhere in
// a file leaves all of them as they were.

#include <string>
#include <vector>

#include "engine/board/SyoBan.h"
#include "engine/record/Kifu.h"
#include "engine/record/RecordText.h"

struct KIFU_GAME {
  int setup[SETUP_SIZE];
  int firstPlayer = 0;        // player to move in the start position
  std::string names[2];       // player 0 (sente / shitate), player 1 (gote / uwate)
  std::vector<MOVE_TE> moves; // legal in turn from the start position
  std::vector<int> seconds;   // time of each move, -1 when unknown
  std::string ending;         // KIF ending word (投了, 中断, ...) or empty

  KIFU_GAME();
  void SetHirate();
};

// Scratch boards are large; readers and the book keep theirs on the heap.
SyoBan* NewScratchBoard();

// Starts `board` at the game's start position. 0 when the set-up is refused.
int SetupKifuBoard(const KIFU_GAME& game, SyoBan* board);

// The move of `player` from `from` (square or hand code) to `to` with the given promotion,
// when it is legal in shogi: the piece moves so, the drop is allowed (the exact pawn-drop
// rule), and the mover's king is not left in check. Fills `move` from the position; 0 and a
// reason otherwise.
int FindLegalMove(SyoBan* board, int player, int from, int to, int promote, MOVE_TE* move,
                  std::string* reason);

// Plays a move found by FindLegalMove and returns the board to attack-map level 0.
void PlayKifuMove(SyoBan* board, const MOVE_TE& move);

// Replays the whole game on `board`, which ends at the final position. 0 when a move is refused
// (a game built by a reader never is).
int ReplayKifuGame(const KIFU_GAME& game, SyoBan* board);

// Makes `ban` hold the start position, the record hold the moves with their position keys, and
// sets the turn globals and the clock. 0 (and nothing changed) when the game does not fit the
// record.
int ApplyKifuGame(const KIFU_GAME& game, SyoBan* ban, KIFU_ERROR* error);

// The game of a board's start copy and the record (moves 1 to g_nTurnCount - 1). 0 when the
// record holds a stone placement or the start position holds stones: no record format can
// carry them.
int KifuGameFromRecord(const SyoBan& board, KIFU_GAME* game, KIFU_ERROR* error);

// Set-up of a `ban` array: board codes and hand counts.
void SetupFromBanArray(const unsigned char* ban, int setup[SETUP_SIZE]);

// The last fault of a file reader or writer.
const KIFU_ERROR& KifuLastError();
void SetKifuLastError(const KIFU_ERROR& error);

// Formats and file I/O over KIFU_GAME.
int ReadCsaText(const std::string& text, KIFU_GAME* game, KIFU_ERROR* error);
int ReadKifText(const std::string& text, KIFU_GAME* game, KIFU_ERROR* error);
// Every game of a text that holds several KIF records one after another (the book files).
int ReadKifGames(const std::string& text, std::vector<KIFU_GAME>* games, KIFU_ERROR* error);
void WriteCsaText(const KIFU_GAME& game, std::string* text);
void WriteKifText(const KIFU_GAME& game, std::string* text);
// The board diagram of a KIF text: both hands and the 9 x 9 board.
void WriteKifDiagram(const int setup[SETUP_SIZE], std::string* text);

enum class RecordFormat { Unknown, Kif, Csa };
RecordFormat RecordFormatOfPath(const char* path);
// Reads a KIF or CSA file (format by extension, else by content) into `game`.
int ReadRecordGameFile(const char* path, KIFU_GAME* game, KIFU_ERROR* error);
// Writes KIF (UTF-8 for .kifu, Shift_JIS otherwise) or CSA by the extension of `path`.
int WriteRecordGameFile(const char* path, const KIFU_GAME& game, KIFU_ERROR* error);
