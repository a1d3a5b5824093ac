/*
 * Builds the statement on the execution of registered budget obligations for the current year and
 * two planning years, with a printed heading of its own. RunSteps gathers limits, obligations and
 * planned purchases into the work table, GroupingExpr derives the remainders, and SelectList adds
 * the remainder after the plan. Obligation figures are gathered, explained and drilled into only
 * when the state's IsKazn is set, and RunSteps, LegendTexts and DrillColumn have to agree on that.
 * The constructor lays out the heading, and BeforePrintGrid fills it with the period and the
 * centre's details just before printing.
 */
#include "AmbDBGridView.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BudgetReportSql.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "DataSet.h"
#include "DateUtils.h"
#include "GridPrintParms.h"
#include "LimReport.h"
#include "PrintPanel.h"
#include "QueryUtils.h"
#include "SqlUtils.h"

#include <QtCore/QHash>

namespace {

QString L(const char* Text) { return QString::fromUtf8(Text); }
QString R(const QString& Column) { return QStringLiteral("COALESCE(SUM(") + Column + QStringLiteral("),0)"); }
QString Acc(const char* Setting) { return ReportAccountValue(QLatin1String(Setting)); }

// The positions that start in DateBeg's financial year from DateBeg on, registered by DateEnd
// and not yet concluded; Prefix is the table's alias with its point.
QString PlanWhere(const TLimReportState& S, const QString& Prefix) {
  // The upper bounds are exclusive and one day on, so entries with a time on the last day still
  // count. A period starting on 15 March takes positions from 15 March up to, but not including, 1
  // January of the next year. An empty date drops its own bound only.
  QString w;
  if (!S.DateBeg.IsZero()) {
    AppendAndCond(w, Prefix + QStringLiteral("DateBeg>=") + SqlDateLiteral(S.DateBeg));
    AppendAndCond(w, Prefix + QStringLiteral("DateBeg<") + SqlDateLiteral(LastDayOfYear(S.DateBeg).AddDays(1)));
  }
  if (!S.DateEnd.IsZero()) AppendAndCond(w, Prefix + QStringLiteral("DateReg<") + SqlDateLiteral(S.DateEnd.AddDays(1)));
  // A NULL mark counts as not concluded. This condition is added in every case, so the result is
  // never empty and can follow WHERE directly.
  AppendAndCond(w, QStringLiteral("COALESCE(") + Prefix + QStringLiteral("Zakl,0)=0"));
  return w;
}

}  // namespace

TGridLimBO::TGridLimBO(QWidget* Parent) : TGridLimReport(Parent) {
  setObjectName(QStringLiteral("GridLimBO"));
  setWindowTitle(L("Исполнение бюджетных обязательств"));
  // The form prints with its own heading, not the grid's plain title.
  UseStandardPrint = false;
  // Places one line of the heading on TitlePP; labels that are filled later are kept in members,
  // the fixed ones need no name.
  const auto label = [this](const char* Name, const QString& Text, int X, int Y, int W, TAlignment Align, int H = 14) {
    auto* l = new TprLabel(TitlePP, Text);
    if (Name) l->setObjectName(QLatin1String(Name));
    l->setGeometry(X, Y, W, H);
    l->SetAlignment(Align);
    return l;
  };
  // The captions end 4 short of the code column: kCapX is 948-180-4 = 764, and 764+180 = 944.
  constexpr int kWidth = 1068, kCodes = 948, kCodesW = 97, kCapW = 180, kCapX = kCodes - kCapW - 4;
  const auto caption = [&](const QString& Text, int Y) { label(nullptr, Text, kCapX, Y, kCapW, taRightJustify); };
  const auto code = [&](const char* Name, const QString& Text, int Y, int H = 14) { return label(Name, Text, kCodes, Y, kCodesW, taCenter, H); };
  const auto left = [&](const QString& Text, int Y) { label(nullptr, Text, 21, Y, 178, taLeftJustify); };
  label(nullptr, L("Справка"), 0, 0, kWidth, taCenter);
  label(nullptr, L("об исполнении принятых на учет бюджетных обязательств"), 0, 15, kWidth, taCenter);
  code(nullptr, L("КОДЫ"), 45);
  caption(L("Форма по КФД"), 59);
  code(nullptr, QStringLiteral("0531707"), 59);
  // The text is a placeholder that BeforePrintGrid replaces with the real period.
  LDateProp = label("LDateProp", L("за MMMM YYYY г."), 21, 73, 806, taCenter);
  caption(L("Дата"), 73);
  LDate = code("LDate", QString(), 73);
  left(L("Наименование ОФК"), 87);
  LOfkName = label("LOfkName", QString(), 200, 87, 626, taLeftJustify);
  caption(L("по КОФК"), 87);
  LOfk = code("LOfk", QString(), 87);
  left(L("Получатель бюджетных средств"), 101);
  // Twice the usual height leaves room for a long name to take two lines; the code beside it gets
  // the same height, and the next row starts below both.
  LBPName = label("LBPName", QString(), 200, 101, 626, taLeftJustify, 28);
  caption(L("по Сводному реестру"), 101);
  LBP = code("LBP", QString(), 101, 28);
  left(L("Наименование бюджета"), 130);
  LOrderName = label("LOrderName", L("Федеральный бюджет"), 200, 130, 626, taLeftJustify);
  LOrderShifr = code("LOrderShifr", QString(), 130);
  left(L("Финансовый орган"), 144);
  label(nullptr, L("Министерство финансов Российской Федерации"), 200, 144, 626, taLeftJustify);
  code(nullptr, QString(), 144, 28);
  left(L("Периодичность: месячная"), 158);
  label(nullptr, L("Единица измерения: руб."), 21, 172, 300, taLeftJustify);
  caption(L("по ОКЕИ"), 172);
  code(nullptr, QStringLiteral("383"), 172);
  // The lowest row starts at 172 and is 14 high, so it ends at 186 and fits; a row added below
  // needs a larger height here.
  TitlePP->resize(kWidth, 190);
  // The bases made their parameters before this class existed.
  delete PrintParms;
  // A virtual call made in a base constructor reaches the base's version, so only here does
  // CreatePrintParms of this class run and set the page fitting. Loading comes after it, because
  // it has to work on the new object.
  PrintParms = CreatePrintParms();
  LoadPrintParms();
}

void TGridLimBO::BeforePrintGrid() {
  // The base prepares its part first; the captions are then set before the grid is printed.
  TGridLimReport::BeforePrintGrid();
  const TLimReportState& s = State();
  LDateProp->SetCaption(PeriodText(false, s.DateBeg, s.DateEnd));
  // The centres' table is the connection's own: made again after a reconnect.
  if (TAmbDatabase* db = FindAmbDatabase(qSelect->DatabaseName())) EnsureCouTable(db);
  TAmbQuery q;
  // The query runs on the grid's own connection, the one for which tmp_Cou was just ensured.
  q.SetDatabaseName(qSelect->DatabaseName());
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT cou.Id,cou.name,cou.Del,Firm.name FirmName, Ofk.Shifr Ofk, Ofk.Name OfkName, Bp.Shifr BP,Bp.Name BpName"),
                 QStringLiteral("FROM tmp_Cou cou"), QStringLiteral("LEFT OUTER JOIN Firm Firm ON cou.FirmCode=Firm.code"),
                 QStringLiteral("LEFT OUTER JOIN reference Ofk ON Ofk.Code=Firm.OFKCode"),
                 QStringLiteral("LEFT OUTER JOIN reference BP ON BP.Code=Firm.BPCode"),
                 QStringLiteral("WHERE cou.Id=") + SqlIntLiteral(OwnCouNo()),
                 QStringLiteral("AND ((COALESCE(cou.Del,0)=0)) AND COALESCE(cou.Del,0)<>2"), QStringLiteral("ORDER BY cou.Id")});
  // With no row for the centre, text returns empty strings. The captions are set all the same,
  // which clears what an earlier print left in them.
  const bool found = !q.Eof();
  const auto text = [&](const char* Field) { return found ? q.FieldByName(QLatin1String(Field))->AsString().trimmed() : QString(); };
  LOfk->SetCaption(text("Ofk"));
  LOfkName->SetCaption(text("OfkName"));
  LBP->SetCaption(text("BP"));
  LBPName->SetCaption(text("BpName"));
  q.Close();
}

TCustomGridPrintParms* TGridLimBO::CreatePrintParms() {
  // The base makes the object and this override only sets a flag on it. If the base returns
  // another kind of parameters, the cast gives null and the object passes through unchanged.
  TCustomGridPrintParms* parms = TGridLimReport::CreatePrintParms();
  // The form is one sheet wide, like its heading: its columns are fitted to the page rather
  // than cut onto a second sheet.
  if (auto* p = dynamic_cast<TGridPrintParms*>(parms)) p->ByPageWidth = true;
  return parms;
}

QStringList TGridLimBO::Figures() const {
  // BO_NeIspoln and the three OstBO figures are filled by no step; GroupingExpr computes them from
  // the other columns.
  return QStringLiteral("LBO_Year LBO_Year1 LBO_Year2 BO_Uchten BO_Uchten1 BO_Uchten2 BO_Ispoln BO_NeIspoln OstBO OstBO1 OstBO2 PlanBO")
      .split(QLatin1Char(' '));
}

QString TGridLimBO::PlanStepSql() const {
  // Codes are grouped by the same COALESCE expressions that are selected, so positions with a NULL
  // code and with an empty one fall into one row.
  return QStringLiteral("INSERT INTO ") + WorkTable() +
         QStringLiteral("(NN,CBC,COSGU,PlanBO) SELECT 3,COALESCE(Cbc,''),COALESCE(COSGU,''),SUM(BegCost) FROM ZakPlanHdr WHERE ") +
         PlanWhere(State(), QString()) + QStringLiteral(" GROUP BY COALESCE(Cbc,''),COALESCE(COSGU,'')");
}

void TGridLimBO::RunSteps(TAmbQuery& Query) {
  const TLimReportState& s = State();
  // A step adds nothing unless both its accounts are given: a planning year's account that the
  // settings do not yield is empty.
  const auto step = [&](const char* Column, int NN, TEntrySide Side, const QString& Deb, const QString& Cre) {
    // An empty account means no restriction on that side, so running the step anyway would sum
    // entries that do not belong to the figure.
    if (Deb.isEmpty() || Cre.isEmpty()) return;
    AddEntrySums(Query, {.NN = NN, .Side = Side, .Column = QLatin1String(Column), .Deb = Deb, .Cre = Cre, .From = s.DateBeg,
                         .To = s.DateEnd});
  };
  const TEntrySide D = TEntrySide::Debit, C = TEntrySide::Credit;
  // Acc501_03 plays two parts: it is the credit account of the limits and the debit account of the
  // obligations registered against them.
  const QString a501_05 = Acc("Acc501_05"), a501_12 = Acc("Acc_501_12"), a501_03 = Acc("Acc501_03");
  step("LBO_Year", 1, D, a501_05, a501_03);
  step("LBO_Year", 1, D, a501_12, a501_03);
  // Year number 2 feeds the columns ending in 1 and year number 3 those ending in 2. Both accounts
  // of a step have to be moved to the same year.
  step("LBO_Year1", 1, D, PlanYearAccount(a501_05, 2), PlanYearAccount(a501_03, 2));
  step("LBO_Year1", 1, D, PlanYearAccount(a501_12, 2), PlanYearAccount(a501_03, 2));
  step("LBO_Year2", 1, D, PlanYearAccount(a501_05, 3), PlanYearAccount(a501_03, 3));
  step("LBO_Year2", 1, D, PlanYearAccount(a501_12, 3), PlanYearAccount(a501_03, 3));
  // Without these steps the obligation columns stay empty, and the remainders equal the limits,
  // because R reads a missing sum as 0.
  if (s.IsKazn) {
    const QString a502_01 = Acc("Acc502_01");
    step("BO_Uchten", 2, C, a501_03, a502_01);
    step("BO_Uchten", 2, C, Acc("Acc502_17"), a502_01);
    step("BO_Uchten1", 2, C, PlanYearAccount(a501_03, 2), PlanYearAccount(a502_01, 2));
    step("BO_Uchten2", 2, C, PlanYearAccount(a501_03, 3), PlanYearAccount(a502_01, 3));
    step("BO_Ispoln", 2, C, a502_01, Acc("Acc502_12"));
  }
  // Planned purchases do not depend on IsKazn, so this step stands outside the condition.
  RunReportStep(Query, PlanStepSql());
}

QString TGridLimBO::GroupingExpr(const QString& Figure) const {
  const QString f = Figure.toLower();
  // With LBO_Year 1000, BO_Uchten 400 and BO_Ispoln 150, bo_neispoln is 250 and ostbo is 600. The
  // planning years follow the same rule as ostbo, each with its own pair of columns.
  if (f == QLatin1String("bo_neispoln")) return R(QStringLiteral("BO_Uchten")) + QLatin1Char('-') + R(QStringLiteral("BO_Ispoln"));
  if (f == QLatin1String("ostbo")) return R(QStringLiteral("LBO_Year")) + QLatin1Char('-') + R(QStringLiteral("BO_Uchten"));
  if (f == QLatin1String("ostbo1")) return R(QStringLiteral("LBO_Year1")) + QLatin1Char('-') + R(QStringLiteral("BO_Uchten1"));
  if (f == QLatin1String("ostbo2")) return R(QStringLiteral("LBO_Year2")) + QLatin1Char('-') + R(QStringLiteral("BO_Uchten2"));
  return QStringLiteral("SUM(") + Figure + QLatin1Char(')');
}

QString TGridLimBO::SelectList() const {
  // PlanOst is computed from the finished figures and so is not among Figures: OstBO 600 less
  // PlanBO 100 gives 500. PlanBO is NULL for codes without a plan, which is why both operands go
  // through COALESCE.
  return QStringLiteral("LBO_Year,LBO_Year1,LBO_Year2,BO_Uchten,BO_Uchten1,BO_Uchten2,BO_Ispoln,BO_NeIspoln,OstBO,OstBO1,OstBO2,"
                        "PlanBO, (COALESCE(OstBO,0)-COALESCE(PlanBO,0))::numeric(19,4) PlanOst");
}

QStringList TGridLimBO::FigureColumnLines() const {
  // The column numbers quoted in the captions count these lines from 2, the codes being column 1:
  // BO_Uchten is 5 and BO_Ispoln is 8, hence гр.5-гр.8. Moving a line means correcting these
  // references.
  QStringList l{L("текущий финансовый год;Lbo_Year;16"),
                L("первый год;LBO_Year1;8"),
                L("второй год;LBO_Year2;8"),
                L("текущий финансовый год;BO_Uchten;16"),
                L("первый год;BO_Uchten1;8"),
                L("второй год;BO_Uchten2;8"),
                L("Исполненные бюджетные обязательства текущего финансового года;BO_Ispoln;16"),
                L("Неисполненные бюджетные обязательства текущего финансового года(гр.5-гр.8);BO_NeIspoln;16"),
                L("текущий финансовый год (гр.2-гр.5);OstBO;16"),
                L("первый год (гр.3-гр.6);OstBO1;8"),
                L("второй год (гр.4-гр.7);OstBO2;8")};
  // PlanBO and PlanOst are selected for every centre, but only the head centre gets columns for
  // them.
  if (OwnCouNo() == kHeadBodyCou) l << L("Ожидаемые БО;PlanBO;16") << L("Ожидаемый остаток;PlanOst;16");
  return l;
}

QString TGridLimBO::HeaderGroupOf(const QString& Field) const {
  (void)Field;
  return {};
}

void TGridLimBO::RebuildColumns() {
  TGridPrint::RebuildColumns();
  THeaderSections& top = Grid->HeaderSections();
  // The sections of the previous layout go first, otherwise every rebuild would add a second
  // header to the old one.
  top.Clear();
  // Each group is made once and found by its columns' fields, whatever the columns' order.
  QHash<QString, THeaderSection*> made;
  const auto group = [&](const QString& Key, const QString& Caption) -> THeaderSection* {
    THeaderSection*& g = made[Key];
    if (!g) g = AddHeaderSection(top, Caption);
    return g;
  };
  // Adds the middle level for the planning years inside the group of its figure, making that group
  // if none of its columns has come up yet.
  const auto sub = [&](const QString& Key, const QString& ParentKey, const QString& ParentCaption) -> THeaderSection* {
    THeaderSection*& g = made[Key];
    if (!g) g = AddHeaderSection(group(ParentKey, ParentCaption)->Sections, L("плановый период"));
    return g;
  };
  const QString lbo = L("Лимиты бюджетных обязательств (бюджетные ассигнования)");
  const QString bo = L("Принятые на учет бюджетные обязательства");
  const QString ost = L("Свободный остаток лимитов бюджетных обязательств");
  TDBGridColumns& columns = Grid->Columns();
  for (int i = 0; i < columns.Count(); ++i) {
    TColumn* c = columns[i];
    // Field names are compared in lower case because the column lines spell them differently, as
    // in Lbo_Year and LBO_Year1.
    const QString f = c->FieldName().toLower();
    THeaderSection* parent = nullptr;
    if (f == QLatin1String("ppp") || f == QLatin1String("fkr") || f == QLatin1String("kcsr") || f == QLatin1String("kvr")) parent = group(QStringLiteral("code"), L("Код"));
    else if (f == QLatin1String("lbo_year")) parent = group(QStringLiteral("lbo"), lbo);
    else if (f == QLatin1String("lbo_year1") || f == QLatin1String("lbo_year2")) parent = sub(QStringLiteral("lbo_plan"), QStringLiteral("lbo"), lbo);
    else if (f == QLatin1String("bo_uchten")) parent = group(QStringLiteral("bo"), bo);
    else if (f == QLatin1String("bo_uchten1") || f == QLatin1String("bo_uchten2")) parent = sub(QStringLiteral("bo_plan"), QStringLiteral("bo"), bo);
    else if (f == QLatin1String("ostbo")) parent = group(QStringLiteral("ost"), ost);
    else if (f == QLatin1String("ostbo1") || f == QLatin1String("ostbo2")) parent = sub(QStringLiteral("ost_plan"), QStringLiteral("ost"), ost);
    // A column without a group, such as BO_Ispoln, gets its section straight at the top level.
    THeaderSection* leaf = AddHeaderSection(parent ? parent->Sections : top, c->Caption());
    // Ties the lowest section to its column by position, so the header has to be rebuilt whenever
    // the columns change order.
    leaf->ColumnIndex = i;
  }
  // Three lines are needed for the deepest branch: the limits group, плановый период, первый год.
  Grid->HeaderLines = 3;
  Grid->HeaderChanged();
}

QStringList TGridLimBO::LegendTexts() {
  QStringList l{L("Счет берется из настройки КБК"),
                L("Бюджетные ассигнования = ДТ ") + Acc("Acc503_05") + L(" и ") + Acc("Acc_503_12") + L(" КТ ") + Acc("Acc503_03"),
                L("Лимиты бюджетных обязательств = ДТ ") + Acc("Acc501_05") + L(" и ") + Acc("Acc_501_12") + L(" КТ ") + Acc("Acc501_03")};
  // Without IsKazn these figures are not gathered, so the legend leaves them out.
  if (State().IsKazn)
    l << L("Учтено= ДТ ") + Acc("Acc501_03") + L(" КТ ") + Acc("Acc502_01") << L("Исполнено = ДТ ") + Acc("Acc502_01") + L(" КТ ") + Acc("Acc502_12");
  return l;
}

bool TGridLimBO::DrillColumn(const QString& Field, TDrillColumn& Column) {
  const QString f = Field.toLower();
  const TEntrySide D = TEntrySide::Debit;
  const auto list = [&](const QString& Deb, const QString& Cre) { return TDrillList{D, Deb, Cre, {}, DrillDebCre(Deb, Cre)}; };
  if (f == QLatin1String("lbo_year")) {
    Column.Label = L("ЛБО за год");
    // Upper and lower list match the two LBO_Year steps, one debit account each. The planning-year
    // columns have no lists and fall through to false.
    Column.Upper = list(Acc("Acc_501_12"), Acc("Acc501_03"));
    Column.Lower = list(Acc("Acc501_05"), Acc("Acc501_03"));
    return true;
  }
  // The limits are handled above this check because their steps run in either case; the
  // obligations below exist only with IsKazn.
  if (!State().IsKazn) return false;
  if (f == QLatin1String("bo_uchten")) {
    Column.Label = L("Учтено");
    Column.Upper = list(Acc("Acc502_17"), Acc("Acc502_01"));
    Column.Lower = list(Acc("Acc501_03"), Acc("Acc502_01"));
    return true;
  }
  if (f == QLatin1String("bo_ispoln")) {
    Column.Label = L("Исполнено");
    // A single step feeds this figure, so the upper list is left alone.
    Column.Lower = list(Acc("Acc502_01"), Acc("Acc502_12"));
    return true;
  }
  return false;
}

QString TGridLimBO::PlanCondition(const QString& Cbc, const QString& Cosgu) const {
  // Sharing PlanWhere with PlanStepSql keeps the tests on dates and conclusion the same for the
  // total and for its list; only the alias differs.
  QString w = PlanWhere(State(), QStringLiteral("Hdr."));
  AppendAndCond(w, QStringLiteral("Hdr.Cbc=") + SqlStrLiteral(Cbc));
  AppendAndCond(w, QStringLiteral("Hdr.Cosgu=") + SqlStrLiteral(Cosgu));
  return w;
}

bool TGridLimBO::DrillDocuments(const QString& Field) {
  // Figures other than PlanBO are left to the caller by returning false.
  if (Field.compare(QLatin1String("PlanBO"), Qt::CaseInsensitive) != 0) return false;
  TDataSet* ds = GetDataSet();
  // The codes come from the dataset's current row, so the row in question has to be current when
  // this is called.
  const QString cond = PlanCondition(ds->FieldByName(QStringLiteral("CBC"))->AsString().trimmed(),
                                     ds->FieldByName(QStringLiteral("COSGU"))->AsString().trimmed());
  // True is returned even with no hook set: the figure is recognised, and nothing is shown.
  if (ShowPlanPositionsHook) ShowPlanPositionsHook(this, cond);
  return true;
}

void TGridLimBO::AfterReopen() {
  TGridPrint::AfterReopen();
  const TLimReportState& s = State();
  setWindowTitle(L("Справка об исполнении принятых на учет бюджетных обязательств") + QLatin1Char('\n') +
                 PeriodText(false, s.DateBeg, s.DateEnd));
}
