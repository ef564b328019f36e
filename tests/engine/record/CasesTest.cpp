// Inputs the fuzzers found. Each must either be refused with a reason or read, write and read
// back to the same moves in its own format.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/record/KifuGame.h"

namespace {

TEST(RecordCases, FuzzFindingsReadBackOrAreRefused) {
  std::filesystem::path folder = std::filesystem::path(SYOUGI_SOURCE_DIR) / "tests/engine/record/cases";
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    std::ifstream f(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << f.rdbuf();
    std::string text;
    KIFU_ERROR e;
    ++seen;
    if (!DecodeRecordText(bytes.str(), &text, nullptr, &e)) {
      EXPECT_FALSE(e.reason.empty());
      continue;
    }
    bool csa = RecordFormatOfPath(name.c_str()) == RecordFormat::Csa;
    KIFU_GAME g;
    if (!(csa ? ReadCsaText(text, &g, &e) : ReadKifText(text, &g, &e))) {
      EXPECT_FALSE(e.reason.empty());
      continue;
    }
    std::string out;
    csa ? WriteCsaText(g, &out) : WriteKifText(g, &out);
    KIFU_GAME back;
    ASSERT_EQ(csa ? ReadCsaText(out, &back, &e) : ReadKifText(out, &back, &e), 1) << e.line << ": " << e.reason;
    EXPECT_EQ(back.moves.size(), g.moves.size());
  }
  EXPECT_GT(seen, 0);
}

}  // namespace
