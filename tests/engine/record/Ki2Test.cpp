// KI2: moves without origin squares. The writer adds exactly the words that tell two pieces
// apart; the reader resolves each move against the legal moves of the position.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/board/Sfen.h"
#include "engine/record/Ki2Move.h"
#include "engine/record/RecordFormats.h"

namespace {

std::unique_ptr<SyoBan> Board(const std::string& sfen, int* player) {
  std::unique_ptr<SyoBan> b(NewScratchBoard());
  std::string why;
  EXPECT_EQ(SfenSetup(b.get(), sfen, player, &why), 1) << why;
  return b;
}

struct WORD_CASE {
  const char* sfen;
  const char* usi;
  const char* text;
};

// Each word on a position where it is needed, and no word where none is.
const WORD_CASE kWordCases[] = {
    // Golds on 6九 and 4九 both step up to 5八: the one on the right or on the left.
    {"9/9/9/9/9/9/9/9/3G1G3 b - 1", "4i5h", "▲５八金右"},
    {"9/9/9/9/9/9/9/9/3G1G3 b - 1", "6i5h", "▲５八金左"},
    // 5九 goes straight up, 4九 comes from the right.
    {"9/9/9/9/9/9/9/9/4GG3 b - 1", "5i5h", "▲５八金直"},
    {"9/9/9/9/9/9/9/9/4GG3 b - 1", "4i5h", "▲５八金右"},
    // Up, sideways, back: the movement alone tells them apart.
    {"9/9/9/9/9/9/4G4/5G3/4G4 b - 1", "5i5h", "▲５八金上"},
    {"9/9/9/9/9/9/4G4/5G3/4G4 b - 1", "4h5h", "▲５八金寄"},
    {"9/9/9/9/9/9/4G4/5G3/4G4 b - 1", "5g5h", "▲５八金引"},
    // Two come up and two stand on the right: right and up together.
    {"9/9/9/9/9/9/9/5G3/3G1G3 b - 1", "4i5h", "▲５八金右上"},
    {"9/9/9/9/9/9/9/5G3/3G1G3 b - 1", "6i5h", "▲５八金左"},
    {"9/9/9/9/9/9/9/5G3/3G1G3 b - 1", "4h5h", "▲５八金寄"},
    // A drop where a gold on the board could also go; no 打 where none could.
    {"9/9/9/9/9/9/9/9/3G5 b G 1", "G*5h", "▲５八金打"},
    {"9/9/9/9/9/9/9/9/3G5 b G 1", "6i5h", "▲５八金"},
    {"9/9/9/9/9/9/9/9/9 b G 1", "G*5h", "▲５八金"},
    // Dragons: sideways from both ends, then up and back along a file.
    {"9/9/9/9/+R7+R/9/9/9/9 b - 1", "1e5e", "▲５五龍右"},
    {"9/9/9/9/+R7+R/9/9/9/9 b - 1", "9e5e", "▲５五龍左"},
    {"4+R4/9/9/9/9/9/9/9/4+R4 b - 1", "5a5e", "▲５五龍引"},
    {"4+R4/9/9/9/9/9/9/9/4+R4 b - 1", "5i5e", "▲５五龍上"},
    // The upper side's right is the higher file.
    {"3g1g3/9/9/9/9/9/9/9/9 w - 1", "6a5b", "△５二金右"},
    {"3g1g3/9/9/9/9/9/9/9/9 w - 1", "4a5b", "△５二金左"},
    // A promotion declined where it was possible says so.
    {"9/9/9/5S3/9/9/9/9/9 b - 1", "4d3c", "▲３三銀不成"},
    {"9/9/9/5S3/9/9/9/9/9 b - 1", "4d3c+", "▲３三銀成"},
    {"9/9/9/9/9/5S3/9/9/9 b - 1", "4f3e", "▲３五銀"},
};

TEST(Ki2, EveryWordWhereItIsNeededAndReadBack) {
  for (const WORD_CASE& c : kWordCases) {
    SCOPED_TRACE(std::string(c.sfen) + " " + c.usi);
    int player = 0;
    std::unique_ptr<SyoBan> b = Board(c.sfen, &player);
    MOVE_TE move;
    ASSERT_EQ(MoveFromUsi(b.get(), c.usi, player, &move), 1);
    EXPECT_EQ(Ki2MoveText(b.get(), move, 0), c.text);
    std::string_view s = c.text;
    KI2_MOVE_TEXT t;
    const char* fault = nullptr;
    ASSERT_EQ(ParseKi2Move(&s, &t, &fault), 1) << fault;
    EXPECT_TRUE(s.empty());
    MOVE_TE back;
    std::string why;
    ASSERT_EQ(ResolveKi2Move(b.get(), t, 0, &back, &why), 1) << why;
    EXPECT_EQ(MoveToUsi(back), c.usi);
  }
}

TEST(Ki2, AmbiguousOrImpossibleMovesAreRefused) {
  const struct {
    const char* sfen;
    const char* text;
    const char* reason;
  } cases[] = {
      {"9/9/9/9/9/9/9/9/3G1G3 b - 1", "▲５八金", "ambiguous"},
      {"9/9/9/9/9/9/9/5G3/3G1G3 b - 1", "▲５八金右", "ambiguous"},
      {"9/9/9/9/9/9/9/9/3G1G3 b - 1", "▲５五金", "no piece named so can go to ５五"},
      {"9/9/9/9/9/9/9/9/3G1G3 b - 1", "▲５八金打", "no such piece in hand"},
      {"9/9/9/9/9/9/9/9/3G1G3 b - 1", "▲５八銀", "no piece named so"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    int player = 0;
    std::unique_ptr<SyoBan> b = Board(c.sfen, &player);
    std::string_view s = c.text;
    KI2_MOVE_TEXT t;
    const char* fault = nullptr;
    ASSERT_EQ(ParseKi2Move(&s, &t, &fault), 1) << fault;
    MOVE_TE m;
    std::string why;
    EXPECT_EQ(ResolveKi2Move(b.get(), t, 0, &m, &why), 0);
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
  }
  // In a whole record the refusal names the move and its line.
  GAME_RECORD r;
  KIFU_ERROR e;
  EXPECT_EQ(ReadKifRecord("手合割：平手\n▲７六歩 △３四歩\n▲５八金 △８四歩\n", &r, &e), 0);
  EXPECT_EQ(e.line, 3);
  EXPECT_NE(e.reason.find("move 3: the move is ambiguous"), std::string::npos) << e.reason;
  EXPECT_EQ(ReadKifRecord("手合割：平手\n▲７六歩 ▲３四歩\n", &r, &e), 0);
  EXPECT_NE(e.reason.find("move 2: a move by the side not to move"), std::string::npos) << e.reason;
}

// Seeded random games from the even start, every move a uniform pick among the legal ones:
// captures, drops, promotions and pieces of a kind that meet on a square all come up. Each
// game written as KI2 reads back to the same moves.
TEST(Ki2, RandomGamesReadBackToTheSameMoves) {
  uint32_t seed = 12345;
  auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<uint32_t>(n));
  };
  int words = 0, drops = 0;
  for (int game = 0; game < 8; ++game) {
    SCOPED_TRACE(game);
    GAME_RECORD r;
    std::unique_ptr<SyoBan> b(NewScratchBoard());
    b->SetSituation(r.start.setup);
    static MOVE_TE list[1024];
    int player = 0;
    for (int ply = 0; ply < 200; ++ply) {
      int n = b->MoveAllGeneraterExact(list, player), legal = 0;
      for (int i = 0; i < n; ++i) {
        if (!b->IsOuteAfter(list[i], player)) list[legal++] = list[i];
      }
      if (legal == 0) break;
      MOVE_TE m = list[next(legal)];
      if (!Uty_IsBanIn(m.from)) {
        m.index = b->BanGetIndex(m.from);
        ++drops;
      }
      std::string text =
          Ki2MoveText(b.get(), m, r.main.moves.empty() ? 0 : r.main.moves.back().move.to);
      words += (text.find("右") != std::string::npos || text.find("左") != std::string::npos ||
                text.find("直") != std::string::npos || text.find("上") != std::string::npos ||
                text.find("引") != std::string::npos || text.find("寄") != std::string::npos);
      PlayKifuMove(b.get(), m);
      RECORD_MOVE rm;
      rm.move = m;
      r.main.moves.push_back(rm);
      player = !player;
    }
    std::string ki2;
    WriteKifRecord(r, true, nullptr, &ki2);
    GAME_RECORD back;
    KIFU_ERROR e;
    ASSERT_EQ(ReadKifRecord(ki2, &back, &e), 1) << e.line << ": " << e.reason;
    ASSERT_EQ(back.main.moves.size(), r.main.moves.size());
    for (size_t i = 0; i < r.main.moves.size(); ++i) {
      ASSERT_EQ(MoveToUsi(back.main.moves[i].move), MoveToUsi(r.main.moves[i].move))
          << "move " << i + 1;
      ASSERT_EQ(back.main.moves[i].move.index, r.main.moves[i].move.index) << "move " << i + 1;
    }
  }
  // The games did meet the cases the words exist for.
  EXPECT_GT(words, 20);
  EXPECT_GT(drops, 20);
}

}  // namespace
