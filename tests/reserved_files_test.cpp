// Program-level tests of new data files written as the opener of result
// files writes them, and read back through the file opener: a Header Array
// file with its creation headers, history, XXWT, XXNB, XXPR, the Command
// file's lines as CMDF and MQFL copied from another file, closed as a new
// file; and the older sequential ("4b") style with its creation record,
// XXWT, CMDF and blocked data records, then searched, sized and listed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/state.h"
#include "core/textfield.h"
#include "har/blocked_1d.h"
#include "har/data_get.h"
#include "har/har_hooks.h"
#include "har/har_test_support.h"
#include "har/header_lists.h"
#include "har/header_transfer.h"
#include "har/hvflwt.h"
#include "har/hvishafile.h"
#include "har/sequential_headers.h"
#include "sys/close.h"
#include "sys/creation.h"
#include "sys/filetest_support.h"
#include "sys/open.h"
#include "sys/token_records.h"

namespace hv {
namespace {

constexpr const char* kProgNv = "TREVO12   generated 16-DEC-2026   a MERQO-generated model program";

class ReservedFiles : public filetest::FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    testing_child::start_run_state();
    filetest::standard_switches();
    hvrun().pos(13) = 'y';  // header activity echoed
  }
  // The Command file of the run: leading blanks, a blank line, a long line.
  std::string command_file() {
    const std::string name = path("run.cmf");
    filetest::put(name, "  file input = data.har;\n\nverbal description = leading and trailing blanks   \n");
    return name;
  }
  std::int32_t open_through_opener(const std::string& name, const char* status, const char* ftype) {
    const std::int32_t u = filetest::new_unit();
    bool ok = false;
    opflpn(u, name, status, ftype, ok, e_);
    EXPECT_TRUE(ok) << name;
    return u;
  }
  std::string e_ = std::string(70, ' ');
};

TEST_F(ReservedFiles, OlderSequentialStyleWrittenAndSearched) {
  const std::string name = path("result.sl4");
  std::vector<float> reals(10000);
  for (std::size_t k = 0; k < reals.size(); ++k) reals[k] = static_cast<float>(k) / 8.0f;
  const std::vector<std::int32_t> ints = {5, 4, 3, 2, 1};
  {
    const std::int32_t u = open_through_opener(name, "new", "unformatted");
    wrcref(u, kProgNv, "unformatted", e_);
    std::string wt = "4b";
    hvflwt("wr", u, wt, e_);
    const std::int32_t t = open_through_opener(command_file(), "old", "formatted");
    bool headfd = false;
    std::int32_t totlin = 0;
    hvdt4b("tto4b", t, u, 0, "CMDF", headfd, totlin, e_);
    EXPECT_EQ(totlin, 3);
    clseq(t, "keep", e_);
    fio::write_record(u, "RDAT");
    wr1r1b(u, 10000, array_view<const float>(reals), 1, 10000, 8000, "    ", e_);
    fio::write_record(u, "IDAT");
    wr1i1b(u, 5, array_view<const std::int32_t>(ints), 1, 5, 8000, "    ", e_);
    clseq(u, "keep", e_);
  }
  const std::int32_t u = open_through_opener(name, "old", "unformatted");
  bool isha = true;
  gethvishafile(u, isha, e_);
  EXPECT_FALSE(isha);
  EXPECT_EQ(fio::access_word(u), "SEQUENTIAL");
  std::string wt(2, ' ');
  hvflwt("rd", u, wt, e_);
  EXPECT_EQ(wt, "4b");

  // Sizes: through the style read from XXWT, and of the older style directly.
  std::int32_t ndata = 0;
  rhmd1h(u, "RDAT", ndata, e_);
  EXPECT_EQ(ndata, 10000);
  bool found = false;
  rhmdv2(u, "4b", "IDAT", true, found, ndata, e_);
  EXPECT_TRUE(found);
  EXPECT_EQ(ndata, 5);
  rhmdv2(u, "4b", "NONE", false, found, ndata, e_);
  EXPECT_FALSE(found);
  EXPECT_EQ(ndata, -1);

  // RDAT lies before the position after IDAT: found on the second pass;
  // `noskip` stays at its first data record, which then reads in full.
  rhmdv2(u, "4b", "IDAT", true, found, ndata, e_);
  std::string work(4, ' ');
  posfil(u, "RDAT", work, e_);
  rhmd1v2(u, true, true, ndata, e_);
  EXPECT_EQ(ndata, 10000);
  std::vector<float> back(10000, -1.0f);
  std::int32_t total = 0;
  std::string tfilpb(4, ' ');
  r1r1bd(u, 10000, "MMR", array_view<float>(back), 1, total, "    ", tfilpb, e_);
  EXPECT_EQ(back, reals);
  posfil(u, "IDAT", work, e_);  // the next record
  rhmd1v2(u, true, false, ndata, e_);
  EXPECT_EQ(ndata, 5);

  // The header list: the creation record, XXWT, CMDF, RDAT and IDAT.
  std::vector<std::string> head(10, std::string(40, ' '));
  std::int32_t nhead = 0;
  lsthd2(u, false, false, 10, "MMHEAD", head, nhead, e_);
  ASSERT_EQ(nhead, 5);
  EXPECT_EQ(head[0].substr(0, 4) + head[1].substr(0, 4) + head[2].substr(0, 4) + head[3].substr(0, 4) +
                head[4].substr(0, 4),
            "CREIXXWTCMDFRDATIDAT");

  // The Command file's lines back out: leading blanks kept, a blank line as
  // one blank.
  const std::int32_t out = open_through_opener(path("back.cmf"), "new", "formatted");
  bool headfd = false;
  std::int32_t totlin = 0;
  hvdt4b("4btot", out, u, 0, "CMDF", headfd, totlin, e_);
  EXPECT_TRUE(headfd);
  clseq(out, "keep", e_);
  EXPECT_EQ(filetest::slurp(path("back.cmf")),
            "  file input = data.har;\n \nverbal description = leading and trailing blanks\n");

  // A header that is not there stops the run.
  HAR_EXPECT_STOP(posfil(u, "ZZZZ", work, e_), 1, "E-Header \"ZZZZ\" not found");
  clseq(u, "keep", e_);
}

TEST_F(ReservedFiles, HeaderArrayStyleWrittenAndReadBack) {
  register_har_file_hooks();
  // The open file MQFL is copied from; it has no XXNB.
  const std::string model = path("model.har");
  const std::string mqfl = filetest::char_header("MQFL", "equation e1 (all,i,COM) x(i) = y(i);");
  filetest::put(model, filetest::char_header("XXWT", "ha") + mqfl);
  const std::string cmf = command_file();
  for (const char v3 : {'y', 'a'}) {
    SCOPED_TRACE(v3 == 'a' ? "WriteHAV3 Always" : "WriteHAV3 IfNeeded");
    hvbas1().writehav3char = v3;
    const std::string name = path(std::string("result_") + v3 + ".sl4");
    const std::int32_t in = open_through_opener(model, "old", "header");
    const std::int32_t u = open_through_opener(name, "new", "header");
    wrcref(u, kProgNv, "header", e_);
    const std::vector<std::string> hist = {tf_fit("History: written by the test driver", 60), tf_fit("second", 60),
                                           std::string(60, ' ')};
    wrhist(u, 3, hist, 2, e_);
    std::string wt = "ha";
    hvflwt("wr", u, wt, e_);
    std::int32_t nb = 4;
    hvflnb("wr", u, nb, e_);
    hvwpri(u, e_);
    const std::int32_t t = open_through_opener(cmf, "old", "formatted");
    bool headfd = false;
    std::int32_t totlin = 0;
    hvdt4b("ttoha", t, u, 0, "CMDF", headfd, totlin, e_);
    EXPECT_EQ(totlin, 3);
    clseq(t, "keep", e_);
    hvtrhd("MQFL", in, u, e_);
    clseq(in, "keep", e_);
    clnwhf(u, "keep", e_);
    bool isha = true;
    gethvishafile(u, isha, e_);
    EXPECT_FALSE(isha);
    // XXWT stands in the version-1 layout whatever WriteHAV3 says.
    const std::string bytes = filetest::slurp(name);
    EXPECT_NE(bytes.find(filetest::rec("XXWT") + filetest::le32(92) + "    1CFULL"), std::string::npos);
    EXPECT_NE(bytes.find(mqfl), std::string::npos) << "MQFL copied unchanged";

    // Reopened through the opener as a binary file: a Header Array file by
    // its XXWT.
    const std::int32_t r = open_through_opener(name, "old", "unformatted");
    gethvishafile(r, isha, e_);
    EXPECT_TRUE(isha);
    nb = -1;
    hvflnb("rd", r, nb, e_);
    EXPECT_EQ(nb, 4);
    std::vector<std::int32_t> pr(2, 0);
    std::int32_t nr = 0, nc = 0;
    std::string lname(70, ' ');
    getivn(r, "XXPR", pr, 2, 1, nr, nc, lname, e_);
    EXPECT_EQ(pr, (std::vector<std::int32_t>{1, 120000}));
    EXPECT_EQ(tf_trim(lname), "Program and HOLVARD Release version integers");
    std::vector<std::string> hs(2, std::string(60, '#'));
    std::int32_t ns = 0, chl = 0;
    getcvn(r, "XXHS", hs, 2, 1, ns, chl, lname, e_);
    EXPECT_EQ(ns, 2);
    EXPECT_EQ(chl, 60);
    EXPECT_EQ(hs[0], hist[0]);
    EXPECT_EQ(tf_trim(lname), "HISTORY OF THIS HEADER ARRAY FILE");
    std::int32_t ndata = 0;
    rhmd1h(r, "CMDF", ndata, e_);
    EXPECT_EQ(ndata, 3);

    // The Command file's lines back out as text and as direct-access records.
    const std::int32_t out = open_through_opener(path("back.cmf"), "new", "formatted");
    hvdt4b("hatot", out, r, 0, "CMDF", headfd, totlin, e_);
    EXPECT_TRUE(headfd);
    EXPECT_EQ(totlin, 3);
    clseq(out, "keep", e_);
    EXPECT_EQ(filetest::slurp(path("back.cmf")),
              "  file input = data.har;\n \nverbal description = leading and trailing blanks\n");
    std::filesystem::remove(path("back.cmf"));
    const std::int32_t da = filetest::new_unit();
    fio::OpenSpec s;
    s.unit = da;
    s.name = path("back.da");
    s.status = fio::Status::replace;
    s.access = fio::Access::direct;
    s.form = fio::Form::unformatted;
    s.recl = 60;
    ASSERT_EQ(fio::open(s), 0);
    hvdt4b("hatod", da, r, 60, "CMDF", headfd, totlin, e_);
    std::string line(60, '#');
    mqgtrc(da, 1, line, e_);
    EXPECT_EQ(line, tf_fit("  file input = data.har;", 60));
    fio::close(da, fio::Disposal::keep);
    totlin = 99;
    hvdt4b("hatod", da, r, 60, "NONE", headfd, totlin, e_);
    EXPECT_FALSE(headfd);
    EXPECT_EQ(totlin, 99);
    clseq(r, "keep", e_);
  }
  hvbas1().writehav3char = 'y';
  // A file without XXNB.
  const std::int32_t m = open_through_opener(model, "old", "header");
  std::int32_t nb = -1;
  hvflnb("rd", m, nb, e_);
  EXPECT_EQ(nb, 4);
  clseq(m, "keep", e_);
}

}  // namespace
}  // namespace hv
