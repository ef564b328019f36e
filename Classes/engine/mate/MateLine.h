#pragma once
// A mate answer that can be trusted: the solvers keep no tree and their mating-line rows can
// be stale or short, and their escape generator leaves out interpositions it thinks futile,
// so a proof alone is not shown to anybody. SolveMate solves, then rebuilds the mating line
// position by position under the exact rules: every attacker move legal and checking, every
// legal reply of the defender answered by a mate rebuilt the same way (solving again where the
// table has no answer), and the last position checkmate. Only a line that passes is a mate.
//
// The board must be attached to the position hash (board->hashLink, hash->board) and its
// key in step with it; it is left as it was.

#include <cstdint>
#include <vector>

#include "engine/board/SyoCode.h"

class SyoThink;

enum {
  MATE_FOUND = 1,    // a verified mating line
  MATE_NONE = 2,     // refuted without any cut: there is no mate by checks
  MATE_UNKNOWN = 3,  // undecided, refuted only through cuts, or the line did not verify
};

struct MATE_OPTIONS {
  int64_t nodes = 3000000;  // node budget of each proof-number solve; -1 for none
  int level = -1;           // -1: proof-number search; 0-7: Tume_Resolve's levels
  bool clearTable = true;   // empty the mate table first: its old refutations may rest on cuts
};

struct MATE_RESULT {
  int verdict = MATE_UNKNOWN;
  int solverResult = 0;       // what the first solve answered (1, 2, 3; 0 for level 8 and up)
  std::vector<MOVE_TE> line;  // attacker, defender, ..., attacker: the mate
  int64_t nodes = 0;          // nodes of every solve, the line's included
  double seconds = 0;
};

// Solves with `attacker` to move. The defender must not be in check.
MATE_RESULT SolveMate(SyoThink* board, int attacker, const MATE_OPTIONS& options);

// Whether `line` is a mate under the exact rules from the board's position with `attacker`
// to move, each defender reply in it a legal one and the last position checkmate; checks only
// the line, not the other replies.
bool IsMatingLine(SyoThink* board, int attacker, const std::vector<MOVE_TE>& line);
// Brinkmate answer: a quiet first move of `attacker` after which every legal reply of the
// defender (counter-checks included) is answered by a mate verified as above.
struct HISSI_RESULT {
  int verdict = MATE_UNKNOWN;  // MATE_FOUND with the move, else MATE_UNKNOWN
  int searchResult = 0;        // what Hissi_Check answered
  MOVE_TE move{};
  int64_t nodes = 0;
  double seconds = 0;
};
HISSI_RESULT SolveHissi(SyoThink* board, int attacker, int maxDepth, const MATE_OPTIONS& options);
