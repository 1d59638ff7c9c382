-- User-defined reports (the children are deleted by the program: no foreign keys) and backups.
CREATE TABLE IF NOT EXISTS relatorio (
    codrelatorio serial PRIMARY KEY,
    nomerelatorio varchar(150),
    modulo varchar(150) DEFAULT '',
    orientacao varchar(10) DEFAULT 'Retrato',
    numerorelatorio integer,
    arquivorelatorio bytea,
    datarelatorio date,
    tabelamodulo varchar(150) DEFAULT '',
    tamanhofonte integer DEFAULT 10,
    zebrado boolean DEFAULT true
);
CREATE INDEX IF NOT EXISTS idx_relatorio_codrelatorio ON relatorio (codrelatorio);
CREATE INDEX IF NOT EXISTS idx_relatorio_modulo ON relatorio (modulo);

CREATE TABLE IF NOT EXISTS relatoriocampo (
    codrelatoriocampo serial PRIMARY KEY,
    codrelatorio integer,
    campo varchar(150) DEFAULT '',
    caption varchar(150) DEFAULT '',
    posicao integer,
    visivel boolean DEFAULT false,
    largura double precision DEFAULT 0,
    agrupar boolean DEFAULT false,
    totalizar boolean DEFAULT false,
    tipocampo varchar(30) DEFAULT '',
    alinhamento varchar(15) DEFAULT 'Esquerda',
    formula varchar(1000) DEFAULT '',
    formato varchar(25) DEFAULT 'Nenhuma'
);
CREATE INDEX IF NOT EXISTS idx_relatoriocampo_codrelatoriocampo ON relatoriocampo (codrelatoriocampo);
CREATE INDEX IF NOT EXISTS idx_relatoriocampo_codrelatorio ON relatoriocampo (codrelatorio);

CREATE TABLE IF NOT EXISTS relatoriofiltro (
    codrelatoriofiltro serial PRIMARY KEY,
    codrelatorio integer,
    filtro varchar(150) DEFAULT '',
    campo varchar(150) DEFAULT '',
    caption varchar(150) DEFAULT '',
    valorpadrao varchar(150) DEFAULT '',
    posicao integer,
    tipocampo varchar(30) DEFAULT ''
);
CREATE INDEX IF NOT EXISTS idx_relatoriofiltro_codrelatoriofiltro ON relatoriofiltro (codrelatoriofiltro);
CREATE INDEX IF NOT EXISTS idx_relatoriofiltro_codrelatorio ON relatoriofiltro (codrelatorio);

CREATE TABLE IF NOT EXISTS relatorioordenacao (
    codrelatorioordenacao serial PRIMARY KEY,
    codrelatorio integer,
    campo varchar(150),
    caption varchar(150),
    decrescente boolean DEFAULT false,
    posicao integer
);
CREATE INDEX IF NOT EXISTS idx_relatorioordenacao_codrelatorioordenacao ON relatorioordenacao (codrelatorioordenacao);
CREATE INDEX IF NOT EXISTS idx_relatorioordenacao_codrelatorio ON relatorioordenacao (codrelatorio);

CREATE TABLE IF NOT EXISTS copiadeseguranca (
    codcopiadeseguranca serial PRIMARY KEY,
    codusuariologado integer,
    modulo varchar(20)
);
