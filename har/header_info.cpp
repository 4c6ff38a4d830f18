// Reference counting and copies of the header and sub-header records.
#include "har/header_info.h"

namespace hv {

// The old reference is dropped first, so the handle passed in must be nullptr or hold a live
// reference, never be uninitialised. The count of 1 comes from the member's initialiser and
// belongs to this handle.
void header_info_init(header_info*& hinfo) {
  header_info_release(hinfo);
  hinfo = new header_info;
  hinfo->friends_list = create_list_str(std::nullopt, str("FriendsList"));
}

void header_index_init(header_index*& hindex) {
  header_index_release(hindex);
  hindex = new header_index;
  hindex->header_name = str("");
  hindex->sestructs = create_list_str(std::nullopt, str("FriendsList"));
  dict_str_header_info_init(hindex->hinfo_dict, 14, "HinfoDict");
}

void header_info_retain(header_info*& hinfo_source, header_info* hinfo_target) {
  // Without this test, retaining the record already held at a count of 1 would free it in the
  // release below and then use freed memory.
  if (hinfo_source == hinfo_target) return;
  header_info_release(hinfo_source);
  if (hinfo_target != nullptr) {
    hinfo_target->ref_count += 1;
    hinfo_source = hinfo_target;
  }
}

void header_index_retain(header_index*& hindex_source, header_index* hindex_target) {
  if (hindex_source == hindex_target) return;
  header_index_release(hindex_source);
  if (hindex_target != nullptr) {
    hindex_target->ref_count += 1;
    hindex_source = hindex_target;
  }
}

void header_info_release(header_info*& hinfo) {
  if (hinfo == nullptr) return;
  header_info* h = hinfo;
  // The caller's handle is cleared before the count is tested, so it ends empty on the early
  // return too. A record with a count of 2 lives on at 1.
  hinfo = nullptr;
  h->ref_count -= 1;
  if (h->ref_count > 0) return;
  list_str_destroy(h->friends_list);
  data_container_destroy(h->in_data);
  delete h;
}

void header_index_release(header_index*& hindex) {
  if (hindex == nullptr) return;
  header_index* h = hindex;
  hindex = nullptr;
  h->ref_count -= 1;
  if (h->ref_count > 0) return;
  dict_str_header_info_release(h->hinfo_dict);
  list_str_destroy(h->sestructs);
  delete h;
}

// A null source still leaves a fresh default record in hinfoout. File positions, onfile_dim and
// data_bytes are not carried over: pos and data_pos stay -1.
void header_info_copy(header_info* hinfoin, header_info*& hinfoout) {
  header_info_init(hinfoout);
  if (hinfoin == nullptr) return;
  hinfoout->data_type = hinfoin->data_type;
  hinfoout->issparse = hinfoin->issparse;
  hinfoout->onfile_storage = hinfoin->onfile_storage;
  hinfoout->onfile_dtype = hinfoin->onfile_dtype;
  hinfoout->role = hinfoin->role;
  for (std::int32_t i = 1; i <= list_str_size(hinfoin->friends_list); ++i) {
    list_str_append(hinfoout->friends_list, list_str_get(hinfoin->friends_list, i));
  }
  copy_data_if_possible(hinfoin->in_data, hinfoout->in_data);
}

void header_index_copy(header_index* hindexin, header_index*& hindexout) {
  header_index_init(hindexout);
  if (hindexin == nullptr) return;
  hindexout->headerversion = hindexin->headerversion;
  hindexout->header_name = hindexin->header_name;
  hindexout->nsubhead = hindexin->nsubhead;
  for (std::int32_t i = 1; i <= list_str_size(hindexin->sestructs); ++i) {
    list_str_append(hindexout->sestructs, list_str_get(hindexin->sestructs, i));
  }
  std::vector<str_header_info_key_val> pairs;
  dict_str_header_info_items(hindexin->hinfo_dict, pairs);
  for (auto& p : pairs) {
    header_info* copy = nullptr;
    header_info_copy(p.val, copy);
    // The dictionary takes its own reference, so the copy goes from 1 to 2 here and back to 1 at
    // the release below, leaving the dictionary as its one holder.
    dict_str_header_info_set(hindexout->hinfo_dict, p.key, copy);
    header_info_release(copy);
  }
  dict_str_header_info_items_release(pairs);
}

}  // namespace hv
