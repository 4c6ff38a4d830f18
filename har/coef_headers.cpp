// Writing or copying a coefficient with its names and set and element
// information, and the seven-dimensional real writers.
//
// A call with more than 15 dimensions, or asking for longer strings than
// the source holds, is refused (the per-dimension vectors hold 15 entries).
#include "har/coef_headers.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/callstack.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/build_header.h"
#include "har/copy_into.h"
#include "har/double_blocks.h"
#include "har/double_on_real.h"
#include "har/header_lists.h"
#include "har/indexer.h"
#include "har/write_header.h"

namespace hv {

namespace {

// The abort makes sure that control does not return, as callers run on without a test after this
// call.
[[noreturn]] void put_stop(std::string_view routine, std::string_view msg) {
  error_stop(routine, msg, prog_err_id);
  std::abort();
}

// The letters of the true flags packed to the left in a 4-character field.
std::string packed(std::initializer_list<std::pair<bool, char>> flags, int& count) {
  std::string f;
  count = 0;
  for (const auto& [on, letter] : flags) {
    if (on) {
      f.push_back(letter);
      ++count;
    }
  }
  f.resize(4, ' ');
  return f;
}

// Limits a view to n elements and keeps its stride. For a view of 6, an n of 10 gives 6 and an n
// of -1 gives 0, so a wrong size from the caller cannot widen the view.
template <class T>
array_view<T> first_n(array_view<T> v, std::int64_t n) {
  return array_view<T>(v.base, std::min<std::int64_t>(std::max<std::int64_t>(n, 0), v.extent), v.stride);
}

}  // namespace

// Takes exactly one source array and either copies it to one output array in memory or builds a
// header piece by piece and writes it. The two ways part before any header object is made.
void putv3haess(const putv3haess_args& a, std::string& errmes) {
  CallName cn("PUTV3HAESS");
  int nfrom = 0;
  const std::string from = packed({{a.writefromsingle, 'r'}, {a.writefromdouble, 'd'}, {a.writefromint, 'i'},
                                   {a.writefromchar, 'c'}},
                                  nfrom);
  if (nfrom != 1) put_stop("determine_in_out_types", "Multiple From arguments: " + from);
  int ncopy = 0;
  const std::string copy =
      packed({{a.copytooutarray, 'r'}, {a.copytooutarraydbl, 'd'}, {a.copytooutintarray, 'i'}}, ncopy);
  if (ncopy > 1) put_stop("determine_in_out_types", "Multiple Copy arguments: " + copy);
  const char src = from[0];
  // A negative numdims counts as 0, so the size tests and the slices below work with a plain
  // length.
  const auto n = static_cast<std::size_t>(std::max(a.numdims, 0));
  if (a.numdims > 15) put_stop("PUTV3HAESS", "E-More than 15 dimensions");
  // Each vector needs an entry per dimension, since the first n entries are taken below without a
  // further test.
  if (a.dimarray.size() < n || a.stposarray.size() < n || a.hmtowritearray.size() < n || a.nssmap.size() < n) {
    put_stop("PUTV3HAESS", "E-Too few entries in the dimension vectors");
  }

  // 3. A copy instead of a write.
  if (ncopy == 1) {
    if (src == 'c') put_stop("putheaders", "String copy NYI");
    const char dst = copy[0];
    if (dst == 'i' && src == 'r') put_stop("PUTV3HAESS", "no real to int or char");
    if (dst == 'i' && src == 'd') put_stop("PUTV3HAESS", "no double to int or char");
// The argument list common to the seven copies. Only the source view, the output view, its size
// and its start position differ, and the last three must belong to the same output array.
#define HV_COPY_ARGS(SRC, OUTV, SIZE, START)                                                                 \
  a.numdims, a.copystyle, a.nssmap, a.ssdecn, a.ssmp, a.ssmpst, a.ssios, a.hmtowritearray, a.dimarray,     \
      a.stposarray, SRC, a.outarraydims, SIZE, START, OUTV
    const array_view<const float> rs = first_n(a.singlearr, a.sizesinglearray);
    const array_view<const double> ds = first_n(a.doublearr, a.sizedoublearray);
    const array_view<const std::int32_t> is = first_n(a.intarr, a.sizeintarray);
    const array_view<float> ro = first_n(a.outarray, a.dimoutarray);
    const array_view<double> dout = first_n(a.outarraydbl, a.dimoutarraydbl);
    const array_view<std::int32_t> io = first_n(a.outintarray, a.dimoutintarray);
    // src and dst each hold one letter, so at most one of these calls runs. The pairs refused
    // above are the ones with no line here.
    if (src == 'r' && dst == 'r') copy_header_r_r(HV_COPY_ARGS(rs, ro, a.dimoutarray, a.outarraystartpos));
    if (src == 'r' && dst == 'd') copy_header_r_d(HV_COPY_ARGS(rs, dout, a.dimoutarraydbl, a.outarraydblstartpos));
    if (src == 'd' && dst == 'r') copy_header_d_r(HV_COPY_ARGS(ds, ro, a.dimoutarray, a.outarraystartpos));
    if (src == 'd' && dst == 'd') copy_header_d_d(HV_COPY_ARGS(ds, dout, a.dimoutarraydbl, a.outarraydblstartpos));
    if (src == 'i' && dst == 'r') copy_header_i_r(HV_COPY_ARGS(is, ro, a.dimoutarray, a.outarraystartpos));
    if (src == 'i' && dst == 'd') copy_header_i_d(HV_COPY_ARGS(is, dout, a.dimoutarraydbl, a.outarraydblstartpos));
    if (src == 'i' && dst == 'i') copy_header_i_i(HV_COPY_ARGS(is, io, a.dimoutintarray, a.outintarraystartpos));
#undef HV_COPY_ARGS
    return;
  }

  // 4. The written type.
  char wtype = src;
  // Only double data changes type, either by the caller's flag or by the global switch. Integers,
  // characters and reals are written as they are.
  if (a.writeassingle && a.writefromdouble) wtype = 'r';
  if (src == 'd' && hvbas1().writehav3char == 'n') wtype = 'r';

  // 5. The walk over the source.
  std::vector<mappings> mapping;
  std::vector<std::int64_t> offset;
  // Fills `mapping` and `offset`, which the index below takes in place of the caller's own start
  // positions.
  process_mapping(a.numdims, a.nssmap, a.ssdecn, a.ssmp, a.ssmpst, a.ssios, a.stposarray, a.hmtowritearray,
                  mapping, offset);
  indexer* index = nullptr;
  if (src == 'c') {
    // Counting more characters than a string has in memory would run into the next string, and a
    // negative count has no meaning.
    if (a.lenstringstowrite > a.lenstringsinmemory || a.lenstringstowrite < 0) {
      put_stop("PUTV3HAESS", "E-Strings to write longer than the strings in memory");
    }
    // Characters become an extra first dimension. For five strings of 12 characters of which 8 are
    // written, the sizes are 12 and 5 and the counts 8 and 5. All four vectors must gain this
    // entry, or the dimensions would no longer line up.
    std::vector<std::int64_t> dims = {a.lenstringsinmemory};
    std::vector<std::int64_t> off = {1};
    std::vector<std::int64_t> cnt = {a.lenstringstowrite};
    std::vector<mappings> maps(1);
    dims.insert(dims.end(), a.dimarray.begin(), a.dimarray.begin() + static_cast<std::ptrdiff_t>(n));
    off.insert(off.end(), offset.begin(), offset.end());
    cnt.insert(cnt.end(), a.hmtowritearray.begin(), a.hmtowritearray.begin() + static_cast<std::ptrdiff_t>(n));
    maps.insert(maps.end(), mapping.begin(), mapping.end());
    indexer_init(index, dims, off, cnt, &maps);
  } else {
    indexer_init(index, a.dimarray.first(n), offset, a.hmtowritearray.first(n), &mapping);
  }
  mapping.clear();

  // 6. DATA over the source array.
  data_args data;
  // Only the member for the source type is filled. It is chosen by src and not by wtype, so
  // doubles written as reals still come in through ddat.
  switch (src) {
    case 'r': data.rdat = first_n(a.singlearr, a.sizesinglearray); break;
    case 'd': data.ddat = first_n(a.doublearr, a.sizedoublearray); break;
    case 'i': data.idat = first_n(a.intarr, a.sizeintarray); break;
    default: data.cdat = first_n(a.chararr, a.sizechararray); break;
  }
  set_header_data_obj(a.unitnr, a.header, std::string(1, wtype), data, index);

  // 7. Long name.
  const str data_name("DATA");
  // One variable serves each pair of calls in turn: the set call gets it first, then
  // add_header_friend ties it to DATA. A new piece has to keep the two calls together, before the
  // next set call reuses subhead.
  str subhead;
  set_header_lname_via_hname(a.unitnr, a.header, a.lname, subhead);
  add_header_friend(a.unitnr, a.header, data_name, subhead);

  // 8. Coefficient name and set and element information.
  if (a.writse && a.hsei != nullptr) {
    const tphasetandeltinfo& h = *a.hsei;
    set_header_sname_via_hname(a.unitnr, a.header, h.csname, subhead);
    add_header_friend(a.unitnr, a.header, data_name, subhead);
    setel_args s;
    // Held between 0 and 15, whatever coeffdim says.
    const auto nc = static_cast<std::size_t>(std::clamp(h.coeffdim, 0, 15));
    for (std::size_t i = 0; i < nc; ++i) {
      s.setnames.push_back(tf_fit(h.setnames[i], 40));
      s.argstatus.push_back(h.argstatus[i]);
      s.elemaddr.push_back(static_cast<std::int32_t>(h.argelad[i]));
      // A dimension of the coefficient beyond the caller's count vector is given size 1.
      s.arraydims.push_back(i < a.hmtowritearray.size() ? a.hmtowritearray[i] : 1);
      s.elementnums.push_back(static_cast<std::int32_t>(h.argelno[i]));
    }
    // Without element names an empty string is passed on.
    s.elements = h.stel ? *h.stel : std::string();
    s.lenelements = h.lenstringsinstel;
    set_header_setel_info_via_hname(a.unitnr, a.header, s, subhead);
    add_header_friend(a.unitnr, a.header, data_name, subhead);
  }

  // 9-11.
  write_header_to_file(a.unitnr, a.header);
  if (a.report) {
    // The report takes 15 sizes, so unused dimensions are filled with 1: a 3 by 4 array is
    // reported as 3, 4 and thirteen ones.
    std::vector<std::int64_t> sizes(15, 1);
    for (std::size_t k = 0; k < n; ++k) sizes[k] = a.hmtowritearray[k];
    rprwhsv3("w", std::string(1, wtype), 15, sizes, a.lenstringstowrite, true, a.header.view(), 78, errmes);
  }
  // The index was handed over with the DATA object, so it is released only after the header has
  // been written.
  indexer_release(index);
}

namespace {

// Builds the walk for the seven-dimensional writers. The size test comes first because taking the
// first 7 of a shorter span is undefined. The caller releases the index.
indexer* seven_dim_index(std::span<const std::int64_t> dimarr, std::span<const std::int64_t> stposarray,
                         std::span<const std::int64_t> hmtowritearray) {
  if (dimarr.size() < 7 || stposarray.size() < 7 || hmtowritearray.size() < 7) {
    put_stop("PUT7R", "E-Seven entries needed per vector");
  }
  indexer* index = nullptr;
  indexer_init(index, dimarr.first(7), stposarray.first(7), hmtowritearray.first(7));
  return index;
}

// Reports the counts written, not the sizes of the array in memory, and does nothing unless asked.
void report7(bool report, const str& header, std::span<const std::int64_t> counts, std::string& errmes) {
  if (report) rprwhsv3("w", "r", 7, counts.first(7), 1, true, header.view(), 78, errmes);
}

}  // namespace

// Writes real data with a long name only. The steps follow a fixed order: data, long name with its
// link to DATA, write, release, report.
void put7r(std::int32_t unitnr, const str& header, array_view<float> arr, std::span<const std::int64_t> dimarr,
           std::span<const std::int64_t> stposarray, std::span<const std::int64_t> hmtowritearray,
           std::string_view lname, bool report, std::string& errmes) {
  indexer* index = seven_dim_index(dimarr, stposarray, hmtowritearray);
  data_args data;
  data.rdat = arr;
  set_header_data_obj(unitnr, header, "r", data, index);
  str subhead;
  set_header_lname_via_hname(unitnr, header, lname, subhead);
  add_header_friend(unitnr, header, str("DATA"), subhead);
  write_header_to_file(unitnr, header);
  indexer_release(index);
  report7(report, header, hmtowritearray, errmes);
}

void put7re(std::int32_t unitnr, const str& header, array_view<float> arr, std::span<const std::int64_t> dimarr,
            std::span<const std::int64_t> stposarray, std::span<const std::int64_t> hmtowritearray, bool writse,
            bool /*acdmkn*/, std::int32_t acdim, std::string_view csname, bool stknow, std::int32_t ddset,
            std::span<const std::string> stname, std::span<const char> stelst, std::span<const std::int32_t> elno,
            std::span<const std::int32_t> elad, std::int32_t mmel, std::string_view stel, std::int32_t stellen,
            std::string_view lname, bool report, std::string& errmes) {
  // Without set and element knowledge the call falls back to put7r, and the coefficient name is
  // dropped along with the set information.
  if (!stknow) {
    put7r(unitnr, header, arr, dimarr, stposarray, hmtowritearray, lname, report, errmes);
    return;
  }
  indexer* index = seven_dim_index(dimarr, stposarray, hmtowritearray);
  data_args data;
  data.rdat = arr;
  set_header_data_obj(unitnr, header, "r", data, index);
  const str data_name("DATA");
  str subhead;
  set_header_sname_via_hname(unitnr, header, csname, subhead);
  add_header_friend(unitnr, header, data_name, subhead);
  if (writse) {
    // na counts the arguments, at most 7, and nd the entries of the element lists. They are
    // separate bounds because a coefficient need not have as many element entries as arguments.
    const auto na = static_cast<std::size_t>(std::clamp(acdim, 0, 7));
    const auto nd = static_cast<std::size_t>(std::max(ddset, 0));
    // Checked before the loops below, which index the caller's spans directly.
    if (stname.size() < na || stelst.size() < na || elno.size() < nd || elad.size() < nd) {
      put_stop("PUT7RE", "E-Too few set entries");
    }
    setel_args s;
    for (std::size_t i = 0; i < na; ++i) {
      s.setnames.push_back(stname[i]);
      s.argstatus.push_back(stelst[i]);
      s.arraydims.push_back(dimarr[i]);
    }
    for (std::size_t i = 0; i < nd; ++i) {
      s.elemaddr.push_back(elad[i]);
      s.elementnums.push_back(elno[i]);
    }
    // The names are one block of mmel fields of stellen characters each. For 3 names of 12 the
    // block has 36 characters: a text of 30 gets 6 blanks added and a longer one is cut. Negative
    // values count as 0.
    const auto pool = static_cast<std::size_t>(std::max(mmel, 0)) * static_cast<std::size_t>(std::max(stellen, 0));
    s.elements = std::string(stel.substr(0, std::min(pool, stel.size())));
    s.elements.resize(pool, ' ');
    s.lenelements = stellen;
    set_header_setel_info_via_hname(unitnr, header, s, subhead);
    add_header_friend(unitnr, header, data_name, subhead);
  }
  // The long name is added for this header whether or not set information was wanted, and must be
  // in place before the write.
  set_header_lname_via_hname(unitnr, header, lname, subhead);
  add_header_friend(unitnr, header, data_name, subhead);
  write_header_to_file(unitnr, header);
  indexer_release(index);
  report7(report, header, hmtowritearray, errmes);
}

}  // namespace hv
