/*
 * Prints the revaluation act of one document as a boxed table of twelve columns, one row per moved
 * asset. The constructor lays out the bands once and hangs handlers on them; BeforePrint then sets
 * the SQL for the current DocKey and resets the counters. While rows print, the detail handler
 * adds their four amounts to page accumulators, which the page footer shows and clears. The
 * closing footer shows the same accumulators as the sums of the last page, so it has to run before
 * that page's footer clears them.
 */
#include "PrRevalueForm.h"

#include "AmbQuery.h"
#include "DataSet.h"
#include "DateTexts.h"
#include "DisplayFormats.h"
#include "MfBands.h"
#include "MfDocReport.h"
#include "PreviewForm.h"
#include "PrinterPreview.h"
#include "QueryUtils.h"
#include "SqlUtils.h"

using namespace mfband;

namespace {
// Each column starts where the previous one ends, so a changed width shifts the later entries of
// kX: 35 + 100 = 135, and the last column ends at 955 + 85 = 1040, the width kW.
constexpr int kW = 1040;
constexpr int kX[] = {0, 35, 135, 205, 285, 495, 555, 645, 735, 815, 865, 955};
constexpr int kWd[] = {35, 100, 70, 80, 210, 60, 90, 90, 80, 50, 90, 85};

Currency Sum(TDataSet* D, const char* Field) { return Currency::FromDouble(Num(D, Field)); }
}  // namespace

TPrRevalueForm::TPrRevalueForm() {
  Title = QStringLiteral("Инвентаризационная опись и сличительная ведомость");
  LMargin = 1000;
  TMargin = 500;
  Orientation = 1;
  // The closing footer asks GetSum for these four names, so they have to match the fields of the
  // detail query.
  SetSumFields({QStringLiteral("DbCost"), QStringLiteral("DbLoss"), QStringLiteral("KrCost"), QStringLiteral("KrLoss")});
  lCapt = Lbl(TitlePP, 0, 0, kW, 20, QStringLiteral("Акт переоценки основных средств  № "), 0, taCenter, 14);
  TitlePP->resize(kW, 28);
  const char* heads[] = {"№ п/п", "Группа", "Шифр нормы аморт.", "Код по ОКОФ", "Наименование", "Введено в эксплуат.", "Инвентарный номер",
                         "Стоимость", "Износ", "Коэфф.", "Стоимость", "Износ"};
  for (int i = 0; i < 12; ++i) {
    // The value columns leave the top 16 units to a shared heading: their own box runs from 16 to
    // 46, while the others fill 0 to 46. The column numbers follow from 46 to 60, the height of
    // the band.
    const bool split = i == 7 || i == 8 || i == 10 || i == 11;
    Lbl(PageHeaderPP, kX[i], split ? 16 : 0, kWd[i], split ? 30 : 46, QString::fromUtf8(heads[i]), kBox, taCenter, 10)->SetLayout(tlCenter);
    Lbl(PageHeaderPP, kX[i], 46, kWd[i], 14, QString::number(i + 1), kBox, taCenter, 10);
  }
  Lbl(PageHeaderPP, kX[7], 0, kWd[7] + kWd[8], 16, QStringLiteral("До переоценки"), kBox, taCenter, 10);
  Lbl(PageHeaderPP, kX[10], 0, kWd[10] + kWd[11], 16, QStringLiteral("После переоценки"), kBox, taCenter, 10);
  PageHeaderPP->resize(kW, 60);
  QList<TprLabel*> c;
  for (int i = 0; i < 12; ++i) c << Lbl(DetailPP, kX[i], 0, kWd[i], 16, QString(), kBox, i >= 7 ? taRightJustify : (i == 4 ? taLeftJustify : taCenter));
  // The members are bound by position, so this order has to follow kX and heads.
  lNN = c[0], lAnlCode = c[1], lAmrCode = c[2], lEqpCode = c[3], lName = c[4], lActMY = c[5], lInvNum = c[6], lDbCost = c[7], lDbLoss = c[8],
  lKft = c[9], lKrCost = c[10], lKrLoss = c[11];
  DetailPP->resize(kW, 16);
  DetailPP->BeforePrint = [this](TPrintPanel&) {
    TDataSet* q = DetailQR.get();
    lNN->SetCaption(QString::number(CurrentRow));
    lAnlCode->SetCaption(Txt(q, "AnlCode"));
    lAmrCode->SetCaption(Txt(q, "DbAmrCode"));
    lEqpCode->SetCaption(Txt(q, "DbEqpCode"));
    lName->SetCaption(Txt(q, "Name"));
    lActMY->SetCaption(Txt(q, "ActMY"));
    lInvNum->SetCaption(Txt(q, "DbInvNum"));
    lDbCost->SetCaption(MoneyTxt(q, "DbCost"));
    lDbLoss->SetCaption(MoneyTxt(q, "DbLoss"));
    // Up to four decimals without trailing zeros, so 1.2500 prints as 1.25.
    lKft->SetCaption(FormatFloat(QStringLiteral("0.####"), Num(q, "Kft")));
    lKrCost->SetCaption(MoneyTxt(q, "KrCost"));
    lKrLoss->SetCaption(MoneyTxt(q, "KrLoss"));
    // Filling a row also counts it: a second call for the same row would add its amounts twice.
    FDbCost += Sum(q, "DbCost");
    FDbLoss += Sum(q, "DbLoss");
    FKrCost += Sum(q, "KrCost");
    FKrLoss += Sum(q, "KrLoss");
  };
  TPrintPanel* p = PageFooterPP;
  sPageFooter = new TPrShape(p);
  sPageFooter->setGeometry(0, 0, kW, 2);
  lPage = Lbl(p, kX[4], 2, kX[7] - kX[4], 16, QString(), 0, taRightJustify);
  lSumDbCost = Lbl(p, kX[7], 2, kWd[7], 16, QString(), kBox, taRightJustify);
  lSumDbLoss = Lbl(p, kX[8], 2, kWd[8], 16, QString(), kBox, taRightJustify);
  lSumKrCost = Lbl(p, kX[10], 2, kWd[10], 16, QString(), kBox, taRightJustify);
  lSumKrLoss = Lbl(p, kX[11], 2, kWd[11], 16, QString(), kBox, taRightJustify);
  p->resize(kW, 20);
  p->BeforePrint = [this](TPrintPanel&) {
    sPageFooter->setVisible(!FFooterPrinted);
    // Pages count from PageNumberBase: printer page 7 with a base of 4 prints as 3.
    lPage->SetCaption(QStringLiteral("Итого по странице ") + QString::number(PreviewPrinter()->GetPageNumber() - PageNumberBase));
    lSumDbCost->SetCaption(MoneyTxt(FDbCost));
    lSumDbLoss->SetCaption(MoneyTxt(FDbLoss));
    lSumKrCost->SetCaption(MoneyTxt(FKrCost));
    lSumKrLoss->SetCaption(MoneyTxt(FKrLoss));
    // Cleared after the captions are set, so the next page starts from zero.
    FDbCost = FDbLoss = FKrCost = FKrLoss = Currency();
  };
  TPrintPanel* f = FooterPP;
  Lbl(f, kX[4], 0, kX[7] - kX[4], 16, QStringLiteral("Итого по странице"), 0, taRightJustify);
  lFutSumDbCost = Lbl(f, kX[7], 0, kWd[7], 16, QString(), kBox, taRightJustify);
  lFutSumDbLoss = Lbl(f, kX[8], 0, kWd[8], 16, QString(), kBox, taRightJustify);
  lFutSumKrCost = Lbl(f, kX[10], 0, kWd[10], 16, QString(), kBox, taRightJustify);
  lFutSumKrLoss = Lbl(f, kX[11], 0, kWd[11], 16, QString(), kBox, taRightJustify);
  Lbl(f, kX[4], 16, kX[7] - kX[4], 16, QStringLiteral("Итого :"), 0, taRightJustify);
  lTotSumDbCost = Lbl(f, kX[7], 16, kWd[7], 16, QString(), kBox, taRightJustify);
  lTotSumDbLoss = Lbl(f, kX[8], 16, kWd[8], 16, QString(), kBox, taRightJustify);
  lTotSumKrCost = Lbl(f, kX[10], 16, kWd[10], 16, QString(), kBox, taRightJustify);
  lTotSumKrLoss = Lbl(f, kX[11], 16, kWd[11], 16, QString(), kBox, taRightJustify);
  Lbl(f, 0, 44, 260, 14, QStringLiteral("Материально ответственные лица:"));
  Lbl(f, 260, 44, 400, 14, QString(), AmbFrBottom);
  Lbl(f, 0, 66, 260, 14, QStringLiteral("Указанные данные проверил"));
  Lbl(f, 260, 66, 400, 14, QString(), AmbFrBottom);
  f->resize(kW, 86);
  f->BeforePrint = [this](TPrintPanel&) {
    // Makes the page footer handler hide its line when it runs after this one.
    FFooterPrinted = true;
    lFutSumDbCost->SetCaption(MoneyTxt(FDbCost));
    lFutSumDbLoss->SetCaption(MoneyTxt(FDbLoss));
    lFutSumKrCost->SetCaption(MoneyTxt(FKrCost));
    lFutSumKrLoss->SetCaption(MoneyTxt(FKrLoss));
    // The grand totals can't come from the accumulators, which hold just the rows since the last
    // page footer.
    lTotSumDbCost->SetCaption(MoneyTxt(Currency::FromDouble(GetSum(QStringLiteral("DbCost")))));
    lTotSumDbLoss->SetCaption(MoneyTxt(Currency::FromDouble(GetSum(QStringLiteral("DbLoss")))));
    lTotSumKrCost->SetCaption(MoneyTxt(Currency::FromDouble(GetSum(QStringLiteral("KrCost")))));
    lTotSumKrLoss->SetCaption(MoneyTxt(Currency::FromDouble(GetSum(QStringLiteral("KrLoss")))));
  };
  SetupForm(this, kW);
}

void TPrRevalueForm::BeforePrint() {
  TPrDetailForm::BeforePrint();
  // A form printed again would otherwise start with the amounts and the footer flag of the
  // previous run.
  FDbCost = FDbLoss = FKrCost = FKrLoss = Currency();
  FFooterPrinted = false;
  const QString key = SqlIntLiteral(DocKey);
  TitleQR->Close();
  TitleQR->SQL().Assign({QStringLiteral("SELECT DocNum, DocDate FROM MfMoveDoc WHERE I_Key=") + key});
  DetailQR->Close();
  // With no stored coefficient, a cost of 1000 before and 1250 after gives 1.25; a zero or null
  // cost before gives 0, which avoids a division by zero. Month and year are joined without
  // padding, so March 2004 comes out as 3.2004. The outer join keeps rows whose code has no entry
  // in MfRefs, and i_key fixes the order of assets with equal names.
  DetailQR->SQL().Assign(
      {QStringLiteral("SELECT m.Name, m.DbInvNum, m.DbCost, m.DbLoss, m.KrCost, m.KrLoss,"),
       // The stored coefficient, else the ratio of the values, else 0.
       QStringLiteral("CASE COALESCE(m.Kft,0) WHEN 0 THEN CASE COALESCE(m.DbCost,0) WHEN 0 THEN 0 ELSE ROUND(m.KrCost/m.DbCost,2) END ELSE m.Kft END Kft,"),
       QStringLiteral("m.DbEqpCode, m.DbAmrCode, Anl.Name AnlCode,"),
       QStringLiteral("extract(month FROM m.ActMY)::int::text||'.'||extract(year FROM m.ActMY)::int::text ActMY"),
       QStringLiteral("FROM MFMove m LEFT OUTER JOIN MfRefs anl ON (anl.Code=m.DbAnlCode AND anl.Spr=10)"),
       QStringLiteral("WHERE m.DocCode=") + key + QStringLiteral(" ORDER BY m.Name, m.i_key")});
  RunQuery(TitleQR.get(), true);
  const TDateTime date = RowDate(TitleQR.get(), QStringLiteral("DocDate"));
  // A zero date leaves nothing after "от".
  lCapt->SetCaption(QStringLiteral("Акт переоценки основных средств  № ") + QStringLiteral(" ") + Txt(TitleQR.get(), "DocNum") +
                    QStringLiteral(" от ") + (date.IsZero() ? QString() : DateTextLong(date)));
  // The title text is already copied into lCapt, so the query can be closed and the band detached
  // from it.
  TitleQR->Close();
  TitlePP->SetQuery(nullptr);
}
