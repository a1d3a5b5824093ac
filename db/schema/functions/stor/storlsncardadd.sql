CREATE OR REPLACE FUNCTION public.storlsncardadd(p_lsn integer)
 RETURNS void
 LANGUAGE plpgsql
AS $function$
DECLARE
  l storlsn%ROWTYPE;
  d stordoc%ROWTYPE;
  v_def INTEGER;
  v_costkind INTEGER;
  v_card INTEGER;
BEGIN
  l := StorLsnSourceMove(p_lsn, -1);
  IF l.KeyLsn IS NULL OR COALESCE(l.CardDef, 0) NOT IN (2, 3) THEN
    RETURN;
  END IF;
  SELECT * INTO d FROM stordoc WHERE KeyDoc = l.DocCode;
  SELECT t.CDefDst INTO v_def FROM stordocdef t WHERE t.keydoc = COALESCE(d.DefCode, l.DefCode);
  SELECT f.Cost INTO v_costkind FROM storcarddef f WHERE f.KeyCard = v_def;
  IF COALESCE(v_def, 0) = 0 THEN
    RAISE EXCEPTION 'Тип документа % не задает картотеку получателя', COALESCE(d.DefCode, l.DefCode)
      USING ERRCODE = 'UA001';
  END IF;
  -- Two writers of equal lines meet here instead of making two equal cards.
  PERFORM AmbSerialize('storcard',
    concat_ws('|', v_def, COALESCE(l.BudCode, 0), COALESCE(l.NomDst, 0), COALESCE(d.RspDst, 0),
              COALESCE(d.SklDst, 0), COALESCE(l.AccDst, ''), COALESCE(l.PacDst, 0)));
  SELECT k INTO v_card
    FROM StorCardLatest(v_def, COALESCE(l.BudCode, 0), COALESCE(l.NomDst, 0), COALESCE(d.RspDst, 0), COALESCE(d.SklDst, 0),
                        COALESCE(l.AccDst, ''), COALESCE(l.PacDst, 0), round(COALESCE(NULLIF(l.EdpDst, 0), 1), 2),
                        COALESCE(l.Cbc, ''), COALESCE(d.Plan_Id, ''), COALESCE(v_costkind, 0) = 2,
                        round(COALESCE(l.CostDst, 0), 2)) k;
  IF v_card IS NULL THEN
    INSERT INTO storcard (DefCode, Place, RspCode, SklCode, Account, NomCode, PacCode, EdPac, Cost,
                          CntPac, Cnt, CurSum, RestCntPac, RestCnt, RestSum, FlgEdit, BudCode, Reg,
                          SbdCode, Cbc, Plan_Id)
    VALUES (v_def, d.Place, COALESCE(d.RspDst, 0), COALESCE(d.SklDst, 0), l.AccDst, COALESCE(l.NomDst, 0),
            COALESCE(l.PacDst, 0), COALESCE(NULLIF(l.EdpDst, 0), 1), COALESCE(l.CostDst, 0),
            0, 0, 0, 0, 0, 0, 0, COALESCE(l.BudCode, 0), COALESCE(NULLIF(d.DstReg, 0), d.Reg, l.Reg),
            COALESCE(d.SbdDst, 0), NULLIF(l.Cbc, ''), d.Plan_Id)
    RETURNING KeyCard INTO v_card;
  END IF;
  UPDATE storlsn SET CardDst = v_card WHERE KeyLsn = p_lsn;
  PERFORM StorCardMove(v_card, 1, l.CntPac, l.Cnt, l.SumDst);
END $function$;
