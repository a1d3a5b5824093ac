/*
 * Holds the process-wide asset settings: the calculation month and two parameter lists read from
 * MFIniFile. LoadAssetsSettings settles the workplace first, because the names of the period's
 * sections contain it, then loads the enterprise list, the current firm, the period and the
 * payment list. A period is looked up for the workplace and chart, and the user is asked only when
 * none is stored. The accessors give out shared state, which ResetAssetsSettings drops.
 */
#include "AssetsSettings.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "CustomRef.h"
#include "Firm.h"
#include "MYForm.h"
#include "MfSection.h"
#include "SqlTStrings.h"
#include "SqlUtils.h"
#include "StrUtils.h"

#include <QtCore/QDate>
#include <memory>

std::function<bool(const QString&, TDateTime&)> PickCalcPeriodHook;
std::function<bool(QString&)> ChooseWorkplaceHook;

namespace {

const QString kPeriodName = QStringLiteral("Расчетный период");

// The holder is empty until LoadAssetsSettings fills it, so EnterpriseParams returns null before
// the first load and after a reset.
std::unique_ptr<TIncSqlTStrings>& EnterpriseList() {
  static std::unique_ptr<TIncSqlTStrings> list;
  return list;
}

std::unique_ptr<TSqlTStrings>& PaymentList() {
  static std::unique_ptr<TSqlTStrings> list;
  return list;
}

TDateTime FirstOfThisMonth() {
  const QDate d = QDate::currentDate();
  return TDateTime::EncodeDate(d.year(), d.month(), 1);
}

// Without an assets section the place is empty, and the period sections are then named by the
// centre alone.
QString AssetsPlace() {
  TMfSection* s = SectionAssets();
  return s ? s->Place() : QString();
}

// An installed hook replaces the standard month dialog completely; both report cancel as false.
bool PickMonth(const QString& Caption, TDateTime& Month) {
  return PickCalcPeriodHook ? PickCalcPeriodHook(Caption, Month) : PickMonthYear(Caption, Month);
}

}  // namespace

// Starts as the first day of the current month. The caller gets a reference, so an assignment
// through it changes the month for the whole process.
TDateTime& CalcPeriod() {
  static TDateTime period = FirstOfThisMonth();
  return period;
}

// There is no space before the number but one after it: centre 5 gives "Рабочее место5 ". Stored
// periods are found by this exact text, so a changed format would lose them.
QString WorkplaceSettingsPrefix() { return QStringLiteral("Рабочее место") + QString::number(OwnCouNo()) + QLatin1Char(' '); }

QString CalcPeriodSection(const QString& Place) { return WorkplaceSettingsPrefix() + Place; }

// With centre 5, place "A" and plan id 12 the section is "Рабочее место5 A\12".
QString CalcPeriodPlanSection(const QString& Place) {
  return CalcPeriodSection(Place) + QLatin1Char('\\') + CurrentPlanId();
}

// Reads just the first row, so when both sections hold a period the one of the chart wins and the
// plain one serves as a fallback. PlanOnly switches that fallback off.
TDateTime ReadCalcPeriod(TAmbQuery* Query, const QString& Place, bool PlanOnly) {
  const QString cond = PlanOnly ? QStringLiteral("Section=") + SqlStrLiteral(CalcPeriodPlanSection(Place))
                                : QStringLiteral("(Section=") + SqlStrLiteral(CalcPeriodSection(Place)) +
                                      QStringLiteral(" OR Section=") + SqlStrLiteral(CalcPeriodPlanSection(Place)) +
                                      QLatin1Char(')');
  Query->Close();
  // The chart section is the longer text of the two and sorts after the plain one.
  Query->SQL().Assign({QStringLiteral("SELECT Value"), QStringLiteral("FROM MFIniFile"), QStringLiteral("WHERE ") + cond,
                       QStringLiteral("AND Name=") + SqlStrLiteral(kPeriodName), QStringLiteral("ORDER BY Section DESC")});
  // A failed query gives the same zero date as a missing row, so callers treat both as "no period
  // stored".
  if (!TryRunQuery(Query, true)) return TDateTime();
  const TDateTime result = Query->IsEmpty() ? TDateTime() : StrToDateDmy(Query->Fields(0)->AsString().trimmed());
  Query->Close();
  return result;
}

// Deleting first leaves one row for the section and name, whether or not a period was stored
// before. Only the chart section is written; a period in the plain section stays as it is.
bool SaveCalcPeriod(TAmbQuery* Query, const QString& Place, TDateTime Month) {
  const QString section = SqlStrLiteral(CalcPeriodPlanSection(Place));
  Query->Close();
  Query->SQL().Assign({QStringLiteral("DELETE FROM MFIniFile WHERE Section=") + section +
                           QStringLiteral(" AND Name=") + SqlStrLiteral(kPeriodName) + QLatin1Char(';'),
                       QStringLiteral("INSERT INTO MFIniFile(Section,Name,Value) VALUES (") + section + QLatin1Char(',') +
                           SqlStrLiteral(kPeriodName) + QLatin1Char(',') + SqlStrLiteral(DateToStrDmy(Month)) +
                           QStringLiteral(");")});
  return TryRunQuery(Query, false);
}

TDateTime SuggestedCalcPeriod() {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT MAX(LastMY)"), QStringLiteral("FROM MFCard"),
                  QStringLiteral("WHERE Place=") + SqlStrLiteral(AssetsPlace()),
                  QStringLiteral("AND ") + PlanIdCondSql(QStringLiteral("Plan_Id")),
                  QStringLiteral("AND Reg=") + SqlIntLiteral(OwnCouNo())});
  TDateTime result;
  // MAX over no cards still returns one row holding NULL, so the IsNull test, not IsEmpty, catches
  // a register without cards.
  if (TryRunQuery(&q, true) && !q.IsEmpty() && !q.Fields(0)->IsNull()) result = q.Fields(0)->AsDateTime();
  return result.IsZero() ? CalcPeriod() : result;
}

bool LoadCalcPeriod(bool PlanOnly) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  const QString place = AssetsPlace();
  const TDateTime stored = ReadCalcPeriod(&q, place, PlanOnly);
  // A stored month is taken as it is, without asking the user or writing anything.
  if (!stored.IsZero()) {
    CalcPeriod() = stored;
    return true;
  }
  TDateTime month = SuggestedCalcPeriod();
  if (!PickMonth(QStringLiteral("Расчетный период"), month)) return false;
  // The picker may return any day of the month; the period is kept as its first day, so 17.05
  // becomes 01.05.
  int y = 0, m = 0, d = 0;
  month.DecodeDate(y, m, d);
  CalcPeriod() = TDateTime::EncodeDate(y, m, 1);
  SaveCalcPeriod(&q, place, CalcPeriod());
  return true;
}

TIncSqlTStrings* EnterpriseParams() { return EnterpriseList().get(); }
TSqlTStrings* PaymentDocParams() { return PaymentList().get(); }

// Destroys both lists, so pointers obtained earlier from EnterpriseParams or PaymentDocParams must
// not be used afterwards.
void ResetAssetsSettings() {
  EnterpriseList().reset();
  PaymentList().reset();
  CalcPeriod() = FirstOfThisMonth();
}

bool LoadAssetsSettings() {
  TMfSection* section = SectionAssets();
  if (!section) return false;
  // The workplace is asked for only while the section has none. The hook goes first, then
  // reference 9; if neither is available, nothing is chosen and the start ends.
  if (section->Place().isEmpty()) {
    QString place;
    bool chosen = false;
    if (ChooseWorkplaceHook) {
      chosen = ChooseWorkplaceHook(place);
    } else if (TCustomRef* ref = FindRefByNumber(9)) {
      Variant key;
      QString text, name;
      chosen = ref->LookupText(false, true, false, true, key, text, name);
      // The chosen row's text is preferred; its key stands in when the text is empty.
      if (chosen) place = text.isEmpty() ? key.ToString() : text;
    }
    if (!chosen || place.trimmed().isEmpty()) return false;
    // Must precede LoadCalcPeriod, which reads the place back from the section.
    section->SetPlace(place.trimmed());
    section->SaveIfModified();
  }
  // The list is created once for the centre of that moment; later calls reload the same object, so
  // pointers to it stay valid. Another centre needs ResetAssetsSettings first.
  if (!EnterpriseList())
    EnterpriseList() = std::make_unique<TIncSqlTStrings>(QStringLiteral("MFIniFile"), QStringLiteral("Параметры предприятия"),
                                                         OwnCouNo());
  EnterpriseList()->Load();
  EnterpriseList()->EnsureNames({QStringLiteral("Название")});
  bool ok = false;
  // An empty or non-numeric value becomes firm code 0.
  const int firm = EnterpriseList()->Values(QStringLiteral("CurFirmCode")).trimmed().toInt(&ok);
  SetCurrentFirmCode(ok ? firm : 0);
  // Passing false also accepts a period stored in the plain workplace section. Cancelling the
  // picker ends the load before the payment list is read.
  if (!LoadCalcPeriod(false)) return false;
  if (!PaymentList())
    PaymentList() = std::make_unique<TSqlTStrings>(QStringLiteral("MFIniFile"), QStringLiteral("Параметры платежных документов"));
  PaymentList()->Load();
  PaymentList()->EnsureNames({QStringLiteral("Вид платежа"), QStringLiteral("Срок для акцепта"),
                              QStringLiteral("Дата отсылки документов"), QStringLiteral("Вид операции"),
                              QStringLiteral("Назначение платежа"), QStringLiteral("Срок платежа"),
                              QStringLiteral("Очередность платежа"), QStringLiteral("Код"), QStringLiteral("Резервное поле")});
  return true;
}
