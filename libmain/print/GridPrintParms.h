#pragma once
#include "GridCustomDataSet.h"
#include "VirtualPrinter.h"

// The print date of a grid print.
struct TCurrentDateOptions {
  bool Enabled = false;
  // 0 with the title, 1 after the totals.
  quint8 Position = 0;
  // 0 left, 1 right, 2 centre.
  quint8 Alignment = 0;
  QString Text;
};

// Column totals of a grid print.
struct TTotalsOptions {
  bool Enabled = false;
  QString Text;
  QString Format;
};

// How a list window prints its grid. The title is the base's Title (key "Caption"), the switch
// that adds the filter's text to it the base's PrintFilter (key "PrintSqlCaption").
class TGridPrintParms : public TCustomGridPrintParms {
public:
  explicit TGridPrintParms(QObject* Owner = nullptr);

  bool CutColumn = false;
  TPaginationOptions Pagination;
  bool DetailAutoHeight() const { return FDetailAutoHeight; }
  void SetDetailAutoHeight(bool Value);
  bool ByPageWidth = false;
  // 0 portrait, 1 landscape.
  quint8 Orientation = 0;
  int LMargin = 0;
  int TMargin = 0;
  int RMargin = 0;
  int BMargin = 0;
  bool IsShowPreview = false;
  bool IsLargeCaption = false;
  bool DirectToPrinter = false;
  TCurrentDateOptions CurrentDate;
  // 0 no lines, 1 horizontal, 2 vertical, 3 all.
  quint8 DrawingType = 0;
  int CaptionBMargin = 0;
  int BetweenLine = 0;
  int PaperSize = 0;
  QString PrinterName;
  bool HeaderAutoHeight = false;
  TTotalsOptions Totals;
  bool RepeatFirstColumn = false;

  void Assign(const TGridPrintParms& Source);
  bool SectionExists(const QString& Section) override;
  void Load(const QString& Section) override;
  void Save(const QString& Section) override;
  void Reset() override { ResetToDefaults(); }
  void ResetToDefaults();
  // The values a fresh program starts with.
  void SetFactoryDefaults();

private:
  bool FDetailAutoHeight = false;
};

// The program's default grid print parameters; made and loaded on first use.
TGridPrintParms* DefaultGridPrintParms();
bool LoadDefaultGridPrintParms();
void SaveDefaultGridPrintParms();
