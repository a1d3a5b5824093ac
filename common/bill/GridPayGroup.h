#pragma once
#include "Currency.h"
#include "GridTools.h"

#include <functional>
#include <memory>

class QLabel;
class TAmbForm;
class TFldRec;

// A payment window other than the bill library's "Платеж" (tests); it gets the correspondent
// text.
namespace PayGroupHooks {
extern std::function<TAmbForm*(QWidget* Owner, const QString& CorrText)> CreatePayForm;
}  // namespace PayGroupHooks

// The payments of one master document (all payments whose KeyGroup is the master's key) with
// their totals against the master's sum. A new payment takes its sides, number, dates, comment
// and the remaining sum from the master; payments are added only while something remains to be
// settled. The master answers the getters; the plain list answers them from the values set on
// it (the sum from the master record's field named by SumFieldName).
class TGridPayGroup : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridPayGroup(QWidget* Parent = nullptr);
  ~TGridPayGroup() override;

  QLabel* LTotals;

  // ---- what the master sets on the plain list ----
  QString NumFieldName;
  QString DateFieldName;
  QString SumFieldName;
  QString BasisFieldName;
  int Direction = 0;
  int OwnRefKind = 0;
  int OwnCode = 0;
  int CorrRefKind = 0;
  int CorrCode = 0;
  QString PlaceText;
  QString CorrText;
  int PayType = 0;

  // ---- the master's values ----
  virtual Currency GetDocSum();
  virtual int GetBudCode();
  virtual QString GetNumFieldName();
  virtual QString GetDateFieldName();
  virtual QString GetSumFieldName();
  virtual QString GetBasisFieldName();
  virtual int GetDirection();
  virtual int GetOwnRefKind();
  virtual int GetOwnCode();
  virtual int GetCorrRefKind();
  virtual int GetCorrCode();
  virtual QString GetPlaceText();
  // The workplaces whose bills the payment window offers (comma list; empty: every place).
  virtual QString GetBillPlaces();
  virtual QString GetCorrText();
  virtual int GetPayType();
  virtual void CopySrcFin(TFldsRec* Pay);

  // Totals of the list's payments after the last opening.
  int PayCount() const { return FCount; }
  Currency TotalSumPrc() const { return FSumPrc; }
  Currency TotalSumPay() const { return FSumPay; }
  Currency TotalSumStr() const { return FSumStr; }
  // The master's sum less the payments' sums.
  Currency Rest();

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  TAmbForm* CreateEditForm(int Action) override;
  void CheckAction(int& Action, const Variant& Key) override;
  void AfterEditForm(bool Result, int Action) override;
  void ShowAgain() override;
  void GetCommandEnabled(QObject* Control, bool& Enabled) override;
  void AfterOpen() override;

private:
  TFldRec* MasterFieldNamed(const QString& Name);
  int GroupKey();
  void ReadTotals();
  std::unique_ptr<TFldsRec> FOwnRec;
  int FCount = 0;
  Currency FSumPrc;
  Currency FSumPay;
  Currency FSumStr;
};
