/*
 * Turns stored field values into the text that grids show: table ids into captions, account parts
 * into one account text, balance types into short marks. Each class overrides GetText, and the
 * account variant also looks up its companion fields when a data set is attached.
 */
#include "BuhGetText.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "DataSet.h"
#include "DisplayFormats.h"
#include "TableIds.h"
#include "DateTexts.h"

TTableIdGetText::TTableIdGetText(TBuhSection* Section) : FSection(Section) {}

void TTableIdGetText::GetText(TField& Sender, QString& Text, bool DisplayText) {
  (void)DisplayText;
  TBuhSection* section = FSection ? FSection : BuhSection();
  if (!section) return;
  const QString id = Sender.AsString().trimmed();
  const TTableIdItem* item = section->FindTableId(id);
  // An unknown id leaves Text as it came in.
  if (!item) return;
  if (!ShowHeader) {
    Text = item->Caption;
    return;
  }
  if (item->HTableId.isEmpty()) {
    Text.clear();
    return;
  }
  // A header's own id needs no second lookup; a header that cannot be found falls back to the
  // line's caption.
  const TTableIdItem* header =
      item->HTableId.compare(item->TableId, Qt::CaseInsensitive) == 0 ? item : section->FindTableId(item->HTableId);
  Text = header ? header->Caption : item->Caption;
}

void TAccGetText::AttachDataSet(TDataSet* DataSet) {
  // The fields are kept for GetText, so the names must be set before attaching; a missing field
  // counts as blank.
  FCbc = DataSet && !CbcFieldName.isEmpty() ? DataSet->FindField(CbcFieldName) : nullptr;
  FCosgu = DataSet && !CosguFieldName.isEmpty() ? DataSet->FindField(CosguFieldName) : nullptr;
  TFieldGetText::AttachDataSet(DataSet);
}

QString AccountColumn(const QString& Title, const QString& Field) {
  return Title + QLatin1Char(';') + Field + QLatin1Char(';') + QString::number(AccountTextWidth());
}

void TAccGetText::GetText(TField& Sender, QString& Text, bool DisplayText) {
  (void)DisplayText;
  const QString cbc = FCbc ? FCbc->AsString().trimmed() : QString();
  const QString cosgu = FCosgu ? FCosgu->AsString().trimmed() : QString();
  Text = FullAccountText(cbc, Sender.AsString().trimmed(), cosgu);
}

QString BalanceTypeText(int Type) {
  switch (Type) {
    case 0: return QStringLiteral("АКТ");
    case 1: return QStringLiteral("ПАС");
    case 2: return QStringLiteral("А/П");
    case 3: return QStringLiteral("ЗАБ");
    default: return {};
  }
}

void TBalanceGetText::GetText(TField& Sender, QString& Text, bool DisplayText) {
  // Text for editing stays the raw number.
  if (!DisplayText) return;
  TDataSet* ds = Sender.DataSet();
  if (!ds || ds->IsEmpty()) return;
  Text = Sender.IsNull() ? QString() : BalanceTypeText(Sender.AsInteger());
}

std::unique_ptr<TAccGetText> TAccGetText::ForSide(TDataSet* DataSet, const char* Side) {
  auto t = std::make_unique<TAccGetText>();
  t->FieldNames = QLatin1String(Side);
  t->CbcFieldName = QLatin1String(Side) + QStringLiteral("CBC");
  t->CosguFieldName = QLatin1String(Side) + QStringLiteral("COSGU");
  // Comes last because AttachDataSet finds the CBC and COSGU fields by the names set above.
  t->SetQuery(DataSet);
  return t;
}

QString EntriesSumText(Currency Sum) { return MoneyTotalText(Sum); }
