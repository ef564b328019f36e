#pragma once
// Runs the built syougi-cli as a user would, with stdout and stderr caught line by line.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

struct CliRun {
  int status = -1;
  std::vector<std::string> out;
  std::vector<std::string> err;
};

inline std::string Cli() { return std::string(SYOUGI_BINARY_DIR) + "/syougi-cli"; }

inline std::vector<std::string> FileLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// `args` as the shell reads them after the program's name.
inline CliRun RunCli(const std::string& args) {
  static int calls = 0;
  const std::string stem =
      testing::TempDir() + "syougi_cli_" + std::to_string(getpid()) + "_" + std::to_string(++calls);
  const std::string out = stem + ".out", err = stem + ".err";
  const int raw = std::system((Cli() + " " + args + " >" + out + " 2>" + err).c_str());
  CliRun r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = FileLines(out);
  r.err = FileLines(err);
  std::remove(out.c_str());
  std::remove(err.c_str());
  return r;
}
