/*
 * Builds a correspondent's card for a period in a temporary table: opening balance, bills and
 * payments, totals, closing balance and, on request, the accounting entries of the documents.
 * Opening the dataset goes through SetQueryActive to PrepareQuery, which has FillCard rewrite the
 * table from the filter before the grid selects from it. Both printed acts and the mailing read
 * the same table instead of selecting the documents again, so they show what the last fill left
 * there. The column NN ties these parts together: 0 is the opening balance, 1 a document or entry,
 * 3 the totals and 4 the closing balance.
 */
#include "GridCorCard.h"

#include "ActSver.h"
#include "ActSverEx.h"
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbQuery.h"
#include "BilCustomSection.h"
#include "BilFlt.h"
#include "Budget.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CorRequisites.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateTexts.h"
#include "DateUtils.h"
#include "DisplayFormats.h"
#include "Firm.h"
#include "FltFlags.h"
#include "FltLook.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "PrRefPayForm.h"
#include "PrintPanel.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "ReportConfig.h"
#include "SqlUtils.h"
#include "TempTableBuild.h"
#include "WindowActions.h"
#include "Workplace.h"
#include "XLObject.h"

#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

// Must be set before a card is constructed: the constructor creates the mailing menu item just
// when this hook is present.
std::function<void(TGridCorCard*, const QString&)> CorCardPacketHook;
// Called for the mail form of the act, before the form's options and sides are filled in.
std::function<void(TprRefPayForm&)> CorCardMailPicturesHook;

namespace {

// Gives each card of the process its own table name, so two open windows do not overwrite each
// other's rows. The counter has no lock, so it counts on cards being created in one thread.
int NextCardNumber() {
  static int n = 0;
  return ++n;
}

const QString kXLCfg = QStringLiteral("ActSverEx");

// An unset BilBudgetsInUse counts as budgets being in use.
bool BudgetsOn() { return !BilBudgetsInUse || BilBudgetsInUse(); }

// Gives an empty string for an absent filter as well as for one that is switched off. DocCondition
// relies on this, since FltSrcFin and FltReg may be null.
QString Cond(TFltField* F) { return F && F->GetIsOn() ? F->GetSql().trimmed() : QString(); }

// A missing column and a NULL both become a zero sum.
Currency CurrencyOf(TAmbQuery* Q, const char* Field) {
  TField* f = Q->FindField(QLatin1String(Field));
  return f && !f->IsNull() ? f->AsCurrency() : Currency();
}

void RegisterXLConfig() { RegisterRepCfg(kXLCfg, {.Caption = QStringLiteral("Акт сверки")}); }

}  // namespace

TGridCorCard::TGridCorCard(QWidget* Parent) : TGridTools(Parent), QTmp(std::make_unique<TAmbQuery>()) {
  setObjectName(QStringLiteral("GridCorCard"));
  DesignCaption = QStringLiteral("Карточка корреспондента");
  setWindowTitle(DesignCaption);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  // With parameter checking off, a colon inside the SQL text is not taken for a parameter.
  qSelect->SetParamCheck(false);
  // A temporary table is visible only in the session that created it, so the query that fills it
  // works on the same database as the one that shows it.
  QTmp->SetDatabaseName(qSelect->DatabaseName());
  QTmp->SetParamCheck(false);
  FCorr = QStringLiteral("tmp_CorrCard%1").arg(NextCardNumber());
  SetStoreColumns(true);
  SetActions(MakeActionSet({actFilter}));
  SetRights(MakeActionSet({actView, actFilter}));
  AskFilter = true;

  TDBFlt* flt = EnsureDBFlt(this);
  const auto at = [flt](TFltField* Group) { return FltFieldCount(flt, Group); };
  FltDate = static_cast<TFltDate*>(
      CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, QString(), QString(), QStringLiteral("Дата"), QStringLiteral("FltDate"), at(nullptr)));
  const QDate today = QDate::currentDate();
  // The default period runs from the first of the current month to today: on the 17th, addDays(1 -
  // 17) goes back 16 days to the 1st.
  FltDate->SetMinValue(TDateTime::FromDate(today.addDays(1 - today.day())).Value());
  FltDate->SetMaxValue(TDateTime::FromDate(today).Value());
  FltDate->SetMinOn(true);
  FltDate->SetMaxOn(true);
  FltDate->SetIsOn(true);
  FltDate->CanInvert = false;
  // ToSQL is off here and for the filters below because FillCard and DocCondition write these
  // conditions into the filling statements themselves. The grid's own query reads the temporary
  // table, which has no columns such as Place or CodeType to apply them to.
  FltDate->ToSQL = false;
  const auto group = [&](const char* Name, const char* Title) {
    auto* g = static_cast<TFltLook*>(CreateFltField(QStringLiteral("TFltLook"), flt, nullptr, QString(), QString(), QString::fromUtf8(Title),
                                                    QLatin1String(Name), at(nullptr)));
    g->Visible = true;
    g->Zoomed = true;
    return g;
  };
  // Both directions start ticked, so a new card shows incoming and outgoing documents alike. The
  // ticks are read one by one in DirTicked rather than through the filter's SQL.
  const auto bothTicked = [](TFltBits* F) {
    F->SetItemChecked(0, true);
    F->SetItemChecked(1, true);
    F->SetIsOn(true);
    F->ToSQL = false;
  };
  FltBilGroup = group("FltBilGroup", "Счета");
  FltBilDir = AddBilDirBitsFilter(flt, FltBilGroup, QStringLiteral("Bil.FlgDir"));
  bothTicked(FltBilDir);
  FltBilPlace = AddBilPlaceFilter(flt, FltBilGroup, QStringLiteral("t.Place"));
  FltBilCodeType = AddBilCodeTypeFilter(flt, FltBilGroup, QStringLiteral("t.CodeType"));
  FltPayGroup = group("FltPayGroup", "Платежи");
  FltPayDir = AddPayDirBitsFilter(flt, FltPayGroup, QStringLiteral("Pay.FlgDir"));
  bothTicked(FltPayDir);
  FltPayPlace = AddPayPlaceFilter(flt, FltPayGroup, QStringLiteral("t.Place"));
  FltPayCodeType = AddPayCodeTypeFilter(flt, FltPayGroup, QStringLiteral("t.CodeType"));
  for (TFltField* f : std::initializer_list<TFltField*>{FltBilPlace, FltBilCodeType, FltPayPlace, FltPayCodeType}) f->ToSQL = false;
  // The fields given here name the Pay side, but the card takes just the chosen reference and code
  // from this filter. DocCondition picks the Pay or the Rec side itself, by the direction of the
  // document.
  FltCor = AddCorRefSelect(flt, nullptr, at(nullptr), QStringLiteral("FltCor"), QStringLiteral("Корреспондент"), QStringLiteral("t.SprPay"),
                           QStringLiteral("t.CodePay"), false);
  FltCor->Zoomed = true;
  FltCor->ToSQL = false;
  // Without a section, with budgets off or without payment funding sources the filter is not
  // created and FltSrcFin is left unset by this constructor.
  if (TBilCustomSection* s = BilSectionOrNull(); s && BudgetsOn() && s->HasPaySrcFin()) {
    FltSrcFin = AddSrcFinFilter(flt, nullptr, at(nullptr), QStringLiteral("COALESCE(t.SrcFin,0)"));
    if (FltSrcFin) FltSrcFin->ToSQL = false;
  }
  FltPayWithPrv = static_cast<TFltBoolean*>(CreateFltField(QStringLiteral("TFltBoolean"), flt, nullptr, QString(), QString(),
                                                           QStringLiteral("Показывать проводки"), QStringLiteral("FltPayWithPrv"), at(nullptr)));
  FltPayWithPrv->CanInvert = false;
  FltPayWithPrv->ToSQL = false;

  // The act's items lead the print menu; the four options are the act settings shared with the
  // reconciliation window.
  QAction* first = nPrints->actions().isEmpty() ? nullptr : nPrints->actions().first();
  NPrActSver = new QAction(QStringLiteral("Акт сверки"), nPrints);
  NPrActSver->setObjectName(QStringLiteral("NPrActSver"));
  NPrActSver1 = new QAction(QStringLiteral("Акт сверки на почту"), nPrints);
  NPrActSver1->setObjectName(QStringLiteral("NPrActSver1"));
  NPrActSver1->setVisible(false);
  // The new items go before the item that led the menu until now. If the menu was empty, first is
  // null and insertAction appends instead.
  nPrints->insertAction(first, NPrActSver);
  nPrints->insertAction(first, NPrActSver1);
  if (XLReportTablesExist()) {
    RegisterXLConfig();
    // The handler holds a QPointer, not a bare this, so a call that comes after the window is
    // destroyed does nothing.
    const QPointer<TGridCorCard> self(this);
    TRepMenuItem* item = RepCfgList().CreateMenuItem(
        nPrints, kXLCfg,
        [self](QObject* Sender) {
          auto* i = dynamic_cast<TRepMenuItem*>(Sender);
          if (self && i) self->RunCommand([&] { self->PrintReconciliationActXL(i->Kind); });
        },
        {1, 2, 6, 7});
    item->setObjectName(QStringLiteral("NActSverXL"));
    NActSverXL = item;
    // Inserting before NPrActSver1 puts the item between the two acts, though it was created after
    // them.
    nPrints->insertAction(NPrActSver1, item);
  }
  // The initial tick is set before toggled is connected, so building the menu does not call the
  // setter. Later changes by the user go straight to the shared setting, which the acts read when
  // they are printed.
  const auto option = [this, first](const char* Name, const QString& Caption, bool Value, void (*Set)(bool)) {
    auto* a = new QAction(Caption, nPrints);
    a->setObjectName(QLatin1String(Name));
    a->setCheckable(true);
    a->setChecked(Value);
    connect(a, &QAction::toggled, this, [Set](bool On) { Set(On); });
    nPrints->insertAction(first, a);
    return a;
  };
  NClientVisible = option("NClientVisible", QStringLiteral("Выводить суммы клиента: \"Дебет\" и \"Кредит\" в Акте сверки"), ActSverClientVisible(),
                          SetActSverClientVisible);
  NInnKppVisible = option("NInnKppVisible", QStringLiteral("Выводить ИНН/КПП"), ActSverInnKppVisible(), SetActSverInnKppVisible);
  nRecVisible = option("nRecVisible", QStringLiteral("Выводить реквизиты"), ActSverRecVisible(), SetActSverRecVisible);
  nEmpVisible = option("nEmpVisible", QStringLiteral("Выводить инспектора"), ActSverEmpVisible(), SetActSverEmpVisible);
  if (first) nPrints->insertSeparator(first);
  for (QAction* a : {NPrActSver, NPrActSver1}) SetControlTag(a, 2000);
  connect(NPrActSver, &QAction::triggered, this, [this] { RunCommand([this] { NPrActSverClick(false); }); });
  connect(NPrActSver1, &QAction::triggered, this, [this] { RunCommand([this] { NPrActSverClick(true); }); });
  if (CorCardPacketHook) {
    const QList<QAction*> top = MenuBar->actions();
    nMail = new QAction(QStringLiteral("Рассылка"), MenuBar);
    nMail->setObjectName(QStringLiteral("nMail"));
    SetControlTag(nMail, 2000);
    // The item goes before the last entry of the menu bar; on an empty bar the null makes it the
    // sole entry.
    MenuBar->insertAction(top.isEmpty() ? nullptr : top.last(), nMail);
    connect(nMail, &QAction::triggered, this, [this] { RunCommand([this] { SendReconciliationAct(); }); });
  }

  Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
    if (Column && Column->FieldName().compare(QStringLiteral("NumDoc"), Qt::CaseInsensitive) == 0) Alignment = taRightJustify;
  };
  // Runs after the print and mailing items exist, so that they can be collected with the others.
  CollectActions();
  resize(900, 520);
}

// The table is dropped only over a live connection. When the session has ended, the server has
// already removed its temporary tables.
TGridCorCard::~TGridCorCard() {
  TAmbDatabase* db = FindAmbDatabase(QTmp->DatabaseName());
  if (db && db->Connected()) DropTableQuiet(QTmp.get(), FCorr);
}

// Turns an ordinary card into the invoice variant: no mailing item, place lists taken from the
// bill section, and a filter on Reg. OpenCorCard calls it on a new window before Execute, so the
// filter dialog already has the changed fields.
void TGridCorCard::SetInvoiceVariant() {
  FInvoice = true;
  if (nMail) {
    MenuBar->removeAction(nMail);
    delete nMail;
    nMail = nullptr;
  }
  if (TBilCustomSection* s = BilSectionOrNull()) {
    FltBilPlace->SetPlaces(s->FltPlaceBill);
    FltPayPlace->SetPlaces(s->FltPlacePay);
  }
  // The check keeps a second call from adding the filter twice.
  if (!FltReg) {
    FltReg = AddCouFilter(EnsureDBFlt(this), QStringLiteral("COALESCE(t.Reg,0)"));
    if (FltReg) FltReg->ToSQL = false;
  }
}

int TGridCorCard::CorSprNum() const { return FltCor->SprNum(); }

// Returns 0 when nothing is selected, which EditFilter treats as no correspondent.
int TGridCorCard::CorCode() const {
  const Variant& v = FltCor->SelectedCode;
  return v.IsNull() ? 0 : v.ToInt();
}

// Cuts the selected text at the first opening parenthesis and trims it: "Alpha (15)" gives
// "Alpha". Text without a parenthesis is used whole.
QString TGridCorCard::CorName() const {
  const QString t = FltCor->SelectedName;
  const int p = t.indexOf(QLatin1Char('('));
  return (p < 0 ? t : t.left(p)).trimmed();
}

// A bound that is switched off gives an empty date.
TDateTime TGridCorCard::PeriodBeg() const { return FltDate->MinOn() ? TDateTime(FltDate->MinValue()) : TDateTime(); }
TDateTime TGridCorCard::PeriodEnd() const { return FltDate->MaxOn() ? TDateTime(FltDate->MaxValue()) : TDateTime(); }

// Repeats the dialog until a correspondent is chosen or the user cancels, since DocCondition
// compares documents with CorSprNum and CorCode. Cancelling is the one way out with false.
bool TGridCorCard::EditFilter() {
  for (;;) {
    if (!TGridTools::EditFilter()) return false;
    // The period is switched back on even if the user cleared it, because the balances are split
    // at its dates.
    FltDate->SetIsOn(true);
    if (FltCor->GetIsOn() && FltCor->GetValueOn(1) && CorSprNum() > 0 && CorCode() != 0) return true;
    ShowMessage(QStringLiteral("Не определен корреспондент"));
  }
}

bool TGridCorCard::DirTicked(bool Bills, int Direction) const {
  // The ticks decide, on or off: an unticked direction is never in the card.
  TFltBits* f = Bills ? FltBilDir : FltPayDir;
  // Looks for the item by its code, not by its position; a direction that is not in the list
  // counts as unticked.
  for (int i = 0; i < f->GetItemCount(); ++i)
    if (f->GetItem(i).Code == Direction) return f->GetItem(i).Checked;
  return false;
}

// Builds the WHERE clause shared by the opening balance and the document rows, so both select by
// the same rules. It begins with WHERE and the direction, which lets callers append further
// conditions with AND; the table must have the alias t. For direction 1 and correspondent 57 of
// reference 1, with no other conditions, it gives "WHERE t.FlgDir=1 AND t.SprRec=1 AND
// t.CodeRec=57".
QString TGridCorCard::DocCondition(bool Bills, int Direction) {
  QString w = QStringLiteral("WHERE t.FlgDir=") + SqlIntLiteral(Direction);
  TFltWrpPlace* place = Bills ? FltBilPlace : FltPayPlace;
  // The fixed condition of the place filter is added even when the filter itself is off, so
  // switching the filter off does not lift it. The parentheses keep an OR inside a condition from
  // spreading to its neighbours.
  for (const QString& c : {Cond(place), place->GetFixSQL().trimmed(), Cond(Bills ? FltBilCodeType : FltPayCodeType)})
    if (!c.isEmpty()) w += QStringLiteral(" AND (") + c + QLatin1Char(')');
  const QString side = Direction == 0 ? QStringLiteral("Pay") : QStringLiteral("Rec");
  w += QStringLiteral(" AND t.Spr") + side + QLatin1Char('=') + SqlIntLiteral(CorSprNum()) + QStringLiteral(" AND t.Code") + side + QLatin1Char('=') +
       SqlIntLiteral(CorCode());
  for (const QString& c : {Cond(FltSrcFin), Cond(FltReg)})
    if (!c.isEmpty()) w += QStringLiteral(" AND (") + c + QLatin1Char(')');
  return w;
}

// Creates the card's table on first use and again if the session was replaced, as a temporary
// table disappears with its session. The lookup names pg_temp, so a permanent table with the same
// name does not count as the card's.
void TGridCorCard::EnsureTable() {
  RunQueryLines(QTmp.get(), true, {QStringLiteral("SELECT to_regclass(") + SqlStrLiteral(QStringLiteral("pg_temp.") + FCorr.toLower()) +
                                   QStringLiteral(") IS NULL")});
  const bool missing = QTmp->Fields(0)->AsBoolean();
  QTmp->Close();
  if (!missing) return;
  // PostgreSQL rejects VARCHAR(0), hence the lower limit of 1. The "C" collation compares the
  // account paths by bytes, whatever the locale of the database.
  const QString acc = QStringLiteral("VARCHAR(") + QString::number(qMax(AccPathSize(), 1)) + QStringLiteral(") COLLATE \"C\" NULL");
  RunQueryLines(QTmp.get(), false,
                {QStringLiteral("CREATE TEMP TABLE ") + FCorr +
                 QStringLiteral(" (NN SMALLINT NULL, IsPrv SMALLINT NULL, IsPay SMALLINT NULL, FlgDir INT NULL, EmpCode INT NULL,"
                                " CodeDoc INT NULL, KeyGroup INT NULL, NumDoc VARCHAR(15) NULL, DateDoc TIMESTAMP(0) NULL, Comm VARCHAR(70) NULL,"
                                " SumDeb NUMERIC(19,4) NULL, SumCre NUMERIC(19,4) NULL, Deb ") +
                     acc + QStringLiteral(", Cre ") + acc +
                     QStringLiteral(", DebCBC VARCHAR(25) NULL, CreCBC VARCHAR(25) NULL, DebCOSGU VARCHAR(3) NULL, CreCOSGU VARCHAR(3) NULL,"
                                    " DocType VARCHAR(70) NULL)")});
}

// Rewrites the whole card in one batch whose order matters. Balances and totals are computed while
// the table holds just the documents, and the accounting entries come last.
void TGridCorCard::FillCard() {
  EnsureTable();
  const QString t = FCorr;
  const QString beg = SqlDateLiteral(PeriodBeg()), end = SqlDateLiteral(PeriodEnd());
  struct TKind {
    bool Bills;
    int Dir;
  };
  // The opening balance below addresses these rows by index, so their order must not change
  // without changing that sum.
  const TKind kinds[] = {{true, 0}, {true, 1}, {false, 0}, {false, 1}};
  // The sum of one kind of document before the period, as a subquery, or a plain 0 for an unticked
  // direction. Each document is rounded to two decimals before summing, as in the rows of the
  // card. The comparison is strict, because a document dated on the first day is shown as a row of
  // the period.
  const auto before = [&](const TKind& K) {
    if (!DirTicked(K.Bills, K.Dir)) return QStringLiteral("0");
    return QStringLiteral("(SELECT COALESCE(SUM(ROUND(COALESCE(t.SumPrc,0),2)),0) FROM ") + (K.Bills ? QStringLiteral("bill") : QStringLiteral("Pay")) +
           QStringLiteral(" t ") + DocCondition(K.Bills, K.Dir) + QStringLiteral(" AND t.") +
           (K.Bills ? QStringLiteral("DateTrb") : QStringLiteral("DateReg")) + QLatin1Char('<') + beg + QLatin1Char(')');
  };
  // Bills of direction 0 and payments of direction 1 add to the debit.
  QStringList sql{QStringLiteral("TRUNCATE TABLE ") + t + QLatin1Char(';'),
                  QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (NN,Comm,SumDeb) SELECT 0,'Начальное Сальдо',") + before(kinds[0]) +
                      QLatin1Char('+') + before(kinds[3]) + QLatin1Char('-') + before(kinds[1]) + QLatin1Char('-') + before(kinds[2]) + QLatin1Char(';'),
                  QStringLiteral("UPDATE ") + t + QStringLiteral(" SET SumDeb=0, SumCre=-SumDeb WHERE NN=0 AND SumDeb<0;")};
  const QString budget = BudgetsOn() && CurrentBudCode() != 0 ? QStringLiteral(" AND t.BudCode=") + SqlIntLiteral(CurrentBudCode()) : QString();
  for (const TKind& k : kinds) {
    if (!DirTicked(k.Bills, k.Dir)) continue;
    // True for bills of direction 0 (true == true) and payments of direction 1 (false == false);
    // the other two kinds go to the credit. This must agree with the signs in the opening balance
    // and with the last update of the entries.
    const bool debit = k.Bills == (k.Dir == 0);
    const QString date = k.Bills ? QStringLiteral("t.DateTrb") : QStringLiteral("t.DateReg");
    // CodeDoc holds KeyBill or KeyPay, so a number identifies a document only together with IsPay.
    // A sum that rounds to zero is stored as NULL. Payments get employee 0, which leaves the bills
    // alone to name the inspector in the act.
    sql << QStringLiteral("INSERT INTO ") + t + QStringLiteral("(NN,IsPay,FlgDir,CodeDoc,KeyGroup,NumDoc,DateDoc,Comm,") +
               (debit ? QStringLiteral("SumDeb") : QStringLiteral("SumCre")) + QStringLiteral(",DocType,EmpCode) SELECT 1,") +
               (k.Bills ? QStringLiteral("0,") : QStringLiteral("1,")) + QString::number(k.Dir) + QStringLiteral(",t.") +
               (k.Bills ? QStringLiteral("KeyBill,0,left(t.NumTrb,15),") : QStringLiteral("KeyPay,t.KeyGroup,left(t.NumReg,15),")) + date +
               QStringLiteral(",left(t.Comm,70),NULLIF(ROUND(t.SumPrc,2),0),left(r.Name,70),") + (k.Bills ? QStringLiteral("t.EmpCode") : QStringLiteral("0")) +
               QStringLiteral(" FROM ") + (k.Bills ? QStringLiteral("bill") : QStringLiteral("Pay")) +
               QStringLiteral(" t LEFT OUTER JOIN Reference r ON t.CodeType=r.Code ") + DocCondition(k.Bills, k.Dir) + budget + QStringLiteral(" AND ") +
               date + QStringLiteral(">=") + beg + QStringLiteral(" AND ") + date + QStringLiteral("<=") + end + QLatin1Char(';');
  }
  // The totals take the rows with NN=1, so they must be computed before the entries, which get
  // NN=1 too. With an opening credit of 50 and totals of 200 and 120, the closing balance is 200 -
  // (50 + 120) = 30 in the debit. A negative result moves to the credit with its sign changed, as
  // for the opening balance; SQL reads the old SumDeb on the right of both assignments.
  sql << QStringLiteral("INSERT INTO ") + t + QStringLiteral("(NN,Comm,SumDeb,SumCre) SELECT 3,'Итого',SUM(SumDeb),SUM(SumCre) FROM ") + t +
             QStringLiteral(" WHERE NN=1;")
      << QStringLiteral("INSERT INTO ") + t + QStringLiteral("(NN,Comm,SumDeb) SELECT 4,'Конечное Сальдо',COALESCE(SUM(SumDeb),0)-COALESCE(SUM(SumCre),0) FROM ") + t +
             QStringLiteral(" WHERE NN IN (0,3);")
      << QStringLiteral("UPDATE ") + t + QStringLiteral(" SET SumDeb=0, SumCre=-SumDeb WHERE NN=4 AND SumDeb<0;");
  if (FltPayWithPrv->GetIsOn() && !FltPayWithPrv->IsNull && FltPayWithPrv->Value) {
    // Entries repeat the date, number and code of their document, which makes them sort next to
    // it. Entries with the same accounts and codes are merged into one row with their sum.
    const QString cols = QStringLiteral("INSERT INTO ") + t +
                         QStringLiteral("(NN,IsPrv,IsPay,FlgDir,CodeDoc,DateDoc,NumDoc,DebCBC,DebCOSGU,CreCBC,CreCOSGU,Deb,Cre,SumDeb)"
                                        " SELECT 1,1,Tmp.IsPay,Tmp.FlgDir,Tmp.CodeDoc,Tmp.DateDoc,Tmp.NumDoc,Prv.DebCBC,Prv.DebCOSGU,Prv.CreCBC,Prv.CreCOSGU,"
                                        "Prv.Deb,Prv.Cre,SUM(Prv.SumPrv) FROM ") +
                         t + QStringLiteral(" Tmp ");
    const QString grouping = QStringLiteral(" GROUP BY Tmp.IsPay,Tmp.FlgDir,Tmp.CodeDoc,Tmp.DateDoc,Tmp.NumDoc,Prv.DebCBC,Prv.DebCOSGU,Prv.CreCBC,"
                                            "Prv.CreCOSGU,Prv.Deb,Prv.Cre;");
    // The documents' own entries first, then those of the documents the payments came from.
    sql << cols + QStringLiteral("JOIN BUHPROV Prv ON Tmp.CodeDoc=Prv.HDoc_Id AND Prv.HTable_Id=CASE WHEN Tmp.IsPay<>0 THEN 'pay' ELSE 'bill' END"
                                 " WHERE Tmp.NN=1 AND COALESCE(Tmp.IsPrv,0)=0") +
               grouping;
    // Pairs a source table with the name its entries carry in HTable_Id. The source is found
    // through the payment's KeyGroup, and 0 there means no source. The IsPrv condition matters
    // because the entry rows added by earlier statements also have NN=1.
    const std::pair<const char*, const char*> sources[] = {{"BANKDORDER", "border"}, {"KASSORDER", "korder"}, {"RSPDOC", "rspdoc"}};
    for (const auto& [table, id] : sources)
      sql << cols + QStringLiteral("JOIN ") + QLatin1String(table) +
                 QStringLiteral(" Src ON Src.KeyPay=Tmp.KeyGroup AND Tmp.KeyGroup<>0 JOIN BUHPROV Prv ON Src.Code=Prv.HDoc_Id AND Prv.HTable_Id='") +
                 QLatin1String(id) + QStringLiteral("' WHERE Tmp.NN=1 AND Tmp.IsPay<>0 AND COALESCE(Tmp.IsPrv,0)=0") + grouping;
    // Entries of credit documents stand in the credit.
    sql << QStringLiteral("UPDATE ") + t +
               QStringLiteral(" SET SumDeb=0, SumCre=SumDeb WHERE IsPrv=1 AND ((IsPay<>0 AND FlgDir<>1) OR (IsPay=0 AND FlgDir<>0));");
  }
  QTmp->Close();
  // The statements go to the server together, after the query has been closed, because QTmp also
  // serves the acts and the mailing.
  RunQueryLines(QTmp.get(), false, sql);
}

// Fills the table first, then prepares and opens the selection from it.
void TGridCorCard::PrepareQuery() {
  // While the flag is up, SetQueryActive passes straight to the base. Without it, an opening
  // requested during the build would start PrepareQuery again.
  FBuilding = true;
  try {
    FillCard();
    TGridTools::PrepareQuery();
    TGridTools::SetQueryActive(true);
  } catch (...) {
    // The flag is lowered on failure too; otherwise later openings would skip the fill and show
    // old rows.
    FBuilding = false;
    throw;
  }
  FBuilding = false;
}

// Turns an opening from outside into a full rebuild, so a closed card is refilled before it is
// shown again. Closing, and activating a dataset that is already open, go to the base.
void TGridCorCard::SetQueryActive(bool Active) {
  if (Active && !FBuilding && !IsDataSetActive()) {
    PrepareQuery();
    return;
  }
  TGridTools::SetQueryActive(Active);
}

void TGridCorCard::BuildQuery() {
  TGridTools::BuildQuery();
  // Replaces the text built by the base. NN puts the opening balance on top and the closing
  // balance at the bottom. IsPrv is NULL for documents, so NULLS FIRST places a document above its
  // entries.
  qSelect->SQL().Assign({QStringLiteral("SELECT * FROM ") + FCorr,
                         QStringLiteral("ORDER BY NN NULLS FIRST,DateDoc NULLS FIRST,NumDoc NULLS FIRST,CodeDoc NULLS FIRST,IsPrv NULLS FIRST,"
                                        "IsPay NULLS FIRST")});
}

void TGridCorCard::AfterReopen() {
  TGridTools::AfterReopen();
  QString caption = QStringLiteral("Карточка корреспондента\n") + CorName() + QLatin1Char('\n') + PeriodText(false, PeriodBeg(), PeriodEnd());
  // The budget is named only when budgets are in use, one is chosen and the window is not open for
  // selection.
  if (BudgetsOn() && CurrentBudCode() != 0 && !InActionSet(actSelect, Actions)) caption += QStringLiteral("\n(") + CurrentBudName() + QLatin1Char(')');
  setWindowTitle(caption);
}

void TGridCorCard::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("№ док-та;NumDoc;10") << QStringLiteral("Дата;DateDoc;10") << QStringLiteral("Комментарий;Comm;30")
       << QStringLiteral("Дебет;SumDeb;10") << QStringLiteral("Кредит;SumCre;10") << QStringLiteral("Счет/Оплата;DocType;15");
}

// Changes how the entry rows look without changing their data. The handlers test the record that
// is current when the text is requested, so one handler serves documents and entries.
void TGridCorCard::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  const auto entry = [DataSet] {
    TField* f = DataSet->FindField(QStringLiteral("IsPrv"));
    return !DataSet->IsEmpty() && f && !f->IsNull() && f->AsInteger() == 1;
  };
  const auto text = [DataSet](const char* Name) {
    TField* f = DataSet->FindField(QLatin1String(Name));
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
  };
  // Entries hold a number and date for sorting; showing them would repeat the document's.
  for (const char* name : {"NumDoc", "DateDoc"})
    if (TField* f = DataSet->FindField(QLatin1String(name)))
      f->OnGetText = [entry](TField& F, QString& Text, bool) { Text = entry() ? QString() : F.DefaultText(true); };
  // An entry has no comment of its own, so the column shows its debit account, a dash and its
  // credit account.
  if (TField* comm = DataSet->FindField(QStringLiteral("Comm")))
    comm->OnGetText = [entry, text](TField& F, QString& Text, bool) {
      Text = entry() ? FullAccountText(text("DebCBC"), text("Deb"), text("DebCOSGU")) + QStringLiteral(" - ") +
                           FullAccountText(text("CreCBC"), text("Cre"), text("CreCOSGU"))
                     : F.DefaultText(true);
    };
  QString format;
  GetMoneyFormat(format);
  for (const char* name : {"SumDeb", "SumCre"})
    if (TField* f = DataSet->FindField(QLatin1String(name))) f->SetDisplayFormat(format);
}

// Prints the act from the rows now in the card's table, so the card must have been filled. The
// working table is built inside RunDroppingTable, which ties its life to the printing. The result
// is that of Print.
bool TGridCorCard::NPrActSverClick(bool Mail) {
  TprRefPayForm form;
  if (Mail && CorCardMailPicturesHook) CorCardMailPicturesHook(form);
  form.ClientVisible = ActSverClientVisible();
  form.EmpVisible = ActSverEmpVisible();
  form.RecVisible = ActSverRecVisible();
  form.FillSides(CorSprNum(), CorCode(), CorName(), ActSverInnKppVisible());
  form.lDateBeg->SetCaption(DateTextLong(PeriodBeg()));
  form.lDateEnd->SetCaption(DateTextLong(PeriodEnd()));
  form.LSaldoBeg->SetCaption(QStringLiteral("Сальдо на \n") + DateTextLong(PeriodBeg()));
  form.LSaldoEnd->SetCaption(QStringLiteral("Сальдо на \n") + DateTextLong(PeriodEnd()));
  TAmbQuery* q = QTmp.get();
  q->Close();
  RunQueryLines(q, true, {QStringLiteral("SELECT SumDeb,SumCre FROM ") + FCorr + QStringLiteral(" WHERE NN=0")});
  // Without an opening row the form keeps its own initial balance.
  if (!q->Eof()) {
    form.DebBeg = CurrencyOf(q, "SumDeb");
    form.CreBeg = CurrencyOf(q, "SumCre");
  }
  q->Close();
  bool printed = false;
  // Entries are left out, since they repeat the amounts of their documents. The client's columns
  // are the same sums crossed over: a document with 100 in our debit gets 100 in the client's
  // credit.
  RunDroppingTable(q, RefPayTable(), [&] {
    RunQueryLines(q, false,
                  {QStringLiteral("DROP TABLE IF EXISTS ") + RefPayTable() + QLatin1Char(';'),
                   QStringLiteral("CREATE TEMP TABLE ") + RefPayTable() +
                       QStringLiteral("(EmpCode INT NULL, NumReg VARCHAR(15) NULL, DateReg TIMESTAMP(0) NULL, SumDebRec NUMERIC(19,4) NULL,"
                                      " SumCreRec NUMERIC(19,4) NULL, SumDebPay NUMERIC(19,4) NULL, SumCrePay NUMERIC(19,4) NULL);"),
                   QStringLiteral("INSERT INTO ") + RefPayTable() +
                       QStringLiteral("(NumReg,DateReg,SumDebRec,SumCreRec,SumDebPay,SumCrePay,EmpCode) SELECT NumDoc,DateDoc,SumDeb,SumCre,SumCre,SumDeb,EmpCode FROM ") +
                       FCorr + QStringLiteral(" WHERE NN=1 AND COALESCE(IsPrv,0)=0;")});
    printed = form.Print(!Mail);
  });
  return printed;
}

// Prepares the header record and two working tables for the spreadsheet act, then hands them to
// TpActSverEx::Run with the chosen Kind. QTmp serves the queries in turn, so it is closed after
// each result has been copied out.
void TGridCorCard::PrintReconciliationActXL(int Kind) {
  THdrRecord h;
  h.ClientVisible = ActSverClientVisible();
  h.InnKppVisible = ActSverInnKppVisible();
  h.RecVisible = ActSverRecVisible();
  h.EmpVisible = ActSverEmpVisible();
  h.PayName = CorName();
  TAmbQuery* q = QTmp.get();
  q->Close();
  QStringList recv;
  const auto rec = [&recv](const char* Caption, const QString& Cor, const QString& Own) {
    recv << QStringLiteral("INSERT INTO ") + RecvTable() + QStringLiteral("(Capt,Name,NamePay) VALUES (") + SqlStrLiteral(QString::fromUtf8(Caption)) +
                QLatin1Char(',') + SqlStrLiteral(Cor) + QLatin1Char(',') + SqlStrLiteral(Own) + QStringLiteral(");");
  };
  // The order of these names is shared by cor, own, the header assignments and the captions in
  // caps; a change here must be made in all of them.
  const char* fields[] = {"INN", "KPP", "Account", "NameBank", "Kabank", "MFO"};
  QString cor[6], own[6];
  // Only a correspondent from reference 1 has requisites loaded, and only if they are to be
  // printed. Otherwise cor stays empty, and for another reference the rows show our own side
  // alone.
  if (CorSprNum() == 1 && h.RecVisible) {
    CorrespondentRequisitesQuery(q, 1, CorCode());
    for (int i = 0; i < 6; ++i) cor[i] = RequisiteText(q, fields[i]);
    q->Close();
    h.Inn = cor[0];
    h.Kpp = cor[1];
    h.Account = cor[2];
    h.NameBank = cor[3];
    h.Kabank = cor[4];
    h.Bik = cor[5];
    h.CorCode = CorCode();
  }
  RunQueryLines(q, true, {QStringLiteral("SELECT * FROM Firm WHERE Code=") + SqlIntLiteral(CurrentFirmCode())});
  h.RecName = RequisiteText(q, "Name");
  if (h.InnKppVisible) h.RecName += QStringLiteral("  ИНН ") + RequisiteText(q, "Inn") + QStringLiteral(" КПП ") + RequisiteText(q, "Kpp");
  for (int i = 0; i < 6; ++i) own[i] = RequisiteText(q, fields[i]);
  q->Close();
  // Takes the employee of the latest dated document that has one. NULLS LAST keeps undated
  // documents from winning the descending sort.
  if (h.EmpVisible) {
    RunQueryLines(q, true,
                  {QStringLiteral("SELECT ") + EmployeeNameSql(QStringLiteral("Emp")) + QStringLiteral(" AS Name, tmp.DateDoc FROM ") + FCorr + QStringLiteral(" tmp"),
                   QStringLiteral("LEFT OUTER JOIN Employee Emp ON Emp.KeyEmp=tmp.EmpCode WHERE COALESCE(tmp.EmpCode,0)>0 AND NN=1"),
                   QStringLiteral("ORDER BY tmp.DateDoc DESC NULLS LAST LIMIT 1")});
    h.Insp = RequisiteText(q, "Name");
    q->Close();
  }
  h.BegDate = DateTextLong(PeriodBeg());
  h.EndDate = DateTextLong(PeriodEnd());
  h.SaldoBeg = QStringLiteral("Сальдо на ") + h.BegDate;
  h.SaldoEnd = QStringLiteral("Сальдо на ") + h.EndDate;
  // The rows may come in any order, as the loop tells them apart by NN; the final branch can only
  // be 4.
  RunQueryLines(q, true, {QStringLiteral("SELECT NN,SumDeb,SumCre FROM ") + FCorr + QStringLiteral(" WHERE NN IN (0,3,4)")});
  for (; !q->Eof(); q->Next()) {
    const int nn = q->Fields(0)->AsInteger();
    const Currency deb = CurrencyOf(q, "SumDeb"), cre = CurrencyOf(q, "SumCre");
    if (nn == 0) {
      h.SalDebBeg = deb;
      h.SalCreBeg = cre;
    } else if (nn == 3) {
      // The correspondent's side mirrors the totals: its debit is the own credit.
      h.DebSum = cre;
      h.CreSum = deb;
    } else {
      h.SalDebEnd = deb;
      h.SalCreEnd = cre;
    }
  }
  q->Close();
  if (h.RecVisible) {
    const char* caps[] = {"ИНН:", "КПП:", "Р/С:", "Банк:", "Кор/С:", "БИК:"};
    for (int i = 0; i < 6; ++i) rec(caps[i], cor[i], own[i]);
  }
  const QString tables = RefPayTable() + QLatin1Char(',') + RecvTable();
  // The calls are nested so that both working tables are covered while the report runs.
  RunDroppingTable(q, RecvTable(), [&] { RunDroppingTable(q, RefPayTable(), [&] {
    // The requisite rows are appended at the end because their table is created in the same batch.
    // ID numbers them in the order of insertion. With the client's sums hidden, their columns get
    // zeros instead of the crossed sums.
    RunQueryLines(q, false,
                  QStringList{QStringLiteral("DROP TABLE IF EXISTS ") + tables + QLatin1Char(';'),
                              QStringLiteral("CREATE TEMP TABLE ") + RefPayTable() +
                                  QStringLiteral("(EmpCode INT NULL, NumReg VARCHAR(15) NULL, DateReg TIMESTAMP(0) NULL, SumDebRec NUMERIC(19,4) NULL,"
                                                 " SumCreRec NUMERIC(19,4) NULL, SumDebPay NUMERIC(19,4) NULL, SumCrePay NUMERIC(19,4) NULL);"),
                              QStringLiteral("CREATE TEMP TABLE ") + RecvTable() +
                                  QStringLiteral("(ID INT GENERATED BY DEFAULT AS IDENTITY, Capt VARCHAR(10) NULL, Name VARCHAR(100) NULL,"
                                                 " NamePay VARCHAR(100) NULL);"),
                              QStringLiteral("INSERT INTO ") + RefPayTable() +
                                  QStringLiteral("(EmpCode,NumReg,DateReg,SumDebRec,SumCreRec,SumDebPay,SumCrePay) SELECT EmpCode,NumDoc,DateDoc,SumDeb,SumCre,") +
                                  (h.ClientVisible ? QStringLiteral("SumCre,SumDeb") : QStringLiteral("0,0")) + QStringLiteral(" FROM ") + FCorr +
                                  QStringLiteral(" WHERE NN=1 AND COALESCE(IsPrv,0)=0;")} +
                        recv);
    TpActSverEx::Run(h, Kind);
  }); });
}

// Finds an agreement with consent to e-mail and an address, then passes the card and the address
// to the hook. Nothing is sent without consent: the user can type in a missing address but not a
// missing consent.
void TGridCorCard::SendReconciliationAct() {
  if (!CorCardPacketHook) return;
  TAmbQuery* q = QTmp.get();
  // Reads one row, the one with the greatest Agreeemail, and accepts exactly 1 as consent. The
  // address comes from that same row and is emptied on refusal, so one left by an earlier call
  // cannot remain.
  const auto consent = [&](const QStringList& Sql, QString& Address) {
    q->Close();
    RunQueryLines(q, true, Sql);
    const bool yes = !q->Eof() && !q->Fields(0)->IsNull() && q->Fields(0)->AsInteger() == 1;
    Address = yes ? RequisiteText(q, "EmailAddress") : QString();
    q->Close();
    return yes;
  };
  QString address;
  // Through the card's bills first, then through the bills its payments paid.
  bool agreed = consent({QStringLiteral("SELECT Agr.Agreeemail, Agr.EmailAddress FROM ") + FCorr +
                             QStringLiteral(" tmp JOIN bill bil ON bil.KeyBill=tmp.CodeDoc JOIN AgrHdr Agr ON Agr.AgrKey=bil.KeyCnt"),
                         QStringLiteral("WHERE COALESCE(tmp.IsPay,0)=0 AND tmp.NN=1 ORDER BY Agr.Agreeemail DESC NULLS LAST LIMIT 1")},
                        address);
  if (!agreed)
    agreed = consent({QStringLiteral("SELECT Agr.Agreeemail, Agr.EmailAddress FROM ") + FCorr +
                          QStringLiteral(" tmp JOIN pay pay ON pay.KeyPay=tmp.CodeDoc JOIN listpay lst ON lst.KeyPay=pay.KeyPay"),
                      QStringLiteral("JOIN bill bil ON bil.KeyBill=lst.KeyBill JOIN AgrHdr Agr ON Agr.AgrKey=bil.KeyCnt"),
                      QStringLiteral("WHERE COALESCE(tmp.IsPay,0)<>0 AND tmp.NN=1 ORDER BY Agr.Agreeemail DESC NULLS LAST LIMIT 1")},
                     address);
  const QString name = CorName();
  if (!agreed) {
    ShowMessage(QStringLiteral("У клиента ") + name + QStringLiteral(" не подписано согласие на e-mail оповещение"));
    return;
  }
  // Consent may come without an address. Cancelling the prompt or typing blanks leaves it empty,
  // and the check below then ends with a message.
  if (address.isEmpty() && GridWindowHooks::InputQuery) {
    QString typed;
    if (GridWindowHooks::InputQuery(QStringLiteral("Введите электронный адрес."), QStringLiteral("Внимание!"), typed)) address = typed.trimmed();
  }
  if (address.isEmpty()) {
    ShowMessage(QStringLiteral("У клиента ") + name + QStringLiteral(" не найдено электронных адресов"));
    return;
  }
  CorCardPacketHook(this, address);
}

// Shows a card window, taking it from the form list when there is one. The settings and the
// invoice variant are applied to a new window only, while one that was found is just executed
// again.
void OpenCorCard(bool InvoiceVariant) {
  TGridCorCard* w = nullptr;
  bool made = true;
  if (FormList()) made = FormList()->FindOrCreateForm(nullptr, 0, nullptr, false, w);
  else w = new TGridCorCard();
  if (made) {
    w->NonModal = true;
    // The window frees itself on closing, so nothing here deletes it.
    w->FreeOnClose = true;
    if (InvoiceVariant) w->SetInvoiceVariant();
  }
  w->Execute();
}
