// Reading and writing one record of a direct-access record file.
#include "sys/token_records.h"

#include "core/stop.h"
#include "sys/fileio.h"

namespace hv {

void mqgtrc(std::int32_t unit, std::int32_t recno, std::string& record, std::string& errmes) {
  std::string data;
  int ios = fio::read_direct(unit, recno, data);
  // The whole text is read: a record shorter than the text fails.
  if (ios == 0 && data.size() < record.size()) ios = fio::ios_record_short;
  if (ios != 0) {
    error_stop("MQGTRC", errmes, read_err_id, ios, unit);
    return;
  }
  record.assign(data, 0, record.size());
}

void mqptrc(std::int32_t unit, std::int32_t recno, std::string_view record, std::string& errmes) {
  const int ios = fio::write_direct(unit, recno, record);
  if (ios != 0) error_stop("MQPTRC", errmes, write_err_id, ios, unit);
}

}  // namespace hv
