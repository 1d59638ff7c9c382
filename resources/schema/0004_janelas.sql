-- Per-user window settings and user sort orders of the list windows.
CREATE TABLE IF NOT EXISTS configuracaoformulario (
    codconfiguracaoformulario serial PRIMARY KEY,
    codfuncionario integer,
    formulario varchar(50) DEFAULT '',
    lista bytea,
    tamanhofonte integer,
    codigoultimaordenacao integer DEFAULT 0
);
CREATE INDEX IF NOT EXISTS idx_configuracaoformulario_func ON configuracaoformulario (codfuncionario, formulario);

CREATE TABLE IF NOT EXISTS configuracaoformulariolistas (
    configuracaoformulariolistas serial PRIMARY KEY,
    codconfiguracaoformulario integer REFERENCES configuracaoformulario (codconfiguracaoformulario),
    nomelista varchar(100),
    lista bytea,
    tamanhofonte integer,
    ordenacao varchar(255),
    negrito boolean DEFAULT false
);
CREATE INDEX IF NOT EXISTS idx_configuracaoformulariolistas_cod ON configuracaoformulariolistas (codconfiguracaoformulario);

CREATE TABLE IF NOT EXISTS ordenacao (
    codordenacao serial PRIMARY KEY,
    modulo varchar(150) DEFAULT '',
    nomeordenacao varchar(200) DEFAULT '',
    posicionainiciolista boolean DEFAULT false,
    tipo varchar(30) DEFAULT 'ordenacao'
);
CREATE INDEX IF NOT EXISTS idx_ordenacao_codordenacao ON ordenacao (codordenacao);
CREATE INDEX IF NOT EXISTS idx_ordenacao_modulo ON ordenacao (modulo);

CREATE TABLE IF NOT EXISTS ordenacaocampo (
    codordenacaocampo serial PRIMARY KEY,
    codordenacao integer REFERENCES ordenacao (codordenacao),
    campo varchar(150) DEFAULT '',
    caption varchar(150) DEFAULT '',
    decrescente boolean DEFAULT false,
    posicao integer,
    condicao varchar(10) DEFAULT '',
    condicaovalor varchar(150) DEFAULT ''
);
CREATE INDEX IF NOT EXISTS idx_ordenacaocampo_codordenacao ON ordenacaocampo (codordenacao);
CREATE INDEX IF NOT EXISTS idx_ordenacaocampo_codordenacaocampo ON ordenacaocampo (codordenacaocampo);
