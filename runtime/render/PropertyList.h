#pragma once
// A reader of XML property lists (the "koma.plist" sprite-frame list and the like). Every byte
// is treated as hostile: the document size and the nesting depth are bounded, numbers must be
// finite and whole where integers are asked for, and any fault gives false with a reason,
// never a partly filled tree.
#include <cstddef>
#include <string>
#include <vector>

namespace rt {

struct PlistEntry;

struct PlistValue {
  enum class Kind { String, Integer, Real, Boolean, Date, Data, Array, Dict };

  Kind kind = Kind::String;
  std::string text;                 // String, Date and Data (Data as its base64 text)
  long long integer = 0;            // Integer
  double real = 0;                  // Real (and Integer, widened)
  bool boolean = false;             // Boolean
  std::vector<PlistValue> items;    // Array
  std::vector<PlistEntry> entries;  // Dict, in document order

  // The value under `key` of a dictionary, or null (also for a value that is no dictionary).
  const PlistValue* find(const std::string& key) const;
  bool isDict() const { return kind == Kind::Dict; }
  bool isNumber() const { return kind == Kind::Integer || kind == Kind::Real; }
};

struct PlistEntry {
  std::string key;
  PlistValue value;
};

class PropertyList {
 public:
  static constexpr size_t kMaxBytes = 4 * 1024 * 1024;
  static constexpr int kMaxDepth = 32;

  // Parses the document's single top value into `out`. On failure `out` is left empty and
  // `error` (when given) says why.
  static bool parse(const char* data, size_t size, PlistValue& out, std::string* error = nullptr);
};

// The geometry strings of sprite-frame lists: "{x,y}" and "{{x,y},{w,h}}". False for anything
// that is not exactly that shape with finite numbers.
bool parsePlistPoint(const std::string& text, float& x, float& y);
bool parsePlistRect(const std::string& text, float& x, float& y, float& w, float& h);

}  // namespace rt
