/*
 * Lists budget documents of one Kind under the current chart of accounts and edits a document in a
 * window with two pages of lines and one of accounting entries. The header grid fills in the
 * defaults of a new or copied record, the window stores it, and the line grid adds up the lines
 * and writes the total into the header record it was given as master. Edits that touch posted
 * fields raise RePost on the header record, and opening the entries page saves such a header
 * first. Kind has to be set before the grid is queried, since the selection and the default
 * accounts depend on it.
 */
#include "GridBuhRbsHdr.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbFldLookup.h"
#include "AmbFldRefLookup.h"
#include "AmbIniFile.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "BoundEditor.h"
#include "Budget.h"
#include "BuhCombos.h"
#include "BuhRecords.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FltNumeric.h"
#include "FltString.h"
#include "FormDate.h"
#include "GridTemplate.h"
#include "ListActions.h"
#include "PrLimit.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "RefClass.h"
#include "SessionSettings.h"
#include "ShellSettings.h"
#include "SqlUtils.h"
#include "UserRef.h"
#include "WindowActions.h"

#include <QtCore/QDate>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>

namespace {

const QString kSection = QStringLiteral("BuhRbs");

// The caption label gets the editor's name plus "Name", so EZho is paired with EZhoName; the
// window constructors find it by that name when they lay out the row. The reference number is set
// first because the display field and code entry are taken from the reference it selects.
TAmbFldRefLookup* RefEdit(QWidget* Parent, const char* Name, const char* Field, int Ref) {
  auto* e = BoundEditor<TAmbFldRefLookup>(Parent, Name, Field);
  e->SetSysNo(Ref);
  auto* label = new QLabel(Parent);
  label->setObjectName(QString::fromLatin1(Name) + QStringLiteral("Name"));
  label->setFrameShape(QFrame::Panel);
  label->setFrameShadow(QFrame::Sunken);
  label->setMinimumWidth(160);
  if (TCustomRef* ref = e->Ref()) {
    e->SetDisplayFieldName(ref->FieldName(RefRoleName));
    e->SetByShifr(ref->HasShifrField());
  }
  e->SetDisplayControl(label);
  return e;
}

QLabel* Label(const char* Text, QWidget* Parent) { return new QLabel(QString::fromUtf8(Text), Parent); }

// Returns 0 for a missing record, a missing field and a null value alike, so callers read 0 as
// "none": an Id of 0 means the document has no stored key yet.
int IntOf(const TFldsRec* Rec, const char* Name) {
  const TFldRec* f = Rec ? Rec->FindField(QString::fromLatin1(Name)) : nullptr;
  return f && !f->IsNull() ? f->GetAsInteger() : 0;
}

TDateTime DateOf(const TFldsRec* Rec, const char* Name) {
  const TFldRec* f = Rec ? Rec->FindField(QString::fromLatin1(Name)) : nullptr;
  return f && !f->IsNull() ? f->GetAsDateTime() : TDateTime();
}

// An empty text is stored as null, and a field the record doesn't have is skipped silently. SetInt
// differs: its 0 is written as a real value.
void SetText(TFldsRec* Rec, const char* Name, const QString& Value) {
  if (TFldRec* f = Rec ? Rec->FindField(QString::fromLatin1(Name)) : nullptr) {
    if (Value.isEmpty()) f->Clear();
    else f->SetAsString(Value);
  }
}

void SetInt(TFldsRec* Rec, const char* Name, int Value) {
  if (TFldRec* f = Rec ? Rec->FindField(QString::fromLatin1(Name)) : nullptr) f->SetAsInteger(Value);
}

// Without a current section a temporary one runs the same check, so the date rule applies in both
// cases.
bool DateOpen(int Budget, TDateTime Date) {
  const QString caption = QStringLiteral("Дата регистрации");
  if (TBuhSection* s = BuhSection()) return s->CheckDateOpen(Budget, caption, Date);
  TBuhSection plain;
  return plain.CheckDateOpen(Budget, caption, Date);
}

TAmbIniFile* ProgramIni() { return ShellSettingsStore(); }

// Runs once per process. Later grids rely on the values in memory, which Remember keeps up to date
// together with the settings; the flag is set before the store is asked for, so a missing store
// isn't tried again.
void ReadRemembered() {
  static bool read = false;
  if (read) return;
  read = true;
  if (TAmbIniFile* ini = ProgramIni()) {
    RbsLastOtvIsp() = ini->ReadString(kSection, QStringLiteral("Исполнитель"), QString());
    RbsLastDol() = ini->ReadString(kSection, QStringLiteral("Должность"), QString());
    RbsLastTfn() = ini->ReadString(kSection, QStringLiteral("Телефон"), QString());
  }
}

// Appends the sub-account to the configured account: a configured value of 123 gives 123.1.
QString DefaultAccount(const QString& Column) { return ReportAccountValue(Column) + QStringLiteral(".1"); }

// The header fields that HeaderChanged compares. Changing the comment or the basis alone doesn't
// count as a change here; a new SumDoc or account does.
const QString kPostedFields = QStringLiteral("CreReg,DebReg,DateReg,NumReg,SumDoc,DebLBO,CreLBO,DebBA,CreBA,ZhoCode");

}  // namespace

// Returns a reference to one process-wide value, so callers read and assign through the same
// function; the next two work alike.
QString& RbsLastOtvIsp() {
  static QString v;
  return v;
}
QString& RbsLastDol() {
  static QString v;
  return v;
}
QString& RbsLastTfn() {
  static QString v;
  return v;
}

// ==== TGridBuhRbsHdr ====

TGridBuhRbsHdr::TGridBuhRbsHdr(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridBuhRbsHdr"));
  // FRec owns the record and the base grid is handed the bare pointer, which is why the destructor
  // has to take it back.
  FRec.reset(CreateRecordFor(this));
  SetRecord(FRec.get());
  GridTemplate->Version = 1;
  SetStoreColumns(true);
  SetAutoSave(true);
  EditFormClass = TFormClass::Of<TFormBuhRbsHdr>();
  auto* flt = EnsureDBFlt(this);
  flt->Title = QStringLiteral("Фильтр для бюджетных данных");
  // The current field count serves as the position of the next filter field, so the fields stand
  // in the order they are added.
  const auto next = [flt] { return FltFieldCount(flt, nullptr); };
  AddFltString(flt, nullptr, next(), QStringLiteral("FltNumReg"), QStringLiteral("Номер"), QString(), QStringLiteral("Hdr.NumReg"),
               FltOpt(fsoSubMStr));
  FltDateReg = static_cast<TFltDate*>(CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, QStringLiteral("Hdr.DateReg"), QString(),
                                                     QStringLiteral("Дата"), QStringLiteral("FltDateReg"), next()));
  const QDate today = QDate::currentDate();
  // The list opens on the current month with both bounds switched on: on 15 February 2024 the
  // range is 1 to 29 February.
  FltDateReg->SetMinValue(TDateTime::FromDate(QDate(today.year(), today.month(), 1)).Value());
  FltDateReg->SetMaxValue(TDateTime::FromDate(QDate(today.year(), today.month(), today.daysInMonth())).Value());
  FltDateReg->SetMinOn(true);
  FltDateReg->SetMaxOn(true);
  FltDateReg->SetIsOn(true);
  // The unit filter is offered just to the head unit. ToSQL is off because FltSqlValue builds the
  // condition from this field itself, for the debit and the credit side.
  if (OwnCouNo() == HeadCouNo()) {
    FltCou = AddHeadCouFilter(flt, QStringLiteral("Hdr.DebReg"));
    FltCou->ToSQL = false;
  }
  flt->OnSqlValue = [this](TDBFlt*, QString& Value) { FltSqlValue(Value); };
  ReadRemembered();

  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("BuhRbsHdr");
  KeyFields = QStringLiteral("Id");
  DefaultOrder = QStringLiteral("Hdr.DateReg,Hdr.Id");
  DropChooseAndRefresh(*this);
  Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
    if (!Column) return;
    const QString f = Column->FieldName();
    for (const char* n : {"DebReg", "CreReg", "Reg"})
      if (f.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) Alignment = taLeftJustify;
  };
  CollectActions();
  resize(960, 480);
}

// FRec is destroyed after this body but before the base class, so the base must let go of the
// record here or it would be left with a dangling pointer.
TGridBuhRbsHdr::~TGridBuhRbsHdr() { SetRecord(nullptr); }

// A call with the Kind already held returns at once, so the report menu item isn't added twice. A
// new Kind replaces the report object, as its menu depends on the Kind.
void TGridBuhRbsHdr::SetKind(int Value) {
  if (Kind == Value) return;
  Kind = Value;
  delete PrLimit;
  PrLimit = new TPr_Limit(this);
  PrLimit->OwnerWindow = this;
  if (QAction* item = PrLimit->CreateReportMenuItem(Kind, {1, 2, 6, 7})) {
    const QList<QAction*> now = ButtonBar->actions();
    const int at = now.indexOf(BtnSort);
    // The item goes right after the sort button: with Sort at position 1 it is inserted before the
    // action at position 2. If Sort is last or absent, it goes to the end.
    if (at >= 0 && at + 1 < now.size()) ButtonBar->insertAction(now.at(at + 1), item);
    else ButtonBar->addAction(item);
  }
}

TFldsRec* TGridBuhRbsHdr::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  // The caller takes ownership; the constructor puts the result in FRec.
  return new TBuhRbsHdrRec(CurrentDatabaseName());
}

// Applies the same unit choice to both sides, so a document is listed when the unit is its debit
// or its credit party. The brackets keep the OR from loosening conditions joined to it with AND.
// With no debit condition Value stays as it came.
void TGridBuhRbsHdr::FltSqlValue(QString& Value) {
  QString deb, cre;
  CouCondition(QString(), OwnCouNo(), FltCou, deb, QStringLiteral("Hdr.DebReg"));
  CouCondition(QString(), OwnCouNo(), FltCou, cre, QStringLiteral("Hdr.CreReg"));
  if (!deb.isEmpty()) Value = QLatin1Char('(') + deb + QStringLiteral(" OR ") + cre + QLatin1Char(')');
}

void TGridBuhRbsHdr::BuildQuery() {
  TGridTools::BuildQuery();
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  // Replaces whatever text the base built. A column added to GetColumns has to be selected here
  // too, or the grid finds no field for it.
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral(" ID, Plan_Id, BudCode, OsnCode,  Reg, DebReg, CreReg, Place, Shuser, DateReg,  NumReg, SumDoc,"),
                         QStringLiteral(" Comm,  FlgType,  DebLBO, CreLBO, DebBA, CreBA, Zho, ZhoCode"), QStringLiteral("FROM BuhRbsHdr Hdr "),
                         where, order});
}

// Limits the list to this grid's Kind and the current chart of accounts. COALESCE lets a null
// Plan_Id take part in the comparison, which in SQL would otherwise not be true for it.
void TGridBuhRbsHdr::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  AppendAndCond(Text, QStringLiteral("Hdr.FlgType=") + SqlIntLiteral(Kind));
  AppendAndCond(Text, QStringLiteral("COALESCE(Hdr.Plan_Id,'')=") + SqlStrLiteral(CurrentPlanId()));
}

void TGridBuhRbsHdr::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("Дата;Hdr.DateReg;20") << QStringLiteral("Номер;Hdr.NumReg;10") << QStringLiteral("Сумма;Hdr.SumDoc;20")
       << QStringLiteral("Дебет ЦОУ;Hdr.DebReg;12") << QStringLiteral("Кредит ЦОУ;Hdr.CreReg;12") << QStringLiteral("Добавил ЦОУ;Hdr.Reg;12")
       << QStringLiteral("Дебет ЛБО;Hdr.DebLBO;12") << QStringLiteral("Кредит ЛБО;Hdr.CreLBO;12") << QStringLiteral("Дебет БА;Hdr.DebBA;12")
       << QStringLiteral("Кредит БА;Hdr.CreBA;12") << QStringLiteral("Комментарий;Hdr.Comm;20") << QStringLiteral("Добавил;Hdr.Shuser;8");
}

void TGridBuhRbsHdr::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  for (const char* n : {"DebReg", "CreReg", "Reg"})
    if (TField* f = DataSet->FindField(QString::fromLatin1(n)))
      ShowCouNumberText(f);
}

// The key of the row being copied is handed over before the window opens, because CopyLines later
// reads the source lines by it. Without a current row it is 0 and no lines are copied.
bool TGridBuhRbsHdr::ShowEditForm(int Action, TAmbForm* Form) {
  if (auto* hdr = qobject_cast<TFormBuhRbsHdr*>(Form); hdr && Action == actCopy) {
    const Variant key = CurrentKey();
    hdr->SourceKey = key.IsNull() ? 0 : key.ToInt();
  }
  return TGridTools::ShowEditForm(Action, Form);
}

// Prepares the record for adding or copying and can cancel the action by setting it to actNone.
// Other actions pass through with just the base check.
void TGridBuhRbsHdr::CheckAction(int& Action, const Variant& Key) {
  TGridTools::CheckAction(Action, Key);
  TFldsRec* rec = DataRec;
  if (!rec) return;
  if (Action == actAdd) {
    SetInt(rec, "FlgType", Kind);
    SetInt(rec, "Reg", OwnCouNo());
    SetInt(rec, "CreReg", OwnCouNo());
    SetText(rec, "Plan_Id", CurrentPlanId());
    SetInt(rec, "BudCode", CurrentBudCode());
    SetText(rec, "Shuser", CurrentLoginName().left(8));
    SetText(rec, "Place", CurrentPlace());
    SetText(rec, "OtvIsp", RbsLastOtvIsp());
    SetText(rec, "Dol", RbsLastDol());
    SetText(rec, "Tfn", RbsLastTfn());
    // Zero means no journal has been chosen yet, so the field is left alone and the user has to
    // pick one.
    if (BuhState().CurZhoCode != 0) SetInt(rec, "ZhoCode", BuhState().CurZhoCode);
    LoadReportAccounts();
    struct Row {
      int Kind;
      bool DebReg;
      const char *DebLBO, *CreLBO, *DebBA, *CreBA;
    };
    // Default account columns by Kind: debit and credit for the limits, then for the
    // appropriations. The credit column of Kind 0 is the debit column of Kinds 1 and 3, so a sum
    // passed down leaves the account it arrived on. For Kind 1, DebLBO becomes the value of
    // Acc_501_12 plus ".1". A Kind with no row gets no default accounts.
    static const Row kRows[] = {{0, true, "Acc501_05", "Acc_501_12", "Acc503_05", "Acc_503_12"},
                                {1, true, "Acc_501_12", "Acc501_03", "Acc_503_12", "Acc503_03"},
                                {3, false, "Acc_501_12", "Acc_501_14", "Acc_503_12", "Acc_503_14"}};
    for (const Row& r : kRows) {
      if (r.Kind != Kind) continue;
      if (r.DebReg) SetInt(rec, "DebReg", OwnCouNo());
      else rec->FieldByName(QStringLiteral("DebReg"))->Clear();
      SetText(rec, "DebLBO", DefaultAccount(QString::fromLatin1(r.DebLBO)));
      SetText(rec, "CreLBO", DefaultAccount(QString::fromLatin1(r.CreLBO)));
      SetText(rec, "DebBA", DefaultAccount(QString::fromLatin1(r.DebBA)));
      SetText(rec, "CreBA", DefaultAccount(QString::fromLatin1(r.CreBA)));
    }
  } else if (Action == actCopy) {
    // A copy needs its own date in an open period. Cancelling the prompt or choosing a closed date
    // drops the whole action; the budget for that check is the one in the copied record.
    TDateTime date = DateOf(rec, "DateReg");
    if (!InputDate(QStringLiteral("Дата документа"), date, true)) {
      Action = actNone;
      return;
    }
    rec->FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(date);
    if (!DateOpen(IntOf(rec, "BudCode"), date)) {
      Action = actNone;
      return;
    }
    SetInt(rec, "Reg", OwnCouNo());
    // The lines are copied without amounts, so the old total can't stand. The empty sum is also
    // the condition on which InsertRecord and InitPageForm copy the lines.
    rec->FieldByName(QStringLiteral("SumDoc"))->Clear();
    SetText(rec, "Shuser", CurrentLoginName().left(8));
    SetText(rec, "Place", CurrentPlace());
  }
}

// ==== TFormBuhRbsHdr ====

TFormBuhRbsHdr::TFormBuhRbsHdr(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormBuhRbsHdr"));
  auto* w = new QWidget(this);
  w->setObjectName(QStringLiteral("PMain"));
  auto* g = new QGridLayout(w);
  EBudCode = RefEdit(w, "EBudCode", "BudCode", kBudgetRef);
  EBudCode->setEnabled(false);
  ENumReg = BoundEditor<TFldEdit>(w, "ENumReg", "NumReg");
  EDateReg = BoundEditor<TDateEdit>(w, "EDateReg", "DateReg");
  ESumDoc = BoundEditor<TFldEdit>(w, "ESumDoc", "SumDoc");
  // The total is calculated from the lines by TGridBuhRbsLst::AfterEditForm and isn't typed in.
  ESumDoc->setReadOnly(true);
  EZho = RefEdit(w, "EZho", "ZhoCode", kBuhZhoRef);
  EReg = BoundEditor<TAmbFldLookup>(w, "EReg", "Reg");
  EDebReg = BoundEditor<TAmbFldLookup>(w, "EDebReg", "DebReg");
  ECreReg = BoundEditor<TAmbFldLookup>(w, "ECreReg", "CreReg");
  EDebLBO = RefEdit(w, "EDebLBO", "DebLBO", kBuhPlanRef);
  ECreLBO = RefEdit(w, "ECreLBO", "CreLBO", kBuhPlanRef);
  EDebBA = RefEdit(w, "EDebBA", "DebBA", kBuhPlanRef);
  ECreBA = RefEdit(w, "ECreBA", "CreBA", kBuhPlanRef);
  EComm = BoundEditor<TFldEdit>(w, "EComm", "Comm");
  EOsnovanie = BoundEditor<TFldEdit>(w, "EOsnovanie", "Osnovanie");
  EOtvIsp = BoundEditor<TFldEdit>(w, "EOtvIsp", "OtvIsp");
  EDol = BoundEditor<TFldEdit>(w, "EDol", "Dol");
  Etfn = BoundEditor<TFldEdit>(w, "Etfn", "Tfn");
  lPlan = new QLabel(w);
  lPlan->setObjectName(QStringLiteral("lPlan"));
  // Finds the caption label that RefEdit created next to the editor.
  const auto name = [w](TAmbFldRefLookup* E) { return w->findChild<QLabel*>(E->objectName() + QStringLiteral("Name")); };
  int row = 0;
  g->addWidget(Label("Бюджет", w), row, 0);
  g->addWidget(EBudCode, row, 1);
  g->addWidget(name(EBudCode), row, 2, 1, 2);
  g->addWidget(lPlan, row++, 4, 1, 2);
  g->addWidget(Label("Рег.№", w), row, 0);
  g->addWidget(ENumReg, row, 1);
  g->addWidget(Label("от", w), row, 2);
  g->addWidget(EDateReg, row, 3);
  g->addWidget(Label("Сумма", w), row, 4);
  g->addWidget(ESumDoc, row++, 5);
  g->addWidget(Label("Журнал операций", w), row, 0);
  g->addWidget(EZho, row, 1);
  g->addWidget(name(EZho), row++, 2, 1, 4);
  g->addWidget(Label("Добавил ЦОУ", w), row, 0);
  g->addWidget(EReg, row++, 1, 1, 5);
  g->addWidget(Label("Дебет ЦОУ", w), row, 0);
  g->addWidget(EDebReg, row, 1, 1, 2);
  g->addWidget(Label("Кредит ЦОУ", w), row, 3);
  g->addWidget(ECreReg, row++, 4, 1, 2);
  g->addWidget(Label("Счет ЛБО", w), row, 0);
  g->addWidget(EDebLBO, row, 1);
  g->addWidget(name(EDebLBO), row, 2);
  g->addWidget(Label("ЛБО", w), row, 3);
  g->addWidget(ECreLBO, row, 4);
  g->addWidget(name(ECreLBO), row++, 5);
  g->addWidget(Label("Счет БА", w), row, 0);
  g->addWidget(EDebBA, row, 1);
  g->addWidget(name(EDebBA), row, 2);
  g->addWidget(Label("БА", w), row, 3);
  g->addWidget(ECreBA, row, 4);
  g->addWidget(name(ECreBA), row++, 5);
  g->addWidget(Label("Расходное расписание", w), row, 0);
  g->addWidget(EOsnovanie, row++, 1, 1, 5);
  g->addWidget(Label("Комментарий", w), row, 0);
  g->addWidget(EComm, row++, 1, 1, 5);
  g->addWidget(Label("Исполнитель", w), row, 0);
  g->addWidget(EOtvIsp, row, 1);
  g->addWidget(Label("Должность", w), row, 2);
  g->addWidget(EDol, row, 3);
  g->addWidget(Label("Телефон", w), row, 4);
  g->addWidget(Etfn, row++, 5);
  g->setColumnStretch(2, 1);
  g->setColumnStretch(5, 1);
  AddControl(w, 0);
  PageControl1 = new TAmbPageControl(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  // The page order is a contract: indexes 0, 1 and 2 are used as limits, appropriations and
  // entries in GetPageFormClass, GetPageActions, InitPageForm and the refresh calls.
  PageControl1->AddPage(QStringLiteral("Лимиты бюджетных обязательств"), QStringLiteral("pgLbo"));
  PageControl1->AddPage(QStringLiteral("Бюджетные ассигнования"), QStringLiteral("pgBA"));
  PageControl1->AddPage(QStringLiteral("Проводки"), QStringLiteral("pgProv"));
  AddControl(PageControl1, 1);
  SetPageControl(PageControl1);
  AutoOpenPages << 0;
  connect(EDateReg, &TDateEdit::editingFinished, this, [this] { EDateRegExit(); });
  connect(EOtvIsp, &QLineEdit::editingFinished, this, [this] { Remember(EOtvIsp, "Исполнитель"); });
  connect(EDol, &QLineEdit::editingFinished, this, [this] { Remember(EDol, "Должность"); });
  connect(Etfn, &QLineEdit::editingFinished, this, [this] { Remember(Etfn, "Телефон"); });
  // The chosen journal becomes the default for the next new document, which CheckAction reads from
  // the same state. The section is marked modified because that state has changed.
  connect(EZho, &QLineEdit::editingFinished, this, [this] {
    const int zho = IntOf(Record, "ZhoCode");
    if (zho == 0 || zho == BuhState().CurZhoCode) return;
    BuhState().CurZhoCode = zho;
    if (TBuhSection* s = BuhSection()) s->SetModified(true);
  });
  resize(860, 620);
}

TFormBuhRbsHdr::~TFormBuhRbsHdr() = default;

// Works in edit modes only, so leaving a field while viewing an old document doesn't replace the
// defaults for new ones. The editor's pointer selects the value, with the phone as the remaining
// case. An emptied field removes its key from the settings.
void TFormBuhRbsHdr::Remember(TFldEdit* Edit, const char* Key) {
  if (!IsEditMode(Mode)) return;
  const QString text = Edit->text().trimmed();
  QString& value = Edit == EOtvIsp ? RbsLastOtvIsp() : Edit == EDol ? RbsLastDol() : RbsLastTfn();
  value = text;
  if (TAmbIniFile* ini = ProgramIni()) {
    if (text.isEmpty()) ini->DeleteKey(kSection, QString::fromUtf8(Key));
    else ini->WriteString(kSection, QString::fromUtf8(Key), text);
  }
}

void TFormBuhRbsHdr::FormShow() {
  TChildFormAvto::FormShow();
  const int kind = IntOf(Record, "FlgType");
  SetRecordTitle(kind == 0 ? QStringLiteral("Бюджетные данные РБС/ГРБС/ГАИФ")
                 : kind == 1 ? QStringLiteral("Бюджетные данные ПБС/АИФ")
                             : QStringLiteral("Расходные расписания"));
  // Repeated after the base FormShow so that the budget stays locked whatever the base does to the
  // controls.
  SetControlEnabled(EBudCode, false);
}

// The unit lists are filled before the base takes the record, with the record's own unit passed
// in, so that its value can be shown once the editors are bound. The snapshot comes last and holds
// the record as it was loaded.
void TFormBuhRbsHdr::SetRecord(TFldsRec* Rec) {
  const bool head = OwnCouNo() == HeadCouNo();
  FillCouDropDown(EReg, IntOf(Rec, "Reg"), 1, false, !head, head);
  FillCouDropDown(ECreReg, IntOf(Rec, "CreReg"), 1, true, !head, head);
  FillCouDropDown(EDebReg, IntOf(Rec, "DebReg"), 1, true, !head, head);
  TChildFormAvto::SetRecord(Rec);
  TakeSavedHeader();
}

// Keeps a separate copy of the fields, so later edits of Record show up as differences in
// HeaderChanged. Called again after a successful save from the entries page.
void TFormBuhRbsHdr::TakeSavedHeader() {
  if (Record) SavedHeader = std::make_unique<TFldsRec>(*Record);
  else SavedHeader.reset();
}

void TFormBuhRbsHdr::BindControls() {
  TChildFormAvto::BindControls();
  const TFldRec* plan = Record ? Record->FindField(QStringLiteral("Plan_Id")) : nullptr;
  lPlan->setText(QStringLiteral("План счетов: ") + (plan ? plan->GetAsString().trimmed() : QString()));
}

// The fields are mandatory just while checking is active. The adding unit, comment, basis and
// executor details stay optional.
void TFormBuhRbsHdr::SetChecking(bool Active) {
  TChildFormAvto::SetChecking(Active);
  ENumReg->Required = Active;
  EDateReg->Required = Active;
  EZho->Required = Active;
  EDebLBO->Required = Active;
  EDebBA->Required = Active;
  EDebReg->Required = Active;
  ECreLBO->Required = Active;
  ECreBA->Required = Active;
  ECreReg->Required = Active;
}

// The sum comes from the lines, so a document without them can't pass. Neither can one whose lines
// cancel out: 100 and -100 give zero and are refused, while a negative total is accepted.
bool TFormBuhRbsHdr::ValidateRecord() {
  const TFldRec* sum = Record ? Record->FindField(QStringLiteral("SumDoc")) : nullptr;
  if (!sum || sum->IsNull() || sum->GetAsCurrency().IsZero()) {
    ShowMessage(QStringLiteral("Не задана сумма"));
    return false;
  }
  return TChildFormAvto::ValidateRecord();
}

// Sends the user back to the date when its period is closed; it doesn't change the date itself.
void TFormBuhRbsHdr::EDateRegExit() {
  if (!IsEditMode(Mode) || !Record) return;
  if (!DateOpen(IntOf(Record, "BudCode"), DateOf(Record, "DateReg"))) EDateReg->setFocus();
}

void TFormBuhRbsHdr::RecordChanged() {
  // A document that already has entries in a closed period opens for viewing instead of change or
  // deletion. The mode is switched before the base runs, so the base works with the final one. One
  // row is enough to prove entries exist, and a document without entries stays editable whatever
  // its date.
  if ((Mode == actChange || Mode == actDelete) && Record) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    q.SQL().Assign({QStringLiteral("SELECT KeyProv FROM BUHPROV"),
                    QStringLiteral("WHERE HTable_Id=") + SqlStrLiteral(BuhRbsHdrTableId()) + QStringLiteral(" AND HDoc_Id=") +
                        SqlIntLiteral(IntOf(Record, "Id")),
                    QStringLiteral("LIMIT 1")});
    RunQuery(&q, true);
    const bool posted = !q.IsEmpty();
    q.Close();
    if (posted && !DateOpen(IntOf(Record, "BudCode"), DateOf(Record, "DateReg"))) SetMode(actView);
  }
  TChildFormAvto::RecordChanged();
}

// Both line pages use the same grid class; InitPageForm tells them apart through Kind.
TFormClass TFormBuhRbsHdr::GetPageFormClass(int Index) {
  if (Index == 0 || Index == 1) return TFormClass::Of<TGridBuhRbsLst>();
  if (Index == 2) return TFormClass::Of<TGridParProvRbs>();
  return {};
}

// Entries can just be viewed here, even while the header is being edited. The line pages follow
// the base rules.
bool TFormBuhRbsHdr::GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) {
  if (Index == 2) {
    Result = MakeActionSet({actView});
    return false;
  }
  return TChildFormAvto::GetPageActions(Form, Index, Result, Rec, PageMode);
}

void TFormBuhRbsHdr::InitPageForm(TAmbForm* Form, int Index) {
  // A stored copy takes its lines here; a new one when it is stored (InsertRecord).
  if (Mode == actCopy && !FLinesCopied && Record && IntOf(Record, "Id") != 0) {
    const TFldRec* sum = Record->FindField(QStringLiteral("SumDoc"));
    if (!sum || sum->IsNull() || sum->GetAsCurrency().IsZero()) CopyLines();
  }
  TChildFormAvto::InitPageForm(Form, Index);
  // This Kind is the FlgType of the lines, 0 for limits and 1 for appropriations. It isn't the
  // document Kind of the header grid.
  if (auto* lines = qobject_cast<TGridBuhRbsLst*>(Form)) lines->Kind = Index == 1 ? 1 : 0;
  if (auto* entries = qobject_cast<TGridParProvRbs*>(Form)) {
    // Ties the entries to this document by table and Id, and names the header fields that give
    // them number, date and sum.
    entries->SetHTableId(BuhRbsHdrTableId());
    entries->SetHDocId(IntOf(Record, "Id"));
    entries->SetTableId(BuhRbsLstTableId());
    entries->SetDocTable(-1);
    entries->NumField = QStringLiteral("NumReg");
    entries->DateField = QStringLiteral("DateReg");
    entries->SumField = QStringLiteral("SumDoc");
    entries->SetSubType(BuhRbsHdrTableId());
    entries->SetStoreColumns(true);
  }
}

int TFormBuhRbsHdr::ResolveMode(int RequestedMode, TFldsRec* Rec) {
  // A copy's lines take their sums in the window, and a copy is saved only with its sum: it is
  // stored with its lines when its window opens.
  if (RequestedMode == actCopy && WritesRecord && !NoModeCheck && !RecordStored) {
    // A failed insert returns 0 in place of a mode. After a successful one RecordStored keeps a
    // later call from inserting the same copy again.
    if (!InsertRecord(Rec)) return 0;
    RecordStored = true;
  }
  return TChildFormAvto::ResolveMode(RequestedMode, Rec);
}

// The lines need the new header's Id, so they are copied after the base has stored it, and both
// line pages are marked for reloading. If Mode isn't actCopy yet at this moment, the lines are
// left to InitPageForm.
bool TFormBuhRbsHdr::InsertRecord(TFldsRec* Rec) {
  if (!TChildFormAvto::InsertRecord(Rec)) return false;
  if (Mode == actCopy && !FLinesCopied && Record) {
    const TFldRec* sum = Record->FindField(QStringLiteral("SumDoc"));
    if (!sum || sum->IsNull() || sum->GetAsCurrency().IsZero()) {
      CopyLines();
      SetPageRefreshNeeded(0, true);
      SetPageRefreshNeeded(1, true);
    }
  }
  return true;
}

void TFormBuhRbsHdr::CopyLines() {
  // Set before the checks, so an attempt without a source or a key isn't repeated.
  FLinesCopied = true;
  const int id = IntOf(Record, "Id");
  if (SourceKey == 0 || id == 0) return;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // Copies the classification of each line but not its sum or note. Copying document 10 into 25
  // gives 25 the same codes on the same pages, with amounts still to be entered. Ordering by Id
  // inserts them in the order of the source lines.
  RunQueryLines(&q, false, {QStringLiteral("INSERT INTO BuhRbsLst (HdrCode,FlgType,CBC,COSGU)"),
                            QStringLiteral("SELECT ") + SqlIntLiteral(id) + QStringLiteral(",FlgType,CBC,COSGU"), QStringLiteral("FROM BuhRbsLst"),
                            QStringLiteral("WHERE HdrCode=") + SqlIntLiteral(SourceKey) + QStringLiteral(" ORDER BY Id")});
}

// A failed check keeps the user on the current page. Otherwise the entries page is marked stale,
// since the header may have been edited.
bool TFormBuhRbsHdr::DoOnBeforePageChange(QObject* Form) {
  if (!CheckBeforeSave()) return false;
  SetPageRefreshNeeded(2, true);
  return TChildFormAvto::DoOnBeforePageChange(Form);
}

// A change in either line page makes the shown entries outdated, so page 2 is reloaded on its next
// use.
void TFormBuhRbsHdr::PageDataChanged(QObject* Form) {
  TChildFormAvto::PageDataChanged(Form);
  if (Form && (Form == GetPageForm(0) || Form == GetPageForm(1))) SetPageRefreshNeeded(2, true);
}

void TFormBuhRbsHdr::SetRepost() {
  if (auto* rec = dynamic_cast<TBuhRbsHdrRec*>(Record)) rec->RePost = true;
  // The update must run even when no field of the header changed.
  RecordModified = true;
}

// Saving a changed document asks for reposting whichever field was edited. The flag is raised
// before the base saves, because it travels with the record.
bool TFormBuhRbsHdr::SaveRecord(int SaveMode, TFldsRec* Rec) {
  if (SaveMode == actChange) SetRepost();
  return TChildFormAvto::SaveRecord(SaveMode, Rec);
}

// Without a snapshot there is nothing to compare with, and the header counts as unchanged.
bool TFormBuhRbsHdr::HeaderChanged() {
  if (!SavedHeader || !Record) return false;
  return CompareRecords(*SavedHeader, *Record, kPostedFields, true) != 0;
}

// ==== TGridBuhRbsLst ====

TGridBuhRbsLst::TGridBuhRbsLst(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridBuhRbsLst"));
  GridTemplate->Version = 0;
  SetAutoSave(true);
  SetStoreColumns(true);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("BuhRbsLst");
  KeyFields = QStringLiteral("Id");
  EditFormClass = TFormClass::Of<TFormBuhRbsLst>();
  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy}));
}

TGridBuhRbsLst::~TGridBuhRbsLst() { SetRecord(nullptr); }

TFldsRec* TGridBuhRbsLst::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TBuhRbsLstRec(qSelect->DatabaseName());
}

// The record is created on the first master assignment, before the base is given the master; later
// assignments reuse it.
void TGridBuhRbsLst::SetMasterRecord(TFldsRec* Rec) {
  if (!DataRec) {
    FRec.reset(CreateRecord());
    SetRecord(FRec.get());
  }
  TGridTools::SetMasterRecord(Rec);
}

// Lines with a null FlgType count as 0 and so appear on the limits page. Without a master key the
// query looks for HdrCode 0.
void TGridBuhRbsLst::BuildQuery() {
  TGridTools::BuildQuery();
  Variant key;
  GetMasterKey(key);
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Rbs.ID, Rbs.Cbc,Rbs.CosGU,Rbs.SumLst,Rbs.Comm"), QStringLiteral("FROM BuhRbsLst Rbs"),
                         QStringLiteral("WHERE Rbs.HdrCode = ") + SqlIntLiteral(key.IsNull() ? 0 : key.ToInt()),
                         QStringLiteral("AND COALESCE(Rbs.FlgType,0)=") + SqlIntLiteral(Kind), QStringLiteral("ORDER BY Rbs.Cbc,Rbs.CosGU")});
}

void TGridBuhRbsLst::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("КБК;Rbs.Cbc;20") << QStringLiteral("КосГУ;Rbs.CosGU;10") << QStringLiteral("Сумма;Rbs.SumLst;20")
       << QStringLiteral("Примечание;Rbs.Comm;20");
}

void TGridBuhRbsLst::CheckAction(int& Action, const Variant& Key) {
  TGridTools::CheckAction(Action, Key);
  // Runs for copies too, so a copied line is tied to the current header and page rather than
  // keeping its old values.
  if ((Action != actAdd && Action != actCopy) || !DataRec) return;
  Variant master;
  GetMasterKey(master);
  SetInt(DataRec, "HdrCode", master.IsNull() ? 0 : master.ToInt());
  SetInt(DataRec, "FlgType", Kind);
}

// Recalculates the header's total after a line is added, changed, copied or deleted. The query has
// no FlgType condition, so both pages count: limits of 100 and appropriations of 40 give 140. The
// result goes into the header record in memory and reaches the table when the header is saved.
void TGridBuhRbsLst::AfterEditForm(bool Result, int Action) {
  TGridTools::AfterEditForm(Result, Action);
  if (!Result || Action == actView || !MasterRecord) return;
  Variant master;
  GetMasterKey(master);
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT SUM(SumLst) SumDoc FROM BuhRbsLst"),
                  QStringLiteral("WHERE HdrCode=") + SqlIntLiteral(master.IsNull() ? 0 : master.ToInt())});
  RunQuery(&q, true);
  TFldRec* sum = MasterRecord->FieldByName(QStringLiteral("SumDoc"));
  // SUM over no rows still returns one row, holding null. The total is then cleared, and the
  // header won't validate until it has lines again.
  if (q.Fields(0)->IsNull()) sum->Clear();
  else sum->SetAsCurrency(q.Fields(0)->AsCurrency());
  q.Close();
  // The field was set directly in the record, so the open window has to be told to show it.
  if (auto* hdr = qobject_cast<TFormBuhRbsHdr*>(MasterWindow.data())) hdr->ESumDoc->ShowFieldValue();
}

// ==== TFormBuhRbsLst ====

TFormBuhRbsLst::TFormBuhRbsLst(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormBuhRbsLst"));
  setWindowTitle(QStringLiteral("Содержание операции"));
  NoModeCheck = true;
  auto* w = new QWidget(this);
  auto* g = new QGridLayout(w);
  ECBC = BoundEditor<TFldEdit>(w, "ECBC", "CBC");
  ECBC->setMaxLength(70);
  ECBC->SetButtonEditStyle(TAmbButtonEditStyle(1));
  ECBC->OnButtonClick = [this](QObject*) { ECBCButtonClick(); };
  ECOSGU = RefEdit(w, "ECOSGU", "COSGU", kBuhCosguRef);
  ESumLst = BoundEditor<TFldEdit>(w, "ESumLst", "SumLst");
  EComm = BoundEditor<TFldEdit>(w, "EComm", "Comm");
  lUserName = new QLabel(w);
  lUserName->setObjectName(QStringLiteral("lUserName"));
  g->addWidget(Label("КБК", w), 0, 0);
  g->addWidget(ECBC, 0, 1, 1, 2);
  g->addWidget(Label("КосГУ", w), 1, 0);
  g->addWidget(ECOSGU, 1, 1);
  g->addWidget(w->findChild<QLabel*>(QStringLiteral("ECOSGUName")), 1, 2);
  g->addWidget(Label("Сумма", w), 2, 0);
  g->addWidget(ESumLst, 2, 1);
  g->addWidget(Label("Примечание", w), 3, 0);
  g->addWidget(EComm, 3, 1, 1, 2);
  g->addWidget(lUserName, 4, 0, 1, 3);
  g->setColumnStretch(2, 1);
  AddControl(w, 1);
  FitToButtons = true;
  resize(520, 200);
}

TFormBuhRbsLst::~TFormBuhRbsLst() = default;

void TFormBuhRbsLst::FormShow() {
  TChildFormAvto::FormShow();
  SetRecordTitle(IntOf(Record, "FlgType") != 0 ? QStringLiteral("Бюджетные ассигнования") : QStringLiteral("Лимиты бюджетных обязательств"));
}

// The snapshot is taken before the editors get the record, so SaveRecord compares with the values
// as loaded. For a new line these are the defaults.
void TFormBuhRbsLst::SetRecord(TFldsRec* Rec) {
  if (Rec) SavedLine = std::make_unique<TFldsRec>(*Rec);
  else SavedLine.reset();
  TChildFormAvto::SetRecord(Rec);
}

void TFormBuhRbsLst::BindControls() {
  TChildFormAvto::BindControls();
  // A new or copied line shows the current time, as its ChgDate is written only when it is saved.
  const TDateTime date = ModeIn(Mode, {actAdd, actCopy}) ? TDateTime::Now() : DateOf(Record, "ChgDate");
  lUserName->setText(DateAndUserText(IntOf(Record, "UserID"), date));
}

void TFormBuhRbsLst::SetChecking(bool Active) {
  TChildFormAvto::SetChecking(Active);
  ECBC->Required = Active;
  ECOSGU->Required = Active;
}

bool TFormBuhRbsLst::ValidateRecord() {
  // A line without a sum can still be deleted, for example one brought over by CopyLines. For the
  // other modes a zero sum is refused and a negative one passes.
  if (Mode != actDelete) {
    const TFldRec* sum = Record ? Record->FindField(QStringLiteral("SumLst")) : nullptr;
    if (!sum || sum->IsNull() || sum->GetAsCurrency().IsZero()) {
      ShowMessage(QStringLiteral("Не задана сумма"));
      ESumLst->setFocus();
      return false;
    }
  }
  return TChildFormAvto::ValidateRecord();
}

void TFormBuhRbsLst::ECBCButtonClick() {
  SelectCbcForEdit(ECBC, false);
  // The reference object is reached through a common accessor, so a condition left on it after the
  // choice would narrow its next use.
  if (TCustomRef* ref = CbcRef()) ref->Where.clear();
}

bool TFormBuhRbsLst::SaveRecord(int SaveMode, TFldsRec* Rec) {
  if (ModeIn(SaveMode, {actAdd, actChange, actCopy}) && Rec) {
    // A changed code or sum asks the header to repost, while editing just the note doesn't. The
    // flag is set on the master record and takes effect when the header is saved.
    if (MasterRecord && SavedLine && CompareRecords(*SavedLine, *Rec, QStringLiteral("Cbc,Cosgu,SumLst"), true) != 0)
      if (auto* hdr = dynamic_cast<TBuhRbsHdrRec*>(MasterRecord)) hdr->RePost = true;
    Rec->FieldByName(QStringLiteral("ChgDate"))->SetAsDateTime(TDateTime::Now());
    if (TAmbDatabase* db = CurrentDatabase()) Rec->FieldByName(QStringLiteral("UserID"))->SetAsInteger(db->GetUserCode());
  }
  return TChildFormAvto::SaveRecord(SaveMode, Rec);
}

// ==== TGridParProvRbs ====

TGridParProvRbs::TGridParProvRbs(QWidget* Parent) : TGridParProv(Parent) { setObjectName(QStringLiteral("GridParProvRbs")); }

void TGridParProvRbs::ShowAgain() {
  // Set before the base call, so the base already sees that the entries must be read again.
  ReopenPending = true;
  TGridParProv::ShowAgain();
}

void TGridParProvRbs::GetWhere(QString& Text) {
  // Calls TGridTools directly and so leaves out the conditions of TGridParProv; the document's own
  // condition takes their place. The table id is needed because a document number alone could
  // match one from another table.
  TGridTools::GetWhere(Text);
  const QString own = QStringLiteral("Prv.HTable_Id=") + SqlStrLiteral(BuhRbsHdrTableId()) + QStringLiteral(" AND Prv.HDoc_ID=") + SqlIntLiteral(HDocId);
  // The brackets keep a user filter with OR within the document: "a OR b" becomes "(a OR b) AND
  // own".
  Text = Text.trimmed().isEmpty() ? own : QLatin1Char('(') + Text + QStringLiteral(") AND ") + own;
}

// Saves the edited header before showing entries, so they reflect what is on screen. This happens
// in edit mode when the master validates and a posted field or a line page has changed; otherwise
// the entries are just shown.
int TGridParProvRbs::Execute() {
  auto* hdr = qobject_cast<TFormBuhRbsHdr*>(MasterWindow.data());
  if (hdr && hdr->IsEditMode(hdr->Mode) && ValidateMaster() && (hdr->HeaderChanged() || hdr->PageDataChangedFlag)) {
    hdr->SetRepost();
    // The snapshot is renewed after a successful save only. After a failed one the header still
    // differs from it, so the next opening tries again.
    if (SaveMaster()) hdr->TakeSavedHeader();
    ReopenPending = true;
  }
  return TGridParProv::Execute();
}
