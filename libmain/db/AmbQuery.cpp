#include "AmbQuery.h"
#include "AmbDatabase.h"
#include "AmbFormat.h"
#include "AmbHooks.h"
#include "AmbSqlIniFile.h"
#include "AmbUtils.h"
#include "FieldConvert.h"
#include "SqlScan.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <algorithm>
#include <libpq-fe.h>

namespace AmbQueryOptions {
bool SlowQueryLog = false;
QString SqlTraceFile;
bool StatementSavepoints = true;
}  // namespace AmbQueryOptions

namespace {

struct ResultDeleter {
  void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

constexpr int kFirstBatch = 100;

// PostgreSQL type oids the suite meets.
enum : unsigned {
  oidBool = 16, oidBytea = 17, oidChar = 18, oidName = 19, oidInt8 = 20, oidInt2 = 21, oidInt4 = 23, oidText = 25,
  oidOid = 26, oidJson = 114, oidFloat4 = 700, oidFloat8 = 701, oidUnknown = 705, oidMoney = 790, oidBpchar = 1042,
  oidVarchar = 1043, oidDate = 1082, oidTime = 1083, oidTimestamp = 1114, oidTimestamptz = 1184, oidNumeric = 1700,
  oidUuid = 2950, oidJsonb = 3802,
};

QString ResultMessage(PGconn* conn, const PGresult* res) {
  QString msg;
  if (res) {
    msg = QString::fromUtf8(PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY));
    const QString detail = QString::fromUtf8(PQresultErrorField(res, PG_DIAG_MESSAGE_DETAIL));
    if (!detail.isEmpty()) msg += QLatin1Char('\n') + detail;
  }
  if (msg.isEmpty()) msg = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
  return msg;
}

void RollbackFailed(PGconn* conn) {
  if (conn && PQstatus(conn) == CONNECTION_OK && PQtransactionStatus(conn) == PQTRANS_INERROR) PQclear(PQexec(conn, "ROLLBACK"));
}

// Domains of the suite's columns, per connection session and source column; queries on other
// threads (their own connections) share it.
QHash<QString, QString>& DomainCache() {
  static QHash<QString, QString> cache;
  return cache;
}
QMutex gDomainCacheLock;
// The identity columns among them.
QSet<QString>& IdentityColumns() {
  static QSet<QString> columns;
  return columns;
}

// The savepoint each statement of an open transaction runs under; released right after it, so
// one name serves every statement.
constexpr char kStatementSavepoint[] = "amb_stmt";

bool Failed(const Result& r) { return !r || PQresultStatus(r.get()) == PGRES_FATAL_ERROR; }

// Reads a pipeline's results up to its sync, then leaves pipeline mode.
std::vector<Result> ReadPipeline(PGconn* conn, int commands) {
  std::vector<Result> out;
  for (int idle = 0; idle <= commands + 1;) {
    PGresult* r = PQgetResult(conn);
    if (!r) {
      if (PQstatus(conn) == CONNECTION_BAD) break;
      ++idle;
      continue;
    }
    if (PQresultStatus(r) == PGRES_PIPELINE_SYNC) {
      PQclear(r);
      break;
    }
    out.emplace_back(r);
  }
  if (PQpipelineStatus(conn) != PQ_PIPELINE_OFF) PQexitPipelineMode(conn);
  return out;
}

// After a failure under the statement's savepoint: back to it, the transaction open and whole.
// A serialization failure or deadlock is the transaction's own: RollbackFailed ends it, as the
// server expects of a retry.
void RecoverStatement(PGconn* conn, const PGresult* failed) {
  if (PQstatus(conn) != CONNECTION_OK || PQtransactionStatus(conn) != PQTRANS_INERROR) return;
  if (failed && QByteArray(PQresultErrorField(failed, PG_DIAG_SQLSTATE)).startsWith("40")) return;
  const QByteArray back = QByteArray("ROLLBACK TO SAVEPOINT ") + kStatementSavepoint + "; RELEASE SAVEPOINT " + kStatementSavepoint;
  PQclear(PQexec(conn, back.constData()));
}

// Sends a text and reads every result it gives. A text without parameters may hold several
// statements; one with parameters is one statement. Inside an open transaction the text runs
// under a savepoint sent in the same round trip (one simple query, or a pipeline for a
// statement with parameters); a text that steers the transaction itself runs bare. Only the
// text's own results come back; empty when it could not be sent.
std::vector<Result> SendText(PGconn* conn, const QString& text, const std::vector<QByteArray>& values) {
  std::vector<Result> out;
  const QByteArray sql = text.toUtf8();
  std::vector<const char*> ptrs;
  for (const QByteArray& v : values) ptrs.push_back(v.isNull() ? nullptr : v.constData());
  const bool guard = AmbQueryOptions::StatementSavepoints && PQtransactionStatus(conn) == PQTRANS_INTRANS &&
                     !SqlScan::SteersTransaction(text);
  if (!guard) {
    const bool sent = values.empty() ? PQsendQuery(conn, sql.constData())
                                     : PQsendQueryParams(conn, sql.constData(), int(ptrs.size()), nullptr, ptrs.data(), nullptr, nullptr, 0);
    if (!sent) return out;
    while (PGresult* r = PQgetResult(conn)) out.emplace_back(r);
    return out;
  }
  const QByteArray take = QByteArray("SAVEPOINT ") + kStatementSavepoint;
  const QByteArray release = QByteArray("RELEASE SAVEPOINT ") + kStatementSavepoint;
  if (values.empty()) {
    // A line break first: the text may end in a "--" comment.
    const QByteArray wrapped = take + ";" + sql + "\n;" + release;
    if (!PQsendQuery(conn, wrapped.constData())) return out;
    while (PGresult* r = PQgetResult(conn)) out.emplace_back(r);
  } else {
    const bool sent = PQenterPipelineMode(conn) && PQsendQueryParams(conn, take.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0) &&
                      PQsendQueryParams(conn, sql.constData(), int(ptrs.size()), nullptr, ptrs.data(), nullptr, nullptr, 0) &&
                      PQsendQueryParams(conn, release.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0) && PQpipelineSync(conn);
    if (!sent) {
      ReadPipeline(conn, 3);
      return out;
    }
    out = ReadPipeline(conn, 3);
    // After a failure the pipeline's later commands come back aborted.
    out.erase(std::remove_if(out.begin(), out.end(), [](const Result& r) { return r && PQresultStatus(r.get()) == PGRES_PIPELINE_ABORTED; }),
              out.end());
  }
  if (out.empty()) return out;
  if (Failed(out.front())) {
    // The savepoint itself was refused: the statement never ran.
    return out;
  }
  out.erase(out.begin());
  const auto failed = std::find_if(out.begin(), out.end(), Failed);
  if (failed != out.end()) {
    RecoverStatement(conn, failed->get());
    out.erase(failed + 1, out.end());
  } else if (!out.empty()) {
    out.pop_back();
  }
  if (out.empty()) out.emplace_back(PQmakeEmptyPGresult(conn, PGRES_EMPTY_QUERY));
  return out;
}

// As PQexec gives it: the first failure, else the last result.
Result ExecText(PGconn* conn, const QString& text, const std::vector<QByteArray>& values) {
  std::vector<Result> results = SendText(conn, text, values);
  if (results.empty()) return Result();
  const auto failed = std::find_if(results.begin(), results.end(), Failed);
  return std::move(failed != results.end() ? *failed : results.back());
}

QString ParamText(const Variant& v, TFieldType type) {
  if (v.IsEmptyOrNull()) return QString();
  switch (v.VarType()) {
    case varDate: {
      const TDateTime d = v.ToDateTime();
      int y, m, dd, h, n, s, z;
      d.DecodeDateTime(y, m, dd, h, n, s, z);
      if (d.DatePart().IsZero() && type != ftDate) y = 1899, m = 12, dd = 30;
      return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d.%03d", y, m, dd, h, n, s, z);
    }
    case varBoolean:
      return v.ToBool() ? QStringLiteral("1") : QStringLiteral("0");
    case varCurrency:
      return v.ToCurrency().ToString();
    case varSingle:
    case varDouble:
      return QString::number(v.ToDouble(), 'g', 17);
    default:
      if (v.IsByteArray()) return QStringLiteral("\\x") + QString::fromLatin1(v.ToBytes().toHex());
      return v.ToString();
  }
}

// The database's functions and views as the lists of a session (by its process-wide number)
// weigh them: a list calling one that reaches the session's state stays home.
struct TListsRoutines {
  // Every function's and view's name; read first, and the bodies only for a list naming one.
  QSet<QString> Names;
  bool NamesRead = false;
  // Those that reach the session's state; an empty name when they could not be read.
  QSet<QString> Bound;
  bool BoundRead = false;
};
QHash<int, TListsRoutines> gSessionRoutines;
QMutex gSessionRoutinesLock;

}  // namespace

void ForgetListsRoutines() {
  QMutexLocker lock(&gSessionRoutinesLock);
  gSessionRoutines.clear();
}

namespace {

// DDL that can make a function or view reach the session's state, or take such a one's name:
// the set is read again at the next list. A word in a column's name (ViewDate) is no DDL.
void NoteRoutineChanges(const QString& text) {
  if (!text.contains(QLatin1String("create"), Qt::CaseInsensitive) && !text.contains(QLatin1String("alter"), Qt::CaseInsensitive) &&
      !text.contains(QLatin1String("drop"), Qt::CaseInsensitive))
    return;
  static const QRegularExpression ddl(
      QStringLiteral("\\b(?:CREATE\\s+(?:OR\\s+REPLACE\\s+)?(?:(?:TEMP|TEMPORARY|RECURSIVE|MATERIALIZED)\\s+)*"
                     "(?:FUNCTION|PROCEDURE|VIEW|SCHEMA|EXTENSION)"
                     "|(?:ALTER|DROP)\\s+(?:FUNCTION|PROCEDURE|ROUTINE|VIEW|MATERIALIZED\\s+VIEW|SCHEMA|EXTENSION)"
                     "|ALTER\\s+TABLE\\b[^;]*\\bRENAME)\\b"),
      QRegularExpression::CaseInsensitiveOption);
  if (!ddl.match(text).hasMatch()) return;
  // Every lists connection of the process reads the same database's routines.
  ForgetListsRoutines();
}

// The names in the session's temporary schema, by session (its process-wide number); asked
// again after a statement of the session that may make, drop or rename one.
QHash<int, QSet<QString>> gTempTables;
QMutex gTempTablesLock;

void ForgetTempTables(const TAmbVirtualDatabase* db) {
  QMutexLocker lock(&gTempTablesLock);
  gTempTables.remove(db->SessionNumber());
}

void NoteTempTableChanges(const TAmbVirtualDatabase* db, const QString& text) {
  static const QRegularExpression ddl(QStringLiteral("\\b(?:TEMP|TEMPORARY|PG_TEMP(?:_\\d+)?|DROP|RENAME|DISCARD)\\b"),
                                      QRegularExpression::CaseInsensitiveOption);
  if (ddl.match(text).hasMatch()) ForgetTempTables(db);
}

// Sessions (by their process-wide number) that changed a setting of their own after connecting:
// the lists connection does not have it, so their lists stay home.
QSet<int> gSetSessions;
QMutex gSetSessionsLock;

void NoteSessionSettings(const TAmbVirtualDatabase* db, const QString& text) {
  if (!text.contains(QLatin1String("set"), Qt::CaseInsensitive) && !text.contains(QLatin1String("discard"), Qt::CaseInsensitive))
    return;
  // SET LOCAL, SET TRANSACTION and SET CONSTRAINTS end with their transaction.
  static const QRegularExpression setting(
      QStringLiteral("(?:^|;)\\s*(?:SET\\s+(?!LOCAL\\b|TRANSACTION\\b|CONSTRAINTS\\b)|RESET\\b|DISCARD\\b)|\\bset_config\\s*\\("),
      QRegularExpression::CaseInsensitiveOption);
  if (!setting.match(text).hasMatch()) return;
  QMutexLocker lock(&gSetSessionsLock);
  gSetSessions.insert(db->SessionNumber());
}

bool SessionSetItsOwn(const TAmbVirtualDatabase* db) {
  QMutexLocker lock(&gSetSessionsLock);
  return gSetSessions.contains(db->SessionNumber());
}

}  // namespace

// ---------------------------------------------------------------------------------------------

void TQuerySQL::SetText(const QString& text) {
  FLines = text.split(QLatin1Char('\n'));
  for (QString& l : FLines)
    if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
  if (text.isEmpty()) FLines.clear();
  Changed();
}
void TQuerySQL::Assign(const QStringList& lines) { FLines = lines; Changed(); }
void TQuerySQL::Add(const QString& line) { FLines << line; Changed(); }
void TQuerySQL::Clear() { FLines.clear(); Changed(); }
bool TQuerySQL::IsEmpty() const {
  for (const QString& l : FLines)
    if (!l.trimmed().isEmpty()) return false;
  return true;
}
void TQuerySQL::EndUpdate() {
  if (--FUpdating == 0 && FPendingChange) {
    FPendingChange = false;
    if (FOnChange) FOnChange();
  }
}
void TQuerySQL::Changed() {
  if (FUpdating > 0) { FPendingChange = true; return; }
  if (FOnChange) FOnChange();
}

// ---------------------------------------------------------------------------------------------
// The server cursor behind an opened SELECT.

class TAmbQuery::TCursorSource : public TRecordSource {
public:
  // ListsSession: the lists connection the cursor lives on; 0 for the session's own.
  TCursorSource(TAmbQuery& q, QByteArray name, int listsSession = 0)
      : FQuery(q), FName(std::move(name)), FSession(q.FDb->SessionNumber()), FListsSession(listsSession) {}

  bool FetchNext(TRecordStore& store, int wanted) override {
    if (FComplete) return false;
    TAmbVirtualDatabase* db = FQuery.FDb;
    if (Gone()) {
      FLost = true;
      throw EQueryException(LostMessage(), FQuery.DatabaseName(), QString(), FQuery.SQL().Lines(), &FQuery);
    }
    Finish();
    PGconn* conn = Conn();
    if (!conn) {
      FLost = true;
      throw EQueryException(LostMessage(), FQuery.DatabaseName(), QString(), FQuery.SQL().Lines(), &FQuery);
    }
    const QByteArray sql = "FETCH " + QByteArray::number(std::max(wanted, 1)) + " FROM " + FName;
    Result r(PQexec(conn, sql.constData()));
    if (!r || PQresultStatus(r.get()) != PGRES_TUPLES_OK) {
      FLost = true;
      if (FListsSession && PQstatus(conn) != CONNECTION_OK) {
        // Only the lists connection went: the session itself is whole.
        db->CloseLists();
        throw EQueryException(LostMessage(), FQuery.DatabaseName(), QString(), FQuery.SQL().Lines(), &FQuery);
      }
      const QString msg = ResultMessage(conn, r.get());
      RollbackFailed(conn);
      throw EQueryException(msg, FQuery.DatabaseName(), r ? QString::fromUtf8(PQresultErrorField(r.get(), PG_DIAG_SQLSTATE)) : QString(),
                            FQuery.SQL().Lines(), &FQuery);
    }
    const int n = Take(store, r.get());
    if (n < wanted) CloseCursor();
    return n > 0;
  }

  // Appends the rows of a FETCH result; their count.
  int Take(TRecordStore& store, PGresult* res) {
    const int rows = PQntuples(res), cols = PQnfields(res);
    std::vector<TTextCell> cells(static_cast<size_t>(cols));
    for (int i = 0; i < rows; ++i) {
      for (int j = 0; j < cols; ++j) {
        TTextCell& c = cells[static_cast<size_t>(j)];
        c.IsNull = PQgetisnull(res, i, j);
        c.Data = PQgetvalue(res, i, j);
        c.Size = PQgetlength(res, i, j);
      }
      store.AppendTextRow(cells.data());
    }
    return rows;
  }

  void CloseCursor() {
    if (FComplete) return;
    FComplete = true;
    if (FLost || Gone()) return;
    Finish();
    PGconn* conn = Conn();
    if (!conn) return;
    const QByteArray sql = "CLOSE " + FName;
    PQclear(PQexec(conn, sql.constData()));
    RollbackFailed(conn);
  }

  // The cursor was closed on the server with the statement that opened it.
  void MarkClosed() { FComplete = true; }

  bool Complete() const override { return FComplete; }
  bool Lost() const override { return !FComplete && (FLost || Gone()); }
  QString LostMessage() const override {
    return QStringLiteral("Соединение с базой было потеряно: остальные строки запроса недоступны");
  }

private:
  // The session was remade, or the lists connection the cursor lived on was.
  bool Gone() const {
    TAmbVirtualDatabase* db = FQuery.FDb;
    if (!db || db->SessionNumber() != FSession || !db->Connected()) return true;
    return FListsSession && !db->ListsHandleOf(FListsSession);
  }
  PGconn* Conn() const { return FListsSession ? FQuery.FDb->ListsHandleOf(FListsSession) : FQuery.FDb->Handle(); }
  void Finish() {
    if (FListsSession) FQuery.FDb->FinishListsPending();
    else FQuery.FDb->FinishPending();
  }

  TAmbQuery& FQuery;
  QByteArray FName;
  int FSession;
  int FListsSession;
  bool FComplete = false;
  bool FLost = false;
};

// ---------------------------------------------------------------------------------------------
// TAmbQuery

TAmbQuery::TAmbQuery() {
  FSql.FOnChange = [this] { SqlChanged(); };
  SetDatabaseName(CurrentDatabaseName());
}

TAmbQuery::~TAmbQuery() {
  try {
    Close();
  } catch (...) {
  }
  ClearMoreResults();
  if (FNextResult) PQclear(FNextResult);
}

QString NoResultSetText() { return QStringLiteral("Запрос не вернул набор данных"); }

void TAmbQuery::ClearMoreResults() {
  for (PGresult* r : FMoreResults) PQclear(r);
  FMoreResults.clear();
}

void TAmbQuery::LoadResult(PGresult* res) {
  DefineFields(res);
  Store().Reset(FieldDefs().Count());
  FCursor.reset();
  TCursorSource taker(*this, QByteArray());
  taker.Take(Store(), res);
  SetRecordSource(nullptr);
}

void TAmbQuery::OpenAll(const QString& text, const std::vector<QByteArray>& values) {
  PGconn* conn = FDb->Handle();
  std::vector<Result> results = SendText(conn, text, values);
  if (results.empty()) {
    EQueryException e(QString::fromUtf8(PQerrorMessage(conn)).trimmed(), DatabaseName(), QString(), FSql.Lines(), this);
    e.SetConnectionLost(PQstatus(conn) == CONNECTION_BAD);
    throw e;
  }
  size_t first = 0;
  for (; first < results.size(); ++first) {
    const auto st = PQresultStatus(results[first].get());
    if (st == PGRES_FATAL_ERROR) RaiseResultError(results[first].get(), text);
    if (st == PGRES_TUPLES_OK) break;
  }
  if (first == results.size()) throw EQueryException(NoResultSetText(), DatabaseName(), QString(), FSql.Lines(), this);
  LoadResult(results[first].get());
  for (size_t i = first + 1; i < results.size(); ++i) FMoreResults.push_back(results[i].release());
}

void TAmbQuery::RaiseKeptError() {
  for (pg_result* r : FMoreResults)
    if (PQresultStatus(r) == PGRES_FATAL_ERROR) {
      EQueryException e(ResultMessage(FDb->Handle(), r), DatabaseName(), QString::fromUtf8(PQresultErrorField(r, PG_DIAG_SQLSTATE)),
                        FSql.Lines(), this);
      ClearMoreResults();
      throw e;
    }
}

bool TAmbQuery::NextResultSet() {
  if (FMoreResults.empty()) return false;
  Result next(FMoreResults.front());
  FMoreResults.erase(FMoreResults.begin());
  const auto st = PQresultStatus(next.get());
  if (st == PGRES_FATAL_ERROR) {
    ClearMoreResults();
    EQueryException e(ResultMessage(FDb->Handle(), next.get()), DatabaseName(),
                      QString::fromUtf8(PQresultErrorField(next.get(), PG_DIAG_SQLSTATE)), FSql.Lines(), this);
    throw e;
  }
  if (st != PGRES_TUPLES_OK) {
    ClearMoreResults();
    return false;
  }
  FSwitchingResult = true;
  try {
    Close();
    FNextResult = next.release();
    Open();
  } catch (...) {
    FSwitchingResult = false;
    throw;
  }
  FSwitchingResult = false;
  return true;
}

QString TAmbQuery::DatabaseName() const { return FDb ? FDb->DatabaseName : QString(); }

void TAmbQuery::SetDatabaseName(const QString& name) {
  if (FDb && name.compare(FDb->DatabaseName, Qt::CaseInsensitive) == 0 && !name.isEmpty()) return;
  if (Active()) throw EDatabaseError(QStringLiteral("Невозможно выполнить операцию на открытом наборе данных"));
  FDb = DatabaseList().FindDatabase(name);
  if (FDb) CommandTimeout = FDb->CommandTimeout;
}

bool TAmbQuery::IsConnectionLost() const { return FDb && FDb->ConnectionLost; }

void TAmbQuery::SetParamCheck(bool value) {
  FParamCheck = value;
  RebuildParams();
}

void TAmbQuery::SqlChanged() {
  Close();
  RebuildParams();
}

void TAmbQuery::RebuildParams() {
  if (!FParamCheck) return;
  QStringList names;
  SqlScan::ConvertNamedParams(FSql.Text(), names);
  std::vector<TQueryParameter> params;
  for (const QString& n : names) {
    TQueryParameter p;
    p.Name = n;
    if (TQueryParameter* old = FindParam(n)) p = *old;
    params.push_back(p);
  }
  FParams = std::move(params);
}

TQueryParameter* TAmbQuery::FindParam(const QString& name) {
  for (TQueryParameter& p : FParams)
    if (p.Name.compare(name, Qt::CaseInsensitive) == 0) return &p;
  return nullptr;
}

TQueryParameter& TAmbQuery::ParamByName(const QString& name) {
  if (TQueryParameter* p = FindParam(name)) return *p;
  throw EDatabaseError(QStringLiteral("Параметр '%1' не найден").arg(name));
}

void TAmbQuery::SetParamValue(const QString& name, const Variant& value) {
  for (TQueryParameter& p : FParams)
    if (p.Name.compare(name, Qt::CaseInsensitive) == 0) p.Value = value;
}

QString TAmbQuery::ShownText() const {
  return Sensitive ? SqlScan::MaskLiterals(FSql.Text()) : FSql.Text();
}

QStringList TAmbQuery::ShownLines() const {
  return Sensitive ? ShownText().split(QLatin1Char('\n')) : FSql.Lines();
}

QString TAmbQuery::MaskSecrets(const QString& text) const {
  if (!Sensitive || text.isEmpty()) return text;
  QStringList secrets;
  SqlScan::MaskLiterals(FSql.Text(), &secrets);
  for (const TQueryParameter& p : FParams)
    if (!p.Value.IsEmptyOrNull()) secrets << ParamText(p.Value, p.DataType);
  // Longest first, so that a secret holding a shorter one is masked whole.
  std::sort(secrets.begin(), secrets.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
  QString out = text;
  for (const QString& s : secrets)
    if (!s.isEmpty()) out.replace(s, QStringLiteral("***"));
  return out;
}

QString TAmbQuery::ShownLiteral(const Variant& value) const {
  if (Sensitive && !value.IsEmptyOrNull()) return QStringLiteral("'***'");
  return SqlVarLiteral(value);
}

QString TAmbQuery::ServerText(std::vector<QByteArray>& values) const {
  values.clear();
  QString text = FSql.Text();
  if (!FParamCheck || FParams.empty()) return text;
  QStringList names;
  text = SqlScan::ConvertNamedParams(text, names);
  for (const QString& n : names) {
    const TQueryParameter* p = const_cast<TAmbQuery*>(this)->FindParam(n);
    const QString v = p ? ParamText(p->Value, p->DataType) : QString();
    values.push_back(v.isNull() ? QByteArray() : v.toUtf8());
  }
  return text;
}

void TAmbQuery::CheckConnection() const {
  if (!FDb) throw EDatabaseError(QStringLiteral("Запрос не связан с базой данных"));
  if (!FDb->Connected()) FDb->Open();
}

void TAmbQuery::RaiseResultError(PGresult* res, const QString& sql) {
  PGconn* conn = FDb->Handle();
  EQueryException e(ResultMessage(conn, res), DatabaseName(),
                    res ? QString::fromUtf8(PQresultErrorField(res, PG_DIAG_SQLSTATE)) : QString(),
                    sql.split(QLatin1Char('\n')), this);
  e.SetConnectionLost(PQstatus(conn) == CONNECTION_BAD);
  RollbackFailed(conn);
  throw e;
}

TFieldType PgTypeToFieldType(unsigned oid, int typmod, const QString& domain, bool tableColumn, int& size, int& precision) {
  size = 0;
  precision = 0;
  if (domain.compare(QLatin1String("amb_bit"), Qt::CaseInsensitive) == 0) return ftBoolean;
  if (domain.compare(QLatin1String("amb_binary"), Qt::CaseInsensitive) == 0) return ftBytes;
  if (domain.compare(QLatin1String("amb_varbinary"), Qt::CaseInsensitive) == 0) return ftVarBytes;
  switch (oid) {
    case oidBool: return ftBoolean;
    case oidInt2: return ftSmallint;
    case oidInt4: case oidOid: return ftInteger;
    case oidInt8: return ftLargeint;
    case oidFloat4: case oidFloat8: return ftFloat;
    case oidMoney: return ftCurrency;
    case oidNumeric:
      if (typmod >= 4) {
        precision = ((typmod - 4) >> 16) & 0xFFFF;
        size = (typmod - 4) & 0xFFFF;
        if (precision == 19 && size == 4) { precision = 0; size = 0; return ftCurrency; }
      }
      return ftFMTBcd;
    case oidVarchar: size = typmod >= 4 ? typmod - 4 : 0; return ftString;
    case oidBpchar: size = typmod >= 4 ? typmod - 4 : 1; return ftFixedChar;
    case oidChar: size = 1; return ftFixedChar;
    case oidName: size = 63; return ftString;
    case oidText: return tableColumn ? ftMemo : ftString;
    case oidJson: case oidJsonb: return ftMemo;
    case oidDate: return ftDate;
    case oidTime: return ftTime;
    case oidTimestamp: case oidTimestamptz: return ftDateTime;
    case oidBytea: return ftBlob;
    case oidUuid: size = 38; return ftGuid;
    default: return ftString;
  }
}

void TAmbQuery::DefineFields(PGresult* res, PGconn* conn) {
  FieldDefs().Clear();
  const int cols = PQnfields(res);
  // The suite's domains and identity columns only show on the source column: ask the catalogue
  // once per column.
  QMutexLocker cacheLock(&gDomainCacheLock);
  QStringList wanted;
  std::vector<QString> keys(static_cast<size_t>(cols));
  for (int j = 0; j < cols; ++j) {
    const unsigned t = PQftype(res, j);
    const unsigned table = PQftable(res, j);
    if (table != 0 && (t == oidInt2 || t == oidInt4 || t == oidBytea)) {
      keys[size_t(j)] = QStringLiteral("%1/%2/%3").arg(FDb->SessionNumber()).arg(table).arg(PQftablecol(res, j));
      if (!DomainCache().contains(keys[size_t(j)])) wanted << QStringLiteral("(%1,%2)").arg(table).arg(PQftablecol(res, j));
    }
  }
  if (!wanted.isEmpty()) {
    // Numbers from the result's own metadata only: no outside text enters this statement.
    const QString sql = QStringLiteral(
        "SELECT a.attrelid, a.attnum, CASE WHEN t.typtype = 'd' THEN t.typname ELSE '' END, a.attidentity IN ('a', 'd') "
        "FROM pg_attribute a JOIN pg_type t ON t.oid = a.atttypid "
        "WHERE (a.attrelid, a.attnum) IN (VALUES %1)").arg(wanted.join(QLatin1Char(',')));
    if (!conn) conn = FDb->Handle();
    Result r;
    if (PQpipelineStatus(conn) == PQ_PIPELINE_OFF) {
      r.reset(PQexec(conn, sql.toUtf8().constData()));
    } else if (PQsendQueryParams(conn, sql.toUtf8().constData(), 0, nullptr, nullptr, nullptr, nullptr, 0) &&
               PQsendFlushRequest(conn) && PQflush(conn) == 0) {
      // A cursor's open pipeline: the question goes inside its transaction, before the COMMIT.
      r.reset(PQgetResult(conn));
      while (PGresult* extra = PQgetResult(conn)) PQclear(extra);
    }
    for (const QString& w : wanted) {
      const QString inner = w.mid(1, w.size() - 2);
      DomainCache().insert(QStringLiteral("%1/%2").arg(FDb->SessionNumber()).arg(inner.section(QLatin1Char(','), 0, 0) + QLatin1Char('/') + inner.section(QLatin1Char(','), 1)), QString());
    }
    if (r && PQresultStatus(r.get()) == PGRES_TUPLES_OK)
      for (int i = 0; i < PQntuples(r.get()); ++i) {
        const QString key = QStringLiteral("%1/%2/%3").arg(FDb->SessionNumber()).arg(QString::fromLatin1(PQgetvalue(r.get(), i, 0)),
                                                                            QString::fromLatin1(PQgetvalue(r.get(), i, 1)));
        DomainCache().insert(key, QString::fromUtf8(PQgetvalue(r.get(), i, 2)));
        if (PQgetvalue(r.get(), i, 3)[0] == 't') IdentityColumns().insert(key);
      }
  }
  for (int j = 0; j < cols; ++j) {
    int size = 0, precision = 0;
    const QString domain = keys[size_t(j)].isEmpty() ? QString() : DomainCache().value(keys[size_t(j)]);
    TFieldType type = PgTypeToFieldType(PQftype(res, j), PQfmod(res, j), domain, PQftable(res, j) != 0, size, precision);
    // An identity column of integers is the data set's counter field.
    if (type == ftInteger && PQftype(res, j) == oidInt4 && IdentityColumns().contains(keys[size_t(j)])) type = ftAutoInc;
    TFieldDef& d = FieldDefs().Add(QString::fromUtf8(PQfname(res, j)), type, size);
    d.Precision = precision;
  }
  FieldDefs().Updated = true;
}

void TAmbQuery::InternalInitFieldDefs() {
  if (FieldDefs().Updated) return;
  CheckConnection();
  FDb->FinishPending();
  std::vector<QByteArray> values;
  const QString text = ServerText(values);
  // Describe the statement without running it.
  const QByteArray name = "amb_d" + FDb->NewCursorName();
  PGconn* conn = FDb->Handle();
  Result prep, desc;
  if (AmbQueryOptions::StatementSavepoints && PQtransactionStatus(conn) == PQTRANS_INTRANS) {
    // A refused text would end the caller's transaction: its own savepoint, in one round trip.
    const QByteArray take = QByteArray("SAVEPOINT ") + kStatementSavepoint;
    const QByteArray release = QByteArray("RELEASE SAVEPOINT ") + kStatementSavepoint;
    const bool sent = PQenterPipelineMode(conn) && PQsendQueryParams(conn, take.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0) &&
                      PQsendPrepare(conn, name.constData(), text.toUtf8().constData(), 0, nullptr) &&
                      PQsendDescribePrepared(conn, name.constData()) &&
                      PQsendQueryParams(conn, release.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0) && PQpipelineSync(conn);
    std::vector<Result> results = ReadPipeline(conn, 4);
    if (sent && results.size() >= 2 && !Failed(results[0])) {
      prep = std::move(results[1]);
      if (Failed(prep)) RecoverStatement(conn, prep.get());
      else if (results.size() >= 3) desc = std::move(results[2]);
    }
  } else {
    prep.reset(PQprepare(conn, name.constData(), text.toUtf8().constData(), 0, nullptr));
    if (prep && PQresultStatus(prep.get()) == PGRES_COMMAND_OK) desc.reset(PQdescribePrepared(conn, name.constData()));
  }
  if (!prep || PQresultStatus(prep.get()) != PGRES_COMMAND_OK) RaiseResultError(prep.get(), text);
  if (desc && PQresultStatus(desc.get()) == PGRES_COMMAND_OK) DefineFields(desc.get());
  PQclear(PQexec(FDb->Handle(), ("DEALLOCATE " + name).constData()));
}

void TAmbQuery::InternalOpen() {
  if (FNextResult) {
    Result next(FNextResult);
    FNextResult = nullptr;
    LoadResult(next.get());
    return;
  }
  ClearMoreResults();
  CheckConnection();
  std::vector<QByteArray> values;
  const QString text = ServerText(values);
  if (FSql.IsEmpty()) throw EDatabaseError(QStringLiteral("Текст запроса пуст"));
  if (AmbHooks::MonitorBeforeStatement) AmbHooks::MonitorBeforeStatement();
  if (AmbHooks::MonitorStatementStart) AmbHooks::MonitorStatementStart(this);
  FDb->FinishPending();
  // Scanned once: a long list's text costs more to scan than a short statement takes to run.
  const bool cursorSelect = !AllResults && SqlScan::IsCursorSelect(text);
  if (!cursorSelect) {
    NoteSessionSettings(FDb, text);
    NoteRoutineChanges(text);
    NoteTempTableChanges(FDb, text);
  }
  if (AllResults)
    OpenAll(text, values);
  else if (cursorSelect && PQtransactionStatus(FDb->Handle()) == PQTRANS_IDLE) {
    if (!ListsMayRead(text) || !OpenCursor(text, values, true)) OpenCursor(text, values, false);
  } else
    OpenWhole(text, values);
  if (AmbHooks::MonitorStatementEnd) AmbHooks::MonitorStatementEnd(this);
}

void TAmbQuery::OpenWhole(const QString& text, const std::vector<QByteArray>& values) {
  PGconn* conn = FDb->Handle();
  Result r = ExecText(conn, text, values);
  const auto st = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
  if (st == PGRES_COMMAND_OK || st == PGRES_EMPTY_QUERY)
    throw EQueryException(NoResultSetText(), DatabaseName(), QString(), FSql.Lines(), this);
  if (st != PGRES_TUPLES_OK) RaiseResultError(r.get(), text);
  LoadResult(r.get());
}

namespace {

// Errors of a list on the lists connection that the session's own connection may not meet: the
// statement writes (a READ ONLY transaction), or reads what only the session has.
bool RerunOnSession(const QString& state) {
  return state == QLatin1String("25006") || state == QLatin1String("42P01") || state == QLatin1String("42883") ||
         state == QLatin1String("3F000");
}

// Words that tie a statement to the session it runs in: its process, its sequences' last values,
// its advisory locks and points, its settings and its temporary schema.
bool NamesSessionState(const QSet<QString>& words) {
  static const char* const kWords[] = {"pg_backend_pid", "pg_my_temp_schema", "pg_temp", "currval", "lastval", "set_config",
                                       "current_setting", "pg_notify", "pg_listening_channels", "inet_client_addr",
                                       "inet_client_port", "pg_stat_get_backend_idset", "pg_current_xact_id", "txid_current",
                                       "pg_stat_activity"};
  for (const char* w : kWords)
    if (words.contains(QLatin1String(w))) return true;
  for (const QString& w : words)
    if (w.contains(QLatin1String("advisory")) || w.startsWith(QLatin1String("ambserialize")) || w.startsWith(QLatin1String("pg_temp_")))
      return true;
  return false;
}

// Every word of the text, lower case (quoted names and literals too: a false match only keeps a
// list on the session's own connection).
QSet<QString> TextWords(const QString& text) {
  QSet<QString> words;
  const QString lower = text.toLower();
  qsizetype i = 0;
  const qsizetype n = lower.size();
  while (i < n) {
    if (lower[i].isLetterOrNumber() || lower[i] == QLatin1Char('_') || lower[i] == QLatin1Char('$')) {
      const qsizetype from = i;
      while (i < n && (lower[i].isLetterOrNumber() || lower[i] == QLatin1Char('_') || lower[i] == QLatin1Char('$'))) ++i;
      words.insert(lower.mid(from, i - from));
    } else {
      ++i;
    }
  }
  return words;
}


// Names of the session's temporary schema; of every function and view of the database.
const char kTempNamesSql[] = "SELECT 't', lower(relname) FROM pg_class WHERE relnamespace = pg_my_temp_schema()";
const char kRoutineNamesSql[] =
    "SELECT 'r', lower(p.proname) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
    "WHERE n.nspname NOT IN ('pg_catalog', 'information_schema') AND n.nspname NOT LIKE 'pg_toast%' "
    "UNION ALL SELECT 'r', lower(c.relname) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
    "WHERE c.relkind = 'v' AND n.nspname NOT IN ('pg_catalog', 'information_schema')";

// The functions and views that reach the session's state, directly or through one another, by
// the words of their bodies; an empty name when they cannot be read.
QSet<QString> ReadBoundRoutines(PGconn* conn) {
  Result r(PQexec(conn,
                  "SELECT lower(p.proname), p.prosrc FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                  "WHERE n.nspname NOT IN ('pg_catalog', 'information_schema') AND n.nspname NOT LIKE 'pg_toast%' "
                  "UNION ALL SELECT lower(viewname), definition FROM pg_views WHERE schemaname NOT IN ('pg_catalog', 'information_schema')"));
  QSet<QString> bound;
  if (!r || PQresultStatus(r.get()) != PGRES_TUPLES_OK) {
    RollbackFailed(conn);
    bound.insert(QString());
    return bound;
  }
  std::vector<std::pair<QString, QSet<QString>>> bodies;
  for (int i = 0; i < PQntuples(r.get()); ++i) {
    QSet<QString> words = TextWords(QString::fromUtf8(PQgetvalue(r.get(), i, 1)));
    const QString name = QString::fromUtf8(PQgetvalue(r.get(), i, 0));
    if (NamesSessionState(words)) bound.insert(name);
    else bodies.emplace_back(name, std::move(words));
  }
  for (bool grew = true; grew;) {
    grew = false;
    for (auto& [name, words] : bodies) {
      if (bound.contains(name) || !words.intersects(bound)) continue;
      bound.insert(name);
      grew = true;
    }
  }
  return bound;
}

}  // namespace

bool TAmbQuery::ListsMayRead(const QString& text) {
  if (SessionSetItsOwn(FDb)) return false;
  // A busy lists connection would keep this list waiting for another's materialisation: it
  // runs here, as it would without the lists connection.
  if (FDb->ListsBusy()) return false;
  const QSet<QString> words = TextWords(text);
  if (NamesSessionState(words)) return false;
  // What is asked here goes to the session's own connection, whose server process has the
  // catalogue at hand. The session's temporary tables by name are kept until a statement of the
  // session may have made, dropped or renamed one (one a routine made unseen fails on the lists
  // connection, 42P01, and its list runs here after all); the routines' names until DDL of one.
  const int session = FDb->SessionNumber();
  QSet<QString> temps;
  bool tempsKnown = false;
  {
    QMutexLocker lock(&gTempTablesLock);
    const auto it = gTempTables.constFind(session);
    if (it != gTempTables.constEnd()) {
      temps = it.value();
      tempsKnown = true;
    }
  }
  TListsRoutines routines;
  {
    QMutexLocker lock(&gSessionRoutinesLock);
    routines = gSessionRoutines.value(session);
  }
  if (!tempsKnown || !routines.NamesRead) {
    QByteArray sql = tempsKnown ? QByteArray() : QByteArray(kTempNamesSql);
    if (!routines.NamesRead) sql += (sql.isEmpty() ? "" : " UNION ALL ") + QByteArray(kRoutineNamesSql);
    Result r(PQexec(FDb->Handle(), sql.constData()));
    if (!r || PQresultStatus(r.get()) != PGRES_TUPLES_OK) {
      RollbackFailed(FDb->Handle());
      return false;
    }
    for (int i = 0; i < PQntuples(r.get()); ++i)
      (PQgetvalue(r.get(), i, 0)[0] == 't' ? temps : routines.Names).insert(QString::fromUtf8(PQgetvalue(r.get(), i, 1)));
    if (!tempsKnown) {
      QMutexLocker lock(&gTempTablesLock);
      gTempTables.insert(session, temps);
    }
    if (!routines.NamesRead) {
      routines.NamesRead = true;
      QMutexLocker lock(&gSessionRoutinesLock);
      gSessionRoutines.insert(session, routines);
    }
  }
  if (words.intersects(temps)) return false;
  // The bodies (views' through pg_get_viewdef) only once a list names a function or view.
  if (words.intersects(routines.Names)) {
    if (!routines.BoundRead) {
      routines.Bound = ReadBoundRoutines(FDb->Handle());
      routines.BoundRead = true;
      QMutexLocker lock(&gSessionRoutinesLock);
      gSessionRoutines.insert(session, routines);
    }
    if (routines.Bound.contains(QString()) || words.intersects(routines.Bound)) return false;
  }
  return FDb->ListsHandle() != nullptr;
}

bool TAmbQuery::OpenCursor(const QString& text, const std::vector<QByteArray>& values, bool lists) {
  if (lists) FDb->FinishListsPending();
  PGconn* conn = lists ? FDb->ListsHandle() : FDb->Handle();
  if (!conn) return false;
  const int listsSession = lists ? FDb->ListsSession() : 0;
  const QByteArray name = FDb->NewCursorName();
  std::vector<const char*> ptrs;
  for (const QByteArray& v : values) ptrs.push_back(v.isNull() ? nullptr : v.constData());
  const QByteArray declare = "DECLARE " + name + " NO SCROLL CURSOR WITH HOLD FOR " + text.toUtf8();
  const QByteArray fetch = "FETCH " + QByteArray::number(kFirstBatch) + " FROM " + name;
  // One round trip: the first rows come back as soon as the plan yields them. The COMMIT that
  // materialises the rest on the server follows once the fields are made (a catalogue question
  // about the columns may go first, inside the transaction); the next statement on the
  // connection reads it. On the lists connection the transaction is read-only: a list that
  // writes runs on the session's own connection instead.
  bool sent = PQenterPipelineMode(conn) &&
              PQsendQueryParams(conn, lists ? "BEGIN READ ONLY" : "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0) &&
              PQsendQueryParams(conn, declare.constData(), int(ptrs.size()), nullptr, ptrs.data(), nullptr, nullptr, 0) &&
              PQsendQueryParams(conn, fetch.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0) &&
              PQsendFlushRequest(conn) && PQflush(conn) == 0;
  if (lists) FDb->SetListsPending(true);
  else FDb->SetPending(true);
  auto finish = [this, lists] {
    if (lists) FDb->FinishListsPending();
    else FDb->FinishPending();
  };
  // Ends the pipeline's transaction (COMMIT, or only the sync after an error) and sends it; a
  // cursor whose first batch came back short is closed in the same round trip as the COMMIT.
  const QByteArray closeCursor = "CLOSE " + name;
  auto endPipeline = [conn, &closeCursor](bool commit, bool close = false) {
    return (!close || PQsendQueryParams(conn, closeCursor.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0)) &&
           (!commit || PQsendQueryParams(conn, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0)) && PQpipelineSync(conn) &&
           PQflush(conn) == 0;
  };
  // The lists connection failed where the session's own may not: give the list back to it.
  auto giveBack = [&] {
    if (PQstatus(conn) != CONNECTION_OK) {
      FDb->CloseLists();
    } else {
      finish();
      RollbackFailed(conn);
    }
    return false;
  };
  if (!sent) {
    const QString msg = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    endPipeline(false);
    if (lists) return giveBack();
    finish();
    EQueryException e(msg, DatabaseName(), QString(), FSql.Lines(), this);
    e.SetConnectionLost(PQstatus(conn) == CONNECTION_BAD);
    throw e;
  }
  // BEGIN, DECLARE, FETCH: each result followed by a null.
  Result failed;
  Result rows;
  for (int step = 0; step < 3; ++step) {
    Result r(PQgetResult(conn));
    while (PGresult* extra = PQgetResult(conn)) PQclear(extra);
    const auto st = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    if (st == PGRES_FATAL_ERROR && !failed) failed = std::move(r);
    else if (step == 2 && st == PGRES_TUPLES_OK) rows = std::move(r);
    if (failed) break;
  }
  if (failed) {
    const QString msg = ResultMessage(conn, failed.get());
    const QString state = QString::fromUtf8(PQresultErrorField(failed.get(), PG_DIAG_SQLSTATE));
    endPipeline(false);
    if (lists && RerunOnSession(state)) ForgetTempTables(FDb);
    if (lists && (PQstatus(conn) != CONNECTION_OK || RerunOnSession(state))) return giveBack();
    finish();
    RollbackFailed(conn);
    EQueryException e(msg, DatabaseName(), state, FSql.Lines(), this);
    e.SetConnectionLost(!lists && PQstatus(conn) == CONNECTION_BAD);
    throw e;
  }
  if (!rows) {
    const QString msg = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    endPipeline(true);
    if (lists) return giveBack();
    finish();
    RollbackFailed(conn);
    EQueryException e(msg, DatabaseName(), QString(), FSql.Lines(), this);
    e.SetConnectionLost(PQstatus(conn) == CONNECTION_BAD);
    throw e;
  }
  try {
    DefineFields(rows.get(), conn);
  } catch (...) {
    endPipeline(true);
    finish();
    RollbackFailed(conn);
    throw;
  }
  const bool whole = PQntuples(rows.get()) < kFirstBatch;
  if (!endPipeline(true, whole)) {
    const QString msg = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    if (lists) return giveBack();
    finish();
    EQueryException e(msg, DatabaseName(), QString(), FSql.Lines(), this);
    e.SetConnectionLost(PQstatus(conn) == CONNECTION_BAD);
    throw e;
  }
  Store().Reset(FieldDefs().Count());
  FCursor = std::make_unique<TCursorSource>(*this, name, listsSession);
  FCursor->Take(Store(), rows.get());
  if (whole) {
    FCursor->MarkClosed();
    // What the statement wrote is seen by other sessions once it returns, as before.
    finish();
  }
  SetFetchBatchSize(CursorBatch);
  SetRecordSource(FCursor.get());
  return true;
}

void TAmbQuery::InternalClose() {
  if (FCursor) {
    try {
      FCursor->CloseCursor();
    } catch (...) {
    }
  }
  SetRecordSource(nullptr);
  FCursor.reset();
  if (!FSwitchingResult) ClearMoreResults();
}

void TAmbQuery::MasterChanged() {
  TDataSource* src = DataSource();
  if (!src || !src->DataSet() || !src->DataSet()->Active()) return;
  bool changed = false;
  for (TQueryParameter& p : FParams) {
    if (TField* f = src->DataSet()->FindField(p.Name)) {
      p.Value = f->IsNull() ? Variant::Null() : f->Value();
      if (p.DataType == ftUnknown) p.DataType = f->DataType();
      changed = true;
    }
  }
  if (changed && Active()) {
    Close();
    Open();
  }
}

void TAmbQuery::MasterDisabled() { Close(); }

void TAmbQuery::ExecSQL() {
  CheckConnection();
  std::vector<QByteArray> values;
  const QString text = ServerText(values);
  FDb->FinishPending();
  NoteSessionSettings(FDb, text);
  NoteRoutineChanges(text);
  NoteTempTableChanges(FDb, text);
  PGconn* conn = FDb->Handle();
  std::vector<Result> results = SendText(conn, text, values);
  const auto failed = std::find_if(results.begin(), results.end(), Failed);
  if (results.empty() || failed != results.end()) RaiseResultError(results.empty() ? nullptr : failed->get(), text);
  const auto st = PQresultStatus(results.back().get());
  if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK && st != PGRES_EMPTY_QUERY) RaiseResultError(results.back().get(), text);
  FRowsAffected = QByteArray(PQcmdTuples(results.back().get())).toInt();
  FFirstRowsAffected = QByteArray(PQcmdTuples(results.front().get())).toInt();
}

// ---------------------------------------------------------------------------------------------
// The runner

namespace {

void TraceSql(const TAmbQuery* q) {
  if (AmbQueryOptions::SqlTraceFile.isEmpty()) return;
  QFile f(AmbQueryOptions::SqlTraceFile);
  if (f.open(QIODevice::Append)) f.write((QStringLiteral("\r\n") + q->ShownLines().join(QStringLiteral("\r\n"))).toUtf8());
}

// The slow-statement log; its own statements are not logged.
thread_local bool gInSlowLog = false;

// The log's threshold in seconds per database, decided on the database's first statement and
// kept for the run: boot/TimeMonitor of the settings store when AmbLogSql exists, else 0.
QHash<QString, int> gSlowThresholds;
QMutex gSlowThresholdLock;

int SlowThreshold(TAmbQuery* q) {
  const QString key = q->DatabaseName().toLower();
  {
    QMutexLocker lock(&gSlowThresholdLock);
    const auto it = gSlowThresholds.constFind(key);
    if (it != gSlowThresholds.constEnd()) return it.value();
  }
  int threshold = 0;
  gInSlowLog = true;
  try {
    TAmbQuery probe;
    probe.SetDatabaseName(q->DatabaseName());
    probe.SQL().SetText(QStringLiteral("SELECT CASE WHEN to_regclass('amblogsql') IS NULL THEN 0 ELSE 1 END"));
    probe.Open();
    const bool exists = probe.Fields(0)->AsInteger() != 0;
    probe.Close();
    if (exists && SettingsStore()) threshold = SettingsStore()->ReadInteger(QStringLiteral("boot"), QStringLiteral("TimeMonitor"), 15);
  } catch (...) {
    gInSlowLog = false;
    throw;
  }
  gInSlowLog = false;
  QMutexLocker lock(&gSlowThresholdLock);
  gSlowThresholds.insert(key, threshold);
  return threshold;
}

void CheckSlow(TAmbQuery* q, const QDateTime& start) {
  if (!AmbQueryOptions::SlowQueryLog || gInSlowLog || !q->Connection()) return;
  const QDateTime end = QDateTime::currentDateTime();
  const int threshold = SlowThreshold(q);
  if (threshold <= 0) return;
  const qint64 seconds = (start.msecsTo(end) + 500) / 1000;
  if (seconds < threshold) return;
  gInSlowLog = true;
  try {
    TAmbQuery log;
    log.SetDatabaseName(q->DatabaseName());
    auto* db = dynamic_cast<TAmbDatabase*>(q->Connection());
    log.SQL().Assign({QStringLiteral("INSERT INTO AmbLogSql("), QStringLiteral("  Login, UsrCode, ARM, Computer, BegDate, EndDate, SQL)"),
                      QStringLiteral("VALUES("),
                      QStringLiteral("  ") + SqlStrLiteral(q->Connection()->LoginName()) + QLatin1Char(',') +
                          QString::number(db ? db->GetUserCode() : 0) + QLatin1Char(','),
                      QStringLiteral("  ") + SqlStrLiteral(ProgramBaseName()) + QLatin1Char(',') + SqlStrLiteral(LocalComputerName()) +
                          QLatin1Char(',') + SqlDateTimeLiteral(TDateTime::FromDateTime(start)) + QLatin1Char(',') +
                          SqlDateTimeLiteral(TDateTime::FromDateTime(end)) + QLatin1Char(','),
                      QStringLiteral("  ") + SqlStrLiteral(q->ShownText().left(4095)) + QLatin1Char(')')});
    log.ExecSQL();
  } catch (...) {
    gInSlowLog = false;
    throw;
  }
  gInSlowLog = false;
}

struct TWaitCursor {
  TWaitCursor() { if (AmbHooks::WaitCursor) AmbHooks::WaitCursor(true); }
  ~TWaitCursor() { if (AmbHooks::WaitCursor) AmbHooks::WaitCursor(false); }
};

}  // namespace

void RunQuery(TAmbQuery* query, bool open) {
  if (!query) {
    AmbHooks::Message(QStringLiteral("Переменная запроса=Nil!"));
    return;
  }
  const TDataSetNotifyEvent beforeOpen = query->BeforeOpen;
  struct TRestore {
    TAmbQuery* Q;
    TDataSetNotifyEvent Handler;
    ~TRestore() { Q->BeforeOpen = Handler; }
  } restore{query, beforeOpen};
  if (query->SQL().IsEmpty() && beforeOpen) {
    beforeOpen(*query);
    if (!query->SQL().IsEmpty()) query->BeforeOpen = nullptr;
  }
  if (query->SQL().IsEmpty()) return;
  TWaitCursor wait;
  TraceSql(query);
  const QDateTime start = QDateTime::currentDateTime();
  if (open) {
    try {
      query->Open();
    } catch (...) {
      CheckSlow(query, start);
      throw;
    }
    CheckSlow(query, start);
    return;
  }
  try {
    if (AmbHooks::MonitorBeforeStatement) AmbHooks::MonitorBeforeStatement();
    if (AmbHooks::MonitorStatementStart) AmbHooks::MonitorStatementStart(query);
    try {
      query->ExecSQL();
    } catch (...) {
      CheckSlow(query, start);
      throw;
    }
    CheckSlow(query, start);
    if (AmbHooks::MonitorStatementEnd) AmbHooks::MonitorStatementEnd(query);
  } catch (const EQueryException& e) {
    TAmbVirtualDatabase* db = query->Connection();
    if (db && (e.ConnectionLost() || IsConnectionLostError(e))) {
      if (!AmbHooks::Ask(QStringLiteral("Соединимся снова?"), QStringLiteral("Ошибка подключения"), true)) {
        db->ConnectionLost = true;
        throw EAbort();
      }
      db->Reconnect();
    }
    throw;
  }
}

bool TryRunQuery(TAmbQuery* query, bool open, bool asScript) {
  try {
    if (asScript) RunQueryScript(query, open);
    else RunQuery(query, open);
    return true;
  } catch (const EAbort&) {
    return false;
  } catch (const EQueryException& e) {
    ShowQueryError(e);
    return false;
  } catch (...) {
    return false;
  }
}

void CloseDataSet(TDataSet* dataSet) {
  if (dataSet) dataSet->Close();
}

void RunQueryLines(TAmbQuery* query, bool open, const QStringList& lines) {
  query->SQL().Assign(lines);
  RunQuery(query, open);
}

void TrimTrailingEmptyLines(QStringList& lines) {
  while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
}

void RunQueryScript(TAmbQuery* query, bool open) {
  const QStringList saved = query->SQL().Lines();
  std::vector<QStringList> batches(1);
  for (QString line : saved) {
    while (line.endsWith(QLatin1Char(' '))) line.chop(1);
    if (line.compare(QLatin1String("GO"), Qt::CaseInsensitive) == 0) {
      batches.emplace_back();
      continue;
    }
    batches.back() << line;
  }
  std::vector<QStringList> work;
  for (QStringList& b : batches) {
    TrimTrailingEmptyLines(b);
    if (!b.isEmpty()) work.push_back(b);
  }
  try {
    for (size_t i = 0; i < work.size(); ++i) {
      query->SQL().Assign(work[i]);
      RunQuery(query, i + 1 == work.size() ? open : false);
    }
  } catch (...) {
    if (!query->Active()) query->SQL().Assign(saved);
    throw;
  }
  if (!query->Active()) query->SQL().Assign(saved);
}

void AppendSqlBatch(TAmbQuery* query, const QString& stmt) {
  if (stmt.isEmpty()) return;
  const QString current = query->SQL().Text();
  if (current.size() + stmt.size() + 2 <= 35000) {
    query->SQL().SetText(current.isEmpty() ? stmt : current + QStringLiteral("\r\n") + stmt);
    return;
  }
  if (!query->SQL().IsEmpty()) {
    RunQuery(query, false);
    query->SQL().SetText(stmt);
    return;
  }
  query->SQL().SetText(stmt);
  RunQuery(query, false);
  query->SQL().Clear();
}

void ShowQueryError(const std::exception& e) {
  if (const auto* q = dynamic_cast<const EQueryException*>(&e)) {
    if (q->ErrorNumber() < 60000 && AmbHooks::ShowDatabaseError) {
      AmbHooks::ShowDatabaseError(*q);
      return;
    }
    AmbHooks::Message(q->Message());
    return;
  }
  if (const auto* a = dynamic_cast<const EAmbError*>(&e)) {
    AmbHooks::Message(a->Message());
    return;
  }
  AmbHooks::Message(QString::fromUtf8(e.what()));
}

bool IsConnectionLostError(const std::exception& e) {
  QString msg;
  if (const auto* a = dynamic_cast<const EAmbError*>(&e)) msg = a->Message();
  else msg = QString::fromUtf8(e.what());
  for (const char* exact : {"Connection failure", "Ошибка подключения", "Ошибка соединения"})
    if (msg.compare(QString::fromUtf8(exact), Qt::CaseInsensitive) == 0) return true;
  for (const char* part : {"General network error", "Общая ошибка сети", "server closed the connection unexpectedly",
                           "no connection to the server", "terminating connection due to administrator command"})
    if (msg.contains(QString::fromUtf8(part), Qt::CaseInsensitive)) return true;
  return false;
}
