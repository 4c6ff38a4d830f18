// Coefficient arrays of up to 15 dimensions by header name, with their set
// and element information: the read into one of four typed caller arrays
// with start positions, counts and subset maps per dimension
// (`getv3hacessd` and its fronts `getv3hacess`, `getv3hace`, `getv3dvc`,
// `getv3cvc`), the vector reads that also return the set and element
// information as separate arrays (`grdivce`, `grdvc`), and the writes with
// and without subset maps (`putv3haessnc`, `putv3haenossnc`) through the
// core's coefficient writer.
//
// Placement: along dimension k stored index i becomes j = stposarray(k) +
// i - 1, then passes through the dimension's subset maps (or is shifted by
// in-order subsets); the element goes to start position + sum of (j(k) - 1)
// times the stride of k in the caller's array of extents `dimarray`.
// Character arrays are one run of characters with a leading dimension of
// `lenstringsinmemory` characters. Before any value moves, the counts must
// give the number of values stored and every position reached must lie in
// the caller's array.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "har/array_view.h"
#include "har/metadata.h"
#include "har/setel_old.h"

namespace hv {

// The arguments of a read, in their documented order. Per-dimension vectors
// hold 15 entries; the subset-map arguments are read only.
struct getv3_args {
  std::int32_t readunit = 0;
  std::string_view header;
  std::span<const std::int64_t> dimarray;
  bool readintosingle = false;
  std::int64_t sizesinglearray = 0;
  array_view<float> singlearr;
  std::int64_t singlearrstpos = 1;
  bool readintodouble = false;
  std::int64_t sizedoublearray = 0;
  array_view<double> doublearr;
  std::int64_t doublearrstpos = 1;
  bool readintoint = false;
  std::int64_t sizeintarray = 0;
  array_view<std::int32_t> intarr;
  std::int64_t intarrstpos = 1;
  bool readintochar = false;
  std::int64_t sizechararray = 0;  // in characters
  std::int64_t chararrstpos = 1;   // in characters
  std::int32_t lenstringsinmemory = 0;
  std::int32_t charstpos = 1;  // not used
  std::int32_t lenstringstoread = 0;
  bool dumpv3data = false;  // must be false
  std::int32_t dumpunit = 0;
  std::span<const std::int64_t> stposarray;
  std::span<const std::int64_t> hmtoreadarray;
  std::span<const std::int32_t> nssmap;  // empty: no maps
  std::int32_t dssdecn = 1;
  std::span<const std::int32_t> ssdecn;
  std::int64_t dssmp = 1;
  std::span<const std::int64_t> ssmp;
  std::int32_t mmnss = 1;
  std::span<const std::int64_t> ssmpst;
  std::span<const std::int64_t> ssios;
  bool report = false;
  bool readse = false;  // not used
  array_view<char> chararr;
};

// The read. Fills `lname` (blanks when none; keeps its length),
// `numdimonfile` and both info records.
void getv3hacessd(const getv3_args& a, std::string& lname, std::int32_t& numdimonfile,
                  tphasetandeltinfo& thishasetandeltinfo, tphabasicinfo& thishabasicinfo, std::string& errmes);
// The read without the dump (its `dumpv3data` is taken as false).
void getv3hacess(const getv3_args& a, std::string& lname, std::int32_t& numdimonfile,
                 tphasetandeltinfo& thishasetandeltinfo, tphabasicinfo& thishabasicinfo, std::string& errmes);
// The read without subset maps (its map arguments are ignored).
void getv3hace(const getv3_args& a, std::string& lname, std::int32_t& numdimonfile,
               tphasetandeltinfo& thishasetandeltinfo, tphabasicinfo& thishabasicinfo, std::string& errmes);
// A double-precision read without maps.
void getv3dvc(std::int32_t readunit, std::string_view header, std::span<const std::int64_t> dimarray,
              std::int64_t sizedoublearray, array_view<double> doublearr, std::int64_t doublearrstpos,
              std::span<const std::int64_t> stposarray, std::span<const std::int64_t> hmtoreadarray, bool report,
              std::string& lname, std::string& errmes);
// A character read without maps; `sizechararray` counts strings here.
void getv3cvc(std::int32_t readunit, std::string_view header, std::span<const std::int64_t> dimarray,
              std::int64_t sizechararray, std::int64_t chararrstpos, std::int32_t lenstringsinmemory,
              std::int32_t charstpos, std::int32_t lenstringstoread, std::span<const std::int64_t> stposarray,
              std::span<const std::int64_t> hmtoreadarray, bool report, std::string& lname, std::string& errmes,
              array_view<char> chararr);

// A read into exactly one of a single, double or integer vector, with
// `expsizearray` (15 extents) as both the array's extents and the counts.
// With `readse` the set and element information goes to `old`.
void grdivce(std::int32_t readunit, std::string_view header, bool readintosinglevector,
             std::int64_t dimsinglevector, array_view<float> singlevector, std::int64_t singlevectorstartpos,
             bool readintodoublevector, std::int64_t dimdoublevector, array_view<double> doublevector,
             std::int64_t doublevectorstartpos, bool readintointegervector, std::int64_t dimintegervector,
             array_view<std::int32_t> integervector, std::int64_t integervectorstartpos,
             std::span<const std::int32_t> expsizearray, bool report, std::string& lname,
             tphabasicinfo& thishabasicinfo, tphasetandeltinfo& thishasetandeltinfo, bool readse, old_setel_out& old,
             std::string& errmes);
// The same without the integer vector and without the set information.
void grdvc(std::int32_t readunit, std::string_view header, bool readintosinglevector, std::int64_t dimsinglevector,
           array_view<float> singlevector, std::int64_t singlevectorstartpos, bool readintodoublevector,
           std::int64_t dimdoublevector, array_view<double> doublevector, std::int64_t doublevectorstartpos,
           std::span<const std::int32_t> expsizearray, bool report, std::string& lname, std::string& errmes);

// The arguments of a write, in their documented order.
struct putv3_args {
  std::int32_t outunit = 0;
  std::string_view header;
  std::int32_t numdims = 0;
  std::span<const std::int64_t> dimarray;
  bool writefromsingle = false;
  std::int64_t sizesinglearray = 0;
  array_view<const float> singlearr;
  bool writefromdouble = false;
  std::int64_t sizedoublearray = 0;
  array_view<const double> doublearr;
  bool writefromint = false;
  std::int64_t sizeintarray = 0;
  array_view<const std::int32_t> intarr;
  bool writefromchar = false;
  std::int64_t sizechararray = 0;  // in characters
  std::int32_t lenstringsinmemory = 0;
  std::int32_t charstpos = 1;  // no effect
  std::int32_t lenstringstowrite = 0;
  bool writeassingle = false;
  bool writeas2r = false;  // no effect
  std::span<const std::int64_t> stposarray;
  std::span<const std::int64_t> hmtowritearray;
  std::span<const std::int32_t> nssmap;  // putv3haessnc only
  std::int32_t dssdecn = 1;
  std::span<const std::int32_t> ssdecn;
  std::int64_t dssmp = 1;
  std::span<const std::int64_t> ssmp;
  std::int32_t mmnss = 1;
  std::span<const std::int64_t> ssmpst;
  std::span<const std::int64_t> ssios;
  bool writse = false;
  const tphasetandeltinfo* thishasetandeltinfo = nullptr;
  std::string_view lname;
  bool report = false;
  array_view<const char> chararr;
};

void putv3haessnc(const putv3_args& a, std::string& errmes);
// The same without subset maps (the map arguments are ignored).
void putv3haenossnc(const putv3_args& a, std::string& errmes);

}  // namespace hv
