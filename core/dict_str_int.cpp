// The string-keyed dictionary with integer values: lookup, insertion with
// bucket doubling, deletion, items in bucket order, destroy.
#include "core/dict_str_int.h"

#include "core/format.h"
#include "core/output.h"
#include "core/plain_stop.h"

namespace hv {

namespace {
using Item = dict_str_int::dict_item;
using Buckets = std::vector<std::unique_ptr<Item>>;

void free_chains(Buckets& b) {
  for (auto& head : b) {
    std::unique_ptr<Item> p = std::move(head);
    while (p) p = std::move(p->next);
  }
  b.clear();
}

void require_buckets(const dict_str_int& d) {
  if (d.hash_entries.empty()) plain_stop("ERROR: dict is not initialized");
}

Item* find(const dict_str_int& d, const str& key, std::int64_t h) {
  for (Item* p = d.hash_entries[dict_slot(h, d.hash_entries.size())].get(); p; p = p->next.get())
    if (p->hash == h && equals(p->key, key)) return p;
  return nullptr;
}

// Rebuild with `count` buckets: entries move to the front of their new
// bucket, old buckets and chains taken in order; keys are not hashed again.
void change_volume(dict_str_int& d, std::size_t count) {
  const std::int64_t old_size = d.dict_size;
  d.dict_size = dict_rechain(d.hash_entries, count);
  if (d.dict_size != old_size) plain_stop("ERROR: somehow old and new have different sizes");
}
}  // namespace

dict_str_int::~dict_str_int() { free_chains(hash_entries); }

namespace hv_dict_str_int {
dict_str_int create_dict(std::optional<std::int32_t> volume, std::optional<str> dname) {
  dict_str_int d;
  const std::int32_t v = volume.value_or(kDictDefaultVolume);
  d.hash_entries.resize(static_cast<std::size_t>(v > 0 ? v : 1));
  d.dict_size = 0;
  d.dict_name = dname ? *dname : str("UNKNOWN");
  return d;
}
}  // namespace hv_dict_str_int

void dict_str_int_set(dict_str_int& d, const str& key, std::int32_t val) {
  require_buckets(d);
  const std::int64_t h = joaat_hash_str(key);
  if (Item* p = find(d, key, h)) {
    p->val = val;
    return;
  }
  const auto n = static_cast<std::int64_t>(d.hash_entries.size());
  if (dict_should_grow(d.dict_size, n)) change_volume(d, static_cast<std::size_t>(2 * n));
  auto item = std::make_unique<Item>();
  item->key = str_from_str(key);
  item->val = val;
  item->hash = h;
  auto& head = d.hash_entries[dict_slot(h, d.hash_entries.size())];
  item->next = std::move(head);
  head = std::move(item);
  ++d.dict_size;
}

std::int32_t dict_str_int_get(const dict_str_int& d, const str& key, std::optional<std::int32_t> default_val) {
  require_buckets(d);
  if (const Item* p = find(d, key, joaat_hash_str(key))) return p->val;
  if (default_val) return *default_val;
  fmt::write_free_line({std::string_view("KEY ERROR: "), key.view()});
  plain_stop("ERROR: key not in dict, check before use with the haskey function or provide default");
}

bool dict_str_int_haskey(const dict_str_int& d, const str& key) {
  require_buckets(d);
  return find(d, key, joaat_hash_str(key)) != nullptr;
}

void dict_str_int_del(dict_str_int& d, const str& key) {
  require_buckets(d);
  const std::int64_t h = joaat_hash_str(key);
  std::unique_ptr<Item>* link = &d.hash_entries[dict_slot(h, d.hash_entries.size())];
  while (*link) {
    Item* p = link->get();
    if (p->hash == h && equals(p->key, key)) {
      std::unique_ptr<Item> gone = std::move(*link);
      *link = std::move(gone->next);
      --d.dict_size;
      return;
    }
    link = &p->next;
  }
}

std::int64_t dict_str_int_size(const dict_str_int& d) { return d.dict_size; }

void dict_str_int_items(const dict_str_int& d, std::vector<str_int_key_val>& ki_pairs) {
  require_buckets(d);
  ki_pairs.clear();
  ki_pairs.reserve(static_cast<std::size_t>(d.dict_size));
  for (const auto& head : d.hash_entries)
    for (const Item* p = head.get(); p; p = p->next.get()) ki_pairs.push_back({str_from_str(p->key), p->val});
}

void dict_str_int_destroy(dict_str_int& d) {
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
