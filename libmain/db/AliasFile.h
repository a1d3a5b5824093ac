#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>

class TAmbIniFile;

// The program option list: words separated by ";". "Vosk" keeps the alias file beside the
// program and never writes it; "LocalAliases" prefers an alias file there. No program of the
// suite fills it.
extern QString ProgramSwitches;

// Aliases.ini: one section per alias with the connection keywords as Name=Value lines and the
// two timeouts of the suite. Opened on first use: $AMBREL_ALIASES/Aliases.ini, else
// /etc/ambrel/Aliases.ini when it exists, else the one of the settings folder.
TAmbIniFile& AliasesFile();
// Forgets the opened file, so the next use locates it again.
void CloseAliasesFile();

// The alias's Name=Value lines in file order; nothing for an empty Alias; EDatabaseError
// Алиас "X" не найден for a missing one.
void ReadAliasParams(const QString& Alias, QStringList& List);
// Replaces the section with the lines that have a value. A password is never written: the
// login dialog asks for it, or libpq's password file holds it.
void WriteAliasParams(const QString& Alias, const QStringList& List);
void DeleteAlias(const QString& Alias);
bool AliasExists(const QString& Alias);
// Where the embedded database's alias is written: the user's own alias file, never a site's
// shared one (whose aliases the login offers instead).
QString EmbeddedAliasFilePath();
void ReadAliasNames(QStringList& List);
// Position among the alias names (ignoring case), -1 when absent.
int AliasIndex(const QString& Alias);

// The parameters without the suite's two timeouts, joined by ";".
QString AliasParamsToConnStr(const QStringList& Params);
// Raises for a parameter whose quote is left open and for a timeout holding stray bytes or a
// number past the integer range, naming the alias and the parameter (never the value).
void CheckAliasParams(const QString& Alias, const QStringList& Params);
// The items "Name=Value" of a connection string, split at ";". A value is quoted only when it
// begins with a quote character, and then runs to its closing quote (a doubled one stands for
// itself); an apostrophe or a quote inside an unquoted value is part of it.
QStringList SplitConnectionString(const QString& Text);
// The value of an item as the connection takes it: a quoted value without its quotes.
QString ConnectionItemValue(const QString& Item);
// AmbCommandTimeout, 300 when missing or no integer.
int GetAliasCommandTimeout(const QStringList& Params);
// AmbConnectionTimeout, 60 when missing or no integer.
int GetAliasConnectionTimeout(const QStringList& Params);
void SetAliasCommandTimeout(int N, QStringList& Params);
void SetAliasConnectionTimeout(int N, QStringList& Params);

// The sslmode an alias over the network names below verify-full ("disable" ... "verify-ca"),
// else empty: such an alias hands the password to whoever answers at its address.
QString AliasWeakSslMode(const QStringList& Params);

// True under "Vosk": the alias file is only read.
bool AliasFileReadOnly();
// The connection string with the value of each Password/PWD keyword replaced by "***", for
// showing it.
QString MaskConnStrPassword(const QString& ConnStr);

// Value := the key's text; true when it is not empty.
bool ReadIniValue(TAmbIniFile& Ini, QString& Value, const QString& Section, const QString& Ident);
// Nothing under "Vosk".
void WriteIniValue(TAmbIniFile& Ini, const QString& Value, const QString& Section, const QString& Ident);
