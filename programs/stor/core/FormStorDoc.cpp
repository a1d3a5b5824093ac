/*
 * Runs the window of one stock document: a header page bound to the record, plus pages for lines,
 * taxes, fees, entries and act write-offs. EditDocument finds the document type, hands over mode
 * and record and shows the window modally; SetRecord first shapes the controls by the type held in
 * FType, then lets the base take the record. Page forms report their changes to PageDataChanged,
 * which rereads the sums and marks dependent pages stale. CheckBeforeSave guards leaving the
 * header, printing, reports and a change of tax mode. The database is the source for the sums and
 * for whether the document has lines.
 */
#include "FormStorDoc.h"
#include "PrForm.h"
#include "StorPrintHooks.h"

#include "AmbDatabase.h"
#include "AmbFldLookup.h"
#include "AmbFldRefLookup.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "BuhSection.h"
#include "CheckUniq.h"
#include "CouSection.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "FldCheckBox.h"
#include "FldEdit.h"
#include "FormDefineProv.h"
#include "GridLsnAct.h"
#include "GridStorDocLsn.h"
#include "GridStorDocPrv.h"
#include "GridStorLsf.h"
#include "GridStorLst.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "StorDef.h"
#include "StorLsnRules.h"
#include "StorRec.h"
#include "TableRec.h"
#include "WindowActions.h"
#include "XLReportPoints.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace {

// Reference numbers given to SetSysNo by the constructor's lookup helper. Party codes pass 0
// instead, because their reference follows the kind selector beside them.
constexpr int kBudgetRefNo = 31;
constexpr int kChartRefNo = 110;
constexpr int kWarehouseRefNo = 120;
constexpr int kMolRefNo = 23;
constexpr int kOperRefNo = 126;

// The fields whose change the entries page asks about before it rebuilds the entries.
constexpr int kPgLsn = 1;
// The page indexes follow the order of the AddPage calls in the constructor, page 0 being the
// header. Moving a page means changing both places.
constexpr int kPgLst = 2;
constexpr int kPgLsf = 3;
constexpr int kPgProv = 4;
constexpr int kPgAct = 5;

// IsHeaderChanged compares just these fields: an edit of comm or osn, for example, does not make
// the header count as changed.
const QString kHeaderFields = QStringLiteral("DateReg,numreg,sumfull,accsrc,accdst,prvdiff,rspdst,skldst");

}  // namespace

// Creates the controls for every document type at once; SetDocType later hides what the type at
// hand does not use, mostly through the cells kept in FCells.
TFormStorDoc::TFormStorDoc(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormStorDoc"));
  DesignCaption = QStringLiteral("Документ");
  setWindowTitle(DesignCaption);
  FCheckUniq = new TCheckUniq(this);

  ButtonBar = new QWidget(this);
  ButtonBar->setObjectName(QStringLiteral("ButtonBar"));
  ButtonBar->setToolTip(QStringLiteral("Панель управления"));
  auto* bar = new QHBoxLayout(ButtonBar);
  bar->setContentsMargins(4, 2, 4, 2);
  BtnPrint = new QPushButton(QStringLiteral("Печать"), ButtonBar);
  BtnPrint->setObjectName(QStringLiteral("BtnPrint"));
  // Without the print forms' library there is nothing to print.
  BtnPrint->setVisible(bool(StorPrintHooks::BuildPrintMenu));
  PrintAction = new QAction(QStringLiteral("Печать"), this);
  PrintAction->setObjectName(QStringLiteral("PrintAction"));
  // A button with a menu opens it by itself, so the click triggers the action only while no menu
  // is attached.
  connect(BtnPrint, &QPushButton::clicked, this, [this] {
    if (!PrintAction->menu()) PrintAction->trigger();
  });
  BtnXLReport = new QPushButton(QStringLiteral("Отчет"), ButtonBar);
  BtnXLReport->setObjectName(QStringLiteral("BtnXLReport"));
  BtnXLReport->setToolTip(QStringLiteral("Excel отчет"));
  bar->addWidget(BtnPrint);
  bar->addWidget(BtnXLReport);
  bar->addStretch(1);
  AddControl(ButtonBar);

  PageControl = new TAmbPageControl(this);
  PageControl->setObjectName(QStringLiteral("Pages"));
  PageControl->AddPage(QStringLiteral("Документ"), QStringLiteral("PgDoc"));
  PageControl->AddPage(QStringLiteral("Номенклатура"), QStringLiteral("PgLsn"));
  PageControl->AddPage(QStringLiteral("Налоги"), QStringLiteral("PgLst"));
  PageControl->AddPage(QStringLiteral("Начисления"), QStringLiteral("PgLsf"));
  PageControl->AddPage(QStringLiteral("Проводки"), QStringLiteral("pgProv"));
  PageControl->AddPage(QStringLiteral("Списано с актов"), QStringLiteral("PgAct"));
  PDoc = PageControl->widget(0);
  auto* v = new QVBoxLayout(PDoc);
  v->setContentsMargins(6, 6, 6, 6);

  auto row = [&]() {
    auto* w = new QWidget(PDoc);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    v->addWidget(w);
    return h;
  };
  // A labelled cell of a row; a pair shares its row, a lone visible member takes all of it.
  auto cell = [&](QHBoxLayout* Row, const QString& Caption, QWidget* Editor, QWidget* Before = nullptr, QWidget* After = nullptr) {
    auto* c = new QWidget(PDoc);
    auto* h = new QHBoxLayout(c);
    h->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(Caption, c);
    label->setMinimumWidth(100);
    h->addWidget(label);
    for (QWidget* w : {Before, Editor, After})
      if (w) {
        // Editors from the edit and date helpers are created without a parent; here the cell takes
        // them over, and so their lifetime.
        w->setParent(c);
        h->addWidget(w, w == After ? 1 : 0);
      }
    if (!After) h->addStretch(1);
    if (auto* e = dynamic_cast<TAmbEditCustom*>(Editor)) e->SetLabelControl(label);
    Row->addWidget(c, 1);
    // The key is the main editor only. For a party that is the code lookup, so the kind selector
    // has no entry of its own and disappears with the code's cell.
    FCells.insert(Editor, c);
    return c;
  };
  auto edit = [](const char* Name, const char* Field, int Width) {
    auto* e = new TFldEdit();
    e->setObjectName(QLatin1String(Name));
    e->SetFieldName(QLatin1String(Field));
    e->setFixedWidth(Width);
    return e;
  };
  auto date = [](const char* Name, const char* Field) {
    auto* e = new TDateEdit();
    e->setObjectName(QLatin1String(Name));
    e->SetFieldName(QLatin1String(Field));
    e->setFixedWidth(110);
    return e;
  };
  auto lookup = [&](const char* Name, const char* Field, int Ref, int Width) {
    TAmbFldRefLookup* l = NewFldRefLookup(PDoc, QLatin1String(Name), QLatin1String(Field), Width);
    if (Ref) l->SetSysNo(Ref);
    return l;
  };
  // Makes the two halves of a party: a kind selector limited to references 1, 2 and 3, and a code
  // lookup tied to it through RefControl and the kind's field name. The lookup is returned, the
  // selector comes back through Kind. The record holds both, for example SprSrc and CodeSrc.
  auto party = [&](const char* KindName, const char* KindField, const char* CodeName, const char* CodeField, TAmbFldCorRef*& Kind) {
    Kind = new TAmbFldCorRef(PDoc);
    Kind->setObjectName(QLatin1String(KindName));
    Kind->SetRefNumbers({1, 2, 3});
    Kind->SetFieldName(QLatin1String(KindField));
    Kind->setFixedWidth(150);
    TAmbFldRefLookup* code = lookup(CodeName, CodeField, 0, 90);
    code->RefControl = Kind;
    code->SetFieldNameRef(QLatin1String(KindField));
    return code;
  };

  auto* reg = new QGroupBox(QStringLiteral(" Регистрация "), PDoc);
  auto* regRow = new QHBoxLayout(reg);
  eDateReg = date("eDateReg", "datereg");
  eDateReg->Required = true;
  eNumReg = edit("eNumReg", "numreg", 90);
  regRow->addWidget(new QLabel(QStringLiteral("Дата"), reg));
  regRow->addWidget(eDateReg);
  regRow->addWidget(new QLabel(QStringLiteral("№"), reg));
  regRow->addWidget(eNumReg);
  auto* dem = new QGroupBox(QStringLiteral("Документ "), PDoc);
  auto* demRow = new QHBoxLayout(dem);
  eDateDoc = date("eDateDoc", "datedem");
  eNumDoc = edit("eNumDoc", "numdem", 120);
  demRow->addWidget(new QLabel(QStringLiteral("Дата"), dem));
  demRow->addWidget(eDateDoc);
  demRow->addWidget(new QLabel(QStringLiteral("№"), dem));
  demRow->addWidget(eNumDoc);
  auto* dates = new QWidget(PDoc);
  dates->setObjectName(QStringLiteral("PDates"));
  auto* datesRow = new QHBoxLayout(dates);
  datesRow->setContentsMargins(0, 0, 0, 0);
  datesRow->addWidget(reg);
  datesRow->addWidget(dem);
  datesRow->addStretch(1);
  v->addWidget(dates);

  QHBoxLayout* r = row();
  ECodeSrc = party("ESprSrc", "SprSrc", "ECodeSrc", "CodeSrc", ESprSrc);
  cell(r, QStringLiteral("Отправитель"), ECodeSrc, ESprSrc, ECodeSrc->DisplayControl());
  ECodeDst = party("ESprDst", "SprDst", "ECodeDst", "CodeDst", ESprDst);
  cell(r, QStringLiteral("Получатель"), ECodeDst, ESprDst, ECodeDst->DisplayControl());
  r = row();
  ECodeRec = party("ESprRec", "SprRec", "ECodeRec", "CodeRec", ESprRec);
  cell(r, QStringLiteral("Получатель платежа"), ECodeRec, ESprRec, ECodeRec->DisplayControl());
  ECodePay = party("ESprPay", "SprPay", "ECodePay", "CodePay", ESprPay);
  cell(r, QStringLiteral("Плательщик"), ECodePay, ESprPay, ECodePay->DisplayControl());
  r = row();
  ESklSrc = lookup("ESklSrc", "SklSrc", kWarehouseRefNo, 70);
  cell(r, QStringLiteral("Со склада"), ESklSrc, nullptr, ESklSrc->DisplayControl());
  ESklDst = lookup("ESklDst", "SklDst", kWarehouseRefNo, 70);
  cell(r, QStringLiteral("На склад"), ESklDst, nullptr, ESklDst->DisplayControl());
  r = row();
  ERspSrc = lookup("ERspSrc", "RspSrc", kMolRefNo, 70);
  cell(r, QStringLiteral("Выдал"), ERspSrc, nullptr, ERspSrc->DisplayControl());
  ERspDst = lookup("ERspDst", "RspDst", kMolRefNo, 70);
  cell(r, QStringLiteral("Получил"), ERspDst, nullptr, ERspDst->DisplayControl());
  r = row();
  EAccSrc = lookup("EAccSrc", "AccSrc", kChartRefNo, 100);
  cell(r, QStringLiteral("Кредит"), EAccSrc, nullptr, EAccSrc->DisplayControl());
  EAccDst = lookup("EAccDst", "AccDst", kChartRefNo, 100);
  cell(r, QStringLiteral("Дебет"), EAccDst, nullptr, EAccDst->DisplayControl());
  r = row();
  EMedCode = party("EMedSpr", "MedSpr", "EMedCode", "MedCode", EMedSpr);
  cell(r, QStringLiteral("Через"), EMedCode, EMedSpr, EMedCode->DisplayControl());
  r = row();
  EMainOper = lookup("EMainOper", "MainOper", kOperRefNo, 70);
  cell(r, QStringLiteral("Шбл. проводок"), EMainOper, nullptr, EMainOper->DisplayControl());
  EPrvComm = edit("EPrvComm", "PrvComm", 260);
  cell(r, QStringLiteral("Содержание"), EPrvComm);
  r = row();
  // These lookups start without a list; SetRecord fills it, because the list depends on the value
  // in the record.
  auto centre = [&](const char* Name, const char* Field) {
    auto* l = new TAmbFldLookup(PDoc);
    l->setObjectName(QLatin1String(Name));
    l->SetFieldName(QLatin1String(Field));
    l->setReadOnly(true);
    l->setMinimumWidth(220);
    return l;
  };
  ESrcReg = centre("ESrcReg", "SrcReg");
  cell(r, QStringLiteral("Передал ЦОУ"), ESrcReg);
  EDstReg = centre("EDstReg", "DstReg");
  cell(r, QStringLiteral("ЦОУ-получатель"), EDstReg);
  r = row();
  ESrcToZab = new TFldCheckBox(PDoc);
  ESrcToZab->setObjectName(QStringLiteral("ESrcToZab"));
  ESrcToZab->setText(QStringLiteral("На забалансовый счет"));
  ESrcToZab->SetFieldName(QStringLiteral("SrcToZab"));
  r->addWidget(ESrcToZab);
  FCells.insert(ESrcToZab, ESrcToZab);
  EZabOper = lookup("EZabOper", "ZabOper", kOperRefNo, 70);
  cell(r, QStringLiteral("Шбл. проводок"), EZabOper, nullptr, EZabOper->DisplayControl());
  r = row();
  CBNlgType = new QComboBox(PDoc);
  CBNlgType->setObjectName(QStringLiteral("CBNlgType"));
  // The position in this list is the value stored in nlgtype: 0 for added taxes, 1 for extracted
  // ones. Reordering the items would change the meaning of stored documents.
  CBNlgType->addItems({QStringLiteral("Добавляются"), QStringLiteral("Выделяются")});
  cell(r, QStringLiteral("Налоги"), CBNlgType);
  CBRsp = new QCheckBox(QStringLiteral("Подотчет"), PDoc);
  CBRsp->setObjectName(QStringLiteral("CBRsp"));
  // Shows rspdoc and is not for the user to change: BindControls sets it from the record, and
  // ApplyModeToControls keeps it disabled in every mode.
  CBRsp->setEnabled(false);
  r->addWidget(CBRsp);
  r = row();
  eComm = edit("eComm", "comm", 300);
  cell(r, QStringLiteral("Примечания"), eComm);
  Osn = edit("Osn", "osn", 300);
  cell(r, QStringLiteral("Основание"), Osn);
  r = row();
  PSums = new QWidget(PDoc);
  PSums->setObjectName(QStringLiteral("PSums"));
  auto* sums = new QHBoxLayout(PSums);
  sums->setContentsMargins(0, 0, 0, 0);
  ESumSrc = edit("ESumSrc", "SumSrc", 110);
  ESumSrc->setReadOnly(true);
  ESumDst = edit("ESumDst", "SumDst", 110);
  ESumDst->setReadOnly(true);
  sums->addWidget(new QLabel(QStringLiteral("Сумма"), PSums));
  sums->addWidget(ESumSrc);
  sums->addWidget(new QLabel(QStringLiteral("Сумма док."), PSums));
  sums->addWidget(ESumDst);
  sums->addStretch(1);
  r->addWidget(PSums, 1);
  r = row();
  EBudCode = lookup("EBudCode", "BudCode", kBudgetRefNo, 60);
  EBudCode->Required = true;
  cell(r, QStringLiteral("Бюджет"), EBudCode, nullptr, EBudCode->DisplayControl());
  v->addStretch(1);

  PageControl->setCurrentIndex(0);
  AddControl(PageControl, 1);
  // Set through the base, which hooks the tab changes: a control already in the member is ignored.
  TAmbPageControl* pages = PageControl;
  PageControl = nullptr;
  SetPageControl(pages);
  AutoOpenPages << 1;

  // Despite the Exit in two of their names, these handlers hang on the record update, and they
  // read the values from Record rather than from the editors.
  eDateReg->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { eDateRegExit(); };
  eNumReg->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { eNumRegExit(); };
  ECodeSrc->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ECodeSrcUpdateRecord(); };
  ECodeDst->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ECodeDstUpdateRecord(); };
  EMainOper->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) {
    // New documents of the type start with the template last used.
    if (FType)
      if (TFldRec* f = FType->Record()->FindField(QStringLiteral("DefOper"))) f->SetAsInteger(FieldIntOf(Record, "MainOper"));
  };
  connect(ESrcToZab, &QCheckBox::clicked, this, [this] { ESrcToZabClick(); });
  // activated fires only on a user's choice. BindControls can therefore set the index without
  // starting CBNlgTypeChange, which saves the document and updates tax rows.
  connect(CBNlgType, qOverload<int>(&QComboBox::activated), this, [this](int I) { CBNlgTypeChange(I); });
  resize(900, 620);
}

// The report point holds callbacks that capture this window, so it is unbound first, and only if
// BindControls bound it. The pages go next, while this object is still whole, because their forms
// also hold callbacks and a pointer to it.
TFormStorDoc::~TFormStorDoc() {
  if (FPointBound) XLReportPoints()->UnbindControl(QStringLiteral("DocPoint"), BtnXLReport);
  delete PageControl;
  PageControl = nullptr;
}

// Opens the document whose key is in the current row of a list. Returns false without a window
// when there is no open, non-empty data set or the document cannot be read. The record lives on
// this stack frame, which outlasts the modal window.
bool TFormStorDoc::EditRowDocument(int Mode, TDataSet* DataSet, const QString& DatabaseName, QWidget* Owner) {
  if (!DataSet || !DataSet->Active() || DataSet->IsEmpty()) return false;
  TStorDocRec doc(DatabaseName);
  if (!doc.ReadByKey(Variant(DataSet->FieldByName(QStringLiteral("keydoc"))->AsInteger()))) return false;
  return EditDocument(Mode, &doc, Owner);
}

// Returns true only when the window was closed with OK. A null record or a type code unknown to
// the section raises an error before any window is created. DocRec remains the caller's and is
// edited in place.
bool TFormStorDoc::EditDocument(int Mode, TStorDocRec* DocRec, QWidget* Owner, TWriteJournal* Stored) {
  TStorSection* s = FindStorSection();
  TStorDocType* type = s && DocRec ? s->DocDefs().FindDoc(FieldIntOf(DocRec, "DefCode")) : nullptr;
  if (!type) throw EAmbError(QStringLiteral("Недопустимый тип документа"));
  auto form = std::make_unique<TFormStorDoc>(Owner);
  if (Mode == actCopy) form->RecordStored = true;
  form->SetMode(Mode);
  form->SetRecord(DocRec);
  try {
    // A refused mode arrives as EAbort and is reported as not edited; other exceptions go on to
    // the caller.
    form->CheckModeOrAbort();
  } catch (const EAbort&) {
    return false;
  }
  if (Mode == actCopy) form->SetModified(true);
  // Moved only after the mode check has passed, so a refusal leaves the caller's journal as it
  // was.
  if (Stored) Stored->MoveTo(form->StoredJournal);
  return form->ShowModal() == mrOk;
}

TStorDocRec* TFormStorDoc::Doc() const { return dynamic_cast<TStorDocRec*>(Record); }

// For code that cannot go on without a type: it throws where a direct look at FType would give
// null.
TStorDocType* TFormStorDoc::DocType() const {
  if (!FType) throw EAmbError(QStringLiteral("Тип документа не определен"));
  return FType;
}

// Without a type the answer is 0, which the tests in this class read as an attribute that is not
// in use.
int TFormStorDoc::TypeInt(const char* Name) const { return FType ? FType->IntOf(QLatin1String(Name)) : 0; }

TGridStorDocLsn* TFormStorDoc::LinesPage() { return qobject_cast<TGridStorDocLsn*>(GetPageForm(1)); }

// An editor with no entry in FCells keeps its visibility and takes only the mandatory flag. So for
// ESprSrc just Required changes here, while the call for ECodeSrc shows or hides the cell that
// contains both.
void TFormStorDoc::ShowCell(QWidget* Editor, bool Visible, bool Mandatory) {
  if (QWidget* c = FCells.value(Editor)) c->setVisible(Visible);
  if (auto* e = dynamic_cast<TAmbEditCustom*>(Editor)) e->Required = Mandatory;
}

// A null type only clears FType and leaves the controls as the previous type arranged them.
void TFormStorDoc::SetDocType(TStorDocType* Type) {
  FType = Type;
  if (!Type) return;
  SetSubType(QString::number(Type->Key()));
  DesignCaption = Type->GetName();
  // One column of the type gives both visibility and obligation. Both halves of a party are passed
  // the same column, so they are mandatory together.
  auto code = [&](QWidget* Editor, const char* Column) {
    const TStorShowCode c = StorShowCode(TypeInt(Column));
    ShowCell(Editor, c.Visible, c.Mandatory);
  };
  code(ECodeSrc, "sprsrc");
  code(ESprSrc, "sprsrc");
  code(ECodeDst, "sprdst");
  code(ESprDst, "sprdst");
  code(ECodeRec, "sprRec");
  code(ESprRec, "sprRec");
  code(ECodePay, "sprPay");
  code(ESprPay, "sprPay");
  code(ESklSrc, "sklsrc");
  code(ESklDst, "skldst");
  code(ERspSrc, "rspsrc");
  code(ERspDst, "rspdst");
  code(EAccSrc, "accsrc");
  code(EAccDst, "accdst");
  code(EMedCode, "medspr");
  code(EMedSpr, "medspr");
  code(ESrcReg, "SrcCou");
  code(EDstReg, "DstCou");
  ESrcToZab->setVisible(TypeInt("SrcToZab") > 0);
  ShowCell(EZabOper, TypeInt("SrcToZab") > 0, false);
  // A nonzero accsrc is the mark of a type with entries: it also opens the entries page below and
  // the completion of entries in AfterSaveClose.
  ShowCell(EMainOper, TypeInt("accsrc") != 0, false);
  ShowCell(EPrvComm, Record && Record->FindField(QStringLiteral("PrvComm")), false);
  ShowCell(CBNlgType, TypeInt("nlg") != 0, false);
  CBRsp->setVisible(TypeInt("rspdir") != 0);
  PSums->setVisible(TypeInt("CostSrc") != 0 || TypeInt("CostDst") != 0);
  PageControl->setTabVisible(kPgLst, TypeInt("nlg") != 0);
  PageControl->setTabVisible(kPgProv, TypeInt("accsrc") != 0);
  // This page depends on a setting outside the document type; GetPageFormClass asks the same
  // function, so the tab and its form agree. The lines and fees tabs have no condition here.
  PageControl->setTabVisible(kPgAct, StorActsInUse());
  // The hook has to run before the button asks for the menu, since both then share the one
  // attached to PrintAction.
  if (StorPrintHooks::BuildPrintMenu) {
    StorPrintHooks::BuildPrintMenu(Type, {PrintAction}, {[this](QAction* Item) { PrintClick(Item); }});
    BtnPrint->setMenu(PrintAction->menu());
  }
}

void TFormStorDoc::PrintClick(QAction* Item) {
  if (!StorPrintHooks::PrintByReportNo || !Item || !Record) return;
  // A document being edited prints what is stored.
  if (IsEditMode(Mode) && !CheckBeforeSave()) return;
  // Read after the check above.
  const int key = FieldIntOf(Record, "keydoc");
  // A new document has nothing stored to print yet.
  if (key == 0) {
    ShowMessage(QStringLiteral("Печать возможна только после сохранения документа."));
    return;
  }
  // The report number travels in the menu item's Tag property. The third argument is the negated
  // preview default: true when the PrnDefaultShowPreview hook is absent or returns false, false
  // when it returns true.
  StorPrintHooks::PrintByReportNo(Item->property("Tag").toInt(), key, !(PrnDefaultShowPreview && PrnDefaultShowPreview()), true);
}

// The type and the centre lists are prepared before the base takes the record. The header copy
// comes after, because RefreshHeaderCopy copies the Record member and not Rec.
void TFormStorDoc::SetRecord(TFldsRec* Rec) {
  if (Rec) {
    TStorSection* s = FindStorSection();
    SetDocType(s ? s->DocDefs().FindDoc(FieldIntOf(Rec, "DefCode")) : nullptr);
    // Only the head centre hands over for any centre; every centre may receive.
    FillCouDropDown(ESrcReg, FieldIntOf(Rec, "SrcReg"), 1, OwnCouNo() == HeadCouNo(), true, false);
    FillCouDropDown(EDstReg, FieldIntOf(Rec, "DstReg"), 1, true, false, false);
  } else {
    FType = nullptr;
  }
  TChildFormAvto::SetRecord(Rec);
  if (Rec) {
    // Consent to a duplicate header holds for one record only, so the next one asks again.
    DuplicateAccepted = false;
    RefreshHeaderCopy();
  } else {
    FHeaderCopy.reset();
  }
}

// Makes the present state of the record the new basis for IsHeaderChanged. It is a separate copy,
// so later edits of Record do not reach it; with no record the old copy stays.
void TFormStorDoc::RefreshHeaderCopy() {
  if (Record) FHeaderCopy = std::make_unique<TFldsRec>(*Record);
}

// Without a record or a copy there is nothing to compare, and the header counts as unchanged.
bool TFormStorDoc::IsHeaderChanged() const {
  return Record && FHeaderCopy && CompareRecords(*Record, *FHeaderCopy, kHeaderFields, true) != 0;
}

void TFormStorDoc::BindControls() {
  // Default accounts go in before the base binds the editors, so that they are shown at once. They
  // are filled only in a new document, for an account the type uses, and only where the field is
  // blank, so an account already given is kept.
  if (Record && Mode == actAdd && FType) {
    if (TypeInt("accsrc") != 0 && FieldTextOf(Record, "AccSrc").trimmed().isEmpty())
      SetFieldOf(Record, "AccSrc", Variant(FType->Record()->FieldByName(QStringLiteral("defaccs"))->GetAsString().trimmed()));
    if (TypeInt("accdst") != 0 && FieldTextOf(Record, "AccDst").trimmed().isEmpty())
      SetFieldOf(Record, "AccDst", Variant(FType->Record()->FieldByName(QStringLiteral("defaccd"))->GetAsString().trimmed()));
  }
  TChildFormAvto::BindControls();
  // The list has two items, so the stored value is forced into 0..1: a 2 would select item 1 and a
  // -1 item 0.
  CBNlgType->setCurrentIndex(qBound(0, FieldIntOf(Record, "nlgtype"), 1));
  CBRsp->setChecked(FieldIntOf(Record, "rspdoc") != 0);
  ReloadSums();
  // Binding happens once per window even if controls are bound again. If the point does not exist
  // yet, the flag stays down and the next binding tries again.
  if (!FPointBound && XLReportPoints()->FindPoint(QStringLiteral("DocPoint"))) {
    FPointBound = true;
    XLReportPoints()->BindControl(
        QStringLiteral("DocPoint"), BtnXLReport,
        [this](TXLPointControlItem* Sender, TXLPointParamData& Params) {
          (void)Sender;
          // Taken from the member when the report asks for it, so the report gets the record the
          // window holds at that moment.
          if (Params.Count() > 0) Params.Param(0)->Record = Record;
        },
        [this](TXLPointControlItem* Sender) {
          // A report of a document being edited reads what is stored.
          if (IsEditMode(Mode) && !CheckBeforeSave()) return;
          Sender->MakeReport(1, QString());
        });
  }
}

void TFormStorDoc::ReloadSums() {
  // The sums follow the lines while the lines' page is shown, not only under the header's.
  if (!Record || PSums->isHidden()) return;
  const int key = FieldIntOf(Record, "keydoc");
  // A document without a key has no row to read.
  if (key == 0) return;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // SumAll and SumFull are refreshed in the record as well, though only the other two have editors
  // here. Values are matched by field name, a field the record lacks is passed over, and NULL
  // becomes zero.
  RunQueryLines(&q, true, {QStringLiteral("SELECT SumAll,SumFull,SumSrc,SumDst FROM stordoc WHERE keydoc=") + SqlIntLiteral(key)});
  if (!q.Eof())
    for (int i = 0; i < 4; ++i)
      if (TFldRec* f = Record->FindField(q.Fields(i)->FieldName())) f->SetAsCurrency(q.Fields(i)->IsNull() ? Currency() : q.Fields(i)->AsCurrency());
  q.Close();
  ESumSrc->ShowFieldValue();
  ESumDst->ShowFieldValue();
}

// Gives the taxes page the sums it calculates from: input price, output price and their
// difference, over lines whose persnlg is empty or zero. Lines of 100 and 50 in, 120 and 70 out,
// give 150, 190 and 40. COALESCE keeps a line with one price missing in the difference, where a
// plain subtraction would give NULL and drop it. With no lines the bases are zero.
void TFormStorDoc::GetTaxBase(Currency (&Bases)[3], int& Count) {
  Bases[0] = Bases[1] = Bases[2] = Currency();
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT SUM(sumsrc),SUM(sumdst),SUM(COALESCE(sumdst,0)-COALESCE(sumsrc,0)),SUM(sumprov)"),
                 QStringLiteral("FROM storlsn WHERE DocCode=") + SqlIntLiteral(FieldIntOf(Record, "keydoc")),
                 QStringLiteral("AND COALESCE(persnlg,0)=0")});
  if (!q.Eof())
    for (int i = 0; i < 3; ++i) Bases[i] = q.Fields(i)->IsNull() ? Currency() : q.Fields(i)->AsCurrency();
  q.Close();
  // The three bases count only when the type has both prices and taxes are added (nlgtype 0). With
  // extracted taxes, or one price, Count is 1 and only Bases[0], the input sum, is meant.
  Count = TypeInt("CostSrc") != 0 && TypeInt("CostDst") != 0 && FieldIntOf(Record, "nlgtype") == 0 ? 3 : 1;
}

// The base runs first, since the calls after it override what it set for single controls.
void TFormStorDoc::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  const bool e = IsEditMode(Mode);
  CBNlgType->setEnabled(e);
  CBRsp->setEnabled(false);
  // The template can be edited only while the box is ticked; ESrcToZabClick applies the same rule
  // when the user clicks.
  SetControlEnabled(EZabOper, e && ESrcToZab->isChecked());
  // The budget is mandatory but cannot be chosen in this window, so it has to come with the
  // record.
  SetControlEnabled(EBudCode, false);
  ApplyLinesRule();
}

// Asks the database, not the lines page, whether the document has lines, because that page may not
// be open. One row is enough to know, hence the LIMIT. It runs on a change of mode and again after
// each reopening of the lines, so removing the last line frees the source warehouse and person.
void TFormStorDoc::ApplyLinesRule() {
  const bool e = IsEditMode(Mode);
  bool hasLines = false;
  if (Record && FieldIntOf(Record, "keydoc") != 0) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    RunQueryLines(&q, true, {QStringLiteral("SELECT 1 FROM storlsn WHERE DocCode=") + SqlIntLiteral(FieldIntOf(Record, "keydoc")) +
                             QStringLiteral(" LIMIT 1")});
    hasLines = !q.Eof();
    q.Close();
  }
  // These follow the mode alone, whether or not there are lines.
  for (QWidget* w : {static_cast<QWidget*>(ECodeSrc), static_cast<QWidget*>(ESprSrc), static_cast<QWidget*>(ECodeDst),
                     static_cast<QWidget*>(ESprDst), static_cast<QWidget*>(ECodeRec), static_cast<QWidget*>(ESprRec),
                     static_cast<QWidget*>(ECodePay), static_cast<QWidget*>(ESprPay), static_cast<QWidget*>(ESklDst),
                     static_cast<QWidget*>(ERspDst), static_cast<QWidget*>(EAccSrc), static_cast<QWidget*>(EAccDst),
                     static_cast<QWidget*>(EMedCode), static_cast<QWidget*>(EMedSpr), static_cast<QWidget*>(EMainOper)})
    SetControlEnabled(w, e);
  // The lines came from cards of this warehouse and person.
  SetControlEnabled(ESklSrc, e && !hasLines);
  SetControlEnabled(ERspSrc, e && !hasLines);
}

// Changing and viewing start on the lines page, other modes on the header. An error while
// switching the page is dropped here, so it does not stop the window from being shown.
void TFormStorDoc::AfterRecordShown() {
  try {
    PageControl->setCurrentIndex(ModeIn(Mode, {actChange, actView}) ? 1 : 0);
  } catch (const EAmbError&) {
  }
}

TFormClass TFormStorDoc::GetPageFormClass(int Index) {
  if (Index == kPgLsn) return TFormClass::Of<TGridStorDocLsn>();
  if (Index == kPgLst) return TFormClass::Of<TGridStorDocLst>();
  if (Index == kPgLsf) return TFormClass::Of<TGridStorLsf>();
  if (Index == kPgProv) return TFormClass::Of<TGridStorDocPrv>();
  if (Index == kPgAct && StorActsInUse()) return TFormClass::Of<TGridLsnAct>();
  return TChildFormAvto::GetPageFormClass(Index);
}

void TFormStorDoc::InitPageForm(TAmbForm* Form, int Index) {
  TChildFormAvto::InitPageForm(Form, Index);
  // Whether the source warehouse and person are locked depends on the lines, so the rule is
  // applied again whenever the lines have been reopened.
  if (auto* lines = qobject_cast<TGridStorDocLsn*>(Form)) lines->OnAfterLinesReopen = [this] { ApplyLinesRule(); };
}

// The page forms get their document type, key and callbacks before the base call that opens them.
// The values are set anew on each opening, so a reused form follows the current record.
void TFormStorDoc::OpenPageForm(TAmbForm* Form, int Index, TFldsRec* Rec, int PageMode) {
  if (auto* lines = qobject_cast<TGridStorDocLsn*>(Form)) {
    lines->SetDocType(FType);
    lines->DocWindow = this;
  }
  if (auto* taxes = qobject_cast<TGridStorDocLst*>(Form)) {
    taxes->ForLsf = 0;
    taxes->OwnerKey = 0;
    taxes->DocKey = FieldIntOf(Record, "keydoc");
    taxes->DocType = FType;
    // A callback rather than ready sums: the bases are queried when the page asks, so they include
    // lines changed since it was opened.
    taxes->BaseProvider = [this](Currency (&Bases)[3], int& Count) { GetTaxBase(Bases, Count); };
  }
  if (auto* fees = qobject_cast<TGridStorLsf*>(Form)) fees->DocType = FType;
  TChildFormAvto::OpenPageForm(Form, Index, Rec, PageMode);
}

// Passes a change on to what depends on it. Changed lines make taxes, fees, entries and acts
// stale; changed taxes make the fees stale; changed fees mark no other page here. The header sums
// are reread in all three cases.
void TFormStorDoc::PageDataChanged(QObject* Form) {
  TChildFormAvto::PageDataChanged(Form);
  if (qobject_cast<TGridStorDocLsn*>(Form)) {
    ReloadSums();
    SetPageRefreshNeeded(kPgLst, true);
    SetPageRefreshNeeded(kPgLsf, true);
    SetPageRefreshNeeded(kPgProv, true);
    SetPageRefreshNeeded(kPgAct, true);
  } else if (qobject_cast<TGridStorDocLst*>(Form)) {
    RefreshAfterTaxes();
    SetPageRefreshNeeded(kPgLsf, true);
  } else if (qobject_cast<TGridStorLsf*>(Form)) {
    RefreshAfterTaxes();
  }
}

void TFormStorDoc::RefreshAfterTaxes() {
  // Extracted taxes change the lines' sums, which the header's update recomputes.
  if (FieldIntOf(Record, "nlgtype") != 0) SaveFromPage();
  // Has to come after the save, or the old sums would be read back.
  ReloadSums();
}

// Starts from the actions the base allows and only takes some away: one action on the lines page,
// the whole set on the acts page. Whether the page is being edited is still the base's answer.
bool TFormStorDoc::GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) {
  const bool editing = TChildFormAvto::GetPageActions(Form, Index, Result, Rec, PageMode);
  // Lines are not copied one by one.
  if (Index == kPgLsn) Result.reset(size_t(actCopy));
  // The act write-offs are only looked at.
  if (Index == kPgAct) Result.reset();
  return editing;
}

bool TFormStorDoc::DoOnBeforePageChange(QObject* Form) {
  (void)Form;
  // The index is still that of the page being left. Only leaving the header is checked; from the
  // other pages the user may move freely.
  if (PageControl->currentIndex() != 0) return true;
  try {
    // False keeps the user on the header. An error from the check is shown and treated the same
    // way, so it does not escape from the tab change.
    return CheckBeforeSave();
  } catch (const EAmbError& e) {
    ShowMessage(e.Message());
    return false;
  }
}

// A date in a closed period brings the focus back to the editor but stays in the record.
void TFormStorDoc::eDateRegExit() {
  if (!Record) return;
  TFldRec* date = Record->FindField(QStringLiteral("datereg"));
  if (!date || date->IsNull()) return;
  // The check shows its own message with the caption.
  if (TBuhSection* buh = BuhSection(); buh && !buh->CheckDateOpen(FieldIntOf(Record, "BudCode"), QStringLiteral("Дата документа"), date->GetAsDateTime()))
    eDateReg->setFocus();
  // The document date is taken over only in a new document and while it is empty: after the first
  // date is copied, correcting datereg leaves datedem alone.
  if (Mode == actAdd)
    if (TFldRec* dem = Record->FindField(QStringLiteral("datedem")); dem && dem->IsNull()) {
      dem->SetAsDateTime(date->GetAsDateTime());
      eDateDoc->ShowFieldValue();
    }
}

// Offers the registration number as the document number, once: entering 15 fills an empty numdem
// with 15, and a later change to 16 does not touch it.
void TFormStorDoc::eNumRegExit() {
  if (!Record || Mode != actAdd) return;
  if (FieldTextOf(Record, "numdem").trimmed().isEmpty()) {
    SetFieldOf(Record, "numdem", Variant(FieldTextOf(Record, "numreg").trimmed()));
    eNumDoc->ShowFieldValue();
  }
}

// In a new document the sender is also proposed as the recipient of the payment, if that cell is
// visible and no code has been chosen there (0). Kind and code are copied together, as the code
// has meaning only within its reference.
void TFormStorDoc::ECodeSrcUpdateRecord() {
  if (!Record || Mode != actAdd || !FCells.value(ECodeRec)->isVisibleTo(this) || FieldIntOf(Record, "CodeRec") != 0) return;
  SetFieldOf(Record, "SprRec", Variant(FieldIntOf(Record, "SprSrc")));
  SetFieldOf(Record, "CodeRec", Variant(FieldIntOf(Record, "CodeSrc")));
  ESprRec->ShowFieldValue();
  ECodeRec->ShowFieldValue();
}

// The same proposal for the other side: the receiver becomes the payer, under the same conditions.
void TFormStorDoc::ECodeDstUpdateRecord() {
  if (!Record || Mode != actAdd || !FCells.value(ECodePay)->isVisibleTo(this) || FieldIntOf(Record, "CodePay") != 0) return;
  SetFieldOf(Record, "SprPay", Variant(FieldIntOf(Record, "SprDst")));
  SetFieldOf(Record, "CodePay", Variant(FieldIntOf(Record, "CodeDst")));
  ESprPay->ShowFieldValue();
  ECodePay->ShowFieldValue();
}

// Ticking makes the template mandatory as well as editable.
void TFormStorDoc::ESrcToZabClick() {
  const bool on = ESrcToZab->isChecked();
  EZabOper->Required = on;
  SetControlEnabled(EZabOper, on && IsEditMode(Mode));
  // Unticking clears the template, so the record does not keep one that no longer applies.
  if (!on && Record) {
    SetFieldOf(Record, "ZabOper", Variant(0));
    EZabOper->ShowFieldValue();
  }
}

void TFormStorDoc::CBNlgTypeChange(int Index) {
  // Choosing the value already stored does nothing. FInNlg stops a second entry while the check
  // and the save below are running.
  if (FInNlg || !Record || Index == FieldIntOf(Record, "nlgtype")) return;
  FInNlg = true;
  // Set before the check and the save, so that both work with the new tax mode.
  SetFieldOf(Record, "nlgtype", Variant(Index));
  CheckBeforeSave();
  if (Index == 1) {
    // Extracted taxes are always of the input price.
    const QString key = SqlIntLiteral(FieldIntOf(Record, "keydoc"));
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    RunQueryLines(&q, false,
                  {QStringLiteral("UPDATE storlsf SET csttype=0 WHERE DocCode=") + key + QLatin1Char(';'),
                   QStringLiteral("UPDATE storlst SET csttype=0 WHERE DocCode=") + key + QLatin1Char(';')});
  }
  // Follows the reset of csttype, since the header's update recomputes the line sums from the
  // taxes. The pages are marked and the sums reread only after it.
  SaveFromPage();
  SetPageRefreshNeeded(kPgLsn, true);
  SetPageRefreshNeeded(kPgLst, true);
  SetPageRefreshNeeded(kPgLsf, true);
  ReloadSums();
  FInNlg = false;
}

// Besides the save itself, this runs before printing, before reports, on leaving the header and on
// a change of tax mode, so it may be called many times for one document.
bool TFormStorDoc::CheckBeforeSave() {
  if (!TChildFormAvto::CheckBeforeSave()) return false;
  if (!Record) return true;
  if (ModeIn(Mode, {actAdd, actChange, actCopy})) SetFieldOf(Record, "rspdoc", Variant(CBRsp->isChecked() ? 1 : 0));
  // The search for a document with the same header is made only while adding, and stops once the
  // user has accepted a duplicate.
  if (Mode != actAdd || DuplicateAccepted || !FType) return true;
  auto* rec = dynamic_cast<TTableRec*>(Record);
  // Which fields must differ is decided by the document type. A record that is not a TTableRec
  // cannot be compared and passes.
  if (!rec || TCheckUniq::IsUnique(rec, QStringLiteral("keydoc"), StorDocHeaderUniqFields(*FType->Record()))) return true;
  // Yes means going on with editing, so the check fails and the window stays. No accepts the
  // duplicate, and the flag keeps the question from coming up again for this record.
  if (AskYesNo(QStringLiteral("Уже есть документ с таким заголовком.\r\nБудете дальше редактировать?"), QString(), true)) return false;
  DuplicateAccepted = true;
  return true;
}

void TFormStorDoc::AfterSaveClose(bool& CanClose) {
  // The base decides first; if it already refuses to close, the entries are not asked about.
  TChildFormAvto::AfterSaveClose(CanClose);
  // Entries left on a group account are completed before the window may close.
  if (CanClose && ModeIn(ResultMode, {actAdd, actChange, actCopy}) && TypeInt("accsrc") != 0)
    CanClose = DefineDocEntries(FieldIntOf(Record, "keydoc"));
}

bool TFormStorDoc::SaveRecord(int SaveMode, TFldsRec* Rec) {
  // Added and copied documents were stored when the window opened: their save is an update.
  if (ModeIn(SaveMode, {actAdd, actChange, actCopy}))
    if (TStorDocRec* doc = dynamic_cast<TStorDocRec*>(Rec)) {
      // Both marks have to be on the record before the base call writes it. A record of another
      // class is saved without them.
      doc->EntriesPending = true;
      doc->AfterWritePending = true;
    }
  return TChildFormAvto::SaveRecord(SaveMode, Rec);
}
