#pragma once
// Small Windows metafiles for tests of the pictures the office program draws.
#include <QtCore/QByteArray>

namespace amb::test {

// A placeable metafile of Width × Height units at Inch units an inch: a red rectangle with a
// black border, inset by a twentieth.
QByteArray TestWmf(qint16 Width, qint16 Height, qint16 Inch);
// An enhanced metafile Width × Height pixels at 96 dpi with the same rectangle, a blue circle in
// its corner and a line below its middle, then the records Extra (whole records, little-endian).
QByteArray TestEmf(qint32 Width, qint32 Height, const QByteArray& Extra = QByteArray());
// An empty text record of an enhanced metafile: one the suite leaves to the office program.
QByteArray EmfTextRecord();

}  // namespace amb::test
