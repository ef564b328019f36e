// The stage map and the screens reached from it: the map background with its route, the tile
// sheet, the stage buttons (shown at 15 % scale, so drawn large), the menu buttons, the
// stamina gauge, the option switches and the lifetime-title list.
#include <algorithm>
#include <cmath>

#include "Art.h"
#include "Canvas.h"

namespace content {

namespace {
constexpr int kMapW = 960, kMapH = 1440;  // 60 x 90 tiles of 16 pixels

// Land where a few soft waves add up above a threshold: a long island running up the map.
float landHeight(float x, float y) {
    float along = std::sin(y / 260.0f) * 140 + std::sin(y / 97.0f + 1.3f) * 40;
    float dx = (x - kMapW / 2.0f - along) / 300.0f;
    return 1.0f - dx * dx + std::sin(x / 53.0f + y / 71.0f) * 0.08f;
}

// The route the stages follow, from the bottom of the map to the top.
Point routeAt(float t) {
    float y = kMapH - 80 - t * (kMapH - 160);
    float along = std::sin(y / 260.0f) * 140 + std::sin(y / 97.0f + 1.3f) * 40;
    return {kMapW / 2.0f + along + std::sin(t * 18.0f) * 120, y};
}

Shape heart(float cx, float cy, float r) {
    Shape left = circle(cx - r * 0.5f, cy - r * 0.2f, r * 0.55f);
    Shape right = circle(cx + r * 0.5f, cy - r * 0.2f, r * 0.55f);
    Shape tip = convexPolygon({{cx - r * 1.02f, cy - r * 0.05f}, {cx + r * 1.02f, cy - r * 0.05f}, {cx, cy + r * 0.95f}});
    return [=](float x, float y) { return std::min({left(x, y), right(x, y), tip(x, y)}); };
}

bool stageButton(const std::string& outDir, const char* name, bool open) {
    Canvas c(220, 120);
    if (open)
        paintPlate(c, 2, 2, 216, 116, 30, rgb(255, 170, 60), rgb(200, 70, 20), rgb(255, 240, 190));
    else
        paintPlate(c, 2, 2, 216, 116, 30, rgb(150, 150, 150), rgb(90, 90, 96), rgb(200, 200, 200));
    return save(c, outDir, name);
}

bool menuButton(Fonts& fonts, const std::string& outDir, const char* name, const char* text) {
    Canvas c(196, 78);
    paintPlate(c, 2, 2, 192, 74, 14, rgb(70, 120, 200), rgb(24, 50, 120), rgb(220, 230, 255));
    if (!paintLabel(c, fonts, text, 28, 98, 37, rgb(255, 255, 255))) return false;
    return save(c, outDir, name);
}

bool checkbox(const std::string& outDir, const char* name, bool on) {
    Canvas c(64, 64);
    paintPlate(c, 4, 4, 56, 56, 8, rgb(255, 255, 255), rgb(210, 210, 214), rgb(80, 80, 90));
    if (on) {
        c.line(16, 33, 28, 46, 7, rgb(20, 150, 40));
        c.line(28, 46, 50, 16, 7, rgb(20, 150, 40));
    }
    return save(c, outDir, name);
}

bool closeButton(const std::string& outDir, const char* name, bool pressed) {
    Canvas c(64, 64);
    c.fill(circle(32, 34, 28), rgb(0, 0, 0, 0.4f));
    c.fill(circle(32, 32, 28), pressed ? rgb(140, 30, 24) : rgb(210, 60, 44));
    c.fill(ring(circle(32, 32, 28), 3), rgb(255, 230, 200));
    c.line(21, 21, 43, 43, 6, rgb(255, 255, 255));
    c.line(43, 21, 21, 43, 6, rgb(255, 255, 255));
    return save(c, outDir, name);
}
}  // namespace

bool makeMap(Fonts& fonts, const std::string& outDir) {
    Canvas bg(kMapW, kMapH);
    bg.fill([](float, float) { return -1.0f; }, [](float x, float y) {
        float h = landHeight(x, y);
        float waves = 0.5f + 0.5f * std::sin(x / 9.0f + std::sin(y / 31.0f) * 3.0f);
        Rgba sea = mix(rgb(40, 110, 170), rgb(60, 140, 200), waves * 0.35f);
        if (h < 0) return sea;
        if (h < 0.06f) return mix(rgb(236, 220, 170), sea, 1.0f - h / 0.06f);
        return mix(rgb(120, 170, 80), rgb(70, 120, 50), std::min(1.0f, (h - 0.06f) * 1.4f));
    });
    if (!save(bg, outDir, "bg.png")) return false;

    Canvas route(kMapW, kMapH);
    for (int i = 0; i < 400; i += 2) {
        Point a = routeAt(i / 400.0f), b = routeAt((i + 1) / 400.0f);
        route.line(a.x, a.y, b.x, b.y, 8, rgb(255, 250, 235, 0.9f));
    }
    if (!save(route, outDir, "bg_line.png")) return false;

    // 16-pixel tiles; the stage layer's tile ids are stage numbers, each a small marker.
    Canvas tiles(256, 32);
    for (int i = 0; i < 32; ++i) {
        float cx = (i % 16) * 16 + 8.0f, cy = (i / 16) * 16 + 8.0f;
        tiles.fill(circle(cx, cy, 5), rgb(255, 255, 255, 0.5f));
    }
    if (!save(tiles, outDir, "16px.png")) return false;

    if (!stageButton(outDir, "button0.png", false) || !stageButton(outDir, "button1.png", true)) return false;
    if (!menuButton(fonts, outDir, "map_btn_title.png", "タイトル") ||
        !menuButton(fonts, outDir, "map_btn_ranking.png", "ランキング") ||
        !menuButton(fonts, outDir, "map_btn_option.png", "オプション"))
        return false;

    Canvas full(44, 44), empty(44, 44);
    full.fill(heart(22, 23, 18), rgb(236, 50, 70));
    full.fill(ring(heart(22, 23, 18), 2), rgb(120, 10, 24));
    empty.fill(heart(22, 23, 18), rgb(40, 40, 48, 0.6f));
    empty.fill(ring(heart(22, 23, 18), 2), rgb(200, 200, 210));
    if (!save(full, outDir, "life.png") || !save(empty, outDir, "life_empty.png")) return false;

    if (!checkbox(outDir, "checkbox.png", true) || !checkbox(outDir, "checkbox_no.png", false)) return false;

    Canvas panel(600, 130);
    panel.fill(roundedRect(0, 0, 600, 130, 14), [](float x, float y) {
        return woodGrain(x, y, rgb(170, 110, 60), rgb(120, 70, 34), 13.0f, 31);
    });
    panel.fill(ring(roundedRect(0, 0, 600, 130, 14), 3), rgb(70, 38, 16));
    if (!save(panel, outDir, "wood.png")) return false;

    Canvas cell(600, 48);
    cell.fill(roundedRect(0, 0, 600, 48, 0), [](float x, float y) {
        return woodGrain(x, y * 3, rgb(236, 200, 140), rgb(212, 170, 104), 21.0f, 32);
    });
    cell.fillRect(0, 46, 600, 2, rgb(120, 80, 40));
    if (!save(cell, outDir, "wood_sprite.png")) return false;

    return closeButton(outDir, "btn_close.png", false) && closeButton(outDir, "btn_close_select.png", true);
}

}  // namespace content
