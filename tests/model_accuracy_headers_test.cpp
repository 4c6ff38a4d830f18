// The model identification header and the accuracy summaries: "MODL" read
// back by the independent parser and as "4b" records against bytes built
// here; "ACSV" and "ACSD" written with strings as long as the longest line,
// copied from one file to another, and the stops of both writers.
#include <gtest/gtest.h>

#include "model/result_stores.h"
#include "result_headers_support.h"
#include "run/accuracy_summaries.h"
#include "run/model_header.h"

namespace hv {
namespace {

using namespace resulttest;

class ModelAccuracyHeaders : public ResultHeaders {
 protected:
  // Summary lines of 132 characters.
  static void set_summary(bool var, char type, const SV& lines) {
    Hvaccsum& a = hvaccsum();
    SV& v = var ? a.varaccsumstrings : a.dataaccsumstrings;
    v.assign(10, std::string(132, ' '));
    for (std::size_t k = 0; k < lines.size(); ++k) v[k] = pad(lines[k], 132);
    (var ? a.numvarsumstrings : a.numdatasumstrings) = static_cast<std::int32_t>(lines.size());
    (var ? a.varaccsumtype : a.dataaccsumtype) = type;
  }
};

TEST_F(ModelAccuracyHeaders, ModelIdentification) {
  const std::int32_t u = new_ha("modl.har");
  wmodel(u, "ha", "TREVO12", 12, "model identifier text", e_);
  close_keep(u);
  const vxparse::File f = parse("modl.har");
  const vxparse::Header* h = f.Find("MODL");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->longName, pad("Model name, version number and model identifier", 70));
  EXPECT_EQ(h->strings, (SV{pad("TREVO12", 60), "12" + std::string(58, ' '), pad("model identifier text", 60)}));

  // "4b": the name record, then 4 blanks, the name in 8, the version, the
  // identifier in 60; another write type writes nothing.
  const std::int32_t b = open_binary("modl.bin", "new");
  wmodel(b, "4b", "TREVO12", 12, "id", e_);
  wmodel(b, "xx", "TREVO12", 12, "id", e_);
  close_keep(b);
  EXPECT_TRUE(bytes("modl.bin") == rec("MODL") + rec("    " + pad("TREVO12", 8) + i4(12) + pad("id", 60)));
}

TEST_F(ModelAccuracyHeaders, SummariesWrittenAtTheLongestLine) {
  hvseha("on", e_);
  set_summary(true, '1', {"Variables: all accurate to 4 figures.", std::string(39, 'x') + "y", ""});
  set_summary(false, 'o', {"data line"});
  const std::int32_t u = new_ha("acs.har");
  hvwiacs("w", u, 0, e_);
  close_keep(u);
  // The echo setting is back as it was.
  std::string eha(5, ' ');
  hveha(eha, e_);
  EXPECT_EQ(eha, "on   ");
  const vxparse::File f = parse("acs.har");
  EXPECT_EQ(f.Names(), (SV{"XXWT", "ACSV", "ACSD"}));
  EXPECT_EQ(f.Find("ACSV")->strings,
            (SV{pad("Variables: all accurate to 4 figures.", 40), std::string(39, 'x') + "y", std::string(40, ' ')}));
  EXPECT_EQ(f.Find("ACSV")->longName, pad("Variable Accuracy Summary", 70));
  EXPECT_EQ(f.Find("ACSD")->strings, (SV{"data line"}));
  EXPECT_EQ(f.Find("ACSD")->longName, pad("Overall Updated Data Accuracy Summary", 70));

  // Cleared, nothing is written.
  hvwiacs("i", 0, 0, e_);
  EXPECT_EQ(hvaccsum().varaccsumtype, ' ');
  const std::int32_t w = new_ha("none.har");
  hvwiacs("w", w, 0, e_);
  close_keep(w);
  EXPECT_EQ(parse("none.har").Names(), (SV{"XXWT"}));
}

TEST_F(ModelAccuracyHeaders, CopyTakesWhatTheFileHas) {
  set_summary(false, '1', {"only data"});
  const std::int32_t u = new_ha("from.har");
  hvwiacs("w", u, 0, e_);
  close_keep(u);
  const std::int32_t r = open_header_file("from.har", "old");
  const std::int32_t w = new_ha("to.har");
  hvwiacs("rw", w, r, e_);
  close_keep(w);
  close_keep(r);
  const vxparse::File f = parse("to.har");
  EXPECT_EQ(f.Names(), (SV{"XXWT", "ACSD"}));
  EXPECT_EQ(f.Find("ACSD")->strings, (SV{"only data"}));
  EXPECT_EQ(f.Find("ACSD")->longName, pad("Updated Data Accuracy Summary", 70));
}

TEST_F(ModelAccuracyHeaders, Stops) {
  const std::int32_t u = new_ha("stops.har");
  HAR_EXPECT_STOP(hvwiacs("x", u, 0, e_), 4, "E-Unexpected ACTION:x");
  set_summary(true, 'z', {"line"});
  HAR_EXPECT_STOP(hvwiacs("w", u, 0, e_), 4, "E-Unexpected VarAccSumType:z");
  set_summary(true, '1', {"line"});
  set_summary(false, ' ', {"line"});
  HAR_EXPECT_STOP(hvwiacs("w", u, 0, e_), 4, "E-Unexpected DataAccSumType:");
  close_keep(u);
}

}  // namespace
}  // namespace hv
