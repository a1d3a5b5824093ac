// The packed form must stay byte for byte what older installations write, and a damaged packed
// value must fail cleanly instead of reading or writing out of bounds.
#include "LzhPack.h"
#include <QtCore/QBuffer>
#include <gtest/gtest.h>
#include <random>

namespace {

QByteArray Bytes(std::initializer_list<int> list) {
  QByteArray r;
  for (int b : list) r.append(static_cast<char>(b));
  return r;
}

QByteArray RandomBytes(int n, unsigned seed) {
  std::mt19937 gen(seed);
  QByteArray r(n, '\0');
  for (int i = 0; i < n; ++i) r[i] = static_cast<char>(gen() & 0xFF);
  return r;
}

// Text-like data with repeats at all distances, so every item kind occurs.
QByteArray TextLike(int n, unsigned seed) {
  static const char* words[] = {"счёт ", "сумма ", "договор ", "0000", "Итого: ", "\r\n", "            ", "ИНН 7701"};
  std::mt19937 gen(seed);
  QByteArray r;
  while (r.size() < n) r.append(QByteArray(words[gen() % 8]));
  r.truncate(n);
  return r;
}

// The 38-byte block of 32766 equal bytes 'A': eight runs of 4095, a literal and a copy of 5 at
// distance 1.
QByteArray FullBlockOfA() {
  QByteArray b = Bytes({0x40, 0xFF, 0x40});
  for (int i = 0; i < 8; ++i) b += Bytes({0x00, 0x0F, 0xEF, 0x41});
  b += Bytes({0x41, 0x00, 0x12});
  return b;
}

QByteArray Unpacked(const QByteArray& packed) {
  QByteArray out;
  UnpackStream(packed, out);
  return out;
}

TEST(LzhPack, FixedVectors) {
  struct Row {
    const char* Name;
    QByteArray Source;
    QByteArray Packed;
  };
  const QByteArray a100k(100000, 'A');
  QByteArray packed100k = QByteArray("LZHQ");
  for (int i = 0; i < 3; ++i) packed100k += Bytes({38, 0}) + FullBlockOfA();
  // 1702 bytes left: one run item of 1702.
  packed100k += Bytes({7, 0, 0x40, 0x80, 0x00, 0x00, 0x06, 0x96, 0x41});

  const Row rows[] = {
      {"empty source gives the mark alone", QByteArray(), QByteArray("LZHQ")},
      {"100000 equal bytes", a100k, packed100k},
      {"exactly one full block", QByteArray(32766, 'A'), QByteArray("LZHQ") + Bytes({38, 0}) + FullBlockOfA()},
      {"literals then a copy", QByteArray("abcabcabcabc"),
       QByteArray("LZHQ") + Bytes({8, 0, 0x40, 0x10, 0x00, 'a', 'b', 'c', 0x00, 0x36})},
      {"too short to compress is stored", QByteArray("xy"), QByteArray("LZHQ") + Bytes({3, 0, 0x80, 'x', 'y'})},
      {"run of exactly 16", QByteArray(16, '\x07'), QByteArray("LZHQ") + Bytes({7, 0, 0x40, 0x80, 0x00, 0x00, 0x00, 0x00, 0x07})},
  };
  for (const Row& r : rows) {
    QByteArray packed;
    const int size = PackStream(r.Source, packed);
    EXPECT_EQ(packed.toHex(' '), r.Packed.toHex(' ')) << r.Name;
    EXPECT_EQ(size, packed.size()) << r.Name;
    QByteArray back;
    EXPECT_EQ(UnpackStream(packed, back), r.Source.size()) << r.Name;
    EXPECT_EQ(back, r.Source) << r.Name;
  }
}

TEST(LzhPack, IncompressibleDataIsStoredInFullBlocks) {
  const QByteArray src = RandomBytes(3 * 32766 + 100, 1);
  QByteArray packed;
  PackStream(src, packed);
  ASSERT_EQ(packed.size(), 4 + 3 * (2 + 32767) + (2 + 101));
  for (int i = 0; i < 3; ++i) {
    const int at = 4 + i * (2 + 32767);
    EXPECT_EQ(static_cast<unsigned char>(packed[at]) | static_cast<unsigned char>(packed[at + 1]) << 8, 32767);
    EXPECT_EQ(static_cast<unsigned char>(packed[at + 2]), 0x80);
  }
  EXPECT_EQ(Unpacked(packed), src);
}

TEST(LzhPack, RoundTripsAndInPlaceUse) {
  for (int n : {1, 2, 3, 17, 1000, 32765, 32766, 32767, 65532, 200001}) {
    for (const QByteArray& src : {RandomBytes(n, n), TextLike(n, n)}) {
      QByteArray packed;
      PackStream(src, packed);
      ASSERT_TRUE(IsPackedData(packed));
      QByteArray same = packed;
      EXPECT_EQ(UnpackStream(same, same), n) << n;  // source and destination one array
      EXPECT_EQ(same, src) << n;
    }
  }
  // Text compresses well; anything compresses to at most one byte per block above its size.
  QByteArray packed;
  PackStream(TextLike(100000, 5), packed);
  EXPECT_LT(packed.size(), 50000);
}

TEST(LzhPack, DataWithoutTheMarkPassesThrough) {
  for (const QByteArray& plain : {QByteArray(), QByteArray("LZH"), QByteArray("LZHq\x01\x02"), QByteArray("%PDF-1.4")}) {
    QByteArray out("junk");
    EXPECT_EQ(UnpackStream(plain, out), plain.size());
    EXPECT_EQ(out, plain);
  }
}

TEST(LzhPack, OverlappingCopyRepeatsThePreviousByte) {
  // A literal 'A', then a copy of 18 bytes from distance 1.
  const QByteArray block = Bytes({0x40, 0x40, 0x00, 'A', 0x00, 0x1F});
  unsigned char out[kLzhBlockSize];
  const int n = LzhDecompressBlock(reinterpret_cast<const unsigned char*>(block.constData()), out, block.size());
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(out), n), QByteArray(19, 'A'));
}

TEST(LzhPack, DamagedValuesRaise) {
  const QByteArray good = QByteArray("LZHQ") + Bytes({8, 0, 0x40, 0x10, 0x00, 'a', 'b', 'c', 0x00, 0x36});
  struct Row {
    const char* Name;
    QByteArray Packed;
  };
  // A run of 4095, then a second run item cut after two bytes.
  const QByteArray bigRun = QByteArray("LZHQ") + Bytes({9, 0, 0x40, 0xC0, 0x00, 0x00, 0x0F, 0xEF, 'x', 0x00, 0x0F});
  const Row rows[] = {
      {"length beyond the end", QByteArray("LZHQ") + Bytes({9, 0, 0x40, 0x10, 0x00, 'a', 'b', 'c', 0x00, 0x36})},
      {"length byte cut off", QByteArray("LZHQ") + Bytes({8})},
      {"zero block length", QByteArray("LZHQ") + Bytes({0, 0})},
      {"unknown flag", QByteArray("LZHQ") + Bytes({3, 0, 0x41, 'x', 'y'})},
      {"compressed block without control word", QByteArray("LZHQ") + Bytes({2, 0, 0x40, 0x00})},
      {"copy before the first byte", QByteArray("LZHQ") + Bytes({5, 0, 0x40, 0x80, 0x00, 0x00, 0x20})},
      {"copy item cut off", QByteArray("LZHQ") + Bytes({4, 0, 0x40, 0x80, 0x00, 0x00})},
      {"run item cut off", bigRun},
      {"control word cut off",
       QByteArray("LZHQ") + Bytes({20, 0, 0x40, 0x00, 0x00}) + QByteArray(16, 'z') + Bytes({0x00})},
      {"stored block longer than a block", QByteArray("LZHQ") + Bytes({0xFF, 0xFF}) + QByteArray(0xFFFF, '\x80')},
      {"cut inside the first block", good.left(good.size() - 3)},
  };
  for (const Row& r : rows) {
    QByteArray out("kept");
    EXPECT_THROW(UnpackStream(r.Packed, out), EPackExcept) << r.Name;
    EXPECT_EQ(out, QByteArray("kept")) << r.Name;
  }
  // Runs that together overflow a block.
  QByteArray overflow = Bytes({0x40, 0xFF, 0xFF});
  for (int i = 0; i < 9; ++i) overflow += Bytes({0x00, 0x0F, 0xEF, 'r'});
  unsigned char out[kLzhBlockSize];
  EXPECT_THROW(LzhDecompressBlock(reinterpret_cast<const unsigned char*>(overflow.constData()), out, overflow.size()),
               EPackExcept);
}

TEST(LzhPack, TruncatedAndFlippedValuesNeverCrash) {
  QByteArray packed;
  PackStream(TextLike(70000, 9), packed);
  QList<int> boundaries;
  for (int at = 4; at < packed.size();) {
    at += 2 + (static_cast<unsigned char>(packed[at]) | static_cast<unsigned char>(packed[at + 1]) << 8);
    boundaries << at;
  }
  ASSERT_EQ(boundaries.size(), 3);
  int raised = 0;
  // Every cut that does not end on a block boundary is detected.
  for (int cut = 5; cut < packed.size(); cut += 97) {
    if (boundaries.contains(cut)) continue;
    QByteArray out;
    try {
      UnpackStream(packed.left(cut), out);
    } catch (const EPackExcept&) {
      ++raised;
      continue;
    }
    ADD_FAILURE() << "cut at " << cut << " went unnoticed";
  }
  EXPECT_GT(raised, 0);
  // A flipped bit either raises EPackExcept or decodes to something of sane size.
  std::mt19937 gen(3);
  for (int i = 0; i < 3000; ++i) {
    QByteArray bad = packed;
    const int at = 4 + static_cast<int>(gen() % static_cast<unsigned>(bad.size() - 4));
    bad[at] = static_cast<char>(bad[at] ^ (1 << (gen() % 8)));
    QByteArray out;
    try {
      UnpackStream(bad, out);
    } catch (const EPackExcept&) {
    }
  }
}

TEST(LzhPack, DevicesAreReadFromTheStartAndEmptiedFirst) {
  const QByteArray src = TextLike(50000, 2);
  QBuffer in;
  in.setData(src);
  in.open(QIODevice::ReadWrite);
  in.seek(123);
  QBuffer out;
  out.setData(QByteArray(200000, 'x'));
  out.open(QIODevice::ReadWrite);
  const int size = PackStream(in, out);
  EXPECT_EQ(out.data().size(), size);
  QByteArray direct;
  PackStream(src, direct);
  EXPECT_EQ(out.data(), direct);
  // Unpacking one device into itself.
  EXPECT_EQ(UnpackStream(out, out), src.size());
  EXPECT_EQ(out.data(), src);
}

}  // namespace
