// Tests of the coefficient put: a four-dimensional coefficient with whole
// sets, a subset, a fixed element and an integer set written and read back
// with its names and set and element information; copies instead of
// writes; written types, string lengths and sections; and the stops.
#include "har/coef_headers.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/state.h"
#include "har/build_header.h"
#include "har/har_test_support.h"
#include "har/header_index.h"
#include "har/metadata.h"
#include "har/read_header.h"
#include "sys/close.h"
#include "sys/filetest_support.h"
#include "sys/open.h"

namespace hv {
namespace {

using V = std::vector<std::int64_t>;
using I = std::vector<std::int32_t>;

// Runs each test from a fresh run state with the same two write settings. Both settings live in
// global state that the writers consult, so a test that changes one affects every later put until
// it is set back.
class CoefHeaders : public filetest::FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    testing_child::start_run_state();
    filetest::standard_switches();
    open_state().hooks.rcrepw = nullptr;
    hvbas1().writehav3char = 'y';
    hvbas1().writesparseha = true;
  }
  void TearDown() override {
    // One test sets this switch to 'n' partway through. Setting it back here as well keeps that
    // value from outliving a test that is left early.
    hvbas1().writehav3char = 'y';
    FileTest::TearDown();
  }
};

// Vectors of one call kept alive.
struct Call {
  // The argument struct only holds spans onto these vectors, so they must not be resized once
  // `fill` has run, and the Call has to live until `putv3haess` returns. A copied Call would still
  // point at the vectors of the original.
  V dims, st, cnt, ssmp{0}, ssmpst{1}, ssios{0}, outdims;
  I nssmap, ssdecn{1};
  putv3haess_args a;
  // Call this after the dimension, start, count and map vectors are set, because it takes their
  // addresses and sizes as they are then. Source, target and name arguments are put straight into
  // `a` afterwards.
  void fill(std::int32_t unit, const char* header) {
    a.unitnr = unit;
    a.header = str(header);
    a.numdims = static_cast<std::int32_t>(dims.size());
    a.dimarray = dims;
    a.stposarray = st;
    a.hmtowritearray = cnt;
    // A zero per dimension means that no subset map applies. A test that wants a map fills this
    // vector first, as the four-dimensional case does with {0, 1, 0, 0}.
    if (nssmap.empty()) nssmap.assign(dims.size(), 0);
    a.nssmap = nssmap;
    a.ssdecn = ssdecn;
    a.ssmp = ssmp;
    a.ssmpst = ssmpst;
    a.ssios = ssios;
    // Both arms are lvalues of the same vector type, so the result refers to a member and the span
    // does not end up on a temporary copy. Without explicit output dimensions the section's counts
    // are used.
    a.outarraydims = outdims.empty() ? cnt : outdims;
  }
};

// Builds an element pool the way the headers expect it: names one after another at a fixed width
// of 12, so name n starts at offset (n - 1) * 12.
std::string pad12(std::initializer_list<const char*> names) {
  std::string s;
  for (const char* n : names) s += hartest::pad(n, 12);
  return s;
}

TEST_F(CoefHeaders, FourDimensionalCoefficientWithSetsRoundTrip) {
  // Source REG(3) x COM(4) x DST(3) x NUM(2); written: all of REG, the
  // subset SUB = COM positions 2 and 4, element usa (2) of DST, all of NUM.
  std::vector<float> src(3 * 4 * 3 * 2);
  // Each value is its own one-based position in storage order, so a wrong value read back shows
  // directly which source cell it came from.
  for (std::size_t k = 0; k < src.size(); ++k) src[k] = static_cast<float>(k + 1);
  tphasetandeltinfo h;
  h.coeffdimknown = h.setinfoknown = true;
  h.coeffdim = 4;
  h.csname = hartest::pad("COEF4", 40);
  const char* sets[] = {"REG", "SUB", "DST", "NUM"};
  const char status[] = {'k', 'k', 'e', 'u'};
  // One-based positions in the pool below: REG has names 1 to 3, SUB names 4 and 5, and the fixed
  // element usa is name 6. NUM has no element names, hence 0.
  const std::int64_t elad[] = {1, 4, 6, 0};
  // Only the fixed element carries a number. The 2 is its place in DST and has to agree with the
  // start position given for the third dimension.
  const std::int64_t elno[] = {0, 0, 2, 0};
  for (int i = 0; i < 4; ++i) {
    h.setnames[static_cast<std::size_t>(i)] = hartest::pad(sets[i], 40);
    h.argstatus[static_cast<std::size_t>(i)] = status[i];
    h.argelad[static_cast<std::size_t>(i)] = elad[i];
    h.argelno[static_cast<std::size_t>(i)] = elno[i];
  }
  h.stel = pad12({"north", "south", "east", "food", "serv", "usa"});
  h.lenstringsinstel = 12;
  h.numstringsinstel = 6;
  // Must equal names times width: 6 * 12 = 72.
  h.totalsizestel = 72;

  std::int32_t u = open_header_file("coef.har", "new");
  Call c;
  c.dims = {3, 4, 3, 2};
  // In the mapped second dimension, start 1 and count 2 run over the entries of the map, which in
  // turn give source positions 2 and 4. The third dimension is fixed by start 2 with count 1.
  c.st = {1, 1, 2, 1};
  c.cnt = {3, 2, 1, 2};
  c.nssmap = {0, 1, 0, 0};
  c.ssmp = {2, 4};
  c.fill(u, "CF4D");
  c.a.writefromsingle = true;
  c.a.sizesinglearray = static_cast<std::int64_t>(src.size());
  c.a.singlearr = array_view<float>(src);
  c.a.writse = true;
  c.a.hsei = &h;
  c.a.lname = "Four-dimensional coefficient";
  std::string errmes(70, ' ');
  putv3haess(c.a, errmes);
  close_keep(u);

  u = open_header_file("coef.har", "old");
  tphabasicinfo b;
  tphasetandeltinfo s;
  translate_header_info(u, str("CF4D"), std::nullopt, &b, &s);
  EXPECT_EQ(b.numdims, 4);
  EXPECT_TRUE(b.knownumsetandelt);
  // The section's size, 3 * 2 * 1 * 2, not the 72 cells of the source.
  EXPECT_EQ(b.totalarraysizei8, 12);
  EXPECT_EQ(b.sizearrayi8[1], 2);
  EXPECT_EQ(b.sizearrayi8[2], 1);
  EXPECT_EQ(b.longname, hartest::pad("Four-dimensional coefficient", 1024));
  EXPECT_EQ(s.csname, hartest::pad("COEF4", 40));
  EXPECT_EQ(s.coeffdim, 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(s.setnames[static_cast<std::size_t>(i)], hartest::pad(sets[i], 40)) << i;
    EXPECT_EQ(s.argstatus[static_cast<std::size_t>(i)], status[i]) << i;
    EXPECT_EQ(s.argelno[static_cast<std::size_t>(i)], elno[i]) << i;
  }
  EXPECT_EQ(s.argelad[0], 1);
  EXPECT_EQ(s.argelad[1], 4);
  EXPECT_EQ(s.argelad[3], 0);
  EXPECT_EQ(s.numstringsinstel, 6);
  // The address of usa is used for a lookup instead of being compared with 6, so the test asks
  // only that it leads to the right name. The check for at least 1 comes first because e - 1 is
  // turned into an unsigned offset.
  const std::int64_t e = s.argelad[2];
  ASSERT_GE(e, 1);
  const auto w = static_cast<std::size_t>(s.lenstringsinstel);
  EXPECT_EQ(s.stel->substr(static_cast<std::size_t>(e - 1) * w, 3), "usa");
  // Offset 3 * w is the fourth name, the one that SUB's address 4 refers to.
  EXPECT_EQ(s.stel->substr(3 * w, 4), "food");
  EXPECT_EQ(s.argeltnames[0], hartest::pad("usa", 40));
  EXPECT_EQ(s.coeffplusargsasstring, hartest::pad("COEF4(REG,SUB,\"usa\":DST,NUM)", 128));

  // The values: header (a, b, 1, d) holds source (a, map(b), 2, d).
  std::vector<float> got(12, -1.0f);
  data_args da;
  da.rdat = array_view<float>(got);
  const V dd = {3, 2, 1, 2};
  // The target array is registered before the read, which then fills it. It starts out as -1, a
  // value absent from the source, so cells left unfilled would show.
  register_header_data_obj(u, str("CF4D"), da, nullptr, &dd);
  read_header_data(u, str("CF4D"));
  close_keep(u);
  const int map[] = {2, 4};
  std::vector<float> want;
  for (int d = 1; d <= 2; ++d) {
    for (int bb = 0; bb < 2; ++bb) {
      for (int aa = 1; aa <= 3; ++aa) {
        // The strides are 1, 3, 3 * 4 = 12 and 12 * 3 = 36. The first cell, aa = 1 with map entry
        // 2 and d = 1, gives 1 + 3 + 12 + 0 = 16; the last gives 3 + 9 + 12 + 36 = 60.
        const int pos = aa + (map[bb] - 1) * 3 + (2 - 1) * 12 + (d - 1) * 36;
        want.push_back(src[static_cast<std::size_t>(pos - 1)]);
      }
    }
  }
  EXPECT_EQ(got, want);
}

TEST_F(CoefHeaders, WrittenTypesStringsAndSections) {
  std::int32_t u = open_header_file("types.har", "new");
  std::string errmes(70, ' ');
  // A 3 x 4 x 1 section from (2, 1, 1) of a 5 x 4 x 1 source: rows 2 to 4.
  std::vector<float> d(20);
  for (std::size_t k = 0; k < d.size(); ++k) d[k] = static_cast<float>(k + 1);
  Call c;
  c.dims = {5, 4, 1};
  c.st = {2, 1, 1};
  c.cnt = {3, 4, 1};
  c.fill(u, "SECT");
  c.a.writefromsingle = true;
  c.a.sizesinglearray = 20;
  c.a.singlearr = array_view<float>(d);
  c.a.lname = "section";
  putv3haess(c.a, errmes);
  // Double data under WriteHAV3 "never" is written as reals.
  hvbas1().writehav3char = 'n';
  std::vector<double> dbl = {0.5, 1.5, 2.5, 3.5};
  Call cd;
  cd.dims = {2, 2};
  cd.st = {1, 1};
  cd.cnt = {2, 2};
  cd.fill(u, "DBLR");
  cd.a.writefromdouble = true;
  cd.a.sizedoublearray = 4;
  cd.a.doublearr = array_view<double>(dbl);
  putv3haess(cd.a, errmes);
  hvbas1().writehav3char = 'y';
  // Strings of 12 characters in memory, 8 written.
  std::string chars = "abcdefghijkLMNOPQRSTUVWXyz0123456789";
  Call cc;
  cc.dims = {3};
  cc.st = {1};
  cc.cnt = {3};
  cc.fill(u, "STRS");
  cc.a.writefromchar = true;
  cc.a.sizechararray = 36;
  // The 36 characters are three strings of 12 without separators; each loses its last four when
  // written at length 8.
  cc.a.chararr = array_view<char>(chars.data(), 36);
  cc.a.lenstringsinmemory = 12;
  cc.a.lenstringstowrite = 8;
  cc.a.lname = "strings";
  putv3haess(cc.a, errmes);
  close_keep(u);

  u = open_header_file("types.har", "old");
  std::optional<std::vector<std::int32_t>> dims;
  char type = ' ';
  std::int32_t clen = 0;
  std::string lname(10, ' ');
  get_header_info(u, str("SECT"), std::nullopt, &lname, &dims, nullptr, &type, nullptr, nullptr);
  EXPECT_EQ(type, 'r');
  EXPECT_EQ(lname, hartest::pad("section", 10));
  EXPECT_EQ(*dims, (std::vector<std::int32_t>{3, 4, 1, 1, 1, 1, 1}));  // version 1: seven on file
  std::vector<float> got(12, 0.0f);
  data_args da;
  da.rdat = array_view<float>(got);
  const V dd = {3, 4, 1};
  register_header_data_obj(u, str("SECT"), da, nullptr, &dd);
  read_header_data(u, str("SECT"));
  // Source cell (i, j) holds i + (j - 1) * 5. The section starts at row 2, so its first column is
  // 2, 3, 4, its second begins at 2 + 5 = 7, and its last cell (4, 4) is 4 + 15 = 19.
  EXPECT_EQ(got[0], 2.0f);
  EXPECT_EQ(got[2], 4.0f);
  EXPECT_EQ(got[3], 7.0f);
  EXPECT_EQ(got[11], 19.0f);
  get_header_info(u, str("DBLR"), std::nullopt, nullptr, nullptr, nullptr, &type, nullptr, nullptr);
  EXPECT_EQ(type, 'r');
  get_header_info(u, str("STRS"), std::nullopt, nullptr, nullptr, &clen, &type, nullptr, nullptr);
  EXPECT_EQ(type, 'c');
  EXPECT_EQ(clen, 8);
  close_keep(u);
}

TEST_F(CoefHeaders, CopyInsteadOfWrite) {
  std::int32_t u = open_header_file("copy.har", "new");
  std::vector<float> src = {1, 2, 3, 4, 5, 6};
  std::vector<double> out(5, -1.0);
  Call c;
  c.dims = {3, 2};
  c.st = {2, 1};
  c.cnt = {2, 2};
  c.fill(u, "COPY");
  c.a.writefromsingle = true;
  c.a.sizesinglearray = 6;
  c.a.singlearr = array_view<float>(src);
  c.a.copytooutarraydbl = true;
  c.a.dimoutarraydbl = 5;
  c.a.outarraydbl = array_view<double>(out);
  // Four values from one-based position 2 just fill the five cells. Rows 2 and 3 of the two
  // columns are 2, 3 and 5, 6, and the untouched -1 in front shows that the start position was
  // kept.
  c.a.outarraydblstartpos = 2;
  c.a.copystyle = "nogaps";
  c.a.writse = true;  // not looked at: hsei is empty
  std::string errmes(70, ' ');
  putv3haess(c.a, errmes);
  EXPECT_EQ(out, (std::vector<double>{-1, 2, 3, 5, 6}));
  EXPECT_FALSE(file_has_header(u, str("COPY")));
  close_keep(u);
  // A copy must leave the file alone altogether, so even after closing it has no bytes.
  EXPECT_EQ(hartest::slurp(path("copy.har")).size(), 0u);
}

TEST_F(CoefHeaders, Stops) {
  std::vector<float> r(4);
  std::vector<double> d(4);
  struct Case {
    const char* text;
    // Sources come first and copy targets second, by type: r single, d double, i integer, c
    // character. The same letters appear in the expected messages.
    bool from_r, from_d, from_i, from_c, to_r, to_d, to_i;
  };
  const Case cases[] = {
      {"(E-Multiple From arguments: rd)", true, true, false, false, false, false, false},
      {"(E-Multiple From arguments:)", false, false, false, false, false, false, false},
      {"(E-Multiple Copy arguments: rd)", true, false, false, false, true, true, false},
      {"String copy NYI", false, false, false, true, true, false, false},
      {"no real to int or char", true, false, false, false, false, false, true},
      {"no double to int or char", false, true, false, false, false, false, true},
  };
  for (const Case& k : cases) {
    auto run = [&] {
      Call c;
      c.dims = {4};
      c.st = {1};
      c.cnt = {4};
      // Unit 0 is not opened here and no data array is attached, so the expected stop has to come
      // before either would be needed.
      c.fill(0, "STOP");
      c.a.writefromsingle = k.from_r;
      c.a.writefromdouble = k.from_d;
      c.a.writefromint = k.from_i;
      c.a.writefromchar = k.from_c;
      c.a.copytooutarray = k.to_r;
      c.a.copytooutarraydbl = k.to_d;
      c.a.copytooutintarray = k.to_i;
      std::string e(70, ' ');
      putv3haess(c.a, e);
    };
    HAR_EXPECT_STOP(run(), 4, k.text);
  }
}

}  // namespace
}  // namespace hv
