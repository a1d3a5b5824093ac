#pragma once
#include "AmbDateTime.h"
#include "Currency.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

// The entries of movement lines made in one go ("Создать проводки"): one chosen sum of every
// line posted by a typical operation or by a pair of accounts.

// What the dialog "Формирование проводок" collects.
struct TMovePostChoice {
  int SumIndex = 0;
  TDateTime DateReg;
  QString Deb;
  QString Cre;
  QString DebCBC;
  QString DebCOSGU;
  QString CreCBC;
  QString CreCOSGU;
  int ZhoCode = 0;
  int HboCode = 0;
};

// The sums a document of kind FlgDir offers, each "text;index".
QStringList MovePostSumList(int FlgDir);
// The sum of kind SumIndex of a line of cost KrCost and wear KrLoss.
Currency MovePostSum(int SumIndex, Currency KrCost, Currency KrLoss);

// Posts the lines LineKeys of the current centre (others are skipped). Every line's budget is
// checked before anything is written: a line without one gives "Не определен бюджет" and no
// entry at all. Each line's entries are one transaction; a template's correction window opens
// before its transaction. The number of lines posted.
int PostMoveLines(const TMovePostChoice& Choice, const QList<int>& LineKeys);
