#pragma once
// The grouped statements of eng at a date: the conventional installations serviced by each
// fitter ("Список обслуживаемых условных установок") and the alarm means installed on the
// guarded objects ("Наличие средств ОПС").
#include "AmbDateTime.h"
#include "FormReport.h"

class TDateEdit;
class TFltBits;
class TFltSelect;

// The date above the filter, "Составить" and "Закрыть", and the result's caption.
class TrSimplReport : public TFormReport {
  Q_OBJECT
public:
  TDateEdit* EDate = nullptr;
  TFltSelect* FltMnt = nullptr;
  TFltBits* FltObjStat = nullptr;

  TDateTime ReportDate() const;
  // The batches that fill the base table.
  virtual QStringList ReportSql() = 0;
  // The caption's head, the date and "." appended.
  virtual QString TitleHead() const = 0;
  QString ReportTitle();

  bool ValidateRecord() override;
  void GetOkCaption(QString& Text) override;
  void GetCancelCaption(QString& Text) override;
  void BuildQuery() override;
  void PrepareQuery() override;
  void ShowResult() override;

protected:
  TrSimplReport(QWidget* Parent, const char* Name, const QString& Caption, const QString& DateLabel);
  // The " AND code IN (…)" of the chosen states, empty when the field is off.
  QString StateCondition(const QString& Column) const;
  // The filters on the object: its name, contract number, owner, address, station and site.
  void AddObjectFilters();
  // "Состояние", read by the report's own steps.
  void AddStateFilter();
  QString FBaseTable;
};

// "Список обслуживаемых условных установок": each object's weight, shared among its fitters.
class TrPltSimpl : public TrSimplReport {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TrPltSimpl(QWidget* Parent = nullptr);
  QStringList ReportSql() override;
  QString TitleHead() const override { return QStringLiteral("Список обслуживания УУ на "); }
  void GetCaptionText(QString& Text) override { Text = QStringLiteral("Список обслуживаемых условных установок"); }
};

// "Наличие средств ОПС": the group rows of each object's equipment set valid at the date.
class TrAprSimpl : public TrSimplReport {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TrAprSimpl(QWidget* Parent = nullptr);
  TFltSelect* FltNomCode = nullptr;
  QStringList ReportSql() override;
  QString TitleHead() const override { return QStringLiteral("Список средств ОПС на "); }
  void GetCaptionText(QString& Text) override { Text = QStringLiteral("Наличие средств ОПС"); }
};

// The windows of the menu, made on first use and shown modally on every call.
void ShowPltSimpl(QWidget* Owner);
void ShowAprSimpl(QWidget* Owner);
