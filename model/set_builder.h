// The set builder (`mgst`): sets up one set of the model when the current
// pass is the one that builds it. From the statement-group and set tables
// it classifies the set's construction (plain, equal to another set,
// product, condition, ranking, set expression), computes its size, has its
// block placed in the element table and its elements named, and ends with
// the size report and the consistency walk over all sets.
//
// The steps after the size share one record of what the build found; the
// placement and final checks are in model/set_placement.cpp, the naming in
// model/set_names.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

// `caller` is handed on to the copy of ranking values; `sertab` true asks
// for strict-style names from data files. Every failure stops the run.
void mgst(std::string_view caller, std::int32_t igno, bool sertab, std::string& errmes);

// Whether header `header` of data unit `unit` can hold `nread` element
// names: none may be blank, so each takes at least its 4-byte length and
// one character in the header's records (true when their size is not
// known).
bool names_fit_records(std::int32_t unit, std::string_view header, std::int32_t nread);

// What one build of set `setno` carries from its size step to its naming.
struct SetBuild {
  std::string_view caller;
  std::int32_t setno = 0;
  char elst = ' ';        // source of the names (`STELSTORIG`)
  char stcui = ' ';       // construction: '=', 'p', 'r', 'e' or blank
  bool setcnd = false;    // a condition set
  std::int32_t oldssz = 0;
  std::int32_t szub0 = 0;  // the maximum size on entry
  std::int32_t nread = 0;  // names at the element header
  std::int32_t first = 0;  // first index of an intertemporal set
  std::int32_t thissetsize = 0, neweltstart = 0;  // set-expression result
  bool sertab = false;
};

// Placement of a run-time set's block before its names are made.
void mgst_place(const SetBuild& b, std::string& errmes);
// The names of the set's elements.
void mgst_names(const SetBuild& b, std::string& errmes);
// The size check and report, long names and the consistency walk.
void mgst_final(const SetBuild& b, std::string& errmes);
// Stops through `error_stop` under "MGST" with `text` as the message.
[[noreturn]] void mgst_stop(std::string& errmes, std::string_view text, std::int32_t error_type);

}  // namespace hv
