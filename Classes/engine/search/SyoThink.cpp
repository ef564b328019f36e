/*
 * Manages the lifetime of the search board's working state and prepares it for a search.
 * Construction and Init drop the book and empty everything through Clear, while ThinkClearWork
 * readies the current position and ThinkDataClear empties what the hash object holds. The board
 * owns its opening book, so replacing or destroying it deletes the old one.
 */
#include "engine/search/SyoThink.h"

#include <cstdlib>
#include <cstring>

#include "engine/game/GameGlobals.h"
#include "engine/hash/SyoHash.h"
#include "engine/record/SyoOpening.h"
#include "engine/search/BestMove.h"

int all_cut = 0;
int s_Failed = 0;
int s_SerchNumber[32] = {0};

SyoThink::SyoThink() {
  HissiClear();
  Init();
  ValueInit();
  ThreadThink_Init();
}

SyoThink::~SyoThink() { delete openingBook; }

void SyoThink::Init() {
  delete openingBook;
  openingBook = nullptr;
  Clear();
}

void SyoThink::Clear() {
  std::memset(moveList, 0, sizeof(moveList));
  std::memset(movedBit, 0, sizeof(movedBit));
  std::memset(pathMove, 0, sizeof(pathMove));
  std::memset(killerMove, 0, sizeof(killerMove));
  std::memset(firstBestMove, 0, sizeof(firstBestMove));
  firstBestSet[0] = firstBestSet[1] = 0;
  ply = 0;
  nodeCount = 0;
  mateNodeCount = 0;
  tumiMemoCount = 0;
  rootTumiCheck[0] = rootTumiCheck[1] = 0;
  rootTumiFound[0] = rootTumiFound[1] = 0;
  TumeWorkClear();
}

// Unlike Clear, this leaves killer moves, first-best moves, mate memo and mate node count as they
// are. Without a hash object the position key is not rebuilt.
void SyoThink::ThinkClearWork() {
  all_cut = 0;
  s_Failed = 0;
  ply = 0;
  nodeCount = 0;
  std::memset(s_SerchNumber, 0, sizeof(s_SerchNumber));
  std::memset(pathMove, 0, sizeof(pathMove));
  KikiCreate();
  if (hashLink) hashLink->HashEntryMake();
  Prob_LogInit();
  ClearBestMove();
  Progress_Reset();
  Value_Create();
  researchCount = 0;
}

void SyoThink::ThinkDataClear(int flags) {
  if (!hashLink) return;
  hashLink->Hash_StackClear();
  if (flags & 1) hashLink->Hash_TumeTblClear();
}

void SyoThink::SetOpeningBook(const char* list) {
  delete openingBook;
  openingBook = nullptr;
  if (list && list[0] != '\0') openingBook = new SyoOpening(list);
}

int SyoThink::OpeningBook() { return 0; }
