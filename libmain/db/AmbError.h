#pragma once
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <exception>

// Base of every failure the suite raises. The message is the user's text, shown as it stands.
class EAmbError : public std::exception {
public:
  explicit EAmbError(QString message);
  const QString& Message() const noexcept { return FMessage; }
  const char* what() const noexcept override { return FUtf8.constData(); }

private:
  QString FMessage;
  QByteArray FUtf8;
};

// Ends an action silently: nothing is shown.
class EAbort : public EAmbError {
public:
  EAbort() : EAmbError(QStringLiteral("Operation aborted")) {}
};

// The database layer's own failures that are not a statement's: data-set states, fields,
// bookmarks, unknown alias, a connection property changed while open.
class EDatabaseError : public EAmbError {
public:
  using EAmbError::EAmbError;
};

// A text that is not a number or a date where one was required.
class EConvertError : public EAmbError {
public:
  using EAmbError::EAmbError;
};

// A value that does not fit its type (money beyond the 64-bit fixed point, ...).
class EOverflow : public EAmbError {
public:
  using EAmbError::EAmbError;
};

// Division by zero in the suite's own arithmetic.
class EZeroDivide : public EAmbError {
public:
  using EAmbError::EAmbError;
};
