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

#include <QtCore/QPointer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace {

const QString kPln = QStringLiteral("tmp_tmppln");
const QString kSel = QStringLiteral("tmp_tmpselobj");
const QString kObj = QStringLiteral("tmp_tmpobj");
const QString kApr = QStringLiteral("tmp_tmpapr");

// The object columns both base tables share, filled from the object of ObjColumn.
QStringList ObjectNames(const QString& Table, const QString& ObjColumn, const QString& KindColumn, const QString& OwnColumn) {
  const QString t = Table;
  return {QStringLiteral("UPDATE ") + t + QStringLiteral(" t SET PrtName=left(p.name,40) FROM reference p WHERE p.code=t.prtcode;"),
          QStringLiteral("UPDATE ") + t + QStringLiteral(" t SET PcnName=left(p.name,40) FROM reference p WHERE p.code=t.pcncode;"),
          QStringLiteral("UPDATE ") + t + QStringLiteral(" t SET Address=left(") + AddressValueSql(QStringLiteral("Tco")) +
              QStringLiteral(",255) FROM EngObj Tco LEFT OUTER JOIN reference Str ON Str.code=Tco.StrCode WHERE Tco.ObjKey=t.") + ObjColumn +
              QLatin1Char(';'),
          QStringLiteral("UPDATE ") + t + QStringLiteral(" t SET TcoOwnName=left((CASE t.") + KindColumn +
              QStringLiteral(" WHEN 2 THEN (SELECT r.Name FROM AllRef r WHERE r.CodeSpr=2 AND r.Code=t.") + OwnColumn +
              QStringLiteral(") WHEN 1 THEN (SELECT r.Name FROM AllRef r WHERE r.CodeSpr=1 AND r.Code=t.") + OwnColumn +
              QStringLiteral(") ELSE '' END),150);")};
}

}  // namespace

TrSimplReport::TrSimplReport(QWidget* Parent, const char* Name, const QString& Caption, const QString& DateLabel) : TFormReport(Parent) {
  setObjectName(QLatin1String(Name));
  setWindowTitle(Caption);
  BtnOk->setText(QStringLiteral("Составить"));
  BtnCancel->setText(QStringLiteral("Закрыть"));
  Query->SetDatabaseName(CurrentDatabaseName());
  Query->SetParamCheck(false);
  auto* row = new QWidget(this);
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);
  EDate = new TDateEdit(row);
  EDate->setObjectName(QStringLiteral("EDate"));
  EDate->SetDate(TDateTime::Today());
  h->addWidget(new QLabel(DateLabel, row));
  h->addWidget(EDate);
  h->addStretch(1);
  AddControl(row);
  flt->SetCanSave(false);
  Groups.IsGo = true;
  Groups.ShowSums = true;
  Groups.CanAutoRead = true;
}

TDateTime TrSimplReport::ReportDate() const { return EDate->Date(); }

QString TrSimplReport::StateCondition(const QString& Column) const {
  if (!FltObjStat || !FltObjStat->GetIsOn()) return QString();
  QStringList codes{QStringLiteral("-1")};
  for (int i = 0; i < FltObjStat->GetItemCount(); ++i)
    if (FltObjStat->GetItem(i).Checked) codes << QString::number(FltObjStat->GetItem(i).Code);
  return QStringLiteral(" OR COALESCE(") + Column + QStringLiteral(",0) NOT IN (") + codes.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString TrSimplReport::ReportTitle() {
  QString title = TitleHead() + ReportDate().ToDate().toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char('.');
  if (flt->IsActive()) title += QStringLiteral("\rФильтр: ") + flt->GetCaptionText();
  return title;
}

bool TrSimplReport::ValidateRecord() {
  if (ReportDate().Value() == 0) {
    ShowMessage(QStringLiteral("Дата должна быть определена."));
    return false;
  }
  return TFormReport::ValidateRecord();
}

void TrSimplReport::BuildQuery() {
  QStringList script;
  for (const QString& s : ReportSql()) script << s << QStringLiteral("GO");
  Query->SQL().Assign(script);
  Groups.BuildQuery(*Query);
}

void TrSimplReport::PrepareQuery() {
  const auto drop = [this] {
    TAmbQuery q;
    q.SetDatabaseName(Query->DatabaseName());
    q.SetParamCheck(false);
    for (const QString& t : {FBaseTable, kSel, kObj, QStringLiteral("tmp_TcoAghSrc"), QStringLiteral("tmp_TcoAghDst")})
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

// ---- installations per fitter ----

TrPltSimpl::TrPltSimpl(QWidget* Parent)
    : TrSimplReport(Parent, "rPltSimpl", QStringLiteral("Список обслуживаемых условных установок"), QStringLiteral("На дату:")) {
  FBaseTable = kPln;
  flt->Title = QStringLiteral("Фильтр на Список обслуживаемых УУ");
  const auto end = [this] { return FltFieldCount(flt, nullptr); };
  AddFltString(flt, nullptr, end(), QStringLiteral("FltObjName"), QStringLiteral("Объект"), QStringLiteral("Tco"), QStringLiteral("Name"),
               FltOpt(fsoUpCase) | FltOpt(fsoSubMStr));
  // Applied through the contracts' links of the objects, not as a condition of its own.
  AddFltString(flt, nullptr, end(), QStringLiteral("FltAgrNum"), QStringLiteral("№ договора"), QStringLiteral("Agh"), QStringLiteral("AgrNum"),
               FltOpt(fsoUpCase) | FltOpt(fsoSubLStr))
      ->ToSQL = false;
  if (EngObjHooks::AddOwnerFilter) EngObjHooks::AddOwnerFilter(flt, end(), QStringLiteral("Tco.OwnCode"), QStringLiteral("Tco.kind"));
  if (EngObjHooks::AddAddressFilter) EngObjHooks::AddAddressFilter(flt, end(), QStringLiteral("Tco"));
  AddFltSelect(flt, nullptr, end(), QStringLiteral("FltPcnCode"), QStringLiteral("ПЦН"), QString(), QStringLiteral("Tco.PcnCode"), kPcnRef, false);
  AddFltSelect(flt, nullptr, end(), QStringLiteral("FltPrtCode"), QStringLiteral("Участок"), QString(), QStringLiteral("Tco.PrtCode"), kSiteRef,
               false);
  FltMnt = AddFltSelect(flt, nullptr, end(), QStringLiteral("FltMnt"), QStringLiteral("Монтер"), QStringLiteral("Prs"), QStringLiteral("EmpCode"),
                        3, false);
  FltMnt->ToSQL = false;
  FltObjStat = static_cast<TFltBits*>(CreateFltField(QStringLiteral("TFltBits"), flt, nullptr, QStringLiteral("ObjStat"), QString(),
                                                     QStringLiteral("Состояние"), QStringLiteral("FltObjStat"), end()));
  FltObjStat->SetChoiceText(QStringLiteral("На охране;16, Приостановлен;32, Снят;48"));
  FltObjStat->ToSQL = false;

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

QStringList TrPltSimpl::ReportSql() {
  const QString d = SqlDateLiteral(ReportDate());
  const bool byFitter = FltMnt->GetIsOn();
  QStringList sql{
      QStringLiteral("DROP TABLE IF EXISTS ") + kPln + QStringLiteral(", ") + kSel + QLatin1Char(';'),
      QStringLiteral("CREATE TEMP TABLE ") + kPln +
          QStringLiteral(" (Kind INT, objcode INT, owncode INT, prtcode INT, cnt INT, kf VARCHAR(10), empcode INT, tmpcode INT,"
                         " tmpdate TIMESTAMP(0), mntname VARCHAR(100), TcoName VARCHAR(80), AgrNum VARCHAR(255), TcoOwnName VARCHAR(150),"
                         " Address VARCHAR(255), pcncode INT, PcnName VARCHAR(40), PrtName VARCHAR(40), plnqnt DOUBLE PRECISION);"),
      QStringLiteral("CREATE TEMP TABLE ") + kSel +
          QStringLiteral(" (engobj INT, tmpcode INT, tmpdate TIMESTAMP(0), ObjStat INT, enghst INT);"),
      // An assignment without an end has none: it counts at any later date.
      QStringLiteral("INSERT INTO ") + kPln + QStringLiteral(" (objcode, empcode, cnt, kf, plnqnt) SELECT Prs.ObjCode, Prs.EmpCode, 1, '', 0") +
          QStringLiteral(" FROM EngObjPrs Prs WHERE Prs.GrpCode=1 AND COALESCE(Prs.BegDate,'1900-01-01')<=") + d +
          QStringLiteral(" AND (Prs.EndDate IS NULL OR Prs.EndDate>=") + d + QLatin1Char(')') +
          (byFitter ? QStringLiteral(" AND ") + FltMnt->GetSql() : QString()) + QLatin1Char(';'),
      QStringLiteral("UPDATE ") + kPln + QStringLiteral(" t SET cnt=(SELECT count(*) FROM ") + kPln + QStringLiteral(" x WHERE x.objcode=t.objcode);"),
      QStringLiteral("INSERT INTO ") + kSel + QStringLiteral(" (engobj) ") +
          (byFitter ? QStringLiteral("SELECT DISTINCT objcode FROM ") + kPln : QStringLiteral("SELECT ObjKey FROM EngObj")) + QLatin1Char(';'),
      // The state and the equipment set at the date, one call per object in one statement.
      QStringLiteral("UPDATE ") + kSel + QStringLiteral(" s SET ObjStat=st.p_stat, tmpdate=h.p_hstdate, enghst=h.p_hstkey FROM ") + kSel +
          QStringLiteral(" x CROSS JOIN LATERAL EngGetObjStatus(x.engobj,") + d + QStringLiteral(") st LEFT JOIN LATERAL EngGetObjHstPrevDate(x.engobj,") +
          d + QStringLiteral(") h ON true WHERE x.engobj=s.engobj;"),
      QStringLiteral("DELETE FROM ") + kSel + QStringLiteral(" WHERE COALESCE(ObjStat,0)=0") + StateCondition(QStringLiteral("ObjStat")) +
          QStringLiteral(" OR enghst IS NULL;"),
      QStringLiteral("DELETE FROM ") + kPln + QStringLiteral(" t WHERE NOT EXISTS (SELECT 1 FROM ") + kSel + QStringLiteral(" s WHERE s.engobj=t.objcode);"),
      QStringLiteral("INSERT INTO ") + kPln + QStringLiteral(" (objcode, empcode, cnt, kf, plnqnt) SELECT s.engobj, 0, 1, '', 0 FROM ") + kSel +
          QStringLiteral(" s WHERE NOT EXISTS (SELECT 1 FROM ") + kPln + QStringLiteral(" t WHERE t.objcode=s.engobj);"),
      QStringLiteral("UPDATE ") + kPln + QStringLiteral(" t SET tmpcode=s.enghst, tmpdate=s.tmpdate, plnqnt=COALESCE(h.Wgh,0) FROM ") + kSel +
          QStringLiteral(" s LEFT OUTER JOIN EngObjHst h ON h.HstKey=s.enghst WHERE s.engobj=t.objcode;"),
      QStringLiteral("UPDATE ") + kPln + QStringLiteral(" SET kf='1/'||cnt||' по: ', plnqnt=plnqnt/cnt WHERE cnt>1;"),
      QStringLiteral("UPDATE ") + kPln +
          QStringLiteral(" t SET prtcode=o.PrtCode, pcncode=o.PcnCode, Kind=o.Kind, owncode=o.OwnCode, TcoName=o.Name FROM EngObj o"
                         " WHERE o.ObjKey=t.objcode;")};
  const QString cond = flt->GetSqlWhere();
  if (!cond.trimmed().isEmpty())
    sql << QStringLiteral("DELETE FROM ") + kPln + QStringLiteral(" t WHERE NOT EXISTS (SELECT 1 FROM EngObj Tco WHERE Tco.ObjKey=t.objcode AND ") +
               cond + QStringLiteral(");");
  QStringList more;
  // Their pieces are lines of statements: each batch takes them whole.
  if (KeepObjectsOfAgreementFilter(more, true, kPln, flt, QStringLiteral("objcode"))) sql << more.join(QLatin1Char('\n'));
  CollectObjectAgreements(more, true, kPln, QStringLiteral("objcode"));
  sql << more.join(QLatin1Char('\n'))
      << QStringLiteral("UPDATE ") + kPln + QStringLiteral(" t SET AgrNum=a.AgrNum FROM tmp_TcoAghDst a WHERE a.TcoCode=t.objcode;")
      << DropObjectAgreementsSql()
      << QStringLiteral("UPDATE ") + kPln + QStringLiteral(" t SET mntname=left(") + EmployeeNameExpr(QStringLiteral("e")) +
             QStringLiteral(",100) FROM Employee e WHERE e.keyemp=t.empcode;")
      << ObjectNames(kPln, QStringLiteral("objcode"), QStringLiteral("Kind"), QStringLiteral("owncode"))
      << QStringLiteral("UPDATE ") + kPln + QStringLiteral(" SET TcoName=left(LTRIM(TRIM(kf)||' '||COALESCE(TcoName,'')),80);")
      << QStringLiteral("DROP TABLE IF EXISTS ") + kSel + QLatin1Char(';');
  return sql;
}

// ---- alarm means ----

TrAprSimpl::TrAprSimpl(QWidget* Parent) : TrSimplReport(Parent, "rAprSimpl", QStringLiteral("Наличие средств ОПС"), QStringLiteral("На дату")) {
  FBaseTable = kApr;
  flt->Title = QStringLiteral("Фильтр на Средства ОПС");
  const auto end = [this] { return FltFieldCount(flt, nullptr); };
  AddFltString(flt, nullptr, end(), QStringLiteral("FltObjName"), QStringLiteral("Объект"), QStringLiteral("Tco"), QStringLiteral("Name"),
               FltOpt(fsoUpCase) | FltOpt(fsoSubMStr));
  AddFltString(flt, nullptr, end(), QStringLiteral("FltAgrNum"), QStringLiteral("№ договора"), QStringLiteral("Agh"), QStringLiteral("AgrNum"),
               FltOpt(fsoUpCase) | FltOpt(fsoSubLStr))
      ->ToSQL = false;
  if (EngObjHooks::AddOwnerFilter) EngObjHooks::AddOwnerFilter(flt, end(), QStringLiteral("Tco.OwnCode"), QStringLiteral("Tco.kind"));
  if (EngObjHooks::AddAddressFilter) EngObjHooks::AddAddressFilter(flt, end(), QStringLiteral("Tco"));
  AddFltSelect(flt, nullptr, end(), QStringLiteral("FltPcnCode"), QStringLiteral("ПЦН"), QString(), QStringLiteral("Tco.PcnCode"), kPcnRef, false);
  AddFltSelect(flt, nullptr, end(), QStringLiteral("FltPrtCode"), QStringLiteral("Участок"), QString(), QStringLiteral("Tco.PrtCode"), kSiteRef,
               false);
  FltNomCode = AddFltSelect(flt, nullptr, end(), QStringLiteral("FltNomCode"), QStringLiteral("Средство ОПС"), QStringLiteral("Apr"),
                            QStringLiteral("NomCode"), kDeviceNomRef, false);
  FltNomCode->ToSQL = false;
  FltNomCode->ByPath = FltNomCode->PathUsable();
  FltMnt = AddFltSelect(flt, nullptr, end(), QStringLiteral("FltMnt"), QStringLiteral("Монтер"), QString(), QStringLiteral("empcode"), 3, false);
  FltMnt->ToSQL = false;
  FltObjStat = static_cast<TFltBits*>(CreateFltField(QStringLiteral("TFltBits"), flt, nullptr, QStringLiteral("ObjStat"), QString(),
                                                     QStringLiteral("Состояние"), QStringLiteral("FltObjStat"), end()));
  FltObjStat->SetChoiceText(QStringLiteral("На охране;16, Приостановлен;32, Снят;48"));
  FltObjStat->ToSQL = false;

  Groups.BaseTable = QStringLiteral("#tmpapr Tmp");
  Groups.GrpFields().LoadFromStrings({QStringLiteral("ПЦН;PcnName;PcnName"), QStringLiteral("Участок;PrtName;PrtName"),
                                      QStringLiteral("Монтер;empname;empname"), QStringLiteral("Объект;TcoName;TcoName"),
                                      QStringLiteral("№ договора;AgrNum;AgrNum"), QStringLiteral("Собственник;TcoOwnName;TcoOwnName"),
                                      QStringLiteral("Адрес;Address;Address"), QStringLiteral("Средство_ОПС;aprname;aprname")});
  Groups.SumFields().LoadFromStrings({QStringLiteral("Количество;aprqnt;aprqnt"), QStringLiteral("УУ;plnqnt;plnqnt")});
  Groups.SetReportId(QStringLiteral("AprSimpl"));
  GroupEditor()->SetGroups(&Groups);
  GroupEditor()->show();
}

QStringList TrAprSimpl::ReportSql() {
  const QString d = SqlDateLiteral(ReportDate());
  const QString cond = flt->GetSqlWhere();
  QString aprCond;
  if (FltNomCode->GetIsOn()) aprCond += QStringLiteral(" AND ") + FltNomCode->GetSql();
  if (TFltField* agr = flt->findChild<TFltField*>(QStringLiteral("FltAgrNum")); agr && agr->GetIsOn())
    aprCond += QStringLiteral(" AND ") + agr->GetSql();
  QStringList sql{
      QStringLiteral("DROP TABLE IF EXISTS ") + kObj + QStringLiteral(", ") + kApr + QLatin1Char(';'),
      QStringLiteral("CREATE TEMP TABLE ") + kObj +
          QStringLiteral(" (objcode INT, owncode INT, pcncode INT, prtcode INT, objkind INT, empcode INT, hstcode INT, objstat INT);"),
      QStringLiteral("CREATE TEMP TABLE ") + kApr +
          QStringLiteral(" (objcode INT, owncode INT, objkind INT, pcncode INT, prtcode INT, empcode INT, aprcode INT, TcoName VARCHAR(60),"
                         " AgrNum VARCHAR(30), TcoOwnName VARCHAR(150), Address VARCHAR(255), PcnName VARCHAR(40), PrtName VARCHAR(40),"
                         " empname VARCHAR(100), aprname VARCHAR(100), aprqnt DOUBLE PRECISION, plnqnt DOUBLE PRECISION);"),
      QStringLiteral("INSERT INTO ") + kObj +
          QStringLiteral(" (objcode, owncode, pcncode, prtcode, objkind, empcode, hstcode, objstat)"
                         " SELECT Tco.ObjKey, Tco.OwnCode, Tco.PcnCode, Tco.PrtCode, Tco.Kind, 0, 0, 0 FROM EngObj Tco") +
          (cond.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ") + cond) + QStringLiteral(" ORDER BY Tco.ObjKey;"),
      // The fitter, the state and the equipment set at the date: one call of each per object.
      QStringLiteral("UPDATE ") + kObj +
          QStringLiteral(" t SET empcode=COALESCE(m.p_mntcode,0), objstat=COALESCE(st.p_stat,0), hstcode=h.p_hstkey FROM ") + kObj +
          QStringLiteral(" x LEFT JOIN LATERAL EngGetMnt(x.objcode,") + d + QStringLiteral(") m ON true CROSS JOIN LATERAL EngGetObjStatus(x.objcode,") + d +
          QStringLiteral(") st LEFT JOIN LATERAL EngGetObjHstPrevDate(x.objcode,") + d + QStringLiteral(") h ON true WHERE x.objcode=t.objcode;")};
  if (FltMnt->GetIsOn())
    sql << QStringLiteral("DELETE FROM ") + kObj + QStringLiteral(" WHERE COALESCE(empcode,0)=0 OR NOT (") + FltMnt->GetSql() + QStringLiteral(");");
  sql << QStringLiteral("DELETE FROM ") + kObj + QStringLiteral(" WHERE COALESCE(objstat,0)=0") + StateCondition(QStringLiteral("objstat")) +
             QStringLiteral(" OR hstcode IS NULL;")
      << QStringLiteral("INSERT INTO ") + kApr +
             QStringLiteral(" (objcode, owncode, objkind, pcncode, prtcode, empcode, aprcode, aprqnt, plnqnt, AgrNum)"
                            " SELECT o.objcode, o.owncode, o.objkind, o.pcncode, o.prtcode, o.empcode, Apr.NomCode, Apr.Qnt, Apr.GrpWgh, Agh.AgrNum FROM ") +
             kObj +
             QStringLiteral(" o JOIN EngObjApr Apr ON Apr.ObjCode=o.objcode AND Apr.HstCode=o.hstcode AND Apr.FlgGrp=1"
                            " LEFT OUTER JOIN AgrObj ao ON ao.ObjKey=Apr.AgrObjCode LEFT OUTER JOIN AgrHdr Agh ON Agh.AgrKey=ao.AgrCode WHERE true") +
             aprCond + QLatin1Char(';')
      << QStringLiteral("DROP TABLE IF EXISTS ") + kObj + QLatin1Char(';')
      << QStringLiteral("UPDATE ") + kApr + QStringLiteral(" t SET aprname=left(n.name,100) FROM Nomenclature n WHERE n.keyNom=t.aprcode;")
      << QStringLiteral("UPDATE ") + kApr + QStringLiteral(" t SET empname=left(") + EmployeeNameExpr(QStringLiteral("e")) +
             QStringLiteral(",100) FROM Employee e WHERE e.keyemp=t.empcode;")
      << QStringLiteral("UPDATE ") + kApr + QStringLiteral(" t SET TcoName=o.Name FROM EngObj o WHERE o.ObjKey=t.objcode;")
      << ObjectNames(kApr, QStringLiteral("objcode"), QStringLiteral("objkind"), QStringLiteral("owncode"));
  return sql;
}

namespace {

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
