-- A block's and its invoice's sums with a line about to be written into table p_line
-- ('listnom', 'listfee' or 'listtax') counted in: a new line's save writes them before it takes
-- the lines' counter, which every other workstation's line insert waits on until the commit.
-- A new line has no reversal yet, so its four sums are all it adds. The invoice's row is locked
-- first, as every recalculation of its lines locks it, so the sums read are the sums after the
-- insert.
CREATE OR REPLACE PROCEDURE AmbCalcBillBlockWith(p_keybill INTEGER, p_keyblc INTEGER, p_line TEXT,
                                                 p_s NUMERIC, p_r NUMERIC, p_sv NUMERIC, p_rv NUMERIC)
LANGUAGE plpgsql AS $$
DECLARE
  n_s NUMERIC; n_r NUMERIC; n_sv NUMERIC; n_rv NUMERIC;
  l_r NUMERIC; l_rv NUMERIC;
  f_s NUMERIC; f_r NUMERIC; f_sv NUMERIC; f_rv NUMERIC;
  t_s NUMERIC; t_r NUMERIC; t_sv NUMERIC; t_rv NUMERIC;
  a_s NUMERIC := COALESCE(p_s, 0); a_r NUMERIC := COALESCE(p_r, 0);
  a_sv NUMERIC := COALESCE(p_sv, 0); a_rv NUMERIC := COALESCE(p_rv, 0);
BEGIN
  PERFORM 1 FROM bill WHERE keybill = p_keybill FOR UPDATE;
  SELECT COALESCE(SUM(SumAll), 0), COALESCE(SUM(SumStr), 0), COALESCE(SUM(SumAllVal), 0), COALESCE(SUM(SumStrVal), 0)
    INTO n_s, n_r, n_sv, n_rv FROM listnom WHERE keyBlc = p_keyblc AND KeyBill = p_keybill;
  -- A reversed nomenclature line keeps its own reversed sum at 0: the storno link holds it.
  SELECT COALESCE(SUM(s.sumstr), 0), COALESCE(SUM(s.sumstrval), 0)
    INTO l_r, l_rv FROM ListStr s JOIN listnom m ON m.keylsn = s.lsnsrc
   WHERE s.billsrc = p_keybill AND m.KeyBill = p_keybill AND m.keyBlc = p_keyblc;
  SELECT COALESCE(SUM(sumall), 0), COALESCE(SUM(sumstr), 0), COALESCE(SUM(sumallval), 0), COALESCE(SUM(sumstrval), 0)
    INTO f_s, f_r, f_sv, f_rv FROM listfee WHERE keyblc = p_keyblc AND keybill = p_keybill;
  SELECT COALESCE(SUM(sumall), 0), COALESCE(SUM(sumstr), 0), COALESCE(SUM(sumallval), 0), COALESCE(SUM(sumstrval), 0)
    INTO t_s, t_r, t_sv, t_rv FROM listtax WHERE keyblc = p_keyblc AND keybill = p_keybill;
  CASE lower(p_line)
    WHEN 'listnom' THEN n_s := n_s + a_s; n_r := n_r + a_r; n_sv := n_sv + a_sv; n_rv := n_rv + a_rv;
    WHEN 'listfee' THEN f_s := f_s + a_s; f_r := f_r + a_r; f_sv := f_sv + a_sv; f_rv := f_rv + a_rv;
    WHEN 'listtax' THEN t_s := t_s + a_s; t_r := t_r + a_r; t_sv := t_sv + a_sv; t_rv := t_rv + a_rv;
    ELSE NULL;
  END CASE;
  UPDATE listblc SET
    SumNom = n_s, SumFee = f_s, SumTax = t_s, SumBase = n_s + f_s, SumAll = n_s + f_s + t_s,
    SumStr = n_r + l_r + f_r + t_r,
    SumNomVal = n_sv, SumFeeVal = f_sv, SumTaxVal = t_sv, SumBaseVal = n_sv + f_sv,
    SumAllVal = n_sv + f_sv + t_sv, SumStrVal = n_rv + l_rv + f_rv + t_rv
  WHERE keyBlc = p_keyblc AND KeyBill = p_keybill;
  UPDATE bill b SET
    SumPrc = x.a, SumStr = x.r, SumFee = x.f, SumPrcVal = x.av, SumStrVal = x.rv, SumFeeVal = x.fv,
    SumPay = COALESCE((SELECT SUM(SumPay) FROM listpay WHERE KeyBill = p_keybill), 0)
  FROM (SELECT COALESCE(SUM(SumAll), 0) a, COALESCE(SUM(SumStr), 0) r, COALESCE(SUM(SumFee), 0) f,
               COALESCE(SUM(SumAllVal), 0) av, COALESCE(SUM(SumStrVal), 0) rv, COALESCE(SUM(SumFeeVal), 0) fv
          FROM listblc WHERE KeyBill = p_keybill) x
  WHERE b.keybill = p_keybill;
END $$;
