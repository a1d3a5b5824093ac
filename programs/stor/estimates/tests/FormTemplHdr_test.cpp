// The typical estimates' journal and window on the real test cluster: a new template needs its
// code before its contents, a copy takes the source's contents, the window's contents page.
#include "FormIssHdr.h"
#include "FormSoder.h"
#include "FormTemplHdr.h"
#include "GridSmLsw.h"
#include "SmFixture.h"
#include "SmRec.h"

#include "AmbPageControl.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "GuiTest.h"
#include "ScriptedPrompter.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

namespace {

// Header 60 is a template with one section and one line; header 61 is an ordinary estimate, there
// to be left out of the templates' journal.
class FormTemplHdrTest : public SmFixture {
protected:
  void SetUp() override {
    SmFixture::SetUp();
    RaiseRecordErrors = false;
    StartArm();
    // The tests press the journal's add and copy buttons, so the rights are set before a journal
    // is opened.
    EstimateSection()->TmplRights = MakeActionSet({actAdd, actChange, actDelete, actView, actCopy, actPrint});
    Admin->Exec(QStringLiteral(
        "INSERT INTO SmHdr (HdrKey, DocKind, HdrCode, MktCode, RegNum, ObjName, AllSum) VALUES (60, 3, 0, -1, 'ТС-1', 'Кровля', 10),"
        " (61, 1, 0, 0, '5', 'Смета', 0);"
        "INSERT INTO SmIssues (HdrCode, IssNum, Name) VALUES (60, 1, 'Кровля');"
        "INSERT INTO SmLsn (HdrCode, IssNum, NomCode, Cnt, Cost, AllSum) VALUES (60, 1, 7, 2, 5, 10);"));
  }
};

TEST_F(FormTemplHdrTest, JournalAddAndCopy) {
  TGridTemplHdr list;
  list.AskFilter = false;
  list.NonModal = true;
  list.Execute();
  QApplication::processEvents();
  // Of the two headers only 60, with DocKind 3, is listed.
  EXPECT_EQ(list.GetRecordCount(), 1) << "templates only";

  // A new template's contents wait for its code.
  amb::test::ScriptedPrompter prompter;
  // A single answer: just the first click on the contents tab, made with no code entered, may
  // bring up a message.
  prompter.Answer(IDOK);
  QString after;
  amb::test::onModal([&](QWidget* W) {
    auto* form = qobject_cast<TFormTemplHdr*>(W);
    ASSERT_NE(form, nullptr);
    QTabBar* tabs = form->Pages->tabBar();
    // A real click on the tab, as the clerk would make it, and not a call that sets the page.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QApplication::processEvents();
    // The page index after each click is added to one string: 0 for the refused move, 1 for the
    // one made once the code is filled in, then the text of the contents' root. Together they read
    // "01Шаблон".
    after = QString::number(form->Pages->currentIndex());
    form->TmplRegNum->setText(QStringLiteral("ТС-2"));
    form->TmplRegNum->PostToField();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QApplication::processEvents();
    after += QString::number(form->Pages->currentIndex());
    if (TFormSoder* c = form->Contents()) after += c->ListIss->topLevelItem(0)->text(0);
    form->BtnOk->click();
  });
  // Returns when the template's window is closed, so the handler above has run by then.
  list.BtnAdd->trigger();
  QApplication::processEvents();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Заполните обязательные поля")});
  EXPECT_EQ(after, QStringLiteral("01Шаблон"));
  // The new header gets the same DocKind, MktCode and HdrCode as the template inserted in SetUp.
  EXPECT_EQ(Scalar("SELECT DocKind || '/' || MktCode || '/' || HdrCode FROM SmHdr WHERE RegNum='ТС-2'"), "3/-1/0");

  // A copy takes the source's sections and lines; cancel takes them away again.
  for (const bool ok : {false, true}) {
    TDataSet* ds = list.GetDataSet();
    // The journal now holds ТС-2 as well, so the source is looked up by its key on each pass and
    // not taken from where the cursor stands.
    for (ds->First(); !ds->Eof() && ds->FieldByName(QStringLiteral("HdrKey"))->AsInteger() != 60;) ds->Next();
    CopyHeader(list.BtnCopy, &TFormTemplHdr::TmplRegNum, QStringLiteral("ТС-3"), ok);
    // The join multiplies lines by sections: one of each gives 1, and a copy lacking either gives
    // 0.
    EXPECT_EQ(Scalar("SELECT count(*) FROM SmHdr h JOIN SmLsn l ON l.HdrCode=h.HdrKey JOIN SmIssues i ON i.HdrCode=h.HdrKey WHERE h.RegNum='ТС-3'"),
              ok ? "1" : "0")
        << ok;
  }
  EXPECT_EQ(Scalar("SELECT count(*) FROM SmIssues WHERE HdrCode NOT IN (SELECT HdrKey FROM SmHdr)"), "0") << "no section without its header";
  list.close();
}

// A new template whose store was refused when its contents opened is stored before a section
// is added to it: the section never goes without its header.
TEST_F(FormTemplHdrTest, SectionOfANewTemplateWaitsForItsKey) {
  // The trigger makes the database refuse each new header, whatever the window does, until it is
  // dropped further down.
  Admin->Exec(QStringLiteral(
      "CREATE FUNCTION f_refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'отказано'; END $$;"
      "CREATE TRIGGER f_refuse BEFORE INSERT ON SmHdr FOR EACH ROW EXECUTE FUNCTION f_refuse();"));
  TGridTemplHdr list;
  list.AskFilter = false;
  list.NonModal = true;
  list.Execute();
  QApplication::processEvents();
  amb::test::ScriptedPrompter prompter;
  // Three answers for three refused stores: on opening the contents, on adding a section and on
  // adding a work line.
  prompter.Answer(IDOK).Answer(IDOK).Answer(IDOK);
  QStringList opened;
  amb::test::onModal([&](QWidget* W) {
    auto* form = qobject_cast<TFormTemplHdr*>(W);
    ASSERT_NE(form, nullptr);
    form->TmplRegNum->setText(QStringLiteral("ТС-5"));
    form->TmplRegNum->PostToField();
    QTabBar* tabs = form->Pages->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QApplication::processEvents();
    TFormSoder* c = form->Contents();
    // The contents page is there although the header was not stored; what follows is about adding
    // to it in that state.
    ASSERT_NE(c, nullptr);
    // Held in a named std::function so that it can set itself again from inside its own body.
    std::function<void(QWidget*)> section = [&](QWidget* S) {
      // The template window itself is modal too: wait on for one above it.
      if (S == form) {
        amb::test::onModal(section);
        return;
      }
      // Each window that does come up is noted by its class, so a work line window would show in
      // the list as well as a section's.
      opened << QString::fromLatin1(S->metaObject()->className());
      if (auto* f = qobject_cast<TFormIssHdr*>(S)) {
        f->eName->setEditText(QStringLiteral("Кровля"));
        f->BtnOk->click();
      } else {
        S->close();
      }
    };
    // Still refused: neither a section window nor a work line window.
    amb::test::onModal(section);
    // The store is tried again and refused, so the handler keeps waiting with no window to answer.
    c->BtnAdd->click();
    QApplication::processEvents();
    auto* works = qobject_cast<TGridSmLsw*>(c->GetPageForm(0));
    ASSERT_NE(works, nullptr);
    works->BtnAdd->trigger();
    QApplication::processEvents();
    // Takes away the handler still waiting from the two refused attempts, before it is set afresh
    // for the one meant to succeed.
    amb::test::cancelModalAnswers();
    Admin->Exec(QStringLiteral("DROP TRIGGER f_refuse ON SmHdr;"));
    amb::test::onModal(section);
    // With the trigger gone the header is stored first, gets its key, and the section window
    // opens.
    c->BtnAdd->click();
    QApplication::processEvents();
    form->BtnOk->click();
  });
  list.BtnAdd->trigger();
  QApplication::processEvents();
  // One window in all: the two attempts made under the trigger opened none.
  EXPECT_EQ(opened, QStringList{QStringLiteral("TFormIssHdr")});
  EXPECT_EQ(prompter.Texts().size(), 3) << prompter.Texts().join(QLatin1Char('/')).toStdString();
  // The join reaches the section through its header's key, so it gives a row only if both were
  // stored and belong together.
  EXPECT_EQ(Scalar("SELECT i.IssNum || '/' || i.Name FROM SmIssues i JOIN SmHdr h ON h.HdrKey=i.HdrCode WHERE h.RegNum='ТС-5'"), "1/Кровля");
  EXPECT_EQ(Scalar("SELECT count(*) FROM SmIssues WHERE HdrCode NOT IN (SELECT HdrKey FROM SmHdr)"), "0");
  list.close();
}

}  // namespace
