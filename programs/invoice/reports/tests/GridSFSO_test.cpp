// The saldo-turnover statement on the real test cluster, checked against hand figures: the sides
// of invoices and payments, opening saldo without a lower bound, the cuts, the analytic columns,
// the single-correspondent saldo rows, the centre breakdown and the working tables dropped.
#include "FormPlacement.h"
#include "StatementFixture.h"

#include "CouSection.h"
#include "DBFlt.h"
#include "DateUtils.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "GridSFSO.h"
#include "ScriptedPrompter.h"

namespace {

using stmt::U;

// March 2024. Firm 21 (INN 7701): invoice 81 issued 100.004 (type 391, centre 3), invoice 82
// received 40 (no type), payment 91 received 150 (type 392), invoice 84 of no direction 500.
// Firm 22 (INN 7701): invoice 83 issued 30 in February (centre 5). Firm 23 (INN 7702): invoice 85
// issued 20 (type 391, centre 4), payment 92 made 5 (no type, centre 4), payment 93 received 50
// in January (centre 4). Firm 24 has one invoice 86 of 0.004, which rounds to nothing.
const char* kFixture =
    "DELETE FROM Firm WHERE code IN (21, 22, 23, 24, 90);"
    "INSERT INTO Firm (code, shifr, name, inn, del) VALUES (21, 'А21', 'Альфа', '7701', 0), (22, 'Б22', 'Бета', '7701', 0),"
    " (23, 'Г23', 'Гамма', '7702', 0), (24, 'Д24', 'Дельта', NULL, 0), (90, 'МЫ', 'Учреждение', '7700', 0);"
    "DELETE FROM reference WHERE code IN (391, 392);"
    "INSERT INTO reference (code, type, shifr, name) VALUES (391, 'счета', 'УСЛ', 'Услуги'), (392, 'платежи', 'ОПЛ', 'Оплата');"
    "INSERT INTO bill (keybill, FlgDir, NumReg, DateReg, SumPrc, CodeType, Reg, SprPay, CodePay, SprRec, CodeRec) VALUES"
    " (81, 0, 'С-81', '2024-03-05', 100.004, 391, 3, 1, 21, 1, 90), (82, 1, 'С-82', '2024-03-06 15:30', 40, NULL, 3, 1, 90, 1, 21),"
    " (83, 0, 'С-83', '2024-02-10', 30, 391, 5, 1, 22, 1, 90), (84, NULL, 'С-84', '2024-03-07', 500, 391, 3, 1, 21, 1, 90),"
    " (85, 0, 'С-85', '2024-03-08', 20, 391, 4, 1, 23, 1, 90), (86, 0, 'С-86', '2024-03-09', 0.004, 391, NULL, 1, 24, 1, 90);"
    "INSERT INTO pay (keypay, KeyGroup, FlgDir, NumReg, DateReg, SumPrc, CodeType, Reg, SprPay, CodePay, SprRec, CodeRec) VALUES"
    " (91, 0, 0, 'П-91', '2024-03-10', 150, 392, 3, 1, 21, 1, 90), (92, 0, 1, 'П-92', '2024-03-31 18:00', 5, NULL, 4, 1, 90, 1, 23),"
    " (93, 0, 0, 'П-93', '2024-01-15', 50, 392, 4, 1, 23, 1, 90);"
    "INSERT INTO BUHPROV (HTable_Id, HDoc_Id, Deb, Cre, SumPrv) VALUES ('bill', 81, '205.01', '401.10', 100), ('pay', 91, '201.01', '205.01', 150);";

class GridSFSOTest : public stmt::StatementTest {
protected:
  void SetUp() override {
    StatementTest::SetUp();
    Sql(kFixture);
  }
  // A statement for March 2024 in cut Cut with both directions of both kinds ticked.
  std::unique_ptr<TGridSFSO> Make(int Cut, bool Analytics = true) {
    auto w = std::make_unique<TGridSFSO>();
    w->FltDateReg->SetMinValue(TDateTime::EncodeDate(2024, 3, 1).Value());
    w->FltDateReg->SetMaxValue(TDateTime::EncodeDate(2024, 3, 31).Value());
    for (TFltBits* f : {w->FltBilFlgDir, w->FltPayFlgDir}) {
      f->SetItemChecked(0, true);
      f->SetItemChecked(1, true);
    }
    w->FltDetail->Value = Variant(std::int64_t(Cut));
    // Every centre's documents, not only the workstation's own.
    if (w->FltCou) w->FltCou->SetIsOn(false);
    w->FltDetailTypeDoc->Value = Analytics;
    return w;
  }
  void Correspondent(TGridSFSO* W, int Code) {
    W->FltCodePay->SetSprNum(1);
    W->FltCodePay->SetValue(Variant(Code));
    W->FltCodePay->SetValueOn(1, true);
  }
  std::string Saldo() {
    return Rows({QStringLiteral("Shifr"), QStringLiteral("Korr"), QStringLiteral("DbBeg"), QStringLiteral("CrBeg"), QStringLiteral("DbObor"),
                 QStringLiteral("CrObor"), QStringLiteral("DbEnd"), QStringLiteral("CrEnd")});
  }
};

TEST_F(GridSFSOTest, ByCorrespondentsAgainstHandFigures) {
  struct Case {
    const char* Why;
    std::function<void(TGridSFSO*)> Set;
    const char* Rows;
  };
  // 21 owes 100 and paid or invoiced 40 + 150: a net credit of 90. 22 has only its February
  // invoice: its opening saldo stands as its closing one. 23 paid 50 in January, invoiced 20 and
  // was paid 5 on the period's last evening. Invoice 84 of no direction is never counted; 24's
  // amounts all round to zero, so it is left out.
  const Case cases[] = {
      {"every direction", [](TGridSFSO*) {},
       "А21|Альфа|-|-|100,00р|190,00р|-|90,00р; Б22|Бета|30,00р|-|-|-|30,00р|-; Г23|Гамма|-|50,00р|25,00р|-|-|25,00р; "
       "-|ИТОГО|30,00р|50,00р|125,00р|190,00р|30,00р|115,00р"},
      {"no invoice direction ticked: no invoice, neither in the period nor before it",
       [](TGridSFSO* W) {
         W->FltBilFlgDir->SetItemChecked(0, false);
         W->FltBilFlgDir->SetItemChecked(1, false);
       },
       "А21|Альфа|-|-|-|150,00р|-|150,00р; Г23|Гамма|-|50,00р|5,00р|-|-|45,00р; -|ИТОГО|-|50,00р|5,00р|150,00р|-|195,00р"},
      {"only outgoing invoices and incoming payments",
       [](TGridSFSO* W) {
         W->FltBilFlgDir->SetItemChecked(1, false);
         W->FltPayFlgDir->SetItemChecked(1, false);
       },
       "А21|Альфа|-|-|100,00р|150,00р|-|50,00р; Б22|Бета|30,00р|-|-|-|30,00р|-; Г23|Гамма|-|50,00р|20,00р|-|-|30,00р; "
       "-|ИТОГО|30,00р|50,00р|120,00р|150,00р|30,00р|80,00р"},
      {"only incoming invoices",
       [](TGridSFSO* W) {
         W->FltPayFlgDir->SetItemChecked(0, false);
         W->FltPayFlgDir->SetItemChecked(1, false);
         W->FltBilFlgDir->SetItemChecked(0, false);
       },
       "А21|Альфа|-|-|-|40,00р|-|40,00р; -|ИТОГО|-|-|-|40,00р|-|40,00р"},
  };
  for (const Case& c : cases) {
    auto w = Make(TGridSFSO::cutCorr);
    c.Set(w.get());
    Show(std::move(w));
    EXPECT_EQ(Saldo(), c.Rows) << c.Why;
  }
  for (const QString& t : TGridSFSO::WorkTables()) EXPECT_FALSE(SessionHas(t)) << t.toStdString();
}

TEST_F(GridSFSOTest, AnalyticColumnsAddUpToTheTurnovers) {
  TGridSFSO* w = Show(Make(TGridSFSO::cutCorr));
  // Untyped documents have their own column; each side's columns sum to its turnover.
  EXPECT_EQ(Captions(w->Grid), U("Шифр|Корреспондент|Дб Нач.сальдо|Кр Нач.сальдо|Дб|Дб УСЛ|Дб Обороты|Кр|Кр ОПЛ|Кр Обороты|Дб Кон.сальдо|Кр Кон.сальдо").toStdString());
  EXPECT_EQ(Rows({QStringLiteral("Korr"), QStringLiteral("Db0"), QStringLiteral("Db391"), QStringLiteral("DbObor"), QStringLiteral("Cr0"),
                  QStringLiteral("Cr392"), QStringLiteral("CrObor")}),
            "Альфа|-|100,00р|100,00р|40,00р|150,00р|190,00р; Бета|-|-|-|-|-|-; Гамма|5,00р|20,00р|25,00р|-|-|-; "
            "ИТОГО|5,00р|120,00р|125,00р|40,00р|150,00р|190,00р");
  EXPECT_EQ(w->windowTitle(), U("Сальдо-оборотная ведомость ") + PeriodText(false, w->DateBeg(), w->DateEnd()));

  // "Аналитика" No: the same turnovers without the columns.
  Show(Make(TGridSFSO::cutCorr, false));
  EXPECT_EQ(Captions(static_cast<TGridSFSO*>(Window.get())->Grid),
            U("Шифр|Корреспондент|Дб Нач.сальдо|Кр Нач.сальдо|Дб Обороты|Кр Обороты|Дб Кон.сальдо|Кр Кон.сальдо").toStdString());
  EXPECT_EQ(Saldo(),
            "А21|Альфа|-|-|100,00р|190,00р|-|90,00р; Б22|Бета|30,00р|-|-|-|30,00р|-; Г23|Гамма|-|50,00р|25,00р|-|-|25,00р; "
            "-|ИТОГО|30,00р|50,00р|125,00р|190,00р|30,00р|115,00р");
}

TEST_F(GridSFSOTest, ByDocumentsAndDaysWithTheSingleCorrespondentSaldo) {
  struct Case {
    const char* Why;
    int Cut;
    std::function<void(TGridSFSO*)> Set;
    const char* Rows;
  };
  const auto docs = [this] {
    return Rows({QStringLiteral("NumDoc"), QStringLiteral("DateDoc"), QStringLiteral("DbObor"), QStringLiteral("CrObor"), QStringLiteral("DbEnd"),
                 QStringLiteral("CrEnd")});
  };
  const Case cases[] = {
      {"one correspondent: opening saldo first, total and closing saldo last", TGridSFSO::cutDocs, [this](TGridSFSO* W) { Correspondent(W, 23); },
       "Нач.сальдо|-|-|-|-|50,00р; С-85|08.03.2024|20,00р|-|20,00р|-; П-92|31.03.2024|5,00р|-|5,00р|-; "
       "ИТОГО|-|25,00р|-|25,00р|-; Кон.сальдо|-|-|-|-|25,00р"},
      {"the correspondent field inverted: no saldo rows", TGridSFSO::cutDocs,
       [this](TGridSFSO* W) {
         Correspondent(W, 21);
         W->FltCodePay->SetInverted(true);
       },
       "С-85|08.03.2024|20,00р|-|20,00р|-; С-86|09.03.2024||-|-|-; П-92|31.03.2024|5,00р|-|5,00р|-; ИТОГО|-|25,00р|-|25,00р|-"},
      {"by days: one row a registration date, no number column", TGridSFSO::cutDays, [this](TGridSFSO* W) { Correspondent(W, 21); },
       "?|-|-|-|-|-; ?|05.03.2024|100,00р|-|100,00р|-; ?|06.03.2024|-|40,00р|-|40,00р; ?|10.03.2024|-|150,00р|-|150,00р; "
       "?|-|100,00р|190,00р|100,00р|190,00р; ?|-|-|-|-|90,00р"},
  };
  for (const Case& c : cases) {
    auto w = Make(c.Cut, false);
    c.Set(w.get());
    Show(std::move(w));
    EXPECT_EQ(docs(), c.Rows) << c.Why;
  }
}

TEST_F(GridSFSOTest, CorrespondentsWithDocumentsEntriesAndByInn) {
  TGridSFSO* w = Show(Make(TGridSFSO::cutCorrDocs));
  w->resize(1400, 420);
  EXPECT_TRUE(amb::test::grabPng(w, amb::test::screensFolder() + QStringLiteral("/invoice_sfso_corr_docs.png")));
  // The documents under their correspondent carry their own turnovers and no saldo.
  EXPECT_EQ(Rows({QStringLiteral("Korr"), QStringLiteral("NumDoc"), QStringLiteral("DbObor"), QStringLiteral("CrObor"), QStringLiteral("CrEnd")}),
            "Альфа|-|100,00р|190,00р|90,00р; |С-81|100,00р|-|-; |С-82|-|40,00р|-; |П-91|-|150,00р|-; Бета|-|-|-|-; "
            "Гамма|-|25,00р|-|25,00р; |С-85|20,00р|-|-; |П-92|5,00р|-|-; ИТОГО|-|125,00р|190,00р|115,00р");

  Show(Make(TGridSFSO::cutCorrEntries, false));
  EXPECT_EQ(Rows({QStringLiteral("Korr"), QStringLiteral("DbObor"), QStringLiteral("CrObor")}),
            "Альфа|100,00р|190,00р; 201.01 - 205.01|-|150,00р; 205.01 - 401.10|100,00р|-; Бета|-|-; Гамма|25,00р|-; ИТОГО|125,00р|190,00р");

  // Two legal entities of one INN make one row.
  Show(Make(TGridSFSO::cutInn, false));
  EXPECT_EQ(Rows({QStringLiteral("Shifr"), QStringLiteral("DbBeg"), QStringLiteral("CrBeg"), QStringLiteral("DbObor"), QStringLiteral("CrObor"),
                  QStringLiteral("DbEnd"), QStringLiteral("CrEnd")}),
            "7701|30,00р|-|100,00р|190,00р|-|60,00р; 7702|-|50,00р|25,00р|-|-|25,00р; -|30,00р|50,00р|125,00р|190,00р|-|85,00р");
}

TEST_F(GridSFSOTest, CentreBreakdownFollowsTheTotal) {
  auto w = Make(TGridSFSO::cutCorr, false);
  w->FltCouDetail->Value = true;
  w->FltCouDetail->IsNull = false;
  w->FltCouDetail->SetIsOn(true);
  Show(std::move(w));
  // Centre 5 has only an opening saldo; the breakdown rows never enter the total.
  EXPECT_EQ(Rows({QStringLiteral("Reg"), QStringLiteral("Korr"), QStringLiteral("DbBeg"), QStringLiteral("CrBeg"), QStringLiteral("DbObor"),
                  QStringLiteral("CrObor"), QStringLiteral("DbEnd"), QStringLiteral("CrEnd")}),
            ("-|Альфа|-|-|100,00р|190,00р|-|90,00р; -|Бета|30,00р|-|-|-|30,00р|-; -|Гамма|-|50,00р|25,00р|-|-|25,00р; "
             "-|ИТОГО|30,00р|50,00р|125,00р|190,00р|30,00р|115,00р; В том числе|-|-|-|-|-|-|-; " +
             CouNumberText(3).toStdString() + "|-|-|-|100,00р|190,00р|-|90,00р; " + CouNumberText(4).toStdString() +
             "|-|-|50,00р|25,00р|-|-|25,00р; " + CouNumberText(5).toStdString() + "|-|30,00р|-|-|-|30,00р|-"));
}

TEST_F(GridSFSOTest, InnCutTakesLegalEntitiesOnly) {
  amb::test::ScriptedPrompter prompter;
  auto w = Make(TGridSFSO::cutInn, false);
  w->FltCodePay->SetSprNum(2);
  w->FltCodePay->SetIsOn(true);
  TGridSFSO* shown = Show(std::move(w));
  const std::string before = Saldo();
  prompter.Answer(IDOK);
  ConfirmFilter();
  EXPECT_EQ(prompter.Texts(), QStringList{U("По данному разрезу можно выбирать только Юр.лица")});
  EXPECT_EQ(Saldo(), before);
  shown->FltCodePay->SetSprNum(1);
  EXPECT_TRUE(shown->FltCodePay->GetIsOn());
}

}  // namespace

namespace {

// Saved filter configurations find each field under its key: the statement's fields in order.
TEST_F(GridSFSOTest, FilterFieldsInOrderWithTheirKeys) {
  auto w = Make(TGridSFSO::cutCorr);
  auto* flt = static_cast<TDBFlt*>(w->GetFilter());
  QStringList keys;
  for (int i = 0; i < flt->GetFieldCount(); ++i) {
    TFltField* f = flt->GetField(i);
    QString key = f->objectName();
    QStringList children;
    for (int c = 0; c < f->GetChildCount(); ++c) children << f->GetChild(c)->objectName();
    if (!children.isEmpty()) key += QLatin1Char('(') + children.join(QLatin1Char(',')) + QLatin1Char(')');
    keys << key + QLatin1Char(':') + f->Title;
  }
  EXPECT_EQ(keys.join(QStringLiteral("; ")).toStdString(),
            U("FltDateReg:Дата регистрации; FltBil(FltBilFlgDir,FltBilCodeType,FltBilPlace):Счета; "
              "FltPay(FltPayFlgDir,FltPayCodeType,FltPayPlace):Платежи; FltCodePay:Корреспондент...; FltDetailTypeDoc:Аналитика; "
              "FltDetail:Разрез; FltCou:ЦОУ; FltCouDetail:Расшифровка по ЦОУ")
                .toStdString());
  // A chosen correspondent closes the caption on a line of its own.
  Correspondent(w.get(), 23);
  TGridSFSO* shown = Show(std::move(w));
  EXPECT_TRUE(WindowCaptionLines(shown).startsWith(U("Сальдо-оборотная ведомость ") + PeriodText(false, shown->DateBeg(), shown->DateEnd()) +
                                                   QLatin1Char('\n')))
      << WindowCaptionLines(shown).toStdString();
  EXPECT_TRUE(shown->windowTitle().contains(U("Гамма"))) << shown->windowTitle().toStdString();
}

}  // namespace
