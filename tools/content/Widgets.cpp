// What the generator's pictures share: the font, saving, plates and outlined text.
#include <cmath>
#include <cstdio>

#include "Art.h"
#include "Canvas.h"

namespace content {

// Draws plates and outlined labels and saves canvases as PNG. A font size is opened on first
// request and kept until destruction, so callers of at() borrow the pointer and must not close it.
// Closing needs SDL_ttf still running, so destroy Fonts before TTF_Quit.
Fonts::~Fonts() {
    for (TTF_Font* f : open_)
        if (f) TTF_CloseFont(f);
}

TTF_Font* Fonts::at(int size) {
    if (size <= 0 || size >= static_cast<int>(sizeof open_ / sizeof open_[0])) return nullptr;
    if (!open_[size]) {
        // A failed open leaves the slot null, so the next request tries again.
        open_[size] = TTF_OpenFont(path_.c_str(), size);
        if (!open_[size]) std::fprintf(stderr, "content: cannot open font %s: %s\n", path_.c_str(), TTF_GetError());
    }
    return open_[size];
}

bool save(const Canvas& canvas, const std::string& outDir, const std::string& name) {
    std::string path = outDir + "/" + name;
    if (canvas.savePng(path)) return true;
    std::fprintf(stderr, "content: cannot write %s: %s\n", path.c_str(), SDL_GetError());
    return false;
}

void paintPlate(Canvas& c, float x, float y, float w, float h, float radius, const Rgba& top,
                const Rgba& bottom, const Rgba& border) {
    // Drawn first and reaching y + h, while the body stops 3 short, so a shadow strip shows below.
    c.fill(roundedRect(x + 1, y + 3, w - 2, h - 3, radius), rgb(0, 0, 0, 0.4f));
    Shape body = roundedRect(x, y, w - 1, h - 3, radius);
    // Divides by the full h: with h = 60 the body ends 57 down, at 0.95 of the blend.
    c.fill(body, [=](float, float py) { return mix(top, bottom, std::fmin(1.0f, std::fmax(0.0f, (py - y) / h))); });
    c.fill(roundedRect(x + 4, y + 3, w - 9, (h - 3) * 0.42f, std::fmax(1.0f, radius - 3)), rgb(255, 255, 255, 0.16f));
    c.fill(ring(body, 2.0f), border);
}

bool paintLabel(Canvas& c, Fonts& fonts, const char* text, int size, float cx, float cy, const Rgba& fill,
                float outline) {
    TTF_Font* font = fonts.at(size);
    if (!font) return false;
    // Dark copies around a circle under the fill, the way the game outlines its own text.
    if (outline > 0)
        for (int i = 0; i < 16; ++i) {
            // Steps of pi/8 close the circle in 16; i = 4 gives offset (outline, 0).
            float a = i * 3.14159265f / 8;
            if (!c.text(font, text, cx + std::sin(a) * outline, cy + std::cos(a) * outline, rgb(0, 0, 0, 0.85f)))
                return false;
        }
    return c.text(font, text, cx, cy, fill);
}

}  // namespace content
