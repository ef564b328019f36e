#pragma once
// The mate solvers work on a search board attached to the process-wide hash; each test
// attaches its own board for the while and gives the previous one back. An independent
// checker replays mating lines under the exact rules and proves short refutations by brute
// force, with nothing of the solvers' generators.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/board/Perft.h"
#include "engine/board/Sfen.h"
#include "engine/hash/SyoHash.h"
#include "engine/mate/MateLine.h"
#include "engine/search/BestMove.h"
#include "engine/search/SyoThink.h"

class MateFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    hash = SyoHash::Create();
    saved = hash->board;
    board = std::make_unique<SyoThink>();
    board->hashLink = hash;
    hash->board = board.get();
    hash->HashInit();
  }
  void TearDown() override {
    if (hash == nullptr) return;  // a test that skipped before SetUp made anything
    hash->board = saved;
    hash->HashEntryMake();
  }

  // Lays out the position; returns the side to move.
  int LayOut(const std::string& sfen) {
    std::string error;
    int player = 0;
    EXPECT_EQ(SfenSetup(board.get(), sfen, &player, &error), 1) << sfen << ": " << error;
    hash->HashEntryMake();
    return player;
  }

  SyoHash* hash = nullptr;
  SyoBan* saved = nullptr;
  std::unique_ptr<SyoThink> board;
};

// --- the independent checker ---

inline int KingOf(const SyoBan& b, int player) {
  const int sq = b.komaPos[b.ouIndex[player] & 0x3F];
  return Uty_IsBanIn(sq) ? sq : -1;
}

inline bool InCheck(SyoBan* b, int player) {
  const int k = KingOf(*b, player);
  return k >= 0 && b->IsAttacked(k, !player);
}

// Whether the attacker to move mates by checks within `plies` plies, every legal reply tried.
inline bool MatesWithin(SyoBan* b, int attacker, int plies) {
  if (plies < 1) return false;
  MOVE_TE moves[MOVE_LIST_MAX];
  const int n = LegalMoveAll(b, moves, attacker, PERFT_EXACT_RULES);
  for (int k = 0; k < n; ++k) {
    b->Move(moves[k], 0);
    bool mate = false;
    if (InCheck(b, !attacker)) {
      MOVE_TE replies[MOVE_LIST_MAX];
      const int m = LegalMoveAll(b, replies, !attacker, PERFT_EXACT_RULES);
      mate = true;
      for (int j = 0; j < m && mate; ++j) {
        b->Move(replies[j], 0);
        mate = MatesWithin(b, attacker, plies - 2);
        b->ReMove(replies[j], 0);
      }
    }
    b->ReMove(moves[k], 0);
    if (mate) return true;
  }
  return false;
}

// Replays a line given in USI moves: every attacker move legal and checking, every defender
// move legal, the end checkmate. At defender nodes with at most `bruteForce` plies left, every
// other legal reply must be mated as quickly by the brute-force prover. Leaves the board as
// it was. Returns an empty string when the line holds, else what failed.
inline std::string CheckMatingLine(SyoBan* b, int attacker, const std::vector<std::string>& line,
                                   int bruteForce) {
  std::vector<MOVE_TE> made;
  std::string fault;
  int player = attacker;
  const int total = static_cast<int>(line.size());
  for (int k = 0; k < total && fault.empty(); ++k) {
    MOVE_TE m;
    if (!MoveFromUsi(b, line[k], player, &m)) {
      fault = "move " + std::to_string(k + 1) + " " + line[k] + " is not legal";
      break;
    }
    if (player != attacker && total - k - 1 <= bruteForce) {
      MOVE_TE replies[MOVE_LIST_MAX];
      const int n = LegalMoveAll(b, replies, player, PERFT_EXACT_RULES);
      for (int j = 0; j < n && fault.empty(); ++j) {
        b->Move(replies[j], 0);
        if (!MatesWithin(b, attacker, total - k - 1))
          fault = "reply " + MoveToUsi(replies[j]) + " at move " + std::to_string(k + 1) +
                  " is not mated within the line's length";
        b->ReMove(replies[j], 0);
      }
    }
    b->Move(m, 0);
    made.push_back(m);
    if (player == attacker && !InCheck(b, !attacker))
      fault = "move " + std::to_string(k + 1) + " " + line[k] + " gives no check";
    player = !player;
  }
  if (fault.empty()) {
    MOVE_TE replies[MOVE_LIST_MAX];
    if (total % 2 == 0 || LegalMoveAll(b, replies, !attacker, PERFT_EXACT_RULES) != 0)
      fault = "the line does not end in checkmate";
  }
  for (auto it = made.rbegin(); it != made.rend(); ++it) b->ReMove(*it, 0);
  return fault;
}

inline std::vector<std::string> UsiLine(const std::vector<MOVE_TE>& line) {
  std::vector<std::string> out;
  for (const MOVE_TE& m : line) out.push_back(MoveToUsi(m));
  return out;
}

// Everything a solve must give back: squares, hands, attack lists and the key.
struct BoardPrint {
  std::vector<unsigned char> ban;
  std::vector<int> kikiNum;
  uint64_t key = 0;
  uint32_t hands[2] = {0, 0};
  static BoardPrint Of(const SyoBan& b, const SyoHash& h) {
    BoardPrint p;
    p.ban.assign(b.ban, b.ban + 256);
    p.kikiNum.assign(&b.kikiNum[0][0], &b.kikiNum[0][0] + 512);
    p.key = h.hashKey;
    p.hands[0] = h.daiBit[0];
    p.hands[1] = h.daiBit[1];
    return p;
  }
  bool operator==(const BoardPrint& o) const {
    return ban == o.ban && kikiNum == o.kikiNum && key == o.key && hands[0] == o.hands[0] &&
           hands[1] == o.hands[1];
  }
};

struct MateProblem {
  std::string sfen;
  int length = 0;    // mate length, or for nomate_within_N rows
  bool mate = true;  // false: no mate of `length` plies or fewer
  std::string source;
};

// The shared mate problems; empty when the data folder is absent.
inline std::vector<MateProblem> ReadMateProblems() {
  std::ifstream in(std::string(SYOUGI_SHARED_DATA) + "/mate_problems.tsv");
  std::vector<MateProblem> rows;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#' || line.rfind("sfen\t", 0) == 0) continue;
    std::istringstream fields(line);
    MateProblem p;
    std::string expected;
    std::getline(fields, p.sfen, '\t');
    std::getline(fields, expected, '\t');
    std::getline(fields, p.source, '\t');
    if (expected.rfind("nomate_within_", 0) == 0) {
      p.mate = false;
      p.length = std::stoi(expected.substr(14));
    } else {
      p.length = std::stoi(expected);
    }
    rows.push_back(p);
  }
  return rows;
}
