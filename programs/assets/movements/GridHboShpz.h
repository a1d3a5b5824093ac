#pragma once
#include "ChildFormAvto.h"
#include "GridTools.h"

#include <QtCore/QPointer>
#include <memory>

class QLabel;
class TAmbFldRefLookup;
class TFldEdit;
class TShpzRec;

// The lines that replace the cost code's link to an operation template of the current chart
// (the old row deleted first, so one row remains), or only delete it.
void DeleteShpzOperLink(QStringList& Lines, int Code, const QString& DTable);
void SetShpzOperLink(QStringList& Lines, int Code, int OperCode, const QString& DTable);

class TGridHboShpzNo;

// "Типовые операции по ШПЗ": every cost code once, with the operation template its rows of
// DTable are posted by in the current chart.
class TGridHboShpz : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridHboShpz(QWidget* Parent = nullptr);
  ~TGridHboShpz() override;

  QString DTable = QStringLiteral("MfShzLst");
  QMenu* NUtils;
  QAction* NGHboShpzNo;
  TGridHboShpzNo* NoLinks() const { return FNoLinks; }

  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  TFormClass GetEditFormClass(int Action) override;
  bool SetupEditForm(int Action, TAmbForm* Form) override;
  bool ShowEditForm(int Action, TAmbForm* Form) override;
  bool ExecuteAction(int Action) override;
  void NGHboShpzNoClick();

private:
  std::unique_ptr<TShpzRec> FRec;
  QPointer<TGridHboShpzNo> FNoLinks;
};

// The link of one cost code: the code, its account and name, and the template chosen for it.
class TFormHboShpz : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormHboShpz(QWidget* Parent = nullptr);

  TFldEdit* ECode;
  TAmbFldRefLookup* EAccount;
  TFldEdit* EName;
  TAmbFldRefLookup* EMainOper;
  int HboCode = 0;
  QString HboShifr;
  QString HboName;
  QString DTable;

  void BindControls() override;
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;
};

// "Потерянные типовые операции": links of the current chart whose cost code is gone.
class TGridHboShpzNo : public TGridTools {
  Q_OBJECT
public:
  explicit TGridHboShpzNo(TGridHboShpz* Links, const QString& Caption);

  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  bool ExecuteAction(int Action) override;

private:
  QString FDTable;
};

// Fills the main window's hooks of "Типовые операции по ШПЗ" and of the movement windows, and the
// card window's page "Движение".
void InstallAssetsMovements();
