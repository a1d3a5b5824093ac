// The export container: its head, the CRC against zlib's, and the LZHUF stream read back by the
// "-lh1-" decoder of liblhasa, which is the same coding; then a frozen digest of the bytes.
#include "LhcDecode.h"
#include "LhcPack.h"

#include <QtCore/QBuffer>
#include <QtCore/QByteArray>
#include <QtCore/QCryptographicHash>
#include <QtCore/QRandomGenerator>
#include <gtest/gtest.h>
#include <zlib.h>

namespace {

QByteArray Pack(const QByteArray& Source, const QByteArray& Before = QByteArray(), bool Reset = true) {
  QByteArray src = Source, dst = Before;
  QBuffer in(&src), out(&dst);
  in.open(QIODevice::ReadOnly);
  out.open(QIODevice::ReadWrite);
  out.seek(out.size());
  PackToLhc(in, out, Reset);
  out.close();
  return dst;
}

QByteArray Mixed(int Size, quint32 Seed) {
  QRandomGenerator rnd(Seed);
  QByteArray b;
  // Words from a small vocabulary, so that matches of every length and distance occur.
  const char* words[] = {"объект ", "договор ", "0x00000000001A2B3C", ",'O''Brien'", "\r\n", "сработка ", "\x01\x02\xFF"};
  while (b.size() < Size) b.append(words[rnd.bounded(7)]);
  b.truncate(Size);
  for (int i = 0; i < Size / 50; ++i) b[int(rnd.bounded(Size))] = char(rnd.bounded(256));
  return b;
}

// Rows as an export's body holds them: runs that repeat whole look-aheads.
QByteArray Rows(int Count) {
  QByteArray b;
  for (int i = 0; i < Count; ++i)
    b += QStringLiteral("0x%1,%2,0,1,'ул. Ленина, д. %3','Сработка %4','03/01/2025 10:%5:00.000',NULL,16,1.5\r\n")
             .arg(4096 + i, 16, 16, QLatin1Char('0'))
             .arg(i)
             .arg(i % 300)
             .arg(i % 97)
             .arg(i % 60, 2, 10, QLatin1Char('0'))
             .toUtf8();
  return b;
}

TEST(LhcPackTest, CrcIsZlibs) {
  TCRC32 crc;
  EXPECT_EQ(crc.Calc("123456789", 9), 0xCBF43926u);
  const QByteArray data = Mixed(30000, 7);
  EXPECT_EQ(crc.Calc(data.constData(), data.size()),
            quint32(crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size()))));
  // The stream's CRC is read in chunks and the position stays.
  QByteArray copy = data;
  QBuffer b(&copy);
  b.open(QIODevice::ReadOnly);
  b.seek(123);
  EXPECT_EQ(crc.CalcStream(b), crc.Calc(data.constData(), data.size()));
  EXPECT_EQ(b.pos(), 123);
}

TEST(LhcPackTest, HeadAndStreamDecodeToTheSource) {
  const struct {
    const char* Name;
    QByteArray Source;
  } cases[] = {
      {"empty", QByteArray()},
      {"one byte", QByteArray("A")},
      {"sixty bytes", Mixed(60, 1)},
      {"ten thousand equal bytes", QByteArray(10000, 'z')},
      {"mixed past the ring", Mixed(20000, 2)},
      {"blanks like the ring's fill", QByteArray(5000, ' ')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const QByteArray packed = Pack(c.Source);
    ASSERT_GE(packed.size(), 12);
    EXPECT_EQ(packed.left(4), QByteArray("@LHC"));
    EXPECT_EQ(Le32(packed, 4), quint32(c.Source.size()));
    EXPECT_EQ(Le32(packed, 8), quint32(crc32(0, reinterpret_cast<const Bytef*>(c.Source.constData()), uInt(c.Source.size()))));
    if (c.Source.isEmpty()) {
      EXPECT_EQ(packed.size(), 12);
      continue;
    }
    EXPECT_EQ(DecodeLhc(packed, size_t(c.Source.size())), c.Source);
  }
  // Long runs code as matches: far smaller than the source.
  EXPECT_LT(Pack(QByteArray(10000, 'z')).size(), 400);
}

TEST(LhcPackTest, AppendsAfterWhatTheDestinationHolds) {
  const QByteArray header("BegHeader\x05hello", 15);
  const QByteArray packed = Pack(QByteArray("data"), header, false);
  EXPECT_EQ(packed.left(15), header);
  EXPECT_EQ(packed.mid(15, 4), QByteArray("@LHC"));
  EXPECT_EQ(DecodeLhc(packed.mid(15), 4), QByteArray("data"));
  // Reset writes from the start.
  EXPECT_EQ(Pack(QByteArray("data"), header, true).left(4), QByteArray("@LHC"));
}

// The bytes are the office's contract: a change of the coder shows here first.
TEST(LhcPackTest, FrozenBytes) {
  const struct {
    QByteArray Source;
    int Size;
    const char* Md5;
  } cases[] = {
      {QByteArray("A"), 14, "b4b3e77c63d4555753a4292adad7d2c7"},
      {Mixed(20000, 2), 2871, "706e97759e19cf6b620d45113b6b8c02"},
      {Rows(4000), 55258, "a3af0d21e498b0b771b9fe620eb811a9"},
      {QByteArray("объект 1, договор 2; ").repeated(2000), 1503, "8417cc31ee5d742b3db3f2c7c36f2113"},
  };
  for (const auto& c : cases) {
    const QByteArray packed = Pack(c.Source);
    const QByteArray md5 = QCryptographicHash::hash(packed, QCryptographicHash::Md5).toHex();
    EXPECT_EQ(packed.size(), c.Size);
    EXPECT_EQ(md5, QByteArray(c.Md5));
  }
}

// The source handed over in pieces while it is made: the same bytes as the whole source packed
// at once, after what the destination holds.
TEST(LhcPackTest, PiecesPackAsTheWholeSource) {
  const QByteArray header("BegHeader\x05hello", 15);
  const struct {
    const char* Name;
    QByteArray Source;
    int Piece;
  } cases[] = {
      {"empty", QByteArray(), 1},
      {"byte by byte", Mixed(3000, 3), 1},
      {"pieces across the coder's reads", Rows(2000), 7919},
      {"one piece", Rows(4000), 1 << 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    QByteArray dst = header;
    QBuffer out(&dst);
    out.open(QIODevice::ReadWrite);
    out.seek(out.size());
    TLhcStreamPacker packer(out);
    for (qsizetype at = 0; at < c.Source.size(); at += c.Piece) packer.Put(c.Source.mid(at, c.Piece));
    packer.Finish();
    EXPECT_EQ(out.pos(), dst.size());
    out.close();
    EXPECT_EQ(dst, Pack(c.Source, header, false));
  }
}

// A destination that takes so many bytes and then fails, as a full disk does.
class TFullDevice : public QIODevice {
public:
  explicit TFullDevice(qint64 Room) : FRoom(Room) { open(QIODevice::WriteOnly); }

protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char*, qint64 Size) override {
    if (FRoom < Size) {
      setErrorString(QString::fromUtf8("Диск переполнен"));
      return -1;
    }
    FRoom -= Size;
    return Size;
  }

private:
  qint64 FRoom;
};

// The coder's failure reaches the one who hands over the pieces or finishes; a coding given up
// midway stops its thread.
TEST(LhcPackTest, StreamFailureAndAbandon) {
  const QByteArray rows = Rows(4000);
  {
    TFullDevice full(1000);
    TLhcStreamPacker packer(full);
    try {
      for (int i = 0; i < 50; ++i) packer.Put(rows);
      packer.Finish();
      ADD_FAILURE() << "no error";
    } catch (const EAmbError& x) {
      EXPECT_EQ(x.Message(), QString::fromUtf8("Диск переполнен"));
    }
  }
  QByteArray dst;
  QBuffer out(&dst);
  out.open(QIODevice::WriteOnly);
  {
    TLhcStreamPacker packer(out);
    packer.Put(rows);
  }
  EXPECT_TRUE(dst.startsWith("@LHC"));
}

}  // namespace
