// Whole records: the real files, round trips through both formats and encodings, handicap and
// diagram starts, and hostile input that must leave the board, the record and the turn state
// as they were.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "base/Log.h"
#include "engine/board/Sfen.h"
#include "engine/game/GameGlobals.h"
#include "engine/record/KifuGame.h"

namespace {

std::string DataPath(const char* name) {
  return std::string(SYOUGI_SHARED_DATA) + "/records/" + name;
}
std::string TempPath(const char* name) {
  return std::string(SYOUGI_BINARY_DIR) + "/record-test-" + name;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary);
  f << bytes;
}

bool HaveData() { return std::ifstream(DataPath("kemuri-long-mate.kif")).good(); }

std::string FinalSfen(const KIFU_GAME& g) {
  std::unique_ptr<SyoBan> b(NewScratchBoard());
  if (!ReplayKifuGame(g, b.get())) return "replay failed";
  std::string sfen = SfenWrite(*b, (g.firstPlayer + static_cast<int>(g.moves.size())) % 2);
  return sfen.substr(0, sfen.rfind(' '));  // without the move number
}

bool SameMoves(const KIFU_GAME& a, const KIFU_GAME& b) {
  if (a.moves.size() != b.moves.size()) return false;
  for (size_t i = 0; i < a.moves.size(); ++i) {
    if (std::memcmp(&a.moves[i], &b.moves[i], sizeof(MOVE_TE)) != 0) return false;
  }
  return true;
}

// The real files of common GUIs, and where their last move leaves the board.
struct REAL_FILE {
  const char* name;
  size_t moves;
  const char* ending;
  const char* finalSfen;
};
const REAL_FILE kRealFiles[] = {
    // The gold is taken on 5五 and the horse mates from 4五: the letters "SOS" remain.
    {"sos-mate7.kif", 7, "詰み", "9/9/3ppP3/3r5/3nk+B3/5R3/3sgG3/9/9 w b2g3s3n4l15p"},
    {"brinkmate-9.kif", 9, "投了", "4SSknl/7g1/4+R1ppp/3pp4/9/5pr2/7PP/9/8L w S2b3gs3n2l10p"},
    // The smoke mate: of 39 pieces only the king, a horse and a tokin are left.
    {"kemuri-long-mate.kif", 117, "", "7k1/7+B1/7+P1/9/9/9/9/9/9 w 2rb4g4s4n4l17p"},
};

TEST(RecordRead, RealFilesReachTheirFinalPositions) {
  if (!HaveData()) GTEST_SKIP() << "reference records not found";
  for (const REAL_FILE& f : kRealFiles) {
    SCOPED_TRACE(f.name);
    KIFU_GAME g;
    KIFU_ERROR e;
    ASSERT_EQ(ReadRecordGameFile(DataPath(f.name).c_str(), &g, &e), 1)
        << e.line << ": " << e.reason;
    EXPECT_EQ(g.moves.size(), f.moves);
    EXPECT_EQ(g.ending, f.ending);
    EXPECT_EQ(FinalSfen(g), f.finalSfen);
    if (f.ending[0] == 0 || std::strcmp(f.ending, "詰み") == 0) {
      // Mate: the side to move has no move that leaves its king unattacked.
      std::unique_ptr<SyoBan> b(NewScratchBoard());
      ASSERT_EQ(ReplayKifuGame(g, b.get()), 1);
      static MOVE_TE list[1024];
      int n = b->MoveAllGeneraterExact(list, 1), legal = 0;
      for (int i = 0; i < n; ++i) legal += !b->IsOuteAfter(list[i], 1);
      EXPECT_EQ(legal, 0);
      EXPECT_EQ(b->IsTumi(0), 1);
    }
  }
}

TEST(RecordRead, LongGameRoundTripsThroughCsaAndKif) {
  if (!HaveData()) GTEST_SKIP() << "reference records not found";
  KIFU_GAME original;
  KIFU_ERROR e;
  ASSERT_EQ(ReadRecordGameFile(DataPath("kemuri-long-mate.kif").c_str(), &original, &e), 1)
      << e.reason;
  ASSERT_GE(original.moves.size(), 100u);
  for (const char* ext : {"round.csa", "round.kif", "round.kifu"}) {
    SCOPED_TRACE(ext);
    std::string path = TempPath(ext);
    ASSERT_EQ(WriteRecordGameFile(path.c_str(), original, &e), 1) << e.reason;
    KIFU_GAME back;
    ASSERT_EQ(ReadRecordGameFile(path.c_str(), &back, &e), 1) << e.line << ": " << e.reason;
    EXPECT_TRUE(SameMoves(original, back));
    EXPECT_EQ(std::memcmp(&original.moves[0], &back.moves[0], sizeof(MOVE_TE)), 0);  // move 1
    EXPECT_EQ(FinalSfen(back), FinalSfen(original));
    EXPECT_EQ(std::memcmp(original.setup, back.setup, sizeof original.setup), 0);
  }
}

TEST(RecordRead, EncodingsAndLineEndsReadTheSame) {
  if (!HaveData()) GTEST_SKIP() << "reference records not found";
  std::string sjis = ReadBytes(DataPath("kemuri-long-mate.kif"));
  std::string utf8;
  RecordEncoding enc;
  KIFU_ERROR e;
  ASSERT_TRUE(DecodeRecordText(sjis, &utf8, &enc, &e));
  EXPECT_EQ(enc, RecordEncoding::ShiftJis);
  std::string lf;
  for (char c : utf8) {
    if (c != '\r') lf += c;
  }
  std::string crlf;
  for (char c : lf) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  std::string sjisCrlf;
  ASSERT_TRUE(EncodeShiftJis(crlf, &sjisCrlf));
  KIFU_GAME reference;
  ASSERT_EQ(ReadKifText(lf, &reference, &e), 1);
  // The extension says nothing: a UTF-8 copy named .kif and a Shift_JIS copy named .kifu.
  const std::pair<const char*, std::string> copies[] = {
      {"bom.kif", "\xEF\xBB\xBF" + lf},
      {"plain.kif", lf},
      {"sjis-crlf.kifu", sjisCrlf},
  };
  for (const auto& c : copies) {
    SCOPED_TRACE(c.first);
    std::string path = TempPath(c.first);
    WriteBytes(path, c.second);
    KIFU_GAME g;
    ASSERT_EQ(ReadRecordGameFile(path.c_str(), &g, &e), 1) << e.reason;
    EXPECT_TRUE(SameMoves(reference, g));
  }
}

TEST(RecordRead, HandicapGameGiverMovesFirst) {
  const std::string kif =
      "手合割：香落ち\n"
      "上手：上手の人\n"
      "下手：下手の人\n"
      "手数----指手---------消費時間--\n"
      "   1 ３四歩(33)   ( 0:03/00:00:03)\n"
      "   2 ７六歩(77)   ( 0:05/00:00:05)\n"
      "   3 ４二飛(82)   ( 0:10/00:00:13)\n"
      "   4 投了\n";
  KIFU_GAME g;
  KIFU_ERROR e;
  ASSERT_EQ(ReadKifText(kif, &g, &e), 1) << e.line << ": " << e.reason;
  EXPECT_EQ(g.firstPlayer, 1);
  EXPECT_EQ(g.names[1], "上手の人");
  ASSERT_EQ(g.moves.size(), 3u);
  EXPECT_EQ(g.seconds[2], 10);
  EXPECT_EQ(FinalSfen(g), "lnsgkgsn1/5r1b1/pppppp1pp/6p2/9/2P6/PP1PPPPPP/1B5R1/LNSGKGSNL b -");
}

TEST(RecordRead, DiagramStartWithHandsAndSideToMove) {
  const std::string kif =
      "後手の持駒：歩二　\n"
      "  ９ ８ ７ ６ ５ ４ ３ ２ １\n"
      "+---------------------------+\n"
      "| ・ ・ ・ ・v玉 ・ ・ ・ ・|一\n"
      "| ・ ・ ・ ・ ・ ・ ・ ・ ・|二\n"
      "| ・ ・ ・ ・ 金 ・ ・ ・ ・|三\n"
      "| ・ ・ ・ ・ ・ ・ ・ ・ ・|四\n"
      "| ・ ・ ・ ・ ・ ・ ・ ・ ・|五\n"
      "| ・ ・ ・ ・ ・ ・ ・ ・ ・|六\n"
      "| ・ ・ ・ ・ ・ ・ ・ ・ ・|七\n"
      "| ・ ・ ・ ・ ・ ・ ・ ・ ・|八\n"
      "| ・ ・ ・ ・ 玉 ・ ・ ・ ・|九\n"
      "+---------------------------+\n"
      "先手の持駒：金　\n"
      "後手番\n"
      "手数----指手---------消費時間--\n"
      "  41 ４一玉(51)\n"
      "  42 ５二金打\n";
  KIFU_GAME g;
  KIFU_ERROR e;
  // Numbered on from move 41, as writers do for a diagram taken in the middle of a game.
  ASSERT_EQ(ReadKifText(kif, &g, &e), 1) << e.line << ": " << e.reason;
  EXPECT_EQ(g.firstPlayer, 1);
  EXPECT_EQ(FinalSfen(g), "5k3/4G4/4G4/9/9/9/9/9/4K4 w 2p");
}

// Move lines as different writers space them, and the marks they add.
TEST(RecordRead, MoveLineVariants) {
  const std::string kif =
      "手合割：平手\n"
      "手数----指手---------消費時間--\n"
      "*対局前のコメント\n"
      "1 ７六歩(77)\n"
      "   2 ３四歩(33)   (00:01/00:00:01)+\n"
      "   3 ２二角成(88) ( 0:01/00:00:02)\n"
      "#コメント\n"
      "   4 同　銀(31)   ( 1:02:03/01:02:04)\n"
      "   5 ３三角打\n"
      "   6 同桂(21)\n"
      "   7 投了\n"
      "まで6手で後手の勝ち\n"
      "\n"
      "変化：2手\n"
      "   2 ８四歩(83)\n";
  KIFU_GAME g;
  KIFU_ERROR e;
  ASSERT_EQ(ReadKifText(kif, &g, &e), 1) << e.line << ": " << e.reason;
  ASSERT_EQ(g.moves.size(), 6u);
  EXPECT_EQ(g.moves[1].to, 0x57);  // the main line's 3四, not the variation's 8四
  EXPECT_EQ(g.moves[2].nari, 1);
  EXPECT_EQ(g.seconds[3], 3723);
  EXPECT_EQ(g.moves[4].from, 0xD6);
  EXPECT_EQ(g.ending, "投了");
}

// The names writers use for the same piece (王 and 玉, 竜 and 龍, 杏 and 成香, 全 and 成銀), on the
// board diagram and in move lines, and 不成 keeping a silver unpromoted in the zone.
TEST(RecordRead, PieceNameVariantsAndDeclinedPromotion) {
  const std::string kif =
      "後手の持駒：なし\n"
      "  ９ ８ ７ ６ ５ ４ ３ ２ １\n"
      "+---------------------------+\n"
      "| ・ ・ ・ ・ ・ ・ ・ ・v王|一\n"
      "| ・ ・ ・ ・ ・ ・ ・ ・ ・|二\n"
      "| ・ ・ ・ ・ ・ ・ ・ ・ ・|三\n"
      "| ・ ・ 銀 ・ ・ ・ ・ ・ ・|四\n"
      "| ・ ・ ・ ・ ・ ・ ・ ・ ・|五\n"
      "| ・ ・ ・ ・ ・ ・ ・ ・ ・|六\n"
      "| ・ ・ ・ ・ ・ ・ ・ ・ ・|七\n"
      "| ・ 杏 ・ ・ ・ ・ ・ ・ ・|八\n"
      "| 竜 ・ ・ ・ 王 ・ ・ ・ ・|九\n"
      "+---------------------------+\n"
      "先手の持駒：なし\n"
      "手数----指手---------消費時間--\n"
      "   1 ７三銀不成(74)\n"
      "   2 １二王(11)\n"
      "   3 ７二銀成(73)\n"
      "   4 １一玉(12)\n"
      "   5 ６一全(72)\n"
      "   6 １二玉(11)\n"
      "   7 ９八竜(99)\n"
      "   8 １一玉(12)\n"
      "   9 ８七成香(88)\n"
      "  10 中断\n";
  KIFU_GAME g;
  KIFU_ERROR e;
  ASSERT_EQ(ReadKifText(kif, &g, &e), 1) << e.line << ": " << e.reason;
  ASSERT_EQ(g.moves.size(), 9u);
  EXPECT_EQ(g.moves[0].nari, 0);
  EXPECT_EQ(g.moves[2].nari, 1);
  EXPECT_EQ(g.ending, "中断");
  EXPECT_EQ(FinalSfen(g), "3+S4k/9/9/9/9/9/1+L7/+R8/4K4 w -");
  // The writer uses one name per piece, and its text reads back to the same game.
  std::string out;
  WriteKifText(g, &out);
  EXPECT_NE(out.find("龍"), std::string::npos);
  EXPECT_NE(out.find("８七成香(88)"), std::string::npos);
  KIFU_GAME back;
  ASSERT_EQ(ReadKifText(out, &back, &e), 1) << e.line << ": " << e.reason;
  EXPECT_TRUE(SameMoves(g, back));
  EXPECT_EQ(FinalSfen(back), FinalSfen(g));
}

// A pawn dropped in front of the king is refused only when it mates. Here every square of the
// king is covered, but the silver beside it can take the pawn, so the drop is legal (a rule
// that looks only at the king's squares would refuse this game); without the silver it mates.
TEST(RecordRead, PawnDropCheckIsReadUnderTheRulesOfShogi) {
  const std::string position =
      "P1 *  *  *  *  *  *  * -GI-OU\nP2 *  *  *  *  *  *  *  *  * \nP3 *  *  *  *  *  *  *  * "
      "+KI\n"
      "P4 *  *  *  *  *  *  *  *  * \nP5 *  *  *  *  *  *  *  *  * \nP6 *  *  *  *  *  *  *  *  * "
      "\n"
      "P7 *  *  *  *  *  *  *  *  * \nP8 *  *  *  *  *  *  *  *  * \nP9 *  *  *  * +OU *  * +HI * "
      "\n"
      "P+00FU\n+\n";
  KIFU_GAME g;
  KIFU_ERROR e;
  ASSERT_EQ(ReadCsaText(position + "+0012FU\n-2112GI\n", &g, &e), 1) << e.line << ": " << e.reason;
  ASSERT_EQ(g.moves.size(), 2u);
  EXPECT_EQ(g.moves[0].from, 0xD1);
  EXPECT_EQ(g.moves[1].capType, FU);

  // Without the silver the drop mates: a foul. As the last move it ends the game lost by the
  // player who dropped; with play after it the record is refused on the drop's line.
  std::string mate = position;
  mate.replace(mate.find("-GI"), 3, " * ");
  ASSERT_EQ(ReadCsaText(mate + "+0012FU\n", &g, &e), 1) << e.reason;
  EXPECT_TRUE(g.moves.empty());
  EXPECT_EQ(g.ending, "反則負け");
  EXPECT_EQ(ReadCsaText(mate + "+0012FU\n-1121OU\n", &g, &e), 0);
  EXPECT_EQ(e.line, 12);
  EXPECT_NE(e.reason.find("drop"), std::string::npos) << e.reason;
}

class RecordHostile : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLogHook([this](const std::string& l) { log += l + "\n"; });
    SetLogToStderr(false);
    board.reset(NewScratchBoard());
    board->Init_Hirate();
    MOVE_TE m = g_ZeroMove;
    board->SetMoveTe(&m, board->BanGetIndex(0x83), 0x73, 0);
    board->Move(m, 0);
    board->KikiStackClear();
    CKifu::ClearData(0);
    CKifu::RecordMoveTe(m, 1);
    CKifu::RecordKifuHash(1, 77, 1, 2);
    g_nTurnCount = 2;
    g_nCurrentTesu = 2;
    g_nTurn = 1;
    std::memcpy(banBefore, board->ban, sizeof banBefore);
    std::memcpy(recordBefore, g_KifuWork, sizeof recordBefore);
  }
  void TearDown() override {
    SetLogHook(nullptr);
    SetLogToStderr(true);
  }
  void ExpectUntouched() {
    EXPECT_EQ(std::memcmp(banBefore, board->ban, sizeof banBefore), 0);
    EXPECT_EQ(std::memcmp(recordBefore, g_KifuWork, sizeof recordBefore), 0);
    EXPECT_EQ(g_nTurnCount, 2);
    EXPECT_EQ(g_nCurrentTesu, 2);
    EXPECT_EQ(g_nTurn, 1);
  }
  // Reads the bytes as a file of that name through the record API; 1 on success.
  int Load(const char* name, const std::string& bytes) {
    std::string path = TempPath(name);
    WriteBytes(path, bytes);
    return RecordFormatOfPath(name) == RecordFormat::Csa
               ? CKifu::CsaFile2Kifu(path.c_str(), board.get())
               : CKifu::KifFile2Kifu(path.c_str(), board.get());
  }
  std::unique_ptr<SyoBan> board;
  unsigned char banBefore[256];
  KIFU_RECORD recordBefore[KIFU_RECORD_MAX];
  std::string log;
};

const char kShortGame[] =
    "手合割：平手\n"
    "手数----指手---------消費時間--\n"
    "   1 ７六歩(77)\n"
    "   2 ３四歩(33)\n"
    "   3 ２二角成(88)\n";

struct HOSTILE_CASE {
  const char* name;
  std::string bytes;
  int line;            // line the fault is reported on (0: none)
  const char* reason;  // part of the reason
};

TEST_F(RecordHostile, EveryFaultIsReportedAndChangesNothing) {
  std::string longMove = "   1 ７六歩(77)" + std::string(2000, ' ') + "\n";
  std::string diagram19 =
      "後手の持駒：歩十　\n  ９ ８ ７ ６ ５ ４ ３ ２ １\n+---------------------------+\n"
      "| ・ ・ ・ ・v玉 ・ ・ ・ ・|一\n| ・ ・ ・ ・ ・ ・ ・ ・ ・|二\n"
      "|v歩v歩v歩v歩v歩v歩v歩v歩v歩|三\n| ・ ・ ・ ・ ・ ・ ・ ・ ・|四\n"
      "| ・ ・ ・ ・ ・ ・ ・ ・ ・|五\n| ・ ・ ・ ・ ・ ・ ・ ・ ・|六\n"
      "| ・ ・ ・ ・ ・ ・ ・ ・ ・|七\n| ・ ・ ・ ・ ・ ・ ・ ・ ・|八\n"
      "| ・ ・ ・ ・ 玉 ・ ・ ・ ・|九\n+---------------------------+\n先手の持駒：なし\n";
  const HOSTILE_CASE cases[] = {
      {"truncated.kif", std::string(kShortGame).substr(0, std::strlen(kShortGame) - 17), 5,
       "unreadable move"},
      {"truncated-char.kif", std::string(kShortGame).substr(0, std::strlen(kShortGame) - 12), 5,
       "truncated"},
      {"truncated-diagram.kif",
       diagram19.substr(0, diagram19.find("| ・ ・ ・ ・ ・ ・ ・ ・ ・|六")), 0, "cut short"},
      {"utf16.kif", std::string("\xFF\xFE\x4B\x00", 4), 1, "UTF-16"},
      {"binary.kif", std::string("\x81\x00\x82", 3), 1, "NUL"},
      {"not-sjis.kif", "手合割：平手\n\xFF\xFE\xFD\n", 2, "neither UTF-8 nor Shift_JIS"},
      {"long-move.kif", "手合割：平手\n" + longMove, 2, "longer than"},
      {"impossible.kif", "手合割：平手\n   1 ７五歩(77)\n", 2, "cannot move"},
      {"wrong-piece.kif", "手合割：平手\n   1 ７六金(77)\n", 2, "not the one named"},
      {"bad-number.kif", "手合割：平手\n   2 ７六歩(77)\n", 2, "move number"},
      {"same-first.kif", "手合割：平手\n   1 同　歩(77)\n", 2, "同"},
      {"occupied-drop.kif",
       "手合割：平手\n   1 ７六歩(77)\n   2 ３四歩(33)\n   3 ２二角成(88)\n   4 同　銀(31)\n   5 "
       "２二角打\n",
       6, "drop"},
      {"empty-hand.kif", "手合割：平手\n   1 ５五歩打\n", 2, "in hand"},
      {"too-many.kif", diagram19, 0, "too many pieces"},
      {"handicap.kif", "手合割：百枚落ち\n", 1, "unknown handicap"},
      {"impossible.csa", "PI\n+\n+7775FU\n", 3, "cannot move"},
      {"wrong-side.csa", "PI\n+\n-3334FU\n", 3, "side not to move"},
      {"bad-row.csa", "P1-KY-KE\n", 1, "fewer than nine"},
      {"board-after-move.csa", "PI\n+\n+7776FU\nP+00FU\n", 4, "position line after"},
      {"too-many.csa", "PI\nP+00FU\n+\n+7776FU\n", 4, "too many pieces"},
      {"long.csa", "PI\n+\n+7776FU" + std::string(2000, 'X') + "\n", 3, "longer than"},
      {"promote-drop.csa", "PI\n+\n+7776FU\n-3334FU\n+8822UM\n-3122GI\n+0055UM\n", 7, "promoted"},
  };
  for (const HOSTILE_CASE& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    EXPECT_EQ(Load(c.name, c.bytes), 0);
    const KIFU_ERROR& e = KifuLastError();
    EXPECT_EQ(e.line, c.line) << e.reason;
    EXPECT_NE(e.reason.find(c.reason), std::string::npos) << e.reason;
    EXPECT_NE(log.find("record: cannot read"), std::string::npos);
    ExpectUntouched();
  }
}

TEST_F(RecordHostile, LongCommentsAreSkippedWhole) {
  std::string kif = std::string("手合割：平手\n*") + std::string(3000, 'x') + "\n#" +
                    std::string(2000, 'y') + "\n   1 ７六歩(77)\n";
  ASSERT_EQ(Load("long-comment.kif", kif), 1) << KifuLastError().reason;
  EXPECT_EQ(g_nTurnCount, FIRST_TESU + 1);
  EXPECT_EQ(g_KifuWork[1].move.to, 0x73);
  EXPECT_EQ(g_nTurn, 1);
  EXPECT_EQ(board->ban[0x83], 0x01);  // the board is left at the start position
}

TEST_F(RecordHostile, MissingFileChangesNothing) {
  EXPECT_EQ(CKifu::KifFile2Kifu(TempPath("does-not-exist.kif").c_str(), board.get()), 0);
  EXPECT_NE(KifuLastError().reason.find("cannot open"), std::string::npos);
  ExpectUntouched();
}

TEST_F(RecordHostile, CsaFileFillsRecordFromMoveOne) {
  const std::string csa =
      "V2.2\nN+先手\nN-後手\n'comment\nPI\n+\n+7776FU\nT3\n-3334FU,T5\n+8822UM\n-3122GI\n%TORYO\n";
  ASSERT_EQ(Load("game.csa", csa), 1) << KifuLastError().reason;
  EXPECT_EQ(g_nTurnCount, FIRST_TESU + 4);
  EXPECT_EQ(g_nCurrentTesu, FIRST_TESU + 4);
  EXPECT_EQ(g_nTurn, 0);
  EXPECT_EQ(g_Sente, 0);
  EXPECT_EQ(g_KifuWork[1].move.from, 0x83);
  EXPECT_EQ(g_KifuWork[3].move.nari, 1);
  EXPECT_EQ(g_KifuWork[4].move.capType, 0x16);  // the silver takes a horse
  EXPECT_EQ(g_KifuWork[5].move.to, 0);
  // Each record holds the hand words after its move: after move 3 player 0 holds a bishop.
  EXPECT_NE(g_KifuWork[3].hand[0], g_KifuWork[2].hand[0]);
}

// Kings stepping back and forth: a legal game of any length.
std::string KingWalk(int moves) {
  static const char* const kSteps[4] = {"４八玉(59)", "４二玉(51)", "５九玉(48)", "５一玉(42)"};
  std::string kif = "手合割：平手\n手数----指手---------消費時間--\n";
  for (int i = 0; i < moves; ++i) kif += std::to_string(i + 1) + " " + kSteps[i % 4] + "\n";
  return kif;
}

TEST_F(RecordHostile, GameLongerThanTheRecordIsRefused) {
  ASSERT_EQ(Load("full.kif", KingWalk(KIFU_RECORD_MAX - FIRST_TESU)), 1) << KifuLastError().reason;
  EXPECT_EQ(g_nTurnCount, KIFU_RECORD_MAX);
  EXPECT_EQ(g_KifuWork[KIFU_RECORD_MAX - 1].move.to, 0xA5);  // the last move, ５九玉(48)
  SetUp();
  EXPECT_EQ(Load("over.kif", KingWalk(KIFU_RECORD_MAX)), 0);
  EXPECT_NE(KifuLastError().reason.find("record holds at most"), std::string::npos);
  ExpectUntouched();
}

TEST(RecordWrite, StonePlacementsAreRefused) {
  std::unique_ptr<SyoBan> b(NewScratchBoard());
  b->Init_Hirate();
  CKifu::ClearData(0);
  MOVE_TE stone = g_ZeroMove;
  stone.from = 0xD9;
  stone.to = 0x65;
  stone.index = STONE_INDEX;
  stone.type = 0x09;
  CKifu::RecordMoveTe(stone, 1);
  g_nTurnCount = 2;
  KIFU_GAME g;
  KIFU_ERROR e;
  std::string log;
  SetLogHook([&](const std::string& l) { log += l + "\n"; });
  SetLogToStderr(false);
  EXPECT_EQ(KifuGameFromRecord(*b, &g, &e), 0);
  EXPECT_NE(e.reason.find("stone"), std::string::npos);
  EXPECT_NE(log.find("move 1 is a stone placement"), std::string::npos);
  // A start position with stones on the board is refused the same way.
  CKifu::ClearData(0);
  b->startBan[0x45] = 0x09;
  EXPECT_EQ(KifuGameFromRecord(*b, &g, &e), 0);
  EXPECT_NE(e.reason.find("start position holds stones"), std::string::npos);
  SetLogHook(nullptr);
  SetLogToStderr(true);
  CKifu::ClearData(0);
}

}  // namespace
