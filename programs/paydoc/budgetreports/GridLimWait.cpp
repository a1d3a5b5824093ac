/*
 * Extends the execution report with payments that are on their way: orders sent but not executed,
 * and cheques sent but not yet dated as posted. RunSteps adds both sums to the work table beside
 * the entry sums, and GroupingExpr takes them off the unused limits and the unused financing.
 * DrillDocuments goes back from a cell to its documents through WaitOrdersCondition or ChecksSql.
 * These repeat the filters of the summing steps, so a change to one side must be made on the
 * other, or the list will no longer add up to the cell.
 */
#include "AmbQuery.h"
#include "BudgetReportSql.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "DataSet.h"
#include "LimReport.h"
#include "QueryWindow.h"
#include "SqlUtils.h"

#include <memory>

namespace {

QString L(const char* Text) { return QString::fromUtf8(Text); }
// Null counts as zero, so one empty column can't turn a whole difference null.
QString R(const QString& Column) { return QStringLiteral("COALESCE(SUM(") + Column + QStringLiteral("),0)"); }

// A document's code holds both parts in one string: characters 1 to 20 are the CBC and 21 to 23
// the COSGU. A null code gives two empty strings, which lets the drill-down find such documents by
// plain equality.
QString CbcPart(const QString& Field) { return QStringLiteral("COALESCE(SUBSTRING(") + Field + QStringLiteral(",1,20),'')"); }
QString CosguPart(const QString& Field) { return QStringLiteral("COALESCE(SUBSTRING(") + Field + QStringLiteral(",21,3),'')"); }

// The centre and closed-centre conditions of a document's centre field, each led by " AND ".
QString CouConds(int CouNo, int ClosedMode, const QString& Field) {
  // The closed-centre condition reads Reg.IsClose, so the calling query must join the centres
  // under the alias Reg. Either condition may be empty and is then left out.
  QString cou, s;
  CouCondition(QString(), CouNo, nullptr, cou, Field);
  if (!cou.isEmpty()) s += QStringLiteral(" AND (") + cou + QLatin1Char(')');
  const QString closed = CouClosedCond(ClosedMode, QStringLiteral("Reg.IsClose"));
  if (!closed.isEmpty()) s += QStringLiteral(" AND ") + closed;
  return s;
}

// Null flags count as not set. The last part keeps an order that has a matching Sed row or no
// ImpCode at all, and drops one whose ImpCode finds no match; it needs the left join to Sed.
const QString kOrdersOnTheirWay = QStringLiteral(
    "(COALESCE(Plp.FlgExec,0)=0) AND Plp.DateSend IS NOT NULL AND (Plp.CurStat=1) AND (COALESCE(Plp.FlgRemoved,0)=0)"
    " AND ((NOT (Sed.ImpCode IS NULL)) OR (Plp.ImpCode IS NULL))");
const QString kChecksOnTheirWay = QStringLiteral("Bnk.DateSend IS NOT NULL AND Bnk.PrvDate IS NULL AND COALESCE(Bnk.FlgRemoved,0)=0");

}  // namespace

TGridLimWait::TGridLimWait(QWidget* Parent) : TGridLimExec(Parent) {
  setObjectName(QStringLiteral("GridLimWait"));
  Caption();
}

QStringList TGridLimWait::Figures() const {
  return QStringLiteral(
             "LBO_Year LBO_Month Polucheno Otozvano Rashod RashodBA Vosstanov VosstanovBA OstLBO OstFin BA_Year BA_Month OstBA WaitVypl_Year BnkChk")
      .split(QLatin1Char(' '));
}

void TGridLimWait::RunSteps(TAmbQuery& Query) {
  // The lambda holds Query by reference, so it may run only while this call lasts.
  RunEntrySteps(Query, [&] {
    AddWaitPayments(Query);
    AddCheckSums(Query);
  });
}

QList<TGridLimWait::TDocCodes> TGridLimWait::OrderCodes() const {
  // Each element makes one INSERT of its own. One is enough here, since BCCFix carries both parts
  // of the code. The third member, empty here, is appended after the other conditions and would
  // have to bring its own AND.
  return {{CbcPart(QStringLiteral("Plp.BCCFix")), CosguPart(QStringLiteral("Plp.BCCFix")), {}, QStringLiteral("Plp.BCCFix")}};
}

QList<TGridLimWait::TDocCodes> TGridLimWait::CheckCodes() const {
  return {{CbcPart(QStringLiteral("Lst.Cbc")), CosguPart(QStringLiteral("Lst.Cbc")), {}, QStringLiteral("Lst.Cbc")}};
}

// Adds the orders as rows with NN 1 that fill only WaitVypl_Year. Grouping is by the whole code,
// so several rows may share the same CBC and COSGU; they come together when the report sums its
// columns.
void TGridLimWait::AddWaitPayments(TAmbQuery& Query) {
  const TLimReportState& s = State();
  for (const TDocCodes& c : OrderCodes())
    RunReportStep(Query, QStringLiteral("INSERT INTO ") + WorkTable() + QStringLiteral("(NN,CBC,COSGU,WaitVypl_Year) SELECT 1,") + c.Cbc + QLatin1Char(',') +
                    c.Cosgu + QStringLiteral(",SUM(Plp.SumDoc) FROM plp Plp") +
                    QStringLiteral(" LEFT OUTER JOIN AmbSedLst Sed ON Sed.ImpCode = Plp.ImpCode AND Sed.IsDeb = 2") +
                    QStringLiteral(" LEFT OUTER JOIN AmbSedHdr HS ON HS.Id=Sed.HdrCode AND COALESCE(HS.Kind,0)=0 ") +
                    CouRef()->GetJoin(QStringLiteral("Reg"), QStringLiteral("Plp.RegCode")) + QStringLiteral(" WHERE ") + kOrdersOnTheirWay +
                    CouConds(CouNo, s.CouClosedMode, QStringLiteral("Plp.RegCode")) +
                    ReportDateBounds(QStringLiteral("Plp.DateReg"), s.DateBeg, s.DateEnd) + c.Where + QStringLiteral(" GROUP BY ") + c.GroupBy);
}

// Works like AddWaitPayments, for cheque lines. The left join keeps a cheque without lines: it
// adds a row with empty codes and a null sum, which GroupingExpr counts as zero.
void TGridLimWait::AddCheckSums(TAmbQuery& Query) {
  const TLimReportState& s = State();
  for (const TDocCodes& c : CheckCodes())
    RunReportStep(Query, QStringLiteral("INSERT INTO ") + WorkTable() + QStringLiteral("(NN,CBC,COSGU,BnkChk) SELECT 1,") + c.Cbc + QLatin1Char(',') + c.Cosgu +
                    QStringLiteral(",SUM(Lst.AllSum) FROM BankChek Bnk") + QStringLiteral(" LEFT OUTER JOIN BankChekLst Lst ON Lst.HdrCode=Bnk.Id ") +
                    CouRef()->GetJoin(QStringLiteral("Reg"), QStringLiteral("Bnk.Reg")) + QStringLiteral(" WHERE ") + kChecksOnTheirWay +
                    CouConds(CouNo, s.CouClosedMode, QStringLiteral("Bnk.Reg")) +
                    ReportDateBounds(QStringLiteral("Bnk.RegDate"), s.DateBeg, s.DateEnd) + c.Where + QStringLiteral(" GROUP BY ") + c.GroupBy);
}

QString TGridLimWait::GroupingExpr(const QString& Figure) const {
  const QString f = Figure.toLower();
  // Starts with its own minus, so it can be put straight after any term.
  const QString onWay = QLatin1Char('-') + R(QStringLiteral("WaitVypl_Year")) + QLatin1Char('-') + R(QStringLiteral("BnkChk"));
  if (f == QLatin1String("ostlbo"))
    return R(QStringLiteral("LBO_Year")) + QLatin1Char('-') + R(QStringLiteral("Rashod")) + onWay + QLatin1Char('+') + R(QStringLiteral("Vosstanov"));
  if (f == QLatin1String("ostfin"))
    return R(QStringLiteral("Polucheno")) + QLatin1Char('-') + R(QStringLiteral("Otozvano")) + QLatin1Char('-') + R(QStringLiteral("Rashod")) + onWay +
           QLatin1Char('+') + R(QStringLiteral("Vosstanov"));
  return TGridLimExec::GroupingExpr(Figure);
}

QString TGridLimWait::SelectList() const {
  return QStringLiteral("LBO_Year,LBO_Month,BA_Year,BA_Month,OstBA,RashodBA,Polucheno,Otozvano,Rashod,Vosstanov,VosstanovBA,OstLBO,OstFin,WaitVypl_Year,BnkChk");
}

QStringList TGridLimWait::FigureColumnLines() const {
  // Each line is caption, field and width, and the order here is the order of the columns. Two
  // captions occur twice, so a column is known by its field, not its caption.
  return {L("На год;BA_Year;12"),
          L("В том числе текущее изменение за месяц;BA_Month;20"),
          L("На год;LBO_Year;12"),
          L("В том числе текущее изменение за месяц;LBO_Month;20"),
          L("Получено;Polucheno;12"),
          L("Отозвано;Otozvano;12"),
          L("Не использовано объемов финансирования;OstFin;20"),
          L("Расход ЛБО;Rashod;12"),
          L("Расход БА;RashodBA;12"),
          L("Восстановлено ЛБО;Vosstanov;18"),
          L("Восстановлено БА;VosstanovBA;18"),
          L("Не использовано лимитов бюджетных обязательств;OstLBO;12"),
          L("Не использовано бюджетных ассигнований;OstBA;12"),
          L("Ожидаемые выплаты;WaitVypl_Year;20"),
          L("Чеки;BnkChk;18")};
}

QString TGridLimWait::HeaderGroupOf(const QString& Field) const { return TGridLimExec::HeaderGroupOf(Field); }

QStringList TGridLimWait::LegendTexts() {
  QStringList l = TGridLimExec::LegendTexts();
  // The allocation expense line names the account alone here.
  if (State().IsKazn && l.size() > 10) l[10] = L("Расход БА = КТ ") + ReportAccountValue(QStringLiteral("Acc304_05_2"));
  return l;
}

QString TGridLimWait::DrillExtraHead() const {
  // An entry has a centre on each side, and a match on either the debit or the credit one is
  // enough.
  return CouClosedExists(State().CouClosedMode, QStringLiteral("Reg.Id=Prv.DebReg OR Reg.Id=Prv.CreReg"));
}

// Builds a condition without WHERE for the window that lists the orders; that window's query must
// supply the aliases Plp and Sed. Centres are tested with a subquery here, as no join to Reg can
// be counted on.
QString TGridLimWait::WaitOrdersCondition(const QString& Cbc, const QString& Cosgu) const {
  const TLimReportState& s = State();
  QStringList lines;
  if (!s.DateBeg.IsZero()) lines << QStringLiteral(" Plp.DateReg>=") + SqlDateLiteral(s.DateBeg);
  if (!s.DateEnd.IsZero()) lines << (lines.isEmpty() ? QString() : QStringLiteral("AND ")) + QStringLiteral("Plp.DateReg<=") + SqlDateLiteral(s.DateEnd);
  // The text must not begin with AND. With no dates the flag test opens it; with only an end date,
  // that bound does, and the flag test follows with AND.
  const QString lead = lines.isEmpty() ? QStringLiteral(" ") : QStringLiteral(" AND ");
  lines << lead + QStringLiteral("(COALESCE(Plp.FlgExec,0)=0)") << QStringLiteral("AND Plp.DateSend IS NOT NULL ")
        << OrderCodeLines(Cbc, Cosgu);
  lines << QStringLiteral("AND (Plp.CurStat=1)") << QStringLiteral("AND (COALESCE(Plp.FlgRemoved,0)=0)")
        << QStringLiteral("AND ((NOT (Sed.ImpCode IS NULL)) OR (Plp.ImpCode IS NULL))");
  QString cou;
  CouCondition(QString(), CouNo, nullptr, cou, QStringLiteral("Plp.RegCode"));
  if (!cou.isEmpty()) lines << QStringLiteral("AND (") + cou + QLatin1Char(')');
  const QString closed = CouClosedExists(s.CouClosedMode, QStringLiteral("Reg.Id=Plp.RegCode"));
  if (!closed.isEmpty()) lines << QStringLiteral(" AND ") + closed;
  return lines.join(QLatin1Char('\n'));
}

QStringList TGridLimWait::ChecksSql(const QString& Cbc, const QString& Cosgu) const {
  const TLimReportState& s = State();
  // DrillDocuments labels these six columns by position, so their order must match its list of
  // labels.
  QStringList lines{QStringLiteral(" SELECT "), QStringLiteral(" Bnk.RegNum Num, Bnk.RegDate RegDate, Lst.Cbc Cbc,"),
                    QStringLiteral("  Lst.AllSum AllSum, Lst.Osnov Osnov, Bnk.Fio Fio"), QStringLiteral("FROM BankChek Bnk"),
                    QStringLiteral("LEFT OUTER JOIN BankChekLst Lst ON Lst.HdrCode=Bnk.Id"), QStringLiteral("WHERE ") + kChecksOnTheirWay};
  QString cou;
  CouCondition(QString(), CouNo, nullptr, cou, QStringLiteral("Bnk.Reg"));
  if (!cou.isEmpty()) lines << QStringLiteral("AND (") + cou + QLatin1Char(')');
  const QString closed = CouClosedExists(s.CouClosedMode, QStringLiteral("Reg.Id=Bnk.Reg"));
  if (!closed.isEmpty()) lines << QStringLiteral("AND ") + closed;
  lines << CheckCodeLines(Cbc, Cosgu);
  const QString dates = ReportDateBounds(QStringLiteral("Bnk.RegDate"), s.DateBeg, s.DateEnd);
  // The bounds start with a space, needed where AddCheckSums glues them on; here each stands on
  // its own line and the space is cut.
  if (!dates.isEmpty()) lines << dates.mid(1);
  return lines;
}

// Uses the same expressions as OrderCodes, so the list picks the orders that were summed under
// this code.
QStringList TGridLimWait::OrderCodeLines(const QString& Cbc, const QString& Cosgu) const {
  return {QStringLiteral(" AND ") + CbcPart(QStringLiteral("Plp.BCCFix")) + QLatin1Char('=') + SqlStrLiteral(Cbc),
          QStringLiteral(" AND ") + CosguPart(QStringLiteral("Plp.BCCFix")) + QLatin1Char('=') + SqlStrLiteral(Cosgu)};
}

QStringList TGridLimWait::CheckCodeLines(const QString& Cbc, const QString& Cosgu) const {
  return {QStringLiteral("AND ") + CbcPart(QStringLiteral("Lst.Cbc")) + QLatin1Char('=') + SqlStrLiteral(Cbc),
          QStringLiteral("AND ") + CosguPart(QStringLiteral("Lst.Cbc")) + QLatin1Char('=') + SqlStrLiteral(Cosgu)};
}

const std::function<void(QWidget*, const QString&)>& TGridLimWait::OrdersHook() const { return ShowWaitOrdersHook; }

// Takes the codes from the current row. True means the field was handled here; false leaves it to
// the caller.
bool TGridLimWait::DrillDocuments(const QString& Field) {
  TDataSet* ds = GetDataSet();
  const QString cbc = ds->FieldByName(QStringLiteral("CBC"))->AsString().trimmed();
  const QString cosgu = ds->FieldByName(QStringLiteral("COSGU"))->AsString().trimmed();
  if (Field.compare(QLatin1String("WaitVypl_Year"), Qt::CaseInsensitive) == 0) {
    // Without a hook nothing opens, yet the field still counts as handled.
    if (const auto& hook = OrdersHook()) hook(this, WaitOrdersCondition(cbc, cosgu));
    return true;
  }
  if (Field.compare(QLatin1String("BnkChk"), Qt::CaseInsensitive) == 0) {
    auto q = std::make_unique<TAmbQuery>();
    q->SetDatabaseName(qSelect->DatabaseName());
    q->SQL().Assign(ChecksSql(cbc, cosgu));
    RunQuery(q.get(), true);
    const QStringList labels{L("Номер"), L("Дата"), L("КБК"), L("Сумма"), L("Основание"), L("Бухгалтер")};
    for (int i = 0; i < labels.size() && i < q->FieldCount(); ++i) q->Fields(i)->SetDisplayLabel(labels[i]);
    // The query is destroyed when this block ends, so the grid must be done with it by the time
    // this call returns.
    ShowQueryGrid(q.get(), L("Чеки"));
    return true;
  }
  return false;
}
