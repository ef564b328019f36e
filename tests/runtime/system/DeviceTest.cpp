/*
 * Checks how a locale name is turned into a language code and the code into a language, first from
 * plain strings and then through the process environment. Each block of the environment test holds
 * a guard object that clears the four locale variables and puts them back when the block ends, so
 * the machine's own locale cannot change the result. Within a block the variables pile up, so the
 * order of the set calls shows which one outranks which.
 */
#include "runtime/system/Device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace {

// Territory, charset and modifier are cut off and case is ignored, so "zh_TW@euro" gives "zh". A
// neutral or empty name gives an empty code, which means English, while a code without a language
// of its own, such as "fi", gives Other.
TEST(DeviceLanguage, LocaleNamesGiveTheirLanguage) {
  struct Case {
    const char* locale;
    const char* code;
    rt::Language language;
  } cases[] = {
      {"ja_JP.UTF-8", "ja", rt::Language::Japanese},
      {"ja-JP", "ja", rt::Language::Japanese},
      {"JA", "ja", rt::Language::Japanese},
      {"en_US", "en", rt::Language::English},
      {"zh_TW@euro", "zh", rt::Language::Chinese},
      {"pt_BR.UTF-8", "pt", rt::Language::Portuguese},
      {"fi_FI", "fi", rt::Language::Other},
      {"C", "", rt::Language::English},
      {"POSIX", "", rt::Language::English},
      {"C.UTF-8", "", rt::Language::English},
      {"", "", rt::Language::English},
      {".UTF-8", "", rt::Language::English},
  };
  for (const auto& c : cases) {
    std::string code = rt::languageCodeOfLocale(c.locale);
    EXPECT_EQ(code, c.code) << c.locale;
    EXPECT_EQ(rt::languageOfCode(code), c.language) << c.locale;
  }
}

// Sets the locale variables for one test and puts the old values back.
class LocaleEnvironment {
 public:
  LocaleEnvironment() {
    // An absent variable is stored as nullopt, which keeps it distinct from one that is set but
    // empty.
    for (const char* n : kNames)
      if (const char* v = std::getenv(n))
        saved_[n] = v;
      else
        saved_[n] = std::nullopt;
    for (const char* n : kNames) ::unsetenv(n);
  }
  ~LocaleEnvironment() {
    for (auto& [n, v] : saved_)
      if (v)
        ::setenv(n.c_str(), v->c_str(), 1);
      else
        ::unsetenv(n.c_str());
  }
  void set(const char* name, const char* value) { ::setenv(name, value, 1); }

 private:
  static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(DeviceLanguage, EnvironmentPrecedence) {
  {
    LocaleEnvironment env;
    env.set("LANG", "ja_JP.UTF-8");
    EXPECT_EQ(rt::getDeviceLanguage(), rt::Language::Japanese);
    env.set("LC_MESSAGES", "fr_FR.UTF-8");
    EXPECT_EQ(rt::getDeviceLanguageCode(), "fr");
    env.set("LC_ALL", "de_DE.UTF-8");
    EXPECT_EQ(rt::getDeviceLanguageCode(), "de");
    env.set("LANGUAGE", "ja:en");  // the user's list of preferences outranks the locale
    EXPECT_EQ(rt::getDeviceLanguage(), rt::Language::Japanese);
    env.set("LC_ALL", "C");  // but not in the neutral locale
    EXPECT_NE(rt::getDeviceLanguageCode(), "ja");
  }
  {
    LocaleEnvironment env;
    env.set("LANG", "en_GB.UTF-8");
    EXPECT_EQ(rt::getDeviceLanguage(), rt::Language::English);
  }
}

}  // namespace
