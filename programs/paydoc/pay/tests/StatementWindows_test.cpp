// The statement windows driven as a clerk drives them: the day list and its utilities, the
// document window with its order link and entries, the documents page, the cross-day lists.
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BankStatements.h"
#include "BilBnkSection.h"
#include "BnkRec.h"
#include "BnkSection.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "AmbFldRefLookup.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "DBFlt.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FormDBank.h"
#include "GridBnkPrv.h"
#include "GridDBank.h"
#include "GridHBank.h"
#include "GuiTest.h"
#include "PaydocWorkstation.h"
#include "ShowReportForm.h"
#include "AmbPageControl.h"
#include "ShellSettings.h"
#include "AmbIniFile.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "SessionSettings.h"
#include "TestDatabase.h"
#include "PdfPrint.h"
#include "WindowActions.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// googletest finds PrintTo by argument-dependent lookup, and QString lives in the global
// namespace, so this overload has to stay outside the anonymous namespace below. With it a failed
// comparison shows the Cyrillic text in quotes as UTF-8.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Cyrillic expectations go through here and not through QLatin1String, which would turn each UTF-8
// byte into a character of its own.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }
TDateTime Day(int Y, int M, int D) { return TDateTime::EncodeDate(Y, M, D); }

// The statement-date filters start on the current month; the rows are of March 2024.
void March(TFltDate* F) {
  // Just the bounds are set, as numeric day values; whether the filter is switched on is left as
  // the list has it. For this reason the lists are given their range in the OpenList setup, before
  // the first read.
  F->SetMinValue(Day(2024, 3, 1).Value());
  F->SetMaxValue(Day(2024, 3, 31).Value());
}

// The script can be run again at any point of a test, since it clears what it inserts. Firm is not
// truncated: the three codes used here are deleted and the rest stays. The balances form a chain:
// 40+10=50 on the 3rd, 50 unchanged on the 7th, 50-20=30 on the 10th. Document 12 has neither sums
// nor entries, and order 102 carries FlgErr 2. The sequences are set to 100, so rows created by
// the windows get codes from 101 up and cannot collide with 1..12.
const char* kRows =
    "TRUNCATE BANKHORDER, BANKDORDER, BUHPROV, pay, listpay, plp, BANKACC, AmbTablesLog, buhplan, buhhoper, buhdoper, buhost, ClrPay CASCADE;"
    "DELETE FROM Firm WHERE code IN (11, 21, 22);"
    "INSERT INTO Firm (code, shifr, name, Account) VALUES (11, 'ORG', 'Организация', '40702810000000000011'),"
    " (21, 'K21', 'ООО \"Поставщик\"', '40702810900000000021'), (22, 'K22', 'Подрядчик', NULL);"
    "INSERT INTO BANKACC (Id, Account, Comm, CodeFrm, BudCode, RegCode, Ssuda) VALUES (3, '40702810000000000003', 'Основной', 11, 5, 20, 0);"
    "INSERT INTO buhplan (Plan_Id, Path, Shifr, TypeSub) VALUES ('P1','201','201',1), ('P1','201.01','01',0), ('P1','201.11','11',0),"
    " ('P1','401.10','10',0);"
    "INSERT INTO buhhoper (code, Plan_Id, name) VALUES (1,'P1','БО');"
    "INSERT INTO buhdoper (code, hcode, Deb, Cre, Sign, Value, Comm) VALUES (1, 1, '401.10', '201.01', '', 0, 'по БО');"
    "INSERT INTO BANKHORDER (Code, DateReg, SumBeg, SumDeb, SumCre, SumEnd, AccCode, shuser) VALUES"
    " (1, '2024-03-03', 40, 10, 0, 50, 3, 'clerk'), (2, '2024-03-07', 50, 0, 0, 50, 3, 'clerk'), (3, '2024-03-10', 50, 0, 20, 30, 3, 'clerk');"
    "INSERT INTO BANKDORDER (code, hcode, DateReg, NumDoc, IsDeb, SumDeb, SumCre, KorrType, KorrCode, KorrAcc, Comm, PlpCode, KeyPay, BudCode)"
    " VALUES (10, 1, '2024-03-03', '5', 1, 10, 0, 1, 21, '40702810900000000021', 'Оплата за охрану', 0, 0, 5),"
    " (11, 3, '2024-03-10', '6', 2, 0, 20, 1, 22, NULL, 'Ремонт', 0, 0, 5),"
    " (12, 3, '2024-03-10', '7', 2, 0, 0, 1, 21, NULL, 'Без проводок', 0, 0, 5);"
    "INSERT INTO BUHPROV (Plan_Id, Table_Id, Doc_Id, HTable_Id, HDoc_Id, NumDoc, DateDoc, DateReg, Deb, Cre, SumPrv, Comm) VALUES"
    " ('P1', 'border', 11, 'border', 11, '6', '2024-03-10', '2024-03-10', '201.11', '401.10', 20, 'ремонт'),"
    " ('P1', 'border', 10, 'border', 10, '5', '2024-03-03', '2024-03-03', '201.01', '401.10', 10, 'охрана');"
    "INSERT INTO plp (keyplp, NumDoc, SumDoc, CodeRec, Fix, BCCFix, COSGU, RegCode, FlgErr) VALUES"
    " (101, 15, 1500, 21, 'За охрану за март', '07501234567890123244', '226', 20, 0),"
    " (102, 16, 100, 21, 'Флаг', NULL, NULL, 20, 2), (103, 17, 250, 22, 'Ремонт', NULL, NULL, 20, 0);"
    "INSERT INTO buhost (Plan_Id, Path, DateClose) VALUES ('P1','201','2001-01-01');"
    "SELECT setval(pg_get_serial_sequence('bankdorder','code'), 100);"
    "SELECT setval(pg_get_serial_sequence('bankhorder','code'), 100);";

// Opens a clerk's session with the bank workstation over the rows above. Admin is a separate
// connection used to seed and alter rows behind the windows' backs. Windows are locals of the test
// body, while the records they point to belong to the fixture, so a window is gone before its
// record.
class StatementWindowsTest : public PaydocSessionTest {
protected:
  // The rows and the emptied AmbIniFile table are in place before the session opens, so what it
  // reads at start is this test's data and not settings stored by an earlier test. The plan, base
  // account, period and owner are process-wide state and are set last, over whatever opening the
  // workstation left there.
  void SetUp() override {
    ResetBuhState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U(kRows));
    Admin->Exec(QStringLiteral("DELETE FROM AmbIniFile;"));
    OpenSession();
    // A failed ASSERT in OpenSession returns from that function alone; without this check SetUp
    // would go on to build a workstation on a session that did not open.
    if (HasFatalFailure()) return;
    OpenBankWorkstation();
    Arm->AddSection(ArmSectionClass<TBilBnkSection>(), QStringLiteral("Bil"));
    SetCurrentPlanId(QStringLiteral("P1"));
    BuhState().CurBaseAcc = QStringLiteral("201.01");
    StatementPeriod().DateBeg = Day(2024, 3, 1);
    StatementPeriod().DateEnd = Day(2024, 3, 31);
    StatementOwnerCode() = 11;
  }
  // The order matters: the workstation goes first, while the accounting state, the settings store
  // and the current database still exist, and the database goes last. Recs is a member and is
  // released later, with the fixture object.
  void TearDown() override {
    Arm.reset();
    ResetBuhState();
    FreeSettingsStore();
    FreeCurrentDatabase();
  }
  // The window of record Key opened in Mode and shown; the record stays with the fixture. No
  // window when the record is not read.
  template <class TForm, class TRec>
  std::pair<TRec*, std::unique_ptr<TForm>> OpenShown(int Key, int Mode = actChange) {
    // The raw pointer is taken before the record is moved into Recs, because the window and the
    // caller both go on using it. A key that is not found gives a pair of nulls, so callers assert
    // on the window before touching either half.
    auto rec = std::make_unique<TRec>(CurrentDatabaseName());
    if (!rec->ReadByKey(Variant(Key))) return {nullptr, nullptr};
    TRec* kept = rec.get();
    Recs.push_back(std::move(rec));
    std::unique_ptr<TForm> form(TChildFormAvto::CreateForRecord<TForm>(nullptr, Mode, kept));
    form->show();
    QApplication::processEvents();
    return {kept, std::move(form)};
  }
  // Setup runs before the record is made and before the list is shown, so filters set there
  // already apply to the first read. A record is created just for a list that has none of its own.
  template <class T>
  std::unique_ptr<T> OpenList(const std::function<void(T&)>& Setup = {}) {
    auto list = std::make_unique<T>();
    if (Setup) Setup(*list);
    if (!list->DataRec) {
      Recs.emplace_back(list->CreateRecord());
      list->SetRecord(Recs.back().get());
    }
    // Both flags are cleared before show() and Reopen(), so they are in place by the time the list
    // first reads its rows.
    list->AskFilter = false;
    list->KeepAskFilter = false;
    list->show();
    // Reopen() reads the rows under the filters from Setup even if showing the window has read
    // them already; the events are then handled so the caller finds a settled grid.
    list->Reopen();
    QApplication::processEvents();
    return list;
  }
  // Leaves the dataset on the first row whose Field equals Value, which is the row a triggered
  // command then works on. If no row matches, the dataset is left at its end and nothing is
  // reported.
  static void GoTo(TFormDataSet* List, const char* Field, int Value) {
    TDataSet* ds = List->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      if (ds->FieldByName(QLatin1String(Field))->AsInteger() == Value) return;
  }
  // Column values of the list's rows, "|"-joined per row.
  static QStringList Rows(TFormDataSet* List, const QStringList& Fields) {
    // Walks the dataset from first to last and leaves it at the end, so a test that needs a
    // current row has to position it afterwards. An empty list gives an empty result.
    QStringList rows;
    TDataSet* ds = List->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) {
      QStringList cells;
      // DisplayText is compared, so the expectations cover the formatting too. Money is grouped
      // with a no-break space; it becomes a plain one here so that expected strings such as "-1
      // 500,00р" can be typed normally.
      for (const QString& f : Fields) cells << ds->FieldByName(f)->DisplayText().replace(QChar(0xA0), QLatin1Char(' ')).trimmed();
      rows << cells.join(QLatin1Char('|'));
    }
    return rows;
  }
  // Owns the records handed to windows as raw pointers. The elements are unique_ptr, so growth of
  // the vector moves the owners and leaves the records where they are.
  std::vector<std::unique_ptr<TFldsRec>> Recs;
};

// The three question cases of the date move, each answered as the clerk would.
TEST_F(StatementWindowsTest, DateMoveAsksAsTheDaysLie) {
  // Answers and Asked run in parallel: the n-th answer is given to the n-th text. A case with an
  // empty pair expects the move to go through in silence.
  struct Case {
    const char* Name;
    int Code;
    TDateTime NewDate;
    QList<int> Answers;
    QStringList Asked;
    const char* Moved;  // the statement's day afterwards
  };
  const QString same = U("Есть выписка за введенную дату! Меняем?");
  const QString later = U("Есть поздние выписки. Меняем дату?");
  // The statements lie on the 3rd, 7th and 10th. Statement 3 moved to the 7th meets statement 2
  // there; statement 1 moved to the 5th hits no statement but has the 7th and 10th after it; moved
  // to the 20th it has nothing on that day or later. A refused first question leaves the day at
  // "10" and the second question unasked.
  const Case cases[] = {
      {"onto a day with a statement, both yes", 3, Day(2024, 3, 7), {IDYES, IDYES}, {same, later}, "07"},
      {"onto a day with a statement, first no", 3, Day(2024, 3, 7), {IDNO}, {same}, "10"},
      {"before a later statement only", 1, Day(2024, 3, 5), {IDYES}, {later}, "05"},
      {"after every statement", 1, Day(2024, 3, 20), {}, {}, "20"},
      {"the same date", 1, Day(2024, 3, 3), {IDOK}, {U("Дата не изменена")}, "03"},
  };
  for (const Case& c : cases) {
    // The previous case may have moved a statement, so the three days are restored before the next
    // one.
    Admin->Exec(U(kRows));
    auto list = OpenList<TGridHBank>();
    GoTo(list.get(), "Code", c.Code);
    // Stands in for the date dialog: it hands over the case's date and returns true, as if the
    // clerk had confirmed it. The list is built anew for each case, so the captured reference does
    // not outlive its row of the table.
    list->AskNewDate = [&c](TDateTime& Date) {
      Date = c.NewDate;
      return true;
    };
    amb::test::ScriptedPrompter prompter;
    // The answers are queued before the command is triggered, because the questions are asked
    // while trigger() is still running.
    for (int a : c.Answers) prompter.Answer(a);
    list->NChgDate->trigger();
    QApplication::processEvents();
    EXPECT_EQ(prompter.Texts(), c.Asked) << c.Name;
    // The day is read from the table and not from the list, so the check is on what was stored.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT to_char(DateReg,'DD') FROM BANKHORDER WHERE Code=%1").arg(c.Code)), QString::fromLatin1(c.Moved))
        << c.Name;
  }
}

// The filter dialog: an account of another centre is refused but still names its owner; an
// own account and a period are taken by "Выбрать".
TEST_F(StatementWindowsTest, FilterDialog) {
  // Account 4 belongs to firm 22 and centre 30. The workstation and account 3 are put on centre
  // 35, which makes account 3 the clerk's own and account 4 a foreign one. The owner code is
  // cleared first, so the 22 seen later can come from this dialog alone.
  Admin->Exec(QStringLiteral("INSERT INTO BANKACC (Id, Account, CodeFrm, RegCode) VALUES (4, '40702810000000000004', 22, 30);"));
  Cou->CouNo = 35;
  Admin->Exec(QStringLiteral("UPDATE BANKACC SET RegCode=35 WHERE Id=3;"));
  StatementOwnerCode() = 0;
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  // The handler is registered before the dialog starts, since RunStatementFilterDialog does not
  // return until the dialog is closed; what the clerk does has to happen inside it.
  amb::test::onModal([](QWidget* W) {
    auto* f = qobject_cast<TFormFltBord*>(W);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->BtnOk->text(), U("Выбрать"));
    // The value is written to the record, and ShowFieldValue then brings the editor into line with
    // it, as if the account had been picked in the window.
    f->GetRecord()->FieldByName(QStringLiteral("AccCode"))->SetAsInteger(4);
    f->EAccount->ShowFieldValue();
    f->BtnOk->click();
    QApplication::processEvents();
    // A refused account leaves the dialog open, so it has to be cancelled explicitly; that is what
    // makes the call return false.
    EXPECT_TRUE(f->isVisible());
    f->BtnCancel->click();
  });
  EXPECT_FALSE(RunStatementFilterDialog());
  EXPECT_EQ(prompter.Texts(), QStringList{U("Выбирайте свой расчетный счет!")});
  // The owner has become 22, the firm of account 4, although the account was refused, while the
  // workstation's current account is still 3.
  EXPECT_EQ(StatementOwnerCode(), 22);
  EXPECT_EQ(Bank->CurrentAccountValue().ToInt(), 3);

  amb::test::onModal([](QWidget* W) {
    auto* f = qobject_cast<TFormFltBord*>(W);
    ASSERT_NE(f, nullptr);
    // The account is not touched this time and account 3 is accepted, so the owner goes from 22 to
    // its firm, 11. February 2024 has 29 days, which makes the period a whole month.
    f->GetRecord()->FieldByName(QStringLiteral("DateBeg"))->SetAsDateTime(Day(2024, 2, 1));
    f->GetRecord()->FieldByName(QStringLiteral("DateEnd"))->SetAsDateTime(Day(2024, 2, 29));
    f->EDateBeg->ShowFieldValue();
    f->EDateEnd->ShowFieldValue();
    f->BtnOk->click();
  });
  EXPECT_TRUE(RunStatementFilterDialog());
  EXPECT_EQ(StatementOwnerCode(), 11);
  EXPECT_EQ(StatementPeriod().DateBeg, Day(2024, 2, 1));
  EXPECT_EQ(StatementPeriod().DateEnd, Day(2024, 2, 29));
}

// A new day follows the last one; the day window shows its documents, painted aqua without
// entries; its totals follow the documents and are stored at "Сохранить".
TEST_F(StatementWindowsTest, NewDayAndTheDayWindow) {
  auto list = OpenList<TGridHBank>();
  EXPECT_EQ(list->GetRecordCount(), 3);
  EXPECT_TRUE(list->windowTitle().startsWith(U("Банковские выписки по расч.счету 40702810000000000003"))) << list->windowTitle().toStdString();
  // CheckAction takes the action by reference and may change it, so the test first makes sure it
  // is still an add. The prepared record then continues the last statement: the 10th gives the
  // 11th, and its closing 30 becomes the opening balance.
  int action = actAdd;
  list->CheckAction(action, Variant());
  ASSERT_EQ(action, int(actAdd));
  EXPECT_EQ(list->DataRec->FieldByName(QStringLiteral("DateReg"))->GetAsDateTime(), Day(2024, 3, 11));
  EXPECT_EQ(list->DataRec->FieldByName(QStringLiteral("SumBeg"))->GetAsCurrency(), Currency::FromInt(30));
  EXPECT_EQ(list->DataRec->FieldByName(QStringLiteral("AccCode"))->GetAsInteger(), 3);

  auto [rec, day] = OpenShown<TFormHBank, TBnkHRec>(3);
  ASSERT_NE(day, nullptr);
  TGridDBank* docs = day->DocumentsPage();
  ASSERT_NE(docs, nullptr);
  // Document 6 has its one entry and a credit of 20; document 7 has no entries and shows an empty
  // sum, not a zero.
  EXPECT_EQ(Rows(docs, {QStringLiteral("numdoc"), QStringLiteral("CorName"), QStringLiteral("sumcre"), QStringLiteral("PrvCount")}),
            QStringList({U("6|Подрядчик|20,00р|1"), U("7|ООО \"Поставщик\"||0")}));
  EXPECT_FALSE(day->EDateReg->isEnabled());
  EXPECT_TRUE(docs->btnAddCre->isVisible());
  day->resize(900, 420);
  EXPECT_TRUE(amb::test::grabPng(day.get(), amb::test::screensFolder() + QStringLiteral("/paydoc-statement-day.png")));
  // The row is changed past the window, so PageDataChanged is called by hand to report it. The
  // header then counts again from the documents: 50 opening, credits 20+25=45, leaving 5.
  Admin->Exec(QStringLiteral("UPDATE BANKDORDER SET SumCre=25 WHERE code=12"));
  day->PageDataChanged(docs);
  EXPECT_EQ(rec->FieldByName(QStringLiteral("SumEnd"))->GetAsCurrency(), Currency::FromInt(5));
  // A page wrote rows; "Выход" stays, the day is left here by saving it.
  EXPECT_TRUE(day->BtnCancel->isEnabled());
  day->BtnOk->click();
  QApplication::processEvents();
  EXPECT_FALSE(day->isVisible());
  // Until now the new totals were checked in the record; after "Сохранить" they have to be in
  // BANKHORDER as well.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SumCre::numeric(19,2)||'/'||SumEnd::numeric(19,2) FROM BANKHORDER WHERE Code=3")),
            QStringLiteral("45.00/5.00"));
}

// A document from an order: credit takes the order's sum and saves without a question; debit
// takes it negated and asks at every save. Typing over the number drops the link.
TEST_F(StatementWindowsTest, DocumentFromAnOrder) {
  // IsDeb is 2 for a credit document and 1 for a debit one. The order is released and the document
  // saved by the previous pass is deleted; its code is above 100, so the fixture's documents 10 to
  // 12 stay.
  for (int isDeb : {2, 1}) {
    Admin->Exec(QStringLiteral("UPDATE plp SET FlgExec=0; DELETE FROM BANKDORDER WHERE code>=100;"));
    // The record is declared before the window and so outlives it. It is filled by hand because
    // nothing is read from the database for a new document; hcode 2 and the date both name the
    // statement of 7 March.
    auto rec = std::make_unique<TBnkDRec>(CurrentDatabaseName());
    rec->ClearValues();
    for (const auto& [name, value] : std::initializer_list<std::pair<const char*, int>>{
             {"hcode", 2}, {"IsDeb", isDeb}, {"KorrType", 1}, {"PlpCode", 0}, {"BankChekCode", 0}, {"KeyPay", 0}, {"BudCode", 5}, {"BaseCode", 11}})
      rec->FieldByName(QLatin1String(name))->SetAsInteger(value);
    rec->FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(Day(2024, 3, 7));
    std::unique_ptr<TFormDBank> form(TChildFormAvto::CreateForRecord<TFormDBank>(nullptr, actAdd, rec.get()));
    form->CentreNo = 20;
    // Takes the place of the order list and picks order 101. Linked must be false, as the record
    // was prepared with PlpCode 0.
    form->ChoosePlp = [](int, bool Linked, int& Key) {
      EXPECT_FALSE(Linked);
      Key = 101;
      return true;
    };
    form->show();
    QApplication::processEvents();
    form->ENumDocButtonClick();
    // Everything checked from here comes from order 101 and its payee: number 15, sum 1500, both
    // codes, and the account of firm 21. Once linked, the sum and the correspondent can no longer
    // be edited.
    EXPECT_EQ(rec->FieldByName(QStringLiteral("NumDoc"))->GetAsString().trimmed(), QStringLiteral("15"));
    EXPECT_EQ(rec->FieldByName(isDeb == 1 ? QStringLiteral("SumDeb") : QStringLiteral("SumCre"))->GetAsCurrency(),
              Currency::FromInt(isDeb == 1 ? -1500 : 1500));
    EXPECT_EQ(form->eCBC->text(), QStringLiteral("07501234567890123244"));
    EXPECT_EQ(form->ECosgu->text(), QStringLiteral("226"));
    EXPECT_EQ(rec->FieldByName(QStringLiteral("KorrAcc"))->GetAsString().trimmed(), QStringLiteral("40702810900000000021"));
    EXPECT_FALSE(form->eSumDoc->isEnabled());
    EXPECT_FALSE(form->EKorrCode->isEnabled());
    amb::test::ScriptedPrompter prompter;
    // An answer is queued for the debit pass alone. There 1500 of the order stands against -1500
    // in the document, so the sums are found to differ; "No" declines the correction and the save
    // goes on.
    if (isDeb == 1) prompter.AnswerNo();
    form->BtnOk->click();
    QApplication::processEvents();
    const QStringList asked = isDeb == 1 ? QStringList{U("Сумма плат.поручения ( 1500,00 ) не совпадает с суммой документа! Исправим?")}
                                         : QStringList();
    EXPECT_EQ(prompter.Texts(), asked) << isDeb;
    // Saving marks the order as executed, which is why the next pass has to reset FlgExec before
    // it picks the same order.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COALESCE(FlgExec,0) FROM plp WHERE keyplp=101")), QStringLiteral("1"));
    if (isDeb != 1) continue;
    // Asked again at the next save; a Yes keeps the window open for correction.
    std::unique_ptr<TFormDBank> again(TChildFormAvto::CreateForRecord<TFormDBank>(nullptr, actChange, rec.get()));
    again->show();
    QApplication::processEvents();
    amb::test::ScriptedPrompter second;
    second.AnswerYes();
    again->BtnOk->click();
    QApplication::processEvents();
    EXPECT_EQ(second.Texts(), asked);
    EXPECT_TRUE(again->isVisible());

    // Typing over the order's number drops the link and its codes; typing it back does not restore it.
    again->NumberEnter(again->ENumDoc);
    again->ENumDoc->setText(QStringLiteral("15a"));
    again->ENumDoc->PostText();
    again->NumberExit(again->ENumDoc);
    EXPECT_EQ(rec->FieldByName(QStringLiteral("PlpCode"))->GetAsInteger(), 0);
    EXPECT_EQ(again->eCBC->text(), QString());
    EXPECT_EQ(again->ECosgu->text(), QString());
    again->NumberEnter(again->ENumDoc);
    again->ENumDoc->setText(QStringLiteral("15"));
    again->ENumDoc->PostText();
    again->NumberExit(again->ENumDoc);
    // The text equals the order's number again, yet the link stays 0: it is made by choosing an
    // order, not by matching numbers. With no link the sum can be edited once more.
    EXPECT_EQ(rec->FieldByName(QStringLiteral("PlpCode"))->GetAsInteger(), 0);
    EXPECT_TRUE(again->eSumDoc->isEnabled());
    amb::test::leaveWithoutSaving([&] { again->BtnCancelClick(); });
  }
}

// A document made from a treasury document keeps its number, account and sum.
TEST_F(StatementWindowsTest, TreasuryDocumentIsFixed) {
  // Document 12 gets an ImpCode before the window reads it, and that is what locks the fields. A
  // copy is locked just like the original, while the purpose text stays open in both modes.
  Admin->Exec(QStringLiteral("UPDATE BANKDORDER SET ImpCode='aaaaaaaa-0000-0000-0000-000000000001' WHERE code=12"));
  for (int mode : {int(actChange), int(actCopy)}) {
    auto [rec, form] = OpenShown<TFormDBank, TBnkDRec>(12, mode);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->ENumDoc->isEnabled()) << mode;
    EXPECT_FALSE(form->EKorr->isEnabled()) << mode;
    EXPECT_FALSE(form->eSumDoc->isEnabled()) << mode;
    EXPECT_TRUE(form->eOsnov->isEnabled()) << mode;
    // Leaving by cancel ends the change before the same document is opened for copying.
    form->BtnCancelClick();
  }
}

// "Проводки по БО": base 201.01 refuses an entry on 201.11; base 201 takes it and posts the
// template with the sum negated, the credit side not being the base. The entries written, F10
// asks whether to save and "Нет" keeps them.
TEST_F(StatementWindowsTest, EntriesByObligationTemplate) {
  auto [rec, form] = OpenShown<TFormDBank, TBnkDRec>(11);
  ASSERT_NE(form, nullptr);
  TGridParProvBank* entries = form->EntriesPage();
  ASSERT_NE(entries, nullptr);
  ASSERT_EQ(entries->GetRecordCount(), 1);
  ASSERT_NE(entries->BtnPostBO, nullptr);
  // Replaces the template choice with template 1, the one operation the fixture holds: debit
  // 401.10, credit 201.01.
  entries->ChooseTemplate = [](int& Template, int) {
    Template = 1;
    return true;
  };
  {
    // The braces end this prompter before the one for leaving the window is created, so their
    // answers and texts do not mix.
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    EXPECT_EQ(entries->PostByObligationTemplate(), 0);
    EXPECT_EQ(prompter.Texts(), QStringList{U("В проводке нет базового счета 201.01")});
  }
  // 201 is the parent of both 201.01 and 201.11, so the existing entry on 201.11 now counts as
  // touching the base account.
  BuhState().CurBaseAcc = QStringLiteral("201");
  EXPECT_EQ(entries->PostByObligationTemplate(), 1);
  // Ordering by KeyProv puts the fixture's entry first and the posted one after it. The document's
  // credit of 20 appears in the new entry as -20.00.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Deb||'>'||Cre||'='||SumPrv::numeric(19,2), ',' ORDER BY KeyProv) FROM BUHPROV WHERE Doc_Id=11")),
            QStringLiteral("201.11>401.10=20.00,401.10>201.01=-20.00"));
  amb::test::ScriptedPrompter leaving;
  leaving.AnswerNo();
  QTest::keyClick(form.get(), Qt::Key_F10);
  QApplication::processEvents();
  EXPECT_EQ(leaving.Texts(), QStringList{U("Сохранить?")});
  EXPECT_FALSE(form->isVisible());
  // Both entries remain after "No" because the posting had already written them; the question
  // concerns the document window.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM BUHPROV WHERE Doc_Id=11")), QStringLiteral("2"));
}

// A statement line only looked at, its entries' windows opened and closed unsaved, leaves by
// F10 without a question and without a write.
TEST_F(StatementWindowsTest, ALookedAtLineIsLeftAlone) {
  // The whole row is taken as one JSON text, so a change to any column shows up, including one
  // this test does not name.
  const QString row = QStringLiteral("SELECT row_to_json(d)::text FROM BANKDORDER d WHERE code=11");
  const QString before = Scalar(row);
  auto [rec, form] = OpenShown<TFormDBank, TBnkDRec>(11);
  ASSERT_NE(form, nullptr);
  TGridParProvBank* entries = form->EntriesPage();
  ASSERT_NE(entries, nullptr);
  // One prompter covers the entry buttons and the final F10, so the empty list of texts below
  // proves that none of these steps asked anything.
  amb::test::ScriptedPrompter prompter;
  for (QAction* button : {entries->BtnCopy, entries->BtnChange, entries->BtnView, entries->BtnDelete}) {
    if (!button || !button->isEnabled()) continue;
    // The handler is set up before each button and closes whatever window it opens.
    // cancelModalAnswers then drops a handler that was not used; otherwise it would wait and close
    // a later window.
    amb::test::onModal([](QWidget* Window) { Window->close(); });
    button->trigger();
    QApplication::processEvents();
    amb::test::cancelModalAnswers();
    EXPECT_EQ(Scalar(row).toStdString(), before.toStdString()) << button->text().toStdString();
  }
  QTest::keyClick(form.get(), Qt::Key_F10);
  QApplication::processEvents();
  EXPECT_EQ(prompter.Texts(), QStringList());
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(Scalar(row).toStdString(), before.toStdString());
}

// The documents page: orders marked in the list become documents (the flagged one passed over),
// one message; the flag toggle swaps each row's flag. The day is saved with the new totals.
TEST_F(StatementWindowsTest, DocumentsPageRuns) {
  auto [rec, day] = OpenShown<TFormHBank, TBnkHRec>(2);
  ASSERT_NE(day, nullptr);
  TGridDBank* docs = day->DocumentsPage();
  ASSERT_NE(docs, nullptr);
  // Orders 101 and 103 have FlgErr 0, and 102 has FlgErr 2, so two documents are expected from
  // three marked orders.
  docs->ChooseOrders = [] { return QList<int>{101, 102, 103}; };
  // The entry template arrives with the current base account on its debit side; the callback
  // supplies the credit side and the type. Returning true accepts it for both documents, which is
  // why each shows one entry.
  docs->EditTemplate = [](TTableRec& T) {
    EXPECT_EQ(T.FieldByName(QStringLiteral("Deb"))->GetAsString(), QStringLiteral("201.01"));
    T.FieldByName(QStringLiteral("Cre"))->SetAsString(QStringLiteral("401.10"));
    T.FieldByName(QStringLiteral("CodeType"))->SetAsInteger(4);
    return true;
  };
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  docs->nAddDebSel->trigger();
  QApplication::processEvents();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Выписки добавлены")});
  EXPECT_EQ(Rows(docs, {QStringLiteral("numdoc"), QStringLiteral("sumdeb"), QStringLiteral("PrvCount")}),
            QStringList({U("15|-1 500,00р|1"), U("17|-250,00р|1")}));
  // Debit documents take the orders' sums negated: -1500-250=-1750. The header record has this
  // total before the day is saved.
  EXPECT_EQ(rec->FieldByName(QStringLiteral("SumDeb"))->GetAsCurrency(), Currency::FromInt(-1750));

  // The two rows start with different flags, 1 for order 101 and 0 for 103. Afterwards they are 0
  // and 1, which shows a swap per row and not one value set for both. The reopen makes the list
  // see the changed flag.
  Admin->Exec(QStringLiteral("UPDATE BANKDORDER SET CLR=1 WHERE PlpCode=101"));
  docs->Reopen();
  TDataSet* ds = docs->GetDataSet();
  // The mark is put on the current row, so the dataset has to be walked to mark them all.
  for (ds->First(); !ds->Eof(); ds->Next()) docs->DataGrid()->SelectedRows().SetCurrentRowSelected(true);
  amb::test::ScriptedPrompter toggle;
  // Two prompts are answered in order: "Yes" to the question with the count, then OK to the
  // closing message.
  toggle.AnswerYes().Answer(IDOK);
  docs->nCLR->trigger();
  QApplication::processEvents();
  EXPECT_EQ(toggle.Texts(), QStringList({U("Выделено записей: 2 Сменить признак \"Обработка в CLR\"?"), U("Признаки изменены")}));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(PlpCode||':'||CLR, ',' ORDER BY PlpCode) FROM BANKDORDER WHERE hcode=2")),
            QStringLiteral("101:0,103:1"));
  day->BtnOk->click();
  QApplication::processEvents();
  EXPECT_FALSE(day->isVisible());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SumDeb::numeric(19,2) FROM BANKHORDER WHERE Code=2")), QStringLiteral("-1750.00"));
}

// "Проводки по расч.счету": a credit document's entries stand under "Расход"; "Наличие" = No
// keeps only the documents without entries and shows no entry rows.
TEST_F(StatementWindowsTest, EntriesByAccountLevels) {
  auto list = OpenList<TGridBnkPrv>([](TGridBnkPrv& L) { March(L.FltDateReg); });
  const QStringList fields{QStringLiteral("NN"), QStringLiteral("numdoc"), QStringLiteral("KorrName"), QStringLiteral("sumdeb"),
                           QStringLiteral("sumcre")};
  // NN is the level of a row: 1 for a document, 2 for an entry under it. The entry's sum stands in
  // its document's column, so the 20 of document 6 is under sumcre, and document 7 has no second
  // row.
  EXPECT_EQ(Rows(list.get(), fields), QStringList({U("1|5|ООО \"Поставщик\"|10,00р|"), U("2||Пров. от 03.03.2024|10,00р|"),
                                                   U("1|6|Подрядчик||20,00р"), U("2||Пров. от 10.03.2024||20,00р"),
                                                   U("1|7|ООО \"Поставщик\"||")}));
  list->resize(980, 360);
  EXPECT_TRUE(amb::test::grabPng(list.get(), amb::test::screensFolder() + QStringLiteral("/paydoc-entries-by-account.png")));
  // "No" is a value of its own and differs from no choice, so IsNull is cleared along with Value
  // before the filter is switched on.
  list->FltExistPrv->Value = false;
  list->FltExistPrv->IsNull = false;
  list->FltExistPrv->SetIsOn(true);
  list->Reopen();
  EXPECT_EQ(Rows(list.get(), fields), QStringList({U("1|7|ООО \"Поставщик\"||")}));
}

// "Сумма" of the statements' entries is one sum over the list's condition, 0 for an empty list;
// a document without entries is still one row of the report's base table.
TEST_F(StatementWindowsTest, EntriesSumAndReportRows) {
  // Only the statement date: the workplace and author filters would keep the fixture's entries out.
  auto list = OpenList<TGridBordProv>([](TGridBordProv& L) {
    // Each filter field except the statement date is switched off. What is left is March, which
    // holds both entries: 10+20=30.
    auto* flt = static_cast<TDBFlt*>(L.Flt);
    for (int i = 0; i < flt->GetFieldCount(); ++i)
      if (flt->GetField(i) != L.FltHDate) flt->GetField(i)->SetIsOn(false);
    March(L.FltHDate);
  });
  ASSERT_EQ(list->GetRecordCount(), 2);
  {
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    EXPECT_EQ(list->ShowSum(), Currency::FromInt(30));
  }
  // No statement falls in this range, so the sum runs over an empty list; it has to come back as
  // zero and still be reported as "0,00".
  list->FltHDate->SetMinValue(Day(2020, 1, 1).Value());
  list->FltHDate->SetMaxValue(Day(2020, 1, 2).Value());
  list->Reopen();
  EXPECT_EQ(list->GetRecordCount(), 0);
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  EXPECT_EQ(list->ShowSum(), Currency());
  EXPECT_EQ(prompter.Texts(), QStringList{U("Сумма проводок по фильтру: 0,00")});

  // The report is used without its window, so the filter is set up by hand. The date filter is
  // switched off to let the March rows in.
  TReportBnkLst report;
  report.SetupFilter();
  if (TFltField* date = report.Flt->FindFieldByName(QStringLiteral("FltDateReg"), QStringLiteral("TFltDate"))) date->SetIsOn(false);
  QStringList sql;
  report.PrepareBaseQuery(sql);
  // The same query object runs the report's preparing lines and then reads tmp_TmpBnk, the table
  // they fill.
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, false, sql);
  // Concatenating NULL gives NULL, and string_agg skips NULL, so without COALESCE a document
  // lacking either sum would drop out of the string. Document 7 has neither and must appear as
  // "7:-/-".
  q.SQL().Assign({QStringLiteral("SELECT string_agg(NumDoc||':'||COALESCE(SumDeb::numeric(19,2)::text,'-')||'/'||COALESCE(SumCre::numeric(19,2)::text,'-'),"
                                 " ',' ORDER BY NumDoc) FROM tmp_TmpBnk")});
  RunQuery(&q, true);
  EXPECT_EQ(q.Fields(0)->AsString(), QStringLiteral("5:10.00/-,6:-/20.00,7:-/-"));
}

// The turnover sheet and the day extract: balances split into debit and credit, one row per
// document, the totals.
TEST_F(StatementWindowsTest, TurnoverSheetAndExtract) {
  // A negative closing balance shows where the sign goes: -5 is printed as 5.00 in the credit
  // column. The documents alone would give 40+10-20=30, so the sheet takes its closing balance
  // from the stored SumEnd.
  Admin->Exec(QStringLiteral("UPDATE BANKHORDER SET SumEnd=-5 WHERE Code=3;"));
  // Wraps the generated lines as a subquery and folds its rows into one string. No order is given
  // to string_agg, so the expected text also relies on the order the subquery delivers.
  const auto rows = [this](const QStringList& Sql, const QString& Cols) {
    return Scalar(QStringLiteral("SELECT string_agg(") + Cols + QStringLiteral(", '; ') FROM (") + Sql.join(QLatin1Char('\n')) + QStringLiteral(") x"));
  };
  EXPECT_EQ(rows(StatementTurnoverSql(AccountCondition(), Day(2024, 3, 1), Day(2024, 3, 31)),
                 QStringLiteral("num||'|'||COALESCE(numdoc,'')||'|'||comm||'|'||COALESCE(sumdeb::numeric(19,2)::text,'')||'|'||COALESCE(sumcre::numeric(19,2)::text,'')")),
            U("0||НАЧАЛЬНОЕ САЛЬДО|40.00|; 1|5|Оплата за охрану|10.00|0.00; 1|6|Ремонт|0.00|20.00; 1|7|Без проводок|0.00|0.00;"
              " 2||ИТОГО|10.00|20.00; 3||КОНЕЧНОЕ САЛЬДО||5.00"));
  // The extract covers statement 3 alone: it opens with its SumBeg of 50, lists documents 6 and 7,
  // and closes with the same stored -5 on the credit side.
  EXPECT_EQ(rows(AccountExtractSql(3), QStringLiteral("no||'|'||COALESCE(numdoc,'')||'|'||COALESCE(korracc,'')||'|'||COALESCE(sumdeb::numeric(19,2)::text,'')"
                                                     "||'|'||COALESCE(sumcre::numeric(19,2)::text,'')")),
            U("0||ВХОДЯЩИЙ ОСТАТОК|50.00|; 1|6||0.00|20.00; 1|7||0.00|0.00; 2||ИТОГО ОБОРОТЫ|0.00|20.00; 3||ИСХОДЯЩИЙ ОСТАТОК||5.00"));
}

// "Расшифровка выписок": every document of the period with its account and the centre of its order.
TEST_F(StatementWindowsTest, AllDocumentsOfAPeriod) {
  // Document 11 is tied to order 103, whose centre is 20. The other two have PlpCode 0 and
  // therefore an empty centre.
  Admin->Exec(QStringLiteral("UPDATE BANKDORDER SET PlpCode=103 WHERE code=11;"));
  auto list = OpenList<TGridDBankFull>([](TGridDBankFull& L) { March(L.FltDateReg); });
  EXPECT_EQ(Rows(list.get(), {QStringLiteral("Account"), QStringLiteral("NumDoc"), QStringLiteral("CorName"), QStringLiteral("RegCode")}),
            QStringList({U("40702810000000000003|5|ООО \"Поставщик\"|"), U("40702810000000000003|6|Подрядчик|") + CouNumberText(20),
                         U("40702810000000000003|7|ООО \"Поставщик\"|")}));
}

// "Расшифровка выписок" printed as "Печать" prints it, its long names and purposes whole: too wide
// for one readable landscape sheet, every page names its documents by their account, date and number.
TEST_F(StatementWindowsTest, AllDocumentsPrintKeepsItsRowsTogether) {
  // The long name and purpose widen the columns until the table needs several pages side by side.
  // The sum 152400.5 gives a text, "400,50р", that occurs nowhere else in the rows.
  Admin->Exec(U("UPDATE BANKDORDER SET Comm='Оплата электроэнергии по договору Э-17/2026', SumCre=152400.5, RegCode=20 WHERE code=11;"
                "UPDATE Firm SET name='Общество с ограниченной ответственностью «Энергосбыт»' WHERE code=22;"));
  prtest::TPdfPrint printer;
  auto list = OpenList<TGridDBankFull>([](TGridDBankFull& L) { March(L.FltDateReg); });
  const QList<prtest::TPdfPageWords> pages = printer.Pages([&] { list->PrintGrid(1); });
  ASSERT_FALSE(pages.isEmpty());
  int sums = 0;
  for (int i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE(i + 1);
    const QStringList words = prtest::WordTexts(pages.at(i));
    for (const char* key : {"Расч.счет", "Дата", "док-та", "03.03.2024", "5", "6", "7"})
      EXPECT_TRUE(words.contains(U(key))) << key << ": " << words.join(QLatin1Char(' ')).toStdString();
    // The three rows share one account, so three occurrences on a page mean that the account
    // column is repeated there for each row.
    EXPECT_EQ(words.count(QStringLiteral("40702810000000000003")), 3);
    for (const prtest::TPdfWord& word : pages.at(i)) EXPECT_GE(word.Box.height(), 6.0) << word.Text.toStdString();
    // The thousands separator splits the printed sum into words, so its tail is counted. One hit
    // over all pages means the sum column is printed once, neither lost nor repeated with the key
    // columns.
    sums += int(words.count(U("400,50р")));
  }
  EXPECT_EQ(sums, 1) << "the sum once";
}

// "Изменение выделенных платежей...": only the marked payment rows change, in one statement,
// and leave the marks; the item needs the payments shown.
TEST_F(StatementWindowsTest, MarkedPaymentsChange) {
  // Document 10 points to payment 70, whose group also holds 71; document 11 points to payment 80.
  // All three start with CodeType 1.
  Admin->Exec(QStringLiteral(
      "UPDATE BANKDORDER SET KeyPay=70 WHERE code=10; UPDATE BANKDORDER SET KeyPay=80 WHERE code=11;"
      "INSERT INTO pay (keypay, KeyGroup, FlgDir, NumReg, DateReg, SumPrc, CodeType) VALUES (70, 70, 0, '1', '2024-03-03', 10, 1),"
      " (71, 70, 0, '2', '2024-03-03', 5, 1), (80, 80, 1, '3', '2024-03-10', 20, 1);"));
  auto list = OpenList<TGridBnkPrv>([](TGridBnkPrv& L) { March(L.FltDateReg); });
  // The first four rows are document 10 in full: the document, its entry, and the two payments of
  // group 70 at level 3.
  EXPECT_EQ(Rows(list.get(), {QStringLiteral("NN"), QStringLiteral("KorrName"), QStringLiteral("sumdeb"), QStringLiteral("sumcre")}).mid(0, 4),
            QStringList({U("1|ООО \"Поставщик\"|10,00р|"), U("2|Пров. от 03.03.2024|10,00р|"), U("3|Плат. 1 от 03.03.2024,|10,00р|"),
                         U("3|Плат. 2 от 03.03.2024,|5,00р|")}));
  bool enabled = false;
  list->GetCommandEnabled(list->NChgSelPay, enabled);
  EXPECT_TRUE(enabled);
  TDataSet* ds = list->GetDataSet();
  // Entry rows, document 12 and payment 71 are left unmarked; document rows 10 and 11 are marked
  // together with payments 70 and 80. Payment 71 keeps its type although its group's document is
  // marked, so marks count per payment row.
  for (ds->First(); !ds->Eof(); ds->Next())
    if (ds->FieldByName(QStringLiteral("NN"))->AsInteger() != 2 && ds->FieldByName(QStringLiteral("code"))->AsInteger() != 12 &&
        ds->FieldByName(QStringLiteral("KeyPay"))->AsInteger() != 71)
      list->DataGrid()->SelectedRows().SetCurrentRowSelected(true);
  // Replaces the dialog of new values: it appends one assignment for the update and returns true
  // to carry it out.
  list->AskPayChanges = [](TFldsRec&, QStringList& Sets) {
    Sets << QStringLiteral("CodeType=5");
    return true;
  };
  list->NChgSelPay->trigger();
  QApplication::processEvents();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(keypay||':'||CodeType, ',' ORDER BY keypay) FROM pay")), QStringLiteral("70:5,71:1,80:5"));
  // With the payments hidden there are no payment rows to mark, so the command must be disabled.
  list->FltShowPay->Value = false;
  list->Reopen();
  list->GetCommandEnabled(list->NChgSelPay, enabled);
  EXPECT_FALSE(enabled);
}

// "Отчет по выпискам" run from its window: grouped by document number, a document without
// entries is a row of its own.
TEST_F(StatementWindowsTest, StatementReportRuns) {
  // The user settings go to a file in a temporary folder. The folder is declared before the file
  // object and so is removed after it.
  QTemporaryDir dir;
  TAmbIniFile user(dir.filePath(QStringLiteral("user.usr")));
  SetShellUserSettingsFile(&user);
  TReportBnkLst report;
  report.show();
  QApplication::processEvents();
  if (TFltField* date = report.Flt->FindFieldByName(QStringLiteral("FltDateReg"), QStringLiteral("TFltDate"))) date->SetIsOn(false);
  // The account may be left out only at centre 100.
  auto* account = qobject_cast<TFltSelect*>(report.Flt->FindFieldByName(QStringLiteral("FltAccount"), QStringLiteral("TFltSelect")));
  ASSERT_NE(account, nullptr);
  account->SetValue(Variant(3));
  account->SetIsOn(true);
  amb::test::ScriptedPrompter prompter;
  report.Pages->setCurrentIndex(1);
  QApplication::processEvents();
  QStringList fields;
  // -1 tells "no result was shown" from a result with zero rows, and fails the check below in
  // either case.
  int rows = -1;
  // The hook is static and captures locals by reference, so it is cleared before the test ends;
  // the settings pointer is reset for the same reason. The hook also sets up the closing of the
  // result window, as it runs before that window waits for the user.
  TFormCustGrpReport::OnResultShown = [&](TShowReportForm* R) {
    TDataSet* ds = R->GetDataSet();
    rows = ds ? ds->RecordCount() : -1;
    for (int i = 0; ds && i < ds->FieldCount(); ++i) fields << ds->Fields(i)->FieldName();
    amb::test::onModal([](QWidget* w) { w->close(); });
  };
  report.BtnOk->click();
  QApplication::processEvents();
  TFormCustGrpReport::OnResultShown = nullptr;
  SetShellUserSettingsFile(nullptr);
  EXPECT_GT(rows, 0) << fields.join(QLatin1Char(',')).toStdString();
  report.close();
}

// Shift+Ins on the documents page asks for a credit document; a document left without its
// number is refused at save.
TEST_F(StatementWindowsTest, CreditKeyAndMissingNumber) {
  auto [hdr, day] = OpenShown<TFormHBank, TBnkHRec>(2);
  ASSERT_NE(day, nullptr);
  TGridDBank* docs = day->DocumentsPage();
  ASSERT_NE(docs, nullptr);
  int asked = 0;
  // Handled is set to true, so the action is recorded here and goes no further: no document window
  // opens.
  docs->OnExecuteAction = [&asked](QObject*, int Action, bool& Handled) {
    asked = Action;
    Handled = true;
    return true;
  };
  EXPECT_TRUE(docs->GridKeyDown(Qt::Key_Insert, Qt::ShiftModifier));
  QApplication::processEvents();
  EXPECT_EQ(asked, actAddCre);
  // The handler refers to a local variable, so it is removed before the day is closed and not left
  // on the page.
  docs->OnExecuteAction = nullptr;
  day->BtnCancelClick();

  auto rec = std::make_unique<TBnkDRec>(CurrentDatabaseName());
  rec->ClearValues();
  // NumDoc is deliberately missing from these values; the record is otherwise prepared as a credit
  // document of statement 2.
  for (const auto& [name, value] : std::initializer_list<std::pair<const char*, int>>{{"hcode", 2}, {"IsDeb", 2}, {"KorrType", 1}, {"PlpCode", 0},
                                                                                   {"BankChekCode", 0}, {"KeyPay", 0}})
    rec->FieldByName(QLatin1String(name))->SetAsInteger(value);
  std::unique_ptr<TFormDBank> form(TChildFormAvto::CreateForRecord<TFormDBank>(nullptr, actAdd, rec.get()));
  form->show();
  QApplication::processEvents();
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  form->BtnOk->click();
  QApplication::processEvents();
  // One message is shown and the window stays open, so the clerk can still enter the number.
  EXPECT_EQ(prompter.Texts(), QStringList{U("Не введен рег.№")});
  EXPECT_TRUE(form->isVisible());
  form->BtnCancelClick();
}

}  // namespace
