// The integer-vector-keyed dictionary with integer-vector values: lookup,
// insertion with bucket doubling, deletion, items in bucket order, destroy.
#include "core/dict_ivec_ivec.h"

#include <algorithm>

#include "core/format.h"
#include "core/output.h"
#include "core/plain_stop.h"

namespace hv {

namespace {
using Item = dict_ivec_ivec::dict_item;
using Buckets = std::vector<std::unique_ptr<Item>>;
using Key = std::span<const std::int32_t>;

void free_chains(Buckets& b) {
  for (auto& head : b) {
    std::unique_ptr<Item> p = std::move(head);
    while (p) p = std::move(p->next);
  }
  b.clear();
}

void require_buckets(const dict_ivec_ivec& d) {
  if (d.hash_entries.empty()) plain_stop("ERROR: dict is not initialized");
}

// The looked-up key matches the leading elements of a stored key.
bool key_matches(const ivec& stored, Key key) {
  return key.size() <= stored.size() && std::equal(key.begin(), key.end(), stored.begin());
}

Item* find(const dict_ivec_ivec& d, Key key, std::int64_t h) {
  for (Item* p = d.hash_entries[dict_slot(h, d.hash_entries.size())].get(); p; p = p->next.get())
    if (p->hash == h && key_matches(p->key, key)) return p;
  return nullptr;
}

void change_volume(dict_ivec_ivec& d, std::size_t count) {
  const std::int64_t old_size = d.dict_size;
  d.dict_size = dict_rechain(d.hash_entries, count);
  if (d.dict_size != old_size) plain_stop("ERROR: somehow old and new have different sizes");
}
}  // namespace

dict_ivec_ivec::~dict_ivec_ivec() { free_chains(hash_entries); }

namespace hv_dict_ivec_ivec {
dict_ivec_ivec create_dict(std::int32_t keydim, std::int32_t valdim, std::optional<std::int32_t> volume,
                           std::optional<str> dname) {
  dict_ivec_ivec d;
  const std::int32_t v = volume.value_or(kDictDefaultVolume);
  d.hash_entries.resize(static_cast<std::size_t>(v > 0 ? v : 1));
  d.dict_size = 0;
  d.dict_name = dname ? *dname : str("UNKNOWN");
  d.key_dim = keydim;
  d.val_dim = valdim;
  return d;
}
}  // namespace hv_dict_ivec_ivec

void dict_ivec_ivec_set(dict_ivec_ivec& d, Key key, Key val) {
  require_buckets(d);
  const std::int64_t h = joaat_hash(key);
  if (Item* p = find(d, key, h)) {
    p->val.assign(val.begin(), val.end());
    return;
  }
  const auto n = static_cast<std::int64_t>(d.hash_entries.size());
  if (dict_should_grow(d.dict_size, n)) change_volume(d, static_cast<std::size_t>(2 * n));
  auto item = std::make_unique<Item>();
  item->key.assign(key.begin(), key.end());
  item->val.assign(val.begin(), val.end());
  item->hash = h;
  auto& head = d.hash_entries[dict_slot(h, d.hash_entries.size())];
  item->next = std::move(head);
  head = std::move(item);
  ++d.dict_size;
}

ivec dict_ivec_ivec_get(const dict_ivec_ivec& d, Key key, std::optional<std::int32_t> default_val) {
  require_buckets(d);
  const auto n = static_cast<std::size_t>(std::max<std::int32_t>(d.val_dim, 0));
  if (const Item* p = find(d, key, joaat_hash(key))) {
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
  require_buckets(d);
  return find(d, key, joaat_hash(key)) != nullptr;
}

void dict_ivec_ivec_del(dict_ivec_ivec& d, Key key) {
  require_buckets(d);
  const std::int64_t h = joaat_hash(key);
  std::unique_ptr<Item>* link = &d.hash_entries[dict_slot(h, d.hash_entries.size())];
  while (*link) {
    Item* p = link->get();
    if (p->hash == h && key_matches(p->key, key)) {
      std::unique_ptr<Item> gone = std::move(*link);
      *link = std::move(gone->next);
      --d.dict_size;
      return;
    }
    link = &p->next;
  }
}

std::int64_t dict_ivec_ivec_size(const dict_ivec_ivec& d) { return d.dict_size; }

void dict_ivec_ivec_items(const dict_ivec_ivec& d, std::vector<ivec_ivec_key_val>& ki_pairs) {
  require_buckets(d);
  fmt::write_free_line({d.dict_size});
  ki_pairs.clear();
  ki_pairs.reserve(static_cast<std::size_t>(d.dict_size));
  for (const auto& head : d.hash_entries)
    for (const Item* p = head.get(); p; p = p->next.get()) ki_pairs.push_back({p->key, p->val});
}

void dict_ivec_ivec_destroy(dict_ivec_ivec& d) {
  if (d.hash_entries.empty()) {
    const str name = d.dict_name.is_set() ? d.dict_name : str("");
    hv_to_out_1('t', 0, str("Check the code. Tried to destroy ") + name + str(" but it did not exist"));
    return;
  }
  free_chains(d.hash_entries);
  d.hash_entries.shrink_to_fit();
  d.dict_size = 0;
  str_destroy(d.dict_name);
}

}  // namespace hv
