/*
 * Reads and writes the stock tables so that documents, lines, fees, taxes and card quantities
 * change together. Constructors bind a record to its table and key, and BuildSql and AfterBuildSql
 * surround the base class's statement with database functions that take quantities off the cards,
 * recompute the document's sums and put quantities back. The DoUpdate and DoDelete overrides run
 * such a batch in one transaction. Tax rows of all owners share storlst: LsnCode 0 marks the
 * document's own, otherwise ForLsf tells a fee's key from a line's.
 */
#include "StorRec.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "QueryException.h"
#include "RspRecords.h"
#include "SqlUtils.h"
#include "StorCardRoutines.h"
#include "QueryUtils.h"
#include "WriteJournal.h"


namespace {

constexpr int kApTypeAssets = 8;

// An empty Database means the current one. The fields exist only after this has run, so
// constructors set decimals and write flags afterwards.
void OpenRec(TTableRec& Rec, const QString& Database, const QString& Table, const QString& Key) {
  Rec.SetDatabaseName(Database.isEmpty() ? CurrentDatabaseName() : Database);
  Rec.SetRecName(Table);
  Rec.Reopen();
  Rec.SetKeyFields(Key, QString());
}

// Names that are missing or not float fields are skipped silently, so a misspelt name simply has
// no effect.
void SetDecimals(TTableRec& Rec, std::initializer_list<const char*> Names, int Decimals) {
  for (const char* n : Names)
    if (auto* f = dynamic_cast<TFldFloat*>(Rec.FindField(QLatin1String(n)))) f->SetDecimals(Decimals);
}

// The key comes from the saved values and not from the editable field, so statements address the
// row as it is stored.
int SavedKey(const TTableRec& Rec) { return FieldIntOf(*Rec.FldsSav(), Rec.PrimaryFields()); }

// A missing field and a NULL both count as zero.
Quantity QtyOf(const TFldsRec& Rec, const char* Name) {
  const TFldRec* f = Rec.FindField(QLatin1String(Name));
  return f && !f->IsNull() ? Quantity::FromDouble(f->GetAsFloat()) : Quantity();
}

Currency CurOf(const TFldsRec& Rec, const char* Name) {
  const TFldRec* f = Rec.FindField(QLatin1String(Name));
  return f && !f->IsNull() ? f->GetAsCurrency() : Currency();
}

// A field the record lacks is skipped.
void SetQty(TFldsRec& Rec, const char* Name, Quantity Q) {
  if (TFldRec* f = Rec.FindField(QLatin1String(Name))) f->SetAsFloat(Q.ToDouble());
}

void SetCur(TFldsRec& Rec, const char* Name, Currency C) {
  if (TFldRec* f = Rec.FindField(QLatin1String(Name))) f->SetAsCurrency(C);
}

// Units per package: 0 (or none) counts as 1.
Quantity OnePerZero(TFldsRec& Rec, const char* Name) {
  Quantity q = QtyOf(Rec, Name);
  if (q.IsZero()) {
    // The 1 is also written back, so the stored pack size agrees with the unit counts worked out
    // from it.
    q = Quantity::FromInt(1);
    SetQty(Rec, Name, q);
  }
  return q;
}

// Target becomes Count times PerPack, for instance 2.5 packs of 12 give 30 units. Nothing is
// written when the record lacks either field.
void SetProduct(TFldsRec& Rec, const char* Target, const char* Count, Quantity PerPack) {
  if (Rec.FindField(QLatin1String(Target)) && Rec.FindField(QLatin1String(Count)))
    SetQty(Rec, Target, QtyOf(Rec, Count).Mul(PerPack, TRoundMode::HalfAway));
}

// The base class may leave its last statement open, and without the semicolon the next call would
// run into it. An empty list or a closed statement stays as it is.
void Terminate(QStringList& Lines) {
  if (!Lines.isEmpty() && !Lines.last().endsWith(QLatin1Char(';'))) Lines.last() += QLatin1Char(';');
}

// Gives one complete statement, such as SELECT StorDocCalcSum(15); for key 15. The function name
// goes in as it stands, so pass only a literal from the code.
QString Call(const char* Function, int Key) {
  return QStringLiteral("SELECT %1(%2);").arg(QLatin1String(Function), SqlIntLiteral(Key));
}

// The location is a text column, which the record takes for a memo and would leave out of its
// writes: the card and line windows edit it as plain text.
void WriteLocation(TTableRec& Rec) {
  if (TFldRec* f = Rec.FindField(QStringLiteral("Mesto"))) f->SetNotWritten(false);
}

}  // namespace

// ---- card ----

TStorCardRec::TStorCardRec(const QString& DatabaseName) {
  OpenRec(*this, DatabaseName, QStringLiteral("storcard"), QStringLiteral("keycard"));
  SetDecimals(*this, {"edpac", "cntpac", "cnt", "restcntpac", "restcnt"}, 3);
  // A unit price may have more kopeck fractions than a sum: 4 × 2.555 is 10.22.
  SetDecimals(*this, {"cost"}, 4);
  WriteLocation(*this);
}

// A cleared card starts with one unit per pack, so that its pack and unit counts agree.
void TStorCardRec::ClearValues() {
  TTableRec::ClearValues();
  SetQty(*this, "EdPac", Quantity::FromInt(1));
}

// The unit counts are derived at every insert and update, so values put into Cnt or RestCnt by
// hand are overwritten. With EdPac 10, CntPac 3 and RestCntPac 5 they become 30 and 50.
void TStorCardRec::Normalise() {
  const Quantity per = OnePerZero(*this, "EdPac");
  SetProduct(*this, "Cnt", "CntPac", per);
  SetProduct(*this, "RestCnt", "RestCntPac", per);
}

bool TStorCardRec::Insert() {
  Normalise();
  return TTableRec::Insert();
}

bool TStorCardRec::Update() {
  Normalise();
  return TTableRec::Update();
}

bool TStorCardRec::Delete() {
  // The card is locked first, so a line another clerk is booking on it is committed before the
  // check reads the lines: a card is never deleted under a line.
  const QString key = SqlIntLiteral(FieldByName(QStringLiteral("KeyCard"))->GetAsInteger());
  TAmbQuery q;
  q.SetDatabaseName(DatabaseName());
  // A local exception type carries a plain refusal of the base Delete out of the transaction body,
  // so that the transaction ends as failed and the caller still gets false.
  struct TNotDeleted {};
  bool done = false;
  try {
    RunInTransaction(&q, [&] {
    RunQueryLines(&q, false, {QStringLiteral("SELECT 1 FROM storcard WHERE KeyCard=") + key + QStringLiteral(" FOR UPDATE")});
    q.Close();
    // A card counts as used whether a line takes from it or puts onto it.
    RunQueryLines(&q, true, {QStringLiteral("SELECT EXISTS (SELECT 1 FROM storlsn WHERE CardSrc=") + key + QStringLiteral(" OR CardDst=") + key +
                                 QLatin1Char(')')});
    const bool used = q.Fields(0)->AsBoolean();
    q.Close();
    // This error passes through to the caller with its text, unlike a failed delete, which just
    // returns false.
    if (used) throw EAmbError(QStringLiteral("Запись удалить нельзя - есть ссылки."));
    done = TTableRec::Delete();
    if (!done) throw TNotDeleted{};
    });
  } catch (const TNotDeleted&) {
    return false;
  }
  return done;
}

// ---- document ----

TStorDocRec::TStorDocRec(const QString& DatabaseName) {
  OpenRec(*this, DatabaseName, QStringLiteral("stordoc"), QStringLiteral("keydoc"));
  TakeCopy();
}

TStorDocRec::~TStorDocRec() = default;

// Copies only the field values, as the baseline for FieldsChanged. It is renewed after
// construction, clearing, reading and each successful save.
void TStorDocRec::TakeCopy() { FSavedCopy = std::make_unique<TFldsRec>(static_cast<const TFldsRec&>(*this)); }

// True when a named field differs from the baseline; without a baseline nothing counts as changed.
bool TStorDocRec::FieldsChanged(const QString& Names) const {
  return FSavedCopy && CompareRecords(*this, *FSavedCopy, Names, true) != 0;
}

// DatePer is the first day of DateReg's month, so the 17th becomes the 1st, and an empty DateReg
// empties it. It is set again before each insert and update, so a value entered by hand does not
// last.
void TStorDocRec::SetDatePer() {
  TFldRec* per = FindField(QStringLiteral("DatePer"));
  const TFldRec* reg = FindField(QStringLiteral("DateReg"));
  if (!per || !reg) return;
  if (reg->IsNull()) {
    per->Clear();
    return;
  }
  int y = 0, m = 0, d = 0;
  reg->GetAsDateTime().DecodeDate(y, m, d);
  per->StoreAsDateTime(TDateTime::EncodeDate(y, m, 1));
}

void TStorDocRec::ClearValues() {
  TTableRec::ClearValues();
  TakeCopy();
}

bool TStorDocRec::Read() {
  const bool found = TTableRec::Read();
  // Taken even when no row was found, so that the baseline matches what the record now holds.
  TakeCopy();
  return found;
}

bool TStorDocRec::Insert() {
  const bool ok = TTableRec::Insert();
  if (ok) TakeCopy();
  return ok;
}

bool TStorDocRec::Update() {
  const bool ok = TTableRec::Update();
  // A failed save keeps the old copy, so that its retry still sees the change.
  if (ok) TakeCopy();
  return ok;
}

bool TStorDocRec::DoInsert() {
  SetDatePer();
  return TTableRec::DoInsert();
}

bool TStorDocRec::DoUpdate() {
  SetDatePer();
  // These note which hooks really ran; the pending flags themselves stay untouched until the
  // transaction has succeeded.
  bool entries = false, after = false;
  const bool ok = RunRecordTransaction(*this, [&] {
    if (!TTableRec::DoUpdate()) return false;
    // The hooks run after the header is written but inside the same transaction, so a hook
    // returning false fails the whole save.
    if (EntriesPending && StorHooks::BuildStorDocEntries) {
      if (!StorHooks::BuildStorDocEntries(*this)) return false;
      entries = true;
    }
    if (AfterWritePending && StorHooks::StorDocAfterWrite) {
      if (!StorHooks::StorDocAfterWrite(*this)) return false;
      after = true;
    }
    return true;
  });
  if (ok) {
    // A flag is dropped after its hook has run, or when no hook is installed to serve it. After a
    // failed save both stay set, and the next attempt does the work again.
    if (entries || !StorHooks::BuildStorDocEntries) EntriesPending = false;
    if (after || !StorHooks::StorDocAfterWrite) AfterWritePending = false;
  }
  return ok;
}

bool TStorDocRec::DoDelete() {
  return RunRecordTransaction(*this, [&] { return TTableRec::DoDelete(); });
}

void TStorDocRec::BuildSql(int Kind, QStringList& Lines) {
  const int doc = SavedKey(*this);
  const QString key = SqlIntLiteral(doc);
  switch (Kind) {
    case 2:
      // The order matters: quantities leave the cards under the old header, the header changes,
      // the sums are recomputed, and the quantities return under the new values.
      Lines << Call("StorDocCardDel", doc);
      TTableRec::BuildSql(2, Lines);
      Terminate(Lines);
      Lines << Call("StorDocCalcSum", doc) << Call("StorDocCardAdd", doc);
      break;
    case 3:
      // The cards are released first, while the document's lines still exist to say what was
      // booked. Rows that refer to the document go next and the header goes last.
      Lines << Call("StorDocCardDel", doc) << QStringLiteral("DELETE FROM storlst WHERE DocCode=") + key + QLatin1Char(';')
            << QStringLiteral("DELETE FROM storlsf WHERE DocCode=") + key + QLatin1Char(';')
            << QStringLiteral("DELETE FROM storlsn WHERE DocCode=") + key + QLatin1Char(';')
            // Every entry of the document: the header's and price differences', and those of its
            // lines, fees and taxes, which name the document as their header.
            << QStringLiteral("DELETE FROM BUHPROV")
            << QStringLiteral("WHERE (Table_Id IN (%1,%2) AND Doc_Id=%3)")
                   .arg(SqlStrLiteral(kStorDocTable), SqlStrLiteral(kStorDiffTable), key)
            << QStringLiteral("OR (HTable_Id=%1 AND HDoc_Id=%2);").arg(SqlStrLiteral(kStorDocTable), key);
      DeleteLinkedRspDoc(Lines, kStorDocTable, doc);
      TTableRec::BuildSql(3, Lines);
      Terminate(Lines);
      break;
    default: TTableRec::BuildSql(Kind, Lines); break;
  }
}

// Puts the whole document back on the tax of its type. All tax rows go, including those of lines
// and fees, whose PersNlg is reset to match, and the tax named by the type's NlgCode is inserted
// as a document row.
bool TStorDocRec::RebuildDocTaxes() {
  const QString key = SqlIntLiteral(SavedKey(*this));
  // The new row starts with a zero sum, and the closing StorDocCalcSum runs once it is in place. A
  // type whose NlgCode matches no tax leaves the document without tax rows; a tax without a
  // stordefop row gets Oper 0.
  const QStringList sql{
      QStringLiteral("DELETE FROM storlst WHERE DocCode=") + key + QLatin1Char(';'),
      QStringLiteral("UPDATE storlsn SET PersNlg=0 WHERE DocCode=") + key + QLatin1Char(';'),
      QStringLiteral("UPDATE storlsf SET PersNlg=0 WHERE DocCode=") + key + QLatin1Char(';'),
      QStringLiteral("INSERT INTO storlst (DocCode,LsnCode,TaxCode,Operation,Argument,Oper,SumAll,ForLsf,CstType)"),
      QStringLiteral("SELECT ") + key + QStringLiteral(",0,Tax.KeyTax,Tax.Operation,Tax.Argument,COALESCE(Op.OpCode,0),0,0,0"),
      QStringLiteral("FROM stordoc Doc"),
      QStringLiteral("JOIN stordocdef Def ON Def.KeyDoc=Doc.DefCode"),
      QStringLiteral("JOIN Tax Tax ON Tax.keytax=Def.NlgCode"),
      QStringLiteral("LEFT OUTER JOIN stordefop Op ON"),
      QStringLiteral("(Op.NFType=0 AND Op.DefCode=Doc.DefCode AND Op.TFCode=Tax.KeyTax)"),
      QStringLiteral("WHERE Doc.KeyDoc=") + key + QLatin1Char(';'),
      Call("StorDocCalcSum", SavedKey(*this))};
  return RunRecordBatch(*this, sql);
}

// ---- line ----

void ApplyAverageSourceRule(TStorAvgLine& Line, Quantity Remainder) {
  // Only a line that empties its card is adjusted; with anything left on the card the source
  // values stay as entered.
  if (!Remainder.IsZero()) return;
  Line.SumSrc = Line.SumDst;
  // Equal pack counts take the price over unchanged. Otherwise it is divided out: 100.00 over 3
  // packs is 3333 kopecks after rounding, so 33.33. No packs gives a zero price.
  if (Line.CPacSrc == Line.CntPac)
    Line.CostSrc = Line.CostDst;
  else if (Line.CPacSrc.IsZero())
    Line.CostSrc = Currency();
  else
    // Kopecks of sum / packages, rounded once, half away from zero.
    Line.CostSrc = Currency::FromRaw(
        amb::DivRound(static_cast<__int128>(Line.SumSrc.Raw()) * Quantity::Scale, static_cast<__int128>(Line.CPacSrc.Raw()) * 100,
                      TRoundMode::HalfAway) *
        100);
}

TStorLsnRec::TStorLsnRec(const QString& DatabaseName) {
  OpenRec(*this, DatabaseName, QStringLiteral("storlsn"), QStringLiteral("keylsn"));
  SetDecimals(*this, {"edpsrc", "cntsrc", "cpacsrc", "edpdst", "cnt", "cntpac"}, 3);
  WriteLocation(*this);
}

// Both pack sizes start at 1, on the source and the destination side.
void TStorLsnRec::ClearValues() {
  TTableRec::ClearValues();
  SetQty(*this, "EdpSrc", Quantity::FromInt(1));
  SetQty(*this, "EdpDst", Quantity::FromInt(1));
}

// Each side has its own pack size: 2 source packs of 10 give CntSrc 20, and 4 destination packs of
// 5 give Cnt 20. Values put into the unit counts directly are replaced.
void TStorLsnRec::Normalise() {
  const Quantity src = OnePerZero(*this, "EdpSrc");
  const Quantity dst = OnePerZero(*this, "EdpDst");
  SetProduct(*this, "CntSrc", "CPacSrc", src);
  SetProduct(*this, "Cnt", "CntPac", dst);
}

bool TStorLsnRec::Insert() {
  Normalise();
  if (!TTableRec::Insert()) return false;
  // The procedure gave the line its destination card.
  if (TFldRec* dst = FindField(QStringLiteral("CardDst"))) {
    std::unique_ptr<TAmbQuery> q = std::make_unique<TAmbQuery>();
    q->SetDatabaseName(DatabaseName());
    q->SQL().Assign({QStringLiteral("SELECT CardDst FROM storlsn WHERE KeyLsn=") + SqlIntLiteral(SavedKey(*this))});
    // The line is already stored, so a failed read does not fail the insert; the record then just
    // keeps the CardDst it had.
    if (TryRunQuery(q.get(), true) && !q->IsEmpty()) dst->SetAsInteger(q->Fields(0)->AsInteger());
    SaveKeyValues();
  }
  return true;
}

// Tells the journal which rows besides the line itself a save may touch through the database
// functions. It is called once before the write and once after it.
void TStorLsnRec::NoteOwnWrites(TWriteJournal& Journal, int Action, bool After) {
  const QString db = DatabaseName();
  const QString doc = SqlIntLiteral(FieldIntOf(*this, QStringLiteral("DocCode")));
  // The destination card is found or made by the item, so every card of the item may change.
  QStringList cards{QStringLiteral("NomCode=") + SqlIntLiteral(FieldIntOf(*this, QStringLiteral("NomDst")))};
  for (const char* name : {"CardSrc", "CardDst"})
    if (const int card = FieldIntOf(*this, QLatin1String(name))) cards << QStringLiteral("KeyCard=") + SqlIntLiteral(card);
  // The cards the stored line stands on.
  if (Action != 1)
    cards << QStringLiteral("KeyCard IN (SELECT CardSrc FROM storlsn WHERE KeyLsn=%1 UNION SELECT CardDst FROM storlsn WHERE KeyLsn=%1)")
                 .arg(SqlIntLiteral(SavedKey(*this)));
  // Joined with OR, for example NomCode=7 OR KeyCard=12. The item's condition is present in every
  // case, so the filter is never empty.
  const QString cardRows = cards.join(QStringLiteral(" OR "));
  // Before the write, existing rows that may change are noted: cards, the document header and its
  // taxes.
  if (!After) {
    Journal.NoteRowsBefore(db, QStringLiteral("storcard"), QStringLiteral("KeyCard"), cardRows);
    Journal.NoteRowsBefore(db, QStringLiteral("stordoc"), QStringLiteral("keydoc"), QStringLiteral("keydoc=") + doc);
    Journal.NoteRowsBefore(db, QStringLiteral("storlst"), QStringLiteral("KeyLst"), QStringLiteral("DocCode=") + doc);
    return;
  }
  // Afterwards only new rows are looked for. The header is left out, as saving a line adds no
  // document.
  Journal.NoteRowsInserted(db, QStringLiteral("storcard"), QStringLiteral("KeyCard"), cardRows);
  Journal.NoteRowsInserted(db, QStringLiteral("storlst"), QStringLiteral("KeyLst"), QStringLiteral("DocCode=") + doc);
}

bool TStorLsnRec::Update() {
  Normalise();
  return TTableRec::Update();
}

void TStorLsnRec::AfterBuildSql(int Kind, QStringList& Lines) {
  // Kind 1 is the insert, the one case whose calls cannot come from BuildSql, because the line has
  // no key until its statement has run. Updates and deletes add theirs there.
  if (Kind != 1) return;
  // The new key is the session's last value of the line identity.
  Lines << Call("StorDocCalcSum", FieldIntOf(*this, QStringLiteral("DocCode")))
        << QStringLiteral("SELECT StorLsnCardAdd(currval(pg_get_serial_sequence('storlsn','keylsn'))::int);");
  AddRestCheck(Lines);
}

void TStorLsnRec::AddRestCheck(QStringList& Lines) const {
  const int kind = FieldIntOf(*this, QStringLiteral("CardDef"));
  const int card = FieldIntOf(*this, QStringLiteral("CardSrc"));
  // Added after StorLsnCardAdd, so that the card is checked with this line already booked. It
  // applies only with a source card and a CardDef of 1 or 3, and only while CheckSourceRest is on.
  if (CheckSourceRest && card != 0 && (kind == 1 || kind == 3)) Lines << Call("StorCardCheckRest", card);
}

void TStorLsnRec::BuildSql(int Kind, QStringList& Lines) {
  const int line = SavedKey(*this);
  const int doc = FieldIntOf(*this, QStringLiteral("DocCode"));
  switch (Kind) {
    case 2:
      // The stored quantities must come off before the row changes, since afterwards the old
      // values are gone. DoUpdate may have done this already for an averaged line, and a second
      // call would take them off twice.
      if (!FCardTakenOff) Lines << Call("StorLsnCardDel", line);
      TTableRec::BuildSql(2, Lines);
      Terminate(Lines);
      Lines << Call("StorDocCalcSum", doc) << Call("StorLsnCardAdd", line);
      AddRestCheck(Lines);
      break;
    case 3:
      // The card is released while the line still exists, and the sums are computed once it is
      // gone.
      Lines << Call("StorLsnCardDel", line);
      TTableRec::BuildSql(3, Lines);
      Terminate(Lines);
      Lines << Call("StorDocCalcSum", doc);
      break;
    default: TTableRec::BuildSql(Kind, Lines); break;
  }
}

// False without a source card, and also when no hook is installed to answer for the document type.
bool TStorLsnRec::LineUsesAverageSource() const {
  if (FieldIntOf(*this, QStringLiteral("CardSrc")) == 0) return false;
  return StorHooks::DocTypeAveragesSource && StorHooks::DocTypeAveragesSource(FieldIntOf(*this, QStringLiteral("DefCode")));
}

void TStorLsnRec::ApplyAverageRule(Quantity Remainder) {
  // The values are given by position, so they must follow the field order of TStorAvgLine. Only
  // the source sum and price are written back, as the rule changes nothing else.
  TStorAvgLine l{QtyOf(*this, "CPacSrc"), QtyOf(*this, "CntPac"), CurOf(*this, "CostSrc"),
                 CurOf(*this, "CostDst"), CurOf(*this, "SumSrc"), CurOf(*this, "SumDst")};
  ApplyAverageSourceRule(l, Remainder);
  SetCur(*this, "SumSrc", l.SumSrc);
  SetCur(*this, "CostSrc", l.CostSrc);
}

bool TStorLsnRec::DoUpdate() {
  const bool ok = RunRecordTransaction(*this, [&] {
    if (LineUsesAverageSource()) {
      // The card's remainder without this line, read after taking the line off in this
      // transaction; the update below puts it back.
      RunStep({Call("StorLsnCardDel", SavedKey(*this))}, false);
      RunStep({QStringLiteral("SELECT CntPac FROM storcard WHERE KeyCard=") + SqlIntLiteral(FieldIntOf(*this, QStringLiteral("CardSrc")))}, true);
      // A card that is not found counts as holding nothing. If it holds 8 and the line takes 8,
      // the remainder is 0 and the average rule applies; with 10 on the card 2 remain and the
      // source values stay.
      const Quantity held = !Query()->IsEmpty() ? Quantity::FromDouble(Query()->Fields(0)->AsFloat()) : Quantity();
      Query()->Close();
      // What the card keeps once this line has taken its packages.
      ApplyAverageRule(held - QtyOf(*this, "CPacSrc"));
      // Tells BuildSql, which runs inside the update below, to leave out its own StorLsnCardDel.
      FCardTakenOff = true;
    }
    bool r = false;
    // The flag is reset on both ways out. Left set, it would make the next update of this record
    // skip taking the line off its card.
    try {
      r = TTableRec::DoUpdate();
    } catch (...) {
      FCardTakenOff = false;
      throw;
    }
    FCardTakenOff = false;
    return r;
  });
  // Putting the line back on the cards may have given it another destination card, so the stored
  // one is read again. If that read fails, the update still counts as done.
  if (ok)
    if (TFldRec* dst = FindField(QStringLiteral("CardDst"))) {
      Query()->Close();
      Query()->SQL().Assign({QStringLiteral("SELECT CardDst FROM storlsn WHERE KeyLsn=") + SqlIntLiteral(SavedKey(*this))});
      if (TryRunQuery(Query(), true) && !Query()->IsEmpty()) dst->SetAsInteger(Query()->Fields(0)->AsInteger());
      Query()->Close();
      SaveKeyValues();
    }
  return ok;
}

// Releasing the card, deleting the row and recomputing the sums succeed or fail together.
bool TStorLsnRec::DoDelete() {
  return RunRecordTransaction(*this, [&] { return TTableRec::DoDelete(); });
}

// Brings the stored tax rows in line with the line's PersNlg: 0 deletes its own rows, otherwise
// the document's taxes are copied to it unless StartEmpty. The copy adds to what is there, so it
// suits a line that has no taxes of its own yet. The line must be saved first, as the copy selects
// it from storlsn.
bool TStorLsnRec::ApplyLineTaxes(bool StartEmpty) {
  const QString line = SqlIntLiteral(SavedKey(*this));
  const int doc = FieldIntOf(*this, QStringLiteral("DocCode"));
  QStringList sql;
  if (FieldIntOf(*this, QStringLiteral("PersNlg")) == 0) {
    sql << QStringLiteral("DELETE FROM storlst WHERE LsnCode=") + line + QStringLiteral(" AND ForLsf=0;");
  } else if (!StartEmpty) {
    sql << QStringLiteral("INSERT INTO storlst(DocCode,LsnCode,TaxCode,Operation,Argument,Oper,ForLsf,CstType)")
        << QStringLiteral("SELECT Lsn.DocCode,Lsn.KeyLsn,Lst.TaxCode,Lst.Operation,Lst.Argument,Lst.Oper,0,Lst.CstType")
        << QStringLiteral("FROM storlsn Lsn, storlst Lst")
        << QStringLiteral("WHERE Lsn.KeyLsn=") + line << QStringLiteral("AND Lst.DocCode=") + SqlIntLiteral(doc)
        << QStringLiteral("AND Lst.LsnCode=0;");
  }
  sql << Call("StorDocCalcSum", doc);
  return RunRecordBatch(*this, sql);
}

bool ChangeStorDocLines(const QString& DatabaseName, int DocKey, const QList<int>& Lines, const TStorLsnChange& Change) {
  // Without a chosen column the SET list would be empty and the UPDATE invalid, so nothing is run
  // and the result is false.
  if (!Change.Any() || Lines.isEmpty()) return false;
  QStringList set;
  // Text values are cut to a fixed length before they are quoted: accounts to 30 characters, Cbc
  // to 25.
  if (Change.AccSrc) set << QStringLiteral("AccSrc=") + SqlStrLiteral(Change.AccSrcValue.left(30));
  if (Change.AccDst) set << QStringLiteral("AccDst=") + SqlStrLiteral(Change.AccDstValue.left(30));
  if (Change.Oper) set << QStringLiteral("Oper=") + SqlIntLiteral(Change.OperValue);
  if (Change.Cbc) set << QStringLiteral("Cbc=") + SqlStrLiteral(Change.CbcValue.left(25));
  const QString assignments = set.join(QLatin1Char(','));
  TStorLsnRec rec(DatabaseName);
  return RunRecordTransaction(rec, [&] {
    QStringList sql;
    // Each line comes off its cards before the change and goes back after it. The UPDATE also asks
    // for the document's key, so a line key from another document changes no row. The sums are
    // recomputed once, after the last line.
    for (int line : Lines)
      sql << Call("StorLsnCardDel", line)
          << QStringLiteral("UPDATE storlsn SET ") + assignments + QStringLiteral(" WHERE KeyLsn=") + SqlIntLiteral(line) +
                 QStringLiteral(" AND DocCode=") + SqlIntLiteral(DocKey) + QLatin1Char(';')
          << Call("StorLsnCardAdd", line);
    sql << Call("StorDocCalcSum", DocKey);
    RunQueryLines(rec.Query(), false, sql);
    return true;
  });
}

// ---- fee and tax rows ----

TStorRecLsf::TStorRecLsf(const QString& DatabaseName) {
  OpenRec(*this, DatabaseName, QStringLiteral("storlsf"), QStringLiteral("keylsf"));
}

void TStorRecLsf::BuildSql(int Kind, QStringList& Lines) {
  TTableRec::BuildSql(Kind, Lines);
  // Kinds 2 and 3 are update and delete, after which the document's sums are out of date. An
  // insert gets no such call here.
  if (Kind == 2 || Kind == 3) {
    Terminate(Lines);
    Lines << Call("StorDocCalcSum", FieldIntOf(*this, QStringLiteral("DocCode")));
  }
}

// Keeps the row and the recomputed sums in one transaction.
bool TStorRecLsf::DoUpdate() {
  return RunRecordTransaction(*this, [&] { return TTableRec::DoUpdate(); });
}

bool TStorRecLsf::DoDelete() {
  return RunRecordTransaction(*this, [&] { return TTableRec::DoDelete(); });
}

// Does for a fee what ApplyLineTaxes does for a line, but copies only those document taxes whose
// CstType equals the fee's. The fee has to be saved beforehand.
bool TStorRecLsf::ApplyFeeTaxes(bool StartEmpty) {
  const QString fee = SqlIntLiteral(SavedKey(*this));
  const int doc = FieldIntOf(*this, QStringLiteral("DocCode"));
  QStringList sql;
  if (FieldIntOf(*this, QStringLiteral("PersNlg")) == 0) {
    sql << QStringLiteral("DELETE FROM storlst WHERE LsnCode=") + fee + QStringLiteral(" AND ForLsf=1;");
  } else if (!StartEmpty) {
    sql << QStringLiteral("INSERT INTO storlst(DocCode,LsnCode,TaxCode,Operation,Argument,Oper,ForLsf,CstType)")
        << QStringLiteral("SELECT Lsf.DocCode,Lsf.KeyLsf,Lst.TaxCode,Lst.Operation,Lst.Argument,Lst.Oper,1,Lst.CstType")
        << QStringLiteral("FROM storlsf Lsf, storlst Lst")
        << QStringLiteral("WHERE Lsf.KeyLsf=") + fee << QStringLiteral("AND Lst.DocCode=") + SqlIntLiteral(doc)
        << QStringLiteral("AND Lst.LsnCode=0 AND Lst.CstType=Lsf.CstType;");
  }
  sql << Call("StorDocCalcSum", doc);
  return RunRecordBatch(*this, sql);
}

TStorRecLst::TStorRecLst(const QString& DatabaseName) {
  OpenRec(*this, DatabaseName, QStringLiteral("storlst"), QStringLiteral("keylst"));
}

void TStorRecLst::BuildSql(int Kind, QStringList& Lines) {
  TTableRec::BuildSql(Kind, Lines);
  // Insert is left to AfterBuildSql; here the sums follow the changed or deleted row.
  if (Kind == 2 || Kind == 3) {
    Terminate(Lines);
    Lines << Call("StorDocCalcSum", FieldIntOf(*this, QStringLiteral("DocCode")));
  }
}

// An insert's statement ends with its RETURNING list, so its sums come after it.
void TStorRecLst::AfterBuildSql(int Kind, QStringList& Lines) {
  if (Kind == 1) Lines << Call("StorDocCalcSum", FieldIntOf(*this, QStringLiteral("DocCode")));
}

// The tax row and the document sums that depend on it are written together or not at all.
bool TStorRecLst::DoUpdate() {
  return RunRecordTransaction(*this, [&] { return TTableRec::DoUpdate(); });
}

bool TStorRecLst::DoDelete() {
  return RunRecordTransaction(*this, [&] { return TTableRec::DoDelete(); });
}

// ---- definitions ----

TStorDefOpRec::TStorDefOpRec(const QString& DatabaseName) {
  OpenRec(*this, DatabaseName, QStringLiteral("stordefop"), QStringLiteral("keyrec"));
}

TStorApValRec::TStorApValRec(const QString& DatabaseName) {
  // One row is identified by its type, the table and key of its owner, and the direction, the same
  // four columns that the SQL helpers below filter by.
  OpenRec(*this, DatabaseName, QStringLiteral("storapval"), QStringLiteral("aptype,tbl_id,doc_id,flgdir"));
  SetDecimals(*this, {"cnt"}, 3);
}

TStorCardDefRec::TStorCardDefRec(const QString& DatabaseName) {
  OpenRec(*this, DatabaseName, QStringLiteral("storcarddef"), QStringLiteral("keycard"));
}

TStorDocDefRec::TStorDocDefRec(const QString& DatabaseName) {
  OpenRec(*this, DatabaseName, QStringLiteral("stordocdef"), QStringLiteral("keydoc"));
}

TStorApDefRec::TStorApDefRec(const QString& DatabaseName) {
  // The key is the pair, so a document type can have one row for each aptype.
  OpenRec(*this, DatabaseName, QStringLiteral("storapdef"), QStringLiteral("defcode,aptype"));
}

void TNomDragMetRec::CreateOn(const QString& DatabaseName) {
  SetRecName(QStringLiteral("NomDragMet"));
  TTableRec::CreateOn(DatabaseName.isEmpty() ? CurrentDatabaseName() : DatabaseName);
  SetKeyFields(QStringLiteral("ID"), QStringLiteral("ID"));
  // Comes last, because SetDecimals passes over a field that the record does not have yet.
  SetDecimals(*this, {"Weight"}, 7);
}

// ---- workplace definitions and attribute rows ----

namespace {

// Runs one statement on the current database with a query of its own and passes on whether it
// succeeded.
bool RunOnCurrent(const QStringList& Sql) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign(Sql);
  return TryRunQuery(&q, false);
}

}  // namespace

bool AddStorPlace(const QString& Place, int Type, int CodeDef) {
  return RunOnCurrent({QStringLiteral("INSERT INTO storplace(Place,Type,CodeDef) VALUES(%1,%2,%3)")
                           .arg(SqlStrLiteral(Place), SqlIntLiteral(Type), SqlIntLiteral(CodeDef))});
}

bool DeleteStorPlace(const QString& Place, int Type, int CodeDef) {
  // All three columns have to match, so the same place keeps its rows for other types and
  // definitions.
  return RunOnCurrent({QStringLiteral("DELETE FROM storplace"), QStringLiteral("WHERE Type=") + SqlIntLiteral(Type),
                       QStringLiteral("AND Place=") + SqlStrLiteral(Place),
                       QStringLiteral("AND CodeDef=") + SqlIntLiteral(CodeDef)});
}

// Only appends text; running it is up to the caller. The direction is part of the filter, so the
// line's row for the other direction stays.
void AddApValDeleteSql(QStringList& Sql, int LineKey, int Dir) {
  Sql << QStringLiteral("DELETE FROM storapval") << QStringLiteral("WHERE ApType=") + SqlIntLiteral(kApTypeAssets)
      << QStringLiteral("AND Tbl_Id=") + SqlStrLiteral(kStorLsnTable) << QStringLiteral("AND Doc_Id=") + SqlIntLiteral(LineKey)
      << QStringLiteral("AND FlgDir=") + SqlIntLiteral(Dir) + QLatin1Char(';');
}

void AddApValInsertSql(QStringList& Sql, int LineKey, int Dir, int ApVal, const QString& NumReg, TDateTime DateReg,
                       Quantity Cnt, Currency Cost, Currency ValSum, int ValCode) {
  // The values follow the column list by position, so a new column needs its value at the same
  // place. Quantity, price and sum are written with 3 decimals.
  Sql << QStringLiteral("INSERT INTO storapval(aptype,tbl_id,doc_id,flgdir,ApVal,NumReg,DateReg,Cnt,Cost,ValSum,ValCode) VALUES (")
      << QStringList{SqlIntLiteral(kApTypeAssets), SqlStrLiteral(kStorLsnTable), SqlIntLiteral(LineKey), SqlIntLiteral(Dir),
                     SqlIntLiteral(ApVal), SqlStrLiteral(NumReg), SqlDateLiteral(DateReg), Cnt.ToString(3), Cost.ToString(3), ValSum.ToString(3),
                     SqlIntLiteral(ValCode)}
             .join(QLatin1Char(','))
      << QStringLiteral(");");
}

bool DeleteLineApVal(TAmbQuery* Query, int LineKey, int Dir) {
  // The caller's query is reused, so a result still open from earlier use is closed before the SQL
  // is replaced.
  Query->Close();
  QStringList sql;
  AddApValDeleteSql(sql, LineKey, Dir);
  Query->SQL().Assign(sql);
  return TryRunQuery(Query, false);
}

bool WriteLineApVal(TAmbQuery* Query, int LineKey, int Dir, int ApVal, const QString& NumReg, TDateTime DateReg,
                    Quantity Cnt, Currency Cost, Currency ValSum, int ValCode) {
  Query->Close();
  QStringList sql;
  // Deleting first makes this work for a new row and a repeated one alike: the old row is replaced
  // and cannot collide with the insert on the same key. Both statements go out as one batch.
  AddApValDeleteSql(sql, LineKey, Dir);
  AddApValInsertSql(sql, LineKey, Dir, ApVal, NumReg, DateReg, Cnt, Cost, ValSum, ValCode);
  Query->SQL().Assign(sql);
  return TryRunQuery(Query, false);
}
