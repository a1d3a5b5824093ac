/*
 * Shows bank statement documents with their accounting entries and payments in three lists, and
 * sums the entries in one grouped report. The constructors and the report's filter setup build
 * filter fields whose columns carry table aliases, so the SQL assembled further down has to use
 * the same aliases. The first and third lists fill a temporary table in PrepareQuery, select from
 * it with the text set in BuildQuery, and call for its drop at the end of Reopen. The second list
 * reads the live tables directly and shares its FROM and WHERE with the sum button. The report
 * fills its own base table from a batch of statements. Small helpers at the top create filter
 * fields and run SQL for all of them.
 */
#include "GridBnkPrv.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BankArm.h"
#include "BankStatements.h"
#include "BilCustomSection.h"
#include "BillKinds.h"
#include "BnkRec.h"
#include "BnkSection.h"
#include "BrsRef.h"
#include "BuhGetText.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "Budget.h"
#include "CouSection.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateUtils.h"
#include "FldRec.h"
#include "FltFlags.h"
#include "FltLook.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "FormDBank.h"
#include "FormPaysChg.h"
#include "FldCheckBox.h"
#include "GridDBank.h"
#include "Prompter.h"
#include "PrvFilters.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "TableRec.h"

#include <QtCore/QDate>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>

namespace {

const QString kBank = QStringLiteral("tmp_Bank");
const QString kBankLst = QStringLiteral("tmp_BankLst");

// Gives the window a TDBFlt unless it already has one, which makes the static cast at the end
// valid. The new filter is stored before the old one is deleted, so W->Flt never points at a
// destroyed object.
TDBFlt* OwnFilter(TGridTools* W) {
  if (!qobject_cast<TDBFlt*>(W->Flt)) {
    TCustomDBFlt* old = W->Flt;
    W->Flt = new TDBFlt(W);
    W->Flt->setObjectName(QStringLiteral("Flt"));
    delete old;
  }
  return static_cast<TDBFlt*>(W->Flt);
}

// The number of fields already under the parent serves as the position of the next one. It has to
// be taken anew for each field, which is why callers write it inside the creating call.
int Next(TDBFlt* F, TFltField* Parent = nullptr) { return FltFieldCount(F, Parent); }

// The static cast holds because the class name passed to the factory is the same TFltDate; change
// both together.
TFltDate* DateFilter(TDBFlt* F, TFltField* Parent, const char* Name, const QString& Title, const QString& Column) {
  return static_cast<TFltDate*>(CreateFltField(QStringLiteral("TFltDate"), F, Parent, Column, QString(), Title, QLatin1String(Name), Next(F, Parent)));
}

// A group has no column of its own and merely holds child fields. It is made visible explicitly.
TFltField* Group(TDBFlt* F, TFltField* Parent, const char* Name, const QString& Title) {
  TFltField* g = CreateFltField(QStringLiteral("TFltLook"), F, Parent, QString(), QString(), Title, QLatin1String(Name), Next(F, Parent));
  g->Visible = true;
  return g;
}

// A Yes/No switch that steers the build instead of entering a condition.
TFltBoolean* Switch(TDBFlt* F, TFltField* Parent, const char* Name, const QString& Title, bool On) {
  // The column is the constant 1, as the switch stands for no table column; its value is read in
  // code through IsYes or the three-state test in PreparationSql.
  auto* b = static_cast<TFltBoolean*>(CreateFltField(QStringLiteral("TFltBoolean"), F, Parent, QStringLiteral("1"), QString(), Title,
                                                     QLatin1String(Name), Next(F, Parent)));
  // Keeps the switch out of the generated conditions even when it is on.
  b->ToSQL = false;
  if (On) {
    // A switch counts as Yes when it is on, not null and true, so a preset Yes has to set all
    // three.
    b->Value = true;
    b->IsNull = false;
    b->SetIsOn(true);
  }
  return b;
}

// The debit or credit group of the entry filters on Prefix.Deb/Cre and their codes.
void AccountSide(TDBFlt* F, TFltField* Parent, bool Debit, const QString& Prefix) {
  // The side is the common stem of filter names and columns: with prefix Prv, the debit side gives
  // FltDeb, Prv.DebCBC and Prv.DebCOSGU. The prefix must therefore be the alias of the entries
  // table in the query that uses the filter.
  const QString side = Debit ? QStringLiteral("Deb") : QStringLiteral("Cre");
  TFltField* g = Group(F, Parent, Debit ? "FltGrpDeb" : "FltGrpCre", Debit ? QStringLiteral("Дебет") : QStringLiteral("Кредит"));
  AddAccountFilter(F, g, Next(F, g), QStringLiteral("Flt") + side, QStringLiteral("Счет"), Prefix, side, true);
  AddAccCbcFilter(F, g, Prefix + QLatin1Char('.') + side + QStringLiteral("CBC"), QStringLiteral("Flt") + side + QStringLiteral("CBC"),
                  QStringLiteral("Код бюдж.класс."));
  AddCosguFilter(F, g, QStringLiteral("Flt") + side + QStringLiteral("COSGU"), Prefix + QLatin1Char('.') + side + QStringLiteral("COSGU"));
}

// Sets both bounds from a single reading of today's date, so they cannot fall in different months
// around midnight. In February of a leap year the range is the 1st to the 29th.
void CurrentMonth(TFltDate* F) {
  const QDate d = QDate::currentDate();
  F->SetMinValue(TDateTime::EncodeDate(d.year(), d.month(), 1).Value());
  F->SetMaxValue(TDateTime::EncodeDate(d.year(), d.month(), d.daysInMonth()).Value());
  F->SetMinOn(true);
  F->SetMaxOn(true);
}

TCustomRef* BuhZhoRefAsCustom() { return BuhZhoRef(); }

// A missing, switched off or empty switch counts as not Yes, so callers need no checks of their
// own.
bool IsYes(const TFltBoolean* B) { return B && B->GetIsOn() && !B->IsNull && B->Value; }

// Fetches the condition of one field or group directly. The "Платежи" and "Проводки" groups are
// excluded from the common WHERE by ToSQL, and this is how their conditions reach the statement
// that joins their table. A missing or switched off group gives an empty string.
QString FieldSql(TFltField* F) {
  if (!F || !F->GetIsOn()) return {};
  return F->GetSql().trimmed();
}

// Closes the query before replacing its text, so one query object can be used for several batches.
// The lines form a single text, so each statement among them needs its own semicolon.
void Exec(TAmbQuery& Q, const QStringList& Lines) {
  Q.Close();
  Q.SQL().Assign(Lines);
  RunQuery(&Q, false);
}

// Uses a separate query, so the drop does not disturb the text or the open result of the list's
// own query.
void DropQuiet(const QString& Database, const QString& Table) {
  TAmbQuery q;
  q.SetDatabaseName(Database);
  DropTableQuiet(&q, Table);
}


// A failure to obtain the section is swallowed and read as "not used": the windows then open
// without the SrcFin filter instead of failing in the constructor.
bool SrcFinUsed() {
  TBilCustomSection* bil = nullptr;
  try {
    bil = BilSection();
  } catch (...) {
  }
  return bil && bil->HasPaySrcFin();
}

// A change or delete refused by the edit test opens the document for view.
void StatementDocAction(TFormDataSet* W, int& Action) {
  // Nothing changes when the base has already reduced the action to actNone or when the record is
  // not a TTableRec.
  if (auto* doc = dynamic_cast<TTableRec*>(W->DataRec); doc && Action != actNone) Action = CheckStatementDocAction(Action, *doc);
}


}  // namespace

// Refuses the filter while the account field is off, unless OwnCouNo() is 100. The centre number
// is read at each check and not when the handler is installed. The handler keeps a plain pointer
// to the field, so the field has to live as long as the handler, and it replaces whatever
// OnCheckField held before.
void RequireAccountFilter(TDBFlt* Flt, TFltField* Account) {
  Flt->OnCheckField = [Account](QObject*, TFltField* Field, bool& Checked, QString& Message) {
    if (Field == Account && !Field->GetIsOn() && OwnCouNo() != 100) {
      Checked = false;
      Message = QStringLiteral("Выберите счет");
    }
  };
}

// ==== TGridBnkPrv ====

TGridBnkPrv::TGridBnkPrv(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridBnkPrv"));
  setWindowTitle(QStringLiteral("Проводки по расч.счету"));
  // The filter must be in place before any field is created, as all the fields below are added to
  // it.
  TDBFlt* flt = OwnFilter(this);
  FltDateReg = DateFilter(flt, nullptr, "FltDateReg", QStringLiteral("Дата выписки"), QStringLiteral("h.DateReg"));
  CurrentMonth(FltDateReg);
  // The name of the account column depends on the installation, so it is asked from the section
  // and only the alias h is fixed here.
  FltAccount = AddBrsFilter(flt, nullptr, Next(flt), QStringLiteral("FltAccount"), QStringLiteral("h.") + BnkSection()->AccountFieldName());
  RequireAccountFilter(flt, FltAccount);

  FltPay = Group(flt, nullptr, "FltPay", QStringLiteral("Платежи"));
  // The conditions of this group use the alias Pay, which the query choosing the documents does
  // not join. Left in the common WHERE they would make that statement fail; PreparationSql passes
  // them on separately.
  FltPay->ToSQL = false;
  FltShowPay = Switch(flt, FltPay, "FltShowPay", QStringLiteral("Выводить"), true);
  DateFilter(flt, FltPay, "FltPayDateReg", QStringLiteral("Дата"), QStringLiteral("Pay.DateReg"));
  AddFltSelect(flt, FltPay, Next(flt, FltPay), QStringLiteral("FltPayCodeType"), QStringLiteral("Тип"), QString(), QStringLiteral("Pay.CodeType"),
               kPayKindRef, true);
  if (SrcFinUsed()) AddSrcFinFilter(flt, FltPay, Next(flt, FltPay), QStringLiteral("Pay.SrcFin"));
  // Starts switched off, which means no test. Once on, Yes keeps documents that have payments and
  // No keeps those without.
  FltExistPay = Switch(flt, FltPay, "FltExistPay", QStringLiteral("Наличие"), false);

  FltPrv = Group(flt, nullptr, "FltPrv", QStringLiteral("Проводки"));
  // As with payments, the alias Prv exists only in the statement that adds the entries, so the
  // group stays out of the common WHERE.
  FltPrv->ToSQL = false;
  FltShowPrv = Switch(flt, FltPrv, "FltShowPrv", QStringLiteral("Выводить"), true);
  DateFilter(flt, FltPrv, "FltPrvDateReg", QStringLiteral("Дата"), QStringLiteral("Prv.DateReg"));
  AccountSide(flt, FltPrv, true, QStringLiteral("Prv"));
  AccountSide(flt, FltPrv, false, QStringLiteral("Prv"));
  FltExistPrv = Switch(flt, FltPrv, "FltExistPrv", QStringLiteral("Наличие"), false);

  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("BANKDORDER");
  KeyFields = QStringLiteral("code");
  AskFilter = true;
  SetStoreColumns(true);
  EditFormClass = TFormClass::Of<TFormDBank>();
  SetActions(MakeActionSet({actChange, actView, actFilter}));
  // The record rights are the fallback when no bank right object is available; otherwise its set
  // replaces them entirely.
  TActionSet rights = RecordActionSet();
  if (TBankRight* r = BankRight()) rights = r->BankRights;
  SetRights(rights);
  NUtils = AddMenu("NUtils", QStringLiteral("Утилиты"), 0);
  NChgSelPay = AddMenuItem(NUtils, "NChgSelPay", QStringLiteral("Изменение выделенных платежей..."), 2000);
  connect(NChgSelPay, &QAction::triggered, this, [this] { RunCommand([this] { NChgSelPayClick(); }); });
  // The dialog is held in a replaceable function, so the click handler depends only on its
  // contract: true on OK, with Sets filled with ready SQL assignments, for example "CodeType=3".
  AskPayChanges = [](TFldsRec& Pay, QStringList& Sets) {
    TFormPaysChg form;
    form.SetModeAndRecord(actChange, &Pay);
    // Hides the parts of the payment form that this bulk change does not use.
    for (QWidget* p : {form.pRegion, form.pPlace, form.PPay, form.PDst, form.pAccount, form.PnCrucial}) p->setVisible(false);
    if (form.ShowModal() != mrOk) return false;
    // Only ticked fields become assignments, so an unticked one keeps its separate value in each
    // payment. An OK with nothing ticked returns true with an empty list, which the caller must
    // handle.
    if (form.CbCodeType->isChecked()) Sets << QStringLiteral("CodeType=") + SqlIntLiteral(Pay.FieldByName(QStringLiteral("CodeType"))->GetAsInteger());
    if (form.CbSrcFin->isChecked() && Pay.FindField(QStringLiteral("SrcFin")))
      Sets << QStringLiteral("SrcFin=") + SqlIntLiteral(Pay.FieldByName(QStringLiteral("SrcFin"))->GetAsInteger());
    return true;
  };
  CollectActions();
  resize(980, 520);
}

TGridBnkPrv::~TGridBnkPrv() = default;

TFldsRec* TGridBnkPrv::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TBnkDRec(CurrentDatabaseName());
}

// The group switch decides whether payment rows are built at all, while "Выводить" inside it only
// decides whether they are listed. Payments can thus select documents by existence without being
// shown.
bool TGridBnkPrv::PaymentsOn() { return FltPay && FltPay->GetIsOn(); }
bool TGridBnkPrv::EntriesOn() { return FltPrv && FltPrv->GetIsOn(); }

// Builds the batch from B alone, without touching the grid. One table holds three kinds of rows
// told apart by NN: 1 is a statement document, 2 an entry of it, 3 a payment. Rows of one document
// share its code, date and number. The documents go in first because both later inserts join to
// them.
QStringList BnkPrvPreparationSql(const TBnkPrvBuild& B) {
  QStringList sql{QStringLiteral("DROP TABLE IF EXISTS pg_temp.") + kBank + QLatin1Char(';'),
                  QStringLiteral("CREATE TEMP TABLE ") + kBank +
                      QStringLiteral("(NN SMALLINT, CntLst INT, code INT, KeyProv INT, datereg TIMESTAMP(0), numdoc VARCHAR(10), isdeb SMALLINT,"
                                     " KeyPay INT, sumdeb NUMERIC(19,4), sumcre NUMERIC(19,4), deb VARCHAR(30), cre VARCHAR(30), DebCBC VARCHAR(25),"
                                     " DebCOSGU VARCHAR(3), CreCBC VARCHAR(25), CreCOSGU VARCHAR(3), SrcFin INT, korrtype SMALLINT, korrcode INT,"
                                     " comm VARCHAR(255), LstDate TIMESTAMP(0), LstNum VARCHAR(30), CodeType INT);")};
  // B.Where is appended as it stands, so it must be empty or bring its own WHERE keyword. A null
  // KeyPay is stored as 0, the value the payments join treats as "no payment".
  sql << QStringLiteral("INSERT INTO ") + kBank + QStringLiteral("(NN,code,datereg,numdoc,isdeb,SumDeb,SumCre,korrtype,korrcode,KeyPay,Comm)") +
             QStringLiteral(" SELECT 1,d.code,h.datereg,d.numdoc,d.isdeb,d.SumDeb,d.SumCre,d.korrtype,d.korrcode,COALESCE(d.KeyPay,0),d.Comm") +
             QStringLiteral(" FROM BANKHORDER h JOIN BANKDORDER d ON h.code=d.hcode ") + B.Where + QLatin1Char(';');
  // The existence switch of a level keeps or drops the documents by the count of their rows there.
  const auto exist = [&](int Value, int Level) {
    // A value of -1 means the switch is not set, and all rows stay.
    if (Value < 0) return;
    // The count is zeroed first because the following update touches only documents that have rows
    // on the level. Without it the others would keep NULL, and neither CntLst=0 nor CntLst<>0
    // would match them.
    sql << QStringLiteral("UPDATE ") + kBank + QStringLiteral(" SET CntLst=0 WHERE NN=1;")
        << QStringLiteral("UPDATE ") + kBank + QStringLiteral(" t SET CntLst=c.n FROM (SELECT code,COUNT(*) n FROM ") + kBank +
               QStringLiteral(" WHERE NN=%1 GROUP BY code) c WHERE t.NN=1 AND t.code=c.code;").arg(Level);
    // For No, the detail rows go together with the documents they belong to. With document A
    // having two entries and B none, No deletes the two rows and A and leaves B, while Yes deletes
    // B and leaves A with its rows.
    if (Value == 0) sql << QStringLiteral("DELETE FROM ") + kBank + QStringLiteral(" WHERE NN=%1;").arg(Level);
    sql << QStringLiteral("DELETE FROM ") + kBank + (Value ? QStringLiteral(" WHERE NN=1 AND CntLst=0;") : QStringLiteral(" WHERE NN=1 AND CntLst<>0;"));
  };
  // Entries are handled before payments, so payments are then looked up only for documents that
  // passed the entry test.
  if (B.Entries) {
    // The amount goes to the column of the document's direction: an entry of 100 under a document
    // with isdeb=2 gives sumdeb 0 and sumcre 100, any other isdeb the reverse. The document's date
    // and number are repeated for sorting, and the entry's own date goes to LstDate.
    sql << QStringLiteral("INSERT INTO ") + kBank +
               QStringLiteral("(NN,code,KeyProv,datereg,numdoc,isdeb,sumdeb,sumcre,deb,cre,DebCBC,DebCOSGU,CreCBC,CreCOSGU,comm,LstDate)") +
               QStringLiteral(" SELECT 2,Tmp.code,Prv.KeyProv,Tmp.datereg,Tmp.numdoc,Tmp.isdeb,") +
               QStringLiteral("CASE WHEN Tmp.isdeb=2 THEN 0 ELSE Prv.sumprv END,CASE WHEN Tmp.isdeb=2 THEN Prv.sumprv ELSE 0 END,") +
               QStringLiteral("Prv.deb,Prv.cre,Prv.DebCBC,Prv.DebCOSGU,Prv.CreCBC,Prv.CreCOSGU,Prv.Comm,Prv.DateReg") +
               QStringLiteral(" FROM ") + kBank + QStringLiteral(" Tmp JOIN BUHPROV Prv ON Tmp.code=Prv.doc_id AND Prv.table_id='border'") +
               QStringLiteral(" WHERE Tmp.NN=1") + (B.EntriesCond.isEmpty() ? QString() : QStringLiteral(" AND ") + B.EntriesCond) + QLatin1Char(';');
    exist(B.ExistPrv, 2);
  }
  if (B.Payments) {
    // Without SrcFin in use the statement takes 0 and does not name the column. The list later
    // treats 0 as nothing to show.
    const QString src = B.SrcFin ? QStringLiteral("Pay.SrcFin") : QStringLiteral("0");
    // The document's KeyPay is matched to keygroup, so one document can bring several payments.
    // The KeyPay stored in the new row is the payment's own key, which the bulk change collects
    // later. Here FlgDir and not isdeb picks the amount column: 1 means sumcre.
    sql << QStringLiteral("INSERT INTO ") + kBank + QStringLiteral("(NN,code,datereg,numdoc,isdeb,sumdeb,sumcre,comm,LstDate,LstNum,KeyPay,CodeType,SrcFin)") +
               QStringLiteral(" SELECT 3,Tmp.code,Tmp.datereg,Tmp.numdoc,Tmp.isdeb,") +
               QStringLiteral("CASE WHEN Pay.FlgDir=1 THEN 0 ELSE Pay.SumPrc END,CASE WHEN Pay.FlgDir=1 THEN Pay.SumPrc ELSE 0 END,") +
               QStringLiteral("Pay.Comm,Pay.DateReg,Pay.NumReg,Pay.KeyPay,Pay.CodeType,") + src + QStringLiteral(" FROM ") + kBank +
               QStringLiteral(" Tmp JOIN pay Pay ON Tmp.KeyPay<>0 AND Tmp.KeyPay=Pay.keygroup WHERE Tmp.NN=1") +
               (B.PaysCond.isEmpty() ? QString() : QStringLiteral(" AND ") + B.PaysCond) + QLatin1Char(';');
    exist(B.ExistPay, 3);
  }
  // The list reads in this order: its first screen comes off the index instead of a sort of every row.
  sql << QStringLiteral("CREATE INDEX ON ") + kBank + QStringLiteral(" (datereg,numdoc,code,NN);") << QStringLiteral("ANALYZE ") + kBank + QLatin1Char(';');
  return sql;
}

// Lists the levels asked for from the prepared table. NN comes last in the ordering, so a document
// is followed by its entries (2) and then its payments (3), whatever the order of Levels.
// Correspondents are joined from the left, so a row without one still appears.
QStringList BnkPrvSelectSql(const QStringList& Levels, bool Payments, const QString& KindName, const QString& KindJoin) {
  QStringList sql{QStringLiteral("SELECT"), QStringLiteral("Tmp.NN,Tmp.code,Tmp.KeyProv,"), QStringLiteral("Tmp.datereg,Tmp.numdoc,"),
                  QStringLiteral("Tmp.sumdeb,Tmp.sumcre,"), QStringLiteral("Tmp.deb,Tmp.cre,"),
                  QStringLiteral("Tmp.DebCBC,Tmp.DebCOSGU,Tmp.CreCBC,Tmp.CreCOSGU,"), QStringLiteral("Tmp.SrcFin,"), QStringLiteral("Kor.Name KorrName,"),
                  QStringLiteral("Tmp.comm,"), QStringLiteral("Tmp.LstDate,Tmp.LstNum")};
  // These columns exist in the result only when payments are on, so code reading KeyPay, CodeType
  // or Typ must run under the same condition. Without a kinds reference, Typ is still present but
  // NULL.
  if (Payments) sql << QStringLiteral(",Tmp.KeyPay,Tmp.CodeType,") + (KindName.isEmpty() ? QStringLiteral("NULL") : KindName) + QStringLiteral(" Typ");
  sql << QStringLiteral("FROM ") + kBank + QStringLiteral(" Tmp")
      << SqlLeftJoin(QStringLiteral("AllRef Kor"), QStringLiteral("Kor.codespr=Tmp.korrtype AND Kor.code=Tmp.korrcode"));
  if (Payments && !KindJoin.isEmpty()) sql << KindJoin;
  sql << QStringLiteral("WHERE Tmp.NN IN (") + Levels.join(QLatin1Char(',')) + QLatin1Char(')')
      << QStringLiteral("ORDER BY Tmp.DateReg,Tmp.NumDoc,Tmp.Code,Tmp.NN");
  return sql;
}

// Puts together the list of entries, one row for each entry. The fixed columns rely on the aliases
// h, d, p and F, and AccountExpr and ZhoShifr may bring others, so FromAndWhere has to define them
// all.
QStringList BordProvSelectSql(const QString& AccountExpr, const QString& ZhoShifr, const QString& FromAndWhere, const QString& Order) {
  return {QStringLiteral("SELECT"), QStringLiteral("d.code,p.KeyProv,h.datereg,d.numdoc,p.sumprv,"), QStringLiteral("p.deb,p.cre,"),
          QStringLiteral("p.DebCBC,p.DebCOSGU,p.CreCBC,p.CreCOSGU,"), QStringLiteral("P.Reg,"), QStringLiteral("F.shifr shifr,F.name Name,"),
          QStringLiteral("p.comm,") + AccountExpr + QStringLiteral(" Account,p.place,p.shuser,"),
          QStringLiteral("p.ZhoCode,") + ZhoShifr + QStringLiteral(" ZhoShifr"), FromAndWhere, Order};
}

// Turns the state of the filter into plain values for BnkPrvPreparationSql. The common WHERE
// covers the documents only; the conditions on entries and payments travel beside it.
QStringList TGridBnkPrv::PreparationSql() {
  TBnkPrvBuild b;
  TGridTools::GetWhereClause(b.Where);
  // Gives three states: -1 when the switch is missing, off or empty, 1 for Yes and 0 for No. IsYes
  // would not do here, since it cannot tell No from unset.
  const auto exist = [](TFltBoolean* S) { return !S || !S->GetIsOn() || S->IsNull ? -1 : (S->Value ? 1 : 0); };
  b.Entries = EntriesOn();
  b.EntriesCond = FieldSql(FltPrv);
  b.ExistPrv = exist(FltExistPrv);
  b.Payments = PaymentsOn();
  b.PaysCond = FieldSql(FltPay);
  b.ExistPay = exist(FltExistPay);
  b.SrcFin = SrcFinUsed();
  return BnkPrvPreparationSql(b);
}

// The table has to be filled before the list's select can run. A PostgreSQL temporary table is
// visible only in the session that made it, so the preparation takes the same database name as the
// list's query.
void TGridBnkPrv::PrepareQuery() {
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  Exec(q, PreparationSql());
  TGridTools::PrepareQuery();
}

// The drop is called for after success and failure alike, and a failure is then passed on
// unchanged to the caller.
void TGridBnkPrv::Reopen() {
  try {
    TGridTools::Reopen();
  } catch (...) {
    DropQuiet(qSelect->DatabaseName(), QStringLiteral("#Bank"));
    throw;
  }
  DropQuiet(qSelect->DatabaseName(), QStringLiteral("#Bank"));
}

void TGridBnkPrv::BuildQuery() {
  TGridTools::BuildQuery();
  // Documents are listed always; a detail level needs both its group and its "Выводить" switch on.
  // With payments shown and entries off, the condition becomes NN IN (1,3).
  QStringList levels{QStringLiteral("1")};
  if (PaymentsOn() && IsYes(FltShowPay)) levels << QStringLiteral("3");
  if (EntriesOn() && IsYes(FltShowPrv)) levels << QStringLiteral("2");
  TCustomRef* kinds = PayKindRef();
  // Without a kinds reference both strings are empty, and BnkPrvSelectSql then selects NULL as Typ
  // and adds no join.
  qSelect->SQL().Assign(BnkPrvSelectSql(levels, PaymentsOn(), kinds ? QStringLiteral("Typ.") + kinds->FieldName(RefRoleName) : QString(),
                                        kinds ? kinds->GetJoin(QStringLiteral("Typ"), QStringLiteral("Tmp.CodeType")) : QString()));
}

void TGridBnkPrv::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("Дата;datereg;10") << QStringLiteral("Документ;numdoc;10") << QStringLiteral("Корреспондент;KorrName;30")
       << QStringLiteral("Дебет;deb;15") << QStringLiteral("Кредит;cre;15") << QStringLiteral("Приход;sumdeb;15")
       << QStringLiteral("Расход;sumcre;15") << QStringLiteral("Комментарий;Comm;30");
}

void TGridBnkPrv::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  FDebText = TAccGetText::ForSide(DataSet, "Deb");
  FCreText = TAccGetText::ForSide(DataSet, "Cre");
  // Reads the level of the current row each time a text is asked for, so one handler serves all
  // three kinds of rows. A result without NN is treated as documents only.
  const auto level = [DataSet] {
    TField* nn = DataSet->FindField(QStringLiteral("NN"));
    return nn ? nn->AsInteger() : 1;
  };
  for (const char* name : {"datereg", "numdoc"})
    if (TField* f = DataSet->FindField(QLatin1String(name))) {
      // Keeps the handler already set on the field, so document rows still go through it; the
      // formatting below is used only when there was none.
      const auto base = f->OnGetText;
      f->OnGetText = [level, base](TField& F, QString& Text, bool Display) {
        // Detail rows hold the document's date and number for the ordering. Blanking the text here
        // shows them once, on the document row, and leaves the values intact.
        if (level() != 1) {
          Text.clear();
          return;
        }
        if (base) base(F, Text, Display);
        else Text = F.IsNull() ? QString() : (F.DataType() == ftDateTime || F.DataType() == ftDate
                                                    ? F.AsDateTime().ToDate().toString(QStringLiteral("dd.MM.yyyy"))
                                                    : F.AsString().trimmed());
      };
    }
  // The correspondent column doubles as the description of detail rows. An entry reads like "Пров.
  // от 05.03.2024" and a payment like "Плат. 17 от 05.03.2024", followed by its source and kind.
  // An empty number or date is left out together with its lead-in.
  if (TField* f = DataSet->FindField(QStringLiteral("KorrName")))
    f->OnGetText = [DataSet, level](TField& F, QString& Text, bool) {
      const auto text = [DataSet](const char* Name) {
        TField* x = DataSet->FindField(QLatin1String(Name));
        return x && !x->IsNull() ? x->AsString().trimmed() : QString();
      };
      const auto date = [DataSet](const char* Name) {
        TField* x = DataSet->FindField(QLatin1String(Name));
        return x && !x->IsNull() ? x->AsDateTime().ToDate().toString(QStringLiteral("dd.MM.yyyy")) : QString();
      };
      switch (level()) {
        case 2: {
          Text = QStringLiteral("Пров.");
          const QString d = date("LstDate");
          if (!d.isEmpty()) Text += QStringLiteral(" от ") + d;
          break;
        }
        case 3: {
          Text = QStringLiteral("Плат.");
          const QString n = text("LstNum"), d = date("LstDate");
          if (!n.isEmpty()) Text += QLatin1Char(' ') + n;
          if (!d.isEmpty()) Text += QStringLiteral(" от ") + d;
          TField* src = DataSet->FindField(QStringLiteral("SrcFin"));
          // Zero or null means no source of finance, so no name is looked up.
          if (src && !src->IsNull() && src->AsInteger() != 0) Text += QStringLiteral(", ") + SrcFinName(src->AsInteger());
          Text += QStringLiteral(", ") + text("Typ");
          break;
        }
        default: Text = F.IsNull() ? QString() : F.AsString().trimmed(); break;
      }
    };
}

void TGridBnkPrv::AfterReopen() {
  TGridTools::AfterReopen();
  QString caption = QStringLiteral("Проводки по расч.счету ");
  // Adds the account and period only when their filters are on; the trim below removes the space
  // left at the end when neither is.
  if (FltAccount && FltAccount->GetIsOn()) caption += FltAccount->GetValueCaption();
  if (FltDateReg && FltDateReg->GetIsOn()) caption += QLatin1Char(' ') + FltDateReg->GetValueCaption();
  setWindowTitle(caption.trimmed());
}

void TGridBnkPrv::CheckAction(int& Action, const Variant& Key) {
  TGridTools::CheckAction(Action, Key);
  // Runs after the base, so it judges the action the base has left and not the one first asked
  // for.
  StatementDocAction(this, Action);
}

void TGridBnkPrv::GetCommandEnabled(QObject* Control, bool& Enabled) {
  TGridTools::GetCommandEnabled(Control, Enabled);
  if (Control != NChgSelPay) return;
  // With "Наличие" set to No the preparation deletes the payment rows, so there would be nothing
  // to change. The switch passes when it is unset or Yes.
  const bool existOk = !FltExistPay || !FltExistPay->GetIsOn() || FltExistPay->IsNull || FltExistPay->Value;
  Enabled = HasRecords() && PaymentsOn() && IsYes(FltShowPay) && existOk;
}

// Asks for new values, gathers the keys of the marked payments, changes them in one call and
// reopens the list. A cancel leaves the marks and the data as they were.
void TGridBnkPrv::NChgSelPayClick() {
  TDataSet* ds = GetDataSet();
  TAmbDBGrid* grid = DataGrid();
  if (!ds || !ds->Active() || ds->IsEmpty()) return;
  // An in-memory record that only carries values to and from the dialog. Both fields are declared
  // whatever the installation uses, so the lookups by name below succeed.
  TTableRec pay;
  pay.SetRecName(QStringLiteral("pay"));
  pay.DeclareFields({"CodeType INT", "SrcFin INT"});
  pay.ClearValues();
  // Only a payment row can offer starting values. From a document or an entry row the dialog opens
  // with cleared ones.
  if (ds->FieldByName(QStringLiteral("NN"))->AsInteger() == 3) {
    pay.FieldByName(QStringLiteral("CodeType"))->SetAsInteger(ds->FieldByName(QStringLiteral("CodeType"))->AsInteger());
    pay.FieldByName(QStringLiteral("SrcFin"))->SetAsInteger(ds->FieldByName(QStringLiteral("SrcFin"))->AsInteger());
  }
  QStringList sets;
  if (!AskPayChanges || !AskPayChanges(pay, sets)) return;
  // With nothing marked, the current row is marked, so the loop below needs no separate case for
  // it. This comes after the dialog, so a cancel does not leave a mark behind.
  if (grid && grid->SelectedRows().Count() == 0) grid->SelectedRows().SetCurrentRowSelected(true);
  QList<int> keys;
  // The loop moves the data set from row to row; the bookmark brings the user back to the starting
  // row, and the disabled controls keep the grid from following each move.
  const TBookmark here = ds->GetBookmark();
  ds->DisableControls();
  if (grid) {
    // Goes from the last mark to the first because Remove shortens the list. Going forwards, the
    // item after a removed one would move into its place and be skipped.
    for (int i = grid->SelectedRows().Count() - 1; i >= 0; --i) {
      const TBookmark b = grid->SelectedRows().Items(i);
      ds->GotoBookmark(b);
      // Documents and entries may be marked too. They are passed over and keep their marks, as do
      // payments with key 0.
      if (ds->FieldByName(QStringLiteral("NN"))->AsInteger() != 3) continue;
      const int key = ds->FieldByName(QStringLiteral("KeyPay"))->AsInteger();
      if (key == 0) continue;
      keys << key;
      grid->SelectedRows().Remove(b);
    }
  }
  ds->GotoBookmark(here);
  ds->EnableControls();
  // Stops when no payment was among the marked rows or no field was ticked, so ChangePayments gets
  // neither an empty key list nor an empty set of assignments.
  if (keys.isEmpty() || sets.isEmpty()) return;
  ChangePayments(keys, sets);
  LocatePending = true;
  Reopen();
}

// ==== TGridBordProv ====

TGridBordProv::TGridBordProv(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridBordProv"));
  setWindowTitle(QStringLiteral("ПРОВОДКИ ПО ВЫПИСКАМ ИЗ БАНКА"));
  TDBFlt* flt = OwnFilter(this);
  FltHDate = DateFilter(flt, nullptr, "FltHDate", QStringLiteral("Дата выписки"), QStringLiteral("h.DateReg"));
  CurrentMonth(FltHDate);
  AddPrvPlaceFilter(flt, QStringLiteral("P.Place"));
  AddPrvUserFilter(flt, QStringLiteral("p.Shuser"));
  TFltSelect* account = AddBrsFilter(flt, nullptr, Next(flt), QStringLiteral("FltAccount"), QStringLiteral("h.") + BnkSection()->AccountFieldName());
  RequireAccountFilter(flt, account);
  AddFltSelectMultiRef(flt, nullptr, Next(flt), QStringLiteral("FltKorrCode"), QStringLiteral("Корреспондент"), QStringLiteral("d.korrtype"),
                       QStringLiteral("d.korrcode"), {1, 2}, 1, true);
  AddPrvZhoFilter(flt, QStringLiteral("p.ZhoCode"));
  AccountSide(flt, nullptr, true, QStringLiteral("p"));
  AccountSide(flt, nullptr, false, QStringLiteral("p"));
  FltCou = AddCouFilter(flt, QStringLiteral("P.Reg"));
  // The centre condition is added by GetWhere through CouCondition, so the field must not produce
  // a second one by itself. The pointer can be null, hence the test.
  if (FltCou) FltCou->ToSQL = false;
  AddPrvCommFilter(flt, QStringLiteral("p.Comm"));

  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("BANKDORDER");
  KeyFields = QStringLiteral("code");
  // The ordering names the aliases of FromAndWhere and has to follow any change made there.
  DefaultOrder = QStringLiteral("h.datereg,d.numdoc");
  AskFilter = true;
  SetStoreColumns(true);
  SetAutoSave(true);
  EditFormClass = TFormClass::Of<TFormDBank>();
  SetActions(MakeActionSet({actChange, actView, actFilter, actSort}));
  TActionSet rights = RecordActionSet();
  if (TBankRight* r = BankRight()) rights = r->BankRights;
  SetRights(rights);
  BtnSum = AddButton("BtnSum", QStringLiteral("Сумма"), QStringLiteral("Сумма проводок"), 2000);
  if (ButtonBar) {
    // Takes the new button out before reading the list, so it does not count itself. It goes in
    // front of the fifth remaining action; with four or fewer, insertAction gets a null position
    // and appends it at the end.
    ButtonBar->removeAction(BtnSum);
    const QList<QAction*> items = ButtonBar->actions();
    ButtonBar->insertAction(items.size() > 4 ? items[4] : nullptr, BtnSum);
  }
  connect(BtnSum, &QAction::triggered, this, [this] { RunCommand([this] { ShowSum(); }); });
  CollectActions();
  resize(980, 520);
}

TGridBordProv::~TGridBordProv() = default;

TFldsRec* TGridBordProv::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TBnkDRec(CurrentDatabaseName());
}

void TGridBordProv::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  QString cou;
  // An empty result means no restriction by centre, and then nothing is appended to the text.
  CouCondition(QString(), 0, FltCou, cou, QStringLiteral("p.Reg"));
  if (!cou.isEmpty()) AppendAndCond(Text, cou);
}

// Serves both the list and the sum, so the two cover the same rows. The inner join to BUHPROV
// leaves out documents without entries, while the left join to AllRef keeps entries whose
// correspondent is not found.
QString TGridBordProv::FromAndWhere() {
  QString where;
  GetWhereClause(where);
  QStringList from{QStringLiteral("FROM BANKHORDER h"), QStringLiteral("JOIN BANKDORDER d ON h.code=d.hcode"),
                   QStringLiteral("JOIN BUHPROV p ON p.doc_id=d.code AND p.table_id='border'")};
  // An installation may need no join to reach the account. An empty line is not added then, but
  // the alias Bac must stay the same as in BuildQuery.
  const QString acc = BnkSection()->AccountJoin(QStringLiteral("h"), QStringLiteral("Bac"));
  if (!acc.isEmpty()) from << acc;
  from << SqlLeftJoin(QStringLiteral("AllRef f"), QStringLiteral("F.Codespr=d.korrtype AND F.Code=d.korrcode"));
  if (TCustomRef* zho = BuhZhoRefAsCustom()) from << zho->GetJoin(QStringLiteral("Z"), QStringLiteral("p.ZhoCode"));
  from << where;
  return from.join(QLatin1Char('\n'));
}

void TGridBordProv::BuildQuery() {
  TGridTools::BuildQuery();
  QString order;
  GetOrderByClause(order);
  TCustomRef* zho = BuhZhoRefAsCustom();
  // NULL stands in when the reference is missing or has no such column. The result then still has
  // a ZhoShifr column, which the column list names.
  const QString zhoShifr = zho && !zho->FieldName(RefRoleShifr).isEmpty() ? QStringLiteral("Z.") + zho->FieldName(RefRoleShifr) : QStringLiteral("NULL");
  qSelect->SQL().Assign(BordProvSelectSql(BnkSection()->AccountExpr(QStringLiteral("h"), QStringLiteral("Bac")), zhoShifr, FromAndWhere(), order));
}

void TGridBordProv::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  // Account and ZhoShifr are names given in the select, while the other columns are written with
  // their table alias.
  List << QStringLiteral("Дата;h.datereg;10") << QStringLiteral("Рег.№;d.numdoc;10") << QStringLiteral("Дебет;p.deb;10")
       << QStringLiteral("Кредит;p.cre;10") << QStringLiteral("Сумма;p.sumprv;12") << QStringLiteral("Шифр;f.shifr;10")
       << QStringLiteral("Юридич.(физич.)лицо;f.name;30") << QStringLiteral("Операция;p.comm;30") << QStringLiteral("Расч.счет;Account;15")
       << QStringLiteral("АРМ;p.place;8") << QStringLiteral("Добавил ЦОУ;P.Reg;12") << QStringLiteral("Пользователь;p.shuser;8")
       << ZhoNumCaption() + QStringLiteral(";ZhoShifr;8");
}

void TGridBordProv::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  FDebText = TAccGetText::ForSide(DataSet, "Deb");
  FCreText = TAccGetText::ForSide(DataSet, "Cre");
}

void TGridBordProv::AfterReopen() {
  TGridTools::AfterReopen();
  QString caption = QStringLiteral("ПРОВОДКИ ПО ВЫПИСКАМ ИЗ БАНКА ");
  if (FltHDate && FltHDate->GetIsOn()) caption += FltHDate->GetValueCaption();
  setWindowTitle(caption.trimmed());
}

void TGridBordProv::CheckAction(int& Action, const Variant& Key) {
  TGridTools::CheckAction(Action, Key);
  StatementDocAction(this, Action);
}

// Computes the total in the database from the current filter and not from the rows loaded in the
// grid. The figure is also returned, so a caller can use it apart from the message.
Currency TGridBordProv::ShowSum() {
  const Currency total = StatementEntriesSum(FromAndWhere());
  ShowMessage(QStringLiteral("Сумма проводок по фильтру: ") + total.ToString(2, QLatin1Char(',')));
  return total;
}

// ==== TGridDBankFull ====

TGridDBankFull::TGridDBankFull(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridDBankFull"));
  setWindowTitle(QStringLiteral("Расшифровка выписок"));
  TDBFlt* flt = OwnFilter(this);
  FltDateReg = DateFilter(flt, nullptr, "FltDateReg", QStringLiteral("Дата"), QStringLiteral("Lst.DateReg"));
  CurrentMonth(FltDateReg);
  AddFltString(flt, nullptr, Next(flt), QStringLiteral("FltNumDoc"), QStringLiteral("Номер"), QString(), QStringLiteral("Lst.NumDoc"),
               FltOpt(fsoUpCase) | FltOpt(fsoSubLStr));
  AddBrsFilter(flt, nullptr, Next(flt), QStringLiteral("FltAccount"), QStringLiteral("Hdr.") + BnkSection()->AccountFieldName());
  // The centre is reached through the account record under the alias Acc, so the filter is offered
  // only where documents refer to accounts by code. Elsewhere FltCou stays null, and FillWhere
  // tests for that.
  if (BnkSection()->UsesAccCode()) {
    FltCou = AddCouFilter(flt, QStringLiteral("Acc.RegCode"));
    if (FltCou) FltCou->ToSQL = false;
  }
  CreateFltField(QStringLiteral("TFltInteger"), flt, nullptr, QStringLiteral("Lst.Code"), QString(), QStringLiteral("Код"), QStringLiteral("FltCode"),
                 Next(flt));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("BANKDORDER");
  KeyFields = QStringLiteral("Code");
  // Lst is BANKDORDER while the work table is being filled but the work table itself in the final
  // select. Columns used for ordering or display must therefore exist in both.
  DefaultOrder = QStringLiteral("Lst.DateReg,Lst.NumDoc,Lst.Code");
  AskFilter = true;
  EditFormClass = TFormClass::Of<TFormDBank>();
  // This list only shows: neither the actions nor the rights include change, so a document opens
  // for view.
  SetActions(MakeActionSet({actView, actFilter, actSort}));
  SetRights(MakeActionSet({actView, actFilter, actSort}));
  CollectActions();
  resize(980, 520);
}

TFldsRec* TGridDBankFull::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TBnkDRec(CurrentDatabaseName());
}

// Returns the whole clause with its keyword, or an empty string, so PrepareQuery can append it
// without a test.
QString TGridDBankFull::FillWhere() {
  QString where;
  TGridTools::GetWhere(where);
  if (FltCou) {
    QString cou;
    CouCondition(QString(), 0, FltCou, cou, QStringLiteral("Acc.RegCode"));
    if (!cou.isEmpty()) AppendAndCond(where, cou);
    // Applies only when the user has set no centre filter and the own number is 20. A document
    // with no centre counts as 0 and passes, 20 passes and 21 does not.
    if (!FltCou->GetIsOn() && OwnCouNo() == 20) AppendAndCond(where, QStringLiteral("COALESCE(Acc.RegCode,0)<=20"));
  }
  return where.trimmed().isEmpty() ? QString() : QStringLiteral("WHERE ") + where;
}

void TGridDBankFull::PrepareQuery() {
  const QString field = BnkSection()->AccountFieldName();
  const bool byKey = BnkSection()->UsesAccCode();
  // The CLR column is not present in every database. The work table has it regardless and receives
  // NULL where the source lacks it, so BuildQuery can select it without a check.
  const bool clr = ColumnExists(CurrentDatabaseName(), QStringLiteral("BANKDORDER"), QStringLiteral("CLR"));
  const QString join = BnkSection()->AccountJoin(QStringLiteral("Hdr"), QStringLiteral("Acc"));
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  // Runs as one batch: create, insert, then two updates. The insert and its select are separate
  // list items forming one statement, which ends after FillWhere, and their column lists must stay
  // in the same order. The type of the account column follows byKey and its name must equal
  // AccountFieldName. PrvCount becomes 0 for a document without entries, and RegCode stays NULL
  // when no plp row matches.
  Exec(q, {QStringLiteral("DROP TABLE IF EXISTS pg_temp.") + kBankLst + QLatin1Char(';'),
           QStringLiteral("CREATE TEMP TABLE ") + kBankLst + QStringLiteral(" (Code INT, DateReg TIMESTAMP(3), NumDoc VARCHAR(10), ") +
               (byKey ? QStringLiteral("AccCode INT") : QStringLiteral("Account VARCHAR(20)")) +
               QStringLiteral(", KorrType INT, KorrCode INT, KorrAcc VARCHAR(20), CLR SMALLINT, SumDeb NUMERIC(19,4), SumCre NUMERIC(19,4),"
                              " Comm VARCHAR(250), PlpCode INT, RegCode INT, FlgErr SMALLINT, PrvCount INT);"),
           QStringLiteral("INSERT INTO ") + kBankLst + QStringLiteral("(Code,NumDoc,DateReg,") + field +
               QStringLiteral(",KorrType,KorrCode,korracc,sumdeb,sumcre,comm,PlpCode,CLR,FlgErr)"),
           QStringLiteral("SELECT Lst.Code,Lst.NumDoc,Lst.DateReg,Hdr.") + field +
               QStringLiteral(",Lst.KorrType,Lst.KorrCode,Lst.korracc,Lst.sumdeb,Lst.sumcre,Lst.comm,Lst.PlpCode,") +
               (clr ? QStringLiteral("Lst.CLR") : QStringLiteral("NULL")) +
               QStringLiteral(",Lst.FlgErr FROM BANKDORDER Lst LEFT OUTER JOIN BANKHORDER Hdr ON Hdr.Code=Lst.HCode ") + join + QLatin1Char(' ') +
               FillWhere() + QLatin1Char(';'),
           QStringLiteral("UPDATE ") + kBankLst +
               QStringLiteral(" Dst SET PrvCount=(SELECT COUNT(*) FROM BUHPROV Prv WHERE Prv.Doc_ID=Dst.Code AND Prv.Table_Id='border');"),
           QStringLiteral("UPDATE ") + kBankLst + QStringLiteral(" Dst SET RegCode=Plp.RegCode FROM plp Plp WHERE Plp.KeyPlp=Dst.PlpCode;")});
  TGridTools::PrepareQuery();
}

void TGridDBankFull::Reopen() {
  // As in the first list, the drop is called for on both paths and the error is rethrown
  // afterwards.
  try {
    TGridTools::Reopen();
  } catch (...) {
    DropQuiet(qSelect->DatabaseName(), QStringLiteral("#BankLst"));
    throw;
  }
  DropQuiet(qSelect->DatabaseName(), QStringLiteral("#BankLst"));
}

void TGridDBankFull::BuildQuery() {
  TGridTools::BuildQuery();
  QString order;
  GetOrderByClause(order);
  // The work table keeps the account field under its original name, so the same join helper works
  // on it with Lst in place of the statement header.
  const QString join = BnkSection()->AccountJoin(QStringLiteral("Lst"), QStringLiteral("Acc"));
  QStringList sql{QStringLiteral("SELECT"), QStringLiteral("Lst.Code,Lst.NumDoc,Lst.DateReg,Lst.sumdeb,Lst.sumcre,Lst.comm,Lst.PrvCount,"),
                  QStringLiteral("Lst.RegCode, Lst.FlgErr,"),
                  QStringLiteral("Lst.korracc,Lst.CLR,Cor.Name CorName,Cor.Shifr CorShifr,") +
                      BnkSection()->AccountExpr(QStringLiteral("Lst"), QStringLiteral("Acc")) + QStringLiteral(" Account"),
                  QStringLiteral("FROM ") + kBankLst + QStringLiteral(" Lst"),
                  SqlLeftJoinAllRef(QStringLiteral("Cor"), QStringLiteral("Lst.KorrType"), QStringLiteral("Lst.KorrCode"))};
  if (!join.isEmpty()) sql << join;
  sql << order;
  qSelect->SQL().Assign(sql);
}

void TGridDBankFull::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("Расч.счет;Account;15") << QStringLiteral("Дата;Lst.DateReg;10") << QStringLiteral("№ док-та;Lst.NumDoc;10")
       << QStringLiteral("Кор.счет;Lst.korracc;30") << QStringLiteral("Кор.шифр;CorShifr;10") << QStringLiteral("Корреспондент;CorName;30")
       << QStringLiteral("Дебет;Lst.SumDeb;10") << QStringLiteral("Кредит;Lst.SumCre;10");
  // Unlike the select, the column list does depend on the field: where the database has no CLR, a
  // column of NULLs would only take up room.
  if (ColumnExists(CurrentDatabaseName(), QStringLiteral("BANKDORDER"), QStringLiteral("CLR"))) List << QStringLiteral("Для CLR;Lst.CLR;15");
  List << QStringLiteral("Основание;Lst.comm;40") << QStringLiteral("Необходимо удаление;Lst.FlgErr;15") << QStringLiteral("Добавил ЦОУ;Lst.RegCode;12")
       << QStringLiteral("Код;Lst.Code;10;v");
}

void TGridDBankFull::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  // One condition covers both a missing data set and a missing field.
  if (TField* f = DataSet ? DataSet->FindField(QStringLiteral("RegCode")) : nullptr)
    ShowCouNumberText(f);
}

void TGridDBankFull::AfterOpen() {
  TGridTools::AfterOpen();
  LeftAlignRegCode(GetGridIntf());
}

// ==== TReportBnkLst ====

TReportBnkLst::TReportBnkLst(QWidget* Parent) : TFormCustGrpReport(Parent) {
  setObjectName(QStringLiteral("ReportBnkLst"));
  setWindowTitle(QStringLiteral("Отчет по выпискам"));
  Groups.BaseTable = QStringLiteral("#TmpBnk");
  Groups.SetReportId(QStringLiteral("BnkLst"));
  // These names must match columns of the base table created in PrepareBaseQuery, as must those in
  // the group and sum lines.
  NotTextFields = QStringLiteral("BudName,NumDoc,DateReg,KorName,KorShifr,KorrAcc,Comm,Deb,Cre,PrvComm");
}

void TReportBnkLst::SetupFilter() {
  TFormCustGrpReport::SetupFilter();
  Flt->SetFilterName(QStringLiteral("Фильтр по выпискам"));
  TFltDate* date = DateFilter(Flt, nullptr, "FltDateReg", QStringLiteral("Дата выписки"), QStringLiteral("Bnk.DateReg"));
  CurrentMonth(date);
  // The alias hBnk is written in several letter cases in this class. PostgreSQL folds unquoted
  // names to lower case, so they all mean the same table.
  TFltSelect* account = AddBrsFilter(Flt, nullptr, Next(Flt), QStringLiteral("FltAccount"), QStringLiteral("hBnk.") + BnkSection()->AccountFieldName());
  RequireAccountFilter(Flt, account);
  AddFltSelectMultiRef(Flt, nullptr, Next(Flt), QStringLiteral("FltKorr"), QStringLiteral("Корреспондент"), QStringLiteral("Bnk.KorrType"),
                       QStringLiteral("Bnk.KorrCode"), {1, 2}, 1, true);
  AccountSide(Flt, nullptr, true, QStringLiteral("Prv"));
  AccountSide(Flt, nullptr, false, QStringLiteral("Prv"));
}

void TReportBnkLst::GetGroupLines(QStringList& List) {
  List = {QStringLiteral("Бюджет;BudName"),       QStringLiteral("№;NumDoc"),          QStringLiteral("Дата;DateReg"),
          QStringLiteral("Корреспондент;KorName"), QStringLiteral("Шифр корр.;KorShifr"), QStringLiteral("Р/Счёт;KorrAcc"),
          QStringLiteral("Основание;Comm"),        QStringLiteral("Дебет;Deb"),         QStringLiteral("Кредит;Cre"),
          QStringLiteral("Содержание;PrvComm")};
}

void TReportBnkLst::GetSumLines(QStringList& List) {
  List = {QStringLiteral("Сумма дебета;SumDeb;SumDeb"), QStringLiteral("Сумма кредита;SumCre;SumCre")};
}

// Produces one row for each entry of a document. Left joins keep a document without entries as a
// single row with empty entry columns, though a filter on debit or credit will normally drop it,
// since its Prv columns are NULL.
void TReportBnkLst::PrepareBaseQuery(QStringList& SQL) {
  const QString where = Flt->GetSqlWhere().trimmed();
  TCustomRef* bud = BudgetRef();
  // Without a budget reference BudName is filled with NULL and its join is left out, so the group
  // by budget still has a column to work on.
  const QString budName = bud ? QStringLiteral("Bud.") + bud->FieldName(RefRoleName) : QStringLiteral("NULL");
  SQL = {QStringLiteral("DROP TABLE IF EXISTS pg_temp.tmp_TmpBnk;"),
         QStringLiteral("CREATE TEMP TABLE tmp_TmpBnk(BudName VARCHAR(100), Shuser VARCHAR(30), DateReg TIMESTAMP(0), NumDoc VARCHAR(10),"
                        " KorrAcc VARCHAR(20), KorName VARCHAR(255), KorShifr VARCHAR(30), Comm VARCHAR(250), PrvComm VARCHAR(255),"
                        " IsDeb SMALLINT, Deb VARCHAR(50), Cre VARCHAR(50), SumDeb NUMERIC(19,4), SumCre NUMERIC(19,4), SumPrv NUMERIC(19,4));"),
         QStringLiteral("INSERT INTO tmp_TmpBnk(Shuser,DateReg,NumDoc,KorrAcc,IsDeb,Comm,KorShifr,KorName,BudName,Deb,Cre,PrvComm,SumPrv)"),
         QStringLiteral("SELECT Bnk.Shuser,Bnk.DateReg,Bnk.NumDoc,Bnk.KorrAcc,Bnk.IsDeb,Bnk.Comm,Kor.Shifr,Kor.Name,") + budName +
             QStringLiteral(",Prv.Deb,Prv.Cre,Prv.Comm,Prv.SumPrv"),
         QStringLiteral("FROM BANKDORDER Bnk"), QStringLiteral("LEFT OUTER JOIN BANKHORDER HBnk ON Hbnk.Code=Bnk.hCode"),
         QStringLiteral("LEFT OUTER JOIN BUHPROV Prv ON Prv.Doc_Id=Bnk.Code AND Prv.Table_Id='border'"),
         QStringLiteral("LEFT OUTER JOIN AllRef Kor ON Kor.Code=Bnk.KorrCode AND Kor.CodeSpr=Bnk.KorrType")};
  if (bud) SQL << bud->GetJoin(QStringLiteral("Bud"), QStringLiteral("Bnk.BudCode"));
  if (!where.isEmpty()) SQL << QStringLiteral("WHERE ") + where;
  // The insert may end with the AllRef join, the budget join or the WHERE line, so the semicolon
  // is attached to whichever came last. It has to be added before the updates follow.
  SQL.last() += QLatin1Char(';');
  // Splits the entry amount by the document's direction: 500 under IsDeb=2 gives SumCre 500 and
  // leaves SumDeb NULL. A document with another IsDeb value, or without entries, adds to neither
  // total.
  SQL << QStringLiteral("UPDATE tmp_TmpBnk SET SumDeb=SumPrv WHERE IsDeb=1;") << QStringLiteral("UPDATE tmp_TmpBnk SET SumCre=SumPrv WHERE IsDeb=2;");
}
