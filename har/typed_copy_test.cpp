// Tests of the typed copies of double, real-into-integer, logical and
// 8-byte integer data: both styles, maps and offsets, conversions, the
// style word, the empty box and the refused selections.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "har/double_blocks.h"
#include "har/double_on_real.h"
#include "har/har_test_support.h"
#include "har/int_blocks.h"
#include "har/logical_i8.h"

namespace hv {
namespace {

using V = std::vector<std::int64_t>;
using M = std::vector<std::int32_t>;

// 1, 2, 3, ... as doubles.
std::vector<double> counting(std::size_t n) {
  std::vector<double> v(n);
  for (std::size_t k = 0; k < n; ++k) v[k] = static_cast<double>(k + 1);
  return v;
}

TEST(TypedCopy, NogapsPacksTheSectionFromTheStartPosition) {
  const std::vector<double> in = counting(10);  // 5 x 2
  std::vector<double> out(7, -1.0);
  copy_header_d_d(2, "nogaps", M{0, 0}, M{}, V{}, V{}, V{}, V{2, 2}, V{5, 2}, V{3, 1}, in, V{}, 7, 2, out);
  EXPECT_EQ(out, (std::vector<double>{-1, 3, 4, 8, 9, -1, -1}));
  // A whole array goes as one block.
  std::vector<double> all(12, -1.0);
  copy_header_d_d(2, "nogaps  ", M{0, 0}, M{}, V{}, V{}, V{}, V{5, 2}, V{5, 2}, V{1, 1}, in, V{}, 12, 2, all);
  EXPECT_EQ(all[0], -1.0);
  EXPECT_EQ(std::vector<double>(all.begin() + 1, all.begin() + 11), in);
  EXPECT_EQ(all[11], -1.0);
}

TEST(TypedCopy, GapsKeepsEachValueAtItsPosition) {
  std::vector<std::int64_t> in(12);
  for (std::size_t k = 0; k < 12; ++k) in[k] = static_cast<std::int64_t>(k + 1) << 33;  // 3 x 4
  std::vector<std::int64_t> out(12, 7);
  copy_header_q_q(2, "gaps", M{0, 0}, M{}, V{}, V{}, V{}, V{2, 2}, V{3, 4}, V{2, 3}, in, V{3, 4}, 12, 1, out);
  std::vector<std::int64_t> want(12, 7);
  for (const std::size_t k : {7u, 8u, 10u, 11u}) want[k] = in[k];  // rows 2-3 of columns 3-4
  EXPECT_EQ(out, want);
  // A target of other extents, shifted by stposoutarray: (i, j) goes to
  // stposoutarray - 1 + i + 3 (j - 1) of a 3-row target.
  std::vector<std::int64_t> wide(20, 0);
  copy_header_q_q(2, "gaps", M{0, 0}, M{}, V{}, V{}, V{}, V{3, 1}, V{3, 4}, V{1, 2}, in, V{3, 5}, 20, 3, wide);
  EXPECT_EQ(wide[2 + 3 + 0], in[3]);
  EXPECT_EQ(wide[2 + 3 + 2], in[5]);
  EXPECT_EQ(wide[0], 0);
}

TEST(TypedCopy, MapsAndOffsetsChooseTheSourcePositions) {
  // Dimension 1 through subset 1, whose map lists 4 then 2; dimension 2
  // moved by the offset of subset 2.
  std::vector<hv_logical> in(5 * 3);
  for (std::size_t k = 0; k < in.size(); ++k) in[k] = static_cast<hv_logical>(k + 1);
  std::vector<hv_logical> out(4, 0);
  copy_header_l_l(2, "nogaps", M{1, -1}, M{1, 2}, V{4, 2}, V{1}, V{0, 1}, V{2, 2}, V{5, 3}, V{1, 1}, in, V{}, 4, 1,
                  out);
  // (4,2) (2,2) (4,3) (2,3)
  EXPECT_EQ(out, (std::vector<hv_logical>{9, 7, 14, 12}));
}

TEST(TypedCopy, ConversionsOnTheWay) {
  const std::vector<double> d{1.5, -1.5, 2.5, 0.49999999999999994, 16777217.0, 1.0e300};
  std::vector<std::int32_t> i(5, 0);
  copy_header_d_i(1, "nogaps", M{0}, M{}, V{}, V{}, V{}, V{5}, V{6}, V{1}, d, V{}, 5, 1, i);
  EXPECT_EQ(i, (std::vector<std::int32_t>{2, -2, 3, 1, 16777216}));
  const std::vector<float> r{2.5f, -2.5f, 2.4999998f};
  std::vector<std::int32_t> j(3, 0);
  copy_header_r_i(1, "gaps", M{0}, M{}, V{}, V{}, V{}, V{3}, V{3}, V{1}, r, V{3}, 3, 1, j);
  EXPECT_EQ(j, (std::vector<std::int32_t>{3, -3, 2}));
  std::vector<float> f(6, 0.0f);
  copy_header_d_r(1, "nogaps", M{0}, M{}, V{}, V{}, V{}, V{6}, V{6}, V{1}, d, V{}, 6, 1, f);
  EXPECT_EQ(f[4], 16777216.0f);
  EXPECT_EQ(f[5], std::numeric_limits<float>::infinity());
}

TEST(TypedCopy, EmptyBoxAndStyleWord) {
  testing_child::start_run_state();
  const std::vector<double> in = counting(4);
  std::vector<double> out(4, -1.0);
  // A zero count: nothing is looked at, not even the style.
  copy_header_d_d(2, "GAPS", M{0, 0}, M{}, V{}, V{}, V{}, V{0, 2}, V{2, 2}, V{1, 1}, in, V{}, 0, 1, out);
  EXPECT_EQ(out, std::vector<double>(4, -1.0));
  HAR_EXPECT_STOP(
      copy_header_d_d(1, "GAPS", M{0}, M{}, V{}, V{}, V{}, V{4}, V{4}, V{1}, in, V{4}, 4, 1, out), 4,
      "Invalid Copy Style");
  HAR_EXPECT_STOP(
      copy_header_d_d(1, "no gaps", M{0}, M{}, V{}, V{}, V{}, V{4}, V{4}, V{1}, in, V{4}, 4, 1, out), 4,
      "ROUTINE:copy_Header_d_d");
}

TEST(TypedCopy, SelectionsThatDoNotFitAreRefusedBeforeCopying) {
  testing_child::start_run_state();
  const std::vector<double> in = counting(6);
  std::vector<double> out(6, -1.0);
  struct Case {
    M nssmap, ssdecn;
    V ssmp, ssmpst, ssios, num, st, dimout;
    const char* style;
    const char* message;
  } cases[] = {
      // "gaps": a start of 2 with the whole target extent runs past it.
      {{0}, {}, {}, {}, {}, {3}, {2}, {3}, "gaps", "Out of range COutarray"},
      // A map entry beyond the source.
      {{1}, {1}, {1, 7}, {1}, {}, {2}, {1}, {}, "nogaps", "Out of Range input Carray"},
      // A subset identifier the tables do not have.
      {{1}, {2}, {1, 2}, {1}, {}, {2}, {1}, {}, "nogaps", "Out of Range input Carray"},
      // An offset that moves the section past the source.
      {{-1}, {1}, {}, {}, {3}, {4}, {1}, {}, "nogaps", "Out of Range input Carray"},
  };
  for (const Case& c : cases) {
    HAR_EXPECT_STOP(copy_header_d_d(1, c.style, c.nssmap, c.ssdecn, c.ssmp, c.ssmpst, c.ssios, c.num, V{6}, c.st,
                                    in, c.dimout, 6, 1, out),
                    4, c.message);
  }
  EXPECT_EQ(out, std::vector<double>(6, -1.0));
  // A value no integer holds stops the copy as a data error.
  const std::vector<double> nan{std::nan("")};
  std::vector<std::int32_t> i(1, 0);
  HAR_EXPECT_STOP(copy_header_d_i(1, "nogaps", M{0}, M{}, V{}, V{}, V{}, V{1}, V{1}, V{1}, nan, V{}, 1, 1, i), 1,
                  "E-Value NaN cannot be held as a 4-byte integer");
}

}  // namespace
}  // namespace hv
