#pragma once
#include "Currency.h"

#include <QtCore/QString>

class TFldsRec;

// The arithmetic and checks of a stock line as its edit window applies them, kept apart from
// the widgets so that the rules read (and are tested) in one place.

// A line's sum: price times packs, to 3 decimals, half away from zero.
Currency StorLineSum(Currency Price, Quantity Packs);

// An output sum typed on a card line of an average-priced card file. The whole remainder typed
// within one rouble of the card's sum leaves at the card's exact sum and price; any other sum
// gives its price to 2 decimals. With ByCostDst the input side follows the output side.
struct TStorAvgDst {
  Quantity CPacSrc;
  Quantity RefQty;
  Currency RefPrice;
  Currency RefSum;
  Currency SumDst;
  bool ByCostDst = false;
  // results
  Currency CostDst;
  bool SrcFollows = false;
  Currency SumSrc;
  Currency CostSrc;
};
void ApplyStorAvgDstSum(TStorAvgDst& Line);

// The remainder check of an issue. The opening values are what the window found when it
// opened: the card, its remainder then and the line's own packs (already off the card).
struct TStorLineRest {
  int OpeningCard = 0;
  Quantity OpeningRest;
  Quantity OpeningQty;
  int Card = 0;
  Quantity CardRest;  // remainder of a newly chosen card
  Quantity CPacSrc;
};
// What the card keeps once the line is saved, to 3 decimals.
Quantity StorLineRestAfter(const TStorLineRest& Line);
// False (and the message) when the card would go below zero; an unchanged line always passes.
bool StorLineRestAllowed(const TStorLineRest& Line, QString& Message);
QString StorNegativeRestMessage(Quantity Rest);

// A visibility code of a document type's header field: 0 hidden, 1 shown, 2 or more mandatory.
struct TStorShowCode {
  bool Visible = false;
  bool Mandatory = false;
};
TStorShowCode StorShowCode(int Code);

// The header fields two documents of one type must share to be duplicates: the number and
// dates always, each party, person, warehouse and account only where the type shows it.
QString StorDocHeaderUniqFields(const TFldsRec& DocType);
