#pragma once
#include "GridSpr.h"
#include "GridWrp.h"

#include <functional>

class TField;

// Privileges: the per cent after the code and the name, blank for zero.
class TGridPrivRef : public TGridSpr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridPrivRef(QWidget* Parent = nullptr);
  void GetColumns(QStringList& List) override;
  QString GetSelectFields() override;
  void SetupFields(TDataSet* DataSet) override;
};

// The row of TblToTbl under Alias that links the guard kind KeyExpr of the reference whose table
// code is KindTable to its unit of measure. Names compare lower-cased, however a row was written.
QString GuardKindUnitLinkCond(const QString& Alias, const QString& KindTable, const QString& KeyExpr);

// Kinds of guarding with the unit of measure linked to each.
class TGridAgrMnsRef : public TGridSpr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridAgrMnsRef(QWidget* Parent = nullptr);
  void GetColumns(QStringList& List) override;
  QString GetSelectFields() override;
  void AddJoins(QStringList& Sql) override;
};

// Service organisations: the legal entities with a row in EngWhoSrv and its "ФГУП" mark. Adding
// picks a legal entity; deleting removes only its service row.
class TGridWhoSrvRef : public TGridSpr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridWhoSrvRef(QWidget* Parent = nullptr);
  void GetColumns(QStringList& List) override;
  QString GetSelectFields() override;
  void AddJoins(QStringList& Sql) override;
  void ApplyRefRights() override;
  bool ExecuteRecordAction(int Action) override;
  bool GridKeyDown(int Key, Qt::KeyboardModifiers Shift) override;

  // Makes the legal entity a service organisation (its row written anew) and shows it.
  void AddOrganisation(int FrmCode);
  // The current row's FGUP 0 <-> 1.
  void ToggleFgup();

private:
  int CurrentCode() const;
  void ReopenAt(int Code);
};

// Workplaces; while the marks switch is on, the mark "Исп." and the order "№№" of each place
// come first and the list is ordered by them.
class TGridAgrWrp : public TGridWrp {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridAgrWrp(QWidget* Parent = nullptr);
  void SetRef(TCustomRef* Ref) override;
  void GetColumns(QStringList& List) override;
  QString GetSelectFields() override;
  void AddJoins(QStringList& Sql) override;
  void SetDefaultOrder(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  TFormClass GetEditFormClass(int Action) override;
  bool GridKeyDown(int Key, Qt::KeyboardModifiers Shift) override;

  bool SelectionMode();
  // Flips the current place's mark, keeping its number.
  void ToggleMark();

private:
  bool FMarks = false;
};

// Draws Column of Grid's window as a check box (ticked as Ticked says, greyed unless Enabled) and
// runs Toggle (which runs its work as a command of the window) on a click inside the box.
void InstallCheckColumn(TGridSpr* Window, const QString& Column, std::function<bool(const TField*)> Ticked,
                        std::function<bool()> Enabled, std::function<void()> Toggle);
