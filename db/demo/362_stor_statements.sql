-- The entries of the workplace's stock lines, for the turnovers by accounts and the
-- reconciliation with the ledger: each line posts its amount on its own accounts, except the
-- issue, whose entry was made short by hand (a difference the reconciliation lists).
UPDATE storlsn l SET SumProv = COALESCE(NULLIF(l.SumDst, 0), l.SumSrc)
  FROM stordoc d
 WHERE d.KeyDoc = l.DocCode AND d.Place = '36' AND COALESCE(l.SumProv, 0) = 0;
INSERT INTO BUHPROV (Plan_Id, Place, Shuser, DateReg, DateDoc, NumDoc, Deb, Cre, SumPrv, Comm, BudCode, Reg, DebReg, CreReg,
                     Table_Id, Doc_Id, HTable_Id, HDoc_Id)
SELECT d.Plan_Id, d.Place, d.Shuser, d.DateReg, d.DateReg, d.NumReg,
       COALESCE(NULLIF(l.AccDst, ''), '401.20'), COALESCE(NULLIF(l.AccSrc, ''), '302.34'),
       CASE WHEN d.DefCode = 2 THEN l.SumProv - 100 ELSE l.SumProv END, d.Comm, d.BudCode, d.Reg, d.Reg, d.Reg,
       'storlsn', l.KeyLsn, 'stordoc', d.KeyDoc
  FROM storlsn l JOIN stordoc d ON d.KeyDoc = l.DocCode
 WHERE d.Place = '36' AND NOT EXISTS (SELECT 1 FROM BUHPROV p WHERE p.Table_Id = 'storlsn' AND p.Doc_Id = l.KeyLsn);
