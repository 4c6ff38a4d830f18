// Array statements for the text-array reader and writer: prompts, size
// checks against the file, and the written comments and statement.
#include "har/array_statements.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/callstack.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/size_text.h"
#include "har/text_howmuch.h"

namespace hv {
namespace {

constexpr std::string_view kBreak = "\\\\n";

void stop_prog(const char* routine, std::string& errmes, std::string_view text) {
  tf_set_message(errmes, text);
  error_stop(routine, errmes, prog_err_id);
}

// The size text of the first `n` sizes (a negative `n` finds the count).
template <class Int>
std::string size_text(std::int32_t n, std::span<const Int> sizes, std::string& errmes) {
  std::vector<std::int64_t> wide(sizes.begin(), sizes.end());
  if (wide.empty()) wide.push_back(1);
  std::string chr(256, ' ');
  std::int32_t lchar = 0;
  hvcxsz2i8(n, std::span<const std::int64_t>(wide).first(std::min<std::size_t>(wide.size(), 15)), chr, lchar, errmes);
  return chr.substr(0, static_cast<std::size_t>(lchar));
}

// The check shared by the 4-byte and 8-byte forms.
template <class Int>
void check_sizes(std::span<const Int> rqsz, std::int32_t fldim, std::span<const Int> flsz,
                 std::string_view dataslicestring, bool& szok, bool& perfm, std::string& errmes) {
  // 1.
  bool exact = true;
  for (std::size_t i = 0; i < static_cast<std::size_t>(fldim) && exact; ++i) exact = flsz[i] == rqsz[i];
  for (std::size_t i = static_cast<std::size_t>(std::max(fldim, 0)); i < 15 && exact; ++i) exact = rqsz[i] == 1;
  if (exact) {
    perfm = szok = true;
    return;
  }
  // 2.
  perfm = false;
  std::vector<std::int64_t> want, have;
  for (std::size_t i = 0; i < 15; ++i) {
    if (rqsz[i] > 1) want.push_back(rqsz[i]);
  }
  for (std::size_t i = 0; i < static_cast<std::size_t>(fldim); ++i) {
    if (flsz[i] > 1) have.push_back(flsz[i]);
  }
  if (want == have) {
    szok = true;
    return;
  }
  // 3.
  szok = false;
  const std::string ds(dataslicestring);
  const std::string wanted = size_text<std::int64_t>(static_cast<std::int32_t>(want.size()), want, errmes);
  const std::vector<std::int64_t> found(flsz.begin(), flsz.begin() + fldim);
  const std::string onfile = size_text<std::int64_t>(fldim, found, errmes);
  hv_to_out('t', 0, kBreak, " Expecting ", ds, " of size ", wanted, " but found");
  hv_to_out('t', 0, "     ", ds, " of size ", onfile, " on the file.");
}

// Writes the comments and the statement of an array on `actun` (steps 5 to
// 8 of the write).
void write_statement(std::int32_t actun, char rqdtp, std::string_view style, std::string_view datsep, bool solnfl,
                     bool wras, std::span<const std::int32_t> rqsz, std::int32_t rqdim, std::int32_t lengthstrings,
                     bool usesei, bool wrhdln, std::string_view wrhead, std::string_view wrlnm, std::string& errmes) {
  // 5.
  if (wras) {
    hv_to_out('u', actun, kBreak, " ! Showing this as an array of size ", size_text<std::int32_t>(rqdim, rqsz, errmes));
  }
  // 6.
  const std::string m = usesei && rqdtp == 'r' ? "4" : "5";
  if (rqdtp != 'c' && rqdim != 1) {
    std::string text;
    if (style == "col") {
      text = solnfl ? " ! Solutions in rows, each column is a different component (max of " + m + "/line),"
                    : " ! (Entries are written one \"column\" at a time - maximum of " + m + " per line.)";
    } else if (style == "row") {
      text = solnfl ? " ! Solutions in columns (max of " + m + "/line) - each row is a different component"
                    : " ! (Entries are written one \"row\" at a time - maximum of " + m + " per line.)";
    } else if (style == "sho") {
      text = " ! (A maximum of " + m + " entries are written per line.)";
    } else if (style == "sso" && solnfl) {
      text = " ! Solutions in columns - each row is a different component";
    }
    if (!text.empty()) hv_to_out('u', actun, kBreak, text);
  }
  // 7.
  if (style == "sse" && usesei) return;
  if (style == "sso" || style == "sse") {
    if (rqdim > 2 && !solnfl) {
      std::int64_t nmat = 1;
      for (std::size_t k = 2; k < static_cast<std::size_t>(rqdim); ++k) nmat *= rqsz[k];
      std::string two(64, ' ');
      std::int32_t l2 = 0;
      hvcxsz(2, rqsz[0], rqsz[1], 1, 1, 1, 1, 1, two, l2, errmes);
      hv_to_out('u', actun, kBreak, "! (The next array is shown as ", std::to_string(nmat),
                " matrices - each of size ", two.substr(0, static_cast<std::size_t>(l2)), ".)");
    }
    if (style == "sse") return;
  }
  // 8.
  std::string line = " ";
  const char sep = style == "sso" && !datsep.empty() ? datsep.front() : ' ';
  for (std::size_t k = 0; k < static_cast<std::size_t>(rqdim); ++k) {
    line += std::to_string(rqsz[k]);
    line += sep;
  }
  line += ' ';
  if (rqdtp == 'r') {
    line += "real ";
  } else if (rqdtp == 'i') {
    line += "integer ";
  } else {
    line += "strings length " + std::to_string(lengthstrings) + " ";
  }
  if (style == "col") {
    if (rqdim > 1) line += "col_order";
  } else if (style == "row") {
    if (rqdim > 1) line += "row_order";
  } else if (style == "sso") {
    line += "spreadsheet";
  } else {
    stop_prog("TXPHMD2", errmes, "E-Unexpected DFTOPT");
    return;
  }
  if (!wrhdln) {
    hv_to_out('u', actun, kBreak);
    line += ";";
  } else {
    const std::string_view h = tf_trim(wrhead);
    line += " header \"" + std::string(h.empty() ? " " : h) + "\" longname";
    hv_to_out('u', actun, kBreak, std::string(tf_trim(line)));
    const std::string_view l = tf_trim(wrlnm);
    line = " \"" + std::string(l.empty() ? " " : l) + "\" ;";
  }
  if (rqdtp == 'c') {
    hv_to_out('u', actun, std::string(tf_trim(line)));
  } else {
    hv_to_out('u', actun, std::string(tf_trim(line)), kBreak);
  }
}

}  // namespace

void hvchmd2(std::span<const std::int32_t> rqsz, std::int32_t fldim, std::span<const std::int32_t> flsz,
             std::string_view dataslicestring, bool& szok, bool& perfm, std::string& errmes) {
  CallName cn("HVCHMD2");
  check_sizes(rqsz, fldim, flsz, dataslicestring, szok, perfm, errmes);
}

void hvchmd(std::span<const std::int32_t> rqsz, std::int32_t fldim, std::span<const std::int32_t> flsz, bool& szok,
            bool& perfm, std::string& errmes) {
  CallName cn("HVCHMD");
  hvchmd2(rqsz, fldim, flsz, "data", szok, perfm, errmes);
}

void hvchmd2i8(std::span<const std::int64_t> rqsz, std::int32_t fldim, std::span<std::int64_t> flsz,
               std::string_view dataslicestring, bool& szok, bool& perfm, std::string& errmes) {
  CallName cn("HVCHMD2I8");
  for (std::size_t i = static_cast<std::size_t>(std::max(fldim, 0)); i < 15 && i < flsz.size(); ++i) flsz[i] = 1;
  check_sizes<std::int64_t>(rqsz, fldim, flsz, dataslicestring, szok, perfm, errmes);
}

void hvchmdi8(std::span<const std::int64_t> rqsz, std::int32_t fldim, std::span<std::int64_t> flsz, bool& szok,
              bool& perfm, std::string& errmes) {
  CallName cn("HVCHMDI8");
  hvchmd2i8(rqsz, fldim, flsz, "data", szok, perfm, errmes);
}

void txphmd2(std::string_view acttp, std::int32_t actun, char rqdtp, bool knowsz, bool fixdim, std::string& dftopt,
             std::string_view datsep, bool solnfl, bool wras, std::span<const std::int32_t> orsz, bool& isrd,
             bool& iswr, bool& isterm, std::span<std::int32_t> rqsz, std::int32_t& rqdim,
             std::span<std::int32_t> rqmap, std::int32_t& lengthstringsonfile, bool usesei, bool& perfm,
             bool& doneok, bool wrhdln, std::string_view wrhead, std::string_view wrlnm, std::string& errmes) {
  static constexpr char kName[] = "TXPHMD2";
  CallName cn(kName);
  // 1.
  doneok = true;
  isterm = actun == 0;
  if (acttp == "r") {
    isrd = true;
    iswr = false;
    lengthstringsonfile = 0;
  } else if (acttp == "w") {
    isrd = false;
    iswr = true;
  } else {
    stop_prog(kName, errmes, "E-Unexpected ACTTP");
    return;
  }
  if (rqdtp != 'r' && rqdtp != 'i' && rqdtp != 'c') {
    stop_prog(kName, errmes, "E-Unexpected RQDTP");
    return;
  }
  if (!knowsz && (iswr || isterm)) {
    stop_prog(kName, errmes, "E-Unexpected KNOWSZ");
    return;
  }
  // 2.
  for (std::size_t k = 0; k < 15; ++k) rqmap[k] = 0;
  if (knowsz) {
    if (fixdim) {
      rqdim = 1;
      for (std::size_t k = 0; k < 15; ++k) {
        rqsz[k] = orsz[k];
        rqmap[k] = static_cast<std::int32_t>(k + 1);
        if (orsz[k] != 1) rqdim = static_cast<std::int32_t>(k + 1);
      }
    } else {
      std::int32_t n = 0;
      for (std::size_t k = 0; k < 15; ++k) rqsz[k] = 1;
      for (std::size_t k = 0; k < 15; ++k) {
        if (orsz[k] > 1 || orsz[k] == 0) {
          rqsz[static_cast<std::size_t>(n)] = orsz[k];
          rqmap[static_cast<std::size_t>(n)] = static_cast<std::int32_t>(k + 1);
          ++n;
        }
      }
      rqdim = std::max(n, 1);
    }
  }
  const std::string style(tf_trim(std::string_view(dftopt).substr(0, std::min<std::size_t>(dftopt.size(), 3))));
  if (iswr) {
    write_statement(actun, rqdtp, style, datsep, solnfl, wras, rqsz, rqdim, lengthstringsonfile, usesei, wrhdln,
                    wrhead, wrlnm, errmes);
    return;
  }
  // 3.
  if (isterm) {
    std::string chr(256, ' ');
    std::int32_t lchar = 0, n = rqdim;
    hvcxsz3(n, 15, rqsz, chr, lchar, errmes);
    hv_to_out('t', 0, kBreak, " Expecting input of an array of size ", chr.substr(0, static_cast<std::size_t>(lchar)));
    return;
  }
  // 4.
  bool imeof = false, isok = false, hdfnd = false, lnfnd = false, cffnd = false;
  std::string header(4, ' '), lname(70, ' '), csname(12, ' ');
  const std::array<std::string, 1> setnames{std::string(12, ' ')};
  std::array<std::int32_t, 15> arg{};
  std::array<std::string, 15> arge;
  char dattp = rqdtp;
  txhmdf(actun, rqsz, rqdim, true, dattp, dftopt, imeof, isok, lengthstringsonfile, hdfnd, header, lnfnd, lname,
         false, cffnd, 1, 0, setnames, csname, arg, arge, errmes);
  if (imeof) {
    hv_to_out('t', 0, kBreak, " There is no \"how much data\" information on the file.");
    doneok = false;
    return;
  }
  if (!isok) {
    doneok = false;
    return;
  }
  perfm = false;
  if (knowsz) {
    bool szok = false;
    hvchmd(orsz, rqdim, rqsz, szok, perfm, errmes);
    if (!szok) doneok = false;
  }
}

void txphmd(std::string_view acttp, std::int32_t actun, char rqdtp, bool knowsz, bool fixdim, std::string& dftopt,
            std::string_view datsep, bool solnfl, bool wras, std::span<const std::int32_t> orsz, bool& isrd,
            bool& iswr, bool& isterm, std::span<std::int32_t> rqsz, std::int32_t& rqdim,
            std::span<std::int32_t> rqmap, bool usesei, bool& perfm, bool& doneok, bool wrhdln,
            std::string_view wrhead, std::string_view wrlnm, std::string& errmes) {
  CallName cn("TXPHMD");
  std::int32_t length = 0;
  txphmd2(acttp, actun, rqdtp, knowsz, fixdim, dftopt, datsep, solnfl, wras, orsz, isrd, iswr, isterm, rqsz, rqdim,
          rqmap, length, usesei, perfm, doneok, wrhdln, wrhead, wrlnm, errmes);
}

}  // namespace hv
