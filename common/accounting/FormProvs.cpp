/*
 * Runs the window of a whole operation, a header over a page with its entries, together with a
 * dialog that puts one text into many marked entries and a modal view of two entry lists. The
 * header record stands for the operation's first entry and is not written itself: a changed number
 * or date is passed on to the stored entries through the page, and the page's sum flows back to
 * the header. The page hands the id of a new operation up to the window, and cancelling relies on
 * that id to know that entries already exist. Other code reaches the operation window and the bulk
 * change through hooks, which have to be installed first.
 */
#include "FormProvs.h"

#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "Budget.h"
#include "BuhRecords.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FltField.h"
#include "FormDataSet.h"
#include "GridCustomDataSet.h"
#include "GridParProv.h"
#include "GridProv.h"
#include "GridProvDblClick.h"
#include "IAmbDBGrid.h"
#include "Prompter.h"
#include "SessionSettings.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QVBoxLayout>
#include <functional>
#include <memory>

namespace {

const QString kClosedDate = QStringLiteral("Дата документа меньше\r\nдаты последнего закрытого периода проводок");

// A missing record and a missing field both give 0, so callers can treat 0 as "no id yet".
int IntOf(TFldsRec* Rec, const char* Name) {
  const TFldRec* f = Rec ? Rec->FindField(QLatin1String(Name)) : nullptr;
  return f ? f->GetAsInteger() : 0;
}

// Gives trimmed text, and an empty string for a missing record, a missing field or a null value.
// Texts that differ only in outer blanks therefore compare as equal in the number check.
QString TextOf(TFldsRec* Rec, const char* Name) {
  const TFldRec* f = Rec ? Rec->FindField(QLatin1String(Name)) : nullptr;
  return f && !f->IsNull() ? f->GetAsString().trimmed() : QString();
}

// Asks the current accounting section when there is one, otherwise a temporary one, so the period
// check also works when no section is open.
bool DateOpen(int Budget, TDateTime Date) {
  if (TBuhSection* s = BuhSection()) return s->CheckDateOpen(Budget, QString(), Date);
  TBuhSection plain;
  return plain.CheckDateOpen(Budget, QString(), Date);
}

}  // namespace

// ==== the entries page ====

TGridProvsProv::TGridProvsProv(QWidget* Parent) : TGridParProv(Parent) { setObjectName(QStringLiteral("GridProvsProv")); }

// Climbs the parent chain to the nearest operation window and fills in only ids that are still 0.
// With Id 57 and an empty record, KeyProv and Doc_Id both become 57; a later call with 60 leaves
// them alone. A nonzero KeyProv is what CancelRecord takes as the sign that there are entries to
// remove.
void TGridProvsProv::SetDocTable(int Id) {
  TGridParProv::SetDocTable(Id);
  // The first entry of a new operation becomes the window's record.
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* form = qobject_cast<TFormProvs*>(w)) {
      if (TFldsRec* rec = form->GetRecord())
        if (TFldRec* key = rec->FindField(QStringLiteral("KeyProv")); key && key->GetAsInteger() == 0) {
          key->SetAsInteger(Id);
          if (TFldRec* doc = rec->FindField(QStringLiteral("Doc_Id")); doc && doc->GetAsInteger() == 0) doc->SetAsInteger(Id);
        }
      break;
    }
}

// ==== the operation window ====

TFormProvs::TFormProvs(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormProvs"));
  DesignCaption = QStringLiteral("Операция");
  setWindowTitle(DesignCaption);
  // The record stands for the operation's first entry: the entries are written on the page.
  WritesRecord = false;
  auto* top = new QWidget(this);
  top->setObjectName(QStringLiteral("PMain"));
  auto* g = new QGridLayout(top);
  ENumDoc = new TFldEdit(top);
  ENumDoc->setObjectName(QStringLiteral("ENumDoc"));
  ENumDoc->SetFieldName(QStringLiteral("numdoc"));
  ENumDoc->setFixedWidth(100);
  EDateDoc = new TDateEdit(top);
  EDateDoc->setObjectName(QStringLiteral("EDateDoc"));
  EDateDoc->SetFieldName(QStringLiteral("DateDoc"));
  EDateDoc->setFixedWidth(100);
  ESumPrv = new TFldEdit(top);
  ESumPrv->setObjectName(QStringLiteral("ESumPrv"));
  ESumPrv->SetFieldName(QStringLiteral("SumPrv"));
  ESumPrv->setFixedWidth(120);
  // The sum is the total of the entries, set by PageDataChanged, so it cannot be typed in.
  ESumPrv->setReadOnly(true);
  EBudCode = new TAmbFldRefLookup(top);
  EBudCode->setObjectName(QStringLiteral("EBudCode"));
  EBudCode->SetFieldName(QStringLiteral("BudCode"));
  EBudCode->setFixedWidth(100);
  auto* budName = new TAmbLabel(top);
  budName->setObjectName(QStringLiteral("EBudCodeName"));
  budName->SetBevelInner(bvLowered);
  budName->setMinimumWidth(180);
  EBudCode->SetDisplayControl(budName);
  g->addWidget(new QLabel(QStringLiteral("Рег.№"), top), 0, 0);
  g->addWidget(ENumDoc, 0, 1);
  g->addWidget(new QLabel(QStringLiteral("от"), top), 0, 2);
  g->addWidget(EDateDoc, 0, 3);
  g->addWidget(new QLabel(QStringLiteral("на сумму"), top), 0, 4);
  g->addWidget(ESumPrv, 0, 5);
  g->addWidget(new QLabel(QStringLiteral("Бюджет"), top), 1, 0);
  g->addWidget(EBudCode, 1, 1);
  g->addWidget(budName, 1, 2, 1, 4);
  g->setColumnStretch(6, 1);
  AddControl(top, 0);

  PageControl1 = AddEntriesPageControl(this);
  // Has to follow the creation of the editors, because it sets up EBudCode and attaches handlers
  // to the number and date edits.
  FormCreate();
  resize(760, 480);
}

void TFormProvs::FormCreate() {
  EBudCode->SetupForRef(BudgetRef(), EBudCode->width(), nullptr, true, 4);
  ENumDoc->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ENumDocUpdateRecord(); };
  // The date has two handlers: this one can still refuse the typed text while the record holds the
  // old date, the next one acts on the date already stored.
  EDateDoc->OnBeforeUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { EDateDocBeforeUpdateRecord(); };
  EDateDoc->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { EDateDocUpdateRecord(); };
}

TGridProvsProv* TFormProvs::EntriesPage() { return qobject_cast<TGridProvsProv*>(GetPageForm(0)); }

// Keeps the number and date the record came with. The update handlers compare against these
// copies, so leaving a field unchanged does not rewrite the entries.
void TFormProvs::SetRecord(TFldsRec* Rec) {
  TChildFormAvto::SetRecord(Rec);
  FKeptNum = TextOf(Rec, "NumDoc");
  const TFldRec* d = Rec ? Rec->FindField(QStringLiteral("DateDoc")) : nullptr;
  FKeptDate = d ? d->GetAsDateTime() : TDateTime();
}

// Index 0 is the entries page; any other index gets an empty class.
TFormClass TFormProvs::GetPageFormClass(int Index) {
  if (Index != 0) return {};
  return TFormClass::Of<TGridProvsProv>();
}

void TFormProvs::InitPageForm(TAmbForm* Form, int Index) {
  TChildFormAvto::InitPageForm(Form, Index);
  auto* grid = qobject_cast<TGridProvsProv*>(Form);
  if (!grid) return;
  // Table_Id and Doc_Id together identify the operation's entries, the same pair SaveRecord
  // deletes by. A new operation has Doc_Id 0 here, and PageHasRows answers false as long as the
  // page's id stays 0.
  grid->SetTableId(TextOf(GetRecord(), "Table_Id"));
  grid->SetDocTable(IntOf(GetRecord(), "Doc_Id"));
  grid->NumField = QStringLiteral("NumDoc");
  grid->DateField = QStringLiteral("DateDoc");
  grid->SumField = QStringLiteral("SumPrv");
}

void TFormProvs::GetPageKeyFields(int Index, QString& Names) {
  (void)Index;
  Names = QStringLiteral("Doc_Id");
}

// Guards the header handlers: without a page, a document id or entries there is nothing stored
// that a new number or date would have to reach.
bool TFormProvs::PageHasRows() {
  TGridProvsProv* page = EntriesPage();
  return page && page->DocId() != 0 && page->HasEntries();
}

void TFormProvs::PageDataChanged(QObject* Form) {
  TChildFormAvto::PageDataChanged(Form);
  TGridProvsProv* page = EntriesPage();
  TFldsRec* rec = GetRecord();
  if (!page || !rec) return;
  if (TFldRec* sum = rec->FindField(QStringLiteral("SumPrv"))) {
    // The total is taken from the page afresh and not adjusted by a difference, so added, changed
    // and deleted entries need no separate handling. The edit is then told to show the new field
    // value.
    sum->SetAsCurrency(page->EntriesSum());
    ESumPrv->ShowFieldValue();
  }
}

bool TFormProvs::DoOnBeforePageChange(QObject* Form) {
  (void)Form;
  // The header has to pass its own save check first; a failed check gives false here.
  return CheckBeforeSave();
}

void TFormProvs::ENumDocUpdateRecord() {
  const QString num = TextOf(GetRecord(), "NumDoc");
  if (num == FKeptNum) return;
  // The new number is remembered before the entries are rewritten, so a repeated call with the
  // same number returns at the check above.
  FKeptNum = num;
  if (TGridProvsProv* page = EntriesPage(); page && PageHasRows()) {
    page->UpdateEntriesFromDoc(false);
    // The page still shows rows with the old number, so its query is closed and opened again after
    // the update.
    page->SetQueryActive(false);
    page->Reopen();
  }
}

void TFormProvs::EDateDocBeforeUpdateRecord() {
  // The edit has not read its text yet; a text that is no date the edit refuses itself.
  TDateTime date;
  if (!DateFromEditText(MaskedEditText(EDateDoc), date, false)) return;
  // A date passes when it is the kept one, when its period is open for the record's budget, or
  // when the operation has no entries yet. Only a changed date in a closed period with entries
  // present is refused.
  if (date == FKeptDate || DateOpen(IntOf(GetRecord(), "BudCode"), date) || !PageHasRows()) return;
  ShowMessage(kClosedDate);
  // The record still holds the previous date, so showing the field value again replaces the
  // refused text before the input error is raised.
  EDateDoc->ShowFieldValue();
  EDateDoc->RaiseInputError(QString());
}

void TFormProvs::EDateDocUpdateRecord() {
  const TFldRec* d = GetRecord() ? GetRecord()->FindField(QStringLiteral("DateDoc")) : nullptr;
  const TDateTime date = d ? d->GetAsDateTime() : TDateTime();
  if (date == FKeptDate) return;
  // Runs only for a date that differs from the kept one. Entries are rewritten if there are any,
  // but the remembered last entry date is set in either case.
  FKeptDate = date;
  if (TGridProvsProv* page = EntriesPage(); page && PageHasRows()) {
    page->UpdateEntriesFromDoc(false);
    page->SetQueryActive(false);
    page->Reopen();
  }
  // New entries and operations of the book and the journal take it.
  BuhState().LastEntryDate = date;
}

bool TFormProvs::SaveRecord(int SaveMode, TFldsRec* Rec) {
  // The entries are the operation: they are written on the page, and a delete takes them all.
  if (SaveMode == actDelete) {
    if (TGridProvsProv* page = EntriesPage()) {
      // An existing page deletes its own entries; the direct DELETE below is for a window whose
      // page was not created.
      page->DeleteEntries();
    } else if (Rec) {
      std::unique_ptr<TAmbQuery> q(NewBuhQuery());
      // A null Table_Id in the table is compared as empty text, matching what TextOf gives for a
      // record without one. Both conditions are needed, because Doc_Id alone does not say which
      // table the document belongs to.
      RunQueryLines(q.get(), false, {QStringLiteral("DELETE FROM BUHPROV"),
                                     QStringLiteral("WHERE COALESCE(Table_Id,'')=") + SqlStrLiteral(TextOf(Rec, "Table_Id").toLower()),
                                     QStringLiteral("AND Doc_Id=") + SqlIntLiteral(IntOf(Rec, "Doc_Id"))});
    }
    return true;
  }
  return true;
}

bool TFormProvs::CancelRecord(int CancelMode, TFldsRec* Rec) {
  // A new operation is its entries: they go all together.
  if (ModeIn(Mode, {actAdd, actCopy}) && IntOf(Rec, "KeyProv") != 0)
    if (TGridProvsProv* page = EntriesPage()) {
      page->DeleteEntries();
      StoredJournal.Clear();
      UnlockRecord(Rec);
      return true;
    }
  return TChildFormAvto::CancelRecord(CancelMode, Rec);
}

bool ShowOperationWindow(int Mode, TFldsRec* EntryRec) {
  auto form = std::make_unique<TFormProvs>();
  form->SetModeAndRecord(Mode, EntryRec);
  // The answer depends only on how the window was closed: anything but mrOk gives false.
  return form->ShowModal() == mrOk;
}

// ==== the bulk change ====

TFormProvsChg::TFormProvsChg(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormProvsChg"));
  DesignCaption = QStringLiteral("Проводка");
  setWindowTitle(DesignCaption);
  WritesRecord = false;
  auto* main = new QWidget(this);
  main->setObjectName(QStringLiteral("PMain"));
  auto* box = new QVBoxLayout(main);
  // Builds one captioned row and returns its panel, so that FormCreate can hide it.
  auto panel = [&](const char* Name, const QString& Caption) {
    auto* p = new QWidget(main);
    p->setObjectName(QLatin1String(Name));
    auto* l = new QHBoxLayout(p);
    l->addWidget(new QLabel(Caption, p));
    box->addWidget(p);
    return p;
  };
  PZho = panel("PZho", QStringLiteral("Ж/О"));
  PDeb = panel("PDeb", QStringLiteral(" Дебет "));
  PCre = panel("PCre", QStringLiteral(" Кредит "));
  PDate = panel("PDate", QStringLiteral("Дата"));
  auto* comm = new QWidget(main);
  comm->setObjectName(QStringLiteral("PComm"));
  auto* row = new QHBoxLayout(comm);
  LComm = new QCheckBox(QStringLiteral("Содержание"), comm);
  LComm->setObjectName(QStringLiteral("LComm"));
  EComm = new TFldEdit(comm);
  EComm->setObjectName(QStringLiteral("EComm"));
  EComm->SetFieldName(QStringLiteral("Comm"));
  EComm->setMinimumWidth(360);
  row->addWidget(LComm);
  row->addWidget(EComm, 1);
  box->addWidget(comm);
  AddControl(main, 1);
  FormCreate();
  resize(520, 10);
}

void TFormProvsChg::FormCreate() {
  // Leaves the text row as the only visible one, which matches the bulk UPDATE: it takes nothing
  // but Comm from the dialog.
  for (QWidget* p : {PZho, PDeb, PCre, PDate}) p->hide();
}

bool TFormProvsChg::ValidateRecord() {
  // The tick says that the text is to be applied. Without it the dialog stays unaccepted, so an
  // empty text is written only when the user ticked the box on purpose.
  if (!LComm->isChecked()) {
    ShowMessage(QStringLiteral("Нет отмеченных"));
    return false;
  }
  return TChildFormAvto::ValidateRecord();
}

// Tells whether the user's centre may change an entry of centre Reg. With own centre 20, Reg 5
// passes and 21 does not; with 100, Reg 150 passes and 99 does not; with 7, only 7 passes. Rights
// kind 2 together with the arm's switch passes every centre.
bool EntryWithinReach(int Reg) {
  if (CouRightsKind() == 2)
    if (TCustomArm* arm = CurrentArm(); arm && arm->HasSwitch(QStringLiteral("Ambrel"))) return true;
  const int own = OwnCouNo();
  if (own == 20) return Reg <= 20;
  if (own == 100) return Reg >= 100;
  return Reg == own;
}

// Puts one text into all marked entries within reach and returns true only if at least one row was
// put into the update. For own centre 7 and marked rows of centres 7, 7 and 9, two rows are
// updated, and the third is skipped and marked again afterwards.
bool ChangeMarkedEntries(TGridCustomDataSet* List) {
  if (!List || !List->HasRecords()) return false;
  TDataSet* ds = List->GetDataSet();
  TField* keyField = ds->FieldByName(QStringLiteral("KeyProv"));
  const qint64 current = keyField->AsInt64();
  // Rows are found again by their entry key after the list reopens.
  auto locate = [&](qint64 Key) {
    // Walks the list from the top. The lambda holds ds and keyField by reference, so it works on
    // the reopened dataset once both are assigned anew below.
    for (ds->First(); !ds->Eof(); ds->Next())
      if (keyField->AsInt64() == Key) return true;
    return false;
  };
  TProvRec rec(BuhDatabaseName());
  rec.FieldByName(QStringLiteral("KeyProv"))->SetAsInteger(static_cast<int>(current));
  bool read = false;
  try {
    read = rec.Read();
  } catch (const std::exception&) {
    read = false;
  }
  if (!read) ShowMessage(QStringLiteral("Не могу прочитать запись"));

  {
    TFormProvsChg dlg;
    dlg.SetModeAndRecord(actChange, &rec);
    if (dlg.ShowModal() != mrOk) return false;
    if (!dlg.LComm->isChecked()) return false;
  }
  const QString text = rec.FieldByName(QStringLiteral("Comm"))->GetAsString();

  IAmbDBGrid* grid = List->GetGridIntf();
  if (!grid) return false;
  // With nothing marked, the current row is taken as the only marked one.
  if (grid->GetSelectedCount() == 0) grid->SetCurrentRowSelected(true);
  std::vector<QByteArray> marks;
  // The bookmarks are copied out first because the loop below unmarks rows as it goes, which would
  // shift the indexes of a live selection.
  for (int i = 0; i < grid->GetSelectedCount(); ++i) marks.push_back(grid->GetSelectedBookmark(i));

  // The SET part is the same for every row and is built once. The programme id and the change-log
  // columns are added only when the record has such fields, since naming a missing column would
  // fail the statement.
  QString set = QStringLiteral("Comm=") + SqlStrLiteral(text);
  if (HasExeIdField(rec)) set += QStringLiteral(",ExeId=") + SqlIntLiteral(SettingsStore() ? SettingsStore()->FileId() : 0);
  if (HasChangeLogFields(rec)) {
    const int user = CurrentArm() ? CurrentArm()->GetUserCode() : 0;
    set += QStringLiteral(",ChgDate=LOCALTIMESTAMP(0),UserID=") + SqlIntLiteral(user);
  }
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  q->SQL().Clear();
  int changed = 0;
  std::vector<qint64> skipped;
  for (const QByteArray& mark : marks) {
    // A bookmark that no longer points to a row is passed over and counts neither as changed nor
    // as skipped.
    if (!ds->BookmarkValid(mark)) continue;
    ds->GotoBookmark(mark);
    const qint64 key = keyField->AsInt64();
    if (!EntryWithinReach(ds->FieldByName(QStringLiteral("Reg"))->AsInteger())) {
      skipped.push_back(key);
      continue;
    }
    // Each row adds its own UPDATE by key to the batch; nothing reaches the database until the
    // loop is over. The mark is removed at once, and pending events are handled so the window
    // stays responsive on a long selection.
    AppendSqlBatch(q.get(), QStringLiteral("UPDATE ") + rec.RecName() + QStringLiteral(" SET ") + set + QStringLiteral(" WHERE KeyProv=") +
                                SqlIntLiteral(key) + QLatin1Char(';'));
    grid->SetCurrentRowSelected(false);
    ++changed;
    QCoreApplication::processEvents();
  }
  // Sends the whole batch in one run; it is empty when every marked row was out of reach or gone.
  if (!q->SQL().IsEmpty()) RunQuery(q.get(), false);
  if (changed == 0) {
    // Nothing was changed, so the list is not reopened. The loop has moved the cursor, and this
    // brings it back to the user's row.
    locate(current);
    return false;
  }
  // A reopen clears the marks: the rows out of reach are marked again, so the user sees them.
  List->SetQueryActive(false);
  List->Reopen();
  // The dataset, key field and grid are fetched again after the reopen, so that the older pointers
  // are not relied on.
  ds = List->GetDataSet();
  keyField = ds->FieldByName(QStringLiteral("KeyProv"));
  grid = List->GetGridIntf();
  for (qint64 key : skipped)
    if (locate(key)) grid->SetCurrentRowSelected(true);
  // Comes last, because marking the skipped rows moves the cursor too.
  locate(current);
  return true;
}

// ==== the paired view ====

TFormViewProv::TFormViewProv(QWidget* Parent) : TAmbForm(Parent) {
  setObjectName(QStringLiteral("FormViewProv"));
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  Splitter1 = new QSplitter(Qt::Vertical, this);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  pBill = new QWidget(Splitter1);
  pBill->setObjectName(QStringLiteral("pBill"));
  // Both panels need a layout from the start: ShowPairedLists adds the lists through the panel's
  // layout().
  pBill->setLayout(new QVBoxLayout);
  pBill->layout()->setContentsMargins(0, 0, 0, 0);
  pPay = new QWidget(Splitter1);
  pPay->setObjectName(QStringLiteral("pPay"));
  pPay->setLayout(new QVBoxLayout);
  pPay->layout()->setContentsMargins(0, 0, 0, 0);
  Splitter1->addWidget(pBill);
  Splitter1->addWidget(pPay);
  box->addWidget(Splitter1);
  resize(900, 640);
}

// With both lists, "Счета" and "Оплаты" give "Счета сверху  - Оплаты снизу ". A single list gives
// its title alone, and so does the bottom list when the top title is empty.
QString EntryListsCaption(bool HasTop, bool HasBottom, const QString& TopTitle, const QString& BottomTitle) {
  QString caption = HasTop ? TopTitle : QString();
  if (HasBottom) caption = caption.isEmpty() ? BottomTitle : caption + QStringLiteral(" сверху  - ") + BottomTitle + QStringLiteral(" снизу ");
  return caption;
}

namespace {

// The paired view over two list windows: Fill opens a list once it sits in its panel; lists the
// view does not own leave it again before it closes.
void ShowPairedLists(TFormDataSet* Top, TFormDataSet* Bottom, const QString& TopTitle, const QString& BottomTitle,
                     const std::function<void(TFormDataSet*)>& Fill, bool Owned) {
  if (!Top && !Bottom) return;
  TFormViewProv view;
  // Both panels start hidden and place shows the ones that get a list, so a single list takes the
  // whole window.
  view.pBill->hide();
  view.pPay->hide();
  // Handle 1 is the bar between the two panels; it is of use only when both are filled.
  view.Splitter1->handle(1)->setVisible(Top && Bottom);
  view.setWindowTitle(EntryListsCaption(Top, Bottom, TopTitle, BottomTitle));
  auto place = [&](TFormDataSet* List, QWidget* Panel) {
    List->SetMasterWindow(&view);
    List->Embed(Panel);
    Panel->layout()->addWidget(List);
    Panel->show();
    Fill(List);
  };
  if (Top) place(Top, view.pBill);
  if (Bottom) place(Bottom, view.pPay);
  view.ShowModal();
  // Owned lists stay children of the view and are destroyed with it when this function returns.
  if (Owned) return;
  for (TFormDataSet* list : {Top, Bottom})
    if (list) {
      list->hide();
      // A Qt parent deletes its children, so a list that belongs to someone else has to be
      // detached before the local view goes out of scope.
      list->setParent(nullptr);
    }
}

}  // namespace

// Takes over both windows: they are gone after the call, and the caller must not use or delete
// them.
void ShowEntryListWindows(TFormDataSet* Top, TFormDataSet* Bottom, const QString& TopTitle, const QString& BottomTitle) {
  ShowPairedLists(Top, Bottom, TopTitle, BottomTitle, [](TFormDataSet* List) { List->Execute(); }, true);
}

void ShowEntryLists(TGridProvDblClick* Top, TGridProvDblClick* Bottom, const QString& TopTitle, const QString& BottomTitle) {
  // The lists stay with their Top and Bottom objects, hence the false passed for ownership below.
  // Either argument may be null.
  TFormDataSet* top = Top ? Top->ProvList() : nullptr;
  TFormDataSet* bottom = Bottom ? Bottom->ProvList() : nullptr;
  ShowPairedLists(top, bottom, TopTitle, BottomTitle,
                  [&](TFormDataSet* List) {
                    // The view hands back only the list window, so the pointer decides which
                    // object has to open it. Capturing by reference is enough, as the view calls
                    // this before ShowPairedLists returns.
                    if (List == top) Top->Execute();
                    else Bottom->Execute();
                  },
                  false);
}

// Needs to run before other code calls either hook; the hooks hold plain forwarding calls and keep
// no state.
void InstallOperationWindowHooks() {
  ShowOperationWindowHook = [](int Mode, TFldsRec* Record) { return ShowOperationWindow(Mode, Record); };
  ChangeMarkedEntriesHook = [](TGridCustomDataSet* List) { return ChangeMarkedEntries(List); };
}
