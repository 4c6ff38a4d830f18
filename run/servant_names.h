// Names of the master and servant exchange files. `slaveshortnames` sets
// the short names of a servant's work files; `masterslavefilenames` gives a
// master the work folder of every calculation 1 to 3 (the Solution file's
// stem without its last four characters, "-ms" and the calculation, blanks
// as "@", in the current folder) and every file in it; `slavefilenames`
// copies one calculation's names to the this-servant names;
// `getservantucxfilename` names the UCX file a servant writes into its
// folder; `servant_start` is what the servant option does: the servant's
// own names, its Running file and its Command file. `check_servant_folder`
// refuses a work folder that is a link or no folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

void slaveshortnames(std::string& errmes);
// `caller` is not used.
void masterslavefilenames(std::string_view caller, std::string_view slnfile, std::string& errmes);
void slavefilenames(std::int32_t k);
void getservantucxfilename(std::int32_t k, std::int32_t ksint, std::string& name, std::string& errmes);
// The servant option "-servant<n>=<folder>" after it has been parsed.
void servant_start(std::int32_t n, std::string_view folder, std::string& errmes);
// Stops with "E-Servant work folder cannot be used" unless `folder` is an
// existing folder reached without a symbolic link as its last part.
void check_servant_folder(std::string_view folder, std::string& errmes);

}  // namespace hv
