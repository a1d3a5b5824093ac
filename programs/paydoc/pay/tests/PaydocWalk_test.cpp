// paydoc walked through its menus and windows on the demo rows, as a clerk would.
#include "AmbApplication.h"
#include "AmbFldRefLookup.h"
#include "BankArm.h"
#include "Budget.h"
#include "DBFlt.h"
#include "FltForm.h"
#include "FltSelect.h"
#include "FldEdit.h"
#include "FormBankChek.h"
#include "FormIniBord.h"
#include "GuiTest.h"
#include "MainForm.h"
#include "MenuWalk.h"
#include "PaydocProgram.h"
#include "Uvedoml.h"

#include <gtest/gtest.h>
#include <utility>

namespace {

// The statement lists refuse their filter without an account: the clerk types the demo one.
void ChooseDemoAccount(QWidget* Window) {
  auto* form = Window->findChild<TFltForm*>();
  if (!form || !form->Filter()) return;
  if (auto* account = qobject_cast<TFltSelect*>(form->Filter()->FindFieldByName(QStringLiteral("FltAccount"), QStringLiteral("TFltSelect")))) {
    account->SetValueText(0, QStringLiteral("40204810800000000123"));
    account->SetIsOn(true);
  }
}

// Walked by the demo clerk buh1, a plain user of the suite, at the centre of the demo orders.
TEST(PaydocWalk, EveryMenuItemAndWindow) {
  amb::test::DemoWalk walk({}, QStringLiteral("buh1"));
  ASSERT_TRUE(walk.Ready());
  InstallPaydocProgram();
  // The first start asks for the settings of the bank section: the demo settlement account.
  amb::test::onModal([](QWidget* Window) {
    auto* form = qobject_cast<TFormIniBord*>(Window);
    ASSERT_NE(form, nullptr) << Window->windowTitle().toStdString();
    form->EAccount->SetKeyValue(Variant(1));
    form->BtnOk->click();
  });
  paydoc::TMainForm main;
  walk.Start(&main);
  ASSERT_TRUE(main.Arm->Started);
  // The clerk works in the demo orders' budget: a notice is added in a budget only.
  SetCurrentBudCode(1);

  amb::test::WalkOptions options = walk.Options();
  // What the payment orders with their grounds, the bank's days and orders, the checks, the notices, the
  // treasury's documents and the purchases with their lines and claims write.
  options.Tables = {QStringLiteral("plp"), QStringLiteral("PlpOsnovanie"), QStringLiteral("plt"), QStringLiteral("pay"),
                    QStringLiteral("BANKDORDER"), QStringLiteral("BANKHORDER"), QStringLiteral("BankChek"),
                    QStringLiteral("BankChekLst"), QStringLiteral("BankUvedoml"), QStringLiteral("BankUvedomlLst"),
                    QStringLiteral("BUHPROV"), QStringLiteral("AmbSedHdr"), QStringLiteral("AmbSedLst"),
                    QStringLiteral("ZakHdr"), QStringLiteral("ZakLst"), QStringLiteral("ZakClaim"),
                    QStringLiteral("ZakClaimLst"), QStringLiteral("ZakDopHdr"), QStringLiteral("ZakByCont"),
                    QStringLiteral("TblToTbl"), QStringLiteral("AmbContract"), QStringLiteral("AmbContractLst")};
  options.Answers = {
      {QStringLiteral("Выписки → Проводки → *"), ChooseDemoAccount},
      {QStringLiteral("Выписки → Проводки по расч.счету → *"), ChooseDemoAccount},
      // A new notice takes its decoding lines once it has its number, a new check its КБК lines
      // once it names its client: the clerk types the one and chooses the demo firm for the other.
      {QStringLiteral("Документы → Уведомления → Добавить"),
       [](QWidget* Window) {
         auto* f = qobject_cast<TFormUvedoml*>(Window);
         if (!f) return;
         if (f->ENumReg->text().isEmpty()) f->ENumReg->setText(QStringLiteral("901"));
         // the order chosen by the button beside "Пл.поруч.": the demo's first
         const auto choose = std::exchange(UvedomlHooks::ChooseOrder, [](int& Key) {
           Key = 1;
           return true;
         });
         f->EPlpCode->OnButtonClick(f->EPlpCode);
         UvedomlHooks::ChooseOrder = choose;
       }},
      {QStringLiteral("Документы → Чеки → *"),
       [](QWidget* Window) {
         if (auto* f = qobject_cast<TFormBankChek*>(Window)) f->ECodeCor->SetKeyValue(Variant(11));
       }},
  };
  // The viewer shows a saved report once the clerk loads one; a first start has none saved.
  options.EmptyLists = {QStringLiteral("Конфигурация → Просмотр отчетов")};
  // The list opens on an order sent to the treasury: its change turns into a view.
  options.Messages << amb::test::WalkMessage{QStringLiteral("Документы → Платежные поручения → Изменить"),
                                             QStringLiteral("Экспортированные записи изменять нельзя")};
  // Exports ask before they write a file, and the obligations before they are made; the order
  // sent to the treasury stays; no scanner here.
  for (const char* text : {"Создать файл выгрузки чека", "Создать БО для", "Экспортировать", "Экспортированные записи изменять нельзя",
                           "Драйвер Twain не инсталлирован"})
    options.Messages << amb::test::WalkMessage{QString(), QString::fromUtf8(text)};
  // The demo day's outgoing orders are linked to no payment order yet.
  options.Messages << amb::test::WalkMessage{
      QStringLiteral("Документы → Реестр принятых документов → Изменить → Исходящие документы → Утилиты → Убрать связь с ПП"),
      QStringLiteral("Нечего убирать")};
  // A new order's folder, and a copy's, holds no file: nothing to delete or to select.
  for (const char* window : {"Добавить", "Копия"})
    for (const char* button : {"Удалить", "Выделить все"})
      options.Silent << amb::test::WalkSkip{QStringLiteral("Документы → Платежные поручения → ") + QString::fromUtf8(window) +
                                                QStringLiteral(" → Документы → ") + QString::fromUtf8(button),
                                            QStringLiteral("the folder is empty")};
  // The demo day's account is not among the settlement accounts: the export stops without a word.
  options.Silent << amb::test::WalkSkip{QStringLiteral("Документы → Реестр принятых документов → Изменить → Исходящие документы → Выписки"),
                                        QStringLiteral("no settlement account of the day")};
  // A purpose names its sum as the bank reads it, with a point.
  options.OwnFigures << amb::test::WalkMessage{QStringLiteral("Документы → Платежные поручения → *"), QStringLiteral("152400.00")};
  // The line windows of a new and a copied notice and check.
  for (const char* window : {"Добавить", "Копия"}) {
    options.Reach << amb::test::WalkMessage{QStringLiteral("Документы → Уведомления → ") + QString::fromUtf8(window) + QStringLiteral(" → Добавить"),
                                            QStringLiteral("Расшифровка уведомления")}
                  << amb::test::WalkMessage{QStringLiteral("Документы → Чеки → ") + QString::fromUtf8(window) + QStringLiteral(" → КБК → Добавить"),
                                            QStringLiteral("КБК (Добавление)")};
  }
  amb::test::ExpectWalkPasses(&main, options);
  walk.Finish(&main);
  SetCurrentBudCode(0);
}

}  // namespace
