/*
 * Edits a tax or fee line of an invoice: works out its sum from the sums of other lines and keeps
 * its accounting entries in step. BindControls reads the base sum, a changed operation or argument
 * leads to RecalcSum, and a changed code brings in the reference's defaults, recalculates and then
 * generates entries. FBaseSum is the base read when the record was bound, and FLineSum is the last
 * sum the entries were matched to. TFormBilLst and TFormBilLsf supply nothing but a TBilLineKind,
 * which names the tables, fields and texts the shared code uses.
 */
#include "FormBilLine.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "AmbUtils.h"
#include "BilCustomSection.h"
#include "BillPosting.h"
#include "BuhPosting.h"
#include "CustomRef.h"
#include "DataSet.h"
#include "FeeRef.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "PostingRules.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "Tax.h"

#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <memory>

bool TFormBilLine::WithEntries = true;

namespace {

// Asked anew each time, so a change of the section's setting takes effect at the next refresh of
// buttons or actions. Only EAmbError is turned into false; other exceptions pass through.
bool AutoProvBill() {
  try {
    return BilSection()->AutoProvBill;
  } catch (const EAmbError&) {
    // A program without a bill section posts invoices by hand.
    return false;
  }
}

// A missing record or field reads as 0, which the callers treat as "not set".
int IntOf(TFldsRec* Rec, const QString& Name) {
  const TFldRec* f = Rec ? Rec->FindField(Name) : nullptr;
  return f ? f->GetAsInteger() : 0;
}

TFldEdit* MakeEdit(const char* Name, const char* Field, QWidget* Parent) {
  auto* e = new TFldEdit(Parent);
  e->setObjectName(QLatin1String(Name));
  e->SetFieldName(QLatin1String(Field));
  e->setFixedWidth(120);
  return e;
}

}  // namespace

// ---- entries pages ----

TGridTaxProv::TGridTaxProv(QWidget* Parent) : TGridParProv(Parent) { setObjectName(QStringLiteral("GridTaxProv")); }

// Climbs the parents until it meets the line window, since the page sits several widgets deep in
// it. Once the window is found its invoice decides, even when the budget there is 0; the base
// class answers only for a grid outside such a window.
int TGridTaxProv::GetBudCode() {
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* line = qobject_cast<TFormBilLine*>(w)) return IntOf(line->BillRecord(), QStringLiteral("BudCode"));
  return TGridParProv::GetBudCode();
}

TGridFeeProv::TGridFeeProv(QWidget* Parent) : TGridTaxProv(Parent) { setObjectName(QStringLiteral("GridFeeProv")); }

// ---- line windows ----

TFormBilLine::TFormBilLine(QWidget* Parent, const TBilLineKind& Kind) : TChildFormAvto(Parent), FKind(Kind), FWithEntries(WithEntries) {
  auto* top = new QWidget(this);
  top->setObjectName(QStringLiteral("PFields"));
  auto* g = new QGridLayout(top);
  auto label = [&](const QString& Text, int Row) { g->addWidget(new QLabel(Text, top), Row, 0); };

  ECode = new TAmbFldRefLookup(top);
  ECode->setObjectName(Kind.CodeEditName);
  ECode->SetFieldName(Kind.CodeField);
  ECode->setFixedWidth(120);
  auto* codeName = new TAmbLabel(top);
  codeName->setObjectName(Kind.CodeEditName + QStringLiteral("Name"));
  codeName->SetBevelInner(bvLowered);
  codeName->setMinimumWidth(200);
  ECode->SetDisplayControl(codeName);
  label(Kind.CodeCaption, 0);
  g->addWidget(ECode, 0, 1);
  g->addWidget(codeName, 0, 2);

  ESumBase = new QLineEdit(top);
  ESumBase->setObjectName(Kind.BaseEditName);
  ESumBase->setReadOnly(true);
  ESumBase->setFixedWidth(120);
  ESumBase->setAlignment(Qt::AlignRight);
  label(QStringLiteral("С суммы"), 1);
  g->addWidget(ESumBase, 1, 1);

  EOperation = MakeEdit("EOperation", "Operation", top);
  EOperation->setMaxLength(1);
  label(QStringLiteral("Операция (*,/,%,=)"), 2);
  g->addWidget(EOperation, 2, 1);
  EArgument = MakeEdit("EArgument", "Argument", top);
  label(QStringLiteral("Аргумент"), 3);
  g->addWidget(EArgument, 3, 1);
  ESumAll = MakeEdit("ESumAll", "sumall", top);
  label(QStringLiteral("Сумма"), 4);
  g->addWidget(ESumAll, 4, 1);
  eSumStr = MakeEdit("eSumStr", "sumstr", top);
  label(QStringLiteral("Сторно"), 5);
  g->addWidget(eSumStr, 5, 1);

  btnGenProv = new QPushButton(QStringLiteral("Ген.проводок"), top);
  btnGenProv->setObjectName(QStringLiteral("btnGenProv"));
  btnGenProv->setToolTip(QStringLiteral("Перегенерация проводок по настройке"));
  g->addWidget(btnGenProv, 0, 3);
  g->setColumnStretch(2, 1);
  AddControl(top, 0);

  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("PageControl"));
  Pages->AddPage(QStringLiteral("Проводки"), QStringLiteral("PGProv"));
  AddControl(Pages, 1);
  SetPageControl(Pages);
  // With entries the page opens by itself. Without them it is hidden, and GetPageFormClass gives
  // no form for it either.
  if (FWithEntries) AutoOpenPages << 0;
  else {
    Pages->hide();
    btnGenProv->hide();
  }

  // Without a reference the lookup stays unconnected, and ECodeUpdateRecord returns early for the
  // same reason.
  if (TCustomRef* ref = CodeRef()) ECode->SetupForRef(ref, ECode->width(), nullptr, true, 4);
  ECode->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ECodeUpdateRecord(); };
  // Operation and argument share one handler, as either of them changes the sum.
  EOperation->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { OperationUpdateRecord(); };
  EArgument->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { OperationUpdateRecord(); };
  connect(btnGenProv, &QPushButton::clicked, this, [this] { btnGenProvClick(); });
  resize(720, FWithEntries ? 480 : 260);
}

TCustomRef* TFormBilLine::CodeRef() {
  if (FKind.RefNumber == kTaxRef) return TaxRef();
  if (FKind.RefNumber == kFeeRef) return FeeRef();
  return FindRefByNumber(FKind.RefNumber);
}

int TFormBilLine::LineInt(const char* Name) { return IntOf(GetRecord(), QLatin1String(Name)); }
int TFormBilLine::BillInt(const char* Name) { return IntOf(BillRecord(), QLatin1String(Name)); }

// Null until the page's form exists and in windows without entries, so callers must test it. The
// cast finds the fee grid too, because that class derives from the tax grid.
TGridTaxProv* TFormBilLine::EntriesPage() { return qobject_cast<TGridTaxProv*>(GetPageForm(0)); }

void TFormBilLine::UpdateButtons() {
  TChildFormAvto::UpdateButtons();
  // Generation is offered only while the line is being edited and the section posts automatically;
  // in view mode the button disappears.
  btnGenProv->setVisible(FWithEntries && AutoProvBill() && (Mode == actAdd || Mode == actChange || Mode == actCopy));
}

// Page 0 is the only one with a form. The line's table chooses between the two grid classes.
TFormClass TFormBilLine::GetPageFormClass(int Index) {
  if (Index != 0 || !FWithEntries) return {};
  return FKind.Table == QLatin1String("listfee") ? TFormClass::Of<TGridFeeProv>() : TFormClass::Of<TGridTaxProv>();
}

// Ties the entries to both levels: the invoice as heading document, by table and key, and the
// table of the line itself. Number and date for new entries come from the invoice, and stay empty
// when it lacks those fields.
void TFormBilLine::InitPageForm(TAmbForm* Form, int Index) {
  TChildFormAvto::InitPageForm(Form, Index);
  auto* grid = qobject_cast<TGridTaxProv*>(Form);
  if (!grid) return;
  TFldsRec* bill = BillRecord();
  grid->SetHTableId(QStringLiteral("bill"));
  grid->SetHDocId(BillInt("keybill"));
  grid->SetTableId(FKind.Table);
  grid->DefaultNumDoc = bill && bill->FindField(QStringLiteral("numreg")) ? bill->FindField(QStringLiteral("numreg"))->GetAsString().trimmed() : QString();
  grid->DefaultDate = bill && bill->FindField(QStringLiteral("DateReg")) ? bill->FindField(QStringLiteral("DateReg"))->GetAsDateTime() : TDateTime();
  grid->SumField = QStringLiteral("sumall");
}

bool TFormBilLine::GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) {
  const bool editing = TChildFormAvto::GetPageActions(Form, Index, Result, Rec, PageMode);
  // With automatic posting the entries change only through generation.
  if (AutoProvBill())
    for (int a : {actAdd, actChange, actDelete, actCopy}) Result.reset(size_t(a));
  return editing;
}

void TFormBilLine::RecordChanged() { TChildFormAvto::RecordChanged(); }

void TFormBilLine::BindControls() {
  TChildFormAvto::BindControls();
  TFldsRec* rec = GetRecord();
  const TFldRec* sum = rec ? rec->FindField(QStringLiteral("sumall")) : nullptr;
  // Starts from the stored sum, so RecalcSum touches the entries only when the sum really moves
  // away from what was saved.
  FLineSum = sum ? sum->GetAsCurrency() : Currency();
  const QString bill = SqlIntLiteral(LineInt("KeyBill")), blc = SqlIntLiteral(LineInt("KeyBlc"));
  QStringList sql;
  // A tax is taken from goods and fees, a fee from goods alone: with 1000 in listnom and 200 in
  // listfee the base is 1200 for a tax and 1000 for a fee. Each SUM has its own COALESCE, because
  // a NULL from a table with no matching lines would make the whole addition NULL. COALESCE on
  // KeyBlc lets lines stored without a block match block 0.
  if (FKind.BaseTakesFees)
    sql << QStringLiteral("SELECT") << QStringLiteral("(SELECT COALESCE(SUM(SumAll),0)") << QStringLiteral("FROM listnom")
        << QStringLiteral("WHERE KeyBill=") + bill << QStringLiteral("AND COALESCE(KeyBlc,0)=") + blc + QStringLiteral(")+")
        << QStringLiteral("(SELECT COALESCE(SUM(SumAll),0)") << QStringLiteral("FROM listfee") << QStringLiteral("WHERE KeyBill=") + bill
        << QStringLiteral("AND COALESCE(KeyBlc,0)=") + blc + QStringLiteral(")");
  else
    sql << QStringLiteral("SELECT COALESCE(SUM(SumAll),0)") << QStringLiteral("FROM listnom") << QStringLiteral("WHERE KeyBill=") + bill
        << QStringLiteral("AND COALESCE(KeyBlc,0)=") + blc;
  auto q = std::make_unique<TAmbQuery>();
  q->SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(q.get(), true, sql);
  FBaseSum = q->Fields(0)->AsCurrency();
  q->Close();
  // Two decimals are always printed, so the pattern can remove trailing zeros without eating into
  // the whole part: 1200.00 becomes 1200, 1200.50 becomes 1200.5 and 0.00 becomes 0.
  ESumBase->setText(QLocale::c().toString(FBaseSum.ToDouble(), 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$"))));
}

bool TFormBilLine::DoOnBeforePageChange(QObject* Form) {
  (void)Form;
  // The line must be valid before its entries are shown.
  return CheckBeforeSave();
}

// Writes the sum into the record and then brings existing entries to it. A missing operation
// counts as empty and a missing argument as 0.
void TFormBilLine::RecalcSum() {
  TFldsRec* rec = GetRecord();
  if (!rec) return;
  const TFldRec* op = rec->FindField(QStringLiteral("Operation"));
  const TFldRec* arg = rec->FindField(QStringLiteral("Argument"));
  const Currency sum = ApplyOperation(op ? op->GetAsString().trimmed() : QString(), arg ? arg->GetAsFloat() : 0, FBaseSum);
  rec->FieldByName(QStringLiteral("sumall"))->SetAsCurrency(sum);
  // The value was set in the record directly, so the editor has to be told to show it.
  ESumAll->ShowFieldValue();
  // An unchanged sum ends here and the entries are not rewritten. If it goes from 200 to 240, the
  // entries are recalculated for 240 and the page is read again.
  if (sum == FLineSum) return;
  FLineSum = sum;
  TGridTaxProv* grid = EntriesPage();
  if (FWithEntries && grid && grid->HasEntries()) {
    RecalcDocEntrySums(FKind.Table, LineInt(FKind.KeyField.toLatin1().constData()), sum);
    ReopenEntries();
    SetModified(true);
  }
}

void TFormBilLine::OperationUpdateRecord() { RecalcSum(); }

// Takes over the defaults of the chosen tax or fee. With no code, or one the reference cannot
// read, the line keeps its operation, argument, sum and entries.
void TFormBilLine::ECodeUpdateRecord() {
  const int code = LineInt(FKind.CodeField.toLatin1().constData());
  TCustomRef* ref = CodeRef();
  if (code == 0 || !ref || !ref->ReadByCode(Variant(code))) return;
  // Needs no null test: a nonzero code above could only come from an existing record.
  TFldsRec* rec = GetRecord();
  const TFldsRec* found = ref->Record();
  for (const char* name : {"Operation", "Argument"}) {
    const TFldRec* src = found->FindField(QLatin1String(name));
    TFldRec* dst = rec->FindField(QLatin1String(name));
    if (src && dst) dst->SetAsString(src->GetAsString());
  }
  EOperation->ShowFieldValue();
  EArgument->ShowFieldValue();
  // Must come before the generation, which posts FLineSum; in the other order the entries would
  // carry the sum of the previous code.
  RecalcSum();
  // Silent, because the user only picked a code; a missing block type simply leaves the entries
  // alone.
  if (FWithEntries) GenerateEntries(false);
}

void TFormBilLine::btnGenProvClick() { GenerateEntries(true); }

// Posts in three steps: the line's code, then the type of its block, then the rules for that pair.
// A missing code or type stops it before anything is posted.
void TFormBilLine::GenerateEntries(bool ShowMessages) {
  const int code = LineInt(FKind.CodeField.toLatin1().constData());
  if (code == 0) {
    if (ShowMessages) ShowMessage(FKind.NoCodeMessage);
    return;
  }
  const int bill = LineInt("KeyBill"), blc = LineInt("KeyBlc");
  // A line outside any block, with KeyBlc 0, uses the type held by the invoice itself. Otherwise
  // the type comes from the block's row in listblc, and a row that is not found counts as 0, the
  // same as no type.
  int blockType = BillInt("CodeType");
  if (blc != 0) {
    auto q = std::make_unique<TAmbQuery>();
    q->SetDatabaseName(CurrentDatabaseName());
    RunQueryLines(q.get(), true, {QStringLiteral("SELECT"), QStringLiteral("CodeType"), QStringLiteral("FROM listblc"),
                                  QStringLiteral("WHERE KeyBill=") + SqlIntLiteral(bill), QStringLiteral("AND KeyBlc=") + SqlIntLiteral(blc)});
    blockType = q->Eof() ? 0 : q->Fields(0)->AsInteger();
    q->Close();
  }
  if (blockType == 0) {
    if (ShowMessages) ShowMessage(QStringLiteral("Не определен тип блока!"));
    return;
  }
  TFldsRec* b = BillRecord();
  const TDateTime dateReg = b && b->FindField(QStringLiteral("DateReg")) ? b->FindField(QStringLiteral("DateReg"))->GetAsDateTime() : TDateTime();
  const QString numReg = b && b->FindField(QStringLiteral("numreg")) ? b->FindField(QStringLiteral("numreg"))->GetAsString().trimmed() : QString();
  tORrec rule;
  // The entries get the line's own table and key besides the invoice's, which keeps them apart
  // from those of other lines. The posting date is fitted to the invoice's accounting period from
  // pmonth and pyear, and the registration date is passed along unchanged.
  PostLineByRule(rule, numReg, QStringLiteral("bill"), BillInt("BudCode"), ShowMessages, CodeRef(), code, FKind.RuleTable, blockType,
                 QStringLiteral("billListBlc"), BillInt("flgdir"), LineInt(FKind.KeyField.toLatin1().constData()), FKind.Table,
                 BillInt("keybill"), FLineSum, FitDateToPeriod(BillInt("pmonth"), BillInt("pyear"), dateReg), dateReg);
  ReopenEntries();
  SetModified(true);
}

// Refreshes only a list that is already open; a page not yet opened has no rows on screen to
// renew.
void TFormBilLine::ReopenEntries() {
  if (TGridTaxProv* grid = EntriesPage())
    if (grid->IsDataSetActive()) grid->Reopen();
}

// The values are matched to TBilLineKind by position, so a field added in the middle of the struct
// shifts them here and in TFormBilLsf. The last one, true, puts fees into the tax base.
TFormBilLst::TFormBilLst(QWidget* Parent)
    : TFormBilLine(Parent, {QStringLiteral("listtax"), QStringLiteral("keylst"), QStringLiteral("CodeTax"), QStringLiteral("Налог"),
                            QStringLiteral("ECodeTax"), QStringLiteral("ESumBase"), kTaxRef, QStringLiteral("BillTax"),
                            QStringLiteral("Не определен налог!"), true}) {
  setObjectName(QStringLiteral("FormBilLst"));
  DesignCaption = QStringLiteral("Налог");
  setWindowTitle(DesignCaption);
}

// The closing false keeps fees out of the base, so a fee is never reckoned on other fees or on
// itself.
TFormBilLsf::TFormBilLsf(QWidget* Parent)
    : TFormBilLine(Parent, {QStringLiteral("listfee"), QStringLiteral("keylsf"), QStringLiteral("CodeFee"), QStringLiteral("Начисление"),
                            QStringLiteral("ECodeFee"), QStringLiteral("ESumNom"), kFeeRef, QStringLiteral("BillFee"),
                            QStringLiteral("Не определено начисление!"), false}) {
  setObjectName(QStringLiteral("FormBilLsf"));
  DesignCaption = QStringLiteral("Начисление");
  setWindowTitle(DesignCaption);
}
