#pragma once
#include "GridTools.h"

class TField;

// "СФ, отправленные в ГИС ГМП": the read-only log of the bills sent to the payment information
// system, read from BilGisGmp under the window's filter and sorted as the clerk chose.
class TGridGisGmp : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridGisGmp(QWidget* Parent = nullptr);

  void CreateFilterFields();
  void GetColumns(QStringList& List) override;
  void AddColumn(QStringList& List, const QString& Title, const QString& FieldName) override;
  void BuildQuery() override;
  void SetupFields(TDataSet* DataSet) override;
  TFldsRec* CreateRecordFor(QObject* Owner) override;

  // The user's initials and the status's meaning while the list has rows.
  void HookFieldTexts(TDataSet* DataSet);
  static void FieldGetText(TField& Sender, QString& Text, bool DisplayText);
};

// Opens the register as a window of its own, run until closed.
void ShowGisGmpRegister();
