#pragma once
// What the lists of documents made from a source document through TblToTbl links share: the
// rights of "Генерация" and "Отсоединить", the run of a generation and the rows' condition.
#include "WindowActions.h"

#include <QtCore/QString>

class QAction;
class TFormDataSet;
struct TTblLink;

// Generating follows the right to add, unlinking the right to delete.
void SetLinkCommandRights(TActionSet& Rights, int Generate, int Disconnect);
// The list's add run as a generation by Command: Mode on while it runs, off however it ends.
bool RunGeneration(TFormDataSet& List, QAction* Command, bool& Mode);
// The rows linked from Link's source (its DstId aside) as TTT, DstKeyExpr the listed key.
QString LinkedFromSourceSql(const TTblLink& Link, const QString& DstKeyExpr);
