// CSA text: the reader of whole files (hostile input: every statement is checked before it
// changes anything) and the writer.

#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/record/GameGlobals.h"
#include "engine/record/KifuGame.h"

namespace {

const char* const kEndings[][2] = {
    {"%TORYO", "投了"},       {"%CHUDAN", "中断"},      {"%SENNICHITE", "千日手"},
    {"%TSUMI", "詰み"},       {"%JISHOGI", "持将棋"},   {"%TIME_UP", "切れ負け"},
    {"%ILLEGAL_MOVE", "反則負け"}, {"%KACHI", "入玉勝ち"}, {"%FUZUMI", "不詰"},
    {"%+ILLEGAL_ACTION", "反則負け"}, {"%-ILLEGAL_ACTION", "反則負け"}, {"%HIKIWAKE", "持将棋"},
    {"%MATTA", "中断"},
};

int Digit(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }

// A CSA square "77" (file, rank) as a square code; 0 for "00"; -1 for anything else.
int CsaSquare(std::string_view s) {
  int file = Digit(s[0]), rank = Digit(s[1]);
  if (file < 0 || rank < 0) return -1;
  if (file == 0 && rank == 0) return 0;
  if (file == 0 || rank == 0) return -1;
  return CKifu::CSAPos2DataPos(file * 10 + rank);
}

int SetupIndex(int sq) { return ((sq >> 4) - 2) * 9 + (sq & 0x0F) - 1; }

struct CsaReader {
  KIFU_GAME* game;
  KIFU_ERROR* error;
  int line = 0;
  bool positionStarted = false;  // a P line has been read
  bool positionSet = false;      // the start position is fixed and on the board
  bool rowsSeen[10] = {};
  bool namesSeen[2] = {};
  bool ended = false;
  int player = 0;
  int pending = -1;  // index of the last move, for a following time statement
  std::unique_ptr<SyoBan> board{NewScratchBoard()};

  int Fail(const std::string& why) {
    *error = KIFU_ERROR{line, why};
    return 0;
  }

  int FixPosition() {
    if (positionSet) return 1;
    bool anyRow = false;
    for (int r = 1; r <= 9; ++r) anyRow = anyRow || rowsSeen[r];
    if (anyRow) {
      for (int r = 1; r <= 9; ++r) {
        if (!rowsSeen[r]) return Fail("the board lacks row P" + std::to_string(r));
      }
    }
    std::string why;
    if (!CheckKifuSetup(game->setup, &why)) return Fail(why);
    if (!SetupKifuBoard(*game, board.get())) return Fail("the start position is refused");
    positionSet = true;
    player = game->firstPlayer;
    return 1;
  }

  int ClearForBoard() {
    if (!positionStarted) {
      std::memset(game->setup, 0, sizeof game->setup);
      positionStarted = true;
    }
    return 1;
  }

  int ReadPI(std::string_view s) {
    if (positionStarted) return Fail("a second start position");
    game->SetHirate();
    positionStarted = true;
    s.remove_prefix(2);
    while (!s.empty()) {
      if (s.size() < 4) return Fail("cut piece group in PI");
      int sq = CsaSquare(s);
      int name = CKifu::GetCSAName2DataType(std::string(s.substr(2, 2)).c_str());
      if (sq <= 0 || name == 0) return Fail("unreadable piece group in PI");
      int& cell = game->setup[SetupIndex(sq)];
      if ((cell & 0x1F) != name) return Fail("PI removes a piece that is not there");
      cell = 0;
      s.remove_prefix(4);
    }
    return 1;
  }

  int ReadRow(std::string_view s) {
    int rank = s[1] - '0';
    if (rowsSeen[rank]) return Fail("row P" + std::to_string(rank) + " given twice");
    if (rank == 1) {
      std::memset(game->setup, 0, 81 * sizeof(int));
      positionStarted = true;
    } else if (!rowsSeen[1]) {
      return Fail("row P" + std::to_string(rank) + " before row P1");
    }
    rowsSeen[rank] = true;
    s.remove_prefix(2);
    // Writers that strip trailing spaces leave the last empty square as " *".
    std::string padded(s);
    if (padded.size() == 26) padded += ' ';
    s = padded;
    for (int file = 9; file >= 1; --file) {
      if (s.size() < 3) return Fail("row P" + std::to_string(rank) + " has fewer than nine squares");
      std::string_view cell = s.substr(0, 3);
      s.remove_prefix(3);
      int sq = ((rank + 1) << 4) | (10 - file);
      if (cell == " * " || (cell[0] == ' ' && cell[1] == '*')) continue;
      if (cell[0] != '+' && cell[0] != '-') return Fail("unreadable square in row P" + std::to_string(rank));
      int name = CKifu::GetCSAName2DataType(std::string(cell.substr(1, 2)).c_str());
      if (name == 0 || name == 0x15) return Fail("unknown piece name in row P" + std::to_string(rank));
      game->setup[SetupIndex(sq)] = name | (cell[0] == '-' ? UPPER_BIT : 0);
    }
    for (char c : s) {
      if (c != ' ' && c != '\t') return Fail("row P" + std::to_string(rank) + " has more than nine squares");
    }
    return 1;
  }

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
      if (sq == 0 && name2 == "AL") {
        // Every piece not yet placed goes to this hand (mate problems use it).
        static const int kMax[9] = {0, 18, 4, 4, 4, 4, 2, 2, 0};
        int used[9] = {};
        for (int i = 0; i < 81; ++i) used[game->setup[i] & 0x0F] += game->setup[i] != 0;
        for (int k = 1; k <= 7; ++k) used[k] += game->setup[81 + k - 1] + game->setup[89 + k - 1];
        for (int k = 1; k <= 7; ++k) {
          if (used[k] < kMax[k]) game->setup[81 + owner * 8 + k - 1] += kMax[k] - used[k];
        }
        continue;
      }
      int name = CKifu::GetCSAName2DataType(name2.c_str());
      if (name == 0 || name == 0x15) return Fail("unknown piece name " + name2);
      if (sq == 0) {
        if (name & NARI_BIT) return Fail("a promoted piece in hand");
        if (name == OU) return Fail("a king in hand");
        int& n = game->setup[81 + owner * 8 + name - 1];
        if (n >= 18) return Fail("too many pieces in hand");
        ++n;
      } else {
        game->setup[SetupIndex(sq)] = name | (owner ? UPPER_BIT : 0);
      }
    }
    return 1;
  }

  int ReadMove(std::string_view s) {
    if (!FixPosition()) return 0;
    if (s.size() < 7) return Fail("cut move");
    int mover = s[0] == '-' ? 1 : 0;
    if (mover != player) return Fail("a move by the side not to move");
    int from = CsaSquare(s.substr(1, 2));
    int to = CsaSquare(s.substr(3, 2));
    std::string name2(s.substr(5, 2));
    int name = CKifu::GetCSAName2DataType(name2.c_str());
    if (from < 0 || to <= 0) return Fail("unreadable square in move");
    if (name == 0 || name == 0x15) return Fail("unknown piece name " + name2);
    std::string_view rest = s.substr(7);
    int promote = 0;
    if (from == 0) {
      if (name & NARI_BIT) return Fail("a promoted piece cannot be dropped");
      from = (mover ? 0xF0 : 0xD0) + name;
    } else {
      int code = board->ban[from];
      if (code == 0) return Fail("no piece on the origin square");
      int now = code & 0x1F;
      if (now == name) {
        promote = 0;
      } else if ((now | NARI_BIT) == name && !(now & NARI_BIT)) {
        promote = 1;
      } else {
        return Fail("the piece on the origin square is not a " + name2);
      }
    }
    MOVE_TE move;
    std::string why;
    if (!FindLegalMove(board.get(), mover, from, to, promote, &move, &why)) return Fail(why);
    PlayKifuMove(board.get(), move);
    game->moves.push_back(move);
    game->seconds.push_back(-1);
    pending = static_cast<int>(game->moves.size()) - 1;
    player = !player;
    if (!rest.empty()) {
      if (rest[0] != ',') return Fail("unexpected text after the move");
      return ReadStatements(rest.substr(1));
    }
    return 1;
  }

  int ReadTime(std::string_view s) {
    s.remove_prefix(1);
    int v = 0, n = 0;
    while (!s.empty() && Digit(s[0]) >= 0 && n < 7) {
      v = v * 10 + Digit(s[0]);
      s.remove_prefix(1);
      ++n;
    }
    if (n == 0) return 1;  // a bare "T" line says nothing
    if (pending >= 0 && game->seconds[pending] < 0) game->seconds[pending] = v;
    return 1;
  }

  int ReadStatements(std::string_view s) {
    while (!s.empty()) {
      size_t comma = s.find(',');
      std::string_view one = s.substr(0, comma);
      if (!ReadStatement(one)) return 0;
      if (comma == std::string_view::npos) break;
      s.remove_prefix(comma + 1);
    }
    return 1;
  }

  int ReadStatement(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    if (s.empty() || s[0] == '\'') return 1;
    if (ended) return 1;  // nothing after the game's ending belongs to it
    bool positionLine = s[0] == 'P' || ((s[0] == '+' || s[0] == '-') && s.size() == 1);
    if (positionLine && positionSet) return Fail("a position line after the moves began");
    if (StartsWith(s, "N+") || StartsWith(s, "N-")) {
      int p = s[1] == '-' ? 1 : 0;
      if (!namesSeen[p]) game->names[p] = std::string(s.substr(2));
      namesSeen[p] = true;
      return 1;
    }
    if (StartsWith(s, "PI")) return ReadPI(s);
    if (s.size() >= 2 && s[0] == 'P' && s[1] >= '1' && s[1] <= '9') return ReadRow(s);
    if (StartsWith(s, "P+") || StartsWith(s, "P-")) return ReadHandLine(s);
    if ((s[0] == '+' || s[0] == '-') && s.size() == 1) {
      game->firstPlayer = s[0] == '-' ? 1 : 0;
      return 1;
    }
    if (s[0] == '+' || s[0] == '-') return ReadMove(s);
    if (s[0] == 'T') return ReadTime(s);
    if (s[0] == '%') {
      if (!FixPosition()) return 0;
      if (!ended) {
        ended = true;
        for (auto& e : kEndings) {
          if (s == e[0]) game->ending = e[1];
        }
      }
      return 1;
    }
    return 1;  // V2.2, $ information and anything else unknown
  }
};

}  // namespace

int ReadCsaText(const std::string& text, KIFU_GAME* game, KIFU_ERROR* error) {
  KIFU_GAME g;
  KIFU_ERROR e;
  CsaReader reader{&g, &e};
  for (const RECORD_LINE& l : SplitRecordLines(text)) {
    reader.line = l.number;
    if (!l.text.empty() && l.text[0] == '\'') continue;  // comments may be of any length
    if (l.text.size() > KIFU_LINE_MAX) {
      e = KIFU_ERROR{l.number, "line longer than " + std::to_string(KIFU_LINE_MAX) + " characters"};
      if (error) *error = e;
      return 0;
    }
    // Hand lines are the one place where a comma is part of nothing; elsewhere it separates.
    std::string_view s = l.text;
    if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
    bool ok = (s.size() >= 2 && s[0] == 'P') ? reader.ReadStatement(s) : reader.ReadStatements(s);
    if (!ok) {
      if (error) *error = e;
      return 0;
    }
  }
  reader.line = 0;
  if (!reader.FixPosition()) {
    if (error) *error = e;
    return 0;
  }
  *game = std::move(g);
  return 1;
}

static void AppendPosition(std::string* out, const KIFU_GAME& game) {
  std::unique_ptr<SyoBan> b(NewScratchBoard());
  unsigned char ban[256];
  std::memset(ban, 0xFF, sizeof ban);
  if (SetupKifuBoard(game, b.get())) std::memcpy(ban, b->ban, sizeof ban);
  int saved = g_Sente;
  g_Sente = game.firstPlayer;
  out->append(CKifu::PrintBan(ban));
  g_Sente = saved;
}

void WriteCsaText(const KIFU_GAME& game, std::string* text) {
  std::string& out = *text;
  out.clear();
  const char* sep = "'===============================================================\n";
  out += "'バージョン\n'V2.1\n\n'対局者名\n";
  out += "N+" + game.names[0] + "\n";
  out += "N-" + game.names[1] + "\n\n";
  out += sep;
  out += "'開始局面\n";
  out += sep;
  AppendPosition(&out, game);
  out += "\n";
  out += sep;
  out += "'指し手と消費時間\n";
  out += sep;
  char buf[KIFU_MOVE_TEXT_MAX];
  for (size_t i = 0; i < game.moves.size(); ++i) {
    CKifu::MoveTe2CsaKifuStr(game.moves[i], buf, -1);
    out += buf;
    out += "\n";
    if (i < game.seconds.size() && game.seconds[i] >= 0) {
      std::snprintf(buf, sizeof buf, "T%d\n", game.seconds[i]);
      out += buf;
    }
  }
  for (auto& e : kEndings) {
    if (!game.ending.empty() && game.ending == e[1]) {
      out += e[0];
      out += "\n";
      break;
    }
  }
}
