#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>

// Lexical look at SQL text: what lies outside quotes, quoted names, comments and dollar-quoted
// bodies, so that parameters and statement shapes are found without being fooled by text.
namespace SqlScan {

// Replaces every :name outside quotes and comments with $n (the same name keeps its number;
// "::" casts are left alone). Names receives the parameter names in order of their numbers.
QString ConvertNamedParams(const QString& sql, QStringList& names);

// True when the text is one SELECT (or WITH ... SELECT, or VALUES) that a server cursor can
// read: no second statement, no top-level INTO, no FOR UPDATE/SHARE, no data-modifying WITH.
bool IsCursorSelect(const QString& sql);

// True when a statement of the text begins, ends or marks a transaction (BEGIN, START, COMMIT,
// END, ROLLBACK, ABORT, SAVEPOINT, RELEASE, PREPARE TRANSACTION).
bool SteersTransaction(const QString& sql);

// The text with every string literal ('...', E'...', $tag$...$tag$) written as '***'; Values,
// when given, receives the literals' contents.
QString MaskLiterals(const QString& sql, QStringList* values = nullptr);

}  // namespace SqlScan
