// libFuzzer target of the packed-blob reader, built by hand (not by the suite):
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Ilibmain/db \
//     $(pkg-config --cflags Qt6Core) bench/fuzz_lzh.cpp libmain/db/LzhPack.cpp libmain/db/AmbError.cpp \
//     $(pkg-config --libs Qt6Core) -o /tmp/fuzz_lzh
//   /tmp/fuzz_lzh -max_total_time=300 -max_len=70000 /tmp/lzh_corpus
// Any input must either unpack or raise EPackExcept; whatever packs must unpack to itself.
#include "LzhPack.h"
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray raw(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

  // As a packed value: with the mark in front when it lacks one.
  QByteArray packed = IsPackedData(raw) ? raw : QByteArray("LZHQ") + raw;
  try {
    QByteArray out;
    UnpackStream(packed, out);
  } catch (const EPackExcept&) {
  }

  // As one block, into a buffer of exactly the block size, so an overrun is seen at once.
  if (size > 0 && size <= 0xFFFF) {
    auto* block = static_cast<unsigned char*>(std::malloc(kLzhBlockSize));
    try {
      LzhDecompressBlock(data, block, static_cast<int>(size), kLzhBlockSize);
    } catch (const EPackExcept&) {
    }
    std::free(block);
  }

  // As plain data: packing and unpacking gives it back.
  QByteArray again, back;
  PackStream(raw, again);
  UnpackStream(again, back);
  if (back != raw) std::abort();
  return 0;
}
