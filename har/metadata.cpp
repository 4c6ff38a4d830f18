// Compiling a header's metadata from its sub-headers, the basic and the set
// and element records for callers, and their helpers.
//
// Arguments that repeat a set name are each compiled from their own
// sub-header (an element argument has its own "ElementInd" sub-header even
// when an earlier argument names the same set); an argument whose set and
// status are an earlier one's, with the same element names, shares that
// argument's names in the pool rather than adding them again.
// `translate_header_info` fills the element names of element arguments
// from the pool.
#include "har/metadata.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "core/max_int.h"
#include "core/numtext.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/build_header.h"
#include "har/header_index.h"
#include "har/header_info.h"
#include "har/subheaders.h"

namespace hv {

// Turns the sub-headers of a header into one metadata record and that record into the fixed-width
// structures callers use. compile_har_meta_data follows the friends of the chosen sub-header; its
// "SetElStruc" friend leads to compile_arguments, which gives each argument a status ('k' set, 'u'
// integer set, 'e' element) and a start in the shared name pool. translate_header_info runs this,
// copies the result out and destroys the record. Indexes and sub-headers are obtained as pointers
// and released after use, and faults found here end the run through meta_stop.
tphasetandeltinfo::tphasetandeltinfo() {
  setnames.fill(std::string(40, ' '));
  argeltnames.fill(std::string(40, ' '));
  argstatus.fill(' ');
}

namespace {

// The abort keeps the noreturn promise should error_stop come back; callers rely on it, as they go
// on without a return after a failed check.
[[noreturn]] void meta_stop(std::string_view routine, std::string_view msg) {
  error_stop(routine, msg, prog_err_id);
  std::abort();
}

// The strings of a sub-header's string data, in walk order (fixed-length
// strings without their trailing blanks).
std::vector<std::string> string_data(header_info* h) {
  std::vector<std::string> out;
  if (h == nullptr) return out;
  data_container& c = h->in_data;
  if (c.thisdata == 's') {
    const array_view<str>& v = c.str_dat;
    if (c.index != nullptr) {
      // Restarted before the walk so that it begins at the first element, and again after it so
      // that the next user does not find the indexer at its end.
      indexer_restart(c.index);
      for_each_run(*c.index, [&](std::int64_t first, std::int64_t n) {
        for (std::int64_t k = 0; k < n; ++k) {
          // An element outside the array is skipped, so the result can be shorter than the index
          // says; compile_arguments then sees a differing set size.
          if (v.covers(first + k, 1)) out.emplace_back(v(first + k).chars());
        }
      });
      indexer_restart(c.index);
    } else {
      for (std::int64_t k = 1; k <= v.extent; ++k) out.emplace_back(v(k).chars());
    }
  } else if (c.thisdata == 'c') {
    const array_view<char>& v = c.c_dat;
    if (c.index != nullptr) {
      // Dimension 1 of a character index runs over the characters of one string, so its size is
      // the string length.
      const std::int64_t clen = c.index->ndim >= 1 ? c.index->sub(1).dim_size : 0;
      indexer_restart(c.index);
      for_each_string(*c.index, [&](std::int64_t first) {
        std::string s;
        // Unlike the branch for 's', a string outside the array still adds an empty entry, which
        // keeps the number of strings and the positions of later ones.
        if (v.covers(first, clen)) {
          for (std::int64_t k = 0; k < clen; ++k) s.push_back(v(first + k));
        }
        out.emplace_back(tf_trim(s));
      });
      indexer_restart(c.index);
    } else if (c.c_len > 0) {
      // Takes whole strings and leaves a shorter rest: with length 12 and 30 characters the
      // strings start at 1 and 13, and 25 is refused because 36 exceeds 30.
      for (std::int64_t first = 1; first + c.c_len - 1 <= v.extent; first += c.c_len) {
        std::string s;
        for (std::int64_t k = 0; k < c.c_len; ++k) s.push_back(v(first + k));
        out.emplace_back(tf_trim(s));
      }
    }
  }
  return out;
}

std::string first_string(header_info* h) {
  const std::vector<std::string> v = string_data(h);
  return v.empty() ? std::string() : v.front();
}

// Element 1 of a sub-header's integer data (0 when it holds none).
std::int64_t first_integer(header_info* h) {
  if (h == nullptr) return 0;
  const data_container& c = h->in_data;
  // With an index the data may start anywhere in the array, so its initial offset is used; without
  // one the data starts at position 1.
  const std::int64_t p = c.index != nullptr ? c.index->initial_offset : 1;
  if (c.thisdata == 'i' && c.i_dat.covers(p, 1)) return c.i_dat(p);
  if (c.thisdata == 'q' && c.q_dat.covers(p, 1)) return c.q_dat(p);
  return 0;
}

// Gives null when the name is not in the dictionary. Callers here release the result after use,
// whether it is null or not.
header_info* sub_of(header_index* hindex, const str& name) {
  header_info* h = nullptr;
  dict_str_header_info_get(hindex->hinfo_dict, name, h);
  return h;
}

// The pool position of the names of an earlier argument of the same set
// and status whose names are `names` (a set repeated with the same status,
// or the same element of it again), so that they are not pooled twice; 0
// when there is none.
std::int32_t in_pool_for_earlier(const har_meta_type& meta, std::size_t i, char status,
                                 const std::vector<std::string>& names) {
  // Relies on setnames[i] being set already. An earlier argument matches if the names from its
  // start position on equal `names` one by one; an empty list matches as soon as that start is 1
  // or more.
  for (std::size_t j = 0; j < i; ++j) {
    if (meta.argstatus[j] != status || (*meta.setnames)[j].view() != (*meta.setnames)[i].view()) continue;
    const std::int32_t first = meta.startinstel[j];
    bool same = first >= 1;
    for (std::size_t k = 0; same && k < names.size(); ++k) {
      const std::int32_t at = first + static_cast<std::int32_t>(k);
      // The bound comes first, so a comparison that would run past the end of the pool fails
      // instead of reading there.
      same = at <= list_str_size(meta.stel) && list_str_get(meta.stel, at).view() == names[k];
    }
    if (same) return first;
  }
  return 0;
}

void compile_arguments(header_index* hindex, const std::vector<std::string>& s, har_meta_type& meta) {
  // The strings come in pairs, a set name and the name of the sub-header that describes the
  // argument, so 6 strings mean 3 arguments.
  const std::size_t n = s.size() / 2;
  if (n > static_cast<std::size_t>(kMaxCoeffArgs)) meta_stop("compile_SE_info", "More than 15 arguments");
  meta.setnames.emplace(n);
  meta.argstatus.assign(n, ' ');
  meta.argpos.assign(n, 0);
  meta.startinstel.assign(n, 0);
  meta.maxsetlen = 0;
  meta.maxellen = 0;
  const std::vector<std::int64_t> dims = meta.dims ? *meta.dims : std::vector<std::int64_t>{};
  // An argument beyond the stored dimensions counts as size 1, which lets an element argument pass
  // its check below and a set of one element pass as well.
  auto dim = [&](std::size_t i) { return i < dims.size() ? dims[i] : 1; };
  for (std::size_t i = 0; i < n; ++i) {
    (*meta.setnames)[i] = str(s[2 * i]);
    meta.maxsetlen = std::max(meta.maxsetlen, static_cast<std::int32_t>(s[2 * i].size()));
    header_info* a = sub_of(hindex, str(s[2 * i + 1]));
    const std::string_view role = a != nullptr ? a->role.view() : std::string_view();
    if (role == "ElementSet") {
      meta.argstatus[i] = 'k';
      meta.argpos[i] = 0;
      const std::vector<std::string> names = string_data(a);
      // The sub-header is released before the stop since nothing after meta_stop runs.
      if (static_cast<std::int64_t>(names.size()) != dim(i)) {
        header_info_release(a);
        meta_stop("compile_SE_info", "Dim does not match set size");
      }
      const std::int32_t earlier = in_pool_for_earlier(meta, i, 'k', names);
      // New names start right after the pool's current end: with 3 names pooled, a set of 2 gets
      // start 4 and fills positions 4 and 5. The start must be taken before the names are
      // appended.
      meta.startinstel[i] = earlier > 0 ? earlier : list_str_size(meta.stel) + 1;
      if (earlier == 0) {
        for (const std::string& e : names) {
          list_str_append(meta.stel, str(e));
          // Updated just for names being added; shared names were counted when they entered the
          // pool.
          meta.maxellen = std::max(meta.maxellen, static_cast<std::int32_t>(e.size()));
        }
      }
    } else if (role == "IntegerSet") {
      meta.argstatus[i] = 'u';
      meta.argpos[i] = 0;
      // An integer set has no names in the pool, and start 0 marks that; in_pool_for_earlier
      // accepts starts from 1.
      meta.startinstel[i] = 0;
    } else if (role == "ElementInd") {
      meta.argstatus[i] = 'e';
      if (dim(i) != 1) {
        header_info_release(a);
        meta_stop("compile_SE_info", "Element Index with dim /= 1");
      }
      const std::string e = first_string(a);
      // The status is part of the match, so an element does not reuse a position inside the names
      // pooled for a whole set, even if the name occurs there.
      const std::int32_t earlier = in_pool_for_earlier(meta, i, 'e', {e});
      meta.startinstel[i] = earlier > 0 ? earlier : list_str_size(meta.stel) + 1;
      if (earlier == 0) {
        list_str_append(meta.stel, str(e));
        meta.maxellen = std::max(meta.maxellen, static_cast<std::int32_t>(e.size()));
      }
      header_info* addr = nullptr;
      str addr_name;
      // The element's position in its set is held by a friend of the argument's own sub-header,
      // not by that sub-header, and is required.
      get_header_friend_by_role(hindex, a->friends_list, "ElAddress", addr, addr_name);
      if (addr == nullptr) {
        header_info_release(a);
        meta_stop("compile_SE_info", "Element without address");
      }
      meta.argpos[i] = static_cast<std::int32_t>(first_integer(addr));
      header_info_release(addr);
    } else {
      // Also reached when the sub-header was not found, since its role is then empty.
      header_info_release(a);
      meta_stop("compile_SE_info", "Argument sub-header of unknown role");
    }
    header_info_release(a);
  }
}

}  // namespace

// Looks at the "DATA" sub-header and reads its size before releasing it, as the value lives in
// that record.
std::int64_t header_data_bytes(std::int32_t unitnr, const str& header) {
  header_info* hinfo = nullptr;
  get_subheader_info(unitnr, header, hinfo, str("DATA"));
  const std::int64_t bytes = hinfo->data_bytes;
  header_info_release(hinfo);
  return bytes;
}

void get_header_info(std::int32_t unitnr, const str& header, const std::optional<str>& subheader,
                     std::string* lname, std::optional<std::vector<std::int32_t>>* dims, std::int32_t* c_len,
                     char* data_type, std::string* dtype, std::int32_t* version) {
  // The caller must pass an empty optional; afterwards it holds a value even if the sub-header has
  // no dimensions, namely an empty list.
  if (dims != nullptr && dims->has_value()) meta_stop("get_header_info", "Dims already allocated");
  header_index* hindex = nullptr;
  get_header_index(unitnr, header, hindex, false);
  header_info* hinfo = nullptr;
  get_subheader_info(unitnr, header, hinfo, subheader ? *subheader : str("DATA"));
  if (dtype != nullptr) tf_assign(*dtype, hinfo->onfile_dtype);
  if (data_type != nullptr) *data_type = hinfo->data_type;
  if (dims != nullptr) {
    const std::vector<std::int64_t> d = hinfo->onfile_dim ? *hinfo->onfile_dim : std::vector<std::int64_t>{};
    std::vector<std::int32_t> out(d.size());
    for (std::size_t k = 0; k < d.size(); ++k) {
      // Checked before the cast, so a dimension of 3000000000 stops the run instead of being cut
      // to a wrong 4-byte value.
      if (d[k] > std::numeric_limits<std::int32_t>::max()) {
        meta_stop("get_header_info", "Dimension too large for a 4-byte integer");
      }
      out[k] = static_cast<std::int32_t>(d[k]);
    }
    *dims = std::move(out);
  }
  if (c_len != nullptr) *c_len = hinfo->onfile_clen;
  if (lname != nullptr) {
    // Cleared first so that a header without a long name does not leave the caller's old text; if
    // several friends have the role, the last one wins.
    tf_assign(*lname, "");
    const std::int32_t n = list_str_size(hinfo->friends_list);
    for (std::int32_t i = 1; i <= n; ++i) {
      header_info* f = sub_of(hindex, list_str_get(hinfo->friends_list, i));
      if (f != nullptr && f->role.view() == "LongName") tf_assign(*lname, first_string(f));
      header_info_release(f);
    }
  }
  if (version != nullptr) *version = hindex->headerversion;
  header_info_release(hinfo);
  header_index_release(hindex);
}

void compile_har_meta_data(std::int32_t unitnr, const str& header, const str& subheader, har_meta_type& meta) {
  // A size of 0 or more means the name pool exists, so even an empty pool marks the record as
  // used. destroy_meta resets these three members.
  if (meta.dims || meta.setnames || list_str_size(meta.stel) >= 0) {
    meta_stop("compile_meta", "Metadata record already in use");
  }
  header_index* hindex = nullptr;
  get_header_index(unitnr, header, hindex, false);
  // Tested up front because the pointer from sub_of is used below without a null check.
  if (!dict_str_header_info_haskey(hindex->hinfo_dict, subheader)) {
    header_index_release(hindex);
    meta_stop("compile_meta", "Subheader does not exist");
  }
  header_info* hinfo = sub_of(hindex, subheader);
  meta.headerversion = hindex->headerversion;
  meta.headername = header;
  meta.data_type = hinfo->data_type;
  meta.dtype = tf_fit(hinfo->onfile_dtype, 2);
  meta.storage = tf_fit(hinfo->onfile_storage, 4);
  meta.max_str_len_data = hinfo->onfile_clen;
  meta.dims = hinfo->onfile_dim ? *hinfo->onfile_dim : std::vector<std::int64_t>{};
  meta.longname = str("");
  meta.symname = str("");
  meta.maxsetlen = 0;
  meta.maxellen = 0;
  // The pool and the dimensions must be in place before the loop, because compile_arguments
  // appends to the one and checks set sizes against the other.
  meta.stel = create_list_str(70, str("Stel"));
  const std::int32_t n = list_str_size(hinfo->friends_list);
  for (std::int32_t i = 1; i <= n; ++i) {
    header_info* f = sub_of(hindex, list_str_get(hinfo->friends_list, i));
    if (f != nullptr) {
      const std::string_view role = f->role.view();
      if (role == "LongName") {
        meta.longname = str(first_string(f));
      } else if (role == "SymName") {
        meta.symname = str(first_string(f));
      } else if (role == "SetElStruc") {
        // Without such a friend meta.setnames stays empty, which meta_to_basic and
        // translate_header_info take to mean that sets and elements are unknown.
        compile_arguments(hindex, string_data(f), meta);
      }
    }
    header_info_release(f);
  }
  header_info_release(hinfo);
  header_index_release(hindex);
}

void meta_to_basic(const har_meta_type& meta, tphabasicinfo& b) {
  b.header = tf_fit(meta.headername.view(), 40);
  if (meta.headerversion == 1) {
    b.datatype = tf_fit(meta.dtype, 2);
  } else {
    // For later versions the type is the data letter plus 'e' with known sets or 'l' without: 'r'
    // gives "re" or "rl". Version 1 keeps the type found on the file.
    b.datatype = std::string(1, meta.data_type) + (meta.setnames ? 'e' : 'l');
  }
  b.stmeth = tf_fit(meta.storage, 4);
  // Unused dimensions are 1, not 0, so that the product below stays right: dimensions 3 and 4 give
  // 12 over the whole array.
  b.sizearrayi8.fill(1);
  const std::vector<std::int64_t> dims = meta.dims ? *meta.dims : std::vector<std::int64_t>{};
  for (std::size_t k = 0; k < dims.size() && k < b.sizearrayi8.size(); ++k) b.sizearrayi8[k] = dims[k];
  b.numdims = static_cast<std::int32_t>(dims.size());
  // With known sets the number of arguments replaces the number of stored dimensions, so the two
  // may differ; the extra sizes are then the 1s filled in above.
  if (meta.setnames) b.numdims = static_cast<std::int32_t>(meta.setnames->size());
  b.totalarraysizei8 = 1;
  for (const std::int64_t v : b.sizearrayi8) b.totalarraysizei8 *= v;
  b.longname = tf_fit(meta.longname.view(), 1024);
  b.stringlength = meta.max_str_len_data;
  b.haversioninteger = meta.headerversion;
  b.knownumsetandelt = meta.setnames.has_value();
  b.maxlenseteltname = meta.maxellen;
  // The size is negative while no pool exists, so it is raised to 0 for callers.
  b.numseteltherei8 = std::max<std::int32_t>(0, list_str_size(meta.stel));
}

void destroy_meta(har_meta_type& meta) {
  meta.dims.reset();
  meta.setnames.reset();
  meta.argstatus.clear();
  meta.argpos.clear();
  meta.startinstel.clear();
  list_str_destroy(meta.stel);
}

void translate_header_info(std::int32_t unitnr, const str& header, const std::optional<str>& subheader,
                           tphabasicinfo* basicinfo, tphasetandeltinfo* setelinfo) {
  har_meta_type meta;
  compile_har_meta_data(unitnr, header, subheader ? *subheader : str("DATA"), meta);
  if (basicinfo != nullptr) meta_to_basic(meta, *basicinfo);
  if (setelinfo != nullptr) {
    tphasetandeltinfo& s = *setelinfo;
    std::string errmes(70, ' ');
    // Must come before any field is filled, as it would wipe them; a header without a symbol name
    // keeps the blank csname set here.
    inithasetandeltinfo(s, errmes);
    if (meta.symname.length() > 0) s.csname = tf_fit(meta.symname.view(), 40);
    s.coeffdimknown = s.setinfoknown = false;
    const std::int32_t npool = std::max<std::int32_t>(0, list_str_size(meta.stel));
    if (meta.setnames) {
      s.coeffdimknown = s.setinfoknown = true;
      s.coeffdim = static_cast<std::int32_t>(meta.setnames->size());
      // Counts element arguments, because argeltnames is packed: for statuses k, e, u, e the names
      // go to slots 0 and 1, not 1 and 3. workoutcoeffplusargsasstring reads them with the same
      // count.
      std::int32_t ne = 0;
      for (std::size_t i = 0; i < meta.setnames->size(); ++i) {
        s.setnames[i] = tf_fit((*meta.setnames)[i].view(), 40);
        s.argstatus[i] = meta.argstatus[i];
        s.argelno[i] = meta.argpos[i];
        s.argelad[i] = meta.startinstel[i];
        if (meta.argstatus[i] == 'e') {
          const std::int32_t k = meta.startinstel[i];
          if (k >= 1 && k <= npool) s.argeltnames[static_cast<std::size_t>(ne)] = tf_fit(list_str_get(meta.stel, k).view(), 40);
          // Advanced even if no name was stored, so that later names keep their slots.
          ++ne;
        }
      }
    }
    s.numstringsinstel = npool;
    s.lenstringsinstel = meta.maxellen;
    // The names are laid end to end in slots as wide as the longest: 3 names with a longest of 5
    // take 15 characters and start at offsets 0, 5 and 10.
    s.totalsizestel = s.numstringsinstel * s.lenstringsinstel;
    s.stel = std::string(static_cast<std::size_t>(s.totalsizestel), ' ');
    for (std::int32_t k = 1; k <= npool; ++k) {
      const std::string name = list_str_get(meta.stel, k).chars();
      // Overwrites at most one slot, so the total length does not change and short names keep the
      // blanks behind them.
      s.stel->replace(static_cast<std::size_t>(k - 1) * static_cast<std::size_t>(s.lenstringsinstel),
                      std::min(name.size(), static_cast<std::size_t>(s.lenstringsinstel)), name, 0,
                      std::min(name.size(), static_cast<std::size_t>(s.lenstringsinstel)));
    }
    // Comes last since it reads the symbol name, statuses, set names and element names filled
    // above; the output text is blanked to 128 characters by inithasetandeltinfo, and that length
    // limits the result.
    workoutcoeffplusargsasstring(s, s.coeffplusargsasstring, errmes);
  }
  destroy_meta(meta);
}

void copy_header_structure(const str& header, std::int32_t inunit, std::int32_t outunit) {
  header_index* hin = nullptr;
  get_header_index(inunit, header, hin, false);
  // Checked before the copy is made, so that just the input index has to be released when the run
  // stops.
  if (file_has_header(outunit, header)) {
    header_index_release(hin);
    meta_stop("copy_header", "Header already on out file");
  }
  header_index* hout = nullptr;
  header_index_copy(hin, hout);
  add_header_to_har_file(outunit, hout);
  header_index_release(hout);
  header_index_release(hin);
}

void read_unread_data(std::int32_t unitnr, const str& header) {
  header_index* h = nullptr;
  get_header_index(unitnr, header, h, false);
  std::vector<str> keys;
  // The names are collected first, so the loop walks a fixed list while store_data_from_file works
  // on the same header index.
  dict_str_header_info_keys(h->hinfo_dict, keys);
  for (const str& k : keys) {
    header_info* s = sub_of(h, k);
    // Not read yet: no data in memory, and data records on the file.
    const bool unread = s != nullptr && s->in_data.thisdata == ' ' && s->data_type != 'v' && s->data_pos > 0;
    // The answer is taken before this release, because the test reads fields of the sub-header.
    header_info_release(s);
    if (unread) store_data_from_file(unitnr, h, k);
  }
  header_index_release(h);
}

void convert_to_v3(std::int32_t unitnr, const str& header) {
  header_index* h = nullptr;
  get_header_index(unitnr, header, h, false);
  // Changes the version number in the index; no data is converted here.
  h->headerversion = 3;
  header_index_release(h);
}

// ---- hvbas1_procedures -----------------------------------------------------------

void inithasetandeltinfo(tphasetandeltinfo& t, std::string& /*errmes*/) {
  t.coeffdimknown = false;
  // Counts not known yet are -1, to tell them from a real 0.
  t.coeffdim = -1;
  t.csname = std::string(40, ' ');
  t.setinfoknown = false;
  t.setnames.fill(std::string(40, ' '));
  t.argstatus.fill(' ');
  t.argelad.fill(0);
  t.numsetargwitheltshere = -1;
  t.argelno.fill(0);
  t.numargwhichareelements = -1;
  t.argeltnames.fill(std::string(40, ' '));
  // The name buffer is kept, not cleared, and its size is recorded to match it.
  t.totalsizestel = t.stel ? static_cast<std::int64_t>(t.stel->size()) : 0;
  t.numstringsinstel = -1;
  t.lenstringsinstel = -1;
  t.coeffplusargsasstring = std::string(128, ' ');
}

void copyhasetandeltinfo(const tphasetandeltinfo& o, bool copystel, tphasetandeltinfo& n, std::string& /*errmes*/) {
  // The target's own buffer is moved aside because the assignment below would replace it with the
  // source's; it is put back whether or not the names are then copied.
  std::optional<std::string> keep = std::move(n.stel);
  n = o;
  n.stel = std::move(keep);
  n.totalsizestel = n.stel ? static_cast<std::int64_t>(n.stel->size()) : 0;
  if (copystel) {
    n.stel.reset();
    n.totalsizestel = 0;
    if (o.stel) {
      // The recorded total decides the length: a buffer of 10 with a total of 15 gains 5 blanks, a
      // longer one is cut, and a negative total counts as 0.
      const auto size = static_cast<std::size_t>(std::max<std::int64_t>(0, o.totalsizestel));
      n.stel = o.stel->substr(0, size);
      n.stel->resize(size, ' ');
      n.totalsizestel = static_cast<std::int64_t>(size);
    }
  }
}

// Builds text such as ABC(COM,"wheat":REG) within the length `out` already has. p is the last
// column in use: 3 after ABC, 4 after "(", 7 after COM, 8 after the comma, 19 after the element
// piece, and ")" goes to 20. Unknown sets give blanks, a coefficient without arguments just its
// name, and text that does not fit is cut.
void workoutcoeffplusargsasstring(const tphasetandeltinfo& t, std::string& out, std::string& /*errmes*/) {
  const std::size_t len = out.size();
  std::string r(len, ' ');
  out = r;
  if (!t.coeffdimknown || !t.setinfoknown) return;
  // 1-based writes into r; stop once p reaches the length.
  auto put = [&](std::size_t at, std::string_view piece) {
    for (std::size_t k = 0; k < piece.size() && at + k <= len; ++k) r[at + k - 1] = piece[k];
  };
  put(1, t.csname);
  // A blank name still takes one column, so "(" then goes to column 2.
  std::size_t p = std::max<std::size_t>(1, tf_len_trim(t.csname));
  std::int32_t ne = 0;
  bool stopped = false;
  for (std::int32_t i = 1; i <= t.coeffdim && !stopped; ++i) {
    const auto k = static_cast<std::size_t>(i - 1);
    if (i == 1) {
      put(p + 1, "(");
      p += 1;
      if (p >= len) break;
    }
    std::string piece;
    const char st = t.argstatus[k];
    if (st == 'k' || st == 'u') {
      piece = t.setnames[k];
    } else if (st == 'e') {
      const std::string_view nm = tf_trim(t.argeltnames[static_cast<std::size_t>(ne)]);
      ++ne;
      piece = "\"" + std::string(nm.empty() ? " " : nm) + "\":" + std::string(tf_trim(t.setnames[k]));
    } else {
      meta_stop("WorkOutCoeffPlusArgsAsString", std::string("E-Unexpected ArgStatus: ") + st);
    }
    if (piece.size() > 128) piece.resize(128);
    put(p + 1, piece);
    // The piece is written with its trailing blanks but p moves by the trimmed length, so the next
    // comma or bracket overwrites those blanks.
    p += std::max<std::size_t>(1, tf_len_trim(piece));
    if (p >= len) break;
    put(p + 1, i == t.coeffdim ? ")" : ",");
    p += 1;
    if (p >= len) stopped = true;
  }
  out = r;
}

namespace {

std::int64_t max_int(std::string_view routine) {
  std::string errmes(70, ' ');
  bool isint = false;
  const std::int32_t value = platform_max_int(isint, errmes);
  if (!isint) meta_stop(routine, "E-Expect integer from max int call");
  return value;
}

}  // namespace

bool hasizebiggerthani4(const tphabasicinfo& info, std::string& /*errmes*/) {
  const std::int64_t m = max_int("HASizeBiggerThanI4");
  for (std::int32_t k = 0; k < info.numdims && k < kMaxCoeffArgs; ++k) {
    if (info.sizearrayi8[static_cast<std::size_t>(k)] > m) return true;
  }
  // Needed besides the loop: 50000 by 50000 fits in each dimension, yet the product 2500000000
  // exceeds 2147483647. The loop in turn finds a large dimension whose product is small because
  // another one is 0.
  return info.totalarraysizei8 > m;
}

bool haeltsizebiggerthani4(const tphasetandeltinfo& info, std::string& /*errmes*/) {
  return info.totalsizestel > max_int("HAEltSizeBiggerThanI4");
}

void dumphaseteltinfo(std::string_view startmessage, const tphasetandeltinfo& t, std::string& errmes) {
  auto q = [](std::string_view v) { return "\"" + std::string(tf_trim(v)) + "\""; };
  hv_to_out('t', 0, "\\\\n ", std::string(tf_trim(startmessage)), ":");
  hv_to_out('t', 0, "ThisHASetAndEltInfo%CoeffDimKnown", str_from_bool(t.coeffdimknown));
  // If the number of arguments is unknown, every slot is listed; a known number is held to the
  // size of the arrays.
  const std::int32_t n = t.coeffdimknown ? std::min(t.coeffdim, kMaxCoeffArgs) : kMaxCoeffArgs;
  for (std::int32_t i = 1; i <= n; ++i) {
    const auto k = static_cast<std::size_t>(i - 1);
    const str si = str_from_int(i);
    hv_to_out('t', 0, "SetNames(", si, ")=", q(t.setnames[k]));
    hv_to_out('t', 0, "ArgStatus(", si, ")=", q(std::string(1, t.argstatus[k])));
    hv_to_out('t', 0, "ArgElNo(", si, ")=", str_from_int8(t.argelno[k]));
    hv_to_out('t', 0, "ArgELAD(", si, ")=", str_from_int8(t.argelad[k]), " [I4]");
    // Shows slot i of the packed element names, thus the i-th element argument's name and not
    // necessarily that of argument i.
    hv_to_out('t', 0, "ArgEltNames(", si, ")=", q(t.argeltnames[k]));
  }
  dumphaseteltinfostel(t.numstringsinstel, t.lenstringsinstel, t.stel ? *t.stel : std::string(), errmes);
  hv_to_out('t', 0, "End of: ", std::string(startmessage), "\\\\n");
}

void dumphaseteltinfostel(std::int64_t numstrings, std::int32_t lenstrings, const std::string& stel,
                          std::string& /*errmes*/) {
  for (std::int64_t k = 1; k <= numstrings; ++k) {
    // A negative width counts as 0, and a slot beyond the end of the text prints as an empty name,
    // so a missing buffer can be dumped too.
    const std::size_t at = static_cast<std::size_t>(k - 1) * static_cast<std::size_t>(std::max(0, lenstrings));
    const std::string slot = at < stel.size() ? stel.substr(at, static_cast<std::size_t>(std::max(0, lenstrings))) : "";
    hv_to_out('t', 0, "STEL(", str_from_int8(k), ")=", "\"" + std::string(tf_trim(slot)) + "\"");
  }
}

}  // namespace hv
