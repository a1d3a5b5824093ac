#pragma once
#include "AmbDateTime.h"

#include <QtCore/QString>
#include <functional>

class TAmbQuery;
class TIncSqlTStrings;
class TSqlTStrings;

// The register's current calculation month (first day; 0 when not set), process-wide.
TDateTime& CalcPeriod();
// "Рабочее место" + own centre + " ".
QString WorkplaceSettingsPrefix();
// The plain and the chart section of a workplace's stored period.
QString CalcPeriodSection(const QString& Place);
QString CalcPeriodPlanSection(const QString& Place);
// The stored period (0 when none): the chart section only, or either with the chart's first.
TDateTime ReadCalcPeriod(TAmbQuery* Query, const QString& Place, bool PlanOnly);
// Writes the chart section's period (delete and insert in one transaction).
bool SaveCalcPeriod(TAmbQuery* Query, const QString& Place, TDateTime Month);
// The stored period becomes CalcPeriod; without one the month picker asks ("Расчетный
// период") starting on the latest charged month. False, CalcPeriod unchanged, on cancel.
bool LoadCalcPeriod(bool PlanOnly);
// The month the register would ask about (the latest LastMY of the register, else CalcPeriod).
TDateTime SuggestedCalcPeriod();

// The month picker the period load asks through (tests script it).
extern std::function<bool(const QString& Caption, TDateTime& Month)> PickCalcPeriodHook;
// The workplace choice of a first start (reference 9); false when nothing was chosen.
extern std::function<bool(QString& Place)> ChooseWorkplaceHook;

// "Параметры предприятия" of the own centre and "Параметры платежных документов".
TIncSqlTStrings* EnterpriseParams();
TSqlTStrings* PaymentDocParams();
// Forgets both lists and the period (tests, a new session).
void ResetAssetsSettings();

// The start step of the workstation: workplace, enterprise parameters, period, payment
// document parameters; false ends the start.
bool LoadAssetsSettings();
