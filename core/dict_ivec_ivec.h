// Chained hash dictionary from a vector of 4-byte integers to a vector of
// 4-byte integers, with the hash, bucket and growth rules of core/hash.h.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "core/hash.h"
#include "core/str.h"

namespace hv {

using ivec = std::vector<std::int32_t>;

struct dict_ivec_ivec {
  struct dict_item {
    ivec key;
    ivec val;
    std::int64_t hash = 0;
    std::unique_ptr<dict_item> next;
  };
  std::vector<std::unique_ptr<dict_item>> hash_entries;
  std::int64_t dict_size = 0;
  str dict_name;
  std::int32_t key_dim = 0;
  std::int32_t val_dim = 0;

  dict_ivec_ivec() = default;
  dict_ivec_ivec(dict_ivec_ivec&&) noexcept = default;
  dict_ivec_ivec& operator=(dict_ivec_ivec&&) noexcept = default;
  ~dict_ivec_ivec();
};

struct ivec_ivec_key_val {
  ivec key;
  ivec val;
};

namespace hv_dict_ivec_ivec {
dict_ivec_ivec create_dict(std::int32_t keydim, std::int32_t valdim, std::optional<std::int32_t> volume = std::nullopt,
                           std::optional<str> dname = std::nullopt);
}  // namespace hv_dict_ivec_ivec

void dict_ivec_ivec_set(dict_ivec_ivec& d, std::span<const std::int32_t> key, std::span<const std::int32_t> val);
// The first val_dim elements of the stored value; an absent key gives
// val_dim copies of default_val, or without it the KEY ERROR line and a
// plain stop.
ivec dict_ivec_ivec_get(const dict_ivec_ivec& d, std::span<const std::int32_t> key,
                        std::optional<std::int32_t> default_val = std::nullopt);
bool dict_ivec_ivec_haskey(const dict_ivec_ivec& d, std::span<const std::int32_t> key);
void dict_ivec_ivec_del(dict_ivec_ivec& d, std::span<const std::int32_t> key);
std::int64_t dict_ivec_ivec_size(const dict_ivec_ivec& d);
// Writes a free-format line with the size, then fills the pairs.
void dict_ivec_ivec_items(const dict_ivec_ivec& d, std::vector<ivec_ivec_key_val>& ki_pairs);
void dict_ivec_ivec_destroy(dict_ivec_ivec& d);

inline std::int64_t dict_ivec_ivec_buckets(const dict_ivec_ivec& d) {
  return static_cast<std::int64_t>(d.hash_entries.size());
}

}  // namespace hv
