#pragma once
#include "ChildFormAvto.h"
#include "CustomArm.h"
#include "TableRec.h"

#include <functional>

class QLabel;
class TAmbFldRefLookup;
class TFldCheckBox;
class TStorSection;

// Sections of stor that later layers bring (estimates, bills, fixed assets); each is filled by
// the layer that has the section's class, and an empty one is skipped.
namespace StorArmHooks {
inline std::function<void()> RegisterSmSections;
inline std::function<void()> RegisterBilSection;
inline std::function<void()> RegisterMfSection;
}  // namespace StorArmHooks

// The program-wide options stor sets before the application object exists.
void SetStorOptions();

// The stock workstation: the accounting, stock and accountable-person sections, the estimates
// flag from the rights, the report call points, the precious-metals window of the nomenclature,
// and the workplace asked for when none is set.
class TStorArm : public TCustomArm {
  Q_OBJECT
public:
  explicit TStorArm(QObject* Owner = nullptr);
  ~TStorArm() override;

  // Estimates are in use: the right "Работаем со сметами" and the table SmHdr.
  bool UseSmeta = false;
  // The table NomDragMet exists.
  bool UseDragMet = false;

  // Failing section settings end the start; no defaults are written.
  virtual bool AcceptDefaultSettings() { return false; }
  // What the framework runs when the section settings did not load: the start goes on only
  // with accepted defaults.
  bool EditProgramSettings() override { return AcceptDefaultSettings() && TCustomArm::EditProgramSettings(); }

  void OnRightsLoaded(TUsrRights& Rights) override;
  void CreateSections() override;
  bool InitProgramObjects() override;
  bool LoadSectionSettings() override;
};

TStorArm* StorArm();

// Registers the report call points "MainMenuPoint" and "DocPoint" (once per process).
void RegisterStorReportPoints();

// "Конфигурация  АРМа": the workplace and whether entries are shown after editing.
class TFormStorInit : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormStorInit(QWidget* Parent = nullptr);
  ~TFormStorInit() override;

  QWidget* PTop;
  QLabel* LPlace;
  TAmbFldRefLookup* EPlace;
  TFldCheckBox* EShowProvEnd;

  void Setup(TStorSection* Section);
  TFldsRec* GetRecord() override { return &FRec; }
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;

private:
  TStorSection* FSection = nullptr;
  TTableRec FRec;
};

// The section's settings dialog; true on "Сохранить".
bool ShowStorInit(TStorSection& Section);
// Makes ShowStorInit the stock section's settings dialog (done when the library loads).
void InstallStorInitHook();
