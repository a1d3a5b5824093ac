-- The numbers proposed for a new asset card run on from every centre's cards, as the other
-- proposals do: a clerk who sees only his centre's cards would propose a number another
-- centre's card already holds. Each field the proposal narrows by is an argument of its own;
-- NULL leaves that field out. Only the highest number comes back.

GRANT SELECT ON MFCard TO amb_definer;
