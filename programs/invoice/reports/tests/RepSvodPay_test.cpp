// The summary statement of payments on the real test cluster, run by its button: which payments
// the unallocated switch keeps, the rest of an over-allocated payment, the fixed direction and
// the heading.
#include "StatementFixture.h"

#include "DBFlt.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "QueryWindow.h"
#include "RepSvodPay.h"
#include "ScriptedPrompter.h"

#include <QtWidgets/QPushButton>

namespace stmt {
namespace {

class RepSvodPayTest : public StatementTest {
protected:
  void SetUp() override {
    StatementTest::SetUp();
    // 81 fully allocated, 82 with 0.01 left, 83 over-allocated, 84 outgoing.
    Sql("INSERT INTO pay (keypay, KeyGroup, FlgDir, FlgSts, Place, NumReg, DateReg, SumPrc, SumPay, SumStr) VALUES"
        " (81, 81, 0, 0, 'P1', '1', '2024-03-05', 100, 100, 0), (82, 82, 0, 0, 'P1', '2', '2024-03-06', 100, 99.99, 0),"
        " (83, 83, 0, 0, 'P1', '3', '2024-03-07', 100, 120, 0), (84, 84, 1, 0, 'P1', '4', '2024-03-08', 40, 0, 0)");
  }
  // Presses "Выполнить"; the result window answers its caption and its "NumReg=SumRest" rows
  // (the total line left out).
  QStringList Run(TRepSvodPay& W) {
    QStringList rows;
    amb::test::onModal([&](QWidget* Window) {
      Caption = Window->windowTitle();
      if (auto* grid = qobject_cast<TShowQueryForm*>(Window)) {
        TDataSet* ds = grid->GetDataSet();
        // The total line has no number.
        for (ds->First(); !ds->Eof(); ds->Next())
          if (!ds->FieldByName(QStringLiteral("NumReg"))->AsString().trimmed().isEmpty())
            rows << ds->FieldByName(QStringLiteral("NumReg"))->AsString().trimmed() + QLatin1Char('=') +
                      QString::number(ds->FieldByName(QStringLiteral("SumRest"))->AsCurrency().ToDouble(), 'f', 2);
      }
      Window->close();
    });
    W.BtnOk->click();
    QApplication::processEvents();
    rows.sort();
    return rows;
  }
  void Prepare(TRepSvodPay& W, int Direction) {
    W.FltPayFlgDir->Value = Variant(std::int64_t(Direction));
    W.Groups.GrpFields().LoadFromStrings({QStringLiteral("Номер;NumReg;NumReg")});
    W.SetModeAndRecord(actView, nullptr);
    W.FltDateReg->SetIsOn(false);
    W.show();
    QApplication::processEvents();
  }
  QString Caption;
};

TEST_F(RepSvodPayTest, UnallocatedSwitchAndDirection) {
  struct Case {
    int Direction;
    bool On;
    bool Value;
    QStringList Rows;
  } const cases[] = {
      {0, true, true, {QStringLiteral("2=0.01")}},
      {0, true, false, {QStringLiteral("1=0.00"), QStringLiteral("3=0.00")}},
      {0, false, true, {QStringLiteral("1=0.00"), QStringLiteral("2=0.01"), QStringLiteral("3=0.00")}},
      {1, false, true, {QStringLiteral("4=40.00")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Rows.join(' ').toStdString());
    amb::test::ScriptedPrompter prompter;
    TRepSvodPay w;
    Prepare(w, c.Direction);
    w.FltPayFullPay->Value = c.Value;
    w.FltPayFullPay->SetIsOn(c.On);
    EXPECT_EQ(Run(w), c.Rows);
    EXPECT_FALSE(w.FltPayFlgDir->UsrEdit);
  }
  EXPECT_TRUE(Caption.startsWith(U("Сводная ведомость по платежам"))) << Caption.toStdString();
}

}  // namespace
}  // namespace stmt
