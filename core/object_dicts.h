// Reference-counted dictionaries of reference-counted objects: string-keyed
// hash dictionaries (hash, key equality, buckets and growth of the integer
// dictionaries) reached through handles, whose entries each hold one counted
// reference to their value object, optionally keeping insertion order.
//
// One generic dictionary, `ref_dict<V, Refs>`, serves the four members of
// the family:
//   dict_str_header_info           sub-header name -> header_info
//   dict_str_header_index          header name -> header_index
//   dict_str_dict_str_header_index unit number as text -> dict_str_header_index
//   dict_str_ss_info_type          key text -> ss_info_type (never ordered)
// `Refs` names how a value reference is taken (retain) and dropped (release).
//
// Handles are plain pointers: an empty handle is nullptr. A dictionary lives
// on the heap from init to its last release; `ref_count` counts the
// references taken through init and retain.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/hash.h"
#include "core/plain_stop.h"
#include "core/str.h"

namespace hv {

// ---- the generic dictionary --------------------------------------------------

template <class V, class Refs>
struct ref_dict {
  struct dict_item {
    str key;                     // the entry's own copy
    V* val = nullptr;            // one counted reference to the value
    std::int64_t hash = 0;
    dict_item* ord_prev = nullptr;  // neighbours in insertion order
    dict_item* ord_next = nullptr;
    dict_item* next = nullptr;      // next entry of the same bucket
  };
  struct dict_item_pointer {
    dict_item* item_entry = nullptr;
  };

  std::int32_t ref_count = 1;
  bool ordereddict = false;
  std::vector<dict_item_pointer> hash_entries;  // buckets 1..count at index 0..count-1
  bool has_buckets = false;
  std::int32_t dict_size = 0;
  str dict_name;
  dict_item* ord_first = nullptr;
  dict_item* ord_last = nullptr;
};

// A pair handed out by items: a key copy and a counted reference.
template <class V>
struct ref_key_val {
  str key;
  V* val = nullptr;
};

namespace object_dicts {

inline constexpr std::int32_t kDefaultVolume = 25;

// Plain stop "ERROR: dict is not initialized".
[[noreturn]] void not_initialized();
// The free-format line of a clear or destroy of a dictionary that has no
// bucket array.
void report_missing(const str& name);

// Every operation but init, retain and release needs a dictionary.
template <class D>
D& need(D* dict) {
  if (dict == nullptr || !dict->has_buckets) not_initialized();
  return *dict;
}

template <class V, class Refs>
typename ref_dict<V, Refs>::dict_item* find(const ref_dict<V, Refs>& d, const str& key, std::int64_t hash) {
  const std::size_t b = static_cast<std::size_t>(dict_bucket(hash, static_cast<std::int64_t>(d.hash_entries.size())) - 1);
  for (auto* e = d.hash_entries[b].item_entry; e != nullptr; e = e->next) {
    if (e->hash == hash && equals(e->key, key)) return e;
  }
  return nullptr;
}

// The bucket array rebuilt with `volume` buckets; entries move between
// chains only (to the front of their new bucket), insertion order stays.
template <class V, class Refs>
void change_volume(ref_dict<V, Refs>& d, std::int64_t volume) {
  using Pointer = typename ref_dict<V, Refs>::dict_item_pointer;
  std::vector<Pointer> fresh;
  within_memory([&] { fresh.resize(static_cast<std::size_t>(volume)); });
  const std::int32_t old_size = d.dict_size;
  std::int32_t count = 0;
  for (Pointer& bucket : d.hash_entries) {
    auto* e = bucket.item_entry;
    while (e != nullptr) {
      auto* next = e->next;
      const std::size_t b = static_cast<std::size_t>(dict_bucket(e->hash, volume) - 1);
      e->next = fresh[b].item_entry;
      fresh[b].item_entry = e;
      ++count;
      e = next;
    }
  }
  d.hash_entries = std::move(fresh);
  d.dict_size = count;
  if (count != old_size) plain_stop("ERROR: somehow old and new have different sizes");
}

// Visits every entry: in insertion order when ordered, else bucket by
// bucket, each chain from its first entry.
template <class V, class Refs, class F>
void visit(const ref_dict<V, Refs>& d, bool insertion_order, F&& f) {
  if (insertion_order) {
    for (auto* e = d.ord_first; e != nullptr; e = e->ord_next) f(*e);
    return;
  }
  for (const auto& bucket : d.hash_entries) {
    for (auto* e = bucket.item_entry; e != nullptr; e = e->next) f(*e);
  }
}

// Drops every entry's value reference and frees the entries.
template <class V, class Refs>
void free_entries(ref_dict<V, Refs>& d) {
  for (auto& bucket : d.hash_entries) {
    auto* e = bucket.item_entry;
    while (e != nullptr) {
      auto* next = e->next;
      Refs::release(e->val);
      str_destroy(e->key);
      delete e;
      e = next;
    }
    bucket.item_entry = nullptr;
  }
  d.ord_first = nullptr;
  d.ord_last = nullptr;
  d.dict_size = 0;
}

template <class V, class Refs>
void destroy(ref_dict<V, Refs>*& dict) {
  if (!dict->has_buckets) {
    report_missing(dict->dict_name);
    return;
  }
  free_entries(*dict);
  dict->hash_entries.clear();
  dict->has_buckets = false;
  str_destroy(dict->dict_name);
  delete dict;
  dict = nullptr;
}

}  // namespace object_dicts

template <class V, class Refs>
void dict_release(ref_dict<V, Refs>*& dict) {
  if (dict == nullptr) return;
  dict->ref_count -= 1;
  if (dict->ref_count <= 0) {
    ref_dict<V, Refs>* doomed = dict;
    object_dicts::destroy(doomed);
  }
  dict = nullptr;
}

template <class V, class Refs>
void dict_init(ref_dict<V, Refs>*& dict, std::optional<std::int32_t> volume = std::nullopt,
               std::optional<std::string_view> dname = std::nullopt, std::optional<bool> ordered = std::nullopt) {
  if (dict != nullptr) dict_release(dict);
  auto* d = within_memory([] { return new ref_dict<V, Refs>; });
  d->ref_count = 1;
  d->ordereddict = ordered.value_or(false);
  // A volume of 0 or less would leave no bucket for the bucket rule: one
  // bucket is made instead.
  const std::int32_t n = volume.value_or(object_dicts::kDefaultVolume);
  within_memory([&] { d->hash_entries.resize(static_cast<std::size_t>(n < 1 ? 1 : n)); });
  d->has_buckets = true;
  d->dict_size = 0;
  d->dict_name = str(dname.value_or("UNKNOWN"));
  dict = d;
}

template <class V, class Refs>
void dict_retain(ref_dict<V, Refs>*& dict_source, ref_dict<V, Refs>* dict_target) {
  if (dict_source == dict_target) return;
  dict_release(dict_source);
  if (dict_target != nullptr) {
    dict_target->ref_count += 1;
    dict_source = dict_target;
  }
}

template <class V, class Refs>
void dict_set(ref_dict<V, Refs>* dict, const str& key, V* val, std::optional<std::int64_t> hash = std::nullopt) {
  auto& d = object_dicts::need(dict);
  const std::int64_t h = hash ? *hash : joaat_hash_str(key);
  if (auto* e = object_dicts::find(d, key, h)) {
    Refs::retain(e->val, val);
    return;
  }
  const auto buckets = static_cast<std::int64_t>(d.hash_entries.size());
  if (dict_should_grow(d.dict_size, buckets)) object_dicts::change_volume(d, 2 * buckets);
  auto* e = within_memory([] { return new typename ref_dict<V, Refs>::dict_item; });
  e->key = str_from_str(key);
  e->hash = h;
  Refs::retain(e->val, val);
  const std::size_t b =
      static_cast<std::size_t>(dict_bucket(h, static_cast<std::int64_t>(d.hash_entries.size())) - 1);
  e->next = d.hash_entries[b].item_entry;
  d.hash_entries[b].item_entry = e;
  d.dict_size += 1;
  if (d.ordereddict) {
    if (d.ord_first == nullptr) {
      d.ord_first = e;
    } else {
      e->ord_prev = d.ord_last;
      d.ord_last->ord_next = e;
    }
    d.ord_last = e;
  }
}

// Found: `val` takes a reference to the stored object (dropping what it
// held). Absent: `val` is emptied (what it held is dropped).
template <class V, class Refs>
void dict_get(ref_dict<V, Refs>* dict, const str& key, V*& val, std::optional<std::int64_t> hash = std::nullopt) {
  auto& d = object_dicts::need(dict);
  const std::int64_t h = hash ? *hash : joaat_hash_str(key);
  if (auto* e = object_dicts::find(d, key, h)) {
    Refs::retain(val, e->val);
  } else {
    Refs::release(val);
  }
}

template <class V, class Refs>
bool dict_haskey(ref_dict<V, Refs>* dict, const str& key, std::optional<std::int64_t> hash = std::nullopt) {
  auto& d = object_dicts::need(dict);
  return object_dicts::find(d, key, hash ? *hash : joaat_hash_str(key)) != nullptr;
}

template <class V, class Refs>
void dict_del(ref_dict<V, Refs>* dict, const str& key) {
  auto& d = object_dicts::need(dict);
  const std::int64_t h = joaat_hash_str(key);
  const std::size_t b =
      static_cast<std::size_t>(dict_bucket(h, static_cast<std::int64_t>(d.hash_entries.size())) - 1);
  typename ref_dict<V, Refs>::dict_item* prev = nullptr;
  for (auto* e = d.hash_entries[b].item_entry; e != nullptr; prev = e, e = e->next) {
    if (e->hash != h || !equals(e->key, key)) continue;
    if (d.ordereddict) {
      if (e->ord_prev != nullptr) {
        e->ord_prev->ord_next = e->ord_next;
      } else {
        d.ord_first = e->ord_next;
      }
      if (e->ord_next != nullptr) {
        e->ord_next->ord_prev = e->ord_prev;
      } else {
        d.ord_last = e->ord_prev;
      }
    }
    if (prev != nullptr) {
      prev->next = e->next;
    } else {
      d.hash_entries[b].item_entry = e->next;
    }
    Refs::release(e->val);
    str_destroy(e->key);
    delete e;
    d.dict_size -= 1;
    return;
  }
}

template <class V, class Refs>
std::int32_t dict_size(ref_dict<V, Refs>* dict) {
  return object_dicts::need(dict).dict_size;
}

// Copies of all keys, in insertion order when ordered, else in bucket order.
template <class V, class Refs>
void dict_keys(ref_dict<V, Refs>* dict, std::vector<str>& keys) {
  auto& d = object_dicts::need(dict);
  keys.clear();
  keys.reserve(static_cast<std::size_t>(d.dict_size));
  object_dicts::visit(d, d.ordereddict, [&](const auto& e) { keys.push_back(str_from_str(e.key)); });
}

// All pairs in the order of keys; each pair holds a new value reference.
template <class V, class Refs>
void dict_items(ref_dict<V, Refs>* dict, std::vector<ref_key_val<V>>& ki_pairs) {
  auto& d = object_dicts::need(dict);
  ki_pairs.clear();
  ki_pairs.reserve(static_cast<std::size_t>(d.dict_size));
  object_dicts::visit(d, d.ordereddict, [&](const auto& e) {
    ki_pairs.emplace_back();
    ki_pairs.back().key = str_from_str(e.key);
    Refs::retain(ki_pairs.back().val, e.val);
  });
}

// Drops the reference of every pair and frees the keys and the array.
template <class V, class Refs>
void dict_items_release(std::vector<ref_key_val<V>>& ki_pairs) {
  for (auto& p : ki_pairs) {
    Refs::release(p.val);
    str_destroy(p.key);
  }
  ki_pairs.clear();
  ki_pairs.shrink_to_fit();
}

template <class V, class Refs>
void dict_clear(ref_dict<V, Refs>* dict) {
  if (dict == nullptr) object_dicts::not_initialized();
  if (!dict->has_buckets) {
    object_dicts::report_missing(dict->dict_name);
    return;
  }
  object_dicts::free_entries(*dict);
}

// Every entry of `dict_add`, in bucket order, is set into `dict_in` with its
// stored hash; the values become shared by both.
template <class V, class Refs>
void dict_extend(ref_dict<V, Refs>* dict_in, ref_dict<V, Refs>* dict_add) {
  object_dicts::need(dict_in);
  auto& add = object_dicts::need(dict_add);
  if (dict_in == dict_add) return;  // every key is there with its own value
  object_dicts::visit(add, false, [&](const auto& e) { dict_set(dict_in, e.key, e.val, e.hash); });
}

// ---- the four members of the family ---------------------------------------------

struct header_info;
struct header_index;
struct ss_info_type;

// Value references of the Header Array core and the model tables.
void header_info_retain(header_info*& hinfo_source, header_info* hinfo_target);
void header_info_release(header_info*& hinfo);
void header_index_retain(header_index*& hindex_source, header_index* hindex_target);
void header_index_release(header_index*& hindex);
void ss_info_type_retain(ss_info_type*& info_source, ss_info_type* info_target);
void ss_info_type_release(ss_info_type*& info);

struct header_info_refs {
  static void retain(header_info*& s, header_info* t) { header_info_retain(s, t); }
  static void release(header_info*& h) { header_info_release(h); }
};
struct header_index_refs {
  static void retain(header_index*& s, header_index* t) { header_index_retain(s, t); }
  static void release(header_index*& h) { header_index_release(h); }
};
struct ss_info_type_refs {
  static void retain(ss_info_type*& s, ss_info_type* t) { ss_info_type_retain(s, t); }
  static void release(ss_info_type*& h) { ss_info_type_release(h); }
};

using dict_str_header_info = ref_dict<header_info, header_info_refs>;
using dict_str_header_index = ref_dict<header_index, header_index_refs>;
using dict_str_ss_info_type = ref_dict<ss_info_type, ss_info_type_refs>;

struct dict_str_header_index_refs {
  static void retain(dict_str_header_index*& s, dict_str_header_index* t) { dict_retain(s, t); }
  static void release(dict_str_header_index*& h) { dict_release(h); }
};
using dict_str_dict_str_header_index = ref_dict<dict_str_header_index, dict_str_header_index_refs>;

using str_header_info_key_val = ref_key_val<header_info>;
using str_header_index_key_val = ref_key_val<header_index>;
using str_dict_str_header_index_key_val = ref_key_val<dict_str_header_index>;
using str_ss_info_type_key_val = ref_key_val<ss_info_type>;

// The named operations of each member (`dict_str_header_info_init`, ...).
#define HV_OBJECT_DICT_OPERATIONS(NAME, V)                                                                      \
  inline void NAME##_init(NAME*& dict, std::optional<std::int32_t> volume = std::nullopt,                      \
                          std::optional<std::string_view> dname = std::nullopt,                                \
                          std::optional<bool> ordered = std::nullopt) {                                        \
    dict_init(dict, volume, dname, ordered);                                                                    \
  }                                                                                                             \
  inline void NAME##_retain(NAME*& dict_source, NAME* dict_target) { dict_retain(dict_source, dict_target); }  \
  inline void NAME##_release(NAME*& dict) { dict_release(dict); }                                               \
  inline void NAME##_set(NAME* dict, const str& key, V* val, std::optional<std::int64_t> hash = std::nullopt) { \
    dict_set(dict, key, val, hash);                                                                             \
  }                                                                                                             \
  inline void NAME##_get(NAME* dict, const str& key, V*& val, std::optional<std::int64_t> hash = std::nullopt) { \
    dict_get(dict, key, val, hash);                                                                             \
  }                                                                                                             \
  inline bool NAME##_haskey(NAME* dict, const str& key, std::optional<std::int64_t> hash = std::nullopt) {      \
    return dict_haskey(dict, key, hash);                                                                        \
  }                                                                                                             \
  inline void NAME##_del(NAME* dict, const str& key) { dict_del(dict, key); }                                   \
  inline std::int32_t NAME##_size(NAME* dict) { return dict_size(dict); }                                       \
  inline void NAME##_keys(NAME* dict, std::vector<str>& keys) { dict_keys(dict, keys); }                        \
  inline void NAME##_items(NAME* dict, std::vector<ref_key_val<V>>& ki_pairs) { dict_items(dict, ki_pairs); }   \
  inline void NAME##_clear(NAME* dict) { dict_clear(dict); }                                                    \
  inline void NAME##_extend(NAME* dict_in, NAME* dict_add) { dict_extend(dict_in, dict_add); }            \
  /* The last step of a release that drops the last reference: callers release. */                            \
  inline void NAME##_destroy(NAME*& dict) { object_dicts::destroy(dict); }

HV_OBJECT_DICT_OPERATIONS(dict_str_header_info, header_info)
HV_OBJECT_DICT_OPERATIONS(dict_str_header_index, header_index)
HV_OBJECT_DICT_OPERATIONS(dict_str_dict_str_header_index, dict_str_header_index)

inline void dict_str_header_info_items_release(std::vector<str_header_info_key_val>& ki_pairs) {
  dict_items_release<header_info, header_info_refs>(ki_pairs);
}
inline void dict_str_header_index_items_release(std::vector<str_header_index_key_val>& ki_pairs) {
  dict_items_release<header_index, header_index_refs>(ki_pairs);
}
inline void dict_str_dict_str_header_index_items_release(std::vector<str_dict_str_header_index_key_val>& ki_pairs) {
  dict_items_release<dict_str_header_index, dict_str_header_index_refs>(ki_pairs);
}

// The subset-information dictionary keeps no insertion order and has no
// items_release: callers of items drop the pairs' references themselves.
inline void dict_str_ss_info_type_init(dict_str_ss_info_type*& dict, std::optional<std::int32_t> volume = std::nullopt,
                                       std::optional<std::string_view> dname = std::nullopt) {
  dict_init(dict, volume, dname, false);
}
inline void dict_str_ss_info_type_retain(dict_str_ss_info_type*& s, dict_str_ss_info_type* t) { dict_retain(s, t); }
inline void dict_str_ss_info_type_release(dict_str_ss_info_type*& dict) { dict_release(dict); }
inline void dict_str_ss_info_type_set(dict_str_ss_info_type* dict, const str& key, ss_info_type* val,
                                      std::optional<std::int64_t> hash = std::nullopt) {
  dict_set(dict, key, val, hash);
}
inline void dict_str_ss_info_type_get(dict_str_ss_info_type* dict, const str& key, ss_info_type*& val,
                                      std::optional<std::int64_t> hash = std::nullopt) {
  dict_get(dict, key, val, hash);
}
inline bool dict_str_ss_info_type_haskey(dict_str_ss_info_type* dict, const str& key,
                                         std::optional<std::int64_t> hash = std::nullopt) {
  return dict_haskey(dict, key, hash);
}
inline void dict_str_ss_info_type_del(dict_str_ss_info_type* dict, const str& key) { dict_del(dict, key); }
inline std::int32_t dict_str_ss_info_type_size(dict_str_ss_info_type* dict) { return dict_size(dict); }
inline void dict_str_ss_info_type_keys(dict_str_ss_info_type* dict, std::vector<str>& keys) { dict_keys(dict, keys); }
inline void dict_str_ss_info_type_items(dict_str_ss_info_type* dict, std::vector<str_ss_info_type_key_val>& ki_pairs) {
  dict_items(dict, ki_pairs);
}
inline void dict_str_ss_info_type_clear(dict_str_ss_info_type* dict) { dict_clear(dict); }
inline void dict_str_ss_info_type_extend(dict_str_ss_info_type* dict_in, dict_str_ss_info_type* dict_add) {
  dict_extend(dict_in, dict_add);
}

}  // namespace hv
