// The Equations and Solution files of a run.
#include "cmf/result_files.h"

#include <array>
#include <vector>

#include "cmf/history.h"
#include "cmf/hvreps.h"
#include "cmf/lookup.h"
#include "cmf/result_units.h"
#include "cmf/run_inputs.h"
#include "cmf/run_settings.h"
#include "cmf/values.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "core/words.h"
#include "har/data_get.h"
#include "har/data_put.h"
#include "har/header_index.h"
#include "har/header_transfer.h"
#include "har/hvflwt.h"
#include "har/model_identity.h"
#include "model/mgbas1.h"
#include "run/mslave.h"
#include "sys/clock.h"
#include "sys/creation.h"
#include "sys/filenames.h"
#include "sys/fresh_outputs.h"
#include "sys/inquire.h"
#include "sys/open.h"
#include "sys/output_check.h"
#include "sys/switches.h"
#include "sys/close.h"
#include "sys/units.h"

namespace hv {

namespace {
constexpr char kMgondf[] = "MGONDF";

void stop(std::string& errmes, std::string_view text, std::int32_t cls = user_err_id) {
  mgondf_stop(errmes, text, cls);
}

// The creation record form of a write type, blank for none.
std::string_view creation_form(std::string_view wt) {
  if (wt.substr(0, 2) == "4b") return "unformatted";
  if (wt.substr(0, 2) == "ha") return "header";
  return "";
}

// The program name of `hvprn` as one string of 6 characters.
void write_program_name(std::int32_t unit, std::string_view lname, std::string& errmes) {
  std::string prn(8, ' ');
  hvprn(prn);
  const std::array<std::string, 1> pg{prn.substr(0, 6)};
  Hvbas1Variables& hb = hvbas1();
  hb.putcv_write_log_report = false;
  putcv(unit, "XXPG", pg, 1, 1, 1, 6, lname, errmes);
  hb.putcv_write_log_report = true;
}

// Creation record, history, XXWT, XXNB, (XXTD first for a Solution file).
void write_file_top(std::int32_t unit, std::string_view wtype, std::string_view kind, const MgondfArgs& a,
                    MgondfState& st, std::string& errmes) {
  std::string wt(tf_fit(wtype, 2));
  const std::string_view form = creation_form(wt);
  if (!form.empty()) wrcref(unit, a.prognv, form, errmes);
  if (wt == "ha") mgwhs(unit, kind, a.prognv, a.dmstsl, a.nmstsl, a.mstsl, a.method, errmes);
  if (kind == "sl4") {
    st.sltdc.assign(40, ' ');
    hvtdc(st.sltdc, errmes);
    wrtmdt(unit, "unformatted", st.sltdc, "XXTD", "when SL4 and SLC files created", errmes);
  }
  hvflwt("wr", unit, wt, errmes);
  std::int32_t nb = 4;
  hvflnb("wr", unit, nb, errmes);
}

// The field's text: the name (of any length now that long folders are kept
// whole) cut to the ten pieces of 128 characters the file's field holds.
std::string trimmed_or(std::string_view s, bool known) {
  constexpr std::size_t kStoredField = 10 * 128;
  return known ? std::string(tf_trim(s).substr(0, kStoredField)) : std::string("<not known>");
}
}  // namespace

void mgondf_equations_solution(MgondfArgs& a, MgondfState& st, Hvcm& cm, std::string& errmes) {
  Mgbas1& b1 = mgbas1();
  Mgun1& un = mgun1();
  Mglg1& lg = mglg1();
  Hvbas1Variables& hb = hvbas1();
  std::string v;

  // Range test of initial values.
  if (st.iscmdf && mgondf_text_value(cm, "range test initial values =", 6, v, errmes)) {
    mqtrcs(v, "LOWER", errmes);
    const std::string_view w = tf_trim(v);
    if (w == "yes") {
      a.inrtst = 'y';
      hv_to_out('t', 0, "(Will range test initial values.)");
    } else if (w == "no") {
      a.inrtst = 'n';
      hv_to_out('t', 0, "(Will not range test initial values.)");
    } else if (w == "warn") {
      a.inrtst = 'w';
      hv_to_out('t', 0, "(Range test of initial values will produce warnings.)");
    } else {
      hv_to_out('t', 0,
                " %% Unexpected \"range test initial values =\" value.\\\\n    Expect 'yes' or 'no' or 'warn.");
      stop(errmes, "E-Unexpected range test initial values");
    }
  } else {
    hv_to_out('t', 0, a.autacc ? "(Will range test initial values.)"
                               : "(Range test of initial values will produce warnings.)");
  }

  // BCV files are no longer written.
  if (st.iscmdf && mgondf_text_value(cm, "BCV file =", 4, v, errmes)) {
    hv_to_out('t', 0,
              "%% BCV files are no longer produced so \"BCV file =\"\\\\n    statements are no lonber allowed on a "
              "Command file.\\\\n     Please delete that statement.");
    stop(errmes, "E-BCV files no longer produced");
  }

  // Equations file: an existing one, or a new one.
  if (a.pgdoeq) {
    a.model.assign(8, ' ');
    a.modid.assign(60, ' ');
    a.vers = 1;
    bool existing = false;
    if (st.iscmdf) {
      std::string eqname(512, ' ');
      existing = mgondf_text_value(cm, "use equations file", 4, eqname, errmes);
      if (existing) {
        if (!a.pgdms) {
          hv_to_out('t', 0,
                    "\\\\n %% This program is not capable of doing simulations\\\\n (perhaps because there are no "
                    "UPDATE statements in the model),   so cannot use Equations file. \\\\n  You must use WULKO "
                    "for simulations.");
          stop(errmes, "E-Cannot do sim so cannot use Eq file");
        }
        hvreps("cmf", st.cmrtok, st.cmroot, eqname, errmes);
        hvomsf(eqname, ".eq4", errmes);
        bool ok = false;
        b1.eqsfil.assign(512, ' ');
        opflps(un.eqsun, "old", "unformatted", eqname, ".eq4", b1.eqsfil, ok, errmes);
        if (!ok) stop(errmes, "E-Could not open Equations file");
        lg.eqsop = true;
        std::string rt(2, ' ');
        rmodel(un.eqsun, false, rt, a.model, a.vers, a.modid, errmes);
        hviefn(0, un.eqsun, "Using existing Equations file", errmes);
        if (mgondf_text_value(cm, "use bcv file", 4, v, errmes)) {
          hv_to_out('t', 0,
                    "%% Sorry, \"use bcv file\" no longer supported.\\\\n   It was replaced in Release 10 by \"use "
                    "slc file\".");
          stop(errmes, "E-Use BCV file no longer supported");
        }
        std::string slcname(512, ' ');
        if (mgondf_text_value(cm, "use slc file", 4, slcname, errmes)) {
          hvreps("cmf", st.cmrtok, st.cmroot, slcname, errmes);
          hvomsf(slcname, ".slc", errmes);
        } else {
          slcname = eqname;
        }
        b1.bcvfil.assign(512, ' ');
        opflps(un.bcvun, "old", "unformatted", slcname, ".slc", b1.bcvfil, ok, errmes);
        if (!ok) stop(errmes, "E-Could not open existing SLC file");
        lg.bcvop = true;
        a.usoebc = true;
        hviefn(0, un.bcvun, "Using existing SLC file", errmes);
      }
    }
    if (!existing) {
      std::string eqname(512, ' ');
      const bool named =
          st.iscmdf && !mslave().isslave && mgondf_text_value(cm, "equations file =", 4, eqname, errmes);
      a.svef = named;
      if (named) {
        hvreps("cmf", st.cmrtok, st.cmroot, eqname, errmes);
        hvomsf(eqname, ".eq4", errmes);
        output_refusal(std::string(tf_trim(eqname)) + ".eq4", {.kind = OutputKind::planned, .from_temporary_log = true,
                                                               .stop_as = kMgondf, .errmes = &errmes});
        bool ok = false;
        b1.eqsfil.assign(512, ' ');
        {
          const WriteBeside beside;
          opflps(un.eqsun, "new", "header", eqname, ".eq4", b1.eqsfil, ok, errmes);
        }
        if (!ok) stop(errmes, "E-Could not open Equations file");
        lg.eqsop = true;
        hviefn(0, un.eqsun, "New Equations file is", errmes);
        hvfnrp("equations file", un.eqsun, errmes);
      } else if (!a.pgdsim && !a.usenwt && !run_settings().newtrptlog.rnwterrinit) {
        a.pgdoeq = false;
      }
      // Model identity.
      if (st.iscmdf) {
        std::string m(512, ' ');
        if (mgondf_text_value(cm, "model =", 3, m, errmes)) a.model = tf_fit(tf_trim(m), 8);
        bool found = false;
        std::string cv(512, ' ');
        std::int32_t iv = -1;
        float rv = -1.0f;
        cmpsc(cm, "version =", "i", 3, found, cv, iv, rv, errmes);
        if (found) a.vers = iv;
        std::int32_t num = 0;
        cmgnck(cm, "identifier =", num, errmes);
        if (num > 0) {
          const std::string_view text = cm.text(num);
          // From the first character after "identifier = " to the one before the last.
          std::string id = text.size() > 14 ? std::string(text.substr(13, text.size() - 14)) : std::string();
          a.modid = tf_fit(id, 60);
        }
      }
      hv_to_out('t', 0, " (Model is '", std::string(tf_trim(a.model)), "'.   Version number is ",
                std::to_string(a.vers), ".)");
      if (tf_len_trim(a.modid) != 0)
        hv_to_out('t', 0, " (Model identifier is\\\\b '", std::string(tf_trim(a.modid)), "'.)");
    }
    if (a.svef) a.leqsf = nlfnam(b1.eqsfil, 512, errmes);
    if (a.usoebc) a.lbcvf = nlfnam(b1.bcvfil, 512, errmes);
    // Equations work file and the headers of a new Equations file.
    if (a.svef) {
      const std::int32_t n = a.leqsf - 4;
      if (n <= 0) stop(errmes, "E-EWK length error", prog_err_id);
      b1.ewkfil = tf_fit(b1.eqsfil.substr(0, static_cast<std::size_t>(n)) + ".ewk", 512);
      if (!a.usoebc) {
        write_file_top(un.eqsun, hb.programeqfilewritetype, "eq4", a, st, errmes);
        write_program_name(un.eqsun, "Program which created this Equations file", errmes);
        hvwpri(un.eqsun, errmes);
        const std::array<std::int32_t, 1> one{1};
        putiv(un.eqsun, "XXVN", one, 1, 1, 1, 1, "Equations file Version number", errmes);
      }
    }
  }

  // Solution file.
  if (!a.pgdsim) return;
  std::string sname(512, ' ');
  if (mslave().isslave) {
    sname = mslave().thisslaveoutputfile;
  } else if (st.iscmdf && mgondf_text_value(cm, "solution file =", 4, sname, errmes)) {
    hvreps("cmf", st.cmrtok, st.cmroot, sname, errmes);
    hvomsf(sname, ".sl4", errmes);
  } else if (st.cmrtok) {
    sname = st.cmroot;
  } else {
    hv_to_out('t', 0,
              "\\\\n %% Solution file name has not been specified.\\\\n (Put a statement of the form\\\\n  "
              "\"solution file = <file_name> ;\"\\\\n in your Command file.)");
    hv_to_out('t', 0,
              "(Alternatively, change Command file name suffix to \".CMF\".\\\\n Then Solution file will be given "
              "same name as Command file.)");
    stop(errmes, "E-Solution file name not specified");
  }
  output_refusal(std::string(tf_trim(sname)) + ".sl4",
                 {.kind = OutputKind::planned, .from_temporary_log = true, .stop_as = kMgondf, .errmes = &errmes});
  bool ok = false;
  b1.slnfil.assign(512, ' ');
  {
    const WriteBeside beside;
    opflps(un.slnun, "new", "header", sname, ".sl4", b1.slnfil, ok, errmes);
  }
  if (!ok) stop(errmes, "E-Unable to open Solution file");
  hviefn(0, un.slnun, "Solution file is", errmes);
  lg.slnop = true;
  a.lslnf = nlfnam(b1.slnfil, 512, errmes);
  write_file_top(un.slnun, hb.programslfilewritetype, "sl4", a, st, errmes);
  write_program_name(un.slnun, "Program which created this Solution file", errmes);
  hvwpri(un.slnun, errmes);
  const std::array<std::int32_t, 1> one{1};
  hb.putcv_write_log_report = false;
  putiv(un.slnun, "XXVN", one, 1, 1, 1, 1, "Solution file Version number", errmes);
  hb.putcv_write_log_report = true;
  std::string eha(5, ' ');
  hveha(eha, errmes);
  hvseha("off  ", errmes);
  putcsha(trimmed_or(hb.programfullpathname, hb.programfullpathnameknown), un.slnun, "PGNM",
          "Full path name of program which wrote this file", 128, errmes);
  putcsha(trimmed_or(hb.currentdirectory, hb.currentdirectoryknown), un.slnun, "WDIR",
          "Working directory when this file was written", 128, errmes);
  putcsha(tf_trim(hb.hvcommandline), un.slnun, "CMDL", "Command line when this file was written", 128, errmes);
  hvseha(eha, errmes);
}

void mgondf_id_block(const MgondfArgs& a, const MgondfState& st, std::string& errmes) {
  if (!a.pgdsim && !a.wrcvl) return;
  Mgun1& un = mgun1();
  Hvbas1Variables& hb = hvbas1();
  // The targets in order; the first one gets MQFL and CMDF.
  std::vector<std::int32_t> targets;
  if (a.pgdsim) targets.push_back(un.slnun);
  if (a.doslc || a.wrcvl) targets.push_back(mgslc1().slcun);
  if (a.wrudc) targets.push_back(a.udcun);
  if (a.wravc) targets.push_back(a.avcun);
  if (targets.empty()) return;
  const std::int32_t first = targets.front();
  std::string eha(5, ' ');
  hveha(eha, errmes);
  hvseha("off  ", errmes);
  const std::int32_t axt = un.axtun;
  if (file_has_header(axt, str("MQFL"))) hvtrhd("MQFL", axt, first, errmes);
  if (a.pgdsim && file_has_header(axt, str("STFL"))) hvtrhd("STFL", axt, un.slnun, errmes);
  bool found = false;
  std::string tmdate(40, ' ');
  std::string lname(70, ' ');
  rdtmdt(axt, "unformatted", "DTXT", found, tmdate, lname, errmes);
  if (!found) stop(errmes, "E-Time/date stamp not found on AXT/DXT file", prog_err_id);
  for (std::int32_t t : targets) wrtmdt(t, "unformatted", tmdate, "XXTT", "when MERQO created MIN,AXT/DXT files", errmes);
  if (file_has_header(axt, str("TSFN"))) {
    std::array<std::string, 2> ts{std::string(256, ' '), std::string(256, ' ')};
    std::string tl(70, ' ');
    getcvc(axt, "TSFN", ts, 2, 1, 2, 256, tl, errmes);
    for (std::int32_t t : targets) putcv(t, "TSFN", ts, 2, 1, 2, 256, tl, errmes);
  }
  if (st.iscmdf) {
    std::int32_t u = 0;
    std::string desc = "XCMFUN";
    hvuni2("new", u, desc, errmes);
    bool ok = false;
    opflpn(u, tf_trim(hb.cmdfil), "old", "formatted", ok, errmes);
    if (ok) {
      const std::string wt = tf_fit(hb.programslfilewritetype, 2);
      bool headfd = false;
      std::int32_t totlin = 0;
      if (wt == "4b") hvdt4b("tto4b", u, first, 0, "CMDF", headfd, totlin, errmes);
      if (wt == "ha") hvdt4b("ttoha", u, first, 0, "CMDF", headfd, totlin, errmes);
      clseq(u, "keep", errmes);
    }
    hvunit("end", u, errmes);
    const std::array<std::string, 2> cn{tf_fit(std::string_view(hb.cmdfil).substr(0, 256), 256), std::string(256, ' ')};
    for (std::int32_t t : targets) putcv(t, "CMFN", cn, 2, 1, 1, 256, "Name of the Command file", errmes);
  }
  hvseha(eha, errmes);
}

}  // namespace hv
