#pragma once
#include "AmbDateTime.h"
#include "ChildFormAvto.h"

#include <memory>

class QLabel;
class TAmbFldCorRef;
class TAmbFldRefLookup;
class TDateEdit;
class TTableRec;

// "Фильтр на корреспондента": the period and the correspondent of a reconciliation, edited on
// an in-memory record. "Выбрать" closes only with both dates in order and every field given.
class TDateAndKorrForm : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TDateAndKorrForm(QWidget* Parent = nullptr);
  ~TDateAndKorrForm() override;

  TDateEdit* eDateBeg = nullptr;
  TDateEdit* eDateEnd = nullptr;
  TAmbFldCorRef* ESprRec = nullptr;
  TAmbFldRefLookup* ECodeRec = nullptr;
  QLabel* ECodeRecName = nullptr;

  bool Ask(TDateTime& DateBeg, TDateTime& DateEnd, int& SprNum, QString& Name, int& Code);

  void SetChecking(bool Active) override;
  bool CheckBeforeSave() override;
  void GetOkCaption(QString& Text) override;
  void GetCancelCaption(QString& Text) override;

private:
  void ESprRecUpdateRecord();
  std::unique_ptr<TTableRec> FRec;
  int FSpr = 1;
};

// The dialog with the caller's values; on OK they are replaced (SprNum 0 is shown as 1).
bool AskReconciliationFilter(TDateTime& DateBeg, TDateTime& DateEnd, int& SprNum, QString& Name, int& Code);

// "Сверка по корреспонденту": the dialog with the choice remembered for the run, then the
// primary documents window, again until the clerk leaves the dialog.
void RunCorReconciliation();
// Today to today, reference 0, no correspondent: the choice at the program's start.
void ResetReconciliationChoice();
