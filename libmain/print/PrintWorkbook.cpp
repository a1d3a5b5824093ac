#include "PrintWorkbook.h"

#include "OfficeConvert.h"
#include "SystemPrinter.h"
#include "WaitCursor.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <algorithm>

int PdfPageCount(const QString& FileName) {
  QFile file(FileName);
  if (!file.open(QIODevice::ReadOnly)) return 0;
  const QByteArray data = file.readAll();
  // The page tree's root counts every page; the office program writes it uncompressed. Nodes
  // below it count fewer, so the largest count of a page-tree node is the answer.
  static const QRegularExpression pagesRx(QStringLiteral("/Type\\s*/Pages\\b"));
  static const QRegularExpression countRx(QStringLiteral("/Count\\s+(\\d+)"));
  const QString text = QString::fromLatin1(data);
  int pages = 0;
  for (auto it = pagesRx.globalMatch(text); it.hasNext();) {
    const auto m = it.next();
    const qsizetype open = text.lastIndexOf(QLatin1String("<<"), m.capturedStart());
    const qsizetype close = text.indexOf(QLatin1String(">>"), m.capturedEnd());
    if (open < 0 || close < 0) continue;
    const auto c = countRx.match(text.mid(open, close - open));
    if (c.hasMatch()) pages = std::max(pages, c.captured(1).toInt());
  }
  return pages;
}

bool PrintWorkbook(QWidget* Parent, const QString& FileName, int Copies, bool Dialog, TOfficeSession* Session) {
  QTemporaryDir work(QDir::tempPath() + QStringLiteral("/ambrel-print-XXXXXX"));
  if (!work.isValid()) throw EOfficeConvert(QStringLiteral("Не удалось создать временную папку: ") + work.errorString());
  const QString pdf = work.filePath(QStringLiteral("print.pdf"));
  {
    TWaitCursor wait;
    ConvertOfficeDocument(FileName, pdf, Session);
  }
  TSystemPrinter& printer = SystemPrinter();
  // The copies are this print's; the program's later prints keep their own.
  const int copies = printer.NumCopies();
  struct TRestore {
    TSystemPrinter& Printer;
    int Copies;
    ~TRestore() { Printer.SetNumCopies(Copies); }
  } restore{printer, copies};
  printer.SetNumCopies(Copies);
  if (Dialog) return PrintPdfFileDialog(Parent, pdf, PdfPageCount(pdf));
  printer.PrintFile(pdf);
  return true;
}
