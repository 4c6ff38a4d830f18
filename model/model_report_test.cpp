// Equations-matrix sizes and the model report on small tables with
// variables of every status, and the limits on rows, columns and
// components, each refused after its explanation.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/testing_child.h"
#include "core/textfield.h"
#include "model/coef_tables.h"
#include "model/model_report.h"
#include "model/model_state_test_support.h"
#include "model/mqmgcom1.h"
#include "model/render_test_support.h"
#include "model/set_tables.h"
#include "model/var_tables.h"

namespace hv {
namespace {

using IV = std::vector<std::int32_t>;

// Sets A (3), B (4), C (2), R (1,500,000,000), S (44,000), T (50,000).
enum : std::int32_t { A = 1, B, C, R, S, T };

// Runs `mgapr2` on small hand-built tables and checks the sizes it returns, the text it prints and
// the stops it makes. Each test starts from six sets and no variables or equations, then appends
// both to the shared model tables through two helpers. The helpers are public because the
// table-building functions of the refusal cases reach them through a reference to the fixture.
class ModelReport : public ::testing::Test {
 protected:
  void SetUp() override {
    model_state::start_switched_run(e_);
    model_state::reset_model_tables();
    Mqmgcom1& m = mqmgcom1();
    allst("p", 6, e_);
    m.numst = 6;
    // The sizes go in after `allst`, which fills the table with its own defaults. Their order must
    // follow the set numbers of the enumeration above, which start at 1.
    m.ssz = {3, 4, 2, 1500000000, 44000, 50000};
    // The helpers below index the per-variable and per-equation tables without growing them, so a
    // test may add at most 10 variables and 6 equations.
    allvc(10, e_);
    alleq(6, e_);
  }

 public:
  void variable(const std::string& name, char status, const IV& sets) {
    Mqmgcom1& m = mqmgcom1();
    const auto v = static_cast<std::size_t>(m.numvc++);
    m.vcnam[v] = tf_fit(name, 15);
    m.vcstat[v] = status;
    m.vcnind[v] = static_cast<std::int32_t>(sets.size());
    // Taken before the sets are appended, and counted from 1. From an empty list, a variable over
    // A and B starts at 1 and the next one at 3.
    m.vcstnp[v] = static_cast<std::int32_t>(m.vcstn.size()) + 1;
    for (std::int32_t s : sets) m.vcstn.push_back(s);
  }
  void equation(char status, const IV& sets) {
    Mqmgcom1& m = mqmgcom1();
    const auto e = static_cast<std::size_t>(m.numeq++);
    m.eqstat[e] = status;
    m.eqnind[e] = static_cast<std::int32_t>(sets.size());
    // A block without sets gets a start one past the end of the list, which is not read because
    // its argument count is 0.
    m.eqstnp[e] = static_cast<std::int32_t>(m.eqstn.size()) + 1;
    for (std::int32_t s : sets) m.eqstn.push_back(s);
  }

 protected:
  std::string e_ = std::string(70, ' ');
};

TEST_F(ModelReport, SizesAndReportOfEveryStatus) {
  variable("x", 'c', {A, B});  // 12
  variable("y", 'c', {A});     // 3
  variable("p", 'b', {B});     // 4
  variable("q", 's', {A, C});  // 6
  variable("r", 'B', {C});     // 2
  variable("z", 'o', {B, C});  // 8
  variable("w", 'u', {A});     // passed over
  equation('c', {A, B});
  equation('c', {A});
  equation('b', {B});
  equation('c', {});
  EquationMatrixSizes sz;
  const std::string out = filetest::terminal_of([&] { mgapr2("mg", true, true, sz, e_); });
  rendertest::check_golden(std::filesystem::path(HV_SOURCE_DIR) / "model" / "golden" / "model_report" / "report.txt",
                           out);
  // The kept blocks give 12 + 3 + 1 rows, the 1 coming from the block without arguments; the 'b'
  // block adds nothing.
  EXPECT_EQ(sz.xmnrow, 16);
  EXPECT_EQ(sz.xmncol, 15);
  // The largest of 12, 3 and 4; the 's', 'B' and 'o' variables do not take part.
  EXPECT_EQ(sz.xmcomp, 12);
  EXPECT_EQ(sz.xmnrowdouble, 16.0);
  EXPECT_EQ(sz.xmncoldouble, 15.0);
  EXPECT_EQ(sz.xmcompdouble, 12.0);
  // Extents and strides of x (A, B) and of the scalar-free z (B, C).
  const Mqmgcom1& m = mqmgcom1();
  IV dims, mults;
  for (std::int32_t k = 1; k <= 7; ++k) {
    dims.push_back(m.vcdim[at7(m.mmnvc, 1, k)]);
    // Variable 6 is omitted from the model, so this also shows that strides are set whatever the
    // status. Its sizes 4 and 2 give 1, 4 and then 8.
    mults.push_back(static_cast<std::int32_t>(m.vcmult[at7(m.mmnvc, 6, k)]));
  }
  EXPECT_EQ(dims, (IV{3, 4, 1, 1, 1, 1, 1}));
  EXPECT_EQ(mults, (IV{1, 4, 8, 8, 8, 8, 8}));

  // Without equations: nothing at all.
  EquationMatrixSizes none{1, 1, 1, 1.0, 1.0, 1.0};
  // `none` starts with non-zero sizes, so the checks below fail unless the call clears them.
  EXPECT_EQ(filetest::terminal_of([&] { mgapr2("mg", false, true, none, e_); }), "");
  EXPECT_EQ(none.xmnrow + none.xmncol + none.xmcomp, 0);
  EXPECT_EQ(none.xmcompdouble, 0.0);
}

// 1,500,000,000 rows lie below the limit of 2,147,483,647, and the 3 columns keep the other check
// out of the way.
TEST_F(ModelReport, LargestRowCountThatPasses) {
  variable("x", 'c', {A});
  equation('c', {R});
  EquationMatrixSizes sz;
  const std::string out = filetest::terminal_of([&] { mgapr2("mg", true, false, sz, e_); });
  EXPECT_EQ(sz.xmnrow, 1500000000);
  EXPECT_NE(out.find("equation blocks comprising 1500000000 separate equations."), std::string::npos) << out;
}

// Each case: the tables that go over one limit, the explanation and the
// stop message.
TEST_F(ModelReport, CountsBeyondFourBytesAreRefused) {
  struct Case {
    const char* tag;
    std::function<void(ModelReport&)> tables;
    const char* explanation;
    const char* stop;
  };
  // Each case passes the checks made before the one it aims at. For rows, 44,000 x 50,000 is
  // 2,200,000,000. Three blocks of 1,500,000,000 would wrap in 4 bytes to 205,032,704, which looks
  // acceptable, so that case needs the double form.
  const Case cases[] = {
      {"rows", [](ModelReport& t) { t.equation('c', {S, T}); },
       "  %% It seems that there are more than 2147483647 rows \n      in the Equations Matrix.\n     At present "
       "HOLVARD does not allow this.\n",
       "E-Too many rows"},
      {"rows-wrapping", [](ModelReport& t) { for (int k = 0; k < 3; ++k) t.equation('c', {R}); },
       "more than 2147483647 rows", "E-Too many rows"},
      {"columns",
       [](ModelReport& t) {
         t.variable("x", 'c', {R});
         t.variable("y", 'c', {R});
       },
       "more than 2147483647 columns \n      in the Equations Matrix.", "E-Too many columns"},
      {"condensed",
       [](ModelReport& t) {
         // Columns stay at 1,500,000,000 and pass; only with the backsolved variable does the
         // total reach 3,000,000,000.
         t.variable("x", 'c', {R});
         t.variable("y", 'b', {R});
       },
       "more than 2147483647 total\n      components in all condensed+backsolved variables.",
       "E-Too many condensed+backsolved components"},
      {"simulation",
       [](ModelReport& t) {
         // Status 'B' is left out of the condensed and backsolved total, so that check passes and
         // the one over all simulation variables stops the run.
         t.variable("x", 'c', {R});
         t.variable("y", 'B', {R});
       },
       "more than 2147483647 total\n      components in all variables in the simulation.",
       "E-Too many components of simulation variables"},
      {"endogenous",
       [](ModelReport& t) {
         // There are no condensed variables, so both component totals are 1,500,000,000 and pass.
         // Rows plus backsolved components make 3,000,000,000.
         t.equation('c', {R});
         t.variable("y", 'b', {R});
       },
       "more than 2147483647 components \n      of endogenous (including backsolved) variables.",
       "E-Too many endog+backsolved components"},
  };
  for (const Case& c : cases) {
    // Empties the shared tables again, so that what the previous case added does not count in this
    // one.
    SetUp();
    c.tables(*this);
    EquationMatrixSizes sz;
    HV_EXPECT_EXIT_CAPTURED(mgapr2("mg", true, true, sz, e_), 1, c.tag);
    const std::string out = testing_child::read_captured(c.tag).out;
    const std::size_t why = out.find(c.explanation);
    const std::size_t ref = out.find("[TopicID:hvd9.4.1.1]");
    const std::size_t stop = out.find(c.stop);
    ASSERT_NE(why, std::string::npos) << c.tag << out;
    EXPECT_LT(why, ref) << c.tag;
    EXPECT_LT(ref, stop) << c.tag;
    EXPECT_EQ(out.find("MODEL REPORT"), std::string::npos) << c.tag;
  }
  // Without a simulation the components are not limited.
  SetUp();
  // The two variables together have 3,000,000,000 components, which a simulation would refuse.
  // Here only the largest condensed or backsolved one is reported, and the 'B' variable is not a
  // candidate.
  variable("x", 'b', {R});
  variable("y", 'B', {R});
  EquationMatrixSizes sz;
  filetest::terminal_of([&] { mgapr2("mg", true, false, sz, e_); });
  EXPECT_EQ(sz.xmcomp, 1500000000);
}

}  // namespace
}  // namespace hv
