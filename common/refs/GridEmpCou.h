#pragma once
#include "GridEmpRef.h"

// The employee list by centres: the centre column and filter; rows of centres the user may not
// change can be neither changed, deleted nor copied; new and copied employees belong to the
// own centre.
class TGridEmpCou : public TGridEmpRef {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridEmpCou(QWidget* Parent = nullptr);

  void GetColumns(QStringList& List) override;
  QString GetSelectFields() override;
  void AddJoins(QStringList& Sql) override;
  void EnsureFilterFields() override;
  bool SetupEditForm(int Action, TAmbForm* Form) override;
  void GetCommandEnabled(QObject* Control, bool& Enabled) override;

protected:
  bool WatchesRows() override { return true; }
};
