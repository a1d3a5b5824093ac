// The string check dialog as the invoice list uses it: the service name with its history and
// the check box "КБК из счета", required or not, in the request kinds that lock the input.
#include "FormStringCheck.h"

#include "AmbEditCustom.h"
#include "GuiTest.h"
#include "ScriptedPrompter.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

TAmbEditCustom* Edit(QWidget* Window) { return Window->findChild<TAmbEditCustom*>(QStringLiteral("EValue")); }
QCheckBox* Kbk(QWidget* Window) { return Window->findChild<QCheckBox*>(QStringLiteral("CheckBoxKBK")); }

void Retype(QWidget* Window, const QString& Text) {
  Window->activateWindow();
  QApplication::setActiveWindow(Window);
  (void)QTest::qWaitForWindowActive(Window);
  TAmbEditCustom* e = Edit(Window);
  e->setFocus();
  e->selectAll();
  QTest::keyClick(e, Qt::Key_Delete);
  amb::test::typeText(e, Text);
}

// Blank text: required keeps the dialog open with the message; not required returns it. The
// text comes back untrimmed and the box's state with it.
TEST(FormStringCheck, RequiredAndUntrimmedTextWithTheBox) {
  const struct {
    bool Required;
    const char* Typed;
    int Messages;
    const char* Result;
  } rows[] = {{true, "   ", 1, "  Охрана"}, {false, "", 0, ""}};
  for (const auto& r : rows) {
    amb::test::ScriptedPrompter prompter;
    if (r.Messages) prompter.Answer(IDOK);
    const QStringList history{U("Охрана"), U("Пульт")};
    QString value = U("старое");
    bool kbk = false;
    bool stayedOpen = false;
    QString caption, label;
    amb::test::onModal([&](QWidget* w) {
      caption = w->windowTitle();
      label = w->findChild<QLabel*>(QStringLiteral("LValue"))->text();
      Retype(w, U(r.Typed));
      Kbk(w)->setChecked(true);
      QTest::keyClick(Edit(w), Qt::Key_F2);
      stayedOpen = w->isVisible();
      if (stayedOpen) {
        Retype(w, U("  Охрана"));
        QTest::keyClick(Edit(w), Qt::Key_Return);
      }
    });
    EXPECT_TRUE(TFormStringCheck::Execute(U("Услуга"), U("Введите наименование"), 6, r.Required, &history, value, kbk)) << r.Required;
    EXPECT_EQ(caption, U("Услуга"));
    EXPECT_EQ(label, U("Введите наименование"));
    EXPECT_EQ(stayedOpen, r.Messages == 1) << r.Required;
    EXPECT_EQ(prompter.Texts().size(), r.Messages) << r.Required;
    EXPECT_EQ(value, U(r.Result)) << r.Required;
    EXPECT_TRUE(kbk) << r.Required;
  }
}

// View hides OK and locks the edit; delete names OK "Удалить", locks the edit and returns the
// value and the box unchanged; Esc cancels and changes nothing.
TEST(FormStringCheck, KindsAndCancel) {
  const struct {
    int Mode;
    const char* Ok;
    bool OkVisible;
    bool Enabled;
  } rows[] = {{4, "Сохранить", false, false}, {3, "Удалить", true, false}, {1, "Добавить", true, true}, {6, "Печать", true, true}};
  for (const auto& r : rows) {
    QString value = U("Охрана");
    bool kbk = true;
    QString ok;
    bool okVisible = false, enabled = false;
    amb::test::onModal([&](QWidget* w) {
      auto* b = w->findChild<QPushButton*>(QStringLiteral("BtnOk"));
      ok = b->text();
      okVisible = !b->isHidden();
      enabled = Edit(w)->isEnabled();
      Kbk(w)->setChecked(false);
      if (r.Mode == 3) b->click();
      else QTest::keyClick(w, Qt::Key_Escape);
    });
    const bool result = TFormStringCheck::Execute(U("Услуга"), U("Имя"), r.Mode, true, nullptr, value, kbk);
    EXPECT_EQ(result, r.Mode == 3) << r.Mode;
    EXPECT_EQ(ok, U(r.Ok)) << r.Mode;
    EXPECT_EQ(okVisible, r.OkVisible) << r.Mode;
    EXPECT_EQ(enabled, r.Enabled) << r.Mode;
    EXPECT_EQ(value, U("Охрана")) << r.Mode;
    EXPECT_TRUE(kbk) << r.Mode;
  }
}

}  // namespace
