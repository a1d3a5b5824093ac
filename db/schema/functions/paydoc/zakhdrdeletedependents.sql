-- A procurement takes its lines, agreements (with their lines) and links with it; the claims it
-- accepted are drawn up again, free for another procurement.
CREATE OR REPLACE FUNCTION ZakHdrDeleteDependents() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  UPDATE ZakClaim SET Status = 1, ZakCode = NULL WHERE ZakCode = OLD.Id;
  DELETE FROM ZakLst WHERE HdrKind = 2 AND HdrCode IN (SELECT Id FROM ZakDopHdr WHERE ZakCode = OLD.Id);
  DELETE FROM ZakLst WHERE HdrKind = 1 AND HdrCode = OLD.Id;
  DELETE FROM ZakDopHdr WHERE ZakCode = OLD.Id;
  DELETE FROM ZakByCont WHERE ZakCode = OLD.Id;
  DELETE FROM TblToTbl WHERE SrcTbl = 'zakhdr' AND SrcId = OLD.Id;
  RETURN OLD;
END $$;
