// Tests of comment removal.
#include "cmf/hvisex.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

// Checks both results of hvisex for each line of a table: the rewritten text, which keeps the
// input's length, and the length of what stands before the comment.
TEST(Hvisex, CommentsAndDoubledMarks) {
  struct Case {
    const char* in;
    const char* out;
    int newlen;
  };
  const Case cases[] = {
      {"abc", "abc", 3},
      {"", "", 0},
      {"! all comment", "             ", 0},
      {"   ! note", "         ", 3},
      {"file a.har ! note", "file a.har       ", 11},
      {"abc!", "abc ", 3},
      {"ab!!", "ab! ", 3},
      {"a!!b", "a!b ", 3},
      {"a!!!", "a!  ", 2},
      {"x!!y ! z!!", "x!y       ", 4},
      {"\"q!\" w", "\"q    ", 2},
      {"!!", "! ", 1},
      {"a!!b!!c", "a!b!c  ", 5},
  };
  for (const Case& c : cases) {
    std::string line = c.in, errmes(70, ' ');
    // -1 is a length hvisex gives for none of these lines, so a result left unset would show.
    std::int32_t newlen = -1;
    hvisex(line, newlen, errmes);
    EXPECT_EQ(line, c.out) << c.in;
    EXPECT_EQ(newlen, c.newlen) << c.in;
  }
}

}  // namespace
}  // namespace hv
