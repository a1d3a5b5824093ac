// stor walked through its menus and windows on the demo rows, as a clerk would.
#include "AmbApplication.h"
#include "AmbFldRefLookup.h"
#include "BilSides.h"
#include "Budget.h"
#include "FormBill.h"
#include "FormBudSel.h"
#include "FormPay.h"
#include "FormStorDoc.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "GridStorCard.h"
#include "GuiTest.h"
#include "FormStorMain.h"
#include "MenuWalk.h"
#include "PgConnection.h"
#include "SmMenu.h"
#include "StorArm.h"
#include "RepKart0504041.h"
#include "StorPrintMenu.h"
#include "StorProgram.h"
#include "StorStatementMenus.h"

#include <QtCore/QPointer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <gtest/gtest.h>

namespace {

// Walked by the demo clerk buh1, a plain user of the suite, at the centre of the demo documents.
TEST(StorWalk, EveryMenuItemAndWindow) {
  amb::test::DemoWalk walk({}, QStringLiteral("buh1"));
  ASSERT_TRUE(walk.Ready());
  // He keeps the stock documents of his workplace: their add, copy and line windows are walked.
  amb::pg::PgConnection(walk.ConnInfo()).Exec(QStringLiteral("INSERT INTO UsrRights (usr, defcode, value) VALUES (3, 361, 'Изменение')"));
  SetStorOptions();
  InstallStorProgram();
  EXPECT_EQ(CurrentYearSection(), QStringLiteral("FormVelIni"));
  InstallStorPrintForms();
  InstallStorStatements();
  InstallEstimatesModule();
  RegisterStorStatementMenus();
  // The first start asks for the workplace: the demo warehouse.
  amb::test::onModal([](QWidget* Window) {
    auto* form = qobject_cast<TFormStorInit*>(Window);
    ASSERT_NE(form, nullptr) << Window->windowTitle().toStdString();
    form->EPlace->SetKeyValue(Variant(QStringLiteral("36")));
    form->BtnOk->click();
  });
  TFormMain main;
  walk.Start(&main);
  ASSERT_TRUE(main.Arm->Started);
  // A new clerk chooses the budget he works in first: new cards are made in it.
  amb::test::onModal([](QWidget* Window) {
    auto* form = qobject_cast<TFormBudSel*>(Window);
    ASSERT_NE(form, nullptr) << Window->windowTitle().toStdString();
    form->EBudCode->SetKeyValue(Variant(1));
    form->BtnOk->click();
  });
  main.nBudget->trigger();
  QApplication::processEvents();
  ASSERT_EQ(CurrentBudCode(), 1);

  // A card list stays beside the menu: once its filter is applied nothing modal is left, and it
  // closes without taking the program along.
  {
    ASSERT_NE(main.nCard, nullptr);
    QAction* first = main.nCard->menu() ? main.nCard->menu()->actions().value(0) : main.nCard;
    ASSERT_NE(first, nullptr);
    amb::test::onModal([](QWidget* Window) {
      for (QAbstractButton* b : Window->findChildren<QAbstractButton*>())
        if (b->text().remove(QLatin1Char('&')) == QStringLiteral("Применить")) {
          b->click();
          return;
        }
      ADD_FAILURE() << "no «Применить» in " << Window->windowTitle().toStdString();
    });
    first->trigger();
    QApplication::processEvents();
    QPointer<TGridStorCard> list = main.findChild<TGridStorCard*>();
    ASSERT_TRUE(list && list->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    list->BtnExit->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(!list || !list->isVisible());
  }

  amb::test::WalkOptions options = walk.Options();
  // What the stock documents with their lines, the cards with their values, the estimates and their
  // lines write.
  options.Tables = {QStringLiteral("stordoc"), QStringLiteral("storlst"), QStringLiteral("storlsn"), QStringLiteral("storlsf"),
                    QStringLiteral("StorLsnJoin"), QStringLiteral("storcard"), QStringLiteral("storcarddef"),
                    QStringLiteral("storapval"), QStringLiteral("storapdef"), QStringLiteral("stordefop"),
                    QStringLiteral("storplace"), QStringLiteral("TblToTbl"), QStringLiteral("BUHPROV"), QStringLiteral("SmHdr"),
                    QStringLiteral("SmLst"), QStringLiteral("SmLsn"), QStringLiteral("SmLsw"), QStringLiteral("SmCnt"),
                    QStringLiteral("SmIssues"), QStringLiteral("SmNU"), QStringLiteral("SmTeachList"), QStringLiteral("AgrDoc"),
                    QStringLiteral("BillRefs")};
  // The demo types have documents: changing a type warns of them.
  options.Messages << amb::test::WalkMessage{QStringLiteral("Конфигурация → Описание документов → Изменить"),
                                             QStringLiteral("Есть документы этого типа.")};
  // The demo has no take-over under way: finishing one says so.
  options.Messages << amb::test::WalkMessage{QStringLiteral("Конфигурация → Импорт → Завершение импорта (картотеки)"),
                                             QStringLiteral("В ЦОУ 20 нет карточек для добавления")};
  // Merging cards asks first; an estimate needs its contract's correspondent.
  for (const char* text : {"Объединить одинаковые карточки", "Заполните корреспондента"})
    options.Messages << amb::test::WalkMessage{QString(), QString::fromUtf8(text)};
  // The card file's empty cards go at once, without a question.
  options.Writes << amb::test::WalkSkip{QStringLiteral("* → Удаление пустых карточек"), QStringLiteral("deletes the empty cards at once")};
  // A card file's recount and its clearing of empty cards show their work in the reopened list.
  for (const char* item : {"Пересчет остатков по отмеченным", "Удаление пустых карточек"})
    options.Silent << amb::test::WalkSkip{QStringLiteral("* → Утилиты → ") + QString::fromUtf8(item), QStringLiteral("the list shows the balances")};
  // The kind switches "Н", "У" and "Пр" stand on the toolbar as buttons, reached by the walk
  // through their nameless actions; a click shows or hides that kind's codes.
  options.Silent << amb::test::WalkSkip{QStringLiteral("Сметы → Расчетные коды → "), QStringLiteral("the kind switches")};
  // A new payment's entries page opens on its head row, where change and view do nothing; the
  // copy's too.
  for (const char* window : {"Добавить", "Копия"})
    for (const char* button : {"Изменить", "Просмотр"})
      options.Silent << amb::test::WalkSkip{QStringLiteral("Пл.документы → Платежи → ") + QString::fromUtf8(window) + QStringLiteral(" → Проводки → ") +
                                                QString::fromUtf8(button),
                                            QStringLiteral("a piece row of the entries page takes no change or view")};
  // A new receipt prints once it is saved: its print says so.
  options.Messages << amb::test::WalkMessage{QStringLiteral("Документы → Приходная накладная → Добавить → Печать → *"),
                                             QStringLiteral("Печать возможна только после сохранения документа.")};
  // A new receipt and a new invoice take their lines once their heads name what they must: the
  // clerk names the demo store and account, and types the invoice's number and kind.
  options.Answers << amb::test::WalkAnswer{QStringLiteral("Документы → Приходная накладная → Добавить"), [](QWidget* Window) {
                       if (auto* f = qobject_cast<TFormStorDoc*>(Window)) {
                         f->ESklDst->SetKeyValue(Variant(61));
                         f->EAccDst->SetKeyValue(Variant(QStringLiteral("105.34")));
                       }
                     }};
  options.Answers << amb::test::WalkAnswer{QStringLiteral("Пл.документы → Счета-фактуры → Добавить"), [](QWidget* Window) {
                       if (auto* f = qobject_cast<TFormBill*>(Window)) {
                         f->ENumReg->setText(QStringLiteral("901"));
                         f->ECodeType->SetKeyValue(Variant(381));
                       }
                     }};
  // A new payment takes its entries once it names its kind, sum and source of finance: the clerk
  // pays by bank from the budget.
  options.Answers << amb::test::WalkAnswer{QStringLiteral("Пл.документы → Платежи → Добавить"), [](QWidget* Window) {
                       if (auto* f = qobject_cast<TFormPay*>(Window)) {
                         f->ECodeType->SetKeyValue(Variant(386));
                         f->ESumPrc->setText(QStringLiteral("1 020,00"));
                         f->ESrcFin->SelectChoice(1, QString());
                         f->ESrcFin->PostToField();
                       }
                     }};
  // The new payment's entry window.
  options.Reach << amb::test::WalkMessage{QStringLiteral("Пл.документы → Платежи → Добавить → Проводки → Добавить"), QStringLiteral("Проводка (Добавление)")};
  amb::test::ExpectWalkPasses(&main, options);
  walk.Finish(&main);
}

}  // namespace
