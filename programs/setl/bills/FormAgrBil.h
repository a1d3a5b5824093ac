#pragma once
#include "AmbDateTime.h"
#include "Currency.h"
#include "FormBill.h"

#include <QtCore/QString>
#include <functional>

// The contract list's choice, filled by the contracts library at start: a contract of the payer
// PayRef/PayCode (every payer for code 0), starting at AgrKey with the number Number typed;
// true with the chosen key in AgrKey.
extern std::function<bool(int& AgrKey, const QString& Number, int PayRef, int PayCode)> SelectAgreementHook;

// 1 when a penalty may be charged on the bill: a rate, a date to charge from, and a part not
// reversed.
int PenaltyFlag(double Fine, TDateTime DateFine, Currency SumStr, Currency SumPrc);
// The period follows a new registration date unless the clerk had set a period of his own (one
// that is not the old date's month); true when Month and Year changed.
bool PeriodFollowsDate(TDateTime OldDate, TDateTime NewDate, int& Month, int& Year);

// "Требование": the invoice window for a bill of a guard contract, with the bill's contents by
// object and, for a penalty bill, the accrual lines it is made of.
class TFormAgrBil : public TFormBill {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormAgrBil(QWidget* Parent = nullptr);
  ~TFormAgrBil() override;

  // After the pages of the bill window.
  enum { PgFine = TFormBill::tsNotice + 1 };

  // The billing place of the list that opened the window.
  QString PlaceId;

  void SetRecord(TFldsRec* Rec) override;
  bool ValidateRecord() override;
  void BindControls() override;
  TFormClass GetPageFormClass(int Index) override;
  bool GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) override;
  void AfterRecordShown() override;
  bool CheckBeforeSave() override;
  void PrintReport(const QString& Name, int Kind) override;

  void EDateRegBeforeUpdateRecord();
  void EDateRegUpdateRecord();
  bool eNumDemCheck(bool Select);

private:
  TDateTime FOldDate;
};
