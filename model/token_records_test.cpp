// Tests of the direct-access record routines.
#include "model/token_records.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/testing_child.h"
#include "sys/fileio.h"

namespace hv {
namespace {

TEST(TokenRecords, RecordsByNumberAndFailures) {
  testing_child::start_run_state();
  const std::string name = (std::filesystem::path(HV_BINARY_DIR) / "token_records.da").string();
  fio::OpenSpec s;
  s.unit = 73;
  s.name = name;
  s.status = fio::Status::replace;
  s.access = fio::Access::direct;
  s.form = fio::Form::unformatted;
  s.recl = 4;
  ASSERT_EQ(fio::open(s), 0);
  std::string e(70, ' ');
  // Record 3 is written before record 1 to show that the record number, not the order of writing,
  // decides the place.
  mqptrc(73, 3, "c3  ", e);
  mqptrc(73, 1, "a1  ", e);
  std::string cell(4, ' ');
  mqgtrc(73, 3, cell, e);
  EXPECT_EQ(cell, "c3  ");
  mqgtrc(73, 1, cell, e);
  EXPECT_EQ(cell, "a1  ");
  // Record 9 lies past the last one written, so the read fails.
  HV_EXPECT_EXIT_CAPTURED(mqgtrc(73, 9, cell, e), 1, "rd");
  EXPECT_NE(testing_child::read_captured("rd").out.find("E-Read error"), std::string::npos);
  // Seven characters do not fit the record length of 4, and the write stops.
  HV_EXPECT_EXIT_CAPTURED(mqptrc(73, 2, "toolong", e), 1, "wr");
  EXPECT_NE(testing_child::read_captured("wr").out.find("E-WRITE ERROR"), std::string::npos);
  // Comes last because the calls above, including both failing ones, need unit 73 open.
  fio::close(73, fio::Disposal::remove);
}

}  // namespace
}  // namespace hv
