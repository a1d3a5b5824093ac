/*
 * Lets the user pick an operation template for the kinds of a reference, for one direction, in a
 * modal window over a temporary table. ShowBlockTypeTemplates creates the table and fills it with
 * kinds; ShowTemplatesWindow adds the rule rows from buhoperref and runs the window. An added or
 * deleted rule goes to two places: FRule changes the stored rule, then FWork repeats the change in
 * the temporary table. Remember followed by Refresh rereads that table through FList and returns
 * the cursor to the edited place.
 */
#include "FormORacc.h"

#include "ActionNames.h"
#include "AmbDBGrid.h"
#include "AmbQuery.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "DataSet.h"
#include "DataSetUtils.h"
#include "FormHbo.h"
#include "PostingGridRows.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QPushButton>

namespace {

const QString kORAccRef = QStringLiteral("tmp_ORAccRef");

QString Q(const QString& S) { return SqlStrLiteral(S); }
QString N(int V) { return SqlIntLiteral(V); }

}  // namespace

tformORacc::tformORacc(QWidget* Parent) : TAmbForm(Parent), FList(NewBuhQuery()), FSource(std::make_unique<TDataSource>()) {
  setObjectName(QStringLiteral("formORacc"));
  setWindowTitle(QStringLiteral("Настройка  на шаблоны"));
  FSource->SetDataSet(FList.get());
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(4, 4, 4, 4);
  auto* buttons = new QHBoxLayout;
  const auto button = [this, buttons](const char* Name, const char* Text) {
    auto* b = new QPushButton(QString::fromUtf8(Text), this);
    b->setObjectName(QLatin1String(Name));
    buttons->addWidget(b);
    return b;
  };
  BtnAdd = button("BtnAdd", "Добавить");
  BtnDel = button("BtnDel", "Удалить");
  BtnOper = button("BtnOper", "Шаблон");
  buttons->addStretch(1);
  BtnCancel = button("BtnCancel", "Выход");
  box->addLayout(buttons);
  Grid = new TAmbDBGrid(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->SetOptions(dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
  Grid->SetDataSource(FSource.get());
  Grid->installEventFilter(this);
  Grid->viewport()->installEventFilter(this);
  box->addWidget(Grid, 1);
  // Kinds bold, their rules regular.
  Grid->OnDrawCell = [this](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState State) {
    bool kind = false;
    if (FList->Active()) {
      // Field reads follow the query's current record, so the row being painted is made active for
      // the read. A negative row number has no record behind it and stays regular.
      const int row = G->GridModel()->DataSetRow(Row);
      if (row >= 0) {
        TActiveRowScope scope(*FList, row);
        kind = FList->FieldByName(QStringLiteral("op_no"))->AsInteger() == 0;
      }
    }
    DrawBoldRowCell(G, Col, Row, P, R, State, kind);
  };
  connect(BtnAdd, &QPushButton::clicked, this, [this] { Add(); });
  connect(BtnDel, &QPushButton::clicked, this, [this] { Delete(); });
  connect(BtnOper, &QPushButton::clicked, this, [this] { EditTemplate(); });
  connect(BtnCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
  resize(560, 420);
}

tformORacc::~tformORacc() { FList->Close(); }

// FWork is shared by the edits, so the previous use is closed first. The false marks statements
// that return no rows; Add passes true for its select.
void tformORacc::Run(const QStringList& Lines) {
  FWork->Close();
  RunQueryLines(FWork, false, Lines);
}

// Holds the place for the next Refresh only, which clears the flag once it has used it.
void tformORacc::Remember(const QString& Shifr, int Code, int RowKind, const QString& Account) {
  FRemembered = true;
  FShifr = Shifr;
  FCode = Code;
  FRowKind = RowKind;
  FAccount = Account;
}

// A kind and its rule share shifr and code, so sorting by op_no puts the kind (0) directly above
// its rule (1).
void tformORacc::Refresh() {
  FList->Close();
  FList->SQL().Assign({QStringLiteral("select * from ") + TempTable, QStringLiteral("order by shifr NULLS FIRST,code,op_no,op_account NULLS FIRST")});
  RunQuery(FList.get(), true);
  SetupQueryFields(FList.get(), {QStringLiteral("Шифр;shifrtext"), QStringLiteral("Наименование;name;40")});
  if (FRemembered) {
    // Forward to the first row past the remembered place among the rows of its shifr.
    const auto text = [this](const char* F) { return FList->FieldByName(QLatin1String(F))->AsString().trimmed(); };
    const auto num = [this](const char* F) { return FList->FieldByName(QLatin1String(F))->AsInteger(); };
    // With code 5 and row kind 1 remembered, the kind row (5, 0) is passed over and the rule row
    // (5, 1) with the same account stops the loop. With row kind 0 the loop stops on the kind row
    // itself. If the remembered row is gone, a later row of the same shifr is taken; if there is
    // none, the loop ends at Eof.
    for (FList->First(); !FList->Eof(); FList->Next()) {
      if (text("shifr").compare(FShifr, Qt::CaseInsensitive) != 0) continue;
      const int code = num("code"), kind = num("op_no");
      if (code > FCode || (code == FCode && kind > FRowKind) ||
          (code == FCode && kind == FRowKind && (FRowKind == 0 || text("op_account").compare(FAccount, Qt::CaseInsensitive) == 0)))
        break;
    }
    FRemembered = false;
  }
  const bool rows = !FList->IsEmpty();
  BtnAdd->setEnabled(rows);
  BtnDel->setEnabled(rows);
  BtnOper->setEnabled(rows);
}

// Eof is tested because the search in Refresh can run off the end of the list.
bool tformORacc::OnRuleRow() const {
  return FList->Active() && !FList->IsEmpty() && !FList->Eof() && FList->FieldByName(QStringLiteral("op_no"))->AsInteger() == 1;
}

// Focus goes back to the grid even when the answer is false. The button state is checked here
// because the keyboard and double-click paths call the actions without going through the button.
bool tformORacc::Enabled(QPushButton* Button) {
  Grid->setFocus(Qt::OtherFocusReason);
  return Button->isEnabled() && FList->Active() && !FList->IsEmpty();
}

// Copies the template's name into the rule row, cut to the 70 characters the name column holds.
// The row is found by its op_code, so op_code must already hold Template when this runs.
void tformORacc::NameRuleRow(int Code, int Template) {
  Run({QStringLiteral("update ") + TempTable, QStringLiteral("set name=(select left(name,70) from buhhoper"), QStringLiteral("where code=") + N(Template) + QLatin1Char(')'),
       QStringLiteral("where code=") + N(Code), QStringLiteral("and op_code=") + N(Template), QStringLiteral("and op_account=''"),
       QStringLiteral("and op_no=1")});
}

// Works from a kind row or its rule row alike, since both carry the same code and shifr. The
// stored rule is written first; the temporary table follows only if StoreCode reports a change.
void tformORacc::Add() {
  if (!Enabled(BtnAdd)) return;
  const int code = FList->FieldByName(QStringLiteral("code"))->AsInteger();
  const QString shifr = FList->FieldByName(QStringLiteral("shifr"))->AsString().trimmed();
  THboRefClass* ref = BuhHboRef();
  if (!ref) return;
  // The last chosen template is offered as the starting choice and is replaced only after a
  // confirmed selection. The date and sum are needed by the call and not used afterwards.
  int chosen = BuhState().LastTemplateCode;
  TDateTime date;
  Currency sum;
  if (!ref->SelectTemplate(chosen, false, date, false, sum, 0, 0)) return;
  BuhState().LastTemplateCode = chosen;
  FRule.ClearValues();
  FRule.set_table_id(Kind);
  FRule.set_ref_id(code);
  FRule.set_account(QString());
  FRule.set_flgdir(Direction);
  // The kind has this template already: nothing written, nothing to show anew.
  if (!FRule.StoreCode(chosen)) return;
  FWork->Close();
  // Looks for an existing rule row to decide between update and insert: a kind showing template 12
  // gets op_code changed to the new code, while a kind without a rule gets a new row with op_no 1.
  RunQueryLines(FWork, true, {QStringLiteral("select op_code from ") + TempTable, QStringLiteral("where code=") + N(code), QStringLiteral("and op_account=''"),
                              QStringLiteral("and op_no=1")});
  const bool had = !FWork->IsEmpty();
  const int old = had ? FWork->Fields(0)->AsInteger() : 0;
  FWork->Close();
  if (had)
    Run({QStringLiteral("update ") + TempTable, QStringLiteral("set op_code=") + N(chosen), QStringLiteral("where code=") + N(code),
         QStringLiteral("and op_code=") + N(old), QStringLiteral("and op_account=''"), QStringLiteral("and op_no=1")});
  else
    Run({QStringLiteral("insert into ") + TempTable, QStringLiteral("(op_no,code,shifr,op_account,op_code) values(1,") + N(code) + QLatin1Char(',') + Q(shifr) +
                                                      QStringLiteral(",''," ) + N(chosen) + QLatin1Char(')')});
  // Must follow the update or insert, because the row is matched by the new op_code.
  NameRuleRow(code, chosen);
  Remember(shifr, code, 1, QString());
  Refresh();
}

// The row's values are read before anything is deleted, because Refresh reopens the list.
void tformORacc::Delete() {
  if (!Enabled(BtnDel) || !OnRuleRow()) return;
  const int code = FList->FieldByName(QStringLiteral("code"))->AsInteger();
  const int templ = FList->FieldByName(QStringLiteral("op_code"))->AsInteger();
  const QString shifr = FList->FieldByName(QStringLiteral("shifr"))->AsString().trimmed();
  const QString account = FList->FieldByName(QStringLiteral("op_account"))->AsString().trimmed();
  if (!AskYesNo(QStringLiteral("Удалить?"), FList->FieldByName(QStringLiteral("name"))->AsString().trimmed(), true)) return;
  FRule.ClearValues();
  FRule.set_table_id(Kind);
  FRule.set_ref_id(code);
  FRule.set_account(account);
  FRule.set_flgdir(Direction);
  FRule.Delete();
  Run({QStringLiteral("delete from ") + TempTable, QStringLiteral("where code=") + N(code), QStringLiteral("and op_code=") + N(templ), QStringLiteral("and op_no=1"),
       QStringLiteral("and op_account=") + Q(account)});
  // The rule row no longer exists, so row kind 0 sends the cursor to the kind it belonged to.
  Remember(shifr, code, 0, QString());
  Refresh();
}

// A false result from the editor leaves the list as it is. Otherwise the name is read again, since
// the row shows a copy taken earlier.
void tformORacc::EditTemplate() {
  if (!Enabled(BtnOper) || !OnRuleRow()) return;
  const int code = FList->FieldByName(QStringLiteral("code"))->AsInteger();
  int templ = FList->FieldByName(QStringLiteral("op_code"))->AsInteger();
  const QString shifr = FList->FieldByName(QStringLiteral("shifr"))->AsString().trimmed();
  if (!EditOperationTemplate(2, templ)) return;
  NameRuleRow(code, templ);
  Remember(shifr, code, 1, QString());
  Refresh();
}

bool tformORacc::eventFilter(QObject* Watched, QEvent* Event) {
  // Both objects are watched because Qt delivers mouse events of a scroll area to its viewport,
  // while key presses reach the grid itself.
  if ((Watched == Grid->viewport() || Watched == Grid) && Event->type() == QEvent::MouseButtonDblClick) {
    EditTemplate();
    return true;
  }
  if (Watched == Grid && Event->type() == QEvent::KeyPress) {
    const int action = KeyToActionCode(static_cast<QKeyEvent*>(Event)->key(), static_cast<QKeyEvent*>(Event)->modifiers(), false);
    if (action == actAdd) Add();
    else if (action == actDelete) Delete();
    // A key that maps to an action is consumed even when it is neither add nor delete, so the grid
    // doesn't act on it.
    if (action != actNone) return true;
  }
  return TAmbForm::eventFilter(Watched, Event);
}

// Needs a freshly created table on each call: the ALTER fails if the op_ columns are already
// there. A temporary table is visible only in the session that created it, so Query must belong to
// the session the list reads through.
void ShowTemplatesWindow(TAmbQuery* Query, const QString& Caption, int Direction, const QString& TempTable, const QString& TableId) {
  auto window = std::make_unique<tformORacc>();
  window->SetWorkQuery(Query);
  window->setWindowTitle(Caption);
  window->Kind = TableId;
  window->Direction = Direction;
  window->TempTable = TempTable;
  const auto run = [Query](const QStringList& Lines) {
    Query->Close();
    RunQueryLines(Query, false, Lines);
  };
  // The existing rows are the kinds, hence op_no 0. The width is at least 1 because PostgreSQL
  // rejects varchar(0).
  run({QStringLiteral("ALTER TABLE ") + TempTable + QStringLiteral(" ADD op_no int NULL, ADD op_code int NULL,"),
       QStringLiteral("ADD op_account varchar(") + QString::number(qMax(AccPathSize(), 1)) + QStringLiteral(") COLLATE \"C\" NULL;"),
       QStringLiteral("update ") + TempTable + QStringLiteral(" set op_no=0")});
  // Takes only rules with no account and no dref_id, null counting as empty in both. shifr is
  // copied so that the rule sorts under its kind; shifrtext is left null, so the code column stays
  // blank on rule rows.
  run({QStringLiteral("insert into ") + TempTable + QStringLiteral("(code,shifr,op_no,op_code,op_account)"), QStringLiteral("select t.code,t.shifr,1,o.code,o.account"),
       QStringLiteral("from buhoperref o,") + TempTable + QStringLiteral(" t"), QStringLiteral("where o.table_id=") + Q(TableId.toLower()),
       QStringLiteral("and o.ref_id=t.code"), QStringLiteral("and o.flgdir=") + N(Direction), QStringLiteral("and COALESCE(o.dref_id,0)=0"),
       QStringLiteral("and COALESCE(o.account,'')=''")});
  // Null accounts become empty strings because the later statements test op_account='', which a
  // null never satisfies.
  run({QStringLiteral("update ") + TempTable, QStringLiteral("set op_account='' WHERE op_no=1 AND op_account IS NULL;"), QStringLiteral("update ") + TempTable,
       QStringLiteral("set name=(select left(name,70) from buhhoper"), QStringLiteral("where code=") + TempTable + QStringLiteral(".op_code)"),
       QStringLiteral("where op_no=1")});
  window->Refresh();
  window->ShowModal();
  // Closes the list's result before the caller drops the table.
  window->ListQuery()->Close();
}

void ShowBlockTypeTemplates(const QString& Caption, int Direction, const QString& TableId, const QString& KindsType) {
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  const auto run = [&q](const QStringList& Lines) {
    q->Close();
    RunQueryLines(q.get(), false, Lines);
  };
  // The fixed table name may still be taken in this session, and CREATE would then fail, so it is
  // dropped first.
  run({QStringLiteral("DROP TABLE IF EXISTS ") + kORAccRef + QLatin1Char(';'),
       QStringLiteral("CREATE TEMP TABLE ") + kORAccRef + QStringLiteral("(code int NULL, shifr varchar(8) NULL, shifrtext varchar(8) NULL, name varchar(70) NULL)")});
  try {
    // Kinds with del null or 0 count as live. The texts are cut with left() because PostgreSQL
    // refuses a value longer than its varchar column.
    run({QStringLiteral("insert into ") + kORAccRef + QStringLiteral("(code,shifr,shifrtext,name)"), QStringLiteral("select code,left(shifr,8),left(shifr,8),left(name,70) from reference"),
         QStringLiteral("where upper(type)=upper(") + Q(KindsType) + QLatin1Char(')'), QStringLiteral("and COALESCE(del,0)=0")});
    ShowTemplatesWindow(q.get(), Caption, Direction, kORAccRef, TableId);
  } catch (...) {
    // A failure of this cleanup is swallowed so that the rethrow below still passes on the first
    // error.
    try {
      run({QStringLiteral("DROP TABLE IF EXISTS ") + kORAccRef});
    } catch (...) {
    }
    throw;
  }
  run({QStringLiteral("DROP TABLE IF EXISTS ") + kORAccRef});
}
