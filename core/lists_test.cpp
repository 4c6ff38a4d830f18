// Tests of the growable lists: creation, growth, insert/delete order, the
// copy and reference rules, bound errors and the never-created state.
#include "core/lists.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/testing_child.h"

namespace hv {
namespace {

std::vector<std::string> contents(const list_str& l) {
  std::vector<std::string> v;
  for (std::int32_t k = 1; k <= list_str_size(l); ++k) v.push_back(list_str_get(l, k).chars());
  return v;
}

TEST(Lists, DefaultsAndGrowthKeepPositions) {
  list_str l = create_list_str();
  EXPECT_EQ(l.list_p.size(), 20u);
  EXPECT_EQ(list_str_size(l), 0);
  EXPECT_EQ(l.list_name.chars(), "UKNOWN");
  for (int k = 1; k <= 21; ++k) list_str_append(l, str_from_int(k));
  EXPECT_EQ(l.list_p.size(), 40u);
  for (int k = 1; k <= 21; ++k) EXPECT_EQ(list_str_get(l, k).chars(), std::to_string(k));
  list_str_destroy(l);
  EXPECT_EQ(list_str_size(l), -1);

  list_ch32 c = create_list_ch32(2, str("names"));
  std::string n[3] = {"a", "b", "c"};
  for (auto& s : n) list_ch32_append(c, s);
  EXPECT_EQ(c.list_vol, 4);
  EXPECT_EQ(list_ch32_get(c, 3), "c");

  // A list created with no room still takes entries.
  list_int z = create_list_int(0);
  list_int_append(z, 9);
  list_int_append(z, 8);
  EXPECT_EQ(list_int_get(z, 2), 8);
}

TEST(Lists, InsertDeleteSetTopPopJoin) {
  list_str l = create_list_str(2, str("ids"));
  list_str_append(l, str("A"));
  list_str_append(l, str("B"));
  list_str_insert(l, str("Z"), 1);
  EXPECT_EQ(contents(l), (std::vector<std::string>{"Z", "A", "B"}));
  list_str_insert(l, str("E"), 4);  // at size+1: append
  list_str_delete(l, 1);
  EXPECT_EQ(contents(l), (std::vector<std::string>{"A", "B", "E"}));
  EXPECT_EQ(join_list_str(l, ",;").chars(), "A,B,E");
  str caller("X");
  list_str_set(l, caller, 2);
  caller = str("Y");
  EXPECT_EQ(list_str_get(l, 2).chars(), "X");  // the list keeps its own copy
  EXPECT_EQ(list_str_top(l).chars(), "E");
  EXPECT_EQ(list_str_pop(l).chars(), "E");
  EXPECT_EQ(list_str_size(l), 2);
  list_str_clear(l);
  EXPECT_EQ(list_str_size(l), 0);
  EXPECT_EQ(join_list_str(l, ",").chars(), "");
  EXPECT_EQ(list_str_pop(l).chars(), "");  // empty: no error
  EXPECT_EQ(list_str_size(l), 0);

  list_int i = create_list_int();
  for (int v : {1, 2, 3}) list_int_append(i, v);
  list_int_insert(i, 7, 2);
  list_int_delete(i, 1);
  list_int_set(i, 5, 3);
  EXPECT_EQ(list_int_get(i, 1), 7);
  EXPECT_EQ(list_int_get(i, 2), 2);
  EXPECT_EQ(list_int_top(i), 5);
  EXPECT_EQ(list_int_pop(i), 5);
  EXPECT_EQ(list_int_size(i), 2);
}

TEST(Lists, Ch32HoldsReferencesAndReusesSpares) {
  list_ch32 l = create_list_ch32();
  std::string a = "alpha", b = "beta", c = "gamma", d = "delta";
  list_ch32_append(l, a);
  list_ch32_append(l, b);
  a = "ALPHA";
  EXPECT_EQ(list_ch32_get(l, 1), "ALPHA");  // a reference, not a copy
  {
    auto* spare = l.list_p[1].get();
    EXPECT_EQ(list_ch32_pop(l), "beta");
    list_ch32_append(l, c);
    EXPECT_EQ(l.list_p[1].get(), spare);  // pop then append allocates nothing
    EXPECT_EQ(list_ch32_get(l, 2), "gamma");
  }
  list_ch32_append(l, d);
  list_ch32_delete(l, 1);
  list_ch32_append(l, a);
  EXPECT_EQ(list_ch32_get(l, 2), "delta");
  EXPECT_EQ(list_ch32_get(l, 3), "ALPHA");
  list_ch32_destroy(l);
  EXPECT_EQ(l.list_vol, 0);
  EXPECT_EQ(list_ch32_size(l), -1);
}

TEST(Lists, DestroyOfANeverCreatedList) {
  testing::internal::CaptureStdout();
  list_str s;
  list_str_destroy(s);
  list_str_destroy(s);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  testing::internal::CaptureStdout();
  list_int i;
  EXPECT_EQ(list_int_size(i), -1);
  list_int_destroy(i);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " WARNING: list is not in use check code for destructor \n");
  EXPECT_EQ(list_int_size(i), -1);
}

TEST(ListsDeath, MisuseEndsWithAPlainStop) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto stop = ::testing::ExitedWithCode(4);
  list_str never;
  EXPECT_EXIT(list_str_get(never, 1), stop, "STOP list is not initialized");
  EXPECT_EXIT(list_str_top(never), stop, "STOP list is not initialized");
  EXPECT_EXIT(join_list_str(never, ","), stop, "STOP list is not initialized");
  list_int never_i;
  EXPECT_EXIT(list_int_pop(never_i), stop, "STOP list is not initialized");

  list_str l = create_list_str(5, str("ids"));
  for (const char* v : {"a", "b", "c"}) list_str_append(l, str(v));
  // The bound-error line goes to standard output: send it to standard error.
  EXPECT_EXIT(
      {
        dup2(2, 1);
        list_str_get(l, 5);
      },
      stop, "Get List 'ids' out of bounds at pos            5  size=           3");
  EXPECT_EXIT(list_str_get(l, 0), stop, "");
  EXPECT_EXIT(list_str_set(l, str("x"), 4), stop, "STOP entry out of bounds");
  EXPECT_EXIT(
      {
        dup2(2, 1);
        list_str_insert(l, str("x"), 5);
      },
      stop, "Insert List 'ids' out of bounds at pos");
  EXPECT_EXIT(
      {
        dup2(2, 1);
        list_str_delete(l, 4);
      },
      stop, "Delete List 'ids'");

  list_int i = create_list_int();
  EXPECT_EXIT(list_int_pop(i), stop, "STOP list out of bounds");
  EXPECT_EXIT(list_int_top(i), stop, "STOP list out of bounds");
  EXPECT_EXIT(list_int_get(i, 1), stop, "STOP list_get out of bounds");
  EXPECT_EXIT(list_int_insert(i, 1, 2), stop, "STOP entry out of bounds");
  list_ch32 c = create_list_ch32();
  EXPECT_EXIT(list_ch32_pop(c), stop, "STOP list out of bounds");
  EXPECT_EXIT(list_ch32_delete(c, 1), stop, "STOP entry out of bounds");
}

// A store the memory cannot hold ends the run with the run-time library's
// message, whichever list asks for it (2^28 slots: 2 GB).
TEST(ListsDeath, StoreBeyondTheMemoryStops) {
  HV_SKIP_WITHOUT_ADDRESS_LIMIT();
  constexpr std::int32_t kHuge = 1 << 28;
  HV_EXPECT_ALLOCATION_LIMIT_STOP((void)create_list_str(kHuge));
  HV_EXPECT_ALLOCATION_LIMIT_STOP((void)create_list_int(kHuge));
  HV_EXPECT_ALLOCATION_LIMIT_STOP((void)create_list_ch32(kHuge));
}

}  // namespace
}  // namespace hv
