/*
 * Lists the accounting entries of one stock document under bold rows for the things that post.
 * PrepareQuery collects group rows and entries in a temporary table, BuildQuery selects them in
 * display order, and the table is dropped once the query is open. NN2 tells the rows apart: 5 is
 * an entry, lower values head a group. CanEdit is 1 for the document's own group and is passed on
 * to its entries; together with the rights it decides where entries can be added, changed, copied
 * or deleted.
 */
#include "GridPrvByStorDoc.h"

#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbQuery.h"
#include "BuhPosting.h"
#include "BuhRecords.h"
#include "BuhRefs.h"
#include "BuhRights.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "DataSet.h"
#include "DisplayFormats.h"
#include "FormProv.h"
#include "GridRowFont.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "QueryWindow.h"
#include "SessionSettings.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <memory>

namespace {

// A temporary table belongs to one database session, so the queries from NewBuhQuery and qSelect
// must work over the same connection.
const QString kTemp = QStringLiteral("tmp_TablProv");

// A missing dataset, a missing field and NULL all read as 0, which the callers take as a group row
// for NN2 and as not editable for CanEdit.
int IntOf(TDataSet* Ds, const char* Field) {
  TField* f = Ds ? Ds->FindField(QLatin1String(Field)) : nullptr;
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

// Swallows exceptions because PrepareQuery also calls it while handling an error, which a failed
// drop must not replace. A table left behind is removed by the DROP at the start of the next
// PrepareQuery.
void DropTemp() {
  try {
    std::unique_ptr<TAmbQuery> q(NewBuhQuery());
    RunQueryLines(q.get(), false, {QStringLiteral("DROP TABLE IF EXISTS ") + kTemp});
  } catch (...) {
  }
}

}  // namespace

TGridPrvByStorDoc::TGridPrvByStorDoc(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridPrvByStorDoc"));
  setWindowTitle(QStringLiteral("Проводки"));
  qSelect->SetDatabaseName(BuhDatabaseName());
  TableName = QStringLiteral("BUHPROV");
  // Group rows have a NULL keyprov, so that field alone could not tell one from another.
  KeyFields = QStringLiteral("NN,doc_id,keyprov");
  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy}));
  BtnGraph = AddButton("BtnGraph", QStringLiteral("График"), QStringLiteral("Добавить"), 0);
  connect(BtnGraph, &QAction::triggered, this, [this] { RunCommand([this] { RunActionAndLocate(actAdd); }); });
  BtnTemplate = AddButton("BtnTemplate", QStringLiteral("По шаблону"), QStringLiteral("Добавить по шаблону"), 0);
  connect(BtnTemplate, &QAction::triggered, this, [this] { RunCommand([this] { AddByTemplate(); }); });
  // Both add: they are shown and enabled as "Добавить" is.
  SetControlTag(BtnGraph, ControlTag(BtnAdd));
  SetControlTag(BtnTemplate, ControlTag(BtnAdd));
  BtnTotal = AddButton("BtnTotal", QStringLiteral("Итого"), QStringLiteral("Показать сгруппированные проводки"), 0);
  connect(BtnTotal, &QAction::triggered, this, [this] { RunCommand([this] { ShowEntryTotals(); }); });
  LStatus = new QLabel(this);
  LStatus->setObjectName(QStringLiteral("LStatus"));
  LStatus->setContentsMargins(4, 2, 4, 2);
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertWidget(0, LStatus);
  // Painting asks about arbitrary grid rows, so this needs GroupRowAt; IsGroupRow answers for the
  // current row only.
  amb::bill::DrawRowsInFont(Grid, [this](int Row) { return GroupRowAt(Row) ? amb::bill::TRowFont::Bold : amb::bill::TRowFont::Plain; });
  CollectActions();
  resize(760, 300);
}

TGridPrvByStorDoc::~TGridPrvByStorDoc() = default;

// Rounds while the sum is still a Currency: 2.6750 becomes 2.68, whereas the nearest double lies
// just below 2.675 and could be shown as 2.67.
QString TGridPrvByStorDoc::StatusText(int Count, Currency Sum) {
  return QStringLiteral(" Кол-во проводок : ") + QString::number(Count) + QStringLiteral(" на сумму : ") +
         FormatFloat(QStringLiteral("0.00"), Sum.Round(2, TRoundMode::HalfAway).ToDouble());
}

int TGridPrvByStorDoc::DocKey() const { return FieldIntOf(MasterRecord, "keydoc"); }
int TGridPrvByStorDoc::DocBudCode() const { return FieldIntOf(MasterRecord, "BudCode"); }

bool TGridPrvByStorDoc::GroupRowAt(int Row) {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active()) return false;
  // Grid rows and dataset rows are numbered separately; a negative result means that no record
  // stands behind the grid row, which is then drawn plain.
  const int row = Grid->GridModel()->DataSetRow(Row);
  if (row < 0) return false;
  // IntOf reads the active row, so the scope makes the asked row active while NN2 is read.
  TActiveRowScope scope(*ds, row);
  return IntOf(ds, "NN2") != 5;
}

bool TGridPrvByStorDoc::IsGroupRow() {
  TDataSet* ds = GetDataSet();
  return ds && ds->Active() && HasRecords() && IntOf(ds, "NN2") != 5;
}

TFldsRec* TGridPrvByStorDoc::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  // The record must derive from TTableRec, since RunActionAndLocate casts DataRec to that type
  // without a check.
  return new TProvRec(BuhDatabaseName());
}

void TGridPrvByStorDoc::GetColumns(QStringList& List) {
  List = QStringList{QStringLiteral("Дата пров.;DateReg;10"), QStringLiteral("Дебет;Deb;12"),     QStringLiteral("Кредит;Cre;12"),
                     QStringLiteral("Сумма;SumPrv;17"),       QStringLiteral("Операция;Comm;40"), QStringLiteral("Зн.;Sign;3"),
                     QStringLiteral("Коэфф.;Value;6")};
}

void TGridPrvByStorDoc::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  // The third section of the format is a space, so a zero coefficient shows as blank.
  if (TField* f = DataSet->FindField(QStringLiteral("Value"))) f->SetDisplayFormat(QStringLiteral("#,##0.###;; "));
}

// The first insert writes the group rows and the second joins BUHPROV to them, so their order
// matters. An entry copies NN, NN1, Bloc_Name and doc_id from its group and therefore sorts beside
// it. The join compares lower(Table_Id), so the table names given to the groups must stay in lower
// case.
void TGridPrvByStorDoc::PrepareQuery() {
  const QString key = SqlIntLiteral(DocKey());
  // The "C" collation makes the accounts in deb and cre sort by character code, whatever the
  // database locale.
  const QString acc = QStringLiteral("VARCHAR(") + QString::number(AccPathSize()) + QStringLiteral(") COLLATE \"C\"");
  // The document row appears even when its sum is 0, but the price difference only when it is not.
  // NULL prices count as 0: lines of 120 against 100 and NULL against 30 give 20 - 30 = -10. A tax
  // with LsnCode 7 and ForLsf 0 gets NN 2 and NN1 4, so it comes after all goods lines (NN1 2) and
  // before the fees (NN 3).
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  // The document's posting sum and price difference, read when the list opens.
  QStringList sql{
      QStringLiteral("DROP TABLE IF EXISTS ") + kTemp + QLatin1Char(';'),
      QStringLiteral("CREATE TEMP TABLE ") + kTemp +
          QStringLiteral(" (NN SMALLINT, NN1 SMALLINT, NN2 SMALLINT, Bloc_Name VARCHAR(140), Bloc_DateReg TIMESTAMP(0),"
                         " Bloc_Sum NUMERIC(19,4), keyprov INT, DateReg TIMESTAMP(0), deb ") +
          acc + QStringLiteral(", cre ") + acc +
          QStringLiteral(", DebCBC VARCHAR(25), CreCBC VARCHAR(25), DebCOSGU VARCHAR(3), CreCOSGU VARCHAR(3), SumPrv NUMERIC(19,4),"
                         " comm VARCHAR(140), sign VARCHAR(1), value REAL, doc_id INT, table_id VARCHAR(30), CanEdit SMALLINT);"),
      QStringLiteral("INSERT INTO ") + kTemp + QStringLiteral(" (NN,NN1,NN2,Bloc_Name,Bloc_DateReg,Bloc_Sum,DateReg,SumPrv,comm,doc_id,table_id,CanEdit)"),
      QStringLiteral("SELECT 0,0,0,'Проводки по документу',d.DateReg,t.prov,d.DateReg,t.prov,'Проводки по документу',d.KeyDoc,'stordoc',1"),
      QStringLiteral("FROM stordoc d, (SELECT COALESCE(SUM(SumProv),0) prov, COALESCE(SUM(COALESCE(SumDst,0)-COALESCE(SumSrc,0)),0) diff"),
      QStringLiteral(" FROM storlsn WHERE DocCode=") + key + QStringLiteral(") t WHERE d.KeyDoc=") + key,
      QStringLiteral("UNION ALL SELECT 1,1,1,'По разнице цен',d.DateReg,t.diff,d.DateReg,t.diff,'По разнице цен',d.KeyDoc,'stordiff',0"),
      QStringLiteral("FROM stordoc d, (SELECT COALESCE(SUM(COALESCE(SumDst,0)-COALESCE(SumSrc,0)),0) diff FROM storlsn WHERE DocCode=") + key +
          QStringLiteral(") t WHERE d.KeyDoc=") + key + QStringLiteral(" AND t.diff<>0"),
      QStringLiteral("UNION ALL SELECT 2,2,2,left(n.Name,140),d.DateReg,l.SumProv,d.DateReg,l.SumProv,left(n.Name,140),l.KeyLsn,'storlsn',0"),
      QStringLiteral("FROM storlsn l JOIN stordoc d ON d.KeyDoc=l.DocCode LEFT JOIN Nomenclature n ON n.keynom=l.NomSrc WHERE l.DocCode=") + key,
      QStringLiteral("UNION ALL SELECT 3,3,3,left(fe.Name,140),d.DateReg,f.SumAll,d.DateReg,f.SumAll,left(fe.Name,140),f.KeyLsf,'storlsf',0"),
      QStringLiteral("FROM storlsf f JOIN stordoc d ON d.KeyDoc=f.DocCode LEFT JOIN Fee fe ON fe.keyfee=f.FeeCode WHERE f.DocCode=") + key,
      // A tax sorts with its line, its fee, or after all others.
      QStringLiteral("UNION ALL SELECT CASE WHEN COALESCE(t.LsnCode,0)=0 THEN 4 WHEN COALESCE(t.ForLsf,0)=0 THEN 2 ELSE 3 END,4,4,"),
      QStringLiteral("left(x.Name,140),d.DateReg,t.SumAll,d.DateReg,t.SumAll,left(x.Name,140),t.KeyLst,'storlst',0"),
      QStringLiteral("FROM storlst t JOIN stordoc d ON d.KeyDoc=t.DocCode LEFT JOIN Tax x ON x.keytax=t.TaxCode WHERE t.DocCode=") + key +
          QLatin1Char(';'),
      QStringLiteral("INSERT INTO ") + kTemp +
          QStringLiteral(" (NN,NN1,NN2,Bloc_Name,Bloc_DateReg,Bloc_Sum,keyprov,DateReg,deb,cre,DebCBC,CreCBC,DebCOSGU,CreCOSGU,SumPrv,comm,"
                         "sign,value,doc_id,table_id,CanEdit)"),
      QStringLiteral("SELECT g.NN,g.NN1,5,g.Bloc_Name,g.Bloc_DateReg,g.Bloc_Sum,p.KeyProv,p.DateReg,p.Deb,p.Cre,p.DebCBC,p.CreCBC,"
                     "p.DebCOSGU,p.CreCOSGU,p.SumPrv,left(p.Comm,140),p.Sign,p.Value,g.doc_id,g.table_id,g.CanEdit"),
      QStringLiteral("FROM ") + kTemp + QStringLiteral(" g JOIN BUHPROV p ON lower(p.Table_Id)=g.table_id AND p.Doc_Id=g.doc_id;")};
  RunQueryLines(q.get(), false, sql);
  try {
    // The status line from one sum over the entry rows.
    RunQueryLines(q.get(), true, {QStringLiteral("SELECT COUNT(*),COALESCE(SUM(SumPrv),0) FROM ") + kTemp + QStringLiteral(" WHERE NN2=5")});
    // Counting only NN2=5 keeps the group amounts out of the total. The text waits in FStatus
    // until DoAfterReopen puts it on the label.
    FStatus = StatusText(q->Fields(0)->AsInteger(), q->Fields(1)->AsCurrency());
    q->Close();
    TGridTools::PrepareQuery();
    // The select reads the temporary table, so it must be opened before DropTemp runs below.
    SetQueryActive(true);
  } catch (...) {
    DropTemp();
    throw;
  }
  DropTemp();
}

void TGridPrvByStorDoc::BuildQuery() {
  TGridTools::BuildQuery();
  // Replaces the SQL left by the base class. Within a group NN2 puts the bold row first, for
  // example 2 before 5 for a goods line, and doc_id keeps apart two lines with the same name.
  qSelect->SQL().Assign({QStringLiteral("SELECT * FROM ") + kTemp,
                         QStringLiteral("ORDER BY NN,NN1,Bloc_Name NULLS FIRST,doc_id,NN2,deb NULLS FIRST,cre NULLS FIRST")});
}

void TGridPrvByStorDoc::DoAfterReopen() {
  TGridTools::DoAfterReopen();
  LStatus->setText(FStatus);
}

void TGridPrvByStorDoc::SetRights(const TActionSet& Set) {
  TActionSet rights = Set;
  // Record actions must be allowed by both the host and EntryRights. The complement lets all other
  // actions through as the host set them, and without a rights object Set applies unchanged.
  if (TBuhRights* r = BuhRights()) rights &= r->EntryRights | ~RecordActionSet();
  TGridTools::SetRights(rights);
}

void TGridPrvByStorDoc::GetCommandEnabled(QObject* Control, bool& Enabled) {
  TGridTools::GetCommandEnabled(Control, Enabled);
  // Adding by hand or by template is adding: both follow the add right.
  if (Control == BtnGraph || Control == BtnTemplate) Enabled = Enabled && InActionSet(actAdd, Rights);
  // The row conditions below are repeated in RunActionAndLocate and AddByTemplate, so a change
  // here has to be made there too.
  TDataSet* ds = GetDataSet();
  const bool rows = ds && ds->Active() && HasRecords();
  const bool entry = rows && IntOf(ds, "NN2") == 5;
  const bool editable = rows && IntOf(ds, "CanEdit") == 1;
  // Adding needs only an editable row, so it works from the document's row and from its entries
  // alike, provided the document has a budget code. Viewing needs an entry; changing, copying and
  // deleting need an entry that is editable. On an entry of a goods line, with NN2 5 and CanEdit
  // 0, only viewing remains of these.
  if (Control == FindActionControl(actAdd) || Control == BtnGraph || Control == BtnTemplate)
    Enabled = Enabled && editable && DocBudCode() != 0;
  else if (Control == FindActionControl(actView))
    Enabled = Enabled && entry;
  else if (Control == FindActionControl(actChange) || Control == FindActionControl(actCopy) || Control == FindActionControl(actDelete))
    Enabled = Enabled && entry && editable;
}

bool TGridPrvByStorDoc::RunActionAndLocate(int Action) {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || !HasRecords() || !DataRec) return false;
  const bool editable = IntOf(ds, "CanEdit") == 1;
  const bool entry = IntOf(ds, "NN2") == 5;
  if (!InActionSet(Action, Rights)) return false;
  if ((Action == actAdd && (!editable || DocBudCode() == 0)) || (Action != actAdd && !entry) ||
      ((Action == actChange || Action == actCopy || Action == actDelete) && !editable))
    return false;
  const int keyProv = IntOf(ds, "keyprov");
  // DataRec is reused between actions, so values from the previous one must not reach a new entry.
  DataRec->ClearValues();
  auto set = [this](const char* Name, const Variant& V) {
    // Names that the record does not have are skipped silently.
    if (TFldRec* f = DataRec->FindField(QLatin1String(Name))) f->SetValue(V);
  };
  // HTable_Id and HDoc_Id name the header document, Table_Id and Doc_Id the piece being posted.
  // PrepareQuery joins on the second pair, which is how the new entry finds its group. Since only
  // the document's group is editable, both pairs point to the stock document here.
  if (Action == actAdd) {
    set("plan_id", Variant(CurrentPlanId()));
    set("place", Variant(CurrentPlace()));
    set("shuser", Variant(CurrentLoginName()));
    set("NumDoc", Variant(FieldTextOf(MasterRecord, "NumReg").trimmed()));
    if (TFldRec* d = MasterRecord ? MasterRecord->FindField(QStringLiteral("DateReg")) : nullptr) {
      set("DateDoc", Variant(d->GetAsDateTime()));
      set("DateReg", Variant(d->GetAsDateTime()));
    }
    set("HTable_Id", Variant(QStringLiteral("stordoc")));
    set("HDoc_Id", Variant(DocKey()));
    set("Table_Id", Variant(ds->FieldByName(QStringLiteral("table_id"))->AsString().trimmed()));
    set("Doc_Id", Variant(IntOf(ds, "doc_id")));
    set("BudCode", Variant(DocBudCode()));
    set("Reg", Variant(OwnCouNo()));
  } else if (!static_cast<TTableRec*>(DataRec)->ReadByKey(Variant(keyProv))) {
    // The entry may have been deleted by someone else since the list was read.
    ShowMessage(QStringLiteral("Невозможно прочитать запись!"));
    return false;
  }
  if (Action == actCopy) {
    // The copy keeps the values just read but must not carry the key of its source.
    if (TFldRec* f = DataRec->FindField(QStringLiteral("KeyProv"))) f->Clear();
  }
  const bool result = ShowEntryForm(Action, DataRec, false, false);
  if (result) Reopen();
  return result;
}

bool TGridPrvByStorDoc::AddByTemplate() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || !HasRecords() || IntOf(ds, "CanEdit") != 1 || DocBudCode() == 0 || !InActionSet(actAdd, Rights))
    return false;
  THboRefClass* ref = BuhHboRef();
  if (!ref) return false;
  // The document's main operation and date and the group's sum are the starting values for
  // choosing the template.
  int code = FieldIntOf(MasterRecord, "MainOper");
  TDateTime date;
  if (TFldRec* d = MasterRecord->FindField(QStringLiteral("DateReg"))) date = d->GetAsDateTime();
  // Keeps the document's own date apart from the one handed to SelectTemplate, as posting takes
  // both.
  const TDateTime docDate = date;
  // Bloc_Sum is the group's amount even when the cursor is on an entry: for a document of 1000
  // with the cursor on an entry of 300, the template starts from 1000.
  Currency sum = ds->FieldByName(QStringLiteral("Bloc_Sum"))->AsCurrency();
  if (!ref->SelectTemplate(code, true, date, true, sum, 0, DocBudCode())) return false;
  BuhState().LastTemplateCode = code;
  const int key = PostEntriesByTemplate(FieldTextOf(MasterRecord, "NumReg").trimmed(), QStringLiteral("stordoc"), DocKey(), docDate, date,
                                        ds->FieldByName(QStringLiteral("table_id"))->AsString().trimmed(), IntOf(ds, "doc_id"), sum,
                                        QString(), QString(), 0, code, DocBudCode(), QString(), QString(), QString(), QString(),
                                        OwnCouNo(), true);
  // A zero key means nothing was posted, so the list is left as it is.
  if (key != 0) Reopen();
  return key != 0;
}

void TGridPrvByStorDoc::ShowEntryTotals() {
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  // Selects by header document straight from BUHPROV, because the temporary table is already gone
  // by the time the list is shown.
  RunQueryLines(q.get(), true,
                {QStringLiteral("SELECT deb Дебет,cre Кредит,SUM(sumprv) Сумма FROM BUHPROV"),
                 QStringLiteral("WHERE htable_id='stordoc' AND hdoc_id=") + SqlIntLiteral(DocKey()),
                 QStringLiteral("GROUP BY deb,cre ORDER BY deb,cre")});
  ShowQueryGrid(q.get(), QStringLiteral("Проводки по документу"));
}
