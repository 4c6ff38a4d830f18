// The integer-vector-keyed dictionary with integer-vector values: lookup,
// insertion with bucket doubling, deletion, items in bucket order, destroy.
#include "core/dict_ivec_ivec.h"

#include <algorithm>

#include "core/dict_chains.h"
#include "core/format.h"
#include "core/plain_stop.h"

namespace hv {

namespace {
using Item = dict_ivec_ivec::dict_item;
using Key = std::span<const std::int32_t>;

// The key comparison of the chains: the looked-up key matches the leading
// elements of a stored key.
auto holds(Key key) {
  return [key](const Item& p) {
    return key.size() <= p.key.size() && std::equal(key.begin(), key.end(), p.key.begin());
  };
}
}  // namespace

dict_ivec_ivec::~dict_ivec_ivec() { dict_free_chains(hash_entries); }

namespace hv_dict_ivec_ivec {
dict_ivec_ivec create_dict(std::int32_t keydim, std::int32_t valdim, std::optional<std::int32_t> volume,
                           std::optional<str> dname) {
  dict_ivec_ivec d;
  dict_init(d, volume, dname);
  d.key_dim = keydim;
  d.val_dim = valdim;
  return d;
}
}  // namespace hv_dict_ivec_ivec

void dict_ivec_ivec_set(dict_ivec_ivec& d, Key key, Key val) {
  dict_require_buckets(d);
  const std::int64_t h = joaat_hash(key);
  if (Item* p = dict_find(d, h, holds(key))) {
    within_memory([&] { p->val.assign(val.begin(), val.end()); });
    return;
  }
  auto item = within_memory([&] {
    auto made = std::make_unique<Item>();
    made->key.assign(key.begin(), key.end());
    made->val.assign(val.begin(), val.end());
    return made;
  });
  item->hash = h;
  dict_add_front(d, std::move(item));
}

ivec dict_ivec_ivec_get(const dict_ivec_ivec& d, Key key, std::optional<std::int32_t> default_val) {
  dict_require_buckets(d);
  const auto n = static_cast<std::size_t>(std::max<std::int32_t>(d.val_dim, 0));
  if (const Item* p = dict_find(d, joaat_hash(key), holds(key))) {
    // The first val_dim elements; a shorter stored value is filled with 0.
    ivec out(n, 0);
    std::copy_n(p->val.begin(), std::min(n, p->val.size()), out.begin());
    return out;
  }
  if (default_val) return ivec(n, *default_val);
  // "KEY ERROR: " and the key's integers, as one free-format line.
  std::vector<fmt::FreeItem> items{std::string_view("KEY ERROR: ")};
  for (std::int32_t v : key) items.emplace_back(v);
  fmt::write_free_line(items);
  plain_stop("ERROR: key not in dict, check before use with the haskey function or provide default");
}

bool dict_ivec_ivec_haskey(const dict_ivec_ivec& d, Key key) {
  dict_require_buckets(d);
  return dict_find(d, joaat_hash(key), holds(key)) != nullptr;
}

void dict_ivec_ivec_del(dict_ivec_ivec& d, Key key) {
  dict_require_buckets(d);
  dict_remove(d, joaat_hash(key), holds(key));
}

std::int64_t dict_ivec_ivec_size(const dict_ivec_ivec& d) { return d.dict_size; }

void dict_ivec_ivec_items(const dict_ivec_ivec& d, std::vector<ivec_ivec_key_val>& ki_pairs) {
  dict_require_buckets(d);
  fmt::write_free_line({d.dict_size});
  ki_pairs.clear();
  ki_pairs.reserve(static_cast<std::size_t>(d.dict_size));
  dict_for_each(d, [&](const Item& p) { ki_pairs.push_back({p.key, p.val}); });
}

void dict_ivec_ivec_destroy(dict_ivec_ivec& d) { dict_destroy_chains(d); }

}  // namespace hv
