// Header metadata for callers outside the Header Array core: the compiled
// metadata of one header (`har_meta_type`), its basic description
// (`tphabasicinfo`) and a coefficient's set and element information
// (`tphasetandeltinfo`), built from the sub-headers in the unit's header
// index; with the constructor, copy, coefficient text, size tests and dumps
// of the set and element record, and two index routines.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/lists.h"
#include "core/str.h"

namespace hv {

inline constexpr std::int32_t kMaxCoeffArgs = 15;

struct har_meta_type {
  std::int32_t headerversion = 0;
  str headername;
  str longname;
  str symname;
  char data_type = ' ';
  std::string dtype = "  ";
  std::string storage = "    ";
  std::optional<std::vector<std::int64_t>> dims;
  std::int32_t max_str_len_data = 0;
  std::optional<std::vector<str>> setnames;  // only with set information
  list_str stel;                             // "Stel" (size -1 until compiled)
  std::vector<char> argstatus;
  std::vector<std::int32_t> argpos;
  std::vector<std::int32_t> startinstel;
  std::int32_t maxsetlen = 0;
  std::int32_t maxellen = 0;
};

struct tphabasicinfo {
  std::string header = std::string(40, ' ');
  std::string datatype = "  ";
  std::string stmeth = "    ";
  std::int32_t numdims = 0;
  std::array<std::int64_t, kMaxCoeffArgs> sizearrayi8{};
  std::int64_t totalarraysizei8 = 0;
  std::string longname = std::string(1024, ' ');
  std::int32_t stringlength = 0;
  std::int32_t haversioninteger = 0;
  bool knownumsetandelt = false;
  std::int32_t maxlenseteltname = 0;
  std::int64_t numseteltherei8 = 0;
};

struct tphasetandeltinfo {
  bool coeffdimknown = false;
  std::int32_t coeffdim = -1;
  std::string csname = std::string(40, ' ');
  bool setinfoknown = false;
  std::array<std::string, kMaxCoeffArgs> setnames;  // 40 characters each
  std::array<char, kMaxCoeffArgs> argstatus{};
  std::array<std::int64_t, kMaxCoeffArgs> argelad{};
  std::int32_t numsetargwitheltshere = -1;
  std::array<std::int64_t, kMaxCoeffArgs> argelno{};
  std::int32_t numargwhichareelements = -1;
  std::array<std::string, kMaxCoeffArgs> argeltnames;  // 40 characters each
  std::optional<std::string> stel;  // the pool: slots of lenstringsinstel characters
  std::int64_t totalsizestel = 0;
  std::int64_t numstringsinstel = -1;
  std::int32_t lenstringsinstel = -1;
  std::string coeffplusargsasstring = std::string(128, ' ');
  tphasetandeltinfo();
};

// ---- module hv_header_interface ----------------------------------------------

// Describes one sub-header (default "DATA"); each output only when asked
// for. `lname` keeps its length (blank-padded or cut); `dims` must come in
// unallocated.
void get_header_info(std::int32_t unitnr, const str& header, const std::optional<str>& subheader,
                     std::string* lname, std::optional<std::vector<std::int32_t>>* dims, std::int32_t* c_len,
                     char* data_type, std::string* dtype, std::int32_t* version);

// The bytes of the data records of the header's "DATA" sub-header, framing
// included, as indexing a version-3 header found them; -1 when not known.
std::int64_t header_data_bytes(std::int32_t unitnr, const str& header);

void compile_har_meta_data(std::int32_t unitnr, const str& header, const str& subheader, har_meta_type& meta);
void meta_to_basic(const har_meta_type& meta, tphabasicinfo& basicinfo);
void destroy_meta(har_meta_type& meta);

void translate_header_info(std::int32_t unitnr, const str& header, const std::optional<str>& subheader,
                           tphabasicinfo* basicinfo, tphasetandeltinfo* setelinfo);

// A deep copy of the header's index entry from `inunit` to `outunit` (no data).
void copy_header_structure(const str& header, std::int32_t inunit, std::int32_t outunit);
// Reads from the file the data of every sub-header of the header that is
// not in memory yet.
void read_unread_data(std::int32_t unitnr, const str& header);
// The header is to be written in the version-3 layout.
void convert_to_v3(std::int32_t unitnr, const str& header);

// ---- module hvbas1_procedures --------------------------------------------------

void inithasetandeltinfo(tphasetandeltinfo& info, std::string& errmes);
void copyhasetandeltinfo(const tphasetandeltinfo& oldinfo, bool copystel, tphasetandeltinfo& newinfo,
                         std::string& errmes);
// The coefficient name followed by its arguments in parentheses, cut at the
// length of `coeffplusargsasstring` (which keeps its length).
void workoutcoeffplusargsasstring(const tphasetandeltinfo& info, std::string& coeffplusargsasstring,
                                  std::string& errmes);
bool hasizebiggerthani4(const tphabasicinfo& info, std::string& errmes);
bool haeltsizebiggerthani4(const tphasetandeltinfo& info, std::string& errmes);
void dumphaseteltinfo(std::string_view startmessage, const tphasetandeltinfo& info, std::string& errmes);
void dumphaseteltinfostel(std::int64_t numstrings, std::int32_t lenstrings, const std::string& stel,
                          std::string& errmes);

}  // namespace hv
