#pragma once
// Where the game's own record files (the opening books) are found by the command-line tools:
// content/syougi beside the running program, else in one of the folders above it (a build
// folder inside the checkout).

#include <string>

// The folder, or empty when there is none.
std::string ContentFolderBesideProgram();
