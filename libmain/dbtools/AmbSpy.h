#pragma once
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <functional>
#include <set>

class QMenu;
class TAmbVirtualDatabase;
class TAmbSpy;

// One entry an inspector kind offers: its caption and the object it stands for.
struct TSpyEntry {
  QString Caption;
  void* Object = nullptr;
};

// One kind of inspectable object: the keys (pressed with Alt) that call it, the class the active
// form and the focused control must be of, and what it offers and does.
class TAmbSpy : public QObject {
  Q_OBJECT
public:
  explicit TAmbSpy(QObject* Owner = nullptr) : QObject(Owner) {}

  bool Visible = true;
  // A single entry of this kind runs at once instead of showing the menu.
  bool AutoShow = false;
  std::set<int> Keys;  // Qt key codes
  const QMetaObject* FormClass = nullptr;
  const QMetaObject* ControlClass = nullptr;

  virtual bool CanInspect(int Key);
  virtual void GetEntries(int Key, QList<TSpyEntry>& List) { (void)Key; (void)List; }
  virtual void ShowEntry(void* Object) { (void)Object; }

  // The form in front: the outermost suite window around the focused control (below the main
  // window), else the active window.
  static QWidget* ActiveForm();
  // The focused control or its nearest parent (inside the active form) of class Class.
  static QWidget* FocusedControl(const QMetaObject* Class);
};

// A kind made of two functions, for the tools that offer one fixed entry.
class TSpy_ : public TAmbSpy {
  Q_OBJECT
public:
  TSpy_(QObject* Owner, std::function<void(QList<TSpyEntry>&)> Entries, std::function<void(void*)> Show)
      : TAmbSpy(Owner), FEntries(std::move(Entries)), FShow(std::move(Show)) {}
  void GetEntries(int, QList<TSpyEntry>& List) override { FEntries(List); }
  void ShowEntry(void* Object) override { FShow(Object); }

private:
  std::function<void(QList<TSpyEntry>&)> FEntries;
  std::function<void(void*)> FShow;
};

// A menu entry with its object and kind.
class TPopupItem_ : public QAction {
  Q_OBJECT
public:
  TPopupItem_(const QString& Caption, void* Object, TAmbSpy* Spy, QObject* Owner)
      : QAction(Caption, Owner), Object(Object), Spy(Spy) {}
  void* Object;
  QPointer<TAmbSpy> Spy;
  void Run() {
    if (Spy) Spy->ShowEntry(Object);
  }
};

// The registry of inspector kinds and the Alt+key handling: an application-wide event filter
// that collects the entries of every kind that can inspect for the key, runs a single entry of
// an AutoShow kind at once, or pops up a menu of them.
class TAmbSpyList : public QObject {
  Q_OBJECT
public:
  explicit TAmbSpyList(QObject* Owner = nullptr);
  ~TAmbSpyList() override;

  // Takes Spy into the registry (owned) with its keys; AutoShow is set.
  TAmbSpy* Register(TAmbSpy* Spy, std::initializer_list<int> Keys, const QMetaObject* FormClass = nullptr,
                    const QMetaObject* ControlClass = nullptr);
  const std::set<int>& Keys() const { return FKeys; }
  const QList<TAmbSpy*>& Spies() const { return FSpies; }
  // The menu the last key press built (null before).
  QMenu* PopupMenu() const { return FMenu; }

  // True when the key press was taken: the entries of Key were shown or one was run.
  bool HandleMessage(int Key);
  // Makes the registry the application's event filter.
  void Install();

  // Where the menu pops up; tests replace it to look at the menu instead.
  std::function<void(QMenu*)> Popup;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  QList<TAmbSpy*> FSpies;
  std::set<int> FKeys;
  QMenu* FMenu = nullptr;
  const QEvent* FLastEvent = nullptr;
};

// The program-wide registry, made with the framework's kinds on first use.
TAmbSpyList* SpyList();
// Installs the registry's key handling (the main window calls it once the workstation started).
void InstallSpyList();
