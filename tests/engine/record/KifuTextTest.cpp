// The record texts byte for byte, the square and name tables, and the record buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "base/Log.h"
#include "engine/game/GameGlobals.h"
#include "engine/record/Kifu.h"
#include "engine/record/KifuGame.h"

namespace {

// Builds a move by looking up the index of the piece standing on `from`, so the board must already
// hold the mover there. Squares are one byte: the high nibble is the rank plus 1, the low nibble
// is 10 minus the file. 7七 is therefore 0x83, and 9一 is 0x21.
MOVE_TE Make(SyoBan& b, int from, int to, int nari) {
  MOVE_TE m = g_ZeroMove;
  b.SetMoveTe(&m, b.BanGetIndex(from), to, nari);
  return m;
}

class KifuText : public ::testing::Test {
 protected:
  // The record buffer, the turn count and `g_Sente` are globals shared by the tests. Resetting
  // them here keeps the positions past the end, or the changed side, that one test leaves behind
  // from reaching the next.
  void SetUp() override {
    board.Init_Hirate();
    CKifu::ClearData(0);
    g_Sente = 0;
  }
  SyoBan board;
};

TEST_F(KifuText, KifMoveTextsOfPawnCaptureAndSameSquare) {
  char buf[KIFU_MOVE_TEXT_MAX];
  MOVE_TE m = Make(board, 0x83, 0x73, 0);  // 7七 to 7六
  CKifu::MoveTe2KifuStr(m, buf, 1);
  EXPECT_STREQ(buf, "  1: ▲７六歩(７七)");
  // The text of move 2 depends on this entry: 同 is chosen because move 1, as recorded, went to the
  // same square.
  CKifu::RecordMoveTe(m, 1);
  // A second move to the same square prints 同 and the piece at once, no space.
  MOVE_TE same = m;
  same.type = 0x21;
  same.from = 0x63;
  CKifu::MoveTe2KifuStr(same, buf, 2);
  EXPECT_STREQ(buf, "  2: ▽同歩(７五)");
  // Number 0 drops the "  1: " prefix and spells the square out, although the recorded move went
  // there too.
  CKifu::MoveTe2KifuStr(m, buf, 0);
  EXPECT_STREQ(buf, "▲７六歩(７七)");
  CKifu::MoveTe2KifuStr(g_NullMove, buf, 3);
  EXPECT_STREQ(buf, "NULL");
}

TEST_F(KifuText, PromotionAndDropInKifAndCsa) {
  char kif[KIFU_MOVE_TEXT_MAX], csa[KIFU_MOVE_TEXT_MAX];
  board.Move(Make(board, 0x83, 0x73, 0), 0);
  // The two pawn pushes clear the diagonal from 8八 to 2二, and the capture that follows puts a
  // bishop in the lower side's hand for the drop below.
  board.Move(Make(board, 0x47, 0x57, 0), 0);    // 3三 to 3四
  MOVE_TE bishop = Make(board, 0x92, 0x38, 1);  // 8八 takes on 2二 and promotes
  CKifu::MoveTe2KifuStr(bishop, kif, 0);
  CKifu::MoveTe2CsaKifuStr(bishop, csa, -1);
  EXPECT_STREQ(kif, "▲２二角成(８八)");
  EXPECT_STREQ(csa, "+8822UM");
  board.Move(bishop, 0);
  MOVE_TE drop = g_ZeroMove;
  // 0xD6 is the lower side's bishop in hand rather than a board square. Such an origin prints as 打
  // in KIF and as 00 in CSA.
  board.SetMoveTe(&drop, board.BanGetIndex(0xD6), 0x65, 0);
  CKifu::MoveTe2KifuStr(drop, kif, 0);
  CKifu::MoveTe2CsaKifuStr(drop, csa, 12);
  EXPECT_STREQ(kif, "▲５五角打");
  // A time of 12 is appended as ",T12"; the calls with -1 append nothing.
  EXPECT_STREQ(csa, "+0055KA    ,T12");
  MOVE_TE pawn = Make(board, 0x43, 0x53, 0);
  CKifu::MoveTe2CsaKifuStr(pawn, csa, -1);
  // The sign comes from the owner of the piece, here a pawn of the upper side.
  EXPECT_STREQ(csa, "-7374FU");
}

TEST_F(KifuText, PrintBanOfTheEvenGame) {
  const std::string expected =
      "P1-KY-KE-GI-KI-OU-KI-GI-KE-KY\n"
      "P2 * -HI *  *  *  *  * -KA * \n"
      "P3-FU-FU-FU-FU-FU-FU-FU-FU-FU\n"
      "P4 *  *  *  *  *  *  *  *  * \n"
      "P5 *  *  *  *  *  *  *  *  * \n"
      "P6 *  *  *  *  *  *  *  *  * \n"
      "P7+FU+FU+FU+FU+FU+FU+FU+FU+FU\n"
      "P8 * +KA *  *  *  *  * +HI * \n"
      "P9+KY+KE+GI+KI+OU+KI+GI+KE+KY\n"
      "'先手番\n+\n";
  EXPECT_EQ(std::string(CKifu::PrintBan(board.ban)), expected);
  g_Sente = 1;
  // Only the last two bytes, the side to move, are compared here.
  EXPECT_EQ(std::string(CKifu::PrintBan(board.ban)).substr(expected.size() - 2), "-\n");
}

TEST_F(KifuText, PrintDaiListsBothHandsAfterTheComment) {
  unsigned char ban[256];
  std::memcpy(ban, board.ban, sizeof ban);
  // Hand counts sit at 0xD0 plus the piece type for the lower side and at 0xF0 plus the type for
  // the upper side. Two pawns print as 00FU twice, not as a count.
  ban[0xD1] = 2;
  ban[0xD7] = 1;
  ban[0xF6] = 1;
  EXPECT_STREQ(CKifu::PrintDai(ban), "'持ち駒\nP+00FU00FU00HI\nP-00KA\n");
  EXPECT_STREQ(CKifu::PrintDai(board.ban), "");
  // Counts no game can reach must still stay inside the shared text buffer.
  for (int k = 1; k <= 8; ++k) ban[0xD0 + k] = ban[0xF0 + k] = 255;
  // A length of exactly one less than the maximum means the text was cut at the limit with room
  // left for the terminator.
  EXPECT_EQ(std::strlen(CKifu::PrintBan(ban)), static_cast<size_t>(KIFU_BAN_TEXT_MAX - 1));
}

TEST_F(KifuText, SquareConversions) {
  // Rank 7 gives the high nibble 8 and file 7 gives the low nibble 3.
  EXPECT_EQ(CKifu::CSAPos2DataPos(77), 0x83);
  EXPECT_EQ(CKifu::DataPos2CsaPos(0x83), 77);
  EXPECT_EQ(CKifu::CSAPos2DataPos(0), 0);
  EXPECT_EQ(CKifu::CSAPos2DataPos(91), 0x21);
  EXPECT_EQ(CKifu::CSAPos2DataPos(19), 0xA9);
  EXPECT_EQ(CKifu::CSAPos2DataPos(70), 0);  // rank 0 is no square
  // A hand square maps to 0, which is also how CSA writes the origin of a drop.
  EXPECT_EQ(CKifu::DataPos2CsaPos(0xD1), 0);
  char sq[8];
  CKifu::Pos2StrPos(0x21, sq);
  EXPECT_STREQ(sq, "９一");
}

TEST_F(KifuText, NameTables) {
  EXPECT_STREQ(CKifu::GetType2StrName(0x17), "RY");
  // 0x36 is the upper side's horse; the side bit 0x20 does not affect the name.
  EXPECT_STREQ(CKifu::GetType2StrName(0x36), "UM");
  EXPECT_STREQ(CKifu::GetType2StrName(0x09), "TO");  // a stone falls on the tokin's entry
  EXPECT_STREQ(CKifu::GetType2StrName(0x18), "* ");  // no entry: never past the table
  EXPECT_EQ(CKifu::GetCSAName2DataType("RY"), 0x17);
  EXPECT_EQ(CKifu::GetCSAName2DataType("XX"), 0);
  EXPECT_EQ(CKifu::GetKifName2DataType("杏"), 0x12);
  EXPECT_EQ(CKifu::GetKifName2DataType("龍"), 0x17);
  EXPECT_EQ(CKifu::GetKifName2DataType("竜"), 0);
  EXPECT_EQ(CKifu::KanjiNum2Int("七"), 7);
  EXPECT_EQ(CKifu::KanjiNum2Int("十"), 0);
  int len = 0;
  EXPECT_EQ(CKifu::KifNum2IntNum("十八", &len), 18);
  // The length is in UTF-8 bytes, three for each kanji, so a caller can step over the number.
  EXPECT_EQ(len, 6);
  EXPECT_EQ(CKifu::KifNum2IntNum("十　", &len), 10);
  EXPECT_EQ(CKifu::KifNum2IntNum("x", &len), 0);
  EXPECT_EQ(len, 0);
}

TEST_F(KifuText, ClearDataKeepsTheEarlierMoves) {
  MOVE_TE m = Make(board, 0x83, 0x73, 0);
  for (int i = 1; i <= 12; ++i) {
    // The squares only need to differ. From i = 9 on they lie off the board, and the record stores
    // them unchecked.
    m.to = static_cast<unsigned char>(0x21 + i);
    ASSERT_EQ(CKifu::RecordMoveTe(m, i), 1);
    CKifu::RecordKifuHash(i, 100 + i, 1, 2);
  }
  g_nTurnCount = 13;
  CKifu::ClearData(5);
  EXPECT_EQ(g_nTurnCount, 5);
  // Entries below the given position survive: move 4 still has 0x21 + 4 and key 104, while 5 to 12
  // are zeroed.
  EXPECT_EQ(g_KifuWork[4].move.to, 0x25);
  EXPECT_EQ(g_KifuWork[4].key, 104u);
  EXPECT_EQ(g_KifuWork[5].move.to, 0);
  EXPECT_EQ(g_KifuWork[12].key, 0u);
  MOVE_TE got;
  CKifu::GetMoveTe(&got, 0);
  EXPECT_EQ(std::memcmp(&got, &g_ZeroMove, sizeof got), 0);
}

TEST_F(KifuText, RecordStaysInsideItsBuffer) {
  MOVE_TE m = Make(board, 0x83, 0x73, 0);
  // Moves are numbered from 1, so the last usable position is one below the maximum, and 0 is
  // refused as well.
  EXPECT_EQ(CKifu::RecordMoveTe(m, KIFU_RECORD_MAX - 1), 1);
  EXPECT_EQ(CKifu::RecordMoveTe(m, KIFU_RECORD_MAX), 0);
  EXPECT_EQ(CKifu::RecordMoveTe(m, 0), 0);
  std::string log;
  // The hook holds a reference to the local `log`, so it must be removed before the test returns.
  SetLogHook([&](const std::string& l) { log += l + "\n"; });
  SetLogToStderr(false);
  EXPECT_EQ(CKifu::RecordKifuHash(KIFU_RECORD_MAX, 1, 2, 3), 0);
  EXPECT_EQ(CKifu::RecordKifuHash(-1, 1, 2, 3), 0);
  SetLogHook(nullptr);
  SetLogToStderr(true);
  EXPECT_NE(log.find("position 1024 is outside the game record"), std::string::npos) << log;
  MOVE_TE got;
  CKifu::GetMoveTe(&got, KIFU_RECORD_MAX + 5);
  EXPECT_EQ(got.to, 0);
  // A count past the end reads as a full record, never further.
  g_nTurnCount = 5000;
  EXPECT_EQ(CKifu::RecordedMoves(), KIFU_RECORD_MAX - FIRST_TESU);
  CKifu::ClearData(3000);
  EXPECT_EQ(g_nTurnCount, KIFU_RECORD_MAX);
}

TEST_F(KifuText, CsaMoveParsedAgainstThePosition) {
  MOVE_TE m;
  CKifu::CsaStr2MoveTe("+7776FU", &m, board);
  EXPECT_EQ(m.from, 0x83);
  EXPECT_EQ(m.to, 0x73);
  EXPECT_EQ(m.index, board.BanGetIndex(0x83));
  EXPECT_EQ(m.nari, 0);
  // The bishop's path is still blocked by the pawn on 7七, so parsing fills in the move without
  // testing its legality. UM names the piece after the move; the board has an unpromoted bishop on
  // 8八, hence `nari` is 1.
  CKifu::CsaStr2MoveTe("+8822UM", &m, board);
  EXPECT_EQ(m.nari, 1);
  EXPECT_EQ(m.capType, 0x26);
  CKifu::CsaStr2MoveTe("+77", &m, board);  // cut text gives the zero move
  EXPECT_EQ(m.to, 0);
}

TEST_F(KifuText, KisenDecodesBoardMovesAndDrops) {
  MOVE_TE m;
  // 7七 is rank 7 file 7: 9 * 6 + 7 = 61; 7六 is 52.
  EXPECT_EQ(CKifu::Kisen2MoveTe(board, 61, 52, 0, &m), 0);
  EXPECT_EQ(m.from, 0x83);
  EXPECT_EQ(m.to, 0x73);
  EXPECT_EQ(m.type, 0x01);
  // 8八 to 2二 promoting: to 9 * 1 + 2 + 100, a capture returns the captured index.
  EXPECT_EQ(CKifu::Kisen2MoveTe(board, 9 * 7 + 8, 111, 0, &m), board.BanGetIndex(0x38));
  EXPECT_EQ(m.nari, 1);
  EXPECT_EQ(m.capType, 0x26);
  // Drops: with nothing in hand there is nothing to decode.
  EXPECT_EQ(CKifu::Kisen2MoveTe(board, 102, 41, 0, &m), 0);
  EXPECT_EQ(m.from, 0);
}

TEST_F(KifuText, CsaFileTextOfAShortGame) {
  KIFU_GAME g;
  g.names[0] = "A";
  g.names[1] = "B";
  std::unique_ptr<SyoBan> b(NewScratchBoard());
  b->Init_Hirate();
  g.moves.push_back(Make(*b, 0x83, 0x73, 0));
  // One entry goes with each move; -1 means no time is known, so no T line follows the move.
  g.seconds.push_back(-1);
  std::string text;
  WriteCsaText(g, &text);
  // The version and the encoding on the first lines, where every reader looks for them.
  const std::string expected = "'CSA encoding=UTF-8\nV3.0\nN+A\nN-B\n" +
                               std::string(CKifu::PrintBan(board.ban)) + "+7776FU\n";
  EXPECT_EQ(text, expected);
}

}  // namespace
