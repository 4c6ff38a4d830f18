// Tests of the splitting of element texts into short and long names.
#include "model/long_names.h"

#include <gtest/gtest.h>

#include <string>

namespace hv {
namespace {

// Runs each text through `dxhlngelt` with a short field of 12 characters and a long one of 40, and
// compares both whole fields, padding included.
TEST(LongNames, SeparatorsAndCuts) {
  struct Row {
    std::string text, shortname, longname;
  };
  const std::string blanks(5, ' ');
  const Row rows[] = {
      {"agr:::Agriculture and fishing", "agr", "Agriculture and fishing"},
      {"agr::fishing", "agr", "agr:fishing"},
      {"agriculture_and_fishing", "agriculture_", "agriculture_and_fishing"},
      {"agr:::" + blanks, "agr", ""},
      {"a::b:::c", "a::b", "c"},
      {"a::::b", "a", ":b"},
      {"a:b", "a:b", "a:b"},
      {"verylongshortname:::x", "verylongshor", "x"},
      {"", "", ""},
      {"A long name of more than forty characters in all", "A long name ", "A long name of more than forty character"},
  };
  for (const Row& r : rows) {
    // The fields start filled with '?' so that any position the split leaves unwritten shows up in
    // the comparison.
    std::string s(12, '?'), l(40, '?'), e(70, ' ');
    dxhlngelt(r.text, s, l, e);
    // Expected names must fit their fields, since a longer one would wrap the unsigned pad length.
    EXPECT_EQ(s, r.shortname + std::string(12 - r.shortname.size(), ' ')) << r.text;
    EXPECT_EQ(l, r.longname + std::string(40 - r.longname.size(), ' ')) << r.text;
  }
}

}  // namespace
}  // namespace hv
