/*
 * Sets up one of twelve fixed shogi positions on a search board and times a single search of it.
 * SearchBenchRun checks the index, LayOut replays the text into a board, and the side to move and
 * move number then reach the search through g_nTurn and g_nTurnCount. The transposition and mate
 * tables are emptied and the full-width and principal-variation counters zeroed in between, so the
 * reported `nodes` belong to this search alone.
 */
#include "engine/search/SearchBench.h"

#include <chrono>
#include <sstream>
#include <vector>

#include "engine/board/Sfen.h"
#include "engine/game/GameGlobals.h"
#include "engine/hash/SyoHash.h"
#include "engine/search/SyoThink.h"

namespace {

// Keep the number of entries equal to SEARCH_BENCH_POSITIONS: with fewer, the last pointers would
// be null and LayOut would build its stream from one.
const char* const kPositions[SEARCH_BENCH_POSITIONS] = {
    // Double wing attack with the bishop exchange.
    "startpos moves 7g7f 8c8d 2g2f 8d8e 8h7g 3c3d 7i8h 4a3b 2f2e 2b7g+",
    "startpos moves 7g7f 8c8d 2g2f 8d8e 8h7g 3c3d 7i8h 4a3b 2f2e 2b7g+ 8h7g 3a2b 3i3h 2b3c 4i5h "
    "7a7b 6i7h 6c6d 3g3f 7b6c",
    "startpos moves 7g7f 8c8d 2g2f 8d8e 8h7g 3c3d 7i8h 4a3b 2f2e 2b7g+ 8h7g 3a2b 3i3h 2b3c 4i5h "
    "7a7b 6i7h 6c6d 3g3f 7b6c 4g4f 6a5b 5i6h 5a4b 3h4g 1c1d 1g1f 9c9d 9g9f 6c5d",
    // Both rooks forward on their files.
    "startpos moves 2g2f 8c8d 2f2e 8d8e 6i7h 4a3b 2e2d 2c2d 2h2d 8e8f",
    "startpos moves 2g2f 8c8d 2f2e 8d8e 6i7h 4a3b 2e2d 2c2d 2h2d 8e8f 8g8f 8b8f 2d2f 8f8d P*2c "
    "P*8g 7g7f 3c3d 3i3h 7a7b",
    "startpos moves 2g2f 8c8d 2f2e 8d8e 6i7h 4a3b 2e2d 2c2d 2h2d 8e8f 8g8f 8b8f 2d2f 8f8d P*2c "
    "P*8g 7g7f 3c3d 3i3h 7a7b 5i6h 5a4b 3g3f 7b8c 1g1f 1c1d 2i3g 8c7d 6g6f 6c6d",
    // Fourth-file rook against a static rook.
    "startpos moves 7g7f 8c8d 6g6f 3c3d 2h6h 8d8e 8h7g 7a6b 5i4h 5a4b",
    "startpos moves 7g7f 8c8d 6g6f 3c3d 2h6h 8d8e 8h7g 7a6b 5i4h 5a4b 4h3h 4b3b 3h2h 6a5b 3i3h "
    "5c5d 1g1f 1c1d 4i5h 3a4b",
    "startpos moves 7g7f 8c8d 6g6f 3c3d 2h6h 8d8e 8h7g 7a6b 5i4h 5a4b 4h3h 4b3b 3h2h 6a5b 3i3h "
    "5c5d 1g1f 1c1d 4i5h 3a4b 5g5f 6b5c 3g3f 7c7d 4g4f 8a7c 2i3g 9c9d 9g9f 4c4d",
    // Middle games of the perft table.
    "sfen l6nl/5+P1gk/2np1S3/p1p4Pp/3P2Sp1/1PPb2P1P/P5GS1/R8/LN4bKL w GR5pnsg 1",
    "sfen l7l/3s5/prnp2kp1/2p1Gppnp/1P7/PnPP1P3/3BP2PP/1S1G5/LN1K1G1+rL b SBG3ps 91",
    "sfen 8l/1l+R2P3/p2pBG1pp/kps1p4/Nn1P2G2/P1P1P2PP/1PS6/1KSG3+r1/LN2+p3L w Sbgn3p 124",
};

// Text starting with "sfen" has its fields rejoined up to "moves"; any other first word selects
// the standard starting position. When a move is refused, the board keeps the moves already
// played.
bool LayOut(SyoThink* think, const char* text, int* player, int* moveNumber, std::string* error) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  std::string sfen = kSfenHirate;
  size_t k = 1;
  if (words[0] == "sfen") {
    sfen.clear();
    for (; k < words.size() && words[k] != "moves"; ++k)
      sfen += (sfen.empty() ? "" : " ") + words[k];
  }
  SFEN_POSITION pos;
  if (!SfenRead(sfen, &pos, error) || !SfenSetup(think, sfen, player, error)) return false;
  *moveNumber = pos.moveNumber;
  if (k < words.size() && words[k] == "moves") ++k;
  for (; k < words.size(); ++k) {
    MOVE_TE m;
    if (!MoveFromUsi(think, words[k], *player, &m)) {
      *error = "move '" + words[k] + "' is not legal";
      return false;
    }
    // The next word is read against the board as it stands, so each move is made before going on.
    // These moves are never taken back, so their attack-map undo levels are dropped at once; a
    // 30-move line would otherwise pile them up.
    think->SyoBan::Move(m, 0);
    think->KikiStackClear();
    *player = !*player;
    // A position numbered 91 without a move list stays at 91; each replayed move adds one.
    ++*moveNumber;
  }
  think->KikiCreate();
  return true;
}

}  // namespace

const char* SearchBenchPosition(int k) {
  return k >= 0 && k < SEARCH_BENCH_POSITIONS ? kPositions[k] : "";
}

bool SearchBenchRun(SyoThink* think, int k, int level, SEARCH_BENCH_RUN* run, std::string* error) {
  if (k < 0 || k >= SEARCH_BENCH_POSITIONS) {
    *error = "no such bench position";
    return false;
  }
  int player = 0, moveNumber = 1;
  if (!LayOut(think, kPositions[k], &player, &moveNumber, error)) return false;
  g_nTurn = player;
  g_nTurnCount = moveNumber;
  // The plan is cleared before ThinkClearWork, which computes the evaluation terms afresh.
  think->SetFallStyle(-1);
  think->clockChecks = false;
  think->cpuLevel[1] = level;
  think->hashLink->HashClear();
  think->ThinkClearWork();
  think->ThinkDataClear(1);
  s_NodeIDLight = 0;
  const auto start = std::chrono::steady_clock::now();
  think->Think(&run->move);
  run->seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run->nodes = s_NodeIDLight + think->nodeCount;
  run->mateNodes = think->mateNodeCount;
  // Both failure returns come before the checks are switched off, so they are on again whenever a
  // search has run.
  think->clockChecks = true;
  return true;
}
