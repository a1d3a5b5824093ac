-- An issue may not leave its card below zero. Runs after the line's card procedures in the
-- line's transaction: their update of the card holds its row, so a second writer of the same
-- card waits here and then sees what the first one left.
CREATE OR REPLACE FUNCTION StorCardCheckRest(p_card INTEGER) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v_rest NUMERIC;
BEGIN
  IF COALESCE(p_card, 0) = 0 THEN
    RETURN;
  END IF;
  SELECT round(COALESCE(CntPac, 0), 3) INTO v_rest FROM storcard WHERE KeyCard = p_card FOR UPDATE;
  IF v_rest < 0 THEN
    RAISE EXCEPTION '%', 'НЕЛЬЗЯ СПИСАТЬ!!!' || E'\r\n' || 'На карточке останется отрицательное количество: ' || StorQtyText(v_rest)
      USING ERRCODE = 'UA001';
  END IF;
END $$;
