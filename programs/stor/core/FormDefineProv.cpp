/*
 * Lets the user repair the accounting entries of a stock document whose debit or credit is not a
 * posting account. Load reads those entries into Rows, and grid row i stands for Rows[i]
 * throughout. An edit of an account cell reaches PostRow through the grid's change signal and is
 * written to the database at once, so closing with BtnExit does not take back rows already posted.
 * BtnOk goes over all rows and closes the dialog only when none is left bad. FShowing tells the
 * form's own cell changes from the user's.
 */
#include "FormDefineProv.h"

#include "AmbQuery.h"
#include "BuhSection.h"
#include "CustomRef.h"
#include "DisplayFormats.h"
#include "SqlUtils.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <memory>

namespace {

constexpr int kChartRefNo = 110;
// The values are grid column numbers and follow the order of the header labels; colCount must stay
// last.
enum { colType, colName, colDeb, colCre, colSum, colCount };

// 0: a posting account; 1: a group with sub-accounts; -1: not in the current chart.
int AccountState(const QString& Path) {
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  RunQueryLines(q.get(), true,
                {QStringLiteral("SELECT COALESCE(TypeSub,0) FROM buhplan WHERE Plan_Id=") + SqlStrLiteral(CurrentPlanId()) +
                 QStringLiteral(" AND Path=") + SqlStrLiteral(Path.trimmed())});
  // An empty TypeSub counts as 0, a posting account. A path with TypeSub 2 gives 1, and a path
  // that is not in the plan gives -1.
  const int state = q->Eof() ? -1 : (q->Fields(0)->AsInteger() == 0 ? 0 : 1);
  q->Close();
  return state;
}

}  // namespace

TFormDefineProv::TFormDefineProv(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("FormDefineProv"));
  setWindowTitle(QStringLiteral("Доопределение проводок по документу"));
  auto* v = new QVBoxLayout(this);
  Grid = new QTableWidget(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->setColumnCount(colCount);
  Grid->setHorizontalHeaderLabels({QStringLiteral("Тип"), QStringLiteral("Наименование"), QStringLiteral("Дебет"), QStringLiteral("Кредит"),
                                   QStringLiteral("Сумма")});
  Grid->verticalHeader()->setVisible(false);
  Grid->horizontalHeader()->setStretchLastSection(true);
  Grid->setColumnWidth(colType, 50);
  Grid->setColumnWidth(colName, 200);
  v->addWidget(Grid, 1);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  BtnOk = new QPushButton(QStringLiteral("Сохранить"), this);
  BtnOk->setObjectName(QStringLiteral("BtnOk"));
  BtnExit = new QPushButton(QStringLiteral("Отказ"), this);
  BtnExit->setObjectName(QStringLiteral("BtnExit"));
  buttons->addWidget(BtnOk);
  buttons->addWidget(BtnExit);
  v->addLayout(buttons);
  connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
  connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
  // The signal also comes when code sets a cell, so without FShowing filling the grid would post
  // rows. Only the two account columns can change an entry.
  connect(Grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* Item) {
    if (!FShowing && (Item->column() == colDeb || Item->column() == colCre)) PostRow(Item->row());
  });
  connect(Grid, &QTableWidget::cellDoubleClicked, this, [this](int Row, int Column) { GridEditButtonClick(Row, Column); });
  resize(640, 300);
}

// The joins match posting accounts of the entry's own plan, so a group and an unknown account both
// come out as bad. An entry with a group as debit and a proper credit is loaded with DebBad alone
// set; one with two proper accounts is left out. Returns the number of rows found.
int TFormDefineProv::Load(int DocKey) {
  Rows.clear();
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  RunQueryLines(
      q.get(), true,
      {QStringLiteral("SELECT Prv.keyprov,Prv.deb,Prv.cre,Prv.sumprv,lower(Prv.table_id) otype,Prv.doc_id,"),
       QStringLiteral("CASE WHEN COALESCE(Db.Code,0)=0 THEN 1 ELSE 0 END DebBad,"),
       QStringLiteral("CASE WHEN COALESCE(Cr.Code,0)=0 THEN 1 ELSE 0 END CreBad,"),
       QStringLiteral("CASE lower(Prv.table_id)"),
       QStringLiteral(" WHEN 'storlsn' THEN (SELECT nom.name FROM storlsn l LEFT OUTER JOIN nomenclature nom ON nom.keynom=l.nomsrc WHERE l.keylsn=Prv.doc_id)"),
       QStringLiteral(" WHEN 'storlsf' THEN (SELECT fee.name FROM storlsf f LEFT OUTER JOIN fee ON fee.keyfee=f.feecode WHERE f.keylsf=Prv.doc_id)"),
       QStringLiteral(" WHEN 'storlst' THEN (SELECT tax.name FROM storlst t LEFT OUTER JOIN tax ON tax.keytax=t.taxcode WHERE t.keylst=Prv.doc_id)"),
       QStringLiteral(" WHEN 'stordiff' THEN 'Разница цен' WHEN 'stordoc' THEN 'Проводки по документу' END oname,"),
       QStringLiteral("CASE lower(Prv.table_id) WHEN 'storlsn' THEN 'ном.' WHEN 'storlsf' THEN 'нач.' WHEN 'storlst' THEN 'нлг.'"),
       QStringLiteral(" WHEN 'stordiff' THEN 'р.цен' WHEN 'stordoc' THEN 'док' END tname"),
       QStringLiteral("FROM BUHPROV Prv"),
       QStringLiteral("LEFT OUTER JOIN buhplan Db ON Prv.Deb=Db.Path AND Prv.Plan_Id=Db.Plan_Id AND Db.TypeSub=0"),
       QStringLiteral("LEFT OUTER JOIN buhplan Cr ON Prv.Cre=Cr.Path AND Prv.Plan_Id=Cr.Plan_Id AND Cr.TypeSub=0"),
       QStringLiteral("WHERE lower(Prv.htable_id)='stordoc' AND Prv.hdoc_id=") + SqlIntLiteral(DocKey),
       QStringLiteral("AND (COALESCE(Db.Code,0)=0 OR COALESCE(Cr.Code,0)=0)"), QStringLiteral("ORDER BY Prv.deb,Prv.cre,Prv.keyprov")});
  for (q->First(); !q->Eof(); q->Next()) {
    // The field numbers below follow the order of the SELECT list.
    TRow r;
    r.KeyProv = q->Fields(0)->AsInteger();
    r.Deb = q->Fields(1)->AsString().trimmed();
    r.Cre = q->Fields(2)->AsString().trimmed();
    r.Sum = q->Fields(3)->IsNull() ? Currency() : q->Fields(3)->AsCurrency();
    r.OType = q->Fields(4)->AsString();
    r.OCode = q->Fields(5)->AsInteger();
    r.DebBad = q->Fields(6)->AsInteger() != 0;
    r.CreBad = q->Fields(7)->AsInteger() != 0;
    r.OName = q->Fields(8)->AsString().trimmed();
    r.TName = q->Fields(9)->AsString().trimmed();
    Rows.push_back(r);
  }
  q->Close();
  FShowing = true;
  Grid->setRowCount(int(Rows.size()));
  for (int i = 0; i < int(Rows.size()); ++i) ShowRow(i);
  FShowing = false;
  return int(Rows.size());
}

void TFormDefineProv::ShowRow(int Row) {
  const TRow& r = Rows[size_t(Row)];
  // The old value is put back at the end instead of false, because Load calls this with the flag
  // already set and needs it to stay so.
  const bool was = FShowing;
  FShowing = true;
  auto cell = [&](int Column, const QString& Text, bool Editable, bool Bad) {
    auto* item = new QTableWidgetItem(Text);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (Editable) flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    if (Bad) item->setForeground(Qt::red);
    // The grid frees the item it replaces, so no item pointer of this row may be kept across a
    // call.
    Grid->setItem(Row, Column, item);
  };
  cell(colType, r.TName, false, false);
  cell(colName, r.OName, false, false);
  cell(colDeb, r.Deb, true, r.DebBad);
  cell(colCre, r.Cre, true, r.CreBad);
  cell(colSum, FormatCurr(QStringLiteral("#,##0.00"), r.Sum), false, false);
  FShowing = was;
}

// Text is both input and result, and it changes only on success.
bool TFormDefineProv::ChooseLeafAccount(QString& Text) {
  QString text = Text.trimmed();
  // An account typed in full is its own answer; anything else goes through the chart's search.
  int state = AccountState(text);
  // Only an account missing from the chart opens the search. A group, state 1, skips it and is
  // refused below.
  if (state < 0) {
    TCustomRef* chart = FindRefByNumber(kChartRefNo);
    if (!chart) return false;
    Variant key;
    QString name;
    if (!chart->LookupText(false, true, false, true, key, text, name) || text.trimmed().isEmpty()) return false;
    text = text.trimmed();
    // The search may return a group as well, so the choice is checked again.
    state = AccountState(text);
  }
  if (state != 0) return false;
  Text = text;
  return true;
}

// Writes the row only when both accounts are settled: if debit and credit are both bad and just
// the debit is corrected, the credit is asked for as well, and a refusal leaves the entry
// unwritten.
bool TFormDefineProv::PostRow(int Row) {
  if (Row < 0 || Row >= int(Rows.size())) return false;
  TRow& r = Rows[size_t(Row)];
  QString deb = Grid->item(Row, colDeb)->text().trimmed();
  QString cre = Grid->item(Row, colCre)->text().trimmed();
  bool ok = true;
  // Only the accounts that were not posting accounts may change.
  if (!r.DebBad) deb = r.Deb;
  else if (deb != r.Deb || AccountState(deb) != 0) ok = ChooseLeafAccount(deb);
  if (!r.CreBad) cre = r.Cre;
  else if (ok && (cre != r.Cre || AccountState(cre) != 0)) ok = ChooseLeafAccount(cre);
  if (!ok) {
    // A good account that was typed over gets its stored value back, while the text in a bad cell
    // stays for the user to correct.
    FShowing = true;
    if (!r.DebBad) Grid->item(Row, colDeb)->setText(r.Deb);
    if (!r.CreBad) Grid->item(Row, colCre)->setText(r.Cre);
    FShowing = false;
    return false;
  }
  // An unchanged pair causes no update, for example when the account has become a posting account
  // in the chart since loading.
  if (deb != r.Deb || cre != r.Cre) {
    std::unique_ptr<TAmbQuery> q(NewBuhQuery());
    RunQueryLines(q.get(), false,
                  {QStringLiteral("UPDATE BUHPROV SET deb = ") + SqlStrLiteral(deb) + QStringLiteral(", cre = ") + SqlStrLiteral(cre) +
                   QStringLiteral(" WHERE keyprov=") + SqlIntLiteral(r.KeyProv)});
  }
  r.Deb = deb;
  r.Cre = cre;
  // A flag can only go from bad to good here; a good account is not looked up again.
  r.DebBad = r.DebBad && AccountState(deb) != 0;
  r.CreBad = r.CreBad && AccountState(cre) != 0;
  ShowRow(Row);
  return true;
}

bool TFormDefineProv::CompleteAllRows() {
  for (int i = 0; i < int(Rows.size()); ++i) {
    const TRow& r = Rows[size_t(i)];
    const bool debBad = AccountState(Grid->item(i, colDeb)->text()) != 0 && r.DebBad;
    const bool creBad = AccountState(Grid->item(i, colCre)->text()) != 0 && r.CreBad;
    // A row still flagged bad goes through PostRow even if its cell now holds a posting account,
    // since that text may not be written yet.
    if (!debBad && !creBad && !r.DebBad && !r.CreBad) continue;
    // The cursor goes to the debit if that is still bad, otherwise to the credit, and stays there
    // when the row stops the pass.
    Grid->setCurrentCell(i, debBad ? colDeb : colCre);
    if (!PostRow(i)) return false;
    if (Rows[size_t(i)].DebBad || Rows[size_t(i)].CreBad) return false;
  }
  return true;
}

void TFormDefineProv::BtnOkClick() {
  // An open cell editor holds text that the item does not have yet. Moving the focus to the grid
  // makes it commit, so CompleteAllRows sees what was typed.
  if (QWidget* editor = Grid->focusWidget(); editor && editor != Grid) Grid->setFocus();
  if (CompleteAllRows()) accept();
}

void TFormDefineProv::GridEditButtonClick(int Row, int Column) {
  if (Row < 0 || Row >= int(Rows.size())) return;
  const TRow& r = Rows[size_t(Row)];
  if (!((Column == colDeb && r.DebBad) || (Column == colCre && r.CreBad))) return;
  QString text = Grid->item(Row, Column)->text();
  if (!ChooseLeafAccount(text)) return;
  // Setting the text fires itemChanged, and that handler posts the row, so there is no direct call
  // to PostRow.
  Grid->item(Row, Column)->setText(text);
}

bool DefineDocEntries(int DocKey) {
  // Made once and kept for the run.
  static QPointer<TFormDefineProv> dialog;
  // QPointer turns null if the dialog is destroyed, and then a new one is made.
  if (!dialog) dialog = new TFormDefineProv();
  // The kept dialog still has the rows of the previous document, so it is loaded anew each time.
  // With nothing to repair the answer is true and no window appears.
  if (dialog->Load(DocKey) == 0) return true;
  return dialog->exec() == QDialog::Accepted;
}
