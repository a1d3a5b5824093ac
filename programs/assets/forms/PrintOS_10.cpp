/*
 * Lays out and prints the list of inventory cards, one detail row per card and write-off line. The
 * constructor builds the filter and the bands once; PrintDocument then settles the period, has
 * CardCondition turn the filter or the key list into SQL, loads that into DetailQR and hands over
 * to the base class. MinDate and MaxDate are shared state: PrintDocument sets them, CardCondition
 * puts them into the query and the title band prints them, so they must be settled before either
 * runs.
 */
#include "PrintOS_10.h"

#include "DBFlt.h"
#include "DataSet.h"
#include "DateTexts.h"
#include "Employee.h"
#include "FltConfig.h"
#include "FltField.h"
#include "FltForm.h"
#include "FltNumeric.h"
#include "MfBands.h"
#include "MfDocReport.h"
#include "MfRefs.h"
#include "MfStatements.h"
#include "PrvFilters.h"
#include "CouSection.h"
#include "SqlUtils.h"

using namespace mfband;

namespace {
constexpr int kW = 720;
// Offsets and widths go in pairs: each offset is the one before plus its width, as 540 + 90 = 630,
// and the last column ends at 630 + 90 = 720, which is kW. After a change of width the later
// offsets must follow.
constexpr int kX[] = {0, 80, 190, 540, 630};
constexpr int kWd[] = {80, 110, 350, 90, 90};
}  // namespace

TPrintOS_10::TPrintOS_10() {
  Title = QStringLiteral("Опись инвентарных карточек по учету основных средств");
  TMargin = 1000;
  LMargin = 500;
  Fltr = new TDBFlt(this);
  Fltr->setObjectName(QStringLiteral("Fltr"));
  Fltr->Title = QStringLiteral("Фильтр");
  FltPeriod = CreateFltField(QStringLiteral("TFltPeriod"), Fltr, nullptr, QStringLiteral("mf.BegDate"), QString(),
                             QStringLiteral("Расчетный период"), QStringLiteral("FltPeriod"), 0);
  // The period's condition is built from its two bounds.
  FltPeriod->ToSQL = false;
  FltPeriod->SetIsOn(true);
  // The conditions name the alias mf, which the query in PrintDocument gives to MFCard; renaming
  // it there breaks these filters.
  AddAccountFilter(Fltr, nullptr, 1, QStringLiteral("FltAccount"), QStringLiteral("Балансовый счет"), QString(), QStringLiteral("MF.Account"), true);
  AddSubdivisionFilter(Fltr, nullptr, 2, QStringLiteral("mf.SbdCode"), QStringLiteral("FltSbd"));
  AddMolFilter(Fltr, nullptr, 3, QStringLiteral("mf.EmpCode"), QStringLiteral("FltEmp"));
  AddAmrGroupFilter(Fltr, nullptr, 4, QStringLiteral("MF.AmrGroup"), QStringLiteral("FltAmrGroup"));
  FltPlace = AddPlaceFilter(Fltr, QStringLiteral("mf.Place"));
  FltCou = AddCouRefFilter(Fltr, QStringLiteral("MF.Reg"), nullptr, QString(), QStringLiteral("FltCou"));
  RestoreFilterConfig(Fltr);

  TPrintPanel* t = TitlePP;
  Lbl(t, kW - 260, 0, 180, 14, QStringLiteral("Форма ОС-10 по ОКУД"), 0, taRightJustify, 10);
  Lbl(t, kW - 80, 0, 80, 14, QStringLiteral("0504110"), kBox, taCenter);
  Lbl(t, 0, 20, kW, 18, QStringLiteral("ОПИСЬ"), 0, taCenter, 14);
  Lbl(t, 0, 38, kW, 16, QStringLiteral("инвентарных карточек по учету основных средств"), 0, taCenter, 12);
  LCurDate = Lbl(t, 0, 56, kW, 14, QString(), 0, taCenter);
  Lbl(t, 0, 76, 110, 14, QStringLiteral("Учреждение"));
  lCurrFirm = Lbl(t, 110, 76, kW - 110, 14, QString(), AmbFrBottom);
  Lbl(t, 0, 94, 20, 14, QStringLiteral("с"));
  LMinDateStr = Lbl(t, 20, 94, 160, 14, QString(), AmbFrBottom, taCenter);
  LMinDate = Lbl(t, 180, 94, 80, 14, QString(), 0, taCenter);
  Lbl(t, 270, 94, 30, 14, QStringLiteral("по"));
  LMaxDateStr = Lbl(t, 300, 94, 160, 14, QString(), AmbFrBottom, taCenter);
  LMaxDate = Lbl(t, 460, 94, 80, 14, QString(), 0, taCenter);
  t->resize(kW, 116);
  // The captions are set at print time because the period is known only once the filter window has
  // closed. A zero bound, as in a run by CardKeys, leaves its two labels blank.
  t->BeforePrint = [this](TPrintPanel&) {
    lCurrFirm->SetCaption(MfOrgName());
    LCurDate->SetCaption(DateTextGuillemets(TDateTime::Today()));
    LMinDateStr->SetCaption(MinDate.IsZero() ? QString() : DateTextGuillemets(MinDate));
    LMinDate->SetCaption(MinDate.IsZero() ? QString() : MinDate.ToDate().toString(QStringLiteral("dd.MM.yyyy")));
    LMaxDateStr->SetCaption(MaxDate.IsZero() ? QString() : DateTextGuillemets(MaxDate));
    LMaxDate->SetCaption(MaxDate.IsZero() ? QString() : MaxDate.ToDate().toString(QStringLiteral("dd.MM.yyyy")));
  };
  const char* heads[] = {"Номер карточки", "Инвентарный номер", "Наименование объекта", "Дата", "Номер"};
  // The last two columns start 16 lower to leave room for their common heading and are 40 - 16 =
  // 24 high, so the five heads end together at 40, where the row of column numbers begins.
  for (int i = 0; i < 5; ++i) {
    const int top = i >= 3 ? 16 : 0;
    Lbl(PageHeaderPP, kX[i], top, kWd[i], 40 - top, QString::fromUtf8(heads[i]), kBox, taCenter, 10)->SetLayout(tlCenter);
    Lbl(PageHeaderPP, kX[i], 40, kWd[i], 14, QString::number(i + 1), kBox, taCenter, 10);
  }
  Lbl(PageHeaderPP, kX[3], 0, kWd[3] + kWd[4], 16, QStringLiteral("Отметка о выбытии"), kBox, taCenter, 10);
  PageHeaderPP->resize(kW, 54);
  QList<TprLabel*> c;
  // The cells are created in column order, and the assignment below relies on that order.
  for (int i = 0; i < 5; ++i) c << Lbl(DetailPP, kX[i], 0, kWd[i], 16, QString(), kBox, i == 2 ? taLeftJustify : taCenter);
  lOfcNum = c[0], lInvNum = c[1], lName = c[2], lExitMY = c[3], lDocNum = c[4];
  DetailPP->resize(kW, 16);
  // Reads the current row of DetailQR; the names must match the columns selected in PrintDocument,
  // where ExitMY is a computed column and not simply the card's own.
  DetailPP->BeforePrint = [this](TPrintPanel&) {
    TDataSet* q = DetailQR.get();
    lOfcNum->SetCaption(Txt(q, "OfcNum"));
    lInvNum->SetCaption(Txt(q, "InvNum"));
    lName->SetCaption(Txt(q, "Name"));
    lExitMY->SetCaption(DateTxt(q, "ExitMY"));
    lDocNum->SetCaption(Txt(q, "DocNum"));
  };
  TPrintPanel* f = FooterPP;
  Lbl(f, 0, 20, 100, 14, QStringLiteral("Исполнитель"));
  Lbl(f, 100, 20, 180, 14, QString(), AmbFrBottom);
  Lbl(f, 290, 20, 100, 14, QString(), AmbFrBottom);
  Lbl(f, 400, 20, 200, 14, QString(), AmbFrBottom);
  Lbl(f, 100, 34, 180, 12, QStringLiteral("(должность)"), 0, taCenter, 9);
  Lbl(f, 290, 34, 100, 12, QStringLiteral("(подпись)"), 0, taCenter, 9);
  Lbl(f, 400, 34, 200, 12, QStringLiteral("(расшифровка подписи)"), 0, taCenter, 9);
  f->resize(kW, 50);
  SetupFormWithoutPageFooter(this, kW);
  TitlePP->SetQuery(nullptr);
}

TPrintOS_10::~TPrintOS_10() = default;

// A key list takes precedence over the filter and the period. An empty result means no condition
// at all, so the caller must then leave out the WHERE.
QString TPrintOS_10::CardCondition() {
  if (!CardKeys.trimmed().isEmpty()) {
    QStringList keys;
    // Each key passes through an integer, so only numbers reach the SQL text: "5, x,7" gives
    // mf.OfcKey IN (5,7).
    for (const QString& k : CardKeys.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
      bool ok = false;
      const int n = k.trimmed().toInt(&ok);
      if (ok) keys << QString::number(n);
    }
    // A list without a single number must select nothing; an empty condition would list the whole
    // card file instead.
    return keys.isEmpty() ? QStringLiteral("1=0") : QStringLiteral("mf.OfcKey IN (") + keys.join(QLatin1Char(',')) + QLatin1Char(')');
  }
  QStringList parts;
  const QString where = Fltr->GetSqlWhere().trimmed();
  // The parentheses keep an OR inside the filter's text from mixing with the ANDs added after it.
  if (!where.isEmpty()) parts << QLatin1Char('(') + where + QLatin1Char(')');
  // Put on the books by the period's end and not disposed of before its start.
  if (!MinDate.IsZero())
    parts << QStringLiteral("(mf.ExitMY>=") + SqlDateLiteral(MinDate) + QStringLiteral(" OR COALESCE(MF.FlgExit,0)=0)");
  if (!MaxDate.IsZero()) parts << QStringLiteral("mf.BegDate<=") + SqlDateLiteral(MaxDate);
  return parts.join(QStringLiteral(" AND "));
}

bool TPrintOS_10::PrintDocument() {
  // Clears the bounds of an earlier run, which would otherwise show in the title of a run by
  // CardKeys.
  MinDate = MaxDate = TDateTime();
  if (CardKeys.trimmed().isEmpty()) {
    // On cancel the method leaves before DetailQR is touched.
    if (!TFltForm::Execute(Fltr)) return false;
    auto* period = dynamic_cast<TFltNumeric*>(FltPeriod);
    if (period && FltPeriod->GetIsOn()) {
      // Each bound has its own switch, so a period may be open at one end; the open end stays zero
      // and adds no condition.
      if (period->GetValueOn(0)) MinDate = TDateTime(period->MinValue());
      if (period->GetValueOn(1)) MaxDate = TDateTime(period->MaxValue());
    }
  }
  const QString where = CardCondition();
  DetailQR->Close();
  // The test FlgDir=3 stands in the join and not in the WHERE, so a card without a write-off line
  // stays in the list with an empty document number and its own ExitMY. A card with two such lines
  // is listed twice, in the order of their keys.
  DetailQR->SQL().Assign({QStringLiteral("SELECT mf.OfcNum, mf.InvNum, mf.Name, mv.DocNum,"),
                          QStringLiteral("CASE WHEN mv.DocDate IS NULL THEN mf.ExitMY ELSE mv.DocDate END ExitMY"),
                          QStringLiteral("FROM MFCard mf LEFT OUTER JOIN MFMove mv ON mf.OfcKey=mv.OfcCode AND mv.FlgDir=3"),
                          where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where, QStringLiteral("ORDER BY mf.OfcNum, mv.i_key")});
  return TPrDetailForm::PrintDocument();
}
