/*
 * Turns a lower and an upper bound, each a double with its own on flag, into cell text, saved
 * state and SQL conditions. Typed text is converted by TextToValue, stored by StoreBound and then
 * announced through DoChange; subclasses replace the conversions and the SQL pieces while the base
 * keeps this path. Dates, months and times are held as date-time numbers, relative dates as
 * positions in ChoiceList. Value index 0 means the whole field, 1 the lower and 2 the upper bound;
 * a simple field keeps both bounds equal and switches them together.
 */
#include "FltNumeric.h"
#include "DBFlt.h"
#include "AmbFormat.h"
#include "AmbHooks.h"
#include "DateEdit.h"
#include "DateUtils.h"
#include "FormCalendar.h"
#include "DisplayFormats.h"
#include "SessionSettings.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <cmath>

namespace {

// Without an installed hook the message is dropped, so callers must not rely on the user having
// seen it.
void Show(const QString& Message) {
  if (AmbHooks::ShowMessage) AmbHooks::ShowMessage(Message);
}

QString Bit(bool B) { return B ? QStringLiteral("1") : QStringLiteral("0"); }

// The day of a date-time: days before 30.12.1899 are negative with a positive time of day
// (29.12.1899 12:00 is -1.5), so the day is the whole part toward zero.
double DayOf(double V) { return std::trunc(V); }

// "hh:mm" or "hh:mm:ss"; false for any other text.
bool ParseTimeText(const QString& Text, double& Value) {
  // The parser reports bad text by throwing. Only the conversion error becomes false; other
  // exceptions pass through.
  try {
    const TDateTime t = ParseTimeHms(Text);
    Value = t.Value();
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}

// Asks for a date near At, through the FltPickDate hook if one is set and otherwise with the
// calendar dialog. When the dialog is cancelled, Date keeps its old value.
bool PickDate(TDateTime& Date, const QPoint& At) {
  if (FltPickDate) return FltPickDate(Date, At);
  TFormCalendar* dialog = CalendarDialog();
  QPoint p = At;
  // A dialog that would run past the bottom of the screen is moved up by its own height. If the
  // point lies on no screen, the position is left as given.
  if (QScreen* screen = QGuiApplication::screenAt(At))
    if (p.y() + dialog->height() > screen->availableGeometry().bottom()) p.ry() -= dialog->height();
  dialog->move(p);
  dialog->SetDate(Date);
  if (dialog->ShowModal() != mrOk) return false;
  Date = dialog->Date();
  return true;
}

}  // namespace

// Replaces the calendar dialog when set. It returns true after putting the choice into Date, and
// false for a cancelled choice.
std::function<bool(TDateTime& Date, const QPoint& At)> FltPickDate;

// ---- TFltNumeric ----

TFltNumeric::TFltNumeric(QObject* Owner, bool Simple) : TFltField(Owner), FSimple(Simple) {
  // A range opens into its two bounds in the filter grid.
  FCanExpand = !Simple;
}

// A simple field has no separate bounds to switch, so index 0 is used and both flags change
// together.
void TFltNumeric::SetMinOn(bool On) { SetValueOn(FSimple ? 0 : 1, On); }
void TFltNumeric::SetMaxOn(bool On) { SetValueOn(FSimple ? 0 : 2, On); }

// Stores a bound without notifying anyone; the caller must call DoChange afterwards. A value other
// than zero does not switch the bound on here.
void TFltNumeric::StoreBound(int Bound, double V) {
  if (Bound == 2) FMax = V;
  else FMin = V;
  if (FSimple) FMax = FMin = V;
  // Where zero means "not set", storing it switches the bound off. In a range 5 to 10 with both
  // bounds on, a lower bound of 0 leaves only the upper one on, and the field itself stays on.
  if (ZeroIsOff() && V == 0) {
    if (FSimple) FMinOn = FMaxOn = false;
    else (Bound == 2 ? FMaxOn : FMinOn) = false;
    FIsOn = FMinOn || FMaxOn;
  }
}

void TFltNumeric::SetMinValue(double V) {
  StoreBound(1, V);
  DoChange();
}

void TFltNumeric::SetMaxValue(double V) {
  StoreBound(2, V);
  DoChange();
}

bool TFltNumeric::GetValueOn(int Index) const {
  if (Index == 1) return FMinOn;
  if (Index == 2) return FMaxOn;
  return FMinOn || FMaxOn;
}

QString TFltNumeric::GetValueTitle(int Index) const {
  if (Index == 0) return Title;
  // When the field is hidden, its first bound carries the field's title and the second has none.
  if (!Visible) return Index == 1 ? Title : QString();
  return Index == 1 ? TitleLo() : TitleHi();
}

QString TFltNumeric::GetValueText(int Index) const {
  if (Index == 1 || Index == 2) return ValueToText(Index);
  // A simple field shows its value even while it is off. A range shows just the bounds that are
  // on, and nothing when both are off.
  if (FSimple) return ValueToText(1);
  QString s;
  if (FMinOn) s = WordLo() + ValueToText(1);
  if (FMaxOn) s += WordHi() + ValueToText(2);
  return s.trimmed();
}

// Index 0 switches both bounds of a range. FIsOn is derived again before DoChange, so listeners
// see a consistent state, and the filter is told last.
void TFltNumeric::SetValueOn(int Index, bool On) {
  if (Index == 0 || FSimple) FMinOn = FMaxOn = On;
  else if (Index == 1) FMinOn = On;
  else if (Index == 2) FMaxOn = On;
  FIsOn = FMinOn || FMaxOn;
  DoChange();
  if (TDBFlt* flt = GetFilter()) flt->DoSetIsOn(this, FIsOn);
}

// Takes typed text for one bound or for the main cell. Blank text switches the value off and keeps
// the stored number; text that cannot be converted shows a message and changes nothing.
void TFltNumeric::SetValueText(int Index, const QString& Text) {
  if (amb::TrimBlanks(Text).isEmpty()) {
    SetValueOn(FSimple ? 0 : Index, false);
    return;
  }
  if (Index != 0 || FSimple) {
    double v = 0;
    if (!TextToValue(amb::TrimBlanks(Text), v)) {
      ShowConvertError();
      return;
    }
    const int bound = Index == 2 ? 2 : 1;
    // Must be worked out before StoreBound overwrites the old number, since EnsureOn is told
    // whether the value really changed.
    const bool changed = v != (bound == 2 ? FMax : FMin);
    StoreBound(bound, v);
    EnsureOn(changed, FSimple ? 0 : bound);
    DoChange();
    return;
  }
  // The main cell of a range: "от 5 до 10", or one value for the lower bound.
  auto collect = [&](qsizetype At) {
    while (At < Text.size() && Text.at(At).isSpace()) ++At;
    // Index 1 is asked for on purpose: at index 0 the date and time fields also accept blanks and
    // the letters of the range words, so the number would not end where the next word starts.
    QString s;
    while (At < Text.size() && IsValidKey(1, Text.at(At))) s += Text.at(At++);
    return s;
  };
  const qsizetype from = Text.indexOf(WordFrom(), 0, Qt::CaseInsensitive);
  const qsizetype to = Text.indexOf(QStringLiteral("до"), 0, Qt::CaseInsensitive);
  // A single value without range words is copied to both bounds, but just the lower one is passed
  // to EnsureOn. An upper bound switched on later therefore starts from the same number.
  if (from < 0 && to < 0) {
    double v = 0;
    if (!TextToValue(amb::TrimBlanks(Text), v)) {
      ShowConvertError();
      return;
    }
    const bool changed = v != FMin;
    StoreBound(1, v);
    FMax = v;
    EnsureOn(changed, 1);
    DoChange();
    return;
  }
  // In "от 5 до 10" the first word is found at 0 and gives "5"; "до" is found at 5, so reading
  // from 7 gives "10". Each piece goes back through the virtual SetValueText as its own bound, and
  // a word with no number after it leaves its bound alone.
  if (from >= 0) {
    const QString s = collect(from + WordFrom().size());
    if (!s.isEmpty()) SetValueText(1, s);
  }
  if (to >= 0) {
    const QString s = collect(to + 2);
    if (!s.isEmpty()) SetValueText(2, s);
  }
}

// Judges one character without its position, so "5-5" passes here and has to be refused by
// TextToValue. The dot is accepted only in the main cell.
bool TFltNumeric::IsValidKey(int Index, QChar Key) const {
  return Key.isDigit() || Key == QLatin1Char('-') || (Index == 0 && Key == QLatin1Char('.'));
}

// For fields whose values can only be picked, the main cell of a range is still not read-only; its
// bounds and simple fields are.
bool TFltNumeric::IsValueReadOnly(int Index) const { return PickedOnly() && (Index != 0 || FSimple); }

QString TFltNumeric::ValueToText(int Bound) const {
  return QString::number(qint64(std::llround(Bound == 2 ? FMax : FMin)));
}

// The base accepts no text, so typing into a class that does not override this ends in the
// conversion message.
bool TFltNumeric::TextToValue(const QString&, double&) const { return false; }

void TFltNumeric::ShowConvertError() const { Show(QStringLiteral("Неверное число")); }

QString TFltNumeric::SqlValue(double V) const { return SqlInt64Literal(std::llround(V)); }

// Bounds 5 and 10 with IncBounds give (c>=5 AND c<=10), where c is ColumnExpr; without it the
// operators are > and <. With no bound on there is no condition, and that exit comes before
// FBuilding is set, so the flag is not left raised.
QString TFltNumeric::BuildSql() {
  if (!FMinOn && !FMaxOn) return {};
  FBuilding = true;
  const QString c = ColumnExpr();
  const QString loOp = IncBounds ? QStringLiteral(">=") : QStringLiteral(">");
  const QString hiOp = IncBounds ? QStringLiteral("<=") : QStringLiteral("<");
  QString r;
  // The literals are compared, not the doubles, so bounds that differ only beyond the written
  // digits become one equality. IncBounds plays no part in this case.
  if (FMinOn && FMaxOn && SqlValue(FMin) == SqlValue(FMax)) {
    r = QLatin1Char('(') + c + QLatin1Char('=') + SqlValue(FMin) + QLatin1Char(')');
  } else {
    QString x;
    if (FMinOn) x = c + loOp + SqlValue(FMin);
    if (FMinOn && FMaxOn) x += QStringLiteral(" AND ");
    if (FMaxOn) x += c + hiOp + SqlValue(FMax);
    r = QLatin1Char('(') + x + QLatin1Char(')');
  }
  FBuilding = false;
  return r;
}

QString TFltNumeric::StateText(double V) const { return QString::number(qint64(std::llround(V))); }
// Integer bounds may be 64-bit keys ("от 3000000000").
double TFltNumeric::StateValue(const QString& Text) const { return double(StateInt64(Text)); }

bool TFltNumeric::SaveToStrings(QStringList* Strings) const {
  if (!TFltField::SaveToStrings(Strings)) return false;
  // Kind 18 stores its numbers under MinValue and MaxValue, the others under LeftValue and
  // RightValue. LoadFromStrings makes the same choice, so the two must change together.
  const bool list = KindCode() == 18;
  *Strings << QStringLiteral("LeftBound=") + Bit(FMinOn) << QStringLiteral("RightBound=") + Bit(FMaxOn)
           << QStringLiteral("IncludeBound=") + Bit(IncBounds)
           << (list ? QStringLiteral("MinValue=") : QStringLiteral("LeftValue=")) + StateText(FMin)
           << (list ? QStringLiteral("MaxValue=") : QStringLiteral("RightValue=")) + StateText(FMax);
  return true;
}

// A missing key leaves the current setting and marks the load as partial. The members are written
// directly rather than through the setters, so there is no notification for every key, just the
// one at the end.
bool TFltNumeric::LoadFromStrings(const QStringList& Strings, bool& Partial) {
  const bool list = KindCode() == 18;
  QString v;
  auto read = [&](const QString& Key, auto&& Apply) {
    if (FindStringsValue(&Strings, Key, v)) Apply(v);
    else Partial = true;
  };
  read(QStringLiteral("LeftBound"), [&](const QString& s) { FMinOn = StateInt(s) != 0; });
  read(QStringLiteral("RightBound"), [&](const QString& s) { FMaxOn = StateInt(s) != 0; });
  read(QStringLiteral("IncludeBound"), [&](const QString& s) { IncBounds = StateInt(s) != 0; });
  read(list ? QStringLiteral("MinValue") : QStringLiteral("LeftValue"), [&](const QString& s) { FMin = StateValue(s); });
  read(list ? QStringLiteral("MaxValue") : QStringLiteral("RightValue"), [&](const QString& s) { FMax = StateValue(s); });
  FIsOn = FMinOn || FMaxOn;
  LoadBaseKeys(Strings, Partial);
  DoChange();
  return true;
}

// ---- Integers ----

TCustomFltInteger::TCustomFltInteger(QObject* Owner, bool Simple) : TFltNumeric(Owner, Simple) { IsNumeric = true; }

bool TCustomFltInteger::TextToValue(const QString& Text, double& Value) const {
  bool ok = false;
  const qint64 n = amb::TrimBlanks(Text).toLongLong(&ok);
  // A bound is held as a double: beyond 2^53 it would silently become another number.
  constexpr qint64 kExact = qint64(1) << 53;
  // 9007199254740993, for example, is refused because the nearest double is 9007199254740992.
  if (!ok || n > kExact || n < -kExact) return false;
  Value = double(n);
  return true;
}

// Selects from n days ago up to today, with n taken from the lower bound; n = 0 compares with
// today alone. The on flags are not looked at here.
QString TFltLast::BuildSql() {
  const QString f = GetQualifiedColumn();
  const TDateTime today = TDateTime::Today();
  const int n = int(std::llround(FMin));
  if (n == 0) return f + QStringLiteral(" = ") + SqlDateLiteral(today);
  int y, m, d;
  today.DecodeDate(y, m, d);
  // The day number may drop below 1: on 5 March with n = 10 it is -5. This relies on
  // DateFromYearMonthDay carrying such days into the month before.
  const TDateTime other = DateFromYearMonthDay(y, m, d - n);
  // A negative n puts the other date after today, so the two are ordered before they become the
  // lower and upper limits.
  const TDateTime lo = other.Value() < today.Value() ? other : today;
  const TDateTime hi = other.Value() < today.Value() ? today : other;
  return QLatin1Char('(') + f + QStringLiteral(" >= ") + SqlDateBoundLiteral(lo) + QStringLiteral(" AND ") + f +
         QStringLiteral(" <= ") + SqlDateBoundLiteral(hi) + QLatin1Char(')');
}

// ---- Reals ----

TCustomFltReal::TCustomFltReal(QObject* Owner, bool Simple) : TFltNumeric(Owner, Simple) { IsNumeric = true; }

bool TCustomFltReal::TextToValue(const QString& Text, double& Value) const {
  try {
    Value = StrToFloatSep(amb::TrimBlanks(Text), QChar());
    // Infinity and NaN are refused although they parse. Value has been overwritten by then, so
    // callers must look at the result first.
    return std::isfinite(Value);
  } catch (const EConvertError&) {
    return false;
  }
}

// The general float text with the suite's decimal separator ("1,5"), or the field's mask.
QString TCustomFltReal::ValueToText(int Bound) const {
  const double v = Bound == 2 ? FMax : FMin;
  return SQLFormat.isEmpty() ? FloatToStr(v) : FormatFloat(SQLFormat, v);
}

// The decimal separator is allowed in every cell, since the bounds need it as much as the main
// cell does.
bool TCustomFltReal::IsValidKey(int Index, QChar Key) const {
  return Key == FormatSettings().DecimalSeparator || TFltNumeric::IsValidKey(Index, Key);
}

// Every digit the bound has, so a restored configuration keeps the rows it kept.
QString TCustomFltReal::StateText(double V) const { return FloatToStrDotGeneral(V); }
// Reads back what StateText wrote, always with a dot, so saved filters do not depend on the
// decimal separator of the session.
double TCustomFltReal::StateValue(const QString& Text) const { return ParseFloatDot(Text); }

// A double column has no two-argument round in PostgreSQL; numeric rounds half away from zero
// like the old server did.
QString TCustomFltReal::ColumnExpr() const {
  return QStringLiteral("ROUND(CAST(") + GetQualifiedColumn() + QStringLiteral(" AS NUMERIC),") +
         QString::number(Round) + QLatin1Char(')');
}

QString TCustomFltReal::SqlValue(double V) const {
  if (SQLFormat.isEmpty()) return SqlFloatLiteralGeneral(V);
  // The mask decides the digits; the number itself is written by the literal writer, with
  // every digit the mask kept.
  QString t = FormatFloat(SQLFormat, V);
  t.remove(QLatin1Char(' '));
  t.remove(QChar(0xA0));
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double d = t.toDouble(&ok);
  return SqlFloatLiteralGeneral(ok ? d : V);
}

// ---- Dates ----

TCustomFltDate::TCustomFltDate(QObject* Owner, bool Simple) : TFltNumeric(Owner, Simple) {
  // A range starts as the current month, first day to last; a simple date starts on the first day.
  // This sets the numbers only and switches nothing on.
  const TDateTime today = TDateTime::Today();
  FMin = FirstDayOfMonth(today).Value();
  FMax = Simple ? FMin : LastDayOfMonth(today).Value();
  EditMask = QStringLiteral("99/99/9999;1; ");
}

bool TCustomFltDate::TextToValue(const QString& Text, double& Value) const {
  const TDateTime d = StrToDateDmy(Text);
  // A zero date stands for text that is not a date, so the day with the number 0, 30.12.1899,
  // cannot be entered.
  if (d.IsZero()) return false;
  Value = d.Value();
  return true;
}

QString TCustomFltDate::ValueToText(int Bound) const { return DateToStrDmy(TDateTime(Bound == 2 ? FMax : FMin)); }
void TCustomFltDate::ShowConvertError() const { Show(QStringLiteral("Неверная дата")); }
QString TCustomFltDate::StateText(double V) const { return DateToStrDmy(TDateTime(V)); }
double TCustomFltDate::StateValue(const QString& Text) const { return ParseDateDmy(Text).Value(); }

// With SynchroDates, a typed lower bound drags the upper one along: a start moved from 01.03 to
// 01.05 takes an end of 31.03 to 31.05. Text typed in the main cell arrives here again with index
// 1 and then 2, so an explicit upper date replaces the shifted one.
void TCustomFltDate::SetValueText(int Index, const QString& Text) {
  const double oldLo = FMin, oldHi = FMax;
  TFltNumeric::SetValueText(Index, Text);
  if (Index == 1 && SynchroDates && FMin != oldLo) {
    const int m = MonthsBetweenAligned(TDateTime(oldLo), TDateTime(FMin));
    if (m != 0) {
      FMax = IncMonthKeepMonthEnd(m, TDateTime(oldHi)).Value();
      DoChange();
    }
  }
}

void TCustomFltDate::FillDropDown(int Index, const QPoint& Position, const QString&) {
  // The main cell of a range stands for two dates, so there is no single one to pick.
  if (Index == 0 && !FSimple) return;
  const int bound = FSimple ? 1 : Index;
  const int sub = FSimple ? 0 : bound;
  TDateTime d(bound == 2 ? FMax : FMin);
  if (!PickDate(d, Position)) return;
  // An empty date returned by the picker clears the value instead of storing it.
  if (d.IsZero()) {
    SetValueOn(sub, false);
    return;
  }
  const double oldLo = FMin, oldHi = FMax;
  StoreBound(bound, d.Value());
  if (bound == 1 && SynchroDates && !FSimple && FMin != oldLo) {
    // A month range moves its end by the whole months its start moved.
    const bool months = qobject_cast<TCustomFltPeriod*>(this) != nullptr;
    // Months are counted from first day to first day, so the day stored inside a month cannot
    // change the count.
    const TDateTime from = months ? FirstDayOfMonth(TDateTime(oldLo)) : TDateTime(oldLo);
    const TDateTime to = months ? FirstDayOfMonth(TDateTime(FMin)) : TDateTime(FMin);
    const int m = MonthsBetweenAligned(from, to);
    if (m != 0) FMax = IncMonthKeepMonthEnd(m, TDateTime(oldHi)).Value();
  }
  // SetValueOn notifies by itself; DoChange is called only when the bound was already on, which
  // avoids a second notification.
  if (!GetValueOn(sub)) SetValueOn(sub, true);
  else DoChange();
}

bool TCustomFltDate::IsValidKey(int Index, QChar Key) const {
  if (Key.isDigit() || Key == FormatSettings().DateSeparator) return true;
  // The main cell also takes the blank and the letters of the range words.
  return Index == 0 && QStringLiteral(" дот").contains(Key);
}

bool TCustomFltDate::SameDay() const { return DayOf(FMin) == DayOf(FMax); }

// Part 0 is a single day, 1 the lower and 2 the upper limit. Subclasses change what a part looks
// like by overriding BuildDateSql, and SameDay decides when two bounds collapse into part 0.
QString TCustomFltDate::BuildSql() {
  QString r;
  if (FSimple || (FMinOn && FMaxOn && SameDay())) {
    if (FMinOn || FMaxOn) r = BuildDateSql(0);
  } else {
    if (FMinOn) r = BuildDateSql(1);
    if (FMaxOn) AppendAndCond(r, BuildDateSql(2));
  }
  return r.isEmpty() ? r : QLatin1Char('(') + r + QLatin1Char(')');
}

// Days as half-open ranges, with or without WithTime: most date columns hold a time of day (a
// document registered at 14:00 on the period's last day is in the period), and on a date-only
// column the range means the same as the plain comparison.
QString TCustomFltDate::BuildDateSql(int Part) { return BuildDateTimeSql(Part); }

QString TCustomFltDate::BuildDateOnlySql(int Part) {
  const QString f = GetQualifiedColumn();
  const QString lo = SqlDateBoundLiteral(TDateTime(DayOf(BoundDate(1).Value())));
  const QString hi = SqlDateBoundLiteral(TDateTime(DayOf(BoundDate(2).Value())));
  if (Part == 0) return f + QLatin1Char('=') + lo;
  if (Part == 1) return QLatin1Char('(') + f + (IncBounds ? QStringLiteral(">=") : QStringLiteral(">")) + lo + QLatin1Char(')');
  return QLatin1Char('(') + f + (IncBounds ? QStringLiteral("<=") : QStringLiteral("<")) + hi + QLatin1Char(')');
}

// For 01.03 to 31.03 with IncBounds this gives >= 01.03 and < 01.04, so a record at 14:00 on the
// last day is kept. Without IncBounds the limits are >= 02.03 and < 31.03. Part 0 covers its day
// in full whatever IncBounds says.
QString TCustomFltDate::BuildDateTimeSql(int Part) {
  const QString f = GetQualifiedColumn();
  const double lo = DayOf(BoundDate(1).Value()), hi = DayOf(BoundDate(2).Value());
  auto lit = [](double d) { return SqlDateBoundLiteral(TDateTime(d)); };
  if (Part == 0) return f + QStringLiteral(">=") + lit(lo) + QStringLiteral(" AND ") + f + QLatin1Char('<') + SqlDayAfterLiteral(TDateTime(lo));
  if (Part == 1) return f + QStringLiteral(">=") + (IncBounds ? lit(lo) : SqlDayAfterLiteral(TDateTime(lo)));
  return f + QLatin1Char('<') + (IncBounds ? SqlDayAfterLiteral(TDateTime(hi)) : lit(hi));
}

// The global setting is read once, when the field is created; changing it later does not reach
// existing fields.
TFltDate::TFltDate(QObject* Owner) : TCustomFltDate(Owner, false) { SynchroDates = VarFltSynchroDates; }
TFltDateSimple::TFltDateSimple(QObject* Owner) : TCustomFltDate(Owner, true) {}

TFltDateBounds::TFltDateBounds(QObject* Owner) : TFltDateSimple(Owner) { CanInvert = false; }

// Takes everything up to the end of the chosen day: for 15.03 the condition is < 16.03, with no
// lower limit.
QString TFltDateBounds::BuildSql() {
  if (!FMinOn) return {};
  const QString f = GetQualifiedColumn();
  const double d = DayOf(FMin);
  return f + QLatin1Char('<') + SqlDayAfterLiteral(TDateTime(d));
}

// ---- Months ----

TCustomFltPeriod::TCustomFltPeriod(QObject* Owner, bool Simple) : TCustomFltDate(Owner, Simple) {
  EditMask = QStringLiteral("99/9999;1; ");
}

bool TCustomFltPeriod::TextToValue(const QString& Text, double& Value) const {
  // A month is typed without its day, so "03.2024" is read as "01.03.2024" by the date parser.
  return TCustomFltDate::TextToValue(QStringLiteral("01.") + amb::TrimBlanks(Text), Value);
}

// Cuts off the day and its separator: "01.03.2024" becomes "03.2024".
QString TCustomFltPeriod::ValueToText(int Bound) const { return DateToStrDmy(TDateTime(Bound == 2 ? FMax : FMin)).mid(3); }
void TCustomFltPeriod::ShowConvertError() const { Show(QStringLiteral("Неверный период")); }

// Whole months compare as half-open date ranges.
QString TCustomFltPeriod::BuildDateSql(int Part) {
  const QString f = GetQualifiedColumn();
  int y1, m1, d1, y2, m2, d2;
  TDateTime(FMin).DecodeDate(y1, m1, d1);
  TDateTime(FMax).DecodeDate(y2, m2, d2);
  // January to March with IncBounds gives >= 01.01 and < 01.04; without it, >= 01.02 and < 01.03,
  // which leaves February. December makes the month number 13, so DateFromYearMonthDay has to
  // carry it into the next year.
  const QString lo = SqlDateBoundLiteral(DateFromYearMonthDay(y1, IncBounds ? m1 : m1 + 1, 1));
  const QString hi = SqlDateBoundLiteral(DateFromYearMonthDay(y2, IncBounds ? m2 + 1 : m2, 1));
  if (Part == 0) return QLatin1Char('(') + f + QStringLiteral(">=") + lo + QStringLiteral(" AND ") + f + QLatin1Char('<') + hi + QLatin1Char(')');
  if (Part == 1) return f + QStringLiteral(">=") + lo;
  return f + QLatin1Char('<') + hi;
}

TFltPeriod::TFltPeriod(QObject* Owner) : TCustomFltPeriod(Owner, false) { SynchroDates = VarFltSynchroDates; }
TFltPeriodSimple::TFltPeriodSimple(QObject* Owner) : TCustomFltPeriod(Owner, true) {}

// ---- Times ----

TCustomFltTime::TCustomFltTime(QObject* Owner, bool Simple) : TFltNumeric(Owner, Simple) {
  EditMask = QStringLiteral("90:00;1; ");
}

bool TCustomFltTime::TextToValue(const QString& Text, double& Value) const { return ParseTimeText(Text, Value); }

QString TCustomFltTime::ValueToText(int Bound) const {
  const double v = Bound == 2 ? FMax : FMin;
  const QString t = v == 0 ? QStringLiteral("00:00:00") : FormatTimeHms(TDateTime(v));
  // Only the display loses the seconds: "14:05:30" is shown as "14:05", while the stored bound
  // keeps them and the SQL compares with them.
  return WithSeconds ? t : t.left(5);
}

bool TCustomFltTime::IsValidKey(int Index, QChar Key) const {
  if (Key.isDigit() || Key == QLatin1Char(':')) return true;
  // Lets the words "с" and "до" be typed in the main cell.
  return Index == 0 && QStringLiteral(" дос").contains(Key);
}

void TCustomFltTime::ShowConvertError() const { Show(QStringLiteral("Неверное время!")); }
QString TCustomFltTime::StateText(double V) const { return FormatTimeHms(TDateTime(V)); }
double TCustomFltTime::StateValue(const QString& Text) const { return ParseTimeHms(Text).Value(); }

QString TCustomFltTime::TimeLiteral(double T) const {
  // The whole days are removed first, so 2.5 and 0.5 both give '12:00:00'.
  return T == 0 ? QStringLiteral("'00:00:00'") : SqlStrLiteral(FormatTimeHms(TDateTime(T - DayOf(T))));
}

// The time of day as text hh:mm:ss compares with the bound's text.
QString TCustomFltTime::BuildTimeSql() {
  if (!FMinOn && !FMaxOn) return {};
  // Fixed-width, zero-padded text sorts in the same order as the times it shows, which is what
  // makes comparing strings valid.
  const QString t = QStringLiteral("to_char(") + GetQualifiedColumn() + QStringLiteral(", 'HH24:MI:SS')");
  const QString loOp = IncBounds ? QStringLiteral(">=") : QStringLiteral(">");
  const QString hiOp = IncBounds ? QStringLiteral("<=") : QStringLiteral("<");
  const QString lo = TimeLiteral(FMin), hi = TimeLiteral(FMax);
  QString x;
  if (FMinOn && FMaxOn && lo == hi) {
    x = t + QStringLiteral(" = ") + lo;
  } else if (FMinOn && FMaxOn && FMin > FMax) {
    // A lower bound later than the upper one means a span over midnight: 22:00 to 06:00 matches
    // from 00:00:00 to 06:00 or from 22:00 to 23:59:59. The outer parentheses keep the OR together
    // when other conditions are added.
    x = QStringLiteral("((") + t + loOp + QStringLiteral("'00:00:00'") + QStringLiteral(" AND ") + t + hiOp + hi +
        QStringLiteral(") OR (") + t + loOp + lo + QStringLiteral(" AND ") + t + hiOp + QStringLiteral("'23:59:59'))");
  } else {
    if (FMinOn) x = t + loOp + lo;
    if (FMaxOn) AppendAndCond(x, t + hiOp + hi);
  }
  return QLatin1Char('(') + x + QLatin1Char(')');
}

QString TCustomFltTime::BuildSql() { return BuildTimeSql(); }

TFltTime::TFltTime(QObject* Owner) : TCustomFltTime(Owner, false) { FMax = TDateTime::EncodeTime(23, 59, 0, 0).Value(); }

// ---- Relative dates ----

TFltCustomDateList::TFltCustomDateList(QObject* Owner, bool Simple) : TCustomFltDate(Owner, Simple) {
  // The bounds hold positions in ChoiceList, and -1 means nothing is chosen. Shifting by months
  // makes no sense for positions, so SynchroDates is off.
  FMin = FMax = -1;
  SynchroDates = false;
  // The order must match the cases of EntryDate. The position is also what StateText saves, so
  // moving an entry would change the meaning of saved filters.
  ChoiceList = {QStringLiteral("Первый день месяца"),
                QStringLiteral("Последний день месяца"),
                QStringLiteral("Первый день предыдущего месяца"),
                QStringLiteral("Последний день предыдущего месяца"),
                QStringLiteral("Первый день следующего месяца"),
                QStringLiteral("Последний день следующего месяца"),
                QStringLiteral("Начало года"),
                QStringLiteral("Окончание года"),
                QStringLiteral("Текущая дата")};
}

TDateTime TFltCustomDateList::EntryDate(int Index) {
  const TDateTime today = TDateTime::Today();
  switch (Index) {
    case 0: return FirstDayOfMonth(today);
    case 1: return LastDayOfMonth(today);
    case 2: return FirstDayOfPrevMonth(today);
    case 3: return LastDayOfMonth(FirstDayOfPrevMonth(today));
    case 4: return LastDayOfMonth(today).AddDays(1);
    case 5: return LastDayOfMonth(LastDayOfMonth(today).AddDays(1));
    case 6: return FirstDayOfYear(today);
    case 7: return LastDayOfYear(today);
    case 8: return today;
    default: return TDateTime();
  }
}

// Overrides the calendar of the date fields with nothing, because the value here is a list
// position, not a date.
void TFltCustomDateList::FillDropDown(int, const QPoint&, const QString&) {}

bool TFltCustomDateList::TextToValue(const QString& Text, double& Value) const {
  // Text that is not in the list gives -1 and still counts as converted, so no error message
  // appears.
  Value = double(ChoiceList.indexOf(amb::TrimBlanks(Text)));
  return true;
}

QString TFltCustomDateList::ValueToText(int Bound) const {
  const int i = int(Bound == 2 ? FMax : FMin);
  // The range check turns -1 into an empty cell.
  return i >= 0 && i < ChoiceList.size() ? ChoiceList.at(i) : QString();
}

QString TFltCustomDateList::StateText(double V) const { return QString::number(int(V)); }
double TFltCustomDateList::StateValue(const QString& Text) const { return StateInt(Text); }
// Compares the chosen entries, not the dates they lead to. Two different entries that fall on the
// same day are therefore still written as a lower and an upper limit.
bool TFltCustomDateList::SameDay() const { return int(FMin) == int(FMax); }
