#pragma once
#include "AmbError.h"

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

class QIODevice;

// The failures of the compressor's own tables; stream errors pass through as they are.
class ElzhException : public EAmbError {
public:
  using EAmbError::EAmbError;
};

// CRC-32 of IEEE 802.3 (as zlib and PKZIP compute it).
class TCRC32 {
public:
  TCRC32();
  std::uint32_t Update(std::uint32_t Crc, const char* Data, qint64 Size) const;
  std::uint32_t Calc(const char* Data, qint64 Size) const { return Update(0, Data, Size); }
  // The CRC of the whole stream, read in chunks of 10240 bytes; the position is kept.
  std::uint32_t CalcStream(QIODevice& Stream) const;

private:
  std::array<std::uint32_t, 256> FTable;
};

// The LZHUF compressor: LZSS over a 4096-byte ring with a binary-tree dictionary, matches of 3
// to 60 bytes and adaptive Huffman codes for literals and lengths. The output is bit for bit
// that of the published encoder, so the main office's reader takes it.
class TLZH {
public:
  using TReadBytes = std::function<void(char* Buffer, int Wanted, int& Got)>;
  using TWriteBytes = std::function<void(const char* Buffer, int Count, int& Written)>;

  TLZH();
  ~TLZH();
  // Compresses everything ReadBytes delivers (Got 0 ends the source); the bytes coded.
  std::int64_t Encode(std::int64_t& BytesRead, const TReadBytes& ReadBytes, const TWriteBytes& WriteBytes);

private:
  struct TState;
  std::unique_ptr<TState> S;
};

// Writes the container "@LHC", the source size, its CRC-32 and the compressed source into
// Destination, at its start when ResetDestination, else where it stands.
void PackToLhc(QIODevice& Source, QIODevice& Destination, bool ResetDestination);

// The same container for a source handed over in pieces while it is still being made: the
// coder runs on a thread of its own, so that making the rest of the source overlaps its
// coding. The size and CRC, known only at the end, are written into the head by Finish.
class TLhcStreamPacker {
public:
  // The container starts where Destination stands; Destination is the coder's until Finish.
  explicit TLhcStreamPacker(QIODevice& Destination);
  // An unfinished coding is abandoned: the thread stops, and what it wrote is the caller's to
  // discard.
  ~TLhcStreamPacker();
  TLhcStreamPacker(const TLhcStreamPacker&) = delete;
  TLhcStreamPacker& operator=(const TLhcStreamPacker&) = delete;

  // The source's next piece; throws what stopped the coder.
  void Put(QByteArray Piece);
  // Codes the rest and writes the head; throws what stopped the coder.
  void Finish();

private:
  struct TShared;
  QIODevice& FDestination;
  qint64 FHeadAt;
  std::unique_ptr<TShared> F;
  std::thread FCoder;
};
