// The companion files of a run: SLC, UDC, AVC or CVL, XAC and Display.
#include "cmf/coef_files.h"

#include "cmf/data_files.h"
#include "cmf/history.h"
#include "cmf/hvreps.h"
#include "cmf/result_units.h"
#include "cmf/run_inputs.h"
#include "cmf/values.h"
#include "core/numtext.h"
#include "core/output.h"
#include "core/state.h"
#include "core/textfield.h"
#include "core/words.h"
#include "har/hvflwt.h"
#include "model/mgbas1.h"
#include "run/mslave.h"
#include "sys/clock.h"
#include "sys/creation.h"
#include "sys/fileio.h"
#include "sys/fresh_outputs.h"
#include "sys/filenames.h"
#include "sys/inquire.h"
#include "sys/open.h"
#include "sys/output_check.h"
#include "sys/prompts.h"
#include "sys/units.h"

namespace hv {

namespace {
// Settles which companion files a run writes, opens them and writes their leading records. The
// choice comes first, from the command line and Command file; then either the CVL file or the SLC,
// UDC and AVC group is opened, while a servant only opens an existing file. SLC, CVL and servant
// input share the unit in mgslc1().slcun, so one run can use only one of them. Names and flags go
// back through MgondfArgs and the global state. The code after a call to mgondf_stop relies on
// that call not returning.
constexpr char kMgondf[] = "MGONDF";

// The description is passed as a field of exactly six characters, so "SLCUN" gets one trailing
// blank. The unit number comes back through `unit`.
void new_unit(std::int32_t& unit, std::string_view desc, std::string& errmes) {
  std::string d = tf_fit(desc, 6);
  hvuni2("new", unit, d, errmes);
}

// XXTD, XXWT and XXNB of a coefficient file.
void write_stamp_and_type(std::int32_t unit, std::string_view tdc, std::string_view lname, std::string& errmes) {
  // The write type and the number 4 are handed over in local variables, so the setting in hvbas1()
  // stays untouched whatever the calls do with their arguments.
  wrtmdt(unit, "unformatted", tdc, "XXTD", lname, errmes);
  std::string wt = tf_fit(hvbas1().programslfilewritetype, 2);
  hvflwt("wr", unit, wt, errmes);
  std::int32_t nb = 4;
  hvflnb("wr", unit, nb, errmes);
}

// Serves the SLC and the CVL file alike, which is why "slc" is passed for both. UDC and AVC files
// get the creation record alone, through a direct call of wrcref.
void creation_and_history(std::int32_t unit, const MgondfArgs& a, std::string& errmes) {
  wrcref(unit, a.prognv, "header", errmes);
  mgwhs(unit, "slc", a.prognv, a.dmstsl, a.nmstsl, a.mstsl, a.method, errmes);
}

// Opens a new coefficient file by full name; a failure stops with `fail`.
void open_new(std::int32_t unit, const std::string& name, std::string_view fail,
              bool& openok, std::string& errmes) {
  {
    // The inner block ends the life of the WriteBeside object right after the open, before a
    // failure can reach mgondf_stop.
    const WriteBeside beside;
    open_output(kMgondf, unit, tf_trim(name), "new", "header", openok, errmes, OutputKind::planned);
  }
  if (!openok) mgondf_stop(errmes, fail);
}

// Steps 2 and 3: which files are written.
void choose_files(MgondfArgs& a, const MgondfState& st, Hvcm& cm, std::string& errmes) {
  Mgslc1& sc = mgslc1();
  a.wrudc = false;
  a.wravc = false;
  // In a run that does not simulate, or has no Command file, both flags stay false and delnewslc
  // keeps the value it came with.
  if (a.pgdsim && st.iscmdf) {
    // The statement asks whether to produce the file, but the setting says whether to delete it,
    // so the value is inverted on the way in and again on the way out. The answer does not touch
    // doslc: with "slc file = no" the SLC file is still opened and only delnewslc becomes true.
    bool slc = !sc.delnewslc;
    cmpyn(cm, "slc file", slc, "Will produce SLC file", "Will not produce SLC file", errmes);
    sc.delnewslc = !slc;
    // The command line outranks the Command file: when udcset is on, the "udc file" statement is
    // not even looked up.
    if (a.cl.udcset) {
      hv_to_out('t', 0, "[Will produce UDC file (command line).]");
      a.wrudc = true;
    } else {
      cmpyn(cm, "udc file", a.wrudc, "Will produce UDC file", "Will not produce UDC file", errmes);
    }
    cmpyn(cm, "avc file", a.wravc, "Will produce AVC file", "Will not produce AVC file", errmes);
    // The caller has set doslc from pgdsim, which is true in this branch, so in practice this
    // catches an AVC request without a UDC file.
    if (a.wravc && !(a.doslc && a.wrudc)) {
      hv_to_out('t', 0, "\\\\n %% Can only write AVC file if producing both SLC and UDC files.\\\\n");
      mgondf_stop(errmes, "E-AVC/SLC/UDC problem");
    }
  }
  if (!st.iscmdf) return;
  std::string v(512, ' ');
  if (mgondf_text_value(cm, "CVL file =", 4, v, errmes)) {
    a.wrcvl = true;
    a.cvlfil = tf_fit(tf_trim(v), 512);
    const std::string_view t = tf_trim(v);
    // A plain "yes" gives no name, so it is replaced by the placeholder "<cmf>", which open_cvl
    // later has expanded from the Command file's root. Only the whole three-letter word counts;
    // "yes1" is taken as a file name.
    if (t.size() == 3 && eq_ic(t, "yes")) a.cvlfil = tf_fit("<cmf>", 512);
    if (a.pgdsim) {
      hv_to_out('t', 0, "\\\\n Ignoring request to write CVL file since are doing simulation.\\\\n");
      // Only the flag is withdrawn, with a message; the run goes on and cvlfil keeps the name.
      // Without this the caller would stop, because a simulating run also has doslc set.
      a.wrcvl = false;
    }
  }
}

// Step 5: the CVL file.
void open_cvl(MgondfArgs& a, const MgondfState& st, std::string& errmes) {
  const std::int32_t unit = mgslc1().slcun;
  hv_to_out('t', 0, "\\\\n (Will write CVL file)");
  // The order matters: the placeholder is expanded first, then a ".cvl" already there is dropped,
  // then the suffix is added. So both "base" and "base.cvl" end up as "base.cvl".
  hvreps("cmf", st.cmrtok, st.cmroot, a.cvlfil, errmes);
  hvomsf(a.cvlfil, ".cvl", errmes);
  a.cvlfil = tf_fit(std::string(tf_trim(a.cvlfil)) + ".cvl", 512);
  bool ok = false;
  open_new(unit, a.cvlfil, "E-Unable to open CVL file", ok, errmes);
  creation_and_history(unit, a, errmes);
  // This file takes its own time from hvtdc, unlike the files of a simulating run, which share the
  // time in st.sltdc.
  std::string tdc(40, ' ');
  hvtdc(tdc, errmes);
  write_stamp_and_type(unit, tdc, "when CVL file created", errmes);
}

// Step 6: SLC, UDC and AVC files beside the Solution file.
void open_slc_udc_avc(MgondfArgs& a, const MgondfState& st, std::string& errmes) {
  Mgslc1& sc = mgslc1();
  // One stem serves all three files, so they differ only in suffix: a stem "run1" gives run1.slc,
  // run1.udc and run1.avc.
  const std::string stem = solution_stem(a);
  if (a.doslc) {
    a.slcfil = tf_fit(stem + ".slc", 512);
    // Compared without regard to case, so "Old.SLC" and "old.slc" clash. The test must come before
    // open_new, which would otherwise be asked to create a new file under the name of the one the
    // run takes as input.
    if (a.usoebc && eq_ic(tf_trim(mgbas1().bcvfil), tf_trim(a.slcfil))) {
      hv_to_out('t', 0,
                "\\\\n %% You are using an old SLC file which has the same name\\\\n   as the one you are about to "
                "create. Please change \\\\n          one of these names.");
      mgondf_stop(errmes, "E-Old/new SLC name clash");
    }
    // The result of this open goes into the shared flag slcop, while the UDC and AVC files below
    // use a local one.
    open_new(sc.slcun, a.slcfil, "E-Unable to open new SLC file", sc.slcop, errmes);
  }
  if (a.doslc || a.wrcvl) creation_and_history(sc.slcun, a, errmes);
  bool ok = false;
  if (a.wrudc) {
    new_unit(a.udcun, "UDCUN", errmes);
    a.udcfil = tf_fit(stem + ".udc", 512);
    open_new(a.udcun, a.udcfil, "E-Unable to open UDC file", ok, errmes);
    wrcref(a.udcun, a.prognv, "header", errmes);
  }
  if (a.wravc) {
    new_unit(a.avcun, "AVCUN", errmes);
    a.avcfil = tf_fit(stem + ".avc", 512);
    open_new(a.avcun, a.avcfil, "E-Unable to open AVC file", ok, errmes);
    wrcref(a.avcun, a.prognv, "header", errmes);
  }
  // These records follow the creation records, the same order as in the CVL file. All three files
  // get the identical time, so they can be matched with each other.
  if (a.doslc) write_stamp_and_type(sc.slcun, st.sltdc, "when SL4 and SLC files created", errmes);
  if (a.wrudc) write_stamp_and_type(a.udcun, st.sltdc, "when SL4 and UDC files created", errmes);
  if (a.wravc) write_stamp_and_type(a.avcun, st.sltdc, "when SL4 and AVC files created", errmes);
}

// Twelve characters hold every 32-bit value, since the longest, -2147483648, takes eleven. Cutting
// at `len` drops the blanks that follow the digits.
std::string decimal(std::int32_t v, std::string& errmes) {
  std::string ch(12, ' ');
  std::int32_t len = 0;
  hvpitc(v, ch, len, errmes);
  return ch.substr(0, static_cast<std::size_t>(len));
}

}  // namespace

void mgondf_coefficient_files(MgondfArgs& a, MgondfState& st, Hvcm& cm, std::string& errmes) {
  Mgslc1& sc = mgslc1();
  // Set ahead of the servant branch, so it is valid on every way out, and ahead of choose_files,
  // which reads it.
  a.doslc = a.pgdsim;
  if (mslave().isslave) {
    // The SLC information file its master wrote.
    new_unit(sc.slcun, "SLCUN", errmes);
    bool ok = false;
    opflpn(sc.slcun, tf_trim(mslave().thisslaveslcinfofile), "old", "header", ok, errmes);
    if (!ok) mgondf_stop(errmes, "E-Could not open existing SlaveSLCFile", prog_err_id);
    a.slcfil = mslave().thisslaveslcinfofile;
    // A servant leaves before choose_files, so it looks at no file statements and creates none of
    // these files.
    return;
  }
  choose_files(a, st, cm, errmes);
  // choose_files clears wrcvl only when it finds a CVL statement, so a flag that was already on
  // when a simulating run got here is caught at this point, before both files claim the same unit.
  if (a.doslc && a.wrcvl) mgondf_stop(errmes, "E-DOSLC/WRCVL problem", prog_err_id);
  if (!a.doslc && !a.wrcvl) return;
  // Exactly one of the two flags is on here, so a single unit is enough and only its description
  // differs.
  new_unit(sc.slcun, a.doslc ? "SLCUN" : "CVLUN", errmes);
  if (a.wrcvl) open_cvl(a, st, errmes);
  if (a.pgdsim) open_slc_udc_avc(a, st, errmes);
}

std::vector<std::string> xac_text_header(bool extrap, bool partial, std::int32_t nmstsl,
                                         const std::array<std::int32_t, 3>& mstsl, std::string& errmes) {
  std::vector<std::string> rec;
  if (extrap) {
    rec.emplace_back();
    rec.push_back("  Results shown in the extrapolation part of this file are");
    std::string line = "  ";
    // The limit of 3 is the size of mstsl and keeps a larger nmstsl from reading past its end.
    // With counts 2, 4 and 6 the record becomes "   2-step,  4-step,  6-step  and extrapolated
    // results.", its first blank being added when the record is stored.
    for (std::int32_t i = 1; i <= nmstsl && i <= 3; ++i) {
      if (i > 1) line += ",  ";
      line += decimal(mstsl[static_cast<std::size_t>(i - 1)], errmes) + "-step";
    }
    if (nmstsl >= 1) line += "  and extrapolated results.";
    rec.push_back(" " + line.substr(0, 512));
  }
  if (partial) {
    rec.emplace_back();
    if (extrap) {
      rec.push_back("  (Partial results from each step are also shown here.)");
    } else {
      // Without extrapolation only the first entry of mstsl is used, whatever nmstsl says.
      rec.push_back("  (Partial results from each of the " + decimal(mstsl[0], errmes) + " steps are shown here.)");
    }
  }
  return rec;
}

void mgondf_xac_file(MgondfArgs& a, MgondfState& st, Hvcm& cm, std::string& errmes) {
  Mglg1& lg = mglg1();
  const std::int32_t unit = mgun1().slxun;
  // Cleared before any return, so slxop is true only after a successful open.
  lg.slxop = false;
  const bool partial = mgdebg().on(1);
  if (!a.extrap && !partial) return;
  // Starts as "n", so a Command file without the statement gives no XAC file.
  std::string ans = "n";
  if (st.iscmdf) {
    bool found = false;
    cmpsoc(cm, "extrapolation accuracy file =", 5, "yn", found, ans, errmes);
  } else {
    hv_to_out('t', 0, "\\\\n Do you want an Extrapolation Accuracy file?  [y/N]  ");
    std::string c(1, ' ');
    // A blank is among the accepted answers and counts as no, matching the "[y/N]" of the prompt.
    ansck(c, " yn", errmes);
    ans = c == "y" ? "y" : "n";
  }
  if (ans != "y") return;
  const std::string name = tf_fit(solution_stem(a) + std::string(tf_trim(st.xac.text)), 512);
  {
    const WriteBeside beside;
    open_output(kMgondf, unit, tf_trim(name), "new", "formatted", lg.slxop, errmes);
  }
  if (!lg.slxop) {
    // In a Command-file run a failed open is fatal; at the terminal the run goes on without the
    // file, with slxop still false.
    if (st.iscmdf) mgondf_stop(errmes, "E-Could not open XAC file");
    hv_to_out('t', 0, " (Not creating an Extrapolation Accuracy file)");
    return;
  }
  for (const std::string& r : xac_text_header(a.extrap, partial, a.nmstsl, a.mstsl, errmes))
    fio::write_record(unit, r);
  hviefn(unit, unit, "This Extrapolation Accuracy file is", errmes);
  wrcref(unit, a.prognv, "print", errmes);
  hviefn(0, unit, "Extrapolation Accuracy file is", errmes);
}

void mgondf_display_file(MgondfArgs& a, MgondfState& st, Hvcm& cm, std::string& errmes) {
  if (!a.pgdods || a.usoebc || mslave().isslave) return;
  Mglg1& lg = mglg1();
  Mgbas1& b1 = mgbas1();
  const std::int32_t unit = work_units().dspun;
  std::int32_t acrecl = 0;
  if (st.iscmdf) {
    std::string name(512, ' ');
    // The name comes from the statement if there is one, otherwise from the Command file's root:
    // "base" gives "base.dis". With neither, the run stops with advice on both ways to supply it.
    if (mgondf_text_value(cm, "display file =", 4, name, errmes)) {
      hvreps("cmf", st.cmrtok, st.cmroot, name, errmes);
    } else if (st.cmrtok) {
      name = tf_fit(std::string(tf_trim(st.cmroot)) + ".dis", 512);
    } else {
      hv_to_out('t', 0,
                "\\\\n %% Display file name has not been specified.\\\\n (Put a statement of the form\\\\n  "
                "\"display file = <file_name> ;\"\\\\n in your Command file.)");
      hv_to_out('t', 0,
                "(Alternatively, change Command file name suffix to \".CMF\".\\\\n Then Display file will be given "
                "same root name as the Command file.)");
      mgondf_stop(errmes, "E-Display file name not specified");
    }
    b1.dspfil = tf_fit(tf_trim(name), 512);
    output_refusal(tf_trim(b1.dspfil),
                   {.kind = OutputKind::planned, .from_temporary_log = true, .stop_as = kMgondf, .errmes = &errmes});
    bool ok = false;
    {
      // The Display file is kept at every end.
      const WriteBeside beside(true);
      opsfpn(unit, tf_trim(b1.dspfil), "new", "formatted", a.dsppw, acrecl, ok, errmes);
    }
    if (!ok) mgondf_stop(errmes, "E-Display file not opened");
    lg.dspop = true;
    a.ldspf = nlfnam(b1.dspfil, 512, errmes);
    hviefn(0, unit, "Display file is", errmes);
  } else {
    // The name is asked for and checked before the file is made.
    hv_to_out('t', 0, " Name of the Display file \\\\n ------------------------");
    for (;;) {
      hv_to_out('t', 0, "\\\\n Input the full name (INCLUDING suffix) of this file.");
      std::string name(512, ' ');
      hvincs(name, errmes);
      b1.dspfil = tf_fit(tf_trim_left(name), 512);
      bool ok = false;
      // An empty name skips both the check and the open, leaving `ok` false, so it is handled like
      // a failed open: hvdfnm decides between another try and a stop.
      if (tf_len_trim(b1.dspfil) != 0) {
        output_refusal(tf_trim(b1.dspfil),
                       {.kind = OutputKind::planned, .from_temporary_log = true, .stop_as = kMgondf, .errmes = &errmes});
        const WriteBeside beside(true);
        opsfpn(unit, tf_trim(b1.dspfil), "new", "formatted", a.dsppw, acrecl, ok, errmes);
      }
      if (ok) break;
      bool tryag = false;
      hvdfnm(tryag, errmes);
      if (!tryag) mgondf_stop(errmes, "E-Display file not opened");
    }
    lg.dspop = true;
    a.ldspf = nlfnam(b1.dspfil, 512, errmes);
  }
  lg.kpdsp = true;
  hviefn(unit, unit, "This Display file is", errmes);
  wrcref(unit, a.prognv, "print", errmes);
  // `unit` is const, so hvunit gets a copy. The page width is coded into the text: a dsppw of 80
  // gives "w80".
  std::int32_t u = unit;
  hvunit("w" + decimal(a.dsppw, errmes).substr(0, 10), u, errmes);
  hvfnrp("display file", unit, errmes);
  ++niouf().nioufl;
}

}  // namespace hv
