/*
 * Keeps the ordered list of account replacements in BuhAccChg and carries it out against the
 * current chart. Editing goes through the base grid: CheckAction presets the position of a new
 * row, and DoAfterAction renumbers the list once the row is saved or deleted. ApplyChanges then
 * walks the open dataset and hands each row to ApplyRow, which either transfers the old account to
 * the new one or, when no new one is given, deletes it. The two share the Ok mark: a row that
 * carries it is passed over, so the command can be run again on a half-finished list.
 */
#include "GridAccChg.h"

#include "AmbDBGrid.h"
#include "AmbFldRefLookup.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BuhAccTransfer.h"
#include "BuhPosting.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CustomRef.h"
#include "DataSet.h"
#include "FldCheckBox.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "GridMessage.h"
#include "Prompter.h"
#include "QueryInGrid.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>

namespace {

QString N(int V) { return SqlIntLiteral(V); }

// Closes the query first, so one query object can run several statements in turn, also after a
// SELECT.
void Exec(TAmbQuery* Query, const QStringList& Lines) {
  Query->Close();
  RunQueryLines(Query, false, Lines);
}

QString Text(TDataSet* Ds, const char* Name) {
  const TField* f = Ds->FindField(QLatin1String(Name));
  return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

// A missing column and a null both read as 0, so a row whose Ok was never filled counts as not yet
// done.
int Int(TDataSet* Ds, const char* Name) {
  const TField* f = Ds->FindField(QLatin1String(Name));
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

// Meant to run on the query that changes the chart, so that the mark and the change are committed
// together.
QString MarkDoneSql(int Id) { return QStringLiteral("UPDATE BuhAccChg SET Ok=1 WHERE Id=") + N(Id); }

}  // namespace

// ==== TGridAccChg ====

TGridAccChg::TGridAccChg(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridAccChg"));
  setWindowTitle(QStringLiteral("Изменение счетов"));
  // DstName is an optional column of the table. The answer is taken once here, and the SELECT, the
  // column list and ApplyRow all rely on it; naming the column in SQL without it would fail.
  FHasDstName = ColumnExists(CurrentDatabaseName(), QStringLiteral("BuhAccChg"), QStringLiteral("DstName"));
  FRec.reset(CreateRecordFor(this));
  SetRecord(FRec.get());
  SetStoreColumns(true);
  SetAutoSave(true);
  EditFormClass = TFormClass::Of<TFormAccChg>();
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("BuhAccChg");
  KeyFields = QStringLiteral("Id");
  // Chg is the alias BuildQuery gives to BuhAccChg; the two must change together.
  DefaultOrder = QStringLiteral("Chg.NN");

  BtnApply = new QAction(QStringLiteral("Применить"), this);
  BtnApply->setObjectName(QStringLiteral("BtnApply"));
  BtnApply->setToolTip(QStringLiteral("Заменить счета"));
  SetControlTag(BtnApply, 2000);
  if (BtnExit) ButtonBar->insertAction(BtnExit, BtnApply);
  else ButtonBar->addAction(BtnApply);
  connect(BtnApply, &QAction::triggered, this, [this] { RunCommand([this] { ApplyChanges(); }); });

  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy, actSort}));
  Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
    if (Column && Column->FieldName().compare(QLatin1String("Ok"), Qt::CaseInsensitive) == 0) Alignment = taCenter;
  };
  CollectActions();
  resize(900, 480);
}

// FRec is destroyed before the base class is, so the grid has to let go of the record first or it
// would be left holding a dangling pointer.
TGridAccChg::~TGridAccChg() { SetRecord(nullptr); }

TFldsRec* TGridAccChg::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  auto* rec = new TTableRec;
  rec->SetDatabaseName(CurrentDatabaseName());
  rec->SetRecName(QStringLiteral("BuhAccChg"));
  rec->Reopen();
  rec->SetKeyFields(QStringLiteral("Id"), rec->IdentityField() ? QString() : QStringLiteral("Id"));
  return rec;
}

void TGridAccChg::BuildQuery() {
  TGridTools::BuildQuery();
  QString order;
  GetOrderByClause(order);
  // Without a chart reference the name is joined by hand. That join is an outer one, so a row
  // whose old account is no longer in the chart still shows, with an empty name.
  TPlanRefClass* plan = BuhPlanRef();
  const QString name = plan ? plan->NameSelectItem(QStringLiteral("Acc")) : QStringLiteral("Acc.Name AccName");
  const QString join = plan ? plan->GetJoin(QStringLiteral("Acc"), QStringLiteral("Chg.Src"))
                            : QStringLiteral("LEFT OUTER JOIN buhplan Acc ON Acc.Path=Chg.Src AND ") + PlanIdCondSql(QStringLiteral("Acc.Plan_Id"));
  qSelect->SQL().Assign({QStringLiteral("SELECT"),
                         QStringLiteral("Chg.Id,Chg.NN,Chg.Ok,Chg.Src,Chg.Dst,") + (FHasDstName ? QStringLiteral("Chg.DstName,") : QString()), name,
                         QStringLiteral("FROM BuhAccChg Chg"), join, order});
}

void TGridAccChg::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("№№;Chg.NN;3") << QStringLiteral(" ->;Chg.Ok;3") << QStringLiteral("Старый счет;Chg.Src;24")
       << QStringLiteral("Старое наименование;AccName;30") << QStringLiteral("Новый счет;Chg.Dst;24");
  if (FHasDstName) List << QStringLiteral("Новое наименование;Chg.DstName;30");
}

void TGridAccChg::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  // The mark is shown as an asterisk; 0 and null both show as blank.
  if (TField* f = DataSet->FindField(QStringLiteral("Ok")))
    f->OnGetText = [](TField& F, QString& Text, bool) { Text = !F.IsNull() && F.AsInteger() != 0 ? QStringLiteral("*") : QString(); };
}

void TGridAccChg::CheckAction(int& Action, const Variant& Key) {
  TGridTools::CheckAction(Action, Key);
  if (!DataRec || (Action != actAdd && Action != actCopy)) return;
  TAmbQuery q;
  // A new or copied row goes to the end of the list: after positions 1, 2, 3 it gets 4. In an
  // empty table MAX gives null, which is read as 0, so the first row gets 1.
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("SELECT MAX(NN) FROM BuhAccChg")});
  const int last = q.IsEmpty() || q.Fields(0)->IsNull() ? 0 : q.Fields(0)->AsInteger();
  DataRec->FieldByName(QStringLiteral("NN"))->SetAsInteger(last + 1);
  // The copy of a row already carried out must start as pending, or the run would skip it.
  if (Action == actCopy) DataRec->FieldByName(QStringLiteral("Ok"))->SetAsInteger(0);
}

void TGridAccChg::DoAfterAction(int Action) {
  TGridTools::DoAfterAction(Action);
  if (Action == actDelete) {
    // A deletion leaves no row to place, only a gap to close.
    Renumber(0, 0);
  } else if (Action == actAdd || Action == actCopy || Action == actChange) {
    const TFldRec* id = DataRec ? DataRec->FindField(QStringLiteral("Id")) : nullptr;
    // The record's own Id is preferred, since the cursor may not stand on the row just saved; the
    // current key serves when the record has none.
    const int key = id && !id->IsNull() ? id->GetAsInteger() : CurrentKey().ToInt();
    if (key == 0) return;
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    RunQueryLines(&q, true, {QStringLiteral("SELECT NN FROM BuhAccChg WHERE Id=") + N(key)});
    if (q.IsEmpty()) return;
    // The position is read back as it was stored. A row saved without one goes to the top.
    const int position = q.Fields(0)->IsNull() ? 1 : q.Fields(0)->AsInteger();
    q.Close();
    Renumber(key, position);
  } else {
    return;
  }
  const Variant key = CurrentKey();
  LocateKey(key);
  Reopen();
}

void TGridAccChg::Renumber(int Id, int Position) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  if (Id == 0) {
    // Numbers the rows by NN and then Id, so duplicates are parted as well: 1, 3, 3 becomes 1, 2,
    // 3. IS DISTINCT FROM leaves rows already in place untouched, yet still catches a null NN,
    // which a plain <> would miss.
    Exec(&q, {QStringLiteral("UPDATE BuhAccChg Dst SET NN=o.r FROM (SELECT Id, row_number() OVER (ORDER BY NN, Id) r FROM BuhAccChg) o"),
              QStringLiteral("WHERE o.Id=Dst.Id AND Dst.NN IS DISTINCT FROM o.r")});
    return;
  }
  // Positions below 1 mean the top. The other rows are numbered without row Id, and those from p
  // on move down by one: with others A, B, C and p = 2, A stays 1, the row gets 2, B gets 3 and C
  // gets 4. LEAST holds the row to the end of the list, so p = 9 there gives 4.
  const int p = qMax(Position, 1);
  // One statement: the list is never seen half renumbered.
  Exec(&q, {QStringLiteral("WITH o AS (SELECT Id, row_number() OVER (ORDER BY NN, Id) r FROM BuhAccChg WHERE Id<>") + N(Id) + QStringLiteral("),"),
            QStringLiteral("n AS (SELECT Id, CASE WHEN r<") + N(p) + QStringLiteral(" THEN r ELSE r+1 END NN FROM o"),
            QStringLiteral("UNION ALL SELECT ") + N(Id) + QStringLiteral(", LEAST(") + N(p) + QStringLiteral(", (SELECT count(*) FROM o)+1))"),
            QStringLiteral("UPDATE BuhAccChg Dst SET NN=n.NN FROM n WHERE n.Id=Dst.Id AND Dst.NN IS DISTINCT FROM n.NN")});
}

void TGridAccChg::ApplyChanges() {
  const QString plan = CurrentPlanId();
  {
    TAmbQuery pairs;
    pairs.SetDatabaseName(CurrentDatabaseName());
    // Two pending rows that mirror each other, such as A to B and B to A, block the whole run
    // before anything is changed. An exchange written as three rows through a third account (A to
    // T, B to A, T to B) has no mirrored pair and passes.
    RunQueryLines(&pairs, true,
                  {QStringLiteral("SELECT DISTINCT t0.NN NN0,t1.NN NN1,t0.Src Src0,t0.Dst Dst0,t1.Src Src1,t1.Dst Dst1"),
                   QStringLiteral("FROM BuhAccChg t0,BuhAccChg t1"), QStringLiteral("WHERE t1.Src=t0.Dst AND t1.Dst=t0.Src"),
                   QStringLiteral("AND COALESCE(t0.Ok,0)=0 AND COALESCE(t1.Ok,0)=0"),
                   QStringLiteral("AND NOT ") + SqlLikeCond(QStringLiteral("t0.Src"), QStringLiteral("Tmp%")), QStringLiteral("ORDER BY t0.NN,t1.NN")});
    if (!pairs.IsEmpty()) {
      // NN0 and NN1 are selected only because SELECT DISTINCT can order by nothing outside its own
      // list; the user need not see them.
      for (const char* hidden : {"NN0", "NN1"})
        if (TField* f = pairs.FindField(QLatin1String(hidden))) f->SetVisible(false);
      const std::pair<const char*, const char*> labels[] = {{"Src0", "Старый0"}, {"Dst0", "Новый0"}, {"Src1", "Старый1"}, {"Dst1", "Новый1"}};
      for (const auto& [field, label] : labels)
        if (TField* f = pairs.FindField(QLatin1String(field))) f->SetDisplayLabel(QString::fromUtf8(label));
      ShowQueryInGrid(&pairs, QStringLiteral("Нельзя переводить счета"));
      return;
    }
  }
  if (!AskYesNo(QStringLiteral("Изменить счета в плане ") + plan, QStringLiteral("Реорганизация плана счетов"), true)) return;
  // The commands stay disabled during the run, so every way out below, the exception included, has
  // to enable them again.
  EnableActionControls(false);
  TDataSet* ds = GetDataSet();
  bool stopped = false;
  int stopId = 0;
  try {
    TGridMessage::Start(QStringLiteral("Реорганизация плана счетов ") + plan, true, true, true);
    for (ds->First(); !ds->Eof(); ds->Next()) {
      if (!ApplyRow()) {
        stopped = true;
        // The Id is remembered because the Reopen below replaces the rows, and the cursor position
        // with them.
        stopId = Int(ds, "Id");
        break;
      }
    }
    if (!stopped) {
      TGridMessage::AddLine(QStringLiteral("Процесс завершен"));
      TGridMessage::Finish();
    } else {
      TGridMessage::FreeLog();
    }
  } catch (...) {
    // Rows finished before the error keep their marks, so the list is read again to show them
    // before the error goes on to the caller.
    TGridMessage::FreeLog();
    EnableActionControls(true);
    Reopen();
    throw;
  }
  EnableActionControls(true);
  Reopen();
  if (!stopped) return;
  // Leaves the cursor on the row that stopped the run, so the user sees which one to deal with.
  TDataSet* rows = GetDataSet();
  for (rows->First(); !rows->Eof(); rows->Next())
    if (Int(rows, "Id") == stopId) break;
}

bool TGridAccChg::ApplyRow() {
  TDataSet* ds = GetDataSet();
  const QString src = Text(ds, "Src");
  // A finished row and one without an old account count as success: false would stop the rows
  // after them.
  if (Int(ds, "Ok") != 0 || src.isEmpty()) return true;
  const int id = Int(ds, "Id");
  const QString dst = Text(ds, "Dst");
  TGridMessage::AddLine(QLatin1Char('"') + src + QStringLiteral("\" на \"") + dst + QLatin1Char('"'));
  // The callback marks the row on the query TransferAccount passes to it, not on one of its own,
  // which keeps the mark with the transfer.
  if (!dst.isEmpty())
    return TransferAccount(dst, FHasDstName ? Text(ds, "DstName") : QString(), src, false,
                           [id](TAmbQuery* Query) { Exec(Query, {MarkDoneSql(id)}); });
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  // Posting waits on the chart's lock: no entry can name the account between check and delete.
  bool used = false;
  // An empty new account means deletion. The lock comes before the check for use, and the mark
  // after the delete; if the account is in use, nothing is deleted and the row stays pending.
  RunInTransaction(q.get(), [&] {
    Exec(q.get(), {ChartLockSql(true)});
    used = AccountUsedAnywhere(q.get(), src);
    if (used) return false;
    DeleteAccountRows(q.get(), {src});
    Exec(q.get(), {MarkDoneSql(id)});
    return true;
  });
  // The message waits until the transaction is over, so the chart's lock is not held while the
  // user reads it.
  if (used) {
    ShowMessage(QStringLiteral("Счет ") + src + QStringLiteral(" - используется"));
    return false;
  }
  return true;
}

// ==== TFormAccChg ====

TFormAccChg::TFormAccChg(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormAccChg"));
  DesignCaption = QStringLiteral("Изменение счета");
  setWindowTitle(DesignCaption);
  auto* w = new QWidget(this);
  w->setObjectName(QStringLiteral("PMain"));
  auto* g = new QGridLayout(w);
  int row = 0;
  // Adds one captioned edit per grid row and moves the shared row counter on, so the order of the
  // calls is the order on screen.
  const auto edit = [&](const char* Name, const char* Field, const QString& Caption) {
    auto* e = new TFldEdit(w);
    e->setObjectName(QLatin1String(Name));
    e->SetFieldName(QLatin1String(Field));
    g->addWidget(new QLabel(Caption, w), row, 0);
    g->addWidget(e, row++, 1);
    return e;
  };
  ENN = edit("ENN", "NN", QStringLiteral("№№"));
  ESrc = new TAmbFldRefLookup(w);
  ESrc->setObjectName(QStringLiteral("ESrc"));
  ESrc->SetFieldName(QStringLiteral("Src"));
  ESrc->SetSysNo(kBuhPlanRef);
  g->addWidget(new QLabel(QStringLiteral("Старый счет"), w), row, 0);
  g->addWidget(ESrc, row++, 1);
  EDst = edit("EDst", "Dst", QStringLiteral("Новый счет"));
  // The caption and the edit share one panel, so SetRecord can hide both at once.
  PDstName = new QWidget(w);
  PDstName->setObjectName(QStringLiteral("PDstName"));
  auto* h = new QHBoxLayout(PDstName);
  h->setContentsMargins(0, 0, 0, 0);
  h->addWidget(new QLabel(QStringLiteral("Новое наименование "), PDstName));
  EDstName = new TFldEdit(PDstName);
  EDstName->setObjectName(QStringLiteral("EDstName"));
  EDstName->SetFieldName(QStringLiteral("DstName"));
  h->addWidget(EDstName, 1);
  g->addWidget(PDstName, row++, 0, 1, 2);
  // The mark can be edited by hand: clearing it makes the next run carry the row out again,
  // setting it makes the run skip the row.
  EOk = new TFldCheckBox(w);
  EOk->setObjectName(QStringLiteral("EOk"));
  EOk->SetFieldName(QStringLiteral("Ok"));
  EOk->setText(QStringLiteral("Уже поменяли"));
  g->addWidget(EOk, row++, 0, 1, 2);
  g->setColumnStretch(1, 1);
  AddControl(w, 1);
  FitToButtons = true;
  resize(480, 220);
}

void TFormAccChg::SetRecord(TFldsRec* Rec) {
  // No record at all also hides the name. The field name is settled before the base class receives
  // the record, so that it meets the right binding.
  const bool name = Rec && Rec->FindField(QStringLiteral("DstName"));
  PDstName->setVisible(name);
  // Unbound while hidden: a record without the column has nothing to show there.
  EDstName->SetFieldName(name ? QStringLiteral("DstName") : QString());
  TChildFormAvto::SetRecord(Rec);
}

void TFormAccChg::GetOkCaption(QString& Text) { Text = QStringLiteral("Применить"); }
