#pragma once
#include "TableRec.h"

#include <memory>

// The table id the entries of universal documents carry.
inline QString UniDocTableId() { return QStringLiteral("unidoc"); }

// A universal accounting document (BUHUNIDOC). It keeps a copy of itself as last read or
// written, so that a save stamps the user only when something really changed; deleting a
// document deletes its entries in the same batch.
class TUDRec : public TTableRec {
public:
  explicit TUDRec(const QString& DatabaseName = QString());
  ~TUDRec() override;

  const TFldsRec* SavedCopy() const { return FSaved.get(); }
  bool HasFlgType() const { return FindField(QStringLiteral("FlgType")) != nullptr; }

  void ClearValues() override;
  void BuildSql(int Kind, QStringList& Lines) override;

protected:
  bool DoRead() override;
  bool DoInsert() override;
  bool DoUpdate() override;

private:
  void SaveCopy();
  std::unique_ptr<TFldsRec> FSaved;
};
