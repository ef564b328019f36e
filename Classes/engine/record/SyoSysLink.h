#pragma once
// The controller's game board, for the operations that work on "the game" without a board
// argument. Null while no controller exists.
class SyoBan;
const SyoBan* GameBoardOfController();
