// The registry windows driven as the clerk drives them: the received list with its delete
// guard and import, the header window with its lines, the report with its totals line.
#include "AmbDatabase.h"
#include "AmbPageControl.h"
#include "AmbFormList.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "DBFlt.h"
#include "DateEdit.h"
#include "FldEdit.h"
#include "FltField.h"
#include "FltFlags.h"
#include "FltForm.h"
#include "FltSelect.h"
#include "FltNumeric.h"
#include "BilPlace.h"
#include "GridPayDoc.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "SetlRegistry.h"
#include "SetlRegistryFixture.h"
#include "SetlRight.h"
#include "SetlSection.h"
#include "SetlWindows.h"
#include "TableRec.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <ostream>

// Drives the registry windows through their buttons, tabs and filters, and compares what they show
// with what SQL finds in the tables. The fixture writes three registries with fixed keys and opens
// the workstation; each test then shows a window, triggers an action and lets the event loop run
// before checking. Questions to the user are answered by hooks, a scripted prompter or a modal
// handler, and these must be installed before the action that raises the question, because a modal
// window holds up the test until something closes it.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// The seeded data carries the numbers used below. Registry 70 is received and has lines of 100,
// 480 and 0, so it sums to 580. Registry 71 is received, has no lines, and owns packet '71' with
// one payment. Registry 72 is of the terminated kind with one line of 215.30. The packet '-1'
// means that no payments have been generated yet.
class SetlWindowsTest : public SetlRegistryTestBase {
protected:
  void SetUp() override {
    // The sequence is set to 100 after the inserts with explicit keys, so the next registry a
    // window creates gets 101 and cannot collide with 70 to 72.
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U("DELETE FROM AgrParStr; DELETE FROM AmbIniFile; DELETE FROM AgrBnkHdr; DELETE FROM pay;"
                  "INSERT INTO AgrBnkHdr (i_key, FlgDir, DateReg, ReeNum, PayPacket, SysKind) VALUES"
                  " (70, 1, '2026-12-05', '17', '-1', 0), (71, 1, '2026-12-06', '18', '71', 0), (72, 3, '2026-12-06', '3', '-1', NULL);"
                  "INSERT INTO AgrBnk (HdrCode, PayCode, PayName, Address, RestSum, Comm, Place) VALUES"
                  " (70, 4501, 'ПЕТРОВ ИВАН СЕРГЕЕВИЧ', 'ГОРОД,МИРА,10,5', 100, NULL, 'flat'),"
                  " (70, 4503, 'ВОЛКОВ ПЁТР ИЛЬИЧ', 'ГОРОД,САДОВАЯ,3,44', 480, NULL, 'errflat'),"
                  " (70, 0, 'ЗАЙЦЕВА А.П.', 'ГОРОД,ЛЕСНАЯ,18,2', 0, 'Код=45О4,Сумма=1О0', 'flat'),"
                  " (72, 4504, 'Зайцева Анна Павловна', 'Город,Лесная,18,2', 215.30, NULL, 'flat');"
                  "INSERT INTO pay (FlgDir, Packet, SumPrc) VALUES (0, '71', 5);"
                  "SELECT setval(pg_get_serial_sequence('agrbnkhdr', 'i_key'), 100);"));
    // A failed ASSERT inside a helper only leaves the helper; the wrapper carries the failure on,
    // so that the test stops here as well.
    ASSERT_NO_FATAL_FAILURE(OpenWorkstation({kSetlSectionName}, false));
  }
  // Registry header Key read into Rec (made on first use).
  static void ReadHeader(int Key, std::unique_ptr<TTableRec>& Rec) {
    // A record that already exists is emptied before the new key is set, so no value of the
    // previous registry can remain in it.
    if (Rec) Rec->ClearValues();
    else Rec = CreateTableRec(CurrentDatabaseName(), QStringLiteral("AgrBnkHdr"), QStringLiteral("i_key"), QString());
    Rec->FieldByName(QStringLiteral("i_key"))->SetAsInteger(Key);
    ASSERT_TRUE(Rec->Read());
  }
  // The header window over Rec in Mode, shown, with its lines page.
  static void OpenHeader(TTableRec& Rec, int Mode, std::unique_ptr<TFormSetlHdr>& Form, TGridSetl*& Lines) {
    // The window works on the caller's record; the tests declare the record before the window, so
    // the window is destroyed first.
    Form.reset(TChildFormAvto::CreateForRecord<TFormSetlHdr>(nullptr, Mode, &Rec));
    Form->show();
    // The lines page is asked for only after the pending events of the show have run.
    QApplication::processEvents();
    Lines = qobject_cast<TGridSetl*>(Form->GetPageForm(0));
    ASSERT_NE(Lines, nullptr);
  }
};

TEST_F(SetlWindowsTest, ReceivedListGuardsDeletionAndImports) {
  TGridSetlHdr list;
  // Two of the three seeded registries are listed, since 72 is of another kind.
  ShowRegistryList(list, kRegReceived);
  EXPECT_EQ(list.windowTitle(), U("Принятые реестры"));
  // Received registries come from files, so adding by hand must be out of reach; a hidden button
  // and a disabled one are equally acceptable.
  EXPECT_FALSE(list.BtnAdd->isVisible() && list.BtnAdd->isEnabled());
  EXPECT_TRUE(list.BtnLoad->isVisible());
  EXPECT_FALSE(list.BtnSave->isVisible());
  TDataSet* ds = list.GetDataSet();
  ASSERT_TRUE(ds && ds->Active());
  EXPECT_EQ(list.GetRecordCount(), 2);
  ASSERT_TRUE(ds->Locate(QStringLiteral("i_key"), Variant(70), 0));
  // The sum and the count come from the lines: 100 + 480 + 0 = 580 over 3 lines, the failed one
  // included.
  EXPECT_EQ(ds->FieldByName(QStringLiteral("RestSum"))->AsCurrency(), Currency::FromInt(580));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("LstCnt"))->AsInteger(), 3);

  // Registry 71 has payments: the clerk is told to delete them first, and it stays.
  ASSERT_TRUE(ds->Locate(QStringLiteral("i_key"), Variant(71), 0));
  {
    // The prompter is in force for this block only, with one answer ready for the single message
    // expected.
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    list.BtnDelete->trigger();
    QApplication::processEvents();
    EXPECT_EQ(prompter.Texts(), QStringList{U("Вначале удалите платежи!")});
  }
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AgrBnkHdr WHERE i_key=71")), QStringLiteral("1"));

  // Three files, a bad amount in the second: two registries, the third file unread.
  QTemporaryDir dir;
  // The files differ in the last field, the amount: "10.00" and "7" are readable, "1,5" with its
  // comma is not. The list's size before each append numbers the names r0 to r2. They lie in a
  // temporary directory that must outlive both imports.
  QStringList files;
  for (const char* text : {"A;B;4501;10.00\r\n", "A;B;4501;1,5\r\n", "A;B;4501;7\r\n"}) {
    files << dir.filePath(QStringLiteral("r%1.txt").arg(files.size()));
    QFile f(files.back());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  // Stands in for the file dialog; returning the list is the same as choosing those files.
  list.AskImportFiles = [&] { return files; };
  {
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    list.BtnLoad->trigger();
    QApplication::processEvents();
    EXPECT_EQ(prompter.Texts(), QStringList{U("Были ошибки чтения")});
  }
  // Two seeded registries plus two imported ones: the file with the bad amount still yields its
  // registry, and reading stops after it.
  EXPECT_EQ(list.GetRecordCount(), 4);
  // 7 occurs only in the third file, so its absence shows that the file was not read.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AgrBnk WHERE RestSum = 7")), QStringLiteral("0"));

  // One file: the header window opens; cancelling it removes the new registry.
  list.AskImportFiles = [&] { return QStringList{files[2]}; };
  // The handler waits for the header window that opens over the imported registry and cancels it.
  amb::test::onModal([](QWidget* w) {
    auto* form = qobject_cast<TChildFormAvto*>(w);
    ASSERT_NE(form, nullptr);
    form->BtnCancel->click();
  });
  list.BtnLoad->trigger();
  QApplication::processEvents();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AgrBnk WHERE RestSum = 7")), QStringLiteral("0"));
  // Still 70, 71 and the two from the first import: the cancel removed the header as well as its
  // line.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AgrBnkHdr WHERE FlgDir = 1")), QStringLiteral("4"));
}

// The received list filters by type and service on the names of the working table, and by the
// payment system, whose column it shows by name.
TEST_F(SetlWindowsTest, ReceivedListFilters) {
  // The filter is set by reference code while a registry stores the shifr: code 91102 has shifr 6,
  // which is registry 71, and code 91201 has shifr 30, which is registry 70. The two registries
  // also differ in SysKind, 0 and 1, so each case singles out exactly one of them.
  Admin->Exec(U("DELETE FROM reference WHERE code IN (91101, 91102, 91201);"
                "INSERT INTO reference (code, type, shifr, name) VALUES (91101, 'EPType', '5', 'Платежи'),"
                " (91102, 'EPType', '6', 'Долги'), (91201, 'EPServic', '30', 'Охрана квартир');"
                "UPDATE AgrBnkHdr SET Type = 5, Service = 30 WHERE i_key = 70;"
                "UPDATE AgrBnkHdr SET Type = 6, SysKind = 1 WHERE i_key = 71"));
  TGridSetlHdr list;
  const QStringList columns = ShowRegistryList(list, kRegReceived);
  ASSERT_FALSE(columns.isEmpty());
  EXPECT_TRUE(columns.join(QLatin1Char('\n')).contains(U("Платежная система;SysKind;15")));
  TDataSet* ds = list.GetDataSet();
  ASSERT_TRUE(ds->Locate(QStringLiteral("i_key"), Variant(71), 0));
  // The column holds 1 and must be shown as the name of the system.
  EXPECT_EQ(ds->FieldByName(QStringLiteral("SysKind"))->DisplayText(), U("Сбербанк"));

  auto* type = qobject_cast<TFltSelect*>(list.FltType);
  auto* service = qobject_cast<TFltSelect*>(list.FltService);
  auto* sys = qobject_cast<TFltBits*>(list.FltSysKind);
  // The list gives its filters as a general type; a null cast here would mean that a filter is of
  // another class than the cases expect.
  ASSERT_TRUE(type && service && sys);
  struct TCase {
    const char* Name;
    std::function<void()> Set;
    QString Keys;
  };
  const std::vector<TCase> cases{
      {"type", [&] { type->SetValue(Variant(91102)); type->SetIsOn(true); }, QStringLiteral("71")},
      {"service", [&] { service->SetValue(Variant(91201)); service->SetIsOn(true); }, QStringLiteral("70")},
      {"city system", [&] { sys->SetItemChecked(0, true); }, QStringLiteral("70")},
      {"savings bank", [&] { sys->SetItemChecked(1, true); }, QStringLiteral("71")},
  };
  for (const TCase& c : cases) {
    // The filters add up, so one left on from the case before could empty the list: type 6 and
    // service 30 never meet in one registry.
    for (TFltField* f : {list.FltType, list.FltService, list.FltSysKind}) f->SetIsOn(false);
    // The payment-system cases only tick an item and never switch the filter on, so ticking alone
    // has to activate it, and old ticks must be cleared.
    sys->SetItemChecked(0, false);
    sys->SetItemChecked(1, false);
    c.Set();
    // A changed filter takes effect when the list is opened again.
    list.Reopen();
    QStringList keys;
    for (int i = 0; i < ds->RecordCount(); ++i) {
      // Makes row i the current one for the reads in this pass.
      TActiveRowScope row(*ds, i);
      keys << ds->FieldByName(QStringLiteral("i_key"))->AsString();
    }
    // The order of the rows is not under test, so the keys are sorted before they are compared.
    keys.sort();
    EXPECT_EQ(keys.join(QLatin1Char(',')), c.Keys) << c.Name;
  }
}

TEST_F(SetlWindowsTest, HeaderWindowWithItsLines) {
  std::unique_ptr<TTableRec> rec;
  ASSERT_NO_FATAL_FAILURE(ReadHeader(70, rec));
  // Opened for viewing only; the tests that change lines use actChange.
  std::unique_ptr<TFormSetlHdr> form(TChildFormAvto::CreateForRecord<TFormSetlHdr>(nullptr, actView, rec.get()));
  // A fixed size keeps the screenshot below comparable between runs.
  form->resize(900, 460);
  form->show();
  QApplication::processEvents();
  EXPECT_TRUE(form->windowTitle().startsWith(U("Принятый реестр системы \"Город\""))) << form->windowTitle().toStdString();
  auto* lines = qobject_cast<TGridSetl*>(form->GetPageForm(0));
  ASSERT_NE(lines, nullptr);
  // The line with the import error is listed along with the two good ones.
  EXPECT_EQ(lines->GetRecordCount(), 3);
  QStringList columns;
  lines->GetColumns(columns);
  EXPECT_TRUE(columns.join(QLatin1Char('\n')).contains(U("Ошибка импорта;Comm")));
  EXPECT_TRUE(columns.join(QLatin1Char('\n')).contains(U("Сумма;RestSum")));
  TDataSet* ds = lines->GetDataSet();
  ASSERT_TRUE(ds->Locate(QStringLiteral("PayCode"), Variant(4503), 0));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("Place"))->AsString(), QStringLiteral("errflat"));
  EXPECT_TRUE(amb::test::grabPng(form.get(), amb::test::screensFolder() + QStringLiteral("/setl_registry.png")));
}

// "Смена рабочего места" moves the current line, or every marked one, to the chosen place.
TEST_F(SetlWindowsTest, LinesChangeTheirPlace) {
  std::unique_ptr<TTableRec> rec;
  ASSERT_NO_FATAL_FAILURE(ReadHeader(70, rec));
  std::unique_ptr<TFormSetlHdr> form;
  TGridSetl* lines = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenHeader(*rec, actChange, form, lines));
  // Replaces the choice window: the place goes out through the reference, and true stands for OK.
  lines->AskPlace = [](QString& Place) {
    Place = QStringLiteral("guard");
    return true;
  };
  TDataSet* ds = lines->GetDataSet();
  // With nothing marked the action works on the current row, so the row has to be chosen first.
  ASSERT_TRUE(ds->Locate(QStringLiteral("PayCode"), Variant(4503), 0));
  lines->nChgPlace->trigger();
  QApplication::processEvents();
  // Comparing the list of codes with exactly 4503 shows both that this line moved and that its two
  // neighbours did not.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(PayCode::text, ',' ORDER BY PayCode) FROM AgrBnk WHERE HdrCode=70 AND Place='guard'")),
            QStringLiteral("4503"));
  // Now that lines are marked, the action takes the marked ones, including the line without a pay
  // code.
  lines->NSelAll->trigger();
  QApplication::processEvents();
  lines->nChgPlace->trigger();
  QApplication::processEvents();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AgrBnk WHERE HdrCode=70 AND Place='guard'")), QStringLiteral("3"));
}

// The lines filter out zero amounts; a savings-bank registry shows the payment order of each
// line, in the list and in the line window.
TEST_F(SetlWindowsTest, LinesOfASavingsBankRegistry) {
  // The registry becomes a savings-bank one before its header is read, because the window decides
  // on the payment-order columns from the record it is given.
  Admin->Exec(U("UPDATE AgrBnkHdr SET SysKind = 1 WHERE i_key = 70;"
                "UPDATE AgrBnk SET DatePay = '2026-12-04', NumPay = 812 WHERE HdrCode = 70 AND PayCode = 4501"));
  std::unique_ptr<TTableRec> rec;
  ASSERT_NO_FATAL_FAILURE(ReadHeader(70, rec));
  std::unique_ptr<TFormSetlHdr> form;
  TGridSetl* lines = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenHeader(*rec, actChange, form, lines));
  QStringList columns;
  lines->GetColumns(columns);
  // The line break in the expected text also checks that the two columns stand next to each other
  // in this order.
  EXPECT_TRUE(columns.join(QLatin1Char('\n')).contains(U("Оплачено;DatePay;10\n№ ПП;NumPay;10")));
  TDataSet* ds = lines->GetDataSet();
  ASSERT_TRUE(ds->Locate(QStringLiteral("PayCode"), Variant(4503), 0));
  // This line has no payment order, and its number must show as blank, not as 0.
  EXPECT_EQ(ds->FieldByName(QStringLiteral("NumPay"))->DisplayText(), QString());

  auto* nonZero = qobject_cast<TFltExist*>(static_cast<TDBFlt*>(lines->Flt)->FindFieldByName(QStringLiteral("FltSumRest"), QStringLiteral("TFltExist")));
  ASSERT_NE(nonZero, nullptr);
  nonZero->SetIsOn(true);
  lines->Reopen();
  // Of the three lines only the one with a zero amount drops out.
  EXPECT_EQ(lines->GetRecordCount(), 2);

  // The list has been reopened, so the line to view is chosen again.
  ASSERT_TRUE(ds->Locate(QStringLiteral("PayCode"), Variant(4501), 0));
  bool shown = false;
  QString sumLabel;
  // The handler only notes what it sees and closes the window; the values are checked once the
  // view action has returned.
  amb::test::onModal([&](QWidget* W) {
    auto* line = qobject_cast<TFormSetl*>(W);
    ASSERT_NE(line, nullptr);
    shown = line->EDatePay->isVisible() && line->ENumPay->isVisible();
    sumLabel = line->LRestSum->text();
    line->BtnCancel->click();
  });
  lines->BtnView->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(shown);
  EXPECT_EQ(sumLabel, U("Сумма"));
}

// A new sent registry asks its parameters first: a cancel makes nothing, the date asked dates the
// registry, and the values stay for the next one.
TEST_F(SetlWindowsTest, NewSentRegistryAsksItsParameters) {
  TGridSetlHdr list;
  list.SetRegistryKind(kRegSent);
  // The date filter is switched off so that the list is not limited by registration date.
  list.FltDateReg->SetIsOn(false);
  list.show();
  QApplication::processEvents();
  const QString before = Scalar(QStringLiteral("SELECT COUNT(*) FROM AgrBnkHdr"));

  QString title;
  QStringList fields;
  // OnExecute fires when the parameter window is about to run, and the modal handler is set up at
  // that moment. It notes the title and the field names, then cancels.
  TFltForm::OnExecute = [&](TFltForm*) {
    amb::test::onModal([&](QWidget* W) {
      auto* form = qobject_cast<TFltForm*>(W);
      ASSERT_NE(form, nullptr);
      title = form->Filter()->Title;
      for (int i = 0; i < form->Filter()->GetFieldCount(); ++i) fields << form->Filter()->GetField(i)->objectName();
      form->ButCancel->click();
    });
  };
  list.BtnAdd->trigger();
  QApplication::processEvents();
  EXPECT_EQ(title, U("Реестр"));
  EXPECT_EQ(fields, (QStringList{QStringLiteral("FltAddDate"), QStringLiteral("FltAgrDate"), QStringLiteral("FltAddRest"),
                                 QStringLiteral("FltAddPlace")}));
  // A cancel at the parameters must come before any insert.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AgrBnkHdr")), before);

  QString dated;
  TFltForm::OnExecute = [&](TFltForm*) {
    amb::test::onModal([&](QWidget* W) {
      auto* form = qobject_cast<TFltForm*>(W);
      ASSERT_NE(form, nullptr);
      // Field 0 is FltAddDate, as the list of names above has shown.
      auto* date = qobject_cast<TFltNumeric*>(form->Filter()->GetField(0));
      ASSERT_NE(date, nullptr);
      date->SetMinValue(TDateTime::EncodeDate(2026, 11, 30).Value());
      // OK closes the parameter window and leads straight to the header window, so the handler for
      // the second has to be waiting before the first is confirmed.
      amb::test::onModal([&](QWidget* H) {
        auto* header = qobject_cast<TFormSetlHdr*>(H);
        ASSERT_NE(header, nullptr);
        // The registry is already in the table while its window is open; the highest key among the
        // sent ones is the new one.
        dated = Scalar(QStringLiteral("SELECT DateReg::date FROM AgrBnkHdr WHERE FlgDir=2 ORDER BY i_key DESC LIMIT 1"));
        header->BtnCancel->click();
      });
      form->ButOk->click();
    });
  };
  list.BtnAdd->trigger();
  QApplication::processEvents();
  // The hook is static and refers to local variables of this test, so it must not outlive them.
  TFltForm::OnExecute = nullptr;
  EXPECT_EQ(dated, QStringLiteral("2026-11-30"));
  // Cancelling the header window took the new registry away again.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AgrBnkHdr")), before);
  // The list keeps its parameter filter between runs, so the date typed above is still there even
  // though the registry was cancelled.
  auto* kept = qobject_cast<TFltNumeric*>(list.ParamFilter()->GetField(0));
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(TDateTime(kept->MinValue()), TDateTime::EncodeDate(2026, 11, 30));
}

// "Платежи" lists the packet's payments; a generation turns to it on the new packet, and a second
// press only turns to it.
TEST_F(SetlWindowsTest, HeaderWindowPaymentsPage) {
  std::unique_ptr<TTableRec> rec;
  ASSERT_NO_FATAL_FAILURE(ReadHeader(71, rec));
  {
    // This window is closed at the end of the block, before the record is reused for registry 70.
    std::unique_ptr<TFormSetlHdr> form(TChildFormAvto::CreateForRecord<TFormSetlHdr>(nullptr, actView, rec.get()));
    form->show();
    QApplication::processEvents();
    // A received registry's payments open with the window.
    auto* pays = qobject_cast<TGridPayDoc*>(form->GetPageForm(1));
    ASSERT_NE(pays, nullptr);
    // A real click on the middle of the tab, so that the page change takes the same path as for
    // the clerk.
    QTest::mouseClick(form->Pages->tabBar(), Qt::LeftButton, {}, form->Pages->tabBar()->tabRect(1).center());
    QApplication::processEvents();
    // The single payment seeded with packet '71'.
    EXPECT_EQ(pays->GetRecordCount(), 1);
    EXPECT_EQ(pays->Place()->Id(), QStringLiteral("flat"));
    EXPECT_EQ(pays->Place()->Direction, 0);
    // The page lists payments for reading; adding one by hand must not be on offer here.
    EXPECT_FALSE(pays->BtnAdd->isVisible() && pays->BtnAdd->isEnabled());
  }

  ASSERT_NO_FATAL_FAILURE(ReadHeader(70, rec));
  std::unique_ptr<TFormSetlHdr> form;
  TGridSetl* lines = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenHeader(*rec, actChange, form, lines));
  // Counts how often the payment date is asked, which tells a real generation from a mere change
  // of page.
  int asked = 0;
  lines->AskPayDate = [&](TDateTime& Date) {
    ++asked;
    Date = TDateTime::EncodeDate(2026, 12, 7);
    return true;
  };
  {
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    lines->NGenerate->trigger();
    QApplication::processEvents();
  }
  const QString packet = Scalar(QStringLiteral("SELECT PayPacket FROM AgrBnkHdr WHERE i_key=70"));
  // The packet takes the registry's own key in place of '-1'.
  EXPECT_EQ(packet, QStringLiteral("70"));
  EXPECT_EQ(form->Pages->currentIndex(), 1);
  auto* pays = qobject_cast<TGridPayDoc*>(form->GetPageForm(1));
  ASSERT_NE(pays, nullptr);
  EXPECT_EQ(pays->PacketKey(), packet);
  EXPECT_EQ(pays->GetRecordCount(), Scalar(QStringLiteral("SELECT COUNT(*) FROM pay WHERE Packet='70'")).toInt());
  // Without this, the comparison above would also hold if nothing had been generated and both
  // counts were 0.
  EXPECT_GT(pays->GetRecordCount(), 0);
  form->resize(900, 460);
  EXPECT_TRUE(amb::test::grabPng(form.get(), amb::test::screensFolder() + QStringLiteral("/setl_registry_payments.png")));

  // Back to the lines first, otherwise the second press could not be seen to turn the page.
  QTest::mouseClick(form->Pages->tabBar(), Qt::LeftButton, {}, form->Pages->tabBar()->tabRect(0).center());
  QApplication::processEvents();
  lines->NGenerate->trigger();
  QApplication::processEvents();
  // The packet already exists, so the date is not asked again and no prompter answer is needed.
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(form->Pages->currentIndex(), 1);

  // A terminated registry has no payments page.
  ASSERT_NO_FATAL_FAILURE(ReadHeader(72, rec));
  std::unique_ptr<TFormSetlHdr> terminated(TChildFormAvto::CreateForRecord<TFormSetlHdr>(nullptr, actView, rec.get()));
  terminated->show();
  QApplication::processEvents();
  // The tab is hidden and its page is not created at all, so code that asks for the page must
  // expect null.
  EXPECT_FALSE(terminated->Pages->isTabVisible(1));
  EXPECT_EQ(terminated->GetPageForm(1), nullptr);
}

TEST_F(SetlWindowsTest, ReportShowsReceivedAsPaidWithoutTerminated) {
  {
    // "Сумма" from 0.5 up leaves the zero line of a bad import out until it is switched off.
    TRepSetl all;
    all.show();
    QApplication::processEvents();
    // Registry 70 gives the lines of 100 and 480. The line of 215.30 in terminated registry 72
    // also passes the amount filter but is not counted, since the report leaves that kind out.
    EXPECT_EQ(all.GetRecordCount(), 2);
    TFltField* sum = static_cast<TDBFlt*>(all.Flt)->FindFieldByName(QStringLiteral("FltRestSum"), QStringLiteral("TFltReal"));
    ASSERT_NE(sum, nullptr);
    sum->SetIsOn(false);
    all.Reopen();
    // The zero line joins in, and the terminated registry still does not.
    EXPECT_EQ(all.GetRecordCount(), 3);
  }
  // Leaves a single line of 100, so that the totals can be checked by hand.
  Admin->Exec(QStringLiteral("DELETE FROM AgrBnk WHERE HdrCode = 70 AND RestSum <> 100"));
  TRepSetl rep;
  rep.show();
  QApplication::processEvents();
  ASSERT_EQ(rep.GetRecordCount(), 1);
  TDataSet* ds = rep.GetDataSet();
  EXPECT_EQ(ds->FieldByName(QStringLiteral("OutSum"))->AsCurrency(), Currency());
  EXPECT_EQ(ds->FieldByName(QStringLiteral("InSum"))->AsCurrency(), Currency::FromInt(100));
  // The balance is issued minus paid, 0 - 100 = -100. An issued total of zero prints as an empty
  // place, hence the two spaces in the expected text.
  EXPECT_EQ(rep.LTotals->text(), U(" Кол-во записей : 1 выставлено :  оплачено : 100 остаток : -100"));
}

// The payment system is named only for kind 1. A system it does not know, such as 5, leaves the
// bare kind, kinds 2 and 3 ignore the system, and an unknown kind gives an empty text.
TEST(SetlTexts, KindsAndSystems) {
  EXPECT_EQ(RegistryKindText(1, 0), U("Принятый реестр системы \"Город\""));
  EXPECT_EQ(RegistryKindText(1, 1), U("Принятый реестр Сбербанка"));
  EXPECT_EQ(RegistryKindText(1, 5), U("Принятый реестр"));
  EXPECT_EQ(RegistryKindText(2, 1), U("Переданный реестр"));
  EXPECT_EQ(RegistryKindText(3, 0), U("Реестр расторгнутых"));
  EXPECT_EQ(RegistryKindText(4, 0), QString());
  EXPECT_EQ(PaymentSystemText(0), U("Система \"Город\""));
  EXPECT_EQ(PaymentSystemText(1), U("Сбербанк"));
  EXPECT_EQ(PaymentSystemText(2), QString());
}

}  // namespace
