#pragma once
// How long one move may be thought about, from the clock the GUI sends with `go`.

#include "usi/UsiReader.h"

// Milliseconds the search of `player` (0 black, 1 white) may run, counted from `go` (from
// `ponderhit` when pondering), or -1 when nothing limits it: `go infinite`, or no time given at
// all. The share is the byoyomi or the increment plus a thirtieth of the time left, never more
// than the clock holds, less `margin` for the way to the GUI; at least 1 ms remains.
long long UsiThinkTime(const UsiGo& go, int player, long long margin);
