/*
 * Extends the generic reference list and edit window for banks, with the BIC and correspondent
 * account, and for treasury bodies, with an INN stored in the Path column. The list methods first
 * take what TGridSpr supplies and then add to it. Selected fields, sort entries and filters are
 * added only if RefHasColumn finds the column, so the query does not name one the table lacks.
 */
#include "GridBank.h"

#include "CustomRef.h"
#include "DBFlt.h"
#include "FltString.h"
#include "FldEdit.h"
#include "RefFormRows.h"
#include "TableRec.h"

// A null reference or one without a record counts as not having the column, so callers need no
// checks of their own.
bool RefHasColumn(TCustomRef* Ref, const QString& Column) {
  return Ref && Ref->Record() && Ref->Record()->FindField(Column);
}

namespace {
// The typed text starts the value; "*" stands for any text.
constexpr TFltStrOptions kPrefix = FltOpt(fsoUpCase) | FltOpt(fsoSubLStr) | FltOpt(fsoAstAsLike);
}  // namespace

TGridBank::TGridBank(QWidget* Parent) : TGridSpr(Parent) {}

void TGridBank::GetColumns(QStringList& List) {
  TGridSpr::GetColumns(List);
  AddRefColumn(List, QStringLiteral("MFO"), 10, true, QStringLiteral("БИК"));
  AddRefColumn(List, QStringLiteral("Kabank"), 15, true, QStringLiteral("Кор/Счет"));
}

QString TGridBank::GetSelectFields() {
  QString list = TGridSpr::GetSelectFields();
  for (const QString& column : {QStringLiteral("MFO"), QStringLiteral("Kabank")})
    if (RefHasColumn(Ref(), column)) AddSelectField(list, column);
  return list;
}

void TGridBank::SetDefaultOrder(QStringList& List) {
  const int before = int(List.size());
  TGridSpr::SetDefaultOrder(List);
  // The size is unchanged when the base gave no order, and then the bank entries are left out too.
  if (List.size() == before) return;
  // BIC and correspondent account come second and third.
  const QString a = Ref()->GetAliasPrefix();
  // If the list was empty and the base added two entries, at is 1: BIC goes to index 1, the
  // account to 2, and the base's second entry moves to 3. Without an MFO column the account takes
  // index 1 itself.
  int at = qMin(before + 1, int(List.size()));
  if (RefHasColumn(Ref(), QStringLiteral("MFO"))) List.insert(at++, QStringLiteral("БИК;") + a + QStringLiteral("MFO"));
  if (RefHasColumn(Ref(), QStringLiteral("Kabank")))
    List.insert(at, QStringLiteral("Кор/Счет;") + a + QStringLiteral("Kabank"));
}

void TGridBank::EnsureFilterFields() {
  // Must be read before the base call, which may add fields of its own. On later calls the count
  // is no longer zero, so the two filters are not created twice.
  const bool fresh = DBFlt()->GetFieldCount() == 0;
  TGridSpr::EnsureFilterFields();
  if (!fresh) return;
  TDBFlt* flt = DBFlt();
  const QString alias = Ref()->Alias();
  if (RefHasColumn(Ref(), QStringLiteral("MFO")))
    FltMFO = AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltMFO"), QStringLiteral("БИК"),
                          alias, QStringLiteral("MFO"), kPrefix);
  if (RefHasColumn(Ref(), QStringLiteral("Kabank")))
    FltKabank = AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltKabank"),
                             QStringLiteral("Кор/Счет"), alias, QStringLiteral("Kabank"), kPrefix);
}

TFormBank::TFormBank(QWidget* Parent) : TFormRef(Parent) {
  DesignCaption = QStringLiteral("Банк");
  eMFO = AddRefFormEdit(this, QStringLiteral("БИК"), QStringLiteral("eMFO"), QStringLiteral("MFO"));
  eKabank = AddRefFormEdit(this, QStringLiteral("Кор/Счет"), QStringLiteral("eKabank"), QStringLiteral("Kabank"));
}

TGridOfk::TGridOfk(QWidget* Parent) : TGridSpr(Parent) {}

void TGridOfk::GetColumns(QStringList& List) {
  TGridSpr::GetColumns(List);
  AddRefColumn(List, QStringLiteral("Path"), 15, true, QStringLiteral("ИНН"));
}

QString TGridOfk::GetSelectFields() {
  QString list = TGridSpr::GetSelectFields();
  if (RefHasColumn(Ref(), QStringLiteral("Path"))) AddSelectField(list, QStringLiteral("Path"));
  return list;
}

void TGridOfk::SetDefaultOrder(QStringList& List) {
  const int before = int(List.size());
  TGridSpr::SetDefaultOrder(List);
  // INN goes last, after the whole base order, and only when the base supplied one.
  if (List.size() != before && RefHasColumn(Ref(), QStringLiteral("Path")))
    List << QStringLiteral("ИНН;") + Ref()->GetAliasPrefix() + QStringLiteral("Path");
}

TFormOfk::TFormOfk(QWidget* Parent) : TFormRef(Parent) {
  EPath = AddRefFormEdit(this, QStringLiteral("ИНН"), QStringLiteral("EPath"), QStringLiteral("Path"));
}

void TFormOfk::SetRecord(TFldsRec* Rec) {
  TFormRef::SetRecord(Rec);
  // The line is hidden only when a record is present and lacks Path; with no record it stays
  // visible.
  RefFormLine(EPath)->setVisible(!Rec || Rec->FindField(QStringLiteral("Path")));
}
