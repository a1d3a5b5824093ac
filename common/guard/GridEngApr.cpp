/*
 * Shows an object's equipment as a tree and edits it. HstCode 0 is the editable work desk; any
 * other value is a signed snapshot that can only be viewed. Build reads the rows into a flat list
 * under the root, then moves each below its parent. Tree items hold only an index into FNodes,
 * where the row data lives. Changes to rows follow one path: check the rights, run the dialog,
 * write the row and recalculate the weights in one transaction, then Refresh, which rebuilds the
 * tree and discards all earlier item and node pointers.
 */
#include "GridEngApr.h"

#include "AgrSets.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "CustomRef.h"
#include "DataSet.h"
#include "DisplayFormats.h"
#include "EngEquipment.h"
#include "EngRecords.h"
#include "EngTransaction.h"
#include "FldRec.h"
#include "FormEngApr.h"
#include "FormAmbStyle.h"
#include "FormEngObjHst.h"
#include "GridToolBarStyle.h"
#include "MTable.h"
#include "QueryWindow.h"
#include "WindowActions.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "StrUtils.h"

#include <QtGui/QStandardItemModel>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace {

// Holds the node's position in FNodes, not a pointer; an item without this data is the root.
const int kNodeRole = Qt::UserRole + 1;

QString U(const char* S) { return QString::fromUtf8(S); }
// Shows up to three decimals and drops trailing zeros: 0.250 becomes "0.25" and 2 stays "2".
QString Num(double V) { return FormatFloat(QStringLiteral("0.###"), V); }

// The tag is a group times 1000 plus an action number, so 2008 is group 2, action 8.
// UpdateCommands takes it apart to enable and show the button.
QAction* Tagged(QToolBar* Bar, const char* Text, int Tag) {
  QAction* a = Bar->addAction(QString::fromUtf8(Text));
  a->setProperty("Tag", Tag);
  return a;
}

}  // namespace

// Builds the caption from a name part and a weight part. A type 1 device "Датчик" with comment
// "коридор" and quantity 3 starts as "(Датчик)коридор(3 шт.)".
QString EngAprNodeText(const TEngAprNodeValues& V) {
  QString s;
  if (V.FlgGrp == 1) {
    if (!V.NomName.trimmed().isEmpty()) s = QLatin1Char('(') + V.NomName.trimmed() + QLatin1Char(')');
    s += V.Comm;
    // Rounded half to even, as the quantity of detectors is counted.
    const double q = std::nearbyint(V.Qnt);
    // A quantity that rounds to 0, such as 0.4, is left out altogether.
    if (V.OpsType == 1 && q != 0) s += QLatin1Char('(') + QString::number(q, 'f', 0) + U(" шт.)");
  } else if (V.FlgGrp == 2) {
    s = U("(Шлейф)") + V.Comm;
  } else {
    s = V.Comm;
  }
  QString u;
  if (V.FlgGrp == 2) {
    // For a loop, the fifth term is what remains of the group weight after the four known parts.
    // With 0.5, 0.3, 0.2 and 0.1 out of 2 the text is "0.5+0.3+0.2+0.1+0.9=2". Zero terms are
    // printed too, so the positions keep their meaning.
    u = Num(V.Wgh) + QLatin1Char('+') + Num(V.LoopWgh) + QLatin1Char('+') + Num(V.HubWgh) + QLatin1Char('+') + Num(V.DiodWgh) +
        QLatin1Char('+') + Num(V.GrpWgh - V.Wgh - V.LoopWgh - V.HubWgh - V.DiodWgh) + QLatin1Char('=') + Num(V.GrpWgh);
  } else if (V.Wgh != 0) {
    // The sum is written out only when the group weight adds something: own 1 and group 3 give
    // "1+2=3", own 1 and group 1 or 0 give "1".
    u = V.GrpWgh == 0 || V.GrpWgh == V.Wgh ? Num(V.Wgh) : Num(V.Wgh) + QLatin1Char('+') + Num(V.GrpWgh - V.Wgh) + QLatin1Char('=') + Num(V.GrpWgh);
  } else if (V.GrpWgh != 0) {
    u = Num(V.GrpWgh);
  }
  if (!u.isEmpty()) s += U("(УУ:") + u + QLatin1Char(')');
  return s;
}

TgridEngApr::TgridEngApr(QWidget* Parent) : QWidget(Parent), qSelect(std::make_unique<TAmbQuery>()) {
  setObjectName(QStringLiteral("gridEngApr"));
  setWindowTitle(U("Приборы по объекту"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  ToolBar = new QToolBar(this);
  ToolBar->setObjectName(QStringLiteral("ToolBar"));
  lay->addWidget(ToolBar);
  lAgrObj = new QLabel(this);
  lAgrObj->setObjectName(QStringLiteral("lAgrObj"));
  lay->addWidget(lAgrObj);
  Grid = new QTreeView(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->setHeaderHidden(true);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FModel = new QStandardItemModel(this);
  Grid->setModel(FModel);
  // Qt delivers mouse events of a scroll area to its viewport but key events to the view itself,
  // so eventFilter has to watch both.
  Grid->viewport()->installEventFilter(this);
  Grid->installEventFilter(this);
  lay->addWidget(Grid);

  // Group 1 needs only a root, which lets the first device be added to an empty desk.
  QAction* add = Tagged(ToolBar, "Добавить", 1001);
  auto* menu = new QMenu(this);
  ActAddDevice = menu->addAction(U("Добавить прибор"));
  ActAddLoop = menu->addAction(U("Добавить шлейф"));
  add->setMenu(menu);
  if (auto* b = qobject_cast<QToolButton*>(ToolBar->widgetForAction(add))) b->setPopupMode(QToolButton::InstantPopup);
  // The argument becomes the new row's FlgGrp: 1 for a device, 2 for a loop.
  connect(ActAddDevice, &QAction::triggered, this, [this] { AddRow(1); });
  connect(ActAddLoop, &QAction::triggered, this, [this] { AddRow(2); });
  connect(Tagged(ToolBar, "Копировать", 2008), &QAction::triggered, this, [this] { RunAction(8); });
  connect(Tagged(ToolBar, "Изменить", 2002), &QAction::triggered, this, [this] { RunAction(2); });
  connect(Tagged(ToolBar, "Просмотр", 2004), &QAction::triggered, this, [this] { RunAction(4); });
  connect(Tagged(ToolBar, "Удалить", 2003), &QAction::triggered, this, [this] { RunAction(3); });
  connect(Tagged(ToolBar, "Обновить", 9013), &QAction::triggered, this, [this] { Refresh(); });
  ActSelect = Tagged(ToolBar, "Выбрать", 2005);
  connect(ActSelect, &QAction::triggered, this, [this] {
    // Set before closing, because the loop in Execute ends once the window is hidden and then
    // reads this flag.
    FAccepted = true;
    close();
  });
  // Has no tag, so the loops in UpdateCommands pass it by and its visibility is set there
  // separately.
  ActSetAgr = ToolBar->addAction(U("Уст.договор"));
  ActSetAgr->setToolTip(U("Установить дог.объект по ветке приборов"));
  connect(ActSetAgr, &QAction::triggered, this, [this] { SetContractObject(); });
  ActSign = ToolBar->addAction(U("Переподп."));
  ActSign->setToolTip(U("Переподписать"));
  // Action part 0 keeps the general visibility rule away from this button; UpdateCommands decides
  // about it on its own.
  ActSign->setProperty("Tag", 1000);
  connect(ActSign, &QAction::triggered, this, [this] { SignDesk(); });
  ActRestore = ToolBar->addAction(U("Отменить"));
  ActRestore->setToolTip(U("Восстановить по последнему подписанному"));
  ActRestore->setProperty("Tag", 1000);
  connect(ActRestore, &QAction::triggered, this, [this] { RestoreDesk(); });
  ActHistory = ToolBar->addAction(U("История"));
  connect(ActHistory, &QAction::triggered, this, [this] {
    if (ShowSignings) ShowSignings(this);
  });
  ActByDevices = ToolBar->addAction(U("По приборам"));
  ActByObjects = ToolBar->addAction(U("По объектам"));
  connect(ActByDevices, &QAction::triggered, this, [this] { SetGrouping(0); });
  connect(ActByObjects, &QAction::triggered, this, [this] { SetGrouping(1); });
  ActPrint = ToolBar->addAction(U("Печать"));
  ActPrint->setToolTip(U("Печать приборов,как они изображены"));
  connect(ActPrint, &QAction::triggered, this, [this] {
    if (PrintTree) PrintTree(this, false);
  });
  ActPrintAll = ToolBar->addAction(U("Печать всех"));
  ActPrintAll->setToolTip(U("Печать всех приборов"));
  connect(ActPrintAll, &QAction::triggered, this, [this] {
    if (PrintTree) PrintTree(this, true);
  });
  ActCard = ToolBar->addAction(U("Паспорт"));
  ActCard->setToolTip(U("Печать паспорта объекта"));
  connect(ActCard, &QAction::triggered, this, [this] {
    // The card is of a stored object: a new one is stored first.
    if (!ObjCode && (!StoreObject || !StoreObject())) return;
    if (PrintCard) PrintCard(this);
  });
  ToolbarStyle = new TGridToolBarStyle(this);
  ActSettings = ToolBar->addAction(U("Настройка"));
  auto* settings = new QMenu(this);
  ActStyle = settings->addAction(U("Стиль отображения..."));
  ActSettings->setMenu(settings);
  if (auto* b = qobject_cast<QToolButton*>(ToolBar->widgetForAction(ActSettings))) b->setPopupMode(QToolButton::InstantPopup);
  connect(ActStyle, &QAction::triggered, this, [this] {
    if (ShowStyleWindow(ToolbarStyle)) ApplyToolbarStyle();
  });
  ActTable = ToolBar->addAction(U("В виде таблицы"));
  ActTable->setToolTip(U("Показать приборы в виде таблицы"));
  connect(ActTable, &QAction::triggered, this, [this] { ShowAsTable(); });

  connect(Grid, &QTreeView::expanded, this, [this](const QModelIndex& I) { OnExpandChanged(I, true); });
  connect(Grid, &QTreeView::collapsed, this, [this](const QModelIndex& I) { OnExpandChanged(I, false); });

  // A default that the embedding code can replace. It returns 0 both when the reference is absent
  // and when nothing is chosen, and AddRow then stops.
  ChooseDeviceType = [] {
    TCustomRef* ref = FindRefByNumber(113);
    if (!ref) return 0;
    Variant key(0);
    QString text;
    return ref->SelectValue(key, text, true, true) ? key.ToInt() : 0;
  };
  // The default dialog for adding, changing, copying, deleting and viewing; true means the user
  // confirmed. AddRow and RunAction write the record only after that.
  EditRow = [this](TEngObjAprRec& Rec, int Mode) {
    std::unique_ptr<TformEngApr> form(TChildFormAvto::CreateForRecord<TformEngApr>(this, Mode, &Rec));
    // The tree writes the row after the dialog, with the recalculation, in one transaction.
    form->WritesRecord = false;
    return form->ShowModal() == mrOk;
  };
}

TgridEngApr::~TgridEngApr() = default;

void TgridEngApr::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  // The style is read once, at the first showing, so hiding and showing the page again keeps the
  // style in use.
  if (FStyleLoaded) return;
  FStyleLoaded = true;
  ToolbarStyle->LoadFromIni();
  ApplyToolbarStyle();
}

void TgridEngApr::hideEvent(QHideEvent* Event) {
  // Without this test, a page hidden before its style was loaded would overwrite the stored
  // settings with the initial ones.
  if (FStyleLoaded) ToolbarStyle->SaveToIni();
  QWidget::hideEvent(Event);
}

void TgridEngApr::ApplyToolbarStyle() {
  ToolBar->setVisible(ToolbarStyle->GetVisible());
  auto* lay = static_cast<QVBoxLayout*>(layout());
  // Taken out first, so that lay->count() below is the position after the last remaining widget.
  lay->removeWidget(ToolBar);
  // Only above or below the tree: the page has no room beside it.
  const quint8 align = ToolbarStyle->GetAlign();
  lay->insertWidget(align == 2 ? lay->count() : 0, ToolBar);
  // Bit 1 asks for captions and bit 2 for pictures. If some button has a picture, 3 gives text
  // beside icon, 1 text only, and 2 or 0 icons only.
  const quint8 view = ToolbarStyle->GetButtonView();
  bool icons = false;
  for (QAction* a : ToolBar->actions()) icons = icons || !a->icon().isNull();
  // Items without pictures keep their captions whatever the style says.
  const bool captions = (view & 1) || !icons;
  ToolBar->setToolButtonStyle(captions && (view & 2) ? Qt::ToolButtonTextBesideIcon
                              : captions             ? Qt::ToolButtonTextOnly
                                                     : Qt::ToolButtonIconOnly);
  for (QAction* a : ToolBar->actions())
    if (auto* b = qobject_cast<QToolButton*>(ToolBar->widgetForAction(a))) b->setAutoRaise(ToolbarStyle->GetFlat());
}

void TgridEngApr::SetGrouping(int Mode) {
  FGrouping = Mode;
  // Remembers the selected row, so the tree regrouped by Refresh opens on the same device.
  FSelectKey = CurrentKey();
  Refresh();
}

QStandardItem* TgridEngApr::Root() const { return FModel->rowCount() ? FModel->item(0) : nullptr; }

// Returns nullptr for the root as well as for a null item. Several callers rely on that to tell a
// row directly under the root from one under a contract or a device.
TGridEngAprNode* TgridEngApr::NodeOf(const QStandardItem* Item) const {
  if (!Item) return nullptr;
  const QVariant v = Item->data(kNodeRole);
  return v.isValid() ? FNodes[static_cast<size_t>(v.toInt())].get() : nullptr;
}

QString TgridEngApr::RootText() const {
  if (HstCode) return U("История приборов за ") + DateToStrDmy(HstDate) + U(". (УУ:") + Num(FTotal) + QLatin1Char(')');
  return U("Рабочий стол приборов. (УУ:") + Num(FTotal) + QLatin1Char(')');
}

QStandardItem* TgridEngApr::AddItem(QStandardItem* Parent, const QString& Text, std::unique_ptr<TGridEngAprNode> Node) {
  auto* item = new QStandardItem(Text);
  // The index is taken before the node is pushed, so it is the place the node is about to get. It
  // stays valid until Clear, as nodes are only appended in between.
  item->setData(static_cast<int>(FNodes.size()), kNodeRole);
  FNodes.push_back(std::move(Node));
  Parent->appendRow(item);
  return item;
}

void TgridEngApr::Clear() {
  // Items and nodes are emptied together, because an item left behind would index into a vector
  // that no longer has its node.
  FModel->clear();
  FNodes.clear();
}

// Works in stages: find the signing and total, create the root, sum the contract objects, read all
// rows flat under the root, link them, and finally restore the expansion. A failed query in a
// later stage reports the error and leaves what was built so far.
void TgridEngApr::Build() {
  // While set, OnExpandChanged ignores the view's signals, so restoring the expansion does not
  // write it back. Every exit has to reset it.
  FBuilding = true;
  Clear();
  FTotal = 0;
  const QString obj = SqlIntLiteral(ObjCode);
  try {
    if (SignedView || HstCode == 0) {
      int key = 0;
      TDateTime date;
      LastSigning(qSelect.get(), ObjCode, key, date);
      // The signed view moves itself to the latest signing at each build. If there is none, the
      // model stays without even a root, and Root() returns nullptr.
      if (SignedView) {
        HstCode = key;
        HstDate = date;
        if (!key) {
          FBuilding = false;
          return;
        }
      } else {
        // On the desk the latest signing is only remembered; RestoreDesk and the state of its
        // button depend on it.
        FLastHst = key;
        FLastHstDate = date;
      }
    }
    FTotal = ObjectEquipmentTotal(qSelect.get(), ObjCode, HstCode);
  } catch (const std::exception&) {
    // The total is only shown, so failing to get it does not prevent the tree from being built.
    FTotal = 0;
  }
  auto* root = new QStandardItem(RootText());
  FModel->appendRow(root);

  std::map<int, QStandardItem*> agrNodes;
  // The desk needs this breakdown even when grouped by devices, because its total is the sum of
  // these rows. A snapshot needs it only for the contract nodes.
  if (HstCode == 0 || FGrouping == 1) {
    QStringList lines;
    AgreementObjectBreakdown(lines, true, QStringLiteral("tmp_GEngAprAgr"), HstCode, ObjCode);
    qSelect->Close();
    try {
      RunQueryLines(qSelect.get(), false, lines);
      RunQueryLines(qSelect.get(), true,
                    {QStringLiteral("SELECT AgrCode AS ObjKey, ObjName AS NomName, AgrNum, SgnDate, GrpWgh, Wgh FROM tmp_GEngAprAgr ORDER BY AgrCode")});
    } catch (const EAmbError& e) {
      qSelect->Close();
      ShowQueryError(e);
      FBuilding = false;
      return;
    }
    double sum = 0;
    for (qSelect->First(); !qSelect->Eof(); qSelect->Next()) {
      const int key = qSelect->FieldByName(QStringLiteral("ObjKey"))->AsInteger();
      sum += qSelect->FieldByName(QStringLiteral("GrpWgh"))->AsFloat();
      // Grouped by devices, only the sum above is wanted.
      if (FGrouping != 1) continue;
      auto node = std::make_unique<TGridEngAprNode>();
      // Kind 0 marks a contract heading. Its key is a contract object's, not an equipment row's,
      // so the editing methods test for Kind 1.
      node->Kind = 0;
      node->Key = Variant(key);
      node->Group = Variant(0);
      node->AgrObjCode = key;
      node->Expanded = true;
      const QString text = key == 0 ? U("Без договора")
                                    : U("Договор № ") + qSelect->FieldByName(QStringLiteral("AgrNum"))->AsString().trimmed() + U(" от ") +
                                          DateToStrDmy(qSelect->FieldByName(QStringLiteral("SgnDate"))->AsDateTime()) + U("; на объект:") +
                                          qSelect->FieldByName(QStringLiteral("NomName"))->AsString();
      agrNodes[key] = AddItem(root, text, std::move(node));
    }
    qSelect->Close();
    // Removes the table so that the next build can use the same name again.
    RunQueryLines(qSelect.get(), false, {QStringLiteral("DROP TABLE IF EXISTS tmp_GEngAprAgr")});
    if (HstCode == 0) {
      // Replaces the total found earlier, and the root caption made from it is written anew. A
      // snapshot keeps the earlier total.
      FTotal = sum;
      root->setText(RootText());
    }
  }

  try {
    // The left joins keep rows without an entry in the reference tables, such as loops. AprCount
    // comes from the table rather than the tree and is checked again by CanDrop.
    RunQueryLines(qSelect.get(), true,
                  {QStringLiteral("SELECT a.AprKey, a.FlgGrp, a.GrpCode, a.ObjCode, a.Qnt, n.name AS NomName, o.OpsType, a.NomCode, a.INumber,"
                                  " a.Wgh, a.PlnWgh, a.GrpWgh, a.HubWgh, a.DiodWgh, a.LoopWgh, a.Comm, a.AgrObjCode, a.BegDate, o.UU, o.InUU,"
                                  " (SELECT count(*) FROM EngObjApr c WHERE c.GrpCode=a.AprKey) AS AprCount, a.FlgZoom"
                                  " FROM EngObjApr a LEFT JOIN nomenclature n ON n.keynom=a.NomCode"
                                  " LEFT JOIN nomops o ON o.nomcode=a.NomCode AND a.NomCode<>0"
                                  " WHERE a.ObjCode=") +
                   obj + QStringLiteral(" AND a.HstCode=") + SqlIntLiteral(HstCode) + QStringLiteral(" ORDER BY a.AprKey")});
  } catch (const EAmbError& e) {
    qSelect->Close();
    ShowQueryError(e);
    FBuilding = false;
    return;
  }
  FDefaultBegDate = TDateTime::Today();
  std::map<QString, QStandardItem*> devices;  // keys as text, as they are linked
  std::vector<std::pair<QStandardItem*, int>> items;
  bool first = true;
  for (qSelect->First(); !qSelect->Eof(); qSelect->Next()) {
    const auto f = [this](const char* N) { return qSelect->FieldByName(QLatin1String(N)); };
    // The row with the lowest key supplies the begin date offered for new rows; an empty desk, or
    // a first row without a date, offers today.
    if (first && !f("BegDate")->IsNull()) FDefaultBegDate = f("BegDate")->AsDateTime();
    first = false;
    auto node = std::make_unique<TGridEngAprNode>();
    node->Kind = 1;
    node->Key = Variant(f("AprKey")->AsInteger());
    node->Group = Variant(f("GrpCode")->AsInteger());
    node->AgrObjCode = f("AgrObjCode")->AsInteger();
    // Any group flag other than 1 or 2 is stored as 0, which fits neither the device nor the loop
    // rules for dropping.
    node->RowType = f("FlgGrp")->AsInteger() == 1 || f("FlgGrp")->AsInteger() == 2 ? f("FlgGrp")->AsInteger() : 0;
    node->NomCode = f("NomCode")->AsInteger();
    node->OpsType = f("OpsType")->AsInteger();
    node->UU = f("UU")->AsFloat();
    node->InUU = f("InUU")->AsFloat();
    node->Expanded = f("FlgZoom")->AsInteger() == 1;
    node->AprCount = f("AprCount")->AsInteger();
    TEngAprNodeValues v;
    v.FlgGrp = f("FlgGrp")->AsInteger();
    v.NomName = f("NomName")->AsString();
    v.Comm = f("Comm")->AsString();
    v.OpsType = node->OpsType;
    v.Qnt = f("Qnt")->AsFloat();
    v.Wgh = f("Wgh")->AsFloat();
    v.GrpWgh = f("GrpWgh")->AsFloat();
    v.LoopWgh = f("LoopWgh")->AsFloat();
    v.HubWgh = f("HubWgh")->AsFloat();
    v.DiodWgh = f("DiodWgh")->AsFloat();
    // Read now, because the next line moves the node away.
    const int key = node->Key.ToInt();
    QStandardItem* item = AddItem(root, EngAprNodeText(v), std::move(node));
    devices[QString::number(key)] = item;
    items.emplace_back(item, key);
  }
  qSelect->Close();
  // Linking: each node moves under its parent, in the order of the keys as text.
  for (auto& [text, item] : devices) {
    TGridEngAprNode* n = NodeOf(item);
    QStandardItem* parent = nullptr;
    const int grp = n->Group.ToInt();
    if (grp != 0) {
      auto it = devices.find(QString::number(grp));
      // A missing parent, or a row naming itself as parent, counts as having none.
      if (it != devices.end() && it->second != item) parent = it->second;
    }
    // Only rows without a device parent go under a contract heading; their descendants follow
    // along with them. If the heading is missing too, the row stays under the root.
    if (!parent && FGrouping == 1) {
      auto it = agrNodes.find(n->AgrObjCode);
      if (it != agrNodes.end()) parent = it->second;
    }
    if (!parent) continue;
    // A row whose parent lies below it would leave the tree; it stays where it is.
    bool cycle = false;
    // Suppose row 11 names 12 as parent and 12 names 11. Row 11 moves below 12 first; then the
    // climb from 11 meets 12 itself, so 12 stays under the root.
    for (QStandardItem* p = parent; p; p = p->parent())
      if (p == item) cycle = true;
    if (cycle) continue;
    QStandardItem* from = item->parent() ? item->parent() : root;
    // takeRow detaches the item without deleting it, so the pointers kept in the maps remain good.
    QList<QStandardItem*> row = from->takeRow(item->row());
    parent->appendRow(row);
  }
  Grid->expand(root->index());
  // Done after the linking, when every item has reached its final place.
  for (int i = 0; i < root->rowCount(); ++i) ExpandStored(root->child(i));
  FBuilding = false;
}

void TgridEngApr::ExpandStored(QStandardItem* Item) {
  TGridEngAprNode* n = NodeOf(Item);
  Grid->setExpanded(Item->index(), n && n->Expanded);
  for (int i = 0; i < Item->rowCount(); ++i) ExpandStored(Item->child(i));
}

void TgridEngApr::OnExpandChanged(const QModelIndex& Index, bool Expanded) {
  if (FBuilding) return;
  TGridEngAprNode* n = NodeOf(FModel->itemFromIndex(Index));
  // Only equipment rows have a stored expansion; the root and the contract headings do not.
  if (!n || n->Kind != 1) return;
  n->Expanded = Expanded;
  try {
    // Written straight away, outside any recalculation, since it affects only how the tree opens
    // next time.
    RunQueryLines(qSelect.get(), false,
                  {QStringLiteral("UPDATE EngObjApr SET FlgZoom=") + QString::number(Expanded ? 1 : 0) + QStringLiteral(" WHERE AprKey=") +
                   SqlIntLiteral(n->Key.ToInt())});
  } catch (const EAmbError& e) {
    ShowQueryError(e);
  }
}

QStandardItem* TgridEngApr::FindNode(int AprKey) const {
  std::function<QStandardItem*(QStandardItem*)> walk = [&](QStandardItem* I) -> QStandardItem* {
    TGridEngAprNode* n = NodeOf(I);
    // The Kind test matters because a contract heading may carry the same number as an equipment
    // row.
    if (n && n->Kind == 1 && n->Key.ToInt() == AprKey) return I;
    for (int i = 0; i < I->rowCount(); ++i)
      if (QStandardItem* f = walk(I->child(i))) return f;
    return nullptr;
  };
  return Root() ? walk(Root()) : nullptr;
}

// Returns 0 when nothing is selected and also on the root or a contract heading, so 0 reads as "no
// equipment row".
int TgridEngApr::CurrentKey() const {
  TGridEngAprNode* n = NodeOf(FModel->itemFromIndex(Grid->currentIndex()));
  return n && n->Kind == 1 ? n->Key.ToInt() : 0;
}

void TgridEngApr::Select(QStandardItem* Item) {
  if (Item) Grid->setCurrentIndex(Item->index());
}

void TgridEngApr::Refresh() {
  // A key left by the last operation wins over the current row and is used once. It has to be read
  // before Build, which deletes the items.
  const int key = FSelectKey ? FSelectKey : CurrentKey();
  FSelectKey = 0;
  Build();
  QStandardItem* item = key ? FindNode(key) : nullptr;
  // Falls back to the root when the row has gone, for example after deleting the last child of a
  // group.
  Select(item ? item : Root());
  UpdateCommands();
  if (lAgrObj) {
    QString text;
    // The caption names the current contract object. If the query fails or finds nothing, the
    // label is simply emptied.
    if (CurAgrObjCode) {
      try {
        RunQueryLines(qSelect.get(), true,
                      {QStringLiteral("SELECT h.AgrNum, h.SgnDate, o.Name FROM AgrObj o JOIN AgrHdr h ON h.AgrKey=o.AgrCode WHERE o.ObjKey=") +
                       SqlIntLiteral(CurAgrObjCode)});
        if (!qSelect->IsEmpty())
          text = U("Договор № ") + qSelect->Fields(0)->AsString().trimmed() + U(" от ") + DateToStrDmy(qSelect->Fields(1)->AsDateTime()) +
                 U("; на объект:") + qSelect->Fields(2)->AsString();
      } catch (const EAmbError&) {
      }
      qSelect->Close();
    }
    lAgrObj->setText(text);
  }
}

int TgridEngApr::Execute(const TActionSet& Actions) {
  FAccepted = false;
  // Changing window flags hides a widget in Qt, so this comes before show().
  setWindowFlag(Qt::Dialog);
  setWindowModality(Qt::ApplicationModal);
  SetActions(Actions);
  Refresh();
  show();
  while (isVisible()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  // The selection is read after the window has closed. Accepting while the root or a contract
  // heading is current also returns 0.
  return FAccepted ? CurrentKey() : 0;
}

// Until SetActions has been called, nothing is restricted.
bool TgridEngApr::Allowed(int Action) const { return !FActionsSet || InActionSet(Action, FActions); }

// A row opens to be changed where that is allowed, else to be viewed, as in the lists.
int TgridEngApr::OpenMode() const { return HstCode == 0 && Allowed(actChange) ? actChange : actView; }

void TgridEngApr::SetActions(const TActionSet& Set) {
  FActions = Set;
  FActionsSet = true;
  UpdateCommands();
}

void TgridEngApr::UpdateCommands() {
  QStandardItem* root = Root();
  const bool any = root != nullptr;
  const bool rows = root && root->rowCount() > 0;
  for (QAction* a : ToolBar->actions()) {
    const int tag = a->property("Tag").toInt();
    if (!tag) continue;
    const int group = tag / 1000;
    // Group 9 is enabled at all times, group 1 needs a root, and the rest need at least one row.
    // On an empty desk 1001 is enabled, while 2008 is not.
    a->setEnabled(group == 9 || (group == 1 ? any : rows));
    // Adding, signing and restoring belong to the desk grouped by devices. The lines below
    // likewise bar copying when grouped by objects, and copying, changing and deleting in a
    // snapshot.
    if (group == 1 && (HstCode != 0 || FGrouping == 1)) a->setEnabled(false);
    if (tag == 2008 && FGrouping == 1) a->setEnabled(false);
    if ((tag == 2008 || tag == 2002 || tag == 2003) && HstCode != 0) a->setEnabled(false);
  }
  // Sign and restore (tag 1000) and "Уст.договор" change the desk as adding does.
  const auto allowed = [this](int Action) { return Allowed(Action); };
  for (QAction* a : ToolBar->actions()) {
    const int tag = a->property("Tag").toInt();
    // Tag 1000 leaves remainder 0, so signing and restoring are not hidden or shown here.
    if (tag && tag % 1000) a->setVisible(allowed(tag % 1000));
  }
  // Choosing only where a caller asked for it.
  ActSelect->setVisible(FActionsSet && InActionSet(actSelect, FActions));
  // Needs a current contract object to assign and some rows to assign it to.
  ActSetAgr->setVisible(HstCode == 0 && rows && CurAgrObjCode != 0 && allowed(actAdd));
  const bool desk = HstCode == 0 && !SignedView && allowed(actAdd);
  ActHistory->setVisible(desk);
  ActRestore->setVisible(desk);
  // Runs after the tag loop and so replaces the state set there; there must be an earlier signing
  // to go back to.
  ActRestore->setEnabled(desk && FLastHst != 0);
  ActSign->setVisible(desk);
  ActSign->setEnabled(desk && rows);
}

QStringList TgridEngApr::TableLines() const {
  QStringList lines;
  std::function<void(QStandardItem*, int)> walk = [&](QStandardItem* I, int Level) {
    // Writes the whole tree whatever is collapsed, so each item with children gets the open mark.
    // Every level indents by four blanks.
    lines << QString(Level * 4, QLatin1Char(' ')) + (I->rowCount() ? QStringLiteral("[-] ") : QStringLiteral("    ")) + I->text();
    for (int i = 0; i < I->rowCount(); ++i) walk(I->child(i), Level + 1);
  };
  if (Root()) walk(Root(), 0);
  return lines;
}

// The mark is four characters wide in each case, so names on one level line up. Level 1 with two
// collapsed children and name "X" gives four blanks and "[+] X".
QString EngAprPrintLine(const TEngAprPrintRow& Row) {
  const QString mark = Row.Count == 0 ? QStringLiteral("    ") : Row.Expanded ? QStringLiteral("[-] ") : QStringLiteral("[+] ");
  return QString(Row.Level * 4, QLatin1Char(' ')) + mark + Row.Name;
}

// Collects the rows from the top down. With All the whole tree counts as open; otherwise a
// collapsed item is listed without its children.
std::vector<TEngAprPrintRow> TgridEngApr::PrintRows(bool All, bool Loops) const {
  std::vector<TEngAprPrintRow> rows;
  std::function<void(QStandardItem*, int)> walk = [&](QStandardItem* I, int Level) {
    const bool open = All || Grid->isExpanded(I->index());
    rows.push_back({I->rowCount(), open, Level, I->text()});
    const TGridEngAprNode* node = NodeOf(I);
    const bool loop = node && node->Kind == 1 && node->RowType == 2;
    // With Loops false a loop's own row is still listed, with its child count, but the walk stops
    // there.
    if (I->rowCount() == 0 || !open || (loop && !Loops)) return;
    for (int i = 0; i < I->rowCount(); ++i) walk(I->child(i), Level + 1);
  };
  for (int i = 0; i < FModel->rowCount(); ++i) walk(FModel->item(i), 0);
  return rows;
}

void TgridEngApr::ShowAsTable() {
  TMTable table;
  table.CreateField(QStringLiteral("Name"), ftString, 255)->SetDisplayLabel(U("Приборы"));
  table.Open();
  for (const QString& line : TableLines()) {
    table.Append();
    table.FieldByName(QStringLiteral("Name"))->SetAsString(line);
    table.Post();
  }
  table.First();
  ShowQueryGrid(&table, U("Приборы"));
}

// Runs the given statements and the weight recalculation in one transaction, so that the change
// and the weights depending on it are stored together. An empty list just recalculates.
bool TgridEngApr::RunChange(const QStringList& Lines) {
  QStringList recalc;
  RecalcEquipmentWeights(recalc, true, ObjCode);
  return RunEngTransaction(qSelect.get(), [&] {
    if (!Lines.isEmpty()) RunQueryLines(qSelect.get(), false, Lines);
    qSelect->Close();
    RunQueryLines(qSelect.get(), false, recalc);
    return true;
  });
}

bool TgridEngApr::AddRow(int Kind) {
  if (!Allowed(actAdd)) return false;
  // A snapshot takes no new rows, and without a root there is nothing to add to.
  if (HstCode != 0 || !Root()) return false;
  QStandardItem* sel = FModel->itemFromIndex(Grid->currentIndex());
  if (!sel) {
    ShowMessage(U("Не выбрана запись!"));
    return false;
  }
  TEngObjAprRec rec;
  rec.ClearValues();
  const auto F = [&rec](const char* N) { return rec.FieldByName(QLatin1String(N)); };
  F("AgrObjCode")->SetAsInteger(CurAgrObjCode);
  F("FlgGrp")->SetAsInteger(Kind);
  F("ObjCode")->SetAsInteger(ObjCode);
  F("HstCode")->SetAsInteger(0);
  F("BegDate")->SetAsDateTime(FDefaultBegDate);
  F("Qnt")->SetAsFloat(1);
  F("GrpCode")->SetAsInteger(0);
  int opsType = 0;
  double uu = 0;
  if (Kind == 1) {
    const int nom = ChooseDeviceType ? ChooseDeviceType() : 0;
    // Giving up the choice of a type ends the call before anything is written.
    if (!nom) return false;
    F("NomCode")->SetAsInteger(nom);
    RunQueryLines(qSelect.get(), true, {QStringLiteral("SELECT OpsType, UU FROM nomops WHERE nomcode=") + SqlIntLiteral(nom)});
    if (!qSelect->IsEmpty()) {
      opsType = qSelect->Fields(0)->AsInteger();
      uu = qSelect->Fields(1)->AsFloat();
    }
    qSelect->Close();
    // Type 1 devices get their weight further down, after the search for a loop, because they also
    // need a flag when they lie outside one.
    if (opsType != 1) {
      F("Wgh")->SetAsFloat(uu);
      F("GrpWgh")->SetAsFloat(uu);
      F("PlnWgh")->SetAsFloat(uu);
    }
  } else {
    // The norms are stored in the row itself, so each loop is entered with the values valid at the
    // time.
    const TAgrSets& s = AgrSets();
    F("BaseLoopLen")->SetAsFloat(s.BaseLoopLen);
    F("BaseLoopUU")->SetAsFloat(s.BaseLoopUU);
    F("OtherLoopLen")->SetAsFloat(s.OtherLoopLen);
    F("OtherLoopUU")->SetAsFloat(s.OtherLoopUU);
    F("HubUU1")->SetAsFloat(s.HubUU);
    F("DiodUU1")->SetAsFloat(s.DiodUU);
    F("LoopLen")->SetAsFloat(0);
    F("HubCnt")->SetAsInteger(0);
    F("DiodCnt")->SetAsInteger(0);
  }
  // The parent: the nearest loop for a device, the nearest top-level panel for a loop.
  bool inLoop = false;
  // Climbs from the selected item and stops at the root or a contract heading. If no suitable
  // parent turns up, GrpCode stays 0 and the row becomes a top-level one.
  for (QStandardItem* p = sel; p; p = p->parent()) {
    TGridEngAprNode* n = NodeOf(p);
    if (!n || n->Kind != 1 || n->Key.ToInt() == 0) break;
    if (Kind == 1 && n->RowType == 2) {
      F("GrpCode")->SetAsInteger(n->Key.ToInt());
      // A device put into a loop takes over the loop's contract object in place of the current
      // one.
      F("AgrObjCode")->SetAsInteger(n->AgrObjCode);
      inLoop = true;
      break;
    }
    // The last test requires the panel to lie directly under the root, whose node is null. The new
    // loop starts with the panel's InUU as its weight.
    if (Kind == 2 && n->RowType == 1 && n->OpsType == 2 && NodeOf(p->parent()) == nullptr) {
      F("GrpCode")->SetAsInteger(n->Key.ToInt());
      F("Wgh")->SetAsFloat(n->InUU);
      F("GrpWgh")->SetAsFloat(n->InUU);
      break;
    }
  }
  if (Kind == 1 && opsType == 1) {
    // A type 1 device outside any loop is marked with FlgNotAuto.
    if (!inLoop) F("FlgNotAuto")->SetAsInteger(1);
    F("Wgh")->SetAsFloat(uu);
    F("GrpWgh")->SetAsFloat(uu);
    F("PlnWgh")->SetAsFloat(uu);
  }
  bool done = false;
  QStringList recalc;
  RecalcEquipmentWeights(recalc, true, ObjCode);
  // The dialog runs before the transaction begins, so no transaction is held open while the user
  // types.
  if (!EditRow(rec, 1)) return false;
  done = RunEngTransaction(qSelect.get(), [&] {
    if (!WriteRow(rec, 1)) return false;
    qSelect->Close();
    RunQueryLines(qSelect.get(), false, recalc);
    return true;
  });
  if (!done) return false;
  // The key is available only after the insert; Refresh then selects the new row.
  FSelectKey = F("AprKey")->GetAsInteger();
  Refresh();
  if (OnChanged) OnChanged();
  return true;
}

// Maps the action number to the record operation. A copy is an insert, because RunAction has
// already cleared its key.
bool TgridEngApr::WriteRow(TEngObjAprRec& Rec, int Mode) {
  switch (Mode) {
    case 1:
    case 8: return Rec.Insert();
    case 2: return Rec.Update();
    case 3: return Rec.Delete();
    default: return false;
  }
}

bool TgridEngApr::RunAction(int Mode) {
  if (!Allowed(Mode)) return false;
  QStandardItem* sel = FModel->itemFromIndex(Grid->currentIndex());
  TGridEngAprNode* n = NodeOf(sel);
  if (!n || n->Kind != 1) {
    ShowMessage(U("Не выбрана запись!"));
    return false;
  }
  // Any action on a snapshot row turns into viewing, whatever was asked for.
  if (HstCode != 0 && Mode != 4) Mode = 4;
  TEngObjAprRec rec;
  // The record is read from the database again, so a row removed meanwhile ends the action here.
  if (!rec.ReadByKey(Variant(n->Key.ToInt()))) return false;
  const int copied = n->Key.ToInt();
  if (Mode == 8) {
    // With the key cleared, the insert makes a new row rather than repeating the copied one's key.
    rec.FieldByName(QStringLiteral("AprKey"))->Clear();
    rec.FieldByName(QStringLiteral("UniCode"))->SetAsInteger(0);
  }
  // After a delete the next node, else the previous one.
  QStandardItem* after = nullptr;
  if (Mode == 3) {
    QStandardItem* parent = sel->parent();
    // Takes the next sibling, else the previous one, else the parent. The parent exists because
    // equipment rows lie at least one level below the root.
    after = parent->child(sel->row() + 1) ? parent->child(sel->row() + 1) : (sel->row() > 0 ? parent->child(sel->row() - 1) : parent);
  }
  // Kept as a number, since Refresh destroys the items. It is 0 when the neighbour is the root or
  // a contract heading.
  const int afterKey = Mode == 3 && NodeOf(after) && NodeOf(after)->Kind == 1 ? NodeOf(after)->Key.ToInt() : 0;
  // Viewing ends here, before any statement that writes.
  if (Mode == 4) return EditRow(rec, 4);
  QStringList recalc;
  RecalcEquipmentWeights(recalc, true, ObjCode);
  if (!EditRow(rec, Mode)) return false;
  const bool done = RunEngTransaction(qSelect.get(), [&] {
    if (!WriteRow(rec, Mode)) return false;
    qSelect->Close();
    // A copied loop brings its direct children along. If loop 40 with rows 41 and 42 is copied as
    // 57, two more rows are inserted with GrpCode 57 and keys of their own.
    if (Mode == 8 && rec.FieldByName(QStringLiteral("FlgGrp"))->GetAsInteger() == 2) {
      const QString cols = QStringLiteral("FlgGrp, FlgNotAuto, HstCode, ObjCode, AgrObjCode, NomCode, INumber, Comm, GrpWgh, PlnWgh, Wgh, Qnt, BegDate, ExpDate, FlgZoom");
      RunQueryLines(qSelect.get(), false,
                    {QStringLiteral("INSERT INTO EngObjApr (GrpCode, ") + cols + QStringLiteral(") SELECT ") +
                     SqlIntLiteral(rec.FieldByName(QStringLiteral("AprKey"))->GetAsInteger()) + QStringLiteral(", ") + cols +
                     QStringLiteral(" FROM EngObjApr WHERE GrpCode=") + SqlIntLiteral(copied) + QStringLiteral(" ORDER BY AprKey")});
    }
    RunQueryLines(qSelect.get(), false, recalc);
    return true;
  });
  if (!done) return false;
  FSelectKey = Mode == 3 ? afterKey : rec.FieldByName(QStringLiteral("AprKey"))->GetAsInteger();
  Refresh();
  if (OnChanged) OnChanged();
  return true;
}

bool TgridEngApr::CanDrop(const QStandardItem* Dragged, const QStandardItem* Target) const {
  if (!Allowed(actChange)) return false;
  // Rows can be moved only on the desk grouped by devices; under contract headings the position
  // does not show GrpCode alone.
  if (HstCode != 0 || FGrouping != 0 || !Dragged || !Target || Dragged == Target) return false;
  TGridEngAprNode* d = NodeOf(Dragged);
  if (!d || d->Kind != 1) return false;
  // Dropping on the root takes a row out of its group, so it must have a group and must not
  // already lie directly under the root.
  if (Target == Root()) return d->Group.ToInt() != 0 && NodeOf(Dragged->parent()) != nullptr;
  TGridEngAprNode* t = NodeOf(Target);
  // Refuses a drop on a contract heading, and on the present parent, which would change nothing.
  if (!t || t->Kind != 1 || Target == Dragged->parent()) return false;
  // A target inside the dragged branch would make the row its own ancestor.
  for (const QStandardItem* p = Target; p; p = p->parent())
    if (p == Dragged) return false;
  // A loop fits only below a type 2 device that lies directly under the root.
  if (d->RowType == 2) return t->RowType == 1 && t->OpsType == 2 && NodeOf(Target->parent()) == nullptr;
  // A type 2 device may enter a loop only without children, both in the tree and by the count read
  // from the table. Other devices need just a loop as target.
  if (d->OpsType == 2) return t->RowType == 2 && Dragged->rowCount() == 0 && d->AprCount == 0;
  return t->RowType == 2;
}

bool TgridEngApr::Drop(QStandardItem* Dragged, QStandardItem* Target) {
  if (!CanDrop(Dragged, Target)) return false;
  TGridEngAprNode* d = NodeOf(Dragged);
  TGridEngAprNode* t = NodeOf(Target);
  const QString key = SqlIntLiteral(d->Key.ToInt());
  QString set;
  // No node means the root, which clears the group and keeps the contract object. A loop passes on
  // its contract object as well as its key; a panel passes on only its key.
  if (!t)
    set = QStringLiteral("GrpCode=0");
  else if (t->RowType == 2)
    set = QStringLiteral("GrpCode=") + SqlIntLiteral(t->Key.ToInt()) + QStringLiteral(", AgrObjCode=") + SqlIntLiteral(t->AgrObjCode);
  else
    set = QStringLiteral("GrpCode=") + SqlIntLiteral(t->Key.ToInt());
  if (!RunChange({QStringLiteral("UPDATE EngObjApr SET ") + set + QStringLiteral(" WHERE AprKey=") + key})) return false;
  // Selects the new parent, not the moved row. The key is taken before Refresh frees the node.
  FSelectKey = t ? t->Key.ToInt() : 0;
  Refresh();
  if (OnChanged) OnChanged();
  return true;
}

void TgridEngApr::SetContractObject() {
  if (!Allowed(actAdd)) return;
  QStandardItem* sel = FModel->itemFromIndex(Grid->currentIndex());
  if (!sel) return;
  QStringList keys;
  std::function<void(QStandardItem*)> walk = [&](QStandardItem* I) {
    for (int i = 0; i < I->rowCount(); ++i) walk(I->child(i));
    TGridEngAprNode* n = NodeOf(I);
    // Collects only the rows of the branch that have a different contract object, so an empty list
    // means there is nothing to change. Starting at the root covers the whole tree.
    if (n && n->Kind == 1 && n->AgrObjCode != CurAgrObjCode) keys << QString::number(n->Key.ToInt());
  };
  walk(sel);
  if (keys.isEmpty()) {
    ShowMessage(U("Договорной объект был установлен ранее"));
    return;
  }
  QString list;
  for (int i = 0; i < keys.size(); ++i) {
    // Breaks the line after every eight keys: the ninth key, at index 8, follows a comma and a
    // line break.
    if (i) list += (i % 8 == 0) ? QStringLiteral(",\n") : QStringLiteral(",");
    list += keys[i];
  }
  const int key = CurrentKey();
  try {
    RunQueryLines(qSelect.get(), false,
                  {QStringLiteral("UPDATE EngObjApr SET AgrObjCode=") + SqlIntLiteral(CurAgrObjCode) + QStringLiteral(" WHERE AprKey IN (") + list +
                   QLatin1Char(')')});
  } catch (const EAmbError& e) {
    ShowQueryError(e);
    return;
  }
  ShowMessage(U("Договорной объект установлен"));
  FSelectKey = key;
  Refresh();
}

// A row is dragged by pressing on it and releasing the button over its new parent.
std::function<void(TgridEngApr* Tree)> TgridEngApr::ShowSignings;
// The flag is false to print the tree as it is expanded and true to print all of it.
std::function<void(TgridEngApr* Tree, bool All)> TgridEngApr::PrintTree;
std::function<void(TgridEngApr* Tree)> TgridEngApr::PrintCard;

bool TgridEngApr::SignDesk() {
  if (!Allowed(actAdd)) return false;
  if (HstCode != 0) return false;
  int last = 0;
  TDateTime lastDate;
  if (!LastSigning(qSelect.get(), ObjCode, last, lastDate)) return false;
  TEngObjHstRec hst;
  hst.ClearValues();
  hst.FieldByName(QStringLiteral("HstDate"))->SetAsDateTime(TDateTime::Today());
  hst.FieldByName(QStringLiteral("ObjCode"))->SetAsInteger(ObjCode);
  // The signing records the total worked out by the last Build.
  hst.FieldByName(QStringLiteral("Wgh"))->SetAsFloat(FTotal);
  {
    // The dialog only gathers the values: the signing writes the header with its snapshot.
    auto form = std::make_unique<TformEngObjHst>(this);
    form->WritesRecord = false;
    form->LastDate = lastDate;
    form->SetModeAndRecord(actAdd, &hst);
    if (form->ShowModal() != mrOk) return false;
  }
  TEngObjAprRec apr;
  const int key = SignEquipment(qSelect.get(), apr, hst);
  // Key 0 means that nothing was signed, so the remembered signing stays as it was.
  if (!key) return false;
  if (OnChanged) OnChanged();
  // Updated by hand because the tree is not rebuilt here; UpdateCommands then enables restoring.
  FLastHst = key;
  FLastHstDate = hst.FieldByName(QStringLiteral("HstDate"))->GetAsDateTime();
  UpdateCommands();
  return true;
}

bool TgridEngApr::RestoreDesk() {
  if (!Allowed(actAdd)) return false;
  if (HstCode != 0 || !FLastHst) return false;
  // An empty desk has nothing to lose, so the question is asked only when there are rows.
  if (Root() && Root()->rowCount() > 0 && !AskYesNo(U("Рабочий стол заменится! Продолжать?"), U("Восстановление из истории"), true))
    return false;
  TEngObjAprRec apr;
  if (!RestoreWorkDesk(qSelect.get(), apr, ObjCode, FLastHst)) return false;
  if (OnChanged) OnChanged();
  Refresh();
  return true;
}

bool TgridEngApr::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == Grid && Event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(Event);
    const bool edit = HstCode == 0;
    switch (k->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter: RunAction(OpenMode()); return true;
      case Qt::Key_Insert: if (edit) AddRow(1); return true;
      // Returning true keeps the key from the tree view even in a snapshot, where nothing is
      // deleted.
      case Qt::Key_Delete: if (edit) RunAction(3); return true;
      default: return false;
    }
  }
  if (Watched != Grid->viewport()) return false;
  if (Event->type() == QEvent::MouseButtonPress) {
    auto* e = static_cast<QMouseEvent*>(Event);
    FDragStart = e->position().toPoint();
    // Only notes the item under the pointer. The event is passed on, so the tree still selects the
    // row as usual.
    FDragging = FModel->itemFromIndex(Grid->indexAt(FDragStart));
  } else if (Event->type() == QEvent::MouseButtonRelease && FDragging) {
    auto* e = static_cast<QMouseEvent*>(Event);
    QStandardItem* dragged = FDragging;
    // Cleared before the drop is tried, because a successful Drop rebuilds the tree and deletes
    // this item.
    FDragging = nullptr;
    QStandardItem* target = FModel->itemFromIndex(Grid->indexAt(e->position().toPoint()));
    // Short movements count as a click. The length is the sum of both directions: 6 across and 5
    // down make 11, enough for Qt's default distance of 10.
    if (target && target != dragged && (e->position().toPoint() - FDragStart).manhattanLength() >= QApplication::startDragDistance()) {
      TGridEngAprNode* d = NodeOf(dragged);
      TEngObjAprRec rec;
      // Reading the record first makes sure the row still exists in the database.
      if (d && d->Kind == 1 && rec.ReadByKey(Variant(d->Key.ToInt()))) Drop(dragged, target);
      return true;
    }
  } else if (Event->type() == QEvent::MouseButtonDblClick) {
    QStandardItem* item = FModel->itemFromIndex(Grid->indexAt(static_cast<QMouseEvent*>(Event)->position().toPoint()));
    // Only items without children open on a double click; the others are left to the view, which
    // expands or collapses them. The root has no node and is not opened.
    if (item && item->rowCount() == 0 && NodeOf(item)) {
      RunAction(OpenMode());
      return true;
    }
  }
  return false;
}
