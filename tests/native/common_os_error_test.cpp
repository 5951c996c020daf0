// The system's error texts reach the page, which tells a missing file by its text: they must not follow the
// desktop's language. GTK sets the locale from the environment at start, so a Turkish desktop is the case to hold.
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <locale.h>
#include <string>

#include <gtest/gtest.h>

#include "common/os_error.h"

namespace {

namespace fs = std::filesystem;

// A Turkish locale built into a folder of the test's own (the machine need not have generated one).
class TurkishLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("velora-locale-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    const std::string build = "localedef -i tr_TR -f UTF-8 '" + (dir_ / "tr_TR.UTF-8").string() + "' >/dev/null 2>&1";
    if (std::system(build.c_str()) != 0) GTEST_SKIP() << "localedef cannot build tr_TR.UTF-8 here";
    ::setenv("LOCPATH", dir_.c_str(), 1);
    turkish_ = ::newlocale(LC_ALL_MASK, "tr_TR.UTF-8", nullptr);
    ::unsetenv("LOCPATH");
    ASSERT_NE(turkish_, nullptr);
    previous_ = ::uselocale(turkish_);
  }
  void TearDown() override {
    if (previous_ != nullptr) ::uselocale(previous_);
    if (turkish_ != nullptr) ::freelocale(turkish_);
    fs::remove_all(dir_);
  }

 private:
  fs::path dir_;
  locale_t turkish_ = nullptr;
  locale_t previous_ = nullptr;
};

TEST_F(TurkishLocale, ErrorTextsStayInTheProgramsOwnWords) {
  ASSERT_NE(std::string(::strerror(ENOENT)), "No such file or directory")
      << "the system has no Turkish error texts to hold against";
  EXPECT_EQ(velora_crm_lib::os_error_text(ENOENT), "No such file or directory");
  EXPECT_EQ(velora_crm_lib::os_error_text("cannot read", "data-backup.json", EACCES),
            "cannot read data-backup.json: Permission denied");
}

}  // namespace
