#pragma once
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QWidget>
#include <functional>
#include <memory>
#include <vector>

class QMdiArea;
class QMenu;
class TAmbFormList;

// One registered window under the window that opened it.
class TAmbFormItem {
public:
  TAmbFormList* List = nullptr;
  QPointer<QWidget> ParentForm;
  QPointer<QWidget> Form;
  int Tag = 0;
};

// The process-wide window registry: which window opened which, so that a window is brought
// forward instead of opened twice and children close before their parent.
class TAmbFormList : public QObject {
  Q_OBJECT
public:
  TAmbFormList();
  ~TAmbFormList() override;

  TAmbFormItem* Add(QWidget* parentForm, QWidget* form);
  int Count() const { return static_cast<int>(FItems.size()); }
  TAmbFormItem* Items(int index) const { return FItems.at(static_cast<size_t>(index)).get(); }
  int IndexOf(const TAmbFormItem* item) const;
  // Newest first; class names compare ignoring case.
  TAmbFormItem* FindItem(QWidget* parentForm, const QString& className, int tag) const;
  QWidget* FindForm(QWidget* parentForm, const QString& className, int tag) const;
  TAmbFormItem* FindItemByForm(const QWidget* form) const;
  // True when a new window was made (by Create, owned by Owner), false when an open one is
  // returned in Form.
  bool FindOrCreateForm(QWidget* owner, const QString& className, const std::function<QWidget*(QWidget*)>& create,
                        int tag, QWidget* parentForm, bool newInstance, QWidget*& form);
  template <class T>
  bool FindOrCreateForm(QWidget* owner, int tag, QWidget* parentForm, bool newInstance, T*& form) {
    QWidget* w = nullptr;
    const bool made = FindOrCreateForm(owner, QString::fromLatin1(T::staticMetaObject.className()),
                                       [](QWidget* o) -> QWidget* { return new T(o); }, tag, parentForm, newInstance, w);
    form = static_cast<T*>(w);
    return made;
  }
  bool CanReuse(const QWidget* form) const;
  QWidget* RootForm(QWidget* form) const;
  void Remove(const QObject* component);
  bool CloseChildren(QWidget* form);

private:
  std::vector<std::unique_ptr<TAmbFormItem>> FItems;
};

// The registry; nullptr before the shell starts and after it ends.
TAmbFormList* FormList();
// Made by the application at start, freed at the end (tests make and free it too).
void CreateFormList();
void FreeFormList();

// The window frame whose state (minimised, normal, maximised) a registered window has: its MDI
// sub-window, or the window itself.
QWidget* FormFrame(QWidget* form);
// Shows a window and brings it forward (restoring it when minimised).
void BringFormForward(QWidget* form);

// The "Окна" submenu: five commands, a separator, then the windows of OwnerForm's root.
void BuildWindowMenu(QMenu* submenu, QWidget* ownerForm);
// The window commands of an MDI frame, added to Submenu after what it holds: cascade, tile
// horizontally (one above the other), tile vertically (side by side), minimise all and
// "Закрыть текущее"; disabled while Area holds no window.
void AddMdiWindowCommands(QMenu* submenu, QMdiArea* area);
// Opens the window list ("Управление окнами"); filled by the list window's unit.
extern std::function<void()> ShowWindowListHook;
void ShowWindowList();
