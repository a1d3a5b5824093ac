/*
 * Moves one column value between a table row and a memory buffer. Load runs a SELECT and replaces
 * the buffer with the result; Save hands a copy of the buffer's bytes to the blob writer. Both
 * build the row condition when called, so the names and KeyValue must be set before either.
 */
#include "MSBlob.h"

#include "AmbQuery.h"
#include "BlobColumn.h"
#include "SqlUtils.h"

TMSBlob::TMSBlob(QObject* Owner) : QObject(Owner), FQuery(std::make_unique<TAmbQuery>()), FStream(std::make_unique<QBuffer>()) {
  FStream->open(QIODevice::ReadWrite);
}

TMSBlob::~TMSBlob() = default;

TMSBlob* TMSBlob::CreateWith(QObject* Owner, bool IsPacked, const QString& KeyField, const QString& FieldName,
                             const QString& TableName, const QString& DatabaseName) {
  auto* blob = new TMSBlob(Owner);
  blob->IsPacked = IsPacked;
  blob->KeyField = KeyField;
  blob->FieldName = FieldName;
  blob->TableName = TableName;
  blob->DatabaseName = DatabaseName;
  return blob;
}

void TMSBlob::BindDatabase() {
  // Once the query has a database name it keeps it; a later change of DatabaseName is not picked
  // up.
  if (FQuery->DatabaseName().isEmpty()) FQuery->SetDatabaseName(DatabaseName);
}

QString TMSBlob::WhereText() const { return QStringLiteral("WHERE ") + KeyField + QLatin1Char('=') + SqlVarLiteral(KeyValue); }

void TMSBlob::SetStreamData(const QByteArray& Data) {
  // QBuffer ignores setData while it is open, hence close, replace, reopen.
  FStream->close();
  FStream->setData(Data);
  FStream->open(QIODevice::ReadWrite);
  FStream->seek(0);
}

void TMSBlob::Load() {
  BindDatabase();
  SetStreamData(QByteArray());
  // The destructor also runs when RunQuery raises, so no result set or old text stays on the
  // query.
  struct TReset {
    TAmbQuery* Q;
    ~TReset() {
      Q->Close();
      Q->SQL().Clear();
    }
  } reset{FQuery.get()};
  FQuery->Close();
  FQuery->SQL().Assign({QStringLiteral("SELECT ") + FieldName, QStringLiteral("FROM ") + TableName, WhereText()});
  RunQuery(FQuery.get(), true);
  QByteArray data;
  if (FQuery->Active() && !FQuery->IsEmpty()) ReadBlobField(*FQuery->Fields(0), data, IsPacked);
  SetStreamData(data);
}

void TMSBlob::Save(bool ClearAfter) {
  BindDatabase();
  QByteArray data = FStream->data();
  // The writer packs a copy, so the stream keeps its unpacked content whatever happens.
  WriteBlobColumn(FQuery.get(), TableName, FieldName, WhereText(), ftBlob, &data, IsPacked, ClearAfter);
  if (ClearAfter) SetStreamData(QByteArray());
}
