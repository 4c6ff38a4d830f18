// Jenkins one-at-a-time hash with A-Z folded, and the bucket growth rule
// shared by every dictionary.
#include "core/hash.h"

#include "core/textfield.h"

namespace hv {

namespace {
inline std::uint32_t mix(std::uint32_t h, std::uint32_t unit) {
  h += unit;
  h += h << 10;
  h ^= h >> 6;
  return h;
}
inline std::int64_t finish(std::uint32_t h) {
  h += h << 3;
  h ^= h >> 11;
  h += h << 15;
  return static_cast<std::int64_t>(h);
}
}  // namespace

std::int64_t joaat_hash_chars(std::string_view key) {
  if (key.empty()) return 0;
  std::uint32_t h = 0;
  for (char c : key) h = mix(h, static_cast<unsigned char>(to_lower_ascii(c)));
  return finish(h);
}

std::int64_t joaat_hash(std::span<const std::int32_t> key) {
  if (key.empty()) return 0;
  std::uint32_t h = 0;
  for (std::int32_t v : key) h = mix(h, static_cast<std::uint32_t>(v));
  return finish(h);
}

bool dict_should_grow(std::int64_t size, std::int64_t buckets) {
  if (buckets <= 0) return false;
  const double ratio = static_cast<double>(size) / static_cast<double>(buckets);
  return ratio > kDictGrowRatio && 2 * buckets <= kDictMaxBuckets;
}

}  // namespace hv
