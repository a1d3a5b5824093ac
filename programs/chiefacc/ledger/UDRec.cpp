/*
 * Reads and writes BUHUNIDOC records while holding a snapshot of the field values. The
 * constructor, reading, clearing, inserting and updating all refresh the snapshot, and DoUpdate
 * compares against it.
 */
#include "UDRec.h"

#include "AmbDatabase.h"
#include "BuhPosting.h"
#include "BuhSection.h"
#include "SessionSettings.h"

namespace {

// A field the table lacks is silently passed over.
void SetText(TFldsRec& Rec, const char* Name, const QString& Value) {
  if (TFldRec* f = Rec.FindField(QLatin1String(Name))) f->SetAsString(Value);
}

}  // namespace

TUDRec::TUDRec(const QString& DatabaseName) {
  SetDatabaseName(DatabaseName.isEmpty() ? CurrentDatabaseName() : DatabaseName);
  SetRecName(QStringLiteral("BUHUNIDOC"));
  Reopen();
  SetKeyFields(QStringLiteral("keydoc"), QString());
  SaveCopy();
}

TUDRec::~TUDRec() = default;

// The cast copies just the TFldsRec part, the field values without the table behaviour.
void TUDRec::SaveCopy() { FSaved = std::make_unique<TFldsRec>(static_cast<const TFldsRec&>(*this)); }

void TUDRec::ClearValues() {
  TTableRec::ClearValues();
  SaveCopy();
}

void TUDRec::BuildSql(int Kind, QStringList& Lines) {
  // Kind 3 is the delete: the entries' lines go in ahead of the document's own.
  if (Kind == 3) {
    const TFldRec* key = FindField(QStringLiteral("KeyDoc"));
    AddDelDocEntriesSql(Lines, UniDocTableId(), key ? key->GetAsInteger() : 0);
  }
  TTableRec::BuildSql(Kind, Lines);
}

bool TUDRec::DoRead() {
  const bool found = TTableRec::DoRead();
  SaveCopy();
  return found;
}

bool TUDRec::DoInsert() {
  SetText(*this, "Shuser", CurrentLoginName().left(8));
  SetText(*this, "Plan_Id", CurrentPlanId());
  SetText(*this, "Place", CurrentPlace());
  const bool ok = TTableRec::DoInsert();
  SaveCopy();
  return ok;
}

bool TUDRec::DoUpdate() {
  // This must run before SaveCopy, which would make both sides equal. An unchanged record keeps
  // its former Shuser.
  if (!FSaved || CompareRecords(*this, *FSaved, QStringLiteral("KeyDoc"), false) != 0)
    SetText(*this, "Shuser", CurrentLoginName().left(8));
  const bool ok = TTableRec::DoUpdate();
  SaveCopy();
  return ok;
}
