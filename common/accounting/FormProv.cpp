/*
 * Builds the window for one accounting entry and carries that entry from display to storage. The
 * constructor lays out the controls and connects their handlers, and SetRecord takes its starting
 * values from the record before and after the base class binds it. Handlers write derived values
 * into the record first and then refresh the control, so the record stays the source for labels,
 * conditions and checks. CheckBeforeSave deals with the controls and ValidateRecord with the
 * record, while both kinds of write go through WriteLocked, which repeats the date check under the
 * chart lock. ShowEntryForm opens the window for one entry or a series, and a posting hook opens
 * it without writing.
 */
#include "FormProv.h"
#include "AmbDatabase.h"
#include "AmbFldLookup.h"
#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhCombos.h"
#include "BuhPosting.h"
#include "BuhRecords.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "DateEdit.h"
#include "FieldControls.h"
#include "FldEdit.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>
#include <libpq-fe.h>
#include <memory>

namespace {

const QString kRegCaption = QStringLiteral("Дата регистрации");

QLabel* MakeLabel(const char* Name, const QString& Text, QWidget* Parent) {
  auto* l = new QLabel(Text, Parent);
  l->setObjectName(QLatin1String(Name));
  return l;
}

TFldEdit* MakeEdit(const char* Name, const char* Field, QWidget* Parent, bool Required = false) {
  auto* e = new TFldEdit(Parent);
  e->setObjectName(QLatin1String(Name));
  e->SetFieldName(QLatin1String(Field));
  e->Required = Required;
  return e;
}

TDateEdit* MakeDate(const char* Name, const char* Field, QWidget* Parent) {
  auto* e = new TDateEdit(Parent);
  e->setObjectName(QLatin1String(Name));
  e->SetFieldName(QLatin1String(Field));
  e->Required = true;
  e->setFixedWidth(100);
  return e;
}

// The list is not filled here: it depends on the record's centre and on the user's own one, so
// SetRecord does it.
TAmbFldLookup* MakeCentre(const char* Name, const char* Field, QWidget* Parent) {
  auto* e = new TAmbFldLookup(Parent);
  e->setObjectName(QLatin1String(Name));
  e->SetFieldName(QLatin1String(Field));
  e->setReadOnly(true);
  return e;
}

// Asks the open accounting section, or a temporary one when none is open, so the check also works
// without that window. Tell = false passes an empty caption; WriteLocked uses this to ask first
// and speak later.
bool DateOpen(int Budget, TDateTime Date, bool Tell = true) {
  const QString caption = Tell ? kRegCaption : QString();
  if (TBuhSection* s = BuhSection()) return s->CheckDateOpen(Budget, caption, Date);
  TBuhSection plain;
  return plain.CheckDateOpen(Budget, caption, Date);
}


}  // namespace

// Builds three blocks from top to bottom: document, the two sides, and the rest. No record exists
// yet, so whatever depends on one waits for SetRecord. FormCreate comes last because it sets up
// lookups that must already have been created.
TFormProv::TFormProv(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormProv"));
  DesignCaption = QStringLiteral("Проводка");
  setWindowTitle(DesignCaption);
  // The entry is written when the window is confirmed, never beforehand.
  NoModeCheck = true;

  PDoc = new QWidget(this);
  PDoc->setObjectName(QStringLiteral("PDoc"));
  auto* doc = new QGridLayout(PDoc);
  doc->setContentsMargins(6, 6, 6, 0);
  LNumDoc = MakeLabel("LNumDoc", QStringLiteral("Рег.№"), PDoc);
  eNumDoc = MakeEdit("eNumDoc", "numdoc", PDoc, true);
  LDateDoc = MakeLabel("LDateDoc", QStringLiteral("от"), PDoc);
  eDateDoc = MakeDate("eDateDoc", "datedoc", PDoc);
  LSumPrv = MakeLabel("LSumPrv", QStringLiteral("Сумма"), PDoc);
  eSumPrv = MakeEdit("eSumPrv", "sumprv", PDoc, true);
  eSumPrv->SetButtonEditStyle(AmbBESCustom);
  eSumPrv->SetButtonHint(QStringLiteral("Предложенная сумма"));
  eSumPrv->SetAlignment(Qt::AlignRight);
  LDateReg = MakeLabel("LDateReg", QStringLiteral("от"), PDoc);
  eDateReg = MakeDate("eDateReg", "datereg", PDoc);
  eNumDoc->setFixedWidth(110);
  eSumPrv->setFixedWidth(140);
  doc->addWidget(LNumDoc, 0, 0);
  doc->addWidget(eNumDoc, 0, 1);
  doc->addWidget(LDateDoc, 0, 2);
  doc->addWidget(eDateDoc, 0, 3);
  doc->addWidget(LSumPrv, 1, 0);
  doc->addWidget(eSumPrv, 1, 1);
  doc->addWidget(LDateReg, 1, 2);
  doc->addWidget(eDateReg, 1, 3);
  doc->setColumnStretch(4, 1);
  AddControl(PDoc);

  // Builds one side of the entry; both sides get the same layout, and control and field names come
  // from Prefix. With "Deb" the account lookup is EDeb on field Deb, the next edit is EDebCBC on
  // DebCBC, and the bold label is EAllDeb. The controls are handed back through references to
  // pointers, which is how the class members get set.
  auto side = [this](const char* Panel, const QString& Caption, const char* Prefix, QGroupBox*& Box, TAmbFldRefLookup*& Acc,
                     TFldEdit*& Cbc, TAmbFldRefLookup*& Cosgu, TAmbFldLookup*& Reg, QLabel*& All) {
    const QString p = QLatin1String(Prefix);
    Box = new QGroupBox(Caption, this);
    Box->setObjectName(QLatin1String(Panel));
    auto* g = new QGridLayout(Box);
    g->setContentsMargins(6, 4, 6, 4);
    // These arrays are named because their constData() pointers are used in later statements. The
    // unnamed toLatin1() results below live only until the end of their own call, which is enough
    // there.
    const QByteArray acc = ("E" + p).toLatin1(), cbc = ("E" + p + "CBC").toLatin1(), cosgu = ("E" + p + "COSGU").toLatin1(),
                     reg = ("E" + p + "Reg").toLatin1(), all = ("EAll" + p).toLatin1();
    Acc = NewFldRefLookup(Box, QString::fromLatin1(acc), p, 120);
    Acc->Required = true;
    Cbc = MakeEdit(cbc.constData(), (p + QStringLiteral("CBC")).toLatin1().constData(), Box);
    Cbc->SetButtonEditStyle(AmbBESCustom);
    Cbc->SetControlMaxLength(70);
    Cosgu = NewFldRefLookup(Box, QString::fromLatin1(cosgu), p + QStringLiteral("COSGU"), 60);
    Cosgu->RefUseWhere = true;
    Reg = MakeCentre(reg.constData(), (p + QStringLiteral("Reg")).toLatin1().constData(), Box);
    All = MakeLabel(all.constData(), QString(), Box);
    All->setStyleSheet(QStringLiteral("font-weight: bold"));
    g->addWidget(MakeLabel(("L" + p).toLatin1().constData(), QStringLiteral("Счет"), Box), 0, 0);
    g->addWidget(Acc, 0, 1);
    g->addWidget(Acc->DisplayControl(), 0, 2, 1, 3);
    g->addWidget(MakeLabel(("L" + p + "CBC").toLatin1().constData(), QStringLiteral("КБК"), Box), 1, 0);
    g->addWidget(Cbc, 1, 1, 1, 4);
    g->addWidget(MakeLabel(("L" + p + "COSGU").toLatin1().constData(), QStringLiteral("КОСГУ"), Box), 2, 0);
    g->addWidget(Cosgu, 2, 1);
    g->addWidget(Cosgu->DisplayControl(), 2, 2, 1, 3);
    g->addWidget(MakeLabel(("L" + p + "Reg").toLatin1().constData(), QStringLiteral("ЦОУ"), Box), 3, 0);
    g->addWidget(Reg, 3, 1, 1, 4);
    g->addWidget(All, 4, 0, 1, 5);
    g->setColumnStretch(2, 1);
    g->setColumnStretch(4, 1);
  };
  side("PDeb", QStringLiteral("Дебет"), "Deb", PDeb, EDeb, EDebCBC, EDebCOSGU, EDebReg, EAllDeb);
  side("PCre", QStringLiteral("Кредит"), "Cre", PCre, ECre, ECreCBC, ECreCOSGU, ECreReg, EAllCre);
  auto* sides = new QWidget(this);
  sides->setObjectName(QStringLiteral("PSides"));
  auto* sl = new QHBoxLayout(sides);
  sl->setContentsMargins(6, 0, 6, 0);
  sl->addWidget(PDeb, 1);
  sl->addWidget(PCre, 1);
  AddControl(sides);

  auto* rest = new QWidget(this);
  rest->setObjectName(QStringLiteral("PRest"));
  auto* r = new QGridLayout(rest);
  r->setContentsMargins(6, 0, 6, 6);
  eComm = MakeEdit("eComm", "comm", rest);
  eComm->SetControlMaxLength(70);
  EZho = NewFldRefLookup(rest, "EZho", "ZhoCode", 80);
  EZho->Required = true;
  EBudCode = NewFldRefLookup(rest, "EBudCode", "BudCode", 80);
  EBudCode->setEnabled(false);
  PNN_Prov = new QWidget(rest);
  PNN_Prov->setObjectName(QStringLiteral("PNN_Prov"));
  auto* nn = new QHBoxLayout(PNN_Prov);
  nn->setContentsMargins(0, 0, 0, 0);
  nn->addWidget(MakeLabel("LNN_Prov", QStringLiteral("№ проводки"), PNN_Prov));
  ENN_Prov = MakeEdit("ENN_Prov", "NN_Prov", PNN_Prov);
  nn->addWidget(ENN_Prov);
  lPlan = MakeLabel("lPlan", QString(), rest);
  r->addWidget(MakeLabel("LComm", QStringLiteral("Содержание"), rest), 0, 0);
  r->addWidget(eComm, 0, 1, 1, 3);
  r->addWidget(MakeLabel("LZho", QStringLiteral("Журнал-ордер"), rest), 1, 0);
  r->addWidget(EZho, 1, 1);
  r->addWidget(EZho->DisplayControl(), 1, 2, 1, 2);
  r->addWidget(MakeLabel("LBudCode", QStringLiteral("Бюджет"), rest), 2, 0);
  r->addWidget(EBudCode, 2, 1);
  r->addWidget(EBudCode->DisplayControl(), 2, 2, 1, 2);
  r->addWidget(PNN_Prov, 3, 0, 1, 2);
  r->addWidget(lPlan, 3, 2, 1, 2, Qt::AlignRight);
  r->setColumnStretch(2, 1);
  AddControl(rest, 1);

  // Both accounts share one handler, which tells the sides apart by the sender; the CBC and COSGU
  // fields have a handler for each side.
  eSumPrv->OnButtonClick = [this](QObject*) { eSumPrvButtonClick(); };
  EDebCBC->OnButtonClick = [this](QObject*) { EDebCBCButtonClick(); };
  ECreCBC->OnButtonClick = [this](QObject*) { ECreCBCButtonClick(); };
  EDeb->OnUpdateRecord = [this](QObject* s, TFldsRec*, TFldRec*, const QString&) { EDebUpdateRecord(s); };
  ECre->OnUpdateRecord = [this](QObject* s, TFldsRec*, TFldRec*, const QString&) { EDebUpdateRecord(s); };
  EDebCBC->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { EDebCBCUpdateRecord(); };
  ECreCBC->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ECreCBCUpdateRecord(); };
  EDebCOSGU->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { EDebCOSGUUpdateRecord(); };
  ECreCOSGU->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ECreCOSGUUpdateRecord(); };
  EZho->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { EZhoUpdateRecord(); };
  eDateDoc->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { eDateDocExit(); };
  FormCreate();
  resize(720, 10);
}

TFormProv::~TFormProv() = default;

void TFormProv::FormCreate() {
  EBudCode->SetupForRef(BudgetRef(), EBudCode->width(), nullptr, true, 4);
  EBudCode->SetByShifr(true);
  EDebCOSGU->SetupForRef(BuhCosguRef(), EDebCOSGU->width(), nullptr, true, 4);
  ECreCOSGU->SetupForRef(BuhCosguRef(), ECreCOSGU->width(), nullptr, true, 4);
  EZho->SetupForRef(BuhZhoRef(), EZho->width(), nullptr, true, 4);
  EDeb->SetupForRef(BuhPlanRef(), EDeb->width(), nullptr, true, 4);
  ECre->SetupForRef(BuhPlanRef(), ECre->width(), nullptr, true, 4);
  PNN_Prov->setVisible(false);
}

// Gives the trimmed text of a record field. An empty result can mean an empty field, a field the
// record lacks, or no record at all, so callers need no null checks.
QString TFormProv::Text(const char* Field) const {
  TFldsRec* rec = Record;
  const TFldRec* f = rec ? rec->FindField(QLatin1String(Field)) : nullptr;
  return f ? f->GetAsString().trimmed() : QString();
}

// Changes only the record, and does nothing when the field is missing. The caller must then call
// ShowFieldValue on the control, or the window keeps showing the old value.
void TFormProv::SetText(const char* Field, const QString& Value) {
  if (TFldRec* f = Record ? Record->FindField(QLatin1String(Field)) : nullptr) f->SetAsString(Value);
}

// ---- attaching the record ----

void TFormProv::SetRecord(TFldsRec* Rec) {
  // A null record is only passed on to the base class, since everything below reads from Rec.
  if (!Rec) {
    TChildFormAvto::SetRecord(Rec);
    return;
  }
  const int own = OwnCouNo();
  const bool head = own == HeadCouNo();
  auto intOf = [Rec](const char* Name) {
    const TFldRec* f = Rec->FindField(QLatin1String(Name));
    return f ? f->GetAsInteger() : 0;
  };
  // Both lists are filled before the base class binds the record, and each is given the centre
  // number the record already holds.
  FillCouDropDown(EDebReg, intOf("DebReg"), 1, AllCentres, !head, head);
  FillCouDropDown(ECreReg, intOf("CreReg"), 1, AllCentres, !head, head);
  // An entry dated in a closed period can only be viewed. The mode is lowered before the base
  // class binds the record, so binding already runs in the final mode. Adding and copying are not
  // lowered here, because the date can still be changed; ValidateRecord checks it at the end.
  if (ModeIn(Mode, {actChange, actDelete})) {
    const TFldRec* reg = Rec->FindField(QStringLiteral("DateReg"));
    if (reg && !DateOpen(intOf("BudCode"), reg->GetAsDateTime())) SetMode(actView);
  }
  const TFldRec* sum = Rec->FindField(QStringLiteral("SumPrv"));
  // The sum at opening is remembered for three later uses: the button that puts it back, the
  // decision whether to offer that button, and the test in ValidateRecord for a sum changed by
  // hand.
  ProposedSum = sum ? sum->GetAsCurrency() : Currency();
  const TFldRec* docDate = Rec->FindField(QStringLiteral("DateDoc"));
  FDocDateOnEnter = docDate ? docDate->GetAsDateTime() : TDateTime();
  TChildFormAvto::SetRecord(Rec);
  // These starting values need the bound record, so they follow the base call. They let
  // EDebUpdateRecord recognise a post that changes nothing; without them the first post of an
  // existing account would count as new and replace its COSGU code.
  FLastDeb = Text("Deb");
  FLastCre = Text("Cre");
  LastAutoText = AutoText();
  DrawFullAccounts();
  RestrictCosgu(true);
  RestrictCosgu(false);
  lPlan->setText(QStringLiteral("План счетов: ") + Text("Plan_ID"));
}

void TFormProv::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  const bool editing = IsEditMode(Mode);
  // The button is offered only when adding a single entry whose proposed sum is not zero.
  eSumPrv->SetButtonEditStyle(Mode == actAdd && SingleEntry && !ProposedSum.IsZero() ? AmbBESCustom : AmbBESNone);
  // Number and date belong to the document of a single entry.
  const bool docFields = editing && !(SingleEntry && ModeIn(Mode, {actAdd, actChange, actCopy}));
  // When entries are added in a series SingleEntry is false, so both fields stay open; when a
  // single entry is added, changed or copied they are locked. These lines must follow the base
  // call, which would otherwise have the last word on the enabled state.
  eNumDoc->setEnabled(docFields);
  eDateDoc->setEnabled(docFields);
  EBudCode->setEnabled(false);
  EDebReg->setEnabled(editing);
  ECreReg->setEnabled(editing);
}

// ---- texts and labels ----

QString TFormProv::AutoText() const {
  // Read by path: the two lookups share one chart reference, whose current row is either's.
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  // Gives an empty name for a side with no account or with a path not found in the chart. The
  // query is closed after each use because the same object serves both sides.
  auto name = [&](const char* Field) {
    const QString path = Text(Field);
    if (path.isEmpty()) return QString();
    RunQueryLines(q.get(), true, {QStringLiteral("SELECT Name FROM buhplan"), QStringLiteral("WHERE Plan_Id=") + SqlStrLiteral(Text("Plan_Id")),
                                  QStringLiteral("AND Path=") + SqlStrLiteral(path)});
    const QString n = q->IsEmpty() ? QString() : q->Fields(0)->AsString().trimmed();
    q->Close();
    return n;
  };
  // The dash is added even when a name is missing: names A and B give "A-B", debit alone gives
  // "A-", and no accounts give "-". The result is therefore never empty, which is why
  // EDebUpdateRecord tests for an empty text separately.
  return name("Deb") + QLatin1Char('-') + name("Cre");
}

// Reads the record, not the controls, so it has to run after SetText calls.
void TFormProv::DrawFullAccounts() {
  EAllDeb->setText(FullAccountText(Text("DebCBC"), Text("Deb"), Text("DebCOSGU")));
  EAllCre->setText(FullAccountText(Text("CreCBC"), Text("Cre"), Text("CreCOSGU")));
}

// Limits the COSGU lookup of one side to the codes allowed for that side's account. The condition
// is built from the account as it is now, so it must be set again after each account change.
void TFormProv::RestrictCosgu(bool Debit) {
  TAmbFldRefLookup* lookup = Debit ? EDebCOSGU : ECreCOSGU;
  lookup->ExternalWhere = AllowedCosguCondSql(Text("Plan_ID"), Text(Debit ? "Deb" : "Cre"));
}

// ---- handlers ----

void TFormProv::eDateDocEnter() { FDocDateOnEnter = Record ? Record->FieldByName(QStringLiteral("datedoc"))->GetAsDateTime() : TDateTime(); }

// Moves the entry date along with the document date while the two are equal. If both were day 5
// and the document moves to day 8, the entry date becomes 8; if the entry date was 6, it stays 6.
// The remembered date becomes 8 in both cases, so the next change is compared with the latest
// document date.
void TFormProv::eDateDocExit() {
  if (!Record) return;
  const TDateTime now = Record->FieldByName(QStringLiteral("datedoc"))->GetAsDateTime();
  // The entry date follows the document date unless it was set apart.
  if (Record->FieldByName(QStringLiteral("datereg"))->GetAsDateTime() == FDocDateOnEnter) {
    Record->FieldByName(QStringLiteral("datereg"))->SetAsDateTime(now);
    eDateReg->ShowFieldValue();
  }
  FDocDateOnEnter = now;
}

// Puts back the sum the window was opened with. ValidateRecord then finds no difference and leaves
// Sign and Value as they are.
void TFormProv::eSumPrvButtonClick() {
  if (!Record) return;
  Record->FieldByName(QStringLiteral("sumprv"))->SetAsCurrency(ProposedSum);
  eSumPrv->ShowFieldValue();
}

void TFormProv::EDebUpdateRecord(QObject* Sender) {
  if (!Record) return;
  // Any sender other than ECre counts as the debit side.
  const bool debit = Sender != ECre;
  // The lookups report every post; only a new account changes the text and the COSGU.
  QString& last = debit ? FLastDeb : FLastCre;
  const QString account = Text(debit ? "Deb" : "Cre");
  if (account == last) return;
  last = account;
  const QString text = AutoText();
  const QString comm = Text("Comm");
  // The text is replaced only if it is empty or still equals the last generated one, so wording
  // typed by the user survives a change of account.
  if (comm.isEmpty() || comm == LastAutoText) {
    SetText("Comm", text);
    eComm->ShowFieldValue();
  }
  // Updated even when the user's own text was kept, so the next comparison is made with the text
  // for the present accounts.
  LastAutoText = text;
  QString debCosgu, creCosgu;
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  // Returns defaults for both sides, but only the one for the changed side is used. It replaces
  // the code entered before, and if there is no default the field is emptied, because both strings
  // start empty.
  DefaultCosguForAccount(q.get(), Text("Plan_Id"), Text(debit ? "Deb" : "Cre"), debCosgu, creCosgu);
  if (debit) {
    SetText("DebCOSGU", debCosgu);
    EDebCOSGU->ShowFieldValue();
  } else {
    SetText("CreCOSGU", creCosgu);
    ECreCOSGU->ShowFieldValue();
  }
  RestrictCosgu(debit);
  DrawFullAccounts();
}

// Carries the debit CBC over to the credit side. An empty credit is filled without asking, an
// equal one is left alone, and a different one is replaced only after the user agrees. With debit
// A, an empty credit becomes A, while a credit of B brings up the question.
void TFormProv::EDebCBCUpdateRecord() {
  if (!Record) return;
  const QString deb = Text("DebCbc");
  if (!ECreCBC->text().trimmed().isEmpty()) {
    if (Text("CreCBC") != deb &&
        AskYesNo(QStringLiteral("Проставить ") + deb + QStringLiteral(" в кредит?"), QStringLiteral("Проводка"), true)) {
      SetText("CreCBC", deb);
      ECreCBC->ShowFieldValue();
    }
  } else {
    SetText("CreCBC", deb);
    ECreCBC->ShowFieldValue();
  }
  DrawFullAccounts();
}

// Works more weakly than the debit handler: it fills an empty debit CBC but neither replaces a
// filled one nor asks about it.
void TFormProv::ECreCBCUpdateRecord() {
  if (!Record) return;
  if (EDebCBC->text().trimmed().isEmpty()) {
    SetText("DebCBC", Text("CreCbc"));
    EDebCBC->ShowFieldValue();
  }
  DrawFullAccounts();
}

void TFormProv::EDebCOSGUUpdateRecord() { DrawFullAccounts(); }

void TFormProv::ECreCOSGUUpdateRecord() { DrawFullAccounts(); }

void TFormProv::EDebCBCButtonClick() { CbcButton(true); }

void TFormProv::ECreCBCButtonClick() { CbcButton(false); }

// The choice depends on the document date, or on an empty date when there is no record. After a
// choice the side's handler is called directly, so the other side and the full account label
// follow it.
void TFormProv::CbcButton(bool Debit) {
  TFldEdit* edit = Debit ? EDebCBC : ECreCBC;
  if (!SelectCbcForDocument(edit, Record ? Record->FieldByName(QStringLiteral("DateDoc"))->GetAsDateTime() : TDateTime())) return;
  edit->ShowFieldValue();
  if (Debit) EDebCBCUpdateRecord();
  else ECreCBCUpdateRecord();
}

// The journal becomes the current one in BuhState as soon as the field is updated, not when the
// entry is saved. An open section is marked as modified for the same reason.
void TFormProv::EZhoUpdateRecord() {
  if (!Record) return;
  BuhState().CurZhoCode = Record->FieldByName(QStringLiteral("ZhoCode"))->GetAsInteger();
  if (TBuhSection* s = BuhSection()) s->SetModified(true);
}

// ---- checks ----

void TFormProv::SetChecking(bool Active) {
  // Makes COSGU and centre required on each side that has an account. CheckBeforeSave switches
  // this on just for its pass over the controls; a call with Active false clears all four flags
  // whatever the accounts are.
  const bool deb = Active && !Text("Deb").isEmpty();
  const bool cre = Active && !Text("Cre").isEmpty();
  EDebCOSGU->Required = deb;
  EDebReg->Required = deb;
  ECreCOSGU->Required = cre;
  ECreReg->Required = cre;
}

// Checks one side's account as typed in the lookup. An empty account returns false without a
// message, as the required-field pass has run before this. Each other refusal moves the focus to
// the control at fault and then explains itself.
bool TFormProv::CheckAccount(TAmbFldRefLookup* Lookup, TFldEdit* Cbc) {
  const QString acc = Lookup->text().trimmed();
  if (acc.isEmpty()) return false;
  auto fail = [](QWidget* Control, const QString& Message) {
    ShowAndFocusControl(Control);
    ShowMessage(Message);
    return false;
  };
  const QString lower = acc.toLower();
  // Rejects masks and the placeholder words in place of an account number. The comparison is made
  // in lower case, so "ДБ" is refused like "дб".
  if (acc.contains(QLatin1Char('*')) || lower == QStringLiteral("дб") || lower == QStringLiteral("кр"))
    return fail(Lookup, QStringLiteral("Введите счет"));
  TPlanRefClass* plan = BuhPlanRef();
  // A successful search leaves the chart reference on the found account, and the tests below read
  // that row. Another search in between would make them test the wrong account.
  if (!plan || !plan->FindByShifr(acc, true)) return fail(Lookup, QStringLiteral("Нет счета ") + acc);
  const TFldRec* typesub = plan->Record()->FindField(QStringLiteral("typesub"));
  if (typesub && typesub->GetAsInteger() == 1) return fail(Lookup, QStringLiteral("Введите субсчет для счета ") + acc);
  const TFldRec* srcfin = plan->Record()->FindField(QStringLiteral("SrcFin"));
  if (srcfin && srcfin->GetAsInteger() == 1 && Cbc->text().trimmed().isEmpty()) return fail(Cbc, QStringLiteral("Введите КБК"));
  return true;
}

// Goes from cheap to specific: required fields, then each account in the chart, then the base
// class checks, then the centres. The first failure stops the sequence. Modes without editing skip
// all but the base class checks.
bool TFormProv::CheckBeforeSave() {
  if (!IsEditMode(Mode)) return TChildFormAvto::CheckBeforeSave();
  SetChecking(true);
  bool ok = CheckControlsRecursive(this);
  SetChecking(false);
  if (!ok) return false;
  // The accounts are read from their lookups before these resolve the texts themselves.
  if (!CheckAccount(EDeb, EDebCBC) || !CheckAccount(ECre, ECreCBC)) return false;
  if (!TChildFormAvto::CheckBeforeSave()) return false;
  const int own = OwnCouNo();
  // Outside the head centre at least one side must belong to the user's own centre. With own
  // centre 5, sides 5 and 7 pass and sides 7 and 8 are refused. The head centre has no such limit.
  if (own != HeadCouNo() && Record) {
    const int deb = Record->FieldByName(QStringLiteral("DebReg"))->GetAsInteger();
    const int cre = Record->FieldByName(QStringLiteral("CreReg"))->GetAsInteger();
    if (deb != own && cre != own) {
      ShowAndFocusControl(EDebReg);
      ShowMessage(QStringLiteral("Хоть один ЦОУ должен быть ") + CouNumberText(own));
      return false;
    }
  }
  return true;
}

bool TFormProv::ValidateRecord() {
  if (!Record || !ModeIn(Mode, {actAdd, actChange, actCopy})) return true;
  if (!DateOpen(Record->FieldByName(QStringLiteral("BudCode"))->GetAsInteger(), Record->FieldByName(QStringLiteral("DateReg"))->GetAsDateTime()))
    return false;
  // A sum typed apart from the proposed one is kept by later recalculations.
  const Currency sum = Record->FieldByName(QStringLiteral("SumPrv"))->GetAsCurrency().Round(2, TRoundMode::HalfAway);
  // Both sums are rounded to two places first, so a difference below that does not count. With a
  // proposed 100.00, a sum of 100.004 is treated as unchanged, while 100.01 sets Sign to "=" and
  // Value to 0.
  if (sum != ProposedSum.Round(2, TRoundMode::HalfAway)) {
    SetText("Sign", QStringLiteral("="));
    Record->FieldByName(QStringLiteral("Value"))->SetAsFloat(0);
  }
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  // Here the pair of accounts is tested as a combination; CheckAccount has looked at each one
  // alone. The focus goes to the credit account if the debit one is hidden or disabled.
  if (!EntryAccountsAllowed(q.get(), Text("Deb"), Text("Cre"))) {
    if (EDeb->isEnabled() && EDeb->isVisible()) ShowAndFocusControl(EDeb);
    else ShowAndFocusControl(ECre);
    ShowMessage(QStringLiteral("Недопустимая проводка"));
    return false;
  }
  return true;
}

// ---- writing ----

bool TFormProv::WriteLocked(TFldsRec* Rec, const std::function<bool()>& Write) {
  // Runs Write inside a transaction that holds the chart lock and returns whether the entry was
  // written. The date is checked again after the lock is taken, because the answer given in
  // ValidateRecord may be out of date by then.
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  // A transaction that is already open belongs to the caller: this method then neither commits nor
  // rolls it back, and a false result or an exception leaves that decision to the caller.
  const bool ownTx = !QueryInTransaction(q.get());
  try {
    if (ownTx) RunQueryLines(q.get(), false, {QStringLiteral("BEGIN")});
    // A closing takes the chart exclusively and may have moved the closed period meanwhile.
    RunQueryLines(q.get(), true, {ChartLockSql(false)});
    q->Close();
    const int budget = Rec->FieldByName(QStringLiteral("BudCode"))->GetAsInteger();
    const TDateTime date = Rec->FieldByName(QStringLiteral("DateReg"))->GetAsDateTime();
    if (!DateOpen(budget, date, false)) {
      // Told after the rollback: a closing elsewhere must not wait for the box to be closed.
      if (ownTx) RollbackQuietly(q.get());
      // The second call repeats the check only to show the message that the silent one held back.
      DateOpen(budget, date);
      return false;
    }
    if (!Write()) {
      if (ownTx) RollbackQuietly(q.get());
      return false;
    }
    if (ownTx) RunQueryLines(q.get(), false, {QStringLiteral("COMMIT")});
  } catch (...) {
    // The rollback comes before the exception is passed on, so a transaction begun here is not
    // left open with its lock.
    if (ownTx) RollbackQuietly(q.get());
    throw;
  }
  return true;
}

// Insert and update hand the base class write to WriteLocked as a callback, so it runs after the
// lock and the date check and before the commit.
bool TFormProv::InsertRecord(TFldsRec* Rec) {
  return WriteLocked(Rec, [&] { return TChildFormAvto::InsertRecord(Rec); });
}

bool TFormProv::UpdateRecord(TFldsRec* Rec) {
  return WriteLocked(Rec, [&] { return TChildFormAvto::UpdateRecord(Rec); });
}

// ---- entry points ----

bool ShowEntryForm(int Mode, TFldsRec* Record, bool Repeat, bool AllCentres) {
  // Repeat has an effect only when adding; in other modes the window is shown once and its result
  // returned. In a series each pass opens a new window on the same record, so the accounts, dates
  // and text of the entry just saved are the starting values of the next.
  const bool repeatAdd = Repeat && Mode == actAdd;
  int lastKey = 0;
  for (;;) {
    std::unique_ptr<TFormProv> form(new TFormProv());
    form->SingleEntry = !Repeat;
    form->AllCentres = AllCentres;
    if (repeatAdd)
      if (TFldRec* doc = Record->FindField(QStringLiteral("doc_id"))) doc->Clear();
    form->SetModeAndRecord(Mode, Record);
    const bool saved = form->ShowModal() == mrOk;
    // The window is destroyed before the record is cleared or read again, so none is bound to it
    // while its fields change.
    form.reset();
    if (!repeatAdd) return saved;
    if (!saved) {
      // Zero means that nothing was saved in this series. Cancelling ends a series but does not
      // undo it: after two saved entries and a cancelled third the result is true, and the record
      // is read again by the key of the second, dropping what was typed in the third.
      if (lastKey == 0) return false;
      auto* rec = dynamic_cast<TTableRec*>(Record);
      if (rec) rec->ReadByKey(Variant(lastKey));
      return true;
    }
    TFldRec* key = Record->FieldByName(QStringLiteral("keyprov"));
    lastKey = key->GetAsInteger();
    // The next window adds a new entry.
    key->Clear();
    Record->FieldByName(QStringLiteral("sumprv"))->SetAsCurrency(Currency());
  }
}

void InstallEntryFormHooks() {
  // The window edits Entry itself, so after confirmation the corrections are already in the
  // caller's object. A false result tells posting that the user did not confirm the entry.
  PostingEntryFormHook = [](TProvRec& Entry) {
    std::unique_ptr<TFormProv> form(new TFormProv());
    // Posting writes the template's entries together: the window only corrects this one.
    form->WritesRecord = false;
    form->SetModeAndRecord(actAdd, &Entry);
    return form->ShowModal() == mrOk;
  };
}
