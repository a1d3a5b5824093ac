-- The documents that tie an individual to a centre: table, centre column, payer's reference
-- and key columns.
CREATE OR REPLACE FUNCTION AmbIndividualDocuments()
RETURNS TABLE (Tbl TEXT, CouCol TEXT, SprCol TEXT, CodeCol TEXT)
LANGUAGE sql IMMUTABLE AS $$
  VALUES ('bill', 'reg', 'sprpay', 'codepay'), ('pay', 'reg', 'sprpay', 'codepay'),
         ('clrpay', 'regioncode', 'sprpay', 'codepay');
$$;
