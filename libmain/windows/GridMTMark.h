#pragma once
#include "GridTools.h"

#include <memory>

class TColumn;
class TMTable;

// A list window over an in-memory table of items with a Mark column of check boxes, whose rows
// the user puts in order with "Вверх", "Вниз" or by dragging. Descendants fill the table from
// their source (FillMarkTable) and write marks and order back on "Применить" (ApplyMarkTable);
// until then every change lives only in the table.
class TGridMTMark : public TGridTools {
  Q_OBJECT
public:
  explicit TGridMTMark(QWidget* Parent = nullptr);
  ~TGridMTMark() override;

  TMTable* MTable;
  TField* MTableSid;
  TField* MTableMark;
  TField* MTableCaption;
  QAction* BtnUp;
  QAction* BtnDown;
  QAction* BtnMark;

  void PrepareQuery() override;
  int Execute() override;
  bool ExecuteAction(int Action) override;
  virtual bool MoveRow(int Delta, bool Relative);
  virtual bool IsMarkField(const TField* Field) const;
  // Toggles the mark when (X, Y) lies on the check box of a Mark cell of the selected column.
  virtual bool MarkAtMouse(int X, int Y);
  virtual void FillMarkTable() {}
  virtual void ApplyMarkTable() {}
  virtual void MoveUp() { MoveRow(-1, true); }
  virtual void MoveDown() { MoveRow(1, true); }
  // "*" and " " take turns; the record is posted in any case.
  virtual void ToggleMark(TField* Field);

  void ReloadMarkTable();
  void BtnMarkClick();
  void GridDblClick() override {}
  bool GridKeyDown(int Key, Qt::KeyboardModifiers Shift) override;
  // Dragging a row: where it started, where the mouse is, where it is dropped (viewport
  // coordinates of the grid).
  void GridStartDrag();
  void GridDragOver(int X, int Y, bool& Accept);
  void GridEndDrag(int X, int Y);
  bool Dragging() const { return FDragging; }

protected:
  // A button Name of the bar before "Выбрать", with its caption, hint and picture.
  QAction* AddBarButton(const char* Name, const QString& Caption, const QString& Hint, int Picture);
  void ParentSet() override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void GridAfterMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
  void GridDrawColumnCell(QPainter* Painter, const QRect& Rect, TColumn* Column);
  QRect CheckBoxRect(const QRect& Cell) const;
  std::unique_ptr<TMTable> FTable;
  int FDragStart = 0;
  bool FDragArmed = false;
  bool FDragging = false;
  bool FPressOnCells = false;
  QPoint FPressPos;
};
