-- One cash balance per day and key, whoever saves it: a missing code or fund flag counts as
-- empty, a missing place, budget, source or centre only matches another missing one.
DELETE FROM KassOst o USING KassOst n
 WHERE o.Id < n.Id
   AND o.Place IS NOT DISTINCT FROM n.Place AND o.DateReg IS NOT DISTINCT FROM n.DateReg
   AND o.BudCode IS NOT DISTINCT FROM n.BudCode AND o.SrcFin IS NOT DISTINCT FROM n.SrcFin
   AND o.RegCode IS NOT DISTINCT FROM n.RegCode
   AND COALESCE(o.CBC,'') = COALESCE(n.CBC,'') AND COALESCE(o.COSGU,'') = COALESCE(n.COSGU,'')
   AND COALESCE(o.FondStat,0) = COALESCE(n.FondStat,0);
CREATE UNIQUE INDEX IF NOT EXISTS kassost_key
  ON KassOst (Place, DateReg, BudCode, SrcFin, RegCode, COALESCE(CBC,''), COALESCE(COSGU,''), COALESCE(FondStat,0))
  NULLS NOT DISTINCT;
