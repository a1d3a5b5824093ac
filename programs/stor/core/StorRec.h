#pragma once
#include "AmbDateTime.h"
#include "Currency.h"
#include "TableRec.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>

class TAmbQuery;
class TStorDocRec;

// Table ids of stock rows in the entries and attribute tables, stored lower case.
inline const QString kStorDocTable = QStringLiteral("stordoc");
inline const QString kStorLsnTable = QStringLiteral("storlsn");
inline const QString kStorLsfTable = QStringLiteral("storlsf");
inline const QString kStorLstTable = QStringLiteral("storlst");
inline const QString kStorDiffTable = QStringLiteral("stordiff");

// Hooks the higher stock layers fill at start-up: the rebuild of a document's entries, the
// document's after-write step, and whether a document type is loaded, lets the source price be
// entered in lines and takes from a card file that prices at the average. Each runs inside the
// document's (or line's) write transaction; a false result or an exception undoes the write.
namespace StorHooks {
inline std::function<bool(TStorDocRec&)> BuildStorDocEntries;
inline std::function<bool(TStorDocRec&)> StorDocAfterWrite;
inline std::function<bool(int DefCode)> DocTypeAveragesSource;
}  // namespace StorHooks

// Replaces the generated entries of a document (price difference, lines, fees, taxes, one per
// line of their templates) on Query, inside the document's write transaction; the header's own
// entries take its number and dates. Filled into StorHooks::BuildStorDocEntries at load.
bool BuildStorDocEntries(TAmbQuery* Query, TStorDocRec& Doc);
void InstallStorDocEntriesHook();

// A stock card. Quantities in units always follow packages times units per package.
class TStorCardRec : public TTableRec {
public:
  explicit TStorCardRec(const QString& DatabaseName = QString());
  void ClearValues() override;
  bool Insert() override;
  bool Update() override;
  // Refused ("Запись удалить нельзя - есть ссылки.") while a document line uses the card.
  bool Delete() override;

private:
  void Normalise();
};

// A stock document header. Its update takes every line off its cards before the header
// changes and puts it back after, so that the cards follow the header; its delete takes away
// the lines, fees, taxes, every entry and the advance document of the document.
class TStorDocRec : public TTableRec {
public:
  explicit TStorDocRec(const QString& DatabaseName = QString());
  ~TStorDocRec() override;

  // The values as last read, written or cleared.
  TFldsRec* SavedCopy() const { return FSavedCopy.get(); }
  // One of the comma-separated fields differs from the saved copy.
  bool FieldsChanged(const QString& Names) const;
  void SetDatePer();
  // Document-level taxes: the type's tax only, no line or fee keeping taxes of its own.
  bool RebuildDocTaxes();

  bool EntriesPending = false;
  bool AfterWritePending = false;

  void ClearValues() override;
  bool Read() override;
  bool Insert() override;
  bool Update() override;
  void BuildSql(int Kind, QStringList& Lines) override;

protected:
  bool DoInsert() override;
  bool DoUpdate() override;
  bool DoDelete() override;

private:
  void TakeCopy();
  std::unique_ptr<TFldsRec> FSavedCopy;
};

// A stock document line. Every write runs with the card and sum procedures in one transaction.
class TStorLsnRec : public TTableRec {
public:
  explicit TStorLsnRec(const QString& DatabaseName = QString());
  void ClearValues() override;
  bool Insert() override;
  bool Update() override;
  void BuildSql(int Kind, QStringList& Lines) override;
  void AfterBuildSql(int Kind, QStringList& Lines) override;
  // The line issues from an average-priced card file of a loaded type that lets the source
  // price be entered: its update prices the source side after the card's remainder.
  bool LineUsesAverageSource() const;
  // Taxes of the line's own (PersNlg) or back to the document's; StartEmpty keeps no copy of
  // the document's rows.
  bool ApplyLineTaxes(bool StartEmpty);
  // The write refuses to leave the source card below zero, judged on the card as it stands
  // under the write's lock (the line window's check saw it when the window opened).
  bool CheckSourceRest = false;

protected:
  bool DoUpdate() override;
  bool DoDelete() override;
  // The card procedures change the cards, the document's sums and the line's taxes: a window
  // left unsaved puts them back as they were.
  void NoteOwnWrites(TWriteJournal& Journal, int Action, bool After) override;

private:
  void Normalise();
  void AddRestCheck(QStringList& Lines) const;
  // The source side after the card's remainder without this line.
  void ApplyAverageRule(Quantity Remainder);
  bool FCardTakenOff = false;
};

// The source side of a line that takes a card's remainder q (without the line): the whole
// remainder takes the destination's sum and a price from it.
struct TStorAvgLine {
  Quantity CPacSrc;
  Quantity CntPac;
  Currency CostSrc;
  Currency CostDst;
  Currency SumSrc;
  Currency SumDst;
};
void ApplyAverageSourceRule(TStorAvgLine& Line, Quantity Remainder);

// The ticked values of "Изменение выделенных" for the marked lines of a document.
struct TStorLsnChange {
  bool AccSrc = false;
  bool AccDst = false;
  bool Oper = false;
  bool Cbc = false;
  QString AccSrcValue;
  QString AccDstValue;
  int OperValue = 0;
  QString CbcValue;
  bool Any() const { return AccSrc || AccDst || Oper || Cbc; }
};
// Writes the change into every listed line of the document, each taken off its cards first and
// put back after (a changed account may be another card), then the document's sums once; all in
// one transaction. False when nothing is ticked or no line is given.
bool ChangeStorDocLines(const QString& DatabaseName, int DocKey, const QList<int>& Lines, const TStorLsnChange& Change);

// A fee row; its changes and deletes recompute the document's sums.
class TStorRecLsf : public TTableRec {
public:
  explicit TStorRecLsf(const QString& DatabaseName = QString());
  void BuildSql(int Kind, QStringList& Lines) override;
  bool ApplyFeeTaxes(bool StartEmpty);

protected:
  bool DoUpdate() override;
  bool DoDelete() override;
};

// A tax row; every write recomputes the document's sums.
class TStorRecLst : public TTableRec {
public:
  explicit TStorRecLst(const QString& DatabaseName = QString());
  void BuildSql(int Kind, QStringList& Lines) override;
  void AfterBuildSql(int Kind, QStringList& Lines) override;

protected:
  bool DoUpdate() override;
  bool DoDelete() override;
};

class TStorDefOpRec : public TDblKeyRec {
public:
  explicit TStorDefOpRec(const QString& DatabaseName = QString());
};

class TStorApValRec : public TTableRec {
public:
  explicit TStorApValRec(const QString& DatabaseName = QString());
};

class TStorCardDefRec : public TDblKeyRec {
public:
  explicit TStorCardDefRec(const QString& DatabaseName = QString());
};

class TStorDocDefRec : public TDblKeyRec {
public:
  explicit TStorDocDefRec(const QString& DatabaseName = QString());
};

class TStorApDefRec : public TTableRec {
public:
  explicit TStorApDefRec(const QString& DatabaseName = QString());
};

// Precious metals of a nomenclature item.
class TNomDragMetRec : public TTableRec {
public:
  TNomDragMetRec() = default;
  void CreateOn(const QString& DatabaseName);
};

// Definitions used at a workplace (Type 1 card file, 2 document type).
bool AddStorPlace(const QString& Place, int Type, int CodeDef);
bool DeleteStorPlace(const QString& Place, int Type, int CodeDef);

// Asset attribute rows (ApType 8) of one side of a line (Dir 1 destination, 0 source).
void AddApValDeleteSql(QStringList& Sql, int LineKey, int Dir);
void AddApValInsertSql(QStringList& Sql, int LineKey, int Dir, int ApVal, const QString& NumReg, TDateTime DateReg,
                       Quantity Cnt, Currency Cost, Currency ValSum, int ValCode);
bool DeleteLineApVal(TAmbQuery* Query, int LineKey, int Dir);
bool WriteLineApVal(TAmbQuery* Query, int LineKey, int Dir, int ApVal, const QString& NumReg, TDateTime DateReg,
                    Quantity Cnt, Currency Cost, Currency ValSum, int ValCode);
