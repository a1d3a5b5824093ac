-- Bank statement lines and the centre's distribution of them join the documents whose writes the
-- server checks. Some windows change a few columns of the lines under a weaker right than the
-- statements' own, or under none: a rule may name the columns a change under it may touch, and a
-- change passes under such a rule only when every other column keeps its value. A rule without a
-- right holds for every user of the programs (the window that makes the change asks none).

DROP FUNCTION IF EXISTS AmbActionRightMap();
