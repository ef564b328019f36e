// The pieces: one sheet "koma.png" holding a frame per piece code, listed in "koma.plist"
// under "koma<code in decimal>.png", and the stone "white_stone.png".
//
// Shogi pieces are five-sided and point toward the opponent, so the upper player's pieces are
// the lower player's turned 180 degrees. Promoted sides are written in red. Real sets grade
// the pieces by rank; the king is the largest and the pawn the smallest.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Art.h"
#include "Canvas.h"

namespace content {

namespace {
constexpr int kFrameW = 62, kFrameH = 70;  // fits a 66 x 75 square with a little air
constexpr int kCellW = 64, kCellH = 72;    // one pixel of gutter around every frame
constexpr int kColumns = 8;

constexpr int kUpper = 0x20, kPromoted = 0x10, kStone = 9;

struct Face {
    int kind;
    const char* name;      // face as the lower player's king would read it
    const char* promoted;  // nullptr when the kind never promotes
    float scale;
};
const Face kFaces[] = {
    {1, "歩", "と", 0.86f}, {2, "香", "杏", 0.89f}, {3, "桂", "圭", 0.90f}, {4, "銀", "全", 0.93f},
    {5, "金", nullptr, 0.93f}, {6, "角", "馬", 0.97f}, {7, "飛", "龍", 0.97f}, {8, "玉", nullptr, 1.0f},
};

// Every code a square or hand can hold: empty, the eight kinds, their promotions and the stone,
// for each player.
std::vector<int> pieceCodes() {
    std::vector<int> codes{0};
    for (int owner : {0, kUpper}) {
        for (const Face& f : kFaces) codes.push_back(owner | f.kind);
        codes.push_back(owner | kStone);
        for (const Face& f : kFaces)
            if (f.promoted) codes.push_back(owner | kPromoted | f.kind);
    }
    return codes;
}

void paintStone(Canvas& c, float cx, float cy, float r) {
    c.fill(circle(cx + r * 0.06f, cy + r * 0.08f, r), rgb(0, 0, 0, 0.35f));
    c.fill(circle(cx, cy, r), [=](float x, float y) {
        // Light from the upper left: a soft highlight fading to a cool grey rim.
        float d = std::hypot(x - (cx - r * 0.35f), y - (cy - r * 0.35f)) / (r * 1.6f);
        return mix(rgb(255, 255, 252), rgb(188, 190, 196), std::min(1.0f, d));
    });
    c.fill(ring(circle(cx, cy, r), 1.2f), rgb(140, 140, 150, 0.8f));
}

// The face of `code` drawn upright; the caller turns the upper player's pieces.
bool paintPiece(Canvas& c, Fonts& fonts, int code) {
    if (code == 0) return true;  // a piece out of play shows nothing
    int kind = code & 0x0F;
    if (kind == kStone) {
        paintStone(c, kFrameW / 2.0f, kFrameH / 2.0f, 26.0f);
        return true;
    }
    const Face& face = kFaces[kind - 1];
    bool promoted = (code & kPromoted) != 0;
    float w = kFrameW * face.scale - 4, h = kFrameH * face.scale - 4;
    float x0 = (kFrameW - w) / 2, y0 = kFrameH - h - 2;
    std::vector<Point> outline{{x0 + w / 2, y0},
                               {x0 + w * 0.86f, y0 + h * 0.2f},
                               {x0 + w, y0 + h},
                               {x0, y0 + h},
                               {x0 + w * 0.14f, y0 + h * 0.2f}};
    Shape body = convexPolygon(outline);
    Shape rounded = [body](float x, float y) { return body(x, y) + 1.5f; };
    c.fill([body](float x, float y) { return body(x - 1.5f, y - 2.0f); }, rgb(0, 0, 0, 0.35f));
    c.fill(rounded, [code](float x, float y) {
        return woodGrain(x * 1.3f, y * 0.7f, rgb(246, 214, 150), rgb(222, 180, 110), 6.0f, 40 + (code & ~kUpper));
    });
    c.fill(ring(rounded, 1.6f), rgb(150, 104, 52));

    const char* text = kind == 8 && (code & kUpper) ? "王" : (promoted ? face.promoted : face.name);
    TTF_Font* font = fonts.at(static_cast<int>(38 * face.scale));
    if (!font) return false;
    Rgba ink = promoted ? rgb(200, 24, 20) : rgb(24, 16, 10);
    return c.text(font, text, x0 + w / 2, y0 + h * 0.58f, ink);
}
}  // namespace

bool makePieces(Fonts& fonts, const std::string& outDir) {
    std::vector<int> codes = pieceCodes();
    int rows = static_cast<int>((codes.size() + kColumns - 1) / kColumns);
    Canvas sheet(kColumns * kCellW, rows * kCellH);

    std::string plist =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
    for (size_t i = 0; i < codes.size(); ++i) {
        int code = codes[i];
        Canvas piece(kFrameW, kFrameH);
        if (!paintPiece(piece, fonts, code)) {
            std::fprintf(stderr, "content: cannot draw piece %d\n", code);
            return false;
        }
        int x = static_cast<int>(i % kColumns) * kCellW + 1, y = static_cast<int>(i / kColumns) * kCellH + 1;
        if (code & kUpper)
            sheet.drawUpsideDown(piece, x, y);
        else
            sheet.draw(piece, x, y);
        char entry[512];
        std::snprintf(entry, sizeof entry,
                      "    <key>koma%d.png</key>\n    <dict>\n"
                      "      <key>frame</key><string>{{%d,%d},{%d,%d}}</string>\n"
                      "      <key>offset</key><string>{0,0}</string>\n"
                      "      <key>rotated</key><false/>\n"
                      "      <key>sourceSize</key><string>{%d,%d}</string>\n    </dict>\n",
                      code, x, y, kFrameW, kFrameH, kFrameW, kFrameH);
        plist += entry;
    }
    char size[64];
    std::snprintf(size, sizeof size, "{%d,%d}", sheet.width(), sheet.height());
    plist += "  </dict>\n  <key>metadata</key>\n  <dict>\n"
             "    <key>textureFileName</key><string>koma.png</string>\n"
             "    <key>size</key><string>" + std::string(size) + "</string>\n  </dict>\n</dict>\n</plist>\n";

    if (!save(sheet, outDir, "koma.png")) return false;
    std::ofstream out(outDir + "/koma.plist", std::ios::binary);
    out << plist;
    if (!out) {
        std::fprintf(stderr, "content: cannot write koma.plist\n");
        return false;
    }

    // Drawn at half scale on the board, so twice the size of a square's stone.
    Canvas stone(120, 120);
    paintStone(stone, 59, 58, 54);
    return save(stone, outDir, "white_stone.png");
}

}  // namespace content
