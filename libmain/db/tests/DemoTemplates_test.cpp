#include "AmbSchema.h"
#include "PgConnection.h"
#include "TestDatabase.h"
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

}  // namespace
