#include "RepLoss.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AssetsSettings.h"
#include "Budget.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "DBFlt.h"
#include "DateUtils.h"
#include "FltSelect.h"
#include "FltString.h"
#include "MfSection.h"
#include "MfUtils.h"
#include "MonthYearEdit.h"
#include "QueryUtils.h"
#include "SqlUtils.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

QString TGroupsSql_::TotalSumExpr(const QString& Name) { return QStringLiteral("SUM(ROUND(") + Name + QStringLiteral(",2))"); }

namespace {

const char* const kIdCols = "OfcCode,Name,OfcNum,InvNum,BudCode,SbdCode,EmpCode,Account,AnlCode,LosCode,EqpCode,AmrCode,Cbc,AmrGroup";

// Any tracked attribute differs between the sides of the line (Op "<>", joined by OR), or none
// does (Op "=", joined by AND).
QString AttrTest(const QString& Op, const QString& Join) {
  QStringList parts;
  for (const char* c : {"SbdCode", "EmpCode", "AnlCode", "LosCode", "EqpCode", "AmrCode", "AmrGroup"})
    parts << QStringLiteral("COALESCE(Mv.Kr%1,0)%2COALESCE(Mv.Db%1,0)").arg(QLatin1String(c), Op);
  parts << QStringLiteral("COALESCE(Mv.KrCbc,'')%1COALESCE(Mv.DbCbc,'')").arg(Op)
        << QStringLiteral("COALESCE(Mv.KrAccount,'')%1COALESCE(Mv.DbAccount,'')").arg(Op);
  return QLatin1Char('(') + parts.join(QLatin1Char(' ') + Join + QLatin1Char(' ')) + QLatin1Char(')');
}

}  // namespace

TRepLoss::TRepLoss(QWidget* Parent) : TFormReport(Parent) {
  setObjectName(QStringLiteral("RepLoss"));
  QString caption;
  GetCaptionText(caption);
  setWindowTitle(caption);
  DesignCaption = caption;
  Query->SetDatabaseName(CurrentDatabaseName());

  GroupBox1 = new QGroupBox(QStringLiteral(" Период "), PgFlt);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* h = new QHBoxLayout(GroupBox1);
  h->addWidget(new QLabel(QStringLiteral("С"), GroupBox1));
  BegMY = NewMfMonthEdit(GroupBox1, "BegMY", true);
  h->addWidget(BegMY);
  h->addWidget(new QLabel(QStringLiteral("По"), GroupBox1));
  EndMY = NewMfMonthEdit(GroupBox1, "EndMY", false);
  h->addWidget(EndMY);
  h->addStretch(1);
  if (auto* l = qobject_cast<QBoxLayout*>(PgFlt->layout())) l->insertWidget(0, GroupBox1);
  BegMY->SetValue(CalcPeriod());
  EndMY->SetValue(CalcPeriod());

  AddMfAttrFields(flt, F, -1, QStringLiteral("Los."));
  AddMfPlaceFilter(flt, F, -1, QStringLiteral("Los.Place"));
  AddMfCouFilter(flt, F, QStringLiteral("Card.Reg"));
  AddMfCbcFilter(flt, F, QStringLiteral("Los.Cbc"));
  F.FltName = AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltName"), QStringLiteral("Наименование"),
                           QString(), QStringLiteral("Card.Name"), FltOpt(fsoSubMStr) | FltOpt(fsoUpCase));
  FltOfcNum = CreateFltField(QStringLiteral("TFltInteger"), flt, nullptr, QStringLiteral("Card.OfcNum"), QString(),
                             QStringLiteral("Номер карточки"), QStringLiteral("FltOfcNum"), FltFieldCount(flt, nullptr));
  FltInvNum = CreateFltField(QStringLiteral("TFltString"), flt, nullptr, QStringLiteral("Card.InvNum"), QString(),
                             QStringLiteral("Инвентарный номер"), QStringLiteral("FltInvNum"), FltFieldCount(flt, nullptr));
  FltCost = CreateFltField(QStringLiteral("TFltReal"), flt, nullptr, QStringLiteral("Card.Cost"), QString(),
                           QStringLiteral("Первоначальная стоимость"), QStringLiteral("FltCost"), FltFieldCount(flt, nullptr));

  Groups.BaseTable = QStringLiteral("#MFMove Tmp");
  Groups.IsGo = true;
  Groups.CanAutoRead = true;
  Groups.SetReportId(QStringLiteral("ВедОсн"));
  Groups.GrpFields().LoadFromStrings({
      QStringLiteral("ЦОУ;Reg.Name;RegName;LEFT OUTER JOIN AmbReg Reg ON Reg.Id=Tmp.Reg"),
      QStringLiteral("№ карточки;Tmp.OfcNum;gOfcNum"),
      QStringLiteral("Инв.номер;Tmp.InvNum;gInvNum"),
      QStringLiteral("Наименование;Tmp.Name;gName"),
      QStringLiteral("Подразделение;Tmp.SbdName;gSbdName"),
      QStringLiteral("Мат.-отв.лицо;Tmp.EmpName;gEmpName"),
      QStringLiteral("Бюджет;Tmp.BudName;gBudName"),
      QStringLiteral("Балансовый счет;Tmp.Account;gAccount"),
      QStringLiteral("КБК;Tmp.Cbc;gCbc"),
      QStringLiteral("Шифр аналит.учета;Tmp.AnlCode;gAnlCode"),
      QStringLiteral("Шифр затрат;Tmp.LosCode;gLosCode"),
      QStringLiteral("Шифр оборудования;Tmp.EqpCode;gEqpCode"),
      QStringLiteral("Шифр норм амор.;Tmp.AmrCode;gAmrCode"),
      QStringLiteral("Группа амортизации;Tmp.GrpName;gGrpName"),
  });
  TGroupedFields& g = Groups.GrpFields();
  for (const char* a : {"RegName", "gOfcNum", "gInvNum"}) g.FindByAlias(QLatin1String(a))->KeepType = true;
  g.FindByAlias(QStringLiteral("gOfcNum"))->DisplayFormat = QStringLiteral("###0;; ");
  for (const char* a : {"gAnlCode", "gLosCode", "gEqpCode", "gAmrCode"}) g.FindByAlias(QLatin1String(a))->IsString = false;
  Groups.SumFields().LoadFromStrings({
      QStringLiteral("Сумма износа за период;Tmp.LossSum;sLossSum;curr"),
      QStringLiteral("Начальное кол-во;Tmp.BegCnt;BegCnt"),
      QStringLiteral("Стоимость на нач.периода;Tmp.BegCost;sBegCost;curr"),
      QStringLiteral("Приход кол-во;Tmp.InCnt;InCnt"),
      QStringLiteral("Приход за период;Tmp.InCost;sInCost;curr"),
      QStringLiteral("Расход кол-во;Tmp.OutCnt;OutCnt"),
      QStringLiteral("Расход за период;Tmp.OutCost;sOutCost;curr"),
      QStringLiteral("Конечное ко-во;Tmp.EndCnt;EndCnt"),
      QStringLiteral("Стоимость на кон.периода;Tmp.EndCost;sEndCost;curr"),
      QStringLiteral("Износ на нач.периода;Tmp.BegLoss;sBegLoss;curr"),
      QStringLiteral("Износ по выбывшим;Tmp.OutLoss;sOutLoss;curr"),
      QStringLiteral("Износ на кон.периода;Tmp.EndLoss;sEndLoss;curr"),
      QStringLiteral("Остаточная стоимость;Tmp.OstCost;sOstCost;curr"),
  });
  Groups.SqlClass = [](TQGroups& G) -> std::unique_ptr<TGroupsSql> { return std::make_unique<TGroupsSql_>(G); };
  SetModeAndRecord(actView, nullptr);
}

TRepLoss::~TRepLoss() = default;

void TRepLoss::GetCaptionText(QString& Text) { Text = MfCaption(QStringLiteral("Ведомость износа основных средств")); }

void TRepLoss::GetOkCaption(QString& Text) { Text = QStringLiteral("Выполнить"); }

void TRepLoss::GetReportId(QString& Text) {
  GetCaptionText(Text);
  const TDateTime s = MfMonthStart(BegMY->GetValue());
  const TDateTime e = MfMonthStart(EndMY->GetValue());
  Text += QLatin1Char(' ') + PeriodText(true, s, LastDayOfMonth(e));
  if (flt->IsActive()) Text += QStringLiteral("\rФильтр: ") + flt->GetCaptionText();
}

QString TRepLoss::InsertWhere(int Type) {
  static const char* const prefixes[] = {"Los.", "Mv.Kr", "Mv.Db"};
  static const char* const budgets[] = {"Card.BudCode", "Mv.KrBudCode", "Mv.DbBudCode"};
  QString text;
  if (flt->IsActive()) {
    BindMfAttrFields(F, QLatin1String(prefixes[Type]), true);
    const QString where = flt->GetSqlWhere();
    if (!where.isEmpty()) text += QStringLiteral(" AND ") + where;
  }
  const QString bud = MfBudgetCond(QLatin1String(budgets[Type]));
  if (!bud.isEmpty()) text += QStringLiteral(" AND ") + bud;
  text += QStringLiteral(" AND ") + PlanIdCondSql(Type == 0 ? QStringLiteral("Card.Plan_Id") : QStringLiteral("Doc.Plan_Id"));
  return text;
}

QStringList TRepLoss::ScriptLines() {
  const TDateTime S = MfMonthStart(BegMY->GetValue());
  const TDateTime E = MfMonthStart(EndMY->GetValue());
  const TDateTime N = MfNextMonth(E), S1 = MfNextMonth(S);
  // The end wear comes from a snapshot: none is later than the calculation period.
  TDateTime E2 = E;
  const TDateTime calc = MfMonthStart(CalcPeriod());
  if (calc.Value() > 0 && E.Value() > calc.Value()) E2 = calc;
  const TDateTime E1 = MfNextMonth(E2);
  const QString acc = QStringLiteral("VARCHAR(%1)").arg(AccPathSize());
  const QString money = QStringLiteral("NUMERIC(19,4) NULL");
  const QString ids = QLatin1String(kIdCols);

  QStringList sql;
  sql << QStringLiteral("DROP TABLE IF EXISTS tmp_MF;") << QStringLiteral("DROP TABLE IF EXISTS tmp_MFMove;")
      << QStringLiteral("DROP TABLE IF EXISTS tmp_MfMv;")
      << QStringLiteral("CREATE TEMP TABLE tmp_MFMove (Reg SMALLINT NULL, OfcCode INT NULL, Name VARCHAR(120) NULL, OfcNum INT NULL,"
                        " InvNum VARCHAR(20) NULL, BudCode INT NULL, BudName VARCHAR(70) NULL, SbdCode INT NULL,"
                        " SbdName VARCHAR(100) NULL, EmpCode INT NULL, EmpName VARCHAR(30) NULL, Account %1 NULL,"
                        " Cbc VARCHAR(25) NULL, AnlCode INT NULL, LosCode INT NULL, EqpCode INT NULL, AmrCode INT NULL,"
                        " AmrGroup INT NULL, GrpName VARCHAR(80) NULL, LossSum %2, BegCnt INT NULL, InCnt INT NULL,"
                        " OutCnt INT NULL, EndCnt INT NULL, BegCost %2, InCost %2, OutCost %2, OutLoss %2, EndCost %2,"
                        " BegLoss %2, EndLoss %2, OstCost %2)")
                 .arg(acc, money)
      << QStringLiteral("GO")
      << QStringLiteral("CREATE TEMP TABLE tmp_MF (Reg SMALLINT NULL, OfcCode INT NULL, Name VARCHAR(60) NULL, OfcNum INT NULL,"
                        " InvNum VARCHAR(20) NULL, BudCode INT NULL, SbdCode INT NULL, EmpCode INT NULL, Account %1 NULL,"
                        " Cbc VARCHAR(25) NULL, AnlCode INT NULL, LosCode INT NULL, EqpCode INT NULL, AmrCode INT NULL,"
                        " AmrGroup INT NULL, LossSum %2, BegCnt INT NULL, InCnt INT NULL, OutCnt INT NULL, EndCnt INT NULL,"
                        " BegCost %2, InCost %2, OutCost %2, OutLoss %2, EndCost %2, BegLoss %2, EndLoss %2, OstCost %2)")
                 .arg(acc, money)
      << QStringLiteral("GO");

  const QString fromLos = QStringLiteral("FROM MFLoss Los LEFT OUTER JOIN MFCard Card ON Card.OfcKey=Los.OfcCode");
  const QString fromMv = QStringLiteral("FROM tmp_MfMv Mv JOIN MfMoveDoc Doc ON Doc.i_key=Mv.DocCode"
                                        " LEFT OUTER JOIN MFCard Card ON Card.OfcKey=Mv.OfcCode");
  const auto idValues = [](const QString& P) {
    return QStringLiteral("Card.Reg,%1OfcCode,Card.Name,Card.OfcNum,Card.InvNum,%2,%1SbdCode,%1EmpCode,%1Account,%1AnlCode,"
                          "%1LosCode,%1EqpCode,%1AmrCode,%1Cbc,%1AmrGroup")
        .arg(P, P == QLatin1String("Los.") ? QStringLiteral("Card.BudCode") : P + QStringLiteral("BudCode"));
  };
  const auto mvIds = [&](const QString& Side) {
    // The line's own card key; the side's attributes.
    QString v = idValues(QStringLiteral("Mv.") + Side);
    return v.replace(QStringLiteral("Mv.") + Side + QStringLiteral("OfcCode"), QStringLiteral("Mv.OfcCode"));
  };
  const auto insert = [&](const QString& Values, const QString& IdValues, const QString& ValueExprs, const QString& From,
                          const QString& Where) {
    sql << QStringLiteral("INSERT INTO tmp_MF (Reg,%1,%2)").arg(ids, Values) << QStringLiteral("SELECT %1,%2").arg(IdValues, ValueExprs)
        << From << QStringLiteral("WHERE ") + Where << QStringLiteral("GO");
  };
  const QString mvRange = MfMonthRange(QStringLiteral("Mv.DocMY"), S, N);
  // The lines of the period with their attribute change worked out once: as one column the
  // planner counts the changed and unchanged lines right, where the nine comparisons of each
  // insert would make it expect a single line.
  sql << QStringLiteral("CREATE TEMP TABLE tmp_MfMv AS SELECT Mv.*,CASE WHEN ") + AttrTest(QStringLiteral("<>"), QStringLiteral("OR")) +
             QStringLiteral(" THEN 1 ELSE 0 END AS Chg FROM MFMove Mv WHERE ") + mvRange
      << QStringLiteral("GO") << QStringLiteral("ANALYZE tmp_MfMv") << QStringLiteral("GO");

  // A: the start snapshot.
  insert(QStringLiteral("BegCost,BegCnt"), idValues(QStringLiteral("Los.")), QStringLiteral("Los.Cost,1"), fromLos,
         MfMonthRange(QStringLiteral("Los.CalcMY"), S, S1) + QStringLiteral(" AND COALESCE(Los.FlgExit,0)=0") + InsertWhere(0));
  // B: receipts and changing transfers, new side.
  insert(QStringLiteral("InCost,InCnt,EndLoss"), mvIds(QStringLiteral("Kr")), QStringLiteral("Mv.KrCost,1,-Mv.KrLoss"), fromMv,
         mvRange + QStringLiteral(" AND ((Mv.FlgDir=1) OR ((Mv.FlgDir=2) AND Mv.Chg=1))") + InsertWhere(1));
  // C: wear brought in or changed by a line.
  insert(QStringLiteral("LossSum"), mvIds(QStringLiteral("Kr")),
         QStringLiteral("CASE Mv.FlgDir WHEN 1 THEN Mv.KrLoss ELSE Mv.KrLoss-Mv.DbLoss END"), fromMv,
         mvRange + QStringLiteral(" AND ((Mv.FlgDir=1) OR ((Mv.FlgDir<>1) AND Mv.DbLoss<>Mv.KrLoss))") + InsertWhere(1));
  // D: a changed wear on a line that changes no attribute.
  insert(QStringLiteral("EndLoss"), mvIds(QStringLiteral("Kr")), QStringLiteral("Mv.DbLoss-Mv.KrLoss"), fromMv,
         mvRange + QStringLiteral(" AND ((Mv.FlgDir<>1) AND Mv.Chg=0 AND (COALESCE(Mv.DbLoss,0)<>COALESCE(Mv.KrLoss,0)))") + InsertWhere(1));
  // E: changing transfers, old side.
  insert(QStringLiteral("OutCost,OutCnt,EndLoss"), mvIds(QStringLiteral("Db")), QStringLiteral("Mv.DbCost,1,Mv.DbLoss"), fromMv,
         mvRange + QStringLiteral(" AND ((Mv.FlgDir=2) AND Mv.Chg=1)") + InsertWhere(2));
  // F: write-offs.
  insert(QStringLiteral("OutCost,OutCnt,OutLoss,EndLoss"), mvIds(QStringLiteral("Db")), QStringLiteral("Mv.DbCost,1,Mv.KrLoss,Mv.DbLoss"),
         fromMv, mvRange + QStringLiteral(" AND Mv.FlgDir=3") + InsertWhere(2));
  // G: a revaluation: out at the old cost, in at the new.
  insert(QStringLiteral("InCost,InCnt,OutCost,OutCnt"), mvIds(QStringLiteral("Db")), QStringLiteral("Mv.KrCost,1,Mv.DbCost,1"), fromMv,
         mvRange + QStringLiteral(" AND Mv.Chg=0 AND (COALESCE(Mv.KrCost,0)<>COALESCE(Mv.DbCost,0)) AND (Mv.FlgDir=2)") + InsertWhere(1));
  sql << QStringLiteral("DROP TABLE tmp_MfMv") << QStringLiteral("GO");

  sql << QStringLiteral("UPDATE tmp_MF SET EndCost=COALESCE(BegCost,0)+COALESCE(InCost,0)-COALESCE(OutCost,0),"
                        "EndCnt=COALESCE(BegCnt,0)+COALESCE(InCnt,0)-COALESCE(OutCnt,0)")
      << QStringLiteral("GO");

  // H: the charges of the period.
  sql << QStringLiteral("INSERT INTO tmp_MF (Reg,%1,LossSum)").arg(ids)
      << QStringLiteral("SELECT Card.Reg,Los.OfcCode,Card.Name,Card.OfcNum,Card.InvNum,Card.BudCode,Los.SbdCode,Los.EmpCode,Los.Account,"
                        "Los.AnlCode,Los.LosCode,Los.EqpCode,Los.AmrCode,COALESCE(Los.Cbc,''),Los.AmrGroup,SUM(Los.LastSum)")
      << fromLos << QStringLiteral("WHERE ") + MfMonthRange(QStringLiteral("Los.CalcMY"), S, N) + InsertWhere(0)
      << QStringLiteral("GROUP BY Los.OfcCode,Card.Name,Card.OfcNum,Card.InvNum,Card.BudCode,Los.SbdCode,Los.EmpCode,Los.Account,"
                        "Los.AnlCode,Los.LosCode,Los.EqpCode,Los.AmrCode,COALESCE(Los.Cbc,''),Card.Reg,Los.AmrGroup")
      << QStringLiteral("GO");
  // J: the wear of the end month, before and with its charge.
  insert(QStringLiteral("BegLoss,EndLoss"), idValues(QStringLiteral("Los.")), QStringLiteral("Los.Loss,-Los.LastSum"), fromLos,
         MfMonthRange(QStringLiteral("Los.CalcMY"), E2, E1) + InsertWhere(0));

  sql << QStringLiteral("INSERT INTO tmp_MFMove (Reg,%1,LossSum,BegCost,BegCnt,InCost,InCnt,OutCost,OutCnt,OutLoss,EndCost,EndCnt,"
                        "BegLoss,EndLoss,OstCost)")
             .arg(ids)
      << QStringLiteral("SELECT Reg,OfcCode,Name,OfcNum,InvNum,BudCode,SbdCode,EmpCode,Account,AnlCode,LosCode,EqpCode,AmrCode,"
                        "COALESCE(Cbc,''),AmrGroup,SUM(LossSum),SUM(BegCost),SUM(BegCnt),SUM(InCost),SUM(InCnt),"
                        "SUM(OutCost),SUM(OutCnt),SUM(OutLoss),SUM(EndCost),SUM(EndCnt),SUM(BegLoss),SUM(EndLoss),SUM(OstCost)")
      << QStringLiteral("FROM tmp_MF")
      << QStringLiteral("GROUP BY OfcCode,Name,OfcNum,InvNum,BudCode,SbdCode,EmpCode,Account,AnlCode,LosCode,EqpCode,AmrCode,"
                        "COALESCE(Cbc,''),Reg,AmrGroup")
      << QStringLiteral("GO");
  // The end wear is the end month's wear less the adjustments; a card worn down to its cost
  // shows exactly its cost. One pass over the rows for the wear and the residual value.
  const QString endLoss = QStringLiteral(
      "CASE WHEN COALESCE(EndLoss,0)<>COALESCE(BegLoss,0)+COALESCE(EndCost,0)"
      " AND COALESCE(BegLoss,0)+COALESCE(LossSum,0)-COALESCE(OutLoss,0)=COALESCE(EndCost,0)"
      " THEN COALESCE(EndCost,0) ELSE COALESCE(BegLoss,0)-COALESCE(EndLoss,0) END");
  sql << QStringLiteral("UPDATE tmp_MFMove SET EndLoss=") + endLoss + QStringLiteral(",OstCost=COALESCE(EndCost,0)-(") + endLoss +
             QLatin1Char(')')
      << QStringLiteral("GO");
  sql << QStringLiteral("UPDATE tmp_MFMove dst SET BudName=Bud.Name FROM BuhSrcFin Bud WHERE Bud.Id=dst.BudCode") << QStringLiteral("GO")
      << QStringLiteral("UPDATE tmp_MFMove dst SET SbdName=") + SubdivisionNameExpr(QStringLiteral("src")) +
             QStringLiteral(" FROM subdivision src WHERE src.keysbd=dst.SbdCode")
      << QStringLiteral("GO") << QStringLiteral("UPDATE tmp_MFMove dst SET GrpName=Grp.Name FROM MfAmrGroups Grp WHERE Grp.Id=dst.AmrGroup")
      << QStringLiteral("GO")
      << QStringLiteral("UPDATE tmp_MFMove dst SET EmpName=") + EmployeeNameExpr(QStringLiteral("src")) +
             QStringLiteral(" FROM employee src WHERE dst.EmpCode=src.keyemp")
      << QStringLiteral("GO");
  return sql;
}

void TRepLoss::BuildQuery() {
  Query->SQL().Assign(ScriptLines());
  Groups.BuildQuery(*Query);
}

void TRepLoss::RunReport() {
  try {
    TFormReport::RunReport();
  } catch (...) {
    DropMfTable(Query->DatabaseName(), QStringLiteral("#MF"));
    DropMfTable(Query->DatabaseName(), QStringLiteral("#MFMove"));
    DropMfTable(Query->DatabaseName(), QStringLiteral("#MfMv"));
    throw;
  }
  DropMfTable(Query->DatabaseName(), QStringLiteral("#MF"));
  DropMfTable(Query->DatabaseName(), QStringLiteral("#MFMove"));
}

void ShowWearStatement() {
  TRepLoss form;
  form.Groups.SetReportId(QStringLiteral("ВедОсн"));
  form.SetModeAndRecord(actView, nullptr);
  form.ShowModal();
}
