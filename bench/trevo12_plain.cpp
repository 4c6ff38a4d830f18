// The yardstick of the trevo12 benchmark: a plain program doing the work of
// the model with its data and nothing else.
//   trevo12_plain <input> <output> <n>
// It reads the input Header Array file into memory, finds the full real
// array FLOW (SRCIND x COMDST, the first set of each product running
// fastest, every set of n elements), permutes it into
// IRIO4D(IND, SRC, DST, COM) and writes a file of the input's size: the
// input's records with FLOW's values replaced, in order, by IRIO4D's.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "trevo12_plain: %s\n", why.c_str());
  std::exit(1);
}

std::int32_t int_at(const std::vector<char>& b, std::size_t at) {
  std::uint32_t u = 0;
  for (int k = 0; k < 4; ++k) u |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + k])) << (8 * k);
  return static_cast<std::int32_t>(u);
}

// The records of the file: where each payload starts and its length.
struct Record {
  std::size_t at;
  std::size_t len;
};

std::vector<Record> records(const std::vector<char>& b) {
  std::vector<Record> r;
  for (std::size_t at = 0; at < b.size();) {
    if (at + 4 > b.size()) fail("truncated record length");
    const auto len = static_cast<std::size_t>(static_cast<std::uint32_t>(int_at(b, at)));
    if (at + 8 + len > b.size() || int_at(b, at + 4 + len) != static_cast<std::int32_t>(len))
      fail("bad record framing");
    r.push_back({at + 4, len});
    at += 8 + len;
  }
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) fail("usage: trevo12_plain <input> <output> <n>");
  const std::int64_t n = std::atoll(argv[3]);
  if (n < 1) fail("n must be a positive whole number");
  const std::int64_t nn = n * n, total = nn * nn;

  std::vector<char> b;
  {
    std::FILE* f = std::fopen(argv[1], "rb");
    if (f == nullptr) fail(std::string("cannot open ") + argv[1]);
    std::fseek(f, 0, SEEK_END);
    b.resize(static_cast<std::size_t>(std::ftell(f)));
    std::fseek(f, 0, SEEK_SET);
    if (std::fread(b.data(), 1, b.size(), f) != b.size()) fail("short read");
    std::fclose(f);
  }
  const std::vector<Record> rec = records(b);

  // FLOW: name record, description, set record, one chain of element-name
  // records per set, the record with the array's sizes, then pairs of
  // position and value records.
  std::size_t k = 0;
  while (k < rec.size() && !(rec[k].len == 4 && std::memcmp(&b[rec[k].at], "FLOW", 4) == 0)) ++k;
  if (k + 3 >= rec.size()) fail("no header FLOW");
  const std::size_t desc = rec[k + 1].at;
  if (std::memcmp(&b[desc + 4], "REFULL", 6) != 0) fail("FLOW is not a full real array");
  if (int_at(b, desc + 80 + 4) != nn || int_at(b, desc + 80 + 8) != nn) fail("FLOW's sizes do not match n");
  const std::int32_t chains = int_at(b, rec[k + 2].at + 4);
  k += 3;
  for (std::int32_t c = 0; c < chains; ++c) {
    while (k < rec.size() && int_at(b, rec[k].at + 4) != 1) ++k;
    ++k;
  }
  if (k >= rec.size()) fail("FLOW ends early");
  const std::int32_t pairs = (int_at(b, rec[k].at + 4) - 1) / 2;
  ++k;

  std::vector<float> irio(static_cast<std::size_t>(total));
  std::vector<std::size_t> value_records;
  for (std::int32_t p = 0; p < pairs; ++p, k += 2) {
    if (k + 1 >= rec.size()) fail("FLOW ends early");
    const std::size_t pos = rec[k].at + 8;
    const std::int64_t i1 = int_at(b, pos), i2 = int_at(b, pos + 4);
    const std::int64_t j1 = int_at(b, pos + 8), j2 = int_at(b, pos + 12);
    const char* v = &b[rec[k + 1].at + 8];
    value_records.push_back(k + 1);
    for (std::int64_t j = j1 - 1; j < j2; ++j) {
      const std::int64_t com = j % n, dst = j / n;
      for (std::int64_t i = i1 - 1; i < i2; ++i, v += 4) {
        const std::int64_t src = i % n, ind = i / n;
        std::memcpy(&irio[static_cast<std::size_t>(ind + n * (src + n * (dst + n * com)))], v, 4);
      }
    }
  }

  // The same records with IRIO4D's values in order.
  std::size_t next = 0;
  for (std::size_t r : value_records) {
    const std::size_t count = (rec[r].len - 8) / 4;
    if (next + count > irio.size()) fail("FLOW holds more values than n^4");
    std::memcpy(&b[rec[r].at + 8], &irio[next], count * 4);
    next += count;
  }
  if (next != irio.size()) fail("FLOW holds fewer values than n^4");
  std::FILE* out = std::fopen(argv[2], "wb");
  if (out == nullptr) fail(std::string("cannot create ") + argv[2]);
  if (std::fwrite(b.data(), 1, b.size(), out) != b.size() || std::fclose(out) != 0) fail("short write");
  return 0;
}
