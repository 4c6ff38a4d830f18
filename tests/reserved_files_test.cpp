// Program-level tests of new data files written as the opener of result
// files writes them, and read back through the file opener: the older
// sequential ("4b") style with its creation record, XXWT, the Command
// file's lines as CMDF and blocked data records; then the header search,
// sizes and list on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "har/blocked_1d.h"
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

namespace hv {
namespace {

constexpr const char* kProgNv = "TREVO12   generated 16-DEC-2026   a MERQO-generated model program";

class ReservedFiles : public filetest::FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    testing_child::start_run_state();
    filetest::standard_switches();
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

}  // namespace
}  // namespace hv
