// The per-unit header index: creation, lookups, generated names, removal.
#include "har/header_index.h"

#include <cstdlib>
#include <string>

#include "core/stop.h"
#include "core/textfield.h"
#include "har/har_hooks.h"

namespace hv {

HarFilesState& har_files_state() {
  // Built on first use, so it is ready even for calls made during program start.
  static HarFilesState st;
  return st;
}

namespace {

str unit_key(std::int32_t unitnr) { return str(std::to_string(unitnr)); }

str trimmed(const str& s) { return str(std::string(tf_trim(s.view()))); }

// The unit's dictionary as a new reference, or nullptr.
dict_str_header_index* unit_dict(std::int32_t unitnr) {
  HarFilesState& st = har_files_state();
  if (st.index == nullptr) return nullptr;
  dict_str_header_index* d = nullptr;
  dict_str_dict_str_header_index_get(st.index, unit_key(unitnr), d);
  return d;
}

// The generated 4-character file name of the n-th header.
str generated_name(std::int32_t n) {
  // Writes n as three base-100 digits, each raised by 128: 12345 gives bytes 129, 151 and 173
  // after the X. These bytes lie outside ASCII, so a plain ASCII name cannot equal a generated
  // one. Names repeat after 1000000.
  std::string g = "X";
  g.push_back(static_cast<char>(128 + (n / 10000) % 100));
  g.push_back(static_cast<char>(128 + (n / 100) % 100));
  g.push_back(static_cast<char>(128 + n % 100));
  return str(g);
}

}  // namespace

void ensure_har_file_index(std::int32_t unitnr) {
  register_har_file_hooks();
  HarFilesState& st = har_files_state();
  if (st.index == nullptr) dict_str_dict_str_header_index_init(st.index, 25, "UNKNOWN", false);
  const str key = unit_key(unitnr);
  // An index left from an earlier use of the unit goes first, so none of its headers show up in
  // the new one.
  if (dict_str_dict_str_header_index_haskey(st.index, key)) dict_str_dict_str_header_index_del(st.index, key);
  dict_str_header_index* d = nullptr;
  dict_str_header_index_init(d, 20, "HINDEX", true);
  dict_str_dict_str_header_index_set(st.index, key, d);
  // Gives up only the local reference; the outer dictionary keeps the unit's dictionary alive.
  dict_str_header_index_release(d);
  // Also creates the list when the unit has none yet.
  st.names_in_file_order[unitnr].clear();
}

void add_header_to_har_file(std::int32_t unitnr, header_index* hindex) {
  if (hindex == nullptr) {
    error_stop("add_header_to_HAR_file", "Problem hindex not associated", prog_err_id);
    std::abort();
  }
  dict_str_header_index* d = unit_dict(unitnr);
  if (d == nullptr) return;  // a unit without index keeps nothing
  // Only the dictionary is changed; the file-order list is kept by record_header_in_file_order,
  // which the caller calls separately.
  dict_str_header_index_set(d, hindex->header_name, hindex);
  dict_str_header_index_release(d);
}

void get_header_index(std::int32_t unitnr, const str& header, header_index*& hindex, bool should_generate) {
  // Whatever the caller's pointer held is released first, so it must be null or a reference the
  // caller owns, never an uninitialised pointer.
  header_index_release(hindex);
  dict_str_header_index* d = unit_dict(unitnr);
  if (d == nullptr) {
    error_stop("get_header_index", "Unit not in Index", prog_err_id);
    std::abort();
  }
  const str key = trimmed(header);
  dict_str_header_index_get(d, key, hindex);
  if (hindex == nullptr) {
    if (!should_generate) {
      dict_str_header_index_release(d);
      error_stop("get_header_index", "Header " + key.chars() + " not on file", user_err_id);
      std::abort();
    }
    header_index_init(hindex);
    // The number is the count of headers before this one is added: with three present, a long name
    // gets n = 3. Only header_name is generated; the dictionary key stays the long name, so
    // lookups go on using that.
    hindex->header_name = key.length() <= 4 ? key : generated_name(dict_str_header_index_size(d));
    dict_str_header_index_set(d, key, hindex);
  }
  dict_str_header_index_release(d);
}

void get_subheader_info(std::int32_t unitnr, const str& header, header_info*& hinfo, std::optional<str> subheader) {
  header_info_release(hinfo);
  header_index* h = nullptr;
  get_header_index(unitnr, header, h, false);
  const str sub = subheader ? *subheader : str("DATA");
  dict_str_header_info_get(h->hinfo_dict, sub, hinfo);
  // The header can go before the check because hinfo is a reference of its own.
  header_index_release(h);
  if (hinfo == nullptr) {
    error_stop("compile_meta", "Subheader does not exist", prog_err_id);
    std::abort();
  }
}

bool file_has_header(std::int32_t unitnr, const str& header, std::optional<str> subheader) {
  dict_str_header_index* d = unit_dict(unitnr);
  if (d == nullptr) return false;
  header_index* h = nullptr;
  dict_str_header_index_get(d, trimmed(header), h);
  dict_str_header_index_release(d);
  if (h == nullptr) return false;
  bool found = true;
  // Unlike the header name, the sub-header name is passed on untrimmed.
  if (subheader) found = dict_str_header_info_haskey(h->hinfo_dict, *subheader);
  header_index_release(h);
  return found;
}

void get_headers_on_file(std::int32_t unitnr, std::vector<str>& headers) {
  dict_str_header_index* d = unit_dict(unitnr);
  if (d == nullptr) {
    error_stop("get_headers_on_file", "File not in index", prog_err_id);
    std::abort();
  }
  dict_str_header_index_keys(d, headers);
  dict_str_header_index_release(d);
}

void remove_har_file_index(std::int32_t unitnr) {
  HarFilesState& st = har_files_state();
  // Comes before the early return, so the name list goes even when there is no index.
  st.names_in_file_order.erase(unitnr);
  if (st.index == nullptr) return;
  const str key = unit_key(unitnr);
  if (dict_str_dict_str_header_index_haskey(st.index, key)) dict_str_dict_str_header_index_del(st.index, key);
  // The last unit takes the outer dictionary with it; ensure_har_file_index builds a new one when
  // next needed.
  if (dict_str_dict_str_header_index_size(st.index) == 0) dict_str_dict_str_header_index_release(st.index);
}

bool unit_has_har_index(std::int32_t unitnr) {
  const HarFilesState& st = har_files_state();
  return st.index != nullptr && dict_str_dict_str_header_index_haskey(st.index, unit_key(unitnr));
}

void record_header_in_file_order(std::int32_t unitnr, const str& name) {
  // Without this test the subscript below would create a list for a unit that has no index.
  if (!unit_has_har_index(unitnr)) return;
  har_files_state().names_in_file_order[unitnr].push_back(name);
}

void get_header_names_in_file_order(std::int32_t unitnr, std::vector<str>& names) {
  // Clearing first means a unit without a list gives an empty result instead of the caller's old
  // names.
  names.clear();
  const HarFilesState& st = har_files_state();
  const auto it = st.names_in_file_order.find(unitnr);
  if (it != st.names_in_file_order.end()) names = it->second;
}

}  // namespace hv
