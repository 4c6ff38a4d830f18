// Accuracy faces and the end-of-run summaries: the face of a histogram at
// each score boundary, which faces print, what low accuracy does at the end
// of a subinterval, of the simulation and at the very end, the least faces
// of the command line and the internal stops; the summary of equations not
// satisfied at 100 and 101 warnings and with redone subintervals; the
// convergence problems of two components.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/state.h"
#include "core/stop.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "help/manual_refs.h"
#include "model/engine_counts.h"
#include "model/mgbas1.h"
#include "model/mqmgcom1.h"
#include "model/set_tables.h"
#include "run/run_loops.h"
#include "sim/accuracy_faces.h"
#include "sys/filetest_support.h"

namespace hv {
namespace {

using Lines = std::vector<std::string>;
using Hist = std::vector<std::int32_t>;  // entries 0..6

// The highest entry of the histograms built here, so each holds 7 entries; it equals
// `AccuracyFigures::mmfig`.
constexpr std::int32_t kMmfig = 6;

// Ten results whose accurate figures add up to `score`, so that the score
// of the histogram is `score` itself.
Hist of_score(std::int32_t score) {
  Hist h(kMmfig + 1, 0);
  // As many results as fit get 6 figures, one takes the remainder, and `h[0]` fills up to ten.
  // Score 35 gives `h[6]` = 5, `h[5]` = 1 and `h[0]` = 4, since 5*6 + 5 = 35. The score must lie
  // in 0 to 60, or `h[0]` goes negative.
  h[6] = score / 6;
  if (score % 6 != 0) h[static_cast<std::size_t>(score % 6)] = 1;
  h[0] = 10 - h[6] - (score % 6 != 0 ? 1 : 0);
  return h;
}

// A histogram whose face is `face` (a score inside the face's band); empty
// for -1.
Hist of_face(std::int32_t face) {
  // Indexed by face. The bands are 0-8, 9-16, 17-24, 25-32, 33-39, 40-45, 46-50, 51-54, 55-57,
  // 58-59 and 60 alone, so face 4 uses score 36.
  static const std::int32_t kScore[] = {4, 12, 20, 28, 36, 42, 48, 52, 56, 59, 60};
  // For -1 the histogram has all 7 entries at zero. A shorter vector would run into the "E-MMFIG
  // to small" stop instead of meaning "no results".
  return face < 0 ? Hist(kMmfig + 1, 0) : of_score(kScore[face]);
}

Lines lines_of(const std::string& text) { return testing_child::split_lines(text); }

// The expected reference lines come from `manreftt` itself, so the summaries below need no change
// when its wording does.
Lines manref_lines() {
  std::string e(70, ' ');
  return lines_of(filetest::terminal_of([&] { manreftt("hvd3.12.6.1", "[See Section 12.6.1 of HVD-3.]", e); }));
}

bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Expected output for variable face 4 and data face 6. A face that does not print loses only its
// own line; the blank lines around it stay.
const Lines kBoth = {" ", "  Variable accuracy \"face\" number is 4 (out of 10).",
                     "  Data accuracy \"face\" number is 6 (out of 10).", " ", "  "};
// Compared with the tail of the output, because the face lines come first.
const Lines kFinishLater = {" ",
                            "  %%WARNING. Accuracy is too low - see the",
                            "     latest \"face\" number(s) and the",
                            "   accuracy summaries just above.",
                            " Since this is the last subinterval, will continue to the end",
                            "   to complete all files, but will then end with a fatal error.",
                            "  "};
// One string rather than lines, because it is searched for inside the whole captured output of a
// child.
const std::string kStopNow =
    " \n  %% Stopping because accuracy is too low.\n   Check the latest \"face\" number(s) and the\n   accuracy "
    "summaries just above.\n";

class AccuracyFaces : public ::testing::Test {
 protected:
  void SetUp() override {
    // Switches, least faces and the run-loop flag live in records shared by the whole process, so
    // what one test sets would otherwise steer the next.
    testing_child::start_run_state();
    mgdebg() = Mgdebg();
    reset_mgbas1();
    reset_run_loops();
    reset_engine_counts();
    reset_mqmgcom1();
    reset_set_neighbours();
  }
  // The defaults describe a call that prints two faces of 10 and returns: last subinterval, three
  // calculations, no automatic accuracy. A test changes just the fields it is about.
  struct Call {
    std::string when = "endint", kase = "b";
    Hist v = of_face(10), d = of_face(10);
    bool autacc = false;
    std::int32_t ksint = 1, nsint = 1, mmfig = kMmfig, nmstsl = 3;
  };
  // `mgface` takes the data histogram before the variable one, hence `c.d` ahead of `c.v`; both
  // have the same type, so a swap would still compile.
  void face(const Call& c) { mgface(c.when, c.kase, c.nmstsl, c.autacc, c.ksint, c.nsint, c.mmfig, c.d, c.v, e_); }
  Lines printed(const Call& c) {
    // The call runs in this process, so it must return, and the state it changes, such as
    // `programaccuracytoolow`, can be checked afterwards. After `stopped` that state is not
    // visible here.
    return lines_of(filetest::terminal_of([&] { face(c); }));
  }
  // Runs the call in a child that must stop with `code`; its output.
  std::string stopped(const Call& c, int code, const std::string& tag) {
    HV_EXPECT_EXIT_CAPTURED(face(c), code, tag);
    return testing_child::read_captured(tag).out;
  }
  std::string e_ = std::string(70, ' ');
};

TEST_F(AccuracyFaces, EachScoreBoundaryGivesItsFace) {
  struct Case {
    Hist h;
    std::int32_t face;
  };
  // The score is ten times the mean number of figures: five results at 3 and five at 4 give
  // 10*35/10 = 35. With 13 figures over 4 results, 32.5 must round up to 33 to reach face 4, as 32
  // still belongs to face 3. The `of_score` rows pair the last score of a band with the first of
  // the next, as 8 and 9 do.
  const Case cases[] = {
      {{0, 0, 0, 0, 0, 10, 0}, 6},   // all to 5 figures: score 50
      {{0, 0, 0, 0, 0, 0, 10}, 10},  // all to 6 figures: score 60
      {{0, 0, 0, 5, 5, 0, 0}, 4},    // evenly 3 and 4 figures: score 35
      {{1, 1, 0, 0, 0, 0, 2}, 4},    // 13/4 figures: score 32.5 goes up to 33
      {of_score(0), 0},  {of_score(8), 0},  {of_score(9), 1},  {of_score(16), 1}, {of_score(17), 2},
      {of_score(24), 2}, {of_score(25), 3}, {of_score(32), 3}, {of_score(33), 4}, {of_score(39), 4},
      {of_score(40), 5}, {of_score(45), 5}, {of_score(46), 6}, {of_score(50), 6}, {of_score(51), 7},
      {of_score(54), 7}, {of_score(55), 8}, {of_score(57), 8}, {of_score(58), 9}, {of_score(59), 9},
  };
  for (const Case& c : cases) {
    Call call;
    call.kase = "v";
    call.v = c.h;
    mgbas1().minvfacesetcommandline = false;
    run_loops().programaccuracytoolow = false;
    mgdebg().at(191) = 1;  // low faces do nothing here
    const Lines out = printed(call);
    // Blank line, face line, two blank lines. A low-accuracy warning would lengthen the output,
    // which is why switch 191 is on for the faces below 4. The assertion is fatal because `out[1]`
    // is read next.
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[1], "  Variable accuracy \"face\" number is " + std::to_string(c.face) + " (out of 10).")
        << ::testing::PrintToString(c.h);
  }
}

TEST_F(AccuracyFaces, OnlyTheFacesOfTheCaseWithResultsPrint) {
  Call c;
  // Both faces are above 3, so no low-accuracy text mixes with the lines compared here.
  c.v = of_face(4);
  c.d = of_face(6);
  EXPECT_EQ(printed(c), kBoth);
  c.kase = "v";
  EXPECT_EQ(printed(c), (Lines{" ", "  Variable accuracy \"face\" number is 4 (out of 10).", " ", "  "}));
  c.kase = "d";
  EXPECT_EQ(printed(c), (Lines{" ", "  Data accuracy \"face\" number is 6 (out of 10).", " ", "  "}));
  // A histogram that counts nothing has no face.
  c.kase = "b";
  c.d = of_face(-1);
  EXPECT_EQ(printed(c), (Lines{" ", "  Variable accuracy \"face\" number is 4 (out of 10).", " ", "  "}));
  c.v = of_face(-1);
  // With no face at all the surrounding blank lines vanish too.
  EXPECT_EQ(printed(c), Lines{});
  // Only three calculations give faces, even at the very end.
  c.nmstsl = 2;
  // Face 0 would count as low accuracy with three calculations; with two, nothing is printed and
  // nothing stops.
  c.v = of_face(0);
  EXPECT_EQ(printed(c), Lines{});
  // The flag is set by hand, as an earlier low face would leave it. A stop here would end the test
  // process, since `printed` does not use a child.
  run_loops().programaccuracytoolow = true;
  c.when = "veryend";
  EXPECT_EQ(printed(c), Lines{});
}

TEST_F(AccuracyFaces, LowAccuracyStopsNowFinishesFirstOrIsLetPass) {
  // `kNone` is neither warning nor flag, `kFinish` is the warning with the flag set, and `kStop`
  // is an immediate end with code 1.
  enum Outcome { kNone, kFinish, kStop };
  struct Case {
    const char* name;
    std::string when, kase;
    std::int32_t v, d;
    bool autacc;
    std::int32_t ksint, nsint, debug;
    Outcome outcome;
  };
  // A face of 3 or less is low, 4 is not. At "endint" it stops the run, except in the last
  // subinterval, where the run finishes first; at "end" it also finishes first. A low data face
  // counts only beside a variable face: `data3` stops, `data_only` and `case_d` pass. Automatic
  // accuracy defers judgement to "end". Switch 171 turns the stop into finishing first, and switch
  // 191 turns the whole reaction off.
  const Case cases[] = {
      {"face3_sub1of2", "endint", "b", 3, 8, false, 1, 2, 0, kStop},
      {"face3_sub2of2", "endint", "b", 3, 8, false, 2, 2, 0, kFinish},
      {"face4", "endint", "b", 4, 4, false, 1, 2, 0, kNone},
      {"data3", "endint", "b", 10, 3, false, 1, 2, 0, kStop},
      {"end_sub1of2", "end", "b", 2, 8, false, 1, 2, 0, kFinish},
      {"variable_only", "endint", "b", 3, -1, false, 1, 2, 0, kStop},
      {"data_only", "endint", "b", -1, 0, false, 1, 2, 0, kNone},
      {"case_d", "endint", "d", 10, 2, false, 1, 2, 0, kNone},
      {"case_v", "endint", "v", 1, 10, false, 1, 2, 0, kStop},
      {"autacc_endint", "endint", "b", 0, 0, true, 2, 2, 0, kNone},
      {"autacc_end", "end", "b", 0, 0, true, 1, 2, 0, kFinish},
      {"switch171", "endint", "b", 3, 8, false, 1, 2, 171, kFinish},
      {"switch191", "endint", "b", 3, 8, false, 1, 2, 191, kNone},
      {"switch191_end", "end", "b", 0, 0, false, 2, 2, 191, kNone},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Clears the switch of the row before; with 171 left on, the `switch191` row would test two
    // switches at once.
    mgdebg() = Mgdebg();
    if (k.debug != 0) mgdebg().at(k.debug) = 1;
    // A `kFinish` row leaves the flag set, and the check at the end of the loop would then misread
    // the next row.
    run_loops().programaccuracytoolow = false;
    Call c;
    c.when = k.when;
    c.kase = k.kase;
    c.v = of_face(k.v);
    c.d = of_face(k.d);
    c.autacc = k.autacc;
    c.ksint = k.ksint;
    c.nsint = k.nsint;
    if (k.outcome == kStop) {
      const std::string out = stopped(c, 1, k.name);
      EXPECT_TRUE(holds(out, kStopNow)) << out;
      EXPECT_TRUE(holds(out, "E-Accuracy too low")) << out;
      continue;
    }
    const Lines out = printed(c);
    // The size test must come first: on output shorter than the warning, the iterator would point
    // before the beginning.
    const bool warned = out.size() >= kFinishLater.size() &&
                        Lines(out.end() - static_cast<std::ptrdiff_t>(kFinishLater.size()), out.end()) == kFinishLater;
    // Warning and flag must agree in both directions. A warning without the flag would promise a
    // fatal error that never comes, because the very end is only called when the flag is set.
    EXPECT_EQ(warned, k.outcome == kFinish) << ::testing::PrintToString(out);
    EXPECT_EQ(run_loops().programaccuracytoolow, k.outcome == kFinish);
  }
}

TEST_F(AccuracyFaces, TheVeryEndStopsAfterTheLastSubinterval) {
  // A face of 3 at subinterval 2 of 2 runs on; the very end then stops.
  Call c;
  c.v = of_face(3);
  c.d = of_face(6);
  // Being in the last subinterval is what makes face 3 finish first; at subinterval 1 of 2 the
  // first call would already stop.
  c.ksint = c.nsint = 2;
  // Both calls share one child, because the flag that the first sets is what leads to the second.
  const auto run_to_end = [&] {
    face(c);
    Call last;
    last.when = "veryend";
    // Histograms without entries: the expected final message shows that "veryend" gets there
    // without meeting the check on histogram length.
    last.v = last.d = Hist{};
    if (run_loops().programaccuracytoolow) face(last);
  };
  HV_EXPECT_EXIT_CAPTURED(run_to_end(), 1, "final");
  const std::string out = testing_child::read_captured("final").out;
  // The text runs from the last line of the earlier warning into the final stop, so it also pins
  // their order and that nothing prints between them.
  const std::string tail =
      "   to complete all files, but will then end with a fatal error.\n  \n \n  %% Stopping with a fatal error since "
      "accuracy\n   was too low at the end of the final subinterval.\n  Check the \"face\" numbers and the accuracy "
      "summaries\n   at the end of the final subinterval.\n";
  EXPECT_TRUE(holds(out, tail)) << out;
  EXPECT_TRUE(holds(out, "E-Accuracy too low")) << out;

  // Going on with switch 171 points at every subinterval.
  mgdebg().at(171) = 1;
  // Subinterval 1 of 2 would stop at once without switch 171. With it the run reaches the very
  // end, where the message speaks of "one subinterval" instead of the final one.
  c.ksint = 1;
  HV_EXPECT_EXIT_CAPTURED(run_to_end(), 1, "each");
  const std::string each = testing_child::read_captured("each").out;
  EXPECT_TRUE(holds(each,
                    "  %% Stopping with a fatal error since accuracy\n   was too low at the end of one subinterval.\n"
                    "  Check the \"face\" numbers and the accuracy summaries\n   at the end of each subinterval.\n"))
      << each;
}

TEST_F(AccuracyFaces, LeastFacesOfTheCommandLine) {
  struct Case {
    const char* name;
    std::string when, kase;
    std::int32_t v, d;
    char option;  // v, d, V (whole run), D (whole run)
    std::int32_t least;
    std::string said;  // empty: the run goes on
  };
  // A face equal to the least passes (5 against 5), and so does a face that has no results. The
  // plain options already act at "endint", the whole-run ones only at "end", and a data minimum is
  // ignored in case "v". In `d_case_d` the stop comes from the minimum alone, since a low data
  // face in case "d" is otherwise let pass.
  const Case cases[] = {
      {"v_below", "endint", "b", 4, 8, 'v', 5, "VarFaceNo=4 is less than MinVFaceIntCommandLine=5"},
      {"v_equal", "endint", "b", 5, 8, 'v', 5, ""},
      {"v_none", "endint", "b", -1, 8, 'v', 5, ""},
      {"d_case_d", "endint", "d", 10, 2, 'd', 3, "DataFaceNo=2 is less than MinDFaceIntCommandLine=3"},
      {"d_case_v", "endint", "v", 8, 2, 'd', 3, ""},
      {"oallv_endint", "endint", "b", 4, 8, 'V', 5, ""},
      {"oallv_end", "end", "b", 4, 8, 'V', 5, "VarFaceNo=4 is less than MinOALLVFaceIntCommandLine=5"},
      {"oalld_end", "end", "d", 10, 6, 'D', 7, "DataFaceNo=6 is less than MinOALLDFaceIntCommandLine=7"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Drops the minimum of the previous row, which would otherwise still hold for this one.
    reset_mgbas1();
    Mgbas1& b = mgbas1();
    switch (k.option) {
      case 'v': b.minvfacesetcommandline = true, b.minvfaceintcommandline = k.least; break;
      case 'd': b.mindfacesetcommandline = true, b.mindfaceintcommandline = k.least; break;
      case 'V': b.minoallvfacesetcommandline = true, b.minoallvfaceintcommandline = k.least; break;
      default: b.minoalldfacesetcommandline = true, b.minoalldfaceintcommandline = k.least; break;
    }
    Call c;
    c.when = k.when;
    c.kase = k.kase;
    c.v = of_face(k.v);
    c.d = of_face(k.d);
    if (k.said.empty()) {
      const Lines out = printed(c);
      EXPECT_FALSE(holds(::testing::PrintToString(out), "is less than"));
      continue;
    }
    const std::string out = stopped(c, 1, k.name);
    EXPECT_TRUE(holds(out, " " + k.said + "\n")) << out;
    const std::string first = k.said.substr(0, k.said.find('='));
    // Cuts the option name out of the message, from behind "than " to the last '='; the first '='
    // belongs to the face number. For `v_below` the error text becomes "E-VarFaceNo less than
    // MinVFaceIntCommandLine".
    const std::string opt = k.said.substr(k.said.find("than ") + 5, k.said.rfind('=') - k.said.find("than ") - 5);
    EXPECT_TRUE(holds(out, "E-" + first + " less than " + opt)) << out;
  }
}

TEST_F(AccuracyFaces, InternalStops) {
  struct Case {
    const char* name;
    std::string when, kase;
    std::int32_t mmfig;
    Hist v;
    std::string text;
  };
  // `short` claims 6 figures but passes 3 entries. `score` needs a negative count: -1 + 2 leaves
  // one result with 12 figures, a score of 120, whereas counts of 0 or more can never exceed 60.
  const Case cases[] = {
      {"case", "endint", "x", kMmfig, of_face(8), "E-Unexpected CASE:x"},
      {"when", "start", "b", kMmfig, of_face(8), "E-Unexpected WhenCalled:start"},
      {"large", "end", "b", 21, of_face(8), "E-LMMFIG too small"},
      {"small", "end", "b", 5, of_face(8), "E-MMFIG to small"},
      {"short", "end", "v", kMmfig, Hist{0, 0, 10}, "E-MMFIG to small"},
      {"score", "end", "v", kMmfig, Hist{-1, 0, 0, 0, 0, 0, 2}, "E-ScoreDeterminingFaceNo too large"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Call c;
    c.when = k.when;
    c.kase = k.kase;
    c.mmfig = k.mmfig;
    c.v = k.v;
    // Wrong arguments end with code 4, low accuracy with code 1.
    const std::string out = stopped(c, 4, k.name);
    EXPECT_TRUE(holds(out, k.text)) << out;
  }
}

// ---- equations not satisfied accurately -------------------------------------

class NotSatisfied : public ::testing::Test {
 protected:
  void SetUp() override { testing_child::start_run_state(); }
  Lines run(std::int32_t nwens, bool autacc, std::int32_t ok) {
    // Blanked before each call, because a run without an error must leave it blank and an old text
    // would pass for a new one.
    e_ = std::string(70, ' ');
    return lines_of(filetest::terminal_of([&] { wkrens(nwens, autacc, ok, e_); }));
  }
  std::string e_;
};

// The plain wording, used when no subinterval was redone: without automatic accuracy, or when all
// warnings lie in kept subintervals.
Lines warning_of(std::int32_t n) {
  return {" ", "  %%WARNING. There have been " + std::to_string(n) + " warnings about",
          "   equations not being satisfied very accurately."};
}
// The two numbers add up to `nwens`: 7 warnings with 3 kept are reported as 3 and 4.
Lines kept_and_redone(std::int32_t kept, std::int32_t redone) {
  return {" ",
          "  %%WARNING. There have been " + std::to_string(kept) + " warnings about",
          "    equations not being satisfied very accurately in",
          "    subintervals which were not redone.",
          " ",
          "  There were also " + std::to_string(redone) + " such warnings in subintervals which",
          "   were redone. You can ignore warnings in these",
          "   redone subintervals since redone subintervals do not affect the solution.",
          "  %\\"};
}
const Lines kMoreMeansWorse = {" ", "  The more of these not satisfied warnings there are,",
                               "    the more likely it is that the solution is not valid,",
                               "   indeed that one or more of the LHS matrices is not really invertible."};
const Lines kFatal = {" ",
                      "  %% Because of the large number of not satisfied",
                      "    warnings, this program is ending with a fatal error.",
                      "   However ALL output files have been generated, so",
                      "    otherwise it is as if no error occurred.",
                      "  %% We suggest you check your results VERY CAREFULLY",
                      "    since it is possible (even likely) they are not meaningful."};
Lines error_return(const std::string& text) {
  return {" ", "   (ERROR RETURN FROM ROUTINE: WKRENS)", "   (" + text + ")"};
}
Lines join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST_F(NotSatisfied, SummaryByCountAndRedoneSubintervals) {
  const Lines ref = manref_lines();
  // If the reference printed nothing, the rows below would match a summary without it and prove
  // nothing about it.
  ASSERT_FALSE(ref.empty());
  const std::string too_many(kWkrensTooMany);
  struct Case {
    const char* name;
    std::int32_t nwens;
    bool autacc;
    std::int32_t ok;
    Lines want;
    std::string errmes;
  };
  // The limit applies to the warnings that count: all of them without automatic accuracy, only the
  // kept ones with it. So 100 passes and 101 fails, 150 with 100 kept passes, and 400 all redone
  // is mere information. `kept_without_auto` prints the error return alone, with no summary ahead
  // of it.
  const Case cases[] = {
      {"none", 0, false, 0, {}, ""},
      {"100", 100, false, 0, join({warning_of(100), kMoreMeansWorse, ref}), ""},
      {"101", 101, false, 0, join({warning_of(101), kMoreMeansWorse, ref, kFatal, error_return(too_many)}), too_many},
      {"auto_all_kept", 5, true, 5, join({warning_of(5), kMoreMeansWorse, ref}), ""},
      {"auto_some_redone", 7, true, 3, join({kept_and_redone(3, 4), kMoreMeansWorse, ref}), ""},
      {"auto_101_kept", 150, true, 101,
       join({kept_and_redone(101, 49), kMoreMeansWorse, ref, kFatal, error_return(too_many)}), too_many},
      {"auto_100_kept", 150, true, 100, join({kept_and_redone(100, 50), kMoreMeansWorse, ref}), ""},
      {"auto_all_redone", 400, true, 0,
       join({{" ", "  %\\INFORMATION. Although there have been 400 warnings about",
              "   equations not being satisfied very accurately, all",
              "   such warnings were in subintervals which were redone.",
              "  So you can ignore all of these warnings since redone", "   subintervals do not affect the solution."},
             ref}),
       ""},
      {"kept_without_auto", 3, false, 1, error_return(std::string(kWkrensExpectZero)),
       std::string(kWkrensExpectZero)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(run(k.nwens, k.autacc, k.ok), k.want);
    EXPECT_EQ(tf_trim(e_), k.errmes);
  }
}

// ---- convergence problems ----------------------------------------------------

TEST(ConvergenceProblems, TwoComponentsListedUnderOneWarning) {
  testing_child::start_run_state();
  reset_mqmgcom1();
  reset_set_neighbours();
  reset_engine_counts();
  std::string e(70, ' ');
  // Backsolved variables p over REG (north, south, east) and q, a scalar.
  allst("p", 2, e);
  allel("p", 5, e);
  Mqmgcom1& m = mqmgcom1();
  // One set, REG, whose 3 elements are the first three entries of `stel`.
  m.numst = 1;
  m.stnam[0] = tf_fit("REG", 12);
  m.ssz[0] = 3;
  m.stadd[0] = 1;
  m.stelst[0] = 'k';
  dxinc3().stel[0] = tf_fit("north", 12);
  dxinc3().stel[1] = tf_fit("south", 12);
  dxinc3().stel[2] = tf_fit("east", 12);
  Dxinc1& d1 = dxinc1();
  // p ranges over one set and q over none, so `bvcstn` has a single entry. With 3 + 1 components,
  // columns 1 to 3 belong to p and column 4 to q.
  d1.numbvc = 2;
  d1.bvcnam = {tf_fit("p", 15), tf_fit("q", 15)};
  d1.bvcnin = {1, 0};
  d1.bvcstn = {1};
  d1.bvcncp = {3, 1};

  const std::vector<std::int32_t> quiet = {0, 0, 0, 0};
  // With zeros throughout, nothing prints and the message stays blank.
  EXPECT_EQ(filetest::terminal_of([&] { mgwmve(2, d1.bvcncp, 4, quiet, e); }), "");
  EXPECT_EQ(tf_trim(e), "");

  // Entry 2 is the second component of p, south, in subinterval 2. Entry 4 lies past the 3
  // components of p and is therefore q, in subinterval 1.
  const std::vector<std::int32_t> mvsint = {0, 2, 0, 1};
  const Lines out = lines_of(filetest::terminal_of([&] { mgwmve(2, d1.bvcncp, 4, mvsint, e); }));
  EXPECT_EQ(out, (Lines{" %%WARNING. One or more convergence problems have been reported;",
                        "  search for '%%Convergence problem' in your log file to see them.",
                        "  %% p(south) in subinterval number 2.", "  %% q in subinterval number 1."}));
  EXPECT_EQ(tf_trim(e), "W-Convergence problems");
  // Two components are listed, yet the warning is counted once.
  EXPECT_EQ(dict_str_int_get(*stop_state().warning_count, str("convergence"), 0), 1);

  // A column past the components of every variable.
  const std::vector<std::int32_t> beyond = {0, 0, 0, 0, 3};
  // The components add up to 4, so the report in column 5 belongs to no variable and ends in an
  // internal stop.
  HV_EXPECT_EXIT_CAPTURED(mgwmve(2, d1.bvcncp, 5, beyond, e), 4, "beyond");
  EXPECT_TRUE(holds(testing_child::read_captured("beyond").out, "E-I,BVC problem"));
}

}  // namespace
}  // namespace hv
