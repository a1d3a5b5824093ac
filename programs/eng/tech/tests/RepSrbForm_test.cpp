// The false-alarm analysis on the real test cluster: a column per cause (unused ones too), one
// row per trigger moment with its causes counted, drafts left out, the repeat filter, and the
// grouped result with its work tables gone.
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "DBFlt.h"
#include "EngReportTest.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "QueryUtils.h"
#include "RepSrbForm.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

#include <memory>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

class RepSrbFormTest : public EngReportTest {
protected:
  void SetUp() override {
    Seed(U("TRUNCATE EngSrb, EngObj RESTART IDENTITY;"
           "DELETE FROM reference WHERE upper(type)='ПРИЧСРАБ';"
           "INSERT INTO reference (code, type, shifr, name, del) VALUES (9701, 'ПРИЧСРАБ', 'А1', 'Обрыв шлейфа', 0),"
           " (9702, 'ПРИЧСРАБ', 'Б2', 'Ошибка персонала', 0), (9703, 'ПРИЧСРАБ', 'В3', 'Не было', 0), (9704, 'ПРИЧСРАБ', 'Г4', 'Удалена', 1);"
           "INSERT INTO EngObj (ObjKey, Kind, Name) VALUES (1, 1, 'Склад'), (2, 1, 'Гараж');"
           // Object 1: two causes in one minute, one more trigger and a draft; object 2: two triggers.
           "INSERT INTO EngSrb (SrbDate, Kind, ObjCode, CauCode, FlgDraft) VALUES"
           " ('2010-03-01 10:00:05', 1, 1, 9701, 0), ('2010-03-01 10:00:40', 1, 1, 9702, 0), ('2010-03-02 11:00', 1, 1, 9701, 0),"
           " ('2010-03-03 12:00', 1, 1, 9701, 1), ('2010-03-04 10:00', 1, 2, 9702, 0), ('2010-03-05 10:00', 1, 2, NULL, 0)"));
  }
  // "object date time total val0 val1 …" of the report rows, empty cells as "-".
  static QString Rows(TRepSrbForm& Form) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    Form.CollectTriggers(&q);
    QStringList steps;
    for (const QString& s : Form.ReportRowsSql()) steps << s + QLatin1Char(';');
    RunQueryLines(&q, false, steps);
    RunQueryLines(&q, true, {QStringLiteral("SELECT * FROM tmp_tmpr ORDER BY ObjCode, SrbDate, SrbTime")});
    QStringList rows;
    for (q.First(); !q.Eof(); q.Next()) {
      QStringList r{q.FieldByName(U("TcoName"))->AsString(), q.FieldByName(U("SrbDate"))->AsString(), q.FieldByName(U("SrbTime"))->AsString(),
                    q.FieldByName(U("Total"))->AsString()};
      for (int i = 0; i < Form.Causes.size(); ++i) {
        TField* f = q.FieldByName(QStringLiteral("val") + QString::number(i));
        r << (f->IsNull() ? QStringLiteral("-") : f->AsString());
      }
      rows << r.join(QLatin1Char(' '));
    }
    q.Close();
    RunQueryLines(&q, false, {QStringLiteral("DROP TABLE IF EXISTS tmp_tmpr")});
    return rows.join(QLatin1Char('|'));
  }
};

TEST_F(RepSrbFormTest, RowsPerTriggerMomentWithAColumnPerCause) {
  TRepSrbForm form;
  const QString rows = Rows(form);
  QStringList titles;
  for (const auto& c : form.Causes) titles << (c.HasCode ? c.Shifr : QStringLiteral("(none)"));
  // The causeless trigger's column first; the unused live cause kept, the deleted one not.
  EXPECT_EQ(titles.join(QLatin1Char(',')), QStringLiteral("(none),") + U("А1,Б2,В3"));
  EXPECT_EQ(rows, U("Склад 01.03.2010 10:00 2 - 1 1 -|Склад 02.03.2010 11:00 1 - 1 - -|Гараж 04.03.2010 10:00 1 - - 1 -|"
                    "Гараж 05.03.2010 10:00 1 1 - - -"));

  // "Объект" with at least 3 triggers keeps only the first object; drafts counted on request.
  const struct {
    const char* Field;
    int Min;
    bool Drafts;
    const char* Objects;
  } cases[] = {{"ObjCode", 3, false, "Склад"}, {"ObjCode", 4, false, ""}, {"ObjCode", 4, true, "Склад"}, {"MntCode", 7, false, ""}};
  for (const auto& c : cases) {
    TRepSrbForm f;
    f.FltRptField->SetValueText(0, QLatin1String(c.Field));
    f.FltRptField->SetIsOn(true);
    f.FltRptCount->SetMinValue(c.Min);
    f.FltRptCount->SetValueOn(1, true);
    if (c.Drafts) f.FltDraft->SetIsOn(false);
    QStringList objects;
    for (const QString& r : Rows(f).split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
      const QString o = r.section(QLatin1Char(' '), 0, 0);
      if (!objects.contains(o)) objects << o;
    }
    EXPECT_EQ(objects.join(QLatin1Char(',')), U(c.Objects)) << c.Field << " " << c.Min;
  }
}

TEST_F(RepSrbFormTest, GroupedResultAndCaption) {
  TRepSrbForm form;
  EXPECT_EQ(form.PageControl1->tabText(form.PageControl1->indexOf(form.PgGrp)), U("Вид отчета"));
  form.FltDraft->SetIsOn(false);
  EXPECT_EQ(form.ResultCaption(), U("Отчет по ложным сработкам\r Фильтр: Все"));
  form.PrepareQuery();
  EXPECT_TRUE(form.Query->Active());
  EXPECT_GT(form.Query->RecordCount(), 0);
  EXPECT_NE(form.Query->FindField(QStringLiteral("val3")), nullptr);
  form.Query->Close();
  EXPECT_EQ(Admin->Scalar(U("SELECT count(*) FROM pg_class WHERE relname IN ('tmp_tmps','tmp_tmpcol','tmp_tmpr','tmp_tmpm')")).toInt(), 0);
}

}  // namespace
