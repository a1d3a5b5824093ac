#include "GuiTest.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QHash>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace amb::test {

void typeText(QWidget* Widget, const QString& Text) {
  for (const QChar ch : Text) {
    QTest::sendKeyEvent(QTest::Press, Widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, Widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
}

int textInk(QWidget* Widget) {
  const QImage shot = Widget->grab().toImage();
  QHash<QRgb, int> counts;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) ++counts[shot.pixel(x, y)];
  QRgb background = 0;
  int most = -1;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (it.value() > most) {
      most = it.value();
      background = it.key();
    }
  int ink = 255;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (it.key() != background) ink = std::min(ink, qGray(it.key()));
  return ink;
}

bool grabPng(QWidget* Widget, const QString& Path) {
  if (!Widget) return false;
  if (!Widget->isVisible()) Widget->show();
  QApplication::processEvents();
  const QPixmap pixmap = Widget->grab();
  if (pixmap.isNull()) return false;
  QDir().mkpath(QFileInfo(Path).absolutePath());
  return pixmap.save(Path, "PNG");
}

void onModal(std::function<void(QWidget*)> Action) {
  auto* timer = new QTimer(qApp);
  timer->setObjectName(QStringLiteral("amb_test_onModal"));
  timer->setInterval(5);
  auto since = std::make_shared<QElapsedTimer>();
  QObject::connect(timer, &QTimer::timeout, timer, [timer, Action, since] {
    QWidget* window = QApplication::activeModalWidget();
    if (!window) return;
    // A person acts on the window once it has the focus: before that a change of focus sends no
    // focus events, and the window's exit checks would run or not by the timing of the case.
    if (!window->isActiveWindow()) {
      if (!since->isValid()) since->start();
      if (since->elapsed() < 1000) return;
    }
    timer->stop();
    timer->deleteLater();
    Action(window);
  });
  timer->start();
}

namespace {

// The answers of onModal not yet taken (a used one is inactive and deleted later).
QList<QTimer*> PendingAnswers() {
  QList<QTimer*> pending;
  for (QTimer* timer : qApp->findChildren<QTimer*>(QStringLiteral("amb_test_onModal"), Qt::FindDirectChildrenOnly))
    if (timer->isActive()) pending << timer;
  return pending;
}

}  // namespace

int cancelModalAnswers() {
  const QList<QTimer*> pending = PendingAnswers();
  for (QTimer* timer : pending) {
    timer->stop();
    delete timer;
  }
  return int(pending.size());
}

namespace {

// What a person would read in Window: its caption and its texts.
QString WindowText(QWidget* Window) {
  QStringList parts;
  parts << QStringLiteral("«%1»").arg(Window->windowTitle());
  if (auto* box = qobject_cast<QMessageBox*>(Window)) {
    parts << box->text();
    if (!box->informativeText().isEmpty()) parts << box->informativeText();
  } else {
    for (QLabel* label : Window->findChildren<QLabel*>()) {
      if (label->isVisibleTo(Window) && !label->text().trimmed().isEmpty()) parts << label->text();
      if (parts.size() > 8) break;
    }
  }
  parts << QStringLiteral("(%1)").arg(QString::fromLatin1(Window->metaObject()->className()));
  return parts.join(QStringLiteral(": "));
}

}  // namespace

void installUnexpectedModalGuard(int GraceMs) {
  auto* timer = new QTimer(qApp);
  timer->setObjectName(QStringLiteral("amb_test_modalGuard"));
  timer->setInterval(100);
  auto seen = std::make_shared<QPointer<QWidget>>();
  auto since = std::make_shared<QElapsedTimer>();
  QObject::connect(timer, &QTimer::timeout, timer, [seen, since, GraceMs] {
    QWidget* window = QApplication::activeModalWidget();
    // Only a window that holds the case in an event loop of its own (exec) waits on a person; one
    // shown modal without a loop is driven by the case itself.
    if (!window || QThread::currentThread()->loopLevel() < 1 || !PendingAnswers().isEmpty() ||
        window->property(kWalkHandles).toBool()) {
      *seen = nullptr;
      return;
    }
    if (seen->data() != window) {
      *seen = window;
      since->start();
      return;
    }
    if (since->elapsed() < GraceMs) return;
    *seen = nullptr;
    ADD_FAILURE() << "a modal window no test answers: " << WindowText(window).toStdString();
    // "Нет" to a question lets the window that asked it go, so the failed case ends.
    auto* box = qobject_cast<QMessageBox*>(window);
    if (QAbstractButton* no = box ? box->button(QMessageBox::No) : nullptr)
      no->click();
    else if (auto* dialog = qobject_cast<QDialog*>(window))
      dialog->done(QDialog::Rejected);
    else
      window->close();
  });
  timer->start();
}

QString screensFolder() {
  if (!qEnvironmentVariableIsEmpty("AMB_WRITE_SCREENS")) {
    const QString source = QStringLiteral(AMB_SOURCE_DIR);
    if (!source.isEmpty()) return source + QStringLiteral("/docs/screens");
  }
  static QTemporaryDir temp;
  return temp.path();
}

}  // namespace amb::test
