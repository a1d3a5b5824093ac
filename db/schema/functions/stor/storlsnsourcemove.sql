-- A stored line's source side on its card, moved by p_sign (1 back on, -1 off): the line is
-- given back, a row of nulls when there is no such line.
CREATE OR REPLACE FUNCTION StorLsnSourceMove(p_lsn INTEGER, p_sign INTEGER) RETURNS storlsn LANGUAGE plpgsql AS $$
DECLARE
  l storlsn%ROWTYPE;
BEGIN
  SELECT * INTO l FROM storlsn WHERE KeyLsn = p_lsn;
  IF FOUND AND COALESCE(l.CardSrc, 0) <> 0 AND COALESCE(l.CardDef, 0) IN (1, 3) THEN
    PERFORM StorCardMove(l.CardSrc, p_sign, l.CPacSrc, l.CntSrc, l.SumSrc);
  END IF;
  RETURN l;
END $$;
