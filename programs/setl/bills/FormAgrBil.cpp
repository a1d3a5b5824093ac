/*
 * Adapts the bill window to requirements: the accrual period follows the registration date, a
 * chosen agreement fills the contract and sides, validation works out the penalty flag, and three
 * print names go to the bill print service. A date edit takes two steps, the old date being kept
 * before the update and compared after it. Field access goes through helpers that tolerate a
 * missing record or field, so reads then give zero and writes do nothing.
 */
#include "FormAgrBil.h"

#include "AmbDatabase.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "BilSides.h"
#include "BillPrintService.h"
#include "DateEdit.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "GridAgrBilList.h"
#include "GridFineLst.h"
#include "MonthYearEdit.h"
#include "QueryUtils.h"
#include "SelectEdit.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtWidgets/QLabel>
#include <cmath>

// AgrKey goes in as the bill's present agreement and comes back as the chosen one. While no
// function is set, choosing an agreement fails.
std::function<bool(int& AgrKey, const QString& Number, int PayRef, int PayCode)> SelectAgreementHook;

int PenaltyFlag(double Fine, TDateTime DateFine, Currency SumStr, Currency SumPrc) {
  // A Fine of 0.1 with a date, SumStr 50 and SumPrc 80 gives 1; with SumStr 80 it gives 0, as
  // equal sums do not count.
  return Fine > 0 && !DateFine.IsZero() && SumStr < SumPrc ? 1 : 0;
}

bool PeriodFollowsDate(TDateTime OldDate, TDateTime NewDate, int& Month, int& Year) {
  const QDate now = NewDate.ToDate(), old = OldDate.ToDate();
  if (!now.isValid()) return false;
  // A period that no longer matches the old date was set apart from it and is kept. Old date
  // 15.03.2024 and new 02.04.2024 move 3/2024 to 4/2024 but leave 2/2024 alone. Without a valid
  // old date the period follows the new one.
  if (old.isValid() && (Month != old.month() || Year != old.year())) return false;
  if (Month == now.month() && Year == now.year()) return false;
  Month = now.month();
  Year = now.year();
  return true;
}

namespace {

TFldRec* F(TFldsRec* Rec, const char* Name) { return Rec ? Rec->FindField(QLatin1String(Name)) : nullptr; }
int IntOf(TFldsRec* Rec, const char* Name) {
  const TFldRec* f = F(Rec, Name);
  return f ? f->GetAsInteger() : 0;
}
TDateTime DateOf(TFldsRec* Rec, const char* Name) {
  const TFldRec* f = F(Rec, Name);
  return f ? f->GetAsDateTime() : TDateTime();
}
void SetIntOf(TFldsRec* Rec, const char* Name, int Value) {
  if (TFldRec* f = F(Rec, Name)) f->SetAsInteger(Value);
}

}  // namespace

TFormAgrBil::TFormAgrBil(QWidget* Parent) : TFormBill(Parent) {
  setObjectName(QStringLiteral("FormAgrBil"));
  LNumTrb->setText(QStringLiteral("№ СФ"));
  Pages->AddPage(QStringLiteral("Расшифровка"), QStringLiteral("PgFine"));
  // Hidden until SetRecord meets a record whose place is "fine".
  Pages->setTabVisible(PgFine, false);
  // The page control is taken again so that the new page is one of the window's pages.
  SetPageControl(Pages);
  EDateReg->OnBeforeUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { EDateRegBeforeUpdateRecord(); };
  EDateReg->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) {
    EDateRegUpdateRecord();
    EDateRegExit();
  };
  eNumDem->OnCheck = [this](QObject*, bool Select) { return eNumDemCheck(Select); };
}

TFormAgrBil::~TFormAgrBil() = default;

void TFormAgrBil::SetRecord(TFldsRec* Rec) {
  TFormBill::SetRecord(Rec);
  const TFldRec* place = F(Rec, "Place");
  Pages->setTabVisible(PgFine, place && place->GetAsString().trimmed().compare(QStringLiteral("fine"), Qt::CaseInsensitive) == 0);
}

bool TFormAgrBil::ValidateRecord() {
  if (!TFormBill::ValidateRecord()) return false;
  // Recomputed after the base check in the editing modes only, so viewing leaves the stored flag
  // alone. An absent fine counts as 0 and gives flag 0.
  if (Record && ModeIn(Mode, {actAdd, actChange, actCopy}))
    if (TFldRec* flag = F(Record, "flgfine")) {
      const TFldRec* fine = F(Record, "fine");
      const TFldRec* str = F(Record, "sumstr");
      const TFldRec* prc = F(Record, "sumprc");
      flag->SetAsInteger(PenaltyFlag(fine ? fine->GetAsFloat() : 0, DateOf(Record, "datefine"), str ? str->GetAsCurrency() : Currency(),
                                     prc ? prc->GetAsCurrency() : Currency()));
    }
  return true;
}

void TFormAgrBil::BindControls() {
  TFormBill::BindControls();
  SetRecordTitle(QStringLiteral("Требование"));
}

TFormClass TFormAgrBil::GetPageFormClass(int Index) {
  if (Index == PgFine) return TFormClass::Of<TGridFineLst>();
  if (Index == PgNom) return TFormClass::Of<TGridAgrBilList>();
  return TFormBill::GetPageFormClass(Index);
}

bool TFormAgrBil::GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) {
  if (Index == PgFine) {
    Result = MakeActionSet({actView});
    return true;
  }
  if (Index == PgNom) {
    // An empty set with true gives this page no actions and keeps the base class from supplying
    // its own.
    Result = TActionSet();
    return true;
  }
  return TFormBill::GetPageActions(Form, Index, Result, Rec, PageMode);
}

void TFormAgrBil::AfterRecordShown() { Pages->setCurrentIndex(Mode == actAdd ? int(PgOther) : int(PgNom)); }

bool TFormAgrBil::CheckBeforeSave() {
  if (!TFormBill::CheckBeforeSave()) return false;
  if (!Record) return true;
  if (DateOutsideCurrentYear(DateOf(Record, "DateReg"))) {
    EDateReg->setFocus();
    return false;
  }
  if (DateOutsideCurrentYear(DateOf(Record, "DateTrb"))) {
    eDateTrb->setFocus();
    return false;
  }
  return true;
}

void TFormAgrBil::PrintReport(const QString& Name, int Kind) {
  auto is = [&Name](const char* N) { return Name.compare(QLatin1String(N), Qt::CaseInsensitive) == 0; };
  if ((Kind != 1 && Kind != 2) || !(is("Schet") || is("SchFac") || is("AvSchFac"))) {
    TFormBill::PrintReport(Name, Kind);
    return;
  }
  // The print functions receive only the bill's key, so edits must be stored before they run.
  if (!StoreForPrint()) return;
  const int key = IntOf(Record, "keybill");
  const bool preview = Kind == 2;
  if (is("Schet")) PrintBillAccount(key, preview, true);
  else if (is("SchFac")) PrintBillInvoice(key, preview);
  else PrintBillAdvanceInvoice(key, preview);
}

void TFormAgrBil::EDateRegBeforeUpdateRecord() {
  // Has to be read before the update puts the new date into the record; afterwards the old one is
  // gone.
  FOldDate = DateOf(Record, "DateReg");
  TFormBill::EDateRegBeforeUpdateRecord();
}

void TFormAgrBil::EDateRegUpdateRecord() {
  // Bills that already exist keep their period when the date is changed.
  if (!Record || !ModeIn(Mode, {actAdd, actCopy})) return;
  int month = IntOf(Record, "PMonth"), year = IntOf(Record, "PYear");
  if (!PeriodFollowsDate(FOldDate, DateOf(Record, "DateReg"), month, year)) return;
  SetIntOf(Record, "PMonth", month);
  SetIntOf(Record, "PYear", year);
  EMY->SetRecord(Record);
}

bool TFormAgrBil::eNumDemCheck(bool Select) {
  if (!Select || !Record) return true;
  int key = IntOf(Record, "keycnt");
  const int payCode = IntOf(Record, "CodePay");
  const TFldRec* num = F(Record, "NumDem");
  if (!SelectAgreementHook || !SelectAgreementHook(key, num ? num->GetAsString() : QString(), IntOf(Record, "SprPay"), payCode)) return false;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT AgrKey,AgrNum,BegDate,COALESCE(CorSpr,0),COALESCE(CorCode,0),COALESCE(DstSpr,0),COALESCE(DstCode,0)"),
                 QStringLiteral("FROM AgrHdr WHERE AgrKey=") + SqlIntLiteral(key)});
  if (q.Eof()) {
    q.Close();
    return false;
  }
  SetIntOf(Record, "keycnt", q.Fields(0)->AsInteger());
  F(Record, "NumDem")->SetAsString(q.Fields(1)->AsString());
  F(Record, "DateDem")->SetAsDateTime(q.Fields(2)->AsDateTime());
  // payCode was read before the choice: a bill that already has a payer keeps its payer and
  // consignee, and only one without takes them from the agreement.
  if (payCode == 0) {
    const int corSpr = q.Fields(3)->AsInteger(), corCode = q.Fields(4)->AsInteger();
    const int dstSpr = q.Fields(5)->AsInteger(), dstCode = q.Fields(6)->AsInteger();
    SetIntOf(Record, "SprPay", corSpr);
    SetIntOf(Record, "CodePay", corCode);
    // The consignee as the monthly accrual takes it: the contract's own, else its owner.
    const bool own = dstSpr != 0 && dstCode != 0;
    // Reference and code are taken as a pair: DstSpr 5 with DstCode 0 falls back to both CorSpr
    // and CorCode.
    SetIntOf(Record, "SprDst", own ? dstSpr : corSpr);
    SetIntOf(Record, "CodeDst", own ? dstCode : corCode);
    SetRecord(Record);
  }
  q.Close();
  // Number and date were written straight to the record, so their controls are told to show the
  // new values.
  eNumDem->ShowFieldValue();
  EDateDem->ShowFieldValue();
  return true;
}
