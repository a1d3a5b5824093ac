// A clerk's first day with stor on the demo rows: the demo warehouse is typed at the first start,
// a receipt is entered through its journal and posts by the template of its type, the document
// window offers the type's forms and the statements menu the demo's Excel report.
#include "AmbFldRefLookup.h"
#include "AmbPageControl.h"
#include "Budget.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "FormStorDoc.h"
#include "FormStorLsn.h"
#include "FormStorMain.h"
#include "GridStorDoc.h"
#include "GridStorDocLsn.h"
#include "GuiTest.h"
#include "MenuWalk.h"
#include "PgConnection.h"
#include "ScriptedPrompter.h"
#include "StorArm.h"
#include "StorDef.h"
#include "StorPrintMenu.h"
#include "StorProgram.h"
#include "WindowActions.h"
#include "OleContainer.h"
#include "OfficeSession.h"
#include "XLReportPoints.h"
#include "XLWorkbook.h"

#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <gtest/gtest.h>

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

void Type(TAmbEditCustom* Edit, const QString& Text) {
  Edit->setFocus();
  Edit->selectAll();
  amb::test::typeText(Edit, Text);
  ASSERT_TRUE(Edit->PostToField()) << Edit->objectName().toStdString();
}

QAction* ItemNamed(QMenu* Menu, const QString& Text) {
  for (QAction* a : Menu ? Menu->actions() : QList<QAction*>())
    if (a->text() == Text) return a;
  return nullptr;
}

TEST(StorDemo, FirstDayOfAClerk) {
  amb::test::DemoWalk walk;
  ASSERT_TRUE(walk.Ready());
  amb::pg::PgConnection admin(walk.ConnInfo());
  // A fresh program has loaded no report list yet.
  FreeXLReportPoints();
  SetStorOptions();
  InstallStorProgram();
  InstallStorPrintForms();
  amb::test::ScriptedPrompter prompter;

  // The clerk types the warehouse's code into the chooser and saves.
  bool chooserShown = false;
  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TFormStorInit*>(Window);
    ASSERT_NE(form, nullptr) << Window->windowTitle().toStdString();
    // Whatever opens over the dialog is the list of workplaces: a code that exists opens none.
    // Watched apart from the dialog itself, the active modal window until then.
    QTimer over;
    over.setInterval(5);
    QObject::connect(&over, &QTimer::timeout, [&] {
      QWidget* w = QApplication::activeModalWidget();
      if (!w || w == form) return;
      over.stop();
      chooserShown = true;
      w->close();
    });
    over.start();
    // The clerk types once the dialog is in front and the code's editor has the cursor.
    QApplication::setActiveWindow(form);
    form->EPlace->setFocus();
    QElapsedTimer wait;
    wait.start();
    while ((!form->isActiveWindow() || !form->EPlace->hasFocus()) && wait.elapsed() < 3000) {
      QApplication::setActiveWindow(form);
      form->EPlace->setFocus();
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    amb::test::typeText(form->EPlace, QStringLiteral("36"));
    QTest::keyClick(form->EPlace, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(form->findChild<QWidget*>(QStringLiteral("EPlaceName"))->property("text").toString(), U("Склад материалов"));
    form->BtnOk->click();
  });
  TFormMain main;
  walk.Start(&main);
  amb::test::cancelModalAnswers();
  EXPECT_FALSE(chooserShown);
  ASSERT_TRUE(main.Arm->Started) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
  ASSERT_EQ(StorSection()->GetPlace(), QStringLiteral("36"));
  EXPECT_EQ(admin.Scalar(U("SELECT count(*) FROM wrkplace WHERE place = '36'")), QStringLiteral("1"));
  SetCurrentBudCode(1);

  // The demo's Excel report stands under "Ведомости": chosen and shown, its workbook opens on
  // the desktop.
  EXPECT_TRUE(main.nVedExcel->isVisible());
  EXPECT_TRUE(main.nVed->menuAction()->isVisible());
  QStringList shown;
  OleContainerHooks::OpenDocument = [&](const QUrl& Url) {
    shown << Url.toLocalFile();
    return true;
  };
  amb::test::onModal([](QWidget* Window) {
    auto* form = qobject_cast<TFormSelReport*>(Window);
    ASSERT_NE(form, nullptr) << Window->windowTitle().toStdString();
    EXPECT_EQ(form->eReport->currentText(), U("Список сотрудников"));
    EXPECT_TRUE(amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/stor_demo_select_report.png")));
    QTest::mouseClick(form->BtnOk, Qt::LeftButton);
  });
  main.nVedExcel->trigger();
  OleContainerHooks::OpenDocument = nullptr;
  ASSERT_EQ(shown.size(), 1) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
  {
    TXLWorkbook book;
    book.LoadFromFile(shown[0]);
    EXPECT_GE(book.SheetCount(), 1);
  }
  if (TOfficeSession* s = TOfficeSession::Active()) s->Quit();

  // Документы → Приходная накладная, its filter applied as it comes.
  ASSERT_NE(main.nDocs, nullptr);
  QAction* receipts = ItemNamed(main.nDocs->menu(), U("Приходная накладная"));
  ASSERT_NE(receipts, nullptr);
  amb::test::onModal([](QWidget* Window) {
    for (QAbstractButton* b : Window->findChildren<QAbstractButton*>())
      if (b->text().remove(QLatin1Char('&')) == U("Применить")) {
        b->click();
        return;
      }
    ADD_FAILURE() << "no «Применить» in " << Window->windowTitle().toStdString();
  });
  receipts->trigger();
  QApplication::processEvents();
  QPointer<TGridStorDoc> journal = main.findChild<TGridStorDoc*>();
  ASSERT_TRUE(journal);

  const int before = admin.Scalar(U("SELECT max(KeyDoc) FROM stordoc")).toInt();
  // A receipt of two packs of paper at 350 on the central warehouse.
  QStringList forms;
  amb::test::onModal([&](QWidget* Window) {
    auto* doc = qobject_cast<TFormStorDoc*>(Window);
    ASSERT_NE(doc, nullptr) << Window->windowTitle().toStdString();
    EXPECT_TRUE(doc->BtnPrint->isVisibleTo(doc));
    if (QMenu* menu = doc->BtnPrint->menu())
      for (QAction* a : menu->actions()) forms << a->text();
    doc->ESklDst->SetKeyValue(Variant(61));
    ASSERT_TRUE(doc->ESklDst->PostToField());
    doc->EAccDst->SetKeyValue(Variant(QStringLiteral("105.34")));
    ASSERT_TRUE(doc->EAccDst->PostToField());
    doc->PageControl->setCurrentIndex(1);
    QApplication::processEvents();
    TGridStorDocLsn* lines = doc->LinesPage();
    ASSERT_NE(lines, nullptr);
    amb::test::onModal([](QWidget* W) {
      auto* line = qobject_cast<TFormStorLsn*>(W);
      ASSERT_NE(line, nullptr) << W->windowTitle().toStdString();
      line->ENomSrc->SetKeyValue(Variant(9001));
      ASSERT_TRUE(line->ENomSrc->PostToField());
      line->ENomDst->SetKeyValue(Variant(9001));
      ASSERT_TRUE(line->ENomDst->PostToField());
      Type(line->ECostDst, QStringLiteral("350"));
      Type(line->ECntSrc, QStringLiteral("2"));
      line->EPacDst->SetKeyValue(Variant(6));
      ASSERT_TRUE(line->EPacDst->PostToField());
      Type(line->ECntDst, QStringLiteral("2"));
      Type(line->ECbc, QStringLiteral("00201040000000000244"));
      EXPECT_TRUE(amb::test::grabPng(line, amb::test::screensFolder() + QStringLiteral("/stor_demo_receipt_line.png")));
      line->BtnOk->click();
    });
    if (auto* a = qobject_cast<QAction*>(lines->FindActionControl(actAdd))) a->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(amb::test::grabPng(doc, amb::test::screensFolder() + QStringLiteral("/stor_demo_receipt.png")));
    doc->BtnOk->click();
  });
  if (auto* a = qobject_cast<QAction*>(journal->FindActionControl(actAdd))) a->trigger();
  QApplication::processEvents();
  EXPECT_EQ(forms, (QStringList{U("Фактура"), U("Накладная")}));
  const QString doc = admin.Scalar(QStringLiteral("SELECT max(KeyDoc) FROM stordoc WHERE Place = '36' AND DefCode = 1 AND KeyDoc > %1").arg(before));
  ASSERT_FALSE(doc.isEmpty()) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(admin.Scalar(QStringLiteral("SELECT string_agg(Deb || '/' || Cre || ' ' || SumPrv::numeric(19,2), ';')"
                                        " FROM BUHPROV WHERE HTable_Id = 'stordoc' AND HDoc_Id = %1").arg(doc)),
            QStringLiteral("105.34/302.34 700.00"))
      << admin.Scalar(QStringLiteral("SELECT d.MainOper || ' ' || l.Oper || ' ' || COALESCE(l.SumProv::text, '-') || ' ' || COALESCE(l.AccDst, '-')"
                                     " FROM stordoc d JOIN storlsn l ON l.DocCode = d.KeyDoc WHERE d.KeyDoc = %1").arg(doc)).toStdString();
  if (journal) journal->close();
  // The next first start of this process asks for the workplace again.
  StorSection()->SetPlace(QString());
  StorSection()->SaveSettings();
  walk.Finish(&main);
  SetCurrentBudCode(0);
  ResetBudgetState();
}

}  // namespace
