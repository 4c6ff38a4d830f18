// The grammar of the Command-file statements that name files, in one
// place: `file_statement` reads the words of one stored statement
// (`statement_words`, cmf/lookup.h) into the file it names, its role and
// its logical name, for the record of the run's files, which needs them
// before the statements' own readers take them. Every such statement
// reads as its reader reads it; a statement of another kind names nothing
// here, and one its reader would refuse for its shape comes back with
// `whole` false (or an empty `name`), the caller deciding.
//
//   file <logical> = <name> ;              data file ('?')
//   updated file <logical> = <name> ;      updated file ('u')
//   display file = <name> ;                Display file ('o')
//   auxiliary files = <stem> ;             the two Auxiliary files ('i')
//   use [<word> [<word>]] file <name> ;    an input ('i')
//   log file|only = <name> ;               the log
//   xfile [(<qualifier>, ...)] <logical> [<name>] [#<information>#] ;
//                                          'i' for OLD (also when no
//                                          qualifier gives the origin),
//                                          'o' for NEW; name and
//                                          information in either order
//   equations|solution|cvl|slc|udc|avc file = <value> ;
//                                          a result file or its choice
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace hv {

enum class FileStatementKind { data, updated, display, auxiliary, use, log, xfile, result };

struct FileStatement {
  FileStatementKind kind = FileStatementKind::data;
  // The first word in lower case for a result file ("equations", ...) and
  // the second for a log ("file" or "only"); empty otherwise.
  std::string keyword;
  std::string logical;  // "file", "updated file" and "xfile"
  // The name as written (quotes kept); empty when the statement has none
  // where its name goes.
  std::string name;
  // Nothing follows the name (the shape the readers of "file", "updated
  // file", "display file", "auxiliary files" and "log" statements take).
  bool whole = false;
  // The role of the file in the run: 'i' read, 'o' written, 'u' updated,
  // '?' a data file that the model reads or writes, 'l' the log, 'r' a
  // result file.
  char role = '?';
};

// The file that statement `words` (with its closing ";" if any) names;
// nothing for a statement of another kind or shape.
std::optional<FileStatement> file_statement(std::vector<std::string> words);

// Does the statement name its file by an empty name: quotes around
// nothing, or, for "file <logical> = ;", no name at all.
bool names_empty_file(const std::vector<std::string>& words);

// Does the statement "use equations file ..." ask for the equations.
bool uses_equations_file(const std::vector<std::string>& words);

}  // namespace hv
