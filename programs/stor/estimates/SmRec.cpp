/*
 * Defines the records of the estimates tables and the SQL that goes with their writes. A record
 * with dependent rows puts the statements for those rows in front of its own, choosing them by
 * Kind: 1 inserts, 2 updates, 3 deletes. InsertHeaderWith joins a new header and whatever its
 * callback writes in one transaction, and CopyEstimateContent fills a stored header from another
 * one inside the database, without loading the lines.
 */
#include "SmRec.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "QueryUtils.h"
#include "SqlUtils.h"


namespace {

void OpenOn(TTableRec& Rec, const QString& DatabaseName, const char* Table, const char* Key, const char* Counter) {
  Rec.SetRecName(QLatin1String(Table));
  Rec.CreateOn(DatabaseName.isEmpty() ? CurrentDatabaseName() : DatabaseName);
  Rec.SetKeyFields(QLatin1String(Key), QLatin1String(Counter));
}

// The value the row was last read or written with.
int SavedInt(const TTableRec& Rec, const char* Field) {
  // A record without saved values, or without the field, gives 0, and the cascade then looks for
  // rows with code 0.
  const TFldRec* f = Rec.FldsSav() ? Rec.FldsSav()->FindField(QLatin1String(Field)) : nullptr;
  return f ? f->GetAsInteger() : 0;
}

int FieldInt(const TTableRec& Rec, const char* Field) {
  const TFldRec* f = Rec.FindField(QLatin1String(Field));
  return f ? f->GetAsInteger() : 0;
}

// The record's own statement after its cascade; an insert stays open for its RETURNING.
void AddOwnStatement(TTableRec& Rec, int Kind, QStringList& Lines) {
  QStringList own;
  // The qualified call is needed: a virtual one would enter the override that called this function
  // and recurse without end.
  Rec.TTableRec::BuildSql(Kind, own);
  if (own.isEmpty()) return;
  if (Kind != 1) own.last() += QLatin1Char(';');
  Lines << own;
}

const char* const kLineTables[] = {"SmLsw", "SmLsn", "SmLst"};

}  // namespace

TSmHdrRec::TSmHdrRec(const QString& DatabaseName) {
  OpenOn(*this, DatabaseName, "SmHdr", "HdrKey", "HdrKey");
  if (TFldRec* w = FindField(QStringLiteral("WriSum"))) w->SetNotWritten(true);
}

void TSmHdrRec::BuildSql(int Kind, QStringList& Lines) {
  if (Kind == 3) {
    // Taken from the saved values, so the delete follows the stored row even if the field was
    // changed since.
    const QString k = SqlIntLiteral(SavedInt(*this, "HdrKey"));
    for (const char* t : {"SmIssues", "SmLsw", "SmLsn", "SmLst"})
      Lines << QStringLiteral("DELETE FROM %1 WHERE HdrCode=%2;").arg(QLatin1String(t), k);
    // AgrCode alone is not enough, because a contract may have the same number as this header. For
    // header 15 the condition is AgrCode=15 AND Agr_ID IN (6,7), which leaves the texts of
    // contract 15, in area 1, alone.
    const QString areas = SqlIntLiteral(agrSmEstimate) + QLatin1Char(',') + SqlIntLiteral(agrSmAct);
    Lines << QStringLiteral("DELETE FROM AgrDoc WHERE AgrCode=%1 AND Agr_ID IN (%2);").arg(k, areas)
          << QStringLiteral("DELETE FROM AgrParValue WHERE AgrCode=%1 AND Agr_ID IN (%2);").arg(k, areas);
  }
  AddOwnStatement(*this, Kind, Lines);
}

TSmIssRec::TSmIssRec(const QString& DatabaseName) { OpenOn(*this, DatabaseName, "SmIssues", "HdrCode,IssNum", ""); }

// Uses the current HdrCode and not the saved one, which a section not yet stored does not have.
void TSmIssRec::GetExtraWhere(QString& Text) const { Text = QStringLiteral("HdrCode=") + SqlIntLiteral(FieldInt(*this, "HdrCode")); }

void TSmIssRec::BuildSql(int Kind, QStringList& Lines) {
  const QString h = SqlIntLiteral(SavedInt(*this, "HdrCode"));
  const int old = SavedInt(*this, "IssNum");
  // The lines still carry the old number, so they are found by the saved values. Changing section
  // 2 of header 15 to 5 sets IssNum=5 where HdrCode=15 and IssNum=2 in each line table. An update
  // that keeps the number leaves the lines untouched.
  if (Kind == 2 && FieldInt(*this, "IssNum") != old) {
    for (const char* t : kLineTables)
      Lines << QStringLiteral("UPDATE %1 SET IssNum=%2 WHERE HdrCode=%3 AND IssNum=%4;")
                   .arg(QLatin1String(t), SqlIntLiteral(FieldInt(*this, "IssNum")), h, SqlIntLiteral(old));
  } else if (Kind == 3) {
    for (const char* t : kLineTables)
      Lines << QStringLiteral("DELETE FROM %1 WHERE HdrCode=%2 AND IssNum=%3;").arg(QLatin1String(t), h, SqlIntLiteral(old));
  }
  AddOwnStatement(*this, Kind, Lines);
}

TSmLsnRec::TSmLsnRec(const QString& DatabaseName) { OpenOn(*this, DatabaseName, "SmLsn", "LsnKey", "LsnKey"); }

TSmLswRec::TSmLswRec(const QString& DatabaseName) { OpenOn(*this, DatabaseName, "SmLsw", "LswKey", "LswKey"); }

TSmLstRec::TSmLstRec(const QString& DatabaseName) { OpenOn(*this, DatabaseName, "SmLst", "LstKey", "LstKey"); }

TSmCntRec::TSmCntRec(const QString& DatabaseName) { OpenOn(*this, DatabaseName, "SmCnt", "CntKey", "CntKey"); }

void TSmCntRec::BuildSql(int Kind, QStringList& Lines) {
  if (Kind == 3) {
    const QString c = SqlIntLiteral(SavedInt(*this, "CntKey"));
    // Area 1 keeps the delete off the texts of an estimate or act with the same number.
    Lines << QStringLiteral("DELETE FROM AgrDoc WHERE AgrCode=%1 AND Agr_ID=%2;").arg(c, SqlIntLiteral(agrSmContract))
          << QStringLiteral("DELETE FROM AgrParValue WHERE AgrCode=%1 AND Agr_ID=%2;").arg(c, SqlIntLiteral(agrSmContract));
  }
  AddOwnStatement(*this, Kind, Lines);
}

TSmTeachRec::TSmTeachRec(const QString& DatabaseName) { OpenOn(*this, DatabaseName, "SmTeachList", "ID", ""); }

bool CopyEstimateContent(TSmHdrRec& Target, int SourceKey) {
  // No source counts as success, so a caller may pass 0 for an empty start.
  if (SourceKey <= 0) return true;
  // Target must already be inserted, as its key goes into each copied row.
  const QString t = SqlIntLiteral(FieldInt(Target, "HdrKey"));
  const QString s = SqlIntLiteral(SourceKey);
  // Columns match by position, so a column added to an INSERT list needs its place in the SELECT
  // below it. The line keys are left out for the database to assign, and ORDER BY the old key
  // makes the new ones follow the order of the source.
  const QStringList sql{
      QStringLiteral("INSERT INTO SmLsn (HdrCode,IssNum,NomCode,Cnt,OldCost,Cost,AllSum,sPart)"),
      QStringLiteral("SELECT %1,IssNum,NomCode,Cnt,OldCost,Cost,AllSum,sPart FROM SmLsn WHERE HdrCode=%2 ORDER BY LsnKey;").arg(t, s),
      QStringLiteral("INSERT INTO SmLsw (HdrCode,IssNum,WrkCode,Cnt,AllCost,ZpCost,MCost,MZpCost,"),
      QStringLiteral("Cft,AllSum,ZpSum,MSum,MZpSum,bNum,pNum,CloseDate,sPart)"),
      QStringLiteral("SELECT %1,IssNum,WrkCode,Cnt,AllCost,ZpCost,MCost,MZpCost,").arg(t),
      QStringLiteral("       Cft,AllSum,ZpSum,MSum,MZpSum,bNum,pNum,CloseDate,sPart FROM SmLsw WHERE HdrCode=%1 ORDER BY LswKey;").arg(s),
      QStringLiteral("INSERT INTO SmLst (HdrCode,IssNum,CalcNum,MainSpr,MainCode,Prz,"),
      QStringLiteral("Operation,Argument,BaseSum,AllSum,ZpSum,MSum,MZpSum,Calced,bNum,InSmeta,Body,Descr)"),
      QStringLiteral("SELECT %1,IssNum,CalcNum,MainSpr,MainCode,Prz,").arg(t),
      QStringLiteral("Operation,Argument,BaseSum,AllSum,ZpSum,MSum,MZpSum,Calced,bNum,InSmeta,Body,Descr FROM SmLst WHERE HdrCode=%1 ORDER BY LstKey;")
          .arg(s),
      QStringLiteral("INSERT INTO SmIssues (HdrCode,IssNum,Name,AllSum,ZpSum,MSum,MZpSum)"),
      QStringLiteral("SELECT %1,IssNum,Name,AllSum,ZpSum,MSum,MZpSum FROM SmIssues WHERE HdrCode=%2;").arg(t, s)};
  return RunRecordBatch(Target, sql);
}

bool InsertHeaderWith(TSmHdrRec& Target, const std::function<bool()>& Fill) {
  TAmbQuery q;
  // The transaction is opened on the database of Target, where its insert goes.
  q.SetDatabaseName(Target.DatabaseName());
  // A caller's open transaction is used as it is; a header taken back forgets its key.
  const auto forget = [&] {
    if (TFldRec* f = Target.FindField(QStringLiteral("HdrKey"))) f->SetValue(Variant());
  };
  bool stored = false;
  try {
    // Fill runs only after a successful insert, so it can use the new HdrKey.
    stored = RunInTransaction(&q, [&] { return Target.Insert() && Fill(); });
  } catch (...) {
    // Without this the record would keep the key of a row that was rolled back. The exception
    // still reaches the caller.
    forget();
    throw;
  }
  if (!stored) forget();
  return stored;
}
