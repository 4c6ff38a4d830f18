// Building headers and sub-headers in the unit's index.
#include "har/build_header.h"

#include <cstdlib>

#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/format.h"
#include "har/header_index.h"
#include "har/record_checks.h"
#include "har/record_in.h"
#include "har/subheaders.h"
#include "har/typed_reader.h"

namespace hv {

namespace {

// The abort after error_stop keeps the noreturn promise, so callers need no return path after a
// call to this.
[[noreturn]] void stop(std::string_view routine, std::string_view message) {
  error_stop(routine, message, prog_err_id);
  std::abort();
}

str trimmed(std::string_view s) { return str(std::string(tf_trim(s))); }

// An empty dimension list gives 1, so a header without dimensions counts as one value; {3, 4}
// gives 12.
std::int64_t product(const std::vector<std::int64_t>& v) {
  std::int64_t n = 1;
  for (const std::int64_t x : v) n *= x;
  return n;
}

// Attaches owned strings as the sub-header's data ('c' on file, 's' in memory).
void attach_strings(header_info* h, const std::shared_ptr<std::vector<str>>& s, const std::vector<std::int64_t>& dd) {
  // The vector is passed on by its shared pointer. set_header_setel_info_via_hindex fills in its
  // pairs after this call and never attaches them again, so it relies on the sub-header holding
  // this same vector.
  set_header_data(h, true, owned_args(s), true, &dd);
}

// A new generic sub-header holding strings with a role.
str new_string_subheader(header_index* hindex, std::string_view role, const std::shared_ptr<std::vector<str>>& s,
                         const std::vector<std::int64_t>& dd) {
  // The local reference is dropped at the end and the returned name is the handle from then on; a
  // caller that needs the object again looks it up with sub_of.
  header_info* h = nullptr;
  str name;
  add_generic_subheader(hindex, h, name);
  set_header_info(h, "c", role);
  attach_strings(h, s, dd);
  header_info_release(h);
  return name;
}

// A sub-header of the header by name (a new reference), or nullptr.
header_info* sub_of(header_index* hindex, const str& name) {
  header_info* h = nullptr;
  dict_str_header_info_get(hindex->hinfo_dict, name, h);
  return h;
}

// A missing sub-header gives an empty role, which simply fails the comparisons made by the
// callers. The text is copied out before the reference is released.
std::string role_of(header_index* hindex, const str& name) {
  header_info* h = sub_of(hindex, name);
  std::string r = h != nullptr ? h->role.chars() : std::string();
  header_info_release(h);
  return r;
}

// The strings of a structure sub-header (" BASD" when it holds none).
std::vector<str> structure_strings(header_index* hindex, const str& name) {
  header_info* h = sub_of(hindex, name);
  // A name that is not in the dictionary ends here as well, so callers may use the result without
  // testing for a missing sub-header.
  if (h == nullptr || h->in_data.thisdata != 's') stop("generate_set_match", " BASD");
  std::vector<str> out;
  const auto& v = h->in_data.str_dat;
  // str_dat counts from 1 and the result from 0: str_dat(1) and str_dat(2) become pairs[0] and
  // pairs[1], a set name and the sub-header that describes it.
  for (std::int64_t k = 1; k <= v.extent; ++k) out.push_back(v(k));
  header_info_release(h);
  return out;
}

// Returns a copy of the names, so a caller can delete from sestructs inside its loop and still use
// the name it is looking at. The list itself counts from 1.
std::vector<str> structures(header_index* hindex) {
  std::vector<str> out;
  for (std::int32_t i = 1; i <= list_str_size(hindex->sestructs); ++i) out.push_back(list_str_get(hindex->sestructs, i));
  return out;
}

// The long-name and coefficient-name rules: the text kept whole (without
// trailing blanks) under WriteHAV3 "always", else cut to `limit`.
str name_text(std::string_view text, std::size_t limit, header_index* hindex) {
  std::string t;
  if (hvbas1().writehav3char == 'a') {
    t = std::string(tf_trim(text));
  } else {
    t = std::string(text.substr(0, std::min(limit, text.size())));
  }
  // Only text kept whole can be longer than the limit. With a limit of 12, a 15-character name
  // raises the version under 'a'; otherwise it has been cut to 12 and the version stays as it was.
  if (t.size() > limit) hindex->headerversion = 3;
  return str(t);
}

// Shared by the long name and the coefficient name, which differ in limit and role. Each call adds
// another sub-header without looking for one that already has the role, and its name goes back
// through subhead.
void set_name_subheader(header_index* hindex, std::string_view text, std::size_t limit, std::string_view role,
                        std::string_view routine, str& subhead) {
  subhead = str("");
  if (hindex == nullptr) stop(routine, "hindex not associated");
  header_info* h = nullptr;
  add_generic_subheader(hindex, h, subhead);
  set_header_info(h, "c", role);
  auto s = make_owned<str>(1);
  (*s)[0] = name_text(text, limit, hindex);
  attach_strings(h, s, {1});
  header_info_release(h);
}

}  // namespace

void register_header_data_obj(std::int32_t unitnr, const str& header, const data_args& data, indexer* index,
                              const std::vector<std::int64_t>* data_dim, std::optional<str> subheader) {
  header_info* h = nullptr;
  // Without a sub-header name the lookup gets nullopt and falls back to its default. A given name
  // is trimmed first, so blanks at its end do not matter.
  get_subheader_info(unitnr, header, h, subheader ? std::optional<str>(trimmed(subheader->view())) : std::nullopt);
  // In the calls of this file the second argument is false where a read will fill the array and
  // true where the values are supplied. The fourth is true for arrays made here and false for the
  // caller's array, which must therefore still exist when the read takes place.
  set_header_data(h, false, data, false, data_dim, index);
  header_info_release(h);
}

void set_header_data_obj(std::int32_t unitnr, const str& header, std::string_view data_type, const data_args& data,
                         indexer* index, const std::vector<std::int64_t>* data_dim,
                         std::optional<std::string_view> role) {
  header_index* hindex = nullptr;
  // The final true lets the header be created; the setters that take a header name pass false and
  // expect it to exist. From here on headerversion is only ever raised to 3, so the order of the
  // tests below does not matter.
  get_header_index(unitnr, header, hindex, true);
  // An empty type becomes a blank because front() on an empty view is undefined.
  const char dt = data_type.empty() ? ' ' : data_type.front();
  if (hvbas1().writehav3char == 'a') hindex->headerversion = 3;
  if (dt == 'd' || dt == 'l' || dt == 'q') hindex->headerversion = 3;
  const str name = trimmed(header.view());
  // The name sub-header is made once; if "HNAM" is already there it is left as it is. Unlike the
  // generic sub-headers it goes into the dictionary under a fixed key.
  if (!dict_str_header_info_haskey(hindex->hinfo_dict, str("HNAM"))) {
    // A name of four characters such as "ABCD" leaves the version alone, while "ABCDE" raises it.
    if (name.length() > 4) hindex->headerversion = 3;
    header_info* hn = nullptr;
    set_header_info(hn, "c", "HeaderName");
    auto s = make_owned<str>(1);
    (*s)[0] = name;
    attach_strings(hn, s, {1});
    dict_str_header_info_set(hindex->hinfo_dict, str("HNAM"), hn);
    header_info_release(hn);
  }
  // A header holds one "DATA" entry, so a second call for the same header stops here instead of
  // replacing the first array.
  if (dict_str_header_info_haskey(hindex->hinfo_dict, str("DATA"))) {
    header_index_release(hindex);
    error_stop("set_header_data", " DATA already present at Header \"" + name.chars() + "\"", prog_err_id);
    std::abort();
  }
  header_info* h = nullptr;
  // The role is cut to 10 characters, the width replicate_header_from_file reads back:
  // "CoefficientX" becomes "Coefficien".
  std::string r = role ? std::string(role->substr(0, std::min<std::size_t>(10, role->size()))) : std::string("DATA");
  set_header_info(h, std::string(1, dt), r);
  set_header_data(h, true, data, false, data_dim, index);
  // The dimensions are taken from the sub-header and not from data_dim, which may be null.
  const std::vector<std::int64_t> dd = h->in_data.data_dim ? *h->in_data.data_dim : std::vector<std::int64_t>{};
  const auto nd = dd.size();
  // Strings raise the version from 2 dimensions, 'i' from 3 and 'r' from 8. A 7-dimensional 'r'
  // array or a 2-dimensional 'i' array does not raise it by its shape alone.
  if (((dt == 'c' || dt == 's') && nd >= 2) || (dt == 'i' && nd >= 3) || (dt == 'r' && nd >= 8)) {
    hindex->headerversion = 3;
  }
  // Counts and positions of a version-1 header are 4-byte integers.
  if (product(dd) > har::kMaxInt4) hindex->headerversion = 3;
  dict_str_header_info_set(hindex->hinfo_dict, str("DATA"), h);
  header_info_release(h);
  header_index_release(hindex);
}

void set_header_lname_via_hindex(header_index* hindex, std::string_view lname, str& subhead) {
  set_name_subheader(hindex, lname, har::kLongNameLength, "LongName", "set_header_lname_via_hindex", subhead);
}

void set_header_lname_via_hname(std::int32_t unitnr, const str& header, std::string_view lname, str& subhead) {
  header_index* h = nullptr;
  // With false the header is not created. If h stays null, set_name_subheader stops with a
  // message.
  get_header_index(unitnr, header, h, false);
  set_header_lname_via_hindex(h, lname, subhead);
  header_index_release(h);
}

void set_header_sname_via_hindex(header_index* hindex, std::string_view sname, str& subhead) {
  set_name_subheader(hindex, sname, har::kCoefficientNameLength, "SymName", "set_header_sname_via_hindex", subhead);
}

void set_header_sname_via_hname(std::int32_t unitnr, const str& header, std::string_view sname, str& subhead) {
  header_index* h = nullptr;
  get_header_index(unitnr, header, h, false);
  set_header_sname_via_hindex(h, sname, subhead);
  header_index_release(h);
}

namespace {

// The sub-header describing set `s` with role `role` (found among the
// header's structures or made), as the set match of the building rules.
str generate_set_match(header_index* hindex, std::string_view role, const str& s, const std::vector<str>* elements) {
  // Structures are searched in list order and the first usable sub-header for the set wins, so
  // coefficients over the same set share one description. Only when none is found is a new
  // sub-header made.
  str found;
  for (const str& t : structures(hindex)) {
    const std::vector<str> pairs = structure_strings(hindex, t);
    bool next_structure = false;
    for (std::size_t i = 0; i + 1 < pairs.size() && !next_structure; i += 2) {
      if (!equals(pairs[i], s)) continue;
      // "NONE" marks an argument not yet resolved, as in the structure now being built. For
      // arguments REG, REG the first meets its own "NONE" and moves on to the next structure; the
      // second finds the sub-header just given to the first.
      if (equals_str_char(pairs[i + 1], "NONE")) {
        next_structure = true;
        continue;
      }
      // An "ElementInd" entry describes a single element, not the set, so the search goes on
      // within the same structure.
      if (role_of(hindex, pairs[i + 1]) == "ElementInd") continue;
      found = pairs[i + 1];
      break;
    }
    if (found.is_set()) break;
  }
  if (found.is_set()) {
    const std::string matched = role_of(hindex, found);
    // A different role is only reported; the sub-header found is still returned. A set asked for
    // as "IntegerSet" but stored as "ElementSet" thus keeps its element names.
    if (matched != role) {
      hv_to_out('t', 0, " Set '", s, "' on File was defined multiple times but elements status is inconsistent");
      hv_to_out('t', 0, " Program will continue but you might want to investigate Header '", hindex->header_name,
                "'.");
    }
    if (role == "ElementSet" && matched == "ElementSet" && elements != nullptr) {
      const std::vector<str> have = structure_strings(hindex, found);
      // The stored set may be longer than the given one: three given names match five stored ones
      // if the first three agree in order. Fewer stored names, or a different one, stop the
      // program.
      if (have.size() < elements->size()) stop("generate_set_match", "Elements in set do not match");
      for (std::size_t j = 0; j < elements->size(); ++j) {
        if (!equals((*elements)[j], have[j])) stop("generate_set_match", "Elements in set do not match");
      }
    }
    return found;
  }
  // For this role elements must not be null. The names are copied into a vector of their own
  // because the caller's list is local to its loop.
  if (role == "ElementSet") {
    auto e = std::make_shared<std::vector<str>>(*elements);
    return new_string_subheader(hindex, "ElementSet", e, {static_cast<std::int64_t>(elements->size())});
  }
  header_info* h = nullptr;
  str name;
  add_generic_subheader(hindex, h, name);
  set_header_info(h, "v", "IntegerSet");
  // A set without element names has nothing to store: type 'v', no array and a single dimension of
  // 0. store_data_from_file likewise allocates nothing for 'v'.
  const std::vector<std::int64_t> zero{0};
  set_header_data(h, true, data_args{}, std::nullopt, &zero);
  header_info_release(h);
  return name;
}

// An element argument of a set some argument before it uses without
// element names is refused.
void check_element_of_integer_set(header_index* hindex, const str& s) {
  for (const str& t : structures(hindex)) {
    const std::vector<str> pairs = structure_strings(hindex, t);
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
      // Pairs are filled in argument order, so in the structure being built the first "NONE" is
      // the current argument or an earlier limit of what is known. For REG as 'u' and then REG as
      // 'e', the second argument finds the "IntegerSet" of the first and stops.
      if (equals_str_char(pairs[i + 1], "NONE")) break;
      if (equals(pairs[i], s) && role_of(hindex, pairs[i + 1]) == "IntegerSet") {
        stop("generate_set_match", "Can not have element of IntegerSet");
      }
    }
  }
}

}  // namespace

void set_header_setel_info_via_hindex(header_index* hindex, const setel_args& a, str& subhead) {
  subhead = str("");
  if (hindex == nullptr) stop("set_header_setel_info", "hindex not associated");
  const std::size_t n = a.setnames.size();
  std::vector<std::string_view> names;
  // A length of zero or less gives no names and also keeps the loop from stepping by zero. Only
  // whole names are taken: 30 characters at length 12 give two names and the last 6 are ignored.
  if (a.lenelements > 0) {
    const auto len = static_cast<std::size_t>(a.lenelements);
    for (std::size_t j = 0; j + len <= a.elements.size(); j += len) names.emplace_back(a.elements.data() + j, len);
  }
  // Names are numbered from 1, as in elemaddr, and lose their padding here. A number outside the
  // run stops the program.
  auto name_at = [&](std::int64_t k) -> str {
    if (k < 1 || k > static_cast<std::int64_t>(names.size())) stop("set_header_setel_info", "Bad Dim for elements");
    return trimmed(names[static_cast<std::size_t>(k - 1)]);
  };
  // Argument i owns the strings 2i (set name) and 2i + 1 (its sub-header), which matches the
  // dimensions {2, n}. The second stays "NONE" until the loop below resolves it.
  auto S = make_owned<str>(static_cast<std::int64_t>(2 * n));
  for (std::size_t i = 0; i < n; ++i) {
    (*S)[2 * i] = trimmed(a.setnames[i]);
    if ((*S)[2 * i].length() > har::kCoefficientNameLength) hindex->headerversion = 3;
    (*S)[2 * i + 1] = str("NONE");
  }
  subhead = new_string_subheader(hindex, "SetElStruc", S, {2, static_cast<std::int64_t>(n)});
  // The structure is listed before its arguments are resolved so that generate_set_match and
  // check_element_of_integer_set can see the earlier arguments of the same coefficient.
  list_str_append(hindex->sestructs, subhead);
  for (std::size_t i = 0; i < n; ++i) {
    // Short argument vectors are tolerated up to here: a missing status becomes a blank and ends
    // as unknown, and a missing address becomes 0, which the range checks for 'k' and 'e' refuse.
    const char status = i < a.argstatus.size() ? a.argstatus[i] : ' ';
    const str s = (*S)[2 * i];
    const std::int64_t addr = i < a.elemaddr.size() ? a.elemaddr[i] : 0;
    if (status == 'k') {
      const std::int64_t dim = i < a.arraydims.size() ? a.arraydims[i] : 0;
      // The whole run is checked before any name is taken: address 5 with size 4 needs names 5 to
      // 8, so at least 8 must be present.
      if (addr < 1 || addr + dim - 1 > static_cast<std::int64_t>(names.size())) {
        stop("set_header_setel_info", "Bad Dim for elements");
      }
      std::vector<str> e;
      for (std::int64_t k = addr; k < addr + dim; ++k) {
        e.push_back(name_at(k));
        if (e.back().length() > har::kCoefficientNameLength) hindex->headerversion = 3;
      }
      (*S)[2 * i + 1] = generate_set_match(hindex, "ElementSet", s, &e);
    } else if (status == 'u') {
      (*S)[2 * i + 1] = generate_set_match(hindex, "IntegerSet", s, nullptr);
    } else if (status == 'e') {
      const str element = name_at(addr);
      check_element_of_integer_set(hindex, s);
      // One element takes two sub-headers: an "ElAddress" with its number in the set (0 if none
      // was given) and an "ElementInd" with its name. The first is made a friend of the second,
      // and only the second goes into the structure.
      header_info* ad = nullptr;
      str adname;
      add_generic_subheader(hindex, ad, adname);
      set_header_info(ad, "i", "ElAddress");
      auto num = make_owned<std::int32_t>(1);
      (*num)[0] = i < a.elementnums.size() ? a.elementnums[i] : 0;
      const std::vector<std::int64_t> one{1};
      set_header_data(ad, true, owned_args(num), true, &one);
      header_info_release(ad);
      auto es = make_owned<str>(1);
      (*es)[0] = element;
      const str ind = new_string_subheader(hindex, "ElementInd", es, {1});
      // new_string_subheader returns just the name, so the object is fetched again to add the
      // friend.
      header_info* indh = sub_of(hindex, ind);
      list_str_append(indh->friends_list, adname);
      header_info_release(indh);
      (*S)[2 * i + 1] = ind;
    } else {
      stop("set_header_setel_info", "Unknown Argument status " + std::string(1, status));
    }
  }
  // A structure already on the header is used instead of the new one.
  for (const str& t : structures(hindex)) {
    if (equals(t, subhead)) continue;
    const std::vector<str> other = structure_strings(hindex, t);
    // The sub-header names are compared along with the set names. Coefficients over the same sets
    // match because generate_set_match gave them the same sub-headers, whereas an 'e' argument
    // gets a new "ElementInd" each time.
    bool same = other.size() == S->size();
    for (std::size_t k = 0; same && k < other.size(); ++k) same = equals(other[k], (*S)[k]);
    if (!same) continue;
    // The new structure must leave both the dictionary and sestructs, or later searches would look
    // up a name that is gone. The sub-headers it points to stay, since the older structure uses
    // them too.
    dict_str_header_info_del(hindex->hinfo_dict, subhead);
    for (std::int32_t k = list_str_size(hindex->sestructs); k >= 1; --k) {
      if (equals(list_str_get(hindex->sestructs, k), subhead)) {
        list_str_delete(hindex->sestructs, k);
        break;
      }
    }
    subhead = t;
    break;
  }
}

void set_header_setel_info_via_hname(std::int32_t unitnr, const str& header, const setel_args& a, str& subhead) {
  header_index* h = nullptr;
  get_header_index(unitnr, header, h, false);
  set_header_setel_info_via_hindex(h, a, subhead);
  header_index_release(h);
}

void add_header_friend(std::int32_t unitnr, const str& header, const str& parent, const str& friend_name) {
  header_index* h = nullptr;
  get_header_index(unitnr, header, h, false);
  header_info* p = sub_of(h, parent);
  if (p == nullptr) {
    error_stop("add_header_friend", "Parent " + parent.chars() + " not in header " + header.chars(), prog_err_id);
    std::abort();
  }
  // Both sub-headers must already be in the header, so a friend is created before it is linked.
  if (!dict_str_header_info_haskey(h->hinfo_dict, friend_name)) {
    error_stop("add_header_friend", "Friend " + friend_name.chars() + " not in header " + header.chars(),
               prog_err_id);
    std::abort();
  }
  list_str_append(p->friends_list, friend_name);
  header_info_release(p);
  header_index_release(h);
}

void replicate_header_from_file(std::int32_t unitnr, header_index* hindex, const str& subhead, std::int64_t ipos) {
  // These limits bound the record lengths accepted below; 64 dimensions allow a metadata length of
  // 28 + 4 * 64 = 284.
  constexpr std::int64_t kMaxDims = 64;
  constexpr std::int64_t kMaxFriends = 1000000;
  har::RecordIn r;
  r.read(unitnr, "replicate_header_from_file", 67, 70, 8, 28 + 4 * kMaxDims);
  const std::string_view dtype = r.chars(1);
  const std::string_view transfer = r.chars(1);
  const std::string_view storage = r.chars(4);
  const std::string_view role = r.chars(10);
  const std::int32_t n = r.i32();
  // The count is checked before it sets the expected length and drives the loop. Three dimensions
  // require a length of 28 + 12 = 40.
  if (n < 0 || n > kMaxDims) r.corrupt("dimension count beyond the record");
  r.expect_length(28 + 4 * static_cast<std::int64_t>(n), "dimension count does not fit the record");
  std::vector<std::int64_t> ints;
  for (std::int32_t k = 0; k < n; ++k) {
    ints.push_back(r.i32());
    if (ints.back() < 0) r.corrupt("negative dimension");
  }
  if (!dims_product_fits(ints)) r.corrupt("dimensions whose product no array can have");
  const bool sparse = storage == "SPSE";
  const char dt = dtype.front();
  const std::string role_text(role);
  const char tt = transfer.front();
  // The friends record gets its own reader because storage, a view taken from the first one, is
  // still used further down.
  har::RecordIn f;
  f.read(unitnr, "replicate_header_from_file", 74, 77, 8, 12 + 4 * kMaxFriends);
  const std::int32_t m = f.i32();
  if (m < 0 || m > kMaxFriends) f.corrupt("friend count beyond the record");
  f.expect_length(12 + 4 * static_cast<std::int64_t>(m), "friend count does not fit the record");
  header_info* h = nullptr;
  header_info_init(h);
  h->issparse = sparse;
  set_header_info(h, std::string(1, dt), role_text, std::string(1, tt));
  if (dt == 'c') {
    // For 'c' the first dimension is the string length and the rest is the shape: {12, 5} means 5
    // strings of 12 characters. Without a first entry there would be nothing for front() to
    // return.
    if (n < 1) f.corrupt("character sub-header without its string length");
    h->onfile_clen = static_cast<std::int32_t>(ints.front());
    h->onfile_dim = std::vector<std::int64_t>(ints.begin() + 1, ints.end());
  } else {
    h->onfile_dim = ints;
  }
  h->onfile_storage = std::string(storage);
  h->pos = ipos;
  h->onfile_dtype = "03";
  for (std::int32_t k = 0; k < m; ++k) list_str_append(h->friends_list, str(f.chars(4)));
  // Taken after both records have been read, so it marks where the data starts;
  // store_data_from_file seeks back to it. pos, in contrast, keeps the place of the tag record.
  h->data_pos = har::unit_position(unitnr);
  dict_str_header_info_set(hindex->hinfo_dict, subhead, h);
  header_info_release(h);
}

void store_data_from_file(std::int32_t unitnr, header_index* hindex, const str& subhead) {
  header_info* h = sub_of(hindex, subhead);
  if (h == nullptr) stop("store_data_from_file", "Subheader does not exist");
  const std::vector<std::int64_t> dd = h->onfile_dim ? *h->onfile_dim : std::vector<std::int64_t>{};
  // Dimensions from the file: their product must not overflow and must fit
  // what the rest of the file can hold before any array is allocated.
  std::int64_t total = 1;
  for (const std::int64_t x : dd) {
    // Dividing the limit tests the product without computing it, so the multiplication cannot
    // overflow. Zero is skipped as a divisor, and -1 marks a product that is too large.
    if (x != 0 && total > har::kMaxInt4 * 4 / x) {
      total = -1;
      break;
    }
    total *= x;
  }
  if (h->data_type != 'v') {
    // The + 1 counts the current position itself: at position 101 of a file of size 400, 300
    // remain, which allows 75 values in a dense array.
    const std::int64_t rest = std::max<std::int64_t>(0, har::unit_file_size(unitnr) - har::unit_position(unitnr) + 1);
    // A sparse array can be far larger than its stored form, so its limit is looser: at least 1 <<
    // 20 times 8, or 8388608 values, however little of the file is left.
    const std::int64_t room = h->issparse ? std::max<std::int64_t>(rest, 1 << 20) * 8 : rest / 4;
    if (total < 0 || total > room) {
      report_corrupt("store_data_from_file", 0, "sub-header dimensions larger than the file can hold");
    }
  }
  switch (h->data_type) {
    case 'c': {
      set_header_data(h, false, owned_args(make_owned<str>(total)), true, &dd);
      // The string length was split off from the dimensions when the metadata was read, so it has
      // to be passed on separately.
      h->in_data.c_len = h->onfile_clen;
      break;
    }
    case 'd': set_header_data(h, false, owned_args(make_owned<double>(total)), true, &dd); break;
    case 'i': set_header_data(h, false, owned_args(make_owned<std::int32_t>(total)), true, &dd); break;
    case 'l': set_header_data(h, false, owned_logical_args(make_owned<hv_logical>(total)), true, &dd); break;
    case 'q': set_header_data(h, false, owned_args(make_owned<std::int64_t>(total)), true, &dd); break;
    case 'r': set_header_data(h, false, owned_args(make_owned<float>(total)), true, &dd); break;
    default: break;
  }
  // Without a recorded data position the read goes on from where the unit stands.
  if (h->data_pos > 0) har::seek(unitnr, h->data_pos);
  if (hindex->headerversion == 1) {
    read_data_v1(unitnr, h, hindex->max_rec_len);
  } else {
    read_data_v3(unitnr, h);
  }
  // The name can be taken over only after the read has filled the array; the extent test covers a
  // name sub-header without strings.
  if (equals_str_char(subhead, "HNAM") && h->in_data.thisdata == 's' && h->in_data.str_dat.extent >= 1) {
    hindex->header_name = h->in_data.str_dat(1);
  }
  header_info_release(h);
}

}  // namespace hv
