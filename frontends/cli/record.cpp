// syougi-cli convert IN OUT: a record in any format to the one OUT's extension names, with
// everything the target format can carry; what it cannot is counted on stderr.
// syougi-cli show FILE: the final position of a record's main line as a board diagram, what is
// unusual about the start, how the game ended, and one SFEN line numbered with the next move.
// A fault in a record prints its line and exits with status 2.

#include <cstdio>
#include <memory>
#include <string>

#include "base/Log.h"
#include "engine/board/Sfen.h"
#include "engine/record/RecordFormats.h"

namespace {

int Fault(const char* path, const KIFU_ERROR& e) {
  if (e.line > 0) {
    std::fprintf(stderr, "%s:%d: %s\n", path, e.line, e.reason.c_str());
  } else {
    std::fprintf(stderr, "%s: %s\n", path, e.reason.c_str());
  }
  return 2;
}

void Count(std::string* out, int n, const char* what) {
  if (n <= 0) return;
  if (!out->empty()) *out += ", ";
  *out += std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

const char* const kSides[2] = {"先手", "後手"};

}  // namespace

int RunConvert(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: syougi-cli convert IN OUT (.kif .kifu .ki2 .ki2u .csa .usi)\n");
    return 2;
  }
  SetLogToStderr(false);
  GAME_RECORD record;
  KIFU_ERROR e;
  RECORD_LOSS loss;
  if (!LoadGameRecord(argv[1], &record, &e)) return Fault(argv[1], e);
  if (!SaveGameRecord(argv[2], record, &loss, &e)) return Fault(argv[2], e);
  std::string left;
  Count(&left, loss.variations, "variation");
  Count(&left, loss.comments, "comment");
  Count(&left, loss.headers, "header");
  Count(&left, loss.times, "move time");
  if (loss.ending) {
    left +=
        std::string(left.empty() ? "" : ", ") + "the ending " + EndingKifWord(record.main.ending);
  }
  if (loss.moveNumber) {
    left += std::string(left.empty() ? "" : ", ") + "the number of the first move (" +
            std::to_string(record.start.moveNumber) + ")";
  }
  if (!left.empty()) {
    std::fprintf(stderr, "%s: left out, the format has no place for them: %s\n", argv[2],
                 left.c_str());
  }
  std::printf("%zu moves\n", record.main.moves.size());
  return 0;
}

int RunShow(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: syougi-cli show FILE\n");
    return 2;
  }
  SetLogToStderr(false);
  GAME_RECORD record;
  KIFU_ERROR e;
  if (!LoadGameRecord(argv[1], &record, &e)) return Fault(argv[1], e);
  std::unique_ptr<SyoBan> b(NewScratchBoard());
  if (!PlayMainLine(record, b.get()))
    return Fault(argv[1], KIFU_ERROR{0, "the start does not lay out"});
  size_t moves = record.main.moves.size();
  int player = PlayerAfter(record.start, moves);
  int setup[SETUP_SIZE];
  SetupFromBanArray(b->ban, setup);
  std::string text;
  WriteKifDiagram(setup, &text);
  std::fputs(text.c_str(), stdout);
  std::puts(player ? "後手番" : "先手番");
  for (const std::string& note : UnusualStart(record.start)) {
    std::printf("unusual start: %s\n", note.c_str());
  }
  const RECORD_BRANCH& main = record.main;
  int last = record.start.moveNumber + static_cast<int>(moves) - 1;
  if (!main.foul.empty()) {
    std::printf("foul: %s; %s loses (反則負け)\n", main.foul.c_str(), kSides[player]);
  } else if (main.ending != RecordEnding::None) {
    std::printf("ending: %s after move %d\n", EndingKifWord(main.ending), last);
  }
  int variations = CountVariations(main);
  if (variations > 0) std::printf("variations: %d\n", variations);
  std::string sfen = SfenWrite(*b, player);
  sfen = sfen.substr(0, sfen.rfind(' ') + 1) + std::to_string(last + 1);
  std::printf("%s\n", sfen.c_str());
  return 0;
}
