// Tests of the indexer: walks over sections with element maps, offsets and
// runs of consecutive elements, and the subset selections of
// process_mapping.
#include "har/indexer.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace hv {
namespace {

using V = std::vector<std::int64_t>;

std::vector<std::int64_t> walk(indexer& d) {
  std::vector<std::int64_t> out;
  while (!d.at_end) {
    out.push_back(d.offset);
    indexer_step(d, 1);
  }
  return out;
}

// Expected positions from the definition: vec_offset + sum (e_k - 1) * stride_k,
// first dimension fastest; e_k from the map or from offset .. offset + ntodo - 1.
std::vector<std::int64_t> expected(const V& dims, const V& off, const V& ntodo, const std::vector<mappings>& maps,
                                   std::int64_t vec_offset) {
  const std::size_t n = dims.size();
  std::vector<V> elems(n);
  for (std::size_t k = 0; k < n; ++k) {
    if (k < maps.size() && maps[k].map) {
      elems[k] = *maps[k].map;
    } else {
      for (std::int64_t e = off[k]; e < off[k] + ntodo[k]; ++e) elems[k].push_back(e);
    }
  }
  std::vector<std::int64_t> out;
  std::vector<std::size_t> ix(n, 0);
  for (const auto& e : elems) {
    if (e.empty()) return out;
  }
  while (true) {
    std::int64_t p = vec_offset, stride = 1;
    for (std::size_t k = 0; k < n; ++k) {
      p += (elems[k][ix[k]] - 1) * stride;
      stride *= dims[k];
    }
    out.push_back(p);
    std::size_t k = 0;
    while (k < n && ++ix[k] == elems[k].size()) ix[k++] = 0;
    if (k == n) break;
  }
  return out;
}

struct WalkCase {
  const char* what;
  V dims, off, ntodo;
  std::vector<mappings> maps;
  std::int64_t vec_offset;
  std::int32_t nmemcontdim;
  std::int64_t nmemcontel;
  V positions;  // as the format's worked examples give them (empty: from the definition only)
};

TEST(Indexer, WalksSectionsInTheSystemsOrder) {
  auto map = [](V m) { return mappings{std::move(m)}; };
  const WalkCase cases[] = {
      {"part of a matrix", {4, 3}, {2, 1}, {2, 3}, {}, 1, 0, 1, {2, 3, 6, 7, 10, 11}},
      {"whole vector", {5}, {1}, {5}, {}, 1, 1, 5, {1, 2, 3, 4, 5}},
      {"whole columns", {4, 3}, {1, 2}, {4, 2}, {}, 1, 1, 4, {5, 6, 7, 8, 9, 10, 11, 12}},
      {"whole matrix", {4, 3}, {1, 1}, {4, 3}, {}, 1, 2, 12, {}},
      {"map backwards", {5}, {1}, {3}, {map({4, 2, 5})}, 1, 0, 1, {4, 2, 5}},
      {"map in order", {3}, {1}, {3}, {map({1, 2, 3})}, 1, 0, 1, {1, 2, 3}},
      {"vector offset", {4, 3}, {2, 1}, {2, 3}, {}, 101, 0, 1, {102, 103, 106, 107, 110, 111}},
      {"map in the middle", {2, 3, 2}, {1, 1, 1}, {2, 2, 2}, {{}, map({3, 1}), {}}, 1, 1, 2, {}},
      {"repeated map entry", {2, 4}, {1, 1}, {2, 3}, {{}, map({2, 2, 4})}, 1, 1, 2, {}},
      {"offset in a later dimension", {3, 4, 2}, {1, 2, 2}, {3, 2, 1}, {}, 1, 1, 3, {}},
  };
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.what);
    indexer* d = nullptr;
    indexer_init(d, c.dims, c.off, c.ntodo, c.maps.empty() ? nullptr : &c.maps, {},
                 c.vec_offset == 1 ? std::nullopt : std::optional<std::int64_t>(c.vec_offset));
    const std::vector<std::int64_t> want = expected(c.dims, c.off, c.ntodo, c.maps, c.vec_offset);
    if (!c.positions.empty()) {
      EXPECT_EQ(want, c.positions);
    }
    EXPECT_EQ(d->nmemcontdim, c.nmemcontdim);
    EXPECT_EQ(d->nmemcontel, c.nmemcontel);
    EXPECT_EQ(d->nitertot, static_cast<std::int64_t>(want.size()));
    EXPECT_EQ(walk(*d), want);
    // At the end the offset has come back to the first position.
    EXPECT_EQ(d->offset, d->initial_offset);
    // The block walk covers the same positions in runs.
    indexer_restart(d);
    std::vector<std::int64_t> runs;
    for_each_run(*d, [&](std::int64_t first, std::int64_t n) {
      for (std::int64_t k = 0; k < n; ++k) runs.push_back(first + k);
    });
    EXPECT_EQ(runs, want);
    // A restart gives the same walk again.
    indexer_restart(d);
    EXPECT_EQ(walk(*d), want);
    indexer_release(d);
    EXPECT_EQ(d, nullptr);
  }
}

TEST(Indexer, EmptySectionAndTheFinalStep) {
  indexer* d = nullptr;
  const V dims{4, 3}, ones{1, 1}, none{4, 0};
  indexer_init(d, dims, ones, none);
  EXPECT_EQ(d->nitertot, 0);
  EXPECT_TRUE(d->at_end);
  EXPECT_TRUE(walk(*d).empty());
  indexer_restart(d);
  EXPECT_TRUE(d->at_end);
  indexer_release(d);

  // Whole matrix: the run is the whole array; stepping the final entry once ends the walk.
  indexer_init(d, dims, ones, dims);
  ASSERT_EQ(d->nmemcontdim, 2);
  EXPECT_EQ(d->offset, 1);
  indexer_step(*d, d->nmemcontdim + 1);
  EXPECT_TRUE(d->at_end);
  indexer_release(d);
}

TEST(Indexer, SharedReferences) {
  indexer* a = nullptr;
  const V dims{5}, ones{1};
  indexer_init(a, dims, ones, dims);
  indexer* b = nullptr;
  indexer_retain(b, a);
  EXPECT_EQ(a->ref_count, 2);
  indexer_retain(b, a);  // the same reference again: unchanged
  EXPECT_EQ(a->ref_count, 2);
  indexer* none = nullptr;
  indexer_retain(b, none);  // drops the reference, stays empty
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(a->ref_count, 1);
  indexer_release(none);  // nothing
  indexer_release(a);
}

TEST(Indexer, LargeSectionsCountIn64Bits) {
  // 3 x 2^31 positions: the count and the positions of the last dimension
  // need more than 4 bytes.
  indexer* d = nullptr;
  const V dims{2147483648LL, 3}, start{2147483647LL, 3}, ntodo{2, 1};
  indexer_init(d, dims, start, ntodo);
  EXPECT_EQ(d->nitertot, 2);
  EXPECT_EQ(walk(*d), (V{2147483647LL + 2 * 2147483648LL, 2147483648LL + 2 * 2147483648LL}));
  indexer_release(d);
}

TEST(Indexer, SubsetSelectionsBecomeMapsAndOffsets) {
  // Two subsets: subset 1 maps its 3 elements into positions 2, 4, 5 of a
  // set; subset 2 maps its 2 elements into positions 3, 1 of subset 1.
  const std::vector<std::int64_t> ssmp{2, 4, 5, 3, 1};
  const std::vector<std::int64_t> ssmpst{1, 4};
  const std::vector<std::int64_t> ssios{10, 20, 7};
  // Dimension 1: two map steps (subset 2 then subset 1); dimension 2: no
  // steps; dimension 3: two offset steps (identifiers 3 and 1).
  const std::vector<std::int32_t> nssmap{2, 0, -2};
  const std::vector<std::int32_t> ssdecn{2, 1, 3, 1};
  const std::vector<std::int64_t> stpos{1, 2, 3}, num{2, 4, 1};
  std::vector<mappings> maps;
  std::vector<std::int64_t> offset;
  process_mapping(3, nssmap, ssdecn, ssmp, ssmpst, ssios, stpos, num, maps, offset);
  ASSERT_EQ(maps.size(), 3u);
  // Element 1 of subset 2 -> 3 of subset 1 -> 5 of the set; element 2 -> 1 -> 2.
  ASSERT_TRUE(maps[0].map.has_value());
  EXPECT_EQ(*maps[0].map, (V{5, 2}));
  EXPECT_FALSE(maps[1].map.has_value());
  EXPECT_FALSE(maps[2].map.has_value());
  EXPECT_EQ(offset, (V{1, 2, 3 + 7 + 10}));
}

}  // namespace
}  // namespace hv
