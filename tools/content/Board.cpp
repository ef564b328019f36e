// The match screen's background: the board, the two piece stands and the square cursor, laid
// out for the board view's coordinates (squares 66 x 75 from design x 23 and design y 955 down,
// hands at design y 185-260 and 975-1050 on a 640 x 1136 screen whose y axis points up).
#include <cmath>

#include "Art.h"
#include "Canvas.h"

namespace content {

namespace {
constexpr int kScreenW = 640, kScreenH = 1136;
constexpr int kSquareW = 66, kSquareH = 75;
constexpr int kGridLeft = 23;
constexpr int kGridTop = kScreenH - 955;  // picture rows run downward

void paintStand(Canvas& c, float x, float y, float w, float h, unsigned seed) {
    c.fill(roundedRect(x + 3, y + 4, w, h, 8), rgb(0, 0, 0, 0.45f));
    c.fill(roundedRect(x, y, w, h, 8), [seed](float px, float py) {
        return woodGrain(px, py, rgb(150, 92, 48), rgb(104, 58, 28), 11.0f, seed);
    });
    c.fill(ring(roundedRect(x, y, w, h, 8), 2.5f), rgb(60, 32, 14));
}
}  // namespace

bool makeBoard(Fonts&, const std::string& outDir) {
    Canvas c(kScreenW, kScreenH);
    // A dark lacquered table under everything.
    c.fill([](float, float) { return -1.0f; }, [](float x, float y) {
        Rgba top = rgb(46, 30, 26), bottom = rgb(22, 14, 12);
        return mix(woodGrain(x, y, top, bottom, 40.0f, 3), bottom, y / kScreenH * 0.5f);
    });

    const float boardX = kGridLeft - 12, boardY = kGridTop - 12;
    const float boardW = 9 * kSquareW + 24, boardH = 9 * kSquareH + 24;
    c.fill(roundedRect(boardX + 5, boardY + 7, boardW, boardH, 6), rgb(0, 0, 0, 0.5f));
    c.fill(roundedRect(boardX, boardY, boardW, boardH, 6), [](float x, float y) {
        return woodGrain(x, y, rgb(236, 190, 112), rgb(205, 150, 76), 17.0f, 11);
    });
    c.fill(ring(roundedRect(boardX, boardY, boardW, boardH, 6), 2.0f), rgb(120, 78, 36));

    const Rgba ink = rgb(30, 20, 12);
    for (int i = 0; i <= 9; ++i) {
        float thick = (i == 0 || i == 9) ? 3.0f : 1.6f;
        float x = kGridLeft + i * kSquareW;
        c.line(x, kGridTop, x, kGridTop + 9 * kSquareH, thick, ink);
        float y = kGridTop + i * kSquareH;
        c.line(kGridLeft, y, kGridLeft + 9 * kSquareW, y, thick, ink);
    }
    // The four star points mark the corners of the central three-by-three area.
    for (int i : {3, 6})
        for (int j : {3, 6}) c.fill(circle(kGridLeft + i * kSquareW, kGridTop + j * kSquareH, 4.0f), ink);

    // Piece stands: the upper player's at the top left, the lower player's at the bottom right.
    paintStand(c, 2, kScreenH - 1050 - 4, 520, 83, 21);
    paintStand(c, 104, kScreenH - 260 - 4, 532, 83, 22);

    if (!save(c, outDir, "ban3.png")) return false;

    Canvas cursor(kSquareW, kSquareH);
    Shape frame = roundedRect(1, 1, kSquareW - 2, kSquareH - 2, 6);
    cursor.fill(frame, rgb(255, 210, 40, 0.28f));
    cursor.fill(ring(frame, 4.0f), rgb(255, 150, 20, 0.95f));
    return save(cursor, outDir, "cursor.png");
}

}  // namespace content
