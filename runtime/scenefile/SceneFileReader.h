#pragma once
// Reads the game's animated scene files: a JSON document of our own that describes a node tree
// and the named timelines that move it.
//
//   { "format": "syougi-scene", "version": 1,
//     "root": NODE,
//     "sequences": [ { "name": "Start", "duration": 1.5, "next": "StartEnd",
//                      "timelines": [ { "node": "banner", "property": "scale",
//                                       "keys": [ { "t": 0, "v": 0, "ease": "backOut" },
//                                                 { "t": 0.4, "v": 1 } ] } ] } ],
//     "autoPlay": "Start" }
//
//   NODE: { "type": "Node" | "Layer" | "LayerColor" | "Sprite" | "Label" | "Menu" |
//                   "MenuItemImage" | "MenuItemLabel",
//           "class": custom class made by the loader library's loader of that name,
//           "name", "position": [x, y], "anchor": [x, y], "scale": s | [sx, sy], "rotation",
//           "visible", "z", "tag", "opacity", "color": [r, g, b], "size": [w, h],
//           "member": name bound on the target, "selector": menu item's action on the target,
//           "target": "root" (the default) or "owner" for both,
//           Sprite / MenuItemImage: "image" or "frame", "selectedImage";
//           Label / MenuItemLabel: "text", "font", "fontSize", "dimensions", "align";
//           LayerColor: "fill": [r, g, b, a]; Menu: "align": "vertical" | "horizontal",
//           "padding"; "children": [NODE, ...] }
//
// Timeline properties: "position", "scale", "rotation", "opacity", "visible", "color"; keys in
// time order within the sequence, easing from each key to the next.
//
// Every byte is hostile: the size, the nesting, the number of nodes, keys and sequences are
// bounded; numbers must be finite and in range (the JSON parser's own exceptions, such as the
// one for 1e999, are caught); unknown types, classes, properties, easings, pictures, node
// names and follow-ups refuse the file. A refused file gives null with one log line and binds
// nothing: members and selectors are offered to their targets only once the whole file read.
#include <string>

#include "runtime/core/Node.h"
#include "runtime/scenefile/AnimationManager.h"
#include "runtime/scenefile/NodeLoader.h"

namespace rt {

class SceneFileReader : public Ref {
 public:
  static constexpr size_t kMaxBytes = 1 << 20;
  static constexpr int kMaxDepth = 32;
  static constexpr int kMaxNodes = 4096;
  static constexpr int kMaxSequences = 256;
  static constexpr int kMaxTimelines = 1024;  // per sequence
  static constexpr int kMaxKeys = 1024;       // per timeline

  // Reads custom classes through `library` (the shared one when null).
  static SceneFileReader* create(NodeLoaderLibrary* library = nullptr);
  ~SceneFileReader() override;

  // The root of the file's tree (auto-released), or null. A file name without an extension
  // is looked up as "NAME.json".
  Node* readNodeGraphFromFile(const std::string& file, Ref* owner = nullptr);
  Node* readNodeGraphFromString(const std::string& json, Ref* owner = nullptr,
                                const std::string& label = "(in memory)");

  // The timelines of the last file read; retained by the reader until the next read.
  AnimationManager* getAnimationManager() const { return manager_; }
  // Why the last read failed.
  const std::string& getError() const { return error_; }

 private:
  SceneFileReader() = default;
  NodeLoaderLibrary* library_ = nullptr;
  AnimationManager* manager_ = nullptr;
  std::string error_;
};

}  // namespace rt
