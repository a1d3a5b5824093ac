#pragma once
// The windows of cross-connections: the list, the edit window of one row, the change of marked
// rows and the range add from a template; and the look-up of one key's cross-connection.
#include "ChildFormAvto.h"
#include "GridTools.h"

#include <memory>

class QButtonGroup;
class TAmbFldRefLookup;
class TFldCheckBox;
class TFldEdit;
class TFltField;
class TTableRec;
class TgridCrsHst;

// One cross-connection ("Такой ключ есть!" for a pair another row holds).
class TformEngCrs : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TformEngCrs(QWidget* Parent = nullptr);
  TFldCheckBox* eFlgErr;
  TFldCheckBox* eFlgRez;
  TAmbFldRefLookup* eAtsCode;
  TAmbFldRefLookup* eAprCode;
  TAmbFldRefLookup* ePswCode;
  TFldEdit* eClue;
  TFldEdit* elPair;
  TFldEdit* eLRow;
  TFldEdit* eLFrame;
  TAmbFldRefLookup* eLPCode;
  TFldEdit* eSPair;
  TFldEdit* eSRow;
  TFldEdit* eSFrame;
  TAmbFldRefLookup* eSPCode;
  TFldEdit* eComm;
  QWidget* pMain;
  bool CheckBeforeSave() override;
  void SetRecord(TFldsRec* Rec) override;
};

// The values for marked rows; it writes nothing itself.
class TformCrsChg : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TformCrsChg(QWidget* Parent = nullptr);
  QButtonGroup* pErr;
  QButtonGroup* pRez;
};

// A range of keys from a template; it writes nothing itself.
class TformEngCrsAdd : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TformEngCrsAdd(QWidget* Parent = nullptr);
  TFldEdit* eClueBeg;
  TFldEdit* eClueEnd;
  bool CheckBeforeSave() override;
};

class TgridEngCrs : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TgridEngCrs(QWidget* Parent = nullptr);
  ~TgridEngCrs() override;

  QMenu* nUtil;
  QAction* nAddTmp;
  QAction* ngCrsHst;
  QAction* BtnSrb;
  TFltField* FltClue = nullptr;
  TFltField* FltPswCode = nullptr;
  // The template of the range add.
  std::unique_ptr<TTableRec> Template;

  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  bool ExecuteAction(int Action) override;
  TFldsRec* CreateRecord() override;
  // "Добавление по шаблону": true when rows were added; the list then stands on the last.
  bool nAddTmpClick();
  // Restricts the list to one call sign and key number.
  void FilterKey(int PswCode, int Clue);
  // "История ключа": the history of the current row's key (one window, kept by the list).
  void ngCrsHstClick();
  // "Сработки": the alarm triggers of the current row's key number and call sign.
  void BtnSrbClick();
  void UpdateCommands() override;

private:
  bool ChangeMarked(const QList<int>& Keys);
  TgridCrsHst* FHistory = nullptr;
};

// The cross-connection of one call sign and key number in Action: "Нет кроссировки!" when there
// is none, the filtered list when the pair is stored more than once, else the edit window.
bool OpenKeyCrossing(int PswCode, int Clue, int Action, QWidget* Parent = nullptr);
