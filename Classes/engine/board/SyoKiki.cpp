// Attack maps: for every square and player, the list of that player's pieces attacking it, built
// once from scratch and then kept current by every move, with an undo log per level.

#include <cstdlib>
#include <cstring>

#include "base/Log.h"
#include "engine/board/SyoBan.h"

namespace {

[[noreturn]] void Fatal(const char* what) {
  LogLine("attack maps: %s", what);
  std::abort();
}

[[noreturn]] void Overflow(const char* what) {
  LogLine("attack maps: %s overflow", what);
  std::abort();
}

bool IsSliderKind(int code) {
  int kind = code & 0x0F;
  return kind == KYO || kind == KAKU || kind == HI;
}

// The entry operations below run for every square of every line a make or unmake touches; they
// are forced inline into the attack-map updates of this file, and the members of the same names
// call them for the rest of the engine.
[[gnu::always_inline]] inline void DeleteEntry(SyoBan* b, int sq, int player, int pos, int n) {
  unsigned char* at = b->kikiPos[player][sq];
  unsigned char* ty = b->kikiType[player][sq];
  // Lists are a few entries long: a plain loop costs less than a call to the library's block
  // move, which the compiler would otherwise put here.
  for (int k = pos; k < n - 1; ++k) {
    at[k] = at[k + 1];
    ty[k] = ty[k + 1];
    asm("");
  }
  at[n - 1] = 0;
  ty[n - 1] = 0;
  b->kikiNum[player][sq] = n - 1;
}

[[gnu::always_inline]] inline void AddEntry(SyoBan* b, int sq, int from, int code, int player) {
  int p = player & 1;
  sq &= 0xFF;
  int n = b->kikiNum[p][sq];
  if (n >= KIKI_LIST_MAX) Overflow("attack list");
  b->kikiPos[p][sq][n] = static_cast<unsigned char>(from);
  b->kikiType[p][sq][n] = static_cast<unsigned char>(code);
  b->kikiNum[p][sq] = n + 1;
  const int level = b->kikiLevel;
  if (level == 0) return;  // the base level is never undone
  int& logged = b->kikiAddNum[level];
  if (logged >= KIKI_LOG_MAX) Overflow("add log");
  b->kikiAddLog[level][logged++] = {static_cast<unsigned char>(sq),
                                    static_cast<unsigned char>(from),
                                    static_cast<unsigned char>(code), 0, p};
}

// Takes away the first entry of this attacker (square and code) and logs exactly that entry, so
// that an unmake restores the same multiset.
[[gnu::always_inline]] inline bool PullEntry(SyoBan* b, int sq, int from, int code, int player) {
  int p = player & 1;
  sq &= 0xFF;
  int n = b->kikiNum[p][sq];
  for (int k = 0; k < n; ++k) {
    if (b->kikiPos[p][sq][k] != from || b->kikiType[p][sq][k] != code) continue;
    DeleteEntry(b, sq, p, k, n);
    const int level = b->kikiLevel;
    if (level == 0) return true;
    int& logged = b->kikiPullNum[level];
    if (logged >= KIKI_LOG_MAX) Overflow("pull log");
    b->kikiPullLog[level][logged++] = {static_cast<unsigned char>(sq),
                                       static_cast<unsigned char>(from),
                                       static_cast<unsigned char>(code), 0, p};
    return true;
  }
  return false;
}

// Takes away the last entry of this attacker, as an unmake does for each logged addition.
[[gnu::always_inline]] inline bool RemoveLast(SyoBan* b, const KIKI_LOG& e) {
  const int p = e.player & 1;
  const int n = b->kikiNum[p][e.sq];
  const unsigned char* at = b->kikiPos[p][e.sq];
  const unsigned char* ty = b->kikiType[p][e.sq];
  for (int k = n - 1; k >= 0; --k) {
    if (at[k] == e.from && ty[k] == e.code) {
      DeleteEntry(b, e.sq, p, k, n);
      return true;
    }
  }
  return false;
}

// How a piece of each code reaches along each of the eight lines, indexed by step + 17.
enum { kNone = 0, kStep = 1, kSlide = 2 };
struct LineReach {
  unsigned char reach[64][35] = {};
  LineReach() {
    for (int code = 0; code < 64; ++code) {
      const int32_t* row = s_nMoveWork[code];
      for (int d = 0; d < 16 && row[d] != 0; ++d) {
        const int step = MoveWorkStep(row[d]);
        if (step < -17 || step > 17) continue;  // a knight's jump is on no line
        reach[code][step + 17] = MoveWorkIsSlide(row[d]) ? kSlide : kStep;
      }
    }
  }
};
const LineReach kLines;

// The single steps of a piece that land on the board, written to `out`; their count.
inline int StepSquares(const PIECE_STEPS& moves, int sq, const unsigned char* ban,
                       unsigned char* out) {
  int n = 0;
  for (int d = 0; d < moves.steps; ++d) {
    const int t = (sq + moves.step[d]) & 0xFF;
    if (ban[t] != 0xFF) out[n++] = static_cast<unsigned char>(t);
  }
  return n;
}

}  // namespace

void SyoBan::KikiInit() {
  KikiClear();
  std::memset(kikiAddLog, 0, sizeof kikiAddLog);
  std::memset(kikiPullLog, 0, sizeof kikiPullLog);
}

void SyoBan::KikiClear() {
  std::memset(kikiNum, 0, sizeof kikiNum);
  std::memset(kikiPos, 0, sizeof kikiPos);
  std::memset(kikiType, 0, sizeof kikiType);
  std::memset(kikiAddNum, 0, sizeof kikiAddNum);
  std::memset(kikiPullNum, 0, sizeof kikiPullNum);
  kikiLevel = 0;
}

// Only the counts: a level's records are read no further than its count, so the records
// themselves need no clearing.
void SyoBan::KikiStackClear() {
  kikiLevel = 0;
  std::memset(kikiAddNum, 0, sizeof kikiAddNum);
  std::memset(kikiPullNum, 0, sizeof kikiPullNum);
}

void SyoBan::KikiCreate() {
  KikiClear();  // also empties the undo log and returns to the base level
  unsigned char out[64];
  for (int i = 0; i <= 40; ++i) {
    int sq = komaPos[i];
    if (!Uty_IsBanIn(sq) || (banInfo[sq] & 0xFF) != static_cast<uint32_t>(i)) continue;
    int code = komaType[i] & 0x3F;
    int n = KikiGenerater(code, sq, out);
    for (int k = 0; k < n; ++k) AddEntry(this, out[k], sq, code, Uty_KomaGetPlayerType(code));
  }
}

// Squares attacked by a piece, with x-ray: a slide goes on through a piece of its own side that
// itself attacks further along the line, and through the enemy king onto the square behind it,
// so that backed-up attacks are counted and a checked king cannot step back along the line.
int SyoBan::KikiGenerater(int code, int sq, unsigned char* out) const {
  code &= 0x3F;
  if ((code & 0x0F) == ISHI) return 0;
  const PIECE_STEPS& moves = s_PieceSteps.of[code];
  int n = StepSquares(moves, sq, ban, out);
  for (int d = 0; d < moves.slides; ++d) {
    const int step = moves.slide[d];
    // Only the line itself is followed through a backing piece: no other direction of that
    // piece reaches a square of this line.
    int slider = code;
    for (int t = (sq + step) & 0xFF;; t = (t + step) & 0xFF) {
      const int occ = ban[t];
      if (occ == 0xFF) break;
      out[n++] = static_cast<unsigned char>(t);
      if (occ == 0) continue;
      if (((occ ^ slider) & UPPER_BIT) && (occ & 0x0F) != OU) break;
      const int reach = kLines.reach[occ & 0x3F][step + 17];
      if (reach == kSlide) {
        slider = occ;  // its line goes on from here under its own colour
        continue;
      }
      if (reach == kStep && ban[(t + step) & 0xFF] != 0xFF)
        out[n++] = static_cast<unsigned char>((t + step) & 0xFF);
      break;
    }
  }
  return n;
}

int SyoBan::KikiGeneraterLight(int code, int sq, unsigned char* out) const {
  code &= 0x3F;
  if ((code & 0x0F) == ISHI) return 0;
  const PIECE_STEPS& moves = s_PieceSteps.of[code];
  int n = StepSquares(moves, sq, ban, out);
  for (int d = 0; d < moves.slides; ++d) {
    const int step = moves.slide[d];
    for (int t = (sq + step) & 0xFF; ban[t] != 0xFF; t = (t + step) & 0xFF) {
      out[n++] = static_cast<unsigned char>(t);
      if (ban[t] != 0) break;
    }
  }
  return n;
}

void SyoBan::KikiAddData(int sq, int from, int code, int player) {
  AddEntry(this, sq, from, code, player);
}

void SyoBan::KikiPullData(int sq, int from, int code, int player) {
  PullEntry(this, sq, from, code, player);
}

void SyoBan::KikiDeleteData(int sq, int player, int pos, int n) {
  DeleteEntry(this, sq, player, pos, n);
}

// Removes every entry of one attacker. A slider's entries along each of its lines form one
// unbroken run from the piece: every update regenerates a line whole, and a stone placed on it
// regenerates nothing, so the run may reach beyond the stone, and those entries go with their
// attacker too. A line is walked to the first square without an entry.
void SyoBan::KikiRemoveAttacker(int from, int code) {
  const int p = Uty_KomaGetPlayerType(code);
  const PIECE_STEPS& moves = s_PieceSteps.of[code & 0x3F];
  for (int d = 0; d < moves.steps; ++d) {
    const int t = (from + moves.step[d]) & 0xFF;
    if (ban[t] != 0xFF) PullEntry(this, t, from, code, p);
  }
  for (int d = 0; d < moves.slides; ++d) {
    const int step = moves.slide[d];
    for (int t = (from + step) & 0xFF; ban[t] != 0xFF; t = (t + step) & 0xFF)
      if (!PullEntry(this, t, from, code, p)) break;
  }
}

void SyoBan::KikiAdd(int code, int sq) {
  code &= 0x3F;
  if ((code & 0x0F) == ISHI) return;
  unsigned char out[64];
  int n = KikiGenerater(code, sq, out);
  int owner = Uty_KomaGetPlayerType(code);
  for (int k = 0; k < n; ++k) AddEntry(this, out[k], sq, code, owner);

  // Lines that ran through sq now end there.
  for (int p = 0; p < 2; ++p) {
    unsigned char at[KIKI_LIST_MAX], ty[KIKI_LIST_MAX];
    int m = kikiNum[p][sq];
    std::memcpy(at, kikiPos[p][sq], KIKI_LIST_MAX);  // whole lists: a fixed size copies inline
    std::memcpy(ty, kikiType[p][sq], KIKI_LIST_MAX);
    for (int k = 0; k < m; ++k) {
      if (!IsSliderKind(ty[k])) continue;
      unsigned char saved = ban[sq];
      ban[sq] = static_cast<unsigned char>(code);
      int r = KikiGenerater(ty[k], at[k], out);
      ban[sq] = saved;
      if (Uty_KomaGetPlayerType(ty[k]) == p) {
        KikiRenew(at[k], ty[k], out, r);
        continue;
      }
      KikiRemoveAttacker(at[k], ty[k]);
      for (int j = 0; j < r; ++j) AddEntry(this, out[j], at[k], ty[k], p);
    }
  }
}

// Gives a slider its fresh entries as removing all of its entries and adding the fresh ones
// would: every fresh entry ends up last in its list, and the others are gone. An entry that
// stays is moved to the end unlogged. Logging it taken away and added again would change
// nothing an unmake gives back: this is a make's last step, so the entry is still in its list
// when the level is taken back, and the unmake keeps an attacker's first entry in a list, which
// is then that one.
void SyoBan::KikiRenew(int from, int code, const unsigned char* fresh, int n) {
  uint64_t isFresh[4] = {}, kept[4] = {};
  for (int k = 0; k < n; ++k) isFresh[fresh[k] >> 6] |= uint64_t{1} << (fresh[k] & 63);
  const int p = Uty_KomaGetPlayerType(code);
  // Walks the old entries in the order KikiRemoveAttacker takes them away; false past the end.
  auto renew = [&](int t) {
    unsigned char* at = kikiPos[p][t];
    unsigned char* ty = kikiType[p][t];
    const int m = kikiNum[p][t];
    int k = 0;
    while (k < m && (at[k] != from || ty[k] != code)) ++k;
    if (k == m) return false;
    if (!(isFresh[t >> 6] >> (t & 63) & 1)) {
      PullEntry(this, t, from, code, p);
      return true;
    }
    kept[t >> 6] |= uint64_t{1} << (t & 63);
    for (; k < m - 1; ++k) {
      at[k] = at[k + 1];
      ty[k] = ty[k + 1];
      asm("");
    }
    at[m - 1] = static_cast<unsigned char>(from);
    ty[m - 1] = static_cast<unsigned char>(code);
    return true;
  };
  const PIECE_STEPS& moves = s_PieceSteps.of[code & 0x3F];
  for (int d = 0; d < moves.steps; ++d) {
    const int t = (from + moves.step[d]) & 0xFF;
    if (ban[t] != 0xFF) renew(t);
  }
  for (int d = 0; d < moves.slides; ++d) {
    const int step = moves.slide[d];
    for (int t = (from + step) & 0xFF; ban[t] != 0xFF; t = (t + step) & 0xFF)
      if (!renew(t)) break;
  }
  for (int k = 0; k < n; ++k)
    if (!(kept[fresh[k] >> 6] >> (fresh[k] & 63) & 1)) AddEntry(this, fresh[k], from, code, p);
}

void SyoBan::KikiPull(int code, int sq) {
  code &= 0x3F;
  KikiRemoveAttacker(sq, code);

  // Lines that ended on sq now pass through it. Without stones they cover a superset of their
  // former squares, so only the missing entries are added; entries that a stone set since has
  // cut off are taken away.
  unsigned char out[64];
  for (int p = 0; p < 2; ++p) {
    unsigned char at[KIKI_LIST_MAX], ty[KIKI_LIST_MAX];
    int m = kikiNum[p][sq];
    std::memcpy(at, kikiPos[p][sq], KIKI_LIST_MAX);  // whole lists: a fixed size copies inline
    std::memcpy(ty, kikiType[p][sq], KIKI_LIST_MAX);
    for (int k = 0; k < m; ++k) {
      if (!IsSliderKind(ty[k])) continue;
      unsigned char saved = ban[sq];
      ban[sq] = 0;
      int r = KikiGenerater(ty[k], at[k], out);
      ban[sq] = saved;
      KikiCutStale(at[k], ty[k], out, r);
      for (int j = 0; j < r; ++j) {
        int t = out[j];
        bool present = false;
        for (int e = 0; e < kikiNum[p][t]; ++e)
          if (kikiPos[p][t][e] == at[k] && kikiType[p][t][e] == ty[k]) {
            present = true;
            break;
          }
        if (!present) AddEntry(this, t, at[k], ty[k], p);
      }
    }
  }
}

// Takes away a slider's entries along its lines that its fresh attack squares no longer hold.
// Both the fresh squares and the old entries run unbroken from the piece along each line, so a
// line is walked to the first square past the fresh ones that has no entry.
void SyoBan::KikiCutStale(int from, int code, const unsigned char* fresh, int n) {
  uint64_t marked[4] = {};
  for (int k = 0; k < n; ++k) marked[fresh[k] >> 6] |= uint64_t{1} << (fresh[k] & 63);
  const int p = Uty_KomaGetPlayerType(code);
  const PIECE_STEPS& moves = s_PieceSteps.of[code & 0x3F];
  for (int d = 0; d < moves.slides; ++d) {
    const int step = moves.slide[d];
    for (int t = (from + step) & 0xFF; ban[t] != 0xFF; t = (t + step) & 0xFF) {
      if (marked[t >> 6] >> (t & 63) & 1) continue;
      if (!PullEntry(this, t, from, code, p)) break;
    }
  }
}

void SyoBan::KikiPush() {
  if (kikiLevel + 1 >= KIKI_LEVEL_MAX) Overflow("level");
  ++kikiLevel;
  kikiAddNum[kikiLevel] = 0;
  kikiPullNum[kikiLevel] = 0;
}

void SyoBan::KikiPop() {
  if (kikiLevel <= 0) return;
  const int level = kikiLevel;
  kikiLevel = 0;  // nothing replayed here may be logged again

  // Removed entries come back at the end of their lists, then each added entry is taken away
  // (the last one with its attacker square and code). Readers that take the first attacker see
  // the order this leaves. With the removed entries back first, every added entry is in its
  // list, even one that the move itself took away again.
  for (int r = 0; r < kikiPullNum[level]; ++r) {
    const KIKI_LOG& e = kikiPullLog[level][r];
    AddEntry(this, e.sq, e.from, e.code, e.player);
  }
  for (int r = 0; r < kikiAddNum[level]; ++r)
    if (!RemoveLast(this, kikiAddLog[level][r])) Fatal("an unmake found no entry to take back");
  kikiAddNum[level] = 0;
  kikiPullNum[level] = 0;
  kikiLevel = level - 1;
}
