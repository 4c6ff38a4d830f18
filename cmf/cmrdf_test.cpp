// Tests of the reader over an open file unit (besides the loaded lines).
#include "cmf/cmrdf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cmf/cmf_test_support.h"
#include "sys/open.h"

namespace hv {
namespace {

// Stores the same Command-file lines twice, first from memory and then through an open formatted
// unit, and expects the same statements each time. The first result is copied out before the
// second run, since both go through the one store behind hvcm().
TEST(Cmrdf, FileUnitGivesTheStoreOfTheLoadedLines) {
  const std::vector<std::string> lines = {"meth=g; NRP = y ;", "file X = \"a b.har\" ! note", ";", "",
                                          "verbal description =", "some text", "end ;"};
  cmftest::store_lines(lines);
  std::vector<std::string> stored;
  for (std::int32_t k = 1; k <= hvcm().ncm; ++k) stored.emplace_back(hvcm().text(k));
  // Seven lines give four statements: two from the first line, one from the second, and the verbal
  // description with its text. The lone ";" and the empty line add none.
  ASSERT_EQ(stored.size(), 4u);

  const std::string path = (std::filesystem::path(HV_BINARY_DIR) / "cmrdf_unit.cmf").string();
  {
    std::ofstream out(path);
    for (const std::string& l : lines) out << l << "\n";
  }
  cmftest::fresh_run();
  const std::int32_t unit = filetest::new_unit("CMFUN ");
  std::string e(70, ' ');
  bool ok = false;
  opflpn(unit, path, "old", "formatted", ok, e);
  ASSERT_TRUE(ok);
  const std::vector<std::string> protos = command_prototypes();
  bool doneok = false;
  cmftest::terminal_of([&] {
    hvalcm("p", 1, 1, e);
    cmrdf(unit, static_cast<std::int32_t>(protos.size()), protos, true, doneok, e);
    // Sizing must fall between the passes, since ncm and st(1) hold the needed counts only after
    // the counting pass.
    hvalcm("d", hvcm().ncm, hvcm().st(1), e);
    cmrdf(unit, static_cast<std::int32_t>(protos.size()), protos, false, doneok, e);
  });
  EXPECT_TRUE(doneok);
  ASSERT_EQ(hvcm().ncm, 4);
  for (std::int32_t k = 1; k <= 4; ++k) EXPECT_EQ(hvcm().text(k), stored[static_cast<std::size_t>(k - 1)]);
  // The counting pass sized the store exactly.
  EXPECT_EQ(hvcm().en(4), hvcm().mmcmch);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace hv
