/*
 * Generates bills from estimates and from other bills, and keeps track of which document was made
 * from which. A generator first collects the source as SQL text that fills the temporary table
 * tmp_TmpGenBil, then inserts the target header and writes the gathered rows under it in one
 * transaction. In that table FlgType tells the rows apart: 1 is a block, 2 a goods or work line, 3
 * a fee, 4 a tax, and the last three point through KeyBlc to the Id of their block. Links between
 * sources and results are rows of TblToTbl. A second temporary table, tmp_TmpBil, sums the linked
 * invoices per source document for list columns and filters.
 */
#include "SmBillGen.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "BillSql.h"
#include "Prompter.h"
#include "AmbQuery.h"
#include "BfpRecords.h"
#include "BilRecords.h"
#include "CopyBill.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FltField.h"
#include "FltFlags.h"
#include "FldRec.h"
#include "QueryException.h"
#include "QueryUtils.h"
#include "SessionSettings.h"
#include "SqlUtils.h"

#include <libpq-fe.h>
#include <functional>
#include <tuple>

namespace {

// Statements here are put together as text, so values enter them as literals made by these two
// shorthands.
QString N(int Value) { return SqlIntLiteral(Value); }
QString S(const QString& Value) { return SqlStrLiteral(Value); }

using amb::bill::sql::Keys;
using amb::bill::sql::Run;

// Returns the first value of the result, or 0 when there are no rows. That serves both COUNT(*)
// queries and an INSERT with RETURNING, where 0 means that nothing was inserted.
int Count(TAmbQuery* Query, const QStringList& Lines) {
  const QList<int> n = Keys(Query, Lines);
  return n.isEmpty() ? 0 : n.first();
}

// Lines of one kind of a gathered block from SmLst through SmBillSet.
void EstimateLinesSql(QStringList& Sql, int HdrKey, const char* Columns, const char* Values, int MainSpr) {
  // SmBillSet maps an estimate line (NuCode) to a block (BlcCode) and to an item (MainCode) of the
  // reference MainSpr. A line mapped to two blocks yields a row in each, and a line with a zero or
  // null sum yields none. Columns and Values must list the same fields in the same order.
  Sql << QStringLiteral("INSERT INTO tmp_TmpGenBil(") + QLatin1String(Columns) + QStringLiteral(")") + QStringLiteral(" SELECT ") +
             QLatin1String(Values)
      << QStringLiteral("FROM tmp_TmpGenBil Dst,SmLst Lst,SmBillSet Bil") << QStringLiteral("WHERE Dst.FlgType=1")
      << QStringLiteral("AND Dst.RefCode=Bil.BlcCode") << QStringLiteral("AND Bil.MainSpr=") + N(MainSpr)
      << QStringLiteral("AND Lst.HdrCode=") + N(HdrKey) << QStringLiteral("AND Lst.MainCode=Bil.NuCode")
      << QStringLiteral("AND Lst.AllSum<>0;");
}

// Header, gathering and writing in one transaction on Target's connection, so that neither a
// failure nor a lost connection leaves a header without its content or a part of the content.
bool Generate(TTableRec& Target, const QStringList& Gathering, const std::function<void()>& Write) {
  TAmbQuery q;
  q.SetDatabaseName(Target.DatabaseName());
  // The header goes in first because the writers need its key, and if that insert fails nothing is
  // gathered. A temporary table is visible only to the connection that created it, so gathering
  // and Write have to use the same one. It is dropped beforehand because it would otherwise
  // outlive an earlier run on this connection, and dropped again once the content is written.
  return RunInTransaction(&q, [&] {
    if (!Target.Insert()) return false;
    QStringList sql;
    DropTmpGenBilSql(sql, true);
    CreateTmpGenBilSql(sql, false);
    sql << Gathering;
    Run(&q, sql);
    Write();
    DropTmpGenBilSql(sql, true);
    Run(&q, sql);
    return true;
  });
}

}  // namespace

void FillTmpGenBilFromEstimateSql(QStringList& Sql, int HdrKey) {
  // DISTINCT gives one block per code however many lines lead to it: lines mapped to blocks 10, 10
  // and 20 make two block rows. Lines whose block code is zero or null are left out.
  Sql << QStringLiteral("INSERT INTO tmp_TmpGenBil(FlgType,RefCode)") << QStringLiteral("SELECT DISTINCT 1,Bil.BlcCode")
      << QStringLiteral("FROM SmLst Lst,SmBillSet Bil") << QStringLiteral("WHERE Lst.HdrCode=") + N(HdrKey)
      << QStringLiteral("AND Lst.MainCode=Bil.NuCode") << QStringLiteral("AND Bil.BlcCode<>0;");
  // Every later statement starts from the gathered blocks, so without blocks it does nothing.
  Sql << QStringLiteral("UPDATE tmp_TmpGenBil Dst SET BlcName=left(Typ.Name,40)") << QStringLiteral("FROM Reference Typ")
      << QStringLiteral("WHERE Dst.RefCode=Typ.Code AND Dst.FlgType=1;");
  // An estimate line carries just its total here, so it becomes a quantity of 1 at a price equal
  // to the sum.
  EstimateLinesSql(Sql, HdrKey, "FlgType,KeyBlc,RefCode,Cnt,Cost,SumAll", "2,Dst.Id,Bil.MainCode,1,Lst.AllSum,Lst.AllSum", 5);
  // This matches every row of type 2 against Nomenclature by code. The works added next are of
  // type 2 as well but come from another reference, so if they were already present, an equal code
  // would give them the unit of an unrelated item.
  Sql << QStringLiteral("UPDATE tmp_TmpGenBil Dst SET EICode=Nom.CodeIzm") << QStringLiteral("FROM Nomenclature Nom")
      << QStringLiteral("WHERE Dst.RefCode=Nom.KeyNom AND Dst.FlgType=2;");
  // Works come after the units: they carry none.
  EstimateLinesSql(Sql, HdrKey, "FlgType,KeyBlc,RefCode,Cnt,Cost,SumAll", "2,Dst.Id,Bil.MainCode,1,Lst.AllSum,Lst.AllSum", 115);
  // The argument is cast to numeric, so a value that does not convert makes the statement fail,
  // and the generation with it.
  EstimateLinesSql(Sql, HdrKey, "FlgType,KeyBlc,RefCode,Operation,Argument,SumAll",
                   "3,Dst.Id,Bil.MainCode,Lst.Operation,Lst.Argument::numeric,Lst.AllSum", 7);
  EstimateLinesSql(Sql, HdrKey, "FlgType,KeyBlc,RefCode,Operation,Argument,SumAll",
                   "4,Dst.Id,Bil.MainCode,Lst.Operation,Lst.Argument::numeric,Lst.AllSum", 6);
  // The recalculations come last, when the blocks and all their lines, fees and taxes are in the
  // table.
  RecalcTmpGenBilFeesSql(Sql);
  RecalcTmpGenBilTaxesSql(Sql);
}

void FillTmpGenBilFromBfpSql(QStringList& Sql, int BfpKey) {
  // SrcKey keeps the key of the source block so that the following statements can find its new Id.
  // Blocks are taken one for one, so two of the same type stay separate, unlike in the estimate
  // variant. The outer join keeps a block whose type is not in Reference, with no name.
  Sql << QStringLiteral("INSERT INTO tmp_TmpGenBil(FlgType,SrcKey,RefCode,BlcName)")
      << QStringLiteral("SELECT 1,Blc.KeyBlc,Blc.CodeType,left(Typ.Name,40)") << QStringLiteral("FROM bfpblock Blc")
      << QStringLiteral("LEFT OUTER JOIN Reference Typ ON Blc.CodeType=Typ.Code") << QStringLiteral("WHERE Blc.keybill=") + N(BfpKey)
      << QStringLiteral("ORDER BY Blc.KeyBlc;");
  Sql << QStringLiteral("INSERT INTO tmp_TmpGenBil(FlgType,KeyBlc,RefCode,Cnt,Cost,SumAll,EICode)")
      << QStringLiteral("SELECT 2,Dst.Id,Lsn.codenom,Lsn.cnt,Lsn.Cost,Lsn.SumAll,Lsn.edizm") << QStringLiteral("FROM tmp_TmpGenBil Dst,bfplsn Lsn")
      << QStringLiteral("WHERE Dst.FlgType=1") << QStringLiteral("AND Dst.SrcKey=Lsn.keyblc;");
  // Fees and taxes differ only in type number, code column and table. The first pass, for
  // instance, selects "3,Dst.Id,Lsf.codefee,Lsf.Operation,Lsf.Argument,Lsf.sumall" from bfplsf.
  // Sums are carried over as stored, with no recalculation afterwards.
  for (const auto& [kind, code, table, alias] :
       {std::tuple{"3", "codefee", "bfplsf", "Lsf"}, std::tuple{"4", "codetax", "bfplst", "Lst"}}) {
    const QString a = QLatin1String(alias);
    Sql << QStringLiteral("INSERT INTO tmp_TmpGenBil(FlgType,KeyBlc,RefCode,Operation,Argument,SumAll)")
        << QStringLiteral("SELECT ") + QLatin1String(kind) + QStringLiteral(",Dst.Id,") + a + QLatin1Char('.') + QLatin1String(code) +
               QLatin1Char(',') + a + QStringLiteral(".Operation,") + a + QStringLiteral(".Argument,") + a + QStringLiteral(".sumall")
        << QStringLiteral("FROM tmp_TmpGenBil Dst,") + QLatin1String(table) + QLatin1Char(' ') + a << QStringLiteral("WHERE Dst.FlgType=1")
        << QStringLiteral("AND Dst.SrcKey=") + a + QStringLiteral(".keyblc;");
  }
}

void WriteTmpGenBilToBfp(TBfpBillRec& BillRec) {
  TAmbQuery q;
  q.SetDatabaseName(BillRec.DatabaseName());
  // The header must already be inserted, since its key is read from the record. Without that field
  // the key would be 0.
  const TFldRec* keyField = BillRec.FindField(QStringLiteral("keybill"));
  const QString bill = N(keyField ? keyField->GetAsInteger() : 0);
  // Replaces a query error with a message that names the kind of row that could not be added. The
  // exception leaves this function, so no later block is attempted.
  const auto insert = [&q](const QStringList& Sql, const char* Failure) {
    try {
      Run(&q, Sql);
    } catch (const EQueryException&) {
      throw EAmbError(QString::fromUtf8(Failure));
    }
  };
  // The list of blocks is read in full before the loop, because the loop reuses the same query
  // object. Blocks are written in order of name, then of Id.
  const QList<int> blocks = Keys(&q, {QStringLiteral("SELECT Id FROM tmp_TmpGenBil WHERE FlgType=1 ORDER BY BlcName, Id")});
  for (int id : blocks) {
    int block = 0;
    try {
      // RETURNING hands back the key of the new block, which its lines need. A failed query is
      // turned into 0, so an error and an insert without a row end in the same message below.
      block = Count(&q, {QStringLiteral("INSERT INTO bfpblock(keybill,CodeType) SELECT ") + bill +
                             QStringLiteral(",RefCode FROM tmp_TmpGenBil WHERE Id=") + N(id) + QStringLiteral(" RETURNING keyblc")});
    } catch (const EQueryException&) {
      block = 0;
    }
    if (block == 0) throw EAmbError(QStringLiteral("Не добавился блок"));
    // Here KeyBlc is the block's Id in the temporary table, not its key in bfpblock, which goes
    // into head. For temporary block 7 written as block 40 of bill 12, the goods query reads
    // "SELECT 40,12,RefCode,... WHERE KeyBlc=7 AND FlgType=2".
    const QString from = QStringLiteral(" FROM tmp_TmpGenBil WHERE KeyBlc=") + N(id) + QStringLiteral(" AND FlgType=");
    const QString head = N(block) + QLatin1Char(',') + bill + QLatin1Char(',');
    insert({QStringLiteral("INSERT INTO bfplsn(keyblc,keybill,codenom,edizm,cnt,cost,sumall)"),
            QStringLiteral("SELECT ") + head + QStringLiteral("RefCode,EICode,Cnt,Cost,SumAll") + from + QStringLiteral("2 ORDER BY RefCode, Id;")},
           "Не добавилась номенклатура");
    for (const auto& [table, code, kind, failure] : {std::tuple{"bfplsf", "codefee", "3", "Не добавилось начисление"},
                                                     std::tuple{"bfplst", "codetax", "4", "Не добавился налог"}}) {
      insert({QStringLiteral("INSERT INTO ") + QLatin1String(table) + QStringLiteral("(keyblc,keybill,") + QLatin1String(code) +
                  QStringLiteral(",Operation,Argument,sumall)"),
              QStringLiteral("SELECT ") + head + QStringLiteral("RefCode,Operation,Argument,SumAll") + from + QLatin1String(kind) +
                  QStringLiteral(" ORDER BY RefCode, Id;")},
             failure);
    }
  }
  q.Close();
  // Called after the loop, so that the rows of all blocks are already in place.
  RecalcBfpBillSum(BillRec);
}

// The three generators combine a gathering step with a writing step. The SQL built at the start is
// just text, and nothing reaches the database until Generate runs it inside the transaction.
bool GenerateBfpFromEstimate(TBfpBillRec& Target, int HdrKey) {
  QStringList sql;
  FillTmpGenBilFromEstimateSql(sql, HdrKey);
  return Generate(Target, sql, [&Target] { WriteTmpGenBilToBfp(Target); });
}

bool GenerateBillFromEstimate(TBilRec& Target, int HdrKey) {
  QStringList sql;
  FillTmpGenBilFromEstimateSql(sql, HdrKey);
  return Generate(Target, sql, [&Target] { WriteTmpGenBil(Target); });
}

bool GenerateBillFromBfp(TBilRec& Target, int BfpKey) {
  QStringList sql;
  FillTmpGenBilFromBfpSql(sql, BfpKey);
  return Generate(Target, sql, [&Target] { WriteTmpGenBil(Target); });
}

void InsertLink(TAmbQuery* Query, const TTblLink& Link) {
  // Table names are stored in lower case, "SmHdr" as 'smhdr', and the other functions here compare
  // in lower case too. A link written with capitals would not be found by them.
  Run(Query, {QStringLiteral("INSERT INTO TblToTbl("), QStringLiteral("Arm,SrcHTbl,SrcHId,SrcTbl,SrcId,DstTbl,DstId,Kind"),
              QStringLiteral(") VALUES(") + S(CurArmLabel) + QStringLiteral(",'',0,") + S(Link.SrcTbl.toLower()) + QLatin1Char(',') +
                  N(Link.SrcId) + QLatin1Char(',') + S(Link.DstTbl.toLower()) + QLatin1Char(',') + N(Link.DstId) + QLatin1Char(',') +
                  N(Link.Kind) + QLatin1Char(')')});
  Query->Close();
}

void DeleteLink(TAmbQuery* Query, const TTblLink& Link) {
  // The workplace label written by InsertLink is not part of the condition, so links made at other
  // workplaces are removed as well. Kind 0 means links of every kind, although InsertLink stores 0
  // like any other value.
  QStringList sql{QStringLiteral("DELETE FROM TblToTbl"), QStringLiteral("WHERE SrcId=") + N(Link.SrcId),
                  QStringLiteral("AND SrcTbl=") + S(Link.SrcTbl.toLower()), QStringLiteral("AND DstId=") + N(Link.DstId),
                  QStringLiteral("AND DstTbl=") + S(Link.DstTbl.toLower())};
  if (Link.Kind != 0) sql << QStringLiteral("AND Kind=") + N(Link.Kind);
  Run(Query, sql);
  Query->Close();
}

bool BfpMadeFromSource(TAmbQuery* Query, const QString& SrcTbl, int SrcId, int Kind) {
  // The join with bfpbill makes a link count only while its bill exists, so a link left behind by
  // a deleted bill does not report a result.
  QStringList sql{QStringLiteral("SELECT COUNT(*)"), QStringLiteral("FROM TblToTbl TTT,bfpbill Bfp"),
                  QStringLiteral("WHERE TTT.SrcTbl=") + S(SrcTbl.toLower()), QStringLiteral("AND TTT.SrcId=") + N(SrcId),
                  QStringLiteral("AND TTT.DstTbl='bfpbill'"), QStringLiteral("AND TTT.DstId=Bfp.KeyBill")};
  if (Kind != 0) sql << QStringLiteral("AND TTT.Kind=") + N(Kind);
  return Count(Query, sql) != 0;
}

bool CheckEstimateHasBills(TAmbQuery* Query, int HdrKey) {
  // Invoices are looked up first, and the second query runs only when there are none, so an
  // estimate with both shows just the first message. Kind 0 is passed to both lookups.
  const char* text = BillMadeFromSource(Query, QStringLiteral("SmHdr"), HdrKey, 0)  ? "Есть счета-фактуры"
                     : BfpMadeFromSource(Query, QStringLiteral("SmHdr"), HdrKey, 0) ? "Есть счета"
                                                                                    : nullptr;
  if (!text) return false;
  ShowMessage(QString::fromUtf8(text));
  return true;
}

void PresetBillFromEstimate(TBilRec& Bill, const TFldsRec& Estimate, int TypeCode, const TShownContract& Contract) {
  AssignFieldList(Bill, Estimate, QStringLiteral("SrcFin,BClasCode"), QString(), QString());
  const TFldRec* spr = Estimate.FindField(QStringLiteral("CorSpr"));
  const TFldRec* code = Estimate.FindField(QStringLiteral("CorCode"));
  const int kind = spr ? spr->GetAsInteger() : 0;
  // For correspondents of kind 1 or 2 the same party becomes both consignee and payer. For any
  // other kind the four fields keep what the bill already has. Fields absent from the bill are
  // skipped here and below.
  if (kind == 1 || kind == 2) {
    const int cor = code ? code->GetAsInteger() : 0;
    for (const char* name : {"codedst", "codepay"})
      if (TFldRec* f = Bill.FindField(QLatin1String(name))) f->SetAsInteger(cor);
    for (const char* name : {"sprdst", "sprpay"})
      if (TFldRec* f = Bill.FindField(QLatin1String(name))) f->SetAsInteger(kind);
  }
  if (TFldRec* f = Bill.FindField(QStringLiteral("NumReg")))
    if (const TFldRec* n = Estimate.FindField(QStringLiteral("RegNum"))) f->SetAsString(n->GetAsString());
  if (TFldRec* f = Bill.FindField(QStringLiteral("CodeType"))) f->SetAsInteger(TypeCode);
  if (TFldRec* f = Bill.FindField(QStringLiteral("SprCnt"))) f->SetAsInteger(601);
  if (TFldRec* f = Bill.FindField(QStringLiteral("KeyCnt")))
    if (const TFldRec* c = Estimate.FindField(QStringLiteral("CntCode"))) f->SetAsInteger(c->GetAsInteger());
  // When the contract was not shown, its number and date in the bill stay untouched. When it was
  // shown without a valid date, the date is cleared, so an earlier one does not remain beside the
  // new number.
  if (!Contract.Shown) return;
  if (TFldRec* f = Bill.FindField(QStringLiteral("NumDem"))) f->SetAsString(Contract.Number);
  if (TFldRec* f = Bill.FindField(QStringLiteral("DateDem"))) {
    if (Contract.Date.isValid()) f->SetAsDateTime(TDateTime::FromDate(Contract.Date));
    else f->Clear();
  }
}

void PresetBillFromBfp(TBilRec& Bill, const TFldsRec& Bfp) {
  AssignFieldList(Bill, Bfp,
                  QStringLiteral("SrcFin,BClasCode,flgdir,codetype,coderec,codesrc,codepay,codedst,sprpay,sprdst,sprrec,sprsrc,numreg,datereg,comm"),
                  QString(), QString());
  for (const auto& [spr, code] : {std::pair{"sprpay", "codepay"}, std::pair{"sprrec", "coderec"}, std::pair{"sprdst", "codedst"},
                                  std::pair{"sprsrc", "codesrc"}}) {
    TFldRec* s = Bill.FindField(QLatin1String(spr));
    TFldRec* c = Bill.FindField(QLatin1String(code));
    // Only persons, organisations and their applications are correspondents of an invoice.
    if (s && static_cast<unsigned>(s->GetAsInteger()) > 3) {
      s->Clear();
      if (c) c->Clear();
    }
  }
  TFldRec* billCnt = Bill.FindField(QStringLiteral("SprCnt"));
  const TFldRec* bfpCnt = Bfp.FindField(QStringLiteral("SprCnt"));
  // The contract is a pair of reference and code, and the code has a different name on each side,
  // CodeCnt and keycnt, so the list of equal names above cannot carry it. The code is copied only
  // when both records have SprCnt.
  if (billCnt && bfpCnt) {
    billCnt->SetValue(bfpCnt->Value());
    if (TFldRec* k = Bill.FindField(QStringLiteral("keycnt")))
      if (const TFldRec* c = Bfp.FindField(QStringLiteral("CodeCnt"))) k->SetValue(c->Value());
  }
  // These are read from the bill itself, so the field list must have been assigned before this
  // point.
  const TFldRec* num = Bill.FindField(QStringLiteral("numreg"));
  const TFldRec* date = Bill.FindField(QStringLiteral("datereg"));
  if (TFldRec* f = Bill.FindField(QStringLiteral("numtrb")); f && num) f->SetAsString(num->GetAsString());
  if (TFldRec* f = Bill.FindField(QStringLiteral("datetrb")); f && date && !date->IsNull()) f->SetAsDateTime(date->GetAsDateTime());
  // The period follows the registration date: any day in March gives pmonth 3 and that date's year
  // in pyear. Without a date both fields are left as they are.
  if (date && !date->IsNull()) {
    int y = 0, m = 0, d = 0;
    date->GetAsDateTime().DecodeDate(y, m, d);
    if (TFldRec* f = Bill.FindField(QStringLiteral("pmonth"))) f->SetAsInteger(m);
    if (TFldRec* f = Bill.FindField(QStringLiteral("pyear"))) f->SetAsInteger(y);
  }
}

void CreateTmpBilSql(QStringList& Sql) {
  Sql << QStringLiteral("CREATE TEMP TABLE tmp_TmpBil(") << QStringLiteral("DocID INT NULL,") << QStringLiteral("Cnt INT NULL,")
      << QStringLiteral("SumPrc NUMERIC(19,4) NULL,") << QStringLiteral("SumPay NUMERIC(19,4) NULL") << QStringLiteral(");");
}

void FillTmpBilSql(QStringList& Sql, const QString& SrcFrom, const QString& KeyField, const QString& SrcTbl) {
  // Makes one row per source document that has invoices. A document 7 linked to invoices of 100
  // and 50, paid 100 and 20, gets the row 7, 2, 150, 120. The joins run through the links, so an
  // invoice linked twice to a document is counted twice. SrcFrom and KeyField go into the text as
  // they are, being names and not values.
  Sql << QStringLiteral("INSERT INTO tmp_TmpBil(") << QStringLiteral("DocID,Cnt,SumPrc,SumPay") << QStringLiteral(") SELECT")
      << QStringLiteral("Src.") + KeyField + QStringLiteral(",COUNT(*),SUM(Bil.SumPrc),SUM(Bil.SumPay)")
      << QStringLiteral("FROM ") + SrcFrom + QStringLiteral(" Src,Bill Bil,TblToTbl TTT") << QStringLiteral("WHERE Src.") + KeyField + QStringLiteral("=TTT.SrcId")
      << QStringLiteral("AND TTT.SrcTbl=") + S(SrcTbl.toLower()) << QStringLiteral("AND TTT.DstTbl='bill'")
      << QStringLiteral("AND TTT.DstId=Bil.KeyBill") << QStringLiteral("GROUP BY Src.") + KeyField + QLatin1Char(';');
}

QString GetTmpBilColumns() { return QStringLiteral("Bil.Cnt,Bil.SumPrc,Bil.SumPay"); }

QString GetTmpBilJoin(const QString& KeyExpr) {
  // The alias Bil is shared with GetTmpBilColumns and with the filters below, so it has to be
  // changed in all of them together. The outer join keeps documents without invoices, with nulls
  // in these columns.
  return QStringLiteral("LEFT OUTER JOIN tmp_TmpBil Bil ON ") + KeyExpr + QStringLiteral("=Bil.DocID");
}

void AddTmpBilGridColumns(QStringList& Columns) {
  Columns << QStringLiteral("СФ на сумму;SumPrc;10") << QStringLiteral("СФ оплачено;SumPay;10");
}

void AddTmpBilFilters(TDBFlt* Flt, TFltField* Parent, int Index) {
  const QString bil = QStringLiteral("Bil");
  // The title's first letter is a Latin C, as users know it.
  TFltField* sum = CreateFltField(QStringLiteral("TFltReal"), Flt, Parent, QStringLiteral("SumPrc"), bil,
                                  QStringLiteral("Cумма СФ"), QStringLiteral("FltSumPrc"), Index);
  auto* cnt = qobject_cast<TFltBoolean*>(CreateFltField(QStringLiteral("TFltBoolean"), Flt, Parent, QStringLiteral("Cnt"), bil,
                                                        QStringLiteral("Есть СФ"), QStringLiteral("FltBilCnt"), Index + 1));
  // Created without a field or table, because its condition compares two sums. GetTmpBilFilterSql
  // writes that condition by hand.
  auto* notPaid = qobject_cast<TFltBoolean*>(CreateFltField(QStringLiteral("TFltBoolean"), Flt, Parent, QString(), QString(),
                                                            QStringLiteral("С неоплаченными СФ"), QStringLiteral("FltBilNotPay"),
                                                            Index + 2));
  // The conditions refer to Bil, which is known only in queries that join tmp_TmpBil. ToSQL is
  // therefore switched off, and GetTmpBilFilterSql collects them separately. They start switched
  // off, and one that could not be created is skipped.
  for (TFltField* f : {sum, static_cast<TFltField*>(cnt), static_cast<TFltField*>(notPaid)})
    if (f) {
      f->ToSQL = false;
      f->SetIsOn(false);
    }
}

void GetTmpBilFilterSql(TDBFlt* Flt, QString& Where) {
  // The result is cleared first, so without a filter, or with none of the three switched on, the
  // caller gets an empty condition.
  Where.clear();
  if (!Flt) return;
  for (const auto& [name, cls] : {std::pair{"FltSumPrc", "TFltReal"}, std::pair{"FltBilCnt", "TFltBoolean"}})
    if (TFltField* f = Flt->FindFieldByName(QString::fromLatin1(name), QString::fromLatin1(cls)); f && f->GetIsOn())
      AppendAndCond(Where, f->GetSql());
  if (auto* f = qobject_cast<TFltBoolean*>(Flt->FindFieldByName(QStringLiteral("FltBilNotPay"), QStringLiteral("TFltBoolean")));
      f && f->GetIsOn()) {
    // Its own inversion is applied here, once: "No" (or "Yes" inverted) asks for no unpaid invoice.
    const QString cond = QStringLiteral("COALESCE(Bil.SumPrc,0)>COALESCE(Bil.SumPay,0)");
    // Equal flags mean "no": Value false without inversion, or true with it, gives NOT. With sums
    // of 150 and 120 the condition holds, so that document appears under "yes".
    AppendAndCond(Where, f->Value == f->GetInverted() ? QStringLiteral("NOT (") + cond + QLatin1Char(')') : cond);
  }
}
