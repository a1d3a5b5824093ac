/*
 * Runs the window of one bank statement document: a header bound to a record, a page of accounting
 * entries and a page of payments. The number edits open lists of payment orders and checks; the
 * chosen one fills the number, sum, correspondent and purpose of the record, and its key is kept
 * in PlpCode or BankChekCode. Both pages find the window through their parents and ask it for
 * centre, sum and side, while a change of the entries writes their total back into the document.
 * UpdateControls is the common point that decides which fields are open, so it runs after each
 * step that may change a link, the entries or the payments. Template, financing source and both
 * choice lists are remembered for the run in function statics.
 */
#include "FormDBank.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbFldLookup.h"
#include "AmbFldRefLookup.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "BankArm.h"
#include "BankStatements.h"
#include "BilBnkSection.h"
#include "BilCustomSection.h"
#include "BilFormControls.h"
#include "BnkSection.h"
#include "BuhPosting.h"
#include "BuhRecords.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "CustomRef.h"
#include "DataSet.h"
#include "Employee.h"
#include "FldCheckBox.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FieldControls.h"
#include "FldRec.h"
#include "GridBankChek.h"
#include "GridPlp.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "TableRec.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>

namespace {

// The firm's account, trimmed; an unknown code gives an empty string.
QString FirmAccount(int Code) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT Account FROM Firm WHERE Code=") + SqlIntLiteral(Code)});
  RunQuery(&q, true);
  return q.IsEmpty() ? QString() : q.Fields(0)->AsString().trimmed();
}

// The lists kept for the rest of the run once made.
QPointer<TGridPlp>& KeptPlpList() {
  // QPointer turns null by itself when the list widget is destroyed, so the callers test it and
  // build a new list instead of using a dead one.
  static QPointer<TGridPlp> list;
  return list;
}
QPointer<TGridBankChek>& KeptChekList() {
  static QPointer<TGridBankChek> list;
  return list;
}

// True only when a non-zero key was chosen. A cancelled choice leaves Key as it was, so the caller
// must go by the result and not by Key.
bool ChoosePlpFromList(int Current, bool Linked, int& Key) {
  QPointer<TGridPlp>& list = KeptPlpList();
  if (!list) {
    // Rights and actions are set up once, when the list is made. actSelect is added to both sets,
    // whatever the bank rights hold.
    list = new TGridPlp();
    TActionSet rights = RecordActionSet();
    if (TBankRight* r = BankRight()) rights = r->PlpRights;
    rights.set(actSelect);
    list->SetRights(rights);
    TActionSet actions;
    list->GetActions(actions);
    actions.set(actSelect);
    list->SetActions(actions);
  }
  // The list outlives the call and would keep the filter of the previous one, so it is set anew
  // each time: on with the value false for a document without an order, off for a linked one, so
  // that the filter can't hide the order the cursor is about to go to.
  if (list->FltFlgExec) {
    list->FltFlgExec->SetIsOn(!Linked);
    list->FltFlgExec->Value = false;
    list->FltFlgExec->IsNull = false;
  }
  if (Current != 0) list->LocateKey(Variant(Current));
  Variant key;
  if (!list->ExecuteSelect(key) || key.IsNull()) return false;
  Key = key.ToInt();
  return Key != 0;
}

// Works as ChoosePlpFromList does and gives its result by the same rule: Key counts only when the
// answer is true.
bool ChooseChekFromList(int Current, bool Linked, int& Key) {
  QPointer<TGridBankChek>& list = KeptChekList();
  if (!list) {
    list = new TGridBankChek();
    TActionSet actions;
    list->GetActions(actions);
    actions.set(actSelect);
    list->SetActions(actions);
  }
  // Replaced on each call because the list is kept. An unlinked document is offered checks without
  // PrvDate; a linked one sees the whole list, where its own check may already have that date.
  list->ExtraCondition = Linked ? QString() : QStringLiteral("Hdr.PrvDate IS NULL");
  if (Current != 0) list->LocateKey(Variant(Current));
  Variant key;
  if (!list->ExecuteSelect(key) || key.IsNull()) return false;
  Key = key.ToInt();
  return Key != 0;
}

// The template chooser of "Проводки по БО", starting from the template chosen last in this run.
int& LastObligationTemplate() {
  // Returned by reference: PostByObligationTemplate both reads the last choice and stores the new
  // one through it. Zero until the first choice.
  static int code = 0;
  return code;
}

}  // namespace

// Financing source of the payment added last, shared by all windows of the run and zero until
// then. AfterEditForm of the payments page writes it, CopySrcFin reads it.
int& LastBankPaySrcFin() {
  static int src = 0;
  return src;
}

// ==== entries page ====

TGridParProvBank::TGridParProvBank(QWidget* Parent) : TGridParProv(Parent) {
  setObjectName(QStringLiteral("GridParProvBank"));
  // The default chooser; being a replaceable function, it can be swapped without touching the
  // posting. Date and sum only fill the parameters of SelectTemplate, and what they hold
  // afterwards is dropped. Without the reference the answer is false, which the caller treats as a
  // cancelled choice.
  ChooseTemplate = [](int& Template, int BudCode) {
    THboRefClass* ref = BuhHboRef();
    if (!ref) return false;
    TDateTime date;
    Currency sum;
    return ref->SelectTemplate(Template, false, date, false, sum, 0, BudCode);
  };
}

// The nearest document window up the parent chain, else the master window if it is one. May be
// null, so each caller has its own fallback.
TFormDBank* TGridParProvBank::Doc() {
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* f = qobject_cast<TFormDBank*>(w)) return f;
  return qobject_cast<TFormDBank*>(MasterWindow.data());
}

// A centre number of zero means the document has none; the user's own centre is used then.
int TGridParProvBank::GetRegCode() {
  TFormDBank* doc = Doc();
  return doc && doc->CentreNo != 0 ? doc->CentreNo : OwnCouNo();
}

// The base class goes first because it may change Action, and the test below must see the final
// value. A new entry gets the budget code shown in the window on both its debit and credit side,
// cut to 20 characters; without a window both are set empty.
void TGridParProvBank::CheckAction(int& Action, const Variant& Key) {
  TGridParProv::CheckAction(Action, Key);
  if (Action != actAdd || !DataRec) return;
  TFormDBank* doc = Doc();
  const QString cbc = doc ? doc->eCBC->text().left(20) : QString();
  SetFieldOf(DataRec, "DebCBC", Variant(cbc));
  SetFieldOf(DataRec, "CreCBC", Variant(cbc));
}

// The window can be shown more than once, so the button is made only when it doesn't exist yet,
// and only if the page allows changing entries.
void TGridParProvBank::FormShow() {
  if (!BtnPostBO && InActionSet(actChange, Actions)) {
    BtnPostBO = AddButton("BtnPostBO", QStringLiteral("Проводки по БО"), QStringLiteral("Проводки по БО"), 2000);
    connect(BtnPostBO, &QAction::triggered, this, [this] { RunCommand([this] { PostByObligationTemplate(); }); });
  }
  TGridParProv::FormShow();
}

// Posts the selected entries, or the current one if none is selected, by a chosen template and
// returns how many were processed. It goes over the keys twice: the first pass checks, the second
// posts, so that a refusal comes before anything is written.
int TGridParProvBank::PostByObligationTemplate() {
  const QString base = BuhState().CurBaseAcc.trimmed();
  if (base.isEmpty()) {
    ShowMessage(QStringLiteral("Не определен базовый счет"));
    return 0;
  }
  TDataSet* ds = GetDataSet();
  TAmbDBGrid* grid = DataGrid();
  if (!ds || !ds->Active() || ds->IsEmpty()) return 0;
  // Reading the selected rows moves the cursor of the data set; the bookmark brings it back to the
  // user's row once the keys are collected.
  const TBookmark here = ds->GetBookmark();
  QList<int> keys;
  if (grid && grid->SelectedRows().Count() > 0) {
    for (int i = 0; i < grid->SelectedRows().Count(); ++i) {
      ds->GotoBookmark(grid->SelectedRows().Items(i));
      keys << ds->FieldByName(QStringLiteral("KeyProv"))->AsInteger();
    }
  } else {
    keys << ds->FieldByName(QStringLiteral("KeyProv"))->AsInteger();
  }
  ds->GotoBookmark(here);
  // One entry without the base account on either side refuses the whole selection. An entry that
  // can't be read is passed over here, but stops the work in the posting pass.
  for (int key : keys) {
    TProvRec entry(CurrentDatabaseName());
    if (!entry.ReadByKey(Variant(key))) continue;
    if (!IsBaseAccount(FieldTextOf(&entry, "Cre").trimmed(), base) && !IsBaseAccount(FieldTextOf(&entry, "Deb").trimmed(), base)) {
      ShowMessage(QStringLiteral("В проводке нет базового счета ") + base);
      return 0;
    }
  }
  TFormDBank* doc = Doc();
  TFldsRec* rec = doc ? doc->GetRecord() : MasterRecord;
  int tpl = LastObligationTemplate();
  if (!ChooseTemplate || !ChooseTemplate(tpl, FieldIntOf(rec, "BudCode"))) return 0;
  // Stored as soon as the template is chosen, so the next call starts from it even if the posting
  // below stops early.
  LastObligationTemplate() = tpl;
  int made = 0, last = 0;
  for (int key : keys) {
    TProvRec entry(CurrentDatabaseName());
    if (!entry.ReadByKey(Variant(key))) {
      ShowMessage(QStringLiteral("Не могу прочитать проводку"));
      break;
    }
    // The side of the base account gives the sign and the codes. An entry of 100.00 with the base
    // account in Cre goes on as 100.00 with CreCBC and CreCOSGU; with the base account only in Deb
    // it goes on as -100.00 with DebCBC and DebCOSGU. If both sides match, credit wins.
    const bool credit = IsBaseAccount(FieldTextOf(&entry, "Cre").trimmed(), base);
    const Currency sum = entry.FieldByName(QStringLiteral("SumPrv"))->GetAsCurrency();
    const int first = PostEntriesByTemplate(
        FieldTextOf(rec, "NumDoc").trimmed(), HTableId, HDocId, rec ? rec->FieldByName(QStringLiteral("DateReg"))->GetAsDateTime() : TDateTime(),
        entry.FieldByName(QStringLiteral("DateReg"))->GetAsDateTime(), TableId, DocId(), credit ? sum : -sum, QString(), QString(),
        FieldIntOf(&entry, "ZhoCode"), tpl, FieldIntOf(&entry, "BudCode"), FieldTextOf(&entry, credit ? "CreCBC" : "DebCBC").trimmed(),
        FieldTextOf(&entry, credit ? "CreCBC" : "DebCBC").trimmed(), FieldTextOf(&entry, credit ? "CreCOSGU" : "DebCOSGU").trimmed(),
        FieldTextOf(&entry, credit ? "CreCOSGU" : "DebCOSGU").trimmed(), GetRegCode(), true);
    // Zero means nothing was posted for this entry. The loop ends, but entries handled before it
    // stay counted, and the page is still refreshed for them.
    if (first == 0) break;
    last = first;
    ++made;
  }
  // LocateKey gets the key returned for the last entry processed. Nothing is reopened or reported
  // as changed when no entry was posted.
  if (made > 0) {
    LocateKey(Variant(last));
    Reopen();
    DoDataChanged();
  }
  return made;
}

// ==== payments page ====

TGridPayGroupBank::TGridPayGroupBank(QWidget* Parent) : TGridPayGroup(Parent) { setObjectName(QStringLiteral("GridPayGroupBank")); }

TFormDBank* TGridPayGroupBank::Doc() {
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* f = qobject_cast<TFormDBank*>(w)) return f;
  return qobject_cast<TFormDBank*>(MasterWindow.data());
}

// Taken from the window's record at the moment of the call, so the page sees a sum that isn't
// saved yet. Without a window it is zero.
Currency TGridPayGroupBank::GetDocSum() {
  TFormDBank* doc = Doc();
  return doc ? doc->DocSum() : Currency();
}

int TGridPayGroupBank::GetBudCode() { return FieldIntOf(MasterRecord, "BudCode"); }

QString TGridPayGroupBank::GetSumFieldName() {
  TFormDBank* doc = Doc();
  return doc ? doc->SumFieldName() : QStringLiteral("SumDeb");
}

// A debit document gives 0, any other 1; an account with Ssuda set turns this round. So IsDeb=1
// gives 0 on an ordinary account and 1 - 0 = 1 on such a one. If the account can't be read, the
// direction stays unturned.
int TGridPayGroupBank::GetDirection() {
  int dir = FieldIntOf(MasterRecord, "IsDeb") == 1 ? 0 : 1;
  TSettlementAccount acc;
  if (ReadCurrentSettlementAccount(acc) && acc.Ssuda) dir = 1 - dir;
  return dir;
}

int TGridPayGroupBank::GetOwnCode() { return FieldIntOf(MasterRecord, "BaseCode"); }
int TGridPayGroupBank::GetCorrRefKind() { return FieldIntOf(MasterRecord, "KorrType"); }
int TGridPayGroupBank::GetCorrCode() { return FieldIntOf(MasterRecord, "KorrCode"); }

// The place depends on the kind of correspondent and comes from the section "Bil" of the current
// workplace. Without a workplace or that section the text is empty; GetBillPlaces and GetPayType
// fall back in the same way, the latter to 0.
QString TGridPayGroupBank::GetPlaceText() {
  TVirtualArm* arm = CurrentVirtualArm();
  auto* bil = arm ? dynamic_cast<TBilBnkSection*>(arm->SectionByName(QStringLiteral("Bil"))) : nullptr;
  return bil ? bil->PayPlaceOf(GetCorrRefKind()) : QString();
}

QString TGridPayGroupBank::GetBillPlaces() {
  TVirtualArm* arm = CurrentVirtualArm();
  auto* bil = arm ? dynamic_cast<TBilBnkSection*>(arm->SectionByName(QStringLiteral("Bil"))) : nullptr;
  return bil ? bil->BillPlacesOf(GetCorrRefKind()) : QString();
}

int TGridPayGroupBank::GetPayType() {
  TVirtualArm* arm = CurrentVirtualArm();
  auto* bil = arm ? dynamic_cast<TBilBnkSection*>(arm->SectionByName(QStringLiteral("Bil"))) : nullptr;
  return bil ? bil->DefCodeTPay : 0;
}

// Settles the financing source of a payment after the base class has had its turn. A payment table
// without SrcFin is left alone.
void TGridPayGroupBank::CopySrcFin(TFldsRec* Pay) {
  TGridPayGroup::CopySrcFin(Pay);
  TFldRec* src = Pay ? Pay->FindField(QStringLiteral("SrcFin")) : nullptr;
  if (!src) return;
  // One source over all the document's entries decides; else the one added last in this run.
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // 'border' is the same table mark that InitPageForm gives the entries page, and together with
  // the document's code it picks this document's entries. DISTINCT folds entries with the same
  // pair of sources into one row.
  q.SQL().Assign({QStringLiteral("SELECT DISTINCT Deb.SrcFin,Cre.SrcFin FROM BUHPROV Prv"),
                  QStringLiteral("LEFT JOIN buhplan Deb ON Deb.Plan_Id=Prv.Plan_Id AND Deb.Path=Prv.Deb"),
                  QStringLiteral("LEFT JOIN buhplan Cre ON Cre.Plan_Id=Prv.Plan_Id AND Cre.Path=Prv.Cre"),
                  QStringLiteral("WHERE Prv.Table_Id='border' AND Prv.Doc_ID=") + SqlIntLiteral(FieldIntOf(MasterRecord, "code"))});
  RunQuery(&q, true);
  // A single row with equal sources on both sides overrides what the base class set. Two entries
  // with sources 3 and 3 fold into one row and give 3; if one of them has 3 and 4 there are two
  // rows, and the field keeps its value.
  if (q.RecordCount() == 1 && !q.Fields(0)->IsNull() && q.Fields(0)->AsInteger() == q.Fields(1)->AsInteger())
    src->SetAsInteger(q.Fields(0)->AsInteger());
  // The remembered source only fills a gap: a field that already holds a non-zero source isn't
  // touched.
  if (src->IsNull() || src->GetAsInteger() == 0) src->SetAsInteger(LastBankPaySrcFin());
}

// The base class may change Action, so it is called before the tests. Both a new and a copied
// payment get the document's centre, or the user's own if the document has none.
void TGridPayGroupBank::CheckAction(int& Action, const Variant& Key) {
  TGridPayGroup::CheckAction(Action, Key);
  if (!DataRec || (Action != actAdd && Action != actCopy)) return;
  // A copy takes over the requisites but not the amounts, which would otherwise count the same
  // money twice. Fields the table doesn't have are skipped.
  if (Action == actCopy)
    for (const char* name : {"SumPay", "sumprc", "SumStr"})
      if (TFldRec* f = DataRec->FindField(QLatin1String(name))) f->SetAsCurrency(Currency());
  TFormDBank* doc = Doc();
  SetFieldOf(DataRec, "Reg", Variant(doc && doc->CentreNo != 0 ? doc->CentreNo : OwnCouNo()));
}

// Only an added and accepted payment sets the source for later ones; a copied or changed one
// doesn't. The window is updated even after a cancel, since its correspondent fields depend on
// whether payments exist.
void TGridPayGroupBank::AfterEditForm(bool Result, int Action) {
  TGridPayGroup::AfterEditForm(Result, Action);
  if (Result && Action == actAdd && DataRec)
    if (const TFldRec* f = DataRec->FindField(QStringLiteral("SrcFin")); f && !f->IsNull()) LastBankPaySrcFin() = f->GetAsInteger();
  if (TFormDBank* doc = Doc()) doc->UpdateControls();
}

// ==== the document window ====

TFormDBank::TFormDBank(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormDBank"));
  DesignCaption = QStringLiteral("Документ в выписке");
  setWindowTitle(DesignCaption);
  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  auto* grid = new QGridLayout(PMain);
  grid->setContentsMargins(6, 6, 6, 2);
  const auto label = [&](const QString& Text, int Row, int Col) {
    auto* l = new QLabel(Text, PMain);
    grid->addWidget(l, Row, Col);
    return l;
  };
  const auto panelLabel = [&](const char* Name) {
    auto* l = new QLabel(PMain);
    l->setObjectName(QLatin1String(Name));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(80);
    return l;
  };

  label(QStringLiteral("Рег.№"), 0, 0);
  ENumDoc = NewBilEdit(PMain, "ENumDoc", "NumDoc", 110);
  ENumDoc->SetButtonEditStyle(AmbBESCustom);
  grid->addWidget(ENumDoc, 0, 1);
  label(QStringLiteral("Чек.№"), 0, 2);
  // Bound to the same field NumDoc as the order number beside it. UpdateControls takes the field
  // away from one of the two edits as soon as an order or a check is linked.
  EBnkChek = NewBilEdit(PMain, "EBnkChek", "NumDoc", 110);
  EBnkChek->SetButtonEditStyle(AmbBESCustom);
  grid->addWidget(EBnkChek, 0, 3);
  EIsDeb = new TFldComboBox(PMain);
  EIsDeb->setObjectName(QStringLiteral("EIsDeb"));
  EIsDeb->SetFieldName(QStringLiteral("IsDeb"));
  EIsDeb->SetIsNumeric(true);
  EIsDeb->SetChoiceList({QStringLiteral("Дебет;1"), QStringLiteral("Кредит;2")});
  grid->addWidget(EIsDeb, 0, 4);
  label(QStringLiteral("На сумму"), 0, 5);
  // SumDeb is only the starting column; SetRecord switches the edit to SumCre for a credit
  // document.
  eSumDoc = NewBilEdit(PMain, "eSumDoc", "SumDeb", 130);
  grid->addWidget(eSumDoc, 0, 6);

  auto* korr = new QWidget(PMain);
  auto* kl = new QHBoxLayout(korr);
  kl->setContentsMargins(0, 0, 0, 0);
  EKorrType = new TAmbFldCorRef(korr);
  EKorrType->setObjectName(QStringLiteral("EKorrType"));
  EKorrType->SetRefNumbers({1, 2});
  EKorrType->SetFieldName(QStringLiteral("KorrType"));
  EKorrType->setFixedWidth(150);
  EKorrCode = new TAmbFldRefLookup(korr);
  EKorrCode->setObjectName(QStringLiteral("EKorrCode"));
  EKorrCode->SetFieldName(QStringLiteral("KorrCode"));
  // The code has a meaning only together with KorrType, which tells the lookup which reference it
  // belongs to.
  EKorrCode->SetFieldNameRef(QStringLiteral("KorrType"));
  EKorrCode->setFixedWidth(110);
  NKorrType = panelLabel("NKorrType");
  EKorrCode->SetDisplayControl(NKorrType);
  kl->addWidget(EKorrType);
  kl->addWidget(EKorrCode);
  kl->addWidget(NKorrType, 1);
  grid->addWidget(korr, 1, 0, 1, 7);

  label(QStringLiteral("Кор.счет"), 2, 0);
  EKorr = NewBilEdit(PMain, "EKorr", "korracc", 200);
  grid->addWidget(EKorr, 2, 1, 1, 2);
  label(QStringLiteral("ЦОУ"), 2, 3);
  eRegCode = panelLabel("eRegCode");
  grid->addWidget(eRegCode, 2, 4);
  label(QStringLiteral("Основание"), 3, 0);
  eOsnov = NewBilEdit(PMain, "eOsnov", "Comm", 0);
  grid->addWidget(eOsnov, 3, 1, 1, 6);
  label(QStringLiteral("КБК"), 4, 0);
  // A plain label, not bound to a field: ShowLinkCodes fills it from the linked order. The entries
  // page reads its text for new entries, so anything else shown here would end up in their budget
  // codes.
  eCBC = panelLabel("eCBC");
  eCBC->setMinimumWidth(180);
  grid->addWidget(eCBC, 4, 1, 1, 2);
  label(QStringLiteral("КОСГУ"), 4, 3);
  ECosgu = panelLabel("ECosgu");
  grid->addWidget(ECosgu, 4, 4);
  ECLR = new TFldCheckBox(PMain);
  ECLR->setObjectName(QStringLiteral("ECLR"));
  ECLR->setText(QStringLiteral("Обработка в CLR"));
  ECLR->SetFieldName(QStringLiteral("CLR"));
  grid->addWidget(ECLR, 4, 5, 1, 2);
  label(QStringLiteral("Бюджет"), 5, 0);
  EBudCode = new TAmbFldRefLookup(PMain);
  EBudCode->setObjectName(QStringLiteral("EBudCode"));
  EBudCode->SetFieldName(QStringLiteral("BudCode"));
  EBudCode->SetSysNo(31);
  EBudCode->setFixedWidth(80);
  auto* budName = panelLabel("EBudCodeName");
  EBudCode->SetDisplayControl(budName);
  grid->addWidget(EBudCode, 5, 1);
  grid->addWidget(budName, 5, 2, 1, 5);

  GTreasury = new QGroupBox(QStringLiteral(" Информация из Казначейства "), PMain);
  GTreasury->setObjectName(QStringLiteral("GTreasury"));
  auto* tg = new QGridLayout(GTreasury);
  tg->addWidget(new QLabel(QStringLiteral("Наименование"), GTreasury), 0, 0);
  EC_NAME = NewBilEdit(GTreasury, "EC_NAME", "C_NAME", 0);
  tg->addWidget(EC_NAME, 0, 1, 1, 5);
  tg->addWidget(new QLabel(QStringLiteral("ИНН"), GTreasury), 1, 0);
  EC_INN = NewBilEdit(GTreasury, "EC_INN", "C_INN", 110);
  tg->addWidget(EC_INN, 1, 1);
  tg->addWidget(new QLabel(QStringLiteral("КПП"), GTreasury), 1, 2);
  EC_KPP = NewBilEdit(GTreasury, "EC_KPP", "C_KPP", 100);
  tg->addWidget(EC_KPP, 1, 3);
  tg->addWidget(new QLabel(QStringLiteral("Р/Счет"), GTreasury), 1, 4);
  EC_Account = NewBilEdit(GTreasury, "EC_Account", "C_Account", 180);
  tg->addWidget(EC_Account, 1, 5);
  grid->addWidget(GTreasury, 6, 0, 1, 7);

  PCrucial = new QWidget(PMain);
  PCrucial->setObjectName(QStringLiteral("PCrucial"));
  auto* cl = new QHBoxLayout(PCrucial);
  cl->setContentsMargins(0, 0, 0, 0);
  cl->addWidget(new QLabel(QStringLiteral("Ответственный"), PCrucial));
  ECrucial = new TAmbFldRefLookup(PCrucial);
  ECrucial->setObjectName(QStringLiteral("ECrucial"));
  ECrucial->SetFieldName(QStringLiteral("Crucial"));
  ECrucial->SetSysNo(kEmployeeRef);
  ECrucial->setFixedWidth(80);
  auto* crucialName = new QLabel(PCrucial);
  ECrucial->SetDisplayControl(crucialName);
  cl->addWidget(ECrucial);
  cl->addWidget(crucialName, 1);
  grid->addWidget(PCrucial, 7, 0, 1, 7);
  // The panel depends on the database: without a column Crucial in Pay it stays hidden.
  PCrucial->setVisible(::ColumnExists(QStringLiteral("Crucial"), QStringLiteral("Pay")));
  grid->setColumnStretch(6, 1);
  AddControl(PMain, 0);

  PageControl1 = new TAmbPageControl(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  // The order of the pages matters: 0 is entries and 1 is payments in GetPageFormClass,
  // GetPageActions, EntriesPage and PaymentsPage.
  PageControl1->AddPage(QStringLiteral("Проводки"), QStringLiteral("PGProv"));
  PageControl1->AddPage(QStringLiteral("Платежи"), QStringLiteral("PGPay"));
  AddControl(PageControl1, 1);
  SetPageControl(PageControl1);
  // HasEntries and HasPayments look at the pages and not into the database, so both pages are
  // listed for opening; an unopened page counts as empty and would leave fields unlocked.
  AutoOpenPages << 0 << 1;

  // Entering and leaving these edits is handled in eventFilter, which compares the value before
  // and after.
  for (QWidget* w : {static_cast<QWidget*>(ENumDoc), static_cast<QWidget*>(EBnkChek), static_cast<QWidget*>(eSumDoc)})
    w->installEventFilter(this);
  ENumDoc->OnButtonClick = [this](QObject*) { ENumDocButtonClick(); };
  EBnkChek->OnButtonClick = [this](QObject*) { EBnkChekButtonClick(); };
  // The choosers are replaceable functions; the button handlers do nothing when one is empty.
  ChoosePlp = ChoosePlpFromList;
  ChooseChek = ChooseChekFromList;
  resize(860, 620);
}

// Deletes the header controls while the members of this class still exist. Left to the base
// destructor, they would go only after those members.
TFormDBank::~TFormDBank() {
  delete PMain;
  PMain = nullptr;
}

int TFormDBank::IntValue(const char* Name) const { return FieldIntOf(Record, Name); }

// Null while the page isn't made yet, so the callers test the result.
TGridParProvBank* TFormDBank::EntriesPage() { return qobject_cast<TGridParProvBank*>(GetPageForm(0)); }
TGridPayGroupBank* TFormDBank::PaymentsPage() { return qobject_cast<TGridPayGroupBank*>(GetPageForm(1)); }

// False also for a page that isn't there or whose data set is closed, not just for one without
// rows.
bool TFormDBank::HasEntries() {
  TGridParProvBank* p = EntriesPage();
  return p && p->IsDataSetActive() && p->HasRecords();
}

bool TFormDBank::HasPayments() {
  TGridPayGroupBank* p = PaymentsPage();
  return p && p->IsDataSetActive() && p->HasRecords();
}

// The document keeps its sum in one of two columns: SumDeb for IsDeb=1, SumCre for any other
// value.
QString TFormDBank::SumFieldName() { return IntValue("IsDeb") == 1 ? QStringLiteral("SumDeb") : QStringLiteral("SumCre"); }

// A missing record, column or value counts as zero.
Currency TFormDBank::DocSum() {
  const TFldRec* f = Record ? Record->FindField(SumFieldName()) : nullptr;
  return f && !f->IsNull() ? f->GetAsCurrency() : Currency();
}

TFormClass TFormDBank::GetPageFormClass(int Index) {
  if (Index == 0) return TFormClass::Of<TGridParProvBank>();
  if (Index == 1) return TFormClass::Of<TGridPayGroupBank>();
  return {};
}

// Ties the entries to this document by table mark and code, and puts the base account on the
// document's own side: a debit document proposes it as debit and leaves credit empty, a credit one
// the other way round.
void TFormDBank::InitPageForm(TAmbForm* Form, int Index) {
  TChildFormAvto::InitPageForm(Form, Index);
  if (auto* entries = qobject_cast<TGridParProvBank*>(Form)) {
    const QString base = BuhState().CurBaseAcc;
    entries->SetHTableId(QStringLiteral("border"));
    entries->SetHDocId(IntValue("code"));
    entries->NumField = QStringLiteral("NumDoc");
    entries->DateField = QStringLiteral("DateReg");
    entries->SumField = SumFieldName();
    entries->DefaultDeb = IntValue("IsDeb") == 1 ? base : QString();
    entries->DefaultCre = IntValue("IsDeb") == 1 ? QString() : base;
    entries->SumAccounts = base;
  }
}

void TFormDBank::GetPageKeyFields(int Index, QString& Names) {
  if (Index == 1) Names = QStringLiteral("KeyPay");
  else TChildFormAvto::GetPageKeyFields(Index, Names);
}

bool TFormDBank::GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) {
  const bool editing = TChildFormAvto::GetPageActions(Form, Index, Result, Rec, PageMode);
  // Replaces the set the base class chose for the payments: in view mode they can only be looked
  // at. The returned flag is still the base class's.
  if (Index == 1) Result = IsEditMode(PageMode) ? MakeActionSet({actAdd, actChange, actDelete, actCopy, actView}) : MakeActionSet({actView});
  return editing;
}

// The column of the sum edit and the visibility of the CLR box depend on the record, so they are
// settled before the base class takes it over. A null record is passed on and ends the work there.
void TFormDBank::SetRecord(TFldsRec* Rec) {
  if (Rec) {
    eSumDoc->SetFieldName(FieldIntOf(Rec, "IsDeb") == 1 ? QStringLiteral("SumDeb") : QStringLiteral("SumCre"));
    ECLR->setVisible(Rec->FindField(QStringLiteral("CLR")) != nullptr);
  }
  TChildFormAvto::SetRecord(Rec);
  if (!Rec) return;
  QString cbc, cosgu;
  // The two codes aren't read from the document itself but from its order. Without an order, or if
  // its row is gone, both labels are cleared, so that nothing remains from the previous record.
  if (const int plp = FieldIntOf(Rec, "PlpCode"); plp != 0) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    q.SQL().Assign({QStringLiteral("SELECT BCCFix,Cosgu FROM plp WHERE KeyPlp=") + SqlIntLiteral(plp)});
    RunQuery(&q, true);
    if (!q.IsEmpty()) {
      cbc = q.Fields(0)->AsString().trimmed();
      cosgu = q.Fields(1)->AsString().trimmed();
    }
  }
  ShowLinkCodes(cbc, cosgu);
  // The starting point for NumberExit: the loaded number counts as the one the link belongs to.
  FLinkText = FieldTextOf(Rec, "NumDoc").trimmed();
  FEntryText = FLinkText;
  UpdateControls();
}

void TFormDBank::ShowLinkCodes(const QString& Cbc, const QString& Cosgu) {
  eCBC->setText(Cbc);
  ECosgu->setText(Cosgu);
}

void TFormDBank::GetCaptionText(QString& Text) {
  QString date;
  if (const TFldRec* f = Record ? Record->FindField(QStringLiteral("DateReg")) : nullptr; f && !f->IsNull())
    date = f->GetAsDateTime().ToDate().toString(QStringLiteral("dd.MM.yyyy"));
  Text = (IntValue("IsDeb") == 1 ? QStringLiteral("Дебет") : QStringLiteral("Кредит")) + QStringLiteral(" по расч.счету ") +
         AccountDisplayText() + QStringLiteral(" от ") + date;
}

bool TFormDBank::DoOnBeforePageChange(QObject* Form) {
  (void)Form;
  // The answer is that of CheckBeforeSave, so a refusal there also refuses the change of page.
  return CheckBeforeSave();
}

void TFormDBank::PageDataChanged(QObject* Form) {
  TChildFormAvto::PageDataChanged(Form);
  // The entries decide the document's sum: their total goes into the record's column and is shown
  // at once. This is why UpdateControls locks the sum edit while entries exist.
  if (TGridParProvBank* entries = EntriesPage(); entries && Form == entries && Record) {
    if (TFldRec* f = Record->FindField(SumFieldName())) f->SetAsCurrency(entries->EntriesSum());
    eSumDoc->ShowFieldValue();
  }
  UpdateControls();
}

void TFormDBank::BindControls() {
  TChildFormAvto::BindControls();
  // The centre is kept in CentreNo and not in a bound field, so its label has to be filled by hand
  // at each binding.
  eRegCode->setText(CouNumberText(CentreNo));
}

void TFormDBank::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  // Comes after the base class, which sets the controls by mode alone; the finer rules on links,
  // entries and payments must have the last word.
  UpdateControls();
}

void TFormDBank::FormShow() {
  TChildFormAvto::FormShow();
  UpdateControls();
}

// Works out from the record and the pages which fields are open. It does nothing outside edit
// mode, where the state set by the base class stands. It may be called any number of times, as
// each call starts from the full set of rules.
void TFormDBank::UpdateControls() {
  if (!Record || !IsEditMode(Mode)) return;
  const int plp = IntValue("PlpCode");
  const int chek = IntValue("BankChekCode");
  const bool entries = HasEntries();
  // The correspondent is free only for a document without order, check and payments. Once one of
  // them exists, it must stay the one they were made for.
  const bool korr = plp == 0 && chek == 0 && !HasPayments();
  SetControlEnabled(EKorrCode, korr);
  SetControlEnabled(EKorrType, korr);
  if (ECLR->isVisible()) SetControlEnabled(ECLR, !entries);
  bool num = true, chekEd = true, sum = !entries, osnov = true;
  const QString numField = QStringLiteral("NumDoc");
  // With an order linked, its sum and purpose are locked and the check edit loses the field. The
  // order number itself stays open: typing another one is the way to drop the link, see
  // NumberExit.
  if (plp != 0) {
    sum = false;
    osnov = false;
    chekEd = false;
    EBnkChek->SetFieldName(QString());
    ENumDoc->SetFieldName(numField);
  } else if (chek != 0) {
    // With a check linked the roles change: the check edit holds the number and the order edit is
    // unbound and locked. The sum is locked as well, but the purpose stays open.
    sum = false;
    num = false;
    ENumDoc->SetFieldName(QString());
    EBnkChek->SetFieldName(numField);
  } else {
    // Without a link both edits show NumDoc, so a number typed in one appears in the other after
    // the binding below.
    ENumDoc->SetFieldName(numField);
    EBnkChek->SetFieldName(numField);
  }
  bool korrAcc = true;
  // A filled ImpCode locks the order number, correspondent account and sum on top of the rules
  // above; it can only close fields, never open them. With the field present but empty, a linked
  // check still closes the correspondent account. Tables without the field skip this step.
  if (const TFldRec* imp = Record->FindField(QStringLiteral("ImpCode"))) {
    const bool empty = imp->IsNull() || imp->GetAsString().trimmed().isEmpty();
    num = num && empty && chek == 0;
    korrAcc = empty && chek == 0;
    sum = sum && empty;
  }
  SetControlEnabled(ENumDoc, num);
  SetControlEnabled(EBnkChek, chekEd);
  SetControlEnabled(eSumDoc, sum);
  SetControlEnabled(eOsnov, osnov);
  SetControlEnabled(EKorr, korrAcc);
  SetControlEnabled(EIsDeb, false);
  eRegCode->setEnabled(false);
  // The field names of the number edits may have changed above, so the controls are bound again to
  // show the values of their present fields.
  BindControlsToRecord(ENumDoc->parentWidget(), Record);
}

// An order or check can't be chosen while payments or entries rest on the present one. The user is
// told of the first obstacle found, payments before entries.
bool TFormDBank::LinkMayChange() {
  if (HasPayments()) {
    ShowMessage(QStringLiteral("Есть платежи!"));
    return false;
  }
  if (HasEntries()) {
    ShowMessage(QStringLiteral("Есть проводки!"));
    return false;
  }
  return true;
}

void TFormDBank::ENumDocButtonClick() {
  if (!LinkMayChange()) return;
  int key = 0;
  const int current = IntValue("PlpCode");
  // The second argument tells the chooser whether a link exists already, which makes it drop its
  // filter. Without a choice the record isn't touched.
  if (!ChoosePlp || !ChoosePlp(current, current != 0, key)) return;
  ApplyOrder(key);
}

void TFormDBank::EBnkChekButtonClick() {
  if (!LinkMayChange()) return;
  int key = 0;
  const int current = IntValue("BankChekCode");
  if (!ChooseChek || !ChooseChek(current, current != 0, key)) return;
  ApplyCheck(key);
}

// The query must give number, sum and firm as its first three columns. It stays open, so the
// caller reads its further columns from index 3 on. False when the row doesn't exist; Doc is
// unchanged then. The number is cut to 10 characters.
bool TFormDBank::ReadLinkedDoc(TAmbQuery& Query, const QString& Sql, TLinkedDoc& Doc) {
  Query.SetDatabaseName(CurrentDatabaseName());
  Query.SQL().Assign({Sql});
  RunQuery(&Query, true);
  if (Query.IsEmpty()) return false;
  Doc.Num = Query.Fields(0)->AsString().trimmed().left(10);
  Doc.Sum = Query.Fields(1)->AsCurrency();
  Doc.Firm = Query.Fields(2)->AsInteger();
  return true;
}

// Copies the order or check into the record; LinkField says which of the two links gets the key.
// The values replace what was typed before, and nothing is saved here.
void TFormDBank::TakeLinkedDoc(const char* LinkField, int Key, const TLinkedDoc& Doc) {
  SetFieldOf(Record, LinkField, Variant(Key));
  SetFieldOf(Record, "NumDoc", Variant(Doc.Num));
  if (IntValue("IsDeb") == 1) Record->FieldByName(QStringLiteral("SumDeb"))->SetAsCurrency(-Doc.Sum);
  else Record->FieldByName(QStringLiteral("SumCre"))->SetAsCurrency(Doc.Sum);
  SetFieldOf(Record, "KorrType", Variant(1));
  SetFieldOf(Record, "KorrCode", Variant(Doc.Firm));
  // The account comes from the firm's own row, not from the linked document, and is cut to 20
  // characters.
  SetFieldOf(Record, "KorrAcc", Variant(FirmAccount(Doc.Firm).left(20)));
  SetFieldOf(Record, "Comm", Variant(Doc.Comm));
  ShowLinkCodes(Doc.Cbc, Doc.Cosgu);
  CentreNo = Doc.Centre;
  // Without this, leaving the number edit would find a text different from the remembered one and
  // drop the link just made.
  FLinkText = Doc.Num;
  // BindControls follows the change of CentreNo, because it writes the centre's label.
  // UpdateControls comes last and locks the fields by the new link.
  BindControls();
  UpdateControls();
}

// An order that no longer exists leaves the record as it is. The purpose is cut to 250 characters.
void TFormDBank::ApplyOrder(int Key) {
  if (!Record) return;
  TAmbQuery q;
  TLinkedDoc doc;
  if (!ReadLinkedDoc(q, QStringLiteral("SELECT NumDoc,SumDoc,CodeRec,Fix,BCCFix,Cosgu,RegCode FROM plp WHERE KeyPlp=") + SqlIntLiteral(Key), doc)) return;
  doc.Comm = q.Fields(3)->AsString().trimmed().left(250);
  doc.Cbc = q.Fields(4)->AsString().trimmed();
  doc.Cosgu = q.Fields(5)->AsString().trimmed();
  doc.Centre = q.Fields(6)->AsInteger();
  TakeLinkedDoc("PlpCode", Key, doc);
}

// A check brings no purpose and no codes here: the purpose is a fixed text, and the empty codes
// clear both labels.
void TFormDBank::ApplyCheck(int Key) {
  if (!Record) return;
  TAmbQuery q;
  TLinkedDoc doc;
  if (!ReadLinkedDoc(q, QStringLiteral("SELECT RegNum,AllSum,CodeCor,Reg FROM BankChek WHERE Id=") + SqlIntLiteral(Key), doc)) return;
  doc.Comm = QStringLiteral("по чеку");
  doc.Centre = q.Fields(3)->AsInteger();
  TakeLinkedDoc("BankChekCode", Key, doc);
}

// Remembers the number on entry twice: FEntryText to see whether it changed at all, FLinkText to
// see whether it still names the linked document.
void TFormDBank::NumberEnter(TFldEdit* Edit) {
  FEntryText = Edit->text().trimmed();
  FLinkText = FEntryText;
}

// Ends the link when the number no longer matches it. The link test ignores case, the test for the
// entries doesn't: from "15-a" to "15-A" the link stays and the entries are updated, while "16"
// also sets the link to 0 and clears the codes.
void TFormDBank::NumberExit(TFldEdit* Edit) {
  if (!Record || !IsEditMode(Mode)) return;
  const QString text = Edit->text().trimmed();
  if (text.compare(FLinkText, Qt::CaseInsensitive) != 0) {
    SetFieldOf(Record, Edit == ENumDoc ? "PlpCode" : "BankChekCode", Variant(0));
    ShowLinkCodes(QString(), QString());
  }
  // Entries carry the document's number, so they are brought into line when it changes. HasEntries
  // also makes sure that the page pointer isn't null.
  if (text != FEntryText && HasEntries()) EntriesPage()->UpdateEntriesFromDoc(false);
  FEntryText = text;
  FLinkText = text;
  // Comes last, because a dropped link opens fields that were locked by it.
  UpdateControls();
}

void TFormDBank::SumEnter() { FSumOnEnter = DocSum(); }

// The payments page works with the document's sum through GetDocSum, so it is read again, but only
// if the sum really changed since SumEnter and the page is open. LocatePending has to be set
// before Reopen to take part in it.
void TFormDBank::SumExit() {
  if (DocSum() != FSumOnEnter)
    if (TGridPayGroupBank* pays = PaymentsPage(); pays && pays->IsDataSetActive()) {
      pays->LocatePending = true;
      pays->Reopen();
    }
}

// The focus events are only watched: the result is the base class's, so handling them here doesn't
// by itself keep them from the edits. The casts are sound because the comparison has already shown
// which edit it is.
bool TFormDBank::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::FocusIn) {
    if (Watched == ENumDoc || Watched == EBnkChek) NumberEnter(static_cast<TFldEdit*>(Watched));
    else if (Watched == eSumDoc) SumEnter();
  } else if (Event->type() == QEvent::FocusOut) {
    if (Watched == ENumDoc || Watched == EBnkChek) NumberExit(static_cast<TFldEdit*>(Watched));
    else if (Watched == eSumDoc) SumExit();
  }
  return TChildFormAvto::eventFilter(Watched, Event);
}

// Both edits stand for the same field, so only one that is open, visible and bound may complain.
// With a check linked the order edit is unbound and the message speaks of the check; with no link
// the order edit is asked first.
bool TFormDBank::ValidateRecord() {
  if (!IsEditMode(Mode)) return true;
  if (ENumDoc->isEnabled() && ENumDoc->isVisible() && !ENumDoc->FieldName().isEmpty() && FieldTextOf(Record, "NumDoc").trimmed().isEmpty()) {
    ShowMessage(QStringLiteral("Не введен рег.№"));
    ENumDoc->setFocus();
    return false;
  }
  if (EBnkChek->isEnabled() && EBnkChek->isVisible() && !EBnkChek->FieldName().isEmpty() && FieldTextOf(Record, "NumDoc").trimmed().isEmpty()) {
    ShowMessage(QStringLiteral("Не введен № чека"));
    EBnkChek->setFocus();
    return false;
  }
  return true;
}

// Called with the record already saved; it can only keep the window open by clearing CanClose, not
// undo the save.
void TFormDBank::AfterSaveClose(bool& CanClose) {
  // The change-log row went with the save itself (the record writes it in its transaction).
  if (!IsEditMode(Mode) || !Record) return;
  const auto ask = [&](const QString& Sql, const QString& What) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    q.SQL().Assign({Sql});
    RunQuery(&q, true);
    // An order or check that no longer exists has nothing to compare with and raises no question.
    if (q.IsEmpty()) return;
    const Currency stored = q.Fields(1)->AsCurrency();
    if (stored == DocSum()) return;
    if (AskYesNo(What + QStringLiteral(" ( ") + stored.ToString(2, QLatin1Char(',')) +
                     QStringLiteral(" ) не совпадает с суммой документа! Исправим?"),
                 QString(), true))
      CanClose = false;
  };
  if (const int plp = IntValue("PlpCode"); plp > 0)
    ask(QStringLiteral("SELECT KeyPlp,SumDoc FROM plp WHERE KeyPlp=") + SqlIntLiteral(plp), QStringLiteral("Сумма плат.поручения"));
  // One yes is enough to stay in the window, so the check isn't asked about after it.
  if (!CanClose) return;
  if (const int chek = IntValue("BankChekCode"); chek > 0)
    ask(QStringLiteral("SELECT Id,AllSum FROM BankChek WHERE Id=") + SqlIntLiteral(chek), QStringLiteral("Сумма чека"));
}
