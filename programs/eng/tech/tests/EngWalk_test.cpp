// eng walked through its menus and windows on the demo rows, as a clerk would.
#include "AgrRights.h"
#include "AmbApplication.h"
#include "AmbFldRefLookup.h"
#include "DateEdit.h"
#include "EngExport.h"
#include "EngMainForm.h"
#include "EngProgram.h"
#include "EngRights.h"
#include "ExportSettings.h"
#include "Firm.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "GrdArm.h"
#include "GridEngIns.h"
#include "MenuWalk.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenuBar>
#include <gtest/gtest.h>

namespace {

// Walked by the demo clerk buh1, a plain user of the suite holding the technical part's rights:
// whatever the windows allow him, the server lets him do.
TEST(EngWalk, EveryMenuItemAndWindow) {
  amb::test::DemoWalk walk({}, QStringLiteral("buh1"));
  ASSERT_TRUE(walk.Ready());
  SetEngOptions();
  InstallEngProgram();
  InstallEngExport();
  TFormMain main;
  walk.Start(&main);
  ASSERT_TRUE(main.Arm->Started);

  // The export goes to a folder of the test's own; the demo database holds every district and
  // names its branch in the setting "Branch" of section "Invoice".
  QTemporaryDir exportDir;
  const QString office = exportDir.filePath(QStringLiteral("office"));
  QDir().mkpath(office);
  WriteExportSettings({exportDir.filePath(QStringLiteral("temp")), office, QString(), QString()});

  amb::test::WalkOptions options = walk.Options();
  // What the objects, their pages, the acts with their suggestions and the triggers write.
  options.Tables = {QStringLiteral("EngObj"),    QStringLiteral("EngObjClu"),   QStringLiteral("EngObjCluMns"), QStringLiteral("EngObjPnt"),
                    QStringLiteral("EngObjPrp"), QStringLiteral("EngObjPrs"),   QStringLiteral("EngObjSrv"),    QStringLiteral("EngObjZamer"),
                    QStringLiteral("EngObjHst"), QStringLiteral("EngObjApr"),   QStringLiteral("EngInspect"),   QStringLiteral("EngSug"),
                    QStringLiteral("EngSrb"),    QStringLiteral("EngSrbLst")};
  // The export asks before it collects anything; the walk agrees and follows it.
  options.Messages << amb::test::WalkMessage{QString(), QStringLiteral("Экспортируем данные?"), true};
  options.EmptyLists = {
      // The viewer shows a saved report once the clerk loads one; a first start has none saved.
      QStringLiteral("Утилиты → Просмотр отчетов"),
  };
  // A copy keeps its source's call sign and key: saving it unchanged is refused.
  options.Messages << amb::test::WalkMessage{QStringLiteral("Оборудование → Кроссировка → Копия"), QStringLiteral("Такой ключ есть!")};
  // A first start has no workbook templates: the report says so.
  for (const char* kind : {"Печать", "Просмотр"})
    options.Messages << amb::test::WalkMessage{QStringLiteral("Отчеты → Анализ причин сработок по периодам → ") + QString::fromUtf8(kind),
                                               QStringLiteral("Нет шаблона")};
  // Nothing on the demo rows to complete or to key yet; a contract's roll-back asks first.
  for (const char* text : {"Нет однозначных связей!", "Не определен объект", "Договор будет возвращен в предыдущее состояние"})
    options.Messages << amb::test::WalkMessage{QString(), QString::fromUtf8(text)};
  // The devices tree's groupings rebuild the tree in place.
  for (const char* button : {"По приборам", "По объектам"})
    options.Silent << amb::test::WalkSkip{QStringLiteral("* → Приборы → ") + QString::fromUtf8(button), QStringLiteral("regroups the devices tree in place")};
  // A contract's objects list shows or hides its guard-kind lines in place.
  for (const char* path : {"Обследование → Контроль → Договор → Объекты", "Обследование → Контроль → Договор → Ср-ва охр.",
                           "Обследование → Контроль → Договор → Раб.стол → Объекты", "Обследование → Контроль → Договор → Раб.стол → Ср-ва охр."})
    options.Silent << amb::test::WalkSkip{QString::fromUtf8(path), QStringLiteral("shows or hides the guard-kind lines under the objects")};
  // A new object takes its pages' rows once it is named: the clerk types its name.
  options.Answers << amb::test::WalkAnswer{QStringLiteral("Объекты → Список объектов → Добавить"), [](QWidget* Window) {
                       if (auto* e = Window->findChild<QLineEdit*>(QStringLiteral("EName")); e && e->isVisible() && e->text().isEmpty())
                         e->setText(QStringLiteral("Склад"));
                     }};
  // Faults the walk still finds, waiting for their mending: they are walked and reported, not failed.
  options.OpenFaults = {
  };
  amb::test::ExpectWalkPasses(&main, options);
  // The acts of one object as its window lists them, walked from a menu of their own so that
  // their add window and its suggestions page are reached: an object window's own lists lie
  // deeper than the walk goes.
  {
    QMainWindow acts;
    QAction* item = acts.menuBar()->addMenu(QStringLiteral("Обследование"))->addAction(QStringLiteral("Акты объекта"));
    QObject::connect(item, &QAction::triggered, &acts, [&acts] {
      TGridEngIns grid(&acts);
      grid.ObjKey = 5001;
      grid.SetSubType(QStringLiteral("eng"));
      grid.SetActions(EngRightsInstance()->InspectActions);
      grid.Execute();
    });
    acts.show();
    // The clerk fills the new act's head, so that its suggestions page takes a row.
    amb::test::WalkOptions act = options;
    act.Answers << amb::test::WalkAnswer{QStringLiteral("Обследование → Акты объекта → Добавить"), [](QWidget* W) {
                                           auto* f = qobject_cast<TformEngIns*>(W);
                                           if (!f || !f->GetRecord()) return;
                                           f->GetRecord()->FieldByName(QStringLiteral("DocNum"))->SetAsString(QStringLiteral("31"));
                                           f->GetRecord()->FieldByName(QStringLiteral("DocDate"))->SetAsDateTime(TDateTime::Today());
                                           f->GetRecord()->FieldByName(QStringLiteral("EmpCode"))->SetAsInteger(1003);
                                           f->EDocNum->ShowFieldValue();
                                           f->EDocDate->ShowFieldValue();
                                           f->EEmpCode->ShowFieldValue();
                                         }};
    amb::test::ExpectWalkPasses(&acts, act);
  }
  // The demo export made its package and delivered it.
  EXPECT_FALSE(QDir(office).entryList({QStringLiteral("*_CouToMain.Tco")}, QDir::Files).isEmpty());
  walk.Finish(&main);
  SetCurrentFirmCode(0);
  FreeAgrRights();
  FreeEngRights();
}

}  // namespace
