// The chained buckets of the integer dictionaries (dict_str_int,
// dict_ivec_ivec) and what each does with them whatever its keys and
// values: a dictionary `D` has `hash_entries` (buckets of owned items with
// `hash` and `next`), `dict_size` and `dict_name`; its key comparison comes
// in as `holds(item)`. Creation (`dict_init`), the not-initialized stop
// (`dict_require_buckets`), finding (`dict_find`), adding at the front of a
// bucket after any doubling (`dict_add_front`), unlinking (`dict_remove`),
// visiting in bucket order (`dict_for_each`), freeing the chains without deep
// recursion (`dict_free_chains`) and destroying (`dict_destroy_chains`).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/hash.h"
#include "core/output.h"
#include "core/plain_stop.h"
#include "core/str.h"

namespace hv {

template <class Item>
void dict_free_chains(std::vector<std::unique_ptr<Item>>& buckets) {
  for (auto& head : buckets) {
    std::unique_ptr<Item> p = std::move(head);
    while (p) p = std::move(p->next);
  }
  buckets.clear();
}

// `volume` empty buckets (kDictDefaultVolume when absent, at least one),
// no entry, the name `dname` or "UNKNOWN".
template <class D>
void dict_init(D& d, std::optional<std::int32_t> volume, std::optional<str> dname) {
  const std::int32_t v = volume.value_or(kDictDefaultVolume);
  within_memory([&] { d.hash_entries.resize(static_cast<std::size_t>(v > 0 ? v : 1)); });
  d.dict_size = 0;
  d.dict_name = dname ? *dname : str("UNKNOWN");
}

template <class D>
void dict_require_buckets(const D& d) {
  if (d.hash_entries.empty()) plain_stop("ERROR: dict is not initialized");
}

// The item of hash `h` whose key `holds` accepts, or null.
template <class D, class Holds>
typename D::dict_item* dict_find(const D& d, std::int64_t h, Holds holds) {
  for (typename D::dict_item* p = d.hash_entries[dict_slot(h, d.hash_entries.size())].get(); p; p = p->next.get())
    if (p->hash == h && holds(*p)) return p;
  return nullptr;
}

// A new item (its hash set) at the front of its bucket; the buckets double
// first when the growth rule asks for it.
template <class D>
void dict_add_front(D& d, std::unique_ptr<typename D::dict_item> item) {
  const auto n = static_cast<std::int64_t>(d.hash_entries.size());
  if (dict_should_grow(d.dict_size, n)) {
    const std::int64_t old_size = d.dict_size;
    d.dict_size = within_memory([&] { return dict_rechain(d.hash_entries, static_cast<std::size_t>(2 * n)); });
    if (d.dict_size != old_size) plain_stop("ERROR: somehow old and new have different sizes");
  }
  auto& head = d.hash_entries[dict_slot(item->hash, d.hash_entries.size())];
  item->next = std::move(head);
  head = std::move(item);
  ++d.dict_size;
}

// Unlinks and frees the item of hash `h` whose key `holds` accepts, if any.
template <class D, class Holds>
void dict_remove(D& d, std::int64_t h, Holds holds) {
  auto* link = &d.hash_entries[dict_slot(h, d.hash_entries.size())];
  while (*link) {
    auto* p = link->get();
    if (p->hash == h && holds(*p)) {
      auto gone = std::move(*link);
      *link = std::move(gone->next);
      --d.dict_size;
      return;
    }
    link = &p->next;
  }
}

// Every item, bucket after bucket, each chain from its front.
template <class D, class F>
void dict_for_each(const D& d, F&& f) {
  for (const auto& head : d.hash_entries)
    for (const typename D::dict_item* p = head.get(); p; p = p->next.get()) f(*p);
}

// Frees every item and the buckets, and the name; a dictionary without
// buckets gets the "Check the code" line instead.
template <class D>
void dict_destroy_chains(D& d) {
  if (d.hash_entries.empty()) {
    const str name = d.dict_name.is_set() ? d.dict_name : str("");
    hv_to_out_1('t', 0, str("Check the code. Tried to destroy ") + name + str(" but it did not exist"));
    return;
  }
  dict_free_chains(d.hash_entries);
  d.hash_entries.shrink_to_fit();
  d.dict_size = 0;
  str_destroy(d.dict_name);
}

}  // namespace hv
