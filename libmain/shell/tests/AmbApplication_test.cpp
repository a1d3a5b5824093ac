/*
 * Checks what happens to exceptions that leave an event handler, and the wait cursor around a
 * running statement. TThrower throws from inside Qt's event delivery; the failure must be caught
 * there and reported either through the prompter, which ScriptedPrompter records and answers, or
 * through the AmbHooks::ShowDatabaseError hook. The hooks are global, so each test that sets one
 * clears it again before the objects its lambda refers to are gone.
 */
#include "AmbApplication.h"

#include "AliasFile.h"
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "TestDatabase.h"
#include "AmbHooks.h"
#include "QueryException.h"
#include "ScriptedPrompter.h"

#include <QtCore/QEvent>
#include <QtCore/QObject>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <functional>
#include <stdexcept>

using amb::test::ScriptedPrompter;

namespace {

// Lies in Qt's range for user events, so no built-in event can set off Throw.
const QEvent::Type kThrowEvent = QEvent::Type(QEvent::User + 17);

// Throws from its event handler, as a window's handler does when an action fails.
class TThrower : public QObject {
public:
  std::function<void()> Throw;
  int Handled = 0;

protected:
  bool event(QEvent* e) override {
    if (e->type() != kThrowEvent) return QObject::event(e);
    // Counted before the throw, as nothing after it runs when Throw raises. A count of 1 therefore
    // shows the event was delivered once and not repeated after the failure.
    ++Handled;
    Throw();
    // Reached when Throw returns normally, as the outer object's does in the nested test.
    return true;
  }
};

// Rows vary the message and the SQL state; the state is what separates a server error from the
// suite's own message.
EQueryException QueryError(const QString& message, const QString& sqlState) {
  return EQueryException(message, QStringLiteral("Main"), sqlState, {QStringLiteral("SELECT 1")});
}

// Installs a database error window for the test's length.
struct DatabaseErrorWindow {
  DatabaseErrorWindow() {
    AmbHooks::ShowDatabaseError = [this](const EQueryException& e) { Shown << e.Message(); };
  }
  // The hook captures this, so leaving it set would have the next database error write into a
  // destroyed object.
  ~DatabaseErrorWindow() { AmbHooks::ShowDatabaseError = nullptr; }
  QStringList Shown;
};

}  // namespace

// Each kind of failure that escapes an event handler is shown exactly once, in its place.
TEST(AmbApplication, NotifyShowsEachExceptionOnce) {
  struct Row {
    const char* Name;
    std::function<void()> Throw;
    bool WithErrorWindow;
    QStringList Messages;
    QStringList ErrorWindow;
  };
  // The route depends on the exception. EAbort is silent. A query error with state 42601 goes to
  // the error window if one is installed and otherwise to the prompter. State UA001 goes to the
  // prompter even though a window is installed, as do EAmbError and standard exceptions.
  const Row rows[] = {
      {"abort", [] { throw EAbort(); }, true, {}, {}},
      {"query error", [] { throw QueryError(QStringLiteral("ошибка синтаксиса"), QStringLiteral("42601")); }, true,
       {}, {QStringLiteral("ошибка синтаксиса")}},
      {"query error without window", [] { throw QueryError(QStringLiteral("ошибка синтаксиса"), QStringLiteral("42601")); },
       false, {QStringLiteral("ошибка синтаксиса")}, {}},
      {"suite's own database message", [] { throw QueryError(QStringLiteral("Документ закрыт"), QStringLiteral("UA001")); },
       true, {QStringLiteral("Документ закрыт")}, {}},
      {"suite error", [] { throw EAmbError(QStringLiteral("Нет прав на просмотр")); }, true,
       {QStringLiteral("Нет прав на просмотр")}, {}},
      {"standard exception", [] { throw std::runtime_error("Ошибка файла"); }, true,
       {QStringLiteral("Ошибка файла")}, {}},
  };
  for (const Row& row : rows) {
    ScriptedPrompter prompter;
    // One answer is queued for each message box the row expects; the silent and error-window rows
    // queue none.
    for (int i = 0; i < row.Messages.size(); ++i) prompter.Answer(IDOK);
    std::unique_ptr<DatabaseErrorWindow> window;
    if (row.WithErrorWindow) window = std::make_unique<DatabaseErrorWindow>();
    TThrower thrower;
    thrower.Throw = row.Throw;
    QEvent event(kThrowEvent);
    // The handler never got to return true, so the delivery reports the event as not handled, and
    // the exception must not come out of sendEvent.
    EXPECT_FALSE(QCoreApplication::sendEvent(&thrower, &event)) << row.Name;
    EXPECT_EQ(thrower.Handled, 1) << row.Name;
    EXPECT_EQ(prompter.Texts(), row.Messages) << row.Name;
    for (const auto& q : prompter.Asked()) EXPECT_EQ(q.Flags & MB_ICONERROR, MB_ICONERROR) << row.Name;
    EXPECT_EQ(window ? window->Shown : QStringList(), row.ErrorWindow) << row.Name;
  }
}

// A failure inside a nested delivery is shown by the innermost handler only; the outer handler
// carries on. Posted events and button clicks are covered as well.
TEST(AmbApplication, NestedAndPostedFailuresAreShownOnce) {
  ScriptedPrompter prompter;
  // Three answers for three failures: the nested one, the posted one and the click.
  prompter.Answer(IDOK).Answer(IDOK).Answer(IDOK);
  TThrower inner;
  inner.Throw = [] { throw EAmbError(QStringLiteral("внутренняя")); };
  TThrower outer;
  bool outerFinished = false;
  outer.Throw = [&] {
    QEvent e(kThrowEvent);
    QCoreApplication::sendEvent(&inner, &e);
    outerFinished = true;
  };
  QEvent event(kThrowEvent);
  QCoreApplication::sendEvent(&outer, &event);
  // The inner exception was caught inside the inner sendEvent, so the outer handler went on to its
  // next line.
  EXPECT_TRUE(outerFinished);

  // A posted event must be on the heap because the queue takes ownership and deletes it; the
  // events given to sendEvent can stay on the stack.
  QCoreApplication::postEvent(&inner, new QEvent(kThrowEvent));
  QCoreApplication::processEvents();

  QPushButton button(QStringLiteral("Удалить"));
  // The slot runs inside the button's mouse release event, so its exception travels through the
  // signal and out of that event's delivery.
  QObject::connect(&button, &QPushButton::clicked, [] { throw EAmbError(QStringLiteral("кнопка")); });
  button.show();
  QTest::mouseClick(&button, Qt::LeftButton);

  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("внутренняя"), QStringLiteral("внутренняя"),
                                           QStringLiteral("кнопка")}));
}

// The runner shows the hourglass while a statement runs and takes it away also after a failure.
TEST(AmbApplication, WaitCursorWhileAStatementRuns) {
  amb::test::TestDatabase::Instance();
  CloseAliasesFile();
  amb::test::OpenCurrentOnTest();
  QList<bool> during;
  AmbHooks::MonitorStatementStart = [&during](TAmbQuery*) {
    // The pointer is checked first because overrideCursor returns null when no override is set.
    during << (QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor);
  };
  TAmbQuery q;
  q.SQL().SetText(QStringLiteral("SELECT 1"));
  RunQuery(&q, true);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  q.SQL().SetText(QStringLiteral("UPDATE no_such_table SET a = 1"));
  // The table doesn't exist, so the statement fails after the cursor was set. The error must still
  // reach the caller, and the cursor must be gone by then.
  EXPECT_THROW(RunQuery(&q, false), EQueryException);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  // Two entries show that the hook ran for the failing statement too, each time with the wait
  // cursor already showing.
  EXPECT_EQ(during, (QList<bool>{true, true}));
  // The lambda holds a reference to the local list, so it must not stay installed after this test.
  AmbHooks::MonitorStatementStart = nullptr;
  FreeCurrentDatabase();
}
