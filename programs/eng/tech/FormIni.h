#pragma once
#include "ChildFormAvto.h"
#include "TableRec.h"

#include <memory>

class QColorDialog;
class QTabWidget;
class TAmbFldRefLookup;
class TFldEdit;
class TGridStyleFrame;

// "Настройка": the defaults of the technical part over a record of its own: the default town
// and district and the loop values of the main agreement parameters, the console, section and
// frontier of the settings record "Default", the servicing organisation of this user, and the
// row colours of the contract lists.
class TformIni : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TformIni(QWidget* Parent = nullptr);
  ~TformIni() override;

  QTabWidget* Pages;
  QWidget* TsDefault;
  QWidget* TsLoop;
  QWidget* TsView;
  TAmbFldRefLookup* EDefaultTown;
  TAmbFldRefLookup* EDefaultRegn;
  TAmbFldRefLookup* EPcnCode;
  TAmbFldRefLookup* EPrtCode;
  TAmbFldRefLookup* EFrnCode;
  QWidget* PAgrTmp;
  TAmbFldRefLookup* EWhoSrvCode;
  TFldEdit* EBaseLoopLen;
  TFldEdit* EBaseLoopUU;
  TFldEdit* EOtherLoopLen;
  TFldEdit* EOtherLoopUU;
  TFldEdit* EHubUU;
  TFldEdit* EDiodUU;
  TGridStyleFrame* Frames[3];
  QColorDialog* ColorDialog;

  // Loads every value from its store and binds the editors.
  void Setup();
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;
  void AcceptFieldControl(QWidget* Control, bool& Accept) override;
  TTableRec& Rec() { return FRec; }
  TTableRec& WhoRec() { return FWho; }
  // The settings section of the colour dialog's custom colours.
  static QString CustomColorsSection();

private:
  TTableRec FRec;
  TTableRec FWho;
};

// Opens the window modally in change mode; true when saved.
bool EditEngSettings();
