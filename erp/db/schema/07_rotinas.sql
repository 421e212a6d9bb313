-- Server routines: traceability code, origin of a slaughter lot, translation of server messages
-- and the accounting inconsistency package.

-- Traceability code of a label: company (3 digits), inspection number SIF (4 digits) and the
-- slaughter or production date (yymmdd), joined by hyphens, e.g. 001-0410-261216 (15 characters,
-- within the 20 that the label search shows). A missing SIF reads 0000; without a company the
-- field reads 000; without a date there is no code.
-- Each argument is used once, so the planner inlines the body into the label search.
CREATE FUNCTION quila_pcp.pkg_parametros_formata_cod_rastreabilidade(
    p_empresa numeric, p_sif text, p_data timestamp without time zone)
    RETURNS varchar
    LANGUAGE sql STABLE PARALLEL SAFE
    AS $$
    SELECT (lpad(coalesce(trunc(p_empresa)::bigint, 0)::text, 3, '0') || '-' ||
            lpad(coalesce(nullif(btrim(p_sif), ''), '0'), 4, '0') || '-' ||
            to_char(p_data, 'YYMMDD'))::varchar
$$;

-- A traceability code typed on a production order item, in the company's form: the company
-- (3 digits), a hyphen and the typed code in upper case without spaces or punctuation, e.g.
-- (1, 'lt 2024/15') gives 001-LT202415. An empty code gives null.
CREATE FUNCTION quila_pcp.pkg_parametros_reformata_cod_rastreabilidade(p_empresa numeric, p_codigo text)
    RETURNS varchar
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    AS $$
    SELECT (lpad(coalesce(trunc(p_empresa)::bigint, 0)::text, 3, '0') || '-' ||
            nullif(upper(regexp_replace(p_codigo, '[^[:alnum:]]', '', 'g')), ''))::varchar
$$;

-- Origin of a slaughter lot: the farm of its cattle purchase order and its city, as
-- "FAZENDA SANTA LUZIA - Rio Verde/GO". Null for an unknown lot or a lot without a farm.
CREATE FUNCTION quila_pec.pkg_lote_abate_propriedade_rural_lote_cidade(p_id_lote_abate numeric)
    RETURNS varchar
    LANGUAGE sql STABLE PARALLEL SAFE
    AS $$
    SELECT (pr.nome ||
            CASE WHEN pr.cidade IS NULL THEN ''
                 ELSE ' - ' || pr.cidade || coalesce('/' || pr.uf, '') END)::varchar
      FROM quila_pec.lote_abate la
      JOIN quila_pec.ordem_compra_gado oc ON oc.id_ordem_compra_gado = la.id_ordem_compra_gado
      JOIN quila_pec.propriedade_rural pr ON pr.id_propriedade_rural = oc.id_propriedade_rural
     WHERE la.id_lote_abate = p_id_lote_abate
$$;

-- Texts shown for server messages. padrao is a case-insensitive regular expression matched
-- against the raw message; mensagem may use \1..\9 for its groups. The lowest ordem that matches
-- wins.
CREATE TABLE quila.mensagem_erro (
    ordem integer PRIMARY KEY,
    padrao varchar(400) NOT NULL,
    mensagem varchar(2000) NOT NULL
);

INSERT INTO quila.mensagem_erro (ordem, padrao, mensagem) VALUES
    -- An error raised on purpose by a server routine already speaks to the user: its own text, without
    -- the technical context lines.
    (10, '^\s*(?:ERRO|ERROR):\s+(.*?)\s*\n\s*(?:CONTEXTO|CONTEXT):\s+(?:PL/pgSQL|função PL/pgSQL|fun..o PL/pgSQL)[^\n]* (?:at|em) RAISE',
     '\1'),
    (20, 'duplicate key value violates unique constraint "([^"]+)"',
     'Registro duplicado: já existe um registro com esta chave (\1).'),
    (30, 'violates foreign key constraint "([^"]+)".*is still referenced',
     'Registro não pode ser excluído ou alterado: há outros registros que dependem dele (\1).'),
    (31, 'violates foreign key constraint "([^"]+)"',
     'Registro relacionado não encontrado: a referência informada não existe (\1).'),
    (40, 'null value in column "([^"]+)"',
     'Campo obrigatório não informado: \1.'),
    (50, 'violates check constraint "([^"]+)"',
     'Valor não permitido pela regra \1.'),
    (60, 'value too long for type [a-z ]+\((\d+)\)',
     'Valor maior que o tamanho permitido (\1 caracteres).'),
    (61, 'numeric field overflow',
     'Valor numérico maior que o permitido para o campo.'),
    (70, 'permission denied',
     'Usuário sem permissão para realizar esta operação.'),
    (80, 'deadlock detected',
     'Conflito com outra operação em andamento (deadlock). Tente novamente.'),
    (90, 'could not serialize access',
     'O registro foi alterado por outra operação simultânea. Tente novamente.'),
    (100, 'lock timeout|could not obtain lock',
     'Registro bloqueado por outro usuário. Tente novamente em alguns instantes.'),
    (110, 'canceling statement due to (?:user request|statement timeout)',
     'A operação foi cancelada.'),
    (120, 'server closed the connection|terminating connection|could not connect to server|connection to server .* failed|no connection to the server|connection not open',
     'Falha na conexão com o banco de dados.'),
    (130, 'invalid input syntax for type (?:numeric|integer|bigint|smallint|real|double precision): "([^"]*)"',
     'Valor numérico inválido: "\1".'),
    (131, 'invalid input syntax for type (?:timestamp|date|time)[a-z ]*: "([^"]*)"|date/time field value out of range: "([^"]*)"',
     'Data inválida: "\1\2".'),
    (140, 'division by zero',
     'Divisão por zero.');

-- The text to show for a raw server message; an unknown message comes back unchanged.
CREATE FUNCTION quila.pkg_erro_mensagem_erro(p_texto text) RETURNS varchar
    LANGUAGE plpgsql STABLE
    AS $$
DECLARE
    r record;
    g text[];
    v text;
BEGIN
    IF p_texto IS NULL THEN
        RETURN NULL;
    END IF;
    FOR r IN SELECT padrao, mensagem FROM quila.mensagem_erro ORDER BY ordem LOOP
        g := regexp_match(p_texto, r.padrao, 'i');
        IF g IS NOT NULL THEN
            v := r.mensagem;
            FOR i IN 1 .. least(coalesce(array_length(g, 1), 0), 9) LOOP
                v := replace(v, '\' || i, coalesce(g[i], ''));
            END LOOP;
            RETURN v;
        END IF;
    END LOOP;
    RETURN p_texto;
END
$$;

-- Accounting keeps the inconsistencies it finds while posting online, per user, in
-- contabilizacao_pendencia until the user has seen them. The user's copy for the report,
-- quila_fis.inconsistencia_contabilizacao, is private to the session (see 01_sessao.sql): two users
-- running the flow at once never see or delete each other's rows.
CREATE TABLE quila_fis.contabilizacao_pendencia (
    id_contabilizacao_pendencia bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    usuario varchar(128) NOT NULL,
    codigo_empresa bigint NOT NULL REFERENCES quila_fis.empresa,
    data timestamp(0) without time zone NOT NULL,
    chave bigint,
    especie varchar(10),
    documento varchar(60),
    descricao_erro varchar(4000) NOT NULL,
    data_registro timestamp(0) without time zone NOT NULL DEFAULT quila.sysdate()
);
CREATE INDEX ix_contabilizacao_pendencia_usuario ON quila_fis.contabilizacao_pendencia (usuario);

CREATE TABLE quila_fis.inconsistencia_contabilizacao_sessao (
    pid integer NOT NULL DEFAULT pg_backend_pid(),
    inicio timestamptz NOT NULL DEFAULT quila.inicio_sessao(),
    codigo_empresa bigint,
    data timestamp(0) without time zone,
    chave bigint,
    especie varchar(10),
    documento varchar(60),
    descricao_erro varchar(4000)
);
CREATE INDEX ix_inconsistencia_contabilizacao_sessao ON quila_fis.inconsistencia_contabilizacao_sessao (pid, inicio);
CREATE TRIGGER tg_inconsistencia_contabilizacao_sessao BEFORE INSERT ON quila_fis.inconsistencia_contabilizacao_sessao
    FOR EACH STATEMENT EXECUTE FUNCTION quila.registrar_sessao();

CREATE VIEW quila_fis.inconsistencia_contabilizacao WITH (security_barrier) AS
    SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
      FROM quila_fis.inconsistencia_contabilizacao_sessao
     WHERE pid = pg_backend_pid() AND inicio = quila.inicio_sessao();

-- Copies the user's pending inconsistencies into the session's report table.
CREATE FUNCTION quila_fis.pkg_inconsistencia_contabil_grava_inconsistencia() RETURNS void
    LANGUAGE sql
    AS $$
    INSERT INTO quila_fis.inconsistencia_contabilizacao
           (codigo_empresa, data, chave, especie, documento, descricao_erro)
    SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
      FROM quila_fis.contabilizacao_pendencia
     WHERE usuario = quila.usuario()
     ORDER BY data, id_contabilizacao_pendencia;
$$;

-- The user has seen them: the pending inconsistencies are cleared at their source.
CREATE FUNCTION quila_fis.pkg_inconsistencia_contabil_zera_inconsistencia() RETURNS void
    LANGUAGE sql
    AS $$ DELETE FROM quila_fis.contabilizacao_pendencia WHERE usuario = quila.usuario(); $$;
