// Notices of movement documents and the payment notice over their entries, on the test cluster.
#include "../../register/tests/AssetsFixture.h"

#include "AmbDBGrid.h"
#include "AmbIniFile.h"
#include "DataSet.h"
#include "FormPayInform.h"
#include "GridMoveDoc.h"
#include "GridNotice.h"
#include "GuiTest.h"
#include "Notice.h"
#include "PayInform.h"
#include "ReportConfig.h"
#include "ScriptedPrompter.h"
#include "ShellSettings.h"
#include "WindowActions.h"
#include "WorkbookRows.h"
#include "XLObjectSimple.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

using namespace assetstest;

namespace {

// Prepares an assets section together with a notice section, one card, and helpers that write
// documents, lines and entries straight to the tables. The payment notice cases build on it.
class MoveNoticeTest : public AssetsTest {
protected:
  void SetUp() override {
    AssetsTest::SetUp();
    Rights->Movement = 4;
    // The period is global state. It is set to February 2026 to match the DocMY of the test rows,
    // and TearDown empties it again.
    CalcPeriod() = TDateTime::EncodeDate(2026, 2, 1);
    auto* notices = static_cast<TNoticeSection*>(Arm->AddSection(ArmSectionClass<TNoticeSection>(), QStringLiteral("Notice")));
    notices->SetDatabase(Db);
    notices->Rights = MakeActionSet({actAdd, actChange, actDelete, actView, actSelect, actFilter, actSort});
    // Firm and reference rows may remain from an earlier case, so they are inserted with ON
    // CONFLICT DO NOTHING. The PayInform template is removed here, and PayInformTest stores its
    // own.
    Exec(U("TRUNCATE MfMoveDoc, AmbNoticeLst, AmbNotice, AmbNoticeDst, BUHPROV CASCADE;"
           "INSERT INTO Firm (code, shifr, name) VALUES (9001, '9001', 'ООО Получатель'), (9002, '9002', 'ООО Другой') ON CONFLICT DO NOTHING;"
           "INSERT INTO reference (code, type, shifr, name, del) VALUES (4101, 'ДВИЖ ОС', '1', 'Выбытие', 0) ON CONFLICT DO NOTHING;"
           "DELETE FROM XLReportHdr WHERE Name='PayInform'"));
    Card = AddCard(1, "Станок", "1000");
  }
  void TearDown() override {
    // The list is destroyed before the base fixture takes down what the window works on. The print
    // hook is cleared because it can hold a lambda that refers to the fixture.
    List.reset();
    XLPrintWorkbookHook = nullptr;
    CalcPeriod() = TDateTime();
    AssetsTest::TearDown();
  }
  // DocMY is February 2026 whatever Date says, so a document dated 2026-03-01 differs from the
  // others by its date alone. The marker %5 occurs twice, which makes Corr the organisation on
  // both the Kr and the Db side.
  int AddDoc(int FlgDir, const char* Date, int Corr = 9001, int Bud = 5, const char* Num = "1") {
    return Scalar(QStringLiteral("INSERT INTO MfMoveDoc (FlgDir, DocNum, DocDate, DocMY, Reg, BudCode, Place, Plan_Id, MTCode,"
                                 " KrOrgSpr, KrOrgCode, DbOrgSpr, DbOrgCode) VALUES (%1, '%2', '%3', '2026-02-01', 20, %4, '04', 'P1', 4101,"
                                 " 1, %5, 1, %5) RETURNING i_key")
                      .arg(FlgDir).arg(QLatin1String(Num), QLatin1String(Date)).arg(Bud).arg(Corr))
        .toInt();
  }
  // A line of the document with the given entries (debit:sum each).
  int AddLine(int Doc, const char* Name, const char* Num, const char* Date, QStringList Entries) {
    // The line points to the fixture's card and carries its own number and date, which the printed
    // notice shows.
    const int line = Scalar(QStringLiteral("INSERT INTO MFMove (FlgDir, DocCode, OfcCode, Name, DocNum, DocDate, DocMY) VALUES"
                                           " (3, %1, %2, '%3', '%4', '%5', '2026-02-01') RETURNING i_key")
                                .arg(Doc).arg(Card).arg(U(Name), QLatin1String(Num), QLatin1String(Date)))
                         .toInt();
    for (const QString& e : Entries) {
      // "401.20:100" gives debit 401.20 and sum 100, with 101.3 as the credit. The entry is keyed
      // by the line in both the header and the line columns, not by the document.
      const QStringList p = e.split(QLatin1Char(':'));
      Exec(QStringLiteral("INSERT INTO BUHPROV (Plan_Id, HTable_Id, HDoc_Id, Table_Id, Doc_Id, Deb, Cre, SumPrv) VALUES"
                          " ('P1', 'mfmove', %1, 'mfmove', %1, '%2', '101.3', %3)")
               .arg(line).arg(p[0], p[1]));
    }
    return line;
  }
  TGridMoveDoc* OpenList() {
    List = OpenListWindow<TGridMoveDoc>();
    return List.get();
  }
  bool Locate(int Key) { return List->GetDataSet()->Locate(QStringLiteral("i_key"), Variant(Key), 0); }
  QString NoticeShown(int Key) {
    // A row that cannot be found gives "?", so it is not mistaken for a document without notices,
    // which gives an empty text.
    if (!Locate(Key)) return QStringLiteral("?");
    return List->GetDataSet()->FieldByName(QStringLiteral("NoticeExist"))->DisplayText();
  }
  int Card = 0;
  std::unique_ptr<TGridMoveDoc> List;
};

TEST_F(MoveNoticeTest, AttachingTwiceLeavesOneRowAndBothDirectionsShow) {
  const int writeOff = AddDoc(3, "2026-02-10");
  const int receipt = AddDoc(1, "2026-02-11");
  const int transfer = AddDoc(2, "2026-02-12");
  // Notice 1 names the write-off as its own document, which shows as ">". Notice 2 is not tied to
  // a document yet and is the one to be attached.
  Exec(QStringLiteral("INSERT INTO AmbNotice (ID, Doc_Id, Table_Id, NumReg, BudCode, SrcReg, DstReg) VALUES"
                      " (1, %1, 'mfmovedoc', '1', 5, 20, 7), (2, 0, 'notice', '2', 5, 20, 20)")
           .arg(writeOff));
  OpenList();
  ASSERT_NE(List->BtnNotices, nullptr);
  EXPECT_EQ(NoticeShown(writeOff), QStringLiteral(">"));
  EXPECT_EQ(NoticeShown(receipt), QString());
  // Receipts and write-offs only.
  for (const auto& [key, on] : {std::pair{writeOff, true}, std::pair{receipt, true}, std::pair{transfer, false}}) {
    ASSERT_TRUE(Locate(key));
    List->RefreshActionControls();
    EXPECT_EQ(List->BtnNotices->isEnabled(), on) << key;
  }
  // The second pass attaches the same notice again. The count below must stay at 1, and the mark
  // becomes "><" because the document now has a notice in both directions.
  for (int pass = 0; pass < 2; ++pass) {
    ASSERT_TRUE(Locate(writeOff));
    bool chosen = false;
    amb::test::onModal([&](QWidget* W) {
      auto* selector = qobject_cast<TGridNoticeSelByDst*>(W);
      ASSERT_NE(selector, nullptr) << W->metaObject()->className();
      TDataSet* ds = selector->GetDataSet();
      if (!ds || !ds->Active() || !ds->Locate(QStringLiteral("Id"), Variant(2), 0)) {
        // The window is rejected before FAIL, since FAIL returns from the handler at once and
        // would leave the modal window open.
        selector->reject();
        FAIL() << "notice 2 not offered";
      }
      chosen = true;
      selector->BtnSelect->trigger();
    });
    List->NNoticeAttach->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(chosen);
  }
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AmbNoticeDst WHERE HdrCode=2 AND Doc_Id=%1 AND Table_Id='mfmovedoc'").arg(writeOff)),
            QStringLiteral("1"));
  EXPECT_EQ(NoticeShown(writeOff), QStringLiteral("><"));
}

// Adds a stored template, a settings file in a temporary folder and a print hook that collects the
// workbooks, so the cases can read the printed notice back.
class PayInformTest : public MoveNoticeTest {
protected:
  void SetUp() override {
    MoveNoticeTest::SetUp();
    TAmbQuery q;
    q.SetParamCheck(true);
    // The template is passed as parameter :t instead of being written into the SQL text.
    q.SQL().Assign({QStringLiteral("INSERT INTO XLReportHdr (Arm, Name, Template) VALUES ('INVOICE', 'PayInform', :t)")});
    q.SetParamValue(QStringLiteral("t"), Variant(PayInformDemoTemplate()));
    q.ExecSQL();
    Ini = std::make_unique<TAmbIniFile>(Dir.filePath(QStringLiteral("assets.ini")));
    SetShellSettingsStore(Ini.get());
    // Takes the place of real printing: each workbook is copied as print1.xlsx, print2.xlsx and so
    // on, and the copy is read later. Returning true reports the printing as done.
    XLPrintWorkbookHook = [this](QWidget*, const QString& File, int, bool, TOfficeSession*) {
      const QString copy = Dir.filePath(QStringLiteral("print%1.xlsx").arg(++Count));
      QFile::copy(File, copy);
      Printed << copy;
      return true;
    };
  }
  // Marks the documents and prints through the list's item, answering the dialog.
  void PrintMarked(const QList<int>& Keys, bool ExpectDialog = true) {
    // Old marks are dropped first, because the cases call this several times on the same list.
    List->DataGrid()->SelectedRows().Clear();
    for (int k : Keys) {
      ASSERT_TRUE(Locate(k));
      List->DataGrid()->SelectedRows().SetCurrentRowSelected(true);
    }
    QAction* item = nullptr;
    // The menu item is looked up by its object name among the print actions.
    for (QAction* a : List->nPrints->actions())
      if (a->objectName() == QLatin1String("nPayInform")) item = a;
    ASSERT_NE(item, nullptr);
    bool asked = false;
    // When a refusal is expected no handler is set, and the final check that asked equals
    // ExpectDialog confirms that the dialog stayed away.
    if (ExpectDialog)
      amb::test::onModal([&](QWidget* W) {
        auto* form = qobject_cast<TFormPayInform*>(W);
        ASSERT_NE(form, nullptr) << W->metaObject()->className();
        asked = true;
        // The blanks around the prefix are deliberate: the case expects "Акт" without them, both
        // on the sheet and in the settings.
        form->ETempl->setText(U(" Акт "));
        form->EDate->setText(QStringLiteral("05.03.2026"));
        form->ENum->setText(QStringLiteral("N5"));
        form->BtnOk->click();
      });
    item->trigger();
    QApplication::processEvents();
    EXPECT_EQ(asked, ExpectDialog);
  }
  void TearDown() override {
    // The store is detached here because it holds a plain pointer to Ini, which is destroyed with
    // the fixture.
    SetShellSettingsStore(nullptr);
    MoveNoticeTest::TearDown();
  }
  QTemporaryDir Dir;
  std::unique_ptr<TAmbIniFile> Ini;
  QStringList Printed;
  int Count = 0;
};

TEST_F(PayInformTest, OneNoticeForDocumentsOfOneMonthCorrespondentAndBudget) {
  // Both documents agree in month, correspondent and budget, so they share one workbook. Their
  // three entries of 100, 20 and 50 give three data rows.
  const int one = AddDoc(3, "2026-02-10", 9001, 5, "11");
  const int two = AddDoc(3, "2026-02-20", 9001, 5, "12");
  AddLine(one, "Станок", "11", "2026-02-10", {QStringLiteral("401.20:100"), QStringLiteral("401.30:20")});
  AddLine(two, "Шкаф", "12", "2026-02-20", {QStringLiteral("401.20:50")});
  OpenList();
  PrintMarked({one, two});
  ASSERT_EQ(Printed.size(), 1);
  const QStringList cells = prtest::SheetRows(Printed.first());
  const QString all = cells.join(QLatin1Char('\n'));
  EXPECT_TRUE(cells.contains(U("ИЗВЕЩЕНИЕ № N5 от « 05 » марта 2026 г."))) << all.toStdString();
  EXPECT_TRUE(cells.contains(U("за февраль 2026 г."))) << all.toStdString();
  EXPECT_TRUE(cells.contains(U("Получатель: ООО Получатель"))) << all.toStdString();
  EXPECT_TRUE(cells.contains(U("Бюджет: Городской бюджет"))) << all.toStdString();
  // The asset's text on each line's first entry row only.
  EXPECT_TRUE(cells.contains(U("Акт 11 от 10.02.2026 Станок|401.20|101.3|100"))) << all.toStdString();
  EXPECT_TRUE(cells.contains(U("401.30|101.3|20"))) << all.toStdString();
  EXPECT_TRUE(cells.contains(U("Акт 12 от 20.02.2026 Шкаф|401.20|101.3|50"))) << all.toStdString();
  // The notice's date is kept as a day number, the prefix trimmed.
  TAmbIniFile* ini = ShellSettingsStore();
  ASSERT_NE(ini, nullptr);
  // The date typed as 05.03.2026 is expected as the number behind TDateTime, written with up to 15
  // significant digits.
  EXPECT_EQ(ini->ReadString(QStringLiteral("PayInform"), QStringLiteral("Date"), QString()),
            QString::number(TDateTime::EncodeDate(2026, 3, 5).Value(), 'g', 15));
  EXPECT_EQ(ini->ReadString(QStringLiteral("PayInform"), QStringLiteral("Templ"), QString()), U("Акт"));
}

TEST_F(PayInformTest, RefusalsAndADocumentWithoutEntries) {
  const int base = AddDoc(3, "2026-02-10");
  // Every case differs from the base document in one respect: the month of its date, correspondent
  // 9002 instead of 9001, or budget 6 instead of 5.
  const struct {
    const char* Name;
    int Doc;
    const char* Message;
  } cases[] = {{"month", AddDoc(3, "2026-03-01"), "Даты документов попадают в разные периоды"},
               {"correspondent", AddDoc(3, "2026-02-11", 9002), "Разные финансовые получатели"},
               {"budget", AddDoc(3, "2026-02-12", 9001, 6), "Разные бюджеты"}};
  OpenList();
  // The list of all budgets.
  List->BudCode = 0;
  // Budget 0 lifts the restriction to one budget. Otherwise the document of budget 6 would not be
  // in the list and could not be marked.
  List->Reopen();
  for (const auto& c : cases) {
    // A new prompter for each case keeps the texts of the previous refusal out of the comparison.
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    PrintMarked({base, c.Doc}, false);
    EXPECT_EQ(prompter.Texts(), QStringList{U(c.Message)}) << c.Name;
    EXPECT_TRUE(Printed.isEmpty()) << c.Name;
  }
  // Without entries: the parameters, no data rows.
  PrintMarked({base});
  ASSERT_EQ(Printed.size(), 1);
  const QStringList cells = prtest::SheetRows(Printed.first());
  const QString all = cells.join(QLatin1Char('\n'));
  EXPECT_TRUE(cells.contains(U("Получатель: ООО Получатель"))) << all.toStdString();
  // 101.3 is the credit account of the test entries, so its absence means that no data row was
  // printed.
  EXPECT_FALSE(all.contains(QStringLiteral("101.3"))) << all.toStdString();

  // No template: "Нет шаблона" and nothing asked.
  Exec(QStringLiteral("DELETE FROM XLReportHdr WHERE Name='PayInform'"));
  amb::test::ScriptedPrompter prompter;
  // The template is looked for before the dialog opens, so the message is the one window expected
  // here.
  prompter.Answer(IDOK);
  PrintMarked({base}, false);
  EXPECT_EQ(prompter.Texts(), QStringList{U("Нет шаблона")});
}

}  // namespace
