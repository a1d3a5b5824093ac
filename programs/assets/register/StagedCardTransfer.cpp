/*
 * Moves one centre's staged cards from CouMFCard into the register table MFCard, with their lines
 * and metals, after replacing the centre's codes with the own database's. The interactive entry
 * point runs the mapping checks, asks for the workplace and a start month, then hands over to the
 * worker, which repeats the checks because it can be called directly. The worker translates codes
 * in a temporary copy of the pending cards, then inserts from that copy in batches. NewCouID ties
 * the steps together: null or 0 means pending, and a written card gets its register key there, so
 * a later run passes it by.
 */
#include "StagedCardTransfer.h"

#include "AmbDatabase.h"
#include "MessageForm.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QApplication>
#include "AmbQuery.h"
#include "CardArchive.h"
#include "CardArchiveImport.h"
#include "CustomRef.h"
#include "CouSection.h"
#include "DataSet.h"
#include "FormDate.h"
#include "FormPlcGet.h"
#include "MfSection.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"

namespace {

const QString kComma = QStringLiteral(",");

// Returns the first column of the first row, or 0 when the result is empty. The query is closed
// before and after, so one object can serve several statements in turn.
int Count(TAmbQuery& Q, const QString& Sql) {
  Q.Close();
  RunQueryLines(&Q, true, {Sql});
  const int n = Q.Eof() ? 0 : Q.Fields(0)->AsInteger();
  Q.Close();
  return n;
}

void Exec(TAmbQuery& Q, const QString& Sql) {
  Q.Close();
  RunQueryLines(&Q, false, {Sql});
}

// The caller owns the query; the functions here hold it in a unique_ptr.
TAmbQuery* NewQuery() {
  auto* q = new TAmbQuery;
  q->SetDatabaseName(CurrentDatabaseName());
  return q;
}

QString RefTable(TCustomRef* Ref, const char* Fallback) { return Ref ? Ref->GetTableName() : QString::fromLatin1(Fallback); }

}  // namespace

// Type 1 gives LosCode and type 5 gives EqpCode; 0 or 6 gives an empty string. The order of the
// array is the numbering of ConvShz.TypeCode, so entries must not be moved.
QString CodeTypeCardField(int TypeCode) {
  static const char* const fields[5] = {"LosCode", "AmrCode", "AmrGroup", "AnlCode", "EqpCode"};
  return TypeCode >= 1 && TypeCode <= 5 ? QString::fromLatin1(fields[TypeCode - 1]) : QString();
}

// Counts the rows whose NewCode is null or 0. A centre that sent no codes of this type passes too.
bool CheckCodesMapped(int Region, int TypeCode) {
  std::unique_ptr<TAmbQuery> q(NewQuery());
  if (Count(*q, QStringLiteral("SELECT COUNT(ID) FROM ConvShz WHERE COALESCE(NewCode,0)=0 AND TypeCode=") + SqlIntLiteral(TypeCode) +
                    QStringLiteral(" AND Reg=") + SqlIntLiteral(Region)) == 0)
    return true;
  ShowMessage(QStringLiteral("Не для всех записей ") + CodeTypeCaption(TypeCode) + QStringLiteral(" есть соответствие в центральной базе"));
  return false;
}

// A null Ref passes, so a reference that is not found does not block the transfer. An empty Type
// checks the whole table.
bool CheckRefRowsMapped(int Region, TCustomRef* Ref, const QString& Type) {
  if (!Ref) return true;
  std::unique_ptr<TAmbQuery> q(NewQuery());
  if (Count(*q, QStringLiteral("SELECT COUNT(*) FROM Cou") + Ref->GetTableName() + QStringLiteral(" WHERE COALESCE(NewCouId,0)=0 AND Cou=") +
                    SqlIntLiteral(Region) + (Type.isEmpty() ? QString() : QStringLiteral(" AND Type=") + SqlStrLiteral(Type))) == 0)
    return true;
  ShowMessage(QStringLiteral("Не для всех записей ") + Ref->GetCaption() + QStringLiteral(" есть соответствие в центральной базе"));
  return false;
}

// Stops at the first gap, so the user gets one message at a time.
bool StagedCardsMapped(int N) {
  for (int t = 1; t <= 5; ++t)
    if (!CheckCodesMapped(N, t)) return false;
  // An empty string means no filter by Type; the two named types narrow the count to their own
  // rows.
  const std::pair<int, const char*> refs[] = {{110, ""}, {10, ""}, {3, ""}, {156, "avtype"}, {157, "avgroups"}, {31, ""}};
  for (const auto& [no, type] : refs)
    if (!CheckRefRowsMapped(N, FindRefByNumber(no), QString::fromLatin1(type))) return false;
  return true;
}

int PendingStagedCards(int N) {
  std::unique_ptr<TAmbQuery> q(NewQuery());
  return Count(*q, QStringLiteral("SELECT COUNT(*) FROM CouMFCard WHERE COALESCE(NewCouID,0)=0 AND Cou=") + SqlIntLiteral(N));
}

// False covers a failed check (-1) and nothing written (0) alike, since only a positive count
// gives True.
bool TransferStagedCards() {
  const int n = OwnCouNo();
  if (!StagedCardsMapped(n) || !PickRegisterWorkplace()) return false;
  TMfSection* section = SectionAssets();
  const QString place = section ? section->Place() : QString();
  // Nothing staged says so before the month is asked.
  if (PendingStagedCards(n) == 0) return TransferStagedCardsOf(n, place, QDate()) > 0;
  // This date is both the value first offered and the fallback: if the prompt is declined or
  // returns a null date, the transfer goes on with 1 August 2012.
  const TDateTime proposed = TDateTime::FromDate(QDate(2012, 8, 1));
  TDateTime start = proposed;
  if (!InputRequiredDate(QStringLiteral("Начало начисления амортизации"), start) || start.ToDate().isNull()) start = proposed;
  return TransferStagedCardsOf(n, place, start.ToDate()) > 0;
}

// A value with no matching reference row stays as it was. With a staged SbdCode of 12 and a
// CouSubdivision row with ikey 12 and NewCouId 40, the card gets 40. Run it once per field: a
// second run would take 40 for a staged key and could map it again.
void MapStagedCardField(TAmbQuery& Q, const QString& Cards, const QString& Field, const QString& Table, const QString& Key, int N) {
  Exec(Q, QStringLiteral("UPDATE ") + Cards + QStringLiteral(" Dst SET ") + Field + QStringLiteral("=Src.NewCouId FROM Cou") + Table +
              QStringLiteral(" Src WHERE Dst.") + Field + QStringLiteral("=Src.") + Key + QStringLiteral(" AND Dst.cou=Src.cou AND Dst.cou=") +
              SqlIntLiteral(N));
}

int TransferStagedCardsOf(int N, const QString& Place, const QDate& AmrMY) {
  if (!StagedCardsMapped(N)) return -1;

  std::unique_ptr<TAmbQuery> q(NewQuery());
  const QString n = SqlIntLiteral(N);
  // The count and the temporary table share this condition, so both select by the same rule.
  const QString pending = QStringLiteral(" WHERE COALESCE(NewCouID,0)=0 AND Cou=") + n;
  if (Count(*q, QStringLiteral("SELECT COUNT(*) FROM CouMFCard") + pending) == 0) {
    ShowMessage(QStringLiteral("В ЦОУ ") + QString::number(N) + QStringLiteral(" нет карточек для добавления"));
    return 0;
  }
  // The card columns the staging table carries, by name.
  const QStringList card = TableColumns(*q, QStringLiteral("MFCard"));
  const QStringList staged = TableColumns(*q, QStringLiteral("CouMFCard"));
  // i_key is left out because each new card takes its key from the register's sequence.
  QStringList cols;
  for (const QString& c : card)
    if (c != QLatin1String("i_key") && staged.contains(c)) cols << c;
  const QString tmp = TempTableName(QStringLiteral("Card"));
  DropTableQuiet(q.get(), tmp);
  int written = 0;
  bool progress = false;
  try {
    // The codes are rewritten in this copy, so the staged rows keep what the centre sent. stg_key
    // leads back to the staged row when it is claimed and marked.
    Exec(*q, QStringLiteral("CREATE TEMP TABLE ") + tmp + QStringLiteral(" AS SELECT i_key AS stg_key,cou,") + cols.join(kComma) +
                 QStringLiteral(" FROM CouMFCard") + pending);
    Exec(*q, QStringLiteral("CREATE INDEX ON ") + tmp + QStringLiteral(" (stg_key)"));
    // PostgreSQL's autovacuum does not analyze temporary tables, so the planner has statistics for
    // the joins below only if they are gathered here.
    Exec(*q, QStringLiteral("ANALYZE ") + tmp);
    const QString end = QStringLiteral(" AND Dst.cou=") + n;
    const QString chart = RefTable(FindRefByNumber(110), "buhplan");
    // Path alone does not identify an account, as the same path can stand in several plans, so
    // Plan_Id is matched too. The staged row's NewCouId leads to the own chart row by Code, which
    // supplies both the plan and the path.
    Exec(*q, QStringLiteral("UPDATE ") + tmp + QStringLiteral(" Dst SET Plan_Id=New.Plan_Id, Account=New.Path FROM Cou") + chart +
                 QStringLiteral(" Src JOIN ") + chart +
                 QStringLiteral(" New ON New.Code=Src.NewCouId WHERE Src.Path=Dst.Account AND Src.Plan_Id=Dst.Plan_Id AND Dst.cou=Src.cou") + end);
    Exec(*q, QStringLiteral("UPDATE ") + tmp + QStringLiteral(" Dst SET AccLoss=New.Path FROM Cou") + chart + QStringLiteral(" Src JOIN ") + chart +
                 QStringLiteral(" New ON New.Code=Src.NewCouId WHERE Src.Path=Dst.AccLoss AND Src.Plan_Id=Dst.Plan_Id AND Dst.cou=Src.cou") + end);
    const std::tuple<const char*, int, const char*, const char*> maps[] = {{"BudCode", 31, "BuhSrcFin", "Id"},
                                                                           {"SbdCode", 10, "subdivision", "ikey"},
                                                                           {"EmpCode", 3, "Employee", "keyemp"},
                                                                           {"AvType", 0, "Reference", "code"},
                                                                           {"AvGrp", 0, "Reference", "code"}};
    // A field missing from either card table is not in the temporary one, and updating it would
    // fail, so it is skipped.
    for (const auto& [field, no, table, key] : maps)
      if (cols.contains(QString::fromLatin1(field).toLower()))
        MapStagedCardField(*q, tmp, QLatin1String(field), QLatin1String(table), QLatin1String(key), N);
    // Code types are matched by region and type as well as code, because the same code may occur
    // under another type.
    for (int t = 1; t <= 5; ++t) {
      const QString f = CodeTypeCardField(t);
      Exec(*q, QStringLiteral("UPDATE ") + tmp + QStringLiteral(" Dst SET ") + f + QStringLiteral("=Src.NewCode FROM ConvShz Src WHERE Dst.") + f +
                   QStringLiteral("=Src.Code AND Dst.cou=Src.Reg AND Src.TypeCode=") + SqlIntLiteral(t) + end);
    }
    // The keys are read into memory first, which frees the query object for the batch statements.
    q->Close();
    RunQueryLines(q.get(), true, {QStringLiteral("SELECT stg_key,cou,ofckey FROM ") + tmp + QStringLiteral(" ORDER BY stg_key")});
    std::vector<std::tuple<int, int, int>> rows;
    for (q->First(); !q->Eof(); q->Next()) rows.emplace_back(q->Fields(0)->AsInteger(), q->Fields(1)->AsInteger(), q->Fields(2)->AsInteger());
    q->Close();

    QStringList insertCols, insertVals;
    // insertCols and insertVals must stay parallel: each column added needs exactly one value
    // expression. ofckey is skipped; the insert returns the new card's own, which its lines and
    // metals then use.
    for (const QString& c : cols) {
      if (c == QLatin1String("ofckey")) continue;
      insertCols << c;
      // Cards of centre 11 are registered under 7; other centres keep their number, so 20 stays
      // 20.
      if (c == QLatin1String("reg"))
        insertVals << QStringLiteral("CASE WHEN t.cou=11 THEN 7 ELSE t.cou END");
      else if (c == QLatin1String("begloss"))
        insertVals << QStringLiteral("t.loss");
      else if (c == QLatin1String("amrmy"))
        insertVals << SqlStrLiteral(AmrMY.toString(Qt::ISODate)) + QStringLiteral("::timestamp");
      else if (c == QLatin1String("lastmy") || c == QLatin1String("lastmon") || c == QLatin1String("lastsum") || c == QLatin1String("lastnorm"))
        insertVals << QStringLiteral("NULL");
      else if (c == QLatin1String("place"))
        insertVals << SqlStrLiteral(Place);
      else
        insertVals << QStringLiteral("t.") + c;
    }
    // These columns come from the register tables alone, so the staging tables must carry every
    // one of them under the same name. The link to the card and VidMet are left out here because
    // they get new values in the insert.
    const QStringList lst = TableColumns(*q, QStringLiteral("MFCardLst")), met = TableColumns(*q, QStringLiteral("MFDragMet"));
    QStringList lstCols, metCols;
    for (const QString& c : lst)
      if (c != QLatin1String("id") && c != QLatin1String("ofccode")) lstCols << c;
    for (const QString& c : met)
      if (c != QLatin1String("id") && c != QLatin1String("cardkey") && c != QLatin1String("vidmet")) metCols << c;

    QStringList metSel, lstSel;
    for (const QString& m : metCols) metSel << QStringLiteral("Dr.") + m;
    for (const QString& l : lstCols) lstSel << QStringLiteral("l.") + l;
    // A batch of cards is one statement, so one transaction: its staged rows are claimed under
    // their row locks (a row another workstation marked meanwhile no longer qualifies), each
    // claimed card takes its register key from the register's own sequence, then come the cards,
    // their marks, and the lines and metals of their own centre (and the workbook's lines, which
    // carry none).
    constexpr size_t kBatch = 250;
    // A run without windows (a benchmark, a script) has no progress to show.
    progress = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    if (progress) ShowProgressForm(int(rows.size()));
    // With 600 rows the batches start at 0, 250 and 500, and the last holds 100.
    for (size_t at = 0; at < rows.size(); at += kBatch) {
      if (progress) {
        QCoreApplication::processEvents();
        if (MessageForm) MessageForm->SetProgress(int(at));
      }
      QStringList keys;
      for (size_t i = at; i < rows.size() && i < at + kBatch; ++i) keys << SqlIntLiteral(std::get<0>(rows[i]));
      // Parts of one WITH statement share a snapshot and cannot see each other's inserts in the
      // tables, so new keys travel through RETURNING. For example, a staged card with ofckey 300
      // gets nk 9001 from the sequence and comes back with OfcKey 5000; lines and metals linked to
      // 300 are then inserted with 5000. The LEFT JOIN keeps a metal without a reference match,
      // with a null VidMet.
      QStringList sql = {
          QStringLiteral("WITH claim AS (SELECT i_key FROM CouMFCard WHERE cou=") + n + QStringLiteral(" AND i_key=ANY(ARRAY[") + keys.join(kComma) +
              QStringLiteral("]) AND COALESCE(NewCouID,0)=0 ORDER BY i_key FOR UPDATE),"),
          QStringLiteral("keys AS MATERIALIZED (SELECT claim.i_key AS stg, t.ofckey AS old, nextval(pg_get_serial_sequence('mfcard','i_key')) AS nk"
                         " FROM claim JOIN ") +
              tmp + QStringLiteral(" t ON t.stg_key=claim.i_key),"),
          QStringLiteral("card AS (INSERT INTO MFCard (i_key,") + insertCols.join(kComma) + QStringLiteral(") SELECT keys.nk,") + insertVals.join(kComma) +
              QStringLiteral(" FROM ") + tmp + QStringLiteral(" t JOIN keys ON keys.stg=t.stg_key RETURNING i_key,OfcKey),"),
          QStringLiteral("mark AS (UPDATE CouMFCard SET NewCouID=card.OfcKey FROM keys JOIN card ON card.i_key=keys.nk WHERE CouMFCard.i_key=keys.stg"
                         " AND CouMFCard.cou=") +
              n + QStringLiteral(" RETURNING 1),"),
          QStringLiteral("met AS (INSERT INTO MFDragMet (") + (metCols.isEmpty() ? QString() : metCols.join(kComma) + kComma) +
              QStringLiteral("CardKey,VidMet) SELECT ") + (metSel.isEmpty() ? QString() : metSel.join(kComma) + kComma) +
              QStringLiteral("card.OfcKey,Ref.NewCouId FROM keys JOIN card ON card.i_key=keys.nk JOIN CouMFDragMet Dr ON Dr.CardKey=keys.old"
                             " AND COALESCE(Dr.cou,0) IN (0,") +
              n + QStringLiteral(") LEFT JOIN CouReference Ref ON Ref.Code=Dr.VidMet AND Ref.cou=") + n + QStringLiteral(" RETURNING 1)")};
      // The metals part ends without a comma, so one is added only when the lines part follows.
      if (!lstCols.isEmpty()) {
        sql.back() += kComma;
        sql << QStringLiteral("lst AS (INSERT INTO MFCardLst (") + lstCols.join(kComma) + QStringLiteral(",OfcCode) SELECT ") + lstSel.join(kComma) +
                   QStringLiteral(",card.OfcKey FROM keys JOIN card ON card.i_key=keys.nk JOIN CouMFCardLst l ON l.OfcCode=keys.old"
                                  " AND COALESCE(l.cou,0) IN (0,") +
                   n + QStringLiteral(") RETURNING 1)");
      }
      // Counts the cards inserted, not the keys asked for: if 3 of 250 were taken meanwhile, it
      // adds 247.
      sql << QStringLiteral("SELECT COUNT(*) FROM card");
      q->Close();
      RunQueryLines(q.get(), true, sql);
      written += q->Fields(0)->AsInteger();
      q->Close();
    }
  } catch (...) {
    if (progress) CloseProgressForm();
    DropTableQuiet(q.get(), tmp);
    throw;
  }
  if (progress) CloseProgressForm();
  DropTableQuiet(q.get(), tmp);
  ShowMessage(QStringLiteral("Добавлено в базу ") + QString::number(written) + QStringLiteral(" карточек для ЦОУ ") + QString::number(N));
  return written;
}
