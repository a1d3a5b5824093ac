#pragma once
#include "DataToExcel.h"

class IAmbDBGrid;
class TField;
class TGridPrintParms;
class TGridCustomDataSet;

// A grid exported into a new workbook laid out like its printed table: the title in a text box,
// the column captions or the multi-level header, borders by the print parameters' lines, the
// columns' number formats and alignment, the page set-up. Cells are written straight into the
// workbook; the user's clipboard is never touched.
class TGridToExcel : public TDataToExcel {
  Q_OBJECT
public:
  explicit TGridToExcel(QObject* Owner = nullptr);

  IAmbDBGrid* Grid = nullptr;
  // May be absent: then no page set-up and no borders.
  TGridPrintParms* Parms = nullptr;
  bool SelectedOnly = false;
  bool WithCaptions = false;
  bool AutoFitColumns = true;
  // Every data cell framed on all sides, whatever the print's lines.
  bool FrameCells = false;
  // Only with UseGridLook.
  bool FitRowHeights = false;
  // The grid's font, row height and column widths; date-time fields as text.
  bool UseGridLook = false;
  bool PerCellHook = false;
  // Sheet rows, from 1: the next to write, the first caption row, the first data row.
  int Row = 1;
  int HeaderRow = 1;
  int DataRow = 1;

  void Fill() override;

  virtual void PageSetup();
  virtual QString CellText(int Column);
  virtual QString CellNumberFormat(int Column);
  virtual bool ColumnWordWrap(int Column);
  virtual int ColumnVerticalAlignment(int Column);
  virtual int ColumnAlignment(int Column);
  // Row and Col of the written cell are 1-based.
  virtual void CellHook(int SheetRow, int SheetCol, int Column) {
    (void)SheetRow;
    (void)SheetCol;
    (void)Column;
  }
  virtual int RowHeight();
  virtual bool HasNoSections();
  virtual bool GetWithCaptions() { return WithCaptions; }
  virtual int HeaderRowCount();
  virtual void AfterFill() {}

private:
  void WriteTitle();
  void WriteCaptions();
  void WriteData();
  int WriteSection(class TGridHeaderSection* Section, int TopRow, int FirstCol);
  TExcelCellStyle GridFontStyle() const;
  // Visible columns in grid order, and those of them with a field.
  QList<int> FVisible;
  QList<int> FDataColumns;
  int FLastRow = 0;
};

// Column totals of a grid's shown or marked rows.
class TCalcGridTotal : public TCalcTotal {
  Q_OBJECT
public:
  explicit TCalcGridTotal(QObject* Owner = nullptr) : TCalcTotal(Owner) {}
  IAmbDBGrid* Grid = nullptr;
  int GetRecordCount() override;
  int GetSelectedCount() override;
  bool Prepare() override;
};

// Asks for a file (starting in ReportsDir) and writes the grid's rows (the marked ones when there
// are any) as fixed-width text in windows-1251, the title first, right-justified in at least
// ten characters.
void SaveGridToTextFile(IAmbDBGrid* Grid, const QString& Title);
// The grid's visible columns with fields, tab-separated, rows separated by "\r", on the
// clipboard; the captions first with WithHeader; only the marked rows with SelectedOnly.
void CopyGridToClipboard(IAmbDBGrid* Grid, bool WithHeader, bool SelectedOnly);
// Marks every row, or with Invert toggles every row's mark; the data set ends on its last row.
void SelectAllGridRows(IAmbDBGrid* Grid, bool Invert);

// Fills the list windows' export, totals, copy and text-file hooks (part of InstallPrintHooks).
void InstallGridExportHooks();
