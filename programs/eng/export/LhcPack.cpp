/*
 * Packs a byte source into a container: a 12-byte head with the source size and CRC-32, then an
 * LZHUF bit stream. TLZH::Encode slides a ring over the source, finds matches through binary
 * search trees, and passes literals, lengths and distances through Huffman coding to a buffered
 * writer. PackToLhc reads its source twice, first for the CRC and then for coding, so the head is
 * complete when written. TLhcStreamPacker sees its source once: it writes a zero head, codes
 * queued pieces on a second thread, and Finish joins that thread before patching the head. The
 * queue and its flags are shared under one mutex with one condition variable.
 */
#include "LhcPack.h"

#include <QtCore/QIODevice>

#include <algorithm>
#include <atomic>
#include <bit>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <new>
#include <vector>

namespace {

constexpr int N = 4096;              // ring
constexpr int F = 60;                // look-ahead
constexpr int THRESHOLD = 2;
constexpr int NIL = N;
// Symbols 0..255 are literals and 256..313 are match lengths: a length L is coded as 253 + L, so 3
// gives 256 and 60 gives 313.
constexpr int N_CHAR = 256 - THRESHOLD + F;  // 314 symbols
constexpr int T = N_CHAR * 2 - 1;            // 627 nodes
constexpr int R = T - 1;                     // root
constexpr unsigned MAX_FREQ = 0x8000;

// The fixed codes of a position's upper six bits: lengths 3..8, codes canonical in order.
struct TPosTables {
  std::uint8_t Len[64];
  std::uint8_t Code[64];
  TPosTables() {
    // The counts add up to 64, one code for each value of the upper six bits. Smaller values,
    // meaning nearer matches, get the shorter codes.
    static const int counts[] = {0, 0, 0, 1, 3, 8, 12, 24, 16};
    int u = 0;
    unsigned code = 0;
    for (int len = 3; len <= 8; ++len)
      for (int k = 0; k < counts[len]; ++k, ++u) {
        Len[u] = std::uint8_t(len);
        Code[u] = std::uint8_t(code);
        // Codes are kept left-aligned in a byte, so the step depends on the length. The 3-bit code
        // is 0x00, the 4-bit ones are 0x20, 0x30 and 0x40, and the 5-bit ones start at 0x50.
        code += 1u << (8 - len);
      }
  }
};

const TPosTables& PosTables() {
  static const TPosTables t;
  return t;
}

}  // namespace

// ---- CRC-32 ----

TCRC32::TCRC32() {
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    FTable[n] = c;
  }
}

// The inversion on entry undoes the one on exit, so a result can be passed back in as Crc to
// continue over the next block, starting from 0. Both CalcStream and the threaded coder rely on
// this.
std::uint32_t TCRC32::Update(std::uint32_t Crc, const char* Data, qint64 Size) const {
  std::uint32_t c = Crc ^ 0xFFFFFFFFu;
  for (qint64 i = 0; i < Size; ++i) c = FTable[(c ^ std::uint8_t(Data[i])) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::uint32_t TCRC32::CalcStream(QIODevice& Stream) const {
  const qint64 kept = Stream.pos();
  if (!Stream.seek(0)) throw EAmbError(Stream.errorString());
  std::vector<char> buffer(10240);
  std::uint32_t crc = 0;
  qint64 left = Stream.size();
  while (left > 0) {
    const qint64 got = Stream.read(buffer.data(), std::min<qint64>(left, qint64(buffer.size())));
    if (got <= 0) throw EAmbError(Stream.errorString());
    crc = Update(crc, buffer.data(), got);
    left -= got;
  }
  Stream.seek(kept);
  return crc;
}

// ---- LZHUF ----

struct TLZH::TState {
  // Sizes as the published encoder has them; 16-bit cells where its arithmetic is 16-bit.
  std::uint8_t text_buf[N + F - 1];
  // rson has 256 extra cells, N + 1 to N + 256, which are the tree roots, one per first byte.
  // Index N is NIL, and its cells in lson and dad exist so that links can be written through NIL
  // without a test.
  std::int16_t lson[N + 1], rson[N + 257], dad[N + 1];
  // How far each string agrees with its parent's in the tree (a root's children: unused).
  std::uint8_t plcp[N + 1];
  int match_position = 0, match_length = 0;
  std::uint16_t freq[T + 1];
  // prnt is indexed by node below T and by symbol + T above it. Likewise a son value of T or more
  // marks a leaf for symbol son - T, while a smaller one names the first of two adjacent children.
  std::int16_t prnt[T + N_CHAR];
  std::int16_t son[T];
  std::uint16_t putbuf = 0;
  std::uint8_t putlen = 0;
  std::int64_t codesize = 0;
  TWriteBytes Write;
  std::vector<char> Out;

  void Put(std::uint8_t Byte) {
    Out.push_back(char(Byte));
    ++codesize;
    if (Out.size() >= 8192) Flush();
  }
  void Flush() {
    if (Out.empty()) return;
    int written = 0;
    Write(Out.data(), int(Out.size()), written);
    if (written != int(Out.size())) throw EAmbError(QStringLiteral("LZH : write error"));
    Out.clear();
  }

  void InitTree() {
    // Only the roots and dad need resetting: dad equal to NIL means that a position is not in a
    // tree, and InsertNode sets both child links itself.
    for (int i = N + 1; i <= N + 256; ++i) rson[i] = NIL;
    for (int i = 0; i < N; ++i) dad[i] = NIL;
  }

  // How far A and B agree from their second byte on (at most F), and the sign of the first
  // difference: eight bytes a step, as the tree's walk spends most of the coding time here.
  static int CommonTail(const std::uint8_t* A, const std::uint8_t* B, int& Cmp, int From = 1) {
    int i = From;
    if constexpr (std::endian::native == std::endian::little) {
      for (; i + 8 <= F; i += 8) {
        std::uint64_t a, b;
        std::memcpy(&a, A + i, 8);
        std::memcpy(&b, B + i, 8);
        if (a != b) {
          i += std::countr_zero(a ^ b) >> 3;
          Cmp = int(A[i]) - int(B[i]);
          return i;
        }
      }
    }
    for (; i < F; ++i)
      if ((Cmp = int(A[i]) - int(B[i])) != 0) return i;
    Cmp = 0;
    return i;
  }

  // The walk needs, at each node, how far the key agrees with it and on which side it lies.
  // Knowing that for the parent (i) and how far the node agrees with its parent (b) gives both
  // unless b equals i: a node that parts from its parent before the key does lies beyond the
  // key, one that parts later lies on the key's side, and only a tie is compared, from i on.
  void InsertNode(int r) {
    // A root has only a right child, so the walk starts as if the key were greater. DeleteNode
    // depends on this too, since lson has no cells for roots.
    int cmp = 1;
    const std::uint8_t* key = &text_buf[r];
    int p = N + 1 + key[0];
    rson[r] = lson[r] = NIL;
    match_length = 0;
    int i = 0;
    for (;;) {
      if (cmp >= 0) {
        if (rson[p] != NIL) {
          p = rson[p];
        } else {
          rson[p] = std::int16_t(r);
          dad[r] = std::int16_t(p);
          plcp[r] = std::uint8_t(i);
          return;
        }
      } else {
        if (lson[p] != NIL) {
          p = lson[p];
        } else {
          lson[p] = std::int16_t(r);
          dad[r] = std::int16_t(p);
          plcp[r] = std::uint8_t(i);
          return;
        }
      }
      if (i == 0) {
        i = CommonTail(key, &text_buf[p], cmp);
      } else {
        const int b = plcp[p];
        if (b < i) {
          cmp = -cmp;
          i = b;
        } else if (b == i) {
          i = CommonTail(key, &text_buf[p], cmp, i);
        }
      }
      if (i > THRESHOLD) {
        if (i > match_length) {
          // The position is the distance back minus one, taken round the ring: r = 10 and p = 4090
          // give 16 - 1 = 15.
          match_position = ((r - p) & (N - 1)) - 1;
          if ((match_length = i) >= F) break;
        }
        if (i == match_length) {
          // Among equally long matches the nearest wins, because a smaller position never has a
          // longer code.
          const unsigned c = unsigned(((r - p) & (N - 1)) - 1);
          if (c < unsigned(match_position)) match_position = int(c);
        }
      }
    }
    // A full match: r takes p's place in the tree (and agrees with p's parent and children as p did).
    plcp[r] = plcp[p];
    dad[r] = dad[p];
    lson[r] = lson[p];
    rson[r] = rson[p];
    dad[lson[p]] = std::int16_t(r);
    dad[rson[p]] = std::int16_t(r);
    if (rson[dad[p]] == p)
      rson[dad[p]] = std::int16_t(r);
    else
      lson[dad[p]] = std::int16_t(r);
    // The older of two equal strings leaves the tree here, so a later DeleteNode for its position
    // finds NIL and returns at once.
    dad[p] = NIL;
  }

  // A string that got a new parent: how far the two agree.
  void Reparented(int x) {
    if (x == NIL || dad[x] >= N) return;
    int cmp;
    plcp[x] = std::uint8_t(CommonTail(&text_buf[x], &text_buf[dad[x]], cmp));
  }

  // Takes position p out of its tree. With two children, its place goes to the greatest string of
  // the left subtree, which keeps the order. Each string whose parent changed then has its plcp
  // measured again, because InsertNode trusts that value instead of comparing bytes. The caller
  // must do this before overwriting the byte at p, while the string is still intact.
  void DeleteNode(int p) {
    int q;
    if (dad[p] == NIL) return;
    int moved = NIL, left = NIL;
    if (rson[p] == NIL) {
      q = lson[p];
    } else if (lson[p] == NIL) {
      q = rson[p];
    } else {
      q = lson[p];
      if (rson[q] != NIL) {
        do {
          q = rson[q];
        } while (rson[q] != NIL);
        moved = lson[q];
        left = lson[p];
        rson[dad[q]] = lson[q];
        dad[lson[q]] = dad[q];
        lson[q] = lson[p];
        dad[lson[p]] = std::int16_t(q);
      }
      rson[q] = rson[p];
      dad[rson[p]] = std::int16_t(q);
      Reparented(rson[p]);
    }
    dad[q] = dad[p];
    if (rson[dad[p]] == p)
      rson[dad[p]] = std::int16_t(q);
    else
      lson[dad[p]] = std::int16_t(q);
    dad[p] = NIL;
    Reparented(q);
    Reparented(moved);
    Reparented(left);
  }

  // Builds the starting tree with each symbol at frequency 1. Nodes lie in nondecreasing order of
  // frequency and siblings are adjacent, with the root last at 626 and a frequency of 314. Update
  // and Reconst preserve this order.
  void StartHuff() {
    for (int i = 0; i < N_CHAR; ++i) {
      freq[i] = 1;
      son[i] = std::int16_t(i + T);
      prnt[i + T] = std::int16_t(i);
    }
    int i = 0, j = N_CHAR;
    while (j <= R) {
      freq[j] = std::uint16_t(freq[i] + freq[i + 1]);
      son[j] = std::int16_t(i);
      prnt[i] = prnt[i + 1] = std::int16_t(j);
      i += 2;
      ++j;
    }
    // A sentinel above any real frequency, which stops the scan in Update at the end of the array.
    // The zero parent of the root ends that method's climb.
    freq[T] = 0xFFFF;
    prnt[R] = 0;
  }

  // Halves the frequencies and builds the tree again from its leaves.
  void Reconst() {
    int j = 0;
    for (int i = 0; i < T; ++i)
      if (son[i] >= T) {
        // Rounding up keeps a frequency of 1 at 1, so no symbol drops to zero; 5 becomes 3.
        freq[j] = std::uint16_t((freq[i] + 1) / 2);
        son[j] = son[i];
        ++j;
      }
    for (int i = 0, jj = N_CHAR; jj < T; i += 2, ++jj) {
      int k = i + 1;
      const std::uint16_t f = freq[jj] = std::uint16_t(freq[i] + freq[k]);
      // Finds the slot that keeps the frequencies sorted. The scan ends by node i + 1 at the
      // latest, since a sum is not less than either of its parts.
      for (k = jj - 1; f < freq[k]; --k) {
      }
      ++k;
      const size_t l = size_t(jj - k);
      std::memmove(&freq[k + 1], &freq[k], l * sizeof(freq[0]));
      freq[k] = f;
      std::memmove(&son[k + 1], &son[k], l * sizeof(son[0]));
      son[k] = std::int16_t(i);
    }
    for (int i = 0; i < T; ++i) {
      const int k = son[i];
      if (k >= T)
        prnt[k] = std::int16_t(i);
      else
        prnt[k] = prnt[k + 1] = std::int16_t(i);
    }
  }

  // Counts one more use of symbol c, from its leaf up to the root. It must run after the symbol's
  // code is written, as a decoder can only adjust its tree once it knows the symbol.
  void Update(int c) {
    if (freq[R] == MAX_FREQ) Reconst();
    c = prnt[c + T];
    do {
      const int k = ++freq[c];
      int l = c + 1;
      if (k > freq[l]) {
        // A node that outgrows its right neighbour changes places with the last node of the lower
        // frequency. With 3, 3, 3, 5 and the first raised to 4, it swaps with the third, giving 3,
        // 3, 4, 5. Subtrees move along through son and prnt, and the climb goes on from the new
        // place.
        while (k > freq[++l]) {
        }
        --l;
        freq[c] = freq[l];
        freq[l] = std::uint16_t(k);
        const int i = son[c];
        prnt[i] = std::int16_t(l);
        if (i < T) prnt[i + 1] = std::int16_t(l);
        const int j = son[l];
        son[l] = std::int16_t(i);
        prnt[j] = std::int16_t(c);
        if (j < T) prnt[j + 1] = std::int16_t(c);
        son[c] = std::int16_t(j);
        c = l;
      }
    } while ((c = prnt[c]) != 0);
  }

  // L bits of C, taken from its top, placed below the bits held.
  void Putcode(int l, std::uint16_t c) {
    // Fewer than 8 bits are held on entry, and the bits of c below its top l must be zero because
    // they are ORed in. With 5 bits held and l = 6, one byte goes out and 3 bits remain at the top
    // of putbuf.
    putbuf = std::uint16_t(putbuf | (c >> putlen));
    if ((putlen = std::uint8_t(putlen + l)) >= 8) {
      Put(std::uint8_t(putbuf >> 8));
      if ((putlen = std::uint8_t(putlen - 8)) >= 8) {
        Put(std::uint8_t(putbuf & 0xFF));
        putlen = std::uint8_t(putlen - 8);
        putbuf = std::uint16_t(c << (l - putlen));
      } else {
        putbuf = std::uint16_t(putbuf << 8);
      }
    }
  }

  void EncodeChar(unsigned c) {
    std::uint16_t i = 0;
    int j = 0;
    int k = prnt[c + T];
    do {
      // The climb meets the bits in reverse, leaf first. Shifting right each time leaves the bit
      // nearest the root on top, where Putcode takes it first. An odd node number gives a 1.
      i = std::uint16_t(i >> 1);
      if (k & 1) i = std::uint16_t(i + 0x8000);
      ++j;
    } while ((k = prnt[k]) != R);
    Putcode(j, i);
    Update(int(c));
  }

  void EncodePosition(unsigned c) {
    // Position 15 has upper bits 0, so it takes 3 + 6 = 9 bits; position 4095 has upper bits 63
    // and takes 8 + 6 = 14.
    const unsigned u = c >> 6;
    Putcode(PosTables().Len[u], std::uint16_t(unsigned(PosTables().Code[u]) << 8));
    Putcode(6, std::uint16_t((c & 0x3F) << 10));
  }

  void EncodeEnd() {
    // The last byte is padded with zero bits. The stream has no end mark, so a reader needs the
    // size from the head.
    if (putlen) Put(std::uint8_t(putbuf >> 8));
  }
};

TLZH::TLZH() = default;
TLZH::~TLZH() = default;

std::int64_t TLZH::Encode(std::int64_t& BytesRead, const TReadBytes& ReadBytes, const TWriteBytes& WriteBytes) {
  try {
    S.reset(new TState());
  } catch (const std::bad_alloc&) {
    throw ElzhException(QStringLiteral("LZH : Cannot get memory for dictionary tables"));
  }
  TState& s = *S;
  std::memset(s.text_buf, 0, sizeof(s.text_buf));
  s.Write = WriteBytes;
  // The source is read through a buffer of its own; the bytes coded do not change.
  std::vector<char> in(8192);
  int inPos = 0, inLen = 0;
  bool eof = false;
  const auto getc = [&](int& c) {
    if (inPos == inLen) {
      if (eof) return false;
      int got = 0;
      ReadBytes(in.data(), int(in.size()), got);
      if (got <= 0) {
        // The end is remembered, so ReadBytes is not called again after it has delivered nothing.
        eof = true;
        return false;
      }
      inPos = 0;
      inLen = got;
    }
    c = std::uint8_t(in[size_t(inPos++)]);
    return true;
  };

  std::int64_t textsize = 0;
  s.StartHuff();
  s.InitTree();
  int sPos = 0;
  int r = N - F;
  // The ring starts out filled with spaces, and a decoder must begin with the same contents, since
  // the strings inserted below let the first bytes match them. An empty source skips the main loop
  // and produces no output.
  for (int i = sPos; i < r; ++i) s.text_buf[i] = ' ';
  int len = 0;
  int c = 0;
  for (len = 0; len < F && getc(c); ++len) s.text_buf[r + len] = std::uint8_t(c);
  textsize = len;
  for (int i = 1; i <= F; ++i) s.InsertNode(r - i);
  s.InsertNode(r);
  while (len > 0) {
    // Near the end the look-ahead holds fewer than F real bytes, and a match must not run into the
    // stale ones after them.
    if (s.match_length > len) s.match_length = len;
    if (s.match_length <= THRESHOLD) {
      s.match_length = 1;
      s.EncodeChar(s.text_buf[r]);
    } else {
      s.EncodeChar(unsigned(255 - THRESHOLD + s.match_length));
      s.EncodePosition(unsigned(s.match_position));
    }
    // Kept in a local because each InsertNode below overwrites match_length with the match for the
    // next position.
    const int last = s.match_length;
    int i = 0;
    for (i = 0; i < last && getc(c); ++i) {
      s.DeleteNode(sPos);
      s.text_buf[sPos] = std::uint8_t(c);
      // The first F - 1 bytes are repeated after the ring, so a string starting near its end can
      // be compared without wrapping.
      if (sPos < F - 1) s.text_buf[sPos + N] = std::uint8_t(c);
      sPos = (sPos + 1) & (N - 1);
      r = (r + 1) & (N - 1);
      s.InsertNode(r);
    }
    textsize += i;
    // The source has ended: the window still moves over the rest of the match, but the look-ahead
    // shrinks with each step, and nothing is inserted once it is empty.
    while (i++ < last) {
      s.DeleteNode(sPos);
      sPos = (sPos + 1) & (N - 1);
      r = (r + 1) & (N - 1);
      if (--len) s.InsertNode(r);
    }
  }
  s.EncodeEnd();
  s.Flush();
  S.reset();
  BytesRead = textsize;
  return textsize;
}

namespace {

void WriteLhcHead(QIODevice& Destination, std::uint32_t Size, std::uint32_t Crc) {
  char head[12] = {'@', 'L', 'H', 'C'};
  for (int i = 0; i < 4; ++i) {
    // Both numbers are stored low byte first, whatever the machine's own order: a size of 0x1234
    // becomes 34 12 00 00.
    head[4 + i] = char((Size >> (8 * i)) & 0xFF);
    head[8 + i] = char((Crc >> (8 * i)) & 0xFF);
  }
  if (Destination.write(head, 12) != 12) throw EAmbError(Destination.errorString());
}

TLZH::TWriteBytes WriteTo(QIODevice& Destination) {
  // The device is held by reference and must outlive the function. A short write is only reported
  // in Written; TState::Flush turns it into an error.
  return [&Destination](const char* Buffer, int Count, int& Written) {
    const qint64 written = Destination.write(Buffer, Count);
    if (written < 0) throw EAmbError(Destination.errorString());
    Written = int(written);
  };
}

}  // namespace

void PackToLhc(QIODevice& Source, QIODevice& Destination, bool ResetDestination) {
  TLZH lzh;
  if (!Source.seek(0)) throw EAmbError(Source.errorString());
  if (ResetDestination && !Destination.seek(0)) throw EAmbError(Destination.errorString());
  // CalcStream returns the source to where it stood, which is the start after the seek above, so
  // Encode then reads it from its first byte.
  const std::uint32_t crc = TCRC32().CalcStream(Source);
  WriteLhcHead(Destination, std::uint32_t(Source.size()), crc);
  std::int64_t read = 0;
  lzh.Encode(
      read,
      [&Source](char* Buffer, int Wanted, int& Got) {
        const qint64 got = Source.read(Buffer, Wanted);
        if (got < 0) throw EAmbError(Source.errorString());
        Got = int(got);
      },
      WriteTo(Destination));
}

// ---- the coder on a thread of its own ----

struct TLhcStreamPacker::TShared {
  // The pieces waiting are bounded, so a source made faster than it is coded waits.
  static constexpr qint64 kMaxWaiting = 16 << 20;
  struct TAbandoned {};

  std::mutex Lock;
  std::condition_variable Changed;
  std::deque<QByteArray> Waiting;
  qint64 WaitingBytes = 0;
  bool Closed = false;
  // Read at every turn of the coder, so that giving up does not wait for a whole piece.
  std::atomic<bool> Abandoned = false;
  bool Done = false;
  std::exception_ptr Failure;
  // The coder's own: the piece it reads, the size and CRC so far.
  QByteArray Piece;
  qsizetype PiecePos = 0;
  std::uint32_t Size = 0;
  std::uint32_t Crc = 0;
  TCRC32 Crc32;

  // Hands the coder up to Wanted bytes, waiting when no piece is ready. It returns 0, which Encode
  // takes as the end, only when the queue is empty and Closed is set, so pieces queued before
  // Finish are still coded.
  int Take(char* Buffer, int Wanted) {
    if (Abandoned) throw TAbandoned();
    if (PiecePos == Piece.size()) {
      std::unique_lock<std::mutex> l(Lock);
      Changed.wait(l, [this] { return Abandoned || !Waiting.empty() || Closed; });
      if (Abandoned) throw TAbandoned();
      if (Waiting.empty()) return 0;
      Piece = std::move(Waiting.front());
      Waiting.pop_front();
      WaitingBytes -= Piece.size();
      PiecePos = 0;
      l.unlock();
      Changed.notify_all();
      // Size and Crc are changed without the lock because only the coder thread touches them until
      // Finish has joined it.
      Size += std::uint32_t(Piece.size());
      Crc = Crc32.Update(Crc, Piece.constData(), Piece.size());
    }
    const int n = int(std::min<qsizetype>(Wanted, Piece.size() - PiecePos));
    std::memcpy(Buffer, Piece.constData() + PiecePos, size_t(n));
    PiecePos += n;
    return n;
  }

  void Run(QIODevice& Destination) {
    try {
      TLZH lzh;
      std::int64_t read = 0;
      lzh.Encode(read, [this](char* Buffer, int Wanted, int& Got) { Got = Take(Buffer, Wanted); }, WriteTo(Destination));
    } catch (const TAbandoned&) {
    } catch (...) {
      // An exception leaving a thread function would terminate the program, so it is stored here
      // for Put or Finish to rethrow on the caller's thread.
      const std::lock_guard<std::mutex> l(Lock);
      Failure = std::current_exception();
    }
    {
      const std::lock_guard<std::mutex> l(Lock);
      Done = true;
    }
    Changed.notify_all();
  }
};

TLhcStreamPacker::TLhcStreamPacker(QIODevice& Destination)
    : FDestination(Destination), FHeadAt(Destination.pos()), F(std::make_unique<TShared>()) {
  // The zero head reserves 12 bytes and must be written before the thread starts, since from then
  // on the coder writes to the same device.
  WriteLhcHead(Destination, 0, 0);
  FCoder = std::thread([this] { F->Run(FDestination); });
}

TLhcStreamPacker::~TLhcStreamPacker() {
  if (!FCoder.joinable()) return;
  {
    const std::lock_guard<std::mutex> l(F->Lock);
    // Set under the lock, although atomic, so that the coder cannot test its wait condition, miss
    // the notification and then sleep on, which would leave the join hanging.
    F->Abandoned = true;
  }
  F->Changed.notify_all();
  FCoder.join();
}

void TLhcStreamPacker::Put(QByteArray Piece) {
  // An empty piece would make Take return 0, and Encode would treat that as the end of the source.
  if (Piece.isEmpty()) return;
  std::unique_lock<std::mutex> l(F->Lock);
  // The limit is tested before the piece is added, so the queue may exceed it by one piece, and a
  // piece larger than the limit still gets through. Done also ends the wait, otherwise a failed
  // coder would leave the caller blocked.
  F->Changed.wait(l, [this] { return F->Done || F->WaitingBytes < TShared::kMaxWaiting; });
  if (F->Done) {
    if (F->Failure) std::rethrow_exception(F->Failure);
    throw EAmbError(QString::fromUtf8("Упаковка прервана"));
  }
  F->WaitingBytes += Piece.size();
  F->Waiting.push_back(std::move(Piece));
  l.unlock();
  F->Changed.notify_all();
}

void TLhcStreamPacker::Finish() {
  {
    const std::lock_guard<std::mutex> l(F->Lock);
    F->Closed = true;
  }
  F->Changed.notify_all();
  // After the join, Failure, Size and Crc can be read without the lock. The thread is then no
  // longer joinable, so the destructor has nothing to stop, and Finish can be called only once.
  FCoder.join();
  if (F->Failure) std::rethrow_exception(F->Failure);
  const qint64 end = FDestination.pos();
  if (!FDestination.seek(FHeadAt)) throw EAmbError(FDestination.errorString());
  WriteLhcHead(FDestination, F->Size, F->Crc);
  // Back to the end of the compressed data, so the caller can go on writing after the container.
  if (!FDestination.seek(end)) throw EAmbError(FDestination.errorString());
}
