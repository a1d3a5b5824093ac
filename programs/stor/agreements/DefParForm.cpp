/*
 * Shows the parameters of an agreement reference as a tree of folders made from their
 * backslash-separated paths, filtered by correspondent kind. SetTypeRef only stores the reference,
 * SetKind reopens the tree when the kind changes, and GridBuild reads the parameter list and makes
 * the nodes. A change of the current node runs GridChange, which writes the path above the tree;
 * that signal is cut while SetKind reopens the tree and before destruction.
 */
#include "DefParForm.h"

#include "CustomAgrTypeRC.h"
#include "WParList.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>
#include <map>

namespace {

void ExpandAll(QTreeWidgetItem* Item) {
  Item->setExpanded(true);
  for (int i = 0; i < Item->childCount(); ++i) ExpandAll(Item->child(i));
}

}  // namespace

TDefParForm::TDefParForm(QWidget* Parent) : TAmbForm(Parent) {
  setObjectName(QStringLiteral("DefParForm"));
  setWindowTitle(QStringLiteral("Основные параметры"));
  auto* v = new QVBoxLayout(this);
  auto* top = new QHBoxLayout();
  LPath = new QLabel(QStringLiteral("Путь"), this);
  LPath->setObjectName(QStringLiteral("LPath"));
  PathText = new QLabel(QStringLiteral("\\"), this);
  PathText->setObjectName(QStringLiteral("PathText"));
  top->addWidget(LPath);
  top->addWidget(PathText, 1);
  v->addLayout(top);
  Grid = new TAmbTreeView(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->setHeaderHidden(true);
  Grid->SetMultiSelect(true);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The tree creates its nodes through this factory, which is what makes the static_casts of
  // AddNode's results in GridBuild valid.
  Grid->NodeClass = [](TAmbTreeView* View) -> TAmbTreeNode* { return new TParamTreeNode(View); };
  Grid->OnBuild = [this](QObject*) { GridBuild(); };
  v->addWidget(Grid, 1);
  ConnectChange(true);
  resize(420, 480);
}

// FChange tells whether the signal is connected, so a repeated call with the same value does
// nothing and GridChange is never connected twice.
void TDefParForm::ConnectChange(bool On) {
  if (On && !FChange)
    FChange = connect(Grid, &QTreeWidget::currentItemChanged, this, [this] { GridChange(); });
  else if (!On && FChange) {
    disconnect(FChange);
    FChange = {};
  }
}

// The tree goes after the path labels: its clearing must not report to them.
TDefParForm::~TDefParForm() { ConnectChange(false); }

void TDefParForm::SetTypeRef(TCustomAgrTypeRC* Ref) { FTypeRef = Ref; }

void TDefParForm::SetKind(int Kind) {
  if (Kind == FKind) return;
  FKind = Kind;
  ConnectChange(false);
  Grid->Deactivate();
  Grid->Activate();
  ConnectChange(true);
  // Changes of the current node went unreported during the reopening, so the path is brought up to
  // date once by hand.
  GridChange();
}

void TDefParForm::GridBuild() {
  Grid->clear();
  auto* root = static_cast<TParamTreeNode*>(Grid->AddNode(nullptr, QStringLiteral("Параметры документа")));
  root->Path = QStringLiteral("\\");
  if (!FTypeRef) return;
  TWParList* list = FTypeRef->ParamList();
  std::vector<TWPar*> shown;
  for (int i = 0; i < list->Count(); ++i) {
    TWPar* p = list->GetItem(i);
    // With FKind 2 the kinds 0 and 2 are shown and kind 1 is not; negative kinds appear only with
    // WithTypeParams.
    if (p->Kind == 0 || p->Kind == FKind || (WithTypeParams && p->Kind < 0)) shown.push_back(p);
  }

  // Folders, keyed by their paths ignoring case, made in the order of the sorted paths.
  QStringList paths;
  for (const TWPar* p : shown)
    if (p->Path != QStringLiteral("\\") && !paths.contains(p->Path)) paths << p->Path;
  paths.sort();
  std::map<QString, TParamTreeNode*> folders;
  std::vector<TParamTreeNode*> marked;
  // Each path is walked part by part, so missing parents are made on the way: "\A\B\" gives the
  // folder "\A\" and, inside it, "\A\B\".
  for (const QString& path : paths) {
    QString inner = path;
    if (inner.startsWith(QLatin1Char('\\'))) inner.remove(0, 1);
    if (inner.endsWith(QLatin1Char('\\'))) inner.chop(1);
    TParamTreeNode* parent = nullptr;
    QString full = QStringLiteral("\\");
    for (const QString& part : inner.split(QLatin1Char('\\'))) {
      full += part + QLatin1Char('\\');
      // A new map entry starts as null, and the reference lets the node made below be stored
      // straight into it. Paths differing only in case share the folder made first, with its
      // spelling.
      TParamTreeNode*& folder = folders[full.toCaseFolded()];
      if (!folder) {
        folder = static_cast<TParamTreeNode*>(Grid->AddNode(parent, part));
        folder->Path = full;
        Grid->SetNodeSelected(folder, true);
        marked.push_back(folder);
      }
      parent = folder;
    }
  }

  for (TWPar* p : shown) {
    TParamTreeNode* parent = nullptr;
    if (p->Path == QStringLiteral("\\"))
      parent = root;
    else if (auto it = folders.find(p->Path.toCaseFolded()); it != folders.end())
      parent = it->second;
    auto* node = static_cast<TParamTreeNode*>(Grid->AddNode(parent, p->Name + QStringLiteral(" (") + p->Comm + QLatin1Char(')')));
    node->Path = p->Path;
    // The node keeps a pointer into the reference's list, not a copy, so that list has to outlive
    // the nodes.
    node->Param = p;
  }

  if (root->childCount() > 0) {
    Grid->SetNodeSelected(root, true);
    marked.push_back(root);
  } else {
    // No parameter lies directly in "\", so the root would be empty; deleting the item also takes
    // it out of the tree.
    delete root;
  }
  // In every folder the parameters come first, then the subfolders in the order of their paths.
  for (TParamTreeNode* n : marked) {
    if (QTreeWidgetItem* parent = n->parent()) {
      // Taking a folder out and adding it again puts it last among its siblings, behind the
      // parameters added after it. Expanding waits until all moves are done, since an item taken
      // out of the tree loses its expanded state.
      parent->removeChild(n);
      parent->addChild(n);
    }
  }
  for (TParamTreeNode* n : marked) ExpandAll(n);
  if (QTreeWidgetItem* first = Grid->topLevelItem(0)) {
    Grid->setCurrentItem(first);
    Grid->setFocus();
  }
}

void TDefParForm::GridChange() {
  QTreeWidgetItem* node = Grid->currentItem();
  if (!node) {
    PathText->setText(QStringLiteral("\\"));
    return;
  }
  // A parameter shows the path of its folder with a closing backslash, a folder its own path
  // without one: for a parameter in B inside A the text is "A\B\", for B itself "A\B". A node
  // without a parent counts as its own folder.
  QTreeWidgetItem* folder = node->childCount() > 0 || !node->parent() ? node : node->parent();
  QString text = folder->text(0);
  if (folder != node) text += QLatin1Char('\\');
  for (QTreeWidgetItem* a = folder->parent(); a; a = a->parent()) text = a->text(0) + QLatin1Char('\\') + text;
  PathText->setText(text);
}
