#pragma once
#include "AmbDateTime.h"

#include <QtCore/QString>
#include <functional>

class TDataSet;
class TField;

// The decoding texts of one contract, as plain 8-bit text (windows-1251) for disputes with a
// payer: the bills with their payments and penalties ("dogguard.tmp"), and the payment
// documents with the bills they paid ("dogpay.tmp").

// A text being written: lines end in CR LF; Save writes it in windows-1251, replacing the file.
class TDogText {
public:
  explicit TDogText(QString FileName) : FFileName(std::move(FileName)) {}
  void Line(const QString& Text = QString()) { FText += Text + QStringLiteral("\r\n"); }
  void Append(const QString& Text) { FText += Text; }
  const QString& Text() const { return FText; }
  // Raises EInOutError when the file cannot be written.
  void Save() const;

private:
  QString FFileName;
  QString FText;
};

// Every field of the texts gets one display width by its kind, or its label's length when
// that is longer, so a column's title and values line up.
void SetDogTextWidths(TDataSet* DataSet);
// A visible field's label, right-aligned in its display width, then a blank; empty when hidden.
QString FieldTitleCell(const TField* Field);
// The same with the value: text as it is, numbers through their display format, dates short.
QString FieldValueCell(const TField* Field);
// Indent blanks, then the cells of every field in field order; the line ends.
void WriteTitleLine(TDogText& File, TDataSet* DataSet, int Indent);
void WriteRowLine(TDogText& File, TDataSet* DataSet, int Indent);

// The short caption of a bill's place; empty for a place without one.
QString ShortPlaceCaption(const QString& Place);

// The condition on the contract's bills (alias b), the registration up to DateTo included.
QString ContractBillsCondition(int Payer, const QString& NumDem, const QString& Place, TDateTime DateDem, TDateTime DateTo);

// "Требования": false, and no file, when the contract has no bill up to DateTo; false when a
// query failed (shown), the text so far kept in the file.
bool WriteRequirementsText(const QString& FileName, int Payer, const QString& NumDem, const QString& Place, TDateTime DateDem,
                           TDateTime DateTo);

// The folder of this run's decoding files, removed when the program ends.
QString DogTextFolder();
// Shows a decoding file; the suite's read-only text window unless replaced (tests do).
extern std::function<void(const QString& FileName)> ShowDogTextHook;
void ShowDogTextFile(const QString& FileName);
