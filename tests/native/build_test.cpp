#include <gtest/gtest.h>

#include <filesystem>

// The native suites find their fixtures through this path; a wrong one would make every fixture test vacuous.
TEST(Build, SourceDirIsTheRepository) {
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(VELORA_TEST_SOURCE_DIR) / "CMakeLists.txt"));
}
