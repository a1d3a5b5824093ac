/*
 * Applies the rules of a cash order to its record and stores the result, with no window involved.
 * The tax and correspondent functions only change fields in memory, while the query functions
 * close the query they are given before and after use. StoreOrderPosted prepares the state, date
 * and numbering rule, leaves the writing to the record's Insert or Update, and undoes its changes
 * if that fails. RunOrderTransaction groups steps under one commit and can be nested, because an
 * inner call joins the transaction already open.
 */
#include "KasOrdLogic.h"

#include "AmbDatabase.h"
#include "AmbIniFile.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "FldRec.h"
#include "KasNumbering.h"
#include "KasRecords.h"
#include "SqlUtils.h"

#include <libpq-fe.h>

namespace {

TFldRec* Fld(TFldsRec& Rec, const char* Name) { return Rec.FindField(QString::fromLatin1(Name)); }
// An absent field and a null one both read as 0, so callers cannot tell them from a stored zero.
int IntOf(TFldsRec& Rec, const char* Name) {
  const TFldRec* f = Fld(Rec, Name);
  return f && !f->IsNull() ? f->GetAsInteger() : 0;
}
double FloatOf(TFldsRec& Rec, const char* Name) {
  const TFldRec* f = Fld(Rec, Name);
  return f && !f->IsNull() ? f->GetAsFloat() : 0.0;
}

const QString kHistSection = QStringLiteral("FormKasOrd");
const QString kHistKey = QStringLiteral("KorrRepHist");

}  // namespace

Currency ContainedTax(Currency Sum, double Rate) {
  if (Rate == 0.0) return Currency();
  const Currency rate = Currency::FromDouble(Rate, TRoundMode::HalfAway);
  // The product of two raw values can exceed 64 bits, hence the 128-bit arithmetic. For 100.00 at
  // a rate of 20 the quotient is 1666.67 kopecks, rounded to 1667, which gives 16.67.
  const __int128 den = (static_cast<__int128>(rate.Raw()) + 100 * Currency::Scale) * 100;
  // Only a rate of -100 makes the divisor zero.
  if (den == 0) return Currency();
  // Raw units of Sum × Rate / (Rate + 100) are Sum.Raw × Rate.Raw / (Rate.Raw + 100 × Scale);
  // a hundredth of that is kopecks, rounded once.
  const std::int64_t kopecks = amb::DivRound(static_cast<__int128>(Sum.Raw()) * rate.Raw(), den, TRoundMode::HalfAway);
  return Currency::FromRaw(amb::CheckedInt64(static_cast<__int128>(kopecks) * (Currency::Scale / 100), "ContainedTax"));
}

void RecalcOrderTaxes(TFldsRec& Order, bool HasTaxPayRate) {
  TFldRec* sum = Fld(Order, "SumDoc");
  const Currency total = sum ? sum->GetAsCurrency() : Currency();
  const double arg = FloatOf(Order, "Arg");
  if (IntOf(Order, "FlgDir") == 0 && arg != 0.0)
    if (TFldRec* tax = Fld(Order, "SumTax")) tax->SetAsCurrency(ContainedTax(total, arg));
  // Unlike SumTax, this one ignores the direction and is written for a zero rate too, which clears
  // an amount left from an earlier rate.
  if (HasTaxPayRate)
    if (TFldRec* tax = Fld(Order, "TaxPaySum")) tax->SetAsCurrency(ContainedTax(total, FloatOf(Order, "TaxPayRate")));
}

void ChangeCorrespondentKind(TFldsRec& Order, int NewKind) {
  if (TFldRec* f = Fld(Order, "SprKor")) f->SetAsInteger(NewKind);
  if (TFldRec* f = Fld(Order, "KorrName")) f->SetAsString(QString());
  // The flag is written only when it is set, so a field that is already clear or null is not
  // touched.
  if (NewKind != 3 && IntOf(Order, "FlgAcc") != 0)
    if (TFldRec* f = Fld(Order, "FlgAcc")) f->SetAsInteger(0);
}

QStringList PushKorrRepHistory(const QStringList& History, const QString& Text, int MaxItems) {
  // Pushing B onto A, B, C gives B, A, C: the old copy is skipped because B is already in the
  // list. Items beyond the limit are dropped from the end, the oldest first.
  QStringList out;
  if (!Text.isEmpty()) out << Text;
  for (const QString& item : History)
    if (!item.isEmpty() && !out.contains(item)) out << item;
  while (out.size() > MaxItems) out.removeLast();
  return out;
}

QStringList ReadKorrRepHistory() {
  TAmbIniFile* ini = UserSettingsFile();
  if (!ini) return {};
  return ini->ReadString(kHistSection, kHistKey, QString()).split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

void WriteKorrRepHistory(const QStringList& History) {
  if (TAmbIniFile* ini = UserSettingsFile()) ini->WriteString(kHistSection, kHistKey, History.join(QLatin1Char(';')));
}

bool RegDateFollowsDocDate(const QDateTime& OldDocDate, const QDateTime& RegDate) {
  // Two empty dates count as equal, while one empty and one filled do not. Only the days are
  // compared, so a different time of day does not break the link.
  return OldDocDate.isValid() == RegDate.isValid() && (!RegDate.isValid() || OldDocDate.date() == RegDate.date());
}

Currency OrderCbcSum(TAmbQuery* Query, int OrderKey, bool& HasRows) {
  Query->Close();
  RunQueryLines(Query, true,
                {QStringLiteral("SELECT COUNT(*), COALESCE(SUM(SumAll), 0) FROM KassCBC WHERE KOCode=") + SqlIntLiteral(OrderKey)});
  // The count tells an order without rows from one whose rows add up to zero. The aggregate
  // returns a row in both cases, so the fields can be read without an emptiness test.
  HasRows = Query->Fields(0)->AsInteger() > 0;
  const Currency sum = Query->Fields(1)->AsCurrency();
  Query->Close();
  return sum;
}

bool OrderHasEntries(TAmbQuery* Query, int OrderKey) {
  Query->Close();
  RunQueryLines(Query, true,
                {QStringLiteral("SELECT COUNT(*) FROM BUHPROV WHERE Table_Id=") + SqlStrLiteral(kKasOrdTable) +
                 QStringLiteral(" AND Doc_Id=") + SqlIntLiteral(OrderKey)});
  const bool has = Query->Fields(0)->AsInteger() > 0;
  Query->Close();
  return has;
}

bool StoreOrderPosted(TKasOrdRec& Order, bool Posted, const TKasNumbering& Rule) {
  TFldRec* stat = Order.FieldByName(QStringLiteral("Stat"));
  TFldRec* reg = Order.FieldByName(QStringLiteral("DateReg"));
  TFldRec* num = Order.FieldByName(QStringLiteral("NumDoc"));
  TFldRec* key = Order.FieldByName(QStringLiteral("code"));
  // The key is saved as well: if a failed Insert had already assigned it, the next attempt would
  // take the Update branch for a row that does not exist.
  const Variant oldStat = stat->Value(), oldReg = reg->Value(), oldNum = num->Value(), oldKey = key->Value();
  const TKasNumbering* oldRule = Order.NumberOnSave;
  stat->SetAsInteger(Posted ? 0 : 1);
  if (Posted) {
    // The date must be set before saving, because the year of the number series is taken from
    // DateReg.
    reg->SetValue(Order.FieldByName(QStringLiteral("DateDoc"))->Value());
    // The record now points to the caller's Rule, which may not outlive this call, so both the
    // normal and the exception path put the old pointer back.
    Order.NumberOnSave = &Rule;
  }
  Order.SyncEntries = true;
  bool ok = false;
  try {
    ok = IntOf(Order, "code") == 0 ? Order.Insert() : Order.Update();
  } catch (...) {
    Order.NumberOnSave = oldRule;
    Order.SyncEntries = false;
    stat->SetValue(oldStat);
    reg->SetValue(oldReg);
    num->SetValue(oldNum);
    key->SetValue(oldKey);
    throw;
  }
  Order.NumberOnSave = oldRule;
  Order.SyncEntries = false;
  if (!ok) {
    stat->SetValue(oldStat);
    reg->SetValue(oldReg);
    num->SetValue(oldNum);
    key->SetValue(oldKey);
  }
  return ok;
}

void RunOrderTransaction(const QString& DatabaseName, const std::function<void()>& Steps) {
  TAmbQuery q;
  q.SetDatabaseName(DatabaseName);
  TAmbVirtualDatabase* db = q.Connection();
  if (db && !db->Connected()) db->Open();
  // This has to come before the status is read: libpq reports a command in progress as active, not
  // idle, and the steps would then run without a transaction of their own.
  if (db) db->FinishPending();
  const bool own = db && db->Handle() && PQtransactionStatus(db->Handle()) == PQTRANS_IDLE;
  if (own) RunQueryLines(&q, false, {QStringLiteral("BEGIN")});
  try {
    Steps();
    // COMMIT stands inside the try block, so a failure of the commit itself also reaches the
    // rollback below.
    if (own) RunQueryLines(&q, false, {QStringLiteral("COMMIT")});
  } catch (...) {
    // PQexec is called directly because it reports errors through its result and does not throw,
    // so the original exception reaches the caller. On a broken connection nothing is sent; the
    // server drops the open transaction itself.
    if (own && db->Handle() && PQstatus(db->Handle()) == CONNECTION_OK && PQtransactionStatus(db->Handle()) != PQTRANS_IDLE)
      PQclear(PQexec(db->Handle(), "ROLLBACK"));
    throw;
  }
}
