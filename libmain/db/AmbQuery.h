#pragma once
#include "DataSet.h"
#include "QueryException.h"
#include <QtCore/QStringList>
#include <functional>
#include <memory>

class TAmbVirtualDatabase;

// The SQL text of a query; changing it closes the query.
class TQuerySQL {
public:
  const QStringList& Lines() const { return FLines; }
  QString Text() const { return FLines.join(QLatin1Char('\n')); }
  void SetText(const QString& text);
  void Assign(const QStringList& lines);
  void Add(const QString& line);
  void Clear();
  int Count() const { return static_cast<int>(FLines.size()); }
  bool IsEmpty() const;
  const QString& operator[](int i) const { return FLines[i]; }
  // Several changes as one (the query hears of them once, at the end).
  void BeginUpdate() { ++FUpdating; }
  void EndUpdate();

private:
  friend class TAmbQuery;
  void Changed();
  QStringList FLines;
  std::function<void()> FOnChange;
  int FUpdating = 0;
  bool FPendingChange = false;
};

// One parameter of a query (":name" in the text while ParamCheck is on).
struct TQueryParameter {
  QString Name;
  TFieldType DataType = ftUnknown;
  Variant Value;
};

// The suite's query: a data set over the result of one statement on a named connection.
// A single SELECT on an idle connection is read through a server cursor in batches as the
// program needs rows (on the connection's lists connection when it reads no temporary table
// and nothing of the session); any other text is read whole.
class TAmbQuery : public TDataSet {
public:
  TAmbQuery();
  ~TAmbQuery() override;

  TQuerySQL& SQL() { return FSql; }
  const TQuerySQL& SQL() const { return FSql; }

  // The connection's name; an empty name binds the first connection.
  QString DatabaseName() const;
  void SetDatabaseName(const QString& name);
  TAmbVirtualDatabase* Connection() const { return FDb; }
  bool IsConnectionLost() const;

  bool ParamCheck() const { return FParamCheck; }
  void SetParamCheck(bool value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value) { FReadOnly = value; }
  int CommandTimeout = 300;

  int ParamCount() const { return static_cast<int>(FParams.size()); }
  TQueryParameter& ParamAt(int index) { return FParams[static_cast<size_t>(index)]; }
  // Raises EDatabaseError for an unknown name.
  TQueryParameter& ParamByName(const QString& name);
  TQueryParameter* FindParam(const QString& name);
  // Sets Value on every parameter named Name (ignoring case).
  void SetParamValue(const QString& name, const Variant& value);

  // Runs the text without a result set; the number of rows the last statement touched.
  void ExecSQL();
  int RowsAffected() const { return FRowsAffected; }
  // The rows of the text's first statement (RowsAffected is its last one's).
  int FirstRowsAffected() const { return FFirstRowsAffected; }

  // Rows asked of the server per batch after the first screen.
  int CursorBatch = 1000;

  // Keeps every result of a text of several statements: the query opens on the first result
  // with rows, and NextResultSet moves on. Without it a text gives its last result.
  bool AllResults = false;
  // Makes the next kept result the current one: false, the query left as it was, when none is
  // left or the next statement returned no rows; a later statement's error raises here.
  bool NextResultSet();
  // Raises the first error among the kept results of the text's later statements, if any.
  void RaiseKeptError();

  // The text or its parameters carry a secret (a password, a protected setting). Whatever
  // shows or keeps the statement (the SQL monitor, the slow-statement log, the trace file, the
  // error window) sees its literals and parameter values masked.
  bool Sensitive = false;
  // The SQL text as it may be shown: with its literals masked when Sensitive.
  QString ShownText() const;
  QStringList ShownLines() const;
  // Text (an error message, a text built from the statement) with every literal and parameter
  // value of a sensitive query masked; other queries' texts as they are.
  QString MaskSecrets(const QString& text) const;
  // A value of this query as an SQL literal that may be shown.
  QString ShownLiteral(const Variant& value) const;

protected:
  void InternalOpen() override;
  void InternalClose() override;
  void InternalInitFieldDefs() override;
  bool GetCanModify() const override { return !FReadOnly; }
  void MasterChanged() override;
  void MasterDisabled() override;

private:
  class TCursorSource;
  friend class TCursorSource;
  void SqlChanged();
  void RebuildParams();
  QString ServerText(std::vector<QByteArray>& values) const;
  void CheckConnection() const;
  [[noreturn]] void RaiseResultError(struct pg_result* res, const QString& sql);
  void DefineFields(struct pg_result* res, struct pg_conn* conn = nullptr);
  void OpenWhole(const QString& text, const std::vector<QByteArray>& values);
  // On the lists connection when Lists; answers false when the list must run here instead.
  bool OpenCursor(const QString& text, const std::vector<QByteArray>& values, bool lists);
  bool ListsMayRead(const QString& text);
  void OpenAll(const QString& text, const std::vector<QByteArray>& values);
  void LoadResult(struct pg_result* res);
  void ClearMoreResults();

  TQuerySQL FSql;
  TAmbVirtualDatabase* FDb = nullptr;
  bool FParamCheck = false;
  bool FReadOnly = true;
  std::vector<TQueryParameter> FParams;
  int FRowsAffected = 0;
  int FFirstRowsAffected = 0;
  std::unique_ptr<TCursorSource> FCursor;
  std::vector<struct pg_result*> FMoreResults;
  struct pg_result* FNextResult = nullptr;
  bool FSwitchingResult = false;
};

// Makes every lists connection read the database's functions and views again at its next list
// (their set was changed elsewhere than by a statement of a query, as a schema script does).
void ForgetListsRoutines();

// The error text of opening a text whose statements return no rows.
QString NoResultSetText();

// The field type of a result column: its PostgreSQL type and modifier, and for the suite's
// domains (amb_bit, amb_binary, ...) the domain of its source column.
TFieldType PgTypeToFieldType(unsigned oid, int typmod, const QString& domain, bool tableColumn, int& size, int& precision);

// ---- the central runner ----

// Runs the query's SQL; Open: a result set is opened, else the text is executed. The execute
// path offers to reconnect when the connection was lost.
void RunQuery(TAmbQuery* query, bool open);
// As RunQuery (or RunQueryScript when AsScript); a failure is shown and answers false.
bool TryRunQuery(TAmbQuery* query, bool open, bool asScript = false);
void CloseDataSet(TDataSet* dataSet);
void RunQueryLines(TAmbQuery* query, bool open, const QStringList& lines);
// Runs a script split at GO lines; the last batch with Open as given.
void RunQueryScript(TAmbQuery* query, bool open);
void TrimTrailingEmptyLines(QStringList& lines);
// Collects statements into batches of at most 35000 characters, executing full ones.
void AppendSqlBatch(TAmbQuery* query, const QString& stmt);
void ShowQueryError(const std::exception& e);
bool IsConnectionLostError(const std::exception& e);

// Diagnostics that no program switches on: the slow-statement log and the trace file.
namespace AmbQueryOptions {
extern bool SlowQueryLog;
extern QString SqlTraceFile;
// Inside an open transaction every statement runs under a savepoint of its own, so that a failed
// one leaves the transaction open and whole; off only to measure what that costs.
extern bool StatementSavepoints;
}  // namespace AmbQueryOptions
