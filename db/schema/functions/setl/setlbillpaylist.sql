-- The payments allocated to a bill with a non-zero sum, registered on or before the bill's
-- date, as " № n от dd.mm.yyyy, …" in text order (the leading blank is kept: the forms print
-- it so); p_lsp >= 1 lists only that allocation.
CREATE OR REPLACE FUNCTION SetlBillPayList(p_key INTEGER, p_lsp INTEGER)
RETURNS VARCHAR(255) LANGUAGE sql STABLE AS $$
  SELECT left(COALESCE(' ' || string_agg(s.t, ', ' ORDER BY s.t), ''), 255)
  FROM (SELECT DISTINCT COALESCE('№ ' || rtrim(pay.numreg), '') || COALESCE(' от ' || to_char(pay.datereg, 'DD.MM.YYYY'), '') AS t
        FROM listpay lsp
        JOIN pay ON pay.keypay = lsp.keypay
        JOIN bill b ON b.keybill = lsp.keybill
        WHERE lsp.keybill = p_key AND COALESCE(pay.sumprc, 0) <> 0 AND pay.datereg <= b.datereg
          AND (p_lsp < 1 OR lsp.keylsp = p_lsp)) s
$$;
GRANT EXECUTE ON FUNCTION SetlBillPayList(INTEGER, INTEGER) TO amb_user;
