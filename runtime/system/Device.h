#pragma once
// What the game asks of the machine it runs on: the user's language.
#include <string>

namespace rt {

enum class Language {
  English,
  Japanese,
  Chinese,
  Korean,
  French,
  German,
  Spanish,
  Italian,
  Russian,
  Portuguese,
  Other,
};

// The two-letter language code of a locale name such as "ja_JP.UTF-8", "ja-JP", "en" or
// "zh_TW@euro"; "" for the neutral "C" / "POSIX" locales and for names without letters.
std::string languageCodeOfLocale(const std::string& locale);
Language languageOfCode(const std::string& code);

// The language the user reads: the POSIX locale variables (LANGUAGE's first entry, then
// LC_ALL, LC_MESSAGES, LANG), then SDL's preferred locales; English when nothing says.
std::string getDeviceLanguageCode();
Language getDeviceLanguage();

}  // namespace rt
