#pragma once
#include "ChildFormAvto.h"
#include "EditorsFwd.h"
#include "GridTools.h"
#include "GridZakLst.h"

#include <QtCore/QList>
#include <memory>

// Confirms those of the claim lines Keys not confirmed yet with their requested values, by
// user UserCode.
void ZakConfirmClaimLines(const QList<int>& Keys, int UserCode);

// The lines of one claim: per line its confirmed version (money green) and, when it differs,
// its requested one, then the claimed and the confirmed totals.
class TGridZakClmLst : public TGridZakPage {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridZakClmLst(QWidget* Parent = nullptr);

  QAction* BtnConfirm = nullptr;

  // "Подтвердить": the marked lines, or the current one.
  bool ConfirmMarked();

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void CheckAction(int& Action, const Variant& Key) override;
  void PrepareQuery() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void GetOrderBy(QString& Text) override;
  void SetupFields(TDataSet* DataSet) override;
  void GetCommandEnabled(QObject* Control, bool& Enabled) override;

  // Values of the data-set row Row (-1: the current one).
  int RowValue(const char* Field, int Row = -1) const;

private:
  void DrawCell(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, unsigned State);
};

// "Спецификация" of a claim: the requested version and the confirmed one.
class TFormZakClmLst : public TFormZakLineBase {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormZakClmLst(QWidget* Parent = nullptr);

  struct TPanel {
    QWidget* Box = nullptr;
    TAmbFldRefLookup* ENomCode = nullptr;
    TFldEdit* ESumAll = nullptr;
    TFldEdit* EQuantity = nullptr;
    TAmbFldRefLookup* EEdIzm = nullptr;
    TFldEdit* ECost = nullptr;
    TFldEdit* EOKDP = nullptr;
    TFldEdit* EOrd = nullptr;
    TAmbFldRefLookup* ECOSGU = nullptr;
    TFldEdit* EModel = nullptr;
    TFldEdit* EDescr = nullptr;
    TFldEdit* ECbc = nullptr;
    TFldEdit* EOKPD = nullptr;
  };

  TPanel Requested;
  TPanel Confirmed;
  TFldCheckBox* EConfirm;

  void SetRecord(TFldsRec* Rec) override;
  void ApplyModeToControls() override;
  void ConfirmClick();
  void NomCodeUpdateRecord(const QString& Prefix);
  void RecalcSums(const QString& Prefix);

private:
  void BuildPanel(TPanel& P, const QString& Prefix, const QString& Caption);
  TZakLineInputs FInputs[2];
};
