#include "MenuWalk.h"

#include "AmbError.h"
#include "GridCustomDataSet.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "SessionSettings.h"
#include "StartTest.h"
#include "TableRec.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

namespace amb::test {

namespace {

const QString kArrow = QStringLiteral(" → ");

QString Clean(QString Text) {
  Text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  Text.remove(QLatin1Char('&'));
  Text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
  return Text.trimmed();
}

QString Join(const QString& Path, const QString& Text) { return Path.isEmpty() ? Text : Path + kArrow + Text; }

bool PathMatches(const QString& Pattern, const QString& Path, const QString& ObjectName) {
  if (Pattern.isEmpty()) return true;
  if (!ObjectName.isEmpty() && Pattern == ObjectName) return true;
  if (Pattern.endsWith(kArrow + QLatin1Char('*'))) {
    const QString prefix = Pattern.chopped(1);
    return Path.startsWith(prefix) || Path == prefix.chopped(kArrow.size());
  }
  return Pattern == Path;
}

void Settle(int Ms = 30) {
  QElapsedTimer t;
  t.start();
  do {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  } while (t.elapsed() < Ms);
}

bool Closed(const QPointer<QWidget>& W) { return !W || !W->isVisible(); }

QString Title(QWidget* W) {
  QString t = W->windowTitle();
  if (t.isEmpty()) t = QString::fromLatin1(W->metaObject()->className());
  return t;
}

class Walker;

// Answers every question as a clerk who wants nothing changed would, and records it.
class WalkPrompter : public TAmbPrompter {
public:
  explicit WalkPrompter(Walker* Owner) : FOwner(Owner), FPrevious(SetPrompter(this)) {}
  ~WalkPrompter() override { SetPrompter(FPrevious == this ? nullptr : FPrevious); }
  WalkPrompter(const WalkPrompter&) = delete;
  WalkPrompter& operator=(const WalkPrompter&) = delete;
  int MessageBox(const QString& Text, const QString& Caption, int Flags) override;
  bool SelectFileName(QString& FileName, const QString& Title, const QString& InitialDir, const QString& DefaultExt,
                      const QString& Filter, bool Open) override;
  bool ChooseFont(QFont& Font) override {
    (void)Font;
    return false;
  }

private:
  Walker* FOwner;
  TAmbPrompter* FPrevious;
};

class Walker {
public:
  Walker(QWidget* Main, QMenuBar* Menus, const WalkOptions& Options) : FMain(Main), FMenus(Menus), O(Options) {
    if (!O.ConnInfo.isEmpty()) FDb = std::make_unique<amb::pg::PgConnection>(O.ConnInfo);
  }

  WalkResult R;
  QString Path;
  int Asked = 0;

  void Run() {
    WalkPrompter prompter(this);
    const QList<QAction*> top = FMenus->actions();
    for (QAction* a : top) WalkAction(a, QString());
  }

  void Fail(const QString& Where, const QString& What) {
    const QString line = Where + QStringLiteral(": ") + What;
    std::cerr << "walk FAILED " << line.toStdString() << std::endl;
    R.Failures << line;
  }

  void Message(const QString& Text) {
    ++Asked;
    std::cerr << "walk   message at " << Path.toStdString() << ": " << Text.toStdString() << std::endl;
    for (const WalkMessage& m : O.Messages)
      if (PathMatches(m.Path, Path, QString()) && Text.startsWith(m.Text)) return;
    Fail(Path, QStringLiteral("message «%1»").arg(Text));
  }

private:
  QWidget* FMain;
  QMenuBar* FMenus;
  const WalkOptions& O;
  std::unique_ptr<amb::pg::PgConnection> FDb;
  QList<QWidget*> FHandling;

  bool Silent(const QString& ItemPath, const QString& ObjectName) const {
    for (const WalkSkip& s : O.Silent)
      if (PathMatches(s.Path, ItemPath, ObjectName)) return true;
    return false;
  }

  bool Skipped(const QString& ItemPath, const QString& ObjectName) const {
    for (const WalkSkip& s : O.Skips)
      if (PathMatches(s.Path, ItemPath, ObjectName)) return true;
    return false;
  }

  void WalkAction(QAction* A, const QString& Prefix) {
    if (!A || A->isSeparator() || !A->isVisible()) return;
    const QString path = Join(Prefix, Clean(A->text()));
    if (Skipped(path, A->objectName())) {
      R.Skipped << path;
      return;
    }
    if (QMenu* menu = A->menu()) {
      if (!A->isEnabled()) return;
      emit menu->aboutToShow();
      QList<QPointer<QAction>> items;
      bool any = false;
      for (QAction* sub : menu->actions()) {
        items << sub;
        any = any || (!sub->isSeparator() && sub->isVisible());
      }
      if (!any) Fail(path, QStringLiteral("an empty menu"));
      for (const QPointer<QAction>& sub : items)
        if (sub) WalkAction(sub, path);
      return;
    }
    if (!A->isEnabled()) return;
    WalkItem(A, path);
  }

  // The windows open now: visible top-level windows but the main one, and MDI children.
  QList<QPointer<QWidget>> OpenWindows() const {
    QList<QPointer<QWidget>> out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w == FMain || !w->isVisible() || qobject_cast<QMenu*>(w)) continue;
      const Qt::WindowType type = w->windowType();
      if (type == Qt::ToolTip || type == Qt::Popup || type == Qt::SplashScreen) continue;
      out << w;
    }
    for (QMdiArea* area : FMain->findChildren<QMdiArea*>())
      for (QMdiSubWindow* sub : area->subWindowList())
        if (sub->isVisible() && sub->widget()) out << sub->widget();
    // Windows a main window shows inside itself.
    for (QDialog* d : FMain->findChildren<QDialog*>())
      if (!d->isWindow() && d->isVisible() && !out.contains(d) && !qobject_cast<QMdiSubWindow*>(d->parentWidget())) out << d;
    return out;
  }

  QList<QPointer<QWidget>> NewWindows(const QList<QPointer<QWidget>>& Before) const {
    QList<QPointer<QWidget>> out;
    for (const QPointer<QWidget>& w : OpenWindows())
      if (!Before.contains(w) && !FHandling.contains(w.data())) out << w;
    return out;
  }

  // Runs Act; every modal window it opens is handed to Handle while it is up (a popup menu is
  // closed). Past the time limit the item is named.
  void Guarded(const std::function<void()>& Act, const std::function<void(QWidget*)>& Handle) {
    QWidget* outer = QApplication::activeModalWidget();
    bool busy = false;
    QTimer timer;
    timer.setInterval(20);
    const QString path = Path;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      if (busy) return;
      if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        return;
      }
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || modal == outer || FHandling.contains(modal)) return;
      busy = true;
      FHandling << modal;
      QPointer<QWidget> guard(modal);
      Settle();
      if (guard) Handle(modal);
      if (!Closed(guard)) {
        Fail(path, QStringLiteral("window «%1» stays open").arg(Title(guard)));
        ForceClose(guard);
      }
      FHandling.removeAll(modal);
      busy = false;
    });
    QElapsedTimer t;
    t.start();
    timer.start();
    Act();
    timer.stop();
    Settle();
    if (t.elapsed() > O.TimeoutMs) Fail(path, QStringLiteral("took %1 s").arg(t.elapsed() / 1000.0, 0, 'f', 1));
  }

  void ForceClose(const QPointer<QWidget>& W) {
    if (!W) return;
    if (auto* d = qobject_cast<QDialog*>(W.data())) d->done(QDialog::Rejected);
    if (W) W->close();
    if (W) {
      if (auto* sub = qobject_cast<QMdiSubWindow*>(W->parentWidget())) sub->close();
    }
    Settle();
  }

  void Press(QWidget* Window, QAction* A) {
    QWidget* button = nullptr;
    for (QToolBar* bar : Window->findChildren<QToolBar*>())
      if (QWidget* w = bar->widgetForAction(A); w && w->isVisible()) button = w;
    if (auto* tb = qobject_cast<QAbstractButton*>(button)) QTest::mouseClick(tb, Qt::LeftButton);
    else A->trigger();
  }

  bool CloseByEsc(QWidget* W) {
    QPointer<QWidget> guard(W);
    QWidget* target = QApplication::focusWidget();
    if (!target || (target != W && !W->isAncestorOf(target))) {
      target = W->focusWidget();
      if (!target || !W->isAncestorOf(target)) {
        const QList<QAbstractItemView*> views = W->findChildren<QAbstractItemView*>();
        target = W;
        for (QAbstractItemView* v : views)
          if (v->isVisible()) {
            target = v;
            break;
          }
      }
    }
    QTest::keyClick(target, Qt::Key_Escape);
    Settle();
    return Closed(guard);
  }

  bool CloseByButton(QWidget* W, const QStringList& Texts) {
    QPointer<QWidget> guard(W);
    for (QAbstractButton* b : W->findChildren<QAbstractButton*>()) {
      if (!b->isVisible() || !b->isEnabled()) continue;
      QString text = Clean(b->text());
      if (auto* tb = qobject_cast<QToolButton*>(b); tb && tb->defaultAction() && text.isEmpty())
        text = Clean(tb->defaultAction()->text());
      if (!Texts.contains(text)) continue;
      QTest::mouseClick(b, Qt::LeftButton);
      Settle();
      return Closed(guard);
    }
    return false;
  }

  // A window that is not walked: Esc (twice: the first may only end an editor inside), else its
  // exit or cancel button, else the close button of its frame.
  void CloseWindow(QWidget* W, const QString& Where) {
    QPointer<QWidget> guard(W);
    if (CloseByEsc(W) || !guard || CloseByEsc(W)) return;
    if (guard && CloseByButton(W, {QStringLiteral("Выход"), QStringLiteral("Закрыть"), QStringLiteral("Отмена"),
                                   QStringLiteral("Отказ"), QStringLiteral("Отменить"), QStringLiteral("Cancel")}))
      return;
    if (!guard) return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(W->parentWidget())) sub->close();
    else W->close();
    Settle();
    if (Closed(guard)) return;
    QStringList buttons;
    for (QAbstractButton* b : W->findChildren<QAbstractButton*>())
      if (b->isVisible()) buttons << Clean(b->text());
    Fail(Where, QStringLiteral("window «%1» does not close (%2)").arg(Title(W), buttons.join(QLatin1Char('|'))));
    ForceClose(guard);
  }

  // The list's table as it stands: rows and a digest of them; empty when it cannot be read.
  QString TableState(TGridCustomDataSet* List) {
    if (!FDb) return {};
    QString table = List->TableName;
    if (table.isEmpty())
      if (TTableRec* rec = List->DataTableRec()) table = rec->GetTableName();
    if (table.isEmpty()) return {};
    try {
      const QString reg = FDb->Scalar(QStringLiteral("SELECT to_regclass($1)::text"), {table});
      if (reg.isEmpty()) return {};
      return FDb->Scalar(QStringLiteral("SELECT count(*)::text || ':' || coalesce(md5(string_agg(md5(t::text), '' "
                                        "ORDER BY md5(t::text))), '') FROM %1 t")
                             .arg(reg));
    } catch (const EAmbError&) {
      return {};
    }
  }

  // Presses A on List and closes every window it opens without saving; answers whether one
  // opened. A list that the button closed is a failure.
  bool PressAndClose(TGridCustomDataSet* List, QAction* A, const QString& Where) {
    ++R.Buttons;
    std::cerr << "walk   " << Where.toStdString() << std::endl;
    QPointer<TGridCustomDataSet> guard(List);
    bool opened = false;
    const auto close = [&](QWidget* W) {
      opened = true;
      ++R.Windows;
      CloseWindow(W, Where);
    };
    const QList<QPointer<QWidget>> before = OpenWindows();
    Guarded([&] { Press(List, A); }, close);
    for (const QPointer<QWidget>& w : NewWindows(before))
      if (w) close(w);
    if (!guard || !guard->isVisible()) Fail(Where, QStringLiteral("the list closed"));
    return opened;
  }

  void PressEditButton(TGridCustomDataSet* List, QAction* A, const QString& Where) {
    // A drop-down button does its work through its items.
    if (QMenu* menu = A->menu()) {
      for (QAction* item : menu->actions())
        if (!item->isSeparator() && item->isVisible() && item->isEnabled())
          PressEditButton(List, item, Where + QStringLiteral(" → ") + item->text());
      return;
    }
    const QString saved = Path;
    Path = Where;
    QPointer<TGridCustomDataSet> guard(List);
    const QString state = TableState(List);
    const int asked = Asked;
    if (!PressAndClose(List, A, Where) && guard && guard->isVisible() && Asked == asked && !Silent(Where, A->objectName()))
      Fail(Where, QStringLiteral("opens nothing and says nothing"));
    if (guard && !state.isEmpty() && TableState(guard) != state)
      Fail(Where, QStringLiteral("the table changed though the window was closed without saving"));
    Path = saved;
  }

  void PressFilter(TGridCustomDataSet* List, const QString& Where) {
    const QString saved = Path;
    Path = Where;
    QPointer<TGridCustomDataSet> guard(List);
    if (!PressAndClose(List, List->BtnFilter, Where) && guard && guard->isVisible())
      Fail(Where, QStringLiteral("no filter window opened"));
    Path = saved;
  }

  // A list that asks its filter first: the clerk fills what the item's answers say and applies
  // it, and the list follows. True when the window closed so.
  bool ApplyAskedFilter(QWidget* W, const QString& Where) {
    QPointer<QWidget> guard(W);
    for (const WalkAnswer& a : O.Answers)
      if (guard && a.Answer && PathMatches(a.Path, Where, QString())) {
        a.Answer(W);
        Settle();
      }
    if (!guard || !Title(W).contains(QStringLiteral("Фильтр"))) return Closed(guard);
    for (QAbstractButton* b : W->findChildren<QAbstractButton*>())
      if (b->isVisible() && b->isEnabled() && Clean(b->text()) == QStringLiteral("Применить")) {
        QTest::mouseClick(b, Qt::LeftButton);
        Settle();
        return Closed(guard);
      }
    return false;
  }

  static bool Usable(QAction* A) { return A && A->isVisible() && A->isEnabled(); }

  bool EmptyAllowed(const QString& Where) const {
    for (const QString& p : O.EmptyLists)
      if (PathMatches(p, Where, QString())) return true;
    return false;
  }

  // A window opened by a menu item: a list is walked and closed by Esc; any other by Esc or its
  // exit button. Answers whether it was a list.
  bool WalkWindow(QWidget* W, const QString& Where) {
    ++R.Windows;
    std::cerr << "walk   window «" << Title(W).toStdString() << "»" << std::endl;
    auto* list = qobject_cast<TGridCustomDataSet*>(W);
    if (!list) {
      if (ApplyAskedFilter(W, Where)) return true;
      CloseWindow(W, Where);
      return false;
    }
    QPointer<TGridCustomDataSet> guard(list);
    if (list->GetRecordCount() < 1 && !EmptyAllowed(Where)) {
      QString where;
      list->GetWhereClause(where);
      Fail(Where, QStringLiteral("the list «%1» shows no rows (%2)").arg(Title(W), where.simplified()));
    }
    for (QAction* a : {list->BtnAdd, list->BtnCopy, list->BtnChange, list->BtnView}) {
      if (!guard) break;
      if (Usable(a)) PressEditButton(guard, a, Join(Where, Clean(a->text())));
    }
    if (guard && Usable(guard->BtnFilter)) PressFilter(guard, Join(Where, QStringLiteral("Фильтр")));
    if (!guard || !guard->isVisible()) return true;
    const QString saved = Path;
    Path = Join(Where, QStringLiteral("Esc"));
    if (!CloseByEsc(guard)) {
      Fail(Path, QStringLiteral("the list does not close by Esc"));
      ForceClose(guard.data());
    }
    Path = saved;
    return true;
  }

  void CloseListByButton(QWidget* W, const QString& Where) {
    ++R.Windows;
    auto* list = qobject_cast<TGridCustomDataSet*>(W);
    if (!list) {
      // The list asks its filter again: applied, the list follows and is closed in its turn.
      if (!ApplyAskedFilter(W, Where)) CloseWindow(W, Where);
      return;
    }
    QPointer<QWidget> guard(W);
    ++R.Buttons;
    if (Usable(list->BtnExit)) Press(list, list->BtnExit);
    else if (list->BtnExitPan && list->BtnExitPan->isVisible()) QTest::mouseClick(list->BtnExitPan, Qt::LeftButton);
    Settle();
    if (!Closed(guard)) {
      Fail(Where, QStringLiteral("the list does not close by its close button"));
      ForceClose(guard);
    }
  }

  void WalkItem(QAction* A, const QString& ItemPath) {
    ++R.Items;
    Path = ItemPath;
    std::cerr << "walk " << ItemPath.toStdString() << std::endl;
    QPointer<QAction> action(A);
    bool list = false;
    const int asked = Asked;
    const int windows = R.Windows;
    QList<QPointer<QWidget>> before = OpenWindows();
    Guarded([&] { action->trigger(); }, [&](QWidget* W) { list = WalkWindow(W, ItemPath) || list; });
    for (const QPointer<QWidget>& w : NewWindows(before))
      if (w) list = WalkWindow(w, ItemPath) || list;
    if (R.Windows == windows && Asked == asked && !Silent(ItemPath, action ? action->objectName() : QString()))
      Fail(ItemPath, QStringLiteral("opens nothing and says nothing"));
    if (list && action && action->isVisible() && action->isEnabled()) {
      Path = Join(ItemPath, QStringLiteral("Закрыть"));
      const QString where = Path;
      before = OpenWindows();
      Guarded([&] { action->trigger(); }, [&](QWidget* W) { CloseListByButton(W, where); });
      for (const QPointer<QWidget>& w : NewWindows(before))
        if (w) CloseListByButton(w, where);
    }
    for (const QPointer<QWidget>& w : NewWindows(before))
      if (w) {
        Fail(ItemPath, QStringLiteral("window «%1» left open").arg(Title(w)));
        ForceClose(w);
      }
    Path.clear();
  }
};

int WalkPrompter::MessageBox(const QString& Text, const QString& Caption, int Flags) {
  (void)Caption;
  FOwner->Message(Text);
  switch (Flags & 0xF) {
    case MB_OK: return IDOK;
    case MB_YESNO: return IDNO;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    default: return IDCANCEL;
  }
}

bool WalkPrompter::SelectFileName(QString& FileName, const QString& Title, const QString& InitialDir,
                                  const QString& DefaultExt, const QString& Filter, bool Open) {
  (void)FileName;
  (void)InitialDir;
  (void)DefaultExt;
  (void)Filter;
  (void)Open;
  ++FOwner->Asked;
  std::cerr << "walk   file dialog at " << FOwner->Path.toStdString() << ": " << Title.toStdString() << std::endl;
  return false;
}

}  // namespace

QString WalkResult::Summary() const {
  return QStringLiteral("walked %1 items, %2 windows, %3 buttons; %4 skipped, %5 failures")
      .arg(Items)
      .arg(Windows)
      .arg(Buttons)
      .arg(Skipped.size())
      .arg(Failures.size());
}

QList<WalkSkip> CommonWalkSkips() {
  return {
      {QStringLiteral("NMFExit"), QStringLiteral("ends the program")},
      {QStringLiteral("NFtpLoadExe"), QStringLiteral("updates the program from its FTP server")},
  };
}

WalkResult WalkProgramMenus(QMainWindow* Main, const WalkOptions& Options) { return WalkProgramMenus(Main, Main->menuBar(), Options); }

WalkResult WalkProgramMenus(QWidget* Main, QMenuBar* Menus, const WalkOptions& Options) {
  Walker walker(Main, Menus, Options);
  walker.Run();
  return walker.R;
}

WalkOptions DemoWalkOptions(const QString& ConnInfo) {
  WalkOptions options;
  options.ConnInfo = ConnInfo;
  options.Skips = CommonWalkSkips();
  return options;
}

DemoWalk::DemoWalk(const QByteArray& ExtraIni) {
  ResetStartState();
  FConnInfo = PrepareDemoStart(ExtraIni);
}

DemoWalk::~DemoWalk() { ResetStartState(); }

void DemoWalk::Start(QWidget* Main) {
  CheckVersionOnStart = false;
  Main->show();
  QApplication::processEvents();
}

void DemoWalk::Finish(QWidget* Main) {
  Main->close();
  QApplication::processEvents();
}

void ExpectWalkPasses(QWidget* Main, QMenuBar* Menus, const WalkOptions& Options) {
  const WalkResult result = WalkProgramMenus(Main, Menus, Options);
  std::cout << result.Summary().toStdString() << std::endl;
  EXPECT_TRUE(result.Failures.isEmpty()) << result.Failures.join(QLatin1Char('\n')).toStdString();
}

void ExpectWalkPasses(QMainWindow* Main, const WalkOptions& Options) { ExpectWalkPasses(Main, Main->menuBar(), Options); }

}  // namespace amb::test
