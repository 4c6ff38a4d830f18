// The arithmetic-error report on fixture models whose Table file holds the
// token stream "FM1" of a test formula: each report runs in a child after
// the set build (model tables, sets and element names loaded as a run has
// them), with the coefficients' and variables' values handed out by the
// driver and the failure-values file open; the parent checks the
// transcript, the exit status and the headers of the failure-values file,
// read back with the independent Header Array parser.
#include <gtest/gtest.h>

#include <cfenv>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "auxfiles_support.h"
#include "compare/harparse.h"
#include "core/arith.h"
#include "core/state.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "model/arith_report.h"
#include "model/aritherror.h"
#include "model/coef_pointers.h"
#include "model/coef_tables.h"
#include "model/mgbas1.h"
#include "model/model_callbacks.h"
#include "model/mqmgcom1.h"
#include "setbuild_driver.h"
#include "sys/fileio.h"
#include "sys/open.h"
#include "sys/units.h"

namespace hv {
namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kShare = 7;  // the test's own coefficient on (SRCIND, COMDST)

// FM1: (ALL,i,SRCIND)(ALL,j,COMDST) FLOW(i,j) = <rhs>.
std::vector<std::string> formula(const std::vector<std::string>& rhs) {
  std::vector<std::string> c = {"OBFM", "OALL", "I5  ", "S6  ", "OALL", "I6  ", "S7  ", "C5  ", "I5  ", "I6  ", "O:= "};
  c.insert(c.end(), rhs.begin(), rhs.end());
  for (const char* t : {"XEAL", "XEAL", "OEFM"}) c.push_back(t);
  return c;
}
const std::vector<std::string> kFlow = {"C5  ", "I5  ", "I6  "}, kShareRef = {"C7  ", "I5  ", "I6  "};
std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// FLOW(i,j) / SHARE(i,j)
std::vector<std::string> flow_over_share() { return join({kFlow, {"O/  "}, kShareRef}); }

// trevo12, or the second model (with variables), with SHARE and the test
// formula as formula 1.
fixture::Model model(bool with_variables, const std::vector<std::string>& fm1) {
  fixture::Model m = with_variables ? fixture::second_model() : fixture::trevo12();
  fixture::Coefficient share;
  share.name = "SHARE";
  share.label = "Shares";
  share.args = {6, 7};
  m.coefficients.push_back(share);
  m.formulas[0].tokens = fm1;
  m.formulas[1].tokens = fixture::trevo12_formula_cells(2);
  return m;
}

std::vector<float> ramp(float from) {
  std::vector<float> v(16);
  for (std::size_t k = 0; k < v.size(); ++k) v[k] = from + static_cast<float>(k);
  return v;
}

template <class T>
void view_of(ArrayView<T>& v, T* data, const std::vector<std::int64_t>& ext) {
  v.data = data;
  v.rank = static_cast<std::int32_t>(std::max<std::size_t>(ext.size(), 1));
  std::int64_t stride = 1;
  for (std::size_t d = 0; d < 7; ++d) {
    v.lower[d] = 1;
    v.upper[d] = d < ext.size() ? ext[d] : 1;
    v.stride[d] = stride;
    stride *= v.upper[d];
  }
}

// What the child holds when the report starts.
struct Scene {
  std::string model_name = "trevo12";
  std::int32_t headers_before = 0;
  std::string igtp = "fm";
  std::int32_t actno2 = 0;
};

// In the child: the failure-values file open, the context of formula 1 at
// its failing element, the Table file open on a unit; returns that unit.
std::int32_t set_scene(const Scene& s) {
  std::string e(70, ' ');
  std::int32_t u = 0;
  std::string d("FAIL  ");
  hvuni2("new", u, d, e);
  bool ok = false;
  opflpn(u, "fail.har", "new", "header", ok, e);
  Mgbas1& b = mgbas1();
  b.assertfailunit = u;
  b.assertfailopen = true;
  b.assertfailfilename = tf_fit("fail.har", 512);
  b.numheadassertfailwritten = s.headers_before;

  Aritherror& a = aritherror();
  a.currentaction = tf_fit("formula for coefficient \"FLOW\"", 120);
  a.currentaction2 = tf_fit("at line 20 in the KDL file", 120);
  a.currentigno = 19;
  a.currentigtp = s.igtp;
  a.currentactno1 = 1;
  a.currentactno2 = s.actno2;
  a.errordivno = 1;
  a.errorrval1 = 3.0f;
  a.numactiveind = 2;
  a.errorindname[0] = tf_fit("i", 12);
  a.errorindname[1] = tf_fit("j", 12);
  a.errorindsetno[0] = 6;
  a.errorindsetno[1] = 7;
  a.errorindval[1] = 3;
  a.errorindval[2] = 2;

  fio::NameInquiry q;  // the Table file as the set-up left it open
  fio::inquire_name(fs::absolute(s.model_name + ".axt").string(), q);

  // The values handed out with their full extents: the coefficients'
  // (SI2SRC, FLOW, SHARE) and every variable's.
  static std::vector<float> flow = ramp(1.0f), share = ramp(0.0f), vvalues = ramp(100.0f);
  static std::vector<std::int32_t> si2src = {1, 2, 1, 2};
  model_callbacks().ssctp = [](std::int32_t csno, Tpcsvcrpointers& r, Tpcsvcdpointers&, Tpcsvcipointers& ip,
                               std::string&) {
    const Mqmgcom1& m = mqmgcom1();
    const std::int32_t n = m.csnind[static_cast<std::size_t>(csno - 1)];
    std::vector<std::int64_t> ext;
    for (std::int32_t k = 0; k < n; ++k)
      ext.push_back(m.ssz[static_cast<std::size_t>(m.csstn[static_cast<std::size_t>(m.csstnp[static_cast<std::size_t>(csno - 1)] + k - 1)] - 1)]);
    const auto rank = static_cast<std::size_t>(std::max(n, 1) - 1);
    if (csno == 1) view_of(ip.pivalues[rank], si2src.data(), ext);
    if (csno == 5) view_of(r.prvalues[rank], flow.data(), ext);
    if (csno == kShare) view_of(r.prvalues[rank], share.data(), ext);
  };
  for (std::int32_t c : {1, 5, kShare}) set_cs_extents(mqmgcom1(), c);  // as their allocation sets them
  model_callbacks().vtp = [](std::int32_t, Tpcsvcrpointers& r, Tpcsvcdpointers&, std::string&) {
    view_of(r.prvalues[0], vvalues.data(), {1});
  };

  return q.unit;
}

class ArithReport : public auxtest::AuxFilesTest {
 protected:
  // Runs the report `act` in a child on `mod` and returns the transcript.
  std::string run(const std::string& tag, const fixture::Model& mod, int status, const Scene& scene,
                  const std::function<void(std::int32_t axt)>& act,
                  const std::function<void(std::vector<fixture::Header>&)>& alter = nullptr) {
    folder_ = auxtest::setbuild_folder("ArithReport_" + tag);
    const std::string folder = folder_.string();
    setbuild::Run r;
    r.real_values = {{5, {}}, {kShare, {}}};  // marked allocated; the values come with set_scene
    r.int_values = {{1, {}}};
    r.alter_axt = alter;
    r.after_sets = [scene, act] { act(set_scene(scene)); };
    HV_EXPECT_EXIT_CAPTURED(
        {
          fs::current_path(folder);
          setbuild::run(folder, mod, r);
        },
        status, tag.c_str());
    return testing_child::read_captured(tag).out;
  }
  vxparse::File failure_file() const { return vxparse::ParseFile((folder_ / "fail.har").string()); }

  fs::path folder_;
};

// Each line in turn, each found after the one before.
void expect_in_order(const std::string& out, const std::vector<std::string>& lines) {
  std::size_t at = 0;
  for (const std::string& l : lines) {
    const std::size_t k = out.find(l, at);
    ASSERT_NE(k, std::string::npos) << "missing after position " << at << ": " << l << "\n" << out;
    at = k + l.size();
  }
}

std::string values_of(const vxparse::File& f, const std::string& header) {
  const vxparse::Header* h = f.Find(header);
  if (h == nullptr) return "none";
  std::string s = std::string(tf_trim(h->longName)) + ": " + h->type;
  for (double v : h->values) s += " " + std::to_string(static_cast<int>(v));
  for (const auto& row : h->ints)
    for (std::int32_t v : row) s += " " + std::to_string(v);
  return s;
}

TEST_F(ArithReport, DivisionByZeroInAFormula) {
  const std::string out = run("code2", model(false, formula(flow_over_share())), 1, Scene{},
                              [](std::int32_t axt) {
                                std::string e(70, ' ');
                                mgier(2, axt, e);
                              });
  expect_in_order(out, {" \n     Arithmetic error report\n     -----------------------\n",
                        " \n  %% Error doing formula for coefficient \"FLOW\",\n     at line 20 in the KDL file.\n",
                        " \n     Division by zero when this is not allowed.\n     This occurred first when:\n",
                        "     numerator=3",
                        "     (There are 2 active indices)\n",
                        "     index \"i\" from set \"SRCIND\", value \"",
                        " (element 3)\n",
                        "     index \"j\" from set \"COMDST\", value \"",
                        " (element 2)\n",
                        "     Expression for numerator is:\n",
                        "FLOW(i,j)",
                        "     Expression for the denominator is:\n",
                        "SHARE(i,j)",
                        "     Expression being evaluated is:\n",
                        "FLOW(i,j) = FLOW(i,j) / SHARE(i,j)",
                        " [Have written Coefficient values to headers \"0001\" to \"0002\"\n",
                        "   of file \"fail.har\".]\n",
                        " \n     This occurred doing formula for coefficient \"FLOW\",\n     at line 20 in the KDL file.\n",
                        "[TopicID:hvd9.7.4]",
                        " \n     If you have a log file search for \"Arithmetic error report\" to locate the\n"
                        "     start of the report.\n",
                        " \n     End of arithmetic error report\n     ------------------------------\n",
                        "(E-Division by zero)"});
  const vxparse::File f = failure_file();
  ASSERT_TRUE(f.ok) << f.error;
  EXPECT_EQ(f.Names(), (std::vector<std::string>{"0001", "0002"}));
  EXPECT_EQ(values_of(f, "0001"), "Values of FLOW: RE 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16");
  EXPECT_EQ(values_of(f, "0002"), "Values of SHARE: RE 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15");
}

// 9998 headers already written: only "9999" (the first of the three
// coefficients, SI2SRC), one "Sorry" line for the second.
TEST_F(ArithReport, FailureFileRunsOutOfHeaders) {
  Scene s;
  s.headers_before = 9998;
  const std::vector<std::string> rhs = join({flow_over_share(), {"OR+ ", "C1  ", "I5  "}});
  const std::string out = run("full", model(false, formula(rhs)), 1, s, [](std::int32_t axt) {
    std::string e(70, ' ');
    mgier(2, axt, e);
  });
  expect_in_order(out, {" [Sorry unable to write values of \"FLOW\" - have run out of headers]\n",
                        " [Have written Coefficient values to header \"9999\"\n", "(E-Division by zero)"});
  EXPECT_EQ(out.find("Sorry", out.find("Sorry") + 1), std::string::npos) << out;
  const vxparse::File f = failure_file();
  ASSERT_TRUE(f.ok) << f.error;
  EXPECT_EQ(f.Names(), (std::vector<std::string>{"9999"}));
  EXPECT_EQ(values_of(f, "9999"), "Values of SI2SRC: 2I 1 2 1 2");
}

// The summary word by what was written; a submatrix lists no variables and
// shows no sub-expression.
TEST_F(ArithReport, SummariesAndSubmatrix) {
  const std::vector<std::string> zv = {"V3  "};
  struct Case {
    std::string tag;
    std::vector<std::string> fm1;
    std::int32_t code;
    std::string igtp;
    std::string summary;
    std::vector<std::string> headers;
  };
  const std::vector<Case> cases = {
      {"both", formula(join({flow_over_share(), {"O*  "}, zv})), 2, "fm",
       " [Have written Coeff/Variable values to headers \"0001\" to \"0003\"\n", {"0001", "0002", "0003"}},
      {"variables", formula(zv), -100, "fm", " [Have written Variable values to header \"0001\"\n", {"0001"}},
      {"submatrix", {}, 2, "sm", " [Have written Coefficient values to header \"0001\"\n", {"0001"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.tag);
    Scene s;
    s.model_name = "second";
    s.igtp = k.igtp;
    s.actno2 = k.igtp == "sm" ? 2 : 0;
    const std::int32_t code = k.code;
    const auto add_submatrix = [](std::vector<fixture::Header>& hs) {
      fixture::Header h;
      h.name = "SME1V2";
      h.chars = true;
      h.width = 4;
      h.strings = {"C5  ", "I5  ", "I6  ", "O*  ", "V3  "};
      h.lname = "Submatrix 1 2";
      hs.push_back(h);
    };
    const std::string out =
        run(k.tag, model(true, k.fm1.empty() ? formula(flow_over_share()) : k.fm1), 1, s,
            [code](std::int32_t axt) {
              std::string e(70, ' ');
              mgier(code, axt, e);
            },
            k.igtp == "sm" ? std::function<void(std::vector<fixture::Header>&)>(add_submatrix) : nullptr);
    EXPECT_NE(out.find(k.summary), std::string::npos) << out;
    const vxparse::File f = failure_file();
    ASSERT_TRUE(f.ok) << f.error;
    EXPECT_EQ(f.Names(), k.headers);
    if (k.igtp == "sm") {
      EXPECT_EQ(out.find("Expression for"), std::string::npos) << out;
      EXPECT_NE(out.find("Expression being evaluated is:"), std::string::npos) << out;
      EXPECT_EQ(values_of(f, "0001").substr(0, 14), "Values of FLOW");
    }
    if (k.tag == "both") {
      EXPECT_EQ(values_of(f, "0003"), "Values of zv: RE 100");
    }
  }
}

// A real division by zero found by the arithmetic-problem check after a
// formula: the check's heading and problem, the report with the location at
// the top (three blanks) and at the end (four).
TEST_F(ArithReport, DivisionFoundByTheArithmeticProblemCheck) {
  const std::string out = run("check", model(false, formula(flow_over_share())), 1, Scene{}, [](std::int32_t axt) {
    hvbas1().arithmeticproblemfatal = true;
    std::string e(70, ' ');
    reset_ieee();
    volatile float zero = 0.0f;
    volatile float x = 1.0f / zero;
    (void)x;
    hvaprw2(true, axt, false, 0, " while calculating formula 1", "", e);
  });
  expect_in_order(out, {" \n     Arithmetic error report\n     -----------------------\n",
                        "  %% Have encountered the following arithmetic problem(s)\n    division by zero\n",
                        " \n    This occurred doing formula for coefficient \"FLOW\",\n     at line 20 in the KDL file.\n",
                        "     Expression being evaluated is:\n",
                        " [Have written Coefficient values to headers \"0001\" to \"0002\"\n",
                        " \n     This occurred doing formula for coefficient \"FLOW\",\n     at line 20 in the KDL file.\n",
                        " \n     End of arithmetic error report\n",
                        "(E-Arithmetic error)"});
  EXPECT_EQ(out.find("Expression for"), std::string::npos) << out;
  EXPECT_EQ(out.find("active ind"), std::string::npos) << out;
}

// Completing an update of a coefficient that no update changes: the
// completion line, the manual reference and the closing lines, nothing
// written.
TEST_F(ArithReport, UpdateWithoutAMatchingUpdate) {
  const std::string out = run("update", model(false, formula(flow_over_share())), 1, Scene{}, [](std::int32_t) {
    std::string e(70, ' ');
    mgier(-120, 6, e);
  });
  expect_in_order(out, {" \n    This occurred while completing formula for coefficient \"FLOW\".\n",
                        "[TopicID:hvd9.7.4]", " \n     End of arithmetic error report\n", "(E-Arithmetic error)"});
  EXPECT_EQ(out.find("Arithmetic error report\n     ----"), std::string::npos) << out;
  EXPECT_EQ(out.find("This occurred doing"), std::string::npos) << out;
  EXPECT_EQ(out.find("Have written"), std::string::npos) << out;
  EXPECT_TRUE(failure_file().Names().empty());
}

// A walker that fails costs one warning; the report goes on to the end.
TEST_F(ArithReport, WalkerFailureCostsOneWarning) {
  const std::vector<std::string> broken = join({kFlow, kShareRef});  // two operands, no operator
  const std::string out = run("walker", model(false, formula(broken)), 1, Scene{}, [](std::int32_t axt) {
    std::string e(70, ' ');
    mgier(2, axt, e);
  });
  expect_in_order(out, {" \n   %\\0INFORMATION. Suppressing the fatal error from MQRWOV2 so that this error report can be "
                        "completed.\n",
                        " [Extra info about the error not found in MQRWOV2]\n", "     Expression being evaluated is:\n",
                        " [Have written Coefficient values to headers \"0001\" to \"0002\"\n",
                        " \n     End of arithmetic error report\n", "(E-Division by zero)", "(There was 1 general warning.)"});
}

// A statement whose stream is not on the Table file stops in the Header
// Array layer, after the report's heading.
TEST_F(ArithReport, MissingStreamStopsTheRun) {
  fixture::Model m = model(false, formula(flow_over_share()));
  m.formulas[0].tokens.clear();
  const std::string out = run("missing", m, 1, Scene{}, [](std::int32_t axt) {
    std::string e(70, ' ');
    mgier(2, axt, e);
  });
  EXPECT_NE(out.find("(E-Header FM1 not on file)"), std::string::npos) << out;
  EXPECT_EQ(out.find("Expression being evaluated"), std::string::npos) << out;
}

// Completing an update of IRIO4D: the coefficients and variables of its
// two updates, once each, none of the other update's.
TEST_F(ArithReport, UpdateWithMatchingUpdates) {
  Scene s;
  s.model_name = "second";
  const std::string out = run("updates", model(true, formula(flow_over_share())), 1, s, [](std::int32_t) {
    Mqmgcom1& m = mqmgcom1();
    m.numud = m.mmnud = 3;
    m.udlscn = {6, 5, 6};
    m.udncvi = {2, 1, 2};
    m.udcvi = {5, 1, kShare, 5, -3};
    m.dimudcvi = 5;
    std::string e(70, ' ');
    mgier(-120, 6, e);
  });
  expect_in_order(out, {" \n    This occurred while completing formula for coefficient \"FLOW\".\n",
                        " [Have written Coeff/Variable values to headers \"0001\" to \"0003\"\n",
                        "[TopicID:hvd9.7.4]", "(E-Arithmetic error)"});
  const vxparse::File f = failure_file();
  ASSERT_TRUE(f.ok) << f.error;
  EXPECT_EQ(values_of(f, "0001"), "Values of FLOW: RE 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16");
  EXPECT_EQ(values_of(f, "0002"), "Values of SI2SRC: 2I 1 2 1 2");
  EXPECT_EQ(values_of(f, "0003"), "Values of zv: RE 100");
}

}  // namespace
}  // namespace hv
