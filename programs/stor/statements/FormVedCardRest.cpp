/*
 * Gathers card balances at a chosen date into the temporary table #tmpcards and shows them grouped
 * in a result window. The constructor creates the card definition record, hangs the filters on it
 * and builds the groups; showing the form may merge attributes into that record, so the groups are
 * built again then. PrepareQuery fills the table and leaves it in place, and ShowResult drops it
 * once the window is closed.
 */
#include "FormVedCardRest.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "CardBalances.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DateEdit.h"
#include "FldRec.h"
#include "FltSelect.h"
#include "QueryUtils.h"
#include "QueryWindow.h"
#include "StorFlt.h"
#include "StorRec.h"
#include "StorStatementParts.h"
#include "StorUtils.h"
#include "StrUtils.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

TFormVedCardRest::TFormVedCardRest(QWidget* Parent) : TFormReport(Parent), FDefRec(std::make_unique<TStorCardDefRec>()) {
  setObjectName(QStringLiteral("FormVedCardRest"));
  StartStorStatement(*this, QStringLiteral("Ведомость наличия материалов"));
  // "На дату" above the filter on its page.
  auto* row = new QWidget(PgFlt);
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(4, 4, 4, 0);
  h->addWidget(new QLabel(QStringLiteral("На дату"), row));
  BegDate = new TDateEdit(row);
  BegDate->setObjectName(QStringLiteral("BegDate"));
  BegDate->SetDate(TDateTime::FromDate(QDate::currentDate()));
  BegDate->setFixedWidth(110);
  h->addWidget(BegDate);
  h->addStretch(1);
  // Index 0 puts the date above everything already in the page's layout. With a layout of another
  // kind the row is still a child of the page, but nothing positions it.
  if (auto* l = qobject_cast<QBoxLayout*>(PgFlt->layout())) l->insertWidget(0, row);

  const TStorCardFilters cards = AddStorCardFilters(FDefRec.get(), flt);
  FltDefCode = cards.DefCode;
  FltRspCode = cards.RspCode;
  FltSklCode = cards.SklCode;
  FltAccount = cards.Account;
  FltCou = AddCouFilter(flt, QStringLiteral("ctab.Reg"));

  // The alias t given here is the one the group expressions in BuildGroups refer to, as in
  // t.rspcode, so the two must change together.
  FinishStorStatement(*this, QStringLiteral("#tmpcards t"), QStringLiteral("StorVedExist"), true);
  BuildGroups();
}

TFormVedCardRest::~TFormVedCardRest() = default;

bool TFormVedCardRest::Uses(const char* Attr) const { return DefUsesAttr(FDefRec.get(), QLatin1String(Attr)); }

// Each line holds a caption, an SQL expression, a result name and, where a name has to be looked
// up, its join, parted by semicolons. The joins are outer so that a card without a warehouse or
// unit keeps its balance in the totals.
void TFormVedCardRest::BuildGroups() {
  QStringList grp;
  if (Uses("rspcode"))
    grp << QStringLiteral("Подотчетник;") + EmpNameSubselect(QStringLiteral("e"), QStringLiteral("t.rspcode")) + QStringLiteral(";family");
  if (Uses("sklcode"))
    grp << QStringLiteral("Склад;skl.name;sname;LEFT OUTER JOIN reference skl ON skl.code=t.sklcode");
  if (Uses("account")) grp << QStringLiteral("Б.счет;t.account;tacc");
  grp << QStringLiteral("Номенклатура;nname;nname") << QStringLiteral("Ед.изм.;UnitSymbol(pac.StdName,pac.name);pname;LEFT OUTER JOIN reference pac ON pac.code=t.paccode")
      << QStringLiteral("К.ед.изм.;t.edpac;edpac");
  if (Uses("cost")) grp << QStringLiteral("Цена;t.cost;cost");
  LoadStorCardGroups(*this, grp);
  QStringList sums{QStringLiteral("Кол-во;restcntpac;cntpac;#,##0.0##;; "), QStringLiteral("К-во баз.ед.изм.;restcnt;cnt;#,##0.0##;; ")};
  if (Uses("cost")) sums << QStringLiteral("Сумма;sumcard;scard;curr");
  Groups.SumFields().LoadFromStrings(sums);
}

void TFormVedCardRest::SetCardFile(int DefCode, TFltField* Cou) { FixStorCardFile(FltDefCode, DefCode, FltCou, Cou); }

// The filter fields are adjusted only when the union succeeds, but the groups are rebuilt either
// way. This comes before the base FormShow, so the base already finds the final groups.
void TFormVedCardRest::FormShow() {
  if (UnionCardFileAttrs(FDefRec.get())) {
    SetFilterByDefFlag(FDefRec.get(), FltRspCode, QStringLiteral("rspcode"));
    SetFilterByDefFlag(FDefRec.get(), FltSklCode, QStringLiteral("sklcode"));
    SetFilterByDefFlag(FDefRec.get(), FltAccount, QStringLiteral("account"));
  }
  BuildGroups();
  TFormReport::FormShow();
}

void TFormVedCardRest::GetOkCaption(QString& Text) { Text = QStringLiteral("Составить"); }

void TFormVedCardRest::PrepareQuery() {
  CloseDataSet(Query.get());
  // A table left by a failed run would stop the CREATE.
  DropTableQuiet(Query.get(), QStringLiteral("#tmpcards"));
  Query->SQL().Clear();
  const TDateTime d = BegDate->Date();
  QStringList sql;
  // The filter goes into the script that computes the balances, so it narrows the cards before
  // they are grouped.
  AddCardBalancesAtDateSql(sql, d, flt);
  Query->SQL().Assign(sql);
  // After a failure ShowResult cannot be relied on to clean up, so the table is dropped here and
  // the error is passed on to the caller.
  try {
    RunStorStatement(*this);
  } catch (...) {
    CloseDataSet(Query.get());
    DropTableQuiet(Query.get(), QStringLiteral("#tmpcards"));
    throw;
  }

}

void TFormVedCardRest::ShowResult() {
  QString title = QStringLiteral("Ведомость наличия материалов на ") + DateToStrDmy(BegDate->Date()) +
                  QLatin1Char('.');
  if (flt->IsActive()) title += QStringLiteral("\nФильтр: ") + flt->GetCaptionText();
  // The result window may read the rows again while it is open; the balances go with it (the
  // script's last batch gives the rows, so it cannot drop them itself).
  try {
    ShowQueryGrid(Query.get(), title, nullptr);
  } catch (...) {
    DropTableQuiet(Query.get(), QStringLiteral("#tmpcards"));
    throw;
  }
  DropTableQuiet(Query.get(), QStringLiteral("#tmpcards"));
}

void OpenCardRest() {
  TFormVedCardRest form;
  form.ShowModal();
}
