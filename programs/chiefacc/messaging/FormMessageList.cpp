/*
 * Turns the messaging section's counters into a folder tree, and the chosen tree node into a
 * folder number for the message grid. Work starts from the section's update event, from a change
 * of the current node, or from OpenMessageList and ShowNewMessages, which share the single window
 * held in gWindow. FApplying is set while code moves the current node, so that such moves don't
 * reopen the grid. DefaultFolder stands in when no node is current or a top-level node is chosen;
 * ShowUnreadFolder changes it for the length of one call.
 */
#include "FormMessageList.h"

#include "AmbApplication.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "CustomArm.h"
#include "GridPlMessage.h"
#include "MesSection.h"
#include "Prompter.h"

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

QPointer<TFormMessageList> gWindow;

// Null when there is no current arm or it has no section of this type; the tree then stays empty.
TMesSection* Section() {
  TVirtualArm* arm = CurrentVirtualArm();
  return arm ? dynamic_cast<TMesSection*>(arm->FindSection(QStringLiteral("MesSection"))) : nullptr;
}

QTreeWidgetItem* Node(QTreeWidget* Tree, QTreeWidgetItem* Parent, const QString& Text, int Kind) {
  auto* item = Parent ? new QTreeWidgetItem(Parent) : new QTreeWidgetItem(Tree);
  item->setText(0, Text);
  item->setData(0, Qt::UserRole, Kind);
  item->setToolTip(0, Text);
  return item;
}

// The main window's MDI area when the program works with MDI windows.
QMdiArea* MainMdiArea() {
  QWidget* main = TAmbApplication::MainForm();
  return main ? main->findChild<QMdiArea*>() : nullptr;
}

// A window that doesn't exist yet counts as inactive. For an MDI child isActiveWindow() is true
// whenever the main window is active, so the subwindow must also be the area's active one.
bool IsActiveMailbox(TFormMessageList* W) {
  if (!W || !W->isVisible()) return false;
  if (!W->IsMdiChild()) return W->isActiveWindow();
  QMdiSubWindow* sub = W->MdiSubWindow();
  return sub->isVisible() && sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub && sub->isActiveWindow();
}

}  // namespace

int FolderKindOf(const QTreeWidgetItem* Node) { return Node ? Node->data(0, Qt::UserRole).toInt() : -1; }

QTreeWidgetItem* FindUnreadNode(QTreeWidgetItem* Node) {
  if (!Node) return nullptr;
  if (FolderKindOf(Node) == 21) return Node;
  for (int i = 0; i < Node->childCount(); ++i)
    if (QTreeWidgetItem* found = FindUnreadNode(Node->child(i))) return found;
  return nullptr;
}

TFormMessageList::TFormMessageList(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormMessageList"));
  DesignCaption = QStringLiteral("Список сообщений");
  setWindowTitle(DesignCaption);
  WritesRecord = false;
  NoModeCheck = true;
  Splitter = new QSplitter(this);
  Splitter->setObjectName(QStringLiteral("Splitter"));
  Pages = new TAmbPageControl(Splitter);
  Pages->setObjectName(QStringLiteral("Pages"));
  QWidget* all = Pages->AddPage(QStringLiteral("Все"), QStringLiteral("TabAll"));
  auto* v = new QVBoxLayout(all);
  v->setContentsMargins(0, 0, 0, 0);
  FolderTree = new QTreeWidget(all);
  FolderTree->setObjectName(QStringLiteral("FolderTree"));
  FolderTree->setHeaderHidden(true);
  FolderTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  v->addWidget(FolderTree);
  auto* right = new QWidget(Splitter);
  right->setObjectName(QStringLiteral("PanelList"));
  auto* rv = new QVBoxLayout(right);
  rv->setContentsMargins(0, 0, 0, 0);
  List = new TGridPlMessage(right);
  // Makes the grid form a plain child that sits in the pane's layout instead of a window of its
  // own.
  List->setWindowFlags(Qt::Widget);
  List->NonModal = true;
  rv->addWidget(List);
  Splitter->addWidget(Pages);
  Splitter->addWidget(right);
  Splitter->setStretchFactor(1, 1);
  Splitter->setSizes({220, 780});
  AddControl(Splitter, 1);
  List->SetFolder(1);
  List->LoadFilter();
  Bind();
  if (TMesSection* s = Section())
    connect(s->UpdateEvent.get(), &TMesUpdateEvent::Raised, this, [this](const QString& Param) { evUpdateEvent(Param); });
  resize(1000, 560);
}

TFormMessageList::~TFormMessageList() = default;

void TFormMessageList::Bind() {
  connect(FolderTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* Node) {
    if (!FApplying) ApplyFolderNode(Node);
  });
}

void TFormMessageList::UpdateButtons() {
  TChildFormAvto::UpdateButtons();
  BtnOk->hide();
}

void TFormMessageList::FormShow() {
  TChildFormAvto::FormShow();
  PanelBtn->hide();
  // The grid is executed once; later showings rebuild just the tree, so the list comes back as it
  // was hidden.
  if (!FListOpened) {
    FListOpened = true;
    List->Execute();
  }
  RefreshFolders();
}

void TFormMessageList::FormClose(TCloseAction& Action) {
  TChildFormAvto::FormClose(Action);
  // The window lives as long as the program: closing hides it with its folder and filter.
  Action = caHide;
}

// An empty Param redraws the tree from the counters as they stand; any other value recounts first.
// If NotifyNewMessages() returns true, the redraw here is skipped.
void TFormMessageList::evUpdateEvent(const QString& Param) {
  if (!Param.isEmpty()) {
    if (TMesSection* s = Section()) {
      s->CountMessages();
      if (s->NotifyNewMessages()) return;
    }
  }
  RefreshFolders();
}

void TFormMessageList::RefreshFolders() {
  if (Pages->currentIndex() == 0) BuildFolderTree();
}

// Rebuilds the tree and puts the user back on the folder of the same kind. With no section or no
// valid counters the tree is left empty and nothing is selected.
void TFormMessageList::BuildFolderTree() {
  FApplying = true;
  // Must be read before clear(), which destroys the items. On a first build there is no current
  // item, so DefaultFolder decides: 21 within ShowUnreadFolder, otherwise 1.
  const int keep = FolderTree->currentItem() ? FolderKindOf(FolderTree->currentItem()) : DefaultFolder;
  FolderTree->clear();
  QTreeWidgetItem* kept = nullptr;
  TMesSection* s = Section();
  if (s && s->CountersValid) {
    const auto n = [](int V) { return QString::number(V); };
    // With all[1] = 12 and un[1] = 3 the first child reads "(12 / 3)" and the unread node "(3)":
    // kind 21 has no counter of its own and borrows un[1].
    const auto& all = s->AllCount;
    const auto& un = s->UnreadCount;
    QTreeWidgetItem* root = Node(FolderTree, nullptr, QStringLiteral("Общий список"), 0);
    QList<QTreeWidgetItem*> nodes{root};
    // "Bходящие" begins with a Latin B, as the users know it.
    nodes << Node(FolderTree, root, QStringLiteral("Bходящие (") + n(all[1]) + QStringLiteral(" / ") + n(un[1]) + QLatin1Char(')'), 1)
          << Node(FolderTree, root, QStringLiteral("Исходящие (") + n(all[2]) + QStringLiteral(" / ") + n(un[2]) + QLatin1Char(')'), 2)
          << Node(FolderTree, root, QStringLiteral("Непрочитанные (") + n(un[1]) + QLatin1Char(')'), 21)
          << Node(FolderTree, root, QStringLiteral("Предварительные (") + n(all[3]) + QLatin1Char(')'), 3);
    QTreeWidgetItem* answers =
        Node(FolderTree, nullptr, QStringLiteral("Требующие ответа (") + n(all[4]) + QStringLiteral(" / ") + n(un[4]) + QLatin1Char(')'), 4);
    nodes << answers
          << Node(FolderTree, answers, QStringLiteral("Bходящие (") + n(all[5]) + QStringLiteral(" / ") + n(un[5]) + QLatin1Char(')'), 5)
          << Node(FolderTree, answers, QStringLiteral("Исходящие (") + n(all[6]) + QStringLiteral(" / ") + n(un[6]) + QLatin1Char(')'), 6);
    for (QTreeWidgetItem* item : nodes)
      if (!kept && FolderKindOf(item) == keep) kept = item;
    FolderTree->expandAll();
  }
  if (kept) FolderTree->setCurrentItem(kept);
  FApplying = false;
}

void TFormMessageList::ApplyFolderNode(QTreeWidgetItem* Node) {
  if (!isVisible() || !List || !Node) return;
  // Only nested nodes name a folder. The top-level ones, kinds 0 and 4, open DefaultFolder.
  const int folder = Node->parent() ? FolderKindOf(Node) : DefaultFolder;
  List->SetFolder(folder);
  List->ReopenAtCurrentRow();
}

void TFormMessageList::RefreshList() {
  RefreshFolders();
  if (List->qSelect->Active()) List->ReopenAtCurrentRow();
}

void TFormMessageList::ShowUnreadFolder() {
  // Restores both fields on every way out, an exception included; a DefaultFolder left at 21 would
  // send top-level nodes to the unread folder.
  struct TRestore {
    TFormMessageList* W;
    ~TRestore() {
      W->FApplying = false;
      W->DefaultFolder = 1;
    }
  } restore{this};
  // Set before opening, so that a tree or grid filled for the first time starts at 21. A tree that
  // already has a current node keeps it, which is why the unread node is looked up below.
  DefaultFolder = 21;
  List->SetFolder(21);
  if (!isVisible()) OpenMessageList();
  // The node is selected silently and ApplyFolderNode called by hand: the grid then reopens once,
  // even if the node was already current and no signal would come.
  FApplying = true;
  QTreeWidgetItem* unread = nullptr;
  for (int i = 0; i < FolderTree->topLevelItemCount() && !unread; ++i) unread = FindUnreadNode(FolderTree->topLevelItem(i));
  if (unread) FolderTree->setCurrentItem(unread);
  FApplying = false;
  if (Pages->currentIndex() != 0) Pages->setCurrentIndex(0);
  if (unread) ApplyFolderNode(unread);
  else List->ReopenAtCurrentRow();
}

TFormMessageList* TFormMessageList::Instance(bool Create) {
  if (!gWindow && Create) {
    // A window of its own that lives until the program ends.
    gWindow = new TFormMessageList(nullptr);
  }
  return gWindow;
}

bool OpenMessageList(const QString& Question) {
  // Looks without creating, so that a refused question doesn't leave a window built for nothing.
  TFormMessageList* w = TFormMessageList::Instance(false);
  if (!Question.isEmpty() && TMesSection::AskBeforeShowing && !IsActiveMailbox(w))
    if (!AskYesNo(Question, QStringLiteral("Список сообщений"), true)) return false;
  w = TFormMessageList::Instance(true);
  if (QMdiArea* area = MainMdiArea()) {
    // Among the program's other windows; closing hides it there, and it comes back the same.
    const bool shown = w->isVisible() && (!w->IsMdiChild() || w->MdiSubWindow()->isVisible());
    if (shown) w->RefreshList();
    w->ShowMdiChild(area);
    return true;
  }
  const bool wasVisible = w->isVisible();
  if (wasVisible) {
    w->RefreshList();
    // Qt reports a minimized window as visible, so the show() branch is not reached for it.
    if (w->isMinimized()) w->showNormal();
  } else {
    w->show();
  }
  if (!w->isActiveWindow()) {
    w->raise();
    w->activateWindow();
  }
  return true;
}

bool ShowNewMessages() {
  TFormMessageList* w = TFormMessageList::Instance(true);
  w->List->AutoShow = TMesSection::AutoShowUnread;
  w->ShowUnreadFolder();
  return true;
}
