#include "AmbForm.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

// A frame that asks its MDI children before it closes, as the main window does.
class TTestFrame : public QMainWindow {
public:
  TTestFrame() {
    Area = new QMdiArea(this);
    setCentralWidget(Area);
    resize(800, 600);
  }
  QMdiArea* Area;

protected:
  void closeEvent(QCloseEvent* e) override {
    if (MdiChildrenCloseQuery(Area)) e->accept();
    else e->ignore();
  }
};

// A form whose close query counts its calls and answers Allow.
struct Probe {
  Probe() : Form(new TAmbForm()) {
    Form->setWindowTitle(QStringLiteral("Проба"));
    Form->resize(300, 200);
    Form->OnCloseQuery = [this](TAmbForm*, bool& canClose) {
      ++Calls;
      canClose = Allow;
    };
  }
  ~Probe() { delete Form; }
  QPointer<TAmbForm> Form;
  TTestFrame Frame;
  QWidget Host;
  int Calls = 0;
  bool Allow = false;
};

void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace

// Every way of closing a window asks its close query; a refusal keeps the window open, a
// consent closes it.
TEST(AmbForm, CloseQueryRunsForEveryWayOfClosing) {
  using Step = std::function<void(Probe&)>;
  using Check = std::function<bool(Probe&)>;
  struct Row {
    const char* Name;
    Step Show;
    Step Close;
    Check IsOpen;
  };
  const Step plain = [](Probe& p) { p.Form->ShowPlain(); };
  const Check formVisible = [](Probe& p) { return p.Form->isVisible(); };
  const Row rows[] = {
      {"close button", plain, [](Probe& p) { p.Form->windowHandle()->close(); }, formVisible},
      {"Alt+F4", plain, [](Probe& p) { QTest::keyClick(p.Form, Qt::Key_F4, Qt::AltModifier); }, formVisible},
      {"code", plain, [](Probe& p) { p.Form->close(); }, formVisible},
      {"accept", plain, [](Probe& p) { p.Form->accept(); }, formVisible},
      {"MDI sub-window", [](Probe& p) { p.Frame.show(); p.Form->ShowMdiChild(p.Frame.Area); },
       [](Probe& p) { p.Form->MdiSubWindow()->close(); },
       [](Probe& p) { return p.Form->MdiSubWindow()->isVisible() && p.Form->isVisible(); }},
      {"MDI child by code", [](Probe& p) { p.Frame.show(); p.Form->ShowMdiChild(p.Frame.Area); },
       [](Probe& p) { p.Form->close(); },
       [](Probe& p) { return p.Form->MdiSubWindow()->isVisible(); }},
      {"main window", [](Probe& p) { p.Frame.show(); p.Form->ShowMdiChild(p.Frame.Area); },
       [](Probe& p) { p.Frame.close(); }, [](Probe& p) { return p.Frame.isVisible(); }},
      {"embedded", [](Probe& p) { p.Host.show(); p.Form->Embed(&p.Host); },
       [](Probe& p) { p.Form->close(); }, formVisible},
  };
  for (const Row& row : rows) {
    Probe p;
    p.Form->OnClose = [](TAmbForm*, TCloseAction& action) { action = caHide; };
    row.Show(p);
    ASSERT_TRUE(row.IsOpen(p)) << row.Name;
    row.Close(p);
    EXPECT_EQ(p.Calls, 1) << row.Name;
    EXPECT_TRUE(row.IsOpen(p)) << row.Name << ": a refused close closed the window";
    p.Allow = true;
    row.Close(p);
    EXPECT_EQ(p.Calls, 2) << row.Name;
    EXPECT_FALSE(row.IsOpen(p)) << row.Name << ": the window stayed open";
  }
}

// The ways of ending a modal show: a refused close query keeps the show running and puts the
// modal result back to none; a consent ends it with the result.
TEST(AmbForm, ModalShowEndsThroughTheCloseQuery) {
  using Step = std::function<void(Probe&)>;
  struct Row {
    const char* Name;
    Step Close;
    TModalResult Expected;
  };
  const Row rows[] = {
      {"ModalResult", [](Probe& p) { p.Form->SetModalResult(mrYes); }, mrYes},
      {"button", [](Probe& p) { p.Form->findChild<QPushButton*>()->click(); }, mrOk},
      {"accept", [](Probe& p) { p.Form->accept(); }, mrOk},
      {"reject", [](Probe& p) { p.Form->reject(); }, mrCancel},
      {"close button", [](Probe& p) { p.Form->windowHandle()->close(); }, mrCancel},
      {"Alt+F4", [](Probe& p) { QTest::keyClick(p.Form, Qt::Key_F4, Qt::AltModifier); }, mrCancel},
  };
  for (const Row& row : rows) {
    Probe p;
    auto* ok = new QPushButton(QStringLiteral("ОК"), p.Form);
    p.Form->SetButtonModalResult(ok, mrOk);
    bool stillModal = false;
    TModalResult afterRefusal = -1;
    QTimer::singleShot(0, [&] {
      row.Close(p);
      stillModal = p.Form->InModal() && p.Form->isVisible();
      afterRefusal = p.Form->ModalResult();
      p.Allow = true;
      row.Close(p);
    });
    EXPECT_EQ(p.Form->ShowModal(), row.Expected) << row.Name;
    EXPECT_TRUE(stillModal) << row.Name;
    EXPECT_EQ(afterRefusal, mrNone) << row.Name;
    EXPECT_EQ(p.Calls, 2) << row.Name;
    EXPECT_FALSE(p.Form->isVisible()) << row.Name;
  }
}

// Esc closes nothing: neither a modal dialog nor a plain window, whether the window or one
// of its edits has the focus.
TEST(AmbForm, EscDoesNotClose) {
  Probe p;
  p.Allow = true;
  auto* edit = new QLineEdit(p.Form);
  auto* layout = new QVBoxLayout(p.Form);
  layout->addWidget(edit);
  bool openAfterEsc = false;
  QTimer::singleShot(0, [&] {
    QTest::keyClick(p.Form, Qt::Key_Escape);
    QTest::keyClick(edit, Qt::Key_Escape);
    openAfterEsc = p.Form->isVisible() && p.Form->InModal();
    p.Form->SetModalResult(mrOk);
  });
  EXPECT_EQ(p.Form->ShowModal(), mrOk);
  EXPECT_TRUE(openAfterEsc);
  EXPECT_EQ(p.Calls, 1);

  p.Form->ShowPlain();
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_TRUE(p.Form->isVisible());
  EXPECT_EQ(p.Calls, 1);
}

// The close action decides what a consented close does: an MDI child is minimised by default,
// hidden ones come back in the same sub-window, freed ones are gone.
TEST(AmbForm, CloseActions) {
  {
    Probe p;
    p.Allow = true;
    p.Frame.show();
    QMdiSubWindow* sub = p.Form->ShowMdiChild(p.Frame.Area);
    // The frame shows the program's icon, never the toolkit's logo it draws for none.
    EXPECT_FALSE(sub->windowIcon().isNull());
    p.Form->close();
    EXPECT_TRUE(sub->isMinimized());
    EXPECT_TRUE(p.Form);
    p.Form->OnClose = [](TAmbForm*, TCloseAction& action) { action = caHide; };
    p.Form->ShowMdiChild(p.Frame.Area);
    EXPECT_FALSE(sub->isMinimized());
    sub->close();
    EXPECT_FALSE(sub->isVisible());
    EXPECT_EQ(p.Form->ShowMdiChild(p.Frame.Area), sub);
    EXPECT_TRUE(sub->isVisible() && p.Form->isVisible());
    p.Form->OnClose = [](TAmbForm*, TCloseAction& action) { action = caFree; };
    QPointer<QMdiSubWindow> watch = sub;
    sub->close();
    FlushDeletes();
    EXPECT_FALSE(p.Form);
    EXPECT_FALSE(watch);
  }
  {
    Probe p;
    p.Allow = true;
    p.Form->OnClose = [](TAmbForm*, TCloseAction& action) { action = caNone; };
    p.Form->ShowPlain();
    p.Form->close();
    EXPECT_TRUE(p.Form->isVisible());
    p.Form->OnClose = [](TAmbForm*, TCloseAction& action) { action = caFree; };
    QTimer::singleShot(0, [&] { p.Form->SetModalResult(mrOk); });
    p.Form->hide();
    EXPECT_EQ(p.Form->ShowModal(), mrOk);
    EXPECT_TRUE(p.Form) << "freed only after the modal show returned";
    FlushDeletes();
    EXPECT_FALSE(p.Form);
  }
}

// Deleting an MDI child form takes its sub-window along; a plain window can become an MDI
// child and back.
TEST(AmbForm, ShowKinds) {
  Probe p;
  p.Frame.show();
  QPointer<QMdiSubWindow> sub = p.Form->ShowMdiChild(p.Frame.Area);
  EXPECT_TRUE(p.Form->IsMdiChild());
  EXPECT_FALSE(p.Form->IsEmbedded());
  EXPECT_EQ(sub->windowTitle(), QStringLiteral("Проба"));
  p.Form->ShowPlain();
  EXPECT_FALSE(p.Form->IsMdiChild());
  EXPECT_TRUE(p.Form->isWindow() && p.Form->isVisible());
  FlushDeletes();
  EXPECT_FALSE(sub);
  sub = p.Form->ShowMdiChild(p.Frame.Area);
  delete p.Form;
  FlushDeletes();
  EXPECT_FALSE(sub);
  EXPECT_TRUE(p.Frame.Area->subWindowList().isEmpty());
}
