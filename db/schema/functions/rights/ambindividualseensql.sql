-- Whether the individual is one the session sees: it sees every centre, no centre's document
-- names him, or one of its centres' does (p_key: his key column, qualified by its table).
CREATE OR REPLACE FUNCTION AmbIndividualSeenSql(p_key TEXT) RETURNS TEXT
LANGUAGE sql IMMUTABLE AS $$
  SELECT format('(SELECT AmbMyCentres()) IS NULL'
                ' OR COALESCE((SELECT bool_or(c.Cou = ANY ((SELECT AmbMyCentres())::INTEGER[])) FROM AmbIndividualCentre c'
                '              WHERE c.KeyCnt = %s), true)', p_key);
$$;
