#pragma once
#include "GridTools.h"
#include "ZakLimDistr.h"

class TFltBoolean;
class TFltField;
class TFltSelect;

// The report's one statement: received per code, the spending of the year's procurement
// documents (a document with item lines by its lines only), the codes that are not
// procurements taken out or kept, the code rows, each row's code remainder and the total.
// P.BudCode and P.DistrCouCond are not used: documents have neither.
QStringList RepZakLimDistrSql(const TZakLimDistrParams& P);

// "Распределение лимитов" of the reports: the year's received limits by CBC and COSGU against
// what the procurement documents spend, with the spending by OKPD under each code. Read-only.
class TGridRepZakLimDistr : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridRepZakLimDistr(QWidget* Parent = nullptr);

  TFltField* FltYear = nullptr;
  TFltSelect* FltCou = nullptr;
  TFltBoolean* FltZakup = nullptr;

  int Year() const;
  TZakLimDistrParams Params() const;

  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void PrepareQuery() override;
  void SetupFields(TDataSet* DataSet) override;
};
