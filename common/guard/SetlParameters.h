#pragma once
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
  QString IncomeCode;      // "Код дохода в назначении платежа"
  QString IncomeSource;    // "Источник дохода в назначении платежа"
};

// Section names of the contract parameter lists (rows of AgrParStr).
inline const QString kListParamsSection = QStringLiteral("Настройка параметров перечня");
inline const QString kDocParamsSection = QStringLiteral("Параметры платежных документов");
inline const QString kStrParamsSection = QStringLiteral("Строковые значения параметров");

// The names the list print reads, in the order they are added when missing.
QStringList ListParamNames();

// Makes (once) and loads the list-print and payment-document lists, adds their missing names
// with their defaults and copies the payment-document texts into PltTrebPorAddPP. False when a
// list could not be read.
bool InitSetlParameters();
void DoneSetlParameters();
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
