/*
 * Stores the moves of a game in one fixed array and converts squares, pieces, moves and boards
 * between the engine's codes and KIF or CSA text. A move and the key and hands of the position
 * after it are recorded separately, and neither step advances g_nTurnCount, which decides how many
 * records count as the game. The move writers build their text from the square and name helpers;
 * the CSA parser goes the other way, but needs the board as it stood before the move to fill in
 * piece and capture.
 */
#include "engine/record/Kifu.h"

#include <cstdio>
#include <cstring>

#include "engine/record/GameGlobals.h"
#include "engine/record/KifMoveLine.h"

KIFU_RECORD g_KifuWork[KIFU_RECORD_MAX];
CKifu* CKifu::s_pInst = nullptr;

namespace {

// Indexed by kind, plus 8 for a promoted piece: a promoted pawn is 1 + 8 = 9, "TO". Gold, kind 5,
// has no promoted form, hence the "--" at 13. The reader tables below follow the piece code
// instead, so indexes are not interchangeable.
const char* const kCsaWriterNames[16] = {"* ", "FU", "KY", "KE", "GI", "KI", "KA", "HI",
                                         "OU", "TO", "NY", "NK", "NG", "--", "UM", "RY"};
// Indexed by piece code: entries 9-16 are not pieces.
const char* const kCsaReaderNames[24] = {"* ", "FU", "KY", "KE", "GI", "KI", "KA", "HI",
                                         "OU", "* ", "* ", "* ", "* ", "* ", "* ", "* ",
                                         "* ", "TO", "NY", "NK", "NG", "--", "UM", "RY"};
const char* const kKifReaderNames[24] = {"\xE3\x80\x80", "歩", "香", "桂", "銀", "金", "角", "飛",
                                         "玉", "* ", "* ", "* ", "* ", "* ", "* ", "* ",
                                         "* ", "と", "杏", "圭", "全", "--", "馬", "龍"};
const char* const kWideDigits[10] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
const char* const kKanjiDigits[10] = {"", "一", "二", "三", "四", "五", "六", "七", "八", "九"};

// Hand counts as KIF writes them; "十" alone is followed by a full-width space.
const char* const kKifNumerals[21] = {
    "\xE3\x80\x80", "一", "二", "三", "四", "五", "六", "七", "八", "九", "十\xE3\x80\x80",
    "十一", "十二", "十三", "十四", "十五", "十六", "十七", "十八", "十九", "ERROR!"};

char s_BanText[KIFU_BAN_TEXT_MAX];

// Appends without ever writing past the shared buffer; a text that does not fit is cut.
struct TextOut {
  char* buf;
  size_t cap;
  size_t len = 0;
  void Add(const char* s) {
    size_t n = std::strlen(s);
    // len stays at most cap - 1, which keeps room for the terminator: with cap 64 and len 60, an
    // eight-byte text is cut to 3 bytes.
    if (len + n >= cap) n = cap - 1 - len;
    std::memcpy(buf + len, s, n);
    len += n;
    buf[len] = '\0';
  }
};

size_t Utf8Len(const char* s) {
  unsigned char c = static_cast<unsigned char>(*s);
  if (c < 0x80) return 1;
  if ((c & 0xE0) == 0xC0) return 2;
  if ((c & 0xF0) == 0xE0) return 3;
  return 4;
}

// Hand counts lie at 0xD0 + kind for player 0 and 0xF0 + kind for player 1. A piece is written
// once per count after the square "00", so two pawns held by player 0 give "P+00FU00FU". A side
// with an empty hand gets no line.
void AppendDai(TextOut* out, const unsigned char* ban) {
  bool any = false;
  for (int k = 1; k <= 8; ++k) {
    if (ban[0xD0 + k] || ban[0xF0 + k]) any = true;
  }
  if (!any) return;
  out->Add("'持ち駒\n");
  for (int player = 0; player < 2; ++player) {
    int base = player ? 0xF0 : 0xD0;
    bool has = false;
    for (int k = 1; k <= 8; ++k) has = has || ban[base + k] != 0;
    if (!has) continue;
    out->Add(player ? "P-" : "P+");
    for (int k = 1; k <= 8; ++k) {
      for (int c = 0; c < ban[base + k]; ++c) {
        out->Add("00");
        out->Add(CKifu::GetType2StrName(k));
      }
    }
    out->Add("\n");
  }
}

}  // namespace

// --- the record buffer ---

void CKifu::ClearData(int n) {
  if (n <= 0) {
    // A new game: its first move is stored at FIRST_TESU, record 0 is never a move.
    std::memset(g_KifuWork, 0, sizeof g_KifuWork);
    g_nTurnCount = FIRST_TESU;
    return;
  }
  if (n > KIFU_RECORD_MAX) n = KIFU_RECORD_MAX;
  int end = g_nTurnCount < KIFU_RECORD_MAX ? g_nTurnCount : KIFU_RECORD_MAX;
  // Cuts the game back so that n is the next move to record. With ten moves g_nTurnCount is 11;
  // ClearData(6) wipes records 6 to 10 and leaves five moves.
  for (int i = n; i < end; ++i) std::memset(&g_KifuWork[i], 0, sizeof(KIFU_RECORD));
  g_nTurnCount = n;
}

int CKifu::RecordMoveTe(const MOVE_TE& move, int i) {
  if (i <= 0 || i >= KIFU_RECORD_MAX) return 0;
  g_KifuWork[i].move = move;
  return 1;
}

int CKifu::RecordKifuHash(int i, uint64_t key, uint32_t hand0, uint32_t hand1) {
  // Index 0 is accepted here, unlike in RecordMoveTe, because record 0 carries the key and hands
  // of the start position.
  if (i < 0 || i >= KIFU_RECORD_MAX) {
    LogLine("record: position %d is outside the game record of %d moves", i, KIFU_RECORD_MAX - 1);
    return 0;
  }
  g_KifuWork[i].key = key;
  g_KifuWork[i].hand[0] = hand0;
  g_KifuWork[i].hand[1] = hand1;
  return 1;
}

void CKifu::GetMoveTe(MOVE_TE* move, int i) {
  if (!move) return;
  // An index outside the moves reads as the zero move, so MoveTe2KifuStr can ask for move n - 1
  // without checking n first.
  if (i <= 0 || i >= KIFU_RECORD_MAX) {
    *move = g_ZeroMove;
    return;
  }
  *move = g_KifuWork[i].move;
}

int CKifu::RecordedMoves() {
  int n = g_nTurnCount - FIRST_TESU;
  if (n < 0) return 0;
  return n < KIFU_RECORD_MAX - FIRST_TESU ? n : KIFU_RECORD_MAX - FIRST_TESU;
}

// --- texts ---

void CKifu::MoveTe2KifuStr(const MOVE_TE& move, char* dst, int n) {
  if (!dst) return;
  TextOut out{dst, KIFU_MOVE_TEXT_MAX};
  dst[0] = '\0';
  if (move.to == NULL_POS) {
    out.Add("NULL");
    return;
  }
  char buf[32];
  if (n > 0) {
    std::snprintf(buf, sizeof buf, "%3d: ", n);
    out.Add(buf);
  }
  out.Add(Uty_KomaGetPlayerType(move.type) ? "▽" : "▲");
  MOVE_TE previous;
  GetMoveTe(&previous, n - 1);
  // The previous move comes from the record, so record n - 1 must be stored before the text of
  // move n is made. The test n > 1 keeps move 1 from being compared with the zero move.
  if (n > 1 && previous.to == move.to) {
    out.Add("同");
  } else {
    Pos2StrPos(move.to, buf);
    out.Add(buf);
  }
  out.Add(KifPieceName(move.type));
  // An origin off the board is a hand slot, so the move is a drop and gets no origin in brackets.
  bool board = Uty_IsBanIn(move.from);
  if (move.nari) {
    out.Add("成");
  } else if (!board) {
    out.Add("打");
  }
  if (board) {
    char sq[8];
    Pos2StrPos(move.from, sq);
    out.Add("(");
    out.Add(sq);
    out.Add(")");
  }
}

void CKifu::MoveTe2CsaKifuStr(const MOVE_TE& move, char* dst, int seconds) {
  if (!dst) return;
  int code = move.type;
  // move.type is the piece before the move, but CSA names what stands on the target afterwards, so
  // promotion is folded in here. A player 0 pawn going from 0x83 to 0x73 gives "+7776FU". A drop
  // gets the origin 00 because DataPos2CsaPos returns 0 for a hand slot.
  if (move.nari) code |= NARI_BIT;
  std::snprintf(dst, KIFU_MOVE_TEXT_MAX, "%s%02d%02d%s", Uty_KomaGetPlayerType(move.type) ? "-" : "+",
                DataPos2CsaPos(move.from), DataPos2CsaPos(move.to), GetType2StrName(code));
  // A negative time leaves the field out; 0 is still written, as T0.
  if (seconds >= 0) {
    size_t len = std::strlen(dst);
    std::snprintf(dst + len, KIFU_MOVE_TEXT_MAX - len, "    ,T%d", seconds);
  }
}

const char* CKifu::PrintDai(const unsigned char* ban) {
  TextOut out{s_BanText, sizeof s_BanText};
  s_BanText[0] = '\0';
  if (ban) AppendDai(&out, ban);
  return s_BanText;
}

const char* CKifu::PrintBan(const unsigned char* ban) {
  TextOut out{s_BanText, sizeof s_BanText};
  s_BanText[0] = '\0';
  if (!ban) return s_BanText;
  AppendDai(&out, ban);
  char buf[8];
  for (int rank = 1; rank <= 9; ++rank) {
    std::snprintf(buf, sizeof buf, "P%d", rank);
    out.Add(buf);
    for (int file = 9; file >= 1; --file) {
      int code = ban[((rank + 1) << 4) | (10 - file)];
      if (code == 0) {
        out.Add(" * ");
      } else {
        out.Add(Uty_KomaGetPlayerType(code) ? "-" : "+");
        out.Add(GetType2StrName(code & 0x1F));
      }
    }
    out.Add("\n");
  }
  out.Add("'先手番\n");
  // This is the sign of the side that moved first in the game, not of the side to move in the
  // dumped position.
  out.Add(g_Sente ? "-\n" : "+\n");
  return s_BanText;
}

// --- squares and names ---

void CKifu::Pos2StrPos(int square, char* dst) {
  if (!dst) return;
  dst[0] = '\0';
  if (!Uty_IsBanIn(square)) return;
  // The high nibble is rank + 1 and the low nibble 10 - file, so 0x83 is file 7, rank 7. Both
  // characters take three bytes in UTF-8, which with the terminator makes the 7 passed to
  // snprintf.
  int file = 10 - (square & 0x0F);
  int rank = (square >> 4) - 1;
  std::snprintf(dst, 7, "%s%s", kWideDigits[file], kKanjiDigits[rank]);
}

int CKifu::DataPos2CsaPos(int square) {
  if (!Uty_IsBanIn(square)) return 0;
  return (10 - (square & 0x0F)) * 10 + ((square >> 4) - 1);
}

int CKifu::CSAPos2DataPos(int n) {
  int file = n / 10, rank = n % 10;
  // Rank 0 needs its own test: 20 lies between 11 and 99 but names no square.
  if (n < 11 || n > 99 || file < 1 || rank < 1) return 0;
  return ((rank + 1) << 4) | (10 - file);
}

const char* CKifu::GetType2StrName(int code) {
  int i = (code & 0x0F) + ((code & NARI_BIT) ? 8 : 0);
  // Promoted kings and stones have no entry; they must not read past the table.
  return i < 16 ? kCsaWriterNames[i] : kCsaWriterNames[0];
}

// Compares two bytes, so the text may go on after the name. The index found is the piece code
// without its side: "TO" gives 17, the pawn's 1 plus 16 for promotion.
int CKifu::GetCSAName2DataType(const char* text) {
  if (!text || !text[0] || !text[1]) return 0;
  for (int i = 0; i < 24; ++i) {
    if (text[0] == kCsaReaderNames[i][0] && text[1] == kCsaReaderNames[i][1]) return i;
  }
  return 0;
}

int CKifu::GetKifName2DataType(const char* text) {
  if (!text || !text[0]) return 0;
  size_t n = Utf8Len(text);
  // A character cut off by the end of the text is refused before memcmp could read past the
  // terminator.
  if (std::strlen(text) < n) return 0;
  for (int i = 0; i < 24; ++i) {
    if (std::strlen(kKifReaderNames[i]) >= n && std::memcmp(text, kKifReaderNames[i], n) == 0 &&
        Utf8Len(kKifReaderNames[i]) == n) {
      return i;
    }
  }
  return 0;
}

int CKifu::KanjiNum2Int(const char* text) {
  if (!text) return 0;
  for (int i = 1; i <= 9; ++i) {
    if (std::strcmp(text, kKanjiDigits[i]) == 0) return i;
  }
  return 0;
}

// Matches a numeral at the start of the text and reports its length in bytes, so a parser can step
// over it: "十八" gives 18 and 6. The length also separates two zeros: a full-width space gives 0
// with length 3, unknown text 0 with length 0.
int CKifu::KifNum2IntNum(const char* text, int* len) {
  if (len) *len = 0;
  if (!text) return 0;
  for (int i = 0; i < 21; ++i) {
    size_t n = std::strlen(kKifNumerals[i]);
    if (std::strncmp(text, kKifNumerals[i], n) == 0) {
      if (len) *len = static_cast<int>(n);
      return i;
    }
  }
  return 0;
}

// --- single moves ---

void CKifu::CsaStr2MoveTe(const char* text, MOVE_TE* move, const SyoBan& ban) {
  if (!move) return;
  *move = g_ZeroMove;
  if (!text) return;
  size_t len = 0;
  while (len < 8 && text[len]) ++len;
  if (len < 7) return;
  int player = text[0] == '-' ? 1 : 0;
  auto digits = [&](int at) {
    if (text[at] < '0' || text[at] > '9' || text[at + 1] < '0' || text[at + 1] > '9') return 0;
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
  };
  int from = CSAPos2DataPos(digits(1));
  int to = CSAPos2DataPos(digits(3));
  int name = GetCSAName2DataType(text + 5);
  int named = name | (player ? UPPER_BIT : 0);
  if (name == 0) return;
  // Origin 00 is a drop, so the piece and its index come from the mover's hand slot.
  if (from == 0) {
    int kind = name & 0x0F;
    if (name & NARI_BIT) return;  // nothing promoted is ever dropped
    int hand = (player ? 0xF0 : 0xD0) + kind;
    move->from = static_cast<unsigned char>(hand);
    move->to = static_cast<unsigned char>(to);
    move->type = static_cast<unsigned char>(named);
    move->index = ban.BanGetIndex(hand);
    return;
  }
  move->from = static_cast<unsigned char>(from);
  move->to = static_cast<unsigned char>(to);
  // Piece, index and capture are read off the board, so this move must not have been played on it
  // yet.
  move->index = ban.BanGetIndex(from);
  move->type = static_cast<unsigned char>(ban.BanGetType(from));
  if (to) {
    move->capType = static_cast<unsigned char>(ban.BanGetType(to));
    move->capIndex = move->capType ? ban.BanGetIndex(to) : 0;
  }
  // A name that differs from the piece on the origin marks a promotion: a player 0 pawn, code 1,
  // written as "TO", 17, gives 1; written as "FU" it gives 0.
  move->nari = ban.BanGetType(from) != named ? 1 : 0;
}

// Builds a move from plain square numbers without testing its legality. The result is the index of
// the captured piece; 0 means no capture, but also an origin that could not be resolved, which
// leaves the zero move.
int CKifu::Kisen2MoveTe(const SyoBan& ban, int from, int to, int player, MOVE_TE* move) {
  if (!move) return 0;
  *move = g_ZeroMove;
  auto square = [](int v) {
    if (v < 1 || v > 81) return 0;
    // Squares count along the ranks from file 1: 61 is rank 7, file 7, which is 0x83.
    int rank = (v - 1) / 9 + 1, file = (v - 1) % 9 + 1;
    return ((rank + 1) << 4) | (10 - file);
  };
  if (from >= 1 && from <= 81) {
    int sq = square(from);
    move->from = static_cast<unsigned char>(sq);
    move->type = static_cast<unsigned char>(ban.BanGetType(sq));
    move->index = ban.BanGetIndex(sq);
  } else if (from > 81) {
    int d = from - 101;
    int base = player ? 0xF0 : 0xD0;
    bool found = false;
    for (int kind = 7; kind >= 1; --kind) {
      int f = ban.ban[base + kind];
      if (f == 0) continue;
      if (d <= f) {
        move->from = static_cast<unsigned char>(base + kind);
        move->type = static_cast<unsigned char>(kind | (player ? UPPER_BIT : 0));
        move->index = ban.BanGetIndex(base + kind);
        found = true;
        break;
      }
      d -= f;
    }
    if (!found) return 0;
  } else {
    return 0;
  }
  // 100 added to the target marks promotion: 124 is square 24, rank 3, file 6, with nari set.
  if (to > 100) {
    move->nari = 1;
    to -= 100;
  }
  int sq = square(to);
  move->to = static_cast<unsigned char>(sq);
  if (sq && ban.ban[sq]) {
    move->capType = ban.ban[sq];
    move->capIndex = ban.BanGetIndex(sq);
    return move->capIndex;
  }
  return 0;
}
