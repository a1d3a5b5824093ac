#pragma once
#include "AmbError.h"

#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <functional>
#include <memory>
#include <vector>

class TAmbIniFile;
class TGridOrderBy;
class TSetOrder;

// Failures of the sort order (a malformed field line).
class EOrderErr : public EAmbError {
public:
  using EAmbError::EAmbError;
};

// One column the rows may be sorted by.
class TOrderItem {
public:
  explicit TOrderItem(TSetOrder* Order) : FOrder(Order) {}
  bool Active = false;
  TSetOrder* Order() const { return FOrder; }
  QString Caption;
  QString FieldName;
  bool Desc = false;
  // Index in the owner's list; MoveTo moves it there.
  int Position() const;
  void MoveTo(int NewIndex);

private:
  TSetOrder* FOrder;
};

// The sort order of a list window: which of the offered columns sort its rows, in which order
// and direction. It writes the ORDER BY list of the window's query and keeps the user's choice
// in the per-user settings file. Names reach the ORDER BY list only as the field names of the
// offered columns, never as text read from the file.
class TSetOrder : public QObject {
  Q_OBJECT
public:
  explicit TSetOrder(QObject* Owner = nullptr);
  ~TSetOrder() override;

  // The sortable columns, one per line: "Caption;FieldName[;Other]". A line without a field
  // name raises EOrderErr.
  const QStringList& Fields() const { return FFields; }
  void SetFields(const QStringList& Lines);
  bool AutoSave = false;
  const QString& SubType() const { return FSubType; }
  // A new sub-type (ignoring case) saves the old one's order first (with AutoSave) and reads
  // its own order at the next GetOrderBy.
  void SetSubType(const QString& Value);

  int GetCount() const { return int(FItems.size()); }
  TOrderItem* Items(int Index) const { return FItems[size_t(Index)].get(); }
  // The ORDER BY list: the active items, "," between them, " DESC" for descending; NULL
  // values sort first ascending and last descending. Reads the stored order first when
  // AutoSave is on and it was not read yet. Empty when no item is active.
  void GetOrderBy(QString& Text);
  // Applies a ","-separated order (as GetOrderBy writes it, or without the NULLS clauses).
  void SetOrderBy(const QString& Text);
  // The order as it is stored: ";" between the items, no NULLS clauses.
  void GetOrderText(QString& Text) const;
  void SetOrderText(const QString& Text);
  void SaveToIni(TAmbIniFile& File);
  void LoadFromIni(TAmbIniFile& File);
  // Section "Sort tables", key "<owner class without T or NoOwner>.<name>[_<sub-type>]".
  void SettingsKey(QString& Key) const;
  bool Loaded() const { return FLoaded; }

private:
  friend class TOrderItem;
  void BuildItems();
  void ApplyOrder(const QString& Text, QChar Separator);
  QString OrderText(QChar Separator, bool Sql) const;
  void MoveItem(int From, int To);

  QStringList FFields;
  QString FSubType;
  bool FLoaded = false;
  std::vector<std::unique_ptr<TOrderItem>> FItems;
};

inline constexpr const char* SortTablesSection = "Sort tables";

// Runs the sort-order window (made by MakeWindow, a TGridOrderBy by default) on Order; true
// when it closed with OK. With AutoSave the order is read first (once) and saved afterwards.
bool ShowSortOrder(TSetOrder* Order, const std::function<TGridOrderBy*()>& MakeWindow = {});
