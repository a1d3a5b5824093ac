/*
 * Turns a bill, a stock document, an asset movement or hand-typed input into a notice, and keeps
 * its entries and links in step. CreateNoticeFromDocument fills the header, then in one
 * transaction stores it, copies the source's lines by SQL, posts entries for a bill and writes the
 * final sum back. The row has to be inserted first, because lines and entries refer to its ID. The
 * steps share the caller's query object, so it is closed before each new batch. Line sums are
 * worked out apart from the database, in 128-bit integers.
 */
#include "Notice.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "BilCustomSection.h"
#include "Budget.h"
#include "BuhPosting.h"
#include "CouSection.h"
#include "CustomRef.h"
#include "DateUtils.h"
#include "FormNoticeAdd.h"
#include "LiveRights.h"
#include "QueryException.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <libpq-fe.h>

int LastNoticeOperation = 0;
int LastNoticeSrcFin = 0;

namespace {

const bool GRegistered = [] {
  // Runs while the globals are initialised, without a call from outside. NoticeSection finds the
  // section by this same name.
  RegisterArmSection(ArmSectionClass<TNoticeSection>(), QStringLiteral("Notice"), QStringLiteral("Извещения"));
  return true;
}();

QString N(int V) { return SqlIntLiteral(V); }
QString S(const QString& V) { return SqlStrLiteral(V); }

TFldRec* Fld(TFldsRec* Rec, const char* Name) { return Rec ? Rec->FindField(QLatin1String(Name)) : nullptr; }
// A null record, a missing field and a null value all read as 0.
int IntOf(TFldsRec* Rec, const char* Name) {
  const TFldRec* f = Fld(Rec, Name);
  return f && !f->IsNull() ? f->GetAsInteger() : 0;
}
// Does nothing if either side lacks the field, so the name lists in CreateNoticeFromDocument may
// hold fields that a source does not have.
void CopyField(TFldsRec& Dst, const char* DstName, TFldsRec* Src, const char* SrcName) {
  TFldRec* from = Fld(Src, SrcName);
  TFldRec* to = Dst.FindField(QLatin1String(DstName));
  if (from && to) to->AssignValue(*from);
}

// ((b * f) / d) rounded half away from zero, exact in 128 bits.
__int128 DivRound(__int128 Num, __int128 Den) {
  // The sign moves to the numerator, so the tests below can rely on a positive divisor. Den must
  // not be zero.
  if (Den < 0) {
    Num = -Num;
    Den = -Den;
  }
  const __int128 q = Num / Den;
  const __int128 r = Num % Den;
  // The remainder has the sign of Num, so at most one test holds: 5 / 2 is 2 remainder 1 and
  // becomes 3, -5 / 2 is -2 remainder -1 and becomes -3.
  if (r * 2 >= Den) return q + 1;
  if (-r * 2 >= Den) return q - 1;
  return q;
}

// Base × (100 + rate) / 100 to the kopeck.
Currency WithVat(Currency Base, Currency Rate) {
  // The rate is a raw value too, so 100 is scaled by 10000 before the two are added: 18 % gives
  // 180000 + 1000000 = 1180000.
  const __int128 factor = __int128(Rate.Raw()) + 100 * __int128(10000);
  // raw (1e-4) × raw (1e-4) / (100 × 1e4) → raw 1e-4; to kopecks once more / 100.
  const __int128 kop = DivRound(__int128(Base.Raw()) * factor, __int128(100) * 10000 * 100);
  // For 100.00 at 18 %, 1000000 × 1180000 / 100000000 is 11800 kopecks; times 100 that is 1180000
  // raw, or 118.00.
  return Currency::FromRaw(amb::CheckedInt64(kop * 100, "NoticeLineRecalc"));
}

// Total × 100 / (100 + rate) to the kopeck.
Currency WithoutVat(Currency Total, Currency Rate) {
  const __int128 factor = __int128(Rate.Raw()) + 100 * __int128(10000);
  // WithVat turned round: 118.00 at 18 % gives 1180000 × 1000000 / 118000000 = 10000 kopecks, or
  // 100.00.
  const __int128 kop = DivRound(__int128(Total.Raw()) * 100 * 10000, factor * 100);
  return Currency::FromRaw(amb::CheckedInt64(kop * 100, "NoticeLineRecalc"));
}

}  // namespace

// ---- section ----

TNoticeSection::TNoticeSection() : Rights(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy})) {}

TNoticeSection::~TNoticeSection() {
  // The database, and its rights with it, may be gone before the section is, so the pointer is
  // checked before use.
  if (RightsOfALiveDatabase(FRights))
    FRights->RemoveNotify(RightsNotifyOf<TNoticeSection, &TNoticeSection::RightsChanged>, this);
}

bool TNoticeSection::Open() {
  if (!TCustomArmSection::Open()) return false;
  // FRights also marks the subscription: a second Open without a Close does not subscribe twice.
  // Without a database the section still opens, and the next Open tries again.
  if (!FRights)
    if (TAmbDatabase* db = Database() ? Database() : CurrentDatabase()) {
      FRights = &db->Rights();
      FRights->AddNotify(RightsNotifyOf<TNoticeSection, &TNoticeSection::RightsChanged>, this);
    }
  return true;
}

void TNoticeSection::Close() {
  if (FRights) FRights->RemoveNotify(RightsNotifyOf<TNoticeSection, &TNoticeSection::RightsChanged>, this);
  FRights = nullptr;
  TCustomArmSection::Close();
}

void TNoticeSection::RightsChanged(TUsrRights& UserRights) {
  // If the right is not found, Rights stays as it was; at the start that is the full set given by
  // the constructor.
  if (const TUsrRight* r = UserRights.FindRight(QStringLiteral("Документы"), QStringLiteral("Извещения"))) RightToAccessSet(r, Rights);
}

bool TNoticeSection::HasNoticeTable() {
  // -1 means not asked yet. A no is kept too, so this section does not notice a table created
  // later.
  if (FHasTable < 0) FHasTable = TableExists(QStringLiteral("AmbNotice"), GetDatabaseName()) ? 1 : 0;
  return FHasTable == 1;
}

bool TNoticeSection::NoticesVisible() { return HasNoticeTable() && Rights.test(actView); }

TNoticeSection* NoticeSection() {
  TVirtualArm* arm = CurrentVirtualArm();
  if (!arm) throw EAmbError(QStringLiteral("АРМ не создан"));
  auto* section = dynamic_cast<TNoticeSection*>(arm->SectionByName(QStringLiteral("Notice")));
  if (!section) throw EAmbError(QStringLiteral("Нет секции Notice"));
  return section;
}

// ---- records ----

TNoticeRec::TNoticeRec(const QString& DatabaseName) {
  SetDatabaseName(DatabaseName.isEmpty() ? CurrentDatabaseName() : DatabaseName);
  SetRecName(QStringLiteral("AmbNotice"));
  Reopen();
  SetKeyFields(QStringLiteral("ID"), QStringLiteral("ID"));
}

void TNoticeRec::BuildSql(int Kind, QStringList& Lines) {
  if (Kind != 3) {
    TLogRecCustom::BuildSql(Kind, Lines);
    return;
  }
  // Kind 3 is the delete. The entries of both sides go first and the row last; the key comes from
  // FldsSav rather than from the current fields.
  const int id = FieldIntOf(*FldsSav(), PrimaryFields());
  AddDelDocEntriesSql(Lines, kNoticeTable, id);
  AddDelDocEntriesSql(Lines, kDstNoticeTable, id);
  TLogRecCustom::BuildSql(Kind, Lines);
  // Ends the last statement, so that a line added by AfterBuildSql starts a statement of its own.
  if (!Lines.isEmpty() && !Lines.last().endsWith(QLatin1Char(';'))) Lines.last() += QLatin1Char(';');
}

bool TNoticeRec::DoDelete() {
  // Without key fields there is no row to aim at, so nothing is run.
  if (PrimaryFields().isEmpty()) return false;
  QStringList lines;
  BuildSql(3, lines);
  AfterBuildSql(3, lines);
  return RunRecordBatch(*this, lines);
}

TNoticeLstRec::TNoticeLstRec(const QString& DatabaseName) {
  SetDatabaseName(DatabaseName.isEmpty() ? CurrentDatabaseName() : DatabaseName);
  SetRecName(QStringLiteral("AmbNoticeLst"));
  Reopen();
  SetKeyFields(QStringLiteral("Id"), QStringLiteral("Id"));
}

// ---- numbering and entries ----

void NoticeSetNextNumber(TTableRec& Rec) {
  const TDateTime date = Rec.FieldByName(QStringLiteral("DateReg"))->GetAsDateTime();
  // A record without a date is numbered within the current year.
  const int year = (date.IsZero() ? TDateTime::Today() : date).Year();
  // The range is half open: for a date in 2024 it runs from 1 January 2024 up to, but not
  // including, 1 January 2025, so a time of day on 31 December still counts.
  const QString where = QStringLiteral("DateReg>=") + SqlDateLiteral(TDateTime::EncodeDate(year, 1, 1)) +
                        QStringLiteral(" AND DateReg<") + SqlDateLiteral(TDateTime::EncodeDate(year + 1, 1, 1));
  SetNextFieldNumber(Rec, QStringLiteral("NumReg"), where, true, false);
}

bool NoticeHasEntries(TAmbQuery* Query, int Id) {
  Query->Close();
  RunQueryLines(Query, true,
                {QStringLiteral("SELECT KeyProv FROM BUHPROV WHERE Doc_Id=") + N(Id) + QStringLiteral(" AND Table_Id IN (") +
                     S(kNoticeTable) + QLatin1Char(',') + S(kDstNoticeTable) + QStringLiteral(") LIMIT 1")});
  const bool found = !Query->IsEmpty();
  Query->Close();
  return found;
}

// ---- line sums ----

void NoticeLineRecalc(TNoticeLineSums& L, int Mode) {
  const bool noRate = L.PrcNDS.IsZero();
  // A cost other than zero sets the base before the mode is looked at, so a typed base counts only
  // if Cost comes in as zero. Quantity is in thousandths: 12.50 × 2.5 is 125000 × 2500 / 1000 =
  // 312500 raw, or 31.25.
  if (!L.Cost.IsZero()) {
    const __int128 raw = DivRound(__int128(L.Cost.Raw()) * L.Qty.Raw(), 1000);
    L.SumBase = Currency::FromRaw(amb::CheckedInt64(raw, "NoticeLineRecalc"));
  }
  switch (Mode) {
    case 3:
      if (noRate) {
        // Without a rate the VAT amount cannot be worked out, so it is kept as given and added.
        L.SumAll = L.SumBase + L.SumNDS;
      } else {
        L.SumAll = WithVat(L.SumBase, L.PrcNDS);
        L.SumNDS = L.SumAll - L.SumBase;
      }
      break;
    case 4:
      // Unlike mode 3, a zero rate is applied as well: for a base in whole kopecks the VAT becomes
      // zero, whatever amount stood there.
      L.SumAll = WithVat(L.SumBase, L.PrcNDS);
      L.SumNDS = L.SumAll - L.SumBase;
      break;
    case 5: L.SumAll = L.SumBase + L.SumNDS; break;
    case 6:
      if (noRate) {
        L.SumBase = L.SumAll - L.SumNDS;
      } else {
        L.SumBase = WithoutVat(L.SumAll, L.PrcNDS);
        // VAT is taken as the difference and not rounded on its own, so base and VAT add up to the
        // total exactly.
        L.SumNDS = L.SumAll - L.SumBase;
      }
      break;
    default: break;
  }
  // The cost follows the final base: a total of 118.00 at 18 % for 2 units gives base 100.00 and
  // cost 50.00. A quantity of 0.01 or less, negative ones included, gets no cost, which also keeps
  // the divisor off zero.
  if (L.Qty > Quantity::Parse(QStringLiteral("0.01"))) {
    const __int128 raw = DivRound(__int128(L.SumBase.Raw()) * 1000, L.Qty.Raw());
    L.Cost = Currency::FromRaw(amb::CheckedInt64(raw, "NoticeLineRecalc"));
  } else {
    L.Cost = Currency();
  }
}

// ---- creation ----

namespace {

// The statements that put the source's lines under the notice NoticeId, keys drawn from the
// lines' counter under its own lock. Ratio is SQL text of an exact NUMERIC.
QStringList SourceLinesSql(const QString& Table, int DocKey, int NoticeId, const QString& Ratio) {
  // Keys go on from the highest Id in the order of Ord and the source's key: after 120, three
  // lines get 121, 122 and 123. Each branch below has to supply the same column names for this
  // SELECT.
  const QString head = QStringLiteral(
      "INSERT INTO AmbNoticeLst (Id,HdrCode,NomCode,Descr,EdIzm,Quantity,Cost,SumBase,PrcNDS,UsrNDS,SumNDS,SumAll) "
      "SELECT (SELECT COALESCE(MAX(Id),0) FROM AmbNoticeLst)+row_number() OVER (ORDER BY s.Ord,s.Key),") +
                       N(NoticeId) + QStringLiteral(",s.NomCode,s.Descr,s.EdIzm,s.Quantity,s.Cost,s.SumBase,0,0,0,s.SumAll FROM (");
  QString body;
  if (Table == kNoticeBill) {
    // A line of quantity 1 keeps it and has its cost cut by the ratio; other lines keep the cost
    // and have the quantity cut. At 0.5, 1 × 100 becomes 1 × 50 and 4 × 25 becomes 2 × 25. Fees
    // carry Ord 1 and so follow the goods.
    const QString r = Ratio;
    body = QStringLiteral(
               "SELECT 0 Ord,Lsn.keylsn Key,Lsn.CodeNom NomCode,"
               "CASE WHEN COALESCE(Lsn.Descr,'')='' THEN COALESCE(Nom.name,'') ELSE Lsn.Descr END Descr,Lsn.EdIzm EdIzm,"
               "CASE WHEN Lsn.Quantity=1 THEN 1 ELSE Lsn.Quantity::numeric*%1 END Quantity,"
               "ROUND(CASE WHEN Lsn.Quantity=1 THEN Lsn.Cost*%1 ELSE Lsn.Cost END,2) Cost,"
               "ROUND(Lsn.SumAll*%1,2) SumBase,ROUND(Lsn.SumAll*%1,2) SumAll "
               "FROM listnom Lsn LEFT JOIN Nomenclature Nom ON Nom.keyNom=Lsn.CodeNom WHERE Lsn.KeyBill=%2 "
               "UNION ALL "
               "SELECT 1,Lsf.keylsf,0,COALESCE(Fee.name,''),NULL,1,Lsf.sumall*%1,Lsf.sumall*%1,Lsf.sumall*%1 "
               "FROM listfee Lsf LEFT JOIN Fee ON Fee.keyFee=Lsf.codefee WHERE Lsf.keybill=%2")
               .arg(r, N(DocKey));
  } else if (Table == kNoticeStorDoc) {
    // The unit comes from the nomenclature: the line's pack size is no unit.
    body = QStringLiteral(
               "SELECT 0 Ord,Lsn.KeyLsn Key,Lsn.NomDst NomCode,COALESCE(Nom.name,'') Descr,Nom.CodeIzm EdIzm,"
               "Lsn.Cnt Quantity,Lsn.CostDst Cost,Lsn.SumDst SumBase,Lsn.SumDst SumAll "
               "FROM storlsn Lsn LEFT JOIN Nomenclature Nom ON Nom.keyNom=Lsn.NomDst WHERE Lsn.DocCode=%1")
               .arg(N(DocKey));
  } else if (Table == kNoticeMfMoveDoc) {
    // Each movement row becomes one line of quantity 1. COALESCE guards both parts of the text,
    // because in SQL one null part would make the whole of it null.
    body = QStringLiteral(
               "SELECT 0 Ord,Mov.i_key Key,Card.CodeNom NomCode,"
               "COALESCE(ltrim(Mov.OfcNum::text),'')||' '||COALESCE(Mov.Name,'') Descr,NULL::int EdIzm,"
               "1 Quantity,Mov.DbCost Cost,Mov.DbCost SumBase,Mov.DbCost SumAll "
               "FROM MFMove Mov LEFT JOIN MFCard Card ON Card.OfcKey=Mov.OfcCode WHERE Mov.DocCode=%1")
               .arg(N(DocKey));
  } else {
    // The empty list tells the caller that there are no lines to copy, as for a notice typed by
    // hand.
    return {};
  }
  // The lock comes before the insert: two notices made at once could otherwise read the same
  // MAX(Id) and draw the same keys.
  return {QStringLiteral("SELECT AmbSerialize('amb counter ambnoticelst ');"),
          head + body + QStringLiteral(") s;")};
}

// The sum of the source's own entries a notice of a stock document or an asset movement takes.
QString SourceEntriesSumSql(const QString& Table, int DocKey) {
  // A stock document's entries are found by its own key, an asset movement's through its MFMove
  // rows. For other sources the text is empty and the notice keeps the sum it has.
  if (Table == kNoticeStorDoc)
    return QStringLiteral("SELECT COALESCE(SUM(SumPrv),0) FROM BUHPROV WHERE HDoc_Id=") + N(DocKey) +
           QStringLiteral(" AND HTable_Id=") + S(kNoticeStorDoc);
  if (Table == kNoticeMfMoveDoc)
    return QStringLiteral("SELECT COALESCE(SUM(Prv.SumPrv),0) FROM BUHPROV Prv JOIN MFMove Mov ON Prv.HDoc_Id=Mov.i_key "
                          "AND Prv.HTable_Id='mfmove' WHERE Mov.DocCode=") +
           N(DocKey);
  return {};
}

Currency ScalarCurrency(TAmbQuery* Query, const QString& Sql) {
  Query->Close();
  RunQueryLines(Query, true, {Sql});
  const Currency v = Query->IsEmpty() ? Currency() : Query->Fields(0)->AsCurrency();
  Query->Close();
  return v;
}

void Rollback(TAmbQuery* Query) { RollbackQuietly(Query); }

}  // namespace

bool CreateNoticeFromDocument(TAmbQuery* Query, TNoticeRec& Notice, TTableRec* Source) {
  const QString table = Source ? Source->RecName().toLower() : QString();
  int docKey = 0;
  if (table == kNoticeBill) docKey = IntOf(Source, "KeyBill");
  else if (table == kNoticeStorDoc) docKey = IntOf(Source, "KeyDoc");
  else if (table == kNoticeMfMoveDoc) docKey = IntOf(Source, "i_key");

  Notice.ClearValues();
  auto set = [&](const char* Name) { return Notice.FieldByName(QLatin1String(Name)); };
  if (Source) {
    set("Doc_Id")->SetAsInteger(docKey);
    set("Table_Id")->SetAsString(table);
  }
  // Fld gives null for a missing source, so a notice typed by hand is dated today.
  TDateTime date = Fld(Source, "DateReg") ? Fld(Source, "DateReg")->GetAsDateTime() : TDateTime::Today();
  if (table == kNoticeMfMoveDoc) date = Fld(Source, "DocDate")->GetAsDateTime();
  if (date.IsZero()) date = TDateTime::Today();
  set("DateReg")->SetAsDateTime(date);
  set("MY")->SetAsDateTime(FirstDayOfMonth(date));

  const bool fromBill = table == kNoticeBill;
  Currency billSum;
  if (fromBill) {
    // The full sum is remembered before the form opens, so that the notice's sum can be set
    // against it afterwards.
    billSum = Fld(Source, "SumPrc")->GetAsCurrency();
    set("SumAll")->SetAsCurrency(billSum);
    TFormNoticeAdd form;
    form.Operation = LastNoticeOperation;
    if (!form.Execute(Notice)) return false;
    LastNoticeOperation = form.Operation;
    for (const char* f : {"Place", "CodeType", "SrcFin", "BudCode", "BClasCode", "Comm"}) CopyField(Notice, f, Source, f);
    CopyField(Notice, "NumBil", Source, "NumTrb");
    CopyField(Notice, "DateBil", Source, "DateTrb");
  } else if (table == kNoticeStorDoc) {
    for (const char* f : {"Place", "NumReg", "BudCode", "Comm"}) CopyField(Notice, f, Source, f);
  } else if (table == kNoticeMfMoveDoc) {
    for (const char* f : {"Place", "BudCode", "Comm"}) CopyField(Notice, f, Source, f);
    CopyField(Notice, "NumReg", Source, "DocNum");
  } else {
    if (TVirtualArm* arm = CurrentVirtualArm(); arm && arm->FindSection(QStringLiteral("Bil")))
      set("Place")->SetAsString(BilSection()->PlaceBill);
    set("SrcFin")->SetAsInteger(LastNoticeSrcFin);
    int bud = CurrentBudCode();
    if (bud == 0) bud = IntOf(Source, "BudCode");
    // With no budget at hand the clerk has to choose one; cancelling leaves before anything is
    // written.
    if (bud == 0) {
      TBudgetRef* ref = BudgetRef();
      Variant key;
      if (!ref || !ref->SelectCode(key) || key.ToInt() == 0) return false;
      bud = key.ToInt();
    }
    set("BudCode")->SetAsInteger(bud);
  }
  set("SrcReg")->SetAsInteger(OwnCouNo());
  // Has to follow the setting of DateReg, whose year limits the search for the number.
  NoticeSetNextNumber(Notice);

  // The ratio of the notice to its bill as an exact decimal; 0 for a bill of no sum.
  QString ratio = QStringLiteral("0");
  // A notice of 250 from a bill of 1000 has the ratio 0.25. It stays a quotient of exact decimals
  // for the database to work out; a zero bill is kept out of the division.
  if (fromBill && !billSum.IsZero())
    ratio = QStringLiteral("(") + SqlCurrExactLiteral(set("SumAll")->GetAsCurrency()) + QStringLiteral("::numeric/") +
            SqlCurrExactLiteral(billSum) + QStringLiteral(")");

  const int operation = fromBill ? LastNoticeOperation : 0;
  const bool written = RunInTransaction(Query, [&] {
    Notice.StampChanges = true;
    Notice.InsertRaising();
    const int id = Notice.FieldByName(QStringLiteral("ID"))->GetAsInteger();
    const QStringList lines = SourceLinesSql(table, docKey, id, ratio);
    if (!lines.isEmpty()) {
      Query->Close();
      RunQueryLines(Query, false, lines);
    }
    const QString sourceSum = SourceEntriesSumSql(table, docKey);
    if (!sourceSum.isEmpty()) set("SumAll")->SetAsCurrency(ScalarCurrency(Query, sourceSum));
    // 0 stands for no operation, so other sources than a bill post no entries here.
    if (operation != 0) {
      const QString cbc = set("BClasCode")->GetAsString();
      const int first = PostEntriesByTemplate(set("NumReg")->GetAsString(), kNoticeTable, id, date, date, kNoticeTable, id,
                                              set("SumAll")->GetAsCurrency(), QString(), QString(), 0, operation,
                                              set("BudCode")->GetAsInteger(), cbc, cbc, QString(), QString(),
                                              set("SrcReg")->GetAsInteger(), true);
      // 0 means that nothing was posted. Returning false gives up the transaction and becomes the
      // function's own result.
      if (first == 0) return false;
      set("SumAll")->SetAsCurrency(ScalarCurrency(
          Query, QStringLiteral("SELECT COALESCE(SUM(SumPrv),0) FROM BUHPROV WHERE HDoc_Id=") + N(id) +
                     QStringLiteral(" AND HTable_Id=") + S(kNoticeTable)));
    }
    // The row was inserted before its final sum was known, so SumAll is written once more.
    Query->Close();
    RunQueryLines(Query, false,
                  {QStringLiteral("UPDATE AmbNotice SET SumAll=") + SqlCurrExactLiteral(set("SumAll")->GetAsCurrency()) +
                   QStringLiteral(" WHERE ID=") + N(id)});
    return true;
  });
  if (written) Notice.SaveKeyValues();
  return written;
}

void AttachDocumentToNotice(TAmbQuery* Query, int NoticeId, int DocId, const QString& TableId) {
  Query->Close();
  try {
  // The notice row is locked first, so attachments to one notice wait for each other. The old link
  // is deleted before the new one is added, and the counter lock guards MAX(Id)+1, which gives 1
  // in an empty table.
  RunQueryLines(Query, false,
                {QStringLiteral("BEGIN;"),
                 QStringLiteral("SELECT ID FROM AmbNotice WHERE ID=") + N(NoticeId) + QStringLiteral(" FOR UPDATE;"),
                 QStringLiteral("DELETE FROM AmbNoticeDst WHERE HdrCode=") + N(NoticeId) + QStringLiteral(" AND Doc_Id=") + N(DocId) +
                     QStringLiteral(" AND Table_Id=") + S(TableId.toLower()) + QLatin1Char(';'),
                 QStringLiteral("SELECT AmbSerialize('amb counter ambnoticedst ');"),
                 QStringLiteral("INSERT INTO AmbNoticeDst (Id,HdrCode,Doc_Id,Table_Id) SELECT COALESCE(MAX(Id),0)+1,") + N(NoticeId) +
                     QLatin1Char(',') + N(DocId) + QLatin1Char(',') + S(TableId.toLower()) + QStringLiteral(" FROM AmbNoticeDst;"),
                 QStringLiteral("COMMIT;")});
  } catch (...) {
    // The batch opened its own transaction, which a failure may leave open; it is ended before the
    // error goes on.
    Rollback(Query);
    throw;
  }
}

QString NoticeDocKindText(const QString& TableId) {
  const QString t = TableId.toLower();
  if (t == kNoticeStorDoc) return QStringLiteral("Документ ЛОРС");
  if (t == kNoticeMfMoveDoc) return QStringLiteral("Движение ОС");
  // Compares with the record's name, which differs from the entries' id in kNoticeTable.
  if (t == QLatin1String("ambnotice")) return QStringLiteral("Извещение");
  return {};
}
