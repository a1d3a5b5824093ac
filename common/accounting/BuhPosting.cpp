/*
 * Writes, updates, counts, reverses and deletes the entries (BUHPROV) that belong to documents.
 * PostEntriesByTemplate is the main path: it prepares all lines of a template in memory, lets the
 * form hook correct them, and only then takes the chart lock, checks the date again and inserts
 * everything in one statement. The functions that take Lines merely append SQL for the caller to
 * run with its own statements, so nothing happens until those lines are sent. Entries are found by
 * the pair Table_Id and Doc_ID, or by HTable_ID and HDoc_ID for a head document.
 */
#include "BuhPosting.h"
#include "WriteJournal.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BuhRecords.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "QueryUtils.h"
#include "SessionSettings.h"
#include "SqlUtils.h"

#include <QtCore/QRegularExpression>
#include <libpq-fe.h>
#include <memory>
#include <vector>

// Called with a prepared line that cannot be posted as it stands; it may change Entry in place.
// When it is not set or returns false, the whole posting ends with nothing written.
std::function<bool(TProvRec& Entry)> PostingEntryFormHook;

namespace {

QString Q(const QString& S) { return QuoteSqlStr(S); }
QString N(int V) { return SqlIntLiteral(V); }
QString Tid(const QString& Table) { return Q(Table.toLower()); }
const QString kRegCaption = QStringLiteral("Дата регистрации");

// Table and column names given by the code that builds a statement.
QString Ident(const QString& Name) {
  // A name cannot be quoted like a value, so it is checked instead. Only one plain identifier
  // passes; a name with a dot, such as a schema and a table, raises the exception.
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  if (!plain.match(Name).hasMatch()) throw EBuhException(QStringLiteral("Неверное имя в запросе: ") + Name);
  return Name;
}

// The first open date lies on or after the opening-balance date, so it alone decides; the
// section's check runs only to say why a date is refused, when Tell asks it.
bool DateOpen(int Budget, TDateTime Date, bool Tell = true) {
  // Without an open section a default one answers. The section's own check is reached only when
  // Date lies before the first open date.
  TBuhSection plain;
  TBuhSection* s = BuhSection() ? BuhSection() : &plain;
  return Date >= s->FirstOpenDate(Budget) || s->CheckDateOpen(Budget, Tell ? kRegCaption : QString(), Date);
}


QString Text(const TDataSet& Q, const char* Name) { return Q.FieldByName(QString::fromLatin1(Name))->AsString(); }

void SetText(TFldsRec& Rec, const char* Name, const QString& Value) { Rec.FieldByName(QString::fromLatin1(Name))->SetAsString(Value); }
void SetInt(TFldsRec& Rec, const char* Name, int Value) { Rec.FieldByName(QString::fromLatin1(Name))->SetAsInteger(Value); }

// The date part of an entry update: entries inside the closed period keep their date.
QString DateSetSql(const QString& Column, TDateTime DateDoc, TDateTime DateReg) {
  // The text begins with a comma, so it has to follow another assignment in SET. With the opening
  // date 1 January, an entry registered on 1 January keeps its date and one of 5 February takes
  // DateReg. An empty DateReg, or one not after the opening date, leaves all registration dates
  // alone and changes only DateDoc. Column may carry an alias for reading, but the assigned column
  // may not, as PostgreSQL refuses an alias there.
  QString s = QStringLiteral(",DateDoc=") + SqlDateLiteral(DateDoc);
  const TDateTime opening = OpeningBalanceDate();
  if (DateReg != TDateTime() && DateReg > opening)
    s += QStringLiteral(",DateReg=CASE WHEN ") + Column + QStringLiteral("<=") + SqlDateLiteral(opening) + QStringLiteral(" THEN ") + Column +
         QStringLiteral(" ELSE ") + SqlDateLiteral(DateReg) + QStringLiteral(" END");
  return s;
}

}  // namespace

// Used where an error or a refusal is already being handled: a failing ROLLBACK must not replace
// the error that the caller is about to rethrow.
void RollbackQuietly(TAmbQuery* Query) {
  try {
    Query->Close();
    RunQueryLines(Query, false, {QStringLiteral("ROLLBACK")});
  } catch (...) {
  }
}

// The plan id is lowered so that different spellings of it lead to the same lock.
// PostEntriesByTemplate asks for the shared form and sends it after BEGIN.
QString ChartLockSql(bool Exclusive) {
  return QStringLiteral("SELECT ") + (Exclusive ? QStringLiteral("AmbSerialize") : QStringLiteral("AmbSerializeShared")) +
         QStringLiteral("('buhplan', lower(") + Q(CurrentPlanId()) + QStringLiteral("))");
}

// Only an account that exists in the chart and has no sub-accounts passes. An empty one, a pattern
// with an asterisk, an unknown one and a parent all need correcting.
bool AccountNeedsFix(const QString& Acc) {
  const QString acc = Acc.trimmed();
  if (acc.isEmpty() || acc.contains(QLatin1Char('*'))) return true;
  TPlanRec plan(BuhDatabaseName());
  if (!ReadAccountByPath(plan, acc)) return true;
  return plan.FieldByName(QStringLiteral("TypeSub"))->GetAsInteger() != 0;
}

namespace {
// An account kept by source of finance takes no entry without its budget code.
bool AccountNeedsCbc(const QString& Acc) {
  TPlanRec plan(BuhDatabaseName());
  // An account that is not in the chart gives false here; AccountNeedsFix is what catches it.
  return ReadAccountByPath(plan, Acc.trimmed()) && plan.FieldByName(QStringLiteral("SrcFin"))->GetAsInteger() == 1;
}

// Asked only when the caller gave defaults, and after they were filled in, so what is still empty
// here has no source left. The chart is read only for a side whose CBC is empty.
bool EntryIncomplete(TProvRec& Rec) {
  auto text = [&](const char* F) { return Rec.FieldByName(QLatin1String(F))->GetAsString().trimmed(); };
  if (Rec.FieldByName(QStringLiteral("ZhoCode"))->GetAsInteger() == 0) return true;
  return (text("DebCBC").isEmpty() && AccountNeedsCbc(text("Deb"))) || (text("CreCBC").isEmpty() && AccountNeedsCbc(text("Cre")));
}
}  // namespace

// Returns the key of the first entry, or 0 when nothing was posted: no template, a closed date, a
// line refused in the form, or a template without lines. A database error is thrown on. Check
// governs the early date test and the correction of lines; the date test under the lock is made in
// either case.
int PostEntriesByTemplate(const QString& NumDoc, const QString& HTable, int HDocId, TDateTime DateDoc, TDateTime DateReg,
                          const QString& Table, int DocId, Currency Sum, const QString& DebAcc, const QString& CreAcc, int ZhoCode,
                          int Template, int BudCode, const QString& DebCBC, const QString& CreCBC, const QString& DebCOSGU,
                          const QString& CreCOSGU, int Reg, bool Check, const QString& EntryNo, const TEntryDefaults* Defaults) {
  if (Template == 0) return 0;
  // Before any entry window opens; the date is checked again under the lock anyway.
  if (Check && !DateOpen(BudCode, DateReg)) return 0;

  TProvRec rec(BuhDatabaseName());
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  // A template has a few lines: read whole, in one round trip, rather than through a cursor.
  q->AllResults = true;
  RunQueryLines(q.get(), true, {QStringLiteral("SELECT * FROM buhdoper"), QStringLiteral("WHERE hcode=") + N(Template), QStringLiteral("ORDER BY code")});
  const int own = OwnCouNo();
  const int reg = Reg == 0 ? own : Reg;
  const bool unidoc = Table.compare(QLatin1String("unidoc"), Qt::CaseInsensitive) == 0;
  // A template line may name the caller's accounts by a mark: ДБ takes DebAcc and КР takes CreAcc.
  // Any other text is the account itself.
  auto account = [&](const QString& Line) {
    const QString a = Line.trimmed();
    if (a == QStringLiteral("ДБ")) return DebAcc;
    if (a == QStringLiteral("КР")) return CreAcc;
    return a;
  };
  // The caller's argument wins over the template's column, and the fallback serves only when both
  // are empty. COSGU is given no fallback, so it may stay empty.
  auto either = [&](const QString& Arg, const char* Column, const QString& Fallback = QString()) {
    const QString v = Arg.isEmpty() ? Text(*q, Column) : Arg;
    return v.isEmpty() ? Fallback : v;
  };

  // Every line is made ready, and corrected where needed, before anything is written.
  std::vector<std::unique_ptr<TFldsRec>> entries;
  for (q->First(); !q->Eof(); q->Next()) {
    const QString sign = Text(*q, "Sign");
    const double value = q->FieldByName(QStringLiteral("Value"))->AsFloat();
    const QString deb = account(Text(*q, "Deb"));
    const QString cre = account(Text(*q, "Cre"));
    // One record serves all lines, so it is emptied first, or a value of the previous line,
    // including one changed in the form, would carry over.
    rec.ClearValues();
    SetText(rec, "NumDoc", NumDoc);
    rec.FieldByName(QStringLiteral("DateDoc"))->SetAsDateTime(DateDoc);
    rec.FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(DateReg);
    SetText(rec, "HTable_Id", HTable);
    SetInt(rec, "HDoc_Id", HDocId);
    SetText(rec, "Table_Id", Table);
    SetInt(rec, "Doc_Id", DocId);
    SetText(rec, "Deb", deb);
    SetText(rec, "Cre", cre);
    rec.FieldByName(QStringLiteral("SumPrv"))->SetAsCurrency(TemplateLineSum(sign, value, Sum));
    SetText(rec, "Comm", Text(*q, "Comm"));
    SetText(rec, "Sign", sign);
    rec.FieldByName(QStringLiteral("Value"))->SetAsFloat(value);
    SetInt(rec, "BudCode", BudCode);
    SetText(rec, "DebCBC", either(DebCBC, "DebCBC", Defaults ? Defaults->DebCBC : QString()));
    SetText(rec, "CreCBC", either(CreCBC, "CreCBC", Defaults ? Defaults->CreCBC : QString()));
    SetText(rec, "DebCOSGU", either(DebCOSGU, "DebCOSGU"));
    SetText(rec, "CreCOSGU", either(CreCOSGU, "CreCOSGU"));
    // Only entries of unidoc carry the document's centre in Reg; the others carry the own centre.
    // Both sides, DebReg and CreReg, take the document's centre in either case.
    SetInt(rec, "Reg", unidoc ? reg : own);
    SetInt(rec, "DebReg", reg);
    SetInt(rec, "CreReg", reg);
    if (!EntryNo.isEmpty()) SetText(rec, "NN_Prov", EntryNo);
    // The argument comes first, then the template line, then the defaults, each used only when the
    // one before is 0.
    const int zho = ZhoCode != 0 ? ZhoCode : q->FieldByName(QStringLiteral("ZhoCode"))->AsInteger();
    SetInt(rec, "ZhoCode", zho != 0 || !Defaults ? zho : Defaults->ZhoCode);
    // The form opens before this function begins its transaction or takes the lock, so a user who
    // thinks for long holds up nobody through them. A refusal on the third line also drops the
    // first two, as none is written yet.
    if (Check && (AccountNeedsFix(deb) || AccountNeedsFix(cre) || (Defaults && EntryIncomplete(rec))))
      if (!PostingEntryFormHook || !PostingEntryFormHook(rec)) return 0;
    // A copy is kept because rec is cleared for the next line; it holds the values as corrected in
    // the form.
    entries.push_back(std::make_unique<TFldsRec>(static_cast<const TFldsRec&>(rec)));
  }
  q->Close();
  if (entries.empty()) return 0;

  // Inside a caller's transaction this function sends no BEGIN, COMMIT or ROLLBACK: on an error
  // the caller has to roll back. The lock then lasts until the caller's transaction ends.
  const bool own_tx = !QueryInTransaction(q.get());
  // Without a document the entries belong to the first one: its key is drawn beforehand.
  const bool selfDoc = DocId == 0;
  int first = 0;
  try {
    // A closing takes the chart exclusively and may have moved the closed period meanwhile:
    // the date is read again under the lock, in the round trip that takes it.
    q->AllResults = false;
    // The date query comes last because its row is the answer read below. For entries without a
    // document the same row also brings the key drawn from the sequence of buhprov.
    RunQueryLines(q.get(), true,
                  {own_tx ? QStringLiteral("BEGIN;") : QString(), ChartLockSql(false) + QLatin1Char(';'),
                   selfDoc ? QStringLiteral("SELECT o.FirstOpen,nextval(pg_get_serial_sequence('buhprov','keyprov')) FROM (") +
                                 FirstOpenDateSql(BudCode) + QStringLiteral(") o")
                           : FirstOpenDateSql(BudCode)});
    const bool open = DateReg >= q->Fields(0)->AsDateTime();
    if (selfDoc) first = q->Fields(1)->AsInteger();
    q->Close();
    if (!open) {
      // Told after the rollback: a closing elsewhere must not wait for the box to be closed.
      if (own_tx) RollbackQuietly(q.get());
      // Called for its message only; the refusal is already decided by the date read under the
      // lock.
      DateOpen(BudCode, DateReg);
      return 0;
    }
    // All lines in one statement, the keys in the template's order.
    QStringList names, rows, values;
    for (const auto& e : entries) {
      rec.ClearValues();
      // The values return to a TProvRec, which builds the columns for BUHPROV.
      rec.AssignValues(*e);
      if (selfDoc) SetInt(rec, "Doc_Id", first);
      rec.InsertColumns(names, values);
      // With the drawn key 501, the first row is inserted with KeyProv 501 and the rest with
      // DEFAULT, which draws their keys from the sequence, while Doc_Id is 501 in all of them.
      if (selfDoc) values.prepend(rows.isEmpty() ? N(first) : QStringLiteral("DEFAULT"));
      rows << QLatin1Char('(') + values.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    if (selfDoc) names.prepend(QStringLiteral("KeyProv"));
    q->AllResults = true;
    // The inserted keys and the COMMIT come back in one round trip, so AllResults is on to keep
    // both results.
    RunQueryLines(q.get(), true,
                  {QStringLiteral("INSERT INTO BUHPROV(") + names.join(QLatin1Char(',')) + QStringLiteral(") VALUES"), rows.join(QStringLiteral(",\n")),
                   QStringLiteral("RETURNING KeyProv;"), own_tx ? QStringLiteral("COMMIT") : QString()});
    // For an existing document the first key is known only now, from the first returned row.
    if (!selfDoc) first = q->Fields(0)->AsInteger();
    // Entries posted for a document still open are its to take back.
    if (TWriteJournal* journal = TWriteJournal::Active())
      for (q->First(); !q->Eof(); q->Next())
        journal->NoteInserted(BuhDatabaseName(), QStringLiteral("BUHPROV"), QStringLiteral("KeyProv=") + N(q->Fields(0)->AsInteger()));
    // A failed COMMIT comes after the inserted rows.
    q->NextResultSet();
    q->Close();
  } catch (...) {
    if (own_tx) RollbackQuietly(q.get());
    throw;
  }
  return first;
}

// No semicolon at the end, so the caller can add further conditions or must close the statement
// itself.
void AddDocEntriesWhere(QStringList& Lines, const QString& Table, int DocId) {
  Lines << QStringLiteral("WHERE Table_Id=") + Tid(Table) << QStringLiteral("AND Doc_ID=") + N(DocId);
}

void AddDelDocEntriesSql(QStringList& Lines, const QString& Table, int DocId) {
  Lines << QStringLiteral("SELECT buhDelProvDoc(") + Tid(Table) + QLatin1Char(',') + N(DocId) + QStringLiteral(");");
}

// The table and field names go to the server function as quoted text values, so they do not pass
// through Ident as they do in UpdateDetailEntriesSql.
void AddDelDetailEntriesSql(QStringList& Lines, const QString& EntryTable, int MasterId, const QString& DetailTable,
                            const QString& DetailKeyField, const QString& MasterKeyField) {
  Lines << QStringLiteral("SELECT buhDocDelDetail(") + Tid(EntryTable) + QLatin1Char(',') + N(MasterId) + QLatin1Char(',') + Q(DetailTable) +
               QLatin1Char(',') + Q(DetailKeyField) + QLatin1Char(',') + Q(MasterKeyField) + QStringLiteral(");");
}

// NumDoc and DateDoc change in all entries of the document, whereas DateReg moves only in those
// registered after the opening date.
void UpdateDocEntriesSql(QStringList& Lines, const QString& Table, int DocId, const QString& NumDoc, TDateTime DateDoc,
                         TDateTime DateReg) {
  Lines << QStringLiteral("UPDATE BUHPROV SET") << QStringLiteral("NumDoc=") + Q(NumDoc) + DateSetSql(QStringLiteral("DateReg"), DateDoc, DateReg)
        << QStringLiteral("WHERE Table_Id=") + Tid(Table) << QStringLiteral("AND Doc_ID=") + N(DocId) + QLatin1Char(';');
}

// Reaches the entries of all detail rows of one master: an entry's Doc_ID is the key of its detail
// row, and that row points to MasterId. The registration date is read as p.DateReg because the
// detail table may have a column of that name too, which would make the bare name ambiguous.
void UpdateDetailEntriesSql(QStringList& Lines, const QString& EntryTable, int MasterId, const QString& DetailTable,
                            const QString& DetailKeyField, const QString& MasterKeyField, const QString& NumDoc, TDateTime DateDoc,
                            TDateTime DateReg) {
  Lines << QStringLiteral("UPDATE BUHPROV p SET") << QStringLiteral(" NumDoc=") + Q(NumDoc) + DateSetSql(QStringLiteral("p.DateReg"), DateDoc, DateReg)
        << QStringLiteral("FROM ") + Ident(DetailTable) + QStringLiteral(" d") << QStringLiteral("WHERE p.Table_Id=") + Tid(EntryTable)
        << QStringLiteral("AND p.Doc_ID=d.") + Ident(DetailKeyField)
        << QStringLiteral("AND d.") + Ident(MasterKeyField) + QLatin1Char('=') + N(MasterId) + QLatin1Char(';');
}

void DeleteRecordEntries(TTableRec& Rec) {
  // Of a key with several fields the first one is taken, so for "Id,Reg" the entries are sought by
  // Id.
  const QString key = Rec.PrimaryFields().section(QLatin1Char(','), 0, 0).trimmed();
  QStringList lines;
  AddDelDocEntriesSql(lines, Rec.RecName(), Rec.FieldByName(key)->GetAsInteger());
  TAmbQuery* q = Rec.Query();
  q->Close();
  RunQueryLines(q, false, lines);
}

// A head document, when given, decides alone, and Table and DocId are then not looked at. With
// HDocId 0 the entries of the single document are meant.
QString DocEntriesCond(const QString& HTable, int HDocId, const QString& Table, int DocId) {
  if (HDocId != 0) return QStringLiteral("HTable_ID=") + Tid(HTable) + QStringLiteral(" AND HDoc_ID=") + N(HDocId);
  return QStringLiteral("Table_Id=") + Tid(Table) + QStringLiteral(" AND Doc_ID=") + N(DocId);
}

int CountDocEntriesBefore(TAmbQuery* Query, const QString& HTable, int HDocId, const QString& Table, int DocId, TDateTime Date) {
  QStringList lines{QStringLiteral("SELECT COUNT(keyprov) FROM BUHPROV"), QStringLiteral("WHERE ") + DocEntriesCond(HTable, HDocId, Table, DocId)};
  // The comparison is strict, so entries registered on Date itself are not counted. An empty date
  // counts all entries of the document.
  if (Date != TDateTime()) lines << QStringLiteral("AND DateReg<") + SqlDateLiteral(Date);
  Query->Close();
  RunQueryLines(Query, true, lines);
  const int n = Query->Fields(0)->AsInteger();
  Query->Close();
  return n;
}

// Works out the sums of a document's entries again from the Sign and Value kept in each and a new
// BaseSum. The result tells whether any row had to change.
bool RecalcDocEntrySums(const QString& Table, int DocId, Currency BaseSum) {
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  RunQueryLines(q.get(), true, {QStringLiteral("SELECT keyprov,Sign,Value,SumPrv FROM BUHPROV"), QStringLiteral("WHERE Table_Id=") + Tid(Table),
                                QStringLiteral("AND Doc_Id=") + N(DocId), QStringLiteral("ORDER BY keyprov")});
  QStringList updates;
  for (q->First(); !q->Eof(); q->Next()) {
    const QString sign = Text(*q, "Sign");
    // An entry with this sign does not follow the base sum and keeps the sum it has.
    if (sign == QLatin1String("=")) continue;
    // The sum as it will stand in the row.
    const Currency written = TemplateLineSum(sign, q->FieldByName(QStringLiteral("Value"))->AsFloat(), BaseSum).Round(2, TRoundMode::HalfAway);
    if (!q->FieldByName(QStringLiteral("SumPrv"))->IsNull() && written == q->FieldByName(QStringLiteral("SumPrv"))->AsCurrency()) continue;
    updates << QStringLiteral("UPDATE BUHPROV SET SumPrv=") + SqlCurrLiteral(written) + QStringLiteral(" WHERE keyprov=") +
                   N(q->FieldByName(QStringLiteral("keyprov"))->AsInteger()) + QLatin1Char(';');
  }
  q->Close();
  if (updates.isEmpty()) return false;
  RunQueryLines(q.get(), false, updates);
  return true;
}

// Appends a statement that copies the entries of SrcDocId to NewDocId with the sums negated. An
// entry of 250 gets a twin of -250 on the same accounts, so the two cancel in the turnovers. The
// source entries are not touched.
void StornoDocEntriesSql(QStringList& Lines, const QString& Table, int SrcDocId, const QString& HTable, int HDocId, int NewDocId,
                         TDateTime DateDoc, TDateTime DateReg) {
  TProvRec rec(BuhDatabaseName());
  QStringList fixed{QStringLiteral("SumPrv"), QStringLiteral("Shuser"), QStringLiteral("HTable_id"), QStringLiteral("HDoc_id"),
                    QStringLiteral("Table_Id"), QStringLiteral("Doc_ID"), QStringLiteral("DateDoc"), QStringLiteral("DateReg")};
  // Pairs with the column names above by position, so an item added to one list needs its partner
  // at the same place in the other.
  QStringList values{QStringLiteral("-SumPrv"), Q(CurrentLoginName().left(8)), Tid(HTable), N(HDocId), Tid(Table), N(NewDocId),
                     SqlDateLiteral(DateDoc), SqlDateLiteral(DateReg)};
  // These columns are added only where the table has them, since naming an absent one would make
  // the whole INSERT fail.
  if (HasExeIdField(rec)) {
    fixed << QStringLiteral("ExeId");
    values << N(SettingsStore() ? SettingsStore()->FileId() : 0);
  }
  if (HasChangeLogFields(rec)) {
    TAmbDatabase* db = FindAmbDatabase(BuhDatabaseName());
    fixed << QStringLiteral("ChgDate") << QStringLiteral("UserID");
    values << QStringLiteral("LOCALTIMESTAMP") << N(db ? db->GetUserCode() : 0);
  }
  QStringList others;
  for (const TFldRec* f : rec.Fields()) {
    const QString& name = f->FieldName();
    // The key is left out so that each copy draws its own. The remaining columns are copied by
    // name, so a column added to the record is carried over without a change here; names are
    // compared without regard to case.
    if (name.compare(QLatin1String("KeyProv"), Qt::CaseInsensitive) == 0) continue;
    bool skip = false;
    for (const QString& c : fixed) skip = skip || c.compare(name, Qt::CaseInsensitive) == 0;
    if (!skip) others << name;
  }
  // The order by KeyProv gives the copies their new keys in the sequence of the source entries.
  Lines << QStringLiteral("INSERT INTO BUHPROV(") + fixed.join(QLatin1Char(',')) + QLatin1Char(',') + others.join(QLatin1Char(',')) + QLatin1Char(')')
        << QStringLiteral("SELECT ") + values.join(QLatin1Char(',')) + QLatin1Char(',') + others.join(QLatin1Char(','))
        << QStringLiteral("FROM BUHPROV") << QStringLiteral("WHERE Table_Id=") + Tid(Table)
        << QStringLiteral("AND Doc_ID=") + N(SrcDocId) << QStringLiteral("ORDER BY KeyProv;");
}

// A pair of accounts is refused as soon as one row of BuhPrvInvalid matches on both sides at once;
// a match on the debit or the credit alone does not count. A database without that table has no
// such rule, so every pair passes.
bool EntryAccountsAllowed(TAmbQuery* Query, const QString& DebAcc, const QString& CreAcc) {
  if (!TableExists(QStringLiteral("BuhPrvInvalid"), Query->DatabaseName())) return true;
  Query->Close();
  RunQueryLines(Query, true, {QStringLiteral("SELECT COUNT(*)"), QStringLiteral("FROM BuhPrvInvalid"),
                              QStringLiteral("WHERE ") + AccOrSubAccCondSql(QStringLiteral("Deb"), DebAcc),
                              QStringLiteral("AND ") + AccOrSubAccCondSql(QStringLiteral("Cre"), CreAcc)});
  const bool allowed = Query->Fields(0)->AsInteger() == 0;
  Query->Close();
  return allowed;
}
