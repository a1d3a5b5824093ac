#pragma once
#include "AmbDateTime.h"
#include "AmbForm.h"

#include <memory>

class QPushButton;
class TAmbDBGrid;
class TAmbQuery;
class TDataSource;

// "Договора": the contracts (number and date) of one payer's bills of one place registered up to
// a date; the clerk picks one.
class TGridDog : public TAmbForm {
  Q_OBJECT
public:
  TGridDog(int Payer, const QString& Place, TDateTime DateTo, QWidget* Parent = nullptr);
  ~TGridDog() override;
  TAmbDBGrid* Grid;
  QPushButton* BtnSelect;
  QPushButton* BtnCancel;
  std::unique_ptr<TAmbQuery> Query;
  QString NumDem() const;
  TDateTime DateDem() const;

private:
  std::unique_ptr<TDataSource> FSource;
};

// True and the pair chosen when the clerk picked a contract of Payer.
bool SelectPayerContract(int Payer, QString& NumDem, TDateTime& DateDem, const QString& Place, TDateTime DateTo, QWidget* Parent = nullptr);
