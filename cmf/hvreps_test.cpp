// Tests of the replacement of "<key>" references.
#include "cmf/hvreps.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cmf/cmf_test_support.h"
#include "sys/run_files.h"

namespace hv {
namespace {

// Sets the Command file name in the shared run state, derives its root and checks what the
// replacement leaves in a padded field. Refusals end the run, so they are provoked through a macro
// that expects an exit, and the captured output is then searched for the message. Each test that
// touches the run state begins with a fresh run.
TEST(Hvreps, CmfRootReplacesTheKey) {
  cmftest::fresh_run();
  struct Case {
    const char* cmdfil;
    const char* in;
    const char* out;
  };
  // In "a<b>c<cmf" the last key matches, but a padding blank follows it instead of ">", so the
  // text stays as it is.
  const Case cases[] = {
      {"sim.cmf", "\"<cmf>-out.har\"", "sim-out.har"},
      {"dir/Sim.CMF", "<CMF>.sl4", "dir/Sim.sl4"},
      {"sim.cmf", "a<b>c<cmf", "a<b>c<cmf"},
      {"sim.cmf", "<cmf><cmf>", "simsim"},
      {"sim.cmf", "plain.har", "plain.har"},
      {"sim.txt", "plain.har", "plain.har"},
  };
  for (const Case& c : cases) {
    hvbas1().cmdfil = tf_fit(c.cmdfil, 512);
    bool ok = false;
    std::string root(512, ' ');
    std::int32_t lroot = 0;
    std::string e(70, ' ');
    mgcmrt(ok, root, lroot, e);
    std::string s = tf_fit(c.in, 40);
    hvreps("cmf", ok, root, s, e);
    EXPECT_EQ(s, tf_fit(c.out, 40)) << c.in;
  }
}

TEST(Hvreps, RootNeedsTheSuffix) {
  struct Case {
    const char* name;
    bool ok;
    const char* root;
  };
  // ".cmf" alone is refused because nothing would be left for the root, and blanks after the
  // suffix do not count.
  const Case cases[] = {{"A.CMF", true, "A"}, {".cmf", false, ""}, {"abc.txt", false, ""}, {"x.cmf  ", true, "x"}};
  for (const Case& c : cases) {
    // The three results start with values that differ from the expected ones, so each must really
    // be written; the "z" fill also shows that root is padded with blanks.
    bool ok = !c.ok;
    std::string root(8, 'z');
    std::int32_t lroot = -1;
    std::string e(70, ' ');
    mgcmrt2(c.name, ok, root, lroot, e);
    EXPECT_EQ(ok, c.ok) << c.name;
    EXPECT_EQ(root, tf_fit(c.root, 8)) << c.name;
    EXPECT_EQ(lroot, static_cast<std::int32_t>(std::string(c.root).size())) << c.name;
  }
}

// Makes a reference to key with repok false; the empty replacement is not reached because the run
// stops first.
void refused(const char* key) {
  cmftest::fresh_run();
  std::string s = tf_fit(std::string("<") + key + ">.har", 20);
  std::string e(70, ' ');
  hvreps(key, false, "", s, e);
}

TEST(Hvreps, RefusedWithoutARoot) {
  HV_EXPECT_EXIT_CAPTURED(refused("cmf"), 1, "cmf");
  const std::string out = testing_child::read_captured("cmf").out;
  EXPECT_THAT(out, ::testing::HasSubstr(" %% You are not allowed to use \"<cmf>\" as a replacement string in your\n"
                                        "   Command file since its name does not end with \".cmf\""));
  EXPECT_THAT(out, ::testing::HasSubstr("(E-<cmf> replacement not allowed here)"));
  // Any key other than "cmf" gets the general message, without the explanation about the suffix.
  HV_EXPECT_EXIT_CAPTURED(refused("abc"), 1, "abc");
  EXPECT_THAT(testing_child::read_captured("abc").out, ::testing::HasSubstr("(E-REPOK is false)"));
}

}  // namespace
}  // namespace hv

namespace hv {
namespace {

TEST(Mgecmf, CommandFileRootInAFileName) {
  cmftest::fresh_run();
  hvbas1().cmdfil = tf_fit("dir/sim.cmf", 512);
  std::string name = tf_fit("<cmf>-out.har", 40);
  std::string e(70, ' ');
  mgecmf(name, e);
  EXPECT_EQ(name, tf_fit("dir/sim-out.har", 40));
  // This name stays in force for the exit check below: the same root failure passes for a plain
  // name and stops the run for "<cmf>.har".
  hvbas1().cmdfil = tf_fit("sim.txt", 512);
  std::string plain = tf_fit("plain.har", 20);
  mgecmf(plain, e);
  EXPECT_EQ(plain, tf_fit("plain.har", 20));
  HV_EXPECT_EXIT_CAPTURED(
      {
        std::string n = tf_fit("<cmf>.har", 20);
        std::string m(70, ' ');
        mgecmf(n, m);
      },
      1, "mgecmf");
  EXPECT_THAT(testing_child::read_captured("mgecmf").out,
              ::testing::HasSubstr("(E-<cmf> replacement not allowed here)"));
}

}  // namespace
}  // namespace hv
