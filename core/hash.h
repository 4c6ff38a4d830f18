// The hash and bucket rules shared by every dictionary: Jenkins
// one-at-a-time over 32-bit arithmetic with A-Z folded to a-z (vector keys:
// each element one 32-bit unit), bucket = hash mod count + 1, and the growth
// rule (double the buckets before a new key when entries per bucket exceed
// 0.666, up to 1,000,000 buckets).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace hv {

// Default bucket count of a new dictionary.
inline constexpr std::int32_t kDictDefaultVolume = 25;
// Largest bucket count a rebuild may reach.
inline constexpr std::int64_t kDictMaxBuckets = 1000000;
// Growth threshold: the single-precision constant 0.666 taken as a double.
inline constexpr double kDictGrowRatio = static_cast<double>(0.666f);

// Hash of the bytes of a key, A-Z folded; 0 .. 4294967295, empty key 0.
std::int64_t joaat_hash_chars(std::string_view key);

// Hash of an integer-vector key, each element one unsigned 32-bit unit.
std::int64_t joaat_hash(std::span<const std::int32_t> key);

// Bucket of a hash, counted from 1: (hash mod count) + 1.
inline std::int64_t dict_bucket(std::int64_t hash, std::int64_t count) {
  return hash % count + 1;
}

// Whether a dictionary of `size` entries in `buckets` buckets must double
// before a new key goes in (the doubled count must stay within the limit).
bool dict_should_grow(std::int64_t size, std::int64_t buckets);

// Zero-based slot of a hash in a bucket array of `count` buckets.
inline std::size_t dict_slot(std::int64_t hash, std::size_t count) {
  return static_cast<std::size_t>(dict_bucket(hash, static_cast<std::int64_t>(count)) - 1);
}

// Rebuilds chained buckets with `count` buckets: entries move to the front of
// their new bucket, old buckets and chains taken in order; keys are not hashed
// again. Item has `hash` and a `std::unique_ptr<Item> next`. Returns the
// number of entries moved.
template <class Item>
std::int64_t dict_rechain(std::vector<std::unique_ptr<Item>>& buckets, std::size_t count) {
  std::vector<std::unique_ptr<Item>> fresh(count);
  std::int64_t moved = 0;
  for (auto& head : buckets) {
    std::unique_ptr<Item> p = std::move(head);
    while (p) {
      std::unique_ptr<Item> next = std::move(p->next);
      auto& nb = fresh[dict_slot(p->hash, count)];
      p->next = std::move(nb);
      nb = std::move(p);
      ++moved;
      p = std::move(next);
    }
  }
  buckets = std::move(fresh);
  return moved;
}

}  // namespace hv
