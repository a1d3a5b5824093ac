#pragma once
#include "GridSpr.h"
#include "UsrRights.h"

class TEmpRefClass;
class TFltField;

// The list of employees (and of responsible persons): the optional columns and filters of the
// table, the outside employees' own rights applied row by row, and in the responsible-person
// view the flag filter kept in the program's settings.
class TGridEmpRef : public TGridSpr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridEmpRef(QWidget* Parent = nullptr);
  ~TGridEmpRef() override;

  bool HasSbdCode = false;
  bool HasSubDiv = false;
  TFltField* FltFlgRsp = nullptr;

  // The bound reference as an employee reference; null otherwise.
  TEmpRefClass* EmpRef() const;
  // The actions allowed on the current row: an outside employee's by the outside rights, else
  // the window's rights, cut by the window's actions.
  virtual TActionSet RowActions();

  void SetRef(TCustomRef* Ref) override;
  void ApplyRefRights() override;
  void GetColumns(QStringList& List) override;
  QString GetSelectFields() override;
  void AddJoins(QStringList& Sql) override;
  void EnsureFilterFields() override;
  // Where the personnel number is not the look-up code, a new or copied employee gets the
  // table's next one.
  void CheckAction(int& Action, const Variant& Key) override;
  bool SetupEditForm(int Action, TAmbForm* Form) override;
  void GetCommandEnabled(QObject* Control, bool& Enabled) override;
  // After OK the responsible-person view keeps its flag filter in the program's settings.
  bool ShowSettings(int Page) override;

protected:
  // The commands follow the current row (row by row rights).
  virtual bool WatchesRows();
  // The value of the current row's column as an integer (0 when empty or absent).
  int RowInteger(const QString& Column) const;

private:
  void RowChanged();
};
