#pragma once
// The engine's side of `go`: the game laid out on the controller as the match does before a
// computer turn, then the declaration, resignation, book and search decided in that order.
// Everything here runs on the search thread while the input thread keeps off the controller.

#include <functional>
#include <string>

#include "usi/UsiGame.h"
#include "usi/UsiReader.h"

struct UsiOptions {
  int level = 4;            // search strength 0-4, for either side
  bool ownBook = true;      // ask the opening book first
  int openingPlan = -1;     // opening plan of the evaluation, -1 none
  int byoyomiMargin = 300;  // ms kept back for the way to the GUI
  bool ponder = false;      // USI_Ponder: name a ponder move
};

// Receives every line the search reports (info ...), from the search thread.
using UsiSay = std::function<void(const std::string& line)>;

// The heavy set-up, once per process: the controller with its boards and tables, and the
// opening book from the content folder when `book` is set. Returns a note for the GUI (an
// unreadable book) or an empty text.
std::string UsiSetUp(bool book);

// Empties the transposition table and the mate table (a new game).
void UsiClearTables();

// Lays the game out on the controller and prepares the search board for the side to move.
void UsiLayOut(const UsiGame& game, const UsiOptions& options);

// The whole `go` on a laid-out game: "bestmove M [ponder P]", "bestmove win" or
// "bestmove resign".
std::string UsiBestMove(const UsiGame& game, const UsiOptions& options, const UsiSay& say);

// `go mate` on a laid-out game: "checkmate M..." (a verified line), "checkmate nomate" (refuted
// without any cut) or "checkmate timeout" (stopped, undecided, or no mate problem at all: the
// defender in check or without a king).
std::string UsiCheckmate(const UsiGame& game, const UsiSay& say);

// Raises the search board's stop flag (any thread); UsiClearStop lowers it before a search.
void UsiStop();
void UsiClearStop();
