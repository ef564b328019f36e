#pragma once
// The turn globals the record code reads and, when it loads a game, sets.
#include "base/Log.h"
#include "engine/game/GameGlobals.h"
