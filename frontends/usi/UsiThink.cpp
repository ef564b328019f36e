#include "usi/UsiThink.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/board/Perft.h"
#include "engine/board/Sfen.h"
#include "engine/game/SyoSys.h"
#include "engine/hash/SyoHash.h"
#include "engine/mate/MateLine.h"
#include "engine/mate/TumeBoard.h"
#include "engine/record/Kifu.h"
#include "engine/record/ContentFolder.h"
#include "engine/record/SyoOpening.h"
#include "engine/search/BestMove.h"
#include "engine/search/SearchWork.h"
#include "engine/search/SyoThink.h"
#include "engine/task/Task.h"
#include "usi/UsiDeclare.h"
#include "usi/UsiInfo.h"

namespace {

std::unique_ptr<SyoOpening> s_Book;

bool SameMove(const MOVE_TE& a, const MOVE_TE& b) {
  return a.from == b.from && a.to == b.to && a.nari == b.nari;
}

// The legal move of the list that `m` names, or null.
const MOVE_TE* Listed(const MOVE_TE* list, int n, const MOVE_TE& m) {
  for (int k = 0; k < n; ++k)
    if (SameMove(list[k], m)) return &list[k];
  return nullptr;
}

}  // namespace

namespace {

using Clock = std::chrono::steady_clock;

// What the per-iteration hook needs to write an info line.
struct Report {
  const UsiSay* say;
  Clock::time_point start;
  int player;
  const SyoBan* root;  // the game board: the position searched
  SyoThink* think;
  SyoBan* scratch;
};

// Nodes of the full-width and the principal-variation search together, as syougi-cli think
// counts them. The mate solves inside them start their own count each time, so they are left
// out rather than counted in part.
long long Nodes(const SyoThink& think) {
  return static_cast<long long>(s_NodeIDLight) + static_cast<long long>(think.nodeCount);
}

void OnIteration(void* context, int depth, int value) {
  const Report& r = *static_cast<const Report*>(context);
  // The full-width search counts whole plies, the principal-variation search tenths.
  const int plies = depth >= 10 ? depth / 10 : depth;
  const std::vector<MOVE_TE> pv =
      UsiLine(*r.root, r.player, g_BestMove, BEST_MOVE_PLY_MAX, r.scratch);
  const long long ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - r.start).count();
  const long long nodes = Nodes(*r.think);
  // The search keeps no count of its deepest ply: the principal variation's length, when it
  // reaches past the nominal depth, stands for it.
  std::string line = "info depth " + std::to_string(plies) + " seldepth " +
                     std::to_string(std::max<size_t>(plies, pv.size())) + " time " +
                     std::to_string(ms) + " nodes " + std::to_string(nodes) + " nps " +
                     std::to_string(ms > 0 ? nodes * 1000 / ms : 0) + " score " +
                     UsiScore(value, r.player);
  if (!pv.empty()) line += " pv " + UsiMoves(pv);
  (*r.say)(line);
}

}  // namespace

std::string UsiSetUp(bool book) {
  if (!SyoSys::s_pInst) SyoSys::Create_SyoSys(Task::Create(nullptr));
  if (!book || s_Book) return "";
  const std::string folder = ContentFolderBesideProgram();
  if (folder.empty()) return "no content/syougi folder: playing without the opening book";
  auto opening = std::make_unique<SyoOpening>(OPENING_BOOK_FILES);
  int unreadable = 0;
  opening->LoadFiles(folder.c_str(), &unreadable);
  s_Book = std::move(opening);
  if (unreadable > 0) return std::to_string(unreadable) + " opening-book file(s) could not be read";
  return "";
}

void UsiClearTables() {
  if (SyoSys::s_pInst && SyoSys::s_pInst->hash) {
    SyoSys::s_pInst->hash->Hash_TblClear();
    SyoSys::s_pInst->hash->Hash_TumeTblClear();
  }
}

void UsiLayOut(const UsiGame& game, const UsiOptions& options) {
  UsiSetUp(false);
  SyoSys* sys = SyoSys::s_pInst;
  // Both sides persons: a computer move would also be played through the search board, which
  // holds the position from before the replay.
  SyoSys::SetPlayer(0, 0);
  SyoSys::SetPlayer(1, 0);
  SyoSys::SetOddNumberTurn(game.player);
  CKifu::ClearData(0);
  g_nCurrentTesu = FIRST_TESU;
  g_nTurn = game.player;
  SyoSys::SetSituation(game.setup);
  for (const MOVE_TE& m : game.moves) {
    SyoSys::Move(m);
    SyoSys::ChangeTurn();
  }
  SyoSys::GameStart();
  g_nTurn = game.ToMove();
  SyoSys::Copy_Ban2Think();
  sys->think->ThinkClearWork();
  sys->think->ThinkDataClear(1);
  SyoSys::SetCpuLevel(0, options.level);
  SyoSys::SetCpuLevel(1, options.level);
  sys->think->SetFallStyle(options.openingPlan);
}

std::string UsiBestMove(const UsiGame& game, const UsiOptions& options, const UsiSay& say) {
  SyoSys* sys = SyoSys::s_pInst;
  SyoBan* board = sys->board;
  const int player = game.ToMove();
  if (UsiMayDeclare(*board, player)) return "bestmove win";

  MOVE_TE legal[MOVE_LIST_MAX];
  const int n = LegalMoveAll(board, legal, player, PERFT_EXACT_RULES);
  if (n == 0) return "bestmove resign";

  if (options.ownBook && s_Book) {
    MOVE_TE m;
    const int number = game.moveNumber + static_cast<int>(game.moves.size());
    if (s_Book->Check(*board, number, player, &m) && Listed(legal, n, m)) {
      say("info string book move");
      return "bestmove " + MoveToUsi(*Listed(legal, n, m));
    }
  }

  SyoThink* think = sys->think;
  // No root move may walk back into a position of the game.
  think->ClearBadMoveWork();
  think->DeleteBadMove(player, 1, think->NodeValue(player, -1000000, 1000000));

  static SyoBan* scratch = new SyoBan();  // the search thread's own
  Report report{&say, Clock::now(), player, board, think, scratch};
  think->iterationHook = OnIteration;
  think->iterationContext = &report;
  s_NodeIDLight = 0;
  MOVE_TE move = g_ZeroMove;
  const int from = think->Think(&move);
  think->iterationHook = nullptr;
  think->iterationContext = nullptr;

  const MOVE_TE* played = Listed(legal, n, move);
  if (!played) {
    say("info string the search named no legal move: playing the first legal one");
    played = &legal[0];
  }
  std::string reply = "bestmove " + MoveToUsi(*played);
  // A mate from the pre-check has its line in the mate table's row, a search's in the
  // best-move row.
  const std::vector<MOVE_TE> pv =
      UsiLine(*board, player, from == 3 ? g_BestTumeMove : g_BestMove, BEST_MOVE_PLY_MAX, scratch);
  if (from == 3) {
    const long long ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - report.start).count();
    // Only the pre-check's solve ran: its own count is the node count.
    say("info time " + std::to_string(ms) + " nodes " + std::to_string(think->tumeNodeCount) +
        " string mate found by the solver" + (pv.empty() ? "" : ": " + UsiMoves(pv)));
  }
  if (options.ponder && pv.size() >= 2 && SameMove(pv[0], *played))
    reply += " ponder " + MoveToUsi(pv[1]);
  return reply;
}

std::string UsiCheckmate(const UsiGame& game, const UsiSay& say) {
  SyoThink* think = SyoSys::s_pInst->think;
  const int attacker = game.ToMove();
  const int king = tume::KingSquare(*think, !attacker);
  if (king < 0 || think->IsAttacked(king, attacker)) {
    say(king < 0 ? "info string go mate: the side not to move has no king"
                 : "info string go mate: the side not to move is in check");
    return "checkmate timeout";  // no mate problem: nothing to solve
  }
  // No node budget: the clock of go mate (or stop) ends the solve.
  MATE_OPTIONS options;
  options.nodes = -1;
  const MATE_RESULT r = SolveMate(think, attacker, options);
  const long long ms = static_cast<long long>(r.seconds * 1000);
  say("info time " + std::to_string(ms) + " nodes " + std::to_string(r.nodes) + " nps " +
      std::to_string(r.seconds > 0 ? static_cast<long long>(r.nodes / r.seconds) : 0));
  if (r.verdict == MATE_FOUND) return "checkmate " + UsiMoves(r.line);
  if (r.verdict == MATE_NONE) return "checkmate nomate";
  return "checkmate timeout";
}

void UsiStop() {
  if (SyoSys::s_pInst && SyoSys::s_pInst->think) SyoSys::s_pInst->think->RequestStop();
}

void UsiClearStop() {
  if (SyoSys::s_pInst && SyoSys::s_pInst->think) SyoSys::s_pInst->think->ClearStop();
}
