#pragma once
#include "ChildFormAvto.h"
#include "SealStore.h"
#include "TableRec.h"

class QCheckBox;
class QColorDialog;
class QComboBox;
class QLabel;
class QTabWidget;
class TAmbFldRefLookup;
class TFldEdit;
class TGridStyleFrame;

// "Настройка программы": setl's main parameters, its activity keys, the row highlighting of the
// contract lists, the settlement-centre endpoint of section "Setl" and the stamp pictures.
class TFormDeptIni : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormDeptIni(QWidget* Parent = nullptr);
  ~TFormDeptIni() override;

  enum TPage { pgCommon, pgPayments, pgContent, pgView, pgSync, pgMail };
  QTabWidget* Pages;
  TFldEdit* EDayInMonth;
  TFldEdit* EHolidayInMonth;
  TFldEdit* ESpDayInMon;
  QWidget* PSpDayInMon;
  TAmbFldRefLookup* EDefaultTown;
  TAmbFldRefLookup* EDefaultRegn;
  QCheckBox* EAObjFromTObj;
  TAmbFldRefLookup* EDefaultFirm;
  TAmbFldRefLookup* ECodeRec;
  TAmbFldRefLookup* EQuitsType;
  TAmbFldRefLookup* ETimeCode;
  TAmbFldRefLookup* EPlnCode;
  TFldEdit* ECurrYear;
  QComboBox* EActivity;
  QComboBox* EServiceCaption;
  QCheckBox* EPerechByAdr;
  TFldEdit* EContSchF;
  TFldEdit* EContAkt;
  TFldEdit* EContPer;
  TFldEdit* EHost;
  TFldEdit* EPort;
  TFldEdit* ETimeOut;
  TFldEdit* ECallBackPort;
  TGridStyleFrame* Frames[3];
  QColorDialog* ColorDialog;
  // The pictures in the order of kSealKinds.
  QLabel* Images[4];
  TSealPicture Pictures[4];

  // Fills the inputs from the main parameters, the settings and section "Setl".
  void Setup();
  void ApplyModeToControls() override;
  bool CheckBeforeSave() override;
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;
  void LoadPicture(int Index, const QString& FileName);
  void ClearPicture(int Index);
  TTableRec& Rec() { return FRec; }
  static QString CustomColorsSection();

private:
  // Shows picture Index; the reason it cannot when the office program it needs is missing.
  QString ShowPicture(int Index);
  bool CheckDays();
  TTableRec FRec;
  bool FSealTable = false;
};

// Opens the window modally; true when saved.
bool EditSetlSettings();
