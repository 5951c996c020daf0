#include "lib/shell/shell_language.h"

#include <clocale>
#include <utility>

namespace velora_crm_lib {

namespace {

shell_texts& texts_in_use() {
  static shell_texts texts;
  return texts;
}

// The desktop's locale for a category as the toolkit's start set it, kept before the first change.
const std::string& desktop_locale(int category) {
  static const std::string messages = std::setlocale(LC_MESSAGES, nullptr);
  static const std::string time = std::setlocale(LC_TIME, nullptr);
  return category == LC_MESSAGES ? messages : time;
}

void follow_in_locale(int category, std::string_view lang) {
  const std::string& desktop = desktop_locale(category);
  const std::string wanted = locale_for_language(lang, desktop);
  if (std::setlocale(category, wanted.c_str()) == nullptr) std::setlocale(category, desktop.c_str());
}

}  // namespace

const shell_texts& current_shell_texts() { return texts_in_use(); }

std::string locale_for_language(std::string_view lang, std::string_view desktop_locale) {
  // "tr_TR.UTF-8" speaks "tr"; "C", "POSIX" and "trx" speak no language of their own.
  const bool speaks = desktop_locale.size() >= lang.size() && desktop_locale.substr(0, lang.size()) == lang &&
                      (desktop_locale.size() == lang.size() || desktop_locale[lang.size()] == '_' ||
                       desktop_locale[lang.size()] == '.' || desktop_locale[lang.size()] == '@');
  if (speaks) return std::string(desktop_locale);
  // "C" is the toolkit's English, and it makes gettext ignore LANGUAGE, which may still name the desktop's
  // language.
  if (lang == "en") return "C";
  return "tr_TR.UTF-8";
}

status set_shell_language(std::string_view lang, shell_texts texts, WebKitWebContext* context) {
  if (lang != "tr" && lang != "en") return make_error("unknown language: " + std::string(lang));
  texts_in_use() = std::move(texts);
  follow_in_locale(LC_MESSAGES, lang);
  follow_in_locale(LC_TIME, lang);
  if (context != nullptr) {
    const char* languages[] = {lang == "en" ? "en-US" : "tr-TR", nullptr};
    webkit_web_context_set_preferred_languages(context, languages);
  }
  return ok_status();
}

}  // namespace velora_crm_lib
