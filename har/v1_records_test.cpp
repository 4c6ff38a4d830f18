// Tests of the version-1 2R and 2I records: the slices of the worked
// matrix shapes against records built here, reading back into 4-byte
// reals, doubles and integers, and the count and record checks.
#include "har/v1_records.h"

#include <gtest/gtest.h>

#include <vector>

#include "har/format.h"
#include "har/v1_1c.h"
#include "har/har_test_support.h"

namespace hv {
namespace {

using namespace hartest;
using V = std::vector<std::int64_t>;

class MatrixRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_child::start_run_state();
    path = scratch_dir() + "/matrix.bin";
    open_stream(kUnit, path);
    header_info_init(h);
  }
  void TearDown() override {
    close_unit(kUnit);
    header_info_release(h);
    indexer_release(idx);
  }
  // The sub-header's data: the caller's array over `dims` (1 x 1 without).
  void attach(const data_args& a, const V& dims) {
    header_info_init(h);
    set_data(h->in_data, a, false, &dims);
    h->onfile_dim = dims;
  }
  std::vector<std::string> written() {
    close_unit(kUnit);
    const auto recs = records_of(slurp(path));
    open_stream(kUnit, path, fio::Status::old);
    return recs;
  }
  void file_of(const std::string& bytes) {
    close_unit(kUnit);
    put_file(path, bytes);
    open_stream(kUnit, path, fio::Status::old);
  }
  indexer* whole(const V& dims) {
    indexer_release(idx);
    indexer_init(idx, dims, V(dims.size(), 1), dims);
    return idx;
  }
  static constexpr int kUnit = 74;
  std::string path;
  header_info* h = nullptr;
  indexer* idx = nullptr;
};

// One slice as the layout gives it: records left, rows, columns, first and
// last row, first and last column.
struct Slice {
  std::int32_t left, r1, r2, c1, c2;
};

// The writers' end checks end the process at once: "STOP " and the check's
// text on standard error, status 4, none of the end-of-run lines.
#define EXPECT_WRITER_STOP(statement, text)                                                      \
  do {                                                                                           \
    const std::string tag_ = ::hv::hartest::next_tag();                                          \
    HV_EXPECT_EXIT_CAPTURED(statement, 4, tag_);                                                 \
    const auto cap_ = ::hv::testing_child::read_captured(tag_);                                  \
    EXPECT_NE(cap_.err.find(std::string("STOP ") + (text) + "\n"), std::string::npos) << cap_.err; \
    EXPECT_EQ(cap_.out.find("internal program error"), std::string::npos) << cap_.out;           \
    EXPECT_EQ(cap_.out.find("terminated with an error"), std::string::npos) << cap_.out;         \
  } while (0)

std::string matrix_head(const Slice& s, std::int64_t rows, std::int64_t cols) {
  return std::string(4, ' ') + i4(s.left) + i4(rows) + i4(cols) + i4(s.r1) + i4(s.r2) + i4(s.c1) + i4(s.c2);
}

TEST_F(MatrixRecords, WorkedShapesSliceAndReadBack) {
  struct Case {
    std::int64_t rows, cols;
    std::vector<Slice> slices;
  } cases[] = {
      {1, 3997, {{2, 1, 1, 1, 3996}, {1, 1, 1, 3997, 3997}}},
      {3997, 1, {{2, 1, 3996, 1, 1}, {1, 3997, 3997, 1, 1}}},
      {100, 100, {{3, 1, 100, 1, 39}, {2, 1, 100, 40, 78}, {1, 1, 100, 79, 100}}},
      {5000, 2, {{4, 1, 3996, 1, 1}, {3, 3997, 5000, 1, 1}, {2, 1, 3996, 2, 2}, {1, 3997, 5000, 2, 2}}},
      {3, 4, {{1, 1, 3, 1, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.cols));
    const auto n = static_cast<std::size_t>(c.rows * c.cols);
    std::vector<float> r(n);
    std::vector<std::int32_t> i(n);
    for (std::size_t k = 0; k < n; ++k) {
      r[k] = static_cast<float>(k) + 0.5f;
      i[k] = static_cast<std::int32_t>(k) - 7;
    }
    close_unit(kUnit);
    open_stream(kUnit, path);
    data_args ar;
    ar.rdat = array_view<float>(r);
    attach(ar, {c.rows, c.cols});
    std::int64_t mrl_r = -1;
    write_header_2r(kUnit, h, mrl_r);
    data_args ai;
    ai.idat = array_view<std::int32_t>(i);
    attach(ai, {c.rows, c.cols});
    std::int64_t mrl_i = 1 << 20;  // both writers start the longest record afresh
    write_header_2i(kUnit, h, mrl_i);
    const auto recs = written();
    const std::size_t ns = c.slices.size();
    ASSERT_EQ(recs.size(), 2 * ns);
    std::size_t at = 0;  // values of the slices before, in walk order
    std::int64_t longest = 0;
    for (std::size_t s = 0; s < ns; ++s) {
      const Slice& sl = c.slices[s];
      const auto k = static_cast<std::size_t>((sl.r2 - sl.r1 + 1) * (sl.c2 - sl.c1 + 1));
      std::string rv = matrix_head(sl, c.rows, c.cols), iv = rv;
      for (std::size_t j = 0; j < k; ++j) {
        rv += r4(r[at + j]);
        iv += i4(i[at + j]);
      }
      EXPECT_EQ(recs[s], rv) << s;
      EXPECT_EQ(recs[ns + s], iv) << s;
      longest = std::max<std::int64_t>(longest, static_cast<std::int64_t>(rv.size()));
      at += k;
    }
    EXPECT_EQ(at, n);
    EXPECT_EQ(mrl_r, longest);
    EXPECT_EQ(mrl_i, longest);
    std::vector<float> rb(n, -1.0f);
    std::vector<double> db(n, -1.0);
    std::vector<std::int32_t> ib(n, -1);
    read_header_2r(kUnit, rb, whole({c.rows, c.cols}), mrl_r);
    har::seek(kUnit, 1);
    read_header_2r_d(kUnit, db, whole({c.rows, c.cols}), mrl_r);
    read_header_2i(kUnit, ib, whole({c.rows, c.cols}), mrl_i);
    EXPECT_EQ(rb, r);
    for (std::size_t k = 0; k < n; ++k) ASSERT_EQ(db[k], static_cast<double>(r[k])) << k;
    EXPECT_EQ(ib, i);
  }
}

TEST_F(MatrixRecords, EmptyMatrixAndOtherMemoryTypes) {
  std::vector<float> none;
  data_args a;
  a.rdat = array_view<float>(none);
  attach(a, {0, 5});
  std::int64_t mrl = 99;
  write_header_2r(kUnit, h, mrl);
  EXPECT_EQ(mrl, 0);
  // Double memory is narrowed; a vector is one column.
  std::vector<double> d{0.1, 1.0e300};
  data_args ad;
  ad.ddat = array_view<double>(d);
  attach(ad, {2});
  write_header_2r(kUnit, h, mrl);
  const auto recs = written();
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(recs[0], matrix_head({1, 1, 0, 1, 5}, 0, 5));
  EXPECT_EQ(recs[1], matrix_head({1, 1, 2, 1, 1}, 2, 1) + r4(0.1f) + r4(std::numeric_limits<float>::infinity()));
  // Into rows 2-3 of a 4 x 1 array (one element per step), in file order.
  std::vector<float> sec(4, -1.0f);
  indexer_release(idx);
  indexer_init(idx, V{4, 1}, V{2, 1}, V{2, 1});
  har::seek(kUnit, 1 + 8 + 32);
  read_header_2r(kUnit, sec, idx, 40);
  EXPECT_EQ(sec, (std::vector<float>{-1.0f, 0.1f, std::numeric_limits<float>::infinity(), -1.0f}));
  // An empty section reads nothing.
  har::seek(kUnit, 1);
  std::vector<float> back;
  read_header_2r(kUnit, back, whole({0, 5}), 32);
  EXPECT_EQ(har::unit_position(kUnit), 1);
}

TEST_F(MatrixRecords, CountAndRecordChecks) {
  // The container says 2 x 2, its index walks 5 values.
  std::vector<float> five(5, 1.0f);
  data_args a;
  a.rdat = array_view<float>(five);
  attach(a, {5});
  h->onfile_dim = V{2, 2};
  std::int64_t mrl = 0;
  EXPECT_WRITER_STOP(write_header_2r(kUnit, h, mrl), "BAD 2R Count");
  h->onfile_dim = V{2, 3};  // 6 values expected, 5 walked: a slice left unfilled
  EXPECT_WRITER_STOP(write_header_2r(kUnit, h, mrl), "BAD 2R Count");
  attach(a, {0});  // an index with nothing to walk
  h->onfile_dim = V{2, 2};
  EXPECT_WRITER_STOP(write_header_2r(kUnit, h, mrl), "BAD 1I");
  std::vector<std::int32_t> ints(5, 1);
  data_args ai;
  ai.idat = array_view<std::int32_t>(ints);
  attach(ai, {5});
  h->onfile_dim = V{2, 2};
  EXPECT_WRITER_STOP(write_header_2i(kUnit, h, mrl), "BAD 2I Count");
  // A 1C header without a walk over its strings.
  header_info* none = nullptr;
  header_info_init(none);
  EXPECT_WRITER_STOP(write_header_1c_s(kUnit, none, 12), "BAD 1C");
  EXPECT_WRITER_STOP(write_header_1c(kUnit, none), "BAD 1C");
  header_info_release(none);

  // A last record that still counts 2.
  std::vector<float> r(2);
  file_of(rec(matrix_head({2, 1, 2, 1, 1}, 2, 1) + r4(1) + r4(2)));
  HAR_EXPECT_STOP(read_header_2r(kUnit, r, whole({2}), 0), 1, "ROUTINE:read_Header_2R");
  // Positions announcing more values than the record holds, or a slice
  // outside the matrix: damaged data, never read past the record.
  file_of(rec(matrix_head({1, 1, 2, 1, 1}, 2, 1) + r4(1)));
  HAR_EXPECT_STOP(read_header_2r(kUnit, r, whole({2}), 0), 1, "E-Corrupted data");
  file_of(rec(matrix_head({1, 1, 3, 1, 1}, 2, 1) + r4(1) + r4(2) + r4(3)));
  HAR_EXPECT_STOP(read_header_2i(kUnit, ints, whole({2}), 0), 1, "slice outside the matrix");
}

}  // namespace
}  // namespace hv
