#pragma once
// The USI protocol over one engine: the input thread hands every line to Handle, which answers
// at once or starts the one search thread; a timer raises the search's stop flag at the
// deadline. Exactly one bestmove (or checkmate) follows each `go`; after `go infinite` and
// `go ponder` it is held until `stop` or `ponderhit`.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "engine/board/SyoBan.h"
#include "usi/UsiGame.h"
#include "usi/UsiReader.h"
#include "usi/UsiThink.h"

class UsiEngine {
 public:
  // Receives every reply line without its newline; called from either thread, one line at a
  // time.
  using Writer = std::function<void(const std::string& line)>;

  explicit UsiEngine(Writer writer);
  ~UsiEngine();  // stops and waits for the search

  // One line from the GUI. Returns 0 once `quit` has arrived, 1 otherwise.
  int Handle(std::string_view line);

  // Stops any search and waits up to `ms` for the search thread to end (no bestmove is sent).
  // Returns 1 when it ended; 0 means it is still running and the process should just exit.
  int Quit(int ms);

  // The end of input: a held answer is released, a running search ends as it would and its
  // answer is sent; then the threads are joined.
  void Finish();

  // True while a go's reply is still to come.
  bool Thinking();

 private:
  using Clock = std::chrono::steady_clock;

  void Say(const std::string& line);
  void SetUp();
  void Usi();
  void SetOption(const std::vector<std::string>& words);
  void Position(const std::vector<std::string>& words);
  void Go(const std::vector<std::string>& words);
  void Stop();
  void PonderHit();
  void GameOver();
  void Search(UsiGo go, UsiGame game, UsiOptions options);
  void Watch();
  void Join();

  Writer writer_;
  std::mutex sayMutex_;

  // Owned by the input thread.
  UsiOptions options_;
  UsiGame game_;
  SyoBan* scratch_ = nullptr;  // where `position` checks its moves
  bool setUp_ = false;
  bool bookLoaded_ = false;
  bool newGame_ = false;  // empty the tables before the next search

  // Shared with the search and timer threads, under mutex_.
  std::mutex mutex_;
  std::condition_variable changed_;
  bool live_ = false;      // a go's reply is still to come
  bool finished_ = false;  // the search thread has its answer
  bool hold_ = false;      // go infinite / go ponder: keep the answer until stop or ponderhit
  bool discard_ = false;   // gameover or quit: send nothing
  bool stopping_ = false;  // stop, gameover or quit has reached the running search
  bool pondering_ = false;
  bool cut_ = false;       // the deadline stopped the search
  long long budget_ = -1;  // ms from go (from ponderhit when pondering), -1 none
  bool timed_ = false;
  Clock::time_point deadline_;
  Clock::time_point start_;
  std::thread worker_, timer_;
};
