/*
 * Builds a report of what was received, distributed and still left to distribute: limits for the
 * current year and two planning years, allocations, and financing volumes. RunSteps sums the
 * entries of the period held in State() into ten columns, taking the account pair of each from
 * ColumnAccounts. The five remainders have no step of their own; GroupingExpr works them out when
 * the rows are grouped. DrillColumn asks ColumnAccounts for the same pair, so a cell and its list
 * of entries agree. The figure names tie these parts together and must match in the lists, the
 * header places and the SQL.
 */
#include "AmbDBGridView.h"
#include "AmbQuery.h"
#include "BuhSection.h"
#include "DataSet.h"
#include "DateUtils.h"
#include "GridTemplate.h"
#include "LimReport.h"

#include <QtCore/QHash>

namespace {

QString L(const char* Text) { return QString::fromUtf8(Text); }
// Account numbers come from the settings at each call, so steps, legend and drill-down follow a
// changed setting. The names are spelled both with and without an underscore after Acc;
// ColumnAccounts and LegendTexts must keep the same spelling.
QString Acc(const char* Setting) { return ReportAccountValue(QLatin1String(Setting)); }

// Received, distributed and remainder of each triple, in the order of the grouping.
struct TTriple {
  const char* Poluch;
  const char* Ispoln;
  const char* Ost;
};
// GroupingExpr searches this table by the third name to find which two columns to subtract. A new
// remainder needs a row here, or it would be summed as a plain column.
const TTriple kTriples[] = {{"Poluch", "Ispoln", "Ost"},
                            {"Poluch1", "Ispoln1", "Ost1"},
                            {"Poluch2", "Ispoln2", "Ost2"},
                            {"PoluchBA", "IspolnBA", "OstBA"},
                            {"PoluchPof", "IspolnPof", "OstPof"}};

}  // namespace

TGridLimLS::TGridLimLS(QWidget* Parent) : TGridLimReport(Parent) {
  setObjectName(QStringLiteral("GridLimLS"));
  GridTemplate->Version = 2;
  Grid->HeaderLines = 2;
  setWindowTitle(L("Лицевой счет главного распорядителя бюджетных средств"));
}

QStringList TGridLimLS::Figures() const {
  return QStringLiteral("PoluchBA IspolnBA OstBA PoluchPof IspolnPof OstPof Poluch Ispoln Ost Poluch1 Ispoln1 Ost1 Poluch2 Ispoln2 Ost2")
      .split(QLatin1Char(' '));
}

// Finds the debit and credit accounts whose entries make up a column, ignoring the case of its
// name. True means the column is known, not that both accounts are set: either may come back
// empty. For a remainder or an unknown field it returns false and leaves Deb and Cre as they were.
bool TGridLimLS::ColumnAccounts(const QString& Field, QString& Deb, QString& Cre) const {
  const QString f = Field.toLower();
  const QString a501_05 = Acc("Acc501_05"), a501_12 = Acc("Acc_501_12"), a501_14 = Acc("Acc_501_14");
  const auto set = [&](const QString& D, const QString& C) {
    Deb = D;
    Cre = C;
    return true;
  };
  if (f == QLatin1String("poluch")) return set(a501_05, a501_12);
  // Planning years are numbered from the current one, so 2 is the first planning year and 3 the
  // second.
  if (f == QLatin1String("poluch1")) return set(PlanYearAccount(a501_05, 2), PlanYearAccount(a501_12, 2));
  if (f == QLatin1String("poluch2")) return set(PlanYearAccount(a501_05, 3), PlanYearAccount(a501_12, 3));
  // The account credited on receipt is the one debited on distribution, so the two columns count
  // different entries.
  if (f == QLatin1String("ispoln")) return set(a501_12, a501_14);
  if (f == QLatin1String("ispoln1")) return set(PlanYearAccount(a501_12, 2), PlanYearAccount(a501_14, 2));
  if (f == QLatin1String("ispoln2")) return set(PlanYearAccount(a501_12, 3), PlanYearAccount(a501_14, 3));
  if (f == QLatin1String("poluchba")) return set(Acc("Acc503_05"), Acc("Acc_503_12"));
  if (f == QLatin1String("ispolnba")) return set(Acc("Acc_503_12"), Acc("Acc_503_14"));
  // Financing volumes use one pair of accounts in both directions: swapping debit and credit turns
  // received into distributed.
  if (f == QLatin1String("poluchpof")) return set(Acc("AccZabDtR"), Acc("AccZabKt"));
  if (f == QLatin1String("ispolnpof")) return set(Acc("AccZabKt"), Acc("AccZabDtR"));
  return false;
}

void TGridLimLS::RunSteps(TAmbQuery& Query) {
  const TLimReportState& s = State();
  // The remainders are missing here on purpose, as GroupingExpr derives them. Every name listed is
  // known to ColumnAccounts, so its result needs no check; only empty accounts do.
  for (const char* column : {"Poluch", "Poluch1", "Poluch2", "Ispoln", "Ispoln1", "Ispoln2", "IspolnBA", "PoluchBA", "IspolnPof", "PoluchPof"}) {
    TEntryStep e;
    ColumnAccounts(QLatin1String(column), e.Deb, e.Cre);
    // A setting without a planning-year form leaves that year's step out: the other account
    // alone would count entries that are no movement between the two.
    if (e.Deb.isEmpty() || e.Cre.isEmpty()) continue;
    e.NN = 1;
    e.Side = TEntrySide::Debit;
    e.Column = QLatin1String(column);
    e.From = s.DateBeg;
    e.To = s.DateEnd;
    AddEntrySums(Query, e);
  }
}

// A remainder is computed from the sums of its two columns. With 500 received and 350 distributed
// it gives 150; with nothing distributed the COALESCE makes it 500 - 0 = 500, where a bare SUM
// would turn the whole difference null. Other figures keep a plain SUM and stay null when no row
// has a value.
QString TGridLimLS::GroupingExpr(const QString& Figure) const {
  for (const TTriple& t : kTriples)
    if (Figure.compare(QLatin1String(t.Ost), Qt::CaseInsensitive) == 0)
      return QStringLiteral("COALESCE(SUM(%1),0)-COALESCE(SUM(%2),0)").arg(QLatin1String(t.Poluch), QLatin1String(t.Ispoln));
  return QStringLiteral("SUM(") + Figure + QLatin1Char(')');
}

QString TGridLimLS::SelectList() const {
  return QStringLiteral("PoluchBA, IspolnBA, OstBA, PoluchPof, IspolnPof, OstPof, Poluch, Ispoln, Ost, Poluch1, Ispoln1, Ost1, Poluch2, Ispoln2, Ost2");
}

QStringList TGridLimLS::FigureColumnLines() const {
  // Each item is heading, field and width, parted by semicolons. The headings are column numbers,
  // and the formulas in RebuildColumns refer to them, so moving a column means changing those
  // texts too.
  return QStringLiteral("1;PoluchBA;15|2;Poluch;15|3;Poluch1;15|4;Poluch2;15|5;IspolnBA;15|6;Ispoln;15|7;Ispoln1;15|8;Ispoln2;15|9;OstBA;15|"
                        "10;Ost;15|11;Ost1;15|12;Ost2;15|13;PoluchPof;15|14;IspolnPof;15|15;OstPof;15")
      .split(QLatin1Char('|'));
}

// No group is given per field; RebuildColumns places all the headings itself.
QString TGridLimLS::HeaderGroupOf(const QString& Field) const {
  (void)Field;
  return {};
}

void TGridLimLS::RebuildColumns() {
  // The columns must exist before BuildPlacedHeader can lay headings over them, so this call comes
  // first.
  TGridPrint::RebuildColumns();
  const QString ba = L("Бюджетные ассигнования (БА) на текущий год"), lim = L("ЛИМИТЫ на текущ. финансовый год"),
                y1 = L("на плановый период первый год"), y2 = L("на плановый период второй год");
  const QString got = L("Получено"), gave = L("Распределено"), left = L("Подлежит распределению"), pof = L("Предельные объемы финансирования (ПОФ)");
  // Keys are field names in lower case. The financing columns share one heading over all three,
  // while the others are gathered under received, distributed or left.
  const QHash<QString, THeaderPlace> places{
      {QStringLiteral("ppp"), {L("Код"), {}}},
      {QStringLiteral("poluchba"), {got, ba}},
      {QStringLiteral("poluch"), {got, lim}},
      {QStringLiteral("poluch1"), {got, y1}},
      {QStringLiteral("poluch2"), {got, y2}},
      {QStringLiteral("ispolnba"), {gave, ba}},
      {QStringLiteral("ispoln"), {gave, lim}},
      {QStringLiteral("ispoln1"), {gave, y1}},
      {QStringLiteral("ispoln2"), {gave, y2}},
      {QStringLiteral("ostba"), {left, ba + L(" гр.1-гр.5")}},
      {QStringLiteral("ost"), {left, lim + L(" гр.2-гр.6")}},
      {QStringLiteral("ost1"), {left, y1 + L(" гр.3-гр.7")}},
      {QStringLiteral("ost2"), {left, y2 + L(" гр.4-гр.8")}},
      {QStringLiteral("poluchpof"), {pof, got}},
      {QStringLiteral("ispolnpof"), {pof, gave}},
      {QStringLiteral("ostpof"), {pof, L("Подлежит распределению гр.14-гр.15")}},
  };
  BuildPlacedHeader(places);
}

QStringList TGridLimLS::LegendTexts() {
  return {L("Счет берется из настройки КБК"),
          L("Получено ЛИМИТЫ на тек год=Дебет ") + Acc("Acc501_05") + L(" Кредит ") + Acc("Acc_501_12"),
          L("Распределено ЛИМИТЫ тек год=Дебет ") + Acc("Acc_501_12") + L(" Кредит ") + Acc("Acc_501_14"),
          L("Получены Бюджетные ассигнования (БА) на текущий год =Дебет ") + Acc("Acc503_05") + L(" Кредит ") + Acc("Acc_503_12"),
          L("Распределено Бюджетные ассигнования (БА) на текущий год= Дебет ") + Acc("Acc_503_12") + L(" Кредит ") + Acc("Acc_503_14"),
          L("Получены Предельные объемы финансирования (ПОФ)= Дебет ") + Acc("AccZabDtR") + L(" Кредит ") + Acc("AccZabKt"),
          L("Распределено Предельные объемы финансирования (ПОФ)= Дебет ") + Acc("AccZabKt") + L(" Кредит ") + Acc("AccZabDtR")};
}

// Only columns filled by entries open a list. The keys are the ten fields ColumnAccounts knows, so
// a remainder returns false here.
bool TGridLimLS::DrillColumn(const QString& Field, TDrillColumn& Column) {
  static const QHash<QString, const char*> labels{
      {QStringLiteral("poluch"), "Получено на тек год"},
      {QStringLiteral("poluch1"), "Получено план на 1 год"},
      {QStringLiteral("poluch2"), "Получено план на 2 год"},
      {QStringLiteral("ispoln"), "Распределено тек год"},
      {QStringLiteral("ispoln1"), "Распределено план  1 год"},
      {QStringLiteral("ispoln2"), "Распределено план на 2 год"},
      {QStringLiteral("poluchba"), "Получены Бюджетные ассигнования (БА) на текущий год"},
      {QStringLiteral("ispolnba"), "Распределено Бюджетные ассигнования (БА) на текущий год"},
      {QStringLiteral("poluchpof"), "Получены Предельные объемы финансирования (ПОФ)"},
      {QStringLiteral("ispolnpof"), "Распределено Предельные объемы финансирования (ПОФ)"},
  };
  const auto it = labels.constFind(Field.toLower());
  if (it == labels.constEnd()) return false;
  QString deb, cre;
  ColumnAccounts(Field, deb, cre);
  Column.Label = L(*it);
  // The list shows exactly the cell's entries, none for a step the build left out.
  if (deb.isEmpty() || cre.isEmpty()) deb.clear(), cre.clear();
  Column.Upper = TDrillList{TEntrySide::Debit, deb, cre, {}, {}};
  // The lower list gets no accounts, only a heading that names the pair used by the upper one.
  Column.Lower = TDrillList{TEntrySide::Debit, {}, {}, {}, L(": Дебет ") + deb + L(" Кредит ") + cre};
  return true;
}

void TGridLimLS::AfterReopen() {
  TGridPrint::AfterReopen();
  const TLimReportState& s = State();
  setWindowTitle(L("Лицевой счет главного распорядителя бюджетных средств") + QLatin1Char('\n') + L("за период ") +
                 PeriodText(false, s.DateBeg, s.DateEnd));
}
