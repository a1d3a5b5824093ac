/*
 * Edits cash checks: a form for the check, a grid of its lines on the second page and a form for
 * one line. A line needs the key of a stored check, so the grid has the check form save before a
 * line is added to a new check. After a reload the grid sums the stored lines and hands the total
 * to the check's AllSum, which must be above zero when the check is saved. The free functions fill
 * a check from settings kept per centre, and a successful save writes those settings back.
 */
#include "FormBankChek.h"

#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BoundEditor.h"
#include "Budget.h"
#include "BrsRef.h"
#include "BuhRefs.h"
#include "CouSection.h"
#include "CustomRef.h"
#include "DateEdit.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "GridTemplate.h"
#include "LookupWithName.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SprRef.h"
#include "SqlUtils.h"
#include "TableRec.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kUved = QStringLiteral("Уведомления");

// The number is set before Ref is asked, since the reference is found by it. A null reference
// leaves the display settings as they were, and the short code is used only where the reference
// has such a field.
TAmbFldRefLookup* Lookup(QWidget* Parent, const char* Name, const char* Field, int SysNo) {
  auto* l = BoundEditor<TAmbFldRefLookup>(Parent, Name, Field);
  l->SetSysNo(SysNo);
  if (TCustomRef* ref = l->Ref()) {
    l->SetDisplayFieldName(ref->FieldName(RefRoleName));
    l->SetByShifr(ref->HasShifrField());
  }
  return l;
}

// A lookup that shows its row's name beside it.
QLabel* Label(const char* Text, QWidget* Parent) { return new QLabel(QString::fromUtf8(Text), Parent); }

// A missing field, a null and a text of blanks all give an empty string, so callers need only one
// test.
QString Text(const TFldsRec& Rec, const char* Name) {
  const TFldRec* f = Rec.FindField(QString::fromLatin1(Name));
  return f && !f->IsNull() ? f->GetAsString().trimmed() : QString();
}

// A missing field and a null both give 0, which ClientChosen takes as no client.
int Int(const TFldsRec& Rec, const char* Name) {
  const TFldRec* f = Rec.FindField(QString::fromLatin1(Name));
  return f && !f->IsNull() ? f->GetAsInteger() : 0;
}

// The kind of funds' name beside its code.
}  // namespace

// ---- defaults ----

void ApplyBankChekDefaults(TFldsRec& Rec, int Cou) {
  // The centre's number ends each settings key, so centre 5 reads UvedBPCode5 and centres don't
  // share their defaults.
  const QString n = QString::number(Cou);
  TAmbSqlIniFile* ini = SettingsStore();
  if (TFldRec* f = Rec.FindField(QStringLiteral("Reg"))) f->SetAsInteger(Cou);
  // Pairs a field of the check with its settings key; Number tells whether the setting is read as
  // an integer or as text. SaveBankChekDefaults writes the same keys one by one, so a pair changed
  // here must be changed there too.
  const struct {
    const char *Field, *Key;
    bool Number;
  } items[] = {{"CodeCor", "UvedFirmCode", true},      {"BPCode", "UvedBPCode", true},       {"SubAccount", "UvedSubAccount", false},
               {"OFKCode", "UvedOfk", true},           {"BossFIO", "UvedBossFIO", false},    {"BossDol", "UvedBossDol", false},
               {"GlBuhDol", "UvedGlBuhDol", false},    {"GlBuhFIO", "UvedGlBuhFIO", false},  {"FIO", "UvedFIOBankCard", false},
               {"Dol", "UvedDolBankCard", false},      {"CardNum", "CardNumBankCard", false}};
  for (const auto& i : items) {
    TFldRec* f = Rec.FindField(QString::fromLatin1(i.Field));
    // A table that lacks one of the fields is accepted, and the remaining defaults are still
    // applied.
    if (!f) continue;
    const QString key = QString::fromLatin1(i.Key) + n;
    // With no stored value, or no settings store at all, a number becomes 0 but a text becomes
    // null and not an empty string.
    if (i.Number)
      f->SetAsInteger(ini ? ini->ReadInteger(kUved, key, 0) : 0);
    else if (const QString v = ini ? ini->ReadString(kUved, key, QString()) : QString(); v.isEmpty())
      f->Clear();
    else
      f->SetAsString(v);
  }
  // These fields record what happens to a check later, so values already in the record must not
  // stay in it; PrvDate, for one, comes from the statement that executes the check.
  for (const char* name : {"DatePodp", "DateSend", "PrvDate", "FlgRemoved", "DateRemoved", "UserRemoved", "CommRemoved"})
    if (TFldRec* f = Rec.FindField(QString::fromLatin1(name))) f->Clear();
}

void ProposeBankChekNumber(TFldsRec& Rec, int Cou) {
  // The date is set before the test for RegNum, so a record without a number field still gets it.
  if (TFldRec* f = Rec.FindField(QStringLiteral("RegDate"))) f->SetAsDateTime(TDateTime::Today());
  TFldRec* num = Rec.FindField(QStringLiteral("RegNum"));
  if (!num) return;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // The condition on Reg limits the search to the checks of one centre, so each centre has its own
  // run of numbers.
  num->SetAsString(QString::number(SelectNextNumber(&q, QStringLiteral("BankChek"), QStringLiteral("RegNum"), QString(),
                                                    QStringLiteral("Reg=") + SqlIntLiteral(Cou), true, true)));
}

void SaveBankChekDefaults(const TFldsRec& Rec, int Cou) {
  const QString n = QString::number(Cou);
  // The keys and the centre's number at their end are those ApplyBankChekDefaults reads. An empty
  // field is passed on as 0 or as empty text, which that function turns back into 0 or null.
  WriteSettingInteger(kUved, QStringLiteral("UvedFirmCode") + n, Int(Rec, "CodeCor"), 0);
  WriteSettingInteger(kUved, QStringLiteral("UvedBPCode") + n, Int(Rec, "BPCode"), 0);
  WriteSettingString(kUved, QStringLiteral("UvedSubAccount") + n, Text(Rec, "SubAccount"), QString());
  WriteSettingInteger(kUved, QStringLiteral("UvedOfk") + n, Int(Rec, "OFKCode"), 0);
  WriteSettingString(kUved, QStringLiteral("UvedFIOBankCard") + n, Text(Rec, "FIO"), QString());
  WriteSettingString(kUved, QStringLiteral("UvedDolBankCard") + n, Text(Rec, "Dol"), QString());
  WriteSettingString(kUved, QStringLiteral("CardNumBankCard") + n, Text(Rec, "CardNum"), QString());
  // The signatories are shared with notices and obligations: a check without a head leaves them.
  if (Text(Rec, "BossFIO").isEmpty()) return;
  // The test of BossFIO above guards all four settings, so a check that names only the chief
  // accountant changes none of them.
  WriteSettingString(kUved, QStringLiteral("UvedBossFIO") + n, Text(Rec, "BossFIO"), QString());
  WriteSettingString(kUved, QStringLiteral("UvedBossDol") + n, Text(Rec, "BossDol"), QString());
  WriteSettingString(kUved, QStringLiteral("UvedGlBuhDol") + n, Text(Rec, "GlBuhDol"), QString());
  WriteSettingString(kUved, QStringLiteral("UvedGlBuhFIO") + n, Text(Rec, "GlBuhFIO"), QString());
}

// ---- lines ----

TGridBankChekLst::TGridBankChekLst(QWidget* Parent) : TGridTools(Parent) {
  setWindowTitle(QStringLiteral("КБК"));
  GridTemplate->Version = 1;
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("BankChekLst");
  KeyFields = QStringLiteral("Id");
  DefaultOrder = QStringLiteral("Lst.Id");
  // GetMasterKey takes the check's ID through this name, and the grid's queries compare it with
  // HdrCode.
  SetMasterField(QStringLiteral("ID"));
  SetAutoSave(true);
  SetStoreColumns(true);
  EditFormClass = TFormClass::Of<TFormBankChekLst>();
  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy}));
  SetRights(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy}));
}

TFldsRec* TGridBankChekLst::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  // No pointer to the new record is kept here, so whoever asked for it owns it; SetMasterRecord
  // puts the one it creates into FRec.
  auto* rec = new TTableRec;
  rec->SetDatabaseName(qSelect->DatabaseName());
  rec->SetRecName(QStringLiteral("BankChekLst"));
  // Opening comes first, since whether Id is an identity column is known only from the opened
  // table.
  rec->Reopen();
  rec->SetKeyFields(QStringLiteral("Id"), rec->IdentityField() ? QString() : QStringLiteral("Id"));
  return rec;
}

void TGridBankChekLst::SetMasterRecord(TFldsRec* Rec) {
  // The grid makes its own record on first use and leaves one that is already set. The steps have
  // an order: the record exists before the base call, and Reopen comes last so that BuildQuery
  // sees the new check's key.
  if (!DataRec) {
    FRec.reset(CreateRecord());
    SetRecord(FRec.get());
  }
  TGridTools::SetMasterRecord(Rec);
  if (Rec) Reopen();
}

void TGridBankChekLst::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("Вид средств;Lst.VidSredstv;20") << QStringLiteral("КБК;Lst.Cbc;25") << QStringLiteral("КОСГУ;Lst.Cosgu;5")
       << QStringLiteral("Назначение;Lst.Osnov;20") << QStringLiteral("Сумма;Lst.AllSum;20");
}

void TGridBankChekLst::BuildQuery() {
  TGridTools::BuildQuery();
  Variant key;
  GetMasterKey(key);
  QString order;
  GetOrderByClause(order);
  // Replaces the text built by the base class. A check without a key yet gives the condition
  // HdrCode=0, so the query asks for no other check's lines.
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Lst.*"), QStringLiteral("FROM BankChekLst Lst"),
                         QStringLiteral("WHERE Lst.HdrCode=") + SqlIntLiteral(key.IsNull() ? 0 : key.ToInt()), order});
}

void TGridBankChekLst::CheckAction(int& Action, const Variant& Key) {
  TGridTools::CheckAction(Action, Key);
  // Only adding and copying need the preparation below; other actions keep what the base class
  // decided, and so does a grid without a record.
  if ((Action != actAdd && Action != actCopy) || !DataRec) return;
  Variant master;
  GetMasterKey(master);
  // A missing or non-positive key means the check isn't stored yet. The handler, which the check
  // form ties to SaveFromPage, is asked to save it, and its refusal turns the action into actNone.
  if ((master.IsNull() || master.ToInt() <= 0) && OnNeedMasterKey) {
    if (!OnNeedMasterKey()) {
      Action = actNone;
      return;
    }
    // The key is read again because the save may have just created it; the variable still holds
    // the earlier value.
    GetMasterKey(master);
  }
  // Reached also without a handler, or when the save brought no key: the action is dropped so that
  // no line is stored without its check.
  if (master.IsNull() || master.ToInt() <= 0) {
    Action = actNone;
    return;
  }
  if (TFldRec* f = DataRec->FindField(QStringLiteral("HdrCode"))) f->SetAsInteger(master.IsNull() ? 0 : master.ToInt());
  // The line starts with the check's kind of funds, both key and name. For a copied line this
  // replaces the values of its source.
  if (MasterRecord) {
    if (TFldRec* f = DataRec->FindField(QStringLiteral("VidSrCode"))) f->SetAsInteger(Int(*MasterRecord, "VidSrCode"));
    if (TFldRec* f = DataRec->FindField(QStringLiteral("VidSredstv"))) {
      const QString v = Text(*MasterRecord, "VidSredstv");
      v.isEmpty() ? f->Clear() : f->SetAsString(v);
    }
  }
}

void TGridBankChekLst::DoAfterReopen() {
  TGridTools::DoAfterReopen();
  Variant key;
  GetMasterKey(key);
  // Without a key nothing is reported, so the sum of a check not yet stored stays as the user
  // typed it.
  if (key.IsNull() || !OnSum) return;
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  // The database adds up all stored lines of the check, so the total doesn't depend on which rows
  // the grid has loaded.
  q.SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("SUM(AllSum)"), QStringLiteral("FROM BankChekLst"),
                  QStringLiteral("WHERE HdrCode=") + SqlIntLiteral(key.ToInt())});
  RunQuery(&q, true);
  // SUM over no rows gives null in SQL; it is passed on as zero.
  const Currency sum = q.Fields(0)->IsNull() ? Currency() : q.Fields(0)->AsCurrency();
  q.Close();
  OnSum(sum);
}

TFormBankChekLst::TFormBankChekLst(QWidget* Parent) : TChildFormAvto(Parent) {
  setWindowTitle(QStringLiteral("КБК"));
  auto* w = new QWidget(this);
  auto* g = new QGridLayout(w);
  ECbc = BoundEditor<TFldEdit>(w, "ECbc", "Cbc");
  ECbc->SetButtonEditStyle(TAmbButtonEditStyle(1));
  ECbc->OnButtonClick = [this](QObject*) { ChooseCbc(); };
  EOsnov = BoundEditor<TFldEdit>(w, "EOsnov", "Osnov");
  EAllSum = BoundEditor<TFldEdit>(w, "EAllSum", "AllSum");
  EVidSrCode = Lookup(w, "EVidSrCode", "VidSrCode", kVidSrRef);
  // Lookup has turned the short code on where the reference has one. For the kind of funds that is
  // undone, so these lines must stay after the call.
  if (TCustomRef* ref = EVidSrCode->Ref()) {
    EVidSrCode->SetDisplayFieldName(ref->FieldName(RefRoleName));
    EVidSrCode->SetByShifr(false);
  }
  // The line stores the name beside the key, and the grid shows the stored name. Without this copy
  // a new choice would leave the old name in the list.
  EVidSrCode->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { CopyReferenceName(Record, QStringLiteral("VidSrCode"), QStringLiteral("VidSredstv")); };
  ECosgu = Lookup(w, "ECOSGU", "COSGU", kBuhCosguRef);
  g->addWidget(Label("КБК", w), 0, 0);
  g->addWidget(ECbc, 0, 1);
  g->addWidget(Label("Основание", w), 1, 0);
  g->addWidget(EOsnov, 1, 1);
  g->addWidget(Label("Сумма", w), 2, 0);
  g->addWidget(EAllSum, 2, 1);
  g->addWidget(Label("Вид средств", w), 3, 0);
  g->addWidget(EVidSrCode, 3, 1);
  g->addWidget(Label("КОСГУ", w), 4, 0);
  g->addWidget(ECosgu, 4, 1);
  g->setColumnStretch(1, 1);
  AddControl(w, 1);
  resize(520, 220);
}

void TFormBankChekLst::ChooseCbc() {
  TCustomRef* ref = CbcRef();
  if (!ref || !Record) return;
  // The lookup must not leave its condition to the reference's other users.
  const QString saved = ref->Where;
  Variant key;
  QString text = ECbc->text().trimmed(), name;
  bool chosen = false;
  // ResolveText may raise an error, so the reference's condition is put back on that path as well
  // before the error goes on to the caller.
  try {
    chosen = ref->ResolveText(key, text, name, false, true, false, true, false, nullptr, false);
  } catch (...) {
    ref->Where = saved;
    throw;
  }
  ref->Where = saved;
  // Without a choice the line keeps its present code and purpose.
  if (!chosen || key.IsNull()) return;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // Only the key of the choice is used: the code and the name are read from CBCRef by it, and the
  // text and name filled by ResolveText are left aside.
  q.SQL().Assign({QStringLiteral("SELECT Shifr, Name FROM CBCRef WHERE Id=") + SqlIntLiteral(key.ToInt())});
  RunQuery(&q, true);
  if (!q.IsEmpty()) {
    Record->FieldByName(QStringLiteral("Cbc"))->SetAsString(q.Fields(0)->AsString().trimmed());
    // The name is trimmed first and then cut to 250 characters, so one of 300 loses its last 50
    // and leading blanks don't use up the limit.
    Record->FieldByName(QStringLiteral("Osnov"))->SetAsString(q.Fields(1)->AsString().trimmed().left(250));
  }
  q.Close();
}

// ---- the check ----

TFormBankChek::TFormBankChek(QWidget* Parent) : TChildFormAvto(Parent) {
  setWindowTitle(QStringLiteral("Чек"));
  auto* top = new QWidget(this);
  auto* h = new QHBoxLayout(top);
  ERegNum = BoundEditor<TFldEdit>(top, "ERegNum", "RegNum");
  ERegDate = BoundEditor<TDateEdit>(top, "ERegDate", "RegDate");
  EPrvDate = BoundEditor<TDateEdit>(top, "EPrvDate", "PrvDate");
  h->addWidget(Label("Номер", top));
  h->addWidget(ERegNum);
  h->addWidget(Label("Дата ", top));
  h->addWidget(ERegDate);
  h->addWidget(Label("Дата проведения", top));
  h->addWidget(EPrvDate);
  h->addStretch();
  AddControl(top, 0);

  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("PageControl"));
  QWidget* p1 = Pages->AddPage(QStringLiteral("Основные"), QStringLiteral("TabMain"));
  auto* g = new QGridLayout(p1);
  EBPCode = Lookup(p1, "EBPCode", "BPCode", 40);
  ESubAccount = BoundEditor<TFldEdit>(p1, "ESubAccount", "SubAccount");
  EOFKCode = Lookup(p1, "EOFKCode", "OFKCode", 39);
  ECodeCor = Lookup(p1, "ECodeCor", "CodeCor", 1);
  // Choosing a client brings in the firm's own details, which the user may still change
  // afterwards.
  ECodeCor->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ClientChosen(); };
  EVidSrCode = Lookup(p1, "EVidSrCode", "VidSrCode", kVidSrRef);
  // As in the line's form, this overrides the short code setting made by Lookup and has to follow
  // it.
  if (TCustomRef* ref = EVidSrCode->Ref()) {
    EVidSrCode->SetDisplayFieldName(ref->FieldName(RefRoleName));
    EVidSrCode->SetByShifr(false);
  }
  EVidSrCode->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { CopyReferenceName(Record, QStringLiteral("VidSrCode"), QStringLiteral("VidSredstv")); };
  int row = 0;
  // Caption and control share a row, and the counter moves on after the second. The card holder's
  // group below goes on from the same counter, so a field added here pushes it down by itself.
  const auto add = [&](const char* Caption, QWidget* W) {
    g->addWidget(Label(Caption, p1), row, 0);
    g->addWidget(W, row++, 1);
  };
  add("Бюджетополучатель", LookupWithName(EBPCode));
  add("Лицевой счет ПБС", ESubAccount);
  add("ОФК", LookupWithName(EOFKCode));
  add("Клиент", LookupWithName(ECodeCor));
  add("Вид средств", EVidSrCode);
  auto* holder = new QGroupBox(QStringLiteral("Реквизиты держателя банковской карты"), p1);
  holder->setObjectName(QStringLiteral("GHolder"));
  auto* hg = new QGridLayout(holder);
  EFio = BoundEditor<TFldEdit>(holder, "EFio", "Fio");
  EDol = BoundEditor<TFldEdit>(holder, "EDol", "Dol");
  ECardNum = BoundEditor<TFldEdit>(holder, "ECardNum", "CardNum");
  EAllSum = BoundEditor<TFldEdit>(holder, "EAllSum", "AllSum");
  hg->addWidget(Label("Ф.И.О.", holder), 0, 0);
  hg->addWidget(EFio, 0, 1);
  hg->addWidget(Label("Должность", holder), 1, 0);
  hg->addWidget(EDol, 1, 1);
  hg->addWidget(Label("Номер карты", holder), 2, 0);
  hg->addWidget(ECardNum, 2, 1);
  hg->addWidget(Label("Сумма денежных средств", holder), 3, 0);
  hg->addWidget(EAllSum, 3, 1);
  g->addWidget(holder, row++, 0, 1, 2);
  g->setRowStretch(row, 1);
  g->setColumnStretch(1, 1);

  QWidget* p2 = Pages->AddPage(QStringLiteral("КБК"), QStringLiteral("TabLst"));
  auto* v2 = new QVBoxLayout(p2);
  GridLst = new TGridBankChekLst(p2);
  // Qt::Widget clears any window flag, so the grid lies inside the page instead of appearing as a
  // window of its own.
  GridLst->setWindowFlags(Qt::Widget);
  // The total goes into the record first and the control is then redrawn from it; writing only to
  // the control would leave the old sum to be saved.
  GridLst->OnSum = [this](Currency Sum) {
    if (Record)
      if (TFldRec* f = Record->FindField(QStringLiteral("AllSum"))) f->SetAsCurrency(Sum);
    EAllSum->ShowFieldValue();
  };
  GridLst->OnNeedMasterKey = [this] { return SaveFromPage(); };
  v2->addWidget(GridLst, 1);

  QWidget* p3 = Pages->AddPage(QStringLiteral("Дополнительно"), QStringLiteral("TabMore"));
  auto* g3 = new QGridLayout(p3);
  EDatePodp = BoundEditor<TDateEdit>(p3, "EDatePodp", "DatePodp");
  g3->addWidget(Label("Дата подписи", p3), 0, 0);
  g3->addWidget(EDatePodp, 0, 1);
  auto* buh = new QGroupBox(QStringLiteral("Главный бухгалтер(уполномоченное лицо)"), p3);
  auto* bg = new QGridLayout(buh);
  bg->addWidget(Label("Должность", buh), 0, 0);
  bg->addWidget(BoundEditor<TFldEdit>(buh, "EGlBuhDol", "GlBuhDol"), 0, 1);
  bg->addWidget(Label("Ф.И.О.", buh), 1, 0);
  bg->addWidget(BoundEditor<TFldEdit>(buh, "EGlBuhFIO", "GlBuhFIO"), 1, 1);
  g3->addWidget(buh, 1, 0, 1, 2);
  auto* boss = new QGroupBox(QStringLiteral("Руководитель(уполномоченное лицо)"), p3);
  auto* sg = new QGridLayout(boss);
  sg->addWidget(Label("Должность", boss), 0, 0);
  sg->addWidget(BoundEditor<TFldEdit>(boss, "EBossDol", "BossDol"), 0, 1);
  sg->addWidget(Label("Ф.И.О.", boss), 1, 0);
  sg->addWidget(BoundEditor<TFldEdit>(boss, "EBossFIO", "BossFIO"), 1, 1);
  g3->addWidget(boss, 2, 0, 1, 2);
  g3->setRowStretch(3, 1);
  g3->setColumnStretch(1, 1);

  AddControl(Pages, 1);
  SetPageControl(Pages);
  // What makes a check: its number, date and client; its sum, which its lines may bring, is
  // asked for when it is saved.
  for (TAmbEditCustom* e : std::initializer_list<TAmbEditCustom*>{ERegNum, ERegDate, ECodeCor}) e->Required = true;
  resize(640, 460);
}

void TFormBankChek::SetRecord(TFldsRec* Rec) {
  TChildFormAvto::SetRecord(Rec);
  // The base call comes first because this one reloads the lines, and the reload may report a
  // total that the OnSum handler writes into Record.
  if (GridLst && Rec) GridLst->SetMasterRecord(Rec);
}

void TFormBankChek::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  // The posting date comes from the statement that executes the check.
  SetControlEnabled(EPrvDate, false);
}

bool TFormBankChek::SaveRecord(int SaveMode, TFldsRec* Rec) {
  // The test stands before the base save, so in an edit mode a missing, null, zero or negative sum
  // stops the check from being stored; 0.01 is enough to pass. The focus goes to the field
  // although the sum may also come from the lines.
  if (IsEditMode(SaveMode) && Rec) {
    const TFldRec* sum = Rec->FindField(QStringLiteral("AllSum"));
    if (!sum || sum->IsNull() || sum->GetAsCurrency() <= Currency()) {
      ShowMessage(QStringLiteral("Не заполнено поле \"Сумма денежных средств\""));
      EAllSum->setFocus();
      return false;
    }
  }
  if (!TChildFormAvto::SaveRecord(SaveMode, Rec)) return false;
  // Defaults follow only a successful save, so a refused check doesn't alter what the next one
  // starts with. They go under the number of the workstation's own centre.
  if (IsEditMode(SaveMode) && Rec) SaveBankChekDefaults(*Rec, OwnCouNo());
  return true;
}

void TFormBankChek::ClientChosen() {
  if (!Record) return;
  const int code = Int(*Record, "CodeCor");
  // With the client cleared, the details filled in earlier stay as they are.
  if (code == 0) return;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT BPCode, OFKCode, SubAccount FROM Firm WHERE code=") + SqlIntLiteral(code)});
  RunQuery(&q, true);
  if (!q.IsEmpty()) {
    // Only values the firm really has are taken over: a firm with an SubAccount but OFKCode 0
    // changes the account and leaves the OFKCode already entered. A firm that isn't found changes
    // nothing.
    if (const int bp = q.Fields(0)->AsInteger(); bp != 0) Record->FieldByName(QStringLiteral("BPCode"))->SetAsInteger(bp);
    if (const int ofk = q.Fields(1)->AsInteger(); ofk != 0) Record->FieldByName(QStringLiteral("OFKCode"))->SetAsInteger(ofk);
    if (const QString sub = q.Fields(2)->AsString().trimmed(); !sub.isEmpty())
      Record->FieldByName(QStringLiteral("SubAccount"))->SetAsString(sub);
  }
  q.Close();
}
