// syougi-cli: one subcommand per job. Each subcommand lives in its own file and adds one line
// to the table below.

#include <cstdio>
#include <cstring>

int RunPerft(int argc, char** argv);
int RunConvert(int argc, char** argv);
int RunShow(int argc, char** argv);
int RunBook(int argc, char** argv);

namespace {

struct Command {
  const char* name;
  int (*run)(int argc, char** argv);  // argv[0] is the subcommand's name
};

constexpr Command kCommands[] = {
    {"perft", RunPerft},
    {"convert", RunConvert},
    {"show", RunShow},
    {"book", RunBook},
};

void Usage() {
  std::fprintf(stderr, "usage: syougi-cli <command> [arguments]; commands:");
  for (const Command& c : kCommands) std::fprintf(stderr, " %s", c.name);
  std::fprintf(stderr, "\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    Usage();
    return 2;
  }
  for (const Command& c : kCommands)
    if (std::strcmp(argv[1], c.name) == 0) return c.run(argc - 1, argv + 1);
  std::fprintf(stderr, "syougi-cli: unknown command '%s'\n", argv[1]);
  Usage();
  return 2;
}
