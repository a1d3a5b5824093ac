/*
 * Brings stock cards from an archive into staging tables whose names start with Cou, and later
 * turns the staged cards into storcard rows. The two halves meet in the column newcouid: NULL or 0
 * marks a reference row without a local match, or a card not finished yet, and a filled one holds
 * the key of the local row. The import parses all archive parts into memory, then loads and
 * matches them in one transaction. The finishing refuses to start while a checked reference has an
 * unmatched row, then handles the cards one by one, each in its own transaction.
 */
#include "StorCardImport.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "QueryUtils.h"
#include "CardArchive.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "CustomRef.h"
#include "DataSet.h"
#include "SqlUtils.h"
#include "StorDef.h"
#include "Prompter.h"
#include "RefDepend.h"
#include "ZipPackage.h"

#include <vector>

namespace {

// Pairs of archive element and key column. The staging table's name is derived from the element,
// so "Reference" goes to CouReference.
const char* const kRefTables[][2] = {{"Reference", "code"}, {"Nomenclature", "keynom"}, {"subdivision", "ikey"},
                                     {"Employee", "keyemp"}, {"BuhSrcFin", "id"},       {"buhplan", "code"}};
const char* const kDocTables[][2] = {{"storcarddef", "keycard"}, {"storcard", "keycard"}};

// One table parsed from the archive and waiting for the load, with its staging table and key
// column.
struct TStaged {
  TArchiveTable Table;
  QString Staging, Key;
};

// One entry of the archive read and checked; throws EAmbError with the entry's message.
void ReadCardImportArchive(TAmbQuery& Q, const QByteArray& Data, int& Cou, std::vector<TStaged>& Staged) {
  // A document that parses but has an empty root is refused like one that does not parse.
  TArchiveNode root;
  if (!ParseArchiveXml(Data, root) || root.Children.empty())
    throw EAmbError(QStringLiteral("Архив не содержит информации об импорте"));
  const TArchiveNode* info = root.Find(QStringLiteral("Info"));
  if (!info) throw EAmbError(QStringLiteral("Файл не содержит системную информацию"));
  // The version is compared whole after trimming: " 1.0 " passes, "1.01" does not.
  if (info->ChildText(QStringLiteral("Version")).trimmed().compare(QStringLiteral("1.0"), Qt::CaseInsensitive) != 0)
    throw EAmbError(QStringLiteral("Неверная версия файла"));
  const int cou = info->ChildInt(QStringLiteral("COU"), 0);
  if (cou == 0) throw EAmbError(QStringLiteral("Не определен ЦОУ"));
  if (info->ChildInt(QStringLiteral("DocCount"), 0) <= 0) throw EAmbError(QStringLiteral("Отсутствует информация о количестве документов"));
  const TArchiveNode* doc = root.Find(QStringLiteral("Doc"));
  if (!doc || doc->Children.empty()) throw EAmbError(QStringLiteral("Архив не содержит документов"));
  // The finishing works on the own centre's rows: another centre's archive would stay staged for ever.
  if (cou != OwnCouNo()) throw EAmbError(QStringLiteral("ЦОУ архива не совпадает с текущим ЦОУ"));
  // Each part overwrites the number, but the check above lets through only the own centre's, so
  // all parts agree.
  Cou = cou;
  auto read = [&](const TArchiveNode& Under, const char* Name, const char* Key) {
    const TArchiveNode* e = Under.Find(QLatin1String(Name));
    // An absent element, or one with fewer than two children, is skipped without an error, so an
    // archive may carry only some of the tables.
    if (!e || e->Children.size() < 2) return;
    const QString staging = QStringLiteral("Cou") + QLatin1String(Name);
    // The columns come from the staging table as it is in the database; an empty list is taken as
    // the table not being there.
    const QStringList cols = TableColumns(Q, staging);
    if (cols.isEmpty()) throw EAmbError(QStringLiteral("SQL-объект \"") + staging + QStringLiteral("\" не найден"));
    TStaged s{{}, staging, QLatin1String(Key)};
    ReadArchiveTable(*e, cols, s.Table);
    Staged.push_back(std::move(s));
  };
  const TArchiveNode* ref = root.Find(QStringLiteral("Ref"));
  // The references are optional, while a missing or empty Doc has already stopped the import
  // above.
  if (ref && !ref->Children.empty())
    for (const auto& t : kRefTables) read(*ref, t[0], t[1]);
  for (const auto& t : kDocTables) read(*doc, t[0], t[1]);
}

// Returns false so that a caller can show the text and leave in one statement.
bool Fail(const QString& Text) {
  ShowMessage(Text);
  return false;
}

}  // namespace

bool ImportCardArchive() {
  QString file;
  return SelectCardArchive(file) && ImportStorCardArchiveFile(file);
}

// Only EAmbError is turned into a message and false; other exceptions pass to the caller.
bool ImportStorCardArchiveFile(const QString& FileName) {
  TZipParts parts;
  if (!ReadCardArchiveParts(FileName, parts)) return false;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  int cou = 0;
  std::vector<TStaged> staged;
  try {
    // Every entry is read and checked before anything is written.
    for (const auto& p : parts) ReadCardImportArchive(q, p.second, cou, staged);
    // The load and the matching share one transaction, so staged rows are not committed when the
    // matching fails.
    RunInTransaction(&q, [&] {
      for (const TStaged& s : staged) LoadStagingTable(q, s.Table, s.Staging, s.Key, cou);
      MatchStagedReferences(q, cou, false);
    });
  } catch (const EAmbError& e) {
    return Fail(e.Message());
  }
  ShowMessage(QStringLiteral("Импорт прошел успешно"));
  return true;
}

namespace {

// A staged reference to check: its number, its staging table, an extra condition (empty for none)
// and the columns that are selected, sorted by and shown to the user.
struct TStagedRef {
  int RefNo;
  const char* Table;
  const char* Cond;
  const char* Columns;
};

// The order here is the order of the checks before finishing, so it decides which unmatched
// reference is reported first.
const TStagedRef kStagedRefs[] = {{31, "CouBuhSrcFin", "", "shifr,name"},
                                  {10, "Cousubdivision", "", "shifr,name"},
                                  {3, "CouEmployee", "", "tabnum,family"},
                                  {120, "CouReference", "type='СКЛАДЫ'", "shifr,name"},
                                  {110, "Coubuhplan", "", "path,name"},
                                  {309, "Coustorcarddef", "", "name"}};

}  // namespace

bool CheckStagingMatched(int RefNo) {
  const TStagedRef* r = nullptr;
  for (const TStagedRef& s : kStagedRefs)
    if (s.RefNo == RefNo) r = &s;
  // A number that is not in the table counts as matched.
  if (!r) return true;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  const QString cols = QLatin1String(r->Columns);
  q.Close();
  // One row is enough to fail the check; sorting by the shown columns makes it the first in the
  // order the user sees.
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT ") + cols + QStringLiteral(" FROM ") + QLatin1String(r->Table) +
                 QStringLiteral(" WHERE COALESCE(NewCouId,0)=0 AND Cou=") + SqlIntLiteral(OwnCouNo()) +
                 (*r->Cond ? QStringLiteral(" AND ") + QString::fromUtf8(r->Cond) : QString()) + QStringLiteral(" ORDER BY ") + cols +
                 QStringLiteral(" LIMIT 1")});
  if (q.Eof()) return true;
  QStringList values;
  for (int i = 0; i < q.FieldCount(); ++i) values << q.Fields(i)->AsString();
  q.Close();
  TCustomRef* ref = FindRefByNumber(RefNo);
  // Without a registered reference the staging table's name stands in for the caption.
  ShowMessage(QStringLiteral("Не проставлено соответствие ") + values.join(QStringLiteral(", ")) + QStringLiteral("\r\nВ справочнике ") +
              (ref ? ref->GetCaption() : QString::fromLatin1(r->Table)));
  return false;
}

int FinishCardImportFor(int N, const QString& Place, const QDate& RestDate, const QString& PlanId) {
  // CheckStagingMatched has already told the user what is unmatched, so -1 goes back without
  // another message.
  for (const TStagedRef& s : kStagedRefs)
    if (!CheckStagingMatched(s.RefNo)) return -1;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  const QString n = SqlIntLiteral(N);
  q.Close();
  // The keys are copied out first because the loop below reuses the same query for every card.
  RunQueryLines(&q, true, {QStringLiteral("SELECT keycard FROM Coustorcard WHERE COALESCE(newcouid,0)=0 AND cou=") + n + QStringLiteral(" ORDER BY keycard")});
  std::vector<int> keys;
  for (q.First(); !q.Eof(); q.Next()) keys.push_back(q.Fields(0)->AsInteger());
  q.Close();
  if (keys.empty()) {
    ShowMessage(QStringLiteral("В ЦОУ ") + QString::number(N) + QStringLiteral(" нет карточек для добавления"));
    return 0;
  }
  // Builds a scalar subquery that translates a staged key to the local one. For centre 5, the
  // employee call gives (SELECT m.newcouid FROM CouEmployee m WHERE m.cou=5 AND m.keyemp=s.rspcode
  // LIMIT 1). If no row fits, the value is NULL and the card is still inserted.
  auto matched = [&](const char* Table, const char* Key, const QString& Value) {
    return QStringLiteral("(SELECT m.newcouid FROM ") + QLatin1String(Table) + QStringLiteral(" m WHERE m.cou=") + n + QStringLiteral(" AND m.") +
           QLatin1String(Key) + QLatin1Char('=') + Value + QStringLiteral(" LIMIT 1)");
  };
  // The column list and the SELECT list match by position and must change together. The staged
  // quantities and sum are written twice, as the current and as the opening values. The account is
  // found by its path rather than by a key and takes the path of the matched buhplan row.
  const QString insert =
      QStringLiteral("INSERT INTO storcard (defcode,place,rspcode,sklcode,account,nomcode,paccode,edpac,cost,cntpac,cnt,FlgEdit,restdate,"
                     "restcntpac,restcnt,BudCode,CurSum,RestSum,Plan_Id,Reg) SELECT ") +
      matched("Coustorcarddef", "keycard", QStringLiteral("s.defcode")) + QLatin1Char(',') + SqlStrLiteral(Place) + QLatin1Char(',') +
      matched("CouEmployee", "keyemp", QStringLiteral("s.rspcode")) + QLatin1Char(',') + matched("CouReference", "code", QStringLiteral("s.sklcode")) +
      QStringLiteral(",(SELECT b.path FROM Coubuhplan m JOIN buhplan b ON b.code=m.newcouid WHERE m.cou=") + n +
      QStringLiteral(" AND m.path=s.account LIMIT 1),") + matched("CouNomenclature", "keynom", QStringLiteral("s.nomcode")) + QLatin1Char(',') +
      matched("CouReference", "code", QStringLiteral("s.paccode")) +
      QStringLiteral(",s.edpac,s.cost,s.cntpac,s.cnt,s.FlgEdit,") + SqlStrLiteral(RestDate.toString(Qt::ISODate)) +
      QStringLiteral("::timestamp,s.cntpac,s.cnt,") + matched("CouBuhSrcFin", "id", QStringLiteral("s.BudCode")) + QStringLiteral(",s.CurSum,s.CurSum,") +
      SqlStrLiteral(PlanId) + QLatin1Char(',') + n + QStringLiteral(" FROM claim s RETURNING keycard");
  int made = 0;
  for (int k : keys) {
    // With a transaction per card, an error on a later card keeps the earlier ones, and a repeated
    // run passes over them because their newcouid is filled.
    RunInTransaction(&q, [&] {
      // The claim: a card another workstation finished meanwhile finds its row marked.
      q.Close();
      // Claim and insert are one statement: the insert selects from the claimed row, so without a
      // claim no card is made. The -1 only has to be non-zero and is replaced before the commit.
      RunQueryLines(&q, true,
                    {QStringLiteral("WITH claim AS (UPDATE Coustorcard SET newcouid=-1 WHERE cou=") + n + QStringLiteral(" AND keycard=") +
                         SqlIntLiteral(k) + QStringLiteral(" AND COALESCE(newcouid,0)=0 RETURNING *)"),
                     insert});
      // This leaves only the lambda; the loop goes on with the next key and the card is not
      // counted.
      if (q.Eof()) {
        q.Close();
        return;
      }
      const QString key = SqlIntLiteral(q.Fields(0)->AsInteger());
      q.Close();
      // Replaces the -1 with the new card's key, which finishes the staged row and links it to its
      // stock card.
      RunQueryLines(&q, false,
                    {QStringLiteral("UPDATE Coustorcard SET newcouid=") + key + QStringLiteral(" WHERE cou=") + n + QStringLiteral(" AND keycard=") +
                     SqlIntLiteral(k)});
      ++made;
    });
  }
  ShowMessage(QStringLiteral("Импорт завершен"));
  return made;
}

// Having no cards to add gives 0 and so counts as success; only a failed check returns false.
bool FinishCardImport() {
  TStorSection* s = StorSection();
  const TDateTime rest = OpeningBalanceDate();
  return FinishCardImportFor(OwnCouNo(), s ? s->GetPlace() : QString(), rest.ToDate(), CurrentPlanId()) >= 0;
}
