/*
 * Computes sums, prices and remainders of stock lines on raw fixed-point integers, widening
 * products to 128 bits so that nothing is lost before the rounding, which is half away from zero.
 * Nothing is kept between calls: ApplyStorAvgDstSum writes its results into the struct it is
 * given, and StorLineRestAllowed gets the remainder from StorLineRestAfter and builds the message
 * only on refusal.
 */
#include "StorLsnRules.h"

#include "DisplayFormats.h"
#include "TableRec.h"

Currency StorLineSum(Currency Price, Quantity Packs) {
  // Exact product in currency units, then to 3 decimals.
  const Currency exact = Currency::FromRaw(amb::DivRound(static_cast<__int128>(Price.Raw()) * Packs.Raw(), Quantity::Scale, TRoundMode::HalfAway));
  return exact.Round(3, TRoundMode::HalfAway);
}

void ApplyStorAvgDstSum(TStorAvgDst& Line) {
  const Currency rouble = Currency::FromInt(1);
  // With RefQty 10 and RefSum 100.00, a typed 99.50 for 10 packs becomes 100.00; 98.50 is kept and
  // priced by division below.
  if (Line.CPacSrc == Line.RefQty && (Line.SumDst - Line.RefSum).Abs() <= rouble) {
    Line.SumDst = Line.RefSum;
    Line.CostDst = Line.RefPrice;
  } else if (Line.SumDst.IsZero() || Line.CPacSrc.IsZero()) {
    // No packs gives no price rather than a division by zero.
    Line.CostDst = Currency();
  } else {
    // A sum of 100.00 for 3 packs gives 33.3333 here and then 33.33.
    const Currency price = Currency::FromRaw(
        amb::DivRound(static_cast<__int128>(Line.SumDst.Raw()) * Quantity::Scale, static_cast<__int128>(Line.CPacSrc.Raw()), TRoundMode::HalfAway));
    Line.CostDst = price.Round(2, TRoundMode::HalfAway);
  }
  Line.SrcFollows = Line.ByCostDst;
  if (Line.ByCostDst) {
    Line.SumSrc = Line.SumDst;
    Line.CostSrc = Line.CostDst;
  }
}

Quantity StorLineRestAfter(const TStorLineRest& Line) {
  const bool same = Line.Card == Line.OpeningCard;
  // The line's own packs are added back, as the card was read without them: a rest of 5 plus 3 own
  // packs, less 6 now typed, leaves 2.
  const Quantity available = same ? Line.OpeningRest + Line.OpeningQty : Line.CardRest;
  return (available - Line.CPacSrc).Round(3, TRoundMode::HalfAway);
}

QString StorNegativeRestMessage(Quantity Rest) {
  return QStringLiteral("НЕЛЬЗЯ СПИСАТЬ!!!\r\nНа карточке останется отрицательное количество: ") +
         FormatFloat(QStringLiteral("###0.0##"), Rest.ToDouble());
}

bool StorLineRestAllowed(const TStorLineRest& Line, QString& Message) {
  Message.clear();
  if (Line.Card == 0) return true;
  if (Line.Card == Line.OpeningCard && Line.CPacSrc == Line.OpeningQty) return true;
  const Quantity rest = StorLineRestAfter(Line);
  if (rest >= Quantity()) return true;
  Message = StorNegativeRestMessage(rest);
  return false;
}

TStorShowCode StorShowCode(int Code) { return {Code > 0, Code > 1}; }

QString StorDocHeaderUniqFields(const TFldsRec& DocType) {
  QString list = QStringLiteral("defcode;numreg;DateReg;numdem;datedem");
  const struct {
    const char* Column;
    const char* Fields;
  } parts[] = {{"sprdst", "sprdst;codedst"}, {"sprsrc", "sprsrc;codesrc"}, {"sprpay", "sprpay;codepay"}, {"sprrec", "sprrec;coderec"},
               {"rspdst", "rspdst"},         {"rspsrc", "rspsrc"},         {"skldst", "skldst"},         {"sklsrc", "sklsrc"},
               {"medspr", "medspr;medcode"}, {"accsrc", "accsrc"},         {"accdst", "accdst"}};
  for (const auto& p : parts) {
    const TFldRec* f = DocType.FindField(QLatin1String(p.Column));
    // A missing, NULL or zero column adds nothing. With only sprdst set, the list ends in
    // datedem;sprdst;codedst.
    if (f && !f->IsNull() && f->GetAsInteger() != 0) list += QLatin1Char(';') + QLatin1String(p.Fields);
  }
  return list;
}
