#pragma once
// Reading the GUI's commands: one line is split into words, and the words of `go`,
// `setoption` and `position` into what they ask for. Everything here is outside text: any
// byte may arrive, and a refused command comes back with a one-line reason and nothing filled.

#include <string>
#include <string_view>
#include <vector>

// The words of one line: LF or CR LF ends it, spaces and tabs in any number separate words.
std::vector<std::string> UsiWords(std::string_view line);

// What `go` asks for. Times are milliseconds; -1 where the command gave none.
struct UsiGo {
  long long btime = -1, wtime = -1;
  long long byoyomi = -1, binc = -1, winc = -1;
  long long movetime = -1;
  bool infinite = false;
  bool ponder = false;
  bool mate = false;  // go mate: then mateTime is the limit, -1 for infinite
  long long mateTime = -1;
};
int UsiReadGo(const std::vector<std::string>& words, UsiGo* out, std::string* error);

// `setoption name NAME [value VALUE]`: the value may hold spaces; it is empty when absent.
int UsiReadSetOption(const std::vector<std::string>& words, std::string* name, std::string* value,
                     std::string* error);

// `position startpos|sfen B S H [N] [moves M...]`: the SFEN (kSfenHirate for startpos) and the
// moves as written. Only the shape is checked here; the board checks the rest.
struct UsiPositionText {
  std::string sfen;
  std::vector<std::string> moves;
};
int UsiReadPosition(const std::vector<std::string>& words, UsiPositionText* out,
                    std::string* error);

// A whole number of milliseconds in 0..10^12, nothing else (no sign, no spaces, no suffix).
bool UsiReadMs(const std::string& word, long long* out);
