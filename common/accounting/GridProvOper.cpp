/*
 * Lists operations, each being the entries of BUHPROV that share source table, document, budget
 * and Reg, summed into one row. SetQueryActive works in steps: it creates a temporary table, fills
 * it with the grouped entries that pass the filter, adds date, number and text, lets the base open
 * the list and drops the table. BuildQuery therefore reads the temporary table, while the
 * conditions of GetWhere and FltSqlValue act on BUHPROV. Both tables go by the alias Prv in their
 * queries.
 */
#include "GridProvOper.h"

#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbFormList.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhGetText.h"
#include "BuhRecords.h"
#include "BuhRights.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DMBmp.h"
#include "DataSet.h"
#include "FltNumeric.h"
#include "FormBudSel.h"
#include "GridProv.h"
#include "GridTemplate.h"
#include "MenuBuh.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtGui/QPainter>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>

namespace {

const QString kTemp = QStringLiteral("tmp_Provs");

int IntOf(TDataSet* Ds, const char* Field) {
  TField* f = Ds ? Ds->FindField(QLatin1String(Field)) : nullptr;
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

void RunLines(const QStringList& Lines) {
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  RunQueryLines(q.get(), false, Lines);
}

}  // namespace

TGridProvOper::TGridProvOper(QWidget* Parent) : TGridEntryOps(Parent) {
  TDBFlt* flt = EnsureDBFlt(this);
  // The book's filter fields less the account groups, colours, COSGU difference and key.
  const TEntryListFilters f = AddEntryListFilters(flt, false);
  FltDateReg = f.DateReg;
  FltDeb = f.Deb;
  FltCre = f.Cre;
  SetMainDateFilter(FltDateReg);
  AddHeadCouFilterOn(flt);
  flt->OnSqlValue = [this](TDBFlt* Sender, QString& Value) { FltSqlValue(Sender, Value); };
  flt->SetCanSave(true);
  flt->SetAutoRead(true);

  setWindowTitle(QStringLiteral("Журнал операций"));
  qSelect->SetDatabaseName(BuhDatabaseName());
  // The key of a row is the lowest KeyProv of its operation, so it also names a real entry in
  // BUHPROV.
  KeyFields = QStringLiteral("KeyProv");
  TableName = QStringLiteral("BUHPROV");
  DefaultOrder = QStringLiteral("Prv.DateDoc,Prv.NumDoc");
  GridTemplate->Version = 4;
  SetAutoSave(true);
  SetStoreColumns(true);

  AddOperationButton();
  AddBudgetMenu();

  Grid->OnDrawCell = [this](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState S) { DrawCell(G, Col, Row, P, R, S); };
  Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
    if (Column && Column->FieldName().compare(QLatin1String("Reg"), Qt::CaseInsensitive) == 0) Alignment = taLeftJustify;
  };

  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actFilter, actSort}));
  SetRights(BuhRights() ? BuhRights()->EntryRights : RecordActionSet());
  CollectActions();
  resize(900, 480);
}

TGridProvOper::~TGridProvOper() { DropTempTable(); }

// ---- query ----

void TGridProvOper::FltSqlValue(TDBFlt* Sender, QString& Value) {
  (void)Sender;
  Value = PlanIdCondSql(QStringLiteral("Prv.Plan_Id"));
  // A BudgetLimit of 3 adds Prv.BudCode=3; 0 lets entries of every budget through.
  if (BudgetLimit != 0) AppendAndCond(Value, QStringLiteral("Prv.BudCode=") + SqlIntLiteral(BudgetLimit));
}

void TGridProvOper::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  QString deb, cre;
  // An empty debit condition means that nothing limits the centres, so the credit side is not
  // asked. Otherwise one side is enough: with centre 5 as the condition, an entry with DebReg 5
  // and CreReg 7 is listed.
  CouCondition(QString(), OwnCouNo(), FltHeadCou, deb, QStringLiteral("Prv.DebReg"));
  if (deb.isEmpty()) return;
  CouCondition(QString(), OwnCouNo(), FltHeadCou, cre, QStringLiteral("Prv.CreReg"));
  AppendAndCond(Text, QLatin1Char('(') + deb + QStringLiteral(" OR ") + cre + QLatin1Char(')'));
}

void TGridProvOper::BuildQuery() {
  TGridTools::BuildQuery();
  QString order;
  GetOrderByClause(order);
  TBudgetRef* bud = BudgetRef();
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Prv.KeyProv,Prv.DateDoc,Prv.NumDoc,"), QStringLiteral("Prv.SumPrv,Prv.Comm,"),
                         QStringLiteral("Prv.Doc_Id,Prv.Table_Id,"), QStringLiteral("Prv.Cnt"), QStringLiteral(",Prv.BudCode,Bud.Name BudName"),
                         QStringLiteral(",Prv.Reg"), QStringLiteral("FROM ") + kTemp + QStringLiteral(" Prv"),
                         bud ? bud->GetJoin(QStringLiteral("Bud"), QStringLiteral("Prv.BudCode"))
                             : SqlLeftJoin(QStringLiteral("BuhSrcFin Bud"), QStringLiteral("Prv.BudCode=Bud.Id")),
                         order});
}

// Lets no exception out, which the destructor and the catch block of SetQueryActive rely on:
// thrown from a destructor it would end the program, and thrown from the catch block it would
// replace the error being reported.
void TGridProvOper::DropTempTable() {
  try {
    RunLines({QStringLiteral("DROP TABLE IF EXISTS ") + kTemp});
  } catch (...) {
    // Errors of the drop are of no consequence: the table lives in this session only.
  }
}

void TGridProvOper::SetQueryActive(bool Active) {
  if (!Active) {
    TGridTools::SetQueryActive(false);
    return;
  }
  // The filter's condition is taken here for the INSERT below; the SELECT of the list itself
  // carries none.
  QString where;
  GetWhereClause(where);
  // Kept for DoAfterReopen, so that the budget's name is looked up before the list opens and not
  // after.
  FCaption = ListCaption();
  try {
    // The table has the same name at each opening, so one left by an earlier opening has to go
    // before CREATE.
    RunLines({QStringLiteral("DROP TABLE IF EXISTS ") + kTemp + QLatin1Char(';'),
              QStringLiteral("CREATE TEMP TABLE ") + kTemp + QStringLiteral("(KeyProv INT NULL,DateDoc TIMESTAMP(0) NULL,NumDoc VARCHAR(10) NULL,") +
                  QStringLiteral("SumPrv NUMERIC(19,4) NULL,Comm VARCHAR(140) NULL,BudCode INT NULL,Reg SMALLINT NULL,Doc_Id INT NULL,") +
                  QStringLiteral("Table_Id VARCHAR(30) NULL,Cnt INT NULL);")});
    // Entries 12, 13 and 14 of one document, with sums 100, 50 and 25, become one row with KeyProv
    // 12, SumPrv 175 and Cnt 3. The accounts are joined for conditions that name Deb or Cre, and
    // the left joins keep entries whose account is not in the chart.
    RunLines({QStringLiteral("INSERT INTO ") + kTemp + QStringLiteral("(KeyProv,SumPrv,Cnt,BudCode,Reg,Doc_Id,Table_Id) SELECT"),
              QStringLiteral("MIN(Prv.KeyProv),SUM(Prv.SumPrv),COUNT(*),Prv.BudCode,Prv.Reg,Prv.Doc_Id,Prv.Table_Id"), QStringLiteral("FROM BUHPROV Prv"),
              SqlLeftJoin(QStringLiteral("buhplan Deb"), QStringLiteral("Deb.Path=Prv.Deb AND Prv.Plan_Id=Deb.Plan_Id")),
              SqlLeftJoin(QStringLiteral("buhplan Cre"), QStringLiteral("Cre.Path=Prv.Cre AND Prv.Plan_Id=Cre.Plan_Id")), where,
              QStringLiteral("GROUP BY Prv.Table_Id,Prv.BudCode,Prv.Reg,Prv.Doc_Id")});
    // An operation shows the date, number and text of its first entry.
    RunLines({QStringLiteral("UPDATE ") + kTemp + QStringLiteral(" SET DateDoc=Prv.DateDoc,NumDoc=Prv.NumDoc,Comm=left(Prv.Comm,140)"),
              QStringLiteral("FROM BUHPROV Prv WHERE Prv.KeyProv=") + kTemp + QStringLiteral(".KeyProv")});
    TGridTools::SetQueryActive(true);
  } catch (...) {
    // The caller still gets the error, but the table is dropped first.
    DropTempTable();
    throw;
  }
  DropTempTable();
}

void TGridProvOper::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Дата док.;Prv.DateDoc;10") << QStringLiteral("№ док-та;Prv.NumDoc;10") << QStringLiteral("Сумма;Prv.SumPrv;14")
       << QStringLiteral("Содержание операции;Prv.Comm;30") << QStringLiteral("Кол-во;Prv.Cnt;7") << QStringLiteral("Источник;Table_Id;10")
       << QStringLiteral("Бюджет;BudName;15") << QStringLiteral("Добавил ЦОУ;Prv.Reg;12");
}

void TGridProvOper::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  FTableIdText = std::make_unique<TTableIdGetText>();
  FTableIdText->FieldNames = QStringLiteral("Table_Id");
  FTableIdText->SetQuery(DataSet);
  if (TField* f = DataSet->FindField(QStringLiteral("Reg")))
    ShowCouNumberText(f);
}

bool TGridProvOper::RowIsBold(int Row) {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active()) return false;
  // Grid rows and data rows are numbered apart; a negative result means that no data row lies
  // there. An operation of two or more entries is bold, one of a single entry plain.
  const int row = Grid->GridModel()->DataSetRow(Row);
  if (row < 0) return false;
  TActiveRowScope scope(*ds, row);
  return IntOf(ds, "Cnt") >= 2;
}

void TGridProvOper::DrawCell(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, unsigned State) {
  bool bold = false;
  // An exception must not leave the painting, since Qt does not support throwing through its event
  // handling.
  try {
    bold = RowIsBold(Row);
  } catch (const std::exception&) {
    // The row is painted plain.
  }
  TColumn* column = G->GridModel()->Column(Col);
  if (!bold || !column) {
    G->DefaultDrawCell(P, {Col, Row}, R, State);
    return;
  }
  const QPalette& pal = G->palette();
  const bool selected = State & gdSelected;
  QFont font = G->font();
  font.setBold(true);
  // The colours are passed explicitly here, so the selected row needs the highlight pair or the
  // selection would not show on bold rows.
  G->DrawCellStyled(P, {Col, Row}, R, selected ? pal.color(QPalette::Highlight) : ColorToQColor(column->Color(), &pal),
                    selected ? pal.color(QPalette::HighlightedText) : ColorToQColor(column->FontColor(), &pal), font);
}

// ---- rights and actions ----

// Stricter than the book: only the own centre's operations.
bool TGridProvOper::CanChangeReg(int Reg) { return Reg == OwnCouNo(); }

// ---- showing ----

void TGridProvOper::FormShow() {
  ApplyEntryRights();
  LimitToCurrentBudget();
  TGridTools::FormShow();
}

QString TGridProvOper::ListCaption() {
  QString caption = QStringLiteral("Журнал операций ");
  if (FltDateReg) caption += FltDateReg->GetValueCaption();
  if (BudgetLimit != 0) {
    // A budget that is not found adds nothing, so no empty brackets appear in the caption.
    const QString name = BudgetNameOf(BudgetLimit);
    if (!name.isEmpty()) caption += QStringLiteral(" (") + name + QLatin1Char(')');
  }
  return caption;
}

void TGridProvOper::DoAfterReopen() {
  TGridTools::DoAfterReopen();
  setWindowTitle(FCaption);
}

void ShowProvOperGrid() {
  TGridProvOper* w = nullptr;
  bool made = true;
  if (FormList()) made = FormList()->FindOrCreateForm(nullptr, 0, nullptr, false, w);
  else w = new TGridProvOper();
  // These settings are given to a new window; one found in the form list keeps its own and is run
  // again.
  if (made) {
    w->AskFilter = true;
    w->NonModal = true;
    w->FreeOnClose = true;
  }
  w->Execute();
}

void RegisterEntryMenuOpeners() {
  // A menu item that already has an opener keeps it, so a second call changes nothing and an
  // opener registered earlier wins.
  for (const auto& [item, open] : {std::pair{"gProv", &ShowBuhProvGrid}, std::pair{"gProvOper", &ShowProvOperGrid}})
    if (!FindBuhMenuOpener(QLatin1String(item))) {
      TBuhMenuOpener opener;
      opener.Run = [open](TmenuBuh*) { open(); };
      RegisterBuhMenuOpener(QLatin1String(item), opener);
    }
}
