#pragma once
// The record readers charge the time written in a file to the game clock of the controller.
// Adds `seconds` to the total of `player`; nothing when no controller exists.
void ChargeGameClock(int player, int seconds);
