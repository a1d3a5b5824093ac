#pragma once
#include "CustomGridStyle.h"

// Movement lines by direction: receipt, transfer, write-off.
class TMFMoveGridStyle : public TCustomGridStyle {
public:
  TMFMoveGridStyle();
  int ItemIndexFor(TDataSet* DataSet) override;
};

// Cards in use and written off.
class TMFCardGridStyle : public TCustomGridStyle {
public:
  TMFCardGridStyle();
  int ItemIndexFor(TDataSet* DataSet) override;
};

// The program's two styles, made by the workstation start; null before.
extern TMFMoveGridStyle* GridStyleMoves;
extern TMFCardGridStyle* GridStyleCards;
void CreateAssetsGridStyles();
void FreeAssetsGridStyles();
