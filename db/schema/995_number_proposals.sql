-- The number a program proposes for a new document runs on from the highest of every centre's
-- documents: the numbers are the office's, and a clerk who sees only his centre's rows would
-- propose a number that another centre's document already holds. These functions give the
-- highest number and nothing else of the rows the clerk does not see.

GRANT SELECT ON ZakHdr, ZakClaim, ZakPlanHdr, MfShzHdr, pay TO amb_definer;
