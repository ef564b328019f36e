// Brinkmate search: a quiet attacker move after which every plausible defence is refuted,
// each by a mate the proof-number solver finds or by a further brinkmate, iteratively
// deepened over odd depths. The proof is kept as a small tree of pool nodes and checked once
// more before the move is accepted.

#include <cstring>

#include "base/Log.h"
#include "engine/hash/SyoHash.h"
#include "engine/mate/TumeBoard.h"
#include "engine/search/BestMove.h"
#include "engine/search/SyoThink.h"

using tume::KingSquare;

namespace {

constexpr int kWin = 980;

bool Append(SyoThink* t, MOVE_TE* moves, int* scores, int* n, const MOVE_TE& m, int score) {
  if (*n >= SyoThink::HISSI_MOVE_MAX) {
    LogLine("brinkmate search: more than %d candidates at one node", SyoThink::HISSI_MOVE_MAX);
    t->hissiBudget = SyoThink::HISSI_BUDGET;
    return false;
  }
  moves[*n] = m;
  scores[*n] = score;
  ++*n;
  return true;
}

// Gives a list of pool nodes back, with everything below them.
void FreeTree(SyoThink::MOVE_TREE* node) {
  while (node) {
    SyoThink::MOVE_TREE* next = node->next;
    FreeTree(node->child);
    node->used = 0;
    node->child = nullptr;
    node->next = nullptr;
    node = next;
  }
}

}  // namespace

void SyoThink::HissiClear() {
  std::memset(hissiTreePool, 0, sizeof hissiTreePool);
  std::memset(&hissiRoot, 0, sizeof hissiRoot);
  hissiTreeCursor = 0;
  hissiParent = nullptr;
  hissiBestMove = g_ZeroMove;
  hissiTreeLost = 0;
  hissiDepth = hissiBudget = hissiNodes = 0;
}

int SyoThink::Hissi_Check(int attacker, int maxDepth) {
  HissiClear();
  Hissi_SetAttacker(attacker);
  bool won = false;
  for (int d = 1; d <= maxDepth && d <= HISSI_DEPTH_MAX; d += 2) {
    hissiParent = &hissiRoot;
    hissiDepth = 0;
    if (Hissi_Attack(d) > 0) {
      SetBestMove(&hissiBestMove, 0);
      won = true;
      break;
    }
    std::memset(hissiTreePool, 0, sizeof hissiTreePool);
    hissiRoot.child = hissiRoot.next = nullptr;
    hissiTreeCursor = 0;
    if (hissiBudget >= HISSI_BUDGET || StopRequested()) break;
  }
  if (!won) return 0;
  // A win whose proof lost a node (the pool ran dry) proves nothing.
  if (hissiTreeLost) return 0;
  return Hissi_RootCheck(&hissiRoot);
}

SyoThink::MOVE_TREE* SyoThink::GetFreeTree() {
  if (hissiTreeCursor >= HISSI_POOL) hissiTreeCursor = 0;
  for (int k = 0; k < HISSI_POOL; ++k) {
    const int i = (hissiTreeCursor + k) % HISSI_POOL;
    if (hissiTreePool[i].used) continue;
    hissiTreeCursor = i + 1;
    MOVE_TREE* node = &hissiTreePool[i];
    node->used = 1;
    node->next = node->child = nullptr;
    return node;
  }
  hissiBudget = HISSI_BUDGET;
  return nullptr;
}

int SyoThink::OuFreeValue(int p) const {
  const int king = KingSquare(*this, p);
  if (king < 0) return 0;
  static constexpr int kSteps[8] = {-16, -15, -17, +1, -1, +17, +15, +16};
  int free = 0;
  bool edge = false;
  for (int step : kSteps) {
    const int sq = king + step;
    if (!Uty_IsBanIn(sq) || kikiNum[1 - p][sq] != 0) continue;
    const int col = sq & 0x0F, row = sq >> 4;
    if (col == 1 || col == 9 || row == 2 || row == 10) {
      if (edge) continue;
      edge = true;
    }
    ++free;
  }
  return free;
}

int SyoThink::Hissi_Attack(int depth) {
  ++hissiNodes;
  if (hissiBudget >= HISSI_BUDGET || StopRequested()) return -1000;
  if (hissiDepth >= HISSI_DEPTH_MAX || !RoomToMove()) return -1000;
  MOVE_TE* moves = hissiMoveWork[hissiDepth];
  int* scores = hissiScoreWork[hissiDepth];
  const int n = Hissi_AttackGenerater(depth == 1 ? 1 : 0, moves, scores);
  if (n <= 0) return -1000;
  MOVE_TREE* entry = hissiParent;
  int best = -1000;
  for (int i = 0; i < n; ++i) {
    const MOVE_TE move = moves[i];
    MOVE_TREE local{};
    hissiParent = &local;
    TumeMake(move, 0);
    ++hissiDepth;
    int v;
    if (depth >= 3) {
      v = Hissi_Defence(0);
      if (v < kWin) {
        FreeTree(local.child);
        local.child = nullptr;
        v = Hissi_Defence(depth - 1);
      }
    } else {
      v = Hissi_Defence(depth - 1);
    }
    --hissiDepth;
    TumeUnmake(move, 0);
    hissiParent = entry;
    if (v > best) {
      if (v > 0) {
        MOVE_TREE* node = GetFreeTree();
        if (node) {
          node->move = move;
          node->child = local.child;
          node->next = entry->child;
          entry->child = node;
        } else {
          hissiTreeLost = 1;
          FreeTree(local.child);
        }
        if (entry == &hissiRoot) hissiBestMove = move;
        return v;
      }
      best = v;
    }
    FreeTree(local.child);
  }
  return best;
}

int SyoThink::Hissi_Defence(int depth) {
  ++hissiNodes;
  if (hissiDepth >= HISSI_DEPTH_MAX || hissiBudget >= HISSI_BUDGET || StopRequested() ||
      !RoomToMove())
    return -1000;
  MOVE_TE* moves = hissiMoveWork[hissiDepth];
  int* scores = hissiScoreWork[hissiDepth];
  const int n = Hissi_DefenceGenerater(moves, scores);
  if (n <= 0) return 1000 - hissiDepth;
  MOVE_TREE* entry = hissiParent;
  int worst = 1000 - hissiDepth;
  const int king = KingSquare(*this, hissiDefender);
  for (int i = 0; i < n; ++i) {
    const MOVE_TE reply = moves[i];
    MOVE_TREE local{};
    hissiParent = &local;
    TumeMake(reply, 0);
    ++hissiBudget;
    const int k = reply.index == (ouIndex[hissiDefender] & 0x3F) ? reply.to : king;
    const bool attacked = k >= 0 && IsAttacked(k, hissiAttacker);
    bool threat = true;
    if (!attacked) {
      SetAttacker(hissiAttacker);
      threat = Tume_ResolvePDS(hissiAttacker, 200, -1, 0) == 1;
    }
    if (attacked || threat) {
      TumeUnmake(reply, 0);
      hissiParent = entry;
      continue;
    }
    ++hissiDepth;
    const int v = depth == 0 ? Hissi_AttackLast(1, reply) : Hissi_Attack(depth - 1);
    --hissiDepth;
    TumeUnmake(reply, 0);
    hissiParent = entry;
    if (v > kWin) {
      MOVE_TREE* node = GetFreeTree();
      if (node) {
        node->move = reply;
        node->child = local.child;
        MOVE_TREE** tail = &entry->child;
        while (*tail) tail = &(*tail)->next;
        *tail = node;
      } else {
        hissiTreeLost = 1;
        FreeTree(local.child);
      }
    } else {
      FreeTree(local.child);
    }
    if (v < worst) {
      worst = v;
      if (v == -1000) {
        FreeTree(entry->child);
        entry->child = nullptr;
        return -1000;
      }
    }
  }
  return worst;
}

int SyoThink::Hissi_AttackLast(int n, const MOVE_TE& lastMove) {
  ++hissiNodes;
  if (hissiBudget >= HISSI_BUDGET || StopRequested() || !RoomToMove()) return -1000;
  const int A = hissiAttacker;
  const int to = lastMove.to;
  MOVE_TE captures[2 * KIKI_LIST_MAX];
  int count = 0;
  for (int k = 0; k < kikiNum[A][to]; ++k) {
    const int from = kikiPos[A][to][k];
    const int code = kikiType[A][to][k];
    if (ban[from] != code || !tume::Reaches(*this, code, from, to, -1)) continue;
    const int i = static_cast<int>(banInfo[from] & 0xFF);
    const int r = IsNari2(code, from, to);
    for (int promote = 1; promote >= 0; --promote) {
      if (promote ? r == 0 : r == 2) continue;
      MOVE_TE m = g_ZeroMove;
      SetMoveTe(&m, i, to, promote);
      if (IsMove(m, A) && count < 2 * KIKI_LIST_MAX) captures[count++] = m;
    }
  }
  MOVE_TREE* entry = hissiParent;
  for (int c = 0; c < count; ++c) {
    const MOVE_TE m = captures[c];
    TumeMake(m, 0);
    ++hissiBudget;
    SetAttacker(A);
    if (Tume_ResolvePDS(A, 50, -1, 0) != 1) {
      TumeUnmake(m, 0);
      continue;
    }
    MOVE_TREE local{};
    hissiParent = &local;
    ++hissiDepth;
    const int v = Hissi_Defence(n - 1);
    --hissiDepth;
    TumeUnmake(m, 0);
    hissiParent = entry;
    if (v > kWin - 1) {
      MOVE_TREE* node = GetFreeTree();
      if (node) {
        node->move = m;
        node->child = local.child;
        node->next = entry->child;
        entry->child = node;
      } else {
        hissiTreeLost = 1;
        FreeTree(local.child);
      }
      return v;
    }
    FreeTree(local.child);
  }
  return -1000;
}

int SyoThink::Hissi_AttackGenerater(int firstLevel, MOVE_TE* moves, int* scores) {
  const int A = hissiAttacker, D = hissiDefender;
  const int AK = KingSquare(*this, A);
  if (AK >= 0 && kikiNum[D][AK] > 0 && IsAttacked(AK, D)) {
    // The attacker must answer a check first: its escapes, in the mate generator's order.
    SetAttacker(D);
    int disproofs[TUME_MOVE_MAX];
    const int n = MoveEscapeGenerater(moves, scores, disproofs, 1);
    SetAttacker(A);
    return n < 0 ? 0 : n;
  }
  const int K = KingSquare(*this, D);
  if (K < 0) return 0;
  SyoHash* h = hashLink;
  int n = 0;
  unsigned char dest[64];

  auto offer = [&](int i, int to, int nari) {
    MOVE_TE m = g_ZeroMove;
    SetMoveTe(&m, i, to, nari);
    h->Hash_Move(&m, 0, nullptr);
    int p = 1, d = 1;
    int state = h->Hash_TumeExist(A, A, &p, &d);
    if (state != TUME_PROVED) state = h->Hash_NearTumeExist(A, A, &p, &d);
    h->Hash_ReMove(&m, 0, nullptr);
    if (state == TUME_PROVED) {
      Append(this, moves, scores, &n, m, p);
      return;
    }
    TumeMake(m, 0);
    int score = 1000;
    if (!IsAttacked(K, A)) {
      ++hissiBudget;
      SetAttacker(A);
      if (Tume_ResolvePDS(A, 50, -1, 0) == 1) score = 50 + OuFreeValue(D);
    } else if (!firstLevel) {
      score = 45 + OuFreeValue(D);
    }
    TumeUnmake(m, 0);
    if (score < 54) Append(this, moves, scores, &n, m, score);
  };
  auto offerBoth = [&](int i, int code, int from, int to) {
    const int r = Uty_IsBanIn(from) ? IsNari2(code, from, to) : 0;
    if (r != 2) offer(i, to, 0);
    if (r != 0) offer(i, to, 1);
  };

  bool handDone[64] = {};
  for (int i = 3; i <= 40 && hissiBudget < HISSI_BUDGET; ++i) {
    const int pos = komaPos[i];
    if (pos == KOMA_POS_NONE) continue;
    const int code = komaType[i] & 0x3F;
    if (((code >> 5) & 1) != A || (code & 0x0F) == ISHI) continue;
    if (Uty_IsBanIn(pos)) {
      const bool near = IsNear(pos, K, 2);
      const int count = MoveGenerater(code, pos, dest);
      for (int k = 0; k < count; ++k)
        if (near || IsNear(dest[k], K, 2)) offerBoth(i, code, pos, dest[k]);
      continue;
    }
    if (handDone[code]) continue;
    handDone[code] = true;
    const int kind = code & 0x0F;
    for (int row = 2; row <= 10; ++row) {
      for (int col = 1; col <= 9; ++col) {
        const int sq = row * 16 + col;
        // The attacker's pawn drops obey the two-pawn and dead-square rules only: a drop the
        // quick pawn-drop test calls mate may be taken by another defender.
        if (ban[sq] != 0 || !IsMoveArea(code, sq) || IsNifu(code, sq)) continue;
        bool close = IsNear(sq, K, 2);
        if (kind == KEI) close = close || IsNear(sq, K, 3);
        if (kind == KYO) close = close || IsNearY(sq, K, 2);
        if (kind == HI) close = close || IsNearX(sq, K, 2) || IsNearY(sq, K, 2);
        if (close) offer(i, sq, 0);
      }
    }
  }
  BubSort(scores, moves, n, nullptr);
  return n;
}

int SyoThink::Hissi_DefenceGenerater(MOVE_TE* moves, int* scores) {
  const int A = hissiAttacker, D = hissiDefender;
  const int K = KingSquare(*this, D);
  if (K >= 0 && kikiNum[A][K] > 0 && IsAttacked(K, A)) {
    SetAttacker(A);
    int disproofs[TUME_MOVE_MAX];
    const int n = MoveEscapeGenerater(moves, scores, disproofs, 1);
    return n < 0 ? 0 : n;
  }
  if (K < 0) return 0;
  SyoHash* h = hashLink;
  int n = 0;
  unsigned char dest[64];

  // 0 when the reply is added or dropped as known lost; 1 when it is kept as known to hold,
  // so that its promoting twin is not needed.
  auto offer = [&](int i, int to, int nari) -> int {
    MOVE_TE m = g_ZeroMove;
    SetMoveTe(&m, i, to, nari);
    h->Hash_Move(&m, 0, nullptr);
    int p = 1, d = 1;
    int state = h->Hash_TumeExist(A, A, &p, &d);
    if (state != TUME_PROVED && state != TUME_DISPROVED) {
      int np = 1, nd = 1;
      const int near = h->Hash_NearTumeExist(A, A, &np, &nd);
      if (near == TUME_PROVED || near == TUME_DISPROVED) {
        state = near;
        p = np;
      }
    }
    h->Hash_ReMove(&m, 0, nullptr);
    if (state == TUME_PROVED) return 0;
    if (state == TUME_DISPROVED) {
      Append(this, moves, scores, &n, m, 20 + p);
      return 1;
    }
    Append(this, moves, scores, &n, m, 1);
    return 0;
  };
  auto offerBoth = [&](int i, int code, int from, int to) {
    const int r = Uty_IsBanIn(from) ? IsNari2(code, from, to) : 0;
    if (r != 2 && offer(i, to, 0) == 1) return;
    if (r != 0) offer(i, to, 1);
  };

  bool handDone[64] = {};
  for (int i = 1; i <= 40; ++i) {
    const int pos = komaPos[i];
    if (pos == KOMA_POS_NONE) continue;
    const int code = komaType[i] & 0x3F;
    if (((code >> 5) & 1) != D || (code & 0x0F) == ISHI) continue;
    if (Uty_IsBanIn(pos)) {
      const bool near = IsNear(pos, K, 3);
      const int count = MoveGenerater(code, pos, dest);
      for (int k = 0; k < count; ++k)
        if (near || ban[dest[k]] != 0) offerBoth(i, code, pos, dest[k]);
      continue;
    }
    if (handDone[code]) continue;
    handDone[code] = true;
    const bool slider = compute_value2(code);
    for (int row = 2; row <= 10; ++row) {
      for (int col = 1; col <= 9; ++col) {
        const int sq = row * 16 + col;
        if (!IsPut(code, sq)) continue;
        bool close = IsNear(sq, K, 3);
        if (!close && slider) {
          unsigned char reach[64];
          const int m = KikiGeneraterLight(code, sq, reach);
          for (int j = 0; j < m && !close; ++j)
            close = IsNear(reach[j], K, 2) && kikiNum[D][reach[j]] > 0;
        }
        if (close) offer(i, sq, 0);
      }
    }
  }
  BubSort(scores, moves, n, nullptr);
  return n;
}

int SyoThink::Hissi_RootCheck(MOVE_TREE* root) {
  if (KingSquare(*this, hissiDefender) < 0) return 1;
  return Hissi_TreeMax(root->child);
}

int SyoThink::Hissi_TreeMax(MOVE_TREE* node) {
  if (!node) return 1;
  TumeMake(node->move, 0);
  const int r = Hissi_TreeMin(node->child);
  TumeUnmake(node->move, 0);
  return r;
}

int SyoThink::Hissi_TreeMin(MOVE_TREE* list) {
  const int D = hissiDefender, A = hissiAttacker;
  const int king = KingSquare(*this, D);
  if (king < 0 || !IsAttacked(king, A)) {
    // The defender mates first, or has a quiet move after which it would.
    if (Tume_ResolvePDS(D, 10000, -1, 0) == 1) return 0;
    MOVE_TE all[HISSI_MOVE_MAX];
    const int n = MoveAllGenerater(all, D);
    for (int k = 0; k < n; ++k) {
      TumeMake(all[k], 0);
      const int dk = KingSquare(*this, D), ak = KingSquare(*this, A);
      const bool safe = (dk < 0 || !IsAttacked(dk, A)) && (ak < 0 || !IsAttacked(ak, D));
      const bool counter = safe && Tume_ResolvePDS(D, 1000, -1, 0) == 1;
      TumeUnmake(all[k], 0);
      if (counter) return 0;
    }
  }
  for (MOVE_TREE* node = list; node; node = node->next) {
    TumeMake(node->move, 0);
    const int r = Hissi_TreeMax(node->child);
    TumeUnmake(node->move, 0);
    if (r == 0) return 0;
  }
  return 1;
}

void SyoThink::PrintHissiTree(const MOVE_TREE* node, int depth) const {
  for (; node; node = node->next) PrintHissiTree(node->child, depth + 1);
}
