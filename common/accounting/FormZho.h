#pragma once
#include "FormRef.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

class QLabel;
class TAmbFldRefLookup;
class TFldComboBox;
class TFldEdit;

// The journal of operations window: code and name, and where the journal table has them the
// kind, one account and a list of accounts chosen from the chart.
class TFormZho : public TFormRef {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormZho(QWidget* Parent = nullptr);

  QWidget* PKind;
  TFldComboBox* EKind;
  QWidget* PPath;
  TAmbFldRefLookup* EPath;
  QWidget* PAcc;
  TFldEdit* EAcc;

  // Chart codes of the accounts listed in Acc.
  QList<int> AccCodes;
  QStringList SelCodes;
  QStringList SelPaths;

  void BindControls() override;
  // "Список счетов": the accounts with sub-accounts on the second level or deeper.
  void SelectAccounts();
  // Rebuilds AccCodes from the text of Acc.
  void ReadAccCodes();
};

// The statement lines: path and name of the accounts the selection offers, ordered by path.
QStringList ZhoAccountListSql();
