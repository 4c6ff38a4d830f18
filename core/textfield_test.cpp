// Tests of the fixed-length text field helpers.
#include "core/textfield.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

TEST(TextField, AssignPadsOrCuts) {
  std::string f(5, 'x');
  tf_assign(f, "ab");
  EXPECT_EQ(f, "ab   ");
  tf_assign(f, "abcdefgh");
  EXPECT_EQ(f, "abcde");
  EXPECT_EQ(tf_fit("ab", 4), "ab  ");
  // An empty argument has no length of its own to keep, so it must come back with the full 70
  // characters, while the argument of 20 below stays at 20 and cuts the message.
  std::string unsized;
  tf_set_message(unsized, "E-short");
  EXPECT_EQ(unsized.size(), 70u);
  std::string twenty(20, ' ');
  tf_set_message(twenty, "E-Unexpected LOG info in HVRCON(19:19)");
  EXPECT_EQ(twenty, "E-Unexpected LOG inf");
}

TEST(TextField, TrimAndCompare) {
  EXPECT_EQ(tf_len_trim("ab  "), 2u);
  EXPECT_EQ(tf_len_trim("    "), 0u);
  EXPECT_EQ(tf_trim(" a b "), " a b");
  EXPECT_EQ(tf_trim_left("  a "), "a ");
  EXPECT_TRUE(tf_equal("abc", "abc   "));
  EXPECT_FALSE(tf_equal("abc", " abc"));
  EXPECT_TRUE(tf_equal_ic("ABC", "abc  "));
  // These two codes lie 32 apart, just as 'A' and 'a' do, so a folding that merely flipped that
  // bit would pair them. The two bytes on the next line have the same distance.
  EXPECT_FALSE(tf_equal_ic("[", "{"));            // only letters pair up
  EXPECT_FALSE(tf_equal_ic("\xC4", "\xE4"));      // codes above 127 match only themselves
  EXPECT_TRUE(eq_ic("Key", "kEY"));
  EXPECT_FALSE(eq_ic("Key", "Key "));
  EXPECT_EQ(upper_ascii("ab\xE4z"), "AB\xE4Z");
  EXPECT_EQ(lower_ascii("AB@Z"), "ab@z");
}

}  // namespace
}  // namespace hv
