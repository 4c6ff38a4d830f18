// Reading the values of set mappings as element names.
#include "model/mapping_values.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "cmf/data_files.h"
#include "core/callstack.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/data_get.h"
#include "har/data_put.h"
#include "har/header_lists.h"
#include "har/text_howmuch.h"
#include "model/engine_counts.h"
#include "model/model_callbacks.h"
#include "model/mqmgcom1.h"
#include "model/pass_state.h"
#include "model/set_tables.h"
#include "model/subset_map_store.h"
#include "model/subset_relation.h"
#include "sys/close.h"
#include "sys/fileio.h"
#include "sys/prompts.h"

namespace hv {

namespace {

// Turns a number counted from 1 into a vector index, so 1 gives 0. The argument must be at least
// 1, since 0 would wrap round to the largest size_t.
std::size_t at(std::int64_t n) { return static_cast<std::size_t>(n - 1); }

// The cut to 12 characters comes before the trim, so blanks left at the end of the cut go too.
// NameIndex both stores and looks up through this function, so "wool" and "WOOL  " meet in the
// same entry.
std::string key_of(std::string_view name) { return upper_ascii(tf_trim(name.substr(0, std::min<std::size_t>(name.size(), 12)))); }

// Works on a copy of errmes, so the caller's text is left as it was. The abort keeps the
// [[noreturn]] promise should error_stop come back.
[[noreturn]] void stop(std::string& errmes, std::string_view text, std::int32_t cls) {
  std::string msg = errmes;
  tf_set_message(msg, text);
  error_stop("MGRMPE", msg, cls);
  std::abort();
}

// A failed read or an end of file on the text file on `unit`: the class's
// report names the unit's file, with the read status.
[[noreturn]] void read_stop(const std::string& errmes, std::int32_t cls, std::optional<std::int32_t> ios,
                            std::int32_t unit) {
  error_stop("MGRMPE", errmes, cls, ios, unit);
  std::abort();
}

std::string trimmed(std::string_view s) { return std::string(tf_trim(s)); }

// Prints the expected and the found count before stopping, because the message handed to stop
// carries neither number.
[[noreturn]] void count_report(const std::string& map, std::int32_t n, std::int32_t found, std::string_view header,
                               std::string& errmes) {
  hv_to_out('t', 0, "\\\\n %% Error reading elements for set mapping '", map, "'.");
  hv_to_out('t', 0, "\\\\n  Expected ", std::to_string(n), " strings at header '", trimmed(header), "' but found ",
            std::to_string(found), ".");
  stop(errmes, "E-Unexpected number of strings", user_err_id);
}

}  // namespace

NameIndex::NameIndex(std::int32_t setno) {
  const Mqmgcom1& m = mqmgcom1();
  const std::vector<std::string>& stel = dxinc3().stel;
  // The names of the set lie one after another in stel from position a: with a = 11 and n = 3 they
  // are entries 11 to 13.
  const std::int32_t n = m.ssz[at(setno)], a = m.stadd[at(setno)];
  // A negative size would turn into a huge count in the cast, so it is held at 0.
  pos_.reserve(static_cast<std::size_t>(std::max(n, 0)));
  // emplace leaves an existing key alone, which is what makes the first of two equal names win.
  for (std::int32_t i = 1; i <= n; ++i) pos_.emplace(key_of(stel[at(a + i - 1)]), i);
}

// 0 can stand for an absent name because positions start at 1.
std::int32_t NameIndex::find(std::string_view name) const {
  const auto it = pos_.find(key_of(name));
  return it == pos_.end() ? 0 : it->second;
}

// Works in two halves: all n names are collected from one of three sources, then each is looked up
// in the codomain and its position stored. A wrong count or a failed read therefore stops the run
// before this function stores a value.
void mgrmpe(std::int32_t igno, std::int32_t& actun, std::span<const std::int32_t> fullargsetno,
            std::span<const std::int32_t> argsetno, std::span<const std::int32_t> argeltno, std::int32_t numsstouse,
            bool ignorevodurarss, std::string& dftopt, std::string& errmes) {
  CallName cn("MGRMPE");
  const Mqmgcom1& m = mqmgcom1();
  const std::vector<std::string>& stel = dxinc3().stel;
  tf_assign(dftopt, "");
  const std::int32_t rdno = m.igtbn[at(igno)], csno = m.rdcsn[at(rdno)];
  if (m.csmpdm[at(csno)] < 1 || m.cstp[at(csno)] != 'i') stop(errmes, "E-Expect set mapping here", prog_err_id);
  const std::int32_t dom = m.csmpdm[at(csno)], cod = m.csmpcd[at(csno)];
  const std::int32_t flno = m.rdfln[at(rdno)];
  std::string header = m.rdhd[at(rdno)];
  const std::int32_t full = fullargsetno[0], over = argsetno[0], elt = argeltno[0];
  // A single element needs one name. Otherwise one is needed for each element of the set read
  // over, which is the whole domain when over equals full.
  const std::int32_t n = elt != 0 ? 1 : m.ssz[at(over)];
  const std::string map = trimmed(m.csnam[at(csno)]);

  std::string display = map;
  if (elt >= 1)
    display += "(\"" + trimmed(stel[at(m.stadd[at(dom)] + elt - 1)]) + "\")";
  else if (over != full)
    display += "(" + trimmed(m.stnam[at(over)]) + ")";
  if (display.size() > 80) display.resize(80);
  hv_to_out('t', 0, "\\\\n Reading the values of set mapping '", display, "'");

  const bool prelim = dxinc1().prelim, fstpas = mgrun1().fstpas;
  enum class Source { har, text, terminal } source = Source::terminal;
  bool keep = false;
  // A file number of -1 means the read names no file. With a file, a blank header selects the text
  // form.
  if (flno != -1) {
    source = tf_len_trim(header) > 0 ? Source::har : Source::text;
  } else if (fstpas && !prelim) {
    // actun is a reference, so the caller's unit changes as well. The header is the read number in
    // four digits, "0007" for read 7, and must keep the form used by the putcv call at the end.
    actun = dxinc1().rdtun;
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04d", rdno);
    header = digits;
    hvrew(actun, errmes);
    source = Source::har;
  } else {
    // Names are also asked for when neither the preliminary nor the first pass is running, but
    // then they are not kept.
    keep = prelim;
  }

  std::vector<std::string> strings;
  if (source == Source::har) {
    char found = ' ';
    std::int32_t numdim = 0, total = 0;
    std::array<std::int32_t, 15> dimsz{};
    hahmd7(actun, str(trimmed(header)), false, false, false, 'c', found, numdim, dimsz, total, errmes);
    // Numeric data is reported as a user error with the type found; a type that is none of the
    // three known letters counts as a program error.
    if (found == 'r' || found == 'i') {
      const std::string kind = found == 'r' ? "real" : "integer";
      hv_to_out('t', 0, "\\\\n Expected character data, found ", kind, " data");
      hv_to_out('t', 0, "  at header '", trimmed(header), "'.");
      stop(errmes, "E-Expected character data, found " + kind + " data", user_err_id);
    }
    if (found != 'c') {
      hv_to_out('t', 0, "\\\\n Unexpected data type at header '", trimmed(header), "'.");
      stop(errmes, std::string("E-Unexpected data type: ") + found, prog_err_id);
    }
    if (total != n) count_report(map, n, total, header, errmes);
    // At least one string is set up even when n is 0, each already 12 blanks wide.
    strings.assign(static_cast<std::size_t>(std::max(n, 1)), std::string(12, ' '));
    std::int32_t nread = 0, chl = 0;
    std::string lname(80, ' ');
    getcvn(actun, trimmed(header), strings, n, 1, nread, chl, lname, errmes);
  } else if (source == Source::text) {
    std::array<std::int32_t, 15> dimsz{};
    std::int32_t numdim = 0, len = 0;
    char dattp = 'c';
    bool imeof = false, isok = false, hdfnd = false, lnfnd = false, cffnd = false;
    std::string tdft(4, ' '), thd(4, ' '), tln(70, ' '), csname(12, ' ');
    std::array<std::int32_t, 15> arg{};
    std::array<std::string, 15> arge{};
    txhmdf(actun, dimsz, numdim, true, dattp, tdft, imeof, isok, len, hdfnd, thd, lnfnd, tln, false, cffnd, 1, 0, {},
           csname, arg, arge, errmes);
    // The end of file is tested before isok so that it gets its own error class and status instead
    // of the general read error.
    if (imeof) read_stop(errmes, end_in_read_err_id, fio::ios_eof, actun);
    if (!isok) read_stop(errmes, read_err_id, std::nullopt, actun);
    if (dimsz[0] != n) count_report(map, n, dimsz[0], header, errmes);
    // Longer strings are refused here because tf_fit below would cut them to 12 characters, and a
    // cut name could match the wrong element.
    if (len > 12) {
      hv_to_out('t', 0, "\\\\n %% Error reading elements for set mapping '", map, "'.");
      hv_to_out('t', 0, "\\\\n Found strings of length ", std::to_string(len),
                " but expect strings of length 12 or less.");
      stop(errmes, "E-Unexpected length of strings", user_err_id);
    }
    strings.reserve(static_cast<std::size_t>(n));
    for (std::int32_t k = 1; k <= n; ++k) {
      std::string rec;
      const int ios = fio::read_record(actun, rec);
      if (ios == fio::ios_eof) read_stop(errmes, end_in_read_err_id, ios, actun);
      if (ios != fio::ios_ok) read_stop(errmes, read_err_id, ios, actun);
      strings.push_back(tf_fit(rec, 12));
    }
  } else {
    hv_to_out('t', 0, "\\\\n Reading the set mapping '", map, "' which maps");
    hv_to_out('t', 0, "  the set '", trimmed(m.stnam[at(dom)]), "' into the set '", trimmed(m.stnam[at(cod)]), "'.");
    if (elt >= 1)
      hv_to_out('t', 0, "Just reading where the mapping maps the element \"",
                trimmed(stel[at(m.stadd[at(dom)] + elt - 1)]), "\".");
    else if (over != full)
      hv_to_out('t', 0, "Just reading where the mapping maps the elements of \\\\n the subset ",
                trimmed(m.stnam[at(over)]), ".");
    hv_to_out('t', 0, "\\\\n Expecting ", std::to_string(n), " character strings, all elements of\\\\n  the set '",
              trimmed(m.stnam[at(cod)]), "'. Please input them one per line.");
    strings.reserve(static_cast<std::size_t>(n));
    for (std::int32_t k = 1; k <= n; ++k) {
      std::string s(12, ' ');
      hvincs(s, errmes);
      strings.push_back(s);
    }
  }

  // The chain of subsets for a READ over a subset.
  std::vector<std::int32_t> chain(60);
  std::int32_t level = 0;
  const bool subset = elt == 0 && over != full;
  // The test of subset comes first, so the chain is looked for only when reading over a proper
  // part of the domain. level and chain are used again when the values are stored.
  if (subset && !mqsmis_model(over, full, ignorevodurarss, numsstouse, level, chain, "SSDECN", errmes)) {
    hv_to_out('t', 0, "ArgSetNo(1)=", std::to_string(over), ", FullArgSetNo(1)=", std::to_string(full));
    stop(errmes, "E-Not a subset", prog_err_id);
  }
  if (subset && m.sttp[at(over)] != 'n' && m.sttp[at(over)] != 'i')
    stop(errmes, std::string("E-Unexpected SSTP: ") + m.sttp[at(over)], prog_err_id);

  mgal1c(csno, errmes);
  // Fetched after the mgal1c call for the same coefficient; values is indexed by position in the
  // full domain, not by the order of reading.
  std::int32_t* values = mgctp_ints(csno, errmes);
  const NameIndex index(cod);
  for (std::int32_t k = 1; k <= n; ++k) {
    const std::string& s = strings[at(k)];
    const std::int32_t v = index.find(s);
    if (v == 0) {
      hv_to_out('t', 0, "\\\\n %% The element '", trimmed(s), "' is not in the codomain of\\\\n     the set mapping '",
                map, "'.");
      stop(errmes, "E-Element not in codomain", user_err_id);
    }
    // k counts the names read, e is the place in the full domain. Over the whole domain they
    // agree. For the single element 4, n is 1 and the one name goes to values[3]. For a subset,
    // carry_up_chain turns the place in the subset into the place in the full set.
    std::int64_t e = k;
    if (elt >= 1) {
      e = elt;
    } else if (subset) {
      e = carry_up_chain(m.sttp[at(over)], level, chain, k);
    }
    values[at(e)] = v;
  }

  // Placed after the loop, so names are kept only once each has been found in the codomain; a
  // mistyped one stops the run before anything is written.
  if (keep && source == Source::terminal) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04d", rdno);
    putcv(dxinc1().rdtun, digits, strings, n, 1, n, 12,
          std::string("Strings for MGRMPE: Read number ") + digits + " from terminal", errmes);
  }
}

}  // namespace hv
