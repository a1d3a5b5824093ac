/*
 * Runs the contract workstation: it adds its own steps to the base workstation's start and stop,
 * routes two report parameters to the AgrMainPars table, and registers report points, reference
 * filters and right groups. The loading and initializing steps call the base first and give up if
 * it fails; CreateSections and Start prepare something before their base call. Start hooks the two
 * report configurations, and Stop and the destructor unhook them. Answers about optional columns
 * and the AgrExpRec table are found on first request and remembered in the workstation.
 */
#include "GrdArm.h"

#include "AgrDisting.h"
#include "AgrTypeRef.h"
#include "AgrRecords.h"
#include "AgrRights.h"
#include "AgrSets.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BilSection.h"
#include "CustomMainForm.h"
#include "DMBmp.h"
#include "Firm.h"
#include "FltDef.h"
#include "FltSelect.h"
#include "IniRec.h"
#include "PrActPsForm.h"
#include "QueryUtils.h"
#include "RepCfgSchV.h"
#include "ReportConfig.h"
#include "SessionSettings.h"
#include "SetlParameters.h"
#include "SqlUtils.h"
#include "XLReportPoints.h"
#include "XLRun.h"

#include <QtWidgets/QMenu>

namespace {

const QString kBil = QStringLiteral("Bil");
const QString kSchet = QStringLiteral("Schet");
const QString kSFAct = QStringLiteral("SFAct");

// Compares without regard to case, so "bil" would count as the section "Bil".
bool Registered(const QString& Name) {
  for (const TRegSection& s : RegSections())
    if (s.Name.compare(Name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// The stored lines of a description, "\r\n" between them.
QStringList Lines(const char* Text) { return QString::fromUtf8(Text).split(QStringLiteral("\r\n")); }

struct TPointParam {
  const char* Name;
  int Kind;
  const char* Comment;
};

void RegisterPoint(const char* Id, const char* Caption, const char* Description, const QList<TPointParam>& Params) {
  TXLReportPointData* points = XLReportPoints();
  const QString id = QString::fromLatin1(Id);
  // A point already known is left as it is, so registering the same set again changes nothing.
  if (points->FindPoint(id)) return;
  // The two lists run in parallel: the name and the kind at one index describe the same parameter,
  // and their order is that of Params.
  QStringList names;
  QList<int> kinds;
  for (const TPointParam& p : Params) {
    names << QString::fromUtf8(p.Name);
    kinds << p.Kind;
  }
  TXLReportPointItem* point = points->RegisterPoint(id, QString::fromUtf8(Caption), Params.isEmpty(), names, kinds);
  point->Comment = Lines(Description);
  // Bounded by both counts, so a definition without a matching source entry is not touched.
  for (int i = 0; i < point->ParamDefs.Count() && i < Params.size(); ++i)
    point->ParamDefs.Param(i)->Comment = QString::fromUtf8(Params.at(i).Comment);
}

// The row of AgrMainPars through the main database; null Field when the column is absent. A
// failed read has been shown to the user (Ok false).
class TMainParsRow {
public:
  // Selects the whole row rather than the one column, so a database without that column gives a
  // null Field instead of a failed statement.
  explicit TMainParsRow(const QString& Column) {
    FQuery.SetDatabaseName(CurrentDatabaseName());
    FQuery.SetParamCheck(false);
    FQuery.SQL().Assign({QStringLiteral("SELECT * FROM AgrMainPars")});
    Ok = TryRunQuery(&FQuery, true);
    if (Ok) Field = FQuery.FindField(Column);
  }
  ~TMainParsRow() { FQuery.Close(); }
  TMainParsRow(const TMainParsRow&) = delete;
  TMainParsRow& operator=(const TMainParsRow&) = delete;
  bool Ok = false;
  // Belongs to FQuery, so it may be used only while this object lives; the destructor closes the
  // query.
  TField* Field = nullptr;

private:
  TAmbQuery FQuery;
};

// The two configurations go back to their own storage.
void UnhookReportParams() {
  // The handlers capture the workstation, so they must be gone before it is. Stop and the
  // destructor both call this; clearing twice does no harm.
  for (const QString& name : {kSchet, kSFAct})
    if (TRepCfg* cfg = RepCfgList().FindCfg(name)) {
      cfg->OnReadValue = nullptr;
      cfg->OnWriteValue = nullptr;
    }
}

// Assignment goes into the statement as it stands, so the caller must pass a finished SQL literal.
// There is no WHERE: the table is treated as holding one row of settings.
void RunUpdate(const QString& Assignment) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // With parameter checking off, a colon inside the note's text is not taken for the start of a
  // parameter.
  q.SetParamCheck(false);
  q.SQL().Assign({QStringLiteral("UPDATE AgrMainPars SET ") + Assignment});
  TryRunQuery(&q, false);
}

}  // namespace

// ---- workstation ----

TGrdArm::TGrdArm(QObject* Owner) : TCustomArm(Owner) {
  // Date filters made from now on do not move a range's end with its start.
  VarFltSynchroDates = false;
}

TGrdArm::~TGrdArm() {
  UnhookReportParams();
  // Pairs with EnsureAgrRights in LoadRights; Stop leaves the rights in place.
  FreeAgrRights();
}

bool TGrdArm::LoadRights() {
  if (!TCustomArm::LoadRights()) return false;
  EnsureAgrRights();
  return true;
}

void TGrdArm::CreateSections() {
  // Registered before the base call so that the section is already in the list when the base
  // creates the sections; the test avoids a second entry.
  if (!Registered(kBil)) RegisterArmSection(ArmSectionClass<TBilSection>(), kBil, QStringLiteral("Платежи"));
  TCustomArm::CreateSections();
}

bool TGrdArm::InitReferences() {
  if (!TCustomArm::InitReferences()) return false;
  DetectFirmRefTables();
  LoadParamStrings();
  return true;
}

bool TGrdArm::InitProgramObjects() {
  if (!TCustomArm::InitProgramObjects()) return false;
  RepCfgBlankCountVisible = false;
  InitSetlParameters();
  LoadMainPars();
  // The grid style has to exist before the distinctions are loaded; Stop likewise saves them only
  // while there is a style.
  EnsureAgrGridStyle();
  LoadDistinctions();
  tIniRec& records = SettingsRecords();
  // The store is replaced only when it differs from the current one, and before the record below
  // is declared and loaded from it.
  if (records.IniFile() != SettingsStore()) records.SetIniFile(SettingsStore());
  TFldsRec* defaults = records.DeclareRecord(QStringLiteral("Default"), {"PcnCode INT", "PrtCode INT", "FrnCode INT"});
  records.LoadRecord(defaults);
  RegisterContractReportPoints();
  RegisterContractRefFilters();
  return true;
}

// With no settings hook installed this reports success and does nothing.
bool TGrdArm::EditProgramSettings() { return GrdArmHooks::EditSettings ? GrdArmHooks::EditSettings() : true; }

bool TGrdArm::Start() {
  // Hooked before the base starts, so parameters read during the base's own start already come
  // from AgrMainPars.
  for (const QString& name : {kSchet, kSFAct}) {
    TRepCfg* cfg = RepCfgList().CfgByName(name);
    cfg->OnReadValue = [this](TRepCfg* Cfg, const QString& Param, bool& Handled) { ReadReportParam(Cfg, Param, Handled); };
    cfg->OnWriteValue = [this](TRepCfg* Cfg, const QString& Param, bool& Handled) { WriteReportParam(Cfg, Param, Handled); };
  }
  if (!TCustomArm::Start()) return false;
  FltSelectZoomedDefault = true;
  return true;
}

void TGrdArm::Stop() {
  // Saving comes first, while the parameters and the base workstation are still up.
  if (AgrGridStyle()) SaveDistinctions();
  DoneSqlStrAnd();
  DoneSetlParameters();
  UnhookReportParams();
  TCustomArm::Stop();
}

// One empty record answers all three questions, since its fields show which columns exist. The
// answers last as long as the workstation, so a column added meanwhile is not noticed.
void TGrdArm::ProbeTrustColumns() {
  if (FTrustColumnsKnown) return;
  TTrustRec rec;
  FHasMobilePhone = rec.FindField(QStringLiteral("MobilePhone")) != nullptr;
  FHasRegAddress = rec.FindField(QStringLiteral("RegAddress")) != nullptr;
  FHasRelate = rec.FindField(QStringLiteral("Relate")) != nullptr;
  FTrustColumnsKnown = true;
}

bool TGrdArm::HasTrustMobilePhone() {
  ProbeTrustColumns();
  return FHasMobilePhone;
}

bool TGrdArm::HasTrustRegAddress() {
  ProbeTrustColumns();
  return FHasRegAddress;
}

bool TGrdArm::HasTrustRelate() {
  ProbeTrustColumns();
  return FHasRelate;
}

// Has its own flag, so the contract header record is built only if this question is asked.
bool TGrdArm::HasCostOrder() {
  if (!FCostOrderKnown) {
    TAgrHRec rec;
    FHasCostOrder = rec.FindField(QStringLiteral("CostOrder")) != nullptr;
    FCostOrderKnown = true;
  }
  return FHasCostOrder;
}

bool TGrdArm::HasAgrExpRec() {
  if (!FExpRecKnown) {
    FHasAgrExpRec = ::TableExists(QStringLiteral("AgrExpRec"), CurrentDatabaseName());
    FExpRecKnown = true;
  }
  return FHasAgrExpRec;
}

void TGrdArm::ReadReportParam(TRepCfg* Cfg, const QString& ParamName, bool& Handled) {
  // Handled tells the configuration whether the value was dealt with here. It stays untouched for
  // other parameters and when the column is absent, and the configuration then uses its own
  // storage.
  if (auto* sch = dynamic_cast<TRepCfgSchV*>(Cfg); sch && ParamName.compare(QLatin1String("Comm"), Qt::CaseInsensitive) == 0) {
    TMainParsRow row(QStringLiteral("SchetNote"));
    // After a failed read the configuration keeps its value.
    if (!row.Ok) {
      Handled = true;
      return;
    }
    // Remembered for WriteReportParam, which has no other way to know whether the column exists. A
    // failed read returns earlier and leaves the flag as it was.
    FSchetNote = row.Field != nullptr;
    if (FSchetNote) {
      sch->Comm = row.Field->IsNull() ? QString() : row.Field->AsString();
      Handled = true;
    }
  } else if (auto* act = dynamic_cast<TRepCfgActPS*>(Cfg);
             act && ParamName.compare(QLatin1String("ClientIsCustomer"), Qt::CaseInsensitive) == 0) {
    TMainParsRow row(QStringLiteral("ActPSClientIsCustomer"));
    if (!row.Ok) {
      Handled = true;
      return;
    }
    FActPSClientIsCustomer = row.Field != nullptr;
    if (FActPSClientIsCustomer) {
      // Null and 0 both give false; any other number gives true.
      act->ClientIsCustomer = !row.Field->IsNull() && row.Field->AsInteger() != 0;
      Handled = true;
    }
  }
}

void TGrdArm::WriteReportParam(TRepCfg* Cfg, const QString& ParamName, bool& Handled) {
  if (auto* sch = dynamic_cast<TRepCfgSchV*>(Cfg); sch && ParamName.compare(QLatin1String("Comm"), Qt::CaseInsensitive) == 0) {
    // Without the column, Handled is left alone and the value goes to the configuration's own
    // storage, the same place it was read from.
    if (!FSchetNote) return;
    RunUpdate(QStringLiteral("SchetNote=") + SqlStrLiteral(sch->Comm));
    Handled = true;
  } else if (auto* act = dynamic_cast<TRepCfgActPS*>(Cfg);
             act && ParamName.compare(QLatin1String("ClientIsCustomer"), Qt::CaseInsensitive) == 0) {
    if (!FActPSClientIsCustomer) return;
    RunUpdate(QStringLiteral("ActPSClientIsCustomer=") + QString::number(act->ClientIsCustomer ? 1 : 0));
    Handled = true;
  }
}

bool TariffTableExists = false;

// Unlike HasAgrExpRec, this keeps no answer and checks the table on each call.
bool HasAgrTarif() { return ::TableExists(QStringLiteral("AgrTarif"), CurrentDatabaseName()); }

// Null when there is no current workstation or it is of another class, so callers must test the
// result.
TGrdArm* CurrentGrdArm() { return dynamic_cast<TGrdArm*>(CurrentArm()); }

// ---- call points and filters ----

void RegisterContractReportPoints() {
  using P = TXLPointParamItem;
  RegisterPoint("MainMenuPoint", "Отчеты в главном меню",
                "Это точка вызова для общих отчетов,\r\nне требующих дополнительных сведений.", {});
  // The order of this list becomes the order of the point's parameters; the contract is passed as
  // a whole record, the others as single values.
  RegisterPoint("PerechPrint", "Печать в объектах по договору",
                "Данная точка вызова может использоватся отчетами\r\nкоторым необходимы предварительно установленные "
                "значения\r\nиз таблицы договоров, кода истории объектов и принадлежности\r\nк рабочему столу.\r\nЕсли "
                "вызывается из рабочего стола используется форма отчета.",
                {{"Код_договора", P::pkValue, "Код договора"},
                 {"Код_истории", P::pkValue, "Код истории по договору"},
                 {"Рабочий_стол", P::pkValue, "Рабочий стол или нет"},
                 {"Договор", P::pkRecord, "Запись из таблицы договоров"},
                 {"Есть_Содержание", P::pkValue, "Содержание из таблицы договоров"},
                 {"Сортировка_по_адресу", P::pkValue, "Сортировка_по_адресу"}});
  RegisterPoint("GridAgrFirmPoint", "Печать в списке договоров по объектам",
                "Данная точка вызова может использоватся отчетами\r\nкоторым необходим список кодов договоров по объектам.",
                {{"Коды_договоров", P::pkValue, "Список кодов договоров через запятую"}});
  RegisterPoint("GridAgrFlatPoint", "Печать в списке договоров по квартирам",
                "Данная точка вызова может использоватся отчетами\r\nкоторым необходим список кодов договоров по квартирам.",
                {{"Коды_договоров", P::pkValue, "Список кодов договоров через запятую"}});
  RegisterPoint("FormAgrFirmPoint", "Отчет в форме договора по объектам",
                "Данная точка вызова может использоватся отчетами\r\nкоторым необходима запись из таблицы договоров по "
                "объектам.",
                {{"Договор", P::pkRecord, "Запись из таблицы договоров"}});
  RegisterPoint("GridBillPoint", "Печать в списке начислений",
                "Данная точка вызова может использоватся отчетами\r\nкоторым необходима запись из таблицы начислений.",
                {{"Начисление", P::pkRecord, "Запись из таблицы начислений"}});
  RegisterPoint("FormAgrFlatPoint", "Отчет в форме договора по квартирам",
                "Данная точка вызова может использоватся отчетами\r\nкоторым необходима запись из таблицы договоров по "
                "квартирам.",
                {{"Договор", P::pkRecord, "Запись из таблицы договоров"}});
}

void RegisterContractRefFilters() {
  TFltDefList& defs = FltDefList();
  const QString group = QStringLiteral("Общие справочники");
  // The contract type filter stands for the whole group: if it is found, nothing is added again.
  if (FindFltDef(defs, group, QStringLiteral("Тип договора"))) return;
  const struct {
    const char* Caption;
    const char* Title;
    const char* Field;
    int Ref;
  } filters[] = {{"Тип договора", "TypeCode", "TypeCode", 506},      {"Регламентные работы", nullptr, "RegCode", 612},
                 {"Средства ОПС", nullptr, "NomCode", 113},          {"Виды охраны", nullptr, "MnsCode", 118},
                 {"Свойства объектов", nullptr, "PrpCode", 617},     {"Работники", nullptr, "EmpCode", 3},
                 {"Юр.лица", nullptr, "CorCode", 1}};
  // The group is state of the shared list. It is cleared on the normal way out and on an exception
  // alike; otherwise filters added later by other code would land in this group.
  defs.CurrentGroup = group;
  try {
    for (const auto& f : filters) {
      const QString caption = QString::fromUtf8(f.Caption);
      // An entry without a title uses its caption: "Работники" serves as both, with field EmpCode
      // and reference 3. Only the contract type has a separate title.
      AddFltDefSelect(defs, f.Title ? QString::fromUtf8(f.Title) : caption, QString::fromLatin1(f.Field), caption, f.Ref);
    }
  } catch (...) {
    defs.CurrentGroup.clear();
    throw;
  }
  defs.CurrentGroup.clear();
}

void FillContractPrintConfigMenu(QMenu* Menu) {
  // Emptied first, so the menu can be filled again without doubling its items.
  Menu->clear();
  TRepCfgList& list = RepCfgList();
  // The handler runs after this function has returned; it refers to the list that RepCfgList gives
  // out, not to a local copy.
  list.AddMenuItems(Menu, QStringLiteral("SchFac,Schet,PltTreb,PltTrebA,Perech,Image,PTReestr"),
                    [&list](QObject* Sender) { list.SetupItemClick(Sender); }, {6});
}

void RegisterContractRightGroups() {
  // If the main form has not installed the hook, no group is added.
  if (MainFormHooks::AddRightGroup) {
    MainFormHooks::AddRightGroup(QStringLiteral("Договорная"));
    MainFormHooks::AddRightGroup(QStringLiteral("Техническая"));
  }
}

// ---- pictures ----

TMainDataModule::TMainDataModule() : ImageList1(new TAmbImageList(QStringLiteral("ImageList"), 16, 16)) {}
// The picture list is created without a parent, so it has to be deleted here.
TMainDataModule::~TMainDataModule() { delete ImageList1; }

TMainDataModule& MainDataModule() {
  // Created on the first call and destroyed at program exit; every caller shares this one module.
  static TMainDataModule module;
  return module;
}
