#pragma once
#include "GridDBGridView.h"

class QAction;
class QMenu;
class TPrintPanel;

// The base of report windows: a grid view list whose content is printed or sent to Excel as a
// whole, with a designed title band and footer band instead of the generated ones. Subclasses
// fill the grid and place their title and footer controls on TitlePP and FooterPP.
class TGridPrint : public TGridDBGridView {
  Q_OBJECT
public:
  explicit TGridPrint(QWidget* Parent = nullptr);
  ~TGridPrint() override;

  // Never shown: it holds the two designed bands.
  QWidget* PReport;
  TPrintPanel* TitlePP;
  TPrintPanel* FooterPP;
  QAction* BtnPrint;
  QAction* BtnPrintAll;
  QAction* BtnPrintSel;
  QAction* BtnSetPP;
  QAction* BtnExcel;
  QAction* BtnExcelAll;
  QAction* BtnExcelSel;
  // The print buttons act as the list window's own print commands.
  bool UseStandardPrint = false;

  TCustomGridPrintParms* CreatePrintParms() override;
  // A window never printed keeps the report defaults instead of the stored keys' defaults.
  void LoadPrintParms() override;
  void ApplyRights() override;
  void GetCommandEnabled(QObject* Control, bool& Enabled) override;

  // Runs before the print layout is made.
  virtual void BeforePrintGrid() {}
  // Lays the bands out to the printed page's width.
  virtual void PrepareReportBands();
  // 1 the whole table, 3 the selection, 6 the parameters dialog.
  virtual void PrintReport(int Kind);
  // 1 the whole table, 3 the selection.
  virtual void ExportReport(int Kind);

protected:
  // The fund's report windows: filter only, and an export titled with the grid's title.
  void SetFundVariant();
  // Puts the window's caption, bold and centred, on the title band: a report whose band carries
  // nothing else calls it from BeforePrintGrid, so that its print is titled as the window is.
  void PlaceCaptionTitle();

private:
  QAction* AddMenuButton(const char* Name, const QString& Caption, int Tag, int Picture, QMenu*& Menu);
  QAction* AddItem(QMenu* Menu, const char* Name, const QString& Caption, int Picture, const std::function<void()>& Body);
  void FocusGrid();
  bool FFund = false;
};
