// Data files of a run (`mgoadf`): the actual names of every logical file of
// the model, once per run, in three stages: the original and new files
// (named by the model, by "file" statements of the Command file or at the
// terminal; originals opened for reading, new files created with their
// creation record), the updated versions and the two extra updated files
// ("updated file", "updated terminal data", "updated formula initial
// data"), and the stems of the intermediate versions used between the steps
// of a multi-step calculation ("intermediate file", "intermediate extra
// data"). Every file is listed in the report file, whose list ends with the
// count of files.
//
// No output may replace a file the run reads: the inputs (Command,
// Stored-input and Auxiliary files, the files of "use ... file" statements
// and every original data file) are collected first, and each output is
// compared with them by identity before it is created.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cmf/hvcm.h"
#include "sys/run_files.h"

namespace hv {

// The run settings of the data-file channels (`mgrun1`).
struct Mgrun1 : FileChannels {
  bool pgdowr = false;  // the program writes data files
  bool neltx = false;   // no element labels on text files (set by each coefficient write)
  bool dowr = false;    // this run carries out writes
  // The step, subinterval and multi-step calculation now running.
  std::int32_t kstepa = 1, ksinta = 1, kmstsl = 1;
  bool calc1 = true; std::int32_t kstep = 1; std::string wtmo = "row";  // first calculation, step, terminal-write order
  // The first numbered pass of the first calculation of the first
  // subinterval is running.
  bool fstpas = false;
};
Mgrun1& mgrun1();

// The number of files listed in the report file so far (`niouf`).
struct Niouf {
  std::int32_t nioufl = 0;
};
Niouf& niouf();

// Facts of the model and the run that `mgoadf` reads, and the SUI file it
// names.
struct DataFileJob {
  bool pgdoud = false;   // the program carries out updates
  bool doud = false;     // this run produces updated data
  bool pgdowr = false;   // the program writes data files
  bool pgdsim = false;   // the program simulates
  bool usoebc = false;   // the run starts from existing Equations and BCV files
  std::int32_t nmstsl = 1;
  std::array<std::int32_t, 3> mstsl{1, 0, 0};
  std::string method = "euler ";
  std::int32_t nsint = 1;
  bool autacc = false;
  bool ucshm = false;
  std::string prognv;    // c70
  bool extuf = false, extif = false;
  bool suvfi = false, suvfiaskedbyuser = false, anyinu = false;
  std::string suifil = std::string(512, ' ');
  bool vodurarpass1 = false;  // this run carries out VoduRar pass 1
};

void mgoadf(LogicalFiles& fl, Mgrun1& run, DataFileJob& job, Hvcm& cm, std::string& errmes);

// The refusals of a new data file (or extra FILE output) named like the
// original data file of logical file `lorig` ("E-File name conflict"), and
// of an updated version `name` of `lupd` named like it ("E-Update file name
// same as orig file name"), with their report lines; `caller` is the routine
// that stops. The report alone comes before a name is asked for again.
[[noreturn]] void refuse_new_like_original(std::string_view caller, std::string_view lnew, std::string_view lorig,
                                           std::string& errmes);
void report_update_like_original(std::string_view name, std::string_view lupd, std::string_view lorig);
[[noreturn]] void refuse_update_like_original(std::string_view caller, std::string_view name, std::string_view lupd,
                                              std::string_view lorig, std::string& errmes);

}  // namespace hv
