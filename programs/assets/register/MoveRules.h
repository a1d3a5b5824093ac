#pragma once
#include "AmbDateTime.h"

#include <QtCore/QList>
#include <QtCore/QString>

// Actions of movement lines and documents besides the framework's.
enum TMoveAction { actMoveIn = 51, actRollBack = 53, actDocOnly = 54, actFromExited = 55, actMoveOut = 61 };

class TAmbQuery;
class TDataSet;
class TFldsRec;
class TTableRec;

// The movement rules of the register: what a movement line (MFMove) does to its card (MFCard).
// A line keeps the card's attributes before the movement on its "Db" side and after it on its
// "Kr" side; the card always follows the latest line of the card, where a write-off is later
// than a transfer and a transfer later than a receipt, whatever their dates.

// The attribute list (the card's names; a line has them with "Db"/"Kr"), with Place when the
// lines keep workplaces; the descriptive fields of card and line; the vehicle fields.
QString MoveAttrFields();
QString MoveDescFields();
QString MoveVehicleFields();
// The depreciation state a line copies from its card (never back).
QString MoveLastFields();

// Dest[DestPrefix + name] := Source[SourcePrefix + name] for each attribute; missing fields skipped.
void CopyMoveAttrs(const TFldsRec& Source, TFldsRec& Dest, const QString& SourcePrefix, const QString& DestPrefix);
// The line's card key, descriptive fields and depreciation state from the card, both sides from
// the card's attributes.
void MoveFromCard(const TFldsRec& Card, TFldsRec& Line);
// The card's attributes from the line's Kr side, then its descriptive fields.
void CardFromMove(const TFldsRec& Line, TFldsRec& Card);
// A new line of action 1, 51, 55 or 61 filled from its document; other actions leave it.
void InitMoveFromDoc(int Action, const TFldsRec& Doc, TFldsRec& Line);

// A line of the card in a later period than Period (Extra: a further condition).
bool HasLaterMoves(int Card, const QString& Extra, TDateTime Period);
// A charge of the card (current chart) for the month of Date or later.
bool HasLaterDepreciation(int Card, TDateTime Date);
// The latest line of the card (Extra: a further condition).
QString PrevMoveSql(int Card, const QString& Extra);
bool IsLastMove(int LineKey, int Card);

// Restores the card from the line before Line (or from Line's Db side when it is the card's only
// line) and writes it; a card made by a lone receipt is deleted. Failures raise; false when the
// line's kind is unknown.
bool RollBackCard(TTableRec& Line, TTableRec& Card);

// Takes the register's lock shared inside the caller's transaction: the monthly run and its
// roll-back wait for a line being written, and a line waits for a run.
void TakeRegisterShareLock(TAmbQuery& Q);

// What the save of a line does besides the line itself.
struct TMoveWrite {
  int Action = 0;           // 1, 2, 51, 61, 54, 3 or 53
  TDateTime ExitMY;         // write-off: the window's "Период выбытия"
  bool SetLocation = false;
  QString Location;
  QString DocPlan;          // a receipt under a document: the card's chart
  bool PlaceFromDoc = true; // the card takes the document's workplace unless it keeps its own
};

// Writes line and card as the action says, with the precious-metal and characteristic rows of
// a new receipt moved from minus the line key to the new card, and a deleted line's entries
// removed, in one transaction under the register's shared lock; the latest-line and later-charge
// tests run again inside it. False with the refusal shown; statement failures raise, and then
// nothing of it is stored.
bool WriteMoveLine(const TMoveWrite& Write, TTableRec& Line, TTableRec& Card);

// Roll-back of one marked line of the list (its record Line read): the later-charge and latest-
// line tests, RollBackCard, the line and its entries deleted, one transaction. False with the
// message shown.
bool RollBackMoveLine(TTableRec& Line, TTableRec& Card);

// The closed-period test of deleting or rolling back a line: its document date before the first
// open date of its budget with entries registered before it.
bool MoveEntriesClosed(const TFldsRec& Line);

// Additions of a document's lines from the card file. Each card is one transaction: card, line
// and copied rows. The caller filled Line from the document (InitMoveFromDoc).
// Write-off (61) or transfer (51) of card SourceCard; false with the message shown when the card
// has a later line or charge.
bool AddMoveFromCard(int Action, TTableRec& Line, TTableRec& Card, const QString& CardName);
// Receipt of a copy of written-off card Source (already read into Source): a new card with the
// line's number and inventory number, its line, its characteristic and precious-metal rows.
bool AddReceiptFromCard(TTableRec& Line, const TTableRec& Source, TTableRec& NewCard);
// A copy of receipt line Line: a new card with the line's Kr side and number, the line written
// anew, the characteristic rows of SourceCard copied; DocPlace and DocPlan from the document.
bool CopyReceiptLine(TTableRec& Line, TTableRec& NewCard, int SourceCard, const QString& DocPlace, const QString& DocPlan);

// Why a card cannot take a new transfer or write-off line of Period (empty when it can): a
// written-off card, a later line, a later charge.
QString CardChoiceRefusal(int Card, TDateTime Period);
// The term check of a depreciation group of BegYear to EndYear years (empty when it passes or
// the group has no bounds).
QString TermRefusal(int Months, int BegYear, int EndYear);
// The line's wear on its Kr side exceeds its cost.
bool LossExceedsCost(const TFldsRec& Line);
// The centre of the line's document (0 when none).
int LineCentre(int LineKey);
// "Откатить..." of several lines in turn: each of the current centre, readable, uncharged, not
// closed for entries, rolled back with its entries in a transaction of its own; the first
// refusal is shown and stops the walk. The number rolled back.
int RollBackMarkedLines(const QList<int>& Keys);
