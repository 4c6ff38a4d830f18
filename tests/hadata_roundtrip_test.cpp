// Program-level tests of getting and putting arrays by header name: a file
// written with every put, reopened through the file opener and read back
// with every get (values, long names, returned counts) with the echo
// transcript checked against golden files for each echo switch; the
// placement cases of the gets and puts as one table; and the stops of a
// missing header, an array too small and a truncated file in a child.
//
// Set HV_UPDATE_GOLDEN=1 to rewrite the golden transcripts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/state.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "har/data_get.h"
#include "har/data_put.h"
#include "har/v3_arrays.h"
#include "har/har_test_support.h"
#include "har/header_lists.h"
#include "har/metadata.h"
#include "sys/close.h"
#include "sys/filetest_support.h"
#include "sys/open.h"
#include "sys/switches.h"

namespace hv {
namespace {

using IV = std::vector<std::int32_t>;
using RV = std::vector<float>;
using SV = std::vector<std::string>;

class HaData : public filetest::FileTest {
 protected:
  // The base fixture and the run state come before the switches, which would otherwise have
  // nothing settled to act on. Echo starts as "on", and tests that want another mode call set_echo
  // themselves.
  void SetUp() override {
    FileTest::SetUp();
    testing_child::start_run_state();
    filetest::standard_switches();
    hvbas1().writehav3char = 'y';
    hvbas1().writesparseha = true;
    hvbas1().putcv_write_log_report = true;
    set_echo("on");
  }
  // write_all turns this report off for one header, so it is put back here in case a test ends in
  // between.
  void TearDown() override {
    hvbas1().putcv_write_log_report = true;
    FileTest::TearDown();
  }
  static void set_echo(const char* eha) {
    std::string e(70, ' ');
    hvseha(eha, e);
  }
  std::string e_ = std::string(70, ' ');
};

// A 5 x 4 matrix whose element (i, j) is 10 i + j.
IV imatrix() {
  IV m(20);
  // Stored by columns, with the row index running fastest: element (2, 3) is 23 and sits at index
  // 2 * 5 + 1 = 11. As each value spells out its row and column, the expected lists below can be
  // checked by eye.
  for (int j = 1; j <= 4; ++j) {
    for (int i = 1; i <= 5; ++i) m[static_cast<std::size_t>((j - 1) * 5 + i - 1)] = 10 * i + j;
  }
  return m;
}
RV rmatrix() {
  RV m(20);
  for (int j = 1; j <= 4; ++j) {
    // The same layout with half steps, all exact in float, so the tests compare with plain
    // equality. Element (2, 3) is 24 and element (3, 3) is 34.5.
    for (int i = 1; i <= 5; ++i) m[static_cast<std::size_t>((j - 1) * 5 + i - 1)] = 10.5f * i + j;
  }
  return m;
}
// The path starts at the source tree, so the result doesn't depend on the folder the test runs in.
std::string golden_path(const std::string& name) {
  return std::string(HV_SOURCE_DIR) + "/tests/hadata_golden/" + name;
}

void expect_golden(const std::string& name, const std::string& got) {
  // Whenever the variable is set, whatever its value, the transcript is written and nothing is
  // compared, so such a run can't detect a change in the echo. Binary mode keeps the line ends as
  // they were captured.
  if (std::getenv("HV_UPDATE_GOLDEN") != nullptr) {
    std::filesystem::create_directories(std::filesystem::path(golden_path(name)).parent_path());
    std::ofstream(golden_path(name), std::ios::binary) << got;
    return;
  }
  EXPECT_EQ(got, testing_child::read_file(golden_path(name))) << "golden transcript " << name;
}

// Writes one header with every put, and a few that stay silent.
void write_all(std::int32_t u, std::string& e) {
  const IV im = imatrix();
  const RV rm = rmatrix();
  const SV strings = {"first string....", "second string...", "third string....", "fourth string...",
                      "fifth string...."};
  // The numbers after the array are its size, the first string, the count and the length. This
  // takes strings 2 to 4 and keeps 10 of their 16 characters, so the first one stored is "second
  // str".
  putcv(u, "CHRS", strings, 5, 2, 3, 10, "Three strings of ten", e);
  // Thirty characters cut at 12 make three strings of 12, 12 and 6 characters, the last filled up
  // with blanks.
  putcsha("a command line of thirty chars", u, "CMDL", "The command line", 12, e);
  putim(u, "IMAT", im, 5, 4, 3, 2, "Integer matrix", e);
  // The section starts at row 2, column 3 and is 2 x 2, so it stores 23, 33, 24 and 34 in that
  // order.
  putis(u, "ISEC", im, 5, 4, 2, 3, 2, 2, "Integer section", e);
  // Five elements from the fourth on run across the end of the first column: 41, 51, 12, 22, 32.
  putiv(u, "IVEC", im, 20, 4, 5, 1, "Integer vector", e);
  putrm(u, "RMAT", rm, 5, 4, 3, 2, "Real matrix", e);
  putrs(u, "RSEC", rm, 5, 4, 2, 3, 2, 2, "Real section", e);
  putrv(u, "RVEC", rm, 20, 4, 5, 1, "Real vector", e);
  // The one name here with more than four characters. The test later expects version 3 for it, but
  // version 1 for IMAT.
  putrm(u, "LONGNAME", rm, 5, 4, 5, 4, "Real matrix with a long header name", e);
  putis(u, "XXIN", im, 5, 4, 1, 1, 2, 2, "Silent integers", e);
  putcv(u, "xxst", strings, 5, 1, 1, 16, "Reserved-looking strings", e);
  // Silences the echo for this one header only. The header itself is still written, and read_all
  // finds its strings.
  hvbas1().putcv_write_log_report = false;
  putcv(u, "CQUI", strings, 5, 1, 2, 16, "Quiet strings", e);
  hvbas1().putcv_write_log_report = true;
}

// Reads every header back and checks what arrived.
void read_all(std::int32_t u, std::string& e) {
  std::string lname(70, '?');
  // The target strings are 12 wide and the stored ones 10, so two stars must survive in each, and
  // the fourth string must stay all stars. The same filler method marks untouched places in the
  // reads below.
  SV s(4, std::string(12, '*'));
  getcvc(u, "CHRS", s, 4, 1, 3, 12, lname, e);
  EXPECT_EQ(s, (SV{"second str**", "third stri**", "fourth str**", std::string(12, '*')}));
  EXPECT_EQ(lname, hartest::pad("Three strings of ten", 70));

  SV cl(5, std::string(20, '-'));
  std::int32_t nsread = 0;
  std::int32_t chl = 0;
  // Reads into strings 2 to 4 of the five and returns the stored count and length, 3 and 12, not
  // those of the target.
  getcvn(u, "CMDL", cl, 5, 2, nsread, chl, lname, e);
  EXPECT_EQ(nsread, 3);
  EXPECT_EQ(chl, 12);
  EXPECT_EQ(cl[1], "a command li--------");
  EXPECT_EQ(cl[2], "ne of thirty--------");
  EXPECT_EQ(cl[3], " chars      --------");
  EXPECT_EQ(cl[4], std::string(20, '-'));
  EXPECT_EQ(lname, hartest::pad("The command line", 70));

  IV m(20, -1);
  // A 3 x 2 header goes into the top left corner of a 5 x 4 array. The second column begins at
  // index 5, the target's stride, and the rows between keep their -1.
  getimc(u, "IMAT", m, 5, 4, 0, 0, lname, e);
  EXPECT_EQ(m, (IV{11, 21, 31, -1, -1, 12, 22, 32, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
  EXPECT_EQ(lname, hartest::pad("Integer matrix", 70));
  IV sec(4, -1);
  getisc(u, "ISEC", sec, 2, 2, 1, 1, 0, 0, lname, e);
  EXPECT_EQ(sec, (IV{23, 33, 24, 34}));
  IV v(7, -1);
  std::int32_t nr = 0;
  std::int32_t nc = 0;
  // Start 2 puts the five values at indices 1 to 5 of seven, with one untouched place on either
  // side. The returned shape is the stored one, 5 x 1.
  getivn(u, "IVEC", v, 7, 2, nr, nc, lname, e);
  EXPECT_EQ(v, (IV{-1, 41, 51, 12, 22, 32, -1}));
  EXPECT_EQ(nr, 5);
  EXPECT_EQ(nc, 1);

  RV r(20, -1.0f);
  getrmc(u, "RMAT", r, 5, 4, 0, 0, lname, e);
  EXPECT_EQ(r[0], 11.5f);
  EXPECT_EQ(r[2], 32.5f);
  EXPECT_EQ(r[7], 33.5f);
  EXPECT_EQ(r[3], -1.0f);
  RV rs(4, -1.0f);
  getrsc(u, "RSEC", rs, 2, 2, 1, 1, 0, 0, lname, e);
  EXPECT_EQ(rs, (RV{24.0f, 34.5f, 25.0f, 35.5f}));
  RV rv(5, -1.0f);
  getrvn(u, "RVEC", rv, 5, 1, nr, nc, lname, e);
  EXPECT_EQ(rv, (RV{43.0f, 53.5f, 12.5f, 23.0f, 33.5f}));
  RV all(20, 0.0f);
  getrmc(u, "LONGNAME", all, 5, 4, 0, 0, lname, e);
  EXPECT_EQ(all, rmatrix());
  EXPECT_EQ(lname, hartest::pad("Real matrix with a long header name", 70));

  IV xx(4, 0);
  getisc(u, "XXIN", xx, 2, 2, 1, 1, 0, 0, lname, e);
  EXPECT_EQ(xx, (IV{11, 21, 12, 22}));
  SV one(1, std::string(16, ' '));
  getcvc(u, "xxst", one, 1, 1, 1, 16, lname, e);
  EXPECT_EQ(one[0], "first string....");
  SV two(2, std::string(16, ' '));
  getcvc(u, "CQUI", two, 2, 1, 2, 16, lname, e);
  EXPECT_EQ(two[1], "second string...");
}

TEST_F(HaData, EveryPutAndGetWithTheEchoSwitch) {
  struct Mode {
    const char* eha;
    const char* golden;
  };
  // "local" is expected to print the same text as "on", so both use one golden file. When the
  // golden files are rewritten, the later of the two modes decides what it holds.
  for (const Mode& mode : {Mode{"on", "echo_on.txt"}, Mode{"local", "echo_on.txt"}, Mode{"off", "echo_off.txt"}}) {
    SCOPED_TRACE(mode.eha);
    set_echo(mode.eha);
    const std::string name = std::string("all_") + mode.eha + ".har";
    std::string transcript = filetest::terminal_of([&] {
      const std::int32_t u = open_header_file(name, "new");
      write_all(u, e_);
      close_keep(u);
    });
    // The marker separates what the puts printed from what the gets printed, so one golden file
    // covers both halves.
    transcript += "----\n";
    transcript += filetest::terminal_of([&] {
      const std::int32_t u = open_header_file(name, "old");
      read_all(u, e_);
      // The file's header names and versions as the index knows them.
      std::vector<std::string> heads(20, std::string(40, ' '));
      // These lookups run inside the captured section, so anything they print becomes part of the
      // transcript. The 12 headers are all those of write_all, the silent ones included, in the
      // order written, which makes LONGNAME the ninth.
      std::int32_t nhead = 0;
      lsthd2(u, false, true, 20, "MMHEAD", heads, nhead, e_);
      EXPECT_EQ(nhead, 12);
      EXPECT_EQ(tf_trim(heads[8]), "LONGNAME");
      std::int32_t version = 0;
      // Null is passed for each result that isn't wanted.
      get_header_info(u, str("LONGNAME"), std::nullopt, nullptr, nullptr, nullptr, nullptr, nullptr, &version);
      EXPECT_EQ(version, 3);
      std::string dtype(2, ' ');
      get_header_info(u, str("IMAT"), std::nullopt, nullptr, nullptr, nullptr, nullptr, &dtype, &version);
      EXPECT_EQ(version, 1);
      EXPECT_EQ(dtype, "2I");
      get_header_info(u, str("CHRS"), std::nullopt, nullptr, nullptr, nullptr, nullptr, &dtype, &version);
      EXPECT_EQ(dtype, "1C");
      close_keep(u);
    });
    expect_golden(mode.golden, transcript);
  }
}

// The placement cases of the gets and puts: each row writes a header, and
// after the file is reopened, reads it back and checks where values went.
TEST_F(HaData, PlacementCases) {
  // All puts run first, into one file, and the checks follow once it has been reopened. Each case
  // therefore needs a header name of its own, and a check can't rely on anything its put left in
  // memory.
  struct Case {
    const char* what;
    std::function<void(std::int32_t, std::string&)> put;
    std::function<void(std::int32_t, std::string&)> check;
  };
  const IV im = imatrix();
  const RV rm = rmatrix();
  // The lambdas capture these by reference, so they must outlive the list of cases. Each get
  // overwrites them, and a check reads them right after its own call.
  std::string lname(20, ' ');
  std::int32_t nr = 0;
  std::int32_t nc = 0;
  // 1024 + 1024 + 452 = 2500 characters, with a different letter for each piece so that the cuts
  // can be seen in the result.
  const std::string long_text = std::string(1024, 'a') + std::string(1024, 'b') + std::string(452, 'c');
  const std::vector<Case> cases = {
      {"putim takes rows 1-3 of columns 1-2 of a 5 x 4 matrix",
       [&](std::int32_t u, std::string& e) { putim(u, "PIM", im, 5, 4, 3, 2, "", e); },
       [&](std::int32_t u, std::string& e) {
         IV got(6, 0);
         getimc(u, "PIM", got, 3, 2, 0, 0, lname, e);
         EXPECT_EQ(got, (IV{11, 21, 31, 12, 22, 32}));
       }},
      {"putis takes element (1,1) from row 2, column 3",
       [&](std::int32_t u, std::string& e) { putis(u, "PIS", im, 5, 4, 2, 3, 1, 1, "", e); },
       [&](std::int32_t u, std::string& e) {
         IV got(1, 0);
         getimc(u, "PIS", got, 1, 1, 0, 0, lname, e);
         EXPECT_EQ(got[0], 23);
       }},
      {"putrv writes elements 4 to 8",
       [&](std::int32_t u, std::string& e) { putrv(u, "PRV", rm, 10, 4, 5, 1, "", e); },
       [&](std::int32_t u, std::string& e) {
         // Element 4 is row 4 of column 1, so the run holds 43 and 53.5 and then goes on with 12.5
         // at the top of column 2.
         RV got(5, 0.0f);
         getrvn(u, "PRV", got, 5, 1, nr, nc, lname, e);
         EXPECT_EQ(got, (RV{43.0f, 53.5f, 12.5f, 23.0f, 33.5f}));
       }},
      {"getimc of 3 x 2 into 5 x 4 leaves 14 elements untouched",
       [&](std::int32_t u, std::string& e) { putim(u, "GIM", im, 5, 4, 3, 2, "", e); },
       [&](std::int32_t u, std::string& e) {
         IV got(20, -7);
         getimc(u, "GIM", got, 5, 4, 0, 0, lname, e);
         // 20 places less the 6 stored values. A count alone wouldn't show where they went, so the
         // top of column 2 is checked as well.
         EXPECT_EQ(std::count(got.begin(), got.end(), -7), 14);
         EXPECT_EQ(got[5], 12);
       }},
      {"getisc puts stored (1,1) at row 2, column 3",
       [&](std::int32_t u, std::string& e) { putim(u, "GIS", im, 5, 4, 3, 2, "", e); },
       [&](std::int32_t u, std::string& e) {
         IV got(20, 0);
         getisc(u, "GIS", got, 5, 4, 2, 3, 0, 0, lname, e);
         // Row 2, column 3 is index 2 * 5 + 1 = 11. Stored element (3, 2) moves by the same shift
         // to row 4, column 4, which is index 18.
         EXPECT_EQ(got[2 * 5 + 1], 11);
         EXPECT_EQ(got[3 * 5 + 3], 32);
       }},
      {"getrvn of 5 x 1 fills elements 4 to 8 of 10",
       [&](std::int32_t u, std::string& e) { putrv(u, "GRV", rm, 20, 1, 5, 1, "", e); },
       [&](std::int32_t u, std::string& e) {
         RV got(10, -1.0f);
         getrvn(u, "GRV", got, 10, 4, nr, nc, lname, e);
         EXPECT_EQ(got, (RV{-1, -1, -1, 11.5f, 22.0f, 32.5f, 43.0f, 53.5f, -1, -1}));
         EXPECT_EQ(nr, 5);
         EXPECT_EQ(nc, 1);
       }},
      {"getivn places a second column at a stride of dimarr when the array has room",
       [&](std::int32_t u, std::string& e) { putim(u, "GI2", im, 5, 4, 2, 2, "", e); },
       [&](std::int32_t u, std::string& e) {
         // The length passed is 3 while the array has 6 places, so the second column begins at
         // index 3 and the third place of each column stays 0.
         IV got(6, 0);
         getivn(u, "GI2", got, 3, 1, nr, nc, lname, e);
         EXPECT_EQ(got, (IV{11, 21, 0, 12, 22, 0}));
         EXPECT_EQ(nc, 2);
       }},
      {"getcvn of 7 strings of 12 from caller string 3",
       [&](std::int32_t u, std::string& e) {
         SV seven;
         for (int k = 1; k <= 7; ++k) seven.push_back("element-" + std::to_string(k) + "...");
         putcv(u, "GCN", seven, 7, 1, 7, 12, "", e);
       },
       [&](std::int32_t u, std::string& e) {
         // Seven strings from the third place fill got[2] to got[8], with one untouched string
         // after them and two untouched characters at the end of each.
         SV got(10, std::string(14, '#'));
         std::int32_t ns = 0;
         std::int32_t chl = 0;
         getcvn(u, "GCN", got, 10, 3, ns, chl, lname, e);
         EXPECT_EQ(ns, 7);
         EXPECT_EQ(chl, 12);
         EXPECT_EQ(got[1], std::string(14, '#'));
         EXPECT_EQ(got[2], "element-1...##");
         EXPECT_EQ(got[8], "element-7...##");
         EXPECT_EQ(got[9], std::string(14, '#'));
       }},
      {"putcv of no strings checks no length",
       [&](std::int32_t u, std::string& e) { putcv(u, "PC0", SV{}, 0, 1, 0, 0, "", e); },
       [&](std::int32_t u, std::string& e) {
         SV got(1, std::string(4, '#'));
         // Starts at -1 so that the expected 0 shows that the call has set it.
         std::int32_t ns = -1;
         std::int32_t chl = -1;
         getcvn(u, "PC0", got, 1, 1, ns, chl, lname, e);
         EXPECT_EQ(ns, 0);
         EXPECT_EQ(got[0], "####");
       }},
      {"putcsha cuts 2500 characters into 3 strings of 1024",
       [&](std::int32_t u, std::string& e) { putcsha(long_text, u, "PCS", "", 1024, e); },
       [&](std::int32_t u, std::string& e) {
         SV got(3, std::string(1024, '#'));
         std::int32_t ns = 0;
         std::int32_t chl = 0;
         getcvn(u, "PCS", got, 3, 1, ns, chl, lname, e);
         EXPECT_EQ(ns, 3);
         EXPECT_EQ(got[1], std::string(1024, 'b'));
         // Only the last piece is short: its 452 characters are filled up to 1024 with 572 blanks.
         EXPECT_EQ(got[2], std::string(452, 'c') + std::string(572, ' '));
       }},
      {"putcsha of an empty text writes one string of maxlen characters",
       [&](std::int32_t u, std::string& e) { putcsha("   ", u, "PCE", "", 8, e); },
       [&](std::int32_t u, std::string& e) {
         // A text of blanks counts as empty, yet one string of 8 blanks is stored, so a reader
         // still finds a header with a string in it.
         SV got(2, std::string(10, '#'));
         std::int32_t ns = 0;
         std::int32_t chl = 0;
         getcvn(u, "PCE", got, 2, 1, ns, chl, lname, e);
         EXPECT_EQ(ns, 1);
         EXPECT_EQ(chl, 8);
         EXPECT_EQ(got[0], std::string(8, ' ') + "##");
       }},
      {"a one-dimensional version-3 header has one column",
       [&](std::int32_t u, std::string& e) {
         const std::vector<std::int64_t> dims = {4, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
         const std::vector<std::int64_t> st(15, 1);
         putv3_args a;
         a.outunit = u;
         a.header = "ONEDIM";
         a.numdims = 1;
         a.dimarray = dims;
         a.writefromsingle = true;
         a.sizesinglearray = 4;
         a.singlearr = array_view<const float>(rm.data(), 4);
         a.stposarray = st;
         a.hmtowritearray = dims;
         putv3haenossnc(a, e);
       },
       [&](std::int32_t u, std::string& e) {
         RV got(4, 0.0f);
         getrvn(u, "ONEDIM", got, 4, 1, nr, nc, lname, e);
         EXPECT_EQ(got, (RV{11.5f, 22.0f, 32.5f, 43.0f}));
         EXPECT_EQ(nr, 4);
         EXPECT_EQ(nc, 1);
       }},
  };
  // Keeps the many small reads and writes from filling the test log, as no transcript is checked
  // here.
  set_echo("off");
  std::int32_t u = open_header_file("cases.har", "new");
  for (const Case& c : cases) c.put(u, e_);
  close_keep(u);
  u = open_header_file("cases.har", "old");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.check(u, e_);
  }
  close_keep(u);
}

// What a stopped child left in the caller's long name and array, printed
// when the process exits.
std::string g_lname;
// Global because an exit handler takes no arguments, and the stop ends the process without
// returning to the caller.
IV g_array;
// Prints the first two elements, so get_missing must have filled the array before this runs. The
// flush makes sure the line reaches the captured output.
void print_left() {
  std::printf("LEFT lname=[%s] array=%d,%d\n", g_lname.c_str(), g_array[0], g_array[1]);
  std::fflush(stdout);
}

void get_missing(std::int32_t u, std::string& e) {
  g_lname = "untouched";
  g_array = {-5, -6};
  // Registered before the read, because getimc doesn't return when the header is missing. The
  // printed line then shows that the name and array were left as they were.
  std::atexit(print_left);
  getimc(u, "NOPE", g_array, 1, 2, 0, 0, g_lname, e);
}

TEST_F(HaData, StopsInAChild) {
  set_echo("off");
  std::int32_t u = open_header_file("stops.har", "new");
  const IV im = imatrix();
  const RV rm = rmatrix();
  putim(u, "IMAT", im, 5, 4, 3, 2, "Integer matrix", e_);
  putrm(u, "RMAT", rm, 5, 4, 5, 4, "Real matrix", e_);
  close_keep(u);
  u = open_header_file("stops.har", "old");
  {
    // A missing header: the line, the stop, and nothing changed.
    const std::string tag = hartest::next_tag();
    HV_EXPECT_EXIT_CAPTURED(get_missing(u, e_), 1, tag);
    const std::string out = testing_child::read_captured(tag).out;
    EXPECT_NE(out.find("There is no header 'NOPE' on the file."), std::string::npos) << out;
    EXPECT_NE(out.find("E-HEADER NOT FOUND"), std::string::npos) << out;
    EXPECT_NE(out.find("LEFT lname=[untouched] array=-5,-6"), std::string::npos) << out;
  }
  // Arrays too small for what is stored or asked for.
  IV small(4, 0);
  std::string lname(10, ' ');
  // The header has 3 rows and the array only 2, so the read stops instead of storing the part that
  // would fit.
  HAR_EXPECT_STOP(getimc(u, "IMAT", small, 2, 2, 0, 0, lname, e_), 1,
                  "E-Header \"IMAT\" needs 3 in dimension 1, array extent 2");
  HAR_EXPECT_STOP(getimc(u, "RMAT", small, 2, 2, 0, 0, lname, e_), 1, "E-Header \"RMAT\" needs");
  std::int32_t nr = 0;
  std::int32_t nc = 0;
  IV vec(6, 0);
  // Three rows from position 5 end at 5 + 3 - 1 = 7, one past the six places.
  HAR_EXPECT_STOP(getivn(u, "IMAT", vec, 6, 5, nr, nc, lname, e_), 1, "E-Header \"IMAT\" needs 7 in dimension 1");
  // The first column, elements 18 to 20, just fits. The second lies one array length of 20 further
  // on and would end at element 40.
  HAR_EXPECT_STOP(putrv(u, "RVEC", rm, 20, 18, 3, 2, "", e_), 1,
                  "E-Header \"RVEC\" needs 40 elements, the array has 20");
  HAR_EXPECT_STOP(putcv(u, "CNEG", SV{}, 0, 1, -1, 4, "", e_), 4, "E-NPUT is negative");
  // A text passed in by the caller becomes the stop message, with "E-" in front. The string has 3
  // characters and 4 are asked for, which triggers it.
  std::string e = "Caller says the strings are too short";
  HAR_EXPECT_STOP(putcv(u, "CLEN", SV{"abc"}, 1, 1, 1, 4, "", e), 1, "E-Caller says the strings are too short");
  HAR_EXPECT_STOP(putcsha("text", u, "CSH0", "", 0, e_), 4, "E-MAXLEN must be at least 1");
  // 10241 is one more than 10 * 1024, so an eleventh string would be needed. The next case goes
  // one over on the length instead.
  HAR_EXPECT_STOP(putcsha(std::string(10241, 'x'), u, "CSHB", "", 1024, e_), 4,
                  "E-LocalMaxNumStrings is too small");
  HAR_EXPECT_STOP(putcsha(std::string(1025, 'x'), u, "CSHL", "", 1025, e_), 4, "E-LocalMaxLen is too small");
  close_keep(u);

  // A file cut short after it was indexed: the read fails as a data error.
  u = open_header_file("stops.har", "old");
  // The cut must come after the open, which still sees a complete file. RMAT was written last, so
  // the 30 missing bytes are taken from its end and the read of it runs out of data.
  std::filesystem::resize_file(path("stops.har"), std::filesystem::file_size(path("stops.har")) - 30);
  RV r(20, 0.0f);
  HAR_EXPECT_STOP(getrmc(u, "RMAT", r, 5, 4, 0, 0, lname, e_), 1, "E-End of file during read");
  close_keep(u);
}

}  // namespace
}  // namespace hv
