-- The contracts of procurements: the linked ones (that still exist) with all their corrections,
-- corrections of corrections included. UNION drops a pair already reached, so a chain of BOCode
-- that loops back ends there.
CREATE OR REPLACE VIEW ZakContracts AS
WITH RECURSIVE c(ZakCode, KeyCnt) AS (
  SELECT z.ZakCode, a.KeyCnt FROM ZakByCont z JOIN AmbContract a ON a.KeyCnt = z.CntCode
  UNION
  SELECT c.ZakCode, a.KeyCnt FROM c JOIN AmbContract a ON a.BOCode = c.KeyCnt
)
SELECT ZakCode, KeyCnt FROM c;
-- A view is only read: the administrators' rights on new tables are not for it.
REVOKE ALL ON ZakContracts FROM amb_admin;
