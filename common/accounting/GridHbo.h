#pragma once
#include "Currency.h"
#include "GridSpr.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class TDateEdit;
class TFltBits;
class TMTable;

// "Шаблоны операций": the templates of the current chart with their base account, workplace and
// sources of finance; the change of chosen fields of the marked templates ("Изменение
// отмеченных..." in "Утилиты").
class TGridHbo : public TGridSpr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridHbo(QWidget* Parent = nullptr);
  ~TGridHbo() override;

  QWidget* PPrv;
  QComboBox* EShifr;
  QLabel* LDatePrv;
  TDateEdit* EDatePrv;
  QLabel* LSumPrv;
  QLineEdit* ESumPrv;
  QMenu* nUtil;
  QAction* NZhoChg;
  QAction* NProvs;
  // "Сохранить": only in a list made while GlbHboQuickSave is set.
  QAction* BtnQuickSave = nullptr;
  TFltBits* FltSrcFin = nullptr;
  // Several-sums mode: the sum typed per template (HCode, SumDoc).
  std::unique_ptr<TMTable> TmpTable;

  bool SeveralSums() const;
  // Several-sums mode: the current template's sum; a non-zero sum is kept and marks the row, a
  // zero one drops it and unmarks the row. The database is not written.
  void PostRowSum(Currency Sum);

  void GetColumns(QStringList& List) override;
  QString GetSelectFields() override;
  void EnsureFilterFields() override;
  // After the settings window the code box shows the code filter's value.
  bool ShowSettings(int Page) override;
  void AfterOpen() override;
  void CheckAction(int& Action, const Variant& Key) override;
  int KeyToAction(int Key, Qt::KeyboardModifiers Shift) override;
  bool GridKeyDown(int Key, Qt::KeyboardModifiers Shift) override;
  bool ExecuteAction(int Action) override;

  // Opens the change dialog on the current template and writes its ticked fields to every
  // marked template (the current one when none is marked).
  void NZhoChgClick();
  // The lines of the marked templates (the current one when none is marked).
  void NProvsClick();
  // A typed or chosen code becomes the code filter's value (kept under "Hbo"/"FltShifr").
  void EShifrChange();
  // Shows the date and sum editors the template choice asks for.
  void FormShow() override;
  // The keys of the marked rows, or the current row's when none is marked.
  QList<int> MarkedKeys();

protected:
  // Several-sums mode: the edited sum goes to TmpTable and the row's edit is cancelled.
  void PostSumEdit();
  // Several-sums mode: its own settings sub-type and the sum typed in place.
  void SetupSeveralSums();
  // Confirming a choice needs the date and the sum asked for; they go to the template choice.
  void CloseQuery(bool& CanClose) override;

private:
  bool FQuickSelecting = false;
};
