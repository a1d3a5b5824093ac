-- Counts and sums of every procurement in one pass.
CREATE OR REPLACE VIEW ZakHdrSums AS
SELECT h.Id,
  COALESCE(l.LstCnt, 0) LstCnt, l.LstSumAll,
  COALESCE(d.DopCnt, 0) DopCnt, d.DopSumAll,
  b.SumPay,
  pp.SumPP, COALESCE(pp.CntPlp, 0) CntPlp,
  COALESCE(h.Cost, 0) - COALESCE(pp.SumPP, 0) SumOst
FROM ZakHdr h
LEFT JOIN (SELECT HdrCode, COUNT(Id) LstCnt, SUM(SumAll) LstSumAll FROM ZakLst WHERE HdrKind = 1 GROUP BY HdrCode) l
  ON l.HdrCode = h.Id
LEFT JOIN (SELECT ZakCode, COUNT(Id) DopCnt, SUM(SumAll) DopSumAll FROM ZakDopHdr GROUP BY ZakCode) d
  ON d.ZakCode = h.Id
LEFT JOIN (SELECT t.SrcId, SUM(bl.SumPay) SumPay FROM TblToTbl t JOIN bill bl ON bl.keybill = t.DstId
           WHERE t.SrcTbl = 'zakhdr' AND t.DstTbl = 'bill' GROUP BY t.SrcId) b
  ON b.SrcId = h.Id
LEFT JOIN (SELECT ZakCode, SUM(SumDoc) SumPP, COUNT(DateReg) CntPlp FROM ZakPaidPlp GROUP BY ZakCode) pp
  ON pp.ZakCode = h.Id;
-- A view is only read: the administrators' rights on new tables are not for it.
REVOKE ALL ON ZakHdrSums FROM amb_admin;
