-- Takes a stored line off the cards it is on: exactly what StorLsnCardAdd put there.
CREATE OR REPLACE FUNCTION StorLsnCardDel(p_lsn INTEGER) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  l storlsn%ROWTYPE;
BEGIN
  SELECT * INTO l FROM storlsn WHERE KeyLsn = p_lsn;
  IF NOT FOUND THEN
    RETURN;
  END IF;
  IF COALESCE(l.CardSrc, 0) <> 0 AND COALESCE(l.CardDef, 0) IN (1, 3) THEN
    PERFORM StorCardMove(l.CardSrc, 1, l.CPacSrc, l.CntSrc, l.SumSrc);
  END IF;
  IF COALESCE(l.CardDst, 0) <> 0 AND COALESCE(l.CardDef, 0) IN (2, 3) THEN
    PERFORM StorCardMove(l.CardDst, -1, l.CntPac, l.Cnt, l.SumDst);
  END IF;
END $$;
