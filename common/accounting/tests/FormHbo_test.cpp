// The operation template windows driven as a user drives them, on the real database.
#include "AmbFldRefLookup.h"
#include "AmbPageControl.h"
#include "BuhRecords.h"
#include "EntryPagesFixture.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FormDbo.h"
#include "FormHbo.h"
#include "GridDbo_.h"
#include "GuiTest.h"
#include "ScriptedPrompter.h"
#include "WindowActions.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

using entrytest::U;

namespace {

// Opens the template window and the line window, types and clicks in them, and compares the rows
// they leave in buhhoper and buhdoper. SetUp adds template 10 with two lines on top of the base
// fixture's data. Tests that build the template form hand it the record held by the reference, so
// that record must be loaded or cleared first; after a save the new key is read from it. Messages
// are caught by a scripted prompter whose answers are queued before the click that raises them.
class FormHboTest : public entrytest::EntryPagesTest {
protected:
  void SetUp() override {
    EntryPagesTest::SetUp();
    // Template 10 gets its key by hand, which does not advance the sequence, so the sequence is
    // moved to 100: the next key drawn from it is 101 and cannot collide with 10.
    Admin->Exec(U("INSERT INTO buhhoper (code, Plan_Id, shifr, name, SrcFin, SrcCode) VALUES (10,'P1','A1','Зарплата',5,77);"
                  "INSERT INTO buhdoper (hcode, Plan_Id, Deb, Cre, Sign, Value, Comm, ZhoCode, DebCBC, DebCOSGU) VALUES"
                  " (10,'P1','дб','201','*',2,'Первая',3,'0702','211'), (10,'P1','101.1','кр','%',10,'Вторая',3,NULL,'310');"
                  "SELECT setval(pg_get_serial_sequence('buhhoper','code'), 100);"));
  }
  // IsValid stands for leaving the lookup: it resolves the typed account and writes it to the
  // record, so checks on the fields may follow at once. Its result is ignored.
  static void Choose(TAmbFldRefLookup* E, const QString& Account) {
    E->setFocus();
    E->setText(Account);
    E->IsValid();
  }
};

// A copy carries every line under its own key; the source keeps its lines.
TEST_F(FormHboTest, CopyTakesTheLinesAlong) {
  THboRefClass* ref = BuhHboRef();
  ASSERT_NE(ref, nullptr);
  ASSERT_TRUE(dynamic_cast<TTableRec*>(ref->Record())->ReadByKey(Variant(10)));
  auto form = std::make_unique<TFormHbo>();
  // As the templates list opens it: mode and record first, the reference after.
  form->SetModeAndRecord(actCopy, ref->Record());
  form->SetRef(ref);
  EXPECT_EQ(form->CopiedFrom(), 10);
  const QString templates = Scalar(QStringLiteral("SELECT count(*) FROM buhhoper"));
  auto lines = [&](int Code) {
    // Neither hcode nor the line's own code is printed, so a copy can equal its source. COALESCE
    // matters for the second line: its DebCBC is NULL, a NULL makes the whole concatenation NULL,
    // and string_agg would drop the line silently.
    return Scalar(QStringLiteral("SELECT string_agg(Deb||'>'||Cre||' '||Sign||Value::numeric(9,0)||' '||Comm||' '||COALESCE(DebCBC,'')||"
                                 "'/'||DebCOSGU||' '||ZhoCode||' '||Plan_Id, '; ' ORDER BY code) FROM buhdoper WHERE hcode=") +
                  QString::number(Code));
  };
  form->show();
  QApplication::processEvents();
  EXPECT_TRUE(form->ESrcFinBud->isChecked());
  EXPECT_FALSE(form->ESrcFinPD->isChecked());
  EXPECT_TRUE(form->ESrcFinCS->isChecked());
  // SrcFin 5 shows as two ticks, Bud and CS; ticking PD adds the missing 2, so the copy is stored
  // with 7.
  form->ESrcFinPD->setChecked(true);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM buhhoper")), templates) << "nothing is written before Сохранить";
  amb::test::ScriptedPrompter prompter;
  form->BtnOk->click();
  QApplication::processEvents();
  EXPECT_TRUE(prompter.Texts().isEmpty());
  const int copy = ref->Record()->FieldByName(QStringLiteral("code"))->GetAsInteger();
  // Were the key still 10, the next comparison would set the source against itself and pass.
  ASSERT_NE(copy, 10);
  EXPECT_EQ(lines(copy), lines(10));
  EXPECT_EQ(lines(10), U("дб>201 *2 Первая 0702/211 3 P1; 101.1>кр %10 Вторая /310 3 P1"));
  // SrcCode is not carried over: the source has 77, the copy gets 0.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SrcCode FROM buhhoper WHERE code=") + QString::number(copy)), QStringLiteral("0"));

  EXPECT_EQ(Scalar(QStringLiteral("SELECT SrcFin FROM buhhoper WHERE code=") + QString::number(copy)), QStringLiteral("7"));
}

// A new template is stored by "Сохранить"; without lines Yes keeps it open on the lines page,
// No closes it; Cancel of a new template writes nothing.
TEST_F(FormHboTest, NewTemplateWithoutLines) {
  THboRefClass* ref = BuhHboRef();
  ref->Record()->ClearValues();
  auto form = std::make_unique<TFormHbo>();
  form->SetRef(ref);
  const QString templates = Scalar(QStringLiteral("SELECT count(*) FROM buhhoper"));
  form->SetModeAndRecord(actAdd, ref->Record());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM buhhoper")), templates);
  form->show();
  QApplication::processEvents();
  EXPECT_GE(form->EShifr1->findText(QStringLiteral("A1")), 0);
  form->EShifr1->setEditText(QStringLiteral("B2"));
  form->EShifr1->PostToField();
  Choose(form->EAcc, QStringLiteral("101.1"));
  // The record was cleared and no name typed, so the text comes from the chosen account.
  EXPECT_EQ(form->eName->text(), U("Здания"));
  amb::test::ScriptedPrompter prompter;
  prompter.AnswerYes();
  form->BtnOk->click();
  QApplication::processEvents();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Нет проводок! Добавим?")});
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->Pages->currentIndex(), 1);
  const QString code = QString::number(ref->Record()->FieldByName(QStringLiteral("code"))->GetAsInteger());
  // The window is still open, yet the template row is already stored; Yes only goes on to its
  // lines.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT shifr||' '||name||' '||BaseAcc FROM buhhoper WHERE code=") + code), U("B2 Здания 101.1"));
  prompter.AnswerNo();
  form->BtnOk->click();
  QApplication::processEvents();
  EXPECT_FALSE(form->isVisible());

  // The record still holds the template just saved, key included; clearing keeps the second window
  // from starting with it.
  ref->Record()->ClearValues();
  auto other = std::make_unique<TFormHbo>();
  other->SetRef(ref);
  other->SetModeAndRecord(actAdd, ref->Record());
  other->show();
  other->BtnCancelClick();
  QApplication::processEvents();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM buhhoper")), QString::number(templates.toInt() + 1));
}

TEST_F(FormHboTest, UnknownTemplateIsReported) {
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  int code = 999;
  EXPECT_FALSE(EditOperationTemplate(actChange, code));
  EXPECT_EQ(prompter.Texts(), QStringList{U("Шаблон не найден!")});
}

// The line window: markers as typed, the COSGU and text following the accounts, the sign checks.
TEST_F(FormHboTest, LineWindowFollowsTheAccounts) {
  TDboRec rec;
  rec.ClearValues();
  rec.FieldByName(QStringLiteral("hcode"))->SetAsInteger(10);
  rec.FieldByName(QStringLiteral("ZhoCode"))->SetAsInteger(3);
  rec.FieldByName(QStringLiteral("Cre"))->SetAsString(QStringLiteral("201"));
  TFormDbo form;
  form.SetModeAndRecord(actAdd, &rec);
  form.show();
  QApplication::processEvents();
  auto f = [&](const char* Name) { return rec.FieldByName(QLatin1String(Name))->GetAsString(); };

  Choose(form.EDeb, QStringLiteral("101.1"));
  EXPECT_EQ(f("DebCOSGU"), QStringLiteral("310"));
  EXPECT_EQ(f("comm"), U("Здания-Касса"));
  EXPECT_EQ(form.EAllDeb->text(), QStringLiteral("101.1-310"));
  // A chosen COSGU gives way to the default of the next account.
  rec.FieldByName(QStringLiteral("DebCOSGU"))->SetAsString(QStringLiteral("211"));
  // 401.10 brings no default, so the 211 set above is emptied rather than kept.
  Choose(form.EDeb, QStringLiteral("401.10"));
  EXPECT_EQ(f("DebCOSGU"), QString());
  EXPECT_EQ(f("comm"), U("Доходы-Касса"));
  // A text of the user's own stays.
  form.eComm->setText(U("Свой текст"));
  form.eComm->PostToField();
  Choose(form.EDeb, QStringLiteral("ДБ"));
  EXPECT_EQ(f("Deb"), U("ДБ"));
  EXPECT_EQ(f("comm"), U("Свой текст"));

  struct TCase {
    const char* Sign;
    const char* Value;
    bool Saved;
  };
  // A zero value is refused with "/" and accepted with "%"; all else in the two lines is equal, so
  // only the sign decides.
  const TCase cases[] = {{"/", "0", false}, {"%", "0", true}};
  for (const TCase& c : cases) {
    TDboRec line;
    line.ClearValues();
    // The first element names std::pair so that the list's type can be deduced; the braces after
    // it convert to that type.
    for (auto [n, v] : {std::pair{"hcode", "10"}, {"ZhoCode", "3"}, {"Deb", "ДБ"}, {"Cre", "201"}, {"Sign", c.Sign}, {"value", c.Value}})
      line.FieldByName(QLatin1String(n))->SetAsString(U(v));
    TFormDbo w;
    w.SetModeAndRecord(actAdd, &line);
    w.show();
    QApplication::processEvents();
    amb::test::ScriptedPrompter prompter;
    if (!c.Saved) prompter.Answer(IDOK);
    w.BtnOk->click();
    QApplication::processEvents();
    EXPECT_EQ(!w.isVisible(), c.Saved) << c.Sign;
    EXPECT_EQ(prompter.Texts(), c.Saved ? QStringList() : QStringList{U("Недопустимое значение!")}) << c.Sign;
    if (c.Saved)
      EXPECT_EQ(Scalar(QStringLiteral("SELECT Deb||Sign FROM buhdoper WHERE code=") + line.FieldByName(QStringLiteral("code"))->GetAsString()),
                U("ДБ%"));
    else
      w.BtnCancelClick();
  }
}

// The template with its lines page, for the eye.
TEST_F(FormHboTest, TemplateWindowPicture) {
  THboRefClass* ref = BuhHboRef();
  ASSERT_TRUE(dynamic_cast<TTableRec*>(ref->Record())->ReadByKey(Variant(10)));
  auto form = std::make_unique<TFormHbo>();
  form->SetRef(ref);
  form->SetModeAndRecord(actChange, ref->Record());
  form->show();
  QApplication::processEvents();
  // The click on the second tab, index 1, goes through the tab bar as a user's would, before
  // LinesPage is asked for the grid.
  QTest::mouseClick(form->Pages->tabBar(), Qt::LeftButton, Qt::NoModifier, form->Pages->tabBar()->tabRect(1).center());
  QApplication::processEvents();
  TGridDbo_* lines = form->LinesPage();
  ASSERT_NE(lines, nullptr);
  EXPECT_EQ(lines->GetRecordCount(), 2);
  // Events are run after the resize so that the layout settles before the picture is taken.
  form->resize(760, 420);
  QApplication::processEvents();
  EXPECT_TRUE(amb::test::grabPng(form.get(), amb::test::screensFolder() + QStringLiteral("/accounting_operation_template_lines.png")));
  form->BtnCancelClick();
}

}  // namespace
