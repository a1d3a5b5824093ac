#pragma once
#include "AmbVariant.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

class TBuhSection;

// One source table of entries: the id the entries hold, its header's id, its table, its caption.
class TTableIdItem {
public:
  TTableIdItem(const QString& HTableId, const QString& TableId, const QString& TableName, const QString& Caption)
      : HTableId(HTableId), TableId(TableId), TableName(TableName), Caption(Caption) {}
  virtual ~TTableIdItem() = default;
  QString HTableId;
  QString TableId;
  QString TableName;
  QString Caption;
  // The statement that reads the document of DocId (Id, DateDoc, NumDoc, SumDoc, Comm); empty
  // for an id without one.
  virtual void GetDocumentSql(QStringList& Sql, int DocId) const;
  // Shows the document of DocId read-only, or says why it cannot.
  void ShowDocument(int DocId) const;
};

// The document behind an entry as its query reads it.
struct TEntryDocument {
  Variant Id, DateDoc, NumDoc, SumDoc, Comm;
};

// Reads the document of an entry: empty and Doc filled when found, else the message to show
// ("Без документа", "Документ не реализован в системе", "Документ не найден").
QString ReadEntryDocument(TBuhSection& Section, int DocId, const QString& TableId, TEntryDocument& Doc);

// From an entry to its source document: the document's window, or a message why there is none.
void ShowEntryDocument(TBuhSection& Section, int DocId, const QString& TableId);
