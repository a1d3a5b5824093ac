-- The card that destination values go on: of the card file's cards whose splitting attributes
-- equal them, the latest. The caller gives them as compared: empty ones as 0 or '', the units
-- per package and the price rounded to kopecks; an average-priced card file does not compare
-- the price. Plain SQL, so the caller's statement takes it in and the cards come by their index.
CREATE OR REPLACE FUNCTION StorCardLatest(p_def INTEGER, p_bud INTEGER, p_nom INTEGER, p_rsp INTEGER, p_skl INTEGER,
                                          p_acc TEXT, p_pac INTEGER, p_edp NUMERIC, p_cbc TEXT, p_plan TEXT,
                                          p_avg BOOLEAN, p_cost NUMERIC)
RETURNS SETOF INTEGER LANGUAGE sql STABLE AS $$
  SELECT c.KeyCard FROM storcard c
   WHERE c.DefCode = p_def AND COALESCE(c.NomCode, 0) = p_nom AND COALESCE(c.BudCode, 0) = p_bud
     AND COALESCE(c.RspCode, 0) = p_rsp AND COALESCE(c.SklCode, 0) = p_skl AND COALESCE(c.Account, '') = p_acc COLLATE "C"
     AND COALESCE(c.PacCode, 0) = p_pac AND round(COALESCE(c.EdPac, 1), 2) = p_edp AND COALESCE(c.Cbc, '') = p_cbc
     AND COALESCE(c.Plan_Id, '') = p_plan AND (p_avg OR round(COALESCE(c.Cost, 0), 2) = p_cost)
   ORDER BY c.KeyCard DESC LIMIT 1
$$;
