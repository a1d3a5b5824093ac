/*
 * Builds the SQL text and does the small calculations that the stock windows share. The string
 * builders only return text for a caller's own statement, and an empty text means that the type
 * does not use the attribute. The functions that run a query borrow a TAmbQuery, replace its SQL
 * and leave it closed on success and on an exception alike, so a result the caller had open in it
 * is lost. The union functions fill a record with counts under the field names of a definition,
 * which lets DefUsesAttr and the builders based on it work from one type or from many.
 */
#include "StorUtils.h"

#include "AmbDatabase.h"
#include "AmbEditCustom.h"
#include "AmbQuery.h"
#include "AmbUtils.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CustomRef.h"
#include "DisplayFormats.h"
#include "FormDataSet.h"
#include "RefRegList.h"
#include "SqlUtils.h"
#include "StorDef.h"
#include "StorRec.h"
#include "StrUtils.h"

#include <array>
#include <memory>
#include <optional>

namespace {

// Number by which EmpNameSubselect finds the employee reference in the current reference list.
constexpr int kEmpRef = 3;

const QString kComma = QStringLiteral(",");

// An empty alias gives an empty prefix, so the sub-selects then use bare column names instead of a
// stray dot.
QString AliasDot(const QString& Alias) { return Alias.isEmpty() ? QString() : Alias + QLatin1Char('.'); }

// A NULL field becomes zero; SUM gives NULL when it had no values to add.
Currency CurrencyField(TAmbQuery* Q, int Index) {
  const TField* f = Q->Fields(Index);
  return f->IsNull() ? Currency() : f->AsCurrency();
}

}  // namespace

void PrepareLineQuery(TAmbQuery& Q, const QString& Database) {
  Q.SetDatabaseName(Database);
  // An unknown database name only sets the name on Q. For a known one the connection is opened
  // first, because pending work is finished on an open connection.
  if (TAmbDatabase* d = FindAmbDatabase(Database)) {
    if (!d->Connected()) d->Open();
    d->FinishPending();
  }
}

// Both sets are read, extended by actSelect and written back, so the other actions and rights of
// the list stay as they were.
void AllowListSelect(TFormDataSet& List) {
  TActionSet actions;
  List.GetActions(actions);
  actions.set(size_t(actSelect));
  List.SetActions(actions);
  TActionSet rights = List.Rights;
  rights.set(size_t(actSelect));
  List.SetRights(rights);
}

// A record that lacks the field counts as not using the attribute, while a missing record counts
// as using everything. Callers without a type therefore get all columns and assignments.
bool DefUsesAttr(const TFldsRec* TypeRec, const QString& Attr) {
  if (!TypeRec) return true;
  const TFldRec* f = TypeRec->FindField(Attr);
  return f && f->GetAsInteger() != 0;
}

// The name is checked against the fixed list first, so Flag is asked only about these four
// attributes.
bool CardFileSplitsBy(const TStorCardType* CardFile, const QString& Attr) {
  if (!CardFile || !TokenInList(QStringLiteral("sklcode,rspcode,account,cost"), kComma, Attr)) return false;
  return CardFile->Flag(Attr);
}

// Title and NameCol go in with one two-argument arg() call, so a "%2" inside Title is not taken
// for the place of NameCol. Title "Sum", NameCol "SumSrc" and Width 80 give "Sum;SumSrc;80".
QString TypeColumnText(const TFldsRec* TypeRec, const QString& Attr, const QString& Title, int Width, const QString& NameCol) {
  if (!DefUsesAttr(TypeRec, Attr)) return QString();
  return QStringLiteral("%1;%2;%3").arg(Title, NameCol).arg(Width);
}

bool InsertTypeColumn(QStringList& Columns, const TFldsRec* TypeRec, const QString& Attr, int Pos, int Width, const QString& NameCol,
                      const QString& Title) {
  const QString text = TypeColumnText(TypeRec, Attr, Title, Width, NameCol);
  if (text.isEmpty()) return false;
  // The attribute's value serves both as the usage flag and as the column position. Without a type
  // record Pos stays 0 and the column goes first.
  if (Pos == 0 && TypeRec)
    if (const TFldRec* f = TypeRec->FindField(Attr)) Pos = f->GetAsInteger();
  // QStringList::insert needs an index within the list. With 5 columns a position of 3 is kept, 9
  // becomes 5 and appends, and a negative one becomes 0.
  Pos = qBound(0, Pos, int(Columns.size()));
  Columns.insert(Pos, text);
  return true;
}

// A name is found by the pair of reference number and code, since a code alone may occur in
// several references. Alias must not be empty here: it is joined to the column names with a dot
// directly, without AliasDot.
QString AllRefNameSubselect(const QString& Alias, const QString& SprExpr, const QString& CodeExpr) {
  return QStringLiteral("(SELECT name FROM AllRef ") + Alias + QStringLiteral(" WHERE ") + Alias + QStringLiteral(".Code=") + CodeExpr +
         QStringLiteral(" AND ") + Alias + QStringLiteral(".CodeSpr=") + SprExpr + QLatin1Char(')');
}

QString EmpNameSubselect(const QString& Alias, const QString& CodeExpr) {
  // These names serve when the reference list has no employee reference; otherwise its own table
  // and field names replace all three. With them, alias "Emp" and code "T.RspSrc" give (SELECT
  // Emp.name FROM Employee Emp WHERE Emp.code=T.RspSrc).
  QString table = QStringLiteral("Employee"), name = QStringLiteral("name"), code = QStringLiteral("code");
  if (TCustomRef* ref = CurrentRefList().RefByNumber(kEmpRef)) {
    table = ref->GetTableName();
    name = ref->FieldName(RefRoleName);
    code = ref->FieldName(RefRoleCode);
  }
  const QString a = AliasDot(Alias);
  return QStringLiteral("(SELECT ") + a + name + QStringLiteral(" FROM ") + table + QLatin1Char(' ') + Alias + QStringLiteral(" WHERE ") + a +
         code + QLatin1Char('=') + CodeExpr + QLatin1Char(')');
}

QString RefNameSubselect(const QString& Alias, const QString& CodeExpr) {
  const QString a = AliasDot(Alias);
  return QStringLiteral("(SELECT ") + a + QStringLiteral("name FROM reference ") + Alias + QStringLiteral(" WHERE ") + a +
         QStringLiteral("code=") + CodeExpr + QLatin1Char(')');
}

// The column names here must stay in step with DocAttrColumnList and FillDocAttrNames, which spell
// them out again. AccType is spliced in unchanged for both account columns, so it has to be a
// complete SQL type.
QString DeclareDocAttrColumns(const QString& AccType) {
  return QStringLiteral("RspDoc SMALLINT, SprSrc INT, CodeSrc INT, SrcName VARCHAR(100), SprDst INT, CodeDst INT, DstName VARCHAR(100),"
                        " SprRec INT, CodeRec INT, RecName VARCHAR(100), SprPay INT, CodePay INT, PayName VARCHAR(100),"
                        " RspSrc INT, RspSName VARCHAR(100), RspDst INT, RspDName VARCHAR(100), SklSrc INT, SklSName VARCHAR(100),"
                        " SklDst INT, SklDName VARCHAR(100), AccSrc ") +
         AccType + QStringLiteral(", AccDst ") + AccType + QStringLiteral(", MedSpr INT, MedCode INT, MedName VARCHAR(100)");
}

// The name columns are left out because FillDocAttrNames sets them afterwards. AccSrc and AccDst
// are not listed either, so an insert that fills them has to add them itself.
QString DocAttrColumnList() {
  return QStringLiteral("RspDoc,SprSrc,CodeSrc,SprDst,CodeDst,SprRec,CodeRec,SprPay,CodePay,RspSrc,RspDst,SklSrc,SklDst,MedSpr,MedCode");
}

QString FillDocAttrNames(const TFldsRec* TypeRec, const QString& Table) {
  QStringList sets;
  auto add = [&](const QString& Assignment) {
    if (!Assignment.isEmpty()) sets << Assignment;
  };
  // The table prefix ties each code to the row being updated. Inside a sub-select a bare name
  // would first be looked up in the inner table.
  const QString t = Table + QLatin1Char('.');
  // Each row holds the attribute tested, the name column to set, the code column and the column
  // with the reference number.
  for (const auto& c : {std::array<const char*, 4>{"SprSrc", "SrcName", "CodeSrc", "SprSrc"}, {"SprDst", "DstName", "CodeDst", "SprDst"},
                        {"SprRec", "RecName", "CodeRec", "SprRec"}, {"SprPay", "PayName", "CodePay", "SprPay"}})
    add(CorrNameAssignment(TypeRec, QLatin1String(c[0]), QLatin1String(c[1]), t + QLatin1String(c[2]), t + QLatin1String(c[3])));
  if (DefUsesAttr(TypeRec, QStringLiteral("RspSrc")))
    add(QStringLiteral("RspSName=") + EmpNameSubselect(QStringLiteral("Emp"), t + QStringLiteral("RspSrc")));
  if (DefUsesAttr(TypeRec, QStringLiteral("RspDst")))
    add(QStringLiteral("RspDName=") + EmpNameSubselect(QStringLiteral("Emp"), t + QStringLiteral("RspDst")));
  add(RefNameAssignment(TypeRec, QStringLiteral("SklSrc"), QStringLiteral("SklSName"), t + QStringLiteral("SklSrc")));
  add(RefNameAssignment(TypeRec, QStringLiteral("SklDst"), QStringLiteral("SklDName"), t + QStringLiteral("SklDst")));
  add(CorrNameAssignment(TypeRec, QStringLiteral("MedSpr"), QStringLiteral("MedName"), t + QStringLiteral("MedCode"), t + QStringLiteral("MedSpr")));
  // Without an assignment the UPDATE would have an empty SET list, which is not valid SQL.
  if (sets.isEmpty()) return QString();
  return QStringLiteral("UPDATE ") + Table + QStringLiteral(" SET ") + sets.join(QLatin1Char(','));
}

// Attr is used as the code expression too, without a table prefix, so the employee table must not
// have a column of that name or the sub-select would compare its own column.
QString EmpNameAssignment(const TFldsRec* TypeRec, const QString& Attr, const QString& NameCol) {
  if (!DefUsesAttr(TypeRec, Attr)) return QString();
  return NameCol + QLatin1Char('=') + EmpNameSubselect(QStringLiteral("Ref"), Attr);
}

QString CorrNameAssignment(const TFldsRec* TypeRec, const QString& Attr, const QString& NameCol, const QString& CodeExpr,
                           const QString& SprExpr) {
  if (!DefUsesAttr(TypeRec, Attr)) return QString();
  return NameCol + QLatin1Char('=') + AllRefNameSubselect(QStringLiteral("Cor"), SprExpr, CodeExpr);
}

QString RefNameAssignment(const TFldsRec* TypeRec, const QString& Attr, const QString& NameCol, const QString& CodeExpr) {
  if (!DefUsesAttr(TypeRec, Attr)) return QString();
  return NameCol + QLatin1Char('=') + RefNameSubselect(QStringLiteral("Ref"), CodeExpr);
}

TStorLineTotals GetDocLineTotals(TAmbQuery* Query, int DocKey) {
  Query->Close();
  // The difference is taken per line with NULL as 0. Lines with destination 100 and no source, and
  // destination 50 and source 30, give 100 + 20 = 120; without COALESCE the first line would drop
  // out and leave 20.
  Query->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("SUM(sumsrc),"), QStringLiteral("SUM(sumdst),"),
                       QStringLiteral("SUM(COALESCE(sumdst,0)-COALESCE(sumsrc,0)),"), QStringLiteral("SUM(sumprov)"),
                       QStringLiteral("FROM storlsn"), QStringLiteral("WHERE DocCode=") + SqlIntLiteral(DocKey)});
  TStorLineTotals t;
  try {
    RunQuery(Query, true);
    if (!Query->Eof()) t = {CurrencyField(Query, 0), CurrencyField(Query, 1), CurrencyField(Query, 2), CurrencyField(Query, 3)};
  } catch (...) {
    Query->Close();
    throw;
  }
  Query->Close();
  return t;
}

void FindDefOperation(const TStorDocType* DocType, int Kind, int& Code, QString& Name, QString& Shifr) {
  // The query belongs to the type's own record, so a result still open in it is closed here.
  TAmbQuery* q = DocType->Record()->Query();
  q->Close();
  // Code is input and output at once: its incoming value goes into the SQL here, so the clearing
  // of the three results must come after this statement. If several templates fit, the one with
  // the lowest keyrec is taken.
  q->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Hbo.code,Hbo.shifr,Hbo.name"), QStringLiteral("FROM buhhoper Hbo,stordefop Def"),
                   QStringLiteral("WHERE ") + PlanIdCondSql(QStringLiteral("Hbo.plan_id")), QStringLiteral("AND Hbo.code=Def.opcode"),
                   QStringLiteral("AND Def.nftype=") + SqlIntLiteral(Kind), QStringLiteral("AND Def.defcode=") + SqlIntLiteral(DocType->Key()),
                   QStringLiteral("AND Def.tfcode=") + SqlIntLiteral(Code), QStringLiteral("ORDER BY Def.keyrec")});
  // Cleared before the query runs, so the caller does not keep old texts when nothing is found or
  // the query throws.
  Code = 0;
  Name.clear();
  Shifr.clear();
  try {
    RunQuery(q, true);
    if (!q->Eof()) {
      Code = q->Fields(0)->AsInteger();
      Shifr = q->Fields(1)->AsString();
      Name = q->Fields(2)->AsString();
    }
  } catch (...) {
    q->Close();
    throw;
  }
  q->Close();
}

int FindCardByAttributes(TAmbQuery* Query, int ExceptKey, int Reg, int DefCode, int CostKind, int BudCode, int NomCode, int RspCode,
                         int SklCode, int PacCode, Quantity EdPac, Currency Cost, const QString& Account, const QString& Cbc) {
  // Cards keep 0 or no value for an attribute they do not split by, as the card procedure does.
  // A twin is looked for within the card's centre: stock never passes to another centre's card.
  QStringList sql{QStringLiteral("SELECT"),
                  QStringLiteral("MAX(KeyCard)"),
                  QStringLiteral("FROM storcard"),
                  QStringLiteral("WHERE DefCode=") + SqlIntLiteral(DefCode),
                  QStringLiteral("AND COALESCE(Reg,0)=") + SqlIntLiteral(Reg),
                  QStringLiteral("AND COALESCE(BudCode,0)=") + SqlIntLiteral(BudCode),
                  QStringLiteral("AND COALESCE(NomCode,0)=") + SqlIntLiteral(NomCode),
                  QStringLiteral("AND COALESCE(RspCode,0)=") + SqlIntLiteral(RspCode),
                  QStringLiteral("AND COALESCE(SklCode,0)=") + SqlIntLiteral(SklCode),
                  QStringLiteral("AND COALESCE(Account,'')=") + SqlStrLiteral(Account),
                  QStringLiteral("AND COALESCE(PacCode,0)=") + SqlIntLiteral(PacCode),
                  QStringLiteral("AND ROUND(COALESCE(EdPac,0),2)=ROUND(") + EdPac.ToString(3) + QStringLiteral(",2)")};
  // With average prices the price of a card changes with its stock and cannot identify it, so the
  // condition is left out.
  if (CostKind != 2) sql << QStringLiteral("AND ROUND(COALESCE(Cost,0),2)=") + Cost.ToString(4);
  // Lets a caller that already holds a card look for its twin without finding the card itself.
  if (ExceptKey != 0) sql << QStringLiteral("AND KeyCard<>") + SqlIntLiteral(ExceptKey);
  sql << QStringLiteral("AND COALESCE(Cbc,'')=") + SqlStrLiteral(Cbc.trimmed());
  sql << QStringLiteral("AND ") + PlanIdCondSql(QStringLiteral("Plan_Id"));
  Query->Close();
  Query->SQL().Assign(sql);
  int key = 0;
  try {
    RunQuery(Query, true);
    // MAX without GROUP BY returns a row even when no card fits, with NULL in it, so Eof alone
    // does not tell a miss.
    if (!Query->Eof()) key = Query->Fields(0)->AsInteger();
  } catch (...) {
    Query->Close();
    throw;
  }
  Query->Close();
  return key;
}

bool DocTypeOnPlaceCardFile(const TStorDocType* DocType) {
  TStorSection* s = FindStorSection();
  if (!DocType || !s) return false;
  // The source side decides whenever the type has one. A type with a source side whose source card
  // file is 0 gives False, even if a destination card file is set.
  const int key = DocType->HasSrc() ? DocType->SrcCardDef() : DocType->DstCardDef();
  if (key == 0) return false;
  const TStorDefItem* card = s->CardDefs().FindByKey(key);
  return card && card->Used;
}

namespace {

bool IsIntegerField(const TFldRec* F) { return dynamic_cast<const TFldInteger*>(F) != nullptr; }

// Adds 1 to every integer field of Rec for each definition that has a positive value in it;
// AfterCount runs before the comparison with the values the record had.
template <class Pick, class After>
bool CountAttrs(TTableRec* Rec, const TStorDefList& List, Pick Take, After AfterCount) {
  // The old values are copied before the record is cleared, as the comparison at the end needs
  // them.
  const TTableRec kept(*Rec);
  Rec->ClearValues();
  for (TFldRec* f : Rec->Fields())
    if (IsIntegerField(f)) f->SetAsInteger(0);
  for (int i = 0; i < List.Count(); ++i) {
    const TStorDefItem* item = List.Items(i);
    if (!Take(item)) continue;
    for (TFldRec* f : Rec->Fields()) {
      if (!IsIntegerField(f)) continue;
      const TFldRec* own = item->Record()->FindField(f->FieldName());
      // Each definition adds at most 1, whatever its value, because the value may be a column
      // position. Values 2, 0 and 5 in three definitions give a count of 2.
      if (own && own->GetAsInteger() > 0) f->SetAsInteger(f->GetAsInteger() + 1);
    }
  }
  // Comparing before this step would set raw counts against the adjusted ones kept from the last
  // run and report a change that is none.
  AfterCount();
  bool changed = false;
  for (const TFldRec* f : Rec->Fields()) {
    if (!IsIntegerField(f)) continue;
    const TFldRec* old = kept.FindField(f->FieldName());
    if (!old || old->GetAsInteger() != f->GetAsInteger()) changed = true;
  }
  return changed;
}

}  // namespace

bool UnionDocTypeAttrs(TTableRec* DocDefRec) {
  TStorSection& s = *StorSection();
  return CountAttrs(
      DocDefRec, s.DocDefs(), [](const TStorDefItem* Item) { return DocTypeOnPlaceCardFile(static_cast<const TStorDocType*>(Item)); },
      [&] {
        TFldRec* src = DocDefRec->FindField(QStringLiteral("costsrc"));
        TFldRec* dst = DocDefRec->FindField(QStringLiteral("costdst"));
        if (!src || !dst) return;
        // The sum goes into src first and dst then copies it. Counts of 2 and 1 become 3 and 3,
        // and a type with prices on both sides counts twice.
        src->SetAsInteger(src->GetAsInteger() + dst->GetAsInteger());
        dst->SetAsInteger(src->GetAsInteger());
      });
}

bool UnionCardFileAttrs(TTableRec* CardDefRec) {
  TStorSection& s = *StorSection();
  return CountAttrs(CardDefRec, s.CardDefs(), [](const TStorDefItem*) { return true; }, [] {});
}

namespace {

// An editor bound to a field gives the field's value, not its text. In an unbound one, text that
// is not a number counts as 0.
double EditValue(TAmbEditCustom* E) {
  if (const TFldRec* f = E->GetFldRec()) return f->GetAsFloat();
  try {
    return StrToFloatLoose(E->text());
  } catch (const std::exception&) {
    return 0;
  }
}

void PutEditValue(TAmbEditCustom* Target, double V) {
  if (TFldRec* f = Target->GetFldRec()) {
    // The field is written directly, rounded to three decimals, and the editor is then redrawn
    // from it: 2 ÷ 3 is stored as 0.667.
    f->SetAsFloat(RoundToDecimals(3, false, V));
    Target->ShowFieldValue();
    return;
  }
  const QString text = FormatFloat(QStringLiteral("#0.0#;;0"), V);
  // When the text would stay the same, nothing is set or posted.
  if (text == Target->text()) return;
  Target->setText(text);
  Target->PostToField();
}

}  // namespace

// Both operands are read before the target is written, so Target may also be A or B.
void SetEditProduct(TAmbEditCustom* Target, TAmbEditCustom* A, TAmbEditCustom* B) { PutEditValue(Target, EditValue(B) * EditValue(A)); }

// The target comes last here but first in SetEditProduct. A divisor of 0, or one whose text is not
// a number, leaves the old value of Target in place.
void SetEditQuotient(TAmbEditCustom* A, TAmbEditCustom* B, TAmbEditCustom* Target) {
  const double b = EditValue(B);
  if (b == 0) return;
  PutEditValue(Target, EditValue(A) / b);
}

bool CardsHaveInvNum() {
  // The answer of the first call is kept for the life of the process, so a column added to the
  // table later is noticed only after a restart.
  static std::optional<bool> has;
  if (!has) {
    TStorCardRec card;
    has = card.FindField(QStringLiteral("InvNum")) != nullptr;
  }
  return *has;
}
