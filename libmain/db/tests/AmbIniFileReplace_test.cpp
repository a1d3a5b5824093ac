// Replacing a whole section in one write, as the filter configurations file does.
#include "AmbIniFile.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class TSectionFile : public TAmbIniFile {
public:
  using TAmbIniFile::TAmbIniFile;
  using TAmbIniFile::ReplaceSection;
};

QByteArray ReadAll(const QString& Name) {
  QFile f(Name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& Name, const QByteArray& Bytes) {
  QFile f(Name);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(Bytes);
}

}  // namespace

TEST(AmbIniFileReplaceSection, ReplacesInPlaceAppendsAndRemoves) {
  QTemporaryDir temp;
  const QString name = temp.path() + QStringLiteral("/a.flt");
  struct Row {
    const char* Name;
    QByteArray Before;
    const char* Section;
    QStringList Lines;
    QByteArray After;
  } rows[] = {
      {"in place of the first copy; other copies and sections kept as they were",
       "; note\r\n[A]\r\nx=1\r\n[B]\r\nk = v \r\n[a]\r\ny=2\r\n", "A", {"p=1", "q= two = 2"},
       "; note\r\n[A]\r\np=1\r\nq=\" two = 2\"\r\n[B]\r\nk = v \r\n"},
      {"a new section at the end, after a last line without a break", "[B]\r\nk=v", "C", {"z=", "w"},
       "[B]\r\nk=v\r\n[C]\r\nz=\r\nw=\r\n"},
      {"no lines remove it", "[A]\r\nx=1\r\n[B]\r\nk=v\r\n", "A", {}, "[B]\r\nk=v\r\n"},
  };
  for (const Row& r : rows) {
    WriteAll(name, r.Before);
    TSectionFile ini(name);
    ini.ReplaceSection(QString::fromLatin1(r.Section), r.Lines);
    EXPECT_EQ(ReadAll(name), r.After) << r.Name;
    // Every value reads back as it was given, blanks and quotes included.
    for (const QString& line : r.Lines) {
      const qsizetype eq = line.indexOf(QLatin1Char('='));
      if (eq > 0) {
        EXPECT_EQ(ini.ReadString(QString::fromLatin1(r.Section), line.left(eq), QStringLiteral("?")), line.mid(eq + 1))
            << r.Name;
      }
    }
  }
  // Cyrillic stays windows-1251.
  WriteAll(name, QByteArray());
  TSectionFile ini(name);
  ini.ReplaceSection(QStringLiteral("S"), {QString::fromUtf8("Январь.F.T.V=Склад")});
  EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QString::fromUtf8("январь.f.t.v"), QString()), QString::fromUtf8("Склад"));
  EXPECT_EQ(ReadAll(name), QByteArray("[S]\r\n\xDF\xED\xE2\xE0\xF0\xFC.F.T.V=\xD1\xEA\xEB\xE0\xE4\r\n"));
}
