/*
 * Posts accounting entries for a statement line and prepares the template they are made from.
 * FillPostingTemplate presets the template record, EditPostingTemplate lets the clerk correct it,
 * and PostClrEntries reads it together with a list of entries. Posting locks the line's BANKDORDER
 * row, writes the entries by an operation template or as plain records, adds a log row and
 * commits. If the connection is already in a transaction, commit and rollback are left to whoever
 * began it.
 */
#include "ClrPosting.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BankStatements.h"
#include "BuhPosting.h"
#include "BuhRecords.h"
#include "BuhSection.h"
#include "ClrArm.h"
#include "CouSection.h"
#include "FldRec.h"
#include "GridDBank.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtWidgets/QGridLayout>
#include <memory>

namespace {

QString Text(const TTableRec& Rec, const char* Name) { return FieldTextOf(&Rec, QString::fromLatin1(Name)).trimmed(); }
int Int(const TTableRec& Rec, const char* Name) { return FieldIntOf(&Rec, QString::fromLatin1(Name)); }

}  // namespace

// Zero is replaced before the mapping, so 0 also ends as 7 when the own centre is 11. Region 5
// stays 5.
int PostingRegion(int Region) {
  const int reg = Region != 0 ? Region : OwnCouNo();
  return reg == 11 ? 7 : reg;
}

// The line's key goes into CodeINT while CodeGUID stays NULL. The time comes from the database
// server through localtimestamp, so the client's clock has no influence.
QString BankLineLogSql(int Line, int Kind, const QString& UserName) {
  return QStringLiteral("INSERT INTO AmbTablesLog(TblID,CodeGUID,CodeINT,Kind,RegDate,UserName) VALUES ('BANKDORDER',NULL,") + SqlIntLiteral(Line) +
         QLatin1Char(',') + SqlIntLiteral(Kind) + QStringLiteral(",localtimestamp(3),") + SqlStrLiteral(UserName) + QStringLiteral(");");
}

void FillPostingTemplate(TTableRec& Tpl) {
  // The declaration has to come first, because the assignments below address the template's fields
  // by name.
  DeclareBankSelTemplate(Tpl);
  SetFieldOf(&Tpl, QStringLiteral("HTable_Id"), Variant(QStringLiteral("border")));
  SetFieldOf(&Tpl, QStringLiteral("Table_Id"), Variant(QStringLiteral("border")));
  // The budget of the bank section's account, when the section and its account are known.
  TSettlementAccount acc;
  TClrArm* arm = ClrArm();
  // The section is looked up before its account is read. If either is unavailable, BudCode is left
  // as the declaration made it and the other presets still apply.
  if (arm && arm->FindSection(QStringLiteral("BANK")) && ReadCurrentSettlementAccount(acc)) SetFieldOf(&Tpl, QStringLiteral("BudCode"), Variant(acc.BudCode));
  SetFieldOf(&Tpl, QStringLiteral("DebCBC"), Variant(BuhState().CurCBC));
  SetFieldOf(&Tpl, QStringLiteral("CreCBC"), Variant(BuhState().CurCBC));
  SetFieldOf(&Tpl, QStringLiteral("ZhoCode"), Variant(BuhState().CurZhoCode));
  SetFieldOf(&Tpl, QStringLiteral("Deb"), Variant(BuhState().CurBaseAcc));
  SetFieldOf(&Tpl, QStringLiteral("Cre"), Variant(BuhState().CurBaseAcc));
  // The presets are not the clerk's edits, so the record enters the dialog unmodified.
  Tpl.SetModified(false);
}

bool EditPostingTemplate(TTableRec& Tpl) {
  TFormAddBankSel form;
  form.DesignCaption = QStringLiteral("Добавление проводок по выделенным");
  form.setWindowTitle(form.DesignCaption);
  form.SetModeAndRecord(actAdd, &Tpl);
  // Entries carry no payment kind: its row of the dialog goes.
  if (auto* grid = form.PMain ? qobject_cast<QGridLayout*>(form.PMain->layout()) : nullptr)
    for (int c = 0; c < grid->columnCount(); ++c)
      if (QLayoutItem* item = grid->itemAtPosition(0, c); item && item->widget()) item->widget()->hide();
  return form.ShowModal() == mrOk;
}

TClrPostResult PostClrEntries(const TTableRec& Tpl, int Line, const QList<TClrEntry>& Entries, bool RefuseWhenPosted) {
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  TAmbDatabase* db = FindAmbDatabase(q->DatabaseName());
  const QString user = db ? db->GetUserFullName() : QString();
  const int hbo = Int(Tpl, "HboCode");
  // A transaction begun elsewhere is neither committed nor rolled back here. In that case the
  // refusals below return with it still open, and the row lock lasts until its owner ends it.
  const bool own = !QueryInTransaction(q.get());
  try {
    if (own) RunQueryLines(q.get(), false, {QStringLiteral("BEGIN")});
    // Two clerks posting one line: the second sees the first one's entries.
    RunQueryLines(q.get(), true,
                  {QStringLiteral("SELECT (SELECT count(*) FROM BUHPROV P WHERE P.Table_Id='border' AND P.Doc_Id=b.code) FROM BANKDORDER b WHERE b.code=") +
                   SqlIntLiteral(Line) + QStringLiteral(" FOR UPDATE")});
    // No row means that the line does not exist, which is reported as NotPosted rather than
    // AlreadyPosted. The count has to be read before the query is closed.
    const bool gone = q->IsEmpty();
    const bool posted = !gone && q->Fields(0)->AsInteger() != 0;
    q->Close();
    if (gone || (RefuseWhenPosted && posted)) {
      if (own) RollbackQuietly(q.get());
      return gone ? TClrPostResult::NotPosted : TClrPostResult::AlreadyPosted;
    }
    int written = 0;
    for (const TClrEntry& e : Entries) {
      // A nonzero HboCode sends all entries through the operation template. A call that returns 0
      // is not counted as written, yet does not stop the loop.
      if (hbo != 0) {
        if (PostEntriesByTemplate(e.NumDoc, QStringLiteral("border"), Line, e.Date, e.Date, QStringLiteral("border"), Line, e.Sum, Text(Tpl, "Deb"),
                                  Text(Tpl, "Cre"), Int(Tpl, "ZhoCode"), hbo, Int(Tpl, "BudCode"), Text(Tpl, "DebCBC"), Text(Tpl, "CreCBC"),
                                  Text(Tpl, "DebCOSGU"), Text(Tpl, "CreCOSGU"), e.Region, true) != 0)
          ++written;
        continue;
      }
      // A fresh record per entry keeps values of the previous one from carrying over.
      TProvRec rec(q->DatabaseName());
      rec.ClearValues();
      for (const char* name : {"Deb", "Cre", "DebCBC", "CreCBC", "DebCOSGU", "CreCOSGU", "Comm"})
        SetFieldOf(&rec, QString::fromLatin1(name), Variant(Text(Tpl, name)));
      SetFieldOf(&rec, QStringLiteral("ZhoCode"), Variant(Int(Tpl, "ZhoCode")));
      SetFieldOf(&rec, QStringLiteral("BudCode"), Variant(Int(Tpl, "BudCode")));
      SetFieldOf(&rec, QStringLiteral("HTable_Id"), Variant(QStringLiteral("border")));
      SetFieldOf(&rec, QStringLiteral("Table_Id"), Variant(QStringLiteral("border")));
      SetFieldOf(&rec, QStringLiteral("HDoc_Id"), Variant(Line));
      SetFieldOf(&rec, QStringLiteral("Doc_Id"), Variant(Line));
      SetFieldOf(&rec, QStringLiteral("NumDoc"), Variant(e.NumDoc));
      rec.FieldByName(QStringLiteral("DateDoc"))->SetAsDateTime(e.Date);
      rec.FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(e.Date);
      rec.FieldByName(QStringLiteral("SumPrv"))->SetAsCurrency(e.Sum);
      // The region is stored as given, without applying PostingRegion here, and both sides of the
      // entry get the same one.
      SetFieldOf(&rec, QStringLiteral("Reg"), Variant(e.Region));
      SetFieldOf(&rec, QStringLiteral("DebReg"), Variant(e.Region));
      SetFieldOf(&rec, QStringLiteral("CreReg"), Variant(e.Region));
      rec.InsertRaising();
      ++written;
    }
    // Reached with an empty list or when the operation template gave 0 for all entries; no log row
    // is written then. With three entries of which one gives 0, written is 2 and the result is
    // Posted.
    if (written == 0) {
      if (own) RollbackQuietly(q.get());
      return TClrPostResult::NotPosted;
    }
    // One log row covers the whole call. It is written before the commit, so the entries and their
    // log row are stored or undone together.
    RunQueryLines(q.get(), false, {BankLineLogSql(Line, 2, user)});
    if (own) RunQueryLines(q.get(), false, {QStringLiteral("COMMIT")});
  } catch (...) {
    // A failure in a later entry also undoes the earlier ones when the transaction is our own. The
    // exception then goes on to the caller.
    if (own) RollbackQuietly(q.get());
    throw;
  }
  return TClrPostResult::Posted;
}
