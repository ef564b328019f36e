#pragma once
// The position a command line names: an SFEN (with "sfen" or without), "startpos" with or
// without "moves ...", "moves ..." from the even start, or a KIF or CSA file (its final
// position, or with `start` its starting one). Arguments are split at their spaces, so a
// quoted "sfen ... moves ..." is read like the same words unquoted.

#include <string>
#include <vector>

class SyoBan;

// Lays the position out on the board (attack maps built); the side to move in *player and
// the number of the next move in *moveNumber. false with a one-line reason when refused.
bool CliSetPosition(SyoBan* board, const std::vector<std::string>& args, int* player,
                    int* moveNumber, std::string* error, bool start = false);
