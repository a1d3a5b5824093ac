// The advance document window with its entries and payments pages, and the advance report
// window, driven through their controls on the real test cluster.
#include "AmbFldLookup.h"
#include "AmbFldRefLookup.h"
#include "AmbPageControl.h"
#include "BilCashSections.h"
#include "DateEdit.h"
#include "EntryPagesFixture.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FormRspDoc.h"
#include "FormRspMis.h"
#include "GuiTest.h"
#include "RspRecords.h"
#include "ScriptedPrompter.h"
#include "WindowActions.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

using entrytest::U;

namespace {

class RspDocWindowTest : public entrytest::EntryPagesTest {
protected:
  void SetUp() override {
    EntryPagesTest::SetUp();
    BuhState().CurBaseAcc = QStringLiteral("208");
    Admin->Exec(U("TRUNCATE RSPDOC, RspMission, pay, Employee;"
                  "INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub, SrcFin) VALUES ('P1','208','208','Подотчет',1,1),"
                  " ('P1','208.21','21','Подотчет',0,3);"
                  "INSERT INTO Employee (keyemp, tabnum, family, Name, Patronymic) VALUES (1,'11','Иванов','Иван','Иванович');"
                  // A mirror of cash order 5 and an own document with two entries.
                  "INSERT INTO RSPDOC (Code, NumDoc, DateReg, SumDoc, FlgDir, CodeEmp, Comm, BudCode, SrcFin, Reg, Table_Id, CodeDoc, KeyPay, RspMis) VALUES"
                  " (1, 15, '") + Iso(3, 5) + U("', 120, 1, 1, 'по ордеру', 5, 1, 7, 'korder', 5, 0, 0),"
                  " (2, 16, '") + Iso(3, 5) + U("', 0, 0, 1, 'аванс', 5, 0, 7, 'rspdoc', 2, 0, 0),"
                  " (3, 17, '") + Iso(3, 6) + U("', 40, 0, 1, 'без проводок', 5, 0, 7, 'rspdoc', 3, 0, 0);"
                  "INSERT INTO BUHPROV (Plan_Id, BudCode, NumDoc, DateDoc, DateReg, Deb, Cre, SumPrv, Reg, HTable_Id, HDoc_Id, Table_Id, Doc_Id) VALUES"
                  " ('P1',5,'15','") + Iso(3, 5) + U("','") + Iso(3, 5) + U("','201','208.21',100,7,'korder',5,'korder',5),"
                  " ('P1',5,'15','") + Iso(3, 5) + U("','") + Iso(3, 5) + U("','201','208.21',20,7,'korder',5,'korder',5),"
                  " ('P1',5,'1','") + Iso(3, 5) + U("','") + Iso(3, 5) + U("','201','208.21',999,7,'rspdoc',1,'rspdoc',1),"
                  " ('P1',5,'16','") + Iso(3, 5) + U("','") + Iso(3, 5) + U("','208.21','201',30,7,'rspdoc',2,'rspdoc',2),"
                  " ('P1',5,'16','") + Iso(3, 5) + U("','") + Iso(3, 5) + U("','208.21','201',20,7,'rspdoc',2,'rspdoc',2);"));
  }
  std::unique_ptr<TFormRspDoc> Open(TRspDocRec& Rec, int Code, int Mode) {
    EXPECT_TRUE(Rec.ReadByKey(Variant(Code)));
    std::unique_ptr<TFormRspDoc> form(TChildFormAvto::CreateForRecord<TFormRspDoc>(nullptr, Mode, &Rec));
    form->show();
    QApplication::processEvents();
    return form;
  }
  // Types Text into Edit and leaves it as a user would.
  static void Type(TAmbEditCustom* Edit, const QString& Text) {
    Edit->setText(Text);
    Edit->PostToField();
    QApplication::processEvents();
  }
  static QString DateText(int Year, int Month, int Day) { return QDate(Year, Month, Day).toString(QStringLiteral("dd.MM.yyyy")); }
};

// A mirror of a cash order shows the order's entries, read-only, and locks the order's values.
TEST_F(RspDocWindowTest, MirrorShowsSourceEntriesReadOnly) {
  TRspDocRec rec;
  auto form = Open(rec, 1, actChange);
  EXPECT_EQ(form->windowTitle().section(QLatin1Char(' '), 0, 1), U("Расходный документ"));
  TGridParProv_* entries = form->EntriesPage();
  ASSERT_NE(entries, nullptr);
  EXPECT_EQ(form->PageControl1->currentIndex(), 0) << "opens on the entries";
  EXPECT_EQ(entries->GetRecordCount(), 2) << "the order's entries, not the document's own key";
  EXPECT_FALSE(InActionSet(actAdd, entries->Actions));
  EXPECT_FALSE(InActionSet(actChange, entries->Actions));
  EXPECT_FALSE(InActionSet(actDelete, entries->Actions));
  for (QWidget* w : std::initializer_list<QWidget*>{form->ECodeEmp, form->ECodeType, form->ENumDoc, form->EDateReg, form->ESumDoc, form->EComm})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_TRUE(form->EBudCode->isEnabled());
  form->BtnCancelClick();
}

// An own document takes its sum (and an empty source of finance) from its entries, and its sum
// cannot be typed while it has entries.
TEST_F(RspDocWindowTest, OwnDocumentSumFollowsEntries) {
  TRspDocRec rec;
  auto form = Open(rec, 2, actChange);
  EXPECT_EQ(form->windowTitle().section(QLatin1Char(' '), 0, 1), U("Приходный документ"));
  TGridParProv_* entries = form->EntriesPage();
  ASSERT_NE(entries, nullptr);
  ASSERT_EQ(entries->GetRecordCount(), 2);
  EXPECT_TRUE(InActionSet(actAdd, entries->Actions));
  EXPECT_EQ(entries->DefaultDeb, QStringLiteral("208")) << "the base account on the incoming side";
  EXPECT_EQ(entries->DefaultCre, QString());
  EXPECT_FALSE(form->ESumDoc->isEnabled());
  EXPECT_FALSE(form->ECbc->isEnabled());
  EXPECT_FALSE(form->EAcc->isEnabled());
  EXPECT_TRUE(form->ECodeEmp->isEnabled());
  amb::test::grabPng(form.get(), amb::test::screensFolder() + QStringLiteral("/cash-rsp-doc.png"));
  // The entry window asks for the deletion; its OK confirms it.
  auto* confirm = new QTimer(form.get());
  QObject::connect(confirm, &QTimer::timeout, [confirm] {
    if (auto* f = qobject_cast<TChildFormAvto*>(QApplication::activeModalWidget())) {
      confirm->stop();
      f->BtnOk->click();
    }
  });
  confirm->start(20);
  entries->ExecuteAction(actDelete);
  QApplication::processEvents();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM BUHPROV WHERE HTable_Id='rspdoc' AND HDoc_Id=2")), QStringLiteral("1"));
  EXPECT_EQ(rec.FieldByName(QStringLiteral("SumDoc"))->GetAsCurrency(), Currency::FromInt(20));
  EXPECT_EQ(rec.FieldByName(QStringLiteral("SrcFin"))->GetAsInteger(), 3) << "the debit account's source";
  // "Выход" would take the deletion back; the clerk saves what the entries left.
  EXPECT_TRUE(form->BtnCancel->isEnabled());
  form->BtnOk->click();
  QApplication::processEvents();
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SumDoc::numeric(19,2)||'/'||SrcFin FROM RSPDOC WHERE Code=2")), QStringLiteral("20.00/3"));
}

// A new date: refused in a closed period when entries exist (the old date comes back), taken
// without entries, and carried into the entries otherwise; a new number goes into the entries.
TEST_F(RspDocWindowTest, DateAndNumberChanges) {
  struct Case {
    const char* Name;
    int Code;
    QString Typed;
    QStringList Messages;
    TDateTime Stored;
    QString EntryDates;
  };
  const QString closedText = DateText(Y - 1, 12, 20);
  const Case cases[] = {
      {"closed with entries", 2, closedText, {U("Дата документа \rменьше даты последнего закрытого периода проводок")}, D(3, 5),
       Iso(3, 5) + QLatin1Char(',') + Iso(3, 5)},
      {"closed without entries", 3, closedText, {}, TDateTime::EncodeDate(Y - 1, 12, 20), QString()},
      {"open with entries", 2, DateText(Y, 3, 7), {}, D(3, 7), Iso(3, 7) + QLatin1Char(',') + Iso(3, 7)},
  };
  for (const Case& c : cases) {
    TRspDocRec rec;
    auto form = Open(rec, c.Code, actChange);
    amb::test::ScriptedPrompter prompter;
    if (!c.Messages.isEmpty()) prompter.Answer(IDOK);
    Type(form->EDateReg, c.Typed);
    EXPECT_EQ(prompter.Texts(), c.Messages) << c.Name;
    EXPECT_EQ(rec.FieldByName(QStringLiteral("DateReg"))->GetAsDateTime(), c.Stored) << c.Name;
    EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(DateDoc::date::text, ',' ORDER BY KeyProv) FROM BUHPROV WHERE HTable_Id='rspdoc' AND HDoc_Id=") +
                     QString::number(c.Code)),
              c.EntryDates)
        << c.Name;
    // The clerk saves the date the window kept.
    form->BtnOk->click();
    QApplication::processEvents();
    EXPECT_FALSE(form->isVisible()) << c.Name;
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DateReg::date::text FROM RSPDOC WHERE Code=") + QString::number(c.Code)),
              c.Stored.ToDate().toString(Qt::ISODate))
        << c.Name;
  }
  TRspDocRec rec;
  auto form = Open(rec, 2, actChange);
  Type(form->ENumDoc, QStringLiteral("18"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(NumDoc, ',') FROM BUHPROV WHERE HTable_Id='rspdoc' AND HDoc_Id=2")), QStringLiteral("18,18"));
  form->BtnOk->click();
  QApplication::processEvents();
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT NumDoc FROM RSPDOC WHERE Code=2")), QStringLiteral("18"));
}

// The locks of employee and centre, the view-only entries of a document with a CBC, and what
// the payments page hands a new payment.
TEST_F(RspDocWindowTest, LocksAndPayments) {
  struct Case {
    const char* Name;
    const char* Sql;
    int CouNo;
    bool Employee;
    bool Centre;
    bool EntriesEditable;
  };
  const Case cases[] = {
      {"plain own", "", 7, true, false, true},
      {"tied to a report", "UPDATE RSPDOC SET RspMis=4 WHERE Code=3", 7, false, false, true},
      {"with a payment", "UPDATE RSPDOC SET KeyPay=50 WHERE Code=3; INSERT INTO pay (KeyGroup, SumPrc) VALUES (50, 40)", 7, false, false, true},
      {"head centre", "", 20, true, true, true},
      {"with a CBC", "UPDATE RSPDOC SET Cbc='12345678901234567890' WHERE Code=3", 7, true, false, false},
  };
  for (const Case& c : cases) {
    Admin->Exec(U("UPDATE RSPDOC SET RspMis=0, KeyPay=0, Cbc=NULL WHERE Code=3; TRUNCATE pay;") + U(c.Sql));
    Cou->CouNo = c.CouNo;
    TRspDocRec rec;
    auto form = Open(rec, 3, actChange);
    EXPECT_EQ(form->ECodeEmp->isEnabled(), c.Employee) << c.Name;
    EXPECT_EQ(form->EReg->isEnabled(), c.Centre) << c.Name;
    EXPECT_EQ(InActionSet(actAdd, form->EntriesPage()->Actions), c.EntriesEditable) << c.Name;
    EXPECT_TRUE(form->ESumDoc->isEnabled()) << c.Name;
    form->BtnCancelClick();
  }
  Cou->CouNo = 7;
  auto* bil = static_cast<TBilRspSection*>(Arm->AddSection(ArmSectionClass<TBilRspSection>(), QStringLiteral("Bil")));
  bil->PlacePayIn = QStringLiteral("05");
  bil->FltPlaceBillOut = QStringLiteral("05,06");
  bil->DefCodeTPay = 2;
  TRspDocRec rec;
  auto form = Open(rec, 3, actChange);
  TGridPayGroup_* pays = form->PaymentsPage();
  ASSERT_NE(pays, nullptr);
  EXPECT_TRUE(InActionSet(actAdd, pays->Actions));
  EXPECT_EQ(pays->GetCorrRefKind(), 3);
  EXPECT_EQ(pays->GetCorrCode(), 1);
  EXPECT_EQ(pays->GetDirection(), 0);
  EXPECT_EQ(pays->GetDocSum(), Currency::FromInt(40));
  EXPECT_EQ(pays->GetPlaceText(), QStringLiteral("05"));
  EXPECT_EQ(pays->GetBillPlaces(), QStringLiteral("05,06"));
  EXPECT_EQ(pays->GetPayType(), 2);
  // A CBC typed in turns the entries view-only at once.
  Type(form->ECbc, QStringLiteral("12345678901234567890"));
  EXPECT_FALSE(InActionSet(actAdd, form->EntriesPage()->Actions));
  form->BtnCancelClick();
  auto view = Open(rec, 3, actView);
  EXPECT_EQ(view->PaymentsPage()->Actions, MakeActionSet({actView}));
  view->BtnCancelClick();
}

// The advance report: the employee is fixed once a document belongs to the report; the number
// and subdivision of the employee are shown; no page shows until the documents list exists.
TEST_F(RspDocWindowTest, AdvanceReportWindow) {
  Admin->Exec(U("INSERT INTO RspMission (Id, DateReg, DateRep, CodeEmp, Comm, Closed) VALUES (4, '") + Iso(3, 1) + U("', '") + Iso(3, 20) +
              U("', 1, 'Командировка', 0), (5, '") + Iso(3, 2) + U("', NULL, 1, '', 0);"
                                                                 "UPDATE RSPDOC SET RspMis=4 WHERE Code=3;"));
  struct Case {
    int Id;
    bool Employee;
  };
  for (const Case& c : {Case{4, false}, Case{5, true}}) {
    TRspMisRec rec;
    ASSERT_TRUE(rec.ReadByKey(Variant(c.Id)));
    std::unique_ptr<TFormRspMis> form(TChildFormAvto::CreateForRecord<TFormRspMis>(nullptr, actChange, &rec));
    form->show();
    QApplication::processEvents();
    EXPECT_EQ(form->windowTitle().section(QLatin1Char(' '), 0, 1), U("Авансовый отчет")) << c.Id;
    EXPECT_EQ(form->ECodeEmp->isEnabled(), c.Employee) << c.Id;
    EXPECT_EQ(form->ETabNum->text(), QStringLiteral("11")) << c.Id;
    // The person's name reads from its start in the narrow editor.
    EXPECT_FALSE(form->ECodeEmp->text().isEmpty()) << c.Id;
    EXPECT_EQ(form->ECodeEmp->cursorPosition(), 0) << c.Id;
    EXPECT_FALSE(form->PageControl1->isVisible()) << c.Id;
    EXPECT_TRUE(form->ENumReg->isVisible()) << c.Id;
    EXPECT_FALSE(form->EReg->isEnabled()) << c.Id;
    if (c.Id == 4) amb::test::grabPng(form.get(), amb::test::screensFolder() + QStringLiteral("/cash-rsp-mis.png"));
    form->BtnCancelClick();
  }
}

}  // namespace
