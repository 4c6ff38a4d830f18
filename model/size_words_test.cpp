// Sizes in words: the three ranges at their edges and the stops.
#include <gtest/gtest.h>

#include <string>

#include "core/testing_child.h"
#include "core/textfield.h"
#include "model/size_words.h"

namespace hv {
namespace {

TEST(SizeWords, WholeNumbersThousandsAndMillions) {
  struct Case {
    float size;
    std::size_t field;
    const char* text;
  };
  // Each field is longer than its text, by as little as one character for "0" in 2, and the sizes
  // near 10000 and 10000000 show that digits are cut.
  const Case cases[] = {
      {0.0f, 2, "0"},
      {9999.9f, 10, "9999"},
      {12345.0f, 12, "12 thousand"},
      {9999999.0f, 20, "9999 thousand"},
      {12345678.0f, 20, "12 million"},
  };
  std::string e(70, ' ');
  for (const Case& c : cases) {
    // The '#' filling shows up in the comparison if the routine leaves part of the field
    // unblanked.
    std::string out(c.field, '#');
    hvrpsize(c.size, out, e);
    EXPECT_EQ(out, tf_fit(c.text, c.field)) << c.size;
  }
  testing_child::start_run_state();
  // Exactly the length of "12 thousand", so the text would fill the field and is refused.
  std::string tight(11, ' ');
  HV_EXPECT_EXIT_CAPTURED(hvrpsize(12345.0f, tight, e), 4, "short");
  EXPECT_NE(testing_child::read_captured("short").out.find("E-OutputString too short"), std::string::npos);
  HV_EXPECT_EXIT_CAPTURED(hvrpsize(-1.0f, tight, e), 4, "negative");
  EXPECT_NE(testing_child::read_captured("negative").out.find("E-Expect InputReal to be positive"),
            std::string::npos);
}

}  // namespace
}  // namespace hv
