-- For each row of the temporary table, the movement line that gives the card's state at the
-- month: the latest line before it (flag 1, its incoming side), else the first line of the
-- month or later (flag 0, its outgoing side).
CREATE OR REPLACE FUNCTION mf_mark_nearest_moves(p_table TEXT, p_key TEXT, p_flag TEXT, p_date TEXT, p_line TEXT,
                                                 p_month TIMESTAMP) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  EXECUTE format('UPDATE %1$I SET %2$I = NULL, %3$I = NULL, %4$I = NULL', p_table, p_flag, p_line, p_date);
  EXECUTE format('UPDATE %1$I Tmp SET %3$I = s.d, %4$I = s.k, %5$I = 1
    FROM (SELECT DISTINCT ON (MV.OfcCode) MV.OfcCode, MV.DocDate d, MV.i_key k
            FROM MFMove MV WHERE MV.DocMY < $1 AND MV.DocDate IS NOT NULL
           ORDER BY MV.OfcCode, MV.DocMY DESC, MV.DocDate DESC, MV.i_key DESC) s
   WHERE s.OfcCode = Tmp.%2$I', p_table, p_key, p_date, p_line, p_flag) USING p_month;
  EXECUTE format('UPDATE %1$I Tmp SET %3$I = s.d, %4$I = s.k, %5$I = 0
    FROM (SELECT DISTINCT ON (f.OfcCode) f.OfcCode, f.d,
                 (SELECT MAX(MV.i_key) FROM MFMove MV
                   WHERE MV.OfcCode = f.OfcCode AND date_trunc(''month'', MV.DocDate) = date_trunc(''month'', f.d)) k
            FROM (SELECT MV.OfcCode, MV.DocMY, MV.DocDate d FROM MFMove MV
                   WHERE MV.DocMY >= $1 AND MV.DocDate IS NOT NULL) f
           ORDER BY f.OfcCode, f.DocMY, f.d) s
   WHERE s.OfcCode = Tmp.%2$I AND Tmp.%5$I IS NULL AND s.k IS NOT NULL', p_table, p_key, p_date, p_line, p_flag)
  USING p_month;
END
$$;
