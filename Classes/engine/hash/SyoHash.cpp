// Keys, hand words, the incremental update of both, and the history stack.

#include "engine/hash/SyoHash.h"

#include <cstring>
#include <new>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "base/Log.h"
#include "base/MersenneTwister.h"
#include "engine/board/SyoBan.h"

SyoHash* SyoHash::s_pInst = nullptr;
int SyoHash::s_HashHit = 0;
int SyoHash::s_HashError = 0;
int SyoHash::s_HashRegist = 0;
int SyoHash::s_HashNewRegist = 0;
int SyoHash::s_HashRealError = 0;

namespace {

constexpr uint32_t KEY_SEED = 7;

// Where a kind's count lives in a hand word: first bit and width. The king and the stone have
// no field (a king never reaches a hand in play; stones are counted in the supply instead).
struct DaiField {
  int shift;
  int width;
};

DaiField FieldOf(int code) {
  switch (code & 0x0F) {
    case HI: return {0, 2};
    case KAKU: return {2, 2};
    case KIN: return {4, 4};
    case GIN: return {8, 4};
    case KEI: return {12, 4};
    case KYO: return {16, 4};
    case FU: return {20, 12};  // 13 to 18 pawns read as 12: the field is full
    default: return {0, 0};
  }
}

uint32_t FieldMask(DaiField f) {
  if (f.width == 0) return 0;
  return ((f.width >= 32 ? 0xFFFFFFFFu : ((1u << f.width) - 1u)) << f.shift);
}

// Scaled draw: the integer part of d / 2^32 * 1048575.
uint32_t Scaled(uint32_t d) {
  return static_cast<uint32_t>(static_cast<double>(d) * (1.0 / 4294967296.0) * 1048575.0);
}

uint64_t DrawCandidate() {
  const uint32_t d1 = NextMt_r(&DefaultMt);
  const uint32_t d2 = NextMt_r(&DefaultMt);
  const uint32_t d3 = NextMt_r(&DefaultMt);
  const uint32_t d4 = NextMt_r(&DefaultMt);
  const uint32_t low = (Scaled(d3) << 16) | (Scaled(d4) & 0xFFFF);
  const uint32_t high = (Scaled(d1) << 16) | (Scaled(d2) & 0xFFFF);
  return (static_cast<uint64_t>(high) << 32) | low;
}

// Number of pieces of `code`'s kind in its owner's hand on `ban`.
int HandCount(const SyoBan* ban, int code) { return ban->ban[0xD0 | (code & 0x2F)]; }

}  // namespace

namespace {
constexpr std::size_t kLargePage = std::size_t{2} << 20;
}

void* SyoHash::operator new(std::size_t bytes) {
  const std::size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
  void* p = ::operator new (rounded, std::align_val_t{kLargePage});
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  madvise(p, rounded, MADV_HUGEPAGE);  // only advice: small pages work the same, slower
#endif
  return p;
}

void SyoHash::operator delete(void* p) { ::operator delete (p, std::align_val_t{kLargePage}); }

SyoHash* SyoHash::Create() {
  if (!s_pInst) s_pInst = new SyoHash();
  return s_pInst;
}

void SyoHash::Delete() {
  delete s_pInst;
  s_pInst = nullptr;
}

void SyoHash::HashInit() {
  hashKey = 0;
  daiBit[0] = daiBit[1] = 0;
  s_HashHit = s_HashError = s_HashRegist = s_HashNewRegist = s_HashRealError = 0;
  Hash_StackClear();
  Hash_TblClear();
  Hash_TumeTblClear();
  DrawKeys();
}

void SyoHash::DrawKeys() {
  std::memset(banKey, 0, sizeof(banKey));
  std::memset(reHashKey, 0, sizeof(reHashKey));
  InitMt_r(&DefaultMt, KEY_SEED);

  const uint32_t high = NextMt_r(&DefaultMt);
  const uint32_t low = NextMt_r(&DefaultMt);
  baseKey = (static_cast<uint64_t>(high) << 32) | low;
  hashKey = baseKey;

  // One marker per transposition slot: a key is redrawn until it lands in a slot no earlier key
  // took, so no two board keys ever meet in the table. The running XOR of all draws marks its
  // slot too, which keeps the keys of common piece combinations apart as well.
  std::vector<unsigned char> used(HASH_TABLE_SIZE, 0);
  uint64_t running = baseKey;
  auto drawBoardKey = [&]() {
    for (;;) {
      const uint64_t candidate = DrawCandidate();
      running ^= candidate;
      if (used[TblSlot(candidate)]) continue;
      used[TblSlot(candidate)] = 1;
      used[TblSlot(running)] = 1;
      return candidate;
    }
  };

  for (int kind = 1; kind <= 9; ++kind) {
    for (int promo = 0; promo < 4; ++promo) {
      const int code = kind + 0x10 * promo;
      for (int sq = 0; sq < 170; ++sq) {
        const bool square = board ? (board->banInfo[sq] & 0xFF) != 0xFF : Uty_IsBanIn(sq);
        if (!square) continue;
        const uint64_t key = drawBoardKey();
        // A promoted upper stone does not exist; its draws only keep the sequence in step.
        if (code != 0x39) banKey[code][sq] = key;
      }
    }
  }

  for (int k = 0; k < HASH_REHASH_COUNT; ++k) {
    for (;;) {
      const uint64_t candidate = DrawCandidate();
      if (used[TblSlot(candidate)]) continue;
      used[TblSlot(candidate)] = 1;
      reHashKey[k] = candidate;
      break;
    }
  }
  hashKey = baseKey;
}

uint64_t SyoHash::GetBanHash(int code, int square) const {
  return banKey[code & 0x3F][square & 0xFF];
}

uint32_t SyoHash::GetDaiBit(int code, int count) {
  const DaiField f = FieldOf(code);
  if (f.width == 0 || count <= 0) return 0;
  if (count > f.width) count = f.width;
  const uint32_t bits = count >= 32 ? 0xFFFFFFFFu : ((1u << count) - 1u);
  return bits << f.shift;
}

uint32_t SyoHash::GetClearBit(int code) { return ~FieldMask(FieldOf(code)); }

void SyoHash::SetDaiBit2(uint32_t* word, int code, int count) {
  *word = (*word & GetClearBit(code)) | GetDaiBit(code, count);
}

void SyoHash::SetDaiBit(int code, int count) {
  SetDaiBit2(&daiBit[(code & UPPER_BIT) ? 1 : 0], code, count);
}

void SyoHash::CreateHash(const SyoBan* ban, uint64_t* key, uint32_t* hands) {
  const SyoHash* self = s_pInst;
  uint64_t k = self ? self->baseKey : 0;
  if (self) {
    for (int i = 1; i <= 40; ++i) {
      const int pos = ban->komaPos[i];
      if (!Uty_IsBanIn(pos)) continue;
      k ^= self->banKey[ban->komaType[i] & 0x3F][pos];
    }
    // Stones have no piece index: they are found on the squares. A stone belongs to nobody,
    // so one key per square serves whoever placed it.
    for (int sq = 0x21; sq <= 0xA9; ++sq) {
      if (Uty_IsBanIn(sq) && (ban->ban[sq] & 0x0F) == ISHI) k ^= self->banKey[ISHI][sq];
    }
  }
  if (key) *key = k;
  if (hands) {
    for (int player = 0; player < 2; ++player) {
      uint32_t word = 0;
      for (int kind = 1; kind <= 7; ++kind) {
        const int code = kind | (player ? UPPER_BIT : 0);
        SetDaiBit2(&word, code, HandCount(ban, code));
      }
      hands[player] = word;
    }
  }
}

void SyoHash::CreateHash(uint64_t* key, uint32_t* hands) const {
  if (!board) {
    if (key) *key = baseKey;
    if (hands) hands[0] = hands[1] = 0;
    return;
  }
  CreateHash(board, key, hands);
}

void SyoHash::HashEntryMake() { CreateHash(&hashKey, daiBit); }

// Stone codes (0x09, 0x29): a captured stone goes to a supply, not to a hand.
static bool IsStoneCode(int code) { return (code & 0x09) == 0x09; }

// Make and unmake XOR the same keys; they differ only in the hand counts they read. Before a
// make the board still shows the old piles, so the mover's pile loses one and the capturer's
// gains one; after an unmake the board already shows the restored piles.
void SyoHash::HashUpdate(const MOVE_TE* move, int flag, uint64_t* delta, int making) {
  uint64_t d = 0;
  const int f = move->from, t = move->to, p = move->type & 0x3F, c = move->capType & 0x3F;
  if (f == NULL_POS) {
    if (delta) *delta = 0;
    return;
  }
  if (!Uty_IsBanIn(f)) {
    // A drop takes one piece out of the mover's pile; a stone placement touches no hand.
    if (f != STONE_FROM && (p & 0x0F) != ISHI) SetDaiBit(p, HandCount(board, p) - making);
  } else {
    d = banKey[p][f];
  }
  if ((p & 0x0F) == ISHI) {
    d ^= banKey[ISHI][t];  // the one stone key of the square, whoever places it
  } else {
    d ^= move->nari ? banKey[p | NARI_BIT][t] : banKey[p][t];
  }
  if (c != 0 && IsStoneCode(c)) {
    d ^= banKey[ISHI][t];  // the stone leaves the square; supplies are not in the hand words
  } else if (c != 0) {
    d ^= banKey[c][t];
    const int h = flag ? c : ((c ^ UPPER_BIT) & ~NARI_BIT);
    SetDaiBit(h, HandCount(board, h) + making);
  }
  hashKey ^= d;
  if (delta) *delta = d;
}

void SyoHash::Hash_Move(const MOVE_TE* move, int flag, uint64_t* delta) {
  HashUpdate(move, flag, delta, 1);
}

void SyoHash::Hash_ReMove(const MOVE_TE* move, int flag, uint64_t* delta) {
  HashUpdate(move, flag, delta, 0);
}

int SyoHash::Hash_CheckNear(uint32_t a, uint32_t b) {
  if (a == b) return 1;
  if ((a & b) == a) return 3;
  if ((a & b) == b) return 4;
  return 2;
}

void SyoHash::Hash_StackClear() {
  std::memset(stackKey, 0, sizeof(stackKey));
  std::memset(stackDai, 0, sizeof(stackDai));
  stackCount = 0;
}

int SyoHash::Hash_StackPush(int player) {
  if (stackCount >= HASH_STACK_MAX) {
    LogLine("hash stack full: push of a %d-deep line refused", stackCount + 1);
    return 0;
  }
  stackKey[stackCount] = Hash_Get(player);
  stackDai[0][stackCount] = daiBit[0];
  stackDai[1][stackCount] = daiBit[1];
  ++stackCount;
  return 1;
}

void SyoHash::Hash_StackPop(int /*player*/) {
  if (stackCount <= 0) return;
  --stackCount;
  stackKey[stackCount] = 0;
  stackDai[0][stackCount] = stackDai[1][stackCount] = 0;
}

int SyoHash::Hash_IsStack(int player) const {
  const uint64_t key = Hash_Get(player);
  for (int i = 0; i < stackCount; ++i) {
    if (stackKey[i] == key && stackDai[0][i] == daiBit[0] && stackDai[1][i] == daiBit[1]) return 1;
  }
  return 0;
}

int SyoHash::HashIsNearStack(int handOwner, int player) const {
  const uint64_t key = Hash_Get(player);
  const int owner = handOwner != 0;
  const uint32_t current = daiBit[owner];
  for (int i = 0; i < stackCount; ++i) {
    if (stackKey[i] == key && (stackDai[owner][i] & current) == current) return 1;
  }
  return 0;
}
