#include <gtest/gtest.h>

#include <random>

#include "BoardTestUtil.h"
#include "engine/board/Perft.h"

namespace {

std::vector<int> Sorted(std::vector<int> v) {
  std::sort(v.begin(), v.end());
  return v;
}

}  // namespace

TEST(Kiki, RookSeesThroughItsOwnPawnButNotPastTheBishop) {
  SyoBan b;
  b.Init_Hirate();
  // Up: its pawn and, through it, the square the pawn covers. Left up to its bishop, which does
  // not cover 0x91. Right: 0x99. Down: its knight only.
  EXPECT_EQ(KikiSquares(b, 0, 0x98),
            Sorted({0x88, 0x78, 0x97, 0x96, 0x95, 0x94, 0x93, 0x92, 0x99, 0xA8}));
}

// Without x-ray a slide ends on the first piece of either side; a stone attacks nothing.
TEST(Kiki, LightAttacksStopAtTheFirstPiece) {
  SyoBan b;
  b.Init_Hirate();
  unsigned char out[64];
  int n = b.KikiGeneraterLight(0x07, 0x98, out);
  EXPECT_EQ(Sorted(std::vector<int>(out, out + n)),
            Sorted({0x88, 0x97, 0x96, 0x95, 0x94, 0x93, 0x92, 0x99, 0xA8}));
  n = b.KikiGeneraterLight(0x26, 0x38, out);  // the upper bishop, hemmed in by its own pieces
  EXPECT_EQ(Sorted(std::vector<int>(out, out + n)), Sorted({0x27, 0x29, 0x47, 0x49}));
  EXPECT_EQ(b.KikiGeneraterLight(ISHI, 0x55, out), 0);
}

TEST(Kiki, RookBehindItsLanceCoversWhatTheLanceCovers) {
  auto b = BoardFromSquares({{0x95, 0x07}, {0x85, 0x02}, {0x35, 0x21}, {0xA1, 0x08}, {0x21, 0x28}});
  std::vector<int> column;
  for (int sq : KikiSquares(*b, 0, 0x95))
    if ((sq & 0x0F) == 5 && sq < 0x95) column.push_back(sq);
  EXPECT_EQ(column, Sorted({0x85, 0x75, 0x65, 0x55, 0x45, 0x35}));
}

// A line backed by several pieces goes on as far as the last of them reaches along it, and no
// further: a step piece adds one square, a silver adds none straight back.
TEST(Kiki, BackedLinesEndWhereTheLastBackerStops) {
  struct Case {
    const char* what;
    std::initializer_list<std::pair<int, int>> pieces;
    int from, dir;
    std::vector<int> line;
  };
  const Case cases[] = {
      {"rook, lance, gold",
       {{0x95, 0x07}, {0x85, 0x02}, {0x55, 0x05}, {0xA1, 0x08}, {0x21, 0x28}},
       0x95,
       -16,
       {0x85, 0x75, 0x65, 0x55, 0x45}},
      {"rook, lance, enemy pawn",
       {{0x95, 0x07}, {0x85, 0x02}, {0x55, 0x21}, {0xA1, 0x08}, {0x21, 0x28}},
       0x95,
       -16,
       {0x85, 0x75, 0x65, 0x55}},
      {"bishop, silver forward",
       {{0x99, 0x06}, {0x88, 0x04}, {0xA1, 0x08}, {0x21, 0x28}},
       0x99,
       -17,
       {0x88, 0x77}},
      {"rook, silver backward",
       {{0x35, 0x07}, {0x45, 0x04}, {0xA1, 0x08}, {0x21, 0x28}},
       0x35,
       +16,
       {0x45}},
      {"upper rook, dragon, enemy king",
       {{0x25, 0x27}, {0x45, 0x37}, {0x75, 0x08}, {0xA1, 0x28}},
       0x25,
       +16,
       {0x35, 0x45, 0x55, 0x65, 0x75, 0x85}},
  };
  for (const Case& c : cases) {
    auto b = BoardFromSquares(c.pieces);
    const int owner = Uty_KomaGetPlayerType(b->ban[c.from]);
    std::vector<int> line;
    for (int sq = (c.from + c.dir) & 0xFF; Uty_IsBanIn(sq); sq = (sq + c.dir) & 0xFF)
      for (int k = 0; k < b->kikiNum[owner][sq]; ++k)
        if (b->kikiPos[owner][sq][k] == c.from) line.push_back(sq);
    EXPECT_EQ(line, c.line) << c.what;
  }
}

TEST(Kiki, CheckingRookAlsoCoversTheSquareBehindTheKing) {
  auto b = BoardFromSquares({{0x95, 0x07}, {0x55, 0x28}, {0xA1, 0x08}});
  EXPECT_EQ(KikiList(*b, 0, 0x45), (std::vector<KikiEntry>{{0x95, 0x07}}));
  EXPECT_EQ(KikiList(*b, 0, 0x35), std::vector<KikiEntry>{});
  EXPECT_EQ(b->IsTumi(0), 1);
}

TEST(Kiki, TwoRooksOnAColumnDoNotRecurseForever) {
  auto b = BoardFromSquares({{0x95, 0x07}, {0x55, 0x07}, {0xA1, 0x08}, {0x21, 0x28}});
  auto low = KikiSquares(*b, 0, 0x95);
  auto high = KikiSquares(*b, 0, 0x55);
  EXPECT_TRUE(std::count(low.begin(), low.end(), 0x55));
  EXPECT_TRUE(std::count(high.begin(), high.end(), 0x95));
  EXPECT_FALSE(std::count(low.begin(), low.end(), 0x95));
  EXPECT_FALSE(std::count(high.begin(), high.end(), 0x55));
  // Each also sees through the other along the column.
  EXPECT_TRUE(std::count(low.begin(), low.end(), 0x25));
  EXPECT_TRUE(std::count(high.begin(), high.end(), 0xA5));
}

TEST(Kiki, CreateKeepsNoUndoRecordsAtTheBaseLevel) {
  SyoBan b;
  b.Init_Hirate();
  EXPECT_EQ(b.kikiLevel, 0);
  EXPECT_EQ(b.kikiAddNum[0], 0);
  EXPECT_EQ(b.kikiAddLog[0][0].sq, 0);
}

namespace {

// A lower bishop on the long diagonal 0x99-0x22 checking the upper king, with a stone then
// set on 0x55 between them.
std::unique_ptr<SyoBan> BishopBehindStone() {
  auto b = BoardFromSquares({{0x99, 0x06}, {0x22, 0x28}, {0xA5, 0x08}});
  EXPECT_EQ(b->IsTumi(0), 1);
  b->GoDaiAdd(STONE_INDEX, 1);
  MOVE_TE stone = g_ZeroMove;
  stone.from = STONE_SUPPLY_UPPER;
  stone.to = 0x55;
  stone.index = STONE_INDEX;
  stone.type = 0x29;
  EXPECT_EQ(b->Move(stone, 0), 1);
  b->KikiStackClear();
  return b;
}

MOVE_TE Play(SyoBan* b, int from, int to) {
  MOVE_TE m = g_ZeroMove;
  b->SetMoveTe(&m, b->BanGetIndex(from), to, 0);
  EXPECT_EQ(b->Move(m, 0), 1);
  return m;
}

}  // namespace

// Setting a stone regenerates nothing: the bishop's entries beyond it stay, and only a real
// move can make a check.
TEST(Kiki, StoneLeavesEntriesBeyondItUntilTheLineIsRegenerated) {
  auto b = BishopBehindStone();
  EXPECT_EQ(KikiList(*b, 0, 0x22), (std::vector<KikiEntry>{{0x99, 0x06}}));
  EXPECT_EQ(KikiList(*b, 0, 0x44), (std::vector<KikiEntry>{{0x99, 0x06}}));
  EXPECT_EQ(b->IsTumi(0), 0);
  EXPECT_EQ(b->GoDaiCnt(1), 0);

  // A piece leaving a square of the diagonal regenerates it, and the stone cuts it there.
  Play(b.get(), 0x22, 0x23);
  EXPECT_EQ(KikiList(*b, 0, 0x44), std::vector<KikiEntry>{});
  EXPECT_EQ(DiffFromRebuild(*b), "");
  Play(b.get(), 0x23, 0x22);
  EXPECT_EQ(KikiList(*b, 0, 0x22), std::vector<KikiEntry>{});
  EXPECT_EQ(DiffFromRebuild(*b), "");

  // So does a piece landing on one: a gold dropped on 0x33, beyond the stone.
  auto d = BishopBehindStone();
  d->komaType[7] = 0x25;
  d->DaiAdd(7);
  MOVE_TE drop = g_ZeroMove;
  d->SetMoveTe(&drop, 7, 0x33, 0);
  ASSERT_EQ(d->Move(drop, 0), 1);
  EXPECT_EQ(KikiList(*d, 0, 0x44), std::vector<KikiEntry>{});
  EXPECT_EQ(KikiList(*d, 0, 0x22), std::vector<KikiEntry>{});
  EXPECT_EQ(DiffFromRebuild(*d), "");
}

// When the slider itself leaves, its entries beyond the stone go with it: otherwise a later
// piece on its old square would inherit a check it does not give.
TEST(Kiki, EntriesBeyondAStoneLeaveWithTheirSlider) {
  auto b = BishopBehindStone();
  BoardSnapshot before(*b);
  MOVE_TE m = Play(b.get(), 0x99, 0xA8);
  EXPECT_EQ(KikiSquares(*b, 0, 0x99), std::vector<int>{});
  EXPECT_EQ(DiffFromRebuild(*b), "");
  b->ReMove(m, 0);
  EXPECT_EQ(before.Diff(BoardSnapshot(*b)), "");

  // A lower rook on the bishop's old square: the stale bishop entry, had it stayed, would make
  // IsTumi look at a rook that does not reach the king.
  auto c = BishopBehindStone();
  Play(c.get(), 0x99, 0xA8);
  Play(c.get(), 0xA5, 0xA4);
  EXPECT_EQ(c->IsTumi(0), 0);
}

TEST(Kiki, IncrementalListsEqualARebuildAfterEveryMove) {
  const char* starts[] = {
      "lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1",
      "l6nl/5+P1gk/2np1S3/p1p4Pp/3P2Sp1/1PPb2P1P/P5GS1/R8/LN4bKL w GR5pnsg 1",
      "8l/1l+R2P3/p2pBG1pp/kps1p4/Nn1P2G2/P1P1P2PP/1PS6/1KSG3+r1/LN2+p3L w Sbgn3p 124",
  };
  std::mt19937 rng(7);
  MOVE_TE moves[MOVE_LIST_MAX];
  for (const char* sfen : starts) {
    for (int game = 0; game < 12; ++game) {
      int player = 0;
      auto b = BoardFromSfen(sfen, &player);
      for (int ply = 0; ply < 60; ++ply) {
        int n = b->MoveAllGenerater(moves, player);
        if (n == 0) break;
        const MOVE_TE m = moves[rng() % n];
        b->Move(m, 0);
        ASSERT_EQ(DiffFromRebuild(*b), "")
            << sfen << " after " << MoveToUsi(m) << " at ply " << ply;
        if (b->ban[0xD8] || b->ban[0xF8]) break;  // a king was taken: the game is over
        player = !player;
      }
    }
  }
}

// One list holding two entries for one attacker square (a stale one and a live one of another
// code): removing one and taking the level back must give back exactly the one removed.
TEST(Kiki, UndoRestoresTheEntryActuallyRemoved) {
  SyoBan b;
  b.Init_Hirate();
  b.KikiAddData(0x55, 0x95, 0x07, 0);
  b.KikiAddData(0x55, 0x95, 0x17, 0);
  BoardSnapshot before(b);
  b.KikiPush();
  b.KikiPullData(0x55, 0x95, 0x17, 0);
  EXPECT_EQ(KikiList(b, 0, 0x55), (std::vector<KikiEntry>{{0x95, 0x07}}));
  b.KikiAddData(0x55, 0x95, 0x17, 0);
  b.KikiPullData(0x55, 0x95, 0x07, 0);
  b.KikiPop();
  EXPECT_EQ(before.Diff(BoardSnapshot(b)), "");
}

// The order an unmake leaves is part of what readers of the first attacker see: removed entries
// come back at the end, then the added ones go from the end.
TEST(Kiki, UndoOrderFollowsTheLog) {
  SyoBan b;
  const KikiEntry a{0x91, 0x07}, c{0x92, 0x07}, x{0x93, 0x07}, y{0x94, 0x07};
  for (KikiEntry e : {a, c, x}) b.KikiAddData(0x55, e.first, e.second, 0);
  b.KikiPush();
  b.KikiPullData(0x55, a.first, a.second, 0);
  b.KikiPullData(0x55, c.first, c.second, 0);
  for (KikiEntry e : {c, a, y}) b.KikiAddData(0x55, e.first, e.second, 0);
  b.KikiPop();
  std::vector<KikiEntry> order;
  for (int k = 0; k < b.kikiNum[0][0x55]; ++k)
    order.emplace_back(b.kikiPos[0][0x55][k], b.kikiType[0][0x55][k]);
  EXPECT_EQ(order, (std::vector<KikiEntry>{x, c, a}));
}

// A move landing on a slider's line renews all of that slider's entries, and each renewed entry
// goes to the end of its list; the unmake leaves it there.
TEST(Kiki, RenewedSliderGoesLastAndStaysThereAfterTheUnmake) {
  auto b = BoardFromSquares({{0x95, 0x07}, {0x76, 0x05}, {0x44, 0x05}, {0xA1, 0x08}, {0x21, 0x28}});
  auto order = [&](int sq) {
    std::vector<KikiEntry> list;
    for (int k = 0; k < b->kikiNum[0][sq]; ++k)
      list.emplace_back(b->kikiPos[0][sq][k], b->kikiType[0][sq][k]);
    return list;
  };
  const KikiEntry rook{0x95, 0x07}, gold{0x76, 0x05};
  ASSERT_EQ(order(0x75), (std::vector<KikiEntry>{rook, gold}));
  MOVE_TE m = Play(b.get(), 0x44, 0x45);
  EXPECT_EQ(order(0x75), (std::vector<KikiEntry>{gold, rook}));
  // Through the gold the rook's line now ends on the square the gold covers.
  EXPECT_EQ(order(0x35), (std::vector<KikiEntry>{{0x45, 0x05}, rook}));
  EXPECT_EQ(order(0x25), std::vector<KikiEntry>{});
  ASSERT_EQ(b->ReMove(m, 0), 1);
  EXPECT_EQ(order(0x75), (std::vector<KikiEntry>{gold, rook}));
  EXPECT_EQ(order(0x25), std::vector<KikiEntry>{rook});
}

TEST(KikiDeathTest, FullListStopsClearly) {
  SyoBan b;
  b.Init_Hirate();
  for (int k = b.kikiNum[0][0x55]; k < KIKI_LIST_MAX; ++k) b.KikiAddData(0x55, 0x21 + k, 0x01, 0);
  EXPECT_DEATH(b.KikiAddData(0x55, 0x95, 0x07, 0), "attack list overflow");
}

// One level logs at most 256 additions and 256 removals; one more stops instead of writing
// into the next level's records.
TEST(KikiDeathTest, FullLevelLogStopsClearly) {
  SyoBan b;
  for (int sq = 0; sq <= KIKI_LOG_MAX; ++sq)
    b.KikiAddData(sq, 0x55, 0x07, 0);  // base level: not logged
  b.KikiPush();
  for (int sq = 0; sq < KIKI_LOG_MAX; ++sq) b.KikiPullData(sq, 0x55, 0x07, 0);
  EXPECT_DEATH(b.KikiPullData(KIKI_LOG_MAX, 0x55, 0x07, 0), "pull log overflow");
  for (int sq = 0; sq < KIKI_LOG_MAX; ++sq) b.KikiAddData(sq, 0x56, 0x07, 0);
  EXPECT_DEATH(b.KikiAddData(0, 0x57, 0x07, 0), "add log overflow");
}

namespace {

bool IsSliding(int code) {
  const int kind = code & 0x0F;
  return kind == KYO || kind == KAKU || kind == HI;
}

// Names the first slider whose entries along one of its lines skip a square, or "" when every
// line's entries run unbroken from the piece. Removing an attacker stops at the first square of
// a line without its entry, so a gap would leave entries behind.
std::string BrokenRun(const SyoBan& b) {
  for (int p = 0; p < 2; ++p)
    for (int sq = 0; sq < 256; ++sq)
      for (int k = 0; k < b.kikiNum[p][sq]; ++k) {
        const int from = b.kikiPos[p][sq][k], code = b.kikiType[p][sq][k];
        const int32_t* row = s_nMoveWork[code & 0x3F];
        for (int d = 0; d < 16 && row[d] != 0; ++d) {
          if (!MoveWorkIsSlide(row[d])) continue;
          const int step = MoveWorkStep(row[d]);
          bool ended = false;
          for (int t = (from + step) & 0xFF; Uty_IsBanIn(t); t = (t + step) & 0xFF) {
            const std::vector<KikiEntry> list = KikiList(b, p, t);
            const bool has = std::count(list.begin(), list.end(), KikiEntry{from, code}) > 0;
            if (has && ended)
              return "attacker " + std::to_string(from) + " code " + std::to_string(code) +
                     " at square " + std::to_string(t);
            ended = ended || !has;
          }
        }
      }
  return "";
}

}  // namespace

// Stones set during play, as the game sets them between moves, leave entries beyond them; the
// lines stay unbroken runs through every move and every unmake that follows.
TEST(Kiki, LinesStayUnbrokenRunsWithStonesSetDuringPlay) {
  std::mt19937 rng(2024);
  MOVE_TE moves[MOVE_LIST_MAX];
  int stonesSet = 0, slidersThroughStones = 0;
  for (int game = 0; game < 8; ++game) {
    int player = 0;
    auto b =
        BoardFromSfen("lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1", &player);
    for (int k = 0; k < 40; ++k) b->GoDaiAdd(STONE_INDEX, k & 1);
    for (int ply = 0; ply < 80; ++ply) {
      if (rng() % 3 == 0) {
        const int sq = 0x21 + static_cast<int>(rng() % 9) + 16 * static_cast<int>(rng() % 9);
        if (b->ban[sq] == 0) {
          MOVE_TE stone = g_ZeroMove;
          stone.from = player ? STONE_SUPPLY_UPPER : STONE_SUPPLY_LOWER;
          stone.to = static_cast<unsigned char>(sq);
          stone.index = STONE_INDEX;
          stone.type = player ? 0x29 : 0x09;
          ASSERT_EQ(b->Move(stone, 0), 1);
          b->KikiStackClear();
          ++stonesSet;
          for (int p = 0; p < 2; ++p)
            for (int e = 0; e < b->kikiNum[p][sq]; ++e)
              slidersThroughStones += IsSliding(b->kikiType[p][sq][e]);
        }
      }
      const int n = b->MoveAllGenerater(moves, player);
      if (n == 0) break;
      // A move taken back at once, then one kept: both paths must keep the runs whole.
      const MOVE_TE tried = moves[rng() % n];
      const BoardSnapshot before(*b);
      ASSERT_EQ(b->Move(tried, 0), 1);
      ASSERT_EQ(BrokenRun(*b), "") << "after " << MoveToUsi(tried);
      ASSERT_EQ(b->ReMove(tried, 0), 1);
      ASSERT_EQ(before.Diff(BoardSnapshot(*b)), "") << "taking back " << MoveToUsi(tried);
      ASSERT_EQ(BrokenRun(*b), "") << "taking back " << MoveToUsi(tried);
      const MOVE_TE m = moves[rng() % n];
      ASSERT_EQ(b->Move(m, 0), 1);
      ASSERT_EQ(BrokenRun(*b), "") << "after " << MoveToUsi(m);
      b->KikiStackClear();                      // the game keeps no undo level between its moves
      if (b->ban[0xD8] || b->ban[0xF8]) break;  // a king was taken: the game is over
      player = !player;
    }
  }
  EXPECT_GT(stonesSet, 50);
  EXPECT_GT(slidersThroughStones, 10);
}
