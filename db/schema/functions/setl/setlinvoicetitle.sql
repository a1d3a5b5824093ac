-- The invoice's title row (also of the full document); p_lsp >= 1 makes it the advance invoice
-- of that allocation, p_agrname (when not NULL) replaces the contract word.
CREATE OR REPLACE FUNCTION SetlInvoiceTitle(p_key INTEGER, p_lsp INTEGER, p_agrname TEXT)
RETURNS TABLE (KeyBill INTEGER, SprPay INTEGER, CodePay INTEGER, SprRec INTEGER, CodeRec INTEGER, SprSrc INTEGER,
               CodeSrc INTEGER, SprDst INTEGER, CodeDst INTEGER, NumReg VARCHAR(30), DateReg TIMESTAMP(0),
               NumPay VARCHAR(10), DatePay TIMESTAMP(0), place VARCHAR(10), numdem VARCHAR(30), datedem TIMESTAMP(0),
               datebegin TIMESTAMP(0), dateend TIMESTAMP(0), pmonth INTEGER, pyear INTEGER, Comm VARCHAR(255),
               BaseSum NUMERIC(19,4), TaxSum NUMERIC(19,4), AllSum NUMERIC(19,4), TaxPayRate DOUBLE PRECISION,
               TaxPaySum NUMERIC(19,4), TaxRate DOUBLE PRECISION, TaxRateAgh DOUBLE PRECISION, NumTrb VARCHAR(30),
               DateTrb TIMESTAMP(0), StrNumPay VARCHAR(255), AgrName VARCHAR(50), ContSchF VARCHAR(250),
               ContAkt VARCHAR(250), EmpCode INTEGER, EmpName VARCHAR(100), ObSum NUMERIC(19,4), DateSF TIMESTAMP(0))
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
BEGIN
  RETURN QUERY
  SELECT b.keybill, b.sprpay::INTEGER, b.codepay, b.sprrec::INTEGER, b.coderec, b.sprsrc::INTEGER, b.codesrc,
         b.sprdst::INTEGER, b.codedst, rtrim(b.numreg)::VARCHAR(30), b.datereg, NULL::VARCHAR(10), NULL::TIMESTAMP(0),
         rtrim(b.place)::VARCHAR(10), b.numdem, b.datedem, b.datebegin, b.dateend, b.pmonth, b.pyear, b.comm,
         s.base, s.tax, b.sumprc, b.taxpayrate, b.taxpaysum, SetlBillTaxRate(b.keybill, s.base, s.tax, agh.taxrate),
         agh.taxrate, rtrim(b.numtrb)::VARCHAR(30), b.datetrb, SetlBillPayList(b.keybill, p_lsp),
         COALESCE(p_agrname, agh.agrname)::VARCHAR(50), agh.contschf, agh.contakt, b.empcode,
         (SELECT left(e.name, 100) FROM AllRef e WHERE e.codespr = 3 AND e.code = b.empcode LIMIT 1)::VARCHAR(100),
         a.ObSum, a.DateSF
  FROM bill b
  LEFT JOIN agrhdr agh ON agh.agrkey = b.keycnt
  CROSS JOIN LATERAL (SELECT sum(l.sumbase) AS base, sum(l.sumtax) AS tax FROM listblc l WHERE l.keybill = b.keybill) s
  LEFT JOIN LATERAL (SELECT * FROM SetlBillAdvance(b.keybill, p_lsp) WHERE p_lsp >= 1) a ON true
  WHERE b.keybill = p_key;
END $$;
GRANT EXECUTE ON FUNCTION SetlInvoiceTitle(INTEGER, INTEGER, TEXT) TO amb_user;
