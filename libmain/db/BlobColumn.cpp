/*
 * Moves blob values between table rows and byte arrays, packing or unpacking on the way. A write
 * borrows the caller's query, fills it with a one-column UPDATE and runs it.
 */
#include "BlobColumn.h"
#include "AmbQuery.h"
#include "LzhPack.h"

void ReadBlobField(const TField& Field, QByteArray& Stream, bool Unpack) {
  Stream = Field.IsNull() ? QByteArray() : Field.AsBytes();
  if (Unpack) UnpackStream(Stream, Stream);
}

void WriteBlobColumn(TAmbQuery* Query, const QString& Table, const QString& Column, const QString& Where,
                     TFieldType BlobType, QByteArray* Stream, bool Pack, bool ClearAfter) {
  if (!Query || !Stream) return;
  const bool empty = Stream->isEmpty();
  // The destructor runs on normal exit and on exceptions alike, so the query is left closed,
  // without text and with parameter checking off.
  struct TReset {
    TAmbQuery* Q;
    ~TReset() {
      Q->Close();
      Q->SQL().Clear();
      Q->SetParamCheck(false);
    }
  } reset{Query};
  Query->Close();
  Query->SetParamCheck(true);
  Query->SQL().Assign({QStringLiteral("UPDATE ") + Table + QStringLiteral(" SET"),
                       Column + (empty ? QStringLiteral("=NULL") : QStringLiteral("=:maket")), Where});
  if (!empty) {
    QByteArray data = *Stream;
    if (Pack) PackStream(*Stream, data);
    TQueryParameter& p = Query->ParamByName(QStringLiteral("maket"));
    p.DataType = BlobType;
    // Memo bytes are decoded as UTF-8.
    p.Value = BlobType == ftMemo ? Variant(QString::fromUtf8(data)) : Variant(data);
  }
  RunQuery(Query, false);
  if (ClearAfter) Stream->clear();
}
