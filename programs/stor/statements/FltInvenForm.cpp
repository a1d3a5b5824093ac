/*
 * Builds an inventory statement of card balances at a date in a temporary table, shows it in a
 * result window and prints it from that window's menu. The form's button checks the filter, has
 * the table filled, keeps the heading values in one shared record and opens the window. The print
 * items work later from that same table and record, so both must stay as they are until the window
 * closes, and only then is the table dropped. The card window's menu items open this form and its
 * sister reports for the window's own card file.
 */
#include "FltInvenForm.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhSection.h"
#include "CardBalances.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DateEdit.h"
#include "DateTexts.h"
#include "FltFlags.h"
#include "FltForm.h"
#include "FormVedCardDate.h"
#include "FormStorCfgInv.h"
#include "FormVedCardRest.h"
#include "InvCard.h"
#include "PrInvExStor.h"
#include "PrInven.h"
#include "StorDef.h"
#include "StorStatementParts.h"
#include "StrUtils.h"
#include "ReportConfig.h"
#include "XLObject.h"
#include "GridStorCard.h"
#include "QueryUtils.h"
#include "QueryWindow.h"
#include "SqlUtils.h"
#include "StorFlt.h"
#include "StorRec.h"
#include "StorUtils.h"

#include <QtGui/QAction>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

const QString kInven = QStringLiteral("#Inven");

// One set of values for the whole program: each run of the form overwrites it, and the print items
// read it through InvenPrintValues.
TInvenPrintValues& PrintValues() {
  static TInvenPrintValues v;
  return v;
}

// The name as SQL text has to spell it; DropTableQuiet and the printed report are given plain
// kInven instead.
QString Inven() { return TempTableName(kInven); }

// The field's value text when the field is on, else empty.
QString OnText(TFltField* Field) { return Field && Field->GetIsOn() ? Field->GetValueText(0).trimmed() : QString(); }

// The band statement's two items at the top of the result window's print menu, then Inv3 when
// given.
void AddInvenPrintItems(TShowQueryForm* Result, QAction* Inv3) {
  if (!Result->nPrints) return;
  // Taken before anything is inserted, so the new items land ahead of the old first one in the
  // order of the array. In an empty menu it is null, and insertAction then appends.
  QAction* before = Result->nPrints->actions().isEmpty() ? nullptr : Result->nPrints->actions().first();
  const struct {
    const char* Name;
    const char* Caption;
    bool Title;
  } items[] = {{"nInvenVedPrint", "Инвентаризационная ведомость", false},
               {"nInvenVedTitPrint", "Инвентаризационная ведомость с тит. листом", true}};
  for (const auto& it : items) {
    // Copied out by value because the handler runs long after the loop and its array are gone.
    const bool title = it.Title;
    TRepMenuItem* item = RepCfgList().CreateMenuItem(
        Result, kInvenVedCfg, [title](QObject* Sender) { PrintInvenStatement(static_cast<TRepMenuItem*>(Sender)->Kind, title); },
        {1, 2, 6});
    item->setObjectName(QLatin1String(it.Name));
    item->setText(QString::fromUtf8(it.Caption));
    item->setProperty("Tag", 2000);
    Result->nPrints->insertAction(before, item);
  }
  if (Inv3) Result->nPrints->insertAction(before, Inv3);
}

}  // namespace

const TInvenPrintValues& InvenPrintValues() { return PrintValues(); }

// On success Query is left open on the rows, and the caller has to close it and drop the table. On
// an exception both are done here before it is passed on.
void BuildInvenStatement(TAmbQuery* Query, TDateTime Date, TDBFlt* Filter, bool Clear) {
  // A table left on this connection by an earlier run would make the CREATE below fail.
  DropTableQuiet(Query, kInven);
  try {
    RunQueryLines(Query, false,
                  {QStringLiteral("CREATE TEMP TABLE ") + Inven() + QStringLiteral(" ("),
                   QStringLiteral("n INT NOT NULL, NumStr INT NULL, Shifr VARCHAR(10) NULL, Name VARCHAR(80) NULL,"),
                   QStringLiteral("Edizm VARCHAR(8) NULL, EdName VARCHAR(80) NULL, Cost NUMERIC(19,4) NULL, Cnt NUMERIC(28,3) NULL,"),
                   QStringLiteral("account VARCHAR(%1) NULL, InvNum VARCHAR(20) NULL, SumAll NUMERIC(19,4) NULL)").arg(AccPathSize())});
    // Card balances go into a second temporary table, needed only until the statement's rows have
    // been summed from it.
    FillCardBalancesAtDate(Query, Date, Filter);
    // Cards are tested one by one before grouping: a count of 0.0004 with a sum of 0.004 rounds to
    // zero in both and drops out. Grouping by the rounded price merges cards, so 2 pieces at
    // 10.001 and 3 at 10.004 become one line of 5 at 10.00. The LEFT lengths keep the texts within
    // the declared columns, and g.* relies on the inner SELECT listing its columns in the order of
    // the INSERT.
    try {
      // The line numbers follow the statement's order; the remaining keys only make it total.
      RunQueryLines(Query, false,
                    {QStringLiteral("INSERT INTO ") + Inven() + QStringLiteral(" (n,account,InvNum,Shifr,Name,Edizm,EdName,Cost,Cnt,SumAll)"),
                     QStringLiteral("SELECT row_number() OVER (ORDER BY g.account,g.Shifr,g.Name,g.Cost,g.InvNum,g.Edizm,g.EdName),g.* FROM ("),
                     QStringLiteral("SELECT t.account,t.InvNum,LEFT(n.Shifr,10) Shifr,LEFT(n.Name,80) Name,LEFT(ei.Shifr,8) Edizm,LEFT(ei.Name,80) EdName,"),
                     QStringLiteral("ROUND(t.Cost,2) Cost,SUM(t.RestCntPac) Cnt,SUM(t.SumCard) SumAll"),
                     QStringLiteral("FROM ") + CardBalancesTable() + QStringLiteral(" t"),
                     QStringLiteral("LEFT OUTER JOIN Nomenclature n ON t.NomCode=n.KeyNom"),
                     QStringLiteral("LEFT OUTER JOIN reference ei ON t.paccode=ei.code"),
                     QStringLiteral("WHERE ROUND(t.RestCntPac,3)>0 OR ROUND(t.SumCard,2)>0"),
                     QStringLiteral("GROUP BY t.account,t.InvNum,LEFT(n.Shifr,10),LEFT(n.Name,80),ROUND(t.Cost,2),LEFT(ei.Shifr,8),LEFT(ei.Name,80)) g")});
    } catch (...) {
      // Drops only the balances; the rethrow reaches the outer handler, which drops the
      // statement's own table.
      DropTableQuiet(Query, QStringLiteral("#tmpcards"));
      throw;
    }
    DropTableQuiet(Query, QStringLiteral("#tmpcards"));
    // Blanking goes from the outside in: nothing is cleared unless the account repeats, and a name
    // only if the code repeats too. After 10.1/A1/Bolt, the row 10.1/A1/Nut keeps just its name,
    // while 10.2/A1/Nut starts a new account and stays whole. The order column n is untouched, so
    // the final SELECT still sorts properly.
    if (Clear) {
      // Each row against the one before it, as they stood before blanking; a NULL never matches.
      RunQueryLines(Query, false,
                    {QStringLiteral("UPDATE ") + Inven() + QStringLiteral(" i SET"),
                     QStringLiteral("account=NULL,"),
                     QStringLiteral("Shifr=CASE WHEN p.SameSh THEN NULL ELSE i.Shifr END,"),
                     QStringLiteral("Name=CASE WHEN p.SameSh AND p.SameNm THEN NULL ELSE i.Name END"),
                     QStringLiteral("FROM (SELECT n,account=lag(account) OVER w SameAcc,Shifr=lag(Shifr) OVER w SameSh,Name=lag(Name) OVER w SameNm"),
                     QStringLiteral("FROM ") + Inven() + QStringLiteral(" WINDOW w AS (ORDER BY n)) p"),
                     QStringLiteral("WHERE p.n=i.n AND p.SameAcc")});
    }
    Query->Close();
    Query->SQL().Assign({QStringLiteral("SELECT"),
                         QStringLiteral("  account \"Счет\", Shifr \"Шифр\", Name \"Наименование\", Edizm \"Ед.изм.\", EdName \"Наим. ед.\", Cost \"Цена\","),
                         QStringLiteral("  Cnt \"Количество\", SumAll \"Сумма\""),
                         QStringLiteral("FROM ") + Inven(), QStringLiteral("ORDER BY n")});
    Query->Open();
  } catch (...) {
    // Closed first, so that the query no longer holds the table when it is dropped.
    Query->Close();
    DropTableQuiet(Query, kInven);
    throw;
  }
}

QString InvenStatementCaption(const QString& Number, TDateTime Date) {
  QString caption = QStringLiteral("Инвентаризационная ведомость");
  // A number of " 7 " gives "№7"; a blank one leaves the sign out altogether.
  if (!Number.trimmed().isEmpty()) caption += QStringLiteral(" №") + Number.trimmed();
  caption += QStringLiteral(" на ") + DateTextLong(Date);
  return WithBudgetName(caption);
}

TFFltInvenForm::TFFltInvenForm(QWidget* Parent) : TAmbForm(Parent), FDefRec(std::make_unique<TStorCardDefRec>()) {
  setObjectName(QStringLiteral("FFltInvenForm"));
  setWindowTitle(QStringLiteral("Инвентаризационная ведомость"));
  auto* top = new QVBoxLayout(this);
  auto* head = new QHBoxLayout;
  head->addWidget(new QLabel(QStringLiteral("Дата"), this));
  eDate = new TDateEdit(this);
  eDate->setObjectName(QStringLiteral("eDate"));
  eDate->SetDate(TDateTime::FromDate(QDate::currentDate()));
  eDate->setFixedWidth(110);
  head->addWidget(eDate);
  head->addWidget(new QLabel(QStringLiteral("Номер"), this));
  eNum = new QLineEdit(this);
  eNum->setObjectName(QStringLiteral("eNum"));
  head->addWidget(eNum, 1);
  ButOk = new QPushButton(QStringLiteral("Составить"), this);
  ButOk->setObjectName(QStringLiteral("ButOk"));
  ButCancel = new QPushButton(QStringLiteral("Закрыть"), this);
  ButCancel->setObjectName(QStringLiteral("ButCancel"));
  head->addWidget(ButOk);
  head->addWidget(ButCancel);
  top->addLayout(head);
  pFlt = new QWidget(this);
  pFlt->setObjectName(QStringLiteral("pFlt"));
  auto* fltLayout = new QVBoxLayout(pFlt);
  fltLayout->setContentsMargins(0, 0, 0, 0);
  top->addWidget(pFlt, 1);

  // The conditions are written against the alias "ctab". The filter is not handed to its form here
  // but on the first show, which leaves SetCardFile time to fix the card file.
  flt = new TDBFlt(this);
  flt->setObjectName(QStringLiteral("flt"));
  FltDefCode = AddStorCardDefFilter(flt, QStringLiteral("ctab.defcode"));
  FltRspCode = AddStorRspCodeFilter(FDefRec.get(), flt, QStringLiteral("ctab."), QStringLiteral("rspcode"));
  FltSklCode = AddStorSklCodeFilter(FDefRec.get(), flt, QStringLiteral("ctab."), QStringLiteral("sklcode"));
  FltAccount = AddStorAccountFilter(FDefRec.get(), flt, QStringLiteral("ctab."), QStringLiteral("account"));
  FltCou = AddCouFilter(flt, QStringLiteral("ctab.Reg"));
  FltClear = static_cast<TFltBoolean*>(CreateFltField(QStringLiteral("TFltBoolean"), flt, nullptr, QStringLiteral("Clear"), QString(),
                                                      QStringLiteral("Очищать одинаковые названия"), QStringLiteral("FltClear"),
                                                      FltFieldCount(flt, nullptr)));
  // An option of the statement, not a condition on the cards: it stays out of the SQL and is read
  // directly in ButOkClick. It starts switched on and true.
  FltClear->ToSQL = false;
  FltClear->Value = true;
  FltClear->IsNull = false;
  FltClear->SetIsOn(true);

  FFltForm = new TFltForm(nullptr);
  FFltForm->Embed(pFlt);
  FInvExc = new TpInvExc(this);
  connect(ButOk, &QPushButton::clicked, this, &TFFltInvenForm::ButOkClick);
  connect(ButCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
  resize(560, 420);
}

TFFltInvenForm::~TFFltInvenForm() {
  // Detached before the child objects are destroyed, so the filter's form is not left pointing at
  // a filter that is already gone.
  if (FFltForm) FFltForm->SetFilter(nullptr);
}

// To be called before the form is shown, while the filter is not yet attached to its form.
void TFFltInvenForm::SetCardFile(int DefCode, TFltField* Cou) { FixStorCardFile(FltDefCode, DefCode, FltCou, Cou); }

void TFFltInvenForm::showEvent(QShowEvent* Event) {
  // True only until the filter is attached below, so a later show does not set the fields up again
  // over what the user entered.
  if (!FFltForm->Filter()) {
    // The three fields are adjusted before SetFilter, so the filter's form receives them in their
    // final state. If the attributes cannot be had, they stay as the constructor made them.
    if (UnionCardFileAttrs(FDefRec.get())) {
      SetFilterByDefFlag(FDefRec.get(), FltRspCode, QStringLiteral("rspcode"));
      SetFilterByDefFlag(FDefRec.get(), FltSklCode, QStringLiteral("sklcode"));
      SetFilterByDefFlag(FDefRec.get(), FltAccount, QStringLiteral("account"));
    }
    FFltForm->SetFilter(flt);
  }
  TAmbForm::showEvent(Event);
}

void TFFltInvenForm::ButOkClick() {
  // A failed field check leaves the form open with nothing built.
  if (FFltForm->Filter() && !FFltForm->CheckFields()) return;
  const TDateTime date = eDate->Date();
  // The field must be on, hold a value and that value be true; otherwise repeated texts stay in
  // the rows.
  const bool clear = FltClear->GetIsOn() && !FltClear->IsNull && FltClear->Value;
  auto query = std::make_unique<TAmbQuery>();
  query->SetDatabaseName(CurrentDatabaseName());
  // Stands outside the try because it cleans up after its own failure; from here on the table is
  // this method's to drop.
  BuildInvenStatement(query.get(), date, flt, clear);
  try {
    // Set before the window opens, since its print items take the number, date and filter texts
    // from here. A filter field that is off gives an empty text.
    TInvenPrintValues& v = PrintValues();
    v.Number = eNum->text().trimmed();
    v.Date = date;
    v.Warehouse = OnText(FltSklCode);
    v.Person = OnText(FltRspCode);
    v.Account = OnText(FltAccount);
    // Owned inside the try block, so the window is destroyed before the query is closed and the
    // table dropped, on the normal path and on an exception alike.
    std::unique_ptr<TShowQueryForm> result(ShowQueryWindow(query.get(), InvenStatementCaption(v.Number, date)));
    AddInvenPrintItems(result.get(), XLReportTablesExist() ? FInvExc->CreateItem(result.get()) : nullptr);
    if (OnResult) OnResult(result.get());
    // Printing happens during this call, which is why the table has to outlast it.
    result->Execute();
  } catch (...) {
    query->Close();
    DropTableQuiet(query.get(), kInven);
    throw;
  }
  query->Close();
  DropTableQuiet(query.get(), kInven);
}

void OpenInvenStatement() {
  // SetCardFile is not called here, so the card file remains open to choice in the filter.
  TFFltInvenForm form;
  form.ShowModal();
}

void AddInvenCardItem(TGridStorCard* Window) {
  // Without a print menu nothing is added, not even the utilities item further down; without a
  // utilities menu only that last item is left out.
  if (!Window->nPrints) return;
  auto* item = new QAction(QStringLiteral("Инвентаризационная"), Window);
  item->setObjectName(QStringLiteral("nInvenVed"));
  // Window is both the owner of the action and the context of the connection, so the handler
  // cannot run after the window is gone. The card file is read when the item is chosen, not when
  // the menu is built.
  QObject::connect(item, &QAction::triggered, Window, [Window] {
    TFFltInvenForm form;
    form.SetCardFile(Window->CardTypeCode(), Window->FltCou);
    form.ShowModal();
  });
  Window->nPrints->addAction(item);
  auto* rest = new QAction(QStringLiteral("Наличие материалов"), Window);
  rest->setObjectName(QStringLiteral("nCardRest"));
  QObject::connect(rest, &QAction::triggered, Window, [Window] {
    TFormVedCardRest form;
    form.SetCardFile(Window->CardTypeCode(), Window->FltCou);
    form.ShowModal();
  });
  Window->nPrints->addAction(rest);
  auto* card = new QAction(QStringLiteral("Инвентарная карточка ф.0511109"), Window);
  card->setObjectName(QStringLiteral("nInvCard"));
  QObject::connect(card, &QAction::triggered, Window, [Window] { PrintInvCards(Window); });
  Window->nPrints->addAction(card);
  if (!Window->nUtils) return;
  auto* dates = new QAction(QStringLiteral("Сверка по датам карточек"), Window);
  dates->setObjectName(QStringLiteral("nSverDates"));
  QObject::connect(dates, &QAction::triggered, Window, [Window] {
    TFormVedCardDate list;
    list.SetCardFile(Window->CardTypeCode(), Window->FltCou);
    list.Execute();
    // The card window is reread only if the list reports a change.
    if (list.Changed) Window->Reopen();
  });
  Window->nUtils->addAction(dates);
}

// ---- the band statement ----

namespace {

// A signatory's position and name joined by a blank.
QString Signatory(int N) {
  QString s = StorRepCfg()->DolOf(N).trimmed();
  AppendDelimited(s, QStringLiteral(" "), StorRepCfg()->FioOf(N).trimmed());
  return s;
}

// Gathers the report's texts from three places: the values kept by the last run of the form, the
// signatories of the report settings and the title sheet's settings.
TInvenFormTexts StockInvenTexts() {
  const TInvenPrintValues& v = InvenPrintValues();
  TInvenFormTexts t;
  t.Layout = TInvenLayout::Stock;
  t.Table = kInven;
  t.Number = v.Number;
  t.Date = v.Date;
  t.Warehouse = v.Warehouse;
  t.Person = v.Person;
  t.Account = v.Account;
  // Budget code 0 means that none is chosen, and the name is then left empty.
  t.Budget = CurrentBudCode() != 0;
  t.BudgetName = t.Budget ? CurrentBudName() : QString();
  t.Head = Signatory(0);
  // Signatory 0 heads the commission and 1 to 5 are its members. Blank ones are added too, so a
  // member's place in the list does not shift.
  for (int n = 1; n <= 5; ++n) t.Members << Signatory(n);
  const TStorInvTitRepCfg* tit = StorInvTitRepCfg();
  t.Osn = tit->Osn();
  t.Nalich = tit->Nalich();
  t.Mesto = tit->Mesto();
  return t;
}

}  // namespace

// Needs the statement's table to exist, so it is meant to be called while the result window is
// open. Kind 6 opens the settings and prints nothing; 1 and 2 run the report, 2 setting its last
// argument; other kinds are ignored.
void PrintInvenStatement(int Kind, bool WithTitle) {
  TRepCfg* cfg = RepCfgList().FindCfg(kInvenVedCfg);
  if (!cfg) return;
  if (Kind == 6) {
    cfg->Setup();
    return;
  }
  if (Kind != 1 && Kind != 2) return;
  {
    // The dialog is gone before the report starts, and leaving it without consent prints nothing.
    // Its values are saved before StockInvenTexts reads the settings, so the report gets what was
    // just entered.
    TFormStorCfgInv params;
    if (!params.Run()) return;
    params.SaveToCfg(WithTitle);
  }
  RunInventoryStatement(StockInvenTexts(), WithTitle, Kind == 2);
}
