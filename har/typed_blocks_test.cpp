// Byte-level and round-trip tests of the double, double-on-real, integer-
// from-real, logical and 8-byte integer data blocks: the records written
// are compared with records built here from the layouts (lengths, records
// left, counts, ordinals, positions, slices), then read back through the
// readers, in full and sparse storage, version 3 and version 1.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "har/double_blocks.h"
#include "har/double_on_real.h"
#include "har/format.h"
#include "har/har_test_support.h"
#include "har/int_blocks.h"
#include "har/logical_i8.h"
#include "har/read_numeric.h"
#include "har/record_checks.h"
#include "har/sparsity.h"
#include "har/write_v1.h"
#include "har/write_v3.h"

namespace hv {
namespace {

using namespace hartest;
using V = std::vector<std::int64_t>;

// Each test writes records to one scratch file on a fixed unit and reads them back through the
// same unit. The fixture owns a single indexer, shared by the writers, the sparsity counts and the
// readers.
class TypedBlocks : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_child::start_run_state();
    path = scratch_dir() + "/blocks.bin";
    open_stream(kUnit, path);
  }
  void TearDown() override {
    close_unit(kUnit);
    indexer_release(idx);
  }
  // The records written so far; the unit is then open for reading from the start.
  std::vector<std::string> written() {
    // The unit is closed before the file is read so that the bytes are complete, then reopened as
    // an existing file, which puts the next read at the first record.
    close_unit(kUnit);
    const auto recs = records_of(slurp(path));
    open_stream(kUnit, path, fio::Status::old);
    return recs;
  }
  // A file holding exactly these bytes, open for reading.
  void file_of(const std::string& bytes) {
    // The unit must let go of the file before its content is replaced; the reopening then starts
    // at the first of the new records.
    close_unit(kUnit);
    put_file(path, bytes);
    open_stream(kUnit, path, fio::Status::old);
  }
  indexer* whole(const V& dims) {
    // The previous indexer is released here, so a pointer from an earlier call must not be used
    // after the next one. The arguments of indexer_init are sizes, first positions and counts;
    // starting at 1 with counts equal to the sizes selects the whole array.
    indexer_release(idx);
    indexer_init(idx, dims, V(dims.size(), 1), dims);
    return idx;
  }
  static constexpr int kUnit = 73;
  std::string path;
  indexer* idx = nullptr;
};

// The head of a version-3 data record: eight blanks, records left, count, first.
std::string head8(std::int64_t left, std::int64_t n, std::int64_t first) {
  // Four 8-byte fields make a 32-byte head. The records left include the current one, so the last
  // record of a block says 1, and the first ordinal is counted from 1.
  return std::string(8, ' ') + i8(left) + i8(n) + i8(first);
}
std::string blanks4() { return std::string(4, ' '); }

template <class T>
std::vector<T> filled(std::size_t n, T v) {
  return std::vector<T>(n, v);
}

// ---- double data ("d") -----------------------------------------------------

TEST_F(TypedBlocks, DoubleFullRecordsAndReadingBack) {
  // A record takes at most 7996 values of 8 bytes: 32 + 63968 = 64000 bytes. The 10000 values
  // therefore split into 7996 and 2004, and the second record has 32 + 16032 = 16064 bytes.
  std::vector<double> a(10000);
  for (std::size_t k = 0; k < a.size(); ++k) a[k] = 0.1 * static_cast<double>(k) - 3.0;
  write_header_d_d(kUnit, a, whole({10000}), 0, false);
  EXPECT_EQ(idx->offset, 1);  // restarted
  const auto recs = written();
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(recs[0].size(), 64000u);
  EXPECT_EQ(recs[0].substr(0, 32), head8(2, 7996, 1));
  // Value 7996 is the last in the first record, so its bytes end the record exactly and the
  // comparison also rules out anything after it.
  EXPECT_EQ(recs[0].substr(32 + 8 * 7995), r8(a[7995]));
  EXPECT_EQ(recs[1].size(), 16064u);
  EXPECT_EQ(recs[1].substr(0, 32), head8(1, 2004, 7997));
  EXPECT_EQ(recs[1].substr(32, 8), r8(a[7996]));
  // Back into row 2 of a 2 x 10000 matrix (one element per step).
  std::vector<double> m(20000, -7.0);
  indexer_release(idx);
  // Arrays are stored column by column, so row 2 occupies every second element, m[1], m[3] and so
  // on. The reader cannot copy a run and has to step through the indexer; the -7 left in row 1
  // shows that it touched nothing else.
  indexer_init(idx, V{2, 10000}, V{2, 1}, V{1, 10000});
  read_header_d_d(kUnit, m, idx, false);
  for (std::size_t k = 0; k < a.size(); ++k) {
    ASSERT_EQ(m[2 * k + 1], a[k]) << k;
    ASSERT_EQ(m[2 * k], -7.0) << k;
  }
}

TEST_F(TypedBlocks, DoubleScalarEmptyAndExactSparseBytes) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> one{4.25};
  write_header_d_d(kUnit, one, whole({}), 0, false);  // no dimensions: one value
  std::vector<double> none;
  write_header_d_d(kUnit, none, whole({3, 0}), 0, false);
  std::vector<double> a{0.0, 2.5, -0.0, nan, 0.0};
  std::int64_t nnz = 0;
  // whole() makes this indexer the current one, and the write below walks it again through idx, so
  // the count must leave it ready for a fresh walk.
  compute_sparsity_d(a, whole({5}), nnz);
  EXPECT_EQ(nnz, 2);  // NaN counts, -0.0 does not
  write_header_d_d(kUnit, a, idx, nnz, true);
  std::vector<double> zeros(4, 0.0);
  write_header_d_d(kUnit, zeros, whole({4}), 0, true);
  const auto recs = written();
  ASSERT_EQ(recs.size(), 4u);
  EXPECT_EQ(recs[0], head8(1, 1, 1) + r8(4.25));
  EXPECT_EQ(recs[1], head8(1, 0, 1));
  // Positions come first as 8-byte ordinals from 1, followed by the values in the same order:
  // elements 2 and 4, then 2.5 and NaN.
  EXPECT_EQ(recs[2], head8(1, 2, 1) + i8(2) + i8(4) + r8(2.5) + r8(nan));
  // A sparse block without any non-zero value still has one record, with count 0.
  EXPECT_EQ(recs[3], head8(1, 0, 1));
  // Reading back; the empty section reads no record at all.
  std::vector<double> got1(1, -7.0), got0, got5(5, -7.0), got4(4, -7.0);
  read_header_d_d(kUnit, got1, whole({}), false);
  const std::int64_t before = har::unit_position(kUnit);
  read_header_d_d(kUnit, got0, whole({3, 0}), false);
  EXPECT_EQ(har::unit_position(kUnit), before);
  // The empty section left its record unread, so the test steps over it: the 32-byte head plus a
  // 4-byte length word on each side, 40 bytes.
  har::seek(kUnit, before + 8 + 32);
  read_header_d_d(kUnit, got5, whole({5}), true);
  read_header_d_d(kUnit, got4, whole({4}), true);
  EXPECT_EQ(got1[0], 4.25);
  EXPECT_EQ(got5[1], 2.5);
  // NaN does not equal itself, so this array is checked element by element and not as a whole.
  EXPECT_TRUE(std::isnan(got5[3]));
  EXPECT_EQ(got5[0], 0.0);
  // -0.0 had no entry in the file, so it returns as the zero given to elements without one; the
  // comparison does not look at the sign.
  EXPECT_EQ(got5[2], 0.0);
  EXPECT_EQ(got4, zeros);
}

TEST_F(TypedBlocks, DoubleSparseRecordsAndReadingBack) {
  std::vector<double> a(6000, 0.0);
  for (std::size_t k = 0; k < a.size(); ++k) {
    // Five of every six elements are non-zero, 5000 of 6000, just enough to need a second sparse
    // record.
    if (k % 6 != 5) a[k] = static_cast<double>(k) + 0.5;
  }
  std::int64_t nnz = 0;
  compute_sparsity_d(a, whole({60, 100}), nnz);
  ASSERT_EQ(nnz, 5000);
  write_header_d_d(kUnit, a, idx, nnz, true);
  const auto recs = written();
  ASSERT_EQ(recs.size(), 2u);
  // A sparse entry costs 16 bytes, 8 for the position and 8 for the value, so 3996 entries fill a
  // record: 32 + 63936 = 63968 bytes. The remaining 1004 take 32 + 16064 = 16096.
  EXPECT_EQ(recs[0].size(), 63968u);
  EXPECT_EQ(recs[0].substr(0, 32), head8(2, 3996, 1));
  EXPECT_EQ(recs[0].substr(32, 16), i8(1) + i8(2));
  EXPECT_EQ(recs[1].size(), 16096u);
  EXPECT_EQ(recs[1].substr(0, 32), head8(1, 1004, 3997));
  std::vector<double> back(6000, -7.0);
  read_header_d_d(kUnit, back, whole({60, 100}), true);
  EXPECT_EQ(back, a);
}

TEST_F(TypedBlocks, SectionsWalkedElementByElement) {
  // Rows 2-3 of a 4 x 3 double matrix: ordinals count the section only.
  std::vector<double> m{9, 0, 5, 9, 9, 0, 0, 9, 9, 6, 7, 9};
  indexer_release(idx);
  indexer_init(idx, V{4, 3}, V{2, 1}, V{2, 3});
  std::int64_t nnz = 0;
  compute_sparsity_d(m, idx, nnz);
  EXPECT_EQ(nnz, 3);
  write_header_d_d(kUnit, m, idx, nnz, true);
  write_header_d_r(kUnit, m, idx, nnz, false);
  const auto recs = written();
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(recs[0], head8(1, 3, 1) + i8(2) + i8(5) + i8(6) + r8(5) + r8(6) + r8(7));
  EXPECT_EQ(recs[1], head8(1, 6, 1) + r4(0) + r4(5) + r4(0) + r4(0) + r4(6) + r4(7));
  std::vector<double> back(12, -1.0);
  read_header_d_d(kUnit, back, idx, true);
  // Elements outside the section keep their -1, while zeros inside it are stored although the file
  // has no entry for them.
  EXPECT_EQ(back, (std::vector<double>{-1, 0, 5, -1, -1, 0, 0, -1, -1, 6, 7, -1}));
}

TEST_F(TypedBlocks, FullBlockWithASurplusRecordStops) {
  // The first record already holds all three values but announces one more record. The reader
  // fills the section, finds the records-left count not used up and stops.
  file_of(rec(head8(2, 3, 1) + r8(1) + r8(2) + r8(3)) + rec(head8(1, 1, 4) + r8(4)));
  std::vector<double> d(3);
  HAR_EXPECT_STOP(read_header_d_d(kUnit, d, whole({3}), false), 1, "Nrec /= 0 at end of write");
  HAR_EXPECT_STOP(read_header_d_d(kUnit, d, whole({3}), false), 1, "ROUTINE:read_Headerd_d");
  std::vector<hv_logical> l(3);
  file_of(rec(head8(2, 3, 1) + i4(1) + i4(0) + i4(1)) + rec(head8(1, 1, 4) + i4(1)));
  HAR_EXPECT_STOP(read_header_l_l(kUnit, l, whole({3}), false), 1, "ROUTINE:read_Headerl_l");
}

// ---- double memory on 4-byte real data ---------------------------------------

TEST_F(TypedBlocks, DoubleMemoryNarrowedOnVersion3RealRecords) {
  const float inf = std::numeric_limits<float>::infinity();
  // Narrowing takes 1.0e300 to infinity and -1.0e-50 to a negative zero. The records are compared
  // as bytes, so the sign of that zero matters.
  std::vector<double> a{1.0e300, 1.5, -1.0e-50};
  write_header_d_r(kUnit, a, whole({3}), 0, false);
  std::vector<double> b{0.0, 1.0e-50, 2.0};
  // The count of 2 is that of the doubles before narrowing. Counting the narrowed values would
  // give 1 and no longer match the entries written.
  write_header_d_r(kUnit, b, whole({3}), 2, true);  // the tiny value is an entry of value 0
  const auto recs = written();
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(recs[0], head8(1, 3, 1) + r4(inf) + r4(1.5f) + r4(-0.0f));
  EXPECT_EQ(recs[1], head8(1, 2, 1) + i8(2) + i8(3) + r4(0.0f) + r4(2.0f));
  // A "d" block read into 4-byte reals: narrowed; elements without an entry 0.
  file_of(rec(head8(1, 2, 1) + i8(2) + i8(4) + r8(1.0e300) + r8(0.1)));
  std::vector<float> r(5, -7.0f);
  read_header_d_r(kUnit, r, whole({5}), true);
  EXPECT_EQ(r, (std::vector<float>{0.0f, inf, 0.0f, 0.1f, 0.0f}));
}

// The position record of a version-1 slice: blanks, records left, 7 pairs.
std::string v1_positions(std::int64_t left, const std::vector<std::int64_t>& pairs) {
  // Pairs that are not given become (1, 1), so unused dimensions read as a single position. The
  // record has 8 + 56 = 64 bytes whatever the rank.
  std::string p = blanks4() + i4(left);
  for (std::size_t k = 0; k < 7; ++k) {
    p += 2 * k < pairs.size() ? i4(pairs[2 * k]) + i4(pairs[2 * k + 1]) : i4(1) + i4(1);
  }
  return p;
}
std::string v1_dimensions(std::int64_t left, const V& sizes) {
  // Sizes that are not given become 1, and the record has 12 + 28 = 40 bytes for any rank up to 7.
  std::string p = blanks4() + i4(left) + i4(7);
  for (std::size_t k = 0; k < 7; ++k) p += i4(k < sizes.size() ? sizes[k] : 1);
  return p;
}

// One 100 x 50 plane has 5000 values and two would exceed the 7996 a record takes, so each plane
// becomes its own slice. With a position record and a value record per slice after the dimension
// record, that makes 1 + 2 * 3 = 7 records.
TEST_F(TypedBlocks, Version1FullBlockOfAThreeDimensionalArray) {
  std::vector<double> a(100 * 50 * 3);
  for (std::size_t k = 0; k < a.size(); ++k) a[k] = static_cast<double>(k % 1000) * 0.5 - 100.0;
  write_header_d_r_v1(kUnit, a, whole({100, 50, 3}), 0, false);
  const auto recs = written();
  ASSERT_EQ(recs.size(), 7u);
  EXPECT_EQ(recs[0], v1_dimensions(7, {100, 50, 3}));
  for (std::int64_t k = 1; k <= 3; ++k) {
    const auto s = static_cast<std::size_t>(2 * k - 1);
    // The count of records left runs down over both kinds: 6 and 5 for the first plane, 2 and 1
    // for the last.
    EXPECT_EQ(recs[s], v1_positions(2 * (3 - k + 1), {1, 100, 1, 50, k, k})) << k;
    std::string values = blanks4() + i4(2 * (3 - k + 1) - 1);
    for (std::size_t j = 0; j < 5000; ++j) values += r4(static_cast<float>(a[static_cast<std::size_t>(k - 1) * 5000 + j]));
    EXPECT_EQ(recs[s + 1], values) << k;
  }
  // Back as doubles and as integers (every value a multiple of 0.5).
  std::vector<double> d(a.size(), -7.0);
  read_header_r_d_v1(kUnit, d, whole({100, 50, 3}), false);
  EXPECT_EQ(d, a);
  // File positions count from 1, so this returns to the start of the block for a second read into
  // another memory type.
  har::seek(kUnit, 1);
  std::vector<std::int32_t> i(a.size(), -7);
  read_header_r_i_v1(kUnit, i, whole({100, 50, 3}), false);
  for (std::size_t k = 0; k < a.size(); ++k) ASSERT_EQ(i[k], static_cast<std::int32_t>(std::round(a[k]))) << k;
}

TEST_F(TypedBlocks, Version1FullBlocksAtTheEdges) {
  std::vector<double> v(10000, 0.25);
  // A single dimension longer than a record is cut within itself: positions 1 to 7996, then 7997
  // to 10000.
  write_header_d_r_v1(kUnit, v, whole({10000}), 0, false);
  std::vector<double> none;
  write_header_d_r_v1(kUnit, none, whole({4, 0}), 0, false);
  std::vector<double> one{1.0e300};
  write_header_d_r_v1(kUnit, one, whole({}), 0, false);
  const auto recs = written();
  ASSERT_EQ(recs.size(), 5u + 3 + 3);
  EXPECT_EQ(recs[0], v1_dimensions(5, {10000}));
  EXPECT_EQ(recs[1], v1_positions(4, {1, 7996}));
  // Version-1 values follow an 8-byte head: 8 + 4 * 7996 = 31992 bytes, and 8 + 4 * 2004 = 8024
  // for the rest.
  EXPECT_EQ(recs[2].size(), 31992u);
  EXPECT_EQ(recs[2].substr(0, 8), blanks4() + i4(3));
  EXPECT_EQ(recs[3], v1_positions(2, {7997, 10000}));
  EXPECT_EQ(recs[4].size(), 8024u);
  EXPECT_EQ(recs[4].substr(0, 8), blanks4() + i4(1));
  // A zero-sized dimension: exactly three records, (1, 0) for dimension 1.
  EXPECT_EQ(recs[5], v1_dimensions(3, {4, 0}));
  EXPECT_EQ(recs[6], v1_positions(2, {1, 0}));
  EXPECT_EQ(recs[7], blanks4() + i4(1));
  // A scalar: seven sizes 1, seven pairs (1, 1), one narrowed value.
  EXPECT_EQ(recs[8], v1_dimensions(3, {}));
  EXPECT_EQ(recs[9], v1_positions(2, {}));
  EXPECT_EQ(recs[10], blanks4() + i4(1) + r4(std::numeric_limits<float>::infinity()));
}

TEST_F(TypedBlocks, Version1SparseBlocks) {
  std::vector<double> a(6000, 0.0);
  for (std::size_t k = 0; k < a.size(); ++k) {
    // The subtracted half keeps these elements away from zero, so exactly 5000 of the 6000 are
    // non-zero, as the count passed below states.
    if (k % 6 != 0) a[k] = static_cast<double>(k) - 2999.5;
  }
  write_header_d_r_v1(kUnit, a, whole({6000}), 5000, true);
  std::vector<double> zeros(9, 0.0);
  write_header_d_r_v1(kUnit, zeros, whole({3, 3}), 0, true);
  const auto recs = written();
  ASSERT_EQ(recs.size(), 3u + 2);
  EXPECT_EQ(recs[0], blanks4() + i4(5000) + i4(4) + i4(4) + std::string(80, ' '));
  // Version-1 entries take 8 bytes, 4 for the position and 4 for the value, after a 16-byte head.
  // That head has the records left, the total count and the count in this record.
  EXPECT_EQ(recs[1].size(), 16u + 8 * 3996);
  // The first element is zero, so the ordinals begin at 2.
  EXPECT_EQ(recs[1].substr(0, 24), blanks4() + i4(2) + i4(5000) + i4(3996) + i4(2) + i4(3));
  EXPECT_EQ(recs[2].size(), 16u + 8 * 1004);
  EXPECT_EQ(recs[2].substr(0, 16), blanks4() + i4(1) + i4(5000) + i4(1004));
  EXPECT_EQ(recs[3], blanks4() + i4(0) + i4(4) + i4(4) + std::string(80, ' '));
  // With no non-zero value the block still gets its data record, made of the head alone.
  EXPECT_EQ(recs[4], blanks4() + i4(1) + i4(0) + i4(0));
  // Back as integers (rounded on the sparse path too) and as doubles.
  std::vector<std::int32_t> i(6000, -7);
  read_header_r_i_v1(kUnit, i, whole({6000}), true);
  for (std::size_t k = 0; k < a.size(); ++k) {
    ASSERT_EQ(i[k], static_cast<std::int32_t>(std::round(static_cast<float>(a[k])))) << k;
  }
  std::vector<double> z(9, -7.0);
  read_header_r_d_v1(kUnit, z, whole({3, 3}), true);
  EXPECT_EQ(z, zeros);
}

// ---- integers from double and real data ---------------------------------------

TEST_F(TypedBlocks, RealAndDoubleBlocksReadIntoIntegers) {
  const std::string r_full = rec(head8(1, 5, 1) + r4(2.5f) + r4(-2.5f) + r4(2.4999998f) + r4(0.5f) + r4(-0.0f));
  // These doubles show that values pass through a 4-byte real before rounding. 0.49999999999999994
  // becomes 0.5 and so 1, where rounding the double itself would give 0; 16777217 becomes
  // 16777216.
  const std::string d_full = rec(head8(1, 3, 1) + r8(0.49999999999999994) + r8(16777217.0) + r8(-1.5));
  const std::string r_sparse = rec(head8(1, 1, 1) + i8(5) + r4(2.5f));
  const std::string d_sparse = rec(head8(1, 2, 1) + i8(1) + i8(3) + r8(0.3) + r8(-7.5));
  // The four blocks lie one after another, so the reads below must follow in this order.
  file_of(r_full + d_full + r_sparse + d_sparse);
  std::vector<std::int32_t> a(5), b(3), c(10, -7), d(3, -7);
  read_header_r_i(kUnit, a, whole({5}), false);
  read_header_d_i(kUnit, b, whole({3}), false);
  read_header_r_i(kUnit, c, whole({10}), true);
  read_header_d_i(kUnit, d, whole({3}), true);
  EXPECT_EQ(a, (std::vector<std::int32_t>{3, -3, 2, 1, 0}));
  EXPECT_EQ(b, (std::vector<std::int32_t>{1, 16777216, -2}));
  EXPECT_EQ(c, (std::vector<std::int32_t>{0, 0, 0, 0, 3, 0, 0, 0, 0, 0}));
  // An entry may round to 0, as 0.3 does, and -7.5 goes away from zero to -8; element 2 has no
  // entry and is set to 0.
  EXPECT_EQ(d, (std::vector<std::int32_t>{0, 0, -8}));
}

TEST_F(TypedBlocks, Version1RealsRoundTheSameInBothStorages) {
  // 2.7 and -2.7 tell rounding from truncation, and 2.5 tells rounding away from zero from
  // rounding to even.
  std::vector<float> a{2.7f, -2.7f, 0.0f, 2.5f};
  write_header_r_r_v1(kUnit, a, whole({4}), 3, false);
  write_header_r_r_v1(kUnit, a, whole({4}), 3, true);
  std::vector<float> zeros(6, 0.0f);
  write_header_r_r_v1(kUnit, zeros, whole({6}), 0, true);
  write_header_r_r_v1(kUnit, zeros, whole({2, 0}), 0, false);
  // Called for its side effect of reopening the file at the start; the records themselves are not
  // needed.
  written();
  std::vector<std::int32_t> full(4), sparse(4), z(6, -7), rest(3, -7);
  read_header_r_i_v1(kUnit, full, whole({4}), false);
  read_header_r_i_v1(kUnit, sparse, whole({4}), true);
  read_header_r_i_v1(kUnit, z, whole({6}), true);
  const std::vector<std::int32_t> want{3, -3, 0, 3};
  EXPECT_EQ(full, want);
  EXPECT_EQ(sparse, want);
  EXPECT_EQ(z, std::vector<std::int32_t>(6, 0));
  // A block whose dimension record holds a size 0, read into a section that
  // is not empty: the dimension record only, no end check.
  const std::int64_t at = har::unit_position(kUnit);
  read_header_r_i_v1(kUnit, rest, whole({3}), false);
  // 48 bytes are the 40-byte dimension record and its two 4-byte length words. The rest of the
  // block stays unread and the buffer keeps its -7.
  EXPECT_EQ(har::unit_position(kUnit), at + 48);
  EXPECT_EQ(rest, std::vector<std::int32_t>(3, -7));
  // An empty section reads nothing.
  std::vector<std::int32_t> none;
  read_header_r_i_v1(kUnit, none, whole({0}), false);
  EXPECT_EQ(har::unit_position(kUnit), at + 48);
}

TEST_F(TypedBlocks, ValuesNoIntegerHoldsStopTheReadNamingTheHeader) {
  // 2147483647 fits a 4-byte integer as a double, but as a 4-byte real it becomes 2147483648, one
  // too many, so the read stops.
  file_of(rec(head8(1, 2, 1) + r8(1.0) + r8(2147483647.0)));
  // The message takes the header name from what is set here for the unit, so it has to be set
  // before the read.
  set_error_info(kUnit, "BIGV");
  std::vector<std::int32_t> a(2);
  HAR_EXPECT_STOP(read_header_d_i(kUnit, a, whole({2}), false), 1, "(header \"BIGV\")");
  file_of(rec(head8(1, 1, 1) + i8(2) + r4(std::numeric_limits<float>::quiet_NaN())));
  set_error_info(kUnit, "NANV");
  HAR_EXPECT_STOP(read_header_r_i(kUnit, a, whole({2}), true), 1, "E-Value NaN cannot be held as a 4-byte integer");
}

TEST_F(TypedBlocks, IntegerRecordsFromDoublesAndReals) {
  std::vector<float> r(10000);
  // Element k rounds to k + 1 because halves go away from zero, which makes each value equal to
  // its own ordinal.
  for (std::size_t k = 0; k < r.size(); ++k) r[k] = static_cast<float>(k) + 0.5f;
  write_header_r_i(kUnit, r, whole({10000}), 0, false);
  std::vector<double> d{0.3, 0.0, 2.6};
  // The count of 2 refers to the doubles: 0.3 keeps its entry although it is written as 0.
  write_header_d_i(kUnit, d, whole({3}), 2, true);
  const auto recs = written();
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(recs[0].size(), 32016u);
  EXPECT_EQ(recs[0].substr(0, 40), head8(2, 7996, 1) + i4(1) + i4(2));  // 0.5 -> 1, 1.5 -> 2
  EXPECT_EQ(recs[1].size(), 8048u);
  EXPECT_EQ(recs[1].substr(0, 36), head8(1, 2004, 7997) + i4(7997));  // 7996.5 -> 7997
  EXPECT_EQ(recs[2], head8(1, 2, 1) + i8(1) + i8(3) + i4(0) + i4(3));
  EXPECT_EQ(recs[2].size(), 56u);
}

// ---- logical and 8-byte integer data -------------------------------------------

TEST_F(TypedBlocks, LogicalAndInt8RecordSizes) {
  std::vector<hv_logical> l(10000, 1);
  std::vector<std::int64_t> q(10000, std::int64_t{1} << 40);
  write_header_l_l(kUnit, l, whole({10000}), 0, false);
  write_header_q_q(kUnit, q, whole({10000}), 0, false);
  write_header_l_l(kUnit, l, whole({}), 0, false);
  write_header_q_q(kUnit, q, whole({}), 0, false);
  write_header_l_l(kUnit, l, whole({5000}), 5000, true);
  write_header_q_q(kUnit, q, whole({5000}), 5000, true);
  write_header_l_l(kUnit, l, whole({0}), 0, false);
  const auto recs = written();
  ASSERT_EQ(recs.size(), 11u);
  // Logical words take 4 bytes and 8-byte integers 8, so the sparse records hold entries of 12 and
  // 16 bytes: 32 + 12 * 3996 = 47984 against 32 + 16 * 3996 = 63968. The scalars have one value
  // after the head, 36 and 40 bytes, and the empty section has the head alone.
  const std::size_t len[] = {32016, 8048, 64000, 16064, 36, 40, 47984, 12080, 63968, 16096, 32};
  for (std::size_t k = 0; k < 11; ++k) EXPECT_EQ(recs[k].size(), len[k]) << k;
  EXPECT_EQ(recs[1].substr(0, 32), head8(1, 2004, 7997));
  // 2 to the power 40 does not fit in 4 bytes, so the value proves that the full width is written.
  EXPECT_EQ(recs[5], head8(1, 1, 1) + i8(std::int64_t{1} << 40));
  EXPECT_EQ(recs[7].substr(0, 32), head8(1, 1004, 3997));
  EXPECT_EQ(recs[10], head8(1, 0, 1));
}

TEST_F(TypedBlocks, LogicalWordsAndInt8ValuesRoundTrip) {
  // A word of all ones is written as itself in full storage and as 1 in sparse.
  std::vector<hv_logical> l{0, -1, 1, 0, 7};
  std::int64_t nl = 0;
  compute_sparsity_l(l, whole({5}), nl);
  // Any word other than 0 counts, so -1, 1 and 7 give three entries.
  EXPECT_EQ(nl, 3);
  write_header_l_l(kUnit, l, idx, nl, false);
  write_header_l_l(kUnit, l, idx, nl, true);
  std::vector<std::int64_t> q{0, -(std::int64_t{1} << 62), 0, 5, 0, 0};
  std::int64_t nq = 0;
  compute_sparsity_q(q, whole({2, 3}), nq);
  write_header_q_q(kUnit, q, idx, nq, true);
  write_header_q_q(kUnit, q, idx, nq, false);
  std::vector<hv_logical> none(3, 0);
  write_header_l_l(kUnit, none, whole({3}), 0, true);
  const auto recs = written();
  ASSERT_EQ(recs.size(), 5u);
  EXPECT_EQ(recs[0], head8(1, 5, 1) + i4(0) + i4(-1) + i4(1) + i4(0) + i4(7));
  EXPECT_EQ(recs[1], head8(1, 3, 1) + i8(2) + i8(3) + i8(5) + i4(1) + i4(1) + i4(1));
  EXPECT_EQ(recs[2], head8(1, 2, 1) + i8(2) + i8(4) + i8(-(std::int64_t{1} << 62)) + i8(5));
  std::vector<hv_logical> lf(5, 9), ls(5, 9), lz(3, 9);
  // The reads follow the order of the writes: logical full then sparse, integers sparse then full,
  // and the all-zero block last. The buffers start at 9 so that a zero not stored is noticed.
  read_header_l_l(kUnit, lf, whole({5}), false);
  read_header_l_l(kUnit, ls, whole({5}), true);
  std::vector<std::int64_t> qs(6, 9), qf(6, 9);
  read_header_q_q(kUnit, qs, whole({2, 3}), true);
  read_header_q_q(kUnit, qf, whole({2, 3}), false);
  read_header_l_l(kUnit, lz, whole({3}), true);
  EXPECT_EQ(lf, l);
  // Sparse storage keeps which words were non-zero but not their bits, so -1 and 7 return as 1.
  EXPECT_EQ(ls, (std::vector<hv_logical>{0, 1, 1, 0, 1}));
  EXPECT_EQ(qs, q);
  EXPECT_EQ(qf, q);
  EXPECT_EQ(lz, none);
}

}  // namespace
}  // namespace hv
