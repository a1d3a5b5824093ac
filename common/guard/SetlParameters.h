#pragma once
#include "AmbDateTime.h"

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>

class TSqlTStrings;
class TSqlStrAndInt;

// Payment-document texts taken from "Параметры платежных документов" when the lists load.
struct TPltTrebPorAddPP {
  QString PayKind;         // "Вид платежа"
  QString DateSend;        // never filled
  QString AcceptTerm;      // "Срок для акцепта"
  QString DemandComment;   // "Дополн. коммент. требования"
  QString InvoiceComment;  // "Комментарий счет-фактуры"
  QString OperKind;        // "Вид операции"
  QString PayPurpose;      // "Назначение платежа"
  QString PayTerm;         // "Срок платежа"
  QString PayQueue;        // "Очередность платежа"
  QString BankCodeText;    // "Код"
  QString ReserveText;     // "Резервное поле"
  QString BossName;        // "Рук. орг. (расшифр. в счет-фактуре)"
  QString ChiefAccName;    // "Гл. бухг. (расшифр. в счет-фактуре)"
  QString ServiceExtCode;  // "\"Услуги по охране\" - Расширенный номенкл. код"
  QString Branch;          // "Филиал в назначении платежа"
  QString IncomeCode;      // "Код дохода в назначении платежа"
  QString IncomeSource;    // "Источник дохода в назначении платежа"
};

// The period the turnover statements propose: the month of the date 27 days before the start.
struct TOborotParms {
  int MinMonth = 0;
  int MinYear = 0;
  int MaxMonth = 0;
  int MaxYear = 0;
  QString Text1;
  QString Text2;
  TDateTime DateBeg;
  TDateTime DateEnd;
  int Number = 0;
  TDateTime CurDate;
  int Flag = 0;
};

// Section names of the contract parameter lists (rows of AgrParStr).
inline const QString kListParamsSection = QStringLiteral("Настройка параметров перечня");
inline const QString kDocParamsSection = QStringLiteral("Параметры платежных документов");
inline const QString kStrParamsSection = QStringLiteral("Строковые значения параметров");

// The names the list print reads, in the order they are added when missing.
QStringList ListParamNames();

// The settings-store key of the installation's budget income code, the default of
// "Код дохода в назначении платежа" (no code is built in).
inline const QString kIncomeCodeSection = QStringLiteral("Setl");
inline const QString kIncomeCodeKey = QStringLiteral("DefKodDohName");

// Sets the turnover defaults, makes (once) and loads the list-print and payment-document lists,
// adds their missing names with their defaults, copies the payment-document texts into
// PltTrebPorAddPP and reads the statements' zero threshold. False when a list could not be read.
bool InitSetlParameters();
// Writes the zero threshold back and frees the lists.
void DoneSetlParameters();
// The turnover defaults for a start on Today.
void SetOborotDefaults(const QDate& Today);
TOborotParms& OborotParms();
// The statements' zero threshold ("Параметры ведомостей"/"Нуль", 0.5 by default); a stored text
// that is no number is replaced by "0.5".
double ReadStatementZero();
double StatementZero();
TSqlTStrings* SetlListParams();
TSqlTStrings* SetlDocParams();
const TPltTrebPorAddPP& PltTrebPorAddPP();

// The integer-carrying list "Строковые значения параметров", made with the references.
bool InitSqlStrAnd();
void DoneSqlStrAnd();
TSqlStrAndInt* SqlStrAnd();

// The editors of the three lists (window keys "PerStr", "DocStr", "ParStr"); editable with the
// settings right "Общие параметры" or "Платежи". The payment-document record is read again after
// its list was saved.
bool EditSetlListParams();
bool EditSetlDocParams();
bool EditSqlStrAnd();
