// The general "put" of a coefficient: a section of a caller's single,
// double, integer or character array, cut by start positions, counts and
// subset maps per dimension, either written to an open Header Array file as
// one header with its long name, coefficient name and set and element
// information, or copied into an output array instead (`putv3haess`); and
// two writers of seven-dimensional real arrays (`put7r`, `put7re`).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/str.h"
#include "har/array_view.h"
#include "har/metadata.h"

namespace hv {

// The arguments of putv3haess, in their documented order. Per-dimension
// vectors hold (at least) `numdims` entries, 15 as callers pass them.
struct putv3haess_args {
  std::int32_t unitnr = 0;
  str header;
  bool copytooutarray = false;
  std::int64_t dimoutarray = 0;
  array_view<float> outarray;
  std::int64_t outarraystartpos = 1;
  bool copytooutarraydbl = false;
  std::int64_t dimoutarraydbl = 0;
  array_view<double> outarraydbl;
  std::int64_t outarraydblstartpos = 1;
  bool copytooutintarray = false;
  std::int64_t dimoutintarray = 0;
  array_view<std::int32_t> outintarray;
  std::int64_t outintarraystartpos = 1;
  std::string_view copystyle = "nogaps";
  std::span<const std::int64_t> outarraydims;
  std::int32_t numdims = 0;
  std::span<const std::int64_t> dimarray;
  bool writefromsingle = false;
  std::int64_t sizesinglearray = 0;
  array_view<float> singlearr;
  bool writefromdouble = false;
  std::int64_t sizedoublearray = 0;
  array_view<double> doublearr;
  bool writefromint = false;
  std::int64_t sizeintarray = 0;
  array_view<std::int32_t> intarr;
  bool writefromchar = false;
  std::int64_t sizechararray = 0;
  std::int32_t lenstringsinmemory = 0;
  std::int32_t charstpos = 1;  // no effect
  std::int32_t lenstringstowrite = 0;
  bool writeassingle = false;
  bool writeas2r = false;  // no effect
  std::span<const std::int64_t> stposarray;
  std::span<const std::int64_t> hmtowritearray;
  std::span<const std::int32_t> nssmap;
  std::int32_t dssdecn = 0;
  std::span<const std::int32_t> ssdecn;
  std::int64_t dssmp = 0;
  std::span<const std::int64_t> ssmp;
  std::int32_t mmnss = 0;
  std::span<const std::int64_t> ssmpst;
  std::span<const std::int64_t> ssios;
  bool writse = false;
  const tphasetandeltinfo* hsei = nullptr;
  std::string_view lname;
  bool report = false;
  array_view<char> chararr;  // the strings of a character source
};

void putv3haess(const putv3haess_args& a, std::string& errmes);

// A section of a seven-dimensional single-precision array as a header of type 'r'.
void put7r(std::int32_t unitnr, const str& header, array_view<float> arr, std::span<const std::int64_t> dimarr,
           std::span<const std::int64_t> stposarray, std::span<const std::int64_t> hmtowritearray,
           std::string_view lname, bool report, std::string& errmes);

// The same with the coefficient name and set and element information in
// the older separate form: `acdim` arguments with set names, statuses, an
// element pool of `mmel` names of `stellen` characters, element addresses
// and element numbers (`ddset` entries each). `acdmkn` has no effect.
void put7re(std::int32_t unitnr, const str& header, array_view<float> arr, std::span<const std::int64_t> dimarr,
            std::span<const std::int64_t> stposarray, std::span<const std::int64_t> hmtowritearray, bool writse,
            bool acdmkn, std::int32_t acdim, std::string_view csname, bool stknow, std::int32_t ddset,
            std::span<const std::string> stname, std::span<const char> stelst, std::span<const std::int32_t> elno,
            std::span<const std::int32_t> elad, std::int32_t mmel, std::string_view stel, std::int32_t stellen,
            std::string_view lname, bool report, std::string& errmes);

}  // namespace hv
