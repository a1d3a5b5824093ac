/*
 * Runs the modal editor of one fee row and keeps its derived values in step with what the user
 * picks. EditFee prepares the form, binds the record and shows it, and field updates then pass
 * through the handlers, which rewrite the record and, for a new cost type, recompute the sum. The
 * taxes page works from the same Record: OpenPageForm hands it the fee's keys and a live base sum,
 * and GetPageActions decides whether its rows may be changed. Switching between own and shared
 * taxes saves the fee first and then changes the tax rows in the database.
 */
#include "StorFormFee.h"

#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "FldCheckBox.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FormTaxFee.h"
#include "GridStorLst.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "StorDef.h"
#include "StorRec.h"
#include "StorUtils.h"
#include "WindowActions.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace {

constexpr int kFeeRefNo = 7;
// The taxes page keeps at least this height.
constexpr int kTaxPageMinHeight = 200;

// A missing record, a missing field and a NULL all read as zero, so callers can calculate without
// testing.
Currency CurOf(const TFldsRec* Rec, const char* Name) {
  const TFldRec* f = Rec ? Rec->FindField(QLatin1String(Name)) : nullptr;
  return f && !f->IsNull() ? f->GetAsCurrency() : Currency();
}

}  // namespace

TStorFormFee::TStorFormFee(QWidget* Parent) : TFormTaxFeeRow(Parent) {
  setObjectName(QStringLiteral("StorFormFee"));
  DesignCaption = QStringLiteral("Начисление");
  setWindowTitle(DesignCaption);
  // The check box is made inside the callback because its parent, the sum line, is handed over
  // there.
  EFeeCode = BuildRows(QStringLiteral("EFeeCode"), QStringLiteral("FeeCode"), kFeeRefNo, [this](QWidget* SumLine) {
    EPersNlg = new TFldCheckBox(SumLine);
    EPersNlg->setObjectName(QStringLiteral("EPersNlg"));
    EPersNlg->setText(QStringLiteral("Налоги отдельно"));
    EPersNlg->SetFieldName(QStringLiteral("PersNlg"));
    if (auto* h = qobject_cast<QHBoxLayout*>(SumLine->layout())) h->insertWidget(2, EPersNlg);
  });
  AddControl(PMain, 0);

  PageControl1 = new TAmbPageControl(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  PageControl1->AddPage(QStringLiteral("Налоги"), QStringLiteral("PgTax"));
  PageControl1->setMinimumHeight(kTaxPageMinHeight);
  AddControl(PageControl1, 1);
  SetPageControl(PageControl1);
  // Index 0 also stands for the taxes page in TaxesPage, GetPageFormClass and
  // SetPageRefreshNeeded, so a page put before it means changing them all.
  AutoOpenPages << 0;

  ECstType->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ECstTypeUpdateRecord(); };
  EFeeCode->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { EFeeCodeUpdateRecord(); };
  // clicked comes from the user and not from setChecked, so putting the box back in the handler
  // does not ask the question again.
  connect(EPersNlg, &QCheckBox::clicked, this, [this] { EPersNlgAfterUpdateRecord(); });
  resize(620, 460);
}

TStorFormFee::~TStorFormFee() {
  // The pages go while this object is still whole, because the taxes page holds a BaseProvider
  // that captures this. Both pointers are then cleared so that the base destructor finds no
  // dangling one.
  delete PageControl1;
  PageControl = nullptr;
  PageControl1 = nullptr;
}

// Null when page 0 holds no such form, so callers test the result.
TGridStorLst* TStorFormFee::TaxesPage() { return qobject_cast<TGridStorLst*>(GetPageForm(0)); }

TFormClass TStorFormFee::GetPageFormClass(int Index) {
  if (Index == 0) return TFormClass::Of<TGridStorLst>();
  return TChildFormAvto::GetPageFormClass(Index);
}

void TStorFormFee::OpenPageForm(TAmbForm* Form, int Index, TFldsRec* Rec, int PageMode) {
  if (auto* taxes = qobject_cast<TGridStorLst*>(Form)) {
    // These values match how ApplyFeeTaxes stores a fee's taxes: LsnCode holds keylsf and ForLsf
    // is 1.
    taxes->ForLsf = 1;
    taxes->OwnerKey = FieldIntOf(Record, "keylsf");
    taxes->DocKey = FieldIntOf(Record, "DocCode");
    taxes->DocType = DocType;
    taxes->PresetCstType = FieldIntOf(Record, "CstType");
    // The sum is read from Record at each call, so the page sees a sum recalculated after it was
    // opened. A fee offers one base; the other two are zeroed.
    taxes->BaseProvider = [this](Currency (&B)[3], int& Count) {
      B[0] = CurOf(Record, "sumall");
      B[1] = B[2] = Currency();
      Count = 1;
    };
  }
  TChildFormAvto::OpenPageForm(Form, Index, Rec, PageMode);
}

bool TStorFormFee::GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) {
  const bool editing = TChildFormAvto::GetPageActions(Form, Index, Result, Rec, PageMode);
  // Tax rows can be edited only while the fee keeps its own (PersNlg is 1); otherwise they can
  // just be viewed. The base class's action set is replaced, and only its return value is passed
  // on.
  const bool own = IsEditMode(Mode) && Record && WithTaxes && FieldIntOf(Record, "PersNlg") == 1;
  Result = own ? MakeActionSet({actAdd, actChange, actDelete, actView}) : MakeActionSet({actView});
  return editing;
}

void TStorFormFee::BindControls() {
  TChildFormAvto::BindControls();
  FAppliedFee = FieldIntOf(Record, "FeeCode");
}

void TStorFormFee::RecalcSum() {
  if (!Record) return;
  // The clamp keeps the index inside the three bases: a CstType of 5 uses Bases[2], a negative one
  // Bases[0].
  const int kind = qBound(0, FieldIntOf(Record, "CstType"), 2);
  const QString op = FieldTextOf(Record, "operation");
  if (TFldRec* sum = Record->FindField(QStringLiteral("sumall"))) sum->SetAsCurrency(StorTaxFeeSum(op, CurOf(Record, "argument"), Bases[kind]));
  eSum->ShowFieldValue();
}

void TStorFormFee::EFeeCodeUpdateRecord() {
  if (!Record) return;
  const int fee = FieldIntOf(Record, "FeeCode");
  if (fee == FAppliedFee) return;
  FAppliedFee = fee;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("SELECT Operation,Argument FROM Fee WHERE keyfee=") + SqlIntLiteral(fee)});
  // A code without a Fee row leaves the operation and argument as they were, while a NULL argument
  // in a found row becomes zero.
  if (!q.Eof()) {
    SetFieldOf(Record, "operation", Variant(q.Fields(0)->AsString()));
    if (TFldRec* arg = Record->FindField(QStringLiteral("argument")))
      arg->SetAsCurrency(q.Fields(1)->IsNull() ? Currency() : Currency::FromDouble(q.Fields(1)->AsFloat()));
  }
  q.Close();
  ShowCodeValues(fee, 1);
}

void TStorFormFee::ECstTypeUpdateRecord() {
  // The page got its own copy of the cost type when it opened, so an open page has to be told of
  // the change.
  if (TGridStorLst* taxes = TaxesPage()) taxes->PresetCstType = FieldIntOf(Record, "CstType");
  RecalcSum();
}

void TStorFormFee::EPersNlgAfterUpdateRecord() {
  // The flag stops a second run while the question is on screen or the record is being saved.
  if (FInPersNlg || !Record) return;
  const bool ticked = EPersNlg->isChecked();
  FInPersNlg = true;
  // On ticking, Yes starts the fee with no taxes and No copies the document's taxes to it. On
  // unticking, Yes deletes the fee's own taxes.
  const int answer = AppMessageBox(ticked ? QStringLiteral("Налоги по начислению будут считаться отдельно. Удалить общие налоги?")
                                          : QStringLiteral("Будут проставлены общие по документу налоги."),
                                   QString(), MB_YESNOCANCEL | MB_ICONQUESTION);
  // Unticking has no middle choice, so No counts as Cancel there, and both the box and the field
  // go back to their former state.
  if (answer == IDCANCEL || answer == 0 || (!ticked && answer == IDNO)) {
    EPersNlg->setChecked(!ticked);
    SetFieldOf(Record, "PersNlg", Variant(ticked ? 0 : 1));
    FInPersNlg = false;
    return;
  }
  SetFieldOf(Record, "PersNlg", Variant(ticked ? 1 : 0));
  // The save comes first because ApplyFeeTaxes works by the stored fee's key and copies from its
  // row in storlsf.
  if (SaveFromPage())
    if (auto* fee = dynamic_cast<TStorRecLsf*>(Record); fee && fee->ApplyFeeTaxes(answer == IDYES)) SetPageRefreshNeeded(0, true);
  SetModified(true);
  FInPersNlg = false;
}

bool EditFee(TFldsRec* Record, const Currency (&Bases)[3], bool WithTaxes, TStorDocType* DocType, int FeeCode, int Mode, int HighIndex,
             QWidget* Owner) {
  TStorFormFee form(Owner);
  // The call is also given form.Bases, the array that RecalcSum later indexes by CstType.
  form.ECstType->SetChoiceList(StorCstTypeItems(Bases, HighIndex, true, form.Bases));
  form.DocType = DocType;
  form.WithTaxes = WithTaxes;
  form.SetMode(Mode);
  form.SetRecord(Record);
  SetFieldOf(Record, "FeeCode", Variant(FeeCode));
  form.PHboCode->setVisible(DocType && DocType->IntOf(QStringLiteral("accsrc")) != 0);
  if (!WithTaxes) {
    form.PageControl1->setVisible(false);
    form.EPersNlg->setVisible(false);
    // Gives up the height that the hidden taxes page would have taken.
    form.resize(form.width(), 10);
  }
  try {
    // An abort here means the window is not shown, and the caller gets the same false as for a
    // cancelled edit.
    form.CheckModeOrAbort();
  } catch (const EAbort&) {
    return false;
  }
  return form.ShowModal() == mrOk;
}
