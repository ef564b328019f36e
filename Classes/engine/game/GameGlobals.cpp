/*
 * Defines the shared turn state, initialised so that player 0 makes move 1.
 */
#include "engine/game/GameGlobals.h"

int g_nTurn = 0;
int g_nPlayer[2] = {0, 0};
int g_Sente = 0;
int g_nTurnCount = FIRST_TESU;
int g_nCurrentTesu = FIRST_TESU;
char g_cUserName[2][USER_NAME_MAX] = {{0}, {0}};
