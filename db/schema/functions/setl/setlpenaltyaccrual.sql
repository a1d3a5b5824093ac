-- Penalty accrual: for every contract of the chosen payers one penalty bill of the place given
-- (setl passes 'fine'), whose lines in listfine are the stretches of delay of the contract's
-- bills. One call is one transaction: a failure leaves neither bills nor lines behind.
-- The label is checked again at the serial point of (place, label), so two workstations
-- starting with one label cannot both accrue; the loser gets the clerk's message.
-- p_budcode 0: no budget condition. Returns the number of penalty bills made.
CREATE OR REPLACE FUNCTION public.setlpenaltyaccrual(p_minmonth integer, p_minyear integer, p_maxmonth integer, p_maxyear integer, p_datebegin timestamp without time zone, p_dateend timestamp without time zone, p_datereg timestamp without time zone, p_place character varying, p_packet character varying, p_codepay integer, p_budcode integer)
 RETURNS integer
 LANGUAGE plpgsql
 SET work_mem TO '64MB'
AS $function$
DECLARE
  v_made INTEGER := 0;
BEGIN
  -- A statement of its own: the check below then sees what a winner committed before us.
  PERFORM AmbSerialize('SetlPenaltyAccrual', upper(p_place) || '/' || upper(p_packet));
  IF EXISTS (SELECT 1 FROM bill b
              WHERE upper(b.place) = upper(p_place) AND upper(b.packet) = upper(p_packet)
                AND (p_codepay = 0 OR b.codepay = p_codepay)) THEN
    RAISE EXCEPTION 'Такой пакет расчета уже есть!' USING ERRCODE = 'UA001';
  END IF;

  -- Left over only by an earlier failed call of this transaction.
  DROP TABLE IF EXISTS tmp_bill;
  DROP TABLE IF EXISTS tmp_fine;
  -- The bills taken, less the four kinds dropped: paid sum at odds with the allocations, paid in
  -- full by the start, covered by the start, covered by their own start. Each keeps its debt at
  -- the (moved) start of the penalty, and its rate once as an exact decimal.
  CREATE TEMP TABLE tmp_bill ON COMMIT DROP AS
  SELECT b.keybill, b.codepay, b.keycnt, b.numdem, b.keygroup, b.numreg, b.datedem, b.codesrc, b.coderec, b.sprsrc, b.sprrec,
         b.fine, b.fine::NUMERIC AS finerate, GREATEST(b.datefine, p_datebegin)::TIMESTAMP(0) AS datefine,
         b.sumfact - COALESCE(p.atstart, 0) AS sumfact
    FROM (SELECT b.*, COALESCE(b.sumprc, 0) - COALESCE(b.sumstr, 0) AS sumfact FROM bill b
           WHERE b.sprpay = 1
             AND COALESCE(b.flgfine, 1) = 1
             AND upper(COALESCE(b.place, '')) <> 'FINE'
             AND (b.pyear * 12 + b.pmonth) <= p_maxyear * 12 + p_maxmonth
             AND b.datefine IS NOT NULL AND b.fine > 0 AND b.datefine <= p_dateend
             AND (p_budcode = 0 OR b.budcode = p_budcode)
             AND (p_codepay = 0 OR b.codepay = p_codepay)
             AND (p_minmonth = 0 AND p_minyear = 0 OR (b.pyear * 12 + b.pmonth) >= p_minyear * 12 + p_minmonth)) b
    LEFT JOIN LATERAL (SELECT SUM(l.sumpay) AS total, MAX(l.datepay) AS last,
                              SUM(l.sumpay) FILTER (WHERE l.datepay <= p_datebegin) AS beforebegin,
                              SUM(l.sumpay) FILTER (WHERE l.datepay <= b.datefine) AS beforefine,
                              SUM(l.sumpay) FILTER (WHERE l.datepay <= GREATEST(b.datefine, p_datebegin)) AS atstart
                         FROM listpay l WHERE l.keybill = b.keybill) p ON TRUE
   WHERE NOT COALESCE(b.sumpay <> p.total, FALSE)
     AND NOT COALESCE(b.flgfull = 1 AND p.last <= p_datebegin, FALSE)
     AND NOT COALESCE(b.sumfact <= p.beforebegin, FALSE)
     AND NOT COALESCE(b.sumfact <= p.beforefine, FALSE);

  -- One group per payer, contract key and number, empty ones included; the group's highest bill
  -- gives the contract's registration and sides.
  CREATE TEMP TABLE tmp_fine ON COMMIT DROP AS
  SELECT s.keybill, s.codepay, s.keycnt, s.numdem, s.keygroup, s.numreg, s.datedem, s.codesrc, s.coderec, s.sprsrc, s.sprrec,
         NULL::INTEGER AS keyfine
    FROM (SELECT MAX(keybill) AS keybill FROM tmp_bill GROUP BY codepay, keycnt, numdem) g
    JOIN tmp_bill s ON s.keybill = g.keybill;

  -- Each penalty bill's key is the one its own insert returned; a group is told by its payer,
  -- contract key and number, empty values included.
  WITH made AS (
    INSERT INTO bill (place, packet, pmonth, pyear, datereg, datebegin, dateend, budcode,
                      sumpre, sumprc, sumstr, sumpay, flgdir, flgcmp, flgpost, flgaccept, flgfull, flgval, flgfine,
                      codetype, codesbd, rate, datefact, codepay, codedst, sprpay, sprdst, keycnt, numdem,
                      keygroup, numreg, datedem, codesrc, coderec, sprsrc, sprrec)
    SELECT p_place, p_packet, p_maxmonth, p_maxyear, p_datereg, p_datebegin, p_dateend, NULLIF(p_budcode, 0),
           0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
           0, 0, 0, LOCALTIMESTAMP(0), f.codepay, f.codepay, 1, 1, f.keycnt, f.numdem,
           f.keygroup, f.numreg, f.datedem, f.codesrc, f.coderec, f.sprsrc, f.sprrec
      FROM tmp_fine f ORDER BY f.keybill
    RETURNING keybill, codepay, keycnt, numdem)
  UPDATE tmp_fine f SET keyfine = m.keybill
    FROM made m
   WHERE (f.codepay IS NULL, COALESCE(f.codepay, 0), f.keycnt IS NULL, COALESCE(f.keycnt, 0), f.numdem IS NULL, COALESCE(f.numdem, ''))
       = (m.codepay IS NULL, COALESCE(m.codepay, 0), m.keycnt IS NULL, COALESCE(m.keycnt, 0), m.numdem IS NULL, COALESCE(m.numdem, ''));
  GET DIAGNOSTICS v_made = ROW_COUNT;

  -- The stretches of delay. A payment day opens the next stretch, which is charged on the debt
  -- less that day's payments; the last one runs to the end, both days counted. A bill stops once
  -- its debt is paid off. Bills with an empty contract key or number match no group.
  WITH t AS (SELECT t.*, f.keyfine FROM tmp_bill t
               JOIN tmp_fine f ON f.codepay = t.codepay AND f.keycnt = t.keycnt AND f.numdem = t.numdem
              WHERE t.sumfact > 0),
  days AS (SELECT l.keybill, l.datepay AS d, SUM(l.sumpay) AS s
             FROM listpay l JOIN t ON t.keybill = l.keybill
            WHERE l.datepay >= t.datefine + INTERVAL '1 day' AND l.datepay <= p_dateend
            GROUP BY l.keybill, l.datepay),
  steps AS (SELECT t.keyfine, t.keybill, t.fine, t.finerate, t.datefine, t.sumfact, d.d, d.s FROM t JOIN days d ON d.keybill = t.keybill
            UNION ALL
            SELECT t.keyfine, t.keybill, t.fine, t.finerate, t.datefine, t.sumfact, NULL, NULL FROM t),
  stretches AS (
    SELECT keyfine, keybill, fine, finerate,
           COALESCE(lag(d) OVER w, datefine) AS fromday,
           CASE WHEN d IS NULL THEN p_dateend::DATE - COALESCE(lag(d) OVER w, datefine)::DATE + 1
                ELSE d::DATE - COALESCE(lag(d) OVER w, datefine)::DATE END AS numday,
           sumfact - COALESCE(SUM(s) OVER (w ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0) AS base
      FROM steps
    WINDOW w AS (PARTITION BY keybill ORDER BY d NULLS LAST)),
  charged AS (SELECT s.*, MIN(base) OVER (PARTITION BY keybill ORDER BY fromday, numday ROWS UNBOUNDED PRECEDING) AS lowest
                FROM stretches s),
  lines AS (
    INSERT INTO listfine (keyfine, keybill, pmonth, pyear, datereg, datebegin, dateend, fine, datefine, numday, sumbase, sumcalc)
    SELECT keyfine, keybill, p_maxmonth, p_maxyear, p_datereg, p_datebegin, p_dateend, fine, fromday, numday, base,
           round(base * numday * finerate / 100, 2)
      FROM charged WHERE lowest > 0
    RETURNING keyfine, sumcalc)
  -- Each penalty bill's sum is that of its lines; one without lines keeps an empty sum.
  UPDATE bill b SET sumprc = s.total
    FROM tmp_fine f
    LEFT JOIN (SELECT keyfine, SUM(sumcalc) AS total FROM lines GROUP BY keyfine) s ON s.keyfine = f.keyfine
   WHERE b.keybill = f.keyfine;

  DROP TABLE tmp_bill;
  DROP TABLE tmp_fine;
  RETURN v_made;
END;
$function$;
