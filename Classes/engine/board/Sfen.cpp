/*
 * Converts positions and moves between text and the board. Reading works on a local record: the
 * text is split at spaces, the board and hand fields fill the record, the whole is checked for
 * impossible piece sets, and the caller's copy is written once nothing has been refused. Laying it
 * out on a SyoBan is a separate step after that. Writing reads the codes and hand counts straight
 * from `ban`. A move text is not decoded; it is matched against the notation of each legal move.
 */
#include "engine/board/Sfen.h"

#include "engine/board/Perft.h"

#include <cctype>
#include <cstring>

const char* const kSfenHirate = "lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1";

namespace {

constexpr size_t kMaxLength = 256;  // the longest real SFEN is well under 150 characters
// Largest number of each kind in a set, by kind code. The king's entry is 0 because it is never
// looked up: kings are refused in hand and counted per side on the board.
constexpr int kKindMax[9] = {0, 18, 4, 4, 4, 4, 2, 2, 0};
constexpr const char* kKindLetters = " PLNSGBRK";

int KindOfLetter(char c) {
  // Case is ignored here; callers take the owner from it. strchr also matches the terminating
  // zero, which would give kind 9, hence the test for '\0'.
  const char* at = std::strchr("PLNSGBRK", std::toupper(static_cast<unsigned char>(c)));
  return (at && c != '\0') ? static_cast<int>(at - "PLNSGBRK") + 1 : 0;
}

bool Refuse(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

// Fills only squares that hold a piece, so `setup` must come in zeroed. The checks on row and col
// before each write keep the index within 0 to 80.
bool ReadBoard(const std::string& field, int* setup, std::string* error) {
  int row = 0, col = 0;
  bool promote = false;
  for (size_t k = 0; k < field.size(); ++k) {
    char c = field[k];
    if (c == '/') {
      if (promote) return Refuse(error, "'+' without a piece");
      if (col != 9) return Refuse(error, "row " + std::to_string(row + 1) + " does not have 9 squares");
      if (++row >= 9) return Refuse(error, "more than 9 rows");
      col = 0;
      continue;
    }
    if (c >= '1' && c <= '9') {
      if (promote) return Refuse(error, "'+' without a piece");
      col += c - '0';
      if (col > 9) return Refuse(error, "row " + std::to_string(row + 1) + " has more than 9 squares");
      continue;
    }
    if (c == '+') {
      if (promote) return Refuse(error, "'+' twice");
      promote = true;
      continue;
    }
    int kind = KindOfLetter(c);
    if (kind == 0) return Refuse(error, std::string("bad character '") + c + "' in the board");
    if (col >= 9) return Refuse(error, "row " + std::to_string(row + 1) + " has more than 9 squares");
    if (promote && (kind == KIN || kind == OU)) return Refuse(error, std::string("'+") + c + "' cannot promote");
    // Lower case means the upper side. For example +p gives 1 | 0x10 | 0x20 = 0x31.
    int code = kind | (std::islower(static_cast<unsigned char>(c)) ? UPPER_BIT : 0) | (promote ? NARI_BIT : 0);
    setup[row * 9 + col] = code;
    ++col;
    promote = false;
  }
  if (promote) return Refuse(error, "'+' without a piece");
  if (row != 8 || col != 9) return Refuse(error, "the board needs 9 rows of 9 squares");
  return true;
}

bool ReadHands(const std::string& field, int* setup, std::string* error) {
  if (field == "-") return true;
  size_t k = 0;
  while (k < field.size()) {
    int count = 0;
    size_t digits = 0;
    while (k < field.size() && std::isdigit(static_cast<unsigned char>(field[k]))) {
      // Two digits at most keep the count below 100, so it cannot overflow.
      if (++digits > 2) return Refuse(error, "impossible hand count");
      count = count * 10 + (field[k] - '0');
      ++k;
    }
    if (digits == 0) count = 1;
    if (count == 0) return Refuse(error, "impossible hand count 0");
    if (k >= field.size()) return Refuse(error, "hand count without a piece");
    char c = field[k++];
    int kind = KindOfLetter(c);
    if (kind == 0) return Refuse(error, std::string("bad character '") + c + "' in the hands");
    if (kind == OU) return Refuse(error, "a king in hand");
    // The lower hand has slots 81 to 88, the upper 89 to 96: b is kind 6, so 81 + 8 + 5 = 94.
    int slot = 81 + (std::islower(static_cast<unsigned char>(c)) ? 8 : 0) + kind - 1;
    // A letter may come more than once and adds up, so PP equals 2P; the limit is tested on the
    // running sum.
    setup[slot] += count;
    if (setup[slot] > kKindMax[kind]) return Refuse(error, std::string("impossible hand count of '") + c + "'");
  }
  return true;
}

// Needs the board and both hands filled in, because a kind's total runs over all three. Promoted
// pieces count under their unpromoted kind.
bool CheckPieces(const int* setup, std::string* error) {
  int perKind[9] = {};
  int kings[2] = {};
  for (int k = 0; k < 81; ++k) {
    int code = setup[k];
    if (code == 0) continue;
    int kind = code & 0x0F;
    int player = (code >> 5) & 1;
    int row = k / 9;  // 0 = rank 1, the upper side's back row
    ++perKind[kind];
    if (kind == OU && ++kings[player] > 1)
      return Refuse(error, std::string("a second king for ") + (player ? "white" : "black"));
    if (!(code & NARI_BIT)) {
      // A white knight on row 7 has 8 - 7 = 1 row ahead and is refused, since its jump needs two.
      int ahead = player ? 8 - row : row;  // rows left in front of the piece
      if ((kind == FU || kind == KYO) && ahead < 1)
        return Refuse(error, std::string("a ") + (kind == FU ? "pawn" : "lance") + " on its last rank");
      if (kind == KEI && ahead < 2) return Refuse(error, "a knight on its last two ranks");
    }
  }
  for (int k = 81; k < SETUP_SIZE; ++k) perKind[(k - 81) % 8 + 1] += setup[k];
  for (int kind = FU; kind < OU; ++kind)
    if (perKind[kind] > kKindMax[kind])
      return Refuse(error, std::string("more pieces of '") + kKindLetters[kind] + "' than a set holds");
  for (int player = 0; player < 2; ++player) {
    for (int col = 0; col < 9; ++col) {
      // Only the exact unpromoted code is counted, so a promoted pawn may share the file.
      int pawns = 0;
      for (int row = 0; row < 9; ++row)
        if (setup[row * 9 + col] == (FU | (player ? UPPER_BIT : 0))) ++pawns;
      if (pawns > 1) return Refuse(error, "two unpromoted pawns of one side in file " + std::to_string(9 - col));
    }
  }
  return true;
}

}  // namespace

int SfenRead(const std::string& text, SFEN_POSITION* out, std::string* error) {
  if (text.size() > kMaxLength) return Refuse(error, "SFEN too long");
  for (char c : text)
    if (!std::isprint(static_cast<unsigned char>(c))) return Refuse(error, "bad character in SFEN");
  std::string fields[5];
  int n = 0;
  for (size_t k = 0; k < text.size();) {
    while (k < text.size() && text[k] == ' ') ++k;
    if (k >= text.size()) break;
    size_t end = text.find(' ', k);
    if (end == std::string::npos) end = text.size();
    if (n == 5) return Refuse(error, "unexpected text after the SFEN");
    fields[n++] = text.substr(k, end - k);
    k = end;
  }
  int first = 0;
  if (n > 0 && fields[0] == "sfen") first = 1;
  if (n == 1 && fields[0] == "startpos") return SfenRead(kSfenHirate, out, error);
  if (n - first < 3) return Refuse(error, "SFEN needs board, side to move and hands");
  // Five fields are right only when the first is the word sfen.
  if (first == 0 && n == 5) return Refuse(error, "unexpected text after the SFEN");

  SFEN_POSITION pos = {};
  if (!ReadBoard(fields[first], pos.setup, error)) return 0;
  const std::string& side = fields[first + 1];
  if (side != "b" && side != "w") return Refuse(error, "side to move must be 'b' or 'w'");
  pos.player = side == "w" ? 1 : 0;
  if (!ReadHands(fields[first + 2], pos.setup, error)) return 0;
  pos.moveNumber = 1;
  if (n - first == 4) {
    const std::string& number = fields[first + 3];
    // Six digits at most, so the value stays within 999999 and int is wide enough.
    if (number.empty() || number.size() > 6) return Refuse(error, "bad move number");
    int value = 0;
    for (char c : number) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return Refuse(error, "bad move number");
      value = value * 10 + (c - '0');
    }
    if (value < 1) return Refuse(error, "bad move number");
    pos.moveNumber = value;
  }
  if (!CheckPieces(pos.setup, error)) return 0;
  *out = pos;
  return 1;
}

int SfenSetup(SyoBan* board, const std::string& text, int* player, std::string* error) {
  SFEN_POSITION pos;
  if (!SfenRead(text, &pos, error)) return 0;
  // SetSituation checks the record before it changes anything, so a refusal here leaves the board
  // and `player` alone.
  if (!board->SetSituation(pos.setup)) return Refuse(error, "the board refused the position");
  if (player) *player = pos.player;
  return 1;
}

std::string SfenWrite(const SyoBan& board, int player) {
  std::string out;
  for (int row = 2; row <= 10; ++row) {
    int empty = 0;
    for (int col = 1; col <= 9; ++col) {
      int code = board.ban[row * 16 + col];
      if (code == 0 || (code & 0x0F) == ISHI) {  // SFEN has no stones
        ++empty;
        continue;
      }
      if (empty) out += static_cast<char>('0' + empty);
      empty = 0;
      if (code & NARI_BIT) out += '+';
      char letter = kKindLetters[code & 0x0F];
      out += (code & UPPER_BIT) ? static_cast<char>(std::tolower(letter)) : letter;
    }
    if (empty) out += static_cast<char>('0' + empty);
    if (row < 10) out += '/';
  }
  out += player ? " w " : " b ";
  std::string hands;
  static constexpr int kHandOrder[7] = {HI, KAKU, KIN, GIN, KEI, KYO, FU};
  for (int owner = 0; owner < 2; ++owner)
    for (int kind : kHandOrder) {
      // The hand codes hold the counts: 0xD1 for black's pawns, 0xF1 for white's.
      int n = board.ban[(owner ? 0xF0 : 0xD0) + kind];
      if (n == 0) continue;
      if (n > 1) hands += std::to_string(n);
      char letter = kKindLetters[kind];
      hands += owner ? static_cast<char>(std::tolower(letter)) : letter;
    }
  out += hands.empty() ? "-" : hands;
  out += " 1";
  return out;
}

std::string MoveToUsi(const MOVE_TE& move) {
  if (move.to == NULL_POS) return "pass";
  auto square = [](int sq) {
    std::string s;
    // Column 1 is file 9 and row 2 is rank a: square 0x83 gives 10 - 3 = 7 and 8 - 2 = 6, so 7g.
    s += static_cast<char>('0' + (10 - (sq & 0x0F)));
    s += static_cast<char>('a' + ((sq >> 4) - 2));
    return s;
  };
  std::string out;
  if (Uty_IsBanIn(move.from)) {
    out = square(move.from) + square(move.to);
    if (move.nari) out += '+';
    return out;
  }
  // An origin off the board means a drop. The letter is upper case for both sides, as the owner
  // bit is masked off.
  int kind = move.type & 0x0F;
  out += kind == ISHI ? '*' : kKindLetters[kind];
  out += '*';
  return out + square(move.to);
}

int MoveFromUsi(SyoBan* board, const std::string& usi, int player, MOVE_TE* out) {
  if (usi.size() < 4 || usi.size() > 5) return 0;
  static MOVE_TE moves[MOVE_LIST_MAX];  // not re-entered: one reader of outside text at a time
  // Legality comes from the generator, so text that is well formed but names an illegal move finds
  // no match and leaves `out` alone.
  int n = LegalMoveAll(board, moves, player, PERFT_EXACT_RULES);
  for (int k = 0; k < n; ++k)
    if (MoveToUsi(moves[k]) == usi) {
      *out = moves[k];
      return 1;
    }
  return 0;
}
