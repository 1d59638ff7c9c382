-- The day each time-sheet row was computed. A row computed before its own day lacks nothing for
-- it (a day still to come), so a later run that reuses stored rows computes such a row again;
-- a row without the date (written before it was kept) is computed again too.
ALTER TABLE reprelapuracaoponto ADD COLUMN IF NOT EXISTS datacalculo date;
