-- Payment orders paid under a procurement: executed, under one of its contracts, with the
-- procurement's code (and COSGU apart, or written after the code).
CREATE OR REPLACE VIEW ZakPaidPlp AS
SELECT c.ZakCode, p.keyplp, p.SumDoc, p.DateReg
FROM ZakContracts c
JOIN ZakHdr h ON h.Id = c.ZakCode
JOIN plp p ON p.CntCode = c.KeyCnt
WHERE COALESCE(p.FlgExec, 0) <> 0
  AND ((COALESCE(p.BCCFix, '') = COALESCE(h.Cbc, '') AND COALESCE(p.Cosgu, '') = COALESCE(h.COSGU, ''))
       OR COALESCE(p.BCCFix, '') = COALESCE(h.Cbc, '') || COALESCE(h.COSGU, ''));
-- A view is only read: the administrators' rights on new tables are not for it.
REVOKE ALL ON ZakPaidPlp FROM amb_admin;
