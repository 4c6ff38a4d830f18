// Reading and writing coefficient arrays of up to 15 dimensions with
// subset maps, and the vector reads with separate set information.
//
// A character read takes the stored strings whole into a work array, then
// puts the first `lenstringstoread` characters of each into its caller
// string (blank beyond the stored string length).
#include "har/v3_arrays.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <new>
#include <optional>
#include <vector>

#include "core/callstack.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"
#include "har/alloc_guard.h"
#include "har/build_header.h"
#include "har/coef_headers.h"
#include "har/container.h"
#include "har/data_common.h"
#include "har/header_lists.h"
#include "har/indexer.h"
#include "har/read_header.h"

namespace hv {

namespace {

// The dimension vectors handed to the readers need this many entries, and a header with more
// dimensions on file is refused.
constexpr std::size_t kMaxDims = 15;

// The abort after error_stop keeps the noreturn promise even if error_stop came back, so callers
// need no code for a failed check.
[[noreturn]] void v3_stop(std::string_view routine, std::string_view msg) {
  error_stop(routine, msg, prog_err_id);
  std::abort();
}

// The subset-map arguments of a call, with all-zero maps when none are given.
struct Maps {
  // Backing store for the zero map counts. nssmap may be a span into this vector, so a Maps can be
  // moved but a copy would still point at the source's buffer, and it has to outlive each use of
  // its spans.
  std::vector<std::int32_t> nssmap_own;
  // nssmap gives the number of map steps per dimension, its sign choosing the kind of map. ssdecn
  // lists the 1-based subset numbers of all steps, one dimension after another.
  std::span<const std::int32_t> nssmap, ssdecn;
  // ssmpst holds the 1-based start of each subset's entries in ssmp. ssios is the table that the
  // subset numbers of dimensions with a negative step count index.
  std::span<const std::int64_t> ssmp, ssmpst, ssios;
};

// An empty nssmap alone decides that there are no maps, and the other four arguments are then
// ignored and left as empty spans. The zero counts keep check_maps from looking into those empty
// tables.
Maps maps_of(std::span<const std::int32_t> nssmap, std::span<const std::int32_t> ssdecn,
             std::span<const std::int64_t> ssmp, std::span<const std::int64_t> ssmpst,
             std::span<const std::int64_t> ssios) {
  Maps m;
  if (nssmap.empty()) {
    m.nssmap_own.assign(kMaxDims, 0);
    m.nssmap = m.nssmap_own;
    return m;
  }
  m.nssmap = nssmap;
  m.ssdecn = ssdecn;
  m.ssmp = ssmp;
  m.ssmpst = ssmpst;
  m.ssios = ssios;
  return m;
}

// Every subset number and map entry that the placement of `n` dimensions
// reads lies in its argument array.
void check_maps(std::string_view routine, std::size_t n, const Maps& m, std::span<const std::int64_t> start,
                std::span<const std::int64_t> count) {
  // This test has to come first, since the loop below indexes nssmap up to n - 1 without looking
  // again.
  if (m.nssmap.size() < n) v3_stop(routine, "E-NSSMAP shorter than the dimensions");
  // Cursor into ssdecn, moved on by the absolute step count of each dimension. With nssmap {2, 0,
  // -1}, dimension 1 uses entries 0 and 1, dimension 2 uses none and dimension 3 uses entry 2.
  std::size_t next = 0;
  for (std::size_t d = 0; d < n; ++d) {
    const std::int32_t steps = m.nssmap[d];
    // Widened to 64 bits before the sign is turned, because the smallest 32-bit integer has no
    // positive counterpart in 32 bits.
    const std::size_t c = static_cast<std::size_t>(steps < 0 ? -static_cast<std::int64_t>(steps) : steps);
    if (next + c > m.ssdecn.size()) v3_stop(routine, "E-SSDECN too short for NSSMAP");
    for (std::size_t t = next; t < next + c; ++t) {
      const std::int32_t id = m.ssdecn[t];
      // A dimension with zero steps does not enter this loop, so the second choice stands for
      // negative counts.
      const auto& table = steps > 0 ? m.ssmpst : m.ssios;
      if (id < 1 || static_cast<std::size_t>(id) > table.size()) v3_stop(routine, "E-Subset number out of range");
    }
    // Dimensions with positive counts are walked position by position, because an entry inside
    // ssmp can still lead outside it at the next step. For negative counts the subset numbers are
    // checked but no positions are followed.
    if (steps > 0) {
      for (std::int64_t i = 0; i < count[d]; ++i) {
        std::int64_t p = start[d] + i;
        for (std::size_t t = next; t < next + c; ++t) {
          // Both the subset's start and the position p count from 1, hence the 2 taken off for a
          // zero-based index. A subset starting at 5 with p = 1 gives index 4, the fifth entry of
          // ssmp.
          const std::int64_t at = m.ssmpst[static_cast<std::size_t>(m.ssdecn[t] - 1)] + p - 2;
          if (at < 0 || static_cast<std::size_t>(at) >= m.ssmp.size()) {
            v3_stop(routine, "E-Subset map position outside SSMP");
          }
          // The maps are chained: the position found by one step is what the next step looks up.
          p = m.ssmp[static_cast<std::size_t>(at)];
        }
      }
    }
    next += c;
  }
}

// Gives 1 for an empty list, so an array without dimensions counts as one element.
std::int64_t product(std::span<const std::int64_t> v) {
  std::int64_t p = 1;
  for (const std::int64_t x : v) p *= x;
  return p;
}

// A view of the leading elements with the same base and stride. The length is clamped to between 0
// and the view's extent, so a too large or negative n cannot widen it.
template <class T>
array_view<T> first_n(array_view<T> v, std::int64_t n) {
  return array_view<T>(v.base, std::min<std::int64_t>(std::max<std::int64_t>(n, 0), v.extent), v.stride);
}

// The declared size may be smaller than the view, but not larger or negative. Callers run this
// before first_n, so the clamp there does not silently shorten a wrong declaration.
template <class T>
void check_size(std::string_view routine, std::int64_t size, array_view<T> v) {
  if (size < 0 || size > v.extent) {
    v3_stop(routine, "E-Array of " + std::to_string(v.extent) + " elements, declared " + std::to_string(size));
  }
}

}  // namespace

// Reads one header into the caller's array through an indexer that says where each stored value
// goes. Numeric data go straight to their places, while strings pass through a work array because
// stored and caller lengths may differ. All size, map and placement checks run before the data are
// read. getv3hacess and getv3hace end up here.
void getv3hacessd(const getv3_args& a, std::string& lname, std::int32_t& numdimonfile,
                  tphasetandeltinfo& thishasetandeltinfo, tphabasicinfo& thishabasicinfo, std::string& errmes) {
  static constexpr char kName[] = "GetV3HACESSD";
  CallName cn(kName);
  // Exactly one destination must be selected. The branches below rely on it: once characters,
  // single and double are ruled out, integer is taken without another test.
  const int nsel = int(a.readintosingle) + int(a.readintodouble) + int(a.readintoint) + int(a.readintochar);
  if (nsel != 1) v3_stop(kName, "E-Problem with ReadInto logicals");
  if (a.dumpv3data) v3_stop(kName, "E-Depracted call with dumpv3");
  require_header(kName, a.readunit, a.header, '"');
  const str name(tf_trim(a.header));
  std::optional<std::vector<std::int32_t>> stored;
  std::int32_t clen = 0;
  get_header_info(a.readunit, name, std::nullopt, &lname, &stored, &clen, nullptr, nullptr, nullptr);
  translate_header_info(a.readunit, name, std::nullopt, &thishabasicinfo, &thishasetandeltinfo);
  numdimonfile = static_cast<std::int32_t>(stored->size());

  // The active dimensions.
  if (a.dimarray.size() < kMaxDims || a.stposarray.size() < kMaxDims || a.hmtoreadarray.size() < kMaxDims) {
    v3_stop(kName, "E-Dimension vectors need 15 entries");
  }
  // The active dimensions reach up to the last one larger than 1, and at least as far as the
  // header's own. Sizes {3, 1, 4, 1, ...} with two dimensions on file give 3, so a dimension of
  // size 1 in between keeps its place.
  std::size_t acdim = 0;
  for (std::size_t k = 0; k < kMaxDims; ++k) {
    if (a.dimarray[k] > 1) acdim = k + 1;
  }
  acdim = std::max(acdim, static_cast<std::size_t>(numdimonfile));
  // Must precede the calls of first below, which are undefined for a count beyond the length of
  // the span.
  if (acdim > kMaxDims) v3_stop(kName, "E-More than 15 dimensions on file");
  const std::span<const std::int64_t> dims = a.dimarray.first(acdim);
  const std::span<const std::int64_t> counts = a.hmtoreadarray.first(acdim);
  // Multiplied in 64 bits, as the stored sizes are 32-bit and their product can exceed that range.
  // For character data this is the number of strings, not of characters.
  std::int64_t stored_total = 1;
  for (const std::int32_t d : *stored) stored_total *= d;
  check_transfer_count(kName, a.readunit, a.header, stored_total, product(counts));

  // The maps and start offsets.
  const Maps m = maps_of(a.nssmap, a.ssdecn, a.ssmp, a.ssmpst, a.ssios);
  // Goes before process_mapping, which is handed the same tables and positions.
  check_maps(kName, acdim, m, a.stposarray, counts);
  std::vector<mappings> mapping;
  std::vector<std::int64_t> offset;
  har::with_alloc_guard(kName, [&] {
    process_mapping(static_cast<std::int32_t>(acdim), m.nssmap, m.ssdecn, m.ssmp, m.ssmpst, m.ssios, a.stposarray,
                    a.hmtoreadarray, mapping, offset);
  });

  // Stays null until indexer_init builds it. Each path leaves its last indexer here for the
  // release near the end of the function.
  indexer* ix = nullptr;
  if (!a.readintochar) {
    data_args data;
    // Position in the caller's array from which the placement counts, replaced by the start
    // position that belongs to the selected type.
    std::int64_t first = 1;
    std::int64_t size = 0;
    if (a.readintosingle) {
      check_size(kName, a.sizesinglearray, a.singlearr);
      data.rdat = first_n(a.singlearr, a.sizesinglearray);
      first = a.singlearrstpos;
      size = a.sizesinglearray;
    } else if (a.readintodouble) {
      check_size(kName, a.sizedoublearray, a.doublearr);
      data.ddat = first_n(a.doublearr, a.sizedoublearray);
      first = a.doublearrstpos;
      size = a.sizedoublearray;
    } else {
      check_size(kName, a.sizeintarray, a.intarr);
      data.idat = first_n(a.intarr, a.sizeintarray);
      first = a.intarrstpos;
      size = a.sizeintarray;
    }
    // The furthest placement is judged against the declared size, which may be less than the real
    // extent of the view.
    check_placement_fits(kName, a.readunit, a.header, dims, offset, counts, &mapping, first, size, false);
    indexer_init(ix, dims, offset, counts, &mapping, {}, first);
    mapping.clear();
    // The destination and its indexer are registered under the unit and header name, and
    // read_header_data is then given just those two. The order cannot be swapped, and ix has to
    // live until the read has returned.
    register_header_data_obj(a.readunit, name, data, ix);
    read_header_data(a.readunit, name);
  } else {
    check_size(kName, a.sizechararray, a.chararr);
    // The characters of a string become an extra first dimension, so they vary fastest and lie
    // next to each other. With strings of 12 in memory, 8 to read and dims {5, 3}, cdims is {12,
    // 5, 3} and ccount is {8, counts}.
    std::vector<std::int64_t> cdims = {a.lenstringsinmemory};
    std::vector<std::int64_t> coff = {1};
    std::vector<std::int64_t> ccount = {a.lenstringstoread};
    // One default entry for the character dimension, which keeps the maps in step with cdims when
    // those of the real dimensions are appended.
    std::vector<mappings> cmaps(1);
    cdims.insert(cdims.end(), dims.begin(), dims.end());
    coff.insert(coff.end(), offset.begin(), offset.end());
    ccount.insert(ccount.end(), counts.begin(), counts.end());
    cmaps.insert(cmaps.end(), mapping.begin(), mapping.end());
    mapping.clear();
    check_placement_fits(kName, a.readunit, a.header, cdims, coff, ccount, &cmaps, a.chararrstpos, a.sizechararray,
                         false);
    // The stored strings one after another in a work array.
    const std::int64_t nstr = stored_total;
    // A negative stored length is taken as 0, which gives an empty work array and blank caller
    // strings.
    const std::int64_t cl = std::max(clen, 0);
    auto work = har::with_alloc_guard(kName, [&] { return make_owned<char>(cl * nstr, ' '); });
    const std::array<std::int64_t, 2> wdims = {cl, nstr};
    const std::array<std::int64_t, 2> wones = {1, 1};
    // Covers the whole work array from position 1, so the strings land back to back at multiples
    // of cl.
    indexer_init(ix, wdims, wones, wdims);
    register_header_data_obj(a.readunit, name, owned_args(work), ix);
    read_header_data(a.readunit, name);
    // The first indexer must be released before ix is used again for the caller's array, and after
    // the read that depends on it.
    indexer_release(ix);
    // Then each to its place: the first characters of a caller string,
    // blank beyond the stored length.
    const std::int64_t want = std::max(a.lenstringstoread, 0);
    // With a stored length of 4 and 8 characters wanted, 4 are copied and 4 blanks follow. With a
    // stored length of 12, the first 8 are copied and the rest is dropped.
    const std::int64_t taken = std::min(want, cl);
    const array_view<char> dest = first_n(a.chararr, a.sizechararray);
    indexer_init(ix, cdims, coff, ccount, &cmaps, {}, a.chararrstpos);
    cmaps.clear();
    std::int64_t k = 0;
    // With nothing wanted per string there are no places to visit, and the caller's array is left
    // as it was.
    if (want > 0) {
      // The walk over the caller's strings is matched to the stored ones by the counter k alone,
      // so it has to visit them in file order. The position at is that of a string's first wanted
      // character.
      for_each_string(*ix, [&](std::int64_t at) {
        const char* from = work->data() + k * cl;
        for (std::int64_t c = 0; c < want; ++c) dest(at + c) = c < taken ? from[c] : ' ';
        ++k;
      });
    }
  }
  indexer_release(ix);
  if (a.report) {
    const char* type = a.readintoint ? "i" : "r";
    rprwhsv3("r", type, static_cast<std::int32_t>(acdim), counts, 1, true, a.header, 78, errmes);
  }
}

void getv3hacess(const getv3_args& a, std::string& lname, std::int32_t& numdimonfile,
                 tphasetandeltinfo& thishasetandeltinfo, tphabasicinfo& thishabasicinfo, std::string& errmes) {
  CallName cn("GetV3HACESS");
  getv3_args b = a;
  // Cleared in the copy, so the stop on this flag in getv3hacessd cannot be reached from here. The
  // copy is shallow: its views still refer to the caller's arrays, and the data arrive there.
  b.dumpv3data = false;
  getv3hacessd(b, lname, numdimonfile, thishasetandeltinfo, thishabasicinfo, errmes);
}

void getv3hace(const getv3_args& a, std::string& lname, std::int32_t& numdimonfile,
               tphasetandeltinfo& thishasetandeltinfo, tphabasicinfo& thishabasicinfo, std::string& errmes) {
  CallName cn("GetV3HACE");
  getv3_args b = a;
  // Emptying nssmap makes maps_of supply zero step counts, so each dimension is placed directly
  // from its start position whatever maps the caller's arguments carry.
  b.nssmap = {};
  b.ssdecn = {};
  b.ssmp = {};
  b.ssmpst = {};
  b.ssios = {};
  getv3hacess(b, lname, numdimonfile, thishasetandeltinfo, thishabasicinfo, errmes);
}

void getv3dvc(std::int32_t readunit, std::string_view header, std::span<const std::int64_t> dimarray,
              std::int64_t sizedoublearray, array_view<double> doublearr, std::int64_t doublearrstpos,
              std::span<const std::int64_t> stposarray, std::span<const std::int64_t> hmtoreadarray, bool report,
              std::string& lname, std::string& errmes) {
  CallName cn("GETV3DVC");
  getv3_args a;
  a.readunit = readunit;
  a.header = header;
  a.dimarray = dimarray;
  a.readintodouble = true;
  a.sizedoublearray = sizedoublearray;
  a.doublearr = doublearr;
  a.doublearrstpos = doublearrstpos;
  a.stposarray = stposarray;
  a.hmtoreadarray = hmtoreadarray;
  a.report = report;
  // The set information, basic information and number of dimensions are required by the reader but
  // dropped here. The caller gets back the values, the long name and the message.
  tphasetandeltinfo se;
  tphabasicinfo bi;
  std::int32_t numdim = 0;
  getv3hace(a, lname, numdim, se, bi, errmes);
}

void getv3cvc(std::int32_t readunit, std::string_view header, std::span<const std::int64_t> dimarray,
              std::int64_t sizechararray, std::int64_t chararrstpos, std::int32_t lenstringsinmemory,
              std::int32_t charstpos, std::int32_t lenstringstoread, std::span<const std::int64_t> stposarray,
              std::span<const std::int64_t> hmtoreadarray, bool report, std::string& lname, std::string& errmes,
              array_view<char> chararr) {
  CallName cn("GETV3CVC");
  getv3_args a;
  a.readunit = readunit;
  a.header = header;
  a.dimarray = dimarray;
  a.readintochar = true;
  // The caller gives the size in strings while the reader checks it in characters: 10 strings of
  // 12 become 120. The product is formed in 64 bits.
  a.sizechararray = sizechararray * lenstringsinmemory;
  a.chararrstpos = chararrstpos;
  a.lenstringsinmemory = lenstringsinmemory;
  a.charstpos = charstpos;
  a.lenstringstoread = lenstringstoread;
  a.stposarray = stposarray;
  a.hmtoreadarray = hmtoreadarray;
  a.report = report;
  a.chararr = chararr;
  tphasetandeltinfo se;
  tphabasicinfo bi;
  std::int32_t numdim = 0;
  getv3hace(a, lname, numdim, se, bi, errmes);
}

void grdivce(std::int32_t readunit, std::string_view header, bool readintosinglevector,
             std::int64_t dimsinglevector, array_view<float> singlevector, std::int64_t singlevectorstartpos,
             bool readintodoublevector, std::int64_t dimdoublevector, array_view<double> doublevector,
             std::int64_t doublevectorstartpos, bool readintointegervector, std::int64_t dimintegervector,
             array_view<std::int32_t> integervector, std::int64_t integervectorstartpos,
             std::span<const std::int32_t> expsizearray, bool report, std::string& lname,
             tphabasicinfo& thishabasicinfo, tphasetandeltinfo& thishasetandeltinfo, bool readse, old_setel_out& old,
             std::string& errmes) {
  static constexpr char kName[] = "GRDIVCE";
  // Dropped before the checks, so no elements from an earlier call are left over if this one
  // stops.
  thishasetandeltinfo.stel.reset();
  if (int(readintosinglevector) + int(readintodoublevector) + int(readintointegervector) != 1) {
    v3_stop(kName, "E-Expect exactly one of ReadIntoSingle/Double/IntVec to be true");
  }
  // Expected sizes padded with 1 to the full 15 entries that the reader requires; entries beyond
  // the fifteenth are ignored. An argument of {4, 3} becomes {4, 3, 1, ...}, which stands for 12
  // values.
  std::array<std::int64_t, kMaxDims> sizes;
  sizes.fill(1);
  for (std::size_t k = 0; k < kMaxDims && k < expsizearray.size(); ++k) sizes[k] = expsizearray[k];
  std::array<std::int64_t, kMaxDims> ones;
  ones.fill(1);
  try {
    // Room for old.mmel elements, all blank, is made before the read, with a negative count taken
    // as 0. Running out of memory is turned into a program stop instead of an exception leaving
    // the function.
    thishasetandeltinfo.stel.emplace(static_cast<std::size_t>(std::max(old.mmel, 0)), ' ');
  } catch (const std::bad_alloc&) {
    error_stop(kName, errmes, alloc_err_id, 1);
    std::abort();
  }
  getv3_args a;
  a.readunit = readunit;
  a.header = header;
  // The argument structure refers to the local arrays sizes and ones without copying them, so both
  // must stay in scope until getv3hace returns.
  a.dimarray = sizes;
  a.readintosingle = readintosinglevector;
  a.sizesinglearray = dimsinglevector;
  a.singlearr = singlevector;
  a.singlearrstpos = singlevectorstartpos;
  a.readintodouble = readintodoublevector;
  a.sizedoublearray = dimdoublevector;
  a.doublearr = doublevector;
  a.doublearrstpos = doublevectorstartpos;
  a.readintoint = readintointegervector;
  a.sizeintarray = dimintegervector;
  a.intarr = integervector;
  a.intarrstpos = integervectorstartpos;
  a.stposarray = ones;
  // Starts of 1 and counts equal to the sizes ask for the complete array, with no section of it
  // left out.
  a.hmtoreadarray = sizes;
  a.report = report;
  a.readse = readse;
  std::int32_t numdim = 0;
  getv3hace(a, lname, numdim, thishasetandeltinfo, thishabasicinfo, errmes);
  // Has to follow the read, because it turns the set and element information the read delivered
  // into the separate old-style outputs. Without readse, old is not filled.
  if (readse) convhaseteltinfotooldbits(thishabasicinfo, thishasetandeltinfo, 15, true, "MMEL", old, errmes);
}

void grdvc(std::int32_t readunit, std::string_view header, bool readintosinglevector, std::int64_t dimsinglevector,
           array_view<float> singlevector, std::int64_t singlevectorstartpos, bool readintodoublevector,
           std::int64_t dimdoublevector, array_view<double> doublevector, std::int64_t doublevectorstartpos,
           std::span<const std::int32_t> expsizearray, bool report, std::string& lname, std::string& errmes) {
  CallName cn("GRDVC");
  tphabasicinfo bi;
  tphasetandeltinfo se;
  old_setel_out old;
  // One element is enough here, as set information is not requested and old is discarded on
  // return.
  old.mmel = 1;
  // The integer destination is switched off with size 0 and an empty view, which leaves the choice
  // between single and double to the caller's two logicals.
  grdivce(readunit, header, readintosinglevector, dimsinglevector, singlevector, singlevectorstartpos,
          readintodoublevector, dimdoublevector, doublevector, doublevectorstartpos, false, 0, {}, 1, expsizearray,
          report, lname, bi, se, false, old, errmes);
  se.stel.reset();
}

namespace {

// Removes const because the fields of putv3haess_args take views of mutable elements. The data are
// meant as a source: changing an element through such a view is undefined behaviour if the
// caller's array was defined const.
template <class T>
array_view<T> writable(array_view<const T> v) {
  return array_view<T>(const_cast<T*>(v.base), v.extent, v.stride);
}

// Common body of the two public writers. It first works out whether the selected source can hold
// the placement, then translates the arguments into the longer list of putv3haess. Without
// with_maps, the caller's map arguments are replaced by zero step counts and one-element tables.
void put_v3(const char* routine, const putv3_args& a, bool with_maps, std::string& errmes) {
  // One-element tables passed when maps are not in use, matching the declared lengths of 1 further
  // down. They need to live until putv3haess returns.
  const std::array<std::int64_t, 1> one = {1};
  const std::array<std::int32_t, 1> ione = {0};
  std::array<std::int64_t, kMaxDims> ones;
  ones.fill(1);
  const Maps m = with_maps ? maps_of(a.nssmap, a.ssdecn, a.ssmp, a.ssmpst, a.ssios)
                           : maps_of({}, {}, {}, {}, {});
  // A negative number of dimensions counts as 0 for the checks here, while putv3haess receives the
  // caller's value unchanged.
  const std::size_t n = static_cast<std::size_t>(std::max(a.numdims, 0));
  // The fit of the selected source, before anything is registered.
  const int nfrom = int(a.writefromsingle) + int(a.writefromdouble) + int(a.writefromint) + int(a.writefromchar);
  // The fit can be worked out when one source is selected and all three vectors have n entries,
  // since first(n) on a shorter span is undefined. Other calls go on to putv3haess without this
  // step.
  if (nfrom == 1 && n <= kMaxDims && a.dimarray.size() >= n && a.stposarray.size() >= n &&
      a.hmtowritearray.size() >= n) {
    const std::span<const std::int64_t> dims = a.dimarray.first(n);
    const std::span<const std::int64_t> counts = a.hmtowritearray.first(n);
    check_maps(routine, n, m, a.stposarray, counts);
    // The mapping and offsets serve the fit check and end with this block. putv3haess is given the
    // map tables themselves, not these results.
    std::vector<mappings> mapping;
    std::vector<std::int64_t> offset;
    har::with_alloc_guard(routine, [&] {
      process_mapping(static_cast<std::int32_t>(n), m.nssmap, m.ssdecn, m.ssmp, m.ssmpst, m.ssios, a.stposarray,
                      a.hmtowritearray, mapping, offset);
    });
    if (a.writefromchar) {
      check_size(routine, a.sizechararray, a.chararr);
      // As in the reader, the characters of a string form the first dimension, so the fit is
      // measured in characters against sizechararray.
      std::vector<std::int64_t> cdims = {a.lenstringsinmemory};
      std::vector<std::int64_t> coff = {1};
      std::vector<std::int64_t> ccount = {a.lenstringstowrite};
      std::vector<mappings> cmaps(1);
      cdims.insert(cdims.end(), dims.begin(), dims.end());
      coff.insert(coff.end(), offset.begin(), offset.end());
      ccount.insert(ccount.end(), counts.begin(), counts.end());
      cmaps.insert(cmaps.end(), mapping.begin(), mapping.end());
      check_placement_fits(routine, a.outunit, a.header, cdims, coff, ccount, &cmaps, 1, a.sizechararray, false);
    } else {
      std::int64_t size = 0;
      if (a.writefromsingle) {
        check_size(routine, a.sizesinglearray, a.singlearr);
        size = a.sizesinglearray;
      } else if (a.writefromdouble) {
        check_size(routine, a.sizedoublearray, a.doublearr);
        size = a.sizedoublearray;
      } else {
        check_size(routine, a.sizeintarray, a.intarr);
        size = a.sizeintarray;
      }
      // The source is counted from its first element, unlike a read, where the caller passes a
      // start position.
      check_placement_fits(routine, a.outunit, a.header, dims, offset, counts, &mapping, 1, size, false);
    }
  }
  // One-element placeholders for the output arrays in the argument list, whose dimensions are all
  // set to 1. The views below point at these locals, so they cannot move into an inner scope.
  float rdummy = 0;
  double ddummy = 0;
  std::int32_t idummy = 0;
  putv3haess_args p;
  p.unitnr = a.outunit;
  p.header = str(tf_trim(a.header));
  p.dimoutarray = 1;
  p.outarray = array_view<float>(&rdummy, 1);
  p.dimoutarraydbl = 1;
  p.outarraydbl = array_view<double>(&ddummy, 1);
  p.dimoutintarray = 1;
  p.outintarray = array_view<std::int32_t>(&idummy, 1);
  p.copystyle = "gaps";
  p.outarraydims = ones;
  p.numdims = a.numdims;
  p.dimarray = a.dimarray;
  p.writefromsingle = a.writefromsingle;
  p.sizesinglearray = a.sizesinglearray;
  p.singlearr = writable(a.singlearr);
  p.writefromdouble = a.writefromdouble;
  p.sizedoublearray = a.sizedoublearray;
  p.doublearr = writable(a.doublearr);
  p.writefromint = a.writefromint;
  p.sizeintarray = a.sizeintarray;
  p.intarr = writable(a.intarr);
  p.writefromchar = a.writefromchar;
  p.sizechararray = a.sizechararray;
  p.lenstringsinmemory = a.lenstringsinmemory;
  p.charstpos = a.charstpos;
  p.lenstringstowrite = a.lenstringstowrite;
  p.writeassingle = a.writeassingle;
  p.writeas2r = a.writeas2r;
  p.stposarray = a.stposarray;
  p.hmtowritearray = a.hmtowritearray;
  // May refer to the zero counts owned by m, which is why m is kept for the whole function.
  p.nssmap = m.nssmap;
  // Each declared table length must agree with the span given beside it: the caller's lengths go
  // with the caller's tables, and 1 goes with the one-element arrays.
  p.dssdecn = with_maps ? a.dssdecn : 1;
  p.ssdecn = with_maps ? m.ssdecn : std::span<const std::int32_t>(ione);
  p.dssmp = with_maps ? a.dssmp : 1;
  p.ssmp = with_maps ? m.ssmp : std::span<const std::int64_t>(one);
  p.mmnss = with_maps ? a.mmnss : 1;
  p.ssmpst = with_maps ? m.ssmpst : std::span<const std::int64_t>(one);
  p.ssios = with_maps ? m.ssios : std::span<const std::int64_t>(one);
  p.writse = a.writse;
  p.hsei = a.thishasetandeltinfo;
  p.lname = a.lname;
  p.report = a.report;
  p.chararr = writable(a.chararr);
  putv3haess(p, errmes);
}

}  // namespace

// Writes with the caller's subset maps. If nssmap is empty, the dimensions are taken as unmapped.
void putv3haessnc(const putv3_args& a, std::string& errmes) {
  CallName cn("PUTV3HAESSNC");
  put_v3("PUTV3HAESSNC", a, true, errmes);
}

// Same path with the maps switched off, so subset tables left in the arguments have no effect on
// what is written.
void putv3haenossnc(const putv3_args& a, std::string& errmes) {
  CallName cn("PUTV3HAENOSSNC");
  put_v3("PUTV3HAENOSSNC", a, false, errmes);
}

}  // namespace hv
