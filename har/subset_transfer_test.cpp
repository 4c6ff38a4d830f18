// Tests of the subset-indexed transfer: map chains and offset chains in
// both directions, a fixed element, 8-byte values with and without the
// 8-byte vector, strings, and the stops.
#include "har/subset_transfer.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/testing_child.h"

namespace hv {
namespace {

std::array<std::int64_t, 15> sizes(std::initializer_list<std::int64_t> v) {
  std::array<std::int64_t, 15> a;
  a.fill(1);
  std::size_t k = 0;
  for (std::int64_t x : v) a[k++] = x;
  return a;
}

// One transfer of 8-byte reals (through `sdvect` when `wide`, else through
// `svect`) or of strings; the maps are those of the test tables.
struct Transfer {
  std::int32_t ndims = 2;
  std::array<std::int64_t, 15> small = sizes({}), big = sizes({}), bigst = sizes({});
  std::array<std::int32_t, 15> nssmap{};
  std::vector<std::int64_t> ssmpsk, ssmp, ssios;
  void run(std::string_view act, std::vector<double>& vect, std::vector<float>& svect, bool wide,
           std::vector<double>& arr) {
    std::vector<std::int32_t> iv(1);
    std::vector<char> cv(1);
    std::vector<float> fa(1);
    std::vector<std::int32_t> ia(1);
    std::vector<char> ca(1);
    std::string e(70, ' ');
    mgtricss(act, ndims, static_cast<std::int64_t>(svect.size()), "?", svect, wide,
             static_cast<std::int64_t>(vect.size()), "?", vect, 1, "?", iv, 1, "?", cv, small, false, 1, fa, true,
             static_cast<std::int64_t>(arr.size()), arr, false, 1, ia, false, 1, ca, 1, 1, 1, big, bigst,
             static_cast<std::int64_t>(ssmp.size()), ssmp, nssmap, static_cast<std::int32_t>(ssmpsk.size()), ssmpsk,
             static_cast<std::int32_t>(ssios.size()), ssios, e);
  }
};

TEST(SubsetTransfer, MapChainsOffsetsAndFixedElements) {
  // A 3 x 4 array; dimension 2 written over the subset {2, 4} of its set
  // through one map step (the map of that subset starts after entry 0 of
  // ssmp), and the same through a chain of two maps: {1, 2} of the subset
  // {2, 3, 4} maps to 2 and 3.
  std::vector<double> arr(12);
  for (std::size_t i = 0; i < arr.size(); ++i) arr[i] = 1.0 + static_cast<double>(i) + 0.123456789012;
  Transfer t;
  t.small = sizes({3, 2});
  t.big = sizes({3, 4});
  t.nssmap[1] = 1;
  t.ssmpsk = {0};
  t.ssmp = {2, 4};
  std::vector<double> v(6);
  std::vector<float> sv(1);
  t.run("f", v, sv, true, arr);
  EXPECT_EQ(v, (std::vector<double>{arr[3], arr[4], arr[5], arr[9], arr[10], arr[11]}));
  // Back again, doubled: only the subset's columns change.
  for (double& x : v) x *= 2;
  std::vector<double> before = arr;
  t.run("t", v, sv, true, arr);
  for (std::size_t i = 0; i < 12; ++i) {
    const bool in = (i >= 3 && i <= 5) || i >= 9;
    EXPECT_EQ(arr[i], in ? 2 * before[i] : before[i]) << i;
  }
  // A chain of two maps: subset A = {1, 2} of B = {2, 3, 4} of the set.
  Transfer c = t;
  c.nssmap[1] = 2;
  c.ssmpsk = {0, 2};  // A's map at ssmp 1..2, then B's at ssmp 3..5
  c.ssmp = {1, 2, 2, 3, 4};
  c.run("f", v, sv, true, arr);
  EXPECT_EQ(v, (std::vector<double>{arr[3], arr[4], arr[5], arr[6], arr[7], arr[8]}));
  // Offset chain: two steps adding the offsets of subsets 1 and 2 (1 + 1).
  Transfer o = t;
  o.nssmap[1] = -2;
  o.ssmpsk = {1, 2};
  o.ssios = {1, 1};
  o.ssmp.clear();
  o.run("f", v, sv, true, arr);
  EXPECT_EQ(v, (std::vector<double>{arr[6], arr[7], arr[8], arr[9], arr[10], arr[11]}));
  // A fixed element: row 3 only, all four columns.
  Transfer f;
  f.small = sizes({1, 4});
  f.big = sizes({3, 4});
  f.bigst = sizes({3, 1});
  std::vector<double> row(4);
  f.run("f", row, sv, true, arr);
  EXPECT_EQ(row, (std::vector<double>{arr[2], arr[5], arr[8], arr[11]}));
  // Through 4-byte reals the values lose their last digits.
  std::vector<float> narrow(6);
  t.run("f", v, narrow, false, arr);
  EXPECT_EQ(narrow[0], static_cast<float>(arr[3]));
  EXPECT_NE(static_cast<double>(narrow[0]), arr[3]);
}

TEST(SubsetTransfer, StringsMoveTheirCharacters) {
  // Three strings of 4 characters in slots of 6 starting at character 2;
  // the subset {1, 3}.
  std::vector<char> big(18, '.');
  const std::string words[] = {"aaaa", "bbbb", "cccc"};
  for (std::size_t i = 0; i < 3; ++i) std::copy(words[i].begin(), words[i].end(), big.begin() + 6 * i + 1);
  std::vector<char> small(8, ' ');
  std::vector<float> fs(1), fa(1);
  std::vector<double> ds(1), da(1);
  std::vector<std::int32_t> is(1), ia(1);
  const auto dsm = sizes({2});
  const auto dbg = sizes({3});
  const auto st = sizes({});
  std::array<std::int32_t, 15> nss{};
  nss[0] = 1;
  const std::vector<std::int64_t> sk = {0}, mp = {1, 3}, io = {0};
  std::string e(70, ' ');
  mgtricss("f", 1, 1, "?", fs, false, 1, "?", ds, 1, "?", is, 8, "?", small, dsm, false, 1, fa, false, 1, da, false, 1,
           ia, true, 18, big, 6, 2, 4, dbg, st, 2, mp, nss, 1, sk, 1, io, e);
  EXPECT_EQ(std::string(small.begin(), small.end()), "aaaacccc");
}

TEST(SubsetTransfer, Stops) {
  testing_child::start_run_state();
  Transfer t;
  t.small = sizes({3, 2});
  t.big = sizes({3, 4});
  std::vector<double> arr(12), v(6);
  std::vector<float> sv(1);
  Transfer bad = t;
  bad.bigst = sizes({2, 1});
  HV_EXPECT_EXIT_CAPTURED(bad.run("f", v, sv, true, arr), 4, "bsds");
  EXPECT_NE(testing_child::read_captured("bsds").out.find("E-BS,DS"), std::string::npos);
  HV_EXPECT_EXIT_CAPTURED(t.run("x", v, sv, true, arr), 4, "act");
  EXPECT_NE(testing_child::read_captured("act").out.find("E-ACT problem"), std::string::npos);
  Transfer ten = t;
  ten.ndims = 10;
  HV_EXPECT_EXIT_CAPTURED(ten.run("f", v, sv, true, arr), 4, "ten");
  EXPECT_NE(testing_child::read_captured("ten").out.find("E-Not implemented for BigNumDims>9"), std::string::npos);
  std::vector<double> small(2);
  HV_EXPECT_EXIT_CAPTURED(t.run("t", small, sv, true, arr), 4, "size");
  const std::string out = testing_child::read_captured("size").out;
  EXPECT_NE(out.find("SIZE=2, RelevantSize=6"), std::string::npos);
  EXPECT_NE(out.find("E-DSVECT/DSIVECT/DSCVECT problem"), std::string::npos);
}

}  // namespace
}  // namespace hv
