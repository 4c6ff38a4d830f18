// Byte-level tests of the data records: what the typed writers put on file
// is compared with records built here from the layouts, field by field
// (record lengths, records-left counts, counts, ordinals, positions, slices).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numeric>
#include <vector>

#include "har/char_records.h"
#include "har/header_info.h"
#include "har/har_test_support.h"
#include "har/slices.h"
#include "har/subheaders.h"
#include "har/v1_1c.h"
#include "har/write_v1.h"
#include "har/write_v3.h"

namespace hv {
namespace {

using namespace hartest;
using V = std::vector<std::int64_t>;

// These tests run the version-1 and version-3 record writers against a scratch file and compare
// the resulting bytes with records assembled by hand. Each fixture test opens the unit in SetUp,
// writes one or more blocks through an indexer that describes the section, then calls `written()`,
// which closes the unit and splits the file into records. Several blocks in one test share the
// file, so records are numbered across all of them in writing order. The slice test stands apart:
// it touches no file and checks only how a block is cut before it is written.
class DataRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_child::start_run_state();
    path = scratch_dir() + "/records.bin";
    open_stream(kUnit, path);
  }
  void TearDown() override {
    close_unit(kUnit);
    indexer_release(idx);
  }
  // The records written so far (the unit is closed).
  std::vector<std::string> written() {
    // Closing comes first so that the file is complete when it is read back. A test that wants to
    // write again afterwards must reopen the unit, as the version-1 value test does for each case.
    close_unit(kUnit);
    return records_of(slurp(path));
  }
  // Builds an indexer over a complete array: start 1 and full extent in each dimension. The
  // fixture holds one indexer at a time, so a pointer returned earlier must not be used after the
  // next call.
  indexer* whole(const V& dims) {
    indexer_release(idx);
    const V ones(dims.size(), 1);
    indexer_init(idx, dims, ones, dims);
    return idx;
  }
  static constexpr int kUnit = 71;
  std::string path;
  indexer* idx = nullptr;
};

// The 32 bytes that open a version-3 record: 8 blanks, then three 8-byte integers giving the
// records left (this one included), the elements in this record and the ordinal of its first
// element. A full record of 7996 reals therefore has 32 + 4 * 7996 = 32016 bytes.
std::string head8(std::int64_t left, std::int64_t n, std::int64_t first) {
  return std::string(8, ' ') + i8(left) + i8(n) + i8(first);
}

TEST_F(DataRecords, Version3FullRecordsCountDown) {
  std::vector<float> a(20000);
  std::iota(a.begin(), a.end(), 1.0f);
  write_header_r_r(kUnit, a, whole({100, 200}), 20000, false);
  // The writer must hand the indexer back at its start, so that the same section can be walked
  // again without a new init.
  EXPECT_EQ(idx->offset, 1);  // restarted
  const auto recs = written();
  ASSERT_EQ(recs.size(), 3u);
  // 20000 values at 7996 to a record give 7996, 7996 and a rest of 4008. The ordinals are 1, 1 +
  // 7996 = 7997 and 1 + 2 * 7996 = 15993, and the value at each ordinal equals it because the
  // array was filled from 1.
  const std::int64_t left[] = {3, 2, 1}, n[] = {7996, 7996, 4008}, first[] = {1, 7997, 15993};
  const std::size_t len[] = {32016, 32016, 16064};
  for (std::size_t r = 0; r < 3; ++r) {
    EXPECT_EQ(recs[r].size(), len[r]);
    EXPECT_EQ(recs[r].substr(0, 32), head8(left[r], n[r], first[r]));
    EXPECT_EQ(recs[r].substr(32, 4), r4(a[static_cast<std::size_t>(first[r] - 1)]));
  }
}

TEST_F(DataRecords, Version3ExactBytesFullAndSparse) {
  // Of these five values only 2.5 and NaN count as non-zero, so the sparse block has 2 entries at
  // positions 2 and 4. The full block keeps all five bit patterns, including the sign of -0.0.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<float> a{0.0f, 2.5f, -0.0f, nan, 0.0f};
  write_header_r_r(kUnit, a, whole({5}), 2, false);
  write_header_r_r(kUnit, a, whole({5}), 2, true);
  // 16777217 is 2^24 + 1, the first positive integer a 4-byte real cannot hold. It becomes
  // 16777216 in the integer-to-real block but survives in the double and integer blocks, which
  // shows that each writer converts to its own target type.
  std::vector<std::int32_t> big{16777217, 0, -3};
  write_header_i_r(kUnit, big, whole({3}), 2, false);
  write_header_i_d(kUnit, big, whole({3}), 2, true);
  write_header_i_i(kUnit, big, whole({3}), 2, false);
  const auto recs = written();
  ASSERT_EQ(recs.size(), 5u);
  EXPECT_EQ(recs[0], head8(1, 5, 1) + r4(0.0f) + r4(2.5f) + r4(-0.0f) + r4(nan) + r4(0.0f));
  // NaN is an entry, -0.0 is not.
  EXPECT_EQ(recs[1], head8(1, 2, 1) + i8(2) + i8(4) + r4(2.5f) + r4(nan));
  EXPECT_EQ(recs[2], head8(1, 3, 1) + r4(16777216.0f) + r4(0.0f) + r4(-3.0f));
  EXPECT_EQ(recs[3], head8(1, 2, 1) + i8(1) + i8(3) + r8(16777217.0) + r8(-3.0));
  EXPECT_EQ(recs[4], head8(1, 3, 1) + i4(16777217) + i4(0) + i4(-3));
}

// Whole files of full real records compared with records framed here from
// the walk order: contiguous arrays, sections whose runs cut across the
// record limit, and arrays seen at a stride; values with every kind of bits.
TEST_F(DataRecords, Version3FullRealFilesByteForByte) {
  // The 25222 values fill three records and leave 1234 for a fourth, so the contiguous case has
  // both full and partial records.
  std::vector<float> a(3 * 7996 + 1234);
  const float specials[] = {-0.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::denorm_min(), 0.0f};
  // The first five values of every stretch of 97 are special. They recur throughout the file, so a
  // conversion that changes NaN bits or drops the sign of zero shows up in any record.
  for (std::size_t k = 0; k < a.size(); ++k) a[k] = k % 97 < 5 ? specials[k % 97] : static_cast<float>(k) * 0.37f - 5.0f;
  struct Case {
    V dims, offset, ntodo;
    std::int64_t stride;
  } cases[] = {
      {{static_cast<std::int64_t>(a.size())}, {1}, {static_cast<std::int64_t>(a.size())}, 1},
      {{7996}, {1}, {7996}, 1},                   // exactly one record
      {{4000, 6}, {3, 1}, {3991, 6}, 1},          // runs of 3991 values
      {{311, 80}, {1, 2}, {311, 77}, 1},           // whole columns: one run
      {{100, 130}, {5, 3}, {90, 120}, 2},          // a strided view
  };
  close_unit(kUnit);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.ntodo));
    open_stream(kUnit, path);
    // The view may not reach past the vector once the stride is applied. With stride 2 only 25222
    // / 2 = 12611 elements exist although the dimensions multiply to 13000; the section ends at
    // element 121 * 100 + 94 = 12194, so it still fits.
    const std::int64_t extent = std::min<std::int64_t>(static_cast<std::int64_t>(a.size()) / c.stride,
                                                       std::accumulate(c.dims.begin(), c.dims.end(), std::int64_t{1},
                                                                       std::multiplies<>()));
    array_view<const float> view(a.data(), extent, c.stride);
    indexer_release(idx);
    indexer_init(idx, c.dims, c.offset, c.ntodo);
    std::vector<float> walk;
    // Collects the expected values element by element through the view, which applies the stride.
    // The runs cut the section where memory is not contiguous, not where records end: in the third
    // case two runs of 3991 give 7982 values, and the first record takes 14 more from the third
    // run.
    for_each_run(*idx, [&](std::int64_t first, std::int64_t n) {
      for (std::int64_t k = 0; k < n; ++k) walk.push_back(view(first + k));
    });
    indexer_restart(idx);
    ASSERT_EQ(static_cast<std::int64_t>(walk.size()),
              std::accumulate(c.ntodo.begin(), c.ntodo.end(), std::int64_t{1}, std::multiplies<>()));
    // The non-zero count is passed as 0 although the data has non-zeros: a full block takes its
    // size from the indexer, not from this count.
    write_header_r_r(kUnit, view, idx, 0, false);
    close_unit(kUnit);
    std::string want;
    const std::int64_t total = static_cast<std::int64_t>(walk.size());
    // Rounds up without an extra record at an exact multiple: 7996 values give 7995 / 7996 + 1 =
    // 1, and 7997 give 2.
    const std::int64_t nrec = (total - 1) / 7996 + 1;
    for (std::int64_t r = 0; r < nrec; ++r) {
      const std::int64_t first = r * 7996, n = std::min<std::int64_t>(7996, total - first);
      std::string body = head8(nrec - r, n, first + 1);
      for (std::int64_t k = 0; k < n; ++k) body += r4(walk[static_cast<std::size_t>(first + k)]);
      // On file a record is framed by its byte length as a 4-byte integer before and after the
      // body. `slurp` returns these markers too, whereas `records_of` gives the bodies alone.
      want += i4(static_cast<std::int64_t>(body.size())) + body + i4(static_cast<std::int64_t>(body.size()));
    }
    // Compared as one boolean so that a mismatch reports sizes instead of printing two large
    // binary strings. Byte comparison also lets NaN values match, which they would not as floats.
    EXPECT_TRUE(slurp(path) == want) << "file of " << slurp(path).size() << " bytes, wanted " << want.size();
  }
}

TEST_F(DataRecords, Version3RecordCountsAtTheEdges) {
  std::vector<float> none;
  write_header_r_r(kUnit, none, whole({0}), 0, false);  // no elements: one empty record
  std::vector<float> zeros(10, 0.0f);
  write_header_r_r(kUnit, zeros, whole({10}), 0, true);  // all zero, sparse
  std::vector<float> a(7997, 1.0f);
  // The limits are 7996 values for a full record and 3996 entries for a sparse one. Each is tried
  // exactly and with one value more, which must open a second record holding a single element.
  write_header_r_r(kUnit, array_view<float>(a.data(), 7996), whole({7996}), 7996, false);
  write_header_r_r(kUnit, a, whole({7997}), 7997, false);
  write_header_r_r(kUnit, array_view<float>(a.data(), 3996), whole({3996}), 3996, true);
  write_header_r_r(kUnit, array_view<float>(a.data(), 3997), whole({3997}), 3997, true);
  const auto recs = written();
  // One term for each block in writing order; the indices below follow from it, for example
  // records 3 and 4 belong to the full block of 7997.
  ASSERT_EQ(recs.size(), 1u + 1 + 1 + 2 + 1 + 2);
  EXPECT_EQ(recs[0], head8(1, 0, 1));
  EXPECT_EQ(recs[1], head8(1, 0, 1));
  EXPECT_EQ(recs[2].substr(0, 32), head8(1, 7996, 1));
  EXPECT_EQ(recs[3].substr(0, 32), head8(2, 7996, 1));
  EXPECT_EQ(recs[4], head8(1, 1, 7997) + r4(1.0f));
  EXPECT_EQ(recs[5].substr(0, 32), head8(1, 3996, 1));
  EXPECT_EQ(recs[6].substr(0, 32), head8(2, 3996, 1));
  // The start ordinal counts entries while the following integer is a position in the section.
  // They coincide here only because no value is zero.
  EXPECT_EQ(recs[7], head8(1, 1, 3997) + i8(3997) + r4(1.0f));
}

TEST_F(DataRecords, SparseBlockOfAMatrixSectionHasAscendingPositions) {
  // Every third value of rows 2-3 of a 4 x 3000 matrix is non-zero: the
  // positions count the section's elements in walk order.
  std::vector<float> m(12000, 0.0f);
  std::int64_t nnz = 0;
  std::vector<std::int64_t> want;
  std::int64_t ordinal = 0;
  for (std::int64_t col = 0; col < 3000; ++col) {
    for (std::int64_t row = 1; row <= 2; ++row) {
      ++ordinal;
      if (ordinal % 3 == 0) {
        // The array is stored column by column, so `col * 4 + row` with a zero-based row is the
        // memory index. Ordinal 3, for example, is the second column's first section row: it goes
        // to m[5], but position 3 must be on file, not 6.
        m[static_cast<std::size_t>(col * 4 + row)] = static_cast<float>(ordinal);
        want.push_back(ordinal);
        ++nnz;
      }
    }
  }
  indexer_init(idx, V{4, 3000}, V{2, 1}, V{2, 3000});
  write_header_r_r(kUnit, m, idx, nnz, true);
  const auto recs = written();
  ASSERT_EQ(recs.size(), 1u);  // 2000 entries
  EXPECT_EQ(recs[0].substr(0, 32), head8(1, 2000, 1));
  // A sparse record stores all its positions first and then all its values. With 2000 entries the
  // values start at 32 + 8 * 2000, and entry k of one list belongs to entry k of the other.
  for (std::size_t k = 0; k < want.size(); ++k) {
    ASSERT_EQ(get8(recs[0], 32 + 8 * k), want[k]) << k;
    ASSERT_EQ(recs[0].substr(32 + 8 * 2000 + 4 * k, 4), r4(static_cast<float>(want[k])));
  }
}

TEST_F(DataRecords, SparseCountSmallerThanTheDataStops) {
  std::vector<float> a{1, 2, 3};
  // Three non-zeros are announced as two. The count fixes the record layout before the values are
  // gathered, so a mismatch must stop with code 4; the same call is made twice to find both the
  // reason and the routine's name in the message.
  HAR_EXPECT_STOP(write_header_r_r(kUnit, a, whole({3}), 2, true), 4, "Total output /= WriteSize");
  HAR_EXPECT_STOP(write_header_r_r(kUnit, a, whole({3}), 2, true), 4, "(ERROR RETURN FROM ROUTINE:write_header_r_r_sparse)");
}

TEST(Slices, CutAlongOneDimension) {
  struct Case {
    V sizes;
    std::int64_t maxwrt;
    std::vector<std::int32_t> nwrites;
    std::vector<std::vector<std::int32_t>> pairs;  // the first pairs of some slices (slice index, then pairs)
  };
  {
    std::vector<std::int32_t> st, nw;
    std::int32_t nrec = 0;
    // A slice keeps the leading dimensions whole while they fit the limit. One column has 100
    // elements and a 100 x 50 plane has 5000, over 3996, so the cut falls on dimension 2: 3996 /
    // 100 = 39 columns make 3900 elements, and the other 11 make 1100. Repeated for the 3 planes
    // this gives 6 slices.
    compute_appropriate_slice(3, V{100, 50, 3, 1, 1, 1, 1}, 3996, st, nw, nrec);
    EXPECT_EQ(nrec, 6);
    EXPECT_EQ(nw, (std::vector<std::int32_t>{3900, 1100, 3900, 1100, 3900, 1100}));
    // Each slice takes 14 integers in `st`: a first and last index for each of the 7 dimensions,
    // both inclusive and starting at 1.
    auto slice = [&](int s) { return std::vector<std::int32_t>(st.begin() + 14 * s, st.begin() + 14 * s + 14); };
    EXPECT_EQ(slice(0), (std::vector<std::int32_t>{1, 100, 1, 39, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(slice(1), (std::vector<std::int32_t>{1, 100, 40, 50, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(slice(2), (std::vector<std::int32_t>{1, 100, 1, 39, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(slice(5), (std::vector<std::int32_t>{1, 100, 40, 50, 3, 3, 1, 1, 1, 1, 1, 1, 1, 1}));
  }
  {
    std::vector<std::int32_t> st, nw;
    std::int32_t nrec = 0;
    compute_appropriate_slice(1, V{10000, 1, 1, 1, 1, 1, 1}, 3996, st, nw, nrec);
    EXPECT_EQ(nw, (std::vector<std::int32_t>{3996, 3996, 2008}));
    EXPECT_EQ(st[14 * 1], 3997);
    EXPECT_EQ(st[14 * 1 + 1], 7992);
    EXPECT_EQ(st[14 * 2 + 1], 10000);
  }
  {
    std::vector<std::int32_t> st, nw;
    std::int32_t nrec = 0;
    // 100 / 4 = 25 columns to a slice, and 50 / 25 leaves no rest, so no empty third slice may
    // follow.
    compute_appropriate_slice(2, V{4, 50, 1, 1, 1, 1, 1}, 100, st, nw, nrec);  // chunk 25 divides 50
    EXPECT_EQ(nrec, 2);
  }
}

TEST_F(DataRecords, Version1FullBlockOfAVector) {
  std::vector<float> a(10000);
  std::iota(a.begin(), a.end(), 1.0f);
  write_header_r_r_v1(kUnit, a, whole({10000}), 10000, false);
  const auto recs = written();
  ASSERT_EQ(recs.size(), 5u);
  // A version-1 full block is one record of dimensions followed by a position record and a value
  // record for each slice: 1 + 2 * 2 = 5 here. The first integer of each record counts down the
  // records left, and the vector's shape is filled up to 7 dimensions with ones.
  EXPECT_EQ(recs[0], "    " + i4(5) + i4(7) + i4(10000) + i4(1) + i4(1) + i4(1) + i4(1) + i4(1) + i4(1));
  std::string ones;
  for (int d = 0; d < 6; ++d) ones += i4(1) + i4(1);
  EXPECT_EQ(recs[1], "    " + i4(4) + i4(1) + i4(7996) + ones);
  EXPECT_EQ(recs[2].size(), 8u + 4 * 7996);
  EXPECT_EQ(recs[2].substr(0, 12), "    " + i4(3) + r4(1.0f));
  EXPECT_EQ(recs[3], "    " + i4(2) + i4(7997) + i4(10000) + ones);
  EXPECT_EQ(recs[4].size(), 8u + 4 * 2004);
  EXPECT_EQ(recs[4].substr(0, 12), "    " + i4(1) + r4(7997.0f));
}

// Every value record of full version-1 blocks, byte for byte: a run that
// goes on past the end of a record, a strided view, and a section of
// integer memory (runs shorter than a record, values converted).
TEST_F(DataRecords, Version1FullValueRecordsByteForByte) {
  std::vector<float> r(20000);
  for (std::size_t k = 0; k < r.size(); ++k) r[k] = static_cast<float>(k) * 0.25f - 3.0f;
  std::vector<std::int32_t> m(30 * 500);
  // The values run from -40000 to 4997, which 4-byte reals hold exactly, so converting them here
  // and in the writer cannot differ by rounding.
  for (std::size_t k = 0; k < m.size(); ++k) m[k] = static_cast<std::int32_t>(k) * 3 - 40000;
  // The values of each case in walk order.
  std::vector<float> plain(r.begin(), r.begin() + 10000), strided, section;
  for (std::size_t k = 0; k < 10000; ++k) strided.push_back(r[2 * k]);
  for (std::size_t c = 0; c < 500; ++c)
    for (std::size_t row = 1; row <= 28; ++row) section.push_back(static_cast<float>(m[c * 30 + row]));
  for (int which = 0; which < 3; ++which) {
    SCOPED_TRACE(which);
    close_unit(kUnit);
    open_stream(kUnit, path);
    const std::vector<float>& want = which == 0 ? plain : which == 1 ? strided : section;
    if (which == 2) {
      indexer_release(idx);
      indexer_init(idx, V{30, 500}, V{2, 1}, V{28, 500});
      write_header_i_r_v1(kUnit, m, idx, 14000, false);
    } else {
      // The strided view reads up to r[2 * 9999] = r[19998], which is why `r` is twice as long as
      // the block.
      const array_view<const float> v = which == 0 ? array_view<const float>(r.data(), 10000)
                                                   : array_view<const float>(r.data(), 10000, 2);
      write_header_r_r_v1(kUnit, v, whole({10000}), 10000, false);
    }
    const auto recs = written();
    ASSERT_GE(recs.size(), 5u);
    // One dimension record plus pairs always makes an odd count; the loop's step of 2 from index 2
    // depends on it to land on value records.
    ASSERT_EQ(recs.size() % 2, 1u);
    std::size_t at = 0;
    for (std::size_t k = 2; k < recs.size(); k += 2) {
      // The number of values comes from the record's own length, so the test does not fix where
      // slices end. The final check on `at` then catches a block with too few or too many values.
      const std::size_t n = (recs[k].size() - 8) / 4;
      std::string expect = "    " + i4(static_cast<std::int32_t>(recs.size() - k));
      for (std::size_t j = 0; j < n && at + j < want.size(); ++j) expect += r4(want[at + j]);
      EXPECT_EQ(recs[k], expect) << k;
      at += n;
    }
    EXPECT_EQ(at, want.size());
  }
}

TEST_F(DataRecords, Version1EmptyAndSparseBlocks) {
  std::vector<float> none;
  write_header_r_r_v1(kUnit, none, whole({3, 0, 2}), 0, false);
  std::vector<std::int32_t> zeros(6, 0);
  write_header_i_r_v1(kUnit, zeros, whole({6}), 0, true);
  std::vector<float> a(3997, 0.5f);
  write_header_r_r_v1(kUnit, a, whole({3997}), 3997, true);
  const auto recs = written();
  ASSERT_EQ(recs.size(), 3u + 2 + 3);
  // An extent of zero is kept in the dimension record, and the block still has its position and
  // value records. The position record gives first 1 and last 0, an empty range, and the value
  // record holds only its 8 leading bytes.
  EXPECT_EQ(recs[0], "    " + i4(3) + i4(7) + i4(3) + i4(0) + i4(2) + i4(1) + i4(1) + i4(1) + i4(1));
  std::string ones;
  for (int d = 0; d < 6; ++d) ones += i4(1) + i4(1);
  EXPECT_EQ(recs[1], "    " + i4(2) + i4(1) + i4(0) + ones);
  EXPECT_EQ(recs[2], "    " + i4(1));
  // A sparse block opens with the count of non-zeros where the other records carry the records
  // left. Even with no entries a second record follows, holding zero for both the total and its
  // own count.
  EXPECT_EQ(recs[3], "    " + i4(0) + i4(4) + i4(4) + std::string(80, ' '));
  EXPECT_EQ(recs[4], "    " + i4(1) + i4(0) + i4(0));
  EXPECT_EQ(recs[5].substr(0, 8), "    " + i4(3997));
  EXPECT_EQ(recs[6].substr(0, 16), "    " + i4(2) + i4(3997) + i4(3996));
  // The second record holds what is left after 3996 entries. Its integers are records left, total
  // entries, entries here and the position, which takes 4 bytes in version 1 against 8 in version
  // 3.
  EXPECT_EQ(recs[7], "    " + i4(1) + i4(3997) + i4(1) + i4(3997) + r4(0.5f));
}

TEST_F(DataRecords, StringRecordsStoreLengthsWithoutTrailingBlanks) {
  // 'c' memory, strings of 4: "AB  ", "    ", "  C ".
  std::string chars = "AB      C ";
  chars.resize(12, ' ');
  chars.replace(8, 4, "  C ");
  indexer_init(idx, V{4, 3}, V{1, 1}, V{4, 3});
  write_header_c_c(kUnit, array_view<const char>(chars.data(), 12), idx, 2, false);
  write_header_c_c(kUnit, array_view<const char>(chars.data(), 12), idx, 2, true);
  // For string elements the stored length decides, not the content: "" is dropped from the sparse
  // block while the two blanks count as an entry and are written with length 2. The
  // character-memory writer above instead trims trailing blanks and keeps leading ones, so "  C "
  // gets length 3.
  std::vector<str> s{str("AB"), str(""), str("  ")};
  indexer* si = nullptr;
  indexer_init(si, V{3}, V{1}, V{3});
  write_header_s_c(kUnit, s, si, 2, false, 2);
  write_header_s_c(kUnit, s, si, 2, true, 2);
  indexer_release(si);
  const auto recs = written();
  ASSERT_EQ(recs.size(), 4u);
  EXPECT_EQ(recs[0], head8(1, 3, 1) + i4(2) + "AB" + i4(0) + i4(3) + "  C");
  EXPECT_EQ(recs[1], head8(1, 2, 1) + i8(1) + i8(3) + i4(2) + "AB" + i4(3) + "  C");
  EXPECT_EQ(recs[2], head8(1, 3, 1) + i4(2) + "AB" + i4(0) + i4(2) + "  ");
  EXPECT_EQ(recs[3], head8(1, 2, 1) + i8(1) + i8(3) + i4(2) + "AB" + i4(2) + "  ");
}

TEST_F(DataRecords, StringRecordsPerRecordWithLength12) {
  std::vector<str> s(2000, str("ELEMENT_0012"));
  indexer* si = nullptr;
  indexer_init(si, V{2000}, V{1}, V{2000});
  write_header_s_c(kUnit, s, si, 2000, false, 12);
  write_header_s_c(kUnit, s, si, 2000, true, 12);
  indexer_release(si);
  const auto recs = written();
  ASSERT_EQ(recs.size(), 4u);
  // A full string takes 4 bytes of length and 12 characters, so 1874 strings fill 1874 * 16 =
  // 29984 bytes and 126 remain. The sparse form adds an 8-byte position, 24 bytes in all: 1249
  // entries fill 29976 bytes and 751 remain.
  EXPECT_EQ(recs[0].substr(0, 32), head8(2, 1874, 1));
  EXPECT_EQ(recs[1].substr(0, 32), head8(1, 126, 1875));
  EXPECT_EQ(recs[2].substr(0, 32), head8(2, 1249, 1));
  EXPECT_EQ(recs[3].substr(0, 32), head8(1, 751, 1250));
  EXPECT_EQ(recs[3].size(), 32u + 12 * 751 + 12 * 751);
}

TEST_F(DataRecords, OneCRecords) {
  header_info* h = nullptr;
  header_info_init(h);
  std::vector<str> s(2500, str("NAME"));
  // The last string is longer than the 12 characters written, and it is alone in the second
  // record, so the cut to "LONGER_THAN_" can be checked over that whole record.
  s[2499] = str("LONGER_THAN_TWELVE");
  const V dd{2500};
  data_args a;
  a.strdat = array_view<str>(s);
  set_header_data(h, true, a, false, &dd);
  write_header_1c_s(kUnit, h, 12);
  header_info* e = nullptr;
  header_info_init(e);
  std::vector<str> none;
  const V zero{0};
  data_args b;
  b.strdat = array_view<str>(none);
  set_header_data(e, true, b, false, &zero);
  write_header_1c_s(kUnit, e, 12);
  header_info_release(h);
  header_info_release(e);
  const auto recs = written();
  ASSERT_EQ(recs.size(), 3u);
  // Strings here have fixed width and no length fields: 16 leading bytes and 2499 * 12 characters.
  // Shorter names are padded with blanks, and an empty array still gives one record with both
  // counts zero.
  EXPECT_EQ(recs[0].size(), 16u + 2499 * 12);
  EXPECT_EQ(recs[0].substr(0, 28), "    " + i4(2) + i4(2500) + i4(2499) + "NAME        ");
  EXPECT_EQ(recs[1], "    " + i4(1) + i4(2500) + i4(1) + "LONGER_THAN_");
  EXPECT_EQ(recs[2], "    " + i4(1) + i4(0) + i4(0));
}

}  // namespace
}  // namespace hv
