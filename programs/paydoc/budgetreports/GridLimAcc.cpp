/*
 * Builds the 2016 report on the state of a budget recipient's personal account, as a grid over a
 * base that does the common work. RunSteps adds entry sums to named columns, GroupingExpr turns
 * those columns into the figures shown, and RebuildColumns puts a two-level header over them.
 * DrillColumn describes, for a clicked figure, the entry lists behind it, so its accounts, sides
 * and exclusions have to follow the steps of RunSteps. Account codes are read from the report
 * settings by name through Acc, and the period comes from State.
 */
#include "AmbDBGridView.h"
#include "BuhSection.h"
#include "DateUtils.h"
#include "GridTemplate.h"
#include "LimReport.h"
#include "SqlUtils.h"

#include <QtCore/QHash>

namespace {

QString L(const char* Text) { return QString::fromUtf8(Text); }
QString Acc(const char* Setting) { return ReportAccountValue(QLatin1String(Setting)); }
// SUM over nothing but NULLs is NULL and would turn a whole difference into NULL, so a missing sum
// counts as 0 here.
QString R(const char* Column) { return QStringLiteral("COALESCE(SUM(") + QLatin1String(Column) + QStringLiteral("),0)"); }

const QString kTitle = QString::fromUtf8("Отчет о состоянии лицевого счета получателя бюджетных средств (2016)");

// Without a COSGU of its own a document holds it after the CBC's seventeen characters.
QString InCbc(const QString& Field, int From, int Len) {
  // The outer COALESCE turns a NULL code into an empty string, so comparisons with a literal still
  // work. InCbc("Plp.BCCFix", 18, 3) gives COALESCE(SUBSTRING(Plp.BCCFix,18,3),'').
  return QStringLiteral("COALESCE(SUBSTRING(%1,%2,%3),'')").arg(Field).arg(From).arg(Len);
}
QString Own(const QString& Field) { return QStringLiteral("COALESCE(") + Field + QStringLiteral(",'')"); }

QList<TGridLimWait::TDocCodes> SplitCodes(const QString& CbcField, const QString& CosguField) {
  // The two entries exclude each other by their condition on the document's own COSGU, empty in
  // the first and filled in the second, so a document falls under exactly one of them. The first
  // cuts both codes out of the CBC, characters 1 to 17 and 18 to 20; the second takes both fields
  // whole.
  return {{InCbc(CbcField, 1, 17), InCbc(CbcField, 18, 3), QStringLiteral(" AND ") + Own(CosguField) + QStringLiteral("=''"), CbcField},
          {Own(CbcField), Own(CosguField), QStringLiteral(" AND ") + Own(CosguField) + QStringLiteral("<>''"), CbcField + QLatin1Char(',') + CosguField}};
}

QStringList SplitCodeLines(const QString& CbcField, const QString& CosguField, const QString& Cbc, const QString& Cosgu) {
  // The same split as SplitCodes, as a condition for one pair of codes. The outer bracket opened
  // here closes only in the last line; without it the OR would escape the conditions that stand
  // before this fragment.
  return {QStringLiteral("AND ((") + Own(CosguField) + QStringLiteral("=''"),
          QStringLiteral(" AND ") + InCbc(CbcField, 1, 17) + QLatin1Char('=') + SqlStrLiteral(Cbc),
          QStringLiteral(" AND ") + InCbc(CbcField, 18, 3) + QLatin1Char('=') + SqlStrLiteral(Cosgu),
          QStringLiteral(")"),
          QStringLiteral("OR (") + Own(CosguField) + QStringLiteral("<>''"),
          QStringLiteral(" AND ") + Own(CbcField) + QLatin1Char('=') + SqlStrLiteral(Cbc),
          QStringLiteral(" AND ") + Own(CosguField) + QLatin1Char('=') + SqlStrLiteral(Cosgu) + QStringLiteral("))")};
}

}  // namespace

TGridLimAcc::TGridLimAcc(QWidget* Parent) : TGridLimWait(Parent) {
  setObjectName(QStringLiteral("GridLimAcc"));
  GridTemplate->Version = 1;
  Grid->HeaderLines = 2;
  setWindowTitle(kTitle);
}

QString TGridLimAcc::OwnKindLabel() { return L(" (п)"); }

QStringList TGridLimAcc::Figures() const {
  // The blank that ends the first literal keeps OstFin and WaitVypl_Year apart, since the two
  // literals are joined before the split.
  return QStringLiteral("BA_Year BA_Month LBO_Year LBO_Month PredFin Polucheno Otozvano Rashod Vosstanov BO_Uchten BO_Ispoln OstLBO OstBO OstFin "
                        "WaitVypl_Year BnkChk")
      .split(QLatin1Char(' '));
}

void TGridLimAcc::RunSteps(TAmbQuery& Query) {
  const TLimReportState& s = State();
  // The month figures run from this date to DateEnd, while the year figures start at DateBeg; both
  // end on the same day.
  const TDateTime month = MonthStart(s.DateBeg, s.DateEnd);
  const TEntrySide D = TEntrySide::Debit, C = TEntrySide::Credit;
  // Deb or Cre left empty means that side is not restricted, and Excl names a credit account whose
  // entries are left out.
  const auto step = [&](const char* Column, int NN, TEntrySide Side, const QString& Deb, const QString& Cre, const QString& Excl, bool Month) {
    AddEntrySums(Query, {.NN = NN, .Side = Side, .Column = QLatin1String(Column), .Deb = Deb, .Cre = Cre, .ExclCre = Excl,
                         .From = Month ? month : s.DateBeg, .To = s.DateEnd});
  };
  // Year and month steps come in pairs with equal accounts, and each figure is fed from two debit
  // accounts. The rows of both steps meet in the SUM of GroupingExpr.
  step("BA_Year", 1, D, Acc("Acc_503_12"), Acc("Acc503_03"), {}, false);
  step("BA_Month", 1, D, Acc("Acc_503_12"), Acc("Acc503_03"), {}, true);
  step("BA_Year", 1, D, Acc("Acc503_05"), Acc("Acc503_03"), {}, false);
  step("BA_Month", 1, D, Acc("Acc503_05"), Acc("Acc503_03"), {}, true);
  step("LBO_Year", 1, D, Acc("Acc_501_12"), Acc("Acc501_03"), {}, false);
  step("LBO_Month", 1, D, Acc("Acc_501_12"), Acc("Acc501_03"), {}, true);
  step("LBO_Year", 1, D, Acc("Acc501_05"), Acc("Acc501_03"), {}, false);
  step("LBO_Month", 1, D, Acc("Acc501_05"), Acc("Acc501_03"), {}, true);
  step("PredFin", 1, D, Acc("AccZabDt"), Acc("AccZabKt"), {}, false);
  // Polucheno and Vosstanov share the debit entries of the same two accounts: those against
  // Acc304_04 are financing received, the rest are restorations. Changing the credit account in
  // one pair of steps but not in the other would count entries twice or lose them.
  step("Polucheno", 2, D, Acc("Acc304_05_1"), Acc("Acc304_04"), {}, false);
  step("Polucheno", 2, D, Acc("Acc304_05_2"), Acc("Acc304_04"), {}, false);
  // The column holds gross payments at this stage; GroupingExpr takes the restorations off.
  step("Rashod", 2, C, {}, Acc("Acc304_05_1"), {}, false);
  step("Rashod", 2, C, {}, Acc("Acc304_05_2"), {}, false);
  step("Vosstanov", 2, D, Acc("Acc304_05_1"), {}, Acc("Acc304_04"), false);
  step("Vosstanov", 2, D, Acc("Acc304_05_2"), {}, Acc("Acc304_04"), false);
  step("BO_Uchten", 2, C, Acc("Acc501_03"), Acc("Acc502_01"), {}, false);
  step("BO_Uchten", 2, C, Acc("Acc502_17"), Acc("Acc502_01"), {}, false);
  step("BO_Ispoln", 2, C, Acc("Acc502_01"), Acc("Acc502_12"), {}, false);
  AddWaitPayments(Query);
  AddCheckSums(Query);
}

// OrderCodeLines has to name the same two columns, so that its condition finds documents by the
// very codes these expressions yield. CheckCodes and CheckCodeLines are tied in the same way.
QList<TGridLimWait::TDocCodes> TGridLimAcc::OrderCodes() const { return SplitCodes(QStringLiteral("Plp.BCCFix"), QStringLiteral("Plp.CosGU")); }

QList<TGridLimWait::TDocCodes> TGridLimAcc::CheckCodes() const { return SplitCodes(QStringLiteral("Lst.Cbc"), QStringLiteral("Lst.Cosgu")); }

QStringList TGridLimAcc::OrderCodeLines(const QString& Cbc, const QString& Cosgu) const {
  return SplitCodeLines(QStringLiteral("Plp.BCCFix"), QStringLiteral("Plp.CosGU"), Cbc, Cosgu);
}

QStringList TGridLimAcc::CheckCodeLines(const QString& Cbc, const QString& Cosgu) const {
  return SplitCodeLines(QStringLiteral("Lst.Cbc"), QStringLiteral("Lst.CosGU"), Cbc, Cosgu);
}

const std::function<void(QWidget*, const QString&)>& TGridLimAcc::OrdersHook() const { return ShowAccOrdersHook; }

QString TGridLimAcc::GroupingExpr(const QString& Figure) const {
  const QString f = Figure.toLower();
  // Begins with a minus so that it can be appended straight to another sum. R reads the raw work
  // columns, so Rashod here is the gross amount and not the net figure of the same name.
  const QString net = QLatin1Char('-') + R("Rashod") + QLatin1Char('+') + R("Vosstanov");
  // The financing limit is what its legend line and its entries list say: the limit's entries
  // alone (the cash paid out of it stands in column 7 and in the remainders).
  if (f == QLatin1String("rashod")) return R("Rashod") + QLatin1Char('-') + R("Vosstanov");
  // With LBO_Year 1000, BA_Year 200, Rashod 300, Vosstanov 50 and BO_Uchten 400, the figures are
  // rashod 250, ostfin 950, ostlbo 800 and ostbo 150.
  if (f == QLatin1String("ostfin")) return R("LBO_Year") + QLatin1Char('+') + R("BA_Year") + net;
  if (f == QLatin1String("ostlbo")) return R("LBO_Year") + QLatin1Char('+') + R("BA_Year") + QLatin1Char('-') + R("BO_Uchten");
  if (f == QLatin1String("ostbo")) return R("BO_Uchten") + net;
  // Plain SUM leaves the figure NULL when no step gave it a value, unlike the computed figures
  // above, which come out as 0.
  return QStringLiteral("SUM(") + Figure + QLatin1Char(')');
}

QString TGridLimAcc::SelectList() const {
  return QStringLiteral("LBO_Year,LBO_Month,BO_Uchten,BO_Ispoln,OstBO,BA_Year,BA_Month,PredFin,Polucheno,Otozvano,Rashod,Vosstanov,OstLBO,OstFin,"
                        "WaitVypl_Year, BnkChk");
}

QStringList TGridLimAcc::FigureColumnLines() const {
  // The leading numbers are the column numbers that the captions in RebuildColumns quote, such as
  // гр.1+гр.3-гр.7 for OstFin. Renumbering or inserting a column means correcting those captions
  // too.
  return QStringLiteral("1;BA_Year;12|2;BA_Month;20|3;LBO_Year;12|4;LBO_Month;20|5;PredFin;20|6;Polucheno;20|7;Rashod;20|8;Vosstanov;18|"
                        "9;OstFin;20|10;OstLBO;20|11;BO_Uchten;16|12;BO_Ispoln;16|13;OstBo;16|14;WaitVypl_Year;20|15;BnkChk;18")
      .split(QLatin1Char('|'));
}

QString TGridLimAcc::HeaderGroupOf(const QString& Field) const {
  (void)Field;
  // No group is given by field, because RebuildColumns lays out the header from its own table.
  return {};
}

void TGridLimAcc::RebuildColumns() {
  // The base goes first, as the header is placed over the columns it makes.
  TGridPrint::RebuildColumns();
  const QString year = L("На год"), month = L("В том числе тек. измен. за месяц"), ba = L("Бюджетные ассигнования (БА)"),
                lbo = L("Лимиты бюджетных обязательств (ЛБО)"), cash = L("Кассовые выплаты");
  // Keys are field names in lower case, and QHash compares them exactly. The first text is the
  // upper caption and the second the one beneath it; an empty second text marks a column without a
  // subdivision, and fields that share the first text belong to one group.
  const QHash<QString, THeaderPlace> places{
      {QStringLiteral("ppp"), {L("Код"), {}}},
      {QStringLiteral("ba_year"), {ba, year}},
      {QStringLiteral("ba_month"), {ba, month}},
      {QStringLiteral("lbo_year"), {lbo, year}},
      {QStringLiteral("lbo_month"), {lbo, month}},
      {QStringLiteral("rashod"), {cash, L("Расход")}},
      {QStringLiteral("vosstanov"), {cash, L("Восстановлено")}},
      {QStringLiteral("predfin"), {L("Предельный объем финансирования (ПОФ)"), {}}},
      {QStringLiteral("polucheno"), {L("Объем финансирования расходов"), {}}},
      {QStringLiteral("ostfin"), {L("Остаток лимитов и финансирования гр.1+гр.3-гр.7"), {}}},
      {QStringLiteral("ostlbo"), {L("Неиспользованные доведенные лимиты БО гр.1+гр.3-гр.11"), {}}},
      {QStringLiteral("bo_uchten"), {L("Поставленные на учет бюджетные обязательства"), {}}},
      {QStringLiteral("bo_ispoln"), {L("Исполненные бюджетные обязательства тек. финансового года"), {}}},
      {QStringLiteral("ostbo"), {L("Неисполненные бюджетные обязательства гр.11-гр.7"), {}}},
      {QStringLiteral("waitvypl_year"), {L("Ожидаемые выплаты"), {}}},
      {QStringLiteral("bnkchk"), {L("Чеки"), {}}},
  };
  BuildPlacedHeader(places);
}

QStringList TGridLimAcc::LegendTexts() {
  // The accounts are read from the settings at each call, so the legend names the ones set at that
  // time.
  const QString f1 = Acc("Acc304_05_1"), f2 = Acc("Acc304_05_2");
  return {L("Счет берется из настройки КБК"),
          L("Бюджетные ассигнования = ДТ ") + Acc("Acc_503_12") + L(" КТ ") + Acc("Acc503_03"),
          L("Лимиты бюджетных обязательств = ДТ ") + Acc("Acc501_05") + L("(р) или ") + Acc("Acc_501_12") + OwnKindLabel() + L(" КТ ") +
              Acc("Acc501_03"),
          L("Предельный объем финансирования = ДТ ") + Acc("AccZabDt") + L(" КТ ") + Acc("AccZabKt"),
          L("Объем финансирования расходов = ДТ ") + f1 + QLatin1Char(',') + f2 + L(" КТ ") + Acc("Acc304_04"),
          L("Восстановлено = ДТ ") + f1 + QLatin1Char(',') + f2 + L(" кроме КТ ") + Acc("Acc304_04"),
          L("Расход = КТ ") + f1 + QLatin1Char(',') + f2 + L("-Восстановлено"),
          L("Остаток лимитов финансирования = ЛБО на год-Расход"),
          L("Неиспользованные доведенные лимиты БО = ЛБО на год-Учтено"),
          L("Учтено= ДТ ") + Acc("Acc501_03") + L(" и ") + Acc("Acc502_17") + L(" КТ ") + Acc("Acc502_01"),
          L("Неисполненные бюджетные обязательства = Учтено-Расход")};
}

bool TGridLimAcc::DrillColumn(const QString& Field, TDrillColumn& Column) {
  // Remainders, expected payments and checks match no branch below: the result is false and Column
  // stays as it was passed in.
  const QString f = Field.toLower();
  const TEntrySide D = TEntrySide::Debit, C = TEntrySide::Credit;
  // A list shows nothing for a step the build left out.
  const auto pair = [&](const char* Upper, const char* Lower, const char* Cre, TEntrySide Side) {
    // The two lists stand for the two steps that feed one figure; they differ in the debit account
    // and share the credit account.
    Column.Upper = TDrillList{Side, Acc(Upper), Acc(Cre), {}, DrillDebCre(Acc(Upper), Acc(Cre))};
    Column.Lower = TDrillList{Side, Acc(Lower), Acc(Cre), {}, DrillDebCre(Acc(Lower), Acc(Cre))};
  };
  if (f == QLatin1String("lbo_year") || f == QLatin1String("lbo_month")) {
    Column.Month = f.endsWith(QLatin1String("month"));
    Column.Label = Column.Month ? L("ЛБО за месяц") : L("ЛБО за год");
    pair("Acc_501_12", "Acc501_05", "Acc501_03", D);
    return true;
  }
  if (f == QLatin1String("ba_year") || f == QLatin1String("ba_month")) {
    Column.Month = f.endsWith(QLatin1String("month"));
    Column.Label = Column.Month ? L("Бюджетные обязательства за месяц") : L("Бюджетные обязательства за год");
    pair("Acc_503_12", "Acc503_05", "Acc503_03", D);
    return true;
  }
  if (f == QLatin1String("predfin")) {
    Column.Label = L("Предельный объем финансирования");
    // One step feeds this figure, so only the upper list is filled.
    Column.Upper = TDrillList{D, Acc("AccZabDt"), Acc("AccZabKt"), {}, DrillDebCre(Acc("AccZabDt"), Acc("AccZabKt"))};
    return true;
  }
  if (f == QLatin1String("polucheno")) {
    // The step sums by the debit codes; the lists read the same side.
    Column.Label = L("Объем финансирования расходов");
    pair("Acc304_05_1", "Acc304_05_2", "Acc304_04", D);
    return true;
  }
  if (f == QLatin1String("vosstanov")) {
    Column.Label = L("Восстановлено");
    const QString k = Acc("Acc304_04");
    // Acc304_04 goes into the exclusion and not into the credit account, just as in the Vosstanov
    // steps; otherwise the list would show the financing received.
    Column.Upper = TDrillList{D, Acc("Acc304_05_2"), {}, k, DrillDebExclCre(Acc("Acc304_05_2"), k)};
    Column.Lower = TDrillList{D, Acc("Acc304_05_1"), {}, k, DrillDebExclCre(Acc("Acc304_05_1"), k)};
    return true;
  }
  if (f == QLatin1String("rashod")) {
    // The cell is the payments less the restorations: the lists are those two, so that the upper
    // less the lower is the cell.
    const QString k = Acc("Acc304_04");
    QStringList acc{Acc("Acc304_05_1"), Acc("Acc304_05_2")};
    // An unset account is dropped so that the remaining one moves to the front and the joined
    // label has no stray comma. If only Acc304_05_2 is set, one holds it and two is empty, since
    // value() returns an empty string past the end.
    acc.removeAll(QString());
    const QString one = acc.value(0), two = acc.value(1), both = acc.join(QLatin1Char(','));
    Column.Label = L("Расход");
    // Gross payments of 300 above and restorations of 50 below explain a cell of 250.
    Column.Upper = TDrillList{C, {}, one, {}, L(": Кредит ") + both, two};
    Column.Lower = TDrillList{D, one, {}, k, L("за вычетом восстановленных") + DrillDebExclCre(both, k), two};
    return true;
  }
  if (f == QLatin1String("bo_uchten")) {
    Column.Label = L("Учтено");
    // Side is credit here, as in the BO_Uchten steps, though the lists differ by their debit
    // accounts.
    pair("Acc502_17", "Acc501_03", "Acc502_01", C);
    return true;
  }
  if (f == QLatin1String("bo_ispoln")) {
    Column.Label = L("Исполнено");
    Column.Lower = TDrillList{C, Acc("Acc502_01"), Acc("Acc502_12"), {}, DrillDebCre(Acc("Acc502_01"), Acc("Acc502_12"))};
    return true;
  }
  return false;
}

void TGridLimAcc::AfterReopen() {
  TGridPrint::AfterReopen();
  const TLimReportState& s = State();
  // The title is built anew from kTitle each time, so repeated reopening does not pile up periods.
  setWindowTitle(kTitle + QLatin1Char('\n') + L("за период ") + PeriodText(false, s.DateBeg, s.DateEnd));
}
