/*
 * Adds positive seconds to the running total of player 0 or 1.
 */
#include "engine/record/GameClock.h"

#include "engine/game/SyoSys.h"

void ChargeGameClock(int player, int seconds) {
  if (!SyoSys::s_pInst || player < 0 || player > 1 || seconds <= 0) return;
  SyoSys::s_pInst->timeTotal[player] += seconds;
}
