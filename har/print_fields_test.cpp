// Tests of the row labels and number fields of printed matrices: the switch
// between fixed notation and the general form at the limits of the field,
// the zero mark, integers, the labels by number and by element name, and
// the stops of both routines.
#include "har/print_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "har/har_test_support.h"
#include "sys/filetest_support.h"

namespace hv {
namespace {

struct FieldCase {
  double v;
  std::int32_t ndec, valwid;
  const char* field;  // valwid characters and the separating blank
};

TEST(PrintFields, NumberFieldsOfTheTable) {
  const std::vector<FieldCase> cases = {
      // valwid 9, 2 decimals: fmax 999999, fmin -99999.9, |maxsmallneg| 3.000003E-05.
      {1.5, 2, 9, "     1.50 "},
      {999998.0, 2, 9, "999998.00 "},
      {999999.0, 2, 9, " 0.10E+07 "},
      {1000000.0, 2, 9, " 0.10E+07 "},
      {0.00001, 2, 9, " 0.10E-04 "},
      {0.00003, 2, 9, " 0.30E-04 "},
      {0.00004, 2, 9, "     0.00 "},
      {0.001, 2, 9, "     0.00 "},
      {-0.001, 2, 9, "    -0.00 "},
      {-99999.0, 2, 9, "-99999.00 "},
      {-99999.89, 2, 9, "-99999.89 "},
      {-100000.0, 2, 9, "-0.10E+06 "},
      // Three-digit exponents keep their "E"; the leading zero gives way.
      {-1.0e-120, 2, 9, "-.10E-119 "},
      {1.0e120, 2, 9, "0.10E+121 "},
      {-1.0e120, 0, 9, " -0.E+121 "},
      // Exact zeros: the final 0 becomes "*"; one decimal gives "0.*"; no
      // decimals put the mark in the separating blank.
      {0.0, 2, 9, "  0.*     "},
      {-0.0, 2, 9, "  0.*     "},
      {0.0, 3, 9, " 0.0*     "},
      {0.0, 1, 9, "   0.*    "},
      {0.0, 0, 9, "   0.E+00*"},
      // No decimals: fixed values end in the point, the general form has
      // no digits after "0.".
      {5.0, 0, 9, "       5. "},
      {2.5e9, 0, 9, "   0.E+10 "},
      // A negative general form one character too wide loses its "0".
      {-1234567.0, 3, 9, "-.123E+07 "},
      // A wider field with more decimals: the fixed part of the general form.
      {2.0e9, 10, 20, "     2000000000.     "},
  };
  for (const FieldCase& c : cases) {
    EXPECT_EQ(wr2d_real_field(c.v, c.ndec, c.valwid), c.field) << c.v << " ndec " << c.ndec;
  }
}

TEST(PrintFields, RowLinesOfRealsIntegersAndDoubles) {
  std::string errmes(70, ' ');
  const std::string label = tf_fit("         1", 17);
  const std::vector<float> r = {1.5f, 0.0f, -2.25f};
  const std::vector<std::int64_t> i = {0, -42, 1234567890};
  const std::vector<double> d = {1.0e6, 0.0, 3.0};
  EXPECT_EQ(wr2d1r_line("r", 2, 9, label, 3, r, {}, {}, 3, errmes),
            "         1            1.50   0.*         -2.25");
  EXPECT_EQ(wr2d1r_line("i", 0, 11, label, 3, {}, i, {}, 3, errmes),
            "         1                 0         -42  1234567890");
  EXPECT_EQ(wr2d1r_line("d", 2, 9, label, 3, {}, {}, d, 3, errmes),
            "         1        0.10E+07   0.*          3.00");
  EXPECT_EQ(wr2d1r_line("r", 2, 9, std::string(17, ' '), 3, r, {}, {}, 0, errmes), " ");
  // 18 values of width 9 end at character 196 of the line.
  const std::vector<float> many(18, 1.0f);
  EXPECT_EQ(wr2d1r_line("r", 2, 9, label, 18, many, {}, {}, 18, errmes).size(), 196u);
  // Through the output channel: the line on the terminal.
  testing_child::start_run_state();
  filetest::standard_switches();
  EXPECT_EQ(filetest::terminal_of([&] { wr2d1r("r", 0, 2, 9, label, 3, r, {}, {}, 1, errmes); }),
            "          1            1.50\n");
}

struct LabelCase {
  std::int32_t rowint, stn1, eln1;
  bool usesei;
  const char* label;  // 17 characters
};

TEST(PrintFields, RowLabelsOfTheTable) {
  std::vector<std::string> stel(123460, std::string(12, ' '));
  stel[0] = "north       ";
  stel[2] = "manufactures";
  stel[999] = "manufactures";
  stel[123455] = "manufactures";
  const std::string stelst = "ku";
  const std::vector<std::int32_t> elad = {1, 1};
  const std::vector<LabelCase> cases = {
      {7, 0, 0, false, "         7       "},
      {99999, 0, 0, false, "     99999       "},
      {123456, 0, 0, false, "     *****       "},
      {7, 1, 0, false, "         7       "},  // names not asked for
      {7, 2, 0, true, "         7       "},   // set without names
      {1, 1, 1, true, "         1       "},   // a fixed element
      {1, 1, 0, true, "   1 north       "},
      {3, 1, 0, true, "   3 manufactures"},
      {1000, 1, 0, true, " 1000 manufactu.."},
      {123456, 1, 0, true, " 123456 manufac.."},
  };
  for (const LabelCase& c : cases) {
    std::string rowst(17, ' ');
    std::string errmes(70, ' ');
    wr2drs(rowst, c.rowint, c.stn1, c.eln1, c.usesei, 2, stelst, elad, static_cast<std::int32_t>(stel.size()), stel,
           errmes);
    EXPECT_EQ(rowst, c.label) << c.rowint;
  }
}

TEST(PrintFields, StopsWithTheirTextsAndStatus) {
  testing_child::start_run_state();
  filetest::standard_switches();
  std::string errmes(70, ' ');
  std::string rowst(17, ' ');
  const std::vector<std::string> stel = {"north       "};
  const std::vector<std::int32_t> elad = {1};
  const std::vector<float> r(20, 1.0f);
  const std::string label(17, ' ');
  HAR_EXPECT_STOP(wr2drs(rowst, 0, 0, 0, false, 1, "k", elad, 1, stel, errmes), 4, "E-ROWINT problem");
  // A named row beyond the element-name table.
  HAR_EXPECT_STOP(wr2drs(rowst, 2, 1, 0, true, 1, "k", elad, 1, stel, errmes), 4, "E-ROWINT problem");
  HAR_EXPECT_STOP(wr2d1r("r", 0, 2, 40, label, 20, r, {}, {}, 1, errmes), 4, "E-VALWID problem");
  HAR_EXPECT_STOP(wr2d1r("x", 0, 2, 9, label, 20, r, {}, {}, 1, errmes), 4, "E-Unexpected DTYPE: x");
  HAR_EXPECT_STOP(wr2d1r("r", 0, 2, 9, label, 20, r, {}, {}, 19, errmes), 4, "E-TMPLIN too short");
}

}  // namespace
}  // namespace hv
