#include "runtime/system/Device.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>

namespace rt {

std::string languageCodeOfLocale(const std::string& locale) {
  std::string code;
  for (char ch : locale) {
    if (!std::isalpha(static_cast<unsigned char>(ch))) break;
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  }
  if (code == "c" || code == "posix") return {};
  return code;
}

Language languageOfCode(const std::string& code) {
  struct Entry {
    const char* code;
    Language language;
  };
  static const Entry table[] = {
      {"en", Language::English},    {"ja", Language::Japanese}, {"zh", Language::Chinese},
      {"ko", Language::Korean},     {"fr", Language::French},   {"de", Language::German},
      {"es", Language::Spanish},    {"it", Language::Italian},  {"ru", Language::Russian},
      {"pt", Language::Portuguese},
  };
  for (const auto& e : table)
    if (code == e.code) return e.language;
  return code.empty() ? Language::English : Language::Other;
}

namespace {
// The language the POSIX locale variables name; "" for the neutral locale. `anySet` tells
// whether the environment said anything at all.
std::string environmentLanguage(bool& anySet) {
  // The neutral locale switches LANGUAGE off in gettext, so the same is done here.
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    if (v && *v) {
      locale = v;
      anySet = true;
      break;
    }
  }
  if (const char* list = std::getenv("LANGUAGE");
      list && *list && !locale.empty() && !languageCodeOfLocale(locale).empty()) {
    std::string first(list);
    first = first.substr(0, first.find(':'));
    if (!languageCodeOfLocale(first).empty()) return languageCodeOfLocale(first);
  }
  return languageCodeOfLocale(locale);
}
}  // namespace

std::string getDeviceLanguageCode() {
  bool anySet = false;
  std::string code = environmentLanguage(anySet);
  if (!code.empty()) return code;
  if (!anySet) {
    // SDL knows the desktop's setting where the environment is silent (other systems).
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
      if (locales[0].language) code = languageCodeOfLocale(locales[0].language);
      SDL_free(locales);
    }
  }
  return code.empty() ? "en" : code;
}

Language getDeviceLanguage() { return languageOfCode(getDeviceLanguageCode()); }

}  // namespace rt
