/*
 * Shared helpers look up the latest bill and payment numbers, test and delete bills, and compose
 * the Russian purpose texts. The query helpers replace the SQL of the query object they are given,
 * so a caller must not keep a result it still needs open in it. Number lookups end in one text
 * conversion that gives 0 for what it cannot read, so 0 also means "no number". The purpose text
 * is built around the service text, which takes its wording from the place list, the contract
 * settings or a built-in phrase.
 */
#include "BilUtils.h"

#include "AgrSets.h"
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BilPlace.h"
#include "DateUtils.h"
#include "GuardParams.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "StrUtils.h"

#include <vector>

bool BillNumberFallback = false;

namespace {

// A whole number with blanks around it: what counts as a numeric bill or payment number.
const QString kNumericTest = QStringLiteral("~ '^\\s*[0-9]+\\s*$'");

// Text that is no whole number, or one too large for int, gives 0. So " 12 " gives 12, while
// "99999999999" passes the digit test in the SQL and still ends as 0.
int NumberOf(const QString& Text) {
  bool ok = false;
  const int v = Text.trimmed().toInt(&ok);
  return ok ? v : 0;
}

// The last numeric Column of the two newest bills of Direction, skipping BillKey.
int BillMaxNum(TAmbQuery* Q, const QString& Column, int Direction, int BillKey, const QString& Routine) {
  Q->SQL().Clear();
  // Column goes into the statement as it stands, so it must be a fixed column name and not user
  // text.
  Q->SQL().Add(QStringLiteral("SELECT keybill,") + Column + QStringLiteral(" FROM bill"));
  Q->SQL().Add(QStringLiteral("WHERE flgdir=") + SqlIntLiteral(Direction) + QStringLiteral(" AND ") + Column + QLatin1Char(' ') +
               kNumericTest);
  Q->SQL().Add(QStringLiteral("AND COALESCE(") + Column + QStringLiteral(",'')<>''"));
  Q->SQL().Add(QStringLiteral("ORDER BY keybill DESC"));
  // Two rows are enough, because at most one of them is BillKey. With newest bills 57 and 56 and
  // BillKey 57, the loop skips 57 and returns the number of 56.
  Q->SQL().Add(QStringLiteral("LIMIT 2"));
  // A failed query is reported under the calling routine's name and gives 0, the same value as no
  // bill found.
  if (!TryRunQuery(Q, true)) {
    ShowMessage(QLatin1Char('(') + Routine + QStringLiteral(") Не могу взять номер!"));
    return 0;
  }
  int result = 0;
  for (Q->First(); !Q->Eof(); Q->Next()) {
    if (Q->Fields(0)->AsInteger() == BillKey) continue;
    result = NumberOf(Q->Fields(1)->AsString());
    break;
  }
  CloseDataSet(Q);
  return result;
}

// Deletes the bill unless it has allocations, with its row locked first, so that a payment
// cannot be allocated to it between the test and the deletion.
void DeleteBillWithoutPayments(TAmbQuery* Q, int BillKey) {
  const QString key = SqlIntLiteral(BillKey);
  RunInTransaction(Q, [&] {
    RunQueryLines(Q, false, {QStringLiteral("SELECT 1 FROM bill WHERE keybill=") + key + QStringLiteral(" FOR UPDATE")});
    // When listpay refers to the bill, the condition leaves the SELECT without a row, so
    // AmbDeleteBill is not called and the bill stays without an error.
    RunQueryLines(Q, false,
                  {QStringLiteral("SELECT AmbDeleteBill(") + key + QLatin1Char(')'),
                   QStringLiteral("WHERE NOT EXISTS (SELECT 1 FROM listpay WHERE keybill=") + key + QLatin1Char(')')});
  });
}

// Blanks around Kind and its case do not matter, so " Fine " matches "fine" and callers need not
// normalise the code first.
bool SameKind(const QString& Kind, const char* Id) { return Kind.trimmed().compare(QLatin1String(Id), Qt::CaseInsensitive) == 0; }

}  // namespace

int BillGetMaxRegNum(TAmbQuery* Query, int Direction, int BillKey) {
  return BillMaxNum(Query, QStringLiteral("numreg"), Direction, BillKey, QStringLiteral("BillGetMaxRegNum"));
}

int BillGetMaxTrbNum(TAmbQuery* Query, int Direction, int BillKey) {
  return BillMaxNum(Query, QStringLiteral("numtrb"), Direction, BillKey, QStringLiteral("BillGetMaxTrbNum"));
}

int PayGetMaxRegNum(TAmbQuery* Query, const QString& PlaceCondition, int Direction, int PayKey) {
  // Without a place there is nothing to compare with.
  if (PlaceCondition.trimmed().isEmpty()) return 0;
  Query->SQL().Clear();
  Query->SQL().Add(QStringLiteral("SELECT NumReg FROM Pay"));
  Query->SQL().Add(QStringLiteral("WHERE flgdir=") + SqlIntLiteral(Direction) + QStringLiteral(" AND numreg ") + kNumericTest);
  // PlaceCondition brings its own blank and operator: " ='guard'" makes "AND place ='guard'". An
  // empty one would leave the clause without an operator, which the early return prevents.
  Query->SQL().Add(QStringLiteral("AND place") + PlaceCondition);
  Query->SQL().Add(QStringLiteral("AND keypay<>") + SqlIntLiteral(PayKey));
  // A descending sort in PostgreSQL puts nulls first, so without NULLS LAST a payment with no
  // registration date would beat the newest dated one. KeyPay decides between payments of the same
  // date.
  Query->SQL().Add(QStringLiteral("ORDER BY DateReg DESC NULLS LAST,KeyPay DESC"));
  Query->SQL().Add(QStringLiteral("LIMIT 1"));
  if (!TryRunQuery(Query, true)) return 0;
  const int result = Query->IsEmpty() ? 0 : NumberOf(Query->Fields(0)->AsString());
  CloseDataSet(Query);
  return result;
}

// False means that no allocation was found: a key of zero or below is answered without a query,
// and a failed query gives false too.
bool BillHasPayments(TAmbQuery* Query, int BillKey) {
  if (BillKey <= 0) return false;
  Query->SQL().Clear();
  Query->SQL().Add(QStringLiteral("SELECT COUNT(keylsp) FROM listpay WHERE keybill=") + SqlIntLiteral(BillKey));
  if (!TryRunQuery(Query, true)) return false;
  const bool has = !Query->IsEmpty() && Query->Fields(0)->AsInteger() != 0;
  CloseDataSet(Query);
  return has;
}

// Without a bill key there is nothing to remove, which counts as done.
bool ClearBillPayments(TAmbQuery* Query, int BillKey) {
  if (BillKey <= 0) return true;
  Query->SQL().Clear();
  Query->SQL().Add(QStringLiteral("SELECT AmbDelPaysOfBill(") + SqlIntLiteral(BillKey) + QLatin1Char(')'));
  return TryRunQuery(Query, false);
}

bool DeleteMarkedBills(TAmbQuery* Query, TAmbDBGrid* Grid) {
  if (!Grid || !Grid->DataSet()) return false;
  TBookmarkList& marks = Grid->SelectedRows();
  const QString question =
      QString::asprintf("Отмечено %d требований(я).", marks.Count()) + QLatin1Char('\r') + QStringLiteral("Удалить их все ?");
  if (!AskYesNo(question, QString(), true)) return false;
  TDataSet* ds = Grid->DataSet();
  // The bookmarks are copied out first, so the loop runs over a fixed list while the dataset moves
  // from row to row.
  std::vector<TBookmark> rows;
  for (int i = 0; i < marks.Count(); ++i) rows.push_back(marks.Items(i));
  const TBookmark here = ds->GetBookmark();
  bool ran = false;
  ds->DisableControls();
  try {
    for (const TBookmark& row : rows) {
      ds->GotoBookmark(row);
      const int key = ds->FieldByName(QStringLiteral("KeyBill"))->AsInteger();
      // Each bill has its own RunInTransaction call, so a failure at the third bill ends the loop
      // but does not undo the first two.
      DeleteBillWithoutPayments(Query, key);
      ran = true;
    }
  } catch (...) {
    // Both the failing and the normal exit go back to the starting row and enable the controls,
    // since each DisableControls needs its EnableControls.
    if (ds->BookmarkValid(here)) ds->GotoBookmark(here);
    ds->EnableControls();
    throw;
  }
  if (ds->BookmarkValid(here)) ds->GotoBookmark(here);
  ds->EnableControls();
  return ran;
}

QString BillServiceText(const QString& Kind, bool AsDebt, const QString& ContractWord) {
  QString service;
  // The first source that has text wins: the caption of the place, the caption in the contract
  // settings, then the phrase chosen by BilOnService.
  if (TBilPlace* place = PlaceList().FindPlace(Kind.trimmed()); place && !place->ServiceCaption().isEmpty())
    service = place->ServiceCaption();
  else if (!AgrSets().BilServiceCaption.isEmpty())
    service = AgrSets().BilServiceCaption;
  else
    service = BilOnService ? QStringLiteral("за обслуживание") : QStringLiteral("за охрану");
  // The caption lands in the middle of a phrase, as after "долг ", so it is lowered here;
  // BillPurposeText raises the first letter of the finished sentence.
  service = service.toLower();
  QString word = ContractWord.trimmed();
  if (word.isEmpty()) word = QStringLiteral("договору");

  // Penalties and damages have fixed wording and ignore the service caption; only "flat" and the
  // default at the end use it.
  if (SameKind(Kind, "fine"))
    return (AsDebt ? QStringLiteral("долг по пене за охрану объектов по ") : QStringLiteral("пеня за охрану объектов по ")) + word;
  if (SameKind(Kind, "errguard"))
    return (AsDebt ? QStringLiteral("долг за возмещение убытков за охрану объектов по ")
                   : QStringLiteral("возмещение убытков за охрану объектов по ")) +
           word;
  // With "за охрану" and "договору" this gives "долг за охрану квартир по договору" as a debt and
  // "за охрану по договору" otherwise.
  if (SameKind(Kind, "flat"))
    return AsDebt ? QStringLiteral("долг ") + service + QStringLiteral(" квартир по ") + word : service + QStringLiteral(" по ") + word;
  if (SameKind(Kind, "errflat"))
    return (AsDebt ? QStringLiteral("долг за возмещение убытков за охрану квартир по ")
                   : QStringLiteral("возмещение убытков за охрану квартир по ")) +
           word;
  // Covers "guard" and also every code not handled above, an empty one included.
  return AsDebt ? QStringLiteral("долг ") + service + QStringLiteral(" объектов по ") + word
                : service + QStringLiteral(" объектов по ") + word;
}

QString BillPurposeText(const QString& Kind, bool AsDebt, int Month, int Year, const QString& ContractNumber,
                        TDateTime ContractDate, TDateTime PeriodStart, TDateTime PeriodEnd, const QString& ContractWord,
                        QString& PeriodText) {
  const QString kind = Kind.trimmed();
  QString text = BillServiceText(kind, AsDebt, ContractWord);
  if (!ContractNumber.isEmpty()) text += QStringLiteral(" № ") + ContractNumber;
  if (!ContractDate.IsZero()) text += QStringLiteral(" от ") + DateToStrDmy(ContractDate) + QStringLiteral("г.");

  const bool bothDates = !PeriodStart.IsZero() && !PeriodEnd.IsZero();
  // These kinds ignore Month and Year and get a period only when both dates are set. Other kinds
  // prefer the month and fall back on the dates. The output parameter hides the function of the
  // same name, hence the "::" in the calls.
  if (SameKind(kind, "fine") || SameKind(kind, "errguard") || SameKind(kind, "errflat"))
    PeriodText = bothDates ? ::PeriodText(false, PeriodStart, PeriodEnd) : QString();
  else if (Month != 0 && Year != 0)
    PeriodText = QStringLiteral("за ") + MonthNameNominative(Month).toLower() + QLatin1Char(' ') + QString::number(Year) + QStringLiteral("г.");
  else
    PeriodText = ::PeriodText(false, PeriodStart, PeriodEnd);

  // The text is a sentence of a payment document: no blank before its full stop, and a part that
  // already ends with "г." is not closed a second time.
  if (!PeriodText.isEmpty()) text += QLatin1Char(' ') + PeriodText;
  while (text.endsWith(QLatin1Char(' '))) text.chop(1);
  if (!text.endsWith(QLatin1Char('.'))) text += QLatin1Char('.');
  // Leading blanks must go before the capital is set, or the first character raised would be a
  // blank and the sentence would start in lower case.
  qsizetype first = 0;
  while (first < text.size() && text.at(first).isSpace()) ++first;
  text = text.mid(first);
  if (!text.isEmpty()) text[0] = text.at(0).toUpper();
  return text;
}

bool IsGuardPlace(const QString& Kind) { return SameKind(Kind, "guard") || SameKind(Kind, "flat"); }

bool IsDamagePlace(const QString& Kind) { return SameKind(Kind, "errguard") || SameKind(Kind, "errflat"); }

QString AgrStateShortNames(int State) {
  switch (State) {
    case 0: return QStringLiteral("предварит.");
    case 1: return QStringLiteral("на охране");
    case 2: return QStringLiteral("приостановл.");
    case 3: return QStringLiteral("расторгнут");
    default: return {};
  }
}

// Blank items are skipped, so "5, ,7," gives 5 and 7, and an empty text gives an empty list. That
// differs from nullopt, which "5,x" or a number beyond int gives.
std::optional<std::vector<int>> ParseBillKeys(const QString& Keys) {
  std::vector<int> keys;
  for (const QString& item : Keys.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const QString t = item.trimmed();
    if (t.isEmpty()) continue;
    bool ok = false;
    const int key = t.toInt(&ok);
    if (!ok) return std::nullopt;
    keys.push_back(key);
  }
  return keys;
}
