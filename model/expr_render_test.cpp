// Tests of the expression renderer on hand-made token streams: the texts of
// the references, qualifiers, sums and conditions, bracket shapes, the line
// breaks, the four modes (golden transcripts under model/golden/render),
// tokens it does not know, and its stops.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/stop.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "model/aritherror.h"
#include "model/expr_render.h"
#include "model/expr_stacks.h"
#include "model/mqunits.h"
#include "model/render_test_support.h"
#include "sys/fileio.h"
#include "sys/token_records.h"

namespace hv {
namespace {

namespace fs = std::filesystem;

// A cell written as in the notation of the cell format: "_" a blank, "~" a
// NUL character.
std::string cell(std::string_view text) {
  std::string c(text);
  for (char& ch : c) {
    if (ch == '_') ch = ' ';
    if (ch == '~') ch = '\0';
  }
  return c;
}
std::vector<std::string> cells(std::initializer_list<std::string_view> list) {
  std::vector<std::string> v;
  for (std::string_view t : list) v.push_back(cell(t));
  return v;
}
// A long operator cell: "X" and its first three letters.
std::string longop(std::string_view op) { return "X" + std::string(op.substr(0, 3)); }

class ExprRender : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_child::start_run_state();
    reset_mqstack();
    reset_mqunits();
    reset_aritherror();
    // Sets 1 COM (c1, c2), 2 IND (i1 .. i3), 3 REG (r1).
    md_.stnam = {"COM", "IND", "REG"};
    md_.stelst = {'k', 'k', 'k'};
    md_.stszub = {2, 3, 1};
    md_.stadd = {1, 3, 6};
    md_.stel = {"c1", "c2", "i1", "i2", "i3", "r1"};
    // Coefficients 1 X(2), 2 MAP(1), 3 A, 4 B, 5 MAPPINGNAME1(1),
    // 6 MAPPINGNAME2(1), 7 X(1).
    md_.csnam = {"X", "MAP", "A", "B", "MAPPINGNAME1", "MAPPINGNAME2", "X"};
    md_.csnind = {2, 1, 0, 0, 1, 1, 1};
    // Indices 1 i, 2 t, 3 j, 4 c, 5 longindexnam.
    md_.innam = {"i", "t", "j", "c", "longindexnam"};
    // Variables 1 pvar(1), 2 qvar; 3 is the zero variable.
    md_.vcnam = {"pvar", "qvar"};
    md_.vcnind = {1, 0};
    md_.pad_names();
    t_ = md_.tables();
  }

  // Renders the whole stream in `mode` (unit kFileUnit for "FIL").
  void render(const std::vector<std::string>& stream, std::string_view mode = "TER", std::string_view caller = "mgdx") {
    const std::int32_t n = static_cast<std::int32_t>(stream.size());
    mqcndm2(caller, TokenStore{0, n, stream}, 1, n, mode, rendertest::kFileUnit, t_, e_);
  }

  // The text lines of a rendering in mode "TER", without the blanks before
  // column 6 and without the blank lines of the line ends.
  std::vector<std::string> lines(const std::vector<std::string>& stream) {
    rendertest::Destinations d;
    render(stream);
    std::vector<std::string> out;
    for (const std::string& l : testing_child::split_lines(d.terminal())) {
      if (tf_len_trim(l) == 0) continue;
      out.emplace_back(l.substr(7));
    }
    return out;
  }

  rendertest::RenderModel md_;
  RenderTables t_;
  std::string e_ = std::string(70, ' ');
};

// The renderings the description of the renderer gives as examples.
TEST_F(ExprRender, TheExamplesOfTheDescription) {
  EXPECT_EQ(lines(cells({"C1__", "m2__", "I1__", "J2__", "o1__"})), std::vector<std::string>{"X(MAP(i),t+1)"});
  EXPECT_EQ(lines(cells({"I4__", "OIN_", "S1__"})), std::vector<std::string>{"c IN COM"});
  EXPECT_EQ(lines(cells({"p_~~", "I4__", "S1__"})), std::vector<std::string>{"$POS(c , COM )"});
  EXPECT_EQ(lines(cells({longop("RSUM"), "I3__", "S1__", longop("BCOND"), "C7__", "I3__", "OGT_", "R0~~",
                         longop("ECOND"), "C7__", "I3__", longop("ESUM")})),
            std::vector<std::string>{"SUM(j,COM: X(j) GT 0 , X(j))"});
  EXPECT_EQ(lines(cells({"OBCE", longop("BCOND"), "C3__", "OGT_", "R0~~", longop("ECOND"), "C4__", "OECE"})),
            std::vector<std::string>{" IF( A GT 0 , B)"});
  EXPECT_EQ(e_, std::string(70, ' '));
}

// Terminal transcripts of the rendering rules, with the log receiving the
// same lines.
TEST_F(ExprRender, TerminalTranscripts) {
  const std::string a = cell("C3__"), plus = cell("OR+_");
  std::vector<std::string> chain;  // A + A + ... : pieces of 1 and 3 characters
  for (int k = 0; k < 30; ++k) {
    if (k > 0) chain.push_back(plus);
    chain.push_back(a);
  }
  // MAP(MAPPINGNAME1(MAPPINGNAME2(MAPPINGNAME1(longindexnam+1000)+10)+10)):
  // an argument of 70 characters.
  const std::vector<std::string> seventy =
      cells({"C2__", "m5__", "n6__", "o10_", "n5__", "o10_", "J5__", "o10*", "00__"});
  struct Case {
    const char* name;
    std::vector<std::string> stream;
  };
  const std::vector<Case> cases = {
      {"examples-in-one-stream",
       cells({"OBFM", "C1__", "m2__", "I1__", "J2__", "o1__", "O:=_", "I4__", "OIN_", "S1__", "OR-_", "p_~~", "I4__",
              "S1__", "O*__", "OBCE", longop("BCOND"), "C3__", "OGT_", "R0~~", longop("ECOND"), "C4__", "OECE",
              "OEFM"})},
      {"brackets-four-levels", cells({"O(__", "O(__", "O(__", "O(__", "C3__", "O)__", "O)__", "O)__", "O)__"})},
      {"brackets-two-pairs", cells({"O(__", "C3__", "O)__", "O*__", "O(__", "C4__", "O)__"})},
      {"all-qualifiers",
       cells({"OBFM", "OALL", "I1__", "S1__", "OALL", "I3__", "S2__", longop("BCOND"), "C3__", "OGT_", "R0~~",
              longop("ECOND"), "C1__", "I1__", "I3__", "O:=_", "R1.0", "*5__", longop("EALL"), longop("EALL"),
              "OEFM"})},
      {"all-numbered-index", cells({"OALL", "i3__", "S1__", "C3__"})},
      {"sum-like-words",
       cells({longop("RPROD"), "I1__", "S1__", "C3__", longop("EPROD"), "O^__", longop("MAXS"), "I3__", "S2__", "C4__",
              longop("EMAXS"), "O/__", longop("MINS"), "I3__", "S2__", "C4__", longop("EMINS"), "OSM_", longop("VSUM"),
              "I1__", "S1__", "V1__", "I1__", longop("ESUM")})},
      {"sum-numbered-index",
       cells({longop("RSUM"), "i3__", "S1__", "C3__", longop("ESUM"), longop("RPROD"), "i3__", "S1__", "C3__",
              longop("EPROD"), longop("MAXS"), "i3__", "S1__", "C3__", longop("EMAXS"), longop("MINS"), "i3__",
              "S1__", "C3__", longop("EMINS"), longop("ISUM"), "i12*", "3___", "S1__", "C3__", longop("ESUM")})},
      {"logical-words-and-unary",
       cells({"ONOT", "C3__", "OAND", "C4__", "OOR_", "ORN_", "C3__", "OLE_", "ORP_", "C4__", "OEQ_", "OVN_", "C3__",
              "ONE_", "C4__", "OLT_", "C3__", "OGE_", "C4__", "O,__", "O;__", "O!__", "OV+_", "OV-_"})},
      {"function-and-constants",
       cells({"fLOG", "O(__", longop("BFARG"), "C3__", longop("EFARG"), "O)__", "OR+_", "fSQR", "*T__", "O(__",
              "R12~", "O)__", "OR+_", "R2.5", "*E-3"})},
      {"elements-and-variables",
       cells({"C1__", "E2__", "S1__", "E1__", "S2__", "OR+_", "V1__", "J1__", "o-2_", "OR+_", "V2__", "OR+_", "V3__"})},
      {"mapping-offsets", cells({"C2__", "n5__", "o-1_", "m6__", "I1__"})},
      {"breaks-at-75-columns", chain},
      {"argument-of-70-columns", seventy},
      // X(MAPPINGNAME1(MAPPINGNAME2(c+1234)), then the last argument
      // MAPPINGNAME1(MAPPINGNAME2(c+12345)+1)): pieces of 37 and 38.
      {"argument-of-37-and-38",
       cells({"C1__", "m5__", "m6__", "J4__", "o12*", "34__", "m5__", "n6__", "o1__", "J4__", "o12*", "345_"})},
      {"structural-tokens-only", cells({"OBEQ", "OEEQ", "OBUD", "OEUD"})},
  };
  std::string transcript;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rendertest::Destinations d;
    render(c.stream);
    const std::string term = d.terminal();
    EXPECT_EQ(d.log(), term);
    EXPECT_EQ(d.info(), "");
    transcript += "== " + std::string(c.name) + " ==\n" + term;
  }
  EXPECT_EQ(e_, std::string(70, ' '));
  rendertest::check_golden(fs::path(HV_SOURCE_DIR) / "model" / "golden" / "render" / "terminal.txt", transcript);
}

// One stream of three lines in the other modes: the information file (five
// blanks, the line, an empty record), both, and a file unit (no new-line
// escape after the last line).
TEST_F(ExprRender, InformationFileAndFileModes) {
  std::vector<std::string> stream;
  for (int k = 0; k < 50; ++k) {
    if (k > 0) stream.push_back(cell("OR+_"));
    stream.push_back(cell("C4__"));
  }
  std::string transcript;
  for (const char* mode : {"INF", "BOT", "FIL", "FILTER"}) {
    rendertest::Destinations d;
    render(stream, mode);
    transcript += "== " + std::string(mode) + " terminal ==\n" + d.terminal();
    transcript += "== " + std::string(mode) + " information file ==\n" + d.info();
    transcript += "== " + std::string(mode) + " file unit ==\n" + d.file();
  }
  rendertest::check_golden(fs::path(HV_SOURCE_DIR) / "model" / "golden" / "render" / "modes.txt", transcript);
}

// A token the renderer does not know is reported by mode, counted once and
// named in the message argument; it adds nothing.
TEST_F(ExprRender, UnrecognisedTokens) {
  const std::vector<std::string> stream = cells({"C3__", "A7__", "OR+_", "O@__", "C4__"});
  std::string transcript;
  for (const char* mode : {"TER", "BOT", "FIL"}) {
    testing_child::start_run_state();
    rendertest::Destinations d;
    e_ = std::string(70, ' ');
    render(stream, mode);
    EXPECT_EQ(e_, tf_fit("W-Unexpected token encountered in MQCNDM2", 70)) << mode;
    EXPECT_EQ(dict_str_int_get(*stop_state().warning_count, str("general")), 2) << mode;
    transcript += "== " + std::string(mode) + " terminal ==\n" + d.terminal();
    transcript += "== " + std::string(mode) + " information file ==\n" + d.info();
    transcript += "== " + std::string(mode) + " file unit ==\n" + d.file();
  }
  // A message argument without length stays empty.
  std::string none;
  {
    rendertest::Destinations d;
    mqcndm2("mgdx", TokenStore{0, 2, stream}, 1, 2, "FIL", rendertest::kFileUnit, t_, none);
  }
  EXPECT_EQ(none, "");
  rendertest::check_golden(fs::path(HV_SOURCE_DIR) / "model" / "golden" / "render" / "unrecognised.txt", transcript);
}

TEST_F(ExprRender, NothingForAnEmptyStretchAndNamesWithoutACoefficient) {
  {
    rendertest::Destinations d;
    const std::vector<std::string> stream = cells({"C3__"});
    e_ = "unchanged";
    mqcndm2("mgdx", TokenStore{0, 1, stream}, 2, 1, "TER", 0, t_, e_);
    EXPECT_EQ(d.terminal(), "");
    EXPECT_EQ(e_, "unchanged");
  }
  aritherror().currentigtp = "as";
  EXPECT_EQ(lines(cells({"C-1_", "I1__"})), std::vector<std::string>{"Assertion(i)"});
  aritherror().currentigtp = "st";
  EXPECT_EQ(lines(cells({"C0__"})), std::vector<std::string>{"Data dependent set"});
  // The caller "merqo" takes element names from the element file (its
  // sets have fixed elements).
  for (char& c : md_.stelst) c = 'f';
  const std::string name = (fs::path(HV_BINARY_DIR) / "render_elements.da").string();
  fio::OpenSpec spec;
  spec.unit = 75;
  spec.name = name;
  spec.status = fio::Status::replace;
  spec.access = fio::Access::direct;
  spec.form = fio::Form::unformatted;
  spec.recl = 52;
  ASSERT_EQ(fio::open(spec), 0);
  for (int k = 1; k <= 6; ++k) mqptrc(75, k, tf_fit("el" + std::to_string(k), 52), e_);
  mqunits().eltun = 75;
  {
    rendertest::Destinations d;
    const std::vector<std::string> stream = cells({"C1__", "E2__", "S1__", "E3__", "S2__"});
    render(stream, "TER", "merqo");
    EXPECT_NE(d.terminal().find("X(\"el2\",\"el5\")"), std::string::npos) << d.terminal();
  }
  fio::close(75, fio::Disposal::remove);
}

TEST_F(ExprRender, Stops) {
  struct Case {
    const char* tag;
    std::function<void()> run;
    int status;
    const char* text;
  };
  const auto run = [this](std::vector<std::string> stream, std::string mode = "TER", std::string caller = "mgdx") {
    return [this, stream, mode, caller] { render(stream, mode, caller); };
  };
  // The argument of 70 characters with one digit more in its offset.
  std::vector<std::string> too_long = cells({"C2__", "m5__", "n6__", "o10_", "n5__", "o10_", "J5__", "o10*", "000_"});
  const std::vector<Case> cases = {
      {"caller", run(cells({"C3__"}), "TER", "mg"), 4, "E-unexpected caller: mg"},
      {"mode", run(cells({"C3__"}), "LOG"), 4, "E-Invalid MODE value: LOG"},
      {"mode-merqo", run(cells({"C3__"}), "FIL", "merqo"), 4, "E-Invalid MODE value for merqo: FIL"},
      {"econd-empty", run(cells({"C3__", longop("ECOND")})), 4, "E-MOSK problem"},
      {"bcond-empty", run(cells({longop("BCOND"), "C3__"})), 4, "E-Expect TPMOSK > 0"},
      {"argument-71", run(too_long), 4, "E-NUMADD too long"},
      {"no-coefficient-merqo", run(cells({"C0__"}), "TER", "merqo"), 4, "E-Expecting tkint greater than 0"},
      {"no-coefficient-kind", run(cells({"C0__"})), 4, "E-unexpected currentIGTP with tkint<0"},
      {"index-beyond", run(cells({"C2__", "I9__"})), 4, "E-IEINT out of range"},
      {"set-beyond", run(cells({"p_~~", "I1__", "S9__"})), 4, "E-TKSETN out of range"},
      {"sum-index-beyond", run(cells({longop("RSUM"), "I9__", "S1__", "C3__"})), 4, "E-TKINDN out of range"},
      {"mapping-beyond", run(cells({"C2__", "m9__", "I1__"})), 4, "E-STMAP out of range"},
      {"variable-beyond", run(cells({"V9__"})), 4, "E-TKINT out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    HV_EXPECT_EXIT_CAPTURED(c.run(), c.status, c.tag);
    const std::string out = testing_child::read_captured(c.tag).out;
    EXPECT_NE(out.find(c.text), std::string::npos) << out;
  }
  // The element list's bounds: a position beyond it.
  t_.mmel = 4;
  HV_EXPECT_EXIT_CAPTURED(render(cells({"C1__", "E1__", "S3__", "E1__", "S3__"})), 4, "eltpos");
  EXPECT_NE(testing_child::read_captured("eltpos").out.find("E-Unexpected eltpos"), std::string::npos);
}

}  // namespace
}  // namespace hv
