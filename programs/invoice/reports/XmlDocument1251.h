#pragma once
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <memory>
#include <vector>

// One element of a tax-office file: a name, a text or child elements, never attributes.
class TXmlElement {
public:
  explicit TXmlElement(const QString& Name) : FName(Name) {}
  const QString& Name() const { return FName; }
  QString Text;
  // A new last child.
  TXmlElement* Add(const QString& Name);
  // The first child of that name, or null.
  TXmlElement* Find(const QString& Name) const;
  const std::vector<std::unique_ptr<TXmlElement>>& Children() const { return FChildren; }

private:
  QString FName;
  std::vector<std::unique_ptr<TXmlElement>> FChildren;
};

// A document written in windows-1251 as the tax office reads it: the declaration, one element
// per line, two blanks per level, CR LF. A character the code page lacks is never replaced:
// the save refuses the document and counts such characters.
class TXmlDocument1251 {
public:
  explicit TXmlDocument1251(const QString& RootName) : FRoot(RootName) {}
  TXmlElement* Root() { return &FRoot; }
  // The file's bytes; EAmbError naming the count of characters without a byte in windows-1251.
  QByteArray Bytes() const;
  // Writes the file whole or not at all (an old file of that name stays on failure).
  void SaveToFile(const QString& Path) const;

private:
  TXmlElement FRoot;
};

// Cuts the blanks around Value and, when Always is set or the value is not empty, writes it as
// the text of Node's child Name (an existing child of that name is reused).
void WriteXmlValue(TXmlElement* Node, const QString& Name, const QString& Value, bool Always);
