/*
 * Keeps the working state of the accounting section: the current chart of accounts, its kind and
 * closing dates, the user's saved settings and the report accounts. Opening the section creates
 * the rights object, loads the settings and registers the source tables. The state lives in
 * function-local statics rather than in the section, so the free functions also work without one.
 * The chart id sits in a single record; SetCurrentPlanId changes it and rereads the kind, while
 * the report accounts notice a new chart at their next use. ResetBuhState drops all of these
 * statics' values together with the rights.
 */
#include "BuhSection.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "Budget.h"
#include "BuhRecords.h"
#include "BuhRights.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SessionSettings.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "TableIds.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <memory>

namespace {

const QString kBuh = QStringLiteral("buh");
const QString kSectionName = QStringLiteral("Бухгалтерия");
// Declared ahead because ResetBuhState calls it before the report account cache is defined.
void ClearReportAccounts();

// Rec holds the chart id, Kind belongs to that chart, and PathSize is a column width for which 0
// means not read yet.
struct TPlanState {
  std::unique_ptr<TTableRec> Rec;
  int Kind = 0;
  int PathSize = 0;
};

TPlanState& Plan() {
  static TPlanState s;
  return s;
}

bool SameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// One value of a one-row statement on the accounting database (null when no row).
Variant ScalarOf(const QStringList& Lines) {
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  RunQueryLines(q.get(), true, Lines);
  Variant v;
  if (!q->IsEmpty() && !q->Fields(0)->IsNull()) v = q->Fields(0)->Value();
  q->Close();
  return v;
}

// Works from the id already stored in the record, so it has to run after the record is changed.
void ReadPlanKind() {
  TPlanState& s = Plan();
  const QString plan = CurrentPlanId();
  if (plan.isEmpty()) {
    s.Kind = 0;
    return;
  }
  TBuhSection* section = BuhSection();
  // A section answers from its one schema check; without a section the database is asked directly
  // each time.
  const bool hasCfg = section ? section->HasPlanCfg() : TableExists(QStringLiteral("BuhPlanCfg"), BuhDatabaseName());
  if (!hasCfg) return;
  const Variant v = ScalarOf({QStringLiteral("SELECT Kind FROM BuhPlanCfg"), QStringLiteral("WHERE Plan_Id=") + QuoteSqlStr(plan)});
  s.Kind = v.IsNull() ? 0 : v.ToInt();
}

// Without a settings store the caller gets Default, just as for a missing entry.
QString Setting(const QString& Ident, const QString& Default = QString()) {
  TAmbSqlIniFile* ini = SettingsStore();
  return ini ? ini->ReadString(kBuh, Ident, Default) : Default;
}

int SettingInt(const QString& Section, const QString& Ident, int Default) {
  TAmbSqlIniFile* ini = SettingsStore();
  return ini ? ini->ReadInteger(Section, Ident, Default) : Default;
}

}  // namespace

// ---- the section ----

TBuhSection::TBuhSection() = default;

TBuhSection::~TBuhSection() = default;

QString TBuhSection::PlanId() const { return CurrentPlanId(); }

void TBuhSection::SetPlanId(const QString& Value) { SetCurrentPlanId(Value); }

void TBuhSection::CheckSchema() {
  if (FSchemaChecked) return;
  // Later calls return at once, so a column or table added to the database afterwards stays unseen
  // for the life of this section object.
  FSchemaChecked = true;
  TPlanRec plan(GetDatabaseName());
  FPlanDel = plan.FindField(QStringLiteral("Del"));
  FCouDel = plan.FindField(QStringLiteral("CouDel"));
  FRptDel = plan.FindField(QStringLiteral("RptDel"));
  TBuhOstRec ost(GetDatabaseName());
  FOstCBC = ost.FindField(QStringLiteral("CBC"));
  FOstCOSGU = ost.FindField(QStringLiteral("COSGU"));
  std::vector<bool> found(4);
  TablesExists({QStringLiteral("BuhPlanCfg"), QStringLiteral("BuhPlanHst"), QStringLiteral("BuhAccGrp"), QStringLiteral("BuhGrp")},
               found, GetDatabaseName());
  // The indexes follow the order of the names passed to TablesExists; a new name must be added at
  // the same position in both places.
  FPlanCfg = found[0];
  FPlanHst = found[1];
  FAccGrp = found[2];
  FBuhGrp = found[3];
}

bool TBuhSection::HasPlanDel() { CheckSchema(); return FPlanDel; }
bool TBuhSection::HasCouDel() { CheckSchema(); return FCouDel; }
bool TBuhSection::HasRptDel() { CheckSchema(); return FRptDel; }
bool TBuhSection::HasOstCBC() { CheckSchema(); return FOstCBC; }
bool TBuhSection::HasOstCOSGU() { CheckSchema(); return FOstCOSGU; }
bool TBuhSection::HasPlanCfg() { CheckSchema(); return FPlanCfg; }
bool TBuhSection::HasPlanHst() { CheckSchema(); return FPlanHst; }
bool TBuhSection::HasAccGrp() { CheckSchema(); return FAccGrp; }
bool TBuhSection::HasBuhGrp() { CheckSchema(); return FBuhGrp; }
// Without the CouDel column the answer is false and the two centre numbers are not compared.
bool TBuhSection::IsHeadCentre() { return HasCouDel() && OwnCouNo() == HeadCouNo(); }
// The kind is tested first, so a chart of another kind needs no schema look here.
bool TBuhSection::UsesAccountGroups() { return PlanKind() == kPlanKind2011 && HasAccGrp() && HasBuhGrp(); }

TDateTime TBuhSection::FirstOpenDate(int Budget) { return ScalarOf({FirstOpenDateSql(Budget)}).ToDateTime(); }

// The first open date itself counts as open: if it is 1 April, 1 April passes and 31 March fails.
// An empty Caption makes this a silent test. Each call queries the database.
bool TBuhSection::CheckDateOpen(int Budget, const QString& Caption, TDateTime Date) {
  // The first open date never lies before the opening-balance date.
  const bool open = Date >= FirstOpenDate(Budget);
  if (!open && !Caption.isEmpty())
    ShowMessage(Caption + QStringLiteral(" меньше даты\nпоследнего закрытого периода проводок"));
  return open;
}

bool TBuhSection::LoadSettings() {
  if (!TCustomArmSection::LoadSettings()) return false;
  TBuhState& s = BuhState();
  // The value in memory serves as the default, so a missing entry leaves it unchanged.
  s.CurZhoCode = SettingInt(kBuh, QStringLiteral("CurZhoCode"), s.CurZhoCode);
  // The saved code is the id of a journal row, which may belong to another chart; mapping it takes
  // a query and is skipped while the section has no database.
  if (Database()) {
    std::unique_ptr<TAmbQuery> q(NewBuhQuery());
    ResolveCurZhoCode(q.get());
  }
  s.BuhGridProvShowSum = SettingInt(kBuh, QStringLiteral("BuhGridProvShowSum"), s.BuhGridProvShowSum ? 1 : 0) != 0;
  return true;
}

void TBuhSection::SaveSettings() {
  TCustomArmSection::SaveSettings();
  WriteSettingInteger(kBuh, QStringLiteral("CurZhoCode"), BuhState().CurZhoCode, -1);
}

bool TBuhSection::Open() {
  if (!TCustomArmSection::Open()) return false;
  EnsureBuhRights();
  // Has to precede the ReportAccount assignment below, because it loads CurBaseAcc.
  LoadBuhSettings();
  SetBuhPlace(CurrentPlace());
  SetBuhUser(CurrentLoginName());
  TBuhState& s = BuhState();
  s.ReportAccount = s.CurBaseAcc;
  const QDate today = QDate::currentDate();
  // The report period starts out as the whole current month: on 15 February 2024 it runs from 1 to
  // 29 February.
  s.ReportPeriodFrom = TDateTime::EncodeDate(today.year(), today.month(), 1);
  s.ReportPeriodTo = TDateTime::EncodeDate(today.year(), today.month(), today.daysInMonth());
  // The registry outlives a reopening of the section, and registering the same ids again would
  // raise an exception.
  if (FTableIds.empty()) RegisterTableIds();
  return true;
}

bool TBuhSection::OwnsReference(int RefNumber) {
  switch (RefNumber) {
    case 110: case 117: case 125: case 126: case 127: case 128: case 135: return true;
    default: return false;
  }
}

// The duplicate test ignores case and comes before the insertion, so a refused id leaves the
// registry unchanged. The section owns the item; the returned pointer stays valid while the vector
// grows, since only the unique_ptr moves.
TTableIdItem* TBuhSection::AddTableId(const QString& HTableId, const QString& TableId, const QString& TableName, const QString& Caption) {
  if (FindTableId(TableId)) throw EBuhException(QStringLiteral("TableId \"") + TableId + QStringLiteral("\" - уже есть"));
  FTableIds.push_back(std::make_unique<TTableIdItem>(HTableId, TableId, TableName, Caption));
  return FTableIds.back().get();
}

TTableIdItem* TBuhSection::FindTableId(const QString& TableId) const {
  for (const auto& item : FTableIds)
    if (SameText(item->TableId, TableId)) return item.get();
  return nullptr;
}

void TBuhSection::RegisterTableIds() {
  // The columns are HTableId, TableId, TableName and Caption. TableId must be unique regardless of
  // case, while the other columns may repeat: "Pay" and "PayTax" both refer to table Pay. The
  // texts are UTF-8 and are decoded as such below.
  const char* rows[][4] = {
      {"Bill", "Bill", "Bill", "СФ"},
      {"Bill", "ListBlc", "ListBlc", "СФ(блоки)"},
      {"Bill", "ListNom", "ListNom", "СФ(номенклатура)"},
      {"Bill", "ListFee", "ListFee", "СФ(начисления)"},
      {"Bill", "ListTax", "ListTax", "СФ(налоги)"},
      {"Pay", "Pay", "Pay", "Платеж"},
      {"Pay", "ListPay", "ListPay", "Платеж(разноска)"},
      {"Pay", "PayTax", "Pay", "Платеж(налог с продаж)"},
      {"", "", "BUHPROV", "Без документа"},
      {"unidoc", "unidoc", "BUHUNIDOC", "Типовой документ(Нормер)"},
      {"korder", "korder", "KASSORDER", "Кассовый ордер"},
      {"border", "border", "BANKDORDER", "Банковская выписка"},
      {"rspdoc", "rspdoc", "RSPDOC", "Документ подотчета"},
      {"Notice", "Notice", "AmbNotice", "Извещения(по отправителю)"},
      {"DstNotice", "DstNotice", "AmbNotice", "Извещения(по получателю)"},
      {"StorDoc", "StorDoc", "StorDoc", "ЛОРС"},
      {"StorDoc", "StorLsn", "StorLsn", "ЛОРС(номенклатура)"},
      {"StorDoc", "StorLsf", "StorLsf", "ЛОРС(начисления)"},
      {"StorDoc", "StorLst", "StorLst", "ЛОРС(налоги)"},
      {"StorDoc", "StorDiff", "StorDoc", "ЛОРС(разница цен)"},
      {"MFMove", "MFMove", "MfMove", "ОС(перемещения)"},
      {"MfShzHdr", "MfShzHdr", "MfShzHdr", "ОС(док-ты ШПЗ)"},
      {"MfShzHdr", "MFShzLst", "MfShzLst", "ОС(расшифровка ШПЗ)"},
      {"ZpBuhHdr", "ZpBuhHdr", "ZpBuhHdr", "Зарплата(Документы)"},
      {"ZpBuhHdr", "ZpBuhLst", "ZpBuhLst", "Зарплата(Суммы)"},
      {"BuhRbsHdr", "BuhRbsHdr", "BuhRbsHdr", "Лимиты БО"},
      {"BuhRbsHdr", "BuhRbsLst", "BuhRbsLst", "Лимиты БО"},
      {"AmbContract", "AmbContractLst", "AmbContractLst", "Бюджетные обязательства"},
      {"AmbContract", "AmbContract", "AmbContract", "Бюджетные обязательства"}};
  for (const auto& r : rows)
    AddTableId(QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2]), QString::fromUtf8(r[3]));
}

// Looked up anew on each call, so callers never hold a stale section. A section of another class
// under this name also gives nullptr.
TBuhSection* BuhSection() {
  TVirtualArm* arm = CurrentVirtualArm();
  return arm ? dynamic_cast<TBuhSection*>(arm->FindSection(kSectionName)) : nullptr;
}

QString BuhDatabaseName() {
  // A section that has no database yet is treated like no section at all.
  if (TBuhSection* s = BuhSection(); s && s->Database()) return s->GetDatabaseName();
  return CurrentDatabaseName();
}

// The caller owns the query and has to delete it; the code here puts it into a unique_ptr at once.
TAmbQuery* NewBuhQuery() {
  auto* q = new TAmbQuery;
  q->SetDatabaseName(BuhDatabaseName());
  return q;
}

// ---- current chart ----

TTableRec* PlanIdRec() {
  TPlanState& s = Plan();
  // Created at first use and kept until ResetBuhState, which destroys it; a pointer obtained
  // before the reset must not be used after it.
  if (!s.Rec) {
    s.Rec = std::make_unique<TTableRec>();
    s.Rec->DeclareFields({"Plan_Id CHAR(8)"});
  }
  return s.Rec.get();
}

// The trim removes the padding a CHAR(8) value can carry, so ids can be compared and put into SQL
// as they are.
QString CurrentPlanId() { return PlanIdRec()->FieldByName(QStringLiteral("Plan_Id"))->GetAsString().trimmed(); }

// Changes the chart in memory only; SavePlanSetting makes it lasting. The record is written before
// ReadPlanKind, which takes the id from there.
void SetCurrentPlanId(const QString& Value) {
  if (SameText(Value.trimmed(), CurrentPlanId())) return;
  PlanIdRec()->FieldByName(QStringLiteral("Plan_Id"))->SetAsString(Value.trimmed());
  ReadPlanKind();
}

int PlanKind() { return Plan().Kind; }

namespace {

// The chart's latest closing, else the first of this year.
QString OpeningBalanceDateSql() {
  // MAX over no rows is NULL, so a chart without closings falls through COALESCE to 1 January of
  // the current year.
  return QStringLiteral("COALESCE((SELECT MAX(DateClose) FROM buhost WHERE ") + PlanIdCondSql(QStringLiteral("Plan_Id")) + QStringLiteral("),") +
         SqlDateLiteral(TDateTime::EncodeDate(QDate::currentDate().year(), 1, 1)) + QStringLiteral("::timestamp)");
}

// Whether budgets carry their own closing date; the record learns the columns once a session.
bool BudgetsHaveCloseDate() {
  const std::unique_ptr<TTableRec> rec = CreateTableRec(BuhDatabaseName(), QStringLiteral("BuhSrcFin"), QStringLiteral("Id"), QString());
  return rec->FindField(QStringLiteral("DateClose")) != nullptr;
}

}  // namespace

TDateTime OpeningBalanceDate() { return ScalarOf({QStringLiteral("SELECT ") + OpeningBalanceDateSql()}).ToDateTime(); }

// With an opening-balance date of 1 January 2024, a budget closed on 31 March 2024 gives 1 April
// 2024. One closed on 30 November 2023 gives 1 December 2023, which is earlier, so 1 January 2024
// stays. Budget 0 drops the WHERE and takes the latest closing of all budgets. Without the
// DateClose column only the opening-balance date remains.
QString FirstOpenDateSql(int Budget) {
  QString sql = QStringLiteral("SELECT GREATEST(") + OpeningBalanceDateSql();
  // The day after the budget's closing; GREATEST passes over a NULL.
  if (BudgetsHaveCloseDate())
    sql += QStringLiteral(",(SELECT MAX(DateClose) FROM BuhSrcFin") + (Budget != 0 ? QStringLiteral(" WHERE Id=") + SqlIntStr(Budget) : QString()) +
           QStringLiteral(")::date+1");
  return sql + QStringLiteral(") AS FirstOpen");
}

// ---- working values ----

TBuhState& BuhState() {
  static TBuhState s;
  return s;
}

// Clears the chart record, its kind and the path width along with the working values, so each is
// read again when next needed. The rights object is gone until the next EnsureBuhRights. A
// section's table registry and schema answers are not touched.
void ResetBuhState() {
  BuhState() = TBuhState();
  BuhState().LastEntryDate = TDateTime::Today();
  Plan().Rec.reset();
  Plan().Kind = 0;
  Plan().PathSize = 0;
  ClearReportAccounts();
  FreeBuhRights();
}

TDateTime BuhCurDocDate() {
  const TDateTime d = BuhState().CurDocDate;
  // Today is worked out at each call and not stored, so an unset date moves on when the day
  // changes.
  return d.IsZero() ? TDateTime::Today() : d;
}

void SetBuhCurDocDate(TDateTime Date) { BuhState().CurDocDate = Date; }

QString BuhPlace() { return BuhState().BuhPlace; }
// Keeps the first 8 characters: "Warehouse1" becomes "Warehous". SetBuhUser cuts in the same way.
void SetBuhPlace(const QString& Text) { BuhState().BuhPlace = Text.left(8); }
QString BuhUser() { return BuhState().BuhUser; }
void SetBuhUser(const QString& Text) { BuhState().BuhUser = Text.left(8); }

// Tries three sources in turn: the saved setting, the chart with the latest closing in buhost, and
// the fixed id "ПЛАН". A chart found by one of the last two is saved, so the next load takes it
// from the setting.
bool LoadCurrentPlan() {
  SetCurrentPlanId(Setting(QStringLiteral("plan")));
  if (!CurrentPlanId().isEmpty()) return true;
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  // DateClose is selected only because SELECT DISTINCT requires the sort columns in its list; the
  // chart id is therefore field 1. When two charts share the latest date, the higher Plan_Id wins.
  RunQueryLines(q.get(), true, {QStringLiteral("SELECT DISTINCT"), QStringLiteral("DateClose,Plan_Id"), QStringLiteral("FROM buhost"),
                                QStringLiteral("ORDER BY DateClose DESC,Plan_Id DESC"), QStringLiteral("LIMIT 1")});
  QString plan = q->IsEmpty() ? QString() : q->Fields(1)->AsString().trimmed();
  q->Close();
  if (plan.isEmpty()) plan = QStringLiteral("ПЛАН");
  SetCurrentPlanId(plan);
  SavePlanSetting();
  return true;
}

void LoadBaseAccount() { BuhState().CurBaseAcc = Setting(QStringLiteral("curbaseacc")); }

void SaveBaseAccount() { WriteSettingString(kBuh, QStringLiteral("curbaseacc"), BuhState().CurBaseAcc, QString()); }

void SavePlanSetting() { WriteSettingString(kBuh, QStringLiteral("plan"), CurrentPlanId(), QString()); }

bool LoadBuhSettings() {
  const bool result = LoadCurrentPlan();
  LoadBaseAccount();
  // The budget code comes from its own settings section, not from "buh", and SaveBuhSettings does
  // not write it back.
  SetCurrentBudCode(SettingInt(QStringLiteral("Type budget"), QStringLiteral("Code"), 0));
  TBuhState& s = BuhState();
  s.CurCBC = Setting(QStringLiteral("CurCBC"));
  s.CurReg = SettingInt(kBuh, QStringLiteral("CurReg"), 0);
  s.CurRegName = Setting(QStringLiteral("CurRegName"));
  s.CurPathCbc = Setting(QStringLiteral("CurPathCbc"));
  return result;
}

// CurZhoCode is not among these values; TBuhSection::SaveSettings writes it.
void SaveBuhSettings() {
  const TBuhState& s = BuhState();
  SavePlanSetting();
  SaveBaseAccount();
  WriteSettingString(kBuh, QStringLiteral("CurCBC"), s.CurCBC, QString());
  WriteSettingInteger(kBuh, QStringLiteral("CurReg"), s.CurReg, 0);
  WriteSettingString(kBuh, QStringLiteral("CurRegName"), s.CurRegName, QString());
  WriteSettingString(kBuh, QStringLiteral("CurPathCbc"), s.CurPathCbc, QString());
}

void ResolveCurZhoCode(TAmbQuery* Query) {
  TBuhState& s = BuhState();
  if (s.CurZhoCode == 0) return;
  Query->Close();
  // Src is the journal saved earlier, Dst the one with the same Shifr in the current chart. If id
  // 12 has Shifr 5 and the current chart holds Shifr 5 under id 40, the code becomes 40. Without a
  // counterpart it becomes 0, meaning no journal.
  RunQueryLines(Query, true, {QStringLiteral("SELECT"), QStringLiteral("Dst.Id"), QStringLiteral("FROM BUHZHO Dst,BUHZHO Src"),
                              QStringLiteral("WHERE Src.Id=") + SqlIntStr(s.CurZhoCode), QStringLiteral("AND Src.Shifr=Dst.Shifr"),
                              QStringLiteral("AND Dst.Plan_Id=") + QuoteSqlStr(CurrentPlanId())});
  s.CurZhoCode = Query->IsEmpty() ? 0 : Query->Fields(0)->AsInteger();
  Query->Close();
}

// ---- captions and small routines ----

QString ZhoRefCaption() { return QStringLiteral("Журналы операций"); }
QString ZhoNumCaption() { return QStringLiteral("№ Ж/О"); }

QString ZhoKindText(int Kind) {
  switch (Kind) {
    case 1: return QStringLiteral("Касса");
    case 2: return QStringLiteral("Банк");
    case 3: return QStringLiteral("Подотчет");
    default: return {};
  }
}

// Kind 2 has no text here and gives an empty string, like any other unlisted number.
QString BudgetDataKindText(int Kind) {
  switch (Kind) {
    case 0: return QStringLiteral("Бюджетные данные РБС ГРБС ГАИФ");
    case 1: return QStringLiteral("Бюджетные данные ПБС АИФ");
    case 3: return QStringLiteral("Расходные расписания");
    default: return {};
  }
}

QString LimitKindText(int Kind) {
  switch (Kind) {
    case 0: return QStringLiteral("Лимиты бюджетных обязательств");
    case 1: return QStringLiteral("Бюджетные ассигнования");
    default: return {};
  }
}

int AccPathSize() {
  TPlanState& s = Plan();
  if (s.PathSize == 0) {
    std::unique_ptr<TAmbQuery> q(NewBuhQuery());
    // The condition is never true, so no rows are fetched, yet the result still describes its
    // column, and the declared width is taken from that description.
    RunQueryLines(q.get(), true, {QStringLiteral("SELECT"), QStringLiteral("Path"), QStringLiteral("FROM buhplan"), QStringLiteral("WHERE 1=0")});
    s.PathSize = q->FieldDefs().Count() > 0 ? q->FieldDefs()[0].Size : 0;
    q->Close();
  }
  return s.PathSize;
}

QString CurRegCodeStr() { return QString::number(OwnCouNo()); }

// Both columns are required; a table with only one of them counts as having no change log.
bool HasChangeLogFields(const TFldsRec& Rec) {
  return Rec.FindField(QStringLiteral("UserID")) && Rec.FindField(QStringLiteral("ChgDate"));
}

bool HasExeIdField(const TFldsRec& Rec) { return Rec.FindField(QStringLiteral("ExeId")); }

void MarkEmptyAccount(QString& Text) {
  if (Text.isEmpty()) Text = QStringLiteral("Пустой");
}

// Accepts the raw empty text as well as the marker, so it can be used before and after
// MarkEmptyAccount.
bool IsEmptyAccount(const QString& Text) { return Text.isEmpty() || Text == QStringLiteral("Пустой"); }

namespace {
// Runs during static initialization, before main. It must stay below kSectionName: objects in one
// source file are initialized in order of definition, and the name is needed here.
[[maybe_unused]] const bool kRegistered = [] {
  RegisterArmSection(ArmSectionClass<TBuhSection>(), kSectionName, kSectionName);
  return true;
}();
}  // namespace

// ---- report account settings ----

namespace {

// Values is keyed by the column name in lower case. Plan tells which chart the values were read
// for.
struct TReportAccounts {
  bool Loaded = false;
  QString Plan;
  QHash<QString, QString> Values;
};

TReportAccounts& ReportAccounts() {
  static TReportAccounts r;
  return r;
}

// A fresh object has Loaded false, which forces the next LoadReportAccounts to query.
void ClearReportAccounts() { ReportAccounts() = TReportAccounts(); }

}  // namespace

const QStringList& ReportAccountColumns() {
  // This order is also the order of the SELECT list, so column i is field i of the result. Each
  // name must exist as a column of BuhSetAnIspBud, or the whole statement fails.
  static const QStringList cols = QStringLiteral("Acc40101 Acc106 Acc201_01 Acc201_34 Acc304_04 AccZabDt AccZabDtR AccZabKt Acc304_04_5 Acc_304_izv Acc304_04_3 Acc304_04_7 Acc304_05 Acc304_05_1 Acc304_05_2 Acc304_06 Acc501_03 Acc_501_14 Acc_503_14 Acc_501_12 Acc_503_12 Acc501_05 Acc502_01 Acc502_12 Acc502_17 Acc401 Acc503_03 Acc503_05 Acc210_2 Acc_999 SpisAcc_999 Acc304_062").split(QLatin1Char(' '));
  return cols;
}

void LoadReportAccounts() {
  TReportAccounts& r = ReportAccounts();
  const QString plan = CurrentPlanId();
  // A changed chart is detected here by comparing ids, so SetCurrentPlanId need not clear this
  // cache.
  if (r.Loaded && r.Plan == plan) return;
  r.Values.clear();
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  RunQueryLines(q.get(), true, {QStringLiteral("SELECT ") + ReportAccountColumns().join(QLatin1Char(',')), QStringLiteral("FROM BuhSetAnIspBud"),
                                QStringLiteral("WHERE Plan_Id=") + QuoteSqlStr(plan)});
  const bool found = !q->IsEmpty();
  for (int i = 0; i < ReportAccountColumns().size(); ++i) {
    // A chart without a row still gets an entry for each column, all of them with the marker text.
    QString v = found ? q->Fields(i)->AsString().trimmed() : QString();
    MarkEmptyAccount(v);
    r.Values.insert(ReportAccountColumns()[i].toLower(), v);
  }
  q->Close();
  r.Loaded = true;
  r.Plan = plan;
  // The empty result is cached as well, so the message appears once per load and not at each value
  // asked for.
  if (!found) ShowMessage(QStringLiteral("Нет настройки счетов для отчетов для плана счетов ") + plan);
}

void MarkReportAccountsStale() { ClearReportAccounts(); }

// The name is matched without regard to case: "ACC106" and "Acc106" both look up "acc106". A name
// outside ReportAccountColumns gives an empty string rather than the marker; IsEmptyAccount covers
// both.
QString ReportAccountValue(const QString& Column) {
  LoadReportAccounts();
  return ReportAccounts().Values.value(Column.toLower());
}
