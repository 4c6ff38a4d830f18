// Tests of the platform parameters and the memory probe.
#include "sys/platform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/textfield.h"
#include "sys/filetest_support.h"

namespace hv {
namespace {

using filetest::terminal_of;
using filetest::terminal_to_stderr;

class Platform : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    filetest::standard_switches();
  }
  void TearDown() override { reset_platform_state(); }

  // An allocator that grants blocks while the blocks held together stay
  // within `capacity` bytes; it hands out addresses but no memory.
  void limit_memory(std::uint64_t capacity) {
    capacity_ = capacity;
    held_ = 0;
    platform_state().allocate = [this](std::size_t bytes) -> void* {
      trials_.push_back(bytes);
      if (held_ + bytes > capacity_) return nullptr;
      held_ += bytes;
      return reinterpret_cast<void*>(static_cast<std::uintptr_t>(0x1000));
    };
    platform_state().release = [this](void*, std::size_t bytes) { held_ -= bytes; };
  }
  std::uint64_t capacity_ = 0, held_ = 0;
  std::vector<std::size_t> trials_;
};

TEST_F(Platform, ParametersByKey) {
  std::string e(70, ' ');
  std::string os(10, '#');
  hvwopsys(os, e);
  EXPECT_EQ(os, "unix      ");
  struct {
    const char* key;
    std::int32_t value;
  } ints[] = {{"ff", 12},       {"mmrli", 8000},      {"mmrlr", 8000},       {"mmrlch", 30000},
              {"mmrdr", 200},   {"tab", 9},           {"page width", 132},   {"page length", 58},
              {"chprl", 4},     {"chpi", 4},          {"machf", 6},          {"mxrecl", 32000},
              {"max read length", 512},               {"case-sensitive file names", 1},
              {"ctrlz", 26},    {"dirsep   ", 47}};
  for (const auto& c : ints) {
    std::int32_t v = -1;
    hvbnf1(c.key, v, e);
    EXPECT_EQ(v, c.value) << c.key;
  }
  std::string chst(5, '#');
  std::int32_t len = 0;
  hvbnfc("max int", chst, len, e);
  EXPECT_EQ(chst, "21474");
  EXPECT_EQ(len, 10);
  std::string one(3, '#');
  hvbnfc("npch", one, len, e);
  EXPECT_EQ(one, std::string("\x01  ", 3));
  EXPECT_EQ(len, 1);
  std::string real(10, '#');
  hvbnfc("min real", real, len, e);
  EXPECT_EQ(real, "-3.39E38  ");
  EXPECT_EQ(len, 8);

  EXPECT_EXIT(
      {
        terminal_to_stderr();
        std::int32_t v = 0;
        hvbnf1("Dirsep", v, e);
      },
      ::testing::ExitedWithCode(4), "E-Unexpected key");
  EXPECT_EXIT(
      {
        terminal_to_stderr();
        hvbnfc("max longint ", chst, len, e);
      },
      ::testing::ExitedWithCode(1), " Unexpected KEY 'max longint'\\.(.|\n)*E-Unexpected key");
}

TEST_F(Platform, MemoryProbeNarrowsToTenMegabytes) {
  limit_memory((3584ull << 20) - 4096);  // a little under 3.5 gigabytes
  float mb = 0;
  std::string e(70, ' ');
  const std::string out = terminal_of([&] { hvhmem("at the start", mb, e); });
  EXPECT_LT(mb, 3584.0f);
  EXPECT_GE(mb, 3584.0f - 10.0f);
  EXPECT_EQ(held_, 0u);  // nothing stays allocated
  // Doubling from 1 megabyte: success at 2048, failure at 4096 (quarter
  // blocks of 1024 megabytes; the fourth one does not fit).
  EXPECT_EQ(trials_.front(), 1u << 18);
  const std::size_t gb = 1u << 30;
  EXPECT_NE(std::find(trials_.begin(), trials_.end(), gb / 2), trials_.end());
  char want[64];
  std::snprintf(want, sizeof want, "%8.1f", static_cast<double>(mb));  // F8.1, leading blanks kept
  EXPECT_EQ(out, " \n  (Are approx " + std::string(want) + " Mb of allocatable memory available\n  at the start.)\n");
}

TEST_F(Platform, MemoryProbeWhenEvenOneMegabyteFails) {
  limit_memory(1000);  // four blocks of 250 bytes at most
  float mb = -1;
  std::string e(70, ' ');
  const std::string out = terminal_of([&] { hvhmem("now", mb, e); });
  EXPECT_GE(mb, 0.0f);
  EXPECT_LT(mb, 0.001f);
  EXPECT_EQ(out, " \n  (Are approx      0.0 Mb of allocatable memory available\n  now.)\n");

  limit_memory(0);  // not even one byte: a block of 0 reals still takes one
  capacity_ = 4;
  hvhmem("now", mb, e);
  EXPECT_EQ(trials_.back(), 1u);
}

TEST_F(Platform, MemoryProbeWithTheRealAllocator) {
  float mb = 0;
  std::string e(70, ' ');
  terminal_of([&] { hvhmem("here", mb, e); });
  EXPECT_GT(mb, 1.0f);
}

}  // namespace
}  // namespace hv
