// Program-level tests of coefficient arrays with set and element
// information: a 3x2x4x5 real coefficient written dense, sparse, under
// WriteHAV3 "Always" and from double memory, read back into real, double
// and integer arrays with start positions and subset maps; strings read
// shorter than stored; the info records, their older separate form and the
// read echo; and the stops of the reads and writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/state.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "har/data_get.h"
#include "har/har_test_support.h"
#include "har/header_lists.h"
#include "har/metadata.h"
#include "har/setel_old.h"
#include "har/v3_arrays.h"
#include "sys/close.h"
#include "sys/filetest_support.h"
#include "sys/open.h"
#include "sys/switches.h"

namespace hv {
namespace {

using V = std::vector<std::int64_t>;
using IV = std::vector<std::int32_t>;
using RV = std::vector<float>;

// The 120 values of the coefficient, zeros included. It is the size given for source and target
// arrays, and the total expected from the header information even for the sparse form.
constexpr std::int64_t kN = 3 * 2 * 4 * 5;

// Pads a list to the fifteen entries the array calls take. The filler 1 leaves a product of
// extents unchanged, so 3, 2, 4, 5 still means 120 values, and as a start position it means the
// first element, so the same helper serves for starts.
V fifteen(std::initializer_list<std::int64_t> lead) {
  V v(lead);
  v.resize(15, 1);
  return v;
}

// Sets REG(3) x SEX(2) x COM(4) x AGE(5), all with element names.
tphasetandeltinfo coefficient_sets() {
  tphasetandeltinfo h;
  h.coeffdimknown = h.setinfoknown = true;
  h.coeffdim = 4;
  h.csname = hartest::pad("COEF", 40);
  const char* sets[] = {"REG", "SEX", "COM", "AGE"};
  // Each number is the 1-based place in the pool of a set's first element name: REG has names 1 to
  // 3, SEX 4 and 5, COM 6 to 9 and AGE 10 to 14. Reordering the names below means changing these
  // too.
  const std::int64_t elad[] = {1, 4, 6, 10};
  for (std::size_t i = 0; i < 4; ++i) {
    h.setnames[i] = hartest::pad(sets[i], 40);
    h.argstatus[i] = 'k';
    h.argelad[i] = elad[i];
    h.argelno[i] = 0;
  }
  std::string pool;
  for (const char* n : {"north", "south", "east", "female", "male", "food", "manuf", "serv", "trade", "a0-14",
                        "a15-29", "a30-44", "a45-64", "a65+"}) {
    // Every name takes exactly 12 characters, so name n begins at offset (n - 1) * 12 and the 14
    // names fill 168 characters.
    pool += hartest::pad(n, 12);
  }
  h.stel = pool;
  h.lenstringsinstel = 12;
  h.numstringsinstel = 14;
  h.totalsizestel = static_cast<std::int64_t>(pool.size());
  return h;
}

// The older separate form of the set information, over arrays of its own:
// room for `mmel` element names of `width` characters.
struct OldForm {
  // The fields of out are bound in the constructor body, after all the vectors exist. A conversion
  // that fills out therefore shows up in the vectors of this object, and that is where the tests
  // look.
  OldForm(std::int32_t mmel, std::size_t width) : stel(static_cast<std::size_t>(mmel), std::string(width, ' ')) {
    out.rdstnm = rdstnm;
    out.stno = stno;
    out.rdelst = rdelst;
    out.elno = elno;
    out.rdelad = rdelad;
    out.mmel = mmel;
    out.stel = stel;
    out.argeltnamearray = argelt;
  }
  // A copy would have its own vectors while its out still referred to those of the source object,
  // so copying is ruled out.
  OldForm(const OldForm&) = delete;
  OldForm& operator=(const OldForm&) = delete;
  std::vector<std::string> rdstnm = std::vector<std::string>(15, std::string(12, ' '));
  std::vector<std::string> stel;
  std::vector<std::string> argelt = std::vector<std::string>(15, std::string(12, ' '));
  IV stno = IV(15);
  IV elno = IV(15);
  IV rdelad = IV(15);
  std::vector<char> rdelst = std::vector<char>(15);
  old_setel_out out;
};

class HaCoef : public filetest::FileTest {
 protected:
  // The base fixture is set up first, then the run state, then the switches, and only then the
  // settings these tests depend on. The letter 'y' and the sparse switch decide which form each
  // header of write_file gets.
  void SetUp() override {
    FileTest::SetUp();
    testing_child::start_run_state();
    filetest::standard_switches();
    hvbas1().writehav3char = 'y';
    hvbas1().writesparseha = true;
    std::string e(70, ' ');
    hvseha("on", e);
    dims_ = fifteen({3, 2, 4, 5});
    ones_ = V(15, 1);
    sets_ = coefficient_sets();
    // Each value is its own 1-based storage number, so a value that lands in the wrong place is
    // recognised by its number. No value is 0 or negative, which leaves 0 and -1 free to mark
    // untouched cells.
    for (std::int64_t k = 0; k < kN; ++k) dense_.push_back(static_cast<float>(k + 1));
    sparse_.assign(kN, 0.0f);
    // Six values out of 120 are non-zero, with the first and last elements among them to pin both
    // ends. Index 17, for example, holds 18.
    for (const std::int64_t k : {0, 17, 40, 77, 101, 119}) sparse_[static_cast<std::size_t>(k)] = static_cast<float>(k + 1);
  }
  // Restores the letter that write_file changes for a moment, so that a test ending early doesn't
  // leave 'a' behind.
  void TearDown() override {
    hvbas1().writehav3char = 'y';
    FileTest::TearDown();
  }
  // Describes a write of the whole array: start 1 and full extent in each dimension, with no
  // subset maps. The result holds a view of the values and a pointer to sets_, so both must
  // outlive the put. Callers change single fields to get the other cases.
  putv3_args real_write(std::int32_t u, const char* header, const RV& values) {
    putv3_args a;
    a.outunit = u;
    a.header = header;
    a.numdims = 4;
    a.dimarray = dims_;
    a.writefromsingle = true;
    a.sizesinglearray = kN;
    a.singlearr = array_view<const float>(values.data(), kN);
    a.stposarray = ones_;
    a.hmtowritearray = dims_;
    a.nssmap = no_maps_;
    a.ssdecn = ione_;
    a.ssmp = one_;
    a.ssmpst = one_;
    a.ssios = one_;
    a.writse = true;
    a.thishasetandeltinfo = &sets_;
    a.lname = "A four-dimensional coefficient";
    return a;
  }
  // Leaves the target open. The caller must set exactly one of the readinto flags together with
  // its size and array, otherwise the read stops, as the Stops test checks.
  getv3_args read_into(std::int32_t u, const char* header) {
    getv3_args g;
    g.readunit = u;
    g.header = header;
    g.dimarray = dims_;
    g.stposarray = ones_;
    g.hmtoreadarray = dims_;
    return g;
  }
  // The file of the five coefficients.
  void write_file() {
    std::int32_t u = open_header_file("coef.har", "new");
    putv3haessnc(real_write(u, "ABCD", dense_), e_);
    putv3haessnc(real_write(u, "SPRS", sparse_), e_);
    // The letter is 'a' for this one put only. ABCD and ALWS hold the same values, yet the first
    // is expected as version 1 and the second as version 3.
    hvbas1().writehav3char = 'a';
    putv3haessnc(real_write(u, "ALWS", dense_), e_);
    hvbas1().writehav3char = 'y';
    std::vector<double> dbl(dense_.begin(), dense_.end());
    // A quarter is exact in both float and double, so the later comparisons need no tolerance. It
    // also tells these values from dense_: the first is 1.25 and the last 120.25.
    for (double& d : dbl) d += 0.25;
    putv3_args a = real_write(u, "DBLE", dense_);
    // real_write has already chosen the single-precision source, so that flag must go off before
    // the double one goes on. The dense_ view stays in the arguments, and reading back 1.25 proves
    // that the doubles were written.
    a.writefromsingle = false;
    a.writefromdouble = true;
    a.sizedoublearray = kN;
    a.doublearr = array_view<const double>(dbl.data(), kN);
    putv3haenossnc(a, e_);
    // Four strings of 12 characters.
    const std::string chars = "alpha-123456beta--123456gamma-123456delta-123456";
    // The one dimension counts strings, not characters: 4 strings of 12 make up the 48 characters
    // given as the array size.
    const V cdims = fifteen({4});
    putv3_args c;
    c.outunit = u;
    c.header = "CHAR";
    c.numdims = 1;
    c.dimarray = cdims;
    c.writefromchar = true;
    c.sizechararray = 48;
    c.lenstringsinmemory = 12;
    c.lenstringstowrite = 12;
    c.stposarray = ones_;
    c.hmtowritearray = cdims;
    c.lname = "Four strings";
    c.chararr = array_view<const char>(chars.data(), 48);
    putv3haenossnc(c, e_);
    // Twelve strings of 4 characters as a 3 x 4 array (version 3).
    const std::string twelve = "aaaabbbbccccddddeeeeffffgggghhhhiiiijjjjkkkkllll";
    const V d34 = fifteen({3, 4});
    // The arguments of the previous put are reused, and only what differs is set again. The
    // character count stays at 48 because 3 x 4 strings of 4 characters come to the same total,
    // and the long name stays as well.
    c.header = "CH34";
    c.numdims = 2;
    c.dimarray = d34;
    c.lenstringsinmemory = 4;
    c.lenstringstowrite = 4;
    c.hmtowritearray = d34;
    c.chararr = array_view<const char>(twelve.data(), 48);
    putv3haenossnc(c, e_);
    close_keep(u);
  }
  V dims_, ones_;
  std::vector<std::int32_t> no_maps_ = IV(15, 0);
  // One-element fillers for the map fields of a write that has no maps. The zeros in no_maps_ say
  // that no dimension uses one.
  std::vector<std::int32_t> ione_ = {0};
  V one_ = {1};
  tphasetandeltinfo sets_;
  RV dense_, sparse_;
  std::string e_ = std::string(70, ' ');
};

TEST_F(HaCoef, WrittenFormsReadBackWithInfoAndEcho) {
  write_file();
  const std::int32_t u = open_header_file("coef.har", "old");
  struct Form {
    const char* header;
    const char* dtype;
    const char* storage;
    std::int32_t version;
  };
  // Version 1 headers report their type in capitals and version 3 headers in small letters. DBLE
  // comes out as version 3 although the letter is back at 'y' when it is written.
  for (const Form& f : {Form{"ABCD", "RE", "FULL", 1}, Form{"SPRS", "RE", "SPSE", 1}, Form{"ALWS", "re", "FULL", 3},
                        Form{"DBLE", "de", "FULL", 3}}) {
    SCOPED_TRACE(f.header);
    tphabasicinfo b;
    tphasetandeltinfo s;
    translate_header_info(u, str(f.header), std::nullopt, &b, &s);
    EXPECT_EQ(b.datatype, f.dtype);
    EXPECT_EQ(b.stmeth, f.storage);
    EXPECT_EQ(b.haversioninteger, f.version);
    EXPECT_EQ(b.totalarraysizei8, kN);
  }

  // Into a real array of exactly the coefficient: the values, the infos
  // and the echo.
  RV r(kN, -1.0f);
  // The target has exactly the stored shape and is filled with -1, a value the header doesn't
  // hold, so an element left out would fail the comparison with dense_.
  getv3_args g = read_into(u, "ABCD");
  g.readintosingle = true;
  g.sizesinglearray = kN;
  g.singlearr = array_view<float>(r);
  g.report = true;
  std::string lname(40, '?');
  std::int32_t numdim = 0;
  tphasetandeltinfo se;
  tphabasicinfo bi;
  const std::string echo = filetest::terminal_of([&] { getv3hacess(g, lname, numdim, se, bi, e_); });
  EXPECT_EQ(echo, " (Read real array, size 3x2x4x5, header \"ABCD\".)\n");
  EXPECT_EQ(r, dense_);
  EXPECT_EQ(lname, hartest::pad("A four-dimensional coefficient", 40));
  EXPECT_EQ(numdim, 4);
  EXPECT_EQ(bi.sizearrayi8[3], 5);
  EXPECT_EQ(se.csname, hartest::pad("COEF", 40));
  EXPECT_EQ(se.coeffdim, 4);
  EXPECT_EQ(se.setnames[2], hartest::pad("COM", 40));
  EXPECT_EQ(se.argstatus[3], 'k');
  EXPECT_EQ(se.numstringsinstel, 14);
  const auto w = static_cast<std::size_t>(se.lenstringsinstel);
  // argelad counts names from 1, so the offset is (argelad - 1) times the name width. For AGE,
  // name 10 at a width of 12 begins at offset 108. The width is taken from the returned record and
  // not assumed.
  EXPECT_EQ(tf_trim(se.stel->substr(static_cast<std::size_t>(se.argelad[3] - 1) * w, w)), "a0-14");

  // The older separate form of the same information.
  OldForm o(20, 8);
  // The older form is narrower: set names of 40 characters come back in 12, and element names of
  // 12 in the 8 asked for here. There is room for 20 names and 14 are used, so the fifteenth must
  // still be blank.
  convhaseteltinfotooldbits(bi, se, 15, true, "MMEL", o.out, e_);
  EXPECT_TRUE(o.out.acdmkn);
  EXPECT_TRUE(o.out.stknow);
  EXPECT_EQ(o.out.acdim, 4);
  EXPECT_EQ(o.out.csname, hartest::pad("COEF", 12));
  EXPECT_EQ(o.rdstnm[3], hartest::pad("AGE", 12));
  // AGE has 5 elements, so the 4 is not its size but matches its place as the fourth set.
  EXPECT_EQ(o.stno[3], 4);
  EXPECT_EQ(o.rdelst[1], 'k');
  EXPECT_EQ(o.rdelad[2], se.argelad[2]);
  EXPECT_EQ(o.stel[0], "north   ");
  EXPECT_EQ(o.stel[13], "a65+    ");
  EXPECT_EQ(o.stel[14], std::string(8, ' '));

  // The sparse form into an integer array, the dense form into a double
  // array from position 11, and from double memory into reals.
  IV ints(kN, -1);
  g = read_into(u, "SPRS");
  g.readintoint = true;
  g.sizeintarray = kN;
  g.intarr = array_view<std::int32_t>(ints);
  getv3hacess(g, lname, numdim, se, bi, e_);
  // The zeros are checked too: the array started at -1, so a sparse read has to fill in the
  // elements that were not stored as well as the six that were.
  for (std::int64_t k = 0; k < kN; ++k) {
    ASSERT_EQ(ints[static_cast<std::size_t>(k)], static_cast<std::int32_t>(sparse_[static_cast<std::size_t>(k)]))
        << k;
  }
  // Ten extra places in front: with start position 11 the values go to indices 10 to 129, and
  // index 9 must keep its -1.
  std::vector<double> dbl(kN + 10, -1.0);
  for (const char* h : {"ABCD", "ALWS"}) {
    g = read_into(u, h);
    g.readintodouble = true;
    g.sizedoublearray = kN + 10;
    g.doublearr = array_view<double>(dbl);
    g.doublearrstpos = 11;
    getv3hacess(g, lname, numdim, se, bi, e_);
    EXPECT_EQ(dbl[9], -1.0);
    EXPECT_EQ(dbl[10], 1.0);
    EXPECT_EQ(dbl[kN + 9], static_cast<double>(kN));
  }
  RV fromd(kN, 0.0f);
  g = read_into(u, "DBLE");
  g.readintosingle = true;
  g.sizesinglearray = kN;
  g.singlearr = array_view<float>(fromd);
  getv3hacess(g, lname, numdim, se, bi, e_);
  EXPECT_EQ(fromd[0], 1.25f);
  EXPECT_EQ(fromd[kN - 1], kN + 0.25f);
  close_keep(u);
}

TEST_F(HaCoef, SubsetMapsAndShortStrings) {
  write_file();
  const std::int32_t u = open_header_file("coef.har", "old");
  // COM's 4 elements go to positions 2, 3, 5, 7 of a set of 7 through a
  // map; AGE's 5 lie in order after 3 elements of a set of 9.
  const V big = fifteen({3, 2, 7, 9});
  // The 1 in dimension 3 goes with the position list in ssmp, and the -1 in dimension 4 with the
  // offset 3 in ssios. ssdecn gives the number of the map each of these dimensions uses, in the
  // order of the dimensions.
  const IV nssmap = {0, 0, 1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const IV ssdecn = {1, 2};
  const V ssmp = {2, 3, 5, 7};
  const V ssmpst = {1, 0};
  const V ssios = {0, 3};
  RV r(3 * 2 * 7 * 9, 0.0f);
  getv3_args g = read_into(u, "ABCD");
  // Only the shape of the target grows. The section to read stays 3 x 2 x 4 x 5 as read_into set
  // it, because the whole header must be transferred.
  g.dimarray = big;
  g.readintosingle = true;
  g.sizesinglearray = static_cast<std::int64_t>(r.size());
  g.singlearr = array_view<float>(r);
  g.nssmap = nssmap;
  g.ssdecn = ssdecn;
  g.ssmp = ssmp;
  g.ssmpst = ssmpst;
  g.ssios = ssios;
  std::string lname(10, ' ');
  std::int32_t numdim = 0;
  tphasetandeltinfo se;
  tphabasicinfo bi;
  getv3hacess(g, lname, numdim, se, bi, e_);
  const std::int64_t comap[] = {2, 3, 5, 7};
  std::int64_t placed = 0;
  for (std::int64_t l = 1; l <= 5; ++l) {
    for (std::int64_t k = 1; k <= 4; ++k) {
      for (std::int64_t j = 1; j <= 2; ++j) {
        for (std::int64_t i = 1; i <= 3; ++i) {
          // The first index runs fastest. The stored strides are 1, 3, 6 and 24, while in the
          // target the last is 3 * 2 * 7 = 42. For i = j = l = 1 and k = 4, the stored number is
          // 19 and the target place is 1 + 6 * 6 + 3 * 42 = 163.
          const std::int64_t stored = i + (j - 1) * 3 + (k - 1) * 6 + (l - 1) * 24;
          const std::int64_t at = i + (j - 1) * 3 + (comap[k - 1] - 1) * 6 + (l + 3 - 1) * 42;
          ASSERT_EQ(r[static_cast<std::size_t>(at - 1)], static_cast<float>(stored)) << i << j << k << l;
          ++placed;
        }
      }
    }
  }
  EXPECT_EQ(placed, kN);
  // No stored value is 0, so exactly 378 - 120 = 258 zeros prove that nothing was written outside
  // the mapped places.
  EXPECT_EQ(std::count(r.begin(), r.end(), 0.0f), static_cast<std::ptrdiff_t>(r.size()) - kN);

  // Strings: 8 of the 12 stored characters into strings 2 to 5 of 6.
  std::string chars(72, '#');
  const V cdims = fifteen({4});
  // Start 13 is a character position, the first character of string 2. With 8 characters read into
  // strings of 12, the last four of each string keep their '#'.
  getv3cvc(u, "CHAR", cdims, 6, 13, 12, 1, 8, ones_, cdims, false, lname, e_, array_view<char>(chars));
  EXPECT_EQ(chars.substr(0, 12), std::string(12, '#'));
  EXPECT_EQ(chars.substr(12, 12), "alpha-12####");
  EXPECT_EQ(chars.substr(48, 12), "delta-12####");
  EXPECT_EQ(chars.substr(60, 12), std::string(12, '#'));
  EXPECT_EQ(lname, hartest::pad("Four strin", 10));

  // A 3 x 4 string header: 12 values, read as one run of strings.
  std::int32_t ndata = 0;
  hahmd1(u, str("CH34"), ndata, e_);
  EXPECT_EQ(ndata, 12);
  std::vector<std::string> run(13, std::string(5, '.'));
  std::int32_t ns = 0;
  std::int32_t chl = 0;
  // Starting at string 2 leaves run[0] alone, and the 12 strings end exactly at run[12]. Each
  // target string is one character longer than the stored ones, and its last dot survives.
  getcvn(u, "CH34", run, 13, 2, ns, chl, lname, e_);
  EXPECT_EQ(ns, 12);
  EXPECT_EQ(chl, 4);
  EXPECT_EQ(run[0], ".....");
  EXPECT_EQ(run[1], "aaaa.");
  EXPECT_EQ(run[12], "llll.");

  // A start row: a 3-row header into rows 2 to 4 of 4, and the echo of a
  // double read.
  std::vector<double> rows(4 * 2 * 4 * 5, 0.0);
  const V four = fifteen({4, 2, 4, 5});
  const V from2 = fifteen({2});
  getv3_args d = read_into(u, "DBLE");
  d.dimarray = four;
  d.stposarray = from2;
  d.readintodouble = true;
  d.sizedoublearray = static_cast<std::int64_t>(rows.size());
  d.doublearr = array_view<double>(rows);
  d.report = true;
  const std::string echo = filetest::terminal_of([&] { getv3hacess(d, lname, numdim, se, bi, e_); });
  // The echo gives the stored size, not the 4 x 2 x 4 x 5 of the target, and calls the values real
  // although both header and target are double.
  EXPECT_EQ(echo, " (Read real array, size 3x2x4x5, header \"DBLE\".)\n");
  EXPECT_EQ(rows[0], 0.0);
  // Row 1 of each column is skipped, so indices 0 and 4 stay zero and the fourth stored value,
  // 4.25, moves to index 5.
  EXPECT_EQ(rows[1], 1.25);
  EXPECT_EQ(rows[3], 3.25);
  EXPECT_EQ(rows[4], 0.0);
  EXPECT_EQ(rows[5], 4.25);

  // The vector read with the set information in the older form.
  RV vec(kN, 0.0f);
  OldForm o(14, 12);
  const IV exp = {3, 2, 4, 5};
  // The arguments come in three groups of flag, size, array and start, for single, double and
  // integer targets, and just one flag may be true. The later true asks for the set information in
  // o.out, which has room for exactly the 14 names.
  grdivce(u, "ABCD", true, kN, array_view<float>(vec), 1, false, 0, {}, 1, false, 0, {}, 1, exp, false, lname, bi,
          se, true, o.out, e_);
  EXPECT_EQ(vec, dense_);
  EXPECT_EQ(o.rdstnm[0], hartest::pad("REG", 12));
  EXPECT_EQ(o.stel[8], hartest::pad("trade", 12));
  close_keep(u);
}

TEST_F(HaCoef, Stops) {
  write_file();
  const std::int32_t u = open_header_file("coef.har", "old");
  RV r(kN, 0.0f);
  std::string lname(10, ' ');
  std::int32_t numdim = 0;
  tphasetandeltinfo se;
  tphabasicinfo bi;
  getv3_args g = read_into(u, "ABCD");
  // Size and array are given but no flag, so this is the case of no target, and the next is the
  // case of two. The cases below keep changing the same g, so their order matters.
  g.sizesinglearray = kN;
  g.singlearr = array_view<float>(r);
  HAR_EXPECT_STOP(getv3hacess(g, lname, numdim, se, bi, e_), 4, "E-Problem with ReadInto logicals");
  g.readintosingle = true;
  g.readintoint = true;
  HAR_EXPECT_STOP(getv3hacess(g, lname, numdim, se, bi, e_), 4, "E-Problem with ReadInto logicals");
  g.readintoint = false;
  // The flag stays set on g from here on. Only getv3hacessd refuses it, and the getv3hacess calls
  // that follow reach their own stops.
  g.dumpv3data = true;
  HAR_EXPECT_STOP(getv3hacessd(g, lname, numdim, se, bi, e_), 4, "E-Depracted call with dumpv3");
  g.header = "NOPE";
  HAR_EXPECT_STOP(getv3hacess(g, lname, numdim, se, bi, e_), 1, "There is no header \"NOPE\" on the file.");
  // Too few values asked for, a start beyond the room, a map beyond the set.
  g.header = "ABCD";
  // One element fewer in the last dimension asks for 3 * 2 * 4 * 4 = 96 of the 120 values. A read
  // that doesn't cover the whole header is refused.
  const V fewer = fifteen({3, 2, 4, 4});
  g.hmtoreadarray = fewer;
  HAR_EXPECT_STOP(getv3hacess(g, lname, numdim, se, bi, e_), 1,
                  "E-Header \"ABCD\" holds 120 values, the read transfers 96");
  // The line before the stop names the header and the file read.
  HAR_EXPECT_STOP(getv3hacess(g, lname, numdim, se, bi, e_), 1, " %% Header \"ABCD\" in ");
  HAR_EXPECT_STOP(getv3hacess(g, lname, numdim, se, bi, e_), 1, "coef.har:\n");
  g.hmtoreadarray = dims_;
  // Starting at element 2, the last of the 120 values would need place 121.
  g.singlearrstpos = 2;
  HAR_EXPECT_STOP(getv3hacess(g, lname, numdim, se, bi, e_), 1,
                  "E-Header \"ABCD\" needs 121 elements, the array has 120");
  g.singlearrstpos = 1;
  // The target keeps extent 4 in dimension 3, but the largest position in the map is 7.
  const IV nssmap = {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const IV ssdecn = {1};
  const V ssmp = {2, 3, 5, 7};
  const V ssmpst = {1};
  g.nssmap = nssmap;
  g.ssdecn = ssdecn;
  g.ssmp = ssmp;
  g.ssmpst = ssmpst;
  g.ssios = ssmpst;
  HAR_EXPECT_STOP(getv3hacess(g, lname, numdim, se, bi, e_), 1, "E-Header \"ABCD\" needs 7 in dimension 3");
  IV exp = {3, 2, 4, 5};
  old_setel_out old;
  HAR_EXPECT_STOP(grdivce(u, "ABCD", true, kN, array_view<float>(r), 1, true, kN, {}, 1, false, 0, {}, 1, exp,
                          false, lname, bi, se, false, old, e_),
                  4, "E-Expect exactly one of ReadIntoSingle/Double/IntVec to be true");
  // The pool has 14 names: 13 places are too few.
  getv3_args ok = read_into(u, "ABCD");
  ok.readintosingle = true;
  ok.sizesinglearray = kN;
  ok.singlearr = array_view<float>(r);
  // This read succeeds and fills bi and se, which the conversion below takes as input.
  getv3hacess(ok, lname, numdim, se, bi, e_);
  std::vector<std::string> names(15, std::string(12, ' '));
  std::vector<std::string> stel(13, std::string(12, ' '));
  IV ints(15);
  std::vector<char> letters(15);
  old.rdstnm = names;
  old.stno = ints;
  old.rdelst = letters;
  old.elno = ints;
  old.rdelad = ints;
  old.argeltnamearray = names;
  old.mmel = 13;
  old.stel = stel;
  HAR_EXPECT_STOP(convhaseteltinfotooldbits(bi, se, 15, true, "MMEL", old, e_), 4, "BadSize");
  close_keep(u);
  // A write whose section runs past the source array.
  const std::int32_t w = open_header_file("bad.har", "new");
  putv3_args a = real_write(w, "OVER", dense_);
  // Three rows starting at row 2 end at row 2 + 3 - 1 = 4, one past the extent.
  const V past = fifteen({2, 1, 1, 1});
  a.stposarray = past;
  HAR_EXPECT_STOP(putv3haessnc(a, e_), 1, "E-Header \"OVER\" needs 4 in dimension 1, array extent 3");
  close_keep(w);
}

}  // namespace
}  // namespace hv
