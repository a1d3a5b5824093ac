/*
 * Builds small WMF and EMF pictures byte by byte. Each builder writes the drawing records first
 * and the header afterwards, because the header states the size of the whole, and returns the two
 * joined.
 */
#include "Metafiles.h"

#include <QtCore/QDataStream>

#include <initializer_list>

namespace {

// Little-endian words of a metafile.
struct TWords {
  QByteArray Data;
  // The stream writes into Data, so Data has to be declared before it.
  QDataStream Out{&Data, QIODevice::WriteOnly};
  TWords() { Out.setByteOrder(QDataStream::LittleEndian); }
  TWords& operator<<(qint16 V) { Out << V; return *this; }
  TWords& I(qint32 V) { Out << V; return *this; }
};

}  // namespace

namespace amb::test {

QByteArray TestWmf(qint16 Width, qint16 Height, qint16 Inch) {
  TWords body;
  const auto rec = [&](qint16 Fn, std::initializer_list<qint16> Params) {
    // A record's size is in 16-bit words and counts itself (two) and the function (one): two
    // parameters make 5.
    body.I(3 + qint32(Params.size())) << Fn;
    for (qint16 p : Params) body << p;
  };
  rec(0x020B, {0, 0});                  // window origin (y, x)
  rec(0x020C, {Height, Width});         // window extent
  body.I(7) << qint16(0x02FC) << qint16(0);  // solid brush
  body.I(0x000000FF) << qint16(0);           // red
  rec(0x012D, {0});                     // select it
  // The corners go in as bottom, right, top, left. For 200 × 100 units they are 95, 190, 5, 10.
  rec(0x041B, {qint16(Height - Height / 20), qint16(Width - Width / 20), qint16(Height / 20), qint16(Width / 20)});
  rec(0x0000, {});                      // end
  TWords head;
  head.I(qint32(0x9AC6CDD7)) << qint16(0) << qint16(0) << qint16(0) << Width << Height << Inch;
  head.I(0);
  quint16 sum = 0;
  QDataStream in(head.Data);
  in.setByteOrder(QDataStream::LittleEndian);
  // The checksum is the XOR of the ten words written so far, so it has to follow them directly.
  for (int i = 0; i < 10; ++i) {
    quint16 w;
    in >> w;
    sum ^= w;
  }
  head << qint16(sum);
  head << qint16(1) << qint16(9) << qint16(0x0300);
  // The size in words covers this 18-byte header and the records, not the placeable header before
  // it: (18 + 62) / 2 = 40.
  head.I((18 + qint32(body.Data.size())) / 2) << qint16(1);
  head.I(7) << qint16(0);
  return head.Data + body.Data;
}

QByteArray TestEmf(qint32 Width, qint32 Height, const QByteArray& Extra) {
  TWords r;
  r.I(39).I(24).I(1).I(0).I(0x000000FF).I(0);  // brush 1: solid red
  r.I(37).I(12).I(1);                          // select it
  r.I(43).I(24).I(Width / 20).I(Height / 20).I(Width - Width / 20).I(Height - Height / 20);
  r.I(39).I(24).I(2).I(0).I(0x00FF0000).I(0);  // brush 2: solid blue
  r.I(37).I(12).I(2);
  r.I(42).I(24).I(Width / 10).I(Height / 10).I(Width / 4).I(Height / 4);  // a sensor in a corner
  r.I(27).I(16).I(Width / 20).I(Height * 3 / 4);                          // a wall below the middle
  r.I(54).I(16).I(Width - Width / 20).I(Height * 3 / 4);
  // Raw writing adds no length prefix, which would break the chain of records.
  r.Out.writeRawData(Extra.constData(), int(Extra.size()));
  r.I(14).I(20).I(0).I(16).I(20);  // end
  TWords h;
  const qint32 total = 88 + qint32(r.Data.size());
  h.I(1).I(88).I(0).I(0).I(Width - 1).I(Height - 1);
  // The frame is in hundredths of a millimetre: 96 pixels give 2540, one inch.
  h.I(0).I(0).I(Width * 2540 / 96).I(Height * 2540 / 96);
  h.I(0x464D4520).I(0x10000).I(total).I(10) << qint16(3) << qint16(0);
  h.I(0).I(0).I(0).I(1024).I(768).I(271).I(203);
  return h.Data + r.Data;
}

QByteArray EmfTextRecord() {
  TWords r;
  r.I(84).I(12).I(0);
  return r.Data;
}

}  // namespace amb::test
