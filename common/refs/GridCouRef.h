#pragma once
#include "GridSpr.h"

class QAction;

// The list of accounting service centres: closed flag and organisation beside each centre,
// buttons that mark the regional or the city centres, and every change copied back to AmbReg.
class TGridCouRef : public TGridSpr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridCouRef(QWidget* Parent = nullptr);

  QAction* BtnArea = nullptr;
  QAction* BtnCity = nullptr;

  void SetRef(TCustomRef* Ref) override;
  void GetColumns(QStringList& List) override;
  QString GetSelectFields() override;
  void AddJoins(QStringList& Sql) override;
  void AfterOpen() override;
  void AfterEditForm(bool Result, int Action) override;

  // Marks the rows whose number is above 20 ("Область") or in 1..20 ("Город").
  void MarkArea();
  void MarkCity();

private:
  void MarkWhere(const std::function<bool(int)>& Take);
};
