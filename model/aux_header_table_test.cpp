// Tests of the table of what each Auxiliary Table file header holds: the
// rows are whole enough for the validation and the sweep to use.
#include "model/aux_header_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/testing_child.h"
#include "model/aux_table_rules.h"

namespace hv {
namespace {

TEST(AuxHeaderTable, EveryRowSaysWhatItsEntriesMayBe) {
  std::set<std::string> seen;
  for (const AuxHeaderRow& r : aux_header_rows()) {
    const std::string h(r.header);
    SCOPED_TRACE(h);
    EXPECT_EQ(h.size(), 4u);
    EXPECT_TRUE(seen.insert(h).second) << "two rows";
    EXPECT_EQ(aux_header_row(r.header), &r);
    EXPECT_FALSE(r.what.empty());
    switch (r.kind) {
      case AuxHeaderKind::indexes:
        // The table it indexes, and where the file gives its size.
        ASSERT_NE(r.table, AuxTable::none);
        if (r.table == AuxTable::by_group_kind) {
          EXPECT_EQ(h, "IGTN");
        } else {
          EXPECT_FALSE(aux_table_size_source(r.table).header.empty());
        }
        EXPECT_LE(r.least, 1);
        break;
      case AuxHeaderKind::relational:
        EXPECT_FALSE(r.rule.empty());
        break;
      case AuxHeaderKind::letters: {
        // Values of the header's width, '|' between them.
        ASSERT_GE(r.width, 1);
        std::string_view v = r.values;
        while (true) {
          const auto bar = v.find('|');
          EXPECT_EQ(static_cast<std::int32_t>(v.substr(0, bar).size()), r.width) << r.values;
          if (bar == std::string_view::npos) break;
          v.remove_prefix(bar + 1);
        }
        break;
      }
      case AuxHeaderKind::unconstrained:
        break;
    }
  }
  EXPECT_EQ(aux_header_row("ZZZZ"), nullptr);
}

// The checks: every row whose entries index a table or hold letters has
// one, and the checks of the tables stage have one step each, from 1 on,
// so that their order is the table's alone.
TEST(AuxHeaderTable, EveryIndexesAndLettersRowHasACheckAndEachStepOneCheck) {
  std::vector<std::int32_t> steps;
  for (const AuxHeaderRow& r : aux_header_rows()) {
    SCOPED_TRACE(std::string(r.header));
    bool checked = false;
    for (const AuxRule& rule : r.rules) {
      if (rule.check == nullptr) continue;
      checked = true;
      EXPECT_FALSE(rule.checks.empty());
      if (rule.stage == AuxStage::tables) steps.push_back(rule.step);
    }
    if (r.kind == AuxHeaderKind::indexes || r.kind == AuxHeaderKind::letters) {
      EXPECT_TRUE(checked);
    }
  }
  std::sort(steps.begin(), steps.end());
  for (std::size_t k = 0; k < steps.size(); ++k) EXPECT_EQ(steps[k], static_cast<std::int32_t>(k + 1));
}

// The codes of derived sets: the lowest bounds "STIS" and "STIE", and each
// kind's element status is one "ELST" may hold.
TEST(AuxHeaderTable, DerivedSetCodesBoundTheirHeaders) {
  std::int32_t lowest = 0;
  for (const AuxDerivedSet& d : aux_derived_sets()) {
    lowest = std::min(lowest, d.code);
    EXPECT_NE(std::string(aux_header_row("ELST")->values).find(d.names), std::string::npos) << d.code;
  }
  EXPECT_EQ(lowest, derived_set::ranked);
  EXPECT_EQ(aux_header_row("STIS")->least, lowest);
  EXPECT_EQ(aux_header_row("STIE")->least, lowest);
}

// A statement group's number indexes the table of its kind; a kind that
// numbers nothing has none.
TEST(AuxHeaderTable, GroupKindsNameTheirTables) {
  for (const AuxGroupKindTable& g : aux_group_kind_tables()) {
    EXPECT_EQ(aux_group_kind_table(g.kind), g.table);
    EXPECT_FALSE(aux_table_size_source(g.table).header.empty()) << g.kind;
  }
  EXPECT_EQ(aux_group_kind_table("st"), AuxTable::set);
  EXPECT_EQ(aux_group_kind_table("zd"), AuxTable::none);
  EXPECT_EQ(aux_table_size_source(AuxTable::mapping).by, AuxSizeBy::first_value);
  EXPECT_EQ(aux_table_size_source(AuxTable::set).header, "STNM");
}

// Every rule of the validation is filed under a header with a row, so
// that what it checks is in the table; a reader asking for the read-stage
// rules of a header without a row, or without such a rule, is stopped as
// the program's own fault, not passed over.
TEST(AuxHeaderTable, EveryRuleHasARow) {
  std::set<std::string> as_read;
  for (const AuxRuleHeader& r : aux_rule_headers()) {
    EXPECT_NE(aux_header_row(r.header), nullptr) << r.header;
    if (r.as_read) as_read.insert(std::string(r.header));
  }
  EXPECT_TRUE(as_read.contains("NCSR"));
  struct Case {
    const char* header;
    const char* message;
  };
  for (const Case& c : {Case{"ZZZZ", "(E-No row for header ZZZZ)"}, Case{"SSLS", "(E-No rule for header SSLS as it is read)"}}) {
    SCOPED_TRACE(c.header);
    HV_EXPECT_EXIT_CAPTURED(check_as_read(0, c.header), 4, c.header);
    EXPECT_NE(testing_child::read_captured(c.header).out.find(c.message), std::string::npos);
  }
}

}  // namespace
}  // namespace hv
