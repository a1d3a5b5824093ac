#pragma once
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <array>
#include <cstdint>

// An 8-bit code page of the exchange files and settings: windows-1251 (the old ANSI page) or
// IBM866 (the old OEM page). Every one of the 256 bytes decodes to its own character, so any
// byte string survives a decode and encode unchanged.
class TTextCodec {
public:
  static const TTextCodec& Win1251();
  static const TTextCodec& Ibm866();

  QString Decode(const QByteArray& bytes) const;
  // A character without a byte in this page is written as '?' and counted in *Unencodable
  // (a pair of surrogates counts as one character).
  QByteArray Encode(const QString& text, int* unencodable = nullptr) const;
  // The byte of Ch; false when the page has none.
  bool TryEncodeChar(char16_t ch, std::uint8_t& byte) const;

private:
  explicit TTextCodec(const std::array<char16_t, 256>& table);
  const std::array<char16_t, 256>& FToUnicode;
  // Characters of bytes 0x80..0xFF sorted, with their bytes, for the reverse look-up.
  std::array<std::pair<char16_t, std::uint8_t>, 128> FFromUnicode;
};
