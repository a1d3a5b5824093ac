#pragma once
// The statements' result window as their cases read it.
#include "GuiTest.h"
#include "QueryWindow.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <functional>
#include <gtest/gtest.h>

namespace formstest {

// Clicks Ok; the result window that comes up is handed to Read, then closed. Any other window
// is closed and fails the case with its texts.
inline void ClickForResult(QPushButton* Ok, const std::function<void(TShowQueryForm*)>& Read) {
  amb::test::onModal([&](QWidget* Window) {
    auto* result = qobject_cast<TShowQueryForm*>(Window);
    if (!result) {
      QStringList texts;
      for (QLabel* l : Window->findChildren<QLabel*>()) texts << l->text();
      Window->close();
      FAIL() << texts.join(QLatin1Char(' ')).toStdString();
    }
    Read(result);
    result->close();
  });
  QTest::mouseClick(Ok, Qt::LeftButton);
  QApplication::processEvents();
}

}  // namespace formstest
