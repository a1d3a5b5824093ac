-- Takes a stored line off the cards it is on: exactly what StorLsnCardAdd put there.
CREATE OR REPLACE FUNCTION StorLsnCardDel(p_lsn INTEGER) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  l storlsn%ROWTYPE;
BEGIN
  l := StorLsnSourceMove(p_lsn, 1);
  IF COALESCE(l.CardDst, 0) <> 0 AND COALESCE(l.CardDef, 0) IN (2, 3) THEN
    PERFORM StorCardMove(l.CardDst, -1, l.CntPac, l.Cnt, l.SumDst);
  END IF;
END $$;
