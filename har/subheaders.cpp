// Sub-header routines: generic names, friends, fields, data and sparsity.
#include "har/subheaders.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"

namespace hv {

// Creates and fills the records that describe sub-headers and ties data to them. A new record goes
// into the index's dictionary under a name made from its counter, and the search for a friend by
// role reads that same dictionary. Attaching data relies on the dimensions on file: if they were
// set earlier the data must agree with them, otherwise the data supplies them.
void add_generic_subheader(header_index* hindex, header_info*& hinfo, str& subhead) {
  header_info_init(hinfo);
  hindex->nsubhead += 1;
  char buf[16];
  // The remainder keeps the name at four digits: count 7 gives "0007" and count 12345 gives
  // "2345", while the counter itself keeps its full value.
  std::snprintf(buf, sizeof buf, "%04d", hindex->nsubhead % 10000);
  subhead = str(buf);
  dict_str_header_info_set(hindex->hinfo_dict, subhead, hinfo);
}

void get_header_friend_by_role(header_index* hindex, const list_str& friends_list, std::string_view role,
                               header_info*& friend_info, str& shead_name) {
  header_info_release(friend_info);
  shead_name = str("");
  if (hindex == nullptr) return;
  const std::int32_t n = list_str_size(friends_list);
  for (std::int32_t i = 1; i <= n; ++i) {
    const str name = list_str_get(friends_list, i);
    header_info* f = nullptr;
    dict_str_header_info_get(hindex->hinfo_dict, name, f);
    if (f != nullptr && f->role.view() == role) {
      friend_info = f;
      shead_name = name;
      return;
    }
    // Only a record that does not match is released here; a match returns earlier and hands its
    // reference to the caller.
    header_info_release(f);
  }
}

void set_header_info(header_info*& hinfo, std::optional<std::string_view> data_type,
                     std::optional<std::string_view> role, std::optional<std::string_view> transfer,
                     const std::vector<std::int64_t>* onfile_dim, std::optional<std::int32_t> onfile_clen) {
  if (hinfo == nullptr) header_info_init(hinfo);
  // Absent and empty differ: nullopt keeps the old code, an empty text stores a blank. Of a longer
  // text only the first character counts.
  if (data_type) hinfo->data_type = data_type->empty() ? ' ' : data_type->front();
  if (role) hinfo->role = str(std::string(tf_trim(*role)));
  if (transfer) hinfo->transfer_type = transfer->empty() ? ' ' : transfer->front();
  if (onfile_clen) hinfo->onfile_clen = *onfile_clen;
  if (onfile_dim != nullptr) hinfo->onfile_dim = *onfile_dim;
}

namespace {

std::int64_t product(const std::vector<std::int64_t>& v) {
  std::int64_t n = 1;
  for (const std::int64_t x : v) n *= x;
  return n;
}

std::string joined(const std::vector<std::int64_t>& v) {
  std::string s;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i > 0) s += " x ";
    s += std::to_string(v[i]);
  }
  return s;
}

}  // namespace

void set_header_data(header_info* hinfo, bool has_data, const data_args& data, std::optional<bool> should_release,
                     const std::vector<std::int64_t>* data_dim, indexer* index, std::optional<std::int32_t> c_len) {
  data_container& c = hinfo->in_data;
  set_data(c, data, should_release, data_dim, index, c_len);
  const std::vector<std::int64_t> dd = c.data_dim ? *c.data_dim : std::vector<std::int64_t>{};
  if (hinfo->onfile_dim) {
    // Totals are compared, not shapes: 2 x 6 on file accepts 3 x 4 from the user, as both give 12,
    // but 3 x 5 stops. An empty list has product 1.
    if (product(*hinfo->onfile_dim) != product(dd)) {
      hv_to_out('t', 0, "   Mismatch in Header Size on File and specified by user");
      hv_to_out('t', 0, "   Dimensions on File: ", joined(*hinfo->onfile_dim));
      hv_to_out('t', 0, "   Dimensions by User: ", joined(dd), "\\\\n");
      error_stop("set_header_data", "Mismatch between on file dim and data dim", user_err_id);
      std::abort();
    }
  } else {
    hinfo->onfile_dim = dd;
  }
  if (has_data) {
    const Hvbas1Variables& v = hvbas1();
    const bool sparse = data_is_sparse(c, v.sparsehamaxfraction);
    // Both the setting and the sparsity test must agree; without `has_data` the earlier choice
    // stays.
    hinfo->issparse = v.writesparseha && sparse;
  }
}

}  // namespace hv
