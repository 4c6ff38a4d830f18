// The shared records of a Header Array file's index: `header_index` (one
// header on one open unit, with its sub-header dictionary) and `header_info`
// (one sub-header with its data container), both reference counted. Whoever
// keeps one holds a reference; releasing the last reference frees the
// record with everything it owns. Handles are plain pointers (nullptr is an
// empty handle). Also the copies of both records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/lists.h"
#include "core/object_dicts.h"
#include "core/str.h"
#include "har/container.h"

namespace hv {

// One sub-header (module `header_info_types`).
struct header_info {
  std::int32_t ref_count = 1;   // number of holders
  std::int64_t pos = -1;        // position of the tag record (version 3, read from a file)
  std::int64_t data_pos = -1;   // position of the first data record
  char data_type = ' ';         // type on file 'c','d','i','r','v' (or a caller's 'l','q','s')
  char transfer_type = 't';
  bool issparse = false;        // stored (or to be stored) sparse
  std::int32_t onfile_clen = 0; // string length on file
  std::optional<std::vector<std::int64_t>> onfile_dim;  // dimension sizes on file
  std::int64_t data_bytes = -1; // bytes of its data records, framing included (version 3, read from a file)
  std::string onfile_storage = "    ";  // "FULL" or "SPSE"
  std::string onfile_dtype = "  ";      // "1C","2I","2R","RE","RL"; "03" for version 3 read from a file
  list_str friends_list;                 // names of the friend sub-headers ("FriendsList")
  str role;
  data_container in_data;
};

// One header on one unit (module `header_index_types`).
struct header_index {
  std::int32_t ref_count = 1;                  // number of holders
  std::int32_t headerversion = 1;              // 1 or 3
  str header_name;                             // the name as the index knows it (see the index)
  std::int32_t nsubhead = 0;                   // generic sub-headers created so far
  list_str sestructs;                          // set-and-element structure sub-headers ("FriendsList")
  std::int64_t pos = -1;                       // position of the name record
  std::int64_t max_rec_len = 0;                // longest record payload of the body
  dict_str_header_info* hinfo_dict = nullptr;  // sub-headers by name ("HinfoDict", 14 buckets)
};

// Release whatever the handle holds, then a new record with count 1.
void header_info_init(header_info*& hinfo);
void header_index_init(header_index*& hindex);

// The first handle drops what it held and refers to the second's record,
// whose count rises by 1; nothing changes when both refer to one record.
void header_info_retain(header_info*& hinfo_source, header_info* hinfo_target);
void header_index_retain(header_index*& hindex_source, header_index* hindex_target);

// Count minus 1; the last release frees the record and what it owns (for a
// header_index: its sub-header dictionary, then its structure-name list; for
// a header_info: its friends, dimensions, role and data container).
// The handle is empty afterwards in every case.
void header_info_release(header_info*& hinfo);
void header_index_release(header_index*& hindex);

// A new header_index with the same version, name, sub-header counter and
// structure list, and a copy of every sub-header under the same name.
void header_index_copy(header_index* hindexin, header_index*& hindexout);
// A new header_info with the same data type, sparse flag, storage word,
// version-1 type code, role, friends and a copy of the data.
void header_info_copy(header_info* hinfoin, header_info*& hinfoout);

}  // namespace hv
