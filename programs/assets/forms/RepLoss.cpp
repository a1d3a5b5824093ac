/*
 * Builds the wear statement of fixed assets for a range of months. The form collects the period
 * and the filter, ScriptLines writes an SQL script that fills a temporary table with one row per
 * card and attribute set, and Groups adds the query that groups and totals that table. The script
 * puts the monthly wear snapshots and both sides of the movement lines into one column layout and
 * sums them, so column order matters throughout. InsertWhere rebinds the one shared filter for
 * each source, and RunReport drops the table whether the run succeeds or fails.
 */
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

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>

// Rounds each row before adding, so a total agrees with the rounded rows it covers. Three rows of
// 0.004 total 0.00 here, while rounding their sum of 0.012 would give 0.01.
QString TGroupsSql_::TotalSumExpr(const QString& Name) { return QStringLiteral("SUM(ROUND(") + Name + QStringLiteral(",2))"); }

namespace {

// The INSERT takes this list by position: the SELECT in ScriptLines must name its columns in the
// same order, right after Card.Reg.
const char* const kIdCols = "OfcCode,Name,OfcNum,InvNum,BudCode,SbdCode,EmpCode,Account,AnlCode,LosCode,EqpCode,AmrCode,Cbc,AmrGroup";

// Any tracked attribute differs between the sides of the line (Op "<>", joined by OR), or none
// does (Op "=", joined by AND).
QString AttrTest(const QString& Op, const QString& Join) {
  // COALESCE makes NULL equal to 0, or to an empty text in the two text columns, so a side that
  // was merely left unset does not count as a change. For SbdCode and "<>" the part reads
  // COALESCE(Mv.KrSbdCode,0)<>COALESCE(Mv.DbSbdCode,0).
  QStringList parts;
  for (const char* c : {"SbdCode", "EmpCode", "AnlCode", "LosCode", "EqpCode", "AmrCode", "AmrGroup"})
    parts << QStringLiteral("COALESCE(Mv.Kr%1,0)%2COALESCE(Mv.Db%1,0)").arg(QLatin1String(c), Op);
  parts << QStringLiteral("COALESCE(Mv.KrCbc,'')%1COALESCE(Mv.DbCbc,'')").arg(Op)
        << QStringLiteral("COALESCE(Mv.KrAccount,'')%1COALESCE(Mv.DbAccount,'')").arg(Op);
  return QLatin1Char('(') + parts.join(QLatin1Char(' ') + Join + QLatin1Char(' ')) + QLatin1Char(')');
}

}  // namespace

// Sets up the period, the filter fields and the lists of groups and sums; no report query is built
// until BuildQuery.
TRepLoss::TRepLoss(QWidget* Parent) : TFormReport(Parent) {
  setObjectName(QStringLiteral("RepLoss"));
  QString caption;
  GetCaptionText(caption);
  setWindowTitle(caption);
  DesignCaption = caption;
  Query->SetDatabaseName(CurrentDatabaseName());

  GroupBox1 = NewMfPeriodBox(PgFlt, "GroupBox1", QStringLiteral(" Период "), BegMY, EndMY);
  // Both ends start at the calculation period, so the default report covers a single month.
  BegMY->SetValue(CalcPeriod());
  EndMY->SetValue(CalcPeriod());

  // The prefix Los. suits only the snapshots; InsertWhere binds these attribute fields to another
  // prefix for the movement lines.
  AddMfAttrFields(flt, F, -1, QStringLiteral("Los."));
  AddMfPlaceFilter(flt, F, -1, QStringLiteral("Los.Place"));
  AddMfCouFilter(flt, F, QStringLiteral("Card.Reg"));
  AddMfCbcFilter(flt, F, QStringLiteral("Los.Cbc"));
  F.FltName = AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltName"), QStringLiteral("Наименование"),
                           QString(), QStringLiteral("Card.Name"), FltOpt(fsoSubMStr) | FltOpt(fsoUpCase));
  // The conditions on Card. need no rebinding, because both the snapshot query and the line query
  // join MFCard under that alias.
  FltOfcNum = CreateFltField(QStringLiteral("TFltInteger"), flt, nullptr, QStringLiteral("Card.OfcNum"), QString(),
                             QStringLiteral("Номер карточки"), QStringLiteral("FltOfcNum"), FltFieldCount(flt, nullptr));
  FltInvNum = CreateFltField(QStringLiteral("TFltString"), flt, nullptr, QStringLiteral("Card.InvNum"), QString(),
                             QStringLiteral("Инвентарный номер"), QStringLiteral("FltInvNum"), FltFieldCount(flt, nullptr));
  FltCost = CreateFltField(QStringLiteral("TFltReal"), flt, nullptr, QStringLiteral("Card.Cost"), QString(),
                           QStringLiteral("Первоначальная стоимость"), QStringLiteral("FltCost"), FltFieldCount(flt, nullptr));

  // The alias Tmp is the one used by the group and sum expressions below. The table is spelled
  // #MFMove here and in RunReport but tmp_MFMove in ScriptLines, so a rename concerns all three
  // places.
  Groups.BaseTable = QStringLiteral("#MFMove Tmp");
  Groups.IsGo = true;
  Groups.CanAutoRead = true;
  Groups.SetReportId(QStringLiteral("ВедОсн"));
  // Each entry holds a caption, an expression and an alias, and the first one also the join its
  // expression needs. The aliases are looked up again just below.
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
  // The result of FindByAlias is used without a check, so an alias renamed in the list above must
  // be renamed here as well.
  for (const char* a : {"RegName", "gOfcNum", "gInvNum"}) g.FindByAlias(QLatin1String(a))->KeepType = true;
  g.FindByAlias(QStringLiteral("gOfcNum"))->DisplayFormat = QStringLiteral("###0;; ");
  // These four codes are INT columns in the temporary table, hence not strings.
  for (const char* a : {"gAnlCode", "gLosCode", "gEqpCode", "gAmrCode"}) g.FindByAlias(QLatin1String(a))->IsString = false;
  // The expressions are columns of the temporary table; a new sum also needs its column in the
  // CREATE, the INSERT and both halves of the UNION in ScriptLines.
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
  // Makes Groups build its SQL through TGroupsSql_, which brings in the rounding of TotalSumExpr.
  Groups.SqlClass = [](TQGroups& G) -> std::unique_ptr<TGroupsSql> { return std::make_unique<TGroupsSql_>(G); };
  SetModeAndRecord(actView, nullptr);
}

TRepLoss::~TRepLoss() = default;

void TRepLoss::GetCaptionText(QString& Text) { Text = MfCaption(QStringLiteral("Ведомость износа основных средств")); }

void TRepLoss::GetOkCaption(QString& Text) { Text = QStringLiteral("Выполнить"); }

// The text runs from the first day of the first month to the last day of the last one, so March to
// May ends on 31 May. An active filter adds a line of its own.
void TRepLoss::GetReportId(QString& Text) {
  GetCaptionText(Text);
  const TDateTime s = MfMonthStart(BegMY->GetValue());
  const TDateTime e = MfMonthStart(EndMY->GetValue());
  Text += QLatin1Char(' ') + PeriodText(true, s, LastDayOfMonth(e));
  if (flt->IsActive()) Text += QStringLiteral("\rФильтр: ") + flt->GetCaptionText();
}

// Type picks the source: 0 the snapshots, 1 the new side of a line (Kr), 2 its old side (Db); it
// indexes the arrays unchecked. The result begins with " AND ", so it can only follow an existing
// condition.
QString TRepLoss::InsertWhere(int Type) {
  static const char* const prefixes[] = {"Los.", "Mv.Kr", "Mv.Db"};
  static const char* const budgets[] = {"Card.BudCode", "Mv.KrBudCode", "Mv.DbBudCode"};
  QString text;
  if (flt->IsActive()) {
    // This changes the shared filter fields, so the SQL must be taken right after it. The binding
    // stays until the next call, which is why a text needed later has to be kept as a string.
    BindMfAttrFields(F, QLatin1String(prefixes[Type]), true);
    const QString where = flt->GetSqlWhere();
    if (!where.isEmpty()) text += QStringLiteral(" AND ") + where;
  }
  const QString bud = MfBudgetCond(QLatin1String(budgets[Type]));
  if (!bud.isEmpty()) text += QStringLiteral(" AND ") + bud;
  // A snapshot has no document, so its plan comes from the card, while a movement line takes it
  // from its document.
  text += QStringLiteral(" AND ") + PlanIdCondSql(Type == 0 ? QStringLiteral("Card.Plan_Id") : QStringLiteral("Doc.Plan_Id"));
  return text;
}

// Returns the whole script as lines, with GO between the statements. It reads the period and
// filter controls as they stand at the call.
QStringList TRepLoss::ScriptLines() {
  const TDateTime S = MfMonthStart(BegMY->GetValue());
  const TDateTime E = MfMonthStart(EndMY->GetValue());
  // N, S1 and E1 are the months after the end, the start and the snapshot month, used as the upper
  // bounds of the ranges. For March to May, S is 1 March, S1 1 April and N 1 June.
  const TDateTime N = MfNextMonth(E), S1 = MfNextMonth(S);
  // The end wear comes from a snapshot: none is later than the calculation period.
  TDateTime E2 = E;
  const TDateTime calc = MfMonthStart(CalcPeriod());
  // With a report up to May and a calculation period of April, E2 becomes 1 April. Without a
  // calculation period E2 stays at the end month.
  if (calc.Value() > 0 && E.Value() > calc.Value()) E2 = calc;
  const TDateTime E1 = MfNextMonth(E2);
  const QString acc = QStringLiteral("VARCHAR(%1)").arg(AccPathSize());
  const QString money = QStringLiteral("NUMERIC(19,4) NULL");
  const QString ids = QLatin1String(kIdCols);

  QStringList sql;
  // A table left in the same session by an earlier run would make the CREATE fail, so it is
  // dropped first.
  sql << QStringLiteral("DROP TABLE IF EXISTS tmp_MFMove;")
      << QStringLiteral("CREATE TEMP TABLE tmp_MFMove (Reg SMALLINT NULL, OfcCode INT NULL, Name VARCHAR(120) NULL, OfcNum INT NULL,"
                        " InvNum VARCHAR(20) NULL, BudCode INT NULL, BudName VARCHAR(70) NULL, SbdCode INT NULL,"
                        " SbdName VARCHAR(100) NULL, EmpCode INT NULL, EmpName VARCHAR(30) NULL, Account %1 NULL,"
                        " Cbc VARCHAR(25) NULL, AnlCode INT NULL, LosCode INT NULL, EqpCode INT NULL, AmrCode INT NULL,"
                        " AmrGroup INT NULL, GrpName VARCHAR(80) NULL, LossSum %2, BegCnt INT NULL, InCnt INT NULL,"
                        " OutCnt INT NULL, EndCnt INT NULL, BegCost %2, InCost %2, OutCost %2, OutLoss %2, EndCost %2,"
                        " BegLoss %2, EndLoss %2, OstCost %2)")
                 .arg(acc, money)
      << QStringLiteral("GO");

  // Every contribution is one row of these columns; a card and attribute set sums them.
  const QString values = QStringLiteral("LossSum,BegCost,BegCnt,InCost,InCnt,OutCost,OutCnt,OutLoss,EndCost,EndCnt,BegLoss,EndLoss");
  // Typed NULLs fill the columns a source does not supply, so that the branches of the CASE and
  // the UNION ALL agree on the type.
  const QString nm = QStringLiteral("NULL::NUMERIC"), ni = QStringLiteral("NULL::INT");
  const auto when = [](const QString& Cond, const QString& Value) {
    // There is no ELSE, so a row outside the condition yields NULL, which SUM skips. A column with
    // no contribution at all stays NULL and does not become 0.
    return QStringLiteral("CASE WHEN ") + Cond + QStringLiteral(" THEN ") + Value + QStringLiteral(" END");
  };

  // The snapshots in one pass: the start (A), the charges of the period (H) and the wear of the
  // end month (J).
  const QString inA = MfMonthRange(QStringLiteral("Los.CalcMY"), S, S1);
  const QString inH = MfMonthRange(QStringLiteral("Los.CalcMY"), S, N);
  const QString inJ = MfMonthRange(QStringLiteral("Los.CalcMY"), E2, E1);
  // Rows flagged as exited are left out of the opening cost and count, though their charges in the
  // period still count through H.
  const QString isA = QLatin1Char('(') + inA + QStringLiteral(" AND COALESCE(Los.FlgExit,0)=0)");
  // The period's own range normally covers the other two, so they are added only when they fall
  // outside it. For May to June with a calculation period of March, the snapshot month lies before
  // the start and needs a range of its own.
  QStringList losRanges{inH};
  if (S1.Value() > N.Value()) losRanges << inA;
  if (E2.Value() < S.Value() || E1.Value() > N.Value()) losRanges << inJ;
  // Cost and count of the start month go both into the opening and the closing columns; the
  // movement lines then add only their changes to the closing ones. The column order must be that
  // of the id columns followed by the list in values.
  const QString los =
      QStringLiteral("SELECT Los.OfcCode,Card.BudCode,Los.SbdCode,Los.EmpCode,Los.Account,Los.AnlCode,Los.LosCode,Los.EqpCode,"
                     "Los.AmrCode,Los.Cbc,Los.AmrGroup,") +
      QStringList{when(inH, QStringLiteral("Los.LastSum")), when(isA, QStringLiteral("Los.Cost")), when(isA, QStringLiteral("1")),
                  nm, ni, nm, ni, nm, when(isA, QStringLiteral("COALESCE(Los.Cost,0)")), when(isA, QStringLiteral("1")),
                  when(inJ, QStringLiteral("Los.Loss")), when(inJ, QStringLiteral("-Los.LastSum"))}
          .join(QLatin1Char(',')) +
      QStringLiteral(" FROM MFLoss Los LEFT OUTER JOIN MFCard Card ON Card.OfcKey=Los.OfcCode WHERE (") +
      losRanges.join(QStringLiteral(" OR ")) + QLatin1Char(')') + InsertWhere(0);

  // The lines of the period, each giving a row for its new side (B receipts and changing
  // transfers, C wear brought in or changed, D a changed wear on a line that changes no
  // attribute) and one for its old side (E changing transfers, F write-offs, G a revaluation:
  // out at the old cost, in at the new). Each line is read once and paired with the two sides:
  // the planner joins the lines to their documents on the range's own estimate, not on the nine
  // comparisons of the attribute change, and the sides' expressions are compiled once, where a
  // VALUES list joined laterally compiles them again for every line.
  const QString chg =
      QStringLiteral("(CASE WHEN ") + AttrTest(QStringLiteral("<>"), QStringLiteral("OR")) + QStringLiteral(" THEN 1 ELSE 0 END)");
  // The attribute test is wrapped as 1 or 0, so it can be compared with either. A line with
  // FlgDir=1 always counts as incoming, whatever its attributes.
  const QString isB = QStringLiteral("(Mv.FlgDir=1 OR (Mv.FlgDir=2 AND ") + chg + QStringLiteral("=1))");
  const QString isC = QStringLiteral("(Mv.FlgDir=1 OR (Mv.FlgDir<>1 AND Mv.DbLoss<>Mv.KrLoss))");
  const QString isD = QStringLiteral("(Mv.FlgDir<>1 AND ") + chg + QStringLiteral("=0 AND COALESCE(Mv.DbLoss,0)<>COALESCE(Mv.KrLoss,0))");
  const QString isE = QStringLiteral("(Mv.FlgDir=2 AND ") + chg + QStringLiteral("=1)");
  const QString isF = QStringLiteral("(Mv.FlgDir=3)");
  const QString isG =
      QStringLiteral("(") + chg + QStringLiteral("=0 AND COALESCE(Mv.KrCost,0)<>COALESCE(Mv.DbCost,0) AND Mv.FlgDir=2)");
  // Same order as the id columns of the snapshot query after OfcCode. Both halves of the UNION
  // depend on it.
  const auto sideIds = [](const QString& P) {
    QStringList cols;
    for (const char* c : {"BudCode", "SbdCode", "EmpCode", "Account", "AnlCode", "LosCode", "EqpCode", "AmrCode", "Cbc", "AmrGroup"})
      cols << QStringLiteral("Mv.") + P + QLatin1String(c);
    return cols;
  };
  // Kept as a string because it is used twice, the second time after InsertWhere(2) has bound the
  // filter to the old side.
  const QString krWhere = InsertWhere(1);
  // Ten id columns, twelve values and the row's condition last. A receipt with a wear of 100 puts
  // 100 into LossSum and -100 into EndLoss, which is subtracted at the end and so raises the
  // closing wear by 100.
  const QStringList kr =
      sideIds(QStringLiteral("Kr"))
      << QStringList{when(isC, QStringLiteral("CASE Mv.FlgDir WHEN 1 THEN Mv.KrLoss ELSE Mv.KrLoss-Mv.DbLoss END")), nm, ni,
                     when(isB, QStringLiteral("Mv.KrCost")), when(isB, QStringLiteral("1")), nm, ni, nm,
                     QStringLiteral("CASE WHEN ") + isB + QStringLiteral(" THEN COALESCE(Mv.KrCost,0) ELSE 0 END"),
                     QStringLiteral("CASE WHEN ") + isB + QStringLiteral(" THEN 1 ELSE 0 END"), nm,
                     QStringLiteral("CASE WHEN ") + isB + QStringLiteral(" THEN -Mv.KrLoss WHEN ") + isD +
                         QStringLiteral(" THEN Mv.DbLoss-Mv.KrLoss END"),
                     QStringLiteral("(") + isB + QStringLiteral(" OR ") + isC + QStringLiteral(" OR ") + isD + QLatin1Char(')') + krWhere};
  // Same layout for the old side. A transfer at 1000 gives 1000 out and -1000 at the end, which
  // cancels the opening cost of the old attribute set. A revaluation from 1000 to 1200 gives 1200
  // in, 1000 out and +200 at the end, and leaves the closing count unchanged.
  const QStringList db =
      sideIds(QStringLiteral("Db"))
      << QStringList{nm, nm, ni, when(isG, QStringLiteral("Mv.KrCost")), when(isG, QStringLiteral("1")), QStringLiteral("Mv.DbCost"),
                     QStringLiteral("1"), when(isF, QStringLiteral("Mv.KrLoss")),
                     QStringLiteral("CASE WHEN ") + isG + QStringLiteral(" THEN COALESCE(Mv.KrCost,0) ELSE 0 END-COALESCE(Mv.DbCost,0)"),
                     QStringLiteral("CASE WHEN ") + isG + QStringLiteral(" THEN 0 ELSE -1 END"), nm,
                     QStringLiteral("CASE WHEN ") + isG + QStringLiteral(" THEN NULL ELSE Mv.DbLoss END"),
                     QStringLiteral("((") + isE + QStringLiteral(" OR ") + isF + QLatin1Char(')') + InsertWhere(2) +
                         QStringLiteral(") OR (") + isG + krWhere + QLatin1Char(')')};
  QStringList sides;
  // Merges the two lists position by position, so they must be of equal length. Side 1 takes the
  // new side's expression, side 2 the old one's.
  for (qsizetype i = 0; i < kr.size(); ++i)
    sides << QStringLiteral("CASE Sd.Side WHEN 1 THEN ") + kr[i] + QStringLiteral(" ELSE ") + db[i] + QStringLiteral(" END");
  // The last merged entry is the condition; it has to leave the list before the rest is joined as
  // columns.
  const QString isOn = sides.takeLast();
  // Each line is offered twice, once per side, and the condition keeps neither, one or both. The
  // document is joined by an inner join, so a line without one gives no row.
  const QString lines = QStringLiteral("SELECT Mv.OfcCode,") + sides.join(QLatin1Char(',')) +
                        QStringLiteral(" FROM MFMove Mv JOIN MfMoveDoc Doc ON Doc.i_key=Mv.DocCode"
                                       " LEFT OUTER JOIN MFCard Card ON Card.OfcKey=Mv.OfcCode"
                                       " CROSS JOIN (VALUES (1),(2)) Sd(Side) WHERE ") +
                        MfMonthRange(QStringLiteral("Mv.DocMY"), S, N) + QStringLiteral(" AND ") + isOn;

  // Summed per card and attribute set, the card's own columns joined to the sums (a card key
  // is unique, so they split no set); the end wear is the end month's wear less the
  // adjustments, and a card worn down to its cost shows exactly its cost.
  const QString sideCols = QStringLiteral("OfcCode,BudCode,SbdCode,EmpCode,Account,AnlCode,LosCode,EqpCode,AmrCode,Cbc,AmrGroup");
  // EndLoss in M holds adjustments with the opposite sign, hence the subtraction. In a one-month
  // report with a wear of 600, a charge of 50 and a cost of 1000, it is -50, so the closing wear
  // is 600 + 50 = 650 and the residual cost 350.
  const QString endLoss = QStringLiteral(
      "CASE WHEN COALESCE(M.EndLoss,0)<>COALESCE(M.BegLoss,0)+COALESCE(M.EndCost,0)"
      " AND COALESCE(M.BegLoss,0)+COALESCE(M.LossSum,0)-COALESCE(M.OutLoss,0)=COALESCE(M.EndCost,0)"
      " THEN COALESCE(M.EndCost,0) ELSE COALESCE(M.BegLoss,0)-COALESCE(M.EndLoss,0) END");
  // The columns of the INSERT, the SELECT and the alias C are matched by position and must change
  // together. Cbc is grouped through COALESCE, so that a NULL and an empty code fall into one set
  // and not two. The residual cost repeats the whole closing wear expression, because an alias
  // cannot be used within its own SELECT list.
  sql << QStringLiteral("INSERT INTO tmp_MFMove (Reg,%1,BudName,SbdName,EmpName,GrpName,LossSum,BegCost,BegCnt,InCost,InCnt,OutCost,"
                        "OutCnt,OutLoss,EndCost,EndCnt,BegLoss,EndLoss,OstCost)")
             .arg(ids)
      << QStringLiteral("SELECT Card.Reg,M.OfcCode,Card.Name,Card.OfcNum,Card.InvNum,M.BudCode,M.SbdCode,M.EmpCode,M.Account,M.AnlCode,"
                        "M.LosCode,M.EqpCode,M.AmrCode,M.Cbc,M.AmrGroup,Bud.Name,") +
             SubdivisionNameExpr(QStringLiteral("Sbd")) + QLatin1Char(',') + EmployeeNameExpr(QStringLiteral("Emp")) +
             QStringLiteral(",Grp.Name,M.LossSum,M.BegCost,M.BegCnt,M.InCost,M.InCnt,M.OutCost,M.OutCnt,M.OutLoss,M.EndCost,M.EndCnt,"
                            "M.BegLoss,") +
             endLoss + QStringLiteral(",COALESCE(M.EndCost,0)-(") + endLoss + QLatin1Char(')')
      << QStringLiteral("FROM (SELECT OfcCode,BudCode,SbdCode,EmpCode,Account,AnlCode,LosCode,EqpCode,AmrCode,COALESCE(Cbc,'') Cbc,"
                        "AmrGroup,SUM(LossSum) LossSum,SUM(BegCost) BegCost,SUM(BegCnt) BegCnt,SUM(InCost) InCost,SUM(InCnt) InCnt,"
                        "SUM(OutCost) OutCost,SUM(OutCnt) OutCnt,SUM(OutLoss) OutLoss,SUM(EndCost) EndCost,SUM(EndCnt) EndCnt,"
                        "SUM(BegLoss) BegLoss,SUM(EndLoss) EndLoss FROM (")
      << los << QStringLiteral("UNION ALL") << lines
      << QStringLiteral(") C(%1,%2)").arg(sideCols, values)
      << QStringLiteral("GROUP BY OfcCode,BudCode,SbdCode,EmpCode,Account,AnlCode,LosCode,EqpCode,AmrCode,COALESCE(Cbc,''),AmrGroup) M")
      << QStringLiteral("LEFT OUTER JOIN MFCard Card ON Card.OfcKey=M.OfcCode LEFT OUTER JOIN BuhSrcFin Bud ON Bud.Id=M.BudCode"
                        " LEFT OUTER JOIN subdivision Sbd ON Sbd.keysbd=M.SbdCode LEFT OUTER JOIN employee Emp ON Emp.keyemp=M.EmpCode"
                        " LEFT OUTER JOIN MfAmrGroups Grp ON Grp.Id=M.AmrGroup")
      << QStringLiteral("GO");
  return sql;
}

// Assign replaces the text of the query, so the script has to go in before Groups works on it.
void TRepLoss::BuildQuery() {
  Query->SQL().Assign(ScriptLines());
  Groups.BuildQuery(*Query);
}

// The temporary table outlives the statement that fills it, so it is dropped on both paths. An
// exception is passed on unchanged after the cleanup.
void TRepLoss::RunReport() {
  try {
    TFormReport::RunReport();
  } catch (...) {
    DropMfTable(Query->DatabaseName(), QStringLiteral("#MFMove"));
    throw;
  }
  DropMfTable(Query->DatabaseName(), QStringLiteral("#MFMove"));
}

// The form lives on the stack and runs modally, so it is gone when the function returns.
void ShowWearStatement() {
  TRepLoss form;
  form.Groups.SetReportId(QStringLiteral("ВедОсн"));
  form.SetModeAndRecord(actView, nullptr);
  form.ShowModal();
}
