// Metafiles the suite draws by itself, and those it leaves to the office program.
#include "Metafiles.h"
#include "MetafilePicture.h"
#include "MetafilePlayer.h"
#include "OfficeConvert.h"
#include "OfficeSession.h"

#include <QtCore/QDataStream>
#include <QtGui/QColor>
#include <gtest/gtest.h>

namespace {

using amb::test::TestEmf;
using amb::test::TestWmf;

// Little-endian words of one record.
QByteArray Words(std::initializer_list<qint32> Values) {
  QByteArray data;
  QDataStream out(&data, QIODevice::WriteOnly);
  out.setByteOrder(QDataStream::LittleEndian);
  for (qint32 v : Values) out << v;
  return data;
}

// A stretched 2 × 2 green bitmap over the picture's left quarter: what a scanned seal holds.
QByteArray GreenBitmapRecord(qint32 Width, qint32 Height) {
  const QByteArray info = Words({40, 2, 2, 0x00200001, 0, 16, 0, 0, 0, 0});  // 32 bits a pixel
  const QByteArray bits = Words({0x0000FF00, 0x0000FF00, 0x0000FF00, 0x0000FF00});
  return Words({81, 80 + 40 + 16, 0, 0, Width / 4, Height, 0, 0, 0, 0, 2, 2, 80, 40, 120, 16, 0, 0x00CC0020,
                Width / 4, Height}) +
         info + bits;
}

QColor At(const QImage& I, int X, int Y) { return QColor(I.pixel(X, Y)); }

TEST(MetafilePlayer, ShapesLinesAndBitmapsAreDrawnAtTheirOwnSize) {
  const QImage emf = PlayMetafile(TestEmf(320, 240));
  ASSERT_FALSE(emf.isNull());
  EXPECT_EQ(emf.size(), QSize(320, 240));
  EXPECT_EQ(At(emf, 160, 120), QColor(Qt::red));   // the rectangle
  EXPECT_EQ(At(emf, 5, 5), QColor(Qt::white));     // outside it
  EXPECT_EQ(At(emf, 56, 42), QColor(Qt::blue));    // the circle's middle
  EXPECT_EQ(At(emf, 160, 180), QColor(Qt::black));  // the line below the middle

  // A placeable metafile at its units an inch: twice the units, the same picture.
  for (const auto& [wmf, name] : {std::pair{TestWmf(400, 300, 96), "96 units"}, {TestWmf(800, 600, 192), "192 units"}}) {
    const QImage image = PlayMetafile(wmf);
    ASSERT_FALSE(image.isNull()) << name;
    EXPECT_EQ(image.size(), QSize(400, 300)) << name;
    EXPECT_EQ(At(image, 200, 150), QColor(Qt::red)) << name;
    EXPECT_EQ(At(image, 3, 3), QColor(Qt::white)) << name;
  }

  const QImage seal = PlayMetafile(TestEmf(320, 240, GreenBitmapRecord(320, 240)));
  ASSERT_FALSE(seal.isNull());
  EXPECT_EQ(At(seal, 40, 120), QColor(Qt::green));
  EXPECT_EQ(At(seal, 160, 120), QColor(Qt::red));
}

// A record the suite does not draw (here text) leaves the whole picture to the office program;
// without one the clerk reads why. A cut file and bytes of no metafile are no picture.
TEST(MetafilePlayer, WhatItCannotDrawGoesToTheOfficeProgram) {
  const QByteArray text = TestEmf(320, 240, amb::test::EmfTextRecord());
  EXPECT_TRUE(PlayMetafile(text).isNull());
  EXPECT_TRUE(PlayMetafile(TestEmf(320, 240).left(120)).isNull());
  EXPECT_TRUE(PlayMetafile(QByteArray(200, 'x')).isNull());
  EXPECT_TRUE(PlayMetafile(Words({1, 88})).isNull());

  OfficeSetup::FindProgramHook = [] { return QString(); };
  EXPECT_EQ(At(PictureFromBytes(TestEmf(320, 240)), 160, 120), QColor(Qt::red));  // no office program asked
  try {
    PictureFromBytes(text);
    ADD_FAILURE() << "a metafile only the office program draws passed without it";
  } catch (const EOfficeMissing& e) {
    EXPECT_EQ(e.Message(), OfficeMissingText(QStringLiteral("показ метафайла (EMF, WMF)")));
  }
  OfficeSetup::FindProgramHook = nullptr;
}

}  // namespace
