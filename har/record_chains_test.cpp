// Tests of the one-dimensional record chains: layout, round trips at the
// record boundaries, sections, and the checks of damaged chains.
#include "har/record_chains.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>

#include "har/har_test_support.h"

namespace hv {
namespace {

using hartest::i4;
using hartest::rec;
using hartest::records_of;
using hartest::slurp;

// Runs the chain routines on one scratch file and compares what they write and read with bytes
// built by hand. The fixture sets up the run state and the path, and its helpers open the same
// unit either on a replaced file or on the existing one. Since the unit is sequential, a test
// writes its chains, closes or reopens the unit, and then reads in the same order. The stop tests
// instead drive a single call into a failed check and look for its status and text.
constexpr int kUnit = 71;
// Less the three head numbers, this allows 7997 values a record.
constexpr std::int32_t kMrecl = 8000;     // numeric record limit
// Less three, this leaves 29997 characters, to be divided by the string length: strings of 2 go
// 14998 to a record.
constexpr std::int32_t kMreclCh = 30000;  // character record limit

class RecordChains : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_child::start_run_state();
    path_ = hartest::scratch_dir() + "/chain.bin";
  }
  void TearDown() override { hartest::close_unit(kUnit); }
  // ASSERT_EQ returns only from this helper; after a failed open the calling test would still go
  // on.
  void open(fio::Status st) {
    fio::OpenSpec s;
    s.unit = kUnit;
    s.name = path_;
    s.status = st;
    s.access = fio::Access::sequential;
    s.form = fio::Form::unformatted;
    ASSERT_EQ(fio::open(s), 0);
  }
  void open_new() { open(fio::Status::replace); }
  // Closing first lets the next read begin at the first record of the file.
  void reopen() {
    hartest::close_unit(kUnit);
    open(fio::Status::old);
  }
  std::string path_;
  // Blank at the start, because the routines take a leading 'E' as the code of a failed check.
  std::string e_ = std::string(70, ' ');
};

TEST_F(RecordChains, LayoutOfOneChainAfterAnother) {
  open_new();
  const std::vector<std::int32_t> iv = {10, 20, 30, 40, 50, 60};
  const std::vector<float> rv = {1.5f, -2.0f};
  const std::string cv = "ab cd ef ";  // three strings of 3
  // (5 - 1) / 2 + 1 = 3 records, carrying 2, 2 and 1 values from elements 2 to 6.
  wr1i1(kUnit, 6, iv, 2, 5, 5, e_);     // two values a record: 3 records
  wr1r1(kUnit, 2, rv, 1, 0, kMrecl, e_);  // empty
  // Starting at string 2 skips the first three characters, so "cd " and "ef " are written.
  wr1c1(kUnit, 3, cv, 3, 2, 2, kMreclCh, e_);
  hartest::close_unit(kUnit);
  const std::string want = rec(i4(3) + i4(5) + i4(2) + i4(20) + i4(30)) + rec(i4(2) + i4(5) + i4(2) + i4(40) + i4(50)) +
                           rec(i4(1) + i4(5) + i4(1) + i4(60)) + rec(i4(1) + i4(0) + i4(0)) +
                           rec(i4(1) + i4(2) + i4(2) + "cd ef ");
  EXPECT_EQ(slurp(path_), want);

  // Read back in the same order into other sections; the rest is untouched.
  open(fio::Status::old);
  std::vector<std::int32_t> io(8, -1);
  std::vector<float> ro(3, 9.0f);
  std::string co(12, '#');
  std::int32_t t1 = -1, t2 = -1, t3 = -1;
  rd1i1(kUnit, 8, io, 3, t1, e_);
  // A reader checks its start even for an empty chain, so 3 must lie within the declared size.
  rd1r1(kUnit, 3, ro, 3, t2, e_);
  // Twelve characters hold four strings of 3; only the first two are overwritten.
  rd1c1(kUnit, 4, co, 3, 1, t3, e_);
  EXPECT_EQ(t1, 5);
  EXPECT_EQ(t2, 0);
  EXPECT_EQ(t3, 2);
  EXPECT_EQ(io, (std::vector<std::int32_t>{-1, -1, 20, 30, 40, 50, 60, -1}));
  EXPECT_EQ(ro, (std::vector<float>{9.0f, 9.0f, 9.0f}));
  EXPECT_EQ(co, "cd ef ######");
  // Checks that pass must leave the message blank.
  EXPECT_EQ(e_, std::string(70, ' '));
}

TEST_F(RecordChains, RoundTripsAtTheRecordBoundaries) {
  // None, exactly one full numeric record, one value more than that, and a chain of 126 numeric
  // records.
  for (const std::int32_t n : {0, 7997, 7998, 1000000}) {
    SCOPED_TRACE(n);
    // Keeps one element when n is 0, since the readers refuse a declared size below their start of
    // 1.
    std::vector<std::int32_t> iv(static_cast<std::size_t>(std::max(n, 1)));
    std::iota(iv.begin(), iv.end(), -3);
    std::vector<float> rv(iv.size());
    // Multiples of 0.25 in this range are exact in a float, so the values can be compared for
    // equality.
    for (std::size_t k = 0; k < rv.size(); ++k) rv[k] = static_cast<float>(k) * 0.25f - 7.0f;
    std::string cv(iv.size() * 2, ' ');
    // The pattern of 23 does not divide the 29996 characters of a full record, so a record stored
    // at the wrong place would show.
    for (std::size_t k = 0; k < cv.size(); ++k) cv[k] = static_cast<char>('a' + k % 23);
    const auto dim = static_cast<std::int32_t>(iv.size());
    open_new();
    wr1i1(kUnit, dim, iv, 1, n, kMrecl, e_);
    wr1r1(kUnit, dim, rv, 1, n, kMrecl, e_);
    wr1c1(kUnit, dim, cv, 2, 1, n, kMreclCh, e_);
    reopen();
    std::vector<std::int32_t> io(iv.size(), 0);
    std::vector<float> ro(rv.size(), 0.0f);
    std::string co(cv.size(), ' ');
    std::int32_t t = -1;
    rd1i1(kUnit, dim, io, 1, t, e_);
    EXPECT_EQ(t, n);
    rd1r1(kUnit, dim, ro, 1, t, e_);
    EXPECT_EQ(t, n);
    rd1c1(kUnit, dim, co, 2, 1, t, e_);
    EXPECT_EQ(t, n);
    if (n > 0) {
      EXPECT_EQ(io, iv);
      EXPECT_EQ(ro, rv);
      EXPECT_EQ(co, cv);
    }
    hartest::close_unit(kUnit);
    const std::vector<std::string> recs = records_of(slurp(path_));
    // Mirrors the writer's rounding up: 999999 / 7997 + 1 = 126 for the largest case, and 999999 /
    // 14998 + 1 = 67 for the strings.
    const std::size_t per = n <= 0 ? 1 : static_cast<std::size_t>((n - 1) / 7997 + 1);
    const std::size_t per_ch = n <= 0 ? 1 : static_cast<std::size_t>((n - 1) / 14998 + 1);
    ASSERT_EQ(recs.size(), 2 * per + per_ch);
    EXPECT_EQ(hartest::get4(recs[0], 0), static_cast<std::int32_t>(per)) << "records left on the first record";
    if (n == 7998) {
      EXPECT_EQ(hartest::get4(recs[0], 8), 7997);
      EXPECT_EQ(hartest::get4(recs[1], 0), 1);
      EXPECT_EQ(hartest::get4(recs[1], 8), 1);
      // 12 bytes of head plus 7997 values of 4 bytes.
      EXPECT_EQ(recs[0].size(), 32000u);
    }
  }
  // 29997 strings of length 1 fill one character record.
  std::string one(29997, ' ');
  for (std::size_t k = 0; k < one.size(); ++k) one[k] = static_cast<char>('A' + k % 26);
  open_new();
  wr1c1(kUnit, 29997, one, 1, 1, 29997, kMreclCh, e_);
  // The limit is now 29996, so the last string needs a record of its own; with the chain before it
  // the file has three records.
  wr1c1(kUnit, 29997, one, 1, 1, 29997, kMreclCh - 1, e_);  // one string less per record
  reopen();
  std::string back(29997, ' ');
  std::int32_t t = 0;
  rd1c1(kUnit, 29997, back, 1, 1, t, e_);
  EXPECT_EQ(back, one);
  rd1c1(kUnit, 29997, back, 1, 1, t, e_);
  EXPECT_EQ(back, one);
  hartest::close_unit(kUnit);
  const std::vector<std::string> recs = records_of(slurp(path_));
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(recs[0].size(), 30009u);
}

// Each case passes the checks that come before its own. For 140 the section ends at 2 + 4 - 1 = 5
// in an array of 4; for 150 the limit is (10 - 3) / 8 = 0 strings a record.
TEST_F(RecordChains, WriterChecks) {
  const std::vector<std::int32_t> iv(4, 1);
  const std::string cv(8, 'x');
  struct Case {
    const char* code;
    std::function<void(std::string&)> call;
  } cases[] = {
      {"POSITION: 110", [&](std::string& e) { wr1i1(kUnit, 4, iv, 0, 1, kMrecl, e); }},
      {"POSITION: 120", [&](std::string& e) { wr1i1(kUnit, 4, iv, 5, 1, kMrecl, e); }},
      {"POSITION: 130", [&](std::string& e) { wr1i1(kUnit, 4, iv, 1, -1, kMrecl, e); }},
      {"POSITION: 140", [&](std::string& e) { wr1i1(kUnit, 4, iv, 2, 4, kMrecl, e); }},
      {"POSITION: 150", [&](std::string& e) { wr1c1(kUnit, 1, cv, 8, 1, 1, 10, e); }},
  };
  for (const Case& c : cases) {
    HAR_EXPECT_STOP(
        {
          open_new();
          c.call(e_);
        },
        4, c.code);
  }
  // An empty chain makes no check on the start.
  open_new();
  // The same start of 0 gives code 110 as soon as there is a value to write.
  wr1i1(kUnit, 4, iv, 0, 0, kMrecl, e_);
  hartest::close_unit(kUnit);
  EXPECT_EQ(slurp(path_), rec(i4(1) + i4(0) + i4(0)));
}

// Damage that a count reveals stops with status 4 and its code, while a short record or a missing
// one is a read failure with status 1. In "values missing" the countdown is right, but the counts
// add up to 2 against a total of 3. In "record shorter than its count" three values need 24 bytes
// and only 16 are there.
TEST_F(RecordChains, DamagedChainsStopWithTheirCodes) {
  auto ints = [](std::initializer_list<std::int32_t> v) {
    std::string s;
    for (std::int32_t x : v) s += i4(x);
    return s;
  };
  // dimarr is both the declared size and the real size of the array read into.
  struct Case {
    const char* what;
    std::string bytes;
    std::int32_t dimarr, arrst;
    const char* text;
    int status;
  } cases[] = {
      {"start below 1", rec(ints({1, 1, 1, 5})), 4, 0, "TYPE: 1  POSITION: 110", 4},
      {"start past the array", rec(ints({1, 1, 1, 5})), 4, 5, "TYPE: 1  POSITION: 120", 4},
      {"negative count", rec(ints({1, 1, -1})), 4, 1, "TYPE: 1  POSITION: 210", 4},
      {"count above the total", rec(ints({1, 1, 2, 5, 6})), 4, 1, "TYPE: 1  POSITION: 220", 4},
      {"records missing", rec(ints({3, 2, 1, 5})) + rec(ints({1, 2, 1, 6})), 4, 1, "TYPE: 2  POSITION: 230", 4},
      // The values are stored up to element dimarr (the array has exactly
      // dimarr elements) before the size check stops the run.
      {"chain larger than the array", rec(ints({1, 5, 5, 1, 2, 3, 4, 5})), 4, 2, "TYPE: 3  POSITION: 240", 4},
      {"totals differ", rec(ints({2, 2, 1, 5})) + rec(ints({1, 3, 1, 6})), 4, 1, "TYPE: 4  POSITION: 250", 4},
      {"values missing", rec(ints({2, 3, 1, 5})) + rec(ints({1, 3, 1, 6})), 4, 1, "TYPE: 4  POSITION: 260", 4},
      {"record shorter than its count", rec(ints({1, 3, 3, 5})), 4, 1, "E-Read error", 1},
      {"end of file inside the chain", rec(ints({2, 2, 1, 5})), 4, 1, "E--END OF FILE DURING READ", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Written afresh for each case, as the bytes differ and the file is opened as an existing one.
    hartest::put_file(path_, c.bytes);
    HAR_EXPECT_STOP(
        {
          open(fio::Status::old);
          std::vector<std::int32_t> a(static_cast<std::size_t>(c.dimarr), 0);
          std::int32_t t = 0;
          rd1i1(kUnit, c.dimarr, a, c.arrst, t, e_);
        },
        c.status, c.text);
  }
}

}  // namespace
}  // namespace hv
