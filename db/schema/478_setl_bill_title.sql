-- Title data of setl's bill prints: one row per bill, derived on the server in one call, so a
-- print that fails half-way leaves nothing behind in the session for the next one to trip on.

-- The VAT rate of a bill: from its lines when every line carries exactly one tax and all of
-- them are one and the same non-zero percentage; else the contract's rate when the tax's share
-- of the base matches it within 0.01 points; else NULL.
CREATE OR REPLACE FUNCTION SetlBillTaxRate(p_key INTEGER, p_base NUMERIC, p_tax NUMERIC, p_agh DOUBLE PRECISION)
RETURNS DOUBLE PRECISION LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_rate DOUBLE PRECISION;
  v_lines INTEGER;
  v_single INTEGER;
BEGIN
  SELECT count(*), count(*) FILTER (WHERE (SELECT count(*) FROM listtax t WHERE t.keyblc = b.keyblc) = 1)
    INTO v_lines, v_single
    FROM listblc b WHERE b.keybill = p_key;
  IF v_lines > 0 AND v_lines = v_single THEN
    IF (SELECT count(*) FROM (SELECT DISTINCT argument, COALESCE(operation, ' ') FROM listtax WHERE keybill = p_key) d) = 1 THEN
      SELECT argument INTO v_rate FROM listtax
        WHERE keybill = p_key AND operation = '%' AND COALESCE(argument, 0) <> 0 LIMIT 1;
    END IF;
  END IF;
  IF COALESCE(v_rate, 0) = 0 AND COALESCE(p_base, 0) <> 0
     AND round(abs(COALESCE(p_tax, 0) / p_base * 100 - COALESCE(p_agh, 0)::NUMERIC), 4) <= 0.01 THEN
    v_rate := p_agh;
  END IF;
  RETURN v_rate;
END $$;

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

-- One advance allocation of a bill: its amount and the date of its payment.
CREATE OR REPLACE FUNCTION SetlBillAdvance(p_key INTEGER, p_lsp INTEGER, OUT ObSum NUMERIC(19,4), OUT DateSF TIMESTAMP(0))
LANGUAGE sql STABLE AS $$
  SELECT sum(lsp.sumpay), max(pay.datereg)
  FROM listpay lsp LEFT JOIN pay ON pay.keypay = lsp.keypay
  WHERE lsp.keylsp = p_lsp AND lsp.keybill = p_key
$$;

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

-- The account's title row: its NumPay and DatePay carry the bill's requirement number and date.
CREATE OR REPLACE FUNCTION SetlAccountTitle(p_key INTEGER, p_agrname TEXT)
RETURNS TABLE (SprPay INTEGER, CodePay INTEGER, SprRec INTEGER, CodeRec INTEGER, SprSrc INTEGER, CodeSrc INTEGER,
               SprDst INTEGER, CodeDst INTEGER, NumReg VARCHAR(30), NumTrb VARCHAR(30), DateTrb TIMESTAMP(0),
               DateReg TIMESTAMP(0), NumPay VARCHAR(30), DatePay TIMESTAMP(0), place VARCHAR(10), numdem VARCHAR(30),
               datedem TIMESTAMP(0), datebegin TIMESTAMP(0), dateend TIMESTAMP(0), pmonth INTEGER, pyear INTEGER,
               Comm VARCHAR(255), BaseSum NUMERIC(19,4), TaxSum NUMERIC(19,4), AllSum NUMERIC(19,4),
               TaxPayRate DOUBLE PRECISION, TaxPaySum NUMERIC(19,4), TaxRate DOUBLE PRECISION,
               TaxRateAgh DOUBLE PRECISION, AgrName VARCHAR(50), ContSchF VARCHAR(250))
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
BEGIN
  RETURN QUERY
  SELECT b.sprpay::INTEGER, b.codepay, b.sprrec::INTEGER, b.coderec, b.sprsrc::INTEGER, b.codesrc, b.sprdst::INTEGER,
         b.codedst, rtrim(b.numreg)::VARCHAR(30), rtrim(b.numtrb)::VARCHAR(30), b.datetrb, b.datereg,
         rtrim(b.numtrb)::VARCHAR(30), b.datetrb, rtrim(b.place)::VARCHAR(10), b.numdem, b.datedem, b.datebegin,
         b.dateend, b.pmonth, b.pyear, b.comm, s.base, s.tax, b.sumprc, b.taxpayrate, b.taxpaysum,
         SetlBillTaxRate(b.keybill, s.base, s.tax, agh.taxrate), agh.taxrate,
         COALESCE(p_agrname, agh.agrname)::VARCHAR(50), agh.contschf
  FROM bill b
  LEFT JOIN agrhdr agh ON agh.agrkey = b.keycnt
  CROSS JOIN LATERAL (SELECT sum(l.sumbase) AS base, sum(l.sumtax) AS tax FROM listblc l WHERE l.keybill = b.keybill) s
  WHERE b.keybill = p_key;
END $$;

-- The payment requirement's title row.
CREATE OR REPLACE FUNCTION SetlRequirementTitle(p_key INTEGER)
RETURNS TABLE (SprPay INTEGER, CodePay INTEGER, SprRec INTEGER, CodeRec INTEGER, place VARCHAR(10), NumReg VARCHAR(30),
               DateReg TIMESTAMP(0), numdem VARCHAR(30), datedem TIMESTAMP(0), datebegin TIMESTAMP(0),
               dateend TIMESTAMP(0), pmonth INTEGER, pyear INTEGER, Comm VARCHAR(255), BaseSum NUMERIC(19,4),
               TaxSum NUMERIC(19,4), AllSum NUMERIC(19,4), TaxRate DOUBLE PRECISION, TaxRateAgh DOUBLE PRECISION,
               Post VARCHAR(90), operpay VARCHAR(10), fixpay VARCHAR(255), datepay VARCHAR(30), turnpay VARCHAR(10),
               ngbank VARCHAR(30), rezfield VARCHAR(30), datesend VARCHAR(20), AcceptDay VARCHAR(10),
               PayCond VARCHAR(255), AgrName VARCHAR(50))
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
BEGIN
  RETURN QUERY
  SELECT b.sprpay::INTEGER, b.codepay, b.sprrec::INTEGER, b.coderec, rtrim(b.place)::VARCHAR(10),
         rtrim(b.numreg)::VARCHAR(30), b.datereg, b.numdem, b.datedem, b.datebegin, b.dateend, b.pmonth, b.pyear, b.comm,
         s.base, s.tax, b.sumprc, SetlBillTaxRate(b.keybill, s.base, s.tax, agh.taxrate), agh.taxrate,
         b.post::VARCHAR(90), b.operpay, b.fixpay, b.datepay, b.turnpay, b.ngbank, b.rezfield,
         to_char(b.datesend, 'DD.MM.YYYY')::VARCHAR(20), b.acceptday::VARCHAR(10), b.paycond, agh.agrname
  FROM bill b
  LEFT JOIN agrhdr agh ON agh.agrkey = b.keycnt
  CROSS JOIN LATERAL (SELECT sum(l.sumbase) AS base, sum(l.sumtax) AS tax FROM listblc l WHERE l.keybill = b.keybill) s
  WHERE b.keybill = p_key;
END $$;

GRANT EXECUTE ON FUNCTION SetlRequirementTitle(INTEGER) TO amb_user;
GRANT EXECUTE ON FUNCTION SetlBillTaxRate(INTEGER, NUMERIC, NUMERIC, DOUBLE PRECISION), SetlBillPayList(INTEGER, INTEGER),
  SetlBillAdvance(INTEGER, INTEGER), SetlInvoiceTitle(INTEGER, INTEGER, TEXT), SetlAccountTitle(INTEGER, TEXT) TO amb_user;
