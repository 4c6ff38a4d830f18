// Chained hash dictionary from a `str` key (case of A-Z ignored) to a 4-byte
// integer. Hash, bucket and growth rules are those of core/hash.h; a new
// entry goes to the front of its bucket and items come in bucket order.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/hash.h"
#include "core/str.h"

namespace hv {

struct dict_str_int {
  struct dict_item {
    str key;
    std::int32_t val = 0;
    std::int64_t hash = 0;
    std::unique_ptr<dict_item> next;
  };
  // Buckets 1..count (element b-1); empty when never created or destroyed.
  std::vector<std::unique_ptr<dict_item>> hash_entries;
  std::int64_t dict_size = 0;
  str dict_name;

  dict_str_int() = default;
  dict_str_int(dict_str_int&&) noexcept = default;
  dict_str_int& operator=(dict_str_int&&) noexcept = default;
  ~dict_str_int();  // frees the chains without deep recursion
};

struct str_int_key_val {
  str key;
  std::int32_t val = 0;
};

namespace hv_dict_str_int {
// `volume` empty buckets (25 when absent), name `dname` or "UNKNOWN".
dict_str_int create_dict(std::optional<std::int32_t> volume = std::nullopt,
                         std::optional<str> dname = std::nullopt);
}  // namespace hv_dict_str_int

void dict_str_int_set(dict_str_int& d, const str& key, std::int32_t val);
// An absent key gives default_val, or without it the KEY ERROR line and a
// plain stop.
std::int32_t dict_str_int_get(const dict_str_int& d, const str& key,
                              std::optional<std::int32_t> default_val = std::nullopt);
bool dict_str_int_haskey(const dict_str_int& d, const str& key);
void dict_str_int_del(dict_str_int& d, const str& key);
std::int64_t dict_str_int_size(const dict_str_int& d);
// Fills the (empty) array with the pairs in bucket order.
void dict_str_int_items(const dict_str_int& d, std::vector<str_int_key_val>& ki_pairs);
void dict_str_int_destroy(dict_str_int& d);

// Bucket count (0 when the dictionary has no bucket array).
inline std::int64_t dict_str_int_buckets(const dict_str_int& d) {
  return static_cast<std::int64_t>(d.hash_entries.size());
}

}  // namespace hv
