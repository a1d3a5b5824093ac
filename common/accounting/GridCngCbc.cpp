#include "GridCngCbc.h"

#include "AmbDBGrid.h"
#include "AmbQuery.h"
#include "BuhOstOps.h"
#include "BuhRecords.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FltFlags.h"
#include "FormAccDialogs.h"
#include "PrvFilters.h"
#include "SqlUtils.h"
#include "WindowActions.h"

TGridCngCbc::TGridCngCbc(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridCngCbc"));
  setWindowTitle(QStringLiteral("Замена КВК"));
  qSelect->SetDatabaseName(BuhDatabaseName());
  KeyFields = QStringLiteral("Id");
  BtnReplace = AddButton("BtnReplace", QStringLiteral("Заменить"), QStringLiteral("Заменить"), 0);
  connect(BtnReplace, &QAction::triggered, this, [this] { RunCommand([this] { Replace(); }); });
  auto* flt = qobject_cast<TDBFlt*>(Flt);
  FltAcc = AddAccountFilter(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltAcc"), QStringLiteral("Счет"), QStringLiteral("Ost"),
                            QStringLiteral("path"), true);
  FltCBC = AddAccCbcFilter(flt, nullptr, QStringLiteral("Ost.CBC"), QStringLiteral("FltCBC"), QStringLiteral("Код бюдж.класс."));
  auto* neq = static_cast<TFltBoolean*>(CreateFltField(QStringLiteral("TFltBoolean"), flt, nullptr, QStringLiteral("Neq"), QString(),
                                                       QStringLiteral("Только старые"), QStringLiteral("FltNeq"), FltFieldCount(flt, nullptr)));
  neq->ToSQL = false;
  neq->SetIsOn(false);
  FltNeq = neq;
  SetActions(MakeActionSet({actFilter, actSort}));
  CollectActions();
}

TGridCngCbc::~TGridCngCbc() = default;

TFldsRec* TGridCngCbc::CreateRecord() { return new TBuhOstRec(BuhDatabaseName()); }

QString TGridCngCbc::CouCond() const {
  QString cou;
  CouCondition(QString(), OwnCouNo(), nullptr, cou, QStringLiteral("Ost.Reg"));
  return cou;
}

void TGridCngCbc::PrepareQuery() {
  // Remembered once: later openings keep the codes the rows had before the first replacement.
  TAmbQuery q;
  q.SetDatabaseName(BuhDatabaseName());
  QString cou;
  CouCondition(QString(), OwnCouNo(), nullptr, cou, QStringLiteral("o.Reg"));
  TakeCbcSnapshot(&q, cou);
  TGridTools::PrepareQuery();
}

void TGridCngCbc::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  AppendAndCond(Text, PlanIdCondSql(QStringLiteral("Ost.Plan_Id")));
  AppendAndCond(Text, QStringLiteral("COALESCE(Ost.CBC,'')<>''"));
  AppendAndCond(Text, QStringLiteral("Ost.DateClose=") + SqlDateLiteral(OpeningBalanceDate()));
  AppendAndCond(Text, CouCond());
  auto* neq = qobject_cast<TFltBoolean*>(FltNeq);
  if (neq && neq->GetIsOn()) AppendAndCond(Text, neq->Value ? QStringLiteral("Tmp.Cbc=Ost.Cbc") : QStringLiteral("Tmp.Cbc<>Ost.Cbc"));
}

void TGridCngCbc::BuildQuery() {
  TGridTools::BuildQuery();
  QString where, order;
  GetWhere(where);
  GetOrderByClause(order);
  if (order.isEmpty()) order = QStringLiteral("ORDER BY Ost.Path,Ost.Id");
  qSelect->SQL().Assign({QStringLiteral("SELECT Ost.Id,Ost.Path,Ost.Cbc OstCbc,Tmp.Cbc TmpCbc,Tmp.NewCbc,Ost.DebBeg,Ost.CreBeg,Ost.Reg"),
                         QStringLiteral("FROM buhost Ost LEFT JOIN TempCbcCng Tmp ON Tmp.Id_Ost=Ost.Id"), QStringLiteral("WHERE ") + where, order});
}

void TGridCngCbc::GetColumns(QStringList& List) {
  List << QStringLiteral("Счет;Ost.Path;15") << QStringLiteral("КВК в базе;OstCbc;30") << QStringLiteral("Старое КВК;TmpCbc;30")
       << QStringLiteral("Новое  КВК;Tmp.NewCbc;30") << QStringLiteral("Дебет;DebBeg;14") << QStringLiteral("Кредит;CreBeg;15")
       << QStringLiteral("ЦОУ;Ost.Reg;15");
}

void TGridCngCbc::AfterOpen() {
  TGridTools::AfterOpen();
  if (TField* f = GetDataSet() ? GetDataSet()->FindField(QStringLiteral("Reg")) : nullptr)
    ShowCouNumberText(f);
}

QList<int> TGridCngCbc::MarkedIds() {
  QList<int> ids;
  TDataSet* ds = GetDataSet();
  TAmbDBGrid* grid = DataGrid();
  if (!ds || !grid || !ds->Active() || ds->IsEmpty()) return ids;
  if (grid->SelectedRows().Count() == 0) grid->SelectedRows().SetCurrentRowSelected(true);
  const TBookmark at = ds->GetBookmark();
  ds->DisableControls();
  for (ds->First(); !ds->Eof(); ds->Next())
    if (grid->SelectedRows().Contains(ds->GetBookmark())) ids << ds->FieldByName(QStringLiteral("Id"))->AsInteger();
  ds->GotoBookmark(at);
  ds->EnableControls();
  return ids;
}

void TGridCngCbc::Replace() {
  const QList<int> ids = MarkedIds();
  const Variant key = CurrentKey();
  QString cbc;
  if (!ids.isEmpty() && AskNewCbc(QStringLiteral("Новое КВК "), cbc)) {
    TAmbQuery q;
    q.SetDatabaseName(BuhDatabaseName());
    ReplaceBalanceCbc(&q, ids, cbc);
    DataGrid()->SelectedRows().Clear();
  }
  LocateKey(key);
  Reopen();
}

void TGridCngCbc::GridDblClick() { RunCommand([this] { Replace(); }); }

void ShowCbcReplacement(QWidget* Owner) {
  (void)Owner;
  auto* w = new TGridCngCbc();
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->NonModal = true;
  w->Execute();
}
