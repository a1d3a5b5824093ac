#pragma once
// Windows metafiles the suite draws by itself: shapes, lines and device-independent bitmaps,
// which is what drawn schemes and scanned seals hold.
#include <QtCore/QByteArray>
#include <QtGui/QImage>

// The enhanced (.emf) or placeable (.wmf) metafile Bytes at its own size (a placeable one at
// 96 dpi), white where nothing is drawn. A null image when a record is one the suite does not
// draw (text, paths, arcs, ...): half a picture is never shown for the whole.
QImage PlayMetafile(const QByteArray& Bytes);
