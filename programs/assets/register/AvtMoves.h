#pragma once
#include "Currency.h"
#include "TableRec.h"

#include <QtCore/QDate>
#include <QtCore/QString>

// Vehicle trips and the fuel norms of the vehicle makes. The trips' mileage is what the monthly
// run charges for cards depreciated by mileage; the fuel figures are the clerk's records.

class TAvtNormRec : public TDblKeyRec {
public:
  explicit TAvtNormRec(const QString& DatabaseName = QString());
};

// A trip's trailers go with it when it is deleted; a second trip with the same vehicle, date
// and driver is refused by the table's index in the system's words.
class TAvtMoveRec : public TTableRec {
public:
  explicit TAvtMoveRec(const QString& DatabaseName = QString());
  void AfterBuildSql(int Kind, QStringList& Lines) override;

protected:
  bool DoInsert() override;
  bool DoUpdate() override;

private:
  template <class F>
  bool Writing(F Step);
};

// The message of a second trip with the same vehicle, date and driver.
QString TripExistsMessage();

// A norm as the trip window shows and applies it.
struct TFuelNorm {
  int Key = 0;
  QString MakeName;
  QString GroupName;
  double Summer = 0;
  double Winter = 0;
  double Divisor = 0;
};

// The seasonal norm of a trip date: April to October summer, any other month winter.
bool IsSummerTrip(const QDate& Date);
double SeasonNorm(const TFuelNorm& Norm, const QDate& Date);

// The norm of a vehicle's make when the make has exactly one; false with zero or several.
bool VehicleNorm(int AvtCode, TFuelNorm& Norm, const QString& DatabaseName = QString());
// A norm by its key (make and group names filled); false when there is none.
bool NormByKey(int NormKey, TFuelNorm& Norm, const QString& DatabaseName = QString());

// Whether another trip (key other than TripKey) has the vehicle, date and driver.
bool TripExists(int AvtCode, const QDate& Date, int RspCode, int TripKey, const QString& DatabaseName = QString());

// The fuel sums of a trip window's exits. Quantity or price left: sum = price × quantity. Sum
// left: price from the quantity when it is not 0, else quantity from the price; both 0 change
// nothing.
struct TFuelIssue {
  double Quantity = 0;
  Currency Price;
  Currency Sum;
  void QuantityOrPriceChanged();
  void SumChanged();
};

// Trailers of a trip, found by its vehicle, date and driver. Adding (or replacing Current by
// Chosen, Current 0 for an add) deletes and inserts in one transaction.
void SetTrailer(int AvtCode, const QDate& Date, int RspCode, int Chosen, int Current,
                const QString& DatabaseName = QString());
void DeleteTrailer(int AvtCode, const QDate& Date, int RspCode, int Trailer, const QString& DatabaseName = QString());
