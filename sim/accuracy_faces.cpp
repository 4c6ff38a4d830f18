// Accuracy face numbers (`mgface`) and the end-of-run summaries of equations
// not satisfied accurately (`wkrens`) and of convergence problems (`mgwmve`).
#include "sim/accuracy_faces.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "core/errors.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"
#include "help/manual_refs.h"
#include "model/comp_value_names.h"
#include "model/mgbas1.h"
#include "run/run_loops.h"
#include "sys/platform_params.h"

namespace hv {
namespace {

// mgface turns histograms of accurate figures into face numbers from 0 to 10, prints them and
// judges them. Low accuracy either stops the run at once or sets programaccuracytoolow in
// run_loops(), so that the files can be completed first; a call with "veryend" makes the fatal
// stop. wkrens and mgwmve work from counts and subinterval numbers handed to them and do not
// depend on mgface. Of these two, wkrens raises an error only for bad or large counts, while
// mgwmve leaves a warning in errmes.
constexpr std::int32_t kLowFace = 3;     // a face this low or lower is low accuracy
constexpr std::int32_t kMaxMmfig = 20;   // the largest histogram the faces read
constexpr std::int32_t kMaxFine = 100;   // not-satisfied warnings tolerated

[[noreturn]] void stop(std::string_view routine, std::string& errmes, std::string_view text, std::int32_t cls) {
  stop_as(routine, errmes, text, cls);
}

[[noreturn]] void face_stop(std::string& errmes, std::string_view text, std::int32_t cls) {
  stop("MGFACE", errmes, text, cls);
}

// The face of a score 0..60 (ten times the mean number of accurate figures).
std::int32_t face_of_score(std::int32_t score, std::string& errmes) {
  // Each entry is the highest score of its face, limits included: 32 gives face 3 and 33 gives
  // face 4. The steps narrow towards the top, and only a score of 60 reaches face 10.
  static constexpr std::array<std::int32_t, 10> kTop = {8, 16, 24, 32, 39, 45, 50, 54, 57, 59};
  if (score > 60) face_stop(errmes, "E-ScoreDeterminingFaceNo too large", prog_err_id);
  for (std::size_t f = 0; f < kTop.size(); ++f)
    if (score <= kTop[f]) return static_cast<std::int32_t>(f);
  return 10;
}

// The face of histogram n(0..machf), -1 when it counts nothing. The products
// k n(k) are summed in single precision, as is the score.
std::int32_t face_of(std::span<const std::int32_t> n, std::int32_t machf, std::string& errmes) {
  // The count is kept in 64 bits, so many large 32-bit entries cannot overflow it.
  std::int64_t s = 0;
  float t = 0.0f;
  for (std::int32_t k = 0; k <= machf; ++k) {
    const std::int32_t nk = n[static_cast<std::size_t>(k)];
    s += nk;
    t += static_cast<float>(static_cast<std::int64_t>(k) * nk);
  }
  // An empty histogram has no mean; returning here avoids dividing by zero. The callers take -1 as
  // "no face": it is neither printed nor held to a least value.
  if (s == 0) return -1;
  float score = t / static_cast<float>(s);
  score = score * 10.0f;
  // With n(4) = 3 and n(6) = 1 the sum is 18 over 4 counts, a mean of 4.5, score 45 and so face 5.
  return face_of_score(static_cast<std::int32_t>(std::lround(score)), errmes);
}

// A face below the least one asked for on the command line stops the run.
void hold_to_least(const char* label, std::int32_t face, bool given, std::int32_t least, const char* optname,
                   std::string& errmes) {
  // A face equal to the least one passes: with a least of 5, face 4 stops and face 5 does not.
  if (!given || face < 0 || face >= least) return;
  hv_to_out('t', 0, label, "=", str_from_int(face), " is less than ", optname, "CommandLine=", str_from_int(least));
  face_stop(errmes, std::string("E-") + label + " less than " + optname + "CommandLine", user_err_id);
}

// Unlike the stop helpers this one is not marked as never returning, so wkrens must itself return
// where nothing more should follow.
void wkrens_error(std::string& errmes, std::string_view text) {
  tf_set_message(errmes, text);
  peretm("WKRENS", errmes);
}

}  // namespace

void mgface(std::string_view whencalled, std::string_view kase, std::int32_t nmstsl, bool autacc,
            std::int32_t ksint, std::int32_t nsint, std::int32_t mmfig, std::span<const std::int32_t> dnpfig,
            std::span<const std::int32_t> vnpfig, std::string& errmes) {
  // With any other number of solutions nothing is printed or checked, not even for "veryend".
  if (nmstsl != 3) return;
  // Switch 171 lets the run go on after low accuracy in a subinterval that is not the last.
  const bool go_on = mgdebg().on(171);
  const std::string_view when = tf_trim(whencalled);
  const std::string_view c = tf_trim(kase);
  // 1. The very end of a run that was let finish.
  if (when == "veryend") {
    // This branch comes before the checks on kase and the histograms, so a "veryend" call does not
    // have to supply them.
    hv_to_out('t', 0, "\\\\n %% Stopping with a fatal error since accuracy\\\\n  was too low at the end of ",
              go_on ? "one" : "the final", " subinterval.");
    hv_to_out('t', 0, " Check the \"face\" numbers and the accuracy summaries\\\\n  at the end of ",
              go_on ? "each" : "the final", " subinterval.");
    face_stop(errmes, "E-Accuracy too low", user_err_id);
  }
  // 2.
  if (c != "b" && c != "v" && c != "d") face_stop(errmes, "E-Unexpected CASE:" + std::string(kase), prog_err_id);
  const bool at_end = when == "end";
  if (!at_end && when != "endint")
    face_stop(errmes, "E-Unexpected WhenCalled:" + std::string(whencalled), prog_err_id);
  // 3.
  const bool last = at_end || (!autacc && ksint == nsint);
  // 4.
  std::int32_t machf = 0;
  hvbnf1("machf", machf, errmes);
  if (mmfig > kMaxMmfig) face_stop(errmes, "E-LMMFIG too small", prog_err_id);
  // "b" wants both histograms, "v" and "d" one each. The unwanted one is not checked or read, so
  // its span may be empty.
  const bool want_v = c != "d", want_d = c != "v";
  // The bins run from 0 to machf inclusive, hence machf + 1 entries.
  const auto short_of = [&](std::span<const std::int32_t> n) { return n.size() < static_cast<std::size_t>(machf) + 1; };
  if (mmfig < machf || (want_v && short_of(vnpfig)) || (want_d && short_of(dnpfig)))
    face_stop(errmes, "E-MMFIG to small", prog_err_id);
  // 5, 6.
  const std::int32_t v = want_v ? face_of(vnpfig, machf, errmes) : -1;
  const std::int32_t d = want_d ? face_of(dnpfig, machf, errmes) : -1;
  if (v >= 0 && d >= 0) {
    hv_to_out('t', 0, "\\\\n Variable accuracy \"face\" number is ", str_from_int(v),
              " (out of 10).\\\\n Data accuracy \"face\" number is ", str_from_int(d), " (out of 10).\\\\n\\\\n");
  } else if (v >= 0) {
    hv_to_out('t', 0, "\\\\n Variable accuracy \"face\" number is ", str_from_int(v), " (out of 10).\\\\n\\\\n");
  } else if (d >= 0) {
    hv_to_out('t', 0, "\\\\n Data accuracy \"face\" number is ", str_from_int(d), " (out of 10).\\\\n\\\\n");
  }
  // 7. The data face alone never counts as low accuracy.
  bool low = false;
  // Under automatic accuracy low faces are judged only at the end, not after each subinterval.
  // With both faces one low one is enough: 6 and 3 is low. A data face of 2 without a variable
  // face is not.
  if (!(autacc && !at_end)) {
    if (v >= 0 && d >= 0) {
      low = v <= kLowFace || d <= kLowFace;
    } else if (v >= 0) {
      low = v <= kLowFace;
    }
  }
  // 8.
  const Mgbas1& b = mgbas1();
  // These limits apply in every call that gets this far, also under automatic accuracy and with
  // switch 191 on. Here a data face alone can stop the run.
  hold_to_least("VarFaceNo", v, b.minvfacesetcommandline, b.minvfaceintcommandline, "MinVFaceInt", errmes);
  hold_to_least("DataFaceNo", d, b.mindfacesetcommandline, b.mindfaceintcommandline, "MinDFaceInt", errmes);
  // At the end the overall limits are checked in addition to the subinterval limits above, not in
  // their place.
  if (at_end) {
    hold_to_least("VarFaceNo", v, b.minoallvfacesetcommandline, b.minoallvfaceintcommandline, "MinOALLVFaceInt",
                  errmes);
    hold_to_least("DataFaceNo", d, b.minoalldfacesetcommandline, b.minoalldfaceintcommandline, "MinOALLDFaceInt",
                  errmes);
  }
  // 9.
  if (!low || mgdebg().on(191)) return;
  if (last || go_on) {
    hv_to_out('t', 0,
              "\\\\n %%WARNING. Accuracy is too low - see the\\\\n    latest \"face\" number(s) and the\\\\n  accuracy "
              "summaries just above.");
    hv_to_out('t', 0,
              "Since this is the last subinterval, will continue to the end\\\\n  to complete all files, but will then "
              "end with a fatal error.\\\\n");
    // The flag only records the low accuracy; mgface does not read it back. The return lets the
    // caller carry on with the run.
    run_loops().programaccuracytoolow = true;
    return;
  }
  // Reached only before the last subinterval and with switch 171 off.
  hv_to_out('t', 0,
            "\\\\n %% Stopping because accuracy is too low.\\\\n  Check the latest \"face\" number(s) and the\\\\n  "
            "accuracy summaries just above.\\\\n");
  face_stop(errmes, "E-Accuracy too low", user_err_id);
}

void wkrens(std::int32_t nwens, bool autacc, std::int32_t nwensalloksubint, std::string& errmes) {
  // 1.
  if (!autacc && nwensalloksubint != 0) {
    // Without automatic accuracy the second count has no meaning here and must be zero, since the
    // summary then uses nwens alone.
    wkrens_error(errmes, kWkrensExpectZero);
    return;
  }
  if (nwens < 1) return;
  // Only warnings that still bear on the solution count towards the fatal limit. With 250 in all
  // but 90 in subintervals not redone, 90 is compared with 100 and the run does not end in error;
  // 101 would.
  const std::int32_t kept = autacc ? nwensalloksubint : nwens;
  // Under automatic accuracy, 12 warnings with 12 kept take this branch. With 5 kept the next
  // branch reports 5 and 12 - 5 = 7, and with none kept the last one only informs and returns
  // before the fatal limit.
  if (!autacc || nwens == nwensalloksubint) {
    // 2.
    hv_to_out('t', 0, "\\\\n %%WARNING. There have been ", str_from_int(nwens),
              " warnings about\\\\n  equations not being satisfied very accurately.");
  } else if (nwensalloksubint >= 1 && nwensalloksubint < nwens) {
    // 3.
    hv_to_out('t', 0, "\\\\n %%WARNING. There have been ", str_from_int(nwensalloksubint),
              " warnings about\\\\n   equations not being satisfied very accurately in\\\\n   subintervals which were "
              "not redone.");
    hv_to_out('t', 0, "\\\\n There were also ", str_from_int(nwens - nwensalloksubint),
              " such warnings in subintervals which\\\\n  were redone. You can ignore warnings in these\\\\n  redone "
              "subintervals since redone subintervals do not affect the solution.\\\\n %\\");
  } else if (nwensalloksubint == 0) {
    // 5.
    hv_to_out('t', 0, "\\\\n %\\", "INFORMATION. Although there have been ", str_from_int(nwens),
              " warnings about\\\\n  equations not being satisfied very accurately, all\\\\n  such warnings were in "
              "subintervals which were redone.");
    hv_to_out('t', 0, " So you can ignore all of these warnings since redone\\\\n  subintervals do not affect the "
                      "solution.");
    manreftt("hvd3.12.6.1", "[See Section 12.6.1 of HVD-3.]", errmes);
    return;
  } else {
    // More kept than in all: no summary fits.
    return;
  }
  // 4.
  hv_to_out('t', 0,
            "\\\\n The more of these not satisfied warnings there are,\\\\n   the more likely it is that the solution "
            "is not valid,\\\\n  indeed that one or more of the LHS matrices is not really invertible.");
  manreftt("hvd3.12.6.1", "[See Section 12.6.1 of HVD-3.]", errmes);
  // 6.
  if (kept > kMaxFine) {
    hv_to_out('t', 0,
              "\\\\n %% Because of the large number of not satisfied\\\\n   warnings, this program is ending with a "
              "fatal error.\\\\n  However ALL output files have been generated, so\\\\n   otherwise it is as if no "
              "error occurred.");
    hv_to_out('t', 0,
              " %% We suggest you check your results VERY CAREFULLY\\\\n   since it is possible (even likely) they "
              "are not meaningful.");
    // Raised last, so that the whole summary is printed before the error.
    wkrens_error(errmes, kWkrensTooMany);
  }
}

void mgwmve(std::int32_t numbvc, std::span<const std::int32_t> bvcncp, std::int32_t tbcol,
            std::span<const std::int32_t> mvsint, std::string& errmes) {
  // Entry i of mvsint belongs to column i, so the span must cover all tbcol columns.
  if (static_cast<std::int64_t>(tbcol) > static_cast<std::int64_t>(mvsint.size()))
    stop("MGWMVE", errmes, "E-DIMMV,TBCOL problem", prog_err_id);
  const std::int32_t nvar = std::min<std::int64_t>(numbvc, static_cast<std::int64_t>(bvcncp.size()));
  const std::array<std::int32_t, 7> noargs{};
  bool any = false;
  for (std::int32_t i = 1; i <= tbcol; ++i) {
    const std::int32_t sint = mvsint[static_cast<std::size_t>(i - 1)];
    // A positive entry is the number of the subinterval with the problem; zero or less means none
    // was recorded for the column.
    if (sint <= 0) continue;
    // The variable holding column i and the components before it.
    std::int64_t before = 0;
    // Columns run variable by variable, one for each component. With counts 3, 0, 2 column 4
    // passes the first variable (before = 3) and the empty second, and is component 4 - 3 = 1 of
    // the third.
    std::int32_t j = 1;
    for (; j <= nvar; ++j) {
      const std::int32_t ncp = bvcncp[static_cast<std::size_t>(j - 1)];
      if (i <= before + ncp) break;
      before += ncp;
    }
    // The column lies beyond the components of all the variables, so tbcol and bvcncp disagree.
    if (j > nvar) stop("MGWMVE", errmes, "E-I,BVC problem", prog_err_id);
    // The heading and the hvwrn call come once, ahead of the first problem, and not at all in a
    // run without any.
    if (!any) {
      hv_to_out('t', 0,
                "%%WARNING. One or more convergence problems have been reported;\\\\n search for '%%Convergence "
                "problem' in your log file to see them.");
      hvwrn("in", 1, "convergence");
      any = true;
    }
    std::string name(128, ' ');
    std::int32_t lname = 0;
    mgcvac("vb", j, true, i - before, noargs, ",", false, name, lname, errmes);
    hv_to_out('t', 0, " %% ", name.substr(0, static_cast<std::size_t>(std::max(lname, 0))),
              " in subinterval number ", str_from_int(sint), ".");
  }
  // Without a problem errmes is left as it was.
  if (any) tf_set_message(errmes, "W-Convergence problems");
}

}  // namespace hv
