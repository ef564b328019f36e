// The opening book: its lookups, and the two book files of the game replayed in full.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "engine/record/KifuGame.h"
#include "engine/record/SyoOpening.h"

namespace {

std::string ContentFolder() { return std::string(SYOUGI_SOURCE_DIR) + "/content/syougi"; }

// Moves from the even start given as (from, to, nari) on square codes.
std::vector<MOVE_TE> Line(std::initializer_list<std::array<int, 3>> steps) {
  std::unique_ptr<SyoBan> b(NewScratchBoard());
  b->Init_Hirate();
  std::vector<MOVE_TE> moves;
  int player = 0;
  for (auto& s : steps) {
    MOVE_TE m;
    std::string why;
    EXPECT_EQ(FindLegalMove(b.get(), player, s[0], s[1], s[2], &m, &why), 1) << why;
    PlayKifuMove(b.get(), m);
    moves.push_back(m);
    player = !player;
  }
  return moves;
}

void Play(SyoBan* b, const std::vector<MOVE_TE>& moves, size_t count) {
  b->Init_Hirate();
  for (size_t i = 0; i < count; ++i) {
    MOVE_TE m;
    std::string why;
    ASSERT_EQ(FindLegalMove(b, static_cast<int>(i % 2), moves[i].from, moves[i].to, moves[i].nari, &m, &why), 1);
    PlayKifuMove(b, m);
  }
}

TEST(Book, EmptyBookAndBadMoveNumbersAnswerNothing) {
  SyoOpening book("basebook.kif,openingbook.kif");
  SyoBan b;
  b.Init_Hirate();
  MOVE_TE m;
  EXPECT_EQ(book.gameCount, 0);  // the constructor reads no file
  EXPECT_EQ(book.Check(b, 1, 0, &m), 0);
  book.AddGame(Line({{0x83, 0x73, 0}}));
  EXPECT_EQ(book.Check(b, 1, 0, &m), 1);
  EXPECT_EQ(book.Check(b, 0, 0, &m), 0);
  EXPECT_EQ(book.Check(b, -3, 0, &m), 0);
}

TEST(Book, AnswersItsOwnLineMoveByMoveWithDropsAndPromotions) {
  // 7六歩 3四歩 2二角成 同銀 5五角打 (a drop from the captured bishop).
  std::vector<MOVE_TE> line = Line({{0x83, 0x73, 0}, {0x47, 0x57, 0}, {0x92, 0x38, 1}, {0x27, 0x38, 0}, {0xD6, 0x65, 0}});
  SyoOpening book("");
  ASSERT_EQ(book.AddGame(line), 1);
  SyoBan b;
  for (size_t n = 1; n <= line.size(); ++n) {
    SCOPED_TRACE(n);
    Play(&b, line, n - 1);
    MOVE_TE m;
    ASSERT_EQ(book.Check(b, static_cast<int>(n), static_cast<int>((n - 1) % 2), &m), 1);
    EXPECT_EQ(m.from, line[n - 1].from);
    EXPECT_EQ(m.to, line[n - 1].to);
    EXPECT_EQ(m.nari, line[n - 1].nari);
    // The move names the caller's own piece.
    EXPECT_EQ(m.index, b.BanGetIndex(m.from));
  }
  Play(&b, line, line.size());
  MOVE_TE m;
  EXPECT_EQ(book.Check(b, static_cast<int>(line.size()) + 1, 1, &m), 0);  // the line has ended
}

// The same position can number its pieces differently (the two silvers of a side swapped by a
// different move order): the offered move must name the asker's piece, not the replay's.
TEST(Book, OfferedMoveNamesThePieceOfTheAskedBoard) {
  SyoOpening book("");
  ASSERT_EQ(book.AddGame(Line({{0xA7, 0x96, 0}})), 1);  // 4八銀(39)
  SyoBan b;
  b.Init_Hirate();
  const int left = b.BanGetIndex(0xA3), right = b.BanGetIndex(0xA7);
  b.banInfo[0xA3] = (b.banInfo[0xA3] & ~0xFFu) | static_cast<uint32_t>(right);
  b.banInfo[0xA7] = (b.banInfo[0xA7] & ~0xFFu) | static_cast<uint32_t>(left);
  b.komaPos[left] = 0xA7;
  b.komaPos[right] = 0xA3;
  MOVE_TE m;
  ASSERT_EQ(book.Check(b, 1, 0, &m), 1);
  EXPECT_EQ(m.from, 0xA7);
  EXPECT_EQ(m.index, left);
  EXPECT_EQ(b.Move(m, 0), 1);
}

TEST(Book, FirstMatchingGameWinsAndIllegalGamesAreSkipped) {
  SyoOpening book("");
  // An encoded game whose first move moves an empty square: replay stops there.
  book.AddEncodedGame({52, 40, 0, 0});
  book.AddGame(Line({{0x83, 0x73, 0}, {0x47, 0x57, 0}}));  // 7六歩 3四歩
  book.AddGame(Line({{0x83, 0x73, 0}, {0x43, 0x53, 0}}));  // 7六歩 8四歩
  SyoBan b;
  b.Init_Hirate();
  MOVE_TE first;
  EXPECT_EQ(book.Check(b, 1, 0, &first), 1);
  EXPECT_EQ(first.to, 0x73);
  Play(&b, Line({{0x83, 0x73, 0}}), 1);
  MOVE_TE second;
  ASSERT_EQ(book.Check(b, 2, 1, &second), 1);
  EXPECT_EQ(second.to, 0x57);  // the earlier game's reply
  // A position that no game reaches.
  Play(&b, Line({{0x87, 0x77, 0}}), 1);
  EXPECT_EQ(book.Check(b, 2, 1, &second), 0);
}

TEST(Book, ContentFilesLoadAndEveryGameReplays) {
  SyoOpening book("basebook.kif,openingbook.kif");
  int added = book.LoadFiles(ContentFolder().c_str());
  ASSERT_GE(added, 8);
  EXPECT_EQ(book.gameCount, added);
  for (const char* name : {"basebook.kif", "openingbook.kif"}) {
    SCOPED_TRACE(name);
    std::string bytes, text;
    KIFU_ERROR e;
    ASSERT_TRUE(ReadRecordFile((ContentFolder() + "/" + name).c_str(), &bytes, &e));
    ASSERT_TRUE(DecodeRecordText(bytes, &text, nullptr, &e));
    std::vector<KIFU_GAME> games;
    ASSERT_EQ(ReadKifGames(text, &games, &e), 1) << e.line << ": " << e.reason;
    ASSERT_EQ(games.size(), 4u);
    std::unique_ptr<SyoBan> b(NewScratchBoard());
    for (const KIFU_GAME& g : games) {
      EXPECT_GE(g.moves.size(), 24u);
      EXPECT_EQ(ReplayKifuGame(g, b.get()), 1);
      // Each line also survives both writers.
      std::string csa, kif;
      WriteCsaText(g, &csa);
      WriteKifText(g, &kif);
      KIFU_GAME fromCsa, fromKif;
      ASSERT_EQ(ReadCsaText(csa, &fromCsa, &e), 1) << e.line << ": " << e.reason;
      ASSERT_EQ(ReadKifText(kif, &fromKif, &e), 1) << e.line << ": " << e.reason;
      ASSERT_EQ(fromCsa.moves.size(), g.moves.size());
      ASSERT_EQ(fromKif.moves.size(), g.moves.size());
      for (size_t i = 0; i < g.moves.size(); ++i) {
        EXPECT_EQ(std::memcmp(&fromCsa.moves[i], &g.moves[i], sizeof(MOVE_TE)), 0) << i;
        EXPECT_EQ(std::memcmp(&fromKif.moves[i], &g.moves[i], sizeof(MOVE_TE)), 0) << i;
      }
    }
  }
  // The book answers the first move from the even start with its first line's move.
  SyoBan b;
  b.Init_Hirate();
  MOVE_TE m;
  ASSERT_EQ(book.Check(b, 1, 0, &m), 1);
  EXPECT_EQ(m.from, 0x83);
  EXPECT_EQ(m.to, 0x73);
}

}  // namespace
