/*
 * Imports treasury exchange files into the day headers AmbSedHdr and their documents AmbSedLst. A
 * statement is read and checked together with its appendix, the appendix's values are laid over
 * the documents, and one transaction stores the day, the confirmed documents and their
 * correspondents. Query and notice files go another way: their documents become INSERT texts, fill
 * temporary tables, and are moved from there to the day of their date. The temporary tables belong
 * to one database session, so creating, filling, storing and dropping must run on the same
 * connection in that order. Unusable files are reported through the message callback with Ok left
 * false, while database errors roll back and are thrown on.
 */
#include "SedImport.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "QueryException.h"
#include "SqlUtils.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStorageInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QUuid>

namespace {

// ---- the document columns ----

enum class TColType { Text, Date, Money, Int, Guid };

// Name serves both as the SQL column and as the key under which a document holds the value, so the
// two must stay spelled alike. Width is read for Text columns only.
struct TSedCol {
  const char* Name;
  TColType Type;
  int Width;  // text columns
};

// The columns of a received document from NUM_SED to OPER_PO, as AmbSedLst declares them.
const QVector<TSedCol>& DocColumns() {
  using T = TColType;
  // Column lists and value lists are both built by walking this vector, which is what keeps names
  // and values aligned. An entry added here reaches the statement insert, the temporary table and
  // the copy taken from a query document, so AmbSedLst must have the column too.
  static const QVector<TSedCol> cols{
      {"NUM_SED", T::Text, 15},      {"NUM_PP", T::Text, 15},       {"DATE_PP", T::Date, 0},
      {"SUM_PP", T::Money, 0},       {"VID_PL", T::Int, 0},         {"VID_OPER", T::Text, 2},
      {"DATE_PP_IN", T::Date, 0},    {"DATE_PP_SPS", T::Date, 0},   {"INN_PAY", T::Text, 12},
      {"KPP_PAY", T::Text, 10},      {"CNAME_PAY", T::Text, 160},   {"BS_PAY", T::Text, 20},
      {"BIC_PAY", T::Text, 10},      {"NAME_BIC_PAY", T::Text, 160}, {"BS_KS_PAY", T::Text, 20},
      {"INN_RCP", T::Text, 12},      {"KPP_RCP", T::Text, 10},      {"CNAME_RCP", T::Text, 160},
      {"BS_RCP", T::Text, 20},       {"BIC_RCP", T::Text, 10},      {"NAME_BIC_RCP", T::Text, 160},
      {"BS_KS_RCP", T::Text, 20},    {"DATE_PAY", T::Date, 0},      {"ORDER_PAY", T::Int, 0},
      {"PURPOSE", T::Text, 210},     {"PAYSTATUS", T::Text, 2},     {"KBK", T::Text, 20},
      {"KBKDST", T::Text, 20},       {"OKATO", T::Text, 11},        {"OSNPLAT", T::Text, 2},
      {"NAL_PER", T::Text, 10},      {"NUM_DOK", T::Text, 15},      {"DATE_DOK", T::Text, 10},
      {"TYPE_PL", T::Text, 2},       {"NOM_PL_PO", T::Text, 3},     {"SHIFR_RD_PO", T::Text, 2},
      {"NOM_RD_PO", T::Text, 3},     {"DATE_RD_PO", T::Date, 0},    {"SUM_OST_PO", T::Money, 0},
      {"OPER_PO", T::Text, 210}};
  return cols;
}

// The identifier, direction and correspondents before the document columns, and the comment
// after them: the columns of the working table of a day import.
const QVector<TSedCol>& TmpColumns() {
  static const QVector<TSedCol> cols = [] {
    // Ord and DateReg of the working table are missing here because CreateSedTmpTables adds them
    // itself: the first is generated, the second is passed beside the document. Everything listed
    // here is later copied into AmbSedLst under the same name.
    QVector<TSedCol> c{{"ImpCode", TColType::Guid, 0},
                       {"IsDeb", TColType::Int, 0},
                       {"PayCode", TColType::Int, 0},
                       {"RecCode", TColType::Int, 0}};
    c += DocColumns();
    c.append({"Comm", TColType::Text, 250});
    return c;
  }();
  return cols;
}

QString SqlType(const TSedCol& c) {
  switch (c.Type) {
    case TColType::Text: return QStringLiteral("VARCHAR(%1)").arg(c.Width);
    case TColType::Date: return QStringLiteral("TIMESTAMP(3)");
    case TColType::Money: return QStringLiteral("NUMERIC(19,4)");
    case TColType::Int: return QStringLiteral("INTEGER");
    case TColType::Guid: return QStringLiteral("UUID");
  }
  return {};
}

QString ColumnList(const QVector<TSedCol>& cols, const QString& prefix = QString()) {
  QStringList names;
  for (const TSedCol& c : cols) names << prefix + QLatin1String(c.Name);
  return names.join(QLatin1Char(','));
}

// The literal of a document's column; NULL where the document has no value. Empty text is no
// value; text longer than its column is cut as the column would cut it.
QString ValueLiteral(const TTxDoc& d, const TSedCol& c) {
  const QString name = QString::fromLatin1(c.Name);
  if (!d.Has(name)) return QStringLiteral("NULL");
  switch (c.Type) {
    case TColType::Text: {
      // The text is cut before it is quoted, so an escaped quote can't be split and the width
      // counts real characters: with a width of 2, "123" is written as '12'.
      const QString t = d.Text(name);
      return t.isEmpty() ? QStringLiteral("NULL") : SqlStrLiteral(t.left(c.Width));
    }
    case TColType::Date: return SqlDateLiteral(d.Date(name));
    case TColType::Money: return SqlCurrExactLiteral(d.Money(name));
    case TColType::Int: return SqlIntLiteral(d.Int(name));
    case TColType::Guid: {
      // Both imports call BadGuidLine first, so what becomes NULL here on their path is an empty
      // identifier, not a malformed one.
      const QString g = SedGuidText(d.Text(name));
      return g.isEmpty() ? QStringLiteral("NULL") : SqlStrLiteral(g);
    }
  }
  return QStringLiteral("NULL");
}

// A malformed identifier of a document: the line holding it, 0 when all are sound.
int BadGuidLine(const QVector<TTxDoc>& docs) {
  // A document without identifier passes; only text that is present but not a GUID is reported,
  // and the search stops at the first such document.
  for (const TTxDoc& d : docs) {
    const QString s = d.Text(QStringLiteral("ImpCode"));
    if (!s.isEmpty() && SedGuidText(s).isEmpty()) return d.LineNo;
  }
  return 0;
}

QString BadGuidMessage(const QString& file, int line) {
  return QStringLiteral("Неверный идентификатор документа в строке ") + QString::number(line) +
         QStringLiteral(" файла ") + file;
}

QString ReadErrorMessage(const QString& file, const TTxReadResult& r) {
  return QStringLiteral("Ошибка в строке ") + QString::number(r.ErrorLine) + QStringLiteral(" файла ") + file +
         QStringLiteral(":\r\n") + r.Error;
}

// ---- the connection ----

class TSedSql {
public:
  explicit TSedSql(const QString& databaseName) {
    FQuery.SetDatabaseName(databaseName.isEmpty() ? CurrentDatabaseName() : databaseName);
    // Values stand in the text as literals; a ":" in a purpose is no parameter.
    FQuery.SetParamCheck(false);
  }
  TAmbQuery& Query() { return FQuery; }
  void Exec(const QString& sql) {
    FQuery.Close();
    FQuery.SQL().SetText(sql);
    FQuery.ExecSQL();
  }
  int ExecCount(const QString& sql) {
    Exec(sql);
    return FQuery.RowsAffected();
  }
  // The returned query is the one object this class owns. The next Exec or Open closes it, so read
  // the result before running another statement through the same TSedSql.
  TAmbQuery& Open(const QString& sql) {
    FQuery.Close();
    FQuery.SQL().SetText(sql);
    FQuery.Open();
    return FQuery;
  }
  QStringList Column(const QString& sql) {
    QStringList out;
    Open(sql);
    for (FQuery.First(); !FQuery.Eof(); FQuery.Next()) out << FQuery.Fields(0)->AsString();
    FQuery.Close();
    return out;
  }
  // Transactions are plain SQL statements, and PostgreSQL does not nest BEGIN: inside a
  // transaction already open it only warns, and the COMMIT here would end the outer one. Callers
  // must therefore start outside a transaction.
  void Begin() { Exec(QStringLiteral("BEGIN")); }
  void Commit() { Exec(QStringLiteral("COMMIT")); }
  // After a failure: the connection leaves its failed transaction; its own error is not news.
  void Rollback() {
    try {
      Exec(QStringLiteral("ROLLBACK"));
    } catch (const std::exception&) {
    }
  }
  TAmbDatabase* Database() { return FindAmbDatabase(FQuery.DatabaseName()); }

private:
  TAmbQuery FQuery;
};

bool IsUniqueViolation(const EQueryException& e) { return e.SqlState() == QLatin1String("23505"); }

void Say(const TSedMessageFn& fn, const QString& text) {
  if (fn) fn(text);
}

// Rows of VALUES are sent in batches of this many.
constexpr int kBatchRows = 500;

// The result is an unparenthesised chain of AND terms, fit to be appended after another AND.
// Notice days share Kind 0 with statement days and are told apart by IsUved alone; a NULL in
// either column counts as 0.
QString DayKindCond(TSedDayKind kind, const QString& alias) {
  if (kind == TSedDayKind::Queries) return alias + QStringLiteral(".Kind = 1");
  // One condition in every step, so a day the recount sees is a day the documents go to.
  return QStringLiteral("COALESCE(%1.Kind,0) = 0 AND COALESCE(%1.IsUved,0) <> 0").arg(alias);
}

// Finds a file or folder of Dir by name ignoring case; the exact name first.
QString FindIgnoringCase(const QString& dir, const QString& name, bool folder) {
  // Where the file system distinguishes case, two entries may differ only by it, and the exact
  // spelling must win. An entry of the wrong sort, such as a file named like the wanted folder, is
  // passed over; nothing found gives an empty string.
  const QDir d(dir);
  const QFileInfo exact(d.filePath(name));
  if (exact.exists() && exact.isDir() == folder) return exact.filePath();
  const QStringList entries = d.entryList(folder ? (QDir::Dirs | QDir::NoDotAndDotDot) : QDir::Files);
  for (const QString& e : entries)
    if (e.compare(name, Qt::CaseInsensitive) == 0) return d.filePath(e);
  return {};
}

// Overlays the appendix's full details on the statement's documents: each BDPD line on the first
// document of its identifier, each BDPDST line on the document of the BDPD line above it.
void ApplyAppendix(QVector<TTxDoc>& docs, TPPList& list, const TTxReadResult& app) {
  for (const TTxDoc& a : app.Docs) {
    // The index found in the list is used for docs as well, so both must hold the same documents
    // in the same order. An appendix line whose identifier the statement lacks is ignored, and
    // when several lines name one document the later values win.
    const int i = list.IndexOf(Variant(a.Text(QStringLiteral("ImpCode"))));
    if (i < 0) continue;
    // This mark decides what is stored: the insert loop of ImportSedStatement skips every document
    // without it, even if the statement itself was complete.
    list[i].Found = true;
    TTxDoc& d = docs[i];
    for (auto it = a.Values.cbegin(); it != a.Values.cend(); ++it) d.Values[it.key()] = it.value();
  }
}

}  // namespace

// Brings an identifier to one form, lower case without braces, so that texts can be compared
// directly: "{ABCDEF01-2345-6789-ABCD-EF0123456789}" gives "abcdef01-2345-6789-abcd-ef0123456789".
// Empty and malformed input both give an empty string, so a caller that must tell them apart looks
// at the source text, as BadGuidLine does.
QString SedGuidText(const QString& s) {
  // Read whole: a tail after the 36 characters would make two identifiers one.
  static const QRegularExpression form(QStringLiteral(
      "^(\\{[0-9A-Fa-f]{8}(-[0-9A-Fa-f]{4}){3}-[0-9A-Fa-f]{12}\\}|[0-9A-Fa-f]{8}(-[0-9A-Fa-f]{4}){3}-[0-9A-Fa-f]{12})$"));
  const QString t = s.trimmed();
  if (t.isEmpty() || !form.match(t).hasMatch()) return {};
  return QUuid::fromString(t).toString(QUuid::WithoutBraces);
}

int TPPList::IndexOf(const Variant& ImpCode) const {
  // Identifiers compare as GUIDs: braces and case of the hexadecimal digits do not matter.
  const QString key = SedGuidText(ImpCode.ToString());
  // A line without identifier belongs to no document.
  if (key.isEmpty()) return -1;
  // The first of several equal identifiers is returned, so a repeated document further down can't
  // be reached through this search.
  for (int i = 0; i < FItems.size(); ++i)
    if (SedGuidText(FItems[i].ImpCode.ToString()) == key) return i;
  return -1;
}

TPPItem* TPPList::Find(const Variant& ImpCode) {
  // The pointer leads into the list's own storage, so don't keep it across calls that add or clear
  // items.
  const int i = IndexOf(ImpCode);
  return i < 0 ? nullptr : &FItems[i];
}

// ---- matching of correspondents ----

namespace {

// The legal entities behind the (taxpayer number, account) pairs of the working set w; Recipient
// adds the treasury-exchange steps of the day-document variant.
QString MatchCtes(int CurrentFirm) {
  const QString cur = SqlIntLiteral(CurrentFirm);
  // The caller must define w with the columns ip, bp, ir and br first. For each pair, pay prefers
  // the current firm with the same account, then the lowest code with that account, then the
  // lowest code with the number alone; rcp puts firms marked СЭД before a plain account match. Say
  // firm 5 is marked but has another account, and firm 7 is unmarked with the right account: pay
  // gives 7 and rcp gives 5, provided neither is the current firm.
  return QStringLiteral(
             "k AS (SELECT ip AS inn, bp AS acc FROM w UNION SELECT ir, br FROM w),"
             " f AS (SELECT F.code, COALESCE(F.Inn,'') AS inn, COALESCE(F.Account,'') AS acc,"
             " rtrim(COALESCE(F.eCode,'')) = 'СЭД' AS sed FROM Firm F),"
             " p AS (SELECT k.inn, k.acc,"
             " COALESCE(min(f.code) FILTER (WHERE f.acc = k.acc AND f.code = %1),"
             " min(f.code) FILTER (WHERE f.acc = k.acc), min(f.code)) AS pay,"
             " COALESCE(min(f.code) FILTER (WHERE f.acc = k.acc AND f.code = %1),"
             " min(f.code) FILTER (WHERE f.acc = k.acc AND f.sed), min(f.code) FILTER (WHERE f.sed),"
             " min(f.code) FILTER (WHERE f.acc = k.acc), min(f.code)) AS rcp"
             " FROM k JOIN f ON f.inn = k.inn GROUP BY k.inn, k.acc)")
      .arg(cur);
}

}  // namespace

QString MatchCorrespondentsDaySql(int HdrId, int CurrentFirm) {
  // Covers all documents of one day and uses the pay order for both sides, so the СЭД mark plays
  // no part here. The left joins make an unmatched side NULL, which also clears a code the row
  // held before.
  return QStringLiteral(
             "WITH w AS (SELECT ID, COALESCE(INN_PAY,'') AS ip, COALESCE(BS_PAY,'') AS bp,"
             " COALESCE(INN_RCP,'') AS ir, COALESCE(BS_RCP,'') AS br FROM AmbSedLst WHERE HdrCode = ") +
         SqlIntLiteral(HdrId) + QStringLiteral("), ") + MatchCtes(CurrentFirm) +
         QStringLiteral(
             " UPDATE AmbSedLst L SET PayCode = pp.pay, RecCode = rp.pay"
             " FROM w LEFT JOIN p pp ON pp.inn = w.ip AND pp.acc = w.bp"
             " LEFT JOIN p rp ON rp.inn = w.ir AND rp.acc = w.br WHERE L.ID = w.ID");
}

QString MatchCorrespondentsTmpSql(int CurrentFirm) {
  // Rows are found by identifier and not by day, and the recipient takes the rcp order. DISTINCT
  // ON leaves one source row per identifier, the first by Ord, so the outcome of the update does
  // not depend on chance. Stored documents without identifier are not touched and keep the codes
  // they were inserted with.
  return QStringLiteral(
             "WITH w AS (SELECT DISTINCT ON (ImpCode) ImpCode, COALESCE(INN_PAY,'') AS ip,"
             " COALESCE(BS_PAY,'') AS bp, COALESCE(INN_RCP,'') AS ir, COALESCE(BS_RCP,'') AS br"
             " FROM tmp_TmpLst WHERE ImpCode IS NOT NULL ORDER BY ImpCode, Ord), ") +
         MatchCtes(CurrentFirm) +
         QStringLiteral(
             " UPDATE AmbSedLst L SET PayCode = pp.pay, RecCode = rp.rcp"
             " FROM w LEFT JOIN p pp ON pp.inn = w.ip AND pp.acc = w.bp"
             " LEFT JOIN p rp ON rp.inn = w.ir AND rp.acc = w.br WHERE L.ImpCode = w.ImpCode");
}

// ---- statements ----

QString DeriveAppendixName(const QString& StatementFile) {
  // The name is worked out from the last three characters: "/in/VP/a.VT2" has the kind "VT",
  // becomes "a.bd2" and is looked for in the sibling folder "/in/BD". Outside a folder named VP
  // the statement's own folder is searched. The result is empty when the name has another form or
  // no such file exists.
  const QFileInfo fi(StatementFile);
  const QString name = fi.fileName();
  if (fi.suffix().size() < 2 || name.size() < 3) return {};
  const QString kind = name.mid(name.size() - 3, 2);
  if (kind.compare(QLatin1String("vp"), Qt::CaseInsensitive) != 0 &&
      kind.compare(QLatin1String("vt"), Qt::CaseInsensitive) != 0)
    return {};
  const QString derived = name.left(name.size() - 3) + QStringLiteral("bd") + name.right(1);
  QString dir = fi.absolutePath();
  if (QFileInfo(dir).fileName().compare(QLatin1String("VP"), Qt::CaseInsensitive) == 0) {
    dir = FindIgnoringCase(QFileInfo(dir).absolutePath(), QStringLiteral("BD"), true);
    if (dir.isEmpty()) return {};
  }
  return FindIgnoringCase(dir, derived, false);
}

// The result tells whether the folder could be examined, not whether each file was moved. A name
// already taken or a failed copy leaves that source where it is and still returns true.
bool ArchiveStatementFiles(const QStringList& Files, const QString& Dir, const TSedMessageFn& Message) {
  const QStorageInfo volume(Dir);
  if (!QFileInfo(Dir).isDir() || !volume.isValid() || !volume.isReady() || volume.bytesAvailable() < 0) {
    Say(Message, QStringLiteral("Ошибка определения свободного места для архивирования"));
    return false;
  }
  for (const QString& f : Files) {
    const QString target = QDir(Dir).filePath(QFileInfo(f).fileName());
    // A file of that name already archived stays, and so does the source.
    if (QFileInfo::exists(target)) continue;
    // The source is removed only once the copy has succeeded, so a failure midway never loses the
    // file.
    if (QFile::copy(f, target)) QFile::remove(f);
  }
  return true;
}

// List is emptied at once and filled only after both files have passed their checks, so it is
// empty after any refusal up to that point. Afterwards it has one item per statement document: ID
// is the stored row's key and stays 0 for a document that was not confirmed.
TSedStatementResult ImportSedStatement(const TSedStatementInput& In, TPPList& List, const TSedMessageFn& Message) {
  TSedStatementResult res;
  List.Clear();
  const QString wrongStatement = QStringLiteral("Неверный формат файла выписок");

  // Everything is read and checked before anything is written.
  TTxFile stmtFile;
  try {
    stmtFile = TTxFile::Load(In.StatementFile);
  } catch (const EAmbError& e) {
    Say(Message, e.Message());
    return res;
  }
  if (!stmtFile.EnvelopeOk(In.Vt ? QStringLiteral("VT|") : QStringLiteral("VP|"))) {
    Say(Message, wrongStatement);
    return res;
  }
  const TTxReadResult stmt = ReadTxStatement(stmtFile);
  if (!stmt.Ok()) {
    Say(Message, ReadErrorMessage(In.StatementFile, stmt));
    return res;
  }
  // Unlike a document, the day may not lack its identifier: the search for an earlier import
  // relies on it, and the appendix is tied to the statement by it.
  const QString hdrGuid = SedGuidText(stmt.Header.ImpCode);
  if (hdrGuid.isEmpty()) {
    Say(Message, BadGuidMessage(In.StatementFile, 4));
    return res;
  }
  if (const int bad = BadGuidLine(stmt.Docs)) {
    Say(Message, BadGuidMessage(In.StatementFile, bad));
    return res;
  }

  TSedSql sql(In.DatabaseName);
  const QString already = QStringLiteral("Данную выписку уже импортировали!");
  // This early look avoids needless work and runs outside the transaction. An import of the same
  // statement that slips in afterwards is caught by the unique violation handled below.
  if (!sql.Column(QStringLiteral("SELECT ID FROM AmbSedHdr WHERE ImpCode = ") + SqlStrLiteral(hdrGuid)).isEmpty()) {
    Say(Message, already);
    return res;
  }

  // The appendix: a refused one leaves every document unconfirmed; a bad value in it refuses all.
  TTxReadResult app;
  bool appOk = false;
  {
    const QString wrongApp = QStringLiteral("Неверный формат файла приложения к выписке");
    TTxFile appFile;
    bool loaded = true;
    try {
      appFile = TTxFile::Load(In.AppendixFile);
    } catch (const EAmbError& e) {
      Say(Message, e.Message());
      loaded = false;
    }
    // The message branches here do not return. With appOk still false the day is stored with its
    // count but without documents, and the result is Ok; only a read error or a malformed
    // identifier inside an accepted appendix stops the import.
    if (loaded) {
      if (!appFile.EnvelopeOk()) {
        Say(Message, wrongApp);
      } else if (!appFile.Line(3).Text().startsWith(QLatin1String("BD|"))) {
        Say(Message, wrongStatement);
      } else if (appFile.Line(3).Count() < 2) {
        Say(Message, wrongApp);
      } else if (appFile.Line(3).Guid(3).compare(stmt.Header.ImpCode, Qt::CaseInsensitive) != 0) {
        Say(Message, QStringLiteral("Данный файл приложения относится к другой выписке"));
      } else {
        app = ReadTxAppendix(appFile, !In.Vt);
        if (!app.Ok()) {
          Say(Message, ReadErrorMessage(In.AppendixFile, app));
          return res;
        }
        if (const int bad = BadGuidLine(app.Docs)) {
          Say(Message, BadGuidMessage(In.AppendixFile, bad));
          return res;
        }
        appOk = true;
      }
    }
  }

  // One item is added per document, in order and before the overlay, so List[i] and docs[i] mean
  // the same document from here on. ApplyAppendix and the insert loop both depend on that.
  QVector<TTxDoc> docs = stmt.Docs;
  for (const TTxDoc& d : docs) List.Add({0, Variant(d.Text(QStringLiteral("ImpCode"))), false});
  if (appOk) ApplyAppendix(docs, List, app);
  res.Cnt = docs.size();
  res.AppendixApplied = appOk;

  // One transaction: the day, the confirmed documents and their correspondents. A document the
  // appendix does not confirm is never stored; the day's count still holds it.
  TAmbDatabase* db = sql.Database();
  const TTxDayHeader& h = stmt.Header;
  sql.Begin();
  try {
    // The insert goes through Open because RETURNING yields a row: the new key is needed as
    // HdrCode of each document that follows.
    TAmbQuery& q = sql.Open(
        QStringLiteral("INSERT INTO AmbSedHdr (Kind, ImpCode, Account, DateReg, BegSum, DbSum, KrSum, EndSum, FlgCorr,"
                       " Cnt, UserID, UserName, ChgDate) VALUES (0, ") +
        SqlStrLiteral(hdrGuid) + QLatin1Char(',') +
        (h.Account.isEmpty() ? QStringLiteral("NULL") : SqlStrLiteral(h.Account.left(30))) + QLatin1Char(',') +
        SqlDateLiteral(h.DateReg) + QLatin1Char(',') + SqlCurrExactLiteral(h.BegSum) + QLatin1Char(',') +
        SqlCurrExactLiteral(h.DbSum) + QLatin1Char(',') + SqlCurrExactLiteral(h.KrSum) + QLatin1Char(',') +
        SqlCurrExactLiteral(h.EndSum) + QLatin1Char(',') + SqlIntLiteral(In.Correct ? 1 : 0) + QLatin1Char(',') +
        SqlIntLiteral(res.Cnt) + QLatin1Char(',') + SqlIntLiteral(db ? db->GetUserCode() : 0) + QLatin1Char(',') +
        SqlStrLiteral(db ? db->GetUserFullName().left(100) : QString()) + QStringLiteral(", LOCALTIMESTAMP(3)) RETURNING ID"));
    res.HdrId = q.Fields(0)->AsInteger();
    q.Close();

    const QVector<TSedCol>& cols = DocColumns();
    const QString head = QStringLiteral("INSERT INTO AmbSedLst (HdrCode, RegCode, ImpCode, IsDeb, ") + ColumnList(cols) +
                         QStringLiteral(") VALUES ");
    // These are the values of HdrCode and RegCode, equal in every row. ImpCode and IsDeb follow
    // them in the loop, since DocColumns does not hold those two, and the order must match the
    // column list in head.
    const QString fixed = SqlIntLiteral(res.HdrId) + QLatin1Char(',') +
                          (In.RegCode ? SqlIntLiteral(In.RegCode) : QStringLiteral("NULL")) + QLatin1Char(',');
    QStringList rows;
    QVector<int> rowItems;
    // Returned keys are assigned by position, so rows and rowItems must grow together and the keys
    // must come back in the order of VALUES. With 1200 confirmed documents the loop sends 500 and
    // 500, and the call after it sends the last 200; with nothing collected the call does nothing.
    const auto flush = [&] {
      if (rows.isEmpty()) return;
      TAmbQuery& ins = sql.Open(head + rows.join(QLatin1Char(',')) + QStringLiteral(" RETURNING ID"));
      int i = 0;
      for (ins.First(); !ins.Eof() && i < rowItems.size(); ins.Next(), ++i) List[rowItems[i]].ID = ins.Fields(0)->AsInteger();
      ins.Close();
      rows.clear();
      rowItems.clear();
    };
    for (int i = 0; i < docs.size(); ++i) {
      if (!List[i].Found) continue;
      const TTxDoc& d = docs[i];
      QStringList v;
      v << ValueLiteral(d, {"ImpCode", TColType::Guid, 0}) << SqlIntLiteral(d.Int(QStringLiteral("IsDeb")));
      for (const TSedCol& c : cols) v << ValueLiteral(d, c);
      rows << QLatin1Char('(') + fixed + v.join(QLatin1Char(',')) + QLatin1Char(')');
      rowItems << i;
      if (rows.size() >= kBatchRows) flush();
    }
    flush();
    // The matching updates rows already in AmbSedLst, so it has to wait for the last batch. Inside
    // the transaction it also keeps other sessions from seeing the day without its correspondents.
    sql.Exec(MatchCorrespondentsDaySql(res.HdrId, In.CurrentFirm));
    sql.Commit();
  } catch (const EQueryException& e) {
    sql.Rollback();
    // The day's row went with the rollback, so its key must not reach the caller.
    res.HdrId = 0;
    // Another workstation stored the same statement a moment ago.
    if (IsUniqueViolation(e)) {
      Say(Message, already);
      return res;
    }
    throw;
  } catch (...) {
    sql.Rollback();
    throw;
  }
  // The day is committed by now, and what follows can't undo it. A failed archiving shows in
  // res.Archived, a correction that finds no single counterpart only gives its message, and an
  // exception from ApplyCorrection leaves with the statement already stored.
  res.Ok = true;

  if (In.Archive)
    res.Archived = ArchiveStatementFiles({In.StatementFile, In.AppendixFile}, In.ArchiveDir, Message);
  if (In.Correct) ApplyCorrection(res.HdrId, Message, In.DatabaseName);
  return res;
}

bool ApplyCorrection(int HdrId, const TSedMessageFn& Message, const QString& DatabaseName) {
  TSedSql sql(DatabaseName);
  const QString id = SqlIntLiteral(HdrId);
  // Any other day with the same account and date counts, whichever key is lower. IS NOT DISTINCT
  // FROM lets a NULL account or date match another NULL, where "=" would find nothing.
  const QStringList earlier = sql.Column(
      QStringLiteral("SELECT o.ID FROM AmbSedHdr o JOIN AmbSedHdr n ON n.ID = ") + id +
      QStringLiteral(" WHERE o.ID <> n.ID AND o.Account IS NOT DISTINCT FROM n.Account"
                     " AND o.DateReg IS NOT DISTINCT FROM n.DateReg ORDER BY o.ID"));
  if (earlier.isEmpty()) {
    Say(Message, QStringLiteral("Исходная выписка для коррекции не найдена"));
    return false;
  }
  if (earlier.size() > 1) {
    Say(Message, QStringLiteral("Обнаружено ") + QString::number(earlier.size()) +
                     QStringLiteral(" исходных выписок за одну дату по одному счету\r\n"
                                    "Коррекция возможна только не более чем для одной выписки"));
    return false;
  }
  const QString src = SqlIntLiteral(earlier.first().toInt());
  // Documents compare by eleven columns, NULL as the empty text and a NULL sum as 0.
  const QString cmp = QStringLiteral(
      "(COALESCE(%1.NUM_PP,''), %1.DATE_PP, COALESCE(%1.SUM_PP,0), COALESCE(%1.INN_PAY,''), COALESCE(%1.KPP_PAY,''),"
      " COALESCE(%1.CNAME_PAY,''), COALESCE(%1.BS_PAY,''), COALESCE(%1.INN_RCP,''), COALESCE(%1.KPP_RCP,''),"
      " COALESCE(%1.CNAME_RCP,''), COALESCE(%1.BS_RCP,''))");
  // Each arg call replaces every %1 of the template, giving the same row for both aliases. DATE_PP
  // needs no COALESCE, because IS DISTINCT FROM treats two NULLs as equal and always yields true
  // or false.
  const QString differ = cmp.arg(QStringLiteral("s")) + QStringLiteral(" IS DISTINCT FROM ") + cmp.arg(QStringLiteral("d"));
  // Both days are flagged in one pass: 1 for a document found only in the new day, 3 for one found
  // only in the other day, 2 for one in both with different values, 0 for no change. If A has the
  // sum 100 in one day and 120 in the other, both of its rows get 2. A document without identifier
  // equals no other and gets 1 or 3.
  const QString flags =
      QStringLiteral(
          "WITH s AS (SELECT * FROM AmbSedLst WHERE HdrCode = %1), d AS (SELECT * FROM AmbSedLst WHERE HdrCode = %2),"
          " f AS (SELECT d.ID, d.ImpCode, CASE WHEN NOT EXISTS (SELECT 1 FROM s WHERE s.ImpCode = d.ImpCode) THEN 1"
          " WHEN EXISTS (SELECT 1 FROM s WHERE s.ImpCode = d.ImpCode AND %3) THEN 2 ELSE 0 END AS flg, 0 AS src FROM d"
          " UNION ALL SELECT s.ID, s.ImpCode, CASE WHEN NOT EXISTS (SELECT 1 FROM d WHERE d.ImpCode = s.ImpCode) THEN 3"
          " WHEN EXISTS (SELECT 1 FROM d WHERE d.ImpCode = s.ImpCode AND %3) THEN 2 ELSE 0 END, 1 FROM s)")
          .arg(src, id, differ);
  sql.Begin();
  try {
    sql.Exec(flags + QStringLiteral(" UPDATE AmbSedLst L SET FlgCorr = f.flg FROM f WHERE L.ID = f.ID"));
    // This reads the flags the previous statement has just written, so the order matters. Grouping
    // gives one row per identifier for the joined updates. Flag 0 is left out, so an FlgErr set
    // earlier on an unchanged document stays.
    const QString errs = QStringLiteral(
                             "WITH e AS (SELECT ImpCode, max(FlgCorr) AS flg FROM AmbSedLst WHERE HdrCode = %1"
                             " AND FlgCorr IN (2,3) AND ImpCode IS NOT NULL GROUP BY ImpCode) ")
                             .arg(src);
    sql.Exec(errs + QStringLiteral("UPDATE BANKDORDER B SET FlgErr = e.flg FROM e WHERE B.ImpCode = e.ImpCode"));
    sql.Exec(errs + QStringLiteral("UPDATE plp P SET FlgErr = e.flg FROM e WHERE P.ImpCode = e.ImpCode"));
    sql.Commit();
  } catch (...) {
    sql.Rollback();
    throw;
  }
  return true;
}

// ---- queries and notices ----

void CreateSedTmpTables(const QString& DatabaseName) {
  TSedSql sql(DatabaseName);
  QStringList cols{QStringLiteral("Ord INTEGER GENERATED ALWAYS AS IDENTITY"), QStringLiteral("DateReg TIMESTAMP(3)")};
  for (const TSedCol& c : TmpColumns()) cols << QLatin1String(c.Name) + QLatin1Char(' ') + SqlType(c);
  // Dropping first clears what an earlier import in the same session may have left. Ord numbers
  // the rows as they arrive and so preserves the file's order; the default of tmp_TmpHdr.ImpCode
  // gives each new day an identifier of its own.
  sql.Exec(QStringLiteral("DROP TABLE IF EXISTS tmp_TmpLst, tmp_TmpHdr; CREATE TEMP TABLE tmp_TmpLst (") +
           cols.join(QLatin1Char(',')) +
           QStringLiteral("); CREATE INDEX ON tmp_TmpLst (ImpCode);"
                          " CREATE TEMP TABLE tmp_TmpHdr (ImpCode UUID NOT NULL DEFAULT gen_random_uuid(),"
                          " DateReg TIMESTAMP(3), Account VARCHAR(30))"));
}

void DropSedTmpTables(const QString& DatabaseName) {
  TSedSql sql(DatabaseName);
  try {
    sql.Exec(QStringLiteral("DROP TABLE IF EXISTS tmp_TmpLst, tmp_TmpHdr"));
  } catch (const std::exception&) {
    // A lost connection took them with it.
  }
}

// Only builds the text; nothing is executed. Ord is not named because PostgreSQL refuses an
// explicit value for a column that is GENERATED ALWAYS.
QString SedTmpInsertSql(const TTxDoc& Doc, TDateTime DateReg) {
  QStringList v{SqlDateLiteral(DateReg)};
  for (const TSedCol& c : TmpColumns()) v << ValueLiteral(Doc, c);
  return QStringLiteral("INSERT INTO tmp_TmpLst (DateReg,") + ColumnList(TmpColumns()) + QStringLiteral(") VALUES (") +
         v.join(QLatin1Char(',')) + QLatin1Char(')');
}

// Expects tmp_TmpLst filled and tmp_TmpHdr empty in the same session, and drops both whether it
// succeeds or throws, so each call needs newly made tables. Returns the number of documents
// inserted, without those left out as repeats.
int StoreDayDocuments(const TSedStoreOptions& Options) {
  TSedSql sql(Options.DatabaseName);
  const bool notices = Options.Kind == TSedDayKind::Notices;
  const QString kindH = DayKindCond(Options.Kind, QStringLiteral("H"));
  TAmbDatabase* db = sql.Database();
  int stored = 0;
  try {
    // Dates are locked in ascending order, so two imports sharing several days can't each hold one
    // and wait for the other. The key is the number of days since 2000-01-01: 2000-01-11 gives 10,
    // and a missing date gives -1.
    sql.Begin();
    // Two workstations storing one date wait for each other here; the partial unique indexes of
    // the days stand behind the lock.
    sql.Exec(QStringLiteral("SELECT AmbSerialize('%1', COALESCE(s.d::date - DATE '2000-01-01', -1)::text)"
                            " FROM (SELECT DISTINCT DateReg AS d FROM tmp_TmpLst ORDER BY 1) s")
                 .arg(notices ? 73640 : 73641));
    // 1. Documents stored before, and repeats within the file, are left out.
    // A document without identifier (the suite's own notice files have none) is a repeat when a
    // stored one of the same day agrees with it in every field that tells payments apart.
    sql.Exec(QStringLiteral("DELETE FROM tmp_TmpLst T USING AmbSedLst L JOIN AmbSedHdr H ON H.ID = L.HdrCode"
                            " WHERE (L.ImpCode = T.ImpCode OR (T.ImpCode IS NULL AND L.ImpCode IS NULL"
                            " AND H.DateReg IS NOT DISTINCT FROM T.DateReg AND L.NUM_SED IS NOT DISTINCT FROM T.NUM_SED"
                            " AND L.NUM_PP IS NOT DISTINCT FROM T.NUM_PP AND L.DATE_PP IS NOT DISTINCT FROM T.DATE_PP"
                            " AND L.SUM_PP IS NOT DISTINCT FROM T.SUM_PP AND L.INN_PAY IS NOT DISTINCT FROM T.INN_PAY"
                            " AND L.BS_PAY IS NOT DISTINCT FROM T.BS_PAY AND L.KBK IS NOT DISTINCT FROM T.KBK)) AND ") +
             kindH);
    // The earliest row stays: of Ord 3 and Ord 7 with one identifier, 7 goes. Rows without
    // identifier never compare equal here, so all of them remain.
    sql.Exec(QStringLiteral("DELETE FROM tmp_TmpLst a USING tmp_TmpLst b WHERE a.ImpCode = b.ImpCode AND a.Ord > b.Ord"));
    // 2.-3. The days still missing.
    if (notices)
      sql.Exec(QStringLiteral("INSERT INTO tmp_TmpHdr (DateReg, Account) SELECT DISTINCT DateReg, ") +
               (Options.Account.isEmpty() ? QStringLiteral("NULL::varchar") : SqlStrLiteral(Options.Account.left(30))) +
               QStringLiteral(" FROM tmp_TmpLst"));
    else
      sql.Exec(QStringLiteral("INSERT INTO tmp_TmpHdr (DateReg) SELECT DISTINCT DateReg FROM tmp_TmpLst"));
    // What remains in tmp_TmpHdr are the dates that have no day of this kind yet. As repeated
    // documents were removed before the dates were collected, a file that brings nothing new
    // creates no day.
    sql.Exec(QStringLiteral("DELETE FROM tmp_TmpHdr T USING AmbSedHdr H WHERE H.DateReg IS NOT DISTINCT FROM T.DateReg AND ") +
             kindH);
    // 4. Create them.
    const QString user = SqlStrLiteral(db ? db->GetUserFullName().left(100) : QString());
    // Kind and IsUved written here must satisfy DayKindCond; otherwise the joins below would not
    // find the new day and its documents would be dropped without an error.
    if (notices)
      sql.Exec(QStringLiteral("INSERT INTO AmbSedHdr (ImpCode, DateReg, Account, FlgCorr, Kind, UserName, ChgDate, IsUved)"
                              " SELECT ImpCode, DateReg, Account, 0, 0, ") +
               user + QStringLiteral(", LOCALTIMESTAMP(3), 1 FROM tmp_TmpHdr ORDER BY DateReg"));
    else
      sql.Exec(QStringLiteral("INSERT INTO AmbSedHdr (ImpCode, DateReg, FlgCorr, Kind, UserName, ChgDate)"
                              " SELECT ImpCode, DateReg, 0, 1, ") +
               user + QStringLiteral(", LOCALTIMESTAMP(3) FROM tmp_TmpHdr ORDER BY DateReg"));
    // 5. The documents go to the day of their date.
    QVector<TSedCol> cols = TmpColumns();
    // The two lists must grow in step. A notice has its comment joined to the purpose: "  Tax"
    // with the comment "note" becomes "Tax note", cut to the 210 characters of the column, and
    // Comm itself is then not written.
    QStringList names, values;
    for (const TSedCol& c : cols) {
      const QString n = QLatin1String(c.Name);
      if (notices && n == QLatin1String("Comm")) continue;
      names << n;
      if (notices && n == QLatin1String("PURPOSE"))
        values << QStringLiteral("left(ltrim(COALESCE(T.PURPOSE,'')) || ' ' || COALESCE(T.Comm,''), 210)");
      else
        values << QStringLiteral("T.") + n;
    }
    // The join gives one row per document only as long as a date has a single day of the kind; a
    // second one would store each document twice. Inserting in Ord order makes the new keys follow
    // the file.
    stored = sql.ExecCount(QStringLiteral("INSERT INTO AmbSedLst (HdrCode, FlgCorr, CLR, RegCode, ") +
                           names.join(QLatin1Char(',')) + QStringLiteral(") SELECT H.ID, 0, 0, ") +
                           (Options.RegCode ? SqlIntLiteral(Options.RegCode) : QStringLiteral("NULL")) +
                           QLatin1Char(',') + values.join(QLatin1Char(',')) +
                           QStringLiteral(" FROM tmp_TmpLst T JOIN AmbSedHdr H ON H.DateReg IS NOT DISTINCT FROM T.DateReg AND ") +
                           kindH + QStringLiteral(" ORDER BY T.Ord"));
    // 6. Recount.
    sql.Exec(QStringLiteral("UPDATE AmbSedHdr H SET Cnt = (SELECT count(*) FROM AmbSedLst L WHERE L.HdrCode = H.ID)"
                            " WHERE ") +
             kindH + QStringLiteral(" AND EXISTS (SELECT 1 FROM tmp_TmpLst T WHERE T.DateReg IS NOT DISTINCT FROM H.DateReg)"));
    // 7. Correspondents.
    sql.Exec(MatchCorrespondentsTmpSql(Options.CurrentFirm));
    sql.Commit();
  } catch (...) {
    // PostgreSQL rejects further statements in a failed transaction, so the rollback has to come
    // before the tables are dropped.
    sql.Rollback();
    DropSedTmpTables(Options.DatabaseName);
    throw;
  }
  DropSedTmpTables(Options.DatabaseName);
  return stored;
}

namespace {

// The query a notice answers: the first query day document with its treasury number and sum.
bool QueryColumns(TSedSql& sql, const QString& num, const Currency& sum, TTxDoc& full) {
  TAmbQuery& q = sql.Open(QStringLiteral("SELECT Lst.* FROM AmbSedLst Lst JOIN AmbSedHdr Hdr ON Hdr.ID = Lst.HdrCode"
                                         " WHERE Hdr.Kind = 1 AND COALESCE(Lst.NUM_SED,'') = ") +
                          SqlStrLiteral(num) + QStringLiteral(" AND Lst.SUM_PP = ") +
                          SqlCurrExactLiteral(sum) + QStringLiteral(" ORDER BY Lst.ID LIMIT 1"));
  const bool found = !q.Eof();
  if (found) {
    for (const TSedCol& c : TmpColumns()) {
      const QString n = QLatin1String(c.Name);
      const TField* f = q.FindField(n);
      // A NULL field is left out of the document instead of being stored as zero or empty text, so
      // ValueLiteral later writes NULL for it again.
      if (!f || f->IsNull()) continue;
      switch (c.Type) {
        case TColType::Text:
        case TColType::Guid: full.Values[n.toUpper()] = f->AsString(); break;
        case TColType::Date: full.Values[n.toUpper()] = f->AsDateTime(); break;
        case TColType::Money: full.Values[n.toUpper()] = f->AsCurrency(); break;
        case TColType::Int: full.Values[n.toUpper()] = f->AsInteger(); break;
      }
    }
  }
  q.Close();
  return found;
}

void CompleteFromQuery(TSedSql& sql, TTxDoc& doc) {
  TTxDoc full;
  full.LineNo = doc.LineNo;
  QueryColumns(sql, doc.Text(QString::fromLatin1(TxOpenNumSed)), doc.Money(QStringLiteral("SUM_PP")), full);
  // The notice's own values win; its sum is its own.
  static const char* const own[] = {"ImpCode", "NUM_SED", "CNAME_PAY", "INN_PAY", "KPP_PAY", "DATE_PP", "NUM_PP",
                                    "INN_RCP", "KPP_RCP", "CNAME_RCP", "BS_RCP",  "KBK",     "OKATO",  "SUM_PP"};
  // For these columns the notice decides even when it is silent: a KBK known only from the query
  // is removed. Other columns, such as PURPOSE, come from the query alone, and values of the
  // notice outside this list do not survive the assignment at the end.
  for (const char* n : own) {
    const QString key = QString::fromLatin1(n).toUpper();
    if (doc.Values.contains(key)) full.Values[key] = doc.Values.value(key);
    else full.Values.remove(key);
  }
  full.Values[QStringLiteral("ISDEB")] = 1;
  doc = full;
}

}  // namespace

// Doc is filled in and not cleared first, so pass an empty one. When nothing is found it stays as
// it was.
bool FindSedQueryDocument(const QString& NumSed, const Currency& Sum, TTxDoc& Doc, const QString& DatabaseName) {
  TSedSql sql(DatabaseName);
  return QueryColumns(sql, NumSed, Sum, Doc);
}

TSedDayResult ImportSedDays(const TSedDayInput& In, const TSedMessageFn& Message) {
  TSedDayResult res;
  const bool notices = In.Kind == TSedDayKind::Notices;
  TTxReadResult r;
  try {
    const TTxFile file = TTxFile::Load(In.File);
    r = notices ? ReadTxNotices(file) : ReadTxQueries(file);
  } catch (const EAmbError& e) {
    Say(Message, e.Message());
    return res;
  }
  if (!r.Ok()) {
    Say(Message, ReadErrorMessage(In.File, r));
    return res;
  }
  if (const int bad = BadGuidLine(r.Docs)) {
    Say(Message, BadGuidMessage(In.File, bad));
    return res;
  }
  res.Read = r.Docs.size();

  TSedSql sql(In.DatabaseName);
  QString account;
  QStringList inserts;
  // The documents are taken by value because each is changed before its INSERT text is made. All
  // texts are ready before the temporary tables exist, so a failure up to that point leaves
  // nothing to clean up.
  for (TTxDoc d : r.Docs) {
    TDateTime day;
    if (notices) {
      // The date and the account must be read before CompleteFromQuery, which replaces the
      // document and keeps neither of these keys. Each notice overwrites the account, so the last
      // one's is given to the days created.
      day = d.Date(QString::fromLatin1(TxOpenDateReg));
      account = d.Text(QString::fromLatin1(TxOpenAccount));
      CompleteFromQuery(sql, d);
    } else {
      day = d.Date(QStringLiteral("DateReg"));
      d.Values[QStringLiteral("ISDEB")] = 1;
    }
    inserts << SedTmpInsertSql(d, day);
  }
  CreateSedTmpTables(In.DatabaseName);
  try {
    // Joined statements save round trips: 1200 documents take three calls of 500, 500 and 200.
    // They run in file order, which Ord then records.
    for (int i = 0; i < inserts.size(); i += kBatchRows)
      sql.Exec(inserts.mid(i, kBatchRows).join(QStringLiteral(";\n")));
  } catch (...) {
    DropSedTmpTables(In.DatabaseName);
    throw;
  }
  TSedStoreOptions o;
  o.Kind = In.Kind;
  o.Account = account;
  o.RegCode = In.RegCode;
  o.CurrentFirm = In.CurrentFirm;
  o.DatabaseName = In.DatabaseName;
  // The temporary tables are gone after this call, whether it returns or throws. An exception also
  // skips the archiving below, so the file stays in place for another attempt.
  res.Stored = StoreDayDocuments(o);
  res.Ok = true;
  if (In.Archive) res.Archived = ArchiveStatementFiles({In.File}, In.ArchiveDir, Message);
  return res;
}
