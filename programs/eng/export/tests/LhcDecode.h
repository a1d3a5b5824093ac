#pragma once
// Reading a package container back in the tests: the little-endian words of its 12-byte head
// and its body decoded with the reference -lh1- decoder.
#include <QtCore/QByteArray>

#include <algorithm>
#include <cstring>

extern "C" {
#include <lhasa.h>
}

inline quint32 Le32(const QByteArray& B, qsizetype At) {
  quint32 v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | quint8(B[At + i]);
  return v;
}

// The body after the 12-byte head of Container, decoded to Size bytes.
inline QByteArray DecodeLhc(const QByteArray& Container, size_t Size) {
  struct TReadState {
    const QByteArray* Data;
    qsizetype Pos;
  };
  const auto read = [](void* Buffer, size_t Length, void* User) -> size_t {
    auto* s = static_cast<TReadState*>(User);
    const size_t n = std::min<size_t>(Length, size_t(s->Data->size() - s->Pos));
    std::memcpy(Buffer, s->Data->constData() + s->Pos, n);
    s->Pos += qsizetype(n);
    return n;
  };
  const QByteArray body = Container.mid(12);
  TReadState state{&body, 0};
  LHADecoder* decoder = lha_decoder_new(lha_decoder_for_name(const_cast<char*>("-lh1-")), read, &state, Size);
  QByteArray result;
  uint8_t buffer[4096];
  for (size_t got; (got = lha_decoder_read(decoder, buffer, sizeof(buffer))) != 0;) result.append(reinterpret_cast<const char*>(buffer), qsizetype(got));
  lha_decoder_free(decoder);
  return result;
}
