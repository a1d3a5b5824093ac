/*
 * Adds a signing date to the base code item: the date is declared as a column, selected with the
 * base's columns, read from the row and put into the shown name.
 */
#include "AgrCode.h"

#include "DataSet.h"
#include "StrUtils.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace {

const QString kSgnDateColumn = QStringLiteral("SgnDate=TIMESTAMP(0) NULL");

}  // namespace

TAgrCode::TAgrCode(TCodeItems* Owner) : TCodeItem(Owner) {
  // Several items can share one owner, so the column is declared only if it is not there yet.
  if (Owner && !Owner->Columns.contains(kSgnDateColumn, Qt::CaseInsensitive)) Owner->Columns << kSgnDateColumn;
}

QString TAgrCode::GetName() const {
  const QString name = TCodeItem::GetName();
  // The bare name goes out untrimmed; trimming happens only inside the contract text.
  if (SgnDate.IsZero()) return name;
  return QStringLiteral("Дог.№ ") + name.trimmed() + QStringLiteral(" от ") + DateToStrDmy(SgnDate);
}

QString TAgrCode::AddColumns() const { return TCodeItem::AddColumns() + QStringLiteral(",SgnDate"); }

QString TAgrCode::AddSelect() const { return TCodeItem::AddSelect() + QStringLiteral(",SgnDate"); }

void TAgrCode::ReadRow(TDataSet& Row) {
  TCodeItem::ReadRow(Row);
  TField* f = Row.FindField(QStringLiteral("SgnDate"));
  // A row without the column, or with NULL in it, resets the date, so an item read again does not
  // keep the previous row's date.
  SgnDate = f && !f->IsNull() ? f->AsDateTime() : TDateTime();
}

void TAgrCode::Clear() {
  TCodeItem::Clear();
  SgnDate = TDateTime();
}

void TAgrCode::Apply() {
  // The base shows the bare name; the control shows the contract's text.
  if (auto* label = qobject_cast<QLabel*>(Control)) label->setText(GetName());
  else if (auto* edit = qobject_cast<QLineEdit*>(Control)) edit->setText(GetName());
}
