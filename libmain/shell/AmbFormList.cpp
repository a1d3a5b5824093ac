#include "AmbFormList.h"
#include "AmbApplication.h"
#include "AmbForm.h"
#include <QtCore/QCoreApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>

namespace {
TAmbFormList* gFormList = nullptr;

bool IsFormWidget(const QWidget* w) { return qobject_cast<const TAmbForm*>(w) || qobject_cast<const QMainWindow*>(w); }

// A window embedded in another control stands for the form that contains it.
QWidget* ContainingForm(QWidget* form) {
  if (!form) return nullptr;
  auto* amb = qobject_cast<TAmbForm*>(form);
  if (form->isWindow() || (amb && amb->IsMdiChild()) || !form->parentWidget()) return form;
  for (QWidget* p = form->parentWidget(); p; p = p->parentWidget()) {
    auto* pa = qobject_cast<TAmbForm*>(p);
    if (IsFormWidget(p) && (p->isWindow() || (pa && pa->IsMdiChild()))) return p;
  }
  return nullptr;
}

bool IsShownModal(const QWidget* w) {
  if (const auto* f = qobject_cast<const TAmbForm*>(w)) return f->InModal();
  return w->isModal();
}

QString ClassNameOf(const QWidget* w) { return QString::fromLatin1(w->metaObject()->className()); }
}  // namespace

std::function<void()> ShowWindowListHook;

TAmbFormList* FormList() { return gFormList; }
void CreateFormList() {
  if (!gFormList) gFormList = new TAmbFormList;
}
void FreeFormList() {
  delete gFormList;
  gFormList = nullptr;
}

TAmbFormList::TAmbFormList() = default;
TAmbFormList::~TAmbFormList() = default;

TAmbFormItem* TAmbFormList::Add(QWidget* parentForm, QWidget* form) {
  auto item = std::make_unique<TAmbFormItem>();
  item->List = this;
  item->ParentForm = parentForm;
  item->Form = form;
  // A destroyed window leaves the registry with everything opened under it.
  if (form) connect(form, &QObject::destroyed, this, [this](QObject* o) { Remove(o); });
  if (parentForm) connect(parentForm, &QObject::destroyed, this, [this](QObject* o) { Remove(o); });
  FItems.push_back(std::move(item));
  return FItems.back().get();
}

int TAmbFormList::IndexOf(const TAmbFormItem* item) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].get() == item) return static_cast<int>(i);
  return -1;
}

TAmbFormItem* TAmbFormList::FindItem(QWidget* parentForm, const QString& className, int tag) const {
  for (auto it = FItems.rbegin(); it != FItems.rend(); ++it) {
    TAmbFormItem* item = it->get();
    if (item->ParentForm == parentForm && item->Tag == tag && item->Form &&
        ClassNameOf(item->Form).compare(className, Qt::CaseInsensitive) == 0)
      return item;
  }
  return nullptr;
}

QWidget* TAmbFormList::FindForm(QWidget* parentForm, const QString& className, int tag) const {
  TAmbFormItem* item = FindItem(parentForm, className, tag);
  return item ? item->Form.data() : nullptr;
}

TAmbFormItem* TAmbFormList::FindItemByForm(const QWidget* form) const {
  for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
    if ((*it)->Form == form) return it->get();
  return nullptr;
}

bool TAmbFormList::FindOrCreateForm(QWidget* owner, const QString& className,
                                    const std::function<QWidget*(QWidget*)>& create, int tag, QWidget* parentForm,
                                    bool newInstance, QWidget*& form) {
  form = nullptr;
  if (newInstance) {
    QWidget* existing = FindForm(parentForm, className, tag);
    if (existing && existing->isHidden() && CanReuse(existing)) newInstance = false;
  }
  if (!newInstance) {
    parentForm = ContainingForm(parentForm);
    form = FindForm(parentForm, className, tag);
    if (form) return false;
  }
  form = create(owner);
  Add(parentForm, form)->Tag = tag;
  return true;
}

bool TAmbFormList::CanReuse(const QWidget* form) const {
  const TAmbFormItem* mine = FindItemByForm(form);
  if (!mine) return true;
  for (const auto& item : FItems) {
    if (item.get() == mine || !item->Form) continue;
    if (item->ParentForm == mine->ParentForm && item->Tag == mine->Tag &&
        ClassNameOf(item->Form).compare(ClassNameOf(form), Qt::CaseInsensitive) == 0)
      return false;
  }
  return true;
}

QWidget* TAmbFormList::RootForm(QWidget* form) const {
  QWidget* current = form;
  while (current) {
    if (!current->isVisible()) return form;
    if (IsShownModal(current)) return current;
    TAmbFormItem* item = FindItemByForm(current);
    if (!item) return current;
    current = item->ParentForm;
  }
  return form;
}

void TAmbFormList::Remove(const QObject* component) {
  for (size_t i = FItems.size(); i-- > 0;) {
    TAmbFormItem* item = FItems[i].get();
    // QPointer turns null as soon as the object dies, so dead entries go as well.
    if (item->ParentForm == component || item->Form == component || !item->Form)
      FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

bool TAmbFormList::CloseChildren(QWidget* form) {
  for (size_t i = FItems.size(); i-- > 0;) {
    if (i >= FItems.size()) continue;
    TAmbFormItem* item = FItems[i].get();
    if (item->ParentForm != form || !item->Form || !item->Form->isVisible()) continue;
    QPointer<QWidget> child = item->Form;
    child->close();
    QCoreApplication::processEvents();
    if (child && FindItemByForm(child) && FormFrame(child)->isVisible() && !FormFrame(child)->isMinimized()) return false;
  }
  return true;
}

QWidget* FormFrame(QWidget* form) {
  if (auto* f = qobject_cast<TAmbForm*>(form))
    if (QMdiSubWindow* sub = f->MdiSubWindow()) return sub;
  return form;
}

void BringFormForward(QWidget* form) {
  if (!form) return;
  QWidget* frame = FormFrame(form);
  if (frame->isMinimized()) {
    frame->showNormal();
    return;
  }
  frame->show();
  frame->raise();
  frame->activateWindow();
  if (auto* sub = qobject_cast<QMdiSubWindow*>(frame))
    if (sub->mdiArea()) sub->mdiArea()->setActiveSubWindow(sub);
}

void ShowWindowList() {
  if (ShowWindowListHook) ShowWindowListHook();
}

void BuildWindowMenu(QMenu* submenu, QWidget* ownerForm) {
  submenu->clear();
  struct TCommand {
    int Tag;
    const char* Caption;
  };
  static const TCommand commands[] = {{1, "Свернуть"}, {2, "Восстановить"}, {3, "Развернуть"}, {4, "Закрыть"}, {5, "Список окон..."}};
  QList<QAction*> commandActions;
  QList<QPointer<QWidget>> targets;
  for (const TCommand& c : commands) {
    QAction* a = submenu->addAction(QString::fromUtf8(c.Caption));
    a->setProperty("tag", c.Tag);
    if (c.Tag == 5) a->setShortcut(QKeySequence(Qt::ALT | Qt::Key_0));
    commandActions << a;
  }
  submenu->addSeparator();
  TAmbFormList* list = FormList();
  QWidget* root = list ? list->RootForm(ownerForm) : ownerForm;
  int n = 0;
  auto addWindow = [&](QWidget* w) {
    QAction* a = submenu->addAction(QStringLiteral("&%1 %2").arg(++n).arg(w->windowTitle()));
    QPointer<QWidget> target(w);
    targets << target;
    QObject::connect(a, &QAction::triggered, a, [target] { BringFormForward(target); });
  };
  if (list) {
    for (int i = list->Count() - 1; i >= 0; --i) {
      QWidget* w = list->Items(i)->Form;
      if (!w || w == ownerForm || !w->isVisible() || list->RootForm(w) != root) continue;
      addWindow(w);
    }
  }
  if (root && root != ownerForm && root == TAmbApplication::MainForm()) addWindow(root);
  for (QAction* a : commandActions) {
    const int tag = a->property("tag").toInt();
    if (tag <= 4 && targets.isEmpty()) a->setEnabled(false);
    QPointer<QWidget> owner(ownerForm);
    QObject::connect(a, &QAction::triggered, a, [tag, targets, owner, root] {
      if (tag == 5) {
        ShowWindowList();
        return;
      }
      for (const QPointer<QWidget>& t : targets) {
        if (!t || t == root) continue;
        QWidget* frame = FormFrame(t);
        if (tag == 1) frame->showMinimized();
        else if (tag == 2) frame->showNormal();
        else if (tag == 3) frame->showMaximized();
        else if (tag == 4) t->close();
      }
      if (owner) BringFormForward(owner);
    });
  }
}

void AddMdiWindowCommands(QMenu* submenu, QMdiArea* area) {
  if (!submenu || !area) return;
  submenu->addSeparator();
  QPointer<QMdiArea> frame(area);
  // The windows the clerk sees: a closed list may stay behind as a hidden sub-window.
  const auto shownIn = [](QMdiArea* Area) {
    QList<QMdiSubWindow*> shown;
    for (QMdiSubWindow* w : Area->subWindowList())
      if (w->isVisible()) shown << w;
    return shown;
  };
  const bool any = !shownIn(area).isEmpty();
  // Tiles the visible windows in one row or one column over the whole area.
  const auto tile = [frame, shownIn](bool sideBySide) {
    if (!frame) return;
    const QList<QMdiSubWindow*> shown = shownIn(frame);
    if (shown.isEmpty()) return;
    const QRect r = frame->viewport()->rect();
    const int n = int(shown.size());
    for (int i = 0; i < n; ++i) {
      shown[i]->showNormal();
      if (sideBySide) {
        const int x = r.width() * i / n;
        shown[i]->setGeometry(x, 0, r.width() * (i + 1) / n - x, r.height());
      } else {
        const int y = r.height() * i / n;
        shown[i]->setGeometry(0, y, r.width(), r.height() * (i + 1) / n - y);
      }
    }
  };
  const struct {
    const char* Name;
    const char* Caption;
    std::function<void()> Run;
  } commands[] = {
      {"NMdiCascade", "Каскадом", [frame] { if (frame) frame->cascadeSubWindows(); }},
      {"NMdiTileHorz", "Мозаика горизонтально", [tile] { tile(false); }},
      {"NMdiTileVert", "Мозаика вертикально", [tile] { tile(true); }},
      {"NMdiMinimizeAll", "Свернуть все", [frame, shownIn] {
         if (frame)
           for (QMdiSubWindow* w : shownIn(frame)) w->showMinimized();
       }},
      {"NMdiCloseCurrent", "Закрыть текущее", [frame] {
         if (!frame) return;
         if (QMdiSubWindow* w = frame->activeSubWindow() ? frame->activeSubWindow() : frame->currentSubWindow()) w->close();
       }},
  };
  for (const auto& c : commands) {
    QAction* a = submenu->addAction(QString::fromUtf8(c.Caption));
    a->setObjectName(QLatin1String(c.Name));
    a->setEnabled(any);
    QObject::connect(a, &QAction::triggered, a, c.Run);
  }
}
