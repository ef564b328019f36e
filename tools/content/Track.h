#pragma once
// The stage track shared by the map pictures and the tile map: where each of the 20 stage
// buttons stands and the road that joins them. The map is 60 x 64 tiles of 16 pixels; a
// stage's button stands on the top-left corner of its cell, at map point
// (16 x column, 16 x (64 - row)) with y up, as the stage map places it.
#include <cmath>
#include <vector>

#include "Canvas.h"

namespace content::track {

inline constexpr int kTile = 16;
inline constexpr int kColumns = 60, kRows = 64;
inline constexpr int kWidth = kColumns * kTile, kHeight = kRows * kTile;  // 960 x 1024
inline constexpr int kStages = 20;

struct Cell {
  int column, row;
};

// Four tiers of five stages, climbing from the bottom and turning at each end like a board
// game's track: 1-5 to the right, 6-10 back to the left, and so on up to the Meijin at 20.
// The lowest tier stands high enough that the map, magnified four times round a stage, never
// shows the ground beneath its bottom edge (the scroll bounds would let it show 22 units).
inline std::vector<Cell> stageCells() {
  static const int tierRows[4] = {54, 40, 26, 12};
  static const int columns[5] = {8, 19, 30, 41, 52};
  static const int wobble[5] = {0, -1, 1, -1, 0};
  std::vector<Cell> cells;
  for (int tier = 0; tier < 4; ++tier)
    for (int k = 0; k < 5; ++k) {
      int j = tier % 2 == 0 ? k : 4 - k;
      cells.push_back({columns[j], tierRows[tier] + wobble[j]});
    }
  return cells;
}

// A stage's button point in picture pixels (x right, y down from the top of the map).
inline Point buttonPixel(const Cell& c) { return {float(c.column * kTile), float(c.row * kTile)}; }

// The road through every stage in order, with a turn outside each tier's end; Catmull-Rom
// through those points, `steps` samples per stretch.
inline std::vector<Point> road(int steps = 24) {
  std::vector<Point> through;
  std::vector<Cell> cells = stageCells();
  for (int i = 0; i < kStages; ++i) {
    through.push_back(buttonPixel(cells[i]));
    if (i % 5 == 4 && i + 1 < kStages) {
      Point a = buttonPixel(cells[i]), b = buttonPixel(cells[i + 1]);
      float outward = (i / 5) % 2 == 0 ? 64.0f : -64.0f;
      through.push_back({a.x + outward, (a.y + b.y) / 2});
    }
  }
  std::vector<Point> out;
  const size_t n = through.size();
  for (size_t i = 0; i + 1 < n; ++i) {
    Point p0 = through[i ? i - 1 : 0], p1 = through[i], p2 = through[i + 1];
    Point p3 = through[i + 2 < n ? i + 2 : n - 1];
    for (int s = 0; s < steps; ++s) {
      float t = float(s) / steps, t2 = t * t, t3 = t2 * t;
      auto at = [&](float a, float b, float c, float d) {
        return 0.5f * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 +
                       (-a + 3 * b - 3 * c + d) * t3);
      };
      out.push_back({at(p0.x, p1.x, p2.x, p3.x), at(p0.y, p1.y, p2.y, p3.y)});
    }
  }
  out.push_back(through.back());
  return out;
}

}  // namespace content::track
