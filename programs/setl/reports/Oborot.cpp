/*
 * Builds a turnover table per correspondent: opening balance, billed and paid turnover, closing
 * balance, optional month columns and contact details. OborotSteps only composes the SQL as an
 * ordered list of titled steps, and BuildOborot runs that list and reports the titles. Bills and
 * payments are first collected in tmp_q1, one INSERT per kind of sum, and then added up into the
 * result table. Later steps update or delete rows of that table and rely on what the earlier ones
 * left there, so their order is part of the calculation. The result table is left for the caller,
 * while the work tables are dropped.
 */
#include "Oborot.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "CustomRef.h"
#include "DateUtils.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "StrUtils.h"

namespace {

const QString kWork = QStringLiteral("tmp_q1,tmp_q2");

QString Money(const QString& Name) { return Name + QStringLiteral(" NUMERIC(19,4) NULL"); }

// The lines every source statement of the build appends for alias A ("b" or "p").
QString DocFilter(const TOborotFilter& F, const QString& A) {
  // The ECode condition uses the alias f, which exists only when FirmFrom has added Firm to the
  // same statement; both test the trimmed ECode so that they agree. PayCode counts only together
  // with PaySpr, because a code is unique only within its reference.
  QString s;
  if (!F.ECode.trimmed().isEmpty())
    s += QStringLiteral(" AND f.Code=") + A + QStringLiteral(".CodePay AND f.ECode=") + SqlStrLiteral(F.ECode.trimmed());
  if (!F.Place.trimmed().isEmpty()) s += QStringLiteral(" AND ") + A + QStringLiteral(".Place=") + SqlStrLiteral(F.Place.trimmed());
  if (F.PaySpr > 0) {
    s += QStringLiteral(" AND ") + A + QStringLiteral(".SprPay=") + SqlIntLiteral(F.PaySpr);
    if (F.PayCode != 0) s += QStringLiteral(" AND ") + A + QStringLiteral(".CodePay=") + SqlIntLiteral(F.PayCode);
  }
  return s;
}

// The text starts with a comma and goes straight after the last table of a FROM. The join
// condition comes from DocFilter; without it each document would be repeated for every firm.
QString FirmFrom(const TOborotFilter& F) { return F.ECode.trimmed().isEmpty() ? QString() : QStringLiteral(",Firm f"); }

// Bills of direction 0 under Cond into the two columns given, with the tax of their lines.
QString BillsInto(const TOborotFilter& F, const QString& SumCol, const QString& TaxCol, const QString& Cond) {
  // The tax comes from a subquery per bill, since a join to ListTax would count a bill's sum once
  // for each of its tax lines. Each bill is rounded before adding: two bills of 10.004 give 20.00,
  // where rounding the total would give 20.01. A missing payer code becomes 0 and a missing
  // reference 1, so the grouping has no NULL keys.
  return QStringLiteral("INSERT INTO tmp_q1(Code,Spr,") + SumCol + QLatin1Char(',') + TaxCol + QStringLiteral(") SELECT Code,Spr,SUM(s),SUM(t) FROM (") +
         QStringLiteral("SELECT COALESCE(b.CodePay,0) Code,COALESCE(b.SprPay,1) Spr,ROUND(b.SumPrc,2) s,") +
         QStringLiteral("(SELECT ROUND(SUM(Lst.SumAll),2) FROM ListTax Lst WHERE Lst.KeyBill=b.KeyBill) t FROM Bill b") + FirmFrom(F) +
         QStringLiteral(" WHERE COALESCE(b.FlgDir,0)=0 AND ") + Cond + DocFilter(F, QStringLiteral("b")) + QStringLiteral(") x GROUP BY Code,Spr");
}

// The same bills without their tax, for a month pair.
QString MonthBillsInto(const TOborotFilter& F, const QString& Cond) {
  // Writes to SumBilOb, the column that the month step reads back. Rounding and the treatment of
  // NULL keys must stay as in BillsInto, or the months would not add up to the period.
  return QStringLiteral("INSERT INTO tmp_q1(Code,Spr,SumBilOb) SELECT COALESCE(b.CodePay,0),COALESCE(b.SprPay,1),SUM(ROUND(b.SumPrc,2)) FROM Bill b") +
         FirmFrom(F) + QStringLiteral(" WHERE COALESCE(b.FlgDir,0)=0 AND ") + Cond + DocFilter(F, QStringLiteral("b")) +
         QStringLiteral(" GROUP BY COALESCE(b.CodePay,0),COALESCE(b.SprPay,1)");
}

// Payments of direction 0 (a NULL direction is no payment of the correspondent's) under Cond.
QString PaysInto(const TOborotFilter& F, const QString& SumCol, const QString& Cond) {
  // SumStr is taken off each payment, both parts rounded to two digits first, so a payment of 100
  // with a SumStr of 30 counts as 70.
  return QStringLiteral("INSERT INTO tmp_q1(Code,Spr,") + SumCol + QStringLiteral(") SELECT COALESCE(p.CodePay,0),COALESCE(p.SprPay,1),") +
         QStringLiteral("SUM(ROUND(COALESCE(p.SumPrc,0),2)-ROUND(COALESCE(p.SumStr,0),2)) FROM Pay p") + FirmFrom(F) +
         QStringLiteral(" WHERE p.FlgDir=0 AND ") + Cond + DocFilter(F, QStringLiteral("p")) +
         QStringLiteral(" GROUP BY COALESCE(p.CodePay,0),COALESCE(p.SprPay,1)");
}

// Month and year are turned into one running number, so a period may cross a year: December 2023
// is 12+12*2023 = 24288 and January 2024 is 24289. Both ends are included.
QString BillPeriod(int N1, int N2) {
  return QStringLiteral("(b.PMonth+12*b.PYear)>=") + SqlIntLiteral(N1) + QStringLiteral(" AND (b.PMonth+12*b.PYear)<=") + SqlIntLiteral(N2);
}

// Both ends belong to the range, so neighbouring ranges must not share a day.
QString DateRange(const QString& A, TDateTime First, TDateTime Last) {
  return A + QStringLiteral(".DateReg>=") + SqlDateLiteral(First) + QStringLiteral(" AND ") + A + QStringLiteral(".DateReg<=") + SqlDateLiteral(Last);
}

}  // namespace

// By registration date the limits are taken as given; by period they are the first day of the
// first month and, in LastDate, the last day of the last one. Payments are selected by these dates
// in both modes.
TDateTime TOborotFilter::FirstDate() const {
  if (ByDateReg) return DateRegMin;
  return TDateTime::EncodeDate(MinYear, MinMonth, 1);
}

TDateTime TOborotFilter::LastDate() const {
  if (ByDateReg) return DateRegMax;
  return TDateTime::EncodeDate(MaxYear, MaxMonth, DaysOfMonth(MaxYear, MaxMonth));
}

void TOborotFilter::MonthWindow(int I, TDateTime& First, TDateTime& Last) const {
  First = IncMonthKeepMonthEnd(I, FirstDate());
  Last = TDateTime(IncMonthKeepMonthEnd(1, First).Value() - 1);
}

QString TOborotFilter::MonthTitle(int I) const {
  const TDateTime first = FirstDate();
  int m = first.Month() + I;
  int y = first.Year();
  // Each twelve months over carry one year, and the loop allows spans longer than a year. A start
  // in November 2023 with I=3 gives month 14, hence 2 of 2024 and the title "фев2024".
  while (m > 12) {
    m -= 12;
    ++y;
  }
  // "янв" .. "дек": the nominative name's first three letters in lower case.
  return MonthNameNominative(m).left(3).toLower() + QString::number(y);
}

std::vector<TOborotStep> OborotSteps(const TOborotFilter& F, const QString& T, bool Notes, bool EmployeePhone, const QString& EmpJoin,
                                     const QString& EmpName) {
  const TDateTime first = F.FirstDate();
  const TDateTime last = F.LastDate();
  // The running month numbers of BillPeriod; they select bills only when the filter is not by
  // registration date.
  const int n1 = F.MinMonth + 12 * F.MinYear;
  const int n2 = F.MaxMonth + 12 * F.MaxYear;
  const QString zero = SqlCurrLiteral(F.Zero);
  std::vector<TOborotStep> steps;

  QString cols = QStringLiteral("Shifr VARCHAR(10) NULL, Name VARCHAR(100) NULL, PrimBuh VARCHAR(100) NULL, ") + Money(QStringLiteral("DbBeg")) +
                 QLatin1Char(',') + Money(QStringLiteral("CrBeg")) + QLatin1Char(',') + Money(QStringLiteral("DbOb")) + QLatin1Char(',') +
                 Money(QStringLiteral("CrOb")) + QStringLiteral(", Phone VARCHAR(30) NULL, CntPhone VARCHAR(30) NULL, Address VARCHAR(70) NULL, ") +
                 Money(QStringLiteral("DbEnd")) + QLatin1Char(',') + Money(QStringLiteral("CrEnd")) + QLatin1Char(',') + Money(QStringLiteral("SumBilBeg")) +
                 QLatin1Char(',') + Money(QStringLiteral("SumTaxBeg")) + QLatin1Char(',') + Money(QStringLiteral("SumTaxOb")) +
                 QStringLiteral(", n INTEGER GENERATED BY DEFAULT AS IDENTITY, Spr INTEGER, Code INTEGER, AgrCode INTEGER NULL, Ord INTEGER NULL,") +
                 QStringLiteral(" EmpCode INTEGER NULL, EmpName VARCHAR(100) NULL, BudCode INTEGER NULL, StatStop SMALLINT NULL");
  // DbOb0 and CrOb0 belong to the first month. The month loop further down writes to the same
  // names and must run over the same KM.
  for (int i = 0; i < F.KM; ++i)
    cols += QStringLiteral(", ") + Money(QStringLiteral("DbOb") + QString::number(i)) + QStringLiteral(", ") + Money(QStringLiteral("CrOb") + QString::number(i));
  // An empty title keeps this step out of the log. A result table of the same name is dropped
  // first, so nothing of an earlier build survives. The index serves the many updates that look up
  // a correspondent by Spr and Code.
  steps.push_back({QString(),
                   {QStringLiteral("DROP TABLE IF EXISTS ") + T + QLatin1Char(',') + kWork, QStringLiteral("CREATE TEMP TABLE ") + T + QLatin1Char('(') + cols + QLatin1Char(')'),
                    QStringLiteral("CREATE INDEX ON ") + T + QStringLiteral("(Spr,Code)")}});

  // Each source statement fills only its own sum columns and leaves the others NULL. Adding the
  // rows up by Code and Spr then also covers a correspondent who has only bills or only payments,
  // with no need for an outer join.
  const QString q1 = QStringLiteral("CREATE TEMP TABLE tmp_q1(Code INTEGER, Spr INTEGER, ") + Money(QStringLiteral("SumBilBeg")) + QLatin1Char(',') +
                     Money(QStringLiteral("SumPayBeg")) + QLatin1Char(',') + Money(QStringLiteral("SumTaxBeg")) + QLatin1Char(',') +
                     Money(QStringLiteral("SumBilOb")) + QLatin1Char(',') + Money(QStringLiteral("SumPayOb")) + QLatin1Char(',') +
                     Money(QStringLiteral("SumTaxOb")) + QLatin1Char(')');
  // Bills with a month or year of zero have no period; without the last two conditions their small
  // running number would put them before any period and into the opening balance.
  const QString before = F.ByDateReg ? QStringLiteral("b.DateReg<") + SqlDateLiteral(first)
                                     : QStringLiteral("(b.PMonth+12*b.PYear)<") + SqlIntLiteral(n1) + QStringLiteral(" AND b.PMonth>0 AND b.PYear>0");
  steps.push_back({QStringLiteral("Начальное сальдо по начислениям"),
                   {QStringLiteral("TRUNCATE TABLE ") + T, q1, BillsInto(F, QStringLiteral("SumBilBeg"), QStringLiteral("SumTaxBeg"), before)}});
  // Payments go by their registration date even when bills go by month and year, here and in the
  // turnover.
  steps.push_back({QStringLiteral("Начальное сальдо по оплатам"), {PaysInto(F, QStringLiteral("SumPayBeg"), QStringLiteral("p.DateReg<") + SqlDateLiteral(first))}});
  const QString inPeriod = F.ByDateReg ? DateRange(QStringLiteral("b"), first, last) : BillPeriod(n1, n2);
  steps.push_back({QStringLiteral("Обороты по начислениям"), {BillsInto(F, QStringLiteral("SumBilOb"), QStringLiteral("SumTaxOb"), inPeriod)}});
  steps.push_back({QStringLiteral("Обороты по оплатам"), {PaysInto(F, QStringLiteral("SumPayOb"), DateRange(QStringLiteral("p"), first, last))}});
  // CrBeg holds paid minus billed and may be negative for now: 500 billed and 300 paid before the
  // period give -200. The sign is needed until the closing balance has been worked out. Only
  // references 1, 2 and 3 are taken over, the ones the later steps know how to describe.
  steps.push_back({QStringLiteral("Суммируем начисления и оплаты"),
                   {QStringLiteral("INSERT INTO ") + T + QStringLiteral("(Code,Spr,SumBilBeg,SumTaxBeg,DbOb,CrOb,SumTaxOb,CrBeg)") +
                    QStringLiteral(" SELECT Code,Spr,SUM(SumBilBeg),SUM(SumTaxBeg),SUM(SumBilOb),SUM(SumPayOb),SUM(SumTaxOb),") +
                    QStringLiteral("COALESCE(SUM(SumPayBeg),0)-COALESCE(SUM(SumBilBeg),0) FROM tmp_q1 WHERE Spr IN (1,2,3) GROUP BY Code,Spr ORDER BY Code,Spr")}});

  // Must follow the step that adds up the period, because tmp_q1 is emptied here for each month.
  // The truncation stands in the bills step alone, so the payments of the month join the bills
  // already collected. Only rows already in the result table are updated, and a month without
  // documents leaves its columns NULL. Titles count months from 1, columns from 0.
  for (int i = 0; i < F.KM; ++i) {
    TDateTime mf, ml;
    F.MonthWindow(i, mf, ml);
    const QString no = QString::number(i + 1);
    const QString billCond = F.ByDateReg ? DateRange(QStringLiteral("b"), mf, ml) : BillPeriod(n1 + i, n1 + i);
    steps.push_back({QStringLiteral("Обороты по начислениям за ") + no + QStringLiteral(" месяц"),
                     {QStringLiteral("TRUNCATE TABLE tmp_q1"), MonthBillsInto(F, billCond)}});
    steps.push_back({QStringLiteral("Обороты по оплатам за ") + no + QStringLiteral(" месяц"),
                     {PaysInto(F, QStringLiteral("SumPayOb"), DateRange(QStringLiteral("p"), mf, ml))}});
    const QString ix = QString::number(i);
    steps.push_back({QStringLiteral("Суммируем начисления и оплаты за ") + no + QStringLiteral(" месяц"),
                     {QStringLiteral("UPDATE ") + T + QStringLiteral(" Dst SET DbOb") + ix + QStringLiteral("=Src.b, CrOb") + ix +
                      QStringLiteral("=Src.p FROM (SELECT Code,Spr,SUM(SumBilOb) b,SUM(SumPayOb) p FROM tmp_q1 WHERE Spr IN (1,2,3) GROUP BY Code,Spr) Src") +
                      QStringLiteral(" WHERE Src.Code=Dst.Code AND Src.Spr=Dst.Spr")}});
  }
  // A row goes only when all three sums lie within Zero. With Zero = 1, an opening -0.40 with
  // turnovers of 0.90 is removed, while a single turnover of 5 keeps the row. ABS is needed as
  // CrBeg is still signed. The work tables have served their purpose once the months are done.
  steps.push_back({QStringLiteral("Удаляем с маленькими суммами"),
                   {QStringLiteral("DROP TABLE IF EXISTS ") + kWork,
                    QStringLiteral("DELETE FROM ") + T + QStringLiteral(" WHERE ABS(COALESCE(CrBeg,0))<=") + zero + QStringLiteral(" AND ABS(COALESCE(DbOb,0))<=") +
                        zero + QStringLiteral(" AND ABS(COALESCE(CrOb,0))<=") + zero}});
  // A correspondent with no budget in any contract keeps NULL, which compares as 0, and is deleted
  // along with those of other budgets. NULLS LAST stops a contract without a start date from
  // passing for the newest.
  if (F.BudCode) {
    // The newest contract decides, so a correspondent under two budgets lands under one of them
    // on every run.
    steps.push_back({QStringLiteral("Бюджет собственника"),
                     {QStringLiteral("UPDATE ") + T + QStringLiteral(" Dst SET BudCode=(SELECT Agr.BudCode FROM AgrHdr Agr WHERE Dst.Code=Agr.CorCode") +
                          QStringLiteral(" AND Dst.Spr=Agr.CorSpr AND Agr.BudCode IS NOT NULL ORDER BY Agr.BegDate DESC NULLS LAST, Agr.AgrKey DESC LIMIT 1)"),
                      QStringLiteral("DELETE FROM ") + T + QStringLiteral(" WHERE COALESCE(BudCode,0)<>") + SqlIntLiteral(F.BudCode)}});
  }
  // Correspondents with at least one contract in state 32 are marked; 1 keeps the marked rows and
  // 2 keeps the others, including those with no contract. Any other value leaves the list whole.
  if (F.AgrStat == 1 || F.AgrStat == 2) {
    steps.push_back({QStringLiteral("Тип договоров"),
                     {QStringLiteral("UPDATE ") + T + QStringLiteral(" Dst SET StatStop=1 WHERE EXISTS (SELECT 1 FROM AgrHdr Agr WHERE Agr.CorCode=Dst.Code") +
                          QStringLiteral(" AND Agr.CorSpr=Dst.Spr AND Agr.CurStat=32)"),
                      QStringLiteral("DELETE FROM ") + T +
                          (F.AgrStat == 1 ? QStringLiteral(" WHERE COALESCE(StatStop,0)=0") : QStringLiteral(" WHERE StatStop=1"))}});
  }
  // Has to run before the two steps below, while CrBeg still carries its sign: -200 at the start,
  // 150 paid and 400 billed give -200+150-400 = -450.
  steps.push_back({QStringLiteral("Считаем конечное сальдо"),
                   {QStringLiteral("UPDATE ") + T + QStringLiteral(" SET CrEnd=COALESCE(CrBeg,0)+COALESCE(CrOb,0)-COALESCE(DbOb,0)")}});
  // A negative balance moves to the debit column with its sign turned: CrBeg -200 becomes DbBeg
  // 200 and CrBeg 0. Both assignments of an UPDATE read the old row, so setting CrBeg to 0 does
  // not spoil DbBeg.
  steps.push_back({QStringLiteral("Нормализуем начальное сальдо"), {QStringLiteral("UPDATE ") + T + QStringLiteral(" SET DbBeg=-CrBeg, CrBeg=0 WHERE CrBeg<0")}});
  // The same for the closing balance: -450 becomes DbEnd 450.
  steps.push_back({QStringLiteral("Нормализуем конечное сальдо"), {QStringLiteral("UPDATE ") + T + QStringLiteral(" SET DbEnd=-CrEnd, CrEnd=0 WHERE CrEnd<0")}});
  if (Notes)
    steps.push_back({QStringLiteral("Примечания бухгалтерии"),
                     {QStringLiteral("UPDATE ") + T + QStringLiteral(" Dst SET PrimBuh=left(Src.PrimBuh,100) FROM Firm Src WHERE Dst.Spr=1 AND Dst.Code=Src.Code")}});
  // The code word is padded on the left to ten characters, so "A12" gets seven spaces in front and
  // aligns as a number would; of a longer one the last ten characters remain.
  steps.push_back({QStringLiteral("Проставляем корреспондента"),
                   {QStringLiteral("UPDATE ") + T + QStringLiteral(" Dst SET Shifr=right('          '||rtrim(Src.Shifr),10), Name=left(Src.Name,100)") +
                    QStringLiteral(" FROM AllRef Src WHERE Dst.Spr=Src.CodeSpr AND Dst.Code=Src.Code")}});
  // Spr tells which table describes the correspondent: 1 is Firm, 2 is Flat and 3 is Employee.
  // Values are cut to the width of the result columns, as PostgreSQL would reject longer ones.
  QStringList phones{QStringLiteral("UPDATE ") + T + QStringLiteral(" Dst SET Phone=left(Src.Phone,30), Address=left(Src.Address,70) FROM Firm Src") +
                         QStringLiteral(" WHERE Dst.Spr=1 AND Dst.Code=Src.Code"),
                     QStringLiteral("UPDATE ") + T + QStringLiteral(" Dst SET Phone=left(Src.Phone,30), Address=left(Src.Address,70) FROM Flat Src") +
                         QStringLiteral(" WHERE Dst.Spr=2 AND Dst.Code=Src.KeyCnt")};
  // The Phone column of Employee need not exist in a database, and a statement naming it would
  // then stop the whole build.
  if (EmployeePhone)
    phones << QStringLiteral("UPDATE ") + T + QStringLiteral(" Dst SET Phone=left(Src.Phone,30) FROM Employee Src WHERE Dst.Spr=3 AND Dst.Code=Src.KeyEmp");
  // IS DISTINCT FROM also lets through contracts whose CurStat is NULL, which a plain <> would
  // drop.
  phones << QStringLiteral("UPDATE ") + T + QStringLiteral(" Dst SET CntPhone=left(Obj.Phone,30) FROM AgrHdr Hdr") +
                QStringLiteral(" JOIN AgrObjSch Obj ON Obj.AgrCode=Hdr.AgrKey AND Obj.HstCode=Hdr.HstCode") +
                QStringLiteral(" WHERE Hdr.CorCode=Dst.Code AND Hdr.CorSpr=Dst.Spr AND Hdr.CurStat IS DISTINCT FROM 48 AND COALESCE(Obj.Phone,'')<>''");
  steps.push_back({QStringLiteral("Проставляем телефоны"), phones});
  // The contract that names the inspector is sought first among states 16 and 32, newest first.
  // The second statement fills only rows still without one, trying state 48 before 0. The key as
  // the last sort term makes the choice the same on every run. A correspondent with no such
  // contract keeps an empty inspector.
  if (F.ByEmp || F.EmpCode) {
    QStringList emp{
        QStringLiteral("UPDATE ") + T + QStringLiteral(" Dst SET AgrCode=(SELECT Agr.AgrKey FROM AgrHdr Agr WHERE Agr.CorCode=Dst.Code AND Agr.CorSpr=Dst.Spr") +
            QStringLiteral(" AND Agr.CurStat IN (16,32) ORDER BY Agr.BegDate DESC NULLS LAST, Agr.InspectCode DESC NULLS LAST, Agr.AgrKey DESC LIMIT 1)"),
        QStringLiteral("UPDATE ") + T + QStringLiteral(" Dst SET AgrCode=(SELECT Agr.AgrKey FROM AgrHdr Agr WHERE Agr.CorCode=Dst.Code AND Agr.CorSpr=Dst.Spr") +
            QStringLiteral(" AND Agr.CurStat IN (48,0) ORDER BY Agr.CurStat DESC, Agr.BegDate DESC NULLS LAST, Agr.InspectCode DESC NULLS LAST,") +
            QStringLiteral(" Agr.AgrKey DESC LIMIT 1) WHERE Dst.AgrCode IS NULL"),
        QStringLiteral("UPDATE ") + T + QStringLiteral(" Dst SET EmpCode=Agr.InspectCode, EmpName=left(") + EmpName +
            QStringLiteral(",100) FROM AgrHdr Agr ") + EmpJoin + QStringLiteral(" WHERE Agr.AgrKey=Dst.AgrCode")};
    // Must come before the heading rows are added: they carry no EmpCode, which compares as 0, and
    // would be deleted here too.
    if (F.EmpCode) emp << QStringLiteral("DELETE FROM ") + T + QStringLiteral(" WHERE COALESCE(EmpCode,0)<>") + SqlIntLiteral(F.EmpCode);
    // Adds one heading row per inspector name with Ord -1 against 0 for correspondents, so that
    // sorting by name and Ord puts the heading first. DISTINCT treats NULL names as one, so rows
    // without an inspector share a single heading. Heading rows hold no sums.
    if (F.ByEmp)
      emp << QStringLiteral("UPDATE ") + T + QStringLiteral(" SET Ord=0")
          << QStringLiteral("INSERT INTO ") + T + QStringLiteral("(EmpName,Shifr,Name,Ord) SELECT DISTINCT EmpName,'Инспектор',EmpName,-1 FROM ") + T;
    steps.push_back({QStringLiteral("Проставляем инспектора"), emp});
  }
  return steps;
}

// Runs on the caller's query, so the result table is visible on that connection. Log may be empty;
// otherwise it receives each title before the step's statements start, and on a failure the last
// title logged names the step that broke.
void BuildOborot(TAmbQuery* Query, const TOborotFilter& Filter, const QString& Table, bool Notes, const std::function<void(const QString&)>& Log) {
  const QString db = Query->DatabaseName();
  QString empJoin = QStringLiteral("LEFT JOIN Employee Emp ON Emp.KeyEmp=Agr.InspectCode");
  QString empName = QStringLiteral("Emp.Name");
  // The lookup is made only when inspectors are wanted. The join and name from the reference must
  // use the aliases Emp and Agr, because OborotSteps places them in an UPDATE written around Agr;
  // the plain Employee join above serves when the reference is not found.
  if (Filter.ByEmp || Filter.EmpCode)
    if (TCustomRef* emp = FindRefByNumber(3)) {
      empJoin = emp->GetJoin(QStringLiteral("Emp"), QStringLiteral("Agr.InspectCode"));
      empName = emp->QualifiedName(QStringLiteral("Emp"));
    }
  const auto steps = OborotSteps(Filter, Table, Notes, ColumnExists(db, QStringLiteral("Employee"), QStringLiteral("Phone")), empJoin, empName);
  try {
    for (const TOborotStep& step : steps) {
      if (!step.Text.isEmpty() && Log) Log(step.Text);
      for (const QString& s : step.Sql) {
        // Statements are sent one at a time, since each relies on the tables and rows left by the
        // one before.
        Query->Close();
        RunQueryLines(Query, false, {s});
      }
    }
  } catch (...) {
    // On success the steps have dropped the work tables themselves; this covers a build broken off
    // halfway. The inner catch keeps a second failure from replacing the first, which is then
    // passed on. The result table is not dropped here and may be partly filled.
    try {
      Query->Close();
      RunQueryLines(Query, false, {QStringLiteral("DROP TABLE IF EXISTS ") + kWork});
    } catch (...) {
    }
    throw;
  }
}
