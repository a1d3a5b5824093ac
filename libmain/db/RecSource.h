#pragma once
#include "FldRec.h"
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>
#include <vector>

class TAmbQuery;
class TRecLink;
class TTableRec;

// Binds field editors to a table record the way a data source binds controls to a data set:
// editors hold links, links name fields, and the record tells its sources about every change.
class TRecSource {
public:
  TRecSource() = default;
  virtual ~TRecSource();
  TRecSource(const TRecSource&) = delete;
  TRecSource& operator=(const TRecSource&) = delete;

  TTableRec* TableRec() const { return FTableRec; }
  // The old record lets the source go, then the new one takes it; each step re-resolves every
  // link. Nothing happens when Rec is already bound.
  void SetTableRec(TTableRec* Rec);
  const std::vector<TRecLink*>& Links() const { return FLinks; }
  void AddLink(TRecLink* Link);
  void RemoveLink(TRecLink* Link);
  // Every link in attach order, then OnRecordChanged.
  void FieldChanged(TFldRec* Field);

  TFldRecNotifyEvent OnRecordChanged;

private:
  friend class TTableRec;
  friend class TRecLink;
  void Unbind();

  TTableRec* FTableRec = nullptr;
  std::vector<TRecLink*> FLinks;
};

// What an editor holds: a record source, or a record of its own when it has none.
class TRecLink {
public:
  TRecLink() = default;
  virtual ~TRecLink();
  TRecLink(const TRecLink&) = delete;
  TRecLink& operator=(const TRecLink&) = delete;

  TRecSource* Source() const { return FSource; }
  void SetSource(TRecSource* Source);
  // The source's record, else the link's own.
  TTableRec* GetTableRec() const;
  // Only for a link without a source.
  void SetTableRec(TTableRec* Rec);

  virtual void RecordChanged() { FieldChanged(nullptr); }
  // Field nullptr: the whole record.
  virtual void FieldChanged(TFldRec* Field) { (void)Field; }
  virtual void UpdateRecord() {}

private:
  friend class TRecSource;
  friend class TTableRec;
  TRecSource* FSource = nullptr;
  TTableRec* FTableRec = nullptr;
};

// A link to some fields of the record, by name; each name resolves to the record's field.
class TFieldsRecLink : public TRecLink {
public:
  TFieldsRecLink() = default;
  ~TFieldsRecLink() override;

  int FieldCount() const { return static_cast<int>(FEntries.size()); }
  // A new count empties the list and makes that many unnamed entries.
  void SetFieldCount(int N);
  QString GetFieldName(int I) const { return FEntries.at(static_cast<size_t>(I)).Name; }
  TFldRec* GetField(int I) const { return FEntries.at(static_cast<size_t>(I)).Field; }
  // Re-resolves when Name differs from the stored one (compared exactly).
  void SetFieldName(int I, const QString& Name);
  virtual void ResolveField(int I);

  void RecordChanged() override;
  void FieldChanged(TFldRec* Field) override;
  void UpdateRecord() override;

  bool Modified = false;
  std::function<void(TFieldsRecLink*)> OnDataChange;
  std::function<void(TFieldsRecLink*)> OnUpdateData;

protected:
  struct TEntry {
    QString Name;
    TFldRec* Field = nullptr;
  };
  std::vector<TEntry> FEntries;
};

// The link of a one-field editor: it re-shows when its name comes to denote another field.
class TFieldRecLink : public TFieldsRecLink {
public:
  TFieldRecLink();
  void ResolveField(int I) override;
};

// ---- record definitions ----

class TDefFld {
public:
  QString Name;
  QString Caption;
  QString GetCaption() const { return Caption.isEmpty() ? Name : Caption; }
};

class TDefRec {
public:
  virtual ~TDefRec() = default;
  QString TableName;
  QString Caption;
  std::vector<TDefFld> Fields;
  QString GetCaption() const { return Caption.isEmpty() ? TableName : Caption; }
  // The first field of that name, ignoring case; nullptr when absent.
  const TDefFld* FindField(const QString& Name) const;
  // Opens Query on "SELECT Hdr.* FROM <table> Hdr [WHERE ...]", at most Top rows (0: all).
  // Where is the program's own condition text.
  virtual void OpenRows(TAmbQuery& Query, int Top, const QString& Where) const;
};

// The registry the usage listing of the references consults. The suite registers nothing.
class TDefRecList {
public:
  TDefRec* Add();
  int Count() const { return static_cast<int>(FItems.size()); }
  TDefRec* Item(int I) const { return FItems.at(static_cast<size_t>(I)).get(); }
  TDefRec* Find(const QString& TableName) const;
  void Clear() { FItems.clear(); }

private:
  std::vector<std::unique_ptr<TDefRec>> FItems;
};

TDefRecList& DefRecList();
