#include "engine/mate/MateLine.h"

#include <chrono>
#include <unordered_map>

#include "engine/board/Perft.h"
#include "engine/hash/SyoHash.h"
#include "engine/mate/TumeBoard.h"
#include "engine/search/BestMove.h"
#include "engine/search/SyoThink.h"

namespace {

// Depth of every level of Tume_Resolve that uses the depth-first solver.
int LevelDepth(int level) { return level >= 4 && level <= 7 ? 3 + 2 * (level - 4) : 0; }

bool SameMove(const MOVE_TE& a, const MOVE_TE& b) {
  if (a.to != b.to || (a.nari != 0) != (b.nari != 0)) return false;
  if (tume::IsDrop(a) || tume::IsDrop(b))  // a drop names its kind, not which piece of it
    return tume::IsDrop(a) && tume::IsDrop(b) && (a.type & 0x3F) == (b.type & 0x3F);
  return a.from == b.from;
}

// The legal move of `player` that `m` names, under the exact rules.
bool FindLegal(SyoThink* b, const MOVE_TE& m, int player, MOVE_TE* out) {
  MOVE_TE list[MOVE_LIST_MAX];
  const int n = LegalMoveAll(b, list, player, PERFT_EXACT_RULES);
  for (int k = 0; k < n; ++k) {
    if (SameMove(list[k], m)) {
      *out = list[k];
      return true;
    }
  }
  return false;
}

struct PositionKey {
  uint64_t key;
  uint32_t hands[2];
  bool operator==(const PositionKey& o) const {
    return key == o.key && hands[0] == o.hands[0] && hands[1] == o.hands[1];
  }
};
struct PositionHash {
  size_t operator()(const PositionKey& k) const {
    return static_cast<size_t>(k.key ^ (static_cast<uint64_t>(k.hands[0]) << 32) ^ k.hands[1]);
  }
};

// Rebuilds a mate from the attacker's side, position by position.
class LineBuilder {
 public:
  LineBuilder(SyoThink* board, int attacker, const MATE_OPTIONS& options)
      : b_(board), h_(board->hashLink), a_(attacker), d_(1 - attacker), options_(options) {}

  int64_t nodes = 0;

  // A verified mate of at most `plies` plies from here (attacker to move), the defender
  // choosing the longest reply.
  bool Attack(int plies, std::vector<MOVE_TE>* line) {
    if (plies < 1 || b_->StopRequested() || !b_->RoomToMove()) return false;
    const PositionKey here{h_->Hash_Get(a_), {h_->daiBit[0], h_->daiBit[1]}};
    auto known = verified_.find(here);
    if (known != verified_.end() && static_cast<int>(known->second.size()) <= plies) {
      *line = known->second;
      return true;
    }
    MOVE_TE candidate;
    if (!Candidate(plies, &candidate)) return false;
    MOVE_TE move;
    if (!FindLegal(b_, candidate, a_, &move)) return false;
    b_->TumeMake(move, 0);
    bool ok = false;
    std::vector<MOVE_TE> longest;
    MOVE_TE longestReply = g_ZeroMove;
    const int king = tume::KingSquare(*b_, d_);
    if (king >= 0 && b_->IsAttacked(king, a_)) {
      MOVE_TE replies[MOVE_LIST_MAX];
      const int n = LegalMoveAll(b_, replies, d_, PERFT_EXACT_RULES);
      ok = true;
      for (int k = 0; k < n && ok; ++k) {
        std::vector<MOVE_TE> rest;
        b_->TumeMake(replies[k], 0);
        ok = Attack(plies - 2, &rest);
        b_->TumeUnmake(replies[k], 0);
        if (ok && (k == 0 || rest.size() > longest.size())) {
          longest = std::move(rest);
          longestReply = replies[k];
        }
      }
      if (ok && n > 0) {
        line->assign(1, move);
        line->push_back(longestReply);
        line->insert(line->end(), longest.begin(), longest.end());
      } else if (ok) {
        line->assign(1, move);
      }
    }
    b_->TumeUnmake(move, 0);
    if (ok) verified_[here] = *line;
    return ok;
  }

 private:
  // The attacker's mating move here: a mate in one when there is one (the proof-number
  // search does not look for short mates, and a line should not wander where one move
  // mates), else the table's, or a fresh solve's.
  bool Candidate(int plies, MOVE_TE* out) {
    if (MateInOne(out)) return true;
    if (options_.level < 0 || LevelDepth(options_.level) == 0) {
      if (TableMove(out)) return true;
    }
    ClearBestTumeMove();
    int r;
    if (options_.level >= 4 && options_.level <= 7) {
      int depth = LevelDepth(options_.level);
      if (plies < depth) depth = plies;
      r = b_->Tume_NormalResolve(a_, depth, 0);
    } else {
      r = b_->Tume_ResolvePDS(a_, options_.nodes, -1, 0);
    }
    nodes += b_->tumeNodeCount;
    if (r != 1) return false;
    if (TableMove(out)) return true;
    GetBestTumeMove(out, 0);
    return out->to != 0;
  }

  bool MateInOne(MOVE_TE* out) {
    MOVE_TE list[MOVE_LIST_MAX];
    const int n = LegalMoveAll(b_, list, a_, PERFT_EXACT_RULES);
    const int king = tume::KingSquare(*b_, d_);
    if (king < 0) return false;
    for (int k = 0; k < n; ++k) {
      if (!tume::AttackedAfter(*b_, king, a_, list[k])) continue;
      b_->TumeMake(list[k], 0);
      MOVE_TE replies[MOVE_LIST_MAX];
      const bool mate = LegalMoveAll(b_, replies, d_, PERFT_EXACT_RULES) == 0;
      b_->TumeUnmake(list[k], 0);
      if (mate) {
        *out = list[k];
        return true;
      }
    }
    return false;
  }

  bool TableMove(MOVE_TE* out) {
    const TUME_ENTRY* e = h_->Hash_GetTumeEntry(h_->Hash_Get(a_));
    const int side = a_ != 0;
    if (!e || e->state[side] != TUME_PROVED || e->dai[side] != h_->daiBit[side]) return false;
    return h_->Hash_Move2MoveTe(e->move[side], out) != 0;
  }

  SyoThink* b_;
  SyoHash* h_;
  int a_, d_;
  const MATE_OPTIONS& options_;
  std::unordered_map<PositionKey, std::vector<MOVE_TE>, PositionHash> verified_;
};

// Longest line the builder follows: the proof-number search proves mates up to 17 plies,
// and the line and the solves below it must fit the board's 63 levels of attack-map undo.
constexpr int kLinePliesMax = 39;

// The depth-first levels on a budget, shallowest first: the first line one of them rebuilds
// with fewer than `longest` plies. They find the shortest mate up to 9 plies among their
// checks, and unlike the proof-number search they count every interposition, so they also
// answer where a proof leans on one interposition standing for all drops on its square.
// Each level gets at most 200,000 nodes, and no more than the caller's budget.
bool DepthFirstLine(SyoThink* board, int attacker, size_t longest, int64_t nodes,
                    MATE_RESULT* result) {
  constexpr int64_t kBudget = 200000;
  const int64_t saved = board->tumeNormalNodeLimit;
  board->tumeNormalNodeLimit = nodes >= 0 && nodes < kBudget ? nodes : kBudget;
  bool found = false;
  for (int level = 4; level <= 7 && !found; ++level) {
    if (static_cast<size_t>(LevelDepth(level)) >= longest || board->StopRequested()) break;
    board->hashLink->Hash_TumeTblClear();
    MATE_OPTIONS options;
    options.level = level;
    const int r = board->Tume_NormalResolve(attacker, LevelDepth(level), 0);
    result->nodes += board->tumeNodeCount;
    if (r == 2 && !board->tumeCut) break;  // refuted within its depth by every check
    if (r != 1) continue;
    LineBuilder builder(board, attacker, options);
    std::vector<MOVE_TE> line;
    const bool ok = builder.Attack(LevelDepth(level), &line);
    result->nodes += builder.nodes;
    if (ok && line.size() < longest) {
      result->line = std::move(line);
      found = true;
    }
  }
  board->tumeNormalNodeLimit = saved;
  return found;
}

}  // namespace

MATE_RESULT SolveMate(SyoThink* board, int attacker, const MATE_OPTIONS& options) {
  MATE_RESULT result;
  const auto start = std::chrono::steady_clock::now();
  SyoHash* h = board->hashLink;
  if (options.clearTable) h->Hash_TumeTblClear();
  int r;
  if (options.level >= 0) {
    r = board->Tume_Resolve(attacker, options.level);
  } else {
    ClearBestTumeMove();
    r = board->Tume_ResolvePDS(attacker, options.nodes, -1, 0);
  }
  result.solverResult = r;
  result.nodes = board->tumeNodeCount;
  if (r == 1) {
    LineBuilder builder(board, attacker, options);
    int plies = kLinePliesMax;
    if (options.level >= 4 && options.level <= 7) plies = LevelDepth(options.level);
    if (builder.Attack(plies, &result.line)) result.verdict = MATE_FOUND;
    result.nodes += builder.nodes;
    // The proof's line can wander far past a shorter mate: show the shortest one found.
    if (result.verdict == MATE_FOUND && options.level < 0) {
      DepthFirstLine(board, attacker, result.line.size(), options.nodes, &result);
    }
  } else if (r == 2 && !board->tumeCut) {
    result.verdict = MATE_NONE;
  }
  // A proof whose line does not rebuild, or a search stopped by its budget or its cuts: the
  // depth-first levels may still find and rebuild a mate of up to 9 plies.
  if (result.verdict == MATE_UNKNOWN && options.level < 0 && !board->StopRequested()) {
    result.line.clear();
    if (DepthFirstLine(board, attacker, SIZE_MAX, options.nodes, &result))
      result.verdict = MATE_FOUND;
  }
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return result;
}

bool IsMatingLine(SyoThink* board, int attacker, const std::vector<MOVE_TE>& line) {
  if (line.empty() || line.size() % 2 == 0) return false;
  std::vector<MOVE_TE> made;
  bool ok = true;
  int player = attacker;
  for (const MOVE_TE& want : line) {
    MOVE_TE m;
    if (!FindLegal(board, want, player, &m)) {
      ok = false;
      break;
    }
    board->TumeMake(m, 0);
    made.push_back(m);
    if (player == attacker) {
      const int king = tume::KingSquare(*board, 1 - attacker);
      if (king < 0 || !board->IsAttacked(king, attacker)) {
        ok = false;
        break;
      }
    }
    player = 1 - player;
  }
  if (ok) {
    MOVE_TE replies[MOVE_LIST_MAX];
    ok = LegalMoveAll(board, replies, 1 - attacker, PERFT_EXACT_RULES) == 0;
  }
  for (auto it = made.rbegin(); it != made.rend(); ++it) board->TumeUnmake(*it, 0);
  return ok;
}

namespace {

// Whether `move` is a brinkmate of at most `depth` plies: after it every legal reply of the
// defender, counter-checks included, is answered by a mate rebuilt move by move or, with
// depth to spare, by another brinkmate that passes the same test.
bool VerifyBrinkmate(SyoThink* board, int attacker, const MOVE_TE& wanted, int depth,
                     const MATE_OPTIONS& options, int64_t* nodes) {
  MOVE_TE move;
  if (!board->RoomToMove() || !FindLegal(board, wanted, attacker, &move)) return false;
  const int defender = 1 - attacker;
  board->TumeMake(move, 0);
  bool ok = true;
  MOVE_TE replies[MOVE_LIST_MAX];
  const int n = LegalMoveAll(board, replies, defender, PERFT_EXACT_RULES);
  for (int k = 0; k < n && ok; ++k) {
    board->TumeMake(replies[k], 0);
    LineBuilder builder(board, attacker, options);
    std::vector<MOVE_TE> line;
    ok = builder.Attack(kLinePliesMax, &line);
    *nodes += builder.nodes;
    if (!ok && depth >= 3 && !board->StopRequested()) {
      board->tumeNodeTotal = 0;
      const int found = board->Hissi_Check(attacker, depth - 2);
      *nodes += board->tumeNodeTotal + board->hissiNodes;
      const MOVE_TE answer = board->hissiBestMove;
      ok = found == 1 && VerifyBrinkmate(board, attacker, answer, depth - 2, options, nodes);
    }
    board->TumeUnmake(replies[k], 0);
  }
  board->TumeUnmake(move, 0);
  return ok;
}

}  // namespace

HISSI_RESULT SolveHissi(SyoThink* board, int attacker, int maxDepth, const MATE_OPTIONS& options) {
  HISSI_RESULT result;
  const auto start = std::chrono::steady_clock::now();
  SyoHash* h = board->hashLink;
  if (options.clearTable) h->Hash_TumeTblClear();
  board->tumeNodeTotal = 0;
  result.searchResult = board->Hissi_Check(attacker, maxDepth);
  result.nodes = board->tumeNodeTotal + board->hissiNodes;
  const MOVE_TE found = board->hissiBestMove;
  if (result.searchResult == 1) {
    // The search tried only its plausible defences and skipped replies that give check.
    MATE_OPTIONS follow = options;
    follow.clearTable = false;
    follow.level = -1;
    if (follow.nodes < 0 || follow.nodes > 300000) follow.nodes = 300000;
    MOVE_TE move;
    if (FindLegal(board, found, attacker, &move) &&
        VerifyBrinkmate(board, attacker, move, maxDepth, follow, &result.nodes)) {
      result.verdict = MATE_FOUND;
      result.move = move;
    }
  }
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return result;
}
