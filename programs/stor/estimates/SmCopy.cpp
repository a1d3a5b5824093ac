#include "SmCopy.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbVariant.h"
#include "AmbDateTime.h"
#include "FldRec.h"
#include "QueryUtils.h"
#include "SmRec.h"
#include "SqlUtils.h"


std::function<bool(TSmHdrRec& Estimate)> ShowNewEstimateWindow;

namespace {

struct TLineCopy {
  const char* Table;
  const char* Key;
  const char* Columns;  // after HdrCode
};

const TLineCopy kCopies[] = {
    {"SmLsw", "LswKey",
     "IssNum,WrkCode,Cnt,AllCost,ZpCost,MCost,MZpCost,Cft,AllSum,ZpSum,MSum,MZpSum,bNum,pNum,CloseDate,sPart"},
    {"SmLsn", "LsnKey", "IssNum,NomCode,Cnt,OldCost,Cost,AllSum,sPart"},
    {"SmLst", "LstKey",
     "IssNum,CalcNum,MainSpr,MainCode,Prz,Operation,Argument,BaseSum,AllSum,ZpSum,MSum,MZpSum,Calced,bNum,InSmeta,Body,Descr"},
};

const TLineCopy* CopyOf(const QString& Table) {
  for (const TLineCopy& c : kCopies)
    if (Table.compare(QLatin1String(c.Table), Qt::CaseInsensitive) == 0) return &c;
  return nullptr;
}

QString Prefixed(const QString& Columns, const QString& Prefix) {
  QStringList out;
  for (const QString& c : Columns.split(QLatin1Char(','))) out << Prefix + c;
  return out.join(QLatin1Char(','));
}

void SetInt(TFldsRec& Rec, const char* Name, int Value) {
  if (TFldRec* f = Rec.FindField(QLatin1String(Name))) f->SetAsInteger(Value);
}

// Runs Step inside one transaction on the record's connection; a failure or a false answer
// rolls everything back.
bool InOneTransaction(TTableRec& Rec, const std::function<bool()>& Step) {
  TAmbQuery q;
  q.SetDatabaseName(Rec.DatabaseName());
  return RunInTransaction(&q, Step);
}

}  // namespace

QList<TTemplSection> TemplateSectionsOf(const QString& DatabaseName, int TemplateKey, const QString& LineTable) {
  QList<TTemplSection> out;
  if (!CopyOf(LineTable)) return out;
  TAmbQuery q;
  q.SetDatabaseName(DatabaseName);
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT DISTINCT L.IssNum, Iss.Name FROM ") + LineTable + QStringLiteral(" L"),
                 QStringLiteral("LEFT OUTER JOIN SmIssues Iss ON L.HdrCode=Iss.HdrCode AND L.IssNum=Iss.IssNum"),
                 QStringLiteral("WHERE L.HdrCode=") + SqlIntLiteral(TemplateKey), QStringLiteral("ORDER BY L.IssNum")});
  for (q.First(); !q.Eof(); q.Next()) out.append({q.Fields(0)->AsInteger(), q.Fields(1)->AsString().trimmed()});
  q.Close();
  return out;
}

bool CopyTemplateSections(const QString& DatabaseName, int DestKey, int TemplateKey, const QString& LineTable,
                          const QList<int>& Sections) {
  const TLineCopy* copy = CopyOf(LineTable);
  if (!copy || Sections.isEmpty()) return true;
  const QString chosen = QStringLiteral("ANY(") + SqlIntArrayLiteral(Sections) + QLatin1Char(')');
  const QString d = SqlIntLiteral(DestKey), t = SqlIntLiteral(TemplateKey);
  const QString cols = QString::fromLatin1(copy->Columns);
  TSmHdrRec dest(DatabaseName);
  return RunRecordBatch(
      dest, {QStringLiteral("INSERT INTO SmIssues(HdrCode,IssNum,Name,AllSum,ZpSum,MSum,MZpSum)"),
             QStringLiteral("SELECT ") + d + QStringLiteral(",Src.IssNum,Src.Name,Src.AllSum,Src.ZpSum,Src.MSum,Src.MZpSum"),
             QStringLiteral("FROM SmIssues Src WHERE Src.HdrCode=") + t + QStringLiteral(" AND Src.IssNum<>0 AND Src.IssNum=") + chosen,
             QStringLiteral("AND NOT EXISTS (SELECT 1 FROM SmIssues D WHERE D.HdrCode=") + d + QStringLiteral(" AND D.IssNum=Src.IssNum);"),
             QStringLiteral("INSERT INTO ") + LineTable + QStringLiteral("(HdrCode,") + cols + QLatin1Char(')'),
             QStringLiteral("SELECT ") + d + QLatin1Char(',') + Prefixed(cols, QStringLiteral("Src.")),
             QStringLiteral("FROM ") + LineTable + QStringLiteral(" Src WHERE Src.HdrCode=") + t + QStringLiteral(" AND Src.IssNum=") +
                 chosen,
             QStringLiteral("ORDER BY Src.") + QLatin1String(copy->Key) + QLatin1Char(';')});
}

QStringList ContentCopySql(int DestKey, int SourceKey, bool KeepPrz) {
  const QString d = SqlIntLiteral(DestKey), s = SqlIntLiteral(SourceKey);
  QStringList sql{QStringLiteral("INSERT INTO SmIssues(HdrCode,IssNum,Name,AllSum,ZpSum,MSum,MZpSum)"),
                  QStringLiteral("SELECT ") + d + QStringLiteral(",IssNum,Name,AllSum,ZpSum,MSum,MZpSum FROM SmIssues WHERE HdrCode=") + s +
                      QLatin1Char(';')};
  for (const TLineCopy& c : kCopies) {
    QString cols = QString::fromLatin1(c.Columns);
    if (!KeepPrz) cols.replace(QStringLiteral(",Prz,"), QStringLiteral(","));
    sql << QStringLiteral("INSERT INTO ") + QLatin1String(c.Table) + QStringLiteral("(HdrCode,") + cols + QLatin1Char(')')
        << QStringLiteral("SELECT ") + d + QLatin1Char(',') + cols + QStringLiteral(" FROM ") + QLatin1String(c.Table) +
               QStringLiteral(" WHERE HdrCode=") + s + QStringLiteral(" ORDER BY ") + QLatin1String(c.Key) + QLatin1Char(';');
  }
  return sql;
}

int MakeEstimateFromTemplate(TSmHdrRec& TemplateRec) {
  TSmHdrRec rec(TemplateRec.DatabaseName());
  rec.ClearValues();
  rec.AssignValues(TemplateRec);
  const int templateKey = FieldIntOf(TemplateRec, QStringLiteral("HdrKey"));
  SetInt(rec, "DocKind", smEstimate);
  SetInt(rec, "MktCode", templateKey);
  if (TFldRec* f = rec.FindField(QStringLiteral("RegDate"))) f->SetAsDateTime(TDateTime::Today());
  const bool stored = InOneTransaction(rec, [&] {
    if (!rec.Insert()) return false;
    return RunRecordBatch(rec, ContentCopySql(FieldIntOf(rec, QStringLiteral("HdrKey")), templateKey, false));
  });
  if (!stored) return 0;
  const int key = FieldIntOf(rec, QStringLiteral("HdrKey"));
  if (!ShowNewEstimateWindow || ShowNewEstimateWindow(rec)) return key;
  if (FieldIntOf(rec, QStringLiteral("HdrKey")) == key) {
    TSmHdrRec gone(rec.DatabaseName());
    if (gone.ReadByKey(Variant(key))) gone.Delete();
  }
  return 0;
}

bool StoreTemplateFromEstimate(TSmHdrRec& NewRec, const TSmHdrRec& Estimate) {
  NewRec.ClearValues();
  SetInt(NewRec, "DocKind", smTemplate);
  SetInt(NewRec, "MktCode", -1);
  for (const char* name : {"RegNum", "TypeCode", "AllSum", "Comm"}) {
    const TFldRec* from = Estimate.FindField(QLatin1String(name));
    TFldRec* to = NewRec.FindField(QLatin1String(name));
    if (from && to) to->AssignValue(*from);
  }
  const int source = FieldIntOf(Estimate, QStringLiteral("HdrKey"));
  return InOneTransaction(NewRec, [&] {
    if (!NewRec.Insert()) return false;
    return RunRecordBatch(NewRec, ContentCopySql(FieldIntOf(NewRec, QStringLiteral("HdrKey")), source, true));
  });
}
