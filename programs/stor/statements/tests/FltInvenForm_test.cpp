// The inventory statement driven through its window on the real test cluster: which cards are
// listed, prices merged to two decimals, repeated names blanked, the result window's caption.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbSqlIniFile.h"
#include "BuhSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "DBFlt.h"
#include "DateEdit.h"
#include "FltFlags.h"
#include "FltInvenForm.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "QueryWindow.h"
#include "StatementFixture.h"
#include "StorDef.h"
#include "TestDatabase.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Lives in the global namespace because googletest finds PrintTo by argument-dependent lookup and
// QString is a global class; inside the unnamed namespace below it would not be found that way,
// and failed comparisons would not show plain quoted text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The literals hold Cyrillic as UTF-8, so they must be decoded as such; QLatin1String would turn
// each byte into a character of its own.
QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Workplace "W1" uses card file 1; card file 3 is not used there. All cards open on 1 January
// without lines, so their balances are their opening values. Cards 1 and 2: one item at 10.004
// and 10.001; card 3: the same item at 12; card 4: a sum only; card 5: a quantity only, in
// pieces; card 6: negative; card 7: an unused card file.
class FltInvenFormTest : public stortest::StatementTest<::testing::Test> {
protected:
  // The rows are written through a connection of the test's own, and the workplace is opened only
  // once they are in place.
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // The reference and Nomenclature tables are not truncated, so their inserts have to tolerate
    // keys that already exist. Prices 10.004 and 10.001 both round to 10.00, so cards 1 and 2 must
    // come out as one row: 2 + 3 = 5 pieces and 20.01 + 30 = 50.01.
    Admin->Exec(U("TRUNCATE storcarddef, storplace, storcard, stordoc, storlsn; DELETE FROM AmbIniFile;"
                  "INSERT INTO reference (code, type, shifr, name) VALUES (9105, 'EDIZM', 'шт', 'штука') ON CONFLICT DO NOTHING;"
                  "INSERT INTO Nomenclature (keyNom, shifr, name, del, path, flggrp) VALUES"
                  " (9140, 'БУМ', 'Бумага', 0, '\\', ' '), (9141, 'КАР', 'Картон', 0, '\\', ' '),"
                  " (9142, 'КЛЕ', 'Клей', 0, '\\', ' '), (9143, 'ЛЕН', 'Лента', 0, '\\', ' ') ON CONFLICT DO NOTHING;"
                  "INSERT INTO storcarddef (KeyCard, Name, Cost, RspCode, SklCode, Account) VALUES"
                  " (1, 'Материалы', 1, 1, 1, 1), (3, 'Прочие', 1, 0, 0, 1);"
                  "INSERT INTO storplace (Place, Type, CodeDef) VALUES ('W1', 1, 1);"
                  "INSERT INTO storcard (KeyCard, DefCode, NomCode, PacCode, EdPac, Account, Plan_Id, Cost, RestDate, RestCntPac, RestCnt, RestSum)"
                  " VALUES (1, 1, 9140, 0, 1, '105.36', 'P1', 10.004, '2026-01-01', 2, 2, 20.01),"
                  " (2, 1, 9140, 0, 1, '105.36', 'P1', 10.001, '2026-01-01', 3, 3, 30),"
                  " (3, 1, 9140, 0, 1, '105.36', 'P1', 12, '2026-01-01', 1, 1, 12),"
                  " (4, 1, 9141, 0, 1, '105.36', 'P1', 5, '2026-01-01', 0, 0, 5),"
                  " (5, 1, 9142, 9105, 1, '105.36', 'P1', 0, '2026-01-01', 4, 4, 0),"
                  " (6, 1, 9143, 0, 1, '105.36', 'P1', 10, '2026-01-01', -1, -1, -10),"
                  " (7, 3, 9143, 0, 1, '105.36', 'P1', 10, '2026-01-01', 1, 1, 10);"));
    OpenWorkplace();
  }
  // OnResult is static and outlives each window. The handler that Compose stores there refers to
  // that call's local variables, so it must not remain set after the test.
  void TearDown() override {
    TFFltInvenForm::OnResult = nullptr;
    CloseWorkplace();
  }
  // Fills the window, clicks "Составить" and answers the rows and caption of the result window.
  QStringList Compose(TFFltInvenForm& Form, bool Clear, const QString& Number, QString& Caption) {
    Form.show();
    Form.eDate->SetDate(TDateTime::EncodeDate(2026, 6, 1));
    Form.eNum->setText(Number);
    Form.FltClear->Value = Clear;
    QStringList rows;
    // Captures by reference, which works because the handler runs during the click below, while
    // rows and Caption still exist. It must be set before the click.
    TFFltInvenForm::OnResult = [&](TShowQueryForm* Result) {
      Caption = Result->windowTitle();
      TDataSet* d = Result->GetDataSet();
      for (d->First(); !d->Eof(); d->Next()) {
        QStringList cells;
        // Cells are taken in field order and joined by bars, so a blanked cell still leaves its
        // bar and the expected rows show which column is empty.
        for (int i = 0; i < d->FieldCount(); ++i) cells << d->Fields(i)->AsString();
        rows << cells.join(QLatin1Char('|'));
      }
      // The close is queued, so the window is not closed while its own callback is still running.
      // With Result as the context object, Qt drops the call if the window is destroyed first.
      QMetaObject::invokeMethod(Result, [Result] { Result->close(); }, Qt::QueuedConnection);
    };
    // The rows are returned right after the click with no further waiting, so the statement has to
    // be built and shown within it.
    QTest::mouseClick(Form.ButOk, Qt::LeftButton);
    return rows;
  }
};

// Both cases read the same cards and differ only in the blanking flag and the number. Cards 6
// (negative) and 7 (card file 3) must be absent, while card 4 with no quantity and card 5 with no
// sum must both be listed.
TEST_F(FltInvenFormTest, ListsMergesAndBlanks) {
  struct Case {
    const char* Name;
    bool Clear;
    const char* Number;
    QStringList Rows;
    const char* Caption;
  };
  // Blanking goes column by column: the paper row at 12 loses account, code and name because all
  // three repeat the row above, while the cardboard row loses only its account. An empty number
  // also removes the "№" part from the caption.
  const Case cases[] = {
      {"names kept, a number", false, "7",
       {U("105.36|БУМ|Бумага|||10|5|50,01"), U("105.36|БУМ|Бумага|||12|1|12"), U("105.36|КАР|Картон|||5|0|5"),
        U("105.36|КЛЕ|Клей|шт|штука|0|4|0")},
       "Инвентаризационная ведомость №7 на 01 июня 2026г."},
      {"repeated names blanked, no number", true, "",
       {U("105.36|БУМ|Бумага|||10|5|50,01"), U("|||||12|1|12"), U("|КАР|Картон|||5|0|5"), U("|КЛЕ|Клей|шт|штука|0|4|0")},
       "Инвентаризационная ведомость на 01 июня 2026г."},
  };
  // Each case gets a new window, so no field value carries over from the previous one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TFFltInvenForm form;
    QString caption;
    const QStringList rows = Compose(form, c.Clear, QString::fromLatin1(c.Number), caption);
    EXPECT_EQ(rows, c.Rows);
    EXPECT_EQ(caption, U(c.Caption));
    // Temporary tables of all sessions in the database appear in pg_class, so the test's own
    // connection can see whether the statement left its work tables behind in the workplace's
    // session.
    EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM pg_class WHERE relname IN ('tmp_inven','tmp_tmpcards') AND relpersistence='t'")),
              QStringLiteral("0"));
  }
}

TEST_F(FltInvenFormTest, WindowPicture) {
  TFFltInvenForm form;
  form.show();
  // A fixed date and number keep the picture the same whatever day the test runs.
  form.eDate->SetDate(TDateTime::EncodeDate(2026, 6, 1));
  form.eNum->setText(QStringLiteral("7"));
  // Lets pending layout and paint events run before the window is grabbed.
  QApplication::processEvents();
  EXPECT_TRUE(amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/FFltInvenForm.png")));
}

}  // namespace
