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
