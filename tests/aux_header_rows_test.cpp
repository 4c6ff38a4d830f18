// The table of what each Auxiliary Table file header holds covers the
// files: every integer header and every header of one- to three-letter
// codes that the fixture writers put on a Table file (all the model
// program reads) has a row, and a letters row's values have the width the
// file gives the header.
#include <gtest/gtest.h>

#include <string>

#include "fixture_model.h"
#include "model/aux_header_table.h"

namespace hv {
namespace {

TEST(AuxHeaderRows, EveryHeaderTheReadersReadHasARow) {
  using Make = fixture::Model (*)();
  for (const Make make : {Make{fixture::trevo12}, Make{fixture::second_model}, Make{fixture::sets_model},
                          Make{fixture::trevo12_with_set_sources}, Make{fixture::trevo12_with_displays}}) {
    const fixture::Model m = make();
    SCOPED_TRACE(m.name);
    for (const fixture::Header& h : fixture::axt_headers(m)) {
      if (h.real || (h.chars && h.width > 3)) continue;
      const AuxHeaderRow* r = aux_header_row(h.name);
      if (r == nullptr) {
        ADD_FAILURE() << "header " << h.name << " has no row";
        continue;
      }
      if (!h.chars) {
        EXPECT_NE(r->kind, AuxHeaderKind::letters) << h.name;
        continue;
      }
      EXPECT_EQ(r->width, h.width) << h.name;
      if (r->kind != AuxHeaderKind::letters) continue;
      // The file's values are among the row's.
      for (const std::string& v : h.strings) {
        std::string padded = v;
        padded.resize(static_cast<std::size_t>(h.width), ' ');
        EXPECT_NE(("|" + std::string(r->values) + "|").find("|" + padded + "|"), std::string::npos)
            << h.name << " holds '" << v << "'";
      }
    }
  }
}

}  // namespace
}  // namespace hv
