/*
 * Builds two byte-to-character tables at compile time and wraps each in a codec object made on
 * first use. Decoding indexes the table directly, while encoding searches a sorted reverse list
 * that the constructor derives from the same table, so the two directions cannot drift apart. A
 * codec does not change after construction, so one instance per page is enough.
 */
#include "TextCodec.h"
#include <algorithm>
#include <initializer_list>

namespace {

// Both pages keep ASCII in the bytes below 0x80; a table lists its upper half from 0x80 on. Where
// the list stops short, the bytes up to 0xFF are the letters А..я in order, as windows-1251 ends.
constexpr std::array<char16_t, 256> CodePage(std::initializer_list<char16_t> Upper) {
  std::array<char16_t, 256> t{};
  int i = 0;
  for (; i < 128; ++i) t[i] = static_cast<char16_t>(i);
  // More than 128 entries would write past the array, which a constant expression rejects at
  // compile time.
  for (const char16_t c : Upper) t[i++] = c;
  for (char16_t c = 0x0410; i < 256; ++i, ++c) t[i] = c;
  return t;
}

// Made once from python3's codecs; cp1251 leaves 0x98 undefined, it stands for U+0098 here so
// that every byte comes back as it went in.
constexpr std::array<char16_t, 256> kWin1251 = CodePage({
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
});

constexpr std::array<char16_t, 256> kIbm866 = CodePage({
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
});

// Catches an entry lost from a list, which would shift what follows: windows-1251 lists 64
// characters, so its letters must start at 0xC0, and IBM866 lists all 128 and must end on its own
// last entry.
static_assert(kWin1251[0xC0] == 0x0410 && kWin1251[0xFF] == 0x044F && kIbm866[0xFF] == 0x00A0);

}  // namespace

const TTextCodec& TTextCodec::Win1251() {
  static const TTextCodec codec(kWin1251);
  return codec;
}

const TTextCodec& TTextCodec::Ibm866() {
  static const TTextCodec codec(kIbm866);
  return codec;
}

// Only a reference to the table is kept, so the table must outlive the codec; both tables used
// here are namespace constants.
TTextCodec::TTextCodec(const std::array<char16_t, 256>& table) : FToUnicode(table) {
  for (int i = 0; i < 128; ++i) FFromUnicode[i] = {table[128 + i], static_cast<std::uint8_t>(128 + i)};
  std::sort(FFromUnicode.begin(), FFromUnicode.end());
}

QString TTextCodec::Decode(const QByteArray& bytes) const {
  QString s(bytes.size(), Qt::Uninitialized);
  QChar* out = s.data();
  // The cast matters where char is signed: byte 0xC0 would otherwise become a negative index.
  for (qsizetype i = 0; i < bytes.size(); ++i) out[i] = QChar(FToUnicode[static_cast<std::uint8_t>(bytes[i])]);
  return s;
}

bool TTextCodec::TryEncodeChar(char16_t ch, std::uint8_t& byte) const {
  if (ch < 0x80) {
    byte = static_cast<std::uint8_t>(ch);
    return true;
  }
  // Byte 0 sorts before the byte paired with the same character, so the search lands on that
  // character's entry. In windows-1251, 0x0416 finds the pair holding 0xC6.
  auto it = std::lower_bound(FFromUnicode.begin(), FFromUnicode.end(), std::pair<char16_t, std::uint8_t>(ch, 0));
  if (it == FFromUnicode.end() || it->first != ch) return false;
  byte = it->second;
  return true;
}

QByteArray TTextCodec::Encode(const QString& text, int* unencodable) const {
  QByteArray out;
  out.reserve(text.size());
  int bad = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t ch = text[i].unicode();
    std::uint8_t b;
    if (TryEncodeChar(ch, b)) {
      out.append(static_cast<char>(b));
      continue;
    }
    // The low half is skipped so that a pair gives one '?'; a lone surrogate gives one as well. An
    // "A" followed by a pair, three units in all, becomes "A?" with a count of 1.
    if (QChar::isHighSurrogate(ch) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
    out.append('?');
    ++bad;
  }
  if (unencodable) *unencodable = bad;
  return out;
}
