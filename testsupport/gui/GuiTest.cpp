#include "GuiTest.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QPixmap>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace amb::test {

void typeText(QWidget* Widget, const QString& Text) {
  for (const QChar ch : Text) {
    QTest::sendKeyEvent(QTest::Press, Widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, Widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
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
  QObject::connect(timer, &QTimer::timeout, timer, [timer, Action] {
    QWidget* window = QApplication::activeModalWidget();
    if (!window) return;
    timer->stop();
    timer->deleteLater();
    Action(window);
  });
  timer->start();
}

int cancelModalAnswers() {
  int pending = 0;
  for (QTimer* timer : qApp->findChildren<QTimer*>(QStringLiteral("amb_test_onModal"), Qt::FindDirectChildrenOnly)) {
    if (!timer->isActive()) continue;  // used, deleted later
    ++pending;
    timer->stop();
    delete timer;
  }
  return pending;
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
