// Tests of the model identification record.
#include "har/model_identity.h"

#include <gtest/gtest.h>

#include "core/testing_child.h"
#include "core/textfield.h"
#include "har/har_hooks.h"
#include "sys/close.h"
#include "sys/filetest_support.h"
#include "sys/open.h"

namespace hv {
namespace {

using filetest::le32;
using filetest::rec;

// Header MODL of three strings of 60 characters, as a Header Array file
// holds it.
std::string modl(const std::string& a, const std::string& b, const std::string& c) {
  // The count 3 and the length 60 in the main record must match what the data record carries, so
  // tf_fit brings each string to exactly 60 characters. The data record is then 4 + 3 * 4 + 3 * 60
  // = 196 bytes.
  std::string lname(70, ' ');
  const std::string main = "    1CFULL" + lname + le32(2) + le32(3) + le32(60);
  const std::string data = "    " + le32(1) + le32(3) + le32(3) + tf_fit(a, 60) + tf_fit(b, 60) + tf_fit(c, 60);
  return rec("MODL") + rec(main) + rec(data);
}

class ModelIdentity : public filetest::FileTest {
 protected:
  std::int32_t open_old(const std::string& bytes, const char* ftype) {
    // The hooks are registered before opflpn, so the open already runs with them in place.
    register_har_file_hooks();
    hvrun().pos(13) = 'n';  // no echo of header activity
    const std::string p = path("m.eq4");
    filetest::put(p, bytes);
    const std::int32_t u = filetest::new_unit();
    bool ok = false;
    std::string e(70, ' ');
    opflpn(u, p, "old", ftype, ok, e);
    EXPECT_TRUE(ok);
    return u;
  }
};

TEST_F(ModelIdentity, HeaderArrayAndSequentialFiles) {
  std::string e(70, ' ');
  {
    // MODL comes second in the file, so it has to be searched for. With knowreadtype false and a
    // blank type, "ha" must be found from the file itself.
    const std::int32_t u =
        open_old(filetest::char_header("XXWT", "ha") + modl("KELVRA", "12", "An identifier of words"), "header");
    // The strings start full of x, so a field that is not padded with blanks to its full length
    // would show.
    std::string rt(2, ' '), model(8, 'x'), modeli(60, 'x');
    std::int32_t v = 0;
    rmodel(u, false, rt, model, v, modeli, e);
    EXPECT_EQ(model, "KELVRA  ");
    EXPECT_EQ(v, 12);
    EXPECT_EQ(modeli, tf_fit("An identifier of words", 60));
    clseq(u, "keep", e);
  }
  {
    // The widths 8 and 20 are those of the strings passed to rmodel below, as this record holds no
    // lengths of its own.
    const std::string body = "MODL" + tf_fit("TORVIK", 8) + le32(7) + tf_fit("ident", 20);
    const std::int32_t u = open_old(rec("XXXX") + rec(body), "unformatted");
    // The type is given and marked as known, so the file is not asked for it.
    std::string rt = "4b", model(8, ' '), modeli(20, ' ');
    std::int32_t v = 0;
    rmodel(u, true, rt, model, v, modeli, e);
    EXPECT_EQ(model, "TORVIK  ");
    EXPECT_EQ(v, 7);
    EXPECT_EQ(modeli, tf_fit("ident", 20));
    clseq(u, "keep", e);
  }
}

TEST_F(ModelIdentity, VersionNotAnIntegerStops) {
  // A version string of letters, or blank.
  for (const char* version : {"v2", ""}) {
    // The stop ends the process, so the call runs in a child. The exit with 0 is reached only if
    // rmodel returns, and then the expected code 1 is missing and the test fails.
    auto child = [this, version] {
      testing_child::start_run_state();
      for (int p : {10, 12, 13, 15, 17}) hvrun().pos(p) = 'n';
      const std::int32_t u = open_old(filetest::char_header("XXWT", "ha") + modl("M", version, "i"), "header");
      std::string rt(2, ' '), model(8, ' '), modeli(60, ' ');
      std::int32_t v = 0;
      std::string e(70, ' ');
      rmodel(u, false, rt, model, v, modeli, e);
      std::exit(0);
    };
    // A damaged file: a data error naming the file and the header.
    HV_EXPECT_EXIT_CAPTURED(child(), 1, "version");
    // The header name gets into the output through set_error_info, which rmodel calls just before
    // it reports the damage.
    EXPECT_NE(testing_child::read_captured("version").out.find("at header \"MODL\""), std::string::npos)
        << testing_child::read_captured("version").out;
    EXPECT_NE(testing_child::read_captured("version").out.find("E-Problem getting model version number"),
              std::string::npos)
        << "'" << version << "'";
  }
}

TEST_F(ModelIdentity, PrintedAsThreeLines) {
  std::string e(70, ' ');
  // Both texts are passed with trailing blanks, and the expected output has none before the
  // closing quotes.
  const std::string out = filetest::terminal_of([&] { tmodel(0, "TORVIK  ", 12, tf_fit("my model", 60), e); });
  EXPECT_EQ(out, " \n  THE UNDERLYING MODEL IS 'TORVIK'.\n   VERSION NUMBER IS 12\n    IDENTIFIER IS 'my model'\n");
  // A name of the full 60 characters has to come out whole, not cut or broken over two lines.
  const std::string name60(60, 'M');
  const std::string full = filetest::terminal_of([&] { tmodel(0, name60, 1, "i", e); });
  EXPECT_NE(full.find("'" + name60 + "'."), std::string::npos) << full;
  auto child = [] {
    testing_child::start_run_state();
    for (int p : {10, 12, 13, 15, 17}) hvrun().pos(p) = 'n';
    std::string m(70, ' ');
    // Unit 0 is allowed and means the terminal, so -1 is the first value refused. The type 1 and
    // position 110 expected below are the numbers tmodel hands to dcdev.
    tmodel(-1, "M", 1, "i", m);
    std::exit(0);
  };
  HV_EXPECT_EXIT_CAPTURED(child(), 1, "tmodel");
  EXPECT_NE(testing_child::read_captured("tmodel").out.find("E--TYPE: 1  POSITION: 110"), std::string::npos);
}

}  // namespace
}  // namespace hv
