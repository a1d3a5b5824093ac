/*
 * Fills new invoice and payment records with defaults and tells which optional columns the tables
 * have. SetDatabase runs AfterInit once, and Open registers the report point. InitNewDocument
 * proposes numbers and a period from the numbering state, and AfterNewDocument feeds the saved
 * invoice back into it, so without that call the numbering does not move on. That state and the
 * column answers are function-local statics, shared by the sections of the process until
 * ResetBilSectionState.
 */
#include "BilCustomSection.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "BilRecords.h"
#include "BilSides.h"
#include "ChildFormAvto.h"
#include "Firm.h"
#include "FormXLBuild.h"
#include "ReportConfig.h"
#include "UserRef.h"
#include "WindowActions.h"
#include "XLReportPoints.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <optional>

std::function<bool()> BilBudgetsInUse = [] { return true; };

namespace {

// The Excel report definitions of every program with bills name who last changed them by the
// suite's users.
const bool GXLUserTextFilled = [] {
  XLDateAndUserTextHook = [](int UserCode, TDateTime Date) { return DateAndUserText(UserCode, Date); };
  return true;
}();

// The starting period is read from the clock when the struct is built, on first use or on reset;
// after that only AfterNewDocument moves it.
struct TNumbering {
  QString LastNumReg;
  int LastNumTrb = 0;
  int LastMonth = QDate::currentDate().month();
  int LastYear = QDate::currentDate().year();
};

TNumbering& Numbering() {
  static TNumbering n;
  return n;
}

// An empty slot means not asked yet, which differs from a stored false.
struct TProbes {
  std::optional<bool> SprCnt, CodVidOper, CorNames, PltNumDate, TaxPay, DateSdActSpr, PayCorNames, PaySrcFin;
};

TProbes& Probes() {
  static TProbes p;
  return p;
}

// One missing name makes the whole answer false, so a partly present group of columns counts as
// absent.
bool HasAll(const TTableRec& Rec, std::initializer_list<const char*> Names) {
  for (const char* n : Names)
    if (!Rec.FindField(QString::fromLatin1(n))) return false;
  return true;
}

bool ProbeBill(const QString& Database, std::initializer_list<const char*> Names) {
  TBilRec rec(Database);
  return HasAll(rec, Names);
}

bool ProbePay(const QString& Database, std::initializer_list<const char*> Names) {
  TPayRec rec(Database);
  return HasAll(rec, Names);
}

bool Cached(std::optional<bool>& Slot, const std::function<bool()>& Probe) {
  // A false answer is kept as well, and a probe that throws leaves the slot empty, so the next
  // call tries again. Slots are not keyed by database: the first section asked answers for the
  // whole process, and a column added later is noticed only after a reset.
  if (!Slot) Slot = Probe();
  return *Slot;
}

void SetInt(TFldsRec* Rec, const char* Name, int Value) {
  // A field the record lacks is skipped silently, which lets one set of defaults serve tables with
  // and without the optional columns.
  if (TFldRec* f = Rec->FindField(QString::fromLatin1(Name))) f->SetAsInteger(Value);
}

void SetText(TFldsRec* Rec, const char* Name, const QString& Value) {
  if (TFldRec* f = Rec->FindField(QString::fromLatin1(Name))) f->SetAsString(Value);
}

void SetDate(TFldsRec* Rec, const char* Name, TDateTime Value) {
  if (TFldRec* f = Rec->FindField(QString::fromLatin1(Name))) f->SetAsDateTime(Value);
}

TDateTime Today() { return TDateTime::FromDate(QDate::currentDate()); }

// Called before the first field is written, so a refused record stays untouched.
void RequirePlace(const QString& Place) {
  if (Place.isEmpty()) throw EAmbError(QStringLiteral("Не определено рабочее место"));
}

// The own legal entity goes into the own sides: recipient and consignor of an outgoing
// document, payer and consignee of an incoming one.
void SetOwnSides(TFldsRec* Rec, int Direction) {
  const int firm = CurrentFirmCode();
  if (firm == 0) return;
  QString payRec, dstSrc;
  PayRecCodeField(Direction, false, payRec);
  DstSrcCodeField(Direction, false, dstSrc);
  if (TFldRec* f = Rec->FindField(payRec)) f->SetAsInteger(firm);
  if (TFldRec* f = Rec->FindField(dstSrc)) f->SetAsInteger(firm);
}

void SetSideKinds(TFldsRec* Rec) {
  // All four parties start in reference 1. A party is found by the pair of reference number and
  // code, so the firm code set by SetOwnSides needs its reference number beside it.
  for (const char* n : {"SprPay", "SprDst", "SprRec", "SprSrc"}) SetInt(Rec, n, 1);
}

// The text as a whole number; 0 when it is none.
int IntegerOf(const QString& Text, bool* Ok = nullptr) {
  bool ok = false;
  const int n = Text.trimmed().toInt(&ok);
  // Ok tells a real zero from text that is no number: "0" gives 0 and true, "15/2" gives 0 and
  // false.
  if (Ok) *Ok = ok;
  return ok ? n : 0;
}

}  // namespace

TBilCustomSection::TBilCustomSection()
    : DefPost(QStringLiteral("почтой")),
      BillRights(MakeActionSet({1, 2, 3, 4, 8})),
      PayRights(MakeActionSet({1, 2, 3, 4, 8})) {}

TBilCustomSection::~TBilCustomSection() = default;

void TBilCustomSection::SetDatabase(TAmbDatabase* Database) {
  TCustomArmSection::SetDatabase(Database);
  // A subclass's hook runs only once the object is whole, so not from the constructor.
  if (!FInitDone) {
    // Set before the call, so AfterInit may itself call SetDatabase without starting over; if it
    // throws, it is not run again.
    FInitDone = true;
    AfterInit();
  }
}

bool TBilCustomSection::EditSettings() {
  if (!SettingsFormClass) return false;
  std::unique_ptr<TChildFormAvto> form = SettingsFormClass(this);
  if (!form) return false;
  form->SetModeAndRecord(actChange, form->GetRecord());
  return form->ShowModal() == mrOk;
}

bool TBilCustomSection::Open() {
  if (!TCustomArmSection::Open()) return false;
  RegisterPrintPoints();
  return true;
}

TPrTitleFormClass TBilCustomSection::SchFacFormClass() {
  const TRepCfg* cfg = RepCfgList().FindCfg(QStringLiteral("SchFac"));
  return cfg ? cfg->FormClass : TPrTitleFormClass();
}

void TBilCustomSection::RegisterPrintPoints() {
  TXLReportPointItem* point = XLReportPoints()->RegisterPoint(
      QStringLiteral("BillPoint"), QStringLiteral("Печать из программы ") + QCoreApplication::applicationName(), false,
      {QStringLiteral("Документ"), QStringLiteral("Руководитель"), QStringLiteral("Бухгалтер")},
      {TXLPointParamItem::pkRecord, TXLPointParamItem::pkValue, TXLPointParamItem::pkValue});
  point->Comment = QStringList{QStringLiteral("Данная точка вызова может использоватся отчетами"),
                               QStringLiteral("которым необходима запись из таблицы счетов.")};
  const char* captions[] = {"Запись из таблицы счетов-фактур", "Руководитель", "Главный бухгалтер"};
  for (int i = 0; i < point->ParamDefs.Count() && i < 3; ++i) point->ParamDefs.Param(i)->Comment = QString::fromUtf8(captions[i]);
}

void TBilCustomSection::InitNewDocument(TFldsRec* Rec, int Direction, const QString& Place) {
  RequirePlace(Place);
  TNumbering& n = Numbering();
  SetInt(Rec, "FlgDir", Direction);
  SetInt(Rec, "flgcmp", 1);
  SetOwnSides(Rec, Direction);
  SetDate(Rec, "DateReg", Today());
  // Only a wholly numeric, nonzero number is continued: "125" proposes "126" and "0099" proposes
  // "100", while "125/2" or an empty text leaves NumReg as it was.
  if (const int last = IntegerOf(n.LastNumReg); last != 0) SetText(Rec, "NumReg", QString::number(last + 1));
  SetDate(Rec, "DateRec", Today());
  SetDate(Rec, "DateTrb", Today());
  if (n.LastNumTrb != 0) SetText(Rec, "NumTrb", QString::number(n.LastNumTrb + 1));
  SetInt(Rec, "PMonth", n.LastMonth);
  SetInt(Rec, "PYear", n.LastYear);
  SetSideKinds(Rec);
  SetText(Rec, "Post", DefPost);
  if (HasTaxPay()) {
    if (TFldRec* f = Rec->FindField(QStringLiteral("TaxPayRate"))) f->SetAsFloat(TaxPayRate);
    SetInt(Rec, "TaxPaySum", 0);
  }
  SetText(Rec, "Place", Place);
}

void TBilCustomSection::AfterNewDocument(TFldsRec* Rec) {
  TNumbering& n = Numbering();
  // Kept as text whatever it holds, so a saved number like "125/2" stops the proposals until a
  // numeric one is saved.
  if (const TFldRec* f = Rec->FindField(QStringLiteral("NumReg"))) n.LastNumReg = f->GetAsString();
  if (const TFldRec* f = Rec->FindField(QStringLiteral("NumTrb"))) {
    bool ok = false;
    const int trb = IntegerOf(f->GetAsString(), &ok);
    // Unlike NumReg, text that is no number keeps the previous value: after 41, an invoice saved
    // with an empty NumTrb still leaves 42 as the next proposal.
    if (ok) n.LastNumTrb = trb;
  }
  if (const TFldRec* f = Rec->FindField(QStringLiteral("PMonth"))) n.LastMonth = f->GetAsInteger();
  if (const TFldRec* f = Rec->FindField(QStringLiteral("PYear"))) n.LastYear = f->GetAsInteger();
}

void TBilCustomSection::InitNewPayment(TFldsRec* Rec, int Direction, const QString& Place) {
  RequirePlace(Place);
  SetInt(Rec, "FlgDir", Direction);
  SetInt(Rec, "flgcmp", 1);
  SetOwnSides(Rec, Direction);
  SetDate(Rec, "DateReg", Today());
  SetSideKinds(Rec);
  SetText(Rec, "Place", Place);
  // The record itself is asked here because HasTaxPay looks at the invoice table, not the payment
  // table.
  if (TFldRec* f = Rec->FindField(QStringLiteral("TaxPayRate"))) {
    f->SetAsFloat(TaxPayRateP);
    SetInt(Rec, "TaxPaySum", 0);
  }
  SetInt(Rec, "CodeType", DefPayCodeType);
}

void TBilCustomSection::GetNomCodeCaption(int Kind, QString& Text) {
  (void)Kind;
  Text = QStringLiteral("Номенклатурный код:");
}

bool TBilCustomSection::HasSprCnt() {
  return Cached(Probes().SprCnt, [this] { return ProbeBill(GetDatabaseName(), {"SprCnt"}); });
}

bool TBilCustomSection::HasCodVidOper() {
  return Cached(Probes().CodVidOper, [this] { return ProbeBill(GetDatabaseName(), {"CodVidOper"}); });
}

bool TBilCustomSection::HasCorNames() {
  return Cached(Probes().CorNames,
                [this] { return ProbeBill(GetDatabaseName(), {"CorPayName", "CorPayAdr", "CorCrgName", "CorCrgAdr"}); });
}

bool TBilCustomSection::HasPltNumDate() {
  return Cached(Probes().PltNumDate, [this] { return ProbeBill(GetDatabaseName(), {"PltNum", "PltDate"}); });
}

bool TBilCustomSection::HasTaxPay() {
  return Cached(Probes().TaxPay, [this] { return ProbeBill(GetDatabaseName(), {"TaxPayRate", "TaxPaySum"}); });
}

bool TBilCustomSection::HasDateSdActSpr() {
  return Cached(Probes().DateSdActSpr, [this] { return ProbeBill(GetDatabaseName(), {"DateSdActSpr"}); });
}

bool TBilCustomSection::HasPayCorNames() {
  return Cached(Probes().PayCorNames,
                [this] { return ProbePay(GetDatabaseName(), {"CorPayName", "CorPayAdr", "CorCrgName", "CorCrgAdr"}); });
}

bool TBilCustomSection::HasPaySrcFin() {
  // Asked on each call, ahead of the cache, so switching budgets on or off takes effect at once.
  // An empty function counts as switched on.
  if (BilBudgetsInUse && !BilBudgetsInUse()) return false;
  return Cached(Probes().PaySrcFin, [this] { return ProbePay(GetDatabaseName(), {"SrcFin"}); });
}

TBilCustomSection* BilSection() {
  TVirtualArm* arm = CurrentVirtualArm();
  if (!arm) throw EAmbError(QStringLiteral("Нет рабочего места"));
  TCustomArmSection* s = arm->SectionByName(QStringLiteral("Bil"));
  auto* bil = dynamic_cast<TBilCustomSection*>(s);
  // A null section ends here too, since dynamic_cast of null gives null.
  if (!bil) throw EAmbError(QStringLiteral("Invalid class typecast"));
  return bil;
}

TBilCustomSection* BilSectionOrNull() {
  try {
    return BilSection();
  } catch (const EAmbError&) {
    // Also the answer when there is no current workstation; exceptions of other types still pass
    // through.
    return nullptr;
  }
}

QString BilLastNumReg() { return Numbering().LastNumReg; }
int BilLastNumTrb() { return Numbering().LastNumTrb; }

void ResetBilSectionState() {
  Numbering() = TNumbering();
  Probes() = TProbes();
}
