#pragma once
#include "PrinterBackend.h"

#include <QtCore/QList>
#include <QtGui/QPicture>
#include <optional>

// A back-end of made-up printers for tests: jobs are recorded as pictures, and the dialogs
// answer what the test set beforehand. Installed while it lives.
class TFakePrinterBackend : public TPrinterBackend {
public:
  struct TPrinter {
    QString Name;
    int Dpi = 600;
    bool Usable = true;
  };
  struct TJob {
    TPrintJobSettings Settings;
    QList<QPicture> Pages;
    bool Ended = false;
    bool Aborted = false;
    // Of each sheet, in order.
    QList<QPageLayout::Orientation> Orientations;
  };

  // A PDF file sent to the spooler.
  struct TFileJob {
    TPrintJobSettings Settings;
    QString FileName;
    int From = 0;
    int To = 0;
  };

  explicit TFakePrinterBackend(QList<TPrinter> Printers = {});
  ~TFakePrinterBackend() override;
  TFakePrinterBackend(const TFakePrinterBackend&) = delete;
  TFakePrinterBackend& operator=(const TFakePrinterBackend&) = delete;

  QList<TPrinter> Printers;
  QString Default;  // the first printer when empty
  QList<TJob> Jobs;
  QList<TFileJob> FileJobs;
  // The next print dialog: nothing cancels it, else the range it answers.
  std::optional<std::pair<int, int>> NextRange;
  // Ranges the print dialog was offered: Min, Max, From, To.
  QList<QList<int>> DialogOffers;
  bool SetupAnswer = false;
  int SetupCalls = 0;

  QStringList PrinterNames() override;
  QString DefaultPrinter() override;
  QList<QPageSize> Papers(const QString& Printer) override;
  QPageSize DefaultPaper(const QString& Printer) override;
  TPrinterGeometry Geometry(const QString& Printer, const QPageSize& Paper,
                            QPageLayout::Orientation Orientation) override;
  bool IsUsable(const QString& Printer) override;
  std::unique_ptr<TPrintJob> StartJob(const TPrintJobSettings& Settings) override;
  bool PrintDialog(QWidget* Parent, TPrintJobSettings& Settings, int Min, int Max, int& From, int& To) override;
  bool SetupDialog(QWidget* Parent, TPrintJobSettings& Settings) override;
  // Recorded; an unknown or unusable printer refuses the file.
  int PrintPdfFile(const TPrintJobSettings& Settings, const QString& FileName, int From, int To) override;

private:
  const TPrinter* Find(const QString& Name) const;
  TPrinterBackend* FPrevious;
};

namespace amb::test {
// Leaves the hooks InstallPrintHooks fills as a program without the print layer has them, so
// that a later case's list window neither loads print defaults nor asks about printers.
void ForgetPrintHooks();
}  // namespace amb::test
