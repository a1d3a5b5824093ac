#pragma once
#include <memory>
#include "Currency.h"
#include "DataSetUtils.h"

#include <QtCore/QString>

class TBuhSection;

// Shows a table id field as the caption of its source table. With ShowHeader (on header id
// fields) a line's id shows its header's caption and the id without a document shows nothing.
class TTableIdGetText : public TFieldGetText {
public:
  explicit TTableIdGetText(TBuhSection* Section = nullptr);
  bool ShowHeader = false;
  void GetText(TField& Sender, QString& Text, bool DisplayText) override;

private:
  TBuhSection* FSection;
};

// Shows an account with the budget classification code and COSGU of the same row.
class TAccGetText : public TFieldGetText {
public:
  QString CbcFieldName;
  QString CosguFieldName;
  // The text of one side of an entry row ("Deb" or "Cre"): the account field of that name with
  // its "CBC" and "COSGU" fields, bound to DataSet.
  static std::unique_ptr<TAccGetText> ForSide(TDataSet* DataSet, const char* Side);
  void AttachDataSet(TDataSet* DataSet) override;
  void GetText(TField& Sender, QString& Text, bool DisplayText) override;

private:
  TField* FCbc = nullptr;
  TField* FCosgu = nullptr;
};

// The width in characters of a column that shows an account so: a CBC has 20 characters, a
// COSGU 3, an account of the chart rarely more than 12, so the account reads past its CBC.
constexpr int AccountTextWidth() { return 20 + 1 + 12 + 1 + 3; }
// "Title;Field;width" of such a column.
QString AccountColumn(const QString& Title, const QString& Field);

// Shows a balance type: "АКТ", "ПАС", "А/П", "ЗАБ".
class TBalanceGetText : public TFieldGetText {
public:
  void GetText(TField& Sender, QString& Text, bool DisplayText) override;
};

// The display text of a balance type; empty for an unknown one.
QString BalanceTypeText(int Type);

// A sum of entries in a totals line or message, grouped with both decimals as money fields show.
QString EntriesSumText(Currency Sum);
