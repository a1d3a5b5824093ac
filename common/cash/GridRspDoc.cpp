/*
 * Lists advance documents from RSPDOC, either as a standalone journal or as a page under a
 * person's card or an advance report. Each opening copies the documents chosen by GetWhere into a
 * temporary table, sums receipts and expenses there, and reads the visible rows from that table
 * through BuildQuery. MasterWindow and MasterRecord decide which restriction, columns, budget and
 * buttons apply, so most methods test them first. Adding, copying, changing and deleting pass
 * through CheckAction, which fills in a new record or turns the action into a view. The shared
 * routines renumber documents together with their entries and move a cash order into a report.
 */
#include "GridRspDoc.h"

#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhPosting.h"
#include "BuhSection.h"
#include "CashFilters.h"
#include "ChildFormAvto.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "Employee.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "FormBudSel.h"
#include "FormRspDoc.h"
#include "FormRspMis.h"
#include "GridPrintParms.h"
#include "GridTemplate.h"
#include "KasRecords.h"
#include "Prompter.h"
#include "PrnGridStruct.h"
#include "QueryUtils.h"
#include "RspRecords.h"
#include "RspSection.h"
#include "RspSettings.h"
#include "SessionSettings.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "TempTableBuild.h"
#include "WindowActions.h"
#include "WriteJournal.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>
#include <algorithm>

namespace RspDocHooks {
// Returns the key of the chosen cash order, or 0 when none was chosen. SetMasterWindow tests it
// when deciding whether to show the "Из кассы" button, so it has to be set before the list is
// embedded in a report.
std::function<int(QWidget* Owner, const QString& Condition)> SelectCashOrder;
}  // namespace RspDocHooks

namespace {

const QString kCaption = QStringLiteral("Документы подотчета");
// The stored table ids of the "Источник" choices, by choice code.
const QStringList kSourceIds{kRspOwnTable, kRspKOrderTable, kRspStorDocTable};
// A document with an empty or zero CodeDoc has no source document, so it counts as an own one
// whatever its Table_Id holds. SetupFields follows the same rule when it shows the source.
const QString kSourceExpr = QStringLiteral("CASE COALESCE(Rsp.CodeDoc,0) WHEN 0 THEN 'rspdoc' ELSE Rsp.Table_Id END");

// The variable exists only so that the registration runs during static initialisation. The
// constructor of the list can then create this filter by its class name.
const bool GRspDocFiltersRegistered = [] {
  FltClassRegistry()[QStringLiteral("TFltTableId_")] = [](QObject* Owner) -> TFltField* { return new TFltTableId_(Owner); };
  return true;
}();

void ApplyPrintDefaults(TGridPrintParms& Parms) {
  Parms.DrawingType = 3;
  Parms.Totals.Enabled = true;
  Parms.Totals.Format.clear();
}


bool IsTable(const TFldsRec* Rec, const QString& Table) {
  return Rec && Rec->GetTableName().compare(Table, Qt::CaseInsensitive) == 0;
}

// The record an embedding window edits (the master record of its pages).
TFldsRec* WindowRecord(TAmbForm* Window) {
  auto* edit = qobject_cast<TChildFormAvto*>(Window);
  return edit ? edit->GetRecord() : nullptr;
}

// A missing record, a missing field and a NULL value all give an empty date, so callers need only
// one IsZero test.
TDateTime DateOf(const TFldsRec* Rec, const char* Name) {
  const TFldRec* f = Rec ? Rec->FindField(QLatin1String(Name)) : nullptr;
  return f && !f->IsNull() ? f->GetAsDateTime() : TDateTime();
}

}  // namespace

// ==== the source filter ====

TFltTableId_::TFltTableId_(QObject* Owner) : TFltBits(Owner) {
  // The number after each semicolon is an index into kSourceIds, so the two lists have to keep the
  // same order.
  AsList = true;
  const QStringList lines{QStringLiteral("Подотчет;0"), QStringLiteral("Касса;1"), QStringLiteral("Stor;2")};
  SetChoiceList(&lines);
}

QString TFltTableId_::BuildSql() {
  QStringList ids;
  // Checked items are gathered from last to first, and codes outside kSourceIds are skipped. With
  // choices 0 and 2 checked the result is an IN list of the third id and then the first; with one
  // checked it is a plain equality, and with none an empty text, which means no restriction.
  for (int i = GetItemCount() - 1; i >= 0; --i) {
    const TItem& item = GetItem(i);
    if (item.Checked && item.Code >= 0 && item.Code < kSourceIds.size()) ids << SqlStrLiteral(kSourceIds.at(item.Code));
  }
  const QString column = GetQualifiedColumn();
  if (ids.isEmpty()) return {};
  if (ids.size() == 1) return column + QLatin1Char('=') + ids.first();
  return column + QStringLiteral(" IN (") + ids.join(QLatin1Char(',')) + QLatin1Char(')');
}

// ==== shared routines ====

bool RenumberRspDocs(const QString& DatabaseName, const QList<int>& Codes, int Start) {
  // An empty list counts as success. It has to stop here because VALUES without rows is not valid
  // SQL.
  if (Codes.isEmpty()) return true;
  QStringList values;
  int n = Start;
  // Numbers follow the order of Codes: for codes 17 and 9 with Start 5 the rows are (17,5),(9,6).
  // Each code should occur once, since UPDATE ... FROM with two matching rows takes an unspecified
  // one of them.
  for (int code : Codes) values << QLatin1Char('(') + SqlIntLiteral(code) + QLatin1Char(',') + SqlIntLiteral(n++) + QLatin1Char(')');
  const QString numbers = QStringLiteral("(VALUES ") + values.join(QLatin1Char(',')) + QStringLiteral(") v(Code,NumDoc)");
  // The documents and their entries get their numbers together or not at all.
  TRspDocRec rec(DatabaseName);
  // Entries hold the number as text, hence the cast. They are matched by Table_Id as well as
  // Doc_Id, because a key alone could also belong to a document of another table.
  return RunRecordBatch(rec, {QStringLiteral("UPDATE RSPDOC Rsp SET NumDoc=v.NumDoc FROM ") + numbers + QStringLiteral(" WHERE Rsp.Code=v.Code;"),
                              QStringLiteral("UPDATE BUHPROV Prv SET NumDoc=v.NumDoc::text FROM ") + numbers +
                                  QStringLiteral(" WHERE Prv.Doc_Id=v.Code AND Prv.Table_Id=") + SqlStrLiteral(kRspOwnTable) +
                                  QLatin1Char(';')});
}

// Flags the cash order as an advance, lets its save produce the advance document and links that
// document to the report. Returns false if the order can't be read or the update fails.
bool MoveCashOrderToReport(const QString& DatabaseName, int Order, int Report) {
  TKasOrdRec rec(DatabaseName);
  rec.FieldByName(QStringLiteral("Code"))->SetAsInteger(Order);
  if (!rec.Read()) return false;
  // The flag also takes the order out of further choices, since AddFromCash offers only orders
  // whose flgacc is 0 or empty.
  rec.FieldByName(QStringLiteral("FlgAcc"))->SetAsInteger(1);
  rec.SyncAdvanceDoc = true;
  // The advance document the save makes goes into the report in the same transaction.
  rec.InSaveTransaction = [Order, Report](TKasOrdRec& Saved) {
    // Runs on the saved record's own query, which keeps it inside the save's transaction. The new
    // document's key isn't known here, so the row is found by its source: the order's key and the
    // cash order table.
    RunQueryLines(Saved.Query(), false,
                  {QStringLiteral("UPDATE RSPDOC SET RspMis=") + SqlIntLiteral(Report), QStringLiteral("WHERE CodeDoc=") + SqlIntLiteral(Order),
                   QStringLiteral("AND Table_Id=") + SqlStrLiteral(kRspKOrderTable)});
  };
  return rec.Update();
}

void InstallRspDocumentsPage() {
  // A page class that is already set is kept, so calling this again changes nothing.
  if (!RspMisDocumentsPageClass) RspMisDocumentsPageClass = TFormClass::Of<TGridRspDoc>();
}

// ==== the list ====

TGridRspDoc::TGridRspDoc(QWidget* Parent) : TGridRspList(Parent) {
  setObjectName(QStringLiteral("GridRspDoc"));
  DesignCaption = kCaption;
  setWindowTitle(kCaption);
  TableName = QStringLiteral("RSPDOC");
  KeyFields = QStringLiteral("Code");
  EditFormClass = TFormClass::Of<TFormRspDoc>();
  DefaultOrder = QStringLiteral("Rsp.DateReg,Rsp.NumDoc,FIO");
  TRspSection* section = RspSection();
  if (section->DocHasSrcFin() && GridTemplate) GridTemplate->Version = 2;

  BtnAdd->setText(QStringLiteral("Приход"));
  BtnAdd->setToolTip(QStringLiteral("Выдача в подотчет..."));
  BtnAddOut = AddButton("BtnAddOut", QStringLiteral("Расход"), QStringLiteral("Возврат подотчета..."), 1000 + actAddReturn);
  BtnAddIn = BtnAdd;
  BtnAddOut->setIcon(BtnAdd->icon());
  // Moves the button so that both ways of adding, receipt and return, stand side by side before
  // the copy button.
  ButtonBar->removeAction(BtnAddOut);
  ButtonBar->insertAction(BtnCopy, BtnAddOut);
  // Tag 0 ties the button to no record action, so its click is connected directly. It stays hidden
  // until SetMasterWindow finds a report window and an installed cash order hook.
  BtnAddFromKas = AddButton("BtnAddFromKas", QStringLiteral("Из кассы"), QStringLiteral("Добавить кассовый ордер"), 0);
  connect(BtnAddFromKas, &QAction::triggered, this, [this] { RunCommand([this] { AddFromCash(); }); });
  BtnAddFromKas->setVisible(false);

  NUtils = AddMenu("NUtils", QStringLiteral("Утилиты"), 0);
  NReNum = AddMenuItem(NUtils, "NReNum", QStringLiteral("Перенумеровать отмеченные..."), 2000);
  connect(NReNum, &QAction::triggered, this, [this] { RunCommand([this] { RenumberMarked(); }); });
  NRegister = new QAction(QStringLiteral("Реестр"), nPrints);
  NRegister->setObjectName(QStringLiteral("NRegister"));
  SetControlTag(NRegister, 2000);
  const QList<QAction*> prints = nPrints->actions();
  // Qt appends the action when the "before" argument is null, so an empty print menu needs no
  // separate case.
  nPrints->insertAction(prints.isEmpty() ? nullptr : prints.first(), NRegister);
  connect(NRegister, &QAction::triggered, this, [this] { RunCommand([this] { PrintRegister(); }); });

  // The base made and loaded its print parameters before this class existed: the list's own
  // defaults stand until the user stores others.
  QString printSection;
  GetPrintSection(printSection);
  if (auto* p = dynamic_cast<TGridPrintParms*>(PrintParms); p && !p->SectionExists(printSection)) ApplyPrintDefaults(*p);

  Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
    if (Column && Column->FieldName().compare(QStringLiteral("Reg"), Qt::CaseInsensitive) == 0) Alignment = taLeftJustify;
  };

  AddTotalsLabel();

  TDBFlt* flt = Filter();
  // Counts the fields again at each call, so every new filter field gets the next position and the
  // order of creation below is the order in the filter.
  const auto next = [flt] { return FltFieldCount(flt, nullptr); };
  FltDateReg = static_cast<TFltDate*>(CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, QStringLiteral("Rsp.DateReg"), QString(),
                                                     QStringLiteral("Период"), QStringLiteral("FltDateReg"), next()));
  // The period is switched on from the start, while the filters on document data below begin
  // switched off.
  FltDateReg->SetIsOn(true);
  SetMainDateFilter(FltDateReg);
  // Placed right after the period; writes nothing itself (GetWhere applies the card's date).
  FltUseDateRest = static_cast<TFltBoolean*>(CreateFltField(QStringLiteral("TFltBoolean"), flt, nullptr, QString(), QString(),
                                                            QStringLiteral("Использовать дату карточки"), QStringLiteral("FltUseDateRest"), next()));
  FltUseDateRest->ToSQL = false;
  FltUseDateRest->Value = true;
  FltUseDateRest->IsNull = false;
  FltUseDateRest->SetIsOn(true);
  FltUseDateRest->UsrEdit = false;
  AddRspCodeTypeFilter(flt, QStringLiteral("Rsp.CodeType"))->SetIsOn(false);
  // An empty direction counts as 0. PrepareQuery agrees with this, as it puts every direction
  // other than 1 into the receipts.
  FltFlgDir = AddRspFlgDirFilter(flt, QStringLiteral("COALESCE(Rsp.FlgDir,0)"));
  FltFlgDir->SetIsOn(false);
  FltEmp = AddRspEmpFilter(flt, QStringLiteral("Rsp.CodeEmp"));
  FltEmp->SetIsOn(false);
  CreateFltField(QStringLiteral("TFltInteger"), flt, nullptr, QStringLiteral("Rsp.NumDoc"), QString(), QStringLiteral("Рег.№"),
                 QStringLiteral("FltNumDoc"), next())
      ->SetIsOn(false);
  // The source of finance is taken from the report, not the document, so this condition works only
  // in a query that joins RspMission as Mis, as the INSERT in PrepareQuery does. For a document
  // outside reports the column is NULL.
  AddSrcFinFilter(flt, nullptr, next(), QStringLiteral("Mis.SrcFin"))->SetIsOn(false);
  CreateFltField(QStringLiteral("TFltReal"), flt, nullptr, QStringLiteral("COALESCE(Rsp.SumDoc,0)"), QString(), QStringLiteral("Сумма"),
                 QStringLiteral("FltSumDoc"), next())
      ->SetIsOn(false);
  AddFltString(flt, nullptr, next(), QStringLiteral("FltComm"), QStringLiteral("Комментарий"), QString(), QStringLiteral("Rsp.Comm"),
               FltOpt(fsoUpCase) | FltOpt(fsoSubMStr) | FltOpt(fsoAstAsLike))
      ->SetIsOn(false);
  FltTableId = static_cast<TFltTableId_*>(CreateFltField(QStringLiteral("TFltTableId_"), flt, nullptr, kSourceExpr, QString(),
                                                         QStringLiteral("Источник"), QStringLiteral("FltTable_Id"), next()));
  FltTableId->SetIsOn(false);
  FltCou = AddCouFilter(flt, QStringLiteral("Rsp.Reg"));
  // The current budget restricts the standalone list through the filter's own condition.
  flt->OnSqlValue = [this](TDBFlt*, QString& Value) {
    if (IsStandalone() && !MasterWindow && CurrentBudCode() != 0)
      AppendAndCond(Value, QStringLiteral("Rsp.BudCode=") + SqlIntLiteral(CurrentBudCode()));
  };

  // Comes after the menus are made, because SetRights shows or hides the renumbering items by the
  // change right.
  SetRights(section->DocRights);
  DropSelectAndRefresh();
  NBud->setVisible(true);
  resize(1000, 480);
}

TGridRspDoc::~TGridRspDoc() = default;

TDBFlt* TGridRspDoc::Filter() { return static_cast<TDBFlt*>(Flt); }

TFormRspMis* TGridRspDoc::ReportWindow() const { return qobject_cast<TFormRspMis*>(MasterWindow.data()); }

bool TGridRspDoc::UnderCard() const { return IsTable(MasterRecord, QStringLiteral("RSPCARD")); }

// The filling in PrepareQuery and the reading in BuildQuery both take the name from here, so they
// can't drift apart.
QString TGridRspDoc::WorkTable() const { return TempTableName(QStringLiteral("#RspDoc")); }


// Either sign is enough: the window being a report form, or the master record coming from
// RspMission without such a window.
bool TGridRspDoc::UnderReport() const { return ReportWindow() || IsTable(MasterRecord, QStringLiteral("RspMission")); }

bool TGridRspDoc::MasterBudgetRules() const {
  return UnderReport() || (UnderCard() && RspSection()->CardByBudget());
}

// Under a report, or under a card kept by budget, the master's budget applies; elsewhere it is the
// current budget of the program. The result goes into new documents, and GetCommandEnabled
// disables adding when it is 0.
int TGridRspDoc::MasterBudget() const { return MasterBudgetRules() ? FieldIntOf(MasterRecord, QStringLiteral("BudCode")) : CurrentBudCode(); }

TFldsRec* TGridRspDoc::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TRspDocRec(qSelect->DatabaseName());
}

void TGridRspDoc::SetRights(const TActionSet& Set) {
  TActionSet s = Set;
  // A return has no right of its own: whoever may change documents may also add one. SetActions
  // derives it the same way.
  if (s.test(actChange)) s.set(actAddReturn);
  TGridTools::SetRights(s);
  const bool change = s.test(actChange);
  if (NUtils) NUtils->menuAction()->setVisible(change);
  if (NReNum) NReNum->setVisible(change);
}

void TGridRspDoc::SetActions(const TActionSet& Set) {
  TActionSet s = Set;
  s.set(actSort);
  if (s.test(actChange)) s.set(actAddReturn);
  TGridTools::SetActions(s);
}

void TGridRspDoc::GetRecordActions(TActionSet& Set) {
  TGridTools::GetRecordActions(Set);
  Set.set(actAddReturn);
}

bool TGridRspDoc::ExecuteAction(int Action) {
  // A return is checked through its own button and then runs as a record action. CheckAction later
  // turns it into an ordinary add and remembers the direction.
  if (Action != actAddReturn) return TGridTools::ExecuteAction(Action);
  BeforeCommand();
  if (!IsCommandAvailable(BtnAddOut)) return false;
  return ExecuteRecordAction(actAddReturn);
}

void TGridRspDoc::PrepareQuery() {
  const QString t = WorkTable();
  const bool srcFin = RspSection()->DocHasSrcFin();
  // Filling, totals and opening all run inside this one callback, because the list's query reads
  // the same temporary table and needs it to exist while it is opened.
  RunDroppingTable(qSelect->DatabaseName(), t, [&] {
    TAmbQuery q;
    q.SetDatabaseName(qSelect->DatabaseName());
    // A temporary table lives as long as the session, so a leftover with this name would make
    // CREATE fail if it weren't dropped first.
    RunQueryLines(&q, false,
                  {QStringLiteral("DROP TABLE IF EXISTS ") + t + QLatin1Char(';'),
                   QStringLiteral("CREATE TEMP TABLE ") + t +
                       QStringLiteral(" (Code INT NULL, FlgDir SMALLINT NULL, BudCode INT NULL, SrcFin INT NULL, Reg SMALLINT NULL,"
                                      " DateReg TIMESTAMP(0) NULL, NumDoc INT NULL, CodeEmp INT NULL, SumIn NUMERIC(19,4) NULL,"
                                      " SumOut NUMERIC(19,4) NULL, CodeType INT NULL, Comm VARCHAR(140) NULL, Table_Id VARCHAR(30) NULL,"
                                      " CodeDoc INT NULL);")});
    QString where;
    GetWhere(where);
    // The INSERT matches columns by position, so this list and the SELECT below must keep the same
    // order, including the optional SrcFin.
    const QString cols = QStringLiteral("Code,FlgDir,DateReg,NumDoc,CodeEmp,BudCode,") + (srcFin ? QStringLiteral("SrcFin,") : QString()) +
                         QStringLiteral("Reg,SumIn,SumOut,CodeType,Comm,Table_Id,CodeDoc");
    // Splits the single sum by direction: 500 with FlgDir 1 becomes SumIn 0 and SumOut 500, while
    // with 0 or NULL it becomes SumIn 500 and SumOut 0. The aliases Rsp and Mis are the ones the
    // conditions from GetWhere are written for.
    RunQueryLines(&q, false,
                  {QStringLiteral("INSERT INTO ") + t + QLatin1Char('(') + cols + QLatin1Char(')'),
                   QStringLiteral("SELECT Rsp.Code,Rsp.FlgDir,Rsp.DateReg,Rsp.NumDoc,Rsp.CodeEmp,Rsp.BudCode,") +
                       (srcFin ? QStringLiteral("Rsp.SrcFin,") : QString()) + QStringLiteral("Rsp.Reg,"),
                   QStringLiteral("CASE Rsp.FlgDir WHEN 1 THEN 0 ELSE Rsp.SumDoc END,CASE Rsp.FlgDir WHEN 1 THEN Rsp.SumDoc ELSE 0 END,"),
                   QStringLiteral("Rsp.CodeType,Rsp.Comm,Rsp.Table_Id,Rsp.CodeDoc"), QStringLiteral("FROM RSPDOC Rsp"),
                   QStringLiteral("LEFT OUTER JOIN RspMission Mis ON Rsp.RspMis=Mis.Id"),
                   where.trimmed().isEmpty() ? QString() : QStringLiteral("WHERE ") + where});
    // Over an empty table this still returns one row, with a count of 0 and NULL sums.
    RunQueryLines(&q, true, {QStringLiteral("SELECT COUNT(*),SUM(SumIn) SumIn,SUM(SumOut) SumOut FROM ") + t});
    OpenWithTotals(q);
  });
}

void TGridRspDoc::BuildQuery() {
  TGridTools::BuildQuery();
  // The person's columns appear only in the standalone list, since a card or report already fixes
  // the person. GetColumns makes the same test, and the two have to agree or a column would lack
  // its field.
  const bool standalone = !MasterWindow && !MasterRecord;
  const bool srcFin = RspSection()->DocHasSrcFin();
  TEmpRefClass* emp = EmployeeRef();
  TBudgetRef* bud = BudgetRef();
  QStringList sql{QStringLiteral("SELECT"), QStringLiteral("Rsp.Code,Rsp.DateReg,Rsp.NumDoc,")};
  if (standalone)
    sql << QStringLiteral("Emp.TabNum,") + (emp ? emp->QualifiedName(QStringLiteral("Emp")) : QStringLiteral("Emp.Family")) + QStringLiteral(" FIO,");
  sql << QStringLiteral("Rsp.SumIn,Rsp.SumOut,r.Name Naznach,Rsp.Comm,") +
             (bud ? bud->QualifiedName(QStringLiteral("Bud")) : QStringLiteral("Bud.Name")) + QStringLiteral(" BudName,");
  if (srcFin) sql << QStringLiteral("Rsp.SrcFin,");
  // The work table takes the alias that RSPDOC has in PrepareQuery, so sort fields such as
  // Rsp.DateReg fit here too. The outer joins keep documents whose type, person or budget isn't
  // found.
  sql << QStringLiteral("Rsp.Reg,Rsp.CodeDoc,Rsp.Table_Id") << QStringLiteral("FROM ") + WorkTable() + QStringLiteral(" Rsp")
      << QStringLiteral("LEFT OUTER JOIN Reference r ON (r.Code=Rsp.CodeType)");
  if (standalone) sql << QStringLiteral("LEFT OUTER JOIN Employee Emp ON Emp.KeyEmp=Rsp.CodeEmp");
  sql << (bud ? bud->GetJoin(QStringLiteral("Bud"), QStringLiteral("Rsp.BudCode"))
              : QStringLiteral("LEFT OUTER JOIN BuhSrcFin Bud ON Bud.Id=Rsp.BudCode"));
  AssignOrdered(sql);
}

void TGridRspDoc::GetWhere(QString& Text) {
  // The restrictions have a strict precedence. ExplicitWhere, if given, stands alone; next comes
  // the report's key, also alone, so the period and other filters can't hide a report's documents.
  // Only otherwise are the filter, card, place and card date joined with AND.
  Text.clear();
  if (!ExplicitWhere.trimmed().isEmpty()) {
    Text = ExplicitWhere;
    return;
  }
  if (UnderReport()) {
    // An unsaved report has no documents yet: the key 0 would name every document outside reports.
    const int report = FieldIntOf(MasterRecord, QStringLiteral("Id"));
    Text = report != 0 ? QStringLiteral("Rsp.RspMis=") + SqlIntLiteral(report) : QStringLiteral("1=0");
    return;
  }
  QString flt;
  TGridTools::GetWhere(flt);
  // The brackets keep an OR inside the filter from escaping the conditions added after it.
  if (!flt.trimmed().isEmpty()) AppendAndCond(Text, QLatin1Char('(') + flt + QLatin1Char(')'));
  if (UnderCard()) {
    AppendAndCond(Text, QStringLiteral("Rsp.CodeEmp=") + SqlIntLiteral(FieldIntOf(MasterRecord, QStringLiteral("CodeEmp"))));
    if (RspSection()->CardByBudget())
      AppendAndCond(Text, QStringLiteral("Rsp.BudCode=") + SqlIntLiteral(FieldIntOf(MasterRecord, QStringLiteral("BudCode"))));
  }
  if (const QString place = RspSettings().PlaceCondition(QStringLiteral("Rsp.Place")); !place.isEmpty()) AppendAndCond(Text, place);
  // A master without DateRest, or no master at all, gives an empty date and adds nothing.
  // Otherwise documents dated on the card's date itself are still included.
  const TDateTime rest = DateOf(MasterRecord, "DateRest");
  if (!rest.IsZero() && FltUseDateRest && FltUseDateRest->GetIsOn() && FltUseDateRest->Value)
    AppendAndCond(Text, QStringLiteral("Rsp.DateReg>=") + SqlDateLiteral(rest));
}

void TGridRspDoc::GetOrderBy(QString& Text) {
  TGridTools::GetOrderBy(Text);
  // Embedded the list has no name column to sort by.
  if (MasterWindow || MasterRecord) {
    QStringList items = Text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Only the first word of each item is compared, so "FIO DESC" is removed as well. Splitting at
    // commas expects plain field names rather than function calls with several arguments.
    items.removeIf([](const QString& Item) { return Item.trimmed().section(QLatin1Char(' '), 0, 0).compare(QStringLiteral("FIO"), Qt::CaseInsensitive) == 0; });
    Text = items.join(QLatin1Char(','));
  }
  // The key as last sort field gives rows with equal date and number a fixed order. Embedded,
  // "Rsp.DateReg,Rsp.NumDoc,FIO" becomes "Rsp.DateReg,Rsp.NumDoc,Rsp.Code".
  Text += Text.trimmed().isEmpty() ? QStringLiteral("Rsp.Code") : QStringLiteral(",Rsp.Code");
}

void TGridRspDoc::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("Дата;Rsp.DateReg;10") << QStringLiteral("Рег.№;Rsp.NumDoc;10") << QStringLiteral("Назначение;Naznach;10");
  if (!MasterWindow && !MasterRecord) List << QStringLiteral("Ф.И.О.;FIO;30");
  List << QStringLiteral("Приход;SumIn;10") << QStringLiteral("Расход;SumOut;10") << QStringLiteral("Приложение;Rsp.Comm;30")
       << QStringLiteral("Источник;Rsp.Table_Id;30") << QStringLiteral("Бюджет;BudName;15");
  if (RspSection()->DocHasSrcFin()) List << QStringLiteral("Ист.фин.;Rsp.SrcFin;8");
  List << QStringLiteral("ЦОУ;Rsp.Reg;12");
}

void TGridRspDoc::SetupFields(TDataSet* DataSet) {
  TGridRspList::SetupFields(DataSet);
  if (!DataSet) return;
  TField* codeDoc = DataSet->FindField(QStringLiteral("CodeDoc"));
  // The handler keeps a pointer to the CodeDoc field of the same data set, so it reads the row
  // being drawn. A table id outside the three known ones shows as blank.
  if (TField* f = DataSet->FindField(QStringLiteral("Table_Id")))
    f->OnGetText = [codeDoc](TField& F, QString& Text, bool) {
      const QString id = F.AsString().trimmed();
      if (id.compare(kRspOwnTable, Qt::CaseInsensitive) == 0 || (codeDoc && codeDoc->AsInteger() == 0)) Text = QStringLiteral("Подотчет");
      else if (id.compare(kRspKOrderTable, Qt::CaseInsensitive) == 0) Text = QStringLiteral("Касса");
      else if (id.compare(kRspStorDocTable, Qt::CaseInsensitive) == 0) Text = QStringLiteral("Stor");
      else Text.clear();
    };
}

// True only while the surrounding report window writes its own record and was opened to add or
// copy, that is, while the report may not be stored yet.
bool TGridRspDoc::NewReport() const {
  TFormRspMis* report = ReportWindow();
  return report && report->WritesRecord && report->ModeIn(report->ResultMode, {actAdd, actCopy});
}

// A new document's window opens on a new report without storing it: the report is checked
// now and written by the document's own save.
bool TGridRspDoc::SaveMaster() { return NewReport() ? ValidateMaster() : TGridRspList::SaveMaster(); }

// Stores a new report just before its document, then copies the report's key into the document, as
// the key is known only after that save. It calls the inherited SaveMaster directly because this
// class's override would merely validate. For a report that isn't new it does nothing and
// succeeds.
bool TGridRspDoc::StoreReportFor(TFldsRec* Doc) {
  if (!NewReport()) return true;
  if (!TGridRspList::SaveMaster()) return false;
  SetFieldOf(Doc, QStringLiteral("RspMis"), Variant(FieldIntOf(ReportWindow()->GetRecord(), QStringLiteral("Id"))));
  return true;
}

void TGridRspDoc::CheckAction(int& Action, const Variant& Key) {
  // The direction is reset at every action, so a return that was started earlier can't leak into a
  // later plain add.
  FDirection = 0;
  if (Action == actAddReturn) {
    Action = actAdd;
    FDirection = 1;
  }
  // The base sees an ordinary add, because the return was translated above. It may also cancel the
  // action, hence the actNone test that follows.
  TGridTools::CheckAction(Action, Key);
  TFldsRec* rec = DataRec;
  if (!rec || Action == actNone) return;
  const bool report = UnderReport();
  const int reportKey = report ? FieldIntOf(MasterRecord, QStringLiteral("Id")) : 0;
  const auto set = [rec](const char* Name, const Variant& Value) { SetFieldOf(rec, QLatin1String(Name), Value); };
  if (Action == actAdd) {
    set("BudCode", Variant(MasterBudget()));
    if (TFldRec* d = rec->FindField(QStringLiteral("DateReg"))) d->SetAsDateTime(TDateTime::Today());
    set("Place", Variant(CurrentPlace()));
    set("Shuser", Variant(CurrentLoginName()));
    set("FlgDir", Variant(FDirection));
    if (MasterRecord && MasterRecord->FindField(QStringLiteral("CodeEmp")))
      set("CodeEmp", Variant(FieldIntOf(MasterRecord, QStringLiteral("CodeEmp"))));
    set("CodeType", Variant(FDirection == 1 ? RspSettings().CodeType1() : RspSettings().CodeType0()));
    set("Table_Id", Variant(kRspOwnTable));
    if (report) {
      set("RspMis", Variant(reportKey));
      // Proposes what the report still lacks to balance: with receipts of 1000 and expenses of 700
      // in the list, the new sum starts at 300.
      if (TFldRec* s = rec->FindField(QStringLiteral("SumDoc"))) s->SetAsCurrency(SumIn - SumOut);
      // Only the first document of a report inherits its type and comment. A report type of 0
      // leaves the default from the settings in place.
      if (!HasRecords()) {
        if (const int type = FieldIntOf(MasterRecord, QStringLiteral("CodeType")); type != 0) set("CodeType", Variant(type));
        set("Comm", Variant(FieldTextOf(MasterRecord, QStringLiteral("Comm"))));
      }
    }
  } else if (Action == actCopy) {
    set("Place", Variant(CurrentPlace()));
    set("Shuser", Variant(CurrentLoginName()));
    set("RspMis", Variant(reportKey));
    set("CodeDoc", Variant(0));
    set("Table_Id", Variant(kRspOwnTable));
  }
  // A copy has by now lost its link to a source: CodeDoc is 0 and the table is the own one, so
  // copying a cash document gives an independent one. New records leave here, as the checks below
  // concern stored documents.
  if (Action == actAdd || Action == actCopy) {
    set("Reg", Variant(OwnCouNo()));
    return;
  }
  if (Action != actChange && Action != actDelete) return;
  // Documents that came from a cash order belong to the cash journal, so changing or deleting them
  // here becomes viewing.
  if (FieldTextOf(rec, QStringLiteral("Table_Id")).trimmed().compare(kRspKOrderTable, Qt::CaseInsensitive) == 0) {
    ShowMessage(QStringLiteral("Документ введен в кассе"));
    Action = actView;
    return;
  }
  TBuhSection* buh = BuhSection();
  // A default section stands in when the program has none, so the date checks below need no null
  // tests.
  TBuhSection plain;
  if (!buh) buh = &plain;
  const int budget = FieldIntOf(rec, QStringLiteral("BudCode"));
  // True ends the checks and leaves the action as requested. Otherwise the document's entries
  // decide: one entry dated before the first open date of its budget is enough to turn the action
  // into a view.
  if (buh->CheckDateOpen(budget, QStringLiteral("Дата документа"), DateOf(rec, "DateReg"))) return;
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  const int code = FieldIntOf(rec, QStringLiteral("Code"));
  if (CountDocEntriesBefore(&q, QString(), 0, kRspOwnTable, code, buh->FirstOpenDate(budget)) > 0) {
    ShowMessage(QStringLiteral("Дата документа \rменьше даты последнего закрытого периода проводок"));
    Action = actView;
  }
}

void TGridRspDoc::GetCommandEnabled(QObject* Control, bool& Enabled) {
  TGridTools::GetCommandEnabled(Control, Enabled);
  const int action = TagAction(ControlTag(Control));
  // A new document takes its budget from the main form or from its master: none, no add.
  if (Enabled && (action == actAdd || action == actAddReturn)) Enabled = MasterBudget() != 0;
}

void TGridRspDoc::SetMasterWindow(TAmbForm* Window) {
  TGridTools::SetMasterWindow(Window);
  // The name column depends on whether there is a master, so the columns have to be built anew
  // when the window changes.
  SetRebuildColumns(true);
  const bool embedded = Window != nullptr;
  // Asks the window itself for its record, so the test doesn't depend on MasterRecord having been
  // set already.
  if (IsTable(WindowRecord(Window), QStringLiteral("RSPCARD"))) {
    Filter()->SetCanSave(false);
    SetSubType(QStringLiteral("RspCard"));
  }
  FltUseDateRest->UsrEdit = embedded;
  NBud->setVisible(!embedded);
  BtnAddFromKas->setVisible(ReportWindow() != nullptr && static_cast<bool>(RspDocHooks::SelectCashOrder));
  // The name leaves the default order because the query of an embedded list doesn't select FIO.
  DefaultOrder = QStringLiteral("Rsp.DateReg,Rsp.NumDoc");
}

QString TGridRspDoc::ListCaption() {
  QString text = kCaption + QLatin1Char(' ') + (FltDateReg ? FltDateReg->GetValueCaption() : QString());
  if (!MasterWindow && !MasterRecord && CurrentBudCode() != 0) text += QStringLiteral(" (") + CurrentBudName().trimmed() + QLatin1Char(')');
  return text;
}

QList<int> TGridRspDoc::MarkedCodes() {
  QList<int> codes;
  TDataSet* ds = GetDataSet();
  IAmbDBGrid* g = GetGridIntf();
  if (!ds || !ds->Active() || ds->IsEmpty()) return codes;
  // With nothing marked the current row is marked, so the command acts on the row the user stands
  // on.
  if (g && g->GetSelectedCount() == 0) g->SetCurrentRowSelected(true);
  const TBookmark here = ds->GetBookmark();
  QList<QPair<int, int>> rows;  // row number, key
  const int marked = g ? g->GetSelectedCount() : 0;
  for (int i = 0; i < marked; ++i) {
    const TBookmark b = g->GetSelectedBookmark(i);
    if (!ds->BookmarkValid(b)) continue;
    ds->GotoBookmark(b);
    rows << qMakePair(ds->RecNo(), ds->FieldByName(QStringLiteral("Code"))->AsInteger());
  }
  if (ds->BookmarkValid(here)) ds->GotoBookmark(here);
  // Sorts by row number so that the result follows the list, not the order of marking: rows 7 and
  // 3 with codes 40 and 12 give 12, 40. RenumberMarked relies on this to number documents as they
  // are displayed.
  std::sort(rows.begin(), rows.end());
  for (const auto& r : rows) codes << r.second;
  return codes;
}

void TGridRspDoc::RenumberMarked() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return;
  // The number of the current document is offered as the starting number.
  QString value = ds->FieldByName(QStringLiteral("NumDoc"))->AsString().trimmed();
  if (!GridWindowHooks::InputQuery || !GridWindowHooks::InputQuery(QStringLiteral("Перенумеровать..."), QStringLiteral("Нач.номер"), value))
    return;
  bool ok = false;
  const int start = value.trimmed().toInt(&ok);
  if (!ok) throw EConvertError(QStringLiteral("'") + value + QStringLiteral("' - недопустимое целое значение"));
  // Codes and current key are read while the data set is still open. It must then be closed and
  // reopened, because the list shows a copy of the documents made at opening and wouldn't
  // otherwise pick up the new numbers.
  const QList<int> codes = MarkedCodes();
  const Variant key = CurrentKey();
  RenumberRspDocs(qSelect->DatabaseName(), codes, start);
  SetQueryActive(false);
  LocateKey(key);
  Reopen();
}

void TGridRspDoc::AddFromCash() {
  TFormRspMis* report = ReportWindow();
  if (!report || !RspDocHooks::SelectCashOrder || !CanLeaveMaster()) return;
  // A new report is checked before the choice and stored with the order moved into it.
  if (NewReport() && !ValidateMaster()) return;
  TFldsRec* mis = MasterRecord ? MasterRecord : report->GetRecord();
  // Offers only orders for the report's person, accounting unit and budget that aren't flagged as
  // advances yet. The selector's query has to name the order table Ord for this text to fit.
  const QString condition = QStringLiteral("COALESCE(Ord.SprKor,0)=3") + QStringLiteral(" AND Ord.CodeKor=") +
                            SqlIntLiteral(FieldIntOf(mis, QStringLiteral("CodeEmp"))) + QStringLiteral(" AND Ord.RegCode=") +
                            SqlIntLiteral(FieldIntOf(mis, QStringLiteral("Reg"))) + QStringLiteral(" AND Ord.BudCode=") +
                            SqlIntLiteral(FieldIntOf(mis, QStringLiteral("BudCode"))) + QStringLiteral(" AND COALESCE(Ord.flgacc,0)=0");
  const int order = RspDocHooks::SelectCashOrder(this, condition);
  if (order == 0) return;
  // What the move writes is the report's to take back when it is left unsaved.
  TWriteJournalScope journal(report->IsEditMode(report->Mode) ? &report->StoredJournal : nullptr);
  // Calls the inherited method because this class's SaveMaster only validates a new report. The
  // move below needs the stored report, as it reads the report's key from the record.
  if (NewReport() && !TGridRspList::SaveMaster()) return;
  if (!MoveCashOrderToReport(qSelect->DatabaseName(), order, FieldIntOf(report->GetRecord(), QStringLiteral("Id")))) return;
  ReopenAtCurrentRow();
  DoDataChanged();
  report->SetModified(true);
}

TCustomGridPrintParms* TGridRspDoc::CreatePrintParms() {
  TCustomGridPrintParms* parms = TGridTools::CreatePrintParms();
  if (auto* p = dynamic_cast<TGridPrintParms*>(parms)) ApplyPrintDefaults(*p);
  return parms;
}

TPrnGridStruct* TGridRspDoc::CreatePrintStruct() {
  TPrnGridStruct* print = TGridTools::CreatePrintStruct();
  // Only PrintRegister sets this flag; ordinary printing keeps the structure the base built.
  if (!print || !PrintingRegister) return print;
  IAmbDBGrid* g = GetGridIntf();
  QStringList columns;
  const QStringList wanted{QStringLiteral("NumDoc"), QStringLiteral("FIO"), QStringLiteral("Naznach"),
                           QStringLiteral("Comm"), QStringLiteral("SumIn"), QStringLiteral("SumOut")};
  // Collects indexes of visible columns, in grid order rather than in the order of the wanted
  // names. A column the user has hidden, or FIO in an embedded list, is simply left out.
  for (int i = 0; g && i < g->GetColumnCount(); ++i)
    if (TField* f = g->GetColumnField(i); f && g->GetColumnVisible(i) && wanted.contains(f->FieldName(), Qt::CaseInsensitive))
      columns << QString::number(i);
  print->ColumnList = columns.join(QLatin1Char(','));
  print->Parms->Totals.Enabled = true;
  print->TotalFields = QStringList{QStringLiteral("SumIn"), QStringLiteral("SumOut")};
  return print;
}

void TGridRspDoc::PrintRegister() {
  if (!HasRecords()) return;
  const QString saved = PrintParms ? PrintParms->Title : QString();
  PrintingRegister = true;
  // The destructor restores the flag and the title even if printing throws. Otherwise later
  // ordinary prints would come out as registers with the wrong title.
  struct TRestore {
    TGridRspDoc* W;
    QString Title;
    ~TRestore() {
      W->PrintingRegister = false;
      if (W->PrintParms) W->PrintParms->Title = Title;
    }
  } restore{this, saved};
  if (PrintParms) PrintParms->Title = QStringLiteral("Реестр");
  PrintGrid(1);
}
