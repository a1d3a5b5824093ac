#include "XmlDocument1251.h"

#include "AmbError.h"
#include "TextCodec.h"

#include <QtCore/QSaveFile>

namespace {

void AppendEscaped(const QString& Text, QString& Out) {
  if (!Text.contains(QLatin1Char('&')) && !Text.contains(QLatin1Char('<')) && !Text.contains(QLatin1Char('>'))) {
    Out += Text;
    return;
  }
  for (QChar c : Text) {
    if (c == QLatin1Char('&')) Out += QLatin1String("&amp;");
    else if (c == QLatin1Char('<')) Out += QLatin1String("&lt;");
    else if (c == QLatin1Char('>')) Out += QLatin1String("&gt;");
    else Out += c;
  }
}

// Pieces go straight onto the one text: a file of a book holds hundreds of thousands of lines.
void WriteElement(const TXmlElement& E, int Level, QString& Out) {
  for (int i = 0; i < Level * 2; ++i) Out += QLatin1Char(' ');
  Out += QLatin1Char('<');
  Out += E.Name();
  if (E.Children().empty()) {
    if (E.Text.isEmpty()) {
      Out += QLatin1String("/>\r\n");
      return;
    }
    Out += QLatin1Char('>');
    AppendEscaped(E.Text, Out);
    Out += QLatin1String("</");
    Out += E.Name();
    Out += QLatin1String(">\r\n");
    return;
  }
  Out += QLatin1String(">\r\n");
  for (const auto& c : E.Children()) WriteElement(*c, Level + 1, Out);
  for (int i = 0; i < Level * 2; ++i) Out += QLatin1Char(' ');
  Out += QLatin1String("</");
  Out += E.Name();
  Out += QLatin1String(">\r\n");
}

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
  QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n");
  WriteElement(FRoot, 0, text);
  int bad = 0;
  QByteArray bytes = TTextCodec::Win1251().Encode(text, &bad);
  if (bad > 0)
    throw EAmbError(QStringLiteral("Символов, которых нет в кодировке windows-1251: %1. Файл не записан").arg(bad));
  return bytes;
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
