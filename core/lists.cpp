// The three growable lists (strings, integers, references to 32-character
// names): creation, access with bound checks, growth by doubling, destroy.
#include "core/lists.h"

#include <algorithm>
#include <utility>

#include "core/format.h"
#include "core/plain_stop.h"

namespace hv {

namespace {

template <class L>
void require_created(const L& l) {
  if (l.list_size < 0) plain_stop("list is not initialized");
}

template <class L>
void init_list(L& l, std::optional<std::int32_t> volume, std::optional<str> lname) {
  const std::int32_t vol = volume.value_or(kListDefaultVolume);
  l.list_p.clear();
  within_memory([&] { l.list_p.resize(static_cast<std::size_t>(std::max<std::int32_t>(vol, 0))); });
  l.list_size = 0;
  l.list_name = lname ? *lname : str("UKNOWN");
}

// A new entry of the list's own.
template <class Item, class... A>
std::unique_ptr<Item> new_entry(A&&... a) {
  return within_memory([&] { return std::make_unique<Item>(Item{std::forward<A>(a)...}); });
}

// Growth when full: double the size (at least room for one more entry);
// entries move to the same positions of the new store.
template <class L>
void change_volume(L& l) {
  const std::size_t newsize =
      std::max<std::size_t>(2 * static_cast<std::size_t>(l.list_size), static_cast<std::size_t>(l.list_size) + 1);
  std::vector<std::unique_ptr<typename L::list_item>> store;
  within_memory([&] { store.resize(newsize); });
  for (std::int32_t k = 0; k < l.list_size; ++k) store[static_cast<std::size_t>(k)] = std::move(l.list_p[static_cast<std::size_t>(k)]);
  l.list_p = std::move(store);
}

template <class L>
void grow_if_full(L& l) {
  if (static_cast<std::size_t>(l.list_size) >= l.list_p.size()) change_volume(l);
}

template <class L>
auto& slot(L& l, std::int32_t pos) {
  return l.list_p[static_cast<std::size_t>(pos - 1)];
}

// Shifts entries pos..size up one slot (highest first); slot pos is left empty.
template <class L>
void shift_up(L& l, std::int32_t pos) {
  for (std::int32_t k = l.list_size; k >= pos; --k) slot(l, k + 1) = std::move(slot(l, k));
}

// Frees the entry at pos and shifts pos+1..size down; the old last slot empties.
template <class L>
void remove_at(L& l, std::int32_t pos) {
  slot(l, pos).reset();
  for (std::int32_t k = pos; k < l.list_size; ++k) slot(l, k) = std::move(slot(l, k + 1));
  slot(l, l.list_size).reset();
  --l.list_size;
}

template <class L>
void clear_entries(L& l) {
  if (l.list_size < 0) return;  // never created: nothing to clear
  for (std::int32_t k = 1; k <= l.list_size; ++k) slot(l, k).reset();
  l.list_size = 0;
}

void bound_error_line(std::string_view opening, const str& name, std::int32_t pos, std::int32_t size) {
  fmt::write_free_line({opening, name.view(), std::string_view("' out of bounds at pos "), pos,
                        std::string_view(" size="), size});
}

void destructor_warning() {
  fmt::write_free_line({std::string_view("WARNING: list is not in use check code for destructor ")});
}

// The list's own copy of a value (an unset value stays unset).
str keep_copy(const str& v) { return v.is_set() ? str_from_str(v) : str(); }

template <class L>
void forget(L& l) {
  l.list_p.clear();
  l.list_p.shrink_to_fit();
  l.list_size = -1;
  str_destroy(l.list_name);
}

}  // namespace

// ---- list_str ---------------------------------------------------------------

list_str create_list_str(std::optional<std::int32_t> volume, std::optional<str> lname) {
  list_str l;
  init_list(l, volume, std::move(lname));
  return l;
}

std::int32_t list_str_size(const list_str& l) { return l.list_size; }

void list_str_append(list_str& l, const str& val) {
  require_created(l);
  grow_if_full(l);
  slot(l, l.list_size + 1) = new_entry<list_str::list_item>(keep_copy(val));
  ++l.list_size;
}

void list_str_insert(list_str& l, const str& val, std::int32_t pos) {
  require_created(l);
  if (pos < 1 || pos > l.list_size + 1) {
    bound_error_line("Insert List '", l.list_name, pos, l.list_size);
    plain_stop();
  }
  grow_if_full(l);
  shift_up(l, pos);
  slot(l, pos) = new_entry<list_str::list_item>(keep_copy(val));
  ++l.list_size;
}

str list_str_get(const list_str& l, std::int32_t pos) {
  require_created(l);
  if (pos < 1 || pos > l.list_size) {
    bound_error_line("Get List '", l.list_name, pos, l.list_size);
    plain_stop();
  }
  return keep_copy(l.list_p[static_cast<std::size_t>(pos - 1)]->val);
}

void list_str_set(list_str& l, const str& val, std::int32_t pos) {
  require_created(l);
  if (pos < 1 || pos > l.list_size) {
    bound_error_line("Set List '", l.list_name, pos, l.list_size);
    plain_stop("entry out of bounds");
  }
  slot(l, pos)->val = keep_copy(val);
}

str list_str_top(const list_str& l) {
  require_created(l);
  if (l.list_size == 0) return str("");
  return keep_copy(l.list_p[static_cast<std::size_t>(l.list_size - 1)]->val);
}

str list_str_pop(list_str& l) {
  require_created(l);
  if (l.list_size == 0) return str("");
  str v = std::move(slot(l, l.list_size)->val);
  slot(l, l.list_size).reset();
  --l.list_size;
  return v;
}

void list_str_delete(list_str& l, std::int32_t pos) {
  require_created(l);
  if (pos < 1 || pos > l.list_size) {
    bound_error_line("Delete List '", l.list_name, pos, l.list_size);
    plain_stop();
  }
  remove_at(l, pos);
}

void list_str_clear(list_str& l) { clear_entries(l); }

void list_str_destroy(list_str& l) {
  if (l.list_size < 0) return;  // never created: left alone
  forget(l);
}

str join_list_str(const list_str& l, std::string_view separator) {
  require_created(l);
  if (l.list_size == 0) return str("");
  std::string out = l.list_p[0]->val.chars();
  for (std::int32_t k = 2; k <= l.list_size; ++k) {
    if (!separator.empty()) out += separator[0];
    out += l.list_p[static_cast<std::size_t>(k - 1)]->val.chars();
  }
  return str(std::move(out));
}

// ---- list_int ---------------------------------------------------------------

list_int create_list_int(std::optional<std::int32_t> volume, std::optional<str> lname) {
  list_int l;
  init_list(l, volume, std::move(lname));
  return l;
}

std::int32_t list_int_size(const list_int& l) { return l.list_size; }

void list_int_append(list_int& l, std::int32_t val) {
  require_created(l);
  grow_if_full(l);
  slot(l, l.list_size + 1) = new_entry<list_int::list_item>(val);
  ++l.list_size;
}

void list_int_insert(list_int& l, std::int32_t val, std::int32_t pos) {
  require_created(l);
  if (pos < 1 || pos > l.list_size + 1) plain_stop("entry out of bounds");
  grow_if_full(l);
  shift_up(l, pos);
  slot(l, pos) = new_entry<list_int::list_item>(val);
  ++l.list_size;
}

std::int32_t list_int_get(const list_int& l, std::int32_t pos) {
  require_created(l);
  if (pos < 1 || pos > l.list_size) plain_stop("list_get out of bounds");
  return l.list_p[static_cast<std::size_t>(pos - 1)]->val;
}

void list_int_set(list_int& l, std::int32_t val, std::int32_t pos) {
  require_created(l);
  if (pos < 1 || pos > l.list_size) plain_stop("entry out of bounds");
  slot(l, pos)->val = val;
}

std::int32_t list_int_top(const list_int& l) {
  require_created(l);
  if (l.list_size == 0) plain_stop("list out of bounds");
  return l.list_p[static_cast<std::size_t>(l.list_size - 1)]->val;
}

std::int32_t list_int_pop(list_int& l) {
  require_created(l);
  if (l.list_size == 0) plain_stop("list out of bounds");
  const std::int32_t v = slot(l, l.list_size)->val;
  slot(l, l.list_size).reset();
  --l.list_size;
  return v;
}

void list_int_delete(list_int& l, std::int32_t pos) {
  require_created(l);
  if (pos < 1 || pos > l.list_size) plain_stop("entry out of bounds");
  remove_at(l, pos);
}

void list_int_clear(list_int& l) { clear_entries(l); }

void list_int_destroy(list_int& l) {
  if (l.list_size < 0) destructor_warning();
  forget(l);
}

// ---- list_ch32 --------------------------------------------------------------

list_ch32 create_list_ch32(std::optional<std::int32_t> volume, std::optional<str> lname) {
  list_ch32 l;
  init_list(l, volume, std::move(lname));
  l.list_vol = static_cast<std::int32_t>(l.list_p.size());
  return l;
}

std::int32_t list_ch32_size(const list_ch32& l) { return l.list_size; }

void list_ch32_append(list_ch32& l, ch32& val) {
  require_created(l);
  if (l.list_size >= l.list_vol) {
    change_volume(l);
    l.list_vol = static_cast<std::int32_t>(l.list_p.size());
  }
  auto& s = slot(l, l.list_size + 1);
  if (!s) s = new_entry<list_ch32::list_item>();  // else reuse the spare
  s->val = &val;
  ++l.list_size;
}

void list_ch32_insert(list_ch32& l, ch32& val, std::int32_t pos) {
  require_created(l);
  if (pos < 1 || pos > l.list_size + 1) plain_stop("entry out of bounds");
  if (l.list_size >= l.list_vol) {
    change_volume(l);
    l.list_vol = static_cast<std::int32_t>(l.list_p.size());
  }
  slot(l, l.list_size + 1).reset();  // a spare there is dropped
  shift_up(l, pos);
  slot(l, pos) = new_entry<list_ch32::list_item>(&val);
  ++l.list_size;
}

ch32& list_ch32_get(const list_ch32& l, std::int32_t pos) {
  require_created(l);
  if (pos < 1 || pos > l.list_size) plain_stop("list_get out of bounds");
  return *l.list_p[static_cast<std::size_t>(pos - 1)]->val;
}

void list_ch32_set(list_ch32& l, ch32& val, std::int32_t pos) {
  require_created(l);
  if (pos < 1 || pos > l.list_size) plain_stop("entry out of bounds");
  slot(l, pos)->val = &val;
}

ch32& list_ch32_top(const list_ch32& l) {
  require_created(l);
  if (l.list_size == 0) plain_stop("list out of bounds");
  return *l.list_p[static_cast<std::size_t>(l.list_size - 1)]->val;
}

ch32& list_ch32_pop(list_ch32& l) {
  require_created(l);
  if (l.list_size == 0) plain_stop("list out of bounds");
  ch32& v = *slot(l, l.list_size)->val;  // the entry stays as a spare
  --l.list_size;
  return v;
}

void list_ch32_delete(list_ch32& l, std::int32_t pos) {
  require_created(l);
  if (pos < 1 || pos > l.list_size) plain_stop("entry out of bounds");
  remove_at(l, pos);
}

void list_ch32_clear(list_ch32& l) { clear_entries(l); }

void list_ch32_destroy(list_ch32& l) {
  if (l.list_size < 0) destructor_warning();
  forget(l);
  l.list_vol = 0;
}

}  // namespace hv
