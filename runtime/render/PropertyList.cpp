/*
 * Turns the bytes of an XML property list into a tree of PlistValue nodes, and splits
 * brace-wrapped geometry strings into floats. PropertyList::parse bounds the size, lets tinyxml2
 * build a document, steps inside a plist wrapper if there is one and hands the single top value to
 * Reader. Reader recurses through arrays and dictionaries, writing straight into the caller's
 * tree. A fault returns false up through the recursion, and parse then wipes what was built so
 * far.
 */
#include "runtime/render/PropertyList.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <tinyxml2.h>

namespace rt {

const PlistValue* PlistValue::find(const std::string& key) const {
  if (kind != Kind::Dict) return nullptr;
  // A linear scan in document order: when a key occurs twice, the first entry wins.
  for (const auto& entry : entries)
    if (entry.key == key) return &entry.value;
  return nullptr;
}

namespace {

using tinyxml2::XMLElement;

struct Reader {
  std::string error;

  // Keeps the first reason given and returns false, so a caller can fail and return in one
  // statement.
  bool fail(const std::string& why) {
    if (error.empty()) error = why;
    return false;
  }

  static std::string textOf(const XMLElement* element) {
    // GetText gives null for an element without text, so an empty string element reads as "".
    const char* text = element->GetText();
    return text ? text : "";
  }

  static std::string trimmed(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return "";
    size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
  }

  bool readInteger(const std::string& raw, long long& out) {
    std::string text = trimmed(raw);
    if (text.empty()) return fail("empty integer");
    // strtoll reports overflow only through errno and never resets it, so a stale value must be
    // cleared first. The end check refuses leftovers: "12.5" stops at the point and fails.
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end != text.c_str() + text.size())
      return fail("bad integer \"" + text + "\"");
    out = value;
    return true;
  }

  bool readReal(const std::string& raw, double& out) {
    std::string text = trimmed(raw);
    if (text.empty()) return fail("empty real");
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // Overflow comes back from strtod as infinity, and it also accepts "nan" and "inf"; the finite
    // check refuses them all.
    if (end != text.c_str() + text.size() || !std::isfinite(value))
      return fail("bad real \"" + text + "\"");
    out = value;
    return true;
  }

  bool read(const XMLElement* element, PlistValue& out, int depth) {
    // Bounds the recursion and so the stack: the top value has depth 0, so depth 32 is still read
    // and 33 is refused.
    if (depth > PropertyList::kMaxDepth) return fail("nested too deeply");
    const char* name = element->Name();
    if (!std::strcmp(name, "string")) {
      out.kind = PlistValue::Kind::String;
      out.text = textOf(element);
    } else if (!std::strcmp(name, "integer")) {
      out.kind = PlistValue::Kind::Integer;
      if (!readInteger(textOf(element), out.integer)) return false;
      out.real = double(out.integer);
    } else if (!std::strcmp(name, "real")) {
      out.kind = PlistValue::Kind::Real;
      if (!readReal(textOf(element), out.real)) return false;
    } else if (!std::strcmp(name, "true") || !std::strcmp(name, "false")) {
      out.kind = PlistValue::Kind::Boolean;
      out.boolean = name[0] == 't';
    } else if (!std::strcmp(name, "date")) {
      out.kind = PlistValue::Kind::Date;
      out.text = trimmed(textOf(element));
    } else if (!std::strcmp(name, "data")) {
      out.kind = PlistValue::Kind::Data;
      out.text = trimmed(textOf(element));
    } else if (!std::strcmp(name, "array")) {
      out.kind = PlistValue::Kind::Array;
      for (const XMLElement* child = element->FirstChildElement(); child;
           child = child->NextSiblingElement()) {
        // The child is filled in place. The reference stays valid because the recursion grows only
        // the child's own vectors, not this one.
        out.items.emplace_back();
        if (!read(child, out.items.back(), depth + 1)) return false;
      }
    } else if (!std::strcmp(name, "dict")) {
      out.kind = PlistValue::Kind::Dict;
      // Keys and values are siblings in turn. Each pass takes a key and the element after it, then
      // moves the cursor onto the value so that the loop's step lands on the next key. Duplicate
      // keys are all kept.
      for (const XMLElement* key = element->FirstChildElement(); key;
           key = key->NextSiblingElement()) {
        if (std::strcmp(key->Name(), "key") != 0) return fail("dictionary entry without a key");
        const XMLElement* value = key->NextSiblingElement();
        if (!value) return fail("key \"" + textOf(key) + "\" without a value");
        out.entries.push_back(PlistEntry{textOf(key), PlistValue()});
        if (!read(value, out.entries.back().value, depth + 1)) return false;
        key = value;
      }
    } else {
      return fail(std::string("unknown element <") + name + ">");
    }
    return true;
  }
};

}  // namespace

bool PropertyList::parse(const char* data, size_t size, PlistValue& out, std::string* error) {
  // Cleared first, so a reused value does not keep old items or entries.
  out = PlistValue();
  auto refuse = [&](const std::string& why) {
    out = PlistValue();
    if (error) *error = why;
    return false;
  };
  if (!data || size == 0) return refuse("empty document");
  if (size > kMaxBytes) return refuse("document too large");

  tinyxml2::XMLDocument document;
  if (document.Parse(data, size) != tinyxml2::XML_SUCCESS)
    return refuse(std::string("not well-formed XML: ") + document.ErrorStr());
  const XMLElement* root = document.RootElement();
  if (!root) return refuse("no root element");
  // The wrapper is optional: a document whose root is itself a dict or array is read as that
  // value.
  const XMLElement* top = root;
  if (!std::strcmp(root->Name(), "plist")) {
    top = root->FirstChildElement();
    if (!top) return refuse("empty plist");
    if (top->NextSiblingElement()) return refuse("more than one top value");
  }
  Reader reader;
  if (!reader.read(top, out, 0)) return refuse(reader.error);
  return true;
}

namespace {

// Reads "{a,b}" starting at text[pos]; leaves pos after the closing brace.
bool readPair(const std::string& text, size_t& pos, float& a, float& b) {
  auto skip = [&] {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  };
  auto number = [&](float& value) {
    skip();
    if (pos >= text.size()) return false;
    const char* start = text.c_str() + pos;
    char* end = nullptr;
    double parsed = std::strtod(start, &end);
    // No digits, a non-finite number or a magnitude above 1e7 is refused before the narrowing to
    // float.
    if (end == start || !std::isfinite(parsed) || std::fabs(parsed) > 1e7) return false;
    value = float(parsed);
    pos += size_t(end - start);
    skip();
    return true;
  };
  skip();
  if (pos >= text.size() || text[pos] != '{') return false;
  ++pos;
  if (!number(a)) return false;
  if (pos >= text.size() || text[pos] != ',') return false;
  ++pos;
  if (!number(b)) return false;
  if (pos >= text.size() || text[pos] != '}') return false;
  ++pos;
  skip();
  return true;
}

}  // namespace

bool parsePlistPoint(const std::string& text, float& x, float& y) {
  size_t pos = 0;
  float a, b;
  // Parsed into locals, so x and y stay untouched on failure. Text left after the closing brace is
  // a failure too.
  if (!readPair(text, pos, a, b) || pos != text.size()) return false;
  x = a;
  y = b;
  return true;
}

bool parsePlistRect(const std::string& text, float& x, float& y, float& w, float& h) {
  size_t pos = 0;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  if (pos >= text.size() || text[pos] != '{') return false;
  ++pos;
  float a, b, c, d;
  // For "{{1,2},{3,4}}" the outer brace is already consumed; this reads 1 and 2 and stops at the
  // middle comma, and the second call reads 3 and 4 and stops at the last brace. readPair also
  // skips blanks after its own brace, so none need skipping here.
  if (!readPair(text, pos, a, b)) return false;
  if (pos >= text.size() || text[pos] != ',') return false;
  ++pos;
  if (!readPair(text, pos, c, d)) return false;
  if (pos >= text.size() || text[pos] != '}') return false;
  ++pos;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  if (pos != text.size()) return false;
  x = a;
  y = b;
  w = c;
  h = d;
  return true;
}

}  // namespace rt
