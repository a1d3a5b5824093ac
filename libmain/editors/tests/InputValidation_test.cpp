// The input checks: their texts, what they write back, what they show and where the focus goes.
#include "EditorTestSupport.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FldMemoEdit.h"
#include "InputValidation.h"
#include "ScriptedPrompter.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTabWidget>

using namespace edtest;
using amb::test::ScriptedPrompter;

namespace {

// A date edit as the later date editors will be: an edit that knows its date.
class TTestDateEdit : public TFldEdit, public IDateEditValue {
public:
  using TFldEdit::TFldEdit;
  // Set directly by the test; the text of the edit never feeds it, so text and date can be made to
  // disagree on purpose.
  TDateTime Date;
  TDateTime GetDate() const override { return Date; }
};

// A reference lookup of a program: answers what the test tells it, counting the questions.
class TTestRefLook : public QLineEdit, public IRefLookEdit {
public:
  using QLineEdit::QLineEdit;
  // The look-up agrees until a test sets this to false.
  bool Answer = true;
  int Asked = 0;
  // Counts before it answers, so a refused question is counted as well.
  bool ValidateLook() override {
    ++Asked;
    return Answer;
  }
};

TDateTime D(int y, int m, int d) { return TDateTime::EncodeDate(y, m, d); }

}  // namespace

TEST(InputValidation, ShifrAndStringRules) {
  // One call of CheckShifrValue: the text going in, the rules, and then the verdict, the message
  // and the text left behind.
  struct Row {
    const char* Text;
    bool AllowStar;
    int MaxLen;
    bool Required;
    bool Ok;
    const char* Error;
    const char* Result;
  };
  // Trimming comes before the length check: "  КОД  " is seven characters long, yet passes a limit
  // of 3. A limit of 0 means no limit. A star may only close the text, and a lone "*" counts as
  // closing it; in "**" the star at the start is the one reported. Three blanks trim to nothing,
  // which a required field refuses.
  const Row rows[] = {
      {"ab*", true, 0, false, true, "", "ab*"},
      {"*", true, 0, false, true, "", "*"},
      {"*ab", true, 0, false, false, "Недопустимая звездочка в начале строки", "*ab"},
      {"a*b", true, 0, false, false, "Недопустимая звездочка в середине строки", "a*b"},
      {"**", true, 0, false, false, "Недопустимая звездочка в начале строки", "**"},
      {"ab*", false, 0, false, false, "Недопустимая звездочка", "ab*"},
      {"*", false, 0, false, false, "Недопустимая звездочка", "*"},
      {"  КОД  ", false, 3, false, true, "", "КОД"},
      {"КОДЫ", false, 3, false, false, "Длина строки больше 3", "КОДЫ"},
      {"   ", false, 8, true, false, "Обязательный ввод!", ""},
      {"", false, 8, false, true, "", ""},
  };
  // The text is compared after refusals too, since the trimmed form is written back either way. An
  // accepted row must leave the error empty.
  for (const Row& r : rows) {
    QString s = U(r.Text), error;
    EXPECT_EQ(CheckShifrValue(s, error, r.AllowStar, r.MaxLen, r.Required), r.Ok) << r.Text;
    EXPECT_EQ(error, r.Ok ? QString() : U(r.Error)) << r.Text;
    EXPECT_EQ(s, U(r.Result)) << r.Text;
  }
  // Six characters trim to four, still over the limit of 3: the call refuses, yet s comes back
  // trimmed.
  QString s = QStringLiteral(" abcd "), error;
  EXPECT_FALSE(CheckStringValue(s, error, false, 3));
  EXPECT_EQ(error, U("Длина строки больше 3"));
  EXPECT_EQ(s, QStringLiteral("abcd"));
  EXPECT_EQ(ReverseText(U("abc.фай")), U("йаф.cba"));
}

TEST(InputValidation, StringAndCodeEditsShowTheirMessageWithTheLabel) {
  TTestForm form;
  auto* label = form.Add<QLabel>("LName");
  label->setText(U("Наименование"));
  // Holds the focus between the checks, so that focus found on the edit afterwards was put there
  // by the check.
  auto* other = form.Add<QLineEdit>("Other");
  auto* edit = form.Add<TFldEdit>("EName");
  edit->SetLabelControl(label);
  form.Show();
  other->setFocus();

  // An accepted text goes back trimmed to both places, the variable and the edit itself.
  edit->setText(QStringLiteral(" abc "));
  QString s;
  EXPECT_TRUE(ValidateEditString(s, edit, true, 10));
  EXPECT_EQ(s, QStringLiteral("abc"));
  EXPECT_EQ(edit->text(), QStringLiteral("abc"));

  ScriptedPrompter prompter;
  // One answer for each of the two refusals below.
  prompter.Answer(IDOK).Answer(IDOK);
  edit->setText(QStringLiteral("   "));
  EXPECT_FALSE(ValidateEditString(s, edit, true, 10));
  EXPECT_TRUE(edit->hasFocus());
  other->setFocus();
  edit->setText(QStringLiteral("a*b"));
  // The first flag allows the star here, as in CheckShifrValue, whereas in ValidateEditString it
  // makes the field required. With the star forbidden the message would be the shorter
  // "Недопустимая звездочка".
  EXPECT_FALSE(ValidateEditShifr(s, edit, true, 8, false));
  // The label's text follows the message on a line of its own, joined by "\r\n".
  EXPECT_EQ(prompter.Texts(), QStringList({U("Обязательный ввод!\r\nНаименование"),
                                           U("Недопустимая звездочка в середине строки\r\nНаименование")}));

  // A hidden control is not the user's to correct: it passes as it is.
  edit->hide();
  // Visible, this text would be refused for its star. Hidden, it is not even trimmed, and s keeps
  // the value it had before the call.
  edit->setText(QStringLiteral(" *x "));
  s = QStringLiteral("kept");
  EXPECT_TRUE(ValidateEditShifr(s, edit, false, 8, true));
  EXPECT_EQ(s, QStringLiteral("kept"));
  EXPECT_EQ(edit->text(), QStringLiteral(" *x "));
}

TEST(InputValidation, NumbersReadInTheSuitesFormat) {
  TTestForm form;
  auto* edit = form.Add<QLineEdit>("E");
  form.Show();
  ScriptedPrompter prompter;

  // Value is what the variable holds after the call and Shown what the edit displays, for refused
  // rows too.
  struct Row {
    const char* Text;
    int Decimals;
    bool Required;
    bool Ok;
    double Value;
    const char* Shown;
  };
  // Ordinary and non-breaking spaces between digits are dropped and the comma is the decimal sign.
  // Rounding follows Decimals: 1234,5678 at 3 places gives 1234,568, and 2,5 at 0 places gives 3,
  // not the even 2. An empty text becomes 0 in the variable and in the edit, even where the
  // required check then refuses it. An unreadable text changes neither.
  const Row rows[] = {
      {"1 234,5678", 3, false, true, 1234.568, "1234,568"},
      {"1\u00A0234,5", 2, false, true, 1234.5, "1234,5"},
      {"2,5", 0, false, true, 3, "3"},
      {"", 3, false, true, 0, "0"},
      {"", 3, true, false, 0, "0"},
      {"12,3,4", 3, false, false, -1, "12,3,4"},
      {"abc", 3, false, false, -1, "abc"},
  };
  for (const Row& r : rows) {
    // Only refused rows get an answer, because accepted ones must not prompt.
    if (!r.Ok) prompter.Answer(IDOK);
    edit->setText(U(r.Text));
    // A value no row can produce by parsing, so -1 afterwards means the variable was left alone.
    double v = -1;
    EXPECT_EQ(ValidateEditFloatDec(v, edit, r.Decimals, r.Required), r.Ok) << r.Text;
    EXPECT_DOUBLE_EQ(v, r.Value) << r.Text;
    EXPECT_EQ(edit->text(), U(r.Shown)) << r.Text;
  }
  EXPECT_EQ(prompter.Texts(),
            QStringList({U("Обязательное значение"), U("Недопустимое значение!"), U("Недопустимое значение!")}));
  // The integer rows look at the texts one row at a time, so the list has to start empty.
  prompter.Clear();

  struct IntRow {
    const char* Text;
    bool Required;
    bool Ok;
    int Value;
    const char* Message;
  };
  // A required number must not be zero: "0" is refused as missing, though v is still set to 0.
  // With "12a" nothing can be read and v stays at the 99 it was given.
  const IntRow ints[] = {
      {" 1 234 ", false, true, 1234, ""},
      {"-7", false, true, -7, ""},
      {"", false, true, 0, ""},
      {"0", true, false, 0, "Обязательное значение"},
      {"12a", false, false, 99, "Недопустимое значение!"},
  };
  for (const IntRow& r : ints) {
    if (!r.Ok) prompter.Answer(IDOK);
    edit->setText(U(r.Text));
    int v = 99;
    EXPECT_EQ(ValidateEditInteger(v, edit, r.Required), r.Ok) << r.Text;
    EXPECT_EQ(v, r.Value) << r.Text;
    // With no prompt the index is -1, for which value() returns an empty string; an accepted row
    // therefore also proves that nothing was shown.
    EXPECT_EQ(prompter.Texts().value(prompter.Texts().size() - 1), r.Ok ? QString() : U(r.Message)) << r.Text;
    prompter.Clear();
  }
  // A check box is read as a number too: checked gives 1, which satisfies the required check.
  auto* box = form.Add<QCheckBox>("Box");
  box->setChecked(true);
  int v = 0;
  EXPECT_TRUE(ValidateEditInteger(v, box, true));
  EXPECT_EQ(v, 1);
}

TEST(InputValidation, Dates) {
  TTestForm form;
  auto* edit = form.Add<QLineEdit>("E");
  auto* masked = form.Add<QLineEdit>("M");
  // Even when empty, a masked edit still carries the dots of its mask, so emptiness can't be told
  // from the length of the text.
  masked->setInputMask(QStringLiteral("99.99.99;_"));
  form.Show();
  ScriptedPrompter prompter;

  struct Row {
    QLineEdit* Edit;
    const char* Text;
    bool Required;
    bool Ok;
    TDateTime Value;
  };
  // Every row starts from this date, which shows whether a call wrote to the variable.
  const TDateTime before = D(2001, 1, 1);
  // A two-digit year 24 is read as 2024. Blanks between dots, zeros and an empty mask all mean no
  // date, which is accepted unless the date is required; the variable is cleared in both cases.
  // 31.02.24 is refused rather than carried into March, and a refused date leaves the variable as
  // it was.
  const Row rows[] = {
      {edit, "05.03.24", false, true, D(2024, 3, 5)}, {edit, "05.03.2024", false, true, D(2024, 3, 5)},
      {edit, "  .  .  ", false, true, TDateTime()},   {edit, "00.00.00", false, true, TDateTime()},
      {masked, "", false, true, TDateTime()},         {masked, "", true, false, TDateTime()},
      {edit, "31.02.24", false, false, before},       {edit, "завтра", false, false, before},
  };
  for (const Row& r : rows) {
    if (!r.Ok) prompter.Answer(IDOK);
    r.Edit->setText(U(r.Text));
    TDateTime v = before;
    EXPECT_EQ(ValidateEditDate(v, r.Edit, r.Required), r.Ok) << r.Text;
    EXPECT_EQ(v, r.Value) << r.Text;
  }
  EXPECT_EQ(prompter.Texts(),
            QStringList({U("Обязательное значение"), U("Неправильная дата!"), U("Неправильная дата!")}));

  // The text is no date at all, so the check can pass only by asking GetDate() instead of parsing
  // what is displayed.
  auto* dateEdit = form.Add<TTestDateEdit>("D");
  dateEdit->Date = D(2024, 5, 6);
  dateEdit->setText(QStringLiteral("not read"));
  TDateTime v;
  EXPECT_TRUE(ValidateEditDate(v, dateEdit, true));
  EXPECT_EQ(v, D(2024, 5, 6));
}

TEST(InputValidation, DateRange) {
  TTestForm form;
  auto* beg = form.Add<TTestDateEdit>("EdBeg");
  auto* end = form.Add<TTestDateEdit>("EdEnd");
  form.Show();
  ScriptedPrompter prompter;

  beg->Date = D(2024, 3, 1);
  end->Date = D(2024, 3, 31);
  EXPECT_TRUE(CheckDateRange(beg, end));

  prompter.Answer(IDOK);
  // No end date doesn't mean an open range: the empty date compares as earlier than 1 March, so
  // the begin date is reported as the later one.
  end->Date = TDateTime();
  EXPECT_FALSE(CheckDateRange(beg, end));
  EXPECT_EQ(prompter.Texts(), QStringList({U("Начальная дата больше конечной!")}));
  EXPECT_TRUE(beg->hasFocus());

  prompter.Clear();
  prompter.Answer(IDOK);
  // The dates are the same as before, but the required check comes ahead of the comparison. Both
  // the message and the field that gets the focus change.
  end->Required = true;
  EXPECT_FALSE(CheckDateRange(beg, end));
  EXPECT_EQ(prompter.Texts(), QStringList({U("Обязательная дата!")}));
  EXPECT_TRUE(end->hasFocus());

  // A begin edit the user cannot reach decides nothing.
  beg->setEnabled(false);
  // The end is still empty and required, so either earlier refusal would return if the begin edit
  // counted.
  EXPECT_TRUE(CheckDateRange(beg, end));
}

TEST(InputValidation, ControlTexts) {
  TTestForm form;
  auto* box = form.Add<QCheckBox>("Box");
  struct Row {
    const char* Value;
    bool Checked;
  };
  // The box is checked for a number other than zero, negative ones included; text that is no
  // number unchecks it, as does an empty one.
  const Row rows[] = {{"5", true}, {"0", false}, {"-1", true}, {"1", true}, {"abc", false}, {"", false}};
  for (const Row& r : rows) {
    SetControlText(box, U(r.Value));
    EXPECT_EQ(box->isChecked(), r.Checked) << r.Value;
  }

  auto* list = form.Add<QComboBox>("List");
  list->addItems({U("Первый"), U("Второй")});
  // The item is found regardless of case. A text not in the list leaves the selection where it was
  // instead of clearing it.
  SetControlText(list, U("второй"));
  EXPECT_EQ(list->currentIndex(), 1);
  SetControlText(list, U("нет такого"));
  EXPECT_EQ(list->currentIndex(), 1);
  auto* typed = form.Add<QComboBox>("Typed");
  // An editable list takes a text that none of its items has.
  typed->setEditable(true);
  SetControlText(typed, U("своё"));
  EXPECT_EQ(GetControlText(typed), U("своё"));

  auto* plain = form.Add<QPlainTextEdit>("Plain");
  // Lines are joined with one space after their trailing blanks are cut, and blank lines vanish.
  // Leading blanks stay: "one", the joining space and "  two" give three spaces in a row.
  plain->setPlainText(QStringLiteral("one  \n\n  two\n   \nthree"));
  EXPECT_EQ(GetControlText(plain), QStringLiteral("one   two three"));
  auto* memo = form.Add<TFldMemoEdit>("Memo");
  // A memo returns its text unchanged until RemoveHard is set, and only then are its lines joined
  // like those above.
  memo->setPlainText(QStringLiteral("one  \ntwo"));
  EXPECT_EQ(GetControlText(memo), QStringLiteral("one  \ntwo"));
  memo->RemoveHard = true;
  EXPECT_EQ(GetControlText(memo), QStringLiteral("one two"));

  auto* label = form.Add<QLabel>("L");
  SetControlText(label, U("Текст"));
  EXPECT_EQ(GetControlText(label), U("Текст"));
  // A widget with no text of its own to offer yields an empty string.
  EXPECT_EQ(GetControlText(&form), QString());

  auto* edit = form.Add<QLineEdit>("E");
  SetControlMaxLength(edit, 5);
  EXPECT_EQ(edit->maxLength(), 5);
  // Zero lifts the limit by restoring the default maximum of QLineEdit, 32767.
  SetControlMaxLength(edit, 0);
  EXPECT_EQ(edit->maxLength(), 32767);
}

TEST(InputValidation, RefLookEditsStopAtTheFirstRefusalAndSkipHiddenOnes) {
  TTestForm form;
  auto* hidden = form.Add<TTestRefLook>("Hidden");
  auto* tabs = form.Add<QTabWidget>("Pages");
  auto* page = new QWidget;
  tabs->addTab(page, QStringLiteral("1"));
  // These two sit on a tab page, so the search has to go below the direct children of the form.
  auto* first = new TTestRefLook(page);
  auto* second = new TTestRefLook(page);
  form.Show();
  hidden->hide();
  // If the hidden look-up were asked, its refusal would fail the whole check.
  hidden->Answer = false;
  EXPECT_TRUE(ValidateRefLookEdits(&form));
  EXPECT_EQ(hidden->Asked, 0);
  EXPECT_EQ(first->Asked, 1);
  first->Answer = false;
  EXPECT_FALSE(ValidateRefLookEdits(&form));
  // The one question dates from the first pass; in the second pass the refusal of the first
  // look-up ended the search before this one.
  EXPECT_EQ(second->Asked, 1);
}

// Windows laid out in code name few labels to their editors: the message still names the field
// by the label its layout sets beside it, and the focus goes to that field.
TEST(InputValidation, ARequiredFieldIsNamedByTheLabelBesideIt) {
  // The window is never shown: the labels are found from layouts and buddies, not from positions
  // on screen.
  QWidget window;
  auto* grid = new QGridLayout(&window);
  auto* gridEdit = new QLineEdit(&window);
  // The "&" marks the shortcut letter and must not appear in the message.
  grid->addWidget(new QLabel(U("&Дата документа"), &window), 0, 0);
  grid->addWidget(gridEdit, 0, 1);
  auto* formBox = new QWidget(&window);
  auto* form = new QFormLayout(formBox);
  auto* formEdit = new QLineEdit(formBox);
  // addRow() creates the label itself and makes the edit its buddy.
  form->addRow(U("Сумма"), formEdit);
  grid->addWidget(formBox, 1, 0, 1, 2);
  // A look-up row: the edit and its button in a row widget of their own, beside the label.
  auto* row = new QWidget(&window);
  auto* rowLayout = new QHBoxLayout(row);
  // The grid knows only the row widget, not this edit, so the label is found by going up from the
  // edit to its parent.
  auto* rowEdit = new QLineEdit(row);
  rowLayout->addWidget(rowEdit);
  rowLayout->addWidget(new QPushButton(QStringLiteral("..."), row));
  grid->addWidget(new QLabel(U("Счет"), &window), 2, 0);
  grid->addWidget(row, 2, 1);
  auto* buddyEdit = new QLineEdit(&window);
  auto* buddyLabel = new QLabel(U("Основание"), &window);
  // This label lies one row below its edit, so only the buddy link can connect the two.
  buddyLabel->setBuddy(buddyEdit);
  grid->addWidget(buddyEdit, 3, 1);
  grid->addWidget(buddyLabel, 4, 0);
  // Its grid row has no label. The one in the row above must not be borrowed, and the message then
  // ends without a line break.
  auto* lonely = new QLineEdit(&window);
  grid->addWidget(lonely, 5, 1);

  const struct {
    QLineEdit* Edit;
    const char* Shown;
  } rows[] = {
      {gridEdit, "Обязательный ввод!\r\nДата документа"},
      {formEdit, "Обязательный ввод!\r\nСумма"},
      {rowEdit, "Обязательный ввод!\r\nСчет"},
      {buddyEdit, "Обязательный ввод!\r\nОснование"},
      {lonely, "Обязательный ввод!"},
  };
  for (const auto& r : rows)
    EXPECT_EQ(FormatControlMessage(U("Обязательный ввод!"), r.Edit), U(r.Shown)) << r.Shown;
}
