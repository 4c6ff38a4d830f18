// Column-order text and WRITE(TABLE) on tables made in code: the value
// forms in their columns, string values, positions carried up subset
// chains, columns read at their own positions, and the stops (the header
// written first where it is due).
#include <gtest/gtest.h>

#include "core/testing_child.h"
#include "model/col_order_text.h"
#include "model/value_tables_test_support.h"
#include "model/write_table.h"
#include "sys/unit_io.h"

namespace hv {
namespace {

using value_tables::IV;
using value_tables::SV;

class ColumnText : public value_tables::ValueTables {
 protected:
  void SetUp() override {
    ValueTables::SetUp();
    all_ = add_set("ALL", {"c1", "c2", "i1", "i2"});
    ind_ = add_set("IND", {"i1", "i2"});
    dst_ = add_set("DST", {"hou", "exp"});
    n5_ = add_set("N5", {"n1", "n2", "n3", "n4", "n5"});
    add_subset(ind_, all_);
  }
  // mgwctxa of coefficient c with the statement's codes and fixed-element
  // sets per index.
  static void write(std::int32_t c, const IV& codes, const IV& in, std::int32_t unit, std::string& e) {
    IV a(15, 0), s(15, 0);
    std::copy(codes.begin(), codes.end(), a.begin());
    std::copy(in.begin(), in.end(), s.begin());
    mgwctxa(c, 15, a, s, unit, mqmgcom1().numss, e);
  }
  std::string text(std::int32_t c, const IV& codes, const IV& in) {
    return written("text", [&](std::int32_t u) { write(c, codes, in, u, e_); });
  }
  // In a child: the writer on a file, which the parent then reads.
  static std::string file_of(const std::string& tag) { return testing_child::read_file(testing_child::capture_path(tag, "txt")); }
  static void to_file(const std::string& tag) { unit_io::attach_file(77, testing_child::capture_path(tag, "txt")); }
  std::int32_t all_ = 0, ind_ = 0, dst_ = 0, n5_ = 0;
};

TEST_F(ColumnText, ValueFormsInTheirColumns) {
  const std::int32_t r = add_coef("R", 'r', {n5_});
  value_tables::arrays().reals[r] = {1.0f, 0.5f, 0.0f, 123456789.0f, -0.001f};
  EXPECT_EQ(text(r, {n5_}, {0}),
            "\n 5  real col_order coefficient R ;\n \n"
            "    1.0000000    !    (\"n1\")\n"
            "   0.50000000    !    (\"n2\")\n"
            "    0.0000000    !    (\"n3\")\n"
            "   1.23456792E+08!    (\"n4\")\n"
            "  -1.00000005E-03!    (\"n5\")\n");
  // 8-byte values: 11 digits, and an exponent of three digits cannot show.
  mgbas1().usedoublec = true;
  const std::int32_t d = add_coef("D", 'r', {ind_});
  value_tables::arrays().doubles[d] = {0.5, 1e100};
  EXPECT_EQ(text(d, {ind_}, {0}),
            "\n 2  real col_order coefficient D ;\n \n"
            "     0.50000000000    !    (\"i1\")\n"
            "  ********************!    (\"i2\")\n");
  // Integers keep 10 characters; a scalar has a blank label.
  const std::int32_t k = add_coef("K", 'i', {ind_});
  value_tables::arrays().ints[k] = {-1234567890, 42};
  const std::int32_t q = add_coef("Q", 'i', {});
  value_tables::arrays().ints[q] = {7};
  EXPECT_EQ(text(k, {ind_}, {0}) + text(q, {}, {}),
            "\n 2  integer col_order coefficient K ;\n \n"
            "  -123456789!    (\"i1\")\n"
            "  42        !    (\"i2\")\n"
            "\n integer col_order coefficient Q ;\n \n"
            "  7         !\n");
}

TEST_F(ColumnText, StringsSubsetsAndFixedElements) {
  const std::int32_t s = add_coef("NAMES", 's', {all_, dst_}, 4);
  make_string_store();
  put_string(s, {3, 2}, "ab");
  put_string(s, {4, 2}, "wxyz");
  // Over the subset IND with DST fixed at "exp": the strings at (i1,exp)
  // and (i2,exp) of ALL x DST.
  EXPECT_EQ(text(s, {ind_, -2}, {0, dst_}),
            "\n 2  1  strings length 4 col_order coefficient NAMES ;\n \n"
            " \"ab  \" !  (\"i1\",\"exp\")\n"
            " \"wxyz\" !  (\"i2\",\"exp\")\n");
  // Positions carried up: through a map, and by offsets between
  // intertemporal sets.
  std::int32_t big = 0;
  mgss2bs(2, ind_, all_, mqmgcom1().numss, big, e_);
  EXPECT_EQ(big, 4);
  const std::int32_t tt = add_set("TT", {"t0", "t1", "t2", "t3"}, 'i');
  const std::int32_t ts = add_set("TS", {"t1", "t2"}, 'i');
  add_subset(ts, tt, 1);
  mgss2bs(2, ts, tt, mqmgcom1().numss, big, e_);
  EXPECT_EQ(big, 3);
  mgss2bs(2, dst_, dst_, 0, big, e_);
  EXPECT_EQ(big, 2);
}

TEST_F(ColumnText, StopsOfTheTextWriter) {
  const std::int32_t v = add_coef("V", 'r', {all_, dst_});
  value_tables::arrays().reals[v].assign(8, 1.0f);
  IV twelve_args(12, ind_);
  const std::int32_t wide = add_coef("WIDE", 'r', twelve_args);
  HV_EXPECT_EXIT_CAPTURED(
      {
        to_file("notsub");
        write(v, {dst_, dst_}, {0, 0}, 77, e_);
      },
      4, "notsub");
  EXPECT_NE(captured("notsub").find("Set \"DST\" is not a subset of set \"ALL\"."), std::string::npos);
  EXPECT_NE(captured("notsub").find("E-Not a subset"), std::string::npos);
  EXPECT_EQ(file_of("notsub"), "\n 2  2  real col_order coefficient V ;\n \n");
  HV_EXPECT_EXIT_CAPTURED(
      {
        to_file("twelve");
        write(wide, twelve_args, IV(12, 0), 77, e_);
      },
      4, "twelve");
  EXPECT_EQ(file_of("twelve"), "\n 2  2  2  2  2  2  2  2  2  2  2  2  real col_order coefficient WIDE ;\n \n");
  IV a(16, 0);
  HV_EXPECT_EXIT_CAPTURED(mgwctxa(v, 16, a, a, 0, 1, e_), 4, "dim");
  EXPECT_NE(captured("dim").find("E-DimArgArrays too large"), std::string::npos);
}

// Tables: columns at their own positions, cells cut, and the stops.
TEST_F(ColumnText, TableColumnsAtTheirOwnPositions) {
  // DST2 holds DST's elements the other way round; DST3 lacks "hou".
  const std::int32_t dst2 = add_set("DST2", {"EXP", "hou"});
  const std::int32_t dst3 = add_set("DST3", {"exp"});
  mgbas1().usedoublec = true;
  const std::int32_t v = add_coef("V", 'r', {all_, dst_});
  value_tables::arrays().doubles[v] = {11, 12, 13, 14, 21, 22, 23, 123456789};
  const std::int32_t w = add_coef("W", 'i', {ind_, dst2});
  value_tables::arrays().ints[w] = {-5, -6, 7, 8};
  const std::int32_t x3 = add_coef("X3", 'i', {ind_, dst3});
  value_tables::arrays().ints[x3] = {1, 2};
  const std::int32_t s = add_coef("LONGTEXT", 's', {ind_, dst_}, 70);
  make_string_store();
  put_string(s, {2, 2}, std::string(64, 'x') + "yz");
  // Rows over IND, DST fixed at "exp" (given in DST): V at (i1,exp) and
  // (i2,exp) of ALL x DST, W at "EXP", the first element of DST2.
  add_table_write(1, 'N', {v, w, s}, {ind_, -2}, {0, dst_});
  EXPECT_EQ(written("table", [&](std::int32_t u) { mgwrtbl(1, 1, u, e_); }),
            "  \n  \n  \n"
            "   ! Table with 3 columns of values\n"
            "   ! Table has 2 rows which range over (IND:\"exp\")\n"
            "  \n"
            "       V,  W,  LONGTEXT, \n"
            " " + std::string(5, ' ') + "  " + "  23.000000" + "," + "  -5," + "  " + " " + ",\n" +
            " " + std::string(5, ' ') + "  " + " 1.23456789E+08" + "," + "  -6," + "  " + std::string(64, 'x') + ",\n");

  struct Stop {
    const char* tag;
    char type;
    IV cols, codes, in;
    const char* text;
    bool header;  // the header records come before the stop
  };
  const std::int32_t three = add_coef("THREE", 'r', {ind_, dst_, dst_});
  IV many(300, v);
  const Stop stops[] = {
      {"type", 'X', {v}, {ind_, -2}, {0, dst_}, "E-Unexpected wrTableType: X", false},
      {"element", 'S', {v, x3}, {ind_, -1}, {0, dst_}, "E-Element hou not found in DST3", false},
      {"subset", 'S', {v}, {dst_, -2}, {0, dst_}, "Set \"DST\" is not a subset of set \"ALL\".", false},
      {"three", 'S', {three}, {ind_, dst_, dst_}, {0, 0, 0}, "E-Not implemented", true},
      {"linelength", 'N', many, {ind_, -2}, {0, dst_}, "E-MaxLenLine is too small", true},
  };
  for (const Stop& c : stops) {
    add_table_write(2, c.type, c.cols, c.codes, c.in);
    HV_EXPECT_EXIT_CAPTURED(
        {
          to_file(c.tag);
          mgwrtbl(1, 2, 77, e_);
        },
        4, c.tag);
    EXPECT_NE(captured(c.tag).find(c.text), std::string::npos) << c.tag << captured(c.tag);
    const std::string file = file_of(c.tag);
    EXPECT_EQ(file.find("! Table with") != std::string::npos, c.header) << c.tag;
    if (c.header) {
      EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 7) << c.tag << file;
    }
  }
}

}  // namespace
}  // namespace hv
