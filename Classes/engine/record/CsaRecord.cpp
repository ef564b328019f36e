// CSA text: the reader of whole files (hostile input: every statement is checked before it
// changes anything) and the writer.

#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/record/GameGlobals.h"
#include "engine/record/GameRecord.h"
#include "engine/record/KifuGame.h"
#include "engine/record/RecordFormats.h"

namespace {

// One row of a table searched both ways: the reader looks up the token, the writer the ending.
// Where a token appears twice the reader also takes the first row, so "%TIME_UP" reads back as
// TimeUp even if TimeOut was written.
struct CSA_ENDING {
  const char* token;
  RecordEnding ending;
};
// The first entry of an ending is the one the writer uses.
const CSA_ENDING kEndings[] = {
    {"%TORYO", RecordEnding::Resign},
    {"%CHUDAN", RecordEnding::Suspended},
    {"%SENNICHITE", RecordEnding::Repetition},
    {"%TSUMI", RecordEnding::Mate},
    {"%JISHOGI", RecordEnding::Impasse},
    {"%TIME_UP", RecordEnding::TimeUp},
    {"%ILLEGAL_MOVE", RecordEnding::IllegalMove},
    {"%KACHI", RecordEnding::EnteringKing},
    {"%FUZUMI", RecordEnding::NoMate},
    {"%HIKIWAKE", RecordEnding::Draw},
    {"%MATTA", RecordEnding::Matta},
    {"%KACHI", RecordEnding::WinDeclared},
    {"%TIME_UP", RecordEnding::TimeOut},
    {"%CHUDAN", RecordEnding::Sealed},
};

// CSA information keywords and the KIF headers that say the same.
const char* const kInfoKeys[][2] = {
    {"$EVENT", "棋戦"},        {"$SITE", "場所"},           {"$START_TIME", "開始日時"},
    {"$END_TIME", "終了日時"}, {"$TIME_LIMIT", "持ち時間"}, {"$OPENING", "戦型"},
};

int Digit(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }

// A CSA square "77" (file, rank) as a square code; 0 for "00"; -1 for anything else.
int CsaSquare(std::string_view s) {
  // Needs at least two characters, which the callers check beforehand. "77" is converted, "00"
  // gives 0 for the hand, and a single zero as in "70" gives -1.
  int file = Digit(s[0]), rank = Digit(s[1]);
  if (file < 0 || rank < 0) return -1;
  if (file == 0 && rank == 0) return 0;
  if (file == 0 || rank == 0) return -1;
  return CKifu::CSAPos2DataPos(file * 10 + rank);
}

// Maps a square code, rank + 1 in the high four bits and 10 - file in the low four, to a cell from
// 0 to 80. File 9 of rank 1 is 0x21 and gives 0; file 1 of rank 9 is 0xA9 and gives 80.
int SetupIndex(int sq) { return ((sq >> 4) - 2) * 9 + (sq & 0x0F) - 1; }

// The copy into a string gives the converter a terminated text, which a view into the line lacks.
// Callers treat 0 as an unknown name.
int CsaName(std::string_view two) { return CKifu::GetCSAName2DataType(std::string(two).c_str()); }

// Reads one game line by line. Position lines only fill the setup array; the first move or ending
// calls Fix, which hands the setup to the builder, and from then on the builder checks and plays
// the moves. Record has to stay declared before builder and setup, whose initialisers use it.
struct CsaReader {
  CsaReader(GAME_RECORD* r, KIFU_ERROR* e) : record(r), error(e) {}
  GAME_RECORD* record;
  KIFU_ERROR* error;
  int line = 0;
  RecordBuilder builder{record};
  int* setup = record->start.setup;
  bool positionStarted = false;  // a P line has been read
  bool rowsSeen[10] = {};
  bool namesSeen[2] = {};
  bool ended = false;
  bool stopped = false;  // "/": the next game of the file begins

  // Returns 0, the failure value of the readers, so that a check can report and leave in one
  // statement.
  int Fail(const std::string& why) {
    *error = KIFU_ERROR{line, why};
    return 0;
  }

  // Fixes the start position once; later calls return at once. It runs as late as possible because
  // rows, hands and the side to move may come on separate lines.
  int Fix() {
    if (builder.Begun()) return 1;
    bool anyRow = false;
    for (int r = 1; r <= 9; ++r) anyRow = anyRow || rowsSeen[r];
    // Rows come all nine or not at all: a position given by PI or by piece groups alone has none
    // and passes.
    if (anyRow) {
      for (int r = 1; r <= 9; ++r) {
        if (!rowsSeen[r]) return Fail("the board lacks row P" + std::to_string(r));
      }
    }
    const char* handicap = HandicapOfSetup(setup, record->start.player);
    record->start.handicap = handicap ? handicap : "";
    KIFU_ERROR e;
    if (!builder.Begin(&e, line)) return Fail(e.reason);
    return 1;
  }

  // The first hand line of a position without rows or PI starts from an empty board and empty
  // hands; after either of those, or an earlier hand line, what was placed is kept.
  void ClearForBoard() {
    if (!positionStarted) {
      std::memset(setup, 0, SETUP_SIZE * sizeof(int));
      positionStarted = true;
    }
  }

  // Starts from the even game and takes off the listed pieces: "PI82HI22KA" removes the rook on 82
  // and the bishop on 22.
  int ReadPI(std::string_view s) {
    if (positionStarted) return Fail("a second start position");
    // The call gets a copy, so the side to move in the record stays as the file gave it.
    int player = record->start.player;
    HandicapSetup("平手", setup, &player);
    positionStarted = true;
    s.remove_prefix(2);
    while (!s.empty()) {
      if (s.size() < 4) return Fail("cut piece group in PI");
      int sq = CsaSquare(s);
      int name = CsaName(s.substr(2, 2));
      if (sq <= 0 || name == 0) return Fail("unreadable piece group in PI");
      int& cell = setup[SetupIndex(sq)];
      // Only the kind and promotion are compared, not the owner. A square listed twice fails here,
      // since the first group emptied it.
      if ((cell & 0x1F) != name) return Fail("PI removes a piece that is not there");
      cell = 0;
      s.remove_prefix(4);
    }
    return 1;
  }

  // "P1-KY-KE-GI-KI-OU-KI-GI-KE-KY", "P2 * -HI *  *  * ...": nine cells of " * " or a sign
  // and a piece, whatever the spacing between them.
  int ReadRow(std::string_view s) {
    int rank = s[1] - '0';
    std::string row = "row P" + std::to_string(rank);
    if (rowsSeen[rank]) return Fail(row + " given twice");
    // Row 1 clears the 81 board cells but not the hand counts behind them, so it has to come
    // before the other rows.
    if (rank == 1) {
      std::memset(setup, 0, 81 * sizeof(int));
      positionStarted = true;
    } else if (!rowsSeen[1]) {
      return Fail(row + " before row P1");
    }
    rowsSeen[rank] = true;
    s.remove_prefix(2);
    // Cells run from file 9 down to file 1. File reaches 0 after nine of them, which is how a
    // tenth cell and a missing one are both noticed.
    int file = 9;
    size_t i = 0;
    while (i < s.size()) {
      char c = s[i];
      if (c == ' ' || c == '\t') {
        ++i;
        continue;
      }
      if (file < 1) return Fail(row + " has more than nine squares");
      int sq = ((rank + 1) << 4) | (10 - file);
      if (c == '*') {
        setup[SetupIndex(sq)] = 0;
        ++i;
      } else if (c == '+' || c == '-') {
        if (i + 3 > s.size()) return Fail("cut piece in " + row);
        int name = CsaName(s.substr(i + 1, 2));
        if (name == 0 || name == 0x15) return Fail("unknown piece name in " + row);
        setup[SetupIndex(sq)] = name | (c == '-' ? UPPER_BIT : 0);
        i += 3;
      } else {
        return Fail("unreadable square in " + row);
      }
      --file;
    }
    if (file > 0) return Fail(row + " has fewer than nine squares");
    return 1;
  }

  // Reads groups of four characters, a square and a piece, for the side of the sign: "P+27FU"
  // places a pawn on the board, while "P+00FU" adds one to the hand.
  int ReadHandLine(std::string_view s) {
    ClearForBoard();
    int owner = s[1] == '-' ? 1 : 0;
    s.remove_prefix(2);
    while (!s.empty()) {
      if (s.size() < 4) return Fail("cut piece group");
      int sq = CsaSquare(s);
      std::string name2(s.substr(2, 2));
      s.remove_prefix(4);
      if (sq < 0) return Fail("unreadable square in a piece group");
      // Has to come before the name lookup, since AL is not a piece.
      if (sq == 0 && name2 == "AL") {
        // Every piece not yet placed goes to this hand (mate problems use it).
        static const int kMax[9] = {0, 18, 4, 4, 4, 4, 2, 2, 0};
        int used[9] = {};
        // The mask drops owner and promotion, so a promoted pawn counts as a pawn. With one pawn
        // on the board and two in the hands, 18 - 3 = 15 go to this hand. Kings are left out.
        for (int i = 0; i < 81; ++i) used[setup[i] & 0x0F] += setup[i] != 0;
        for (int k = 1; k <= 7; ++k) used[k] += setup[81 + k - 1] + setup[89 + k - 1];
        for (int k = 1; k <= 7; ++k) {
          if (used[k] < kMax[k]) setup[81 + owner * 8 + k - 1] += kMax[k] - used[k];
        }
        continue;
      }
      int name = CsaName(name2);
      if (name == 0 || name == 0x15) return Fail("unknown piece name " + name2);
      if (sq == 0) {
        if (name & NARI_BIT) return Fail("a promoted piece in hand");
        if (name == OU) return Fail("a king in hand");
        // The hands follow the 81 squares, eight cells for each side, so the second side's pawns
        // are at 89.
        int& n = setup[81 + owner * 8 + name - 1];
        if (n >= 18) return Fail("too many pieces in hand");
        ++n;
      } else {
        setup[SetupIndex(sq)] = name | (owner ? UPPER_BIT : 0);
      }
    }
    return 1;
  }

  // Reads "+7776FU": sign, origin, target and the piece as it stands after the move. Anything
  // behind the seventh character must begin with a comma and is read as further statements, such
  // as the time in "+7776FU,T12".
  int ReadMove(std::string_view s) {
    if (!Fix()) return 0;
    if (s.size() < 7) return Fail("cut move");
    int mover = s[0] == '-' ? 1 : 0;
    // The sign is redundant with the turn order, so a mismatch shows a missing or doubled move.
    if (mover != builder.Mover()) {
      return Fail("move " + std::to_string(builder.NextNumber()) +
                  ": a move by the side not to move");
    }
    int from = CsaSquare(s.substr(1, 2));
    int to = CsaSquare(s.substr(3, 2));
    std::string name2(s.substr(5, 2));
    int name = CsaName(name2);
    if (from < 0 || to <= 0) return Fail("unreadable square in move");
    if (name == 0 || name == 0x15) return Fail("unknown piece name " + name2);
    std::string_view text = s.substr(0, 7);
    std::string_view rest = s.substr(7);
    int promote = 0;
    if (from == 0) {
      if (name & NARI_BIT) return Fail("a promoted piece cannot be dropped");
    } else if (!builder.HoldsFoul()) {
      int code = builder.Board()->ban[from];
      if (code == 0) return Fail("no piece on the origin square");
      int now = code & 0x1F;
      // The name is the piece after the move, so promotion has to be worked out. For "+8822UM", a
      // plain bishop on 88 means it promotes now; a piece already promoted equals the name and
      // promote stays 0.
      if ((now | NARI_BIT) == name && !(now & NARI_BIT)) {
        promote = 1;
      } else if (now != name) {
        return Fail("the piece on the origin square is not a " + name2);
      }
    }
    KIFU_ERROR e;
    if (!builder.Play(from, from == 0 ? name : 0, to, promote, -1, line, text, &e)) {
      *error = e;
      return 0;
    }
    if (!rest.empty()) {
      if (rest[0] != ',') return Fail("unexpected text after the move");
      return ReadStatements(rest.substr(1));
    }
    return 1;
  }

  int ReadTime(std::string_view s) {
    s.remove_prefix(1);
    int v = 0, n = 0;
    // Seven digits at most keep the value at 9999999, well inside an int; whatever follows them is
    // ignored.
    while (!s.empty() && Digit(s[0]) >= 0 && n < 7) {
      v = v * 10 + Digit(s[0]);
      s.remove_prefix(1);
      ++n;
    }
    if (n > 0) builder.SetLastSeconds(v);  // a bare "T" says nothing; fractions are dropped
    return 1;
  }

  // Only the first ending counts. An unknown token still closes the game but records no ending.
  // Fix runs first because a game may end without a move.
  int ReadEnding(std::string_view s) {
    if (!Fix()) return 0;
    if (ended) return 1;
    ended = true;
    RecordEnding ending = RecordEnding::None;
    if (s == "%+ILLEGAL_ACTION" || s == "%-ILLEGAL_ACTION") {
      // The sign names the side that fouled, while the record tells it from the side to move:
      // "%-ILLEGAL_ACTION" is FoulLoss when the second side is to move and FoulWin otherwise.
      int fouler = s[1] == '-' ? 1 : 0;
      ending = fouler == builder.Player() ? RecordEnding::FoulLoss : RecordEnding::FoulWin;
    }
    for (const CSA_ENDING& e : kEndings) {
      if (ending == RecordEnding::None && s == e.token) ending = e.ending;
    }
    if (ending != RecordEnding::None) builder.End(ending, -1);
    return 1;
  }

  int ReadStatements(std::string_view s) {
    while (!s.empty()) {
      size_t comma = s.find(',');
      if (!ReadStatement(s.substr(0, comma))) return 0;
      if (comma == std::string_view::npos) break;
      s.remove_prefix(comma + 1);
    }
    return 1;
  }

  int ReadStatement(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    if (s.empty()) return 1;
    if (ended && s[0] != '%') return 1;  // nothing after the game's ending belongs to it
    bool positionLine = s[0] == 'P' || ((s[0] == '+' || s[0] == '-') && s.size() == 1);
    // The builder already plays on its own start position by then, so a later change to the setup
    // would contradict the moves.
    if (positionLine && builder.Begun()) return Fail("a position line after the moves began");
    if (StartsWith(s, "PI")) return ReadPI(s);
    if (s.size() >= 2 && s[0] == 'P' && s[1] >= '1' && s[1] <= '9') return ReadRow(s);
    if (StartsWith(s, "P+") || StartsWith(s, "P-")) return ReadHandLine(s);
    // A lone sign sets the side to move, so it must be told apart by length before the move test
    // below.
    if ((s[0] == '+' || s[0] == '-') && s.size() == 1) {
      record->start.player = s[0] == '-' ? 1 : 0;
      return 1;
    }
    if (s[0] == '+' || s[0] == '-') return ReadMove(s);
    if (s[0] == 'T') return ReadTime(s);
    if (s[0] == '%') return ReadEnding(s);
    return 1;  // V2.2, V3.0 and anything else unknown
  }

  // A comment line: "'*" is a comment of the game; "'KEY：value" before the game is a header
  // that CSA has no keyword for; other remarks say nothing about the game.
  void ReadRemark(std::string_view s) {
    if (StartsWith(s, "'*")) {
      builder.Comment(s.substr(2));
      return;
    }
    size_t colon = s.find("：");
    // The quote mark is at index 0, so a colon at index 1 would mean an empty key.
    if (builder.Begun() || colon == std::string_view::npos || colon < 2) return;
    std::string_view key = s.substr(1, colon - 1);
    if (key.find(' ') != std::string_view::npos || key.find('=') != std::string_view::npos) return;
    // The players have their own statements; a remark does not name them again.
    if (key == "先手" || key == "後手" || key == "下手" || key == "上手") return;
    // The full-width colon takes three bytes in UTF-8.
    record->headers.push_back(RECORD_HEADER{std::string(key), std::string(s.substr(colon + 3))});
  }

  // N+, N- and $ lines are taken whole: a name may hold a comma.
  bool ReadInformation(std::string_view s) {
    if (StartsWith(s, "N+") || StartsWith(s, "N-")) {
      int p = s[1] == '-' ? 1 : 0;
      // The first name of each side wins; a repeated line is still consumed.
      if (!namesSeen[p]) {
        record->headers.push_back(RECORD_HEADER{p ? "後手" : "先手", std::string(s.substr(2))});
      }
      namesSeen[p] = true;
      return true;
    }
    if (s[0] != '$') return false;
    size_t colon = s.find(':');
    std::string key(s.substr(0, colon));
    std::string value(colon == std::string_view::npos ? "" : s.substr(colon + 1));
    // A keyword without a KIF header keeps its "$" form, which the writer recognises and puts out
    // again as it was.
    for (auto& k : kInfoKeys) {
      if (key == k[0]) key = k[1];
    }
    record->headers.push_back(RECORD_HEADER{key, value});
    return true;
  }

  // The order of the tests matters. Remarks come before the length limit, so a long comment is
  // accepted, and before the test for the ending, so comments after it are kept. Information lines
  // count only until the start position is fixed.
  int ReadLine(std::string_view s) {
    if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
    if (s.empty()) return 1;
    if (s[0] == '\'') {
      ReadRemark(s);
      return 1;
    }
    if (s.size() > KIFU_LINE_MAX) {
      return Fail("line longer than " + std::to_string(KIFU_LINE_MAX) + " characters");
    }
    if (s == "/") {
      stopped = true;
      return 1;
    }
    if (ended && s[0] != '%') return 1;
    if (!builder.Begun() && ReadInformation(s)) return 1;
    // Hand lines are the one place where a comma is part of nothing; elsewhere it separates.
    return (s.size() >= 2 && s[0] == 'P') ? ReadStatement(s) : ReadStatements(s);
  }
};

// The CSA text of a position: the board rows, the hands and the side to move.
void AppendPosition(std::string* out, const RECORD_START& start) {
  std::unique_ptr<SyoBan> b(NewScratchBoard());
  unsigned char ban[256];
  std::memset(ban, 0xFF, sizeof ban);
  if (b->SetSituation(start.setup)) std::memcpy(ban, b->ban, sizeof ban);
  int saved = g_Sente;
  // PrintBan runs with the global set to this record's side; the old value is put back for the
  // game in progress.
  g_Sente = start.player;
  out->append(CKifu::PrintBan(ban));
  g_Sente = saved;
}

// A line break inside a value would otherwise start a new statement in the file.
std::string OneLine(const std::string& s) {
  std::string out = s;
  for (char& c : out) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return out;
}

}  // namespace

// Builds the game in a local record and moves it out only after everything succeeded, so on
// failure the caller's record is unchanged. Of a file with several games, only the first is read.
int ReadCsaRecord(const std::string& text, GAME_RECORD* record, KIFU_ERROR* error) {
  GAME_RECORD r;
  KIFU_ERROR e;
  {
    CsaReader reader(&r, &e);
    for (const RECORD_LINE& l : SplitRecordLines(text)) {
      reader.line = l.number;
      if (!reader.ReadLine(l.text)) {
        if (error) *error = e;
        return 0;
      }
      if (reader.stopped) break;
    }
    // Errors found at the end belong to no single line, hence 0. Fix is needed here for a file
    // that has a position but neither move nor ending.
    reader.line = 0;
    if (!reader.Fix() || !reader.builder.Finish(&e)) {
      if (error) *error = e;
      return 0;
    }
  }
  *record = std::move(r);
  return 1;
}

// Replaces the text with the main line only. What the format does not take, such as variations, is
// counted in the loss, which may be null.
void WriteCsaRecord(const GAME_RECORD& record, std::string* text, RECORD_LOSS* loss) {
  RECORD_LOSS lost;
  std::string& out = *text;
  out = "'CSA encoding=UTF-8\nV3.0\n";
  for (const RECORD_HEADER& h : record.headers) {
    std::string value = OneLine(h.value);
    if (h.key == "先手" || h.key == "下手") {
      out += "N+" + value + "\n";
    } else if (h.key == "後手" || h.key == "上手") {
      out += "N-" + value + "\n";
    } else {
      const char* keyword = nullptr;
      for (auto& k : kInfoKeys) {
        if (h.key == k[1]) keyword = k[0];
      }
      if (keyword) {
        out += std::string(keyword) + ":" + value + "\n";
      } else if (!h.key.empty() && h.key[0] == '$') {
        out += OneLine(h.key) + ":" + value + "\n";
      } else {
        // Written as a remark, which ReadRemark turns back into a header if the key has no space
        // or equals sign.
        out += "'" + OneLine(h.key) + "：" + value + "\n";
      }
    }
  }
  AppendPosition(&out, record.start);
  if (record.start.moveNumber > 1) lost.moveNumber = true;
  for (const std::string& c : record.comments) out += "'*" + OneLine(c) + "\n";
  char buf[KIFU_MOVE_TEXT_MAX];
  const RECORD_BRANCH& main = record.main;
  for (const RECORD_MOVE& m : main.moves) {
    CKifu::MoveTe2CsaKifuStr(m.move, buf, -1);
    out += buf;
    out += "\n";
    if (m.seconds >= 0) out += "T" + std::to_string(m.seconds) + "\n";
    for (const std::string& c : m.comments) out += "'*" + OneLine(c) + "\n";
    // Counts the branch itself plus those nested in it.
    for (const RECORD_BRANCH& v : m.variations) lost.variations += 1 + CountVariations(v);
  }
  for (const RECORD_BRANCH& v : record.main.endingVariations)
    lost.variations += 1 + CountVariations(v);
  // The reader skips a time after the ending, so it is reported as lost rather than written.
  if (main.endingSeconds >= 0) ++lost.times;
  int toMove = PlayerAfter(record.start, main.moves.size());
  if (main.ending == RecordEnding::FoulWin || main.ending == RecordEnding::FoulLoss) {
    // Mirrors ReadEnding: with the second side to move, FoulWin means the first side fouled and
    // gives "%+ILLEGAL_ACTION".
    int fouler = main.ending == RecordEnding::FoulLoss ? toMove : !toMove;
    out += fouler ? "%-ILLEGAL_ACTION\n" : "%+ILLEGAL_ACTION\n";
  } else if (main.ending != RecordEnding::None) {
    const char* token = nullptr;
    for (const CSA_ENDING& e : kEndings) {
      if (!token && e.ending == main.ending) token = e.token;
    }
    if (main.ending == RecordEnding::DefaultWin || main.ending == RecordEnding::DefaultLoss) {
      token = nullptr;
    }
    if (token) {
      out += std::string(token) + "\n";
    } else {
      lost.ending = true;
    }
  }
  for (const std::string& c : main.endingComments) out += "'*" + OneLine(c) + "\n";
  if (loss) *loss = lost;
}

// The game is filled only after the whole text was read without error.
int ReadCsaText(const std::string& text, KIFU_GAME* game, KIFU_ERROR* error) {
  GAME_RECORD r;
  if (!ReadCsaRecord(text, &r, error)) return 0;
  RecordMainLine(r, game);
  return 1;
}

// The loss report is dropped, so callers who need it use WriteCsaRecord.
void WriteCsaText(const KIFU_GAME& game, std::string* text) {
  GAME_RECORD r;
  RecordFromGame(game, &r);
  WriteCsaRecord(r, text, nullptr);
}
