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
GRANT EXECUTE ON FUNCTION SetlAccountTitle(INTEGER, TEXT) TO amb_user;
