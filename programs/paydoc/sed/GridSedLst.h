#pragma once
#include "ChildFormAvto.h"
#include "GridTools.h"
#include "SedNotices.h"

#include <QtCore/QList>
#include <functional>
#include <memory>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QSpinBox;
class TSedLstRec;

// "Настройка": the requisites of a clarification notice, remembered per accounting service
// centre. A new date starts the numbering at 1 again.
class TFormFoUvedSed : public TChildFormAvto {
  Q_OBJECT
public:
  explicit TFormFoUvedSed(QWidget* Parent = nullptr);

  QLineEdit* EGRBS;
  QLineEdit* EFinOrgan;
  QLineEdit* EGlavBK;
  QSpinBox* ENum;
  QDateEdit* ERegDate;
  QLineEdit* EBossDol;
  QLineEdit* EBossFIO;
  QLineEdit* EGlBuhDol;
  QLineEdit* EGlBuhFIO;
  QLineEdit* ETfn;
  QSpinBox* EFirmCode;
  QLabel* LFirmName;
  QCheckBox* ENotPurpose;
  QLineEdit* EOKPOFO;

  // The requisites shown and, after OK, as the user left them.
  void SetSettings(const TNoticeSettings& Settings);
  TNoticeSettings Settings() const;
  bool ValidateRecord() override;
  void GetOkCaption(QString& Text) override;

private:
  void ShowFirmName();
  TNoticeSettings FSettings;
};

// The requisites dialog over Settings (loaded from the remembered values first); true after OK,
// when they have been remembered.
bool EditNoticeSettings(TNoticeSettings& Settings);

// The documents of a query day in one direction (0 both): their receiver, budget classification
// code and territory code corrected in bulk for rows not yet sent, and the clarification notice.
class TGridSedLst : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridSedLst(QWidget* Parent = nullptr);
  ~TGridSedLst() override;

  QAction* BtnChgRec;
  QAction* BtnChgKbk;
  QAction* BtnChgOkato;
  QAction* BtnUved;

  void SetDay(int HdrCode, int Direction);
  // The export folder, remembered per user.
  QString LastExpDir;
  // The window's file counter.
  int FileCounter = 0;

  // The values of the replacement commands and the notice run; tests replace them.
  std::function<bool(int& Code)> ChooseFirm;
  std::function<bool(QString& Kbk)> ChooseKbk;
  std::function<bool(QString& Okato)> AskOkato;
  std::function<bool(TNoticeSettings& Settings)> EditNotice;
  std::function<bool(QString& Dir)> ChooseFolder;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  TAmbForm* CreateEditForm(int Action) override;

  // The marked rows' keys in row order; the current row's when none is marked.
  QList<int> MarkedOrCurrentKeys();
  // "Заменить получателя" (0), "Заменить КБК" (1), "Заменить ОКАТО" (2).
  void ReplaceClick(int Kind);
  void BtnUvedClick();

private:
  std::unique_ptr<TSedLstRec> FRec;
  int FHdrCode = 0;
  int FDirection = 0;
};
