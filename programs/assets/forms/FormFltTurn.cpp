#include "FormFltTurn.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AssetsSettings.h"
#include "Budget.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateUtils.h"
#include "DateTexts.h"
#include "DisplayFormats.h"
#include "FltFlags.h"
#include "FltSelect.h"
#include "FltNumeric.h"
#include "MfSection.h"
#include "MfUtils.h"
#include "MonthYearEdit.h"
#include "QueryUtils.h"
#include "SqlUtils.h"

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>

namespace {

QString D(TDateTime V) { return SqlDateLiteral(V); }

void Exec(const QString& Database, const QString& Sql) {
  TAmbQuery q;
  q.SetDatabaseName(Database);
  RunQueryLines(&q, false, {Sql});
}

bool Probe(bool (TMfSection::*Fn)()) {
  TMfSection* s = SectionAssets();
  return s && (s->*Fn)();
}

// The attributes whose change makes a transfer count on both sides, with the comparison of
// each; "OR" for a change, "AND" with "=" for none.
QString ChangeTest(const QString& Join, const QString& Op, bool WithPlace) {
  static const char* const ints[] = {"SbdCode", "EmpCode", "AnlCode", "LosCode", "EqpCode", "AmrCode", "AmrGroup"};
  QStringList parts;
  for (const char* c : ints)
    parts << QStringLiteral("COALESCE(l.Kr%1,0)%2COALESCE(l.Db%1,0)").arg(QLatin1String(c), Op);
  parts << QStringLiteral("COALESCE(l.KrAccount,'')%1COALESCE(l.DbAccount,'')").arg(Op)
        << QStringLiteral("COALESCE(l.KrCbc,'')%1COALESCE(l.DbCbc,'')").arg(Op);
  // Lines without workplaces count as unchanged, not as neither changed nor unchanged.
  if (WithPlace) parts << QStringLiteral("COALESCE(l.KrPlace,'')%1COALESCE(l.DbPlace,'')").arg(Op);
  return parts.join(QLatin1Char(' ') + Join + QLatin1Char(' '));
}

// The statement's columns with their types, in the order of its rows.
QStringList TurnoverColumns(const QString& AccType) {
  return {QStringLiteral("i_key INT"), QStringLiteral("OfcNum INT"), QStringLiteral("InvNum VARCHAR(20)"), QStringLiteral("Name VARCHAR(60)"),
          QStringLiteral("BudName VARCHAR(70)"), QStringLiteral("Cbc VARCHAR(25)"), QStringLiteral("Reg SMALLINT"),
          QStringLiteral("SbdName VARCHAR(100)"), QStringLiteral("EmpName VARCHAR(90)"), QStringLiteral("Account ") + AccType,
          QStringLiteral("SrcFin INT"), QStringLiteral("SrcFinName VARCHAR(10)"), QStringLiteral("Place VARCHAR(8)"),
          QStringLiteral("Cost NUMERIC(19,4)"), QStringLiteral("BegCnt INT"), QStringLiteral("BegCost NUMERIC(19,4)"), QStringLiteral("InCnt INT"),
          QStringLiteral("InCost NUMERIC(19,4)"), QStringLiteral("OutCnt INT"), QStringLiteral("OutCost NUMERIC(19,4)"),
          QStringLiteral("EndCnt INT"), QStringLiteral("EndCost NUMERIC(19,4)")};
}

QPointer<TFormFltTurn>& TurnWindow() {
  static QPointer<TFormFltTurn> w;
  return w;
}

}  // namespace

TFormFltTurn::TFormFltTurn(QWidget* Parent) : TFormReport(Parent) {
  setObjectName(QStringLiteral("FormFltTurn"));
  QString caption;
  GetCaptionText(caption);
  setWindowTitle(caption);
  DesignCaption = caption;
  Query->SetDatabaseName(CurrentDatabaseName());

  pPeriod = NewMfPeriodBox(PgFlt, "pPeriod", QStringLiteral(" Период "), BegMY, EndMY);
  BegMY->SetValue(CalcPeriod());
  EndMY->SetValue(CalcPeriod());

  // The form's own fields: the card look, the flag of stopped accounting, the name option.
  AddMfCardLook(flt, F, 0, QStringLiteral("L"), QStringLiteral("fltOfcKey"), QStringLiteral("fltOfcCode"),
                QStringLiteral("fltName"), QStringLiteral("Из списка"));
  FltFlgExit = AddMfFlgExitFilter(flt, 1, QStringLiteral("l.FlgExit"));
  fltqqq = CreateFltField(QStringLiteral("TFltBoolean"), flt, nullptr, QString(), QString(),
                          QStringLiteral("Из карточки номер и наименование"), QStringLiteral("fltqqq"), 2);
  fltqqq->ToSQL = false;

  AddMfAttrFields(flt, F, FltFlgExit->GetIndex(), QStringLiteral("l."));
  FltSrcFin = AddSrcFinFilter(flt, nullptr, F.FltAccount->GetIndex() + 1, QStringLiteral("Acc.SrcFin"));
  if (AddMfPlaceFilter(flt, F, FltFlgExit->GetIndex(), QStringLiteral("l.Place"))) F.FltPlace->SetIsOn(false);
  AddMfCouFilter(flt, F, QStringLiteral("L.Reg"));
  F.FltCou->ToSQL = false;
  AddMfCbcFilter(flt, F, QStringLiteral("L.CBC"));
  FltCost = CreateFltField(QStringLiteral("TFltReal"), flt, nullptr, QStringLiteral("l.Cost"), QString(),
                           QStringLiteral("Первоначальная стоимость"), QStringLiteral("FltCost"), FltFieldCount(flt, nullptr));
  FltCost->ToSQL = false;
  InstallMfCardChooser(F.FltOfcCode, F.FltCou);

  Groups.BaseTable = QStringLiteral("#MfTurn mf");
  Groups.SetReportId(QStringLiteral("Оборотная ведомость"));
  Groups.IsGo = true;
  Groups.CanAutoRead = true;
  Groups.OnBeforeGroupText = [](TField& Field, QString& Text, bool DisplayText) {
    if (!DisplayText || Field.FieldName().compare(QLatin1String("GBegCost"), Qt::CaseInsensitive) != 0) return;
    Currency v;
    if (Currency::TryParse(Text.trimmed(), v)) Text = FormatCurr(MoneyDisplayFormat(), v);
  };
  Groups.GrpFields().LoadFromStrings({
      QStringLiteral("ЦОУ;Reg.Name;RegName;LEFT OUTER JOIN AmbReg Reg ON Reg.Id=mf.Reg;24"),
      QStringLiteral("Номер карточки;mf.OfcNum;gOfcNum"),
      QStringLiteral("Инвентарный №;mf.InvNum;gInvNum"),
      QStringLiteral("Наименование;mf.Name;gName"),
      QStringLiteral("Подразделение;mf.SbdName;gSbdName"),
      QStringLiteral("Мат.-отв.лицо;mf.EmpName;gEmpName"),
      QStringLiteral("Бюджет;mf.BudName;gBudName"),
      QStringLiteral("Балансовый счет;mf.Account;gAccount"),
      QStringLiteral("КБК;mf.Cbc;gCbc"),
      QStringLiteral("Ист.фин.;mf.SrcFinName;gSrcFinName"),
      QStringLiteral("Раб.место;mf.Place;GPlace"),
      // The start price as text with a point, shown as money.
      QStringLiteral("Начальная цена;CAST(ROUND(mf.BegCost,2) AS VARCHAR(20));GBegCost"),
  });
  TGroupedFields& g = Groups.GrpFields();
  g.FindByAlias(QStringLiteral("RegName"))->KeepType = true;
  g.FindByAlias(QStringLiteral("gOfcNum"))->KeepType = true;
  g.FindByAlias(QStringLiteral("gOfcNum"))->DisplayFormat = QStringLiteral("###0");
  for (const char* a : {"gSrcFinName", "GPlace", "GBegCost"}) g.FindByAlias(QLatin1String(a))->Visible = false;
  Groups.SumFields().LoadFromStrings({
      QStringLiteral("Начальное кол-во;mf.BegCnt;BegCnt"),
      QStringLiteral("Начальная цена;mf.BegCost;BegCost;Curr"),
      QStringLiteral("Приход кол-во;mf.InCnt;InCnt"),
      QStringLiteral("Приход;mf.InCost;InCost;Curr"),
      QStringLiteral("Расход кол-во;mf.OutCnt;OutCnt"),
      QStringLiteral("Расход;mf.OutCost;OutCost;Curr"),
      QStringLiteral("Конечное ко-во;mf.EndCnt;EndCnt"),
      QStringLiteral("Конечная цена;mf.EndCost;EndCost;Curr"),
  });
  SetModeAndRecord(actView, nullptr);
}

TFormFltTurn::~TFormFltTurn() = default;

void TFormFltTurn::GetCaptionText(QString& Text) { Text = MfCaption(QStringLiteral("Оборотная ведомость")); }

void TFormFltTurn::GetOkCaption(QString& Text) { Text = QStringLiteral("Составить"); }

void TFormFltTurn::GetReportId(QString& Text) {
  GetCaptionText(Text);
  const TDateTime s = MfMonthStart(BegMY->GetValue());
  const TDateTime e = MfMonthStart(EndMY->GetValue());
  Text += QLatin1Char(' ') + PeriodText(true, s, LastDayOfMonth(e));
  if (flt->IsActive()) Text += QStringLiteral("\rФильтр: ") + flt->GetCaptionText();
}

void TFormFltTurn::FormShow() {
  TFormReport::FormShow();
  FltFlgExit->SetIsOn(true);
}

QString TFormFltTurn::NumberNameSource() const {
  auto* q = qobject_cast<TFltBoolean*>(fltqqq);
  if (q && q->GetIsOn() && q->Value) return QStringLiteral("card.OfcNum,card.InvNum,card.Name,");
  return QStringLiteral("l.OfcNum,card.InvNum,l.Name,");
}

QString TFormFltTurn::StepWhere(int Type, const QString& Side, const QString& PlaceColumn, const QString& PlanColumn, bool Joined) {
  BindMfColumn(F.FltPlace, PlaceColumn);
  if (F.FltOfcCode) F.FltOfcCode->FieldName = Type == 3 ? QStringLiteral("OfcKey") : QStringLiteral("OfcCode");
  BindMfAttrFields(F, Side.isEmpty() ? QStringLiteral("l.") : QStringLiteral("l.") + Side, false);
  FltFlgExit->ToSQL = Side.isEmpty();
  QString where = flt->GetSqlWhere();
  AppendAndCond(where, MfStdConditions(QStringLiteral("Bud.Id"), PlanColumn));
  return Joined ? QStringLiteral("\r\nAND ") + where : where;
}

void TFormFltTurn::FillTurnover() {
  const QString db = Query->DatabaseName();
  const TDateTime S = MfMonthStart(BegMY->GetValue());
  const TDateTime E = MfMonthStart(EndMY->GetValue());
  const TDateTime N = MfNextMonth(E), S1 = MfNextMonth(S);
  const bool P = Probe(&TMfSection::HasPlaceColumns);
  const bool X = Probe(&TMfSection::HasNoOborColumn);
  const QString acc = QStringLiteral("VARCHAR(%1)").arg(AccPathSize());
  const QString sbd = SubdivisionNameExpr(QStringLiteral("s")), emp = EmployeeNameExpr(QStringLiteral("e"));
  const QString plan = PlanIdCondSql(QStringLiteral("Acc.Plan_Id"));
  // Each row's end and the name of its source are written with it.
  QString srcFinName = QStringLiteral("CASE Acc.SrcFin");
  for (int c = 1; c <= 3; ++c) srcFinName += QStringLiteral(" WHEN %1 THEN ").arg(c) + SqlStrLiteral(SrcFinName(c));
  srcFinName += QStringLiteral(" ELSE '' END");

  // The rows are a view over one statement's union, read by the grouping as it sums them: no
  // work table is written and read back. Each part names its columns; the view casts them to
  // the statement's types.
  QStringList parts;
  const auto part = [&](const QString& Columns, const QString& Select) {
    const QStringList have = Columns.split(QLatin1Char(','));
    QStringList cols;
    for (const QString& c : TurnoverColumns(acc)) {
      const QString name = c.section(QLatin1Char(' '), 0, 0);
      cols << (have.contains(name) ? QStringLiteral("p.") + name : QStringLiteral("CAST(NULL AS %1) %2").arg(c.section(QLatin1Char(' '), 1), name));
    }
    parts << QStringLiteral("SELECT ") + cols.join(QLatin1Char(',')) + QStringLiteral(" FROM (") + Select + QStringLiteral(") p(") + Columns +
                 QLatin1Char(')');
  };
  // The cards of the budget, the chart, and the centre and cost fields, read by each statement
  // as the card it joins.
  QString cards = MfStdConditions(QStringLiteral("l.BudCode"), QStringLiteral("l.Plan_Id"));
  if (F.FltCou && F.FltCou->GetIsOn()) AppendAndCond(cards, F.FltCou->GetSql());
  if (FltCost->GetIsOn()) AppendAndCond(cards, FltCost->GetSql());
  const QString card = QStringLiteral("(SELECT l.OfcKey,l.OfcNum,l.InvNum,l.Name,l.BudCode,l.Reg,l.Plan_Id,l.Place FROM MFCard l") +
                       (cards.isEmpty() ? QString() : QStringLiteral(" WHERE ") + cards) + QStringLiteral(") Card");

  const QString startCols = QStringLiteral("OfcNum,InvNum,Name,BudName,Cbc,Reg,SbdName,EmpName,Account,SrcFin,"
                                           "Place,Cost,BegCnt,BegCost,EndCnt,EndCost,SrcFinName");
  // Start rows of cards without a snapshot of the start month, taken into use before S and not
  // disposed before it: only these need their state at S, their lines read for all of them at
  // once. It is the state after the last movement before S, else before the first from S on (a
  // receipt has no state before it), the greatest or least (date, document, direction, key);
  // over that, the earliest snapshot from S on not later than that first movement, for the cards
  // without a movement before S; else the card's own.
  QStringList cols{QStringLiteral("SbdCode"), QStringLiteral("EmpCode"), QStringLiteral("Account"), QStringLiteral("Cbc"),
                   QStringLiteral("AnlCode"), QStringLiteral("LosCode"), QStringLiteral("EqpCode"), QStringLiteral("AmrCode"),
                   QStringLiteral("AmrGroup")};
  if (P) cols << QStringLiteral("Place");
  cols << QStringLiteral("Cost");
  QStringList own{QStringLiteral("OfcKey"), QStringLiteral("OfcNum"), QStringLiteral("InvNum"), QStringLiteral("Name"),
                  QStringLiteral("BudCode"), QStringLiteral("Reg"), QStringLiteral("Plan_Id"), QStringLiteral("FlgExit")};
  if (!P) own << QStringLiteral("Place");
  QStringList needCols, stateCols;
  for (const QString& c : own) {
    needCols << QStringLiteral("l.") + c;
    // A card written off later is still in use at S: the filter on write-off reads its state then.
    stateCols << (c == QLatin1String("FlgExit") ? QStringLiteral("CASE WHEN c.ExitMY>=%1 THEN 0 ELSE c.FlgExit END FlgExit").arg(D(S))
                                                : QStringLiteral("c.") + c);
  }
  needCols << QStringLiteral("l.ExitMY");
  for (const QString& c : cols) {
    needCols << QStringLiteral("l.") + c;
    const QString fallback = c == QLatin1String("Cbc") ? QStringLiteral("COALESCE(c.Cbc,'')") : QStringLiteral("c.") + c;
    stateCols << QStringLiteral("CASE WHEN x.i_key IS NOT NULL THEN x.%1 WHEN m.i_key IS NOT NULL THEN"
                                " CASE WHEN m.DocDate<%2 OR m.FlgDir=1 THEN m.Kr%1 ELSE m.Db%1 END ELSE %3 END %1")
                     .arg(c, D(S), fallback);
  }
  QString need = cards;
  AppendAndCond(need, QStringLiteral("COALESCE(l.BegDate,l.ActMY)<%1 AND (l.ExitMY>=%1 OR l.ExitMY IS NULL)\r\n"
                                     "AND NOT EXISTS (SELECT 1 FROM MFLoss Los WHERE Los.OfcCode=l.OfcKey AND ")
                          .arg(D(S)) +
                          MfMonthRange(QStringLiteral("Los.CalcMY"), S, S1) + QLatin1Char(')'));
  // One pass over the cards' lines: those before S first, latest first; then those from S on,
  // earliest first.
  QStringList before;
  for (const char* c : {"DocDate", "DocCode", "FlgDir", "i_key"})
    before << QStringLiteral("CASE WHEN Mov.DocDate<%1 THEN Mov.%2 END DESC").arg(D(S), QLatin1String(c));
  part(startCols, QStringLiteral("WITH c AS MATERIALIZED (SELECT ") + needCols.join(QLatin1Char(',')) +
               QStringLiteral(" FROM MFCard l\r\nWHERE ") + need +
               QStringLiteral("),\r\nmv AS (SELECT DISTINCT ON (Mov.OfcCode) Mov.OfcCode,Mov.i_key,Mov.DocDate FROM MFMove Mov"
                              " JOIN c ON c.OfcKey=Mov.OfcCode\r\n"
                              "WHERE Mov.DocDate IS NOT NULL AND Mov.DocCode IS NOT NULL AND Mov.FlgDir IS NOT NULL\r\n"
                              "ORDER BY Mov.OfcCode,Mov.DocDate<%1 DESC,")
                   .arg(D(S)) +
               before.join(QLatin1Char(',')) +
               QStringLiteral(",Mov.DocDate,Mov.DocCode,Mov.FlgDir,Mov.i_key)\r\n"
                              "SELECT l.OfcNum,l.InvNum,l.Name,Bud.Name,COALESCE(l.Cbc,''),l.Reg,") +
               sbd + QLatin1Char(',') + emp + QStringLiteral(",l.Account,Acc.SrcFin,l.Place,l.Cost,1,l.Cost,1,COALESCE(l.Cost,0),") +
               srcFinName + QStringLiteral("\r\nFROM (SELECT ") + stateCols.join(QLatin1Char(',')) +
               // A card's later snapshots are many: its earliest is read through the index, one row.
               QStringLiteral("\r\nFROM c LEFT JOIN mv ON mv.OfcCode=c.OfcKey LEFT JOIN MFMove m ON m.i_key=mv.i_key\r\n"
                              "LEFT JOIN LATERAL (SELECT Los.* FROM MFLoss Los WHERE Los.OfcCode=c.OfcKey AND Los.CalcMY>=%1\r\n"
                              "AND (mv.OfcCode IS NULL OR mv.DocDate>=%1) AND (mv.DocDate IS NULL OR Los.CalcMY<=mv.DocDate)\r\n"
                              "ORDER BY Los.CalcMY,Los.i_key LIMIT 1) x ON TRUE) l\r\n"
                              "LEFT OUTER JOIN BuhSrcFin Bud ON Bud.Id=l.BudCode\r\n"
                              "LEFT OUTER JOIN buhplan Acc ON Acc.Path=l.Account AND ")
                   .arg(D(S)) +
               plan +
               QStringLiteral("\r\nLEFT OUTER JOIN Employee e on (e.KeyEmp=l.EmpCode)\r\n"
                              "LEFT OUTER JOIN subdivision s ON s.keysbd=l.SbdCode\r\nWHERE ") +
               StepWhere(3, QString(), QStringLiteral("l.Place"), QStringLiteral("l.Plan_Id"), false));

  // Start rows from the snapshot of the start month.
  const QString losPlace = P ? QStringLiteral("l.Place") : QStringLiteral("Card.Place");
  part(startCols, QStringLiteral("SELECT ") + NumberNameSource() + QStringLiteral("Bud.Name,COALESCE(l.Cbc,''),Card.Reg,") + sbd +
               QLatin1Char(',') + emp + QStringLiteral(",l.Account,Acc.SrcFin,") + losPlace +
               QStringLiteral(",l.Cost,1,l.Cost,1,COALESCE(l.Cost,0),") + srcFinName + QStringLiteral("\r\nFROM MFLoss l\r\nJOIN ") + card +
               QStringLiteral(" ON Card.OfcKey=l.OfcCode\r\n"
                              "LEFT OUTER JOIN BuhSrcFin Bud ON Bud.Id=Card.BudCode\r\n"
                              "LEFT OUTER JOIN buhplan Acc ON Acc.Path=l.Account AND ") +
               plan +
               QStringLiteral("\r\nLEFT OUTER JOIN Employee e on (e.KeyEmp=l.EmpCode)\r\n"
                              "LEFT OUTER JOIN subdivision s ON s.keysbd=l.SbdCode\r\nWHERE ") +
               MfMonthRange(QStringLiteral("l.CalcMY"), S, S1) +
               StepWhere(1, QString(), losPlace, QStringLiteral("Card.Plan_Id"), true));

  // Movement lines of the period, by side: receipts and transfers in, write-offs and transfers
  // out; a transfer that changes nothing counts on both sides.
  const auto moves = [&](const QString& Side, const QString& Target, const QString& Cond, const QString& Where) {
    const QString end = Target.startsWith(QLatin1String("Cost,In")) ? QStringLiteral("1,COALESCE(l.%1Cost,0),").arg(Side)
                                                                     : QStringLiteral("-1,-COALESCE(l.%1Cost,0),").arg(Side);
    const QString placeCol = P ? QStringLiteral("l.") + Side + QStringLiteral("Place") : QStringLiteral("Card.Place");
    const QString columns = QStringLiteral("i_key,OfcNum,InvNum,Name,BudName,Cbc,Reg,SbdName,EmpName,Account,SrcFin,Place,") + Target +
                            QStringLiteral(",EndCnt,EndCost,SrcFinName");
    QString sql = QStringLiteral("SELECT l.i_key,") +
                  NumberNameSource() + QStringLiteral("Bud.Name,COALESCE(l.%1Cbc,''),Card.Reg,").arg(Side) + sbd + QLatin1Char(',') +
                  emp + QStringLiteral(",l.%1Account,Acc.SrcFin,").arg(Side) + placeCol +
                  QStringLiteral(",l.%1Cost,1,l.%1Cost,").arg(Side) + end + srcFinName + QStringLiteral("\r\nFROM MFMove l\r\nJOIN ") +
                  card +
                  QStringLiteral(" ON Card.OfcKey=l.OfcCode\r\n"
                                 "LEFT OUTER JOIN BuhSrcFin Bud ON Bud.Id=l.%1BudCode\r\n"
                                 "LEFT OUTER JOIN buhplan Acc ON Acc.Path=l.%1Account AND ")
                      .arg(Side) +
                  plan +
                  QStringLiteral("\r\nLEFT OUTER JOIN Employee e on (e.KeyEmp=l.%1EmpCode)\r\n"
                                 "LEFT OUTER JOIN subdivision s ON s.keysbd=l.%1SbdCode\r\n")
                      .arg(Side) +
                  Cond + QStringLiteral(" AND ") + MfMonthRange(QStringLiteral("l.DocMY"), S, N);
    if (!Where.isEmpty()) sql += QStringLiteral("\r\nAND ") + Where;
    if (X) sql += QStringLiteral("\r\nAND COALESCE(l.FlgNoObor,0)=0");
    part(columns, sql);
  };
  // The filter over one side's attributes, the workplace read on the side the rows are of.
  const auto where = [&](const QString& Side, const QString& RowSide) {
    const QString placeCol = P ? QStringLiteral("l.") + RowSide + QStringLiteral("Place") : QStringLiteral("Card.Place");
    return StepWhere(2, Side, placeCol, QStringLiteral("Card.Plan_Id"), false);
  };
  const QString kr = QStringLiteral("Kr"), dr = QStringLiteral("Db");
  // Every transfer, changing or not, comes in on its credit side.
  moves(kr, QStringLiteral("Cost,InCnt,InCost"), QStringLiteral("WHERE l.FlgDir IN (1,2)"), where(kr, kr));
  // Write-offs and every transfer go out on their debit side, in one pass over the lines; a
  // transfer that changes nothing has its sides equal in every tracked attribute, so the filter
  // reads its credit side.
  const QString changed = where(dr, dr), same = where(kr, dr);
  QString out = changed;
  if (changed != same)
    out = QStringLiteral("CASE WHEN l.FlgDir=3 OR (") + ChangeTest(QStringLiteral("OR"), QStringLiteral("<>"), P) + QStringLiteral(") THEN (") +
          changed + QStringLiteral(") ELSE (") + same + QStringLiteral(") END");
  moves(dr, QStringLiteral("Cost,OutCnt,OutCost"), QStringLiteral("WHERE l.FlgDir IN (2,3)"), out);
  QStringList casts;
  for (const QString& c : TurnoverColumns(acc))
    casts << QStringLiteral("CAST(%1 AS %2) %1").arg(c.section(QLatin1Char(' '), 0, 0), c.section(QLatin1Char(' '), 1));
  Exec(db, QStringLiteral("DROP VIEW IF EXISTS tmp_MfTurn; CREATE TEMP VIEW tmp_MfTurn AS SELECT ") + casts.join(QLatin1Char(',')) +
               QStringLiteral(" FROM (") + parts.join(QStringLiteral("\r\nUNION ALL ")) + QStringLiteral(") u"));
}

void TFormFltTurn::BuildQuery() {
  Query->SQL().Clear();
  Groups.BuildQuery(*Query);
}

void TFormFltTurn::PrepareQuery() {
  try {
    FillTurnover();
    TFormReport::PrepareQuery();
  } catch (...) {
    DropTurnover();
    throw;
  }
  DropTurnover();
}

void TFormFltTurn::DropTurnover() {
  TAmbQuery q;
  q.SetDatabaseName(Query->DatabaseName());
  if (q.IsConnectionLost()) return;
  try {
    RunQueryLines(&q, false, {QStringLiteral("DROP VIEW IF EXISTS tmp_MfTurn")});
  } catch (...) {
  }
}

void ShowTurnoverStatement() {
  QPointer<TFormFltTurn>& w = TurnWindow();
  if (!w) {
    w = new TFormFltTurn();
    // Kept for the next run; gone with the program.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, w, [] { FreeTurnoverStatement(); });
  }
  w->SetModeAndRecord(actView, nullptr);
  if (auto* los = qobject_cast<TFltSelect*>(w->F.FltLos)) los->SetSprNum(135);
  w->ShowModal();
}

void FreeTurnoverStatement() { delete TurnWindow().data(); }
