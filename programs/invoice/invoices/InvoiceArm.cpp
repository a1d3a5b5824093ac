/*
 * Sets up the invoice workstation: its sections, settings, user rights, report points and filter
 * definitions. Opening a session registers the section classes, connecting names the billing
 * database, and the later start steps add reference tables and program objects. The Bil section
 * reads its settings from groups of the settings store and follows changes of rights through a
 * callback. The Invoice section holds its settings as declared fields over rows of AmbIniFile.
 * InvoiceSection and InvoiceSqlSection find the two by registered name, so those names must match
 * at both ends.
 */
#include "InvoiceArm.h"
#include "LiveRights.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "DataSet.h"
#include "Firm.h"
#include "FldRec.h"
#include "SessionSettings.h"
#include "BilCfgControls.h"
#include "BilPlaces.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "UsrRights.h"
#include "Workplace.h"
#include "XLReportPoints.h"
#include "FormBilCfg.h"
#include "XLRun.h"

#include <QtCore/QLocale>

namespace {

// Group names under which settings are stored; with another spelling the saved values would not be
// found and the defaults would apply.
const QString kPlace = QStringLiteral("Place");
const QString kBoot = QStringLiteral("Boot");
const QString kBuh = QStringLiteral("Buh");
const QString kRightGroup = QStringLiteral("Инвойсы");

bool Registered(const QString& Name) {
  for (const TRegSection& s : RegSections())
    if (s.Name.compare(Name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

void RightsLoaded(void* Owner, TUsrRights& Rights) { static_cast<TInvoiceSection*>(Owner)->ApplyRights(Rights); }

// A rate as the settings keep it: '.' and up to three decimals.
QString RateText(double Rate) {
  // Trailing zeros go first, then a bare point: 12.5 passes through 12.500, and 100 through
  // 100.000. The zero loop stops at the point, so the zeros of the whole part survive.
  QString s = QString::number(Rate, 'f', 3);
  while (s.endsWith(QLatin1Char('0'))) s.chop(1);
  if (s.endsWith(QLatin1Char('.'))) s.chop(1);
  return s;
}

double ReadRate(TAmbIniFile* Store, const QString& Key) {
  const QString text = Store->ReadString(kBoot, Key, QString()).trimmed();
  bool ok = false;
  double v = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
  return ok ? v : 0;
}

void WriteRate(TAmbIniFile* Store, const QString& Key, double Rate) {
  if (Rate == 0)
    Store->DeleteKey(kBoot, Key);
  else
    Store->WriteString(kBoot, Key, RateText(Rate));
}

void WriteIntUnlessZero(TAmbIniFile* Store, const QString& Key, int Value) {
  if (Value == 0)
    Store->DeleteKey(kBoot, Key);
  else
    Store->WriteInteger(kBoot, Key, Value);
}

}  // namespace

// Takes at most one quote off each end: '01' becomes 01, while '01','02' becomes 01','02 with its
// inner quotes kept. SaveSettings passes the places through QuotePlace on the way back.
QString StripPlaceQuotes(const QString& Text) {
  QString s = Text;
  if (s.startsWith(QLatin1Char('\''))) s.remove(0, 1);
  if (s.endsWith(QLatin1Char('\''))) s.chop(1);
  return s;
}

// ---- workstation ----

void RegisterInvoiceSections() {
  // The names are the keys by which the accessors find the sections. Those already registered are
  // passed over, so opening a second session adds no duplicates.
  const struct {
    TArmSectionClass Class;
    QString Name, Caption;
  } sections[] = {
      {ArmSectionClass<TBuhSection>(), QStringLiteral("Бухгалтерия"), QStringLiteral("Бухгалтерия")},
      {ArmSectionClass<TInvoiceSection>(), QStringLiteral("Bil"), QStringLiteral("Платежи")},
      {ArmSectionClass<TInvoiceSqlSection>(), QStringLiteral("Invoice"), QStringLiteral("Настройка импорта")},
  };
  for (const auto& s : sections)
    if (!Registered(s.Name)) RegisterArmSection(s.Class, s.Name, s.Caption);
}

void RegisterInvoiceProgramObjects() {
  TXLReportPointData* points = XLReportPoints();
  if (!points->FindPoint(QStringLiteral("MainMenuPoint"))) {
    TXLReportPointItem* p = points->RegisterPoint(QStringLiteral("MainMenuPoint"), QStringLiteral("Отчеты в главном меню"), true);
    p->Comment = QStringList{QStringLiteral("Это точка вызова для общих отчетов,"), QStringLiteral("не требующих дополнительных сведений.")};
  }
  if (!points->FindPoint(QStringLiteral("BilBookPoint"))) {
    TXLReportPointItem* p = points->RegisterPoint(
        QStringLiteral("BilBookPoint"), QStringLiteral("Отчеты в книге покупок-продаж"), false,
        {QStringLiteral("Шапка"), QStringLiteral("firma"), QStringLiteral("Подпись")},
        {TXLPointParamItem::pkValue, TXLPointParamItem::pkValue, TXLPointParamItem::pkValue});
    p->Comment = QStringList{QStringLiteral("Это точка вызова для отчетов в книге продаж-покупок"),
                             QStringLiteral("не требующих дополнительных сведений.")};
    const char* captions[] = {"Шапка отчета", "Фирма", "Подпись"};
    for (int i = 0; i < p->ParamDefs.Count() && i < 3; ++i) p->ParamDefs.Param(i)->Comment = QString::fromUtf8(captions[i]);
  }

  // The group's presence marks the whole set as already added, and the function ends there. A
  // definition added below is skipped too wherever the group exists.
  TFltDefList& defs = FltDefList();
  const QString group = QStringLiteral("Общие справочники");
  for (int i = 0; i < defs.Count(); ++i)
    if (defs.Item(i)->Group() == group) return;
  defs.CurrentGroup = group;
  AddFltDefSelect(defs, QStringLiteral("Юр.лица"), QStringLiteral("Code"), QString(), 1);
  AddFltDefSelect(defs, QStringLiteral("Физ.лица"), QStringLiteral("Code"), QString(), 2);
  AddFltDefSelect(defs, QStringLiteral("Работники"), QStringLiteral("EmpCode"), QString(), 3);
  AddFltDefSelect(defs, QStringLiteral("Раб.места"), QStringLiteral("Place"), QString(), 9);
  AddFltDefSelect(defs, QStringLiteral("Номенклатура"), QStringLiteral("NomCode"), QString(), 5);
  AddFltDef<TFltCOUDef>(defs, QStringLiteral("ЦОУ"), QStringLiteral("Reg"), QString());
  defs.CurrentGroup.clear();
}

TInvoiceArm::TInvoiceArm(QObject* Owner) : TCustomArm(Owner) {
  // Moving a date range's end with its start stays off unless the settings switch it on.
  VarFltSynchroDates = false;
  SetArmLabel(QStringLiteral("INVOICE"));
}

TInvoiceArm::~TInvoiceArm() = default;

// Like the other start steps, runs the base class first and stops if it fails. ConnectDatabase
// differs: it must set the database name before the base connects.
bool TInvoiceArm::OpenSession() {
  if (!TCustomArm::OpenSession()) return false;
  RegisterInvoiceSections();
  return true;
}

bool TInvoiceArm::ConnectDatabase() {
  TAmbDatabase* db = Database();
  if (db && !db->Connected()) db->DatabaseName = QStringLiteral("DatabaseBill");
  return TCustomArm::ConnectDatabase();
}

bool TInvoiceArm::InitReferences() {
  if (!TCustomArm::InitReferences()) return false;
  DetectFirmRefTables();
  return true;
}

bool TInvoiceArm::InitProgramObjects() {
  if (!TCustomArm::InitProgramObjects()) return false;
  RegisterInvoiceProgramObjects();
  return true;
}

// ---- section "Bil" ----

TInvoiceSection::TInvoiceSection() {
  SettingsFormClass = [](TBilCustomSection*) -> std::unique_ptr<TChildFormAvto> { return std::make_unique<TFormBilCfg>(); };
}

// Covers a section destroyed without Close. The database may have gone first and taken its rights
// along, so RightsOfALiveDatabase is asked before the pointer is used. After Close the pointer is
// null.
TInvoiceSection::~TInvoiceSection() {
  if (RightsOfALiveDatabase(FRights)) FRights->RemoveNotify(&RightsLoaded, this);
}

// Gives false when a workplace is missing, yet still reads the remaining settings, so the section
// is filled either way. Without a settings store it returns the base result and reads nothing.
bool TInvoiceSection::LoadSettings() {
  bool result = TBilCustomSection::LoadSettings();
  TAmbSqlIniFile* s = SettingsStore();
  if (!s) return result;
  const auto place = [s](const char* Key) { return StripPlaceQuotes(s->ReadString(kPlace, QString::fromLatin1(Key), QString())); };
  SetBillPlace(place("PlaceBill"));
  SetFltPlaceBill(ResolvePlaceList(place("FltPlaceBill")));
  SetFltPlaceBillAvans(ResolvePlaceList(place("FltPlaceBillAvans")));
  SetBillDirection(s->ReadInteger(kPlace, QStringLiteral("FlgDirBill"), 0));
  SetPayPlace(place("PlacePay"));
  FltPlacePay = ResolvePlaceList(place("FltPlacePay"));
  QStringList missing;
  if (PlaceBill.trimmed().isEmpty()) missing << QStringLiteral("Не определено рабочее место по счетам.");
  if (PlacePay.trimmed().isEmpty()) missing << QStringLiteral("Не определено рабочее место по платежам.");
  if (!missing.isEmpty()) {
    ShowMessage(missing.join(QStringLiteral("\r\n")));
    result = false;
  }

  DefPYear = s->ReadInteger(kBoot, QStringLiteral("DefPYear"), 0);
  DefPMonth = s->ReadInteger(kBoot, QStringLiteral("DefPMonth"), 0);
  DefPost = s->ReadString(kBoot, QStringLiteral("Вид платежа"), QStringLiteral("почтой"));
  TaxPayRate = ReadRate(s, QStringLiteral("TaxPayRate"));
  TaxPayRateP = ReadRate(s, QStringLiteral("TaxPayRateP"));
  DefPayCodeType = s->ReadInteger(kBoot, QStringLiteral("DefPayCodeType"), 0);
  BookBuyByBill = s->ReadInteger(kBoot, QStringLiteral("BookBuyByBill"), 0);
  Answer = LoadBillSignatories(s);
  OKPD = s->ReadString(kBoot, QStringLiteral("OKPD"), QString());
  ObjectNal = s->ReadString(kBoot, QStringLiteral("ObjectNal"), QString());
  Comment = s->ReadString(kBoot, QStringLiteral("Comment"), QString());
  // Automatic posting needs exactly 1, whereas ProvByDocType takes any value but 0: a stored 2
  // leaves the first two off and turns the third on. TGridPrvPay offers and runs its generation
  // only with AutoProvPay.
  AutoProvBill = s->ReadInteger(kBuh, QStringLiteral("AutoProvBill"), 0) == 1;
  AutoProvPay = s->ReadInteger(kBuh, QStringLiteral("AutoProvPay"), 0) == 1;
  ProvByDocType = s->ReadInteger(kBuh, QStringLiteral("ProvByDocType"), 0) != 0;
  // This setting and the next are on unless a stored 0 switches them off.
  BilAutoAddBlc = s->ReadInteger(kBoot, QStringLiteral("BilAutoAddBlc"), 1) != 0;
  PaySrcFinRequired = s->ReadInteger(kBoot, QStringLiteral("PaySrcFinRequired"), 1) != 0;
  return result;
}

void TInvoiceSection::SaveSettings() {
  TBilCustomSection::SaveSettings();
  TAmbSqlIniFile* s = SettingsStore();
  if (!s) return;
  s->WriteString(kPlace, QStringLiteral("PlaceBill"), QuotePlace(PlaceBill));
  s->WriteString(kPlace, QStringLiteral("FltPlaceBill"), QuotePlace(FltPlaceBill));
  s->WriteString(kPlace, QStringLiteral("FltPlaceBillAvans"), QuotePlace(FltPlaceBillAvans));
  s->WriteInteger(kPlace, QStringLiteral("FlgDirBill"), FlgDirBill);
  s->WriteString(kPlace, QStringLiteral("PlacePay"), QuotePlace(PlacePay));
  s->WriteString(kPlace, QStringLiteral("FltPlacePay"), QuotePlace(FltPlacePay));
  s->WriteInteger(kBoot, QStringLiteral("DefPYear"), DefPYear);
  s->WriteInteger(kBoot, QStringLiteral("DefPMonth"), DefPMonth);
  // The default is stored as no key, compared without regard to case. The word must stay the same
  // as the default in LoadSettings, or a saved default would come back as something else.
  if (DefPost.compare(QStringLiteral("почтой"), Qt::CaseInsensitive) == 0)
    s->DeleteKey(kBoot, QStringLiteral("Вид платежа"));
  else
    s->WriteString(kBoot, QStringLiteral("Вид платежа"), DefPost);
  WriteRate(s, QStringLiteral("TaxPayRate"), TaxPayRate);
  WriteRate(s, QStringLiteral("TaxPayRateP"), TaxPayRateP);
  WriteIntUnlessZero(s, QStringLiteral("DefPayCodeType"), DefPayCodeType);
  WriteIntUnlessZero(s, QStringLiteral("BookBuyByBill"), BookBuyByBill);
  s->WriteString(kBoot, QStringLiteral("OKPD"), OKPD);
  s->WriteString(kBoot, QStringLiteral("ObjectNal"), ObjectNal);
  s->WriteString(kBoot, QStringLiteral("Comment"), Comment);
  s->WriteInteger(kBoot, QStringLiteral("BilAutoAddBlc"), BilAutoAddBlc ? 1 : 0);
  s->WriteInteger(kBoot, QStringLiteral("PaySrcFinRequired"), PaySrcFinRequired ? 1 : 0);
}

bool TInvoiceSection::Open() {
  if (!TBilCustomSection::Open()) return false;
  if (TAmbDatabase* db = Database()) {
    // The pointer is kept so that the callback can later be removed from the very rights object it
    // was added to.
    FRights = &db->Rights();
    FRights->AddNotify(&RightsLoaded, this);
  }
  return true;
}

// The callback is removed before the base closes, so that no rights notice reaches a section being
// shut. Nulling the pointer keeps a second Close or the destructor from removing it twice.
void TInvoiceSection::Close() {
  if (FRights) FRights->RemoveNotify(&RightsLoaded, this);
  FRights = nullptr;
  TBilCustomSection::Close();
}

// Runs on a rights notice. A right that is not found leaves the earlier value in force rather than
// clearing it.
void TInvoiceSection::ApplyRights(TUsrRights& Rights) {
  if (const TUsrRight* r = Rights.FindRight(kRightGroup, QStringLiteral("Счета"))) {
    TActionSet set = BillRights;
    RightToAccessSet(r, set);
    SetRights(set);
  }
  if (const TUsrRight* r = Rights.FindRight(kRightGroup, QStringLiteral("Платежи"))) RightToAccessSet(r, PayRights);
  // Only the exact text Да grants the import; any other value, even the same word in another case,
  // takes it away.
  if (const TUsrRight* r = Rights.FindRight(kRightGroup, QStringLiteral("Импорт в ГИС ГМП")))
    GisImportRight = r->GetAsVariant().ToString() == QStringLiteral("Да");
}

// ---- section "Invoice" ----

TInvoiceSqlSection::TInvoiceSqlSection() {
  SectionColumn = QStringLiteral("Section");
  NameColumn = QStringLiteral("Name");
  ValueColumns = QStringLiteral("Value");
  Record()->SetRecName(QStringLiteral("AmbIniFile"));
  DeclareFields();
}

// Each field name is also the Name of a row in AmbIniFile, as the lookup in LoadSettings shows, so
// a renamed field loses its stored value. The count test makes a repeated call do nothing.
void TInvoiceSqlSection::DeclareFields() {
  if (Record()->FieldCount() > 0) return;
  Record()->DeclareFields({"CentralBase INT", "ImpBlcCode INT", "ImpNomCode INT", "ImpTaxCode INT", "PayPlaces VARCHAR(255)",
                          "ExpPrefix VARCHAR(255)", "Branch INT", "Host VARCHAR(100)", "Port INT", "CallBackPort INT",
                          "TimeOut INT", "KodDohName VARCHAR(500)", "IstDohName VARCHAR(50)", "OperEDOINN VARCHAR(10)",
                          "OperEDOID VARCHAR(3)", "OperEDOName VARCHAR(1000)", "BlocForEDO INT", "FFExport VARCHAR(500)",
                          "FFImport VARCHAR(500)", "FFArhiv VARCHAR(500)", "CodNalog VARCHAR(4)"});
}

QString TInvoiceSqlSection::Text(const char* Field) const { return FieldByName(QString::fromLatin1(Field))->GetAsString(); }
int TInvoiceSqlSection::Int(const char* Field) const { return FieldByName(QString::fromLatin1(Field))->GetAsInteger(); }

bool TInvoiceSqlSection::LoadSettings() {
  // Loading is no change: the stored rows are not rewritten for what was read or defaulted.
  const bool modified = Modified();
  if (!TRecArmSection::LoadSettings()) return false;
  if (Int("TimeOut") <= 0) FieldByName(QStringLiteral("TimeOut"))->SetAsInteger(50000);
  CentralBase = Int("CentralBase") != 0;
  // An empty field does not tell a value stored blank from one never stored, so the table itself
  // is asked. With a row of that name the blank stays; without one the default goes in.
  const auto defaultUnlessRow = [this](const char* Field, const QString& Default) {
    if (!Text(Field).trimmed().isEmpty()) return;
    TAmbQuery q;
    q.SetDatabaseName(Record()->DatabaseName());
    q.SetParamCheck(false);
    q.SQL().Assign({QStringLiteral("SELECT Value FROM AmbIniFile WHERE Name=") + SqlStrLiteral(QString::fromLatin1(Field)) +
                    QStringLiteral(" AND Section=") + SqlStrLiteral(Name())});
    RunQuery(&q, true);
    const bool row = !q.IsEmpty();
    q.Close();
    if (!row) FieldByName(QString::fromLatin1(Field))->SetAsString(Default);
  };
  // The constant is the last resort: a stored row wins, even a blank one, then DefKodDohName from
  // the settings, then this.
  QString kod = QString::fromLatin1(kDefaultKodDohName);
  if (TAmbSqlIniFile* s = SettingsStore()) kod = s->ReadString(QStringLiteral("Invoice"), QStringLiteral("DefKodDohName"), kod);
  defaultUnlessRow("KodDohName", kod);
  defaultUnlessRow("IstDohName", QStringLiteral("18"));
  SetModified(modified);
  return true;
}

// ---- accessors ----

TInvoiceSection* InvoiceSection() {
  // This accessor and the next throw rather than return null, so callers such as BranchNumber use
  // the result untested. A missing section and one of another class end in the same error.
  TVirtualArm* arm = CurrentVirtualArm();
  if (!arm) throw EAmbError(QStringLiteral("Нет рабочего места"));
  auto* s = dynamic_cast<TInvoiceSection*>(arm->SectionByName(QStringLiteral("Bil")));
  if (!s) throw EAmbError(QStringLiteral("Invalid class typecast"));
  return s;
}

TInvoiceSqlSection* InvoiceSqlSection() {
  TVirtualArm* arm = CurrentVirtualArm();
  if (!arm) throw EAmbError(QStringLiteral("Нет рабочего места"));
  auto* s = dynamic_cast<TInvoiceSqlSection*>(arm->SectionByName(QStringLiteral("Invoice")));
  if (!s) throw EAmbError(QStringLiteral("Invalid class typecast"));
  return s;
}

int BranchNumber() { return InvoiceSqlSection()->Int("Branch"); }

// ---- filter definition ----

TFltCOUDef::TFltCOUDef(TFltDefList* List) : TFltDefItem(List) { SetFieldClass(QStringLiteral("TFltBits")); }

// Title, name and index are ignored; the filter is bound by prefix and name, so Reg with the
// prefix Pay. gives Pay.Reg. The field is kept for DoCreated, which has to come after.
void TFltCOUDef::CreateField(TDBFlt* Filter, TFltField* Parent, const QString& FieldName, const QString& Prefix,
                             const QString& Title, const QString& Name, int Index) {
  (void)Title;
  (void)Name;
  (void)Index;
  FField = AddHeadCouFilter(Filter, Prefix + FieldName, Parent);
}

// A handler may hand back another field, which the caller then gets instead. With no field made,
// null is returned and the handler is not called.
TFltField* TFltCOUDef::DoCreated() {
  if (FField && OnCreated) return OnCreated(FField);
  return FField;
}
