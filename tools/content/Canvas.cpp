/*
 * Paints float RGBA pictures in memory and writes them out as PNG. The shape builders return
 * closures that give a distance for a point; fill samples them at pixel centres, turns the
 * distance into coverage and passes that to blend. Lines, text and copies of other canvases go
 * through blend too, so clipping and alpha compositing are the same for all of them. The order of
 * calls is the order of layers, later paint lying over earlier paint, and savePng reads the result
 * without changing it.
 */
#include "Canvas.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace content {

Rgba rgb(int r, int g, int b, float a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

// Interpolates alpha along with the colour. t is not clamped, so callers keep it in 0..1 to stay
// between a and b.
Rgba mix(const Rgba& a, const Rgba& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Shape circle(float cx, float cy, float radius) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; };
}

Shape roundedRect(float x, float y, float w, float h, float radius) {
    // hx and hy are the half extents left once the corner radius is taken off. For a 62 x 62 box
    // at (1, 1) with radius 9 both are 22 round the centre (32, 32); the point (63, 32) then has
    // dx = 9 and dy = -22, giving 9 + 0 - 9 = 0, exactly on the edge.
    float hx = w / 2 - radius, hy = h / 2 - radius, cx = x + w / 2, cy = y + h / 2;
    return [=](float px, float py) {
        float dx = std::fabs(px - cx) - hx, dy = std::fabs(py - cy) - hy;
        float outside = std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f));
        return outside + std::min(std::max(dx, dy), 0.0f) - radius;
    };
}

Shape convexPolygon(std::vector<Point> pts) {
    // With a positive shoelace area every inside point lies left of each edge (negative cross).
    float area = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const Point& a = pts[i];
        const Point& b = pts[(i + 1) % pts.size()];
        area += a.x * b.y - b.x * a.y;
    }
    // The distance formula below needs one turning direction, so corners given the other way round
    // are reversed.
    if (area < 0) std::reverse(pts.begin(), pts.end());
    return [pts](float x, float y) {
        float d = -1e9f;
        for (size_t i = 0; i < pts.size(); ++i) {
            const Point& a = pts[i];
            const Point& b = pts[(i + 1) % pts.size()];
            float ex = b.x - a.x, ey = b.y - a.y, len = std::hypot(ex, ey);
            // A repeated corner makes an edge of no length, which would divide by zero below.
            if (len == 0) continue;
            // The cross product over the edge length is the distance to that edge's line. Taking
            // the largest means a point is inside only when it is inside every edge.
            d = std::max(d, ((x - a.x) * ey - (y - a.y) * ex) / len);
        }
        return d;
    };
}

Shape ring(Shape shape, float width) {
    return [shape, width](float x, float y) {
        float d = shape(x, y);
        // The second term turns positive deeper than `width`. With width 3, d = -1 stays at -1 (in
        // the band) while d = -4 becomes 1 (outside it).
        return std::max(d, -d - width);
    };
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, Rgba{0, 0, 0, 0}) {}

Canvas::~Canvas() = default;

// Source-over compositing for straight alpha. Pixels off the canvas are dropped here, so callers
// may pass positions that overhang it.
void Canvas::blend(int x, int y, const Rgba& c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0) return;
    Rgba& d = pixels_[static_cast<size_t>(y) * width_ + x];
    float outA = a + d.a * (1 - a);
    if (outA <= 0) return;
    // Dividing by outA undoes the alpha weighting. On a blank pixel d.a is 0 and the result is
    // exactly c, so the transparent black underneath does not darken soft edges.
    d.r = (c.r * a + d.r * d.a * (1 - a)) / outA;
    d.g = (c.g * a + d.g * d.a * (1 - a)) / outA;
    d.b = (c.b * a + d.b * d.a * (1 - a)) / outA;
    d.a = outA;
}

void Canvas::fill(const Shape& shape, const Rgba& color) {
    // Capturing by reference is enough because the other fill finishes calling the lambda before
    // it returns.
    fill(shape, [&color](float, float) { return color; });
}

void Canvas::fill(const Shape& shape, const std::function<Rgba(float, float)>& paint) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            float cx = x + 0.5f, cy = y + 0.5f;
            float d = shape(cx, cy);
            if (d >= 0.5f) continue;
            // Coverage ramps over one pixel across the edge: d = -0.5 gives 1, d = 0 gives 0.5 and
            // d = 0.5 gives nothing.
            blend(x, y, paint(cx, cy), std::clamp(0.5f - d, 0.0f, 1.0f));
        }
}

void Canvas::fillRect(int x, int y, int w, int h, const Rgba& color) {
    for (int j = std::max(0, y); j < std::min(height_, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(width_, x + w); ++i) blend(i, j, color, 1.0f);
}

void Canvas::line(float x0, float y0, float x1, float y1, float thickness, const Rgba& color) {
    float half = thickness / 2;
    // The box is widened by half the thickness plus one pixel so that the soft edge is not cut
    // off.
    int minX = static_cast<int>(std::floor(std::min(x0, x1) - half - 1));
    int maxX = static_cast<int>(std::ceil(std::max(x0, x1) + half + 1));
    int minY = static_cast<int>(std::floor(std::min(y0, y1) - half - 1));
    int maxY = static_cast<int>(std::ceil(std::max(y0, y1) + half + 1));
    float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    for (int y = std::max(0, minY); y <= std::min(height_ - 1, maxY); ++y)
        for (int x = std::max(0, minX); x <= std::min(width_ - 1, maxX); ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            // t is the nearest place along the segment, clamped to its ends, which makes the ends
            // round. A segment of no length keeps t = 0 and paints a dot.
            float t = len2 > 0 ? std::clamp(((px - x0) * dx + (py - y0) * dy) / len2, 0.0f, 1.0f) : 0.0f;
            float d = std::hypot(px - (x0 + t * dx), py - (y0 + t * dy)) - half;
            if (d < 0.5f) blend(x, y, color, std::clamp(0.5f - d, 0.0f, 1.0f));
        }
}

bool Canvas::text(TTF_Font* font, const std::string& utf8, float cx, float cy, const Rgba& color, bool upsideDown) {
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, utf8.c_str(), white);
    if (!rendered) return false;
    // RGBA32 fixes the byte order in memory, so alpha is at offset 3 on any platform.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!s) return false;
    // Centre on the ink, not on the line box, so a single kanji sits in the middle of a piece.
    int minX = s->w, minY = s->h, maxX = -1, maxY = -1;
    auto alphaAt = [s](int x, int y) {
        return static_cast<const Uint8*>(s->pixels)[y * s->pitch + x * 4 + 3];
    };
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (alphaAt(x, y) > 0) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    // maxX is still -1 when no pixel had ink, as with a blank string; that draws nothing and still
    // counts as success.
    if (maxX >= 0) {
        float inkCx = (minX + maxX + 1) / 2.0f, inkCy = (minY + maxY + 1) / 2.0f;
        for (int y = minY; y <= maxY; ++y)
            for (int x = minX; x <= maxX; ++x) {
                float a = alphaAt(x, y) / 255.0f;
                if (a <= 0) continue;
                float ox = x - inkCx, oy = y - inkCy;
                // The extra -1 keeps the same pixels covered: for ink columns 3 to 6 the centre is
                // 5 and ox runs -2..1, which maps onto 1..-2.
                if (upsideDown) ox = -ox - 1, oy = -oy - 1;
                blend(static_cast<int>(std::lround(cx + ox)), static_cast<int>(std::lround(cy + oy)), color, a);
            }
    }
    SDL_FreeSurface(s);
    return true;
}

void Canvas::draw(const Canvas& other, int x0, int y0) {
    for (int y = 0; y < other.height_; ++y)
        for (int x = 0; x < other.width_; ++x) {
            const Rgba& c = other.pixels_[static_cast<size_t>(y) * other.width_ + x];
            blend(x0 + x, y0 + y, c, 1.0f);
        }
}

void Canvas::drawUpsideDown(const Canvas& other, int x0, int y0) {
    for (int y = 0; y < other.height_; ++y)
        for (int x = 0; x < other.width_; ++x) {
            const Rgba& c = other.pixels_[static_cast<size_t>(other.height_ - 1 - y) * other.width_ +
                                          (other.width_ - 1 - x)];
            blend(x0 + x, y0 + y, c, 1.0f);
        }
}

// Unlike blend this does no bounds check; x and y must lie on the canvas.
Rgba Canvas::pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

bool Canvas::savePng(const std::string& path) const {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    for (int y = 0; y < height_; ++y) {
        // Rows are stepped by pitch, in bytes, since a surface row may be longer than width * 4.
        Uint8* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < width_; ++x) {
            const Rgba& c = pixels_[static_cast<size_t>(y) * width_ + x];
            auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
            row[x * 4 + 0] = byte(c.r);
            row[x * 4 + 1] = byte(c.g);
            row[x * 4 + 2] = byte(c.b);
            row[x * 4 + 3] = byte(c.a);
        }
    }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

namespace {
float hashNoise(int x, int y, unsigned seed) {
    // Unsigned arithmetic wraps, so negative lattice coordinates are fine and equal inputs give
    // the same grain on every run.
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

float smoothNoise(float x, float y, unsigned seed) {
    // floor rather than a plain cast keeps negative coordinates in the right cell, with fx and fy
    // in 0..1.
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = x - ix, fy = y - iy;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float a = hashNoise(ix, iy, seed), b = hashNoise(ix + 1, iy, seed);
    float c = hashNoise(ix, iy + 1, seed), d = hashNoise(ix + 1, iy + 1, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}
}  // namespace

Rgba woodGrain(float x, float y, const Rgba& light, const Rgba& dark, float ringScale, unsigned seed) {
    // Long fibres run vertically: the rings depend mostly on x, gently bent along y.
    float bend = smoothNoise(x / 90.0f, y / 260.0f, seed) * 6.0f + smoothNoise(x / 25.0f, y / 70.0f, seed + 7) * 0.8f;
    // One light-to-dark cycle spans 2 * ringScale pixels before bending, so 34 pixels for a scale
    // of 17.
    float rings = std::sin((x / ringScale + bend) * 3.14159f);
    float t = 0.5f + 0.5f * rings;
    // Squaring narrows the dark rings. The sum peaks at 0.55 + 0.18 = 0.73, so the pure `dark`
    // colour is not reached.
    t = t * t * 0.55f + smoothNoise(x / 3.0f, y / 40.0f, seed + 13) * 0.18f;
    return mix(light, dark, std::clamp(t, 0.0f, 1.0f));
}

}  // namespace content
