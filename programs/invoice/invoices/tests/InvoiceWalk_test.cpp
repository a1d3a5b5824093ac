// invoice walked through its menus and windows on the demo rows, as a clerk would.
#include "AmbApplication.h"
#include "FormMain.h"
#include "FormNotice.h"
#include "AmbFldRefLookup.h"
#include "GridCorCard.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "GridBilBook.h"
#include "InvoiceArm.h"
#include "InvoiceProgram.h"
#include "MenuBuhBill.h"
#include "GuiTest.h"
#include "MenuWalk.h"
#include "BilCustomSection.h"
#include "ReferenceCaches.h"
#include "ScriptedPrompter.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtCore/QDate>
#include <gtest/gtest.h>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// The demo start has no workplaces of invoices and payments: the section's load says so and the
// program goes on; a new or copied invoice or payment then refuses for want of one.
const QString kNoPlaces = U("Не определено рабочее место по счетам.\r\nНе определено рабочее место по платежам.");

QList<amb::test::WalkMessage> Messages() {
  return {
      {QString(), kNoPlaces},
      {U("Счета → Добавить"), U("Не определено рабочее место")},
      {U("Счета → Копия"), U("Не определено рабочее место")},
      {U("Платежи → Добавить"), U("Не определено рабочее место")},
      {U("Платежи → Копия"), U("Не определено рабочее место")},
      // The demo start chooses no budget: a new balance needs one.
      {U("Конфигурация → Остатки клиентов по КБК → Добавить"), U("Не определен бюджет")},
  };
}

// The books ask their filter first: the clerk takes the demo's first quarter (the demo is dated
// in the year it is made) and applies it.
QList<amb::test::WalkAnswer> Answers() {
  const auto quarter = [](QWidget* Window) {
    TGridBilBook* book = nullptr;
    for (QObject* o = Window; o && !book; o = o->parent()) book = qobject_cast<TGridBilBook*>(o);
    if (!book) return;
    const int year = QDate::currentDate().year();
    book->FltBegPer->SetValue(TDateTime::EncodeDate(year, 1, 1).Value());
    book->FltEndPer->SetValue(TDateTime::EncodeDate(year, 3, 1).Value());
    for (QAbstractButton* b : Window->findChildren<QAbstractButton*>())
      if (b->isVisible() && b->text().remove(QLatin1Char('&')) == U("Применить")) {
        b->click();
        return;
      }
  };
  // The card names its correspondent: the demo firm, whichever window shows its filter.
  const auto correspondent = [](QWidget*) {
    for (QWidget* w : QApplication::allWidgets())
      if (auto* card = qobject_cast<TGridCorCard*>(w)) {
        card->FltCor->SetSprNum(1);
        card->FltCor->SetValue(Variant(11));
        card->FltCor->SetValueOn(1, true);
      }
  };
  // A copied notice takes its lines and entries once it names its kind: the demo guarding.
  const auto notice = [](QWidget* Window) {
    if (auto* f = qobject_cast<TFormNotice*>(Window)) f->ECodeType->SetKeyValue(Variant(381));
  };
  return {{U("Ведомости → Книга продаж по отгрузке"), quarter},
          {U("Ведомости → Книга продаж по реализации"), quarter},
          {U("Справки → Карточка корреспондента"), correspondent},
          {U("Извещения → Копия"), notice}};
}

QStringList EmptyLists() {
  return {
      // The viewer shows a saved report once one is chosen; a first start has none saved.
      U("Утилиты → Просмотр отчетов"),
  };
}

// Walked by the demo clerk buh1, a plain user of the suite holding the invoices' rights:
// whatever the windows allow him, the server lets him do.
TEST(InvoiceWalk, EveryMenuItemAndWindow) {
  amb::test::ResetReferenceCaches();
  amb::test::DemoWalk walk({}, QStringLiteral("buh1"));
  ASSERT_TRUE(walk.Ready());
  SetInvoiceOptions();
  InstallInvoiceProgram();
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  TFormMain main;
  // Without workplaces the workstation asks for its configuration; the clerk leaves it for now.
  QString configCaption;
  amb::test::onModal([&](QWidget* w) {
    configCaption = w->windowTitle();
    if (auto* exit = w->findChild<QAbstractButton*>(QStringLiteral("BtnCancel"))) exit->click();
  });
  walk.Start(&main);
  EXPECT_TRUE(configCaption.startsWith(U("Конфигурация  АРМа"))) << configCaption.toStdString();
  ASSERT_TRUE(main.Arm->Started) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(prompter.Texts(), QStringList{kNoPlaces});

  amb::test::WalkOptions options = walk.Options();
  // What the invoices with their blocks, lines, taxes, fees, payments, entries and corrections write.
  options.Tables = {QStringLiteral("bill"), QStringLiteral("listblc"), QStringLiteral("listnom"), QStringLiteral("listtax"), QStringLiteral("listfee"),
                    QStringLiteral("listpay"), QStringLiteral("pay"), QStringLiteral("BUHPROV"), QStringLiteral("AmbBillFix")};
  options.Messages << Messages();
  options.EmptyLists = EmptyLists();
  options.Answers = Answers();
  // The line templates open on a tax's head row, which takes only add, here and in the accounting menu.
  for (const char* list : {"Настройка шаблонов налогов по счетам", "Настройка шаблонов начислений по счетам"})
    for (const char* button : {"Копия", "Изменить", "Шаблон", "Удалить"})
      options.Silent.push_back({U("* → ") + U(list) + U(" → ") + U(button), U("a head row takes only add")});
  // A document's entries page opens on its head row, where change and view do nothing.
  for (const char* button : {"Изменить", "Просмотр"})
    options.Silent.push_back({U("* → Изменить → Проводки → ") + U(button), U("a piece row of the entries page takes no change or view")});
  // The purchase register prints the chosen invoices only; a balance of a client and КБК at a date is one.
  options.Messages << amb::test::WalkMessage{QString(), U("Печатать в реестр можно только выделенные")}
                   << amb::test::WalkMessage{QString(), U("Остаток для таких клиента и КБК и даты уже")};
  // The registers print a line's unit price as recorded, to four places: 600 hours at 33,3333
  // make the line's 20 000,00.
  for (const char* path : {"Счета → Печать → Реестр закупок без договора → *", "Счета → Печать → Реестр закупок с договором → *"})
    options.OwnFigures << amb::test::WalkMessage{U(path), QStringLiteral("33,3333")};
  // The payment's own allocation list, opened from the payment list, replaces the allocations'
  // entries by the rules at once: no document window is open around it to take them back.
  for (const char* path : {"Платежи → Разноска → Генер.проводок", "Платежи → Разноска"})
    options.Writes.push_back({U(path), U("generates the allocations' entries at once")});
  // A book's row leaves its working table only: the row goes from the list, the documents stay.
  for (const char* book : {"Книга продаж по отгрузке", "Книга продаж по реализации"})
    options.Silent.push_back({U("Ведомости → ") + U(book) + U(" → Удалить"), U("the row goes from the list")});
  // The copied notice's line window.
  options.Reach << amb::test::WalkMessage{U("Извещения → Копия → Добавить"), U("Номенклатура (Добавление)")};
  amb::test::ExpectWalkPasses(&main, options);

  // The accounting menu of invoice, with automatic postings on, so its rule items are enabled.
  if (TBilCustomSection* bil = BilSection()) bil->AutoProvBill = bil->AutoProvPay = true;
  {
    TmenuBuhBill menu;
    menu.show();
    amb::test::WalkOptions buh = options;
    buh.Reach.clear();
    // The common items are walked by the programs whose main menu this is.
    for (const char* common : {"Проводки → *", "Отчеты по пров. → *", "Справочники → *", "Мемориальные ордера → *", "NZhoper", "NGJO0511802Pril",
                               "NMB0511811", "NMB0511811ZhOp", "NGByCOSGU"})
      buh.Skips.push_back({U(common), U("common accounting menu")});
    buh.Skips.push_back({QStringLiteral("nExit"), U("closes the menu")});
    // The generation counts the rows as it goes, beeps at the end and reads the list again.
    for (const char* grid : {"Счета → Проводки по блокам счетов", "Оплата → Проводки по оплатам"})
      buh.Silent.push_back({U(grid) + U(" → Генерация"), U("the list shows the new entries")});
    amb::test::ExpectWalkPasses(&menu, menu.MainMenu, buh);
  }
  walk.Finish(&main);
  amb::test::ResetReferenceCaches();
}

}  // namespace
