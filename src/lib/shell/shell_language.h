#pragma once
// The language the page shows, which the shell's own pieces follow: the page's alert, confirm and prompt boxes,
// the message and save dialogs' own texts, the text fields' edit menu, the toolkit's own texts and the date picker's month and day names. The page tells
// it at load and at every switch; until then the texts are Turkish, the app's own language.

#include <webkit2/webkit2.h>

#include <string>
#include <string_view>

#include "common/result.h"

namespace velora_crm_lib {

// The shell's own texts, as the page translated them.
struct shell_texts {
  std::string ok = "Tamam";
  std::string cancel = "İptal";
  std::string cut = "Kes";
  std::string copy = "Kopyala";
  std::string paste = "Yapıştır";
  std::string paste_as_plain_text = "Düz metin olarak yapıştır";
  std::string delete_text = "Sil";
  std::string select_all = "Tümünü seç";
  std::string save = "Kaydet";  // the save dialog's title and button
  std::string print = "Yazdır";  // the print dialog's title and button
};

const shell_texts& current_shell_texts();

// Takes the page's language ("tr" or "en") and its texts. Besides the texts the shell draws itself, the
// toolkit's messages and dates (LC_MESSAGES, LC_TIME) and the web engine's preferred language follow it: the
// desktop's own locale where it already speaks that language, else the language's standard one where the
// system has it. The date picker reads its month and day names once, when the first one opens.
status set_shell_language(std::string_view lang, shell_texts texts, WebKitWebContext* context);

// The locale name a category takes for the language, given the desktop's own name for it.
std::string locale_for_language(std::string_view lang, std::string_view desktop_locale);

}  // namespace velora_crm_lib
