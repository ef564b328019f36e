#include "usi/UsiThink.h"

#include <unistd.h>

#include <memory>

#include "engine/board/Perft.h"
#include "engine/board/Sfen.h"
#include "engine/game/SyoSys.h"
#include "engine/hash/SyoHash.h"
#include "engine/mate/MateLine.h"
#include "engine/mate/TumeBoard.h"
#include "engine/record/Kifu.h"
#include "engine/record/SyoOpening.h"
#include "engine/search/SyoThink.h"
#include "engine/task/Task.h"
#include "usi/UsiDeclare.h"
#include "usi/UsiInfo.h"

namespace {

std::unique_ptr<SyoOpening> s_Book;

bool IsFolder(const std::string& path) { return access(path.c_str(), R_OK | X_OK) == 0; }

// content/syougi beside the executable or in a folder above it (a build folder inside the
// checkout); empty when there is none.
std::string ContentFolder() {
  char exe[4096];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return "";
  std::string dir(exe, static_cast<size_t>(n));
  for (int up = 0; up < 4; ++up) {
    size_t slash = dir.rfind('/');
    if (slash == std::string::npos) break;
    dir.erase(slash);
    std::string candidate = dir + "/content/syougi";
    if (IsFolder(candidate)) return candidate;
  }
  return "";
}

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

std::string UsiSetUp(bool book) {
  if (!SyoSys::s_pInst) SyoSys::Create_SyoSys(Task::Create(nullptr));
  if (!book || s_Book) return "";
  const std::string folder = ContentFolder();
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

  // Until the search is built the engine plays the first legal move and says so.
  say("info string no search in this build: playing the first legal move");
  return "bestmove " + MoveToUsi(legal[0]);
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
