/*
 * Finds rows left behind by accounts that are no longer in the current chart. One list shows
 * balances from buhost and lets them be deleted, the other shows entries from BUHPROV and offers
 * no actions. Both search buhplan with NOT EXISTS inside the same chart, so an account of that
 * path in another chart does not count. The SQL is built at each opening, and a deletion opens the
 * balances again to show what is left.
 */
#include "GridChkOst.h"

#include "BuhGetText.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhRecords.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "DataSet.h"
#include "GridTemplate.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtWidgets/QToolBar>

namespace {

// No account of the current chart has the path Column.
QString NoAccountCond(const QString& Column) {
  // A null path equals nothing in SQL, so a row without a path also counts as having no account.
  return QStringLiteral("NOT EXISTS (SELECT 1 FROM buhplan p WHERE ") + PlanIdCondSql(QStringLiteral("p.Plan_Id")) +
         QStringLiteral(" AND p.path=") + Column + QLatin1Char(')');
}

}  // namespace

// ==== TGridChkOst_ ====

TGridChkOst_::TGridChkOst_(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridChkOst_"));
  setWindowTitle(QStringLiteral("Потерянные остатки"));
  FRec = std::make_unique<TBuhOstRec>(BuhDatabaseName());
  SetRecord(FRec.get());
  qSelect->SetDatabaseName(BuhDatabaseName());
  TableName = QStringLiteral("buhost");
  KeyFields = QStringLiteral("Id");
  SetStoreColumns(true);
  GridTemplate->Version = 1;
  // Delete is the only action offered, and ShowEditForm carries it out without a form.
  SetActions(MakeActionSet({actDelete}));
  CollectActions();
  resize(640, 400);
}

TGridChkOst_::~TGridChkOst_() = default;

// Owner is ignored; the caller owns the new record.
TFldsRec* TGridChkOst_::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TBuhOstRec(BuhDatabaseName());
}

void TGridChkOst_::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Дата;Tmp.dateclose;10") << QStringLiteral("Счет;Tmp.path;10") << QStringLiteral("Бюджет;BudName;30")
       << QStringLiteral("Дб.сальдо;Tmp.debbeg;14") << QStringLiteral("Кр.сальдо;Tmp.crebeg;14");
}

void TGridChkOst_::BuildQuery() {
  TGridTools::BuildQuery();
  TCustomRef* budgets = BudgetRef();
  // COALESCE keeps rows with a null path in the list: NULL<>'_' alone would be unknown and drop
  // them. Without the budget reference an empty BudName is selected, so the column named in
  // GetColumns still exists.
  qSelect->SQL().Assign(
      {QStringLiteral("SELECT Tmp.Id,Tmp.dateclose,Tmp.path,Tmp.debbeg,Tmp.crebeg,Tmp.BudCode,") +
           (budgets ? budgets->NameSelectItem(QStringLiteral("Bud")) : QStringLiteral("'' BudName")),
       QStringLiteral("FROM buhost Tmp"), budgets ? budgets->GetJoin(QStringLiteral("Bud"), QStringLiteral("Tmp.BudCode")) : QString(),
       QStringLiteral("WHERE ") + PlanIdCondSql(QStringLiteral("Tmp.Plan_Id")) + QStringLiteral(" AND COALESCE(Tmp.path,'')<>'_'"),
       QStringLiteral("AND ") + NoAccountCond(QStringLiteral("Tmp.path")),
       QStringLiteral("ORDER BY Tmp.dateclose NULLS FIRST,Tmp.path NULLS FIRST,Tmp.Id")});
}

bool TGridChkOst_::ShowEditForm(int Action, TAmbForm* Form) {
  // Only a delete without a form is handled here; everything else goes to the base class.
  if (Action != actDelete || Form) return TGridTools::ShowEditForm(Action, Form);
  const Variant key = CurrentKey();
  // With no current row there is nothing to delete, and false reports that nothing was done.
  if (key.IsEmptyOrNull()) return false;
  // The deletion runs in a query of its own, so qSelect keeps the list's SQL for the Reopen below.
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  // The marker is never taken, even when asked by a key from elsewhere.
  RunQueryLines(q.get(), false, {QStringLiteral("DELETE FROM buhost"),
                                 QStringLiteral("WHERE Id=") + SqlIntLiteral(key.ToInt()) + QStringLiteral(" AND COALESCE(path,'')<>'_'")});
  Reopen();
  return true;
}

// ==== TGridChkProv_ ====

TGridChkProv_::TGridChkProv_(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridChkProv_"));
  setWindowTitle(QStringLiteral("Проводки с потерянными счетами"));
  qSelect->SetDatabaseName(BuhDatabaseName());
  KeyFields = QStringLiteral("KeyProv");
  SetStoreColumns(true);
  GridTemplate->Version = 1;
  // No record, no edit form and an empty action set make the list read only; the button bar would
  // have nothing to show and is hidden.
  SetActions(TActionSet());
  ButtonBar->setVisible(false);
  CollectActions();
  resize(860, 400);
}

void TGridChkProv_::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Дата;datereg;10") << QStringLiteral("№ док-та;numdoc;10") << AccountColumn(QStringLiteral("Дебет"), QStringLiteral("deb"))
       << AccountColumn(QStringLiteral("Кредит"), QStringLiteral("cre")) << QStringLiteral("Сумма;sumprv;14") << QStringLiteral("Содержание операции;comm;20")
       << ZhoNumCaption() + QStringLiteral(";ZhoShifr;8") << QStringLiteral("АРМ;place;8") << QStringLiteral("Польз-ль;shuser;8");
}

void TGridChkProv_::BuildQuery() {
  TGridTools::BuildQuery();
  TCustomRef* journals = BuhZhoRef();
  // One known account is enough to keep an entry out. If the chart has the debit account but not
  // the credit one, the OR finds a row, NOT EXISTS is false and the entry is not listed; it
  // appears only when both are missing.
  qSelect->SQL().Assign(
      {QStringLiteral("SELECT Prv.KeyProv,Prv.datereg,Prv.numdoc,Prv.deb,Prv.cre,Prv.sumprv,Prv.comm,Prv.place,Prv.shuser,") +
           (journals ? QStringLiteral("Z.Shifr ZhoShifr") : QStringLiteral("'' ZhoShifr")),
       QStringLiteral("FROM BUHPROV Prv"), journals ? journals->GetJoin(QStringLiteral("Z"), QStringLiteral("Prv.ZhoCode")) : QString(),
       QStringLiteral("WHERE ") + PlanIdCondSql(QStringLiteral("Prv.Plan_Id")),
       QStringLiteral("AND NOT EXISTS (SELECT 1 FROM buhplan p WHERE ") + PlanIdCondSql(QStringLiteral("p.Plan_Id")) +
           QStringLiteral(" AND (p.path=Prv.deb OR p.path=Prv.cre))"),
       QStringLiteral("ORDER BY Prv.datereg NULLS FIRST,Prv.numdoc NULLS FIRST,Prv.KeyProv")});
}
