-- Quality-control locks: responsible sectors, reasons, lock documents and the lock history of each
-- label, with the view of every label's current lock.

CREATE TABLE quila_pcp.setor_industria (
    id_setor_industria bigint PRIMARY KEY,
    codigo_setor bigint NOT NULL UNIQUE,
    descricao varchar(100) NOT NULL,
    ativo smallint NOT NULL DEFAULT 1
);

-- tipo: 'B' reasons serve locks, 'D' reasons unlocks.
CREATE TABLE quila_pcp.motivo_bloqueio (
    id_motivo_bloqueio bigint PRIMARY KEY,
    codigo_motivo_bloqueio bigint NOT NULL UNIQUE,
    descricao varchar(100) NOT NULL,
    tipo varchar(1) NOT NULL CHECK (tipo IN ('B', 'D')),
    ativo smallint NOT NULL DEFAULT 1
);

CREATE SEQUENCE quila_pcp.sq_bloqueio_lote_entrada;
CREATE SEQUENCE quila_pcp.sq_hist_bloqueio_lote_entrada;

-- One document per lock action; open while data_desbloqueio is null; a return lock when it
-- carries an occurrence bulletin.
CREATE TABLE quila_pcp.bloqueio_lote_entrada (
    id_bloqueio_lote_entrada bigint PRIMARY KEY DEFAULT nextval('quila_pcp.sq_bloqueio_lote_entrada'),
    codigo_empresa bigint NOT NULL REFERENCES quila_fis.empresa,
    id_setor_industria bigint NOT NULL REFERENCES quila_pcp.setor_industria,
    id_motivo_bloqueio bigint NOT NULL REFERENCES quila_pcp.motivo_bloqueio,
    id_boletim_ocorrencia_dev bigint REFERENCES quila_ven.boletim_ocorrencia_dev,
    numero_documento varchar(100),
    observacao varchar(2000),
    usuario_bloqueio varchar(128) NOT NULL,
    data_bloqueio timestamp(0) without time zone NOT NULL,
    parecer_desbloqueio varchar(2000),
    usuario_desbloqueio varchar(128),
    data_desbloqueio timestamp(0) without time zone
);
CREATE INDEX ix_bloqueio_lote_entrada_empresa ON quila_pcp.bloqueio_lote_entrada (codigo_empresa, data_bloqueio);
CREATE INDEX ix_bloqueio_lote_entrada_abertos ON quila_pcp.bloqueio_lote_entrada (codigo_empresa)
    WHERE data_desbloqueio IS NULL;
-- The documents released in a period (the holds overview's weeks).
CREATE INDEX ix_bloqueio_lote_entrada_liberados ON quila_pcp.bloqueio_lote_entrada (codigo_empresa, data_desbloqueio)
    WHERE data_desbloqueio IS NOT NULL;
CREATE INDEX ix_bloqueio_lote_entrada_bo ON quila_pcp.bloqueio_lote_entrada (id_boletim_ocorrencia_dev)
    WHERE id_boletim_ocorrencia_dev IS NOT NULL;
CREATE INDEX ix_bloqueio_lote_entrada_id_numeric ON quila_pcp.bloqueio_lote_entrada
    ((id_bloqueio_lote_entrada::numeric));

-- One row per lock (bloqueado 1) or unlock (bloqueado 0) of one label.
CREATE TABLE quila_pcp.hist_bloqueio_lote_entrada (
    id_hist_bloqueio_lote_entrada bigint PRIMARY KEY DEFAULT nextval('quila_pcp.sq_hist_bloqueio_lote_entrada'),
    id_lote_entrada bigint NOT NULL REFERENCES quila_pcp.lote_entrada,
    id_setor_industria bigint REFERENCES quila_pcp.setor_industria,
    id_motivo_bloqueio bigint REFERENCES quila_pcp.motivo_bloqueio,
    bloqueado smallint NOT NULL CHECK (bloqueado IN (0, 1)),
    data_operacao timestamp(0) without time zone NOT NULL,
    usuario varchar(128) NOT NULL,
    id_bloqueio_lote_entrada bigint REFERENCES quila_pcp.bloqueio_lote_entrada,
    numero_documento varchar(100),
    observacao_parecer varchar(2000),
    -- A lock always belongs to a lock document: that is where it is released.
    CONSTRAINT ck_hist_bloqueio_documento CHECK (bloqueado = 0 OR id_bloqueio_lote_entrada IS NOT NULL)
);
-- The latest row of a label is the last entry of this index.
CREATE INDEX ix_hist_bloqueio_lote_entrada_lote ON quila_pcp.hist_bloqueio_lote_entrada
    (id_lote_entrada, data_operacao, id_hist_bloqueio_lote_entrada);
CREATE INDEX ix_hist_bloqueio_lote_entrada_doc ON quila_pcp.hist_bloqueio_lote_entrada
    (id_bloqueio_lote_entrada, id_lote_entrada);

-- What the lock history says of each label: its latest row (greatest data_operacao, then greatest
-- key), its flag (0 without history) and that row's document, sector, reason, time, user, number and
-- report. The one definition behind the kept state, its filling and its check.
CREATE FUNCTION quila_pcp.bloqueio_atual_pelo_historico(p_lotes bigint[])
    RETURNS TABLE (id_lote_entrada bigint, id_hist_bloqueio_atual bigint, bloqueado smallint,
                   bloqueio_atual_documento bigint, bloqueio_atual_setor bigint, bloqueio_atual_motivo bigint,
                   bloqueio_atual_data timestamp(0) without time zone, bloqueio_atual_usuario varchar,
                   bloqueio_atual_numero varchar, bloqueio_atual_parecer varchar)
    LANGUAGE sql STABLE
    AS $$
    SELECT x.id, u.id_hist_bloqueio_lote_entrada, CAST(coalesce(u.bloqueado, 0) AS smallint),
           u.id_bloqueio_lote_entrada, u.id_setor_industria, u.id_motivo_bloqueio, u.data_operacao,
           u.usuario, u.numero_documento, u.observacao_parecer
      FROM unnest(p_lotes) AS x(id)
      LEFT JOIN LATERAL (SELECT h.*
                           FROM quila_pcp.hist_bloqueio_lote_entrada h
                          WHERE h.id_lote_entrada = x.id
                          ORDER BY h.data_operacao DESC, h.id_hist_bloqueio_lote_entrada DESC
                          LIMIT 1) u ON true
$$;

-- Writes that state into the labels given, where it differs; returns how many labels changed.
CREATE FUNCTION quila_pcp.bloqueio_atual_gravar(p_lotes bigint[]) RETURNS bigint
    LANGUAGE plpgsql
    AS $$
DECLARE
    v_linhas bigint;
BEGIN
    UPDATE quila_pcp.lote_entrada le
       SET id_hist_bloqueio_atual = c.id_hist_bloqueio_atual,
           bloqueado = c.bloqueado,
           bloqueio_atual_documento = c.bloqueio_atual_documento,
           bloqueio_atual_setor = c.bloqueio_atual_setor,
           bloqueio_atual_motivo = c.bloqueio_atual_motivo,
           bloqueio_atual_data = c.bloqueio_atual_data,
           bloqueio_atual_usuario = c.bloqueio_atual_usuario,
           bloqueio_atual_numero = c.bloqueio_atual_numero,
           bloqueio_atual_parecer = c.bloqueio_atual_parecer
      FROM quila_pcp.bloqueio_atual_pelo_historico(p_lotes) c
     WHERE le.id_lote_entrada = c.id_lote_entrada;
    GET DIAGNOSTICS v_linhas = ROW_COUNT;
    RETURN v_linhas;
END
$$;

-- The labels whose kept state differs from what their history says (none, when all is well).
CREATE FUNCTION quila_pcp.bloqueio_atual_divergencias()
    RETURNS TABLE (id_lote_entrada bigint)
    LANGUAGE sql STABLE
    AS $$
    SELECT le.id_lote_entrada
      FROM quila_pcp.lote_entrada le
      JOIN quila_pcp.bloqueio_atual_pelo_historico(ARRAY(SELECT l.id_lote_entrada FROM quila_pcp.lote_entrada l)) c
        ON c.id_lote_entrada = le.id_lote_entrada
     WHERE (le.id_hist_bloqueio_atual, le.bloqueado, le.bloqueio_atual_documento, le.bloqueio_atual_setor,
            le.bloqueio_atual_motivo, le.bloqueio_atual_data, le.bloqueio_atual_usuario, le.bloqueio_atual_numero,
            le.bloqueio_atual_parecer)
           IS DISTINCT FROM
           (c.id_hist_bloqueio_atual, c.bloqueado, c.bloqueio_atual_documento, c.bloqueio_atual_setor,
            c.bloqueio_atual_motivo, c.bloqueio_atual_data, c.bloqueio_atual_usuario, c.bloqueio_atual_numero,
            c.bloqueio_atual_parecer)
$$;

-- Fills the kept state of every label from the history, once, for data written before it was kept
-- (or by a load that switched the history's trigger off); returns how many labels changed.
CREATE FUNCTION quila_pcp.bloqueio_atual_preencher() RETURNS bigint
    LANGUAGE sql
    AS $$
    SELECT quila_pcp.bloqueio_atual_gravar(ARRAY(SELECT id_lote_entrada FROM quila_pcp.bloqueio_atual_divergencias()))
$$;

-- Keeps every label's lock state (quila_pcp.lote_entrada.id_hist_bloqueio_atual, bloqueado and the
-- bloqueio_atual_* columns) on what its latest lock-history row says, whatever a statement did to the
-- history: the state is derived here, never written by the lock operations, so it cannot disagree with
-- the history. The labels it touched are locked first, in key order, and their history is read only
-- afterwards, by a statement of its own: writers of one label's history queue on that row lock, and
-- under READ COMMITTED the later one reads what the earlier one committed. The label row is rewritten
-- even when nothing changes, so that a REPEATABLE READ writer that could not see a concurrent change
-- fails with a serialization error instead of storing a stale state.
CREATE FUNCTION quila_pcp.hist_bloqueio_lote_entrada_atual() RETURNS trigger
    LANGUAGE plpgsql
    AS $$
DECLARE
    v_lotes bigint[];
BEGIN
    IF TG_OP = 'INSERT' THEN
        SELECT array_agg(DISTINCT id_lote_entrada) INTO v_lotes FROM novas;
    ELSIF TG_OP = 'DELETE' THEN
        SELECT array_agg(DISTINCT id_lote_entrada) INTO v_lotes FROM antigas;
    ELSE
        SELECT array_agg(id_lote_entrada) INTO v_lotes
          FROM (SELECT id_lote_entrada FROM novas UNION SELECT id_lote_entrada FROM antigas) x;
    END IF;
    IF v_lotes IS NULL THEN
        RETURN NULL;
    END IF;

    PERFORM 1
       FROM quila_pcp.lote_entrada le
      WHERE le.id_lote_entrada = ANY (v_lotes)
      ORDER BY le.id_lote_entrada
        FOR NO KEY UPDATE;

    PERFORM quila_pcp.bloqueio_atual_gravar(v_lotes);
    RETURN NULL;
END
$$;

CREATE TRIGGER tg_hist_bloqueio_lote_entrada_ins AFTER INSERT ON quila_pcp.hist_bloqueio_lote_entrada
    REFERENCING NEW TABLE AS novas
    FOR EACH STATEMENT EXECUTE FUNCTION quila_pcp.hist_bloqueio_lote_entrada_atual();
CREATE TRIGGER tg_hist_bloqueio_lote_entrada_upd AFTER UPDATE ON quila_pcp.hist_bloqueio_lote_entrada
    REFERENCING OLD TABLE AS antigas NEW TABLE AS novas
    FOR EACH STATEMENT EXECUTE FUNCTION quila_pcp.hist_bloqueio_lote_entrada_atual();
CREATE TRIGGER tg_hist_bloqueio_lote_entrada_del AFTER DELETE ON quila_pcp.hist_bloqueio_lote_entrada
    REFERENCING OLD TABLE AS antigas
    FOR EACH STATEMENT EXECUTE FUNCTION quila_pcp.hist_bloqueio_lote_entrada_atual();

-- From a history row to the label that holds it as current (the lock-document screens search the
-- view by document). A hash index on purpose: it answers those lookups but gives no ordered scan,
-- so the planner does not take a merge over every current row as cheaper than reading the few
-- labels a search returns by key.
CREATE INDEX ix_lote_entrada_hist_atual ON quila_pcp.lote_entrada USING hash (id_hist_bloqueio_atual);

-- Per label, its latest history row (greatest data_operacao, then greatest key) with the sector's
-- and the reason's descriptions: the row the label itself points to, so a search that returns a
-- few labels reads just their rows, by key. The label's key comes from the label: joined on the
-- history's copy as well, the planner would multiply the two conditions' selectivities, expect
-- about one row for the whole view and nest loops over it. For the same reason there is no
-- "key is not null" filter here: the planner would count the nulls out twice.
CREATE VIEW quila_pcp.v_hist_bloqueio_lote_entrada AS
    SELECT h.id_hist_bloqueio_lote_entrada,
           le.id_lote_entrada,
           h.id_setor_industria,
           h.id_motivo_bloqueio,
           h.bloqueado,
           h.data_operacao,
           h.usuario,
           h.id_bloqueio_lote_entrada,
           h.numero_documento,
           h.observacao_parecer,
           s.descricao AS descricao_setor_industria,
           m.descricao AS descricao_motivo_bloqueio
      FROM quila_pcp.lote_entrada le
      JOIN quila_pcp.hist_bloqueio_lote_entrada h
        ON h.id_hist_bloqueio_lote_entrada = le.id_hist_bloqueio_atual
      LEFT JOIN quila_pcp.setor_industria s ON s.id_setor_industria = h.id_setor_industria
      LEFT JOIN quila_pcp.motivo_bloqueio m ON m.id_motivo_bloqueio = h.id_motivo_bloqueio;
