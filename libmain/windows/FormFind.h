#pragma once
#include "AmbForm.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>

class IAmbDBGrid;
class QAction;
class QComboBox;
class QLabel;
class QToolBar;
class TAmbFormIni;
class TDataSet;
class TField;

// The find dialog "Поиск" of the grid windows: a text in one column or in all visible columns,
// from the top or from the current row, down or up, matching the beginning, a part, the whole
// or the end of the cell text, optionally as the user types. One dialog serves the program; its
// options are the program's find options (kept in the per-user file by the session) and it
// remembers the texts searched while the program runs.
class TFormFind : public TAmbForm {
  Q_OBJECT
public:
  explicit TFormFind(QWidget* Parent = nullptr);
  ~TFormFind() override;

  QToolBar* ButtonBar;
  QAction* BtnDown;
  QAction* BtnLocator;
  QAction* BtnUp;
  QAction* BtnBegin;
  QAction* BtnMiddle;
  QAction* BtnEqual;
  QAction* BtnEnd;
  QAction* BtnCompare;
  QAction* BtnAvto;
  QAction* BtnCentered;
  QAction* BtnAll;
  QAction* BtnOk;
  QAction* BtnCancel;
  QWidget* Panel1;
  QComboBox* EText;
  QComboBox* EFields;
  TAmbFormIni* AmbFormIni1;

  // Shows the dialog modally, with Char (when given) as the text to start from; true when it
  // closed with "Выбрать". False at once without a grid, rows or columns.
  static bool FindFirst(IAmbDBGrid* Grid, bool SelectVisible, TField* Field, const QString& Char = QString());
  // The last text again, downward, without the dialog (true when found); without a last text
  // as FindFirst.
  static bool FindNext(IAmbDBGrid* Grid, bool SelectVisible, TField* Field);
  // The program's dialog, made on first use.
  static TFormFind* Instance();
  // The text the last search looked for (empty before the first).
  static QString LastText();

  // Direction: 0 down, 1 locator (from the first row), 2 up. Automatic: a search while typing.
  bool Search(const QString& Text, int Direction, bool Automatic = false);
  QStringList History() const;

protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void showEvent(QShowEvent* Event) override;
  void DoClose(TCloseAction& Action) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  bool Prepare(IAmbDBGrid* Grid, bool SelectVisible, TField* Field, const QString& Char);
  void Release();
  void LoadOptions();
  void OptionsChanged();
  void ETextChange(const QString& Text);
  void EFieldsChange(int Index);
  void TextEnter();
  QString FieldList() const;
  int Direction() const;

  IAmbDBGrid* FGrid = nullptr;
  TDataSet* FDataSet = nullptr;
  QPointer<QObject> FGridObject;  // tells when the grid goes away
  TField* FField = nullptr;
  QString FChar;
  bool FMessages = true;
  bool FSetting = false;
  QString FLastText;
};
