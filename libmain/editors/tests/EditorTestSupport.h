#pragma once
// Small windows and records for the editor tests: a form that can take the focus offscreen,
// records made in memory, and the key presses a user makes.
#include "AmbError.h"
#include "AmbForm.h"
#include "FldRec.h"
#include "GuiTest.h"
#include "TableRec.h"

#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>
#include <functional>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace edtest {

inline QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// The message of the error Step raises, "(no error)" when it raises none.
inline QString ErrorOf(const std::function<void()>& Step) {
  try {
    Step();
  } catch (const EAmbError& e) {
    return e.Message();
  }
  return QStringLiteral("(no error)");
}

// A shown, active window with a column of controls; controls are added before Show.
class TTestForm : public TAmbForm {
public:
  TTestForm() {
    Layout = new QVBoxLayout(this);
    resize(360, 240);
  }
  template <class T>
  T* Add(const char* Name = "") {
    auto* w = new T(this);
    w->setObjectName(QString::fromUtf8(Name));
    Layout->addWidget(w);
    return w;
  }
  void Show() {
    show();
    activateWindow();
    QApplication::setActiveWindow(this);
    (void)QTest::qWaitForWindowActive(this);
  }
  QVBoxLayout* Layout;
};

// A record in memory with one field per kind the editors meet.
struct TTestRec {
  TTestRec() {
    Str = static_cast<TFldString*>(AddRecField(&Rec, ftString, QStringLiteral("Name")));
    Str->SetSize(20);
    Int = AddRecField(&Rec, ftInteger, QStringLiteral("Cnt"));
    Flt = static_cast<TFldFloat*>(AddRecField(&Rec, ftFloat, QStringLiteral("Qty")));
    Date = AddRecField(&Rec, ftDateTime, QStringLiteral("Day"));
    Small = AddRecField(&Rec, ftSmallint, QStringLiteral("Flag"));
  }
  TTableRec Rec;
  TFldString* Str;
  TFldRec* Int;
  TFldFloat* Flt;
  TFldRec* Date;
  TFldRec* Small;
};

inline void Key(QWidget* W, int Key, Qt::KeyboardModifiers Mods = Qt::NoModifier, const QString& Text = QString()) {
  QTest::sendKeyEvent(QTest::Press, W, Qt::Key(Key), Text, Mods);
  QTest::sendKeyEvent(QTest::Release, W, Qt::Key(Key), Text, Mods);
}

// A click on the box of a check box (its middle may lie beyond the box and its text).
// The clerk's typing over the whole text of the editor E, which takes the focus first.
template <class Edit>
void Retype(Edit* E, const QString& Text) {
  E->setFocus();
  E->selectAll();
  amb::test::typeText(E, Text);
}

inline void ClickBox(QWidget* Box) {
  QTest::mouseClick(Box, Qt::LeftButton, Qt::NoModifier, QPoint(8, Box->height() / 2));
}

inline void Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

}  // namespace edtest
