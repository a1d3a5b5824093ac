/*
 * Copies the plan items that pass the filters into a temporary table, adds one row with their
 * total, and shows that table for viewing, printing and export. PrepareQuery has to fill the table
 * before the query from BuildQuery can run, so it passes the opening along as a callback. Filters
 * act while the table is filled, which makes the total cover the filtered items alone. IsAll marks
 * the total row, and both the date column's caption and the view button depend on it.
 */
#include "GridZakPlanGraph.h"

#include "AmbContainers.h"
#include "AmbDBGrid.h"
#include "AmbDBGridView.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BandedHeader.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FltField.h"
#include "FltSelect.h"
#include "FltString.h"
#include "FormZakPlanHdr.h"
#include "GridPrintParms.h"
#include "GridRowLines.h"
#include "GridTemplate.h"
#include "LogRecAvto.h"
#include "SqlUtils.h"
#include "WindowActions.h"
#include "ZakLimDistr.h"
#include "ZakRules.h"
#include "ZakTypeRef.h"

#include <xlsxwriter.h>

namespace {

const QString kTmp = QStringLiteral("tmp_PlanGraph");
// The columns copied for each item. IsAll is left out, so it is not among the values an item
// brings; the total row sets it to 1. A column added here must also be in the CREATE TABLE text of
// PrepareQuery.
const char* const kColumns = "Id,DateReg,NumReg,Code,Comm,BegCost,DateRazm,DateExec,TypeCode,IzmComm,IzvNum,Reg";

// Shared by creation and reset, so both end with the same defaults. Parameters of another type are
// left as they are. The grid's own totals are off because the total is already a row of the data.
void ApplyPlanGraphParms(TCustomGridPrintParms* Parms) {
  if (auto* p = dynamic_cast<TGridPrintParms*>(Parms)) {
    p->Orientation = 1;
    p->CutColumn = true;
    p->SetDetailAutoHeight(true);
    p->Totals.Enabled = false;
  }
}

}  // namespace

_TGridToExcel::_TGridToExcel(QObject* Owner) : TGridToExcel(Owner) {
  AutoFitColumns = false;
  FrameCells = true;
  UseGridLook = true;
}

void _TGridToExcel::PageSetup() {
  TGridToExcel::PageSetup();
  // One page wide; 0 tall leaves the height to the rows.
  worksheet_fit_to_pages(Sheet->Handle(), 1, 0);
}

TGridZakPlanGraph::TGridZakPlanGraph(QWidget* Parent) : TGridPrint(Parent) {
  // A second window under the same owner must not take the first one's name.
  QString name = UniqueComponentName(
      [this, Parent](const QString& N) {
        // The predicate answers whether a name is taken. Without a parent there are no siblings to
        // clash with; with one, this window is already among the children and must skip itself.
        if (!Parent) return false;
        for (const QObject* child : Parent->children())
          if (child != this && child->objectName().compare(N, Qt::CaseInsensitive) == 0) return true;
        return false;
      },
      QStringLiteral("TGridZakPlanGraph"));
  setObjectName(name.isEmpty() ? QStringLiteral("GridZakPlanGraph") : name);
  setWindowTitle(QStringLiteral("Планы-графики размещения заказов"));
  GridTemplate->Version = 2;
  auto* flt = EnsureDBFlt(this);
  // Each field is placed at the current field count, that is, at the end, so the order of these
  // calls is the order in the filter.
  auto make = [flt](const char* Class, const char* Column, const char* Title, const char* Name) {
    return CreateFltField(QString::fromLatin1(Class), flt, nullptr, QString::fromLatin1(Column), QString(), QString::fromUtf8(Title),
                          QString::fromLatin1(Name), FltFieldCount(flt, nullptr));
  };
  auto text = [flt](const char* Column, const char* Title, const char* Name) {
    AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QString::fromLatin1(Name), QString::fromUtf8(Title), QString(),
                 QString::fromLatin1(Column), FltOpt(fsoSubMStr));
  };
  text("Hdr.Code", "№ заказа (лота) в плане-графике", "FltCode");
  make("TFltDate", "Hdr.DateBeg", "Срок действия (с))", "FltDateBeg")->Zoomed = true;
  text("Hdr.Comm", "Сведения о позиции", "FltComm");
  make("TFltReal", "Hdr.BegCost", "Ориентировочная начальная (максимальная) цена контракта", "FltCost")->Zoomed = true;
  make("TFltPeriod", "Hdr.DateRazm", "Срок размещения заказа", "FltDateRazm");
  make("TFltPeriod", "Hdr.DateExec", "Срок исполнения контракта", "FltDateExec");
  AddFltSelect(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltTypeCode"), QStringLiteral("Способ размещения заказа"), QString(),
               QStringLiteral("Hdr.TypeCode"), kZakTypeRef, true);
  text("Hdr.IzmComm", "Обоснование внесения изменений", "FltIzmComm");
  FltCou = AddCouFilter(flt, QStringLiteral("Hdr.Reg"));
  if (FltCou) {
    // The field starts switched off and is kept out of the generated SQL, because GetWhere adds
    // its condition itself.
    FltCou->SetIsOn(false);
    FltCou->ToSQL = false;
  }
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("ZakPlanHdr");
  KeyFields = QStringLiteral("Id");
  DefaultOrder = QStringLiteral("Hdr.DateReg,Hdr.Code");
  SetAutoSave(true);
  SetStoreColumns(true);
  if (Grid) Grid->SetMultiSelected(true);
  EditFormClass = TFormClass::Of<TFormZakPlanHdr>();
  SetActions(MakeActionSet({actView, actPrint, actFilter, actSort}));
  if (TAmbDBGrid* grid = DataGrid()) {
    // Reg is an integer column but is shown as text, so it is aligned like text.
    grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
      if (Column && Column->FieldName().compare(QStringLiteral("Reg"), Qt::CaseInsensitive) == 0) Alignment = taLeftJustify;
    };
    KeepRowLines(grid, 2);
  }
  // The base made its print parameters before this class's defaults could apply.
  delete PrintParms;
  // A virtual call from a base constructor does not reach this class's override, so the object is
  // made again here. Loading follows, since creating it later would discard what was loaded.
  PrintParms = CreatePrintParms();
  LoadPrintParms();
  // Moving onto the total row or off it switches the view button.
  auto previous = DataSource->OnDataChange;
  DataSource->OnDataChange = [this, previous](TDataSource& Source, TField* Field) {
    if (previous) previous(Source, Field);
    // A null Field stands for a change of the whole record, such as a cursor move. A change in one
    // field does not touch the buttons.
    if (!Field) RefreshActionControls();
  };
  resize(1100, 460);
}

TFldsRec* TGridZakPlanGraph::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TLogRecAvto(QStringLiteral("ZakPlanHdr"));
}

void TGridZakPlanGraph::BeforePrintGrid() { PlaceCaptionTitle(); }

TCustomGridPrintParms* TGridZakPlanGraph::CreatePrintParms() {
  TCustomGridPrintParms* parms = TGridPrint::CreatePrintParms();
  ApplyPlanGraphParms(parms);
  return parms;
}

// The base reset knows nothing of this layout, so its values are overlaid again afterwards.
void TGridZakPlanGraph::ResetPrintParms() {
  TGridPrint::ResetPrintParms();
  ApplyPlanGraphParms(PrintParms);
}

QObject* TGridZakPlanGraph::CreateExcelExporter() { return new _TGridToExcel(this); }

void TGridZakPlanGraph::GetWhere(QString& Text) {
  TGridPrint::GetWhere(Text);
  QString cou;
  CouCondition(QString(), 0, FltCou, cou, QStringLiteral("Hdr.Reg"));
  if (!cou.isEmpty()) AppendAndCond(Text, cou);
}

// BuildQuery puts this text straight after ORDER BY without a test, so it must not end up empty.
void TGridZakPlanGraph::GetOrderBy(QString& Text) {
  TGridPrint::GetOrderBy(Text);
  Text = ZakPlanOrder(Text, DefaultOrder);
}

void TGridZakPlanGraph::PrepareQuery() {
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  QString where;
  GetWhere(where);
  // The total is summed from the temporary table, so it is inserted after the items. An aggregate
  // without GROUP BY returns a row even for an empty table; HAVING COUNT(*)>0 drops it, so an
  // empty plan shows no total. For items of 100 and 250 the added row has IsAll 1 and BegCost 350,
  // with its other columns NULL.
  FillZakPlanTable(&q, kTmp,
                   QStringLiteral("CREATE TEMP TABLE tmp_PlanGraph (IsAll SMALLINT NULL, Id INT NULL, DateReg TIMESTAMP(0) NULL, NumReg INT NULL,"
                                  " Code VARCHAR(40) NULL, Comm VARCHAR(250) NULL, BegCost NUMERIC(19,4) NULL, DateRazm TIMESTAMP(0) NULL,"
                                  " DateExec TIMESTAMP(0) NULL, TypeCode INT NULL, IzmComm VARCHAR(150) NULL, IzvNum VARCHAR(100) NULL,"
                                  " Reg INT NULL)"),
                   QString::fromLatin1(kColumns), where,
                   QStringLiteral("INSERT INTO tmp_PlanGraph (IsAll,BegCost) SELECT 1,SUM(BegCost) FROM tmp_PlanGraph HAVING COUNT(*)>0"),
                   [this] { PrepareAndOpenQuery(); });
}

void TGridZakPlanGraph::BuildQuery() {
  TGridPrint::BuildQuery();
  QString order;
  GetOrderBy(order);
  // There is no WHERE here because the rows were filtered on the way into the table. The alias Hdr
  // matches the one in the column list and default order. The join must stay outer: the total row
  // has no TypeCode, and an inner join would lose it.
  qSelect->SQL().Assign({QStringLiteral("SELECT Hdr.Id,Hdr.IsAll,Hdr.DateReg,Hdr.NumReg,Hdr.Code,Hdr.Comm,Hdr.BegCost,Hdr.DateRazm,Hdr.DateExec,"
                                        "Hdr.TypeCode,Typ.name TypName,Hdr.IzmComm,Hdr.IzvNum,Hdr.Reg"),
                         QStringLiteral("FROM tmp_PlanGraph Hdr"), QStringLiteral("LEFT OUTER JOIN ZakType Typ ON Typ.Id=Hdr.TypeCode"),
                         QStringLiteral("ORDER BY ") + order});
}

void TGridZakPlanGraph::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Опубликовано;Hdr.DateReg;14") << QStringLiteral("№ заказа (лота) в плане-графике;Hdr.Code;24")
       << QStringLiteral("Сведения о позиции;Hdr.Comm;30")
       << QStringLiteral("Ориентировочная начальная (максимальная) цена контракта;Hdr.BegCost;20")
       << QStringLiteral("Срок размещения заказа;Hdr.DateRazm;14") << QStringLiteral("Срок исполнения контракта;Hdr.DateExec;14")
       << QStringLiteral("Способ размещения заказа;TypName;14") << QStringLiteral("Обоснование внесения изменений;Hdr.IzmComm;30")
       << QStringLiteral("Извещение № / Контракт №;Hdr.IzvNum;15") << QStringLiteral("ЦОУ;Hdr.Reg;10;v");
}

void TGridZakPlanGraph::SetupFields(TDataSet* DataSet) {
  TGridPrint::SetupFields(DataSet);
  if (!DataSet) return;
  TField* all = DataSet->FindField(QStringLiteral("IsAll"));
  for (const char* n : {"DateRazm", "DateExec"})
    if (TField* f = DataSet->FindField(QLatin1String(n))) f->SetDisplayFormat(QStringLiteral("mm.yyyy"));
  // The total row has no registration date, so this column has room for its caption. Other rows
  // keep the field's usual text.
  if (TField* f = DataSet->FindField(QStringLiteral("DateReg")); f && all)
    f->OnGetText = [all](TField& F, QString& Text, bool Display) { Text = all->AsInteger() == 1 ? QStringLiteral("ИТОГО:") : F.DefaultText(Display); };
  if (TField* f = DataSet->FindField(QStringLiteral("Reg")))
    ShowCouNumberText(f);
}

void TGridZakPlanGraph::RebuildColumns() {
  TGridPrint::RebuildColumns();
  if (!Grid) return;
  // The plan-schedule's long headings take four lines.
  SetWrappedHeader(Grid, 4);
}

bool TGridZakPlanGraph::IsTotalsRow() const {
  TDataSet* ds = GetDataSet();
  // An inactive or empty set has no current row whose IsAll could be read.
  if (!ds || !ds->Active() || ds->IsEmpty()) return false;
  TField* f = ds->FindField(QStringLiteral("IsAll"));
  return f && f->AsInteger() != 0;
}

void TGridZakPlanGraph::RefreshActionControls() {
  TGridPrint::RefreshActionControls();
  // The button is only ever disabled here; the base call above settles its state for an ordinary
  // item.
  if (IsTotalsRow() && BtnView) BtnView->setEnabled(false);
}
