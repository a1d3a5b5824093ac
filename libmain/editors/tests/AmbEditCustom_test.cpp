// The field-bound edit: loading, keys, posting, the button, the exit check and the up-down edit.
#include "AmbFldUpDown.h"
#include "AmbSpeedButton.h"
#include "EditorTestSupport.h"
#include "FldEdit.h"
#include "GuiTest.h"
#include "InputValidation.h"
#include "RecSource.h"
#include "ScriptedPrompter.h"
#include "SessionSettings.h"

#include <QtGui/QClipboard>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTabWidget>

using namespace edtest;
using amb::test::ScriptedPrompter;
using amb::test::typeText;

namespace {

// Sets the global for one block. Saved is initialised before the constructor's body overwrites the
// global, and the destructor restores it even when a failed assertion leaves the test early, so
// later tests see the old value.
struct EnterAsTabScope {
  bool Saved = GlbControlEnterAsTab;
  explicit EnterAsTabScope(bool Value) { GlbControlEnterAsTab = Value; }
  ~EnterAsTabScope() { GlbControlEnterAsTab = Saved; }
};

// Counts the update hooks of an edit.
struct Hooks {
  // The handlers replace those the edit had and keep this, so the object must stay in place for as
  // long as the edit may post.
  explicit Hooks(TAmbEditCustom* Edit) {
    Edit->OnBeforeUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ++Before; };
    Edit->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec* Field, const QString& Name) {
      ++After;
      LastField = Field;
      LastName = Name;
    };
  }
  int Before = 0;
  int After = 0;
  TFldRec* LastField = nullptr;
  QString LastName;
};

}  // namespace

TEST(AmbEditCustom, EditMasksBecomeQtMasks) {
  struct Row {
    const char* Mask;
    const char* Qt;
    bool SaveLiterals;
  };
  // A mask's 9, an optional digit, becomes Qt's 0, and 0, a required one, becomes 9; the date
  // slash turns into a dot. The part after the first semicolon tells whether literals are saved,
  // and the last part is the blank character, an underscore when left out.
  const Row rows[] = {
      {"!99/99/0000;1;_", "00.00.9999;_", true},
      {"000-000-000 00;0;_", "999-999-999 99;_", false},
      {">LL;1; ", ">AA; ", true},
      {"\\D\\9 L", "\\D\\9 A;_", true},
      {"<>cc", "!xx;_", true},
      {"99:99", "00:00;_", true},
      {"Cc;0", "Xx;_", false},
      {"", "", true},
  };
  for (const Row& r : rows) {
    // Preset to the opposite of the expected value, so that a call which never writes the flag
    // fails.
    bool save = !r.SaveLiterals;
    EXPECT_EQ(EditMaskToQt(U(r.Mask), &save), U(r.Qt)) << r.Mask;
    EXPECT_EQ(save, r.SaveLiterals) << r.Mask;
  }
  // A mask without saved literals hands the field only what was typed.
  TTestForm form;
  auto* edit = form.Add<TFldEdit>();
  edit->SetEditMask(QStringLiteral("000-000;0;_"));
  edit->setText(QStringLiteral("123456"));
  EXPECT_EQ(edit->text(), QStringLiteral("123-456"));
  EXPECT_EQ(edit->ControlText(), QStringLiteral("123456"));
}

TEST(AmbEditCustom, LoadTakesLengthAndKindFromTheField) {
  TTestRec r;
  r.Str->SetAsString(QStringLiteral("abc"));
  r.Flt->SetAsFloat(2.5);
  TTestForm form;
  auto* name = form.Add<TFldEdit>("EName");
  auto* qty = form.Add<TFldEdit>("EQty");
  // Written in lower case on purpose: the field is found without regard to case.
  name->SetFieldName(QStringLiteral("name"));
  qty->SetFieldName(QStringLiteral("Qty"));
  name->SetRecord(&r.Rec);
  qty->SetRecord(&r.Rec);
  EXPECT_EQ(name->text(), QStringLiteral("abc"));
  EXPECT_EQ(name->CommittedText(), QStringLiteral("abc"));
  // The limit comes from the field, since the test itself sets none on the edit.
  EXPECT_EQ(name->maxLength(), 20);
  EXPECT_FALSE(name->IsNumeric);
  // Stored as 2.5 and shown with a decimal comma.
  EXPECT_EQ(qty->text(), QStringLiteral("2,5"));
  EXPECT_TRUE(qty->IsNumeric);

  // Without a record the edit is emptied and no longer offers a field.
  name->SetRecord(static_cast<TTableRec*>(nullptr));
  EXPECT_EQ(name->text(), QString());
  EXPECT_EQ(name->GetFldRec(), nullptr);

  // Through a record source the edit follows whatever record the source holds.
  TRecSource source;
  TTestRec other;
  other.Str->SetAsString(QStringLiteral("другой"));
  name->SetDataSource(&source);
  source.SetTableRec(&other.Rec);
  EXPECT_EQ(name->text(), U("другой"));
  // A change of the field reaches the edit through the source.
  other.Str->SetAsString(QStringLiteral("xyz"));
  EXPECT_EQ(name->text(), QStringLiteral("xyz"));
  // Emptying the source has the same effect as binding a null record.
  source.SetTableRec(nullptr);
  EXPECT_EQ(name->text(), QString());
}

TEST(AmbEditCustom, ZeroShowsEmptyWhileEdited) {
  TTestRec r;
  TTestForm form;
  auto* other = form.Add<QLineEdit>("Other");
  auto* edit = form.Add<TFldEdit>("ECnt");
  edit->SetFieldName(QStringLiteral("Cnt"));
  edit->SetRecord(&r.Rec);
  form.Show();
  EXPECT_EQ(edit->text(), QStringLiteral("0"));

  Hooks hooks(edit);
  // Taking the focus replaces the zero with an empty text and commits it, so leaving the edit
  // finds nothing changed and the field keeps its 0.
  edit->setFocus();
  EXPECT_EQ(edit->text(), QString());
  EXPECT_EQ(edit->CommittedText(), QString());
  other->setFocus();
  EXPECT_EQ(hooks.After, 0) << "leaving an untouched optional edit posts nothing";
  EXPECT_EQ(r.Int->GetAsInteger(), 0);
  // Loading again brings back the zero that the focus had hidden.
  edit->LoadFromField();
  EXPECT_EQ(edit->text(), QStringLiteral("0"));

  // Required, the same exit is refused and the edit keeps the focus.
  ScriptedPrompter prompter;
  // Queued before the focus moves, because the message comes up and is answered inside setFocus.
  prompter.Answer(IDOK);
  edit->Required = true;
  edit->setFocus();
  other->setFocus();
  EXPECT_EQ(prompter.Texts(), QStringList({U("Обязательный ввод!")}));
  EXPECT_TRUE(edit->hasFocus());
  EXPECT_EQ(edit->text(), QString());
}

// An empty mandatory edit says so once: leaving it again lets the clerk type elsewhere, and
// what is typed there stays; emptied again after a value, it says so afresh.
TEST(AmbEditCustom, MandatoryBoxComesOnce) {
  // Two bound-style edits are used here, so that the second one's own focus handling could disturb
  // the text if the first check interfered.
  TTestRec r;
  TTestForm form;
  auto* other = form.Add<TFldEdit>("EOther");
  auto* edit = form.Add<TFldEdit>("EName");
  edit->SetFieldName(QStringLiteral("Str"));
  edit->SetRecord(&r.Rec);
  edit->Required = true;
  form.Show();
  ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  edit->setFocus();
  other->setFocus();
  EXPECT_EQ(prompter.Texts(), QStringList({U("Обязательный ввод!")}));
  EXPECT_TRUE(edit->hasFocus());
  // No further answer is queued: this second exit must pass without a message.
  other->setFocus();
  EXPECT_EQ(prompter.Texts().size(), 1) << "told once";
  EXPECT_TRUE(other->hasFocus());
  typeText(other, QStringLiteral("набрано"));
  EXPECT_EQ(other->text(), U("набрано"));
  // Filled, then emptied: the next exit tells again.
  edit->setFocus();
  // A value in between ends the silence; without it the later empty exit would count as already
  // told.
  typeText(edit, QStringLiteral("x"));
  other->setFocus();
  edit->setFocus();
  edit->clear();
  prompter.Answer(IDOK);
  other->setFocus();
  EXPECT_EQ(prompter.Texts().size(), 2);
  EXPECT_TRUE(edit->hasFocus());
}

// Money's zero shows its decimals and empties all the same: what is typed is the sum.
TEST(AmbEditCustom, MoneyZeroIsTypedOver) {
  TTestRec r;
  // The field is added before the edit is bound, since binding is when the edit picks up its
  // field.
  AddRecField(&r.Rec, ftCurrency, QStringLiteral("Sum"));
  TTestForm form;
  auto* other = form.Add<QLineEdit>("Other");
  auto* edit = form.Add<TFldEdit>("ESum");
  edit->SetFieldName(QStringLiteral("Sum"));
  edit->SetRecord(&r.Rec);
  form.Show();
  other->setFocus();
  EXPECT_EQ(edit->text(), QStringLiteral("0,00"));
  edit->setFocus();
  // Emptied although the text was "0,00" and not a bare "0", so the test for zero cannot rest on
  // that one spelling.
  EXPECT_EQ(edit->text(), QString());
  // Typed into the empty edit this is 50; the exit then posts it and shows it again with two
  // decimals.
  typeText(edit, QStringLiteral("50"));
  other->setFocus();
  EXPECT_EQ(r.Rec.FieldByName(QStringLiteral("Sum"))->GetAsCurrency(), Currency::Parse(QStringLiteral("50")));
  EXPECT_EQ(edit->text(), QStringLiteral("50,00"));
}

TEST(AmbEditCustom, NumericKeys) {
  TTestRec r;
  TTestForm form;
  auto* edit = form.Add<TFldEdit>("EQty");
  edit->SetFieldName(QStringLiteral("Qty"));
  edit->SetRecord(&r.Rec);
  form.Show();
  edit->setFocus();
  struct Row {
    const char* Typed;
    const char* Text;
  };
  const Row rows[] = {
      {"1 234,5", "1 234,5"},  // blanks group thousands
      {"7.5", "7,5"},          // either separator is the suite's comma
      {"-12x", "-12"},         // a letter is refused
      {"1,2,3", "1,23"},       // one decimal separator only
  };
  for (const Row& row : rows) {
    // Each row starts from an empty text, because the rule of one decimal separator depends on
    // what is already there.
    edit->clear();
    typeText(edit, U(row.Typed));
    EXPECT_EQ(edit->text(), U(row.Text)) << row.Typed;
  }
  edit->clear();
  typeText(edit, QStringLiteral("1 234,5678"));
  EXPECT_TRUE(edit->PostToField());
  // The blank is dropped and the value rounded to three decimals: 1 234,5678 becomes 1234.568, and
  // the text is rewritten to match.
  EXPECT_DOUBLE_EQ(r.Flt->GetAsFloat(), 1234.568);
  EXPECT_EQ(edit->text(), QStringLiteral("1234,568"));

  // A number check refuses what came in some other way than typing.
  edit->setText(QStringLiteral("1+1"));
  EXPECT_EQ(ErrorOf([&] { edit->PostToField(); }), U("Неправильно введено число!"));
}

TEST(AmbEditCustom, EnterPostsAndMovesOnAsTab) {
  TTestRec r;
  TTestForm form;
  auto* edit = form.Add<TFldEdit>("EName");
  auto* next = form.Add<QLineEdit>("Next");
  edit->SetFieldName(QStringLiteral("Name"));
  edit->SetRecord(&r.Rec);
  form.Show();
  edit->setFocus();
  typeText(edit, U("Иванов"));
  {
    // Kept in its own block so that the global is restored before the next scope saves it.
    EnterAsTabScope scope(false);
    Key(edit, Qt::Key_Return);
    Settle();
  }
  // With the option off Enter still posts the text; only the move to the next control is left out.
  EXPECT_EQ(r.Str->GetAsString(), U("Иванов"));
  EXPECT_TRUE(edit->hasFocus());

  EnterAsTabScope scope(true);
  // This is a Latin letter after a Cyrillic name, and the expected text mixes the two alphabets as
  // well.
  typeText(edit, QStringLiteral("a"));
  Key(edit, Qt::Key_Return);
  Settle();
  EXPECT_EQ(r.Str->GetAsString(), U("Ивановa"));
  EXPECT_TRUE(next->hasFocus());

  // A wrapping edit posts on Ctrl+Enter only.
  edit->WordWrap = true;
  edit->setFocus();
  edit->setText(QStringLiteral("wrap"));
  // In a wrapping edit plain Enter neither posts nor moves on, so the field still has the earlier
  // name while the edit already holds "wrap".
  Key(edit, Qt::Key_Return);
  Settle();
  EXPECT_EQ(r.Str->GetAsString(), U("Ивановa"));
  EXPECT_TRUE(edit->hasFocus());
  Key(edit, Qt::Key_Return, Qt::ControlModifier);
  Settle();
  EXPECT_EQ(r.Str->GetAsString(), QStringLiteral("wrap"));
  EXPECT_TRUE(next->hasFocus());
}

TEST(AmbEditCustom, OnlyAChangedValuePostsItsHooks) {
  TTestRec r;
  TTestForm form;
  auto* edit = form.Add<TFldEdit>("EName");
  edit->SetFieldName(QStringLiteral("Name"));
  edit->SetRecord(&r.Rec);
  Hooks hooks(edit);
  edit->setText(QStringLiteral("new"));
  EXPECT_TRUE(edit->PostToField());
  EXPECT_EQ(hooks.Before, 1);
  EXPECT_EQ(hooks.After, 1);
  EXPECT_EQ(hooks.LastField, r.Str);
  EXPECT_EQ(hooks.LastName, QStringLiteral("Name"));
  // Cleared so that the next post would show up as a new modification if it wrote the field again.
  r.Rec.SetModified(false);
  EXPECT_TRUE(edit->PostToField());
  EXPECT_EQ(hooks.After, 1) << "an unchanged value posts nothing";
  EXPECT_FALSE(r.Rec.Modified());
  // IsValid skips posting when the text is already the committed one.
  EXPECT_TRUE(edit->IsValid());
  EXPECT_EQ(hooks.After, 1) << "a committed text needs no post";

  // Without TextToField the field stays as it is; a changed text still runs the hooks.
  edit->TextToField = false;
  edit->setText(QStringLiteral("other"));
  EXPECT_TRUE(edit->PostToField());
  EXPECT_EQ(r.Str->GetAsString(), QStringLiteral("new"));
  // The before hook ran on all three posts so far, the one with an unchanged value included; the
  // after hook ran only for "new" and "other".
  EXPECT_EQ(hooks.Before, 3);
  EXPECT_EQ(hooks.After, 2);
  EXPECT_EQ(edit->CommittedText(), QStringLiteral("other"));
  // The text now equals the committed one, so the after hook stays at 2.
  EXPECT_TRUE(edit->PostToField());
  EXPECT_EQ(hooks.After, 2);

  // An unbound edit posts a typed text without a field, hooks included.
  TFldEdit loose;
  Hooks looseHooks(&loose);
  loose.setText(QStringLiteral("x"));
  // IsValid itself posts the text that is not yet committed, which is why the hook has run.
  EXPECT_TRUE(loose.IsValid());
  EXPECT_EQ(looseHooks.After, 1);
}

TEST(AmbEditCustom, RequiredChecks) {
  TTestRec r;
  TTestForm form;
  auto* tabs = form.Add<QTabWidget>("Pages");
  auto* first = new QWidget;
  auto* second = new QWidget;
  tabs->addTab(first, U("Основное"));
  tabs->addTab(second, U("Прочее"));
  auto* label = new QLabel(U("Количество"), second);
  auto* edit = new TFldEdit(second);
  edit->move(0, 30);
  // The label's text becomes the second line of the message, telling the user which edit is meant.
  edit->SetLabelControl(label);
  edit->SetFieldName(QStringLiteral("Cnt"));
  edit->SetRecord(&r.Rec);
  edit->Required = true;
  auto* masked = new TFldEdit(first);
  masked->SetEditMask(QStringLiteral("!99/99/0000;1;_"));
  masked->Required = true;
  form.Show();
  // The first page is put in front so that the failing edit starts out hidden on the second.
  tabs->setCurrentIndex(0);

  // A zero in a required number edit counts as missing; the page comes to the front.
  EXPECT_EQ(ErrorOf([&] { edit->IsValid(); }), U("Обязательный ввод!\r\nКоличество"));
  // The page has to be switched before the edit can take the focus, as a widget on a hidden page
  // cannot show it.
  EXPECT_EQ(tabs->currentIndex(), 1);
  EXPECT_TRUE(edit->hasFocus());

  // A masked edit showing only its literals is empty.
  tabs->setCurrentIndex(0);
  // The dots of the mask are all that text() returns, so a plain test for an empty string would
  // miss the missing date.
  EXPECT_EQ(masked->text(), QStringLiteral(".."));
  EXPECT_EQ(ErrorOf([&] { masked->IsValid(); }), U("Обязательный ввод!"));
  // The eight digits fill the places between the literals, giving 01.02.2024.
  masked->setText(QStringLiteral("01022024"));
  EXPECT_TRUE(masked->IsValid());
  EXPECT_EQ(masked->text(), QStringLiteral("01.02.2024"));

  // Read-only edits are not the user's to fill.
  edit->setReadOnly(true);
  // The value is still zero and Required is still set; being read-only alone lets the check pass.
  EXPECT_TRUE(edit->IsValid());
}

TEST(AmbEditCustom, AFailedExitKeepsTheTypedTextAndStartsNoOtherCheck) {
  TTestRec r;
  TTestForm form;
  auto* code = form.Add<TFldEdit>("ECode");
  auto* required = form.Add<TFldEdit>("EName");
  code->SetCharCase(ecUpperCase);
  code->SetFieldName(QStringLiteral("Name"));
  code->SetRecord(&r.Rec);
  required->Required = true;
  form.Show();
  ScriptedPrompter prompter;
  // One answer is enough, since the exit may bring up one message only.
  prompter.Answer(IDOK);

  code->setFocus();
  typeText(code, QStringLiteral("a*b"));
  // The asterisk is let through while typing and refused only when the edit is left.
  EXPECT_EQ(code->text(), QStringLiteral("A*B"));
  required->setFocus();
  // Only the code's message: the required edit lost the focus to the check, not to the user.
  EXPECT_EQ(prompter.Texts(), QStringList({U("Недопустимая звездочка")}));
  EXPECT_TRUE(code->hasFocus());
  EXPECT_EQ(code->text(), QStringLiteral("A*B"));
  // The check comes before the write, so a refused text does not reach the field.
  EXPECT_EQ(r.Str->GetAsString(), QString());

  // A corrected text ends the refusal, and the same move of the focus now posts it and goes
  // through.
  code->setText(QStringLiteral("AB"));
  required->setFocus();
  EXPECT_TRUE(required->hasFocus());
  EXPECT_EQ(r.Str->GetAsString(), QStringLiteral("AB"));
}

TEST(AmbEditCustom, ArrowsAndClicksPressTheButton) {
  TTestForm form;
  auto* other = form.Add<QLineEdit>("Other");
  auto* edit = form.Add<TFldEdit>("E");
  edit->SetButtonEditStyle(AmbBESCustom);
  edit->SetButtonHint(U("Выбор"));
  QList<QObject*> senders;
  edit->OnButtonClick = [&](QObject* Sender) { senders << Sender; };
  form.Show();
  ASSERT_NE(edit->Button(), nullptr);
  EXPECT_TRUE(edit->Button()->isVisible());
  EXPECT_EQ(edit->Button()->toolTip(), U("Выбор"));
  EXPECT_EQ(edit->Button()->width(), edit->ButtonWidth());
  // QRect::right() is the last column inside the rect, hence the 1; the button ends just inside
  // the edit's frame.
  EXPECT_EQ(edit->Button()->geometry().right(),
            edit->width() - 1 - edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth));

  // A click takes the focus for the edit first.
  other->setFocus();
  QTest::mouseClick(edit->Button(), Qt::LeftButton);
  EXPECT_TRUE(edit->hasFocus());
  ASSERT_EQ(senders.size(), 1);
  EXPECT_EQ(senders.at(0), edit->Button());

  Key(edit, Qt::Key_Down);
  Key(edit, Qt::Key_Up, Qt::ControlModifier);
  Key(edit, Qt::Key_Up, Qt::ShiftModifier);
  // The click, plain Down and Ctrl+Up make three; Shift+Up is not taken as a press.
  EXPECT_EQ(senders.size(), 3);
  // With wrapping on, the arrows no longer press the button and the count stays.
  edit->WordWrap = true;
  Key(edit, Qt::Key_Up);
  EXPECT_EQ(senders.size(), 3);

  // Removing the style also removes the button and gives back the text margin reserved for it.
  edit->SetButtonEditStyle(AmbBESNone);
  EXPECT_EQ(edit->Button(), nullptr);
  EXPECT_EQ(edit->textMargins().right(), 0);
}

TEST(AmbEditCustom, PasteJoinsLines) {
  TTestForm form;
  auto* edit = form.Add<TFldEdit>("E");
  form.Show();
  edit->setFocus();
  // Both kinds of line end are dropped with nothing put in their place, so the words run together.
  QGuiApplication::clipboard()->setText(QStringLiteral("one\r\ntwo\nthree"));
  Key(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit->text(), QStringLiteral("onetwothree"));
  edit->selectAll();
  Key(edit, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("onetwothree"));
  edit->deselect();
  edit->setReadOnly(true);
  // Cutting in a read-only edit must leave the text alone.
  Key(edit, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(edit->text(), QStringLiteral("onetwothree"));
}

TEST(AmbEditCustom, UpDownSteps) {
  struct Row {
    int Min, Max, Increment;
    const char* Text;
    bool Down;
    const char* Result;
  };
  // The step is added to or taken from the number and the result is kept within the limits: 12
  // goes up to 13 and is brought back to 12, -3 less 5 is -8, and " 7 " plus 3 is 10. Equal limits
  // of 0 mean none. For "abc" counting starts from the minimum, 1, and gives 2.
  const Row rows[] = {
      {1, 12, 1, "12", false, "12"},                                  // kept at the top
      {1, 12, 1, "1", true, "1"},                                     // and at the bottom
      {0, 0, 1, "", false, "1"},                                      // no limits: an empty text counts from 0
      {0, 0, 5, "-3", true, "-8"},    {1, 12, 1, "abc", false, "2"},  // no number: from MinValue
      {1, 12, 3, " 7 ", false, "10"},
  };
  TTestRec r;
  TTestForm form;
  auto* edit = form.Add<TAmbFldUpDown>("EFlag");
  edit->SetFieldName(QStringLiteral("Cnt"));
  edit->SetRecord(&r.Rec);
  form.Show();
  edit->setFocus();
  for (const Row& row : rows) {
    edit->MinValue = row.Min;
    edit->MaxValue = row.Max;
    edit->Increment = row.Increment;
    edit->setText(U(row.Text));
    edit->Step(row.Down);
    EXPECT_EQ(edit->text(), U(row.Result)) << row.Text;
    // A step also posts, so the field follows without the edit being left.
    EXPECT_EQ(r.Int->GetAsInteger(), QString::fromUtf8(row.Result).toInt()) << row.Text;
  }
  // The arrows press the matching button.
  edit->MinValue = edit->MaxValue = 0;
  edit->Increment = 1;
  edit->setText(QStringLiteral("5"));
  Key(edit, Qt::Key_Up);
  EXPECT_EQ(edit->text(), QStringLiteral("6"));
  Key(edit, Qt::Key_Down);
  // Three keys from 5: up to 6, then down to 5 and 4.
  Key(edit, Qt::Key_Down);
  EXPECT_EQ(edit->text(), QStringLiteral("4"));
  EXPECT_EQ(edit->GetNumber(), 4);

  ASSERT_NE(edit->UpButton(), nullptr);
  EXPECT_TRUE(edit->UpButton()->AutoRepeat());
  // Button() is the lower of the two, the one that steps down.
  EXPECT_TRUE(edit->Button()->AutoRepeat());
  EXPECT_EQ(edit->Button()->autoRepeatDelay(), 400);
  EXPECT_EQ(edit->Button()->autoRepeatInterval(), 100);
  // The bottom of a QRect is its last row, so adding 1 shows that the halves meet with neither gap
  // nor overlap.
  EXPECT_EQ(edit->UpButton()->geometry().bottom() + 1, edit->Button()->geometry().top());
  EXPECT_EQ(edit->UpButton()->arrowType(), Qt::UpArrow);
}

TEST(AmbEditCustom, AFailingRepeatedClickStopsTheRepeating) {
  TTestForm form;
  auto* button = form.Add<TAmbSpeedButton>("B");
  button->SetAutoRepeat(true);
  int clicks = 0;
  button->OnClick = [&](TAmbSpeedButton*) {
    ++clicks;
    // The exception must not escape into Qt's event handling; the button is expected to turn it
    // into a message.
    throw EAmbError(QStringLiteral("stop"));
  };
  form.Show();
  ScriptedPrompter prompter;
  // One answer is queued for the one message expected.
  prompter.Answer(IDOK);
  QTest::mousePress(button, Qt::LeftButton);
  // Long enough for further clicks: with the delay of 400 and the interval of 100 checked in
  // UpDownSteps, several would come within 700 milliseconds.
  QTest::qWait(700);
  EXPECT_EQ(clicks, 1);
  // The failure lets the button up although the mouse is still pressed, and that ends the
  // repeating.
  EXPECT_FALSE(button->isDown());
  QTest::mouseRelease(button, Qt::LeftButton);
  EXPECT_EQ(prompter.Texts(), QStringList({QStringLiteral("stop")}));
}
