#pragma once
#include "AmbError.h"
#include <QtCore/QByteArray>
#include <QtCore/QString>

class QIODevice;

// Packed blob values: "LZHQ", then blocks of at most 32766 source bytes, each compressed with
// LZRW1/KH and written after its length (16 bits, little-endian). Values without the mark are
// taken as unpacked, so packed and plain values can share a column. The bytes must stay those
// that older installations write and read.

// Failures of packing and unpacking, a corrupt packed value included.
class EPackExcept : public EAmbError {
public:
  using EAmbError::EAmbError;
};

inline constexpr int kLzhBlockSize = 32766;
// Room a compressed block may need beyond its source size before the compressor gives up and
// stores the block as it is.
inline constexpr int kLzhBlockSlack = 8;

// Compresses Count (at most kLzhBlockSize) bytes of Src into Dst, which holds at least
// Count + kLzhBlockSlack bytes; answers the size of the block written.
int LzhCompressBlock(const unsigned char* Src, unsigned char* Dst, int Count);
// Decompresses one block of Length bytes into Dst of DstCapacity bytes; answers the output
// size. A block that is not a well-formed one, or would overrun Dst, raises EPackExcept.
int LzhDecompressBlock(const unsigned char* Src, unsigned char* Dst, int Length, int DstCapacity = kLzhBlockSize);

// Whether Data begins with the mark.
bool IsPackedData(const QByteArray& Data);

// Packs the whole of Source into Dest (emptied first); answers the packed size, mark included.
int PackStream(const QByteArray& Source, QByteArray& Dest);
// Unpacks Source into Dest when it begins with the mark, else copies it; answers the unpacked
// size. Source and Dest may be the same array; on a corrupt value Dest is left as it was.
int UnpackStream(const QByteArray& Source, QByteArray& Dest);

// The same over devices: Source is read from position 0; Dest is emptied first (a buffer or a
// file is truncated) and left positioned after the result. Source and Dest may be one device.
int PackStream(QIODevice& Source, QIODevice& Dest);
int UnpackStream(QIODevice& Source, QIODevice& Dest);
