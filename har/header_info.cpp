// Reference counting of the header and sub-header records.
#include "har/header_info.h"

namespace hv {

void header_info_init(header_info*& hinfo) {
  header_info_release(hinfo);
  hinfo = new header_info;
  hinfo->friends_list = create_list_str(std::nullopt, str("FriendsList"));
}

void header_index_init(header_index*& hindex) {
  header_index_release(hindex);
  hindex = new header_index;
  hindex->sestructs = create_list_str(std::nullopt, str("FriendsList"));
  dict_str_header_info_init(hindex->hinfo_dict, 14, "HinfoDict");
}

void header_info_retain(header_info*& hinfo_source, header_info* hinfo_target) {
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
  hinfo = nullptr;
  h->ref_count -= 1;
  if (h->ref_count > 0) return;
  list_str_destroy(h->friends_list);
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

}  // namespace hv
