// Tests of the copy routines: both styles over whole and partial selections,
// element maps and offsets, conversions between memory types, empty
// selections, and every argument check.
#include "har/copy_into.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "har/har_test_support.h"

namespace hv {
namespace {

using V = std::vector<std::int64_t>;
using I = std::vector<std::int32_t>;

// A selection with its vectors kept alive; SEL gives the arguments before
// the input array, OUT those between the input and the output array.
#define SEL(s) static_cast<std::int32_t>((s).num.size()), (s).style, (s).nssmap, (s).ssdecn, (s).ssmp, (s).ssmpst, \
               (s).ssios, (s).num, (s).dim, (s).st
#define OUT(s) (s).dimout, (s).size, (s).stout
struct Sel {
  I nssmap;
  I ssdecn;
  V ssmp, ssmpst, ssios;
  V num, dim, st, dimout;
  std::string style = "nogaps";
  std::int64_t size = 0;
  std::int64_t stout = 1;
};

Sel plain(V dim, V st, V num, std::string style, V dimout, std::int64_t size, std::int64_t stout) {
  Sel s;
  s.nssmap.assign(dim.size(), 0);
  s.dim = std::move(dim);
  s.st = std::move(st);
  s.num = std::move(num);
  s.style = std::move(style);
  s.dimout = std::move(dimout);
  s.size = size;
  s.stout = stout;
  return s;
}

std::vector<float> iota_f(int n) {
  std::vector<float> v(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) v[static_cast<std::size_t>(k)] = static_cast<float>(k + 1);
  return v;
}

// Output after a real-to-real copy of 1..n into an output of `size` -1's.
std::vector<float> run_rr(const Sel& s, int n) {
  std::vector<float> in = iota_f(n);
  std::vector<float> out(static_cast<std::size_t>(s.size), -1.0f);
  copy_header_r_r(SEL(s), array_view<const float>(in.data(), n), OUT(s), array_view<float>(out));
  return out;
}

TEST(CopyInto, StylesAndSelections) {
  struct Case {
    const char* what;
    Sel sel;
    int n;
    std::vector<float> want;
  };
  const float u = -1.0f;  // untouched
  const Case cases[] = {
      {"nogaps whole input is one block from stposout", plain({3, 2}, {1, 1}, {3, 2}, "nogaps", {3, 2}, 9, 2), 6,
       {u, 1, 2, 3, 4, 5, 6, u, u}},
      {"nogaps 5x2 from (3,1) counts (2,2)", plain({5, 2}, {3, 1}, {2, 2}, "nogaps", {2, 2}, 4, 1), 10,
       {3, 4, 8, 9}},
      {"nogaps leading whole dim then partial", plain({2, 3}, {1, 2}, {2, 2}, "nogaps", {2, 2}, 5, 2), 6,
       {u, 3, 4, 5, 6}},
      {"gaps at own positions, rest untouched", plain({4, 3}, {2, 2}, {2, 2}, "gaps", {4, 3}, 12, 1), 12,
       {u, u, u, u, u, 6, 7, u, u, 10, 11, u}},
      {"gaps with trailing blanks in the style and an output start", plain({3}, {1}, {3}, "gaps  ", {3}, 5, 3), 3,
       {u, u, 1, 2, 3}},
      {"gaps with a smaller output extent in a dimension of count 1",
       plain({2, 3}, {1, 3}, {2, 1}, "gaps", {2, 3}, 6, 1), 6, {u, u, u, u, 5, 6}},
      {"empty selection copies nothing even with a bad style", plain({3, 2}, {1, 1}, {3, 0}, "GAPS", {3, 2}, 2, 1),
       6, {u, u}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run_rr(c.sel, c.n), c.want) << c.what;
  }
}

TEST(CopyInto, MapsAndOffsets) {
  // Dimension 1 through two maps applied in turn: map 1 = (4,2) over positions
  // 1..2, then map 2 = (10,20,30,40) -> positions 4 -> 4, 2 -> 2 (identity
  // through map 2 values 1..4 chosen so: map2 = 1,2,3,4).
  Sel s = plain({4, 2}, {1, 1}, {2, 2}, "nogaps", {2, 2}, 4, 1);
  s.nssmap = {2, -1};
  s.ssdecn = {1, 2, 3};
  s.ssmp = {4, 2, 1, 2, 3, 4};
  s.ssmpst = {1, 3, 1};
  s.ssios = {0, 0, 0};
  s.st = {1, 1};
  // Map 1 gives 4, 2; map 2 is the identity. Dimension 2 moves by offset 0.
  EXPECT_EQ(run_rr(s, 8), (std::vector<float>{4, 2, 8, 6}));
  // The offset of identifier 3 moves dimension 2 from 1 to 2 (count 1).
  Sel t = s;
  t.num = {2, 1};
  t.ssios = {0, 0, 1};
  t.size = 2;
  EXPECT_EQ(run_rr(t, 8), (std::vector<float>{8, 6}));
  // The same map in the style "gaps" lands at the mapped positions.
  Sel g = s;
  g.style = "gaps";
  g.dimout = {4, 2};
  g.size = 8;
  EXPECT_EQ(run_rr(g, 8), (std::vector<float>{-1, 2, -1, 4, -1, 6, -1, 8}));
}

TEST(CopyInto, ConversionsBetweenTypes) {
  const Sel s = plain({4}, {1}, {4}, "nogaps", {4}, 4, 1);
  {
    const std::vector<std::int32_t> in = {16777217, -3, 0, 7};
    std::vector<float> out(4);
    copy_header_i_r(SEL(s), array_view<const std::int32_t>(in.data(), 4), OUT(s), array_view<float>(out));
    EXPECT_EQ(out[0], 16777216.0f);
    EXPECT_EQ(out[1], -3.0f);
    std::vector<double> od(4);
    copy_header_i_d(SEL(s), array_view<const std::int32_t>(in.data(), 4), OUT(s), array_view<double>(od));
    EXPECT_EQ(od[0], 16777217.0);
    std::vector<std::int32_t> oi(4);
    copy_header_i_i(SEL(s), array_view<const std::int32_t>(in.data(), 4), OUT(s), array_view<std::int32_t>(oi));
    EXPECT_EQ(oi, in);
  }
  {
    const std::vector<float> in = {2.5f, -2.5f, 1.4f, -0.5f};
    std::vector<double> od(4);
    copy_header_r_d(SEL(s), array_view<const float>(in.data(), 4), OUT(s), array_view<double>(od));
    EXPECT_EQ(od[2], static_cast<double>(1.4f));
  }
  {
    const std::string c = "abcd";
    std::string oc = "....";
    copy_header_c_c(SEL(s), array_view<const char>(c.data(), 4), OUT(s), array_view<char>(oc.data(), 4));
    EXPECT_EQ(oc, "abcd");
    std::vector<str> sv = {str("a"), str("bb"), str(""), str("d ")};
    std::vector<str> so(4);
    copy_header_s_s(SEL(s), array_view<const str>(sv.data(), 4), OUT(s), array_view<str>(so));
    EXPECT_EQ(so[1].chars(), "bb");
    EXPECT_EQ(so[3].chars(), "d ");
  }
}

TEST(CopyInto, ArgumentChecksStop) {
  struct Case {
    const char* msg;
    Sel sel;
  };
  Sel mapped = plain({4}, {2}, {2}, "nogaps", {2}, 2, 1);
  mapped.nssmap = {1};
  mapped.ssdecn = {1};
  mapped.ssmp = {1, 2, 3, 4};
  mapped.ssmpst = {1};
  mapped.ssios = {0};
  Sel map_out = plain({4}, {1}, {2}, "nogaps", {2}, 2, 1);
  map_out.nssmap = {1};
  map_out.ssdecn = {1};
  map_out.ssmp = {1, 5};
  map_out.ssmpst = {1};
  map_out.ssios = {0};
  Sel off_out = plain({4}, {1}, {2}, "nogaps", {2}, 2, 1);
  off_out.nssmap = {-1};
  off_out.ssdecn = {1};
  off_out.ssmpst = {1};
  off_out.ssios = {3};
  Sel gaps_map_out = plain({4, 2}, {1, 1}, {2, 2}, "gaps", {2, 2}, 4, 1);
  gaps_map_out.nssmap = {1, 0};
  gaps_map_out.ssdecn = {1};
  gaps_map_out.ssmp = {1, 4};
  gaps_map_out.ssmpst = {1};
  gaps_map_out.ssios = {0};
  const Case cases[] = {
      {"Invalid Copy Style", plain({3}, {1}, {3}, "GAPS", {3}, 3, 1)},
      {"no mapping allowed with CStPos/=1", mapped},
      {"Out of Range input Carray", plain({3}, {2}, {3}, "nogaps", {3}, 3, 1)},
      {"Out of range COutarray", plain({3}, {1}, {3}, "gaps", {2}, 3, 1)},
      {"OutArray larger than CInArray in 'gaps'", plain({3}, {1}, {2}, "gaps", {4}, 4, 1)},
      // gaps: output spans 12 values from position 2 -> needs 13.
      {"OutArray to small for Ccopy", plain({4, 3}, {1, 1}, {2, 2}, "gaps", {4, 3}, 12, 2)},
      {"OutArray to small for Ccopy", plain({4}, {1}, {3}, "nogaps", {3}, 3, 2)},
      {"Out of Range input Carray", map_out},
      {"Out of Range input Carray", off_out},
      {"Out of range COutarray", gaps_map_out},
  };
  for (const Case& c : cases) {
    HAR_EXPECT_STOP(run_rr(c.sel, 8), 4, c.msg);
  }
  // The checks report under the name of the shared check routine.
  HAR_EXPECT_STOP(
      {
        const std::vector<std::int32_t> in(3);
        std::vector<double> out(3);
        const Sel s = plain({3}, {2}, {3}, "nogaps", {3}, 3, 1);
        copy_header_i_d(SEL(s), array_view<const std::int32_t>(in.data(), 3), OUT(s), array_view<double>(out));
      },
      4, "copy_Header_r_r");
}

}  // namespace
}  // namespace hv
