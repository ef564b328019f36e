/*
 * Defines the small geometry, colour and blend values that are passed around by copy. Nearly all
 * of it is constexpr and header-only, with Vec2::length() as the exception. Sizes and points
 * combine into Rect, and colours widen from Color3B through Color4B to Color4F by converting
 * constructors. Nothing here validates or clamps its input, so ranges are up to the caller.
 */
#pragma once
// Plain value types of the runtime. Design coordinates: 640 x 1136, origin bottom-left, y up.
#include <cstdint>

namespace rt {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  // Nothing checks the divisor, so s must be non-zero for a finite result.
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  Vec2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  // Compares floats exactly, with no tolerance, so two results that differ only by rounding are
  // unequal. Size, Rect and Color4F compare the same way.
  constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
  constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }
  float length() const;
  // From (1, 2) to (4, 6) the difference is (-3, -4), which gives 5.
  float distance(Vec2 o) const { return (*this - o).length(); }
};
constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Size {
  float width = 0, height = 0;
  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}
  constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
  constexpr bool operator!=(const Size& o) const { return !(*this == o); }
  constexpr Size operator*(float s) const { return {width * s, height * s}; }
};

// An origin at the lower left plus a size. A negative width or height is not normalised: it puts
// the maximum below the minimum. A rect of zero size still contains its own origin, because both
// edges are inclusive.
struct Rect {
  Vec2 origin;
  Size size;
  constexpr Rect() = default;
  constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  constexpr float getMinX() const { return origin.x; }
  constexpr float getMinY() const { return origin.y; }
  constexpr float getMaxX() const { return origin.x + size.width; }
  constexpr float getMaxY() const { return origin.y + size.height; }
  constexpr float getMidX() const { return origin.x + size.width / 2; }
  constexpr float getMidY() const { return origin.y + size.height / 2; }
  // Edges count as inside, so a tap on the border of a square still hits it.
  constexpr bool containsPoint(Vec2 p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
  }
  // True unless one rect lies wholly past the other on some axis. The comparisons are strict, so
  // touching edges intersect: a rect spanning x 0 to 10 meets one starting at x 10 when their y
  // ranges also meet.
  constexpr bool intersectsRect(const Rect& r) const {
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
             r.getMaxY() < getMinY());
  }
  constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

struct Color3B {
  uint8_t r = 255, g = 255, b = 255;
  constexpr Color3B() = default;
  constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
  constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
  constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }
  // Only declared here, because Color3B is still incomplete inside its own body; the constexpr
  // definitions follow the struct. BlendFunc does the same.
  static const Color3B WHITE, BLACK, RED, GREEN, BLUE, YELLOW, GRAY;
};
inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};
inline constexpr Color3B Color3B::RED{255, 0, 0};
inline constexpr Color3B Color3B::GREEN{0, 255, 0};
inline constexpr Color3B Color3B::BLUE{0, 0, 255};
inline constexpr Color3B Color3B::YELLOW{255, 255, 0};
inline constexpr Color3B Color3B::GRAY{166, 166, 166};

struct Color4B {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr Color4B() = default;
  constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
  // Not explicit, so a Color3B can be passed where a Color4B is expected and becomes opaque.
  constexpr Color4B(Color3B c, uint8_t a_ = 255) : r(c.r), g(c.g), b(c.b), a(a_) {}
  constexpr bool operator==(const Color4B& o) const {
    return r == o.r && g == o.g && b == o.b && a == o.a;
  }
};

struct Color4F {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color4F() = default;
  constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
  // Maps 0..255 onto 0..1: 255 gives exactly 1 and 51 gives 0.2. The float divisor matters, as
  // integer division would turn every value below 255 into 0.
  constexpr Color4F(Color4B c) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}
  constexpr bool operator==(const Color4F& o) const {
    return r == o.r && g == o.g && b == o.b && a == o.a;
  }
};

// GL-style blend factors, so screens can state blends the way they were written;
// the renderer maps each pair it knows to an SDL blend mode.
namespace gl {
// These numbers equal the OpenGL constants of the same names.
inline constexpr int ZERO = 0;
inline constexpr int ONE = 1;
inline constexpr int SRC_COLOR = 0x0300;
inline constexpr int ONE_MINUS_SRC_COLOR = 0x0301;
inline constexpr int SRC_ALPHA = 0x0302;
inline constexpr int ONE_MINUS_SRC_ALPHA = 0x0303;
inline constexpr int DST_ALPHA = 0x0304;
inline constexpr int ONE_MINUS_DST_ALPHA = 0x0305;
inline constexpr int DST_COLOR = 0x0306;
inline constexpr int ONE_MINUS_DST_COLOR = 0x0307;
}  // namespace gl

// The drawn colour is source * src + destination * dst. The default expects colour channels
// already multiplied by alpha.
struct BlendFunc {
  int src = gl::ONE, dst = gl::ONE_MINUS_SRC_ALPHA;
  constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
  constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }
  static const BlendFunc ALPHA_PREMULTIPLIED, ALPHA_NON_PREMULTIPLIED, ADDITIVE, DISABLE;
};
// White at half alpha is stored as 0.5, so over black it gives 0.5 * 1 + 0 * 0.5 = 0.5.
inline constexpr BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{gl::ONE, gl::ONE_MINUS_SRC_ALPHA};
// Here the colour is stored unmultiplied and the blend applies alpha: 1 * 0.5 + 0 * 0.5 gives the
// same 0.5.
inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{gl::SRC_ALPHA,
                                                              gl::ONE_MINUS_SRC_ALPHA};
// The destination is kept in full, so drawing can only brighten it.
inline constexpr BlendFunc BlendFunc::ADDITIVE{gl::SRC_ALPHA, gl::ONE};
// The source replaces the destination, whatever its alpha.
inline constexpr BlendFunc BlendFunc::DISABLE{gl::ONE, gl::ZERO};

inline constexpr Size kDesignSize{640, 1136};

}  // namespace rt
