#pragma once
#include "Currency.h"

#include <QtWidgets/QDialog>
#include <vector>

class QPushButton;
class QTableWidget;

// The entries of a stock document whose debit or credit is not a posting account, for the user
// to complete: only those accounts can change, each must be a posting account of the chart, and
// each completed row is written to the entries at once.
class TFormDefineProv : public QDialog {
  Q_OBJECT
public:
  explicit TFormDefineProv(QWidget* Parent = nullptr);

  QTableWidget* Grid;
  QPushButton* BtnOk;
  QPushButton* BtnExit;

  struct TRow {
    int KeyProv = 0;
    QString Deb, Cre;
    bool DebBad = false, CreBad = false;
    Currency Sum;
    QString OName, OType, TName;
    int OCode = 0;
  };
  std::vector<TRow> Rows;

  // Reads the document's entries with a non-posting account; the number of rows.
  int Load(int DocKey);
  // Text resolved in the chart (the selection window when it is not unique): true and Text the
  // chosen account when one was chosen and it has no sub-accounts.
  static bool ChooseLeafAccount(QString& Text);
  // The row's typed accounts: good ones back as they were, bad ones through the chooser; the
  // row is written when both stand. False leaves the row as typed.
  bool PostRow(int Row);
  // Every row with an account still bad is completed through the chooser; the first refusal
  // stops the walk.
  bool CompleteAllRows();

  void BtnOkClick();
  void GridEditButtonClick(int Row, int Column);

private:
  void ShowRow(int Row);
  bool FShowing = false;
};

// Shows the dialog when the document's entries have accounts to complete; true when none had,
// or the dialog closed with "Сохранить".
bool DefineDocEntries(int DocKey);
