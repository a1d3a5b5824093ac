#pragma once
#include "FormReport.h"

class QComboBox;
class QSpinBox;
class TFltField;
class TFltLook;

// The filter "Фильтр ведомости" of the two statements of guard kinds: the guard kind (and for
// the contracts' statement the hourly tariff) on the lines, the contract link with its kind,
// number and owner, and the object link with its name, district and street. KindPrefix and
// KindColumn name the guard kind's column, ContractPrefix and ContractColumn the rows' contract
// key, ObjectPrefix, ObjectColumn and ObjectKey the link to the objects; an object link on the
// contract's key (ObjectPrefix "AgrHdr") sits inside the contract link.
struct TGuardStatementFilter {
  TFltField* MnsCode = nullptr;
  TFltField* TimeTrf = nullptr;
  TFltLook* Contract = nullptr;
  TFltLook* Object = nullptr;
  void Create(TDBFlt* Flt, bool WithTariff, const QString& KindPrefix, const QString& KindColumn, const QString& ContractPrefix,
              const QString& ContractColumn, const QString& ObjectPrefix, const QString& ObjectColumn, const QString& ObjectKey);
};

// "Справка по видам охраны (по договорам)": the guard kinds of the contracts in force in one
// month, each contract version counted for the days it was in force, grouped by the clerk's
// choice over tmp_tmplst.
class TVHourAgr : public TFormReport {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TVHourAgr(QWidget* Parent = nullptr);

  QComboBox* EMonth;
  QSpinBox* EYear;
  TGuardStatementFilter Filter;

  int Month() const;
  int Year() const;
  void SetPeriod(int Year, int Month);
  // The statements that fill tmp_tmphst and tmp_tmplst for the chosen month.
  QStringList ReportSql();
  QString ReportTitle();

  void BuildQuery() override;
  void PrepareQuery() override;
  void ShowResult() override;
  void GetCaptionText(QString& Text) override;
};

// The window of the program run, shown modally on every call.
void ShowVHourAgr(QWidget* Owner);
