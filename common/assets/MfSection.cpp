/*
 * Keeps two kinds of asset-accounting state. The section of the workstation holds the workplace in
 * its record, and it asks the database about optional columns and the inventory-number width on
 * first need, then answers from members for as long as it lives. The signatories object reads its
 * keys from the settings store once, in its constructor; after that Get uses the hash alone, and
 * Set changes the hash and the store together. SectionAssets and MfRepCfg are the ways in, and the
 * first of them can return null.
 */
#include "MfSection.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "CustomArm.h"
#include "QueryUtils.h"
#include "SqlTStrings.h"
#include "SqlUtils.h"
#include "TableRec.h"

namespace {

// Get looks only in the hash, so a key absent from this list and from the numbered members reads
// as empty until Set is called for it.
const char* const kRepKeys[] = {"BuhDol", "BuhFIO", "BossDol", "BossFio", "MainDol", "MainFIO", "AdoptDol",
                                "AdoptFIO", "YieldDol", "YieldFIO", "RabDol", "RabFIO", "AccBuild"};

QString Joined(const QString& A, const QString& B) {
  if (A.isEmpty()) return B;
  if (B.isEmpty()) return A;
  return A + QLatin1Char(' ') + B;
}

}  // namespace

TMfSection::TMfSection() = default;
TMfSection::~TMfSection() = default;

void TMfSection::DeclareFields() { Record()->DeclareFields({"Place VARCHAR(8)"}); }

QString TMfSection::Place() const {
  TFldRec* f = Record()->FindField(QStringLiteral("Place"));
  return f ? f->GetAsString().trimmed() : QString();
}

// Declares the field when the record lacks it, where Place just returns an empty text. The cut
// keeps to the declared VARCHAR(8): "ABCDEFGHIJ" is stored as "ABCDEFGH".
void TMfSection::SetPlace(const QString& Value) {
  if (Record()->FindField(QStringLiteral("Place")) == nullptr) DeclareFields();
  Record()->FieldByName(QStringLiteral("Place"))->SetAsString(Value.left(8));
}

// The section owns the list, so the pointer must not outlive the section or be deleted by the
// caller.
TSqlTStrings* TMfSection::BillDefaults() {
  if (!FBillDefaults) {
    FBillDefaults = std::make_unique<TSqlTStrings>(QStringLiteral("MFIniFile"), QStringLiteral("Bill params by default"),
                                                   GetDatabaseName());
    FBillDefaults->Load();
  }
  return FBillDefaults.get();
}

// The whole text has to be an integer: " 12 " gives 12, but "12.5" gives 0.
int TMfSection::BillDefaultInt(const QString& Key) {
  bool ok = false;
  const int n = BillDefaults()->Values(Key).trimmed().toInt(&ok);
  return ok ? n : 0;
}

bool TMfSection::HasPlaceColumns() {
  if (!FPlaceColumns) {
    const QString db = GetDatabaseName();
    // One answer covers the three columns, so a database with only some of them counts as having
    // none. The optional tells "not asked yet" from a stored false.
    FPlaceColumns = ColumnExists(db, QStringLiteral("MFMove"), QStringLiteral("DbPlace")) &&
                    ColumnExists(db, QStringLiteral("MFMove"), QStringLiteral("KrPlace")) &&
                    ColumnExists(db, QStringLiteral("MFLoss"), QStringLiteral("Place"));
  }
  return *FPlaceColumns;
}

bool TMfSection::HasNoOborColumn() {
  if (!FNoObor) FNoObor = ColumnExists(GetDatabaseName(), QStringLiteral("MFMove"), QStringLiteral("FlgNoObor"));
  return *FNoObor;
}

bool TMfSection::HasLocationColumn() {
  if (!FLocation) FLocation = ColumnExists(GetDatabaseName(), QStringLiteral("MFCard"), QStringLiteral("Location"));
  return *FLocation;
}

int TMfSection::InvNumWidth() {
  // -1 means not asked yet. A failed or empty query stores 0, so it is not repeated.
  if (FInvNumWidth < 0) {
    TAmbQuery q;
    q.SetDatabaseName(GetDatabaseName());
    // PostgreSQL folds unquoted names to lower case, hence 'mfcard' and 'invnum' here.
    q.SQL().Assign({QStringLiteral("SELECT character_maximum_length FROM information_schema.columns"),
                    QStringLiteral("WHERE table_schema = current_schema() AND table_name = 'mfcard' AND column_name = 'invnum'")});
    FInvNumWidth = TryRunQuery(&q, true) && !q.IsEmpty() ? q.Fields(0)->AsInteger() : 0;
  }
  return FInvNumWidth;
}

TMfSection* SectionAssets() {
  TVirtualArm* arm = CurrentVirtualArm();
  // A section of that name but of another class also gives null, so callers have to test the
  // result.
  return arm ? dynamic_cast<TMfSection*>(arm->FindSection(QStringLiteral("Assets"))) : nullptr;
}

// ---- signatories ----

TMfRepCfg::TMfRepCfg() {
  QStringList keys;
  for (const char* k : kRepKeys) keys << QLatin1String(k);
  // Adds FirstDol, FirstFIO and so on up to NNNFIO: 18 keys beside the 13 fixed ones.
  for (int n = 1; n <= 9; ++n) keys << MemberPrefix(n) + QStringLiteral("Dol") << MemberPrefix(n) + QStringLiteral("FIO");
  TAmbIniFile* ini = SettingsStore();
  for (const QString& k : keys)
    FValues.insert(k.toLower(), ini ? ini->ReadString(QStringLiteral("MfRepSect"), k, QString()) : QString());
}

QString TMfRepCfg::Get(const QString& Key) const { return FValues.value(Key.toLower()); }

// Without Exact, a change of letter case alone is dropped: "CHIEF" over a held "Chief" leaves
// "Chief". With no settings store the value lasts only for the run.
void TMfRepCfg::Set(const QString& Key, const QString& Value, bool Exact) {
  const QString held = Get(Key);
  if (Exact ? held == Value : held.compare(Value, Qt::CaseInsensitive) == 0) return;
  FValues.insert(Key.toLower(), Value);
  if (TAmbIniFile* ini = SettingsStore()) ini->WriteString(QStringLiteral("MfRepSect"), Key, Value);
}

QString TMfRepCfg::MemberPrefix(int N) {
  // These words are parts of stored key names, so respelling one would cut off the values already
  // saved under it.
  static const char* const prefixes[] = {"First", "Second", "Third", "Four", "Five", "Six", "Seven", "Eight", "NNN"};
  return N >= 1 && N <= 9 ? QLatin1String(prefixes[N - 1]) : QString();
}

QString TMfRepCfg::Head() const { return Joined(MainDol(), MainFIO()); }
QString TMfRepCfg::Member(int N) const { return Joined(MemberDol(N), MemberFIO(N)); }

TMfRepCfg* MfRepCfg() {
  static std::unique_ptr<TMfRepCfg> cfg;
  // The store is read at this moment, so it has to be available before the first call.
  if (!cfg) cfg = std::make_unique<TMfRepCfg>();
  return cfg.get();
}
