/*
 * Implements four kinds of filter field: two yes/no flags, a set of ticked codes and a choice of
 * one value from a list. An edit stores the value, adjusts the on state and notifies through
 * DoChange; BuildSql later turns the value into a condition on the qualified column. Saving calls
 * the base method first, because that clears the list, and then adds the kind's own keys. Loading
 * writes the members directly instead of using SetIsOn, and calls DoChange once at the end. The
 * set derives its on state from its ticks, while the other kinds store it.
 */
#include "FltFlags.h"
#include "AmbFormat.h"
#include "DBFlt.h"
#include "SqlUtils.h"
#include "StrUtils.h"

namespace {

QString Bit(bool B) { return B ? QStringLiteral("1") : QStringLiteral("0"); }

const QString kYes = QStringLiteral("Да");
const QString kNo = QStringLiteral("Нет");

// Reads the "IsOn" and "Value" keys of the flag kinds.
void LoadOnAndValue(const QStringList& Strings, bool& Partial, bool& IsOn, bool& Value) {
  // A missing key leaves the caller's variable as it was and marks the load partial. A number
  // other than 0 counts as true, and text that is no integer raises.
  QString v;
  if (FindStringsValue(&Strings, QStringLiteral("IsOn"), v)) IsOn = StateInt(v) != 0;
  else Partial = true;
  if (FindStringsValue(&Strings, QStringLiteral("Value"), v)) Value = StateInt(v) != 0;
  else Partial = true;
}

}  // namespace

// ---- TFltBoolean ----

TFltBoolean::TFltBoolean(QObject* Owner) : TFltField(Owner) { ChoiceList = {kNo, kYes}; }

QString TFltBoolean::GetValueText(int) const { return Value ? kYes : kNo; }

void TFltBoolean::SetValueText(int, const QString& Text) {
  const QString t = amb::TrimBlanks(Text);
  if (t.isEmpty()) {
    SetIsOn(false);
    return;
  }
  const QString u = t.toUpper();
  // The test lists the false answers, so other text counts as yes: нет, false and 0 give false,
  // while Да, 1 or an unknown word gives true.
  const bool v = !(u == QStringLiteral("НЕТ") || u == QStringLiteral("FALSE") || u == QStringLiteral("0"));
  const bool changed = v != Value;
  Value = v;
  if (changed) SetIsOn(true);
  else DoChange();
}

QString TFltBoolean::BuildSql() {
  // Yes means the column differs from EmptyValue, not that it equals 1. With EmptyValue 0 and
  // IsNull set, yes on t.f gives (COALESCE(t.f,0)<>0).
  const QString op = Value ? QStringLiteral("<>") : QStringLiteral("=");
  const QString f = GetQualifiedColumn();
  // Comparing NULL in SQL is neither true nor false, so without COALESCE a NULL row matches
  // neither answer. The substitute is 0 whatever EmptyValue is.
  const QString c = IsNull ? QStringLiteral("COALESCE(") + f + QStringLiteral(",0)") : f;
  return QLatin1Char('(') + c + op + SqlIntLiteral(EmptyValue) + QLatin1Char(')');
}

bool TFltBoolean::SaveToStrings(QStringList* Strings) const {
  if (!TFltField::SaveToStrings(Strings)) return false;
  *Strings << QStringLiteral("IsOn=") + Bit(FIsOn) << QStringLiteral("Value=") + Bit(Value);
  return true;
}

bool TFltBoolean::LoadFromStrings(const QStringList& Strings, bool& Partial) {
  LoadOnAndValue(Strings, Partial, FIsOn, Value);
  LoadBaseKeys(Strings, Partial);
  DoChange();
  return true;
}

// ---- TFltExist ----

TFltExist::TFltExist(QObject* Owner) : TFltField(Owner) { ChoiceList = {kNo, kYes}; }

QString TFltExist::YesText() const { return YesCaption.isEmpty() ? kYes : YesCaption; }
QString TFltExist::NoText() const { return NoCaption.isEmpty() ? kNo : NoCaption; }

QString TFltExist::GetValueText(int) const { return Value ? YesText() : NoText(); }

// Only the yes caption, in any letter case, gives true: with YesCaption set to Есть, есть is yes
// and other non-blank text is no.
void TFltExist::SetValueText(int, const QString& Text) {
  const QString t = amb::TrimBlanks(Text);
  if (t.isEmpty()) {
    SetIsOn(false);
    return;
  }
  // Choosing either answer is a value: the field goes on.
  Value = t.compare(YesText(), Qt::CaseInsensitive) == 0;
  EnsureOn(true, 0);
  DoChange();
}

QString TFltExist::BuildSql() {
  const QString f = GetQualifiedColumn();
  // ByNull tests presence alone, so a stored 0 counts as yes and IsNull plays no part.
  if (ByNull) return f + (Value ? QStringLiteral(" IS NOT NULL") : QStringLiteral(" IS NULL"));
  const QString op = Value ? QStringLiteral("<>") : QStringLiteral("=");
  const QString c = IsNull ? QStringLiteral("COALESCE(") + f + QStringLiteral(",0)") : f;
  return c + op + QStringLiteral("0");
}

bool TFltExist::SaveToStrings(QStringList* Strings) const {
  if (!TFltField::SaveToStrings(Strings)) return false;
  *Strings << QStringLiteral("IsOn=") + Bit(FIsOn) << QStringLiteral("Value=") + Bit(Value);
  return true;
}

bool TFltExist::LoadFromStrings(const QStringList& Strings, bool& Partial) {
  LoadOnAndValue(Strings, Partial, FIsOn, Value);
  LoadBaseKeys(Strings, Partial);
  DoChange();
  return true;
}

// ---- TFltBits ----

TFltBits::TFltBits(QObject* Owner) : TFltField(Owner) {
  CanInvert = false;
  FCanExpand = true;
}

const TFltBits::TItem& TFltBits::GetItemByCode(int Code) const {
  for (const TItem& i : FItems)
    if (i.Code == Code) return i;
  throw EFltError(QStringLiteral("FltBits: элемент с кодом %1 не найден.").arg(Code));
}

QString TFltBits::GetItemTitle(int Index) const {
  if (Index < 0 || Index >= ChoiceList.size()) return {};
  const QString& line = ChoiceList.at(Index);
  return line.left(line.indexOf(QLatin1Char(';')));
}

void TFltBits::SetItemChecked(int Code, bool Ticked) {
  for (TItem& i : FItems)
    if (i.Code == Code) {
      i.Checked = Ticked;
      FIsOn = GetIsOn();
      DoChange();
      return;
    }
}

void TFltBits::SetChoiceList(const QStringList* Strings) {
  const QStringList lines = Strings ? *Strings : QStringList();
  // Items are built aside and stored only after the whole list has parsed, so a bad line raises
  // with the former list and ticks intact. Item n must describe line n of ChoiceList, because
  // titles and ticks are looked up by the same index.
  std::vector<TItem> items;
  for (int n = 0; n < lines.size(); ++n) {
    const QString& line = lines.at(n);
    const qsizetype semi = line.indexOf(QLatin1Char(';'));
    bool ok = semi >= 0;
    const int code = ok ? line.mid(semi + 1).trimmed().toInt(&ok) : 0;
    if (!ok) throw EFltError(QStringLiteral("В строке %1 ошибка. Формат ввода: \"name;code\"").arg(n));
    items.push_back({code, false});
  }
  ChoiceList = lines;
  FItems = std::move(items);
  FIsOn = false;
  DoChange();
}

void TFltBits::SetChoiceText(const QString& Text) {
  QStringList lines;
  qsizetype i = 0;
  // Splits at commas, skips spaces before an item and stops at the first empty item: Red;1,
  // Blue;2,,Green;4 yields Red and Blue.
  while (i <= Text.size()) {
    while (i < Text.size() && Text.at(i) == QLatin1Char(' ')) ++i;
    qsizetype end = Text.indexOf(QLatin1Char(','), i);
    if (end < 0) end = Text.size();
    const QString item = Text.mid(i, end - i);
    if (item.isEmpty()) break;
    lines << item;
    i = end + 1;
  }
  SetChoiceList(&lines);
}

bool TFltBits::GetValueOn(int Index) const {
  if (Index == 0) return GetIsOn();
  return Index <= GetItemCount() && FItems.at(size_t(Index - 1)).Checked;
}

QString TFltBits::GetValueTitle(int Index) const { return Index == 0 ? Title : GetItemTitle(Index - 1); }

QString TFltBits::GetValueText(int Index) const {
  if (Index != 0) return {};
  QStringList names;
  for (int i = 0; i < GetItemCount(); ++i)
    if (FItems.at(size_t(i)).Checked) names << GetItemTitle(i);
  return QLatin1Char('[') + names.join(QLatin1Char(';')) + QLatin1Char(']');
}

void TFltBits::SetValueOn(int Index, bool On) {
  if (Index == 0) {
    SetIsOn(On);
    return;
  }
  if (Index > GetItemCount()) return;
  FItems.at(size_t(Index - 1)).Checked = On;
  // Worked out again after the tick, so clearing the last item switches the field off; the filter
  // is told this result, not On.
  FIsOn = GetIsOn();
  DoChange();
  if (TDBFlt* flt = GetFilter()) flt->DoSetIsOn(this, FIsOn);
}

// Nothing is typed into a set.
void TFltBits::SetValueText(int, const QString&) {}

bool TFltBits::GetIsOn() const {
  for (const TItem& i : FItems)
    if (i.Checked) return true;
  return false;
}

void TFltBits::SetIsOn(bool On) {
  // Switching on ticks the whole set, and switching off loses the individual choice. With no items
  // the field stays off whatever On says.
  for (TItem& i : FItems) i.Checked = On;
  FIsOn = GetIsOn();
  DoChange();
  if (TDBFlt* flt = GetFilter()) flt->DoSetIsOn(this, On);
}

// PostgreSQL reads no 0x literals: masks are written in decimal.
QString TFltBits::BuildSql() {
  const QString f = GetQualifiedColumn();
  const QString c = Mask == 0 ? f : QLatin1Char('(') + f + QStringLiteral(" & ") + SqlIntLiteral(Mask) + QLatin1Char(')');
  if (AsList) {
    QStringList parts;
    for (const TItem& i : FItems) {
      if (!i.Checked) continue;
      // A NULL column stays NULL under &, so code 0 needs COALESCE to match it. With Mask 12,
      // IsNull and codes 0 and 4 ticked, the result is (COALESCE((t.f & 12),0)=0 OR (t.f & 12)=4).
      const QString col = i.Code == 0 && IsNull ? QStringLiteral("COALESCE(") + c + QStringLiteral(",0)") : c;
      parts << col + QLatin1Char('=') + SqlIntLiteral(i.Code);
    }
    if (parts.isEmpty()) return {};
    return QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
  }
  // The ticked codes merge into one mask, and a row matches when it shares at least one bit: with
  // Mask 0, codes 1 and 4 give ((t.f & 5)<>0), which takes rows holding 1, 4 or 6.
  int bits = 0;
  for (const TItem& i : FItems)
    if (i.Checked) bits |= i.Code;
  // A mask of 0 could match no row, so this raises; the list form above returns empty text when
  // nothing is ticked.
  if (bits == 0) throw EFltError(QStringLiteral("TFltBits: Внутренняя ошибка"));
  return QStringLiteral("((") + c + QStringLiteral(" & ") + SqlIntLiteral(bits) + QStringLiteral(")<>0)");
}

bool TFltBits::SaveToStrings(QStringList* Strings) const {
  if (!TFltField::SaveToStrings(Strings)) return false;
  QStringList items;
  for (const TItem& i : FItems) items << QString::number(i.Code) + QLatin1Char(',') + Bit(i.Checked);
  *Strings << QStringLiteral("Values=") + items.join(QLatin1Char(';'));
  return true;
}

bool TFltBits::LoadFromStrings(const QStringList& Strings, bool& Partial) {
  QString v;
  if (FindStringsValue(&Strings, QStringLiteral("Values"), v)) {
    // Ticks are matched by code, not position, so a reordered list still loads. Codes absent from
    // the list are passed over, and items the line does not mention keep their current tick.
    for (const QString& item : v.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      const QStringList p = item.split(QLatin1Char(','));
      if (p.size() != 2) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(item));
      const int code = StateInt(p.at(0));
      const bool ticked = StateInt(p.at(1)) != 0;
      for (TItem& i : FItems)
        if (i.Code == code) i.Checked = ticked;
    }
  } else {
    Partial = true;
  }
  FIsOn = GetIsOn();
  LoadBaseKeys(Strings, Partial);
  DoChange();
  return true;
}

// ---- TFltSelectValue ----

TFltSelectValue::TFltSelectValue(QObject* Owner) : TFltField(Owner) {}

// Lines have the form title=value. ChoiceList is rebuilt from the kept lines so that both lists
// share their indexes. Value is not touched, so it may match no line afterwards.
void TFltSelectValue::SetStrings(const QStringList& Lines) {
  FStrings.clear();
  for (const QString& l : Lines) {
    const QString t = l.trimmed();
    if (!t.isEmpty()) FStrings << t;
  }
  ChoiceList.clear();
  for (int i = 0; i < FStrings.size(); ++i) ChoiceList << LineTitle(i);
  DoChange();
}

QString TFltSelectValue::LineTitle(int Index) const {
  const QString& l = FStrings.at(Index);
  const qsizetype eq = l.indexOf(QLatin1Char('='));
  return eq < 0 ? l : l.left(eq);
}

QString TFltSelectValue::LineValue(int Index) const {
  const QString& l = FStrings.at(Index);
  const qsizetype eq = l.indexOf(QLatin1Char('='));
  return eq < 0 ? QString() : l.mid(eq + 1);
}

// Compares raw text, so 07 does not find a line with 7, whereas ValueIndex converts first. Empty
// Text finds the first line without a value.
int TFltSelectValue::FindValue(const QString& Text) const {
  for (int i = 0; i < FStrings.size(); ++i)
    if (LineValue(i).compare(Text, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

Variant TFltSelectValue::EmptyValue() const { return SQLType == vtpString ? Variant(QString()) : Variant(0); }

Variant TFltSelectValue::ToValue(const QString& Text) const {
  switch (SQLType) {
    case vtpInteger: {
      return Variant(std::int64_t(StateInt64(Text)));
    }
    case vtpFloat: return Variant(ParseFloatDot(Text));
    case vtpDate: return Variant(ParseDateDmy(Text));
    default: return Variant(Text);
  }
}

QString TFltSelectValue::StateText(const Variant& V) const {
  switch (SQLType) {
    case vtpInteger: return QString::number(V.ToInt64());
    case vtpFloat: return FloatToStrDotGeneral(V.ToDouble());
    case vtpDate: return DateToStrDmy(V.ToDateTime());
    case vtpString: return V.ToString();
    default: return {};
  }
}

// The line whose value is Value: numbers and dates by value, text ignoring case.
int TFltSelectValue::ValueIndex() const {
  for (int i = 0; i < FStrings.size(); ++i) {
    // Lines are converted before comparing, so 07 matches an integer 7. The try sits inside the
    // loop so that one unreadable line does not end the search.
    try {
      const Variant v = ToValue(LineValue(i));
      if (v.IsStringType() ? v.ToString().compare(Value.ToString(), Qt::CaseInsensitive) == 0 : v == Value) return i;
    } catch (const EConvertError&) {
      // A line whose value is not of the type never matches.
    }
  }
  return -1;
}

QString TFltSelectValue::GetValueText(int Index) const {
  if (Index != 0) return {};
  const int i = ValueIndex();
  return i < 0 ? QString() : LineTitle(i);
}

void TFltSelectValue::SetValueText(int, const QString& Text) {
  if (amb::TrimBlanks(Text).isEmpty()) {
    Value = EmptyValue();
    SetIsOn(false);
    return;
  }
  int line = -1;
  for (int i = 0; i < FStrings.size() && line < 0; ++i)
    if (LineTitle(i) == Text) line = i;
  if (line < 0) return;
  const Variant v = ToValue(LineValue(line));
  const bool changed = !(v == Value) || v.VarType() != Value.VarType();
  // Value must be stored before EnsureOn, because SetIsOn refuses to switch on while ValueIndex
  // finds no line.
  Value = v;
  EnsureOn(changed, 0);
  DoChange();
}

void TFltSelectValue::SetIsOn(bool On) {
  // The refusal is silent: neither DoChange nor the filter is called. Switching off needs no
  // matching line.
  if (On && ValueIndex() < 0) return;
  TFltField::SetIsOn(On);
}

QString TFltSelectValue::BuildSql() {
  const QString f = GetQualifiedColumn();
  switch (SQLType) {
    case vtpInteger: return QLatin1Char('(') + f + QLatin1Char('=') + SqlInt64Literal(Value.ToInt64()) + QLatin1Char(')');
    case vtpFloat: return QLatin1Char('(') + f + QLatin1Char('=') + SqlFloatLiteralGeneral(Value.ToDouble()) + QLatin1Char(')');
    case vtpDate: return QLatin1Char('(') + f + QLatin1Char('=') + SqlDateLiteral(Value.ToDateTime()) + QLatin1Char(')');
    // Text compares ignoring case, as the old server did.
    case vtpString:
      return QStringLiteral("(upper(") + f + QStringLiteral(")=upper(") + SqlStrLiteral(Value.ToString()) +
             QStringLiteral("))");
    default: return QLatin1Char('(') + f + QLatin1Char('=') + SqlVarLiteral(Value) + QLatin1Char(')');
  }
}

bool TFltSelectValue::SaveToStrings(QStringList* Strings) const {
  if (!TFltField::SaveToStrings(Strings)) return false;
  *Strings << QStringLiteral("IsOn=") + Bit(FIsOn) << QStringLiteral("Values=") + StateText(Value);
  return true;
}

bool TFltSelectValue::LoadFromStrings(const QStringList& Strings, bool& Partial) {
  QString v;
  // Set directly, so the check in SetIsOn does not apply: a field saved as on loads as on even if
  // no line matches its value.
  if (FindStringsValue(&Strings, QStringLiteral("IsOn"), v)) FIsOn = StateInt(v) != 0;
  else Partial = true;
  // SQLType is not among the saved keys and must be set before loading. An undefined type keeps
  // the raw text; empty text for a number or date becomes EmptyValue, since number parsing would
  // raise on it; the rest goes through ToValue.
  if (FindStringsValue(&Strings, QStringLiteral("Values"), v))
    Value = SQLType == vtpUndef ? Variant(v) : v.isEmpty() && SQLType != vtpString ? EmptyValue() : ToValue(v);
  else Partial = true;
  LoadBaseKeys(Strings, Partial);
  DoChange();
  return true;
}
