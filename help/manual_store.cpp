// The manual-reference store: its build from the generated table with the
// checks of what the table gave, the search of a help id, and the printed
// form of an edition date.
#include "help/manual_store.h"

#include <array>
#include <string>

#include "core/numtext.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "help/local_manual.h"

namespace hv::manref {
namespace {

// The decimal digits of a non-negative value (a negative one ends the run
// in the digit conversion); false when that stop returned.
bool digits_of(std::int32_t value, std::string& out) {
  std::string field(20, ' ');
  std::string errmes(kErrmesLength, ' ');
  std::int32_t length = 0;
  hvpitc(value, field, length, errmes);
  if (value < 0) {
    out.clear();
    return false;
  }
  out = field.substr(0, static_cast<std::size_t>(length));
  return true;
}

// The test of a filled column: its row `n` must not begin with NUL.
template <std::size_t W>
bool row_written(const std::vector<std::array<char, W>>& column, std::int32_t n) {
  return column[static_cast<std::size_t>(n - 1)][0] != '\0';
}

// The printed date; false when a stop returned.
bool print_date(std::int32_t dateint, std::string& pstring, std::int32_t& lenpstring) {
  static constexpr std::array<const char*, 12> kMonths = {
      "January", "February", "March",     "April",   "May",      "June",
      "July",    "August",   "September", "October", "November", "December"};
  pstring.assign(mm_mr_cd_pstring, ' ');
  lenpstring = 0;
  std::string digits;
  if (!digits_of(dateint, digits)) return false;
  if (digits.size() != 8) {
    error_stop("HVMRCDPS", "E-DateInt must be exactly 8 digits", prog_err_id);
    return false;
  }
  const int month = (digits[4] - '0') * 10 + (digits[5] - '0');
  if (month < 1 || month > 12) {
    error_stop("HVMRCDPS", "E-Month identifier must be one of 01,...,12", prog_err_id);
    return false;
  }
  std::string text = digits.substr(6, 2) + " " + kMonths[static_cast<std::size_t>(month - 1)] +
                     " " + digits.substr(0, 4);
  tf_assign(pstring, text);
  lenpstring = static_cast<std::int32_t>(tf_len_trim(pstring));
  return true;
}

// Ends the run for a bad value of the table.
void bad_value(std::string_view what, std::int32_t value) {
  std::string digits;
  if (!digits_of(value, digits)) return;
  error_stop("HVIHVMANREFS", std::string(what) + digits, prog_err_id);
}

void null_row(std::string_view column, std::int32_t n) {
  std::string digits;
  if (!digits_of(n, digits)) return;
  error_stop("HVIHVMANREFS", "E-" + std::string(column) + "(" + digits + ") is NULL",
             prog_err_id);
}

}  // namespace

Hvmanref& hvmanref() {
  static Hvmanref state;
  return state;
}

void hvimanrefs(std::string_view errmes) {
  Hvmanref& st = hvmanref();
  // A build that a returning stop cut short leaves no rows to search.
  auto give_up = [&st] { st.nmanref = 0; };

  st.table.getnhelpid(st.nmanref);
  if (st.nmanref < 1 || st.nmanref > mmnmanref) {
    bad_value("E-Bad NManRef value: ", st.nmanref);
    return give_up();
  }
  st.table.gethelpdate(st.manref_creation_date);
  if (st.manref_creation_date < 20110101 || st.manref_creation_date > 21110101) {
    bad_value("E-Bad ManRef_Creation_Date value: ", st.manref_creation_date);
    return give_up();
  }
  st.table.setmanref_id(st.manref_id, st.nmanref);
  if (!row_written(st.manref_id, st.nmanref)) {
    null_row("ManRef_ID", st.nmanref);
    return give_up();
  }
  st.table.setmanref_sectionno(st.manref_sectionno, st.nmanref);
  if (!row_written(st.manref_sectionno, st.nmanref)) {
    null_row("ManRef_SectionNo", st.nmanref);
    return give_up();
  }
  st.table.setmanref_text(st.manref_text, st.nmanref);
  if (!row_written(st.manref_text, st.nmanref)) {
    null_row("ManRef_Text", st.nmanref);
    return give_up();
  }
  if (!print_date(st.manref_creation_date, st.mr_cd_pstring, st.len_mr_cd_pstring))
    return give_up();

  st.havehtmmanrefs = false;
  bool readok = false;
  hvreadhtmmanrefs(readok, errmes);
  if (!readok) return;
  // A local date that cannot be printed marks a damaged manual, which is
  // warned about; the built-in table is used alone.
  if (!printable_date(st.htm_manref_creation_date)) {
    warn_corrupt_manual();
    return;
  }
  st.havehtmmanrefs =
      print_date(st.htm_manref_creation_date, st.htm_mr_cd_pstring, st.len_htm_mr_cd_pstring);
}

void hvmanref_ready(std::string_view errmes) {
  Hvmanref& st = hvmanref();
  if (st.hvrefinitialised) return;
  hvimanrefs(errmes);
  st.hvrefinitialised = true;
}

void hvfindmanrefid(std::string_view id, std::int32_t& idaddress, std::string_view /*errmes*/) {
  const Hvmanref& st = hvmanref();
  idaddress = 0;
  for (std::int32_t i = 1; i <= st.nmanref; ++i) {
    const ManrefId& f = st.manref_id[static_cast<std::size_t>(i - 1)];
    if (tf_equal(id, std::string_view(f.data(), f.size()))) {
      idaddress = i;
      return;
    }
  }
  error_stop("HVFindManRefID", "E-ManRef identifier not found:" + std::string(id), prog_err_id);
}

void hvmrcdps(std::int32_t dateint, std::string& pstring, std::int32_t& lenpstring,
              std::string_view /*errmes*/) {
  print_date(dateint, pstring, lenpstring);
}

}  // namespace hv::manref
