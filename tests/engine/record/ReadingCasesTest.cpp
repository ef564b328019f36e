// Records as real programs write them, each on a small fixture in the style of its writer:
// problem programs, servers, old CSA files, GUIs that record the move that lost the game.
#include <gtest/gtest.h>

#include <string>

#include "engine/board/Sfen.h"
#include "engine/record/RecordFormats.h"

namespace {

std::string FinalSfen(const GAME_RECORD& r) {
  KIFU_GAME g;
  RecordMainLine(r, &g);
  std::unique_ptr<SyoBan> b(NewScratchBoard());
  if (!ReplayKifuGame(g, b.get())) return "replay failed";
  std::string sfen = SfenWrite(*b, PlayerAfter(r.start, r.main.moves.size()));
  return sfen.substr(0, sfen.rfind(' '));  // without the move number
}

const char kDiagramBody[] =
    "後手の持駒：飛二　角　金三　銀四　桂四　香四　歩十七　\n"
    "  ９ ８ ７ ６ ５ ４ ３ ２ １\n"
    "+---------------------------+\n"
    "| ・ ・ ・ ・ ・ ・ ・ ・v玉|一\n"
    "| ・ ・ ・ ・ ・ ・ ・ ・ ・|二\n"
    "| ・ ・ ・ ・ ・ ・ ・ ・ ・|三\n"
    "| ・ ・ ・ ・ ・ ・ ・ ・ ・|四\n"
    "| ・ ・ ・ ・ ・ ・ ・ ・ ・|五\n"
    "| ・ ・ ・ ・ ・ ・ ・ ・ ・|六\n"
    "| ・ ・ ・ ・ ・ ・ ・ ・ ・|七\n"
    "| ・ ・ ・ ・ ・ ・ ・ ・ ・|八\n"
    "| ・ ・ ・ ・ ・ ・ ・ ・ ・|九\n"
    "+---------------------------+\n"
    "先手の持駒：金　角　\n"
    "手数----指手---------消費時間--\n"
    "   1 ３三角打     ( 0:00/00:00:00)\n"
    "   2 ２二飛打     ( 0:00/00:00:00)\n"
    "   3 １二金打     ( 0:00/00:00:00)\n"
    "   4 同　玉(11)   ( 0:00/00:00:00)\n"
    "   5 ２二角成(33) ( 0:00/00:00:00)\n";

// Whatever the 手合割 line says before a diagram, the diagram is the start; the line itself is
// kept as a header. With no diagram, an unknown value is refused on its own line.
TEST(ReadingCases, AnyHandicapValueBeforeADiagram) {
  for (const char* value : {"詰将棋", "その他", "平手", "駒落ち特殊"}) {
    SCOPED_TRACE(value);
    GAME_RECORD r;
    KIFU_ERROR e;
    std::string kif = std::string("作品名：角の捨て駒\n手合割：") + value + "\n" + kDiagramBody;
    ASSERT_EQ(ReadKifRecord(kif, &r, &e), 1) << e.line << ": " << e.reason;
    EXPECT_EQ(r.start.handicap, "");
    ASSERT_NE(FindHeader(r, "手合割"), nullptr);
    EXPECT_EQ(*FindHeader(r, "手合割"), value);
    EXPECT_EQ(r.main.moves.size(), 5u);
    EXPECT_EQ(FinalSfen(r), "9/7+Bk/9/9/9/9/9/9/9 w Rrb4g4s4n4l17p");
    // Written again, the header stays and the diagram follows it.
    std::string out;
    WriteKifRecord(r, false, nullptr, &out);
    EXPECT_LT(out.find(std::string("手合割：") + value), out.find("  ９ ８ ７")) << out;
  }
  GAME_RECORD r;
  KIFU_ERROR e;
  EXPECT_EQ(ReadKifRecord("先手：甲\n手合割：駒落ち特殊\n   1 ７六歩(77)\n", &r, &e), 0);
  EXPECT_EQ(e.line, 2);
  EXPECT_NE(e.reason.find("unknown handicap 駒落ち特殊"), std::string::npos) << e.reason;
}

// A problem program writes the time twice; other writers add notes after the time, or the
// side's mark before the move.
TEST(ReadingCases, TextAfterTheTimeIsIgnored) {
  const std::string kif =
      "手合割：平手\n"
      "手数----指手---------消費時間--\n"
      "   1 ７六歩(77)   ( 0:12/00:00:12) ( 0:00/00:00:00)\n"
      "   2 ３四歩(33)   ( 0:03/00:00:03)　★好手\n"
      "   3 ▲２六歩(27)   ( 0:01/00:00:13)\n";
  GAME_RECORD r;
  KIFU_ERROR e;
  ASSERT_EQ(ReadKifRecord(kif, &r, &e), 1) << e.line << ": " << e.reason;
  ASSERT_EQ(r.main.moves.size(), 3u);
  EXPECT_EQ(r.main.moves[0].seconds, 12);
  EXPECT_EQ(r.main.moves[1].seconds, 3);
  // Without a time, text after a move is still a fault of the line.
  EXPECT_EQ(ReadKifRecord("手合割：平手\n   1 ７六歩(77) ７五歩\n", &r, &e), 0);
  EXPECT_EQ(e.line, 2);
}

// Board rows with two-character cells (" *" rather than " * ") read as nine cells.
TEST(ReadingCases, CsaRowsWithAnySpacing) {
  const std::string csa =
      "P1-KY-KE-GI-KI-OU-KI-GI-KE-KY\n"
      "P2 * -HI * * * * * -KA *\n"
      "P3-FU-FU-FU-FU-FU-FU-FU-FU-FU\n"
      "P4 * * * * * * * * *\n"
      "P5 *  *  *  *  *  *  *  *  * \n"
      "P6*********\n"
      "P7+FU+FU+FU+FU+FU+FU+FU+FU+FU\n"
      "P8 * +KA * * * * * +HI *\n"
      "P9+KY+KE+GI+KI+OU+KI+GI+KE+KY\n"
      "+\n+7776FU\n";
  GAME_RECORD r;
  KIFU_ERROR e;
  ASSERT_EQ(ReadCsaRecord(csa, &r, &e), 1) << e.line << ": " << e.reason;
  EXPECT_EQ(r.start.handicap, "平手");
  EXPECT_EQ(r.main.moves.size(), 1u);
  const struct {
    const char* row;
    const char* reason;
  } bad[] = {
      {"P4 * * * * * * * *\n", "fewer than nine"},
      {"P4 * * * * * * * * * *\n", "more than nine"},
      {"P4 * * * * x * * * *\n", "unreadable square"},
  };
  for (const auto& b : bad) {
    std::string broken = csa;
    broken.replace(broken.find("P4"), broken.find("P5") - broken.find("P4"), b.row);
    EXPECT_EQ(ReadCsaRecord(broken, &r, &e), 0) << b.row;
    EXPECT_EQ(e.line, 4);
    EXPECT_NE(e.reason.find(b.reason), std::string::npos) << e.reason;
  }
}

// An old CSA file in EUC-JP with nothing but kanji in it: the bytes decode as Shift_JIS too
// (into half-width katakana), so the detection must prefer the ordinary reading.
TEST(ReadingCases, EucJpCsaWithJapaneseNames) {
  const std::string euc =
      "V2.2\n"
      "N+\xB1\xA9\xC0\xB8\xC1\xB1\xBC\xA3\n"
      "N-\xC3\xAB\xC0\xEE\xB9\xC0\xBB\xCA\n"
      "$EVENT:\xCC\xBE\xBF\xCD\xC0\xEF\n"
      "PI\n+\n+7776FU\n-3334FU\n%CHUDAN\n";
  std::string text;
  RecordEncoding encoding;
  KIFU_ERROR e;
  ASSERT_TRUE(DecodeRecordText(euc, &text, &encoding, &e)) << e.reason;
  EXPECT_EQ(encoding, RecordEncoding::EucJp);
  GAME_RECORD r;
  ASSERT_EQ(ReadCsaRecord(text, &r, &e), 1) << e.reason;
  EXPECT_EQ(PlayerName(r, 0), "羽生善治");
  EXPECT_EQ(PlayerName(r, 1), "谷川浩司");
  EXPECT_EQ(*FindHeader(r, "棋戦"), "名人戦");
  EXPECT_EQ(r.main.ending, RecordEnding::Suspended);
  // A declaration wins over the guess: a half-width katakana name in Shift_JIS reads as
  // level-2 kanji in EUC-JP, and only the declared encoding tells them apart.
  const std::string halfWidth = "N+\xCA\xCC\xDE\xBE\xDE\xDD\xBC\xDE\nPI\n+\n";
  ASSERT_TRUE(DecodeRecordText(halfWidth, &text, &encoding, &e));
  EXPECT_EQ(encoding, RecordEncoding::EucJp);
  ASSERT_TRUE(DecodeRecordText("'CSA encoding=SHIFT_JIS\n" + halfWidth, &text, &encoding, &e));
  EXPECT_EQ(encoding, RecordEncoding::ShiftJis);
  EXPECT_NE(text.find("N+ﾊﾌﾞｾﾞﾝｼﾞ\n"), std::string::npos) << text;
  // And a declared UTF-8 KIF reads as UTF-8.
  ASSERT_TRUE(
      DecodeRecordText("#KIF version=2.0 encoding=UTF-8\n先手：羽生\n", &text, &encoding, &e));
  EXPECT_EQ(encoding, RecordEncoding::Utf8);
}

// A composed position no game reaches: nine pawns of one side in one file, one of them on the
// last rank. The board can hold it, so it is the start; only the moves must be legal.
TEST(ReadingCases, NinePawnDiagramIsTheStartAsItStands) {
  const std::string kif =
      "後手の持駒：なし\n"
      "  ９ ８ ７ ６ ５ ４ ３ ２ １\n"
      "+---------------------------+\n"
      "| ・ ・ ・ ・ 歩 ・ ・ ・v玉|一\n"
      "| ・ ・ ・ ・ 歩 ・ ・ ・ ・|二\n"
      "| ・ ・ ・ ・ 歩 ・ ・ ・ ・|三\n"
      "| ・ ・ ・ ・ 歩 ・ ・ ・ ・|四\n"
      "| ・ ・ ・ ・ 歩 ・ ・ ・ ・|五\n"
      "| ・ ・ ・ ・ 歩 ・ ・ ・ ・|六\n"
      "| ・ ・ ・ ・ 歩 ・ ・ ・ ・|七\n"
      "| ・ ・ ・ ・ 歩 ・ ・ ・ ・|八\n"
      "| 玉 ・ ・ ・ 歩 ・ ・ ・ ・|九\n"
      "+---------------------------+\n"
      "先手の持駒：歩　\n"
      "   1 ９八玉(99)\n"
      "   2 １二玉(11)\n";
  GAME_RECORD r;
  KIFU_ERROR e;
  ASSERT_EQ(ReadKifRecord(kif, &r, &e), 1) << e.line << ": " << e.reason;
  EXPECT_EQ(r.main.moves.size(), 2u);
  std::vector<std::string> notes = UnusualStart(r.start);
  std::string all;
  for (const std::string& n : notes) all += n + "\n";
  EXPECT_NE(all.find("9 unpromoted pawns of 先手 in file 5"), std::string::npos) << all;
  EXPECT_NE(all.find("先手の歩 on ５一 can never move"), std::string::npos) << all;
  // The pawn in hand still cannot be dropped in file 5, nor anywhere once it mates.
  EXPECT_EQ(ReadKifRecord(kif + "   3 ５五歩打\n   4 １一玉(12)\n", &r, &e), 0);
  EXPECT_EQ(e.line, 17);
  // More pieces than a set holds is still no position at all.
  std::string tooMany = kif;
  tooMany.replace(tooMany.find("先手の持駒：歩"), std::string("先手の持駒：歩").size(),
                  "先手の持駒：歩十");
  EXPECT_EQ(ReadKifRecord(tooMany, &r, &e), 0);
  EXPECT_NE(e.reason.find("too many pieces"), std::string::npos) << e.reason;
}

// The king walks into the rook's file and the server records the rook taking it, then the
// foul. The game is read to the position before the illegal move and ends in the foul.
const char kServerFoul[] =
    "V2.2\n"
    "N+sente\n"
    "N-gote\n"
    "$EVENT:wdoor+floodgate-300-10F\n"
    "P1 *  *  *  * -OU *  *  *  * \n"
    "P2 *  *  *  *  *  *  *  *  * \n"
    "P3 *  *  *  *  *  *  *  *  * \n"
    "P4 *  *  *  *  *  *  *  *  * \n"
    "P5 *  *  *  *  * -HI *  *  * \n"
    "P6 *  *  *  *  *  *  *  *  * \n"
    "P7 *  *  *  *  *  *  *  *  * \n"
    "P8 *  *  *  *  *  *  *  *  * \n"
    "P9 *  *  *  * +OU *  *  *  * \n"
    "P+00KI\n"
    "P-00AL\n"
    "+\n"
    "+5958OU\n"
    "T3\n"
    "-5152OU\n"
    "T1\n"
    "+5848OU\n"
    "T2\n"
    "-4548HI\n"
    "%+ILLEGAL_ACTION\n"
    "'*the king was left in check\n";

TEST(ReadingCases, ServerGameLostByLeavingTheKingInCheck) {
  GAME_RECORD r;
  KIFU_ERROR e;
  ASSERT_EQ(ReadCsaRecord(kServerFoul, &r, &e), 1) << e.line << ": " << e.reason;
  ASSERT_EQ(r.main.moves.size(), 2u);
  EXPECT_EQ(r.main.moves[1].seconds, 1);
  EXPECT_EQ(r.main.ending, RecordEnding::FoulLoss);
  EXPECT_NE(r.main.foul.find("move 3: the move leaves its own king in check (+5848OU)"),
            std::string::npos)
      << r.main.foul;
  ASSERT_EQ(r.main.endingComments.size(), 1u);
  EXPECT_EQ(FinalSfen(r), "9/4k4/9/9/5r3/9/9/4K4/9 b Gr2b3g4s4n4l18p");
  // Written as CSA the foul is the lower side's, as read; as KIF it is the player to move's.
  std::string csa, kif;
  WriteCsaRecord(r, &csa, nullptr);
  EXPECT_NE(csa.find("-5152OU\nT1\n%+ILLEGAL_ACTION\n'*the king was left in check\n"),
            std::string::npos)
      << csa;
  WriteKifRecord(r, false, nullptr, &kif);
  EXPECT_NE(kif.find("   3 反則負け\n"), std::string::npos) << kif;

  // The same foul as a GUI records it in KIF: the illegal move, then 反則勝ち or a comment.
  for (const char* after : {"   4 反則勝ち\n", "*王手放置\n", ""}) {
    SCOPED_TRACE(after);
    std::string gui = kif.substr(0, kif.find("   3 反則負け")) + "   3 ４八玉(58)\n" + after;
    ASSERT_EQ(ReadKifRecord(gui, &r, &e), 1) << e.line << ": " << e.reason;
    EXPECT_EQ(r.main.moves.size(), 2u);
    EXPECT_EQ(r.main.ending, RecordEnding::FoulLoss);
  }
}

// An illegal move with play after it is no foul that ended a game: the record is refused on
// the illegal move's line.
TEST(ReadingCases, IllegalMoveInMidGameIsRefusedOnItsLine) {
  std::string csa = kServerFoul;
  csa.replace(csa.find("-4548HI\n"), 8, "-4548HI\n+0059KI\n");
  GAME_RECORD r;
  KIFU_ERROR e;
  EXPECT_EQ(ReadCsaRecord(csa, &r, &e), 0);
  EXPECT_EQ(e.line, 21);
  EXPECT_NE(e.reason.find("leaves its own king in check"), std::string::npos) << e.reason;
  const std::string kif =
      "手合割：平手\n"
      "   1 ７六歩(77)\n"
      "   2 ３四歩(33)\n"
      "   3 ２二角成(88)\n"
      "   4 ５二玉(51)\n"
      "   5 ３三馬(22)\n";
  ASSERT_EQ(ReadKifRecord(kif, &r, &e), 1) << e.line << ": " << e.reason;
  // The king steps into the horse's reach and the game goes on.
  std::string illegal = kif + "   6 ４二玉(52)\n   7 同　馬(33)\n   8 ８四歩(83)\n";
  EXPECT_EQ(ReadKifRecord(illegal, &r, &e), 0);
  EXPECT_EQ(e.line, 7);
  EXPECT_NE(e.reason.find("move 6: the move leaves its own king in check"), std::string::npos)
      << e.reason;
}

// Each variation holds the branch point of the next, one level deeper each time: a file can
// nest them as deep as it is long, so the depth is bounded before any walk over the tree.
TEST(ReadingCases, VariationsNestedTooDeepAreRefused) {
  static const char* const kSteps[4] = {"４八玉(59)", "４二玉(51)", "５九玉(48)", "５一玉(42)"};
  auto step = [](int n) { return std::to_string(n) + " " + kSteps[(n - 1) % 4] + "\n"; };
  auto nested = [&](int depth) {
    std::string kif = "手合割：平手\n";
    for (int n = 1; n <= depth + 2; ++n) kif += step(n);
    for (int n = 1; n <= depth; ++n)
      kif += "変化：" + std::to_string(n) + "手\n" + step(n) + step(n + 1);
    return kif;
  };
  GAME_RECORD r;
  KIFU_ERROR e;
  ASSERT_EQ(ReadKifRecord(nested(RECORD_VARIATION_DEPTH_MAX), &r, &e), 1)
      << e.line << ": " << e.reason;
  EXPECT_EQ(CountVariations(r.main), RECORD_VARIATION_DEPTH_MAX);
  EXPECT_EQ(ReadKifRecord(nested(RECORD_VARIATION_DEPTH_MAX + 1), &r, &e), 0);
  EXPECT_NE(e.reason.find("nested deeper than"), std::string::npos) << e.reason;
}

}  // namespace
