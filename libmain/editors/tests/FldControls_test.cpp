// Labels, check boxes, memos and combo boxes bound to fields; the plain label and check box.
#include "AmbCheckBox.h"
#include "AmbLabel.h"
#include "AmbTBItemRef.h"
#include "EditorTestSupport.h"
#include "FldCheckBox.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FldLabel.h"
#include "FldMemoEdit.h"
#include "GuiTest.h"
#include "RecSource.h"
#include "ScriptedPrompter.h"
#include "SessionSettings.h"
#include "WidgetFldControl.h"

#include <QtWidgets/QLineEdit>

using namespace edtest;
using amb::test::ScriptedPrompter;

TEST(FldCheckBox, ShowsAndWritesItsStates) {
  TTestRec r;
  // 2 is neither the checked value 1 nor the unchecked value 0, yet the box shows it as checked.
  r.Int->SetAsInteger(2);
  TTestForm form;
  auto* box = form.Add<TFldCheckBox>("EFlag");
  box->SetFieldName(QStringLiteral("Cnt"));
  int before = 0, after = 0;
  box->OnBeforeUpdateRecord = [&](QObject*, TFldsRec*, TFldRec*, const QString&) { ++before; };
  box->OnAfterUpdateRecord = [&](QObject*, TFldsRec*, TFldRec*, const QString&) { ++after; };
  TRecSource source;
  // The box is attached to the source while that is still empty; giving the source a record
  // afterwards is enough to bind it.
  box->SetDataSource(&source);
  source.SetTableRec(&r.Rec);
  form.Show();
  EXPECT_TRUE(box->isChecked());

  // The field holds a value of neither state: the window's check leaves it alone only when the
  // state's value is there already.
  EXPECT_TRUE(box->WriteValue());
  // The box looks the same as before, but the field went from 2 to 1: a write stores the value of
  // the state, not the value that was read.
  EXPECT_EQ(r.Int->GetAsInteger(), 1);
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(box->WriteValue());
  EXPECT_EQ(after, 1) << "the field holds the state's value: nothing written, no events";

  // A user's click writes to the field at once, without WriteValue.
  ClickBox(box);
  EXPECT_FALSE(box->isChecked());
  EXPECT_EQ(r.Int->GetAsInteger(), 0);
  EXPECT_EQ(box->Value(), 0);
  ClickBox(box);
  EXPECT_EQ(r.Int->GetAsInteger(), 1);
  // Three real writes, 2 to 1, 1 to 0 and 0 to 1, and each fires both events once.
  EXPECT_EQ(before, 3);
  EXPECT_EQ(after, 3);

  // Through its source the box follows its field.
  r.Int->SetAsInteger(0);
  // The change is made on the field itself and reaches the box with no call to it.
  EXPECT_FALSE(box->isChecked());

  // The values for the two states can be changed, so checking the box now stores 9 instead of 1.
  box->MinValue = 5;
  box->MaxValue = 9;
  box->SetChecked(true);
  EXPECT_EQ(r.Int->GetAsInteger(), 9);
}

TEST(FldCheckBox, AFailedWriteIsShownAndStopsTheCheck) {
  TTestRec r;
  TTestForm form;
  auto* box = form.Add<TFldCheckBox>("EFlag");
  box->SetFieldName(QStringLiteral("Cnt"));
  box->SetRecord(&r.Rec);
  // An error thrown before the write stops it: the message is shown, WriteValue answers false and
  // the field keeps its 0.
  box->OnBeforeUpdateRecord = [](QObject*, TFldsRec*, TFldRec*, const QString&) {
    throw EAmbError(U("Флаг нельзя менять"));
  };
  form.Show();
  ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  box->setChecked(true);
  EXPECT_FALSE(box->WriteValue());
  EXPECT_EQ(prompter.Texts(), QStringList({U("Флаг нельзя менять")}));
  EXPECT_EQ(r.Int->GetAsInteger(), 0);
  // The test never sets the focus; the failed write brings it to the box.
  EXPECT_TRUE(box->hasFocus());

  // A silent abort stays silent.
  box->OnBeforeUpdateRecord = [](QObject*, TFldsRec*, TFldRec*, const QString&) { throw EAbort(); };
  // The write is refused here as well, but EAbort adds no text, so the count stays at 1.
  EXPECT_FALSE(box->WriteValue());
  EXPECT_EQ(prompter.Texts().size(), 1);
}

TEST(FldCheckBox, EnterMovesOnAsTab) {
  // The setting is global to the program and is put back at the end, so that other tests see the
  // value they expect.
  bool saved = GlbControlEnterAsTab;
  GlbControlEnterAsTab = true;
  TTestForm form;
  auto* box = form.Add<TFldCheckBox>("EFlag");
  auto* next = form.Add<QLineEdit>("Next");
  form.Show();
  box->setFocus();
  Key(box, Qt::Key_Return);
  // Lets pending events run before the focus is read.
  Settle();
  EXPECT_TRUE(next->hasFocus());
  // Return only moved the focus and did not toggle the box.
  EXPECT_FALSE(box->isChecked());
  GlbControlEnterAsTab = saved;
}

TEST(FldMemoEdit, RequiredAndRemovedLineBreaks) {
  TTestRec r;
  r.Str->SetSize(0);
  r.Str->SetAsString(QStringLiteral("old"));
  TTestForm form;
  // Exists only to take the focus, since leaving the memo is what posts it.
  auto* other = form.Add<QLineEdit>("Other");
  auto* memo = form.Add<TFldMemoEdit>("ENote");
  memo->SetFieldName(QStringLiteral("Name"));
  memo->SetRecord(&r.Rec);
  int updates = 0;
  memo->OnUpdateRecord = [&](QObject*, TFldsRec*, TFldRec*, const QString&) { ++updates; };
  form.Show();
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("old"));

  memo->setFocus();
  memo->selectAll();
  amb::test::typeText(memo, QStringLiteral("line one"));
  Key(memo, Qt::Key_Return);
  amb::test::typeText(memo, QStringLiteral("line two"));
  other->setFocus();
  EXPECT_EQ(r.Str->GetAsString(), QStringLiteral("line one\nline two"));
  // Two typed lines and a break make a single post, on leaving.
  EXPECT_EQ(updates, 1);

  // Leaving unchanged posts nothing; a required empty memo complains only when it was changed.
  memo->Required = true;
  memo->setFocus();
  other->setFocus();
  EXPECT_EQ(updates, 1);
  ScriptedPrompter prompter;
  // One answer for leaving the emptied memo and one for the direct PostMemo after it.
  prompter.Answer(IDOK).Answer(IDOK);
  memo->setFocus();
  memo->selectAll();
  Key(memo, Qt::Key_Delete);
  other->setFocus();
  EXPECT_EQ(prompter.Texts(), QStringList({U("Обязательный ввод!")}));
  // The refused memo takes the focus back from the other control.
  EXPECT_TRUE(memo->hasFocus());
  EXPECT_FALSE(memo->PostMemo()) << "the window's check finds it too";

  memo->Required = false;
  memo->RemoveHard = true;
  // Blanks and line breaks between words shrink to a single space: "a", two blanks, two breaks and
  // "b" are stored as "a b".
  memo->setPlainText(QStringLiteral("a  \n\nb"));
  EXPECT_TRUE(memo->PostMemo());
  EXPECT_EQ(r.Str->GetAsString(), QStringLiteral("a b"));
}

TEST(FldComboBox, ChoicesCodesAndValues) {
  TTestRec r;
  r.Int->SetAsInteger(2);
  TTestForm form;
  auto* numeric = form.Add<TFldComboBox>("ECnt");
  numeric->SetIsNumeric(true);
  // A line is a caption and a code, with an optional value between them: the third one has the
  // value "x" and the code 3, which GetChoice returns separately below.
  numeric->SetChoiceList({U("Первый;1"), U("Второй;2"), U("Третий;x;3")});
  numeric->SetFieldName(QStringLiteral("Cnt"));
  numeric->SetRecord(&r.Rec);
  auto* text = form.Add<TFldComboBox>("EName");
  // The first line has an empty code, so choosing it stores the caption itself; the second stands
  // for the stored value K1.
  text->SetChoiceList({U("Текст;"), U("Код;K1")});
  text->SetFieldName(QStringLiteral("Name"));
  text->SetRecord(&r.Rec);
  int updates = 0;
  numeric->OnUpdateRecord = [&](QObject*, TFldsRec*, TFldRec*, const QString&) { ++updates; };
  form.Show();

  EXPECT_EQ(numeric->currentText(), U("Второй"));
  numeric->setFocus();
  QTest::keyClick(numeric, Qt::Key_Up);
  EXPECT_EQ(numeric->currentText(), U("Первый"));
  EXPECT_EQ(r.Int->GetAsInteger(), 1) << "a list without OnChange posts at once";
  EXPECT_EQ(updates, 1);
  // The line is found by its code alone; the value is left empty.
  numeric->SelectChoice(3, QString());
  int code = 0;
  QString value;
  numeric->GetChoice(code, value);
  EXPECT_EQ(code, 3);
  EXPECT_EQ(value, QStringLiteral("x"));

  text->setCurrentIndex(0);
  EXPECT_TRUE(text->ValidateAndPost());
  EXPECT_EQ(r.Str->GetAsString(), U("Текст"));
  // The code in the list is K1, so a match here shows that case is ignored. The record is set
  // again to make the combo read the changed field.
  r.Str->SetAsString(QStringLiteral("k1"));
  text->SetRecord(&r.Rec);
  EXPECT_EQ(text->currentText(), U("Код"));

  // A date field is no field for a combo; a missing choice is refused when required.
  ScriptedPrompter prompter;
  prompter.Answer(IDOK).Answer(IDOK);
  auto* date = form.Add<TFldComboBox>("EDay");
  date->SetChoiceList({U("Сегодня;1")});
  date->SetFieldName(QStringLiteral("Day"));
  date->SetRecord(&r.Rec);
  // A choice is selected, so the refusal comes from the kind of field and not from a missing
  // choice.
  date->setCurrentIndex(0);
  EXPECT_FALSE(date->ValidateAndPost());
  text->Required = true;
  // Index -1 means no choice at all, which a required combo does not accept.
  text->setCurrentIndex(-1);
  EXPECT_FALSE(text->ValidateAndPost());
  EXPECT_EQ(prompter.Texts(), QStringList({U("Недопустимый тип=11 Name=Day"), U("Обязательный ввод!")}));
  EXPECT_TRUE(text->hasFocus());
}

TEST(FldComboBox, ANumericLineNeedsAnIntegerCode) {
  TFldComboBox combo;
  combo.SetChoiceList({U("Первый;1"), U("Второй;два")});
  ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  // Switching to numeric checks the lines already loaded. "два" is no integer, so the switch is
  // refused with a message, the combo stays a text one and keeps both lines.
  combo.SetIsNumeric(true);
  EXPECT_FALSE(combo.IsNumeric());
  EXPECT_EQ(combo.count(), 2);
  EXPECT_EQ(prompter.Texts(), QStringList({U("Неверно задан код два!")}));
}

TEST(FldLabel, ShowsItsFieldWhenBound) {
  TTestRec r;
  r.Flt->SetAsFloat(1.5);
  TTestForm form;
  auto* label = form.Add<TFldLabel>("LQty");
  // The field is called Qty; names are matched without regard to case.
  label->SetFieldName(QStringLiteral("QTY"));
  int shown = 0;
  // Adds one only when the event hands over the bound field, so it checks the argument as well as
  // the number of calls.
  label->OnDisplayValue = [&](QObject*, TFldsRec*, TFldRec* Field, const QString&) { shown += Field == r.Flt; };
  label->SetRecord(&r.Rec);
  EXPECT_EQ(label->text(), QStringLiteral("1,5"));
  EXPECT_EQ(shown, 1);
  r.Flt->SetAsFloat(2);
  EXPECT_EQ(label->text(), QStringLiteral("1,5")) << "a label has no link";
  // Null entries in the list are skipped, so a caller may pass controls that do not exist.
  RefreshControls({label, nullptr});
  EXPECT_EQ(label->text(), QStringLiteral("2"));
  label->SetRecord(nullptr);
  EXPECT_EQ(label->text(), QString());

  // A record that goes away is forgotten.
  {
    // The record dies at the end of this block while the label lives on. The label must drop its
    // pointer by itself, or Rec would point at a destroyed object.
    TTestRec gone;
    label->SetRecord(&gone.Rec);
  }
  EXPECT_EQ(label->Rec(), nullptr);
}

TEST(FldControls, ShowFieldInControlHidesWhatTheRecordLacks) {
  TTestRec r;
  r.Str->SetAsString(QStringLiteral("abc"));
  TTestForm form;
  auto* edit = form.Add<QLineEdit>("E");
  auto* label = form.Add<QLabel>("L");
  // The form has to be shown first: in a window that is not shown isVisible is false anyway, and
  // the checks below would prove nothing.
  form.Show();
  EXPECT_TRUE(ShowFieldInControl(&r.Rec, edit, QStringLiteral("Name"), label));
  EXPECT_EQ(edit->text(), QStringLiteral("abc"));
  // The limit is the field size of 20 set in TTestRec.
  EXPECT_EQ(edit->maxLength(), 20);
  // For a missing field the old text is cleared as well, so "abc" does not remain in the hidden
  // editor.
  EXPECT_FALSE(ShowFieldInControl(&r.Rec, edit, QStringLiteral("Missing"), label));
  EXPECT_EQ(edit->text(), QString());
  EXPECT_FALSE(edit->isVisible());
  EXPECT_FALSE(label->isVisible());
}

TEST(AmbCheckBox, ChangeFiresForTheUserAndStateOnly) {
  TTestForm form;
  auto* box = form.Add<TAmbCheckBox>("Box");
  box->setText(U("Флаг"));
  int changes = 0;
  box->OnChange = [&](QObject*) { ++changes; };
  box->SetAllowGrayed(true);
  form.Show();
  // The order of clicks from an unchecked box that allows the grayed state.
  const Qt::CheckState cycle[] = {Qt::PartiallyChecked, Qt::Checked, Qt::Unchecked};
  for (Qt::CheckState s : cycle) {
    ClickBox(box);
    EXPECT_EQ(box->State(), s);
  }
  EXPECT_EQ(changes, 3);
  // SetChecked changes the box without firing OnChange, while SetState below does fire it.
  box->SetChecked(true);
  EXPECT_TRUE(box->Checked());
  EXPECT_EQ(changes, 3);
  box->SetState(Qt::Unchecked);
  EXPECT_EQ(changes, 4);
  box->SetAllowGrayed(false);
  box->SetState(Qt::PartiallyChecked);
  ClickBox(box);
  EXPECT_EQ(box->State(), Qt::Checked) << "grayed always becomes checked";
}

TEST(AmbLabel, TextStandsInsideBevelsAndMargin) {
  TAmbLabel label;
  label.resize(100, 20);
  // Without bevels the text starts after a side margin of 4.
  EXPECT_EQ(label.TextRect().left(), 4);
  label.SetBevelOuter(bvRaised);
  // One bevel of width 1 is added: 4 + 1.
  EXPECT_EQ(label.TextRect().left(), 5);
  label.SetBevelInner(bvLowered);
  label.SetBevelWidth(2);
  // Two bevels of width 2 now stand before the margin: 2 + 2 + 4. The top is only 4, because the
  // margin applies to the sides and not to the top.
  EXPECT_EQ(label.TextRect().left(), 8);
  EXPECT_EQ(label.TextRect().top(), 4);

  TAmbTBItemRef item(U("Банки"), 12);
  EXPECT_EQ(item.RefNumber(), 12);
  // The number can also be read by name as a Qt property, without knowing the class.
  EXPECT_EQ(item.property("RefNumber").toInt(), 12);
}
