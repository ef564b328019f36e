#pragma once
// The computer's strength the player last chose on the title ("com_level"): 0 to 4, 2 until a
// choice was ever made. The title remembers it and preselects it; a free game against the
// computer plays at it.

constexpr int kComLevelMin = 0;
constexpr int kComLevelMax = 4;
constexpr int kComLevelDefault = 2;

// The remembered level, clamped to 0-4 (a store edited by hand may hold anything).
int StoredComLevel();
// Remembers `level` (clamped) and saves the store.
void StoreComLevel(int level);
