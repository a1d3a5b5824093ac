#pragma once
#include "GridTools.h"

#include <memory>

class TBuhOstRec;

// "Потерянные остатки": balances of the current chart whose account the chart no longer has;
// a row is deleted at once. Closing markers have no account by design and are never listed:
// deleting one would move the date every calculation starts from.
class TGridChkOst_ : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridChkOst_(QWidget* Parent = nullptr);
  ~TGridChkOst_() override;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  bool ShowEditForm(int Action, TAmbForm* Form) override;

private:
  std::unique_ptr<TBuhOstRec> FRec;
};

// "Проводки с потерянными счетами": entries of the current chart neither of whose accounts the
// chart has; read only.
class TGridChkProv_ : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridChkProv_(QWidget* Parent = nullptr);
  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
};
