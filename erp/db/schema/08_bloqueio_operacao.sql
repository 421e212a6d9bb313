-- The server side of locking and unlocking labels: one function per operation of the screens, each
-- called in one statement, so an operation writes all its rows (lock document, history rows, label
-- flags) or none of them, also when the session dies or the server fails half way.
--
-- The key lists come from the session's quila.clausula_in: key 1 labels to lock or unlock, key 9
-- lock documents to unlock, key 10 labels to release from a return lock.
--
-- Several sessions may lock and unlock the same labels at once. Each function therefore
--   1. locks the lock documents it changes, then the labels it changes, each in key order, before it
--      reads their state: writers of one label queue in one order (no deadlock between these
--      functions or with the history trigger, which locks labels the same way), and what a function
--      decides from a label's latest history row is still true when it writes;
--   2. reads the clock only after those locks: a session that waited for another stamps a time no
--      older than the one it waited for, and its history key (taken after the wait too) is greater,
--      so per label the history's time order, key order and commit order agree and the label's flag
--      always matches its latest history row;
--   3. decides "latest entry" as quila_pcp.v_hist_bloqueio_lote_entrada does: greatest
--      data_operacao, equal times going to the greater key (by time alone, a label locked again under
--      another document within the same second would count as the latest entry of both documents).
-- A key listed twice gives the label one history row, not two rows with the same time.
--
-- Times are the server clock truncated to the second, as quila.sysdate(); the user is quila.usuario().
-- Texts travel as the client typed them; an empty text is stored as null, as the ERP's own database
-- stores it.

-- Server clock of an operation, read after its locks (statement_timestamp() would be the moment the
-- call arrived, before any wait).
CREATE FUNCTION quila_pcp.bloqueio_hora_operacao() RETURNS timestamp(0) without time zone
    LANGUAGE sql VOLATILE
    AS $$ SELECT date_trunc('second', clock_timestamp())::timestamp(0) without time zone $$;

-- Locks the labels in key order; returns the keys it locked, in that order.
CREATE FUNCTION quila_pcp.bloqueio_trava_etiquetas(p_lotes bigint[]) RETURNS bigint[]
    LANGUAGE sql VOLATILE
    AS $$
    SELECT coalesce(array_agg(t.id_lote_entrada ORDER BY t.id_lote_entrada), '{}')
      FROM (SELECT le.id_lote_entrada
              FROM quila_pcp.lote_entrada le
             WHERE le.id_lote_entrada = ANY (p_lotes)
             ORDER BY le.id_lote_entrada
               FOR NO KEY UPDATE) t
$$;

-- Locks the labels of key list p_chave in key order and returns their keys. A key that names no
-- label fails the whole operation: it would otherwise be skipped without a word.
CREATE FUNCTION quila_pcp.bloqueio_trava_etiquetas_lista(p_chave bigint) RETURNS bigint[]
    LANGUAGE plpgsql VOLATILE
    AS $$
DECLARE
    v_lotes bigint[];
    v_ausente numeric;
BEGIN
    SELECT min(c.numero) INTO v_ausente
      FROM quila.clausula_in c
     WHERE c.chave = p_chave
       AND c.numero IS NOT NULL
       AND NOT EXISTS (SELECT 1 FROM quila_pcp.lote_entrada le WHERE le.id_lote_entrada::numeric = c.numero);
    IF v_ausente IS NOT NULL THEN
        RAISE EXCEPTION 'Etiqueta % não encontrada.', v_ausente;
    END IF;

    SELECT array_agg(le.id_lote_entrada) INTO v_lotes
      FROM quila_pcp.lote_entrada le
     WHERE le.id_lote_entrada::numeric IN (SELECT c.numero FROM quila.clausula_in c WHERE c.chave = p_chave);
    RETURN quila_pcp.bloqueio_trava_etiquetas(coalesce(v_lotes, '{}'));
END
$$;

-- Frees the labels whose latest history row is a lock entry of one of the documents and which are
-- still locked (optionally only those of p_lotes), writing an unlock entry for each, in label order.
-- The documents and the labels must already be locked by the caller. Returns how many were freed.
CREATE FUNCTION quila_pcp.bloqueio_libera_etiquetas_documentos(
    p_documentos bigint[], p_lotes bigint[], p_id_setor_industria bigint, p_id_motivo_bloqueio bigint,
    p_numero_documento text, p_parecer text, p_numero_proprio boolean,
    p_agora timestamp(0) without time zone)
    RETURNS integer
    LANGUAGE plpgsql VOLATILE
    AS $$
DECLARE
    v_liberadas bigint[];
BEGIN
    WITH novas AS (
        INSERT INTO quila_pcp.hist_bloqueio_lote_entrada (
            id_hist_bloqueio_lote_entrada, id_lote_entrada, id_setor_industria, id_motivo_bloqueio, bloqueado,
            data_operacao, usuario, id_bloqueio_lote_entrada, numero_documento, observacao_parecer)
        SELECT nextval('quila_pcp.sq_hist_bloqueio_lote_entrada'), x.id_lote_entrada, p_id_setor_industria,
               p_id_motivo_bloqueio, 0, p_agora, quila.usuario(), x.id_bloqueio_lote_entrada,
               CASE WHEN p_numero_proprio THEN x.numero_documento ELSE nullif(p_numero_documento, '') END,
               nullif(p_parecer, '')
          FROM (SELECT h.id_lote_entrada, h.id_bloqueio_lote_entrada, b.numero_documento
                  FROM quila_pcp.hist_bloqueio_lote_entrada h
                  JOIN quila_pcp.bloqueio_lote_entrada b ON b.id_bloqueio_lote_entrada = h.id_bloqueio_lote_entrada
                  JOIN quila_pcp.lote_entrada le ON le.id_lote_entrada = h.id_lote_entrada
                 WHERE h.id_bloqueio_lote_entrada = ANY (p_documentos)
                   AND h.bloqueado = 1
                   AND le.bloqueado = 1
                   AND (p_lotes IS NULL OR h.id_lote_entrada = ANY (p_lotes))
                   AND h.id_hist_bloqueio_lote_entrada =
                       (SELECT u.id_hist_bloqueio_lote_entrada
                          FROM quila_pcp.hist_bloqueio_lote_entrada u
                         WHERE u.id_lote_entrada = h.id_lote_entrada
                         ORDER BY u.data_operacao DESC, u.id_hist_bloqueio_lote_entrada DESC
                         LIMIT 1)
                 ORDER BY h.id_lote_entrada) x
        RETURNING id_lote_entrada)
    SELECT array_agg(id_lote_entrada) INTO v_liberadas FROM novas;

    IF v_liberadas IS NULL THEN
        RETURN 0;
    END IF;
    UPDATE quila_pcp.lote_entrada SET bloqueado = 0 WHERE id_lote_entrada = ANY (v_liberadas);
    RETURN cardinality(v_liberadas);
END
$$;

-- The lock dialog's operation:
--   lock (p_tipo_operacao 'B' or empty): a new lock document and, for every label of key 1, a lock
--     entry under it and the label's flag set;
--   label unlock (any other operation, p_tipo_operacao_documento 0 or empty): for every label of key
--     1, an unlock entry without a document and the flag cleared; no document changes;
--   document unlock (p_tipo_operacao_documento 1): every still open document of key 9 is stamped
--     with the unlocking sector, reason, report, user and time, and each of its labels whose latest
--     entry is its lock entry and which is still locked gets an unlock entry carrying the document's
--     key and number, and its flag cleared.
-- The labels' state is not checked again: the screen chose them. A lock without any label is
-- refused, since it would leave an open document that holds nothing.
CREATE FUNCTION quila_pcp.bloqueio_executa_bloqueio_desbloqueio(
    p_tipo_operacao text, p_id_setor_industria bigint, p_id_motivo_bloqueio bigint, p_numero_documento text,
    p_observacao_parecer text, p_codigo_empresa numeric, p_tipo_operacao_documento bigint)
    RETURNS void
    LANGUAGE plpgsql VOLATILE
    AS $$
DECLARE
    v_lotes bigint[];
    v_documentos bigint[];
    v_abertos bigint[];
    v_documento bigint;
    v_agora timestamp(0) without time zone;
BEGIN
    IF coalesce(nullif(p_tipo_operacao, ''), 'B') = 'B' THEN
        v_lotes := quila_pcp.bloqueio_trava_etiquetas_lista(1);
        IF cardinality(v_lotes) = 0 THEN
            RAISE EXCEPTION 'Nenhuma etiqueta informada para o bloqueio.';
        END IF;
        v_agora := quila_pcp.bloqueio_hora_operacao();

        INSERT INTO quila_pcp.bloqueio_lote_entrada (
            id_bloqueio_lote_entrada, codigo_empresa, id_setor_industria, id_motivo_bloqueio, numero_documento,
            observacao, usuario_bloqueio, data_bloqueio)
        VALUES (nextval('quila_pcp.sq_bloqueio_lote_entrada'), p_codigo_empresa, p_id_setor_industria,
                p_id_motivo_bloqueio, nullif(p_numero_documento, ''), nullif(p_observacao_parecer, ''),
                quila.usuario(), v_agora)
        RETURNING id_bloqueio_lote_entrada INTO v_documento;

        INSERT INTO quila_pcp.hist_bloqueio_lote_entrada (
            id_hist_bloqueio_lote_entrada, id_lote_entrada, id_setor_industria, id_motivo_bloqueio, bloqueado,
            data_operacao, usuario, id_bloqueio_lote_entrada, numero_documento, observacao_parecer)
        SELECT nextval('quila_pcp.sq_hist_bloqueio_lote_entrada'), l.id, p_id_setor_industria,
               p_id_motivo_bloqueio, 1, v_agora, quila.usuario(), v_documento, nullif(p_numero_documento, ''),
               nullif(p_observacao_parecer, '')
          FROM unnest(v_lotes) WITH ORDINALITY AS l(id, n)
         ORDER BY l.n;

        UPDATE quila_pcp.lote_entrada SET bloqueado = 1 WHERE id_lote_entrada = ANY (v_lotes);

    ELSIF coalesce(p_tipo_operacao_documento, 0) = 0 THEN
        v_lotes := quila_pcp.bloqueio_trava_etiquetas_lista(1);
        IF cardinality(v_lotes) = 0 THEN
            RETURN;
        END IF;
        v_agora := quila_pcp.bloqueio_hora_operacao();

        INSERT INTO quila_pcp.hist_bloqueio_lote_entrada (
            id_hist_bloqueio_lote_entrada, id_lote_entrada, id_setor_industria, id_motivo_bloqueio, bloqueado,
            data_operacao, usuario, id_bloqueio_lote_entrada, numero_documento, observacao_parecer)
        SELECT nextval('quila_pcp.sq_hist_bloqueio_lote_entrada'), l.id, p_id_setor_industria,
               p_id_motivo_bloqueio, 0, v_agora, quila.usuario(), NULL, nullif(p_numero_documento, ''),
               nullif(p_observacao_parecer, '')
          FROM unnest(v_lotes) WITH ORDINALITY AS l(id, n)
         ORDER BY l.n;

        UPDATE quila_pcp.lote_entrada SET bloqueado = 0 WHERE id_lote_entrada = ANY (v_lotes);

    ELSIF p_tipo_operacao_documento = 1 THEN
        SELECT coalesce(array_agg(d.id_bloqueio_lote_entrada ORDER BY d.id_bloqueio_lote_entrada), '{}')
          INTO v_documentos
          FROM (SELECT b.id_bloqueio_lote_entrada
                  FROM quila_pcp.bloqueio_lote_entrada b
                 WHERE b.id_bloqueio_lote_entrada::numeric IN
                       (SELECT c.numero FROM quila.clausula_in c WHERE c.chave = 9)
                 ORDER BY b.id_bloqueio_lote_entrada
                   FOR NO KEY UPDATE) d;
        IF cardinality(v_documentos) = 0 THEN
            RETURN;
        END IF;

        -- Read after the documents are locked: a document unlocked meanwhile by another session is
        -- seen as such, and no new lock entry can join a document after it was created.
        SELECT array_agg(DISTINCT h.id_lote_entrada) INTO v_lotes
          FROM quila_pcp.hist_bloqueio_lote_entrada h
          JOIN quila_pcp.bloqueio_lote_entrada b ON b.id_bloqueio_lote_entrada = h.id_bloqueio_lote_entrada
         WHERE b.id_bloqueio_lote_entrada = ANY (v_documentos)
           AND b.data_desbloqueio IS NULL
           AND h.bloqueado = 1;
        PERFORM quila_pcp.bloqueio_trava_etiquetas(coalesce(v_lotes, '{}'));
        v_agora := quila_pcp.bloqueio_hora_operacao();

        WITH desbloqueados AS (
            UPDATE quila_pcp.bloqueio_lote_entrada
               SET id_setor_industria = p_id_setor_industria,
                   id_motivo_bloqueio = p_id_motivo_bloqueio,
                   parecer_desbloqueio = nullif(p_observacao_parecer, ''),
                   usuario_desbloqueio = quila.usuario(),
                   data_desbloqueio = v_agora
             WHERE id_bloqueio_lote_entrada = ANY (v_documentos)
               AND data_desbloqueio IS NULL
            RETURNING id_bloqueio_lote_entrada)
        SELECT array_agg(id_bloqueio_lote_entrada) INTO v_abertos FROM desbloqueados;
        IF v_abertos IS NULL THEN
            RETURN;
        END IF;

        PERFORM quila_pcp.bloqueio_libera_etiquetas_documentos(
            v_abertos, NULL, p_id_setor_industria, p_id_motivo_bloqueio, NULL, p_observacao_parecer, true, v_agora);

    ELSE
        RAISE EXCEPTION 'Tipo de operação de documento % inválido.', p_tipo_operacao_documento;
    END IF;
END
$$;

-- Common start of the two unlocks of one document (document details, return details): refuses any
-- operation but unlock and locks the document; returns its key, null when there is none.
CREATE FUNCTION quila_pcp.bloqueio_trava_documento(p_tipo_operacao text, p_id_bloqueio_lote_entrada numeric)
    RETURNS bigint
    LANGUAGE plpgsql VOLATILE
    AS $$
DECLARE
    v_documento bigint;
BEGIN
    IF coalesce(nullif(p_tipo_operacao, ''), 'B') <> 'D' THEN
        RAISE EXCEPTION 'Operação % não permitida: somente o desbloqueio (D) é aceito.',
            coalesce(nullif(p_tipo_operacao, ''), 'B');
    END IF;
    SELECT b.id_bloqueio_lote_entrada INTO v_documento
      FROM quila_pcp.bloqueio_lote_entrada b
     WHERE b.id_bloqueio_lote_entrada::numeric = p_id_bloqueio_lote_entrada
       FOR NO KEY UPDATE;
    RETURN v_documento;
END
$$;

-- The document details' unlock: when the document is still open, stamps it with the unlocking
-- sector, reason, number, report, user and time, and frees each of its labels whose latest entry is
-- its lock entry and which is still locked, with an unlock entry carrying the bound number. A
-- document already unlocked (by anyone, also while this call waited for it) is left as it is, and
-- so are its labels. p_observacao is accepted for the dialog's binding and not stored.
CREATE FUNCTION quila_pcp.bloqueio_executa_desbloqueio_documento(
    p_tipo_operacao text, p_id_setor_industria bigint, p_id_motivo_bloqueio bigint, p_numero_documento text,
    p_parecer_desbloqueio text, p_observacao text, p_id_bloqueio_lote_entrada numeric)
    RETURNS void
    LANGUAGE plpgsql VOLATILE
    AS $$
DECLARE
    v_documento bigint;
    v_lotes bigint[];
    v_agora timestamp(0) without time zone;
BEGIN
    v_documento := quila_pcp.bloqueio_trava_documento(p_tipo_operacao, p_id_bloqueio_lote_entrada);
    IF v_documento IS NULL THEN
        RETURN;
    END IF;
    SELECT array_agg(DISTINCT h.id_lote_entrada) INTO v_lotes
      FROM quila_pcp.hist_bloqueio_lote_entrada h
     WHERE h.id_bloqueio_lote_entrada = v_documento
       AND h.bloqueado = 1;
    PERFORM quila_pcp.bloqueio_trava_etiquetas(coalesce(v_lotes, '{}'));
    v_agora := quila_pcp.bloqueio_hora_operacao();

    UPDATE quila_pcp.bloqueio_lote_entrada
       SET id_setor_industria = p_id_setor_industria,
           id_motivo_bloqueio = p_id_motivo_bloqueio,
           numero_documento = nullif(p_numero_documento, ''),
           parecer_desbloqueio = nullif(p_parecer_desbloqueio, ''),
           usuario_desbloqueio = quila.usuario(),
           data_desbloqueio = v_agora
     WHERE id_bloqueio_lote_entrada = v_documento
       AND data_desbloqueio IS NULL;
    IF NOT FOUND THEN
        RETURN;
    END IF;

    PERFORM quila_pcp.bloqueio_libera_etiquetas_documentos(
        ARRAY[v_documento], NULL, p_id_setor_industria, p_id_motivo_bloqueio, p_numero_documento,
        p_parecer_desbloqueio, false, v_agora);
END
$$;

-- One release pass of a return lock: stamps the document on every pass (sector, reason, number,
-- report, user, time), open or already analysed, and frees the labels of key 10 whose latest entry is
-- the document's lock entry and which are still locked, each with an unlock entry carrying the bound
-- number. Listed labels freed meanwhile, or locked since under another document, are skipped.
-- p_observacao is accepted for the dialog's binding and not stored.
CREATE FUNCTION quila_pcp.bloqueio_executa_liberacao_devolucao(
    p_tipo_operacao text, p_id_setor_industria bigint, p_id_motivo_bloqueio bigint, p_numero_documento text,
    p_parecer_desbloqueio text, p_observacao text, p_id_bloqueio_lote_entrada numeric)
    RETURNS void
    LANGUAGE plpgsql VOLATILE
    AS $$
DECLARE
    v_documento bigint;
    v_lotes bigint[];
    v_agora timestamp(0) without time zone;
BEGIN
    v_documento := quila_pcp.bloqueio_trava_documento(p_tipo_operacao, p_id_bloqueio_lote_entrada);
    IF v_documento IS NULL THEN
        RETURN;
    END IF;
    SELECT coalesce(array_agg(DISTINCT h.id_lote_entrada), '{}') INTO v_lotes
      FROM quila_pcp.hist_bloqueio_lote_entrada h
     WHERE h.id_bloqueio_lote_entrada = v_documento
       AND h.bloqueado = 1
       AND h.id_lote_entrada::numeric IN (SELECT c.numero FROM quila.clausula_in c WHERE c.chave = 10);
    PERFORM quila_pcp.bloqueio_trava_etiquetas(v_lotes);
    v_agora := quila_pcp.bloqueio_hora_operacao();

    UPDATE quila_pcp.bloqueio_lote_entrada
       SET id_setor_industria = p_id_setor_industria,
           id_motivo_bloqueio = p_id_motivo_bloqueio,
           numero_documento = nullif(p_numero_documento, ''),
           parecer_desbloqueio = nullif(p_parecer_desbloqueio, ''),
           usuario_desbloqueio = quila.usuario(),
           data_desbloqueio = v_agora
     WHERE id_bloqueio_lote_entrada = v_documento;

    PERFORM quila_pcp.bloqueio_libera_etiquetas_documentos(
        ARRAY[v_documento], v_lotes, p_id_setor_industria, p_id_motivo_bloqueio,
        p_numero_documento, p_parecer_desbloqueio, false, v_agora);
END
$$;
