#pragma once
#include "AmbDateTime.h"
#include "Currency.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

class TFldsRec;

// The utilities of the card file that change many cards or their identifying values. Every
// change of a card, its movement line, its copies in lines and snapshots and its log row are
// written in one transaction under the register's shared lock, so that a monthly run never
// sees half of it and a failure leaves the card as it was.

// Card Key gets card number Number in MFCard, MFMove and MFLoss.
void RenumberCard(int Key, int Number);

// The new inventory number of a card, old and new as texts. Integer: the column holds whole
// numbers (a text that is not one keeps the old number). Empty when the number changes;
// otherwise the refusal text.
QString InvNumRefusal(const QString& OldValue, const QString& NewText, bool Integer);
// Writes the new inventory number into the card, both sides of its lines, its snapshots, and
// the log row.
void ChangeInventoryNumber(int Key, int OfcNum, const QString& OldValue, const QString& NewValue);
// The statements that carry a card's new inventory number, once the card holds it, into both
// sides of its lines and its charges, with the log row: the card window's save runs them too.
QStringList InventoryNumberFollowSql(int Key, int OfcNum, const QString& OldValue, const QString& NewValue);
// Writes the new comment and the log row; the lines keep theirs.
void ChangeCardComment(int Key, int OfcNum, const QString& OldComm, const QString& NewComm);

// The correcting norm of a card for the months its term has left after Period.
struct TNormCalc {
  int Elapsed = 0;
  int Remaining = 0;
  double Norm = 0;
};
TNormCalc RemainingTermNorm(TDateTime ActMY, TDateTime BegDate, int AmrMonth, Currency Loss, Currency Cost, TDateTime Period);

// "Пересчет нормы амортизации...": each card of Keys under document DocKey, in one transaction.
// Refusals of single cards skip them; Messages gets the texts to show (only with Single, except
// "Чужой ЦОУ"). Answers the number of cards changed; a failing statement raises and nothing of
// the run is stored.
int RecalcCardNorms(int DocKey, const QList<int>& Keys, bool Single, QStringList& Messages);

// What "Изменение выделенных..." changes: the ticked card columns with their new values in
// Values (the edited card record).
struct TCardMassChange {
  int DocKey = 0;
  QStringList Ticked;          // card column names, as the dialog's ticks name them
  const TFldsRec* Values = nullptr;
  double LossPercent = 0;      // with "Loss" ticked
  TDateTime Period;            // the new workplace's calculation period (0: none)
  TDateTime CloseDate;         // first closed date of the accounts (0: none)
};
// The wear expression of a ticked wear percentage.
QString MassChangeLossSql(const TCardMassChange& Change);
// Changes the cards of Keys in one transaction: answers the keys changed (the others stay as
// they were); a failing statement raises and nothing of the run is stored.
QList<int> ChangeMarkedCards(const TCardMassChange& Change, const QList<int>& Keys);
