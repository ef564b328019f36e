#pragma once
// What every record fuzz target asks of a record a reader accepted: written in a format and
// read back, it holds the same things (as far as the format carries them), and writing it
// again gives the same text. Any difference stops the run.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/board/Sfen.h"
#include "engine/record/RecordFormats.h"

namespace fuzz {

enum { MOVES = 0, TIMES = 1, TEXT = 2, VARIATIONS = 4, NUMBER = 8, ENDING = 16, ALL = 31 };

inline void DumpBranch(const RECORD_BRANCH& b, int what, std::string* out) {
  for (const RECORD_MOVE& m : b.moves) {
    *out += MoveToUsi(m.move) + ' ';
    if (what & TIMES) *out += std::to_string(m.seconds) + ' ';
    if (what & TEXT) {
      for (const std::string& c : m.comments) *out += "*" + c + '\n';
    }
    if (what & VARIATIONS) {
      for (const RECORD_BRANCH& v : m.variations) {
        *out += '{';
        DumpBranch(v, what, out);
        *out += '}';
      }
    }
  }
  if (what & ENDING) *out += std::string("end ") + EndingKifWord(b.ending) + '\n';
  if (what & TIMES) *out += std::to_string(b.endingSeconds) + '\n';
  if (what & TEXT) {
    for (const std::string& c : b.endingComments) *out += "*" + c + '\n';
  }
  if (what & VARIATIONS) {
    for (const RECORD_BRANCH& v : b.endingVariations) {
      *out += '{';
      DumpBranch(v, what, out);
      *out += '}';
    }
  }
}

inline std::string Dump(const GAME_RECORD& r, int what) {
  std::unique_ptr<SyoBan> b(NewScratchBoard());
  b->SetSituation(r.start.setup);
  std::string out = SfenWrite(*b, r.start.player) + '\n';
  if (what & NUMBER) out += std::to_string(r.start.moveNumber) + '\n';
  if (what & TEXT) {
    for (const RECORD_HEADER& h : r.headers) {
      if (h.key == "手合割") continue;  // a writer names the start there; the SFEN compares it
      std::string key = h.key == "下手" ? "先手" : h.key == "上手" ? "後手" : h.key;
      out += key + '=' + h.value + '\n';
    }
    for (const std::string& c : r.comments) out += "*" + c + '\n';
  }
  DumpBranch(r.main, what, &out);
  return out;
}

// Says what differs (when FUZZ_VERBOSE is set, for reproducing a finding) and stops.
[[noreturn]] inline void Stop(const std::string& what, const std::string& text,
                              const std::string& more) {
  if (std::getenv("FUZZ_VERBOSE"))
    std::fprintf(stderr, "%s\n%s\n====\n%s\n", what.c_str(), text.c_str(), more.c_str());
  __builtin_trap();
}

using Reader = int (*)(const std::string&, GAME_RECORD*, KIFU_ERROR*);
using Writer = void (*)(const GAME_RECORD&, std::string*);

inline int ReadKif(const std::string& t, GAME_RECORD* r, KIFU_ERROR* e) {
  return ReadKifRecord(t, r, e);
}
inline void WriteKif(const GAME_RECORD& r, std::string* t) { WriteKifRecord(r, false, "UTF-8", t); }
inline void WriteKi2(const GAME_RECORD& r, std::string* t) { WriteKifRecord(r, true, "UTF-8", t); }
inline void WriteCsa(const GAME_RECORD& r, std::string* t) { WriteCsaRecord(r, t, nullptr); }
inline void WriteUsi(const GAME_RECORD& r, std::string* t) { WriteUsiRecord(r, t, nullptr); }

// Writes `r`, reads it back with `read`, and stops the run on any difference in `what`. In
// its own format (`same`) the text written again must not change either.
inline void RoundTrip(const GAME_RECORD& r, Writer write, Reader read, int what, bool same) {
  std::string text;
  write(r, &text);
  GAME_RECORD back;
  KIFU_ERROR e;
  if (!read(text, &back, &e)) Stop("written text does not read back: " + e.reason, text, "");
  std::string before = Dump(r, what), after = Dump(back, what);
  if (after != before) Stop("read back differently", text, before + "----\n" + after);
  if (!same) return;
  std::string again;
  write(back, &again);
  if (again != text) Stop("written again differently", text, again);
}

inline bool Decode(const uint8_t* data, size_t size, std::string* text) {
  KIFU_ERROR e;
  return DecodeRecordText(std::string_view(reinterpret_cast<const char*>(data), size), text,
                          nullptr, &e);
}

}  // namespace fuzz
