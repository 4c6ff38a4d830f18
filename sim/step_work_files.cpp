// The coefficient work files and the end-solution files between the steps
// and subintervals of a simulation.
#include "sim/step_work_files.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "cmf/result_units.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/array_view.h"
#include "har/blocked_1d.h"
#include "har/data_get.h"
#include "har/header_transfer.h"
#include "model/coef_read.h"
#include "model/coef_write.h"
#include "model/mqmgcom1.h"
#include "model/ucx_names.h"
#include "sys/close.h"
#include "sys/echo_switches.h"
#include "sys/fileio.h"
#include "sys/open.h"
#include "sys/platform_params.h"
#include "sys/switches.h"
#include "sys/units.h"

namespace hv {
namespace {

// Moves coefficient values between memory and Header Array work files, and copies solution columns
// from one sequential file to another between subintervals. For coefficients, the call's arguments
// are first boiled down to one small record, which then decides the file to open, the line printed
// and the coefficients handled, so that writing and reading go through the same selection. The
// model tables are shared state: a read from an SLC file changes them before any values are
// transferred. For solutions, one caller-supplied work column holds each column in turn, so it
// must be written out before the next is read.
constexpr char kMgrwcv[] = "MGRWCV";
constexpr char kMgceps[] = "MGCEPS";
constexpr char kFill[] = "    ";
constexpr std::int32_t kLastHeaderNumber = 9999;

// Turns a number counted from 1 into a vector index: coefficient 12 is entry 11. The number must
// be at least 1, since 0 would wrap round to a huge unsigned index.
std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

// What one call of `mgrwcv` does.
struct WorkFileCall {
  bool write = false;
  char kind = ' ';           // 'u', 'U' or 'b'
  bool presim = false;       // "r", "b" at subinterval 1: values from the SLC file
  bool current_slc = false;  // ... from the SLC file this run is writing
  bool usecsnud = false;
  // Matters only with kind 'b', where a value above 1 lets set mappings through the `usecsnud`
  // test.
  std::int32_t ksint = 0;
};

// Whether coefficient g belongs on the work file.
bool admitted(const Mqmgcom1& m, std::int32_t g, const WorkFileCall& c) {
  // The tests are all exclusions, so a coefficient must pass each one that applies to the call. A
  // set mapping with `csnud` 'n' is refused on the Update Work file but passes on the Interval
  // Work file at subinterval 2. Write and read must be called with the same `usecsnud`, or the
  // read would look for headers that were not written.
  const std::size_t i = at(g);
  const bool interval = c.kind == 'b' && c.ksint > 1;
  if (c.usecsnud && m.csnud[i] != 'y' && !(interval && m.csmpdm[i] >= 1)) return false;
  if (c.presim && m.cscalc[i] == 'n') return false;
  if (c.kind == 'U' && m.csiufm[i] != 'y') return false;
  if (m.csow[i]) return false;
  return m.csvodurar[i] != 'y';
}

// Four-digit header names hold coefficients 1 to 9999 only: a larger one
// that the file must hold would meet another coefficient's header.
void check_header_numbers(const Mqmgcom1& m, const WorkFileCall& c, std::string& errmes) {
  // The loop has nothing to do for models of up to 9999 coefficients. In a larger one, a
  // high-numbered coefficient that `admitted` refuses does no harm, because it gets no header.
  for (std::int32_t g = kLastHeaderNumber + 1; g <= m.numcs; ++g) {
    if (admitted(m, g, c)) stop_as(kMgrwcv, errmes, "E-Too many coefficients for work-file headers", user_err_id);
  }
}

std::string header_of(std::int32_t g) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d", static_cast<int>(g));
  return buf;
}

// One-character entries of a character header into a table of letters.
void get_letters(std::int32_t unit, const char* header, std::vector<char>& letters, std::int32_t capacity,
                 std::int32_t count, std::string& errmes) {
  // With no entries expected the header is not looked for and the table stays as it was. Otherwise
  // `letters` must already have at least `count` entries.
  if (count <= 0) return;
  std::vector<std::string> texts(static_cast<std::size_t>(capacity), std::string(1, ' '));
  std::string lname(70, ' ');
  getcvc(unit, header, texts, capacity, 1, count, 1, lname, errmes);
  for (std::int32_t k = 1; k <= count; ++k) letters[at(k)] = texts[at(k)][0];
}

void open_or_stop(std::int32_t unit, std::string_view name, std::string_view status, std::string_view text,
                  std::string& errmes) {
  bool ok = false;
  opflpn(unit, name, status, "header", ok, errmes);
  if (!ok) stop_as(kMgrwcv, errmes, text, user_err_id);
}

void print_line(const WorkFileCall& c) {
  const char* line = nullptr;
  if (c.write) {
    line = c.kind == 'u'   ? "\\\\n (Writing the Update Work file.)"
           : c.kind == 'U' ? "\\\\n (Writing the UC5/6/7 file.)"
                           : "\\\\n (Writing the Interval Work file.)";
  } else if (c.kind == 'u') {
    // A read with kind 'U' cannot get here, because `mgrwcv` stops on it first.
    line = "\\\\n (Reading the Update Work file.)";
  } else if (!c.presim) {
    line = "\\\\n (Reading the Interval Work file.)";
  } else if (c.current_slc) {
    line = "\\\\n (Reading pre-sim values from the current SLC file.)";
  } else {
    line = "\\\\n (Reading pre-sim values from the old SLC file.)";
  }
  hv_to_out('t', 0, line);
}

// Every admitted coefficient written to or read from the file on `unit`.
void transfer_coefficients(std::int32_t unit, const WorkFileCall& c, std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  for (std::int32_t g = 1; g <= m.numcs; ++g) {
    if (!admitted(m, g, c)) continue;
    const std::string header = header_of(g);
    if (c.write) {
      // "uc" selects the updated values for the UC file, "cs" the current values for the two other
      // files.
      mgwcuvv(c.kind == 'U' ? "uc" : "cs", g, "har", unit, header, tf_fit(m.csnam[at(g)], 12), false, false, errmes);
      continue;
    }
    std::array<std::int32_t, 7> sets{}, elements{};
    // The set list of a coefficient starts at the 1-based position `csstnp`: with 4 there and two
    // arguments, entries 3 and 4 of `csstn` are taken. The cap at 7 keeps the copy inside the
    // fixed arrays.
    const std::int32_t nind = std::min(m.csnind[at(g)], 7);
    for (std::int32_t k = 0; k < nind; ++k)
      sets[static_cast<std::size_t>(k)] = m.csstn[static_cast<std::size_t>(m.csstnp[at(g)] - 1 + k)];
    std::string txoo(3, ' ');
    mgrdpcu(unit, "h", header, "cs", g, sets, elements, false, "nnnn", false, txoo, errmes);
  }
}

}  // namespace

// Works in a fixed order: check the arguments, open or rewind the file, load the tables that
// `admitted` consults, transfer the coefficients, then close or reposition the file.
void mgrwcv(std::string_view act, std::string_view cfhtp, std::int32_t cfhun, std::string_view cfhfil,
            std::int32_t ksint, std::int32_t kmstsl, bool& uwkop, bool usecsnud, std::string& errmes) {
  // 1.
  if (cfhtp != "u" && cfhtp != "U" && cfhtp != "b")
    stop_as(kMgrwcv, errmes, "E-Unexpected CFHTP: " + std::string(cfhtp), prog_err_id);
  if (act == "w" && ksint == 1 && cfhtp == "b") stop_as(kMgrwcv, errmes, "E-Should not be called here", prog_err_id);
  if (cfhtp == "U" && act != "w")
    stop_as(kMgrwcv, errmes, "E-Expect ACT=\"w\" when CFHTP=\"U\" but ACT=" + std::string(act), prog_err_id);
  if (act != "w" && act != "r") stop_as(kMgrwcv, errmes, "E-Unexpected ACT", prog_err_id);

  WorkFileCall c;
  c.write = act == "w";
  c.kind = cfhtp[0];
  c.presim = !c.write && c.kind == 'b' && ksint == 1;
  const Mgslc1& slc = mgslc1();
  // The unit number tells the two SLC cases apart: it is the current file only if that file is
  // open and on the very unit passed in.
  c.current_slc = c.presim && slc.slcop && cfhun == slc.slcun;
  c.usecsnud = usecsnud;
  c.ksint = ksint;
  Mqmgcom1& m = mqmgcom1();
  // A write already has its selection tables in memory, so it can stop here before an existing
  // file is deleted or a new one made.
  if (c.write) check_header_numbers(m, c, errmes);

  // 2.
  std::int32_t unit = cfhun;
  // The UC file takes a unit of its own and a name built from the calculation and subinterval, for
  // example "sim-2-3.uc7" for subinterval 2, calculation 3.
  if (c.kind == 'U') {
    std::string desc = "UC567 ";
    hvuni2("new", unit, desc, errmes);
    std::string name(512, ' ');
    getucxfilename(kmstsl, ksint, name, errmes);
    open_or_stop(unit, name, "new", "E-Error opening UC567 file: " + std::string(tf_trim(name)), errmes);
  }

  // 4, 3.
  if (c.current_slc) {
    // The file is still being written, so it is closed and opened again as an old one before its
    // headers are read. CSCL is read ahead of the echo being switched off below, so its line still
    // appears in the output.
    clnwhf(cfhun, "keep", errmes);
    open_or_stop(cfhun, cfhfil, "old", "E-Unable to re-open current SLC file", errmes);
    get_letters(cfhun, "CSCL", m.cscalc, m.mmncs, m.numcs, errmes);
  }
  print_line(c);

  // 5.
  std::string echo(5, ' ');
  // The caller's echo setting is kept and put back at the end; in between, the transfers do not
  // print a line per header.
  hveha(echo, errmes);
  hvseha("off", errmes);

  // 6.
  if (c.write && c.kind == 'u') {
    // This setting is off for the one opening only, and is restored before `ok` is tested so that
    // a failed opening is reported under the caller's setting.
    bool efo = false;
    hvefo(efo, errmes);
    hvsefo(false, errmes);
    bool ok = false;
    opflpn(cfhun, cfhfil, "new", "header", ok, errmes);
    hvsefo(efo, errmes);
    if (!ok) stop_as(kMgrwcv, errmes, "E-Unable to open UW file", user_err_id);
    uwkop = true;
  } else if (c.write && c.kind == 'b') {
    // The unit must already be open on the file. Deleting it first means the new file holds just
    // this subinterval's headers; it stays open afterwards for the later read.
    clseq(cfhun, "delete", errmes);
    open_or_stop(cfhun, cfhfil, "new", "E-Unable to open UW file", errmes);
  } else if (!c.write) {
    hvrew(cfhun, errmes);
    if (c.presim && !c.current_slc) {
      get_letters(cfhun, "RDTX", m.rdtxor, m.mmnrd, m.numrd, errmes);
      if (m.numrd > 0) {
        std::string lname(70, ' ');
        // Each name is brought to 70 characters before the read, matching the string length asked
        // for.
        for (std::int32_t k = 1; k <= m.numrd; ++k) m.rdlnm[at(k)] = tf_fit(m.rdlnm[at(k)], 70);
        getcvc(cfhun, "RDLN", m.rdlnm, m.mmnrd, 1, m.numrd, 70, lname, errmes);
      }
      get_letters(cfhun, "CSCL", m.cscalc, m.mmncs, m.numcs, errmes);
    }
    // On a read this has to wait until CSCL is loaded, since `admitted` consults `cscalc` for
    // pre-simulation values.
    check_header_numbers(m, c, errmes);
  }

  // 7.
  transfer_coefficients(unit, c, errmes);

  // 8.
  if (!c.write && c.kind == 'u') {
    clseq(cfhun, mgdebg().on(124) ? "keep" : "delete", errmes);
    uwkop = false;
  } else if (c.current_slc) {
    clseq(cfhun, "keep", errmes);
    // Reading left the file somewhere other than its end, so it is reopened and moved there;
    // headers written later then follow the existing ones.
    open_or_stop(cfhun, cfhfil, "wro", "E-Unable to open current SLC file for repositioning", errmes);
    bool endok = false;
    endseq(cfhun, "header", endok, errmes);
    if (!endok) stop_as(kMgrwcv, errmes, "E-Could not go to end of SLC file", user_err_id);
  } else if (c.kind == 'U') {
    clnwhf(unit, "keep", errmes);
    // Gives back the unit taken above, so repeated calculations do not use up units.
    hvunit("end", unit, errmes);
  }
  hvseha(tf_trim(echo), errmes);
}

namespace {

// Appends the integer's four bytes as they lie in memory, so the records follow the machine's byte
// order.
void put4(std::string& b, std::int32_t v) {
  char c[4];
  std::memcpy(c, &v, 4);
  b.append(c, 4);
}

// The column-number record of the previous end-solution file, with the
// subinterval its values belong to.
void write_column_record(std::int32_t pnsun, std::int32_t column, std::int32_t subinterval, std::string& errmes) {
  std::string b(kFill);
  put4(b, column);
  put4(b, subinterval);
  const int ios = fio::write_record(pnsun, b);
  if (ios != 0) error_stop(kMgceps, errmes, write_err_id, ios, pnsun);
}

std::int32_t read_column_record(std::int32_t ensun, std::string& errmes) {
  std::string b;
  int ios = fio::read_record(ensun, b);
  // The column number lies in bytes 5 to 8, after the blanks, so a shorter record is turned into a
  // read error. A longer record is accepted and its tail ignored.
  if (ios == 0 && b.size() < 8) ios = fio::ios_record_short;
  if (ios < 0) error_stop(kMgceps, errmes, end_in_read_err_id, std::nullopt, ensun);
  if (ios > 0) error_stop(kMgceps, errmes, read_err_id, ios, ensun);
  std::int32_t column = 0;
  std::memcpy(&column, b.data() + 4, 4);
  return column;
}

}  // namespace

void mgceps(std::int32_t mbncol, std::span<float> pndsol, std::int32_t ensun, std::int32_t pnsun, bool ensop,
            bool pnsop, std::int32_t tbcol, std::int32_t nsubto, bool autacc, bool accok, std::int32_t ksint,
            std::string& errmes) {
  if (!ensop || !pnsop) stop_as(kMgceps, errmes, "E - ENSUN,PNSUN not open", user_err_id);
  // A rejected later subinterval leaves the previous file untouched, so it keeps the last solution
  // carried over.
  if (ksint > 1 && autacc && !accok) return;
  std::int32_t mmrlr = 0;
  hvbnf1("mmrlr", mmrlr, errmes);
  const array_view<float> column(pndsol);
  // Subtotals 1..nsubto, then the total as column 0.
  const auto column_number = [nsubto](std::int32_t k) { return k <= nsubto ? k : 0; };
  // Before any subinterval is accepted there is no solution to copy, so zero columns are written
  // and `ensun` is not read. With two subtotals they are numbered 1, 2, 0.
  if (ksint == 1 && !accok) {
    // The clamp keeps the fill within the work column and treats a negative `tbcol` as zero.
    std::fill_n(pndsol.begin(), std::clamp<std::int64_t>(tbcol, 0, static_cast<std::int64_t>(pndsol.size())), 0.0f);
    hvrew(pnsun, errmes);
    for (std::int32_t k = 1; k <= nsubto + 1; ++k) {
      write_column_record(pnsun, column_number(k), 0, errmes);
      wr1r1b(pnsun, mbncol, column, 1, tbcol, mmrlr, kFill, errmes);
    }
    return;
  }
  hvrew(ensun, errmes);
  hvrew(pnsun, errmes);
  // With automatic accuracy this point is reached only after acceptance, and the label is `ksint`
  // itself; otherwise it is one less. At `ksint` 3 the records carry 3 or 2.
  const std::int32_t subinterval = autacc ? ksint : ksint - 1;
  std::string tfilpb(4, ' ');
  for (std::int32_t k = 1; k <= nsubto + 1; ++k) {
    // Columns must come in exactly the expected order: with one subtotal, a file that starts with
    // column 0 stops here, because 1 is expected first.
    if (read_column_record(ensun, errmes) != column_number(k))
      stop_as(kMgceps, errmes, "E-Unexepcted SubtNoRead (ENSUN)", prog_err_id);
    std::int32_t total = 0;
    r1r1bd(ensun, mbncol, "MBNCOL", column, 1, total, kFill, tfilpb, errmes);
    if (total != tbcol) stop_as(kMgceps, errmes, "E-Expect TBCOL values on ENSUN", prog_err_id);
    write_column_record(pnsun, column_number(k), subinterval, errmes);
    wr1r1b(pnsun, mbncol, column, 1, tbcol, mmrlr, kFill, errmes);
  }
}

}  // namespace hv
