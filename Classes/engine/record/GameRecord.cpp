/*
 * Checks and names start positions, translates ending words, and builds the move tree of a shogi
 * record on a scratch board. A reader drives RecordBuilder in file order: Begin lays out the
 * start, Play or PlayResolved appends to the innermost open line, BeginVariation backs out to the
 * line that reaches a move number and opens a branch there, and Finish settles what is still held.
 * Those calls share the stack of open lines, the board, the player to move and at most one foul
 * not yet written to the tree. The free functions convert between the main line and KIFU_GAME,
 * search headers and count variations.
 */
#include "engine/record/GameRecord.h"

#include <cstring>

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

// Set-ups run rank by rank from the top, each rank from file 9 down to file 1. File 9 rank 1 is
// index 0, and file 8 rank 2 is (2 - 1) * 9 + (10 - 8) - 1 = 10.
int SetupIndexOf(int file, int rank) { return (rank - 1) * 9 + (10 - file) - 1; }

// Three words stand in two rows: 反則負け, 持将棋 and 中断. IllegalMove, Draw and Matta therefore read back
// as FoulLoss, Impasse and Suspended once written as words, and moving rows would change that.
struct ENDING_WORD {
  RecordEnding ending;
  const char* word;
};
// The first entry of a word is the ending it reads as.
const ENDING_WORD kEndingWords[] = {
    {RecordEnding::Resign, "投了"},          {RecordEnding::Mate, "詰み"},
    {RecordEnding::Repetition, "千日手"},    {RecordEnding::Impasse, "持将棋"},
    {RecordEnding::TimeUp, "切れ負け"},      {RecordEnding::FoulWin, "反則勝ち"},
    {RecordEnding::FoulLoss, "反則負け"},    {RecordEnding::EnteringKing, "入玉勝ち"},
    {RecordEnding::Suspended, "中断"},       {RecordEnding::NoMate, "不詰"},
    {RecordEnding::Sealed, "封じ手"},        {RecordEnding::IllegalMove, "反則負け"},
    {RecordEnding::Draw, "持将棋"},          {RecordEnding::Matta, "中断"},
    {RecordEnding::DefaultWin, "不戦勝"},    {RecordEnding::DefaultLoss, "不戦敗"},
    {RecordEnding::WinDeclared, "勝ち宣言"}, {RecordEnding::TimeOut, "時間切れ"},
};

// Indexed by the low four bits of a piece code, so index 0 is unused. The two kings are the total
// for both sides; the limit per side needs its own test.
const int kKindMax[9] = {0, 18, 4, 4, 4, 4, 2, 2, 2};
const char* const kKindNames[9] = {"", "歩", "香", "桂", "銀", "金", "角", "飛", "玉"};
const char* const kSideNames[2] = {"先手", "後手"};

std::string SquareText(int sq) {
  char buf[8];
  CKifu::Pos2StrPos(sq, buf);
  return buf;
}

// Counts each line in the list plus everything nested in it, by mutual recursion with
// CountVariations. Two lines, one of them holding a variation of its own, give 1 + 0 + 1 + 1 = 3.
int CountIn(const std::vector<RECORD_BRANCH>& lines) {
  int n = 0;
  for (const RECORD_BRANCH& b : lines) n += 1 + CountVariations(b);
  return n;
}

}  // namespace

const char* EndingKifWord(RecordEnding ending) {
  for (const ENDING_WORD& e : kEndingWords) {
    if (e.ending == ending) return e.word;
  }
  return "";
}

RecordEnding EndingOfKifWord(std::string_view word) {
  for (const ENDING_WORD& e : kEndingWords) {
    if (word == e.word) return e.ending;
  }
  return RecordEnding::None;
}

// Unlike EndingOfKifWord, this accepts text after the word. With no match it returns None and sets
// the length to 0; `length` may be null.
RecordEnding EndingAtStart(std::string_view s, size_t* length) {
  RecordEnding best = RecordEnding::None;
  size_t bestLength = 0;
  for (const ENDING_WORD& e : kEndingWords) {
    size_t n = std::strlen(e.word);
    // The strict comparison lets a longer word win, while words of equal length keep the earlier
    // row. 反則負け thus stays FoulLoss although IllegalMove has the same word.
    if (n > bestLength && s.substr(0, n) == e.word) {
      best = e.ending;
      bestLength = n;
    }
  }
  if (length) *length = bestLength;
  return best;
}

// A new record is a complete even game, so a reader that finds no start in its file needs to set
// nothing.
RECORD_START::RECORD_START() : handicap("平手") {
  std::memcpy(setup, SyoBan::s_HirateSetup, sizeof setup);
}

// The set-up is overwritten with the even game before the name is looked up, so an unknown name
// still changes `setup` but leaves `player` alone.
bool HandicapSetup(std::string_view name, int setup[SETUP_SIZE], int* player) {
  std::memcpy(setup, SyoBan::s_HirateSetup, SETUP_SIZE * sizeof(int));
  if (name == "平手") {
    *player = 0;
    return true;
  }
  for (const HANDICAP& h : kHandicaps) {
    if (name != h.name) continue;
    for (auto& fr : h.squares) {
      // Rows shorter than ten squares are filled with zeros, and file 0 marks those unused
      // entries. Removed pieces go to neither hand.
      if (fr[0]) setup[SetupIndexOf(fr[0], fr[1])] = 0;
    }
    *player = 1;  // the handicap giver moves first
    return true;
  }
  return false;
}

// Rebuilds every known start and compares the whole array, hands included, along with the side to
// move. The even set-up with player 1 to move, or a removed piece lying in hand, therefore yields
// nullptr.
const char* HandicapOfSetup(const int setup[SETUP_SIZE], int player) {
  int s[SETUP_SIZE];
  int p;
  HandicapSetup("平手", s, &p);
  if (player == p && std::memcmp(s, setup, sizeof s) == 0) return "平手";
  for (const HANDICAP& h : kHandicaps) {
    HandicapSetup(h.name, s, &p);
    if (player == p && std::memcmp(s, setup, sizeof s) == 0) return h.name;
  }
  return nullptr;
}

// Tallies board and hands together by unpromoted kind. `reason` is written only on failure, so
// callers must look at the result first.
int CheckRecordSetup(const int setup[SETUP_SIZE], std::string* reason) {
  int count[9] = {};
  int kings[2] = {};
  for (int i = 0; i < 81; ++i) {
    int code = setup[i];
    if (code == 0) continue;
    int kind = code & 0x0F;
    // 金 and 玉 have no promoted form, so the promotion bit on either makes the code invalid. This
    // test must come before the tally, because `kind` indexes a nine-element array.
    if (code < 0 || code > 0x3F || kind < 1 || kind > 8 ||
        ((code & NARI_BIT) && (kind == KIN || kind == OU))) {
      *reason = "a square holds something that is not a shogi piece";
      return 0;
    }
    ++count[kind];
    if (kind == OU) ++kings[Uty_KomaGetPlayerType(code)];
  }
  for (int player = 0; player < 2; ++player) {
    for (int kind = 1; kind <= 8; ++kind) {
      // Hands follow the 81 squares, eight counts per player in kind order. Kind 7 of player 1 is
      // at 81 + 8 + 7 - 1 = 95.
      int n = setup[81 + player * 8 + kind - 1];
      if (n < 0 || n > kKindMax[kind]) {
        *reason = "impossible count in hand";
        return 0;
      }
      // The range test above would let one or two kings through, since kKindMax allows two.
      if (n > 0 && kind == OU) {
        *reason = "a king in hand";
        return 0;
      }
      count[kind] += n;
    }
  }
  // Each part can be within its limit while the sum is not: 17 pawns on the board and 2 in hand
  // make 19, more than the 18 of a set. Promoted pawns count as pawns here.
  for (int kind = 1; kind <= 8; ++kind) {
    if (count[kind] > kKindMax[kind]) {
      *reason = "too many pieces of one kind: " + std::to_string(count[kind]) + " " +
                kKindNames[kind] + " (a set has " + std::to_string(kKindMax[kind]) + ")";
      return 0;
    }
  }
  // Two kings of one side pass the tally, which sees only a total of 2.
  if (kings[0] > 1 || kings[1] > 1) {
    *reason = "a side with two kings";
    return 0;
  }
  return 1;
}

std::vector<std::string> UnusualStart(const RECORD_START& start) {
  std::vector<std::string> notes;
  const int* setup = start.setup;
  int kings[2] = {};
  for (int i = 0; i < 81; ++i) {
    int code = setup[i];
    if (code == 0) continue;
    // Converts a set-up index to a board square: row plus 2 in the high four bits, column plus 1
    // in the low four. Index 0 becomes 0x21 and index 80 becomes 0xA9.
    int sq = ((i / 9 + 2) << 4) | (i % 9 + 1);
    if ((code & 0x0F) == OU) ++kings[Uty_KomaGetPlayerType(code)];
    if (!SyoBan::IsMoveArea(code, sq)) {
      notes.push_back(std::string(kSideNames[Uty_KomaGetPlayerType(code)]) + "の" +
                      kKindNames[code & 0x0F] + " on " + SquareText(sq) + " can never move");
    }
  }
  for (int player = 0; player < 2; ++player) {
    // Comparing with the full code leaves promoted pawns out, as they may share a file with an
    // unpromoted one.
    int pawn = FU | (player ? UPPER_BIT : 0);
    for (int col = 0; col < 9; ++col) {
      int n = 0;
      for (int row = 0; row < 9; ++row) n += setup[row * 9 + col] == pawn;
      if (n > 1) {
        notes.push_back(std::to_string(n) + " unpromoted pawns of " + kSideNames[player] +
                        " in file " + std::to_string(9 - col));
      }
    }
    if (!kings[player]) notes.push_back(std::string(kSideNames[player]) + " has no king");
  }
  std::unique_ptr<SyoBan> board(NewScratchBoard());
  // The check test needs attack data, so it runs only when the board accepts the set-up; the notes
  // gathered above are returned either way.
  if (board->SetSituation(setup)) {
    int waiting = !start.player;
    for (int sq = 0x21; sq <= 0xA9; ++sq) {
      int code = board->ban[sq];
      // The range from 0x21 to 0xA9 also passes over cells beside the nine files, which
      // Uty_IsBanIn filters out.
      if (!Uty_IsBanIn(sq) || (code & 0x0F) != OU || Uty_KomaGetPlayerType(code) != waiting)
        continue;
      if (board->IsAttacked(sq, start.player)) {
        notes.push_back(std::string("the king of ") + kSideNames[waiting] +
                        ", who does not move, stands in check");
      }
    }
  }
  return notes;
}

// The pointer leads into the record and is good only until its headers change or the record goes
// away.
const std::string* FindHeader(const GAME_RECORD& record, std::string_view key) {
  for (const RECORD_HEADER& h : record.headers) {
    if (h.key == key) return &h.value;
  }
  return nullptr;
}

std::string PlayerName(const GAME_RECORD& record, int player) {
  const std::string* v = FindHeader(record, player ? "後手" : "先手");
  // Handicap games name the players 下手 and 上手. The fallback applies only when the first key is
  // absent; a header present with an empty value is returned as it is.
  if (!v) v = FindHeader(record, player ? "上手" : "下手");
  return v ? *v : std::string();
}

// The branch itself is not counted, only the alternatives to its moves and to its ending.
int CountVariations(const RECORD_BRANCH& branch) {
  int n = 0;
  for (const RECORD_MOVE& m : branch.moves) n += CountIn(m.variations);
  n += CountIn(branch.endingVariations);
  return n;
}

// Fills a local game and moves it into place at the end, so moves left over from an earlier use of
// `*game` cannot mix with the new ones. Comments, headers other than the names, and variations are
// left behind.
void RecordMainLine(const GAME_RECORD& record, KIFU_GAME* game) {
  KIFU_GAME g;
  std::memcpy(g.setup, record.start.setup, sizeof g.setup);
  g.firstPlayer = record.start.player;
  g.names[0] = PlayerName(record, 0);
  g.names[1] = PlayerName(record, 1);
  for (const RECORD_MOVE& m : record.main.moves) {
    g.moves.push_back(m.move);
    g.seconds.push_back(m.seconds);
  }
  g.ending = EndingKifWord(record.main.ending);
  *game = std::move(g);
}

void PlayForward(SyoBan* board, const MOVE_TE& move) {
  board->Move(move, 0);
  // The rule tests of the next move make and unmake a few moves of their own above this level.
  if (board->kikiLevel >= KIKI_LEVEL_MAX - 8) board->KikiStackClear();
}

int PlayMainLine(const GAME_RECORD& record, SyoBan* board) {
  if (!board->SetSituation(record.start.setup)) return 0;
  for (const RECORD_MOVE& m : record.main.moves) PlayForward(board, m.move);
  return 1;
}

void RecordFromGame(const KIFU_GAME& game, GAME_RECORD* record) {
  GAME_RECORD r;
  std::memcpy(r.start.setup, game.setup, sizeof r.start.setup);
  r.start.player = game.firstPlayer;
  const char* handicap = HandicapOfSetup(game.setup, game.firstPlayer);
  r.start.handicap = handicap ? handicap : "";
  // In a handicap game the upper side gives the handicap, so player 0 is stored as 下手 and player 1
  // as 上手. A position with no handicap name keeps 先手 and 後手.
  bool giver = handicap && std::strcmp(handicap, "平手") != 0;
  r.headers.push_back(RECORD_HEADER{giver ? "下手" : "先手", game.names[0]});
  r.headers.push_back(RECORD_HEADER{giver ? "上手" : "後手", game.names[1]});
  r.startAt = 0;
  for (size_t i = 0; i < game.moves.size(); ++i) {
    RECORD_MOVE m;
    m.move = game.moves[i];
    // The list of times may be shorter than the list of moves; moves beyond its end get -1, the
    // mark for no time given.
    m.seconds = i < game.seconds.size() ? game.seconds[i] : -1;
    r.main.moves.push_back(std::move(m));
  }
  r.main.ending = EndingOfKifWord(game.ending);
  *record = std::move(r);
}

// --- building the tree ---

struct RecordBuilder::OPEN_LINE {
  RECORD_BRANCH* branch;
  int start;                             // number of the line's first move
  std::vector<RECORD_BRANCH>* siblings;  // the list the line is in; nullptr for the main line
  std::vector<MOVE_TE> prefix;           // the moves that lead to the line's first move
  std::vector<std::string> pending;      // comments read before the line's first move
};

// The builder owns the board and the stack but only borrows the record, which must outlive it and
// stay at the same address.
RecordBuilder::RecordBuilder(GAME_RECORD* record)
    : record_(record), board_(NewScratchBoard()), open_(new std::vector<OPEN_LINE>) {}

RecordBuilder::~RecordBuilder() {
  delete board_;
  delete open_;
}

// Before Begin the stack is empty, and comments or an ending read that early belong to the main
// line.
RECORD_BRANCH* RecordBuilder::Current() {
  return open_->empty() ? &record_->main : open_->back().branch;
}

// Returns 0 so that a caller can report and leave in one statement; `error` may be null.
int RecordBuilder::Refuse(KIFU_ERROR* error, int line, const std::string& why) {
  if (error) *error = KIFU_ERROR{line, why};
  return 0;
}

// Repeated calls return at once. `begun_` is set last, so a refused start never counts as begun,
// and later changes to the record's start are not picked up.
int RecordBuilder::Begin(KIFU_ERROR* error, int line) {
  if (begun_) return 1;
  std::string why;
  if (!CheckRecordSetup(record_->start.setup, &why)) return Refuse(error, line, why);
  if (!board_->SetSituation(record_->start.setup)) {
    return Refuse(error, line, "the start position is refused by the board");
  }
  if (record_->start.moveNumber < 1) record_->start.moveNumber = 1;
  player_ = record_->start.player;
  lastTo_ = 0;
  open_->push_back(OPEN_LINE{&record_->main, record_->start.moveNumber, nullptr, {}, {}});
  begun_ = true;
  return 1;
}

int RecordBuilder::NextNumber() const {
  if (open_->empty()) return record_->start.moveNumber;
  const OPEN_LINE& top = open_->back();
  int n = top.start + static_cast<int>(top.branch->moves.size());
  // A held foul is not in `moves`, so its number is added here. After 40 moves from move 1 the
  // next is 41; with a foul held as move 41 it is 42, and after the king's capture 43.
  if (foulLine_) n += 1 + (kingTaken_ ? 1 : 0);
  return n;
}

// A held foul does not flip `player_`, which still names the side that fouled. The turn passes to
// the opponent until the king is taken.
int RecordBuilder::Mover() const { return foulLine_ && !kingTaken_ ? !player_ : player_; }

bool RecordBuilder::Ended() const {
  if (open_->empty()) return record_->main.ending != RecordEnding::None;
  return open_->back().branch->ending != RecordEnding::None;
}

// Attaches the text to the latest thing read: a held foul or ending, else the last move, else the
// record's opening comments. A variation without moves keeps it in `pending` until its first move
// exists.
void RecordBuilder::Comment(std::string_view text) {
  std::string s(text);
  RECORD_BRANCH* b = Current();
  if (foulLine_ || b->ending != RecordEnding::None) {
    b->endingComments.push_back(std::move(s));
  } else if (!b->moves.empty()) {
    b->moves.back().comments.push_back(std::move(s));
  } else if (b == &record_->main) {
    record_->comments.push_back(std::move(s));
  } else {
    open_->back().pending.push_back(std::move(s));
  }
}

void RecordBuilder::SetLastSeconds(int seconds) {
  RECORD_BRANCH* b = Current();
  // While a foul is held its time is dropped, since the last stored move is the one before the
  // foul and would get the wrong time.
  if (foulLine_ || b->ending != RecordEnding::None || b->moves.empty()) return;
  if (b->moves.back().seconds < 0) b->moves.back().seconds = seconds;
}

void RecordBuilder::End(RecordEnding ending, int seconds) {
  RECORD_BRANCH* b = Current();
  // The first ending of a line stands; later ones are ignored.
  if (foulLine_ || b->ending != RecordEnding::None) return;  // a foul decides the ending
  b->ending = ending;
  b->endingSeconds = seconds;
  if (!open_->empty()) {
    // The line closed without a move to carry these comments, so the ending takes them.
    for (std::string& c : open_->back().pending) b->endingComments.push_back(std::move(c));
    open_->back().pending.clear();
  }
}

// Nothing is played or stored in the tree yet: the board stays as it was before the foul until
// CloseFoul or a refusal. `line` must not be 0, because a nonzero `foulLine_` is what marks a foul
// as held.
int RecordBuilder::HoldFoul(const std::string& why, const MOVE_TE& move, bool leavesCheck, int line,
                            std::string_view text, KIFU_ERROR* error) {
  if (foulLine_) return Refuse(error, foulLine_, foulWhy_ + "; play goes on after it");
  // The number must be taken before `foulLine_` is set, as NextNumber adds one for a held foul.
  foulWhy_ = "move " + std::to_string(NextNumber()) + ": " + why;
  std::string shown(TrimRecordSpace(text));
  if (!shown.empty()) foulWhy_ += " (" + shown + ")";
  foulLine_ = line;
  foulTo_ = move.to;
  foulKing_ = 0;
  if (leavesCheck) {
    // The board still shows the position before the move, so a king that moved itself is to be
    // found at its destination. Otherwise the scan looks for the fouling side's king.
    if ((move.type & 0x0F) == OU) foulKing_ = move.to;
    for (int sq = 0x21; sq <= 0xA9 && !foulKing_; ++sq) {
      int c = board_->ban[sq];
      if (Uty_IsBanIn(sq) && (c & 0x0F) == OU && Uty_KomaGetPlayerType(c) == player_)
        foulKing_ = sq;
    }
  }
  kingTaken_ = false;
  return 1;
}

// Turns the held foul into the ending of the current line and resets the foul state. With no foul
// held it does nothing.
int RecordBuilder::CloseFoul() {
  if (!foulLine_) return 1;
  RECORD_BRANCH* b = Current();
  b->ending = RecordEnding::FoulLoss;
  b->endingSeconds = -1;
  b->foul = foulWhy_;
  if (!open_->empty()) {
    std::vector<std::string>& pending = open_->back().pending;
    // Comments read before the foul go in front of those read after it, which keeps the file's
    // order.
    b->endingComments.insert(b->endingComments.begin(), pending.begin(), pending.end());
    pending.clear();
  }
  foulLine_ = 0;
  foulWhy_.clear();
  foulKing_ = 0;
  foulTo_ = 0;
  kingTaken_ = false;
  return 1;
}

// Plays for the current player without testing the rules; the caller must have resolved the move
// on Board() in its present position.
int RecordBuilder::PlayResolved(const MOVE_TE& move, int seconds, int line, KIFU_ERROR* error) {
  if (!Begin(error, line)) return 0;
  if (foulLine_) return Refuse(error, foulLine_, foulWhy_ + "; play goes on after it");
  PlayForward(board_, move);
  RECORD_MOVE m;
  m.move = move;
  m.seconds = seconds;
  OPEN_LINE& top = open_->back();
  // Comments that waited for the variation's first move become that move's own. Clearing is needed
  // because a moved-from vector has no guaranteed content.
  m.comments = std::move(top.pending);
  top.pending.clear();
  top.branch->moves.push_back(std::move(m));
  lastTo_ = move.to;
  player_ = !player_;
  return 1;
}

// Looks the move up among the generated ones and sorts failures into two groups: breaches of the
// rules of play are held as fouls, while anything else refuses the record.
int RecordBuilder::Play(int from, int dropKind, int to, int promote, int seconds, int line,
                        std::string_view text, KIFU_ERROR* error) {
  if (!Begin(error, line)) return 0;
  std::string number = "move " + std::to_string(NextNumber()) + ": ";
  if (foulLine_) {
    // The opponent taking the king that the foul left in check ends the game too.
    if (foulKing_ && !kingTaken_ && to == foulKing_) {
      // The capture is remembered only as a flag and adds no move, so any further play ends in the
      // refusal below.
      kingTaken_ = true;
      return 1;
    }
    return Refuse(error, foulLine_, foulWhy_ + "; play goes on after it");
  }
  if (!Uty_IsBanIn(to)) return Refuse(error, line, number + "destination is not a square");
  bool drop = from == 0;
  int code;
  if (drop) {
    if (dropKind < FU || dropKind > HI)
      return Refuse(error, line, number + "no such piece to drop");
    // Hands are addressed as squares: 0xD0 plus the kind for player 0 and 0xF0 plus the kind for
    // player 1, so a pawn drop starts from 0xD1 or 0xF1.
    from = (player_ ? 0xF0 : 0xD0) + dropKind;
    if (board_->ban[from] == 0 || board_->ban[from] == 0xFF) {
      return Refuse(error, line, number + "no such piece in hand");
    }
    code = dropKind | (player_ ? UPPER_BIT : 0);
  } else {
    if (!Uty_IsBanIn(from)) return Refuse(error, line, number + "origin is not a square");
    code = board_->ban[from];
    if (code == 0) return Refuse(error, line, number + "no piece on " + SquareText(from));
    if ((code & 0x0F) == ISHI) return Refuse(error, line, number + "a stone never moves");
    if (Uty_KomaGetPlayerType(code) != player_) {
      return Refuse(error, line,
                    number + "the piece on " + SquareText(from) + " belongs to the other side");
    }
  }
  static MOVE_TE list[1024];
  int n = board_->MoveAllGeneraterExact(list, player_);
  bool reached = false;
  for (int i = 0; i < n; ++i) {
    if (list[i].from != from || list[i].to != to) continue;
    // Set before promotion is compared, so the tests after the loop can tell a wrong promotion
    // from a move the piece cannot make.
    reached = true;
    if ((list[i].nari != 0) != (promote != 0)) continue;
    MOVE_TE move = list[i];
    if (drop) move.index = board_->BanGetIndex(from);
    // The generated list can include moves that expose the mover's own king, so each match is
    // tested before it is played.
    if (board_->IsOuteAfter(move, player_)) {
      return HoldFoul("the move leaves its own king in check", move, true, line, text, error);
    }
    return PlayResolved(move, seconds, line, error);
  }
  if (drop) {
    if (board_->ban[to] != 0) {
      return Refuse(error, line, number + "the drop on " + SquareText(to) + " is not allowed");
    }
    // The piece is in hand and the square is empty, so only a rule forbids the drop. Two causes
    // are tested, and the mating pawn drop is what remains.
    const char* why = board_->IsNifu(code, to)        ? "a second unpromoted pawn in the file"
                      : !SyoBan::IsMoveArea(code, to) ? "the dropped piece could never move"
                                                      : "a pawn drop that mates";
    MOVE_TE foul = g_ZeroMove;
    foul.from = static_cast<unsigned char>(from);
    foul.to = static_cast<unsigned char>(to);
    foul.type = static_cast<unsigned char>(code);
    return HoldFoul(why, foul, false, line, text, error);
  }
  // The generator offered only the promoting move here, so the foul has to be put together by
  // hand.
  if (reached && !promote && SyoBan::IsNari(code, from, to) == 2) {
    MOVE_TE foul = g_ZeroMove;
    foul.from = static_cast<unsigned char>(from);
    foul.to = static_cast<unsigned char>(to);
    foul.type = static_cast<unsigned char>(code);
    return HoldFoul("the piece must promote on this move", foul, false, line, text, error);
  }
  if (reached) {
    return Refuse(error, line,
                  number + (promote ? "the piece cannot promote on this move"
                                    : "the piece must promote on this move"));
  }
  return Refuse(error, line,
                number + "the piece on " + SquareText(from) + " cannot move to " + SquareText(to));
}

int RecordBuilder::BeginVariation(int number, KIFU_ERROR* error, int line) {
  if (!Begin(error, line)) return 0;
  // Must come before the search: a foul held as move 41 becomes the line's ending, which lets a
  // variation of move 41 attach in its place.
  CloseFoul();
  std::vector<OPEN_LINE>& open = *open_;
  // Backs out of lines that do not contain the number. With a main line of moves 1 to 50 and an
  // open variation of moves 30 to 34, move 32 nests in the variation, while move 20 pops it and
  // branches from the main line.
  while (!open.empty()) {
    const OPEN_LINE& top = open.back();
    int last = top.start + static_cast<int>(top.branch->moves.size()) - 1;
    if (top.start <= number && number <= last) break;
    // A move in place of the ending, where the line stopped.
    if (number == last + 1 && top.branch->ending != RecordEnding::None) break;
    open.pop_back();
  }
  if (open.empty()) {
    return Refuse(
        error, line,
        "a variation of move " + std::to_string(number) + ", which no line before it reaches");
  }
  OPEN_LINE next{nullptr, number, nullptr, {}, {}};
  OPEN_LINE& top = open.back();
  // A variation at the first move of an open variation is another alternative to the same move, so
  // it joins that list and adds no depth. The main line has no list, so this never holds for it.
  bool sibling = top.start == number && top.siblings;
  // The stack includes the main line, so its size equals the depth the new line would have.
  if (!sibling && static_cast<int>(open.size()) > RECORD_VARIATION_DEPTH_MAX) {
    return Refuse(error, line,
                  "variations nested deeper than " + std::to_string(RECORD_VARIATION_DEPTH_MAX));
  }
  if (sibling) {
    // Another move in place of the first move of that line.
    next.siblings = top.siblings;
    next.prefix = std::move(top.prefix);
    open.pop_back();
  } else {
    // Index of the replaced move within its line. For move 32 in a line starting at 30, k is 2 and
    // the prefix gains moves 30 and 31; k equal to the number of moves means the ending is being
    // replaced.
    int k = number - top.start;
    next.prefix = top.prefix;
    for (int i = 0; i < k; ++i) next.prefix.push_back(top.branch->moves[i].move);
    next.siblings = k < static_cast<int>(top.branch->moves.size())
                        ? &top.branch->moves[k].variations
                        : &top.branch->endingVariations;
  }
  replayed_ += static_cast<long long>(next.prefix.size());
  // Tested before the branch is created, so a refusal leaves no empty variation in the tree. The
  // total covers the whole record, not one variation.
  if (replayed_ > RECORD_REPLAY_MAX) {
    return Refuse(error, line,
                  "too many variations to follow: reaching them takes more than " +
                      std::to_string(RECORD_REPLAY_MAX) + " moves");
  }
  next.siblings->emplace_back();
  // Taken after emplace_back, which may move the whole list in memory.
  next.branch = &next.siblings->back();
  // PlayForward discards undo data along the way, so the board is laid out afresh and the prefix
  // replayed. Begin has already accepted this same set-up.
  board_->SetSituation(record_->start.setup);
  for (const MOVE_TE& m : next.prefix) PlayForward(board_, m);
  player_ = PlayerAfter(record_->start, next.prefix.size());
  // 同 in a variation's first move refers to the move before the branch, not to the last move read
  // from the file.
  lastTo_ = next.prefix.empty() ? 0 : next.prefix.back().to;
  open.push_back(std::move(next));
  return 1;
}

// Calls Begin so that a record without a single move still has its start checked.
int RecordBuilder::Finish(KIFU_ERROR* error) {
  if (!Begin(error, 0)) return 0;
  CloseFoul();
  for (OPEN_LINE& l : *open_) {
    // Lines that got neither a move nor an ending still hold their comments here; without this
    // they would be lost.
    for (std::string& c : l.pending) l.branch->endingComments.push_back(std::move(c));
    l.pending.clear();
  }
  return 1;
}
