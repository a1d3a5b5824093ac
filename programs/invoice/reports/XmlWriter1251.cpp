#include "XmlWriter1251.h"

#include "AmbError.h"
#include "TextCodec.h"

#include <QtCore/QDate>
#include <QtCore/QSaveFile>
#include <array>
#include <cstdint>
#include <cstring>
#ifdef __linux__
#include <fcntl.h>
#endif

namespace {

// What goes to the disk at a time: a book's file runs to megabytes.
constexpr size_t kChunk = size_t(1) << 20;

// The windows-1251 byte of each character from U+0400, -1 where the page has none.
const std::array<std::int16_t, 256>& Cyrillic() {
  static const std::array<std::int16_t, 256> table = [] {
    std::array<std::int16_t, 256> t{};
    for (int c = 0; c < 256; ++c) {
      std::uint8_t b;
      t[size_t(c)] = TTextCodec::Win1251().TryEncodeChar(char16_t(0x400 + c), b) ? std::int16_t(b) : std::int16_t(-1);
    }
    return t;
  }();
  return table;
}

void PutEscaped(char*& P, char Ch) {
  auto put = [&P](const char* Ref, int Len) {
    std::memcpy(P, Ref, size_t(Len));
    P += Len;
  };
  if (Ch == '&') put("&amp;", 5);
  else if (Ch == '<') put("&lt;", 4);
  else if (Ch == '>') put("&gt;", 4);
  else *P++ = Ch;
}

// Text in windows-1251 appended to Out; with Escape the three characters markup needs become
// references. The bytes go straight into room made for the longest result (a reference is 5
// bytes), which is then cut to what was written.
void AppendText(std::string& Out, const QChar* Src, qsizetype N, bool Escape, int& Bad) {
  const std::array<std::int16_t, 256>& cyrillic = Cyrillic();
  const size_t at = Out.size();
  Out.resize(at + size_t(N) * 5);
  char* const begin = Out.data() + at;
  char* p = begin;
  for (qsizetype i = 0; i < N; ++i) {
    const char16_t ch = Src[i].unicode();
    if (ch < 0x80) {
      if (Escape) PutEscaped(p, char(ch));
      else *p++ = char(ch);
      continue;
    }
    if (ch >= 0x400 && ch < 0x500 && cyrillic[ch - 0x400] >= 0) {
      *p++ = char(cyrillic[ch - 0x400]);
      continue;
    }
    std::uint8_t b;
    if (TTextCodec::Win1251().TryEncodeChar(ch, b)) {
      *p++ = char(b);
      continue;
    }
    // A pair of surrogates is one character the page lacks.
    if (QChar::isHighSurrogate(ch) && i + 1 < N && Src[i + 1].isLowSurrogate()) ++i;
    *p++ = '?';
    ++Bad;
  }
  Out.resize(at + size_t(p - begin));
}

void Digits(std::string& Out, unsigned long long V) {
  char buf[24];
  char* p = buf + sizeof buf;
  do {
    *--p = char('0' + V % 10);
    V /= 10;
  } while (V);
  Out.append(p, size_t(buf + sizeof buf - p));
}

}  // namespace

TXmlWriter1251::TName::TName(const char* Utf8) {
  const QString name = QString::fromUtf8(Utf8);
  AppendText(FBytes, name.constData(), name.size(), false, FBad);
}

TXmlWriter1251::TXmlWriter1251(const QString& Path) : FFile(std::make_unique<QSaveFile>(Path)), FPath(Path) {
  if (!FFile->open(QIODevice::WriteOnly))
    throw EAmbError(QStringLiteral("Ошибка записи файла %1: %2").arg(Path, FFile->errorString()));
  FOut.reserve(kChunk + 4096);
  FOut += "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n";
}

// An uncommitted file is discarded with its QSaveFile.
TXmlWriter1251::~TXmlWriter1251() = default;

void TXmlWriter1251::Open(const TName& Name) {
  if (FPending) {
    FOut += ">\r\n";
    FPending = false;
  }
  FOut.append(FOpen.size() * 2, ' ');
  FOut += '<';
  FOut += Name.FBytes;
  FBad += Name.FBad;
}

void TXmlWriter1251::CloseValue(const TName& Name) {
  FOut += "</";
  FOut += Name.FBytes;
  FOut += ">\r\n";
  FBad += Name.FBad;
  if (FOut.size() >= kChunk) Flush();
}

void TXmlWriter1251::Begin(const TName& Name) {
  Open(Name);
  FPending = true;
  FOpen.push_back(&Name);
}

void TXmlWriter1251::End() {
  const TName* name = FOpen.back();
  FOpen.pop_back();
  if (FPending) {
    FOut += "/>\r\n";
    FPending = false;
    return;
  }
  FOut.append(FOpen.size() * 2, ' ');
  CloseValue(*name);
}

void TXmlWriter1251::Value(const TName& Name, const QString& Text) {
  const QChar* p = Text.constData();
  qsizetype b = 0, e = Text.size();
  while (b < e && p[b].isSpace()) ++b;
  while (e > b && p[e - 1].isSpace()) --e;
  Open(Name);
  if (b == e) {
    FOut += "/>\r\n";
    return;
  }
  FOut += '>';
  AppendText(FOut, p + b, e - b, true, FBad);
  CloseValue(Name);
}

void TXmlWriter1251::Value(const TName& Name, const char* Latin1) {
  const size_t n = std::strlen(Latin1);
  for (size_t i = 0; i < n; ++i)
    if (static_cast<unsigned char>(Latin1[i]) >= 0x80) return Value(Name, QString::fromLatin1(Latin1, qsizetype(n)));
  ValueUtf8(Name, Latin1, qsizetype(n));
}

void TXmlWriter1251::ValueUtf8(const TName& Name, const char* Data, qsizetype Size) {
  // A book's texts are ASCII and Russian letters: those are encoded straight from the bytes,
  // anything else as a QString is.
  const auto* u = reinterpret_cast<const unsigned char*>(Data);
  const std::array<std::int16_t, 256>& cyrillic = Cyrillic();
  for (qsizetype i = 0; i < Size; ++i) {
    if (u[i] < 0x80) continue;
    if ((u[i] == 0xD0 || u[i] == 0xD1) && i + 1 < Size && (u[i + 1] & 0xC0) == 0x80 &&
        cyrillic[size_t(((u[i] & 0x1F) << 6 | (u[i + 1] & 0x3F)) - 0x400)] >= 0) {
      ++i;
      continue;
    }
    return Value(Name, QString::fromUtf8(Data, Size));
  }
  // The blanks QChar::isSpace finds among ASCII.
  const auto blank = [](unsigned char C) { return C == ' ' || (C >= 0x09 && C <= 0x0D); };
  qsizetype b = 0, e = Size;
  while (b < e && blank(u[b])) ++b;
  while (e > b && blank(u[e - 1])) --e;
  Open(Name);
  if (b == e) {
    FOut += "/>\r\n";
    return;
  }
  FOut += '>';
  const size_t at = FOut.size();
  FOut.resize(at + size_t(e - b) * 5);
  char* const begin = FOut.data() + at;
  char* p = begin;
  for (qsizetype i = b; i < e; ++i) {
    if (u[i] < 0x80) {
      PutEscaped(p, char(u[i]));
    } else {
      *p++ = char(cyrillic[size_t(((u[i] & 0x1F) << 6 | (u[i + 1] & 0x3F)) - 0x400)]);
      ++i;
    }
  }
  FOut.resize(at + size_t(p - begin));
  CloseValue(Name);
}

void TXmlWriter1251::Money(const TName& Name, Currency Sum) {
  // Rounded to kopecks the raw count ends in two zeros.
  const std::int64_t raw = Sum.Round(2, TRoundMode::HalfAway).Raw() / 100;
  const unsigned long long abs = raw < 0 ? 0ULL - static_cast<unsigned long long>(raw) : static_cast<unsigned long long>(raw);
  Open(Name);
  FOut += '>';
  if (raw < 0) FOut += '-';
  Digits(FOut, abs / 100);
  FOut += '.';
  FOut += char('0' + abs / 10 % 10);
  FOut += char('0' + abs % 10);
  CloseValue(Name);
}

void TXmlWriter1251::Number(const TName& Name, long long N) {
  Open(Name);
  FOut += '>';
  if (N < 0) FOut += '-';
  Digits(FOut, N < 0 ? 0ULL - static_cast<unsigned long long>(N) : static_cast<unsigned long long>(N));
  CloseValue(Name);
}

void TXmlWriter1251::Date(const TName& Name, const QDate& D) {
  if (!D.isValid()) {
    Open(Name);
    FOut += "/>\r\n";
    return;
  }
  if (D.year() < 0 || D.year() > 9999) {
    Value(Name, D.toString(QStringLiteral("dd.MM.yyyy")));
    return;
  }
  // The day, month and year taken apart once.
  int year = 0, month = 0, day = 0;
  D.getDate(&year, &month, &day);
  char s[10] = {char('0' + day / 10), char('0' + day % 10), '.', char('0' + month / 10), char('0' + month % 10), '.'};
  for (int i = 9, y = year; i >= 6; --i, y /= 10) s[i] = char('0' + y % 10);
  Open(Name);
  FOut += '>';
  FOut.append(s, sizeof s);
  CloseValue(Name);
}

void TXmlWriter1251::Flush() {
  if (FBad > 0 || FOut.empty()) return;
  [[maybe_unused]] const qint64 at = FFile->pos();
  if (FFile->write(FOut.data(), qint64(FOut.size())) != qint64(FOut.size()) || !FFile->flush())
    throw EAmbError(QStringLiteral("Ошибка записи файла %1: %2").arg(FPath, FFile->errorString()));
#ifdef __linux__
  // The disk starts on each megabyte while the next is made, so that Commit's sync waits for
  // little; the sync still decides.
  sync_file_range(FFile->handle(), at, off_t(FOut.size()), SYNC_FILE_RANGE_WRITE);
#endif
  FOut.clear();
}

void TXmlWriter1251::Commit() {
  if (FBad > 0) {
    FFile->cancelWriting();
    throw EAmbError(QStringLiteral("Символов, которых нет в кодировке windows-1251: %1. Файл не записан").arg(FBad));
  }
  Flush();
  if (!FFile->commit()) throw EAmbError(QStringLiteral("Ошибка записи файла %1: %2").arg(FPath, FFile->errorString()));
}
