#include "XmlDocument1251.h"

#include "AmbError.h"
#include "TextCodec.h"

#include <QtCore/QSaveFile>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// The file's bytes written straight from the elements: a book's file holds hundreds of
// thousands of lines, and a text of the whole file first would double the work.
class TBytes1251 {
public:
  std::string Out;
  int Bad = 0;

  void Ascii(const char* Text) { Out += Text; }
  void Indent(int Level) { Out.append(size_t(Level) * 2, ' '); }
  // Text in windows-1251; with Escape the three characters markup needs become references.
  // The bytes go straight into room made for the longest result (a reference is 5 bytes),
  // which is then cut to what was written: a file holds millions of characters.
  void Text(const QString& Text, bool Escape) {
    static const std::array<std::int16_t, 256> cyrillic = [] {
      std::array<std::int16_t, 256> t{};
      for (int c = 0; c < 256; ++c) {
        std::uint8_t b;
        t[size_t(c)] = TTextCodec::Win1251().TryEncodeChar(char16_t(0x400 + c), b) ? std::int16_t(b) : std::int16_t(-1);
      }
      return t;
    }();
    const QChar* src = Text.constData();
    const qsizetype n = Text.size();
    const size_t at = Out.size();
    Out.resize(at + size_t(n) * 5);
    char* const begin = Out.data() + at;
    char* p = begin;
    auto put = [&p](const char* Ref, int Len) {
      std::memcpy(p, Ref, size_t(Len));
      p += Len;
    };
    for (qsizetype i = 0; i < n; ++i) {
      const char16_t ch = src[i].unicode();
      if (ch < 0x80) {
        if (Escape && ch == u'&') put("&amp;", 5);
        else if (Escape && ch == u'<') put("&lt;", 4);
        else if (Escape && ch == u'>') put("&gt;", 4);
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
      if (QChar::isHighSurrogate(ch) && i + 1 < n && src[i + 1].isLowSurrogate()) ++i;
      *p++ = '?';
      ++Bad;
    }
    Out.resize(at + size_t(p - begin));
  }

  void Element(const TXmlElement& E, int Level) {
    Indent(Level);
    Out += '<';
    Text(E.Name(), false);
    if (E.Children().empty()) {
      if (E.Text.isEmpty()) {
        Ascii("/>\r\n");
        return;
      }
      Out += '>';
      Text(E.Text, true);
      Ascii("</");
      Text(E.Name(), false);
      Ascii(">\r\n");
      return;
    }
    Ascii(">\r\n");
    for (const auto& c : E.Children()) Element(*c, Level + 1);
    Indent(Level);
    Ascii("</");
    Text(E.Name(), false);
    Ascii(">\r\n");
  }
};

}  // namespace

TXmlElement* TXmlElement::Add(const QString& Name) {
  // A row of a book has about a dozen children: one allocation for them instead of several.
  if (FChildren.empty()) FChildren.reserve(16);
  FChildren.push_back(std::make_unique<TXmlElement>(Name));
  return FChildren.back().get();
}

TXmlElement* TXmlElement::Find(const QString& Name) const {
  for (const auto& c : FChildren)
    if (c->Name() == Name) return c.get();
  return nullptr;
}

QByteArray TXmlDocument1251::Bytes() const {
  TBytes1251 w;
  w.Ascii("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n");
  w.Element(FRoot, 0);
  if (w.Bad > 0)
    throw EAmbError(QStringLiteral("Символов, которых нет в кодировке windows-1251: %1. Файл не записан").arg(w.Bad));
  return QByteArray(w.Out.data(), qsizetype(w.Out.size()));
}

void TXmlDocument1251::SaveToFile(const QString& Path) const {
  const QByteArray bytes = Bytes();
  QSaveFile f(Path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
    throw EAmbError(QStringLiteral("Ошибка записи файла %1: %2").arg(Path, f.errorString()));
}

void WriteXmlValue(TXmlElement* Node, const QString& Name, const QString& Value, bool Always) {
  if (!Node) return;
  const QString v = Value.trimmed();
  if (!Always && v.isEmpty()) return;
  TXmlElement* e = Node->Find(Name);
  if (!e) e = Node->Add(Name);
  e->Text = v;
}
