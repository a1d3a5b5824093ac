// The filter row dialog: which panels a field's kind gets and what each control writes into
// the field at once.
#include "DBFlt.h"
#include "FltGrid.h"
#include "FltLook.h"
#include "FltNumeric.h"
#include "FltString.h"
#include "FormFltRow.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Creation order gives the rows the tests use: 1 is the string, 2 the integer, 3 the group. The
// field inside the group takes a row of its own only once the group is expanded.
struct RowDialog {
  RowDialog() {
    // The cast is unchecked, so the class name in the string must match the pointer's type; the
    // same holds for the two fields below.
    Str = static_cast<TFltString*>(CreateFltField(QStringLiteral("TFltString"), &Flt, nullptr, QStringLiteral("s"),
                                                  QString(), U("Строка"), QStringLiteral("FltS"), 1000));
    Num = static_cast<TFltInteger*>(CreateFltField(QStringLiteral("TFltInteger"), &Flt, nullptr, QStringLiteral("n"),
                                                   QString(), U("Число"), QStringLiteral("FltN"), 1000));
    Look = static_cast<TFltLook*>(CreateFltField(QStringLiteral("TFltLook"), &Flt, nullptr, QString(), QString(),
                                                 U("Группа"), QStringLiteral("FltL"), 1000));
    Look->Visible = true;
    CreateFltField(QStringLiteral("TFltString"), &Flt, Look, QStringLiteral("x"), QString(), U("Внутри"),
                   QStringLiteral("FltX"), 1000);
    Grid.SetFilter(&Flt);
    Dialog.SetGrid(&Grid);
  }
  // UpdateControls reloads the panels and controls from the grid's current row, so it must follow
  // SetRow.
  void Go(int Row) {
    Grid.SetRow(Row);
    Dialog.UpdateControls();
  }
  // Members are destroyed in reverse order: the dialog goes first, then the grid, and last the
  // filter both work on.
  TDBFlt Flt;
  TFltString* Str;
  TFltInteger* Num;
  TFltLook* Look;
  TFltGrid Grid;
  TFormFltRow Dialog;
};

TEST(FormFltRowTest, PanelsFollowTheKindOfTheRow) {
  RowDialog d;
  struct Case {
    int Row;
    bool Str, IncBounds, Look, Expanded;
  } cases[] = {
      {1, true, false, false, false},
      {2, false, true, false, true},
      {3, false, false, true, true},
  };
  for (const Case& c : cases) {
    d.Go(c.Row);
    // The dialog is never shown, so isVisible() would be false for every panel; isVisibleTo()
    // tells what would appear if it were.
    EXPECT_EQ(d.Dialog.PStr->isVisibleTo(&d.Dialog), c.Str) << c.Row;
    EXPECT_EQ(d.Dialog.PIncBounds->isVisibleTo(&d.Dialog), c.IncBounds) << c.Row;
    EXPECT_EQ(d.Dialog.PFltLook->isVisibleTo(&d.Dialog), c.Look) << c.Row;
    EXPECT_EQ(d.Dialog.PExpanded->isVisibleTo(&d.Dialog), c.Expanded) << c.Row;
    EXPECT_TRUE(d.Dialog.PIsOn->isVisibleTo(&d.Dialog)) << c.Row;
    EXPECT_FALSE(d.Dialog.PGridRef->isVisibleTo(&d.Dialog)) << c.Row;
  }
}

TEST(FormFltRowTest, StringOptionsAreWrittenAtOnce) {
  RowDialog d;
  d.Go(1);
  auto* s = d.Str;
  EXPECT_EQ(d.Dialog.windowTitle(), U("Строка"));
  EXPECT_FALSE(d.Dialog.ECaseSenstive->isChecked());
  EXPECT_EQ(d.Dialog.ELike->currentIndex(), 0);
  d.Dialog.ELike->setCurrentIndex(3);  // "Должно совпадать"
  EXPECT_FALSE(s->HasOption(fsoSubLStr) || s->HasOption(fsoSubRStr) || s->HasOption(fsoSubMStr));
  d.Dialog.ELike->setCurrentIndex(2);
  EXPECT_TRUE(s->HasOption(fsoSubMStr));
  // The option is set behind the dialog's back, hence the reload. Checking the box then clears
  // both case options, and unchecking it yields fsoUpCase: the earlier fsoLoCase is not
  // remembered.
  s->SetOptions(FltOpt(fsoLoCase));
  d.Dialog.UpdateControls();
  d.Dialog.ECaseSenstive->setChecked(true);
  EXPECT_FALSE(s->HasOption(fsoUpCase) || s->HasOption(fsoLoCase));
  d.Dialog.ECaseSenstive->setChecked(false);
  EXPECT_TRUE(s->HasOption(fsoUpCase));
  EXPECT_FALSE(s->HasOption(fsoLoCase));
  d.Dialog.EAsterisk->setChecked(true);
  EXPECT_TRUE(s->HasOption(fsoAstAsLike));
  d.Dialog.ESeparator->setText(QStringLiteral(";"));
  // QLineEdit::setText does not emit textEdited, which stands for typing by the user, so the
  // signal is sent by hand.
  emit d.Dialog.ESeparator->textEdited(QStringLiteral(";"));
  EXPECT_EQ(s->Separator, QStringLiteral(";"));
  // Lines are joined with the separator set just above and the blank one is dropped: "a", "", "b",
  // "c" become "a;b;c". The grid's in-place editor has to show the same text.
  d.Dialog.EMemo->setPlainText(QStringLiteral("a\n\nb\nc"));
  EXPECT_EQ(s->Value, QStringLiteral("a;b;c"));
  EXPECT_EQ(d.Grid.InplaceEditor()->text(), QStringLiteral("a;b;c"));
  d.Dialog.EInvert->setChecked(true);
  EXPECT_TRUE(s->GetInverted());
  EXPECT_TRUE(s->GetIsOn());
  d.Dialog.EIsOn->setChecked(false);
  EXPECT_FALSE(s->GetIsOn());
}

TEST(FormFltRowTest, GroupBoundsAndExpansion) {
  RowDialog d;
  d.Go(3);
  d.Dialog.EWithOR->setCurrentIndex(1);
  EXPECT_TRUE(d.Look->WithOR);
  d.Dialog.EExpanded->setChecked(true);
  EXPECT_TRUE(d.Look->Zoomed);
  // Three top-level rows plus the field inside the expanded group make 4. The new row comes after
  // row 3, so row 2 is still the integer.
  EXPECT_EQ(d.Grid.Rows()->ShownCount(), 4);
  d.Go(2);
  d.Dialog.EIncBounds->setChecked(false);
  EXPECT_FALSE(d.Num->IncBounds);
}

TEST(FormFltRowTest, ReadOnlyFieldsAndTheLastVisibleField) {
  RowDialog d;
  // Set before Go, which is when the controls take up their enabled state. A read-only field can
  // still be hidden by the user.
  d.Str->UsrReadOnly = true;
  d.Go(1);
  EXPECT_FALSE(d.Dialog.EIsOn->isEnabled());
  EXPECT_FALSE(d.Dialog.EInvert->isEnabled());
  EXPECT_TRUE(d.Dialog.BtnUsrVisible->isEnabled());
  // Hiding closes the dialog with OK so that it opens again on the row now current.
  d.Dialog.BtnUsrVisible->click();
  EXPECT_EQ(d.Dialog.ModalResult(), mrOk);
  EXPECT_FALSE(d.Str->UsrVisible);
  d.Num->SetUsrVisible(false);
  // With the string and the integer hidden, rows are renumbered and the group moves from row 3 to
  // row 1.
  d.Go(1);
  EXPECT_EQ(d.Dialog.windowTitle(), U("Группа"));
  EXPECT_FALSE(d.Dialog.BtnUsrVisible->isEnabled());  // the last one the user sees
  d.Dialog.BtnShowAll->click();
  EXPECT_TRUE(d.Str->UsrVisible && d.Num->UsrVisible);
}

}  // namespace
