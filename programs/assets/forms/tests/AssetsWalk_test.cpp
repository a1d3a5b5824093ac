// assets walked through its menus and windows on the demo rows, as a clerk would.
#include "AssetsArm.h"
#include "AssetsDemoStart.h"
#include "AssetsForms.h"
#include "AssetsProgram.h"
#include "AssetsSettings.h"
#include "AssetsStatements.h"
#include "AmbFldRefLookup.h"
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "GridMove.h"
#include "GridMoveDoc.h"
#include "MonthYearEdit.h"
#include "Budget.h"
#include "FormBudSel.h"
#include "FormMain.h"
#include "GridHboShpz.h"
#include "GuiTest.h"
#include "MenuWalk.h"

#include <QtWidgets/QApplication>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <memory>
#include <gtest/gtest.h>

namespace {

// The program's label, as the executable "assets" has it: its report definitions are found by it.
const char* const kIni = "\n[boot]\nCurArmLabel=assets\n";

// The program started by the walk's clerk; the first start asks for the workplace, the demo one
// of the asset register. Null when the walk is not ready or the program did not start.
std::unique_ptr<TFormMain> StartDemo(amb::test::DemoWalk& Walk) {
  if (!Walk.Ready()) return nullptr;
  assetstest::InstallDemoAssets();
  auto main = std::make_unique<TFormMain>();
  Walk.Start(main.get());
  if (!main->Arm->Started) return nullptr;
  return main;
}

// Walked by the demo clerk buh1, a plain user of the suite holding the asset register's rights:
// whatever the windows allow him, the server lets him do.
TEST(AssetsWalk, EveryMenuItemAndWindow) {
  amb::test::DemoWalk walk(kIni, QStringLiteral("buh1"));
  const std::unique_ptr<TFormMain> started = StartDemo(walk);
  ASSERT_NE(started, nullptr);
  TFormMain& main = *started;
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

  amb::test::WalkOptions options = walk.Options();
  // What the cards with their lines and precious metals, the movement documents with their lines
  // and entries, the losses, the cost-code documents, the transport and the invoices write.
  options.Tables = {QStringLiteral("MFCard"),  QStringLiteral("MFCardLst"), QStringLiteral("MFDragMet"), QStringLiteral("MfMoveDoc"),
                    QStringLiteral("MFMove"),  QStringLiteral("MFLoss"),    QStringLiteral("MfShzHdr"),  QStringLiteral("MfShzLst"),
                    QStringLiteral("BuhShz"),  QStringLiteral("ConvShz"),   QStringLiteral("avtnorm"),   QStringLiteral("avtmoves"),
                    QStringLiteral("bill"),    QStringLiteral("listblc"),   QStringLiteral("listnom"),   QStringLiteral("listtax"),
                    QStringLiteral("BUHPROV")};
  // The viewer shows a saved report once the clerk loads one; a first start has none saved.
  options.EmptyLists = {QString::fromUtf8("Утилиты → Просмотр отчетов")};
  // The month and reference utilities ask first; the walk declines.
  options.Messages << amb::test::WalkMessage{QString::fromUtf8("Утилиты → Переход к следующему месяцу"),
                                             QString::fromUtf8("Новый расчетный период: ")}
                   << amb::test::WalkMessage{QString::fromUtf8("Утилиты → Возврат к предыдущему месяцу"),
                                             QString::fromUtf8("Новый расчетный период: ")}
                   << amb::test::WalkMessage{QString::fromUtf8("Утилиты → Обновление справочника ОС"),
                                             QString::fromUtf8("Обновить справочник основных средств?")}
                   // The demo archive's cost code waits for the clerk's match: nothing is written.
                   << amb::test::WalkMessage{QString::fromUtf8("Конфигурация → Импорт картотеки → Запись в базу"),
                                             QString::fromUtf8("Не для всех записей Шифры затрат есть соответствие в центральной базе")};
  // The demo documents' notice spans two periods; the first operation of the demo has no standard one.
  options.Messages << amb::test::WalkMessage{QString(), QString::fromUtf8("Даты документов попадают в разные периоды")}
                   << amb::test::WalkMessage{QString(), QString::fromUtf8("Типовая операция не проставлена")};
  // The turnover flag of the marked lines is set and cleared at once.
  // Their work shows in the lines' check boxes, not in a window.
  for (const char* item : {"Проставить вхождение в оборотную ведомость", "Убрать вхождение в оборотную ведомость"}) {
    options.Writes << amb::test::WalkSkip{QStringLiteral("Движение → Перемещения → Утилиты → ") + QString::fromUtf8(item), QStringLiteral("marks the lines at once")};
    options.Silent << amb::test::WalkSkip{QStringLiteral("Движение → Перемещения → Утилиты → ") + QString::fromUtf8(item),
                                          QStringLiteral("sets the flag of the marked lines; the grid's check boxes show it")};
  }
  // The first demo cost code has no operation linked: there is no link to take off.
  options.Silent << amb::test::WalkSkip{QStringLiteral("Справочники → Типовые операции по ШПЗ → Удалить"),
                                        QStringLiteral("a cost code without a linked operation has no link to delete")};
  // A new card and movement document take their lines once their heads name what they must: the
  // clerk types the card's name and depreciation term and the document's number, and chooses the
  // document's kind of movement.
  struct TTyped {
    const char* Path;
    const char* Editor;
    const char* Text;
  };
  for (const TTyped& t : {TTyped{"Картотека → Добавить → *", "eName", "Станок"}, TTyped{"Картотека → Добавить → *", "eAmrMonth", "60"},
                          TTyped{"Движение → Документы движения → Добавить → *", "EDocNum", "901"}}) {
    const QString editor = QString::fromLatin1(t.Editor), text = QString::fromUtf8(t.Text);
    // A term shows 0 until it is typed.
    options.Answers << amb::test::WalkAnswer{QString::fromUtf8(t.Path), [editor, text](QWidget* Window) {
                         if (auto* e = Window->findChild<QLineEdit*>(editor); e && QStringList{QString(), QStringLiteral("0")}.contains(e->text().trimmed()))
                           e->setText(text);
                       }};
  }
  // The card's depreciation starts in the month the clerk names.
  options.Answers << amb::test::WalkAnswer{QString::fromUtf8("Картотека → Добавить → *"), [](QWidget* Window) {
                       if (auto* e = Window->findChild<TMonthYearEdit*>(QStringLiteral("EAmrMY")); e && e->GetValue().IsZero())
                         e->SetValue(TDateTime::Today());
                     }};
  // A typed term asks whether the yearly rate follows it; the walk declines.
  options.Messages << amb::test::WalkMessage{QString::fromUtf8("Картотека → Добавить → *"), QString::fromUtf8("Пересчитать годовую норму?")};
  options.Answers << amb::test::WalkAnswer{QString::fromUtf8("Движение → Документы движения → Добавить → *"), [](QWidget* Window) {
                       // the demo's kind "Поступление"
                       if (auto* e = Window->findChild<TAmbFldRefLookup*>(QStringLiteral("EMTCode")); e && e->isVisible()) e->SetKeyValue(Variant(4101));
                     }};
  // A precious metal's weight is kept in grams to seven places: the copied card's page prints it so.
  options.OwnFigures << amb::test::WalkMessage{QStringLiteral("Картотека → Копия → Драг.металлы → *"), QStringLiteral("0,0125")};
  // The line windows of a new card and of a new movement document.
  options.Reach << amb::test::WalkMessage{QStringLiteral("Картотека → Добавить → Краткая индивидуальная характеристика объекта → Добавить"),
                                          QStringLiteral("Краткая индивидуальная характеристика объекта (Добавление)")}
                << amb::test::WalkMessage{QStringLiteral("Картотека → Добавить → Драг.металлы → Добавить"), QStringLiteral("Драг. металлы (Добавление)")};
  options.Reach << amb::test::WalkMessage{QStringLiteral("Движение → Документы движения → Добавить → Поступление → Добавить"),
                                          QStringLiteral("Поступление основного средства")};
  amb::test::ExpectWalkPasses(&main, options);
  walk.Finish(&main);
  assetstest::EndDemoAssets();
}

// A movement line belongs to its movement document: the list of all lines opened from the menu
// offers the clerk no new line (nor its Insert key), so none is stored without its document.
TEST(AssetsWalk, TheListOfAllMovementsMakesNoLineOutsideADocument) {
  amb::test::DemoWalk walk(kIni, QStringLiteral("buh1"));
  const std::unique_ptr<TFormMain> started = StartDemo(walk);
  ASSERT_NE(started, nullptr);
  TFormMain& main = *started;
  const auto lines = [] {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    q.SQL().Assign({QStringLiteral("SELECT count(*) FROM MFMove")});
    q.Open();
    return q.Fields(0)->AsInteger();
  };
  const int before = lines();
  main.nMove->trigger();
  QApplication::processEvents();
  TGridMove* list = nullptr;
  for (QWidget* w : QApplication::allWidgets())
    if (auto* g = qobject_cast<TGridMove*>(w); g && !qobject_cast<TGridMfMoveByDoc*>(w)) list = g;
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->BtnView->isVisible());
  for (QAction* a : {list->BtnAdd, list->BtnCopy}) EXPECT_FALSE(a->isVisible() && a->isEnabled()) << a->text().toStdString();
  QString opened;
  amb::test::onModal([&](QWidget* Window) {
    opened = Window->windowTitle();
    Window->close();
  });
  list->Grid->setFocus();
  QTest::keyClick(list->Grid, Qt::Key_Insert);
  QApplication::processEvents();
  amb::test::cancelModalAnswers();
  EXPECT_EQ(opened, QString());
  EXPECT_EQ(lines(), before);
  list->close();
  walk.Finish(&main);
  assetstest::EndDemoAssets();
}

}  // namespace
