#pragma once
#include "GridPrintParms.h"
#include "PrForm.h"

#include <QtCore/QList>
#include <functional>
#include <memory>

class TGridHeaderSection;

// A grid column as it was when the print began.
struct TPrnColumn {
  int Column = -1;
  QString Title;
  QString FieldName;
  TField* Field = nullptr;
  int Width = 0;
  int DefaultWidth = 0;
  bool Visible = false;
  TAlignment Alignment = taLeftJustify;
  bool WordWrap = false;
  TColor FontColor = 0;
  TColor Color = 0;
};
using TPrnColumns = QList<TPrnColumn>;

// A printed column: a grid column, or a top-level header section when sections are printed.
struct TPrnPageColumn {
  int Column = -1;
  TGridHeaderSection* Section = nullptr;
  int Width = 0;
};
// The columns printed on one sheet width.
using TPrnPageColumns = QList<TPrnPageColumn>;
using TPrnGridPageColumns = QList<TPrnPageColumns>;

// The band form of one column group.
class TPrGridForm : public TPrDetailForm {
public:
  explicit TPrGridForm(QWidget* Parent = nullptr) : TPrDetailForm(Parent) {}
  TGridPrintParms* Parms = nullptr;
};

// The frame of header cells (Header) or of record and total cells for a print's DrawingType
// (0 no lines, 1 horizontal, 2 vertical, 3 all).
TAmbFrameTypes FrameTypeFor(quint8 DrawingType, bool Header);

// Page columns split into groups that fit PageWidth (strictly below it); a column wider than the
// page stands alone cut to PageWidth. The first RepeatCount columns head every later group when
// together they are narrower than half the page.
TPrnGridPageColumns SplitPageColumns(const TPrnPageColumns& Columns, int PageWidth, int RepeatCount);

// One print of a grid: lays out its columns into groups and records each group through a band
// form on the program's printer.
class TPrnGridStruct {
public:
  explicit TPrnGridStruct(TGridCustomDataSet* Window = nullptr);
  virtual ~TPrnGridStruct();
  TPrnGridStruct(const TPrnGridStruct&) = delete;
  TPrnGridStruct& operator=(const TPrnGridStruct&) = delete;

  TGridCustomDataSet* Window;
  TPrGridForm* Form = nullptr;
  std::function<void(TPrnGridStruct&)> OnPrepare;
  bool SelectedOnly = false;
  IAmbDBGrid* Grid = nullptr;
  TPrnPageColumns PageColumns;
  QString ColumnList;
  TPrnGridPageColumns ColumnGroups;
  int PageWidth = 0;
  bool UseSections = false;
  TPrintPanel* TitlePanel = nullptr;
  TPrintPanel* FooterPanel = nullptr;
  std::unique_ptr<TGridPrintParms> Parms;
  // The fields whose columns get totals; empty: every numeric column.
  QStringList TotalFields;

  // Every header, record and total cell right after it is made.
  virtual void SetupDataLabel(TPrCustomLabel* Label) { (void)Label; }
  // The title band of the form for column group GroupIndex.
  virtual void BuildPage(int GroupIndex);
  virtual void Print();

  void SetGrid(IAmbDBGrid* Value) { Grid = Value; }
  void AssignParms(const TGridPrintParms* Value);
  // PageColumns, PageWidth and ColumnGroups from the grid and the parameters.
  void LayoutColumns();
  // The page columns laid out to the page: the asked orientation when they fit it, landscape
  // when they fit there, else narrowed with their fonts down to a readable size, and only then
  // split into groups; no column narrower than the longest word of its caption.
  void FitColumnsToPage();
  // How many leading page columns tell the rows apart and head every further sheet of a split
  // table: those before the first figure, together below half of SheetWidth; with RepeatFirstColumn
  // at least the first.
  int KeyColumnCount(const TPrnPageColumns& Columns, int SheetWidth);

protected:
  void PrintGroups();
  void PrintGroup(int GroupIndex);
  void BuildPageHeader(int GroupIndex);
  void BuildDetail(int GroupIndex);
  void BuildFooter(int GroupIndex);
  TprLabel* DateLabel(TPrintPanel* Band, int Top, int GroupIndex);

private:
  QList<TGridHeaderSection*> LeafSections(TGridHeaderSection* Section);
  // The grid's fonts as printed: shrunk with the columns when a table is fitted to the page.
  QFont PrintFont(const QFont& Font) const;
  // The smallest scale of the grid's fonts that still prints readable type.
  double ReadableScale();
  // A table cut into sheets first goes landscape and shrinks to its readable floor to fit one.
  void FitCutColumnsToSheet(const std::function<void(int, int)>& SetWidth);
  double FFontScale = 1.0;
  // Per page column the width of its widest value in the print's font, cell margins included.
  QList<int> ContentWidths();
};

void PrintGrid(QObject* Grid, const QString& Title, const TGridPrintParms* Parms = nullptr);
void PrintGridEx(QObject* Grid, bool SelectedOnly, const QString& Title, const TGridPrintParms* Parms = nullptr);

// The lines of a log printed as a one-column list titled Caption, in the log's font.
void PrintLog(const QString& Caption, const QStringList& Lines, const QFont& Font);

// The print layer's start-up call: gives the list windows their print parameters, their print,
// export, totals, copy, text-file and save-report commands, the band forms the program's preview choice, the workstation
// the loading of report configurations, and the preview its "В Word".
void InstallPrintHooks();
