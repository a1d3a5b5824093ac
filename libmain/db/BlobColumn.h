#pragma once
#include "FieldTypes.h"
#include <QtCore/QByteArray>
#include <QtCore/QString>

class TAmbQuery;
class TField;

// Blob values of rows, packed (LzhPack.h) or not.

// Stream := the blob field's value (empty for NULL), unpacked when Unpack.
void ReadBlobField(const TField& Field, QByteArray& Stream, bool Unpack);

// Writes Stream into Column of the rows of Table that Where ("WHERE ..." or empty) selects, as
// a parameter (text for a memo column, else BYTEA); an empty Stream writes NULL. Packing works
// on a copy, so Stream keeps what the caller gave whatever happens; with ClearAfter it is
// emptied after a successful write. Table, Column and Where are the program's own text.
// Statement failures raise.
void WriteBlobColumn(TAmbQuery* Query, const QString& Table, const QString& Column, const QString& Where,
                     TFieldType BlobType, QByteArray* Stream, bool Pack, bool ClearAfter);
