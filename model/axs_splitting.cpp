// Splitting the Auxiliary Statement file by loops, and the statement source
// of every loop record.
#include "model/axs_splitting.h"

#include <cstring>

#include "core/callstack.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/termination.h"
#include "core/textfield.h"
#include "model/axs_head.h"
#include "model/mqmgcom1.h"
#include "sys/fileio.h"
#include "sys/interruption.h"
#include "sys/output_check.h"
#include "sys/units.h"

namespace hv {

namespace {

// Cuts the Statement file into one stream of records per loop, then ties the loop records of the
// model to those streams. `split_axs_loops` must run first: it fills the shared `unit_list` in the
// order in which loops begin, and `assign_loop_axs_files` counts begin records in the same order
// to find each loop's unit. Both follow nesting with a stack whose top is the current source.
// `close_axs_split_files` works from the same list, so the list has to last until then.
constexpr char kSplit[] = "split_axs_loops";
constexpr char kAssign[] = "assign_loop_axs_files";
constexpr char kSplitDesc[] = "AXS split";

// Length words are written low byte first, the order `get32` reads: 300 becomes the bytes 44 1 0
// 0.
std::string le32(std::int32_t v) {
  std::string s(4, '\0');
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>((u >> (8 * i)) & 0xffu);
  return s;
}

std::int32_t get32(const unsigned char* p) {
  const std::uint32_t u = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                          (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
  return static_cast<std::int32_t>(u);
}

[[noreturn]] void bad_read(std::string_view axsfile, std::int32_t ios, std::int32_t unit) {
  hv_to_out('t', 0, "\\\\n Bad Read in axs file ", std::string(axsfile));
  error_stop(kSplit, "Bad Read in axs file", read_err_id, ios, unit);
  std::abort();
}

// A new temporary stream file, listed for deletion before anything is
// written to it.
std::int32_t open_split_file() {
  std::string errmes(70, ' ');
  std::int32_t unit = 0;
  hvunit("new", unit, errmes);
  // Made (its name is taken by making it) and listed with no interruption
  // between.
  const InterruptionHold hold;
  fio::OpenSpec spec;
  spec.unit = unit;
  spec.name = own_temp_file("taxs", errmes);
  // The name already belongs to a file when the unit is opened, so the open has to accept an
  // existing one.
  spec.status = fio::Status::replace;
  spec.access = fio::Access::stream;
  spec.form = fio::Form::unformatted;
  const int ios = fio::open(spec);
  if (ios != 0) {
    error_stop(kSplit, "E-Unable to open essential file " + spec.name, user_err_id, ios, unit);
  }
  add_file_handle(unit, kSplitDesc, "delete", spec.name);
  return unit;
}

void put(std::int32_t unit, std::string_view bytes) {
  const int ios = fio::write_bytes(unit, bytes);
  if (ios != 0) error_stop(kSplit, "E-Write error on AXS split file", write_err_id, ios, unit);
}

}  // namespace

AxsSplitting& axs_splitting() {
  static AxsSplitting s;
  return s;
}

void reset_axs_splitting() {
  // A size below 0 marks a list that was never created, and such a list must not be destroyed.
  if (list_int_size(axs_splitting().unit_list) >= 0) list_int_destroy(axs_splitting().unit_list);
  axs_splitting().unit_list = list_int{};
}

void split_axs_loops(std::int32_t axsun, std::string_view axsfile) {
  CallName cn(kSplit);
  AxsSplitting& s = axs_splitting();
  if (list_int_size(s.unit_list) >= 0) list_int_destroy(s.unit_list);
  s.unit_list = create_list_int(20, str("unit_list"));
  // The bottom entry is the file for text outside loops, and the top is the file now being
  // written.
  list_int unit_stack = create_list_int(20, str("unit_stack"));

  fio::OpenSpec spec;
  spec.unit = axsun;
  spec.name = std::string(tf_trim(axsfile));
  spec.status = fio::Status::old;
  spec.access = fio::Access::stream;
  spec.form = fio::Form::unformatted;
  spec.action = fio::Action::read;
  if (fio::open(spec) != 0) {
    error_stop(kSplit, "E-Unable to open essential file " + spec.name, user_err_id);
  }
  fio::UnitInquiry inq;
  fio::inquire_unit(axsun, inq);
  const std::int64_t size = inq.size;

  std::int32_t current = open_split_file();
  list_int_append(s.unit_list, current);
  list_int_append(unit_stack, current);

  std::int64_t pos = 0;
  std::string payload;
  bool after_version_marker = false;
  while (pos < size) {
    unsigned char word[4];
    if (size - pos < 4) bad_read(axsfile, fio::ios_eof, axsun);
    int ios = fio::read_bytes(axsun, word, 4);
    if (ios != 0) bad_read(axsfile, ios, axsun);
    const std::int32_t n = get32(word);
    // After the leading length word there must be room for the n bytes and the closing word. For n
    // = 11 a record takes 19 bytes: with 18 left, 14 is less than 15 and the run stops. The 64-bit
    // sum cannot overflow for a huge n.
    if (n < 0 || size - pos - 4 < static_cast<std::int64_t>(n) + 4) bad_read(axsfile, fio::ios_eof, axsun);
    // Every record starts with its 4-character field: a shorter one is no
    // record of this file, and nothing after it is read.
    if (n < 4) bad_read(axsfile, fio::ios_corrupt, axsun);
    payload.resize(static_cast<std::size_t>(n));
    if (n > 0) {
      ios = fio::read_bytes(axsun, payload.data(), payload.size());
      if (ios != 0) bad_read(axsfile, ios, axsun);
    }
    ios = fio::read_bytes(axsun, word, 4);
    if (ios != 0) bad_read(axsfile, ios, axsun);
    // The length stands on both sides of a record; a difference means that the walk has lost the
    // record boundaries.
    if (get32(word) != n) bad_read(axsfile, fio::ios_corrupt, axsun);
    pos += static_cast<std::int64_t>(n) + 8;
    // The version is checked as soon as its record goes by: a file of
    // another version is not copied further.
    if (after_version_marker) {
      std::string errmes(70, ' ');
      const std::int32_t version = n >= 8 ? get32(reinterpret_cast<const unsigned char*>(payload.data()) + 4) : 0;
      if (version != kAxsVersion) stop_incompatible_axs(kSplit, axsun, kAxsVersion, version, errmes);
    }
    // Set after the test above, so that it takes effect for the next record, the one that carries
    // the version.
    after_version_marker = n == 4 && payload == "XSVN";

    // The copy keeps both length words, which lets the loop files be reopened below for sequential
    // reading.
    const std::string record = le32(n) + payload + le32(n);
    // Writing comes before the mark is looked at, so a begin record lands in the outer file too
    // and an end record in the loop's own. For the records A, begin, B, end, C the outer file gets
    // A, begin, C and the loop file begin, B, end.
    put(current, record);
    if (n == 11 && payload.compare(4, 2, "lp") == 0) {
      if (payload[10] == 'b') {
        current = open_split_file();
        put(current, record);
        // The list only grows, while the stack shrinks again at an end mark. A loop nested in the
        // first one therefore gets entry 3, and a loop after both gets entry 4.
        list_int_append(s.unit_list, current);
        list_int_append(unit_stack, current);
      } else if (payload[10] == 'e') {
        // An end mark with no loop open would leave no current output.
        if (list_int_size(unit_stack) < 2) bad_read(axsfile, fio::ios_corrupt, axsun);
        list_int_pop(unit_stack);
        current = list_int_top(unit_stack);
      }
    }
  }

  std::string errmes(70, ' ');
  const std::int32_t nlist = list_int_size(s.unit_list);
  for (std::int32_t i = 1; i <= nlist; ++i) {
    const std::int32_t unit = list_int_get(s.unit_list, i);
    fio::UnitInquiry ui;
    fio::inquire_unit(unit, ui);
    // The name is taken while the unit is still open, since the file is closed and then opened
    // again by name.
    const std::string name = ui.name;
    if (i == 1) {
      delete_file_handle(unit);
      fio::close(unit, fio::Disposal::remove);
      std::int32_t u = unit;
      hvunit("end", u, errmes);
      continue;
    }
    fio::close(unit, fio::Disposal::keep);
    fio::OpenSpec ro;
    ro.unit = unit;
    ro.name = name;
    ro.status = fio::Status::old;
    ro.access = fio::Access::sequential;
    ro.form = fio::Form::unformatted;
    ro.action = fio::Action::read;
    const int ios = fio::open(ro);
    if (ios != 0) error_stop(kSplit, "E-Unable to open essential file " + name, user_err_id, ios, unit);
    std::int32_t u = unit;
    std::string desc(6, ' ');
    hvuni2("tempcopy", u, desc, errmes);
    set_file_handle(unit, kSplitDesc, "delete");
  }
  // Entry 1 can change only now, after the loop above has used it to remove the temporary file.
  // The number stays listed although the unit is closed next, so the Statement file must be open
  // on it again before statements are read through this entry.
  list_int_set(s.unit_list, axsun, 1);
  fio::close(axsun, fio::Disposal::keep);
  list_int_destroy(unit_stack);
}

// Walks the loop records in order; the k-th begin record takes entry k + 1. This holds only if the
// records stand in the same order as the begin marks in the file.
void assign_loop_axs_files(std::int32_t numloopig) {
  CallName cn(kAssign);
  AxsSplitting& s = axs_splitting();
  Mqmgcom1& m = mqmgcom1();
  list_int unit_stack = create_list_int(20, str("unit_stack"));
  std::int32_t k = 1;
  std::int32_t current = list_int_get(s.unit_list, 1);
  list_int_append(unit_stack, current);
  for (std::int32_t r = 1; r <= numloopig; ++r) {
    Tploopig& rec = m.loopigarray.at(static_cast<std::size_t>(r - 1));
    if (rec.beginendtype == 'b') {
      ++k;
      current = list_int_get(s.unit_list, k);
      list_int_append(unit_stack, current);
    } else if (rec.beginendtype == 'e') {
      list_int_pop(unit_stack);
      current = list_int_top(unit_stack);
    }
    // Set after the push or pop, so a begin record points into its loop and an end record back to
    // the source around it. Two nested loops, begin, begin, end, end, get entries 2, 3, 2, 1.
    rec.switch_axsun = current;
  }
  // Just the outermost source may remain; more entries mean a loop record without its end.
  if (list_int_size(unit_stack) != 1) error_stop(kAssign, "Stack not done", prog_err_id);
  list_int_destroy(unit_stack);
}

void close_axs_split_files() {
  AxsSplitting& s = axs_splitting();
  const std::int32_t nlist = list_int_size(s.unit_list);
  std::string errmes(70, ' ');
  // Entry 1 is the Statement file's own unit and must not be removed. With no split made the size
  // is -1 and the loop does nothing.
  for (std::int32_t i = 2; i <= nlist; ++i) {
    std::int32_t unit = list_int_get(s.unit_list, i);
    // A unit may already be closed, but its entry in the list of files is still dropped.
    if (fio::is_open(unit)) fio::close(unit, fio::Disposal::remove);
    delete_file_handle(unit);
  }
}

}  // namespace hv
