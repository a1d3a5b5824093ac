// chiefacc walked through its menus and windows on the demo rows, as a clerk would.
#include "AmbApplication.h"
#include "ChiefaccArm.h"
#include "ChiefaccProgram.h"
#include "AmbFldRefLookup.h"
#include "Firm.h"
#include "FormFltBase.h"
#include "FormFltOrv.h"
#include "FormIniBuh.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FormDate.h"
#include "FormDbo.h"
#include "FormHbo.h"
#include "GridDbo_.h"
#include "AmbPageControl.h"
#include "BuhRefs.h"
#include "PgConnection.h"
#include "WindowActions.h"
#include "FormUD.h"
#include "FormRef.h"
#include "GridSpr.h"
#include "GuiTest.h"
#include "MenuMainBuh.h"
#include "Budget.h"
#include "MenuWalk.h"
#include "FormMessageList.h"
#include "Messaging.h"
#include "ScriptedPrompter.h"
#include "SessionSettings.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>
#include <memory>
#include <gtest/gtest.h>

namespace {

// The mailbox lives until the program ends: one left by an earlier case reads a database that is gone.
void ForgetMailbox() {
  delete TFormMessageList::Instance(false);
  QApplication::processEvents();
}

// chiefacc started on the demo rows by the demo clerk buh1, a plain user of the suite, at the
// centre of the demo documents.
class ChiefaccWalk : public ::testing::Test {
protected:
  void SetUp() override {
    ForgetMailbox();
    Walk = std::make_unique<amb::test::DemoWalk>(QByteArray(), QStringLiteral("buh1"));
    ASSERT_TRUE(Walk->Ready());
    SetChiefaccOptions();
    ChiefaccMesOptions().NewFirst = false;
    InstallChiefaccProgram();
    InstallMessaging();
    Main = std::make_unique<TmenuMainBuh>();
    Walk->Start(Main.get());
    ASSERT_TRUE(Main->Arm->Started);
  }
  // The walk's end, and the mailbox and program left as no other case expects them.
  void Finish() {
    Walk->Finish(Main.get());
    ForgetMailbox();
    ProgramId.clear();
    SetCurrentFirmCode(0);
    SetCurrentBudCode(0);
  }
  std::unique_ptr<amb::test::DemoWalk> Walk;
  std::unique_ptr<TmenuMainBuh> Main;
};

TEST_F(ChiefaccWalk, EveryMenuItemAndWindow) {
  TmenuMainBuh& main = *Main;
  // No mail waits for the clerk: the start opens no mailbox; "Сообщения" shows it, and the same
  // window again after closing.
  TFormMessageList* mailbox = TFormMessageList::Instance(false);
  EXPECT_TRUE(!mailbox || !mailbox->isVisible());
  ASSERT_NE(main.nMessages, nullptr);
  main.nMessages->trigger();
  QApplication::processEvents();
  mailbox = TFormMessageList::Instance(false);
  ASSERT_NE(mailbox, nullptr);
  EXPECT_TRUE(mailbox->isVisible());
  mailbox->close();
  QApplication::processEvents();
  EXPECT_FALSE(mailbox->isVisible());
  main.nMessages->trigger();
  QApplication::processEvents();
  EXPECT_EQ(TFormMessageList::Instance(false), mailbox);
  EXPECT_TRUE(mailbox->isVisible());
  mailbox->close();
  QApplication::processEvents();
  // System messages are the administrator's: the clerk's menu has no item for them.
  ASSERT_NE(main.nSysMessages, nullptr);
  EXPECT_FALSE(main.nSysMessages->isVisible());
  // A first start knows no workplace: the clerk sets up the own one before the work.
  amb::test::onModal([](QWidget* Window) {
    auto* form = qobject_cast<TFormIniBuh*>(Window);
    ASSERT_NE(form, nullptr) << Window->windowTitle().toStdString();
    form->EPlace->SetKeyValue(Variant(QStringLiteral("13")));
    form->BtnOk->click();
  });
  main.nIniBuh->trigger();
  QApplication::processEvents();
  ASSERT_EQ(CurrentPlace(), QStringLiteral("13"));
  // He works in the demo documents' budget: a document is added in a budget only.
  SetCurrentBudCode(1);

  amb::test::WalkOptions options = Walk->Options();
  // What the universal documents with their entries, the operations with their lines, the plan and its
  // settings write.
  options.Tables = {QStringLiteral("BUHUNIDOC"), QStringLiteral("BUHPROV"), QStringLiteral("buhhoper"),
                    QStringLiteral("buhdoper"), QStringLiteral("buhoperref"), QStringLiteral("BuhOperDoc"),
                    QStringLiteral("BuhAccChg"), QStringLiteral("BuhAccGrp"), QStringLiteral("BuhSetCbcAcc"),
                    QStringLiteral("BuhRbsHdr"), QStringLiteral("BuhRbsLst"), QStringLiteral("BuhPlanCfg"),
                    QStringLiteral("BuhPlanHst"), QStringLiteral("BuhZabal"), QStringLiteral("buhplan")};
  options.Skips << amb::test::WalkSkip{QStringLiteral("nExit"), QStringLiteral("ends the program")};
  // An entry made by a document is changed and deleted in its document: the journals refuse it so.
  for (const char* path : {"Проводки → Журнал проводок → Изменить", "Проводки → Журнал операций → Изменить",
                           "Проводки → Журнал проводок → Удалить", "Проводки → Журнал операций → Удалить"})
    options.Messages << amb::test::WalkMessage{QString::fromUtf8(path), QStringLiteral("Проводка добавлена из документа")};
  // The viewer shows a saved report the clerk opens in it; the walk cancels the opening.
  options.EmptyLists << QStringLiteral("Отчеты по пров. → Просмотр отчетов");
  // Empty until the filter names a year and period.
  options.EmptyLists << QStringLiteral("Отчеты по пров. → Сводный анализ использования бюджета");
  // The summary's filter checks the shared report period, the current month: which rule it
  // breaks depends on the month (January's ends before the quarter does).
  for (const char* text : {"Дата начала", "Дата окончания"})
    options.Messages << amb::test::WalkMessage{QStringLiteral("Отчеты по пров. → Сводный анализ использования бюджета → *"), QString::fromUtf8(text)};
  options.Messages << amb::test::WalkMessage{QString(), QStringLiteral("Проверить новые КБК ?")};
  // The account reports ask for an account: the clerk names one with entries of the month.
  for (const char* item : {"Ведомость операций по счету", "Оборотная ведомость по счету", "Оборотная ведомость по счету с аналитикой",
                           "Сальдо-оборотная ведомость"})
    options.Answers << amb::test::WalkAnswer{QStringLiteral("Отчеты по пров. → ") + QString::fromUtf8(item), [](QWidget* Window) {
                         if (auto* f = qobject_cast<TFormFltAccCustom*>(Window)) f->EAcc->SetKeyValue(Variant(QStringLiteral("302.21")));
                       }};
  // A journal-order and a statement are chosen once, for an account with entries; the report
  // is walked, and the choice asked again after it is cancelled.
  for (const char* item : {"Журнал-ордер", "Ведомость"}) {
    auto chosen = std::make_shared<bool>(false);
    options.Answers << amb::test::WalkAnswer{QStringLiteral("Отчеты по пров. → ") + QString::fromUtf8(item), [chosen](QWidget* Window) {
                         auto* f = qobject_cast<TFormFltOrv*>(Window);
                         if (!f || *chosen) return;
                         *chosen = true;
                         f->EAcc->setText(QStringLiteral("302"));
                         QTest::mouseClick(f->BtnOk, Qt::LeftButton);
                       }};
  }
  // An entry typed by hand has no document to open.
  options.Messages << amb::test::WalkMessage{QStringLiteral("Проводки → Журнал проводок → Документ"), QStringLiteral("Без документа")};
  options.Silent << amb::test::WalkSkip{QStringLiteral("Конфигурация → Системные сообщения → Почистить"), QStringLiteral("clears the text being written")};
  // A lost balance is deleted at once, without an edit window.
  options.Writes << amb::test::WalkSkip{QStringLiteral("Сервис → Потерянные остатки → Удалить"), QStringLiteral("deletes the balance at once")};
  options.Silent << amb::test::WalkSkip{QStringLiteral("Сервис → Потерянные остатки → Удалить"),
                                        QStringLiteral("the deleted balance leaves the list; no window belongs to it")};
  // A new document and a new operation template take their lines once their heads name what
  // they must: the clerk types the document's number and the template's code.
  options.Answers << amb::test::WalkAnswer{QStringLiteral("Документы → Документы → Добавить"), [](QWidget* Window) {
                       if (auto* f = qobject_cast<TFormUD*>(Window)) f->ENumDoc->setText(QStringLiteral("901"));
                     }};
  options.Answers << amb::test::WalkAnswer{QStringLiteral("Справочники → Шаблоны операций → Добавить"), [](QWidget* Window) {
                       if (auto* f = qobject_cast<TFormHbo*>(Window)) f->EShifr1->setEditText(QStringLiteral("ОБХ"));
                     }};
  // "Удаление пустых" takes only the marked empty entries: a new document has none to mark.
  options.Silent << amb::test::WalkSkip{QStringLiteral("Документы → Документы → Добавить → Утилиты → Удаление пустых"),
                                        QStringLiteral("no entry of the new document is marked")};
  // A copy is dated as its original: the clerk takes the date it proposes.
  options.Answers << amb::test::WalkAnswer{QStringLiteral("* → Копия"), [](QWidget* Window) {
                       if (auto* f = qobject_cast<TFormDate*>(Window); f && f->windowTitle() == QStringLiteral("Дата документа"))
                         QTest::mouseClick(f->BtnOk, Qt::LeftButton);
                     }};
  // A new template's line window, which the clerk's right on the templates opens.
  options.Reach << amb::test::WalkMessage{QStringLiteral("Справочники → Шаблоны операций → Добавить → Шаблоны проводок → Добавить"),
                                          QStringLiteral("Шаблон проводки")};
  // Faults the walk still finds, waiting for their mending: they are walked and reported, not failed.
  options.OpenFaults = {
  };
  amb::test::ExpectWalkPasses(&main, main.MainMenu, options);
  Finish();
}


// The clerk adds a line to a new operation template as his right on the templates allows: the
// line window opens without a word of the server, and leaving the template unsaved leaves the
// templates as they were.
TEST_F(ChiefaccWalk, ClerkAddsATemplateLineAndLeavesItUnsaved) {
  if (TFormMessageList* mailbox = TFormMessageList::Instance(false)) mailbox->close();
  amb::pg::PgConnection db(Walk->ConnInfo());
  const auto tables = [&] {
    return db.Scalar(QStringLiteral("SELECT (SELECT count(*) FROM buhhoper)||'/'||(SELECT count(*) FROM buhdoper)"));
  };
  const QString before = tables();
  THboRefClass* ref = BuhHboRef();
  ASSERT_NE(ref, nullptr);
  ref->Record()->ClearValues();
  auto form = std::make_unique<TFormHbo>();
  form->SetRef(ref);
  form->SetModeAndRecord(actAdd, ref->Record());
  form->show();
  QApplication::processEvents();
  form->EShifr1->setEditText(QStringLiteral("ОБХ"));
  QTest::mouseClick(form->Pages->tabBar(), Qt::LeftButton, Qt::NoModifier, form->Pages->tabBar()->tabRect(1).center());
  QApplication::processEvents();
  TGridDbo_* lines = form->LinesPage();
  ASSERT_NE(lines, nullptr);
  ASSERT_TRUE(lines->BtnAdd->isVisible() && lines->BtnAdd->isEnabled());
  amb::test::ScriptedPrompter prompter;
  QString opened;
  amb::test::onModal([&](QWidget* W) {
    opened = QString::fromLatin1(W->metaObject()->className());
    if (auto* line = qobject_cast<TFormDbo*>(W)) QTest::mouseClick(line->BtnCancel, Qt::LeftButton);
    else W->close();
  });
  lines->BtnAdd->trigger();
  QApplication::processEvents();
  EXPECT_EQ(opened.toStdString(), "TFormDbo");
  EXPECT_EQ(prompter.Texts(), QStringList());
  amb::test::leaveWithoutSaving([&] { QTest::mouseClick(form->BtnCancel, Qt::LeftButton); });
  QApplication::processEvents();
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(tables(), before);
  form.reset();
  Finish();
}

// "Справочники → Типы документов" refuses a second "ПП", typed in any case, and keeps its
// window open.
TEST_F(ChiefaccWalk, DocumentTypesRefuseASecondCode) {
  TmenuMainBuh& main = *Main;
  if (TFormMessageList* mailbox = TFormMessageList::Instance(false)) mailbox->close();
  QApplication::processEvents();
  main.nDocTypes->trigger();
  QApplication::processEvents();
  TGridSpr* list = nullptr;
  for (QWidget* w : QApplication::allWidgets())
    if (auto* g = qobject_cast<TGridSpr*>(w); g && g->isVisible()) list = g;
  ASSERT_NE(list, nullptr);
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  bool stayed = false;
  amb::test::onModal([&](QWidget* w) {
    auto* edit = qobject_cast<TFormRef*>(w);
    ASSERT_NE(edit, nullptr) << w->metaObject()->className();
    edit->eShifr->setText(QStringLiteral("пп"));
    edit->eName->setText(QStringLiteral("Ещё одно поручение"));
    QTest::mouseClick(edit->BtnOk, Qt::LeftButton);
    stayed = edit->isVisible();
    amb::test::leaveWithoutSaving([&] { QTest::mouseClick(edit->BtnCancel, Qt::LeftButton); });
  });
  list->BtnAdd->trigger();
  EXPECT_TRUE(stayed);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Дублирование поля \"Шифр\"!")});
  list->close();
  Finish();
}

}  // namespace
