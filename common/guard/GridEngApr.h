#pragma once
// The alarm equipment of one technical object as a tree of devices and loops, either its work
// desk (editable) or one signed snapshot.
#include "AmbDateTime.h"
#include "AmbVariant.h"
#include "WindowActions.h"

#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QStandardItem;
class QStandardItemModel;
class QToolBar;
class QTreeView;
class TAmbQuery;
class TEngObjAprRec;
class TGridToolBarStyle;

// The data of a tree node: its key and its group (parent key).
class TGridTreeNode {
public:
  virtual ~TGridTreeNode() = default;
  Variant Key;
  Variant Group;
  virtual void Clear() {
    Key = Variant();
    Group = Variant();
  }
};

class TGridEngAprNode : public TGridTreeNode {
public:
  int Kind = 1;  // 0 contract-object node, 1 device or loop
  int AgrObjCode = 0;
  int RowType = 0;  // 1 device, 2 loop, 0 other or contract-object node
  int NomCode = 0;
  int OpsType = 0;
  double UU = 0;
  double InUU = 0;
  bool Expanded = false;
  int AprCount = 0;
  void Clear() override {
    TGridTreeNode::Clear();
    RowType = 0;
    NomCode = 0;
    OpsType = 0;
    AprCount = 0;
  }
};

// The text of a device or loop node from its row's values (FlgGrp, NomName, Comm, OpsType, Qnt,
// Wgh, GrpWgh, LoopWgh, HubWgh, DiodWgh).
struct TEngAprNodeValues {
  int FlgGrp = 0;
  QString NomName, Comm;
  int OpsType = 0;
  double Qnt = 0, Wgh = 0, GrpWgh = 0, LoopWgh = 0, HubWgh = 0, DiodWgh = 0;
};
QString EngAprNodeText(const TEngAprNodeValues& V);

// One printed line of the tree: the node's text, its depth, its number of children and whether
// it is drawn open.
struct TEngAprPrintRow {
  int Count = 0;
  bool Expanded = false;
  int Level = 0;
  QString Name;
};
// Four blanks a level, then "[-] " (open), "[+] " (closed) or four blanks (no children), then
// the name.
QString EngAprPrintLine(const TEngAprPrintRow& Row);

class TgridEngApr : public QWidget {
  Q_OBJECT
public:
  explicit TgridEngApr(QWidget* Parent = nullptr);
  ~TgridEngApr() override;

  // Written by the caller before the first build.
  int ObjCode = 0;
  int HstCode = 0;
  TDateTime HstDate;
  bool SignedView = false;
  // The contract object current in the embedding object window; 0 outside one.
  int CurAgrObjCode = 0;
  // 0 by devices, 1 by contract objects.
  int Grouping() const { return FGrouping; }
  void SetGrouping(int Mode);

  // Fired after every change of the device rows and after signing, restoring or rolling back.
  std::function<void()> OnChanged;
  // Stores the owning object while it has no key yet (a new object's window); true when it is
  // stored and ObjCode names it.
  std::function<bool()> StoreObject;
  // Picks a device type (reference 113); 0 cancels. Replaced by tests.
  std::function<int()> ChooseDeviceType;
  // Opens the edit window on Rec in Mode (1 add, 2 change, 3 delete, 4 view, 8 copy); true on OK.
  // It writes nothing: the tree writes the row afterwards.
  std::function<bool(TEngObjAprRec& Rec, int Mode)> EditRow;

  QToolBar* ToolBar = nullptr;
  QTreeView* Grid = nullptr;
  QLabel* lAgrObj = nullptr;
  QAction* ActAddDevice = nullptr;
  QAction* ActAddLoop = nullptr;
  QAction* ActSetAgr = nullptr;
  QAction* ActByDevices = nullptr;
  QAction* ActByObjects = nullptr;
  QAction* ActTable = nullptr;
  // "Настройка" → "Стиль отображения...": the toolbar's look, kept in the user's settings.
  QAction* ActSettings = nullptr;
  QAction* ActStyle = nullptr;
  TGridToolBarStyle* ToolbarStyle = nullptr;
  // Places and draws the toolbar by ToolbarStyle.
  void ApplyToolbarStyle();
  QAction* ActPrint = nullptr;
  QAction* ActPrintAll = nullptr;
  QAction* ActCard = nullptr;
  // Prints the tree (Печать, Печать всех) and the object's card; filled by the reports.
  static std::function<void(TgridEngApr* Tree, bool All)> PrintTree;
  static std::function<void(TgridEngApr* Tree)> PrintCard;

  // The allowed actions: toolbar items whose action (tag modulo 1000) is not among them are
  // hidden. All by default.
  void SetActions(const TActionSet& Set);
  // Shown on its own: builds the tree, runs it modally with Actions and answers the current key
  // when "Выбрать" closed it, else 0.
  int Execute(const TActionSet& Actions);
  QAction* ActSelect = nullptr;
  void Refresh();
  double Total() const { return FTotal; }
  int LatestSigning() const { return FLastHst; }
  TDateTime LatestSigningDate() const { return FLastHstDate; }
  QString RootText() const;
  // The node texts in tree order, four blanks a level, "[-] " before a node with children.
  QStringList TableLines() const;
  // "В виде таблицы": those lines in the query grid window.
  void ShowAsTable();
  // The nodes to print from the first top node, depth first: all of them open when All, else as
  // drawn; a loop's contents only when Loops.
  std::vector<TEngAprPrintRow> PrintRows(bool All, bool Loops) const;
  // The device or loop node of AprKey; null when missing.
  QStandardItem* FindNode(int AprKey) const;
  QStandardItem* Root() const;
  TGridEngAprNode* NodeOf(const QStandardItem* Item) const;
  int CurrentKey() const;
  void Select(QStandardItem* Item);

  // Adds a device (Kind 1) or loop (2) under the walk from the selected node.
  bool AddRow(int Kind);
  // Runs change (2), delete (3), view (4) or copy (8) on the selected row.
  bool RunAction(int Mode);
  // Drag and drop by the tree's rules.
  bool CanDrop(const QStandardItem* Dragged, const QStandardItem* Target) const;
  bool Drop(QStandardItem* Dragged, QStandardItem* Target);
  // "Уст.договор": the selected branch takes the current contract object.
  void SetContractObject();
  // "Переподп.": signs the work desk; "Отменить": the desk becomes the latest signing again.
  bool SignDesk();
  bool RestoreDesk();
  QAction* ActSign = nullptr;
  QAction* ActRestore = nullptr;
  QAction* ActHistory = nullptr;
  // Opens the signings list of the object; filled by the list.
  static std::function<void(TgridEngApr* Tree)> ShowSignings;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void showEvent(QShowEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;

private:
  void Build();
  void Clear();
  void UpdateCommands();
  void ExpandStored(QStandardItem* Item);
  void OnExpandChanged(const QModelIndex& Index, bool Expanded);
  bool RunChange(const QStringList& Lines);
  bool Allowed(int Action) const;
  int OpenMode() const;
  // Inserts (add, copy), updates or deletes Rec by Mode.
  static bool WriteRow(TEngObjAprRec& Rec, int Mode);
  QStandardItem* AddItem(QStandardItem* Parent, const QString& Text, std::unique_ptr<TGridEngAprNode> Node);

  std::unique_ptr<TAmbQuery> qSelect;
  QStandardItemModel* FModel = nullptr;
  std::vector<std::unique_ptr<TGridEngAprNode>> FNodes;
  int FGrouping = 0;
  int FLastHst = 0;
  TDateTime FLastHstDate;
  double FTotal = 0;
  TDateTime FDefaultBegDate;
  bool FBuilding = false;
  int FSelectKey = 0;
  QPoint FDragStart;
  QStandardItem* FDragging = nullptr;
  bool FStyleLoaded = false;
  TActionSet FActions;
  bool FActionsSet = false;
  bool FAccepted = false;
};
