#pragma once
#include "FormRef.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class TAmbFldRefLookup;
class TAmbQuery;

// The billing attributes of one place, as its rows of AgrParStr hold them.
struct TPlaceBilling {
  int DocType = 0;
  int BlcType = 0;
  int LsnType = 0;
  int LstType = 0;
  int TaxPayType = 0;
  double TaxPayRate = 0;
  int ByFlat = 0;
  QString BilServiceCaption;
  QString UseMark;
  int NN = 0;
};

// Reads the attributes of Place (nothing for an empty code); unreadable numbers read as 0.
TPlaceBilling LoadPlaceBilling(TAmbQuery* Query, const QString& Place);
// The statements that replace the rows of OldPlace by those of Place: its key rows by the
// writing rule and its "Places" row.
QStringList PlaceBillingSaveSql(const QString& OldPlace, const QString& Place, const TPlaceBilling& Billing);

// The edit window of a billing place: the workplace row and, below it, the place's billing
// attributes. The row and its attributes are written in one transaction, so a place is never
// renamed without them.
class TFormAgrWrp : public TFormRef {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormAgrWrp(QWidget* Parent = nullptr);

  TAmbFldRefLookup* EDocType;
  TAmbFldRefLookup* EBlcType;
  TAmbFldRefLookup* ELsnType;
  TAmbFldRefLookup* ELstType;
  TAmbFldRefLookup* ETaxPayType;
  QLineEdit* ETaxPayRate;
  QCheckBox* EByFlat;
  QComboBox* EBilServiceCaption;
  QSpinBox* ENN;
  QWidget* PService;

  QString OldPlace() const { return FOldPlace; }
  QString UseMark() const { return FUseMark; }

  void BindControls() override;
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;
  void ETaxPayTypeUpdateRecord();

private:
  TPlaceBilling Collect() const;
  QString PlaceOf(TFldsRec* Rec) const;
  QString FOldPlace;
  QString FUseMark;
};
