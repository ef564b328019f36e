/*
 * Turns the JSON text of a scene file into a node tree, an animation manager and bound callbacks.
 * One Builder per read checks the fields it uses while it makes nodes; it keeps the first error
 * and collects names, members and selectors on the way. Timelines are read after the tree because
 * they find their nodes by name. Only when the whole document has passed does the reader create
 * the manager, offer the members, resolve the selectors and start the autoPlay sequence. A failed
 * read returns null, logs the reason and leaves the reader without a manager.
 */
#include "runtime/scenefile/SceneFileReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <map>
#include <vector>

#include <picojson.h>

#include "base/Log.h"
#include "runtime/core/Layer.h"
#include "runtime/files/FileUtils.h"
#include "runtime/render/Label.h"
#include "runtime/render/LayerColor.h"
#include "runtime/render/Sprite.h"
#include "runtime/scenefile/SceneFileHooks.h"
#include "runtime/widgets/Menu.h"
#include "runtime/widgets/MenuItem.h"

namespace rt {

namespace {

using picojson::array;
using picojson::object;
using picojson::value;

// Text limits are compared with std::string::size(), so they count bytes: a name in multi-byte
// characters reaches the limit with fewer than 256 of them.
constexpr size_t kMaxName = 256;
constexpr size_t kMaxText = 4096;
constexpr double kMaxCoordinate = 100000;
constexpr double kMaxScale = 1000;
constexpr double kMaxDuration = 3600;

// Points at the node without retaining it, since the list is used up before the read returns.
// onOwner picks the target: the owner given to the reader, or else the file's root.
struct Binding {
  Node* node;
  std::string name;
  bool onOwner;
};

// Working state of a single read, dropped when the read returns. Its methods signal failure by
// returning false or null after fail() has noted why, and callers pass that straight up, so the
// first bad field ends the read.
struct Builder {
  NodeLoaderLibrary* library = nullptr;
  SceneFileReader* reader = nullptr;
  std::string error;
  int nodes = 0;
  std::map<std::string, Node*> named;
  std::vector<Binding> members, selectors;

  // Keeps the first reason, which is the most exact one. With "type": 5, text() records "type is
  // not a text" and the later "a node has no type" from build() is dropped. It returns false so
  // that a caller can fail in one statement; those that return a pointer add ", nullptr".
  bool fail(const std::string& why) {
    if (error.empty()) error = why;
    return false;
  }

  // --- Typed fields -----------------------------------------------------------------------

  bool number(const value& v, const char* what, double low, double high, double& out) {
    if (!v.is<double>()) return fail(std::string(what) + " is not a number");
    double d = v.get<double>();
    // The finite test is needed besides the range: a NaN compares false with both bounds and would
    // slip through.
    if (!std::isfinite(d) || d < low || d > high)
      return fail(std::string(what) + " is out of range");
    out = d;
    return true;
  }

  // The range is checked before the cast, and callers pass bounds that an int can hold (at most
  // 1e9 either way), so the conversion cannot overflow. 2.0 is taken as 2, while 2.5 is refused.
  bool whole(const value& v, const char* what, double low, double high, int& out) {
    double d = 0;
    if (!number(v, what, low, high, d)) return false;
    if (d != std::floor(d)) return fail(std::string(what) + " is not a whole number");
    out = static_cast<int>(d);
    return true;
  }

  bool text(const value& v, const char* what, size_t limit, std::string& out) {
    if (!v.is<std::string>()) return fail(std::string(what) + " is not a text");
    if (v.get<std::string>().size() > limit) return fail(std::string(what) + " is too long");
    out = v.get<std::string>();
    return true;
  }

  // [a, b, ...] of exactly `n` numbers in [low, high].
  bool numbers(const value& v, const char* what, size_t n, double low, double high, float* out) {
    // The exact count is settled before anything is written, so `out` needs room for just n
    // floats. A bad element further on leaves the earlier ones already written; callers give up on
    // false and don't use them.
    if (!v.is<array>() || v.get<array>().size() != n)
      return fail(std::string(what) + " needs " + std::to_string(n) + " numbers");
    for (size_t i = 0; i < n; ++i) {
      double d = 0;
      if (!number(v.get<array>()[i], what, low, high, d)) return false;
      out[i] = static_cast<float>(d);
    }
    return true;
  }

  // A scale: one number for both axes, or [sx, sy].
  bool scale(const value& v, float* out) {
    if (v.is<double>()) {
      double d = 0;
      if (!number(v, "scale", -kMaxScale, kMaxScale, d)) return false;
      out[0] = out[1] = static_cast<float>(d);
      return true;
    }
    return numbers(v, "scale", 2, -kMaxScale, kMaxScale, out);
  }

  // Null means the key is absent. A key written as JSON null is present and yields a value, which
  // then fails the type check of most fields. The pointer leads into the parsed document and is
  // good as long as that lives.
  static const value* field(const object& o, const char* key) {
    auto it = o.find(key);
    return it == o.end() ? nullptr : &it->second;
  }

  // --- Nodes ------------------------------------------------------------------------------

  // The node of the file's kind, made by a custom class's loader when one is named.
  Node* makeNode(const object& o, const std::string& type, Node* parent) {
    std::string className;
    if (const value* c = field(o, "class")) {
      if (!text(*c, "class", kMaxName, className)) return nullptr;
      // A class is looked up in the library the reader was created with, and an unregistered name
      // fails the whole read instead of falling back to a plain node.
      NodeLoader* loader = library ? library->getNodeLoader(className) : nullptr;
      if (!loader) return fail("no loader for class \"" + className + "\""), nullptr;
      Node* node = loader->createNode(parent, reader);
      if (!node) return fail("the loader of \"" + className + "\" made nothing"), nullptr;
      // Type "Node" accepts whatever the loader made, while "Layer" and "Sprite" need that base
      // class. With another type, such as "Menu" or "Label", a class is refused whatever its
      // loader returns. For a custom sprite the "image" and "frame" fields are not read, so its
      // picture is up to the loader.
      bool fits = type == "Node" || (type == "Layer" && dynamic_cast<Layer*>(node)) ||
                  (type == "Sprite" && dynamic_cast<Sprite*>(node));
      if (!fits) return fail("class \"" + className + "\" is no " + type), nullptr;
      return node;
    }
    if (type == "Node") return Node::create();
    if (type == "Layer") return Layer::create();
    if (type == "LayerColor") {
      float fill[4] = {0, 0, 0, 255};
      if (const value* f = field(o, "fill"))
        if (!numbers(*f, "fill", 4, 0, 255, fill)) return nullptr;
      // The range check above keeps each channel in 0..255, so the casts fit; they cut fractions
      // off, making 127.9 into 127. Without "fill" the layer is opaque black.
      Color4B colour{uint8_t(fill[0]), uint8_t(fill[1]), uint8_t(fill[2]), uint8_t(fill[3])};
      return LayerColor::create(colour);
    }
    if (type == "Sprite" || type == "MenuItemImage") return makePicture(o, type);
    if (type == "Label" || type == "MenuItemLabel") return makeLabel(o, type);
    if (type == "Menu") return Menu::create();
    return fail("unknown node type \"" + type.substr(0, 32) + "\""), nullptr;
  }

  Node* makePicture(const object& o, const std::string& type) {
    std::string image, frame, selected;
    if (const value* v = field(o, "image"))
      if (!text(*v, "image", kMaxName, image)) return nullptr;
    if (const value* v = field(o, "frame"))
      if (!text(*v, "frame", kMaxName, frame)) return nullptr;
    if (const value* v = field(o, "selectedImage"))
      if (!text(*v, "selectedImage", kMaxName, selected)) return nullptr;
    if (type == "MenuItemImage") {
      if (image.empty()) return fail("a menu item image has no \"image\""), nullptr;
      // Without a "selectedImage" the normal picture serves for both states. The callback stays
      // null here, because selectors are resolved only once the whole file has been accepted.
      Node* item = MenuItemImage::create(image, selected.empty() ? image : selected, nullptr);
      if (!item) return fail("missing picture \"" + image + "\" or \"" + selected + "\""), nullptr;
      return item;
    }
    // The two are equal when both are given or both are missing, so this lets through exactly one
    // source.
    if (image.empty() == frame.empty())
      return fail("a sprite needs one of \"image\" and \"frame\""), nullptr;
    Sprite* sprite =
        image.empty() ? Sprite::createWithSpriteFrameName(frame) : Sprite::create(image);
    if (!sprite)
      return fail("missing picture \"" + (image.empty() ? frame : image) + "\""), nullptr;
    return sprite;
  }

  Node* makeLabel(const object& o, const std::string& type) {
    std::string words, font = "rounded-mplus-1c-bold.ttf", align = "left";
    double size = 24;
    float dimensions[2] = {0, 0};
    if (const value* v = field(o, "text"))
      if (!text(*v, "text", kMaxText, words)) return nullptr;
    if (const value* v = field(o, "font"))
      if (!text(*v, "font", kMaxName, font)) return nullptr;
    if (const value* v = field(o, "fontSize"))
      if (!number(*v, "fontSize", 1, 512, size)) return nullptr;
    if (const value* v = field(o, "dimensions"))
      if (!numbers(*v, "dimensions", 2, 0, 8192, dimensions)) return nullptr;
    if (const value* v = field(o, "align"))
      if (!text(*v, "align", 16, align)) return nullptr;
    TextHAlignment h = TextHAlignment::LEFT;
    if (align == "center")
      h = TextHAlignment::CENTER;
    else if (align == "right")
      h = TextHAlignment::RIGHT;
    else if (align != "left")
      return fail("unknown label alignment \"" + align + "\""), nullptr;
    Label* label =
        Label::createWithTTF(words, font, float(size), Size(dimensions[0], dimensions[1]), h);
    if (!label) return fail("cannot make the label \"" + words.substr(0, 32) + "\""), nullptr;
    // The label goes inside the item, and the item is what build() goes on with: name, position,
    // scale and selector from the file apply to it, not to the label.
    if (type == "MenuItemLabel") return MenuItemLabel::create(label, nullptr);
    return label;
  }

  // Position, anchor, scale, rotation, visibility, z-order, tag, colour, size.
  bool place(const object& o, Node* node, int& z) {
    // Scratch space for the widest field, the three numbers of a colour. A field the file leaves
    // out is not touched on the node, so values set by a custom class's loader stay in force.
    float v[3];
    if (const value* f = field(o, "size")) {
      if (!numbers(*f, "size", 2, 0, kMaxCoordinate, v)) return false;
      node->setContentSize(Size(v[0], v[1]));
    }
    if (const value* f = field(o, "position")) {
      if (!numbers(*f, "position", 2, -kMaxCoordinate, kMaxCoordinate, v)) return false;
      node->setPosition(v[0], v[1]);
    }
    if (const value* f = field(o, "anchor")) {
      if (!numbers(*f, "anchor", 2, -100, 100, v)) return false;
      node->setAnchorPoint(Vec2(v[0], v[1]));
    }
    if (const value* f = field(o, "scale")) {
      if (!scale(*f, v)) return false;
      node->setScale(v[0], v[1]);
    }
    if (const value* f = field(o, "rotation")) {
      double d = 0;
      if (!number(*f, "rotation", -36000, 36000, d)) return false;
      node->setRotation(float(d));
    }
    if (const value* f = field(o, "visible")) {
      if (!f->is<bool>()) return fail("visible is not true or false");
      node->setVisible(f->get<bool>());
    }
    if (const value* f = field(o, "opacity")) {
      int opacity = 255;
      if (!whole(*f, "opacity", 0, 255, opacity)) return false;
      node->setOpacity(uint8_t(opacity));
    }
    if (const value* f = field(o, "color")) {
      if (!numbers(*f, "color", 3, 0, 255, v)) return false;
      node->setColor(Color3B(uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2])));
    }
    if (const value* f = field(o, "tag")) {
      int tag = 0;
      if (!whole(*f, "tag", -1e9, 1e9, tag)) return false;
      node->setTag(tag);
    }
    // Starts from the z-order the node already has, so that one set by a custom loader survives
    // when the file gives no "z". The caller passes the result to addChild().
    z = node->getLocalZOrder();
    if (const value* f = field(o, "z"))
      if (!whole(*f, "z", -1e6, 1e6, z)) return false;
    return true;
  }

  // Member and selector names, kept until the whole file has been read.
  bool bindings(const object& o, Node* node) {
    // One target serves both the member and the selector of a node; without "target" both go to
    // the root.
    bool onOwner = false;
    if (const value* f = field(o, "target")) {
      std::string target;
      if (!text(*f, "target", 16, target)) return false;
      if (target != "root" && target != "owner")
        return fail("target \"" + target + "\" is neither root nor owner");
      onOwner = target == "owner";
    }
    if (const value* f = field(o, "member")) {
      std::string name;
      if (!text(*f, "member", kMaxName, name)) return false;
      members.push_back({node, name, onOwner});
    }
    if (const value* f = field(o, "selector")) {
      std::string name;
      if (!text(*f, "selector", kMaxName, name)) return false;
      // Refused here, at reading time, because resolveSelectors() later casts the node to MenuItem
      // without asking again.
      if (!dynamic_cast<MenuItem*>(node))
        return fail("selector \"" + name + "\" on a node that is no menu item");
      selectors.push_back({node, name, onOwner});
    }
    return true;
  }

  // The node and its subtree; auto-released, not yet added to `parent`.
  Node* build(const value& v, Node* parent, int depth, int& z) {
    // Bounds the recursion before anything is made. The root is at depth 0, and each child list
    // adds one. The node count below runs over the whole file, not per branch, and exactly
    // kMaxNodes nodes are still accepted.
    if (depth > SceneFileReader::kMaxDepth) return fail("nodes nested too deeply"), nullptr;
    if (++nodes > SceneFileReader::kMaxNodes) return fail("too many nodes"), nullptr;
    if (!v.is<object>()) return fail("a node is not an object"), nullptr;
    const object& o = v.get<object>();
    std::string type;
    const value* t = field(o, "type");
    if (!t || !text(*t, "type", 32, type)) return fail("a node has no type"), nullptr;
    Node* node = makeNode(o, type, parent);
    if (!node) return nullptr;
    if (const value* f = field(o, "name")) {
      std::string name;
      if (!text(*f, "name", kMaxName, name)) return nullptr;
      // An empty name counts as none, so several nodes may have it. Others must be unique across
      // the tree, since a timeline finds its node by name alone. The node is entered before its
      // children are built, so a descendant can't reuse the name of its ancestor either.
      if (!name.empty()) {
        if (named.count(name)) return fail("two nodes are named \"" + name + "\""), nullptr;
        named[name] = node;
        node->setName(name);
      }
    }
    if (!place(o, node, z) || !bindings(o, node)) return nullptr;

    if (const value* f = field(o, "children")) {
      if (!f->is<array>()) return fail("children is not a list"), nullptr;
      // Asked of the object and not of the type text, so a "Node" whose loader returns a Menu
      // follows the menu rules too.
      const bool isMenu = dynamic_cast<Menu*>(node) != nullptr;
      for (const value& c : f->get<array>()) {
        int childZ = 0;
        Node* child = build(c, node, depth + 1, childZ);
        if (!child) return nullptr;
        // Both must hold or neither: a menu takes menu items alone, and a menu item may sit
        // nowhere else. The root has no parent to run this test, so readNodeGraphFromString()
        // checks it separately.
        if (isMenu != (dynamic_cast<MenuItem*>(child) != nullptr))
          return fail(isMenu ? "a menu holds a node that is no menu item"
                             : "a menu item outside a menu"),
                 nullptr;
        node->addChild(child, childZ);
      }
    }
    // Comes after the child loop because the alignment works on the items the menu holds by then.
    // A "padding" without "align" is range-checked but moves nothing.
    if (auto* menu = dynamic_cast<Menu*>(node)) {
      double padding = Menu::kDefaultPadding;
      if (const value* f = field(o, "padding"))
        if (!number(*f, "padding", -kMaxCoordinate, kMaxCoordinate, padding)) return nullptr;
      if (const value* f = field(o, "align")) {
        std::string align;
        if (!text(*f, "align", 16, align)) return nullptr;
        if (align == "vertical")
          menu->alignItemsVerticallyWithPadding(float(padding));
        else if (align == "horizontal")
          menu->alignItemsHorizontallyWithPadding(float(padding));
        else
          return fail("unknown menu alignment \"" + align + "\""), nullptr;
      }
    }
    return node;
  }

  // --- Timelines --------------------------------------------------------------------------

  bool property(const std::string& name, AnimatedProperty& out, size_t& width) {
    // The width is how many numbers a key of the property carries, and no width is above 3, the
    // room in Keyframe::value. A new property needs a row here and a case in keyValue().
    static const struct {
      const char* name;
      AnimatedProperty property;
      size_t width;
    } known[] = {
        {"position", AnimatedProperty::Position, 2}, {"scale", AnimatedProperty::Scale, 2},
        {"rotation", AnimatedProperty::Rotation, 1}, {"opacity", AnimatedProperty::Opacity, 1},
        {"visible", AnimatedProperty::Visible, 1},   {"color", AnimatedProperty::Color, 3}};
    for (const auto& k : known)
      if (name == k.name) {
        out = k.property;
        width = k.width;
        return true;
      }
    return fail("unknown property \"" + name.substr(0, 32) + "\"");
  }

  bool keyValue(const value& v, AnimatedProperty p, size_t width, float* out) {
    switch (p) {
      case AnimatedProperty::Visible:
        if (!v.is<bool>()) return fail("a visible key is not true or false");
        out[0] = v.get<bool>() ? 1 : 0;
        return true;
      case AnimatedProperty::Scale: return scale(v, out);
      case AnimatedProperty::Opacity:
      case AnimatedProperty::Color: {
        // Opacity and colour share this case and are told apart by width: opacity has 1 and reads
        // a single number, colour has 3 and reads a list.
        if (width == 1) {
          double d = 0;
          if (!number(v, "opacity key", 0, 255, d)) return false;
          out[0] = float(d);
          return true;
        }
        return numbers(v, "color key", 3, 0, 255, out);
      }
      case AnimatedProperty::Rotation: {
        double d = 0;
        if (!number(v, "rotation key", -36000, 36000, d)) return false;
        out[0] = float(d);
        return true;
      }
      case AnimatedProperty::Position:
        return numbers(v, "position key", 2, -kMaxCoordinate, kMaxCoordinate, out);
    }
    return false;
  }

  bool timeline(const value& v, float duration, Timeline& out) {
    if (!v.is<object>()) return fail("a timeline is not an object");
    const object& o = v.get<object>();
    std::string nodeName, propertyName;
    const value* n = field(o, "node");
    const value* p = field(o, "property");
    const value* k = field(o, "keys");
    if (!n || !text(*n, "node", kMaxName, nodeName)) return fail("a timeline names no node");
    // Works only because the tree has been built by now and `named` is full. The pointer stored in
    // the timeline is borrowed until addSequence() hands it to the manager, which retains it.
    auto it = named.find(nodeName);
    if (it == named.end())
      return fail("a timeline moves \"" + nodeName + "\", which no node is named");
    out.node = it->second;
    size_t width = 0;
    if (!p || !text(*p, "property", 32, propertyName)) return fail("a timeline has no property");
    if (!property(propertyName, out.property, width)) return false;
    if (!k || !k->is<array>() || k->get<array>().empty()) return fail("a timeline has no keys");
    if (k->get<array>().size() > size_t(SceneFileReader::kMaxKeys)) return fail("too many keys");
    float last = 0;
    for (const value& key : k->get<array>()) {
      if (!key.is<object>()) return fail("a key is not an object");
      const object& ko = key.get<object>();
      Keyframe frame;
      double time = 0;
      const value* t = field(ko, "t");
      const value* kv = field(ko, "v");
      // The duration was kept as a float: a key written at the very end may lie a rounding
      // above it.
      if (!t || !number(*t, "key time", 0, double(duration) * (1 + 1e-6), time))
        return fail("a key has no time in its sequence");
      // Brings a key that used the tolerance back to the end. A duration of 0.7 is kept as about
      // 0.69999999, so a key at 0.7 lies above it, passes the widened check and is set to the
      // stored duration.
      time = std::min(time, double(duration));
      // Compared as floats, the form in which times are stored, so the kept list is in order even
      // after rounding. Equal times pass; only a step backwards is refused.
      if (float(time) < last) return fail("keys out of time order");
      last = frame.time = float(time);
      if (!kv || !keyValue(*kv, out.property, width, frame.value))
        return fail("a key has no value");
      if (const value* e = field(ko, "ease")) {
        std::string name;
        if (!text(*e, "ease", 32, name)) return false;
        if (!easingNamed(name, frame.easing)) return fail("unknown easing \"" + name + "\"");
      }
      // Visibility is 0 or 1 with nothing in between, so its keys hold until the next one. An
      // "ease" given for such a key must still be a known name, but has no effect.
      if (out.property == AnimatedProperty::Visible) frame.easing = Easing::Instant;
      out.keys.push_back(frame);
    }
    return true;
  }

  bool sequences(const value& v, std::vector<AnimationSequence>& out) {
    if (!v.is<array>()) return fail("sequences is not a list");
    if (v.get<array>().size() > size_t(SceneFileReader::kMaxSequences))
      return fail("too many sequences");
    for (const value& s : v.get<array>()) {
      if (!s.is<object>()) return fail("a sequence is not an object");
      const object& o = s.get<object>();
      AnimationSequence seq;
      double duration = 0;
      const value* n = field(o, "name");
      const value* d = field(o, "duration");
      if (!n || !text(*n, "sequence name", kMaxName, seq.name) || seq.name.empty())
        return fail("a sequence has no name");
      // Names must be unique because follow-ups, autoPlay and the manager pick a sequence by name.
      for (const AnimationSequence& other : out)
        if (other.name == seq.name) return fail("two sequences are named \"" + seq.name + "\"");
      // A sequence takes time: a ring of follow-ups without any would never let a frame end.
      if (!d || !number(*d, "duration", 0.001, kMaxDuration, duration))
        return fail("sequence \"" + seq.name + "\" has no duration above 0");
      seq.duration = float(duration);
      // A missing "next", a null and an empty text all mean that no follow-up starts.
      if (const value* next = field(o, "next"))
        if (!next->is<picojson::null>() && !text(*next, "next", kMaxName, seq.next)) return false;
      if (const value* t = field(o, "timelines")) {
        if (!t->is<array>()) return fail("timelines is not a list");
        if (t->get<array>().size() > size_t(SceneFileReader::kMaxTimelines))
          return fail("too many timelines");
        for (const value& tv : t->get<array>()) {
          Timeline line;
          if (!timeline(tv, seq.duration, line)) return false;
          seq.timelines.push_back(std::move(line));
        }
      }
      out.push_back(std::move(seq));
    }
    // Checked after the whole list is read, so a sequence may continue with one written further
    // down. It may also name itself, which makes a loop.
    for (const AnimationSequence& s : out) {
      if (s.next.empty()) continue;
      bool found = false;
      for (const AnimationSequence& other : out) found = found || other.name == s.next;
      if (!found)
        return fail("sequence \"" + s.name + "\" continues with \"" + s.next +
                    "\", which is not there");
    }
    return true;
  }
};

// A read without an owner is fine: the dynamic_cast of a null target gives null, and a member
// aimed at the owner is then logged as unbound. Neither this nor a refusal by the assigner fails
// the read.
void offerMembers(const std::vector<Binding>& members, Node* root, Ref* owner,
                  const std::string& label) {
  for (const Binding& b : members) {
    Ref* target = b.onOwner ? owner : root;
    auto* assigner = dynamic_cast<SceneFileMemberAssigner*>(target);
    if (!assigner || !assigner->onAssignMember(target, b.name, b.node))
      LogLine("scene file %s: member \"%s\" is not bound", label.c_str(), b.name.c_str());
  }
}

// An item whose selector finds no resolver, or gets an empty callback, keeps the null one it was
// made with by makePicture() or makeLabel(), and the read goes on after a log line.
void resolveSelectors(const std::vector<Binding>& selectors, Node* root, Ref* owner,
                      const std::string& label) {
  for (const Binding& b : selectors) {
    Ref* target = b.onOwner ? owner : root;
    auto* resolver = dynamic_cast<SceneFileSelectorResolver*>(target);
    MenuItem::Callback callback;
    if (resolver) callback = resolver->onResolveMenuSelector(target, b.name);
    if (callback)
      static_cast<MenuItem*>(b.node)->setCallback(std::move(callback));
    else
      LogLine("scene file %s: selector \"%s\" is not resolved", label.c_str(), b.name.c_str());
  }
}

}  // namespace

// Without a library of its own the reader uses the shared one. It retains either, so the loaders
// stay reachable even if destroyInstance() is called while the reader lives.
SceneFileReader* SceneFileReader::create(NodeLoaderLibrary* library) {
  auto* reader = new SceneFileReader();
  reader->library_ = library ? library : NodeLoaderLibrary::getInstance();
  reader->library_->retain();
  reader->autorelease();
  return reader;
}

SceneFileReader::~SceneFileReader() {
  if (manager_) manager_->release();
  if (library_) library_->release();
}

Node* SceneFileReader::readNodeGraphFromFile(const std::string& file, Ref* owner) {
  std::string name = file;
  // Looks for a dot from the last slash on, so dots in folder names don't count: "ui.v2/menu"
  // becomes "ui.v2/menu.json", while "ui/menu.json" stays as it is.
  if (name.find('.', name.find_last_of('/') == std::string::npos ? 0 : name.find_last_of('/')) ==
      std::string::npos)
    name += ".json";
  FileUtils* files = FileUtils::getInstance();
  if (files->findFile(name).empty()) {
    error_ = "no such file";
    LogLine("scene file %s: no such file", name.c_str());
    // This path never gets to readNodeGraphFromString(), so the manager of an earlier read has to
    // be dropped here as well.
    if (manager_) manager_->release();
    manager_ = nullptr;
    return nullptr;
  }
  return readNodeGraphFromString(files->getStringFromFile(name), owner, name);
}

Node* SceneFileReader::readNodeGraphFromString(const std::string& json, Ref* owner,
                                               const std::string& label) {
  // Results of the previous read go first. Whoever still needs the old manager must have retained
  // it.
  if (manager_) manager_->release();
  manager_ = nullptr;
  error_.clear();
  Builder builder;
  builder.library = library_;
  builder.reader = this;
  Node* root = nullptr;
  std::vector<AnimationSequence> sequences;
  std::string autoPlay;

  value document;
  if (json.empty()) {
    builder.fail("the file is empty");
  } else if (json.size() > kMaxBytes) {
    builder.fail("the file is larger than " + std::to_string(kMaxBytes) + " bytes");
  } else {
    std::string parseError;
    try {
      // The parser throws on numbers it cannot hold (1e999) instead of reporting them.
      picojson::parse(document, json.begin(), json.end(), &parseError);
    } catch (const std::exception& e) {
      parseError = std::string("unreadable number or text (") + e.what() + ")";
    }
    // Reached after a parser error and after a caught exception alike; the text is cut because it
    // may quote the input.
    if (!parseError.empty()) builder.fail("malformed JSON: " + parseError.substr(0, 200));
  }

  if (builder.error.empty()) {
    const value* format =
        document.is<object>() ? Builder::field(document.get<object>(), "format") : nullptr;
    if (!format || !format->is<std::string>() || format->get<std::string>() != "syougi-scene") {
      builder.fail("the document is no scene file");
    } else {
      const object& top = document.get<object>();
      const value* version = Builder::field(top, "version");
      const value* rootValue = Builder::field(top, "root");
      int v = 0;
      // A version of the wrong type keeps the more exact message from whole(), whereas a 2 passes
      // the range and gets the one below.
      if (!version || !builder.whole(*version, "version", 0, 1e6, v) || v != 1) {
        builder.fail("only version 1 is read");
      } else if (!rootValue) {
        builder.fail("the file has no root");
      } else {
        int z = 0;
        root = builder.build(*rootValue, nullptr, 0, z);
        // The root's counterpart to the menu check in build(), which compares children with their
        // parent.
        if (root && dynamic_cast<MenuItem*>(root)) {
          builder.fail("a menu item outside a menu");
          root = nullptr;
        }
        if (root) {
          if (const value* s = Builder::field(top, "sequences"))
            if (!builder.sequences(*s, sequences)) root = nullptr;
        }
        if (root) {
          if (const value* a = Builder::field(top, "autoPlay")) {
            bool present = builder.text(*a, "autoPlay", kMaxName, autoPlay);
            bool found = false;
            // An empty autoPlay is refused too, as no sequence has an empty name. After a
            // successful read, an empty string therefore means that the file had no such field.
            for (const AnimationSequence& s : sequences) found = found || s.name == autoPlay;
            if (!present || !found) {
              builder.fail("autoPlay names no sequence");
              root = nullptr;
            }
          }
        }
      }
    }
  }
  if (!root) {
    error_ = builder.error;
    LogLine("scene file %s: %s", label.c_str(), error_.c_str());
    return nullptr;  // every node made is auto-released and goes with the pool
  }

  // Made only after the whole file was accepted, so a failed read leaves no manager behind. The
  // extra retain is the reader's own reference, released by the next read or the destructor.
  manager_ = AnimationManager::create();
  manager_->retain();
  manager_->setRootNode(root);
  for (AnimationSequence& s : sequences) manager_->addSequence(std::move(s));
  // Members come before selectors, so a root or owner already has its nodes when it is asked for
  // callbacks. autoPlay starts last, once both are done.
  offerMembers(builder.members, root, owner, label);
  resolveSelectors(builder.selectors, root, owner, label);
  if (!autoPlay.empty()) manager_->runAnimationsForSequenceNamed(autoPlay);
  return root;
}

}  // namespace rt
