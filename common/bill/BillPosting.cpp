/*
 * Keeps accounting entries in step with invoices. One path rewrites number and dates in existing
 * entries, another replaces the entries of a single line by the rule found for its code or the
 * nearest group above it, and a third leaves the whole invoice to a database routine. The first
 * two write in a transaction, so a failure leaves the earlier entries in place.
 */
#include "BillPosting.h"

#include "AmbDatabase.h"
#include "Prompter.h"
#include "AmbQuery.h"
#include "BilCustomSection.h"
#include "BuhPosting.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomRef.h"
#include "DataSet.h"
#include "PostingRules.h"
#include "SessionSettings.h"
#include "SqlUtils.h"

#include <QtCore/QDate>
#include <memory>

namespace {

// Errors are swallowed here because this also runs while another exception is being handled, and
// that first error is the one the caller must see.
void Rollback(TAmbQuery* Query) {
  try {
    Query->Close();
    RunQueryLines(Query, false, {QStringLiteral("ROLLBACK")});
  } catch (...) {
  }
}

void Tell(bool Show, const QString& Text) {
  if (Show) ShowMessage(Text);
}

}  // namespace

// A date already in the period is kept; any other, a zero one included, becomes the period's last
// day. For month 2 of 2024, 15 March 2024 becomes 29 February 2024. A month outside 1 to 12, or a
// year up to 1900, sets no period and returns the date unchanged.
TDateTime FitDateToPeriod(int Month, int Year, TDateTime Date) {
  if (!Date.IsZero()) {
    int y = 0, m = 0, d = 0;
    Date.DecodeDate(y, m, d);
    if (m == Month && y == Year) return Date;
  }
  if (Month <= 0 || Month >= 13 || Year <= 1900) return Date;
  const QDate last = QDate(Year, Month, 1).addMonths(1).addDays(-1);
  if (!last.isValid()) return Date;
  return TDateTime::FromDate(last);
}

// The statements for fees, taxes, blocks and the invoice itself are collected first and run in one
// transaction, so its entries never show a mix of old and new numbers.
void UpdateBillEntriesHeader(int BillKey, const QString& NumReg, TDateTime DateReg, TDateTime FitDate) {
  QStringList l;
  UpdateDetailEntriesSql(l, QStringLiteral("listfee"), BillKey, QStringLiteral("listfee"), QStringLiteral("keylsf"), QStringLiteral("keybill"),
                         NumReg, DateReg, FitDate);
  UpdateDetailEntriesSql(l, QStringLiteral("listtax"), BillKey, QStringLiteral("listtax"), QStringLiteral("keylst"), QStringLiteral("keybill"),
                         NumReg, DateReg, FitDate);
  UpdateDetailEntriesSql(l, QStringLiteral("listblc"), BillKey, QStringLiteral("listblc"), QStringLiteral("keyBlc"), QStringLiteral("keybill"),
                         NumReg, DateReg, FitDate);
  UpdateDocEntriesSql(l, QStringLiteral("bill"), BillKey, NumReg, DateReg, FitDate);
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  RunInTransaction(q.get(), [&] { RunQueryLines(q.get(), false, l); });
}

// Finds the code of the group a record lies in, or 0. The path "10\20\" is cut into parent "10\"
// and last part "20", and the group sought has that path and that shifr. This moves Ref to the
// record of Code and replaces the statement in Ref's own query.
int RefParentGroupCode(TCustomRef* Ref, int Code) {
  if (!Ref || !Ref->ReadByCode(Variant(Code))) return 0;
  QString path = Ref->FieldByRole(RefRolePath) ? Ref->FieldByRole(RefRolePath)->GetAsString() : QString();
  if (path.endsWith(QLatin1Char('\\'))) path.chop(1);
  const int cut = path.lastIndexOf(QLatin1Char('\\'));
  const QString parent = cut < 0 ? QString() : path.left(cut + 1);
  const QString last = cut < 0 ? path : path.mid(cut + 1);
  TAmbQuery* q = Ref->GetQuery();
  try {
    q->Close();
    RunQueryLines(q, true,
                  {QStringLiteral("select max(") + Ref->FieldName(RefRoleCode) + QStringLiteral(") as codegrp from ") + Ref->GetTableName(),
                   QStringLiteral("where ") + Ref->FieldName(RefRolePath) + QLatin1Char('=') + SqlStrLiteral(parent),
                   QStringLiteral("and ") + Ref->FieldName(RefRoleShifr) + QLatin1Char('=') + SqlStrLiteral(last),
                   QStringLiteral("and ") + Ref->FieldName(RefRoleFlgGrp) + QStringLiteral("='*'")});
  } catch (...) {
    // A failed lookup counts as no group, which ends the caller's climb instead of stopping the
    // posting.
    q->Close();
    return 0;
  }
  const int result = q->Eof() ? 0 : q->Fields(0)->AsInteger();
  q->Close();
  return result;
}

bool PostLineByRule(tORrec& Rule, const QString& NumReg, const QString& HeadTable, int BudCode, bool ShowMessages, TCustomRef* Ref,
                    int Code, const QString& RuleTable, int BlockType, const QString& BlockTable, int FlgDir, int LineKey,
                    const QString& LineTable, int BillKey, Currency Sum, TDateTime EntryDate, TDateTime DocDate) {
  Rule.ClearValues();
  Rule.set_dref_id(BlockType);
  Rule.set_account(QString());
  Rule.set_flgdir(FlgDir);
  Rule.set_table_id(RuleTable);
  Rule.set_dtable_id(BlockTable);
  bool found = false;
  // The line's own code is tried first, then each enclosing group, so the closest rule wins. The
  // climb ends at a found rule or at code 0.
  for (int code = Code; code != 0 && !found;) {
    Rule.set_ref_id(code);
    Rule.set_code(0);
    found = Rule.Read();
    if (!found) code = RefParentGroupCode(Ref, code);
  }

  // The old entries go and the new ones come in one transaction: a failed or cancelled posting
  // leaves the line's entries as they were. Inside a caller's transaction a savepoint does the
  // same for the line, and an error is left to the caller's rollback.
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  // Must be asked before the first statement, since BEGIN would change the answer. It decides
  // below whether this routine commits and rolls back or leaves that to the caller.
  const bool own_tx = !QueryInTransaction(q.get());
  QStringList del{own_tx ? QStringLiteral("BEGIN;") : QStringLiteral("SAVEPOINT bill_line;")};
  AddDelDocEntriesSql(del, LineTable, LineKey);
  int first = 0;
  try {
    RunQueryLines(q.get(), false, del);
    if (found && Rule.code() != 0)
      first = PostEntriesByTemplate(NumReg, HeadTable, BillKey, DocDate, EntryDate, LineTable, LineKey, Sum, QString(), QString(), 0,
                                    Rule.code(), BudCode, QString(), QString(), QString(), QString(), OwnCouNo(), true);
    // A template that posts nothing counts as failed or cancelled: the delete is undone and the
    // line keeps its old entries. Without a rule or a template this is passed by, and the delete
    // is committed.
    if (found && Rule.code() != 0 && first == 0) {
      if (own_tx) Rollback(q.get());
      else RunQueryLines(q.get(), false, {QStringLiteral("ROLLBACK TO SAVEPOINT bill_line")});
      return false;
    }
    q->Close();
    RunQueryLines(q.get(), false, {own_tx ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE SAVEPOINT bill_line")});
  } catch (...) {
    if (own_tx) Rollback(q.get());
    throw;
  }
  // The messages come after the commit, so a window waiting for the user holds no transaction
  // open.
  if (!found) Tell(ShowMessages, QStringLiteral("Нет настройки на шаблон проводок!"));
  else if (Rule.code() == 0) Tell(ShowMessages, QStringLiteral("Нет шаблона проводок из настройки!"));
  return first != 0;
}

// True means that the database routine ran, not that it made entries. With no section, or with
// AutoProvBill off, nothing is sent and the answer is false; a failing statement raises.
bool GenerateBillEntries(int BillKey) {
  TBilCustomSection* section = BilSection();
  if (!section || !section->AutoProvBill) return false;
  auto q = std::make_unique<TAmbQuery>();
  q->SetDatabaseName(CurrentDatabaseName());
  q->SetParamCheck(true);
  q->SQL().Assign(QStringList{QStringLiteral(
      "SELECT BillGenProv(:Bill, 'billListBlc', 'BillTax', 'BillFee', :Plan, :Place, :Login, :ByDocType)")});
  q->SetParamValue(QStringLiteral("Bill"), Variant(BillKey));
  q->SetParamValue(QStringLiteral("Plan"), Variant(CurrentPlanId()));
  q->SetParamValue(QStringLiteral("Place"), Variant(CurrentPlace()));
  q->SetParamValue(QStringLiteral("Login"), Variant(CurrentLoginName()));
  q->SetParamValue(QStringLiteral("ByDocType"), Variant(section->ProvByDocType ? 1 : 0));
  q->ExecSQL();
  return true;
}
