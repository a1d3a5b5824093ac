#pragma once
// A PDF's text as `pdftotext -layout` lays it out, and its first page as a picture.
#include "GuiTest.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStringList>
#include <gtest/gtest.h>

namespace prtest {

// The PDF's text, one entry per page, blanks simplified.
inline QStringList PdfPages(const QString& Pdf) {
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Pdf, QStringLiteral("-")});
  EXPECT_TRUE(text.waitForFinished(60000));
  QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\f'));
  while (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
  for (QString& p : pages) p = p.simplified();
  return pages;
}

// Checks the PDF's text for Expected and turns its first page into <screens folder>/<Png>.png;
// the PDF is removed, so that the next print writes afresh.
inline void PdfTextAndPng(const QString& Pdf, const QString& Png, const QStringList& Expected) {
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Pdf, QStringLiteral("-")});
  ASSERT_TRUE(text.waitForFinished(60000));
  const QString pdf = QString::fromUtf8(text.readAllStandardOutput()).simplified();
  for (const QString& s : Expected) EXPECT_TRUE(pdf.contains(s)) << s.toStdString() << "\n" << pdf.toStdString();
  QProcess png;
  png.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("90"),
                                         QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"),
                                         QStringLiteral("-l"), QStringLiteral("1"), Pdf,
                                         amb::test::screensFolder() + QStringLiteral("/") + Png});
  ASSERT_TRUE(png.waitForFinished(60000));
  QFile::remove(Pdf);
}

}  // namespace prtest
