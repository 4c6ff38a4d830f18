// Run files of a model program: the table of actual file names kept per
// logical file and per version (slot 1 the original or new file, 2 the
// updated version, 3 to 9 intermediate versions) with a status letter each,
// and the routines that work on it: `mgcfn` checks a name, `mgcofl` moves a
// read or write channel to another slot's file, `mgcdf` closes the current
// files after a pass and deletes intermediate versions no longer needed,
// `mgcdfe` deletes temporary copies at the end of a run and, after a fatal
// error, keeps or deletes every file of the table, and `mgntds` keeps the
// Display file apart from them. Also the run-wide names: the Command-file
// root (`mgcmrt2`, `mgcmrt`), the scratch folder (`mgfindscrdir`) and the
// program file.
//
// Rows and slots are 1-based throughout; row numfl+1 is the extra row of
// data read from the terminal and from text files.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

inline constexpr int kFileSlots = 9;

// The logical-file family of the model tables: capacity `mmnfl`, count
// `numfl`, one entry per row of each column.
struct LogicalFiles {
  std::int32_t mmnfl = 0;
  std::int32_t numfl = 0;
  std::vector<std::string> fllnam;      // c20 logical name
  std::vector<std::string> fltyp;       // c3 "old", "new", "wuv"
  std::vector<char> flstat;             // 'a': the model gives the actual name
  std::vector<std::string> flanam;      // c40 actual name given in the model
  std::vector<char> flfm;               // 'h', 't', 'g'
  std::vector<std::int32_t> flrls;      // record length of a text file
  std::vector<bool> flsm;               // the file is in use in this run
  std::vector<char> fludst;             // 'y': some data read from it are updated
  std::vector<std::string> afn_;        // c512, row-major by (row, slot)
  std::vector<char> afs_;               // status letter by (row, slot)
  std::vector<std::int32_t> flntru;
  std::vector<char> fltempcopy;         // 'y': slot 1 is a temporary copy

  // Sizes every column to `capacity` rows, all blank; `numfl` 0.
  void size_to(std::int32_t capacity);
  std::string& afn(std::int32_t row, std::int32_t slot) {
    return afn_[static_cast<std::size_t>((row - 1) * kFileSlots + (slot - 1))];
  }
  char& afs(std::int32_t row, std::int32_t slot) {
    return afs_[static_cast<std::size_t>((row - 1) * kFileSlots + (slot - 1))];
  }
  const std::string& afn(std::int32_t row, std::int32_t slot) const {
    return afn_[static_cast<std::size_t>((row - 1) * kFileSlots + (slot - 1))];
  }
  char afs(std::int32_t row, std::int32_t slot) const {
    return afs_[static_cast<std::size_t>((row - 1) * kFileSlots + (slot - 1))];
  }
  // Column entries by 1-based row.
  static std::size_t at(std::int32_t row) { return static_cast<std::size_t>(row - 1); }
};

// The current read and write files of a run (`mgrun1`).
struct FileChannels {
  std::int32_t rdun = 0, lfnord = 0, rdfsno = 0;
  std::int32_t wrun = 0, lfnowr = 0, wrfsno = 0;
  char lffowr = ' ';
  std::int32_t ksint = 1, nsint = 1;
};

// Facts of the run that the pass-end and end-of-run routines read.
struct RunFileFacts {
  bool vodurarpass1 = false;  // this is VoduRar pass 1
  bool isslave = false;       // the run is a servant
  bool cpdoap = false;        // approximate run of a complementarity pass
  bool isextp = false;        // extrapolating from separate multi-step solutions
  std::int32_t uxun[4] = {0, 0, 0, 0};  // units of those solutions' updated files
};

// Services of the data-file interface that the closers call; an empty hook
// closes through `clseq`.
struct RunFilesHooks {
  std::function<void(std::int32_t unit, std::string_view status, std::string& errmes)> clnwhf;
};
RunFilesHooks& run_files_hooks();

void mgcfn(LogicalFiles& fl, std::int32_t arg1, std::int32_t arg2, std::string& errmes);

void mgcofl(std::string_view newfil, std::int32_t unit, std::int32_t& lfnop, char lffop, char type, char newfm,
            std::int32_t newfno, std::int32_t fsno, LogicalFiles& fl, std::int32_t recl, std::string& errmes);

void mgcdf(char phase, LogicalFiles& fl, FileChannels& ch, bool extif, bool ucshm, bool autacc, bool accok,
           const RunFileFacts& facts, std::string& errmes);

void mgcdfe(LogicalFiles& fl, FileChannels& ch, bool extif, const RunFileFacts& facts, std::string& errmes);

void mgntds(LogicalFiles& fl, bool dspop, std::string_view dspfil, std::int32_t ldspf, std::string& errmes);

// `cmrtok` when the trimmed name is longer than 4 characters and ends in
// ".cmf" (any case); `cmroot` (a field) then holds the rest and `lcmroot` its
// length, else blank and 0. A root longer than `cmroot` stops the run.
void mgcmrt2(std::string_view cmffilenametouse, bool& cmrtok, std::string& cmroot, std::int32_t& lcmroot,
             std::string& errmes);
void mgcmrt(bool& cmrtok, std::string& cmroot, std::int32_t& lcmroot, std::string& errmes);

// The scratch folder of a run with a Command file into `progscratchdir`
// (of `mgbas1`): the Command-file name without the suffix of the file's own
// name, followed by "-xxhvxxx". Left unchanged without a Command file.
void mgfindscrdir(std::string& progscratchdir, std::string& errmes);

// The program file this process runs (links followed); empty when the
// system does not say.
std::string program_file();

// Notes the program file and the Auxiliary files beside it as files the
// run reads (in the record of sys/output_check.h).
void note_program_files();

}  // namespace hv
