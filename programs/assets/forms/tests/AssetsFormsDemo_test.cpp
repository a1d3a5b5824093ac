// The write-off act OS-4 of the demo write-off, printed as a clerk prints it from the demo
// database's own template, turned into PDF and a picture for docs/screens.
#include "AmbQuery.h"
#include "AmbDatabase.h"
#include "AssetsArm.h"
#include "AssetsDemoStart.h"
#include "AssetsForms.h"
#include "AssetsProgram.h"
#include "Rep504031.h"
#include "WorkbookRows.h"
#include "AssetsSettings.h"
#include "Firm.h"
#include "Budget.h"
#include "FormMain.h"
#include "GridMoveDoc.h"
#include "FormOS_4B.h"
#include "GridHboShpz.h"
#include "GuiTest.h"
#include "MenuWalk.h"
#include "OfficeSkip.h"
#include "PgConnection.h"
#include "QueryWindow.h"
#include "RepLoss.h"
#include "AssetsStatements.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "DataSet.h"
#include "XLObjectSimple.h"
#include "XLReport.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>


namespace {

using assetstest::DemoAssetsReady;
using assetstest::DemoAssetsStarted;
using assetstest::EndDemoAssets;

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Goes the whole way from the list's menu to the printed file. Two hooks stand in for what a test
// cannot do: one takes the workbook instead of the printer, the other fills in and confirms the
// act's window instead of a person. Both must be in place before the menu item is triggered.
TEST(AssetsFormsDemo, TheDemoWriteOffPrintsItsActOS4) {
  amb::test::DemoWalk walk("\n[boot]\nCurArmLabel=assets\n");
  ASSERT_TRUE(DemoAssetsReady(walk));
  TFormMain main;
  ASSERT_TRUE(DemoAssetsStarted(walk, main));
  // A connection separate from the program's, used to find the demo rows by number instead of by
  // fixed keys.
  amb::pg::PgConnection admin(walk.ConnInfo());
  const int key = admin.Scalar(U("SELECT i_key FROM MfMoveDoc WHERE DocNum = 'С-1' AND FlgDir = 3")).toInt();
  // toInt gives 0 when no such document is found, so this stops the test before it works on a
  // missing row.
  ASSERT_GT(key, 0);
  // The clerk has chosen the demo's own legal entity, the education department.
  SetCurrentFirmCode(1);
  QTemporaryDir dir;
  const QString xlsx = dir.filePath(QStringLiteral("os4.xlsx"));
  // The copy is kept under a name the test controls, whatever becomes of the program's own file.
  // The lambda holds references to local variables, so it must be removed before the test ends.
  XLPrintWorkbookHook = [&](QWidget*, const QString& File, int, bool, TOfficeSession*) { return QFile::copy(File, xlsx); };
  MfActExecHook = [](TFormMfAct& Form) {
    // The cast holds because only the OS-4 act is opened while this hook is set. Clicking BtnOk
    // ends the window as a person would, and its result goes back in place of the one from exec.
    auto& f = static_cast<TFormOS_4B&>(Form);
    f.EOsnovanie->setText(U("Приказ № 45 от 10.09.2019"));
    f.EResOsm->setText(U("Не подлежит восстановлению"));
    f.EPerPrilDoc->setText(U("Заключение о техническом состоянии"));
    f.EResSpis->setText(U("Утилизирован"));
    f.EBossDol->setText(U("Заместитель директора"));
    f.EBossFIO->setText(U("Волков В.В."));
    f.EFirstDol->setText(U("Бухгалтер"));
    f.EFirstFIO->setText(U("Зайцева З.З."));
    f.ESecondDol->setText(U("Инженер"));
    f.ESecondFIO->setText(U("Лисицын Л.Л."));
    f.EBuhFIO->setText(U("Орлова О.О."));
    f.BtnOk->click();
    return f.result();
  };
  // The clerk opens the documents, stands on the write-off and picks the act's "Печать".
  SetCurrentBudCode(1);
  AssetsMainHooks::OpenMoveDoc(&main);
  QApplication::processEvents();
  auto* list = main.findChild<TGridMoveDoc*>();
  ASSERT_NE(list, nullptr);
  QAction* item = nullptr;
  for (QAction* a : list->nPrints->actions())
    if (a->objectName() == QLatin1String("nOS4")) item = a;
  ASSERT_TRUE(item && item->menu());
  // On the receipt the write-off acts are not offered.
  const int receipt = admin.Scalar(U("SELECT i_key FROM MfMoveDoc WHERE DocNum = 'П-1' AND FlgDir = 1")).toInt();
  // The menu sets its items for the current row when it is about to open. The signal is sent by
  // hand after each move; without it the item would keep the state of the previous row.
  ASSERT_TRUE(list->GetDataSet()->Locate(QStringLiteral("i_key"), Variant(receipt), {}));
  emit list->nPrints->aboutToShow();
  EXPECT_FALSE(item->isEnabled());
  ASSERT_TRUE(list->GetDataSet()->Locate(QStringLiteral("i_key"), Variant(key), {}));
  // Makes sure the list really stands on the write-off before its act is printed.
  ASSERT_EQ(list->RowInt("i_key"), key);
  emit list->nPrints->aboutToShow();
  EXPECT_TRUE(item->isEnabled());
  QAction* print = nullptr;
  for (QAction* a : item->menu()->actions())
    if (a->text() == U("Печать")) print = a;
  ASSERT_NE(print, nullptr);
  // The window, the filling and the print hook all run inside this call, so the hooks can be
  // cleared right after it.
  print->trigger();
  XLPrintWorkbookHook = nullptr;
  MfActExecHook = nullptr;
  ASSERT_TRUE(QFile::exists(xlsx));

  // The cells of a written workbook, the way the office program would print them.
  const auto cellsOf = [](const QString& File) { return prtest::SheetRows(File).join(QLatin1Char('\n')); };
  const char* const actWords[] = {"АКТ о списании объекта основных средств", "Управление образования", "С-1", "Монитор", "Волков В.В.", "Утилизирован"};
  const QString actCells = cellsOf(xlsx);
  for (const char* s : actWords)
    EXPECT_TRUE(actCells.contains(U(s))) << s << "\n" << actCells.toStdString();
  // A brace left in a cell means a mark such as {@DocNum} that was not filled.
  EXPECT_FALSE(actCells.contains(QLatin1Char('{'))) << actCells.toStdString();
  // The checks of the workbook above need no office program; only the PDF part depends on one.
  const bool office = !FindOfficeProgram().isEmpty();
  if (office) {
    const QString pdf = dir.filePath(QStringLiteral("os4.pdf"));
    XLConvertWorkbook(xlsx, pdf);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    // simplified turns line breaks and runs of blanks into single blanks, so a phrase wrapped by
    // the page layout is still found.
    const QString words = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    for (const char* s : actWords)
      EXPECT_TRUE(words.contains(U(s))) << s << "\n" << words.toStdString();
    EXPECT_FALSE(words.contains(QLatin1Char('{'))) << words.toStdString();
    // With -singlefile only the first page is drawn and no page number is added, so the picture is
    // assets_act_os4.png at 80 dpi.
    QProcess png;
    png.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-singlefile"), pdf,
                                           amb::test::screensFolder() + QStringLiteral("/assets_act_os4")});
    ASSERT_TRUE(png.waitForFinished(60000));
    if (qEnvironmentVariableIsSet("AMB_WRITE_SCREENS")) {
      const QString kept = amb::test::screensFolder() + QStringLiteral("/assets_act_os4.pdf");
      // QFile::copy does not overwrite, so the old file has to go first.
      QFile::remove(kept);
      QFile::copy(pdf, kept);
    }
  }

  // The demo's own inventory card template fills for a demo card: no mark is left.
  const int card = admin.Scalar(U("SELECT OfcKey FROM MFCard WHERE Name IS NOT NULL ORDER BY OfcNum LIMIT 1")).toInt();
  ASSERT_GT(card, 0);
  TRepp504031 inv;
  ASSERT_TRUE(inv.LoadTemplate());
  // The order matters: the template is loaded, the key set, the data prepared for that key, and
  // only then is the workbook built.
  inv.DocKey = card;
  inv.Prepare();
  const QString cardFile = dir.filePath(QStringLiteral("card.xlsx"));
  inv.BuildReport(false, cardFile, false, false);
  const QString cells = cellsOf(cardFile);
  EXPECT_TRUE(cells.contains(admin.Scalar(QStringLiteral("SELECT Name FROM MFCard WHERE OfcKey = %1").arg(card)))) << cells.toStdString();
  EXPECT_FALSE(cells.contains(QLatin1Char('{'))) << cells.toStdString();
  // The main window is finished while the settings and the workplace answer are still there; they
  // are reset afterwards.
  walk.Finish(&main);
  EndDemoAssets();
  // Stands last so that everything not needing the office program has been checked; the test then
  // counts as skipped, not passed.
  if (!office) GTEST_SKIP() << AMB_OFFICE_SKIP_REASON << ": the act was not turned into PDF";
}

// The demo register on its calculation period, November: the wear statement shows the printer
// moved inside the institution as one card in use; a month on and back again leaves every card
// as it was, and rolling back November, the first month charged, gives back October's charge.
TEST(AssetsFormsDemo, TheDemoRegisterMovesAMonthOnAndBackExactly) {
  amb::test::DemoWalk walk("\n[boot]\nCurArmLabel=assets\n");
  ASSERT_TRUE(DemoAssetsReady(walk));
  TFormMain main;
  ASSERT_TRUE(DemoAssetsStarted(walk, main));
  SetCurrentBudCode(0);
  // Read on the program's own database.
  const auto scalar = [](const QString& Sql) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    q.SQL().Assign({Sql});
    q.Open();
    return q.IsEmpty() ? QString() : q.Fields(0)->AsString();
  };

  // The demo's Excel report stands under "Ведомости".
  EXPECT_TRUE(main.nXLReports->isVisible());

  QAction* wear = nullptr;
  for (QAction* a : main.ReportItems)
    if (a->text() == U("Ведомость износа основных средств")) wear = a;
  ASSERT_NE(wear, nullptr);
  QStringList rows;
  // Modal windows block the call that opens them, so each handler is set before its trigger. The
  // outer one serves the report's window, the inner one the result that the click on BtnOk opens.
  // Each closes its window; otherwise the blocked call would not return.
  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TRepLoss*>(Window);
    ASSERT_NE(form, nullptr) << Window->windowTitle().toStdString();
    amb::test::onModal([&](QWidget* Shown) {
      auto* result = qobject_cast<TShowQueryForm*>(Shown);
      if (result) {
        TDataSet* d = result->GetDataSet();
        for (d->First(); !d->Eof(); d->Next()) {
          QStringList cells;
          for (const char* f : {"gOfcNum", "BegCnt", "InCnt", "OutCnt", "EndCnt", "sEndCost"})
            cells << (d->FindField(QLatin1String(f)) ? d->FindField(QLatin1String(f))->AsString().trimmed() : QStringLiteral("?"));
          rows << cells.join(QLatin1Char('|'));
        }
      }
      // Closed whatever window it is, a message included, so that the click can return.
      Shown->close();
    });
    QTest::mouseClick(form->BtnOk, Qt::LeftButton);
    QApplication::processEvents();
    form->close();
  });
  wear->trigger();
  QApplication::processEvents();
  ASSERT_FALSE(rows.isEmpty());
  // Finds a negative figure in the columns after the card number, since the cells are joined with
  // bars.
  for (const QString& r : rows) EXPECT_FALSE(r.contains(QStringLiteral("|-"))) << r.toStdString();
  // The bar in the pattern keeps card 30 out. The expected row reads: card 3, one at the start,
  // none in, none out, one at the end, cost 18950.
  EXPECT_EQ(rows.filter(QRegularExpression(QStringLiteral("^3\\|"))), QStringList{QStringLiteral("3|1|||1|18950")})
      << rows.join(QLatin1Char('\n')).toStdString();

  // Puts the state of all cards of the workplace into one text, ordered by key so that equal
  // states give equal texts. The COALESCE calls are needed: one NULL would make a card's whole
  // text NULL, and string_agg would leave that card out unnoticed.
  const QString cards = QStringLiteral(
      "SELECT string_agg(OfcKey || ' ' || COALESCE(LastMY::date::text, '-') || ' ' || COALESCE(LastMon, 0) || ' ' ||"
      " COALESCE(LastSum, 0)::numeric(19,2) || ' ' || COALESCE(LastNorm, 0) || ' ' || COALESCE(Loss, 0)::numeric(19,2), '; '"
      " ORDER BY OfcKey) FROM MFCard WHERE Place = '04'");
  const QString november = scalar(cards);
  amb::test::ScriptedPrompter prompter;
  // Each month change asks one question and shows one message; the answers must be queued before
  // the action runs.
  prompter.AnswerYes().Answer(IDOK);
  main.nNextMonth->trigger();
  QApplication::processEvents();
  EXPECT_NE(scalar(cards), november) << "December is charged";
  prompter.AnswerYes().Answer(IDOK);
  main.nPrevMonth->trigger();
  QApplication::processEvents();
  EXPECT_EQ(scalar(cards).toStdString(), november.toStdString());
  // The cards alone do not prove the return: the snapshot rows from December on must be gone too.
  EXPECT_EQ(scalar(amb::test::InDemoYear(U("SELECT count(*) FROM MFLoss WHERE CalcMY >= '2026-12-01'"))), QStringLiteral("0"));

  // This second step back undoes November, which was charged before the test began. Card 1 then
  // shows October as its last month, with the charge 1508.33 and the wear 48266.67.
  prompter.AnswerYes().Answer(IDOK);
  main.nPrevMonth->trigger();
  QApplication::processEvents();
  EXPECT_EQ(scalar(U("SELECT LastMY::date || ' ' || LastMon || ' ' || LastSum::numeric(19,2) || ' ' || Loss::numeric(19,2)"
                           " FROM MFCard WHERE Place = '04' AND OfcNum = 1")),
            QString::number(amb::test::DemoYear()) + QStringLiteral("-10-01 1 1508.33 48266.67"));
  // An answer left over would mean that one of the three month changes did not ask or report as
  // expected.
  EXPECT_EQ(prompter.Pending(), 0) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
  walk.Finish(&main);
  EndDemoAssets();
}

}  // namespace
