#pragma once
#include "GridTreePath.h"
#include "UsrRights.h"

#include <QtCore/QPointer>

#include <functional>

class QMenu;
class QToolBar;
class QAction;
class TTableRec;
class TDBFlt;
class TSetOrder;

// The group tree beside a reference list turned into a window of its own: a toolbar of record
// actions under its own rights, a filter and sort order, and the reference's edit window behind
// the record actions.
class TGridTrefEdit : public TGridTreeGrp {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridTrefEdit(QWidget* Parent = nullptr);

  QToolBar* ButtonBar;
  QMenu* PMGrid;
  QAction* BtnAdd;
  QAction* BtnCopy;
  QAction* BtnChange;
  QAction* BtnView;
  QAction* BtnDelete;
  QAction* BtnFilter;
  QAction* BtnSort;
  QAction* BtnSelect;
  TSetOrder* Order;
  TDBFlt* Flt;

  // Notified after a record action succeeded.
  std::function<void(TGridTrefEdit*)> OnChange;
  // The edit window class of the record actions (the reference's, after SetRef).
  const QMetaObject* EditFormClass = nullptr;

  virtual int ActionOfItem(QObject* Component) const;
  virtual QAction* FindActionItem(int Action) const;
  virtual int KeyToAction(int Key, Qt::KeyboardModifiers Shift) const;
  virtual bool RunAction(int Action);
  virtual Variant GetCurrentKey() const;
  virtual Variant GetKeyValues() const;
  virtual Variant GetParentKey() const;
  virtual bool EditFilter();
  virtual void SetRecord(TTableRec* Rec) { FRecord = Rec; }
  TTableRec* Record() const { return FRecord; }
  virtual int GetItemCount() const;
  virtual QAction* GetItem(int Index) const;
  virtual void SetRights(const TActionSet& Set);
  const TActionSet& Rights() const { return FRights; }
  virtual TActionSet GetPresentActions() const;
  virtual void ApplyActions(const TActionSet& Set);
  virtual TActionSet GetRecordActions() const;
  virtual bool CanRunAction();
  virtual void DoChanged();
  virtual bool RunRecordAction(int Action);
  virtual bool ExecuteRecordAction(int Action);
  virtual bool PrepareRecord(int Action, const Variant& Key);
  virtual TAmbForm* CreateEditForm();
  virtual void SetupEditForm(int Action, TAmbForm* Form);
  virtual bool ShowEditForm(TAmbForm* Form);
  virtual void FreeEditForm(TAmbForm* Form);
  virtual void AfterEditForm() {}
  virtual QString GetLockComment() { return {}; }

  // Runs Action as a toolbar click or a key would (the item must be usable).
  bool TryAction(int Action, bool FromToolbar);
  // Moves the toolbar items into the popup menu while the paired list hides its toolbar.
  void ApplyToolbarStyle();

  void SetRef(TCustomRef* Ref) override;
  void NodeClick(TGridCustomTreeNode* Node) override;

  void FuncBarBtnClick(QAction* Item);

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void showEvent(QShowEvent* Event) override;

private:
  bool ItemUsable(QAction* Item) const;
  QList<QAction*> FItems;
  TActionSet FRights;
  TTableRec* FRecord = nullptr;
  QMenu* FGroupItem = nullptr;
  bool FInPopup = false;
};
