// The typed data-block routines of this build, by pair of types: the real,
// integer and character routines here, then the double, real-into-integer,
// logical, 8-byte integer and version-1 2R/2I routines of the second share
// of the typed blocks.
#include "har/typed_table.h"

#include <cstdlib>

#include "core/stop.h"
#include "har/char_records.h"
#include "har/read_numeric.h"
#include "har/typed_blocks_ii.h"
#include "har/v1_1c.h"
#include "har/write_v1.h"
#include "har/write_v3.h"

namespace hv {

namespace {

// Fills four maps with small adapters that take a unit and a header_info and pass what a typed
// routine needs from them. make_table enters the pairs known here, hands the table to
// add_typed_blocks_ii, and typed_block_table keeps the result for the rest of the run. The memory
// letter in a key must agree with the array its adapter passes on, since the adapters do not look
// at thisdata.
data_container& dc(header_info* h) { return h->in_data; }

TypedBlockTable make_table() {
  TypedBlockTable t;
  // Version-3 writers: (file type, memory type).
  t.v3_writers[{'r', 'r'}] = [](std::int32_t u, header_info* h) {
    write_header_r_r(u, dc(h).r_dat, dc(h).index, dc(h).nnon_zero, h->issparse);
  };
  // The key puts the file type first, but the writers' names put the memory type first: {'d', 'r'}
  // is r_dat going out through write_header_r_d. Swapping the letters would pick an adapter for
  // another array.
  t.v3_writers[{'d', 'r'}] = [](std::int32_t u, header_info* h) {
    write_header_r_d(u, dc(h).r_dat, dc(h).index, dc(h).nnon_zero, h->issparse);
  };
  t.v3_writers[{'r', 'i'}] = [](std::int32_t u, header_info* h) {
    write_header_i_r(u, dc(h).i_dat, dc(h).index, dc(h).nnon_zero, h->issparse);
  };
  t.v3_writers[{'d', 'i'}] = [](std::int32_t u, header_info* h) {
    write_header_i_d(u, dc(h).i_dat, dc(h).index, dc(h).nnon_zero, h->issparse);
  };
  t.v3_writers[{'i', 'i'}] = [](std::int32_t u, header_info* h) {
    write_header_i_i(u, dc(h).i_dat, dc(h).index, dc(h).nnon_zero, h->issparse);
  };
  t.v3_writers[{'c', 'c'}] = [](std::int32_t u, header_info* h) {
    write_header_c_c(u, dc(h).c_dat, dc(h).index, dc(h).nnon_zero, h->issparse);
  };
  // Strings in memory have no common length, so the length on file comes from the container's
  // c_len.
  t.v3_writers[{'c', 's'}] = [](std::int32_t u, header_info* h) {
    write_header_s_c(u, dc(h).str_dat, dc(h).index, dc(h).nnon_zero, h->issparse, dc(h).c_len);
  };
  // Version-3 readers: (file type, memory type).
  t.v3_readers[{'r', 'r'}] = [](std::int32_t u, header_info* h) {
    read_header_r_r(u, dc(h).r_dat, dc(h).index, h->issparse);
  };
  // Readers are named in key order, file type first: {'r', 'd'} reads through read_header_r_d into
  // d_dat. They get no nnon_zero, unlike the writers.
  t.v3_readers[{'r', 'd'}] = [](std::int32_t u, header_info* h) {
    read_header_r_d(u, dc(h).d_dat, dc(h).index, h->issparse);
  };
  t.v3_readers[{'i', 'r'}] = [](std::int32_t u, header_info* h) {
    read_header_i_r(u, dc(h).r_dat, dc(h).index, h->issparse);
  };
  t.v3_readers[{'i', 'd'}] = [](std::int32_t u, header_info* h) {
    read_header_i_d(u, dc(h).d_dat, dc(h).index, h->issparse);
  };
  t.v3_readers[{'i', 'i'}] = [](std::int32_t u, header_info* h) {
    read_header_i_i(u, dc(h).i_dat, dc(h).index, h->issparse);
  };
  // The character readers also need the string length on file, taken from onfile_clen and not from
  // the container.
  t.v3_readers[{'c', 'c'}] = [](std::int32_t u, header_info* h) {
    read_header_c_c(u, dc(h).c_dat, dc(h).index, h->issparse, h->onfile_clen);
  };
  t.v3_readers[{'c', 's'}] = [](std::int32_t u, header_info* h) {
    read_header_c_s(u, dc(h).str_dat, dc(h).index, h->issparse, h->onfile_clen);
  };
  // Version-1 writers: (type code, memory type).
  for (const char* code : {"RE", "RL"}) {
    // "RE" and "RL" share their routines; what tells them apart reaches these through issparse.
    // The unnamed last parameter is there to fit the V1Writer and V1Reader signatures, so the
    // caller's max_rec_len stays as it was. The adapters capture nothing, which lets them convert
    // to plain function pointers; one that captured `code` would not compile.
    t.v1_writers[{code, 'r'}] = [](std::int32_t u, header_info* h, std::int64_t&) {
      write_header_r_r_v1(u, dc(h).r_dat, dc(h).index, dc(h).nnon_zero, h->issparse);
    };
    t.v1_writers[{code, 'i'}] = [](std::int32_t u, header_info* h, std::int64_t&) {
      write_header_i_r_v1(u, dc(h).i_dat, dc(h).index, dc(h).nnon_zero, h->issparse);
    };
    t.v1_readers[{code, 'r'}] = [](std::int32_t u, header_info* h, std::int64_t&) {
      read_header_r_r_v1(u, dc(h).r_dat, dc(h).index, h->issparse);
    };
    t.v1_readers[{code, 'd'}] = [](std::int32_t u, header_info* h, std::int64_t&) {
      read_header_r_d_v1(u, dc(h).d_dat, dc(h).index, h->issparse);
    };
  }
  t.v1_writers[{"1C", 'c'}] = [](std::int32_t u, header_info* h, std::int64_t&) { write_header_1c(u, h); };
  t.v1_writers[{"1C", 's'}] = [](std::int32_t u, header_info* h, std::int64_t&) {
    write_header_1c_s(u, h, dc(h).c_len);
  };
  // The 1C readers do pass the record length on, and raise it when they meet a longer record.
  t.v1_readers[{"1C", 'c'}] = [](std::int32_t u, header_info* h, std::int64_t& m) {
    read_header_1c(u, dc(h).c_dat, dc(h).index, m);
  };
  t.v1_readers[{"1C", 's'}] = [](std::int32_t u, header_info* h, std::int64_t& m) {
    read_header_1c_s(u, dc(h).str_dat, dc(h).index, h->onfile_clen, m);
  };
  add_typed_blocks_ii(t);
  return t;
}

}  // namespace

const TypedBlockTable& typed_block_table() {
  // Built at the first call and constant afterwards; the language makes this first initialization
  // happen once even with several threads, and the returned reference stays valid between calls.
  static const TypedBlockTable t = make_table();
  return t;
}

// file_type is text because version-1 types have two letters; read_data_v3 passes its single
// letter as a one-character string.
void typed_block_missing(std::string_view routine, std::string_view file_type, char memory_type) {
  error_stop(routine,
             "E-No data-block routine for file type '" + std::string(file_type) + "' and memory type '" +
                 std::string(1, memory_type) + "' in this build",
             prog_err_id);
  std::abort();
}

}  // namespace hv
