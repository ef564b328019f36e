// The starting arrangements of the track: every init type removes what its name says, from the
// side that gives the handicap, and that side moves first.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "progression/StageInfo.h"
#include "screens/GameSetups.h"

namespace {

// Pieces missing from the even game, by side and kind (index = kind 1-8).
struct Removed {
  std::array<int, 9> lower{}, upper{};
  int stones = 0, hands = 0, added = 0;
};

Removed Compare(const int setup[SETUP_SIZE]) {
  Removed r;
  for (int i = 0; i < 81; ++i) {
    const int even = SyoBan::s_HirateSetup[i], now = setup[i];
    if (now == ISHI || now == (ISHI | UPPER_BIT)) ++r.stones;
    if (now == even) continue;
    if (now != 0) ++r.added;  // anything but an emptied square
    if (even != 0) (Uty_KomaGetPlayerType(even) ? r.upper : r.lower)[even & 0x0F]++;
  }
  for (int i = 81; i < SETUP_SIZE; ++i) r.hands += setup[i];
  return r;
}

// Kinds: 1 pawn, 2 lance, 3 knight, 4 silver, 5 gold, 6 bishop, 7 rook.
std::array<int, 9> Kinds(int lance, int knight, int silver, int gold, int bishop, int rook) {
  return {0, 0, lance, knight, silver, gold, bishop, rook, 0};
}

TEST(GameSetups, EveryInitTypeRemovesWhatItsNameSaysFromTheSideThatGivesIt) {
  // By the name of the handicap: 9枚 8枚 6枚 4枚 2枚 飛香 飛 角 香, then the even game.
  const std::array<int, 9> byName[] = {Kinds(2, 2, 2, 1, 1, 1), Kinds(2, 2, 2, 0, 1, 1),
                                       Kinds(2, 2, 0, 0, 1, 1), Kinds(2, 0, 0, 0, 1, 1),
                                       Kinds(0, 0, 0, 0, 1, 1), Kinds(1, 0, 0, 0, 0, 1),
                                       Kinds(0, 0, 0, 0, 0, 1), Kinds(0, 0, 0, 0, 1, 0),
                                       Kinds(1, 0, 0, 0, 0, 0), Kinds(0, 0, 0, 0, 0, 0)};
  const char* names[] = {"9枚落ち",  "8枚落ち", "6枚落ち", "4枚落ち", "2枚落ち",
                         "飛香落ち", "飛落ち",  "角落ち",  "香落ち",  "平手"};
  for (int type = 0; type < INIT_TYPE_COUNT; ++type) {
    const int entry = InitTypeSetupEntry(type);
    ASSERT_GE(entry, 0) << "type " << type;
    EXPECT_NE(entry, GAME_SETUP_STONES_UPPER);
    EXPECT_NE(entry, GAME_SETUP_STONES_LOWER);
    int setup[SETUP_SIZE];
    ASSERT_EQ(GameSetup(entry, setup), 1);
    const Removed r = Compare(setup);
    EXPECT_EQ(r.stones, 0) << "type " << type;
    EXPECT_EQ(r.hands, 0) << "type " << type;
    EXPECT_EQ(r.added, 0) << "type " << type << ": pieces are only taken away";
    // Types 10-18 are the handicap of type 18 - t, given by the lower side.
    const bool lowerGives = type > INIT_TYPE_EVEN;
    const int named = lowerGives ? 18 - type : type;
    const std::array<int, 9> none{};
    EXPECT_EQ(lowerGives ? r.lower : r.upper, byName[named]) << "type " << type;
    EXPECT_EQ(lowerGives ? r.upper : r.lower, none) << "type " << type;
    // The table's names say the same.
    const std::string name = StageInfo::getInitTypeString(type);
    EXPECT_EQ(name.rfind(names[named], 0), 0u) << "type " << type << " " << name;
    EXPECT_EQ(name.find("(ハンデ)") != std::string::npos, lowerGives) << name;
    // The giver moves first; in the even game the person, the lower side.
    EXPECT_EQ(InitTypeFirstPlayer(type), type < INIT_TYPE_EVEN ? 1 : 0) << "type " << type;
  }
}

TEST(GameSetups, TheLowerHandicapsTakeTheSameSquaresAsTheirTableEntries) {
  int setup[SETUP_SIZE];
  // The lance of the lance handicap is the one the rook-and-lance handicap takes.
  ASSERT_EQ(GameSetup(InitTypeSetupEntry(10), setup), 1);
  int rookLance[SETUP_SIZE];
  ASSERT_EQ(GameSetup(13, rookLance), 1);
  const int cellA9 = (0xA - 2) * 9 + 9 - 1, cell98 = (0x9 - 2) * 9 + 8 - 1;
  EXPECT_EQ(setup[cellA9], 0);
  EXPECT_EQ(rookLance[cellA9], 0);
  EXPECT_EQ(rookLance[cell98], 0);
  // Nine pieces: the eight-piece handicap and the gold at 0xA6; the gold at 0xA4 stays.
  ASSERT_EQ(GameSetup(InitTypeSetupEntry(18), setup), 1);
  EXPECT_EQ(setup[(0xA - 2) * 9 + 6 - 1], 0);
  EXPECT_EQ(setup[(0xA - 2) * 9 + 4 - 1], KIN);
  EXPECT_EQ(setup[(0xA - 2) * 9 + 5 - 1], OU);
}

TEST(GameSetups, NumbersThatAreNoInitTypeOrEntry) {
  for (int type : {-1, 19, 100}) {
    EXPECT_EQ(InitTypeSetupEntry(type), -1);
    EXPECT_EQ(InitTypeFirstPlayer(type), -1);
  }
  int setup[SETUP_SIZE];
  setup[0] = 77;
  EXPECT_EQ(GameSetup(GAME_SETUP_COUNT, setup), 0);
  EXPECT_TRUE(std::equal(setup, setup + SETUP_SIZE, SyoBan::s_HirateSetup))
      << "the even game is written";
}

}  // namespace
