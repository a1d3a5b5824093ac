#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>

class TAmbQuery;

// Links of a reference row to operation templates (buhoperref): direction 0 and 1 each name one
// template. Pair 0 keys the row by Ref_Id/Table_Id, pair 1 by DRef_Id/DTable_Id. Table ids are
// kept lower case.

// Reads the templates linked to RefId of TableId in the current chart; 0 where none. Of two
// links of one direction the one read last wins.
void ReadRefTemplateLinks(TAmbQuery* Query, const QString& TableId, int RefId, int& Code0, int& Code1, int Pair);
// Appends to Sql the removal of the row's links in the current chart and, for add (1),
// change (2) and copy (8), the links to the non-zero codes. The caller runs the list.
void SaveRefTemplateLinksSql(QStringList& Sql, int Mode, const QString& TableId, int RefId, int Code0, int Code1, int Pair);

// Whether the cash-order table of the main database has the column FondStat; asked once a run.
bool KassOrderHasFondStat();
