// The string-keyed dictionary with integer values: lookup, insertion with
// bucket doubling, deletion, items in bucket order, destroy.
#include "core/dict_str_int.h"

#include "core/dict_chains.h"
#include "core/format.h"
#include "core/plain_stop.h"

namespace hv {

namespace {
using Item = dict_str_int::dict_item;

// The key comparison of the chains: case of A-Z ignored.
auto holds(const str& key) {
  // The returned lambda refers to `key` rather than copying it, so it must not outlive the
  // caller's key. Each caller here passes it straight into a chain call that ends first.
  return [&key](const Item& p) { return equals(p.key, key); };
}
}  // namespace

dict_str_int::~dict_str_int() { dict_free_chains(hash_entries); }

namespace hv_dict_str_int {
dict_str_int create_dict(std::optional<std::int32_t> volume, std::optional<str> dname) {
  dict_str_int d;
  dict_init(d, volume, dname);
  return d;
}
}  // namespace hv_dict_str_int

// Updating an existing key changes its value alone: after setting "ALPHA" and then "alpha", the
// one entry still has the key text from "ALPHA" and keeps its place in the bucket.
void dict_str_int_set(dict_str_int& d, const str& key, std::int32_t val) {
  dict_require_buckets(d);
  const std::int64_t h = joaat_hash_str(key);
  if (Item* p = dict_find(d, h, holds(key))) {
    p->val = val;
    return;
  }
  auto item = within_memory([] { return std::make_unique<Item>(); });
  item->key = str_from_str(key);
  item->val = val;
  // The hash must be in place before `dict_add_front`, which picks the bucket from it; `dict_find`
  // also compares it before the key.
  item->hash = h;
  dict_add_front(d, std::move(item));
}

std::int32_t dict_str_int_get(const dict_str_int& d, const str& key, std::optional<std::int32_t> default_val) {
  dict_require_buckets(d);
  if (const Item* p = dict_find(d, joaat_hash_str(key), holds(key))) return p->val;
  // The test is for presence, so a default of 0 is returned like any other.
  if (default_val) return *default_val;
  fmt::write_free_line({std::string_view("KEY ERROR: "), key.view()});
  plain_stop("ERROR: key not in dict, check before use with the haskey function or provide default");
}

bool dict_str_int_haskey(const dict_str_int& d, const str& key) {
  dict_require_buckets(d);
  return dict_find(d, joaat_hash_str(key), holds(key)) != nullptr;
}

void dict_str_int_del(dict_str_int& d, const str& key) {
  dict_require_buckets(d);
  dict_remove(d, joaat_hash_str(key), holds(key));
}

// Reads the counter without requiring buckets, so a never created or destroyed dictionary gives 0
// instead of a stop.
std::int64_t dict_str_int_size(const dict_str_int& d) { return d.dict_size; }

void dict_str_int_items(const dict_str_int& d, std::vector<str_int_key_val>& ki_pairs) {
  dict_require_buckets(d);
  ki_pairs.clear();
  ki_pairs.reserve(static_cast<std::size_t>(d.dict_size));
  dict_for_each(d, [&](const Item& p) { ki_pairs.push_back({str_from_str(p.key), p.val}); });
}

void dict_str_int_destroy(dict_str_int& d) { dict_destroy_chains(d); }

}  // namespace hv
