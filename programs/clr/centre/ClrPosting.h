#pragma once
#include "Currency.h"
#include "AmbDateTime.h"

#include <QtCore/QList>
#include <QtCore/QString>

class TTableRec;

// The entries the settlement centre posts for its statement lines (table "border"): one per
// line, or one per distribution part of a line.

// One entry to post for a line.
struct TClrEntry {
  QString NumDoc;
  TDateTime Date;
  Currency Sum;
  int Region = 0;
};

enum class TClrPostResult { Posted, AlreadyPosted, NotPosted };

// The region an entry is posted to: Region, the own centre for 0; region 11 is posted as 7.
int PostingRegion(int Region);
// The template of the dialog "Добавление проводок по выделенным", preset from the bank and
// accounting sections.
void FillPostingTemplate(TTableRec& Tpl);
// The dialog "Добавление проводок по выделенным" on Tpl without its payment kind; true on OK.
bool EditPostingTemplate(TTableRec& Tpl);
// Posts Entries of statement line Line by the dialog's template (its operation template when
// one is chosen, else the entry itself) with the line's log row, in one transaction under the
// line's lock. RefuseWhenPosted: a line that has entries by now is left as it is.
TClrPostResult PostClrEntries(const TTableRec& Tpl, int Line, const QList<TClrEntry>& Entries, bool RefuseWhenPosted);
// The change-log row of statement line Line.
QString BankLineLogSql(int Line, int Kind, const QString& UserName);
