#pragma once
#include "GridMTMark.h"

#include <functional>

class TQGrpField;
class TGroupedFields;
class TSummedFields;

// One list of the grouping editor: a row per column of the report, ticked when the column is
// used, in the order the report takes them. Every change is written back to the bound columns
// at once, so the engine always sees what the list shows.
class TGridGrpEdt : public TGridMTMark {
  Q_OBJECT
public:
  explicit TGridGrpEdt(QWidget* Parent = nullptr);
  ~TGridGrpEdt() override;

  TField* MTableFieldName;
  QAction* BtnAllOn;
  QAction* BtnAllOff;
  // Runs after every write-back.
  std::function<void()> OnChanged;

  void FillMarkTable() override;
  void ApplyMarkTable() override;
  bool MoveRow(int Delta, bool Relative) override;

  // The row's own columns from an item, and back.
  virtual void RowFromItem(TQGrpField& Item);
  virtual void ItemFromRow(TQGrpField& Item);
  // Cells the list draws itself besides the marks; true when drawn.
  virtual bool DrawExtraCell(QPainter* Painter, const QRect& Rect, TColumn* Column);
  // Every row ticked (or not), then written back.
  virtual void SetAllMark(bool On);

  // Refills the rows from the bound columns.
  void Refill();

protected:
  // The bound collection, seen item by item.
  virtual int ItemCount() const = 0;
  virtual TQGrpField* ItemAt(int Index) const = 0;
  virtual int FindItem(const QString& FieldName) const = 0;
  virtual void MoveItem(int From, int To) = 0;
  // Write runs on every row in turn, inside Edit/Post, the cursor put back after; false when
  // there is no row.
  bool WriteEveryRow(const std::function<void()>& Write);
  bool FBulk = false;
};

// "Порядок группировки": the grouping columns, with "Всего" telling whether a group gets its
// subtotal rows.
class TGridGrpEdtGrp : public TGridGrpEdt {
  Q_OBJECT
public:
  explicit TGridGrpEdtGrp(QWidget* Parent = nullptr);

  TField* MTableAlled;
  QAction* BtnAlled;

  void SetFields(TGroupedFields* Fields);
  TGroupedFields* Fields() const { return FFields; }
  void GetColumns(QStringList& List) override;
  void RowFromItem(TQGrpField& Item) override;
  void ItemFromRow(TQGrpField& Item) override;
  bool DrawExtraCell(QPainter* Painter, const QRect& Rect, TColumn* Column) override;
  void SetAllMark(bool On) override;
  // "Всего" of the current row on or off.
  void ToggleAlled();

protected:
  int ItemCount() const override;
  TQGrpField* ItemAt(int Index) const override;
  int FindItem(const QString& FieldName) const override;
  void MoveItem(int From, int To) override;

private:
  TGroupedFields* FFields = nullptr;
};

// "Суммируемые поля": the summed columns.
class TGridGrpEdtSum : public TGridGrpEdt {
  Q_OBJECT
public:
  explicit TGridGrpEdtSum(QWidget* Parent = nullptr);

  void SetFields(TSummedFields* Fields);
  TSummedFields* Fields() const { return FFields; }
  void GetColumns(QStringList& List) override;

protected:
  int ItemCount() const override;
  TQGrpField* ItemAt(int Index) const override;
  int FindItem(const QString& FieldName) const override;
  void MoveItem(int From, int To) override;

private:
  TSummedFields* FFields = nullptr;
};
