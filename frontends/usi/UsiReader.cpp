/*
 * Splits a command line into words and reads the words of `go`, `setoption` and `position` into
 * plain values. The three command readers take the output of UsiWords with the command itself
 * still at index 0. They build their result in locals and assign it to the caller's objects just
 * before returning 1. UsiReadMs is the number check behind every time in `go`.
 */
#include "usi/UsiReader.h"

#include <utility>

#include "engine/board/Sfen.h"

std::vector<std::string> UsiWords(std::string_view line) {
  std::vector<std::string> words;
  size_t k = 0;
  const size_t n = line.size();
  while (k < n) {
    const char c = line[k];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++k;
      continue;
    }
    size_t end = k;
    while (end < n && line[end] != ' ' && line[end] != '\t' && line[end] != '\r' &&
           line[end] != '\n')
      ++end;
    words.emplace_back(line.substr(k, end - k));
    k = end;
  }
  return words;
}

bool UsiReadMs(const std::string& word, long long* out) {
  // Thirteen digits are enough for 10^12 and cannot overflow a long long. Leading zeros count
  // towards the length, so a 14-character "00000000000005" is refused.
  if (word.empty() || word.size() > 13) return false;
  long long v = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v > 1000000000000LL) return false;
  *out = v;
  return true;
}

int UsiReadGo(const std::vector<std::string>& words, UsiGo* out, std::string* error) {
  UsiGo go;
  size_t k = 1;  // words[0] is "go"
  // Reads the number after the word at k and steps over both; a missing or malformed number
  // refuses the whole command. A field given twice keeps its last value.
  auto number = [&](long long* field) {
    const std::string& name = words[k];
    if (k + 1 >= words.size() || !UsiReadMs(words[k + 1], field)) {
      *error = "go: " + name + " wants a number of milliseconds";
      return false;
    }
    k += 2;
    return true;
  };
  while (k < words.size()) {
    const std::string& w = words[k];
    if (w == "btime") {
      if (!number(&go.btime)) return 0;
    } else if (w == "wtime") {
      if (!number(&go.wtime)) return 0;
    } else if (w == "byoyomi") {
      if (!number(&go.byoyomi)) return 0;
    } else if (w == "binc") {
      if (!number(&go.binc)) return 0;
    } else if (w == "winc") {
      if (!number(&go.winc)) return 0;
    } else if (w == "movetime") {
      if (!number(&go.movetime)) return 0;
    } else if (w == "infinite") {
      go.infinite = true;
      ++k;
    } else if (w == "ponder") {
      go.ponder = true;
      ++k;
    } else if (w == "mate") {
      go.mate = true;
      ++k;
      // The limit is required: a bare `go mate` is refused. UsiReadMs leaves mateTime alone when
      // it fails.
      if (k < words.size() && words[k] == "infinite") {
        go.mateTime = -1;
        ++k;
      } else if (k < words.size() && UsiReadMs(words[k], &go.mateTime)) {
        ++k;
      } else {
        *error = "go mate wants a number of milliseconds or infinite";
        return 0;
      }
    } else {
      *error = "go: unknown word '" + w + "'";
      return 0;
    }
  }
  // A time of 0 counts as given, since only -1 means absent: `go mate 5000 btime 0` is refused.
  if (go.mate && (go.ponder || go.infinite || go.btime >= 0 || go.wtime >= 0 || go.byoyomi >= 0 ||
                  go.binc >= 0 || go.winc >= 0 || go.movetime >= 0)) {
    *error = "go mate takes its time alone";
    return 0;
  }
  if (go.byoyomi >= 0 && (go.binc >= 0 || go.winc >= 0)) {
    *error = "go: byoyomi and an increment together";
    return 0;
  }
  *out = go;
  return 1;
}

int UsiReadSetOption(const std::vector<std::string>& words, std::string* name, std::string* value,
                     std::string* error) {
  if (words.size() < 3 || words[1] != "name") {
    *error = "setoption wants: setoption name NAME [value VALUE]";
    return 0;
  }
  size_t k = 2;
  std::string n;
  // The name runs up to the first word "value" and may be several words, joined by single spaces
  // however they were spaced in the line.
  for (; k < words.size() && words[k] != "value"; ++k) {
    if (!n.empty()) n += ' ';
    n += words[k];
  }
  if (n.empty()) {
    *error = "setoption: the option has no name";
    return 0;
  }
  std::string v;
  // A second "value" is part of the value's text. With nothing after the first one, v stays empty,
  // the same as when the word is absent.
  if (k < words.size()) {
    for (++k; k < words.size(); ++k) {
      if (!v.empty()) v += ' ';
      v += words[k];
    }
  }
  *name = n;
  *value = v;
  return 1;
}

int UsiReadPosition(const std::vector<std::string>& words, UsiPositionText* out,
                    std::string* error) {
  if (words.size() < 2) {
    *error = "position wants startpos or sfen";
    return 0;
  }
  UsiPositionText p;
  size_t k = 2;
  if (words[1] == "startpos") {
    p.sfen = kSfenHirate;
  } else if (words[1] == "sfen") {
    for (; k < words.size() && words[k] != "moves"; ++k) {
      // k - 2 is the number of fields already taken, so the fifth word before "moves" is refused.
      if (k - 2 >= 4) {
        *error = "position sfen: more than four fields before moves";
        return 0;
      }
      if (!p.sfen.empty()) p.sfen += ' ';
      p.sfen += words[k];
    }
    // The move number is the one optional field: three words pass here, and four are the most the
    // loop lets through.
    if (k - 2 < 3) {
      *error = "position sfen wants board, side to move and hands";
      return 0;
    }
  } else {
    *error = "position wants startpos or sfen, not '" + words[1] + "'";
    return 0;
  }
  if (k < words.size()) {
    // Reached with another word only after startpos, as in `position startpos x`; the sfen loop
    // stops at "moves" or at the end.
    if (words[k] != "moves") {
      *error = "position: '" + words[k] + "' where moves belongs";
      return 0;
    }
    // The + 1 skips the word "moves" itself; when nothing follows it, the list is empty and the
    // command is still accepted.
    p.moves.assign(words.begin() + static_cast<long>(k) + 1, words.end());
  }
  *out = std::move(p);
  return 1;
}
