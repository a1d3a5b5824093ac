#include "XmlDocument1251.h"

#include "AmbError.h"
#include "TextCodec.h"

#include <QtCore/QSaveFile>

namespace {

QString Escaped(const QString& Text) {
  QString s;
  s.reserve(Text.size());
  for (QChar c : Text) {
    if (c == QLatin1Char('&')) s += QLatin1String("&amp;");
    else if (c == QLatin1Char('<')) s += QLatin1String("&lt;");
    else if (c == QLatin1Char('>')) s += QLatin1String("&gt;");
    else s += c;
  }
  return s;
}

void WriteElement(const TXmlElement& E, int Level, QString& Out) {
  const QString indent(Level * 2, QLatin1Char(' '));
  if (E.Children().empty()) {
    if (E.Text.isEmpty()) Out += indent + QLatin1Char('<') + E.Name() + QLatin1String("/>\r\n");
    else Out += indent + QLatin1Char('<') + E.Name() + QLatin1Char('>') + Escaped(E.Text) + QLatin1String("</") + E.Name() + QLatin1String(">\r\n");
    return;
  }
  Out += indent + QLatin1Char('<') + E.Name() + QLatin1String(">\r\n");
  for (const auto& c : E.Children()) WriteElement(*c, Level + 1, Out);
  Out += indent + QLatin1String("</") + E.Name() + QLatin1String(">\r\n");
}

}  // namespace

TXmlElement* TXmlElement::Add(const QString& Name) {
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
