#pragma once
#include "GrpRefClass.h"

#include <QtCore/QList>


inline constexpr int kOkdpRef = 42;
inline constexpr int kOkpdRef = 44;

// A classifier whose rows form a tree by parent Id (group rows marked "*"). Lists open one
// level at a time and without the tree.
class TIdTreeRefClass : public TGrpRefClass {
public:
  TIdTreeRefClass(TRefListClass* List, const QString& TableName, const QString& Caption, const QString& Table);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
  bool IsTreeRef() const override { return true; }
  void AfterCreate() override;
  // Codes repeat nowhere among live rows (groups do not scope them here).
  bool DuplicateExists(const TFldsRec* Rec) override;
  bool SelectValue(Variant& Key, QString& Text, bool Full, bool Modal) override;
  // A selection window opened on a stored row opens at that row's level.
  void PrepareSelectWindow(QWidget* Window) override;
  // The code column of the nomenclature this classifier fills.
  virtual QString NomColumn() const = 0;
  virtual int CodeWidth() const = 0;
  const QString& Table() const { return FTable; }

private:
  QString FTable;
};

class TOkdpRefClass : public TIdTreeRefClass {
public:
  TOkdpRefClass(TRefListClass* List, const QString& TableName, const QString& Caption);
  QString NomColumn() const override { return QStringLiteral("OKDP"); }
  int CodeWidth() const override { return 7; }
};

class TOkpdRefClass : public TIdTreeRefClass {
public:
  TOkpdRefClass(TRefListClass* List, const QString& TableName, const QString& Caption);
  QString NomColumn() const override { return QStringLiteral("OKPD"); }
  int CodeWidth() const override { return 12; }
};

TOkdpRefClass* OkdpRef();
TOkpdRefClass* OkpdRef();

// The code chosen in Ref's selection opened from Text, trimmed, into Code; false when nothing
// is chosen.
bool ChooseClassifierCode(TIdTreeRefClass* Ref, const QString& Text, QString& Code);
// An OKDP code chosen so, narrowed to the order OrderText when it holds a number.
bool ChooseOkdpCode(const QString& Text, const QString& OrderText, QString& Code);

// The indentation level of an OKDP code: trailing zeros do not count.
int CodeLevel(const QString& Code);

// The list statement of a classifier table (alias Alias) for group Group: zoomed, the group's
// row and its filtered children; else the group's row and every descendant (20 levels, a
// parent cycle ends the descent), filtered; at the top every filtered row. Top-level rows first.
QString IdTreeListSql(const QString& Table, const QString& Alias, bool WithOrd, int Group, bool Zoomed,
                      const QString& Where, const QString& OrderBy);

// Moves row Id under group Node as a group row. A drop on the row itself or on one of its
// descendants would make a parent cycle: refused with false, nothing written.
bool MoveIntoIdGroup(const QString& DatabaseName, const QString& Table, int Id, int Node);

// Writes Code into Column of the nomenclature items Keys: one statement in one transaction.
void SetNomenclatureCode(const QString& DatabaseName, const QString& Column, const QString& Code, const QList<int>& Keys);
