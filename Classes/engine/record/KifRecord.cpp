// KIF text as common GUIs write it: headers, a handicap name or a board diagram, the move
// section with one numbered move per line, comments, endings and variations (only the main
// line is read). Every square, piece, count and move is checked before it is accepted.

#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/record/KifMoveLine.h"
#include "engine/record/KifuGame.h"

namespace {

// Squares that each handicap takes from the upper side, as (file, rank).
struct HANDICAP {
  const char* name;
  int squares[10][2];
};
const HANDICAP kHandicaps[] = {
    {"香落ち", {{1, 1}}},
    {"右香落ち", {{9, 1}}},
    {"角落ち", {{2, 2}}},
    {"飛車落ち", {{8, 2}}},
    {"飛香落ち", {{8, 2}, {1, 1}}},
    {"二枚落ち", {{8, 2}, {2, 2}}},
    {"三枚落ち", {{8, 2}, {2, 2}, {1, 1}}},
    {"四枚落ち", {{8, 2}, {2, 2}, {1, 1}, {9, 1}}},
    {"五枚落ち", {{8, 2}, {2, 2}, {1, 1}, {9, 1}, {2, 1}}},
    {"左五枚落ち", {{8, 2}, {2, 2}, {1, 1}, {9, 1}, {8, 1}}},
    {"六枚落ち", {{8, 2}, {2, 2}, {1, 1}, {9, 1}, {2, 1}, {8, 1}}},
    {"左七枚落ち", {{8, 2}, {2, 2}, {1, 1}, {9, 1}, {2, 1}, {8, 1}, {7, 1}}},
    {"右七枚落ち", {{8, 2}, {2, 2}, {1, 1}, {9, 1}, {2, 1}, {8, 1}, {3, 1}}},
    {"八枚落ち", {{8, 2}, {2, 2}, {1, 1}, {9, 1}, {2, 1}, {8, 1}, {3, 1}, {7, 1}}},
    {"十枚落ち", {{8, 2}, {2, 2}, {1, 1}, {9, 1}, {2, 1}, {8, 1}, {3, 1}, {7, 1}, {4, 1}, {6, 1}}},
};

int SetupIndexOf(int file, int rank) { return (rank - 1) * 9 + (10 - file) - 1; }

// Sets the handicap's start position; false for an unknown name.
bool SetHandicap(std::string_view name, KIFU_GAME* game, bool* isHirate) {
  game->SetHirate();
  *isHirate = false;
  if (name == "平手") {
    *isHirate = true;
    return true;
  }
  for (const HANDICAP& h : kHandicaps) {
    if (name != h.name) continue;
    for (auto& fr : h.squares) {
      if (fr[0]) game->setup[SetupIndexOf(fr[0], fr[1])] = 0;
    }
    game->firstPlayer = 1;  // the handicap giver moves first
    return true;
  }
  return false;
}

const char* const kKanjiNumbers[] = {"十八", "十七", "十六", "十五", "十四", "十三", "十二", "十一",
                                     "十",   "九",   "八",   "七",   "六",   "五",   "四",   "三",
                                     "二",   "一"};
const int kKanjiValues[] = {18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};

// "飛　角　金二　歩十八" or "なし".
bool ReadHand(std::string_view s, int counts[8], std::string* why) {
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
    int count = 1;
    for (size_t i = 0; i < sizeof kKanjiValues / sizeof kKanjiValues[0]; ++i) {
      if (StartsWith(s, kKanjiNumbers[i])) {
        count = kKanjiValues[i];
        s.remove_prefix(std::strlen(kKanjiNumbers[i]));
        break;
      }
    }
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
    cell = code | (side == 'v' ? UPPER_BIT : 0);
  }
  if (s.empty() || s[0] != '|') {
    *why = "board row has more than nine squares";
    return false;
  }
  return true;
}

struct KifReader {
  KIFU_GAME* game;
  KIFU_ERROR* error;
  int line = 0;
  std::unique_ptr<SyoBan> board{NewScratchBoard()};
  bool handicapSeen = false;
  bool diagram = false;
  int diagramRows = -1;  // -1: no diagram yet; 0: header read, border expected; 1-9 rows read
  bool diagramDone = false;
  int hands[2][8] = {};
  bool handSeen[2] = {};
  int sideLine = -1;  // 先手番/後手番 in the diagram
  bool positionSet = false;
  bool ended = false;
  bool stopped = false;  // a variation began: the main line is complete
  int player = 0;
  int lastTo = 0;
  int firstNumber = 1;

  int Fail(const std::string& why) {
    *error = KIFU_ERROR{line, why};
    return 0;
  }

  int FixPosition() {
    if (positionSet) return 1;
    if (diagramRows >= 0 && !diagramDone) return Fail("the board diagram is cut short");
    if (handSeen[0] || handSeen[1]) {
      for (int p = 0; p < 2; ++p) {
        for (int k = 0; k < 8; ++k) game->setup[81 + p * 8 + k] = hands[p][k];
      }
    }
    if (diagram) {
      game->firstPlayer = sideLine >= 0 ? sideLine : 0;
    } else if (sideLine >= 0) {
      game->firstPlayer = sideLine;
    }
    std::string why;
    if (!CheckKifuSetup(game->setup, &why)) return Fail(why);
    if (!SetupKifuBoard(*game, board.get())) return Fail("the start position is refused");
    positionSet = true;
    player = game->firstPlayer;
    return 1;
  }

  int ReadMove(const KIF_MOVE_TEXT& t) {
    if (!FixPosition()) return 0;
    // A game set up from a diagram of the middle of a game goes on counting from there.
    if (game->moves.empty() && diagram && t.number > 1) firstNumber = t.number;
    int expected = firstNumber + static_cast<int>(game->moves.size());
    if (t.number != expected) {
      return Fail("move number " + std::to_string(t.number) + " where " + std::to_string(expected) +
                  " was expected");
    }
    int to;
    if (t.same) {
      if (!lastTo) return Fail("同 with no previous move");
      to = lastTo;
    } else {
      to = ((t.toRank + 1) << 4) | (10 - t.toFile);
    }
    int from;
    if (t.drop && !t.fromFile) {
      if (t.piece & NARI_BIT) return Fail("a promoted piece cannot be dropped");
      if (t.piece == OU) return Fail("a king cannot be dropped");
      if (t.promote) return Fail("a drop cannot promote");
      from = (player ? 0xF0 : 0xD0) + t.piece;
    } else {
      from = ((t.fromRank + 1) << 4) | (10 - t.fromFile);
      int code = board->ban[from];
      if (code == 0) return Fail("no piece on the origin square");
      if ((code & 0x1F) != t.piece) return Fail("the piece on the origin square is not the one named");
      if (t.promote && (code & NARI_BIT)) return Fail("a promoted piece cannot promote again");
    }
    MOVE_TE move;
    std::string why;
    if (!FindLegalMove(board.get(), player, from, to, t.promote ? 1 : 0, &move, &why)) {
      return Fail("move " + std::to_string(t.number) + ": " + why);
    }
    PlayKifuMove(board.get(), move);
    game->moves.push_back(move);
    game->seconds.push_back(t.seconds);
    lastTo = to;
    player = !player;
    return 1;
  }

  int ReadLine(std::string_view raw) {
    std::string_view s = TrimRecordSpace(raw);
    if (s.empty()) return 1;
    if (s[0] == '#' || s[0] == '*' || s[0] == '&') return 1;  // comments and bookmarks
    if (StartsWith(s, "変化")) {
      stopped = true;
      return 1;
    }
    // After the ending word only variations, summaries and the like follow.
    if (ended) return 1;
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
      if (!ReadBoardRow(s, diagramRows, game->setup, &why)) return Fail(why);
      ++diagramRows;
      return 1;
    }
    if (StartsWith(s, "９ ８ ７ ６ ５ ４ ３ ２ １") || StartsWith(s, "９　８　７")) {
      if (positionSet || diagram) return Fail("a board diagram after the game began");
      diagram = true;
      diagramRows = 0;
      std::memset(game->setup, 0, 81 * sizeof(int));
      return 1;
    }
    KIF_MOVE_TEXT t;
    switch (ParseKifMoveLine(s, &t)) {
      case KIF_LINE_MOVE:
        return ReadMove(t);
      case KIF_LINE_ENDING:
        if (!FixPosition()) return 0;
        if (!ended) game->ending = t.ending;
        ended = true;
        return 1;
      case KIF_LINE_BAD:
        return Fail(std::string("unreadable move: ") + t.fault);
      case KIF_LINE_NOT_MOVE:
        break;
    }
    size_t colon = s.find("：");
    if (colon == std::string_view::npos) colon = s.find(':');
    if (colon != std::string_view::npos) {
      std::string_view key = TrimRecordSpace(s.substr(0, colon));
      std::string_view value = TrimRecordSpace(s.substr(colon + (s[colon] == ':' ? 1 : 3)));
      if (key == "手合割") {
        if (positionSet) return 1;
        if (handicapSeen) return 1;
        handicapSeen = true;
        if (diagram || value == "その他") return 1;  // the diagram decides
        bool hirate;
        if (!SetHandicap(value, game, &hirate)) {
          return Fail("unknown handicap " + std::string(value));
        }
        return 1;
      }
      bool lower = key == "先手の持駒" || key == "下手の持駒";
      bool upper = key == "後手の持駒" || key == "上手の持駒";
      if (lower || upper) {
        if (positionSet) return Fail("pieces in hand after the game began");
        int p = upper ? 1 : 0;
        std::string why;
        if (!ReadHand(value, hands[p], &why)) return Fail(why);
        handSeen[p] = true;
        return 1;
      }
      if (key == "先手" || key == "下手") game->names[0] = std::string(value);
      if (key == "後手" || key == "上手") game->names[1] = std::string(value);
      return 1;  // every other header is only information
    }
    if (s == "後手番" || s == "上手番") {
      if (!positionSet) sideLine = 1;
      return 1;
    }
    if (s == "先手番" || s == "下手番") {
      if (!positionSet) sideLine = 0;
      return 1;
    }
    return 1;  // 手数----指手----, まで…, and whatever else is not a move
  }
};

// Display width of UTF-8 text, counting non-ASCII characters as two columns.
int Columns(const std::string& s) {
  int w = 0;
  for (size_t i = 0; i < s.size(); i += Utf8CharLength(std::string_view(s).substr(i))) {
    w += static_cast<unsigned char>(s[i]) < 0x80 ? 1 : 2;
  }
  return w;
}

// One-character names for the board diagram, where every cell is one kanji wide.
const char* KifDiagramName(int code) {
  switch (code & 0x1F) {
    case 0x12: return "杏";
    case 0x13: return "圭";
    case 0x14: return "全";
    default: return KifPieceName(code);
  }
}

const char* const kRank[10] = {"", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
const char* const kCount[19] = {"",     "",     "二",   "三",   "四",   "五",  "六",
                                "七",   "八",   "九",   "十",   "十一", "十二", "十三",
                                "十四", "十五", "十六", "十七", "十八"};

std::string HandText(const int* setup, int player) {
  std::string s;
  static const int order[7] = {7, 6, 5, 4, 3, 2, 1};
  for (int kind : order) {
    int n = setup[81 + player * 8 + kind - 1];
    if (n <= 0) continue;
    s += KifPieceName(kind);
    if (n > 1 && n <= 18) s += kCount[n];
    s += "　";
  }
  return s.empty() ? "なし" : s;
}

bool SameSetup(const int* a, const int* b) { return std::memcmp(a, b, SETUP_SIZE * sizeof(int)) == 0; }

}  // namespace

int ReadKifText(const std::string& text, KIFU_GAME* game, KIFU_ERROR* error) {
  KIFU_GAME g;
  KIFU_ERROR e;
  KifReader reader{&g, &e};
  for (const RECORD_LINE& l : SplitRecordLines(text)) {
    reader.line = l.number;
    if (!reader.ReadLine(l.text)) {
      if (error) *error = e;
      return 0;
    }
    if (reader.stopped) break;
  }
  reader.line = 0;
  if (!reader.FixPosition()) {
    if (error) *error = e;
    return 0;
  }
  *game = std::move(g);
  return 1;
}

int ReadKifGames(const std::string& text, std::vector<KIFU_GAME>* games, KIFU_ERROR* error) {
  // A new game starts at a header line that follows a move section.
  std::vector<RECORD_LINE> lines = SplitRecordLines(text);
  size_t start = 0;
  bool inMoves = false;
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
      if (error) *error = KIFU_ERROR{e.line ? lines[start].number + e.line - 1 : lines[start].number, e.reason};
      return 0;
    }
    if (!g.moves.empty()) games->push_back(std::move(g));
    return 1;
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view s = TrimRecordSpace(lines[i].text);
    KIF_MOVE_TEXT t;
    KIF_LINE_KIND kind = ParseKifMoveLine(s, &t);
    if (kind == KIF_LINE_MOVE || kind == KIF_LINE_ENDING) {
      inMoves = true;
    } else if (inMoves && (StartsWith(s, "手合割") || StartsWith(s, "開始日時") || StartsWith(s, "棋戦"))) {
      if (!flush(i)) return 0;
      start = i;
      inMoves = false;
    }
  }
  return flush(lines.size());
}

void WriteKifDiagram(const int setup[SETUP_SIZE], std::string* text) {
  std::string& out = *text;
  out = "後手の持駒：" + HandText(setup, 1) + "\n";
  out += "  ９ ８ ７ ６ ５ ４ ３ ２ １\n";
  out += "+---------------------------+\n";
  for (int rank = 1; rank <= 9; ++rank) {
    out += "|";
    for (int file = 9; file >= 1; --file) {
      int code = setup[SetupIndexOf(file, rank)];
      if (code == 0) {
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
  std::string& out = *text;
  out.clear();
  out += "# ---- syougi 棋譜ファイル ----\n";
  KIFU_GAME hirate;
  const char* handicap = nullptr;
  if (SameSetup(game.setup, hirate.setup) && game.firstPlayer == 0) handicap = "平手";
  for (const HANDICAP& h : kHandicaps) {
    KIFU_GAME g;
    bool isHirate;
    SetHandicap(h.name, &g, &isHirate);
    if (SameSetup(game.setup, g.setup) && game.firstPlayer == 1) handicap = h.name;
  }
  bool handicapGame = handicap && std::strcmp(handicap, "平手") != 0;
  if (handicap) {
    out += "手合割：";
    out += handicap;
    out += "\n";
  } else {
    std::string diagram;
    WriteKifDiagram(game.setup, &diagram);
    out += diagram;
  }
  out += (handicapGame ? "下手：" : "先手：") + game.names[0] + "\n";
  out += (handicapGame ? "上手：" : "後手：") + game.names[1] + "\n";
  if (!handicap && game.firstPlayer == 1) out += "後手番\n";
  out += "手数----指手---------消費時間--\n";
  int total[2] = {};
  int lastTo = 0;
  char buf[128];
  for (size_t i = 0; i < game.moves.size(); ++i) {
    const MOVE_TE& m = game.moves[i];
    std::string mv;
    if (m.to == lastTo) {
      mv = "同　";
    } else {
      char square[8];
      CKifu::Pos2StrPos(m.to, square);
      mv = square;
    }
    mv += KifPieceName(m.type);
    bool board = Uty_IsBanIn(m.from) != 0;
    if (m.nari) mv += "成";
    if (board) {
      std::snprintf(buf, sizeof buf, "(%d%d)", 10 - (m.from & 0x0F), (m.from >> 4) - 1);
      mv += buf;
    } else {
      mv += "打";
    }
    int sec = i < game.seconds.size() && game.seconds[i] > 0 ? game.seconds[i] : 0;
    int p = (game.firstPlayer + static_cast<int>(i)) % 2;
    total[p] += sec;
    int pad = 14 - Columns(mv);
    if (pad < 1) pad = 1;
    std::snprintf(buf, sizeof buf, "%4d ", static_cast<int>(i + 1));
    out += buf;
    out += mv;
    out.append(static_cast<size_t>(pad), ' ');
    std::snprintf(buf, sizeof buf, "(%2d:%02d/%02d:%02d:%02d)\n", sec / 60, sec % 60, total[p] / 3600,
                  total[p] / 60 % 60, total[p] % 60);
    out += buf;
    lastTo = m.to;
  }
  if (!game.ending.empty()) {
    std::snprintf(buf, sizeof buf, "%4d ", static_cast<int>(game.moves.size() + 1));
    out += buf;
    out += game.ending;
    out += "\n";
  }
}
