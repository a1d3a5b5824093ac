#include "AmbSchema.h"
#include "PgConnection.h"
#include "TestDatabase.h"
#include <QtCore/QDate>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QSet>
#include <gtest/gtest.h>

namespace {

QStringList TemplateFiles() {
  QStringList files;
  for (QDirIterator it(QStringLiteral(":/db/demo/templates"), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
    files << it.next().mid(QStringLiteral(":/db/demo/").size());
  return files;
}

// Every workbook beside the scripts is named by one and goes into the demo database as it lies
// on disk, byte for byte; no script is left naming a file that is not there.
TEST(DemoTemplates, EveryFileLoadsByteForByte) {
  QSet<QString> named;
  for (const QString& script : AmbSchema::DemoScriptNames()) {
    QFile f(QStringLiteral(":/db/demo/") + script);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << script.toStdString();
    const QString raw = QString::fromUtf8(f.readAll());
    for (const QString& file : TemplateFiles())
      if (raw.contains(QStringLiteral(":'") + file + QLatin1Char('\''))) named << file;
    QString text;
    ASSERT_NO_THROW(text = AmbSchema::DemoScript(script)) << script.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral(":'templates/"))) << script.toStdString();
  }
  const QStringList files = TemplateFiles();
  ASSERT_GT(files.size(), 40);
  amb::pg::PgConnection db(amb::test::ClusterConnInfo() + QStringLiteral(" dbname=") + amb::test::TestDatabase::CreateDemo());
  for (const QString& file : files) {
    EXPECT_TRUE(named.contains(file)) << file.toStdString() << " is named by no demo script";
    QFile f(QStringLiteral(":/db/demo/") + file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("PK\x03\x04")) << file.toStdString();
    EXPECT_GE(db.Scalar(QStringLiteral("SELECT count(*) FROM XLReportHdr WHERE Template = decode($1, 'hex')"),
                        {QString::fromLatin1(bytes.toHex())}).toInt(), 1)
        << file.toStdString();
  }
}


// The years a demo row names move together; sums, codes and numbers stay as written.
TEST(DemoYears, MoveEveryFormOfADateAndNothingElse) {
  const struct {
    const char* From;
    const char* To;
  } cases[] = {
      {"VALUES (1, '2026-03-01', DATE '2025-12-31 10:00')", "VALUES (1, '2027-03-01', DATE '2026-12-31 10:00')"},
      {"'Ложный вызов 14.11.2025', 'за ноябрь 2026 г.'", "'Ложный вызов 14.11.2026', 'за ноябрь 2027 г.'"},
      {"24000, 20000, 0, 12, 2025, 'Охрана', 13, 2026,", "24000, 20000, 0, 12, 2026, 'Охрана', 13, 2026,"},
      {"'Э-17/2026', 2000.00, 2026, '40817810000000002026', 'Книга продаж 2014', 1.12.2026",
       "'Э-17/2026', 2000.00, 2026, '40817810000000002026', 'Книга продаж 2014', 1.12.2026"},
  };
  for (const auto& c : cases) EXPECT_EQ(AmbSchema::ShiftDemoYears(QString::fromUtf8(c.From), 1), QString::fromUtf8(c.To)) << c.From;
  EXPECT_EQ(AmbSchema::ShiftDemoYears(QStringLiteral("'2026-03-01'"), 0), QStringLiteral("'2026-03-01'"));
}

// A demo made today is dated in this year: the books open on its first day and the lists that
// show this year's documents by default show the demo's.
TEST(DemoYears, ADemoMadeTodayIsOfThisYear) {
  amb::pg::PgConnection db(amb::test::ClusterConnInfo() + QStringLiteral(" dbname=") + amb::test::TestDatabase::CreateDemo());
  const QString year = QString::number(QDate::currentDate().year());
  EXPECT_EQ(db.Scalar(QStringLiteral("SELECT MAX(DateClose)::date::text FROM buhost")), year + QStringLiteral("-01-01"));
  EXPECT_EQ(db.Scalar(QStringLiteral("SELECT string_agg(DISTINCT EXTRACT(YEAR FROM DateBO)::text, ',') FROM AmbContract WHERE IsBO<>0")), year);
}

}  // namespace
