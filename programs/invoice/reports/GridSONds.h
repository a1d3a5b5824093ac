#pragma once
#include "GridTools.h"

#include <memory>

class TAmbQuery;
class TFltDate;
class TFltIntSimple;
class TFltReal;
class TFltSelect;
class TFltSelectValue;
class TFltString;
class TFltWrpPlace;

// Separate VAT accounting: per payer of outgoing invoices the opening balance, the charges and
// payments of the period and the closing balance, counting only the part of each invoice that
// bears the taxes the rate filter keeps. The whole calculation runs on the server in the work
// tables tmp_Bil, tmp_BilEnd and tmp_ListTax at every refresh, into the result table tmp_End the
// list reads; each is dropped on every path. Money products and quotients keep 4 decimals.
class TGridSONdsCustom : public TGridToolBar {
  Q_OBJECT
public:
  explicit TGridSONdsCustom(QWidget* Parent = nullptr);
  ~TGridSONdsCustom() override;

  static QString ResultTable() { return QStringLiteral("tmp_End"); }

  virtual void CreateResultTable() {}
  virtual void DropResultTable() {}
  virtual void FillResultTable() {}
  virtual void AddTotals() {}

  void Reopen() override;
  void SetQueryActive(bool Active) override;
  bool EditFilter() override;
  void GetOrderBy(QString& Text) override;
  void GetSortFields(QStringList& List) override;

  TFltSelectValue* FltBilFlgDir = nullptr;
  TFltDate* FltDateReg = nullptr;
  TFltString* FltBilCorName = nullptr;
  TFltSelect* FltCodePay = nullptr;
  TFltReal* FltTaxRate = nullptr;
  TFltIntSimple* FltRound = nullptr;
  TFltWrpPlace* FltBilPlace = nullptr;

protected:
  // Runs the statements on the scratch query.
  void Exec(const QStringList& Lines);
  // The registration-date bounds over Column: before the period (negated lower bound) or within it.
  QString DateCond(const QString& Column, bool BeforeStart);
  std::unique_ptr<TAmbQuery> QTmp;

private:
  void Calculate();
  bool FBuilding = false;
};

// "Раздельный учет по налогам".
class TGridSONds : public TGridSONdsCustom {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridSONds(QWidget* Parent = nullptr);

  void CreateResultTable() override;
  void DropResultTable() override;
  void FillResultTable() override;
  void AddTotals() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;

protected:
  TGridSONds(QWidget* Parent, bool WithVat);
  bool FWithVat;
};

// "Расшифровка раздельного учета по налогам(по плательщикам)": the same with the VAT parts.
class TGridSONdsBlc : public TGridSONds {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridSONdsBlc(QWidget* Parent = nullptr);

  void GetColumns(QStringList& List) override;
};
