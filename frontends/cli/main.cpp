// syougi-cli: one subcommand per job. Each subcommand lives in its own file and adds one line
// to the table below, with the usage text that `--help` and `help COMMAND` print.

#include <cstdio>
#include <cstring>

// These are defined in the subcommands' own files. What each returns becomes the exit status of
// the program.
int RunPerft(int argc, char** argv);
int RunConvert(int argc, char** argv);
int RunShow(int argc, char** argv);
int RunBook(int argc, char** argv);
int RunThink(int argc, char** argv);
int RunBench(int argc, char** argv);
int RunMate(int argc, char** argv);

namespace {

// One row of the command table. The usage text must start with the command's own name, since it is
// printed straight after "syougi-cli " with nothing added.
struct Command {
  const char* name;
  int (*run)(int argc, char** argv);  // argv[0] is the subcommand's name
  const char* usage;                  // first line: the synopsis; further lines: details
};

// The order here is the order of both listings. A new command needs a declaration above and a row
// here; the dispatch in main then finds it without further change.
constexpr Command kCommands[] = {
    {"perft", RunPerft,
     "perft DEPTH [SFEN] [--divide] [--engine-rules]\n"
     "  Counts the fully legal move tree from SFEN (the even start when none is given).\n"
     "  --divide prints every root move in USI notation with its count first.\n"
     "  --engine-rules counts with the engine's own, stricter pawn-drop-mate test."},
    {"convert", RunConvert,
     "convert IN OUT\n"
     "  Reads a game record (KIF, KI2, CSA or USI, in UTF-8, Shift_JIS or EUC-JP) and\n"
     "  writes it in the format OUT's extension names: .kif / .ki2 Shift_JIS with CRLF,\n"
     "  .kifu / .ki2u UTF-8, .csa CSA V3.0 in UTF-8, .usi one 'position' line.\n"
     "  Headers, comments, times, variations and the ending go along wherever the\n"
     "  format has a place for them; what it has none for is counted on stderr."},
    {"show", RunShow,
     "show FILE\n"
     "  Prints the final position of a record's main line as a KIF board diagram, what\n"
     "  is unusual about its start, how the game ended, and one SFEN line numbered\n"
     "  with the next move."},
    {"think", RunThink,
     "think [--level L] POSITION\n"
     "  Searches at computer level L (0-4, default 4) and prints the value from the side to\n"
     "  move, the principal variation and the move to play, or resign, as the last line.\n"
     "  POSITION: SFEN, startpos [moves ...], moves ..., or a KIF or CSA file."},
    {"bench", RunBench,
     "bench [--level L]\n"
     "  Searches the fixed bench positions at level L (0-4, default 4), tables emptied, no\n"
     "  opening plan, no clock checks: the last line is the total node count, the same on\n"
     "  every machine and build. Time and nodes/s go to stderr."},
    {"book", RunBook,
     "book [--files a.kif,b.kif] [SFEN | startpos [moves ...] | moves ...]\n"
     "  Prints the opening book's move for the position in USI notation, or none."},
    {"mate", RunMate,
     "mate [--nodes N] [--level L] [--start] [--hissi [--depth D]] POSITION\n"
     "  Solves a mate by checks for the side to move. POSITION is an SFEN, startpos\n"
     "  [moves ...], or a KIF or CSA file: its final position, or with --start its first.\n"
     "  The last line is the mating line in USI moves (exit 0), nomate (exit 1) or\n"
     "  unknown (exit 3); nodes, time and nodes/s go to stderr. Every line printed is\n"
     "  rebuilt move by move and each legal reply of the defender is answered.\n"
     "  --nodes N   node budget of the proof-number search (default 3000000); when its\n"
     "              answer does not rebuild, the shortest-mate levels up to 9 plies are\n"
     "              tried with at most 200000 nodes each (and not more than N)\n"
     "  --level L   run the solver of level L instead: 0 no budget, 1 70000 nodes,\n"
     "              2 20000, 3 3000, 4-7 the shortest mate up to 3, 5, 7, 9 plies,\n"
     "              8 nothing\n"
     "  --hissi     look for a brinkmate (a quiet move after which every reply is\n"
     "              mated) up to --depth D plies (odd, 1 to 11, default 9); prints the\n"
     "              move, checked against every legal reply, or unknown\n"
     "  The checks tried leave out king moves that uncover check and non-promoting\n"
     "  pawn, bishop and rook moves, so nomate means no mate among the other checks;\n"
     "  it is printed only when the refutation used no depth, repetition or budget cut."},
};

// Names must match exactly, including case; abbreviations are not accepted. Returns null for an
// unknown name, which the callers turn into an error message.
const Command* Find(const char* name) {
  for (const Command& c : kCommands)
    if (std::strcmp(name, c.name) == 0) return &c;
  return nullptr;
}

// The stream is the caller's choice: stdout when help was asked for, stderr when the command was
// left out.
void PrintUsage(std::FILE* out) {
  std::fprintf(out, "usage: syougi-cli <command> [arguments]\n\ncommands:\n");
  for (const Command& c : kCommands) {
    const char* end = std::strchr(c.usage, '\n');
    // Only the synopsis is shown, up to the first newline or the whole text if there is none. For
    // bench that is "bench [--level L]", 17 characters. The precision of %.*s must be an int,
    // hence the casts.
    int length = end ? static_cast<int>(end - c.usage) : static_cast<int>(std::strlen(c.usage));
    std::fprintf(out, "  %.*s\n", length, c.usage);
  }
  std::fprintf(out, "\n'syougi-cli help COMMAND' prints the details of one command.\n");
}

// Prints the names on one line, so that it can finish the "unknown command" message begun by the
// caller.
void PrintCommandNames(std::FILE* out) {
  std::fprintf(out, "commands:");
  for (const Command& c : kCommands) std::fprintf(out, " %s", c.name);
  std::fprintf(out, "\n");
}

}  // namespace

int main(int argc, char** argv) {
  // A missing command is a usage error with status 2, while the same text printed on request below
  // returns 0.
  if (argc < 2) {
    PrintUsage(stderr);
    return 2;
  }
  // "help" belongs here only when it stands alone; with a word after it, it asks for the details
  // of one command.
  if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0 ||
      (std::strcmp(argv[1], "help") == 0 && argc == 2)) {
    PrintUsage(stdout);
    return 0;
  }
  if (std::strcmp(argv[1], "help") == 0) {
    // argv[2] exists at this point, because "help" with nothing after it has already returned
    // above.
    const Command* c = Find(argv[2]);
    if (!c) {
      std::fprintf(stderr, "syougi-cli: unknown command '%s'; ", argv[2]);
      PrintCommandNames(stderr);
      return 2;
    }
    std::printf("usage: syougi-cli %s\n", c->usage);
    return 0;
  }
  if (const Command* c = Find(argv[1])) {
    // Help is recognised only directly after the command's name. Further along the line, --help is
    // passed on and the subcommand deals with it.
    if (argc >= 3 && (std::strcmp(argv[2], "--help") == 0 || std::strcmp(argv[2], "-h") == 0)) {
      std::printf("usage: syougi-cli %s\n", c->usage);
      return 0;
    }
    // Shifts the arguments by one so that argv[0] is the subcommand's name: "syougi-cli bench
    // --level 2" has argc 4 here and reaches RunBench with argc 3. The subcommands therefore start
    // reading at index 1.
    return c->run(argc - 1, argv + 1);
  }
  std::fprintf(stderr, "syougi-cli: unknown command '%s'; ", argv[1]);
  PrintCommandNames(stderr);
  // Status 2 marks a refused command line. It has to stay apart from 1 and 3, which mate returns
  // as answers, nomate and unknown.
  return 2;
}
