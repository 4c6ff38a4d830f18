// The header writer: version-1 and version-3 layouts.
#include "har/write_header.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "core/stop.h"
#include "core/textfield.h"
#include "har/format.h"
#include "har/header_index.h"
#include "har/record_checks.h"
#include "har/subheaders.h"
#include "har/typed_table.h"
#include "har/v1_1c.h"

namespace hv {

namespace {

// The abort keeps the [[noreturn]] promise even if error_stop were to come back.
[[noreturn]] void stop(std::string_view routine, std::string_view message) {
  error_stop(routine, message, prog_err_id);
  std::abort();
}

// The callers give the result back with header_info_release, and they treat null as "no such
// sub-header".
header_info* sub_of(header_index* hindex, const str& name) {
  header_info* h = nullptr;
  dict_str_header_info_get(hindex->hinfo_dict, name, h);
  return h;
}

// The first string of a sub-header's data (empty when it has none).
std::string first_string(header_info* h) {
  if (h == nullptr) return std::string();
  const data_container& c = h->in_data;
  if (c.thisdata == 's' && c.str_dat.extent >= 1) return c.str_dat(1).chars();
  if (c.thisdata == 'c' && c.c_dat.extent >= c.c_len) return std::string(c.c_dat.base, static_cast<std::size_t>(c.c_len));
  return std::string();
}

std::vector<std::int64_t> data_dims(header_info* h) {
  return h->in_data.data_dim ? *h->in_data.data_dim : std::vector<std::int64_t>{};
}

// Closes the frame in `rec` itself, so the payload must be complete by now. `routine` and `line`
// only label the write for check_write.
void put_record(std::int32_t unitnr, std::string& rec, std::string_view routine, std::int32_t line) {
  har::close_frame(rec);
  check_write(routine, line, har::write_at(unitnr, rec));
}

// The descriptive friends of "DATA" in a version-1 header.
struct V1Friends {
  std::string lname, sname;
  header_info* setel = nullptr;  // a reference when found
};

// Walks the friends of `data` by role, so of two long names or two symbol names the later one
// wins. The names come back uncut. The caller must release `setel`, which holds a reference of its
// own because `h` is released on each pass.
V1Friends v1_friends(header_index* hindex, header_info* data) {
  V1Friends f;
  for (std::int32_t i = 1; i <= list_str_size(data->friends_list); ++i) {
    header_info* h = sub_of(hindex, list_str_get(data->friends_list, i));
    if (h == nullptr) continue;
    const std::string& role = h->role.chars();
    if (role == "LongName") {
      f.lname = first_string(h);
    } else if (role == "SymName") {
      f.sname = first_string(h);
    } else if (role == "SetElStruc") {
      header_info_retain(f.setel, h);
    }
    header_info_release(h);
  }
  return f;
}

// Whether integer data can go into a version-1 real header without loss.
bool integer_as_real_lossless(header_index* hindex, header_info* data) {
  const data_container& c = data->in_data;
  if (c.index == nullptr) return false;
  bool exact = true;
  // Once a value fails, the remaining runs are passed over without being tested. Example: 16777216
  // survives the trip through a 4-byte real, but 16777217 comes back as 16777216 and makes the
  // answer false.
  for_each_run(*c.index, [&](std::int64_t first, std::int64_t n) {
    for (std::int64_t k = 0; k < n && exact; ++k) {
      // A position outside the integer array counts as a loss and is not read.
      if (!c.i_dat.covers(first + k, 1)) {
        exact = false;
        break;
      }
      const std::int32_t v = c.i_dat(first + k);
      // Compared as doubles, which hold both sides exactly; compared as floats, `v` would be
      // rounded too and the loss would go unseen.
      exact = static_cast<double>(static_cast<float>(v)) == static_cast<double>(v);
    }
  });
  // The walk used the data's own index, which the block writer needs from its start again.
  indexer_restart(c.index);
  if (!exact) return false;
  V1Friends f = v1_friends(hindex, data);
  header_info_release(f.setel);
  // write_v1 cuts longer names, so a name over its limit counts as a loss as well.
  return f.lname.size() <= static_cast<std::size_t>(har::kLongNameLength) &&
         f.sname.size() <= static_cast<std::size_t>(har::kCoefficientNameLength);
}

// Writes the record that stands between the metadata and the values of an "RE" header, then one
// "1C" block for each distinct set. Without a set structure the counts are zero and only the
// symbol name carries information.
void write_set_element_part(std::int32_t unitnr, header_index* hindex, const V1Friends& f) {
  std::string rec = har::open_frame(64);
  rec.append(4, ' ');
  if (f.setel == nullptr) {
    har::put_i32(rec, 0);
    har::put_i32(rec, 0);
    har::put_i32(rec, 0);
    har::put_chars(rec, f.sname, 12);
    har::put_i32(rec, 0);  // no set-and-element information
    har::put_i32(rec, 0);  // no element arguments
    put_record(unitnr, rec, "write_SE_record_v1", 340);
    return;
  }
  const data_container& s = f.setel->in_data;
  // The strings come in pairs of set name and link, one pair per dimension: 6 strings give k = 3,
  // and dimension 2 uses strings 3 and 4.
  const std::int64_t k = s.str_dat.extent / 2;
  std::vector<std::string> setnames, elnames;
  std::string status;
  std::vector<std::int32_t> elnums;
  std::vector<std::pair<str, str>> distinct;  // set name, link
  for (std::int64_t i = 1; i <= k; ++i) {
    const str set = s.str_dat(2 * i - 1);
    const str link = s.str_dat(2 * i);
    setnames.push_back(set.chars());
    header_info* l = sub_of(hindex, link);
    const std::string role = l != nullptr ? l->role.chars() : std::string();
    // Stays 0 for sets, for 'u' dimensions and for an element whose address is not found as
    // integer data.
    std::int32_t num = 0;
    if (role == "ElementSet") {
      status.push_back('k');
      bool met = false;
      // A set used by several dimensions is stored once. Dimensions REG, COMM, REG give k = 3 but
      // two distinct sets; the same name with another link stops the run, as does an eighth
      // distinct set.
      for (const auto& [dset, dlink] : distinct) {
        if (!equals(dset, set)) continue;
        met = true;
        if (!equals(dlink, link)) stop("write_SE_records_v1", "%%WARNING same set name uses different links");
      }
      if (!met) {
        if (distinct.size() >= 7) stop("write_SE_records_v1", "E-More than 7 distinct sets");
        distinct.emplace_back(set, link);
      }
    } else if (role == "ElementInd") {
      status.push_back('e');
      elnames.push_back(first_string(l));
      header_info* addr = nullptr;
      str addr_name;
      get_header_friend_by_role(hindex, l->friends_list, "ElAddress", addr, addr_name);
      if (addr != nullptr && addr->in_data.thisdata == 'i' && addr->in_data.i_dat.extent >= 1) {
        num = addr->in_data.i_dat(1);
      }
      header_info_release(addr);
    } else if (role == "IntegerSet") {
      status.push_back('u');
    } else {
      // A link that names no sub-header also ends here, since its role was left empty.
      header_info_release(l);
      stop("write_SE_records_v1", "E-Set-and-element link without a known role");
    }
    elnums.push_back(num);
    header_info_release(l);
  }
  har::put_i32(rec, static_cast<std::int32_t>(distinct.size()));
  har::put_i32(rec, 1);
  har::put_i32(rec, static_cast<std::int32_t>(k));
  har::put_chars(rec, f.sname, 12);
  har::put_i32(rec, 1);
  for (const std::string& n : setnames) har::put_chars(rec, n, 12);
  rec.append(status);
  for (const std::int32_t n : elnums) har::put_i32(rec, n);
  har::put_i32(rec, static_cast<std::int32_t>(elnames.size()));
  for (const std::string& n : elnames) har::put_chars(rec, n, 12);
  put_record(unitnr, rec, "write_SE_record_v1", 340);
  // The blocks follow in the order in which the sets were first met. Each link was found above
  // with the role "ElementSet", so the lookup is expected to succeed again.
  for (const auto& [dset, dlink] : distinct) {
    header_info* l = sub_of(hindex, dlink);
    write_header_1c_s(unitnr, l, 12);
    header_info_release(l);
  }
}

// Chooses the two-character code from the data type and rank, then writes the metadata record, the
// set part for "RE" and the values, in that order. The block writer is picked by the code and the
// type held in memory.
void write_v1(std::int32_t unitnr, header_index* hindex, header_info* data) {
  V1Friends f = v1_friends(hindex, data);
  std::string lname = f.lname.substr(0, std::min<std::size_t>(f.lname.size(), har::kLongNameLength));
  f.sname = f.sname.substr(0, std::min<std::size_t>(f.sname.size(), har::kCoefficientNameLength));
  const char dt = data->data_type;
  // Only real data can become "RE", and either a symbol name that is not blank or a set structure
  // is enough for it.
  const bool setel = dt == 'r' && (tf_len_trim(f.sname) > 0 || f.setel != nullptr);
  const std::vector<std::int64_t> dd = data_dims(data);
  if (dd.size() > 7 && dt != 'c' && dt != 's') stop("write_header_to_file", "E-More than 7 dimensions in a version-1 header");
  // Missing extents count as 1: a real vector of 5 goes out as 5 by 1, and a 3x4x5 array as 3, 4,
  // 5, 1, 1, 1, 1.
  std::vector<std::int64_t> dims(7, 1);
  for (std::size_t k = 0; k < dd.size() && k < 7; ++k) dims[k] = dd[k];
  std::string storage = "FULL";
  std::string code;
  std::int32_t ndims = 2;
  if (dt == 'c' || dt == 's') {
    code = "1C";
    // The second extent is the string length, so 10 strings of 12 characters are written as 10,
    // 12.
    dims[1] = data->in_data.c_len;
  } else if (dt == 'i') {
    code = "2I";
  } else if (dt == 'r') {
    if (dd.size() > 2 || setel) {
      ndims = 7;
      if (data->issparse) storage = "SPSE";
      code = setel ? "RE" : "RL";
    } else {
      code = "2R";
    }
  } else {
    header_info_release(f.setel);
    stop("write_data_v1", "Bad combination '" + std::string(1, dt) + "' in a version-1 header");
  }
  // Must come before the extents are narrowed to 4 bytes for the record below.
  for (std::int32_t k = 0; k < ndims; ++k) {
    if (dims[static_cast<std::size_t>(k)] > har::kMaxInt4) stop("write_header_to_file", "E-Dimension too large for a header");
  }
  // 112 is the payload with seven extents: 4 + 2 + 4 + 70 + 4 + 28. With two extents it is 92.
  std::string rec = har::open_frame(112);
  rec.append(4, ' ');
  rec.append(code);
  rec.append(storage);
  har::put_chars(rec, lname, 70);
  har::put_i32(rec, ndims);
  for (std::int32_t k = 0; k < ndims; ++k) har::put_i32(rec, static_cast<std::int32_t>(dims[static_cast<std::size_t>(k)]));
  put_record(unitnr, rec, "write_meta_record_v1", 277);
  data->onfile_storage = storage;
  data->onfile_dtype = code;
  if (code == "RE") write_set_element_part(unitnr, hindex, f);
  header_info_release(f.setel);
  // Has to follow the set part, because it takes the unit's present position as the start of the
  // values.
  set_hinfo_data_onfile(unitnr, data);
  const char mem = data->in_data.thisdata;
  const auto& t = typed_block_table().v1_writers;
  auto it = t.find({code, mem});
  // "1C" needs character data and "RL" or "RE" need numbers, while "2I" and "2R" pass here with
  // any memory type and depend on the table lookup.
  const bool served = code == "1C" ? (mem == 'c' || mem == 's')
                      : code == "2I" || code == "2R" ? true
                                                     : (mem == 'i' || mem == 'r' || mem == 'd');
  if (!served) {
    stop("write_data_v1", std::string(code == "1C" ? "Bad combination '1C' '" : "Bad combination 'r' '") + mem + "'");
  }
  // An entry for the exact memory type goes first; '*' is the fallback for the code.
  if (it == t.end()) it = t.find({code, '*'});
  if (it == t.end()) typed_block_missing("write_data_v1", code, mem);
  it->second(unitnr, data, hindex->max_rec_len);
}

// Writes a main record, then for each sub-header a name record, a metadata record, a friends
// record and its data block, and at last an "END " record.
void write_v3(std::int32_t unitnr, header_index* hindex) {
  std::string rec = har::open_frame(84);
  rec.append(4, ' ');
  rec.append("V3");
  rec.append("Ver3");
  har::put_chars(rec, har::kV3MainText, 70);
  har::put_i32(rec, 0);
  put_record(unitnr, rec, "write_header_v3", 133);
  std::vector<str> names;
  dict_str_header_info_keys(hindex->hinfo_dict, names);
  for (const str& name : names) {
    header_info* h = sub_of(hindex, name);
    // Taken before the name record is written, so `pos` points at that record and `data_pos` later
    // at the values.
    h->pos = har::unit_position(unitnr);
    std::string tag = har::open_frame(8);
    tag.append(4, ' ');
    har::put_chars(tag, name.view(), 4);
    put_record(unitnr, tag, "write_header_v3", 140);
    const std::vector<std::int64_t> dd = data_dims(h);
    const char dt = h->data_type;
    std::string meta = har::open_frame(32 + 4 * dd.size());
    meta.append(8, ' ');
    meta.push_back(dt);
    meta.push_back(h->transfer_type);
    meta.append(h->issparse ? "SPSE" : "FULL");
    har::put_chars(meta, h->role.view(), 10);
    const bool chars = dt == 'c';
    // For character data the string length is written as an extra first extent: 10 strings of 12
    // characters give the count 2, then 12 and 10.
    har::put_i32(meta, static_cast<std::int32_t>(dd.size() + (chars ? 1 : 0)));
    if (chars) har::put_i32(meta, h->in_data.c_len);
    for (const std::int64_t d : dd) {
      if (d > har::kMaxInt4) stop("write_subheader_v3", "E-Dimension too large for a header");
      har::put_i32(meta, static_cast<std::int32_t>(d));
    }
    put_record(unitnr, meta, "write_subheader_v3", chars ? 173 : 178);
    std::string fr = har::open_frame(12);
    fr.append(8, ' ');
    const std::int32_t m = list_str_size(h->friends_list);
    har::put_i32(fr, m);
    for (std::int32_t i = 1; i <= m; ++i) har::put_chars(fr, list_str_get(h->friends_list, i).view(), 4);
    put_record(unitnr, fr, "write_subheader_v3", 190);
    set_hinfo_data_onfile(unitnr, h);
    // Type 'v' has no data block. For the others the memory type must be one that the file type
    // accepts, for instance 'd', 'i' or 'r' for a real block; unlike version 1, the table is
    // searched without a '*' fallback.
    if (dt != 'v') {
      const char mem = h->in_data.thisdata;
      std::string_view allowed;
      switch (dt) {
        case 'c': allowed = "cs"; break;
        case 'd': allowed = "dir"; break;
        case 'i': allowed = "i"; break;
        case 'r': allowed = "dir"; break;
        default:
          stop("write_subheader_data_v3",
               "Bad combination '" + std::string(1, dt) + "\" \"" + std::string(1, mem) + "'");
      }
      if (mem == ' ' || allowed.find(mem) == std::string_view::npos) {
        stop("write_subheader_data_v3", "Bad combination '" + std::string(1, dt) + "' '" + std::string(1, mem) + "'");
      }
      const auto& t = typed_block_table().v3_writers;
      const auto it = t.find({dt, mem});
      if (it == t.end()) typed_block_missing("write_subheader_data_v3", std::string(1, dt), mem);
      it->second(unitnr, h);
    }
    header_info_release(h);
  }
  std::string end = har::open_frame(8);
  end.append(4, ' ');
  end.append("END ");
  put_record(unitnr, end, "write_header_v3", 145);
}

}  // namespace

// Call it when the unit stands at the first byte of the data block, after all descriptive records.
// Without an index the position and string length are still set, but `onfile_dim` keeps its old
// value.
void set_hinfo_data_onfile(std::int32_t unitnr, header_info* hdata) {
  hdata->data_pos = har::unit_position(unitnr);
  hdata->onfile_clen = hdata->in_data.c_len;
  const indexer* idx = hdata->in_data.index;
  if (idx == nullptr) return;
  std::vector<std::int64_t> dims;
  // For 'c' data the first index dimension is left out, as the string length is kept in
  // `onfile_clen`.
  const std::int32_t from = hdata->in_data.thisdata == 'c' ? 2 : 1;
  for (std::int32_t k = from; k <= idx->ndim; ++k) dims.push_back(idx->sub(k).dim_size);
  hdata->onfile_dim = dims;
}

// Appends the header at the end of the file, settles the version, writes that layout and then
// records the name in file order. The version and type chosen here stay in the index entry.
void write_header_to_file(std::int32_t unitnr, const str& header, std::optional<std::int32_t> forced_hversion) {
  header_index* hindex = nullptr;
  get_header_index(unitnr, header, hindex, false);
  if (forced_hversion) hindex->headerversion = *forced_hversion;
  const std::int64_t size = har::unit_file_size(unitnr);
  // Positions count from 1, so in a file of 200 bytes the header starts at 201.
  hindex->pos = size + 1;
  // The name is cut or padded with blanks to exactly four characters: "AB" becomes "AB" and two
  // blanks.
  const std::string fname = std::string(hindex->header_name.view().substr(0, 4)) +
                            std::string(4 - std::min<std::size_t>(4, hindex->header_name.chars().size()), ' ');
  // Set before the first write so that a stop during this header can name it.
  set_error_info(unitnr, fname);
  // The name record; its write is checked like every other.
  check_write("write_header_to_file", 0, har::write_at(unitnr, har::frame(fname), size + 1));
  header_info* data = sub_of(hindex, str("DATA"));
  if (data != nullptr && data->in_data.thisdata == 'i') {
    const std::size_t nd = data_dims(data).size();
    // For integer data of 3 to 7 dimensions this choice overrides the stored version and
    // `forced_hversion` too.
    if (nd >= 3 && nd <= 7) {
      if (integer_as_real_lossless(hindex, data)) {
        hindex->headerversion = 1;
        // Sends write_v1 down its real branch with seven extents; the values in memory remain
        // integers.
        data->data_type = 'r';
      } else {
        // Values a 4-byte real cannot hold, or names too long for version 1:
        // the version-3 integer form keeps them.
        hindex->headerversion = 3;
        data->data_type = 'i';
      }
    }
  }
  if (hindex->headerversion == 1) {
    if (data == nullptr) stop("write_header_to_file", "E-No DATA sub-header");
    write_v1(unitnr, hindex, data);
  } else if (hindex->headerversion == 3) {
    write_v3(unitnr, hindex);
  } else {
    stop("write_header_to_file", "Bad Header version");
  }
  header_info_release(data);
  // Reached only after every record has been written, since a failed check stops the run earlier.
  record_header_in_file_order(unitnr, str(std::string(tf_trim(header.view()))));
  header_index_release(hindex);
}

}  // namespace hv
