CREATE OR REPLACE FUNCTION public.stordoccardadd(p_doc integer)
 RETURNS void
 LANGUAGE plpgsql
AS $function$
DECLARE
  d stordoc%ROWTYPE;
  v_lsn INTEGER;
  v_bad INTEGER;
BEGIN
  SELECT * INTO d FROM stordoc WHERE KeyDoc = p_doc;
  DROP TABLE IF EXISTS tmp_cardadd_lsn, tmp_cardadd_grp, tmp_cardadd_new, tmp_cardadd_move;
  CREATE TEMP TABLE tmp_cardadd_lsn ON COMMIT DROP AS
    SELECT l.KeyLsn, COALESCE(l.CardDef, 0) AS CardDef, COALESCE(l.CardSrc, 0) AS CardSrc,
           COALESCE(l.CPacSrc, 0) AS CPacSrc, COALESCE(l.CntSrc, 0) AS CntSrc, COALESCE(l.SumSrc, 0) AS SumSrc,
           COALESCE(l.CntPac, 0) AS CntPac, COALESCE(l.Cnt, 0) AS Cnt, COALESCE(l.SumDst, 0) AS SumDst,
           COALESCE(d.DefCode, l.DefCode) AS DocDef, t.CDefDst AS Def, COALESCE(f.Cost, 0) = 2 AS Avg,
           COALESCE(l.BudCode, 0) AS Bud, COALESCE(l.NomDst, 0) AS Nom, COALESCE(d.RspDst, 0) AS Rsp,
           COALESCE(d.SklDst, 0) AS Skl, COALESCE(l.AccDst, '') AS Acc, COALESCE(l.PacDst, 0) AS Pac,
           round(COALESCE(NULLIF(l.EdpDst, 0), 1), 2) AS Edp, COALESCE(l.Cbc, '') AS Cbc, COALESCE(d.Plan_Id, '') AS PlanId,
           CASE WHEN COALESCE(f.Cost, 0) = 2 THEN 0 ELSE round(COALESCE(l.CostDst, 0), 2) END AS Cost,
           NULL::INTEGER AS Grp
      FROM storlsn l
      LEFT JOIN stordocdef t ON t.keydoc = COALESCE(d.DefCode, l.DefCode)
      LEFT JOIN storcarddef f ON f.KeyCard = t.CDefDst
     WHERE l.DocCode = p_doc;
  SELECT DocDef INTO v_bad FROM tmp_cardadd_lsn WHERE CardDef IN (2, 3) AND COALESCE(Def, 0) = 0 ORDER BY KeyLsn LIMIT 1;
  IF FOUND THEN
    RAISE EXCEPTION 'Тип документа % не задает картотеку получателя', v_bad USING ERRCODE = 'UA001';
  END IF;
  -- Lines that go on one card form a group.
  UPDATE tmp_cardadd_lsn x SET Grp = g.Grp
    FROM (SELECT KeyLsn, dense_rank() OVER (ORDER BY Def, Bud, Nom, Rsp, Skl, Acc, Pac, Edp, Cbc, PlanId, Cost)::int AS Grp
            FROM tmp_cardadd_lsn WHERE CardDef IN (2, 3)) g
   WHERE g.KeyLsn = x.KeyLsn;
  -- Two writers of equal lines meet here instead of making two equal cards; every card's point
  -- in one call.
  PERFORM AmbSerialize('storcard', ARRAY(SELECT DISTINCT concat_ws('|', Def, Bud, Nom, Rsp, Skl, Acc, Pac) FROM tmp_cardadd_lsn WHERE Grp IS NOT NULL));
  CREATE TEMP TABLE tmp_cardadd_grp ON COMMIT DROP AS
    SELECT g.*, c.KeyCard AS Card
      FROM (SELECT DISTINCT ON (Grp) Grp, KeyLsn AS First, Def, Avg, Bud, Nom, Rsp, Skl, Acc, Pac, Edp, Cbc, PlanId, Cost
              FROM tmp_cardadd_lsn WHERE Grp IS NOT NULL ORDER BY Grp, KeyLsn) g
      LEFT JOIN LATERAL (
        SELECT c.KeyCard FROM storcard c
         WHERE c.DefCode = g.Def AND COALESCE(c.BudCode, 0) = g.Bud AND COALESCE(c.NomCode, 0) = g.Nom
           AND COALESCE(c.RspCode, 0) = g.Rsp AND COALESCE(c.SklCode, 0) = g.Skl AND COALESCE(c.Account, '') = g.Acc
           AND COALESCE(c.PacCode, 0) = g.Pac AND round(COALESCE(c.EdPac, 1), 2) = g.Edp AND COALESCE(c.Cbc, '') = g.Cbc
           AND COALESCE(c.Plan_Id, '') = g.PlanId AND (g.Avg OR round(COALESCE(c.Cost, 0), 2) = g.Cost)
         ORDER BY c.KeyCard DESC LIMIT 1) c ON true;
  -- Each card's moves: off the source card, onto the destination card.
  CREATE TEMP TABLE tmp_cardadd_move ON COMMIT DROP AS
    SELECT m.Card, m.Grp, count(*) AS Moves, sum(m.CntPac) AS CntPac, sum(m.Cnt) AS Cnt, sum(m.Sum) AS Sum
      FROM (SELECT CardSrc AS Card, NULL::INTEGER AS Grp, -CPacSrc AS CntPac, -CntSrc AS Cnt, -SumSrc AS Sum
              FROM tmp_cardadd_lsn WHERE CardSrc <> 0 AND CardDef IN (1, 3)
            UNION ALL
            SELECT g.Card, CASE WHEN g.Card IS NULL THEN x.Grp END, x.CntPac, x.Cnt, x.SumDst
              FROM tmp_cardadd_lsn x JOIN tmp_cardadd_grp g ON g.Grp = x.Grp) m
     GROUP BY m.Card, m.Grp;
  IF EXISTS (SELECT 1 FROM tmp_cardadd_move m
               LEFT JOIN storcard c ON c.KeyCard = m.Card
               LEFT JOIN storcarddef f ON f.KeyCard = c.DefCode
               LEFT JOIN tmp_cardadd_grp g ON g.Grp = m.Grp
              WHERE m.Moves > 1 AND (f.Cost = 2 OR (m.Card IS NULL AND g.Avg))
                AND COALESCE(c.CntPac, 0) + m.CntPac = 0) THEN
    FOR v_lsn IN SELECT KeyLsn FROM storlsn WHERE DocCode = p_doc ORDER BY KeyLsn LOOP
      PERFORM StorLsnCardAdd(v_lsn);
    END LOOP;
    RETURN;
  END IF;
  CREATE TEMP TABLE tmp_cardadd_new ON COMMIT DROP AS
    SELECT Grp, nextval(pg_get_serial_sequence('storcard', 'keycard'))::int AS Card
      FROM tmp_cardadd_grp WHERE Card IS NULL ORDER BY First;
  INSERT INTO storcard (KeyCard, DefCode, Place, RspCode, SklCode, Account, NomCode, PacCode, EdPac, Cost,
                        CntPac, Cnt, CurSum, RestCntPac, RestCnt, RestSum, FlgEdit, BudCode, Reg,
                        SbdCode, Cbc, Plan_Id)
  SELECT n.Card, g.Def, d.Place, COALESCE(d.RspDst, 0), COALESCE(d.SklDst, 0), l.AccDst, COALESCE(l.NomDst, 0),
         COALESCE(l.PacDst, 0), COALESCE(NULLIF(l.EdpDst, 0), 1), COALESCE(l.CostDst, 0),
         0, 0, 0, 0, 0, 0, 0, COALESCE(l.BudCode, 0), COALESCE(d.DstReg, d.Reg, l.Reg),
         COALESCE(d.SbdDst, 0), NULLIF(l.Cbc, ''), d.Plan_Id
    FROM tmp_cardadd_new n JOIN tmp_cardadd_grp g ON g.Grp = n.Grp JOIN storlsn l ON l.KeyLsn = g.First
   ORDER BY n.Card;
  UPDATE tmp_cardadd_grp g SET Card = n.Card FROM tmp_cardadd_new n WHERE n.Grp = g.Grp;
  UPDATE tmp_cardadd_move m SET Card = n.Card FROM tmp_cardadd_new n WHERE m.Card IS NULL AND n.Grp = m.Grp;
  UPDATE storlsn l SET CardDst = g.Card
    FROM tmp_cardadd_lsn x JOIN tmp_cardadd_grp g ON g.Grp = x.Grp
   WHERE l.DocCode = p_doc AND l.KeyLsn = x.KeyLsn AND l.CardDst IS DISTINCT FROM g.Card;
  UPDATE storcard c
     SET CntPac = COALESCE(c.CntPac, 0) + m.CntPac,
         Cnt = COALESCE(c.Cnt, 0) + m.Cnt,
         CurSum = COALESCE(c.CurSum, 0) + m.Sum
    FROM (SELECT Card, sum(CntPac) AS CntPac, sum(Cnt) AS Cnt, sum(Sum) AS Sum FROM tmp_cardadd_move GROUP BY Card) m
   WHERE c.KeyCard = m.Card;
  UPDATE storcard c
     SET Cost = round(c.CurSum / c.CntPac, 2)
    FROM storcarddef f
   WHERE c.KeyCard IN (SELECT Card FROM tmp_cardadd_move) AND f.KeyCard = c.DefCode AND f.Cost = 2
     AND COALESCE(c.CntPac, 0) <> 0;
END $function$;
