// The payment list on the real test cluster: what its build shows (displayed storno, rest,
// totals), the unallocated switch both ways, the colour of payments without entries, the add
// menu of a list of both directions, and the copy stored with its entries in one transaction.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbHooks.h"
#include "BillTestArm.h"
#include "QueryException.h"
#include "BilCustomSection.h"
#include "BilRecords.h"
#include "BuhSection.h"
#include "ChildFormAvto.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "Workplace.h"
#include "DateEdit.h"
#include "FormDate.h"
#include "FormPay.h"
#include "FormPayZach.h"
#include "GridPay.h"
#include "GridPayLsp.h"
#include "DBFlt.h"
#include "FltString.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

class GridPayTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetBuhState();
    ResetBilSectionState();
    TGridPay::ResetProcessState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // March 2024: 20 a payment of 100 reversed by its storno copy 21 (SumStr −70 kept in the
    // copy's own row), 22 its rest payment, 23 over-allocated (120 of 100), 24 an outgoing
    // payment fully allocated, 25 in April (outside the period). Payment 20 has entries in the
    // closed and in the open period.
    Admin->Exec(U("TRUNCATE pay, listpay, bill, BUHPROV, BuhSrcFin;"
                  "INSERT INTO BuhSrcFin (Id, shifr, name, DateClose) VALUES (1, '1', 'Бюджет', '2024-02-29');"
                  "INSERT INTO pay (keypay, KeyGroup, FlgDir, FlgSts, Reg, Place, NumReg, DateReg, SprPay, CodePay, SprRec, CodeRec,"
                  " SumPrc, SumPay, SumStr, TaxPayRate, TaxPaySum, BudCode, Comm) VALUES"
                  " (20, 20, 0, 0, 7, 'P1', '10', '2024-03-05', 1, 11, 1, 12, 100, 30, 70, 0, 0, 0, 'a'),"
                  " (21, 20, 0, 1, 7, 'P1', '11', '2024-03-06', 1, 11, 1, 12, -100, -30, -70, 0, 0, 0, 'b'),"
                  " (22, 20, 0, 2, 7, 'P1', '9', '2024-03-07', 1, 11, 1, 12, 50, 0, 5, 0, 0, 0, 'c'),"
                  " (23, 23, 0, 0, 7, 'P1', '12', '2024-03-08', 1, 11, 1, 12, 100, 120, 0, 5, 5, 0, 'd'),"
                  " (24, 24, 1, 0, 7, 'P1', '13', '2024-03-09', 1, 12, 1, 11, 40, 40, 0, 0, 0, 0, 'e'),"
                  " (25, 25, 0, 0, 7, 'P1', '14', '2024-04-01', 1, 11, 1, 12, 1000, 0, 0, 0, 0, 0, 'f');"
                  "INSERT INTO BUHPROV (KeyProv, Plan_Id, DateReg, DateDoc, NumDoc, SumPrv, Table_Id, Doc_Id, HTable_Id, HDoc_Id) VALUES"
                  " (1, 'P1', '2024-02-20', '2024-02-20', '10', 1, 'pay', 20, 'pay', 20),"
                  " (2, 'P1', '2024-03-05', '2024-03-05', '10', 2, 'pay', 20, 'pay', 20),"
                  " (3, 'P1', '2024-03-05', '2024-03-05', '10', 3, 'listpay', 5, 'pay', 20),"
                  " (4, 'P2', '2024-03-05', '2024-03-05', '10', 4, 'pay', 20, 'pay', 20),"
                  " (5, 'P1', '2024-03-08', '2024-03-08', '12', 5, 'pay', 23, 'pay', 23);"
                  "DELETE FROM reference WHERE code=4; INSERT INTO reference (code, type, shifr, name) VALUES (4, 'оплаты', 'ПП', 'Платежное поручение');"
                  "DELETE FROM Firm WHERE code IN (11, 12);"
                  "INSERT INTO Firm (code, shifr, name) VALUES (11, 'К11', 'ООО \"Вектор\"'), (12, 'К12', 'ФГКУ УВО');"
                  "UPDATE pay SET CodeType=4, SrcFin=1;"
                  "SELECT setval(pg_get_serial_sequence('pay', 'keypay'), 100);"
                  "SELECT setval(pg_get_serial_sequence('buhprov', 'keyprov'), 100);"));
    Bil = billtest::OpenPayListArm(Arm, 7);
    SavedBudgets = BilBudgetsInUse;
    BilBudgetsInUse = [] { return false; };
  }
  void TearDown() override {
    Grid.reset();
    BilBudgetsInUse = SavedBudgets;
    Arm.reset();
    ResetBuhState();
    ResetBilSectionState();
    FreeCurrentDatabase();
  }
  // The payment keys the list shows after reopening, in order of their text.
  static QStringList ReopenedKeys(TGridPay* G) {
    G->Reopen();
    QStringList keys;
    TDataSet* ds = G->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) keys << ds->FieldByName(QStringLiteral("keypay"))->AsString();
    keys.sort();
    return keys;
  }
  // The list of March 2024 for Direction (−1 both).
  TGridPay* Open(int Direction, bool Color = false) {
    Grid = std::make_unique<TGridPay>();
    Grid->SetDirection(Direction);
    Grid->FltDateReg->SetMinValue(TDateTime::FromDate(QDate(2024, 3, 1)).Value());
    Grid->FltDateReg->SetMaxValue(TDateTime::FromDate(QDate(2024, 3, 31)).Value());
    Grid->FltPayFullPay->SetIsOn(false);
    if (Color) {
      Grid->NProvColor->setChecked(true);
      Grid->NProvColorClick();
    }
    Grid->ShowPlain();
    Grid->Reopen();
    QApplication::processEvents();
    return Grid.get();
  }
  // "key:field=value ..." of every row, in the list's order.
  QString Rows(const QStringList& Fields) {
    QStringList out;
    TDataSet* ds = Grid->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) {
      QStringList row;
      for (const QString& f : Fields) row << ds->FieldByName(f)->AsString().trimmed();
      out << ds->FieldByName(QStringLiteral("keypay"))->AsString() + QLatin1Char(':') + row.join(QLatin1Char(' '));
    }
    return out.join(QStringLiteral("; "));
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TCustomArm> Arm;
  TBilCustomSection* Bil = nullptr;
  std::function<bool()> SavedBudgets;
  std::unique_ptr<TGridPay> Grid;
};

// A storno copy shows no reversed sum but keeps the original; a rest payment shows its own; an
// over-allocated payment has no rest; the totals are those of the rows listed.
TEST_F(GridPayTest, BuildShowsStornoRestAndTotals) {
  TGridPay* g = Open(0);
  Admin->Exec(U("UPDATE pay SET CorPayName='Иванов И.И.' WHERE keypay=22"));
  g->Reopen();
  EXPECT_EQ(Rows({"CorName"}), U("20:ООО \"Вектор\"; 21:ООО \"Вектор\"; 22:Иванов И.И.; 23:ООО \"Вектор\""));
  EXPECT_EQ(Rows({"SumStr", "SumStrOrig", "SumRest", "SumAll", "FlgDirName"}),
            U("20:70 70 0 100 Вход; 21:0 -70 0 -100 Вход; 22:5 5 45 50 Вход; 23:0 0 0 105 Вход"));
  EXPECT_EQ(g->TotalCount(), 4);
  EXPECT_EQ(g->TotalSumPrc().ToString(), QStringLiteral("150"));
  EXPECT_EQ(g->TotalSumRest().ToString(), QStringLiteral("45"));
  EXPECT_EQ(g->LTotals->text(), U(" Кол-во платежей : 4 на сумму : 150 разнесено : 120 остаток : 45 налог : 5"));
  EXPECT_TRUE(g->windowTitle().startsWith(U("Платежи (входящие) ")));
  // The totals are one sum over the same condition as the list.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SUM(SumPrc)::numeric(10,0) FROM pay WHERE FlgDir=0 AND DateReg BETWEEN '2024-03-01' AND '2024-03-31'")),
            QStringLiteral("150"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename='tmp_tmppays'")), QStringLiteral("0"));
  EXPECT_TRUE(amb::test::grabPng(g, amb::test::screensFolder() + QStringLiteral("/invoice-payments.png")));
  Open(-1);
  EXPECT_EQ(Grid->TotalCount(), 5);
  EXPECT_EQ(Grid->windowTitle().left(8), U("Платежи "));
}

// "Неразнесённые" on hides what has no rest left (the reversing payments among them); off
// with the value "Нет" only those remain.
TEST_F(GridPayTest, UnallocatedBothWays) {
  struct Case {
    bool Value;
    const char* Keys;
  } const cases[] = {{true, "22,24"}, {false, "20,21,23"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Value);
    Admin->Exec(QStringLiteral("UPDATE pay SET SumPay=10 WHERE keypay=24"));
    TGridPay* g = Open(-1);
    g->FltPayFullPay->Value = c.Value;
    g->FltPayFullPay->SetIsOn(true);
    const QStringList keys = ReopenedKeys(g);
    EXPECT_EQ(keys.join(QLatin1Char(',')), QLatin1String(c.Keys));
    EXPECT_EQ(g->TotalCount(), keys.size());
  }
}

// With the colour option, the number of a payment without entries under its header is green.
TEST_F(GridPayTest, NumbersWithoutEntriesAreGreen) {
  TGridPay* g = Open(0, true);
  TDataSet* ds = g->GetDataSet();
  QStringList green;
  for (ds->First(); !ds->Eof(); ds->Next())
    if (g->CellColor(QStringLiteral("NumReg")).isValid()) green << ds->FieldByName(QStringLiteral("keypay"))->AsString();
  EXPECT_EQ(green.join(QLatin1Char(',')), QStringLiteral("21,22"));
  ds->First();
  EXPECT_FALSE(g->CellColor(QStringLiteral("SumPrc")).isValid());
}

// A list of both directions asks for the direction of a new payment; the chosen one reaches the
// payment window, and the next add asks again.
TEST_F(GridPayTest, AddMenuOfBothDirections) {
  TGridPay* g = Open(-1);
  int windows = 0;
  amb::test::onModal([&](QWidget* Window) {
    ++windows;
    auto* f = dynamic_cast<TFormPay*>(Window);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetRecord()->FieldByName(QStringLiteral("FlgDir"))->GetAsInteger(), 1);
    EXPECT_EQ(f->GetRecord()->FieldByName(QStringLiteral("Place"))->GetAsString().trimmed(), QStringLiteral("P1"));
    EXPECT_EQ(f->windowTitle(), U("Исходящий платеж (Добавление)"));
    f->BtnCancelClick();
  });
  g->BtnAdd->trigger();
  QApplication::processEvents();
  EXPECT_EQ(windows, 0);
  EXPECT_TRUE(g->NPMAddIn->isVisible());
  g->NPMAddIn->hide();
  g->NOutgoing->trigger();
  QApplication::processEvents();
  EXPECT_EQ(windows, 1);
  // The cancelled payment was removed again.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM pay")), QStringLiteral("6"));

  Bil->PlacePay.clear();
  QString error;
  try {
    g->NPMAddInClick(0);
  } catch (const std::exception& e) {
    error = QString::fromUtf8(e.what());
  }
  EXPECT_EQ(error, U("Не определено рабочее место"));
}

// A copy through the list's button is written by its window's "Сохранить", not when the window
// opens: its own group with nothing allocated or reversed, with the source's entries of the open
// period and the current chart; "Выход" leaves nothing, and a failure while the entries are
// copied leaves neither the payment nor entries and keeps the window open.
TEST_F(GridPayTest, CopyIsWrittenBySaveWithOpenPeriodEntries) {
  // Without balances the books open on 1 January of this year: entry 1 lies before it.
  Admin->Exec(QStringLiteral("UPDATE BUHPROV SET DateReg=make_date(extract(year from LOCALTIMESTAMP)::int, 3, 5) WHERE KeyProv<>1"));
  TGridPay* g = Open(0);
  g->LocateKey(Variant(20));
  g->Reopen();
  const QString pays = Scalar(QStringLiteral("SELECT count(*) FROM pay"));
  const QString entries = Scalar(QStringLiteral("SELECT count(*) FROM BUHPROV"));
  enum { Leave, Refused, Save };
  for (const int step : {int(Leave), int(Refused), int(Save)}) {
    SCOPED_TRACE(step);
    if (step == Refused)
      Admin->Exec(QStringLiteral("CREATE FUNCTION t_refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$;"
                                 "CREATE TRIGGER t_refuse BEFORE INSERT ON BUHPROV FOR EACH ROW EXECUTE FUNCTION t_refuse();"));
    QString during;
    bool stays = false;
    amb::test::ScriptedPrompter prompter;
    // The refused copy is left unsaved: "Нет" to the question.
    if (step == Refused) prompter.Answer(IDOK).AnswerNo();
    amb::test::onModal([&](QWidget* Window) {
      auto* f = dynamic_cast<TFormPay*>(Window);
      ASSERT_NE(f, nullptr);
      during = Scalar(QStringLiteral("SELECT count(*) FROM pay"));
      if (step != Leave) {
        QTest::mouseClick(f->BtnOk, Qt::LeftButton);
        QApplication::processEvents();
      }
      stays = step != Leave && f->isVisible();
      if (f->isVisible()) QTest::mouseClick(f->BtnCancel, Qt::LeftButton);
    });
    g->BtnCopy->trigger();
    QApplication::processEvents();
    EXPECT_EQ(during, pays) << "nothing is written while the copy's window is open";
    EXPECT_EQ(stays, step == Refused);
    if (step == Refused) Admin->Exec(QStringLiteral("DROP TRIGGER t_refuse ON BUHPROV; DROP FUNCTION t_refuse();"));
    if (step != Save) {
      EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM pay")), pays);
      EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM BUHPROV")), entries);
    }
  }
  const QString key = Scalar(QStringLiteral("SELECT max(keypay) FROM pay"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM pay")).toInt(), pays.toInt() + 1);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT KeyGroup||' '||SumPay::numeric(5,0)||' '||SumStr::numeric(5,0)||' '||SumPrc::numeric(5,0)||' '||Comm FROM pay WHERE keypay=") + key),
            key + QStringLiteral(" 0 0 100 a"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(SumPrv::numeric(5,0)||' '||Table_Id||' '||Doc_Id||' '||HDoc_Id, '; ' ORDER BY SumPrv) FROM BUHPROV WHERE HDoc_Id=") + key),
            QStringLiteral("2 pay %1 %1; 3 pay %1 %1").arg(key));
}

// "Сторно" asks the date under the document's number and date, reverses the payment and stands
// on the storno copy; a second storno is refused.
TEST_F(GridPayTest, StornoButton) {
  TGridPay* g = Open(0);
  g->LocateKey(Variant(23));
  g->Reopen();
  ASSERT_EQ(g->CurrentKey().ToInt(), 23);
  QString caption;
  amb::test::onModal([&](QWidget* Window) {
    auto* f = dynamic_cast<TFormDate*>(Window);
    ASSERT_NE(f, nullptr);
    caption = f->windowTitle();
    f->eDate->setText(QStringLiteral("10.03.2024"));
    f->eDate->PostToField();
    f->BtnOk->click();
  });
  g->BtnStorno->trigger();
  QApplication::processEvents();
  EXPECT_EQ(caption, U("Документ 12 от 08.03.2024 сторнируем датой:"));
  const QString copy = Scalar(QStringLiteral("SELECT keypay FROM pay WHERE KeyGroup=23 AND FlgSts=1"));
  ASSERT_FALSE(copy.isEmpty());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT DateReg::date FROM pay WHERE keypay=") + copy), QStringLiteral("2024-03-10"));
  EXPECT_EQ(g->CurrentKey().ToString(), copy);
}

// The offset's sum against the document's sum S: refused below 0.005, above S (a positive S) or
// short of it (S 0 or below), each by 0.005.
TEST_F(GridPayTest, OffsetSumChecks) {
  Admin->Exec(QStringLiteral("UPDATE pay SET SumPrc=-50 WHERE keypay=24"));
  const struct {
    int Pay;
    double Sum;
    const char* Message;  // nullptr: accepted
  } cases[] = {{23, 100.004, nullptr},
               {23, 100.006, "Сумма перезачёта превышает сумму документа."},
               {23, 0.004, "Сумма перезачёта?"},
               {23, -0.004, "Сумма перезачёта?"},
               {23, 0.005, nullptr},
               {24, -50.004, nullptr},
               {24, 10, nullptr},
               {24, -50.006, "Сумма перезачёта не соответствует сумме документа."}};
  for (const auto& c : cases) {
    TPayRec rec;
    ASSERT_TRUE(rec.ReadByKey(Variant(c.Pay)));
    TFormPayZach form;
    form.SetMode(actAdd);
    form.SetRecord(&rec);
    form.CheckModeOrAbort();
    form.eSumPrc->setText(QString::number(c.Sum, 'f', 3).replace(QLatin1Char('.'), QLatin1Char(',')));
    form.eSumPrc->PostToField();
    amb::test::ScriptedPrompter prompter;
    if (c.Message) prompter.Answer(IDOK);
    EXPECT_EQ(form.CheckBeforeSave(), c.Message == nullptr) << c.Pay << ' ' << c.Sum;
    EXPECT_EQ(prompter.Texts(), c.Message ? QStringList{U(c.Message)} : QStringList()) << c.Pay << ' ' << c.Sum;
  }
}

// "Перезачет" on a payment of 100 offset whole: its storno, a remainder of 0 on the old
// parties and the offset payment with what was entered, in the payment's group; the list stands
// on the payment. A failure of the last insert leaves the payment as it was; a reversed payment
// is refused.
TEST_F(GridPayTest, OffsetButton) {
  TGridPay* g = Open(0);
  ASSERT_TRUE(g->BtnPZach->isVisible());
  g->LocateKey(Variant(23));
  g->Reopen();
  const QString before = Scalar(QStringLiteral("SELECT string_agg(keypay||' '||SumPrc||' '||SumStr, '; ' ORDER BY keypay) FROM pay"));
  Admin->Exec(QStringLiteral("CREATE FUNCTION t_refuse() RETURNS trigger LANGUAGE plpgsql AS $$"
                             " BEGIN IF NEW.FlgSts=3 THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$;"
                             "CREATE TRIGGER t_refuse BEFORE INSERT ON pay FOR EACH ROW EXECUTE FUNCTION t_refuse();"));
  QString caption, sumDoc;
  const auto offset = [&](bool Grab) {
    amb::test::onModal([&, Grab](QWidget* Window) {
      auto* f = dynamic_cast<TFormPayZach*>(Window);
      ASSERT_NE(f, nullptr) << Window->metaObject()->className() << ' ' << Window->windowTitle().toStdString();
      caption = f->windowTitle();
      sumDoc = f->eSumDoc->text();
      f->eSumPrc->setText(QStringLiteral("100"));
      f->eSumPrc->PostToField();
      f->eComm->setText(QStringLiteral("zach"));
      f->eComm->PostToField();
      if (Grab) amb::test::grabPng(f, amb::test::screensFolder() + QStringLiteral("/payment-offset.png"));
      f->BtnOk->click();
      if (f->isVisible()) f->BtnCancelClick();
    });
    g->BtnPZach->trigger();
    QApplication::processEvents();
  };
  AmbHooks::ShowDatabaseError = [](const EQueryException&) {};
  offset(false);
  AmbHooks::ShowDatabaseError = nullptr;
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(keypay||' '||SumPrc||' '||SumStr, '; ' ORDER BY keypay) FROM pay")), before);
  Admin->Exec(QStringLiteral("DROP TRIGGER t_refuse ON pay; DROP FUNCTION t_refuse();"));

  offset(true);
  EXPECT_EQ(caption, U("Перезачёт документа оплаты"));
  EXPECT_EQ(sumDoc, QStringLiteral("100"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(FlgSts||' '||KeyGroup||' '||SumPrc::numeric(19,2)||'/'||SumPay::numeric(19,2)||'/'||SumStr::numeric(19,2)"
                                  "||' '||Comm, '; ' ORDER BY keypay) FROM pay WHERE KeyGroup=23")),
            QStringLiteral("0 23 100.00/120.00/-20.00 d; 1 23 -100.00/-120.00/20.00 d; 2 23 0.00/0.00/0.00 d; 3 23 100.00/0.00/0.00 zach"));
  EXPECT_EQ(g->CurrentKey().ToInt(), 23);

  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  g->LocateKey(Variant(20));
  g->BtnPZach->trigger();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Документ уже сторнирован.")});
}

// The main window's list: one per process, unfiltered for both directions, else on with the
// direction; the invoice places and the payment places of the section.
TEST_F(GridPayTest, ShowPaymentListByDirection) {
  Bil->FltPlaceBill = QStringLiteral("B1,B2");
  Bil->FltPlacePay = QStringLiteral("P1");
  struct Case {
    int Direction;
    int Expected;
  } const cases[] = {{2, -1}, {1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Direction);
    TGridPay* w = nullptr;
    ASSERT_TRUE(FormList()->FindOrCreateForm(nullptr, 0, nullptr, false, w));
    delete w;
    amb::test::onModal([](QWidget* Window) { Window->close(); });
    ShowPaymentList(c.Direction);
    QApplication::processEvents();
    ASSERT_FALSE(FormList()->FindOrCreateForm(nullptr, 0, nullptr, false, w));
    EXPECT_EQ(w->GetDirection(), c.Expected);
    EXPECT_EQ(w->PlaceText, QStringLiteral("B1,B2"));
    EXPECT_EQ(w->FltPlace->Places(), QStringLiteral("P1"));
    w->close();
    delete w;
    QApplication::processEvents();
  }
}

// "Разноска" shows the allocations of the current payment with the list's invoice places.
TEST_F(GridPayTest, AllocationsButton) {
  Admin->Exec(QStringLiteral("INSERT INTO bill (keybill, FlgDir, NumReg, DateReg, SumPrc, SumPay, Place) VALUES (7, 0, 'B7', '2024-03-01', 200, 30, 'B1');"
                             "INSERT INTO listpay (keylsp, KeyBill, KeyPay, DatePay, SumPay) VALUES (5, 7, 20, '2024-03-05', 30);"));
  TGridPay* g = Open(0);
  g->PlaceText = QStringLiteral("B1");
  g->LocateKey(Variant(20));
  g->Reopen();
  int rows = -1;
  QString places;
  amb::test::onModal([&](QWidget* Window) {
    auto* lsp = dynamic_cast<TGridPayLsp*>(Window);
    ASSERT_NE(lsp, nullptr);
    rows = lsp->GetRecordCount();
    places = lsp->PlaceText;
    lsp->close();
  });
  g->BtnLSP->trigger();
  QApplication::processEvents();
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(places, QStringLiteral("B1"));
  EXPECT_EQ(g->CurrentKey().ToInt(), 20);
}

// The unpaid rest and the packet filter on the payment's own columns.
TEST_F(GridPayTest, RestAndPacketFilters) {
  Admin->Exec(QStringLiteral("UPDATE pay SET Packet='PK1' WHERE keypay IN (22, 24)"));
  struct Case {
    const char* Field;
    const char* Class;
    const char* Value;
    const char* Keys;
  } const cases[] = {{"FltSumRest", "TFltReal", "45", "22"}, {"FltPacket", "TFltString", "PK1", "22,24"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Field);
    TGridPay* g = Open(-1);
    TFltField* f = static_cast<TDBFlt*>(g->Flt)->FindFieldByName(QLatin1String(c.Field), QLatin1String(c.Class));
    ASSERT_NE(f, nullptr);
    f->SetValueText(0, QLatin1String(c.Value));
    f->SetValueOn(0, true);
    const QStringList keys = ReopenedKeys(g);
    EXPECT_EQ(keys.join(QLatin1Char(',')), QLatin1String(c.Keys));
  }
}

// "Авансовые платежи": the advance part of a payment against the advance invoices made from it;
// the totals count the rows the list shows.
TEST_F(GridPayTest, AdvancePayments) {
  Admin->Exec(U("INSERT INTO bill (keybill, FlgDir, NumReg, DateReg, SumPrc, Place) VALUES (8, 1, 'A8', '2024-03-07', 50, 'АВАНС');"
                "INSERT INTO TblToTbl (SrcTbl, SrcID, DstTbl, DstID, Kind) VALUES ('Pay', 22, 'bill', 8, 3);"));
  struct Case {
    int Value;
    const char* Keys;
  } const cases[] = {{0, "20,23,24"}, {2, "21"}, {4, "20,21,22,23,24"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Value);
    TGridPay* g = Open(-1);
    g->FltAvsPay->Value = Variant(std::int64_t(c.Value));
    g->FltAvsPay->SetIsOn(true);
    const QStringList keys = ReopenedKeys(g);
    EXPECT_EQ(keys.join(QLatin1Char(',')), QLatin1String(c.Keys));
    EXPECT_EQ(g->TotalCount(), keys.size());
  }
}

}  // namespace
