// The Display file of the trevo12 fixture with DISPLAY statements after its
// WRITE: X (position codes), IRIO4D, X over the subset COM, IRIO4D at the
// element "c2" of COM, the mapping SI2SRC, SHARE (rows of equal values) and
// NODATA (over the empty set NONE). Each layout's Display file is compared
// with its golden file under tests/golden/display, the lines naming the file
// and its creation date and program masked (HV_UPDATE_GOLDEN=1 writes them afresh).
//
// The front of the run: in a child of the set-build driver, the Display
// file is opened from the Command file "t.cmf" as the run's set-up opens it,
// the display settings are those the Command file's statements give, and
// the statement pass runs the fixture's statements. Everything after the
// front reads only the folder's "t.dis".
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "auxfiles_support.h"
#include "cmf/coef_files.h"
#include "cmf/hvcm.h"
#include "cmf/load.h"
#include "cmf/mgondf.h"
#include "cmf/result_units.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "model/engine_counts.h"
#include "model/mqmgcom1.h"
#include "model/subset_checks.h"
#include "model/subset_statements.h"
#include "run/display_file.h"
#include "run/trevo12_numbers.h"
#include "setbuild_driver.h"
#include "sys/close.h"
#include "core/state.h"
#include "sys/switches.h"
#include "sys/units.h"
#include "trevo12_values_support.h"

namespace hv {
namespace {

namespace fs = std::filesystem;

// One layout: the Command-file statements that ask for it, and the
// settings they give.
struct Layout {
  const char* name;
  std::vector<std::string> statements;
  OptionSettings opt;
};

std::vector<Layout> layouts() {
  OptionSettings dpn;
  dpn.dspanp = true;
  OptionSettings d1c;
  d1c.d1drow = false;
  OptionSettings doi;
  doi.dspoim = true;
  OptionSettings narrow;
  narrow.dsppw = 70;
  narrow.dsppl = 20;
  narrow.dspdec = 0;
  return {{"defaults", {}, OptionSettings()},
          {"dpn_no", {"DPN = no ;"}, dpn},
          {"d1c_yes", {"D1C = yes ;"}, d1c},
          {"doi_yes", {"DOI = yes ;"}, doi},
          {"narrow", {"display width = 70 ;", "display length = 20 ;", "display decimals = 0 ;"}, narrow}};
}

// ---- the front ---------------------------------------------------------------

void write_command_file(const std::string& folder, const Layout& l) {
  std::ofstream f(folder + "/t.cmf", std::ios::binary);
  f << "display file = t.dis ;\n";
  for (const std::string& s : l.statements) f << s << "\n";
}

// In the child: the Display file opened from the Command file as the
// set-up opens it, and the run's display settings.
void open_display_file(const Layout& l) {
  std::string e(70, ' ');
  hvscmf(true, e);
  hvbas1().cmdfil = tf_fit("t.cmf", 512);
  read_command_file("t.cmf", e);
  std::string d = "DSPUN ";
  hvuni2("new", work_units().dspun, d, e);
  MgondfArgs a;
  a.pgdods = true;
  a.dsppw = l.opt.dsppw;
  tf_assign(a.prognv, "trevo12");
  MgondfState st;
  st.iscmdf = true;
  mgondf_display_file(a, st, hvcm(), e);
  start_mgdsp_settings(l.opt);
}

// X(ALL,SRC,DST) = a + 10 s + 100 d; SHARE(ALL,DST) = d on the first three
// rows, 10 d on the last.
setbuild::Run values() {
  setbuild::Run r;
  for (std::int32_t c = 1; c <= 4; ++c) r.int_values[c] = std::vector<std::int32_t>(4, 0);
  r.real_values[trevo12::kFlow] = std::vector<float>(16, 0.0f);
  r.real_values[trevo12::kIrio4d] = std::vector<float>(16, -1.0f);
  std::vector<float> x, share;
  for (int dst = 1; dst <= 2; ++dst) {
    for (int src = 1; src <= 2; ++src)
      for (int all = 1; all <= 4; ++all) x.push_back(static_cast<float>(all + 10 * src + 100 * dst));
    for (int all = 1; all <= 4; ++all) share.push_back(static_cast<float>(all == 4 ? 10 * dst : dst));
  }
  r.real_values[fixture::kDisplayX] = x;
  r.real_values[fixture::kDisplayShare] = share;
  r.real_values[fixture::kDisplayNodata] = {};
  return r;
}

// Runs the fixture with the layout in `folder`; the status of the run.
void run_front(const std::string& folder, const Layout& l) {
  write_command_file(folder, l);
  setbuild::Run r = values();
  r.after_sets = [l] {
    // The SUBSET statements of the preliminary pass fill the subset maps.
    std::string e(70, ' ');
    Mqmgcom1& m = mqmgcom1();
    dxinc1().prelim = true;
    for (std::int32_t s = 1; s <= m.numss; ++s) {
      mgniss2(s, e);
      mgssel(m.ssltsn[static_cast<std::size_t>(s - 1)], m.ssbgsn[static_cast<std::size_t>(s - 1)],
             m.ssmpst[static_cast<std::size_t>(s - 1)] - 1, e);
    }
    dxinc1().prelim = false;
    open_display_file(l);
    trevo12test::statement_pass();
    clseq(work_units().dspun, "keep", e);
  };
  fs::current_path(folder);
  setbuild::run(folder, fixture::trevo12_with_displays(), r);
}

// ---- the comparison ------------------------------------------------------------

// The Display file with the lines that name it (as many as its full name
// needs) and the date and program of its creation lines masked.
std::string masked(std::string text) {
  const std::size_t created = text.find(" ! This file was created");
  if (created != std::string::npos) text.replace(0, created, "<the lines naming the file>\n\n");
  text = std::regex_replace(text, std::regex("This file was created [^\n]* by the program\n !  [^\n]*"),
                            "This file was created <date> by the program\n !  <program>");
  return text;
}

bool updating_golden() {
  const char* u = std::getenv("HV_UPDATE_GOLDEN");
  return u != nullptr && std::string(u) == "1";
}

class DisplayTrevo12 : public auxtest::AuxFilesTest {};

TEST_F(DisplayTrevo12, DisplayFilesMatchTheirGoldens) {
  for (const Layout& l : layouts()) {
    SCOPED_TRACE(l.name);
    const fs::path folder = auxtest::setbuild_folder(std::string("Display_") + l.name);
    HV_EXPECT_EXIT_CAPTURED(run_front(folder.string(), l), 0, l.name);
    const std::string out = testing_child::read_captured(l.name).out;
    EXPECT_NE(out.find("Displaying X(ALL,SRC,DST)\n"), std::string::npos) << out;
    const std::string actual = masked(testing_child::read_file((folder / "t.dis").string()));
    const fs::path golden = fs::path(HV_SOURCE_DIR) / "tests" / "golden" / "display" / (std::string(l.name) + ".dis");
    if (updating_golden()) {
      fs::create_directories(golden.parent_path());
      std::ofstream(golden, std::ios::binary) << actual;
    }
    EXPECT_EQ(actual, testing_child::read_file(golden.string()));
  }
}

}  // namespace
}  // namespace hv
