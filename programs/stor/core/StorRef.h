#pragma once
#include "AmbControlEventer.h"
#include "FormRef.h"
#include "GridSpr.h"
#include "RefClass.h"
#include "StorFlt.h"

#include <functional>

class QComboBox;
class TColumn;
class QGroupBox;
class QCheckBox;
class TFldEdit;

// The card files (reference 309) and document types (reference 310) with their list windows
// that carry the workplace's usage mark, and the card file's edit window.

inline const QString kStorDefPrefix = QStringLiteral("DefCard");

namespace StorHooks {
// Card files (Type 1) or document types (2) were changed or marked: the main window reloads
// the section's list and its menus. Empty: nothing to tell.
inline std::function<void(int Type)> DefinitionsChanged;
}  // namespace StorHooks

// Rights of both references: full with the right to set up card files, else view only.
void StorDefRights(TActionSet& Set);

class TStorCardDefRef : public TRefClass {
public:
  TStorCardDefRef(TRefListClass* List, const QString& TableName, const QString& Caption);
  void GetRights(TActionSet& Set) const override;
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
  QObject* CreateFieldEventer(QObject* Owner) override;
};

// Lookups over card files offer only those used at the workplace.
class TAmbFldStorCardDefEventer : public TAmbFldRefEventer {
  Q_OBJECT
public:
  explicit TAmbFldStorCardDefEventer(QObject* Owner = nullptr);
  void SetControl(QObject* Control) override;
  void AdjustSqlClause(const QString& Clause, QString& Sql) override;
};

// The join of the workplace's marks of definitions of Type (1 card files, 2 document types) on
// the key column, and the mark column.
QStringList StorPlaceJoin(int Type, const QString& KeyColumn);
QString StorPlaceMarkColumn();

// The common part of the two definition lists: the mark column, toggled by space or a click
// outside selection mode; selection mode lists marked rows only.
class TGridStorDefMarked : public TGridSpr {
  Q_OBJECT
public:
  explicit TGridStorDefMarked(int PlaceType, QWidget* Parent = nullptr);
  int PlaceType() const { return FPlaceType; }
  bool SelectionMode();
  // Adds or removes the workplace's mark of the current row, then reopens on it.
  void ToggleMark();
  void GetWhere(QString& Text) override;
  int Execute() override;
  bool GridKeyDown(int Key, Qt::KeyboardModifiers Shift) override;
  void DoAfterReopen() override;
  // A saved definition makes the main window reload its list.
  void DoDataChanged() override;

protected:
  virtual QString KeyColumn() const = 0;
  // The owning list of the section is marked changed so the main window reloads it.
  virtual void MarkChanged();
  bool IsCheckColumn(const QString& Field) const;
  QStringList FCheckColumns;

private:
  void DrawCell(TAmbDBGrid* G, QPainter* P, const QRect& R, TColumn* Column, unsigned State);
  int FPlaceType;
};

class TGridCardDef : public TGridStorDefMarked {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridCardDef(QWidget* Parent = nullptr);
  void GetColumns(QStringList& List) override;
  QString GetSelectFields() override;
  void AddJoins(QStringList& Sql) override;
  void SetDefaultOrder(QStringList& List) override;
  void CheckAction(int& Action, const Variant& Key) override;
  void SetupFields(TDataSet* DataSet) override;

protected:
  QString KeyColumn() const override { return kStorDefPrefix + QStringLiteral(".keycard"); }
};

// "Нет", "Учитывается", "Средняя" for price kinds 0, 1, 2.
QString CardCostKindText(int Kind);

class TFormCardDef : public TFormRef {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormCardDef(QWidget* Parent = nullptr);
  QGroupBox* GbMandatory = nullptr;
  QCheckBox* cbRspCode = nullptr;
  QCheckBox* cbSklCode = nullptr;
  QCheckBox* cbAccount = nullptr;
  QComboBox* cbCost = nullptr;
  QComboBox* cbByCostDst = nullptr;
  TFldEdit* eGrpNum = nullptr;
  QWidget* pGrpNum = nullptr;
  QCheckBox* cbIsMesto = nullptr;

  void SetRecord(TFldsRec* Rec) override;
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;
  void CostChanged();

private:
  void ToRecord(TFldsRec* Rec);
};
