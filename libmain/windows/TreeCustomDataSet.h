#pragma once
#include "GridCustomDataSet.h"

#include <QtCore/QStringList>
#include <functional>

class ITreeExportList;
class TAmbdxDBTreeList;
class TTreeCustomDataSet;

// Services of the office and print layers for tree windows, filled at start; unset, export and
// totals do nothing and text files go to the home folder.
namespace TreeWindowHooks {
// A new export object of the tree to a workbook (the office layer's TTreeToExcel), owned by Owner.
extern std::function<QObject*(QObject* Owner)> CreateExcelExporter;
// Runs an export object: Title as its title, Tree as its source.
extern std::function<void(QObject* Exporter, const QString& Title, ITreeExportList* Tree)> RunExcelExporter;
// A new totals calculator of the tree (the office layer's TCalcTreeTotal), owned by Owner.
extern std::function<QObject*(QObject* Owner)> CreateTotals;
// Runs a calculator over Tree; the totals' number format comes from the window's print parameters.
extern std::function<void(QObject* Calculator, ITreeExportList* Tree, TCustomGridPrintParms* Parms)> RunTotals;
// The folder text files are saved in (the reports folder).
extern std::function<QString()> ReportsFolder;
}  // namespace TreeWindowHooks

// The list window that shows its data set as a tree: each row is a node under the row whose key
// equals its parent code. It does for the tree what the grid window does for the grid (keys and
// double clicks, columns from the column list, stored layout, settings, selected nodes as marks,
// deletion of the marked rows, export, totals and text files) and shares the grid window's
// toolbar, actions, linked data set and print parameters, with the tree as its grid.
class TTreeCustomDataSet : public TGridCustomDataSet {
  Q_OBJECT
public:
  explicit TTreeCustomDataSet(QWidget* Parent = nullptr);
  ~TTreeCustomDataSet() override;

  TAmbdxDBTreeList* Tree;
  // The column list of the window, as GetColumns gave it at the last InitTree.
  QStringList ColumnList;

  // ---- virtual operations ----
  virtual void InitTree();
  virtual QObject* CreateExcelExporter();
  virtual QObject* CreateTotals();
  void SetAutoWidth(bool Value) override;
  void SetRowSelect(bool Value) override;
  void RebuildColumnsIfNeeded() override;
  void RebuildColumns() override;
  void LoadColumnTemplate() override;
  void SaveColumnTemplate() override;
  void LoadRowSelect() override {}
  void ExportToExcel(bool SelectionOnly) override;
  void ShowTotals() override;
  IAmbDBGrid* GetGridIntf() override;
  bool GridKeyPress(const QString& Char) override;
  void GridDblClick() override;

  // ---- overrides of the list-window base ----
  void GetDefaultSortFields(QStringList& List) override;
  bool ShowEditForm(int Action, TAmbForm* Form) override;
  void LoadMainDateFilter() override;
  void SaveMainDateFilter() override;

  // ---- menu handlers ----
  void nSaveAsTxtClick();
  void nCopyToClipClick();
  void nSelAllClick();
  void nInvertSelClick();
  void nAutoSizeClick();
  void nGridLinesClick();
  void nRootClick();
  void nTreeLinesClick();
  void nAllColClick();
  // The text file the user chose for nSaveAsTxtClick; empty until one was saved.
  QString LastTextFile;

private:
  QString MainDateKey();
};
