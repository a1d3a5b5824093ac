// The fuzz target's corpus replayed as an ordinary test: no text crashes, hangs or fails
// without a place and a message; the demo formulas run.
#include "FormulaFuzzOne.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>

namespace {

TEST(FormulaCorpus, EveryTextIsCheckedAndRunSafely) {
  const QDir dir(QStringLiteral(AMB_SOURCE_DIR "/bench/fuzz_formula_corpus"));
  const QStringList files = dir.entryList(QDir::Files, QDir::Name);
  ASSERT_FALSE(files.isEmpty());
  for (const QString& name : files) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    const QByteArray data = f.readAll();
    EXPECT_EQ(amb::fuzz::FormulaFuzzOne(data), QString()) << name.toStdString();
    if (name.startsWith(QLatin1String("demo_"))) {
      TSmParser parser;
      EXPECT_TRUE(parser.RunText(QString::fromUtf8(data))) << name.toStdString() << ": " << parser.ErrorText.toStdString();
    }
  }
}

}  // namespace
