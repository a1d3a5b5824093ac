// The postings of a cash order: its entries from the templates linked to its purpose or to the
// operations of its CBC rows, the checks when its window closes, its sum taken from the
// entries, and the advance documents its issue statements turn into once it is posted.
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "BuhPosting.h"
#include "BuhSection.h"
#include "CashRefs.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FormKasOrd.h"
#include "KasOrdLogic.h"
#include "KasRecords.h"
#include "KasSection.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "RspRecords.h"
#include "RspSection.h"
#include "SqlUtils.h"
#include "TemplateLinks.h"

#include <QtCore/QMetaObject>
#include <QtWidgets/QPushButton>
#include <map>
#include <memory>
#include <vector>

namespace {

// Stands in for the operation reference's own table name when CBCOperRef() gives none, so the
// template links of the CBC rows can still be looked up.
const QString kCbcOperTable = QStringLiteral("KassCBCOper");

// The advance documents made from the lines of the order's statements.
QString StatementDocsSql(int OrderKey) {
  // The way from order to documents is RspVedHdr.KOCode, then the header's lines, then
  // RSPDOC.VedLstCode. The text has no closing semicolon or ordering because it is set inside IN
  // (...) by the entries page and by the deletion.
  return QStringLiteral("SELECT d.Code FROM RSPDOC d JOIN RspVedLst l ON l.Id=d.VedLstCode JOIN RspVedHdr h ON h.Id=l.HdrCode WHERE h.KOCode=") +
         SqlIntLiteral(OrderKey);
}

// The RSP section of the current arm answers if it is there; otherwise the table itself is asked
// for the column. The answer decides whether SrcFin may be written to a new advance document.
bool RspDocHasSrcFin() {
  TVirtualArm* arm = CurrentVirtualArm();
  if (auto* s = arm ? dynamic_cast<TRspSection*>(arm->FindSection(QStringLiteral("RSP"))) : nullptr) return s->DocHasSrcFin();
  return ColumnExists(CurrentDatabaseName(), QStringLiteral("rspdoc"), QStringLiteral("SrcFin"));
}

// A missing record, a missing field and a null all give an empty date, so callers need just one
// IsZero test.
TDateTime DateOf(TFldsRec* Rec, const char* Name) {
  const TFldRec* f = Rec ? Rec->FindField(QLatin1String(Name)) : nullptr;
  return f && !f->IsNull() ? f->GetAsDateTime() : TDateTime();
}

// As with dates, no record, no field and null all read as zero, which PostByTemplate takes as
// nothing to post.
Currency SumOf(TFldsRec* Rec, const char* Name) {
  const TFldRec* f = Rec ? Rec->FindField(QLatin1String(Name)) : nullptr;
  return f && !f->IsNull() ? f->GetAsCurrency() : Currency();
}

const QString kWrongDebit = QStringLiteral("Неправильный дебет.");
const QString kWrongCredit = QStringLiteral("Неправильный кредит.");

// The text for code 1 is a question and goes to AskYesNo; those for 2 and 3 are statements shown
// in brackets after the wrong side. Any other code has no text.
QString EntryFaultText(int Code) {
  switch (Code) {
    case 1: return QStringLiteral("Ист.финансирования документа и счета не совпадают! Отредактируем?");
    case 2: return QStringLiteral("У счета есть субсчета");
    case 3: return QStringLiteral("Нет счета в плане счетов");
    default: return {};
  }
}

// The window's operations behind the hooks the window calls.
const bool kHooksFilled = [] {
  // The lambdas keep no window of their own: each works on the form it is handed, so one set of
  // hooks serves several open orders.
  KasOrdHooks::GeneratePostings = [](TFormKasOrd& Form) { return Form.GeneratePostings(); };
  KasOrdHooks::CheckEntriesOnClose = [](TFormKasOrd& Form, bool& CanClose) { Form.CheckEntriesOnClose(CanClose); };
  KasOrdHooks::AfterPostingsChanged = [](TFormKasOrd& Form) { Form.AfterPostingsChanged(); };
  KasOrdHooks::StatementAdvanceDocs = [](TFormKasOrd& Form) {
    // Deleted and made again together: a failure keeps the documents there were.
    bool changed = false;
    RunOrderTransaction(CurrentDatabaseName(), [&] {
      // The deletion comes first because new documents hang on the same statement lines and would
      // otherwise be deleted with the old ones. An order that is not posted stops here and is left
      // without advance documents.
      changed = Form.DeleteStatementAdvanceDocs();
      // The call stands before "|| changed" so that it runs even when the deletion has already set
      // the flag; the other way round, deleted documents would not be made again.
      if (Form.Posted()) changed = Form.RecreateStatementAdvanceDocs() || changed;
    });
    return changed;
  };
  return true;
}();

}  // namespace

// ==== entries page ====

void TGridParProvKO::FillTempTable() {
  // The base class puts in the order's own entries first; the statement entries are then added to
  // the same temporary table.
  TGridParProv::FillTempTable();
  TFormKasOrd* doc = Doc();
  if (!doc || !doc->IsAdvance() || DocId() == 0) return;
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  // Entries alike in plan, registration date, accounts, codes, comment and ZhoCode become one row.
  // For example, keys 41 and 57 with sums 100.00 and 250.00 show as key -41 with 350.00. A
  // difference in any grouped column keeps them apart.
  RunQueryLines(q.get(), false,
                {QStringLiteral("INSERT INTO tmp_ProvByDoc (KeyProv,Plan_Id,NumDoc,DateDoc,DateReg,Deb,Cre,DebCBC,DebCOSGU,CreCBC,CreCOSGU,SumPrv,Comm,ZhoCode)"),
                 // A negative key: these rows stand for several entries of other documents.
                 QStringLiteral("SELECT -MIN(Prv.KeyProv),Prv.Plan_Id,MIN(Prv.NumDoc),MIN(Prv.DateDoc),Prv.DateReg,Prv.Deb,Prv.Cre,"),
                 QStringLiteral("Prv.DebCBC,Prv.DebCOSGU,Prv.CreCBC,Prv.CreCOSGU,SUM(Prv.SumPrv),Prv.Comm,Prv.ZhoCode"),
                 QStringLiteral("FROM BUHPROV Prv"),
                 QStringLiteral("WHERE Prv.Table_Id=") + SqlStrLiteral(kRspOwnTable) + QStringLiteral(" AND Prv.Doc_Id IN (") +
                     StatementDocsSql(DocId()) + QLatin1Char(')'),
                 QStringLiteral("GROUP BY Prv.Plan_Id,Prv.DateReg,Prv.Deb,Prv.Cre,Prv.DebCBC,Prv.DebCOSGU,Prv.CreCBC,Prv.CreCOSGU,Prv.Comm,Prv.ZhoCode")});
}

// ==== the window ====

bool TFormKasOrd::IsAdvance() const {
  // With no cash section to ask, the window counts as the advance variant, so the statement steps
  // stay on.
  TKasSection* s = Section();
  return !s || s->Variant() == TKasVariant::Advance;
}

// All refusals come before the transaction, so a false result leaves existing entries alone even
// with ClearFirst set. True means the posting was not refused; LastEntryKey can still be 0 if the
// templates gave no entry.
bool TFormKasOrd::PostByTemplate(const QString& TableId, int RefId, bool ClearFirst, Currency TaxSum, Currency Sum) {
  if (!Record || !IsEditMode(Mode) || !Posted()) return false;
  const TDateTime reg = DateOf(Record, "datereg");
  const int bud = IntValue("BudCode");
  if (reg.IsZero() || bud == 0) return false;
  // The date is checked against closed periods for the order's own budget. Without a BuhSection
  // there is nothing to ask and the posting goes on.
  if (TBuhSection* buh = BuhSection(); buh && !buh->CheckDateOpen(bud, QString(), reg)) return false;
  if (Sum.IsZero() && TaxSum.IsZero()) return false;

  const bool incoming = Incoming();
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  // Link kind 0 holds the templates for the main sum and kind 1 those for the tax. Kind 1 is read
  // just for incoming orders, since an outgoing order posts no separate tax entry.
  int in = 0, out = 0, taxIn = 0, taxOut = 0;
  ReadRefTemplateLinks(q.get(), TableId, RefId, in, out, 0);
  if (incoming) ReadRefTemplateLinks(q.get(), TableId, RefId, taxIn, taxOut, 1);
  const int code = IntValue("code");
  const QString number = FieldTextOf(*Record, QStringLiteral("NumDoc")).trimmed();
  const TDateTime docDate = DateOf(Record, "DateDoc");
  // The order's own RegCode wins; zero falls back to OwnCouNo().
  const int centre = IntValue("RegCode") != 0 ? IntValue("RegCode") : OwnCouNo();
  const auto post = [&](int Template, Currency Amount) {
    return PostEntriesByTemplate(number, kKasOrdTable, code, docDate, reg, kKasOrdTable, code, Amount, QString(), QString(), 0, Template, bud,
                                 QString(), QString(), QString(), QString(), centre, false);
  };
  int first = 0;
  RunOrderTransaction(BuhDatabaseName(), [&] {
    // The old entries are deleted in the same transaction that makes the new ones, and before
    // them, as the deletion goes by document and would take the new ones too.
    if (ClearFirst) {
      QStringList lines;
      AddDelDocEntriesSql(lines, kKasOrdTable, code);
      RunQueryLines(q.get(), false, lines);
    }
    // An incoming order with Sum 1200.00 and TaxSum 200.00 is posted twice: 1200.00 by the main
    // template and 200.00 by the tax template. The key kept is that of the main entry, or of the
    // tax entry if the main one gave 0.
    if (!Sum.IsZero()) first = post(incoming ? in : out, Sum);
    if (incoming && !TaxSum.IsZero()) {
      const int tax = post(taxIn, TaxSum);
      if (first == 0) first = tax;
    }
  });
  LastEntryKey = first;
  return true;
}

// Posting by purpose takes precedence: with GenPrvByType on, the CBC rows are not looked at, even
// if GenPrvByCBC is on too. With neither way available, or no purpose chosen for the first,
// nothing is touched and the result is false.
bool TFormKasOrd::GeneratePostings() {
  if (!Record) return false;
  TKasSection* s = Section();
  const bool byType = Setting("GenPrvByType") != 0;
  const bool byCbc = !byType && s && s->HasKassCBCOper() && Setting("GenPrvByCBC") != 0;
  if (byType && IntValue("CodeType") == 0) return false;
  if (!byType && !byCbc) return false;
  TGridParProvKO* entries = EntriesPage();
  // The page is given the key before it reopens. It is reopened even when nothing changed, but the
  // sum and the source of finance are worked out again just after a change.
  const auto refresh = [&](bool Changed) {
    if (entries && Changed) entries->LocateKey(Variant(LastEntryKey));
    if (entries && (entries->IsDataSetActive() || entries->isVisible())) entries->Reopen();
    if (Changed) AfterPostingsChanged();
  };

  if (byType) {
    TKasTypeRef* ref = KasTypeRef();
    const QString table = ref ? ref->GetTableName() : QStringLiteral("KasNazn");
    bool ok = false;
    RunOrderTransaction(BuhDatabaseName(), [&] {
      ok = PostByTemplate(table, IntValue("CodeType"), true, SumOf(Record, "sumtax"), SumOf(Record, "sumdoc"));
    });
    if (ok) refresh(true);
    return ok;
  }

  struct TRow {
    int Oper;
    QString Cbc, Cosgu;
    Currency Sum, Tax;
  };
  std::vector<TRow> rows;
  {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    // For an order of budget 7 and a pair kept for budgets 0 and 7, the descending order puts 7
    // first and DISTINCT ON keeps that row. If the pair is kept for no budget (0 or null) alone,
    // that one is used. Pairs of other budgets are left out, and a CBC row without a match gives
    // no entries.
    RunQueryLines(&q, true,
                  // A pair kept for several budgets joins once: the order's budget before none.
                  {QStringLiteral("SELECT DISTINCT ON (Kas.CBC,Kas.COSGU,Kas.Id) Def.ID,Kas.CBC,Kas.COSGU,Kas.SumAll,Kas.SumTax"),
                   QStringLiteral("FROM KassCBC Kas JOIN KassCBCOper Def ON Def.CBC=Kas.CBC AND Def.COSGU=Kas.COSGU"),
                   QStringLiteral("WHERE Kas.KOCode=") + SqlIntLiteral(IntValue("code")) + QStringLiteral(" AND COALESCE(Def.BudCode,0) IN (0,") +
                       SqlIntLiteral(IntValue("BudCode")) + QLatin1Char(')'),
                   QStringLiteral("ORDER BY Kas.CBC,Kas.COSGU,Kas.Id,COALESCE(Def.BudCode,0) DESC")});
    // The rows are copied to memory and the query closed before posting starts; null sums become
    // zero.
    for (q.First(); !q.Eof(); q.Next())
      rows.push_back({q.Fields(0)->AsInteger(), q.Fields(1)->AsString().trimmed(), q.Fields(2)->AsString().trimmed(),
                      q.Fields(3)->IsNull() ? Currency() : q.Fields(3)->AsCurrency(), q.Fields(4)->IsNull() ? Currency() : q.Fields(4)->AsCurrency()});
    q.Close();
  }
  if (rows.empty()) {
    refresh(false);
    return false;
  }
  TCBCOperRef* cbcRef = CBCOperRef();
  const QString cbcTable = cbcRef ? cbcRef->GetTableName() : kCbcOperTable;
  bool any = false;
  RunOrderTransaction(BuhDatabaseName(), [&] {
    bool firstRow = true;
    for (const TRow& row : rows) {
      bool ok = false;
      try {
        // ClearFirst is true just for the first row. With three rows, the first deletes the old
        // entries and posts, and the next two add to it; clearing each time would leave the last
        // row's entries alone. LastEntryKey ends up as the key from the last row posted.
        ok = PostByTemplate(cbcTable, row.Oper, firstRow, row.Tax, row.Sum);
      } catch (const EAbort&) {
        throw;
      } catch (const EAmbError& e) {
        throw EAmbError(QStringLiteral("КБК ") + row.Cbc + QStringLiteral(", КОСГУ ") + row.Cosgu + QStringLiteral(": ") + e.Message());
      }
      // A refused row ends the run; what the rows before it made stays.
      if (!ok) break;
      any = true;
      firstRow = false;
    }
  });
  refresh(any);
  return any;
}

// CanClose is only ever lowered here, so a refusal made earlier by the caller stands.
void TFormKasOrd::CheckEntriesOnClose(bool& CanClose) {
  if (!Record || !IsEditMode(Mode)) return;
  TGridParProvKO* entries = EntriesPage();
  // The checks are made just when the page is loaded and its change command can be used, since
  // their remedy is to open an entry for editing.
  if (!entries || !entries->IsDataSetActive() || !entries->IsCommandAvailable(entries->FindActionControl(actChange))) return;
  bool onDebit = false;
  const int code = entries->CheckEntries(onDebit);
  const QString side = onDebit ? kWrongDebit : kWrongCredit;
  const auto change = [&] {
    CanClose = false;
    entries->ExecuteAction(actChange);
  };
  // Code 1 may be declined, and the check then goes on to the sums. Codes 2 and 3 leave no choice:
  // the window stays open and the entry is opened for editing.
  if (code == 1) {
    if (AskYesNo(EntryFaultText(code), side, true)) {
      change();
      return;
    }
  } else if (code == 2 || code == 3) {
    ShowMessage(side + QStringLiteral(" (") + EntryFaultText(code) + QLatin1Char(')'));
    change();
    return;
  }
  if (!CanClose || !entries->HasEntries()) return;
  // With an order of 500.00 and entries of 450.00 the user is asked; "yes" keeps the window open
  // and "no" lets it close with the difference. An order without entries is not asked about.
  if (entries->EntriesSum() != SumOf(Record, "SumDoc") && AskYesNo(QStringLiteral("Суммы документа и проводок не совпадает! Исправим?"), QString(), true))
    CanClose = false;
}

void TFormKasOrd::AfterPostingsChanged() {
  if (!Record) return;
  TGridParProvKO* entries = EntriesPage();
  // With KOSumByProv on, the order's sum follows its parts: the entries if there are any, else the
  // CBC rows, else zero. This is left out while UpdatingDates is set.
  if (Setting("KOSumByProv") != 0 && !UpdatingDates) {
    TFldRec* sum = Record->FieldByName(QStringLiteral("SumDoc"));
    bool hasRows = false;
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    const Currency cbc = OrderCbcSum(&q, IntValue("code"), hasRows);
    const bool fromEntries = entries ? entries->HasEntries() : HasEntries();
    if (fromEntries) sum->SetAsCurrency(entries ? entries->EntriesSum() : sum->GetAsCurrency());
    else sum->SetAsCurrency(hasRows ? cbc : Currency());
    // SumOnEnter takes the new sum as well, so it does not go on holding the one from before the
    // entries changed.
    SumOnEnter = sum->GetAsCurrency();
    ESumDoc->ShowFieldValue();
    // The sum can be typed just when neither entries nor CBC rows supply it; a closed period
    // leaves the control as it was.
    if (IsEditMode(Mode) && !ClosedPeriodLock) SetControlEnabled(ESumDoc, !fromEntries && !hasRows);
    RecalcTaxes();
  }
  // A source of finance already chosen is kept; an empty one is taken from the account on the cash
  // side.
  if (IntValue("SrcFin") == 0) {
    int srcFin = 0;
    if (FindCashEntry(srcFin) != 0) {
      SetFieldOf(Record, "SrcFin", Variant(srcFin));
      ShowValues();
    }
  }
  // The flag is cleared before the click is queued, so one template choice leads to one save. The
  // button is tested again when the call runs, as its state may have changed by then.
  if (entries && entries->QuickTemplate) {
    entries->QuickTemplate = false;
    // The save runs once the entries page's own action is over, as the key F2 would.
    if (BtnOk->isVisible() && BtnOk->isEnabled())
      QMetaObject::invokeMethod(
          this, [this] { if (BtnOk->isVisible() && BtnOk->isEnabled()) BtnOk->click(); }, Qt::QueuedConnection);
  }
}

// The cash account is the debit of an incoming order and the credit of an outgoing one. The entry
// with the lowest key is taken. A key can come back with SrcFin 0 when the account has none, so
// callers test the key to learn whether an entry was found.
int TFormKasOrd::FindCashEntry(int& SrcFin) {
  SrcFin = 0;
  const int code = IntValue("code");
  if (code == 0) return 0;
  TGridParProvKO* entries = EntriesPage();
  const QString cond = entries ? entries->DocCondition() : DocEntriesCond(kKasOrdTable, code, kKasOrdTable, code);
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  RunQueryLines(q.get(), true,
                {QStringLiteral("SELECT Prv.KeyProv,Acc.SrcFin"), QStringLiteral("FROM BUHPROV Prv,buhplan Acc"),
                 QStringLiteral("WHERE ") + cond, QStringLiteral("AND Prv.Plan_Id=Acc.Plan_Id"),
                 Incoming() ? QStringLiteral("AND Prv.Deb=Acc.Path") : QStringLiteral("AND Prv.Cre=Acc.Path"),
                 QStringLiteral("ORDER BY Prv.KeyProv LIMIT 1")});
  int key = 0;
  if (!q->IsEmpty()) {
    key = q->Fields(0)->AsInteger();
    SrcFin = q->Fields(1)->IsNull() ? 0 : q->Fields(1)->AsInteger();
  }
  q->Close();
  return key;
}

bool TFormKasOrd::DeleteStatementAdvanceDocs() {
  const int code = IntValue("code");
  if (code == 0 || !IsAdvance()) return false;
  bool deleted = false;
  RunOrderTransaction(CurrentDatabaseName(), [&] {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    // The documents go with their entries, never leaving entries of a document that is gone.
    RunQueryLines(&q, true,
                  {QStringLiteral("WITH gone AS (DELETE FROM RSPDOC WHERE Code IN (") + StatementDocsSql(code) + QStringLiteral(") RETURNING Code),"),
                   QStringLiteral("entries AS (DELETE FROM BUHPROV WHERE Table_Id=") + SqlStrLiteral(kRspOwnTable) +
                       QStringLiteral(" AND Doc_Id IN (SELECT Code FROM gone) RETURNING 1)"),
                   QStringLiteral("SELECT (SELECT COUNT(*) FROM gone),(SELECT COUNT(*) FROM entries)")});
    // The first column counts the deleted documents and alone decides the result; the count of
    // entries is not used.
    deleted = q.Fields(0)->AsInteger() > 0;
    q.Close();
  });
  // The window is marked as modified after the transaction has ended, so an error thrown inside it
  // does not set the mark.
  if (deleted) SetModified(true);
  return deleted;
}

bool TFormKasOrd::RecreateStatementAdvanceDocs() {
  const int code = IntValue("code");
  if (code == 0 || !IsAdvance()) return false;
  std::vector<int> statements;
  {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    RunQueryLines(&q, true, {QStringLiteral("SELECT Id FROM RspVedHdr WHERE KOCode=") + SqlIntLiteral(code) + QStringLiteral(" ORDER BY Id")});
    for (q.First(); !q.Eof(); q.Next()) statements.push_back(q.Fields(0)->AsInteger());
    q.Close();
  }
  bool any = false;
  RunOrderTransaction(CurrentDatabaseName(), [&] {
    // The call comes before "|| any" so that later statements are still handled after the first
    // success.
    for (int id : statements) any = CreateStatementAdvanceDocs(id) || any;
  });
  if (any) SetModified(true);
  return any;
}

// Makes one advance document per statement line, then that document's entries. False means there
// was nothing to make: the statement is gone or has no lines.
bool TFormKasOrd::CreateStatementAdvanceDocs(int HdrId) {
  if (!Record || !IsAdvance()) return false;
  const QString db = CurrentDatabaseName();
  int flgDir = 0;
  QString comm;
  {
    TAmbQuery q;
    q.SetDatabaseName(db);
    RunQueryLines(&q, true, {QStringLiteral("SELECT COALESCE(FlgDir,0),Comm FROM RspVedHdr WHERE Id=") + SqlIntLiteral(HdrId)});
    if (q.IsEmpty()) {
      q.Close();
      return false;
    }
    flgDir = q.Fields(0)->AsInteger();
    comm = q.Fields(1)->AsString().trimmed();
    q.Close();
  }
  // Only 2 in the statement's FlgDir means outgoing; it selects the OuOperCode templates and is
  // written to the document as 1. Other values give InOperCode and 0.
  const bool outgoing = flgDir == 2;
  struct TLine {
    int Id, Emp, Mis;
    Currency Sum;
    // The summed amounts per operation template of the line's columns.
    std::map<int, Currency> ByTemplate;
  };
  std::vector<TLine> lines;
  {
    TAmbQuery q;
    q.SetDatabaseName(db);
    // The line's sum takes in all its columns, even those without an operation template, so the
    // document can be larger than its entries together.
    RunQueryLines(&q, true,
                  {QStringLiteral("SELECT l.Id,COALESCE(l.CodeEmp,0),COALESCE(l.MisCode,0),COALESCE((SELECT SUM(c.SumPos) FROM RspVedCol c WHERE c.LstCode=l.Id),0)"),
                   QStringLiteral("FROM RspVedLst l WHERE l.HdrCode=") + SqlIntLiteral(HdrId), QStringLiteral("ORDER BY l.Id")});
    for (q.First(); !q.Eof(); q.Next())
      lines.push_back({q.Fields(0)->AsInteger(), q.Fields(1)->AsInteger(), q.Fields(2)->AsInteger(), q.Fields(3)->AsCurrency(), {}});
    q.Close();
    const QString oper = outgoing ? QStringLiteral("t.OuOperCode") : QStringLiteral("t.InOperCode");
    // Columns of a line that share a template are added up. With 100.00 and 40.00 under template 5
    // and 60.00 under none, the document's sum is 200.00 and one posting of 140.00 is made.
    RunQueryLines(&q, true,
                  {QStringLiteral("SELECT c.LstCode,") + oper + QStringLiteral(",SUM(c.SumPos)"),
                   QStringLiteral("FROM RspVedCol c JOIN RspVedLst l ON l.Id=c.LstCode JOIN RspTmpVedCol t ON t.Id=c.ColCode"),
                   QStringLiteral("WHERE l.HdrCode=") + SqlIntLiteral(HdrId) + QStringLiteral(" AND COALESCE(") + oper + QStringLiteral(",0)<>0"),
                   QStringLiteral("GROUP BY c.LstCode,") + oper, QStringLiteral("ORDER BY c.LstCode,") + oper});
    for (q.First(); !q.Eof(); q.Next())
      for (TLine& l : lines)
        if (l.Id == q.Fields(0)->AsInteger()) l.ByTemplate[q.Fields(1)->AsInteger()] = q.Fields(2)->AsCurrency();
    q.Close();
  }
  if (lines.empty()) return false;

  const int bud = IntValue("BudCode");
  const TDateTime reg = DateOf(Record, "datereg");
  const int number = IntValue("NumDoc");
  const bool withSrcFin = RspDocHasSrcFin();
  const int centre = OwnCouNo();
  RunOrderTransaction(db, [&] {
    TRspDocRec doc(db);
    for (const TLine& line : lines) {
      try {
        // One record object serves all the lines, so it is emptied first; otherwise values of the
        // line before could stay in it.
        doc.ClearValues();
        SetFieldOf(&doc, "FlgDir", Variant(outgoing ? 1 : 0));
        SetFieldOf(&doc, "BudCode", Variant(bud));
        if (withSrcFin) SetFieldOf(&doc, "SrcFin", Variant(IntValue("SrcFin")));
        doc.FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(reg);
        SetFieldOf(&doc, "NumDoc", Variant(number));
        doc.FieldByName(QStringLiteral("SumDoc"))->SetAsCurrency(line.Sum);
        SetFieldOf(&doc, "CodeEmp", Variant(line.Emp));
        SetFieldOf(&doc, "CodeType", Variant(IntValue("CodeType")));
        SetFieldOf(&doc, "KeyPay", Variant(0));
        SetFieldOf(&doc, "Comm", Variant(comm.left(140)));
        SetFieldOf(&doc, "CodeDoc", Variant(0));
        SetFieldOf(&doc, "RspMis", line.Mis != 0 ? Variant(line.Mis) : Variant::Null());
        // This is the link StatementDocsSql follows: without it the document could not be found
        // again for deletion or for the entries page.
        SetFieldOf(&doc, "VedLstCode", Variant(line.Id));
        if (!doc.InsertRaising()) throw EAmbError(QStringLiteral("Документ не записан"));
        // The entries are tied to the document by its key, so it has to be inserted before they
        // are posted.
        const int key = FieldIntOf(doc, QStringLiteral("Code"));
        for (const auto& [templ, amount] : line.ByTemplate) {
          if (amount.IsZero()) continue;
          PostEntriesByTemplate(QString::number(number), kRspOwnTable, key, reg, reg, kRspOwnTable, key, amount, QString(), QString(), 0, templ,
                                bud, QString(), QString(), QString(), QString(), centre, false);
        }
      } catch (const EAbort&) {
        throw;
      } catch (const EAmbError& e) {
        // The line's Id is put before the message, and the error leaves the transaction block, so
        // the lines after it are not tried.
        throw EAmbError(QStringLiteral("Строка ведомости ") + QString::number(line.Id) + QStringLiteral(": ") + e.Message());
      }
    }
  });
  return true;
}
