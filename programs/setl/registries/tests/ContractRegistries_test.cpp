// Contract e-payment registries beside the payment-system ones: the export's code page by each
// family's own setting, the region stamped on a saved header, the received list without a
// packet, lines built with the contract's telephone, the inert payments action.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FltField.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "Prompter.h"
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
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

// Seeds matching registries in the AgrBnk and AgrElPay tables and drives the real windows over
// them. Each test first replaces the list's file and question callbacks or queues a modal handler,
// then triggers the action, because the dialogs would otherwise wait for a clerk. Results are
// checked in the window and, through Scalar, in the tables, so a window that only looks right
// still fails. The tests share the rows written by SetUp and depend on their keys: 60 and 80 are
// sent registries, 81 is a received one.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// EXPECT rather than ASSERT, since gtest's ASSERT macros need a function returning void. When the
// file can't be opened the test is already marked failed and the result is empty. AMB_SOURCE_DIR
// has to be a string literal, because it is joined to the path at compile time.
QByteArray Golden(const char* Name) {
  QFile f(QStringLiteral(AMB_SOURCE_DIR "/programs/setl/registries/tests/golden/") + QString::fromLatin1(Name));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << Name;
  return f.readAll();
}

class ContractRegistriesTest : public SetlRegistryTestBase {
protected:
  void SetUp() override {
    // The lines of registry 80 are copied from registry 60 by the SELECT, so both families hold
    // the same payers and sums, and a difference between their exports can't come from the line
    // data. Registry 81 starts without a region and its line without a telephone.
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // The same two payers in a sent registry of each family; WinOut on in both sections.
    Admin->Exec(U("DELETE FROM AgrParStr; DELETE FROM AmbIniFile; DELETE FROM AgrBnkHdr; DELETE FROM AgrBnk;"
                  " DELETE FROM AgrElPayHdr; DELETE FROM AgrElPayLst; DELETE FROM pay;"
                  "INSERT INTO AgrParStr (Section, Name, Value) VALUES ('Setl','WinOut','1'), ('AllSetl','WinOut','1');"
                  "INSERT INTO AgrBnkHdr (i_key, FlgDir, DateReg, Type, Service, PayPacket) VALUES (60, 2, '2010-03-25', 3, 7, '-1');"
                  "INSERT INTO AgrElPayHdr (i_key, FlgDir, DateReg, Type, Service, PayPacket, CouCode) VALUES"
                  " (80, 2, '2010-03-25', 3, 7, '-1', 20), (81, 1, '2010-03-26', 3, 7, '-1', NULL);"
                  "INSERT INTO AgrBnk (HdrCode, PayCode, PayName, Address, RestSum, Place) VALUES"
                  " (60, 1234, '  Абонент с.в. ', 'ул.Мира\\5', 150, 'flat'), (60, 77, 'Борисов; б.', 'г.Город;ул.Ленина 1', 150, 'flat'),"
                  " (60, 77, 'Борисов; б.', 'г.Город;ул.Ленина 1', 50, 'errflat');"
                  "INSERT INTO AgrElPayLst (HdrCode, PayCode, PayName, Address, RestSum, Place, Phonesms)"
                  " SELECT 80, PayCode, PayName, Address, RestSum, Place, '+7 900' FROM AgrBnk WHERE HdrCode = 60;"
                  "INSERT INTO AgrElPayLst (HdrCode, PayCode, PayName, Address, RestSum, Place, Phonesms) VALUES"
                  " (81, 1234, 'АБОНЕНТ', 'МИРА', 120, 'flat', NULL);"
                  "SELECT setval(pg_get_serial_sequence('agrelpayhdr', 'i_key'), 100);"));
    // A fatal failure inside the helper would return only from the helper; the wrapper ends SetUp
    // as well, and gtest then skips the test body.
    ASSERT_NO_FATAL_FAILURE(OpenWorkstation({kSetlSectionName, kAllSetlSectionName}, true));
  }
  // The key goes in before Read, which looks the row up by it. The caller owns the record.
  std::unique_ptr<TTableRec> Header(int Key) {
    std::unique_ptr<TTableRec> rec = CreateTableRec(CurrentDatabaseName(), QStringLiteral("AgrElPayHdr"), QStringLiteral("i_key"), QString());
    rec->FieldByName(QStringLiteral("i_key"))->SetAsInteger(Key);
    EXPECT_TRUE(rec->Read());
    return rec;
  }
};

// WinOut 1 means DOS record lines for contract registries and Windows ones for the others.
TEST_F(ContractRegistriesTest, ExportCodePageByFamily) {
  QTemporaryDir dir;
  // Contract chooses the window class and Key a registry of the same family: 80 exists only in
  // AgrElPayHdr, 60 only in AgrBnkHdr.
  const struct {
    bool Contract;
    int Key;
    const char* Golden;
  } cases[] = {{true, 80, "allsetl_dos.txt"}, {false, 60, "setl_win.txt"}};
  for (const auto& c : cases) {
    std::unique_ptr<TGridSetlHdr> list(c.Contract ? new TAgrElPayHdr() : new TGridSetlHdr());
    list->SetRegistryKind(kRegSent);
    // The seeded registries are dated March 2010, so a date filter left on could keep them out of
    // the list and Locate would fail.
    list->FltDateReg->SetIsOn(false);
    list->show();
    QApplication::processEvents();
    ASSERT_TRUE(list->GetDataSet()->Locate(QStringLiteral("i_key"), Variant(c.Key), 0)) << c.Golden;
    const QString path = dir.filePath(QString::fromLatin1(c.Golden));
    // Set before the trigger, so that no file dialog opens; true stands for a clerk who chose a
    // file.
    list->AskExportFile = [&](QString& File) {
      File = path;
      return true;
    };
    list->BtnSave->trigger();
    QApplication::processEvents();
    // Read without text translation: code page and line ends both count in the comparison. A
    // mismatch is printed as hex because Cyrillic in a DOS or Windows code page is not valid UTF-8
    // for the log.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.Golden;
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(bytes, Golden(c.Golden)) << c.Golden << "\n" << bytes.toHex(' ').toStdString();
  }
}

// The received list: no payment system, no packet; its header window names the kind plainly,
// hides the payments page, and "Платежи" in its lines changes nothing.
TEST_F(ContractRegistriesTest, ReceivedRegistryAndItsLines) {
  TAgrElPayHdr list;
  const QStringList columns = ShowRegistryList(list, kRegReceived);
  const QString all = columns.join(QLatin1Char('\n'));
  EXPECT_TRUE(all.contains(U("Платежей;PayCnt;10"))) << all.toStdString();
  EXPECT_FALSE(all.contains(QStringLiteral("PayPacket"))) << all.toStdString();
  EXPECT_FALSE(all.contains(QStringLiteral("SysKind"))) << all.toStdString();
  EXPECT_FALSE(list.FltPacket->Visible);
  // Only registry 81 has direction 1; its 120 below is the sum of its single line, as the seeded
  // header is given none.
  EXPECT_EQ(list.GetRecordCount(), 1);
  EXPECT_EQ(list.GetDataSet()->FieldByName(QStringLiteral("RestSum"))->AsCurrency(), Currency::FromInt(120));

  // Files read go into the contract tables, each file a registry of its own.
  QTemporaryDir dir;
  QStringList files;
  for (const char* text : {"A;B;4501;10.00\r\n", "C;D;4502;7\r\n"}) {
    // The size is taken before the name is appended, which gives r0.txt and r1.txt.
    files << dir.filePath(QStringLiteral("r%1.txt").arg(files.size()));
    // The file object ends with each pass, which flushes and closes the file before the import
    // reads it.
    QFile f(files.back());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  list.AskImportFiles = [&] { return files; };
  list.BtnLoad->trigger();
  QApplication::processEvents();
  // The seeded registry plus one for each of the two files.
  EXPECT_EQ(list.GetRecordCount(), 3);
  // SetUp sets the key sequence to 100, so the first imported header gets 101 and the condition
  // leaves out the seeded 80 and 81.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(PayCode::text, ',' ORDER BY PayCode) FROM AgrElPayLst l"
                                  " JOIN AgrElPayHdr h ON h.i_key = l.HdrCode WHERE h.i_key > 100")),
            QStringLiteral("4501,4502"));
  // The seed has no received registry in AgrBnkHdr, so any row here would have come from the
  // import.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AgrBnkHdr WHERE FlgDir = 1")), QStringLiteral("0"));

  // Declared before the form, so the form is destroyed first and never outlives its record.
  std::unique_ptr<TTableRec> rec = Header(81);
  std::unique_ptr<TFormAgrElPayHdr> form(TChildFormAvto::CreateForRecord<TFormAgrElPayHdr>(nullptr, actChange, rec.get()));
  form->show();
  QApplication::processEvents();
  EXPECT_TRUE(form->windowTitle().startsWith(U("Принятый реестр"))) << form->windowTitle().toStdString();
  EXPECT_FALSE(form->windowTitle().contains(U("Город")));
  EXPECT_FALSE(form->Pages->isTabVisible(1));
  auto* lines = qobject_cast<TAgrElPayLst*>(form->GetPageForm(0));
  ASSERT_NE(lines, nullptr);
  QStringList lineColumns;
  lines->GetColumns(lineColumns);
  EXPECT_TRUE(lineColumns.join(QLatin1Char('\n')).contains(U("Тел. смс;Phonesms;40")));
  bool asked = false;
  // The assignment also yields true, so a generation that did ask would go on and show up in pay
  // and PayPacket below.
  lines->AskPayDate = [&](TDateTime&) { return asked = true; };
  lines->NGenerate->trigger();
  QApplication::processEvents();
  EXPECT_FALSE(asked);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM pay")), QStringLiteral("0"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT PayPacket FROM AgrElPayHdr WHERE i_key = 81")), QStringLiteral("-1"));

  // The line window has the telephone and no payment order.
  QString phone;
  // Starts at the failing value, as the empty phone does: if the modal handler never runs, both
  // checks at the end fail.
  bool order = true;
  // Registered before BtnView is triggered, since the modal window holds up the test until it is
  // closed. The ASSERT inside leaves only the handler.
  amb::test::onModal([&](QWidget* W) {
    auto* line = qobject_cast<TFormAgrElPayLst*>(W);
    ASSERT_NE(line, nullptr);
    // The title is kept only when the telephone field exists, so one string proves both the field
    // and the caption.
    phone = line->EPhonesms ? line->windowTitle() : QString();
    order = line->EDatePay || line->ENumPay;
    line->BtnCancel->click();
  });
  lines->BtnView->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(phone.startsWith(U("Электронный платеж"))) << phone.toStdString();
  EXPECT_FALSE(order);
}

// Saving the header window stamps the region: 20 for two different codes, the one code else.
TEST_F(ContractRegistriesTest, SavedHeaderGetsTheRegion) {
  const struct {
    const char* Regions;
    const char* Code;
  } cases[] = {{"(35, 'Один'), (36, 'Два')", "20"}, {"(35, 'Один')", "35"}};
  for (const auto& c : cases) {
    // CouCode is cleared first because the seed already puts 20 on registry 80; without this the
    // two-region case would pass with nothing stamped. The record is read afterwards and so
    // carries no region into the window.
    Admin->Exec(QStringLiteral("UPDATE AgrElPayHdr SET CouCode = NULL; DELETE FROM ClrRegion;"
                               " INSERT INTO ClrRegion (Code, Name) VALUES ") + U(c.Regions));
    std::unique_ptr<TTableRec> rec = Header(80);
    std::unique_ptr<TFormAgrElPayHdr> form(TChildFormAvto::CreateForRecord<TFormAgrElPayHdr>(nullptr, actChange, rec.get()));
    form->show();
    QApplication::processEvents();
    EXPECT_TRUE(form->windowTitle().startsWith(U("Переданный реестр"))) << form->windowTitle().toStdString();
    form->BtnOk->click();
    QApplication::processEvents();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CouCode FROM AgrElPayHdr WHERE i_key = 80")), QLatin1String(c.Code)) << c.Regions;
  }
}

// A new sent contract registry: lines in AgrElPayLst with the first telephone of the payer's
// contracts, the header's type and service as given, the other family untouched.
TEST_F(ContractRegistriesTest, NewSentRegistryCarriesTheTelephone) {
  // Payer 9301 has an empty telephone on the first contract and "+7 901" on the second, so the
  // empty one must be passed over. Payer 9302 has only a NULL. SetUp has emptied pay, so the bills
  // of 80 and 40 are owed in full.
  Admin->Exec(U("DELETE FROM Bill; DELETE FROM AgrObj; DELETE FROM AgrHdr; DELETE FROM Flat WHERE keycnt IN (9301, 9302);"
                "INSERT INTO Flat (keycnt, numcnt, FIO) VALUES (9301, 'Л-1', 'Ершов'), (9302, 'Л-2', 'Жуков');"
                "INSERT INTO AgrHdr (AgrKey, CorSpr, CorCode, CurStat, Phonesms) VALUES (93001, 2, 9301, 16, ''),"
                " (93002, 2, 9301, 32, '+7 901'), (93003, 2, 9302, 16, NULL);"
                "INSERT INTO Bill (FlgDir, Place, DateReg, SprPay, CodePay, SumPrc) VALUES"
                " (0, 'flat', now()::date - 3, 2, 9301, 80), (0, 'flat', now()::date - 3, 2, 9302, 40)"));
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  TRegistryParams p;
  p.Contract = true;
  p.Date = TDateTime::Today();
  p.Type = 4;
  p.Service = 6;
  // Counted before the call, so the last check doesn't depend on how many registries the seed
  // holds.
  const QString before = Scalar(QStringLiteral("SELECT COUNT(*) FROM AgrBnkHdr"));
  const int key = CreateRegistry(&q, p);
  ASSERT_GT(key, 0);
  // The leading 2 is the sent direction, which p is not given here.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT FlgDir || ',' || Type || ',' || Service FROM AgrElPayHdr WHERE i_key=%1").arg(key)),
            QStringLiteral("2,4,6"));
  // In SQL a NULL telephone would make the whole joined string NULL and string_agg would drop that
  // payer, so the expected "9302=40.00||Жуков" also proves that an empty string was stored.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(PayCode || '=' || RestSum::numeric(19,2) || '|' || Phonesms || '|' || PayName, ';'"
                                  " ORDER BY PayCode) FROM AgrElPayLst WHERE HdrCode=%1")
                       .arg(key)),
            U("9301=80.00|+7 901|Ершов;9302=40.00||Жуков"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AgrBnkHdr")), before);
}

}  // namespace
