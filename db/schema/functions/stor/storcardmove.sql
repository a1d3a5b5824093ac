-- Adds (p_sign 1) or removes (p_sign -1) quantity and sum on a card; an average-priced card
-- takes the price of what it holds.
CREATE OR REPLACE FUNCTION StorCardMove(p_card INTEGER, p_sign INTEGER, p_cntpac NUMERIC, p_cnt NUMERIC, p_sum NUMERIC)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  UPDATE storcard c
     SET CntPac = COALESCE(c.CntPac, 0) + p_sign * COALESCE(p_cntpac, 0),
         Cnt = COALESCE(c.Cnt, 0) + p_sign * COALESCE(p_cnt, 0),
         CurSum = COALESCE(c.CurSum, 0) + p_sign * COALESCE(p_sum, 0)
   WHERE c.KeyCard = p_card;
  UPDATE storcard c
     SET Cost = round(c.CurSum / c.CntPac, 2)
    FROM storcarddef d
   WHERE c.KeyCard = p_card AND d.KeyCard = c.DefCode AND d.Cost = 2 AND COALESCE(c.CntPac, 0) <> 0;
END $$;
