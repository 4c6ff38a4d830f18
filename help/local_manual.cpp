// The help-id block of the local manual file "hvmanual.htm": finding the
// file in the suite folder, reading the block into the store's local table,
// the warning on a damaged block, and the search of a help id in the table.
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
#include <string>

#include "core/output.h"
#include "core/str.h"
#include "core/textfield.h"
#include "help/manual_store.h"

namespace hv::manref {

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

void hvreadhtmmanrefs(bool& readok, std::string_view /*errmes*/) {
  // The reader of the file comes with the file layer's openers; until then
  // no local manual is found.
  readok = false;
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
