#pragma once
// UTF-8 as typed text needs it: names are counted and cut by characters (code points), never
// by bytes, since a Japanese name's characters take three bytes each.
#include <string>
#include <vector>

namespace rt {

// The characters of `text`, each as its own UTF-8 bytes. Returns false (and an empty list)
// when `text` is not well-formed UTF-8: overlong forms, surrogates and values past U+10FFFF
// are refused, as is a sequence cut short.
bool SplitUtf8(const std::string& text, std::vector<std::string>& characters);
// The number of characters, or -1 when `text` is not well-formed.
int CountUtf8Characters(const std::string& text);
// `text` without its last character (unchanged when empty).
std::string DropLastUtf8Character(const std::string& text);
// The code point of one character as SplitUtf8 gives it.
char32_t DecodeUtf8Character(const std::string& character);

}  // namespace rt
