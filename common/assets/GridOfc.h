#pragma once
#include "GridSpr.h"

#include <QtGui/QAction>

class QMenu;

// An item of the drop-down add buttons: the kind of row it adds.
class TTBItemOfc_ : public QAction {
  Q_OBJECT
public:
  TTBItemOfc_(const QString& Caption, int Kind, QObject* Parent);
  int Kind;
};

// The list of references 8 and 160: objects and groups of OfCard with the person they are
// issued to and their centre. At the top of reference 8 the add buttons ask which kind to add.
class TGridOfc : public TGridSpr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridOfc(QWidget* Parent = nullptr);

  QAction* BtnAddGrp;
  // The kind new rows get, and the kind of the group the list stands in.
  int NewKind = 1;
  int GroupKind = 1;
  // Set while a group is being added.
  bool AddingGroup = false;

  void InitFromRef() override;
  void SetCurrentPath(const QString& Path) override;
  QString GetSelectFields() override;
  void AddJoins(QStringList& Sql) override;
  void GetColumns(QStringList& List) override;
  void EnsureFilterFields() override;
  TFormClass GetEditFormClass(int Action) override;
  void CheckAction(int& Action, const Variant& Key) override;

  // Adds a row (a group when Group) of Kind, then goes back to the group's kind.
  void AddOfKind(int Kind, bool Group);
  bool HasKindMenus() const { return FKindMenus; }

private:
  int RefKind() const;
  void RebuildAddButtons();
  bool FKindMenus = false;
  bool FItemRunning = false;
  QMenu* FAddMenu = nullptr;
  QMenu* FAddGrpMenu = nullptr;
};
