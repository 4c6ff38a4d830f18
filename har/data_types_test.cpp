// Tests of the data type codes: every predicate over every code of the
// table and one code outside it, the description in words, and the echo
// of 4-byte extents.
#include "har/data_types.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "har/har_test_support.h"
#include "har/header_lists.h"
#include "sys/filetest_support.h"
#include "sys/switches.h"

namespace hv {
namespace {

// Checks the type code predicates and descriptions against literal tables, and the echo line
// printed for arrays with 4-byte extents. The first two tests call pure functions and compare
// every result, including those for unknown codes. The echo test captures terminal output, so its
// switch must be set before the capture starts.
TEST(DataTypes, PredicatesOverTheTable) {
  // Columns: char, int, double, single, real, set/element, 7 dims, 2 dims, v3.
  struct Row {
    const char* code;
    const char* answers;
  };
  const Row rows[] = {
      {"1C", "c........"}, {"cl", "c.......3"}, {"ce", "c....s..3"}, {"2I", ".i.....2."}, {"il", ".i......3"},
      {"ie", ".i...s..3"}, {"2R", "...rr..2."}, {"RL", "...rr.7.."}, {"RE", "...rrs7.."}, {"rl", "...rr...3"},
      {"re", "...rrs..3"}, {"DL", "..d.r.7.."}, {"DE", "..d.rs7.."}, {"dl", "..d.r...3"}, {"de", "..d.rs..3"},
      {"XY", "........."}, {"", "........."}, {"re  ", "...rrs..3"},
  };
  using Pred = bool (*)(std::string_view);
  // The order here must match the columns of `answers`, since both are indexed by the same `k`.
  // Any character but a dot means true; the letters only help the reader.
  const Pred preds[] = {datatpischar, datatpisint,         datatpisdouble, datatpisrealsingle, datatpisreal,
                        datatphasseteltinfo, datatpis7dim, datatpis2dim,   datatpisv3};
  for (const Row& r : rows) {
    for (std::size_t k = 0; k < 9; ++k) {
      EXPECT_EQ(preds[k](r.code), r.answers[k] != '.') << "code '" << r.code << "' column " << k + 1;
    }
  }
}

TEST(DataTypes, DescriptionInWords) {
  struct Case {
    const char* code;
    const char* words;
    std::int32_t len;
  };
  // The strings are padded to the 15 characters of the initial text, because the description fills
  // its target with blanks. For "zz" the old text and the impossible length -3 must both survive.
  for (const Case& c : {Case{"2I", "integer        ", 7}, Case{"RE", "real (single)  ", 13},
                        Case{"de", "real (double)  ", 13}, Case{"1C", "string-valued  ", 13},
                        Case{"zz", "unchanged text ", -3}}) {
    std::string desc = "unchanged text ";
    std::int32_t len = -3;
    descdatatype(c.code, desc, len);
    EXPECT_EQ(desc, c.words) << c.code;
    EXPECT_EQ(len, c.len) << c.code;
  }
  // A target shorter than the words is filled, not extended, while the length still reports all 13
  // characters of "real (double)".
  std::string shorter(4, ' ');
  std::int32_t len = 0;
  descdatatype("dl", shorter, len);
  EXPECT_EQ(shorter, "real");
  EXPECT_EQ(len, 13);
}

class EchoOfFourByteSizes : public filetest::FileTest {};

TEST_F(EchoOfFourByteSizes, WidenedAndChecked) {
  std::string errmes(70, ' ');
  hvseha("on", errmes);
  const std::vector<std::int32_t> s = {4, 1, 5};
  const std::string out = filetest::terminal_of([&] {
    // An inner extent of 1 is printed, giving 4x1x5, but a trailing one is left out: 6 by 1
    // becomes "size 6". The header name appears only in the first call, which passes true.
    rprwhs("w", "i", 3, s, true, "ABCD", 78, errmes);
    rprwhs("r", "r", 2, std::vector<std::int32_t>{6, 1}, false, "", 78, errmes);
  });
  EXPECT_EQ(out, " (Written integer array, size 4x1x5, header \"ABCD\".)\n (Read real array, size 6.)\n");
  // The type letter "c" is not accepted for this echo and stops with code 4.
  HAR_EXPECT_STOP(rprwhs("w", "c", 3, s, true, "ABCD", 78, errmes), 4, "E-Unexpected TYPE: c");
}

}  // namespace
}  // namespace hv
