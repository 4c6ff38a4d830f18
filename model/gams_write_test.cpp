// Coefficient values written as GAMS data to a real file, checked against
// the whole expected text, and the writer's refusals.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/state.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "model/gams_write.h"
#include "model/mqmgcom1.h"
#include "model/set_tables.h"
#include "sys/filetest_support.h"
#include "sys/fileio.h"
#include "sys/open.h"

namespace hv {
namespace {

using IV = std::vector<std::int32_t>;

// Set and element numbers in the tables count from 1 and the vectors from 0, so number 1 is slot
// 0. `n` must be at least 1: zero would wrap round to the largest size_t.
std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

// Sets 1 COM (food, manuf), 2 REG (USA, EU, ROW), 3 NEW (names not known).
class Gams : public filetest::FileTest {
 protected:
  // The tables are reset and then allocated before a set is added, because `add_set` writes
  // straight into the columns. There is room for 4 sets and 10 elements; the three sets here use 3
  // and 2 + 3 + 1 = 6.
  void SetUp() override {
    FileTest::SetUp();
    testing_child::start_run_state();
    reset_mqmgcom1();
    reset_set_neighbours();
    allst("p", 4, e_);
    allel("p", 10, e_);
    add_set("COM", {"food", "manuf"}, 'k');
    add_set("REG", {"USA", "EU", "ROW"}, 'k');
    add_set("NEW", {"n1"}, 'e');
    // One mark per allocated set, not per set in use, since `write` passes `mmnst` as the length
    // of the marks.
    setdn_.assign(static_cast<std::size_t>(mqmgcom1().mmnst), 'n');
  }
  // The elements of all sets share one list. `stadd` keeps the 1-based number of a set's first
  // element and `next_` runs on from set to set, so COM starts at 1, REG at 3 and NEW at 6.
  void add_set(const std::string& name, const std::vector<std::string>& elements, char st) {
    Mqmgcom1& m = mqmgcom1();
    const auto k = static_cast<std::size_t>(m.numst++);
    m.stnam[k] = tf_fit(name, 12);
    m.ssz[k] = static_cast<std::int32_t>(elements.size());
    m.stadd[k] = next_;
    m.stelst[k] = st;
    for (const std::string& e : elements) dxinc3().stel[at(next_++)] = tf_fit(e, 12);
  }
  // Runs the writes on one new file and returns its contents.
  std::string file_of(const std::function<void(std::int32_t)>& writes) {
    const std::string f = path("out.gms");
    const std::int32_t u = filetest::new_unit();
    std::int32_t acrecl = 0;
    bool ok = false;
    opseq(u, f, "new", "formatted", 0, acrecl, ok, e_);
    EXPECT_TRUE(ok);
    writes(u);
    // The file is closed before it is read back, so that the text compared is complete, and kept
    // so that there is something to read.
    fio::close(u, fio::Disposal::keep);
    return filetest::slurp(f);
  }
  // The result only views `v`, so `v` must outlive it. A braced list given inside a `write` call
  // lives until that whole call ends, which is long enough.
  static GamsValues reals(const std::vector<float>& v, std::int64_t d1 = 2, std::int64_t d2 = 3) {
    GamsValues g;
    g.dattp = 'r';
    g.dims = {d1, d2, 1, 1, 1, 1, 1};
    g.arr = v;
    return g;
  }
  // Pads the set list with zeros to the seven entries `mgwrig` takes. `setdn_` is shared by the
  // writes of a test, so a set marked by one write stays marked for the next.
  void write(std::int32_t u, const GamsValues& v, std::int32_t csdim, const std::string& name, const IV& sets,
             bool wrsets, bool gmshsa, const std::string& desc = " ") {
    IV stn = sets;
    stn.resize(7, 0);
    mgwrig(u, v, csdim, tf_fit(name, 12), stn, false, wrsets, mqmgcom1().mmnst, setdn_, gmshsa, desc, e_);
  }
  std::int32_t next_ = 1;
  std::vector<char> setdn_;
  std::string e_ = std::string(70, ' ');
};

TEST_F(Gams, ParameterWithTheSetListAndTheSetsWrittenOnce) {
  // The first index runs fastest, so slot 2 is (food, EU) and slot 3 is (manuf, EU). Slot 3 holds
  // a negative zero, which must count as zero and give no line.
  const std::vector<float> cost{1.0f, 0.0f, -2.5f, -0.0f, 0.0f, 0.0f};
  const std::vector<double> dbl{0.0, 0.0, 0.0, 0.0, 0.0, 123456789.123};
  GamsValues d;
  d.dattp = 'd';
  d.dims = {2, 3, 1, 1, 1, 1, 1};
  d.darr = dbl;
  const std::string got = file_of([&](std::int32_t u) {
    write(u, reals(cost), 2, "COST", {1, 2}, true, true);
    // COM and REG were marked by the first write, so this one asks for sets again and must give no
    // SET statement.
    write(u, d, 2, "PRICE", {1, 2}, true, true, "Prices by region");
  });
  const std::string want =
      "\nSET COM /\n \nfood\nmanuf\n\n/;\n"
      "\nSET REG /\n \nUSA\nEU\nROW\n\n/;\n"
      "\nPARAMETER COST(COM,REG)   /\n \n"
      "\"food\".\"USA\"    0.100000000000E+01\n"
      "\"food\".\"EU\"   -0.250000000000E+01\n"
      "\n/;\n"
      "\nPARAMETER PRICE(COM,REG) Prices by region /\n \n"
      "\"manuf\".\"ROW\"    0.123456789123E+09\n"
      "\n/;\n";
  EXPECT_EQ(got, want);
  // NEW is not an index of either coefficient, so its mark stays "n".
  EXPECT_EQ(std::string(setdn_.begin(), setdn_.begin() + 3), "wwn");
}

TEST_F(Gams, WithoutTheSetListAScalarAnAllZeroCoefficientAndALongName) {
  const std::string got = file_of([&](std::int32_t u) {
    write(u, reals({0, 0, 7, 0, 0, 0}), 2, "COST", {1, 2}, false, false);
    // With `csdim` 0 the statement is a SCALAR, and its value line has no label even though the
    // set list is asked for.
    write(u, reals({0.5f}, 1, 1), 0, "S", {}, false, true);
    write(u, reals({0, 0, 0, 0, 0, 0}), 2, "ZERO", {1, 2}, false, true);
    // The twelve-letter name is expected cut to its first ten letters. Slot 3 is (manuf, EU).
    write(u, reals({0, 0, 0, 1, 0, 0}), 2, "ABCDEFGHIJKL", {1, 2}, false, true);
  });
  const std::string want =
      "\nPARAMETER COST   /\n \n\"food\".\"EU\"    0.700000000000E+01\n\n/;\n"
      "\nSCALAR S   /\n \n   0.500000000000E+00\n\n/;\n"
      "\nPARAMETER ZERO(COM,REG)   /\n \n\"manuf\".\"ROW\"    0.000000000000E+00\n\n/;\n"
      "\nPARAMETER ABCDEFGHIJ(COM,REG)   /\n \n\"manuf\".\"EU\"    0.100000000000E+01\n\n/;\n";
  EXPECT_EQ(got, want);
}

TEST_F(Gams, IntegerValuesAndDeclaredSizesBeyondTheSets) {
  // Integer values over REG held in an array declared 4 long.
  GamsValues g;
  g.dattp = 'i';
  g.dims = {4, 1, 1, 1, 1, 1, 1};
  // REG has three elements, so the 99 in the fourth declared place must not appear; the zero for
  // EU gives no line either.
  const IV ints{3, 0, -1, 99};
  g.iarr = ints;
  const std::string got = file_of([&](std::int32_t u) { write(u, g, 1, "N", {2}, false, true); });
  EXPECT_EQ(got,
            "\nPARAMETER N(REG)   /\n \n\"USA\"    0.300000000000E+01\n\"ROW\"   -0.100000000000E+01\n\n/;\n");
}

// 8-byte values whose exponents take three digits keep the "E", so the
// number read back from each data line is the one written.
TEST_F(Gams, ThreeDigitExponentsKeepTheirLetterAndReadBack) {
  // The mantissa starts with 0., so the printed exponent is one above the usual one: 1.0e-99
  // prints as E-98 with two digits, while 4.0e99 prints as E+100 with three. The longest number,
  // -0.250000000000E+151, fills all 20 places.
  const std::vector<double> dbl{1.0e-200, -2.5e150, 1.0e-99, 4.0e99, -1.0e-100, 1.0e308};
  GamsValues d;
  d.dattp = 'd';
  d.dims = {2, 3, 1, 1, 1, 1, 1};
  d.darr = dbl;
  const std::string got = file_of([&](std::int32_t u) { write(u, d, 2, "TINY", {1, 2}, false, true); });
  const std::string want =
      "\nPARAMETER TINY(COM,REG)   /\n \n"
      "\"food\".\"USA\"   0.100000000000E-199\n"
      "\"manuf\".\"USA\"  -0.250000000000E+151\n"
      "\"food\".\"EU\"    0.100000000000E-98\n"
      "\"manuf\".\"EU\"   0.400000000000E+100\n"
      "\"food\".\"ROW\"   -0.100000000000E-99\n"
      "\"manuf\".\"ROW\"   0.100000000000E+309\n"
      "\n/;\n";
  EXPECT_EQ(got, want);
  std::vector<double> back;
  for (const std::string& line : testing_child::split_lines(got)) {
    // Data lines are the ones that start with a quote; the heading, the blank lines and the
    // closing line are passed over.
    if (line.empty() || line[0] != '"') continue;
    const std::string number = line.substr(line.rfind(' ') + 1);
    std::size_t used = 0;
    back.push_back(std::stod(number, &used));
    // `stod` stops at the first character it cannot use. Without the letter, 0.1-199 would read as
    // 0.1 with characters left over, so the whole token must be consumed.
    EXPECT_EQ(used, number.size()) << line;
  }
  ASSERT_EQ(back.size(), dbl.size());
  for (std::size_t k = 0; k < dbl.size(); ++k) EXPECT_DOUBLE_EQ(back[k], dbl[k]) << k;
}

TEST_F(Gams, Refusals) {
  struct Case {
    const char* tag;
    std::function<void()> run;
    std::string message;
  };
  const std::vector<float> v(6, 1.0f);
  // Each case spoils one thing: the kind letter, the count of marks, a mark, a set number (0 for
  // the second index), or a set whose elements are not known (NEW has status "e").
  const Case cases[] = {
      {"dattp", [&] { GamsValues g = reals(v); g.dattp = 'x'; write(0, g, 2, "C", {1, 2}, false, true); },
       "E-Unexpected DATTP"},
      {"mmnst2",
       [&] {
         // Calls `mgwrig` directly because `write` passes the real `mmnst`, which is 4 here and
         // not 99.
         IV stn{1, 2, 0, 0, 0, 0, 0};
         mgwrig(0, reals(v), 2, "C", stn, false, true, 99, setdn_, true, " ", e_);
       },
       "E-MMNST2 problem"},
      {"setdn", [&] { setdn_[0] = 'x'; write(0, reals(v), 2, "C", {1, 2}, true, true); }, "E-SETDN problem"},
      {"setno", [&] { write(0, reals(v), 2, "C", {1, 0}, false, false); }, "E-SETNO problem"},
      {"unknown", [&] { write(0, reals(v), 1, "C", {3}, false, false); },
       "E-The elements of one of the sets have not been specified"},
  };
  for (const Case& c : cases) {
    // The tag names the captured output that the next line reads back, so each case needs its own.
    HV_EXPECT_EXIT_CAPTURED(c.run(), 4, c.tag);
    EXPECT_NE(testing_child::read_captured(c.tag).out.find(c.message), std::string::npos) << c.tag;
  }
}

}  // namespace
}  // namespace hv
