-- One advance allocation of a bill: its amount and the date of its payment.
CREATE OR REPLACE FUNCTION SetlBillAdvance(p_key INTEGER, p_lsp INTEGER, OUT ObSum NUMERIC(19,4), OUT DateSF TIMESTAMP(0))
LANGUAGE sql STABLE AS $$
  SELECT sum(lsp.sumpay), max(pay.datereg)
  FROM listpay lsp LEFT JOIN pay ON pay.keypay = lsp.keypay
  WHERE lsp.keylsp = p_lsp AND lsp.keybill = p_key
$$;
GRANT EXECUTE ON FUNCTION SetlBillAdvance(INTEGER, INTEGER) TO amb_user;
