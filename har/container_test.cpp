// Tests of the sparsity counters and the data container: counting over
// sections, shapes from an index or from dimensions, the misuse stops, the
// fraction of zeros, and owning copies.
#include "har/container.h"

#include <gtest/gtest.h>

#include "har/har_test_support.h"

#include <cmath>
#include <limits>
#include <vector>

#include "core/testing_child.h"
#include "har/sparsity.h"

namespace hv {
namespace {

using V = std::vector<std::int64_t>;

indexer* make_index(const V& dims, const V& off, const V& ntodo) {
  indexer* d = nullptr;
  indexer_init(d, dims, off, ntodo);
  return d;
}

TEST(Sparsity, CountsNonZeroValuesOfTheSectionOnly) {
  // A 4 x 3 real matrix; the section is rows 2-3 of every column (no runs),
  // then whole columns 2-3 (runs of 4).
  std::vector<float> a{0, 1, 0, 5,  //
                       0, std::numeric_limits<float>::quiet_NaN(), -0.0f, 7,  //
                       2, 0, 3, 0};
  indexer* rows = make_index({4, 3}, {2, 1}, {2, 3});
  std::int64_t n = -1;
  compute_sparsity_r(array_view<const float>(a.data(), 12), rows, n);
  EXPECT_EQ(n, 3);  // 1, NaN, 3 (-0.0 and the zeros do not count)
  EXPECT_EQ(rows->offset, rows->initial_offset);  // restarted
  EXPECT_FALSE(rows->at_end);
  indexer* cols = make_index({4, 3}, {1, 2}, {4, 2});
  compute_sparsity_r(array_view<const float>(a.data(), 12), cols, n);
  EXPECT_EQ(n, 4);  // NaN, 7, 2, 3
  indexer_release(rows);
  indexer_release(cols);

  std::vector<double> d{0.0, -0.0, std::nan(""), 1e-300};
  std::vector<std::int32_t> i{0, 3, 0, -1};
  std::vector<std::int64_t> q{0, 0, 1LL << 40, 0};
  std::vector<hv_logical> l{0, 1, 0, -1};
  indexer* all = make_index({4}, {1}, {4});
  compute_sparsity_d(array_view<const double>(d.data(), 4), all, n);
  EXPECT_EQ(n, 2);
  compute_sparsity_i(array_view<const std::int32_t>(i.data(), 4), all, n);
  EXPECT_EQ(n, 2);
  compute_sparsity_q(array_view<const std::int64_t>(q.data(), 4), all, n);
  EXPECT_EQ(n, 1);
  compute_sparsity_l(array_view<const hv_logical>(l.data(), 4), all, n);
  EXPECT_EQ(n, 2);
  indexer_release(all);

  indexer* empty = make_index({4}, {1}, {0});
  compute_sparsity_d(array_view<const double>(d.data(), 4), empty, n);
  EXPECT_EQ(n, 0);
  indexer_release(empty);
}

TEST(Sparsity, StringsCountByBlanksOrByLength) {
  // Fixed-length strings of 2: "AB", "  ", " C".
  std::string chars = "AB   C";
  indexer* ci = make_index({2, 3}, {1, 1}, {2, 3});
  std::int64_t n = -1;
  compute_sparsity_c(array_view<const char>(chars.data(), 6), ci, n);
  EXPECT_EQ(n, 2);
  indexer_release(ci);

  std::vector<str> s{str("AB"), str(""), str("  "), str("ABC")};
  indexer* si = make_index({4}, {1}, {3});  // the first three only
  std::int32_t max_len = -1;
  compute_sparsity_s(array_view<const str>(s.data(), 4), si, n, max_len);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(max_len, 2);
  indexer_release(si);
}

TEST(DataContainer, ShapeFromAnIndexOrFromDimensions) {
  // Characters with an index of 3 dimensions: strings of 5 in a 2 x 3 array.
  std::string chars(30, ' ');
  indexer* idx = make_index({5, 2, 3}, {1, 1, 1}, {5, 2, 3});
  data_container c;
  data_args a;
  a.cdat = array_view<char>(chars.data(), 30);
  set_data(c, a, std::nullopt, nullptr, idx);
  EXPECT_EQ(c.thisdata, 'c');
  EXPECT_EQ(c.c_len, 5);
  ASSERT_TRUE(c.data_dim.has_value());
  EXPECT_EQ(*c.data_dim, (V{2, 3}));
  EXPECT_EQ(idx->ref_count, 2);  // the container holds its own reference
  data_container_destroy(c);
  EXPECT_EQ(idx->ref_count, 1);
  EXPECT_EQ(c.thisdata, ' ');
  indexer_release(idx);

  // Dimensions without data: a 'v' container walking 20 positions.
  const V dd{4, 5};
  set_data(c, data_args{}, std::nullopt, &dd);
  EXPECT_EQ(c.thisdata, 'v');
  ASSERT_NE(c.index, nullptr);
  EXPECT_EQ(c.index->nitertot, 20);
  EXPECT_EQ(c.index->nmemcontdim, 2);

  // A second set_data replaces the first; of two arrays the first counts.
  std::vector<float> r(20, 1.0f);
  std::vector<std::int32_t> i(20, 2);
  data_args two;
  two.rdat = array_view<float>(r);
  two.idat = array_view<std::int32_t>(i);
  set_data(c, two, std::nullopt, &dd);
  EXPECT_EQ(c.thisdata, 'r');
  EXPECT_EQ(c.r_dat.base, r.data());
  EXPECT_TRUE(c.i_dat.empty());
  data_container_destroy(c);
  EXPECT_EQ(r, std::vector<float>(20, 1.0f));  // not owned: untouched
}

TEST(DataContainer, FractionOfZeros) {
  std::vector<float> r{0, 1, 0, 2, 0, 3, 0, 4, 0, 0};
  const V ten{10};
  data_container c;
  data_args a;
  a.rdat = array_view<float>(r);
  set_data(c, a, std::nullopt, &ten);
  compute_data_sparsity(c);
  EXPECT_EQ(c.nnon_zero, 4);
  EXPECT_FLOAT_EQ(c.sparsity, 0.6f);

  const V with_zero{10, 0};
  set_data(c, a, std::nullopt, &with_zero);
  c.nnon_zero = 99;
  compute_data_sparsity(c);
  EXPECT_EQ(c.sparsity, 0.0f);

  // 's' data: c_len becomes the longest string.
  std::vector<str> s{str("A"), str("LONGER"), str("")};
  const V three{3};
  data_args sa;
  sa.strdat = array_view<str>(s);
  set_data(c, sa, std::nullopt, &three);
  compute_data_sparsity(c);
  EXPECT_EQ(c.c_len, 6);
  EXPECT_EQ(c.nnon_zero, 2);
  data_container_destroy(c);
}

// The sparse decision with its count cut short agrees with the full count
// for every number of non-zero values around the threshold, in a single run
// larger than one counting block, in runs of a section and for integers;
// the count is exact whenever the answer is sparse and stops early on
// data that are mostly non-zero.
TEST(DataContainer, SparseDecisionWithTheCountCutShort) {
  const std::int64_t n = 200000;
  const V dims{n};
  for (const float fraction : {0.4f, 0.0f, 0.999f, -1.0f}) {
    for (const std::int64_t nz : {std::int64_t{0}, std::int64_t{1}, n * 3 / 5 - 1, n * 3 / 5, n * 3 / 5 + 1, n - 1, n}) {
      SCOPED_TRACE(std::to_string(fraction) + " " + std::to_string(nz));
      // The non-zero values last, so that a cut count has seen only zeros
      // for most of the walk; then first, where it stops soonest.
      for (const bool last : {true, false}) {
        std::vector<float> r(static_cast<std::size_t>(n), 0.0f);
        for (std::int64_t k = 0; k < nz; ++k) r[static_cast<std::size_t>(last ? n - 1 - k : k)] = 1.5f;
        data_container full, cut;
        data_args a;
        a.rdat = array_view<float>(r);
        set_data(full, a, std::nullopt, &dims);
        set_data(cut, a, std::nullopt, &dims);
        compute_data_sparsity(full);
        const bool sparse = data_is_sparse(cut, fraction);
        EXPECT_EQ(sparse, full.sparsity > fraction);
        if (sparse) {
          EXPECT_EQ(cut.nnon_zero, nz);
        } else {
          EXPECT_LE(cut.nnon_zero, nz);
        }
        if (!last && nz == n && fraction == 0.4f) {
          EXPECT_LT(cut.nnon_zero, n);
        }
        data_container_destroy(full);
        data_container_destroy(cut);
      }
    }
  }
  // Runs of a section (rows 2-4 of a 5 x 4 integer matrix): 8 of 12 values
  // non-zero is a share of zeros of 1/3, not above 0.4; 4 of 12 is sparse.
  for (const bool more : {true, false}) {
    const std::vector<std::int32_t> section =
        more ? std::vector<std::int32_t>{1, 1, 0, 1, 0, 1, 1, 1, 0, 0, 1, 1}
             : std::vector<std::int32_t>{1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1};
    std::vector<std::int32_t> m(20, 9);  // rows 1 and 5 outside the section
    for (std::size_t col = 0; col < 4; ++col)
      for (std::size_t row = 0; row < 3; ++row) m[col * 5 + row + 1] = section[col * 3 + row];
    indexer* idx = make_index({5, 4}, {2, 1}, {3, 4});
    data_container c;
    data_args a;
    a.idat = array_view<std::int32_t>(m);
    set_data(c, a, std::nullopt, nullptr, idx);
    EXPECT_EQ(data_is_sparse(c, 0.4f), !more);
    if (!more) {
      EXPECT_EQ(c.nnon_zero, 4);
    }
    compute_data_sparsity(c);  // the index was left restarted
    EXPECT_EQ(c.nnon_zero, more ? 8 : 4);
    data_container_destroy(c);
    indexer_release(idx);
  }
}

TEST(DataContainer, CopyOwnsTheSectionOnly) {
  // A 4 x 3 matrix viewed through an index over rows 2-3: the copy holds the
  // 6 values of the section in walk order, not the first 6 of the array.
  std::vector<double> m{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  indexer* idx = make_index({4, 3}, {2, 1}, {2, 3});
  data_container in;
  data_args a;
  a.ddat = array_view<double>(m);
  set_data(in, a, false, nullptr, idx);
  indexer_release(idx);
  data_container out;
  copy_data_if_possible(in, out);
  EXPECT_EQ(out.thisdata, 'd');
  EXPECT_TRUE(out.should_release);
  ASSERT_EQ(out.d_dat.extent, 6);
  std::vector<double> got;
  for (std::int64_t k = 1; k <= 6; ++k) got.push_back(out.d_dat(k));
  EXPECT_EQ(got, (std::vector<double>{2, 3, 6, 7, 10, 11}));
  EXPECT_EQ(out.nnon_zero, 6);
  ASSERT_TRUE(out.data_dim.has_value());
  EXPECT_EQ(*out.data_dim, (V{2, 3}));
  data_container_destroy(in);
  data_container_destroy(out);

  // Fixed-length strings keep their length.
  std::string chars = "AB  CD";
  indexer* ci = make_index({2, 3}, {1, 1}, {2, 3});
  data_args ca;
  ca.cdat = array_view<char>(chars.data(), 6);
  set_data(in, ca, false, nullptr, ci);
  indexer_release(ci);
  copy_data_if_possible(in, out);
  EXPECT_EQ(out.c_len, 2);
  EXPECT_EQ(std::string(out.c_dat.base, 6), chars);
  EXPECT_EQ(out.nnon_zero, 2);
}

TEST(DataContainer, MisuseStops) {
  testing_child::start_run_state();
  std::string chars(4, ' ');
  std::vector<float> r(4);
  const V dd{4};
  struct Case {
    const char* message;
    std::function<void()> call;
  };
  const Case cases[] = {
      {"Character data needs character length as additional input",
       [&] {
         data_container c;
         data_args a;
         a.cdat = array_view<char>(chars.data(), 4);
         set_data(c, a, std::nullopt, &dd);
       }},
      {"index and data_dim mutally exclusive",
       [&] {
         data_container c;
         indexer* i = make_index({4}, {1}, {4});
         set_data(c, data_args{}, std::nullopt, &dd, i);
       }},
      {"Need either index or data_dim", [&] {
         data_container c;
         set_data(c, data_args{}, std::nullopt);
       }},
      {"Multiple Data not allowed", [&] {
         data_container c;
         data_args a;
         a.rdat = array_view<float>(r);
         c.thisdata = 'r';  // a container marked as holding data without its shape
         set_data(c, a, std::nullopt, &dd);
       }},
  };
  for (const Case& c : cases) {
    HAR_EXPECT_STOP(c.call(), 4, c.message);
  }
}

}  // namespace
}  // namespace hv
