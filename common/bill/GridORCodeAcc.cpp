/*
 * Shows reference kinds in a modal list, gives the current kind a balance account or takes it
 * away. ShowTypeAccounts drives the whole run: it creates a temporary table, copies the kinds into
 * it, adds the stored accounts and their names, shows the window and drops the table again. The
 * window reads the table through FList and writes it through FWork, and both must stay on one
 * connection because a temporary table is visible to its own session alone. A change goes first to
 * the stored rule through FRule and is then repeated in the temporary table, so the list can be
 * reread without rebuilding it.
 */
#include "GridORCodeAcc.h"

#include "ActionNames.h"
#include "AmbDBGrid.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "DataSet.h"
#include "DataSetUtils.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace {

// The window and ShowTypeAccounts both build their SQL on this name, so a rename here reaches
// every statement.
const QString kTable = QStringLiteral("tmp_ORCodeAcc");

// The name of an account of the current chart, cut to the list's column.
QString AccountNameSql(const QString& PathExpr) {
  // Gives an assignment for a SET list. LIMIT 1 keeps the subquery to a single value when several
  // chart rows share the path, and a path with no row gives NULL. The cut to 30 matches op_name
  // VARCHAR(30), since PostgreSQL refuses a longer text.
  return QStringLiteral("op_name=(SELECT left(name,30) FROM buhplan WHERE path=") + PathExpr + QStringLiteral(" AND ") +
         PlanIdCondSql(QStringLiteral("plan_id")) + QStringLiteral(" ORDER BY name LIMIT 1)");
}

}  // namespace

TGridORCodeAcc::TGridORCodeAcc(QWidget* Parent)
    : TAmbForm(Parent), FList(NewBuhQuery()), FWork(NewBuhQuery()), FSource(std::make_unique<TDataSource>()) {
  setObjectName(QStringLiteral("GridORCodeAcc"));
  setWindowTitle(QStringLiteral("Настройка  на счета"));
  FSource->SetDataSet(FList.get());

  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(4, 4, 4, 4);
  Grid = new TAmbDBGrid(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->SetOptions(dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
  Grid->SetDataSource(FSource.get());
  // The filter sits on the grid and on its viewport because Qt delivers mouse events to the
  // viewport and key events to the widget that has the focus.
  Grid->installEventFilter(this);
  Grid->viewport()->installEventFilter(this);
  box->addWidget(Grid, 1);

  auto* accRow = new QHBoxLayout;
  LAcc = new QLabel(QStringLiteral("Счет"), this);
  LAcc->setObjectName(QStringLiteral("LAcc"));
  EAcc = new TAmbFldRefLookup(this);
  EAcc->setObjectName(QStringLiteral("EAcc"));
  FAccRec.SetRecName(QStringLiteral("ORCodeAcc"));
  // The editor needs a record to bind to, so a one-field record stands in for a table row. The
  // lower bound of 1 matters because VARCHAR(0) is not a valid type.
  FAccRec.DeclareFields(QStringList{QStringLiteral("Acc VARCHAR(%1)").arg(qMax(AccPathSize(), 1))});
  EAcc->SetFieldName(QStringLiteral("Acc"));
  EAcc->setFixedWidth(121);
  EAcc->SetupForRef(BuhPlanRef(), 121, LAcc, true, 4);
  EAcc->SetRecord(&FAccRec);
  accRow->addWidget(LAcc);
  accRow->addWidget(EAcc);
  if (QWidget* name = EAcc->DisplayControl()) accRow->addWidget(name, 1);
  box->addLayout(accRow);

  auto* buttons = new QHBoxLayout;
  btnChg = new QPushButton(QStringLiteral("Изменить"), this);
  btnChg->setObjectName(QStringLiteral("btnChg"));
  BtnCancel = new QPushButton(QStringLiteral("Выход"), this);
  BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
  buttons->addStretch(1);
  buttons->addWidget(btnChg);
  buttons->addWidget(BtnCancel);
  box->addLayout(buttons);
  connect(btnChg, &QPushButton::clicked, this, [this] { Change(); });
  connect(BtnCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });

  // A chosen account (or an emptied editor) becomes the one the change writes.
  FAccRec.FieldByName(QStringLiteral("Acc"))->OnChange = [this](TFldRec* F) {
    FAccount = F->GetAsString().trimmed();
    Refresh(false);
  };
  resize(620, 420);
}

TGridORCodeAcc::~TGridORCodeAcc() {
  // The editor is bound to FAccRec, which goes before the base class frees the editor.
  delete EAcc;
  EAcc = nullptr;
  FList->Close();
}

void TGridORCodeAcc::SetChosenAccount(const QString& Account) {
  // The handler is taken off while the value is set, so no Refresh runs. ShowTypeAccounts depends
  // on this: it calls here before op_account exists, and the list's ORDER BY names that column.
  TFldRec* f = FAccRec.FieldByName(QStringLiteral("Acc"));
  const auto handler = std::move(f->OnChange);
  f->OnChange = nullptr;
  f->SetAsString(Account);
  FAccount = Account.trimmed();
  EAcc->SetKeyValue(Variant(FAccount));
  f->OnChange = handler;
}

void TGridORCodeAcc::Run(const QStringList& Lines) {
  FWork->Close();
  RunQueryLines(FWork.get(), false, Lines);
}

void TGridORCodeAcc::RememberRow() {
  // Keeps the row's shifr and code for the next Refresh. A closed or empty list is remembered as
  // an empty shifr and code 0.
  FRowShifr = FList->Active() && !FList->IsEmpty() ? FList->FieldByName(QStringLiteral("shifr"))->AsString().trimmed() : QString();
  FRowCode = FList->Active() && !FList->IsEmpty() ? FList->FieldByName(QStringLiteral("ref_id"))->AsInteger() : 0;
  FReturn = true;
}

void TGridORCodeAcc::Refresh(bool ReturnToRow) {
  FList->Close();
  FList->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("*"), QStringLiteral("FROM ") + kTable, QStringLiteral("ORDER BY"),
                       QStringLiteral("shifr NULLS FIRST,ref_id NULLS FIRST,op_account NULLS FIRST")});
  RunQuery(FList.get(), true);
  SetupQueryFields(FList.get(), {QStringLiteral("Шифр;shifrtext"), QStringLiteral("Наименование;name;20"), QStringLiteral("Счет;op_account;10"),
                                 QStringLiteral("Наименование бал.счета;op_name;20")});
  // Both shifr and code must match. If the row is gone, the search ends at the end of the list.
  if (ReturnToRow && FReturn) {
    FList->First();
    while (!FList->Eof() && !(FList->FieldByName(QStringLiteral("shifr"))->AsString().trimmed().compare(FRowShifr, Qt::CaseInsensitive) == 0 &&
                              FList->FieldByName(QStringLiteral("ref_id"))->AsInteger() == FRowCode))
      FList->Next();
  }
  // The request to return holds for one Refresh, whether or not it was used.
  FReturn = false;
  btnChg->setEnabled(!FList->IsEmpty());
}

void TGridORCodeAcc::Change() {
  // The focus leaves the account editor before FAccount is read, so a value the editor passes on
  // when it loses focus is taken into account.
  Grid->setFocus(Qt::OtherFocusReason);
  if (!btnChg->isEnabled() || !FList->Active() || FList->IsEmpty()) return;
  const int code = FList->FieldByName(QStringLiteral("ref_id"))->AsInteger();
  // The rule is addressed by table_id, ref_id and flgdir. Clearing first leaves no detail values
  // from an earlier change, in line with the query in ShowTypeAccounts that reads rules without a
  // detail.
  FRule.ClearValues();
  FRule.set_table_id(Kind);
  FRule.set_ref_id(code);
  FRule.set_flgdir(Direction);
  const QString where = QStringLiteral("WHERE ref_id=") + SqlIntLiteral(code);
  if (FAccount.isEmpty()) {
    // The row must be remembered before Refresh closes the list.
    RememberRow();
    FRule.DeleteAccount();
    Run({QStringLiteral("UPDATE ") + kTable + QStringLiteral(" SET"), QStringLiteral("op_account=NULL,op_name=NULL"), where});
  } else {
    // The kind has this account already: nothing was written, nothing to show anew.
    if (!FRule.StoreAccount(FAccount)) return;
    RememberRow();
    // Repeats the stored change in the list. For code 7 and account 51 the first statement becomes
    // UPDATE tmp_ORCodeAcc SET op_account='51' WHERE ref_id=7, and the second looks up the name
    // for the same row.
    Run({QStringLiteral("UPDATE ") + kTable + QStringLiteral(" SET"), QStringLiteral("op_account=") + SqlStrLiteral(FAccount), where + QLatin1Char(';'),
         QStringLiteral("UPDATE ") + kTable + QStringLiteral(" SET"), AccountNameSql(SqlStrLiteral(FAccount)), where});
  }
  Refresh(true);
}

bool TGridORCodeAcc::eventFilter(QObject* Watched, QEvent* Event) {
  if ((Watched == Grid->viewport() || Watched == Grid) && Event->type() == QEvent::MouseButtonDblClick) {
    Change();
    return true;
  }
  if (Watched == Grid && Event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(Event);
    const int action = KeyToActionCode(key->key(), key->modifiers(), false);
    if (action == actChange) {
      Change();
      return true;
    }
    // Any other key that stands for an action just rereads the list and returns to the row. The
    // event is consumed, so the grid does not handle that key itself.
    if (action != actNone) {
      RememberRow();
      Refresh(true);
      return true;
    }
  }
  return TAmbForm::eventFilter(Watched, Event);
}

void ShowTypeAccounts(const QString& Caption, int Direction, const QString& TableId, bool WithDeleted, const QString& KindsType) {
  // The window owns the work query, so it has to outlive the final DROP at the end of the
  // function.
  auto window = std::make_unique<TGridORCodeAcc>();
  TAmbQuery* work = window->WorkQuery();
  auto run = [work](const QStringList& Lines) {
    work->Close();
    RunQueryLines(work, false, Lines);
  };
  // A temporary table lasts as long as the session, so one left from an earlier run is dropped
  // before the new one is created.
  run({QStringLiteral("DROP TABLE IF EXISTS ") + kTable + QLatin1Char(';'), QStringLiteral("CREATE TEMP TABLE ") + kTable + QLatin1Char('('),
       QStringLiteral("ref_id INT NULL, shifr VARCHAR(10) NULL, shifrtext VARCHAR(10) NULL, name VARCHAR(100) NULL)")});
  try {
    // The type is compared without regard to case. The code of the kind goes into both shifr and
    // shifrtext, and a NULL del counts as not deleted.
    run({QStringLiteral("INSERT INTO ") + kTable + QLatin1Char('('), QStringLiteral("ref_id,shifr,shifrtext,name"), QStringLiteral(") SELECT"),
         QStringLiteral("code,shifr,shifr,name"), QStringLiteral("FROM reference"),
         QStringLiteral("WHERE upper(type)=upper(") + SqlStrLiteral(KindsType) + QLatin1Char(')'),
         WithDeleted ? QString() : QStringLiteral("AND COALESCE(del,0)=0")});
    window->setWindowTitle(Caption);
    // Change builds the rule's key from Kind and Direction, so both are set before the window is
    // shown.
    window->Kind = TableId;
    window->Direction = Direction;
    // The window starts at the workstation's base account and never writes it back.
    window->SetChosenAccount(BuhState().CurBaseAcc);
    // The "C" collation sorts accounts by their bytes, independent of the database locale.
    run({QStringLiteral("ALTER TABLE ") + kTable + QStringLiteral(" ADD"),
         QStringLiteral("op_account VARCHAR(") + QString::number(qMax(AccPathSize(), 1)) + QStringLiteral(") COLLATE \"C\" NULL,"),
         QStringLiteral("ADD op_name VARCHAR(30) NULL")});
    // Takes rules without a detail for this direction. The table id is lowered for the comparison,
    // so orBillType looks for orbilltype. Kinds without a rule keep a NULL account and still
    // appear in the list.
    run({QStringLiteral("UPDATE ") + kTable + QStringLiteral(" t SET"), QStringLiteral("op_account=o.account"), QStringLiteral("FROM buhoperref o"),
         QStringLiteral("WHERE o.table_id=") + SqlStrLiteral(TableId.toLower()), QStringLiteral("AND o.ref_id=t.ref_id"),
         QStringLiteral("AND COALESCE(o.dtable_id,'')=''"), QStringLiteral("AND COALESCE(o.dref_id,0)=0"),
         QStringLiteral("AND o.flgdir=") + SqlIntLiteral(Direction)});
    run({QStringLiteral("UPDATE ") + kTable + QStringLiteral(" SET"), AccountNameSql(kTable + QStringLiteral(".op_account")),
         QStringLiteral("WHERE COALESCE(op_account,'')<>''")});
    window->Refresh(false);
    window->ShowModal();
    // The list is closed before the table it reads is dropped.
    window->ListQuery()->Close();
  } catch (...) {
    window->ListQuery()->Close();
    // A failure of this cleanup is swallowed so that the first error is the one the caller
    // receives.
    try {
      run({QStringLiteral("DROP TABLE IF EXISTS ") + kTable});
    } catch (...) {
    }
    throw;
  }
  run({QStringLiteral("DROP TABLE IF EXISTS ") + kTable});
}
