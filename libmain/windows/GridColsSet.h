#pragma once
#include "AmbDBGrid.h"
#include "GridMTMark.h"

#include <QtCore/QPointer>
#include <functional>

class TGridTemplate;

// The in-place editor of a colour cell: it shows only the colour; the ellipsis button opens
// the colour dialog.
class TAmbDBColorInplaceEdit : public TAmbDBInplaceEdit {
  Q_OBJECT
public:
  TAmbDBColorInplaceEdit(TAmbDBGrid* Grid, TColumn* Column, QWidget* Parent);
  void UpdateContents() override;
};

// The column set-up page "Настройка колонок": one row per column of a grid with its caption,
// visibility, width and colours; every change is applied to the grid and its template at once.
class TGridColsSet : public TGridMTMark {
  Q_OBJECT
public:
  explicit TGridColsSet(QWidget* Parent = nullptr);
  ~TGridColsSet() override;

  // The template (and through it the grid) whose columns are set up; fills the table.
  void SetTemplate(TGridTemplate* Template);
  TGridTemplate* Template() const { return FTemplate; }
  // The list window whose columns are set up: its template, or for a tree window its tree's
  // columns.
  void SetListWindow(class TGridCustomDataSet* Window);
  QAction* BtnAll;
  TField* MTableFName;
  TField* MTableColWidth;
  TField* MTableTextColor;
  TField* MTableFonColor;

  void FillMarkTable() override;
  void ApplyMarkTable() override;
  void ToggleMark(TField* Field) override;
  // A row that moved (buttons or a drag) moves the grid's column at once.
  bool MoveRow(int Delta, bool Relative) override;
  // The list window takes the grid's double clicks for its own action; here a double click
  // on a width or colour cell opens its editor, as a plain grid's does.
  void GridDblClick() override;
  // Every column visible, then one application.
  void ShowAll();
  // The colour dialog on the current colour cell; the choice is written back and posted.
  void ChooseCellColor();
  // The colour dialog itself: true with Color holding the choice. Replaceable, so that a test
  // can answer it.
  static std::function<bool(TColor& Color, QWidget* Parent)> ChooseColor;

private:
  void UpdateMarkButton();
  bool IsColorField(const TField* Field) const;
  void FillTreeRows();
  void ApplyTreeRows();
  QPointer<TGridTemplate> FTemplate;
  QPointer<class TTreeCustomDataSet> FTreeWindow;
  bool FBulk = false;
};
