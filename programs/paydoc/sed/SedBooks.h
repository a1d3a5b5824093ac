#pragma once
#include "Currency.h"
#include "AmbDateTime.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <functional>

class TDataSet;
class TMTable;

// A received treasury day taken into the organisation's books: the rows of the day tree, the
// proposal of payment orders for outgoing documents and its confirmation, the day's bank
// statement with the missing orders, and the bulk changes of the tree. Every change runs in one
// transaction of the current database; a refusal or an error leaves nothing written.

// ---- the day tree ----

// The script of the tree's rows over tmp_TmpTree (which the caller creates and drops): batches
// separated by "GO" lines, the last one returns the rows. Where is the condition on AmbSedLst Lst
// (without WHERE), OrderBy the order of the rows (without ORDER BY).
QString SedTreeScript(const QString& Where, const QString& OrderBy);
// The statement that makes tmp_TmpTree afresh.
QString SedTreeCreateSql();

// ---- linking and generating payment orders ----

// A document handed over by the tree.
struct TSedPlpSource {
  int SedID = 0;
  int WasPay = 0;
  int PayCode = 0;
  int RecCode = 0;
};

// One row of the proposal.
struct TSedPlpRow {
  int SedID = 0;
  int SedPayCode = 0, SedRecCode = 0;
  QString NumPP;
  TDateTime DatePP;
  Currency SumPP;
  QString NamePay, InnPay, AccPay, BicPay, BankPay, KabankPay;
  QString NameRec, InnRec, AccRec, BicRec, BankRec, KabankRec;
  int PayCode = 0, RecCode = 0;
  int PlpCode = 0;
  QString PlpName;
  int PlpCnt = 0;
  int WasPay = 0;
  int ChangePay = 0, ChangeRec = 0;
  int Res = 0;
  QString ResName;
};

// The note shown for a result.
QString SedPlpResName(int Res);
// The proposal for the documents into Table (one row per document, in their order, with the
// columns of TSedPlpRow under the names of the working set and ResName): the cascade of five ever looser comparisons against payment
// orders that are not drafts and not yet linked to a received document.
void LoadPlpProposal(const QList<TSedPlpSource>& Sources, TMTable& Table);
// The rows of such a table as the user left them.
QList<TSedPlpRow> PlpRowsOf(TDataSet& Table);
// The proposal as rows.
QList<TSedPlpRow> BuildPlpProposal(const QList<TSedPlpSource>& Sources);
// The checks of OK; empty when the rows may be written, else the refusal.
QString CheckPlpChoice(const QList<TSedPlpRow>& Rows);
// Links the chosen orders, points the statement documents to them, takes the chosen
// correspondents and generates an order for every row left without one, all in one
// transaction. An order another workstation linked meanwhile, or a document that got an order
// meanwhile, refuses the whole: false with the refusal in Message.
bool ApplyPlpChoice(const QList<TSedPlpRow>& Rows, QString& Message);

// ---- the day's bank statement ----

// What the statement export needs from the layers above; unset, the owner is 0 and an
// ambiguous settlement account stops the export.
namespace SedBooksHooks {
// The owner of the settlement account last accepted by the bank statement windows.
extern std::function<int()> StatementOwnerCode;
// The choice among several settlement accounts of the same text; true with the code chosen.
extern std::function<bool(const QString& Account, int& Code)> ChooseSettlementAccount;
// Called between the export's steps (for tests that make one fail).
extern std::function<void(int Step)> ExportStep;
}  // namespace SedBooksHooks

enum class TSedExportResult { Done, NothingToDo, NoCorrespondents, NoAccount, NoHeader };

// "Экспорт" of one page of a statement day: statement header (reused for the day and account),
// statement documents, and on direction 1 the payment orders of the documents without one.
// Message is the text to show (empty when the export stops silently).
TSedExportResult ExportSedDay(int HdrCode, int Direction, QString& Message);

// ---- bulk changes of the tree ----

// Sets the payer of the documents with these GUIDs of the day, of their orders and of their
// statement documents; Account is the payer's account.
void ChangeSedPayer(int HdrCode, const QStringList& ImpCodes, int PayCode, const QString& Account);
// Flips the mark "Обработка в CLR" of the day's documents with these GUIDs.
void ToggleSedClr(int HdrCode, const QStringList& ImpCodes);
// Removes the link of these payment orders to the exchange.
void UnsetSedPlp(const QList<int>& PlpKeys);
