#pragma once
#include "AmbDateTime.h"
#include "CustomArm.h"
#include "Currency.h"
#include "LogRecCustom.h"
#include "TableRec.h"
#include "UsrRights.h"

#include <QtCore/QString>

class TAmbQuery;

// Notices between accounting service centres: a sender tells a recipient about goods, assets or
// charges it passed on. A notice keeps its lines (AmbNoticeLst) and the recipient's settling
// documents (AmbNoticeDst), both deleted with it by the database; the sender's entries live in
// BUHPROV under the table id 'notice', the recipient's under 'dstnotice'.

// Table ids of the notices' entries and of the documents a notice is made from or settled by.
inline const QString kNoticeTable = QStringLiteral("notice");
inline const QString kDstNoticeTable = QStringLiteral("dstnotice");
inline const QString kNoticeStorDoc = QStringLiteral("stordoc");
inline const QString kNoticeMfMoveDoc = QStringLiteral("mfmovedoc");
inline const QString kNoticeBill = QStringLiteral("bill");

// The workstation section "Notice": the window rights of notices (the right "Извещения" of the
// group "Документы") and whether the database keeps notices at all.
class TNoticeSection : public TCustomArmSection {
public:
  TNoticeSection();
  ~TNoticeSection() override;

  TActionSet Rights;

  // Asked once for the life of the section.
  bool HasNoticeTable();
  // HasNoticeTable and the view right: other windows show their notice pages only then.
  bool NoticesVisible();

  bool Open() override;
  void Close() override;
  void RightsChanged(TUsrRights& UserRights);

private:
  int FHasTable = -1;
  TUsrRights* FRights = nullptr;
};

// The current workstation's section "Notice"; a missing section raises the shell's error.
TNoticeSection* NoticeSection();

// A notice (AmbNotice, key ID by its counter). Its delete takes the sender's and the recipient's
// entries in the same transaction; lines and links go with the row itself.
class TNoticeRec : public TLogRecCustom {
public:
  explicit TNoticeRec(const QString& DatabaseName = QString());
  void BuildSql(int Kind, QStringList& Lines) override;

protected:
  bool DoDelete() override;
};

// A line of a notice (AmbNoticeLst, key Id by its counter).
class TNoticeLstRec : public TTableRec {
public:
  explicit TNoticeLstRec(const QString& DatabaseName = QString());
};

// NumReg of Rec := the number after that of the notice with the highest key among those dated in
// the calendar year of Rec's DateReg. A proposal: the clerk may type another.
void NoticeSetNextNumber(TTableRec& Rec);

// The notice has entries of the sender or of the recipient.
bool NoticeHasEntries(TAmbQuery* Query, int Id);

// The amounts of a notice line as the line window recalculates them after a change; the mode
// tells what was typed: 3 quantity, cost or base; 4 rate or the VAT flag; 5 the VAT amount;
// 6 the total. Sums rounded to 2 decimals go half away from zero.
struct TNoticeLineSums {
  Quantity Qty;
  Currency Cost;
  Currency SumBase;
  Currency PrcNDS;
  Currency SumNDS;
  Currency SumAll;
};
void NoticeLineRecalc(TNoticeLineSums& Line, int Mode);

// The typical operation chosen last for a notice made from a bill, and the source of finance of
// the last notice added in a list; both live while the program runs.
extern int LastNoticeOperation;
extern int LastNoticeSrcFin;

// Fills Notice from Source (a bill, a stock document, an asset movement document, or nothing for
// a notice typed by hand), and stores it with its lines and, for a bill, the entries of the typical
// operation chosen, all in one transaction: a failed posting leaves nothing behind. False when
// the clerk cancelled or the posting was refused.
bool CreateNoticeFromDocument(TAmbQuery* Query, TNoticeRec& Notice, TTableRec* Source);

// Attaches a recipient's document to a notice, replacing an earlier link of the same document.
void AttachDocumentToNotice(TAmbQuery* Query, int NoticeId, int DocId, const QString& TableId);

// The text of the table id of a recipient's document.
QString NoticeDocKindText(const QString& TableId);
