/*
 * Builds a monthly statement of guard kinds from contract versions. ReportSql turns the chosen
 * month and the filter into statements that weigh each version by its days in force, price its
 * lines in tmp_tmplst and add tax; BuildQuery puts them into Query and hands it to Groups for the
 * grouping; PrepareQuery runs the base step and drops the temp tables on success and on failure.
 * The column prefixes given to the filter must match the table aliases in ReportSql. SQL and title
 * both read the month afresh from the two period controls.
 */
#include "VHourAgr.h"

#include "AgrFilters.h"
#include "AgrSums.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BilPlace.h"
#include "DBFlt.h"
#include "DateUtils.h"
#include "FltFlags.h"
#include "FltLook.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "QGrpEdtForm.h"
#include "QueryUtils.h"
#include "QueryWindow.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "WindowActions.h"
#include "Workplace.h"

#include <QtCore/QDate>
#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolButton>

namespace {

constexpr int kGuardKindRef = 118;
// Contract and line state bits: 48 terminated, 40 suspended or terminated, 42 the line's own
// stops, 2 a line not counted.
constexpr int kTerminated = 48;
// 40 is 32 + 8 and is tested for any common bit: a suspended state 32 and a terminated 48 both
// give 32, while 16 gives 0. kTerminated has to match in full instead, since 16 and 32 each share
// a bit with 48.
constexpr int kStopped = 40;
// The bits of kStopped plus kLineOff (40 + 2), so under a version in force one test refuses both a
// stopped line and an uncounted one.
constexpr int kLineStopped = 42;
constexpr int kLineOff = 2;

// Swallows every error because it is cleanup: PrepareQuery calls it while an exception is on its
// way out, and a failed DROP must not take that exception's place. IF EXISTS covers a script that
// stopped before its CREATE.
void DropTables(const QString& DatabaseName, const QString& Tables) {
  TAmbQuery q;
  q.SetDatabaseName(DatabaseName);
  q.SetParamCheck(false);
  try {
    RunQueryLines(&q, false, {QStringLiteral("DROP TABLE IF EXISTS ") + Tables});
  } catch (...) {
  }
}

QString D(const QDate& Date) { return SqlDateLiteral(TDateTime::FromDate(Date)); }

}  // namespace

// Adds the fields to Flt and keeps pointers to those whose SQL is asked for one by one. Every
// field is left switched off, so an untouched filter adds no condition in ReportSql. TimeTrf stays
// null without WithTariff, so it has to be checked before use.
void TGuardStatementFilter::Create(TDBFlt* Flt, bool WithTariff, const QString& KindPrefix, const QString& KindColumn,
                                   const QString& ContractPrefix, const QString& ContractColumn, const QString& ObjectPrefix,
                                   const QString& ObjectColumn, const QString& ObjectKey) {
  // A link's fields take its prefix: the links name their own columns in full, the fields inside
  // a link name the related table's columns alone.
  Flt->Title = QStringLiteral("Фильтр ведомости");
  // The number of fields already under a parent serves as the position of the next, so fields line
  // up in the order of these calls.
  const auto at = [Flt](TFltField* Parent) { return FltFieldCount(Flt, Parent); };
  MnsCode = AddFltSelect(Flt, nullptr, at(nullptr), QStringLiteral("FltMnsCode"), QStringLiteral("Вид охраны"), QString(),
                         KindPrefix + QLatin1Char('.') + KindColumn, kGuardKindRef, false);
  MnsCode->SetIsOn(false);
  if (WithTariff) {
    auto* trf = static_cast<TFltNumeric*>(CreateFltField(QStringLiteral("TFltReal"), Flt, nullptr, KindPrefix + QStringLiteral(".timetrf"), QString(),
                                                         QStringLiteral("Поврем.тариф"), QStringLiteral("FltTimeTrf"), at(nullptr)));
    trf->IncBounds = false;
    trf->SetIsOn(false);
    TimeTrf = trf;
  }
  Contract = static_cast<TFltLook*>(CreateFltField(QStringLiteral("TFltLook"), Flt, nullptr, ContractPrefix + QLatin1Char('.') + ContractColumn,
                                                   QString(), QStringLiteral("Договор"), QStringLiteral("FltAgr"), at(nullptr)));
  Contract->RelTab = QStringLiteral("AgrHdr");
  Contract->RelFld = QStringLiteral("agrkey");
  Contract->SelectInJoin = false;
  auto* kind = static_cast<TFltBits*>(CreateFltField(QStringLiteral("TFltBits"), Flt, Contract, QStringLiteral("kind"), QString(),
                                                     QStringLiteral("Вид договора"), QStringLiteral("FltAgrKind"), at(Contract)));
  // Each choice is a caption and its value, parted by a semicolon.
  const QStringList kinds{QStringLiteral("С юр.лицами;1"), QStringLiteral("С физ.лицами;2")};
  kind->SetChoiceList(&kinds);
  kind->SetIsOn(false);
  AddFltString(Flt, Contract, at(Contract), QStringLiteral("FltAgrNum"), QStringLiteral("Номер договора"), QString(), QStringLiteral("agrnum"),
               FltOpt(fsoUpCase) | FltOpt(fsoSubLStr))
      ->SetIsOn(false);
  // Decides the shape of the object link. On AgrHdr it hangs under Contract and takes its bare
  // column, so "agrkey" stays "agrkey"; on another table it stands at the top level with its
  // prefix, so prefix "x" and column "objcode" would give "x.objcode".
  const bool inContract = ObjectPrefix.compare(QLatin1String("AgrHdr"), Qt::CaseInsensitive) == 0;
  TFltLook* parent = inContract ? Contract : nullptr;
  Object = static_cast<TFltLook*>(CreateFltField(QStringLiteral("TFltLook"), Flt, parent,
                                                 inContract ? ObjectColumn : ObjectPrefix + QLatin1Char('.') + ObjectColumn, QString(),
                                                 QStringLiteral("Объект"), QStringLiteral("FltObj"), at(parent)));
  Object->RelTab = QStringLiteral("AgrObj");
  Object->RelFld = ObjectKey;
  Object->SelectInJoin = false;
  AddFltString(Flt, Object, at(Object), QStringLiteral("FltObjName"), QStringLiteral("Наименование объекта"), QString(), QStringLiteral("name"),
               FltOpt(fsoUpCase) | FltOpt(fsoSubLStr))
      ->SetIsOn(false);
  AddFltSelect(Flt, Object, at(Object), QStringLiteral("FltObjRgn"), QStringLiteral("Район объекта"), QString(), QStringLiteral("rgncode"),
               kRegionRef, false)
      ->SetIsOn(false);
  AddFltSelect(Flt, Object, at(Object), QStringLiteral("FltObjStr"), QStringLiteral("Улица объекта"), QString(), QStringLiteral("strcode"),
               kStreetRef, false)
      ->SetIsOn(false);
  AddAgrOwnerFilter(Flt, Contract, at(Contract), QStringLiteral("corcode"), QStringLiteral("corspr"))->SetIsOn(false);
  Contract->SetIsOn(false);
  Object->SetIsOn(false);
}

TVHourAgr::TVHourAgr(QWidget* Parent) : TFormReport(Parent) {
  setObjectName(QStringLiteral("VHourAgr"));
  setWindowTitle(QStringLiteral("Справка по видам охраны (по договорам)"));
  BtnOk->setText(QStringLiteral("Составить"));
  BtnCancel->setText(QStringLiteral("Закрыть"));
  Query->SetDatabaseName(CurrentDatabaseName());
  // The statements contain ::date casts and take no parameters, the dates being written in as
  // literals, so parameter checking is off.
  Query->SetParamCheck(false);
  // "l" is the alias of AgrObjLst and "h" that of AgrHst in ReportSql; renaming either there means
  // renaming it here. The object link matches the contract's agrkey with agrcode in AgrObj.
  Filter.Create(flt, true, QStringLiteral("l"), QStringLiteral("mnscode"), QStringLiteral("h"), QStringLiteral("agrcode"), QStringLiteral("AgrHdr"),
                QStringLiteral("agrkey"), QStringLiteral("agrcode"));

  auto* row = new QWidget(this);
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);
  EMonth = new QComboBox(row);
  EMonth->setObjectName(QStringLiteral("EMonth"));
  // The items stand in calendar order without a blank one, which lets Month and SetPeriod convert
  // by adding or taking away 1.
  for (int m = 1; m <= 12; ++m) EMonth->addItem(MonthNameNominative(m));
  EYear = new QSpinBox(row);
  EYear->setObjectName(QStringLiteral("EYear"));
  const int year = QDate::currentDate().year();
  EYear->setRange(year - 5, year + 5);
  h->addWidget(new QLabel(QStringLiteral("За месяц"), row));
  h->addWidget(EMonth);
  h->addWidget(new QLabel(QStringLiteral("Год"), row));
  h->addWidget(EYear);
  h->addStretch(1);
  AddControl(row);
  SetPeriod(year, QDate::currentDate().month());

  Groups.BaseTable = QStringLiteral("#tmplst");
  Groups.IsGo = true;
  // A grouping is written as caption, expression, result name and, where a name has to be looked
  // up, the join that supplies it. The joins start from columns of tmp_tmplst, so those columns
  // must keep their names in ReportSql.
  Groups.GrpFields().LoadFromStrings(
      {QStringLiteral("Вид охраны;mns.name;mnsname;LEFT OUTER JOIN reference mns ON mns.code=tmp_tmplst.plncode"),
       QStringLiteral("Договор;agr.agrnum;agrname;LEFT OUTER JOIN AgrHdr agr ON agr.agrkey=tmp_tmplst.agrcode"),
       QStringLiteral("Собственник;corname;corname"),
       QStringLiteral("Объект;obj.name;objname;LEFT OUTER JOIN AgrObj obj ON obj.objkey=tmp_tmplst.objcode")});
  Groups.SumFields().LoadFromStrings({QStringLiteral("Кол-во часов;timqnt;timq"), QStringLiteral("Кол-во УУ;plnqnt;plnq"),
                                      QStringLiteral("Сумма за часы;tims;tims;curr"), QStringLiteral("Сумма за УУ;plns;plns;curr"),
                                      QStringLiteral("Сумма НДС;tmp_tmplst.TaxSum;TaxSum;curr"),
                                      QStringLiteral("Сумма с НДС;tmp_tmplst.AllSum;AllSum;curr")});
  Groups.SetReportId(QStringLiteral("VedHourAgr"));
  Groups.CanAutoRead = true;
  // The editor gets the address of Groups, the same object BuildQuery uses, so the clerk's choice
  // needs no copying back.
  GroupEditor()->SetGroups(&Groups);
  GroupEditor()->show();
}

int TVHourAgr::Month() const { return EMonth->currentIndex() + 1; }
int TVHourAgr::Year() const { return EYear->value(); }

// Month counts from 1 to 12. Outside that range the combo box has no current item, Month() gives 0
// and no valid date can be made. A year beyond five years either side of the current one is held
// to the nearest limit by the spin box.
void TVHourAgr::SetPeriod(int Year, int Month) {
  EYear->setValue(Year);
  EMonth->setCurrentIndex(Month - 1);
}

// The order of the statements matters: versions first, then their days, then the lines, then the
// scaling by days, the sums and last the tax, each step reading what the one before it stored. The
// leading DROP clears tables left over in the session, which would make CREATE fail.
QStringList TVHourAgr::ReportSql() {
  const QDate first(Year(), Month(), 1);
  const QDate last(Year(), Month(), DaysOfMonth(Year(), Month()));
  const QString f = D(first), l = D(last);
  // The contract part of the filter chooses the versions; the line part the lines.
  QString contract;
  // The condition goes into both inserts of versions and has to keep or refuse a contract as a
  // whole: the days of a version are counted up to the next one among the rows kept, so a missing
  // version would lengthen its neighbour. The object's conditions have no call of their own here,
  // as that link sits inside Contract.
  if (Filter.Contract->GetIsOn()) contract = Filter.Contract->GetSql().trimmed();
  const QString andContract = contract.isEmpty() ? QString() : QStringLiteral(" AND ") + contract;
  QStringList lines;
  for (TFltField* x : {Filter.MnsCode, Filter.TimeTrf})
    if (x && x->GetIsOn()) {
      // An empty condition is skipped, or the join below would leave two ANDs side by side.
      const QString c = x->GetSql().trimmed();
      if (!c.isEmpty()) lines << c;
    }
  // Goes after the bracketed choice between versions in force and suspended ones, so the line
  // filter holds for both. Without those outer brackets AND would bind to the suspended branch
  // alone.
  const QString andLines = lines.isEmpty() ? QString() : QStringLiteral(" AND ") + lines.join(QStringLiteral(" AND "));
  // A version in force for the whole month has exactly this many days. For objects other than
  // flats that count is replaced by defdays, so with defdays 30 a full 31-day month gives the
  // factor 30/30 and not 31/30, while 10 days give 10/30. A flat with defdays 30 gets 30/30 for 20
  // days and 15/30 for 12. Where defdays is null or 0 the scaling is skipped and the amounts stay
  // whole.
  const int days = DaysOfMonth(Year(), Month());

  // The two version inserts cannot overlap: one takes signings after the first day, the other the
  // latest signing up to and including it. Take June with versions signed on 10 May and 11 June,
  // the second with OldDate 10 May: the first gets 11 - 1 = 10 days, the second 30 - 11 + 1 = 20,
  // together 30. Versions left with no days, or terminated, are deleted before lines are read.
  // Hours are scaled before tims is worked out from them; a nonzero atsum keeps the scaled stored
  // sum instead.
  QStringList sql{
      QStringLiteral("DROP TABLE IF EXISTS tmp_tmphst, tmp_tmplst"),
      QStringLiteral("CREATE TEMP TABLE tmp_tmphst(hstcode INTEGER NULL, bdate TIMESTAMP(0) NULL, edate TIMESTAMP(0) NULL, sqnstat SMALLINT NULL,"
                     " numdays NUMERIC(28,4) NULL, agrcode INTEGER NULL)"),
      QStringLiteral("CREATE TEMP TABLE tmp_tmplst(corname VARCHAR(70) NULL, agrcode INTEGER NULL, hstcode INTEGER NULL, objcode INTEGER NULL,"
                     " plncode INTEGER NULL, plntrf NUMERIC(19,4) NULL, timtrf NUMERIC(19,4) NULL, plnqnt NUMERIC(28,2) NULL,"
                     " timqnt NUMERIC(28,2) NULL, numdays NUMERIC(28,4) NULL, defdays NUMERIC(28,4) NULL, tims NUMERIC(19,4) NULL,"
                     " plns NUMERIC(19,4) NULL, HdrSum NUMERIC(19,4) NULL, HdrTaxSum NUMERIC(19,4) NULL, TaxRate DOUBLE PRECISION NULL,"
                     " TaxSum NUMERIC(19,4) NULL, AllSum NUMERIC(19,4) NULL, atsum SMALLINT NULL, kind SMALLINT NULL)"),
      // The versions signed inside the month, and each contract's version in force on its first day.
      QStringLiteral("INSERT INTO tmp_tmphst(hstcode,bdate,sqnstat,numdays,agrcode) SELECT h.HstKey,h.OldDate,h.SqnStat,0,h.AgrCode FROM AgrHst h") +
          QStringLiteral(" WHERE (h.sgndate > ") + f + QStringLiteral(" AND h.sgndate <=") + l + QLatin1Char(')') + andContract,
      QStringLiteral("INSERT INTO tmp_tmphst(hstcode,bdate,sqnstat,numdays,agrcode) SELECT h.HstKey,NULL,h.SqnStat,0,h.AgrCode FROM AgrHst h") +
          QStringLiteral(" WHERE h.HstKey=(SELECT s.HstKey FROM AgrHst s WHERE s.AgrCode=h.AgrCode AND s.sgndate<=") + f +
          QStringLiteral(" ORDER BY s.sgndate DESC, s.HstKey DESC LIMIT 1)") + andContract,
      // The days each version was in force within the month: up to the next version's signing
      // (that day not counted), the last one to the month's end (counted).
      QStringLiteral("UPDATE tmp_tmphst t SET numdays=GREATEST(d.days,0) FROM (SELECT x.hstcode,") +
          QStringLiteral(" CASE WHEN x.nextsgn IS NOT NULL THEN x.nextsgn::date - GREATEST(COALESCE(x.nextbdate,") + f + QStringLiteral("),") + f +
          QStringLiteral(")::date") + QStringLiteral(" ELSE ") + l + QStringLiteral("::date - GREATEST(x.sgndate,") + f + QStringLiteral(")::date + 1 END days") +
          QStringLiteral(" FROM (SELECT t.hstcode,h.sgndate,LEAD(h.sgndate) OVER w nextsgn,LEAD(t.bdate) OVER w nextbdate") +
          QStringLiteral(" FROM tmp_tmphst t JOIN AgrHst h ON h.HstKey=t.hstcode WINDOW w AS (PARTITION BY t.agrcode ORDER BY h.sgndate,t.hstcode)) x) d") +
          QStringLiteral(" WHERE d.hstcode=t.hstcode"),
      QStringLiteral("DELETE FROM tmp_tmphst WHERE COALESCE(numdays,0)=0 OR (COALESCE(sqnstat,0) & ") + QString::number(kTerminated) +
          QStringLiteral(")=") + QString::number(kTerminated),
      // A version in force takes its counted lines; a suspended one only the lines counted always.
      QStringLiteral("INSERT INTO tmp_tmplst(agrcode,hstcode,objcode,plncode,timtrf,plnqnt,timqnt,plntrf,numdays,defdays,tims,atsum,kind)") +
          QStringLiteral(" SELECT l.AgrCode,t.hstcode,l.ObjCode,l.MnsCode,l.TimeTrf,SUM(l.PlnQnt),SUM(l.TimeQnt),l.PlnTrf,t.numdays,sch.DayMdl,") +
          QStringLiteral("SUM(l.TimeSum),l.ClcAtSum,o.Kind FROM tmp_tmphst t JOIN AgrObjLst l ON l.AgrCode=t.agrcode AND l.HstCode=t.hstcode") +
          QStringLiteral(" LEFT OUTER JOIN AgrObjSch sch ON sch.ObjCode=l.ObjCode AND sch.HstCode=l.HstCode") +
          QStringLiteral(" LEFT OUTER JOIN AgrObj o ON o.ObjKey=l.ObjCode WHERE ((") +
          QStringLiteral("(COALESCE(t.sqnstat,0) & %1)=0 AND (COALESCE(l.SqnStat,0) & %2)=0) OR ((COALESCE(t.sqnstat,0) & %1)<>0")
              .arg(kStopped)
              .arg(kLineStopped) +
          QStringLiteral(" AND COALESCE(l.ClcAlways,0)<>0 AND (COALESCE(l.SqnStat,0) & %1)=0))").arg(kLineOff) + andLines +
          QStringLiteral(" GROUP BY l.AgrCode,t.hstcode,l.ObjCode,l.MnsCode,l.PlnTrf,l.TimeTrf,sch.DayMdl,l.ClcAtSum,o.Kind,t.numdays"),
      // A flat counts whole above 15 days and half otherwise; another object whole only for the
      // whole month.
      QStringLiteral("UPDATE tmp_tmplst SET numdays=CASE WHEN numdays>15 THEN defdays ELSE defdays/2 END WHERE kind=2"),
      QStringLiteral("UPDATE tmp_tmplst SET numdays=defdays WHERE COALESCE(kind,0)<>2 AND numdays=") + QString::number(days),
      QStringLiteral("UPDATE tmp_tmplst SET timqnt=timqnt*numdays/defdays, plntrf=plntrf*numdays/defdays, tims=tims*numdays/defdays") +
          QStringLiteral(" WHERE COALESCE(defdays,0)<>0"),
      QStringLiteral("UPDATE tmp_tmplst SET plns=plntrf*plnqnt"),
      QStringLiteral("UPDATE tmp_tmplst SET tims=timtrf*timqnt WHERE COALESCE(atsum,0)=0"),
      QStringLiteral("UPDATE tmp_tmplst t SET corname=(SELECT left(cor.name,70) FROM AgrHdr agr LEFT OUTER JOIN allref cor") +
          QStringLiteral(" ON cor.codespr=agr.corspr AND cor.code=agr.corcode WHERE agr.agrkey=t.agrcode)")};
  // Tax is taken on hours and installations together, a missing sum counting as 0, so both must be
  // final by now.
  QStringList sums;
  AddTaxUpdateSql(sums, true, QStringLiteral("tmp_tmplst"), QStringLiteral("agrcode"), QStringLiteral("hstcode"), QStringLiteral("HdrSum"),
                  QStringLiteral("HdrTaxSum"), QStringLiteral("(COALESCE(tims,0)+COALESCE(plns,0))"), QStringLiteral("TaxRate"), QStringLiteral("TaxSum"),
                  QStringLiteral("AllSum"), false);
  // The tax helper writes one statement over two lines.
  QString pending;
  // Lines are gathered until one ends in a semicolon, which is cut off because BuildQuery puts GO
  // after each statement. "A", "B;", "C" become "A B" and, through the check after the loop, "C".
  for (const QString& s : sums) {
    pending += (pending.isEmpty() ? QString() : QStringLiteral(" ")) + s;
    if (s.trimmed().endsWith(QLatin1Char(';'))) {
      sql << pending.trimmed().chopped(1);
      pending.clear();
    }
  }
  if (!pending.trimmed().isEmpty()) sql << pending.trimmed();
  // The versions are used up here, but tmp_tmplst has to stay for the grouping.
  sql << QStringLiteral("DROP TABLE IF EXISTS tmp_tmphst");
  return sql;
}

QString TVHourAgr::ReportTitle() {
  const QDate first(Year(), Month(), 1);
  const QDate last(Year(), Month(), DaysOfMonth(Year(), Month()));
  QString title = QStringLiteral("Ведомость по видам охраны за период с ") + first.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" по ") +
                  last.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char('.');
  // The filter's caption follows after a carriage return, and only when the filter is active.
  if (flt->IsActive()) title += QStringLiteral("\rФильтр: ") + flt->GetCaptionText();
  return title;
}

// Assign replaces the former script, so a repeated run starts afresh with the current period and
// filter. Groups comes second because it works on the query that already holds the script.
void TVHourAgr::BuildQuery() {
  QStringList script;
  for (const QString& s : ReportSql()) script << s << QStringLiteral("GO");
  Query->SQL().Assign(script);
  Groups.BuildQuery(*Query);
}

// Drops both tables whether the base step succeeds or throws, and passes the exception on.
// tmp_tmphst is named as well, since a failure midway can leave it behind.
void TVHourAgr::PrepareQuery() {
  try {
    TFormReport::PrepareQuery();
  } catch (...) {
    DropTables(Query->DatabaseName(), QStringLiteral("tmp_tmphst, tmp_tmplst"));
    throw;
  }
  DropTables(Query->DatabaseName(), QStringLiteral("tmp_tmphst, tmp_tmplst"));
}

void TVHourAgr::ShowResult() { ShowQueryGrid(Query.get(), ReportTitle()); }

void TVHourAgr::GetCaptionText(QString& Text) { Text = QStringLiteral("Справка по видам охраны (по договорам)"); }

// The window is built once and kept, so period and filter survive between calls. QPointer turns
// null when the window is destroyed, for instance along with Owner, and the next call then builds
// a new one. The window flag keeps a form with a parent from being drawn inside that parent.
void ShowVHourAgr(QWidget* Owner) {
  static QPointer<TVHourAgr> window;
  if (!window) {
    window = new TVHourAgr(Owner);
    window->setWindowFlag(Qt::Window, true);
    window->SetModeAndRecord(actView, nullptr);
  }
  window->ShowModal();
}
