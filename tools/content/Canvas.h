#pragma once
// A picture being painted: RGBA pixels with antialiased shapes, wood grain and text, saved as
// PNG. Shapes are given as signed distance functions (negative inside), which gives smooth
// edges at any size without a rasteriser of our own.
#include <SDL.h>
#include <SDL_ttf.h>

#include <functional>
#include <string>
#include <vector>

namespace content {

struct Rgba {
    float r, g, b, a = 1.0f;  // 0..1, straight (not premultiplied) alpha
};
Rgba rgb(int r, int g, int b, float a = 1.0f);
Rgba mix(const Rgba& a, const Rgba& b, float t);

struct Point {
    float x, y;
};

// Signed distance from a pixel centre to a shape's edge, in pixels; negative inside.
using Shape = std::function<float(float x, float y)>;
Shape circle(float cx, float cy, float radius);
Shape roundedRect(float x, float y, float w, float h, float radius);
Shape convexPolygon(std::vector<Point> points);  // corners in either turning order
Shape ring(Shape shape, float width);            // the band of `width` just inside the edge

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }

    // Paints `color` over the shape; `paint`, when given, chooses the colour per pixel.
    void fill(const Shape& shape, const Rgba& color);
    void fill(const Shape& shape, const std::function<Rgba(float x, float y)>& paint);
    void fillRect(int x, int y, int w, int h, const Rgba& color);
    void line(float x0, float y0, float x1, float y1, float thickness, const Rgba& color);

    // Text in `font`, centred on (cx, cy); `upsideDown` turns it 180 degrees about that centre.
    // Returns false when the font cannot render the text.
    bool text(TTF_Font* font, const std::string& utf8, float cx, float cy, const Rgba& color,
              bool upsideDown = false);
    // Another canvas drawn with its top-left corner at (x, y).
    void draw(const Canvas& other, int x, int y);
    // The same, turned 180 degrees (the upper player's pieces face the other way).
    void drawUpsideDown(const Canvas& other, int x, int y);

    Rgba pixel(int x, int y) const;
    bool savePng(const std::string& path) const;

private:
    void blend(int x, int y, const Rgba& c, float coverage);

    int width_, height_;
    std::vector<Rgba> pixels_;
};

// Natural wood colour at a point: light and dark growth rings bent by soft noise.
Rgba woodGrain(float x, float y, const Rgba& light, const Rgba& dark, float ringScale, unsigned seed);

}  // namespace content
