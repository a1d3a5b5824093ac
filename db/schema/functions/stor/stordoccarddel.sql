-- Every line of a document off its cards, and back on, in ascending key order: the header's
-- update runs between the two so that the cards follow a changed header.
CREATE OR REPLACE FUNCTION StorDocCardDel(p_doc INTEGER) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v_lsn INTEGER;
BEGIN
  FOR v_lsn IN SELECT KeyLsn FROM storlsn WHERE DocCode = p_doc ORDER BY KeyLsn LOOP
    PERFORM StorLsnCardDel(v_lsn);
  END LOOP;
END $$;
