// Pop-up frames, their buttons, the name-entry box and the match screen's small pictures.
// The frames and buttons are nine-slice pictures cut 10 pixels from each edge (cap insets
// 10, 10, 44, 44 on 64 x 64), so everything that must not stretch stays inside that margin.
#include "Art.h"
#include "Canvas.h"

namespace content {

namespace {
bool frame(const std::string& outDir, const std::string& name) {
    Canvas c(64, 64);
    Shape body = roundedRect(1, 1, 62, 62, 9);
    c.fill(body, [](float, float y) { return mix(rgb(34, 44, 78, 0.94f), rgb(16, 20, 40, 0.94f), y / 64); });
    c.fill(ring(body, 3.0f), rgb(226, 190, 110));
    c.fill(ring(roundedRect(5, 5, 54, 54, 6), 1.0f), rgb(226, 190, 110, 0.45f));
    return save(c, outDir, name);
}

bool greenButton(const std::string& outDir, const std::string& name) {
    Canvas c(64, 64);
    paintPlate(c, 1, 1, 62, 62, 9, rgb(110, 200, 90), rgb(30, 120, 40), rgb(14, 70, 20));
    return save(c, outDir, name);
}

// The choice a dialog remembers from last time: the green button's shape in gold.
bool goldButton(const std::string& outDir, const std::string& name) {
    Canvas c(64, 64);
    paintPlate(c, 1, 1, 62, 62, 9, rgb(250, 214, 100), rgb(186, 124, 20), rgb(96, 58, 6));
    return save(c, outDir, name);
}
}  // namespace

bool makeDialogs(Fonts& fonts, const std::string& outDir) {
    if (!frame(outDir, "ui/dialog.png") || !frame(outDir, "dialog.png")) return false;
    if (!greenButton(outDir, "ui/button_green.png") || !greenButton(outDir, "button_green.png")) return false;
    if (!goldButton(outDir, "ui/button_gold.png")) return false;

    // The name is typed in white: a dark well with a light rim, sunk into the dialog.
    Canvas edit(64, 64);
    Shape box = roundedRect(1, 1, 62, 62, 8);
    edit.fill(box, rgb(34, 30, 44));
    edit.fill(ring(box, 2.0f), rgb(210, 206, 220));
    edit.fill(ring(roundedRect(3, 3, 58, 58, 6), 2.0f), rgb(0, 0, 0, 0.45f));
    if (!save(edit, outDir, "edit_box.png")) return false;

    Canvas resign(112, 64);
    paintPlate(resign, 2, 2, 108, 60, 12, rgb(200, 50, 40), rgb(120, 16, 12), rgb(60, 8, 6));
    if (!paintLabel(resign, fonts, "投了", 32, 56, 31, rgb(255, 255, 255))) return false;
    if (!save(resign, outDir, "button_end.png")) return false;

    for (auto [name, text] : {std::pair{"str_resttime.png", "残り時間"}, std::pair{"str_restte.png", "残り手数"}}) {
        Canvas caption(150, 40);
        paintPlate(caption, 1, 1, 148, 38, 8, rgb(90, 60, 30), rgb(50, 30, 14), rgb(30, 16, 6));
        if (!paintLabel(caption, fonts, text, 24, 75, 19, rgb(255, 240, 200))) return false;
        if (!save(caption, outDir, name)) return false;
    }
    return true;
}

}  // namespace content
