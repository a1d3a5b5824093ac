#pragma once
#include "MTable.h"
#include "PrForm.h"
#include "ReportConfig.h"

#include <memory>

class TprLabel;

// Registers a payment demand configuration unless one of that name exists (another unit that
// registered first keeps its own): the month-in-words option, and fonts where asked.
TRepCfg* RegisterDemandPrintConfig(const TPrTitleFormClass& FormClass, const QString& Name, const QString& Caption,
                                   bool Fonts = true);

// "PltTreb", "PltTrebA" and "PltTrebPor", each unless its name is taken.
void RegisterDemandPrintConfigs();

// The payment demand on form 0401061. Its title query's row is copied into an in-memory table
// when it opens, and the title prints from that copy; subclasses give the query.
class TPrPTStdForm : public TPrTitleForm {
public:
  TPrPTStdForm();
  ~TPrPTStdForm() override;

  std::unique_ptr<TMTable> Data;
  std::unique_ptr<TDataSource> DataDS;

  TprLabel* LNum;
  TprLabel* LDate;
  TprLabel* LSum;
  TprLabel* LSumWords;
  TprLabel* LPurpose;
  TprLabel* LPayCond;

protected:
  // The texts computed from the row; nothing without a document key.
  virtual void FillComputed();
  QString DateText(const QString& CfgName, TDateTime Date) const;
};

// The collection order on form 0401071: the order's number, date and kind of payment with the
// payer's status, the sum, the sides and their banks, the payment codes and the tax requisites
// (fields 104 to 110), the purpose, signatures and the partial payments. Its title query's row is
// copied into an in-memory table as the demand's is; subclasses give the query.
class TPrIncPorStdForm : public TPrTitleForm {
public:
  TPrIncPorStdForm();
  ~TPrIncPorStdForm() override;

  std::unique_ptr<TMTable> Data;
  std::unique_ptr<TDataSource> DataDS;

  TprLabel* LCaption;
  TprLabel* LNum;
  TprLabel* LDate;
  TprLabel* LSum;
  TprLabel* LSumWords;
  TprLabel* LPurpose;

protected:
  // The texts computed from the row; nothing without a document key (a blank).
  virtual void FillComputed();
};

// A bill's payment demand, without acceptance ("PltTreb") or with it ("PltTrebA").
class TprPltTrebForm : public TPrPTStdForm {
public:
  TprPltTrebForm();

protected:
  void FillComputed() override;
};

// A bill's payment demand-order on form 0401064 ("PltTrebPor").
class TprPltTrebPorForm : public TPrTitleForm {
public:
  TprPltTrebPorForm();

  TprLabel* LNum;
  TprLabel* LDate;
  TprLabel* LSum;
  QList<TprLabel*> LSumWords;

private:
  void FillComputed();
};

// The SQL text of a bill's demand: the bill's fields with payer and receiver from the legal
// entities, the key condition appended by the print.
QStringList BillDemandSql(bool WithDateSend);
// Whole roubles, "-" and two digits of kopecks: 1234.50 gives "1234-50".
QString DemandOrderSumText(Currency Sum);
