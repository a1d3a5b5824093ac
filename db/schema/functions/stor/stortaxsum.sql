-- The three stock procedures the records call after every write: a line put on its cards, a
-- line taken off them, and the sums of a document's tax rows and of the document itself.

-- The sum of a tax of operation p_op and argument p_arg over p_base, to kopecks; an extracted
-- percent is the part of a sum that already holds the tax.
CREATE OR REPLACE FUNCTION StorTaxSum(p_op TEXT, p_arg NUMERIC, p_base NUMERIC, p_extracted BOOLEAN)
RETURNS NUMERIC LANGUAGE sql IMMUTABLE AS $$
  SELECT round(CASE left(COALESCE(p_op, ''), 1)
           WHEN '%' THEN CASE WHEN p_extracted
                              THEN COALESCE(p_base, 0) * COALESCE(p_arg, 0) / NULLIF(100 + COALESCE(p_arg, 0), 0)
                              ELSE COALESCE(p_base, 0) * COALESCE(p_arg, 0) / 100 END
           WHEN '*' THEN COALESCE(p_base, 0) * COALESCE(p_arg, 0)
           WHEN '/' THEN COALESCE(p_base, 0) / NULLIF(p_arg, 0)
           WHEN '=' THEN COALESCE(p_arg, 0)
           ELSE 0
         END, 2)::NUMERIC(19,4);
$$;
