// The cases of the damage sweep. A case sets one 4-byte word of one of a
// model's auxiliary files to one value, the file otherwise as written:
//   - Table file (a Header Array file): every value of every integer header
//     ("2I"), found by walking the file's records with the tests' own
//     Header Array parser; the word is numbered from 1 in the header's
//     column order;
//   - Statement file: every integer of the head groups ("XSVN", "BENF",
//     "DXEN", and the three integer records of "BPNF"), the statement-group
//     number of every record after "BCBC", and both length words of every
//     record (header "frame", words 2r - 1 and 2r for record r).
// The values: 0, -1, 1, 2, 255, 65535, 65536, 65537, 2^28, 2^31 - 1, -2^31
// and, where the entry indexes a table (by the model's table of what each
// header holds, model/aux_header_table.h), that table's size - 1, size and
// size + 1. Besides, every entry of every Table-file header of letters (by
// that table) set to each other value it may hold and to blanks. A value
// equal to the entry's own is left out (the run would be the undamaged one).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hv::sweep {

using Bytes = std::vector<unsigned char>;

// One word that a case may change.
struct Word {
  char file = 't';      // 't' Table file, 's' Statement file, 'n' neither (the undamaged run)
  std::string header;   // the Table header or Statement group ("BENF.2", "BCBC.7", "frame")
  std::int32_t index = 0;  // from 1, within the header or record
  std::size_t offset = 0;  // of the word in the file
  std::int32_t original = 0;
  std::int32_t table_size = -1;  // size of the table the entry indexes, or -1
  // An entry of a header of letters: its width, its own text and the other
  // values it may hold ('|' between them); width 0 for an integer word.
  std::int32_t width = 0;
  std::string text;
  std::string letters;
};

struct Case {
  std::size_t model = 0;  // in sweep_models()
  Word word;
  std::int32_t value = 0;
  std::string text;  // the letters set, for an entry of letters
};

// The words of a Table file and of a Statement file; a file the walk cannot
// read whole throws std::runtime_error.
std::vector<Word> table_words(const Bytes& axt);
std::vector<Word> statement_words(const Bytes& axs, const Bytes& axt);

// The cases of one model's pair.
std::vector<Case> model_cases(std::size_t model, const Bytes& axs, const Bytes& axt);

// A case's key, one line of a case list: model, file, header, word, value
// separated by tabs.
std::string case_key(const Case& c);

// The entry's own value as the case lists give it.
std::string original_of(const Case& c);

// The file's bytes with the case's word set.
Bytes damaged(const Bytes& file, const Case& c);

}  // namespace hv::sweep
