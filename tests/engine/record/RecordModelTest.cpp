// The full record through every format: headers, comments, times, variations and endings
// written and read back by this tool, and the texts themselves on small hand-written fixtures
// in the style of the programs that write them.
#include <gtest/gtest.h>

#include <string>

#include "engine/board/Sfen.h"
#include "engine/record/RecordFormats.h"

namespace {

enum DUMP { WITH_TIMES = 1, WITH_VARIATIONS = 2, WITH_TEXT = 4, WITH_NUMBER = 8, ALL = 15 };

void DumpBranch(const RECORD_BRANCH& b, int flags, const std::string& indent, std::string* out) {
  for (const RECORD_MOVE& m : b.moves) {
    *out += indent + MoveToUsi(m.move);
    if (flags & WITH_TIMES) *out += " t" + std::to_string(m.seconds);
    *out += "\n";
    if (flags & WITH_TEXT) {
      for (const std::string& c : m.comments) *out += indent + "  *" + c + "\n";
    }
    if (flags & WITH_VARIATIONS) {
      for (const RECORD_BRANCH& v : m.variations) {
        *out += indent + "  {\n";
        DumpBranch(v, flags, indent + "    ", out);
        *out += indent + "  }\n";
      }
    }
  }
  *out += indent + "end " + EndingKifWord(b.ending) + "\n";
  if (flags & WITH_TEXT) {
    for (const std::string& c : b.endingComments) *out += indent + "  *" + c + "\n";
  }
  if (flags & WITH_VARIATIONS) {
    for (const RECORD_BRANCH& v : b.endingVariations) {
      *out += indent + "  {\n";
      DumpBranch(v, flags, indent + "    ", out);
      *out += indent + "  }\n";
    }
  }
}

// Everything the record holds that the flags ask for, as text that a failed test shows whole.
std::string Dump(const GAME_RECORD& r, int flags) {
  std::unique_ptr<SyoBan> b(NewScratchBoard());
  b->SetSituation(r.start.setup);
  std::string out = "start " + SfenWrite(*b, r.start.player) + " [" + r.start.handicap + "]";
  if (flags & WITH_NUMBER) out += " from " + std::to_string(r.start.moveNumber);
  out += "\n";
  if (flags & WITH_TEXT) {
    for (const RECORD_HEADER& h : r.headers) {
      std::string key = h.key == "下手" ? "先手" : h.key == "上手" ? "後手" : h.key;
      out += key + "=" + h.value + "\n";
    }
    for (const std::string& c : r.comments) out += "*" + c + "\n";
  }
  DumpBranch(r.main, flags, "", &out);
  return out;
}

GAME_RECORD Read(RecordKind kind, const std::string& text) {
  GAME_RECORD r;
  KIFU_ERROR e;
  int ok = kind == RecordKind::Csa   ? ReadCsaRecord(text, &r, &e)
           : kind == RecordKind::Usi ? ReadUsiRecord(text, &r, &e)
                                     : ReadKifRecord(text, &r, &e);
  EXPECT_EQ(ok, 1) << e.line << ": " << e.reason << "\n" << text;
  return r;
}

std::string Write(RecordKind kind, const GAME_RECORD& r, RECORD_LOSS* loss = nullptr) {
  std::string text;
  RECORD_LOSS unused;
  switch (kind) {
    case RecordKind::Csa: WriteCsaRecord(r, &text, loss ? loss : &unused); break;
    case RecordKind::Usi: WriteUsiRecord(r, &text, loss ? loss : &unused); break;
    case RecordKind::Ki2: WriteKifRecord(r, true, "UTF-8", &text); break;
    default: WriteKifRecord(r, false, "UTF-8", &text); break;
  }
  return text;
}

// A game as a GUI with a study window writes it: headers, a comment before the first move and
// on moves, times, a comment after the ending, and variations nested two deep (the one at
// move 3 has its own at move 4) and one in place of the resignation, listed latest branch
// point first.
const char kStudy[] =
    "# ---- Kifu for Windows V7 V7.70 棋譜ファイル ----\n"
    "開始日時：2024/03/01(金) 10:00:00\n"
    "終了日時：2024/03/01(金) 11:30:00\n"
    "棋戦：研究会\n"
    "場所：道場\n"
    "持ち時間：各1時間\n"
    "戦型：相掛かり\n"
    "表題：第1局\n"
    "手合割：平手　　\n"
    "先手：佐藤,%TORYO\n"
    "後手：鈴木\n"
    "手数----指手---------消費時間--\n"
    "*対局前のコメント\n"
    "   1 ２六歩(27)   ( 0:05/00:00:05)\n"
    "*初手の感想\n"
    "*二行目\n"
    "   2 ８四歩(83)   ( 0:10/00:00:10)\n"
    "   3 ２五歩(26)   ( 0:03/00:00:08)+\n"
    "   4 ８五歩(84)   ( 1:00/00:01:10)\n"
    "   5 投了         ( 0:20/00:00:28)\n"
    "*投了の後\n"
    "\n"
    "変化：5手\n"
    "   5 ８六歩(87)   ( 0:02/00:00:10)\n"
    "\n"
    "変化：3手\n"
    "   3 ７六歩(77)   ( 0:01/00:00:06)\n"
    "*変化のコメント\n"
    "   4 ３四歩(33)   ( 0:02/00:00:12)+\n"
    "   5 中断         ( 0:00/00:00:06)\n"
    "\n"
    "変化：4手\n"
    "   4 ８五歩(84)   ( 0:04/00:00:14)\n"
    "\n"
    "変化：1手\n"
    "   1 ７六歩(77)   ( 0:02/00:00:02)\n";

TEST(RecordModel, StudyReadsIntoTheTreeInFileOrder) {
  GAME_RECORD r = Read(RecordKind::Kif, kStudy);
  EXPECT_EQ(Dump(r, ALL),
            "start lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1 [平手] from 1\n"
            "開始日時=2024/03/01(金) 10:00:00\n終了日時=2024/03/01(金) 11:30:00\n棋戦=研究会\n"
            "場所=道場\n持ち時間=各1時間\n戦型=相掛かり\n表題=第1局\n手合割=平手\n"
            "先手=佐藤,%TORYO\n後手=鈴木\n"
            "*対局前のコメント\n"
            "2g2f t5\n  *初手の感想\n  *二行目\n"
            "  {\n    7g7f t2\n    end \n  }\n"
            "8c8d t10\n"
            "2f2e t3\n"
            "  {\n    7g7f t1\n      *変化のコメント\n    3c3d t2\n"
            "      {\n        8d8e t4\n        end \n      }\n"
            "    end 中断\n  }\n"
            "8d8e t60\n"
            "end 投了\n  *投了の後\n"
            "  {\n    8g8f t2\n    end \n  }\n");
  EXPECT_EQ(r.main.endingSeconds, 20);
  EXPECT_EQ(CountVariations(r.main), 4);
}

// Every format keeps what it can carry: KIF all of it, KI2 all but the times, CSA all but the
// variations, USI the start and the moves.
TEST(RecordModel, StudyRoundTripsThroughEveryFormat) {
  GAME_RECORD r = Read(RecordKind::Kif, kStudy);
  const struct {
    RecordKind kind;
    int flags;
  } formats[] = {
      {RecordKind::Kif, ALL},
      {RecordKind::Ki2, ALL & ~WITH_TIMES},
      {RecordKind::Csa, ALL & ~WITH_VARIATIONS},
      {RecordKind::Usi, WITH_NUMBER},
  };
  for (const auto& f : formats) {
    std::string text = Write(f.kind, r);
    SCOPED_TRACE(text);
    GAME_RECORD back = Read(f.kind, text);
    int flags = f.flags;
    if (f.kind == RecordKind::Usi) {
      EXPECT_EQ(back.main.moves.size(), r.main.moves.size());
      flags &= ~WITH_TEXT;
      back.main.ending = r.main.ending;
    }
    EXPECT_EQ(Dump(back, flags), Dump(r, flags));
    // Written again, the text is the same: nothing drifts from one conversion to the next.
    EXPECT_EQ(Write(f.kind, back), text);
  }
}

// The name that once ended a game: CSA takes N+, N- and $ lines whole.
TEST(RecordModel, HeaderValueWithACommaStaysAHeader) {
  GAME_RECORD r = Read(RecordKind::Kif, kStudy);
  RECORD_LOSS loss;
  std::string csa = Write(RecordKind::Csa, r, &loss);
  EXPECT_NE(csa.find("\nN+佐藤,%TORYO\n"), std::string::npos) << csa;
  EXPECT_NE(csa.find("\n$EVENT:研究会\n"), std::string::npos) << csa;
  EXPECT_NE(csa.find("\n$START_TIME:2024/03/01(金) 10:00:00\n"), std::string::npos) << csa;
  EXPECT_NE(csa.find("\n'表題：第1局\n"), std::string::npos) << csa;
  EXPECT_EQ(csa.substr(0, 25), "'CSA encoding=UTF-8\nV3.0\n");
  EXPECT_EQ(loss.variations, 4);
  GAME_RECORD back = Read(RecordKind::Csa, csa);
  EXPECT_EQ(back.main.moves.size(), 4u);
  EXPECT_EQ(back.main.ending, RecordEnding::Resign);
  EXPECT_EQ(PlayerName(back, 0), "佐藤,%TORYO");
}

// Every ending through every format that has a word for it. 反則勝ち and 反則負け become the
// foul of the side that made it: the previous mover for 反則勝ち, the player to move for
// 反則負け; reading the CSA back gives the same word.
TEST(RecordModel, EveryEndingRoundTrips) {
  const struct {
    RecordEnding ending;
    const char* csa;       // what CSA writes after two moves (the lower side to move)
    RecordEnding csaBack;  // and reads back
  } cases[] = {
      {RecordEnding::Resign, "%TORYO", RecordEnding::Resign},
      {RecordEnding::Mate, "%TSUMI", RecordEnding::Mate},
      {RecordEnding::Repetition, "%SENNICHITE", RecordEnding::Repetition},
      {RecordEnding::Impasse, "%JISHOGI", RecordEnding::Impasse},
      {RecordEnding::TimeUp, "%TIME_UP", RecordEnding::TimeUp},
      {RecordEnding::FoulWin, "%-ILLEGAL_ACTION", RecordEnding::FoulWin},
      {RecordEnding::FoulLoss, "%+ILLEGAL_ACTION", RecordEnding::FoulLoss},
      {RecordEnding::EnteringKing, "%KACHI", RecordEnding::EnteringKing},
      {RecordEnding::Suspended, "%CHUDAN", RecordEnding::Suspended},
      {RecordEnding::NoMate, "%FUZUMI", RecordEnding::NoMate},
      {RecordEnding::Sealed, "%CHUDAN", RecordEnding::Suspended},
      {RecordEnding::DefaultWin, nullptr, RecordEnding::None},
      {RecordEnding::DefaultLoss, nullptr, RecordEnding::None},
      {RecordEnding::WinDeclared, "%KACHI", RecordEnding::EnteringKing},
      {RecordEnding::TimeOut, "%TIME_UP", RecordEnding::TimeUp},
  };
  GAME_RECORD base = Read(RecordKind::Kif, "手合割：平手\n   1 ７六歩(77)\n   2 ３四歩(33)\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(EndingKifWord(c.ending));
    GAME_RECORD r = base;
    r.main.ending = c.ending;
    r.main.endingComments = {"終局"};
    for (RecordKind kind : {RecordKind::Kif, RecordKind::Ki2}) {
      GAME_RECORD back = Read(kind, Write(kind, r));
      EXPECT_EQ(back.main.ending, c.ending);
      EXPECT_EQ(back.main.endingComments, r.main.endingComments);
    }
    RECORD_LOSS loss;
    std::string csa = Write(RecordKind::Csa, r, &loss);
    EXPECT_EQ(loss.ending, c.csa == nullptr);
    if (c.csa) {
      EXPECT_NE(csa.find(std::string("\n") + c.csa + "\n'*終局\n"), std::string::npos) << csa;
    }
    EXPECT_EQ(Read(RecordKind::Csa, csa).main.ending, c.csaBack);
  }
  // The CSA endings that KIF has no word of its own for.
  const struct {
    const char* csa;
    const char* kif;
  } only[] = {{"%ILLEGAL_MOVE", "反則負け"}, {"%HIKIWAKE", "持将棋"}, {"%MATTA", "中断"}};
  for (const auto& o : only) {
    GAME_RECORD r = Read(RecordKind::Csa, std::string("PI\n+\n+7776FU\n") + o.csa + "\n");
    EXPECT_STREQ(EndingKifWord(r.main.ending), o.kif);
    EXPECT_NE(Write(RecordKind::Csa, r).find(std::string("\n") + o.csa + "\n"), std::string::npos);
  }
}

// A handicap start, and a diagram from the middle of a game with its move number, through
// every format that can carry them.
TEST(RecordModel, HandicapAndDiagramStartsRoundTrip) {
  GAME_RECORD handicap = Read(RecordKind::Kif,
                              "手合割：香落ち\n上手：上手の人\n下手：下手の人\n"
                              "   1 ３四歩(33)\n   2 ７六歩(77)\n   3 ８八角成(22)\n");
  EXPECT_EQ(handicap.start.handicap, "香落ち");
  EXPECT_EQ(handicap.start.player, 1);
  GAME_RECORD diagram =
      Read(RecordKind::Kif,
           "後手の持駒：金　\n  ９ ８ ７ ６ ５ ４ ３ ２ １\n+---------------------------+\n"
           "| ・ ・ ・ ・v玉 ・ ・ ・ ・|一\n| ・ ・ ・ ・ ・ ・ ・ ・ ・|二\n"
           "| ・ ・ ・ ・ 金 ・ ・ ・ ・|三\n| ・ ・ ・ ・ ・ ・ ・ ・ ・|四\n"
           "| ・ ・ ・ ・ ・ ・ ・ ・ ・|五\n| ・ ・ ・ ・ ・ ・ ・ ・ ・|六\n"
           "| ・ ・ ・ ・ ・ ・ ・ ・ ・|七\n| ・ ・ ・ ・ ・ ・ ・ ・ ・|八\n"
           "| ・ ・ ・ ・ 玉 ・ ・ ・ ・|九\n+---------------------------+\n"
           "先手の持駒：なし\n後手番\n手数＝40\n  41 ４一玉(51)\n  42 ５二金(53)\n");
  EXPECT_EQ(diagram.start.moveNumber, 41);
  EXPECT_EQ(diagram.start.player, 1);
  for (RecordKind kind : {RecordKind::Kif, RecordKind::Ki2, RecordKind::Csa, RecordKind::Usi}) {
    for (const GAME_RECORD* r : {&handicap, &diagram}) {
      std::string text = Write(kind, *r);
      SCOPED_TRACE(text);
      int flags = kind == RecordKind::Csa ? 0 : WITH_NUMBER;
      if (kind != RecordKind::Usi) flags |= WITH_TEXT;
      EXPECT_EQ(Dump(Read(kind, text), flags), Dump(*r, flags));
    }
  }
  EXPECT_NE(Write(RecordKind::Usi, diagram)
                .find("position sfen 4k4/9/4G4/9/9/9/9/9/4K4 w g 41 moves 5a4a 5c5b"),
            std::string::npos);
  EXPECT_NE(
      Write(RecordKind::Kif, handicap).find("手合割：香落ち\n上手：上手の人\n下手：下手の人\n"),
      std::string::npos);
}

}  // namespace
