/*
 * Follows an accounting entry back to its source document through a fixed table of SELECT pieces
 * keyed by table id. ReadEntryDocument and ShowEntryDocument both trim the id and ask the section
 * for the matching TTableIdItem. OpenDocument then has that item build its statement, checks that
 * the source table exists and runs the query. The queries all name their result columns Id,
 * DateDoc, NumDoc, SumDoc and Comm, so one reader and one window serve every kind of document. An
 * empty statement list is the signal that an id has no query.
 */
#include "TableIds.h"
#include "AmbQuery.h"
#include "BuhSection.h"
#include "FormPrvDoc.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"

#include <memory>

namespace {

// The parts of one document query.
struct TDocQuery {
  const char* Ids;       // table ids, "|"-separated, lower case
  const char* From;      // FROM and joins, "|" between lines
  // Must end with "=", because GetDocumentSql appends the number directly after it.
  const char* Key;       // key condition without the value
  const char* Columns;   // Id, DateDoc, NumDoc, SumDoc
  const char* Comm;      // the Comm column; "#" stands for a line break
};

// For the list tables the key condition tests the key of the line, while Id mostly returns the key
// of the document that owns it: "listblc" searches by Lst.KeyBlc and returns Doc.KeyBill. Ids and
// From are split at "|", so neither may contain the SQL operator "||"; Comm is not split and uses
// it freely. A "#" in Comm is replaced wherever it stands, so it cannot appear there as ordinary
// text. A new row must keep the five result names, since the fields are read by name.
const TDocQuery kQueries[] = {
    {"bill", "FROM Bill Doc", "WHERE Doc.KeyBill=", "Doc.KeyBill AS Id,Doc.DateReg AS DateDoc,Doc.NumReg AS NumDoc,Doc.SumPrc AS SumDoc", "Doc.Comm"},
    {"listblc", "FROM ListBlc Lst|JOIN Bill Doc ON Lst.KeyBill=Doc.KeyBill", "WHERE Lst.KeyBlc=",
     "Doc.KeyBill AS Id,Doc.DateReg AS DateDoc,Doc.NumReg AS NumDoc,Doc.SumPrc AS SumDoc", "Doc.Comm"},
    {"listnom", "FROM ListNom Lst|JOIN Bill Doc ON Lst.KeyBill=Doc.KeyBill|LEFT OUTER JOIN Nomenclature Nom ON Lst.CodeNom=Nom.KeyNom",
     "WHERE Lst.KeyLsn=", "Doc.KeyBill AS Id,Doc.DateReg AS DateDoc,Doc.NumReg AS NumDoc,Doc.SumPrc AS SumDoc",
     "COALESCE(Doc.Comm,'')||#||COALESCE(Nom.Name,'') AS Comm"},
    {"listfee", "FROM ListFee Lst|JOIN Bill Doc ON Lst.KeyBill=Doc.KeyBill|LEFT OUTER JOIN Fee Nom ON Lst.CodeFee=Nom.KeyFee",
     "WHERE Lst.KeyLsf=", "Doc.KeyBill AS Id,Doc.DateReg AS DateDoc,Doc.NumReg AS NumDoc,Doc.SumPrc AS SumDoc",
     "COALESCE(Doc.Comm,'')||#||COALESCE(Nom.Name,'') AS Comm"},
    {"listtax", "FROM ListTax Lst|JOIN Bill Doc ON Lst.KeyBill=Doc.KeyBill|LEFT OUTER JOIN Tax Nom ON Lst.CodeTax=Nom.KeyTax",
     "WHERE Lst.KeyLst=", "Doc.KeyBill AS Id,Doc.DateReg AS DateDoc,Doc.NumReg AS NumDoc,Doc.SumPrc AS SumDoc",
     "COALESCE(Doc.Comm,'')||#||COALESCE(Nom.Name,'') AS Comm"},
    {"pay|paytax", "FROM Pay Doc", "WHERE Doc.KeyPay=", "Doc.KeyPay AS Id,Doc.DateReg AS DateDoc,Doc.NumReg AS NumDoc,Doc.SumPrc AS SumDoc",
     "Doc.Comm"},
    // Allocation entries carry the allocation's own key.
    {"listpay", "FROM ListPay Lst|JOIN Pay Doc ON Doc.KeyPay=Lst.KeyPay", "WHERE Lst.KeyLsp=",
     "Doc.KeyPay AS Id,Doc.DateReg AS DateDoc,Doc.NumReg AS NumDoc,Doc.SumPrc AS SumDoc",
     "COALESCE(Doc.Comm,'')||#||COALESCE(Lst.Comm,'') AS Comm"},
    {"unidoc", "FROM BUHUNIDOC", "WHERE KeyDoc=", "KeyDoc AS Id,DateReg AS DateDoc,NumDoc,SumDoc", "Comm"},
    {"korder", "FROM KASSORDER", "WHERE Code=", "Code AS Id,DateDoc,NumDoc,SumDoc",
     "CASE WHEN Osnov IS NULL THEN COALESCE(Comm,'') WHEN Comm IS NULL THEN Osnov ELSE Osnov||' '||Comm END AS Comm"},
    {"border", "FROM BANKDORDER", "WHERE Code=", "Code AS Id,DateReg AS DateDoc,NumDoc,COALESCE(SumDeb,0)+COALESCE(SumCre,0) AS SumDoc", "Comm"},
    {"rspdoc", "FROM RSPDOC", "WHERE Code=", "Code AS Id,DateReg AS DateDoc,NumDoc,SumDoc", "Comm"},
    {"stordoc|stordiff", "FROM StorDoc Doc|LEFT OUTER JOIN StorDocDef Def ON Def.KeyDoc=Doc.DefCode", "WHERE Doc.KeyDoc=",
     "Doc.KeyDoc AS Id,Doc.DateReg AS DateDoc,Doc.NumReg AS NumDoc,Doc.SumFull AS SumDoc", "COALESCE(Def.Name,'')||#||COALESCE(Doc.Comm,'') AS Comm"},
    {"storlsn", "FROM StorLsn Lst|JOIN StorDoc Doc ON Lst.DocCode=Doc.KeyDoc|LEFT OUTER JOIN StorDocDef Def ON Def.KeyDoc=Doc.DefCode",
     "WHERE Lst.KeyLsn=", "Doc.KeyDoc AS Id,Doc.DateReg AS DateDoc,Doc.NumReg AS NumDoc,Doc.SumFull AS SumDoc",
     "COALESCE(Def.Name,'')||#||COALESCE(Doc.Comm,'') AS Comm"},
    {"storlsf", "FROM StorLsf Lst|JOIN StorDoc Doc ON Lst.DocCode=Doc.KeyDoc|LEFT OUTER JOIN StorDocDef Def ON Def.KeyDoc=Doc.DefCode",
     "WHERE Lst.KeyLsf=", "Doc.KeyDoc AS Id,Doc.DateReg AS DateDoc,Doc.NumReg AS NumDoc,Doc.SumFull AS SumDoc",
     "COALESCE(Def.Name,'')||#||COALESCE(Doc.Comm,'') AS Comm"},
    {"storlst", "FROM StorLst Lst|JOIN StorDoc Doc ON Lst.DocCode=Doc.KeyDoc|LEFT OUTER JOIN StorDocDef Def ON Def.KeyDoc=Doc.DefCode",
     "WHERE Lst.KeyLst=", "Doc.KeyDoc AS Id,Doc.DateReg AS DateDoc,Doc.NumReg AS NumDoc,Doc.SumFull AS SumDoc",
     "COALESCE(Def.Name,'')||#||COALESCE(Doc.Comm,'') AS Comm"},
    {"mfmove", "FROM MfMove Doc", "WHERE Doc.i_key=", "Doc.DocCode AS Id,Doc.DocDate AS DateDoc,Doc.DocNum AS NumDoc,Doc.KrCost AS SumDoc",
     "COALESCE(CAST(Doc.OfcNum AS VARCHAR),'')||', '||COALESCE(Doc.Name,'')||#||COALESCE(Doc.DocComm,'') AS Comm"},
    {"mfshzhdr", "FROM MfShzHdr Doc", "WHERE Doc.i_key=", "Doc.i_key AS Id,Doc.DateReg AS DateDoc,Doc.NumDoc,0 AS SumDoc", "Doc.Comm"},
    {"mfshzlst", "FROM MfShzLst Lst|JOIN MfShzHdr Doc ON Lst.HdrCode=Doc.i_Key", "WHERE Lst.i_key=",
     "Doc.i_key AS Id,Doc.DateReg AS DateDoc,Doc.NumDoc,Lst.ResSum AS SumDoc", "Doc.Comm"},
    {"zpbuhhdr", "FROM ZpBuhHdr Doc", "WHERE Doc.ID=", "Doc.ID AS Id,Doc.DateReg AS DateDoc,Doc.NumDoc,0 AS SumDoc", "NULL AS Comm"},
    {"zpbuhlst", "FROM ZpBuhLst Lst|JOIN ZpBuhHdr Doc ON Lst.HdrCode=Doc.Id", "WHERE Lst.ID=",
     "Doc.ID AS Id,Doc.DateReg AS DateDoc,Doc.NumDoc,Lst.ResSum AS SumDoc", "NULL AS Comm"},
    {"buhrbslst", "FROM BuhRbsLst Lst|JOIN BuhRbsHdr Doc ON Lst.HdrCode=Doc.Id", "WHERE Lst.ID=",
     "Doc.ID AS Id,Doc.DateReg AS DateDoc,Doc.NumReg AS NumDoc,Doc.SumDoc", "Doc.Comm"},
    {"ambcontractlst", "FROM AmbContractLst Lst|JOIN AmbContract Doc ON Lst.HdrCode=Doc.KeyCnt", "WHERE Lst.ID=",
     "Doc.KeyCnt AS Id,Doc.DateCnt AS DateDoc,Doc.NumCnt AS NumDoc,Lst.Year0 AS SumDoc", "Doc.Comm"},
    {"notice|dstnotice", "FROM AmbNotice Doc", "WHERE Doc.ID=", "Doc.ID AS Id,Doc.DateReg AS DateDoc,Doc.NumReg AS NumDoc,Doc.SumAll AS SumDoc",
     "Doc.Comm"},
};

// Only the requested id is lowered, which is why Ids must be written in lower case. Splitting
// first makes the match a whole-id one: "pay" and "paytax" both hit their shared row, but "payt"
// hits nothing. The result points into kQueries and is not to be deleted.
const TDocQuery* FindQuery(const QString& TableId) {
  const QString id = TableId.toLower();
  for (const TDocQuery& q : kQueries)
    if (!id.isEmpty() && QString::fromLatin1(q.Ids).split(QLatin1Char('|')).contains(id)) return &q;
  return nullptr;
}

}  // namespace

// Sql is cleared before the lookup, so an unknown id leaves it empty whatever the caller passed
// in. For "listblc" the list gets four lines: the SELECT, "FROM ListBlc Lst", the JOIN and the
// WHERE with DocId at its end.
void TTableIdItem::GetDocumentSql(QStringList& Sql, int DocId) const {
  Sql.clear();
  const TDocQuery* q = FindQuery(TableId);
  if (!q) return;
  // The line break goes in as a quoted SQL literal, because "#" stands as an operand between two
  // "||" operators.
  const QString comm = QString::fromLatin1(q->Comm).replace(QLatin1Char('#'), QuoteSqlStr(QStringLiteral("\r\n")));
  Sql << QStringLiteral("SELECT ") + QString::fromLatin1(q->Columns) + QLatin1Char(',') + comm;
  Sql << QString::fromLatin1(q->From).split(QLatin1Char('|'));
  Sql << QString::fromLatin1(q->Key) + SqlIntStr(DocId);
}

namespace {

// Used for an id the section does not know, an id without a query and a source table absent from
// the database, so the user sees one text for all three.
const QString kNotBuilt = QStringLiteral("Документ не реализован в системе");

// The document query of Item opened on DocId; null (and the reason) when there is none.
std::unique_ptr<TAmbQuery> OpenDocument(const TTableIdItem& Item, int DocId, QString& Reason) {
  QStringList sql;
  Item.GetDocumentSql(sql, DocId);
  // A source table this database does not have: the program that owns it is not installed.
  if (sql.isEmpty() || !TableExists(Item.TableName, BuhDatabaseName())) {
    Reason = kNotBuilt;
    return nullptr;
  }
  // The unique_ptr takes over the new query at once, so the early return for an empty result frees
  // it as well.
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  RunQueryLines(q.get(), true, sql);
  if (q->IsEmpty()) {
    Reason = QStringLiteral("Документ не найден");
    return nullptr;
  }
  // Handed over still open; the caller owns it and reads the fields from the current row.
  return q;
}

}  // namespace

// The query must outlive the window that was set up with it. It is declared before the form, so it
// is destroyed after it, and ShowModal does not return until the window is closed.
void TTableIdItem::ShowDocument(int DocId) const {
  QString reason;
  std::unique_ptr<TAmbQuery> q = OpenDocument(*this, DocId, reason);
  if (!q) {
    ShowMessage(reason);
    return;
  }
  TFormPrvDoc form;
  form.Setup(Caption, *q);
  form.ShowModal();
}

// A blank id means an entry made without a document and gets its own message, before the section
// is asked. The item found belongs to the section and is not freed here.
void ShowEntryDocument(TBuhSection& Section, int DocId, const QString& TableId) {
  if (TableId.trimmed().isEmpty()) {
    ShowMessage(QStringLiteral("Без документа"));
    return;
  }
  const TTableIdItem* item = Section.FindTableId(TableId.trimmed());
  if (!item) {
    ShowMessage(kNotBuilt);
    return;
  }
  item->ShowDocument(DocId);
}

// Takes the same path as ShowEntryDocument but returns the message instead of showing it. Doc is
// written only after the query has found a row, so on a refusal it keeps its earlier contents.
QString ReadEntryDocument(TBuhSection& Section, int DocId, const QString& TableId, TEntryDocument& Doc) {
  if (TableId.trimmed().isEmpty()) return QStringLiteral("Без документа");
  const TTableIdItem* item = Section.FindTableId(TableId.trimmed());
  if (!item) return kNotBuilt;
  QString reason;
  std::unique_ptr<TAmbQuery> q = OpenDocument(*item, DocId, reason);
  if (!q) return reason;
  Doc.Id = q->FieldByName(QStringLiteral("Id"))->Value();
  Doc.DateDoc = q->FieldByName(QStringLiteral("DateDoc"))->Value();
  Doc.NumDoc = q->FieldByName(QStringLiteral("NumDoc"))->Value();
  Doc.SumDoc = q->FieldByName(QStringLiteral("SumDoc"))->Value();
  Doc.Comm = q->FieldByName(QStringLiteral("Comm"))->Value();
  q->Close();
  return {};
}
