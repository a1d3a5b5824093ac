/*
 * Connects the bank directory to records that hold a bank's name, correspondent account and BIC.
 * One path starts from a typed BIC and finds the key with a query, the other starts from a typed
 * name and goes through the reference lookup. Both then load the bank with ReadByCode and copy
 * from the reference's own record. The first asks before it replaces a filled value, the second
 * overwrites. The reference pointer is kept between calls until ResetBankState clears it.
 */
#include "Bank.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "FldRec.h"
#include "GridBank.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "RefRegList.h"
#include "SqlUtils.h"

namespace {

struct TBankState {
  TBankRef* Bank = nullptr;
};

TBankState& State() {
  static TBankState state;
  return state;
}

// A null record or a missing field reads as an empty string, so callers cannot tell either from a
// blank value.
QString FieldText(const TFldsRec* Record, const char* Name) {
  const TFldRec* f = Record ? Record->FindField(QLatin1String(Name)) : nullptr;
  return f ? f->GetAsString() : QString();
}

void SetFieldText(TFldsRec* Record, const char* Name, const QString& Value) {
  if (TFldRec* f = Record ? Record->FindField(QLatin1String(Name)) : nullptr) f->SetAsString(Value);
}

// Empty: set silently; equal ignoring case: kept; otherwise replaced on Yes.
void OfferValue(TFldsRec* Record, const char* Name, const QString& Value, const QString& Question,
                const QString& Caption) {
  TFldRec* f = Record ? Record->FindField(QLatin1String(Name)) : nullptr;
  if (!f) return;
  const QString current = f->GetAsString();
  // This test comes before the one for emptiness, so two empty values also end here without a
  // question. A stored "abc" offered "ABC" keeps its spelling.
  if (current.compare(Value, Qt::CaseInsensitive) == 0) return;
  if (current.isEmpty() || AskYesNo(Question, Caption, true)) f->SetAsString(Value);
}

}  // namespace

TBankRef::TBankRef(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TRefClass(List, TableName, Caption) {
  GridClass = &TGridBank::staticMetaObject;
  EditFormClass = &TFormBank::staticMetaObject;
}

TOFKRef::TOFKRef(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TSprRef(List, TableName, Caption) {
  GridClass = &TGridOfk::staticMetaObject;
  EditFormClass = &TFormOfk::staticMetaObject;
}

std::unique_ptr<TTableRec> TBankRef::CreateRecord() {
  return CreateTableRec(GetDatabaseName(), QStringLiteral("AmbBank"), QStringLiteral("ID"), QStringLiteral("ID"));
}

void TBankRef::DefineFields() {
  MapField(RefRoleName, QStringLiteral("Name"));
  MapField(RefRoleDel, QStringLiteral("Del"));
  SetAlias(QStringLiteral("Bank"));
}

TBankRef* BankRef() { return CurrentDatabase()->RefList().GetCachedRef(State().Bank, kBankRef); }

void FillBankByBic(TFldsRec* Record, const QString& Bic) {
  TBankRef* ref = BankRef();
  if (!ref || !Record) return;
  const QString key = ref->FieldName(RefRoleCode);
  TAmbQuery q;
  q.SetDatabaseName(ref->GetDatabaseName());
  // Several banks may share a BIC: the lowest key, so the choice does not vary between runs.
  q.SQL().Assign({QStringLiteral("SELECT ") + key, QStringLiteral("FROM ") + ref->GetTableName(),
                  QStringLiteral("WHERE MFO=") + SqlStrLiteral(Bic), QStringLiteral("ORDER BY ") + key,
                  QStringLiteral("LIMIT 1")});
  RunQuery(&q, true);
  if (q.Eof()) return;
  const int code = q.Fields(0)->AsInteger();
  q.Close();
  // A key of 0 counts as no bank. ReadByCode must succeed before Record is used, because the
  // values below come from the record it loads.
  if (code == 0 || !ref->ReadByCode(Variant(code))) return;
  const TTableRec* bank = ref->Record();
  // The name and the account are offered separately, so a No to the first still lets the second be
  // replaced.
  OfferValue(Record, "NameBank", FieldText(bank, "Name"), QStringLiteral("Наименование банка уже установлено! Заменить?"),
             QStringLiteral("Наименование"));
  OfferValue(Record, "Kabank", FieldText(bank, "Kabank"), QStringLiteral("Кор. счет банка уже установлен! Заменить?"),
             QStringLiteral("Кор. счет"));
}

bool ChooseBankByName(TFldsRec* Record) {
  TBankRef* ref = BankRef();
  if (!ref || !Record) return false;
  Variant key;
  QString text, name = FieldText(Record, "NameBank");
  // A unique match is taken at once; otherwise the list window decides.
  if (!ref->LookupText(true, true, false, false, key, text, name) || RefKeyIsEmpty(key)) return false;
  if (!ref->ReadByCode(key)) return false;
  const TTableRec* bank = ref->Record();
  // Blank bank values are copied too, so an account of the previous bank does not stay beside the
  // new name.
  SetFieldText(Record, "NameBank", FieldText(bank, "Name"));
  SetFieldText(Record, "Kabank", FieldText(bank, "Kabank"));
  SetFieldText(Record, "MFO", FieldText(bank, "MFO"));
  return true;
}

// Forgets the cached pointer without deleting the reference.
void ResetBankState() { State() = TBankState(); }
