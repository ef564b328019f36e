/*
 * Keeps the controller's own header away from callers that need only its board.
 */
#include "engine/record/SyoSysLink.h"

#include "engine/game/SyoSys.h"

const SyoBan* GameBoardOfController() { return SyoSys::s_pInst ? SyoSys::s_pInst->board : nullptr; }
