#pragma once
#include "ChildFormAvto.h"
#include "SedImport.h"
#include "TableRec.h"

class QAction;
class QCheckBox;
class QLineEdit;

// The dialog of one treasury file of days: a file of queries or of notices stored into the days
// of its kind. The import runs when "Импорт" closes it; a refused file keeps it open.
class TFormImpDayCustom : public TChildFormAvto {
  Q_OBJECT
public:
  TFormImpDayCustom(TSedDayKind Kind, QWidget* Parent);
  ~TFormImpDayCustom() override;

  QLineEdit* eFile;
  QCheckBox* eFlgArc;
  QLineEdit* eArc;
  QAction* eFileButton;
  QAction* eArcButton;

  // The header record the register hands over (null: the window's own), shown in the add mode.
  void Setup(TFldsRec* Header = nullptr);
  bool Run();
  const TSedDayResult& Result() const { return FResult; }

  void eFileButtonClick();
  void eArcButtonClick();
  void eFlgArcChange();

  void BindControls() override;
  void ApplyModeToControls() override;
  bool ValidateRecord() override;
  void GetModeName(QString& Text) override { Text.clear(); }
  void GetOkCaption(QString& Text) override { Text = QStringLiteral("Импорт"); }

  QString LastDir, LastDirArc;

private:
  QString Section() const;

  TSedDayKind FKind;
  TTableRec FRec;
  TSedDayResult FResult;
};

// "Импорт запросов из СЭД": queries (ZF) into the days of queries.
class TFormImpZF : public TFormImpDayCustom {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormImpZF(QWidget* Parent = nullptr);
};
