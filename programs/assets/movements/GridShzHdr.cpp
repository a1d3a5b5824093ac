/*
 * Keeps the documents that spread depreciation charges over cost codes: a document list, its edit
 * window with a page of lines and a page of accounting entries, and windows that gather and
 * explain the sums. TGridTempLst groups charges not yet tied to a document, FillShzDocument gets
 * the clerk's choice, and either grid can rebuild entries from the lines. The header's i_Key ties
 * the parts together, with 0 standing for a document not yet stored. TFormShzHdr passes changes of
 * the lines and header on to the entries page.
 */
#include "GridShzHdr.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "AssetsSettings.h"
#include "Budget.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FltField.h"
#include "FltFlags.h"
#include "FltSelect.h"
#include "FormMain.h"
#include "GridProvDoc.h"
#include "MfRec.h"
#include "MonthYearEdit.h"
#include "PrSprBuhOf.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "ShpzRef.h"
#include "ShzPostings.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>

namespace {

constexpr int kBudgetRefNo = 31;

// A missing record, a missing field and a null value come back alike as 0, which the callers read
// as no key or no flag.
int IntOf(const TFldsRec* Rec, const char* Name) {
  const TFldRec* f = Rec ? Rec->FindField(QLatin1String(Name)) : nullptr;
  return f && !f->IsNull() ? f->GetAsInteger() : 0;
}

TDateTime DateOf(const TFldsRec* Rec, const char* Name) {
  const TFldRec* f = Rec ? Rec->FindField(QLatin1String(Name)) : nullptr;
  return f && !f->IsNull() ? f->GetAsDateTime() : TDateTime();
}

QString TextOf(const TFldsRec* Rec, const char* Name) {
  const TFldRec* f = Rec ? Rec->FindField(QLatin1String(Name)) : nullptr;
  return f ? f->GetAsString().trimmed() : QString();
}

int DataSetInt(TDataSet* DataSet, const char* Field) {
  TField* f = DataSet && DataSet->Active() && !DataSet->IsEmpty() ? DataSet->FindField(QLatin1String(Field)) : nullptr;
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

TFltField* AddField(TDBFlt* Flt, const char* Class, const QString& Column, const char* Title, const char* Name) {
  return CreateFltField(QLatin1String(Class), Flt, nullptr, Column, QString(), QString::fromUtf8(Title), QLatin1String(Name),
                        FltFieldCount(Flt, nullptr));
}

// The highest whole number among the documents' numbers plus 1: a proposal the clerk may change.
QString NextShzNumber() {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // Of every centre's documents: the server gives the highest.
  RunQueryLines(&q, true, {QStringLiteral("SELECT COALESCE(AmbTopShzNumber(), 0) + 1")});
  // COALESCE turns a base without numbered documents into 0 + 1 = 1, and a highest number of 41
  // gives 42. The fallback to 1 covers a result without rows.
  const QString n = q.Eof() ? QStringLiteral("1") : QString::number(q.Fields(0)->AsInteger());
  q.Close();
  return n;
}

bool AskMakeProv(const QString& Question) { return AskYesNo(Question, QStringLiteral("Создание проводок"), true); }

}  // namespace

// Returns an SQL expression, not a value: Column is pasted in three times as it stands, so it has
// to be a column name or expression. PostgreSQL arrays count from 1, so the month number is the
// index itself: March 2024 takes element 3 and gives 'Мар 2024'. A null period gives an empty
// string.
QString ShzMonthYearSql(const QString& Column) {
  return QStringLiteral("CASE WHEN ") + Column + QStringLiteral(" IS NULL THEN '' ELSE (ARRAY['Янв','Фев','Мар','Апр','Май','Июн','Июл',"
                                                               "'Авг','Сен','Окт','Ноя','Дек'])[EXTRACT(MONTH FROM ") +
         Column + QStringLiteral(")::int]||' '||EXTRACT(YEAR FROM ") + Column + QStringLiteral(")::int::text END");
}

// ==== TGridShzHdr ====

TGridShzHdr::TGridShzHdr(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridShzHdr"));
  DesignCaption = QStringLiteral("Распределение начислений по ШПЗ");
  setWindowTitle(DesignCaption);
  FRec.reset(CreateRecordFor(this));
  SetRecord(FRec.get());
  SetStoreColumns(true);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("MfShzHdr");
  KeyFields = QStringLiteral("i_Key");
  DefaultOrder = QStringLiteral("Shz.cMonYear,Shz.DateReg");
  EditFormClass = TFormClass::Of<TFormShzHdr>();
  TDBFlt* flt = EnsureDBFlt(this);
  FltCou = AddCouRefFilter(flt, QStringLiteral("Shz.Reg"), nullptr, QString(), QStringLiteral("FltCou"));
  FltMonYear = AddField(flt, "TFltPeriod", QStringLiteral("Shz.cMonYear"), "Расчетный период", "FltMonYear");
  FltDateReg = AddField(flt, "TFltDate", QStringLiteral("Shz.DateReg"), "Дата регистрации", "FltDateReg");
  BtnMakeProv = AddButton("BtnMakeProv", QStringLiteral("Проводки"), QStringLiteral("Создать проводки"), 0);
  connect(BtnMakeProv, &QAction::triggered, this, [this] { RunCommand([this] { MakeProvBtnClick(); }); });
  const TActionSet actions = MakeActionSet({actAdd, actChange, actDelete, actView, actFilter, actSort, actRefresh});
  SetActions(actions);
  CollectActions();
  if (Grid) Grid->SetMultiSelected(true);
  PrSprBuhOf = new TPr_SprBuhOf(this);
  PrSprBuhOf->List = this;
  if (QAction* item = PrSprBuhOf->CreateReportMenuItem({1, 2, 6, 7})) {
    const QList<QAction*> now = ButtonBar->actions();
    const int at = now.indexOf(BtnSort);
    // insertAction places an item ahead of the one named, so naming the sort button's right-hand
    // neighbour puts the report menu just behind the sort button. If sort is missing or last, the
    // item is appended.
    if (at >= 0 && at + 1 < now.size()) ButtonBar->insertAction(now.at(at + 1), item);
    else ButtonBar->addAction(item);
  }
  // Change and delete depend on the centre of the row under the cursor, so the buttons are worked
  // out again on changes reported without a particular field.
  DataSource->OnDataChange = [this](TDataSource&, TField* Field) {
    if (!Field) RunCommand([this] { RefreshActionControls(); });
  };
  resize(900, 480);
}

TGridShzHdr::~TGridShzHdr() { SetRecord(nullptr); }

TFldsRec* TGridShzHdr::CreateRecordFor(QObject*) { return new TShzHdrRec(); }

void TGridShzHdr::BuildQuery() {
  TGridTools::BuildQuery();
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  // The alias Shz means the header table here, and DefaultOrder and the filter fields use it too,
  // so it can't be renamed alone. The outer join keeps documents whose centre has no row in
  // AmbReg.
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Shz.i_Key,Shz.NumDoc,Shz.cMonYear,Shz.DateReg, Shz.Comm,"),
                         QStringLiteral("Shz.Reg,Reg.Name RegName,"), QStringLiteral("") + ShzMonthYearSql(QStringLiteral("Shz.cMonYear")) +
                                                                          QStringLiteral(" AS Per"),
                         QStringLiteral("FROM MfShzHdr Shz"), QStringLiteral("LEFT OUTER JOIN AmbReg Reg ON Reg.Id=Shz.Reg"), where, order});
}

void TGridShzHdr::GetColumns(QStringList& List) {
  List << QStringLiteral("ЦОУ;RegName;10") << QStringLiteral("№ Документа;Shz.NumDoc;40") << QStringLiteral("Расч. период;Per;50")
       << QStringLiteral("Дата регистрации;Shz.DateReg;50") << QStringLiteral("Комментарий;Shz.Comm;100");
}

void TGridShzHdr::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (TField* f = DataSet ? DataSet->FindField(QStringLiteral("DateReg")) : nullptr) f->SetDisplayFormat(QStringLiteral("dd.mm.yyyy"));
}

int TGridShzHdr::RowInt(const char* Field) const { return DataSetInt(const_cast<TGridShzHdr*>(this)->GetDataSet(), Field); }

// The base class may change Action, so the tests look at what it left. Deletion is refused while
// the document has postings, by setting actNone. A copy gets the clerk's own centre, while a new
// document also gets the calculation period, today's date and a proposed number.
void TGridShzHdr::CheckAction(int& Action, const Variant& Key) {
  TGridTools::CheckAction(Action, Key);
  if (Action == actDelete) {
    const int key = Key.IsNull() ? RowInt("i_Key") : Key.ToInt();
    if (ShzDocHasPostings(key)) {
      ShowMessage(QStringLiteral("Для данного документа существуют проводки. Удаление невозможно"));
      Action = actNone;
    }
    return;
  }
  TFldsRec* rec = DataRec;
  if (!rec || (Action != actAdd && Action != actCopy)) return;
  SetFieldOf(rec, QStringLiteral("Reg"), Variant(OwnCouNo()));
  if (Action != actAdd) return;
  if (TFldRec* f = rec->FindField(QStringLiteral("cMonYear"))) f->StoreAsDateTime(CalcPeriod());
  if (TFldRec* f = rec->FindField(QStringLiteral("DateReg"))) f->StoreAsDateTime(TDateTime::Today());
  SetFieldOf(rec, QStringLiteral("NumDoc"), Variant(NextShzNumber()));
}

void TGridShzHdr::RefreshActionControls() {
  TGridTools::RefreshActionControls();
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return;
  // The centre's right can only take away: combining it with isEnabled keeps a button off that the
  // base class has already switched off.
  const bool allowed = CouAllowed(RowInt("Reg"));
  if (BtnChange) BtnChange->setEnabled(BtnChange->isEnabled() && allowed);
  if (BtnDelete) BtnDelete->setEnabled(BtnDelete->isEnabled() && allowed);
}

// Rebuilds entries for the marked documents, or for the current row if none is marked. Locate has
// to move the cursor first, because RowInt and FieldByName read the row under it. A key not found
// or a centre not allowed is passed over without a message, and the cursor then goes back.
void TGridShzHdr::MakeProvBtnClick() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return;
  if (!AskMakeProv(QStringLiteral("Пересоздать проводки для выбранных документов?"))) return;
  const Variant current = CurrentKey();
  QList<int> keys = MarkedRowKeys(DataGrid(), ds, QStringLiteral("i_Key"));
  if (keys.isEmpty()) keys << RowInt("i_Key");
  for (int key : keys) {
    if (!ds->Locate(QStringLiteral("i_Key"), Variant(key), 0)) continue;
    if (!CouAllowed(RowInt("Reg"))) continue;
    const TField* date = ds->FieldByName(QStringLiteral("DateReg"));
    RebuildDocumentPostings(qSelect, key, ds->FieldByName(QStringLiteral("NumDoc"))->AsString().trimmed(),
                            date->IsNull() ? TDateTime() : date->AsDateTime());
  }
  LocateKey(current);
}

// ==== TFormShzHdr ====

TFormShzHdr::TFormShzHdr(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormShzHdr"));
  DesignCaption = QStringLiteral("Распределение начислений по ШПЗ");
  setWindowTitle(DesignCaption);
  auto* w = new QWidget(this);
  w->setObjectName(QStringLiteral("PMain"));
  auto* g = new QGridLayout(w);
  g->setContentsMargins(6, 6, 6, 6);
  eNumDoc = new TFldEdit(w);
  eNumDoc->setObjectName(QStringLiteral("eNumDoc"));
  eNumDoc->SetFieldName(QStringLiteral("NumDoc"));
  eNumDoc->setMaxLength(20);
  eDateReg = new TDateEdit(w);
  eDateReg->setObjectName(QStringLiteral("eDateReg"));
  eDateReg->SetFieldName(QStringLiteral("DateReg"));
  eCMonYear = new TMonthYearEdit(w);
  eCMonYear->setObjectName(QStringLiteral("eCMonYear"));
  eCMonYear->SetFldRecName(QStringLiteral("cMonYear"));
  eComm = new TFldEdit(w);
  eComm->setObjectName(QStringLiteral("eComm"));
  eComm->SetFieldName(QStringLiteral("Comm"));
  eComm->setMaxLength(100);
  g->addWidget(new QLabel(QStringLiteral("Регистрационный №"), w), 0, 0);
  g->addWidget(eNumDoc, 0, 1);
  g->addWidget(new QLabel(QStringLiteral("от"), w), 0, 2);
  g->addWidget(eDateReg, 0, 3);
  g->addWidget(new QLabel(QStringLiteral("Расчетный период"), w), 0, 4);
  g->addWidget(eCMonYear, 0, 5);
  g->addWidget(new QLabel(QStringLiteral("Комментарий"), w), 1, 0);
  g->addWidget(eComm, 1, 1, 1, 5);
  g->setColumnStretch(5, 1);
  AddControl(w, 0);
  PageControl1 = new TAmbPageControl(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  PageControl1->AddPage(QStringLiteral("Суммы"), QStringLiteral("tsSums"));
  PageControl1->AddPage(QStringLiteral("Проводки"), QStringLiteral("tsProv"));
  AddControl(PageControl1, 1);
  SetPageControl(PageControl1);
  AutoOpenPages << 0;
  eDateReg->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { eDateRegUpdateRecord(); };
  eNumDoc->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { eNumDocUpdateRecord(); };
  resize(820, 560);
}

TFormShzHdr::~TFormShzHdr() = default;

int TFormShzHdr::DocKey() const { return IntOf(Record, "i_Key"); }

// Indexes follow the AddPage calls in the constructor: 0 is the lines, 1 the entries.
// AutoOpenPages, GetPageActions and PageDataChanged rely on the same numbers, so a page added in
// front would shift them too. Other indexes give an empty class.
TFormClass TFormShzHdr::GetPageFormClass(int Index) {
  if (Index == 0) return TFormClass::Of<TGridShzLst>();
  if (Index == 1) return TFormClass::Of<TGridParProvShz>();
  return {};
}

bool TFormShzHdr::GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) {
  const bool r = TChildFormAvto::GetPageActions(Form, Index, Result, Rec, PageMode);
  if (Index == 0) Result.reset(actCopy);
  return r;
}

void TFormShzHdr::InitPageForm(TAmbForm* Form, int Index) {
  TChildFormAvto::InitPageForm(Form, Index);
  // The cast picks out the entries page by type. It needs the document key, since
  // TGridParProvShz::GetWhere selects by HDocId.
  if (auto* entries = qobject_cast<TGridParProvShz*>(Form)) {
    entries->SetAutoWidth(false);
    entries->SetStoreColumns(true);
    entries->SetHTableId(kShzHdrTable);
    entries->SetHDocId(DocKey());
    entries->NumField = QStringLiteral("NumDoc");
    entries->DateField = QStringLiteral("DateReg");
  }
}

void TFormShzHdr::PageDataChanged(QObject* Form) {
  TChildFormAvto::PageDataChanged(Form);
  // Reacts to the lines page alone; the null test keeps a null Form from matching a page form that
  // is itself null. The entries page is marked stale before it is brought forward, so that
  // activating it can load the new entries.
  if (!Form || Form != GetPageForm(0)) return;
  SetPageRefreshNeeded(1, true);
  PageControl1->setCurrentIndex(1);
  ActivateCurrentPage();
}

// Value goes on as SQL text, so callers pass a finished literal or NULL, not raw input. A document
// without a key is left alone. The document counts as modified, and the entries page as stale,
// only if UpdateShzDocEntries returns true.
void TFormShzHdr::UpdateDocEntries(const QString& Field, const QString& Value) {
  if (DocKey() == 0) return;
  if (!UpdateShzDocEntries(DocKey(), Field, Value)) return;
  SetModified(true);
  SetPageRefreshNeeded(1, true);
}

void TFormShzHdr::eDateRegUpdateRecord() {
  const TDateTime date = DateOf(Record, "DateReg");
  const QString literal = date.IsZero() ? QStringLiteral("NULL") : SqlDateLiteral(date);
  // The document date is passed to the entries unconditionally, but their registration date
  // follows only if the section accepts the new date as open. In a closed period the entries thus
  // keep their DateReg and get the new DateDoc.
  UpdateDocEntries(QStringLiteral("DateDoc"), literal);
  TBuhSection plain;
  TBuhSection* s = BuhSection() ? BuhSection() : &plain;
  if (s->CheckDateOpen(0, QString(), date)) UpdateDocEntries(QStringLiteral("DateReg"), literal);
}

void TFormShzHdr::eNumDocUpdateRecord() {
  bool ok = false;
  const QString text = TextOf(Record, "NumDoc");
  const int n = text.toInt(&ok);
  // Entries get the number only if it reads as a whole non-zero int: 12/3, an empty text or 0
  // leave them as they were. What is sent is the text and not n, so 007 stays 007, cut to ten
  // characters.
  if (!ok || n == 0) return;
  UpdateDocEntries(QStringLiteral("NumDoc"), SqlStrLiteral(text.left(10)));
}

// ==== TGridShzLst ====

TGridShzLst::TGridShzLst(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridShzLst"));
  SetStoreColumns(true);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("MfShzLst");
  KeyFields = QStringLiteral("i_Key");
  DefaultOrder = QStringLiteral("Shz,ResSum");
  EditFormClass = TFormClass::Of<TFormShzLst>();
  BtnFill = AddButton("BtnFill", QStringLiteral("Сформировать"), QStringLiteral("Сформировать суммы по ШПЗ"), 0);
  connect(BtnFill, &QAction::triggered, this, [this] { RunCommand([this] { BtnFillClick(); }); });
  BtnShowLoss = AddButton("BtnShowLoss", QStringLiteral("Расшифровать"), QStringLiteral("Расшифровать суммы по ШПЗ"), 0);
  connect(BtnShowLoss, &QAction::triggered, this, [this] { RunCommand([this] { BtnShowLossClick(); }); });
  BtnMakeProv = AddButton("BtnMakeProv", QStringLiteral("Проводки"), QStringLiteral("Создать проводки"), 0);
  connect(BtnMakeProv, &QAction::triggered, this, [this] { RunCommand([this] { MakeProvBtnClick(); }); });
  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actSort}));
  CollectActions();
  if (Grid) Grid->SetMultiSelected(true);
  DataSource->OnDataChange = [this](TDataSource&, TField* Field) {
    if (!Field) RunCommand([this] { RefreshActionControls(); });
  };
}

TGridShzLst::~TGridShzLst() { SetRecord(nullptr); }

TFldsRec* TGridShzLst::CreateRecordFor(QObject*) { return new TShzLstRec(); }

// The record is made when a master is first set, not in the constructor, and kept when the master
// changes. Until then DataRec can be null, which CheckAction allows for.
void TGridShzLst::SetMasterRecord(TFldsRec* Rec) {
  if (!DataRec) {
    FRec.reset(CreateRecord());
    SetRecord(FRec.get());
  }
  TGridTools::SetMasterRecord(Rec);
}

// The key handed down by the master comes first, and the header record's i_Key is the fallback. 0
// from both means the document has not been stored yet, and BtnFillClick relies on that.
int TGridShzLst::DocKey() {
  Variant key;
  GetMasterKey(key);
  if (!key.IsNull() && key.ToInt() != 0) return key.ToInt();
  return IntOf(MasterRecord, "i_Key");
}

int TGridShzLst::RowInt(const char* Field) const { return DataSetInt(const_cast<TGridShzLst*>(this)->GetDataSet(), Field); }

void TGridShzLst::BuildQuery() {
  TGridTools::BuildQuery();
  QString where, order;
  GetWhere(where);
  GetOrderByClause(order);
  // Two meanings of Shz meet here: MF.Shz is the line's code, while the alias Shz is the joined
  // BuhShz directory that gives the name. The brackets keep an OR in the filter from reaching
  // lines of other documents.
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("MF.i_Key, MF.Shz, MF.BudCode,MF.ResSum, MF.IsAuto,"),
                         QStringLiteral("CASE WHEN MF.IsAuto<>0 THEN '*' ELSE '' END AutoStr,"), QStringLiteral("Shz.Name"),
                         QStringLiteral("FROM MfShzLst MF"), QStringLiteral("LEFT OUTER JOIN BuhShz Shz ON MF.Shz=Shz.Code"),
                         QStringLiteral("WHERE HdrCode=") + SqlIntLiteral(DocKey()) +
                             (where.trimmed().isEmpty() ? QString() : QStringLiteral(" AND (") + where + QLatin1Char(')')),
                         order});
}

void TGridShzLst::GetColumns(QStringList& List) {
  List << QStringLiteral("ШПЗ;shz;10") << QStringLiteral("Наименование;Name;50") << QStringLiteral("Сумма;ResSum;10")
       << QStringLiteral("Сформиров. автомат.;AutoStr;10");
}

// An automatic line opens for viewing instead of change, and the swap comes before the base call
// so that the base class checks the action that will really run. A new line is tied to the
// document and the current budget, and IsAuto 0 marks it as typed by hand, so it stays open to
// change.
void TGridShzLst::CheckAction(int& Action, const Variant& Key) {
  if (Action == actChange && RowInt("IsAuto") != 0) Action = actView;
  TGridTools::CheckAction(Action, Key);
  if (Action == actDelete) {
    const int key = Key.IsNull() ? RowInt("i_Key") : Key.ToInt();
    if (ShzLineHasPostings(key)) {
      ShowMessage(QStringLiteral("Для данного ШПЗ существуют проводки. Удаление невозможно"));
      Action = actNone;
    }
    return;
  }
  if (Action == actAdd && DataRec) {
    SetFieldOf(DataRec, QStringLiteral("HdrCode"), Variant(DocKey()));
    SetFieldOf(DataRec, QStringLiteral("BudCode"), Variant(CurrentBudCode()));
    SetFieldOf(DataRec, QStringLiteral("IsAuto"), Variant(0));
  }
}

void TGridShzLst::GetCommandEnabled(QObject* Control, bool& Enabled) {
  TGridTools::GetCommandEnabled(Control, Enabled);
  if (Control == BtnAdd && CurrentBudCode() == 0) Enabled = false;
}

void TGridShzLst::RefreshActionControls() {
  TGridTools::RefreshActionControls();
  // The extra buttons shadow standard ones: filling follows add, the breakdown follows view,
  // postings follow change. The breakdown also needs an automatic line, since BtnShowLossClick
  // does nothing for others.
  const bool adds = InActionSet(actAdd, Actions & Rights);
  BtnFill->setVisible(BtnAdd && BtnAdd->isVisible());
  BtnFill->setEnabled(adds && BtnAdd && BtnAdd->isEnabled());
  BtnShowLoss->setVisible(BtnView && BtnView->isVisible());
  BtnShowLoss->setEnabled(BtnView && BtnView->isEnabled() && RowInt("IsAuto") != 0);
  BtnMakeProv->setVisible(BtnChange && BtnChange->isVisible());
  BtnMakeProv->setEnabled(BtnChange && BtnChange->isEnabled());
  if (BtnAdd && CurrentBudCode() == 0) BtnAdd->setEnabled(false);
}

void TGridShzLst::BtnFillClick() {
  // A new document is stored first: its lines need its key.
  if (auto* hdr = qobject_cast<TChildFormAvto*>(MasterWindow.data()); hdr && DocKey() == 0 && !hdr->SaveFromPage()) return;
  // Read again, because saving the header may just have given it a key; 0 here means there is
  // still nothing to attach lines to.
  const int doc = DocKey();
  if (doc == 0) return;
  // The window lives for this call, and its temporary table goes with it. A change is announced
  // only if lines were made, but the list is reopened even after a cancelled choice.
  TGridTempLst fill(doc, this);
  fill.Execute();
  if (fill.LinesMade > 0) DoDataChanged();
  Reopen();
}

void TGridShzLst::BtnShowLossClick() {
  if (RowInt("IsAuto") == 0) return;
  TGridShowLoss list(DocKey(), RowInt("Shz"), this);
  list.Execute();
}

void TGridShzLst::MakeProvBtnClick() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active()) return;
  // No marks means the whole document here, unlike the document grid, where it means the current
  // row; the question put to the clerk follows the same split.
  QList<int> keys = MarkedRowKeys(DataGrid(), ds, QStringLiteral("i_Key"));
  if (!AskMakeProv(keys.isEmpty() ? QStringLiteral("Пересоздать все проводки документа?")
                                  : QStringLiteral("Пересоздать проводки для выбранных ШПЗ?")))
    return;
  TFldsRec* hdr = MasterRecord;
  const QString num = TextOf(hdr, "NumDoc");
  const TDateTime date = DateOf(hdr, "DateReg");
  if (keys.isEmpty()) {
    RebuildDocumentPostings(qSelect, DocKey(), num, date);
  } else {
    const Variant current = CurrentKey();
    for (int key : keys) {
      if (!ds->Locate(QStringLiteral("i_Key"), Variant(key), 0)) continue;
      RebuildLinePostings(key, DocKey(), RowInt("Shz"), date, num, ds->FieldByName(QStringLiteral("ResSum"))->AsCurrency(), RowInt("BudCode"));
    }
    LocateKey(current);
  }
  DoDataChanged();
}

// ==== TFormShzLst ====

TFormShzLst::TFormShzLst(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormShzLst"));
  DesignCaption = QStringLiteral("Сумма");
  setWindowTitle(DesignCaption);
  auto* w = new QWidget(this);
  auto* g = new QGridLayout(w);
  eSum = new TFldEdit(w);
  eSum->setObjectName(QStringLiteral("eSum"));
  eSum->SetFieldName(QStringLiteral("ResSum"));
  // Makes an entry field with its display label and names the label after it: ELosCode gets
  // ELosCodeName. The findChild calls below look the labels up by these names, so both places have
  // to change together.
  const auto lookup = [w](const char* Name, const char* Field) {
    auto* e = new TAmbFldRefLookup(w);
    e->setObjectName(QLatin1String(Name));
    e->SetFieldName(QLatin1String(Field));
    auto* display = new TAmbLabel(w);
    display->setObjectName(QLatin1String(Name) + QStringLiteral("Name"));
    display->SetBevelInner(bvLowered);
    display->setMinimumWidth(220);
    e->SetDisplayControl(display);
    return e;
  };
  ELosCode = lookup("ELosCode", "Shz");
  if (TCustomRef* ref = MfShpzRef()) ELosCode->SetupForRef(ref, 100, nullptr, true, 4);
  EBudCode = lookup("EBudCode", "BudCode");
  EBudCode->SetSysNo(kBudgetRefNo);
  g->addWidget(new QLabel(QStringLiteral("Сумма"), w), 0, 0);
  g->addWidget(eSum, 0, 1);
  g->addWidget(new QLabel(QStringLiteral("ШПЗ"), w), 1, 0);
  g->addWidget(ELosCode, 1, 1);
  g->addWidget(w->findChild<TAmbLabel*>(QStringLiteral("ELosCodeName")), 1, 2);
  g->addWidget(new QLabel(QStringLiteral("Бюджет"), w), 2, 0);
  g->addWidget(EBudCode, 2, 1);
  g->addWidget(w->findChild<TAmbLabel*>(QStringLiteral("EBudCodeName")), 2, 2);
  g->setColumnStretch(2, 1);
  AddControl(w, 1);
  FitToButtons = true;
  resize(520, 180);
}

// ==== TGridTempLst ====

TGridTempLst::TGridTempLst(int ADocKey, QWidget* Parent) : TGridTools(Parent), DocKey(ADocKey) {
  setObjectName(QStringLiteral("GridTempLst"));
  setWindowFlag(Qt::Window);
  DesignCaption = QStringLiteral("Суммы начислений по ШПЗ");
  setWindowTitle(DesignCaption);
  // The charged-depreciation list lends its filter; it lives, unseen, as long as this window.
  FLoss = new TGridLoss(this);
  FLoss->setVisible(false);
  if (FLoss->FltNoZero) {
    FLoss->FltNoZero->SetIsOn(false);
    FLoss->FltNoZero->Visible = false;
  }
  // The grid's own filter is freed before the pointer is replaced. From here Flt is borrowed from
  // FLoss, a Qt child of this window, and the destructor has to clear it.
  delete Flt;
  Flt = FLoss->Flt;
  qSelect->SetDatabaseName(CurrentDatabaseName());
  KeyFields = QStringLiteral("Shz");
  DefaultOrder = QStringLiteral("Shz,ResSum");
  SetActions(MakeActionSet({actSelect, actFilter, actSort, actRefresh}));
  SetRights(MakeActionSet({actView, actSelect, actFilter, actSort, actRefresh}));
  CollectActions();
  if (Grid) Grid->SetMultiSelected(true);
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // A temporary table belongs to the database session, so later statements find it only on the
  // same connection. One left by an earlier window is dropped first, or CREATE would fail.
  q.SQL().Assign({QStringLiteral("DROP TABLE IF EXISTS tmp_TmpShzLst;"),
                  QStringLiteral("CREATE TEMP TABLE tmp_TmpShzLst (Shz INT NULL, BudCode INT NULL, ResSum NUMERIC(19,4) NULL, LossKey INT NULL)")});
  TryRunQuery(&q, false);
  resize(520, 420);
}

TGridTempLst::~TGridTempLst() {
  // The borrowed filter goes with its own list.
  Flt = nullptr;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign({QStringLiteral("DROP TABLE IF EXISTS tmp_TmpShzLst")});
  TryRunQuery(&q, false);
}

void TGridTempLst::BuildQuery() {
  TGridTools::BuildQuery();
  QString cond;
  GetWhere(cond);
  // Adds the current chart, so cond holds a condition even with an empty filter and the statement
  // below can put it straight after AND.
  AppendAndCond(cond, PlanIdCondSql(QStringLiteral("Card.Plan_Id")));
  QString order;
  GetOrderByClause(order);
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // Building the query also refills the table, so a new filter starts from an empty one. It takes
  // non-zero charges tied to no document, null and 0 counting alike. Sums of 100 and 50 under code
  // 7 make two rows here and one row with 150 in the grouped select.
  q.SQL().Assign({QStringLiteral("TRUNCATE TABLE tmp_TmpShzLst;"), QStringLiteral("INSERT INTO tmp_TmpShzLst (Shz,BudCode,ResSum,LossKey)"),
                  QStringLiteral("SELECT Los.LosCode,Card.BudCode,Los.LastSum, Los.i_key"), QStringLiteral("FROM MFLoss Los"),
                  QStringLiteral("LEFT OUTER JOIN MfShzHdr hdr ON Los.ShzDocCode=hdr.i_Key"),
                  QStringLiteral("LEFT OUTER JOIN MFCard Card ON Los.OfcCode=Card.OfcKey"),
                  QStringLiteral("WHERE COALESCE(Los.ShzDocCode,0)=0 AND COALESCE(Los.LastSum,0)<>0 AND ") + cond});
  TryRunQuery(&q, false);
  qSelect->SQL().Assign({QStringLiteral("SELECT Shz, COALESCE(SUM(ResSum),0) ResSum"), QStringLiteral("FROM tmp_TmpShzLst"),
                         QStringLiteral("GROUP BY Shz"), order});
}

void TGridTempLst::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("ШПЗ;shz;10") << QStringLiteral("Сумма;ResSum;10");
}

bool TGridTempLst::ExecuteAction(int Action) {
  if (Action != actSelect) return TGridTools::ExecuteAction(Action);
  if (!TGridTools::ExecuteAction(Action)) return false;
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return true;
  QList<int> codes;
  bool nullCode = false;
  TAmbDBGrid* grid = DataGrid();
  const TBookmark here = ds->GetBookmark();
  // Marked rows win over the current one. The group without a cost code is kept as a flag, because
  // a list of ints can't hold null and 0 would pass for a code.
  if (grid && grid->SelectedRows().Count() > 0) {
    for (int i = 0; i < grid->SelectedRows().Count(); ++i) {
      ds->GotoBookmark(grid->SelectedRows().Items(i));
      const TField* f = ds->FieldByName(QStringLiteral("Shz"));
      if (f->IsNull()) nullCode = true;
      else codes << f->AsInteger();
    }
    ds->GotoBookmark(here);
  } else {
    const TField* f = ds->FieldByName(QStringLiteral("Shz"));
    if (f->IsNull()) nullCode = true;
    else codes << f->AsInteger();
  }
  // LinesMade is assigned only if the fill returns, so an error leaves it untouched. EAbort passes
  // on unshown, hence its clause stands ahead of the general one.
  try {
    LinesMade = FillShzDocument(qSelect, DocKey, codes, nullCode);
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    // The fill's errors are shown; the window closes with nothing taken.
    ShowMessage(QString::fromUtf8(e.what()));
  }
  return true;
}

// ==== TGridShowLoss ====

TGridShowLoss::TGridShowLoss(int ADocKey, int ACostCode, QWidget* Parent) : TGridLoss(Parent), DocKey(ADocKey), CostCode(ACostCode) {
  setObjectName(QStringLiteral("GridShowLoss"));
  setWindowFlag(Qt::Window);
  if (FltNoZero) FltNoZero->SetIsOn(false);
  const TActionSet actions = MakeActionSet({actView, actSort});
  SetActions(actions);
  SetRights(actions);
  CollectActions();
  if (Grid) Grid->SetMultiSelected(false);
}

void TGridShowLoss::GetWhere(QString& Text) {
  // The inherited condition stays and is narrowed to one line: document 12 and cost code 7 add
  // Los.ShzDocCode=12 AND Los.LosCode=7. The alias Los has to match the one in the TGridLoss
  // query.
  TGridLoss::GetWhere(Text);
  AppendAndCond(Text, QStringLiteral("Los.ShzDocCode=") + SqlIntLiteral(DocKey) + QStringLiteral(" AND Los.LosCode=") + SqlIntLiteral(CostCode));
}

// ==== TGridParProvShz ====

TGridParProvShz::TGridParProvShz(QWidget* Parent) : TGridParProv(Parent) { setObjectName(QStringLiteral("GridParProvShz")); }

void TGridParProvShz::ShowAgain() {
  // Set before the base call, so that the flag is already up while the base class shows the list.
  ReopenPending = true;
  TGridParProv::ShowAgain();
}

int TGridParProvShz::GetBudCode() { return CurrentBudCode(); }

void TGridParProvShz::GetWhere(QString& Text) {
  // Calls TGridTools directly and so passes over TGridParProv's own version. Entries are picked by
  // the header's table id and key rather than line by line; lower() is applied to the column
  // alone, so kShzHdrTable has to be lower case.
  TGridTools::GetWhere(Text);
  const QString own = QStringLiteral("lower(Prv.HTable_Id)=") + SqlStrLiteral(kShzHdrTable) + QStringLiteral(" AND Prv.HDoc_ID=") + SqlIntLiteral(HDocId);
  Text = Text.trimmed().isEmpty() ? own : QLatin1Char('(') + Text + QStringLiteral(") AND ") + own;
}

// ==== the main window's items ====

void InstallShzWindows() {
  // Through these hooks the lists can be opened without the caller naming the grid classes; the
  // lambdas capture nothing and take the main window as an argument.
  AssetsMainHooks::OpenShzHdr = [](TFormMain* Main) { Main->OpenList<TGridShzHdr>(); };
  AssetsMainHooks::OpenProvDoc = [](TFormMain* Main) { Main->OpenList<TGridProvDoc>(); };
}
