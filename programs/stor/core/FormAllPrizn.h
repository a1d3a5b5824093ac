#pragma once
#include "ChildFormAvto.h"
#include "TableRec.h"

class QLabel;
class TAmbFldRefLookup;
class TStorDocType;

// "Основные ср-ва для всех позиций": the fixed-asset objects the materials of every line of a
// document are written off from and to, so that the caller stamps them on all lines at once.
// Each side is offered and required as the document type's first attribute says. Writes
// nothing.
class TFormAllPrizn : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormAllPrizn(QWidget* Parent = nullptr);
  ~TFormAllPrizn() override;

  void SetDocType(const TStorDocType* DocType);
  int SrcKey();
  int DstKey();

  QWidget* PMain;
  QLabel* LCaption;
  QWidget* PSrc;
  TAmbFldRefLookup* EOFSrc;
  QWidget* PDst;
  TAmbFldRefLookup* EOFDst;

  TFldsRec* GetRecord() override { return &FRec; }
  void FormShow() override;

private:
  const TStorDocType* FDocType = nullptr;
  TTableRec FRec;
};

// Shows TFormAllPrizn for the document type: True on "Проставить" with the chosen keys (0 for a
// side left empty), False on "Отказ" with both 0.
bool ChooseAllAssets(const TStorDocType* DocType, int& Src, int& Dst);
