/*
 * Shows the bank statements of one settlement account for a chosen period, prints reports on them,
 * and edits a single statement day together with its documents. The filter dialog writes the
 * period and account to shared state (StatementPeriod and BnkSection), and the list query,
 * captions, turnover sheet and new-statement defaults all read them back from there. The list's
 * utilities collect statement keys or a date move, hand them to the statement routines, and then
 * reopen the list. In the day window, a change on the documents page leads to new totals first and
 * then to a fresh decision on which controls are enabled.
 */
#include "GridHBank.h"

#include "AmbDBGrid.h"
#include "AmbFldRefLookup.h"
#include "AmbPageControl.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BankArm.h"
#include "BankStatements.h"
#include "BnkRec.h"
#include "BnkSection.h"
#include "BrsRef.h"
#include "BuhPosting.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "CustomRef.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "DateUtils.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FormDate.h"
#include "GridDBank.h"
#include "InputValidation.h"
#include "Prompter.h"
#include "QueryInGrid.h"
#include "SqlUtils.h"
#include "WaitCursor.h"

#include <QtCore/QDate>
#include <QtCore/QEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolButton>
#include <memory>

namespace {

// N and D turn values into SQL literals, because the queries here are assembled as text and have
// no parameters.
QString N(int V) { return SqlIntLiteral(V); }
QString D(TDateTime V) { return SqlDateLiteral(V); }

TDateTime Today() {
  const QDate d = QDate::currentDate();
  return TDateTime::EncodeDate(d.year(), d.month(), d.day());
}

// A column missing from the result is skipped. The caption is decoded as UTF-8 because the callers
// pass Russian text as plain char strings.
void Label(TDataSet* Ds, const char* Field, const char* Caption) {
  if (TField* f = Ds->FindField(QLatin1String(Field))) f->SetDisplayLabel(QString::fromUtf8(Caption));
}

// Shows an SQL text in the plain query grid.
void ShowSql(const QStringList& Sql, const QString& Caption, const std::function<void(TDataSet*)>& Labels) {
  // The query is a local object, so it is destroyed as soon as ShowQueryInGrid returns. Labels
  // runs on the opened query before the grid is shown, so the captions and hidden columns are in
  // place by then.
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign(Sql);
  RunQuery(&q, true);
  Labels(&q);
  ShowQueryInGrid(&q, Caption);
}

}  // namespace

// Replaceable runner of the dialog: RunStatementFilterDialog calls it instead of ShowModal
// directly, and treats an empty function like a cancelled dialog.
std::function<bool(TFormFltBord& Form)> StatementFilterDialogRun = [](TFormFltBord& Form) { return Form.ShowModal() == mrOk; };

// ==== filter dialog ====

TFormFltBord::TFormFltBord(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormFltBord"));
  // The form edits FRec, an in-memory record. RunStatementFilterDialog copies the accepted values
  // out of it.
  WritesRecord = false;
  DesignCaption = QStringLiteral("Фильтр расч.счета");
  setWindowTitle(DesignCaption);
  FitToButtons = true;
  FRec.SetRecName(QStringLiteral("FltBord"));
  // The account is kept either as an integer key or as the account number text, depending on the
  // section's setting. The declared field, the lookup's field name and its SetByShifr mode must
  // agree on this choice, so change them together.
  const bool byKey = BnkSection()->UsesAccCode();
  FRec.DeclareFields(QStringList{QStringLiteral("DateBeg DATETIME"), QStringLiteral("DateEnd DATETIME"),
                                 byKey ? QStringLiteral("AccCode INT") : QStringLiteral("Account VARCHAR(20)")});
  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  auto* grid = new QGridLayout(PMain);
  grid->setContentsMargins(6, 6, 6, 6);
  grid->addWidget(new QLabel(QStringLiteral("За период"), PMain), 0, 0, 1, 4);
  grid->addWidget(new QLabel(QStringLiteral("с"), PMain), 1, 0);
  EDateBeg = new TDateEdit(PMain);
  EDateBeg->setObjectName(QStringLiteral("EDateBeg"));
  EDateBeg->SetFieldName(QStringLiteral("DateBeg"));
  grid->addWidget(EDateBeg, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("по"), PMain), 1, 2);
  EDateEnd = new TDateEdit(PMain);
  EDateEnd->setObjectName(QStringLiteral("EDateEnd"));
  EDateEnd->SetFieldName(QStringLiteral("DateEnd"));
  grid->addWidget(EDateEnd, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Расч.счет"), PMain), 2, 0);
  EAccount = new TAmbFldRefLookup(PMain);
  EAccount->setObjectName(QStringLiteral("EAccount"));
  EAccount->SetFieldName(BnkSection()->AccountFieldName());
  EAccount->SetSysNo(kBrsRef);
  EAccount->SetByShifr(!byKey);
  EAccount->setFixedWidth(180);
  LAccountName = new QLabel(PMain);
  LAccountName->setObjectName(QStringLiteral("LAccountName"));
  LAccountName->setFrameShape(QFrame::Panel);
  LAccountName->setFrameShadow(QFrame::Sunken);
  LAccountName->setMinimumWidth(200);
  EAccount->SetDisplayControl(LAccountName);
  // The name label can only be bound when the lookup has found its reference; without one the
  // label is left with no display field.
  if (TCustomRef* ref = EAccount->Ref()) EAccount->SetDisplayFieldName(ref->FieldName(RefRoleName));
  grid->addWidget(EAccount, 2, 1, 1, 3);
  grid->addWidget(LAccountName, 3, 0, 1, 4);
  AddControl(PMain);
  resize(440, 10);
}

TFormFltBord::~TFormFltBord() {
  // Deletes the controls while this class's own members still exist. Left to the QWidget
  // destructor, they would go only after those members had been destroyed. Qt takes a deleted
  // child off its parent's list, so nothing is deleted twice.
  delete PMain;
  PMain = nullptr;
}

// Loads the current period and account into the record; call it before the dialog runs. The
// modified flag is cleared after the fields are filled, so that these starting values do not count
// as a user's change.
void TFormFltBord::Setup() {
  const TStatementPeriod& p = StatementPeriod();
  FRec.FieldByName(QStringLiteral("DateBeg"))->SetAsDateTime(p.DateBeg);
  FRec.FieldByName(QStringLiteral("DateEnd"))->SetAsDateTime(p.DateEnd);
  FRec.FieldByName(BnkSection()->AccountFieldName())->SetValue(BnkSection()->CurrentAccountValue());
  FRec.SetModified(false);
  SetModeAndRecord(actChange, &FRec);
}

TDateTime TFormFltBord::DateBeg() const { return FRec.FieldByName(QStringLiteral("DateBeg"))->GetAsDateTime(); }
TDateTime TFormFltBord::DateEnd() const { return FRec.FieldByName(QStringLiteral("DateEnd"))->GetAsDateTime(); }
Variant TFormFltBord::AccountValue() const { return FRec.FieldByName(BnkSection()->AccountFieldName())->Value(); }

void TFormFltBord::GetOkCaption(QString& Text) { Text = QStringLiteral("Выбрать"); }
void TFormFltBord::GetCancelCaption(QString& Text) { Text = QStringLiteral("Выход"); }
void TFormFltBord::GetModeName(QString& Text) { Text.clear(); }

bool TFormFltBord::ValidateRecord() {
  // The checks run from the date range to the account, and the first failure stops them with its
  // own message. The account must be readable before its owner and centre can be used.
  if (!CheckDateRange(EDateBeg, EDateEnd)) return false;
  TSettlementAccount acc;
  if (!ReadSettlementAccount(AccountValue(), acc)) {
    ShowMessage(QStringLiteral("Не определен код предприятия для расч.счета!"));
    EAccount->setFocus();
    return false;
  }
  // Set before the centre test: a refused account still names the owner.
  StatementOwnerCode() = acc.CodeFrm;
  // The head centre may pick any account; every other centre only one whose RegCode equals its own
  // number. With own centre 5 and head centre 1, an account of centre 7 is refused.
  if (OwnCouNo() != HeadCouNo() && acc.RegCode != OwnCouNo()) {
    ShowMessage(QStringLiteral("Выбирайте свой расчетный счет!"));
    EAccount->setFocus();
    return false;
  }
  return true;
}

bool RunStatementFilterDialog() {
  TFormFltBord form;
  form.Setup();
  // Nothing is stored until the dialog is accepted, so after a cancel the period and current
  // account keep their earlier values. The settings are saved after the new account is set, and so
  // include it.
  if (!StatementFilterDialogRun || !StatementFilterDialogRun(form)) return false;
  StatementPeriod().DateBeg = form.DateBeg();
  StatementPeriod().DateEnd = form.DateEnd();
  BnkSection()->SetCurrentAccount(form.AccountValue());
  BnkSection()->SaveSettings();
  return true;
}

// ==== prints ====

QStringList StatementTurnoverSql(const QString& AccountCond, TDateTime DateBeg, TDateTime DateEnd) {
  // The alias is put in front of the condition as plain text, so AccountCond has to begin with a
  // bare column name. A condition naming a second column would leave that one unqualified.
  const QString h = QStringLiteral("h.") + AccountCond;
  const QString docs = QStringLiteral("FROM BANKHORDER h JOIN BANKDORDER d ON d.hcode=h.code, b WHERE ") + h +
                       QStringLiteral(" AND h.DateReg>=b.d1 AND h.DateReg<=b.d2");
  // b holds the first and last dates within the period that really have a statement, and the
  // balances are taken on those two days. For a period of 1 to 31 March with statements on the 4th
  // and 28th, the opening balance comes from the 4th and the closing one from the 28th. With no
  // statements both dates are NULL, no documents match, and the balance and total rows come out
  // with empty sums.
  return {QStringLiteral("WITH b AS (SELECT MIN(h.DateReg) d1,MAX(h.DateReg) d2 FROM BANKHORDER h WHERE ") + h +
              QStringLiteral(" AND h.DateReg>=") + D(DateBeg) + QStringLiteral(" AND h.DateReg<=") + D(DateEnd) + QStringLiteral("),"),
          QStringLiteral("o AS (SELECT (SELECT h.SumBeg FROM BANKHORDER h,b WHERE ") + h +
              QStringLiteral(" AND h.DateReg=b.d1 ORDER BY h.Code LIMIT 1) sb,"),
          QStringLiteral("  (SELECT h.SumEnd FROM BANKHORDER h,b WHERE ") + h + QStringLiteral(" AND h.DateReg=b.d2 ORDER BY h.Code DESC LIMIT 1) se)"),
          QStringLiteral("SELECT 0 num,NULL::timestamp datereg,NULL::varchar(10) numdoc,'НАЧАЛЬНОЕ САЛЬДО'::varchar(250) comm,"),
          QStringLiteral("  CASE WHEN sb>0 THEN sb END sumdeb,CASE WHEN sb>0 THEN NULL ELSE -sb END sumcre FROM o"),
          QStringLiteral("UNION ALL"),
          QStringLiteral("SELECT 1,h.datereg,d.numdoc,d.comm,d.sumdeb,d.sumcre ") + docs,
          QStringLiteral("UNION ALL"),
          QStringLiteral("SELECT 2,NULL,NULL,'ИТОГО',SUM(d.sumdeb),SUM(d.sumcre) ") + docs,
          QStringLiteral("UNION ALL"),
          QStringLiteral("SELECT 3,NULL,NULL,'КОНЕЧНОЕ САЛЬДО',CASE WHEN se>0 THEN se END,CASE WHEN se>0 THEN NULL ELSE -se END FROM o"),
          QStringLiteral("ORDER BY num,datereg,numdoc")};
}

// Builds the extract of one statement: its opening balance, its documents, their totals and its
// closing balance, numbered by no to hold that order. A balance of -300 shows as credit 300, while
// a zero balance leaves both columns empty, unlike in the turnover sheet.
QStringList AccountExtractSql(int Code) {
  const QString c = N(Code);
  return {QStringLiteral("SELECT 0 no,NULL::varchar(10) numdoc,'ВХОДЯЩИЙ ОСТАТОК'::varchar(30) korracc,"),
          QStringLiteral("  CASE WHEN sumbeg>0 THEN sumbeg END sumdeb,CASE WHEN sumbeg<0 THEN -sumbeg END sumcre,NULL::varchar(250) comm"),
          QStringLiteral("  FROM BANKHORDER WHERE Code=") + c,
          QStringLiteral("UNION ALL"),
          QStringLiteral("SELECT 1,numdoc,korracc,sumdeb,sumcre,comm FROM BANKDORDER WHERE hcode=") + c,
          QStringLiteral("UNION ALL"),
          QStringLiteral("SELECT 2,NULL,'ИТОГО ОБОРОТЫ',SUM(sumdeb),SUM(sumcre),NULL FROM BANKDORDER WHERE hcode=") + c,
          QStringLiteral("UNION ALL"),
          QStringLiteral("SELECT 3,NULL,'ИСХОДЯЩИЙ ОСТАТОК',CASE WHEN sumend>0 THEN sumend END,CASE WHEN sumend<0 THEN -sumend END,NULL"),
          QStringLiteral("  FROM BANKHORDER WHERE Code=") + c,
          QStringLiteral("ORDER BY no")};
}

void ShowStatementTurnoverSheet() {
  const TStatementPeriod& p = StatementPeriod();
  // The SQL and the caption use the same period, so the heading matches the rows. The num column
  // serves only the sort order and is hidden.
  ShowSql(StatementTurnoverSql(AccountCondition(), p.DateBeg, p.DateEnd),
          QStringLiteral("Сальдо-оборотная ведомость ") + PeriodText(false, p.DateBeg, p.DateEnd), [](TDataSet* Ds) {
            if (TField* f = Ds->FindField(QStringLiteral("num"))) f->SetVisible(false);
            Label(Ds, "datereg", "Дата");
            Label(Ds, "numdoc", "Документ");
            Label(Ds, "comm", "Назначение");
            Label(Ds, "sumdeb", "Дебет");
            Label(Ds, "sumcre", "Кредит");
          });
}

// Code alone selects the data; Date appears only in the caption, so the caller must pass the date
// of that same statement.
void ShowAccountExtract(int Code, TDateTime Date) {
  ShowSql(AccountExtractSql(Code),
          QStringLiteral("Выписка из лицевого счета ") + AccountDisplayText() + QStringLiteral(" за ") +
              Date.ToDate().toString(QStringLiteral("dd.MM.yyyy")),
          [](TDataSet* Ds) {
            if (TField* f = Ds->FindField(QStringLiteral("no"))) f->SetVisible(false);
            Label(Ds, "numdoc", "№ док-та");
            Label(Ds, "korracc", "Корреспондент");
            Label(Ds, "sumdeb", "Дебет");
            Label(Ds, "sumcre", "Кредит");
            Label(Ds, "comm", "Основание");
          });
}

// ==== statement list ====

TGridHBank::TGridHBank(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridHBank"));
  setWindowTitle(QStringLiteral("Банковские выписки"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("BANKHORDER");
  KeyFields = QStringLiteral("Code");
  DefaultOrder = QStringLiteral("ORDER BY DateReg");
  EditFormClass = TFormClass::Of<TFormHBank>();
  AskFilter = true;
  // Takes the inherited action set and removes the four actions this list does not offer, leaving
  // the rest as the base class set them.
  TActionSet actions;
  GetActions(actions);
  for (int a : {actSelect, actCopy, actSort, actRefresh}) actions.reset(size_t(a));
  SetActions(actions);

  if (nPrints) {
    // The two reports and a separator go ahead of the items already in the print menu. When the
    // menu is empty, first is null and Qt appends them instead.
    QAction* first = nPrints->actions().isEmpty() ? nullptr : nPrints->actions().first();
    nGBordSO = new QAction(QStringLiteral("Сальдо-оборотная ведомость"), this);
    nGBordSO->setObjectName(QStringLiteral("nGBordSO"));
    nBnkSODoc = new QAction(QStringLiteral("Выписка из лицевого счета"), this);
    nBnkSODoc->setObjectName(QStringLiteral("nBnkSODoc"));
    nPrints->insertAction(first, nGBordSO);
    nPrints->insertAction(first, nBnkSODoc);
    nPrints->insertSeparator(first);
  }
  connect(nGBordSO, &QAction::triggered, this, [this] { RunCommand([] { ShowStatementTurnoverSheet(); }); });
  connect(nBnkSODoc, &QAction::triggered, this, [this] {
    RunCommand([this] {
      TDataSet* ds = GetDataSet();
      // The extract needs a current row for its code and date, so an inactive or empty list makes
      // the command do nothing.
      if (!ds || !ds->Active() || ds->IsEmpty()) return;
      ShowAccountExtract(CurrentCode(), ds->FieldByName(QStringLiteral("DateReg"))->AsDateTime());
    });
  });
  NUtil = AddMenu("NUtil", QStringLiteral("Утилиты"), 0);
  nRecalcOst = AddMenuItem(NUtil, "nRecalcOst", QStringLiteral("Пересчет остатков с тек.записи"), 0);
  NChgDate = AddMenuItem(NUtil, "NChgDate", QStringLiteral("Изменение даты выписки"), 0);
  NChgAcc = AddMenuItem(NUtil, "NChgAcc", QStringLiteral("Замена расчетного счета по выделенным..."), 0);
  connect(nRecalcOst, &QAction::triggered, this, [this] { RunCommand([this] { nRecalcOstClick(); }); });
  connect(NChgDate, &QAction::triggered, this, [this] { RunCommand([this] { NChgDateClick(); }); });
  connect(NChgAcc, &QAction::triggered, this, [this] { RunCommand([this] { NChgAccClick(); }); });

  // The date prompt and the account choice are held as function objects, so they can be replaced
  // without touching the commands that use them. Both return false on a cancel.
  AskNewDate = [](TDateTime& Date) { return InputRequiredDate(QStringLiteral("Введите дату выписки"), Date); };
  ChooseAccount = [](int Current, int& Chosen) {
    TBrsRefClass* ref = BrsRef();
    if (!ref) return false;
    Variant key(Current);
    if (!ref->SelectCode(key)) return false;
    // A null key is turned into 0, which NChgAccClick takes as no account chosen.
    Chosen = key.IsNull() ? 0 : key.ToInt();
    return true;
  };
  // The default record actions apply only when there is no bank rights object. SetRights has to
  // come after the utility menu is built, because it shows or hides those menu items through their
  // pointers.
  TActionSet rights = RecordActionSet();
  if (TBankRight* r = BankRight()) rights = r->BankRights;
  SetRights(rights);
  CollectActions();
  resize(760, 480);
}

TFldsRec* TGridHBank::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  // The new record is not attached to Owner, so it will not be deleted along with that object.
  return new TBnkHRec(CurrentDatabaseName());
}

void TGridHBank::BuildQuery() {
  TGridTools::BuildQuery();
  const TStatementPeriod& p = StatementPeriod();
  // Replaces the whole text left by the base class. Both period bounds are inclusive. Ordering by
  // date and then Code matters beyond display: ListKeysFromCurrent walks the rows in this order to
  // give the recalculation its chain.
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Code,DateReg,SumBeg,SumDeb,SumCre,SumEnd"), QStringLiteral("FROM BANKHORDER"),
                         QStringLiteral("WHERE ") + AccountCondition(), QStringLiteral("AND DateReg>=") + D(p.DateBeg),
                         QStringLiteral("AND DateReg<=") + D(p.DateEnd), QStringLiteral("ORDER BY DateReg,Code")});
}

void TGridHBank::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("Дата;DateReg;10") << QStringLiteral("Нач.остаток;SumBeg;10") << QStringLiteral("Дебет;SumDeb;10")
       << QStringLiteral("Кредит;SumCre;10") << QStringLiteral("Кон.остаток;SumEnd;10");
}

bool TGridHBank::EditFilter() { return RunStatementFilterDialog(); }

void TGridHBank::AfterReopen() {
  TGridTools::AfterReopen();
  const TStatementPeriod& p = StatementPeriod();
  // The caption is rebuilt after each reopen, since the account and period may have been changed
  // in the filter dialog.
  setWindowTitle(QStringLiteral("Банковские выписки по расч.счету ") + AccountDisplayText() + QLatin1Char(' ') +
                 PeriodText(false, p.DateBeg, p.DateEnd));
}

void TGridHBank::SetRights(const TActionSet& Set) {
  TGridTools::SetRights(Set);
  const bool change = InActionSet(actChange, Set);
  nRecalcOst->setVisible(change);
  NChgDate->setVisible(change);
  // Replacing the account works on integer account keys, so the item stays hidden when accounts
  // are stored as number text, even for a user with the change right.
  NChgAcc->setVisible(change && BnkSection()->UsesAccCode());
}

void TGridHBank::CheckAction(int& Action, const Variant& Key) {
  TGridTools::CheckAction(Action, Key);
  // The base class receives Action by reference and may change it, so the test comes after that
  // call. The defaults below are filled only if the action is still an add and a record exists.
  if (Action != actAdd || !DataRec) return;
  const TNewStatement s = ProposeNewStatement(AccountCondition(), Today());
  DataRec->FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(s.DateReg);
  DataRec->FieldByName(QStringLiteral("SumBeg"))->SetAsCurrency(s.SumBeg);
  // A new statement has no documents yet, so it closes at its opening balance: a proposed 1500
  // gives both SumBeg and SumEnd 1500.
  DataRec->FieldByName(QStringLiteral("SumEnd"))->SetAsCurrency(s.SumBeg);
  DataRec->FieldByName(QStringLiteral("SumDeb"))->SetAsCurrency(Currency());
  DataRec->FieldByName(QStringLiteral("SumCre"))->SetAsCurrency(Currency());
  DataRec->FieldByName(BnkSection()->AccountFieldName())->SetValue(BnkSection()->CurrentAccountValue());
  if (TAmbDatabase* db = CurrentDatabase()) DataRec->FieldByName(QStringLiteral("shuser"))->SetAsString(db->GetShortUserName());
}

// Returns 0 when there is no current row, and nRecalcOstClick relies on that value to stop.
int TGridHBank::CurrentCode() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return 0;
  return ds->FieldByName(QStringLiteral("Code"))->AsInteger();
}

QList<int> TGridHBank::ListKeysFromCurrent() {
  QList<int> keys;
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return keys;
  const TBookmark here = ds->GetBookmark();
  ds->DisableControls();
  // The walk begins at the current row without going to the first one: with codes 11, 12, 13, 14
  // and the cursor on 13, the result is 13, 14. The bookmark then puts the cursor back, and the
  // controls stay disabled meanwhile so that the grid does not scroll.
  for (; !ds->Eof(); ds->Next()) keys << ds->FieldByName(QStringLiteral("Code"))->AsInteger();
  ds->GotoBookmark(here);
  ds->EnableControls();
  return keys;
}

QList<int> TGridHBank::MarkedOrCurrentKeys() {
  QList<int> keys;
  TDataSet* ds = GetDataSet();
  TAmbDBGrid* grid = DataGrid();
  if (!ds || !ds->Active() || ds->IsEmpty()) return keys;
  // Marked rows take precedence, and the current row is left out unless it is marked too. An empty
  // list of statements gives an empty key list.
  if (grid && grid->SelectedRows().Count() > 0) {
    keys = MarkedRowKeys(grid, ds, QStringLiteral("Code"));
  } else {
    keys << CurrentCode();
  }
  return keys;
}

void TGridHBank::nRecalcOstClick() {
  const int code = CurrentCode();
  if (code == 0) return;
  // Passes on the current statement and all those below it in list order, so statements after the
  // end of the filtered period are not in the chain.
  const QList<int> keys = ListKeysFromCurrent();
  {
    // The inner block ends the wait cursor's scope before the list is reopened.
    TWaitCursor wait;
    RecalcStatementChain(keys);
  }
  LocateKey(Variant(code));
  Reopen();
}

void TGridHBank::NChgDateClick() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return;
  const int c = CurrentCode();
  const TDateTime o = ds->FieldByName(QStringLiteral("DateReg"))->AsDateTime();
  const TDateTime b = OpeningBalanceDate();
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // For a statement dated before the opening balance date, the move is refused if any of its
  // documents has a posting from before that date. With an opening date of 1 February and a
  // statement of 20 January, a posting of 20 January blocks the move, while a statement without
  // such postings can go on to get a new date.
  if (b > o) {
    q.SQL().Assign({QStringLiteral("SELECT 1 FROM BANKDORDER Lst,BUHPROV Prv WHERE Lst.HCode=") + N(c) +
                    QStringLiteral(" AND Prv.Doc_ID=Lst.Code AND Prv.Table_Id='border' AND Prv.DateReg<") + D(b) + QStringLiteral(" LIMIT 1")});
    RunQuery(&q, true);
    const bool found = !q.IsEmpty();
    q.Close();
    if (found) {
      ShowMessage(QStringLiteral("Дата документа \rменьше даты последнего закрытого периода проводок"));
      return;
    }
  }
  // The prompt starts from the old date. Up to MoveStatementDate nothing is written, so each early
  // return leaves the statement as it was.
  TDateTime n = o;
  if (!AskNewDate || !AskNewDate(n)) return;
  if (n == o) {
    ShowMessage(QStringLiteral("Дата не изменена"));
    return;
  }
  // A new date equal to the opening balance date is accepted; only an earlier one is refused.
  if (b > n) {
    ShowMessage(QStringLiteral("Введенная дата документа \rменьше даты последнего закрытого периода проводок"));
    return;
  }
  const QString cond = AccountCondition();
  // Finds the account's earliest other statement dated on or after the new date. The statement
  // being moved is excluded by Code, as it would otherwise find itself when moved to an earlier
  // day.
  q.SQL().Assign({QStringLiteral("SELECT DateReg FROM BANKHORDER WHERE Code<>") + N(c) + QStringLiteral(" AND DateReg>=") + D(n) +
                  QStringLiteral(" AND ") + cond + QStringLiteral(" ORDER BY DateReg LIMIT 1")});
  RunQuery(&q, true);
  if (!q.IsEmpty()) {
    const TDateTime later = q.Fields(0)->AsDateTime();
    q.Close();
    // The same-day question is asked only when the found date equals the new one; the question
    // about later statements follows for any statement found. Answering no to either ends the
    // command.
    if (later == n && !AskYesNo(QStringLiteral("Есть выписка за введенную дату! Меняем?"), QString(), false)) return;
    if (!AskYesNo(QStringLiteral("Есть поздние выписки. Меняем дату?"), QStringLiteral("Изменение даты"), true)) return;
  }
  q.Close();
  TStatementDateMove move;
  move.Code = c;
  move.OldDate = o;
  move.NewDate = n;
  // The move gets the account field and condition in use now, the same condition the check above
  // was made with, so both concern one account.
  move.AccountField = BnkSection()->AccountFieldName();
  move.AccountCond = cond;
  MoveStatementDate(move);
  LocateKey(Variant(c));
  Reopen();
}

void TGridHBank::NChgAccClick() {
  if (!BnkSection()->UsesAccCode() || !HasRecords()) return;
  const int current = BnkSection()->CurrentAccountValue().ToInt();
  int chosen = 0;
  // A cancel, an empty choice and the account already in use all end the command before the
  // confirmation.
  if (!ChooseAccount || !ChooseAccount(current, chosen) || chosen == 0 || chosen == current) return;
  // The two accounts are read to show their numbers in the question; the change itself uses only
  // the chosen key.
  TSettlementAccount from, to;
  ReadSettlementAccount(Variant(current), from);
  ReadSettlementAccount(Variant(chosen), to);
  if (!AskYesNo(QStringLiteral("Заменить \"") + from.Account + QStringLiteral("\"\r\nна \"") + to.Account + QStringLiteral("\"?"),
                QStringLiteral("Замена расчетного счета по выделенным"), true))
    return;
  ChangeStatementAccount(MarkedOrCurrentKeys(), chosen);
  // The list still selects by the previous current account, so statements that now belong to the
  // chosen one drop out of it.
  Reopen();
}

// ==== statement day window ====

TFormHBank::TFormHBank(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormHBank"));
  DesignCaption = QStringLiteral("Банковские выписки за день");
  setWindowTitle(DesignCaption);
  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  auto* grid = new QGridLayout(PMain);
  grid->setContentsMargins(6, 6, 6, 2);
  grid->addWidget(new QLabel(QStringLiteral("От"), PMain), 0, 0);
  EDateReg = new TDateEdit(PMain);
  EDateReg->setObjectName(QStringLiteral("EDateReg"));
  EDateReg->SetFieldName(QStringLiteral("datereg"));
  grid->addWidget(EDateReg, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Нач.остаток"), PMain), 0, 2);
  ESumBeg = new TFldEdit(PMain);
  ESumBeg->setObjectName(QStringLiteral("ESumBeg"));
  ESumBeg->SetFieldName(QStringLiteral("sumbeg"));
  ESumBeg->setFixedWidth(140);
  grid->addWidget(ESumBeg, 0, 3);
  grid->addWidget(new QLabel(QStringLiteral("Кон.остаток"), PMain), 0, 4);
  ESumEnd = new TFldEdit(PMain);
  ESumEnd->setObjectName(QStringLiteral("ESumEnd"));
  ESumEnd->SetFieldName(QStringLiteral("sumend"));
  ESumEnd->setFixedWidth(140);
  grid->addWidget(ESumEnd, 0, 5);
  grid->setColumnStretch(6, 1);
  AddControl(PMain, 0);
  PageControl1 = new TAmbPageControl(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  PageControl1->AddPage(QStringLiteral("Выписки"), QStringLiteral("PGDoc"));
  AddControl(PageControl1, 1);
  SetPageControl(PageControl1);
  // Page 0, the documents, opens with the window. DocumentsEmpty looks at that page to decide on
  // the date field and the Cancel button.
  AutoOpenPages << 0;
  // The filter sees focus changes of these two fields: leaving the date passes it on, and a
  // changed opening balance causes new totals.
  EDateReg->installEventFilter(this);
  ESumBeg->installEventFilter(this);
  resize(900, 560);
}

TFormHBank::~TFormHBank() {
  // As in the filter dialog, the controls go before this class's own members do.
  delete PMain;
  PMain = nullptr;
}

// Returns null if page 0 has no form or one of another type; callers must check.
TGridDBank* TFormHBank::DocumentsPage() { return qobject_cast<TGridDBank*>(GetPageForm(0)); }

TFormClass TFormHBank::GetPageFormClass(int Index) { return Index == 0 ? TFormClass::Of<TGridDBank>() : TFormClass(); }

bool TFormHBank::GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) {
  const bool editing = TChildFormAvto::GetPageActions(Form, Index, Result, Rec, PageMode);
  // Sorting is added whatever the base class decided, so documents can be sorted even when the
  // page is not being edited.
  Result.set(actSort);
  return editing;
}

void TFormHBank::RecalcTotals() {
  // Without a statement record there is nothing to total. Only the closing balance is redrawn, as
  // it is the one computed sum shown on this form.
  auto* rec = dynamic_cast<TBnkHRec*>(Record);
  if (!rec) return;
  rec->RecalcTotals();
  ESumEnd->ShowFieldValue();
}

// A page that is not open yet counts as empty, so an answer obtained before the window is shown
// may differ from the later one.
bool TFormHBank::DocumentsEmpty() {
  TGridDBank* docs = DocumentsPage();
  return !docs || !docs->IsDataSetActive() || !docs->HasRecords();
}

void TFormHBank::PageDataChanged(QObject* Form) {
  TChildFormAvto::PageDataChanged(Form);
  // The totals are renewed first. The two calls after it then apply the rules that depend on
  // whether documents exist, so adding the first document or deleting the last one takes effect at
  // once.
  RecalcTotals();
  ApplyModeToControls();
  UpdateButtons();
}

void TFormHBank::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  // The base class sets the general state first and these lines adjust it. The date can be edited
  // only while the statement has no documents, and the closing balance not at all, because it is
  // calculated.
  if (IsEditMode(Mode)) SetControlEnabled(EDateReg, DocumentsEmpty());
  SetControlEnabled(ESumEnd, false);
}

void TFormHBank::UpdateButtons() {
  TChildFormAvto::UpdateButtons();
  // While a statement is being added or copied, Cancel is available only as long as it has no
  // documents. Entering one disables the button, and deleting it enables the button again.
  if (ModeIn(Mode, {actAdd, actCopy})) BtnCancel->setEnabled(DocumentsEmpty());
}

void TFormHBank::GetCaptionText(QString& Text) { Text = DesignCaption; }

void TFormHBank::FormShow() {
  TChildFormAvto::FormShow();
  // The documents page is open now: the date and cancel rules can look at it.
  ApplyModeToControls();
  UpdateButtons();
}

bool TFormHBank::eventFilter(QObject* Watched, QEvent* Event) {
  if (Record && Watched == ESumBeg && Event->type() == QEvent::FocusIn) {
    // Keeps the balance found on entry, so that passing through the field without changing it does
    // not recalculate the totals.
    FSumBegOnEnter = Record->FieldByName(QStringLiteral("sumbeg"))->GetAsCurrency();
  } else if (Record && Watched == ESumBeg && Event->type() == QEvent::FocusOut) {
    if (IsEditMode(Mode) && Record->FieldByName(QStringLiteral("sumbeg"))->GetAsCurrency() != FSumBegOnEnter) RecalcTotals();
  } else if (Record && Watched == EDateReg && Event->type() == QEvent::FocusOut) {
    const TFldRec* d = Record->FindField(QStringLiteral("datereg"));
    // Leaving the date field hands its value to the accounting section as the current document
    // date; an empty date leaves the earlier one in force.
    if (d && !d->IsNull()) SetBuhCurDocDate(d->GetAsDateTime());
  }
  // The event is passed on in every case, so the fields keep their normal focus handling.
  return TChildFormAvto::eventFilter(Watched, Event);
}
