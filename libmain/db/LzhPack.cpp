#include "LzhPack.h"
#include <QtCore/QBuffer>
#include <QtCore/QFileDevice>
#include <QtCore/QIODevice>
#include <array>
#include <cstdint>
#include <cstring>

namespace {

constexpr unsigned char kFlagCompressed = 0x40;
constexpr unsigned char kFlagStored = 0x80;
constexpr char kMark[4] = {'L', 'Z', 'H', 'Q'};
constexpr int kMaxRun = 4095;
constexpr int kMaxDistance = 4095;
constexpr int kMaxCopy = 18;

using THashTable = std::array<std::int32_t, 4096>;

[[noreturn]] void Corrupt() { throw EPackExcept(QStringLiteral("Испорченные упакованные данные")); }

unsigned HashAt(const unsigned char* s, int p, int n) {
  const unsigned b0 = s[p];
  const unsigned b1 = p + 1 < n ? s[p + 1] : 0u;
  const unsigned b2 = p + 2 < n ? s[p + 2] : 0u;
  const std::uint32_t key = (b0 << 8) ^ (b1 << 4) ^ b2;
  return (static_cast<std::uint32_t>(key * 40543u) >> 4) & 0x0FFF;
}

// The longest match (3 or more bytes) for position p from the position the hash remembers;
// the entry then remembers p, found or not.
bool GetMatch(const unsigned char* s, int p, int n, THashTable& hash, int& size, int& pos) {
  const unsigned h = HashAt(s, p, n);
  bool found = false;
  const std::int32_t q = hash[h];
  if (q != -1 && p - q <= kMaxDistance) {
    int len = 0;
    while (len < kMaxCopy && p + len < n && s[p + len] == s[q + len]) ++len;
    if (len >= 3) {
      size = len;
      pos = q;
      found = true;
    }
  }
  hash[h] = p;
  return found;
}

void EmptyDevice(QIODevice& d) {
  if (auto* b = qobject_cast<QBuffer*>(&d)) {
    b->seek(0);
    b->buffer().clear();
  } else if (auto* f = qobject_cast<QFileDevice*>(&d)) {
    f->resize(0);
    f->seek(0);
  } else if (!d.isSequential()) {
    d.seek(0);
  }
}

QByteArray ReadWhole(QIODevice& d) {
  if (!d.isSequential() && !d.seek(0)) throw EPackExcept(QStringLiteral("Ош. чтения из потока при упаковке!"));
  QByteArray all;
  char buf[kLzhBlockSize];
  for (;;) {
    const qint64 got = d.read(buf, sizeof buf);
    if (got < 0) throw EPackExcept(QStringLiteral("Ош. чтения из потока при упаковке!"));
    if (got == 0) break;
    all.append(buf, got);
  }
  return all;
}

void WriteWhole(QIODevice& d, const QByteArray& data) {
  EmptyDevice(d);
  if (d.write(data) != data.size()) throw EPackExcept(QStringLiteral("Ош. записи в поток"));
}

}  // namespace

int LzhCompressBlock(const unsigned char* Src, unsigned char* Dst, int Count) {
  THashTable hash;
  hash.fill(-1);
  const int n = Count;
  Dst[0] = kFlagCompressed;
  int p = 0;        // source position
  int out = 3;      // output position
  int ctrlAt = 1;   // where the current control word goes
  int bits = 0;     // items under the current control word
  std::uint16_t command = 0;
  while (p < n && out <= n) {
    if (bits > 15) {
      Dst[ctrlAt] = static_cast<unsigned char>(command >> 8);
      Dst[ctrlAt + 1] = static_cast<unsigned char>(command & 0xFF);
      ctrlAt = out;
      bits = 0;
      out += 2;
    }
    int run = 1;
    while (run < kMaxRun && p + run < n && Src[p + run] == Src[p]) ++run;
    if (run >= 16) {
      Dst[out] = 0;
      Dst[out + 1] = static_cast<unsigned char>((run - 16) >> 8);
      Dst[out + 2] = static_cast<unsigned char>((run - 16) & 0xFF);
      Dst[out + 3] = Src[p];
      out += 4;
      p += run;
      command = static_cast<std::uint16_t>((command << 1) | 1);
    } else {
      int size = 0, pos = 0;
      if (GetMatch(Src, p, n, hash, size, pos)) {
        const unsigned key = (static_cast<unsigned>(p - pos) << 4) | static_cast<unsigned>(size - 3);
        Dst[out] = static_cast<unsigned char>(key >> 8);
        Dst[out + 1] = static_cast<unsigned char>(key & 0xFF);
        out += 2;
        p += size;
        command = static_cast<std::uint16_t>((command << 1) | 1);
      } else {
        Dst[out++] = Src[p++];
        command = static_cast<std::uint16_t>(command << 1);
      }
    }
    ++bits;
  }
  command = static_cast<std::uint16_t>(command << (16 - bits));
  Dst[ctrlAt] = static_cast<unsigned char>(command >> 8);
  Dst[ctrlAt + 1] = static_cast<unsigned char>(command & 0xFF);
  if (out > n) {
    Dst[0] = kFlagStored;
    if (n > 0) std::memmove(Dst + 1, Src, static_cast<size_t>(n));
    out = n + 1;
  }
  return out;
}

int LzhDecompressBlock(const unsigned char* Src, unsigned char* Dst, int Length, int DstCapacity) {
  if (Length < 1) Corrupt();
  if (Src[0] == kFlagStored) {
    if (Length - 1 > DstCapacity) Corrupt();
    if (Length > 1) std::memcpy(Dst, Src + 1, static_cast<size_t>(Length - 1));
    return Length - 1;
  }
  if (Src[0] != kFlagCompressed || Length < 3) Corrupt();
  int x = 3;
  int y = 0;
  unsigned command = (static_cast<unsigned>(Src[1]) << 8) | Src[2];
  int bits = 16;
  while (x < Length) {
    if (bits == 0) {
      if (x + 2 > Length) Corrupt();
      command = (static_cast<unsigned>(Src[x]) << 8) | Src[x + 1];
      bits = 16;
      x += 2;
      // A control word with no item after it is never written.
      if (x >= Length) Corrupt();
    }
    if ((command & 0x8000) == 0) {
      if (y >= DstCapacity) Corrupt();
      Dst[y++] = Src[x++];
    } else {
      if (x + 2 > Length) Corrupt();
      const int pos = (static_cast<int>(Src[x]) << 4) | (Src[x + 1] >> 4);
      if (pos == 0) {
        if (x + 4 > Length) Corrupt();
        const int size = ((static_cast<int>(Src[x + 1]) << 8) | Src[x + 2]) + 16;
        if (size > DstCapacity - y) Corrupt();
        std::memset(Dst + y, Src[x + 3], static_cast<size_t>(size));
        x += 4;
        y += size;
      } else {
        const int size = (Src[x + 1] & 0x0F) + 3;
        if (pos > y || size > DstCapacity - y) Corrupt();
        // Byte by byte: the copy may read what it has just written.
        for (int k = 0; k < size; ++k) Dst[y + k] = Dst[y - pos + k];
        x += 2;
        y += size;
      }
    }
    command <<= 1;
    --bits;
  }
  return y;
}

bool IsPackedData(const QByteArray& Data) {
  return Data.size() >= 4 && std::memcmp(Data.constData(), kMark, 4) == 0;
}

int PackStream(const QByteArray& Source, QByteArray& Dest) {
  QByteArray result;
  result.reserve(Source.size() / 2 + 64);
  result.append(kMark, 4);
  std::array<unsigned char, kLzhBlockSize + kLzhBlockSlack> block;
  const auto* src = reinterpret_cast<const unsigned char*>(Source.constData());
  const qsizetype total = Source.size();
  qsizetype at = 0;
  for (;;) {
    const int chunk = static_cast<int>(std::min<qsizetype>(kLzhBlockSize, total - at));
    if (chunk > 0) {
      const int len = LzhCompressBlock(src + at, block.data(), chunk);
      const char head[2] = {static_cast<char>(len & 0xFF), static_cast<char>(len >> 8)};
      result.append(head, 2);
      result.append(reinterpret_cast<const char*>(block.data()), len);
      at += chunk;
    }
    if (chunk < kLzhBlockSize) break;
  }
  Dest = std::move(result);
  return static_cast<int>(Dest.size());
}

int UnpackStream(const QByteArray& Source, QByteArray& Dest) {
  if (!IsPackedData(Source)) {
    if (&Source != &Dest) Dest = Source;
    return static_cast<int>(Dest.size());
  }
  const auto* src = reinterpret_cast<const unsigned char*>(Source.constData());
  const qsizetype total = Source.size();
  QByteArray result;
  std::array<unsigned char, kLzhBlockSize> block;
  qsizetype at = 4;
  while (at < total) {
    if (total - at < 2) Corrupt();
    const int len = src[at] | (src[at + 1] << 8);
    at += 2;
    if (len == 0 || len > total - at) Corrupt();
    const int got = LzhDecompressBlock(src + at, block.data(), len, kLzhBlockSize);
    at += len;
    result.append(reinterpret_cast<const char*>(block.data()), got);
    if (got < kLzhBlockSize) break;
  }
  Dest = std::move(result);
  return static_cast<int>(Dest.size());
}

int PackStream(QIODevice& Source, QIODevice& Dest) {
  QByteArray packed;
  PackStream(ReadWhole(Source), packed);
  WriteWhole(Dest, packed);
  return static_cast<int>(packed.size());
}

int UnpackStream(QIODevice& Source, QIODevice& Dest) {
  const QByteArray data = ReadWhole(Source);
  QByteArray plain;
  UnpackStream(data, plain);
  if (&Source != &Dest || IsPackedData(data)) WriteWhole(Dest, plain);
  return static_cast<int>(plain.size());
}
