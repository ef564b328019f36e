// The animated scene files: "telop.json", the match's banners, and "option2.json", the options
// screen. Both are laid out in a 320 x 568 space: the game shows them under a root scaled 2.
//
// Texts are set at twice their size and scaled by half, so that under the root's 2 they are
// drawn one to one and stay sharp. Every banner of telop is one label over a shared dark band. Each
// sequence first hides every other banner (a sequence cut short must not leave its text behind),
// then pops its label in, holds it and fades it out. The four results of a finished game go on to a
// second banner
// ("勝ち" or "負け") whose end is what the match waits for.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Art.h"

namespace content {

namespace {

struct Banner {
  const char* node;  // label name
  const char* text;
  int r, g, b;
};

const Banner kBanners[] = {
    {"label_start", "対局開始", 255, 255, 255},  {"label_oute", "王手", 255, 110, 60},
    {"label_tumi", "詰み", 255, 220, 90},        {"label_timeup", "時間切れ", 255, 255, 255},
    {"label_nomove", "手数切れ", 255, 255, 255}, {"label_resign", "投了", 255, 255, 255},
    {"label_draw", "引き分け", 200, 230, 255},   {"label_win", "勝ち", 255, 200, 40},
    {"label_lose", "負け", 120, 170, 255},
};

struct Play {
  const char* sequence;
  const char* node;
  float duration;
  bool fadeOut;      // a follow-up result keeps its text up to its end
  const char* next;  // follow-up, or null
};

const Play kPlays[] = {
    {"Start", "label_start", 1.6f, true, nullptr},
    {"Oute", "label_oute", 1.2f, true, nullptr},
    {"TumiWin", "label_tumi", 1.4f, true, "WinResult"},
    {"TumiLose", "label_tumi", 1.4f, true, "LoseResult"},
    {"TimeUpLose", "label_timeup", 1.4f, true, "LoseResult"},
    {"NoMoveLose", "label_nomove", 1.4f, true, "LoseResult"},
    {"Lose", "label_resign", 1.6f, true, nullptr},
    {"Draw", "label_draw", 2.0f, true, nullptr},
    {"WinResult", "label_win", 1.8f, false, nullptr},
    {"LoseResult", "label_lose", 1.8f, false, nullptr},
};

std::string num(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

std::string key(float t, const std::string& v, const char* ease = nullptr) {
  std::string k = "{\"t\": " + num(t) + ", \"v\": " + v;
  if (ease) k += std::string(", \"ease\": \"") + ease + "\"";
  return k + "}";
}

std::string timeline(const std::string& node, const char* property,
                     const std::vector<std::string>& keys) {
  std::string t =
      "        {\"node\": \"" + node + "\", \"property\": \"" + property + "\", \"keys\": [";
  for (size_t i = 0; i < keys.size(); ++i) t += (i ? ", " : "") + keys[i];
  return t + "]}";
}

std::string telop() {
  std::string doc =
      "{\n  \"format\": \"syougi-scene\",\n  \"version\": 1,\n  \"root\": {\n"
      "    \"type\": \"Layer\", \"name\": \"telop\", \"size\": [320, 568],\n"
      "    \"children\": [\n"
      "      {\"type\": \"LayerColor\", \"name\": \"band\", \"fill\": [0, 0, 0, 255], \"size\": "
      "[320, 100], "
      "\"position\": [0, 234], \"opacity\": 0, \"visible\": false}";
  for (const Banner& b : kBanners)
    doc += ",\n      {\"type\": \"Label\", \"name\": \"" + std::string(b.node) +
           "\", \"text\": \"" + b.text + "\", \"fontSize\": 96, \"scale\": 0.5, \"color\": [" +
           std::to_string(b.r) + ", " + std::to_string(b.g) + ", " + std::to_string(b.b) +
           "], \"anchor\": [0.5, 0.5], \"position\": [160, 284], \"visible\": false}";
  doc += "\n    ]\n  },\n  \"sequences\": [\n";
  for (size_t p = 0; p < sizeof kPlays / sizeof kPlays[0]; ++p) {
    const Play& play = kPlays[p];
    const float d = play.duration, out = d - 0.3f;
    std::vector<std::string> lines;
    for (const Banner& b : kBanners)
      if (std::string(b.node) != play.node)
        lines.push_back(timeline(b.node, "visible", {key(0, "false")}));
    lines.push_back(timeline("band", "visible", {key(0, "true")}));
    std::vector<std::string> band = {key(0, "0", "easeOut"), key(0.2f, "170")};
    if (play.fadeOut) {
      band.push_back(key(out, "170", "easeIn"));
      band.push_back(key(d, "0"));
    }
    lines.push_back(timeline("band", "opacity", band));
    std::vector<std::string> shown = {key(0, "true")};
    std::vector<std::string> fade = {key(0, "0", "easeOut"), key(0.15f, "255")};
    if (play.fadeOut) {
      shown.push_back(key(d, "false"));
      fade.push_back(key(out, "255", "easeIn"));
      fade.push_back(key(d, "0"));
    }
    lines.push_back(timeline(play.node, "visible", shown));
    lines.push_back(timeline(play.node, "scale", {key(0, "1.2", "backOut"), key(0.35f, "0.5")}));
    lines.push_back(timeline(play.node, "opacity", fade));
    doc += "    {\"name\": \"" + std::string(play.sequence) + "\", \"duration\": " + num(d);
    if (play.next) doc += ", \"next\": \"" + std::string(play.next) + "\"";
    doc += ", \"timelines\": [\n";
    for (size_t i = 0; i < lines.size(); ++i)
      doc += lines[i] + (i + 1 < lines.size() ? ",\n" : "\n");
    doc += std::string("    ]}") + (p + 1 < sizeof kPlays / sizeof kPlays[0] ? ",\n" : "\n");
  }
  return doc + "  ]\n}\n";
}

// The options screen: a title, a row each for music and effects with its switch, and a back
// item. The switches and actions are bound by name on the root, an "OptionLayer".
std::string option2() {
  return R"({
  "format": "syougi-scene",
  "version": 1,
  "root": {
    "type": "Layer", "class": "OptionLayer", "name": "option", "size": [320, 568],
    "children": [
      {"type": "LayerColor", "name": "background", "fill": [58, 38, 22, 255], "size": [320, 568]},
      {"type": "Label", "name": "title", "text": "オプション", "fontSize": 64, "scale": 0.5,
       "anchor": [0.5, 0.5], "position": [160, 470], "color": [255, 236, 200]},
      {"type": "Sprite", "name": "row_bgm", "image": "wood.png", "scale": [0.45, 0.55],
       "position": [160, 360]},
      {"type": "Sprite", "name": "row_effect", "image": "wood.png", "scale": [0.45, 0.55],
       "position": [160, 270]},
      {"type": "Label", "name": "caption_bgm", "text": "BGM", "fontSize": 48, "scale": 0.5,
       "anchor": [0, 0.5], "position": [40, 360]},
      {"type": "Label", "name": "caption_effect", "text": "効果音", "fontSize": 48, "scale": 0.5,
       "anchor": [0, 0.5], "position": [40, 270]},
      {"type": "Menu", "name": "menu", "position": [0, 0], "size": [320, 568], "z": 1,
       "children": [
         {"type": "MenuItemImage", "name": "switch_bgm", "image": "checkbox.png", "scale": 0.6,
          "position": [250, 360], "member": "menu_item_bgm", "selector": "touchButtonBgm"},
         {"type": "MenuItemImage", "name": "switch_effect", "image": "checkbox.png", "scale": 0.6,
          "position": [250, 270], "member": "menu_item_effect", "selector": "touchButtonEffect"},
         {"type": "MenuItemImage", "name": "back", "image": "option_btn_back.png", "scale": 0.5,
          "position": [160, 150], "selector": "touchButtonBack"}
       ]}
    ]
  }
}
)";
}

bool write(const std::string& outDir, const char* name, const std::string& text) {
  std::string path = outDir + "/" + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (out) return true;
  std::fprintf(stderr, "content: cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

bool makeScenes(const std::string& outDir) {
  return write(outDir, "telop.json", telop()) && write(outDir, "option2.json", option2());
}

}  // namespace content
