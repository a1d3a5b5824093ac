#pragma once
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <functional>

class TAmbPageControl;

// The tab bar of a page control: asks its page control before a click, a key or the wheel moves
// it to another tab.
class TAmbTabBar : public QTabBar {
  Q_OBJECT
public:
  explicit TAmbTabBar(TAmbPageControl* Owner);

protected:
  void mousePressEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;

private:
  // The tab a step of Delta tabs from the current one lands on (-1: none).
  int StepTarget(int Delta) const;
  TAmbPageControl* FOwner;
};

// A page control whose user-made page changes can be refused: OnChanging runs before the user
// leaves the current page (AllowChange false keeps it), OnChange after the user moved. Pages
// made current by code ask nobody and tell nobody, as edit windows expect.
class TAmbPageControl : public QTabWidget {
  Q_OBJECT
public:
  explicit TAmbPageControl(QWidget* Parent = nullptr);

  std::function<void(QObject* Sender, bool& AllowChange)> OnChanging;
  std::function<void(QObject* Sender)> OnChange;

  int PageCount() const { return count(); }
  QWidget* Pages(int Index) const { return widget(Index); }
  QWidget* ActivePage() const { return currentWidget(); }
  void SetActivePage(QWidget* Page) { setCurrentWidget(Page); }
  // Adds a page (a plain widget) with the caption; answers it.
  QWidget* AddPage(const QString& Caption, const QString& Name = QString());
  QString PageCaption(int Index) const { return tabText(Index); }

protected:
  void keyPressEvent(QKeyEvent* Event) override;

private:
  friend class TAmbTabBar;
  // Asks OnChanging when Target is another tab; true when the move may happen.
  bool CanChangeTo(int Target);
  // Runs Step as a change made by the user: OnChange follows when the page changed.
  void UserChange(const std::function<void()>& Step);
  void PageChanged();
  bool FUserChange = false;
};
