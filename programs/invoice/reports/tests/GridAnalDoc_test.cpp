// The analysis of documents on the real test cluster: the three cuts, the type detail, the
// columns past a hundred and the cancel, against hand figures.
#include "StatementFixture.h"

#include "FltFlags.h"
#include "FltNumeric.h"
#include "GaugeMessageForm.h"
#include "GridAnalDoc.h"

#include <QtCore/QTimer>
#include <QtWidgets/QPushButton>

namespace {

// March 2024, outgoing: invoices 1 (type СЧ1, 100.00) and 3 (type О'Б, 10.00) of Вектор, 2 (no
// type, 40.00) of Орбита; payment П1 (type ПП) of Вектор allocates 60.00 to 1 and 30.00 to 2,
// П2 (no type) of Орбита 20.00 to 2. Incoming: invoice 8 of Сфера, 70.00, paid by П3.
const char* kFixture =
    "DELETE FROM Firm WHERE code IN (11, 12, 13);"
    "INSERT INTO Firm (code, shifr, name, del) VALUES (11, '11', 'Вектор', 0), (12, '12', 'Орбита', 0), (13, '13', 'Сфера', 0);"
    "DELETE FROM reference WHERE code IN (381, 382, 391);"
    "INSERT INTO reference (code, type, shifr, name) VALUES (381, 'счета', 'СЧ1', 'Счет'), (382, 'счета', 'О''Б', 'Кавычка'),"
    " (391, 'платежи', 'ПП', 'Платежка');"
    "INSERT INTO bill (keybill, FlgDir, NumReg, DateReg, CodeType, SumPrc, SprPay, CodePay, SprRec, CodeRec) VALUES"
    " (71, 0, '1', '2024-03-05', 381, 100, 1, 11, 1, 90), (72, 0, '2', '2024-03-05', 0, 40, 1, 12, 1, 90),"
    " (73, 0, '3', '2024-03-06', 382, 10, 1, 11, 1, 90), (74, 0, '4', '2024-04-01', 381, 5, 1, 11, 1, 90),"
    " (81, 1, '8', '2024-03-05', 381, 70, 1, 90, 1, 13);"
    "INSERT INTO pay (keypay, FlgDir, NumReg, DateReg, CodeType, SumPrc, SprPay, CodePay, SprRec, CodeRec) VALUES"
    " (61, 0, 'П1', '2024-03-06', 391, 90, 1, 11, 1, 90), (62, 0, 'П2', '2024-03-07', NULL, 20, 1, 12, 1, 90),"
    " (63, 1, 'П3', '2024-03-06', 391, 70, 1, 90, 1, 13);"
    "INSERT INTO listpay (keylsp, KeyBill, KeyPay, DatePay, SumPay) VALUES (51, 71, 61, '2024-03-06', 60), (52, 72, 61, '2024-03-06', 30),"
    " (53, 72, 62, '2024-03-07', 20), (54, 81, 63, '2024-03-06', 70);";

class GridAnalDocTest : public stmt::StatementTest {
protected:
  void SetUp() override {
    StatementTest::SetUp();
    Sql(kFixture);
  }
  TGridAnalDoc* Open(int Cut, bool Detail) {
    auto w = std::make_unique<TGridAnalDoc>();
    w->FltPeriod->SetMinValue(TDateTime::EncodeDate(2024, 3, 1).Value());
    w->FltPeriod->SetMaxValue(TDateTime::EncodeDate(2024, 3, 1).Value());
    w->FltRazrez->Value = Variant(std::int64_t(Cut));
    w->FltByTypeDoc->Value = Detail;
    return Show(std::move(w));
  }
  // The visible fields' labels and the rows of those fields.
  std::string Table(TGridAnalDoc* W) {
    QStringList labels, names;
    TDataSet* ds = W->GetDataSet();
    for (int i = 0; i < ds->FieldCount(); ++i)
      if (ds->Fields(i)->Visible()) {
        labels << ds->Fields(i)->DisplayLabel();
        names << ds->Fields(i)->FieldName();
      }
    return labels.join(QLatin1Char('|')).toStdString() + " = " + Rows(names);
  }
};

TEST_F(GridAnalDocTest, CutsAndSides) {
  struct Case {
    int Kind, Cut;
    bool Detail;
    const char* Table;
  };
  // Payment П1 shows once per invoice with its part; the total row comes last, in the days
  // without a date; for kind 1 the payments fill the debit.
  const Case cases[] = {
      {0, 0, false,
       "1_Дата|2_Номер|3_Корреспондент|4_Дебет|5_Кредит|6_Итого = 05.03.2024|1|Вектор|100,00р||100,00р; 05.03.2024|2|Орбита|40,00р||40,00р; "
       "06.03.2024|3|Вектор|10,00р||10,00р; 06.03.2024|П1|Вектор||60,00р|-60,00р; 06.03.2024|П1|Вектор||30,00р|-30,00р; "
       "07.03.2024|П2|Орбита||20,00р|-20,00р; -|-|Итого:|150,00р|110,00р|40,00р"},
      {0, 1, false,
       "1_Дата|2_Дебет|3_Кредит|4_Итого = 05.03.2024|140,00р||140,00р; 06.03.2024|10,00р|90,00р|-80,00р; 07.03.2024||20,00р|-20,00р; "
       "-|150,00р|110,00р|40,00р"},
      {0, 2, false, "1_Корреспондент|2_Дебет|3_Кредит|4_Итого = Вектор|110,00р|90,00р|20,00р; Орбита|40,00р|20,00р|20,00р; Итого:|150,00р|110,00р|40,00р"},
      {1, 0, false,
       "1_Дата|2_Номер|3_Корреспондент|4_Дебет|5_Кредит|6_Итого = 05.03.2024|8|Сфера||70,00р|-70,00р; 06.03.2024|П3|Сфера|70,00р||70,00р; "
       "-|-|Итого:|70,00р|70,00р|"},
      // Untyped documents count only in "Прочие" of their side; a type's column takes only its
      // own documents.
      {0, 0, true,
       "1_Дата|2_Номер|3_Корреспондент|4_СЧ1|5_О'Б|6_Прочие|7_Дебет|8_ПП|9_Прочие|10_Кредит|11_Итого = "
       "05.03.2024|1|Вектор|100,00р|-|-|100,00р|-|-||100,00р; 05.03.2024|2|Орбита|-|-|40,00р|40,00р|-|||40,00р; "
       "06.03.2024|3|Вектор|-|10,00р|-|10,00р|-|-||10,00р; 06.03.2024|П1|Вектор|-|-|-||60,00р|-|60,00р|-60,00р; "
       "06.03.2024|П1|Вектор|-|-|-||30,00р|-|30,00р|-30,00р; 07.03.2024|П2|Орбита|-|-|||-|20,00р|20,00р|-20,00р; "
       "-|-|Итого:|100,00р|10,00р|40,00р|150,00р|90,00р|20,00р|110,00р|40,00р"},
      {0, 2, true,
       "1_Корреспондент|2_СЧ1|3_О'Б|4_Прочие|5_Дебет|6_ПП|7_Прочие|8_Кредит|9_Итого = "
       "Вектор|100,00р|10,00р|-|110,00р|90,00р|-|90,00р|20,00р; Орбита|-|-|40,00р|40,00р|-|20,00р|20,00р|20,00р; "
       "Итого:|100,00р|10,00р|40,00р|150,00р|90,00р|20,00р|110,00р|40,00р"},
  };
  for (const Case& c : cases) {
    Bil->FlgDirBill = c.Kind;
    TGridAnalDoc* w = Open(c.Cut, c.Detail);
    ASSERT_TRUE(w->Completed) << c.Table;
    EXPECT_EQ(Table(w), c.Table) << c.Kind << " " << c.Cut << " " << c.Detail;
    for (const QString& t : TGridAnalDoc::WorkTables()) EXPECT_FALSE(SessionHas(t)) << t.toStdString();
  }
  EXPECT_EQ(Window->windowTitle().toStdString(), "Анализ документов за Март 2024г.");
  auto* w = static_cast<TGridAnalDoc*>(Window.get());
  w->FltPeriod->SetMaxValue(TDateTime::EncodeDate(2024, 4, 1).Value());
  w->Reopen();
  EXPECT_EQ(w->windowTitle().toStdString(), "Анализ документов за период с марта 2024г. по Апрель 2024г.");
}

TEST_F(GridAnalDocTest, ManyTypesBuildWithoutError) {
  // 120 types of invoices, one invoice each, besides the fixture's: past a hundred columns the
  // names stay positional.
  Sql("DELETE FROM reference WHERE code BETWEEN 1001 AND 1120;"
      "INSERT INTO reference (code, type, shifr, name) SELECT 1000+i, 'счета', 'Т'||i, 'Тип' FROM generate_series(1, 120) i;"
      "INSERT INTO bill (keybill, FlgDir, NumReg, DateReg, CodeType, SumPrc, SprPay, CodePay) "
      "SELECT 1000+i, 0, 'М'||i, '2024-03-10', 1000+i, i, 1, 11 FROM generate_series(1, 120) i;");
  TGridAnalDoc* w = Open(1, true);
  ASSERT_TRUE(w->Completed);
  TDataSet* ds = w->GetDataSet();
  // The fixture's two types, 120 new ones, "Прочие", the debit; then ПП, "Прочие", the credit, the total.
  EXPECT_EQ(w->Labels.value(QStringLiteral("c125")).toStdString(), "125_Дебет");
  EXPECT_EQ(w->Labels.value(QStringLiteral("c3")).toStdString(), "3_О'Б");
  EXPECT_EQ(w->Labels.value(QStringLiteral("c129")).toStdString(), "129_Итого");
  ds->Last();
  EXPECT_EQ(ds->FieldByName(QStringLiteral("c125"))->AsString().toStdString(), "7410");
}

TEST_F(GridAnalDocTest, CancelLeavesTheListClosed) {
  TGridAnalDoc* w = Open(0, false);
  ASSERT_TRUE(w->Completed);
  // The clerk presses "Отмена" on the gauge while the first statement of a refresh runs.
  QTimer press;
  QObject::connect(&press, &QTimer::timeout, [&press] {
    if (!GaugeMessageForm) return;
    GaugeMessageForm->BtnCancel->click();
    press.stop();
  });
  press.start(0);
  w->Reopen();
  press.stop();
  QApplication::processEvents();
  EXPECT_FALSE(w->Completed);
  EXPECT_FALSE(w->IsDataSetActive());
  EXPECT_EQ(GaugeMessageForm, nullptr);
  for (const QString& t : TGridAnalDoc::WorkTables()) EXPECT_FALSE(SessionHas(t)) << t.toStdString();
}

}  // namespace
