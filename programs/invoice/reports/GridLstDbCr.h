#pragma once
#include "GridTools.h"
#include "TempTableBuild.h"

#include <memory>

class TAmbQuery;
class TFltBoolean;
class TFltField;
class TFltPeriod;
class TFltSelect;

// "Список кредиторов" / "Список дебиторов": the correspondents whose invoices and payments of a
// period do not balance, with invoiced, paid and the rest, a total row, and on request their
// accounting entries summed by account pair under each. Every refresh builds tmp_q, opens the
// list over it and drops it.
class TGridLstDbCr : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridLstDbCr(QWidget* Parent = nullptr);
  ~TGridLstDbCr() override;

  static QString WorkTable() { return QStringLiteral("tmp_q"); }
  // On: the side the organisation owes (kind 1) or the customers who overpaid (other kinds).
  bool Creditor = true;

  bool EditFilter() override;
  void PrepareQuery() override;
  void SetQueryActive(bool Active) override;
  void BuildQuery() override;
  void AfterReopen() override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;

  // " Март 2024г." or " период с января 2024г. по Март 2024г."
  QString PeriodCaption() const;

  TFltPeriod* FltPeriod = nullptr;
  TFltSelect* FltBilCodeType = nullptr;
  TFltSelect* FltPayCodeType = nullptr;
  TFltSelect* FltCodePay = nullptr;
  TFltField* FltSrcFin = nullptr;
  TFltBoolean* FltShowProv = nullptr;

private:
  int DocKind() const;
  // The condition of invoices (true) or of payments.
  QString DocCondition(bool Bills);
  void FillTable();
  std::unique_ptr<TAmbQuery> QTmp;
  TTempTableBuild FTmpBuild;
};
