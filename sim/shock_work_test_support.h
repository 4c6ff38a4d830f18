// Test writer of the shock work file and of the subtotal work file, in the
// layouts the simulation reads back: the lists "OREX", "ORND" and "SHCK" in
// sequential record form, the shock values "SHOC" and "SHCI" as blocked
// real record chains, and the pivot threshold "UVAL"; per subtotal the
// three records of number, description and list length, then the counts
// and the list as blocked integer record chains.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "har/blocked_1d.h"
#include "sim/component_lists.h"
#include "sys/close.h"
#include "sys/fileio.h"
#include "sys/filetest_support.h"
#include "sys/open.h"

namespace hv::shockwork {

struct List {
  std::vector<std::int32_t> counts, entries;
};

struct ShockFile {
  List orex, ornd, shck;
  std::vector<float> shoc, shci;
  std::optional<float> uval = 0.4f;
  bool with_shoc = true;
};

struct Subtotal {
  std::int32_t number = 1;  // as written; the reader expects 1, 2, ...
  std::string description;
  List list;
  std::optional<std::int32_t> list_length;  // as written, else the list's size
};

inline std::int32_t open_new(const std::string& path) {
  const std::int32_t u = filetest::new_unit("SWK   ");
  bool ok = false;
  std::string e(70, ' ');
  opflpn(u, path, "new", "unformatted", ok, e);
  return u;
}

inline std::int32_t reopen(std::int32_t u, const std::string& path) {
  std::string e(70, ' ');
  clseq(u, "keep", e);
  bool ok = false;
  opflpn(u, path, "old", "unformatted", ok, e);
  return u;
}

inline std::string int_bytes(std::int32_t k) {
  std::string b(4, '\0');
  std::memcpy(b.data(), &k, 4);
  return b;
}

inline void write_reals(std::int32_t u, const std::vector<float>& v) {
  std::string e(70, ' ');
  wr1r1b(u, static_cast<std::int32_t>(v.size()), array_view<const float>(v.data(), v.size()), 1,
         static_cast<std::int32_t>(v.size()), 8000, "    ", e);
}

inline void write_ints(std::int32_t u, const std::vector<std::int32_t>& v) {
  std::string e(70, ' ');
  wr1i1b(u, static_cast<std::int32_t>(v.size()), array_view<const std::int32_t>(v.data(), v.size()), 1,
         static_cast<std::int32_t>(v.size()), 8000, "    ", e);
}

// Writes the shock work file at `path` and returns its unit, open for
// reading.
inline std::int32_t write_shock_file(const std::string& path, const ShockFile& f) {
  const std::int32_t u = open_new(path);
  std::string e(70, ' ');
  for (const auto& [head, l] : {std::pair{"OREX", &f.orex}, std::pair{"ORND", &f.ornd}, std::pair{"SHCK", &f.shck}}) {
    const auto n = static_cast<std::int32_t>(l->counts.size());
    const auto t = static_cast<std::int32_t>(l->entries.size());
    wrptr(u, head, "4b", "", n, 1000, l->counts, t, std::max(t, 1), l->entries, e);
  }
  if (f.with_shoc) {
    fio::write_record(u, "SHOC");
    write_reals(u, f.shoc);
  }
  fio::write_record(u, "SHCI");
  write_reals(u, f.shci.empty() ? f.shoc : f.shci);
  if (f.uval) {
    fio::write_record(u, "UVAL");
    write_reals(u, {*f.uval});
  }
  return reopen(u, path);
}

// Writes the subtotal work file at `path`; returns its unit open for
// reading.
inline std::int32_t write_subtotal_file(const std::string& path, const std::vector<Subtotal>& subs) {
  const std::int32_t u = open_new(path);
  for (const Subtotal& s : subs) {
    const std::int32_t len = s.list_length.value_or(static_cast<std::int32_t>(s.list.entries.size()));
    fio::write_record(u, "STNO" + int_bytes(s.number));
    fio::write_record(u, "STDS" + s.description);
    fio::write_record(u, "STLN" + int_bytes(len));
    write_ints(u, s.list.counts);
    write_ints(u, s.list.entries);
  }
  return reopen(u, path);
}

}  // namespace hv::shockwork
