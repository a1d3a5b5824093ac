// The notice list and the notice window, driven as a clerk would, on the real test cluster.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbPageControl.h"
#include "BillTestArm.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "FldEdit.h"
#include "FormNotice.h"
#include "GridNotice.h"
#include "DBFlt.h"
#include "FltString.h"
#include "GuiTest.h"
#include "Notice.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "WindowActions.h"
#include "WorkbookRows.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <xlsxwriter.h>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Drives the notice grid and its modal window on a real database, then checks the tables through
// Admin, a connection of its own. SetUp reseeds the rows and builds the database, arm, sections
// and plan; Open then makes the grid, and Locate puts it on the notice an action is to work on.
// ExecuteAction does not return while the window is open, so a test hands onModal its handler
// first and collects values inside it for later comparison. The page rights and the printed notice
// are checked by direct calls, with no window.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

// Which page actions each side keeps: the sender edits everything but the recipient's entries,
// the recipient only its entries, a third centre nothing; a stock document's entries are its own.
TEST(NoticeRights, PagesBySide) {
  // Own is the centre the clerk works for, set against sender 7 and recipient 8 in the call below.
  // The flags tell which pages stay editable: lines, sender's entries, recipient's entries,
  // attached documents.
  struct Case {
    const char* Name;
    int Own;
    const char* Table;
    bool Lines, Src, Dst, Docs;
  } cases[] = {
      {"sender", 7, "", true, true, false, true},
      {"recipient", 8, "", false, false, true, false},
      {"neither", 9, "", false, false, false, false},
      {"sender of a stock document", 7, "stordoc", true, false, false, true},
      {"sender of an asset movement", 7, "MfMoveDoc", true, false, false, true},
  };
  // The tested actions are all offered, so one absent from the result was taken away by
  // AllowedPageActions.
  const TActionSet all = MakeActionSet({actAdd, actChange, actDelete, actView, actCopy});
  for (const Case& c : cases) {
    // True only if add, change, delete and copy all survive. Viewing is required on each page for
    // each side, even for centre 9, which is neither sender nor recipient.
    auto edits = [&](int Page) {
      // Own 7 loses the page of its own entries once the table is stordoc or MfMoveDoc: the
      // entries then belong to that document, while the lines and the attached documents stay
      // editable.
      const TActionSet s = TFormNotice::AllowedPageActions(Page, all, 7, 8, c.Own, QLatin1String(c.Table));
      EXPECT_TRUE(s.test(actView)) << c.Name << " page " << Page;
      return s.test(actAdd) && s.test(actChange) && s.test(actDelete) && s.test(actCopy);
    };
    EXPECT_EQ(edits(TFormNotice::PgLst), c.Lines) << c.Name;
    EXPECT_EQ(edits(TFormNotice::PgSrcPrv), c.Src) << c.Name;
    EXPECT_EQ(edits(TFormNotice::PgDstPrv), c.Dst) << c.Name;
    EXPECT_EQ(edits(TFormNotice::PgDstDoc), c.Docs) << c.Name;
  }
}

// Grid is made by Open, not by SetUp, so a test can still change the seed through Admin before the
// list is read, as the delete test does with the dates of notice 2.
class NoticeWindowsTest : public ::testing::Test {
protected:
  // The truncated tables start empty in each test. AmbReg and reference are not truncated, so
  // their rows go in with ON CONFLICT or after a DELETE of the same code; otherwise a second test
  // would meet the rows of the first.
  void SetUp() override {
    ResetBuhState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Notice 1 by hand with entries of both sides; notice 2 of stock document 70, settled by stock
    // document 71; notice 3 numbered "10". The books are closed at 31.12.2023.
    Admin->Exec(U(
        "TRUNCATE AmbNotice, AmbNoticeLst, AmbNoticeDst, BUHPROV, buhplan, buhost, stordoc, storlsn;"
        "INSERT INTO buhplan (Plan_Id, Path, Shifr, TypeSub) VALUES ('P1','101','101',0), ('P1','201','201',0);"
        "INSERT INTO buhost (Plan_Id, Path, DateClose) VALUES ('P1','201','2023-12-31');"
        "DELETE FROM reference WHERE code=9101; INSERT INTO reference (code, type, shifr, name) VALUES (9101, 'счета', 'П', 'Передача');"
        "INSERT INTO AmbReg (Id, Name) VALUES (7, 'Седьмой'), (8, 'Восьмой') ON CONFLICT DO NOTHING;"
        "INSERT INTO stordoc (KeyDoc, NumReg, DateReg) VALUES (70, '70', '2024-03-05'), (71, '71', '2024-03-20');"
        "INSERT INTO AmbNotice (ID, Doc_Id, Table_Id, NumReg, DateReg, MY, SrcReg, DstReg, SumAll, CodeType, BudCode) VALUES"
        " (1, 0, NULL, 'a9', '2024-03-10', '2024-03-01', 7, 8, 100, 9101, 0),"
        " (2, 70, 'stordoc', '9', '2024-03-11', '2024-03-01', 7, 8, 34.5, 1, 0),"
        " (3, 0, NULL, '10', '2024-03-12', '2024-03-01', 7, 8, 10, 1, 0);"
        "INSERT INTO AmbNoticeLst (Id, HdrCode, Descr, Quantity, Cost, SumBase, PrcNDS, UsrNDS, SumNDS, SumAll) VALUES"
        " (1, 1, 'Бумага', 2, 50, 100, 0, 0, 0, 100);"
        "INSERT INTO AmbNoticeDst (Id, HdrCode, Doc_Id, Table_Id) VALUES (1, 2, 71, 'stordoc'), (2, 2, 99, 'stordoc');"
        "INSERT INTO BUHPROV (NumDoc, DateReg, DateDoc, Deb, Cre, SumPrv, Table_Id, Doc_Id, HTable_Id, HDoc_Id) VALUES"
        " ('a9', '2024-03-10', '2024-03-10', '101', '201', 40, 'notice', 1, 'notice', 1),"
        " ('a9', '2024-03-10', '2024-03-10', '201', '101', 5, 'dstnotice', 1, 'dstnotice', 1),"
        " ('9', '2024-03-11', '2024-03-11', '101', '201', 999, 'notice', 2, 'notice', 2),"
        " ('70', '2024-03-05', '2024-03-05', '101', '201', 30, 'storlsn', 1, 'stordoc', 70),"
        " ('70', '2024-03-05', '2024-03-05', '101', '201', 4.5, 'storlsn', 2, 'stordoc', 70),"
        " ('71', '2024-03-20', '2024-03-20', '201', '101', 12, 'storlsn', 3, 'stordoc', 71);"));
    Db = amb::test::OpenCurrentOnTest();
    // TearDown leaves the form list standing, so it is created only when there is none yet.
    if (!FormList()) CreateFormList();
    InstallPrompterHooks();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    billtest::AddBuhSection(*Arm, Db);
    auto* cou = static_cast<TCouSection*>(Arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")));
    // Centre 7 is the sender of all three seeded notices, so the windows open from the sender's
    // side.
    cou->CouNo = 7;
    SetCurrentPlanId(QStringLiteral("P1"));
  }
  // Releases in the reverse order of SetUp: the grid while its arm still stands, the database
  // last.
  void TearDown() override {
    Grid.reset();
    Arm.reset();
    ResetBuhState();
    FreeCurrentDatabase();
  }
  void Open() {
    Grid = std::make_unique<TGridNotice>();
    Grid->ShowPlain();
    Grid->Reopen();
    QApplication::processEvents();
  }
  // Leaves the data set at its end, so Locate has to run before an action. Sums are read as text
  // with a decimal comma, and a side without entries gives an empty string, not 0.
  QString Rows() {
    QStringList rows;
    TDataSet* ds = Grid->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      rows << ds->FieldByName(QStringLiteral("NumReg"))->AsString() + QLatin1Char(' ') + ds->FieldByName(QStringLiteral("PrvSumSrc"))->AsString() +
                  QLatin1Char('/') + ds->FieldByName(QStringLiteral("PrvSumDst"))->AsString();
    return rows.join(QLatin1Char('|'));
  }
  // On success the cursor stays on the notice found, and the action that follows works on that
  // row; on failure it stands at the end.
  bool Locate(int Id) {
    TDataSet* ds = Grid->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      if (ds->FieldByName(QStringLiteral("Id"))->AsInteger() == Id) return true;
    return false;
  }
  // Numbers of notice 1's entries on both sides, "a9,a9" from the seed. Admin is a separate
  // connection, so it sees a change made by the window only once that change is committed.
  QString EntryNumbers() { return Admin->Scalar(QStringLiteral("SELECT string_agg(NumDoc, ',' ORDER BY KeyProv) FROM BUHPROV WHERE Doc_Id=1 AND Table_Id IN ('notice','dstnotice')")); }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TCustomArm> Arm;
  std::unique_ptr<TGridNotice> Grid;
  // Borrowed pointer: the fixture does not delete it, and it must not be used after
  // FreeCurrentDatabase.
  TAmbDatabase* Db = nullptr;
};

// The sender's sum of a stock document's notice comes from the document's entries, that of a
// notice by hand from its own; the recipient's through the attached documents; "9" before "10".
TEST_F(NoticeWindowsTest, ListSumsBySourceAndNumberOrder) {
  Open();
  // Numbers are text, yet 9 precedes 10 and the lettered a9 comes last. Notice 3 has no entries,
  // hence the bare slash after its number.
  EXPECT_EQ(Rows(), QStringLiteral("9 34,5/12|10 /|a9 40/5"));
  // The total adds the notices' own SumAll, 100 + 34.5 + 10 = 144.5, not the entry sums shown in
  // the rows.
  EXPECT_EQ(Grid->LTotals->text(), U("Итого: 144,50"));
  // The nomenclature group keeps the notices with a matching line, or, inverted, the others.
  auto* name = static_cast<TFltString*>(EnsureDBFlt(Grid.get())->FindFieldByName(QStringLiteral("FltNomName"), QStringLiteral("TFltString")));
  ASSERT_NE(name, nullptr);
  // A lower-case fragment has to find "Бумага", so the match is on part of the text and ignores
  // letter case.
  name->Value = U("бум");
  name->SetIsOn(true);
  name->ParentField()->SetIsOn(true);
  Grid->Reopen();
  EXPECT_EQ(Rows(), QStringLiteral("a9 40/5"));
  // Notices 2 and 3 have no lines at all, so the inverted group must also keep a notice without
  // lines, not just one whose lines fail to match.
  name->ParentField()->SetInverted(true);
  Grid->Reopen();
  EXPECT_EQ(Rows(), QStringLiteral("9 34,5/12|10 /"));
}

// Deleting a notice removes its entries, lines and links; one with entries in the closed period is
// opened for viewing instead, with the message.
TEST_F(NoticeWindowsTest, DeleteRefusedInClosedPeriodElseTakesAll) {
  // Both the notice and its own entry move behind the closing date 2023-12-31; the entries of
  // stock document 70 keep their 2024 dates.
  Admin->Exec(QStringLiteral("UPDATE AmbNotice SET DateReg='2023-06-01' WHERE ID=2;"
                             "UPDATE BUHPROV SET DateReg='2023-06-01' WHERE HTable_Id='notice' AND HDoc_Id=2"));
  Open();
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  int mode = 0;
  // The handler has to close the window itself, here by Cancel; until then ExecuteAction stays
  // inside the modal call.
  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TFormNotice*>(Window);
    ASSERT_NE(form, nullptr);
    mode = form->Mode;
    form->BtnCancel->click();
  });
  ASSERT_TRUE(Locate(2));
  Grid->ExecuteAction(actDelete);
  EXPECT_EQ(mode, actView);
  // Deletion has its own text, broken by a carriage return; the window's message about a refused
  // date is worded differently and uses a line feed.
  EXPECT_EQ(prompter.Texts().value(0), U("Дата документа \rменьше даты последнего закрытого периода проводок"));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM AmbNotice WHERE ID=2")), QStringLiteral("1"));

  prompter.Clear();
  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TFormNotice*>(Window);
    ASSERT_NE(form, nullptr);
    form->BtnOk->click();
  });
  ASSERT_TRUE(Locate(1));
  Grid->ExecuteAction(actDelete);
  // Counts cannot be negative, so a sum of 0 proves each of them 0. The lines are counted without
  // a filter because the seed's only line belongs to notice 1.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT (SELECT count(*) FROM AmbNotice WHERE ID=1)+(SELECT count(*) FROM AmbNoticeLst)+"
                                         "(SELECT count(*) FROM BUHPROV WHERE Doc_Id=1 AND Table_Id IN ('notice','dstnotice'))")),
            QStringLiteral("0"));
}

// The window: its four pages; a number retyped in another letter case leaves the entries alone,
// another number rewrites both sides'; a date in the closed period is refused.
TEST_F(NoticeWindowsTest, WindowKeepsEntriesInStep) {
  Open();
  amb::test::ScriptedPrompter prompter;
  // The date is refused when the clerk leaves it and again when the clerk saves.
  prompter.Answer(IDOK).Answer(IDOK).Answer(IDOK);
  QString tabs, afterCase, afterNew;
  bool refused = false;
  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TFormNotice*>(Window);
    ASSERT_NE(form, nullptr);
    for (int i = 0; i < form->Pages->count(); ++i) tabs += form->Pages->tabText(i) + QLatin1Char('|');
    // Each page as the clerk opens it, by its tab.
    for (int i = 0; i < form->Pages->count(); ++i) {
      // A real click on the tab goes through the same signals as a clerk's, so a page that is
      // built on opening gets built here.
      QTabBar* bar = form->Pages->tabBar();
      QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(i).center());
      QApplication::processEvents();
      amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/notice-window-%1.png").arg(i + 1));
      // The page's form may be absent from the list or null; both end as nullptr and fail the
      // check below instead of being dereferenced.
      TAmbForm* page = int(form->PageForms.size()) > i ? form->PageForms[size_t(i)].data() : nullptr;
      EXPECT_TRUE(page && page->isVisible()) << "page " << i;
    }
    // The page constants serve as indexes into PageForms as well as page numbers for
    // AllowedPageActions.
    auto* docs = qobject_cast<TGridNoticeDstDoc*>(form->PageForms[TFormNotice::PgDstDoc].data());
    ASSERT_NE(docs, nullptr);
    EXPECT_EQ(qobject_cast<QAction*>(docs->FindActionControl(actDelete))->text(), U("Отцепить"));
    // Setting the text is not enough: it is then posted to the field, and last the edit is told to
    // update the record, which is where the window can react to the new value.
    auto retype = [&](TAmbEditCustom* Edit, const QString& Text) {
      Edit->setText(Text);
      Edit->PostToField();
      Edit->DoUpdateRecord();
    };
    retype(form->ENumReg, QStringLiteral("A9"));
    // Read before OK is pressed, so the entries have to follow the number on the change itself,
    // not on saving.
    afterCase = EntryNumbers();
    retype(form->ENumReg, QStringLiteral("b7"));
    afterNew = EntryNumbers();
    retype(form->EDateReg, QStringLiteral("01.06.2023"));
    form->BtnOk->click();
    QApplication::processEvents();
    // Still visible after OK means the save was refused and the clerk keeps the window to correct
    // the date.
    refused = form->isVisible();
    // A date of the open period is taken.
    retype(form->EDateReg, QStringLiteral("10.03.2024"));
    // This click has to succeed: if the date were still refused, the window would stay open and
    // ExecuteAction would not return.
    form->BtnOk->click();
  });
  ASSERT_TRUE(Locate(1));
  EXPECT_TRUE(Grid->ExecuteAction(actChange));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT NumReg||' '||DateReg::date FROM AmbNotice WHERE ID=1")), QStringLiteral("b7 2024-03-10"));
  EXPECT_EQ(tabs, U("Содержание|Проводки отправителя|Проводки получателя|Документы получателя|"));
  EXPECT_EQ(afterCase, QStringLiteral("a9,a9"));
  EXPECT_EQ(afterNew, QStringLiteral("b7,b7"));
  EXPECT_TRUE(refused);
  QStringList texts = prompter.Texts();
  prompter.Clear();
  // Three answers were queued but two messages are required, one on leaving the date and one on
  // saving; a further one is tolerated.
  ASSERT_GE(texts.size(), 2);
  for (const QString& text : texts.mid(0, 2)) EXPECT_EQ(text, U("Дата регистрации меньше даты\nпоследнего закрытого периода проводок"));
}

// The lines page names a line's unit as a clerk reads it, by its symbol.
TEST_F(NoticeWindowsTest, LinesShowTheUnitBySymbol) {
  // Code, name and symbol all differ (796, "Штука", "шт"), so the result shows which was taken:
  // the field is called EiShifr but must display StdName.
  Admin->Exec(U("DELETE FROM reference WHERE code=9102;"
                "INSERT INTO reference (code, type, shifr, name, StdName) VALUES (9102, '121', '796', 'Штука', 'шт');"
                "UPDATE AmbNoticeLst SET EdIzm=9102 WHERE Id=1;"));
  Open();
  ASSERT_TRUE(Locate(1));
  QString unit;
  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TFormNotice*>(Window);
    ASSERT_NE(form, nullptr);
    QTabBar* bar = form->Pages->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(TFormNotice::PgLst).center());
    QApplication::processEvents();
    auto* lines = qobject_cast<TGridNoticeLst*>(form->PageForms[TFormNotice::PgLst].data());
    // If the page did not open, unit stays empty and the comparison after the window fails, with
    // no null data set touched.
    if (lines && lines->GetDataSet() && lines->GetDataSet()->Active())
      unit = lines->GetDataSet()->FieldByName(QStringLiteral("EiShifr"))->DisplayText();
    form->BtnCancel->click();
  });
  Grid->ExecuteAction(actView);
  EXPECT_EQ(unit, U("шт"));
  // SetUp clears only code 9101 from reference, so this test removes its own row.
  Admin->Exec(U("DELETE FROM reference WHERE code=9102"));
}

}  // namespace

namespace {

// Builds a workbook with placeholders in a temporary folder and returns its bytes. The folder goes
// away on return, so the file must be read back before that; if it cannot be opened, the result is
// an empty array.
QByteArray NoticePrintTemplate() {
  QTemporaryDir dir;
  const QByteArray file = dir.filePath(QStringLiteral("notice.xlsx")).toLocal8Bit();
  lxw_workbook* wb = workbook_new(file.constData());
  lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
  worksheet_write_string(ws, 0, 0, "{Hdr.NumReg}", nullptr);
  worksheet_write_string(ws, 0, 1, "{@SrcName}", nullptr);
  worksheet_write_string(ws, 0, 2, "{@ZaPer}", nullptr);
  worksheet_write_string(ws, 0, 3, "{@Comm}", nullptr);
  worksheet_write_string(ws, 2, 0, "{List.Descr}", nullptr);
  worksheet_write_string(ws, 2, 1, "{List.SumBase}", nullptr);
  worksheet_write_string(ws, 2, 2, "{List.debet}", nullptr);
  worksheet_write_string(ws, 2, 3, "{List.credit}", nullptr);
  // The named ranges mark the heading and the row repeated for the list. Cells are written with
  // rows counted from 0 but named from 1, so row 2 above is $A$3 in "Lst".
  workbook_define_name(wb, "Hdr", "=Sheet1!$A$1:$D$1");
  workbook_define_name(wb, "Lst", "=Sheet1!$A$3:$D$3");
  // The file is written only here, and the call also frees the workbook, so wb and ws are dead
  // afterwards.
  workbook_close(wb);
  QFile f(QString::fromLocal8Bit(file));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The printed notice of a notice by hand: its entries beside its lines by position, an entry
// beyond the lines on a row of its own; the sender's name and the period in words.
TEST_F(NoticeWindowsTest, PrintedNoticeMatchesEntriesToLines) {
  // DebCBC is set before the second entry is inserted, so only the entry of 40 carries "000"; the
  // one of 7 must print its debit as plain 101.
  Admin->Exec(U("INSERT INTO Firm (code, shifr, name) VALUES (1, 'С', 'ГБУ Центр') ON CONFLICT (code) DO UPDATE SET name = EXCLUDED.name;"
                "UPDATE AmbReg SET FirmCode=1 WHERE Id=7; UPDATE AmbNotice SET Comm='срочно' WHERE ID=1;"
                "UPDATE BUHPROV SET DebCBC='000' WHERE HTable_Id='notice' AND HDoc_Id=1;"
                "INSERT INTO BUHPROV (Deb, Cre, SumPrv, Table_Id, Doc_Id, HTable_Id, HDoc_Id) VALUES ('101', '201', 7, 'notice', 1, 'notice', 1);"
                "DELETE FROM XLReportHdr;"));
  // The template travels inside the SQL text, so its bytes are written as a hexadecimal bytea
  // literal.
  Admin->Exec(QStringLiteral("INSERT INTO XLReportHdr (Arm, Name, Template) VALUES ('invoice', ") + U("'Изв.'") + QStringLiteral(", '\\x") +
              QString::fromLatin1(NoticePrintTemplate().toHex()) + QStringLiteral("'::bytea)"));
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("out.xlsx"));
  ASSERT_TRUE(PrepareNoticePrint(1, file));
  // The line prints 40, the sum of its entry, and not its own base of 100. The second entry has no
  // line to stand beside and gets a row without a description.
  EXPECT_EQ(prtest::SheetRows(file), (QStringList{U("a9|ГБУ Центр|за Март 2024|Примечание: срочно"), U("Бумага|40|000 - 101|201"), U("7|101|201")}));
}

}  // namespace

namespace {

// A copy is the own centre's, stamped anew and numbered next in its date's year.
TEST_F(NoticeWindowsTest, CopyTakesTheNextNumberOfItsYear) {
  // A decoy with the highest key but dated 2025: the copy of a 2024 notice must ignore its 40 and
  // follow the "10" of notice 3.
  Admin->Exec(QStringLiteral("INSERT INTO AmbNotice (ID, NumReg, DateReg, SrcReg, DstReg, CodeType) VALUES (9, '40', '2025-01-01', 7, 8, 9101)"));
  Open();
  amb::test::ScriptedPrompter prompter;
  QString number;
  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TFormNotice*>(Window);
    ASSERT_NE(form, nullptr);
    // Taken as the window opens, so the number is already assigned before the clerk saves.
    number = form->ENumReg->text();
    form->BtnOk->click();
  });
  ASSERT_TRUE(Locate(1));
  EXPECT_TRUE(Grid->ExecuteAction(actCopy));
  EXPECT_EQ(number, QStringLiteral("11"));
  // The copy is the notice with the highest key. Its line count of 0 shows that the line of notice
  // 1 is not copied along.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT NumReg||' '||SrcReg||' '||(UserID IS NOT NULL)||' '||(SELECT count(*) FROM AmbNoticeLst L "
                                         "WHERE L.HdrCode=N.ID) FROM AmbNotice N WHERE ID=(SELECT MAX(ID) FROM AmbNotice)")),
            QStringLiteral("11 7 true 0"));
}

}  // namespace
