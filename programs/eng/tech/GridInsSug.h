#pragma once
// The control of inspections: the suggestions still to be carried out ("Контроль"), the number
// of inspection acts per object and month ("Статистика обследования") and the half-year screen
// of inspections against the number each object requires ("Экран-график обследований").
#include "AmbDateTime.h"
#include "GridEngIns.h"
#include "GridWorkTable.h"

#include <memory>

class TAmbQuery;
class TFltBits;
class TFltBoolean;
class TFltDateSimple;
class TFltInteger;
class TFltIntSimple;
class TFltSelect;

// "Контроль": the open suggestions of all acts; inside an act, the act's suggestions.
class TGridInsSug : public TGridEngSug {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridInsSug(QWidget* Parent = nullptr);

  TFltDateSimple* FltExcDate = nullptr;
  QAction* nObject = nullptr;
  QAction* nAgreement = nullptr;
  QAction* nAct = nullptr;

  void ShowObject();
  void ShowAgreement();
  void EditAct();

  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
};

// "Статистика обследования": per object, the inspection acts of each month of a range of a year.
class TgridPrsObs : public TGridWorkTable {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TgridPrsObs(QWidget* Parent = nullptr);
  ~TgridPrsObs() override;

  TFltIntSimple* FltYear = nullptr;
  TFltInteger* FltMonths = nullptr;
  TFltSelect* FltEng = nullptr;
  TFltSelect* FltIns = nullptr;
  TFltSelect* FltOwner = nullptr;
  TFltBits* FltState = nullptr;

  // The months and the period in force after the filter's correction.
  int MonthFrom = 1;
  int MonthTo = 12;
  TDateTime PeriodBeg() const;
  TDateTime PeriodEnd() const;
  // Corrects the filter's year and months as an accepted filter does.
  virtual void CorrectFilter();
  QStringList FillStatements();

  bool EditFilter() override;
  void GetColumns(QStringList& List) override;
  void PrepareQuery() override;
  void BuildQuery() override;
  void SetupFields(TDataSet* DataSet) override;

protected:
  // The half-year screen: its filter fields in their places and InspNum in the table.
  TgridPrsObs(QWidget* Parent, bool HalfYear);
  virtual void AppendPassedFilter(QStringList& Sql) { (void)Sql; }
  int Year() const;
  bool FHalfYear = false;
  TFltBoolean* FFirstHalf = nullptr;
  TFltBoolean* FPassed = nullptr;

private:
};

// "Экран-график обследований": a half-year of the statistics with the inspections required.
class TgridPrsScr : public TgridPrsObs {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TgridPrsScr(QWidget* Parent = nullptr);

  TFltBoolean* FltFirstHalf = nullptr;
  TFltBoolean* FltPassed = nullptr;

  void CorrectFilter() override;

protected:
  void AppendPassedFilter(QStringList& Sql) override;
};
