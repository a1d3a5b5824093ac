// The calculation codes' list and edit window on the cluster, driven as a clerk would: the kind
// buttons, the find panel, the formula-fragment filter, the code checks and Ctrl+S.
#include "CustomArm.h"
#include "DataSet.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FltString.h"
#include "FormNU.h"
#include "FormulaPage.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "ScriptedPrompter.h"
#include "SmFixture.h"
#include "SmNu.h"
#include "SmRec.h"

#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

namespace {

// The window with a popup of its own drawn where it stands.
void GrabWithPopup(QWidget* Window, QWidget* Popup, const QString& Name) {
  // grab() renders the window with its child widgets, so a popup that is a window of its own has
  // to be painted in separately.
  QPixmap shot = Window->grab();
  {
    // The inner block ends the painter before the pixmap is written to disk.
    QPainter p(&shot);
    // The popup's pos() is taken as a screen position; less the screen position of the window's
    // top left corner it becomes a place inside the shot.
    p.drawPixmap(Popup->pos() - Window->mapToGlobal(QPoint(0, 0)), Popup->grab());
  }
  shot.save(amb::test::screensFolder() + Name);
}

// Starts each test from the same three codes, one for each of the types 7, 6 and 0, and two
// attributes. The expected lists name exact codes, so a row added to SetUp changes the results of
// several tests.
class FormNUTest : public SmFixture {
protected:
  void SetUp() override {
    SmFixture::SetUp();
    RaiseRecordErrors = false;
    // The bodies of codes 1 and 3 differ in one quote: the doubled '' in the statement stores
    // д'Артаньян for code 1, while code 3 has дАртаньян. The fragment filter test rests on that
    // difference. The second attribute has BitNum 16, which the save test expects back as 65536,
    // that is 2 to the power 16.
    Admin->Exec(QStringLiteral(
        "TRUNCATE SmNU, SmPrz;"
        "INSERT INTO SmPrz (KeyPrz, name, BitNum, UserPrz) VALUES (1, 'По правилу', 1, 0), (2, 'Кровля', 16, 1);"
        "INSERT INTO SmNU (Code, Name, NuType, NameInDoc, Body) VALUES"
        " (1, 'Накладные расходы', 7, 'НР', 'Печать(\"д''Артаньян\");'),"
        " (2, 'НДС', 6, 'НДС', 'НАЧАЛО СуммаВсего = 1; КОНЕЦ'),"
        " (3, 'Итого по смете', 0, 'Итого', 'Печать(\"дАртаньян\");');"));
    StartBareArm();
  }
  // Walks the list's own dataset, so it moves the cursor the window shows: after a full walk the
  // current row is the last one.
  QStringList Codes(TGridNU& Grid) {
    QStringList out;
    TDataSet* ds = Grid.GetDataSet();
    // A closed dataset gives the same empty list as an open one without rows.
    if (!ds || !ds->Active()) return out;
    for (ds->First(); !ds->Eof(); ds->Next()) out << ds->FieldByName(QStringLiteral("Code"))->AsString();
    return out;
  }
  // Both flags are set before Execute, which reads the list; the test then goes on working with
  // the open window.
  void Open(TGridNU& Grid) {
    Grid.AskFilter = false;
    Grid.NonModal = true;
    Grid.resize(640, 360);
    Grid.Execute();
    QApplication::processEvents();
  }
};

// Codes 1 and 9 share type 7, so one button must take both out of the list. The buttons start
// pressed, and a click takes their kind away.
TEST_F(FormNUTest, KindButtonsAndTheirList) {
  // A name longer than the list's fifty characters is listed cut, not refused.
  Admin->Exec(QStringLiteral("INSERT INTO SmNU (Code, Name, NuType) VALUES (9, repeat('Д', 60), 7)"));
  // The long name was inserted before the list is opened, so the first reading meets it.
  TGridNU grid;
  Open(grid);
  EXPECT_EQ(Codes(grid), (QStringList{"1", "2", "3", "9"}));
  // Codes has left the cursor on the last row, code 9, whose sixty letters come back as fifty.
  EXPECT_EQ(grid.GetDataSet()->FieldByName(QStringLiteral("Name"))->AsString(), QString(50, QChar(u'Д')));
  // One step back from code 9 is code 3, whose type 0 is shown by its name.
  grid.GetDataSet()->Prior();
  EXPECT_EQ(grid.GetDataSet()->FieldByName(QStringLiteral("NuTypeName"))->AsString(), QStringLiteral("Итоговая сумма"));
  // The pattern ignores case and looks through pg_tables, where temporary tables are listed too:
  // with the list open, no table with such a name may exist.
  EXPECT_EQ(Scalar("SELECT count(*) FROM pg_tables WHERE tablename ILIKE 'tmp_tmpsmnu%'"), "0");
  amb::test::grabPng(&grid, amb::test::screensFolder() + QStringLiteral("/GridNU.png"));
  // Type 7 goes out, leaving code 2 of type 6 and code 3 of type 0.
  grid.BtnFee->click();
  EXPECT_EQ(Codes(grid), (QStringList{"2", "3"}));
  Admin->Exec(QStringLiteral("DELETE FROM SmNU WHERE Code = 9"));
  // With the first kind already off, these two clicks leave no kind pressed.
  grid.BtnTax->click();
  grid.BtnOther->click();
  EXPECT_EQ(Codes(grid), QStringList());
  QString cond;
  grid.GetKindCondition(cond);
  // No kind pressed means an empty list, not an unfiltered one: the condition asks for type -1,
  // which none of the rows has.
  EXPECT_EQ(cond, QStringLiteral("nu.nutype=-1"));
}

// A reference limited to one kind must pass that limit on to its selection window, both to the
// buttons and to the rows.
TEST_F(FormNUTest, SelectorOfATaxOnlyReference) {
  TSMNURef* ref = CalcCodeRef();
  ASSERT_NE(ref, nullptr);
  ref->Kinds = 2;
  QString shown;
  // The handler has to be set before SelectInWindow, since that call returns only when the modal
  // window is closed. It gathers what it sees in one string, compared after the return.
  amb::test::onModal([&](QWidget* W) {
    auto* grid = qobject_cast<TGridNU*>(W);
    ASSERT_NE(grid, nullptr);
    for (QToolButton* b : {grid->BtnFee, grid->BtnTax, grid->BtnOther})
      shown += b->text() + (b->isEnabled() ? "+" : "-") + (b->isChecked() ? "v " : "_ ");
    shown += Codes(*grid).join(QLatin1Char(','));
    W->close();
  });
  Variant key(0);
  QString text, name;
  // The window is closed without a choice, so the selection reports false.
  EXPECT_FALSE(ref->SelectInWindow(key, text, nullptr, false, false, true, name));
  // For each button: its caption, + or - for enabled, v or _ for pressed. Only the middle one is
  // enabled and pressed, and the one code listed is 2, of type 6.
  EXPECT_EQ(shown, QStringLiteral("Н-_ У+v Пр-_ 2"));
  // The reference is obtained from CalcCodeRef and not built here, so the limit is taken off it
  // again at the end.
  ref->Kinds = 0;
}

TEST_F(FormNUTest, FindPanelAndFormulaFragment) {
  TGridNU grid;
  Open(grid);
  amb::test::ScriptedPrompter prompter;
  TDataSet* ds = grid.GetDataSet();
  ASSERT_GE(grid.cbColumn->count(), 2);
  grid.cbColumn->setCurrentIndex(1);
  // The search starts with the cursor on the last row, yet must reach code 1, the first one. The
  // lower-case "наклад" also has to match "Накладные".
  ds->Last();
  grid.cbFind->setEditText(QStringLiteral("наклад"));
  grid.FindNext(true);
  EXPECT_EQ(ds->FieldByName(QStringLiteral("Code"))->AsInteger(), 1);
  // The cursor is put on code 2, so that a search without a match can be seen to leave it there.
  ds->Next();
  grid.cbFind->setEditText(QStringLiteral("нет такого"));
  grid.FindNext(true);
  EXPECT_EQ(ds->FieldByName(QStringLiteral("Code"))->AsInteger(), 2);
  grid.cbFind->setEditText(QString());
  prompter.Answer(IDOK);
  grid.FindNext(false);
  // The whole list of messages is compared, so this also proves that the two searches before it,
  // the failed one included, showed none.
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Нет текста для поиска!")});

  // A quote in the fragment is a quote of the formula, not of the statement.
  grid.Fltbody->Value = QStringLiteral("д'Арт");
  grid.Fltbody->SetIsOn(true);
  grid.Reopen();
  // Code 3 has the same word without the quote and must stay out; a filter that dropped the quote
  // would list it instead of code 1.
  EXPECT_EQ(Codes(grid), QStringList{"1"});
  // The inverted filter gives the complement: code 2 without the word and code 3 without the
  // quote.
  grid.Fltbody->SetInverted(true);
  grid.Reopen();
  EXPECT_EQ(Codes(grid), (QStringList{"2", "3"}));
}

// Follows one new code through its life in a single window: two refusals, the first save, a second
// save of the same row, then closing with and without unsaved changes. The prompter's messages are
// counted along the way, so an unexpected question fails the test.
TEST_F(FormNUTest, CodeChecksAndSavingTwiceWithCtrlS) {
  TSMNuRec rec(Db->DatabaseName);
  rec.ClearValues();
  SetFieldOf(rec, QStringLiteral("NuType"), Variant(7));
  std::unique_ptr<TFormNU> form(TChildFormAvto::CreateForRecord<TFormNU>(nullptr, actAdd, &rec));
  form->show();
  QApplication::processEvents();
  EXPECT_EQ(form->Pages->currentIndex(), 0);
  EXPECT_EQ(form->eNuType->currentText(), QStringLiteral("Начисление"));
  ASSERT_EQ(form->clbPrz->count(), 2);
  // The second attribute is the one with BitNum 16; the saved Prz must then be 65536.
  form->clbPrz->item(1)->setCheckState(Qt::Checked);

  amb::test::ScriptedPrompter prompter;
  // Two answers for the two refusals to come: the code out of range and the code already taken.
  prompter.Answer(IDOK).Answer(IDOK);
  form->eCode->setFocus();
  // The smallest number refused: a code has to be below 32768.
  amb::test::typeText(form->eCode, QStringLiteral("32768"));
  // The check runs when the code field is left, so the focus is moved before the message is looked
  // for.
  form->eArg->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Код должен быть целым и меньше 32768")});
  form->eCode->clear();
  amb::test::typeText(form->eCode, QStringLiteral("2"));
  form->eName->setFocus();
  amb::test::typeText(form->eName, QStringLiteral("Сметная прибыль"));
  form->eArg->setFocus();
  QApplication::processEvents();
  // The name in the document was not typed: leaving the name field filled it from the name.
  EXPECT_EQ(form->ENameInDoc->text(), QStringLiteral("Сметная прибыль"));

  // A taken code is refused.
  form->Pages->setCurrentIndex(1);
  form->Formula->eText->setFocus();
  // The key goes to the formula editor on the second page, so the save has to work from there and
  // not just from the window itself.
  QTest::keyClick(form->Formula->eText, Qt::Key_S, Qt::ControlModifier);
  QApplication::processEvents();
  // value(1) gives an empty string when there is no second message, so a missing refusal fails the
  // comparison without reading past the list.
  EXPECT_EQ(prompter.Texts().value(1), QStringLiteral("Такой код уже задействован"));
  form->eCode->clear();
  amb::test::typeText(form->eCode, QStringLiteral("4"));
  // The text is posted to the record explicitly, without relying on the focus leaving the field.
  form->eCode->PostToField();

  form->Formula->eText->setPlainText(QStringLiteral("НАЧАЛО СуммаВсего = Аргумент; КОНЕЦ"));
  form->Formula->eText->setFocus();
  QTest::keyClick(form->Formula->eText, Qt::Key_S, Qt::ControlModifier);
  QApplication::processEvents();
  // In SQL, || with a NULL gives NULL, so this one string also proves that the name, the
  // attributes and the body are all filled.
  EXPECT_EQ(Scalar("SELECT Name || '|' || Prz || '|' || Body FROM SmNU WHERE Code=4"),
            QStringLiteral("Сметная прибыль|65536|НАЧАЛО СуммаВсего = Аргумент; КОНЕЦ"));
  // The first save turns adding into changing; the next Ctrl+S must update the row and not insert
  // the same code again.
  EXPECT_EQ(form->Mode, int(actChange));

  form->Formula->eText->setPlainText(QStringLiteral(" "));
  QTest::keyClick(form->Formula->eText, Qt::Key_S, Qt::ControlModifier);
  QApplication::processEvents();
  // count(*) counts rows and count(Body) skips NULLs: "1|0" means still one row, its blank formula
  // stored as NULL.
  EXPECT_EQ(Scalar("SELECT count(*) || '|' || count(Body) FROM SmNU WHERE Code=4"), "1|0");
  EXPECT_EQ(prompter.Texts().size(), 2) << prompter.Texts().join(QLatin1Char('/')).toStdString();

  // A change made since the save is asked about; once saved, leaving has nothing to ask.
  prompter.Answer(IDCANCEL);
  form->eName->setFocus();
  amb::test::typeText(form->eName, QStringLiteral("Прибыль"));
  form->eName->PostToField();
  form->close();
  QApplication::processEvents();
  // Cancel in answer to the question keeps the window open with the change still in it.
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(prompter.Texts().value(2), QStringLiteral("Сохранить?"));
  form->Formula->eText->setFocus();
  QTest::keyClick(form->Formula->eText, Qt::Key_S, Qt::ControlModifier);
  QApplication::processEvents();
  form->close();
  QApplication::processEvents();
  EXPECT_FALSE(form->isVisible());
  // Still three messages: closing after the save has asked nothing.
  EXPECT_EQ(prompter.Texts().size(), 3) << prompter.Texts().join(QLatin1Char('/')).toStdString();
  EXPECT_EQ(Scalar("SELECT Name FROM SmNU WHERE Code=4"), QStringLiteral("Прибыль"));
}

TEST_F(FormNUTest, FormulaPageOfACode) {
  TSMNuRec rec(Db->DatabaseName);
  ASSERT_TRUE(rec.ReadByKey(Variant(2)));
  std::unique_ptr<TFormNU> form(TChildFormAvto::CreateForRecord<TFormNU>(nullptr, actChange, &rec));
  form->resize(620, 460);
  form->show();
  form->Pages->setCurrentIndex(1);
  QApplication::processEvents();
  TFormulaPage* page = form->Formula;
  EXPECT_EQ(page->eText->toPlainText(), QStringLiteral("НАЧАЛО СуммаВсего = 1; КОНЕЦ"));
  EXPECT_FALSE(page->eText->isReadOnly());
  // итог is declared before НАЧАЛО, which makes it a local variable for the completion checked
  // below.
  page->eText->setPlainText(QStringLiteral("итог;\n// сумма раздела\nНАЧАЛО\n  итог = СумРазд(0);\n  СуммаВсего = Окр(2, 0, итог * Аргумент / 100);\n"
                                           "  Печать('НДС от', итог)\nКОНЕЦ"));
  QTextCursor c = page->eText->textCursor();
  // The added 4 is the length of "Окр(", so the caret stands just behind the bracket, inside the
  // call whose parameters are to be shown.
  c.setPosition(int(page->eText->toPlainText().indexOf(QStringLiteral("Окр("))) + 4);
  page->eText->setTextCursor(c);
  page->ShowParamHint();
  QApplication::processEvents();
  EXPECT_TRUE(page->cpParams->isVisible());
  GrabWithPopup(form.get(), page->cpParams, QStringLiteral("/FormNU.png"));
  page->cpParams->hide();
  // The added 2 skips the indent, so the caret stands at the start of the word with nothing before
  // it to narrow the list.
  c.setPosition(int(page->eText->toPlainText().indexOf(QStringLiteral("  СуммаВсего"))) + 2);
  page->eText->setTextCursor(c);
  page->ShowNameCompletion();
  QApplication::processEvents();
  // The formula's own variable comes first and is already the current item.
  EXPECT_EQ(page->cpFunc->topLevelItem(0)->data(0, Qt::UserRole).toString(), QStringLiteral("итог"));
  EXPECT_EQ(page->cpFunc->currentItem(), page->cpFunc->topLevelItem(0));
  GrabWithPopup(form.get(), page->cpFunc, QStringLiteral("/FormNUCompletion.png"));
  page->cpFunc->hide();

  // A syntax error keeps the window open with the caret at it.
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  page->eText->setPlainText(QStringLiteral("НАЧАЛО\n  СуммаВсего = (1 + ;\nКОНЕЦ"));
  // The window is turned back to the first page, so that finding the second one open afterwards
  // shows that the refusal itself switched to it.
  form->Pages->setCurrentIndex(0);
  form->BtnOk->click();
  QApplication::processEvents();
  ASSERT_EQ(prompter.Texts().size(), 1);
  EXPECT_TRUE(prompter.Texts().front().startsWith(QStringLiteral("Ошибка в строке 2: ")));
  EXPECT_EQ(form->Pages->currentIndex(), 1);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(page->eText->textCursor().blockNumber(), 1);
  amb::test::grabPng(form.get(), amb::test::screensFolder() + QStringLiteral("/FormNUError.png"));
  EXPECT_EQ(Scalar("SELECT Body FROM SmNU WHERE Code=2"), QStringLiteral("НАЧАЛО СуммаВсего = 1; КОНЕЦ"));
  form->BtnCancel->click();
}

// The counterpart of saving a blank formula as NULL: a NULL body is shown as one blank, not as an
// empty text.
TEST_F(FormNUTest, EmptyBodyShowsABlank) {
  Admin->Exec(QStringLiteral("UPDATE SmNU SET Body = NULL WHERE Code = 3"));
  TSMNuRec rec(Db->DatabaseName);
  ASSERT_TRUE(rec.ReadByKey(Variant(3)));
  TFormulaPage page;
  page.ShowFormula(&rec);
  EXPECT_EQ(page.eText->toPlainText(), QStringLiteral(" "));
}

// A long description is saved and read back whole: its column is text like any other.
TEST_F(FormNUTest, LongDescriptionIsSavedAndReadBackWhole) {
  QString text;
  // Runs through the 64 letters from А to я: 156 full rounds make 9984 characters and 16 more
  // follow. With varied letters a lost or displaced piece changes the text.
  for (int i = 0; i < 10000; ++i) text += QChar(0x0410 + i % 64);
  amb::test::ScriptedPrompter prompter;
  // The first pass types and saves; the second reads the record anew into a new window, so the
  // text compared there has come from the table.
  for (const bool reopen : {false, true}) {
    TSMNuRec rec(Db->DatabaseName);
    ASSERT_TRUE(rec.ReadByKey(Variant(2)));
    std::unique_ptr<TFormNU> form(TChildFormAvto::CreateForRecord<TFormNU>(nullptr, actChange, &rec));
    form->show();
    form->Pages->setCurrentIndex(1);
    QApplication::processEvents();
    if (reopen) {
      // Compared inside EXPECT_TRUE, so a failure does not print both ten-thousand-letter texts.
      EXPECT_TRUE(form->Formula->eDescr->text() == text);
      form->close();
      break;
    }
    form->Formula->eDescr->setFocus();
    form->Formula->eDescr->setText(text);
    form->BtnOk->click();
    QApplication::processEvents();
    // length() counts characters, so Cyrillic letters count once each, however many bytes they
    // take.
    EXPECT_EQ(Scalar("SELECT length(Descr) FROM SmNU WHERE Code=2"), QStringLiteral("10000"));
    EXPECT_TRUE(Scalar("SELECT Descr FROM SmNU WHERE Code=2") == text);
  }
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('/')).toStdString();
}

}  // namespace

