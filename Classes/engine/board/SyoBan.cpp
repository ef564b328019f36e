// Construction, set-ups, copying and the primitive operations on squares, hands and pieces.

#include "engine/board/SyoBan.h"

#include <cstdlib>
#include <cstring>

#include "base/Log.h"

namespace {

// First and last piece index of each kind; the kings are handed out by owner.
constexpr int kIndexFirst[9] = {0, 23, 19, 15, 11, 7, 5, 3, 1};
// A kind has last - first + 1 pieces: pawns take 23 to 40, which makes 18. These ranges are also
// the limits a set-up is checked against.
constexpr int kIndexLast[9] = {0, 40, 22, 18, 14, 10, 6, 4, 2};

// A code a set-up may put on a square: a shogi piece of either owner (promoted only where the
// kind promotes) or a stone.
bool IsPlaceableCode(int v) {
  if (v == ISHI || v == (ISHI | UPPER_BIT)) return true;
  if (v <= 0 || v > 0x3F) return false;
  int kind = v & 0x0F;
  if (kind < FU || kind > OU) return false;
  if (v & NARI_BIT) return kind != KIN && kind != OU;
  return true;
}

// The byte at the supply code only tells readers of `ban` whether a supply is empty; the count
// itself may pass 255.
unsigned char SupplyByte(int count) { return static_cast<unsigned char>(count > 255 ? 255 : count); }

}  // namespace

const int SyoBan::s_HirateSetup[SETUP_SIZE] = {
    0x22, 0x23, 0x24, 0x25, 0x28, 0x25, 0x24, 0x23, 0x22,  //
    0, 0x27, 0, 0, 0, 0, 0, 0x26, 0,                       //
    0x21, 0x21, 0x21, 0x21, 0x21, 0x21, 0x21, 0x21, 0x21,  //
    0, 0, 0, 0, 0, 0, 0, 0, 0,                             //
    0, 0, 0, 0, 0, 0, 0, 0, 0,                             //
    0, 0, 0, 0, 0, 0, 0, 0, 0,                             //
    0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,  //
    0, 0x06, 0, 0, 0, 0, 0, 0x07, 0,                       //
    0x02, 0x03, 0x04, 0x05, 0x08, 0x05, 0x04, 0x03, 0x02,  //
    0, 0, 0, 0, 0, 0, 0, 0,                                //
    0, 0, 0, 0, 0, 0, 0, 0,
};

SyoBan::SyoBan() {
  std::memset(startBan, 0, sizeof startBan);
  goDaiNum[0] = goDaiNum[1] = 0;
  BanInit();
  KomaInit();
  KikiInit();
  SetOuIndex();
}

SyoBan::~SyoBan() = default;

void SyoBan::BanInit() { BanClear(); }

void SyoBan::BanClear() {
  // Everything starts as off the board; the hand codes and the 81 squares are opened afterwards.
  // The info word 0x000FF2FF reads as index 0xFF, owner 2 (neither), pile 0xFF.
  std::memset(ban, 0xFF, sizeof ban);
  for (uint32_t& w : banInfo) w = 0x000FF2FF;
  for (int kind = 1; kind <= 9; ++kind) {
    ban[0xD0 + kind] = 0;
    banInfo[0xD0 + kind] = (static_cast<uint32_t>(kind) << 12) | 0x0FF;
    ban[0xF0 + kind] = 0;
    // The index byte stays 0xFF to say that the piece must be looked up in the pile. For the upper
    // side's pawns, 0xF1, the word is 0x211FF: pile 0x21, owner 1.
    banInfo[0xF0 + kind] = (static_cast<uint32_t>(0x20 | kind) << 12) | 0x1FF;
  }
  for (int row = 2; row <= 10; ++row)
    for (int col = 1; col <= 9; ++col) {
      ban[row * 16 + col] = 0;
      banInfo[row * 16 + col] = 0;
    }
  std::memset(daiList, 0, sizeof daiList);
  goDaiNum[0] = goDaiNum[1] = 0;
}

void SyoBan::KomaInit() {
  komaType[0] = 0;
  for (int kind = FU; kind <= OU; ++kind)
    for (int i = kIndexFirst[kind]; i <= kIndexLast[kind]; ++i) komaType[i] = static_cast<unsigned char>(kind);
  for (int i = 41; i < 64; ++i) komaType[i] = 0;
  komaType[STONE_INDEX] = ISHI;
  std::memset(komaPos, KOMA_POS_NONE, sizeof komaPos);
}

// Strips owner and promotion but keeps each index's kind, and marks every piece free for
// KomaGetFree. The squares and piles are not touched, so it goes together with BanClear.
void SyoBan::KomaAllClear() {
  for (int i = 0; i <= 40; ++i) {
    komaType[i] &= 0x0F;
    komaPos[i] = KOMA_POS_NONE;
  }
  SetOuIndex();
}

void SyoBan::SetOuIndex() {
  ouIndex[0] = 2;
  ouIndex[1] = 1;
}

int SyoBan::SetSituation(const int setup[SETUP_SIZE]) {
  // Check the whole record before touching the board, so that a refused set-up leaves the
  // position as it was instead of half laid out.
  int perKind[9] = {};
  int kings[2] = {};
  for (int k = 0; k < 81; ++k) {
    int v = setup[k];
    if (v == 0) continue;
    if (!IsPlaceableCode(v)) {
      LogLine("set-up refused: code 0x%X on square %d is no piece", static_cast<unsigned>(v), k);
      return 0;
    }
    int kind = v & 0x0F;
    if (kind == ISHI) continue;
    ++perKind[kind];
    if (kind == OU) ++kings[(v >> 5) & 1];
  }
  for (int k = 81; k < SETUP_SIZE; ++k) {
    int kind = (k - 81) % 8 + 1;
    int n = setup[k];
    if (n < 0 || n > kIndexLast[kind] - kIndexFirst[kind] + 1 || (kind == OU && n != 0)) {
      LogLine("set-up refused: impossible hand count %d of kind %d", n, kind);
      return 0;
    }
    perKind[kind] += n;
  }
  for (int kind = FU; kind <= OU; ++kind) {
    if (perKind[kind] > kIndexLast[kind] - kIndexFirst[kind] + 1) {
      LogLine("set-up refused: %d pieces of kind %d", perKind[kind], kind);
      return 0;
    }
  }
  // Each side's king has one fixed index, so a second king would overwrite the first one's table
  // entry.
  if (kings[0] > 1 || kings[1] > 1) {
    LogLine("set-up refused: a side with two kings");
    return 0;
  }

  BanClear();
  KomaAllClear();
  for (int row = 2; row <= 10; ++row) {
    for (int col = 1; col <= 9; ++col) {
      int v = setup[(row - 2) * 9 + (col - 1)];
      if (v == 0) continue;
      if ((v & 0x0F) == ISHI) v = ISHI;  // stones on the board belong to nobody
      int sq = row * 16 + col;
      // An index counts as taken once komaPos is set below, so lookup and placing must alternate
      // piece by piece: the first pawn laid out gets 23, the next 24.
      int i = KomaGetFree(v);
      ban[sq] = static_cast<unsigned char>(v);
      banInfo[sq] = static_cast<uint32_t>(i);
      if (i != STONE_INDEX) {
        komaPos[i] = static_cast<unsigned char>(sq);
        komaType[i] = static_cast<unsigned char>(v);
      }
    }
  }
  for (int player = 0; player < 2; ++player) {
    for (int kind = FU; kind < OU; ++kind) {
      int code = kind | (player ? UPPER_BIT : 0);
      for (int n = setup[81 + player * 8 + kind - 1]; n > 0; --n) {
        int i = KomaGetFree(code);
        // The code has to be set first, because DaiAdd picks the pile from it. DaiAdd then sets
        // komaPos, and the next KomaGetFree moves on to another index.
        komaType[i] = static_cast<unsigned char>(code);
        DaiAdd(i);
      }
    }
  }
  SetOuIndex();
  SetStartBan();
  KikiCreate();
  return 1;
}

void SyoBan::Init_Hirate() {
  KomaAllClear();
  SetSituation(s_HirateSetup);
}

void SyoBan::SetStartBan() { std::memcpy(startBan, ban, sizeof startBan); }

// Copies the position and its attack lists. startBan, hashLink and the logged attack changes are
// not taken over.
void SyoBan::Copy(const SyoBan& other) {
  if (&other == this) return;  // clearing first would wipe the source
  BanClear();
  KomaAllClear();
  KikiClear();
  std::memcpy(ban, other.ban, sizeof ban);
  std::memcpy(banInfo, other.banInfo, sizeof banInfo);
  std::memcpy(daiList, other.daiList, sizeof daiList);
  std::memcpy(komaType, other.komaType, sizeof komaType);
  std::memcpy(komaPos, other.komaPos, sizeof komaPos);
  std::memcpy(kikiNum, other.kikiNum, sizeof kikiNum);
  std::memcpy(kikiPos, other.kikiPos, sizeof kikiPos);
  std::memcpy(kikiType, other.kikiType, sizeof kikiType);
  goDaiNum[0] = other.goDaiNum[0];
  goDaiNum[1] = other.goDaiNum[1];
  SetOuIndex();
}

// Reads the info word in steps. An index byte other than 0xFF is the answer itself, and on an
// empty square it is 0. Otherwise owner 2 means no square at all, and what remains is a stone
// supply or a hand pile, where the top of the pile is looked up.
int SyoBan::BanGetIndex(int sq) const {
  sq &= 0xFF;
  uint32_t info = banInfo[sq];
  if ((info & 0xFF) != 0xFF) return static_cast<int>(info & 0xFF);
  if (((info >> 8) & 0x0F) == 2) return 0xFF;
  if ((sq & 0x0F) == ISHI) return goDaiNum[(sq >> 5) & 1] > 0 ? STONE_INDEX : 0;
  return DaiType2Index((info >> 12) & 0xFF);
}

int SyoBan::BanGetType(int sq) const {
  sq &= 0xFF;
  uint32_t info = banInfo[sq];
  if ((info & 0xFF) != 0xFF) return ban[sq];
  // A hand code gives its pile code, such as 0x21 for 0xF1, and a code off the board gives 0xFF.
  return static_cast<int>((info >> 12) & 0xFF);
}

int SyoBan::DaiPos2Type(int h) const {
  h &= 0xFF;
  if (((banInfo[h] >> 8) & 0x0F) == 2) return 0xFF;
  return (h + 0x30) & 0xFF;
}

int SyoBan::DaiPos2Index(int h) const { return BanGetIndex(h); }

// Owner and kind stay, promotion is masked off: 0x31 becomes 0x21 and then 0xF1.
int SyoBan::DaiType2Pos(int code) const { return 0xD0 | (code & 0x2F); }

int SyoBan::KomaGetType2DaiPos(int code) const { return ((code & ~NARI_BIT) + 0xD0) & 0xFF; }

int SyoBan::DaiType2Index(int code) const {
  if (code < 0 || code >= 42) return 0;
  int n = daiList[code][0];
  return n > 0 ? daiList[code][n] : 0;
}

int SyoBan::DaiCnt(int code) const {
  const int pile = code & 0x2F;  // kinds 10-15 would name piles that do not exist
  return pile < 42 ? daiList[pile][0] : 0;
}

// The owner bit must be right beforehand, since it selects the pile; promotion is dropped here.
// The list, komaPos and the count in `ban` change together.
void SyoBan::DaiAdd(int i) {
  if (i < 1 || i > 40) return;
  komaType[i] &= 0x2F;
  int pile = komaType[i];
  int32_t* list = daiList[pile];
  if (list[0] >= DAI_LIST_WORDS - 1) {
    LogLine("hand pile 0x%X is full", static_cast<unsigned>(pile));
    std::abort();
  }
  list[++list[0]] = i;
  komaPos[i] = static_cast<unsigned char>(0xD0 | pile);
  ++ban[0xD0 | pile];
}

// Finds the piece anywhere in its pile, which komaType must still name. komaPos keeps the old hand
// code, so the caller has to set the new place.
int SyoBan::DaiPullIndex(int i) {
  if (i < 1 || i > 40) return 0;
  int pile = komaType[i] & 0x2F;
  int32_t* list = daiList[pile];
  for (int k = 1; k <= list[0]; ++k) {
    if (list[k] != i) continue;
    // Closes the gap so the order of adding survives: 23, 24, 25 without 24 becomes 23, 25.
    for (int m = k; m < list[0]; ++m) list[m] = list[m + 1];
    list[list[0]] = 0;
    --list[0];
    --ban[0xD0 | pile];
    return 1;
  }
  return 0;
}

void SyoBan::GoDaiAdd(int i, int player) {
  if (i != STONE_INDEX) return;
  int p = player & 1;
  ++goDaiNum[p];
  ban[p ? STONE_SUPPLY_UPPER : STONE_SUPPLY_LOWER] = SupplyByte(goDaiNum[p]);
}

int SyoBan::GoDaiPull(int player) {
  int p = player & 1;
  if (goDaiNum[p] <= 0) return 0;  // an empty supply gives no stone
  --goDaiNum[p];
  ban[p ? STONE_SUPPLY_UPPER : STONE_SUPPLY_LOWER] = SupplyByte(goDaiNum[p]);
  return STONE_INDEX;
}

int SyoBan::GoDaiCnt(int player) const { return goDaiNum[player & 1]; }

void SyoBan::KomaGetIndexMinMax(int code, int* first, int* last) const {
  int kind = code & 0x0F;
  if (kind < FU || kind > OU) {
    *first = *last = 0;
    return;
  }
  *first = kIndexFirst[kind];
  *last = kIndexLast[kind];
}

int SyoBan::KomaGetFree(int code) const {
  if ((code & 0x0F) == ISHI) return STONE_INDEX;
  // Kings are given by owner without asking whether the index is free. Other kinds get the lowest
  // free index, or 0 when the set is used up.
  if ((code & 0x2F) == (OU | UPPER_BIT)) return 1;
  if ((code & 0x2F) == OU) return 2;
  int first, last;
  KomaGetIndexMinMax(code, &first, &last);
  if (first == 0) return 0;
  for (int i = first; i <= last; ++i)
    if (komaPos[i] == KOMA_POS_NONE) return i;
  return 0;
}

int SyoBan::KomaGetPlayer(int i) const {
  // The result 2 stands for no player: index 0, the stone index and anything beyond 40.
  if (i <= 0 || i > 40) return 2;
  return (komaType[i] >> 5) & 1;
}

// Changes the piece table only; the code in `ban` is left as it is, so a piece on a square needs
// that byte set as well.
void SyoBan::KomaSetNari(int i, int on) {
  if (on)
    komaType[i] |= NARI_BIT;
  else
    komaType[i] &= 0x2F;
}

void SyoBan::KomaChangePlayer(int i) {
  if (komaType[i] & UPPER_BIT)
    komaType[i] &= 0x1F;
  else
    komaType[i] |= UPPER_BIT;
}

void ChangeKomaType(SyoBan* board, int i, int code) {
  if (i < 1 || i > 40) return;
  int sq = board->komaPos[i];
  // A piece in hand has a hand code here, where `ban` holds the pile's count, which the piece code
  // would overwrite.
  if (!Uty_IsBanIn(sq)) return;
  board->komaType[i] = static_cast<unsigned char>(code);
  board->ban[sq] = static_cast<unsigned char>(code);
}
