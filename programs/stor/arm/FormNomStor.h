#pragma once
#include "ChildFormAvto.h"
#include "GridNom.h"
#include "GridTools.h"

class QLabel;
class TAmbFldRefLookup;
class TAmbPageControl;
class TFldEdit;

// The nomenclature edit window of stor: the common window with the page "Драг.металлы".
class TFormNomStor : public TFormNom {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormNomStor(QWidget* Parent = nullptr);
  TAmbPageControl* Pages;
  TFormClass GetPageFormClass(int Index) override;
};

// The precious metals of one nomenclature item (the master row), on the page of its window.
class TGridNomDragMet : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridNomDragMet(QWidget* Parent = nullptr);

  int NomKey();
  TFldsRec* CreateRecord() override;
  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  void SetupFields(TDataSet* DataSet) override;
  void CheckAction(int& Action, const Variant& Key) override;
  TFormClass GetEditFormClass(int Action) override;
  bool SetupEditForm(int Action, TAmbForm* Form) override;
};

// "Драг. металлы": the kind of metal and its weight in grams.
class TFormNomDragMet : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormNomDragMet(QWidget* Parent = nullptr);
  ~TFormNomDragMet() override;
  QWidget* PTop;
  QLabel* LVidMet;
  TAmbFldRefLookup* EVidMet;
  QLabel* LWeight;
  TFldEdit* EWeight;
  void SetRecord(TFldsRec* Rec) override;
  bool CheckBeforeSave() override;
};

inline constexpr int kMetalKindsRef = 3203;
inline const QString kWeightFormat = QStringLiteral("0.#######;; ");

// With On the nomenclature reference edits its rows in TFormNomStor, else in the common window.
void UseNomStorForm(bool On);
