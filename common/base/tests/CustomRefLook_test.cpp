// The reference lookup edit driven as a user drives it: typing, leaving with Tab, the button,
// the Cancel button, and the window's check of every lookup edit.
#include "AmbForm.h"
#include "AmbSpeedButton.h"
#include "CustomRefLook.h"
#include "GuiTest.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

struct TAsk {
  bool Select;
  QString Text;
  int Key;
};

// A window with a lookup edit, a plain edit after it and the Cancel button; the lookup finds
// "Иванов И.И." (key 7) for anything beginning with "ив" and refuses the rest.
class RefLook : public ::testing::Test {
protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&Form);
    Look = new TCustomRefLook(&Form);
    Look->setObjectName(U("EMol"));
    Other = new QLineEdit(&Form);
    Other->setObjectName(U("EOther"));
    Cancel = new QPushButton(U("Отмена"), &Form);
    Cancel->setObjectName(U("BtnCancel"));
    layout->addWidget(Look);
    layout->addWidget(Other);
    layout->addWidget(Cancel);
    Look->SetCancelControl(Cancel);
    Look->OnLookup = [this](QObject* Sender, bool Select, QString& Text, int& Key) {
      EXPECT_EQ(Sender, Look);
      Asked.push_back({Select, Text, Key});
      if (Select || Text.startsWith(U("ив"), Qt::CaseInsensitive)) {
        Text = U("Иванов И.И.");
        Key = 7;
        return true;
      }
      return false;
    };
    Form.resize(320, 120);
    Form.show();
    Form.activateWindow();
    QApplication::setActiveWindow(&Form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
  }
  void Type(const char* Text) {
    Look->setFocus();
    Look->selectAll();
    amb::test::typeText(Look, U(Text));
  }
  void Erase() {
    Look->setFocus();
    Look->selectAll();
    QTest::keyClick(Look, Qt::Key_Backspace);
  }
  // Tab out of the lookup edit: the focus goes to the plain edit after it.
  void TabOut() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }

  TAmbForm Form;
  TCustomRefLook* Look = nullptr;
  QLineEdit* Other = nullptr;
  QPushButton* Cancel = nullptr;
  std::vector<TAsk> Asked;
};

TEST_F(RefLook, LeavingWithoutTypingRunsNoLookup) {
  EXPECT_TRUE(Look->CheckOnExit);
  Look->SetTextSilently(U("Петров П.П."), 3);
  EXPECT_FALSE(Look->Changed());
  Look->setFocus();
  TabOut();
  EXPECT_TRUE(Other->hasFocus());
  EXPECT_TRUE(Asked.empty());
  // Typing the same text again counts as no change once it equals the accepted one.
  Type("Петров П.П.");
  EXPECT_TRUE(Look->Changed());
  TabOut();
  EXPECT_EQ(Asked.size(), 1u) << "a typed text is looked up even when it reads the same";
  EXPECT_TRUE(Look->hasFocus());
  EXPECT_EQ(Look->GetKeyValue(), 3) << "refused, the key stays";
}

TEST_F(RefLook, EmptyingTheEditClearsTheKeyWithoutLookup) {
  Look->SetTextSilently(U("Иванов И.И."), 7);
  Erase();
  TabOut();
  EXPECT_TRUE(Other->hasFocus());
  EXPECT_TRUE(Asked.empty());
  EXPECT_EQ(Look->GetKeyValue(), 0);
  EXPECT_EQ(Look->LastText(), QString());
  EXPECT_TRUE(Look->Changed()) << "there was a key before";
  EXPECT_TRUE(Look->Validate(false));
  EXPECT_FALSE(Look->Changed()) << "nothing to clear the second time";
  // A required edit asks the lookup about the empty text.
  Look->SetTextSilently(U("Иванов И.И."), 7);
  Look->Required = true;
  Erase();
  TabOut();
  ASSERT_EQ(Asked.size(), 1u);
  EXPECT_EQ(Asked[0].Text, QString());
  EXPECT_TRUE(Look->hasFocus()) << "the refusal keeps the user in the edit";
  EXPECT_EQ(Look->GetKeyValue(), 7);
}

TEST_F(RefLook, AFoundTextIsShownOnceThenLeavingPasses) {
  Type("ив");
  TabOut();
  ASSERT_EQ(Asked.size(), 1u);
  EXPECT_FALSE(Asked[0].Select);
  EXPECT_EQ(Asked[0].Text, U("ив"));
  EXPECT_TRUE(Look->hasFocus()) << "the user sees the value found";
  EXPECT_EQ(Look->text(), U("Иванов И.И."));
  EXPECT_EQ(Look->GetKeyValue(), 7);
  EXPECT_FALSE(Look->Changed());
  TabOut();
  EXPECT_TRUE(Other->hasFocus());
  EXPECT_EQ(Asked.size(), 1u);

  // A lookup that keeps text and key lets the user go at once.
  Type("Иванов И.И.");
  TabOut();
  EXPECT_EQ(Asked.size(), 2u);
  EXPECT_TRUE(Other->hasFocus());

  // A refusal keeps the focus and asks again on the next try.
  Type("сидоров");
  TabOut();
  EXPECT_TRUE(Look->hasFocus());
  EXPECT_EQ(Look->text(), U("сидоров"));
  EXPECT_EQ(Look->GetKeyValue(), 7);
  TabOut();
  EXPECT_TRUE(Look->hasFocus());
  EXPECT_EQ(Asked.size(), 4u);

  // Without the exit check the edit lets the user go; the window's check catches the text.
  Look->CheckOnExit = false;
  TabOut();
  EXPECT_TRUE(Other->hasFocus());
  EXPECT_EQ(Asked.size(), 4u);
  EXPECT_FALSE(CheckRefLooks(&Form));
  EXPECT_TRUE(Look->hasFocus());
}

TEST_F(RefLook, TabbingToCancelSkipsTheLookup) {
  Type("сидоров");
  Other->setEnabled(false);  // Tab goes straight to the Cancel button
  TabOut();
  EXPECT_TRUE(Cancel->hasFocus());
  EXPECT_TRUE(Asked.empty());
  // Saving instead, the window's check asks.
  Other->setEnabled(true);
  Other->setFocus();
  EXPECT_FALSE(CheckRefLooks(&Form));
  EXPECT_EQ(Asked.size(), 1u);
  // A removed Cancel control is forgotten.
  delete Cancel;
  Cancel = nullptr;
  EXPECT_EQ(Look->CancelControl(), nullptr);
}

TEST_F(RefLook, ButtonAndClearTakeTheValueSilently) {
  Look->Button()->click();
  ASSERT_EQ(Asked.size(), 1u);
  EXPECT_TRUE(Asked[0].Select);
  EXPECT_EQ(Look->GetLookupText(), U("Иванов И.И."));
  EXPECT_EQ(Look->GetKeyValue(), 7);
  EXPECT_FALSE(Look->Changed());
  Look->Clear();
  EXPECT_EQ(Look->text(), QString());
  EXPECT_EQ(Look->GetKeyValue(), 0);
  EXPECT_FALSE(Look->Changed());
  // Without a lookup event every text passes.
  Look->OnLookup = nullptr;
  Type("что угодно");
  TabOut();
  EXPECT_TRUE(Other->hasFocus());
  EXPECT_TRUE(Look->Validate(true));
}

TEST_F(RefLook, CheckRefLooksStopsAtTheFirstRefusalAndSkipsHiddenEdits) {
  auto* box = new QGroupBox(&Form);
  auto* inner = new QVBoxLayout(box);
  auto* second = new TCustomRefLook(box);
  auto* hidden = new TCustomRefLook(box);
  inner->addWidget(second);
  inner->addWidget(hidden);
  Form.layout()->addWidget(box);
  hidden->hide();
  QApplication::processEvents();
  QStringList order;
  const auto refuse = [&order](const char* Name) {
    return [&order, Name](QObject*, bool, QString&, int&) {
      order << U(Name);
      return false;
    };
  };
  second->OnLookup = refuse("second");
  hidden->OnLookup = refuse("hidden");
  second->setText(U("x"));
  hidden->setText(U("x"));
  EXPECT_FALSE(CheckRefLooks(&Form));
  EXPECT_EQ(order, QStringList{U("second")});
  EXPECT_TRUE(second->hasFocus());
  // The first edit refusing, the nested one is not asked.
  Look->setText(U("сидоров"));
  order.clear();
  EXPECT_FALSE(CheckRefLooks(&Form));
  EXPECT_TRUE(order.isEmpty());
  EXPECT_EQ(Asked.size(), 1u);
  // The framework's check of lookup edits reaches the same validation.
  Look->setText(U("ив"));
  second->OnLookup = nullptr;
  EXPECT_FALSE(ValidateRefLookEdits(&Form)) << "the value found is shown first";
  EXPECT_TRUE(ValidateRefLookEdits(&Form));
  EXPECT_TRUE(CheckRefLooks(&Form));
  EXPECT_TRUE(CheckRefLooks(nullptr));

  const QString png = amb::test::screensFolder() + U("/RefLook.png");
  EXPECT_TRUE(amb::test::grabPng(&Form, png));
}

}  // namespace
