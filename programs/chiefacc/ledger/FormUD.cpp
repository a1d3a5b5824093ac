/*
 * Edits a document header together with its page of ledger entries, and posts entries from account
 * balances. TFormUD passes number and date changes down to the entries, while the page's changes
 * come back as the document's sum. Storing a copy first gives it a key, then copies the source's
 * entries under that key. The entries page adds correction, removal of zero entries and the
 * reformation, which asks for its parameters in TFormPrvReform and then runs ReformBalances.
 * IsCorrection, read from the record's FlgType, decides the page's columns and commands and
 * whether header changes reach the entries.
 */
#include "FormUD.h"
#include "BuhOstCalc.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbFldLookup.h"
#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "Budget.h"
#include "BuhPosting.h"
#include "BuhRecords.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DMBmp.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FormPrvReform.h"
#include "GridMessage.h"
#include "GridParProv.h"
#include "HeadRight.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SessionSettings.h"
#include "SqlUtils.h"
#include "UDRec.h"
#include "WindowActions.h"

#include <QtCore/QEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>
#include <memory>

namespace {

// "Коррекция" runs as an action of its own on the entries page.
constexpr int kActCorrect = 102;

QString Q(const QString& S) { return SqlStrLiteral(S); }
QString N(int V) { return SqlIntLiteral(V); }

// A missing record, a missing field and a null value all give 0, so a caller cannot tell them from
// a stored 0.
int FieldInt(const TFldsRec* Rec, const char* Name) {
  const TFldRec* f = Rec ? Rec->FindField(QLatin1String(Name)) : nullptr;
  return f && !f->IsNull() ? f->GetAsInteger() : 0;
}

// The text comes back trimmed, and it is empty when the record or the field is missing.
QString FieldText(const TFldsRec* Rec, const char* Name) {
  const TFldRec* f = Rec ? Rec->FindField(QLatin1String(Name)) : nullptr;
  return f ? f->GetAsString().trimmed() : QString();
}

int ExeId() { return SettingsStore() ? SettingsStore()->FileId() : 0; }

// The running workplace is asked first and the database connection second; with neither, the code
// is 0.
int UserCode() {
  if (TCustomArm* arm = CurrentArm()) return arm->GetUserCode();
  TAmbDatabase* db = CurrentDatabase();
  return db ? db->GetUserCode() : 0;
}

// Closing first lets ReformBalances run all its statements through one query object.
void Exec(TAmbQuery* Query, const QStringList& Lines) {
  Query->Close();
  RunQueryLines(Query, false, Lines);
}

}  // namespace

// Works like the check in the reformation dialog: the running section answers, or a temporary one
// when there is none.
bool UDDateOpen(int Budget, const QString& Caption, TDateTime Date) {
  if (TBuhSection* s = BuhSection()) return s->CheckDateOpen(Budget, Caption, Date);
  TBuhSection plain;
  return plain.CheckDateOpen(Budget, Caption, Date);
}

// Kept for the life of the process and shared by every document window, so the next reformation
// dialog opens with the last accepted account. The reference lets Reform assign to it directly.
QString& LastReformAccount() {
  static QString account;
  return account;
}

// 0 means no template was chosen yet; the dialog's Setup shows that as a blank field.
int& LastReformTemplate() {
  static int code = 0;
  return code;
}

// ==== TGridParProvUD ====

TGridParProvUD::TGridParProvUD(QWidget* Parent) : TGridParProv(Parent) {
  setObjectName(QStringLiteral("GridParProvUD"));
  // The button carries the action number plus 1000, while ExecuteAction and the action sets use
  // the bare 102.
  BtnCorrect = AddButton("BtnCorrect", QStringLiteral("Коррекция"), QStringLiteral("Добавление из журнала проводок"), 1000 + kActCorrect);
  if (DMBmp) BtnCorrect->setIcon(DMBmp->ImageList.Icon(DMBmp->GetImageIndex(50)));
  // The button is taken out and put back so that it stands third. The bar is read after the
  // removal: with four other actions left, it goes in before the one at index 2; with two or fewer
  // it goes to the end.
  ButtonBar->removeAction(BtnCorrect);
  const QList<QAction*> bar = ButtonBar->actions();
  if (bar.size() > 2) ButtonBar->insertAction(bar.at(2), BtnCorrect);
  else ButtonBar->addAction(BtnCorrect);
  nReform = AddMenuItem(nUtil, "nReform", QStringLiteral("Реформация (Добавление проводок по остаткам)"), 0);
  nDelEmpty = AddMenuItem(nUtil, "nDelEmpty", QStringLiteral("Удаление пустых"), 0);
  connect(nReform, &QAction::triggered, this, [this] { RunCommand([this] { Reform(); }); });
  connect(nDelEmpty, &QAction::triggered, this, [this] { RunCommand([this] { DeleteEmptyEntries(); }); });
  CollectActions();
}

// The key has to be read before the reopening, while the current row is still there. A closed or
// empty list passes 0 instead. DoDataChanged is called by hand at the end so that whatever depends
// on the rows is brought up to date.
void TGridParProvUD::ReopenKeepingRow() {
  const Variant key = IsDataSetActive() && HasRecords() ? CurrentKey() : Variant(0);
  LocateKey(key);
  Reopen();
  DoDataChanged();
}

// An unchanged value returns at once and rebuilds nothing. Otherwise the columns differ, and so
// does the visibility of the correction button, so the rights are applied again.
void TGridParProvUD::SetCorrectionMode(bool Value) {
  if (Value == FCorrectionMode) return;
  FCorrectionMode = Value;
  SetRebuildColumns(true);
  ApplyRights();
}

// Correction also needs a document with a budget. The base answer can only be narrowed here, never
// widened.
void TGridParProvUD::GetCommandEnabled(QObject* Control, bool& Enabled) {
  TGridParProv::GetCommandEnabled(Control, Enabled);
  if (Control == BtnCorrect) Enabled = Enabled && GetBudCode() != 0;
}

// Both inserts go to position 0, so the later one ends up first: number, date, then the base
// columns.
void TGridParProvUD::GetColumns(QStringList& List) {
  TGridParProv::GetColumns(List);
  if (FCorrectionMode) {
    List.insert(0, QStringLiteral("Дата док.;DateDoc;10"));
    List.insert(0, QStringLiteral("№ док.;NumDoc;10"));
  }
}

// The base call has to come first, because the extra commands copy the visibility it gives to the
// add and delete buttons. Correction also needs correction mode; the reformation is offered in
// both modes.
void TGridParProvUD::ApplyRights() {
  TGridParProv::ApplyRights();
  const bool add = BtnAdd && BtnAdd->isVisible();
  SetControlVisible(BtnCorrect, add && FCorrectionMode);
  SetControlVisible(nReform, add);
  SetControlVisible(nDelEmpty, BtnDelete && BtnDelete->isVisible());
}

// The result is false both when the correction ran and when it was not available, so it does not
// tell the caller which happened.
bool TGridParProvUD::ExecuteAction(int Action) {
  if (Action != kActCorrect) return TGridParProv::ExecuteAction(Action);
  BeforeCommand();
  if (!IsCommandAvailable(BtnCorrect)) return false;
  Correct();
  return false;
}

void TGridParProvUD::CheckAction(int& Action, const Variant& Key) {
  TGridParProv::CheckAction(Action, Key);
  // The document's table is BUHUNIDOC: a new entry takes the document's centre.
  if (!DataRec || (Action != actAdd && Action != actCopy && Action != actByTemplate)) return;
  const TFldRec* reg = DocField(QStringLiteral("Reg"));
  TFldRec* own = DataRec->FindField(QStringLiteral("Reg"));
  // A document whose centre is 0 leaves the entry's own centre as it was.
  if (reg && own && reg->GetAsInteger() != 0) own->SetAsInteger(reg->GetAsInteger());
}

// The right to correct follows from the right to add. It is put into a copy of the set before the
// base sees it; SetActions does the same, so the two have to stay alike.
void TGridParProvUD::SetRights(const TActionSet& Set) {
  TActionSet s = Set;
  if (s.test(actAdd)) s.set(kActCorrect);
  TGridParProv::SetRights(s);
}

void TGridParProvUD::SetActions(const TActionSet& Set) {
  TActionSet s = Set;
  if (s.test(actAdd)) s.set(kActCorrect);
  TGridParProv::SetActions(s);
}

// The rows are read again only when the template selection reports success.
void TGridParProvUD::Correct() {
  if (SelectTemplate()) ReopenKeepingRow();
}

// Looks only at the selected rows and deletes those whose sum is zero. The statements are gathered
// while the cursor walks the selection and run afterwards, so no row disappears under a bookmark
// still to be visited.
void TGridParProvUD::DeleteEmptyEntries() {
  if (!ValidateMaster()) return;
  TAmbDBGrid* grid = DataGrid();
  TDataSet* ds = GetDataSet();
  if (!grid || !ds || !ds->Active() || grid->SelectedRows().Count() == 0) return;
  if (!AskYesNo(QStringLiteral("Удалить все пустые проводки из выделенных?"), QString(), true)) return;
  QStringList batch;
  const int doc = DocId();
  setEnabled(false);
  // The walk moves the real cursor, so the place is remembered and the attached controls are
  // switched off until the cursor is back.
  const TBookmark here = ds->GetBookmark();
  ds->DisableControls();
  try {
    for (int i = 0; i < grid->SelectedRows().Count(); ++i) {
      ds->GotoBookmark(grid->SelectedRows().Items(i));
      if (!ds->FieldByName(QStringLiteral("SumPrv"))->AsCurrency().IsZero()) continue;
      // Besides the entry's key, the condition names the document, so a key that belongs to
      // another document deletes nothing.
      batch << QStringLiteral("DELETE FROM BUHPROV WHERE KeyProv=") + N(ds->FieldByName(QStringLiteral("KeyProv"))->AsInteger()) +
                   QStringLiteral(" AND Table_Id=") + Q(UniDocTableId()) + QStringLiteral(" AND Doc_ID=") + N(doc) + QLatin1Char(';');
    }
    ds->GotoBookmark(here);
  } catch (...) {
    // An error during the walk must not leave the page disabled or its controls cut off, so both
    // are restored before the error goes on.
    ds->EnableControls();
    setEnabled(true);
    throw;
  }
  ds->EnableControls();
  setEnabled(true);
  // When none of the selected entries is empty, no query is made, but the list is still read
  // again.
  if (!batch.isEmpty()) {
    std::unique_ptr<TAmbQuery> q(NewBuhQuery());
    RunQueryLines(q.get(), false, batch);
  }
  ReopenKeepingRow();
}

// Needs a valid master record that really is a TUDRec, since ReformBalances reads the document's
// fields from it; with any other record the command ends silently.
void TGridParProvUD::Reform() {
  if (!ValidateMaster()) return;
  auto* doc = dynamic_cast<TUDRec*>(MasterRecord);
  if (!doc) return;
  TDateTime date;
  QString account;
  int code = 0;
  {
    // The inner block destroys the dialog before the posting starts, so its values are copied out
    // first. Leaving it other than by OK changes nothing, not even the remembered choices.
    TFormPrvReform form;
    form.Setup(FieldInt(doc, "BudCode"), doc->FieldByName(QStringLiteral("DateReg"))->GetAsDateTime(), LastReformAccount(),
               LastReformTemplate());
    if (form.ShowModal() != mrOk) return;
    date = form.Date();
    account = form.Account();
    code = form.Template();
  }
  // Remembered before the posting, so after a failed reformation the dialog still opens with the
  // same choices.
  LastReformAccount() = account;
  LastReformTemplate() = code;
  ReformBalances(*doc, date, account, code);
  ReopenKeepingRow();
}

// ==== TFormUD ====

TFormUD::TFormUD(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormUD"));
  DesignCaption = QStringLiteral("Типовой документ");
  setWindowTitle(DesignCaption);
  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  auto* grid = new QGridLayout(PMain);
  grid->setContentsMargins(6, 6, 6, 2);
  // The caption is tied to its editor only when the editor derives from TAmbEditCustom; otherwise
  // it is merely placed in the grid.
  const auto label = [&](const QString& Text, QWidget* Edit, int Row, int Col) {
    auto* l = new QLabel(Text, PMain);
    grid->addWidget(l, Row, Col);
    if (auto* e = dynamic_cast<TAmbEditCustom*>(Edit)) e->SetLabelControl(l);
    return l;
  };
  // Returns the editor and its name display as a pair, because the caller places them in different
  // cells.
  const auto refLookup = [&](const char* Name, const char* Field, int Width) {
    auto* e = new TAmbFldRefLookup(PMain);
    e->setObjectName(QLatin1String(Name));
    e->SetFieldName(QLatin1String(Field));
    e->setFixedWidth(Width);
    auto* name = new TAmbLabel(PMain);
    name->setObjectName(QLatin1String(Name) + QStringLiteral("Name"));
    name->SetBevelInner(bvLowered);
    name->setMinimumWidth(200);
    e->SetDisplayControl(name);
    return std::make_pair(e, name);
  };
  // A width of 0 leaves the size to the layout; the comment line uses this to stretch over its
  // row.
  const auto edit = [&](const char* Name, const char* Field, int Width) {
    auto* e = new TFldEdit(PMain);
    e->setObjectName(QLatin1String(Name));
    e->SetFieldName(QLatin1String(Field));
    if (Width > 0) e->setFixedWidth(Width);
    return e;
  };

  auto bud = refLookup("EBudCode", "BudCode", 70);
  EBudCode = bud.first;
  label(QStringLiteral("Бюджет"), EBudCode, 0, 0);
  grid->addWidget(EBudCode, 0, 1);
  grid->addWidget(bud.second, 0, 2, 1, 3);

  ENumDoc = edit("ENumDoc", "NumDoc", 100);
  label(QStringLiteral("Рег.№"), ENumDoc, 1, 0);
  grid->addWidget(ENumDoc, 1, 1);
  EDateReg = new TDateEdit(PMain);
  EDateReg->setObjectName(QStringLiteral("EDateReg"));
  EDateReg->SetFieldName(QStringLiteral("DateReg"));
  label(QStringLiteral("от"), EDateReg, 1, 2);
  grid->addWidget(EDateReg, 1, 3);
  ESumDoc = edit("ESumDoc", "SumDoc", 130);
  label(QStringLiteral("На сумму"), ESumDoc, 1, 4);
  grid->addWidget(ESumDoc, 1, 5);

  auto spr = refLookup("ECodeSpr", "CodeSpr", 70);
  ECodeSpr = spr.first;
  label(QStringLiteral("Тип документа"), ECodeSpr, 2, 0);
  grid->addWidget(ECodeSpr, 2, 1);
  grid->addWidget(spr.second, 2, 2, 1, 2);
  EReg = new TAmbFldLookup(PMain);
  EReg->setObjectName(QStringLiteral("EReg"));
  EReg->SetFieldName(QStringLiteral("Reg"));
  EReg->setMinimumWidth(160);
  label(QStringLiteral("ЦОУ"), EReg, 2, 4);
  grid->addWidget(EReg, 2, 5);

  EComm = edit("EComm", "Comm", 0);
  label(QStringLiteral("Комментарий"), EComm, 3, 0);
  grid->addWidget(EComm, 3, 1, 1, 5);
  grid->setColumnStretch(2, 1);
  AddControl(PMain, 0);

  PageControl1 = AddEntriesPageControl(this);

  if (TCustomRef* ref = DocTypeRef()) ECodeSpr->SetupForRef(ref, ECodeSpr->width(), nullptr, true, 4);
  if (TCustomRef* ref = BudgetRef()) EBudCode->SetupForRef(ref, EBudCode->width(), nullptr, true, 4);
  // Changes are found in two halves: the event filter notes the value when focus arrives, and
  // OnUpdateRecord compares the new value with it.
  ENumDoc->installEventFilter(this);
  EDateReg->installEventFilter(this);
  ENumDoc->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ENumDocExit(); };
  EDateReg->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { EDateRegExit(); };
  resize(860, 520);
}

TFormUD::~TFormUD() {
  // The editors are bound to the record, which the list frees after the window.
  delete PMain;
  PMain = nullptr;
}

int TFormUD::IntValue(const char* Name) const { return FieldInt(Record, Name); }

// Gives null when page 0 has no form of this class, so callers have to test the result.
TGridParProvUD* TFormUD::EntriesPage() { return qobject_cast<TGridParProvUD*>(GetPageForm(0)); }

// The user can change pages only when the document passes the same checks as for saving, whichever
// page is asked for.
bool TFormUD::DoOnBeforePageChange(QObject* Form) {
  (void)Form;
  return CheckBeforeSave();
}

void TFormUD::SetRecord(TFldsRec* Rec) {
  const bool head = OwnCouNo() == HeadCouNo();
  // The list of centres is filled before the base takes the record, so the record's centre has its
  // list when it is shown. The last two flags are opposites and depend on whether this is the head
  // centre.
  FillCouDropDown(EReg, FieldInt(Rec, "Reg"), 1, false, !head, head);
  TChildFormAvto::SetRecord(Rec);
}

void TFormUD::RecordChanged() {
  // Set before the base call, because InitPageForm and SyncEntries go by this flag.
  IsCorrection = FieldInt(Record, "FlgType") != 0;
  TChildFormAvto::RecordChanged();
}

// The sum of the document follows its entries: any notice from the entries page replaces SumDoc
// with their total. Other pages are passed over. The editor is refreshed explicitly because the
// record was changed behind it.
void TFormUD::PageDataChanged(QObject* Form) {
  TChildFormAvto::PageDataChanged(Form);
  TGridParProvUD* entries = EntriesPage();
  if (!entries || Form != entries || !Record) return;
  if (TFldRec* sum = Record->FindField(QStringLiteral("SumDoc"))) {
    sum->SetAsCurrency(entries->EntriesSum());
    ESumDoc->ShowFieldValue();
  }
}

TFormClass TFormUD::GetPageFormClass(int Index) { return Index == 0 ? TFormClass::Of<TGridParProvUD>() : TFormClass(); }

void TFormUD::InitPageForm(TAmbForm* Form, int Index) {
  // The copy's sum as its entries will make it; the entries come when the copy is stored.
  if (Mode == actCopy && !FCopySummed && Record) {
    // The flag lets this run once per window. With SendCopy a source sum of 1500 becomes -1500,
    // and a second pass would turn it back to 1500. An ordinary copy starts at 0, as its entries
    // do in CopyUniDocEntriesSql.
    FCopySummed = true;
    TFldRec* sum = Record->FieldByName(QStringLiteral("SumDoc"));
    sum->SetAsCurrency(SendCopy ? -sum->GetAsCurrency() : Currency());
    ESumDoc->ShowFieldValue();
  }
  TChildFormAvto::InitPageForm(Form, Index);
  auto* entries = qobject_cast<TGridParProvUD*>(Form);
  if (!entries) return;
  entries->SetHTableId(UniDocTableId());
  // For a copy, InsertRecord sets this key again once the document has been stored.
  entries->SetHDocId(IntValue("KeyDoc"));
  entries->NumField = QStringLiteral("NumDoc");
  entries->DateField = QStringLiteral("DateReg");
  entries->SumField = QStringLiteral("SumDoc");
  entries->SetCorrectionMode(IsCorrection);
  // The subtype ends in 1 for a correction and in 0 otherwise, so the two column sets made by
  // GetColumns go under different names.
  entries->SetSubType(UniDocTableId() + (IsCorrection ? QStringLiteral("1") : QStringLiteral("0")));
  entries->SetStoreColumns(true);
}

// Builds one INSERT ... SELECT that copies all entries of the source document to the new key. The
// columns come from the fields of TProvRec, so a field added there is copied without a change
// here. For example, BudCode takes Prv.BudCode, while SumPrv takes -Prv.SumPrv with SendCopy and 0
// without it. A source without entries inserts nothing.
QStringList CopyUniDocEntriesSql(int SourceKey, int NewKey, TDateTime Date, const QString& User, bool SendCopy) {
  TProvRec entry(BuhDatabaseName());
  const QString date = SqlDateLiteral(Date);
  const QString centre = QStringLiteral("100");
  // Each listed column takes a value of its own; every other column is copied from the source.
  QList<std::pair<QString, QString>> own{{QStringLiteral("DateDoc"), date},
                                         {QStringLiteral("DateReg"), date},
                                         {QStringLiteral("Shuser"), Q(User.left(8))},
                                         {QStringLiteral("Reg"), SendCopy ? centre : QStringLiteral("Prv.Reg")},
                                         {QStringLiteral("DebReg"), SendCopy ? centre : QStringLiteral("Prv.DebReg")},
                                         {QStringLiteral("CreReg"), SendCopy ? centre : QStringLiteral("Prv.CreReg")},
                                         {QStringLiteral("SumPrv"), SendCopy ? QStringLiteral("-Prv.SumPrv") : QStringLiteral("0")},
                                         {QStringLiteral("Doc_Id"), N(NewKey)},
                                         {QStringLiteral("HDoc_Id"), N(NewKey)}};
  // These columns are written only when the entry record has them; naming a column that the table
  // lacks would fail the whole statement.
  if (HasExeIdField(entry)) own << std::make_pair(QStringLiteral("ExeId"), N(ExeId()));
  if (HasChangeLogFields(entry))
    own << std::make_pair(QStringLiteral("ChgDate"), QStringLiteral("LOCALTIMESTAMP")) << std::make_pair(QStringLiteral("UserID"), N(UserCode()));
  // KeyProv is left out so that the copies do not repeat the source's keys. The columns with
  // values of their own are skipped too, since SQL refuses a column named twice in one INSERT.
  QStringList skip{QStringLiteral("KeyProv")};
  for (const auto& o : own) skip << o.first;
  QStringList cols, vals;
  for (const TFldRec* f : entry.Fields()) {
    const QString name = f->FieldName();
    bool listed = false;
    // Letter case is ignored because unquoted SQL names do not depend on it: "Doc_Id" and "Doc_ID"
    // are one column.
    for (const QString& s : skip) listed = listed || s.compare(name, Qt::CaseInsensitive) == 0;
    if (listed) continue;
    cols << name;
    vals << QStringLiteral("Prv.") + name;
  }
  // Names and values are matched by position only, so both lists have to grow together.
  for (const auto& o : own) {
    cols << o.first;
    vals << o.second;
  }
  return {QStringLiteral("INSERT INTO BUHPROV (") + cols.join(QLatin1Char(',')) + QLatin1Char(')'),
          QStringLiteral("SELECT ") + vals.join(QLatin1Char(',')), QStringLiteral("FROM BUHPROV Prv"),
          QStringLiteral("WHERE Prv.Table_Id=") + Q(UniDocTableId()) + QStringLiteral(" AND Prv.Doc_ID=") + N(SourceKey)};
}

// The record must already hold the copy's new key, since the entries are written under it. A
// SourceKey of 0 means there is nothing to copy from.
void TFormUD::CopyEntries() {
  if (!Record || SourceKey == 0) return;
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  RunQueryLines(q.get(), false,
                CopyUniDocEntriesSql(SourceKey, IntValue("KeyDoc"), Record->FieldByName(QStringLiteral("DateReg"))->GetAsDateTime(),
                                     FieldText(Record, "Shuser"), SendCopy));
  // The copy's entries go with it when the copy is left unsaved.
  TWriteJournal* journal = TWriteJournal::Active();
  // With no journal active, the window's own StoredJournal takes the note.
  if (!journal) journal = &StoredJournal;
  // Noted after the insert, because the condition finds the new rows by the copy's document key.
  journal->NoteRowsInserted(q->DatabaseName(), QStringLiteral("BUHPROV"), QStringLiteral("KeyProv"),
                            QStringLiteral("Table_Id=") + Q(UniDocTableId()) + QStringLiteral(" AND Doc_ID=") + N(IntValue("KeyDoc")));
}

// The base call comes first because it stores the document; if it fails, no entries are written.
bool TFormUD::InsertRecord(TFldsRec* Rec) {
  if (!TChildFormAvto::InsertRecord(Rec)) return false;
  // A copy takes its source's entries once it has its own key.
  if (Mode == actCopy && !FEntriesCopied) {
    // A repeated call must not copy the entries a second time, which would double them.
    FEntriesCopied = true;
    CopyEntries();
    if (TGridParProvUD* entries = EntriesPage()) {
      // The page may have been opened before the copy was stored, so it gets the new key and is
      // marked to be read again.
      entries->SetHDocId(IntValue("KeyDoc"));
      SetPageRefreshNeeded(0, true);
    }
  }
  return true;
}

// Brings the entries in line with the header after its number or date changed. The entries of a
// correction are left alone, whatever happens to its header, and a document without entries has
// nothing to update.
void TFormUD::SyncEntries() {
  if (IsCorrection) return;
  TGridParProvUD* entries = EntriesPage();
  if (entries && entries->HasEntries()) entries->UpdateEntriesFromDoc(false);
}

// Only notes the values on entry; the event itself always goes on to the base filter.
bool TFormUD::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::FocusIn) {
    if (Watched == ENumDoc) ENumDocEnter();
    else if (Watched == EDateReg) EDateRegEnter();
  }
  return TChildFormAvto::eventFilter(Watched, Event);
}

void TFormUD::ENumDocEnter() { FNumOnEnter = FieldText(Record, "NumDoc"); }

void TFormUD::EDateRegEnter() {
  if (Record) FDateOnEnter = Record->FieldByName(QStringLiteral("DateReg"))->GetAsDateTime();
}

// A change of letter case alone, such as "12a" to "12A", does not touch the entries. The noted
// value is moved on, so a further update without a new focus does not repeat the work.
void TFormUD::ENumDocExit() {
  const QString now = FieldText(Record, "NumDoc");
  if (now.compare(FNumOnEnter, Qt::CaseInsensitive) == 0) return;
  FNumOnEnter = now;
  SyncEntries();
}

void TFormUD::EDateRegExit() {
  if (!Record) return;
  const TDateTime date = Record->FieldByName(QStringLiteral("DateReg"))->GetAsDateTime();
  // A date in the closed period sends the user back to the field. The noted date stays as it was,
  // and neither the section's current date nor the entries are changed.
  if (!UDDateOpen(IntValue("BudCode"), QStringLiteral("Дата регистрации"), date)) {
    if (EDateReg->isEnabled() && EDateReg->isVisible()) EDateReg->setFocus();
    return;
  }
  // An empty date is not passed on as the current document date.
  if (!date.IsZero()) SetBuhCurDocDate(date);
  // Reached for an open date only; the entries are updated just when it differs from the one noted
  // on entry.
  if (date == FDateOnEnter) return;
  FDateOnEnter = date;
  SyncEntries();
}

// A document without its number is no document: the save names the field.
void TFormUD::SetChecking(bool Active) {
  TChildFormAvto::SetChecking(Active);
  ENumDoc->Required = Active;
}

bool TFormUD::CheckBeforeSave() {
  // The controls are posted by the base check; the date is checked as it will be stored.
  const bool result = TChildFormAvto::CheckBeforeSave();
  // Deleting and viewing skip the date test, so for them the base result stands.
  if (!result || !Record || ModeIn(Mode, {actDelete, actView})) return result;
  // A document dated inside the closed period is not saved.
  if (!UDDateOpen(IntValue("BudCode"), QStringLiteral("Дата регистрации"), Record->FieldByName(QStringLiteral("DateReg"))->GetAsDateTime())) {
    if (EDateReg->isEnabled() && EDateReg->isVisible()) EDateReg->setFocus();
    return false;
  }
  return result;
}

// The budget can never be edited in this window. The centre needs both an editing mode and the
// permission worked out in FormShow.
void TFormUD::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  SetControlEnabled(EBudCode, false);
  SetControlEnabled(EReg, FRegEditable && IsEditMode(Mode));
}

void TFormUD::FormShow() {
  TChildFormAvto::FormShow();
  // The centre may be chosen only for a new or copied document by a user whose rights kind is 2,
  // "ко всем". It is worked out after the base has shown the window, so the control is set again
  // on the next line.
  FRegEditable = ModeIn(Mode, {actAdd, actCopy}) && CouRightsKind() == 2;
  SetControlEnabled(EReg, FRegEditable);
}

// ==== the reformation ====

void ReformBalances(const TUDRec& Doc, TDateTime Date, const QString& Account, int Template) {
  // The calculation below is given this table as "#AccClose", so the two names have to be changed
  // together.
  const QString accClose = QStringLiteral("tmp_AccClose");
  const int key = FieldInt(&Doc, "KeyDoc");
  const int bud = FieldInt(&Doc, "BudCode");
  const int reg = FieldInt(&Doc, "Reg");
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  // Declared outside the try block so that the handler can still reach the calculation and drop
  // its table.
  std::unique_ptr<TBuhOstCalc> calc;
  TGridMessage::Start(QStringLiteral("Закрытие периода"), true, true, true);
  if (GridMessage) GridMessage->TimePerLine = true;
  try {
    // A temporary table lives as long as the session, so one left by an earlier run would make the
    // creation fail; it is dropped first.
    Exec(q.get(), {QStringLiteral("DROP TABLE IF EXISTS ") + accClose + QLatin1Char(';'),
                   QStringLiteral("CREATE TEMP TABLE ") + accClose + QStringLiteral(" (") + BalanceTableColumnsSql() + QStringLiteral(");"),
                   QStringLiteral("CREATE INDEX ON ") + accClose + QStringLiteral(" (path)")});
    TGridMessage::AddLine(QStringLiteral("Считываем счета"));
    // Puts in one row per account path with the document's budget, and the calculation works on
    // this table. Accounts with TypeSub 1 are left out, while a null type counts as 0 and stays.
    // Without an account the last line is empty and adds no condition.
    Exec(q.get(), {QStringLiteral("INSERT INTO ") + accClose + QStringLiteral(" (path,BudCode)"),
                   QStringLiteral("SELECT DISTINCT COALESCE(Acc.path,''),") + N(bud), QStringLiteral("FROM buhplan Acc"),
                   QStringLiteral("WHERE ") + PlanIdCondSql(QStringLiteral("Acc.plan_id")) + QStringLiteral(" AND COALESCE(Acc.TypeSub,0)<>1"),
                   Account.isEmpty() ? QString() : QStringLiteral("AND ") + AccOrSubAccCondSql(QStringLiteral("Acc.Path"), Account)});

    calc = std::make_unique<TBuhOstCalc>();
    calc->ShowProgress = true;
    calc->TableName = QStringLiteral("#AccClose");
    calc->SrcFinSet.clear();
    calc->ByCbc = true;
    calc->CouNo = reg;
    calc->CouFilter = nullptr;
    calc->ByReg = true;
    // Both ends are the same day, because only the opening balances are used further on.
    calc->DateBeg = Date;
    calc->DateEnd = Date;
    calc->IgnoreRptDel = true;
    calc->Parts = 1;
    calc->Calculate();
    // The second table holds the balances split by COSGU. It is created and indexed before it is
    // filled, and filled only after the main calculation.
    calc->CreateCosguTable();
    calc->IndexCosguTable();
    calc->CalcCosgu(true);
    const bool cosgu = calc->HasCosguBalances();
    const QString cosguTable = TBuhOstCalc::TempTableName(calc->CosguTable);

    // Serves only to learn which optional columns the entries have. The three flags steer both the
    // column list and the selected values, which have to agree.
    TProvRec entry(BuhDatabaseName());
    const bool exe = HasExeIdField(entry);
    const bool log = HasChangeLogFields(entry);
    const bool can3112 = entry.FindField(QStringLiteral("Can3112")) != nullptr;

    if (cosgu) {
      TGridMessage::AddLine(QStringLiteral("Удаляем лишние остатки по КОСГУ"));
      // A balance that has COSGU rows is posted from the COSGU table, so its row is removed here.
      // If 500 stood in both tables for the same path, budget, CBC and centre, it would be posted
      // twice.
      Exec(q.get(), {QStringLiteral("DELETE FROM ") + accClose + QStringLiteral(" Dst USING ") + cosguTable + QStringLiteral(" Src"),
                     QStringLiteral("WHERE Src.Path=Dst.Path"), QStringLiteral("AND Src.BudCode=Dst.BudCode"),
                     QStringLiteral("AND Src.CBC=Dst.CBC"), QStringLiteral("AND Src.Reg=Dst.Reg")});
    }

    // The order has to match the SELECT in post item by item, since SQL pairs them by position. A
    // new column needs its value at the same place there.
    const QString cols = QStringLiteral("Plan_Id,") + (can3112 ? QStringLiteral("Can3112,") : QString()) +
                         QStringLiteral("Place,Shuser,DateReg,NumDoc,DateDoc,Comm,Deb,Cre,BudCode,DebCBC,DebCOSGU,CreCBC,CreCOSGU,"
                                        "DebReg,CreReg,Reg,Sign,Value,ZhoCode,Doc_Id,Table_Id,HDoc_Id,HTable_Id,") +
                         (exe ? QStringLiteral("ExeId,") : QString()) + (log ? QStringLiteral("ChgDate,UserID,") : QString()) +
                         QStringLiteral("SumPrv");
    const QString doc = N(key), tid = Q(UniDocTableId()), centre = N(reg);
    // One statement per source of balances; B is the opening balance, debit positive.
    const auto post = [&](const QString& Table, const QString& Balance, bool ByCosgu) {
      // The COSGU of the balance only fills a gap: a code given in the template line wins. The
      // main table's rows have no such source, so the line's value is taken as it is.
      const QString debCosgu = ByCosgu ? QStringLiteral("CASE WHEN COALESCE(Op.DebCOSGU,'')='' THEN Tmp.COSGU ELSE Op.DebCOSGU END")
                                       : QStringLiteral("Op.DebCOSGU");
      const QString creCosgu = ByCosgu ? QStringLiteral("CASE WHEN COALESCE(Op.CreCOSGU,'')='' THEN Tmp.COSGU ELSE Op.CreCOSGU END")
                                       : QStringLiteral("Op.CreCOSGU");
      // Each template line is joined with each balance row, so 3 lines and 40 rows give 120
      // entries. "ДБ" or "КР" in a line stands for the account of the balance: with Deb "ДБ" and
      // Cre "X", a balance on P is posted as debit P, credit X. Rows of the main table count only
      // when IsCBC is not 0.
      return QStringList{
          QStringLiteral("INSERT INTO BUHPROV (") + cols + QLatin1Char(')'),
          QStringLiteral("SELECT ") + Q(FieldText(&Doc, "Plan_Id")) + QLatin1Char(',') + (can3112 ? QStringLiteral("1,") : QString()) +
              Q(CurrentPlace()) + QLatin1Char(',') + Q(CurrentLoginName().left(8)) + QLatin1Char(',') + SqlDateLiteral(Date) + QLatin1Char(',') +
              Q(FieldText(&Doc, "NumDoc")) + QLatin1Char(',') + SqlDateLiteral(Doc.FieldByName(QStringLiteral("DateReg"))->GetAsDateTime()) +
              QStringLiteral(",Op.Comm,"),
          QStringLiteral("CASE WHEN Op.Deb IN ('ДБ','КР') THEN Tmp.Path ELSE Op.Deb END,"),
          QStringLiteral("CASE WHEN Op.Cre IN ('ДБ','КР') THEN Tmp.Path ELSE Op.Cre END,") + N(bud) + QLatin1Char(','),
          QStringLiteral("CASE WHEN COALESCE(Op.DebCBC,'')='' THEN Tmp.CBC ELSE Op.DebCBC END,") + debCosgu + QLatin1Char(','),
          QStringLiteral("CASE WHEN COALESCE(Op.CreCBC,'')='' THEN Tmp.CBC ELSE Op.CreCBC END,") + creCosgu + QLatin1Char(','),
          centre + QLatin1Char(',') + centre + QLatin1Char(',') + centre + QStringLiteral(",Op.Sign,Op.Value,Op.ZhoCode,") + doc + QLatin1Char(',') +
              tid + QLatin1Char(',') + doc + QLatin1Char(',') + tid + QLatin1Char(',') + (exe ? N(ExeId()) + QLatin1Char(',') : QString()) +
              (log ? QStringLiteral("LOCALTIMESTAMP,") + N(UserCode()) + QLatin1Char(',') : QString()),
          // The template line's rule: "*" times, "/" divided (0 for none), "%" that percent, else the balance.
          QStringLiteral("buhTemplateLineSum(Op.Sign,Op.Value,") + Balance + QLatin1Char(')'),
          QStringLiteral("FROM buhdoper Op CROSS JOIN ") + Table + QStringLiteral(" Tmp"),
          QStringLiteral("WHERE Op.HCode=") + N(Template) + (ByCosgu ? QString() : QStringLiteral(" AND Tmp.IsCBC<>0")) + QLatin1Char(';')};
    };
    // The chart lock is the first statement of the batch, so it runs ahead of both postings and
    // inside the same transaction.
    QStringList batch{ChartLockSql(false) + QLatin1Char(';')};
    // Debit less credit: an opening debit of 300 and credit of 1000 give -700, and a line without
    // a rule of its own posts that negative sum.
    batch << post(accClose, QStringLiteral("COALESCE(Tmp.DbBeg,0)-COALESCE(Tmp.CrBeg,0)"), false);
    if (cosgu) batch << post(cosguTable, QStringLiteral("COALESCE(Tmp.DebBeg,0)-COALESCE(Tmp.CreBeg,0)"), true);
    TGridMessage::AddLine(QStringLiteral("Добавляем проводки"));
    // Both postings land together or not at all.
    RunInTransaction(q.get(), [&] { Exec(q.get(), batch); });
    // The COSGU table was created even if it held no balances, so it is dropped without asking for
    // them.
    DropTableQuiet(q.get(), cosguTable);
    calc.reset();
    DropTableQuiet(q.get(), accClose);
    TGridMessage::Finish();
  } catch (...) {
    // If the failure came before the calculation was made, there is no COSGU table to drop. The
    // error is thrown on after the clean-up, so Reform does not go on to reopen the list.
    if (calc) DropTableQuiet(q.get(), TBuhOstCalc::TempTableName(calc->CosguTable));
    DropTableQuiet(q.get(), accClose);
    TGridMessage::FreeLog();
    throw;
  }
}
