// The ten opening plans. Each plan marks the squares it wants pieces on (0 to 40) and the
// squares it wants pieces to leave (-15 to -60); every other square reads -10, so a piece moving
// between unmarked squares changes nothing. Squares are named as player 0 sees them; player 1
// reads the same table turned half a circle.

#include "engine/eval/EvalTables.h"

namespace {

enum Kind { Pawn = 1, Lance, Knight, Silver, Gold, Bishop, Rook, King };

// A block of squares, files fileA..fileB and ranks rankA..rankB (a single square when equal).
// Later marks of a plan overwrite earlier ones.
struct FallMark {
  int plan, kind, fileA, fileB, rankA, rankB, value;
};

constexpr FallMark Sq(int plan, int kind, int file, int rank, int value) {
  return {plan, kind, file, file, rank, rank, value};
}
constexpr FallMark Block(int plan, int kind, int fileA, int fileB, int rankA, int rankB,
                         int value) {
  return {plan, kind, fileA, fileB, rankA, rankB, value};
}

// clang-format off
constexpr FallMark kMarks[] = {
    // Plan 0: static rook, the king burrowed into the left corner (9九) behind lance, silver
    // and golds; the bishop steps aside to open the corner.
    Sq(0, King, 9, 9, 40), Sq(0, King, 8, 8, 28), Sq(0, King, 7, 8, 18), Sq(0, King, 6, 8, 8),
    Sq(0, Gold, 7, 8, 2), Sq(0, Gold, 6, 8, 1), Sq(0, Gold, 5, 8, 0), Sq(0, Gold, 7, 9, 8),
    Sq(0, Gold, 6, 9, 0), Sq(0, Gold, 4, 9, -5),
    Sq(0, Lance, 9, 8, 25), Sq(0, Lance, 9, 9, -20),
    Sq(0, Silver, 7, 7, 15), Sq(0, Silver, 6, 7, 10), Sq(0, Silver, 7, 9, -15),
    Sq(0, Bishop, 7, 7, 10), Sq(0, Bishop, 6, 6, 15), Sq(0, Bishop, 8, 8, -20),
    Sq(0, Pawn, 7, 6, 10), Sq(0, Pawn, 2, 6, 15), Sq(0, Pawn, 2, 5, 10), Sq(0, Pawn, 9, 6, -15),

    // Plan 1: Yagura: king on 8八 behind golds on 7八 and 6七 and a silver on 7七, the bishop
    // tucked away on 7九, pawns on 7六 and 6六 walling the front.
    Sq(1, King, 8, 8, 30), Sq(1, King, 7, 8, 18), Sq(1, King, 6, 9, 5), Sq(1, King, 5, 9, -15),
    Sq(1, Gold, 7, 8, 25), Sq(1, Gold, 6, 7, 20), Sq(1, Gold, 5, 8, 5),
    Sq(1, Silver, 7, 7, 25), Sq(1, Silver, 6, 8, 10),
    Sq(1, Bishop, 7, 9, 15), Sq(1, Bishop, 6, 8, 10), Sq(1, Bishop, 4, 6, 10),
    Sq(1, Pawn, 7, 6, 20), Sq(1, Pawn, 6, 6, 15), Sq(1, Pawn, 5, 6, 10), Sq(1, Pawn, 7, 5, -20),
    Sq(1, Knight, 7, 7, -20),

    // Plan 2: static rook, the king straight off to the left corner before anything else: every
    // square of ranks 6 to 9 in the centre and on the right is a poor place for it.
    Block(2, King, 4, 6, 6, 9, -20), Block(2, King, 1, 3, 6, 9, -30), Sq(2, King, 9, 9, 30),
    Sq(2, King, 8, 8, 15), Sq(2, King, 7, 8, 0), Sq(2, King, 8, 9, -5), Sq(2, King, 7, 9, -5),
    Sq(2, Gold, 7, 8, 15), Sq(2, Gold, 5, 8, 5),
    Sq(2, Lance, 9, 8, 15),
    Sq(2, Pawn, 9, 6, 10),
    Sq(2, Silver, 7, 7, 10),

    // Plan 3: fourth-file rook with the bishop's diagonal kept closed: pawns on 7六 and 6六,
    // the rook to 6八, the king to the right behind a silver on 3八; the 8-file pawn stays home.
    Sq(3, Pawn, 7, 6, 30), Sq(3, Pawn, 6, 6, 25), Sq(3, Pawn, 5, 6, 10), Sq(3, Pawn, 8, 4, -20),
    Sq(3, Pawn, 8, 5, -20), Sq(3, Pawn, 8, 6, -20),
    Sq(3, Rook, 6, 8, 30), Sq(3, Rook, 2, 8, -20),
    Sq(3, King, 2, 8, 25), Sq(3, King, 3, 8, 15), Sq(3, King, 3, 9, 10), Sq(3, King, 5, 9, -15),
    Sq(3, Silver, 3, 8, 15), Sq(3, Silver, 7, 7, 15),
    Sq(3, Gold, 5, 8, 10),

    // Plan 4: central rook: the rook to 5八 behind pawns on 5六 and 5五, the king to 2八.
    Sq(4, Rook, 5, 8, 30), Sq(4, Rook, 2, 8, -20),
    Sq(4, Pawn, 5, 6, 20), Sq(4, Pawn, 5, 5, 25), Sq(4, Pawn, 7, 6, 10),
    Sq(4, King, 2, 8, 25), Sq(4, King, 3, 8, 15), Sq(4, King, 5, 9, -15),
    Sq(4, Silver, 4, 8, 10), Sq(4, Silver, 5, 7, 15),
    Sq(4, Gold, 4, 9, 5),

    // Plan 5: third-file rook: the rook to 7八, pawns on 7六 and 6六, the king to 2八.
    Sq(5, Rook, 7, 8, 30), Sq(5, Rook, 2, 8, -20),
    Sq(5, Pawn, 7, 6, 20), Sq(5, Pawn, 6, 6, 20), Sq(5, Pawn, 7, 5, 10),
    Sq(5, King, 2, 8, 25), Sq(5, King, 3, 8, 20), Sq(5, King, 5, 9, -15),
    Sq(5, Silver, 3, 8, 10),
    Sq(5, Gold, 5, 8, 10),
    Sq(5, Bishop, 7, 7, 10),

    // Plan 6: ranging rook in a Mino castle: the king to 2八 with the silver on 3八 and golds on
    // 4九 and 5八; the central pawn and the pawns in front of the castle stay put.
    Sq(6, King, 1, 9, 30), Sq(6, King, 2, 8, 20), Sq(6, King, 3, 8, 10), Sq(6, King, 1, 8, 6),
    Sq(6, King, 2, 9, 5), Sq(6, King, 3, 9, 5), Sq(6, King, 4, 8, 0), Sq(6, King, 4, 9, -2),
    Sq(6, Pawn, 5, 5, -50), Sq(6, Pawn, 7, 5, -15), Sq(6, Pawn, 6, 5, -15), Sq(6, Pawn, 3, 6, -20),
    Sq(6, Pawn, 2, 6, -20), Sq(6, Pawn, 7, 6, 9),
    Sq(6, Rook, 6, 8, 25), Sq(6, Rook, 2, 8, -20),
    Sq(6, Silver, 3, 8, 25), Sq(6, Silver, 3, 9, -15),
    Sq(6, Gold, 4, 9, 15), Sq(6, Gold, 5, 8, 15), Sq(6, Gold, 6, 9, -15),

    // Plan 7: boat castle for a quick static-rook attack: the king only to 7八, a gold on 5八,
    // the rook's pawn pushed and a silver heading for 4六.
    Sq(7, King, 7, 8, 30), Sq(7, King, 6, 8, 25), Sq(7, King, 5, 9, -15),
    Sq(7, Gold, 5, 8, 15),
    Sq(7, Silver, 4, 7, 10), Sq(7, Silver, 4, 6, 20),
    Sq(7, Pawn, 2, 5, 15), Sq(7, Pawn, 2, 6, 10), Sq(7, Pawn, 7, 6, 10), Sq(7, Pawn, 4, 6, 10),

    // Plan 8: climbing silver: the right silver up the rook's file (2七, 2六, 2五) to break
    // through on 2四, the king a step to the left.
    Sq(8, Silver, 2, 7, 20), Sq(8, Silver, 2, 6, 30), Sq(8, Silver, 2, 5, 25),
    Sq(8, Silver, 3, 9, -15),
    Sq(8, Pawn, 2, 5, 15), Sq(8, Pawn, 2, 6, 10),
    Sq(8, Rook, 2, 8, 10),
    Sq(8, King, 6, 8, 15), Sq(8, King, 7, 8, 10),
    Sq(8, Gold, 5, 8, 10), Sq(8, Gold, 7, 8, 10),

    // Plan 9: the rook's pawn pushed at once toward an exchange on 2四, golds on 7八 and 3八,
    // knights ready on 3七 and 7七.
    Sq(9, Pawn, 2, 4, 30), Sq(9, Pawn, 2, 5, 20), Sq(9, Pawn, 2, 6, 10), Sq(9, Pawn, 2, 7, -20),
    Sq(9, Rook, 2, 8, 10), Sq(9, Rook, 2, 6, 10),
    Sq(9, King, 6, 8, 15), Sq(9, King, 5, 8, 10), Sq(9, King, 5, 9, -15),
    Sq(9, Gold, 7, 8, 20), Sq(9, Gold, 3, 8, 10),
    Sq(9, Silver, 3, 8, 15),
    Sq(9, Knight, 3, 7, 10), Sq(9, Knight, 7, 7, 10),
};
// clang-format on

struct FallTableData {
  signed char v[FALL_TABLE_SIZE];
};

constexpr FallTableData Build() {
  FallTableData t{};
  for (auto& e : t.v) e = -10;
  for (const FallMark& m : kMarks)
    for (int file = m.fileA; file <= m.fileB; ++file)
      for (int rank = m.rankA; rank <= m.rankB; ++rank)
        t.v[(m.kind - 1) * 810 + m.plan * 81 + (rank - 1) * 9 + (9 - file)] =
            static_cast<signed char>(m.value);
  return t;
}

constexpr FallTableData kFallTable = Build();

}  // namespace

const signed char (&s_FallTable)[FALL_TABLE_SIZE] = kFallTable.v;
