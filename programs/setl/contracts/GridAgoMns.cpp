/*
 * Three grids show parts of one contract object: its guard-kind lines in one step, its properties,
 * and its history over the contract's steps. All take the object key from the master record; the
 * lines also need a step row, whose hstcode picks the step. Lines and history first fill a
 * temporary table, let SQL compute names and tax there, and then select from it, while properties
 * are read straight from their table. Viewing a history row opens the lines grid in view mode,
 * with that row as its step. Changes to a line state or the property list go directly to the
 * database by SQL, after which the grid is reopened and DoDataChanged is called.
 */
#include "GridAgoMns.h"

#include "AgoWrite.h"
#include "AgrDisting.h"
#include "AgrRecords.h"
#include "AgrRef.h"
#include "AgrStates.h"
#include "AgrSums.h"
#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "Colors.h"
#include "CustomRef.h"
#include "DataSet.h"
#include "FldRec.h"
#include "FormAgrMns.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

// When set, this runs in place of the property reference. It receives the current row's PrpCode,
// or null, and has to leave the chosen code in Key and return true.
std::function<bool(Variant& Key)> TGridAgoPrp::ChooseProperty;
// When set, this receives the opened lines grid instead of the modal window being shown. The grid
// lives only until ExecuteAction returns, so the pointer must not be kept.
std::function<void(TGridAgoMns* Lines)> TGridHstObj::LinesShownHook;

namespace {

// The names of the temporary tables. The fill statements, the grid's select and FTmpBuild have to
// use the same name, which is why each is written once here.
const QString kLines = QStringLiteral("tmp_Al");
const QString kSteps = QStringLiteral("tmp_Os");

// Builds a column description as "title;field;width", for example "Вид охр.;name;30". A semicolon
// inside a title would shift the parts.
QString Col(const char* Title, const char* Field, int Width) {
  return QString::fromUtf8(Title) + QLatin1Char(';') + QLatin1String(Field) + QLatin1Char(';') + QString::number(Width);
}

// Null counts as 0, so a master without a key turns into a condition such as objcode=0 instead of
// broken SQL text.
int IntOfVariant(const Variant& V) { return V.IsNull() ? 0 : V.ToInt(); }

// A missing dataset or field is skipped silently, so a misspelt name shows up only as an
// unformatted column.
void SetFormat(TDataSet* DataSet, const char* Name, const QString& Format) {
  if (TField* f = DataSet ? DataSet->FindField(QLatin1String(Name)) : nullptr) f->SetDisplayFormat(Format);
}

}  // namespace

// ---- guard-kind lines ----

TGridAgoMns::TGridAgoMns(QWidget* Parent) : TGridToolBar(Parent), QTmp(std::make_unique<TAmbQuery>()) {
  setObjectName(QStringLiteral("GridAgoMns"));
  DesignCaption = QStringLiteral("Список видов охраны");
  setWindowTitle(DesignCaption);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  // A temporary table is visible only to the session that created it, so the query that fills it
  // is given the same database name as the query that reads it.
  QTmp->SetDatabaseName(qSelect->DatabaseName());
  TableName = QStringLiteral("AgrObjLst");
  KeyFields = QStringLiteral("LstKey");
  EditFormClass = TFormClass::Of<TFormAgrMns>();
  LCount = new QLabel(this);
  LCount->setObjectName(QStringLiteral("LCount"));
  // The record count goes above the rest of the grid. The cast is unchecked and relies on the base
  // class having installed a vertical box layout.
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, LCount);
  BtnStop = AddButton("BtnStop", QStringLiteral("Приост."), QStringLiteral("Приостановить вид охраны"), 0);
  BtnContinue = AddButton("BtnContinue", QStringLiteral("Под охрану"), QStringLiteral("Взять под охрану вид охраны"), 0);
  connect(BtnStop, &QAction::triggered, this, [this] { RunCommand([this] { SetLineState(2); }); });
  connect(BtnContinue, &QAction::triggered, this, [this] { RunCommand([this] { SetLineState(1); }); });
  Grid->OnDrawCell = [](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState S) {
    DrawDistinctionRowCell(G, {Col, Row}, P, R, S, GuardLineLook);
  };
  CollectActions();
  // Sets the first visibility of the two buttons. With no master record yet, CurStat reads as 0
  // and both are hidden.
  UpdateStateButtons();
  resize(900, 360);
}

TGridAgoMns::~TGridAgoMns() = default;

// The "Child" subtype is set only when the grid is embedded. The history view creates it without a
// parent, so there this branch is not taken.
void TGridAgoMns::ParentSet() {
  TGridToolBar::ParentSet();
  if (parentWidget()) SetSubType(QStringLiteral("Child"));
}

// Without a step row the step is 0, and both the select and the state updates then work on
// hstcode=0.
int TGridAgoMns::StepCode() const { return FStepRow ? FieldIntOf(FStepRow, QStringLiteral("hstcode")) : 0; }

int TGridAgoMns::MasterInt(const char* Name) { return MasterRecord ? FieldIntOf(MasterRecord, QLatin1String(Name)) : 0; }

void TGridAgoMns::GetColumns(QStringList& List) {
  TGridToolBar::GetColumns(List);
  // The columns supplied by the base class are dropped, so only the ones listed here remain.
  List.clear();
  List << Col("Вид охр.", "name", 30) << Col("Сектор", "SectGrd", 15) << Col("Статус", "stname", 9) << Col("Сумма", "lstsum", 10)
       << Col("Ставка НДС", "TaxRate", 10) << Col("Сумма НДС", "TaxSum", 10) << Col("Всего с НДС", "AllSum", 10)
       << Col("Вр.дейст.", "tmname", 7) << Col("Часов", "TimeQnt", 7) << Col("Тариф", "TimeTrf", 7)
       << Col("Сумма повр.", "timesum", 10) << Col("Кол.УУ", "PlnQnt", 7) << Col("Сумма по УУ", "plnsum", 10);
}

// Returns the statements that create the temporary table, fill it with the object's lines in the
// step, and then compute tax. The order matters: the insert leaves HdrSum, HdrTaxSum, TaxRate,
// TaxSum and AllSum empty, and the tax statements work from the LstSum values already inserted.
QStringList TGridAgoMns::FillStatements() {
  Variant key;
  GetMasterKey(key);
  const QString obj = SqlIntLiteral(IntOfVariant(key));
  const QString step = SqlIntLiteral(StepCode());
  QStringList sql;
  sql << QStringLiteral("CREATE TEMP TABLE ") + kLines +
             QStringLiteral(" (LstKey INT, AgrCode INT, AgrKind INT, ObjCode INT, HstCode INT, MnsCode INT, SqnStat INT, "
                            "TimeQnt DOUBLE PRECISION, TimeTrf NUMERIC(19,4), TimeSum NUMERIC(19,4), PlnQnt DOUBLE PRECISION, "
                            "PlnTrf NUMERIC(19,4), PlnSum NUMERIC(19,4), LstSum NUMERIC(19,4), HdrSum NUMERIC(19,4), "
                            "HdrTaxSum NUMERIC(19,4), TaxRate DOUBLE PRECISION, TaxSum NUMERIC(19,4), AllSum NUMERIC(19,4), "
                            "name VARCHAR(70), stname VARCHAR(10), tmname VARCHAR(7), SectGrd VARCHAR(60));");
  // The guard-kind name is cut to 70 characters to fit its column, and the outer join keeps a line
  // whose kind is missing from the reference. A null TimeFlg is read as 0 and gives 'раб.', while
  // a value outside 0 to 2, such as 3, gives 'в/о'.
  sql << QStringLiteral("INSERT INTO ") + kLines +
             QStringLiteral(" (LstKey, AgrCode, ObjCode, HstCode, MnsCode, SqnStat, TimeQnt, TimeTrf, TimeSum, PlnQnt, PlnTrf, "
                            "PlnSum, LstSum, name, stname, tmname, SectGrd)") +
             QStringLiteral(" SELECT al.LstKey, al.AgrCode, al.ObjCode, al.HstCode, al.MnsCode, al.SqnStat, al.TimeQnt, al.TimeTrf, "
                            "al.TimeSum, al.PlnQnt, al.PlnTrf, al.PlnSum, al.LstSum, LEFT(mn.name, 70), ") +
             LineStateCaseSql(QStringLiteral("al.SqnStat")) +
             QStringLiteral(", CASE COALESCE(al.TimeFlg,0) WHEN 0 THEN 'раб.' WHEN 1 THEN 'н.р.' WHEN 2 THEN 'к/с' ELSE 'в/о' END, "
                            "al.SectGrd FROM AgrObjLst al LEFT OUTER JOIN reference mn ON mn.code=al.mnscode "
                            "WHERE al.objcode=") +
             obj + QStringLiteral(" AND al.hstcode=") + step + QLatin1Char(';');
  // The contract's VAT shared over the lines as it stands, unrounded.
  AddTaxUpdateSql(sql, false, kLines, QStringLiteral("AgrCode"), QStringLiteral("HstCode"), QStringLiteral("HdrSum"),
                  QStringLiteral("HdrTaxSum"), QStringLiteral("LstSum"), QStringLiteral("TaxRate"), QStringLiteral("TaxSum"),
                  QStringLiteral("AllSum"), false);
  return sql;
}

void TGridAgoMns::BuildQuery() {
  TGridToolBar::BuildQuery();
  qSelect->SQL().Assign({QStringLiteral("SELECT * FROM ") + kLines + QStringLiteral(" ORDER BY name")});
}

// The callback closes QTmp before running the fill, and opens the grid only after the table is
// filled, because the select in BuildQuery reads from that table.
void TGridAgoMns::PrepareQuery() {
  FTmpBuild.Run(QTmp.get(), kLines, [this] {
    QTmp->Close();
    RunQueryLines(QTmp.get(), false, FillStatements());
    TGridToolBar::PrepareQuery();
    SetQueryActive(true);
  });
}

// An open that has to go through the build is diverted to PrepareQuery, which fills the table and
// calls this method again with true. The base class does the real opening once OpensThroughBuild
// answers false, so bypassing that check could open the grid on a table that does not exist or is
// out of date.
void TGridAgoMns::SetQueryActive(bool Active) {
  if (FTmpBuild.OpensThroughBuild(Active, IsDataSetActive())) {
    PrepareQuery();
    return;
  }
  TGridToolBar::SetQueryActive(Active);
}

void TGridAgoMns::SetupFields(TDataSet* DataSet) {
  TGridToolBar::SetupFields(DataSet);
  SetFormat(DataSet, "TimeQnt", QStringLiteral("#,##0.##"));
  SetFormat(DataSet, "PlnQnt", QStringLiteral("#,##0.##"));
  SetTaxFieldFormats(DataSet, QStringLiteral("TaxRate"), QStringLiteral("TaxSum"));
}

void TGridAgoMns::AfterOpen() {
  TGridToolBar::AfterOpen();
  // RecordCount is asked only of an open query; otherwise the label shows 0.
  LCount->setText(QStringLiteral(" Записей: ") + QString::number(qSelect->Active() ? qSelect->RecordCount() : 0));
}

TFldsRec* TGridAgoMns::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TAgrLstRec(qSelect->DatabaseName());
}

// Prepares DataRec for the edit form. Add starts from empty values plus codes from the master and
// the step; other actions read the line from the database using the current grid row, not Key. A
// failed read sets Action to actNone, which tells the caller through the reference that there is
// nothing to carry out.
void TGridAgoMns::ReadRecordForAction(int& Action, const Variant& Key) {
  (void)Key;
  auto* rec = dynamic_cast<TAgrLstRec*>(DataRec);
  if (!rec) return;
  rec->ClearValues();
  // A line of a new object inherits the contract and object bits and starts preliminary.
  const auto fillNew = [&] {
    // The mask 60 keeps bits 4, 8, 16 and 32 and clears the two low bits that hold the line's own
    // state. A CurStat of 29 gives 28, so the line state is 0. A master lacking objkey or CurStat
    // gives 0 altogether.
    const int stat = MasterRecord && MasterRecord->FindField(QStringLiteral("objkey")) && MasterRecord->FindField(QStringLiteral("CurStat"))
                         ? (MasterInt("CurStat") & 60)
                         : 0;
    SetFieldOf(rec, QStringLiteral("SqnStat"), Variant(std::int64_t(stat)));
  };
  if (Action == actAdd) {
    SetFieldOf(rec, QStringLiteral("AgrCode"), Variant(std::int64_t(MasterInt("agrcode"))));
    SetFieldOf(rec, QStringLiteral("HstCode"), Variant(std::int64_t(StepCode())));
    SetFieldOf(rec, QStringLiteral("ObjCode"), Variant(std::int64_t(MasterInt("objkey"))));
    fillNew();
    // The tariff may have a fractional part, so it is copied as currency and not through the
    // integer helpers used above. Without a step row it stays cleared.
    if (FStepRow) rec->FieldByName(QStringLiteral("PlnTrf"))->SetAsCurrency(FStepRow->FieldByName(QStringLiteral("PlnTrf"))->GetAsCurrency());
    return;
  }
  bool read = false;
  if (qSelect->Active() && !qSelect->IsEmpty()) {
    // A line is read by LstKey together with HstCode, so the values come from the step shown in
    // the grid.
    SetFieldOf(rec, QStringLiteral("LstKey"), Variant(std::int64_t(qSelect->FieldByName(QStringLiteral("LstKey"))->AsInteger())));
    SetFieldOf(rec, QStringLiteral("HstCode"), Variant(std::int64_t(qSelect->FieldByName(QStringLiteral("HstCode"))->AsInteger())));
    read = rec->Read();
  }
  if (!read) {
    ShowMessage(QStringLiteral("Невозможно прочитать запись!"));
    Action = actNone;
    return;
  }
  if (Action == actCopy) {
    // The key is cleared so the copy does not carry the identity of its source line. The state is
    // reset and the comment emptied, while the other values that were read stay.
    rec->FieldByName(QStringLiteral("LstKey"))->Clear();
    fillNew();
    SetFieldOf(rec, QStringLiteral("comm"), Variant(QString()));
  }
}

bool TGridAgoMns::SetupEditForm(int Action, TAmbForm* Form) {
  // The form gets the step row before the base setup runs. A form of another class skips this and
  // is set up by the base alone.
  if (auto* f = qobject_cast<TFormAgrMns*>(Form)) f->SetObjectRow(FStepRow);
  return TGridToolBar::SetupEditForm(Action, Form);
}

void TGridAgoMns::SetActions(const TActionSet& Set) {
  TGridToolBar::SetActions(Set);
  // The buttons depend on Actions and MasterRecord, so here and in the two methods below they are
  // refreshed after the base call has taken in the new values.
  UpdateStateButtons();
}

void TGridAgoMns::SetMasterRecord(TFldsRec* Rec) {
  TGridToolBar::SetMasterRecord(Rec);
  UpdateStateButtons();
}

void TGridAgoMns::RefreshActionControls() {
  TGridToolBar::RefreshActionControls();
  UpdateStateButtons();
}

void TGridAgoMns::UpdateStateButtons() {
  // A call that comes before the constructor has made the buttons has nothing to update.
  if (!BtnStop) return;
  // Both conditions are needed: the right to change, and an object whose CurStat is not 0. No
  // master record also reads as 0 and hides the buttons.
  const bool visible = InActionSet(actChange, Actions) && MasterInt("CurStat") != 0;
  BtnStop->setVisible(visible);
  BtnContinue->setVisible(visible);
}

// Sets the state of the current line and returns true if an update was sent. The buttons pass 1
// for under guard and 2 for suspended. Only the two low bits of SqnStat change: with 13, the line
// state is 1 and the kept part is 12, so suspending writes 14.
bool TGridAgoMns::SetLineState(int NewState) {
  if (!qSelect->Active() || qSelect->IsEmpty()) return false;
  const int stat = qSelect->FieldByName(QStringLiteral("SqnStat"))->AsInteger();
  const int line = stat & 3;
  // Repeating the present state does nothing, and a line in state 0 cannot be suspended before it
  // has been taken under guard.
  if (NewState == line || (line == 0 && NewState == 2)) return false;
  const int key = qSelect->FieldByName(QStringLiteral("LstKey"))->AsInteger();
  const QString step = SqlIntLiteral(StepCode());
  Variant master;
  GetMasterKey(master);
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  // The second statement assigns schkey to itself. No value changes, but the database still
  // performs an update on the object's step row, including any update triggers, and it does so
  // after the line has its new state.
  RunQueryLines(&q, false,
                {QStringLiteral("UPDATE AgrObjLst SET SqnStat=(SqnStat & 60) | ") + SqlIntLiteral(NewState) +
                     QStringLiteral(" WHERE lstkey=") + SqlIntLiteral(key) + QStringLiteral(" AND hstcode=") + step + QLatin1Char(';'),
                 QStringLiteral("UPDATE AgrObjSch SET schkey=schkey WHERE objcode=") + SqlIntLiteral(IntOfVariant(master)) +
                     QStringLiteral(" AND hstcode=") + step + QLatin1Char(';')});
  // The row is read again before DoDataChanged, so listeners that look at this grid find the new
  // state.
  ReopenAtCurrentRow();
  DoDataChanged();
  return true;
}

// ---- properties ----

TGridAgoPrp::TGridAgoPrp(QWidget* Parent) : TGridToolBar(Parent) {
  setObjectName(QStringLiteral("GridAgoPrp"));
  DesignCaption = QStringLiteral("Свойства объекта");
  setWindowTitle(DesignCaption);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("AgrObjPrp");
  KeyFields = QStringLiteral("AOPkey");
  CollectActions();
  resize(500, 300);
}

void TGridAgoPrp::GetColumns(QStringList& List) {
  TGridToolBar::GetColumns(List);
  List.clear();
  List << Col("Наименование", "name", 30);
}

// The object key is written into the SQL text, so a change of master needs the query built again.
// The outer join keeps a property whose code is missing from PaxProperty; it appears with an empty
// name.
void TGridAgoPrp::BuildQuery() {
  TGridToolBar::BuildQuery();
  Variant key;
  GetMasterKey(key);
  qSelect->SQL().Assign({QStringLiteral("SELECT op.AOPKey, op.AgrCode, op.ObjCode, op.PrpCode, pd.Name FROM AgrObjPrp op"),
                         QStringLiteral("LEFT OUTER JOIN PaxProperty pd ON pd.keyprp=op.prpcode"),
                         QStringLiteral("WHERE op.objcode=") + SqlIntLiteral(IntOfVariant(key)), QStringLiteral("ORDER BY pd.Name")});
}

// Only add and delete: a property has nothing to change or view.
void TGridAgoPrp::SetActions(const TActionSet& Set) {
  TActionSet s = Set;
  for (int a : {actChange, actView, actCopy}) s.reset(size_t(a));
  TGridToolBar::SetActions(s);
}

// Clears the same three bits as SetActions, so that the rights do not offer what the action set
// leaves out.
void TGridAgoPrp::SetRights(const TActionSet& Set) {
  TActionSet s = Set;
  for (int a : {actChange, actView, actCopy}) s.reset(size_t(a));
  TGridToolBar::SetRights(s);
}

// Handles add and delete without an edit form: add picks a code from the reference, delete asks
// first. Other actions go to the base class. False means cancelled, refused or nothing done.
bool TGridAgoPrp::ExecuteAction(int Action) {
  Variant master;
  GetMasterKey(master);
  const int obj = IntOfVariant(master);
  if (Action == actAdd) {
    if (!SaveMaster()) return false;
    // The key is read a second time because saving a new master may have just given it one. The
    // value in obj was taken before the save and is used only by the delete branch.
    GetMasterKey(master);
    Variant key;
    // The current row's property is offered as the starting choice; on an empty list Key stays
    // null.
    if (qSelect->Active() && !qSelect->IsEmpty()) key = Variant(std::int64_t(qSelect->FieldByName(QStringLiteral("PrpCode"))->AsInteger()));
    bool chosen = false;
    if (ChooseProperty) {
      chosen = ChooseProperty(key);
    } else if (TCustomRef* ref = DeptPropertyRef()) {
      QString text;
      chosen = ref->SelectValue(key, text, false, true);
    }
    // With neither a hook nor a reference available, chosen stays false and the add ends here. A
    // null key is refused even if the choice was confirmed.
    if (!chosen || key.IsNull()) return false;
    const int added = AddObjectProperty(MasterRecord ? FieldIntOf(MasterRecord, QStringLiteral("agrcode")) : 0, IntOfVariant(master), key.ToInt());
    Reopen();
    // A result of 0 means no new row. The list is still reopened, but there is no row to locate
    // and no change is announced.
    if (added) {
      LocateKey(Variant(std::int64_t(added)));
      DoDataChanged();
    }
    return added != 0;
  }
  if (Action == actDelete) {
    if (!qSelect->Active() || qSelect->IsEmpty()) return false;
    if (!AskYesNo(QStringLiteral("Удалить свойство?"), QString(), false)) return false;
    TAmbQuery q;
    q.SetDatabaseName(qSelect->DatabaseName());
    // ObjCode is checked along with the row key, so a row can be deleted only from the object the
    // grid currently belongs to.
    RunQueryLines(&q, false,
                  {QStringLiteral("DELETE FROM AgrObjPrp WHERE AOPKey=") + SqlIntLiteral(qSelect->FieldByName(QStringLiteral("AOPKey"))->AsInteger()) +
                   QStringLiteral(" AND ObjCode=") + SqlIntLiteral(obj)});
    ReopenAtCurrentRow();
    DoDataChanged();
    return true;
  }
  return TGridToolBar::ExecuteAction(Action);
}

// ---- history ----

TGridHstObj::TGridHstObj(QWidget* Parent) : TGridToolBar(Parent), QTmp(std::make_unique<TAmbQuery>()) {
  setObjectName(QStringLiteral("GridHstObj"));
  DesignCaption = QStringLiteral("История по объекту");
  setWindowTitle(DesignCaption);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  QTmp->SetDatabaseName(qSelect->DatabaseName());
  TableName = QStringLiteral("AgrObjSch");
  KeyFields = QStringLiteral("SchKey");
  CollectActions();
  resize(900, 360);
}

TGridHstObj::~TGridHstObj() = default;

void TGridHstObj::GetColumns(QStringList& List) {
  TGridToolBar::GetColumns(List);
  List.clear();
  List << Col("Дата", "sgndate", 10) << Col("Договор", "opname", 15) << Col("Объект", "obname", 15) << Col("Нов.сост.", "stname", 8)
       << Col("Нов.сумма", "lstsum", 10) << Col("Ставка НДС", "TaxRate", 10) << Col("Сумма НДС", "TaxSum", 10)
       << Col("Всего с НДС", "AllSum", 10) << Col("Кол-во часов", "monthtime", 10) << Col("Тариф УУ", "PlnTrf", 10);
}

// Replaces the base default with the signing date, written in the same "title;field;width" form as
// the columns.
void TGridHstObj::GetDefaultSortFields(QStringList& List) {
  TGridToolBar::GetDefaultSortFields(List);
  List.clear();
  List << Col("Дата", "sgndate", 10);
}

// Builds the history in stages: create the table, insert the object's steps, name the operations
// and states, then compute tax. The naming and tax statements read columns filled by the insert,
// so they have to follow it.
QStringList TGridHstObj::FillStatements() {
  Variant key;
  GetMasterKey(key);
  QStringList sql;
  sql << QStringLiteral("CREATE TEMP TABLE ") + kSteps +
             QStringLiteral(" (SchKey INT, AgrCode INT, HstCode INT, Oper SMALLINT, SgnDate TIMESTAMP(0), SqnStat INT, "
                            "MonthTime DOUBLE PRECISION, PlnTrf NUMERIC(19,4), LstSum NUMERIC(19,4), HdrSum NUMERIC(19,4), "
                            "HdrTaxSum NUMERIC(19,4), TaxRate DOUBLE PRECISION, TaxSum NUMERIC(19,4), AllSum NUMERIC(19,4), "
                            "opname VARCHAR(15), ObName VARCHAR(60), StName VARCHAR(15));");
  QStringList oper;
  // opname describes the operation of the contract step, from AgrHst, while obname below is
  // derived from the object's own oper in the same step. The two can differ.
  HstOperCaseSql(oper, QString(), QStringLiteral("ah.oper"));
  // Rows with a null or zero HstCode are left out, so the pending copy does not appear as history.
  // The outer join keeps a step whose AgrHst row is missing, but its AgrCode is then null.
  sql << QStringLiteral("INSERT INTO ") + kSteps +
             QStringLiteral(" (SchKey, AgrCode, HstCode, Oper, SgnDate, SqnStat, MonthTime, PlnTrf, LstSum, opname)"
                            " SELECT os.SchKey, ah.AgrCode, os.HstCode, os.Oper, os.SgnDate, os.SqnStat, os.MonthTime, os.PlnTrf, "
                            "os.LstSum, ") +
             oper.join(QLatin1Char(' ')) +
             QStringLiteral(" FROM AgrObjSch os LEFT OUTER JOIN AgrHst ah ON ah.hstkey=os.hstcode WHERE os.objcode=") +
             SqlIntLiteral(IntOfVariant(key)) + QStringLiteral(" AND COALESCE(os.HstCode,0)<>0;");
  sql << QStringLiteral("UPDATE ") + kSteps + QStringLiteral(" SET obname=") + StepOperCaseSql(QStringLiteral("oper")) +
             QStringLiteral(", stname=") + ObjectStateCaseSql(QStringLiteral("sqnstat")) + QLatin1Char(';');
  AddTaxUpdateSql(sql, false, kSteps, QStringLiteral("AgrCode"), QStringLiteral("HstCode"), QStringLiteral("HdrSum"),
                  QStringLiteral("HdrTaxSum"), QStringLiteral("LstSum"), QStringLiteral("TaxRate"), QStringLiteral("TaxSum"),
                  QStringLiteral("AllSum"), false);
  return sql;
}

void TGridHstObj::BuildQuery() {
  TGridToolBar::BuildQuery();
  QString order;
  // The order is applied when reading the temporary table, so its fields must be columns of that
  // table.
  GetOrderByClause(order);
  qSelect->SQL().Assign({QStringLiteral("SELECT * FROM ") + kSteps, order});
}

// Works as in the lines grid: the table is filled first, and only then is the select on it opened.
void TGridHstObj::PrepareQuery() {
  FTmpBuild.Run(QTmp.get(), kSteps, [this] {
    QTmp->Close();
    RunQueryLines(QTmp.get(), false, FillStatements());
    TGridToolBar::PrepareQuery();
    SetQueryActive(true);
  });
}

void TGridHstObj::SetQueryActive(bool Active) {
  if (FTmpBuild.OpensThroughBuild(Active, IsDataSetActive())) {
    PrepareQuery();
    return;
  }
  TGridToolBar::SetQueryActive(Active);
}

void TGridHstObj::SetupFields(TDataSet* DataSet) {
  TGridToolBar::SetupFields(DataSet);
  SetTaxFieldFormats(DataSet, QStringLiteral("TaxRate"), QStringLiteral("TaxSum"));
}

// Sort, and view where the rights give it: the history is never edited here.
void TGridHstObj::SetActions(const TActionSet& Set) {
  TActionSet s;
  s.set(size_t(actSort));
  if (InActionSet(actView, Set) || InActionSet(actView, Rights)) s.set(size_t(actView));
  TGridToolBar::SetActions(s);
}

TFldsRec* TGridHstObj::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TObjSchRec(qSelect->DatabaseName());
}

// View opens the guard-kind lines of the object as they were in the chosen step, rather than an
// edit form. Other actions go to the base class.
bool TGridHstObj::ExecuteAction(int Action) {
  if (Action != actView) return TGridToolBar::ExecuteAction(Action);
  if (!qSelect->Active() || qSelect->IsEmpty()) return false;
  // The lines grid is given the address of this local record. It is declared before the grid and
  // so destroyed after it, which keeps the pointer valid for the grid's whole life; swapping the
  // declarations would break that.
  TObjSchRec step(qSelect->DatabaseName());
  if (!step.ReadByKey(Variant(std::int64_t(qSelect->FieldByName(QStringLiteral("SchKey"))->AsInteger())))) {
    ShowMessage(QStringLiteral("Невозможно прочитать запись!"));
    return false;
  }
  auto lines = std::make_unique<TGridAgoMns>(nullptr);
  // The step row and the master must be set before Reopen, because the fill statements take
  // hstcode from the first and the object key from the second.
  lines->SetStepRow(&step);
  // Both the actions and the rights are limited to view. Without actChange, the grid's state
  // buttons stay hidden, so past steps cannot be altered with them.
  lines->SetActions(MakeActionSet({actView}));
  lines->SetRights(MakeActionSet({actView}));
  lines->SetMasterField(QStringLiteral("objkey"));
  lines->SetMasterRecord(MasterRecord);
  lines->Reopen();
  if (LinesShownHook) LinesShownHook(lines.get());
  else lines->ShowModal();
  return true;
}
