// Tests of the element-name pool: sized from the basic information, kept
// when it is large enough, blank when made anew.
#include "har/setel_old.h"

#include <gtest/gtest.h>

#include <string>

namespace hv {
namespace {

TEST(SetEltPool, SizedKeptAndMadeAnew) {
  tphabasicinfo b;
  b.maxlenseteltname = 6;
  b.numseteltherei8 = 4;
  tphasetandeltinfo s;
  std::string errmes(70, ' ');
  allocstelv3(b, s, errmes);
  ASSERT_TRUE(s.stel.has_value());
  EXPECT_EQ(*s.stel, std::string(24, ' '));
  EXPECT_EQ(s.totalsizestel, 24);
  // The same sizes again: the pool and what it holds stay.
  s.stel->replace(0, 5, "north");
  const char* before = s.stel->data();
  allocstelv3(b, s, errmes);
  EXPECT_EQ(s.stel->data(), before);
  EXPECT_EQ(s.stel->substr(0, 5), "north");
  // Larger: a new blank pool.
  b.numseteltherei8 = 5;
  allocstelv3(b, s, errmes);
  EXPECT_EQ(*s.stel, std::string(30, ' '));
  EXPECT_EQ(s.totalsizestel, 30);
  // No names: one character, a recorded size of 0.
  tphasetandeltinfo empty;
  b.numseteltherei8 = 0;
  allocstelv3(b, empty, errmes);
  EXPECT_EQ(*empty.stel, " ");
  EXPECT_EQ(empty.totalsizestel, 0);
}

}  // namespace
}  // namespace hv
