#pragma once
#include "AmbVariant.h"

#include <QtCore/QBuffer>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <memory>

class TAmbQuery;

// One blob column of one table row read into a memory stream and written back, the column
// holding packed data (LzhPack.h) when IsPacked. Word templates and agreement texts live in such
// columns. Table, column and key names are the program's own; the key value goes in as a literal.
// Statement failures raise (the application shows them in the database error window).
class TMSBlob : public QObject {
public:
  explicit TMSBlob(QObject* Owner = nullptr);
  ~TMSBlob() override;
  static TMSBlob* CreateWith(QObject* Owner, bool IsPacked, const QString& KeyField, const QString& FieldName,
                             const QString& TableName, const QString& DatabaseName);

  QString DatabaseName;
  QString TableName;
  QString FieldName;
  QString KeyField;
  bool IsPacked = false;
  Variant KeyValue;

  // Open for reading and writing; Load leaves it at position 0.
  QBuffer* Stream() const { return FStream.get(); }
  qint64 Size() const { return FStream ? FStream->size() : 0; }

  // Stream := the column of the row (empty for NULL or no row), unpacked when IsPacked.
  void Load();
  // Writes the stream, packed when IsPacked; an empty stream writes NULL. Afterwards the stream
  // holds its unpacked content, or nothing with ClearAfter.
  void Save(bool ClearAfter);

private:
  void BindDatabase();
  QString WhereText() const;
  void SetStreamData(const QByteArray& Data);

  std::unique_ptr<TAmbQuery> FQuery;
  std::unique_ptr<QBuffer> FStream;
};
