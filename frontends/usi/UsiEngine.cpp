/*
 * Runs the USI dialogue: Handle dispatches each line, and go starts two threads, Search to find
 * and send the reply and Watch to stop it at the deadline. The flags they share with Stop,
 * PonderHit, GameOver and Quit are guarded by mutex_, and changed_ is notified when a waiting
 * thread has to look at them again. live_ stays true from go until the reply is sent or dropped.
 * Both old threads must be joined before a new pair starts.
 */
#include "usi/UsiEngine.h"

#include <utility>

#include "engine/hash/SyoHash.h"
#include "usi/UsiClock.h"

namespace {

// A whole number in [low, high] written in decimal, a leading minus allowed.
bool ReadInt(const std::string& text, int low, int high, int* out) {
  // Eleven characters hold the longest int, -2147483648, and keep v far from overflowing a long
  // long.
  if (text.empty() || text.size() > 11) return false;
  size_t k = text[0] == '-' ? 1 : 0;
  if (k == text.size()) return false;
  long long v = 0;
  for (; k < text.size(); ++k) {
    if (text[k] < '0' || text[k] > '9') return false;
    v = v * 10 + (text[k] - '0');
  }
  if (text[0] == '-') v = -v;
  if (v < low || v > high) return false;
  *out = static_cast<int>(v);
  return true;
}

bool ReadCheck(const std::string& text, bool* out) {
  if (text == "true") {
    *out = true;
  } else if (text == "false") {
    *out = false;
  } else {
    return false;
  }
  return true;
}

constexpr int kLevelMax = 4;
constexpr int kOpeningPlanMax = 9;
constexpr int kMarginMax = 10000;

}  // namespace

UsiEngine::UsiEngine(Writer writer) : writer_(std::move(writer)), game_(UsiStartGame()) {}

UsiEngine::~UsiEngine() {
  // Both threads use this object's members, and destroying a std::thread that is still joinable
  // ends the program, so Quit comes first.
  Quit(60 * 60 * 1000);
  delete scratch_;
}

// Search calls this while holding mutex_, so writer_ must not call back into a method that takes
// mutex_, or it would deadlock.
void UsiEngine::Say(const std::string& line) {
  std::lock_guard<std::mutex> lock(sayMutex_);
  writer_(line);
}

bool UsiEngine::Thinking() {
  std::lock_guard<std::mutex> lock(mutex_);
  return live_;
}

// Returns 0 for quit and 1 for any other line, even an empty or unknown one. The quit branch does
// not stop a running search; Quit does that.
int UsiEngine::Handle(std::string_view line) {
  const std::vector<std::string> words = UsiWords(line);
  if (words.empty()) return 1;
  const std::string& command = words[0];
  if (command == "usi") {
    Usi();
  } else if (command == "isready") {
    // While a search runs the set-up is long done and the controller is the search's.
    if (!Thinking()) SetUp();
    Say("readyok");
  } else if (command == "setoption") {
    SetOption(words);
  } else if (command == "usinewgame") {
    newGame_ = true;  // the tables belong to a running search until it ends
  } else if (command == "position") {
    Position(words);
  } else if (command == "go") {
    Go(words);
  } else if (command == "stop") {
    Stop();
  } else if (command == "ponderhit") {
    PonderHit();
  } else if (command == "gameover") {
    if (words.size() == 2 && (words[1] == "win" || words[1] == "lose" || words[1] == "draw")) {
      GameOver();
    } else {
      Say("info string gameover wants win, lose or draw");
    }
  } else if (command == "quit") {
    return 0;
  } else {
    Say("info string unknown command '" + command + "'");
  }
  return 1;
}

void UsiEngine::Usi() {
  Say("id name Syougi");
  Say("id author the Syougi developers");
  Say("option name Level type spin default 4 min 0 max " + std::to_string(kLevelMax));
  Say("option name OwnBook type check default true");
  Say("option name OpeningPlan type spin default -1 min -1 max " + std::to_string(kOpeningPlanMax));
  Say("option name ByoyomiMargin type spin default 300 min 0 max " + std::to_string(kMarginMax));
  Say("usiok");
}

void UsiEngine::SetUp() {
  if (!setUp_) {
    UsiSetUp(false);
    setUp_ = true;
  }
  if (options_.ownBook && !bookLoaded_) {
    // Set before loading, so a book that gave a note is not tried again at each isready or go.
    bookLoaded_ = true;
    const std::string note = UsiSetUp(true);
    if (!note.empty()) Say("info string " + note);
  }
}

void UsiEngine::SetOption(const std::vector<std::string>& words) {
  std::string name, value, error;
  if (!UsiReadSetOption(words, &name, &value, &error)) {
    Say("info string " + error);
    return;
  }
  bool ok = true;
  if (name == "Level") {
    ok = ReadInt(value, 0, kLevelMax, &options_.level);
  } else if (name == "OwnBook") {
    ok = ReadCheck(value, &options_.ownBook);
  } else if (name == "OpeningPlan") {
    ok = ReadInt(value, -1, kOpeningPlanMax, &options_.openingPlan);
  } else if (name == "ByoyomiMargin") {
    ok = ReadInt(value, 0, kMarginMax, &options_.byoyomiMargin);
  } else if (name == "USI_Ponder") {
    ok = ReadCheck(value, &options_.ponder);
  } else if (name == "USI_Hash") {
    const long long bytes = static_cast<long long>(sizeof(HASH_ENTRY)) * HASH_TABLE_SIZE;
    Say("info string USI_Hash: the table has a fixed size of " +
        std::to_string(bytes / (1024 * 1024)) + " MB; the value is ignored");
    return;
  } else {
    Say("info string unknown option '" + name + "'");
    return;
  }
  // The readers write their result only on success, so a refused value leaves the old setting in
  // force.
  if (!ok) Say("info string " + name + ": '" + value + "' is not a value of this option");
}

void UsiEngine::Position(const std::vector<std::string>& words) {
  UsiPositionText text;
  std::string error;
  if (!UsiReadPosition(words, &text, &error)) {
    Say("info string " + error);
    return;
  }
  if (!scratch_) scratch_ = new SyoBan();
  // Filled apart from game_, so a position that fails to read leaves the previous one in place.
  UsiGame game;
  if (!UsiReadGame(text, scratch_, &game, &error)) {
    Say("info string " + error);
    return;
  }
  game_ = std::move(game);
}

void UsiEngine::Go(const std::vector<std::string>& words) {
  UsiGo go;
  std::string error;
  if (!UsiReadGo(words, &go, &error)) {
    Say("info string " + error);
    return;
  }
  {
    // A search told to stop answers within moments: the next go waits for that answer. One
    // that was not told is still the GUI's search, and a second go is refused.
    std::unique_lock<std::mutex> lock(mutex_);
    if (live_ && !stopping_) {
      lock.unlock();
      Say("info string still thinking: stop comes first");
      return;
    }
    changed_.wait(lock, [this] { return !live_; });
  }
  // A finished thread stays joinable, and assigning over it would end the program. After the join
  // no search is using the tables, so they can be set up or cleared.
  Join();
  SetUp();
  if (newGame_) {
    UsiClearTables();
    newGame_ = false;
  }
  const long long budget =
      go.mate ? go.mateTime : UsiThinkTime(go, game_.ToMove(), options_.byoyomiMargin);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    live_ = true;
    finished_ = false;
    // An infinite or ponder search may finish early, but its reply must wait for stop or
    // ponderhit; hold_ keeps it back.
    hold_ = !go.mate && (go.infinite || go.ponder);
    pondering_ = !go.mate && go.ponder;
    discard_ = false;
    stopping_ = false;
    cut_ = false;
    budget_ = budget;
    start_ = Clock::now();
    // While pondering, the budget is only stored and PonderHit starts the clock. A negative budget
    // means no limit, and the deadline is then never looked at.
    timed_ = budget >= 0 && !pondering_;
    deadline_ = start_ + std::chrono::milliseconds(budget < 0 ? 0 : budget);
  }
  // Drops a stop request left from the last search; it has to come before the worker starts, or
  // the new search could end at once.
  UsiClearStop();
  // The thread gets copies, so position and setoption during a search affect only the next go.
  worker_ = std::thread(&UsiEngine::Search, this, go, game_, options_);
  timer_ = std::thread(&UsiEngine::Watch, this);
}

void UsiEngine::Search(UsiGo go, UsiGame game, UsiOptions options) {
  UsiLayOut(game, options);
  const UsiSay say = [this](const std::string& line) { Say(line); };
  const std::string reply = go.mate ? UsiCheckmate(game, say) : UsiBestMove(game, options, say);
  const Clock::time_point done = Clock::now();

  std::unique_lock<std::mutex> lock(mutex_);
  // Lets Watch end even while the reply is still held back.
  finished_ = true;
  changed_.notify_all();
  // The timer may fire between the search's own end and this lock: that search was not cut.
  if (cut_ && !discard_ && done >= deadline_) {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count();
    Say("info string cut at the deadline after " + std::to_string(ms) + " ms");
  }
  changed_.wait(lock, [this] { return !hold_; });
  if (!discard_) Say(reply);
  // Cleared only after the reply, under the same lock, so a waiting go cannot start before the old
  // answer is out.
  live_ = false;
  changed_.notify_all();
}

void UsiEngine::Watch() {
  std::unique_lock<std::mutex> lock(mutex_);
  // Every wake-up reads the flags again, so a ponderhit that sets a deadline turns the open wait
  // into a timed one.
  while (!finished_) {
    if (timed_ && Clock::now() >= deadline_) {
      // The stop is requested once; after that the loop sleeps until Search sets finished_.
      timed_ = false;
      cut_ = true;
      UsiStop();
      continue;
    }
    if (timed_) {
      changed_.wait_until(lock, deadline_);
    } else {
      changed_.wait(lock);
    }
  }
}

// The search still sends its best move, since discard_ stays false. If it had already finished,
// clearing hold_ is what releases the reply.
void UsiEngine::Stop() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!live_) return;
  stopping_ = true;
  hold_ = false;
  pondering_ = false;
  UsiStop();
  changed_.notify_all();
}

void UsiEngine::PonderHit() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!live_ || !pondering_) return;
  // The move we pondered on was played: from now on this is an ordinary search on our clock.
  pondering_ = false;
  hold_ = false;
  // With a budget of 5000 ms and a ponderhit 8 s after go, the deadline falls 13 s after go. A
  // search that is already finished needs no clock and just sends its reply.
  if (!finished_ && budget_ >= 0) {
    start_ = Clock::now();
    deadline_ = start_ + std::chrono::milliseconds(budget_);
    timed_ = true;
  }
  changed_.notify_all();
}

void UsiEngine::GameOver() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!live_) return;
  // Unlike in Stop, the reply is dropped. stopping_ makes a following go wait for the end instead
  // of being refused.
  discard_ = true;
  stopping_ = true;
  hold_ = false;
  pondering_ = false;
  UsiStop();
  changed_.notify_all();
}

// Returns 0 when the search has not ended within ms; the threads are then left unjoined, and the
// call can be repeated.
int UsiEngine::Quit(int ms) {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    if (live_) {
      discard_ = true;
      stopping_ = true;
      hold_ = false;
      pondering_ = false;
      UsiStop();
      changed_.notify_all();
      if (!changed_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return !live_; }))
        return 0;
    }
  }
  Join();
  return 1;
}

// Waits for the search to end by itself and send its reply; it only lifts the hold and requests no
// stop.
void UsiEngine::Finish() {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    hold_ = false;
    pondering_ = false;
    changed_.notify_all();
    changed_.wait(lock, [this] { return !live_; });
  }
  Join();
}

// Call it without holding mutex_, which both threads need in order to finish.
void UsiEngine::Join() {
  if (worker_.joinable()) worker_.join();
  if (timer_.joinable()) timer_.join();
}
