/*
 * Loads shared objects from bytes in memory and checks the entry they yield or the error they
 * give. load_desktop_module returns a result to inspect, while run_desktop_module also calls the
 * entry and passes on its value, or ends the process when loading fails.
 */
#include "lib/entry/desktop_loader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace velora_crm_lib;
using ::testing::HasSubstr;

std::vector<unsigned char> bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DesktopLoader, RunsTheEntryOfAModuleHeldInMemory) {
  const auto image = bytes_of(LOADER_FIXTURE_WITH_ENTRY);
  // A fixture that cannot be opened reads as no bytes, so this tells a missing file from a loader
  // failure.
  ASSERT_FALSE(image.empty());
  auto entry = load_desktop_module(image);
  ASSERT_TRUE(entry.ok()) << entry.error();
  EXPECT_EQ(entry.value()(0), 40);
  EXPECT_EQ(run_desktop_module(image, true), 41);
}

TEST(DesktopLoader, NamesWhatIsWrongWithAnUnusableImage) {
  const std::vector<unsigned char> not_elf(4096, 'x');
  struct failure_case {
    const char* label;
    std::vector<unsigned char> image;
    const char* error;
  };
  const failure_case cases[] = {
      {"nothing carried", {}, "carries no desktop module"},
      {"not a shared object", not_elf, "invalid ELF header"},
      {"no entry", bytes_of(LOADER_FIXTURE_WITHOUT_ENTRY), "has no velora_desktop_main"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto entry = load_desktop_module(c.image);
    ASSERT_FALSE(entry.ok());
    EXPECT_THAT(entry.error(), HasSubstr(c.error));
  }
}

TEST(DesktopLoaderDeathTest, AModuleThatCannotLoadIsAFatalStartFailure) {
  const std::vector<unsigned char> not_elf = {'x'};
  // The call runs in a child process, so its exit with 101 leaves the test run alive; the text is
  // matched against the child's stderr.
  EXPECT_EXIT(run_desktop_module(not_elf, false), ::testing::ExitedWithCode(101),
              HasSubstr("cannot load the desktop shell"));
}

}  // namespace
