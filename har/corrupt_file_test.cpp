// The corrupt-file suite: Header Array files built here byte by byte from
// the layouts, first valid (they must read back), then damaged one way at a
// time. Every damaged file must end the run with a clear message and never
// crash, hang or hand back wrong values. Run it under the sanitizers.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "har/build_header.h"
#include "har/data_get.h"
#include "har/har_test_support.h"
#include "har/header_index.h"
#include "har/read_header.h"
#include "sys/close.h"
#include "sys/filetest_support.h"
#include "sys/ring_reads.h"

namespace hv {
namespace {

using V = std::vector<std::int64_t>;
using namespace hartest;

std::string blanks(std::size_t n) { return std::string(n, ' '); }

// A version-3 header "AB" whose "DATA" holds 4-byte reals of `dims`, with
// the data records given.
std::string v3_header(const std::string& name, char type, const std::string& storage, const V& dims,
                      const std::vector<std::string>& data) {
  std::string meta = blanks(8) + std::string(1, type) + "t" + storage + pad("DATA", 10) + i4(static_cast<std::int64_t>(dims.size()));
  for (const auto d : dims) meta += i4(d);
  std::string out = rec(pad(name, 4)) + rec(blanks(4) + "V3Ver3" + pad("This record only distinguishes V1 and V3 headers", 70) + i4(0)) +
                    rec(blanks(4) + "DATA") + rec(meta) + rec(blanks(8) + i4(0));
  for (const auto& d : data) out += rec(d);
  return out + rec(blanks(4) + "END ");
}

std::string full_rec(std::int64_t left, const std::vector<float>& v, std::int64_t first = 1) {
  std::string p = blanks(8) + i8(left) + i8(static_cast<std::int64_t>(v.size())) + i8(first);
  for (const float x : v) p += r4(x);
  return p;
}

std::string sparse_rec(std::int64_t left, const std::vector<std::int64_t>& pos, const std::vector<float>& v) {
  std::string p = blanks(8) + i8(left) + i8(static_cast<std::int64_t>(pos.size())) + i8(1);
  for (const auto q : pos) p += i8(q);
  for (const float x : v) p += r4(x);
  return p;
}

// A version-1 "RL" header of a vector of n 4-byte reals, full.
std::string rl_header(const std::string& name, const std::vector<float>& v) {
  const auto n = static_cast<std::int64_t>(v.size());
  std::string main = blanks(4) + "RLFULL" + pad("A vector", 70) + i4(7) + i4(n);
  for (int d = 0; d < 6; ++d) main += i4(1);
  std::string dimrec = blanks(4) + i4(3) + i4(7) + i4(n);
  for (int d = 0; d < 6; ++d) dimrec += i4(1);
  std::string posrec = blanks(4) + i4(2) + i4(1) + i4(n);
  for (int d = 0; d < 6; ++d) posrec += i4(1) + i4(1);
  std::string vals = blanks(4) + i4(1);
  for (const float x : v) vals += r4(x);
  return rec(pad(name, 4)) + rec(main) + rec(dimrec) + rec(posrec) + rec(vals);
}

class CorruptFile : public filetest::FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    testing_child::start_run_state();
    filetest::standard_switches();
    open_state().hooks.rcrepw = nullptr;
  }
  std::int32_t open_old(const std::string& bytes) {
    put_file(path("f.har"), bytes);
    const std::int32_t u = filetest::new_unit();
    bool ok = false;
    std::string e(70, ' ');
    opflpn(u, path("f.har"), "old", "header", ok, e);
    EXPECT_TRUE(ok);
    return u;
  }
  // Header "AB" of unit u, n reals.
  static std::vector<float> read_ab_of(std::int32_t u, std::int64_t n) {
    std::vector<float> out(static_cast<std::size_t>(n), -9.0f);
    const V dims{n};
    data_args a;
    a.rdat = array_view<float>(out);
    register_header_data_obj(u, str("AB"), a, nullptr, &dims);
    read_header_data(u, str("AB"));
    return out;
  }
  std::vector<float> read_ab(const std::string& bytes, std::int64_t n) {
    const std::int32_t u = open_old(bytes);
    std::vector<float> out = read_ab_of(u, n);
    std::string e(70, ' ');
    clseq(u, "keep", e);
    return out;
  }
};

TEST_F(CorruptFile, ValidFilesReadBack) {
  EXPECT_EQ(read_ab(v3_header("AB", 'r', "FULL", {4}, {full_rec(2, {1, 2}), full_rec(1, {3, 4}, 3)}), 4),
            (std::vector<float>{1, 2, 3, 4}));
  EXPECT_EQ(read_ab(v3_header("AB", 'r', "SPSE", {5}, {sparse_rec(2, {2}, {7}), sparse_rec(1, {5}, {8})}), 5),
            (std::vector<float>{0, 7, 0, 0, 8}));
  EXPECT_EQ(read_ab(rl_header("AB", {5, 6, 7}), 3), (std::vector<float>{5, 6, 7}));
  // An empty file has no headers.
  const std::int32_t u = open_old("");
  std::vector<str> names;
  get_headers_on_file(u, names);
  EXPECT_TRUE(names.empty());
}

struct Damage {
  const char* what;
  std::string bytes;
  std::int64_t n;  // the size of "AB" to read (0: the file fails when opened)
  int status;
  const char* message;
};

TEST_F(CorruptFile, DamagedFilesStopWithAClearMessage) {
  const std::string good = v3_header("AB", 'r', "FULL", {4}, {full_rec(1, {1, 2, 3, 4})});
  std::string wrong_marker = good;
  wrong_marker[wrong_marker.size() - 1] = 'Z';  // trailing marker of the END record
  std::string bad_blank = rl_header("AB", {1, 2});
  bad_blank[8 + 4 + 4 + 1] = 'x';  // inside the blank field of the main record
  std::string huge = rec("AB  ") + i4(2000000000) + "    V3";
  const std::vector<Damage> cases = {
      {"truncated inside a data record", good.substr(0, good.size() - 30), 0, 1, "E-End of file during read"},
      {"truncated inside a marker", good.substr(0, good.size() - 2), 0, 1, "E-End of file during read"},
      {"wrong trailing marker", wrong_marker, 0, 1, "E-Record length mismatch"},
      {"non-blank field", bad_blank, 0, 1, "E-Nonblank at start of record"},
      {"first record not a name", rec("        ") + good, 0, 1, "E-Corrupted data: Not at header"},
      {"record longer than the file", huge, 0, 1, "E-End of file during read"},
      {"negative length", rec("AB  ") + i4(-8) + "xxxx", 0, 1, "E-Corrupted data: negative record length"},
      {"earlier version 3", rec("AB  ") + rec(blanks(4) + "DEFULL" + blanks(70) + i4(0)), 0, 1,
       "Found previous attempted version DE"},
      {"bad type", rec("AB  ") + rec(blanks(4) + "ZZFULL" + blanks(70) + i4(0)), 0, 1, "Bad Header Type ZZ"},
      {"main record count beyond its length", rec("AB  ") + rec(blanks(4) + "RLFULL" + blanks(70) + i4(7) + i4(3)), 0,
       1, "E-Corrupted data: dimension count does not fit the record"},
      {"wrong ndims", rec("AB  ") + rec(blanks(4) + "2RFULL" + blanks(70) + i4(1) + i4(3)), 0, 1,
       "Number of dimensions on Header /= 2"},
      {"value count beyond the record",
       v3_header("AB", 'r', "FULL", {4}, {blanks(8) + i8(1) + i8(5) + i8(1) + r4(1) + r4(2) + r4(3) + r4(4)}), 4, 1,
       "E-Corrupted data: value count does not fit the record"},
      {"value count beyond the buffer",
       v3_header("AB", 'r', "FULL", {4}, {blanks(8) + i8(1) + i8(20000) + i8(1) + r4(1)}), 4, 1,
       "E-Corrupted data: value count beyond the reader's buffer"},
      {"negative value count", v3_header("AB", 'r', "FULL", {4}, {blanks(8) + i8(1) + i8(-3) + i8(1)}), 4, 1,
       "E-Corrupted data: value count beyond the reader's buffer"},
      {"fewer values than the size", v3_header("AB", 'r', "FULL", {4}, {full_rec(2, {1, 2}), full_rec(1, {})}), 4, 1,
       "E-Corrupted data: fewer values than the header's size"},
      {"further full record announced", v3_header("AB", 'r', "FULL", {4}, {full_rec(2, {1, 2, 3, 4}), full_rec(1, {})}),
       4, 1, "Nrec /= 0 at end of write"},
      {"sparse positions out of order",
       v3_header("AB", 'r', "SPSE", {5}, {sparse_rec(1, {3, 2}, {1, 2})}), 5, 1,
       "E-Corrupted data: sparse positions not ascending"},
      {"sparse positions across records out of order",
       v3_header("AB", 'r', "SPSE", {5}, {sparse_rec(2, {3}, {1}), sparse_rec(1, {3}, {2})}), 5, 1,
       "E-Corrupted data: sparse positions not ascending"},
      {"sparse position beyond the section", v3_header("AB", 'r', "SPSE", {5}, {sparse_rec(1, {2, 6}, {1, 2})}), 5, 1,
       "E-Corrupted data: sparse position beyond the section"},
      {"sparse position zero", v3_header("AB", 'r', "SPSE", {5}, {sparse_rec(1, {0}, {1})}), 5, 1,
       "E-Corrupted data: sparse positions not ascending"},
      {"empty sparse record before the last",
       v3_header("AB", 'r', "SPSE", {5}, {sparse_rec(2, {}, {}), sparse_rec(1, {2}, {1})}), 5, 1,
       "E-Corrupted data: empty sparse record before the last"},
      {"records-left count out of sequence",
       v3_header("AB", 'r', "SPSE", {5}, {sparse_rec(3, {1}, {1}), sparse_rec(1, {2}, {1})}), 0, 1, "nrec problem"},
      {"records-left counter below 1",
       v3_header("AB", 'r', "SPSE", {5}, {sparse_rec(INT64_MIN, {1}, {1}), sparse_rec(1, {2}, {1})}), 0, 1,
       "E-Corrupted data: records-left counter below 1"},
      {"sub-header dimensions beyond the file",
       rec("AB  ") + rec(blanks(4) + "V3Ver3" + blanks(70) + i4(0)) + rec(blanks(4) + "0001") +
           rec(blanks(8) + "ctFULL" + pad("LongName", 10) + i4(2) + i4(12) + i4(2000000000)) + rec(blanks(8) + i4(0)) +
           rec(blanks(4) + "END "),
       0, 1, "E-Corrupted data: sub-header dimensions larger than the file can hold"},
      {"string longer than the header's length",
       rec("AB  ") + rec(blanks(4) + "V3Ver3" + blanks(70) + i4(0)) + rec(blanks(4) + "0001") +
           rec(blanks(8) + "ctFULL" + pad("LongName", 10) + i4(2) + i4(3) + i4(1)) + rec(blanks(8) + i4(0)) +
           rec(blanks(8) + i8(1) + i8(1) + i8(1) + i4(9) + "TOOLONGXX") + rec(blanks(4) + "END "),
       0, 1, "E-Corrupted data: string longer than the header's length"},
      {"version-3 dimensions whose product overflows",
       v3_header("AB", 'r', "SPSE", {2000000000, 2000000000, 2000000000}, {sparse_rec(1, {1}, {1})}), 0, 1,
       "E-Corrupted data: dimensions whose product no array can have"},
      {"version-1 dimensions whose product overflows",
       rec("AB  ") + rec(blanks(4) + "RLSPSE" + blanks(70) + i4(7) + i4(2000000000) + i4(2000000000) +
                         i4(2000000000) + i4(1) + i4(1) + i4(1) + i4(1)),
       0, 1, "E-Corrupted data: dimensions whose product no array can have"},
      // One flipped byte in a 1C header's string length (2 -> 33,554,434):
      // every string stands at its full length, so the file cannot hold them.
      {"1C strings longer than the file",
       rec("AB  ") + rec(blanks(4) + "1CFULL" + blanks(70) + i4(2) + i4(2) + i4(33554434)) +
           rec(blanks(4) + i4(1) + i4(2) + i4(2) + "abcd"),
       0, 1, "E-Corrupted data: string count and length larger than the file can hold"},
      {"1C string count beyond the file",
       rec("AB  ") + rec(blanks(4) + "1CFULL" + blanks(70) + i4(2) + i4(2000000000) + i4(0)) +
           rec(blanks(4) + i4(1) + i4(0) + i4(0)),
       0, 1, "E-Corrupted data: string count and length larger than the file can hold"},
      {"full version-3 block larger than the file",
       v3_header("AB", 'r', "FULL", {4, 1000}, {full_rec(1, {1, 2, 3, 4})}), 0, 1,
       "E-Corrupted data: more values than the data records can hold"},
      {"1C record count beyond its length",
       rec("AB  ") + rec(blanks(4) + "1CFULL" + blanks(70) + i4(2) + i4(2) + i4(4)) +
           rec(blanks(4) + i4(1) + i4(2) + i4(3) + "ABCDEFGH"),
       2, 1, "E-Corrupted data: string count does not fit the record"},
  };
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.what);
    if (d.n == 0) {
      HAR_EXPECT_STOP(open_old(d.bytes), d.status, d.message);
    } else if (std::string(d.what).find("1C") != std::string::npos) {
      auto read_strings = [&] {
        const std::int32_t u = open_old(d.bytes);
        std::vector<str> out(2);
        const V dims{2};
        data_args a;
        a.strdat = array_view<str>(out);
        register_header_data_obj(u, str("AB"), a, nullptr, &dims);
        read_header_data(u, str("AB"));
      };
      HAR_EXPECT_STOP(read_strings(), d.status, d.message);
    } else {
      HAR_EXPECT_STOP(read_ab(d.bytes, d.n), d.status, d.message);
    }
  }
}

// Only an empty extent in the dimension record of a full version-1 header
// matters to the reader: extents whose product no integer holds are never
// multiplied, and the values still come back.
TEST_F(CorruptFile, HugeExtentsInTheDimensionRecordAreNotMultiplied) {
  std::string bytes = rl_header("AB", {5, 6, 7});
  std::string dimrec = blanks(4) + i4(3) + i4(7) + i4(3);
  for (int d = 0; d < 6; ++d) dimrec += i4(16777215);
  const std::string good_dimrec = rec(blanks(4) + i4(3) + i4(7) + i4(3) + i4(1) + i4(1) + i4(1) + i4(1) + i4(1) + i4(1));
  const auto at = bytes.find(good_dimrec);
  ASSERT_NE(at, std::string::npos);
  bytes.replace(at, good_dimrec.size(), rec(dimrec));
  EXPECT_EQ(read_ab(bytes, 3), (std::vector<float>{5, 6, 7}));
}

// Full records of the given sizes holding 1, 2, 3, ... in order.
std::vector<std::string> counted_records(const std::vector<int>& sizes) {
  std::vector<std::string> recs;
  float next = 1;
  std::int64_t first = 1;
  for (std::size_t r = 0; r < sizes.size(); ++r) {
    std::vector<float> v;
    for (int k = 0; k < sizes[r]; ++k) v.push_back(next++);
    recs.push_back(full_rec(static_cast<std::int64_t>(sizes.size() - r), v, first));
    first += sizes[r];
  }
  return recs;
}

std::vector<float> counting(std::size_t n) {
  std::vector<float> v(n);
  for (std::size_t k = 0; k < n; ++k) v[k] = static_cast<float>(k + 1);
  return v;
}

// Consecutive records are taken several at a time: records whose length
// differs from the one before them, and sections whose runs end where a
// record ends, read back as when read one by one.
TEST_F(CorruptFile, RecordsOfChangingLengthsReadBack) {
  for (const auto& sizes : std::vector<std::vector<int>>{
           {3, 3, 3, 3, 2}, {3, 3, 5, 3}, {2, 2, 2, 2, 2, 2, 2}, {1, 13}, {14}}) {
    SCOPED_TRACE(sizes.size());
    EXPECT_EQ(read_ab(v3_header("AB", 'r', "FULL", {14}, counted_records(sizes)), 14), counting(14));
  }
  // 24 values in records of 2 into rows 2-9 of a 10 x 3 array: each run of
  // 8 values ends with a record; rows 1 and 10 keep their values.
  const std::int32_t u = open_old(v3_header("AB", 'r', "FULL", {8, 3}, counted_records(std::vector<int>(12, 2))));
  std::vector<float> big(30, -1.0f);
  read_real_section(u, "AB", big, V{10, 3}, V{2, 1}, V{8, 3});
  std::vector<float> want(30, -1.0f);
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 8; ++r) want[static_cast<std::size_t>(10 * c + 1 + r)] = static_cast<float>(8 * c + r + 1);
  }
  EXPECT_EQ(big, want);
}

// Damage that appears after the file was indexed, in a record that would
// be read ahead with others, reports as for that record read alone. (The
// records are longer than a stream buffer, so that no read of the file
// before the damage can hold the bytes damaged.)
TEST_F(CorruptFile, DamageAfterIndexingReportsAsForOneRecord) {
  const std::vector<int> sizes{600, 600, 600, 600, 400};
  const std::string good = v3_header("AB", 'r', "FULL", {2800}, counted_records(sizes));
  const std::string third = rec(counted_records(sizes)[2]);
  const std::size_t at = good.find(third);
  ASSERT_NE(at, std::string::npos);
  struct Late {
    const char* what;
    std::function<void()> damage;
    const char* message;
  };
  const std::vector<Late> cases = {
      {"file cut inside the fourth record",
       [&] { std::filesystem::resize_file(path("f.har"), at + third.size() + 20); }, "E-End of file during read"},
      {"non-blank field of the third record",
       [&] {
         std::string b = good;
         b[at + 4 + 3] = 'x';
         put_file(path("f.har"), b);
       },
       "E-Nonblank at start of record"},
      {"trailing marker of the third record",
       [&] {
         std::string b = good;
         b[at + third.size() - 4] = 'Z';
         put_file(path("f.har"), b);
       },
       "E-Record length mismatch"},
  };
  for (const Late& c : cases) {
    SCOPED_TRACE(c.what);
    auto read = [&] {
      const std::int32_t u = open_old(good);
      c.damage();
      read_ab_of(u, 2800);
    };
    HAR_EXPECT_STOP(read(), 1, c.message);
    HAR_EXPECT_STOP(read(), 1, "This happened in routine read_header_r_r_full at line");
  }
}

// A long run of records of one length, stepped over in the index pass
// (where the records' markers are read ahead in batches when the system
// allows): the values come back, and damage anywhere in the run stops with
// the message and routine of the damaged record, batched or not. A second
// header follows, so that reads ahead run past the first one's end.
TEST_F(CorruptFile, DamageInALongRunOfRecordsReportsWithOrWithoutReadAhead) {
  const std::vector<int> sizes(80, 100);
  const std::vector<std::string> recs = counted_records(sizes);
  const std::string tail_header = v3_header("CD", 'r', "FULL", {250}, counted_records(std::vector<int>(5, 50)));
  const std::string good = v3_header("AB", 'r', "FULL", {8000}, recs) + tail_header;
  auto at_record = [&](std::size_t k) {
    const std::size_t at = good.find(rec(recs[k]));
    EXPECT_NE(at, std::string::npos);
    return at;
  };
  struct Late {
    const char* what;
    std::string bytes;
    const char* message;
  };
  std::vector<Late> cases;
  for (const std::size_t k : {std::size_t{4}, std::size_t{21}, std::size_t{60}, std::size_t{79}}) {
    std::string b = good;
    b[at_record(k) + rec(recs[k]).size() - 4] = 'Z';
    cases.push_back({"trailing marker", b, "E-Record length mismatch"});
  }
  {
    std::string b = good;
    const std::size_t at = at_record(40);
    b.replace(at, rec(recs[40]).size(), rec(full_rec(7, counting(100))));
    cases.push_back({"records-left count out of sequence", b, "nrec problem"});
  }
  cases.push_back({"file cut inside record 50", good.substr(0, at_record(50) + 200), "E-End of file during read"});
  for (const bool batched : {true, false}) {
    ring::allow_ring_reads(batched);
    SCOPED_TRACE(batched ? "read ahead allowed" : "read ahead off");
    EXPECT_EQ(read_ab(good, 8000), counting(8000));
    for (const Late& c : cases) {
      SCOPED_TRACE(c.what);
      HAR_EXPECT_STOP(open_old(c.bytes), 1, c.message);
      if (std::string(c.message) != "nrec problem") {
        HAR_EXPECT_STOP(open_old(c.bytes), 1, "This happened in routine skip_data_block_v3 at line 270");
      }
    }
  }
  ring::allow_ring_reads(true);
}

// Header AB of version 3: two strings, "ab" and "c", whose declared length
// is damaged (2,000,000,000).
std::string damaged_length_strings() {
  return rec("AB  ") + rec(blanks(4) + "V3Ver3" + blanks(70) + i4(0)) + rec(blanks(4) + "DATA") +
         rec(blanks(8) + "ctFULL" + pad("DATA", 10) + i4(2) + i4(2000000000) + i4(2)) + rec(blanks(8) + i4(0)) +
         rec(blanks(8) + i8(2) + i8(1) + i8(1) + i4(2) + "ab") + rec(blanks(8) + i8(1) + i8(1) + i8(2) + i4(1) + "c") +
         rec(blanks(4) + "END ");
}

// A version-3 header of strings whose declared length is damaged (far
// beyond the file): the strings, stored without their trailing blanks,
// still read into caller strings as long as the file (one string to a
// record, as the reader's buffer for such a length allows), and nothing is
// sized from the declared length.
TEST_F(CorruptFile, DeclaredStringLengthBeyondTheFileSizesNothing) {
  const std::string bytes = damaged_length_strings();
  const std::int32_t u = open_old(bytes);
  std::vector<std::string> got(2, std::string(bytes.size(), 'x'));
  std::int32_t ns = 0, chl = 0;
  std::string lname(70, ' '), e(70, ' ');
  getcvn(u, "AB", got, 2, 1, ns, chl, lname, e);
  EXPECT_EQ(ns, 2);
  EXPECT_EQ(chl, 2000000000);
  EXPECT_EQ(got[0], "ab" + std::string(bytes.size() - 2, ' '));
  EXPECT_EQ(got[1], "c" + std::string(bytes.size() - 1, ' '));
}

// The same header's strings taken whole, as stored: each as long as its
// record says, nothing of the declared length.
TEST_F(CorruptFile, DeclaredStringLengthBeyondTheFileHoldsOnlyTheStoredStrings) {
  const std::string bytes = damaged_length_strings();
  const std::int32_t u = open_old(bytes);
  std::vector<str> got;
  std::int32_t chl = 0;
  std::string lname(70, ' ');
  get_header_strings(u, "AB", got, chl, lname);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].view(), "ab");
  EXPECT_EQ(got[1].view(), "c");
  EXPECT_EQ(chl, 2000000000);
}

// A version-1 1C header: main record (type, storage, name, 2 dimensions:
// count and length), then its records of `per` strings each.
std::string one_c(const std::string& name, std::int64_t count, std::int64_t clen,
                  const std::vector<std::vector<std::string>>& records) {
  std::string out = rec(pad(name, 4)) + rec(blanks(4) + "1CFULL" + pad("Names", 70) + i4(2) + i4(count) + i4(clen));
  std::int64_t left = static_cast<std::int64_t>(records.size());
  for (const auto& r : records) {
    std::string p = blanks(4) + i4(left--) + i4(count) + i4(static_cast<std::int64_t>(r.size()));
    for (const auto& x : r) p += pad(x, static_cast<std::size_t>(clen));
    out += rec(p);
  }
  return out;
}

// A 1C header whose count and length the rest of the file could hold (a
// larger header follows it) but its own records cannot: refused when the
// file is indexed, before anything is sized from the count.
TEST_F(CorruptFile, StringCountBeyondTheHeadersOwnRecordsIsRefused) {
  const std::vector<std::string> many(400, "name");
  const std::string good = one_c("AB", 2, 12, {{"a", "b"}}) + one_c("CD", 400, 12, {many});
  std::string e(70, ' ');
  clseq(open_old(good), "keep", e);
  const std::string damaged = one_c("AB", 300, 12, {{"a", "b"}}) + one_c("CD", 400, 12, {many});
  HAR_EXPECT_STOP(open_old(damaged), 1,
                  "E-Corrupted data: string count and length larger than the header's records can hold");
}

// Valid strings of every layout read the same through both character
// gets: into caller strings (blank-padded to the stored length, the rest
// of each caller string kept) and whole as stored.
TEST_F(CorruptFile, EveryStringLayoutReadsAsStored) {
  const auto v3c = [](const std::string& storage, std::int64_t clen, std::int64_t nstr,
                      const std::vector<std::string>& data) {
    std::string out = rec("AB  ") + rec(blanks(4) + "V3Ver3" + blanks(70) + i4(0)) + rec(blanks(4) + "DATA") +
                      rec(blanks(8) + "ct" + storage + pad("DATA", 10) + i4(2) + i4(clen) + i4(nstr)) +
                      rec(blanks(8) + i4(0));
    for (const auto& d : data) out += rec(d);
    return out + rec(blanks(4) + "END ");
  };
  const auto s4 = [](const std::string& x) { return i4(static_cast<std::int64_t>(x.size())) + x; };
  struct Layout {
    const char* what;
    std::string bytes;
    std::vector<std::string> caller;  // caller strings of 6, after the read
    std::vector<std::string> stored;
  };
  const std::vector<Layout> layouts = {
      {"version 1, 1C", one_c("AB", 3, 4, {{"ab", "c d"}, {"  e"}}), {"ab  xx", "c d xx", "  e xx"},
       {"ab", "c d", "  e"}},
      {"version 3, full", v3c("FULL", 4, 3, {blanks(8) + i8(2) + i8(2) + i8(1) + s4("ab") + s4("c d"),
                                            blanks(8) + i8(1) + i8(1) + i8(3) + s4("")}),
       {"ab  xx", "c d xx", "    xx"}, {"ab", "c d", ""}},
      {"version 3, sparse", v3c("SPSE", 4, 3, {blanks(8) + i8(1) + i8(1) + i8(1) + i8(2) + s4("zz")}),
       {"    xx", "zz  xx", "    xx"}, {"", "zz", ""}},
      {"version 3, strings with their blanks",
       v3c("FULL", 4, 2, {blanks(8) + i8(1) + i8(2) + i8(1) + s4("a  ") + s4("    ")}), {"a   xx", "    xx"},
       {"a  ", "    "}},
  };
  for (const Layout& l : layouts) {
    SCOPED_TRACE(l.what);
    const std::int32_t u = open_old(l.bytes);
    std::vector<std::string> got(l.caller.size(), "xxxxxx");
    std::int32_t ns = 0, chl = 0;
    std::string lname(70, ' '), e(70, ' ');
    getcvn(u, "AB", got, static_cast<std::int32_t>(got.size()), 1, ns, chl, lname, e);
    EXPECT_EQ(got, l.caller);
    EXPECT_EQ(chl, 4);
    std::vector<str> whole;
    get_header_strings(u, "AB", whole, chl, lname);
    std::vector<std::string> as_stored;
    for (const str& x : whole) as_stored.emplace_back(x.view());
    EXPECT_EQ(as_stored, l.stored);
    std::string ce(70, ' ');
    clseq(u, "keep", ce);
  }
}

TEST_F(CorruptFile, SizeOnFileAndSizeAskedMustAgree) {
  const std::string good = v3_header("AB", 'r', "FULL", {4}, {full_rec(1, {1, 2, 3, 4})});
  HAR_EXPECT_STOP(read_ab(good, 5), 1, "Mismatch between on file dim and data dim");
}

}  // namespace
}  // namespace hv
