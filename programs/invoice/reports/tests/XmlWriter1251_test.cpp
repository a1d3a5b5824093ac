// The windows-1251 writer: a text handed over as the server's UTF-8 bytes comes out as the
// same text handed over as a QString does, refusals included.
#include "AmbError.h"
#include "XmlWriter1251.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The file of one element holding Bytes, written as they are or as the QString they decode to;
// "refused" when Commit refuses it.
QByteArray Written(const QTemporaryDir& Dir, const QByteArray& Bytes, bool Utf8) {
  const QString path = Dir.filePath(Utf8 ? QStringLiteral("utf8.xml") : QStringLiteral("qstring.xml"));
  static const TXmlWriter1251::TName root("Файл"), value("НомСчФПрод");
  TXmlWriter1251 w(path);
  w.Begin(root);
  if (Utf8) w.ValueUtf8(value, Bytes.constData(), Bytes.size());
  else w.Value(value, QString::fromUtf8(Bytes));
  w.End();
  try {
    w.Commit();
  } catch (const EAmbError&) {
    return QByteArrayLiteral("refused");
  }
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(XmlWriter1251Test, Utf8BytesAreWrittenAsTheQStringTheyDecodeTo) {
  const char* cases[] = {
      "  123", "К-15/2", "Ёлка ёж Щ", "a&b<c>d", "\t\r\n", "", "\xC2\xA0" "12\xC2\xA0",  // blanks QChar::isSpace also cuts
      "№ 7", "Ѣ 1", "漢字", "\xD0", "1\xD0\x31",  // beyond the Russian letters, letters the page lacks, cut sequences
  };
  QTemporaryDir dir;
  for (const char* c : cases) EXPECT_EQ(Written(dir, c, true), Written(dir, c, false)) << c;
  EXPECT_EQ(Written(dir, "漢字", true), QByteArrayLiteral("refused"));
  EXPECT_TRUE(Written(dir, "Ёлка", true).contains("<\xcd\xee\xec\xd1\xf7\xd4\xcf\xf0\xee\xe4>\xa8\xeb\xea\xe0</"));
}

}  // namespace
