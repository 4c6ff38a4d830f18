/*
 * Drives the file list and the error-mode list through their functions, then reads the shared
 * state directly to check links, order and stored texts. That state outlives each test, so the
 * file tests empty the list before and after themselves, and the mode test destroys its list at
 * both ends. Where a function writes to standard output, the text is captured and compared to the
 * exact blank.
 */
#include "core/termination.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace hv {
namespace {

// Follows the owning links from the first node, so a broken chain shows up even when ft_last looks
// right.
std::vector<std::int32_t> units_in_order() {
  std::vector<std::int32_t> units;
  for (file_termination* n = termination_state().ft_start.get(); n != nullptr; n = n->next.get()) {
    units.push_back(n->unit_nr);
  }
  return units;
}

// Clearing in SetUp as well protects a test from entries registered before the fixture ran.
class TerminationList : public ::testing::Test {
 protected:
  void SetUp() override { destroy_file_termination_type(); }
  void TearDown() override { destroy_file_termination_type(); }
};

TEST_F(TerminationList, RemovingTheOnlyNodeEmptiesBothEndsAndAppendStartsAfresh) {
  add_file_handle(51, "created", "keep", "a.txt");
  delete_file_handle(51);
  EXPECT_EQ(termination_state().ft_start, nullptr);
  EXPECT_EQ(termination_state().ft_last, nullptr);
  add_file_handle(52, "created", "keep", "b.txt");
  ASSERT_NE(termination_state().ft_start, nullptr);
  // With a single node both ends must refer to it; a stale ft_last would send the append to a
  // freed node.
  EXPECT_EQ(termination_state().ft_start.get(), termination_state().ft_last);
  EXPECT_EQ(termination_state().ft_last->unit_nr, 52);
}

TEST_F(TerminationList, RemovingTheLastNodeMakesItsPredecessorLast) {
  add_file_handle(51, "created", "keep", "a");
  add_file_handle(52, "created", "keep", "b");
  add_file_handle(53, "created", "keep", "c");
  delete_file_handle(53);
  ASSERT_NE(termination_state().ft_last, nullptr);
  EXPECT_EQ(termination_state().ft_last->unit_nr, 52);
  // Appending after the removal proves that ft_last really moved back to 52, since the new node is
  // linked through it.
  add_file_handle(54, "created", "keep", "d");
  EXPECT_THAT(units_in_order(), ::testing::ElementsAre(51, 52, 54));
  delete_file_handle(51);  // first node
  EXPECT_THAT(units_in_order(), ::testing::ElementsAre(52, 54));
  // Removing the first node must leave the last one untouched.
  EXPECT_EQ(termination_state().ft_last->unit_nr, 54);
}

// Long texts are cut (90 to 80, 60 to 50) and short ones are padded with blanks, so comparisons
// with a stored field must allow for the padding.
TEST_F(TerminationList, TextsAreStoredInTheirFixedWidths) {
  const std::string long_name(90, 'n');
  const std::string long_desc(60, 'd');
  add_file_handle(60, long_desc, "delete", long_name);
  const file_termination* n = find_file_handle(60);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->fname, std::string(80, 'n'));
  EXPECT_EQ(n->file_description, std::string(50, 'd'));
  EXPECT_EQ(n->faction, "delete    ");
  add_file_handle(61, "x", "keep", "short");
  EXPECT_EQ(find_file_handle(61)->fname, "short" + std::string(75, ' '));
}

// Appending does not check for a unit already listed. Lookup, change and removal act on the first
// match, so the second node is found only after the first is gone.
TEST_F(TerminationList, UnitListedTwiceIsFoundAndChangedAtItsFirstNode) {
  add_file_handle(70, "created", "keep", "first");
  add_file_handle(70, "created", "keep", "second");
  set_file_handle(70, "AXS split", "delete");
  const file_termination* first = termination_state().ft_start.get();
  EXPECT_EQ(first->faction, "delete    ");
  EXPECT_EQ(first->file_description.substr(0, 9), "AXS split");
  EXPECT_EQ(first->fname.substr(0, 5), "first");
  EXPECT_EQ(first->next->faction, "keep      ");
  delete_file_handle(70);
  ASSERT_NE(find_file_handle(70), nullptr);
  EXPECT_EQ(find_file_handle(70)->fname.substr(0, 6), "second");
}

TEST_F(TerminationList, UnknownUnitsChangeNothing) {
  add_file_handle(51, "created", "keep", "a");
  delete_file_handle(-1);
  EXPECT_THAT(units_in_order(), ::testing::ElementsAre(51));

  ::testing::internal::CaptureStdout();
  set_file_handle(99, "abc", "delete");
  const std::string out = ::testing::internal::GetCapturedStdout();
  // The unit is right-aligned in 11 columns after one blank. A blank also follows the number, but
  // none is put between neighbouring texts.
  EXPECT_EQ(out, "  Unit Number " + std::string(10, ' ') + "99  with description abc not in list\n");
  EXPECT_EQ(find_file_handle(51)->faction, "keep      ");
}

TEST_F(TerminationList, PrintShowsEveryNodeAsAFreeFormatLine) {
  add_file_handle(51, "created", "keep", "a");
  ::testing::internal::CaptureStdout();
  print_file_handles();
  const std::string out = ::testing::internal::GetCapturedStdout();
  // The description keeps its full 50 characters, "created" plus 43 blanks, and the action follows
  // directly.
  EXPECT_EQ(out, " " + std::string(9, ' ') + "51 created" + std::string(43, ' ') + "keep      \n");
}

TEST(ErrorModes, ListIsCreatedOnFirstActivationAndKeepsDuplicates) {
  TerminationState& s = termination_state();
  // Destroying the list first brings back the uncreated state with size -1, whatever ran before.
  list_str_destroy(s.extra_output);
  EXPECT_EQ(list_str_size(s.extra_output), -1);
  activate_error_handling("IsSlave");
  activate_error_handling("IsSlave");
  activate_error_handling("Other");
  EXPECT_EQ(list_str_size(s.extra_output), 3);
  // One call removes one entry, so a mode activated twice is still listed once afterwards.
  deactivate_error_handling("isslave");  // text equality ignores the case of A-Z
  ASSERT_EQ(list_str_size(s.extra_output), 2);
  EXPECT_EQ(list_str_get(s.extra_output, 1).chars(), "IsSlave");
  EXPECT_EQ(list_str_get(s.extra_output, 2).chars(), "Other");
  deactivate_error_handling("Nothing");
  EXPECT_EQ(list_str_size(s.extra_output), 2);
  list_str_destroy(s.extra_output);
}

}  // namespace
}  // namespace hv
