#include "engine/record/KifMoveLine.h"

#include <cstring>

#include "engine/record/RecordText.h"

namespace {

struct NAME {
  const char* text;
  int code;
};

// Longer names first: "成香" must not be read as a lone "成". The first name of each code is
// the one writers use.
const NAME kPieceNames[] = {
    {"成香", 0x12}, {"成桂", 0x13}, {"成銀", 0x14}, {"歩", 0x01}, {"香", 0x02},
    {"桂", 0x03},   {"銀", 0x04},   {"金", 0x05},   {"角", 0x06}, {"飛", 0x07},
    {"玉", 0x08},   {"王", 0x08},   {"と", 0x11},   {"杏", 0x12}, {"圭", 0x13},
    {"全", 0x14},   {"馬", 0x16},   {"龍", 0x17},   {"竜", 0x17},
};

const char* const kEndings[] = {
    "投了",     "中断",     "千日手", "詰み",   "反則勝ち", "反則負け", "封じ手",   "持将棋",
    "切れ負け", "入玉勝ち", "不戦勝", "不戦敗", "不詰",     "勝ち宣言", "時間切れ",
};

const char* const kRanks[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};

void SkipSpaces(std::string_view* s) {
  for (;;) {
    if (!s->empty() && (s->front() == ' ' || s->front() == '\t')) {
      s->remove_prefix(1);
    } else if (StartsWith(*s, "\xE3\x80\x80")) {
      s->remove_prefix(3);
    } else {
      return;
    }
  }
}

// Reads up to `maxDigits` ASCII digits; -1 when there is none.
int ReadNumber(std::string_view* s, int maxDigits) {
  int v = 0, n = 0;
  while (!s->empty() && s->front() >= '0' && s->front() <= '9' && n < maxDigits) {
    v = v * 10 + (s->front() - '0');
    s->remove_prefix(1);
    ++n;
  }
  return n ? v : -1;
}

// "( 0:16/00:00:16)", "(00:16/00:00:16)", "( 1:02:03/...)": the part before '/' is the move.
bool ReadTime(std::string_view* s, int* seconds) {
  if (s->empty() || s->front() != '(') return false;
  s->remove_prefix(1);
  SkipSpaces(s);
  int parts[3], n = 0;
  for (;;) {
    int v = ReadNumber(s, 6);
    if (v < 0 || n == 3) return false;
    parts[n++] = v;
    if (!s->empty() && s->front() == ':') {
      s->remove_prefix(1);
      continue;
    }
    break;
  }
  size_t close = s->find(')');
  if (close == std::string_view::npos) return false;
  s->remove_prefix(close + 1);
  // A move takes at most a few hours; anything past 99 hours is no time a clock shows.
  long long v = 0;
  for (int i = 0; i < n; ++i) v = v * 60 + parts[i];
  if (v > 99 * 3600) return false;
  *seconds = static_cast<int>(v);
  return true;
}

}  // namespace

int ReadKifPieceName(std::string_view s, size_t* length) {
  for (const NAME& n : kPieceNames) {
    if (StartsWith(s, n.text)) {
      *length = std::strlen(n.text);
      return n.code;
    }
  }
  *length = 0;
  return 0;
}

const char* KifPieceName(int code) {
  for (const NAME& n : kPieceNames) {
    if (n.code == (code & 0x1F)) return n.text;
  }
  return "";
}

int ReadKifFile(std::string_view s, size_t* length) {
  // Full-width digits are U+FF11..U+FF19: EF BC 91..99.
  if (s.size() >= 3 && s[0] == '\xEF' && s[1] == '\xBC' && s[2] >= '\x91' && s[2] <= '\x99') {
    *length = 3;
    return s[2] - '\x90';
  }
  if (!s.empty() && s[0] >= '1' && s[0] <= '9') {
    *length = 1;
    return s[0] - '0';
  }
  *length = 0;
  return 0;
}

int ReadKifRank(std::string_view s, size_t* length) {
  for (int i = 0; i < 9; ++i) {
    if (StartsWith(s, kRanks[i])) {
      *length = 3;
      return i + 1;
    }
  }
  *length = 0;
  return 0;
}

KIF_LINE_KIND ParseKifMoveLine(std::string_view line, KIF_MOVE_TEXT* out) {
  *out = KIF_MOVE_TEXT{};
  std::string_view s = line;
  SkipSpaces(&s);
  if (s.empty() || s.front() < '0' || s.front() > '9') return KIF_LINE_NOT_MOVE;
  auto bad = [&](const char* why) {
    out->fault = why;
    return KIF_LINE_BAD;
  };
  int number = ReadNumber(&s, 6);
  if (!s.empty() && s.front() >= '0' && s.front() <= '9') return bad("move number too long");
  out->number = number;
  SkipSpaces(&s);
  // Some writers put the side's mark before the move ("  1 ▲７六歩(77)"); the number says it.
  for (const char* mark : {"▲", "△", "☗", "☖", "▽"}) {
    if (StartsWith(s, mark)) s.remove_prefix(std::strlen(mark));
  }
  for (const char* e : kEndings) {
    if (StartsWith(s, e)) {
      out->ending = e;
      // "  70 投了   ( 0:05/00:12:34)": the time the player spent before resigning.
      s.remove_prefix(std::strlen(e));
      SkipSpaces(&s);
      int seconds = -1;
      if (!s.empty() && s.front() == '(' && ReadTime(&s, &seconds)) out->seconds = seconds;
      return KIF_LINE_ENDING;
    }
  }
  size_t n = 0;
  if (StartsWith(s, "同") || StartsWith(s, "仝")) {
    out->same = true;
    s.remove_prefix(3);
    SkipSpaces(&s);
  } else {
    out->toFile = ReadKifFile(s, &n);
    if (!out->toFile) return bad("no destination square");
    s.remove_prefix(n);
    out->toRank = ReadKifRank(s, &n);
    if (!out->toRank) return bad("no rank in the destination square");
    s.remove_prefix(n);
    // Some writers put 同 after the square ("２四同歩"): the square is then authoritative.
    if (StartsWith(s, "同")) {
      s.remove_prefix(3);
      SkipSpaces(&s);
    }
  }
  out->piece = ReadKifPieceName(s, &n);
  if (!out->piece) return bad("unknown piece name");
  s.remove_prefix(n);
  // Relative-position words of some writers (右, 左, 直, 上, 引, 寄) say nothing the origin
  // in parentheses does not.
  for (;;) {
    bool skipped = false;
    for (const char* w : {"右", "左", "直", "上", "引", "寄", "行", "入"}) {
      if (StartsWith(s, w)) {
        s.remove_prefix(3);
        skipped = true;
      }
    }
    if (!skipped) break;
  }
  if (StartsWith(s, "不成") || StartsWith(s, "生")) {
    out->noPromote = true;
    s.remove_prefix(StartsWith(s, "生") ? 3 : 6);
  } else if (StartsWith(s, "成")) {
    out->promote = true;
    s.remove_prefix(3);
  } else if (StartsWith(s, "打")) {
    out->drop = true;
    s.remove_prefix(3);
  }
  if (!s.empty() && s.front() == '(') {
    std::string_view t = s.substr(1);
    if (t.size() >= 3 && t[0] >= '1' && t[0] <= '9' && t[1] >= '1' && t[1] <= '9' && t[2] == ')') {
      if (out->drop) return bad("a drop with an origin square");
      out->fromFile = t[0] - '0';
      out->fromRank = t[1] - '0';
      s.remove_prefix(4);
    }
  }
  SkipSpaces(&s);
  bool timed = false;
  if (!s.empty() && s.front() == '(') {
    std::string_view before = s;
    if (!ReadTime(&s, &out->seconds)) {
      s = before;
      return bad("unreadable time field");
    }
    SkipSpaces(&s);
    timed = true;
  }
  if (!s.empty() && s.front() == '+') {
    out->variation = true;
    s.remove_prefix(1);
    SkipSpaces(&s);
  }
  // A comment may follow the move on the same line in a few writers; after the time, some
  // write a second time field or notes of their own, which say nothing about the move.
  if (!timed && !s.empty() && s.front() != '#' && s.front() != '*' && s.front() != '&') {
    return bad("unexpected text after the move");
  }
  if (!out->drop && !out->fromFile && !out->fromRank) {
    // Without an origin only a drop can be meant; the reader decides whether the piece
    // can come from the hand.
    out->drop = true;
  }
  return KIF_LINE_MOVE;
}
