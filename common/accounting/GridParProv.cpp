/*
 * Shows, adds, totals and updates the BUHPROV entries of one document, known by TableId and
 * DocId() plus the header pair HTableId and HDocId. Opening the list copies the matching rows to a
 * temporary table, sums them, runs the list query over the copy and drops it; the sum, count and
 * grouping services follow the same create, fill, read, drop order. CheckAction prepares DataRec
 * from the document, and RunEditForm posts a template or shows the entry form. The Update methods
 * write document changes straight to BUHPROV, then reopen the list on the entry that was current.
 */
#include "GridParProv.h"

#include "AmbPageControl.h"
#include "ChildFormAvto.h"
#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbQuery.h"
#include "BuhGetText.h"
#include "BuhPosting.h"
#include "BuhRecords.h"
#include "BuhRefs.h"
#include "BuhRights.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "DMBmp.h"
#include "DataSet.h"
#include "DateTexts.h"
#include "DisplayFormats.h"
#include "FormProv.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "QueryWindow.h"
#include "SqlUtils.h"

#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>
#include <memory>

// Lets the user pick existing entries and puts their KeyProv values in Keys; a false result means
// nothing was chosen. While no function is assigned, SelectTemplate returns false before asking
// for a template.
std::function<bool(TGridParProv* List, int BudCode, std::vector<int>& Keys)> SelectEntriesHook;

namespace {

// One name serves every user of the copy, so two uses must not overlap. A temporary table belongs
// to its database session, so the queries that fill and read it have to share one connection.
const QString kTemp = QStringLiteral("tmp_ProvByDoc");

QString Q(const QString& S) { return SqlStrLiteral(S); }
QString N(int V) { return SqlIntLiteral(V); }

std::unique_ptr<TAmbQuery> BuhQuery() { return std::unique_ptr<TAmbQuery>(NewBuhQuery()); }

// The closing date of the entries the document's changes may still move.
TDateTime OpenFrom(int Budget) {
  // Without a current section a temporary TBuhSection supplies the date, so callers get a closing
  // date either way.
  if (TBuhSection* s = BuhSection()) return s->FirstOpenDate(Budget);
  TBuhSection plain;
  return plain.FirstOpenDate(Budget);
}

// A missing dataset, a missing field and a null value all read as 0. CheckEntries and
// EntryCellColor rely on this to see an unmatched account as code 0.
int IntOf(TDataSet* Ds, const char* Field) {
  TField* f = Ds ? Ds->FindField(QLatin1String(Field)) : nullptr;
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

}  // namespace

TGridParProv::TGridParProv(QWidget* Parent) : TGridTools(Parent) {
  setWindowTitle(QStringLiteral("Проводки"));
  qSelect->SetDatabaseName(BuhDatabaseName());
  KeyFields = QStringLiteral("KeyProv");
  TableName = QStringLiteral("BUHPROV");
  DefaultOrder = QStringLiteral("Prv.KeyProv");
  SetAutoSave(true);
  BtnAddOper = AddButton("BtnAddOper", QStringLiteral("По шаблону"), QStringLiteral("По шаблону"), 1000 + actByTemplate);
  if (DMBmp) BtnAddOper->setIcon(DMBmp->ImageList.Icon(DMBmp->GetImageIndex(52)));
  ButtonBar->removeAction(BtnAddOper);
  ButtonBar->insertAction(BtnCopy, BtnAddOper);
  LAllSumProv = new QLabel(this);
  LAllSumProv->setObjectName(QStringLiteral("LAllSumProv"));
  LAllSumProv->setContentsMargins(4, 2, 4, 2);
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertWidget(box->indexOf(PanelGrid), LAllSumProv);
  nUtil = AddMenu("nUtil", QStringLiteral("Утилиты"), 0);
  nShowGroup = AddMenuItem(nUtil, "nShowGroup", QStringLiteral("Показать сгруппированные"), 0);
  connect(nShowGroup, &QAction::triggered, this, [this] { RunCommand([this] { ShowGrouped(); }); });
  Grid->OnDrawColumnCell = [this](TAmbDBGrid* G, QPainter* P, const QRect& R, TColumn* Column, TGridDrawState State) {
    if (State & (gdSelected | gdFocused)) return;
    const QString field = Column && Column->Field() ? Column->Field()->FieldName() : QString();
    if (field.compare(QLatin1String("Deb"), Qt::CaseInsensitive) != 0 && field.compare(QLatin1String("Cre"), Qt::CaseInsensitive) != 0)
      return;
    const QColor c = EntryCellColor(field);
    if (!c.isValid()) return;
    P->fillRect(R, c);
    G->DrawCellText(P, R, Column->Field()->DisplayText(), false, false, taLeftJustify, G->TopMargin, G->LeftMargin);
  };
  Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
    if (Column && Column->Field() && Column->Field()->FieldName().compare(QLatin1String("Reg"), Qt::CaseInsensitive) == 0)
      Alignment = taLeftJustify;
  };
  CollectActions();
  resize(760, 300);
}

TGridParProv::~TGridParProv() = default;

// ---- the document ----

TFldRec* TGridParProv::DocField(const QString& Name) {
  // Null means there is no master record, no field name was set, or the record lacks the field;
  // each getter below then takes its own fallback.
  return MasterRecord && !Name.isEmpty() ? MasterRecord->FindField(Name) : nullptr;
}

// 0 stands for a document that has no key yet.
int TGridParProv::DocId() {
  Variant k;
  GetMasterKey(k);
  return k.IsNull() ? 0 : k.ToInt();
}

QString TGridParProv::DocNumber() {
  // DefaultNumDoc is used only when the field is absent; an empty number in the document stays
  // empty.
  const TFldRec* f = DocField(NumField);
  return f ? f->GetAsString().trimmed() : DefaultNumDoc;
}

TDateTime TGridParProv::DocDate() {
  const TFldRec* f = DocField(DateField);
  return f ? f->GetAsDateTime() : DefaultDate;
}

TDateTime TGridParProv::DocEntryDate() {
  if (const TFldRec* f = DocField(EntryDateField)) return f->GetAsDateTime();
  return DocDate();
}

Currency TGridParProv::DocSum() {
  const TFldRec* f = DocField(SumField);
  return f ? f->GetAsCurrency() : Currency();
}

// The condition covers the header pair as well as the document pair, unlike GetWhere, which
// selects by TableId and DocId() alone.
QString TGridParProv::DocCondition() { return DocEntriesCond(HTableId, HDocId, TableId, DocId()); }

void TGridParProv::SetDocTable(int Id) {
  // The early return also ends the mutual calls with SetHDocId: there HDocId is already set, and
  // here an equal key changes nothing.
  if (Id == DocId()) return;
  SetMasterKey(Variant(Id));
  // The first key given also becomes the header key; a header key set earlier is kept.
  if (HDocId == 0) HDocId = Id;
}

void TGridParProv::SetHTableId(const QString& Name) {
  if (Name.compare(HTableId, Qt::CaseInsensitive) == 0) return;
  HTableId = Name;
  // Whichever of the two table names is set first fills the other. After SetHTableId("A") both are
  // "A", and a later SetTableId("B") changes only TableId.
  if (TableId.isEmpty()) TableId = Name;
}

void TGridParProv::SetTableId(const QString& Name) {
  if (Name.compare(TableId, Qt::CaseInsensitive) == 0) return;
  TableId = Name;
  if (HTableId.isEmpty()) HTableId = Name;
}

void TGridParProv::SetHDocId(int Id) {
  HDocId = Id;
  if (DocId() == 0) SetDocTable(Id);
}

int TGridParProv::GetRegCode() {
  const TFldRec* f = DocField(QStringLiteral("Reg"));
  // A zero centre in the document counts as not filled in, so the user's own centre is taken, just
  // as when the field is absent.
  if (f && f->GetAsInteger() != 0) return f->GetAsInteger();
  return OwnCouNo();
}

int TGridParProv::GetSrcFinCode() {
  const TFldRec* f = DocField(SrcFinField);
  return f ? f->GetAsInteger() : 0;
}

int TGridParProv::GetBudCode() {
  const TFldRec* f = DocField(QStringLiteral("BudCode"));
  return f ? f->GetAsInteger() : 0;
}

QString TGridParProv::GetCreCbc() {
  const TFldRec* f = DocField(QStringLiteral("KrCbc"));
  // The current CBC replaces only an absent field. A document that has the field but left it blank
  // passes on the blank; GetDebCbc works the same way.
  return f ? f->GetAsString().trimmed() : BuhState().CurCBC;
}

QString TGridParProv::GetDebCbc() {
  const TFldRec* f = DocField(QStringLiteral("DbCbc"));
  return f ? f->GetAsString().trimmed() : BuhState().CurCBC;
}

// The debit default wins when both sides have one.
QString TGridParProv::GetSrcFinText() { return !DefaultDeb.isEmpty() ? DefaultDeb : DefaultCre; }

// ---- the temporary copy ----

void TGridParProv::CreateTempTable() {
  // The account columns take their width from AccPathSize(), so the copy can hold a path as long
  // as the setting allows.
  const QString acc = QStringLiteral("VARCHAR(") + QString::number(AccPathSize()) + QLatin1Char(')');
  auto q = BuhQuery();
  // The leading DROP clears a copy left in the session by an earlier use, which would otherwise
  // make CREATE fail.
  RunQueryLines(q.get(), false,
                {QStringLiteral("DROP TABLE IF EXISTS ") + kTemp + QLatin1Char(';'),
                 QStringLiteral("CREATE TEMP TABLE ") + kTemp + QStringLiteral(" (KeyProv INT NULL, Plan_Id VARCHAR(8) NULL, NumDoc VARCHAR(10) NULL,") +
                     QStringLiteral(" DateDoc TIMESTAMP(0) NULL, DateReg TIMESTAMP(0) NULL, Deb ") + acc + QStringLiteral(" COLLATE \"C\" NULL, Cre ") + acc +
                     QStringLiteral(" COLLATE \"C\" NULL, DebCBC VARCHAR(25) NULL, DebCOSGU VARCHAR(3) NULL, CreCBC VARCHAR(25) NULL,") +
                     QStringLiteral(" CreCOSGU VARCHAR(3) NULL, Reg SMALLINT NULL, SumPrv NUMERIC(19,4) NULL, Comm VARCHAR(255) NULL,") +
                     QStringLiteral(" Sign VARCHAR(1) NULL, Value NUMERIC(19,4) NULL, ZhoCode INT NULL);")});
}

// The list's own filters and the document condition from GetWhere are applied here, while copying.
// What later reads the copy therefore needs no WHERE of its own for them.
void TGridParProv::FillTempTable() {
  const QString cols = QStringLiteral("KeyProv,Plan_Id,NumDoc,DateDoc,DateReg,Deb,Cre,DebCBC,DebCOSGU,CreCBC,CreCOSGU,Reg,SumPrv,Comm,Sign,Value,ZhoCode");
  QString where;
  GetWhereClause(where);
  auto q = BuhQuery();
  RunQueryLines(q.get(), false,
                {QStringLiteral("INSERT INTO ") + kTemp + QLatin1Char('(') + cols + QLatin1Char(')'),
                 QStringLiteral("SELECT Prv.") + QString(cols).replace(QLatin1Char(','), QStringLiteral(",Prv.")), QStringLiteral("FROM BUHPROV Prv"),
                 GetExtraWhere(), where});
}

void TGridParProv::DropTempTable() {
  // Errors are swallowed because this also runs inside catch blocks, where the first error is the
  // one to pass on.
  try {
    auto q = BuhQuery();
    RunQueryLines(q.get(), false, {QStringLiteral("DROP TABLE IF EXISTS ") + kTemp});
  } catch (...) {
  }
}

// An empty result means no restriction by account. With only DefaultDeb set the accounts are
// matched against Deb; with both defaults set an entry must match on both sides, since the parts
// are joined by AND.
QString TGridParProv::SumAccountsCond() {
  if (!ShowAccountSums || SumAccounts.trimmed().isEmpty()) return {};
  QStringList conds;
  if (!DefaultDeb.isEmpty())
    conds << SqlMatchListCond(QString(), QStringLiteral("Deb"), SumAccounts, QStringLiteral(","), AccLikePrefix(), AccLikeSuffix(), false, true, 0);
  if (!DefaultCre.isEmpty())
    conds << SqlMatchListCond(QString(), QStringLiteral("Cre"), SumAccounts, QStringLiteral(","), AccLikePrefix(), AccLikeSuffix(), false, true, 0);
  return conds.join(QStringLiteral(" AND "));
}

// Reads the temporary copy, so it must be called between FillTempTable and DropTempTable. Without
// an account condition it totals all the copied entries.
Currency TGridParProv::AccountSum() {
  auto q = BuhQuery();
  const QString cond = SumAccountsCond();
  RunQueryLines(q.get(), true, {QStringLiteral("SELECT SUM(SumPrv)"), QStringLiteral("FROM ") + kTemp,
                                cond.isEmpty() ? QString() : QStringLiteral("WHERE ") + cond});
  // SUM over no rows gives NULL, which is turned into a zero sum.
  const Currency sum = q->Fields(0)->IsNull() ? Currency() : q->Fields(0)->AsCurrency();
  q->Close();
  return sum;
}

// Must run while the copy exists. It stores the overall total in EntriesTotal and writes the count
// and sums above the grid.
void TGridParProv::ShowEntriesSum() {
  auto q = BuhQuery();
  RunQueryLines(q.get(), true, {QStringLiteral("SELECT SUM(SumPrv),COUNT(*)"), QStringLiteral("FROM ") + kTemp});
  EntriesTotal = q->Fields(0)->IsNull() ? Currency() : q->Fields(0)->AsCurrency();
  const int count = q->Fields(1)->AsInteger();
  q->Close();
  QString text = QStringLiteral(" Кол-во проводок : ") + QString::number(count) + QStringLiteral(" на сумму : ") +
                 EntriesSumText(EntriesTotal);
  // The account part is added only if at least one default side is set, because that side decides
  // which column SumAccountsCond tests and which caption fits.
  if (!SumAccounts.isEmpty() && ShowAccountSums && (!DefaultDeb.isEmpty() || !DefaultCre.isEmpty())) {
    if (!DefaultDeb.isEmpty() && !DefaultCre.isEmpty()) text += QStringLiteral(" ; Сумма по дебету и кредиту");
    else if (!DefaultDeb.isEmpty()) text += QStringLiteral(" ; Сумма по дебету");
    else text += QStringLiteral(" ; Сумма по кредиту");
    text += QStringLiteral(" счета ") + SumAccounts + QStringLiteral(" : ") +
            EntriesSumText(AccountSum());
  }
  LAllSumProv->setText(text);
}

// ---- the list ----

TFldsRec* TGridParProv::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TProvRec(BuhDatabaseName());
}

// The fields named here have to be selected in BuildQuery; ZhoShifr is not stored in the entry but
// comes from its join.
void TGridParProv::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("Дата пров.;DateReg;10") << QStringLiteral("Дебет;Deb;12") << QStringLiteral("Кредит;Cre;12")
       << QStringLiteral("Сумма;SumPrv;17") << QStringLiteral("Операция;Comm;40") << QStringLiteral("Зн.;Sign;3")
       << QStringLiteral("Коэфф.;Value;6") << ZhoNumCaption() + QStringLiteral(";ZhoShifr;8") << QStringLiteral("Добавил ЦОУ;Prv.Reg;12");
}

void TGridParProv::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  const QString own = QStringLiteral("Prv.Table_Id=") + Q(TableId.toLower()) + QStringLiteral(" AND Prv.Doc_ID=") + N(DocId());
  // The inherited filter is put in brackets so that an OR inside it cannot let in entries of other
  // documents.
  Text = Text.trimmed().isEmpty() ? own : QLatin1Char('(') + Text + QStringLiteral(") AND ") + own;
}

// Replaces the text the base class built with a query over the temporary copy, so SetQueryActive
// has to create and fill that copy before opening.
void TGridParProv::BuildQuery() {
  TGridTools::BuildQuery();
  QString order;
  GetOrderByClause(order);
  TZhoRefClass* zho = BuhZhoRef();
  // The copy keeps the alias Prv because DefaultOrder refers to Prv.KeyProv. Left joins keep
  // entries whose account is not in the chart; their DebCode or CreCode is then null, which
  // CheckEntries reports as code 3.
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Prv.KeyProv,Prv.NumDoc,Prv.DateDoc,Prv.DateReg,"),
                         QStringLiteral("Prv.Deb,Deb.Code DebCode,Deb.TypeSub DebTypeSub,"), QStringLiteral("Prv.Cre,Cre.Code CreCode,Cre.TypeSub CreTypeSub,"),
                         QStringLiteral("Prv.DebCBC,Prv.DebCOSGU,Deb.SrcFin DebSrcFin,"), QStringLiteral("Prv.CreCBC,Prv.CreCOSGU,Cre.SrcFin CreSrcFin,"),
                         QStringLiteral("Prv.Reg,"), QStringLiteral("Prv.SumPrv,Prv.Comm,Prv.Sign,Prv.Value,"), QStringLiteral("Prv.ZhoCode,Z.Shifr ZhoShifr"),
                         QStringLiteral("FROM ") + kTemp + QStringLiteral(" Prv"),
                         SqlLeftJoin(QStringLiteral("buhplan Deb"), QStringLiteral("Deb.Path=Prv.Deb AND Prv.Plan_Id=Deb.Plan_Id")),
                         SqlLeftJoin(QStringLiteral("buhplan Cre"), QStringLiteral("Cre.Path=Prv.Cre AND Prv.Plan_Id=Cre.Plan_Id")),
                         zho ? zho->GetJoin(QStringLiteral("Z"), QStringLiteral("Prv.ZhoCode"))
                             : SqlLeftJoin(QStringLiteral("BUHZHO Z"), QStringLiteral("Z.Id=Prv.ZhoCode")),
                         order});
}

void TGridParProv::SetQueryActive(bool Active) {
  if (!Active) {
    TGridTools::SetQueryActive(false);
    return;
  }
  // The copy lives only while the list reads it: the query keeps its rows.
  try {
    // The order matters: the copy must be filled before the totals are read from it and before the
    // list query opens on it.
    CreateTempTable();
    FillTempTable();
    ShowEntriesSum();
    TGridTools::SetQueryActive(true);
  } catch (...) {
    // A failure at any step still removes the copy, and the error goes on to the caller.
    DropTempTable();
    throw;
  }
  DropTempTable();
}

void TGridParProv::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  FDebText = TAccGetText::ForSide(DataSet, "Deb");
  FCreText = TAccGetText::ForSide(DataSet, "Cre");
  for (const char* name : {"Reg", "DebReg", "CreReg"})
    if (TField* f = DataSet->FindField(QLatin1String(name))) {
      // Fields the query does not select are skipped by the FindField test, so the name list may
      // be wider than the query.
      ShowCouNumberText(f);
    }
  if (TField* f = DataSet->FindField(QStringLiteral("Value"))) f->SetDisplayFormat(QStringLiteral("#,##0.###;; "));
}

// ---- rights and actions ----

void TGridParProv::SetRights(const TActionSet& Set) {
  TActionSet s = Set;
  // Adding by template goes with adding: a set that has actAdd gains actByTemplate here and in
  // SetActions, so callers need not list it.
  if (s.test(actAdd)) s.set(actByTemplate);
  TGridTools::SetRights(s);
}

void TGridParProv::SetActions(const TActionSet& Set) {
  TActionSet s = Set;
  if (s.test(actAdd)) s.set(actByTemplate);
  TGridTools::SetActions(s);
}

void TGridParProv::GetRecordActions(TActionSet& Set) {
  TGridTools::GetRecordActions(Set);
  Set.set(actByTemplate);
}

void TGridParProv::FormShow() {
  TActionSet rights = RecordActionSet();
  // The user's entry rights replace the full action set when a rights object exists. They are set
  // before the base class shows the form.
  if (TBuhRights* r = BuhRights()) rights = r->EntryRights;
  SetRights(rights);
  TGridTools::FormShow();
}

bool TGridParProv::ExecuteAction(int Action) {
  if (Action != actByTemplate) return TGridTools::ExecuteAction(Action);
  // The template command is checked against its own button and then takes the common record path,
  // which leads to CheckAction and RunEditForm.
  BeforeCommand();
  if (!IsCommandAvailable(BtnAddOper)) return false;
  return ExecuteRecordAction(actByTemplate);
}

void TGridParProv::GetCommandEnabled(QObject* Control, bool& Enabled) {
  TGridTools::GetCommandEnabled(Control, Enabled);
  // The rules below can only narrow what the base class allowed for a record action; a control it
  // disabled stays disabled.
  if (!Enabled) return;
  const int action = TagAction(ControlTag(Control));
  TDataSet* ds = GetDataSet();
  const bool row = IsDataSetActive() && HasRecords() && IntOf(ds, "KeyProv") != 0;
  // New entries need a budget code from the document. Copying and viewing need a real row, and
  // changing or deleting also needs the centre in the row's Reg to be allowed to this user.
  if (action == actAdd || action == actByTemplate) Enabled = GetBudCode() != 0;
  else if (action == actCopy || action == actView) Enabled = row;
  else if (action == actChange || action == actDelete) Enabled = row && CouAllowed(IntOf(ds, "Reg"));
  else if (Control == nShowGroup) Enabled = IsDataSetActive() && HasRecords();
}

void TGridParProv::CheckAction(int& Action, const Variant& Key) {
  // A template adds entries, so it is refused when plain adding is unavailable, unless the command
  // was forced.
  if (Action == actByTemplate && !IsCommandAvailable(FindActionControl(actAdd)) && !ForcedCommand) {
    Action = actNone;
    return;
  }
  // The document is validated and saved before its key is read below, so a new entry is linked to
  // a saved document.
  if ((Action == actAdd || Action == actChange || Action == actCopy) && (!ValidateMaster() || !SaveMaster())) {
    Action = actNone;
    return;
  }
  // A template does not go through the base check: the record is only emptied, since the entries
  // will be composed by PostTemplate.
  if (Action == actByTemplate) {
    if (DataRec) DataRec->ClearValues();
  } else {
    TGridTools::CheckAction(Action, Key);
  }
  if (Action == actNone || !DataRec) return;
  // Fields the record does not have are passed over silently.
  auto set = [this](const char* Name, const Variant& V) {
    if (TFldRec* f = DataRec->FindField(QLatin1String(Name))) f->SetValue(V);
  };
  // New entries are marked with the user's own centre, except for BUHUNIDOC documents that have a
  // Reg field; those pass on their own value, even when it is 0.
  if (Action == actAdd || Action == actCopy || Action == actByTemplate) {
    const TFldRec* reg = DocField(QStringLiteral("Reg"));
    set("Reg", Variant(TableId.compare(QLatin1String("BUHUNIDOC"), Qt::CaseInsensitive) == 0 && reg ? reg->GetAsInteger() : OwnCouNo()));
  }
  if (Action == actAdd) {
    set("NumDoc", Variant(DocNumber()));
    DataRec->FieldByName(QStringLiteral("DateDoc"))->SetAsDateTime(DocDate());
    // The entry date starts equal to the document date. UpdateEntriesFromDoc later recognises by
    // this equality the entries that should move along with the document.
    DataRec->FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(DocDate());
    set("HTable_Id", Variant(HTableId));
    set("HDoc_Id", Variant(HDocId));
    set("Table_Id", Variant(TableId));
    set("Doc_Id", Variant(DocId()));
    set("BudCode", Variant(GetBudCode()));
    set("DebCBC", Variant(GetDebCbc()));
    set("CreCBC", Variant(GetCreCbc()));
    set("DebReg", Variant(GetRegCode()));
    set("CreReg", Variant(GetRegCode()));
    set("ZhoCode", Variant(BuhState().CurZhoCode));
    TDataSet* ds = GetDataSet();
    // The first entry is offered the whole document sum and the default accounts. Later ones get
    // no sum here, and take accounts and text from the current row if CopyFromCurrent is set,
    // otherwise the default accounts.
    if (!IsDataSetActive() || !HasRecords()) {
      DataRec->FieldByName(QStringLiteral("SumPrv"))->SetAsCurrency(DocSum());
      set("Deb", Variant(DefaultDeb));
      set("Cre", Variant(DefaultCre));
    } else if (CopyFromCurrent) {
      for (const char* name : {"Deb", "Cre", "Comm"}) set(name, Variant(ds->FieldByName(QLatin1String(name))->AsString().trimmed()));
    } else {
      set("Deb", Variant(DefaultDeb));
      set("Cre", Variant(DefaultCre));
    }
  }
  // ApplyTemplate runs last because it overwrites DateReg and SumPrv; a declined choice cancels
  // the action.
  if (Action == actByTemplate && !ApplyTemplate()) Action = actNone;
}

// Asks for a template with its date and sum and leaves the answers in DataRec, where RunEditForm
// picks them up. The code is remembered in LastTemplateCode, both as the next proposal and as the
// template to post.
bool TGridParProv::ApplyTemplate() {
  THboRefClass* ref = BuhHboRef();
  if (!ref) return false;
  TDateTime date = DocDate();
  // The document sum is proposed only while the list has no entries; after that the proposal is
  // zero.
  Currency sum = IsDataSetActive() && HasRecords() ? Currency() : DocSum();
  int code = BuhState().LastTemplateCode;
  if (!ref->SelectTemplate(code, true, date, true, sum, 0, GetBudCode())) return false;
  BuhState().LastTemplateCode = code;
  DataRec->FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(date);
  DataRec->FieldByName(QStringLiteral("SumPrv"))->SetAsCurrency(sum);
  // When operations are in use the result is false even after a choice, so CheckAction ends the
  // action and RunEditForm posts nothing.
  return !UsesOperations();
}

// Runs one action and returns in Key the entry to stand on; for a template that is the first entry
// posted. Deleting leaves Key as it was.
bool TGridParProv::RunEditForm(int Action, Variant& Key) {
  if (!CheckEditAction(Action, Key)) return false;
  TFldRec* keyField = DataRec->FindField(QStringLiteral("KeyProv"));
  bool result = false;
  if (Action == actByTemplate) {
    TFldRec* reg = DataRec->FieldByName(QStringLiteral("DateReg"));
    TFldRec* sumField = DataRec->FieldByName(QStringLiteral("SumPrv"));
    // DateReg and SumPrv only carried the template's answers, so they are read out before the
    // record is cleared of them.
    const TDateTime date = reg->GetAsDateTime();
    const Currency sum = sumField->GetAsCurrency();
    reg->Clear();
    sumField->SetAsCurrency(Currency());
    const int first = PostTemplate(BuhState().LastTemplateCode, true, sum, date);
    keyField->SetAsInteger(first);
    result = first != 0;
  } else if (Action == actDelete && MarkedCount() > 1) {
    auto q = BuhQuery();
    result = DeleteMarkedRows(q.get());
  } else {
    result = ShowEntryForm(Action, DataRec, false, AllCentres);
  }
  if (result && Action != actDelete) {
    Key = keyField->IsNull() ? Variant(0) : Variant(keyField->GetAsInteger());
    // Entries written without a document make the first entry's key the document's.
    if (TableId.isEmpty() && DocId() == 0) SetDocTable(keyField->GetAsInteger());
  }
  return result;
}

// ---- template posting ----

int TGridParProv::PostTemplate(int Template, bool Check, Currency Sum, TDateTime Date) {
  // Template entries are held to what the entry window asks of a typed one.
  TEntryDefaults defaults;
  defaults.ZhoCode = BuhState().CurZhoCode;
  defaults.DebCBC = GetDebCbc();
  defaults.CreCBC = GetCreCbc();
  return PostEntriesByTemplate(DocNumber(), HTableId, HDocId, DocDate(), Date, TableId, DocId(), Sum, QString(), QString(), 0, Template,
                               GetBudCode(), QString(), QString(), QString(), QString(), GetRegCode(), Check, QString(), &defaults);
}

// Uses up Templates: every row is posted with its SumDoc and HCode and then deleted, whatever the
// outcome.
void TGridParProv::AddEntriesByTemplate(TDataSet* Templates, TDateTime EntryDate) {
  if (!Templates || !Templates->Active() || Templates->RecordCount() == 0) {
    ShowMessage(QStringLiteral("Нет выделенных записей"));
    return;
  }
  if (DataRec) DataRec->FieldByName(QStringLiteral("DateReg"))->Clear();
  int last = 0;
  while (Templates->RecordCount() > 0) {
    Templates->First();
    const Currency sum = Templates->FieldByName(QStringLiteral("SumDoc"))->AsCurrency();
    const int code = Templates->FieldByName(QStringLiteral("HCode"))->AsInteger();
    BuhState().LastTemplateCode = code;
    // The template check is switched off here, while RunEditForm posts with it on.
    const int first = PostTemplate(code, false, sum, EntryDate);
    if (DataRec) DataRec->FieldByName(QStringLiteral("KeyProv"))->SetAsInteger(first);
    // The first key has to become the document's key before the next pass, so that the following
    // templates are posted to the same document.
    if (first != 0 && TableId.isEmpty() && DocId() == 0) SetDocTable(first);
    // Only successful postings move the final position. If three templates return 10, 0 and 15,
    // the list reopens on 15; if all return 0, the user is told that nothing was added.
    if (first != 0) last = first;
    // The loop ends when the dataset is empty, so the row must go even when its posting gave 0.
    Templates->Delete();
  }
  if (last == 0) {
    ShowMessage(QStringLiteral("Проводки не добавились"));
    return;
  }
  ReopenOnKey(Variant(last));
  ShowMessage(QStringLiteral("Проводки добавились"));
  DoDataChanged();
}

// Posts one template once for every entry chosen through the hook, using that entry's number,
// dates, sum and accounts. True means a template and entries were chosen, not that each was
// posted.
bool TGridParProv::SelectTemplate() {
  THboRefClass* ref = BuhHboRef();
  if (!ref || !SelectEntriesHook) return false;
  TDateTime date;
  Currency sum;
  int code = BuhState().LastTemplateCode;
  // The date and sum are not asked for, because each chosen entry supplies its own.
  if (!ref->SelectTemplate(code, false, date, false, sum, 0, GetBudCode())) return false;
  BuhState().LastTemplateCode = code;
  std::vector<int> keys;
  if (!SelectEntriesHook(this, GetBudCode(), keys)) return false;
  TProvRec entry(BuhDatabaseName());
  for (int key : keys) {
    // The first entry that cannot be read or posted ends the run; what was posted before it stays.
    if (!entry.ReadByKey(Variant(key))) break;
    auto text = [&](const char* F) { return entry.FieldByName(QLatin1String(F))->GetAsString().trimmed(); };
    const int first = PostEntriesByTemplate(text("NumDoc"), HTableId, HDocId, entry.FieldByName(QStringLiteral("DateDoc"))->GetAsDateTime(),
                                            entry.FieldByName(QStringLiteral("DateReg"))->GetAsDateTime(), TableId, DocId(),
                                            entry.FieldByName(QStringLiteral("SumPrv"))->GetAsCurrency(), text("Deb"), text("Cre"),
                                            entry.FieldByName(QStringLiteral("ZhoCode"))->GetAsInteger(), code, GetBudCode(), QString(),
                                            QString(), QString(), QString(), GetRegCode(), true);
    if (first == 0) break;
    ReopenOnKey(Variant(first));
  }
  return true;
}

// ---- services for the document window ----

void TGridParProv::ReopenOnKey(const Variant& Key) {
  // The key is set before reopening so that the list comes back on that entry. A list that is
  // neither open nor visible is not opened.
  LocateKey(Key);
  if (IsDataSetActive() || isVisible()) Reopen();
}

// Brings the header link, date and number of the document's entries in line with the document, and
// their sums too when RecalcSums is set.
void TGridParProv::UpdateEntriesFromDoc(bool RecalcSums) {
  const Currency sum = DocSum();
  const TDateTime date = DocDate();
  const QString num = DocNumber();
  const TDateTime open = OpenFrom(GetBudCode());
  QStringList lines{QStringLiteral("UPDATE BUHPROV SET"),
                    QStringLiteral("HTable_ID=") + Q((HTableId.isEmpty() ? TableId : HTableId).toLower()) + QLatin1Char(','),
                    QStringLiteral("HDoc_ID=") + N(HDocId != 0 ? HDocId : DocId()) + QLatin1Char(','),
                    QStringLiteral("DateDoc=") + SqlDateLiteral(date) + QLatin1Char(','), QStringLiteral("NumDoc=") + Q(num)};
  // An entry that followed the old document date, outside the closed period, follows the new one.
  if (date >= open)
    lines << QStringLiteral(",DateReg=CASE WHEN DateReg=DateDoc AND DateReg>=") + SqlDateLiteral(open) + QStringLiteral(" THEN ") +
                 SqlDateLiteral(date) + QStringLiteral(" ELSE DateReg END");
  if (RecalcSums) lines << QStringLiteral(",SumPrv=buhRecalcEntrySum(Sign,Value,") + SqlCurrLiteral(sum) + QStringLiteral(",SumPrv)");
  lines << QStringLiteral("WHERE ") + DocCondition();
  // The current key is taken before the update, while the list still stands on its row; 0 is used
  // for an empty or closed list.
  const Variant key = IsDataSetActive() && HasRecords() ? CurrentKey() : Variant(0);
  auto q = BuhQuery();
  RunQueryLines(q.get(), false, lines);
  DoDataChanged();
  ReopenOnKey(key);
}

// Totals the entries without opening the list. The same account restriction applies as in the
// caption above the grid.
Currency TGridParProv::EntriesSum() {
  Currency sum;
  try {
    CreateTempTable();
    FillTempTable();
    sum = AccountSum();
  } catch (...) {
    DropTempTable();
    throw;
  }
  DropTempTable();
  return sum;
}

// Counts through the copy, so entries hidden by the list's filters do not count.
bool TGridParProv::HasEntries() {
  int count = 0;
  try {
    CreateTempTable();
    FillTempTable();
    auto q = BuhQuery();
    RunQueryLines(q.get(), true, {QStringLiteral("SELECT COUNT(*)"), QStringLiteral("FROM ") + kTemp});
    count = q->Fields(0)->AsInteger();
    q->Close();
  } catch (...) {
    DropTempTable();
    throw;
  }
  DropTempTable();
  return count > 0;
}

void TGridParProv::DeleteEntries() {
  // Deletes by document alone, so entries hidden by a filter go too. The list is not reopened
  // here.
  auto q = BuhQuery();
  RunQueryLines(q.get(), false, {QStringLiteral("DELETE FROM BUHPROV"), QStringLiteral("WHERE Table_Id=") + Q(TableId.toLower()),
                                 QStringLiteral("AND Doc_ID=") + N(DocId())});
}

bool TGridParProv::UpdateNumDoc() {
  const Variant key = IsDataSetActive() && HasRecords() ? CurrentKey() : Variant(0);
  auto q = BuhQuery();
  // The update sits in a WITH clause whose RETURNING yields one row per updated entry, so a single
  // statement both writes and counts. Three matching entries give 3 and a true result, even if
  // they already had this number.
  RunQueryLines(q.get(), true, {QStringLiteral("WITH u AS (UPDATE BUHPROV SET"), QStringLiteral("NumDoc=") + Q(DocNumber()),
                                QStringLiteral("WHERE ") + DocCondition() + QStringLiteral(" RETURNING 1)"), QStringLiteral("SELECT COUNT(*) FROM u")});
  const bool changed = q->Fields(0)->AsInteger() > 0;
  q->Close();
  ReopenOnKey(key);
  return changed;
}

// Changes only the document date in the entries; their entry dates are left to UpdateEntryDates.
void TGridParProv::UpdateDateDoc() {
  const Variant key = IsDataSetActive() && HasRecords() ? CurrentKey() : Variant(0);
  auto q = BuhQuery();
  RunQueryLines(q.get(), false, {QStringLiteral("UPDATE BUHPROV SET"), QStringLiteral("DateDoc=") + SqlDateLiteral(DocDate()),
                                 QStringLiteral("WHERE ") + DocCondition()});
  DoDataChanged();
  ReopenOnKey(key);
}

void TGridParProv::UpdateEntryDates() {
  const TDateTime date = DocEntryDate();
  const TDateTime open = OpenFrom(GetBudCode());
  // Nothing may be moved into the closed period, and the WHERE below keeps entries already in it
  // from being moved out.
  if (date < open) return;
  const Variant key = IsDataSetActive() && HasRecords() ? CurrentKey() : Variant(0);
  auto q = BuhQuery();
  RunQueryLines(q.get(), false, {QStringLiteral("UPDATE BUHPROV SET"), QStringLiteral("DateReg=") + SqlDateLiteral(date),
                                 QStringLiteral("WHERE ") + DocCondition(), QStringLiteral("AND DateReg>=") + SqlDateLiteral(open)});
  DoDataChanged();
  ReopenOnKey(key);
}

// Returns 3 for an account missing from the chart, 2 for one with a non-zero TypeSub, 1 for a
// source of finance other than the document's, and 0 otherwise or for a closed list. OnDebit tells
// which side is at fault.
int TGridParProv::CheckEntries(bool& OnDebit) {
  TDataSet* ds = GetDataSet();
  OnDebit = false;
  if (!ds || !ds->Active()) return 0;
  const Variant start = CurrentKey();
  const int srcFin = GetSrcFinCode();
  int result = 0;
  Variant other;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    for (bool debit : {true, false}) {
      const char* code = debit ? "DebCode" : "CreCode";
      // Codes 3 and 2 return at once, leaving the list on the faulty entry; the debit side is
      // tested first.
      if (IntOf(ds, code) == 0) {
        OnDebit = debit;
        return 3;
      }
    }
    for (bool debit : {true, false}) {
      if (IntOf(ds, debit ? "DebTypeSub" : "CreTypeSub") != 0) {
        OnDebit = debit;
        return 2;
      }
    }
    // The first mismatch is only remembered, since a later entry may still give 2 or 3. With
    // document source 2, debit source 2 and credit source 4, the code is 1 and OnDebit is false;
    // if both sides differ, OnDebit is true.
    if (result == 0 && srcFin != 0 && (IntOf(ds, "DebSrcFin") != srcFin || IntOf(ds, "CreSrcFin") != srcFin)) {
      result = 1;
      OnDebit = IntOf(ds, "DebSrcFin") != srcFin;
      other = CurrentKey();
    }
  }
  // Code 1 leaves the list on the last entry of another source, else where it was.
  ds->Locate(QStringLiteral("KeyProv"), result == 1 ? other : start, 0);
  return result;
}

QColor TGridParProv::EntryCellColor(const QString& Side) {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || !HasRecords()) return {};
  // Side is a field name such as "Deb", whose first three letters give DebCode, DebTypeSub and
  // DebSrcFin.
  const QByteArray side = Side.left(3).toLatin1();
  // Red marks what CheckEntries reports as 3 or 2 and comes before green, its code 1. An invalid
  // colour leaves the cell to the usual drawing.
  if (IntOf(ds, (side + "Code").constData()) == 0 || IntOf(ds, (side + "TypeSub").constData()) != 0) return QColor(Qt::red);
  const int srcFin = GetSrcFinCode();
  if (srcFin != 0 && IntOf(ds, (side + "SrcFin").constData()) != srcFin) return QColor(Qt::green);
  return {};
}

void TGridParProv::ShowGrouped() {
  TAmbQuery q;
  q.SetDatabaseName(BuhDatabaseName());
  try {
    CreateTempTable();
    FillTempTable();
    RunQueryLines(&q, true, {QStringLiteral("SELECT"), QStringLiteral("Deb Дебет, Cre Кредит, Sum(SumPrv) Сумма"), QStringLiteral("FROM ") + kTemp,
                             QStringLiteral("GROUP BY Deb,Cre"), QStringLiteral("ORDER BY Deb,Cre")});
    // The copy is dropped before the window opens because the query keeps its rows. Should the
    // window fail, the second drop in the catch block does no harm, thanks to IF EXISTS.
    DropTempTable();
    // A computed sum has no money type of its own to be shown by.
    if (TField* sum = q.FindField(QStringLiteral("Сумма"))) sum->SetDisplayFormat(MoneyDisplayFormat());
    ShowQueryGrid(&q, QStringLiteral("Группировка проводок"));
  } catch (...) {
    DropTempTable();
    throw;
  }
}

TAmbPageControl* AddEntriesPageControl(TChildFormAvto* Form) {
  // The form is the parent, so Qt deletes the page control with it.
  auto* pages = new TAmbPageControl(Form);
  pages->setObjectName(QStringLiteral("PageControl1"));
  pages->AddPage(QStringLiteral("Проводки"), QStringLiteral("PGProv"));
  Form->AddControl(pages, 1);
  Form->SetPageControl(pages);
  // Index 0 is the entries page just added, so it has to stay the first page.
  Form->AutoOpenPages << 0;
  return pages;
}
