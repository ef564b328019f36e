#include "engine/game/SyoSys.h"

#include <cstring>
#include <ctime>

#include "base/Log.h"
#include "engine/hash/SyoHash.h"
#include "engine/record/Kifu.h"
#include "engine/record/SyoOpening.h"
#include "engine/search/SyoThink.h"

SyoSys* SyoSys::s_pInst = nullptr;

namespace {

int64_t SystemSeconds() { return static_cast<int64_t>(std::time(nullptr)); }

bool IsPlayer(int p) { return p == 0 || p == 1; }

}  // namespace

SyoSys::WallClock SyoSys::s_pWallClock = SystemSeconds;

SyoSys* SyoSys::Create_SyoSys(Node* parent) {
  if (s_pInst) return s_pInst;
  SyoSys* sys = new SyoSys();
  s_pInst = sys;
  if (!sys->Init(parent, 1)) s_pInst = nullptr;
  return s_pInst;
}

SyoSys::~SyoSys() {
  if (s_pInst == this) s_pInst = nullptr;
}

int SyoSys::TaskInit() {
  std::memset(g_cUserName, 0, sizeof(g_cUserName));
  hash = SyoHash::Create();
  board = new SyoBan();
  think = new SyoThink();
  think->SetOpeningBook(OPENING_BOOK_FILES);
  hash->board = think;
  think->hashLink = hash;
  hash->HashInit();
  SetDefaultState();
  ready = 1;
  return 1;
}

int SyoSys::TaskDestroy() {
  delete think;
  think = nullptr;
  delete board;
  board = nullptr;
  if (hash) SyoHash::Delete();
  hash = nullptr;
  ready = 0;
  return 1;
}

void SyoSys::SetDefaultState() {
  Init_Hirate();
  SetPlayer(0, 0);
  SetPlayer(1, 1);
  g_nTurnCount = FIRST_TESU;
  g_nCurrentTesu = FIRST_TESU;
  g_nTurn = 0;
  if (s_pInst) LogLine("%s", CKifu::PrintBan(s_pInst->board->ban));
}

void SyoSys::Init_Hirate() {
  SyoSys* s = s_pInst;
  if (!s) return;
  s->board->Init_Hirate();
  s->think->Init_Hirate();
  s->hash->HashClear();
}

int SyoSys::SetSituation(const int setup[SETUP_SIZE]) {
  if (!s_pInst) return 0;
  return s_pInst->board->SetSituation(setup);
}

void SyoSys::Copy_Ban2Think() {
  if (s_pInst) s_pInst->think->Copy(*s_pInst->board);
}

void SyoSys::SetPlayer(int player, int kind) {
  if (IsPlayer(player)) g_nPlayer[player] = kind;
}

void SyoSys::SetCpuLevel(int player, int level) {
  if (s_pInst && IsPlayer(player)) s_pInst->think->cpuLevel[player] = level;
}

void SyoSys::SetOddNumberTurn(int player) { g_Sente = player; }

int SyoSys::GetTesu2Turn(int n) { return (n % 2 != 0) ? g_Sente : !g_Sente; }

int SyoSys::GameStart() {
  SyoSys* s = s_pInst;
  if (s) {
    Copy_Ban2Think();
    s->think->ThinkClearWork();
  }
  // A new game whose counters were reset to zero starts at move 1 like every other game, so
  // its first move lands in record 1 where the record writers and readers expect it.
  if (g_nTurnCount < FIRST_TESU) g_nTurnCount = FIRST_TESU;
  if (g_nCurrentTesu < FIRST_TESU) g_nCurrentTesu = FIRST_TESU;
  g_nTurn = GetTesu2Turn(g_nTurnCount);
  return g_nTurn;
}

int SyoSys::IsCatch(int sq, int player, MOVE_TE* move) {
  SyoSys* s = s_pInst;
  if (!s || !move || sq < 0 || sq > 0xFF) return 0;
  SyoBan* b = s->board;
  const int i = b->BanGetIndex(sq);
  LogLine("pos:%d / index:%d", sq, i);
  // 0: nothing there; 0xFF: not a square nor a hand code, whoever asks.
  if (i == 0 || i == 0xFF) return 0;

  if (Uty_IsBanIn(sq)) {
    if (i > 40) return 0;  // stones never move
    if (player != 2 && b->KomaGetPlayer(i) != player) return 0;
    std::memset(move, 0, sizeof(*move));
    move->from = static_cast<unsigned char>(sq);
    move->index = i;
    move->type = b->ban[sq];
    return 1;
  }

  if (sq <= 0xD0) return 0;
  const bool supply = sq == STONE_SUPPLY_LOWER || sq == STONE_SUPPLY_UPPER;
  const int owner = sq == STONE_SUPPLY_LOWER   ? 0
                    : sq == STONE_SUPPLY_UPPER ? 1
                                               : static_cast<int>((b->banInfo[sq] >> 8) & 0x0F);
  if (owner != 0 && owner != 1) return 0;
  if (player != 2 && owner != player) return 0;
  if (supply && b->GoDaiCnt(owner) <= 0) return 0;
  std::memset(move, 0, sizeof(*move));
  move->from = static_cast<unsigned char>(sq);
  move->index = supply ? STONE_INDEX : i;
  int type = b->BanGetType(sq);
  if (supply && g_nTurn == 1) type |= UPPER_BIT;
  move->type = static_cast<unsigned char>(type);
  return 1;
}

int SyoSys::IsRule(const MOVE_TE& move, int player) {
  if (!s_pInst) return 0;
  if (move.from <= 0x20 || move.to <= 0x20) return 0;
  return s_pInst->board->IsMove(move, player);
}

int SyoSys::Move(const MOVE_TE& move) {
  SyoSys* s = s_pInst;
  if (!s) return 0;
  const int n = g_nTurnCount;
  if (n < FIRST_TESU || n >= KIFU_RECORD_MAX) {
    LogLine("move %d refused: the game record holds moves %d to %d", n, FIRST_TESU,
            KIFU_RECORD_MAX - 1);
    return 0;
  }
  if (!s->board->Move(move, 0)) return 0;
  if (move.index == STONE_INDEX) {
    // A stone cuts the lines of every slider through its square, and the board's incremental
    // step only adds and removes the moved piece's own attacks: rebuild the maps, so that the
    // rules that read them (the pawn-drop test above all) see the lines as they now are.
    s->board->KikiCreate();
  } else {
    s->board->KikiStackClear();
  }

  uint32_t hands[2] = {0, 0};
  const uint64_t key = s->board->CreateHash(0, hands);
  CKifu::RecordMoveTe(move, n);
  CKifu::RecordKifuHash(n, key, hands[0], hands[1]);

  // A computer move is also run through the search side once, so that the hash and the
  // incremental terms see it made and taken back in the usual bracket. A stone placement can
  // never be taken back, so it stays off the search board until the next copy.
  if (IsPlayer(g_nTurn) && g_nPlayer[g_nTurn] == 1 && move.index != STONE_INDEX) {
    s->hash->Hash_Move(&move, 0, nullptr);
    s->think->Move(move, 0);
    s->think->KomaValue_Move(move);
    s->think->ReMove(move, 0);
    s->think->KomaValue_ReMove(move);
    s->hash->Hash_ReMove(&move, 0, nullptr);
  }

  char text[KIFU_MOVE_TEXT_MAX] = {0};
  CKifu::MoveTe2CsaKifuStr(move, text, -1);
  LogLine("%s", text);
  return 1;
}

void SyoSys::ChangeTurn() {
  ++g_nTurnCount;
  ++g_nCurrentTesu;
  g_nTurn = g_nTurn == 0 ? 1 : 0;
}

int SyoSys::IsGameEnd(int player) {
  if (!s_pInst || !IsPlayer(player)) return 0;
  return s_pInst->board->IsTumi(player);
}

int SyoSys::IsOute(int player) {
  if (!s_pInst || !IsPlayer(player)) return 0;
  return s_pInst->board->IsTumi(!player);
}

void SyoSys::TimeClear() {
  SyoSys* s = s_pInst;
  if (!s) return;
  for (int p = 0; p < 2; ++p) s->timeTotal[p] = s->timeStart[p] = s->timeMove[p] = 0;
}

void SyoSys::TimeStart(int player) {
  SyoSys* s = s_pInst;
  if (!s || !IsPlayer(player)) return;
  s->timeMove[player] = -1;
  s->timeStart[player] = s_pWallClock();
}

void SyoSys::TimeSet(int player, int seconds) {
  SyoSys* s = s_pInst;
  if (!s || !IsPlayer(player)) return;
  s->timeMove[player] = seconds;
}

void SyoSys::TimeEnd(int player) {
  SyoSys* s = s_pInst;
  if (!s || !IsPlayer(player)) return;
  if (s->timeMove[player] == -1) {
    int64_t elapsed = s_pWallClock() - s->timeStart[player];
    // A move is charged at least one second, even one made within the second it began.
    if (elapsed < 1) elapsed = 1;
    s->timeMove[player] = static_cast<int>(elapsed);
  }
  s->timeTotal[player] += s->timeMove[player];
}

int SyoSys::TimeElapsed(int player) {
  SyoSys* s = s_pInst;
  if (!s || !IsPlayer(player) || s->timeMove[player] != -1) return 0;
  const int64_t elapsed = s_pWallClock() - s->timeStart[player];
  return elapsed < 0 ? 0 : static_cast<int>(elapsed);
}
