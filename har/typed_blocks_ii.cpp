// The pairs of file type and memory type served by the double, integer-
// from-real and version-1 matrix data blocks.
#include "har/typed_blocks_ii.h"

#include "har/double_blocks.h"
#include "har/double_on_real.h"
#include "har/int_blocks.h"
#include "har/v1_records.h"

namespace hv {

namespace {

// Returns a reference, so the readers fill the header's own container and not a copy; h must not
// be null.
data_container& dc(header_info* h) { return h->in_data; }

}  // namespace

// Since try_emplace keeps what is there, the first caller to enter a pair decides its routine, and
// a second call changes nothing.
void add_typed_blocks_ii(TypedBlockTable& t) {
  // Version-3 writers: (file type, memory type).
  t.v3_writers.try_emplace({'d', 'd'}, [](std::int32_t u, header_info* h) {
    write_header_d_d(u, dc(h).d_dat, dc(h).index, dc(h).nnon_zero, h->issparse);
  });
  // Routine names give source then destination, while keys give file then memory. A writer's
  // letters are therefore swapped against its key: d_r here is double memory going to "r" data.
  t.v3_writers.try_emplace({'r', 'd'}, [](std::int32_t u, header_info* h) {
    write_header_d_r(u, dc(h).d_dat, dc(h).index, dc(h).nnon_zero, h->issparse);
  });
  // Version-3 readers: (file type, memory type).
  t.v3_readers.try_emplace({'d', 'd'}, [](std::int32_t u, header_info* h) {
    read_header_d_d(u, dc(h).d_dat, dc(h).index, h->issparse);
  });
  t.v3_readers.try_emplace({'d', 'r'}, [](std::int32_t u, header_info* h) {
    read_header_d_r(u, dc(h).r_dat, dc(h).index, h->issparse);
  });
  t.v3_readers.try_emplace({'d', 'i'}, [](std::int32_t u, header_info* h) {
    read_header_d_i(u, dc(h).i_dat, dc(h).index, h->issparse);
  });
  t.v3_readers.try_emplace({'r', 'i'}, [](std::int32_t u, header_info* h) {
    read_header_r_i(u, dc(h).i_dat, dc(h).index, h->issparse);
  });
  // Version-1 writers and readers: (type code, memory type).
  for (const char m : {'r', 'd', 'i'}) {
    t.v1_writers.try_emplace({"2R", m}, [](std::int32_t u, header_info* h, std::int64_t& mrl) {
      write_header_2r(u, h, mrl);
    });
  }
  t.v1_writers.try_emplace({"2I", 'i'}, [](std::int32_t u, header_info* h, std::int64_t& mrl) {
    write_header_2i(u, h, mrl);
  });
  // mrl is handed on by reference in the 2R and 2I entries; the RE and RL entries accept it to fit
  // the signature and ignore it.
  t.v1_readers.try_emplace({"2R", 'r'}, [](std::int32_t u, header_info* h, std::int64_t& mrl) {
    read_header_2r(u, dc(h).r_dat, dc(h).index, mrl);
  });
  t.v1_readers.try_emplace({"2R", 'd'}, [](std::int32_t u, header_info* h, std::int64_t& mrl) {
    read_header_2r_d(u, dc(h).d_dat, dc(h).index, mrl);
  });
  t.v1_readers.try_emplace({"2I", 'i'}, [](std::int32_t u, header_info* h, std::int64_t& mrl) {
    read_header_2i(u, dc(h).i_dat, dc(h).index, mrl);
  });
  // Both codes share the same routines, so a change to one lambda affects RE and RL alike.
  for (const char* code : {"RE", "RL"}) {
    t.v1_writers.try_emplace({code, 'd'}, [](std::int32_t u, header_info* h, std::int64_t&) {
      write_header_d_r_v1(u, dc(h).d_dat, dc(h).index, dc(h).nnon_zero, h->issparse);
    });
    t.v1_readers.try_emplace({code, 'i'}, [](std::int32_t u, header_info* h, std::int64_t&) {
      read_header_r_i_v1(u, dc(h).i_dat, dc(h).index, h->issparse);
    });
  }
}

}  // namespace hv
