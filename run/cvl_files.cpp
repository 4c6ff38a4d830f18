// The SLC, UDC, temporary UDC, AVC-table and CVL files, and the calls the
// end of a pass makes to write them.
#include "run/cvl_files.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "cmf/result_units.h"
#include "cmf/run_settings.h"
#include "core/callstack.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "core/words.h"
#include "har/header_transfer.h"
#include "model/coef_write.h"
#include "model/engine_counts.h"
#include "model/mqmgcom1.h"
#include "model/pass_state.h"
#include "model/set_tables.h"
#include "model/subset_map_store.h"
#include "run/avc_file.h"
#include "run/result_records.h"
#include "sys/close.h"
#include "sys/inquire.h"
#include "sys/open.h"
#include "sys/switches.h"
#include "sys/units.h"

namespace hv {

namespace {

constexpr char kMgwacv[] = "MGWACV";

// Turns a number counted from 1 into a vector index. The number must be at least 1, as 0 would
// wrap round to a huge index.
std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

// Ends in abort, so the caller is never resumed, whatever error_stop does.
[[noreturn]] void stop(std::string& errmes, std::string_view text, std::int32_t cls) {
  tf_set_message(errmes, text);
  error_stop(kMgwacv, errmes, cls);
  std::abort();
}

// Element-name entries in use: the end of the last set whose names are known.
std::int32_t element_entries() {
  const Mqmgcom1& m = mqmgcom1();
  std::int32_t e = 0;
  // A set that starts at entry 5 with 3 elements ends at 5 + 3 - 1 = 7. The highest end is wanted
  // and not the sum of sizes; 0 comes back when no set has known names.
  for (std::int32_t s = 1; s <= m.numst; ++s)
    if (m.stelst[at(s)] == 'k') e = std::max(e, m.ssz[at(s)] + m.stadd[at(s)] - 1);
  return e;
}

// Writes the set and subset tables. The lengths follow three counts: sets, subsets, and the
// element entries worked out by element_entries.
void set_tables(std::int32_t u, std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  const Dxinc3& d3 = dxinc3();
  const std::int32_t ns = m.numst, nss = m.numss, e = element_entries();
  put_int_header(u, "SZUB", m.stszub, ns, "SZUB", errmes);
  put_int_header(u, "SSZ ", m.ssz, ns, "SSZ - set sizes", errmes);
  put_int_header(u, "SIST", m.stist, ns, "STIST - intertemporal set start positions", errmes);
  put_string_header(u, "STNM", m.stnam, ns, 12, "STNM - set names", errmes);
  put_letter_header(u, "STTP", m.sttp, ns, "STTP - set types: i (intertemporal) or n (non-intertemporal)", errmes);
  put_string_header(u, "STIM", m.stistm, ns, 6, "STISTM - intertemporal set element stems", errmes);
  put_letter_header(u, "ELST", m.stelst, ns, "STELST", errmes);
  put_string_header(u, "STLB", m.stlb, ns, 80, "STLB", errmes);
  put_int_header(u, "ELAD", m.stadd, ns, "ELAD", errmes);
  put_string_header(u, "STEL", d3.stel, e, 12, "STEL - short set element names", errmes);
  put_string_header(u, "LSTL", d3.longstel, e, 40, "LongSTEL - long set element names", errmes);
  // Builds the 4-byte subset tables that the next three headers write, so it has to run before
  // them; deallssi4 gives them up once they are written.
  setupssi4(errmes);
  const Dxinc6& d6 = dxinc6();
  put_int_header(u, "SSMP", d6.ssmpi4, d6.nssmpi4, "SSMAP", errmes);
  put_int_header(u, "SSIO", m.ssiosi4, nss, "SSIOS", errmes);
  put_int_header(u, "SSMS", m.ssmpsti4, nss + 1, "SSMPST", errmes);
  deallssi4(errmes);
  put_int_header(u, "SSLS", m.ssltsn, nss, "SSLTSN", errmes);
  put_int_header(u, "SSBS", m.ssbgsn, nss, "SSBGSN", errmes);
  put_letter_header(u, "STPS", m.stvodurar, ns, "STVODURAR", errmes);
  put_letter_header(u, "SSPS", m.ssvodurar, nss, "SSVODURAR", errmes);
}

// Writes the tables that describe the coefficients. Those counted by c stop at the last
// coefficient the file may hold, and LCNH records that number in the file.
void coefficient_tables(std::int32_t u, std::int32_t c, std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  put_letter_header(u, "RDTX", m.rdtxor, m.numrd, "RDTXOR", errmes);
  put_string_header(u, "RDLN", m.rdlnm, m.numrd, 70, "RDLNM", errmes);
  put_int_header(u, "LCNH", std::vector<std::int32_t>{c}, 1, "Last coefficient number which may be here", errmes);
  put_string_header(u, "CSNM", m.csnam, c, 12, "CSNAM", errmes);
  put_int_header(u, "CSNI", m.csnind, c, "CSNIND", errmes);
  std::int32_t t = 0;
  // CSSTN holds the entries of one coefficient after another, so its length is the sum of csnind:
  // values 2, 0 and 3 give 5 entries.
  for (std::int32_t k = 1; k <= c; ++k) t += m.csnind[at(k)];
  put_int_header(u, "CSSN", m.csstn, t, "CSSTN", errmes);
  put_string_header(u, "CSLB", m.cslb, c, 80, "CSLB", errmes);
  put_letter_header(u, "CSTP", m.cstp, c, "CSTP", errmes);
  put_int_header(u, "CSMD", m.csmpdm, c, "CSMPDM", errmes);
  put_int_header(u, "CSMC", m.csmpcd, c, "CSMPCD", errmes);
  put_letter_header(u, "CSPS", m.csvodurar, c, "CSVODURAR", errmes);
  put_letter_header(u, "IGPS", m.igvodurar, m.numig, "IGVODURAR", errmes);
  put_letter_header(u, "CSCL", m.cscalc, m.numcs, "CSCALC", errmes);
}

// Long name of coefficient c's values: the name part, a blank and the label.
std::string value_lname(std::int32_t c, bool updated_in_pass1) {
  // For a name ABC and a label Costs the results are "ABC Costs", "ABC [Vodurar] Costs" and
  // "[Updated] ABC Costs". The whole is fitted to 70 characters, so a long label loses its end.
  const Mqmgcom1& m = mqmgcom1();
  std::string name;
  if (updated_in_pass1) {
    name = "[Updated] " + tf_fit(m.csnam[at(c)], 12);
  } else if (m.csvodurar[at(c)] == 'y') {
    name = std::string(tf_trim(m.csnam[at(c)])) + " [Vodurar]";
  } else {
    name = tf_fit(m.csnam[at(c)], 12);
  }
  return tf_fit(std::string(tf_trim(name)) + " " + tf_fit(m.cslb[at(c)], 80), 70);
}

void close_kept(std::string_view desc, std::int32_t unit, std::string& errmes) {
  // Called while the unit is still open, before the close that keeps the file.
  hvfnrp(desc, unit, errmes);
  clnwhf(unit, "keep", errmes);
}

}  // namespace

std::string coefficient_header(std::int32_t c, bool updated_in_pass1, std::string& errmes) {
  char buf[16];
  if (updated_in_pass1) {
    // The thousands choose a letter and the rest fills three digits: 1234 gives V234 and 24010
    // gives T010, while 25000 and above stop. Starting with a letter, these names cannot clash
    // with the plain four-digit ones in the same file.
    const std::int32_t q = c / 1000;
    char letter = 0;
    if (q <= 6) letter = static_cast<char>('U' + q);
    else if (q <= 23) letter = static_cast<char>('A' + (q - 7));
    else if (q == 24) letter = 'T';
    else stop(errmes, "E-Not enough headers", prog_err_id);
    std::snprintf(buf, sizeof buf, "%c%03d", letter, static_cast<int>(c % 1000));
    return buf;
  }
  // Four digits hold at most 9999: a larger number has no header name.
  if (c < 0 || c > 9999) {
    tf_set_message(errmes, "E-Internal write error");
    error_stop(kMgwacv, errmes, int_write_err_id, 1);
    std::abort();
  }
  // Padded with zeros to four characters, so 12 becomes 0012.
  std::snprintf(buf, sizeof buf, "%04d", static_cast<int>(c));
  return buf;
}

// Checks its two words, finds the unit to write to, writes the chosen tables and then the
// coefficient values, and closes the file when this pass is the last to need it. It may be called
// several times for one file, and the selection word tells which tables are due.
void mgwacv(const MgwacvArgs& a, std::string& errmes) {
  CallName cn(kMgwacv);
  Mgslc1& sc = mgslc1();
  const Mqmgcom1& m = mqmgcom1();
  const Psimmod1& ps = psimmod1();
  // The words may arrive padded with blanks, so they are compared in trimmed form.
  const std::string sel(tf_trim(a.stssact));
  const std::string kind(tf_trim(a.acttp));

  // 1. Words.
  if (sel != "all" && sel != "notstss" && sel != "juststss" && sel != "none")
    stop(errmes, "E-Unexpected STSSACT:" + std::string(a.stssact), prog_err_id);
  if (kind != "slc" && kind != "udc" && kind != "avc" && kind != "udctmp" && kind != "top")
    stop(errmes, "E-Unexpected ACTTP: " + std::string(a.acttp), prog_err_id);
  // A temporary UDC file holds values and no tables, whatever the selection says.
  const bool tables = sel != "none" && kind != "udctmp";

  // 2. Target.
  std::int32_t target = 0;
  std::string tmpname(512, ' ');
  if (kind == "udctmp") {
    std::string desc = "UDCTUN";
    hvuni2("new", target, desc, errmes);
    std::string stem = a.udcfil;
    hvomsf(stem, ".udc", errmes);
    // Gives each value of kmstsl a file of its own: 1 leads to ".uc5", 2 to ".uc6".
    const std::string suffix = ".uc" + std::to_string(a.kmstsl + 4);
    bool ok = false;
    opflps(target, "new", "header", tf_trim(stem), suffix, tmpname, ok, errmes);
    if (!ok) stop(errmes, "E-Could not open temporary UDC file", user_err_id);
    hv_to_out('t', 0, "\\\\n (Writing Coefficient values to temporary UDC file.)\\\\n");
  } else if (kind == "udc") {
    target = a.udcun;
  } else if (kind == "avc") {
    target = a.avcun;
  } else {
    // Serves "slc" and "top". With no SLC file open, the CVL file is written in its place on the
    // same unit, and nothing is written when that is not wanted either.
    if (!sc.slcop) {
      if (!a.wrcvl) return;
      hviefn(0, sc.slcun, "CVL (Coefficient Values) file [for Morvantis] is", errmes);
    }
    // Like the return above, this comes before header echo is switched off, so there is nothing to
    // restore.
    if (run_settings().cpdoac) return;
    target = sc.slcun;
  }
  if (a.echo1) {
    if (kind == "udc") {
      hv_to_out('t', 0, "\\\\n (Writing post-simulation values of all Coefficients to UDC file.)\\\\n");
    } else if (kind == "slc" && !sc.slcop) {
      hv_to_out('t', 0, "\\\\n (Writing the Coefficient Values (CVL) file.)");
    } else if (kind == "slc" && sel == "juststss") {
      hv_to_out('t', 0, "\\\\n (Completing the Solution Coefficients (SLC) file.)");
    } else if (kind == "slc") {
      hv_to_out('t', 0, "\\\\n (Writing the Solution Coefficients (SLC) file.)");
    }
  }

  // 3. The last coefficient the file may hold; header writes stay silent.
  const std::int32_t c_last = kind == "slc" || a.slcasc ? m.numcs : a.numucs;
  std::string echo(5, ' ');
  // Fetches the present echo setting before it is turned off. Each return below this point has to
  // put it back, or later header writes would stay silent.
  hveha(echo, errmes);
  hvseha("off", errmes);

  // 4. Tables.
  bool values = true;
  bool slc_udc_closing = false;
  if (tables) {
    // "all" writes the three parts, "notstss" leaves out the set tables and "juststss" writes
    // nothing but them. A "notstss" call followed by a "juststss" call therefore gives the same
    // tables as one "all" call.
    if (sel != "juststss")
      put_int_header(target, "VRNO", std::vector<std::int32_t>{6}, 1, "SLC version number", errmes);
    if (sel != "notstss") set_tables(target, errmes);
    if (sel != "juststss") coefficient_tables(target, c_last, errmes);
    if (kind == "top") {
      hvseha(echo, errmes);
      return;
    }
    // Outside pass 3 a "juststss" call has just the tables to add: the values are skipped and the
    // closing step is taken at once. In pass 3 the values still follow.
    if (sel == "juststss" && !ps.vodurarpass3) {
      values = false;
      slc_udc_closing = true;
    }
  }

  // 5. The AVC values of VoduRar pass 1 come from the averages.
  if (values && kind == "avc" && ps.vodurarpass1) {
    hvseha(echo, errmes);
    return;
  }

  // 6. Coefficient values.
  if (values) {
    // In pass 1 the SLC file gets its values under the letter names, marked as updated.
    const bool updated = ps.vodurarpass1 && kind == "slc";
    for (std::int32_t c = 1; c <= c_last; ++c) {
      const char vr = m.csvodurar[at(c)];
      // Pass 1 leaves out the coefficients marked 'y' and pass 3 those marked 'n', so the two
      // passes complement each other. In other later passes this mark excludes nothing, except for
      // the temporary file.
      if (a.fstpas || ps.vodurarpass1 || kind == "udctmp") {
        if (vr == 'y') continue;
      } else if (ps.vodurarpass3 && vr == 'n') {
        continue;
      }
      if (m.cscalc[at(c)] == 'n') continue;
      // Tested after the 'n' coefficients were skipped, so csow may be set for those; together
      // with a calculated coefficient it is an internal error.
      if (m.csow[at(c)]) stop(errmes, "E-CSCALC,CSOW mismatch", prog_err_id);
      if (!m.csisallocated[at(c)]) continue;
      // The name comes from the coefficient's own number, so skipped coefficients leave gaps and
      // the others keep their names.
      const std::string header = coefficient_header(c, updated, errmes);
      // Set for type 'i' with csnind above 2: 3 sets it, 2 does not.
      const bool writereal = m.cstp[at(c)] == 'i' && m.csnind[at(c)] > 2;
      mgwcuvv("cs", c, "har", target, header, value_lname(c, updated), false, writereal, errmes);
    }
  }

  // 7. Closing.
  hvseha(echo, errmes);
  // An SLC or UDC file may stay open here for a later pass. The last branch is for a CVL file,
  // which is finished after one call.
  if (slc_udc_closing || ps.vodurarpass3 || (kind != "udctmp" && !a.wrcvl)) {
    if (a.numcp == 0 && target == sc.slcun && sc.slcop) {
      if (a.fstpas && !a.dovodurarpass1) sc.kpslc = true;
      // The SLC file is done in pass 3, or already in pass 1 when no pass 3 is to follow.
      if (ps.vodurarpass3 || (ps.vodurarpass1 && !a.dovodurarpass3)) {
        if (sc.delnewslc && a.wravc) {
          // The averages read it first and delete it then.
          clnwhf(sc.slcun, "keep", errmes);
        } else if (sc.delnewslc) {
          hv_to_out('t', 0, "Closing and deleting new SLC file");
          clseq(sc.slcun, "delete", errmes);
        } else {
          close_kept("SLC file", sc.slcun, errmes);
          sc.kpslc = true;
        }
        // Tells later calls that the unit no longer holds an open SLC file.
        sc.slcop = false;
      }
    }
    if (kind == "udc" && ((ps.vodurarpass1 && !a.dovodurarpass3) || ps.vodurarpass3))
      close_kept("UDC file", a.udcun, errmes);
  } else if (kind == "udctmp") {
    // Other code still has to read the temporary file, so it is kept; the unit taken for it by
    // hvuni2 is given up.
    clnwhf(target, "keep", errmes);
    hvunit("end", target, errmes);
  } else {
    close_kept("cvl file", sc.slcun, errmes);
    hvunit("end", sc.slcun, errmes);
  }
}

// Turns the state of the pass into calls of mgwacv, choosing for each file which tables are due,
// and finishes with the averages. Nothing happens when none of the SLC, UDC and CVL files is
// wanted.
void coefficient_value_files(const CoefficientFilesPass& p, std::string& errmes) {
  const Psimmod1& ps = psimmod1();
  const MgwacvArgs& b = p.base;
  if (!p.slc && !p.udc && !b.wrcvl) return;
  if (p.first && !ps.vodurarpass1 && !ps.vodurarpass3) {
    MgwacvArgs a = b;
    a.acttp = "slc";
    // When a pass 3 will follow, the set tables are left for it to write.
    a.stssact = b.dovodurarpass3 ? "notstss" : "all";
    mgwacv(a, errmes);
    return;
  }
  // Ordinary passes after the first write nothing here.
  if (!ps.vodurarpass1 && !ps.vodurarpass3) return;
  const bool p1 = ps.vodurarpass1;
  if (p.slc) {
    MgwacvArgs a = b;
    a.acttp = "slc";
    // With dovodurarpass1 on, the call in the ordinary first pass has dealt with the other tables.
    // Pass 1 then adds values alone, and pass 3 brings the set tables.
    if (!b.dovodurarpass1) a.stssact = "all";
    else a.stssact = p1 ? "none" : "juststss";
    mgwacv(a, errmes);
  }
  // The UDC file is not written in the ordinary first pass, so pass 1 has to begin it with tables:
  // without the set tables if pass 2 follows, else with all of them. Pass 3 adds the set tables.
  const std::string tables = p1 ? (p.dovodurarpass2 ? "notstss" : "all") : "juststss";
  if (p.udc) {
    MgwacvArgs a = b;
    a.acttp = "udc";
    a.stssact = tables;
    mgwacv(a, errmes);
    if (b.wravc) {
      // Works on the same copy, so the AVC file gets the same selection of tables as the UDC file.
      a.acttp = "avc";
      mgwacv(a, errmes);
    }
  }
  // Runs in the last pass and after the mgwacv calls above, which close the files that mgwavc is
  // then given by name. Moving it earlier would have it work on files still being written.
  if (b.wravc && (ps.vodurarpass3 || !b.dovodurarpass3)) {
    MgwavcArgs v;
    v.udcfil = b.udcfil;
    v.avcun = b.avcun;
    v.slcfil = p.slcfil;
    v.numucs = b.numucs;
    mgwavc(v, errmes);
  }
}

}  // namespace hv
