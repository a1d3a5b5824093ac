// The prefix history of the receipt number in the payment window.
#include "AdvanceFixture.h"
#include "AmbIniFile.h"
#include "FldEdit.h"
#include "FormPay.h"
#include "GuiTest.h"
#include "NumRecHistory.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

namespace {

// Runs the history on an ini file in a temporary folder, so the tests neither read nor change the
// user's own settings.
class NumRecHistoryTest : public AdvanceTest {
protected:
  void SetUp() override {
    AdvanceTest::SetUp();
    Ini = std::make_unique<TAmbIniFile>(Dir.path() + QStringLiteral("/user.usr"));
    TNumRecHistory::Store = Ini.get();
  }
  void TearDown() override {
    // Store is a raw static pointer that outlives the fixture, so it is cleared before Ini is
    // destroyed.
    TNumRecHistory::Store = nullptr;
    AdvanceTest::TearDown();
  }
  // Writes the list as a TAB-joined string under the key that NumRecHistoryOf builds for the table
  // "pay".
  void Stored(const QString& Items) { Ini->WriteString(QStringLiteral("AutoChoice"), QStringLiteral("pay.NumRec"), Items); }
  QString Stored() { return Ini->ReadString(QStringLiteral("AutoChoice"), QStringLiteral("pay.NumRec"), QString()); }
  QTemporaryDir Dir;
  std::unique_ptr<TAmbIniFile> Ini;
};

// Each case gives the typed text, the key released, and the text and selection expected
// afterwards. "ПЛА" passes over ПКО and ПЛ, because neither begins with all three letters, and
// takes "Т" from ПЛАТ.
TEST_F(NumRecHistoryTest, Completion) {
  Stored(U("ПКО\tПЛ\tПЛАТ"));
  struct TCase {
    const char* Typed;
    int Key;
    const char* Text;
    const char* Selected;
  } const cases[] = {
      {"П", Qt::Key_A, "ПКО", "КО"},
      {"п", Qt::Key_A, "пКО", "КО"},
      {"пл", Qt::Key_A, "пл", ""},  // the first match is complete already
      {"ПЛА", Qt::Key_A, "ПЛАТ", "Т"},
      {"Х", Qt::Key_A, "Х", ""},
      {"П 1", Qt::Key_1, "П 1", ""},
      {"П", Qt::Key_Backspace, "П", ""},
      {"П", Qt::Key_Left, "П", ""},
      {"", Qt::Key_A, "", ""},
  };
  // One history serves all the cases: the first loads the list and the others reuse it, as
  // Complete does not change the items.
  TNumRecHistory history(nullptr, QStringLiteral("pay.NumRec"));
  QLineEdit edit;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    edit.setText(U(c.Typed));
    history.Complete(&edit, c.Key);
    EXPECT_EQ(edit.text(), U(c.Text));
    EXPECT_EQ(edit.selectedText(), U(c.Selected));
  }
}

TEST_F(NumRecHistoryTest, Remembering) {
  TNumRecHistory history(nullptr, QStringLiteral("pay.NumRec"));
  // The text has a valid prefix, so what stops it is the missing load.
  history.Remember(U("ПКО 12"));
  EXPECT_TRUE(Stored().isEmpty()) << "nothing before the history is loaded";
  history.Load();
  // The first two texts and the last have no blank; " 12" has one at position 0, which makes an
  // empty prefix.
  for (const char* text : {"ПКО", "ПКО12", " 12", ""}) history.Remember(U(text));
  EXPECT_TRUE(history.Items().isEmpty()) << "no blank, or nothing before it";
  // Adds S1 to S11. When S11 comes the list holds ten, is cut to nine by dropping S1, and S11 goes
  // on top.
  for (int i = 1; i <= 11; ++i) history.Remember(QStringLiteral("S%1 %2").arg(i).arg(i * 10));
  ASSERT_EQ(history.Items().size(), 10);
  EXPECT_EQ(history.Items().first(), QStringLiteral("S11"));
  EXPECT_EQ(history.Items().last(), QStringLiteral("S2")) << "the eleventh pushed the oldest out";
  // S5 is already in the list, so it moves up and the size stays ten: S5, S11, S10 and so on.
  history.Remember(QStringLiteral("S5 1"));
  EXPECT_EQ(history.Items().mid(0, 3), (QStringList{QStringLiteral("S5"), QStringLiteral("S11"), QStringLiteral("S10")}));
  EXPECT_EQ(history.Items().count(QStringLiteral("S5")), 1);
  EXPECT_EQ(Stored(), history.Items().join(QLatin1Char('\t')));
}

// In the payment window: typing completes, a stored number remembers its prefix.
TEST_F(NumRecHistoryTest, PaymentWindow) {
  Stored(U("ПКО\tПЛ"));
  TFormPay form;
  form.show();
  QApplication::processEvents();
  form.ENumRec->setFocus();
  // Typing also loads the history, without which the update below would be ignored.
  amb::test::typeText(form.ENumRec, U("П"));
  EXPECT_EQ(form.ENumRec->text(), U("ПКО"));
  EXPECT_EQ(form.ENumRec->selectedText(), U("КО"));
  ASSERT_NE(NumRecHistoryOf(&form), nullptr);
  form.ENumRec->setText(U("ПЛ 125"));
  ASSERT_NE(form.ENumRec->OnUpdateRecord, nullptr);
  // Calls the field's update handler directly, with no record being saved. The prefix ПЛ was
  // second in the list and goes to the top.
  form.ENumRec->OnUpdateRecord(form.ENumRec, nullptr, nullptr, QStringLiteral("NumRec"));
  EXPECT_EQ(Stored(), U("ПЛ\tПКО"));
}

}  // namespace
