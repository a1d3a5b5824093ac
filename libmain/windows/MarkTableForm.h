#pragma once
#include "AmbForm.h"

#include <QtCore/QString>
#include <memory>

class QAction;
class QToolBar;
class TAmbDBGrid;
class TDataSource;
class TField;
class TMTable;

namespace amb {

// The common frame of the small windows over an in-memory table of items that the user marks
// and puts in order (the sort order and the column set-up): the table (Sid, Mark, Caption and
// the window's own fields), its grid, and a toolbar on the right with "Вверх", "Вниз", the mark
// button and "Применить". Mark fields show check boxes that a click, Space or the mark button
// toggles.
class TMarkTableForm : public TAmbForm {
  Q_OBJECT
public:
  explicit TMarkTableForm(QWidget* Parent = nullptr);
  ~TMarkTableForm() override;

  TMTable* MTable() const { return FTable.get(); }
  TDataSource* Source() const { return FSource.get(); }
  TAmbDBGrid* Grid() const { return FGrid; }
  QToolBar* ToolBar() const { return FToolBar; }
  QAction* BtnUp;
  QAction* BtnDown;
  QAction* BtnMark;
  QAction* BtnSelect;

  // Empties the table and fills it again.
  void ReloadMarkTable();
  virtual void FillMarkTable() {}
  // "Применить": writes the marks and the order back, then closes with OK.
  virtual void ApplyMarkTable() {}
  virtual bool IsMarkField(const TField* Field) const;
  // The mark of the current row flips between "*" and " "; the row is posted in any case.
  virtual void ToggleMark(TField* Field);
  bool MoveRow(int Delta, bool Relative);
  virtual void MoveUp() { MoveRow(-1, true); }
  virtual void MoveDown() { MoveRow(1, true); }

protected:
  // Opens the table once the window has added its fields.
  void OpenTable();
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  std::unique_ptr<TMTable> FTable;
  std::unique_ptr<TDataSource> FSource;
  TAmbDBGrid* FGrid;
  QToolBar* FToolBar;
};

}  // namespace amb
