/*
 * Makes starting positions by copying the even arrangement, then emptying squares or turning one
 * side's pieces into stones. For a stage, InitTypeSetupEntry turns its init type into the entry
 * GameSetup takes, and InitTypeFirstPlayer names the side to move first. The two numberings
 * differ, so an init type has to be converted before it reaches GameSetup.
 */
#include "screens/GameSetups.h"

#include <algorithm>
#include <initializer_list>

namespace {

// The high nibble is the row from 2 to 0xA, the low one the column from 1 to 9: 0x21 gives 0, 0x32
// gives 10, 0xA9 gives 80.
int Cell(int sq) { return ((sq >> 4) - 2) * 9 + (sq & 0x0F) - 1; }

void Remove(int setup[SETUP_SIZE], std::initializer_list<int> squares) {
  for (int sq : squares) setup[Cell(sq)] = 0;
}

// Every piece of one side but its king becomes a stone.
void Stones(int setup[SETUP_SIZE], int player) {
  for (int sq = 0x21; sq <= 0xA9; ++sq) {
    // The loop also passes bytes that are no square; 0x2A, for one, would give cell 9, which
    // belongs to 0x31.
    if (!Uty_IsBanIn(sq)) continue;
    int& code = setup[Cell(sq)];
    // The low four bits leave out the side, so one test spares either king.
    if (code == 0 || Uty_KomaGetPlayerType(code) != player || (code & 0x0F) == OU) continue;
    code = ISHI;
  }
}

}  // namespace

int GameSetup(int entry, int setup[SETUP_SIZE]) {
  std::copy(SyoBan::s_HirateSetup, SyoBan::s_HirateSetup + SETUP_SIZE, setup);
  switch (entry) {
    case 0: Remove(setup, {0x21, 0x22, 0x23, 0x24, 0x27, 0x28, 0x29, 0x32, 0x38}); break;
    case 1: Remove(setup, {0x21, 0x22, 0x23, 0x27, 0x28, 0x29, 0x32, 0x38}); break;
    case 2: Remove(setup, {0x21, 0x22, 0x28, 0x29, 0x32, 0x38}); break;
    case 3: Remove(setup, {0x21, 0x29, 0x32, 0x38}); break;
    case 4: Remove(setup, {0x32, 0x38}); break;
    case 5: Remove(setup, {0x32, 0x21}); break;
    case 6: Remove(setup, {0x32}); break;
    case 7: Remove(setup, {0x38}); break;
    case 8: Remove(setup, {0x29}); break;
    case GAME_SETUP_STONES_UPPER: Stones(setup, 1); break;
    case GAME_SETUP_STONES_LOWER: Stones(setup, 0); break;
    case 11: Remove(setup, {0x92}); break;
    case 12: Remove(setup, {0x98}); break;
    case 13: Remove(setup, {0x98, 0xA9}); break;
    case 14: Remove(setup, {0x98, 0x92}); break;
    case 15: Remove(setup, {0x98, 0x92, 0xA1, 0xA9}); break;
    case 16: Remove(setup, {0x98, 0x92, 0xA1, 0xA9, 0xA2, 0xA8}); break;
    case 17: Remove(setup, {0x98, 0x92, 0xA1, 0xA9, 0xA2, 0xA8, 0xA7}); break;
    case 18: Remove(setup, {0x98, 0x92, 0xA1, 0xA9, 0xA2, 0xA8, 0xA7, 0xA3}); break;
    case GAME_SETUP_LANCE_LOWER: Remove(setup, {0xA9}); break;
    case GAME_SETUP_NINE_LOWER:
      Remove(setup, {0x98, 0x92, 0xA1, 0xA9, 0xA2, 0xA8, 0xA7, 0xA3, 0xA6});
      break;
    case GAME_SETUP_EVEN: break;
    // An unknown entry, such as the -1 from InitTypeSetupEntry, returns 0 with the even
    // arrangement already copied into setup.
    default: return 0;
  }
  return 1;
}

int InitTypeSetupEntry(int initType) {
  if (initType < 0 || initType >= INIT_TYPE_COUNT) return -1;
  if (initType < INIT_TYPE_EVEN) return initType;
  switch (initType) {
    case INIT_TYPE_EVEN: return GAME_SETUP_EVEN;
    case 10: return GAME_SETUP_LANCE_LOWER;
    // Entry 17 takes seven pieces and entry 18 eight: the eight-piece handicap is entry 18.
    case 17: return 18;
    case 18: return GAME_SETUP_NINE_LOWER;
    default: return initType;  // 11-16: the table's own lower handicaps
  }
}

int InitTypeFirstPlayer(int initType) {
  if (initType < 0 || initType >= INIT_TYPE_COUNT) return -1;
  // Types below INIT_TYPE_EVEN take pieces from the upper side, which is player 1 and so moves
  // first.
  return initType < INIT_TYPE_EVEN ? 1 : 0;
}
