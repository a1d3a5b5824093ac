#pragma once
#include "AmbDateTime.h"
#include "Currency.h"

#include <QtCore/QString>
#include <vector>

class TAmbQuery;

// What the write-off from acts needs of a stock document type.
struct TActWriteOffType {
  int CDefSrc = 0;  // source card file; 0: the type does not take from cards
  bool CntSrc = false;
  bool CostSrc = false;
  bool CostDst = false;
  bool AccLstSrc = false;
  bool AccLstDst = false;
};

// What it needs of the stock document.
struct TActWriteOffDoc {
  int KeyDoc = 0;
  int RspSrc = 0;
  int SklSrc = 0;
  QString AccSrc;
  QString AccDst;
  int MainOper = 0;
};

// One proposed stock line: a part of an act line's remainder, with or without a card.
struct TActMaterialRow {
  int KeyLsn = 0;
  int ActKeyLsn = 0;
  int ActHdrCode = 0;
  QString ActRegNum;
  TDateTime ActRegDate;
  QString ActName;
  int CardSrc = 0;
  int NomSrc = 0;
  QString NomSrcName;
  int PacSrc = 0;
  QString PacSrcName;
  Quantity CPacSrc;
  Quantity EdpSrc;
  Currency CostSrc;
  Currency SumSrc;
  int CardDst = 0;
  int NomDst = 0;
  int PacDst = 0;
  QString PacDstName;
  Quantity CntPac;
  Quantity EdpDst;
  Currency CostDst;
  Currency SumDst;
  QString AccSrc;
  QString AccDst;
  int Oper = 0;
  // The act's units this row writes off: the link's Cnt.
  Quantity Units;
};

// Packs of a card that hold Units of the nomenclature; a card without a coefficient counts 1.
Quantity StorUnitsToPacks(Quantity Units, Quantity EdPac);
Quantity StorPacksToUnits(Quantity Packs, Quantity EdPac);

// The proposal of the write-off from acts: the remainders of the chosen acts' lines split over
// the issuing warehouse's cards, oldest first, then cheapest. Works on temporary tables of the
// query's connection only; nothing permanent is written.
class TActMaterials {
public:
  TActMaterials(const TActWriteOffType& Type, const TActWriteOffDoc& Doc);

  // Acts to take the lines of, and an optional condition on "Lsn.NomCode" made by the acts
  // list's filter writer.
  std::vector<int> ActKeys;
  QString NomCond;

  // Empties the rows and refills them; the temporary tables are dropped on every path.
  void FillActMaterials(TAmbQuery* Query);
  const std::vector<TActMaterialRow>& Rows() const { return FRows; }
  std::vector<TActMaterialRow>& Rows() { return FRows; }

  // Puts the card on the row; from a row that had no card on, the following card-less rows of
  // its nomenclature take the card too.
  void ApplyCardToRow(TAmbQuery* Query, int Row, int CardKey);

  // The type's reconciliation of source and destination columns on every row; false with
  // Message and the row when a required debit account is missing.
  bool CheckRows(QString& Message, int& BadRow);

private:
  struct TActLine {
    int KeyLsn = 0, HdrCode = 0, NomCode = 0, CodeIzm = 0;
    QString RegNum, NomName, PacName;
    TDateTime RegDate;
    Quantity Rest;
    Currency Cost;
  };
  void AllocateActLinesToCards(TAmbQuery* Query, const TActLine& Line);
  void AppendActMaterialRow(const TActLine& Line, int Card, int PacSrc, int PacDst, const QString& PacSrcName,
                            const QString& PacDstName, Currency CostSrc, Currency CostDst, const QString& Account, Quantity Edp,
                            Quantity Packs, Quantity Units);
  bool SumSrcShown() const { return FType.CostSrc; }
  bool SumDstShown() const { return FType.CostDst || (FType.CostSrc && FType.CntSrc); }

  TActWriteOffType FType;
  TActWriteOffDoc FDoc;
  std::vector<TActMaterialRow> FRows;
};
