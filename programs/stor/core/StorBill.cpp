/*
 * Makes a bill out of a stock document and keeps the references between the two. StorBillItems
 * reads the document's lines, fees and taxes into one list and decides which block of the bill
 * each belongs to and whether its sum is fixed. MakeBillFromDoc then inserts the bill, its blocks,
 * lines, fees and taxes in one transaction, with a RecalcBill between the stages because each
 * stage reads totals of the one before. PrefillBillFromDoc fills the bill's head beforehand, and
 * the reference functions write and delete the BillRefs rows with statements of their own.
 */
#include "StorBill.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "QueryUtils.h"
#include "AmbSqlIniFile.h"
#include "BilRecords.h"
#include "DataSet.h"
#include "Firm.h"
#include "FldRec.h"
#include "QueryException.h"
#include "SqlUtils.h"
#include "StorDef.h"
#include "StorRec.h"
#include "TableRec.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <libpq-fe.h>

namespace {

QString N(int V) { return SqlIntLiteral(V); }
QString M(Currency V) { return SqlCurrExactLiteral(V); }
QString Q(Quantity V) { return V.ToString(3); }

void Exec(TAmbQuery* Q, const QString& Sql) { RunQueryLines(Q, false, {Sql}); }

// Parsed from the field's text, which is why the queries cast quantities to text: the value does
// not pass through a double. NULL gives zero.
Quantity QtyOf(TDataSet* D, const char* Field) {
  TField* f = D->FieldByName(QString::fromLatin1(Field));
  if (f->IsNull()) return Quantity();
  return Quantity::Parse(f->AsString());
}
Currency MoneyOf(TDataSet* D, const char* Field) {
  TField* f = D->FieldByName(QString::fromLatin1(Field));
  return f->IsNull() ? Currency() : f->AsCurrency();
}
int IntOf(TDataSet* D, const char* Field) {
  TField* f = D->FieldByName(QString::fromLatin1(Field));
  return f->IsNull() ? 0 : f->AsInteger();
}

struct TDocHead {
  int NlgType = 0;
  int DefCode = 0;
  Currency SumDst;
};

// Throws when the document does not exist. The query is closed on return, so the caller can use it
// again.
TDocHead ReadHead(TAmbQuery* Q, int DocKey) {
  RunQueryLines(Q, true, {QStringLiteral("SELECT COALESCE(NlgType,0) nlgtype, COALESCE(DefCode,0) defcode, COALESCE(SumDst,0) sumdst"
                                         " FROM stordoc WHERE KeyDoc = ") + N(DocKey)});
  if (Q->Eof()) throw EAmbError(QStringLiteral("Документ не найден: ") + QString::number(DocKey));
  TDocHead h{IntOf(Q, "nlgtype"), IntOf(Q, "defcode"), MoneyOf(Q, "sumdst")};
  Q->Close();
  return h;
}

// The side of the document's prices the bill takes: 1 outgoing, 0 incoming; -1 when the type
// does not carry both prices.
int BillSide(int DefCode, int Direction) {
  TStorSection* s = FindStorSection();
  const TStorDocType* type = s ? s->DocDefs().FindDoc(DefCode) : nullptr;
  if (!type || !type->CostSrcEditable() || !type->CostDstEditable()) return -1;
  // The bill's direction and the price side run opposite ways: direction 0, outgoing, takes side
  // 1, and any other takes side 0.
  return Direction == 0 ? 1 : 0;
}

// The kind is compared along with the key, because lines and fees come from different tables and
// their keys may coincide. Answers null when the parent is not in the list.
TLstItem* FindFather(QList<TLstItem>& Items, const TLstItem& Tax) {
  const int kind = Tax.ForFee == 1 ? TLstItem::Fee : TLstItem::Line;
  for (TLstItem& i : Items)
    if (i.Kind == kind && i.SrcKey == Tax.Father) return &i;
  return nullptr;
}

QString ArmLabel() {
  const QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
  TAmbSqlIniFile* ini = SettingsStore();
  // Without settings or without the entry the label is the program's file name without its
  // extension; either way it is cut to 20 characters.
  return (ini ? ini->ReadString(QStringLiteral("boot"), QStringLiteral("CurArmLabel"), program) : program).left(20);
}

}  // namespace

// The result is ordered by kind and then by source key, and the block numbering below relies on
// lines coming before fees and fees before taxes. BlockId is 0 for the bill's common block,
// positive for a block of the item's own and -1 for a tax whose parent was not found.
QList<TLstItem> StorBillItems(int DocKey, int Direction) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  const TDocHead head = ReadHead(&q, DocKey);
  const bool out = Direction == 0;
  const QString qty = out ? QStringLiteral("l.CntPac") : QStringLiteral("l.CPacSrc");
  const QString sum = head.NlgType == 1 ? QStringLiteral("l.SumProv") : out ? QStringLiteral("l.SumDst") : QStringLiteral("l.SumSrc");
  // With NlgType 1 the price is worked out from the sum: 100.00 for 3 units gives 33.3333. NULLIF
  // turns a zero quantity into NULL, which the select then makes a price of 0 instead of a
  // division error.
  const QString price = head.NlgType == 1 ? QStringLiteral("round(l.SumProv / NULLIF(") + qty + QStringLiteral(", 0), 4)")
                                          : out ? QStringLiteral("l.CostDst") : QStringLiteral("l.CostSrc");
  const QString d = N(DocKey);
  // The three selects share columns of different meaning. csttype holds PersNlg for a line but
  // CstType for a fee or tax; forfee holds PersNlg for a fee and ForLsf for a tax; cnt is a
  // quantity for a line and the operation's argument for the others.
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT * FROM ("),
                 QStringLiteral("SELECT 1 kind, l.KeyLsn srckey, COALESCE(l.NomSrc,0) code, 0 father, COALESCE(") + qty +
                     QStringLiteral(",0)::text cnt, COALESCE(") + (out ? QStringLiteral("l.PacDst") : QStringLiteral("l.PacSrc")) +
                     QStringLiteral(",0) unit, COALESCE(") + price + QStringLiteral(",0) price, COALESCE(") + sum +
                     QStringLiteral(",0) sumall, COALESCE(l.PersNlg,0) csttype, 0 forfee, NULL::varchar oper FROM storlsn l WHERE l.DocCode = ") + d,
                 QStringLiteral("UNION ALL SELECT 2, f.KeyLsf, COALESCE(f.FeeCode,0), 0, COALESCE(f.Argument,0)::text, 0, 0,"
                                " COALESCE(f.SumAll,0), COALESCE(f.CstType,0), COALESCE(f.PersNlg,0), f.Operation FROM storlsf f WHERE f.DocCode = ") + d,
                 QStringLiteral("UNION ALL SELECT 3, t.KeyLst, COALESCE(t.TaxCode,0), COALESCE(t.LsnCode,0), COALESCE(t.Argument,0)::text, 0, 0,"
                                " COALESCE(t.SumAll,0), COALESCE(t.CstType,0), COALESCE(t.ForLsf,0), t.Operation FROM storlst t WHERE t.DocCode = ") + d,
                 QStringLiteral(") x ORDER BY kind, srckey")});
  QList<TLstItem> items;
  for (; !q.Eof(); q.Next()) {
    TLstItem i;
    i.Kind = IntOf(&q, "kind");
    i.SrcKey = IntOf(&q, "srckey");
    i.Code = IntOf(&q, "code");
    i.Father = IntOf(&q, "father");
    i.Count = QtyOf(&q, "cnt");
    i.Unit = IntOf(&q, "unit");
    i.Price = MoneyOf(&q, "price");
    i.Sum = MoneyOf(&q, "sumall");
    i.CostType = IntOf(&q, "csttype");
    i.ForFee = IntOf(&q, "forfee");
    i.Operation = q.FieldByName(QStringLiteral("oper"))->AsString().trimmed();
    items << i;
  }
  q.Close();

  const int side = BillSide(head.DefCode, Direction);
  const bool hasSide = side >= 0;
  // When the document's type does not settle a side, no item counts as being on the wrong one.
  const auto notSide = [&](int CostType) { return hasSide && CostType != side; };
  // A tax on one price base and its twin on another come to one tax on the bill's side.
  if (head.NlgType != 1 && hasSide)
    for (int a = 0; a < items.size(); ++a) {
      TLstItem& t = items[a];
      if (t.Kind != TLstItem::Tax || t.CostType == side) continue;
      bool absorbed = false;
      for (int b = a + 1; b < items.size(); ++b) {
        // A twin has the same parent, code, operation and argument but another price base. The sum
        // of the two bases must exceed 1, so bases 0 and 1 are not twins, while 0 and 2 are: with
        // side 1 the first then gets base 1 and the second is absorbed.
        TLstItem& o = items[b];
        if (o.Kind == TLstItem::Tax && o.Father == t.Father && o.Code == t.Code && o.Operation == t.Operation &&
            o.Count == t.Count && o.ForFee == t.ForFee && o.CostType != t.CostType && o.CostType + t.CostType > 1) {
          // An absorbed item is neither line, fee nor tax for the code that follows, so it gets no
          // block and no row in the bill.
          o.Kind = TLstItem::Absorbed;
          absorbed = true;
        }
      }
      if (absorbed) t.CostType = side;
    }

  // The count starts at 0 and is raised before use, so own blocks are numbered from 1 and 0 stays
  // for the common block.
  int blocks = 0;
  bool ownBlocks = false;
  for (TLstItem& i : items) i.Fixed = head.NlgType == 1;
  for (TLstItem& i : items) {
    if (i.Kind == TLstItem::Line) {
      // For a line this is PersNlg, not a price base: a nonzero value moves the line to a block of
      // its own.
      if (i.CostType != 0) {
        i.BlockId = ++blocks;
        ownBlocks = true;
      }
    } else if (i.Kind == TLstItem::Fee) {
      if (notSide(i.CostType) || i.ForFee != 0) {
        i.BlockId = ++blocks;
        i.Fixed = true;
      } else if (ownBlocks) {
        // Once a line has left for its own block, the common block no longer covers all lines, so
        // a fee recalculated there would start from another base. Its sum is therefore taken as it
        // stands.
        i.Fixed = true;
      }
    } else if (i.Kind == TLstItem::Tax) {
      if (i.Father != 0) {
        const TLstItem* father = FindFather(items, i);
        // A tax follows its line or fee into that block, whose number is already set because
        // parents come earlier in the list. No block is made for -1, so a tax without its parent
        // is not written to the bill.
        i.BlockId = father ? father->BlockId : -1;
        if (i.ForFee != 1 && notSide(i.CostType)) i.Fixed = true;
      } else if (head.NlgType == 1 || notSide(i.CostType)) {
        i.Fixed = true;
      }
    }
  }
  return items;
}

void PrefillBillFromDoc(TFldsRec* Bill, int DocKey) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT Place, BudCode, NumReg, DateReg, CodeSrc, SprSrc, CodeRec, SprRec, CodeDst, SprDst,"
                                " CodePay, SprPay, Comm, NumDem, DateDem, SumFull FROM stordoc WHERE KeyDoc = ") +
                 N(DocKey)});
  if (q.Eof()) throw EAmbError(QStringLiteral("Документ не найден: ") + QString::number(DocKey));
  auto set = [&](const char* Name, const Variant& V) {
    // A field the bill's record does not have is skipped without an error.
    if (TFldRec* f = Bill->FindField(QString::fromLatin1(Name))) f->SetValue(V);
  };
  auto value = [&](const char* Name) { return q.FieldByName(QString::fromLatin1(Name))->Value(); };
  for (const char* f : {"Place", "BudCode", "NumReg", "DateReg", "Comm"}) set(f, value(f));
  struct TSide {
    int Code, Spr;
  };
  auto side = [&](const char* Code, const char* Spr) { return TSide{IntOf(&q, Code), IntOf(&q, Spr)}; };
  // A party counts as given when both its code and its reference number are nonzero.
  auto empty = [](const TSide& S) { return S.Code == 0 || S.Spr == 0; };
  TSide src = side("CodeSrc", "SprSrc"), rec = side("CodeRec", "SprRec"), dst = side("CodeDst", "SprDst"), pay = side("CodePay", "SprPay");
  // The order matters. An empty sender takes the consignee's data or, failing that, the current
  // firm in reference 1; the next line then fills an empty CodeRec side from the sender, which is
  // no longer the empty one.
  if (empty(src)) src = !empty(rec) ? rec : TSide{CurrentFirmCode(), 1};
  if (empty(rec)) rec = src;
  // Payer and receiver fill in for each other; with both empty, both stay empty.
  if (empty(pay)) pay = dst;
  else if (empty(dst)) dst = pay;
  const auto put = [&](const char* Code, const char* Spr, const TSide& S) {
    set(Code, Variant(S.Code));
    set(Spr, Variant(S.Spr));
  };
  put("CodeSrc", "SprSrc", src);
  put("CodeRec", "SprRec", rec);
  put("CodeDst", "SprDst", dst);
  put("CodePay", "SprPay", pay);
  const TDateTime date = q.FieldByName(QStringLiteral("DateReg"))->IsNull() ? TDateTime() : q.FieldByName(QStringLiteral("DateReg"))->AsDateTime();
  // Without a registration date the bill's month and year keep the values they had.
  if (!date.IsZero()) {
    int y = 0, m = 0, d = 0;
    date.DecodeDate(y, m, d);
    set("PMonth", Variant(m));
    set("PYear", Variant(y));
  }
  set("FlgVal", Variant(0));
  set("Rate", Variant(1));
  set("NameVal", Variant(QStringLiteral("Р")));
  set("NumTrb", value("NumDem"));
  set("DateTrb", value("DateDem"));
  set("SumPrc", value("SumFull"));
  q.Close();
}

// Returns the new bill's key. On any failure the exception goes on to the caller and the record's
// key is cleared. The record must be a TTableRec, as its Insert creates the bill's row.
int MakeBillFromDoc(TFldsRec* Bill, int DocKey) {
  auto* rec = dynamic_cast<TTableRec*>(Bill);
  if (!rec) throw EAmbError(QStringLiteral("Нет записи счета-фактуры"));
  const int direction = FieldIntOf(Bill, "FlgDir");
  const int codeType = FieldIntOf(Bill, "CodeType");
  QList<TLstItem> items = StorBillItems(DocKey, direction);

  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  int made = 0;
  try {
    RunInTransaction(&q, [&] {
      const TDocHead head = ReadHead(&q, DocKey);
      const bool raising = RaiseRecordErrors;
      // The flag is shared, so it is raised just for the insert, to turn a database error into an
      // exception that ends the transaction, and is put back on both ways out.
      RaiseRecordErrors = true;
      bool inserted = false;
      try {
        inserted = rec->Insert();
      } catch (...) {
        RaiseRecordErrors = raising;
        throw;
      }
      RaiseRecordErrors = raising;
      if (!inserted) throw EAbort();
      const int key = FieldIntOf(Bill, "keybill");
      const QString k = N(key);

      // Each block's key is the one its own insert returns: another workstation's blocks may
      // be written meanwhile.
      const auto newBlock = [&](int BlockId) {
        RunQueryLines(&q, true,
                      {QStringLiteral("INSERT INTO listblc (KeyBill, Name, CodeType) VALUES (") + k +
                       QStringLiteral(", (SELECT left(r.name, 40) FROM reference r WHERE r.code = ") + N(codeType) + QStringLiteral("), ") +
                       N(codeType) + QStringLiteral(") RETURNING keyBlc")});
        const int blc = IntOf(&q, "keyblc");
        q.Close();
        // The key is stamped on every item of the block, taxes included. The loops below test
        // BlockKey and so insert each block once, however many items share it.
        for (TLstItem& i : items)
          if (i.BlockId == BlockId && i.BlockKey == 0) i.BlockKey = blc;
      };
      for (const TLstItem& i : items)
        if ((i.Kind == TLstItem::Line || i.Kind == TLstItem::Fee) && i.BlockKey == 0) newBlock(i.BlockId);
      // A document-level tax without lines in the common block still needs its block.
      for (const TLstItem& i : items)
        if (i.Kind == TLstItem::Tax && i.BlockId == 0 && i.BlockKey == 0) newBlock(0);

      // Lines of one item, block and unit at prices within half a kopeck come to one.
      for (int a = 0; a < items.size(); ++a) {
        TLstItem& l = items[a];
        if (l.Kind != TLstItem::Line || l.Code == 0 || l.CostType != 0) continue;
        bool merged = false;
        // Runs from the end, so removing an item does not shift those still to be checked.
        for (int b = items.size() - 1; b > a; --b) {
          const TLstItem& o = items.at(b);
          if (o.Kind == TLstItem::Line && o.Code == l.Code && o.CostType == 0 && o.BlockId == l.BlockId && o.Unit == l.Unit &&
              (o.Price - l.Price).Abs() <= Currency::Parse(QStringLiteral("0.005"))) {
            // The merged line keeps the first line's price, and later ones are compared with that:
            // 10.005 joins 10.00, 10.006 does not.
            l.Count += o.Count;
            merged = true;
            items.removeAt(b);
          }
        }
        // The sum is worked out anew from the joint quantity: 3 at 10.00 and 2 at 10.004 become 5
        // at 10.00, or 50.00. What this shifts in the total is evened out by the difference step
        // at the end.
        if (merged) l.Sum = Currency::Parse(l.Count.ToString(3)).Mul(l.Price, TRoundMode::HalfAway);
      }

      QStringList nom, fee, tax;
      for (const TLstItem& i : items) {
        if (i.Kind == TLstItem::Line && i.Code != 0)
          nom << QLatin1Char('(') + N(i.BlockKey) + QLatin1Char(',') + N(i.Code) + QLatin1Char(',') + Q(i.Count) + QLatin1Char(',') +
                     M(i.Price) + QLatin1Char(',') + M(i.Sum) + QLatin1Char(',') + N(i.Unit) + QLatin1Char(')');
        // A fixed fee is written with the operation "=" and its sum as the argument; another keeps
        // its own operation and argument.
        if (i.Kind == TLstItem::Fee && i.BlockKey != 0)
          fee << QLatin1Char('(') + N(i.BlockKey) + QLatin1Char(',') + N(i.Code) + QLatin1Char(',') +
                     (i.Fixed ? QStringLiteral("'=',") + M(i.Sum) : SqlStrLiteral(i.Operation.left(1)) + QLatin1Char(',') + Q(i.Count)) +
                     QLatin1Char(',') + M(i.Sum) + QLatin1Char(')');
      }
      // The tables draw the lines' keys, in the rows' order.
      const auto insertLines = [&](const QString& Table, const QString& Cols, const QStringList& Rows) {
        // VALUES needs at least one row, so an empty list must not reach the statement.
        if (Rows.isEmpty()) return;
        // The expression puts "v." before each column name, turning "keyblc, codefee" into
        // "v.keyblc, v.codefee". Cols is therefore a plain list of names, in the order of the
        // values in each row.
        Exec(&q, QStringLiteral("INSERT INTO ") + Table + QStringLiteral(" (keybill, ") + Cols + QStringLiteral(") SELECT ") + k +
                     QStringLiteral(", ") + QString(Cols).replace(QRegularExpression(QStringLiteral("(\\w+)")), QStringLiteral("v.\\1")) +
                     QStringLiteral(" FROM (SELECT *, row_number() OVER () ord FROM (VALUES ") + Rows.join(QLatin1Char(',')) +
                     QStringLiteral(") x (") + Cols + QStringLiteral(")) v ORDER BY v.ord"));
      };
      insertLines(QStringLiteral("listnom"), QStringLiteral("keyBlc, CodeNom, Quantity, Cost, SumAll, EdIzm"), nom);
      insertLines(QStringLiteral("listfee"), QStringLiteral("keyblc, codefee, operation, argument, sumall"), fee);
      // Must come before the taxes: the rate check below reads the block's SumBase, which depends
      // on the lines and fees just written.
      RecalcBill(&q, key);

      // A fixed percentage tax keeps its rate where the rate gives its sum on the block's base.
      for (const TLstItem& i : items) {
        if (i.Kind != TLstItem::Tax || i.BlockKey == 0) continue;
        QString oper = SqlStrLiteral(i.Operation.left(1)), arg = Q(i.Count);
        if (i.Fixed) {
          bool keepRate = false;
          if (i.Operation == QLatin1String("%")) {
            // On a base of 1000.00 a 20 percent tax of 200.00 keeps "%" and 20; with a sum of
            // 200.01 the rate does not give it, and the tax is written as "=" with 200.01.
            RunQueryLines(&q, true, {QStringLiteral("SELECT CASE WHEN round(COALESCE(SumBase,0) * ") + Q(i.Count) +
                                     QStringLiteral(" / 100, 2) = round(") + M(i.Sum) +
                                     QStringLiteral(", 2) THEN 1 ELSE 0 END same FROM listblc WHERE keyBlc = ") + N(i.BlockKey)});
            keepRate = !q.Eof() && IntOf(&q, "same") == 1;
            q.Close();
          }
          if (!keepRate) {
            oper = QStringLiteral("'='");
            arg = M(i.Sum);
          }
        }
        tax << QLatin1Char('(') + N(i.BlockKey) + QLatin1Char(',') + N(i.Code) + QLatin1Char(',') + oper + QLatin1Char(',') + arg +
                   QLatin1Char(',') + M(i.Sum) + QLatin1Char(')');
      }
      insertLines(QStringLiteral("listtax"), QStringLiteral("keyblc, codetax, operation, argument, sumall"), tax);
      // Brings the taxes into the bill's total, which is compared with the document's next.
      RecalcBill(&q, key);

      // The bill matches the document to the kopeck: a difference goes to its largest fixed tax.
      RunQueryLines(&q, true, {QStringLiteral("SELECT round(") + M(head.SumDst) +
                               QStringLiteral(", 2) - round(COALESCE(SumPrc,0), 2) delta FROM bill WHERE keybill = ") + k});
      const Currency delta = MoneyOf(&q, "delta");
      q.Close();
      if (!delta.IsZero()) {
        // Taxes already fixed come first, then the larger sum, then the lower key. Without a fixed
        // one the largest other tax is taken and becomes fixed; a bill without taxes keeps the
        // difference.
        RunQueryLines(&q, true, {QStringLiteral("SELECT keylst FROM listtax WHERE keybill = ") + k +
                                 QStringLiteral(" ORDER BY CASE WHEN operation = '=' THEN 0 ELSE 1 END, abs(COALESCE(sumall,0)) DESC, keylst LIMIT 1")});
        const int target = q.Eof() ? 0 : IntOf(&q, "keylst");
        q.Close();
        if (target != 0) {
          // Both expressions see the row's old sumall, so sum and argument end up equal: 200.00
          // with a difference of 0.01 gives 200.01 in both.
          Exec(&q, QStringLiteral("UPDATE listtax SET operation = '=', sumall = COALESCE(sumall,0) + ") + M(delta) +
                       QStringLiteral(", argument = COALESCE(sumall,0) + ") + M(delta) + QStringLiteral(" WHERE keylst = ") + N(target));
          RecalcBill(&q, key);
        }
      }
      made = key;
    });
    return made;
  } catch (...) {
    // The record forgets the key of the bill that was rolled back.
    if (TFldRec* f = Bill->FindField(QStringLiteral("keybill"))) f->SetValue(Variant());
    throw;
  }
}

// The document's number, date and comment are copied by the select itself, so they stay as they
// were at this moment. If the document does not exist, no row is inserted and no error is raised.
void InsertBillRef(int KeyBill, int DocKey) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  Exec(&q, QStringLiteral("INSERT INTO BillRefs (KeyBill, Arm_Id, Tbl_Id, Doc_Id, Doc_Date, Doc_Num, Comm) SELECT ") + N(KeyBill) +
               QStringLiteral(", ") + SqlStrLiteral(ArmLabel()) + QStringLiteral(", ") + SqlStrLiteral(kStorDocTable) +
               QStringLiteral(", d.KeyDoc, d.DateReg, d.NumReg, d.Comm FROM stordoc d WHERE d.KeyDoc = ") + N(DocKey));
}

// The table name is part of the condition because a document of another table may have the same
// key. The workstation label is not, so references written under any label are deleted.
void DeleteBillRef(int KeyBill, int DocKey) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  Exec(&q, QStringLiteral("DELETE FROM BillRefs WHERE KeyBill = ") + N(KeyBill) + QStringLiteral(" AND Tbl_Id = ") +
               SqlStrLiteral(kStorDocTable) + QStringLiteral(" AND Doc_Id = ") + N(DocKey));
}
