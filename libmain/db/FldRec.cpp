/*
 * Keeps a record of typed fields in memory and moves their values between data sets, SQL literals,
 * ini settings and edit controls. A TFldsRec owns the fields created for it, and AddRecField picks
 * the class that fits a data type. Setters end in Put or Clear, which compare with the old value
 * and let Changed notify the owner and then OnChange. Through SetModified and EndUpdate the owner
 * runs GetRecord when it has calculated fields; an open update puts that off. The free routines at
 * the end reach fields by name.
 */
#include "FldRec.h"
#include "AmbFormat.h"
#include "AmbContainers.h"
#include "AmbHooks.h"
#include "AmbIniFile.h"
#include "DataSet.h"
#include "DisplayFormats.h"
#include "FldControl.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include <algorithm>

namespace {

// Integer and Boolean fields move their value to and from a control as an integer text.
void WriteIntegerToControl(const TFldRec& Field, TFldControl* Control) {
  if (Control) Control->SetControlText(QString::number(Field.GetAsInteger()));
}

bool ReadIntegerFromControl(TFldRec& Field, TFldControl* Control, bool Required) {
  if (!Control) return true;
  // Starts from the current value, because a control that is not accessible answers true and
  // leaves v as it was.
  int v = Field.GetAsInteger();
  if (!Control->ValidateEditInteger(v, Required)) return false;
  Field.SetAsInteger(v);
  Field.WriteToControl(Control);
  return true;
}


bool SameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

int Sign(qint64 c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); }

int StrToInt(const QString& s) {
  bool ok = false;
  const int v = s.trimmed().toInt(&ok);
  if (!ok) throw EConvertError(QStringLiteral("'%1' не является целым числом").arg(s));
  return v;
}

int StrToIntDef(const QString& s, int def) {
  bool ok = false;
  const int v = s.trimmed().toInt(&ok);
  return ok ? v : def;
}

// The short date format dd.mm.yyyy (two-digit years and a missing year as the reader allows).
TDateTime StrToDate(const QString& s) {
  // A zero date is treated as unreadable and raises, so no empty date comes out of here;
  // TFldDateTime::LoadFromIni needs the exception to report failure.
  const TDateTime d = StrToDateDmy(s);
  if (d.IsZero()) throw EConvertError(QStringLiteral("'%1' не является датой").arg(s));
  return d;
}

// A float's settings text: FloatToStr with '.' for the decimal separator.
QString FloatToStrDotAll(double v) {
  // FloatToStr writes the suite's own separator; a fixed '.' lets TFldFloat::LoadFromIni read the
  // text back whatever that separator is.
  QString s = FloatToStr(v);
  s.replace(FormatSettings().DecimalSeparator, QLatin1Char('.'));
  return s;
}

// The platform's variant order: numbers and dates by value, text by text.
int CompareVariants(const Variant& a, const Variant& b) {
  // Two currencies are compared exactly, without the rounding a double could bring in.
  if (a.VarType() == varCurrency && b.VarType() == varCurrency) {
    const Currency x = a.ToCurrency(), y = b.ToCurrency();
    return x < y ? -1 : (x == y ? 0 : 1);
  }
  if (a.IsStringType() && b.IsStringType()) return Sign(a.ToString().compare(b.ToString()));
  // Null sorts before a value, and two nulls are equal.
  if (a.IsEmptyOrNull() || b.IsEmptyOrNull()) {
    if (a.IsEmptyOrNull() && b.IsEmptyOrNull()) return 0;
    return a.IsEmptyOrNull() ? -1 : 1;
  }
  // When a side has no numeric reading the conversion throws, and the pair is then ordered as
  // texts.
  try {
    const double x = a.ToDouble(), y = b.ToDouble();
    return x < y ? -1 : (x == y ? 0 : 1);
  } catch (const EAmbError&) {
    return Sign(a.ToString().compare(b.ToString()));
  }
}

const QString kBadType = QStringLiteral("Недопустимый тип=%1 Name=%2");

}  // namespace

// ---- TFldRec ----

TFldRec::TFldRec(TFldsRec* Owner, TFieldType DataType) : FOwner(Owner), FDataType(DataType) {
  InitDefault();
  // The owner stores the bare pointer and later deletes it, so a field with an owner must come
  // from new. Without an owner the creator keeps the field and has to delete it.
  if (FOwner) FOwner->FFields.push_back(this);
}

TFldRec::~TFldRec() {
  // Skipped while the owner deletes its fields: DeleteFields has taken the pointer out of the list
  // already.
  if (FOwner && !FOwner->FDestroying) {
    auto& list = FOwner->FFields;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // Done after the erase, so this field no longer counts.
    if (FCalculated) FOwner->RecalcHasCalculated();
  }
}

void TFldRec::SetFieldName(const QString& Name) {
  // A name that differs only in case counts as the same, and the old spelling stays.
  if (SameText(FFieldName, Name)) return;
  // A label that still equals the name is taken as not set separately and follows the rename; a
  // label of its own stays.
  if (FDisplayLabel == FFieldName) FDisplayLabel = Name;
  FFieldName = Name;
}

void TFldRec::SetCalculated(bool B) {
  if (FCalculated == B) return;
  FCalculated = B;
  if (FOwner) FOwner->RecalcHasCalculated();
}

void TFldRec::Put(const Variant& V) {
  // Null is remembered before it is reset, since leaving null is a change even when the stored
  // value is equal. The type is compared too, so an integer 1 replacing a Boolean true is
  // reported. FAssigned is set even when nothing changed.
  const bool wasNull = FIsNull;
  FAssigned = true;
  FIsNull = false;
  const bool changed = wasNull || V.VarType() != FValue.VarType() || !(V == FValue);
  FValue = V;
  if (changed) Changed();
}

void TFldRec::Changed() {
  if (FOwner) {
    // Calculated fields do not mark the record modified: SetModified(true) can run GetRecord, and
    // a calculated field set there would start it again. For other fields this comes before the
    // notifications, so handlers run after the recalculation unless an update is open.
    if (!FCalculated) FOwner->SetModified(true);
    FOwner->FieldChanged(this);
  }
  if (OnChange) OnChange(this);
}

void TFldRec::ShowBadType() const { AmbHooks::Message(kBadType.arg(int(FDataType)).arg(FFieldName)); }

void TFldRec::SetValue(const Variant& V) {
  if (V.IsEmptyOrNull()) {
    // Clear does not set this flag, yet setting null is an assignment too.
    FAssigned = true;
    Clear();
    return;
  }
  Put(V);
}

void TFldRec::SetAsInteger(int N) { Put(Variant(N)); }

int TFldRec::GetAsInteger() const {
  // Text fields are parsed, with 0 for text that is no integer; null gives 0 as well.
  if (IsStringFieldType(FDataType)) return StrToIntDef(GetAsString(), 0);
  if (FIsNull) return 0;
  return FValue.ToInt();
}

void TFldRec::SetAsBoolean(bool B) { Put(Variant(B)); }
bool TFldRec::GetAsBoolean() const { return !FIsNull && FValue.ToBool(); }
void TFldRec::SetAsFloat(double X) { Put(Variant(X)); }
double TFldRec::GetAsFloat() const { return FIsNull ? 0.0 : FValue.ToDouble(); }
void TFldRec::SetAsCurrency(Currency C) { Put(Variant(C)); }
Currency TFldRec::GetAsCurrency() const { return FIsNull ? Currency() : FValue.ToCurrency(); }
void TFldRec::StoreAsDateTime(TDateTime D) { Put(Variant(D)); }

void TFldRec::SetAsDateTime(TDateTime D) {
  // A null field reads as a default date, so assigning that same date leaves it null and does not
  // set FAssigned.
  if (GetAsDateTime() != D) StoreAsDateTime(D);
}

TDateTime TFldRec::GetAsDateTime() const { return FIsNull ? TDateTime() : FValue.ToDateTime(); }

void TFldRec::SetAsString(const QString& S) {
  // An empty text means the zero value for numbers and dates, not null. An unreadable integer or
  // date raises EConvertError.
  const TFieldType t = FDataType;
  if (IsIntegerFieldType(t)) {
    SetAsInteger(S.isEmpty() ? 0 : StrToInt(S));
  } else if (IsDateFieldType(t)) {
    Put(Variant(S.isEmpty() ? TDateTime() : StrToDate(S)));
  } else if (IsFloatFieldType(t)) {
    // Currency is parsed straight into its own type, so the digits do not pass through double.
    if (t == ftCurrency)
      Put(Variant(S.isEmpty() ? Currency() : Currency::Parse(S, TRoundMode::HalfAway)));
    else
      SetAsFloat(S.isEmpty() ? 0.0 : StrToFloatSep(S, QChar()));
  } else {
    Put(Variant(S));
  }
}

QString TFldRec::GetAsString() const {
  const TFieldType t = FDataType;
  // Taken before the integer branch, which goes through int and could not hold 64 bits. Null
  // integer kinds answer "0", while null Booleans, dates and the rest answer an empty text.
  if (t == ftLargeint) return QString::number(FIsNull ? 0 : FValue.ToInt64());
  if (IsIntegerFieldType(t) && t != ftBoolean) return QString::number(GetAsInteger());
  if (FIsNull) return {};
  if (IsDateFieldType(t)) return DateTimeToStr(GetAsDateTime());
  if (t == ftBoolean) return GetAsBoolean() ? QStringLiteral("Да") : QStringLiteral("Нет");
  return FValue.ToString();
}

void TFldRec::GetEmptyValue(Variant& V) const {
  // Empty is not the same as null: SetEmpty stores this value, so an emptied text or number counts
  // as having one. Types outside these groups get null.
  const TFieldType t = FDataType;
  if (IsStringFieldType(t))
    V = Variant(QString());
  else if (IsIntegerFieldType(t))
    V = Variant(0);
  else if (IsFloatFieldType(t) || IsDateFieldType(t))
    V = Variant(Currency());
  else
    V = Variant::Null();
}

void TFldRec::Clear() {
  // Leaving a value for null is a change even when the zero value was there already.
  const Variant zero(0);
  const bool changed = !FIsNull || FValue.VarType() != zero.VarType() || !(FValue == zero);
  FIsNull = true;
  // A null field still holds a 0 in FValue, which CompareWith reads without a null test.
  FValue = zero;
  if (changed) Changed();
}

void TFldRec::SetEmpty() {
  Variant v;
  GetEmptyValue(v);
  SetValue(v);
}

// Takes over the value and null state; name, type and label stay, unlike in Assign.
void TFldRec::AssignValue(const TFldRec& Source) {
  if (Source.IsNull())
    SetValue(Variant::Null());
  else
    SetValue(Source.Value());
}

void TFldRec::AssignValue(const TField& Source) { SetValue(Source.IsNull() ? Variant::Null() : Source.Value()); }

void TFldRec::LoadFromField(const TField& F) {
  // Goes to Put directly, so the value keeps the type the data set gave it and the conversions in
  // the SetValue overrides are not applied.
  if (F.IsNull())
    Clear();
  else
    Put(F.Value());
  FAssigned = true;
  // Taken over after the value, so handlers run by the change still see the old name.
  SetFieldName(F.FieldName());
}

void TFldRec::Assign(const TFldRec& Source) {
  if (&Source == this) return;
  // The type goes first, so that change handlers meet the new value together with its type.
  SetDataType(Source.DataType());
  if (Source.IsNull())
    Clear();
  else
    Put(Source.Value());
  // Copied after the value, because Put has just set the flag.
  FAssigned = Source.FAssigned;
  FFieldName = Source.FFieldName;
  FDisplayLabel = Source.FDisplayLabel;
  FNotWritten = Source.FNotWritten;
  SetCalculated(Source.FCalculated);
}

void TFldRec::AssignTo(TField& Dest) const { Dest.SetValue(FIsNull ? Variant::Null() : FValue); }

int TFldRec::CompareWith(const TFldRec& Other) const {
  if (IsStringFieldType(FDataType)) return Sign(GetAsString().compare(Other.Value().ToString()));
  // Byte values have equality but no order here: 1 says different, not greater.
  if (FDataType == ftBytes || FDataType == ftVarBytes) return VarsEqual(FValue, Other.Value()) ? 0 : 1;
  return CompareVariants(FValue, Other.Value());
}

TField* TFldRec::CreateField(TDataSet&) const { return nullptr; }

void TFldRec::GetSqlLiteral(QString& Text) const {
  if (FIsNull) {
    Text = QStringLiteral("NULL");
    return;
  }
  // The order of the tests matters: Boolean and 64-bit integers are picked out before the general
  // integer branch, which goes through GetAsInteger.
  const TFieldType t = FDataType;
  if (IsStringFieldType(t)) {
    Text = SqlStrLiteral(GetAsString());
  } else if (t == ftBoolean) {
    Text = GetAsBoolean() ? QStringLiteral("1") : QStringLiteral("0");
  } else if (t == ftLargeint) {
    Text = SqlInt64Literal(FValue.ToInt64());
  } else if (IsIntegerFieldType(t)) {
    Text = SqlIntLiteral(GetAsInteger());
  } else if (IsFloatFieldType(t)) {
    Text = SqlFloatLiteral(GetAsFloat());
  } else if (IsDateFieldType(t)) {
    Text = SqlDateLiteral(GetAsDateTime());
  } else if (t == ftBytes || t == ftVarBytes) {
    // An empty byte value is a value, not a missing literal.
    Text = FValue.IsByteArray() && FValue.ToBytes().isEmpty() ? QStringLiteral("'\\x'::bytea") : SqlBinaryLiteral(FValue);
  } else {
    ShowBadType();
    Text.clear();
  }
}

// Kinds without a settings form report success, so they do not make TFldsRec::LoadFromIni answer
// false.
bool TFldRec::LoadFromIni(TAmbIniFile&, const QString&) { return true; }
void TFldRec::SaveToIni(TAmbIniFile&, const QString&) const {}

void TFldRec::WriteToControl(TFldControl* Control) const {
  if (!Control) return;
  const TFieldType t = FDataType;
  if (IsDateFieldType(t)) {
    const TDateTime v = GetAsDateTime();
    // A date-only edit gets the day without its time. A zero date leaves a plain edit blank, while
    // the default branch still formats it.
    switch (Control->ControlKind()) {
      case TFldControl::ckDateEdit: Control->SetDateValue(v.DatePart()); break;
      case TFldControl::ckDateTimeEdit:
      case TFldControl::ckMonthYearEdit: Control->SetDateValue(v); break;
      case TFldControl::ckEdit:
        Control->SetControlText(v.IsZero() ? QString() : FormatDateTime(QStringLiteral("dd.mm.yyyy"), v));
        break;
      default: Control->SetControlText(FormatDateTime(QStringLiteral("dd.mm.yyyy"), v)); break;
    }
  } else if (IsFloatFieldType(t)) {
    Control->SetControlText(FormatFloat(QStringLiteral("0.###"), GetAsFloat()));
  } else {
    Control->SetControlText(GetAsString());
  }
}

bool TFldRec::ReadStringClass(TFldControl* Control, bool Required) {
  // Returns before anything is validated or stored, so a hidden or disabled control cannot alter
  // the field.
  if (!Control->IsControlAccessible()) return true;
  QString text = GetAsString();
  const bool ok = Control->IsUpperCaseEdit() ? Control->ValidateEditCode(text, Required, Control->ControlMaxLength())
                                             : Control->ValidateEditText(text, Required, Control->ControlMaxLength());
  if (!ok) return false;
  SetAsString(text);
  // The check may have trimmed the text and the setter may have cut it, so the control is given
  // what was really stored.
  WriteToControl(Control);
  return true;
}

bool TFldRec::ReadFromControl(TFldControl* Control, bool Required) {
  if (!Control) return true;
  const TFieldType t = FDataType;
  if (IsStringFieldType(t)) return ReadStringClass(Control, Required);
  if (IsIntegerFieldType(t)) {
    int v = GetAsInteger();
    if (!Control->ValidateEditInteger(v, Required)) return false;
    SetAsInteger(v);
  } else if (IsFloatFieldType(t)) {
    double v = GetAsFloat();
    // Three decimals match the "0.###" format WriteToControl uses for plain floats.
    if (!Control->ValidateEditFloatDec(v, 3, Required)) return false;
    SetAsFloat(v);
  } else if (IsDateFieldType(t)) {
    TDateTime v = GetAsDateTime();
    if (!Control->ValidateEditDate(v, Required)) return false;
    SetAsDateTime(v);
  } else {
    // An unsupported type shows a message but answers true, so the caller does not take it for a
    // failed check.
    ShowBadType();
    return true;
  }
  WriteToControl(Control);
  return true;
}

// ---- TFldInteger ----

TFldInteger::TFldInteger(TFldsRec* Owner, TFieldType DataType) : TFldNumeric(Owner, DataType) { InitDefault(); }

void TFldInteger::SetValue(const Variant& V) {
  // Null goes to the base class; anything else is converted first, so no text or double gets into
  // FValue this way.
  if (V.IsEmptyOrNull()) {
    TFldRec::SetValue(V);
    return;
  }
  SetAsInteger(V.ToInt());
}

void TFldInteger::GetSqlLiteral(QString& Text) const {
  Text = IsNull() ? QStringLiteral("NULL") : SqlIntLiteral(GetAsInteger());
}

bool TFldInteger::LoadFromIni(TAmbIniFile& Ini, const QString& Section) {
  // A missing key gives the default, the counterpart of SaveToIni dropping the key of a default
  // value.
  SetAsInteger(Ini.ReadInteger(Section, FFieldName, FDefaultValue.ToInt()));
  return true;
}

void TFldInteger::SaveToIni(TAmbIniFile& Ini, const QString& Section) const {
  const int v = GetAsInteger();
  // A value equal to the default is removed, not written, so a later change of the default reaches
  // sections that hold no value of their own.
  if (v != FDefaultValue.ToInt())
    Ini.WriteInteger(Section, FFieldName, v);
  else
    Ini.DeleteKey(Section, FFieldName);
}

bool TFldInteger::ReadFromControl(TFldControl* Control, bool Required) {
  return ReadIntegerFromControl(*this, Control, Required);
}

void TFldInteger::WriteToControl(TFldControl* Control) const { WriteIntegerToControl(*this, Control); }

TField* TFldInteger::CreateField(TDataSet& DataSet) const {
  TField* f = DataSet.CreateField(FFieldName, ftInteger);
  f->SetDisplayLabel(FDisplayLabel);
  return f;
}

// ---- TFldFloat ----

TFldFloat::TFldFloat(TFldsRec* Owner, TFieldType DataType) : TFldNumeric(Owner, DataType) { InitDefault(); }

// DisplayFormat wins when it is set. For currency, two decimals give "#,##0.00" and four give
// "#,##0.00##".
QString TFldFloat::GetDisplayFormat() const {
  if (!DisplayFormat.isEmpty()) return DisplayFormat;
  // Money shows as the lists show it, grouped with its two kopeck places; a price kept finer
  // shows its further places only when they hold a digit (25,00, but 2,555).
  if (FDataType == ftCurrency)
    return QStringLiteral("#,##0.") + QString(qMin(qMax(FDecimals, 1), 2), QLatin1Char('0')) + QString(qMax(FDecimals - 2, 0), QLatin1Char('#'));
  // Three decimals give "0.###", so 2.5 shows one place and no padding.
  return QStringLiteral("0.") + QString(FDecimals, QLatin1Char('#'));
}

QString TFldFloat::GetAsText() const { return FloatToStrDot(GetAsFloat(), FDecimals, false); }

void TFldFloat::SetAsText(const QString& S) { SetAsFloat(StrToFloatDot(S)); }

void TFldFloat::GetSqlLiteral(QString& Text) const {
  Text = IsNull() ? QStringLiteral("NULL") : SqlFloatLiteralDec(FDecimals, GetAsFloat());
}

bool TFldFloat::LoadFromIni(TAmbIniFile& Ini, const QString& Section) {
  // The default goes through the same text form as a stored value, so one parse handles both.
  const QString s = Ini.ReadString(Section, FFieldName, FloatToStrDotAll(FDefaultValue.ToDouble()));
  try {
    SetAsFloat(StrToFloatSep(s, QLatin1Char('.')));
  } catch (const EAmbError&) {
    // The parse fails before the setter runs, so the field keeps the value it had.
    return false;
  }
  return true;
}

void TFldFloat::SaveToIni(TAmbIniFile& Ini, const QString& Section) const {
  const double v = GetAsFloat();
  if (v != FDefaultValue.ToDouble())
    Ini.WriteString(Section, FFieldName, FloatToStrDotAll(v));
  else
    Ini.DeleteKey(Section, FFieldName);
}

bool TFldFloat::ReadFromControl(TFldControl* Control, bool Required) {
  if (!Control) return true;
  double v = GetAsFloat();
  // Rounds to the field's own FDecimals, where the base class has a fixed three.
  if (!Control->ValidateEditFloatDec(v, FDecimals, Required)) return false;
  SetAsFloat(v);
  WriteToControl(Control);
  return true;
}

void TFldFloat::WriteToControl(TFldControl* Control) const {
  if (Control) Control->SetControlText(FormatFloat(GetDisplayFormat(), GetAsFloat()));
}

// ---- TFldCurrency ----

TFldCurrency::TFldCurrency(TFldsRec* Owner) : TFldFloat(Owner, ftCurrency) {
  FDecimals = 2;
  InitDefault();
}

// Integers are converted exactly; doubles are rounded half away from zero to what a currency
// holds. Null, text and ready currency values go on to TFldFloat::SetValue.
void TFldCurrency::SetValue(const Variant& V) {
  // Money stays exact: numbers become currency on the way in.
  if (V.IsNumericType() && V.VarType() != varCurrency)
    Put(Variant(V.IsIntegerType() ? Currency::FromInt(V.ToInt64()) : Currency::FromDouble(V.ToDouble(), TRoundMode::HalfAway)));
  else
    TFldFloat::SetValue(V);
}

// Replaces a setter that would store a plain double, so FValue stays varCurrency.
void TFldCurrency::SetAsFloat(double X) { Put(Variant(Currency::FromDouble(X, TRoundMode::HalfAway))); }

void TFldCurrency::GetSqlLiteral(QString& Text) const {
  // Rounds to the field's decimals but to no more than the four a currency has. With FDecimals at
  // 2, 2.555 is sent as 2.56; working on Currency avoids the binary error a double would have at
  // such a half.
  Text = IsNull() ? QStringLiteral("NULL")
                  : GetAsCurrency().Round(std::min(FDecimals, 4), TRoundMode::HalfAway).ToString(-1, QLatin1Char('.'));
}

void TFldCurrency::WriteToControl(TFldControl* Control) const {
  // FormatCurr works on the exact value, where TFldFloat goes through a double.
  if (Control) Control->SetControlText(FormatCurr(GetDisplayFormat(), GetAsCurrency()));
}

// ---- TFldString ----

TFldString::TFldString(TFldsRec* Owner, TFieldType DataType) : TFldRec(Owner, DataType) {
  // Gives FValue an empty text in place of a number, the same content Clear leaves.
  FValue = Variant(QString());
  InitDefault();
}

void TFldString::SetAsString(const QString& S) {
  // FSize counts UTF-16 units, as QString does, and 0 means no limit. Longer text is cut without
  // an error: with FSize 3, "ABCD" is stored as "ABC".
  TFldRec::SetAsString(FSize > 0 && S.size() > FSize ? S.left(FSize) : S);
}

void TFldString::Clear() {
  // Differs from the base class in keeping a string under null. A change is reported unless the
  // field was already null with an empty text.
  const bool changed = !FIsNull || !FValue.IsStringType() || !FValue.ToString().isEmpty();
  FIsNull = true;
  FValue = Variant(QString());
  if (changed) Changed();
}

void TFldString::GetSqlLiteral(QString& Text) const {
  Text = IsNull() ? QStringLiteral("NULL") : SqlStrLiteral(GetAsString());
}

bool TFldString::LoadFromIni(TAmbIniFile& Ini, const QString& Section) {
  try {
    SetAsString(Ini.ReadString(Section, FFieldName, FDefaultValue.ToString()));
  } catch (const EAmbError&) {
    return false;
  }
  return true;
}

void TFldString::SaveToIni(TAmbIniFile& Ini, const QString& Section) const {
  const QString v = GetAsString();
  if (SameText(v, FDefaultValue.ToString()))
    Ini.DeleteKey(Section, FFieldName);
  else
    Ini.WriteString(Section, FFieldName, v);
}

bool TFldString::ReadFromControl(TFldControl* Control, bool Required) {
  if (!Control) return true;
  return ReadStringClass(Control, Required);
}

void TFldString::WriteToControl(TFldControl* Control) const {
  if (!Control) return;
  // Hands FSize to the control, where ReadStringClass picks it up again as the limit for its
  // check.
  if (FSize > 0) Control->SetControlMaxLength(FSize);
  Control->SetControlText(GetAsString());
}

TField* TFldString::CreateField(TDataSet& DataSet) const {
  TField* f = DataSet.CreateField(FFieldName, ftString, FSize);
  f->SetDisplayLabel(FDisplayLabel);
  return f;
}

// ---- TFldGUID ----

TFldGUID::TFldGUID(TFldsRec* Owner) : TFldString(Owner, ftGuid) { InitDefault(); }

void TFldGUID::SetEmpty() {
  TFldString::SetEmpty();
  // The base call stores an empty text, which would count as a value; an emptied GUID has to be
  // null.
  FIsNull = true;
}

void TFldGUID::GetSqlLiteral(QString& Text) const {
  TFldString::GetSqlLiteral(Text);
  // A GUID that is empty but not null is sent as NULL too, because a uuid column does not accept
  // an empty string.
  if (Text == QLatin1String("''")) Text = QStringLiteral("NULL");
}

// ---- TFldDateTime ----

TFldDateTime::TFldDateTime(TFldsRec* Owner, TFieldType DataType) : TFldRec(Owner, DataType) { InitDefault(); }

QString TFldDateTime::GetAsText() const { return DateToStrDmy(GetAsDateTime()); }

// Skips the zero check of StrToDate, so a zero date is accepted here and does not raise.
void TFldDateTime::SetAsText(const QString& S) { SetAsDateTime(StrToDateDmy(S)); }

void TFldDateTime::SetEmpty() {
  TFldRec::SetEmpty();
  // Set after the base call, which goes through Put and leaves the field non-null with a zero in
  // it. An emptied date is thus sent to SQL as NULL, not as a zero date.
  FIsNull = true;
}

void TFldDateTime::GetSqlLiteral(QString& Text) const {
  Text = IsNull() ? QStringLiteral("NULL") : SqlDateLiteral(GetAsDateTime());
}

bool TFldDateTime::LoadFromIni(TAmbIniFile& Ini, const QString& Section) {
  try {
    // A zero or unreadable date raises in StrToDate before the setter runs; the answer is then
    // false and the field is unchanged.
    SetAsDateTime(StrToDate(Ini.ReadString(Section, FFieldName, FDefaultValue.ToString())));
  } catch (const EAmbError&) {
    return false;
  }
  return true;
}

void TFldDateTime::SaveToIni(TAmbIniFile& Ini, const QString& Section) const {
  const TDateTime v = GetAsDateTime();
  if (v != FDefaultValue.ToDateTime())
    Ini.WriteString(Section, FFieldName, DateToStrDmy(v));
  else
    Ini.DeleteKey(Section, FFieldName);
}

TField* TFldDateTime::CreateField(TDataSet& DataSet) const {
  TField* f = DataSet.CreateField(FFieldName, ftDateTime);
  f->SetDisplayLabel(FDisplayLabel);
  return f;
}

// ---- TFldBoolean ----

TFldBoolean::TFldBoolean(TFldsRec* Owner, TFieldType DataType) : TFldRec(Owner, DataType) { InitDefault(); }

// Digits for exchange; the words for display come from GetAsString.
QString TFldBoolean::GetAsText() const { return GetAsBoolean() ? QStringLiteral("1") : QStringLiteral("0"); }

// Text that is no integer counts as 0, that is false, and a non-zero number is stored as 1.
void TFldBoolean::SetAsText(const QString& S) { SetAsInteger(StrToIntDef(S, 0) != 0 ? 1 : 0); }

void TFldBoolean::GetSqlLiteral(QString& Text) const {
  // 1 and 0: the flag columns hold 0/1, and -1 would be stored as it stands.
  Text = IsNull() ? QStringLiteral("NULL") : (GetAsBoolean() ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TFldBoolean::LoadFromIni(TAmbIniFile& Ini, const QString& Section) {
  // Only 1 is true, which is the value SaveToIni writes; another number reads as false.
  SetAsBoolean(Ini.ReadInteger(Section, FFieldName, FDefaultValue.ToInt()) == 1);
  return true;
}

void TFldBoolean::SaveToIni(TAmbIniFile& Ini, const QString& Section) const {
  const bool v = GetAsBoolean();
  if (v != FDefaultValue.ToBool())
    Ini.WriteInteger(Section, FFieldName, v ? 1 : 0);
  else
    Ini.DeleteKey(Section, FFieldName);
}

bool TFldBoolean::ReadFromControl(TFldControl* Control, bool Required) {
  return ReadIntegerFromControl(*this, Control, Required);
}

void TFldBoolean::WriteToControl(TFldControl* Control) const { WriteIntegerToControl(*this, Control); }

// ---- blobs and bytes ----

TFldBlob::TFldBlob(TFldsRec* Owner, TFieldType DataType) : TFldRec(Owner, ftBlob) {
  // The base is built as ftBlob and the requested code then passes the range check of SetDataType,
  // so a code outside the range leaves ftBlob in place.
  SetDataType(DataType);
  FNotWritten = true;
  InitDefault();
}

void TFldBlob::SetDataType(TFieldType Code) {
  // Relies on the order of the TFieldType enumerators: the blob kinds must stay between ftBlob and
  // ftOraClob. Other codes are ignored, so Assign from a field of such a type leaves this field's
  // type alone.
  if (Code >= ftBlob && Code <= ftOraClob) FDataType = Code;
}

TFldMemo::TFldMemo(TFldsRec* Owner) : TFldBlob(Owner, ftMemo) { InitDefault(); }
TFldGraphic::TFldGraphic(TFldsRec* Owner) : TFldBlob(Owner, ftGraphic) { InitDefault(); }
TFldBinaryField::TFldBinaryField(TFldsRec* Owner, TFieldType DataType) : TFldRec(Owner, DataType) { InitDefault(); }
TFldBytesField::TFldBytesField(TFldsRec* Owner, TFieldType DataType) : TFldBinaryField(Owner, DataType) { InitDefault(); }
TFldVarBytesField::TFldVarBytesField(TFldsRec* Owner) : TFldBytesField(Owner, ftVarBytes) { InitDefault(); }

// ---- TFldsRec ----

void CopyKindSettings(const TFldRec& Source, TFldRec& Dest) {
  // Copies a setting only when both sides belong to the same family; mixed kinds are passed over.
  // TFldCurrency is a TFldFloat, so decimals also move between those two.
  auto* str = dynamic_cast<TFldString*>(&Dest);
  if (auto* s = dynamic_cast<const TFldString*>(&Source); s && str) str->SetSize(s->Size());
  auto* flt = dynamic_cast<TFldFloat*>(&Dest);
  if (auto* s = dynamic_cast<const TFldFloat*>(&Source); s && flt) flt->SetDecimals(s->Decimals());
  auto* blob = dynamic_cast<TFldBlob*>(&Dest);
  if (auto* s = dynamic_cast<const TFldBlob*>(&Source); s && blob) blob->SetPacked(s->Packed());
}

TFldsRec::TFldsRec() = default;

TFldsRec::TFldsRec(const TFldsRec& Source) : FRecName(Source.FRecName) {
  for (const TFldRec* s : Source.FFields) {
    // The class of the copy follows from the data type through AddRecField, not from the class of
    // the source field.
    TFldRec* f = AddRecField(this, s->DataType(), s->FieldName());
    f->SetNotWritten(s->NotWritten());
    f->SetCalculated(s->Calculated());
    f->SetDisplayLabel(s->DisplayLabel());
    CopyKindSettings(*s, *f);
    f->AssignValue(*s);
  }
  // Creating and filling the fields may have marked the record modified, so the flag is reset
  // last.
  FModified = false;
}

TFldsRec::~TFldsRec() { DeleteFields(); }

void TFldsRec::DeleteFields() {
  // Tells the field destructors to leave FFields alone while this loop empties it from the back.
  FDestroying = true;
  while (!FFields.empty()) {
    TFldRec* f = FFields.back();
    FFields.pop_back();
    delete f;
  }
  FDestroying = false;
  FHasCalculated = false;
}

TFldRec* TFldsRec::FindField(const QString& Name) const {
  // Ignores case and returns the first match; adding a field does not check for a duplicate name,
  // so a later one would stay out of reach.
  for (TFldRec* f : FFields)
    if (SameText(f->FieldName(), Name)) return f;
  return nullptr;
}

TFldRec* TFldsRec::FieldByName(const QString& Name) const {
  if (TFldRec* f = FindField(Name)) return f;
  throw EAmbError(QStringLiteral("Нет поля \"") + Name + QStringLiteral("\" в таблице \"") + FRecName +
                  QStringLiteral("\"!"));
}

TFldRec* TFldsRec::AssignField(const TFldRec& Source) {
  TFldRec* f = FindField(Source.FieldName());
  // Takes over type, label and flags as well as the value. The caller gets null when the record
  // has no such field.
  if (f) f->Assign(Source);
  return f;
}

void TFldsRec::AssignFields(const TFldsRec& Source) {
  for (const TFldRec* f : Source.FFields) AssignField(*f);
}

int TFldsRec::CompareField(const TFldsRec& Other, const QString& Name) const {
  const TFldRec* a = FindField(Name);
  const TFldRec* b = Other.FindField(Name);
  // A field missing on either side counts as equal, so CompareRecords does not report a difference
  // in structure.
  return a && b ? a->CompareWith(*b) : 0;
}

void TFldsRec::ClearValues() {
  // Uses SetEmpty, not Clear, so texts and numbers end at their zero value while dates and GUIDs
  // become null.
  for (TFldRec* f : FFields)
    if (f->Clearable()) f->SetEmpty();
}

bool TFldsRec::LoadFromIni(TAmbIniFile& Ini, const QString& Section) {
  // Goes on after a failure, so one bad entry does not keep the later fields from loading.
  bool all = true;
  for (TFldRec* f : FFields)
    if (!f->LoadFromIni(Ini, Section)) all = false;
  return all;
}

void TFldsRec::SaveToIni(TAmbIniFile& Ini, const QString& Section) const {
  for (const TFldRec* f : FFields) f->SaveToIni(Ini, Section);
}

void TFldsRec::SetModified(bool B) {
  FModified = B;
  if (B) {
    // An empty pair, there for the check in EndUpdate. With no update open the count goes 0, 1, 0
    // and GetRecord can run at once; inside one it goes 1, 2, 1 and waits for the outer EndUpdate.
    BeginUpdate();
    EndUpdate();
  }
}

void TFldsRec::EndUpdate() {
  // A surplus EndUpdate does not take the count below 0. FModified is not reset here, so later
  // updates on a modified record run GetRecord again.
  if (FUpdateCount > 0) --FUpdateCount;
  if (FUpdateCount == 0 && FModified && FHasCalculated) GetRecord();
}

void TFldsRec::RecalcHasCalculated() {
  // Kept as a flag so that EndUpdate need not walk the fields at each change.
  FHasCalculated = std::any_of(FFields.begin(), FFields.end(), [](const TFldRec* f) { return f->Calculated(); });
}

// ---- free routines ----

TFldRec* AddRecField(TFldsRec* Rec, TFieldType DataType, const QString& Name) {
  TFieldType t = DataType == ftAutoInc ? ftInteger : DataType;
  TFldRec* f = nullptr;
  // Some types fold into a simpler one: ftFixedChar and ftWideString become ftString, ftBCD
  // becomes ftFloat, so the new field's type may differ from the one asked for. Types not listed,
  // ftLargeint among them, get the base class.
  switch (t) {
    case ftString: case ftFixedChar: case ftWideString: f = new TFldString(Rec, ftString); break;
    case ftSmallint: case ftInteger: case ftWord: f = new TFldInteger(Rec, t); break;
    case ftBoolean: f = new TFldBoolean(Rec, ftBoolean); break;
    case ftFloat: case ftBCD: f = new TFldFloat(Rec, ftFloat); break;
    case ftCurrency: f = new TFldCurrency(Rec); break;
    case ftDate: case ftTime: case ftDateTime: f = new TFldDateTime(Rec, t); break;
    case ftBytes: f = new TFldBytesField(Rec); break;
    case ftVarBytes: f = new TFldVarBytesField(Rec); break;
    case ftBlob: case ftFmtMemo: case ftParadoxOle: case ftDBaseOle: case ftTypedBinary: f = new TFldBlob(Rec, ftBlob); break;
    case ftMemo: f = new TFldMemo(Rec); break;
    case ftGraphic: f = new TFldGraphic(Rec); break;
    case ftGuid: f = new TFldGUID(Rec); break;
    default: f = new TFldRec(Rec, t); break;
  }
  f->SetFieldName(Name);
  // Starts the field at the empty value of its kind. This goes through the normal setters, so
  // adding a field may mark the record modified.
  f->SetEmpty();
  return f;
}

int CompareRecords(const TFldsRec& A, const TFldsRec& B, const QString& Fields, bool OnlyListed) {
  QStringList names;
  for (const QString& n : Fields.split(QLatin1Char(',')))
    if (!n.trimmed().isEmpty()) names << n.trimmed();
  auto listed = [&names](const QString& name) {
    return std::any_of(names.begin(), names.end(), [&name](const QString& n) { return SameText(n, name); });
  };
  // Fields has two meanings: with OnlyListed the names are the ones compared, in the order given;
  // without it they are the ones left out. OnlyListed with an empty list compares the whole of A.
  if (OnlyListed && !names.isEmpty()) {
    for (const QString& n : names)
      if (int c = A.CompareField(B, n)) return c;
    return 0;
  }
  for (const TFldRec* f : A.Fields()) {
    if (!OnlyListed && listed(f->FieldName())) continue;
    // The first difference decides, so the order of the fields in A is their order of precedence.
    if (int c = A.CompareField(B, f->FieldName())) return c;
  }
  return 0;
}

void AssignFieldList(TFldsRec& Dest, const TFldsRec& Source, const QString& Fields, const QString& DestPrefix,
                     const QString& SourcePrefix) {
  // Splitting an empty string gives one empty name, which would look up a field called by the
  // prefix alone.
  if (Fields.isEmpty()) return;
  for (const QString& n : Fields.split(QLatin1Char(','))) {
    // With DestPrefix "New" and SourcePrefix "Old", the name Sum copies OldSum into NewSum. Names
    // are not trimmed, and a pair with a missing side is passed over.
    TFldRec* d = Dest.FindField(DestPrefix + n);
    const TFldRec* s = Source.FindField(SourcePrefix + n);
    if (d && s) d->AssignValue(*s);
  }
}

void AssignFieldList(TFldsRec& Dest, const TDataSet& Source, const QString& Fields, const QString& DestPrefix,
                     const QString& SourcePrefix) {
  if (Fields.isEmpty()) return;
  for (const QString& n : Fields.split(QLatin1Char(','))) {
    TFldRec* d = Dest.FindField(DestPrefix + n);
    const TField* s = Source.FindField(SourcePrefix + n);
    if (d && s) d->AssignValue(*s);
  }
}

void FieldsByNames(const TFldsRec& Rec, std::vector<TFldRec*>& List, const QString& Names) {
  if (Names.isEmpty()) return;
  // Fields are appended to what List already holds. FieldByName throws for an unknown name, and
  // the fields found before it are then in List already.
  for (const QString& n : Names.split(QLatin1Char(','))) List.push_back(Rec.FieldByName(n));
}

namespace {
QStringList SplitNames(const QString& Names, const QString& Delim) {
  QStringList r;
  // A blank list gives no names, where split would give one empty name. Empty parts inside a list
  // are kept, so names and array values stay matched by position.
  if (amb::TrimBlanks(Names).isEmpty()) return r;
  for (const QString& n : Names.split(Delim.isEmpty() ? QStringLiteral(",") : Delim)) r << amb::TrimBlanks(n);
  return r;
}

Variant ValueOf(const TFldRec* f) {
  if (!f || f->IsNull()) return Variant::Null();
  return f->Value();
}
}  // namespace

void GetFieldValues(const TFldsRec& Rec, const QString& Names, const QString& Delim, Variant& V) {
  const QStringList names = SplitNames(Names, Delim);
  // The shape of V depends on the number of names: none gives null, one gives the bare value, more
  // give an array.
  if (names.isEmpty()) {
    V = Variant::Null();
  } else if (names.size() == 1) {
    V = ValueOf(Rec.FindField(names.first()));
  } else {
    std::vector<Variant> items;
    // A missing field puts a null in the array, so item i still belongs to name i.
    for (const QString& n : names) items.push_back(ValueOf(Rec.FindField(n)));
    V = Variant::Array(std::move(items));
  }
}

void SetFieldValues(TFldsRec& Rec, const QString& Names, const QString& Delim, const Variant& V) {
  const QStringList names = SplitNames(Names, Delim);
  if (names.isEmpty()) return;
  // Null clears the named fields that exist; a single name takes V as it is, without unpacking an
  // array.
  if (names.size() == 1 || V.IsNull()) {
    for (const QString& n : names)
      if (TFldRec* f = Rec.FindField(n)) f->SetValue(V.IsNull() ? Variant::Null() : V);
    return;
  }
  // Names beyond the end of the array get null: for "A,B,C" and two items the high bound is 1, so
  // C is cleared.
  for (int i = 0; i < names.size(); ++i)
    if (TFldRec* f = Rec.FindField(names[i])) f->SetValue(i <= V.ArrayHighBound() ? V.ArrayItem(i) : Variant::Null());
}

namespace {
const TFldRec* ValuedField(const TFldsRec* Rec, const QString& Name) {
  // Lets the three readers below treat a missing record, a missing field and a null field alike,
  // answering with 0 or an empty text.
  const TFldRec* f = Rec ? Rec->FindField(Name) : nullptr;
  return f && !f->IsNull() ? f : nullptr;
}
}  // namespace

int FieldIntOf(const TFldsRec* Rec, const QString& Name) {
  const TFldRec* f = ValuedField(Rec, Name);
  return f ? f->GetAsInteger() : 0;
}

double FieldFloatOf(const TFldsRec* Rec, const QString& Name) {
  const TFldRec* f = ValuedField(Rec, Name);
  return f ? f->GetAsFloat() : 0.0;
}

QString FieldTextOf(const TFldsRec* Rec, const QString& Name) {
  const TFldRec* f = ValuedField(Rec, Name);
  return f ? f->GetAsString() : QString();
}

void SetFieldOf(TFldsRec* Rec, const QString& Name, const Variant& Value) {
  // Without a record or a field of that name nothing happens and nothing is reported.
  if (TFldRec* f = Rec ? Rec->FindField(Name) : nullptr) f->SetValue(Value);
}
