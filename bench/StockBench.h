#pragma once
// The stock the statement benchmarks of stor work on: 20,000 cards of five card files over
// 1,000,000 transfer lines between them in 50,000 documents of 2025, in the plan "P1".
#include <QtCore/QString>

namespace amb::bench {

inline constexpr int kStockCards = 20000;
inline constexpr int kStockLines = 1000000;
inline constexpr int kStockDocs = 50000;

// The stock's rows over Items items of nomenclature (every second one counted in "шт"), the card
// of number g holding the item whose key is NomCode (an expression of g).
inline QString StockSql(int Items, const QString& NomCode) {
  return QStringLiteral(
             "INSERT INTO reference (code, type, shifr, name) VALUES (9001, 'EDIZM', 'шт', 'штука') ON CONFLICT DO NOTHING;"
             "INSERT INTO Nomenclature (keyNom, shifr, name, del, path, flggrp, CodeIzm)"
             " SELECT 9000000+g, 'Н'||g, 'Материал '||g, 0, '\\', ' ', CASE WHEN mod(g,2)=0 THEN 9001 END FROM generate_series(1,%4) g;"
             "INSERT INTO storcard (KeyCard, DefCode, NomCode, EdPac, Cost, Plan_Id, RestDate, RestCntPac, RestCnt, RestSum, Account)"
             " SELECT g, 1 + mod(g,5), %5, 1 + mod(g,3), 10, 'P1', '2025-01-01', 1000, 1000*(1 + mod(g,3)), 10000, '105.36'"
             " FROM generate_series(1,%1) g;"
             "INSERT INTO stordoc (KeyDoc, DefCode, NumReg, DateReg, Plan_Id)"
             " SELECT g, 1, g::text, '2025-01-01'::timestamp + mod(g,365) * interval '1 day', 'P1' FROM generate_series(1,%3) g;"
             "INSERT INTO storlsn (DocCode, CardSrc, CardDst, CPacSrc, CntSrc, SumSrc, CntPac, Cnt, SumDst)"
             " SELECT 1 + mod(g,%3), 1 + mod(g*7,%1), 1 + mod(g*13,%1), 1 + mod(g,4), 1 + mod(g,4), 10.0001*(1 + mod(g,4)),"
             " (1 + mod(g,4))*0.5, 1 + mod(g,4), 10.0001*(1 + mod(g,4))"
             " FROM generate_series(1,%2) g;"
             "ANALYZE storcard; ANALYZE stordoc; ANALYZE storlsn; ANALYZE Nomenclature;")
      .arg(kStockCards)
      .arg(kStockLines)
      .arg(kStockDocs)
      .arg(Items)
      .arg(NomCode);
}

}  // namespace amb::bench
