/*
 * Builds two dated reports, one of installations per fitter and one of alarm equipment, by filling
 * a temporary table that Groups then totals by the chosen fields. TrSimplReport holds the shared
 * run: the date is checked, BuildQuery turns the derived ReportSql into a script and adds the
 * grouping, PrepareQuery runs it and drops the tables, and ShowResult displays the rows. A derived
 * constructor must set FBaseTable and Groups.BaseTable to the table its ReportSql fills. ShowOnce
 * keeps one window per report.
 */
#include "RepSimpl.h"

#include "AgrRef.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DBFlt.h"
#include "DateEdit.h"
#include "EngObjSql.h"
#include "FltFlags.h"
#include "FltSelect.h"
#include "FltString.h"
#include "GridEngObj.h"
#include "NomOps.h"
#include "Prompter.h"
#include "QGrpEdtForm.h"
#include "QueryUtils.h"
#include "QueryWindow.h"
#include "SqlUtils.h"
#include "WindowActions.h"
#include "StrUtils.h"

#include <QtCore/QPointer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// The scripts use these names, while Groups.BaseTable spells the report tables "#tmppln" and
// "#tmpapr"; a rename has to change both spellings.
const QString kPln = QStringLiteral("tmp_tmppln");
const QString kSel = QStringLiteral("tmp_tmpselobj");
const QString kApr = QStringLiteral("tmp_tmpapr");

}  // namespace

TrSimplReport::TrSimplReport(QWidget* Parent, const char* Name, const QString& Caption, const QString& DateLabel) : TFormReport(Parent) {
  setObjectName(QLatin1String(Name));
  setWindowTitle(Caption);
  BtnOk->setText(QStringLiteral("Составить"));
  BtnCancel->setText(QStringLiteral("Закрыть"));
  Query->SetDatabaseName(CurrentDatabaseName());
  // The script is plain text with its values written in, so a colon, as in ' по: ', must not be
  // taken for a parameter mark.
  Query->SetParamCheck(false);
  // The date stands on the filter page, above the filter.
  auto* row = new QWidget(PgFlt);
  row->setObjectName(QStringLiteral("PnlDate"));
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);
  EDate = new TDateEdit(row);
  EDate->setObjectName(QStringLiteral("EDate"));
  EDate->SetDate(TDateTime::Today());
  h->addWidget(new QLabel(DateLabel, row));
  h->addWidget(EDate);
  h->addStretch(1);
  // The row goes to index 0 to stand above the filter. With another type of layout it would remain
  // a child of the page but get no place in the layout.
  if (auto* v = qobject_cast<QVBoxLayout*>(PgFlt->layout())) v->insertWidget(0, row);
  flt->SetCanSave(false);
  Groups.IsGo = true;
  Groups.ShowSums = true;
  Groups.CanAutoRead = true;
}

void TrSimplReport::GetOkCaption(QString& Text) { Text = QStringLiteral("Составить"); }

void TrSimplReport::GetCancelCaption(QString& Text) { Text = QStringLiteral("Закрыть"); }

TDateTime TrSimplReport::ReportDate() const { return EDate->Date(); }

// Returns a piece for use inside "NOT (false ...)", where it names the states to reject. With 16
// and 32 ticked it gives " OR COALESCE(col,0) NOT IN (-1,16,32)": an object in state 48 makes the
// bracket true and is dropped, one in state 16 passes. With the filter off or not created the
// piece is empty, and NOT (false) lets everything through.
QString TrSimplReport::StateCondition(const QString& Column) const {
  if (!FltObjStat || !FltObjStat->GetIsOn()) return QString();
  // The -1 keeps the list valid SQL when no state is ticked; states 16, 32 and 48 are then all
  // rejected.
  QStringList codes{QStringLiteral("-1")};
  for (int i = 0; i < FltObjStat->GetItemCount(); ++i)
    if (FltObjStat->GetItem(i).Checked) codes << QString::number(FltObjStat->GetItem(i).Code);
  return QStringLiteral(" OR COALESCE(") + Column + QStringLiteral(",0) NOT IN (") + codes.join(QLatin1Char(',')) + QLatin1Char(')');
}

// The filter's text is added on a new line just when the filter is active, so an unfiltered report
// has a title of one line.
QString TrSimplReport::ReportTitle() {
  QString title = TitleHead() + DateToStrDmy(ReportDate()) + QLatin1Char('.');
  if (flt->IsActive()) title += QStringLiteral("\rФильтр: ") + flt->GetCaptionText();
  return title;
}

// A date value of 0 means the field is empty. It is refused here because ReportSql writes the date
// into its conditions as a literal.
bool TrSimplReport::ValidateRecord() {
  if (ReportDate().Value() == 0) {
    ShowMessage(QStringLiteral("Дата должна быть определена."));
    return false;
  }
  return TFormReport::ValidateRecord();
}

// A GO line after each element of ReportSql makes it a batch of its own, so an element has to be
// complete SQL. Groups adds its query after the script is assigned, as it reads the table the
// script fills.
void TrSimplReport::BuildQuery() {
  QStringList script;
  for (const QString& s : ReportSql()) script << s << QStringLiteral("GO");
  Query->SQL().Assign(script);
  Groups.BuildQuery(*Query);
}

// The tables are dropped on success and on failure alike, and an exception is passed on after the
// cleanup. Otherwise they would stay in the session until it ends.
void TrSimplReport::PrepareQuery() {
  const auto drop = [this] {
    // The drops run on a separate query, because Query still holds the rows that ShowResult
    // displays. It uses the same database, as temporary tables belong to a session.
    TAmbQuery q;
    q.SetDatabaseName(Query->DatabaseName());
    q.SetParamCheck(false);
    // The pg_temp prefix limits the drop to temporary tables of this session, so a permanent table
    // of the same name is not touched. The list covers both reports; TrAprSimpl itself creates
    // just its base table.
    for (const QString& t : {FBaseTable, kSel, QStringLiteral("tmp_TcoAghSrc"), QStringLiteral("tmp_TcoAghDst")})
      DropTableQuiet(&q, QStringLiteral("pg_temp.") + t);
  };
  try {
    TFormReport::PrepareQuery();
  } catch (...) {
    drop();
    throw;
  }
  drop();
}

void TrSimplReport::ShowResult() { ShowQueryGrid(Query.get(), ReportTitle()); }

// The conditions are written for the aliases Tco and Agh, so a ReportSql that uses the whole
// filter must read EngObj as Tco. The contract number is handled by each report in its own way:
// TrPltSimpl narrows the selected objects, TrAprSimpl tests the contract of the equipment row.
void TrSimplReport::AddObjectFilters() {
  const auto end = [this] { return FltFieldCount(flt, nullptr); };
  AddFltString(flt, nullptr, end(), QStringLiteral("FltObjName"), QStringLiteral("Объект"), QStringLiteral("Tco"), QStringLiteral("Name"),
               FltOpt(fsoUpCase) | FltOpt(fsoSubMStr));
  // Applied through the contracts' links of the objects, not as a condition of its own.
  AddFltString(flt, nullptr, end(), QStringLiteral("FltAgrNum"), QStringLiteral("№ договора"), QStringLiteral("Agh"), QStringLiteral("AgrNum"),
               FltOpt(fsoUpCase) | FltOpt(fsoSubLStr))
      ->ToSQL = false;
  // Both hooks are optional; one that is not set leaves its filter out of the form.
  if (EngObjHooks::AddOwnerFilter) EngObjHooks::AddOwnerFilter(flt, end(), QStringLiteral("Tco.OwnCode"), QStringLiteral("Tco.kind"));
  if (EngObjHooks::AddAddressFilter) EngObjHooks::AddAddressFilter(flt, end(), QStringLiteral("Tco"));
  AddFltSelect(flt, nullptr, end(), QStringLiteral("FltPcnCode"), QStringLiteral("ПЦН"), QString(), QStringLiteral("Tco.PcnCode"), kPcnRef, false);
  AddFltSelect(flt, nullptr, end(), QStringLiteral("FltPrtCode"), QStringLiteral("Участок"), QString(), QStringLiteral("Tco.PrtCode"), kSiteRef,
               false);
}

void TrSimplReport::AddStateFilter() {
  const auto end = [this] { return FltFieldCount(flt, nullptr); };
  FltObjStat = static_cast<TFltBits*>(CreateFltField(QStringLiteral("TFltBits"), flt, nullptr, QStringLiteral("ObjStat"), QString(),
                                                     QStringLiteral("Состояние"), QStringLiteral("FltObjStat"), end()));
  // The numbers are the state codes that StateCondition compares with the p_stat result of
  // EngGetObjStatus. ToSQL is off because that value is computed by a function call and is not a
  // column the general filter could test.
  FltObjStat->SetChoiceText(QStringLiteral("На охране;16, Приостановлен;32, Снят;48"));
  FltObjStat->ToSQL = false;
}

// ---- installations per fitter ----

TrPltSimpl::TrPltSimpl(QWidget* Parent)
    : TrSimplReport(Parent, "rPltSimpl", QStringLiteral("Список обслуживаемых условных установок"), QStringLiteral("На дату:")) {
  FBaseTable = kPln;
  flt->Title = QStringLiteral("Фильтр на Список обслуживаемых УУ");
  const auto end = [this] { return FltFieldCount(flt, nullptr); };
  AddObjectFilters();
  FltMnt = AddFltSelect(flt, nullptr, end(), QStringLiteral("FltMnt"), QStringLiteral("Монтер"), QStringLiteral("Prs"), QStringLiteral("EmpCode"),
                        3, false);
  // The condition concerns Prs, which the object query does not join; ReportSql adds it to the
  // assignment condition instead.
  FltMnt->ToSQL = false;
  AddStateFilter();

  Groups.BaseTable = QStringLiteral("#tmppln Tmp");
  Groups.GrpFields().LoadFromStrings({QStringLiteral("ПЦН;PcnName;PcnName"), QStringLiteral("Участок;PrtName;PrtName"),
                                      QStringLiteral("Монтер;mntname;mntname"), QStringLiteral("Объект;TcoName;TcoName"),
                                      QStringLiteral("№ договора;AgrNum;AgrNum"), QStringLiteral("Собственник;TcoOwnName;TcoOwnName"),
                                      QStringLiteral("Адрес;Address;Address")});
  Groups.SumFields().LoadFromStrings({QStringLiteral("Установок;plnqnt;plnqnt")});
  Groups.SetReportId(QStringLiteral("PlnSimpl"));
  GroupEditor()->SetGroups(&Groups);
  GroupEditor()->show();
}

// Works in two steps: kSel first receives the objects that have a state and an equipment set at
// the date, then kPln gets their rows by fitter with the names to group by. Expensive function
// calls are thus made in the first step, once per object, before the join with fitters multiplies
// the rows.
QStringList TrPltSimpl::ReportSql() {
  const QString d = SqlDateLiteral(ReportDate());
  // An assignment without an end has none: it counts at any later date.
  QString atDate = QStringLiteral("Prs.GrpCode=1 AND COALESCE(Prs.BegDate,'1900-01-01')<=") + d +
                   QStringLiteral(" AND (Prs.EndDate IS NULL OR Prs.EndDate>=") + d + QLatin1Char(')');
  if (FltMnt->GetIsOn()) atDate += QStringLiteral(" AND ") + FltMnt->GetSql();
  QString objCond = flt->GetSqlWhere();
  // The chosen fitter has to limit the objects as well. The later join with assignments is an
  // outer one, so without this test objects of other fitters would stay as rows with no fitter.
  if (FltMnt->GetIsOn()) AppendAndCond(objCond, QStringLiteral("Tco.ObjKey IN (SELECT Prs.ObjCode FROM EngObjPrs Prs WHERE ") + atDate + QLatin1Char(')'));
  // The drop comes first so that tables left in the session by an earlier run cannot make CREATE
  // fail.
  QStringList sql{
      QStringLiteral("DROP TABLE IF EXISTS ") + kPln + QStringLiteral(", ") + kSel + QLatin1Char(';'),
      QStringLiteral("CREATE TEMP TABLE ") + kPln +
          QStringLiteral(" (Kind INT, objcode INT, owncode INT, prtcode INT, cnt INT, kf VARCHAR(10), empcode INT, tmpcode INT,"
                         " tmpdate TIMESTAMP(0), mntname VARCHAR(100), TcoName VARCHAR(80), AgrNum VARCHAR(255), TcoOwnName VARCHAR(150),"
                         " Address VARCHAR(255), pcncode INT, PcnName VARCHAR(40), PrtName VARCHAR(40), plnqnt DOUBLE PRECISION);"),
      QStringLiteral("CREATE TEMP TABLE ") + kSel +
          QStringLiteral(" (engobj INT, tmpcode INT, tmpdate TIMESTAMP(0), ObjStat INT, enghst INT);"),
      // The objects with a state and an equipment set at the date: one call of each per object.
      QStringLiteral("INSERT INTO ") + kSel + QStringLiteral(" (engobj, ObjStat, tmpdate, enghst) SELECT Tco.ObjKey, st.p_stat, h.p_hstdate, h.p_hstkey") +
          QStringLiteral(" FROM EngObj Tco CROSS JOIN LATERAL EngGetObjStatus(Tco.ObjKey,") + d +
          QStringLiteral(") st CROSS JOIN LATERAL EngGetObjHstPrevDate(Tco.ObjKey,") + d +
          QStringLiteral(") h WHERE COALESCE(st.p_stat,0)<>0 AND h.p_hstkey IS NOT NULL AND NOT (false") + StateCondition(QStringLiteral("st.p_stat")) +
          QLatin1Char(')') + (objCond.trimmed().isEmpty() ? QString() : QStringLiteral(" AND ") + objCond) + QLatin1Char(';')};
  QStringList more;
  // Their pieces are lines of statements: each batch takes them whole.
  if (KeepObjectsOfAgreementFilter(more, true, kSel, flt, QStringLiteral("engobj"))) sql << more.join(QLatin1Char('\n'));
  // Contract numbers are collected after the contract filter has narrowed kSel, and the next
  // insert reads them through ObjectAgreementsJoin, so this order must hold.
  CollectObjectAgreements(more, true, kSel, QStringLiteral("engobj"));
  // Sharing example: an object of weight 6 with three fitters gives three rows of 2, marked '1/3
  // по: ', and the total remains 6. An object without a fitter gives one row with employee 0 and
  // the full weight, because cnt falls back to 1. At the end the helper tables are dropped, while
  // kPln stays for the grouping query.
  sql << more.join(QLatin1Char('\n'))
      // One row per fitter of the object (or one without a fitter), the weight shared among them.
      << QStringLiteral("INSERT INTO ") + kPln +
             QStringLiteral(" (Kind, objcode, owncode, prtcode, pcncode, cnt, kf, empcode, tmpcode, tmpdate, mntname, TcoName, AgrNum,"
                            " TcoOwnName, Address, PcnName, PrtName, plnqnt)"
                            " SELECT Tco.Kind, s.engobj, Tco.OwnCode, Tco.PrtCode, Tco.PcnCode, COALESCE(p.cnt,1),"
                            " CASE WHEN p.cnt>1 THEN '1/'||p.cnt||' по: ' ELSE '' END, COALESCE(p.EmpCode,0), s.enghst, s.tmpdate, left(") +
             EmployeeNameExpr(QStringLiteral("e")) +
             QStringLiteral(",100), left(LTRIM(CASE WHEN p.cnt>1 THEN '1/'||p.cnt||' по:' ELSE '' END||' '||COALESCE(Tco.Name,'')),80), Agh.AgrNum, left(") +
             OwnerNameExpr(QStringLiteral("Tco")) + QStringLiteral(",150), left(") + AddressValueSql(QStringLiteral("Tco")) +
             QStringLiteral(",255), left(pc.name,40), left(pr.name,40), COALESCE(w.Wgh,0)/COALESCE(p.cnt,1) FROM ") + kSel +
             QStringLiteral(" s JOIN EngObj Tco ON Tco.ObjKey=s.engobj"
                            " LEFT OUTER JOIN (SELECT Prs.ObjCode, Prs.EmpCode, count(*) OVER (PARTITION BY Prs.ObjCode) AS cnt FROM EngObjPrs Prs WHERE ") +
             atDate +
             QStringLiteral(") p ON p.ObjCode=s.engobj LEFT OUTER JOIN EngObjHst w ON w.HstKey=s.enghst LEFT OUTER JOIN Employee e ON e.keyemp=p.EmpCode"
                            " LEFT OUTER JOIN reference Str ON Str.code=Tco.StrCode LEFT OUTER JOIN reference pc ON pc.code=Tco.PcnCode"
                            " LEFT OUTER JOIN reference pr ON pr.code=Tco.PrtCode ") +
             ObjectAgreementsJoin(QStringLiteral("s.engobj")) + QLatin1Char(';')
      << DropObjectAgreementsSql() << QStringLiteral("DROP TABLE IF EXISTS ") + kSel + QLatin1Char(';');
  return sql;
}

// ---- alarm means ----

TrAprSimpl::TrAprSimpl(QWidget* Parent) : TrSimplReport(Parent, "rAprSimpl", QStringLiteral("Наличие средств ОПС"), QStringLiteral("На дату")) {
  FBaseTable = kApr;
  flt->Title = QStringLiteral("Фильтр на Средства ОПС");
  const auto end = [this] { return FltFieldCount(flt, nullptr); };
  AddObjectFilters();
  FltNomCode = AddFltSelect(flt, nullptr, end(), QStringLiteral("FltNomCode"), QStringLiteral("Средство ОПС"), QStringLiteral("Apr"),
                            QStringLiteral("NomCode"), kDeviceNomRef, false);
  // Apr is joined outside the object subquery that takes the general filter, so ReportSql applies
  // this condition at the outer level.
  FltNomCode->ToSQL = false;
  FltNomCode->ByPath = FltNomCode->PathUsable();
  // No prefix is given: the condition names empcode, an output column of the inner object select,
  // and is applied one level above it.
  FltMnt = AddFltSelect(flt, nullptr, end(), QStringLiteral("FltMnt"), QStringLiteral("Монтер"), QString(), QStringLiteral("empcode"), 3, false);
  FltMnt->ToSQL = false;
  AddStateFilter();

  Groups.BaseTable = QStringLiteral("#tmpapr Tmp");
  Groups.GrpFields().LoadFromStrings({QStringLiteral("ПЦН;PcnName;PcnName"), QStringLiteral("Участок;PrtName;PrtName"),
                                      QStringLiteral("Монтер;empname;empname"), QStringLiteral("Объект;TcoName;TcoName"),
                                      QStringLiteral("№ договора;AgrNum;AgrNum"), QStringLiteral("Собственник;TcoOwnName;TcoOwnName"),
                                      QStringLiteral("Адрес;Address;Address"), QStringLiteral("Средство ОПС;aprname;aprname")});
  Groups.SumFields().LoadFromStrings({QStringLiteral("Количество;aprqnt;aprqnt"), QStringLiteral("УУ;plnqnt;plnqnt")});
  Groups.SetReportId(QStringLiteral("AprSimpl"));
  GroupEditor()->SetGroups(&Groups);
  GroupEditor()->show();
}

// Conditions apply at three levels. The general filter sits innermost, on Tco. State, equipment
// set and fitter are tested one level up, since a WHERE cannot use names computed in its own
// SELECT list. Equipment and contract are tested last, on the joined rows; the contract is that of
// the equipment row, so an object may keep some of its rows and lose others.
QStringList TrAprSimpl::ReportSql() {
  const QString d = SqlDateLiteral(ReportDate());
  const QString cond = flt->GetSqlWhere();
  QString aprCond;
  // These pieces start with AND because the outer query ends in "WHERE true", which lets either,
  // both or neither follow.
  if (FltNomCode->GetIsOn()) aprCond += QStringLiteral(" AND ") + FltNomCode->GetSql();
  // AddObjectFilters keeps no pointer to this field, so it is found by its object name; the two
  // spellings must stay the same.
  if (TFltField* agr = flt->findChild<TFltField*>(QStringLiteral("FltAgrNum")); agr && agr->GetIsOn())
    aprCond += QStringLiteral(" AND ") + agr->GetSql();
  // The outer joins of the inner select let objects without an equipment set through; hstcode IS
  // NOT NULL removes them here, and objstat<>0 removes those without a state.
  QString objCond = QStringLiteral("objstat<>0 AND hstcode IS NOT NULL AND NOT (false") + StateCondition(QStringLiteral("objstat")) + QLatin1Char(')');
  // An object with no fitter has empcode 0 from COALESCE, and the extra test keeps it out whatever
  // form the fitter condition takes.
  if (FltMnt->GetIsOn()) objCond += QStringLiteral(" AND empcode<>0 AND ") + FltMnt->GetSql();
  return {
      QStringLiteral("DROP TABLE IF EXISTS ") + kApr + QLatin1Char(';'),
      QStringLiteral("CREATE TEMP TABLE ") + kApr +
          QStringLiteral(" (objcode INT, owncode INT, objkind INT, pcncode INT, prtcode INT, empcode INT, aprcode INT, TcoName VARCHAR(60),"
                         " AgrNum VARCHAR(30), TcoOwnName VARCHAR(150), Address VARCHAR(255), PcnName VARCHAR(40), PrtName VARCHAR(40),"
                         " empname VARCHAR(100), aprname VARCHAR(100), aprqnt DOUBLE PRECISION, plnqnt DOUBLE PRECISION);"),
      // The group rows of each object's set at the date, with the names the report groups by, in
      // one statement: the fitter, the state and the equipment set are one call of each per
      // object, read where the rows are joined.
      QStringLiteral("INSERT INTO ") + kApr +
          QStringLiteral(" (objcode, owncode, objkind, pcncode, prtcode, empcode, aprcode, aprqnt, plnqnt, AgrNum, aprname, empname, TcoName,"
                         " TcoOwnName, Address, PcnName, PrtName)"
                         " SELECT o.objcode, o.owncode, o.objkind, o.pcncode, o.prtcode, o.empcode, Apr.NomCode, Apr.Qnt, Apr.GrpWgh, Agh.AgrNum,"
                         " left(n.name,100), left(") +
          EmployeeNameExpr(QStringLiteral("e")) + QStringLiteral(",100), Tco.Name, left(") + OwnerNameExpr(QStringLiteral("Tco")) +
          QStringLiteral(",150), left(") + AddressValueSql(QStringLiteral("Tco")) + QStringLiteral(",255), left(pc.name,40), left(pr.name,40) FROM") +
          QStringLiteral(" (SELECT * FROM (SELECT Tco.ObjKey AS objcode, Tco.OwnCode AS owncode,") +
          QStringLiteral(" Tco.PcnCode AS pcncode, Tco.PrtCode AS prtcode, Tco.Kind AS objkind, COALESCE(m.p_mntcode,0) AS empcode,") +
          QStringLiteral(" h.p_hstkey AS hstcode, COALESCE(st.p_stat,0) AS objstat FROM EngObj Tco CROSS JOIN LATERAL EngGetObjStatus(Tco.ObjKey,") + d +
          QStringLiteral(") st LEFT JOIN LATERAL EngGetObjHstPrevDate(Tco.ObjKey,") + d + QStringLiteral(") h ON true LEFT JOIN LATERAL EngGetMnt(Tco.ObjKey,") +
          d + QStringLiteral(") m ON true") + (cond.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ") + cond) +
          QStringLiteral(") x WHERE ") + objCond +
          QStringLiteral(") o JOIN EngObjApr Apr ON Apr.ObjCode=o.objcode AND Apr.HstCode=o.hstcode AND Apr.FlgGrp=1 JOIN EngObj Tco ON Tco.ObjKey=o.objcode"
                         " LEFT OUTER JOIN AgrObj ao ON ao.ObjKey=Apr.AgrObjCode LEFT OUTER JOIN AgrHdr Agh ON Agh.AgrKey=ao.AgrCode"
                         " LEFT OUTER JOIN Nomenclature n ON n.keyNom=Apr.NomCode LEFT OUTER JOIN Employee e ON e.keyemp=o.empcode"
                         " LEFT OUTER JOIN reference Str ON Str.code=Tco.StrCode LEFT OUTER JOIN reference pc ON pc.code=o.pcncode"
                         " LEFT OUTER JOIN reference pr ON pr.code=o.prtcode WHERE true") +
          aprCond + QLatin1Char(';')};
}

namespace {

// Each report type gets its own static pointer. An existing window is shown again with its former
// settings, and the Owner of later calls is then ignored. QPointer turns null when the window is
// destroyed, for instance along with its owner, so the next call creates a new one instead of
// using a dangling pointer.
template <class T>
void ShowOnce(QWidget* Owner) {
  static QPointer<T> window;
  if (!window) {
    window = new T(Owner);
    window->setWindowFlag(Qt::Window, true);
    window->SetModeAndRecord(actView, nullptr);
  }
  window->ShowModal();
}

}  // namespace

void ShowPltSimpl(QWidget* Owner) { ShowOnce<TrPltSimpl>(Owner); }
void ShowAprSimpl(QWidget* Owner) { ShowOnce<TrAprSimpl>(Owner); }
