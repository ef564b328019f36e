#pragma once
// A game record with everything the record files carry, so that a conversion loses nothing
// a player wrote: the start (even game, a handicap, or a diagram with its move number), every
// header in file order, comments before the first move, after any move and after the ending,
// the time of each move, variations as a tree and the ending of every line.
//
// Every move in the tree has been checked on a board, so writers never need to. The engine's
// fixed record buffer holds the main line only; it is filled from here (RecordMainLine, then
// ApplyKifuGame).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/board/SyoBan.h"
#include "engine/record/KifuGame.h"

// How a line of play ends. "The player to move" is the side to move after the line's last
// move. Each kind keeps the word the file used, so KIF 時間切れ stays 時間切れ.
enum class RecordEnding {
  None,
  Resign,        // 投了 %TORYO: the player to move resigns
  Mate,          // 詰み %TSUMI: the player to move is mated
  Repetition,    // 千日手 %SENNICHITE
  Impasse,       // 持将棋 %JISHOGI
  TimeUp,        // 切れ負け %TIME_UP: the player to move lost on time
  FoulWin,       // 反則勝ち: the player who made the last move fouled, the player to move wins
  FoulLoss,      // 反則負け: the player to move fouled and loses
  EnteringKing,  // 入玉勝ち %KACHI: the player to move declares a win
  Suspended,     // 中断 %CHUDAN
  NoMate,        // 不詰 %FUZUMI: a mate problem without a mate
  Sealed,        // 封じ手: the player to move sealed a move (no CSA statement)
  IllegalMove,   // %ILLEGAL_MOVE: the player to move made an illegal move (KIF 反則負け)
  Draw,          // %HIKIWAKE (KIF 持将棋)
  Matta,         // %MATTA: a move taken back (KIF 中断)
  DefaultWin,    // 不戦勝 (no CSA statement)
  DefaultLoss,   // 不戦敗 (no CSA statement)
  WinDeclared,   // 勝ち宣言 (CSA %KACHI)
  TimeOut,       // 時間切れ (CSA %TIME_UP)
};

// The word KIF and KI2 write for the ending ("" for None).
const char* EndingKifWord(RecordEnding ending);
// The ending a KIF word names (None when it names none).
RecordEnding EndingOfKifWord(std::string_view word);
// The KIF ending word at the start of `s`, longest first; None when there is none.
RecordEnding EndingAtStart(std::string_view s, size_t* length);

// Variations nested deeper than this are refused: no study goes so deep, and every walk over
// the tree (writing, counting, freeing) goes down one level at a time.
constexpr int RECORD_VARIATION_DEPTH_MAX = 1000;

// Each variation is reached by playing the moves before it from the start. A record whose
// variations together need more moves than this is refused rather than read for minutes:
// real studies with thousands of variations need a small part of it.
constexpr long long RECORD_REPLAY_MAX = 4000000;

struct RECORD_HEADER {
  std::string key;  // as KIF names it (開始日時, 先手, 棋戦, 表題 ...); a CSA $ keyword that KIF
                    // has no name for keeps its '$' ($MAX_MOVES)
  std::string value;
};

struct RECORD_BRANCH;

struct RECORD_MOVE {
  MOVE_TE move;
  int seconds = -1;                       // time of the move, -1 when the file gave none
  std::vector<std::string> comments;      // comment lines after the move
  std::vector<RECORD_BRANCH> variations;  // other moves in place of this one, in file order
};

// A line of play: moves from some move number on, and how the line ends.
struct RECORD_BRANCH {
  std::vector<RECORD_MOVE> moves;
  RecordEnding ending = RecordEnding::None;
  int endingSeconds = -1;                   // time on the ending line of a KIF record
  std::vector<std::string> endingComments;  // comment lines after the ending
  // Moves played in place of the ending (a GUI's variation at the move after the last one).
  std::vector<RECORD_BRANCH> endingVariations;
  // When the reader stopped at an illegal last move: what that move was and why it is
  // illegal. The ending is then the foul of its player.
  std::string foul;
};

struct RECORD_START {
  int setup[SETUP_SIZE];
  int player = 0;      // side to move in the start position
  int moveNumber = 1;  // number of the first move (a diagram from the middle of a game)
  // The handicap name when the start is an even game or a handicap ("平手", "香落ち" ...);
  // empty when the start is a position of its own (a diagram).
  std::string handicap;
  RECORD_START();
};

struct GAME_RECORD {
  RECORD_START start;
  std::vector<RECORD_HEADER> headers;
  // Where KIF placed the start (the 手合割 line or the diagram) among the headers: the number
  // of headers before it; -1 when the file said nothing (CSA, USI).
  int startAt = -1;
  std::vector<std::string> comments;  // before the first move
  RECORD_BRANCH main;
};

// What a writer could not put in its format; `convert` reports it.
struct RECORD_LOSS {
  int variations = 0;  // alternative lines left out (each with everything inside it)
  int comments = 0;
  int headers = 0;
  int times = 0;
  bool ending = false;  // the ending has no statement in the format
  bool moveNumber = false;
};

// --- the start ---
// The set-up of a handicap (平手 included) and the player who moves first; false for a name
// that is none.
bool HandicapSetup(std::string_view name, int setup[SETUP_SIZE], int* player);
// The handicap whose start this is, or nullptr.
const char* HandicapOfSetup(const int setup[SETUP_SIZE], int player);
// Whether the board can hold the set-up at all: codes that are pieces, at most the pieces of
// one set, at most one king a side, no king in hand. A diagram may show what no game reaches
// (nine pawns in a file, a pawn on the last rank): that is allowed here. 0 and a reason.
int CheckRecordSetup(const int setup[SETUP_SIZE], std::string* reason);
// What is unusual about a start that CheckRecordSetup allowed, one sentence each.
std::vector<std::string> UnusualStart(const RECORD_START& start);
// The player to move after `moves` moves of the start.
inline int PlayerAfter(const RECORD_START& start, size_t moves) {
  return static_cast<int>((start.player + moves) % 2);
}

// --- headers ---
// The value of the first header with this key, or nullptr.
const std::string* FindHeader(const GAME_RECORD& record, std::string_view key);
// The two players' names: 先手/下手 and 後手/上手.
std::string PlayerName(const GAME_RECORD& record, int player);

// --- the tree ---
// Alternative lines in the tree below `branch`, nested ones included.
int CountVariations(const RECORD_BRANCH& branch);
// The main line as the engine's game: start, names, moves, times and the ending word.
void RecordMainLine(const GAME_RECORD& record, KIFU_GAME* game);
// Plays a checked move on a board that only goes forward (a reader's, a writer's). Clearing
// the attack maps' undo log costs a quarter megabyte of writes, so it is done only when few
// levels are left, not after every move as PlayKifuMove does.
void PlayForward(SyoBan* board, const MOVE_TE& move);
// Lays out the start on `board` and plays the main line on it. The moves were checked when
// the record was read, so they are played as they stand. 0 when the board refuses the start.
int PlayMainLine(const GAME_RECORD& record, SyoBan* board);
// A record of a plain game (no comments, no variations).
void RecordFromGame(const KIFU_GAME& game, GAME_RECORD* record);

// Builds a record's tree move by move on a board of its own: every reader of every format
// goes through it, so the rules, the variations and the fouls are checked in one place.
class RecordBuilder {
 public:
  explicit RecordBuilder(GAME_RECORD* record);
  ~RecordBuilder();
  RecordBuilder(const RecordBuilder&) = delete;
  RecordBuilder& operator=(const RecordBuilder&) = delete;

  // Fixes the start position (checked with CheckRecordSetup). Called once, before the first
  // move; Play calls it when the reader did not.
  int Begin(KIFU_ERROR* error, int line);
  bool Begun() const { return begun_; }

  // The move of the player to move from `from` (square, or 0 for a drop of `dropKind`) to
  // `to`. A move that breaks only the rules of play (leaves its own king in check, a second
  // pawn in a file, a pawn drop that mates, a piece with no move left) is held as a foul: the
  // line ends before it, unless more play follows, which refuses the record on the foul's
  // line. The one move allowed after a foul is the capture of the king it left in check.
  int Play(int from, int dropKind, int to, int promote, int seconds, int line,
           std::string_view text, KIFU_ERROR* error);
  // Plays a move already resolved on Board() (KI2, USI).
  int PlayResolved(const MOVE_TE& move, int seconds, int line, KIFU_ERROR* error);
  // Holds a foul found by a reader that resolves moves itself: `move` breaks the rules of
  // play, `leavesCheck` when by leaving its own king in check.
  int HoldFoul(const std::string& why, const MOVE_TE& move, bool leavesCheck, int line,
               std::string_view text, KIFU_ERROR* error);
  void Comment(std::string_view text);
  // The time of the last move played (CSA gives it on a line of its own).
  void SetLastSeconds(int seconds);
  void End(RecordEnding ending, int seconds);
  bool Ended() const;
  // Starts a variation at move `number`: the other move in place of that move of the most
  // recent line that reaches it.
  int BeginVariation(int number, KIFU_ERROR* error, int line);
  // Ends reading: a held foul becomes the ending of its line.
  int Finish(KIFU_ERROR* error);

  SyoBan* Board() { return board_; }
  int Player() const { return player_; }
  // The player whose move the next line must be: after a foul, the opponent taking the king.
  int Mover() const;
  // The destination 同 refers to (after a foul, that of the illegal move).
  int LastTo() const { return foulLine_ ? foulTo_ : lastTo_; }
  int NextNumber() const;  // number of the next move of the current line
  bool HoldsFoul() const { return foulLine_ > 0; }

 private:
  struct OPEN_LINE;
  int CloseFoul();
  int Refuse(KIFU_ERROR* error, int line, const std::string& why);
  RECORD_BRANCH* Current();

  GAME_RECORD* record_;
  SyoBan* board_;
  bool begun_ = false;
  int player_ = 0;
  int lastTo_ = 0;
  std::vector<OPEN_LINE>* open_;
  // A foul waiting for the end of its line.
  int foulLine_ = 0;
  std::string foulWhy_;
  int foulKing_ = 0;  // the square of the king the foul left in check, 0 when none
  int foulTo_ = 0;
  bool kingTaken_ = false;
  long long replayed_ = 0;  // moves played to reach variations so far
};
