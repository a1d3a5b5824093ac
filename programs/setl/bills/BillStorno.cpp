/*
 * Turns a loaded bill record into a whole-bill storno request and, when one is written, reloads
 * the same record from the returned key.
 */
#include "BillStorno.h"

#include "AmbQuery.h"
#include "BilRecords.h"
#include "BilUtils.h"
#include "FldRec.h"
#include "Prompter.h"
#include "StornoBill.h"

bool BillStorno(TBilRec* Rec, TDateTime Date) {
  if (!Rec) return false;
  TFldRec* key = Rec->FindField(QStringLiteral("keybill"));
  if (!key || key->IsNull()) return false;
  TAmbQuery q;
  q.SetDatabaseName(Rec->DatabaseName());
  TStornoBillOptions options;
  options.Date = Date;
  options.WholeBill = true;
  options.AskClearPayments = [] { return AskYesNo(QStringLiteral("Есть оплаты! Снять их?"), QString(), true); };
  options.ClearPayments = [](TAmbQuery* Query, int KeyBill) { return ClearBillPayments(Query, KeyBill); };
  const int storno = StornoBill(&q, key->GetAsInteger(), options);
  // Zero means no storno bill was written, so Rec keeps the bill it held.
  if (storno == 0) return false;
  return Rec->ReadByKey(Variant(storno));
}
