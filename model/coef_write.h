// The one writer of coefficient and variable values (`mgwcvva`): all
// values, or per argument a subset or one fixed element, to a Header Array
// header ("har", "han"), text ("txt") or the terminal ("ter"), the Display
// file ("dsp"), or a caller's array ("arr-gaps", "arr-nogaps"). With it:
// the subset chains of a write (`parse_subsets`), the set and element
// information of a written header (`mghasecv`) and the whole-array front
// `mgwcuvv`; shared with the reader: the values in memory as flat vectors
// (`flat_values`) and the subset-map arguments of a Header Array read or
// write (`set_subset_map_args`).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "har/metadata.h"

namespace hv {

struct Tpcscpointers;
struct Tpcsvcrpointers;
struct Tpcsvcdpointers;
struct Tpcsvcipointers;
struct getv3_args;
struct putv3haess_args;

inline constexpr std::int32_t kChainSlots = 60;  // DSSDECN, MXMPSK

// The caller's arrays of an "arr-gaps" or "arr-nogaps" copy.
struct OutArrays {
  std::span<float> real;  // filled unless one of the flags below is set
  std::int64_t realstart = 1;
  bool todbl = false;
  std::span<double> dbl;
  std::int64_t dblstart = 1;
  bool toint = false;
  std::span<std::int32_t> ints;
  std::int64_t intstart = 1;
};

void mgwcvva(std::string_view csvctp, std::int32_t csvcno, bool writeupdatedvalues, std::string_view writeto,
             std::int32_t thiswrun, std::string_view headin, std::string_view speclname,
             bool writetextarrayheading, std::string_view txoo, std::string_view datsep, bool writereal,
             const OutArrays& out, bool useargininfo, std::span<const std::int32_t> argsetno,
             std::span<const std::int32_t> argeltno, bool ignorevodurarss, std::int32_t numsstouse,
             std::string& errmes);

void mgwcuvv(std::string_view csvctp, std::int32_t csvcno, std::string_view writeto, std::int32_t wrun,
             std::string_view headin, std::string_view speclname, bool writetextarrayheading, bool writereal,
             std::string& errmes);

void parse_subsets(std::int32_t nind, std::array<std::int32_t, 15>& nssmap,
                   std::array<std::int64_t, kChainSlots>& ssmpsk, std::array<std::int32_t, kChainSlots>& ssdecn,
                   bool ignorevodurarss, std::int32_t localnumsstouse, std::span<const std::int32_t> localargeltno,
                   std::span<const std::int32_t> localargsetno, std::span<const std::int32_t> fullargsetno,
                   std::string& errmes);

void mghasecv(std::string_view csvctp, std::int32_t csvcno, bool useargininfo, std::span<const std::int32_t> argsetno,
              std::span<const std::int32_t> argeltno, tphasetandeltinfo& info, std::string& errmes);

// A coefficient's or variable's values, reached through pointers of rank
// `pointerdim`, as flat vectors of `total` values (`total * lenstr`
// characters); a kind not in use is one value of the rank-1 pointer.
struct FlatValues {
  std::span<float> real;
  std::span<double> dbl;
  std::span<std::int32_t> ints;
  std::span<char> chars;
};
FlatValues flat_values(const Tpcscpointers& cscp, const Tpcsvcrpointers& cvrp, const Tpcsvcdpointers& cvdp,
                       const Tpcsvcipointers& cvip, std::int32_t pointerdim, std::int64_t total, std::int32_t lenstr,
                       bool real, bool dbl, bool ints, bool chars);

// The subset-map arguments of a Header Array read or write: the chains per
// argument (`nssmap`) and their subsets (`ssdecn`, kChainSlots entries)
// over the model's subset-map store.
void set_subset_map_args(getv3_args& a, std::span<const std::int32_t> nssmap, std::span<const std::int32_t> ssdecn);
void set_subset_map_args(putv3haess_args& a, std::span<const std::int32_t> nssmap,
                         std::span<const std::int32_t> ssdecn);

}  // namespace hv
