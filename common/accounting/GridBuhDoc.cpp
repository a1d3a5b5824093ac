/*
 * Lists the documents of typical operations and edits one document together with the page of its
 * entries. The list narrows its query by plan, current budget and filters, and CheckAction fills
 * the defaults of a new document or turns an action into viewing when the document comes from
 * another table. In the edit window the field handlers compare the record with the values kept at
 * the last load or save; a real change goes through SaveAndReopen, which saves the document and
 * rereads the entries. Keep must follow each load and each successful save, or the handlers would
 * compare with stale values.
 */
#include "GridBuhDoc.h"

#include "BuhGetText.h"
#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbQuery.h"
#include "AmbPageControl.h"
#include "Budget.h"
#include "BuhRecords.h"
#include "BuhRefs.h"
#include "BuhRights.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "FormBudSel.h"
#include "GridParProv.h"
#include "PrvFilters.h"
#include "SessionSettings.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

namespace {

const QString kCaption = QStringLiteral("Документы типовых операций");

// A missing record, a missing field and a null all give an empty string, so callers can compare
// texts without testing for any of them.
QString TextOf(TFldsRec* Rec, const char* Name) {
  const TFldRec* f = Rec ? Rec->FindField(QLatin1String(Name)) : nullptr;
  return f && !f->IsNull() ? f->GetAsString().trimmed() : QString();
}

// A missing record or field reads as 0, which the callers take as "not set", for instance for the
// operation or the budget.
int IntOf(TFldsRec* Rec, const char* Name) {
  const TFldRec* f = Rec ? Rec->FindField(QLatin1String(Name)) : nullptr;
  return f ? f->GetAsInteger() : 0;
}

// A document is the list's own when its HTable_Id names the BuhOperDoc table; letter case does not
// matter.
bool OwnDocument(TFldsRec* Rec) { return TextOf(Rec, "HTable_Id").compare(BuhOperDocTableId(), Qt::CaseInsensitive) == 0; }

// A place or user filter: preset to the own value and locked without the right to see others;
// its list offers the values of the documents within the date filter.
TFltPrvShuser* OwnValueFilter(TDBFlt* Flt, const QString& Key, const QString& Title, const QString& Field, const QString& Value,
                              bool MaySeeOthers, TFltField* DateFilter) {
  // The class is named by a string, and the static_cast is not checked at run time, so the two
  // names have to stay the same.
  auto* f = static_cast<TFltPrvShuser*>(
      CreateFltField(QStringLiteral("TFltPrvShuser"), Flt, nullptr, Field, QStringLiteral("Bod"), Title, Key, FltFieldCount(Flt, nullptr)));
  f->Table = QStringLiteral("BuhOperDoc");
  f->DateFilter = DateFilter;
  f->Value = Value;
  f->SetIsOn(false);
  // The value is preset in both cases. Without the right to see others the filter is also switched
  // on and locked; with it the filter starts switched off and its button stays available.
  if (!Value.isEmpty() && !MaySeeOthers) {
    f->SetIsOn(true);
    f->UsrReadOnly = true;
  } else {
    f->ButtonAlways = true;
  }
  return f;
}

}  // namespace

// ==== the list ====

TGridBuhDoc::TGridBuhDoc(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridBuhDoc"));
  setWindowTitle(kCaption);
  EditFormClass = TFormClass::Of<TFormBuhDoc>();
  NBud = AddPopupItem("NBud", QStringLiteral("Бюджет"), 9000);
  NBud->setVisible(true);
  connect(NBud, &QAction::triggered, this, [this] { NBudClick(); });
  FormCreate();
}

void TGridBuhDoc::FormCreate() {
  qSelect->SetDatabaseName(BuhDatabaseName());
  auto* flt = EnsureDBFlt(this);
  const auto next = [flt] { return FltFieldCount(flt, nullptr); };
  const QString bod = QStringLiteral("Bod");
  FltDateReg = static_cast<TFltDate*>(
      CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, QStringLiteral("DateReg"), bod, QStringLiteral("Дата регистрации"),
                     QStringLiteral("FltDateReg"), next()));
  FltDateReg->SetIsOn(true);
  SetMainDateFilter(FltDateReg);
  // The rights object may be null, so it is tested before each use below.
  const TBuhRights* rights = BuhRights();
  FltPlace = OwnValueFilter(flt, QStringLiteral("FltPlace"), QStringLiteral("Рабочее место"), QStringLiteral("Place"), CurrentPlace(),
                            !rights || rights->OtherPlaces, FltDateReg);
  FltShuser = OwnValueFilter(flt, QStringLiteral("FltShuser"), QStringLiteral("Пользователь"), QStringLiteral("Shuser"),
                             CurrentLoginName(), !rights || rights->OtherUsers, FltDateReg);
  CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, QStringLiteral("DateDoc"), bod, QStringLiteral("Дата док-та"),
                 QStringLiteral("FltDateDoc"), next());
  AddFltString(flt, nullptr, next(), QStringLiteral("FltNumDoc"), QStringLiteral("№ док-та"), bod, QStringLiteral("NumDoc"),
               FltOpt(fsoUpCase) | FltOpt(fsoSubLStr));
  AddFltString(flt, nullptr, next(), QStringLiteral("FltComm"), QStringLiteral("Комментарий"), bod, QStringLiteral("Comm"),
               FltOpt(fsoUpCase) | FltOpt(fsoSubMStr) | FltOpt(fsoAstAsLike));
  AddAccountFilter(flt, nullptr, -1, QStringLiteral("FltDeb"), QStringLiteral("Дебет"), bod, QStringLiteral("Deb"), false);
  AddAccountFilter(flt, nullptr, -1, QStringLiteral("FltCre"), QStringLiteral("Кредит"), bod, QStringLiteral("Cre"), false);
  AddFltSelect(flt, nullptr, next(), QStringLiteral("FltOperCode"), QStringLiteral("Типовая операция"), bod, QStringLiteral("OperCode"),
               kBuhHboRef, false);
  // Switches off the filters just added but passes over three: the registration date, which starts
  // switched on, and the place and user filters, whose state OwnValueFilter has already set.
  // Without the exception a locked filter would be turned off again.
  for (int i = 0; i < flt->GetFieldCount(); ++i)
    if (TFltField* f = flt->GetField(i); f && f != FltDateReg && f != FltPlace && f != FltShuser) f->SetIsOn(false);

  TableName = QStringLiteral("BuhOperDoc");
  KeyFields = QStringLiteral("Code");
  // The prefix Bod here and in the filters is the table alias BuildQuery gives to BuhOperDoc, so
  // changing one means changing all.
  DefaultOrder = QStringLiteral("Bod.DateDoc,Bod.NumDoc");
  SetStoreColumns(true);
  AskFilter = true;
  TActionSet actions = MakeActionSet({actAdd, actChange, actDelete, actView, actFilter, actSort});
  SetActions(actions);
  SetRights(rights ? rights->EntryRights : RecordActionSet());
}

TFldsRec* TGridBuhDoc::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TBODTableRec(BuhDatabaseName());
}

// The middle part of each entry names a column of the SELECT in BuildQuery; HboName exists there
// only as an alias.
void TGridBuhDoc::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("Дата док.;DateDoc;10") << QStringLiteral("№ док-та;NumDoc;10") << QStringLiteral("Дата пров.;DateReg;10")
       << AccountColumn(QStringLiteral("Дебет"), QStringLiteral("Deb")) << AccountColumn(QStringLiteral("Кредит"), QStringLiteral("Cre"))
       << QStringLiteral("Сумма;SumDoc;12")
       << QStringLiteral("Комментарий;Comm;30") << QStringLiteral("Типовая операция;HboName;20") << QStringLiteral("АРМ;Place;8")
       << QStringLiteral("Польз-ль;Shuser;8");
}

void TGridBuhDoc::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  AppendAndCond(Text, PlanIdCondSql(QStringLiteral("Bod.Plan_Id")));
  // Budget 0 means none is chosen: the list then shows the documents of every budget, though
  // adding is disabled.
  if (const int bud = CurrentBudCode(); bud != 0) AppendAndCond(Text, QStringLiteral("Bod.BudCode=") + SqlIntLiteral(bud));
}

void TGridBuhDoc::BuildQuery() {
  TGridTools::BuildQuery();
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  // Replaces the query text as a whole. The where and order lines are inserted as complete
  // clauses, and the outer join keeps documents whose OperCode has no matching operation, with an
  // empty HboName.
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Bod.Code,"), QStringLiteral("Bod.Place,Bod.Shuser,"),
                         QStringLiteral("Bod.NumDoc,Bod.DateDoc,Bod.DateReg,"), QStringLiteral("Bod.SumDoc,Bod.Comm,"),
                         QStringLiteral("Bod.Deb,Bod.Cre,"), QStringLiteral("Bod.OperCode,Hbo.Name HboName,"),
                         QStringLiteral("Bod.Doc_Id,Bod.Table_Id,Bod.HDoc_Id,Bod.HTable_Id"), QStringLiteral("FROM BuhOperDoc Bod"),
                         QStringLiteral("LEFT OUTER JOIN buhhoper Hbo ON Bod.OperCode=Hbo.Code"), where, order});
}

QString TGridBuhDoc::ListCaption() const {
  if (CurrentBudCode() == 0) return kCaption;
  return kCaption + QStringLiteral(" (") + CurrentBudName() + QLatin1Char(')');
}

void TGridBuhDoc::AfterReopen() {
  // The caption carries the budget's name, so it is set again after every reopening in case the
  // current budget has changed meanwhile.
  TGridTools::AfterReopen();
  setWindowTitle(ListCaption());
}

void TGridBuhDoc::GetCommandEnabled(QObject* Control, bool& Enabled) {
  TGridTools::GetCommandEnabled(Control, Enabled);
  // A new document takes the current budget: none, no add.
  if (Enabled && TagAction(ControlTag(Control)) == actAdd) Enabled = CurrentBudCode() != 0;
}

void TGridBuhDoc::CheckAction(int& Action, const Variant& Key) {
  // Repeats the rule of GetCommandEnabled, so an add that does not come through a command control
  // is stopped as well.
  if (Action == actAdd && CurrentBudCode() == 0) {
    Action = actNone;
    return;
  }
  // The inherited check may change Action, so the defaults and the ownership test below work with
  // its result.
  TGridTools::CheckAction(Action, Key);
  TFldsRec* rec = DataRec;
  if (!rec || Action == actNone) return;
  if (Action == actAdd) {
    const TDateTime today = TDateTime::Today();
    // Both dates start as today and remain editable in the window.
    for (const char* f : {"DateReg", "DateDoc"})
      if (TFldRec* d = rec->FindField(QLatin1String(f))) d->SetAsDateTime(today);
    // Marks the new document as belonging to this table. OwnDocument tests this value later, and
    // without it the document could only be viewed from here.
    for (const char* f : {"HTable_Id", "Table_Id"})
      if (TFldRec* t = rec->FindField(QLatin1String(f))) t->SetAsString(BuhOperDocTableId());
    if (TFldRec* b = rec->FindField(QStringLiteral("BudCode"))) b->SetAsInteger(CurrentBudCode());
    return;
  }
  // Documents of other workstations belong to their own documents: here they are only viewed.
  if (!OwnDocument(rec)) Action = actView;
}

void TGridBuhDoc::NBudClick() {
  // A cancelled dialog changes neither the caption nor the rows.
  if (!ChangeBudgetDialog()) return;
  setWindowTitle(ListCaption());
  ReopenAtCurrentRow();
}

// ==== the entries page ====

TGridBuhDocProv::TGridBuhDocProv(QWidget* Parent) : TGridParProv(Parent) { setObjectName(QStringLiteral("GridBuhDocProv")); }

void TGridBuhDocProv::GetWhere(QString& Text) {
  // Calls the method of TGridTools and not that of the direct parent, so conditions TGridParProv
  // may add are left out. The entries are found by the document's code in OperDocCode instead.
  TGridTools::GetWhere(Text);
  AppendAndCond(Text, QStringLiteral("Prv.OperDocCode=") + SqlIntLiteral(DocId()));
}

// ==== the edit window ====

namespace {

TFldEdit* MakeEdit(const char* Name, const char* Field, QWidget* Parent, int Width) {
  auto* e = new TFldEdit(Parent);
  e->setObjectName(QLatin1String(Name));
  e->SetFieldName(QLatin1String(Field));
  // A width of 0 leaves the editor free to stretch with its column, as the comment line does.
  if (Width > 0) e->setFixedWidth(Width);
  return e;
}

TDateEdit* MakeDate(const char* Name, const char* Field, QWidget* Parent) {
  auto* e = new TDateEdit(Parent);
  e->setObjectName(QLatin1String(Name));
  e->SetFieldName(QLatin1String(Field));
  e->setFixedWidth(100);
  return e;
}

}  // namespace

TFormBuhDoc::TFormBuhDoc(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormBuhDoc"));
  DesignCaption = QStringLiteral("Документ по типовой операции");
  setWindowTitle(DesignCaption);
  auto* top = new QWidget(this);
  top->setObjectName(QStringLiteral("PMain"));
  auto* g = new QGridLayout(top);
  auto label = [&](const QString& Text, int Row, int Col) { g->addWidget(new QLabel(Text, top), Row, Col); };
  ENumDoc = MakeEdit("ENumDoc", "NumDoc", top, 100);
  EDateDoc = MakeDate("EDateDoc", "DateDoc", top);
  ESumDoc = MakeEdit("ESumDoc", "sumdoc", top, 120);
  EDateReg = MakeDate("EDateReg", "DateReg", top);
  EDateReg->Required = true;
  EDeb = NewFldRefLookup(top, "EDeb", "Deb", 110, 180);
  ECre = NewFldRefLookup(top, "ECre", "Cre", 110, 180);
  EComm = MakeEdit("EComm", "Comm", top, 0);
  EMainOper = NewFldRefLookup(top, "EMainOper", "OperCode", 110, 180);
  EBudCode = NewFldRefLookup(top, "EBudCode", "BudCode", 110, 180);
  label(QStringLiteral("Рег.№"), 0, 0);
  g->addWidget(ENumDoc, 0, 1);
  label(QStringLiteral("от"), 0, 2);
  g->addWidget(EDateDoc, 0, 3);
  label(QStringLiteral("На сумму"), 1, 0);
  g->addWidget(ESumDoc, 1, 1);
  label(QStringLiteral("Дата проводок"), 1, 2);
  g->addWidget(EDateReg, 1, 3);
  label(QStringLiteral("Дебет по умолчанию(ДБ)"), 2, 0);
  g->addWidget(EDeb, 2, 1);
  g->addWidget(EDeb->DisplayControl(), 2, 2, 1, 3);
  label(QStringLiteral("Кредит по умолчанию(КР)"), 3, 0);
  g->addWidget(ECre, 3, 1);
  g->addWidget(ECre->DisplayControl(), 3, 2, 1, 3);
  label(QStringLiteral("Тип.операция"), 4, 0);
  g->addWidget(EMainOper, 4, 1);
  g->addWidget(EMainOper->DisplayControl(), 4, 2, 1, 3);
  label(QStringLiteral("Бюджет"), 5, 0);
  g->addWidget(EBudCode, 5, 1);
  g->addWidget(EBudCode->DisplayControl(), 5, 2, 1, 3);
  label(QStringLiteral("Комментарий"), 6, 0);
  g->addWidget(EComm, 6, 1, 1, 4);
  g->setColumnStretch(4, 1);
  AddControl(top, 0);

  PageControl1 = AddEntriesPageControl(this);
  // Runs after all editors exist, since it binds the lookups to their references and attaches the
  // handlers.
  FormCreate();
  resize(760, 520);
}

void TFormBuhDoc::FormCreate() {
  EDeb->SetupForRef(BuhPlanRef(), EDeb->width(), nullptr, true, 4);
  ECre->SetupForRef(BuhPlanRef(), ECre->width(), nullptr, true, 4);
  EMainOper->SetupForRef(BuhHboRef(), EMainOper->width(), nullptr, true, 4);
  EBudCode->SetupForRef(BudgetRef(), EBudCode->width(), nullptr, true, 4);
  // Number, date and sum share one handler, which compares all three and so does not need to know
  // which editor called it.
  for (TAmbEditCustom* e : std::initializer_list<TAmbEditCustom*>{ENumDoc, EDateDoc, ESumDoc})
    e->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ENumDocExit(); };
  EDateReg->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { EDateRegExit(); };
  EDeb->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { EDebUpdateRecord(); };
  ECre->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { EDebUpdateRecord(); };
  EMainOper->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { EMainOperUpdateRecord(); };
}

void TFormBuhDoc::SetRecord(TFldsRec* Rec) {
  TChildFormAvto::SetRecord(Rec);
  // Has to follow the inherited call, because Keep reads the values through GetRecord.
  Keep();
}

// Keys are stored in lower case, so "SumDoc" and "sumdoc" find the same value. A field not kept
// gives an empty string.
QString TFormBuhDoc::Kept(const char* Field) const { return FKept.value(QString::fromLatin1(Field).toLower()); }

void TFormBuhDoc::Keep() {
  FKept.clear();
  // A field that a handler compares must be in this list; otherwise its kept value is always empty
  // and any filled value looks like a change.
  for (const char* f : {"NumDoc", "DateDoc", "SumDoc", "DateReg", "Deb", "Cre", "OperCode"})
    FKept.insert(QString::fromLatin1(f).toLower(), TextOf(GetRecord(), f));
}

TGridBuhDocProv* TFormBuhDoc::EntriesPage() { return qobject_cast<TGridBuhDocProv*>(GetPageForm(0)); }

TFormClass TFormBuhDoc::GetPageFormClass(int Index) {
  if (Index != 0) return {};
  return TFormClass::Of<TGridBuhDocProv>();
}

void TFormBuhDoc::InitPageForm(TAmbForm* Form, int Index) {
  TChildFormAvto::InitPageForm(Form, Index);
  auto* grid = qobject_cast<TGridBuhDocProv*>(Form);
  if (!grid) return;
  grid->SetHTableId(BuhOperDocTableId());
  grid->SetTableId(BuhOperDocTableId());
  // Ties the page to the document's Code. SaveAndReopen passes the code again, since it may be
  // assigned only by the first save.
  grid->SetHDocId(IntOf(GetRecord(), "Code"));
  // These name the document's fields, not those of the entries.
  grid->NumField = QStringLiteral("NumDoc");
  grid->DateField = QStringLiteral("DateDoc");
  grid->SumField = QStringLiteral("SumDoc");
  grid->SetStoreColumns(true);
}

bool TFormBuhDoc::GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) {
  const bool editing = TChildFormAvto::GetPageActions(Form, Index, Result, Rec, PageMode);
  // The changes come after the inherited call, so whatever it allowed, entries cannot be added,
  // changed, deleted or copied on this page. Viewing is always allowed, and the inherited result
  // is returned unchanged.
  for (int a : {int(actAdd), int(actChange), int(actDelete), int(actCopy), actByTemplate}) Result.reset(size_t(a));
  Result.set(size_t(actView));
  return editing;
}

bool TFormBuhDoc::DoOnBeforePageChange(QObject* Form) {
  (void)Form;
  // The page cannot be changed until the document passes the same check as before a save.
  return CheckBeforeSave();
}

bool TFormBuhDoc::EntryDateOpen(bool Show) {
  TFldsRec* rec = GetRecord();
  const TFldRec* d = rec ? rec->FindField(QStringLiteral("DateReg")) : nullptr;
  // Without a DateReg field there is no date to test, so the period counts as open.
  if (!d) return true;
  const QString caption = Show ? QStringLiteral("Дата документа") : QString();
  if (TBuhSection* s = BuhSection()) return s->CheckDateOpen(IntOf(rec, "BudCode"), caption, d->GetAsDateTime());
  // Without an accounting section a default-constructed one makes the check, so the date is still
  // tested.
  TBuhSection plain;
  return plain.CheckDateOpen(IntOf(rec, "BudCode"), caption, d->GetAsDateTime());
}

bool TFormBuhDoc::ValidateRecord() {
  // Deleting and viewing skip both the period test and the inherited validation.
  if (ModeIn(Mode, {actDelete, actView})) return true;
  if (!EntryDateOpen(true)) {
    EDateReg->setFocus();
    return false;
  }
  return TChildFormAvto::ValidateRecord();
}

// Saves the document in the middle of editing and shows its entries as they are after the save.
// With NeedsTemplate set, nothing is saved while no operation is chosen. The kept values then stay
// old, so the change is still pending and goes into the record's save once an operation is picked.
void TFormBuhDoc::SaveAndReopen(bool NeedsTemplate) {
  TFldsRec* rec = GetRecord();
  if (!rec || !IsEditMode(Mode)) return;
  if (FSaving || (NeedsTemplate && IntOf(rec, "OperCode") == 0)) return;
  // The save's own check posts the edits again, which would come back here.
  FSaving = true;
  // Clears the flag on every way out, including a failed save; a flag left set would block all
  // later saves from this window.
  struct TReset {
    bool& Flag;
    ~TReset() { Flag = false; }
  } reset{FSaving};
  // After a failed save Keep is not reached, so the edit still differs from the kept values and
  // the next update of the field tries again.
  if (!SaveFromPage()) return;
  Keep();
  if (TGridBuhDocProv* page = EntriesPage()) {
    // The key is set before the query is closed and reopened, so the page reads the entries of the
    // document just saved.
    page->SetHDocId(IntOf(rec, "Code"));
    page->SetQueryActive(false);
    page->Reopen();
  }
  SetModified(true);
}

void TFormBuhDoc::ENumDocExit() {
  TFldsRec* rec = GetRecord();
  if (!rec) return;
  // Leaving an editor without a change must not cause a save. The texts are compared trimmed, so
  // added outer spaces do not count.
  if (TextOf(rec, "NumDoc") == Kept("NumDoc") && TextOf(rec, "DateDoc") == Kept("DateDoc") && TextOf(rec, "SumDoc") == Kept("SumDoc"))
    return;
  SaveAndReopen(true);
}

void TFormBuhDoc::EDateRegExit() {
  TFldsRec* rec = GetRecord();
  if (!rec || ModeIn(Mode, {actDelete, actView}) || TextOf(rec, "DateReg") == Kept("DateReg")) return;
  // A date in a closed period is not saved: the focus returns to the editor and the kept date
  // stays as it was, so the next update checks it again.
  if (!EntryDateOpen(true)) {
    EDateReg->setFocus();
    return;
  }
  SaveAndReopen(true);
}

void TFormBuhDoc::EDebUpdateRecord() {
  TFldsRec* rec = GetRecord();
  // Serves both default accounts; one of them differing from its kept value is enough to save.
  if (!rec || (TextOf(rec, "Deb") == Kept("Deb") && TextOf(rec, "Cre") == Kept("Cre"))) return;
  SaveAndReopen(true);
}

void TFormBuhDoc::EMainOperUpdateRecord() {
  TFldsRec* rec = GetRecord();
  if (!rec || TextOf(rec, "OperCode") == Kept("OperCode")) return;
  // Passes false, so a cleared operation is saved too; with true, an OperCode of 0 would end the
  // call before the save.
  SaveAndReopen(false);
}
