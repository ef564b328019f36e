#pragma once
// The content generator's pieces: each function paints or synthesises the files of one screen
// area into the output folder and returns false (after printing why) when a file could not
// be written.
#include <SDL_ttf.h>

#include <string>

namespace content {

class Canvas;

// The game's font at any size, opened on demand and kept for the whole run.
class Fonts {
public:
    explicit Fonts(std::string path) : path_(std::move(path)) {}
    ~Fonts();
    TTF_Font* at(int size);
    const std::string& path() const { return path_; }

private:
    std::string path_;
    TTF_Font* open_[200] = {};
};

bool save(const Canvas& canvas, const std::string& outDir, const std::string& name);

struct Rgba;
// A raised plate: shadow, vertical gradient from `top` to `bottom`, a border and a gloss line.
void paintPlate(Canvas& c, float x, float y, float w, float h, float radius, const Rgba& top,
                const Rgba& bottom, const Rgba& border);
// Text with a dark outline of `outline` pixels, centred on (cx, cy).
bool paintLabel(Canvas& c, Fonts& fonts, const char* text, int size, float cx, float cy,
                const Rgba& fill, float outline = 2.0f);

bool makeBoard(Fonts& fonts, const std::string& outDir);       // ban3, cursor
bool makePieces(Fonts& fonts, const std::string& outDir);      // koma.png + koma.plist, stone
bool makeDialogs(Fonts& fonts, const std::string& outDir);     // frames, buttons, edit box
bool makeTitle(Fonts& fonts, const std::string& outDir);       // title picture and buttons
bool makeMap(Fonts& fonts, const std::string& outDir);         // stage map, gauge, options, legend
bool makeScenes(const std::string& outDir);  // telop.json, option2.json
bool makeSounds(const std::string& outDir, const std::string& workDir);  // sound/*.mp3

}  // namespace content
