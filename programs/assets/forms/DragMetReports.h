#pragma once
#include "AmbDateTime.h"
#include "ChildFormAvto.h"
#include "MfDocReport.h"
#include "TableRec.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <memory>

class QLineEdit;
class QTabWidget;
class TAmbFldRefLookup;
class TAmbQuery;
class TDBFlt;
class TDateEdit;
class TFldEdit;
class TFltForm;
class TFltSelect;
class TMonthYearEdit;

// The settings of the precious-metal reports in the section "MfDragMetSect": the reference codes
// of gold, silver, platinum and the platinum-group metals, and the centre the reports cover
// (not stored; the workstation's own when made).
class TMfDragMetRepCfg : public QObject {
public:
  TMfDragMetRepCfg();
  static const QStringList& Keys();
  // The stored text, "0" when blank.
  QString Get(int Index) const;
  // Written only when it differs other than in letter case.
  void Set(int Index, const QString& Value);
  // The code as a whole number; anything else counts as 0.
  int Code(int Index) const;
  int Cou = 0;

private:
  QString FValues[4];
};

TMfDragMetRepCfg* DragMetRepCfg();
QString DragMetCfgGet(int Index);
void DragMetCfgSet(int Index, const QString& Value);
// Forgets the instance (the settings of another database follow).
void FreeDragMetRepCfg();

// The inventory list's lines into tmp_TmpMet: one line per asset in use at Date holding any of
// the four metals, numbered by name and inventory number, seven to a page. Where is the
// filter's condition (may be empty); Cou above 0 narrows to one centre.
void FillDragMetInventory(TDateTime Date, const QString& Where, int Cou);
// The balance and movement figures into tmp_TmpMet: one row per configured metal with the
// stock at From and at To and what came and went between them.
void FillDragMetMovement(TDateTime From, TDateTime To, int Cou);
void DropDragMetTable();

// What the inventory's window hands to its report, kept for the rest of the run.
struct TDragOpisChoice {
  QString Number;
  TDateTime Date;
  QString SbdName;
  QString Where;
};
TDragOpisChoice& DragOpisChoice();

// A precious-metal report's window of choices over its own record, which it never stores: its
// OK is "Печать".
class TDragMetChoiceForm : public TChildFormAvto {
  Q_OBJECT
public:
  explicit TDragMetChoiceForm(QWidget* Parent = nullptr) : TChildFormAvto(Parent) {}

  TFldsRec* GetRecord() override { return &FRec; }
  bool SaveRecord(int, TFldsRec*) override { return true; }
  void GetModeName(QString& Text) override { Text.clear(); }
  void GetOkCaption(QString& Text) override { Text = QStringLiteral("Печать"); }
  TTableRec& Rec() { return FRec; }
  // Modal; true on "Печать".
  bool Run() {
    SetModeAndRecord(actChange, &FRec);
    return ShowModal() == mrOk;
  }

protected:
  TTableRec FRec;
};

// "Инвентарная опись драгоценных металлов": the number and date, the card filter and the
// signatures with the four metals.
class TFormDragOpis : public TDragMetChoiceForm {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormDragOpis(QWidget* Parent = nullptr);
  ~TFormDragOpis() override;

  QLineEdit* ENum;
  TDateEdit* EDate;
  QTabWidget* Pages;
  TDBFlt* Flt;
  TFltSelect *FltAcc, *FltSbd, *FltEmp, *FltCou;
  TFldEdit *EMainDol, *EMainFIO, *EFirstDol, *EFirstFIO, *ESecondDol, *ESecondFIO, *EThirdDol, *EThirdFIO, *ENNNDol, *ENNNFIO,
      *EBuhFIO;
  TAmbFldRefLookup *EAurum, *EArgentum, *EPlatinum, *EMPG;

protected:
  void showEvent(QShowEvent* Event) override;

private:
  TFltForm* FFltForm = nullptr;
};

// "Инвентарная опись по драг. металлам" into the template "DragMetOpis": the lines of
// FillDragMetInventory by page ("Pag") and line ("Lst"), the signatures and the organisation.
class TDragMetOpisRep : public TMfDocReport {
  Q_OBJECT
public:
  explicit TDragMetOpisRep(QObject* Owner = nullptr);
  ~TDragMetOpisRep() override;
  void Prepare() override;
  void Execute(bool Print, bool Dialog) override;

private:
  std::unique_ptr<TAmbQuery> FPag, FLst;
};

// The main window's item: 1 print, 2 view, 6 settings, 7 the template.
void RunDragMetInventory(int Kind);

// The period of the movement statement, kept for the rest of the run.
struct TDragMoveChoice {
  TDateTime From, To;
};
TDragMoveChoice& DragMoveChoice();

// "Сведения о движении драг. металлов": the months of the period, the four metals, the names
// of the head and of who draws it up, and the centre.
class TFormDragMove : public TDragMetChoiceForm {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormDragMove(QWidget* Parent = nullptr);

  TMonthYearEdit *EBegMY, *EEndMY;
  TAmbFldRefLookup *EAurum, *EArgentum, *EPlatinum, *EMPG, *ECou;
  TFldEdit *EMainFIO, *EBuhDol, *EBuhFIO;

};

// "Сведения об остатках, поступлении и расходе драг.металлов" into "RepMoveDragMet": one
// source per metal over FillDragMetMovement's rows and the legal entity's requisites.
class TDragMoveRep : public TMfDocReport {
  Q_OBJECT
public:
  explicit TDragMoveRep(QObject* Owner = nullptr);
  ~TDragMoveRep() override;
  void Prepare() override;
  void Execute(bool Print, bool Dialog) override;
};

void RunDragMetMovement(int Kind);
