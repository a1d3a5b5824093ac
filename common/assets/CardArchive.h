#pragma once
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <utility>
#include <vector>

class TAmbQuery;
class TFldsRec;

// One element of an exchange document: names compared ignoring case, only texts read.
struct TArchiveNode {
  QString Name, Text;
  std::vector<TArchiveNode> Children;
  // The first element of that name among the descendants, depth-first; nullptr without one.
  const TArchiveNode* Find(const QString& Name) const;
  const TArchiveNode* Child(const QString& Name) const;
  QString ChildText(const QString& Name) const;
  int ChildInt(const QString& Name, int Default) const;
};

// Asks for a card archive (.zip), offering the one chosen last in this run and starting in the
// folder kept under "ToCouInitialDir" of section "Import" of the program's settings, where the
// choice's folder is kept; false when the clerk cancelled.
bool SelectCardArchive(QString& File);
// The entries (name, data) of archive FileName; false after "Архив пуст" when it cannot be read
// or holds none.
bool ReadCardArchiveParts(const QString& FileName, std::vector<std::pair<QByteArray, QByteArray>>& Parts);

// The document of Data; false (Root cleared) when it is no well-formed XML or has no root.
bool ParseArchiveXml(const QByteArray& Data, TArchiveNode& Root);

// A table element read in full: kept column names and, per row, each value written as an SQL
// literal of its own making (text re-quoted, number, NULL).
struct TArchiveTable {
  QString Name;
  QStringList Fields;
  std::vector<QStringList> Rows;
};

// The values of a row text, split at commas outside quotes.
QStringList SplitArchiveValues(const QString& Text);
// The literal written for one archive value: a quoted text, a number or NULL; false for another.
bool ArchiveLiteral(const QString& Value, QString& Literal);
// Reads table element Element into Table, keeping the fields that are among Columns (lower
// case); an empty Columns keeps every field. A row
// of the wrong width or a value of none of the three kinds raises EAmbError naming table, row
// and column.
void ReadArchiveTable(const TArchiveNode& Element, const QStringList& Columns, TArchiveTable& Table);

// Keeps the items of Fields that are fields of Rec; Dropped lists the positions of the others.
void KeepExistingColumns(const TFldsRec* Rec, QString& Fields, QString& Dropped);
// Values without the items at the positions listed in Dropped (and without empty items).
QString DropValuesAt(const QString& Values, const QString& Dropped);

// Column names (lower case) of a table of the database, in order; empty when it does not exist.
QStringList TableColumns(TAmbQuery& Q, const QString& Table);

// Loads Table into the staging table for centre Cou inside the caller's transaction: rows staged
// before (same centre and key) take the new values and keep NewCouId; new rows are added.
void LoadStagingTable(TAmbQuery& Q, const TArchiveTable& Table, const QString& Staging, const QString& KeyField, int Cou);
// Creates in Table the staged rows of centre Cou still unmatched (Condition an extra condition
// on the staged rows, or empty) and records their new keys. New nomenclature items sit in the
// root group and point at the own unit matched to the branch's unit.
void CreateUnmatchedRows(TAmbQuery& Q, const QString& Table, const QString& KeyField, const QString& Condition, int Cou);
// The automatic matching of the staged references of centre Cou, creating the missing units
// (and, for the register, kinds of precious metal) and nomenclature items; stock matches its card
// files as well.
void MatchStagedReferences(TAmbQuery& Q, int Cou, bool Assets);
