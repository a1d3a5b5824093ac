#pragma once
// The words of a PDF file page by page with their boxes in points, as poppler's
// `pdftotext -bbox` reads them; poppler also reads text that a clip hides.
#include <QtCore/QProcess>
#include <QtCore/QRectF>
#include <QtCore/QStringList>
#include <QtCore/QXmlStreamReader>

namespace prtest {

struct TPdfWord {
  QString Text;
  QRectF Box;
};
using TPdfPageWords = QList<TPdfWord>;

inline QList<TPdfPageWords> PdfPageWords(const QString& File) {
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), File, QStringLiteral("-")});
  text.waitForFinished(60000);
  QXmlStreamReader xml(text.readAllStandardOutput());
  QList<TPdfPageWords> pages;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement)
      continue;
    if (xml.name() == QLatin1String("page")) {
      pages.append(TPdfPageWords());
    } else if (xml.name() == QLatin1String("word") && !pages.isEmpty()) {
      const auto at = [&](const char* Name) { return xml.attributes().value(QLatin1String(Name)).toDouble(); };
      const QRectF box(QPointF(at("xMin"), at("yMin")), QPointF(at("xMax"), at("yMax")));
      pages.last().append(TPdfWord{xml.readElementText(), box});
    }
  }
  return pages;
}

inline QStringList WordTexts(const TPdfPageWords& Words) {
  QStringList texts;
  for (const TPdfWord& word : Words)
    texts << word.Text;
  return texts;
}

}  // namespace prtest
