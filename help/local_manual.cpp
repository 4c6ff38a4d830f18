// The help-id block of the local manual file "hvmanual.htm": finding the
// file (in the suite folder, then in the folder HVDIR names), reading the
// block into the store's local table, the warning on a damaged block, and
// the search of a help id in the table.
//
// The block: a line holding "BeginHelpIDs"; a header line read as
// (i4,2X,i8,2X,i2,2X,i2,2X,i2): count, edition date and three field widths;
// `count` entry lines cut at columns 1-20 (help id), 21-32 (section number)
// and 33-102 (title); a line holding "EndHelpIDs". Every line is taken as
// 200 characters. The local manual is optional: whatever is wrong with it
// (a corrupt block, a bad number field, an early end of the file) is warned
// about once and the run goes on with the built-in table.
#include "help/local_manual.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/output.h"
#include "core/state.h"
#include "core/str.h"
#include "core/textfield.h"
#include "help/manual_store.h"
#include "sys/close.h"
#include "sys/fileio.h"
#include "sys/filenames.h"
#include "sys/open.h"
#include "sys/oscmd.h"
#include "sys/units.h"

namespace hv::manref {
namespace {

constexpr std::string_view hvhtmmanfile = "hvmanual.htm";
constexpr std::size_t maxlinelenhvhtmmanfile = 200;
constexpr std::size_t minrefreadlen = 33;
constexpr std::size_t numtrylocations = 2;

// How the reading of a block ended.
enum class Outcome { complete, corrupt, damaged };

// One line of the file as 200 characters; nullopt at the end of the file
// or on a read error.
std::optional<std::string> next_line(std::int32_t unit) {
  std::string line;
  if (fio::read_record(unit, line) != fio::ios_ok) return std::nullopt;
  line.resize(maxlinelenhvhtmmanfile, ' ');
  return line;
}

// One integer field of the header line: an optional sign and digits,
// blanks ignored, all blanks reading as 0.
std::optional<std::int32_t> int_field(std::string_view field) {
  std::int32_t sign = 1;
  std::int32_t value = 0;
  bool seen_sign = false, seen_digit = false;
  for (char c : field) {
    if (c == ' ') continue;
    if ((c == '+' || c == '-') && !seen_sign && !seen_digit) {
      seen_sign = true;
      if (c == '-') sign = -1;
    } else if (c >= '0' && c <= '9') {
      seen_digit = true;
      value = value * 10 + (c - '0');
    } else {
      return std::nullopt;
    }
  }
  return sign * value;
}

template <std::size_t W>
void store_field(std::array<char, W>& field, std::string_view line, std::size_t from) {
  std::copy_n(line.substr(from, W).begin(), W, field.begin());
}

Outcome read_block(std::int32_t unit, Hvmanref& st) {
  // Up to and including the begin line.
  while (true) {
    const auto line = next_line(unit);
    if (!line) return Outcome::corrupt;
    if (line->find("BeginHelpIDs") != std::string::npos) break;
  }
  // The header line.
  const auto header = next_line(unit);
  if (!header) return Outcome::damaged;
  std::int32_t* const targets[] = {&st.htm_nmanref, &st.htm_manref_creation_date,
                                   &st.htm_manref_id_fwidth, &st.htm_manref_sectionno_fwidth,
                                   &st.htm_manref_text_fwidth};
  struct Field { std::size_t from, width; };
  constexpr Field fields[] = {{0, 4}, {6, 8}, {16, 2}, {20, 2}, {24, 2}};
  for (std::size_t k = 0; k < 5; ++k) {
    const auto v = int_field(std::string_view(*header).substr(fields[k].from, fields[k].width));
    if (!v) return Outcome::damaged;
    *targets[k] = *v;
  }
  if (st.htm_nmanref > mmnmanref) return Outcome::corrupt;
  // The entry lines.
  for (std::int32_t i = 1; i <= st.htm_nmanref; ++i) {
    const auto line = next_line(unit);
    if (!line) return Outcome::damaged;
    if (tf_len_trim(*line) < minrefreadlen) return Outcome::corrupt;
    const auto at = static_cast<std::size_t>(i - 1);
    store_field(st.htm_manref_id[at], *line, 0);
    store_field(st.htm_manref_sectionno[at], *line, 20);
    store_field(st.htm_manref_text[at], *line, 32);
  }
  // The end line.
  const auto end = next_line(unit);
  if (!end) return Outcome::damaged;
  return end->find("EndHelpIDs") != std::string::npos ? Outcome::complete : Outcome::corrupt;
}

}  // namespace

void warn_corrupt_manual() {
  const Hvmanref& st = hvmanref();
  const std::string name(tf_trim(
      st.fullnamehvhtmmanfile.substr(0, static_cast<std::size_t>(std::max(st.lenfullnamehvhtm, 0)))));
  hv_to_out_1('t', 0,
              str_from_line_char("\\\\n %%WARNING. Corrupt HVMANUAL.HTM file. An error occurred reading"));
  hv_to_out_1('t', 0,
              concat_str_str(
                  concat_char_str("    ", str_from_line_char(name)),
                  str_from_line_char(
                      ".  To fix this please re-install the manual using the hvmanual.exe install\\\\n"
                      "  program. You can download the HOLVARD manual from\\\\n"
                      "    " +
                      st.hvmanwebaddress + ".\\\\n")));
}

void hvreadhtmmanrefs(bool& readok, std::string_view errmes) {
  Hvmanref& st = hvmanref();
  std::string em(errmes);
  readok = false;
  st.fullnamehvhtmmanfile = tf_fit("???", llfullnamehvhtm);

  std::int32_t mrefun = 0;
  std::string desc = "MREFUN";
  hvuni2("new", mrefun, desc, em);

  // The places in order: the suite folder, when it is known in this run
  // and set; then the folder HVDIR names now (this system's default
  // folder), read from the environment as the manual is looked for. A
  // place without a folder names no file and is passed over.
  const Hvbas1Variables& bas = hvbas1();
  std::string hvdir;
  std::int32_t lenhvdir = 0;
  hvgetenv("HVDIR", hvdir, lenhvdir, em);
  const std::string folders[numtrylocations] = {
      bas.envvaluehvdirknown ? std::string(tf_trim(bas.envvaluehvdirasstring)) : std::string(),
      lenhvdir > 0 ? std::string(tf_trim(hvdir.substr(0, static_cast<std::size_t>(lenhvdir)))) : std::string()};
  bool opened = false;
  for (const std::string& folder : folders) {
    if (folder.empty()) continue;
    std::string fullname(llfullnamehvhtm, ' ');
    hvflfn(folder, hvhtmmanfile, fullname, em);
    st.fullnamehvhtmmanfile = tf_fit(fullname, llfullnamehvhtm);
    bool known = false, exists = false;
    hvfileexists(tf_trim(fullname), known, exists, em);
    if (!known || !exists) continue;
    // A refusal that another try cannot cure (permission) goes on to the
    // next place at once, without the waits between tries.
    std::int32_t acrecl = 0;
    OpenState& ost = open_state();
    const bool lasting = ost.end_on_lasting_refusal;
    ost.end_on_lasting_refusal = true;
    opseq(mrefun, tf_trim(fullname), "old", "formatted", 0, acrecl, opened, em);
    ost.end_on_lasting_refusal = lasting;
    if (opened) break;
  }
  if (!opened) {
    hvunit("end", mrefun, em);
    return;
  }

  st.lenfullnamehvhtm =
      std::max<std::int32_t>(1, static_cast<std::int32_t>(tf_len_trim(st.fullnamehvhtmmanfile)));
  const Outcome outcome = read_block(mrefun, st);
  if (outcome == Outcome::complete) {
    readok = true;
  } else {
    warn_corrupt_manual();
  }
  clseq(mrefun, "keep", em);
  hvunit("end", mrefun, em);
}

bool printable_date(std::int32_t dateint) {
  if (dateint < 10000000 || dateint > 99999999) return false;
  const std::int32_t month = dateint / 100 % 100;
  return month >= 1 && month <= 12;
}

void hvfindhtmmanrefid(std::string_view id, bool& foundid, std::int32_t& idaddress,
                       std::string_view /*errmes*/) {
  const Hvmanref& st = hvmanref();
  foundid = false;
  idaddress = 0;
  const std::int32_t n = std::min(st.htm_nmanref, mmnmanref);
  for (std::int32_t i = 1; i <= n; ++i) {
    const ManrefId& f = st.htm_manref_id[static_cast<std::size_t>(i - 1)];
    if (tf_equal(id, std::string_view(f.data(), f.size()))) {
      foundid = true;
      idaddress = i;
      return;
    }
  }
}

}  // namespace hv::manref
