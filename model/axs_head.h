// Reading the head of the Auxiliary Statement file (`mgraxs`): the version
// record after the marker "XSVN" (it must hold the version the program was
// built for), the five count records after "BENF", the evaluation-store
// sizes after "DXEN" and the switches, counts, Information-file name and
// date text after "BPNF". Counts go to the model tables (`mqmgcom1`), the
// engine records (model/engine_counts.h) and `mgrun1`; what the main
// program keeps for itself comes back in `AxsHead`, with the first-read
// copies of the counts that the Command file's extra statements raise.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

inline constexpr std::int32_t kAxsVersion = 62;

// The report of a Statement file of another version (`version` 0 when the
// file shows none), the line naming the file on `axsun`, and the stop "E-Incompatible Auxiliary files" from
// routine `caller`; the splitter calls it as soon as the version record
// goes by, before it copies the rest of the file.
[[noreturn]] void stop_incompatible_axs(std::string_view caller, std::int32_t axsun, std::int32_t rqvno,
                                        std::int32_t version, std::string& errmes);

struct AxsHead {
  std::int32_t xcvcsn = 0, xbvcsn = 0;
  // "BPNF" record 1, in file order (PGDSIM and PGDOWR also go to their
  // records).
  bool pgdods = false, pgdoeq = false, pgdoud = false, skpsmd = false, pgdsim = false, pgdost = false,
       lowmem = false, pgdowr = false, ndewk = false, extuf = false, extif = false, anyinu = false, ucshm = false,
       pcshm = false, oldtx = false, pgdoas = false, allexs = false;
  std::int32_t numas = 0;
  std::int32_t neqpg = 0, ndspg = 0, nwrpg = 0, tnumce = 0, neqstp = 0;
  std::string inffil = std::string(512, ' ');
  std::string datexs = std::string(40, ' ');
  // Copies of the counts as first read.
  std::int32_t numdso = 0, numwro = 0, numaso = 0, numigo = 0, numflo = 0, numtro = 0, naspg = 0;
  bool dodso = false, dowro = false, doaso = false;
  bool pgdocp = true;  // in and out: off when the model has no complementarity
};

void mgraxs(std::int32_t axsun, std::int32_t rqvno, AxsHead& head, std::string& errmes);

}  // namespace hv
