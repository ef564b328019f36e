/*
 * Works on UTF-8 text by code point. Splitting and decoding go through one strict reader of a
 * single sequence, and counting is the size of a split. Dropping the last character goes its own
 * way: it looks only at byte patterns from the end and does not check that the text is well
 * formed.
 */
#include "runtime/widgets/Utf8.h"

namespace rt {

namespace {

// Decodes one character at `at`; returns its length in bytes, or 0 when it is malformed.
size_t decodeAt(const std::string& text, size_t at, char32_t& codePoint) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(at);
  size_t length;
  char32_t value, minimum;
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  } else {
    return 0;
  }
  // Must come before the loop, which would otherwise read past the end of a sequence cut short.
  if (at + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    unsigned char next = byte(at + i);
    if ((next & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: E3 81 82 gives 0x3, then 0xC1, then 0x3042.
    value = (value << 6) | (next & 0x3F);
  }
  // The bytes C0 80 decode to 0, below the minimum of 0x80 for two bytes.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  codePoint = value;
  return length;
}

}  // namespace

bool SplitUtf8(const std::string& text, std::vector<std::string>& characters) {
  characters.clear();
  for (size_t at = 0; at < text.size();) {
    char32_t codePoint;
    size_t length = decodeAt(text, at, codePoint);
    if (length == 0) {
      characters.clear();
      return false;
    }
    characters.push_back(text.substr(at, length));
    at += length;
  }
  return true;
}

int CountUtf8Characters(const std::string& text) {
  std::vector<std::string> characters;
  return SplitUtf8(text, characters) ? int(characters.size()) : -1;
}

std::string DropLastUtf8Character(const std::string& text) {
  size_t end = text.size();
  if (end == 0) return text;
  // Back over continuation bytes to the lead byte of the last character.
  size_t at = end - 1;
  while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  return text.substr(0, at);
}

char32_t DecodeUtf8Character(const std::string& character) {
  char32_t codePoint = 0;
  // Bytes after the first character are ignored.
  if (character.empty() || decodeAt(character, 0, codePoint) == 0) return 0xFFFD;
  return codePoint;
}

}  // namespace rt
