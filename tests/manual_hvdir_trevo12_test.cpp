// trevo12 and the local manual in the folder HVDIR names: a run whose
// check-on-read of the input file fails cites the manual, and the citation
// comes from the local manual when one of another edition holds the help
// id, from the built-in table with the warning when the local one is
// damaged, and from the built-in table with the download note when there is
// none. The manual files are written here from the help-id block layout.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "auxfiles_support.h"
#include "fixture_model.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// The help-id block's lines: header (i4,2X,i8,2X,i2,2X,i2,2X,i2), entries
// cut at columns 1, 21 and 33.
std::string header_line(int count, int date) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%4d  %8d  20  12  70", count, date);
  return buf;
}
std::string entry_line(std::string id, const std::string& sec, const std::string& title) {
  id.resize(20, ' ');
  std::string s = sec;
  s.resize(12, ' ');
  return id + s + title;
}

class Trevo12LocalManual : public auxtest::AuxFilesTest {};

TEST_F(Trevo12LocalManual, CheckOnReadFailureCitesTheManualFoundThroughHvdir) {
  const std::string title = "Checking set and element information when reading data";
  const std::vector<std::string> valid = {
      "<html><body><p>Manual</p>", "<!-- BeginHelpIDs -->", header_line(2, 20230415),
      entry_line("hvd1.1", "1.1", "Introduction"), entry_line("hvd3.4.4", "77.4", title),
      "<!-- EndHelpIDs -->", "</body></html>"};
  // The count says 2 but one entry line follows: the end line is read as
  // an entry and is too short.
  const std::vector<std::string> damaged = {"<!-- BeginHelpIDs -->", header_line(2, 20230415),
                                            entry_line("hvd3.4.4", "77.4", title), "<!-- EndHelpIDs -->"};
  struct Case {
    const char* what;
    std::optional<std::vector<std::string>> manual;  // nullopt: HVDIR unset
    std::vector<std::string> present, absent;
  };
  const std::string reference_local = "[See Section 77.4 of the HOLVARD Manual,";
  const std::string reference_builtin = "[See Section 22.4 of the HOLVARD Manual,";
  const std::string not_found = "A local copy of HVMANUAL.HTM was not found";
  const std::string warning = "%%WARNING. Corrupt HVMANUAL.HTM file. An error occurred reading";
  const std::vector<Case> cases = {
      {"valid manual of another edition", valid, {reference_local}, {reference_builtin, not_found, warning}},
      {"damaged manual", damaged, {warning, reference_builtin, not_found}, {reference_local}},
      {"HVDIR unset", std::nullopt, {reference_builtin, not_found}, {reference_local, warning}},
  };
  fixture::Model m = fixture::trevo12();
  m.data_files[0].arrays[0].elements[1][0] = "c9_hou";
  const fs::path dir = fs::path(HV_BINARY_DIR) / "test-trevo12-manual";
  auxtest::model_folder(dir, m);
  std::ofstream(dir / "run.cmf") << "auxiliary files = trevo12 ;\nfile INFILE = trevo12in.har ;\n"
                                 << "file OUTFILE = trevo12out.har ;\ncheck-on-read elements = yes ;\n";
  const fs::path suite = dir / "suite";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(suite);
    fs::create_directories(suite);
    std::string env = "env -u HVDIR ";
    if (c.manual) {
      std::ofstream out(suite / "hvmanual.htm");
      for (const std::string& l : *c.manual) out << l << "\n";
      env = "HVDIR='" + suite.string() + "' ";
    }
    const auxtest::ProgramRun r = auxtest::run_in(dir, env + "./trevo12 -cmf run.cmf", dir);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_THAT(r.out, HasSubstr("E:Check-on-read fatal error"));
    for (const std::string& t : c.present) EXPECT_THAT(r.out, HasSubstr(t));
    for (const std::string& t : c.absent) EXPECT_THAT(r.out, Not(HasSubstr(t)));
    if (c.manual == damaged) {
      EXPECT_THAT(r.out, HasSubstr("    " + (suite / "hvmanual.htm").string() + ".  To fix"));
    }
  }
}

}  // namespace
}  // namespace hv
