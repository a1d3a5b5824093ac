-- Books every line of a document on its cards at once, leaving what booking them one by one in
-- key order leaves: a line goes on the latest card of its attributes, lines of equal attributes
-- that find none share the card made for the first of them, new cards are made in the order of
-- their first lines.
CREATE OR REPLACE FUNCTION public.stordoccardadd(p_doc integer)
 RETURNS void
 LANGUAGE plpgsql
AS $function$
DECLARE
  d stordoc%ROWTYPE;
  v_lsn INTEGER;
  v_bad INTEGER;
  v_one_by_one BOOLEAN;
  v_card_seq REGCLASS := pg_get_serial_sequence('storcard', 'keycard')::regclass;
BEGIN
  SELECT * INTO d FROM stordoc WHERE KeyDoc = p_doc;
  SELECT COALESCE(d.DefCode, l.DefCode) INTO v_bad
    FROM storlsn l LEFT JOIN stordocdef t ON t.keydoc = COALESCE(d.DefCode, l.DefCode)
   WHERE l.DocCode = p_doc AND COALESCE(l.CardDef, 0) IN (2, 3) AND COALESCE(t.CDefDst, 0) = 0
   ORDER BY l.KeyLsn LIMIT 1;
  IF FOUND THEN
    RAISE EXCEPTION 'Тип документа % не задает картотеку получателя', v_bad USING ERRCODE = 'UA001';
  END IF;
  -- Two writers of equal lines meet here instead of making two equal cards; every card's point
  -- in one call, before the cards are looked at.
  PERFORM AmbSerialize('storcard', ARRAY(
    SELECT concat_ws('|', t.CDefDst, COALESCE(l.BudCode, 0), COALESCE(l.NomDst, 0), COALESCE(d.RspDst, 0),
                              COALESCE(d.SklDst, 0), COALESCE(l.AccDst, ''), COALESCE(l.PacDst, 0))
      FROM storlsn l JOIN stordocdef t ON t.keydoc = COALESCE(d.DefCode, l.DefCode)
     WHERE l.DocCode = p_doc AND COALESCE(l.CardDef, 0) IN (2, 3)));
  -- One statement whose parts meet tables by key only. Equal lines find the same card, so only
  -- the lines that find none are grouped by their attributes, to share the card made for the
  -- first of them.
  WITH x AS (
    SELECT s.*, k.KeyCard AS Found
      FROM (SELECT l.KeyLsn, l.CardDst, COALESCE(l.CntPac, 0) AS CntPac, COALESCE(l.Cnt, 0) AS Cnt, COALESCE(l.SumDst, 0) AS SumDst,
                   t.CDefDst AS Def, COALESCE(f.Cost, 0) = 2 AS Avg,
                   COALESCE(l.BudCode, 0) AS Bud, COALESCE(l.NomDst, 0) AS Nom, COALESCE(d.RspDst, 0) AS Rsp,
                   COALESCE(d.SklDst, 0) AS Skl, COALESCE(l.AccDst, '') AS Acc, COALESCE(l.PacDst, 0) AS Pac,
                   round(COALESCE(NULLIF(l.EdpDst, 0), 1), 2) AS Edp, COALESCE(l.Cbc, '') AS Cbc, COALESCE(d.Plan_Id, '') AS PlanId,
                   CASE WHEN COALESCE(f.Cost, 0) = 2 THEN 0 ELSE round(COALESCE(l.CostDst, 0), 2) END AS Cost
              FROM storlsn l
              JOIN stordocdef t ON t.keydoc = COALESCE(d.DefCode, l.DefCode)
              LEFT JOIN storcarddef f ON f.KeyCard = t.CDefDst
             WHERE l.DocCode = p_doc AND COALESCE(l.CardDef, 0) IN (2, 3)) s
      LEFT JOIN LATERAL StorCardLatest(s.Def, s.Bud, s.Nom, s.Rsp, s.Skl, s.Acc, s.Pac, s.Edp, s.Cbc, s.PlanId, s.Avg, s.Cost) k(KeyCard)
        ON true),
  g AS (
    -- The lines without a card, each with the first line of its attributes and their moves.
    SELECT x.*, min(x.KeyLsn) OVER w AS First, count(*) OVER w AS Moves, sum(x.CntPac) OVER w AS GCntPac,
           sum(x.Cnt) OVER w AS GCnt, sum(x.SumDst) OVER w AS GSum
      FROM x WHERE x.Found IS NULL
    WINDOW w AS (PARTITION BY x.Def, x.Bud, x.Nom, x.Rsp, x.Skl, x.Acc, x.Pac, x.Edp, x.Cbc, x.PlanId, x.Cost)),
  m AS (
    -- Each existing card's moves: off the source card, onto the destination card.
    SELECT v.Card, count(*) AS Moves, sum(v.CntPac) AS CntPac, sum(v.Cnt) AS Cnt, sum(v.Sum) AS Sum
      FROM (SELECT l.CardSrc AS Card, -COALESCE(l.CPacSrc, 0) AS CntPac, -COALESCE(l.CntSrc, 0) AS Cnt, -COALESCE(l.SumSrc, 0) AS Sum
              FROM storlsn l WHERE l.DocCode = p_doc AND COALESCE(l.CardSrc, 0) <> 0 AND COALESCE(l.CardDef, 0) IN (1, 3)
            UNION ALL
            SELECT x.Found, x.CntPac, x.Cnt, x.SumDst FROM x WHERE x.Found IS NOT NULL) v
     GROUP BY v.Card),
  chk AS (
    -- An average-priced card that several moves empty keeps the price of the moves before the
    -- last: only one by one tells it.
    SELECT EXISTS (SELECT 1 FROM m JOIN storcard c ON c.KeyCard = m.Card JOIN storcarddef f ON f.KeyCard = c.DefCode
                    WHERE m.Moves > 1 AND f.Cost = 2 AND COALESCE(c.CntPac, 0) + m.CntPac = 0)
        OR EXISTS (SELECT 1 FROM g WHERE g.KeyLsn = g.First AND g.Avg AND g.Moves > 1 AND g.GCntPac = 0) AS OneByOne),
  n AS (
    -- New cards' keys in the order of their first lines.
    SELECT g.*, CASE WHEN g.KeyLsn = g.First AND NOT (SELECT OneByOne FROM chk) THEN nextval(v_card_seq)::int END AS NewCard
      FROM g ORDER BY g.KeyLsn),
  z AS (
    -- Every line's card, where it is not the line's card already.
    SELECT x.KeyLsn, x.Found AS Card FROM x WHERE x.Found IS NOT NULL AND x.CardDst IS DISTINCT FROM x.Found
    UNION ALL
    SELECT n.KeyLsn, max(n.NewCard) OVER (PARTITION BY n.First) FROM n),
  ins AS (
    -- A new card holds its lines' moves from the start; an average price is what it holds.
    INSERT INTO storcard (KeyCard, DefCode, Place, RspCode, SklCode, Account, NomCode, PacCode, EdPac, Cost,
                          CntPac, Cnt, CurSum, RestCntPac, RestCnt, RestSum, FlgEdit, BudCode, Reg,
                          SbdCode, Cbc, Plan_Id)
    SELECT n.NewCard, n.Def, d.Place, COALESCE(d.RspDst, 0), COALESCE(d.SklDst, 0), l.AccDst, COALESCE(l.NomDst, 0),
           COALESCE(l.PacDst, 0), COALESCE(NULLIF(l.EdpDst, 0), 1),
           CASE WHEN n.Avg AND n.GCntPac::numeric(28,3) <> 0 THEN round(n.GSum::numeric(19,4) / n.GCntPac::numeric(28,3), 2)
                ELSE COALESCE(l.CostDst, 0) END,
           n.GCntPac, n.GCnt, n.GSum, 0, 0, 0, 0, COALESCE(l.BudCode, 0), COALESCE(NULLIF(d.DstReg, 0), d.Reg, l.Reg),
           COALESCE(d.SbdDst, 0), NULLIF(l.Cbc, ''), d.Plan_Id
      FROM n JOIN storlsn l ON l.KeyLsn = n.KeyLsn
     WHERE n.NewCard IS NOT NULL
     ORDER BY n.NewCard),
  lsn AS (
    UPDATE storlsn l SET CardDst = z.Card
      FROM z
     WHERE l.KeyLsn = z.KeyLsn AND l.DocCode = p_doc AND NOT (SELECT OneByOne FROM chk)),
  card AS (
    UPDATE storcard c
       SET CntPac = COALESCE(c.CntPac, 0) + m.CntPac,
           Cnt = COALESCE(c.Cnt, 0) + m.Cnt,
           CurSum = COALESCE(c.CurSum, 0) + m.Sum,
           Cost = CASE WHEN (COALESCE(c.CntPac, 0) + m.CntPac)::numeric(28,3) <> 0
                         AND EXISTS (SELECT 1 FROM storcarddef f WHERE f.KeyCard = c.DefCode AND f.Cost = 2)
                       THEN round((COALESCE(c.CurSum, 0) + m.Sum)::numeric(19,4) / (COALESCE(c.CntPac, 0) + m.CntPac)::numeric(28,3), 2)
                       ELSE c.Cost END
      FROM m
     WHERE c.KeyCard = m.Card AND NOT (SELECT OneByOne FROM chk))
  SELECT OneByOne INTO v_one_by_one FROM chk;
  IF v_one_by_one THEN
    FOR v_lsn IN SELECT KeyLsn FROM storlsn WHERE DocCode = p_doc ORDER BY KeyLsn LOOP
      PERFORM StorLsnCardAdd(v_lsn);
    END LOOP;
  END IF;
END $function$;
