// syougi-cli think [--level L] POSITION
// Searches the position at a computer level (0-4, default 4) and prints the value from the
// side to move, the principal variation in USI moves, and the move to play (or "resign") as
// the last line. Nodes and time go to stderr. POSITION is an SFEN, "startpos [moves ...]",
// "moves ..." or a KIF or CSA file (its final position).

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Position.h"
#include "base/Log.h"
#include "engine/board/Perft.h"
#include "engine/board/Sfen.h"
#include "engine/game/GameGlobals.h"
#include "engine/hash/SyoHash.h"
#include "engine/search/BestMove.h"
#include "engine/search/SyoThink.h"

namespace {

int Refuse(const std::string& why) {
  std::fprintf(stderr, "think: %s\n", why.c_str());
  return 2;
}

// The line as far as it replays legally, in USI moves, on a copy of the board.
std::string PrincipalVariation(const SyoThink& from, int player, const MOVE_TE* line) {
  auto board = std::make_unique<SyoBan>();
  board->Copy(from);
  board->KikiCreate();
  std::string text;
  MOVE_TE legal[MOVE_LIST_MAX];
  for (int k = 0; k < BEST_MOVE_PLY_MAX; ++k, player = !player) {
    const MOVE_TE& m = line[k];
    if (m.from == 0 || m.from == NULL_POS) break;
    const int n = LegalMoveAll(board.get(), legal, player, PERFT_EXACT_RULES);
    const MOVE_TE* found = nullptr;
    for (int i = 0; i < n && !found; ++i) {
      if (legal[i].from == m.from && legal[i].to == m.to && legal[i].nari == m.nari)
        found = &legal[i];
    }
    if (!found) break;
    if (!text.empty()) text += ' ';
    text += MoveToUsi(*found);
    board->Move(*found, 0);
  }
  return text;
}

struct Progress {
  std::chrono::steady_clock::time_point start;
  const SyoThink* think;
  int player;
};

// One stderr line per finished iteration: what the search knows so far and what it cost.
void OnIteration(void* ctx, int depth, int value) {
  const Progress* p = static_cast<const Progress*>(ctx);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - p->start).count();
  std::fprintf(stderr, "depth %d value %d time %.3f s nodes %lld mate nodes %lld\n", depth,
               p->player == 0 ? value : -value, seconds,
               static_cast<long long>(s_NodeIDLight + p->think->nodeCount),
               static_cast<long long>(p->think->mateNodeCount));
}

}  // namespace

int RunThink(int argc, char** argv) {
  int level = 4;
  std::vector<std::string> words;
  for (int k = 1; k < argc; ++k) {
    if (std::strcmp(argv[k], "--level") == 0) {
      if (k + 1 >= argc) return Refuse("--level needs a number 0-4");
      const std::string v = argv[++k];
      if (v.size() != 1 || v[0] < '0' || v[0] > '4') return Refuse("--level needs a number 0-4");
      level = v[0] - '0';
    } else {
      words.push_back(argv[k]);
    }
  }
  SetLogToStderr(false);

  SyoHash* hash = SyoHash::Create();
  auto think = std::make_unique<SyoThink>();
  think->hashLink = hash;
  hash->board = think.get();
  hash->HashInit();

  int player = 0, moveNumber = 1;
  std::string error;
  if (!CliSetPosition(think.get(), words, &player, &moveNumber, &error)) return Refuse(error);

  g_nTurn = player;
  g_nTurnCount = moveNumber;
  think->cpuLevel[1] = level;
  think->ThinkClearWork();
  think->ThinkDataClear(1);
  s_NodeIDLight = 0;
  const auto start = std::chrono::steady_clock::now();
  Progress progress{start, think.get(), player};
  think->iterationHook = OnIteration;
  think->iterationContext = &progress;
  MOVE_TE move;
  const int from = think->Think(&move);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const int64_t nodes = s_NodeIDLight + think->nodeCount;
  std::fprintf(stderr, "nodes %lld time %.3f s nodes/s %.0f\n", static_cast<long long>(nodes),
               seconds, seconds > 0 ? static_cast<double>(nodes) / seconds : 0.0);
  std::fprintf(stderr, "mate solver %lld nodes; root mate checks %d + %d, mates found %d + %d\n",
               static_cast<long long>(think->mateNodeCount), think->rootTumiCheck[0],
               think->rootTumiCheck[1], think->rootTumiFound[0], think->rootTumiFound[1]);

  if (move.from == 0) {
    std::puts("value lost");
    std::puts("pv");
    std::puts("resign");
    return 0;
  }
  const int value = player == 0 ? think->thinkValue : -think->thinkValue;
  const int mate = MatePlies(value);
  if (from == 3) {
    int plies = 0;
    while (plies < BEST_MOVE_PLY_MAX && g_BestTumeMove[plies].from != 0) ++plies;
    std::printf("value mate %d\n", plies);
  } else if (mate >= 0) {
    std::printf("value mate %s%d\n", value < 0 ? "-" : "", mate);
  } else {
    std::printf("value %d\n", value);
  }
  std::printf("pv %s\n",
              PrincipalVariation(*think, player, from == 3 ? g_BestTumeMove : g_BestMove).c_str());
  std::puts(MoveToUsi(move).c_str());
  return 0;
}
