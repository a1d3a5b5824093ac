-- Debts of the payers of outgoing invoices, per payer and centre: the balance before 1 January
-- of the current year, the year's invoices and incoming payments, the last payment and the rest.
-- Amounts are net of their reversed part; storno copies are left out, since the reversed sum of
-- their source already holds them. The contract columns stay empty until the contract tables
-- exist.
CREATE OR REPLACE VIEW ClrDebRep AS
WITH y AS (
  SELECT date_trunc('year', LOCALTIMESTAMP)::timestamp AS y0,
         (date_trunc('year', LOCALTIMESTAMP) + interval '1 year')::timestamp AS y1
), docs AS (
  SELECT b.Reg AS RegionCode, COALESCE(b.SprPay, 1) AS Spr, b.CodePay AS Code, b.DateReg,
         COALESCE(b.SumPrc, 0) - COALESCE(b.SumStr, 0) AS SumBill, 0::NUMERIC AS SumPaid, NULL::TIMESTAMP AS PayDate
    FROM bill b
   WHERE COALESCE(b.FlgDir, 0) = 0 AND COALESCE(b.CodePay, 0) <> 0
     AND (COALESCE(b.keygroup, 0) = 0 OR b.keygroup = b.keybill)
  UNION ALL
  SELECT p.Reg, COALESCE(p.SprPay, 1), p.CodePay, p.DateReg,
         0, COALESCE(p.SumPrc, 0) - COALESCE(p.SumStr, 0), p.DateReg
    FROM pay p
   WHERE COALESCE(p.FlgDir, 0) = 0 AND COALESCE(p.CodePay, 0) <> 0 AND COALESCE(p.FlgSts, 0) <> 1
), s AS (
  SELECT d.RegionCode, d.Spr, d.Code,
         SUM(CASE WHEN d.DateReg < y.y0 THEN d.SumBill - d.SumPaid ELSE 0 END) AS SumBeg,
         SUM(CASE WHEN d.DateReg >= y.y0 THEN d.SumBill ELSE 0 END) AS SumPrc,
         SUM(CASE WHEN d.DateReg >= y.y0 THEN d.SumPaid ELSE 0 END) AS SumPay,
         MAX(d.PayDate) AS LastPay
    FROM docs d CROSS JOIN y
   WHERE d.DateReg < y.y1
   GROUP BY d.RegionCode, d.Spr, d.Code
)
SELECT s.RegionCode, s.Spr AS SprCor, s.Code AS CodeCor,
       r.Shifr, r.Name,
       (CASE s.Spr WHEN 1 THEN f.Inn WHEN 2 THEN fl.INN::TEXT END)::VARCHAR(20) AS INN,
       (CASE s.Spr WHEN 1 THEN f.Phone WHEN 2 THEN fl.Phone END)::VARCHAR(40) AS Phone,
       NULL::VARCHAR(40) AS CntPhone,
       s.SumBeg::NUMERIC(19,4) AS SumBeg, s.SumPrc::NUMERIC(19,4) AS SumPrc, s.SumPay::NUMERIC(19,4) AS SumPay,
       NULL::NUMERIC(19,4) AS SumAgr,
       s.LastPay,
       (s.SumBeg + s.SumPrc - s.SumPay)::NUMERIC(19,4) AS SumRest,
       row_number() OVER (PARTITION BY s.RegionCode ORDER BY r.Name NULLS FIRST, s.Spr, s.Code)::INTEGER AS Ord
  FROM s
  LEFT JOIN AllRef r ON r.CodeSpr = s.Spr AND r.Code = s.Code
  LEFT JOIN Firm f ON s.Spr = 1 AND f.code = s.Code
  LEFT JOIN Flat fl ON s.Spr = 2 AND fl.keycnt = s.Code;
GRANT SELECT ON ClrDebRep TO amb_user;
-- A view is only read: the administrators' rights on new tables are not for it.
REVOKE ALL ON ClrDebRep FROM amb_admin;
