#pragma once
#include "ChildFormAvto.h"
#include "SedXmlImport.h"
#include "TableRec.h"

class QAction;
class QCheckBox;
class QLineEdit;

// "Импорт уведомлений формата XML из СЭД": every XML file of one folder, notices into the days
// of notices and payment registers into the day registers. The import runs when "Импорт"
// closes the window; the window closes whatever the single files gave.
class TFormImpXml : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormImpXml(QWidget* Parent = nullptr);
  ~TFormImpXml() override;

  QLineEdit* ePath;
  QCheckBox* eFlgArc;
  QLineEdit* eArc;
  QAction* ePathButton;
  QAction* eArcButton;

  // The header record the register hands over (null: the window's own), shown in the add mode.
  void Setup(TFldsRec* Header = nullptr);
  bool Run();
  const TSedXmlResult& Result() const { return FResult; }

  void ePathButtonClick();
  void eArcButtonClick();
  void eFlgArcChange();

  void BindControls() override;
  void ApplyModeToControls() override;
  bool ValidateRecord() override;
  void GetModeName(QString& Text) override { Text.clear(); }
  void GetOkCaption(QString& Text) override { Text = QStringLiteral("Импорт"); }

  QString LastDir, LastDirArc;

private:
  TTableRec FRec;
  TSedXmlResult FResult;
};
