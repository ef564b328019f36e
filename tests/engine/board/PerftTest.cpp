/*
 * Counts the move sequences to a given depth and compares them with known numbers, so that an
 * error in generating, filtering or undoing moves shows up as a wrong total. The exact rules are
 * held to fixed counts and a reference table, and the engine's rules are compared with them on a
 * position where the two differ. The last test checks the fast king-safety answers move by move
 * against a slow search of the enemy's moves.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "BoardTestUtil.h"
#include "engine/board/Perft.h"

TEST(Perft, EvenStartToDepthFour) {
  auto b = BoardFromSfen("startpos");
  const uint64_t expected[] = {1, 30, 900, 25470, 719731};
  // Depth 0 counts the position itself, hence the leading 1.
  for (int depth = 0; depth <= 4; ++depth) EXPECT_EQ(Perft(b.get(), 0, depth, PERFT_EXACT_RULES), expected[depth]);
  // Level 0 again shows that the search took back what it played.
  EXPECT_EQ(b->kikiLevel, 0);
}

// Every row of the shared reference table that counts fewer than a few million nodes.
TEST(Perft, ReferencePositions) {
  std::ifstream in(std::string(SYOUGI_SHARED_DATA) + "/perft_reference.tsv");
  if (!in) GTEST_SKIP() << "perft_reference.tsv not found beside the checkout";
  std::string line;
  int rows = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line.rfind("name\t", 0) == 0) continue;
    std::istringstream fields(line);
    std::string name, sfen, depth, nodes;
    // An SFEN contains spaces, so the fields are split at tabs.
    std::getline(fields, name, '\t');
    std::getline(fields, sfen, '\t');
    std::getline(fields, depth, '\t');
    std::getline(fields, nodes, '\t');
    uint64_t want = std::stoull(nodes);
    if (want > 3000000) continue;
    int player = 0;
    auto b = BoardFromSfen(sfen, &player);
    EXPECT_EQ(Perft(b.get(), player, std::stoi(depth), PERFT_EXACT_RULES), want) << name << " depth " << depth;
    ++rows;
  }
  // Without this the test would pass on a table from which no row was read.
  EXPECT_GT(rows, 10);
}

// The drop that the engine refuses while a defender could still take the pawn: the exact count
// has it, the engine's count does not.
TEST(Perft, EngineRulesRefuseOneDropMore) {
  auto b = BoardFromSfen("3skg3/9/3G1G3/9/9/9/9/9/4K4 b P 1");
  uint64_t exact = Perft(b.get(), 0, 1, PERFT_EXACT_RULES);
  uint64_t engine = Perft(b.get(), 0, 1, PERFT_ENGINE_RULES);
  EXPECT_EQ(exact, engine + 1);
  MOVE_TE moves[MOVE_LIST_MAX];
  uint64_t counts[MOVE_LIST_MAX];
  // At depth 2 a move's count is the number of legal replies to it.
  int n = PerftDivide(b.get(), 0, 2, PERFT_EXACT_RULES, moves, counts);
  bool found = false;
  for (int k = 0; k < n; ++k)
    if (MoveToUsi(moves[k]) == "P*5b") {
      found = true;
      EXPECT_EQ(counts[k], 2u);  // silver or gold takes
    }
  EXPECT_TRUE(found);
}

// The king-safety tests (IsOuteAfter read from the pieces, and LegalMoveAll's shortcuts)
// against making each move and asking every enemy piece's real moves, over random games.
TEST(Perft, KingSafetyTestsAgreeWithMakingTheMove) {
  std::mt19937 rng(99);
  MOVE_TE moves[MOVE_LIST_MAX], legal[MOVE_LIST_MAX];
  unsigned char dest[64];
  const char* starts[] = {"startpos", "8l/1l+R2P3/p2pBG1pp/kps1p4/Nn1P2G2/P1P1P2PP/1PS6/1KSG3+r1/LN2+p3L w Sbgn3p 124",
                          "l7l/3s5/prnp2kp1/2p1Gppnp/1P7/PnPP1P3/3BP2PP/1S1G5/LN1K1G1+rL b SBG3ps 91"};
  for (const char* sfen : starts) {
    for (int game = 0; game < 10; ++game) {
      int player = 0;
      auto b = BoardFromSfen(sfen, &player);
      for (int ply = 0; ply < 80; ++ply) {
        int n = b->MoveAllGeneraterExact(moves, player);
        std::vector<std::string> slow;
        for (int k = 0; k < n; ++k) {
          b->Move(moves[k], 0);
          // Read after the move, because the king may be the piece that moved.
          int king = b->komaPos[b->ouIndex[player]];
          bool attacked = false;
          for (int i = 1; i <= 40 && !attacked; ++i) {
            int pos = b->komaPos[i];
            // Passes over pieces in hand, a newly captured one among them, and the mover's own.
            if (!Uty_IsBanIn(pos) || b->KomaGetPlayer(i) != !player) continue;
            int m = b->MoveGenerater(b->komaType[i], pos, dest);
            for (int j = 0; j < m; ++j) attacked |= dest[j] == king;
          }
          b->ReMove(moves[k], 0);
          // IsOuteAfter is asked about a move not yet made, so the move has to be taken back
          // first.
          ASSERT_EQ(b->IsOuteAfter(moves[k], player) != 0, attacked) << MoveToUsi(moves[k]);
          if (!attacked) slow.push_back(MoveToUsi(moves[k]));
        }
        int kept = LegalMoveAll(b.get(), legal, player, PERFT_EXACT_RULES);
        std::vector<std::string> fast;
        for (int k = 0; k < kept; ++k) fast.push_back(MoveToUsi(legal[k]));
        // Comparing vectors also demands that LegalMoveAll keep the generator's order.
        ASSERT_EQ(fast, slow) << SfenWrite(*b, player);
        // Without a legal move the game is over, and the draw below would divide by zero.
        if (kept == 0) break;
        b->Move(legal[rng() % kept], 0);
        // The played move becomes the new base, so a game of 80 plies does not pile up undo
        // levels.
        b->KikiStackClear();
        player = !player;
      }
    }
  }
}
