// Growable lists with positions from 1: list_str (own copies of `str`
// values), list_int (4-byte integers) and list_ch32 (references to
// 32-character names that the caller keeps). Default volume 20 and name
// "UKNOWN"; the store doubles when full; size -1 before creation and after
// destroy. Misuse ends the run through a plain stop.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/str.h"

namespace hv {

inline constexpr std::int32_t kListDefaultVolume = 20;

struct list_str {
  struct list_item { str val; };
  std::vector<std::unique_ptr<list_item>> list_p;  // slots 1..capacity
  std::int32_t list_size = -1;
  str list_name;
};

struct list_int {
  struct list_item { std::int32_t val = 0; };
  std::vector<std::unique_ptr<list_item>> list_p;
  std::int32_t list_size = -1;
  str list_name;
};

// A 32-character name held by reference; the caller keeps it alive.
using ch32 = std::string;

struct list_ch32 {
  struct list_item { ch32* val = nullptr; };
  std::vector<std::unique_ptr<list_item>> list_p;
  std::int32_t list_size = -1;
  std::int32_t list_vol = 0;
  str list_name;
};

// ---- list_str ---------------------------------------------------------------
list_str create_list_str(std::optional<std::int32_t> volume = std::nullopt,
                         std::optional<str> lname = std::nullopt);
std::int32_t list_str_size(const list_str& l);
void list_str_append(list_str& l, const str& val);
void list_str_insert(list_str& l, const str& val, std::int32_t pos);
str list_str_get(const list_str& l, std::int32_t pos);
void list_str_set(list_str& l, const str& val, std::int32_t pos);
str list_str_top(const list_str& l);
str list_str_pop(list_str& l);
void list_str_delete(list_str& l, std::int32_t pos);
void list_str_clear(list_str& l);
void list_str_destroy(list_str& l);
str join_list_str(const list_str& l, std::string_view separator);

// ---- list_int ---------------------------------------------------------------
list_int create_list_int(std::optional<std::int32_t> volume = std::nullopt,
                         std::optional<str> lname = std::nullopt);
std::int32_t list_int_size(const list_int& l);
void list_int_append(list_int& l, std::int32_t val);
void list_int_insert(list_int& l, std::int32_t val, std::int32_t pos);
std::int32_t list_int_get(const list_int& l, std::int32_t pos);
void list_int_set(list_int& l, std::int32_t val, std::int32_t pos);
std::int32_t list_int_top(const list_int& l);
std::int32_t list_int_pop(list_int& l);
void list_int_delete(list_int& l, std::int32_t pos);
void list_int_clear(list_int& l);
void list_int_destroy(list_int& l);

// ---- list_ch32 --------------------------------------------------------------
list_ch32 create_list_ch32(std::optional<std::int32_t> volume = std::nullopt,
                           std::optional<str> lname = std::nullopt);
std::int32_t list_ch32_size(const list_ch32& l);
void list_ch32_append(list_ch32& l, ch32& val);
void list_ch32_insert(list_ch32& l, ch32& val, std::int32_t pos);
ch32& list_ch32_get(const list_ch32& l, std::int32_t pos);
void list_ch32_set(list_ch32& l, ch32& val, std::int32_t pos);
ch32& list_ch32_top(const list_ch32& l);
ch32& list_ch32_pop(list_ch32& l);
void list_ch32_delete(list_ch32& l, std::int32_t pos);
void list_ch32_clear(list_ch32& l);
void list_ch32_destroy(list_ch32& l);

}  // namespace hv
