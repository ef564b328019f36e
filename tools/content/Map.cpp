// The stage map and the screens reached from it: the map background with its road, the tile
// map and its tile sheet, the stage buttons (shown at 15 % scale, so drawn large), the menu
// buttons, the stamina gauge, the option switches and the lifetime-title list.
#include <algorithm>
#include <cmath>
#include <functional>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Art.h"
#include "Canvas.h"
#include "Track.h"

namespace content {

namespace {
constexpr int kMapW = track::kWidth, kMapH = track::kHeight;  // 60 x 64 tiles of 16 pixels

// Land where the coast wanders a little inside the picture's edges: one island that holds
// the whole track, with sea round it.
float landHeight(float x, float y) {
  // dx and dy reach 1 six pixels inside the picture's border: with a width of 960, x = 954 gives
  // 474 / 474.
  float dx = (x - kMapW / 2.0f) / (kMapW / 2.0f - 6), dy = (y - kMapH / 2.0f) / (kMapH / 2.0f - 6);
  // A high power keeps the island nearly square, so the track's corners stay on land.
  float edge =
      std::pow(std::pow(std::fabs(dx), 10.0f) + std::pow(std::fabs(dy), 10.0f), 1.0f / 10.0f);
  // The three waves add at most 0.067 either way, so the shore lies where edge is between about
  // 0.89 and 1.03.
  float coast = std::sin(x / 41.0f + 1.7f) * 0.025f + std::sin(y / 57.0f) * 0.03f +
                std::sin((x + y) / 23.0f) * 0.012f;
  // Positive is land, negative is sea, and zero is the shoreline. makeMap colours the ground by
  // this value and makeTileMap places scenery by it, so a change here moves both together.
  return 0.96f - edge + coast;
}

Shape heart(float cx, float cy, float r) {
  Shape left = circle(cx - r * 0.5f, cy - r * 0.2f, r * 0.55f);
  Shape right = circle(cx + r * 0.5f, cy - r * 0.2f, r * 0.55f);
  Shape tip = convexPolygon(
      {{cx - r * 1.02f, cy - r * 0.05f}, {cx + r * 1.02f, cy - r * 0.05f}, {cx, cy + r * 0.95f}});
  // The smallest distance gives the union of the parts. For heart(22, 23, 18) the lobes are
  // centred at (13, 19.4) and (31, 19.4) with radius 9.9, and the tip ends at y = 40.1.
  return [=](float x, float y) { return std::min({left(x, y), right(x, y), tip(x, y)}); };
}

bool stageButton(const std::string& outDir, const char* name, bool open) {
  // Both states share one size and outline and differ only in colour, so swapping the pictures
  // does not shift the button.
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
    // The two strokes meet at (28, 46), where the round ends of line() fill the joint.
    c.line(16, 33, 28, 46, 7, rgb(20, 150, 40));
    c.line(28, 46, 50, 16, 7, rgb(20, 150, 40));
  }
  return save(c, outDir, name);
}

bool closeButton(const std::string& outDir, const char* name, bool pressed) {
  Canvas c(64, 64);
  // The shadow goes down first, two pixels lower, so the disc leaves just its lower rim showing.
  c.fill(circle(32, 34, 28), rgb(0, 0, 0, 0.4f));
  c.fill(circle(32, 32, 28), pressed ? rgb(140, 30, 24) : rgb(210, 60, 44));
  c.fill(ring(circle(32, 32, 28), 3), rgb(255, 230, 200));
  c.line(21, 21, 43, 43, 6, rgb(255, 255, 255));
  c.line(43, 21, 21, 43, 6, rgb(255, 255, 255));
  return save(c, outDir, name);
}

// The road of the track (bg_line.png): a sand-coloured lane with dark kerbs and three small
// stepping spaces between each pair of stages, as a board game's track has.
bool paintRoad(const std::string& outDir) {
  // The canvas starts transparent and stays so beside the road, which lets the background show
  // through.
  Canvas route(kMapW, kMapH);
  std::vector<Point> road = track::road();
  for (size_t i = 0; i + 1 < road.size(); ++i)
    route.line(road[i].x, road[i].y, road[i + 1].x, road[i + 1].y, 16, rgb(110, 70, 36));
  // The sand is a second pass over the whole road, leaving 2.5 pixels of kerb on each side.
  // Drawing both colours segment by segment would let each dark round end cover the sand of the
  // segment before it.
  for (size_t i = 0; i + 1 < road.size(); ++i)
    route.line(road[i].x, road[i].y, road[i + 1].x, road[i + 1].y, 11, rgb(246, 228, 180));
  // Number of road points from one stage to the next; it has to agree with what track::road()
  // returns. Steps of 6 put spaces at points 6, 12 and 18, and point 24 is the next stage.
  const int perStretch = 24;
  for (size_t i = perStretch / 4; i < road.size(); i += perStretch / 4) {
    if (i % perStretch == 0) continue;  // a stage's own place: its button covers it
    Canvas space(10, 10);
    space.fill(roundedRect(0.5f, 0.5f, 9, 9, 2), rgb(214, 120, 60));
    space.fill(ring(roundedRect(0.5f, 0.5f, 9, 9, 2), 1.2f), rgb(120, 60, 24));
    // Subtracting 5, half the little canvas, centres the space on the road point.
    route.draw(space, int(road[i].x) - 5, int(road[i].y) - 5);
  }
  return save(route, outDir, "bg_line.png");
}

// One 16-pixel tile of the sheet, painted into its own small canvas.
void tile(Canvas& sheet, int index, const std::function<void(Canvas&)>& paint) {
  // A separate canvas clips strokes that overrun the tile, so they cannot spill into its
  // neighbours on the sheet.
  Canvas t(track::kTile, track::kTile);
  paint(t);
  // The index counts from 0 with 16 tiles to a row: index 20 lands at (64, 16). The id used in the
  // map is one higher, because the tile set's firstgid is 1.
  sheet.draw(t, (index % 16) * track::kTile, (index / 16) * track::kTile);
}

// 16px.png: tiles 1-20 are the stage spaces (their ids are the stage numbers), 21-32 the
// scenery set about the island and the sea.
bool paintTileSheet(Fonts& fonts, const std::string& outDir) {
  // Two rows of 16 tiles. The tileset entry written by makeTileMap repeats this size and the count
  // of 32.
  Canvas sheet(256, 32);
  TTF_Font* digits = fonts.at(9);
  if (!digits) return false;
  const Rgba tiers[4] = {rgb(70, 160, 70), rgb(60, 120, 200), rgb(150, 80, 180), rgb(220, 170, 40)};
  // The paint callbacks return nothing, so a failed digit is remembered here and stops the sheet
  // from being saved.
  bool ok = true;
  for (int i = 0; i < track::kStages; ++i)
    tile(sheet, i, [&](Canvas& t) {
      // Five stages share a colour: stage 8 has i = 7, and 7 / 5 picks the second one.
      t.fill(roundedRect(1, 1, 14, 14, 3), tiers[i / 5]);
      t.fill(ring(roundedRect(1, 1, 14, 14, 3), 1), rgb(40, 30, 20));
      ok = ok && t.text(digits, std::to_string(i + 1), 8, 8, rgb(255, 255, 255));
    });
  const Rgba trunk = rgb(110, 70, 40), leaf = rgb(40, 110, 50);
  tile(sheet, 20, [&](Canvas& t) {  // pine
    t.fillRect(7, 11, 2, 4, trunk);
    t.fill(convexPolygon({{8, 1}, {14, 12}, {2, 12}}), leaf);
  });
  tile(sheet, 21, [&](Canvas& t) {  // round tree
    t.fillRect(7, 10, 2, 5, trunk);
    t.fill(circle(8, 7, 5.5f), rgb(70, 150, 60));
  });
  tile(sheet, 22, [&](Canvas& t) {  // grass
    // The blades stand at x = 4, 8 and 12 but their tips are at 3, 7.5 and 12, so the tuft spreads
    // slightly.
    for (int k = 0; k < 3; ++k) t.line(4 + k * 4, 14, 3 + k * 4.5f, 7, 1.5f, rgb(60, 130, 40));
  });
  tile(sheet, 23, [&](Canvas& t) {  // flower
    t.line(8, 15, 8, 9, 1.2f, rgb(60, 130, 40));
    t.fill(circle(8, 7, 3.5f), rgb(230, 60, 70));
    t.fill(circle(8, 7, 1.3f), rgb(255, 230, 60));
  });
  tile(sheet, 24, [&](Canvas& t) {  // house
    t.fillRect(3, 8, 10, 7, rgb(240, 230, 210));
    t.fill(convexPolygon({{1, 9}, {8, 2}, {15, 9}}), rgb(150, 50, 40));
    t.fillRect(7, 11, 2, 4, rgb(90, 60, 40));
  });
  tile(sheet, 25, [&](Canvas& t) { t.fill(circle(8, 10, 5), rgb(140, 140, 146)); });  // rock
  tile(sheet, 26, [&](Canvas& t) {                                                    // wave
    t.line(2, 9, 6, 6, 1.5f, rgb(230, 245, 255));
    t.line(6, 6, 10, 9, 1.5f, rgb(230, 245, 255));
    t.line(10, 9, 14, 6, 1.5f, rgb(230, 245, 255));
  });
  tile(sheet, 27, [&](Canvas& t) {  // mountain
    t.fill(convexPolygon({{8, 2}, {15, 15}, {1, 15}}), rgb(110, 110, 120));
    // At y = 7 the mountain's right side is at x = 10.7, so the snow cap's corner at 10.5 stays
    // just within the slope.
    t.fill(convexPolygon({{8, 2}, {10.5f, 7}, {5.5f, 7}}), rgb(250, 250, 255));
  });
  tile(sheet, 28, [&](Canvas& t) {  // gate
    const Rgba red = rgb(210, 40, 30);
    t.fillRect(4, 5, 2, 10, red);
    t.fillRect(10, 5, 2, 10, red);
    t.fillRect(1, 3, 14, 2, red);
    t.fillRect(3, 7, 10, 1, red);
  });
  tile(sheet, 29, [&](Canvas& t) {  // bamboo
    for (int k = 0; k < 3; ++k) t.line(4 + k * 4, 15, 4 + k * 4, 2 + k, 2, rgb(90, 170, 70));
  });
  tile(sheet, 30, [&](Canvas& t) {  // cherry tree
    t.fillRect(7, 10, 2, 5, trunk);
    for (Point p : {Point{5, 7}, Point{11, 7}, Point{8, 4}, Point{8, 9}})
      t.fill(circle(p.x, p.y, 3.2f), rgb(250, 180, 200));
  });
  tile(sheet, 31, [&](Canvas& t) {  // boat
    t.fill(convexPolygon({{1, 11}, {15, 11}, {12, 14}, {4, 14}}), rgb(120, 80, 40));
    // The sail's corners turn the opposite way to the hull's; convexPolygon accepts both.
    t.fill(convexPolygon({{8, 2}, {8, 10}, {13, 10}}), rgb(250, 250, 250));
  });
  return ok && save(sheet, outDir, "16px.png");
}

// Cheap integer hash: the same scenery every build.
unsigned scatter(int x, int y) {
  // The arithmetic is unsigned so that overflow wraps in a defined way and the result repeats.
  unsigned h = unsigned(x) * 73856093u ^ unsigned(y) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return h ^ (h >> 15);
}

// japan00.tmx: layer "object" holds each stage's number in its cell; layer "scenery" sets
// trees, houses and boats away from the road. "object" comes first: the stage map lays its
// background over the map's lowest layer, and the scenery stands on that background.
bool makeTileMap(Fonts& fonts, const std::string& outDir) {
  if (!paintTileSheet(fonts, outDir)) return false;
  // 0 marks an empty cell in a TMX layer. `scenery` takes its size from `object`, which must
  // therefore stay first in this declaration.
  std::vector<int> object(track::kColumns * track::kRows, 0), scenery(object.size(), 0);
  std::vector<track::Cell> cells = track::stageCells();
  for (int i = 0; i < track::kStages; ++i)
    object[cells[i].row * track::kColumns + cells[i].column] = i + 1;
  std::vector<Point> road = track::road();
  for (int row = 0; row < track::kRows; ++row)
    for (int column = 0; column < track::kColumns; ++column) {
      float cx = column * 16 + 8.0f, cy = row * 16 + 8.0f;
      float nearest = 1e9f;
      // Distance is measured to the road's points, not to the segments between them, so the test
      // relies on the points lying close together.
      for (const Point& p : road) nearest = std::min(nearest, std::hypot(p.x - cx, p.y - cy));
      unsigned h = scatter(column, row);
      float land = landHeight(cx, cy);
      // The 0.08 limit keeps scenery off the beach, which makeMap paints up to 0.06. The 34 pixels
      // run from the tile's centre and leave room for half the 16-pixel road and half a tile.
      // About 14 in 100 of the remaining cells are filled.
      if (land > 0.08f && nearest > 34 && h % 100 < 14) {
        // Ids listed twice come up twice as often. The wave (27) and the boat (32) are left out
        // because they belong to the sea.
        static const int onLand[] = {21, 21, 22, 22, 23, 24, 25, 26, 28, 29, 30, 31};
        // The last two digits of h decided whether to place something, so the rest choose what: h
        // = 1305 passes with 5, then 13 % 12 = 1 picks id 21.
        scenery[row * track::kColumns + column] = onLand[(h / 100) % 12];
      } else if (land < -0.03f && h % 100 < 10) {
        // One sea object in four is a boat: h = 1205 gives 12 % 4 = 0 and id 32, while h = 1305
        // gives 1 and the wave, 27.
        scenery[row * track::kColumns + column] = (h / 100) % 4 == 0 ? 32 : 27;
      }
    }

  auto csv = [](const std::vector<int>& ids) {
    std::string text;
    for (int row = 0; row < track::kRows; ++row) {
      for (int column = 0; column < track::kColumns; ++column) {
        text += std::to_string(ids[row * track::kColumns + column]);
        // Commas separate the values across row ends too, but the very last value gets none.
        if (row + 1 < track::kRows || column + 1 < track::kColumns) text += ',';
      }
      text += '\n';
    }
    return text;
  };
  std::string path = outDir + "/japan00.tmx";
  // Binary mode keeps the line ends as plain \n on every platform.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // The layer and tileset tags spell out 60, 64, 16 and 32 as text, so they must change together
  // with the constants in track and the sheet painted above.
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\""
      << track::kColumns << "\" height=\"" << track::kRows
      << "\" tilewidth=\"16\" tileheight=\"16\" "
      << "infinite=\"0\" nextlayerid=\"3\" nextobjectid=\"1\">\n"
      << " <tileset firstgid=\"1\" name=\"16px\" tilewidth=\"16\" tileheight=\"16\" "
         "tilecount=\"32\" "
         "columns=\"16\">\n"
      << "  <image source=\"16px.png\" width=\"256\" height=\"32\"/>\n"
      << " </tileset>\n"
      << " <layer id=\"1\" name=\"object\" width=\"60\" height=\"64\">\n  <data encoding=\"csv\">\n"
      << csv(object) << "</data>\n </layer>\n"
      << " <layer id=\"2\" name=\"scenery\" width=\"60\" height=\"64\">\n  <data "
         "encoding=\"csv\">\n"
      << csv(scenery) << "</data>\n </layer>\n"
      << "</map>\n";
  // Closing flushes the buffer, so the single check after it covers a failed open, a failed write
  // and a failed flush.
  out.close();
  if (!out) {
    std::fprintf(stderr, "content: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}
}  // namespace

bool makeMap(Fonts& fonts, const std::string& outDir) {
  Canvas bg(kMapW, kMapH);
  // A constant distance of -1 counts as inside everywhere, so the paint function colours the whole
  // picture.
  bg.fill([](float, float) { return -1.0f; },
          [](float x, float y) {
            float h = landHeight(x, y);
            float waves = 0.5f + 0.5f * std::sin(x / 9.0f + std::sin(y / 31.0f) * 3.0f);
            Rgba sea = mix(rgb(40, 110, 170), rgb(60, 140, 200), waves * 0.35f);
            if (h < 0) return sea;
            // The beach blends into the water instead of ending in a hard line: h = 0 is pure sea
            // colour, 0.03 is half and half, and 0.06 is full sand.
            if (h < 0.06f) return mix(rgb(236, 220, 170), sea, 1.0f - h / 0.06f);
            // The green darkens inland and reaches its darkest at h of about 0.77, where (h -
            // 0.06) * 1.4 hits 1.
            return mix(rgb(120, 170, 80), rgb(70, 120, 50), std::min(1.0f, (h - 0.06f) * 1.4f));
          });
  if (!save(bg, outDir, "bg.png")) return false;

  if (!paintRoad(outDir) || !makeTileMap(fonts, outDir)) return false;

  if (!stageButton(outDir, "button0.png", false) || !stageButton(outDir, "button1.png", true))
    return false;
  if (!menuButton(fonts, outDir, "map_btn_title.png", "タイトル") ||
      !menuButton(fonts, outDir, "map_btn_ranking.png", "ランキング") ||
      !menuButton(fonts, outDir, "map_btn_option.png", "オプション") ||
      !menuButton(fonts, outDir, "option_btn_back.png", "戻る"))
    return false;

  // Both hearts use the same centre and size, so a full one and an empty one line up when
  // exchanged.
  Canvas full(44, 44), empty(44, 44);
  full.fill(heart(22, 23, 18), rgb(236, 50, 70));
  full.fill(ring(heart(22, 23, 18), 2), rgb(120, 10, 24));
  empty.fill(heart(22, 23, 18), rgb(40, 40, 48, 0.6f));
  empty.fill(ring(heart(22, 23, 18), 2), rgb(200, 200, 210));
  if (!save(full, outDir, "life.png") || !save(empty, outDir, "life_empty.png")) return false;

  if (!checkbox(outDir, "checkbox.png", true) || !checkbox(outDir, "checkbox_no.png", false))
    return false;

  Canvas panel(600, 130);
  panel.fill(roundedRect(0, 0, 600, 130, 14), [](float x, float y) {
    return woodGrain(x, y, rgb(170, 110, 60), rgb(120, 70, 34), 13.0f, 31);
  });
  panel.fill(ring(roundedRect(0, 0, 600, 130, 14), 3), rgb(70, 38, 16));
  if (!save(panel, outDir, "wood.png")) return false;

  Canvas cell(600, 48);
  // A radius of 0 makes a plain rectangle. Border pixel centres lie 0.5 inside it, which gives
  // full coverage, so the strip is opaque right to its edges.
  cell.fill(roundedRect(0, 0, 600, 48, 0), [](float x, float y) {
    // Tripling y runs through the noise faster, so the grain visibly bends within a strip just 48
    // pixels high.
    return woodGrain(x, y * 3, rgb(236, 200, 140), rgb(212, 170, 104), 21.0f, 32);
  });
  // The dark bottom two pixels rule off one row from the next when cells are stacked.
  cell.fillRect(0, 46, 600, 2, rgb(120, 80, 40));
  if (!save(cell, outDir, "wood_sprite.png")) return false;

  return closeButton(outDir, "btn_close.png", false) &&
         closeButton(outDir, "btn_close_select.png", true);
}

}  // namespace content
