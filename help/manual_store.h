// The manual-reference store (module `hvmanref`): the built-in table of the
// manual's sections copied from the generated table once per run, the date
// of its edition in printed form, and the table read from the local manual
// file. Holds the build of the store (`hvimanrefs`), the search of a help id
// in the built-in table (`hvfindmanrefid`) and the printed form of an
// eight-digit date (`hvmrcdps`). Failures end the run through `error_stop`
// as internal errors. None of these routines records its name on the
// call-name stack.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "help/manual_table.h"

namespace hv::manref {

using manual::ManrefId;
using manual::ManrefSectionNo;
using manual::ManrefText;
using manual::manref_id_length;
using manual::manref_sectionno_length;
using manual::manref_text_length;

// Rows available in the built-in table and in the local table.
inline constexpr std::int32_t mmnmanref = 2000;
// Width of a printed date ("27 September 2018").
inline constexpr std::size_t mm_mr_cd_pstring = 17;
// Width of the local manual's full file name.
inline constexpr std::size_t llfullnamehvhtm = 512;

// The five routines of the generated table. The store calls them through
// this record, so that a run always uses the built-in ones and the store's
// own checks can be exercised with other values.
struct TableSource {
  void (*getnhelpid)(std::int32_t&) = manual::getnhelpid;
  void (*gethelpdate)(std::int32_t&) = manual::gethelpdate;
  void (*setmanref_id)(std::span<ManrefId>, const std::int32_t&) = manual::setmanref_id;
  void (*setmanref_sectionno)(std::span<ManrefSectionNo>, const std::int32_t&) =
      manual::setmanref_sectionno;
  void (*setmanref_text)(std::span<ManrefText>, const std::int32_t&) = manual::setmanref_text;
};

// All state of the service, one instance for the run. Rows are counted from
// 1 in the routines' arguments; row i is element i-1 of a vector.
struct Hvmanref {
  // Setting: the page of the suite's archive of manual editions.
  std::string hvmanwebaddress = "https://holvard.example.org/hvmanual-archive.htm";
  TableSource table;

  // The built-in table.
  bool hvrefinitialised = false;
  std::int32_t nmanref = 0;
  std::vector<ManrefId> manref_id = std::vector<ManrefId>(mmnmanref, ManrefId{});
  std::vector<ManrefSectionNo> manref_sectionno =
      std::vector<ManrefSectionNo>(mmnmanref, ManrefSectionNo{});
  std::vector<ManrefText> manref_text = std::vector<ManrefText>(mmnmanref, ManrefText{});
  std::int32_t manref_creation_date = 0;
  std::string mr_cd_pstring = std::string(mm_mr_cd_pstring, ' ');
  std::int32_t len_mr_cd_pstring = 0;

  // The local manual's help-id block (written by its reader).
  bool havehtmmanrefs = false;
  std::string htm_mr_cd_pstring = std::string(mm_mr_cd_pstring, ' ');
  std::int32_t len_htm_mr_cd_pstring = 0;
  std::int32_t htm_nmanref = 0;
  std::int32_t htm_manref_creation_date = 0;
  std::int32_t htm_manref_id_fwidth = 0;
  std::int32_t htm_manref_sectionno_fwidth = 0;
  std::int32_t htm_manref_text_fwidth = 0;
  std::vector<ManrefId> htm_manref_id = std::vector<ManrefId>(mmnmanref, ManrefId{});
  std::vector<ManrefSectionNo> htm_manref_sectionno =
      std::vector<ManrefSectionNo>(mmnmanref, ManrefSectionNo{});
  std::vector<ManrefText> htm_manref_text = std::vector<ManrefText>(mmnmanref, ManrefText{});
  std::string fullnamehvhtmmanfile = std::string(llfullnamehvhtm, ' ');
  std::int32_t lenfullnamehvhtm = 0;
};

// The run's instance.
Hvmanref& hvmanref();

// Builds the store: the built-in table with its checks, the printed date,
// and the local manual's block when one is installed. `errmes` is the
// caller's message argument, passed on and never written.
void hvimanrefs(std::string_view errmes);

// Builds the store unless it has been built in this run (the first step of
// both entry points of the manual references).
void hvmanref_ready(std::string_view errmes);

// `idaddress`: the row (from 1) of the built-in table whose help id equals
// `id` (trailing blanks ignored, case significant). An id not in the table
// ends the run; should the stop return, `idaddress` is 0.
void hvfindmanrefid(std::string_view id, std::int32_t& idaddress, std::string_view errmes);

// The printed form of a date yyyymmdd: day, month name and year, cut at 17
// characters (`pstring` becomes 17 characters), and its length without
// trailing blanks. A date that is not of eight digits, or whose month is not
// 01 to 12, ends the run; should the stop return, the length is 0.
void hvmrcdps(std::int32_t dateint, std::string& pstring, std::int32_t& lenpstring,
              std::string_view errmes);

// The texts of a fixed-width field without trailing blanks.
template <std::size_t W>
std::string_view field_text(const std::array<char, W>& field) {
  std::size_t n = W;
  while (n > 0 && field[n - 1] == ' ') --n;
  return std::string_view(field.data(), n);
}

}  // namespace hv::manref
