// Version-1 2I and 2R records of a section of a larger array: the values
// come from and go to runs shorter than a record (rows 2-3 of each column),
// and a column matrix of 5000 x 2 out of 5001 x 2 fills records straight
// from its runs. Records are compared with bytes built here; reading back
// leaves the rest of the array alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "har/container.h"
#include "har/format.h"
#include "har/har_test_support.h"
#include "har/v1_records.h"

namespace hv {
namespace {

using namespace hartest;
using V = std::vector<std::int64_t>;

constexpr int kUnit = 75;

std::string head(std::int32_t left, std::int64_t rows, std::int64_t cols, std::int32_t r1, std::int32_t r2,
                 std::int32_t c1, std::int32_t c2) {
  return std::string(4, ' ') + i4(left) + i4(rows) + i4(cols) + i4(r1) + i4(r2) + i4(c1) + i4(c2);
}

struct Section {
  V dims, start, count;
};

class SectionRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_child::start_run_state();
    path = scratch_dir() + "/sections.bin";
    open_stream(kUnit, path);
  }
  void TearDown() override { close_unit(kUnit); }

  // Writes the section of `a` as the header's whole matrix.
  template <class Write>
  void write(const data_args& a, const Section& s, Write w) {
    header_info* h = nullptr;
    header_info_init(h);
    indexer* ix = nullptr;
    indexer_init(ix, s.dims, s.start, s.count);
    set_data(h->in_data, a, false, nullptr, ix);
    h->onfile_dim = s.count;
    std::int64_t mrl = 0;
    w(kUnit, h, mrl);
    longest = mrl;
    header_info_release(h);
    indexer_release(ix);
  }
  std::vector<std::string> written() {
    close_unit(kUnit);
    const auto recs = records_of(slurp(path));
    open_stream(kUnit, path, fio::Status::old);
    return recs;
  }
  template <class T, class Read>
  void read_into(std::vector<T>& into, const Section& s, Read r) {
    indexer* ix = nullptr;
    indexer_init(ix, s.dims, s.start, s.count);
    r(kUnit, into, ix, longest);
    indexer_release(ix);
  }

  std::string path;
  std::int64_t longest = 0;
};

TEST_F(SectionRecords, ShortRunsOfIntegersAndReals) {
  // Rows 2-3 of a 4 x 3 array: a 2 x 3 matrix in one record, two values a run.
  const Section s{{4, 3}, {2, 1}, {2, 3}};
  std::vector<std::int32_t> ints(12);
  std::vector<float> reals(12);
  for (std::size_t k = 0; k < 12; ++k) {
    ints[k] = static_cast<std::int32_t>(k) * 10 - 3;
    reals[k] = static_cast<float>(k) + 0.25f;
  }
  data_args ai;
  ai.idat = array_view<std::int32_t>(ints);
  write(ai, s, write_header_2i);
  data_args ar;
  ar.rdat = array_view<float>(reals);
  write(ar, s, write_header_2r);
  const std::vector<std::size_t> at = {1, 2, 5, 6, 9, 10};
  std::string iv = head(1, 2, 3, 1, 2, 1, 3), rv = iv;
  for (std::size_t k : at) {
    iv += i4(ints[k]);
    rv += r4(reals[k]);
  }
  EXPECT_EQ(written(), (std::vector<std::string>{iv, rv}));
  EXPECT_EQ(longest, static_cast<std::int64_t>(rv.size()));

  std::vector<std::int32_t> ib(12, -1);
  read_into(ib, s, read_header_2i);
  std::vector<float> rb(12, -1.0f);
  read_into(rb, s, read_header_2r);
  for (std::size_t k = 0; k < 12; ++k) {
    const bool in = k % 4 == 1 || k % 4 == 2;
    EXPECT_EQ(ib[k], in ? ints[k] : -1) << k;
    EXPECT_EQ(rb[k], in ? reals[k] : -1.0f) << k;
  }
}

TEST_F(SectionRecords, LongRunsFillWholeRecords) {
  // 5000 x 2 out of 5001 x 2: each column a run, cut into 3996 and 1004.
  const Section s{{5001, 2}, {1, 1}, {5000, 2}};
  std::vector<std::int32_t> ints(10002);
  for (std::size_t k = 0; k < ints.size(); ++k) ints[k] = static_cast<std::int32_t>(k) + 1;
  data_args ai;
  ai.idat = array_view<std::int32_t>(ints);
  write(ai, s, write_header_2i);
  const auto recs = written();
  struct Part {
    std::int32_t left, r1, r2, c;
  };
  const std::vector<Part> parts = {{4, 1, 3996, 1}, {3, 3997, 5000, 1}, {2, 1, 3996, 2}, {1, 3997, 5000, 2}};
  ASSERT_EQ(recs.size(), parts.size());
  for (std::size_t p = 0; p < parts.size(); ++p) {
    std::string want = head(parts[p].left, 5000, 2, parts[p].r1, parts[p].r2, parts[p].c, parts[p].c);
    for (std::int32_t r = parts[p].r1; r <= parts[p].r2; ++r) {
      want += i4(ints[static_cast<std::size_t>((parts[p].c - 1) * 5001 + r - 1)]);
    }
    EXPECT_EQ(recs[p], want) << p;
  }
  EXPECT_EQ(longest, 32 + 4 * 3996);
  std::vector<std::int32_t> back(10002, -1);
  read_into(back, s, read_header_2i);
  for (std::size_t k = 0; k < back.size(); ++k) {
    EXPECT_EQ(back[k], k == 5000 || k == 10001 ? -1 : ints[k]) << k;
  }
}

}  // namespace
}  // namespace hv
