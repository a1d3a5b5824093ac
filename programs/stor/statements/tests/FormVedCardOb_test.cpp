// The card turnover statement through its window on the real test cluster: opening balances at
// the first day, receipts, issues by the lines' source quantity and closing balances, with and
// without the breakdown by documents.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbSqlIniFile.h"
#include "BuhSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "FormVedCardOb.h"
#include "GuiTest.h"
#include "ScriptedPrompter.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ShowReportForm.h"
#include "StatementFixture.h"
#include "PdfPrint.h"
#include "StorDef.h"
#include "TestDatabase.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }
TDateTime D(int Day) { return TDateTime::EncodeDate(2026, 3, Day); }

// One result row: its kind (0 detail, 1 subtotal, 2 total), item, document and the summed values.
struct TRow {
  int Type = 0;
  QString Item, Doc;
  std::map<QString, double> V;
};

// Card file 1, splitting cards by person, warehouse, account and price or by none of them.
// Card 1 "Бумага" opens on 1 March with 2 (20.00); receipts of 4 on 5 March, of 1, 2 and 3 on
// 10, 12 and 20 March; an issue on 25 March of 2 units at the source (4 at the destination).
// Card 2 "Клей" opens on 15 March with 5 and has a receipt of 1 dated 12 March. Card 3
// "Скрепки" (7) never moves.
class FormVedCardObTest : public stortest::StatementTest<::testing::TestWithParam<int>> {
protected:
  void SetUp() override {
    const int a = GetParam();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U("TRUNCATE storcarddef, storplace, storcard, stordoc, storlsn, stordocdef; DELETE FROM AmbIniFile;"
                  "INSERT INTO Nomenclature (keyNom, shifr, name, del, path, flggrp) VALUES (9140, 'БУМ', 'Бумага', 0, '\\', ' '),"
                  " (9141, 'КЛ', 'Клей', 0, '\\', ' '), (9142, 'СКР', 'Скрепки', 0, '\\', ' ') ON CONFLICT DO NOTHING;"
                  "INSERT INTO storcarddef (KeyCard, Name, Cost, RspCode, SklCode, Account) VALUES (1, 'Материалы', %1, %1, %1, %1);"
                  "INSERT INTO storplace (Place, Type, CodeDef) VALUES ('W1', 1, 1);"
                  "INSERT INTO stordocdef (KeyDoc, Name) VALUES (1, 'Приход'), (2, 'Расход');"
                  "INSERT INTO storcard (KeyCard, DefCode, NomCode, EdPac, Plan_Id, Cost, RestDate, RestCntPac, RestCnt, RestSum, Account) VALUES"
                  " (1, 1, 9140, 1, 'P1', 10, '2026-03-01', 2, 2, 20, '105.1'), (2, 1, 9141, 1, 'P1', 10, '2026-03-15', 5, 5, 50, '105.1'),"
                  " (3, 1, 9142, 1, 'P1', 10, '2026-03-01', 7, 7, 70, '105.1');"
                  "INSERT INTO stordoc (KeyDoc, DefCode, NumReg, DateReg) VALUES (1, 1, 1, '2026-03-05'), (2, 1, 2, '2026-03-10'),"
                  " (3, 1, 3, '2026-03-12'), (4, 1, 4, '2026-03-20'), (5, 2, 5, '2026-03-25'), (6, 1, 6, '2026-03-12');"
                  "UPDATE stordoc SET Plan_Id='P1';"
                  "INSERT INTO storlsn (DocCode, CardSrc, CardDst, CntPac, Cnt, SumDst, CPacSrc, CntSrc, SumSrc) VALUES"
                  " (1, 0, 1, 4, 4, 40, 0, 0, 0), (2, 0, 1, 1, 1, 10, 0, 0, 0), (3, 0, 1, 2, 2, 20, 0, 0, 0), (4, 0, 1, 3, 3, 30, 0, 0, 0),"
                  " (5, 1, 0, 4, 4, 0, 2, 2, 20), (6, 0, 2, 1, 1, 10, 0, 0, 0);")
                    .arg(a));
    OpenWorkplace();
  }
  void TearDown() override {
    TFormVedCardOb::OnResultShown = nullptr;
    CloseWorkplace();
  }
  // The result rows of one run; Columns gets the result's field names.
  std::vector<TRow> Compose(TDateTime B, TDateTime E, bool Docs, QStringList* Columns = nullptr, bool* Shown = nullptr,
                            const QString& Png = QString()) {
    TFormVedCardOb form;
    form.show();
    QApplication::processEvents();
    form.BegDate->SetDate(B);
    form.EndDate->SetDate(E);
    form.CBDocs->setChecked(Docs);
    if (!Png.isEmpty()) {
      EXPECT_TRUE(amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/stor_card_turnover_form.png")));
    }
    std::vector<TRow> rows;
    if (Shown) *Shown = false;
    TFormVedCardOb::OnResultShown = [&](TShowReportForm* Window) {
      if (Shown) *Shown = true;
      if (!Png.isEmpty()) {
        Window->resize(2000, 520);
        Window->show();
        QApplication::processEvents();
        EXPECT_TRUE(amb::test::grabPng(Window, amb::test::screensFolder() + Png));
      }
      if (OnShown) OnShown(Window);
      TDataSet* d = Window->GetDataSet();
      if (Columns)
        for (int i = 0; i < d->FieldCount(); ++i) *Columns << d->Fields(i)->FieldName();
      // Repeated group values are blanked below their first row, as the reader sees them.
      QString item;
      for (d->First(); !d->Eof(); d->Next()) {
        TRow r;
        r.Type = d->FieldByName(QStringLiteral("tmp_type"))->AsInteger();
        r.Item = d->FieldByName(QStringLiteral("nname"))->AsString();
        if (r.Type == 0 && r.Item.isEmpty()) r.Item = item;
        item = r.Item;
        if (TField* doc = d->FindField(QStringLiteral("doc"))) r.Doc = doc->AsString();
        for (const char* n : {"cnt", "icnt", "ocnt", "acnt", "rsum", "isum", "osum", "asum"})
          if (TField* f = d->FindField(QLatin1String(n))) r.V[QLatin1String(n)] = f->AsFloat();
        rows.push_back(r);
      }
    };
    QTest::mouseClick(form.BtnOk, Qt::LeftButton);
    QApplication::processEvents();
    return rows;
  }
  // What a case does further with the result window.
  std::function<void(TShowReportForm*)> OnShown;
  static const TRow* Detail(const std::vector<TRow>& Rows, const QString& Item) {
    for (const TRow& r : Rows)
      if (r.Type == 0 && r.Item.startsWith(Item) && r.Doc.isEmpty()) return &r;
    return nullptr;
  }
};

TEST_P(FormVedCardObTest, OpeningTurnoverAndClosingPerCard) {
  const struct {
    const char* Case;
    int B, E;
    const char* Item;
    double Open, In, Out, Close;
  } cases[] = {
      {"period: receipts before B count in the opening, the issue by its source quantity", 10, 31, "Бумага", 6, 6, 2, 10},
      {"card opened inside the period: its documents before the opening date are turnover", 10, 31, "Клей", 5, 1, 0, 6},
      {"card without movement: opening = closing", 10, 31, "Скрепки", 7, 0, 0, 7},
      {"one day", 12, 12, "Бумага", 7, 2, 0, 9},
  };
  for (const auto& c : cases) {
    const std::vector<TRow> rows = Compose(D(c.B), D(c.E), false);
    const TRow* r = Detail(rows, U(c.Item));
    ASSERT_NE(r, nullptr) << c.Case;
    EXPECT_DOUBLE_EQ(r->V.at(QStringLiteral("cnt")), c.Open) << c.Case;
    EXPECT_DOUBLE_EQ(r->V.at(QStringLiteral("icnt")), c.In) << c.Case;
    EXPECT_DOUBLE_EQ(r->V.at(QStringLiteral("ocnt")), c.Out) << c.Case;
    EXPECT_DOUBLE_EQ(r->V.at(QStringLiteral("acnt")), c.Close) << c.Case;
    if (GetParam()) {
      EXPECT_DOUBLE_EQ(r->V.at(QStringLiteral("asum")), c.Close * 10) << c.Case;
    }
  }
  // A card opened after the last day is not in a one-day statement.
  EXPECT_EQ(Detail(Compose(D(12), D(12), false), U("Клей")), nullptr);
}

TEST_P(FormVedCardObTest, AttributeAndMoneyLinesFollowTheCardFiles) {
  QStringList columns;
  Compose(D(10), D(31), false, &columns);
  const bool all = GetParam() != 0;
  for (const char* c : {"family", "sname", "tacc", "cost", "rsum", "isum", "osum", "asum"})
    EXPECT_EQ(columns.contains(QLatin1String(c), Qt::CaseInsensitive), all) << c << " in " << columns.join(QLatin1Char(',')).toStdString();
  for (const char* c : {"nregname", "tcbc", "nname", "invnum", "pname", "edpac", "cnt", "icnt", "ocnt", "acnt"})
    EXPECT_TRUE(columns.contains(QLatin1String(c), Qt::CaseInsensitive)) << c << " in " << columns.join(QLatin1Char(',')).toStdString();
}

TEST_P(FormVedCardObTest, BreakdownByDocumentsAgreesWithTheTotals) {
  const std::vector<TRow> plain = Compose(D(10), D(31), false);
  QStringList columns;
  const std::vector<TRow> docs =
      Compose(D(10), D(31), true, &columns, nullptr, GetParam() ? QStringLiteral("/stor_card_turnover.png") : QString());
  ASSERT_TRUE(columns.contains(QStringLiteral("doc"))) << columns.join(QLatin1Char(',')).toStdString();
  // The card row and three receipts and one issue of the period.
  int paperRows = 0;
  double in = 0, out = 0;
  for (const TRow& r : docs)
    if (r.Type == 0 && r.Item.startsWith(U("Бумага"))) {
      ++paperRows;
      if (!r.Doc.isEmpty()) {
        in += r.V.at(QStringLiteral("icnt"));
        out += r.V.at(QStringLiteral("ocnt"));
      }
    }
  EXPECT_EQ(paperRows, 5);
  EXPECT_DOUBLE_EQ(in, 6);
  EXPECT_DOUBLE_EQ(out, 2) << "the issue counts its source quantity in the breakdown too";
  bool named = false;
  for (const TRow& r : docs) named = named || r.Doc == U("Расход 25.03.26 № 5");
  EXPECT_TRUE(named);
  // The document rows do not add to the card rows in the total.
  const auto total = [](const std::vector<TRow>& Rows) {
    for (const TRow& r : Rows)
      if (r.Type == 2) return r;
    return TRow{};
  };
  for (const char* n : {"cnt", "icnt", "ocnt", "acnt"})
    EXPECT_DOUBLE_EQ(total(docs).V[QLatin1String(n)], total(plain).V[QLatin1String(n)]) << n;
  EXPECT_DOUBLE_EQ(total(plain).V[QStringLiteral("icnt")], 7);
}

// A card of a centre shows the centre's number and name, its document rows too; the other
// cards none. Nothing of the run is left in the session.
TEST_P(FormVedCardObTest, CentreNameOnTheCardsOfTheCentre) {
  Admin->Exec(U("INSERT INTO AmbReg (Id, Shifr, Name) VALUES (41, '041', 'Тестовый ЦОУ') ON CONFLICT (Id) DO UPDATE SET Name = 'Тестовый ЦОУ';"
                "UPDATE storcard SET Reg = 41 WHERE KeyCard = 1;"));
  for (const bool docs : {false, true}) {
    SCOPED_TRACE(docs ? "by documents" : "cards only");
    std::map<QString, QStringList> centres;
    OnShown = [&](TShowReportForm* Window) {
      TDataSet* d = Window->GetDataSet();
      QString item, centre;
      for (d->First(); !d->Eof(); d->Next()) {
        if (d->FieldByName(QStringLiteral("tmp_type"))->AsInteger() != 0) continue;
        // Repeated names are blanked below their first row.
        const QString i = d->FieldByName(QStringLiteral("nname"))->AsString();
        const QString c = d->FieldByName(QStringLiteral("nregname"))->AsString();
        if (!c.isEmpty()) centre = c;
        else if (!i.isEmpty() && i != item) centre.clear();
        if (!i.isEmpty()) item = i;
        centres[item] << centre;
      }
    };
    Compose(D(10), D(31), docs);
    EXPECT_EQ(centres[U("Бумага")], QStringList(docs ? 5 : 1, U("41-Тестовый ЦОУ")));
    EXPECT_EQ(centres[U("Клей")], QStringList(docs ? 2 : 1, QString()));
    EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM pg_class WHERE relname='tmp_tmpoborcards'")), QStringLiteral("0"));
  }
}

TEST_P(FormVedCardObTest, EndBeforeBeginBuildsNothing) {
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  bool shown = true;
  Compose(D(20), D(10), false, nullptr, &shown);
  EXPECT_FALSE(shown);
  EXPECT_EQ(prompter.Texts(), QStringList{U("Конечная дата должна быть больше начальной.")});
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM pg_class WHERE relname IN ('tmp_tmpoborcards1','tmp_tmpoborcards')")),
            QStringLiteral("0"));
}

// The statement by documents printed from its result window as "Печать" prints it: one sheet
// when it fits, else every page names its cards behind the group columns.
TEST_P(FormVedCardObTest, PrintKeepsItsRowsTogether) {
  prtest::TPdfPrint printer;
  QList<prtest::TPdfPageWords> pages;
  OnShown = [&](TShowReportForm* Window) {
    Window->show();
    QApplication::processEvents();
    pages = printer.Pages([&] { Window->PrintGrid(1); });
    Window->hide();
  };
  Compose(D(10), D(31), true);
  ASSERT_FALSE(pages.isEmpty());
  for (int i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE(i + 1);
    const QStringList words = prtest::WordTexts(pages.at(i));
    for (const char* key : {"Номенклатура", "Бумага", "Клей", "Скрепки"})
      EXPECT_TRUE(words.contains(U(key))) << key << ": " << words.join(QLatin1Char(' ')).toStdString();
  }
  // Without the money columns the statement is one sheet.
  if (!GetParam()) {
    EXPECT_EQ(pages.size(), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(AttributesOrNot, FormVedCardObTest, ::testing::Values(0, 1));

}  // namespace
