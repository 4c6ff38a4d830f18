// The in-memory Command file (`hvcm`): the loaded lines, kept until the
// statements have been stored, and the statement store that every statement
// reader of the run reaches through the access routines (cmf/lookup.h).
//
// Statement k (1..ncm, file order) occupies cmch(|cmst(k)|)..cmch(cmen(k)),
// positions of cmch counted from 1; a negative cmst(k) marks the statement
// as taken by a reader. Marks change only through `take` and `give_back`,
// which keep the keyword index of the lookup in step with them.
//
// A loaded line is the record as read, cut to 512 characters and kept
// without its trailing blanks: the blanks that pad it to 512 are implied.
// The lines are kept one after another in one buffer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace hv {

inline constexpr std::int32_t mwidok = 500;  // longest line before its comment
inline constexpr std::int32_t rdwid = 512;   // width in which lines are read

struct Hvcm {
  // ---- loaded lines ----
  std::string cmflinebuf;                  // the lines, one after another
  std::vector<std::size_t> cmflineend;     // line k ends before cmflinebuf[cmflineend[k-1]]
  bool cmflines_held = false;
  std::int32_t dimcmflines = 0;
  std::int32_t numcmflines = 0;

  // ---- stored statements ----
  std::vector<char> cmch;           // character k at cmch[k-1]
  std::vector<std::int32_t> cmst;   // statement k at cmst[k-1]
  std::vector<std::int32_t> cmen;
  bool store_held = false;
  std::int32_t ncm = 0;
  std::int32_t mmcm = 0;
  std::int32_t mmcmch = 0;

  // Line k (1..dimcmflines); lines are put in order, 1 first.
  std::string_view cmfline(std::int32_t k) const {
    const std::size_t b = k > 1 ? cmflineend[static_cast<std::size_t>(k - 2)] : 0;
    return std::string_view(cmflinebuf).substr(b, cmflineend[static_cast<std::size_t>(k - 1)] - b);
  }
  void put_cmfline(std::int32_t k, std::string_view text) {
    cmflinebuf.append(text);
    cmflineend[static_cast<std::size_t>(k - 1)] = cmflinebuf.size();
  }

  // 1-based access.
  char ch(std::int32_t k) const { return cmch[static_cast<std::size_t>(k - 1)]; }
  std::int32_t st(std::int32_t k) const { return cmst[static_cast<std::size_t>(k - 1)]; }
  std::int32_t en(std::int32_t k) const { return cmen[static_cast<std::size_t>(k - 1)]; }
  // First character (|cmst|) and length of statement k.
  std::int32_t start(std::int32_t k) const { return st(k) < 0 ? -st(k) : st(k); }
  // The text of statement k, its ";" included.
  std::string_view text(std::int32_t k) const;
  bool taken(std::int32_t k) const { return st(k) < 0; }

  // Marks statement k taken (cmst negative) / gives it back (positive).
  void take(std::int32_t k);
  void give_back(std::int32_t k);

  // ---- keyword index of the lookup ----
  // Statements by their first word (ASCII letters lower-cased), in file
  // order, with the place before which every entry is taken; built on the
  // first lookup after the store changed.
  struct KeyList {
    std::vector<std::int32_t> stmts;
    std::size_t first_open = 0;
  };
  struct Index {
    bool built = false;
    std::unordered_map<std::string, std::int32_t> key_number;
    std::vector<KeyList> lists;
    std::vector<std::int32_t> key_of;  // statement k -> its list
    std::int32_t first_open = 1;       // statements before it are all taken
  } index;

  // Drops the index after the statements changed (the reader and the
  // allocator call it).
  void store_changed() { index.built = false; }
  // Builds the index when it is not up to date.
  void ensure_index();
};

Hvcm& hvcm();

// Test aid: the record as at the start of the process.
void reset_hvcm();

}  // namespace hv
