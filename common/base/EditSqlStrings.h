#pragma once
#include "EditForm.h"
#include "FormClass.h"

#include <QtWidgets/QTableWidget>

class TSqlTStrings;

// The grid of a parameter list: " Параметр " and " Значение", one row per line. Values are
// edited only when the grid is Editable and has a line to edit.
class TSqlStrEditGrid : public QTableWidget {
  Q_OBJECT
public:
  explicit TSqlStrEditGrid(QWidget* Parent = nullptr);

  bool Editable() const { return FEditable; }
  void SetEditable(bool Value);
  bool CanEdit() const;
  int DataRows() const { return rowCount(); }

  // One row per line of List (one empty row for an empty list).
  void Fill(TSqlTStrings* List);
  // Puts the values of the rows back into the lines of List and saves it; false when nothing was saved.
  bool Store(TSqlTStrings* List);

protected:
  void resizeEvent(QResizeEvent* Event) override;

private:
  void UpdateEditing();
  void FitColumns();
  bool FEditable = false;
  bool FHasLines = false;
};

// The editor window of one parameter list.
class TSqlStrEditForm : public TEditForm {
  Q_OBJECT
public:
  explicit TSqlStrEditForm(QWidget* Parent = nullptr);
  TSqlStrEditGrid* Grid = nullptr;
};

// Makes the editor of List (not shown): window settings kept under Key, OK only when the grid
// can be edited, titled Caption or else the list's section. WindowClass must derive from
// TSqlStrEditForm's base, TEditForm; the caller frees the window.
TEditForm* MakeSqlStrEditor(const TFormClass& WindowClass, TSqlTStrings* List, const QString& Caption, bool Editable,
                            const QString& Key);
// The grid of a window made by MakeSqlStrEditor.
TSqlStrEditGrid* SqlStrEditGridOf(QWidget* Window);

// Shows the editor of List modally; on OK writes the rows back and saves the list. True when
// the user confirmed and the list was saved.
bool EditSqlStrings(const TFormClass& WindowClass, TSqlTStrings* List, const QString& Caption, bool Editable,
                    const QString& Key);
