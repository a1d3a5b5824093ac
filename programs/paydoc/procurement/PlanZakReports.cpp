/*
 * Builds three plan-schedule workbooks from the rows shown in the plan list. A TMenu_ item creates
 * the report, gives it the list and loads the template; BuildReport then calls Prepare, which
 * copies the list's keys in order into a temporary table, sets the date and year texts and calls
 * the report's own AddSources. The queries there join that table, so the workbook follows the
 * list's filter and order. The table lives for one build and is dropped afterwards.
 * PlanZakDemoTemplate writes sample templates whose marks must match the aliases, fields and
 * parameters set here.
 */
#include "PlanZakReports.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "AmbUtils.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "DataSetWalk.h"
#include "DateTexts.h"
#include "FltNumeric.h"
#include "GridZakPlanHdr.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "ReportConfig.h"
#include "SqlUtils.h"
#include "XLObject.h"
#include "XLReport.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <xlsxwriter.h>

namespace {

// One name for all reports. A temporary table is seen only by the session that made it, so the
// sources must run on the same connection as Prepare.
const QString kInc = QStringLiteral("tmp_PlanInc");

// The inner join leaves out a listed key whose plan item no longer exists.
const QString kItems = QStringLiteral("FROM tmp_PlanInc Inc JOIN ZakPlanHdr Hdr ON Hdr.Id=Inc.Id");
// An outer join, so an item without a procurement type still gets its row.
const QString kTypes = QStringLiteral("LEFT OUTER JOIN ZakType Typ ON Typ.Id=Hdr.TypeCode");
QString Units() { return SqlLeftJoinReference(QStringLiteral("Ei"), QStringLiteral("Hdr.EDIzm")); }

// Amounts go out in thousands: 1234567 becomes 1234.567. The text ends with a comma, so another
// column must follow it in the select list.
const QString kYearSums = QStringLiteral(
    "Hdr.YearSum/1000.0 YearSum,Hdr.Year1Sum/1000.0 Year1Sum,Hdr.Year2Sum/1000.0 Year2Sum,Hdr.Year9Sum/1000.0 Year9Sum,");
// Each year stays null when empty, but counts as 0 in the sum; otherwise one empty year would make
// YearAllQuant null.
const QString kQuants = QStringLiteral(
    "Hdr.Quantity,Hdr.Year1Quant,Hdr.Year2Quant,Hdr.Year9Quant,"
    "COALESCE(Hdr.Quantity,0)+COALESCE(Hdr.Year1Quant,0)+COALESCE(Hdr.Year2Quant,0)+COALESCE(Hdr.Year9Quant,0) YearAllQuant,");
// The order of these four columns matters, as the callers of Totals read them by position.
const QString kSumOfYears = QStringLiteral(
    "ROUND(SUM(Hdr.YearSum/1000.0),4) YearSum,ROUND(SUM(Hdr.Year1Sum/1000.0),4) Year1Sum,"
    "ROUND(SUM(Hdr.Year2Sum/1000.0),4) Year2Sum,ROUND(SUM(Hdr.Year9Sum/1000.0),4) Year9Sum");
// COALESCE stands around each year's sum, so a year with no amounts at all adds 0 instead of
// turning the total into null.
const QString kYearAll = QStringLiteral(
    "COALESCE(SUM(Hdr.YearSum)/1000.0,0)+COALESCE(SUM(Hdr.Year1Sum)/1000.0,0)+COALESCE(SUM(Hdr.Year2Sum)/1000.0,0)"
    "+COALESCE(SUM(Hdr.Year9Sum)/1000.0,0)");

void Exec(TAmbQuery& Q, const QStringList& Sql) {
  Q.Close();
  Q.SQL().Assign(Sql);
  Q.ExecSQL();
  Q.Close();
}

}  // namespace

QString PlanZakReportName(TPlanZakKind Kind) {
  switch (Kind) {
    case TPlanZakKind::PlanGraphRazm: return QStringLiteral("План-график размещения заказов");
    case TPlanZakKind::PlanGraph: return QStringLiteral("План-график закупок");
    case TPlanZakKind::FormPlan: return QStringLiteral("Форма плана закупок");
  }
  return QString();
}

// A zero date gives blanks to be filled in by hand. The day is written without a leading zero and
// the year with at least four digits.
QString PlanZakDateUtvText(TDateTime Date) {
  if (Date.IsZero()) return QStringLiteral("«____» ________ 20___ года");
  int y = 0, m = 0, d = 0;
  Date.DecodeDate(y, m, d);
  return QStringLiteral("«%1» %2 %3 года").arg(d).arg(MonthNameGenitive(m)).arg(y, 4, 10, QLatin1Char('0'));
}

// With an empty region, 2024 and a planning period the text is "на 2024 год и на плановый период
// 2025 и 2026 годов". The region is joined on outside arg(), so a percent sign in it is not taken
// for a placeholder.
QString PlanZakYearText(const QString& Region, int Year, bool PlanningPeriod) {
  QString text = Region.trimmed().isEmpty() ? QStringLiteral("на %1").arg(Year) : Region.trimmed() + QStringLiteral(" на %1").arg(Year);
  if (PlanningPeriod) return text + QStringLiteral(" год и на плановый период %1 и %2 годов").arg(Year + 1).arg(Year + 2);
  return text + QStringLiteral(" год");
}

// Without a settings store the region is empty, and the year text simply starts with "на".
QString PlanZakRegion() {
  TAmbSqlIniFile* store = SettingsStore();
  return store ? store->ReadString(QStringLiteral("boot"), QStringLiteral("ZakPlanRegion"), QString()).trimmed() : QString();
}

// Zero gives an empty text, so the cell stays blank; 1234.5 gives "1234,50000".
QString PlanZakMoneyText(Currency Value) {
  if (Value.IsZero()) return QString();
  // Money keeps four decimals; the fifth of the form is always 0.
  return Value.ToString(4, QLatin1Char(',')) + QLatin1Char('0');
}

// ---- TReport_ ----

TReport_::TReport_(QObject* Owner) : TXLObjectSimple(Owner) {
  if (TVirtualArm* arm = CurrentVirtualArm()) Arm = arm->GetArmLabel();
}

// The queries go first, as they read the table being dropped. Errors are swallowed because an
// exception leaving a destructor would end the program.
TReport_::~TReport_() {
  FSources.clear();
  try {
    DropItems();
  } catch (...) {
  }
}

void TReport_::AddTextParam(const QString& Name, const QString& Text) { Report()->SetParam(Name, Variant(Text)); }

void TReport_::AddMoneyParam(const QString& Name, Currency Value) { AddTextParam(Name, PlanZakMoneyText(Value)); }

// Walks the rows the user sees and then puts the list back in its place. Rows whose Id is null or
// 0 are skipped and take no number; without a list or an open data set the result is empty.
QList<int> TReport_::ListedKeys() const {
  QList<int> keys;
  TDataSet* ds = PlanList ? PlanList->GetDataSet() : nullptr;
  if (!ds || !ds->Active() || ds->IsEmpty()) return keys;
  WalkKeepingPlace(ds, [&] {
    TField* id = ds->FindField(QStringLiteral("Id"));
    for (ds->First(); id && !ds->Eof(); ds->Next())
      if (!id->IsNull() && id->AsInteger() != 0) keys << id->AsInteger();
  });
  return keys;
}

// Runs the query at once. The report holds only a raw pointer while FSources owns the query;
// moving the unique_ptr does not move the query itself, so the pointer stays good until FSources
// is cleared. Alias also names the template range the rows fill.
TAmbQuery* TReport_::AddSource(const QString& Alias, const QStringList& Sql) {
  auto q = std::make_unique<TAmbQuery>();
  q->SetDatabaseName(CurrentDatabaseName());
  q->SQL().Assign(Sql);
  RunQuery(q.get(), true);
  TXLDataSource s;
  s.DataSet = q.get();
  s.Alias = Alias;
  s.RangeName = Alias;
  Report()->DataSources.push_back(s);
  FSources.emplace_back(Alias, std::move(q));
  return FSources.back().second.get();
}

TAmbQuery* TReport_::Source(const QString& Alias) const {
  for (const auto& [name, q] : FSources)
    if (name.compare(Alias, Qt::CaseInsensitive) == 0) return q.get();
  return nullptr;
}

// Returns one value per selected column, in select order, so callers can index it by position. An
// aggregate over no rows still gives one row of nulls, and these come back as zero.
std::vector<Currency> TReport_::Totals(const QStringList& Sql) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign(Sql);
  RunQuery(&q, true);
  std::vector<Currency> out;
  for (int i = 0; i < q.FieldCount(); ++i) out.push_back(q.Eof() || q.Fields(i)->IsNull() ? Currency() : q.Fields(i)->AsCurrency());
  q.Close();
  return out;
}

void TReport_::DropItems() {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  DropTableQuiet(&q, kInc);
}

void TReport_::Prepare() {
  // The report's list of sources is emptied before FSources frees the queries it points to.
  Report()->DataSources.clear();
  Report()->ClearParams();
  FSources.clear();
  const QList<int> keys = ListedKeys();
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // A table left from an earlier run in this session would make the CREATE fail.
  DropTableQuiet(&q, kInc);
  Exec(q, {QStringLiteral("CREATE TEMP TABLE tmp_PlanInc (Inc INT NOT NULL, Id INT NULL)")});
  Exec(q, {QStringLiteral("CREATE INDEX ON tmp_PlanInc (Id)")});
  // Positions in the list, not an identity: the numbers follow the list's order exactly.
  QStringList parts;
  for (int k : keys) parts << QString::number(k);
  q.Close();
  q.SetParamCheck(true);
  q.SQL().Assign({QStringLiteral("INSERT INTO tmp_PlanInc (Inc, Id)"),
                  QStringLiteral("SELECT k.Inc, k.Id FROM unnest(CAST(:keys AS INTEGER[])) WITH ORDINALITY AS k(Id, Inc)")});
  // The keys travel as one array text. A list showing 15, 8, 23 sends "{15,8,23}" and stores the
  // pairs (1,15), (2,8), (3,23) as Inc and Id. An empty list sends "{}" and leaves the table
  // empty, so the queries still run.
  q.SetParamValue(QStringLiteral("keys"), Variant(QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}')));
  q.ExecSQL();
  q.Close();

  TDateTime utv;
  // The current year is the default; it gives way to the year of the start-date filter's lower
  // bound when that bound is on and not zero. Likewise the approval date stays zero, and prints as
  // blanks, when there is no list or its filter is not a TFltNumeric.
  int year = TDateTime::Today().Year();
  if (PlanList) {
    if (auto* f = dynamic_cast<TFltNumeric*>(PlanList->FltDateUtv)) utv = TDateTime(f->Value());
    if (auto* f = dynamic_cast<TFltNumeric*>(PlanList->FltDateBeg); f && f->MinOn() && f->MinValue() != 0)
      year = TDateTime(f->MinValue()).Year();
  }
  AddTextParam(QStringLiteral("DateUtv"), PlanZakDateUtvText(utv));
  AddTextParam(QStringLiteral("Year"), PlanZakYearText(PlanZakRegion(), year, PlanningPeriod()));
  // Comes last: the queries need the filled table, and parameters added there would be lost if
  // ClearParams ran after them.
  AddSources();
}

void TReport_::BuildReport(bool Show, const QString& FileName, bool Print, bool Dialog) {
  Prepare();
  // Drops the table on every way out, also when the build throws. A second exception during
  // unwinding would end the program, so errors of the drop are held back here.
  struct TDrop {
    TReport_* R;
    ~TDrop() {
      try {
        R->DropItems();
      } catch (...) {
      }
    }
  } drop{this};
  TXLObjectSimple::BuildReport(Show, FileName, Print, Dialog);
}

// ---- the three reports ----

TPlanGraphRazmZakReport::TPlanGraphRazmZakReport(QObject* Owner) : TReport_(Owner) {
  SetReportName(PlanZakReportName(TPlanZakKind::PlanGraphRazm));
}

void TPlanGraphRazmZakReport::AddSources() {
  // Amounts are taken as stored here, not in thousands as in the other two reports. NULLIF turns
  // quarter 0 into null.
  TAmbQuery* q = AddSource(QStringLiteral("Query"),
                           {QStringLiteral("SELECT"), QStringLiteral("Hdr.ID,Hdr.NumReg,Hdr.DateReg,Hdr.DateBeg,Hdr.DateEnd,Hdr.DateExec,NULLIF(Hdr.Q,0) Q,"),
                            QStringLiteral("Hdr.TypeCode,Typ.name TypName,Hdr.SrcFin,"), QStringLiteral("Hdr.COSGU,Hdr.Cbc,"),
                            QStringLiteral("Hdr.Comm,Hdr.BegCost,Hdr.YearSum,Hdr.OKPD,"), QStringLiteral("Hdr.OKVED,Hdr.MinComm,"),
                            QStringLiteral("Hdr.EDIzm,Ei.Shifr EiShifr,"), QStringLiteral("Hdr.Quantity,Hdr.FinComm,Hdr.DateIzm,Hdr.IzmComm,"),
                            QStringLiteral("Hdr.ForGuard,Hdr.DateRazm,Hdr.Zakl"), kItems, kTypes, Units(), QStringLiteral("ORDER BY Inc.Inc")});
  // The quarter 0 of "###0;; " is no quarter: the cell stays empty.
  if (TField* f = q->FindField(QStringLiteral("Quantity"))) f->SetDisplayFormat(QStringLiteral("###0.###;; "));
  if (TField* f = q->FindField(QStringLiteral("DateRazm"))) f->SetDisplayFormat(QStringLiteral("mm.yyyy"));
  // Applies to the source added last, so no other AddSource may come between it and this line.
  Report()->DataSources.back().DisplayTexts = true;
}

TPlanGraphZakReport::TPlanGraphZakReport(QObject* Owner) : TReport_(Owner) {
  SetReportName(PlanZakReportName(TPlanZakKind::PlanGraph));
}

void TPlanGraphZakReport::AddSources() {
  // The test for type code 6 appears here for the row's yes or no and again below for the
  // BegCostIsMalPred total; change both together, or the rows and the total will disagree.
  AddSource(QStringLiteral("Query"),
            {QStringLiteral("SELECT Inc.Inc,Hdr.Code,Hdr.Comm,Hdr.MinComm,Hdr.BegCost/1000.0 BegCost,Hdr.AvansProc,"), kYearSums,
             QStringLiteral("Ei.Shifr EiShifr,Ei.Name EiName,"), kQuants,
             QStringLiteral("Hdr.PerPostav,Hdr.ClaimSum,Hdr.KontrSum,Hdr.DateBeg,Hdr.DateExec,Typ.name TypName,"),
             QStringLiteral("CASE COALESCE(Hdr.IsPlus,0) WHEN 0 THEN 'нет' ELSE 'да' END IsPlus,"),
             QStringLiteral("CASE WHEN COALESCE(Hdr.TypeCode,0) IN (6) THEN 'да' ELSE 'нет' END IsMalPred,"),
             QStringLiteral("Hdr.PrimNac,Hdr.DopTreb,Hdr.SvedOProv,Hdr.InfoOBank,Hdr.IzmComm,Hdr.NaimUpoln,Hdr.NaimOrg"), kItems, kTypes,
             Units(), QStringLiteral("ORDER BY Inc.Inc")});
  // One row per Cbc over the listed items; those with a null Cbc fall into one group of their own.
  AddSource(QStringLiteral("QCbc"), {QStringLiteral("SELECT Hdr.Cbc,"),
                                     QStringLiteral("SUM(Hdr.YearSum/1000.0) YearSum,SUM(Hdr.Year1Sum/1000.0) Year1Sum,"
                                                    "SUM(Hdr.Year2Sum/1000.0) Year2Sum,SUM(Hdr.Year9Sum/1000.0) Year9Sum"),
                                     kItems, QStringLiteral("GROUP BY Hdr.Cbc"), QStringLiteral("ORDER BY Hdr.Cbc")});
  // BegCost is put before the four year sums, so it is at index 0 and the years are at 1 to 4.
  const std::vector<Currency> all = Totals({QStringLiteral("SELECT ROUND(SUM(Hdr.BegCost/1000.0),4) BegCost,") + kSumOfYears, kItems});
  // The condition on Typ undoes the outer join for this sum: an item without a type is not
  // counted.
  const std::vector<Currency> kotir =
      Totals({QStringLiteral("SELECT ROUND(SUM(Hdr.BegCost/1000.0),4) BegCost"), kItems, kTypes, QStringLiteral("WHERE Typ.ByKotir=1")});
  const std::vector<Currency> small = Totals(
      {QStringLiteral("SELECT ROUND(SUM(Hdr.BegCost/1000.0),4) BegCost"), kItems, QStringLiteral("WHERE COALESCE(Hdr.TypeCode,0) IN (6)")});
  AddMoneyParam(QStringLiteral("YearSum"), all.at(1));
  AddMoneyParam(QStringLiteral("Year1Sum"), all.at(2));
  AddMoneyParam(QStringLiteral("Year2Sum"), all.at(3));
  AddMoneyParam(QStringLiteral("Year9Sum"), all.at(4));
  AddMoneyParam(QStringLiteral("BegCost"), all.at(0));
  AddMoneyParam(QStringLiteral("BegCostByKotir"), kotir.at(0));
  AddMoneyParam(QStringLiteral("BegCostIsMalPred"), small.at(0));
}

TFormPlanZakReport::TFormPlanZakReport(QObject* Owner) : TReport_(Owner) {
  SetReportName(PlanZakReportName(TPlanZakKind::FormPlan));
}

// The per-row total treats a missing year as 0, so a row with only YearSum 500000 still shows 500
// in YearAllSum. kYearAll does the same for the group rows and the grand total.
void TFormPlanZakReport::AddSources() {
  AddSource(QStringLiteral("Query"),
            {QStringLiteral("SELECT Inc.Inc,Hdr.Code,Hdr.NaimMeropr,Hdr.OzhRes,Hdr.Comm,Hdr.MinComm,"), kYearSums,
             QStringLiteral("COALESCE(Hdr.YearSum,0)/1000.0+COALESCE(Hdr.Year1Sum,0)/1000.0+COALESCE(Hdr.Year2Sum,0)/1000.0"
                            "+COALESCE(Hdr.Year9Sum,0)/1000.0 YearAllSum,"),
             QStringLiteral("Ei.Shifr EiShifr,Ei.Name EiName,"), kQuants, QStringLiteral("Hdr.PerZakup,Hdr.DopInfo,"),
             QStringLiteral("CASE COALESCE(Hdr.IsObsuzh,0) WHEN 0 THEN 'нет' ELSE 'да' END IsObsuzh,"), QStringLiteral("Hdr.IzmComm"), kItems,
             Units(), QStringLiteral("ORDER BY Inc.Inc")});
  AddSource(QStringLiteral("QCbc"),
            {QStringLiteral("SELECT Hdr.Cbc,"),
             QStringLiteral("SUM(Hdr.YearSum/1000.0) YearSum,SUM(Hdr.Year1Sum/1000.0) Year1Sum,"
                            "SUM(Hdr.Year2Sum/1000.0) Year2Sum,SUM(Hdr.Year9Sum/1000.0) Year9Sum,") +
                 kYearAll + QStringLiteral(" YearAllSum"),
             kItems, QStringLiteral("GROUP BY Hdr.Cbc"), QStringLiteral("ORDER BY Hdr.Cbc")});
  // There is no BegCost here, so the years start at index 0 and the total over all years is at 4.
  const std::vector<Currency> all =
      Totals({QStringLiteral("SELECT ") + kSumOfYears + QStringLiteral(",ROUND(") + kYearAll + QStringLiteral(",4) YearAllSum"), kItems});
  AddMoneyParam(QStringLiteral("YearSum"), all.at(0));
  AddMoneyParam(QStringLiteral("Year1Sum"), all.at(1));
  AddMoneyParam(QStringLiteral("Year2Sum"), all.at(2));
  AddMoneyParam(QStringLiteral("Year9Sum"), all.at(3));
  AddMoneyParam(QStringLiteral("YearAllSum"), all.at(4));
}

std::unique_ptr<TReport_> CreatePlanZakReport(TPlanZakKind Kind) {
  switch (Kind) {
    case TPlanZakKind::PlanGraphRazm: return std::make_unique<TPlanGraphRazmZakReport>();
    case TPlanZakKind::PlanGraph: return std::make_unique<TPlanGraphZakReport>();
    case TPlanZakKind::FormPlan: return std::make_unique<TFormPlanZakReport>();
  }
  return nullptr;
}

// ---- TMenu_ ----

TMenu_::TMenu_(TGridZakPlanHdr* List, TPlanZakKind AKind) : QObject(List), PlanList(List), Kind(AKind) {}

// Returns nullptr when the report tables are missing, so callers must check the result. EAbort
// ends the command silently, while other exceptions pass on.
QAction* TMenu_::CreateMenuItem() {
  if (!XLReportTablesExist()) return nullptr;
  Item = RepCfgList().CreateMenuItem(
      PlanList ? static_cast<QObject*>(PlanList) : this, PlanZakReportName(Kind),
      [this](QObject* Sender) {
        auto* i = dynamic_cast<TRepMenuItem*>(Sender);
        if (!i) return;
        try {
          MenuClick(i->Kind);
        } catch (const EAbort&) {
        }
      },
      {1, 2, 6, 7});
  Item->setObjectName(QStringLiteral("nPlanZak%1").arg(int(Kind)));
  return Item;
}

// LoadTemplate runs first because its answer goes to RunXLSetupKind, which may deal with the
// command by itself. Only kinds 1 and 2 go on to build, and they need a template: 2 builds
// straight away without a dialog, 1 goes through Execute.
void TMenu_::MenuClick(int PrintKind) {
  std::unique_ptr<TReport_> rep = CreatePlanZakReport(Kind);
  // Must be set before the build: Prepare takes the keys and the filter dates from this list.
  rep->PlanList = PlanList;
  const bool has = rep->LoadTemplate();
  if (RunXLSetupKind(*rep, PrintKind, has)) return;
  if (PrintKind != 1 && PrintKind != 2) return;
  if (!has) {
    ShowMessage(QStringLiteral("Нет шаблона"));
    return;
  }
  if (PrintKind == 2) rep->BuildReport(true, QString(), false, false);
  else rep->Execute(true, rep->DialogPrint);
}

// ---- the demo templates ----

QByteArray PlanZakDemoTemplate(TPlanZakKind Kind) {
  struct TColumns {
    const char* Head;
    const char* Mark;
  };
  std::vector<TColumns> query;
  std::vector<TColumns> cbc;
  std::vector<std::pair<const char*, const char*>> totals;
  // A mark is a source alias with a field, or "@" with a parameter name. Renaming a column or
  // parameter in AddSources means changing it here too.
  switch (Kind) {
    case TPlanZakKind::PlanGraphRazm:
      query = {{"№ заказа", "{Query.NumReg}"}, {"Дата", "{Query.DateReg}"}, {"Способ", "{Query.TypName}"},
               {"КБК", "{Query.Cbc}"},      {"ОКПД", "{Query.OKPD}"},     {"Предмет", "{Query.Comm}"},
               {"Цена", "{Query.BegCost}"},  {"Кол-во", "{Query.Quantity}"}, {"Квартал", "{Query.Q}"},
               {"Размещение", "{Query.DateRazm}"}};
      break;
    case TPlanZakKind::PlanGraph:
      query = {{"№", "{Query.Inc}"},           {"Код", "{Query.Code}"},           {"Объект", "{Query.Comm}"},
               {"Цена, тыс.", "{Query.BegCost}"}, {"Тек.год", "{Query.YearSum}"},   {"1 год", "{Query.Year1Sum}"},
               {"2 год", "{Query.Year2Sum}"},   {"Посл.", "{Query.Year9Sum}"},     {"Кол-во", "{Query.YearAllQuant}"},
               {"Способ", "{Query.TypName}"},   {"Преимущества", "{Query.IsPlus}"}, {"СМП", "{Query.IsMalPred}"}};
      cbc = {{"КБК", "{QCbc.Cbc}"}, {"Тек.год", "{QCbc.YearSum}"}, {"1 год", "{QCbc.Year1Sum}"}, {"2 год", "{QCbc.Year2Sum}"},
             {"Посл.", "{QCbc.Year9Sum}"}};
      totals = {{"Всего", "{@BegCost}"},
                {"Платежи", "{@YearSum}|{@Year1Sum}|{@Year2Sum}|{@Year9Sum}"},
                {"Запросы котировок", "{@BegCostByKotir}"},
                {"Субъекты малого предпринимательства", "{@BegCostIsMalPred}"}};
      break;
    case TPlanZakKind::FormPlan:
      query = {{"№", "{Query.Inc}"},          {"Код", "{Query.Code}"},        {"Мероприятие", "{Query.NaimMeropr}"},
               {"Объект", "{Query.Comm}"},    {"Тек.год", "{Query.YearSum}"}, {"1 год", "{Query.Year1Sum}"},
               {"2 год", "{Query.Year2Sum}"}, {"Посл.", "{Query.Year9Sum}"},  {"Всего", "{Query.YearAllSum}"},
               {"Обсуждение", "{Query.IsObsuzh}"}};
      cbc = {{"КБК", "{QCbc.Cbc}"}, {"Тек.год", "{QCbc.YearSum}"}, {"Всего", "{QCbc.YearAllSum}"}};
      totals = {{"Всего", "{@YearSum}|{@Year1Sum}|{@Year2Sum}|{@Year9Sum}|{@YearAllSum}"}};
      break;
  }
  // The directory and its file are removed when this object goes out of scope, so the bytes are
  // read into memory before returning.
  QTemporaryDir dir;
  const QByteArray file = dir.filePath(QStringLiteral("demo.xlsx")).toLocal8Bit();
  lxw_workbook* wb = workbook_new(file.constData());
  lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
  const auto put = [ws](int Row, int Col, const QString& Text) { worksheet_write_string(ws, Row, Col, Text.toUtf8().constData(), nullptr); };
  put(0, 0, PlanZakReportName(Kind));
  put(1, 0, QStringLiteral("{@Year}"));
  put(2, 0, QStringLiteral("Утвержден {@DateUtv}"));
  // Rows count from 0 here but from 1 in a defined name. The heads are in row 4 and the marks in
  // row 5, which the sheet calls 6, hence row + 2 below.
  int row = 4;
  for (size_t i = 0; i < query.size(); ++i) {
    put(row, int(i), QString::fromUtf8(query[i].Head));
    put(row + 1, int(i), QString::fromUtf8(query[i].Mark));
  }
  // One letter is enough for up to 26 columns: 10 columns end at J, 12 at L. The first range of
  // the plan schedule is thus $A$6:$L$6.
  const QString last = QString(QLatin1Char(char('A' + query.size() - 1)));
  workbook_define_name(wb, "Query", QStringLiteral("=Sheet1!$A$%1:$%2$%1").arg(row + 2).arg(last).toLatin1().constData());
  // Steps over the heads, the marks and one empty row. The second table then has its heads in row
  // 7 and its range in sheet row 9.
  row += 3;
  if (!cbc.empty()) {
    for (size_t i = 0; i < cbc.size(); ++i) {
      put(row, int(i), QString::fromUtf8(cbc[i].Head));
      put(row + 1, int(i), QString::fromUtf8(cbc[i].Mark));
    }
    const QString end = QString(QLatin1Char(char('A' + cbc.size() - 1)));
    workbook_define_name(wb, "QCbc", QStringLiteral("=Sheet1!$A$%1:$%2$%1").arg(row + 2).arg(end).toLatin1().constData());
    row += 3;
  }
  // The label goes into the first column and the marks, split at "|", into the cells to its right.
  for (const auto& [head, marks] : totals) {
    put(row, 0, QString::fromUtf8(head));
    const QStringList parts = QString::fromUtf8(marks).split(QLatin1Char('|'));
    for (int i = 0; i < parts.size(); ++i) put(row, i + 1, parts.at(i));
    ++row;
  }
  // Closing is what writes the file and frees the workbook, so the file can be read only after
  // this and ws must not be used again.
  workbook_close(wb);
  QFile f(QString::fromLocal8Bit(file));
  // An unreadable file gives an empty array, which callers should take as no template.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
