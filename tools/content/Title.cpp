// The title screen: a full-screen picture and the five mode buttons of its vertical menu
// (centred at design y 508, with the line explaining them below at y 276); and the game's
// icon "syougi.png", which the window and the desktop entry show.
#include <cmath>
#include <vector>

#include "Art.h"
#include "Canvas.h"

namespace content {

namespace {
bool modeButton(Fonts& fonts, const std::string& outDir, const char* name, const char* text, bool ready) {
    Canvas c(420, 80);
    if (ready)
        paintPlate(c, 2, 2, 416, 76, 16, rgb(214, 60, 40), rgb(130, 22, 14), rgb(250, 210, 120));
    else
        paintPlate(c, 2, 2, 416, 76, 16, rgb(130, 124, 118), rgb(80, 76, 72), rgb(170, 166, 160));
    if (!paintLabel(c, fonts, text, 32, 210, 38, ready ? rgb(255, 255, 255) : rgb(214, 210, 204))) return false;
    return save(c, outDir, name);
}

// A corner of the board at an angle's worth of play: a king of the piece side facing a Go
// stone, on wood with the grid showing. 256 x 256, readable down to the 32 pixels of a panel.
bool makeIcon(Fonts& fonts, const std::string& outDir) {
    Canvas c(256, 256);
    Shape plate = roundedRect(6, 6, 244, 244, 40);
    c.fill(roundedRect(8, 12, 244, 244, 40), rgb(0, 0, 0, 0.35f));
    c.fill(plate, [](float x, float y) { return woodGrain(x, y, rgb(238, 194, 118), rgb(204, 148, 74), 9.0f, 7); });
    for (int i = 1; i < 4; ++i) {
        c.line(6 + i * 61.0f, 10, 6 + i * 61.0f, 246, 2.4f, rgb(40, 26, 14, 0.8f));
        c.line(10, 6 + i * 61.0f, 246, 6 + i * 61.0f, 2.4f, rgb(40, 26, 14, 0.8f));
    }
    c.fill(ring(plate, 5), rgb(110, 62, 28));
    // The piece: five-sided, pointing up at the stone's side.
    std::vector<Point> outline{{96, 70}, {146, 92}, {156, 214}, {36, 214}, {46, 92}};
    c.fill(convexPolygon({{99, 74}, {150, 96}, {160, 220}, {40, 220}, {50, 96}}), rgb(0, 0, 0, 0.35f));
    c.fill(convexPolygon(outline), [](float x, float y) {
        return woodGrain(x * 1.3f, y * 0.7f, rgb(248, 218, 156), rgb(222, 180, 110), 6.0f, 48);
    });
    c.fill(ring(convexPolygon(outline), 2.5f), rgb(120, 80, 40));
    if (!c.text(fonts.at(74), "王", 96, 152, rgb(20, 14, 10))) return false;
    // The stone, white with a soft highlight.
    const float cx = 190, cy = 76, r = 46;
    c.fill(circle(cx + 4, cy + 6, r), rgb(0, 0, 0, 0.4f));
    c.fill(circle(cx, cy, r), [=](float x, float y) {
        float d = std::hypot(x - (cx - r * 0.35f), y - (cy - r * 0.35f)) / (r * 1.6f);
        return mix(rgb(255, 255, 252), rgb(180, 182, 190), std::fmin(1.0f, d));
    });
    c.fill(ring(circle(cx, cy, r), 1.5f), rgb(130, 130, 140, 0.9f));
    return save(c, outDir, "syougi.png");
}
}  // namespace

bool makeTitle(Fonts& fonts, const std::string& outDir) {
    Canvas c(640, 1136);
    c.fill([](float, float) { return -1.0f; }, [](float x, float y) {
        Rgba top = rgb(120, 24, 20), bottom = rgb(26, 8, 8);
        Rgba base = mix(top, bottom, std::fmin(1.0f, y / 1136.0f * 1.2f));
        float glow = std::exp(-std::pow((x - 320) / 300.0f, 2) - std::pow((y - 260) / 220.0f, 2)) * 0.35f;
        return mix(base, rgb(255, 190, 90), glow);
    });
    // A corner of a board behind the title, with stones and pieces on it.
    c.fill(roundedRect(-40, 880, 720, 300, 10), [](float x, float y) {
        return woodGrain(x, y, rgb(236, 190, 112), rgb(205, 150, 76), 17.0f, 5);
    });
    for (int i = 0; i < 11; ++i) c.line(-20 + i * 66, 880, -20 + i * 66, 1136, 1.6f, rgb(30, 20, 12));
    for (int j = 0; j < 4; ++j) c.line(0, 905 + j * 75, 640, 905 + j * 75, 1.6f, rgb(30, 20, 12));
    for (auto stone : {std::pair{79.0f, 942.0f}, std::pair{145.0f, 1017.0f}, std::pair{211.0f, 942.0f},
                       std::pair{475.0f, 1092.0f}}) {
        // Plain copies: a lambda may not capture structured bindings before C++20 compilers
        // caught up (clang 14 refuses).
        const float cx = stone.first, cy = stone.second;
        c.fill(circle(cx + 2, cy + 3, 27), rgb(0, 0, 0, 0.35f));
        c.fill(circle(cx, cy, 27), [=](float x, float y) {
            float d = std::hypot(x - (cx - 9), y - (cy - 9)) / 44.0f;
            return mix(rgb(255, 255, 252), rgb(188, 190, 196), std::fmin(1.0f, d));
        });
    }
    c.fill(roundedRect(0, 0, 640, 6, 0), rgb(250, 210, 120));

    if (!paintLabel(c, fonts, "碁石将棋", 112, 320, 250, rgb(255, 236, 190), 5)) return false;
    if (!paintLabel(c, fonts, "石を置くか、駒で攻めるか", 32, 320, 380, rgb(255, 255, 255), 2)) return false;
    if (!save(c, outDir, "title.png")) return false;

    // The first item starts battle type 1 (the upper side has the stones), the second type 2;
    // the third and fourth the same games with the computer on the upper side, the fifth the
    // stage track.
    return makeIcon(fonts, outDir) &&
           modeButton(fonts, outDir, "title_btn2.png", "二人対局　上手が碁石", true) &&
           modeButton(fonts, outDir, "title_btn1.png", "二人対局　下手が碁石", true) &&
           modeButton(fonts, outDir, "title_btn3.png", "COM対局　COMが碁石", true) &&
           modeButton(fonts, outDir, "title_btn4.png", "COM対局　あなたが碁石", true) &&
           modeButton(fonts, outDir, "title_btn5.png", "すごろく", true);
}

}  // namespace content
