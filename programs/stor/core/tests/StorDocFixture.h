#pragma once
// The stock section on the real test cluster: the fixture's rows written behind the program's
// back, then a workstation whose stock section works at workplace "W1"; and the clerk's gestures
// the windows' cases share.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbSqlIniFile.h"
#include "Budget.h"
#include "BuhSection.h"
#include "CustomArm.h"
#include "GridStorDoc.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "StorArmStart.h"
#include "StorDef.h"
#include "StorRec.h"
#include "TestDatabase.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace stortest {

inline QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

// A command as the clerk gives it: the action triggered, the button clicked.
inline void Trigger(QObject* Control) {
  if (auto* a = qobject_cast<QAction*>(Control)) a->trigger();
  else if (auto* b = qobject_cast<QAbstractButton*>(Control)) b->click();
  else ADD_FAILURE() << "no such command";
}

// Text typed over an edit's own, then posted to its field.
inline void Type(TAmbEditCustom* Edit, const QString& Text) {
  Edit->setFocus();
  Edit->selectAll();
  amb::test::typeText(Edit, Text);
  ASSERT_TRUE(Edit->PostToField()) << Edit->objectName().toStdString();
}

// Text typed over an edit's own, then the focus given to Next: leaving the editor puts its text
// into the record.
inline void TypeAndLeave(TAmbEditCustom* Edit, const QString& Text, QWidget* Next) {
  Edit->setFocus();
  Edit->selectAll();
  amb::test::typeText(Edit, Text);
  Next->setFocus();
  QApplication::processEvents();
}

// The window of class T that comes next modally, made active, handed to Body; another window
// fails the case.
template <class T>
void OnActiveModal(std::function<void(T*)> Body) {
  amb::test::onModal([Body](QWidget* W) {
    auto* form = qobject_cast<T*>(W);
    ASSERT_NE(form, nullptr) << W->windowTitle().toStdString();
    form->activateWindow();
    QApplication::processEvents();
    Body(form);
  });
}

// Like onModal, but waits for a modal window of class T other than Other: one window may close
// while the next is still to come.
template <class T>
void OnModalOf(std::function<void(T*)> Action, QWidget* Other = nullptr) {
  auto* timer = new QTimer(qApp);
  timer->setInterval(5);
  QPointer<QWidget> other(Other);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, Action, other] {
    auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
    if (!window || window == other.data()) return;
    timer->stop();
    timer->deleteLater();
    Action(window);
  });
  timer->start();
}

// The fixture's rows, then the stock section at workplace "W1" on chart P1.
class StorWorkplaceTest : public ::testing::Test {
protected:
  // The rows of the cases, written before the database is opened.
  virtual QString FixtureSql() const = 0;

  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(FixtureSql());
    ASSERT_NO_FATAL_FAILURE(stortest::OpenStorWorkplace(Arm, Db, Section));
    ASSERT_TRUE(Section->IsUsed());
    SetCurrentPlanId(QStringLiteral("P1"));
    RaiseRecordErrors = true;
  }
  void TearDown() override {
    RaiseRecordErrors = false;
    Rec.reset();
    stortest::CloseStorWorkplace(Arm);
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }

  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
  TStorSection* Section = nullptr;
  // The record the list's actions read into, made as Execute makes it.
  std::unique_ptr<TFldsRec> Rec;
};

// Documents besides: budget 1, the entries a document's template proposes, the journals.
class StorDocTest : public StorWorkplaceTest {
protected:
  void SetUp() override {
    InstallStorDocEntriesHook();
    StorWorkplaceTest::SetUp();
    SetCurrentBudCode(1);
  }
  void TearDown() override {
    SetCurrentBudCode(0);
    // The cached budget reference belongs to this test's database.
    ResetBudgetState();
    StorWorkplaceTest::TearDown();
  }
  // The journal of a document type, shown.
  std::unique_ptr<TGridStorDoc> Journal(int Type) {
    auto g = std::make_unique<TGridStorDoc>();
    g->AskFilter = false;
    g->SetDocType(Type);
    g->resize(1000, 300);
    return stortest::OpenList(std::move(g), Rec);
  }
};

}  // namespace stortest
