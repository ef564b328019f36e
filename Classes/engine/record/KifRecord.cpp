// KIF and KI2 text as common GUIs write it: headers, a handicap name or a board diagram, the
// move section (KIF: one numbered move per line with its origin and time; KI2: moves without
// origin, several to a line), comments, endings and variations. Both share everything but the
// move lines, so one reader takes either; every move is checked on the board.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/record/GameRecord.h"
#include "engine/record/Ki2Move.h"
#include "engine/record/KifMoveLine.h"
#include "engine/record/KifuGame.h"
#include "engine/record/RecordFormats.h"

namespace {

// Board cells run as printed: file 9 to 1 within a rank, ranks top to bottom. File 9 rank 1 gives
// 0, file 1 rank 1 gives 8 and file 1 rank 9 gives 80.
int SetupIndexOf(int file, int rank) { return (rank - 1) * 9 + (10 - file) - 1; }

// Order matters because the first match wins: "十八" has to be tried before "十", or 歩十八 would read
// as ten pawns with a stray "八" left over. Entries pair by index with kKanjiValues.
const char* const kKanjiNumbers[] = {"十八", "十七", "十六", "十五", "十四", "十三",
                                     "十二", "十一", "十",   "九",   "八",   "七",
                                     "六",   "五",   "四",   "三",   "二",   "一"};
const int kKanjiValues[] = {18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};

// "飛　角　金二　歩十八" or "なし".
bool ReadHand(std::string_view s, int counts[8], std::string* why) {
  // Counts are cleared before anything is read, so a second hand line for the same side replaces
  // the first instead of adding to it.
  for (int k = 0; k < 8; ++k) counts[k] = 0;
  s = TrimRecordSpace(s);
  if (s.empty() || s == "なし") return true;
  while (!s.empty()) {
    size_t n = 0;
    int code = ReadKifPieceName(s, &n);
    if (!code) {
      *why = "unknown piece name in hand";
      return false;
    }
    if (code & NARI_BIT) {
      *why = "a promoted piece in hand";
      return false;
    }
    if (code == OU) {
      *why = "a king in hand";
      return false;
    }
    s.remove_prefix(n);
    // A piece name without a number means one piece.
    int count = 1;
    for (size_t i = 0; i < sizeof kKanjiValues / sizeof kKanjiValues[0]; ++i) {
      if (StartsWith(s, kKanjiNumbers[i])) {
        count = kKanjiValues[i];
        s.remove_prefix(std::strlen(kKanjiNumbers[i]));
        break;
      }
    }
    // Piece codes start at 1 and slots at 0, so 歩 (1) lands in slot 0 and 飛 (7) in slot 6. The
    // king was refused above, which leaves slot 7 at zero. A kind named twice adds up.
    counts[code - 1] += count;
    s = TrimRecordSpace(s);
    if (!s.empty() && s[0] == ',') s = TrimRecordSpace(s.substr(1));
  }
  return true;
}

// "|v香v桂v銀v金v玉v金v銀v桂v香|一": 9 cells of a side mark (' ' or 'v') and a piece or "・".
bool ReadBoardRow(std::string_view s, int rank, int* setup, std::string* why) {
  if (s.empty() || s[0] != '|') {
    *why = "board row does not start with '|'";
    return false;
  }
  s.remove_prefix(1);
  for (int file = 9; file >= 1; --file) {
    if (s.empty()) {
      *why = "board row has fewer than nine squares";
      return false;
    }
    char side = s[0];
    if (side != ' ' && side != 'v' && side != '^') {
      *why = "unreadable square in a board row";
      return false;
    }
    s.remove_prefix(1);
    // Cells are written straight into the caller's setup, so a row that fails halfway leaves its
    // earlier squares filled in.
    int& cell = setup[SetupIndexOf(file, rank)];
    if (StartsWith(s, "・")) {
      s.remove_prefix(3);
      cell = 0;
      continue;
    }
    size_t n = 0;
    int code = ReadKifPieceName(s, &n);
    if (!code) {
      *why = "unknown piece in a board row";
      return false;
    }
    s.remove_prefix(n);
    // Only 'v' sets the owner bit; ' ' and '^' both mean player 0.
    cell = code | (side == 'v' ? UPPER_BIT : 0);
  }
  // Nothing after the closing '|' is read. The rank label there is ignored, and the row's rank
  // comes from the caller's count of rows.
  if (s.empty() || s[0] != '|') {
    *why = "board row has more than nine squares";
    return false;
  }
  return true;
}

// A decimal number at the start of `s` (ASCII or full-width digits); -1 when none.
int ReadCount(std::string_view* s) {
  int v = 0, digits = 0;
  for (;;) {
    size_t n = 0;
    int d = -1;
    if (!s->empty() && s->front() >= '0' && s->front() <= '9') {
      d = s->front() - '0';
      n = 1;
    } else if (s->size() >= 3 && (*s)[0] == '\xEF' && (*s)[1] == '\xBC' && (*s)[2] >= '\x90' &&
               (*s)[2] <= '\x99') {
      d = (*s)[2] - '\x90';
      n = 3;
    }
    // Six digits at most keep the value at 999999 or below, far from overflow. A seventh digit
    // stays in `s`, where the caller sees it in place of the text it expects.
    if (d < 0 || digits == 6) break;
    v = v * 10 + d;
    ++digits;
    s->remove_prefix(n);
  }
  return digits ? v : -1;
}

// First index: 1 for a handicap game, 0 otherwise. Second index: the player.
const char* const kSideNames[2][2] = {{"先手", "後手"}, {"下手", "上手"}};

// "まで64手で先手の勝ち", "まで9手で詰み", "まで80手で千日手": the ending of a KI2 line.
RecordEnding ReadSummary(std::string_view s) {
  // The caller must have checked the まで prefix. For "まで64手で先手の勝ち", the count takes 64, then 手 and
  // で go, and the remaining "先手の勝ち" matches a side name exactly.
  s.remove_prefix(std::strlen("まで"));
  if (ReadCount(&s) < 0 || !StartsWith(s, "手")) return RecordEnding::None;
  s.remove_prefix(3);
  if (StartsWith(s, "で")) s.remove_prefix(3);
  s = TrimRecordSpace(s);
  for (auto& names : kSideNames) {
    for (const char* name : names) {
      if (s == std::string(name) + "の勝ち") return RecordEnding::Resign;
    }
  }
  // An ending word may stand behind other text, so each position is tried. Stepping by whole
  // characters keeps a match from starting inside a multi-byte one.
  for (size_t i = 0; i < s.size(); i += Utf8CharLength(s.substr(i))) {
    size_t n = 0;
    RecordEnding e = EndingAtStart(s.substr(i), &n);
    if (e != RecordEnding::None) return e;
  }
  return RecordEnding::None;
}

// Reads a record in one pass, a line at a time. Header lines only collect what they say; the first
// move, ending or variation, or else the end of the text, calls Fix, which turns that into the
// start position and begins the builder. From then on moves go to the builder. The reading methods
// return 0 once `error` is filled, and the caller must stop there.
struct KifReader {
  KifReader(GAME_RECORD* r, KIFU_ERROR* e, bool main) : record(r), error(e), mainOnly(main) {}
  GAME_RECORD* record;
  KIFU_ERROR* error;
  bool mainOnly;  // the book wants the main line and nothing else
  // The caller sets this before each ReadLine; Fail and the builder calls report it.
  int line = 0;
  // Has to stay below `record`, since members are initialised in the order they are declared and
  // this one uses it.
  RecordBuilder builder{record};
  bool diagram = false;
  // Counts on to 10: from 1 to 9 it is also the rank of the row about to be read, and 10 means all
  // nine are in and the closing border must follow.
  int diagramRows = -1;  // -1: no diagram yet; 0: header read, border expected; 1-9 rows read
  bool diagramDone = false;
  // Kept apart from the setup until Fix, because hand lines can stand before or after the diagram,
  // and loading a handicap setup would otherwise overwrite them.
  int hands[2][8] = {};
  bool handSeen[2] = {};
  int sideLine = -1;     // 先手番/後手番
  std::string handicap;  // the 手合割 value
  int handicapLine = 0;
  bool stopped = false;  // the main line is complete and only it was wanted

  int Fail(const std::string& why) {
    *error = KIFU_ERROR{line, why};
    return 0;
  }
  int Fail(const KIFU_ERROR& e) {
    *error = e;
    return 0;
  }

  // Where the start stands among the headers: at the diagram when there is one, else at the
  // 手合割 line.
  bool diagramMarked = false;
  // `startAt` is an index into the headers: the start belongs before the header stored next. A
  // diagram or hand line overrides a mark left by 手合割, and after that the mark no longer moves.
  void MarkStart(bool forDiagram) {
    if (diagramMarked) return;
    if (forDiagram || record->startAt < 0)
      record->startAt = static_cast<int>(record->headers.size());
    diagramMarked = forDiagram;
  }

  // Has effect once; when the builder has begun it returns at once, so each path that needs a
  // position can call it freely.
  int Fix() {
    if (builder.Begun()) return 1;
    if (diagramRows >= 0 && !diagramDone) return Fail("the board diagram is cut short");
    RECORD_START& start = record->start;
    if (diagram) {
      // A diagram outranks a 手合割 name, so the name is dropped and the position stands on its own.
      start.handicap.clear();
      for (int p = 0; p < 2; ++p) {
        // Hands follow the 81 squares, eight slots a player: 81-88 for player 0, 89-96 for player
        // 1. A 飛 held by player 1 is slot 81 + 8 + 6 = 95. A side with no hand line gets zeros.
        for (int k = 0; k < 8; ++k) start.setup[81 + p * 8 + k] = hands[p][k];
      }
      start.player = sideLine >= 0 ? sideLine : 0;
    } else {
      std::string name = handicap.empty() ? "平手" : handicap;
      if (!HandicapSetup(name, start.setup, &start.player)) {
        // The fault is found only now, perhaps many lines later, so the report is pointed back at
        // the 手合割 line.
        line = handicapLine;
        return Fail("unknown handicap " + name + " and no board diagram");
      }
      start.handicap = name;
      // Hand lines without a diagram replace both hands of the named setup, including that of a
      // side not mentioned. The name may then no longer describe the position, so it is cleared;
      // the same goes for a different side to move below.
      if (handSeen[0] || handSeen[1]) {
        for (int p = 0; p < 2; ++p) {
          for (int k = 0; k < 8; ++k) start.setup[81 + p * 8 + k] = hands[p][k];
        }
        start.handicap.clear();
      }
      if (sideLine >= 0 && sideLine != start.player) {
        start.player = sideLine;
        start.handicap.clear();
      }
    }
    KIFU_ERROR e;
    if (!builder.Begin(&e, line)) return Fail(KIFU_ERROR{line, e.reason});
    return 1;
  }

  int ReadMove(const KIF_MOVE_TEXT& t, std::string_view text) {
    // A diagram from the middle of a game takes its number from the first move, so "45 ..." starts
    // the count at 45. This must come before Fix, which hands the start to the builder. A 1 leaves
    // a 手数＝ value alone.
    if (!builder.Begun() && diagram && t.number > 1) record->start.moveNumber = t.number;
    if (!Fix()) return 0;
    int expected = builder.NextNumber();
    // Numbers must follow on exactly, which catches lost or repeated lines.
    if (t.number != expected) {
      return Fail("move number " + std::to_string(t.number) + " where " + std::to_string(expected) +
                  " was expected");
    }
    int to;
    if (t.same) {
      if (!builder.LastTo()) return Fail("同 with no previous move");
      to = builder.LastTo();
    } else {
      // Board squares keep rank + 1 in the high four bits and 10 - file in the low four: ７六
      // becomes 0x70 | 3 = 0x73.
      to = ((t.toRank + 1) << 4) | (10 - t.toFile);
    }
    int from = 0, dropKind = 0;
    // The lexer also sets `drop` when a move has no origin, so a board move that lacks one is
    // taken as a drop here.
    if (t.drop && !t.fromFile) {
      if (t.piece & NARI_BIT) return Fail("a promoted piece cannot be dropped");
      if (t.piece == OU) return Fail("a king cannot be dropped");
      if (t.promote) return Fail("a drop cannot promote");
      dropKind = t.piece;
    } else {
      from = ((t.fromRank + 1) << 4) | (10 - t.fromFile);
      // After a held foul the named piece is not compared with the board; Play alone judges the
      // move.
      if (!builder.HoldsFoul()) {
        int code = builder.Board()->ban[from];
        if (code == 0) return Fail("no piece on the origin square");
        // The mask removes the owner bit but keeps the promotion bit. The name has to be that of
        // the piece before the move, so 馬 does not match an unpromoted 角.
        if ((code & 0x1F) != t.piece)
          return Fail("the piece on the origin square is not the one named");
        if (t.promote && (code & NARI_BIT)) return Fail("a promoted piece cannot promote again");
      }
    }
    KIFU_ERROR e;
    // 不成 and a move with no promotion word both pass 0.
    if (!builder.Play(from, dropKind, to, t.promote ? 1 : 0, t.seconds, line, text, &e))
      return Fail(e);
    return 1;
  }

  // One line of KI2 moves: "▲７六歩    △３四歩    ▲２六歩".
  int ReadKi2Line(std::string_view s) {
    if (!Fix()) return 0;
    while (!s.empty()) {
      s = TrimRecordSpace(s);
      if (s.empty()) break;
      KI2_MOVE_TEXT t;
      const char* fault = nullptr;
      std::string_view start = s;
      if (!ParseKi2Move(&s, &t, &fault)) return Fail(std::string("unreadable move: ") + fault);
      // ParseKi2Move has advanced `s`, so the difference in size is the length of this one move's
      // text.
      std::string_view text = start.substr(0, start.size() - s.size());
      int number = builder.NextNumber();
      // KI2 moves carry no numbers, so the side mark is what reveals a missing or doubled move.
      if (t.player != builder.Mover()) {
        return Fail("move " + std::to_string(number) + ": a move by the side not to move");
      }
      KIFU_ERROR e;
      if (builder.HoldsFoul()) {
        // Only the capture of the king the foul left in check may follow it.
        if (!builder.Play(0, FU, t.same ? builder.LastTo() : t.to, 0, -1, line, text, &e))
          return Fail(e);
        continue;
      }
      MOVE_TE move;
      std::string why;
      switch (ResolveKi2Move(builder.Board(), t, builder.LastTo(), &move, &why)) {
        case 1:
          if (!builder.PlayResolved(move, -1, line, &e)) return Fail(e);
          break;
        case 2:
          // The wording of the reason decides this flag: it is set when the text contains "check".
          // Rewording the reasons in ResolveKi2Move can change how the foul is held.
          if (!builder.HoldFoul(why, move, why.find("check") != std::string::npos, line, text, &e))
            return Fail(e);
          break;
        default: return Fail("move " + std::to_string(number) + ": " + why);
      }
    }
    return 1;
  }

  // The order of the tests matters. Comments and variation headers come before the check for an
  // ended line, since both may follow an ending word, and an open diagram claims its rows before
  // the move and header tests see them.
  int ReadLine(std::string_view raw) {
    std::string_view s = TrimRecordSpace(raw);
    if (s.empty()) return 1;
    if (s[0] == '#' || s[0] == '&') return 1;  // file comments and bookmarks
    if (s[0] == '*') {
      builder.Comment(s.substr(1));
      return 1;
    }
    if (StartsWith(s, "変化")) {
      if (mainOnly) {
        // Variations follow the main line, so a reader that wants only the main line can stop at
        // the first one.
        stopped = true;
        return 1;
      }
      std::string_view n = s.substr(std::strlen("変化"));
      if (StartsWith(n, "：")) n.remove_prefix(3);
      if (StartsWith(n, ":")) n.remove_prefix(1);
      int number = ReadCount(&n);
      if (number < 1) return Fail("unreadable variation header");
      if (!Fix()) return 0;
      KIFU_ERROR e;
      if (!builder.BeginVariation(number, &e, line)) return Fail(e);
      return 1;
    }
    // After the ending word only summaries and the like follow, up to the next variation.
    if (builder.Begun() && builder.Ended()) return 1;
    // Comments and lines after an ending have returned already, so the limit does not apply to
    // them.
    if (raw.size() > KIFU_LINE_MAX) {
      return Fail("line longer than " + std::to_string(KIFU_LINE_MAX) + " characters");
    }
    // The diagram is read line by line once its file header was seen.
    if (diagramRows == 0) {
      if (!StartsWith(s, "+-")) return Fail("the board diagram lacks its border line");
      diagramRows = 1;
      return 1;
    }
    if (diagramRows >= 1 && !diagramDone) {
      if (diagramRows == 10) {
        if (!StartsWith(s, "+-")) return Fail("the board diagram lacks its closing border");
        diagramDone = true;
        return 1;
      }
      std::string why;
      if (!ReadBoardRow(s, diagramRows, record->start.setup, &why)) return Fail(why);
      ++diagramRows;
      return 1;
    }
    // `s` is trimmed, so the two spaces before the file numbers are already gone.
    if (StartsWith(s, "９ ８ ７ ６ ５ ４ ３ ２ １") || StartsWith(s, "９　８　７")) {
      if (builder.Begun() || diagram) return Fail("a board diagram after the game began");
      diagram = true;
      diagramRows = 0;
      MarkStart(true);
      // Clears the 81 squares only; Fix fills the hand slots.
      std::memset(record->start.setup, 0, 81 * sizeof(int));
      return 1;
    }
    KIF_MOVE_TEXT t;
    switch (ParseKifMoveLine(s, &t)) {
      case KIF_LINE_MOVE: return ReadMove(t, s);
      case KIF_LINE_ENDING:
        // A diagram followed directly by an ending has no move to take the number from, so the
        // ending's own number serves.
        if (!builder.Begun() && diagram && t.number > 1) record->start.moveNumber = t.number;
        if (!Fix()) return 0;
        builder.End(EndingOfKifWord(t.ending), t.seconds);
        if (mainOnly) stopped = true;
        return 1;
      case KIF_LINE_BAD: return Fail(std::string("unreadable move: ") + t.fault);
      case KIF_LINE_NOT_MOVE: break;
    }
    size_t markLength = 0;
    if (Ki2MarkAt(s, &markLength) >= 0) return ReadKi2Line(s);
    if (StartsWith(s, "まで")) {
      // A まで line whose ending is not recognised is passed over, not treated as a fault.
      RecordEnding e = ReadSummary(s);
      if (e != RecordEnding::None) {
        if (!Fix()) return 0;
        builder.End(e, -1);
        if (mainOnly) stopped = true;
      }
      return 1;
    }
    if (StartsWith(s, "手数＝") || StartsWith(s, "手数=")) {
      // The number of the last move before a diagram taken from the middle of a game.
      std::string_view n = s.substr(StartsWith(s, "手数＝") ? 9 : 7);
      int number = ReadCount(&n);
      // The line names the last move played: 手数＝44 makes the next move number 45.
      if (number >= 0 && !builder.Begun()) record->start.moveNumber = number + 1;
      return 1;
    }
    if (StartsWith(s, "手数-") || StartsWith(s, "手数－")) return 1;  // the move section begins
    // The full-width colon is looked for first, so ASCII colons inside a value, as in a clock
    // time, do not split the line in the wrong place.
    size_t colon = s.find("：");
    if (colon == std::string_view::npos) colon = s.find(':');
    if (colon != std::string_view::npos) {
      std::string_view key = TrimRecordSpace(s.substr(0, colon));
      std::string_view value = TrimRecordSpace(s.substr(colon + (s[colon] == ':' ? 1 : 3)));
      bool lower = key == "先手の持駒" || key == "下手の持駒";
      bool upper = key == "後手の持駒" || key == "上手の持駒";
      if (lower || upper) {
        if (builder.Begun()) return Fail("pieces in hand after the game began");
        int p = upper ? 1 : 0;
        std::string why;
        if (!ReadHand(value, hands[p], &why)) return Fail(why);
        handSeen[p] = true;
        // A hand line above the diagram fixes the start's place there, since the diagram is
        // written back with its hand lines. These lines are not stored as headers; the writer
        // makes them anew from the setup.
        if (!diagram) MarkStart(true);
        return 1;
      }
      // The first 手合割 value that is not empty decides the start; later ones are only kept as
      // headers.
      if (key == "手合割" && handicap.empty() && !builder.Begun()) {
        handicap = std::string(value);
        handicapLine = line;
        // Any value before a diagram (詰将棋, その他 ...) leaves the start to the diagram.
        int setup[SETUP_SIZE], player;
        // The setup is thrown away: this call only asks whether the name is known. Fix loads the
        // real one, once it is clear that no diagram follows.
        if (!diagram && HandicapSetup(handicap, setup, &player)) MarkStart(false);
      }
      record->headers.push_back(RECORD_HEADER{std::string(key), std::string(value)});
      return 1;
    }
    if (s == "後手番" || s == "上手番") {
      if (!builder.Begun()) sideLine = 1;
      return 1;
    }
    if (s == "先手番" || s == "下手番") {
      if (!builder.Begun()) sideLine = 0;
      return 1;
    }
    return 1;  // 手数----指手----, まで…, and whatever else is not a move
  }
};

// Display width of UTF-8 text, counting non-ASCII characters as two columns.
int Columns(const std::string& s) {
  int w = 0;
  for (size_t i = 0; i < s.size(); i += Utf8CharLength(std::string_view(s).substr(i))) {
    // The first byte tells: ASCII is below 0x80. "７六歩(77)" is three wide characters and four
    // narrow ones, 10 columns.
    w += static_cast<unsigned char>(s[i]) < 0x80 ? 1 : 2;
  }
  return w;
}

// One-character names for the board diagram, where every cell is one kanji wide.
const char* KifDiagramName(int code) {
  // Only these three have two-kanji names in KifPieceName, which would push the rest of the row
  // out of line. ReadKifPieceName takes both forms.
  switch (code & 0x1F) {
    case 0x12: return "杏";
    case 0x13: return "圭";
    case 0x14: return "全";
    default: return KifPieceName(code);
  }
}

const char* const kRank[10] = {"", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
// Indexed by the count. One piece gets no number, which ReadHand reads back as 1.
const char* const kCount[19] = {"",     "",     "二",   "三",   "四",   "五",   "六",
                                "七",   "八",   "九",   "十",   "十一", "十二", "十三",
                                "十四", "十五", "十六", "十七", "十八"};

std::string HandText(const int* setup, int player) {
  std::string s;
  // Strongest piece first, from 飛 down to 歩.
  static const int order[7] = {7, 6, 5, 4, 3, 2, 1};
  for (int kind : order) {
    int n = setup[81 + player * 8 + kind - 1];
    if (n <= 0) continue;
    s += KifPieceName(kind);
    // kCount ends at 18, so the upper bound guards the index.
    if (n > 1 && n <= 18) s += kCount[n];
    s += "　";
  }
  return s.empty() ? "なし" : s;
}

// A value on one line: line breaks become spaces.
std::string OneLine(const std::string& s) {
  std::string out = s;
  for (char& c : out) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return out;
}

std::string TimeText(int seconds, long long total) {
  char buf[80];
  // Minutes do not roll over into hours in the first field: 3700 seconds with a total of 3700
  // gives "(61:40/01:01:40)".
  std::snprintf(buf, sizeof buf, "(%2d:%02d/%02lld:%02lld:%02lld)", seconds / 60, seconds % 60,
                total / 3600, total / 60 % 60, total % 60);
  return buf;
}

bool IsHandicapGiver(const RECORD_START& start) {
  return !start.handicap.empty() && start.handicap != "平手" && start.moveNumber == 1;
}

// Writes the move tree in KIF or KI2. Variations follow their line, the latest branch point
// first, as the common GUIs write them.
struct KifWriter {
  // WriteKifRecord fills the first three members by position, so their order is part of the
  // interface.
  const GAME_RECORD& record;
  bool ki2;
  std::string& out;
  // Only KI2 needs a board, to work out the telling-apart words; KIF text comes from the moves
  // alone.
  std::unique_ptr<SyoBan> board{NewScratchBoard()};

  std::string SideName(int player) const {
    return kSideNames[IsHandicapGiver(record.start) ? 1 : 0][player];
  }

  void Comments(const std::vector<std::string>& lines) {
    for (const std::string& c : lines) {
      out += '*';
      out += OneLine(c);
      out += '\n';
    }
  }

  // The board at the position reached by `path`.
  void Reach(const std::vector<MOVE_TE>& path) {
    // Starts over from the setup, so whatever position another branch left on the board does not
    // matter.
    board->SetSituation(record.start.setup);
    for (const MOVE_TE& m : path) PlayForward(board.get(), m);
  }

  std::string Summary(const RECORD_BRANCH& b, int lastNumber, int toMove) const {
    std::string s = "まで" + std::to_string(lastNumber) + "手で";
    // The side to move is the one that resigns, so the other wins: with player 0 to move after 64
    // moves of an even game, this gives "まで64手で後手の勝ち".
    if (b.ending == RecordEnding::Resign) return s + SideName(!toMove) + "の勝ち";
    return s + EndingKifWord(b.ending);
  }

  // `first` is the number of the branch's first move, `path` the moves from the start up to it,
  // and `totals` the time each player has used by then. The path is taken by value because this
  // call extends it. The whole line is written first, then its variations, each by a recursive
  // call.
  void Branch(const RECORD_BRANCH& b, int first, std::vector<MOVE_TE> path, long long totals[2]) {
    std::vector<long long> totalsBefore;  // per move, both players
    size_t base = path.size();
    // One replay is enough: the recursive calls disturb the board only after this line's own moves
    // are written.
    if (ki2) Reach(path);
    // Taken from the path so that the first move of a variation can also be written with 同.
    int lastTo = path.empty() ? 0 : path.back().to;
    int onLine = 0;
    char buf[32];
    for (size_t i = 0; i < b.moves.size(); ++i) {
      const RECORD_MOVE& m = b.moves[i];
      totalsBefore.push_back(totals[0]);
      totalsBefore.push_back(totals[1]);
      int player = Uty_KomaGetPlayerType(m.move.type);
      if (ki2) {
        // The text describes the move on the board before it, so it must be made before
        // PlayForward.
        std::string text = Ki2MoveText(board.get(), m.move, lastTo);
        PlayForward(board.get(), m.move);
        // Each move padded to a column of its own; a line holds six.
        out += text;
        // A comment needs a line of its own, so a move that has one ends the row early.
        if (++onLine == 6 || !m.comments.empty()) {
          out += "\n";
          onLine = 0;
        } else {
          // "▲７六歩" is 8 columns and gets 4 spaces. Longer moves still get two, so that neighbours
          // stay apart.
          out.append(static_cast<size_t>(std::max(2, 12 - Columns(text))), ' ');
        }
        Comments(m.comments);
      } else {
        std::string mv;
        if (m.move.to == lastTo) {
          mv = "同　";
        } else {
          char square[8];
          CKifu::Pos2StrPos(m.move.to, square);
          mv = square;
        }
        mv += KifPieceName(m.move.type);
        if (m.move.nari) mv += "成";
        if (Uty_IsBanIn(m.move.from)) {
          // The reverse of the packing in ReadMove: 0x83 gives file 10 - 3 = 7 and rank 8 - 1 = 7,
          // written "(77)".
          std::snprintf(buf, sizeof buf, "(%d%d)", 10 - (m.move.from & 0x0F),
                        (m.move.from >> 4) - 1);
          mv += buf;
        } else {
          mv += "打";
        }
        std::snprintf(buf, sizeof buf, "%4d ", first + static_cast<int>(i));
        out += buf;
        out += mv;
        // -1 means no time is known: no field is written and the running total stays as it is.
        if (m.seconds >= 0) {
          totals[player] += m.seconds;
          out.append(static_cast<size_t>(std::max(1, 14 - Columns(mv))), ' ');
          out += TimeText(m.seconds, totals[player]);
        }
        if (!m.variations.empty()) out += "+";
        out += "\n";
        Comments(m.comments);
      }
      lastTo = m.move.to;
      path.push_back(m.move);
    }
    int toMove = PlayerAfter(record.start, path.size());
    // Copied before the ending's own time is added, because a variation that replaces the ending
    // must not inherit it.
    long long afterMoves[2] = {totals[0], totals[1]};
    int lastNumber = first + static_cast<int>(b.moves.size()) - 1;
    if (ki2) {
      if (onLine > 0) out += "\n";
      if (b.ending != RecordEnding::None) out += Summary(b, lastNumber, toMove) + "\n";
    } else if (b.ending != RecordEnding::None) {
      std::snprintf(buf, sizeof buf, "%4d ", lastNumber + 1);
      std::string word = EndingKifWord(b.ending);
      out += buf + word;
      if (b.endingSeconds >= 0) {
        totals[toMove] += b.endingSeconds;
        out.append(static_cast<size_t>(std::max(1, 14 - Columns(word))), ' ');
        out += TimeText(b.endingSeconds, totals[toMove]);
      }
      out += "\n";
    }
    Comments(b.endingComments);
    // These branch off after the last move, the latest point there is, so they come before the
    // variations of the moves.
    for (const RECORD_BRANCH& v : b.endingVariations) {
      out += "\n変化：" + std::to_string(lastNumber + 1) + "手\n";
      long long t[2] = {afterMoves[0], afterMoves[1]};
      Branch(v, lastNumber + 1, path, t);
    }
    // Counts down with an unsigned index: the test comes before the decrement, so an empty branch
    // skips the loop and index 0 is still handled.
    for (size_t i = b.moves.size(); i-- > 0;) {
      for (const RECORD_BRANCH& v : b.moves[i].variations) {
        out += "\n変化：" + std::to_string(first + static_cast<int>(i)) + "手\n";
        // `path` now also holds this line's moves, so it is cut back to those before move i. With
        // base 0, first 1 and i = 2, two moves remain and the heading says 変化：3手.
        std::vector<MOVE_TE> at(path.begin(), path.begin() + static_cast<long>(base + i));
        long long t[2] = {totalsBefore[2 * i], totalsBefore[2 * i + 1]};
        Branch(v, first + static_cast<int>(i), at, t);
      }
    }
  }

  void Write(const char* encoding) {
    const RECORD_START& start = record.start;
    int check[SETUP_SIZE], firstPlayer = 0;
    // The name is trusted only if it rebuilds exactly this setup and first player at move 1.
    // Otherwise a diagram is written, so the position itself is never lost behind a wrong name.
    bool named = !start.handicap.empty() && start.moveNumber == 1 &&
                 HandicapSetup(start.handicap, check, &firstPlayer) &&
                 firstPlayer == start.player && std::memcmp(check, start.setup, sizeof check) == 0;
    bool giver = named && start.handicap != "平手";
    if (encoding) out += std::string("#KIF version=2.0 encoding=") + encoding + "\n";
    out += ki2 ? "# ---- syougi 棋譜ファイル (KI2) ----\n" : "# ---- syougi 棋譜ファイル ----\n";
    bool handicapHeader = FindHeader(record, "手合割") != nullptr;
    bool handicapWritten = false;
    int n = static_cast<int>(record.headers.size());
    int at = record.startAt;
    // Without a usable mark the start goes before the first player name, or after all headers when
    // there is none.
    if (at < 0 || at > n) {
      at = n;
      for (int i = 0; i < n; ++i) {
        const std::string& k = record.headers[i].key;
        if (k == "先手" || k == "後手" || k == "下手" || k == "上手") {
          at = i;
          break;
        }
      }
    }
    // Runs one step past the last header so that a start placed at the very end is still written.
    for (int i = 0; i <= n; ++i) {
      if (i == at) {
        if (!named) {
          std::string diagram;
          WriteKifDiagram(start.setup, &diagram);
          out += diagram;
          // Player 0 needs no line, since Fix assumes that side after a diagram.
          if (start.player == 1) out += "後手番\n";
          if (start.moveNumber > 1) out += "手数＝" + std::to_string(start.moveNumber - 1) + "\n";
        } else if (!handicapHeader) {
          out += "手合割：" + start.handicap + "\n";
        }
      }
      if (i == n) break;
      const RECORD_HEADER& h = record.headers[i];
      std::string key = h.key;
      if (key == "手合割") {
        // The first 手合割 line decides a start that has a name; the others are only told.
        out += "手合割：" + (named && !handicapWritten ? start.handicap : OneLine(h.value)) + "\n";
        handicapWritten = true;
        continue;
      }
      // Player names follow the kind of game actually written, whichever pair of words the headers
      // came with.
      if (giver && key == "先手") key = "下手";
      if (giver && key == "後手") key = "上手";
      if (named && !giver && key == "下手") key = "先手";
      if (named && !giver && key == "上手") key = "後手";
      out += OneLine(key) + "：" + OneLine(h.value) + "\n";
    }
    if (!ki2) out += "手数----指手---------消費時間--\n";
    Comments(record.comments);
    long long totals[2] = {0, 0};
    Branch(record.main, start.moveNumber, {}, totals);
  }
};

}  // namespace

int ReadKifRecord(const std::string& text, GAME_RECORD* record, KIFU_ERROR* error, bool mainOnly) {
  GAME_RECORD r;
  KIFU_ERROR e;
  {
    // Everything is built in the local `r`, and the caller's record is assigned only on success.
    // The inner block ends the reader, whose builder points into `r`, before `r` is moved from.
    KifReader reader(&r, &e, mainOnly);
    for (const RECORD_LINE& l : SplitRecordLines(text)) {
      reader.line = l.number;
      if (!reader.ReadLine(l.text)) {
        if (error) *error = e;
        return 0;
      }
      if (reader.stopped) break;
    }
    // Faults found at the end of the text belong to no line, so they report 0, except an unknown
    // handicap, which Fix points at its own line.
    reader.line = 0;
    if (!reader.Fix()) {
      if (error) *error = e;
      return 0;
    }
    if (!reader.builder.Finish(&e)) {
      if (error) *error = e;
      return 0;
    }
  }
  *record = std::move(r);
  return 1;
}

void WriteKifRecord(const GAME_RECORD& record, bool ki2, const char* encoding, std::string* text) {
  text->clear();
  KifWriter writer{record, ki2, *text};
  writer.Write(encoding);
}

int ReadKifText(const std::string& text, KIFU_GAME* game, KIFU_ERROR* error) {
  GAME_RECORD r;
  // Reading stops at the first variation or numbered ending, so faults further down go unreported
  // here.
  if (!ReadKifRecord(text, &r, error, true)) return 0;
  RecordMainLine(r, game);
  return 1;
}

int ReadKifGames(const std::string& text, std::vector<KIFU_GAME>* games, KIFU_ERROR* error) {
  // A new game starts at a header line that follows a move section.
  std::vector<RECORD_LINE> lines = SplitRecordLines(text);
  size_t start = 0;
  bool inMoves = false;
  // Reads lines [start, end) as one game. An empty range succeeds, which covers a text with no
  // lines.
  auto flush = [&](size_t end) -> int {
    if (end <= start) return 1;
    std::string chunk;
    for (size_t i = start; i < end; ++i) {
      chunk.append(lines[i].text);
      chunk += '\n';
    }
    KIFU_GAME g;
    KIFU_ERROR e;
    if (!ReadKifText(chunk, &g, &e)) {
      if (error)
        *error =
            KIFU_ERROR{e.line ? lines[start].number + e.line - 1 : lines[start].number, e.reason};
      return 0;
    }
    // Headers without moves count as no game and are dropped without an error.
    if (!g.moves.empty()) games->push_back(std::move(g));
    return 1;
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view s = TrimRecordSpace(lines[i].text);
    KIF_MOVE_TEXT t;
    KIF_LINE_KIND kind = ParseKifMoveLine(s, &t);
    if (kind == KIF_LINE_MOVE || kind == KIF_LINE_ENDING) {
      inMoves = true;
    } else if (inMoves &&
               (StartsWith(s, "手合割") || StartsWith(s, "開始日時") || StartsWith(s, "棋戦"))) {
      if (!flush(i)) return 0;
      start = i;
      // Reset so that the other header lines of the same game do not split it again; only a move
      // or ending arms the next split.
      inMoves = false;
    }
  }
  // No header follows the last game, so it is read here. Games read before a failure stay in
  // `games`.
  return flush(lines.size());
}

void WriteKifDiagram(const int setup[SETUP_SIZE], std::string* text) {
  std::string& out = *text;
  // Assigns, so earlier content of `text` is replaced. The hands stand as on a real board: player
  // 1's above, player 0's below.
  out = "後手の持駒：" + HandText(setup, 1) + "\n";
  out += "  ９ ８ ７ ６ ５ ４ ３ ２ １\n";
  out += "+---------------------------+\n";
  for (int rank = 1; rank <= 9; ++rank) {
    out += "|";
    for (int file = 9; file >= 1; --file) {
      int code = setup[SetupIndexOf(file, rank)];
      if (code == 0) {
        // An empty square still needs its side column, here a space, because ReadBoardRow expects
        // a mark before each cell.
        out += " ・";
      } else {
        out += Uty_KomaGetPlayerType(code) ? "v" : " ";
        out += KifDiagramName(code);
      }
    }
    out += "|";
    out += kRank[rank];
    out += "\n";
  }
  out += "+---------------------------+\n";
  out += "先手の持駒：" + HandText(setup, 0) + "\n";
}

void WriteKifText(const KIFU_GAME& game, std::string* text) {
  GAME_RECORD r;
  RecordFromGame(game, &r);
  WriteKifRecord(r, false, nullptr, text);
}
