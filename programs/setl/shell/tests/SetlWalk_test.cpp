// setl walked through its menus and windows on the demo rows, as a clerk would.
#include "AgrRights.h"
#include "AmbApplication.h"
#include "AmbFldRefLookup.h"
#include "BilCustomSection.h"
#include "Firm.h"
#include "DBFlt.h"
#include "FldRec.h"
#include "FltForm.h"
#include "FltSelect.h"
#include "FormDogFlt.h"
#include "FormAmbStyle.h"
#include "FormMain.h"
#include "GridCorCard.h"
#include "MenuWalk.h"
#include "PgConnection.h"
#include "SetlArm.h"
#include "SetlProgram.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

namespace {

// The clerk names the demo firm in the correspondent card's filter, whichever window shows it.
void NameCardCorrespondent(QWidget* Window) {
  for (QWidget* w : QApplication::allWidgets())
    if (auto* card = qobject_cast<TGridCorCard*>(w)) {
      card->FltCor->SetSprNum(1);
      card->FltCor->SetValue(Variant(11));
      card->FltCor->SetValueOn(1, true);
      // The settings window's filter page shows the filter anew.
      if (auto* style = qobject_cast<TFormAmbStyle*>(Window)) style->SetFilter(card->GetFilter());
    }
}

// Walked by the demo clerk buh1, a plain user of the suite, at the centre of the demo contracts.
TEST(SetlWalk, EveryMenuItemAndWindow) {
  amb::test::DemoWalk walk({}, QStringLiteral("buh1"));
  ASSERT_TRUE(walk.Ready());
  // He keeps the city's rows and the settlement centre's lines of the district the demo
  // workstation serves (1).
  amb::pg::PgConnection(walk.ConnInfo())
      .Exec(QStringLiteral("WITH h AS (INSERT INTO CouHdrRights (UsrCode, Kind) VALUES (3, 1) RETURNING Id)"
                           " INSERT INTO CouLstRights (HdrCode, CouCode) SELECT h.Id, c FROM h, (VALUES (1), (20)) v(c)"));
  // A start on a database without budgets switches them off for the process and the next start
  // does not switch them on: the walk starts as a fresh process does.
  BilBudgetsInUse = [] { return true; };
  SetSetlOptions();
  InstallSetlProgram();
  TFormMain main;
  walk.Start(&main);
  ASSERT_TRUE(main.Arm->Started);

  amb::test::WalkOptions options = walk.Options();
  // What the contracts with their objects, terms, lines and pages, and the bills with their blocks,
  // lines, taxes, fees and payments write.
  options.Tables = {QStringLiteral("AgrHdr"),   QStringLiteral("AgrObj"),      QStringLiteral("AgrObjSch"),  QStringLiteral("AgrObjLst"),
                    QStringLiteral("AgrObjPrp"), QStringLiteral("AgrTrust"),   QStringLiteral("AgrPrvlg"),   QStringLiteral("AgrParValue"),
                    QStringLiteral("AgrDoc"),   QStringLiteral("AgrHst"),      QStringLiteral("AgrClaim"),   QStringLiteral("AgrSuit"),
                    QStringLiteral("EngObjCluMns"), QStringLiteral("bill"),    QStringLiteral("listblc"),    QStringLiteral("listnom"),
                    QStringLiteral("listtax"),  QStringLiteral("listfee"),     QStringLiteral("listpay"),    QStringLiteral("pay"),
                    QStringLiteral("BUHPROV")};
  options.EmptyLists = {
      // The viewer shows a saved report once the clerk loads one; a first start has none saved.
      QStringLiteral("Конфигурация → Просмотр отчетов"),
  };
  // A signed object (the lists' first rows) is only viewed: its change is refused with a word.
  for (const char* list : {"Объекты → Список объектов", "Квартиры → Список квартир"})
    options.Messages << amb::test::WalkMessage{QString::fromUtf8(list) + QStringLiteral(" → Изменить"),
                                               QStringLiteral("Изменить объект можно только до подписания.")};
  // The clerk names the payer before asking for a contract's texts.
  options.Answers << amb::test::WalkAnswer{QStringLiteral("Справки → Анализ требований по договорам"), [](QWidget* W) {
                                             if (auto* f = qobject_cast<TFormDogFlt*>(W)) {
                                               f->Values().FieldByName(QStringLiteral("Payer"))->SetAsInteger(11);
                                               f->EPayer->ShowFieldValue();
                                             }
                                           }};
  // The reconciliation needs a payer: the clerk names the demo firm.
  options.Answers << amb::test::WalkAnswer{QStringLiteral("Справки → Сверка"), [](QWidget* W) {
                                             if (auto* f = qobject_cast<TFltForm*>(W))
                                               if (auto* payer = f->Filter()->findChild<TFltSelect*>(QStringLiteral("FltCodePay")))
                                                 payer->SetValue(Variant(11));
                                           }};
  // The card names its correspondent: the demo firm.
  options.Answers << amb::test::WalkAnswer{QStringLiteral("Справки → Карточка корреспондента"), NameCardCorrespondent};
  // A document's entries page opens on its head row, where change and view do nothing.
  for (const char* button : {"Изменить", "Просмотр"})
    options.Silent << amb::test::WalkSkip{QStringLiteral("* → Изменить → Проводки → ") + QString::fromUtf8(button),
                                          QStringLiteral("a piece row of the entries page takes no change or view")};
  // The bill lists renumber only when more than one bill is marked.
  options.Silent << amb::test::WalkSkip{QStringLiteral("* → Утилиты → Нумерация ..."), QStringLiteral("renumbers the marked bills only")};
  // Rolling back and exporting contracts ask first; the demo clients have not agreed to e-mail.
  for (const char* text : {"Вы хотите откатить последнее", "Экспортировать", "У клиента"})
    options.Messages << amb::test::WalkMessage{QString(), QString::fromUtf8(text)};
  // A contract's objects list shows or hides its guard-kind lines in place.
  for (const char* window : {"Копия", "Изменить", "Изменить → Раб.стол"})
    for (const char* button : {"Объекты", "Ср-ва охр."})
      options.Silent << amb::test::WalkSkip{QStringLiteral("Объекты → Договоры → ") + QString::fromUtf8(window) + QStringLiteral(" → ") +
                                                QString::fromUtf8(button),
                                            QStringLiteral("shows or hides the guard-kind lines under the objects")};
  // A demo object with a history keeps it; rolling a contract back asks first.
  options.Messages << amb::test::WalkMessage{QStringLiteral("Объекты → Договоры → Изменить → Раб.стол → Удалить"),
                                             QStringLiteral("По объекту существует история. Удаление запрещено.")}
                   << amb::test::WalkMessage{QStringLiteral("Объекты → Договоры → Изменить → История → Откат"),
                                             QStringLiteral("Договор будет возвращен в предыдущее состояние.")};
  // A new contract or claim type takes its pages' rows once it is named: the clerk types its name.
  for (const char* item : {"Справочники → Типы договоров → Добавить", "Справочники → Типы претензий → Добавить"})
    options.Answers << amb::test::WalkAnswer{QString::fromUtf8(item), [](QWidget* Window) {
                         if (auto* e = Window->findChild<QLineEdit*>(QStringLiteral("eName")); e && e->isVisible() && e->text().isEmpty())
                           e->setText(QStringLiteral("Охрана склада"));
                       }};
  // The demo contract's first object is on guard already: taking it under guard says so.
  options.Messages << amb::test::WalkMessage{QStringLiteral("Объекты → Договоры → Изменить → Раб.стол → Под охрану"),
                                             QStringLiteral("Объект уже под охраной.")};
  // Faults the walk still finds, waiting for their mending: they are walked and reported, not failed.
  options.OpenFaults = {
  };
  amb::test::ExpectWalkPasses(&main, options);
  walk.Finish(&main);
  SetCurrentFirmCode(0);
  FreeAgrRights();
}

}  // namespace
