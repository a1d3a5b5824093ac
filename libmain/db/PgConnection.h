#pragma once
#include "AmbError.h"
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <vector>

typedef struct pg_conn PGconn;

// A server error met by the administrative connection (cluster set-up, schema scripts).
class EPgError : public EAmbError {
public:
  EPgError(QString message, QString sqlState) : EAmbError(std::move(message)), FSqlState(std::move(sqlState)) {}
  const QString& SqlState() const { return FSqlState; }

private:
  QString FSqlState;
};

namespace amb::pg {

// The conninfo form of one value: quoted, with ' and \ escaped.
QString ConnInfoValue(const QString& value);

// What the programs say first for a refusal of the server (SQLSTATE 42501) or a lock wait it gave
// up (55P03), the server's own text (its first line Primary) following; empty for anything else.
QString InProgramsWords(const QString& State, const QString& Primary);

// A plain libpq connection for the suite's own maintenance work: creating databases, applying
// schema scripts, test fixtures. Programs talk to their database through TAmbDatabase instead.
class PgConnection {
public:
  explicit PgConnection(const QString& conninfo);
  ~PgConnection();
  PgConnection(const PgConnection&) = delete;
  PgConnection& operator=(const PgConnection&) = delete;

  PGconn* Handle() const { return FConn; }
  // Runs a text of one or more statements; raises EPgError on failure.
  void Exec(const QString& sql);
  // Runs one statement with text parameters ($1, ...) and returns its rows as text (NULL as a
  // null QString).
  std::vector<QStringList> Rows(const QString& sql, const QStringList& params = {});
  // The first column of the first row; a null QString when there is none.
  QString Scalar(const QString& sql, const QStringList& params = {});
  // A name as a quoted identifier for this server (case kept), for statements that take no
  // parameters in that place (CREATE DATABASE).
  QString QuoteIdent(const QString& name) const;

private:
  PGconn* FConn = nullptr;
};

}  // namespace amb::pg
