-- Penalty accrual: for every contract of the chosen payers one penalty bill of the place given
-- (setl passes 'fine'), whose lines in listfine are the stretches of delay of the contract's
-- bills. One call is one transaction: a failure leaves neither bills nor lines behind.
-- The label is checked again under an advisory lock on (place, label), so two workstations
-- starting with one label cannot both accrue; the loser gets the clerk's message.
-- p_budcode 0: no budget condition. Returns the number of penalty bills made.
CREATE OR REPLACE FUNCTION SetlPenaltyAccrual(
  p_minmonth INTEGER, p_minyear INTEGER, p_maxmonth INTEGER, p_maxyear INTEGER,
  p_datebegin TIMESTAMP, p_dateend TIMESTAMP, p_datereg TIMESTAMP,
  p_place VARCHAR, p_packet VARCHAR, p_codepay INTEGER, p_budcode INTEGER) RETURNS INTEGER
LANGUAGE plpgsql AS $$
DECLARE
  g RECORD;
  v_keyfine INTEGER;
  v_made INTEGER := 0;
  v_rows INTEGER;
BEGIN
  -- A statement of its own: the check below then sees what a winner committed before us.
  PERFORM pg_advisory_xact_lock(hashtext('SetlPenaltyAccrual'), hashtext(upper(p_place) || '/' || upper(p_packet)));
  IF EXISTS (SELECT 1 FROM bill b
              WHERE upper(b.place) = upper(p_place) AND upper(b.packet) = upper(p_packet)
                AND (p_codepay = 0 OR b.codepay = p_codepay)) THEN
    RAISE EXCEPTION 'Такой пакет расчета уже есть!' USING ERRCODE = 'UA001';
  END IF;

  DROP TABLE IF EXISTS tmp_bill;
  DROP TABLE IF EXISTS tmp_fine;
  -- The rate is taken once as an exact decimal; every penalty is reckoned in NUMERIC.
  CREATE TEMP TABLE tmp_bill (
    keybill INTEGER, keyfine INTEGER, sumfact NUMERIC(19,4), sumpay NUMERIC(19,4), fine REAL, finerate NUMERIC,
    datefine TIMESTAMP(0), flgfull SMALLINT, keycnt INTEGER, numdem VARCHAR(30), keygroup INTEGER,
    numreg VARCHAR(30), datedem TIMESTAMP(0), codepay INTEGER, codesrc INTEGER, coderec INTEGER,
    sprsrc SMALLINT, sprrec SMALLINT, lstsumpay NUMERIC(19,4), lstdatepay TIMESTAMP(0), finedays INTEGER
  ) ON COMMIT DROP;

  INSERT INTO tmp_bill (keybill, sumfact, sumpay, fine, finerate, datefine, flgfull, codepay, keycnt, numdem,
                        keygroup, numreg, datedem, codesrc, coderec, sprsrc, sprrec)
  SELECT b.keybill, COALESCE(b.sumprc, 0) - COALESCE(b.sumstr, 0), b.sumpay, b.fine, b.fine::NUMERIC, b.datefine,
         b.flgfull, b.codepay, b.keycnt, b.numdem, b.keygroup, b.numreg, b.datedem, b.codesrc, b.coderec,
         b.sprsrc, b.sprrec
    FROM bill b
   WHERE b.sprpay = 1
     AND COALESCE(b.flgfine, 1) = 1
     AND upper(COALESCE(b.place, '')) <> 'FINE'
     AND (b.pyear * 12 + b.pmonth) <= p_maxyear * 12 + p_maxmonth
     AND b.datefine IS NOT NULL AND b.fine > 0 AND b.datefine <= p_dateend
     AND (p_budcode = 0 OR b.budcode = p_budcode)
     AND (p_codepay = 0 OR b.codepay = p_codepay)
     AND (p_minmonth = 0 AND p_minyear = 0 OR (b.pyear * 12 + b.pmonth) >= p_minyear * 12 + p_minmonth);
  CREATE INDEX ON tmp_bill (keybill);
  ANALYZE tmp_bill;

  -- A bill whose paid sum disagrees with its allocations is left alone; one without any stays.
  DELETE FROM tmp_bill t
   WHERE t.sumpay <> (SELECT SUM(l.sumpay) FROM listpay l WHERE l.keybill = t.keybill);
  DELETE FROM tmp_bill t
   WHERE t.flgfull = 1 AND (SELECT MAX(l.datepay) FROM listpay l WHERE l.keybill = t.keybill) <= p_datebegin;
  DELETE FROM tmp_bill t
   WHERE t.sumfact <= (SELECT SUM(l.sumpay) FROM listpay l WHERE l.keybill = t.keybill AND l.datepay <= p_datebegin);
  DELETE FROM tmp_bill t
   WHERE t.sumfact <= (SELECT SUM(l.sumpay) FROM listpay l WHERE l.keybill = t.keybill AND l.datepay <= t.datefine);

  CREATE TEMP TABLE tmp_fine ON COMMIT DROP AS
  SELECT MAX(keybill) AS keybill, codepay, keycnt, numdem, NULL::INTEGER AS keyfine
    FROM tmp_bill GROUP BY codepay, keycnt, numdem;

  -- Each penalty bill's key is the one its own insert produced. The group's source bill gives
  -- the contract's registration and sides.
  FOR g IN SELECT f.keybill, f.codepay, f.keycnt, f.numdem, s.keygroup, s.numreg, s.datedem, s.codesrc,
                  s.coderec, s.sprsrc, s.sprrec
             FROM tmp_fine f JOIN tmp_bill s ON s.keybill = f.keybill
            ORDER BY f.keybill LOOP
    INSERT INTO bill (place, packet, pmonth, pyear, datereg, datebegin, dateend, budcode,
                      sumpre, sumprc, sumstr, sumpay, flgdir, flgcmp, flgpost, flgaccept, flgfull, flgval, flgfine,
                      codetype, codesbd, rate, datefact, codepay, codedst, sprpay, sprdst, keycnt, numdem,
                      keygroup, numreg, datedem, codesrc, coderec, sprsrc, sprrec)
    VALUES (p_place, p_packet, p_maxmonth, p_maxyear, p_datereg, p_datebegin, p_dateend, NULLIF(p_budcode, 0),
            0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
            0, 0, 0, LOCALTIMESTAMP(0), g.codepay, g.codepay, 1, 1, g.keycnt, g.numdem,
            g.keygroup, g.numreg, g.datedem, g.codesrc, g.coderec, g.sprsrc, g.sprrec)
    RETURNING keybill INTO v_keyfine;
    UPDATE tmp_fine SET keyfine = v_keyfine WHERE keybill = g.keybill;
    v_made := v_made + 1;
  END LOOP;

  -- Bills with an empty contract key or number got a bill of their group above but match none.
  UPDATE tmp_bill t SET keyfine = f.keyfine
    FROM tmp_fine f
   WHERE f.codepay = t.codepay AND f.keycnt = t.keycnt AND f.numdem = t.numdem;
  DELETE FROM tmp_bill WHERE keyfine IS NULL;

  UPDATE tmp_bill SET datefine = p_datebegin WHERE datefine < p_datebegin;
  UPDATE tmp_bill t
     SET lstsumpay = (SELECT SUM(l.sumpay) FROM listpay l WHERE l.keybill = t.keybill AND l.datepay <= t.datefine);
  UPDATE tmp_bill SET sumfact = sumfact - lstsumpay WHERE COALESCE(lstsumpay, 0) <> 0;
  DELETE FROM tmp_bill WHERE COALESCE(sumfact, 0) <= 0;

  -- One stretch of every bill left per round: up to the next payment day (not counted), or the
  -- last one up to the end, both days counted.
  LOOP
    UPDATE tmp_bill SET lstsumpay = 0, lstdatepay = NULL;
    GET DIAGNOSTICS v_rows = ROW_COUNT;
    EXIT WHEN v_rows = 0;
    UPDATE tmp_bill t
       SET lstdatepay = (SELECT MIN(l.datepay) FROM listpay l
                          WHERE l.keybill = t.keybill AND l.datepay >= t.datefine + INTERVAL '1 day'
                            AND l.datepay <= p_dateend);
    UPDATE tmp_bill SET finedays = (p_dateend::DATE - datefine::DATE) + 1 WHERE lstdatepay IS NULL;
    UPDATE tmp_bill t
       SET finedays = lstdatepay::DATE - datefine::DATE,
           lstsumpay = (SELECT SUM(l.sumpay) FROM listpay l WHERE l.keybill = t.keybill AND l.datepay = t.lstdatepay)
     WHERE lstdatepay IS NOT NULL;
    INSERT INTO listfine (keyfine, keybill, pmonth, pyear, datereg, datebegin, dateend, fine, datefine, numday,
                          sumbase, sumcalc)
    SELECT keyfine, keybill, p_maxmonth, p_maxyear, p_datereg, p_datebegin, p_dateend, fine, datefine, finedays,
           sumfact, round(sumfact * finedays * finerate / 100, 2)
      FROM tmp_bill;
    DELETE FROM tmp_bill WHERE lstdatepay IS NULL;
    UPDATE tmp_bill SET sumfact = COALESCE(sumfact, 0) - COALESCE(lstsumpay, 0), datefine = lstdatepay;
    DELETE FROM tmp_bill WHERE COALESCE(sumfact, 0) <= 0;
  END LOOP;

  -- A penalty bill without lines keeps an empty sum.
  UPDATE bill b SET sumprc = (SELECT SUM(l.sumcalc) FROM listfine l WHERE l.keyfine = b.keybill)
    FROM tmp_fine f WHERE b.keybill = f.keyfine;

  DROP TABLE tmp_bill;
  DROP TABLE tmp_fine;
  RETURN v_made;
END;
$$;
