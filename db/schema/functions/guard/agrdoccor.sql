-- The counterparty of a text: an application when p_spr is 0, else an individual (kind 2) or a
-- legal entity. The individual's name is given by the caller, who knows the reference's name
-- expression.
CREATE OR REPLACE FUNCTION AgrDocCor(p_spr INTEGER, p_code INTEGER, p_kind INTEGER, p_flat_name VARCHAR)
RETURNS TABLE (Code INTEGER, Name VARCHAR(1024), FullName VARCHAR(1024), ShortName VARCHAR(1024),
               Address VARCHAR(255), FAddress VARCHAR(255), City VARCHAR(30), Post VARCHAR(90),
               Post_r VARCHAR(90), Fio VARCHAR(90), Fio_r VARCHAR(90), Phone VARCHAR(255), Inn VARCHAR(12),
               KPP VARCHAR(30), Account VARCHAR(30), SubAccount VARCHAR(20), NameBank VARCHAR(255),
               Mfo VARCHAR(30), KABank VARCHAR(90), OKONH VARCHAR(30), OKPO VARCHAR(30), OKTMO VARCHAR(11),
               License VARCHAR(90), l_id VARCHAR(30), l_date TIMESTAMP(0), Passport VARCHAR(255))
LANGUAGE sql STABLE AS $$
  SELECT a.AppKey, a.Name, CASE WHEN p_kind = 2 THEN NULL ELSE a.Name END, NULL, a.Address, NULL,
         CASE WHEN p_kind = 2 THEN NULL ELSE left(a.City, 30) END,
         CASE WHEN p_kind = 2 THEN NULL ELSE left(a.Post, 90) END, CASE WHEN p_kind = 2 THEN NULL ELSE left(a.Post_r, 90) END,
         CASE WHEN p_kind = 2 THEN NULL ELSE left(a.FIO, 90) END, CASE WHEN p_kind = 2 THEN NULL ELSE left(a.FIO_R, 90) END,
         a.Phone, CASE WHEN p_kind = 2 THEN NULL ELSE a.Inn END, CASE WHEN p_kind = 2 THEN NULL ELSE a.KPP END,
         CASE WHEN p_kind = 2 THEN NULL ELSE a.Account END, NULL, CASE WHEN p_kind = 2 THEN NULL ELSE a.NameBank END,
         CASE WHEN p_kind = 2 THEN NULL ELSE a.MFO END, CASE WHEN p_kind = 2 THEN NULL ELSE a.Kabank END,
         CASE WHEN p_kind = 2 THEN NULL ELSE a.OKONH END, CASE WHEN p_kind = 2 THEN NULL ELSE a.OKPO END,
         CASE WHEN p_kind = 2 THEN NULL ELSE '' END, CASE WHEN p_kind = 2 THEN NULL ELSE left(a.License, 90) END,
         CASE WHEN p_kind = 2 THEN NULL ELSE left(a.l_id, 30) END, CASE WHEN p_kind = 2 THEN NULL ELSE a.l_date END,
         a.Passport
    FROM AgrAPP a WHERE p_spr = 0 AND a.AppKey = p_code
  UNION ALL
  SELECT f.KeyCnt, p_flat_name, NULL, NULL, f.Address, NULL, NULL, NULL, NULL, NULL, NULL, f.Phone, NULL, NULL, NULL,
         NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, f.Passport
    FROM Flat f WHERE p_spr <> 0 AND p_kind = 2 AND f.KeyCnt = p_code
  UNION ALL
  SELECT r.Code, r.Name, r.FullName, r.ShortName, r.Address, r.FAddress, left(r.City, 30), left(r.Post, 90),
         left(r.Post_r, 90), left(r.FIO, 90), left(r.FIO_R, 90), r.Phone, r.Inn, r.KPP, r.Account, r.SubAccount,
         r.NameBank, r.MFO, r.Kabank, r.OKONH, r.OKPO, left(COALESCE(r.OKTMO, ''), 11), left(r.License, 90),
         left(r.l_id, 30), r.l_date, NULL
    FROM Firm r WHERE p_spr <> 0 AND p_kind <> 2 AND r.Code = p_code
  LIMIT 1
$$;
GRANT EXECUTE ON FUNCTION AgrDocCor(INTEGER, INTEGER, INTEGER, VARCHAR) TO amb_user;
