// Window main's background style sheet under a desktop locale that writes a decimal comma.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

#include "lib/shell/main_window.h"

using velora_crm_lib::window_background_css;
using velora_crm_lib::config::rgba_color;

namespace {

// Sets LC_NUMERIC for one test and puts the earlier one back.
class numeric_locale {
 public:
  explicit numeric_locale(const char* name) : earlier_(std::setlocale(LC_NUMERIC, nullptr)) {
    ok_ = std::setlocale(LC_NUMERIC, name) != nullptr;
  }
  ~numeric_locale() { std::setlocale(LC_NUMERIC, earlier_.c_str()); }
  numeric_locale(const numeric_locale&) = delete;
  numeric_locale& operator=(const numeric_locale&) = delete;
  bool ok() const { return ok_; }

 private:
  std::string earlier_;
  bool ok_ = false;
};

TEST(WindowBackground, CssKeepsAFullStopUnderACommaLocale) {
  numeric_locale turkish("tr_TR.UTF-8");
  ASSERT_TRUE(turkish.ok()) << "tr_TR.UTF-8 is not generated (scripts/setup.sh makes it)";
  char printed[16];
  std::snprintf(printed, sizeof printed, "%.3f", 1.0);
  ASSERT_STREQ(printed, "1,000") << "the locale should write a decimal comma";

  struct css_case {
    rgba_color color;
    const char* css;
  };
  const css_case cases[] = {
      {{15, 16, 18, 255}, "window { background-color: rgba(15,16,18,1.000); }"},
      {{0, 0, 0, 128}, "window { background-color: rgba(0,0,0,0.502); }"},
      {{255, 255, 255, 0}, "window { background-color: rgba(255,255,255,0.000); }"},
  };
  for (const auto& c : cases) {
    const std::string css = window_background_css(c.color);
    EXPECT_EQ(css, c.css);
    // The toolkit must take it as written: a rejected colour leaves the theme's light window showing.
    g_autoptr(GtkCssProvider) provider = gtk_css_provider_new();
    g_autoptr(GError) error = nullptr;
    EXPECT_TRUE(gtk_css_provider_load_from_data(provider, css.c_str(), -1, &error))
        << css << ": " << (error != nullptr ? error->message : "");
  }
}

}  // namespace
