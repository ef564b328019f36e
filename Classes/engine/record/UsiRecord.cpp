// USI text: the "position" command engines and GUIs exchange, so that a record can be pasted
// to and from them. It carries the start and the main line and nothing else.

#include <cctype>
#include <cstring>
#include <memory>

#include "engine/board/Sfen.h"
#include "engine/record/GameRecord.h"
#include "engine/record/RecordFormats.h"

namespace {

// A letter's place here plus one is its piece kind, so the order must follow the kind codes: P
// gives 1 and K gives 8.
const char kLetters[] = "PLNSGBRK";

// strchr also finds the closing zero of the string, which would make a NUL character kind 9;
// testing c turns it into 0, the answer for no piece.
int KindOfLetter(char c) {
  const char* at = std::strchr(kLetters, std::toupper(static_cast<unsigned char>(c)));
  return at && c ? static_cast<int>(at - kLetters) + 1 : 0;
}

// Splits on blanks and tabs. A run of them yields no empty word, and the i > start test drops the
// empty piece left by trailing blanks.
std::vector<std::string> Words(std::string_view s) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    size_t start = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
    if (i > start) words.emplace_back(s.substr(start, i - start));
  }
  return words;
}

// The board and hands of a SFEN, taken as they stand: like a diagram, a position from a
// problem may hold what no game reaches; CheckRecordSetup decides what the board can hold.
bool ReadSfenFields(const std::string& board, const std::string& side, const std::string& hands,
                    RECORD_START* start, std::string* why) {
  // Squares fill indices 0-80 row by row, player 0's hand starts at 81 and player 1's at 89.
  // Clearing everything first means the loops need to write only what the text names.
  std::memset(start->setup, 0, sizeof start->setup);
  int row = 0, col = 0;
  bool promote = false;
  for (char c : board) {
    if (c == '/') {
      // The row number goes up only when the finished row is full, and a tenth row is refused
      // before any piece could be stored beyond the board.
      if (promote || col != 9 || ++row > 8)
        return *why = "the board needs 9 rows of 9 squares", false;
      col = 0;
    } else if (c >= '1' && c <= '9') {
      // A digit skips empty squares: after two pieces a 7 takes col from 2 to 9. A '+' still
      // waiting for its piece makes the digit an error.
      col += c - '0';
      if (promote || col > 9) return *why = "a row with more than 9 squares", false;
    } else if (c == '+') {
      if (promote) return *why = "'+' twice", false;
      promote = true;
    } else {
      int kind = KindOfLetter(c);
      if (!kind || col >= 9) return *why = std::string("bad board text at '") + c + "'", false;
      if (promote && (kind == KIN || kind == OU))
        return *why = "a piece that cannot promote", false;
      // Lower case is player 1. For example "+p" at row 2, column 4 stores FU with UPPER_BIT and
      // NARI_BIT at index 22.
      start->setup[row * 9 + col++] =
          kind | (std::islower(static_cast<unsigned char>(c)) ? UPPER_BIT : 0) |
          (promote ? NARI_BIT : 0);
      promote = false;
    }
  }
  // No '/' follows the last row, so its length and a '+' left without a piece are tested here.
  if (promote || row != 8 || col != 9) return *why = "the board needs 9 rows of 9 squares", false;
  if (side != "b" && side != "w") return *why = "the side to move must be b or w", false;
  start->player = side == "w";
  if (hands != "-") {
    // digits tells a written count from a missing one: "2P" adds 2, a bare "P" adds 1 and "0P"
    // adds 0.
    int count = 0, digits = 0;
    for (char c : hands) {
      if (c >= '0' && c <= '9') {
        if (++digits > 2) return *why = "impossible count in hand", false;
        count = count * 10 + (c - '0');
        continue;
      }
      int kind = KindOfLetter(c);
      if (!kind || kind == OU) return *why = std::string("bad hand text at '") + c + "'", false;
      int& n = start->setup[81 + (std::islower(static_cast<unsigned char>(c)) ? 8 : 0) + kind - 1];
      // Counts are added, so a letter that comes twice sums up: "P2P" gives 3. The limit of 18 is
      // the same for each kind.
      n += digits ? count : 1;
      if (n > 18) return *why = "impossible count in hand", false;
      count = digits = 0;
    }
    if (digits) return *why = "a count in hand without a piece", false;
  }
  return true;
}

// "7g7f", "8h2b+", "P*5e" on the square code of this board.
bool ReadUsiMove(const std::string& w, int* from, int* dropKind, int* to, int* promote) {
  // The high digit is the rank plus 2 and the low digit is 10 minus the file: "7g" becomes row 8,
  // column 3, that is 0x83. Valid squares begin at 0x21, which leaves 0 free to mean a bad one.
  auto square = [](char file, char rank) {
    if (file < '1' || file > '9' || rank < 'a' || rank > 'i') return 0;
    return ((rank - 'a' + 2) << 4) | (10 - (file - '0'));
  };
  *from = 0;
  *dropKind = 0;
  *promote = 0;
  if (w.size() == 4 && w[1] == '*') {
    *dropKind = KindOfLetter(w[0]);
    *to = square(w[2], w[3]);
    // The letter of a drop must be upper case for both players; unlike in the SFEN hands, its case
    // does not tell the side.
    return *dropKind && *dropKind != OU && std::isupper(static_cast<unsigned char>(w[0])) && *to;
  }
  if (w.size() != 4 && !(w.size() == 5 && w[4] == '+')) return false;
  *from = square(w[0], w[1]);
  *to = square(w[2], w[3]);
  *promote = w.size() == 5;
  return *from && *to;
}

}  // namespace

// Uses the first line that is neither blank nor a '#' comment and ignores the lines after it. The
// start is read first, then each move is handed to the builder. All work goes into a local record,
// so the caller's record changes only on success (1); a failure returns 0 and fills `error` when
// given.
int ReadUsiRecord(const std::string& text, GAME_RECORD* record, KIFU_ERROR* error) {
  GAME_RECORD r;
  int lineNumber = 0;
  std::vector<std::string> w;
  for (const RECORD_LINE& l : SplitRecordLines(text)) {
    std::string_view s = TrimRecordSpace(l.text);
    if (s.empty() || s[0] == '#') continue;
    // The length is tested before Words makes a string of each word, which bounds the work a huge
    // line can cause.
    if (s.size() > 8 * KIFU_LINE_MAX * 4) {
      if (error) *error = KIFU_ERROR{l.number, "line too long for a position"};
      return 0;
    }
    w = Words(s);
    lineNumber = l.number;
    break;
  }
  auto fail = [&](const std::string& why) {
    if (error) *error = KIFU_ERROR{lineNumber, why};
    return 0;
  };
  if (w.empty()) return fail("no position");
  size_t i = 0;
  if (w[i] == "position") ++i;
  if (i < w.size() && w[i] == "startpos") {
    ++i;
  } else {
    if (i < w.size() && w[i] == "sfen") ++i;
    if (i + 3 > w.size()) return fail("a SFEN needs board, side to move and hands");
    std::string why;
    if (!ReadSfenFields(w[i], w[i + 1], w[i + 2], &r.start, &why)) return fail(why);
    i += 3;
    if (i < w.size() && w[i] != "moves") {
      int n = 0;
      for (char c : w[i]) {
        // Testing n before it grows keeps it at 1000009 or less, so the multiplication cannot
        // overflow.
        if (c < '0' || c > '9' || n > 100000)
          return fail("unexpected '" + w[i] + "' after the SFEN");
        n = n * 10 + (c - '0');
      }
      r.start.moveNumber = n < 1 ? 1 : n;
      ++i;
    }
    // A handicap name is looked up only when numbering starts at 1. A start taken from later in a
    // game gets an empty name even if its pieces match a handicap.
    const char* handicap =
        r.start.moveNumber == 1 ? HandicapOfSetup(r.start.setup, r.start.player) : nullptr;
    r.start.handicap = handicap ? handicap : "";
  }
  KIFU_ERROR e;
  {
    // The builder works on r through a pointer; the block ends its life before r is moved out.
    RecordBuilder builder(&r);
    if (!builder.Begin(&e, lineNumber)) return fail(e.reason);
    if (i < w.size()) {
      if (w[i] != "moves") return fail("unexpected '" + w[i] + "'");
      for (++i; i < w.size(); ++i) {
        int from, dropKind, to, promote;
        // This checks the spelling alone; Play can still refuse the move on the board reached so
        // far.
        if (!ReadUsiMove(w[i], &from, &dropKind, &to, &promote)) {
          return fail("move " + std::to_string(builder.NextNumber()) + ": '" + w[i] +
                      "' is not a USI move");
        }
        if (!builder.Play(from, dropKind, to, promote, -1, lineNumber, w[i], &e))
          return fail(e.reason);
      }
    }
    if (!builder.Finish(&e)) return fail(e.reason);
  }
  *record = std::move(r);
  return 1;
}

// Writes the start and the main line, and counts in `loss` what the text has no room for: times,
// comments, variations, headers and the ending.
void WriteUsiRecord(const GAME_RECORD& record, std::string* text, RECORD_LOSS* loss) {
  RECORD_LOSS lost;
  const RECORD_START& start = record.start;
  std::string& out = *text;
  const char* handicap = HandicapOfSetup(start.setup, start.player);
  // "startpos" carries no move number, so an even start numbered from a later move goes out as a
  // SFEN.
  if (handicap && std::strcmp(handicap, "平手") == 0 && start.moveNumber == 1) {
    out = "position startpos";
  } else {
    std::unique_ptr<SyoBan> b(NewScratchBoard());
    b->SetSituation(start.setup);
    std::string sfen = SfenWrite(*b, start.player);
    // The last field that SfenWrite produced is cut off after the final blank and replaced by the
    // record's own starting number.
    sfen = sfen.substr(0, sfen.rfind(' ') + 1) + std::to_string(start.moveNumber);
    out = "position sfen " + sfen;
  }
  if (!record.main.moves.empty()) out += " moves";
  for (const RECORD_MOVE& m : record.main.moves) {
    out += ' ';
    out += MoveToUsi(m.move);
    if (m.seconds >= 0) ++lost.times;
    lost.comments += static_cast<int>(m.comments.size());
    for (const RECORD_BRANCH& v : m.variations) lost.variations += 1 + CountVariations(v);
  }
  for (const RECORD_BRANCH& v : record.main.endingVariations)
    lost.variations += 1 + CountVariations(v);
  out += "\n";
  lost.headers = static_cast<int>(record.headers.size());
  lost.comments += static_cast<int>(record.comments.size() + record.main.endingComments.size());
  lost.ending = record.main.ending != RecordEnding::None;
  if (record.main.endingSeconds >= 0) ++lost.times;
  if (loss) *loss = lost;
}
