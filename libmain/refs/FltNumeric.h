/*
 * Declares the filter fields that compare a column with numbers, and the kinds that read those
 * numbers in their own way. TFltNumeric keeps two bounds as doubles with an on flag apiece, and
 * derived classes turn them into cell text, state lines and SQL by overriding small virtual hooks,
 * so integers, reals, dates, months and times share one storage. The concrete classes mostly just
 * choose between the range and the one-value form through the constructor's Simple argument.
 * Relative dates keep a list index in the same doubles and work out the actual date when it is
 * asked for.
 */
#pragma once
#include "FltField.h"

// The range family: a lower and an upper bound, each switched on by itself (sub-values 1 and 2),
// or one value in the simple kinds. Values are held as numbers: integers, reals, dates and
// times as the date-time number, relative dates as choice indexes.
class TFltNumeric : public TFltField {
  Q_OBJECT
public:
  explicit TFltNumeric(QObject* Owner = nullptr, bool Simple = false);

  bool IncBounds = true;
  int Round = 2;

  bool MinOn() const { return FMinOn; }
  bool MaxOn() const { return FMaxOn; }
  double MinValue() const { return FMin; }
  double MaxValue() const { return FMax; }
  void SetMinOn(bool On);
  void SetMaxOn(bool On);
  void SetMinValue(double V);
  void SetMaxValue(double V);
  // The single value of a simple kind lives in the lower bound: this setter and Value() go through
  // FMin, and the upper bound plays no part.
  void SetValue(double V) { SetMinValue(V); }
  double Value() const { return FMin; }
  bool IsSimple() const { return FSimple; }

  // Bound is 1 for the lower and 2 for the upper value, the same numbers as the sub-values.
  virtual QString ValueToText(int Bound) const;
  virtual bool TextToValue(const QString& Text, double& Value) const;

  int GetValueCount() const override { return FSimple ? 1 : 2; }
  bool GetValueOn(int Index) const override;
  QString GetValueTitle(int Index) const override;
  QString GetValueText(int Index) const override;
  void SetValueOn(int Index, bool On) override;
  // Index 0 stands for the field as a whole, so an override of SetValueOn has to handle the main
  // switch as well as the bounds.
  void SetIsOn(bool On) override { SetValueOn(0, On); }
  void SetValueText(int Index, const QString& Text) override;
  bool IsValidKey(int Index, QChar Key) const override;
  bool IsValueReadOnly(int Index) const override;
  // False whatever ChoiceList holds. The relative dates, whose cells are picked from entries,
  // override it again.
  bool HasChoiceList(int Index) const override { (void)Index; return false; }
  QString BuildSql() override;
  bool SaveToStrings(QStringList* Strings) const override;
  bool LoadFromStrings(const QStringList& Strings, bool& Partial) override;

protected:
  // Words before the lower and the upper value, by Inverted; sub-value titles.
  virtual QString WordLo() const { return FInverted ? QStringLiteral("до ") : QStringLiteral("от "); }
  // With bounds 5 and 10 the words read "от 5 до 10"; inverted they read "до 5 и от 10", that is,
  // the values outside the range. The spaces at both ends belong to the word, since it stands
  // between two values.
  virtual QString WordHi() const { return FInverted ? QStringLiteral(" и от ") : QStringLiteral(" до "); }
  virtual QString TitleLo() const { return QStringLiteral("Минимум "); }
  virtual QString TitleHi() const { return QStringLiteral("Максимум"); }
  virtual QString WordFrom() const { return QStringLiteral("от"); }
  // A zero value switches its bound off (dates, times, months).
  virtual bool ZeroIsOff() const { return false; }
  virtual bool PickedOnly() const { return false; }
  // StateText and StateValue are a pair: what one writes into a state line the other must read
  // back. A kind that changes one has to change both, as the reals, dates, times and relative
  // dates do.
  virtual QString StateText(double V) const;
  virtual double StateValue(const QString& Text) const;
  virtual void ShowConvertError() const;
  // The column side of the comparison, with SqlValue as the value side. A kind that reshapes one
  // side should look at the other too; the reals override both.
  virtual QString ColumnExpr() const { return GetQualifiedColumn(); }
  virtual QString SqlValue(double V) const;
  void StoreBound(int Bound, double V);
  bool FMinOn = false, FMaxOn = false;
  double FMin = 0, FMax = 0;
  bool FBuilding = false;
  // There is no public setter: the constructor's Simple argument picks the form, and GetValueCount
  // follows this flag.
  bool FSimple = false;
};

// ---- Integers ----
class TCustomFltInteger : public TFltNumeric {
  Q_OBJECT
public:
  explicit TCustomFltInteger(QObject* Owner = nullptr, bool Simple = false);
  // Shared by the range and the simple integer class, so the code tells the kind of value but not
  // the form; IsSimple tells that.
  int KindCode() const override { return 4; }
  bool TextToValue(const QString& Text, double& Value) const override;
};
class TFltInteger : public TCustomFltInteger {
  Q_OBJECT
public:
  explicit TFltInteger(QObject* Owner = nullptr) : TCustomFltInteger(Owner, false) {}
};
class TFltIntSimple : public TCustomFltInteger {
  Q_OBJECT
public:
  explicit TFltIntSimple(QObject* Owner = nullptr) : TCustomFltInteger(Owner, true) {}
};
// The rows of the last N days.
class TFltLast : public TCustomFltInteger {
  Q_OBJECT
public:
  explicit TFltLast(QObject* Owner = nullptr) : TCustomFltInteger(Owner, true) {}
  // Needs its own code because the class is otherwise a simple integer and would inherit 4.
  int KindCode() const override { return 17; }
  // The number of days N is the one value, held in FMin as for other simple kinds. Only the SQL
  // differs from a plain integer, so input and state lines come from the integer base.
  QString BuildSql() override;
};

// ---- Reals ----
class TCustomFltReal : public TFltNumeric {
  Q_OBJECT
public:
  explicit TCustomFltReal(QObject* Owner = nullptr, bool Simple = false);
  int KindCode() const override { return 3; }
  QString SQLFormat;
  bool TextToValue(const QString& Text, double& Value) const override;
  QString ValueToText(int Bound) const override;
  bool IsValidKey(int Index, QChar Key) const override;

protected:
  QString StateText(double V) const override;
  double StateValue(const QString& Text) const override;
  // Overridden together with SqlValue, so that the column and the literal it is compared with can
  // be brought to the same form.
  QString ColumnExpr() const override;
  QString SqlValue(double V) const override;
};
class TFltReal : public TCustomFltReal {
  Q_OBJECT
public:
  explicit TFltReal(QObject* Owner = nullptr) : TCustomFltReal(Owner, false) {}
};
class TFltRealSimple : public TCustomFltReal {
  Q_OBJECT
public:
  explicit TFltRealSimple(QObject* Owner = nullptr) : TCustomFltReal(Owner, true) {}
};

// ---- Dates ----
enum TFltDateFormat { dfServer, dfLocal };
class TCustomFltDate : public TFltNumeric {
  Q_OBJECT
public:
  explicit TCustomFltDate(QObject* Owner = nullptr, bool Simple = false);
  // The one-value, up-to-a-day and month classes do not override this, so 6 alone does not tell
  // them apart.
  int KindCode() const override { return 6; }
  bool WithTime = false;
  TFltDateFormat SqlDateFormat = dfServer;
  bool SynchroDates = false;
  bool TextToValue(const QString& Text, double& Value) const override;
  QString ValueToText(int Bound) const override;
  QString BuildSql() override;
  void SetValueText(int Index, const QString& Text) override;
  bool IsValidKey(int Index, QChar Key) const override;
  virtual QString BuildDateSql(int Part);
  virtual QString BuildDateOnlySql(int Part);
  virtual QString BuildDateTimeSql(int Part);
  // Picks the bound's date with the calendar.
  void FillDropDown(int Index, const QPoint& Position, const QString& Text) override;

protected:
  QString TitleLo() const override { return QStringLiteral("Мин.дата "); }
  QString TitleHi() const override { return QStringLiteral("Макс.дата"); }
  // A date cleared in the calendar comes back as 0, and by this rule that means a bound that is
  // off, not a bound at the zero date.
  bool ZeroIsOff() const override { return true; }
  bool PickedOnly() const override { return true; }
  QString StateText(double V) const override;
  double StateValue(const QString& Text) const override;
  void ShowConvertError() const override;
  // Any Bound other than 2 reads the lower value, which is also where a simple kind keeps its one
  // date. It is virtual because the relative dates store an index, which must not be read as a
  // date.
  virtual TDateTime BoundDate(int Bound) const { return TDateTime(Bound == 2 ? FMax : FMin); }
  virtual bool SameDay() const;
};
class TFltDate : public TCustomFltDate {
  Q_OBJECT
public:
  explicit TFltDate(QObject* Owner = nullptr);
};
class TFltDateSimple : public TCustomFltDate {
  Q_OBJECT
public:
  explicit TFltDateSimple(QObject* Owner = nullptr);
};
// The rows up to a day.
class TFltDateBounds : public TFltDateSimple {
  Q_OBJECT
public:
  explicit TFltDateBounds(QObject* Owner = nullptr);
  // Replaces the date condition as a whole; the parsing, the calendar and the state lines stay
  // those of a single date.
  QString BuildSql() override;
};

// ---- Months ----
class TCustomFltPeriod : public TCustomFltDate {
  Q_OBJECT
public:
  // A month is held as a date in the same bounds. Only parsing, display, titles, the error message
  // and the SQL of a part are replaced; BuildSql and the state line format are inherited from the
  // dates.
  explicit TCustomFltPeriod(QObject* Owner = nullptr, bool Simple = false);
  bool TextToValue(const QString& Text, double& Value) const override;
  QString ValueToText(int Bound) const override;
  QString BuildDateSql(int Part) override;

protected:
  QString TitleLo() const override { return QStringLiteral("Мин.период "); }
  QString TitleHi() const override { return QStringLiteral("Макс.период"); }
  void ShowConvertError() const override;
};
class TFltPeriod : public TCustomFltPeriod {
  Q_OBJECT
public:
  explicit TFltPeriod(QObject* Owner = nullptr);
};
class TFltPeriodSimple : public TCustomFltPeriod {
  Q_OBJECT
public:
  explicit TFltPeriodSimple(QObject* Owner = nullptr);
};

// ---- Times of day ----
class TCustomFltTime : public TFltNumeric {
  Q_OBJECT
public:
  explicit TCustomFltTime(QObject* Owner = nullptr, bool Simple = false);
  int KindCode() const override { return 13; }
  bool WithSeconds = false;
  bool TextToValue(const QString& Text, double& Value) const override;
  QString ValueToText(int Bound) const override;
  QString BuildSql() override;
  bool IsValidKey(int Index, QChar Key) const override;
  virtual QString TimeLiteral(double T) const;
  virtual QString BuildTimeSql();

protected:
  // Times take another preposition than the base: bounds 9:00 and 18:00 read "с 9:00 до 18:00".
  QString WordLo() const override { return FInverted ? QStringLiteral("до ") : QStringLiteral("с "); }
  QString WordHi() const override { return FInverted ? QStringLiteral(" и c ") : QStringLiteral(" до "); }
  QString TitleLo() const override { return QStringLiteral("Мин.время "); }
  QString TitleHi() const override { return QStringLiteral("Макс.время"); }
  QString WordFrom() const override { return QStringLiteral("с"); }
  // Midnight is 0 as a time number, so a bound of 00:00 counts as no bound.
  bool ZeroIsOff() const override { return true; }
  QString StateText(double V) const override;
  double StateValue(const QString& Text) const override;
  void ShowConvertError() const override;
};
class TFltTime : public TCustomFltTime {
  Q_OBJECT
public:
  explicit TFltTime(QObject* Owner = nullptr);
};
class TFltTimeSimple : public TCustomFltTime {
  Q_OBJECT
public:
  explicit TFltTimeSimple(QObject* Owner = nullptr) : TCustomFltTime(Owner, true) {}
};

// ---- Relative dates chosen from a list ----
class TFltCustomDateList : public TCustomFltDate {
  Q_OBJECT
public:
  explicit TFltCustomDateList(QObject* Owner = nullptr, bool Simple = false);
  // Separates these from the fixed dates they derive from: their stored numbers are list indexes,
  // so the two kinds cannot exchange values.
  int KindCode() const override { return 18; }
  // The date of a list entry, computed now; zero for another index.
  static TDateTime EntryDate(int Index);
  bool TextToValue(const QString& Text, double& Value) const override;
  QString ValueToText(int Bound) const override;
  // Every cell of a relative date is chosen from the entries.
  bool HasChoiceList(int Index) const override { (void)Index; return !ChoiceList.isEmpty(); }
  void FillDropDown(int Index, const QPoint& Position, const QString& Text) override;

protected:
  QString TitleLo() const override { return QStringLiteral("Минимум "); }
  QString TitleHi() const override { return QStringLiteral("Максимум"); }
  // The value is a choice index here, so 0 must not switch a bound off the way a zero date does in
  // the base.
  bool ZeroIsOff() const override { return false; }
  bool PickedOnly() const override { return false; }
  // Overridden with StateValue because the date form of the base would write an index as if it
  // were a calendar day.
  QString StateText(double V) const override;
  double StateValue(const QString& Text) const override;
  // Deliberately empty, so the message of the date base about a wrong date is not shown for a list
  // entry.
  void ShowConvertError() const override {}
  // The index is kept as a double and cut back to int: 2.0 gives EntryDate(2). As the date is
  // computed at this call, the same stored index yields a later date on a later day.
  TDateTime BoundDate(int Bound) const override { return EntryDate(int(Bound == 2 ? FMax : FMin)); }
  bool SameDay() const override;
};
class TFltDateList : public TFltCustomDateList {
  Q_OBJECT
public:
  explicit TFltDateList(QObject* Owner = nullptr) : TFltCustomDateList(Owner, false) {}
};
class TFltDateListSimple : public TFltCustomDateList {
  Q_OBJECT
public:
  explicit TFltDateListSimple(QObject* Owner = nullptr) : TFltCustomDateList(Owner, true) {}
};

// The calendar of the date kinds; tests replace it. Date in: the bound's date; out: the chosen
// one (0 = cleared). False when the dialog was cancelled.
extern std::function<bool(TDateTime& Date, const QPoint& At)> FltPickDate;
