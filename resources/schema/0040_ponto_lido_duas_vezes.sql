-- Whether the day reads the punch of each slot as the one before read twice (shown, paired with
-- nothing, marked as the punch it repeats), kept apart from the punch's kind (tipo1 .. tipo10),
-- which keeps its source: a time typed a minute after the clock's is still one typed in. A record
-- written before holds "R" in the kind instead and is read as read twice until its day is rebuilt.
ALTER TABLE repgerenciamentodeponto
    ADD COLUMN IF NOT EXISTS repetido1 boolean DEFAULT false,
    ADD COLUMN IF NOT EXISTS repetido2 boolean DEFAULT false,
    ADD COLUMN IF NOT EXISTS repetido3 boolean DEFAULT false,
    ADD COLUMN IF NOT EXISTS repetido4 boolean DEFAULT false,
    ADD COLUMN IF NOT EXISTS repetido5 boolean DEFAULT false,
    ADD COLUMN IF NOT EXISTS repetido6 boolean DEFAULT false,
    ADD COLUMN IF NOT EXISTS repetido7 boolean DEFAULT false,
    ADD COLUMN IF NOT EXISTS repetido8 boolean DEFAULT false,
    ADD COLUMN IF NOT EXISTS repetido9 boolean DEFAULT false,
    ADD COLUMN IF NOT EXISTS repetido10 boolean DEFAULT false;
